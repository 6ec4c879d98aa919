/* Pad-service driver: runs the call records that the test placed at
   0x80180000 (a count word, then five words each: fn a0 a1 a2 a3, as the
   kernel-call driver reads them: fn = 0xFE000000 | vector << 8 | number for a
   kernel call, anything else a call of that address), leaving each call's v0
   at 0x80190000 + 4 * i. Then, when the word at 0x80187FF0 is non-zero, it
   turns interrupts on and waits until the word at 0x80187FFC is non-zero
   (the test sets it from its vertical-blank hook after the frames it wants). */
#include "guest.h"

#define CASES 0x80180000u
#define RESULTS 0x80190000u
#define RUN_FRAMES 0x80187FF0u
#define DONE 0x80187FFCu

u32 kernel_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 vector_number);

typedef u32 (*call4)(u32, u32, u32, u32);

int main(void) {
    const u32 count = GUEST_WORD(CASES);
    for (u32 i = 0; i < count; ++i) {
        volatile u32* c = (volatile u32*)(CASES + 4 + 20 * i);
        const u32 fn = c[0];
        u32 v0;
        if ((fn >> 24) == 0xFEu)
            v0 = kernel_call(c[1], c[2], c[3], c[4], fn & 0xFFFFu);
        else
            v0 = ((call4)fn)(c[1], c[2], c[3], c[4]);
        GUEST_WORD(RESULTS + 4 * i) = v0;
    }
    if (GUEST_WORD(RUN_FRAMES) != 0) {
        __asm__ volatile("li $a0, 2\n\tsyscall" ::: "a0", "v0", "memory"); /* interrupts on */
        while (GUEST_WORD(DONE) == 0) {
        }
    }
    return 0x600D;
}
