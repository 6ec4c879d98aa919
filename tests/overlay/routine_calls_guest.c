/* Copies a small routine into RAM above the overlay floor and calls it 100
   times (one result word per call at 0x801F0000); the routine is left as it is. */
#include "guest.h"

#define ROUTINE 0x800A0000u
#define RESULTS 0x801F0000u

typedef u32 (*Routine)(u32 a, u32 b);

/* v0 = a0 * 3 + a1:  sll v0,a0,1 / addu v0,v0,a0 / jr ra / addu v0,v0,a1 */
static const u32 k_routine[4] = {0x00041040u, 0x00441021u, 0x03E00008u, 0x00451021u};

int main(void) {
    volatile u32* code = (volatile u32*)ROUTINE;
    for (int i = 0; i < 4; ++i) code[i] = k_routine[i];
    Routine f = (Routine)ROUTINE;
    for (u32 i = 0; i < 100; ++i) GUEST_WORD(RESULTS + 4 * i) = f(i, 7);
    return 0;
}
