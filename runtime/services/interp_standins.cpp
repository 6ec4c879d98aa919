// Least stand-ins for what the interpreter, the mixed dispatch and the precise
// slices use of components that are built elsewhere (interrupt controller and
// device schedule, instruction cache, function
// trace, debug server). Each is weak so that the real
// implementation, or a test double, takes its place without further edits.
#include "runtime/services/interp_services.h"

#define PSX_STANDIN __attribute__((weak))

extern "C" {

// Interrupt controller registers: nothing raises a line until the memory map
// and the interrupt controller exist; the check never ran at a cycle.
// Device schedule: no device schedules an interrupt.

// Instruction cache: the model is off until the cache exists.

// Function trace: the game start is not detected here.


}  // extern "C"

