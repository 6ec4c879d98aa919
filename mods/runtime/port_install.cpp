// Fills the machine core's mods port (trace/mods_port.h) with the mod runtime's
// and the plug-ins' entries, before main, in every program that keeps this file:
// those that link mods_port_filling (the whole machine does). An entry a test's
// double filled first is kept.
#include <cstdint>

#include "mods/runtime/disc_extents.h"
#include "mods/psx_mod.h"
#include "mods/plugins/plugin_context.h"
#include "mods/plugins/texture_banks.h"
#include "mods/runtime/mod_runtime.h"
#include "runtime/services/neighbour_services.h"
#include "trace/mods_port.h"
#include "trace/port_fill.h"

namespace {
int host_output_blocked() { return QuillomarV4::host_output_blocked() ? 1 : 0; }
}  // namespace

void mods_port_install() {
    ModsPort& p = g_mods_port;
    port_fill(p.function_entry, psx_mod_function_entry);
    port_fill(p.instruction, psx_mod_instruction);
    port_fill(p.dispatch_guest_function, psx_mod_dispatch_guest_function);
    port_fill(p.function_entry_context_save, mod_runtime_function_entry_context_save);
    port_fill(p.function_entry_context_restore, mod_runtime_function_entry_context_restore);
    port_fill(p.host_output_scope, psx_mod_host_output_scope);
    port_fill(p.host_output_blocked, host_output_blocked);
    port_fill(p.on_dispatch, mod_runtime_on_dispatch);
    port_fill(p.on_vblank, mod_runtime_on_vblank);
    port_fill(p.texture_packet_bank, mod_texture_packet_bank);
    port_fill(p.texture_packet_precision, mod_texture_packet_precision);
    port_fill(p.texture_bank_pixels, mod_texture_bank_pixels);
    port_fill(p.texture_bank_batchable, mod_texture_bank_batchable);
    port_fill(p.netplay_is_active, psx_mod_netplay_is_active);
    port_fill(p.netplay_requires_texture_banks, psx_mod_netplay_requires_texture_banks);
    port_fill(p.option_value, psx_mod_option_value);
    mods_port_fill_disc_entries();
}

// The anchor that mods_port_filling tells the linker to keep.
extern "C" const bool g_mods_port_installed = (mods_port_install(), true);
