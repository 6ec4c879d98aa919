// Fills the machine core's overlay port (trace/overlay_port.h) with the overlay
// loader's entries, before main, in every program that keeps this file: those that
// link overlay_port_filling (the whole machine does). An entry a test's double
// filled first is kept.
#include "overlay/overlay_capture.h"
#include "overlay/overlay_loader.h"
#include "trace/overlay_port.h"
#include "trace/port_fill.h"

void overlay_port_install() {
    OverlayPort& p = g_overlay_port;
    port_fill(p.loader_callbacks, overlay_loader_callbacks);
    port_fill(p.dispatch, overlay_loader_dispatch);
    port_fill(p.call_native, overlay_loader_call_native);
    port_fill(p.is_candidate, overlay_loader_is_candidate);
    port_fill(p.resident_crc_at, psx_overlay_resident_crc_at);
    port_fill(p.note_code_write, overlay_loader_note_code_write);
    port_fill(p.active_write_check, overlay_loader_active_write_check);
    port_fill(p.revalidate, overlay_loader_revalidate);
    port_fill(p.shadow_scheduler_escape_fixup, overlay_loader_shadow_scheduler_escape_fixup);
    port_fill(p.shadow_escape_fixup, overlay_loader_shadow_escape_fixup);
    port_fill(p.shadow_native_thread_switch_bail, overlay_loader_shadow_native_thread_switch_bail);
    port_fill(p.shadow_diff_active, psx_overlay_shadow_diff_active);
    port_fill(p.capture_before_dma, overlay_capture_before_dma);
    port_fill(p.capture_on_dma, overlay_capture_on_dma);
    port_fill(p.loader_inprogress, overlay_loader_get_inprogress);
    port_fill(p.loader_native_inprogress, overlay_loader_native_inprogress);
    port_fill(p.loader_load_frozen, overlay_loader_load_frozen);
    port_fill(p.loader_registered_count, overlay_loader_registered_count);
    port_fill(p.loader_status, overlay_loader_get_status);
    port_fill(p.loader_counters, overlay_loader_get_counters);
    port_fill(p.autocompile_degraded_reason, autocompile_degraded_reason);
}

// The anchor that overlay_port_filling tells the linker to keep.
extern "C" const bool g_overlay_port_installed = (overlay_port_install(), true);
