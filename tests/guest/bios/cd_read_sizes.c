/* Started by the boot from a disc: reads of 0, 1, 2,047, 2,048 and 2,049
   bytes of DATA.BIN (8,192 bytes, byte i is i * 7 + 3) at the positions 0,
   2,048 and 6,144 (its last sector) and at its size, each after a seek there.

   Result block at 0x801A0100, 16 bytes per read in the order of the table:
   the read's result, the kernel's file error word after it (cleared before
   the read), the buffer's first byte and its byte 2,047 (filled with 0xEE
   before the read). +0x60 of 0x801A0000 becomes 1 once all reads ran (the
   test ends the run there), after the open's result at +0x64. */
#include "guest.h"

#define DONE 0x801A0060u
#define RESULTS 0x801A0100u
#define ERRNO_WORD 0x4BF0u

u32 kernel_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 vector_number);

static u8 buffer[4096];

static u32 b_call(u32 n, u32 a0, u32 a1, u32 a2) { return kernel_call(a0, a1, a2, 0, 0xB000u | n); }

int main(void) {
    static const u32 positions[4] = {0, 2048, 6144, 8192};
    static const u32 sizes[5] = {0, 1, 2047, 2048, 2049};
    __asm__ volatile("li $a0, 2\n\tsyscall\n\tnop" ::: "a0", "v0", "memory"); /* leave the critical section */
    const u32 fd = b_call(0x32, (u32) "cdrom:\\DATA.BIN;1", 1, 0);
    GUEST_WORD(DONE + 4) = fd;
    u32 out = RESULTS;
    for (u32 p = 0; p < 4; ++p)
        for (u32 s = 0; s < 5; ++s) {
            for (u32 i = 0; i < sizeof buffer; ++i) buffer[i] = 0xEE;
            b_call(0x33, fd, positions[p], 0);
            GUEST_WORD(ERRNO_WORD) = 0;
            GUEST_WORD(out) = b_call(0x34, fd, (u32)buffer, sizes[s]);
            GUEST_WORD(out + 4) = GUEST_WORD(ERRNO_WORD);
            GUEST_WORD(out + 8) = buffer[0];
            GUEST_WORD(out + 12) = buffer[2047];
            out += 16;
        }
    GUEST_WORD(DONE) = 1;
    for (;;) {
    }
    return 0;
}
