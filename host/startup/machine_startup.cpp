// Phases 8 to 10 of the start-up: guest memory around the chosen BIOS, the
// renderer backend and the video settings from the environment, and the
// console's devices with the session's disc, memory cards and controllers.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devices/cdrom/cdrom.h"
#include "devices/disc/disc_identity.h"
#include "devices/disc/disc_path.h"
#include "devices/disc/iso_interface.h"
#include "devices/disc/mounted_disc.h"
#include "devices/sio/memcard.h"
#include "devices/sio/sio.h"
#include "devices/spu/spu.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "host/services/host_services.h"
#include "host/input/input_config.h"
#include "host/launcher/launcher.h"
#include "host/startup/machine_startup.h"

#include "host/services/mods_services.h"
#include "host/startup/startup.h"
#include "host/startup/startup_settings.h"
#include "host/startup/video_settings.h"
#include "renderer/effects/postfx.h"
#include "runtime/cpu/cycles.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/gte/mdec.h"
#include "runtime/memory/memory.h"
#include "runtime/gte/pgxp.h"
#include "runtime/irq/timers.h"
#include "config/game/game_options.h"
#include "config/game/runtime_config.h"

bool g_gl_active = false;
bool g_vk_active = false;
bool s_netplay_sw_gpu_locked = false;
// True in a netplay session whose picture is shown by OpenGL while the software raster at 1x keeps
// the authoritative one. Phase 9 clears it first and sets it in its netplay branch.
bool s_netplay_gl_present = false;
// Set for each netplay session, whichever renderer shows the picture, and cleared for a run
// without netplay.
bool s_netplay_sim_native_scale = false;

namespace {

// Set and not empty: true unless it begins with '0'. Unset: `fallback`.
int env_flag_or(const char* name, int fallback) {
    const char* v = std::getenv(name);
    if (!v) return fallback;
    // A variable that is set but empty gives 0, not the fallback. The first character alone
    // decides: "0" and "01" give 0, "1" and "yes" give 1.
    return v[0] != '\0' && v[0] != '0';
}

// The renderer numbers used throughout the start-up: 1 is OpenGL, 2 is Vulkan, and any other value
// reads as software.
const char* renderer_name(int r) { return r == 1 ? "opengl" : (r == 2 ? "vulkan" : "software"); }

// Keeps the two std::atexit handlers from being registered twice if the device phase runs again in
// one process.
bool s_exit_hooks_registered = false;

// Registered with std::atexit, so it runs on a return from main and on std::exit, but not on
// abort.
void flush_cards_at_exit() {
    memcard_flush_all();
    memcard_rescue_unsaved();
}
// A card that is not saved (a failed write, or a card another program holds)
// or whose file was refused is also shown in a warning box in a windowed run
// (its stderr line is the card's own); the game waits meanwhile.
void card_box(const char* title, const char* text) {
    host_osd_push(text, 4000);
    launcher_box_in_play(0x20, title, text);
}
// While both slots are bound at the start, every card notice (a file refused
// or not made, a card another program holds, both slots on one file) is
// gathered and told in one box after, with the way to put the cards elsewhere.
struct CardNotices {
    // Each gathered notice ends in a blank line. The two flags record which kinds came in, and
    // bind_cards picks the box's title from them.
    std::string text;
    bool not_loaded = false, not_saved = false;
};
// Not null just while bind_cards is inside memcard_init_slots. It points at a local of that
// function, so it has to be cleared before bind_cards returns; a later notice would otherwise
// write into a dead object.
CardNotices* s_card_batch = nullptr;
// The pointer to member lets both kinds of notice share this path: it names the flag to raise
// while a batch is open. Without a batch the notice gets its own box at once, with the title
// given.
void tell_card(const char* title, bool CardNotices::*kind, const char* text) {
    if (!s_card_batch) return card_box(title, text);
    s_card_batch->text += std::string(text) + "\n\n";
    s_card_batch->*kind = true;
}
void card_notice(const char* text) { tell_card("Memory Card Not Saved", &CardNotices::not_saved, text); }
void card_load_notice(const char* text) { tell_card("Memory Card Not Loaded", &CardNotices::not_loaded, text); }
void bind_cards(const char* dir, const MemcardSlotConfig& cards) {
    CardNotices told;
    s_card_batch = &told;
    memcard_init_slots(dir, &cards);
    s_card_batch = nullptr;
    // No notice came, so neither a box nor the folder hint is shown.
    if (told.text.empty()) return;
    told.text += "To keep the cards (and the savestates) in another folder, start the program with  --memcard-dir "
                 "<folder>.";
    // At least one flag is set here, because text is filled in the same step that raises a flag.
    // With no "not saved" notice the cause must therefore be a load notice, and both flags
    // together give the combined title.
    const char* title = !told.not_saved    ? "Memory Card Not Loaded"
                        : !told.not_loaded ? "Memory Card Not Saved"
                                           : "Memory Card Not Loaded or Saved";
    card_box(title, told.text.c_str());
}

// "a", "a and b", "a, b and c".
std::string joined_with_and(const std::vector<std::string>& items) {
    std::string list;
    for (size_t i = 0; i < items.size(); ++i)
        list += (i == 0 ? "" : (i + 1 == items.size() ? " and " : ", ")) + items[i];
    return list;
}

void save_options_at_exit() { game_options_save_now(); }

// Settles which renderer runs and hands it its settings: backend first, then gpu_init, the
// environment's overrides, the scale, the PGXP session and the display options. It returns false,
// with exit code 1, in one case: a netplay profile that does not allow the chosen renderer. The
// lines it prints use the values after clamping and overriding, so their order follows the order
// of the decisions.
bool phase9_renderer(StartupValues& v) {
    // A hidden OpenGL context overrides the chosen renderer before the netplay check, so that the
    // check judges OpenGL and not the setting.
    if (g_headless_opengl) g_video_renderer = 1;
    if (v.netplay_config.enabled && !psx_mod_netplay_renderer_allowed(g_video_renderer)) {
        std::fprintf(stderr, "quillomar: this title's netplay profile requires OpenGL retained textures; select the "
                             "OpenGL renderer\n");
        v.exit_code = 1;
        return false;
    }
    if (g_video_renderer == 2) {
        // Headless, the software renderer runs whatever was chosen.
        if (g_headless && !g_headless_opengl)
            std::fprintf(stderr, "quillomar: this program has no Vulkan renderer; the software renderer runs "
                                 "(headless).\n");
        else
            std::fprintf(stderr, "quillomar: this program has no Vulkan renderer; OpenGL is used instead.\n");
        g_video_renderer = 1;
    }
    // The netplay values go back to off first, because the branch without netplay does not touch
    // them and an earlier pass could have left them on.
    s_netplay_gl_present = s_netplay_sim_native_scale = false;
    gl_renderer_set_cpu_auth_dual(0);
    const bool netplay = v.netplay_config.enabled != 0;
    // `active` is the renderer that runs, g_video_renderer the one chosen. They part in a headless
    // run without netplay and without a hidden context: OpenGL chosen leaves g_video_renderer at 1
    // while active is 0, and the scale limit below goes by active.
    int active = g_video_renderer;
    if (!netplay) {
        active = (g_headless && !g_headless_opengl) ? 0 : g_video_renderer;
        gr_set_backend(active == 1 ? 1 : (active == 2 ? 2 : 0));
        const char* suffix = g_headless_opengl ? " (hidden context)"
                             : (g_headless && g_video_renderer != 0) ? " (headless)"
                                                                      : "";
        std::printf("quillomar: renderer backend requested: %s%s\n", renderer_name(active), suffix);
    } else {
        s_netplay_sim_native_scale = true;
        if (g_video_renderer == 2) {
            std::printf("quillomar: netplay \u2014 Vulkan present not yet CPU-auth; using software window (was "
                        "vulkan)\n");
            g_video_renderer = 0;
        }
        if (g_video_renderer == 1) {
            // Two rasters run in this mode: the software one at 1x holds the authoritative
            // picture, and OpenGL draws the one that is shown. Nothing is read back from the
            // OpenGL framebuffer, so its direct presentation is switched off and the dual mode is
            // switched on before the backend is chosen.
            s_netplay_gl_present = true;
            g_gl_fbo_present = false;
            gl_renderer_set_cpu_auth_dual(1);
            gr_set_backend(1);
            std::printf("quillomar: netplay \u2014 dual-raster (SW@1x CPU-auth + OpenGL present quality; no FBO "
                        "readback)\n");
            std::printf("quillomar: renderer backend requested: opengl (netplay dual-raster)\n");
        } else {
            gr_set_backend(0);
            std::printf("quillomar: renderer backend requested: software (netplay sim)\n");
        }
        active = s_netplay_gl_present ? 1 : 0;
    }
    // The software rasteriser draws on its own thread while the emulation
    // goes on (only when the software backend is the one chosen).
    gr_set_software_worker(1);
    // Values outside 0..2 are pulled to the nearest end: 7 becomes 2 and -1 becomes 0.
    g_fullscreen = (int)std::clamp<long>(zendrel_port.number("fullscreen", g_fullscreen), 0, 2);
    // Each path above has called gr_set_backend by now, so the GPU comes up with its backend
    // already chosen.
    gpu_init();

    // The variable's value has a place of its own and leaves the saved setting
    // g_video_internal_res as it was. The two meet further down, where the environment wins. A
    // text that cannot be parsed changes nothing but prints the accepted forms.
    if (const char* ir = std::getenv("PSX_INTERNAL_RESOLUTION")) {
        int value = 0;
        if (psx_ir_parse(ir, &value)) g_video_internal_res_env = value;
        else
            std::printf("quillomar: PSX_INTERNAL_RESOLUTION=%s not understood (native, 720p, 1080p, 1440p, 4k, 5k, "
                        "8k, display, or lines)\n",
                        ir);
    }
    // The factor is held in thousandths, so 1.5 is 1500 and 1000 means no supersampling. A result
    // of 0 from the parser means the text was not understood, and the setting stays.
    if (const char* ss = std::getenv("PSX_SUPERSAMPLE")) {
        const int milli = psx_ss_parse_milli(ss);
        if (milli != 0) g_video_ss_milli = milli;
        else std::printf("quillomar: PSX_SUPERSAMPLE=%s not understood (1.0..4.0)\n", ss);
    }
    // The comparison is exact and in lower case: "FXAA" is reported as not understood and keeps
    // the configured mode.
    if (const char* aa = std::getenv("PSX_AA_MODE")) {
        if (!std::strcmp(aa, "off")) g_video_post_aa = 0;
        else if (!std::strcmp(aa, "fxaa")) g_video_post_aa = 1;
        else if (!std::strcmp(aa, "fxaa_hq")) g_video_post_aa = 2;
        else std::printf("quillomar: PSX_AA_MODE=%s not understood (off, fxaa, fxaa_hq)\n", aa);
    }
    if (g_video_ss_milli != 1000)
        std::printf("quillomar: supersample %.3gx on the internal-resolution target\n", g_video_ss_milli / 1000.0);
    // Comes after the resolution and supersample variables have been read, so that it works from
    // the overridden values. The next line then lifts a scale of 0 or less to 1, which the clamp
    // and the backend calls below rely on.
    apply_internal_resolution(psx_sdl_display_pixel_height(nullptr));
    if (g_video_scale <= 0) g_video_scale = 1;
    g_video_dynres_env = env_flag_or("PSX_DYNRES", g_video_dynres_env);
    if (const char* m = std::getenv("PSX_DYNRES_MIN")) {
        int value = 0;
        if (psx_ir_parse(m, &value)) g_video_dynres_min_env = value;
        else
            std::printf("quillomar: PSX_DYNRES_MIN=%s not understood (native, 720p, 1080p, 1440p, 4k, 5k, 8k, "
                        "display, or lines)\n",
                        m);
    }
    // The limit follows the renderer that runs. A scale of 8 stays 8 with OpenGL, but becomes 4 in
    // a headless run that falls back to software, even when OpenGL was the choice.
    const int limit = machine_scale_limit(active);
    if (g_video_scale > limit) {
        std::printf("quillomar: supersampling %dx clamped to %dx (%s maximum)\n", g_video_scale, limit,
                    renderer_name(active));
        g_video_scale = limit;
    }
    // Saved before g_video_scale is overwritten with the backend's own report. Later code can so
    // still tell the scale that was asked for from the one reported so far.
    g_video_requested_scale = g_video_scale;
    if (!netplay) {
        gr_set_scale(g_video_scale);
        g_video_scale_applies = true;
    } else if (s_netplay_gl_present) {
        // In this netplay mode the scale enlarges just the presented picture. The authoritative
        // software raster stays at 1x, so a local quality setting does not change it.
        gr_set_scale(g_video_scale);
        if (g_video_scale >= 2)
            std::printf("quillomar: netplay GL present supersampling %dx (SW authority stays 1x)\n", g_video_scale);
        g_video_scale_applies = true;
    } else {
        // The software raster is itself the authoritative picture here and is held at 1x.
        // g_video_scale_applies goes false, so that `running` below takes the backend's scale and
        // not the requested one.
        gr_set_scale(1);
        if (g_video_scale >= 2)
            std::printf("quillomar: netplay sim supersampling clamped to 1x (settings %dx kept for offline)\n",
                        g_video_scale);
        g_video_scale_applies = false;
    }
    // With 4x requested on OpenGL before its window exists, this reads 1 while
    // g_video_requested_scale keeps 4, and `running` becomes 4. In software netplay `running`
    // takes the value read here.
    g_video_scale = gr_scale();
    // The scale that runs: the one handed to the backend when it applies. The
    // software rasteriser reports it at once; the OpenGL renderer reports 1
    // until its context comes up with the window, and takes the handed scale
    // then (measuring the display first for "display").
    const int running = g_video_scale_applies ? g_video_requested_scale : g_video_scale;

    if (const char* tf = std::getenv("PSX_TEXTURE_FILTER")) g_video_texfilter = std::atoi(tf);
    // A mod's filter of 0 or more wins over the setting and the environment; -1, the value the mod
    // reset stores, means that no mod chose one.
    gr_set_texture_filter(g_mod_texfilter >= 0 ? g_mod_texfilter : g_video_texfilter);

    // Gathers what the settings ask for. The two "given" flags carry whether the tolerance and the
    // position fallback were set explicitly, which their values alone could not show. The netplay
    // state goes along, so the session can take it into account.
    PgxpSessionRequest request{};
    request.geometry_correction = g_video_geometry_correction;
    request.perspective_texturing = g_video_perspective_texturing;
    request.cpu_mode = g_video_pgxp_cpu_mode;
    request.tolerance = g_video_pgxp_tolerance;
    request.tolerance_given = g_video_pgxp_tolerance_set;
    request.position_fallback = g_video_pgxp_position_fallback;
    request.position_fallback_given = g_video_pgxp_position_fallback_set;
    request.preserve_projection = g_video_pgxp_preserve_projection;
    request.mod_only = g_video_pgxp_mod_only;
    request.netplay_active = netplay;
    PgxpSessionResult effective{};
    PgxpSessionSummary summary{};
    psx_pgxp_session_arm(&effective, &request, &summary);
    // A negative field in the result means no decision, and the setting stays. A value of 0 or
    // more replaces it, so the line printed next shows what is in effect and not what was asked
    // for.
    if (effective.geometry_correction >= 0) g_video_geometry_correction = effective.geometry_correction;
    if (effective.perspective_texturing >= 0) g_video_perspective_texturing = effective.perspective_texturing;
    if (effective.cpu_mode >= 0) g_video_pgxp_cpu_mode = effective.cpu_mode;
    std::printf("ZENDREL_PRECISION geometry=%d perspective=%d cpu_tracking=%d culling=%d\n",
                g_video_geometry_correction, g_video_perspective_texturing, g_video_pgxp_cpu_mode,
                effective.culling);
    std::fflush(stdout);

    machine_apply_renderer_environment();

    // Geometry correction at a scale below 2 gets a hint that its effect needs supersampling to be
    // seen. The test uses `running`, because g_video_scale can still read 1 before the OpenGL
    // context exists.
    std::printf("quillomar: geometry correction %s, perspective texturing %s%s%s%s\n",
                g_video_geometry_correction ? "on" : "off", g_video_perspective_texturing ? "on" : "off",
                effective.culling ? ", precise culling" : "", summary.mod_request ? " (PGXP mod)" : "",
                (g_video_geometry_correction && running < 2)
                    ? " (needs [video] supersampling >= 2 to be visible)"
                    : "");
    gl_renderer_set_display_aspect(g_video_aspect_num, g_video_aspect_den);
    vk_renderer_set_display_aspect(g_video_aspect_num, g_video_aspect_den);
    // Compares the aspect with 4:3 by cross-multiplication, which needs no division and accepts
    // unreduced ratios. 16:9 gives 48 against 36 and counts as widescreen; 8:6 gives 24 against 24
    // and does not.
    if (g_video_aspect_num * 3 != g_video_aspect_den * 4) {
        g_ws_engaged = true;
        std::printf("quillomar: widescreen %d:%d (%s%s%s; engages at game entry)\n", g_video_aspect_num,
                    g_video_aspect_den,
                    g_ws_native_wide ? "native-wide, present 1:1" : "GTE X-squash + stretched present",
                    g_ws_anchor_addr ? " + sprite tags" : "", g_ws_hud_sprt ? " + HUD squash" : "");
    }
    gpu_set_screen_kind(g_video_screen);

    // True when the final scale can still change once the window is open and the display can be
    // measured. A headless run opens no window to measure, and a scale that is not applied has
    // nothing to wait for.
    const bool measured_at_window = (g_video_renderer == 1 || (g_video_renderer == 0 && !netplay)) &&
                                    g_video_scale_applies && !g_headless;
    // Three sources in rising priority, with 0 meaning no choice: the setting, then a mod's
    // request, then the environment. With the setting at one value and a mod at another the mod
    // wins, unless PSX_INTERNAL_RESOLUTION is set and understood.
    int ir = psx_mod_internal_resolution_request();
    if (ir == 0) ir = g_video_internal_res;
    if (g_video_internal_res_env != 0) ir = g_video_internal_res_env;
    if (ir != 0) {
        char lines[32];
        const char* label = psx_ir_label_for(ir);
        // A value without a label of its own is shown as a plain number of lines. The buffer is
        // declared outside this block because label still points into it at the printf calls
        // below.
        if (!label) {
            std::snprintf(lines, sizeof lines, "%d lines", ir);
            label = lines;
        }
        // -1 is the choice that depends on the display. Its scale is not final while the window is
        // missing, so the message announces a measurement and does not name a factor that may turn
        // out wrong.
        if (ir == -1 && (running < 2 || measured_at_window))
            std::printf("quillomar: internal resolution %s (reference %d lines): measured when the game window "
                        "opens\n",
                        label, g_video_ref_lines);
        else
            std::printf("quillomar: internal resolution %s (reference %d lines): %dx requested\n", label,
                        g_video_ref_lines, running);
    }
    if (running > 1 || g_video_texfilter)
        std::printf("quillomar: supersampling %dx (antialiasing %s, texture filter %s)\n", running,
                    g_video_aa ? "on" : "off", g_video_texfilter ? "bilinear" : "nearest");
    if (g_video_screen != 0)
        std::printf("quillomar: screen-colour model %s\n",
                    g_video_screen == 1 ? "crt" : (g_video_screen == 2 ? "composite" : "trinitron"));
    // Whether the post effects asked for are drawn is told once the window
    // phase knows which renderer runs.
    return true;
}

// A mounted image that holds fewer sectors than its file system gives, or
// whose cue sheet's audio tracks were left out for a cut file, whose program
// the start-up did not already refuse for it: told once, and the game starts
// on what the image holds.
void tell_disc_damage(const std::string& session) {
    // Silent for a run without a disc, and when the executable guard has already told of a failed
    // boot, so that the user does not get two boxes for one cause. The caller must therefore have
    // armed that guard first.
    if (session.empty() || text_guard_told_boot_failure()) return;
    const std::string cut = cdrom_mounted_cut_warning(), tracks = cdrom_mounted_track_warning();
    if (cut.empty() && tracks.empty()) return;
    std::string why = cut;
    // Both warnings are joined with "; ". When the image is cut, the closing words speak of reads
    // past the cut, even if audio tracks were left out as well; the data track wording is for a
    // track warning alone.
    if (!tracks.empty()) why += (why.empty() ? "" : "; ") + tracks;
    const char* after = cut.empty() ? "the game starts from its data track"
                                    : "the game starts, and a read past the cut ends in the drive's read error";
    std::fprintf(stderr, "quillomar: the disc %s is damaged: %s; %s\n", session.c_str(), why.c_str(), after);
    std::fflush(stderr);
    std::string text = "The disc " + std::filesystem::path(session).filename().string() + " is damaged: " + why +
                       ".\n\n";
    text += cut.empty() ? "The game starts from its data track."
                        : "The game starts; what it reads past the cut ends in the drive's read error.";
    text += "\n\nDisc:\n" + session;
    launcher_warning("Disc Image Warning", text.c_str());
}

// Brings up the console's devices, then puts the session's pads, disc, executable guard, drive
// speed and memory cards into them. A session disc that does not mount ends the start with exit
// code 1; a run without any disc goes on with an empty drive.
bool phase10_devices(StartupValues& v) {
    dma_init();
    mdec_init();
    timers_init();
    interrupts_init();
    sio_init();
    psx_event_step_conservative_env_init();

    startup_set_players(v);
    const bool netplay = v.netplay_config.enabled != 0;
    if (netplay) {
        // In netplay one call sets up the pads and the per-port loop is skipped, so this machine's
        // own device and mode settings do not enter the session through it.
        sio_netplay_canonicalize_session_pads();
    } else {
        for (int port = 0; port < 2; ++port) {
            const PlayerDeviceChoice choice = parse_player_device(v.player_device[port]);
            // Mode 1 starts the pad in analog, and mode 2 makes it a pad without configuration
            // support. A pad on a multitap that is not set to analog is forced to 2, whatever the
            // player chose.
            const int mode = (sio_pad_on_multitap(port) && !sio_get_multitap_analog()) ? 2 : v.controller_mode[port];
            // A player set to "none" has no pad, with one exception: port 0 stays connected as
            // long as some developer input is enabled, since that input would otherwise have no
            // pad to drive.
            const bool connected = choice.source_kind != 0 || (port == 0 && dev_any_input_enabled());
            sio_set_pad_connected(port, connected ? 1 : 0);
            sio_set_pad_analog(port, mode == 1 ? 1 : 0, 0x80, 0x80, 0x80, 0x80);
            sio_set_pad_config_capable(port, mode != 2 ? 1 : 0);
        }
    }

    spu_shadow_set_enabled(g_audio_spu_hq);
    if (g_audio_spu_hq) std::printf("quillomar: SPU float-shadow enabled (verified-enhancement)\n");
    spu_init();

    const std::string session = v.session_disc_path.string();
    // The image the launcher's check opened, when the session mounts it (a
    // mod's derived disc is another image, opened here once).
    std::shared_ptr<QuillomarV4::MountedDisc> mount = std::move(v.disc_mount);
    if (!session.empty() && (!mount || mount->chosen() != v.session_disc_path))
        mount = QuillomarV4::MountedDisc::open(v.session_disc_path);
    // Without a session disc a mount left over from the launcher is dropped. The drive then starts
    // empty.
    if (session.empty()) mount.reset();
    if (mount) cdrom_init_mounted(iso_adopt(mount->shared_reader()));
    else cdrom_init(nullptr);
    // An empty drive is accepted when no disc was asked for. Here one was named and the drive
    // still has none, so the start ends instead of booting without it.
    if (!session.empty() && !cdrom_has_disc()) {
        launcher_warning("Disc Could Not Be Mounted", disc_mount_failure_text(session, v.disc_verified).c_str());
        v.exit_code = 1;
        return false;
    }
    if (v.disc_roster.size() >= 2) {
        std::vector<std::string> paths;
        // Disc numbers count from 1, so a session disc at index 1 is disc 2. The number from the
        // start-up values stays when no roster entry equals the session's path, as with a derived
        // image that lies elsewhere. The comparison uses the roster's paths as given, not the
        // normalised ones.
        int current = v.disc_number;
        for (size_t i = 0; i < v.disc_roster.size(); ++i) {
            paths.push_back(normalize_disc_path_for_launch(v.disc_roster[i]));
            if (v.disc_roster[i] == v.session_disc_path) current = (int)i + 1;
        }
        // The pointers are taken in a second pass, after `paths` has stopped growing: a
        // reallocation during the first loop could move the strings and leave earlier pointers
        // dangling.
        std::vector<const char*> c_paths;
        for (const auto& p : paths) c_paths.push_back(p.c_str());
        cdrom_disc_roster_set(c_paths.data(), (int)c_paths.size(), current);
    }
    for (const StartupValues::WarmRoute& r : v.warm_routes) {
        cdrom_register_warm_route(r.arm_lba, r.lbas.data(), (int)r.lbas.size(), r.sectors_per_frame);
        std::printf("quillomar: warm CD route armed at LBA %d (%zu entries, %d sectors/frame)\n", r.arm_lba,
                    r.lbas.size(), r.sectors_per_frame);
    }
    if (!session.empty()) {
        // Dereferencing mount relies on the check above: a session whose image did not open went
        // through cdrom_init(nullptr) and has already left with the failure box.
        const QuillomarV4::DiscIdentity id = QuillomarV4::identify_disc(*mount, v.game_id, 0, false, false, nullptr);
        if (!id.region.empty())
            std::printf("quillomar: disc region %s (serial %s)\n", id.region.c_str(), id.boot_serial.c_str());
    }
    gpu_set_power_on_video_mode(0);
    sync_guest_cadence_to_video_standard();
    // Phase 6 clears g_active_config_path when the run goes on without a game, together with the
    // entry point and sizes. Such a run takes the refusing branch, as there is no executable to
    // expect or compare.
    if (g_active_config_path) {
        expect_game_executable(v.entry_pc, v.text_size);
        arm_text_image_guard(v.exe_path, v.load_address, session, mount ? &mount->reader() : nullptr);
        report_foreign_game_text(v.load_address, v.text_size, session);
    } else
        refuse_game_text_image();
    // Has to follow the block above, because it asks whether the guard armed there has already
    // told the user of a boot failure.
    tell_disc_damage(session);
    mod_runtime_enable_disc_patches();

    // 1 is the normal speed, and any text other than the three exact names keeps it. "4x" gives 4,
    // "2x" gives 2, and "instant" gives 0, which selects the per-frame budget and is not used as a
    // real divisor.
    int divisor = 1;
    if (v.cd_speed == "instant") divisor = 0;
    else if (v.cd_speed == "4x") divisor = 4;
    else if (v.cd_speed == "2x") divisor = 2;
    cdrom_set_game_speed(divisor);
    // A budget of 0 or less means none was configured, and the drive keeps the rate it has.
    if (v.cd_instant_budget > 0) cdrom_set_instant_rate(v.cd_instant_budget);
    if (divisor != 1)
        std::printf("quillomar: disc speed divisor=%d (applied post-BIOS, instant budget %d/frame)\n", divisor,
                    cdrom_get_instant_rate());

    const std::string dir = v.writable_dir.string();
    // The structure borrows the strings in v and owns nothing, so v must outlive the binding. An
    // empty path is passed as null; phase 6 empties both paths when a card folder is given on the
    // command line, which leaves the slots to that folder.
    const MemcardSlotConfig cards{v.memcard_path[0].empty() ? nullptr : v.memcard_path[0].c_str(),
                                  v.memcard_enabled[0] ? 1 : 0,
                                  v.memcard_path[1].empty() ? nullptr : v.memcard_path[1].c_str(),
                                  v.memcard_enabled[1] ? 1 : 0};
    // Both notice handlers are installed before the slots are bound, since binding is what raises
    // the notices to be gathered in one box.
    memcard_set_notice(card_notice);
    memcard_set_load_notice(card_load_notice);
    bind_cards(dir.c_str(), cards);

    if (!s_exit_hooks_registered) {
        s_exit_hooks_registered = true;
        // std::atexit runs its handlers in reverse order, so the options are saved first and the
        // cards are flushed after them.
        std::atexit(flush_cards_at_exit);
        std::atexit(save_options_at_exit);
    }
    freeze_heartbeat_start("psx-runtime");
    // An entry point of 0 marks a run without a game, which has no range to trace.
    if (v.entry_pc != 0) fntrace_set_game_range(v.entry_pc, 0);
    return true;
}

}  // namespace

int machine_scale_limit(int renderer) { return renderer == 1 ? 32 : 4; }

// Reads the settings in effect and turns each into "asked for" or a value in its valid range; what
// lies outside counts as not asked for. Most overrides reach it through variables written by
// machine_apply_renderer_environment, which therefore has to run first. Bloom and the post shader
// are read from the environment here.
PostEffectsAsked post_effects_asked() {
    const char* bloom_env = std::getenv("PSX_BLOOM");
    // An empty PSX_BLOOM falls back to the setting. An empty PSX_POST_SHADER does not: it replaces
    // the configured shader and so means no style.
    const float bloom = bloom_env && bloom_env[0] ? std::strtof(bloom_env, nullptr) : g_video_bloom;
    const char* shader_env = std::getenv("PSX_POST_SHADER");
    PostEffectsAsked asked;
    asked.bloom = bloom > 0.0f;
    asked.aa = g_video_post_aa == 1 || g_video_post_aa == 2 ? g_video_post_aa : 0;
    // Just the file name is kept for the message: "shaders/neutral.pfx" is told as "neutral.pfx".
    asked.style = std::filesystem::path(shader_env ? shader_env : g_video_post_shader).filename().string();
    asked.frame_blending = g_frame_interpolation != 0;
    asked.scanlines = g_video_scanlines != 0;
    asked.texture_lod = g_video_texture_lod != 0;
    // Below 2 there is no anisotropic filtering, and above 16 the value is cut: 1 gives 0 and 32
    // gives 16.
    asked.aniso = g_video_aniso >= 2 ? std::min(g_video_aniso, 16) : 0;
    asked.xbr_filter = (g_mod_texfilter >= 0 ? g_mod_texfilter : g_video_texfilter) == 3;
    asked.fmv_filter = g_video_fmv_filter >= 1 && g_video_fmv_filter <= 3 ? g_video_fmv_filter : 0;
    asked.fmv_chroma = g_video_fmv_chroma != 0;
    asked.precise_depth = g_video_pgxp_depth_buffer != 0;
    asked.colour_correction = g_video_pgxp_color_correction != 0;
    asked.seam = g_video_pgxp_seam == 1 || g_video_pgxp_seam == 2 ? g_video_pgxp_seam : 0;
    asked.fine_dithering = g_video_dithering == 2;
    // The environment's value decides when it is 0 or more, so a 0 there switches off a setting of
    // 1. A negative value leaves the decision to the setting.
    asked.dynamic_resolution = (g_video_dynres_env >= 0 ? g_video_dynres_env : g_video_dynres) != 0;
    asked.frame_generation = g_frame_generation != 0;
    return asked;
}

// The effects are named under "the post effect(s)", the style by its own
// noun, frame blending, scanlines and the drawing options ahead of them:
// "The post effect bloom and the post style neutral.pfx are not drawn",
// "Frame blending, scanlines and the post effect bloom are not drawn". What
// runs rather than draws follows in the same sentence: "Fine dithering is
// not drawn and dynamic resolution does not run".
std::string post_effects_not_drawn_text(const PostEffectsAsked& asked, PostEffectsRunner runner,
                                        const std::string& reason) {
    std::vector<std::string> effects;
    if (asked.bloom) effects.push_back("bloom");
    if (asked.aa == 1) effects.push_back("aa=fxaa");
    if (asked.aa == 2) effects.push_back("aa=fxaa_hq");
    const bool style = !asked.style.empty();
    std::vector<std::string> presented;
    if (asked.frame_blending) presented.push_back("frame blending");
    if (asked.scanlines) presented.push_back("scanlines");
    if (asked.texture_lod) presented.push_back("texture LOD (mipmaps)");
    if (asked.aniso >= 2) presented.push_back("anisotropic filtering " + std::to_string(asked.aniso) + "x");
    if (asked.xbr_filter) presented.push_back("the xBR texture filter");
    static const char* const fmv_filters[] = {"", "bilinear", "sharp", "bicubic"};
    if (asked.fmv_filter >= 1 && asked.fmv_filter <= 3)
        presented.push_back(std::string("the ") + fmv_filters[asked.fmv_filter] + " FMV filter");
    if (asked.fmv_chroma) presented.push_back("FMV chroma smoothing");
    if (asked.precise_depth) presented.push_back("the precise depth buffer");
    if (asked.colour_correction) presented.push_back("perspective-correct colour");
    if (asked.seam == 1) presented.push_back("fine seam filling");
    if (asked.seam == 2) presented.push_back("wide seam filling");
    if (asked.fine_dithering) presented.push_back("fine dithering");
    std::vector<std::string> running;
    if (asked.dynamic_resolution) running.push_back("dynamic resolution");
    if (asked.frame_generation) running.push_back("frame generation");
    // Counts what is drawn, with the style as one item. What runs is kept apart in `running`,
    // because the two groups take different verbs and a different way out.
    const size_t named = effects.size() + (style ? 1 : 0) + presented.size();
    // The empty string tells the caller to show no box. It also guarantees that text has a first
    // character when it is capitalised below.
    if (named == 0 && running.empty()) return "";
    std::string post;
    if (!effects.empty())
        post = std::string("the post effect") + (effects.size() > 1 ? "s " : " ") + joined_with_and(effects);
    if (style) {
        const std::string named_style = "the post style " + asked.style;
        // With several effects the style is set off by commas, as the list already holds an "and":
        // "the post effects bloom and aa=fxaa, and the post style neutral.pfx, are not drawn".
        // After a single effect a plain "and" reads clearly.
        if (post.empty()) post = named_style;
        else if (effects.size() > 1) post += ", and " + named_style + ",";
        else post += " and " + named_style;
    }
    // Must be taken before the post effects are appended to the same list in the next step, after
    // which the list would no longer be empty.
    const bool post_only = presented.empty();
    if (!post.empty()) presented.push_back(post);
    std::string text;
    if (named > 0) {
        const bool plural = named > 1 || asked.scanlines;  // "scanlines are"
        text = joined_with_and(presented) + (plural ? " are" : " is") + " not drawn";
        if (!running.empty()) text += " and ";
    }
    if (!running.empty()) text += joined_with_and(running) + (running.size() > 1 ? " do" : " does") + " not run";
    // std::toupper is undefined for negative values other than EOF, hence the cast to unsigned
    // char.
    text[0] = (char)std::toupper((unsigned char)text[0]);
    // Frame blending, scanlines and the rest are not post effects of the port
    // INI: the way out names what is meant.
    const bool one = named + running.size() == 1;
    // Picks the words that lead to the renderer's name. Bloom alone gives "post effects are drawn
    // by", fine dithering alone "it is drawn by", dynamic resolution alone "it runs with". A mix
    // of drawn and running items gives "these need", which takes no preposition, so `by` is empty
    // then.
    std::string way;
    if (running.empty())
        way = post_only            ? "post effects are drawn"
              : !one               ? "these effects are drawn"
              : asked.scanlines    ? "they are drawn"
                                   : "it is drawn";
    else if (named == 0)
        way = one ? "it runs" : "they run";
    else
        way = "these need";
    const std::string by = running.empty() ? " by" : (named == 0 ? " with" : "");
    text += ": the software renderer runs";
    switch (runner) {
    case PostEffectsRunner::software:
        return text + "; " + way + by + " the OpenGL renderer ([video] renderer = \"opengl\").";
    case PostEffectsRunner::headless:
        return text + " (headless); " + way + by + " the OpenGL renderer in a window ([video] renderer = "
                      "\"opengl\").";
    // The two cases above return a sentence that names the setting to change. Here OpenGL was
    // already tried, so that advice would not help, and the reason for the failure is added below.
    case PostEffectsRunner::opengl_refused:
        break;
    }
    text += ", as OpenGL could not start";
    if (!reason.empty()) text += " (" + reason + ")";
    // With bloom alone and the reason "no context" the result reads: "The post effect bloom is not
    // drawn: the software renderer runs, as OpenGL could not start (no context); post effects are
    // drawn by the OpenGL renderer only."
    return text + "; " + way + by + " the OpenGL renderer only.";
}

void tell_post_effects_not_drawn(PostEffectsRunner runner, const std::string& reason) {
    const std::string text = post_effects_not_drawn_text(post_effects_asked(), runner, reason);
    if (!text.empty()) launcher_notice(0x40, "Post Effects Not Drawn", text.c_str());
}

void startup_set_players(const StartupValues& v) {
    for (int p = 0; p < 2; ++p) {
        const PlayerDeviceChoice choice = parse_player_device(v.player_device[p]);
        startup_set_player(p, choice, v.controller_mode[p], v.player_deadzone[p]);
    }
}

// Stores one player's start-up choice in its input slot: no gamepad is open yet.
void startup_set_player(int player, const PlayerDeviceChoice& device, int controller_mode, int deadzone) {
    PlayerInput& slot = g_players[player];
    slot.kind = device.source_kind;
    // snprintf cuts a name that is too long for the slot and still ends it with a zero.
    std::snprintf(slot.guid, sizeof slot.guid, "%s", device.gamepad_name.c_str());
    slot.mode = controller_mode;
    slot.deadzone = deadzone;
    slot.pad = nullptr;
    slot.instance_id = -1;
}

// Turns a device setting into a source kind: 0 for none, 1 for the keyboard, 2 for a gamepad.
// Keywords are matched without regard to case or outer spaces, so " Keyboard " gives 1. Any other
// text is taken as the name of a certain gamepad.
PlayerDeviceChoice parse_player_device(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace((unsigned char)text[b])) ++b;
    while (e > b && std::isspace((unsigned char)text[e - 1])) --e;
    const std::string trimmed = text.substr(b, e - b);
    std::string lower = trimmed;
    for (char& c : lower) c = (char)std::tolower((unsigned char)c);
    PlayerDeviceChoice out;
    if (lower == "none") out.source_kind = 0;
    else if (lower == "keyboard") out.source_kind = 1;
    else if (lower == "auto" || lower == "gamepad" || lower == "controller") out.source_kind = 2;
    else {
        // The name comes from the trimmed text and not the lowered copy, so its case survives. An
        // empty setting also lands here and gives kind 2 without a name, the same result as
        // "auto".
        out.source_kind = 2;
        out.gamepad_name = trimmed;
    }
    return out;
}

// Lets the environment override the drawing options and passes the results to the OpenGL renderer.
// Each override is written back to its g_ variable, with the setting as fallback, so later readers
// such as post_effects_asked see the value in effect. The setters are called even when no variable
// is set, because that is how the plain settings reach the renderer.
void machine_apply_renderer_environment() {
    g_video_pgxp_depth_buffer = env_flag_or("PSX_PGXP_DEPTH", g_video_pgxp_depth_buffer);
    g_video_pgxp_color_correction = env_flag_or("PSX_PGXP_COLOR", g_video_pgxp_color_correction);
    // Numbers go through atoi, unlike the flags: a text that does not start with a number gives 0
    // and replaces the setting.
    if (const char* s = std::getenv("PSX_PGXP_SEAM")) g_video_pgxp_seam = std::atoi(s);
    gl_renderer_set_pgxp_depth(g_video_pgxp_depth_buffer);
    g_video_fmv_chroma = env_flag_or("PSX_FMV_CHROMA", g_video_fmv_chroma);
    gl_renderer_set_fmv_chroma_smoothing(g_video_fmv_chroma);
    if (const char* s = std::getenv("PSX_TEXTURE_LOD")) g_video_texture_lod = std::atoi(s);
    if (const char* s = std::getenv("PSX_ANISO")) g_video_aniso = std::atoi(s);
    gl_renderer_set_texture_lod(g_video_texture_lod, g_video_aniso);
    g_video_accurate_blending = env_flag_or("PSX_ACCURATE_BLENDING", g_video_accurate_blending);
    gl_renderer_set_accurate_blending(g_video_accurate_blending);
    if (const char* s = std::getenv("PSX_DITHERING")) g_video_dithering = std::atoi(s);
    gl_renderer_set_dithering(g_video_dithering);
    gl_renderer_set_pgxp_color_perspective(g_video_pgxp_color_correction);
    gl_renderer_set_pgxp_seam(g_video_pgxp_seam);
    if (const char* s = std::getenv("PSX_PGXP_DEPTH_THRESHOLD")) g_video_pgxp_depth_threshold = std::atof(s);
    gl_renderer_set_pgxp_depth_threshold(g_video_pgxp_depth_threshold);
    // This option has no setting behind it; it is off unless the variable turns it on.
    gl_renderer_set_texture_window_batching(env_flag_or("PSX_GL_TEXWIN_BATCH", 0));
    g_render_thread = env_flag_or("PSX_RENDER_THREAD", g_render_thread);
    g_present_thread = env_flag_or("PSX_PRESENT_THREAD", g_present_thread);
    if (const char* s = std::getenv("PSX_PRESENT_THREAD_SLOTS")) {
        g_present_thread_slots = std::atoi(s);
        // A count of 0 or less, or a text that is no number, becomes 3 slots. The check applies to
        // the variable's value alone, not to a configured count.
        if (g_present_thread_slots <= 0) g_present_thread_slots = 3;
    }
    g_frame_generation = env_flag_or("PSX_FRAME_GEN", g_frame_generation);
    if (const char* s = std::getenv("PSX_FRAME_GEN_METHOD")) {
        if (!std::strcmp(s, "reprojection")) g_frame_generation_method = 1;
        else if (!std::strcmp(s, "redraw")) g_frame_generation_method = 0;
        else if (s[0] != '\0')
            std::fprintf(stderr, "quillomar: PSX_FRAME_GEN_METHOD=%s ignored (redraw|reprojection)\n", s);
    }
    if (const char* s = std::getenv("PSX_RENDER_THREAD_FRAMES")) {
        g_render_thread_frames = std::atoi(s);
        if (g_render_thread_frames <= 0) g_render_thread_frames = 2;
    }
    g_video_scanlines = env_flag_or("PSX_SCANLINES", g_video_scanlines);
    if (const char* s = std::getenv("PSX_SCANLINE_STRENGTH")) {
        const double strength = std::atof(s);
        // A strength outside 0 to 1 is ignored, not clamped: 1.5 keeps the configured value.
        if (strength >= 0.0 && strength <= 1.0) g_video_scanline_strength = (float)strength;
    }
    gl_renderer_set_scanlines(g_video_scanlines, g_video_scanline_strength);
}

std::string disc_mount_failure_text(const std::string& session, bool verified) {
    std::string message = std::string("The disc image was found") + (verified ? " and verified" : "") +
                          ", but the CD-ROM drive could not mount it, so the game would boot with an empty "
                          "drive.\n\nSelected:\n";
    message += session;
    // The path is resolved again just for the message. The mounted file is named when it differs
    // from the selected one, for instance when a cue sheet leads to another file, and the
    // resolver's own message is added if it has one.
    const QuillomarV4::DiscPathResolution r = QuillomarV4::resolve_disc_path(session);
    if (!r.mount_path.empty() && r.mount_path.string() != session) message += "\nMounted as:\n" + r.mount_path.string();
    if (!r.message.empty()) message += "\n\n" + r.message;
    message +=
        "\n\nIf this is a .cue, check that every FILE line it names exists next to it; selecting the .bin directly "
        "also works.";
    return message;
}

// Guest memory is set up first, with the BIOS that phase 7 chose and validated, since the later
// phases work on a machine that has its memory. If the renderer phase refuses, the device phase is
// skipped and the exit code is already in v.
bool startup_machine(StartupValues& v) {
    memory_init(v.bios_path);
    return phase9_renderer(v) && phase10_devices(v);
}
