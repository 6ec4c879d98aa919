/* Leaves a mark in the result block, then jumps to address 0, as code that
   lost its way does; should the jump come back, a second mark. */
#include "guest.h"

#define RESULT ((volatile u32*)0x800F0000)

int main(void) {
    RESULT[0] = 0x2E40u;
    __asm__ volatile("jr $zero\n\tnop" ::: "memory");
    RESULT[1] = 1;
    return 0;
}
