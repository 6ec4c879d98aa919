/* Leaves a mark in the result block, then stops on a BREAK word, as a call to
   code that was never translated does. */
#include "guest.h"

#define RESULT ((volatile u32*)0x800F0000)

int main(void) {
    RESULT[0] = 0xB4EA4u;
    __asm__ volatile("break 0x1A" ::: "memory");
    RESULT[1] = 1; /* never reached */
    return 0;
}
