/* The texture-pack road test's guest program: uploads one 15-bit texture of
   16 x 16 words at VRAM (636, 0), then draws its columns 4..15 (u 0..11 of the
   texture page at x 640) as a raw-texture sprite over and over. Between draws
   it hands a Shift-JIS string to a kernel call and keeps what the call saw,
   and it answers the test's request to change one VRAM word. */
#include "guest.h"

#define GP0 (*(volatile u32*)0x1F801810)
#define GP1 (*(volatile u32*)0x1F801814)

/* Result block (physical 0x1A0000): [0] magic once the texture is uploaded,
   [1] sprites drawn, [2] the test's request to change a VRAM word, [3] its
   answer, [0x40..] the bytes the text function saw. */
#define RESULT ((volatile u32*)0x801A0000)
#define SEEN ((volatile u8*)0x801A0100)
#define MAGIC 0x7E47A7E4u

/* The texture's words: the test computes the same to name the pack's file. */
static u16 texel(u32 i) { return (u16)((((i * 1237u + 77u) & 0x7FFFu) | 1u)); }

static void upload_texture(void) {
    u32 i;
    GP0 = 0x01000000u; /* clear the cache */
    GP0 = 0xA0000000u;
    GP0 = (0u << 16) | 636u;
    GP0 = (16u << 16) | 16u;
    for (i = 0; i < 256; i += 2) GP0 = (u32)texel(i) | (u32)texel(i + 1) << 16;
}

static void draw_sprite(void) {
    GP0 = 0xE100010Au;             /* page x 640, y 0, 15-bit */
    GP0 = 0xE3000000u;             /* drawing area from (0, 0) */
    GP0 = 0xE4000000u | (255u << 10) | 319u;
    GP0 = 0xE5000000u;             /* no offset */
    GP0 = 0x65808080u;             /* raw-texture sprite */
    GP0 = (40u << 16) | 32u;       /* at (32, 40) */
    GP0 = 0x00000000u;             /* u 0, v 0, no palette */
    GP0 = (16u << 16) | 12u;       /* 12 x 16 */
}

u32 kernel_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 vector_number);

/* Hands the text to the kernel's strchr (A0 vector, function 0x1E) in a0 and
   keeps the bytes from the place it answers: the text the call received. */
static void show_text(const char* text) {
    const char* found = (const char*)kernel_call((u32)text, (u32)(s32)(s8)text[0], 0, 0, 0xA0u << 8 | 0x1Eu);
    u32 i = 0;
    while (found && i < 63 && found[i]) {
        SEEN[i] = (u8)found[i];
        ++i;
    }
    SEEN[i] = 0;
}

/* "ありがとう" */
static const char kThanks[] = "\x82\xA0\x82\xE8\x82\xAA\x82\xC6\x82\xA4";

int main(void) {
    u32 n = 0;
    RESULT[0] = 0;
    RESULT[1] = 0;
    RESULT[2] = 0;
    RESULT[3] = 0;
    GP1 = 0x00000000u;
    GP1 = 0x03000000u; /* display on */
    GP1 = 0x08000001u; /* 320 x 240 */
    upload_texture();
    RESULT[0] = MAGIC;
    for (;;) {
        draw_sprite();
        show_text(kThanks);
        RESULT[1] = ++n;
        if (RESULT[2] != RESULT[3]) {
            /* One word at (1000, 500), far from the texture. */
            GP0 = 0xA0000000u;
            GP0 = (500u << 16) | 1000u;
            GP0 = (1u << 16) | 1u;
            GP0 = 0x1234u + RESULT[2];
            RESULT[3] = RESULT[2];
        }
    }
    return 0;
}
