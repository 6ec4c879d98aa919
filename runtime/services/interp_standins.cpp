// Least stand-ins for what the interpreter, the mixed dispatch and the precise
// slices use of components that are built elsewhere (interrupt controller and
// device schedule, instruction cache, overlay runtime, mod runtime, function
// trace, debug server). Each is weak so that the real
// implementation, or a test double, takes its place without further edits.
#include "runtime/services/interp_services.h"

#define PSX_STANDIN __attribute__((weak))

extern "C" {

// Interrupt controller registers: nothing raises a line until the memory map
// and the interrupt controller exist; the check never ran at a cycle.
// Device schedule: no device schedules an interrupt.

// Instruction cache: the model is off until the cache exists.

// Overlay runtime: no module is ever loaded.
PSX_STANDIN int overlay_loader_dispatch(CPUState* /*ctx*/, u32 /*target*/) { return 0; }
PSX_STANDIN int overlay_loader_call_native(CPUState* /*ctx*/, u32 /*target*/) { return 0; }
PSX_STANDIN int overlay_loader_is_candidate(u32 /*phys*/) { return 0; }
PSX_STANDIN u32 psx_overlay_resident_crc_at(u32 /*phys*/, u8* flag) {
    if (flag) *flag = 0;
    return 0;
}
PSX_STANDIN void overlay_loader_note_code_write(void) {}
PSX_STANDIN void overlay_loader_active_write_check(u32 /*addr*/, u32 /*len*/) {}
PSX_STANDIN void overlay_loader_revalidate(void) {}

// Mod runtime: no plug-in registers hooks.
PSX_STANDIN int g_psx_mod_function_entry_hooks = 0;
PSX_STANDIN int g_psx_mod_instruction_hooks = 0;
PSX_STANDIN int psx_mod_function_entry(CPUState* /*ctx*/, u32 /*target*/) { return 0; }
PSX_STANDIN void psx_mod_instruction(CPUState* /*ctx*/, u32 /*pc*/, u32 /*word*/) {}

// Function trace: the game start is not detected here.


}  // extern "C"

