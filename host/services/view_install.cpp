// Fills the host view (trace/host_view.h) that the renderer reads, before main,
// in every program that keeps this file: those that link host_view_filling
// (the whole machine does). An entry a test's double filled first is kept.
#include "host/input/host_keys.h"
#include "host/menus/frontend_settings.h"
#include "host/netplay/netplay.h"
#include "host/present/window_cadence.h"
#include "host/savestate/savestate.h"
#include "trace/host_view.h"
#include "trace/port_fill.h"

// The netplay entry points that shed and clear the local views (netplay/netplay_entry.cpp).
int psx_netplay_local_view_shed();
void psx_netplay_local_view_clear();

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

// The anchor that host_view_filling tells the linker to keep.
extern "C" const bool g_host_view_installed = (host_view_install(), true);
