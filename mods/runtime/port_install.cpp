// Fills the machine core's mods port (trace/mods_port.h) with the mod runtime's
// and the plug-ins' entries, before main, in every program that keeps this file:
// those that link mods_port_filling (the whole machine does). An entry a test's
// double filled first is kept.
#include <cstdint>

#include "mods/runtime/disc_extents.h"
#include "mods/psx_mod.h"
#include "mods/runtime/mod_runtime.h"
#include "runtime/services/neighbour_services.h"
#include "trace/mods_port.h"
#include "trace/port_fill.h"

// Defined by the plug-in interface (mods/plugins).
uint32_t mod_texture_packet_bank(uint32_t address, const uint32_t* words, int count);
bool mod_texture_packet_precision(uint32_t address, float weights[3], float positions[6]);

void mods_port_install() {
    ModsPort& p = g_mods_port;
    port_fill(p.function_entry, psx_mod_function_entry);
    port_fill(p.instruction, psx_mod_instruction);
    port_fill(p.dispatch_guest_function, psx_mod_dispatch_guest_function);
    port_fill(p.function_entry_context_save, mod_runtime_function_entry_context_save);
    port_fill(p.function_entry_context_restore, mod_runtime_function_entry_context_restore);
    port_fill(p.host_output_scope, psx_mod_host_output_scope);
    port_fill(p.on_dispatch, mod_runtime_on_dispatch);
    port_fill(p.on_vblank, mod_runtime_on_vblank);
    port_fill(p.texture_packet_bank, mod_texture_packet_bank);
    port_fill(p.texture_packet_precision, mod_texture_packet_precision);
    mods_port_fill_disc_entries();
}

// The anchor that mods_port_filling tells the linker to keep.
extern "C" const bool g_mods_port_installed = (mods_port_install(), true);
