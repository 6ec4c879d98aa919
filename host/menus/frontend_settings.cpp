// Frontend settings for mods and host queries (see frontend_settings.h): the
// setters validate, log on stdout what they took and on stderr what they
// refused, and store into the file-level state that the host frame, the
// start-up and the presentation read.
#include "host/menus/frontend_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "devices/cdrom/cdrom.h"
#include "gpu/gpu_display.h"
#include "gpu/gr_backend.h"
#include "gpu/sw_raster.h"
#include "gpu/widescreen.h"
#include "host/audio/audio_output.h"
#include "host/present/dynres.h"
#include "host/frame/frame_devices.h"
#include "host/diagnostics/frame_diagnostics.h"
#include "host/frame/host_frame.h"
#include "host/launcher/launcher.h"
#include "host/savestate/savestate.h"
#include "host/services/host_services.h"
#include "host/services/input_neighbours.h"
#include "host/services/mods_services.h"
#include "host/diagnostics/post_load_probe.h"
#include "host/present/present_smoothing.h"
#include "host/startup/startup.h"
#include "host/startup/startup_settings.h"
#include "host/present/sw_present.h"
#include "host/startup/video_settings.h"
#include "host/present/window_cadence.h"
#include "platform/sdl3/sdl3_video.h"
#include "runtime/diagnostics/fntrace.h"
#include "runtime/gte/gte_enhance.h"
#include "runtime/gte/mdec.h"
#include "host/services/savestate_neighbours.h"
#include "host/netplay/netplay.h"
#include "mods/runtime/mod_runtime.h"
#include "renderer/effects/frame_blend.h"
#include "renderer/framegen/fg_projection.h"
#include "renderer/gl/gl_present.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/passes/vr_hooks.h"

using namespace sdl3;

// The pad sampling's input guard and the local mouse policy's reset: their
// headers pull in SDL's own, which this file does not mix with the SDL layer's.
extern std::uint32_t g_savestate_input_guard_min_until;
extern std::uint32_t g_savestate_input_guard_max_until;
void psx_local_mouse_reset();

// Read on each call of refresh_projection. 1.0 leaves the field of view alone, and zero or a
// negative value counts as 1.0 too.
double g_fov_scale = 1.0;
int g_mod_native_vblank_rate = 0;
int32_t g_auto_skip_fmv = 0;
// The aspect last handed to the GPU and the geometry engine, not the one wished for:
// refresh_projection compares against this pair, together with the mode, to see whether anything
// changed.
int g_ws_projection_num = 4;
int g_ws_projection_den = 3;
void (*g_menu_osd_push)(const char* text, uint16_t milliseconds) = host_osd_push;

namespace {

// The list is created on the first call, so a hook can register while other file-level objects are
// still being constructed. It is never destroyed, so it also outlasts them at exit.
std::vector<PsxModFrameHook>& frame_hooks() {
    static std::vector<PsxModFrameHook>* hooks = new std::vector<PsxModFrameHook>();  // lives for the process
    return *hooks;
}

// The screenshot hand-off: path and pending flag under one mutex; the
// completion counter is atomic (s_present_shot_seq, host_frame.cpp).
std::mutex s_shot_mutex;
// Larger than the 128 characters shot_name_safe lets through, so an accepted name is stored whole.
char s_shot_path[512];
bool s_shot_pending = false;

// A display aspect a mod may choose: 1..99 each and not narrower than 4:3.
bool aspect_valid(unsigned num, unsigned den) {
    // Compares by cross-multiplying, so no rounding occurs: 4:3 gives 12 >= 12 and passes, 5:4
    // gives 15 >= 16 and fails. The range tests come first and keep the products small; a zero on
    // either side fails them.
    return num >= 1 && num <= 99 && den >= 1 && den <= 99 && num * 3 >= den * 4;
}

// The screenshot name a network peer may ask for: a bare file name ending in
// ".png", at most 128 characters, with no separator, "..", colon or control
// character, so that the presenter can only write into its screenshots folder.
bool shot_name_safe(const char* name) {
    const std::size_t n = std::strlen(name);
    // The length test must come before the suffix comparison, which would otherwise read in front
    // of a short string. It also refuses a bare ".png", which has no name part. The suffix is
    // case-sensitive, so "a.PNG" is refused.
    if (n <= 4 || n > 128 || std::strcmp(name + n - 4, ".png") != 0) return false;
    if (std::strstr(name, "..")) return false;
    for (const char* p = name; *p; ++p) {
        // Through unsigned char, bytes from 0x80 up, as in UTF-8 names, stay large. As a signed
        // char they would be negative and fail the test against 0x20.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// The widescreen projection: 4:3 while held, else the display aspect
// projected (mode 1) or drawn natively wide (mode 2).
int refresh_projection() {
    // Before the game starts, the first call switches the hold on and configures plain 4:3 once.
    // Mode -1 differs from each mode computed below, so the first refresh after the hold
    // reconfigures even when the aspect is the same.
    if (!g_ws_engaged && !fntrace_is_game_started()) {
        g_ws_engaged = true;
        g_ws_projection_mode = -1;
        gte_set_display_aspect(4, 3);
        gpu_ws_configure(4, 3, g_ws_anchor_addr, 0, 0);
    }
    // Runs ahead of the early returns, so a changed field of view takes effect while the
    // projection is held or otherwise unchanged. The scale goes over as a fraction of 1000: 0.85
    // gives 850.5, truncated to 850. The lower bound of 1 keeps a tiny scale from becoming zero.
    if (g_fov_scale > 0.0 && g_fov_scale != 1.0)
        gte_set_fov_scale(1000, std::max(1, (int)std::trunc(g_fov_scale * 1000.0 + 0.5)));
    else
        gte_set_fov_scale(1, 1);
    if (g_ws_engaged) return g_ws_projection_mode;
    int num = g_video_aspect_num, den = g_video_aspect_den;
    // Native wide yields when the local netplay viewport is 1 and asks for projection; a wide
    // aspect then falls through to the later branches.
    const bool native = g_ws_native_wide && !(g_netplay_local_viewport == 1 && g_netplay_local_viewport_projection);
    const bool at_43 = num == 4 && den == 3;
    int mode;
    bool project = false;
    if (at_43 || native) {
        mode = at_43 ? 0 : 2;
    } else if (gpu_ws_local_view_only()) {
        mode = 0;
    } else {
        mode = 1;
        project = true;
        if (psx_netplay_active() && g_netplay_local_viewport == 1) {
            // Each half of a vertical split is twice as wide as the display's share.
            num *= 2;
            // Euclid's algorithm leaves the greatest common divisor in a. A 16:10 display is
            // doubled to 32:10, the divisor is 2, and the projection becomes 16:5.
            int a = num, b = den;
            while (b != 0) {
                const int t = a % b;
                a = b;
                b = t;
            }
            num /= a;
            den /= a;
        }
    }
    // Callers may refresh as often as they like, since nothing is reconfigured while mode and
    // aspect both match. Setting g_ws_projection_mode to -1 beforehand defeats this test and
    // forces a full configuration.
    if (mode == g_ws_projection_mode && num == g_ws_projection_num && den == g_ws_projection_den) return mode;
    g_ws_projection_mode = mode;
    g_ws_projection_num = num;
    g_ws_projection_den = den;
    // Just mode 1 squeezes the geometry to the wide aspect. In modes 0 and 2 the geometry engine
    // stays at 4:3, while the GPU call below still receives the display aspect and the mode.
    if (project) gte_set_display_aspect(num, den);
    else gte_set_display_aspect(4, 3);
    gpu_ws_configure(num, den, g_ws_anchor_addr, g_ws_hud_sprt, mode);
    return mode;
}

// A null hook drops the message, so tests or a run without on-screen messages can clear
// g_menu_osd_push.
void osd_text(const char* text, uint16_t ms) {
    if (g_menu_osd_push) g_menu_osd_push(text, ms);
}

}  // namespace

// ---- setters -------------------------------------------------------------------

int psx_mod_set_fixed_display_aspect(unsigned num, unsigned den) {
    // A refused aspect leaves the former settings whole. An accepted one ends adaptive mode but
    // reconfigures nothing itself: refresh_projection picks the new numbers up on its next call.
    if (!aspect_valid(num, den)) {
        std::fprintf(stderr, "quillomar: mod rejected invalid display aspect %u:%u\n", num, den);
        return 0;
    }
    g_video_aspect_num = (int)num;
    g_video_aspect_den = (int)den;
    g_ws_adaptive_view = 0;
    std::printf("quillomar: mod selected fixed display aspect %u:%u\n", num, den);
    return 1;
}

int psx_mod_set_adaptive_display_aspect(unsigned max_num, unsigned max_den) {
    // 0:0 is the one pair with zeros that is accepted, and it means no upper limit. A single zero,
    // such as 16:0, goes to aspect_valid and is refused. The current aspect stays as the starting
    // value.
    const bool unlimited = max_num == 0 && max_den == 0;
    if (!unlimited && !aspect_valid(max_num, max_den)) {
        std::fprintf(stderr, "quillomar: mod rejected invalid adaptive display aspect %u:%u\n", max_num, max_den);
        return 0;
    }
    g_ws_adaptive_view = 1;
    g_ws_adaptive_max_num = (int)max_num;
    g_ws_adaptive_max_den = (int)max_den;
    if (unlimited)
        std::printf("quillomar: mod selected adaptive display aspect (initial %d:%d, fit to window, no upper aspect "
                    "limit)\n",
                    g_video_aspect_num, g_video_aspect_den);
    else
        std::printf("quillomar: mod selected adaptive display aspect (initial %d:%d, range 4:3 through %u:%u)\n",
                    g_video_aspect_num, g_video_aspect_den, max_num, max_den);
    return 1;
}

// Unlike the mod setter, the fixed case applies the change at once to both renderers, the SDL
// renderer's logical size and the projection. The adaptive case just stores its limits and
// returns.
int psx_debug_display_aspect(unsigned num, unsigned den, int adaptive) {
    if (adaptive) return psx_mod_set_adaptive_display_aspect(num, den);
    const int ok = psx_mod_set_fixed_display_aspect(num, den);
    if (!ok) return 0;
    gl_renderer_set_display_aspect((int)num, (int)den);
    vk_renderer_set_display_aspect((int)num, (int)den);
    if (sdl_renderer) {
        const int h = 480 * g_video_scale;
        // Multiplies before dividing to keep precision: 16:9 at scale 2 gives h = 960 and w = 16 *
        // 960 / 9 = 1706. The setter above has already refused a zero den.
        const int w = (int)num * h / (int)den;
        SDL_SetRenderLogicalPresentation(sdl_renderer, w, h, SDL_LOGICAL_PRESENTATION_LETTERBOX);
        g_logical_w = w;
    }
    // Forces the refresh to configure again even if the aspect equals the last one.
    g_ws_projection_mode = -1;
    refresh_projection();
    return ok;
}

// The answer is the resulting projection mode, not an accepted flag: 2 when native wide took
// effect, 0 on a 4:3 display, -1 while the projection is held.
int psx_ws_set_native_wide(int on) {
    g_ws_native_wide = on != 0 ? 1 : 0;
    g_ws_projection_mode = -1;
    return refresh_projection();
}

int psx_ws_get_native_wide() { return g_ws_native_wide; }

int psx_mod_set_widescreen_hud_size(unsigned size) {
    if (size > 1) return 0;
    gpu_ws_set_auto_ui_proportional((int)size);
    return 1;
}

int psx_mod_set_native_vblank_rate(unsigned fps) {
    // Zero means uncapped, so it passes ahead of the 60 to 1000 range and is also kept away from
    // the division below.
    if (fps != 0 && (fps < 60 || fps > 1000)) {
        std::fprintf(stderr, "quillomar: mod rejected invalid native VBlank rate %u FPS\n", fps);
        return 0;
    }
    g_mod_native_vblank_rate = 1;
    const double period = fps == 0 ? 0.0 : 1000.0 / fps;
    // Guest and host periods are set to the same value so that the two run in step: 120 FPS gives
    // 8.3333 ms for both, and 0.0 stands for no pacing.
    g_guest_frame_period_ms = period;
    g_frame_period_ms = period;
    // Waiting for the display would hold a faster rate back, so vsync goes off above 60 and when
    // uncapped. At exactly 60 the present vsync setting stays.
    if (fps == 0 || fps > 60) g_video_vsync = 0;
    if (fps == 0) std::printf("quillomar: mod selected uncapped native guest VBlank pacing\n");
    else std::printf("quillomar: mod selected native guest VBlank pacing at %u FPS (%.4f ms/frame)\n", fps, period);
    return 1;
}

// Changes presentation alone: the guest periods set by psx_mod_set_native_vblank_rate are not
// touched. Zero asks for the display's own refresh rate. It also overrides the renderer and vsync
// settings.
int psx_mod_set_frame_interpolation(unsigned fps) {
    if (fps != 0 && (fps < 60 || fps > 1000)) {
        std::fprintf(stderr, "quillomar: mod rejected invalid interpolated frame rate %u FPS\n", fps);
        return 0;
    }
    g_video_renderer = 1;
    g_video_vsync = 0;
    g_frame_interpolation = 1;
    g_frame_interpolation_mod_owned = 1;
    g_frame_interpolation_fps = (int32_t)fps;
    if (fps != 0)
        std::printf("quillomar: mod selected presentation-only temporal blending at %u presents/s; guest timing "
                    "remains stock (no motion vectors)\n",
                    fps);
    else
        std::printf("quillomar: mod selected display-refresh presentation-only temporal blending; guest timing remains "
                    "stock (no motion vectors)\n");
    return 1;
}

int psx_mod_set_frame_interpolation_blend(unsigned mode) {
    static const char* const kNames[3] = {"linear crossfade", "motion-adaptive clarity",
                                          "hold (render passes supply in-between frames)"};
    // The bound must match the size of kNames, which is indexed with the mode below.
    if (mode > 2) {
        std::fprintf(stderr, "quillomar: mod rejected invalid frame-interpolation blend %u\n", mode);
        return 0;
    }
    g_frame_interpolation_blend = (int32_t)mode;
    gl_renderer_set_interpolation_blend((int)mode);
    std::printf("quillomar: frame-interpolation blend = %s\n", kNames[mode]);
    return 1;
}

int psx_mod_set_frame_interpolation_source(unsigned source) {
    if (source > 1) {
        std::fprintf(stderr, "quillomar: mod rejected invalid frame-interpolation source %u\n", source);
        return 0;
    }
    g_frame_interpolation_source = (int32_t)source;
    std::printf("quillomar: frame-interpolation source = %s\n", source == 0 ? "every guest VBlank" : "guest frame flips");
    return 1;
}

int psx_mod_set_auto_skip_fmv(int on) {
    // Stricter than the on/off setters that take any nonzero value as on: here 2 is refused, and
    // the stored value is just 0 or 1.
    if (on != 0 && on != 1) {
        std::fprintf(stderr, "quillomar: mod rejected invalid auto-skip-FMV value %d\n", on);
        return 0;
    }
    g_auto_skip_fmv = on;
    std::printf("quillomar: mod %s automatic FMV skipping\n", on ? "enabled" : "disabled");
    return 1;
}

int psx_mod_set_bezel_artwork(const char* path) {
    if (!path || !*path) {
        std::fprintf(stderr, "quillomar: mod rejected empty bezel artwork path\n");
        return 0;
    }
    // The string keeps its own copy, so the caller may free or reuse its buffer afterwards.
    g_bezel_path = path;
    g_video_renderer = 1;
    std::printf("quillomar: mod selected bezel artwork %s\n", path);
    return 1;
}

int psx_mod_set_load_acceleration(unsigned multiplier, unsigned release_frames) {
    // Zero is accepted for both values and differs from -1, which marks that no mod has chosen.
    if (multiplier > 1024 || release_frames > 60) {
        std::fprintf(stderr, "quillomar: mod rejected load acceleration (multiplier %u, release frames %u)\n",
                     multiplier, release_frames);
        return 0;
    }
    g_mod_load_wall_multiplier = (int32_t)multiplier;
    g_mod_load_release_frames = (int32_t)release_frames;
    return 1;
}

int psx_mod_set_disc_speed(unsigned divisor, unsigned instant_budget) {
    // The two settings exclude each other. A divisor of 4 with a budget of 10 stores 4 and -1, so
    // the budget is ignored; a divisor of 0 with a budget of 10 stores 0 and 10. Zero for both is
    // refused, as instant reads need a budget.
    if (divisor >= 1 && divisor <= 1024) {
        g_mod_disc_speed_divisor = (int32_t)divisor;
        g_mod_disc_instant_rate = -1;
        return 1;
    }
    if (divisor == 0 && instant_budget >= 1 && instant_budget <= 256) {
        g_mod_disc_speed_divisor = 0;
        g_mod_disc_instant_rate = (int32_t)instant_budget;
        return 1;
    }
    std::fprintf(stderr, "quillomar: mod rejected disc speed (divisor %u, instant budget %u)\n", divisor,
                 instant_budget);
    return 0;
}

int psx_mod_set_controller_mode_override(unsigned player, unsigned mode) {
    if (player > 1 || (mode != 1 && mode != 2)) {
        std::fprintf(stderr, "quillomar: mod rejected controller-mode override (player %u, mode %u)\n", player, mode);
        return 0;
    }
    g_mod_controller_mode_override[player] = (int)mode;
    return 1;
}

int psx_mod_set_controller_presentation_policy(unsigned player, PSXModControllerPolicyFn callback,
                                               unsigned initial_mode, int capable) {
    if (!callback || player > 1 || (initial_mode != 1 && initial_mode != 2)) {
        std::fprintf(stderr, "quillomar: mod rejected controller-presentation policy (player %u, initial mode %u)\n",
                     player, initial_mode);
        return 0;
    }
    // Callback, starting mode and capability are replaced together, and a later call for the same
    // player overwrites them. The function must stay loaded for as long as the policy is stored.
    g_mod_controller_policy[player] = {callback, (int32_t)initial_mode, capable != 0 ? 1 : 0};
    return 1;
}

int psx_mod_set_host_rumble(unsigned player, int small_on, unsigned large) {
    if (player > 1) return 0;
    if (psx_netplay_active()) {
        // Still answers 1 when nothing will shake, so a mod gets the same result for a remote
        // player or a replayed frame as for a live local one. Replayed frames are skipped so that
        // one effect is not triggered again.
        if (psx_netplay_is_resimulating() || (int)player != psx_netplay_local_port()) return 1;
        const int local = psx_netplay_input_player();
        // In netplay the local port may differ from the pad used on this machine, so the override
        // goes to the input player's pad. An index outside 0..1 falls back to pad 0 and cannot
        // overrun g_mod_rumble.
        player = (local >= 0 && local <= 1) ? (unsigned)local : 0u;
    }
    ModRumbleOverride& r = g_mod_rumble[player];
    r.small_on = small_on ? 1 : 0;
    // Clamped before narrowing: 300 becomes 255, where a plain cast would wrap it to 44.
    r.large_min = (uint8_t)std::min(large, 255u);
    r.active = 1;
    r.stamp = g_rumble_vblank;
    return 1;
}

int psx_mod_allow_direct_shortcut(unsigned bit) {
    if (bit > 3) return 0;
    // Permissions add up over calls, and no call here takes one back. Bit 2 sets the value 4.
    g_direct_shortcut_allowed |= 1u << bit;
    return 1;
}

// An unknown mode is dropped without a message, since there is no return value; a valid one is
// stored and applied to the renderer at once.
void psx_mod_set_texture_filter(unsigned mode) {
    if (mode > 2) return;
    g_mod_texfilter = (int)mode;
    gr_set_texture_filter((int)mode);
}

int psx_video_set_scanlines(int on, float strength) {
    g_video_scanlines = on != 0 ? 1 : 0;
    // An out-of-range strength, or NaN, which fails both comparisons, keeps the former strength
    // while the on/off part still takes effect. Passing -1 thus switches scanlines without
    // touching their strength.
    if (strength >= 0.0f && strength <= 1.0f) g_video_scanline_strength = strength;
    gl_renderer_set_scanlines(g_video_scanlines, g_video_scanline_strength);
    return 1;
}

int psx_video_get_scanlines(float* strength_out) {
    if (strength_out) *strength_out = g_video_scanline_strength;
    return g_video_scanlines;
}

int psx_mod_set_rewind_blocked(int on) { return psx_rewind_set_title_blocked(on); }
void psx_mod_set_savestate_blocked(int on) { savestate_set_title_blocked(on); }

// Returns the new state, so switching off answers 0 and does not mean a refusal.
int psx_smooth_60fps_set(int on) {
    g_smooth_60fps = on != 0;
    return g_smooth_60fps ? 1 : 0;
}

int psx_debug_window_size(int w, int h) {
    if (!sdl_window || w < 64 || w > 16384 || h < 64 || h > 16384) return 0;
    return SDL_SetWindowSize(sdl_window, w, h) ? 1 : 0;
}

int mod_register_frame_hook(PsxModFrameHook hook) {
    if (!hook) return 0;
    // Duplicates are kept: a hook registered twice runs twice per pass.
    frame_hooks().push_back(hook);
    return 1;
}

void mod_run_frame_hooks() {
    // A hook must not register another one from inside this loop, because push_back can move the
    // vector's storage while it is being walked.
    for (PsxModFrameHook hook : frame_hooks()) hook();
}

// ---- savestate notices -------------------------------------------------------------

namespace {

// A savestate that could not be written or read is told on stderr and, in a
// windowed run, in a box (the game waits meanwhile, as for a card notice); a
// load refused by a named check says which.
void savestate_failure_notice(int is_load, int slot) {
    const char* dir = savestate_dir();
    const std::string folder = dir && dir[0] ? dir : "(no savestate folder)";
    std::string text;
    const char* refusal = is_load ? savestate_last_load_refusal() : "";
    if (is_load)
        text = "Slot " + std::to_string(slot + 1) + " could not be loaded from " + folder +
               (refusal && refusal[0] ? std::string(": ") + refusal : std::string()) +
               ".\nThe game goes on where it was.";
    else
        text = "Slot " + std::to_string(slot + 1) + " could not be saved in " + folder +
               ".\nThe slot keeps what it held before. Check that the folder is writable and the disk has room.";
    // The box blocks until it is dismissed. The heartbeat is paused around it so that the wait is
    // not taken for a freeze, and it must be resumed on the way out.
    freeze_heartbeat_set_paused(1);
    launcher_warning(is_load ? "Savestate Not Loaded" : "Savestate Not Saved", text.c_str());
    freeze_heartbeat_set_paused(0);
}

}  // namespace

// Slots are zero-based here and shown from 1, so slot 0 reads "Saved slot 1". On a failure the
// blocking notice comes first, and the two-second on-screen message is pushed once it has closed.
void psx_frontend_on_savestate_notify(int is_load, int slot, int ok) {
    char text[64];
    if (!is_load && ok) {
        psx_savestate_menu_note_slots_changed();
        std::snprintf(text, sizeof text, "Saved slot %d", slot + 1);
    } else if (is_load && ok) {
        psx_local_mouse_reset();
        const uint32_t now = g_host_events_ticks();
        // The guard gets a shortest and a longest end, both counted from the same tick reading: a
        // load at tick 1000 gives 1090 and 1700.
        g_savestate_input_guard_min_until = now + 90;
        g_savestate_input_guard_max_until = now + 700;
        std::snprintf(text, sizeof text, "Loaded slot %d", slot + 1);
    } else {
        std::snprintf(text, sizeof text, is_load ? "Load failed slot %d" : "Save failed slot %d", slot + 1);
        savestate_failure_notice(is_load, slot);
    }
    osd_text(text, 2000);
}

void psx_frontend_on_savestate_refused(int, int, const char*) {}

// A load replaces the machine state under a running host, so whatever was derived from earlier
// frames is dropped here: projection session, mouse, smoothing history, pacing, audio timing and
// the renderers' copies of VRAM.
void psx_frontend_on_savestate_loaded() {
    psx_projection_reset_session();
    psx_local_mouse_reset();
    mod_runtime_on_savestate_loaded();
    dynres_request_post_load_hold(2.0);
    present_after_load();
    smooth_60_reset();
    // Starts pacing afresh, so the time spent loading is not counted as lateness to be caught up.
    s_frame_pacer = FramePacer{};
    s_fps_last_time = 0;  // the frames-per-second readout starts a new baseline
    g_audio_cycle_resync = 1;
    gpu_depth24_on_savestate_loaded();
    GpuDisplayInfo d;
    // Asks for the display state as loaded, so the cutover follows the restored colour depth
    // rather than the one before the load.
    gpu_get_display_info(&d);
    depth24_cutover_after_load(d.depth24 != 0);
    // Both renderers are told, whichever is active. The last presented image is invalidated after
    // the restaging, so the old picture is not shown again in place of the loaded one.
    gl_renderer_restage_vram_after_savestate();
    vk_renderer_restage_vram_after_savestate();
    gl_renderer_invalidate_present();
    post_load_probe_arm();  // with PSX_POST_LOAD_PROBE=1 only
}

// Does less than the savestate path: mouse, frame pacer, smoothing and mods are left alone, and
// audio timing, 24-bit display state and the renderers' VRAM are brought into line.
void psx_frontend_on_rb_snap_loaded() {
    g_audio_cycle_resync = 1;
    gpu_depth24_on_savestate_loaded();
    depth24_cutover_clear_blank();
    GpuDisplayInfo d;
    gpu_get_display_info(&d);
    // A 24-bit display alone does not prove that a movie is running, so one sign of movie activity
    // is needed as well. The decoder is asked with the wider window of 8 here, and the narrower
    // window of 3 below says whether it is active right now.
    if (d.depth24 && (mdec_recently_active(8) || cdrom_fmv_stream_pending() || cdrom_xa_stream_active())) {
        depth24_cutover_continue_movie(mdec_recently_active(3) != 0);
        present_after_load();
    }
    gl_renderer_restage_vram_after_savestate();
    vk_renderer_restage_vram_after_savestate();
    gl_renderer_invalidate_present();
    psx_netplay_on_rb_snap_loaded();
}

// ---- widescreen projection ------------------------------------------------------------

void refresh_widescreen_projection() { refresh_projection(); }
int refresh_widescreen_projection_mode() { return refresh_projection(); }

// ---- screenshot hand-off -----------------------------------------------------------------

int present_shot_request(const char* path) {
    // The checks run before the lock is taken, so a refused request leaves a pending one
    // untouched. Headless runs and the Vulkan renderer take no requests.
    if (!path || !*path || g_headless || g_vk_active) return 0;
    if (!shot_name_safe(path)) return 0;
    std::lock_guard<std::mutex> lock(s_shot_mutex);
    std::snprintf(s_shot_path, sizeof s_shot_path, "%s", path);
    s_shot_pending = true;
    return 1;
}

bool present_shot_take(char* buffer, std::size_t size) {
    std::lock_guard<std::mutex> lock(s_shot_mutex);
    // Taking the request clears it, so one request is handed out once. A null buffer or zero size
    // still uses it up without copying the name.
    if (!s_shot_pending) return false;
    if (buffer && size > 0) {
        // Leaves room for the terminator: a buffer of 8 receives at most 7 characters and is still
        // a valid string.
        const std::size_t n = std::min(std::strlen(s_shot_path), size - 1);
        std::memcpy(buffer, s_shot_path, n);
        buffer[n] = '\0';
    }
    s_shot_pending = false;
    return true;
}

void present_shot_done(int ok) {
    // The result is stored before the counter moves, so a waiter that sees the new count reads the
    // result belonging to it.
    s_present_shot_ok = ok != 0;
    s_present_shot_seq.fetch_add(1);
}

// Counts failed shots too. A requester notes the value before asking, waits for it to change and
// then reads present_shot_ok.
uint32_t present_shot_seq() { return s_present_shot_seq.load(); }
int present_shot_ok() { return s_present_shot_ok ? 1 : 0; }

// ---- queries --------------------------------------------------------------------------------

int psx_presentation_fast_forward() { return s_presentation_fast_forward; }

// Each output is optional. The path is lent, not copied, and a missing one is given as the text
// "(null)" so that it can be printed directly.
void debug_get_fmv_config(int* enabled, uint32_t* table_size, uint32_t* movie_id, int32_t* no_xa_hold,
                          const char** config_path) {
    if (enabled) *enabled = g_auto_skip_fmv;
    if (table_size) *table_size = g_fmv_skip_total_table;
    if (movie_id) *movie_id = g_fmv_skip_movie_id;
    if (no_xa_hold) *no_xa_hold = g_fmv_skip_no_xa_hold;
    if (config_path) *config_path = g_active_config_path ? g_active_config_path : "(null)";
}

std::size_t stack_profile_json(char* buffer, std::size_t size) {
    if (!buffer || size == 0) return 0;
    constexpr uint32_t kRing = 512, kStride = 128;
    const uint32_t count = std::min(g_stack_prof_seq, kRing);
    int n = std::snprintf(buffer, size, "{\"now\":{\"f\":%u,\"kb\":%u},\"max_kb\":%u,\"stride\":%u,\"count\":%u,\"samples\":[",
                          g_stack_frame_now, g_stack_used_now_kb, g_stack_used_max_kb, kStride, count);
    // snprintf returns the length it wanted, not the length it wrote, so the result is limited to
    // what fits. This keeps size - len at 1 or more in the later calls.
    std::size_t len = n < 0 ? 0 : std::min<std::size_t>((std::size_t)n, size - 1);
    // The samples go out oldest first. After 600 records count is 512 and first is 88, so the loop
    // reads ring places 88 to 511 and then 0 to 87.
    const uint32_t first = g_stack_prof_seq - count;
    for (uint32_t i = 0; i < count; ++i) {
        // A sample needs at most 33 characters with its comma and two ten-digit numbers, so 48
        // leaves room for it, the closing "]}" and the terminator. When space runs out, the newest
        // samples are left out.
        if (size - len < 48) break;
        const StackProfRecord& s = g_stack_prof[(first + i) % kRing];
        n = std::snprintf(buffer + len, size - len, "%s{\"f\":%u,\"kb\":%u}", i ? "," : "", s.frame, s.kib);
        if (n > 0) len = std::min(len + (std::size_t)n, size - 1);
    }
    n = std::snprintf(buffer + len, size - len, "]}");
    if (n > 0) len = std::min(len + (std::size_t)n, size - 1);
    return len;
}

int psx_debug_toggle_key(const char*, char* buffer, std::size_t size) {
    if (buffer && size > 0) std::snprintf(buffer, size, "%s", "unavailable (debug tools not built)");
    return 0;
}

// ---- netplay presentation switch -------------------------------------------------------------

namespace {
bool s_netplay_sw_switch_done = false;
}

bool netplay_gl_dual_quality() {
    return s_netplay_gl_present && g_gl_active && !g_gl_fbo_present && gl_renderer_cpu_auth_dual() != 0;
}

// May be called again after a failure or a change of scale: whatever already exists is kept and
// just the missing pieces are created. Returns 0 when renderer, texture and staging buffer are all
// there, -1 otherwise.
int ensure_sw_sdl_present() {
    if (!sdl_window) return -1;
    // One-to-one size is used when the simulation runs at native scale, so the global video scale
    // does not enlarge the buffers.
    const bool native = s_netplay_sim_native_scale || g_gl_active || s_netplay_sw_gpu_locked;
    if (!sdl_renderer) {
        sdl_renderer = SDL_CreateRenderer(sdl_window, "opengl");
        // If the OpenGL driver is unavailable, a null name lets SDL pick one itself.
        if (!sdl_renderer) sdl_renderer = SDL_CreateRenderer(sdl_window, nullptr);
        if (!sdl_renderer) {
            std::fprintf(stderr, "quillomar: netplay SW present: SDL_CreateRenderer failed: %s\n", SDL_GetError());
            return -1;
        }
        if (present_effective_swap_interval() != 0) SDL_SetRenderVSync(sdl_renderer, 1);
    }
    // An existing renderer takes the netplay presentation size too (it may
    // still carry the size of an earlier scale).
    const int h = native ? 480 : 480 * g_video_scale;
    // At a height of 480, 4:3 gives 640 and 16:9 gives 853. A zero den, or a result of zero or
    // less, falls back to 640.
    int w = g_video_aspect_den > 0 ? g_video_aspect_num * h / g_video_aspect_den : 0;
    if (w <= 0) w = 640;
    SDL_SetRenderLogicalPresentation(sdl_renderer, w, h, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    const int s = native ? 1 : std::max(1, g_video_scale);
    // The two helpers report success in opposite ways: the texture one with 0, the buffer one
    // below with true.
    if (!sdl_texture && ensure_sdl_present_texture(640 * s, 576 * s) != 0) {
        std::fprintf(stderr, "quillomar: netplay SW present: SDL_CreateTexture failed: %s\n", SDL_GetError());
        return -1;
    }
    const std::size_t ps = (std::size_t)std::min(s, 4);
    // 368640 is 640 * 576, so scale 2 asks for 4 * 368640 = 1474560. The factor stops at 4, which
    // limits the staging buffer to 16 times the base size even at larger scales.
    if (!sdl_pixel_buf && !ensure_sdl_pixel_buf_capacity(ps * ps * 368640u)) {
        std::fprintf(stderr, "quillomar: netplay SW present: staging alloc failed\n");
        return -1;
    }
    return 0;
}

void psx_frontend_netplay_force_sw_gpu() {
    sw_set_faithful_authority(1);
    // Once the switch is complete, later calls just bring the renderer scale up to date. Both
    // flags are needed, so clearing the lock makes the next call go through the whole switch
    // again.
    if (s_netplay_sw_switch_done && s_netplay_sw_gpu_locked) {
        gr_set_scale(s_netplay_gl_present ? std::clamp(g_video_scale, 1, 32) : 1);
        return;
    }
    // Brings the CPU's copy of VRAM up to date while OpenGL still holds the current picture. It
    // must happen before the CPU side takes over; in dual mode the CPU already has the authority.
    if (g_gl_active && !gl_renderer_cpu_auth_dual()) gl_renderer_sync_cpu();
    if (g_vk_active) {
        vk_renderer_shutdown();
        g_vk_active = false;
    }
    // OpenGL stays on as the presenter: the simulation rasters at 1x on the CPU while OpenGL draws
    // at the clamped scale. VRAM is restaged after the authority changes, so OpenGL starts from
    // the CPU's contents.
    if (g_gl_active) {
        const int scale = std::clamp(g_video_scale, 1, 32);
        gl_renderer_set_cpu_auth_dual(1);
        gr_set_scale(scale);
        g_gl_fbo_present = false;
        s_netplay_gl_present = true;
        s_netplay_sim_native_scale = true;
        gl_renderer_restage_vram_after_savestate();
        gl_renderer_invalidate_present();
        latency_ring_set_backend("opengl");
        std::fprintf(stderr,
                     "quillomar: netplay dual-raster (SW@1x CPU-auth + OpenGL@%dx present; no FBO readback)\n", scale);
    } else {
        gr_set_backend(0);
        gr_set_scale(1);
        // Returns with both completion flags still unset, so the next call tries the software path
        // again instead of taking the short way out at the top.
        if (ensure_sw_sdl_present() != 0) {
            std::fprintf(stderr, "quillomar: netplay SW GPU forced but present path failed (expect black/empty window "
                                 "\u2014 will retry)\n");
            std::fflush(stderr);
            return;
        }
        latency_ring_set_backend("software");
        std::fprintf(stderr, "quillomar: netplay software GPU (CPU-authoritative VRAM; sim scale 1)\n");
    }
    s_netplay_sw_gpu_locked = true;
    s_netplay_sw_switch_done = true;
    std::fflush(stderr);
}
