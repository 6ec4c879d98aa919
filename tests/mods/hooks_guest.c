/* The caller of the mod hook tests: copies small routines into RAM and calls
   them through pointers, so that each call is a function entry the
   interpreter hands to the mod hooks. Results go to the block at 0x801F0000.
     0x800A0000  v0 = a0 + 1        (two plug-ins hook it; the first finishes it)
     0x800A0010  v0 = a0 + 1        (a filter returning 0, then an entry hook)
     0x800A0020  v0 = a0 + 1        (a hook that calls the guest at 0x800A0040)
     0x800A0040  sets s0-s7 and sp to junk, v0 = 0x55, returns
     0x800A0080  a counted loop of a0 iterations, v0 = a0 */
#include "guest.h"

#define RESULTS 0x801F0000u

typedef u32 (*Routine)(u32 a);

static const u32 k_plus_one[4] = {0x24820001u, 0x03E00008u, 0x00000000u, 0x00000000u};
static const u32 k_clobber[16] = {
    0x24101111u, 0x24112222u, 0x24123333u, 0x24134444u, /* li s0..s3 */
    0x24145555u, 0x24156666u, 0x24167777u, 0x24170888u, /* li s4..s7 */
    0x27BDFF00u,                                       /* addiu sp, sp, -256 */
    0x24020055u,                                       /* li v0, 0x55 */
    0x03E00008u, 0x00000000u,                          /* jr ra; nop */
    0, 0, 0, 0};
/* loop: v0 = a0; 1: addiu a0,a0,-1; bnez a0,1b; nop; jr ra; nop */
static const u32 k_loop[8] = {0x00801021u, 0x2484FFFFu, 0x1480FFFEu, 0x00000000u,
                              0x03E00008u, 0x00000000u, 0, 0};

int main(void) {
    volatile u32* code = (volatile u32*)0x800A0000u;
    for (int i = 0; i < 4; ++i) {
        code[i] = k_plus_one[i];
        code[4 + i] = k_plus_one[i];
        code[8 + i] = k_plus_one[i];
    }
    for (int i = 0; i < 16; ++i) code[16 + i] = k_clobber[i];
    for (int i = 0; i < 8; ++i) code[32 + i] = k_loop[i];
    GUEST_WORD(RESULTS + 0) = ((Routine)0x800A0000u)(1);
    GUEST_WORD(RESULTS + 4) = ((Routine)0x800A0010u)(2);
    GUEST_WORD(RESULTS + 8) = ((Routine)0x800A0020u)(3);
    return 0;
}
