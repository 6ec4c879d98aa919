// The interrupt check entry (interpreted code's pumps, the runtime's own
// checks). It sits in a unit of its own, like the block-end poll entry, so that
// a test harness can put a recorder in its place without the rest of the
// interrupt layer.
#include "runtime/irq/interrupts_internal.h"

extern "C" void psx_check_interrupts(CPUState* ctx) {
    g_psx_irq_quick.f.linked |= 2u;  // the real entry: the inline poll may answer in its place
    psx_interrupts_evaluate(ctx);
}
