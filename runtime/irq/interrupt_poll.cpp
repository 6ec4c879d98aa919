// The block-end poll entry of translated code. It sits in a unit of its own so
// that a test harness can put a recorder in its place without the rest of the
// interrupt layer.
#include "runtime/irq/interrupts_internal.h"

extern "C" void psx_check_interrupts_at(CPUState* ctx, u32 resume) {
    g_psx_irq_quick.f.linked |= 1u;  // the real entry: the inline poll may answer in its place
    u32 old = s_compiled_interrupt_resume_pc;
    s_compiled_interrupt_resume_pc = resume;
    psx_check_interrupts(ctx);
    s_compiled_interrupt_resume_pc = old;
}
