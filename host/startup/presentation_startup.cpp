// Phase 11 of the start-up: SDL, the controllers' dead zones, the audio
// stream, the window (or the hidden OpenGL validation window), the renderer,
// the bezel artwork, texture packs and the staging buffers; then the GPU is
// told to run the host frame at every VBlank.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "content/texture_image.h"
#include "gpu/gpu_display.h"
#include "gpu/gr_backend.h"
#include "host/audio/audio_output.h"
#include "host/launcher/launcher.h"
#include "host/services/host_services.h"
#include "host/present/internal_resolution.h"
#include "host/startup/machine_startup.h"
#include "host/startup/presentation_startup.h"
#include "host/startup/startup.h"
#include "host/startup/video_settings.h"
#include "host/present/window_cadence.h"
#include "host/present/window_icon.h"
#include "host/startup/user_file.h"
#include "platform/file_chooser.h"
#include "platform/sdl3/sdl3_video.h"
#include "runtime/gte/gte_enhance.h"
#include "renderer/passes/vr_hooks.h"

std::string g_gl_fallback_reason;

namespace {

constexpr long long k_bezel_max_bytes = 64ll << 20;

int env_int_in(const char* name, int lo, int hi, bool* ok) {
    const char* s = std::getenv(name);
    *ok = false;
    if (!s) return 0;
    const int v = std::atoi(s);
    *ok = v >= lo && v <= hi;
    return v;
}

bool env_starts_with_one(const char* name) {
    const char* s = std::getenv(name);
    return s && s[0] == '1';
}

void audio_pump_setup() { audio_register_pumps(); }

bool fail(StartupValues& v) {
    v.exit_code = 1;
    return false;
}

// SDL falls back to a driver that draws nowhere when there is no display: a
// windowed run would then play unseen. Unless that driver was asked for, the
// run ends with one line saying why.
bool window_can_be_seen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy") return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && name == asked) return true;
    std::string why = desktop_display_problem(platform_desktop_display_open());
    if (why.empty()) why = "the display did not take the window";
    std::fprintf(stderr,
                 "quillomar: the window could not be opened: %s (the video driver is \"%s\"); the program ends. "
                 "Start it from a desktop session, or with --headless to run without a window.\n",
                 why.c_str(), name.c_str());
    std::fflush(stderr);
    return false;
}

}  // namespace

// Decided by opening the display the environment names, as SDL will: a
// windowed run with none named, or one that does not open (a variable left
// from a session that is gone), would fall back to a driver that draws
// nowhere, and the boxes and the file chooser before it would fail one by
// one. A driver the user named other than X11 or Wayland (offscreen, kmsdrm)
// is the user's choice; the window step checks what it gives.
bool startup_display_found() {
    if (g_headless) return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const std::string driver = asked ? asked : "";
    if (!driver.empty() && driver != "x11" && driver != "wayland") return true;
    const std::string why = desktop_display_problem(platform_desktop_display_open());
    if (why.empty()) return true;
    std::fprintf(stderr,
                 "quillomar: the window could not be opened: %s; the program ends. Start it from a desktop session, "
                 "or with --headless to run without a window.\n",
                 why.c_str());
    std::fflush(stderr);
    return false;
}

// Reads the bezel file whole and decodes it with the texture packs' decoder
// (PNG, JPEG or WebP within its size limits): the file may come with a mod.
void presentation_load_bezel(const std::filesystem::path& exe_dir) {
    std::filesystem::path path(g_bezel_path);
    if (!path.is_absolute()) path = exe_dir / path;
    const std::string shown = path.string();
    auto not_loaded = [&] { std::printf("quillomar: bezel artwork not loaded: %s\n", shown.c_str()); };
    std::vector<unsigned char> bytes;
    if (user_file_read(path, (std::uintmax_t)k_bezel_max_bytes, bytes) != UserFileStatus::ok || bytes.empty())
        return not_loaded();
    DecodedTextureImage image;
    std::string error;
    if (!texture_image_decode(bytes.data(), bytes.size(), kTextureImageMaxPixels * 4, image, error))
        return not_loaded();
    const int w = (int)image.width, h = (int)image.height;
    gl_renderer_set_bezel(image.pixels.data(), w, h);
    std::printf("quillomar: bezel artwork %dx%d from %s\n", w, h, shown.c_str());
}

namespace {

// The software renderer's scale once it is the one that runs: "display"
// measured on the window's display within its own largest scale, otherwise
// the scale asked for within it.
void software_scale_setup(int asked) {
    const int limit = machine_scale_limit(0);
    if (psx_effective_internal_resolution() == -1) {
        const int px = psx_sdl_display_pixel_height(sdl_window);
        gr_set_scale(psx_resolve_internal_scale_ss(-1, g_video_ref_lines, px, limit, g_video_ss_milli));
        g_video_requested_scale = gr_scale();
        std::printf("quillomar: internal resolution Match display: %d px -> %dx requested (software maximum %dx)\n",
                    px, gr_scale(), limit);
    } else {
        gr_set_scale(std::min(std::max(asked, 1), limit));
    }
    g_video_scale = gr_scale();
}

// Once the renderer that runs is settled: one line naming it and its scale,
// then the effects it does not draw (post effects, frame blending,
// scanlines), or the bloom the OpenGL renderer draws.
void tell_what_runs() {
    std::printf("quillomar: %s\n", running_renderer_text().c_str());
    std::fflush(stdout);
    if (!g_gl_active) {
        const PostEffectsRunner runner = g_headless                ? PostEffectsRunner::headless
                                         : g_video_renderer == 1 ? PostEffectsRunner::opengl_refused
                                                                 : PostEffectsRunner::software;
        tell_post_effects_not_drawn(runner, g_gl_fallback_reason);
        return;
    }
    const float bloom = gl_renderer_get_bloom();
    if (bloom > 0.0f)
        std::printf("quillomar: bloom on (strength %.3g): a glow over the draws it marks only (additive "
                    "semi-transparent draws, 3D draws with precise depth)\n",
                    bloom);
}

bool headless_presentation(StartupValues& v) {
    audio_trace_init();
    audio_pump_setup();
    if (!g_headless_opengl) {
        std::printf("quillomar: headless frontend enabled\n");
        tell_what_runs();
        return true;
    }
    if (!SDL_Init(SDL_INIT_VIDEO)) {
        std::fprintf(stderr, "quillomar: hidden OpenGL SDL init failed: %s\n", SDL_GetError());
        return fail(v);
    }
    configure_core_gl_context_attributes();
    s_headless_gl_window =
        SDL_CreateWindow("quillomar hidden OpenGL validation", 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!s_headless_gl_window) {
        std::fprintf(stderr, "quillomar: hidden OpenGL window failed: %s\n", SDL_GetError());
        SDL_Quit();
        return fail(v);
    }
    gl_renderer_set_swap_interval(0);
    gl_renderer_set_post_aa(g_video_post_aa);
    gl_renderer_set_bloom(g_video_bloom);
    gl_renderer_set_post_shader(g_video_post_shader.c_str());
    g_gl_active = gl_renderer_init_context(s_headless_gl_window) != 0;
    if (g_gl_active && gr_backend() == 1 && (SDL_GetWindowFlags(s_headless_gl_window) & SDL_WINDOW_HIDDEN)) {
        g_video_scale = gr_scale();
        gl_renderer_set_interpolation(0, 0.0, 0, 59.94, 0);
        latency_ring_set_backend("opengl");
        latency_ring_set_present_mode(0);
        std::printf("quillomar: hidden OpenGL headless enabled (backend=opengl hidden=1 audio=0 controllers=0)\n");
        tell_what_runs();
        return true;
    }
    std::fprintf(stderr, "quillomar: hidden OpenGL validation unavailable; refusing fallback\n");
    if (g_gl_active) {
        gl_renderer_shutdown();
        g_gl_active = false;
    }
    SDL_DestroyWindow(s_headless_gl_window);
    s_headless_gl_window = nullptr;
    SDL_Quit();
    return fail(v);
}

bool windowed_presentation(StartupValues& v, char** argv) {
    const bool netplay = v.netplay_config.enabled != 0;
    const bool netplay_modes = netplay || s_netplay_gl_present;
    const char* argv0 = argv ? argv[0] : nullptr;

    // 1. Hints.
    SDL_SetHint("SDL_RENDER_SCALE_QUALITY", g_video_aa ? "1" : "0");
    SDL_SetHint("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
    SDL_SetHint("SDL_JOYSTICK_HIDAPI", "1");
    SDL_SetHint("SDL_JOYSTICK_RAWINPUT", "0");
    SDL_SetHintWithPriority("SDL_JOYSTICK_ENHANCED_REPORTS", "1", SDL_HINT_OVERRIDE);
    SDL_SetHint("SDL_JOYSTICK_HIDAPI_XBOX", "1");

    // 2-4. SDL, the input configuration and the dead zones.
    if (!SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD) && !SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return fail(v);
    }
    if (!window_can_be_seen()) return fail(v);
    startup_apply_player_deadzones(argv0);

    // 5. Audio.
    audio_trace_init();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO)) audio_open_output();
    audio_pump_setup();

    // 6. Window flags.
    const bool opengl = g_video_renderer == 1;
    SDL_WindowFlags flags = SDL_WINDOW_RESIZABLE;
    if (opengl) {
        configure_core_gl_context_attributes();
        flags |= SDL_WINDOW_OPENGL;
        if (g_video_scale_applies && (g_video_requested_scale >= 2 || psx_effective_internal_resolution() == -1)) {
            flags |= SDL_WINDOW_HIGH_PIXEL_DENSITY;
            g_video_hidpi_window = true;
        }
    } else if (g_video_renderer == 2) {
        flags |= SDL_WINDOW_VULKAN;
    }
    if (g_hidden_window) {
        flags |= SDL_WINDOW_HIDDEN;
        g_fullscreen = 0;
    }

    // 7. Size.
    int w = g_video_win_w, h = 0;
    clamp_window_aspect(&w, &h, g_video_aspect_num, g_video_aspect_den);
    bool w_ok = false, h_ok = false;
    const int ew = env_int_in("PS1_ZENDREL_WINDOW_WIDTH", 640, 7680, &w_ok);
    const int eh = env_int_in("PS1_ZENDREL_WINDOW_HEIGHT", 480, 4320, &h_ok);
    if (w_ok && h_ok) {
        w = ew;
        h = eh;
    }

    // 8. The window and its icon.
    const std::string title = v.window_title.empty() ? std::string("zendrel") : v.window_title;
    sdl_window = SDL_CreateWindow(title.c_str(), w, h, flags);
    if (!sdl_window) {
        std::fprintf(stderr, "SDL_CreateWindow failed: %s\n", SDL_GetError());
        return fail(v);
    }
    psx_apply_window_icon(sdl_window, argv0);

    // 9. Window mode and cadence.
    s_window_fullscreen = PsxWindowFullscreen{0, 0, 0, 0, 0, false, false, false, false};
    if (psx_window_fullscreen_set(sdl_window, &s_window_fullscreen, g_fullscreen) != 0)
        std::fprintf(stderr, "Fullscreen setup failed: %s\n", SDL_GetError());
    refresh_host_display_cadence(1, 1);

    // 10. OpenGL renderer.
    if (opengl) {
        if (psx_effective_internal_resolution() == -1 && g_video_scale_applies) {
            const int px = psx_sdl_display_pixel_height(sdl_window);
            const int scale = psx_resolve_internal_scale_ss(-1, g_video_ref_lines, px, 32, g_video_ss_milli);
            gr_set_scale(scale);
            g_video_requested_scale = scale;
            std::printf("quillomar: internal resolution Match display: %d px -> %dx requested\n", px, scale);
        }
        gl_renderer_set_swap_interval(present_effective_swap_interval());
        const int dynres = g_video_dynres_env >= 0 ? g_video_dynres_env : g_video_dynres;
        gl_renderer_set_dynamic_resolution(dynres && g_video_scale_applies ? 1 : 0);
        gl_renderer_set_post_aa(g_video_post_aa);
        gl_renderer_set_bloom(g_video_bloom);
        gl_renderer_set_post_shader(g_video_post_shader.c_str());
        g_gl_active = gl_renderer_init_context(sdl_window) != 0;
        // The renderer keeps the reason of its own failure: a failure after
        // the context came up sets no SDL error, and an older one may linger.
        g_gl_fallback_reason = g_gl_active ? "" : gl_renderer_init_failure();
        dynres_setup();
        if (!g_bezel_path.empty() && g_gl_active) presentation_load_bezel(v.exe_dir);
        if (g_gl_active) {
            if (netplay_modes) {
                gl_renderer_set_cpu_auth_dual(1);
                g_gl_fbo_present = false;
                s_netplay_gl_present = s_netplay_sim_native_scale = true;
            }
        } else {
            gr_set_backend(0);
            gl_renderer_set_cpu_auth_dual(0);
            g_gl_fbo_present = true;
            s_netplay_gl_present = false;
            // The software renderer runs in OpenGL's place with the texture
            // filter and the scale OpenGL was handed (within its own limit).
            gr_set_texture_filter(g_mod_texfilter >= 0 ? g_mod_texfilter : g_video_texfilter);
            if (netplay) {
                gr_set_scale(1);
                s_netplay_sim_native_scale = true;
            } else if (!netplay_modes && g_video_scale_applies) {
                software_scale_setup(g_video_requested_scale);
            }
        }
        if (!netplay_modes) g_video_scale = gr_scale();
        // Frame blending runs in the OpenGL renderer only: without its
        // context it is named with the effects that are not drawn, never as
        // enabled.
        if (g_gl_active) {
            const double guest_rate = g_frame_period_ms > 0.0 ? 1000.0 / g_frame_period_ms : 59.94;
            gl_renderer_set_interpolation(g_frame_interpolation, g_host_refresh_hz, g_frame_interpolation_fps,
                                          guest_rate, g_frame_interpolation_blend);
            gl_renderer_set_interpolation_source(g_frame_interpolation_source);
        }
    } else if (g_video_renderer == 0 && g_video_scale_applies && !netplay_modes &&
               psx_effective_internal_resolution() == -1) {
        software_scale_setup(g_video_scale);
    } else if (g_video_renderer == 2) {
        // 11. Vulkan renderer.
        vk_renderer_set_present_mode(present_effective_swap_interval());
        g_vk_active = vk_renderer_init_context(sdl_window) != 0;
        if (!g_vk_active) gr_set_backend(0);
        if (!netplay_modes) g_video_scale = gr_scale();
    }

    // 12. Latency report.
    latency_ring_set_backend(g_vk_active ? "vulkan" : (g_gl_active ? "opengl" : "software"));
    latency_ring_set_present_mode(present_effective_swap_interval());

    // 13. Software presentation through the SDL renderer.
    const bool software = !g_gl_active && !g_vk_active;
    if (software) {
        SDL_SetHint("SDL_RENDER_DRIVER", "opengl");
        sdl_renderer = psx_sdl_create_renderer(sdl_window, present_effective_swap_interval() != 0 ? 3 : 1);
        if (!sdl_renderer) sdl_renderer = SDL_CreateRenderer(sdl_window, nullptr);
        if (!sdl_renderer) {
            std::fprintf(stderr, "SDL_CreateRenderer failed: %s\n", SDL_GetError());
            return fail(v);
        }
        const int lh = netplay_modes ? 480 : 480 * g_video_scale;
        g_logical_w = g_video_aspect_num * lh / g_video_aspect_den;
        SDL_SetRenderLogicalPresentation(sdl_renderer, g_logical_w, lh, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    }
    tell_what_runs();

    // 14. Display line.
    if (opengl) {
        GlRendererScaleInfo info{};
        gl_renderer_scale_info(&info);
        std::printf("ZENDREL_DISPLAY renderer=opengl requested_scale=%d effective_scale=%d drawable=%dx%d "
                    "max_scale=%d clamp_reason=%d\n",
                    info.requested_scale, info.effective_scale, info.drawable_w, info.drawable_h, info.max_scale,
                    info.clamp_reason);
    } else {
        std::printf("ZENDREL_DISPLAY renderer=%d requested_scale=%d\n", g_video_renderer, g_video_scale);
    }
    std::fflush(stdout);

    // 15. Texture packs.
    const char* pack_root = std::getenv("PS1_ZENDREL_HD_TEXTURE_ROOT");
    const int dumps_asked = pack_root && env_starts_with_one("PS1_ZENDREL_HD_DUMP");
    std::string pack_refused;  // the box's text of a pack that was not loaded
    if (pack_root) {
        char error[512] = {0};
        const int replacements = env_starts_with_one("PS1_ZENDREL_HD_REPLACEMENTS");
        if (!gpu_hd_textures_configure(pack_root, replacements, dumps_asked, error, sizeof error)) {
            std::fprintf(stderr, "ZENDREL_TEXTURES failed: %s\n", error);
            pack_refused = std::string("The texture pack ") + pack_root + " was not loaded: " + error +
                           "\n\nThe game runs with its own textures.";
        } else if (replacements && software) {
            // Only the OpenGL renderer draws replacements; the loaded pack would otherwise look as if it had failed.
            std::fprintf(stderr, "quillomar: texture replacements need the OpenGL renderer; the software renderer "
                                 "draws the original textures\n");
        }
    }
    GpuHdTexturesDiag diag{};
    gpu_hd_textures_get_diag(&diag);
    std::printf("ZENDREL_RENDERER geometry=%d perspective=%d cpu_tracking=%d color=%d lod=%d aniso=%d hd_active=%d "
                "replacements=%d dump=%d replacement_count=%zu\n",
                gte_geometry_correction_enabled() ? 1 : 0, gpu_texture_correction_enabled(), g_video_pgxp_cpu_mode,
                g_video_pgxp_color_correction, g_video_texture_lod, g_video_aniso, diag.active, diag.replacements,
                diag.dump, diag.replacement_count);
    std::fflush(stdout);
    // A refused pack, told on stderr above, is shown in a box too; dumps
    // asked for that the pack cannot write (its dumps folder cannot be made)
    // are told once, in a box too, with the reason the session gives last in
    // its diagnostic (after the pack's own notes).
    if (!pack_refused.empty()) {
        launcher_box(0x20, "Texture Pack Not Loaded", pack_refused.c_str());
    } else if (dumps_asked && !diag.dump) {
        const std::string diagnostic = diag.diagnostic ? diag.diagnostic : "";
        const size_t at = diagnostic.rfind("texture dumps are not written");
        std::string why = at != std::string::npos ? diagnostic.substr(at) : diagnostic;
        if (why.empty()) why = "texture dumps are not written";
        why[0] = (char)std::toupper((unsigned char)why[0]);
        launcher_notice(0x20, "Texture Dumps Not Written", (why + ". The pack's replacements are not affected.").c_str());
    }

    // 16-17. Staging buffer and the software texture.
    const int s = netplay_modes ? 1 : std::min(g_video_scale, 4);
    if (!ensure_sdl_pixel_buf_capacity((std::size_t)s * s * 368640)) {
        std::fprintf(stderr, "failed to allocate %dx staging buffer\n", s);
        return fail(v);
    }
    if (software) {
        const int s2 = netplay_modes ? 1 : g_video_scale;
        if (ensure_sdl_present_texture(640 * s2, 576 * s2) != 0) {
            std::fprintf(stderr, "SDL_CreateTexture failed: %s\n", SDL_GetError());
            return fail(v);
        }
    }

    // 18.
    log_present_cadence();
    return true;
}

}  // namespace

std::string running_renderer_text() {
    const std::string scale = " at " + std::to_string(g_video_scale) + "x";
    if (g_gl_active) return "the OpenGL renderer runs" + scale;
    std::string text = "the software renderer runs" + scale;
    if (g_headless) return text + " (headless)";
    if (g_video_renderer != 1) return text;
    text += ", as OpenGL could not start";
    return g_gl_fallback_reason.empty() ? text : text + " (" + g_gl_fallback_reason + ")";
}

SDL_Window* s_headless_gl_window = nullptr;
int g_logical_w = 640;

bool startup_presentation(StartupValues& v, char** argv) {
    const bool ok = g_headless ? headless_presentation(v) : windowed_presentation(v, argv);
    if (!ok) return false;
    if (v.netplay_config.enabled && psx_mod_netplay_requires_texture_banks() && !psx_mod_texture_banks_supported()) {
        std::fprintf(stderr, "quillomar: this title's netplay profile requires OpenGL retained texture banks; the "
                             "backend is unavailable\n");
        return fail(v);
    }
    gpu_set_vblank_callback(sdl_vblank_present);
    return true;
}
