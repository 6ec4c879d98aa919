// Phases 5 to 7 of the start-up: the mod runtime and the overlay cache, the
// session's disc and the mod commit with the reset of mod-owned state, and the
// BIOS chosen, validated and activated.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "devices/disc/mounted_disc.h"
#include "host/launcher/launcher.h"
#include "host/menus/frontend_settings.h"
#include "host/services/host_services.h"
#include "host/startup/launch_timing.h"
#include "host/services/mods_services.h"
#include "host/netplay/netplay.h"
#include "host/startup/startup.h"
#include "host/startup/startup_settings.h"
#include "host/startup/video_settings.h"
#include "runtime/dispatch/code_sites.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/idle_skip.h"
#include "runtime/services/neighbour_services.h"
#include "runtime/gte/pgxp.h"
#include "gpu/gr_backend.h"
#include "trace/frame_counter.h"

namespace {

bool phase5_mods_and_overlays(StartupValues& v) {
    std::string error;
    std::vector<std::string> outcomes;
    if (!QuillomarV4::mod_runtime_initialize(v.exe_dir / "mods", v.game_id, v.entry_pc, v.exe_path, &error)) {
        std::fprintf(stderr, "quillomar: mods unavailable: %s\n", error.c_str());
        outcomes.push_back("Mods are switched off for this run: " + error);
    }
    for (const std::string& ignored : QuillomarV4::mod_runtime_ignored_manifests())
        outcomes.push_back("A mod package was ignored: " + ignored);
    for (const std::string& missing : QuillomarV4::mod_runtime_missing_selections())
        outcomes.push_back("A selected mod is not played: " + missing + ".");
    // What changes the game played, in one box per start (each line was
    // printed on stderr already).
    if (!outcomes.empty()) {
        std::string text;
        for (const std::string& line : outcomes) text += (text.empty() ? "" : "\n\n") + box_text_in_words(line);
        launcher_box(0x20, "Mods", text.c_str());
    }
    if (!v.overlays_enabled) return true;
    OverlayStartupInputs in;
    in.exe_dir = v.exe_dir;
    in.project_root = v.project_root;
    in.game_id = v.game_id;
    in.capture_history = v.overlay_capture_history;
    in.persist_dir = v.overlay_capture_persist_dir;
    in.codegen_hash = v.codegen_hash;
    in.native_block = v.overlay_native_block;
    in.backend_preference = v.overlay_backend;
    in.game_toml_path = g_active_config_path;
    in.has_gcc_cmd = v.has_overlay_autocompile_cmd;
    in.gcc_cmd = v.overlay_autocompile_cmd;
    in.has_tcc_cmd = v.has_overlay_autocompile_cmd_tcc;
    in.tcc_cmd = v.overlay_autocompile_cmd_tcc;
    std::exception_ptr thrown;
    {
        QuillomarV4::HostLaunchTimingScope timing(12);
        std::thread worker([&thrown, &in] {
            try {
                overlay_startup_task(in);
            } catch (...) {
                thrown = std::current_exception();
            }
        });
        worker.join();
    }
    // A failed overlay start-up is reported and the start-up goes on without it.
    if (thrown) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quillomar: overlay cache init failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "quillomar: overlay cache init failed: %s\n", "unknown error");
        }
    }
    return true;
}

// The state mods own goes back to its defaults before the plug-ins run.
void reset_mod_owned_state(const StartupValues& v) {
    mod_controller_source_reset();
    mod_pad_transform_reset();
    psx_rewind_set_title_blocked(0);
    savestate_set_title_blocked(0);
    psx_mod_internal_resolution_reset();
    psx_local_mouse_clear();
    g_mod_native_vblank_rate = 0;
    g_mod_texfilter = -1;
    gr_set_texture_filter(g_video_texfilter);
    gpu_ws_set_auto_ui_proportional(g_ws_auto_ui_proportional_cfg);
    psx_mod_set_world_scene_predicate(nullptr);
    gpu_ws_set_native_scene_predicate(nullptr);
    psx_mod_set_native_wide_projection_correction(0);
    psx_mod_set_retained_scene_predicate(nullptr);
    psx_mod_set_adaptive_backdrop_preload(0);
    psx_mod_set_draw_distance_clamp(0);
    psx_mod_set_guest_cycle_scale_gate(0);
    g_frame_interpolation_mod_owned = 0;
    psx_pgxp_session_reset();
    render_pass_reset_session();
    gpu_ws_set_local_view_only(v.netplay_config.enabled && QuillomarV4::mod_runtime_netplay_view_active() ? 1 : 0);
}

bool phase6_disc_and_mods(StartupValues& v) {
    // A disc image given where the BIOS goes is told first, before the disc
    // is asked for: it names the image the user meant.
    if (launcher_report_disc_named_as_bios(v)) v.disc_named = true;
    const bool wanted = g_active_config_path != nullptr || v.disc_arg != nullptr || !v.disc_path.empty();
    if (wanted) launcher_select_disc(v);
    if (g_active_config_path && v.disc_path.empty()) {
        if (!v.game_config_found) {
            std::fprintf(stderr, "quillomar: no disc image selected; exiting.\n");
            v.exit_code = 1;
            return false;
        }
        // The game's description was found on its own, and no disc was given
        // or picked: the console's own start-up plays, as it does without a
        // description, and the user is told once how to give the disc. An
        // image that was named but not taken was told already, with its cause.
        // Worded for the case: the chooser the player closed, or no chooser
        // (a run without dialogs, or one that could not open and said so).
        if (!v.disc_named) {
            const std::string text =
                std::string(v.disc_chooser_cancelled
                                ? "The disc chooser was cancelled, so the console's own start-up screen plays."
                                : "No disc image was given, so the console's own start-up screen plays.") +
                "\n\nTo play the game, start the program with  --disc <image>  (the disc's .cue, .bin, .iso or "
                ".chd file)" +
                (v.disc_chooser_cancelled ? ", or start it again and pick the disc image in the chooser." : ".");
            launcher_notice(0x40, "No Disc", text.c_str());
        }
        // The run is one without a game: no executable, no game entry (the
        // BIOS would skip its shell for one and boot an empty drive).
        g_active_config_path = nullptr;
        v.entry_pc = v.load_address = v.text_size = 0;
        v.exe_path.clear();
        v.disc_roster.clear();
    }
    {
        QuillomarV4::HostLaunchTimingScope timing(1);
        std::string error;
        if (!v.netplay_config.enabled) {
            const bool mounted = v.disc_mount && v.disc_mount->chosen() == v.disc_path;
            if (!QuillomarV4::mod_runtime_commit(v.disc_path, &error, true,
                                                 mounted ? &v.disc_mount->resolution() : nullptr)) {
                // The refusal's line on stderr, and in a windowed run its box;
                // the start names its mods (none) as every start does.
                const std::string text = "cannot launch with selected mods: " + error;
                std::fprintf(stderr, "quillomar: %s\n", text.c_str());
                std::fflush(stderr);
                launcher_box(0x20, "Selected Mods Refused", ("The program ends: it " + text + ".").c_str());
                std::printf("quillomar: mods active: none (the selected mods were refused; the program ends)\n");
                std::fflush(stdout);
                v.exit_code = 1;
                return false;
            }
            // Which mods this run plays with, once.
            const std::vector<std::string> active = QuillomarV4::mod_runtime_active_packages();
            std::string list;
            for (const std::string& p : active) list += (list.empty() ? "" : ", ") + p;
            std::printf("quillomar: mods active: %s\n", list.empty() ? "none" : list.c_str());
        } else if (!QuillomarV4::mod_runtime_commit_netplay_view(v.disc_path.string(), &error)) {
            // Without the mods' netplay profile and content negotiation, the
            // netplay session runs without mods.
            const std::string text = "cannot clear mods for netplay: " + error;
            std::fprintf(stderr, "quillomar: %s\n", text.c_str());
            std::fflush(stderr);
            launcher_box(0x20, "Mods Not Cleared For Netplay", ("The program ends: it " + text + ".").c_str());
            v.exit_code = 1;
            return false;
        }
    }
    reset_mod_owned_state(v);
    mod_runtime_activate_plugins();
    apply_frame_interpolation_choice(g_frame_interpolation_mod_owned != 0);
    apply_netplay_local_viewport_aspect(v.netplay_config.enabled != 0);
    for (int port = 0; port < 2; ++port)
        if (g_mod_controller_mode_override[port] >= 0) v.controller_mode[port] = g_mod_controller_mode_override[port];
    text_xlate_set_language(v.language);
    if (v.renderer_arg >= 0) g_video_renderer = v.renderer_arg;
    if (v.window_title_arg) v.window_title = v.window_title_arg;
    if (v.memcard_dir_arg) {
        std::filesystem::path dir(v.memcard_dir_arg);
        if (!dir.is_absolute()) dir = v.exe_dir / dir;
        v.writable_dir = dir.lexically_normal();
        v.memcard_path[0].clear();
        v.memcard_path[1].clear();
    }
    return true;
}

bool phase7_bios(StartupValues& v) {
    if (!launcher_choose_bios(v)) {
        std::fprintf(stderr, "quillomar: no BIOS selected; exiting.\n");
        v.exit_code = 1;
        return false;
    }
    v.session_disc_path = v.disc_path.empty() ? std::filesystem::path() : session_disc_path(v.disc_path);
    std::printf("quillomar runtime: loading BIOS from %s%s\n", v.bios_path, "");
    psx_cycles_reset_for_boot();
    starvation_ring_reset();
    present_session_reset();
    psx_netplay_cold_reset();
    s_frame_count = 0;
    g_debug_current_func_addr = 0;
    g_debug_last_store_pc = 0;
    g_call_unit_depth = 0;
    g_psx_dispatch_depth = 0;
    if (!validate_bios_for_launch(v.bios_path)) {
        std::fprintf(stderr, "quillomar: BIOS activate failed for %s%s\n", v.bios_path, "");
        v.exit_code = 1;
        return false;
    }
    return true;
}

}  // namespace

bool startup_launch_selection(StartupValues& v, char** /*argv*/) {
    return phase5_mods_and_overlays(v) && phase6_disc_and_mods(v) && phase7_bios(v);
}
