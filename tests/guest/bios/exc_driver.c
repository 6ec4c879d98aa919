/* Exception driver. Parameters at 0x80180000: mode, then
   mode 0: a SYSCALL code (regs_around with mode 0);
   mode 1: set-up of two events made ready by timer 0's interrupt (the kernel
           calls come first: root counter 0 programmed for a repeating
           interrupt, its interrupt enabled, interrupts on), then regs_around
           spins until both are ready;
   mode 2: a misaligned load. */
#include "guest.h"

u32 kernel_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 vector_number);
void regs_around(u32 code, u32 status1, u32 status2, u32 mode);
u32 misaligned_load(void);

#define P ((volatile u32*)0x80180000u)

static u32 status_word(u32 handle) {
    return GUEST_WORD(0x80000120u) + 28 * (handle & 0xFFFF) + 4;
}

int main(void) {
    if (P[0] == 0) {
        regs_around(P[1], 0, 0, 0);
    } else if (P[0] == 1) {
        u32 e1 = kernel_call(0xF2000000u, 2, 0x2000, 0, 0xB008);         /* root counter 0 */
        u32 e2 = kernel_call(0xF0000005u, 0x1000, 0x2000, 0, 0xB008);    /* timer 0 line */
        kernel_call(e1, 0, 0, 0, 0xB00C);
        kernel_call(e2, 0, 0, 0, 0xB00C);
        kernel_call(0, 0, 0, 0, 0xC00A);           /* counter 0 handler leaves the line pending */
        kernel_call(4, 1, 0, 0, 0xC00D);           /* the device handler acknowledges it */
        kernel_call(0, 200, 0x1000, 0, 0xB002);    /* target 200, interrupt at every match */
        kernel_call(0, 0, 0, 0, 0xB004);
        P[2] = e1;
        P[3] = e2;
        __asm__ volatile("li $a0, 2\n\tsyscall" ::: "a0", "v0", "memory"); /* interrupts on */
        regs_around(0, status_word(e1), status_word(e2), 1);
    } else {
        P[4] = misaligned_load();
    }
    return 0x600D;
}
