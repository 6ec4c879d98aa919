/* Font and GPU driver: looks up the glyphs of "PASS" (full-width capitals)
   through B(51h), turns each 16x15 one-bit glyph into 15-bit pixels (white on
   red) and uploads it through A(46h) at (100 + 16 x i, 200), then waits for
   the GPU through A(4Eh). Results at 0x80190000: the four glyph addresses,
   then the wait's result. */
#include "guest.h"

#define RESULTS 0x80190000u

/* a0-a3, the fifth argument in the caller's sp+16, and vector << 8 | number. */
u32 vector_call5(u32 a0, u32 a1, u32 a2, u32 a3, u32 fifth, u32 vector_number);

static u16 pixels[16 * 15];

int main(void) {
    static const u16 codes[4] = {0x826F, 0x8260, 0x8272, 0x8272};
    for (u32 i = 0; i < 4; ++i) {
        const u32 glyph = vector_call5(codes[i], 0, 0, 0, 0, 0xB051);
        GUEST_WORD(RESULTS + 4 * i) = glyph;
        if (glyph == 0xFFFFFFFFu) return 1;
        const volatile u8* bits = (const volatile u8*)glyph;
        for (u32 y = 0; y < 15; ++y) {
            const u32 row = (u32)bits[2 * y] << 8 | bits[2 * y + 1];
            for (u32 x = 0; x < 16; ++x) pixels[16 * y + x] = (row >> (15 - x)) & 1u ? 0x7FFF : 0x001F;
        }
        vector_call5(100 + 16 * i, 200, 16, 15, (u32)pixels, 0xA046);
    }
    GUEST_WORD(RESULTS + 16) = vector_call5(0, 0, 0, 0, 0, 0xA04E);
    return 0x600D;
}
