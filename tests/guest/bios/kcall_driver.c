/* Kernel-call driver: runs the call records that the test placed at
   0x80180000 and leaves one result record per call at 0x80190000.

   Records (five words each, after a count word):
     fn a0 a1 a2 a3
   fn = 0xFE000000 | vector << 8 | number   a kernel call through 0xA0, 0xB0
                                            or 0xC0 with t1 = number
   fn = 0xFF000001                          store: word a1 at address a0; an a1
                                            of 0xFFFFFFFF stores the probe's
                                            address
   fn = anything else                       a call of that address; a3 and the
                                            words at 0x80188000 are the
                                            arguments after a2 (the fifth and
                                            later in the caller's stack slots)
   Results (eight words each): v0, then what the probe saw at its entry
   (t0, t1, t2, t3, ra), 0 when the call did not reach it. */
#include "guest.h"

#define CASES 0x80180000u
#define EXTRA 0x80188000u
#define RESULTS 0x80190000u

u32 kernel_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 vector_number);
void probe(void);
extern volatile u32 probe_seen[5];

typedef u32 (*call8)(u32, u32, u32, u32, u32, u32, u32, u32);

int main(void) {
    const u32 count = GUEST_WORD(CASES);
    for (u32 i = 0; i < count; ++i) {
        volatile u32* c = (volatile u32*)(CASES + 4 + 20 * i);
        volatile u32* r = (volatile u32*)(RESULTS + 32 * i);
        const u32 fn = c[0];
        for (int k = 0; k < 5; ++k) probe_seen[k] = 0;
        u32 v0;
        if ((fn >> 24) == 0xFEu) {
            v0 = kernel_call(c[1], c[2], c[3], c[4], fn & 0xFFFFu);
        } else if (fn == 0xFF000001u) {
            *(volatile u32*)c[1] = c[2] == 0xFFFFFFFFu ? (u32)probe : c[2];
            v0 = 0;
        } else {
            volatile u32* x = (volatile u32*)EXTRA;
            v0 = ((call8)fn)(c[1], c[2], c[3], c[4], x[0], x[1], x[2], x[3]);
        }
        r[0] = v0;
        for (int k = 0; k < 5; ++k) r[1 + k] = probe_seen[k];
    }
    return 0x600D;
}
