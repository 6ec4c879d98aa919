// Fills the host view (trace/host_view.h) that the renderer reads, before main,
// in every program that keeps this file: those that link host_view_filling
// (the whole machine does). An entry a test's double filled first is kept.
#include "host/input/host_keys.h"
#include "host/menus/frontend_settings.h"
#include "host/netplay/netplay.h"
#include "host/present/window_cadence.h"
#include "host/savestate/savestate.h"
#include "trace/host_view.h"

// The netplay entry points that shed and clear the local views (netplay/netplay_entry.cpp).
int psx_netplay_local_view_shed();
void psx_netplay_local_view_clear();

namespace {
template <typename Fn>
void fill(Fn*& entry, Fn* fn) {
    if (!entry) entry = fn;
}
}  // namespace

void host_view_install() {
    HostView& v = g_host_view;
    fill(v.osd_needs_present, host_osd_needs_present);
    fill(v.osd_image, host_osd_image);
    fill(v.osd_volume_image, host_osd_volume_image);
    fill(v.rewind_overlay_image, psx_rewind_overlay_image);
    fill(v.savestate_menu_overlay_image, psx_savestate_menu_overlay_image);
    fill(v.osd_present_done, host_osd_present_done);
    fill(v.rewind_slide, psx_rewind_slide);
    fill(v.rewind_is_open, psx_rewind_is_open);
    fill(v.present_shot_take, present_shot_take);
    fill(v.present_shot_done, present_shot_done);
    fill(v.present_vsync_owns_cadence, psx_present_vsync_owns_cadence);
    fill(v.netplay_active, psx_netplay_active);
    fill(v.netplay_is_resimulating, psx_netplay_is_resimulating);
    fill(v.netplay_local_view_shed, psx_netplay_local_view_shed);
    fill(v.netplay_local_view_clear, psx_netplay_local_view_clear);
    fill(v.selfcheck_resim_active, psx_selfcheck_resim_active);
    fill(v.presentation_fast_forward, psx_presentation_fast_forward);
    fill(v.set_frame_interpolation, psx_mod_set_frame_interpolation);
    fill(v.set_frame_interpolation_blend, psx_mod_set_frame_interpolation_blend);
    fill(v.set_frame_interpolation_source, psx_mod_set_frame_interpolation_source);
}

// The anchor that host_view_filling tells the linker to keep.
extern "C" const bool g_host_view_installed = (host_view_install(), true);
