// Fills the host views that the renderer (trace/host_view.h), the debug
// commands (trace/debug_host_view.h), the machine core (trace/core_host_view.h)
// and the mod runtime (trace/mods_host_view.h) read, before main, in every program that
// keeps this file: those that link host_view_filling
// (the whole machine does). An entry a test's double filled first is kept.
#include "host/audio/audio_output.h"
#include "host/frame/frame_devices.h"
#include "host/frame/load_acceleration.h"
#include "host/input/host_keys.h"
#include "host/launcher/launcher.h"
#include "host/menus/frontend_settings.h"
#include "host/netplay/netplay.h"
#include "host/present/color_lut.h"
#include "host/present/dynres.h"
#include "host/present/internal_resolution.h"
#include "host/present/sw_present.h"
#include "host/present/window_cadence.h"
#include "host/savestate/savestate.h"
#include "host/startup/launch_timing.h"
#include "host/startup/startup_settings.h"
#include "trace/core_host_view.h"
#include "trace/debug_host_view.h"
#include "trace/host_view.h"
#include "trace/mods_host_view.h"
#include "trace/port_fill.h"

// Addresses of host functions and variables are copied into four global views, one per group of
// readers, which then reach the host through pointers. The initialiser of g_host_view_installed at
// the end runs the four install functions in turn through the comma operator, during static
// initialisation. Most entries go through port_fill; the launch-timing pair of the mod view is set
// by hand because its two functions share a heap object. C++ fixes no order between dynamic
// initialisers of different source files, so a view must not depend on a run-time constructor,
// which could run after the filling and wipe it.
void host_view_install() {
    HostView& v = g_host_view;
    port_fill(v.osd_needs_present, host_osd_needs_present);
    port_fill(v.osd_image, host_osd_image);
    port_fill(v.osd_volume_image, host_osd_volume_image);
    port_fill(v.rewind_overlay_image, psx_rewind_overlay_image);
    port_fill(v.savestate_menu_overlay_image, psx_savestate_menu_overlay_image);
    port_fill(v.osd_present_done, host_osd_present_done);
    port_fill(v.rewind_slide, psx_rewind_slide);
    port_fill(v.rewind_is_open, psx_rewind_is_open);
    port_fill(v.present_shot_take, present_shot_take);
    port_fill(v.present_shot_done, present_shot_done);
    port_fill(v.present_vsync_owns_cadence, psx_present_vsync_owns_cadence);
    // The netplay query has an entry of its own in each of the four views, so replacing it in one
    // view leaves the other three on the host's function.
    port_fill(v.netplay_active, psx_netplay_active);
    port_fill(v.netplay_is_resimulating, psx_netplay_is_resimulating);
    port_fill(v.netplay_local_view_shed, psx_netplay_local_view_shed);
    port_fill(v.netplay_local_view_clear, psx_netplay_local_view_clear);
    port_fill(v.selfcheck_resim_active, psx_selfcheck_resim_active);
    port_fill(v.presentation_fast_forward, psx_presentation_fast_forward);
    port_fill(v.set_frame_interpolation, psx_mod_set_frame_interpolation);
    port_fill(v.set_frame_interpolation_blend, psx_mod_set_frame_interpolation_blend);
    port_fill(v.set_frame_interpolation_source, psx_mod_set_frame_interpolation_source);
}

// This view mixes function entries with addresses of host variables, so a new entry has to match
// the kind its field expects.
void debug_host_view_install() {
    DebugHostView& v = g_debug_host_view;
    port_fill(v.audio_out_stats, psx_audio_out_stats);
    port_fill(v.fmv_config, debug_get_fmv_config);
    // The entry holds the variable's address, not its value. Installation runs before main, hence
    // before the start-up changes any setting, and a copied value would stay at what it was then.
    port_fill(v.turbo_loads_enabled, &g_turbo_loads_enabled);
    port_fill(v.turbo_loads_frames, &g_turbo_loads_frames);
    port_fill(v.turbo_audio_sink_enabled, &g_turbo_audio_sink_enabled);
    port_fill(v.turbo_audio_sink_active, &g_turbo_audio_sink_active);
    port_fill(v.turbo_audio_sink_frames, &g_turbo_audio_sink_frames);
    port_fill(v.load_transition_total, load_transition_total);
    port_fill(v.load_transition_get, load_transition_get);
    port_fill(v.present_ring_total, present_ring_total);
    port_fill(v.present_ring_get, present_ring_get);
    port_fill(v.launch_timing_snapshot, host_launch_timing_snapshot);
    port_fill(v.launch_timing_stage_name, host_launch_timing_stage_name);
    port_fill(v.netplay_active, psx_netplay_active);
    port_fill(v.netplay_is_host, psx_netplay_is_host);
    port_fill(v.netplay_rollback_mode, psx_netplay_rollback_mode);
    port_fill(v.netplay_resolved_through, psx_netplay_resolved_through);
    port_fill(v.netplay_input_desync, psx_netplay_input_desync);
    port_fill(v.netplay_is_resimulating, psx_netplay_is_resimulating);
    port_fill(v.netplay_diag_snapshot, psx_netplay_diag_snapshot);
    port_fill(v.netplay_admit_wait_info, psx_netplay_admit_wait_info);
    port_fill(v.stack_profile_json, stack_profile_json);
    port_fill(v.savestate_request_save, savestate_request_save);
    port_fill(v.savestate_request_load, savestate_request_load);
    port_fill(v.savestate_status_json, savestate_status_json);
    port_fill(v.present_shot_request, present_shot_request);
    port_fill(v.present_shot_seq, present_shot_seq);
    port_fill(v.present_shot_ok, present_shot_ok);
    port_fill(v.present_vsync_disabled, &g_present_vsync_disabled);
    port_fill(v.present_slow_count, &g_present_slow_count);
    port_fill(v.osd_image, host_osd_image);
    port_fill(v.rewind_enabled, psx_rewind_enabled);
    port_fill(v.rewind_is_open, psx_rewind_is_open);
    port_fill(v.rewind_snap_count, psx_rewind_snap_count);
    port_fill(v.rewind_title_blocked, psx_rewind_title_blocked);
    port_fill(v.dynres_force, psx_dynres_force);
    port_fill(v.dynres_status_json, psx_dynres_status_json);
    port_fill(v.dynres_summary, psx_dynres_summary);
    port_fill(v.video_resolution_info, psx_video_resolution_info);
    port_fill(v.display_aspect, psx_debug_display_aspect);
    port_fill(v.window_size, psx_debug_window_size);
    port_fill(v.set_native_wide, psx_ws_set_native_wide);
    port_fill(v.native_wide, psx_ws_get_native_wide);
    port_fill(v.toggle_key, psx_debug_toggle_key);
    port_fill(v.set_scanlines, psx_video_set_scanlines);
    port_fill(v.scanlines, psx_video_get_scanlines);
}

// The view is separate from the renderer's and the debug commands' views even where the entries
// overlap, as with the two netplay queries: a new host function has to be added to each view whose
// readers need it.
void core_host_view_install() {
    CoreHostView& v = g_core_host_view;
    port_fill(v.savestate_poll, savestate_poll);
    port_fill(v.selfcheck_poll, psx_selfcheck_poll);
    port_fill(v.selfcheck_enabled, psx_selfcheck_enabled);
    port_fill(v.boot_state_trigger_capture, boot_state_trigger_capture);
    // The one entry here that is a variable's address rather than a function; readers see later
    // changes of the flag through it.
    port_fill(v.boot_state_cpu_timing_restored, &g_boot_state_cpu_timing_restored);
    port_fill(v.netplay_active, psx_netplay_active);
    port_fill(v.netplay_cd_bisect_active, psx_netplay_cd_bisect_active);
    port_fill(v.netplay_is_resimulating, psx_netplay_is_resimulating);
    port_fill(v.netplay_sim_tick, psx_netplay_sim_tick);
    port_fill(v.netplay_rb_sticky_bb_pc, psx_netplay_rb_sticky_bb_pc);
    port_fill(v.savestate_set_disc_scope, savestate_set_disc_scope);
    port_fill(v.screen_kind_from_name, screen_kind_from_name);
    port_fill(v.color_lut_create, color_lut_create);
    port_fill(v.color_lut_destroy, color_lut_destroy);
    port_fill(v.color_lut_is_passthrough, color_lut_is_passthrough);
    port_fill(v.color_lut_map555, color_lut_map555);
}

namespace {

// A launch-timing step the mod runtime opens is one of the host's scopes, kept
// on the heap until the runtime closes it.
void* mods_launch_timing_begin(uint32_t stage, const char* package, const char* feature) {
    // The scope leaves as an untyped token and nothing here keeps a second pointer to it. Each
    // token therefore has to come back to mods_launch_timing_end exactly once: never returned, it
    // leaks and the step stays open; returned twice, it is deleted twice.
    return new QuillomarV4::HostLaunchTimingScope(stage, package, feature);
}
void mods_launch_timing_end(void* token, int ok) {
    // The cast is unchecked, so the token must come from mods_launch_timing_begin and from no
    // other implementation of the entry.
    auto* scope = static_cast<QuillomarV4::HostLaunchTimingScope*>(token);
    // The result is written before the delete because the record is part of the scope and goes
    // with it. A zero ok leaves the record's own value in place.
    if (ok) scope->record.ok = 1;
    // Deleting runs the scope's destructor, so the step ends at this call and not at the end of a
    // block, as it would for a local scope.
    delete scope;
}

// A mod outcome's box, shown while the game runs.
void mods_outcome_box(const char* title, const char* text) { launcher_box_in_play(0x20, title, text); }

}  // namespace

// Run last of the four installs. Apart from the timing pair its entries are independent of each
// other and can be filled in any order.
void mods_host_view_install() {
    ModsHostView& v = g_mods_host_view;
    // Both timing entries or neither, so that a double's pair stays whole.
    if (!v.launch_timing_begin && !v.launch_timing_end) {
        // If a double supplied only its own end function and the host's begin were added, that
        // function would receive a HostLaunchTimingScope it knows nothing of; in the reverse case
        // the host's end would delete a foreign token. With one entry taken, the other therefore
        // stays null.
        v.launch_timing_begin = mods_launch_timing_begin;
        v.launch_timing_end = mods_launch_timing_end;
    }
    port_fill(v.netplay_active, psx_netplay_active);
    port_fill(v.lobby_match_caps, psx_lobby_match_caps);
    // The entry takes only a title and a text; the adapter above supplies the first argument of
    // the launcher's box.
    port_fill(v.outcome_box, mods_outcome_box);
    port_fill(v.set_bezel_artwork, psx_mod_set_bezel_artwork);
    port_fill(v.set_load_acceleration, psx_mod_set_load_acceleration);
    port_fill(v.set_disc_speed, psx_mod_set_disc_speed);
}

// The anchor that host_view_filling tells the linker to keep.
extern "C" const bool g_host_view_installed = (host_view_install(), debug_host_view_install(), core_host_view_install(),
                                                     mods_host_view_install(), true);
