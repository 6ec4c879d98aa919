// The callbacks record a BIOS module's init receives: the runtime functions
// and variables its translated code reaches, in the record's fixed order.
#include "runtime/dispatch/bios_module.h"

#include <cstdint>

#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/diagnostics/fntrace.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/services/neighbour_services.h"
#include "runtime/cpu/traps.h"
// The frame counter and the dispatch and probe entry points of the diagnostics
// live on the ground floor (trace/), in every program that links the core.
#include "trace/frame_counter.h"
#include "trace/hooks.h"

void psx_bios_module_fill_callbacks(PsxBiosModuleCallbacks* r) {
    if (!r) return;
    r->size = sizeof(PsxBiosModuleCallbacks);
    r->reserved = 0;
    const void* const entries[23] = {
        reinterpret_cast<const void*>(&psx_arith_overflow),
        reinterpret_cast<const void*>(&psx_break),
        reinterpret_cast<const void*>(&psx_unaligned_access),
        reinterpret_cast<const void*>(&psx_rfe_escape_check),
        reinterpret_cast<const void*>(&dirty_ram_dispatch),
        reinterpret_cast<const void*>(&dirty_ram_is_dirty),
        reinterpret_cast<const void*>(&dirty_ram_text_native_ok),
        reinterpret_cast<const void*>(&psx_kernel_bless_dispatchable),
        reinterpret_cast<const void*>(&psx_game_address_in_text),
        reinterpret_cast<const void*>(&fntrace_is_game_started),
        reinterpret_cast<const void*>(&fntrace_record),
        reinterpret_cast<const void*>(&debug_server_trace_dispatch),
        reinterpret_cast<const void*>(&debug_server_log_probe),
        reinterpret_cast<const void*>(&psx_segment_miss_record_kind),
        &g_psx_bios_hle_hook,
        &g_psx_dispatch_depth,
        &g_dispatch_static_hits,
        &g_debug_current_func_addr,
        &g_psx_bail_flattened,
        &g_psx_ram_mask,
        &s_frame_count,
        &g_psx_mod_guest_functions,
        reinterpret_cast<const void*>(&mods_port_dispatch_guest_function),
    };
    for (int i = 0; i < 23; ++i) r->entries[i] = entries[i];
}
