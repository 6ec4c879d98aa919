/* TEST.EXE of the whole-BIOS boot and of the demo disc: started by the boot
   from the disc, it checks the BIOS through its calls, writes its verdict to
   the result block at 0x801A0000 and shows it on screen through the BIOS's GPU
   routines: a green field for PASS or a red one for FAIL, with the verdict and
   the first failing check's name in the ROM font. Then it waits for vertical
   blanks for ever. Its memory-card step leaves the deleted file "ZENDREL" on
   the first card, its first 256 bytes those the step wrote.

   Result block: +0 0x600D when the checks ran to their end, +4 a bit per check
   that held, +8.. what it saw, +0x40 the text printed through the formatted
   output engine, +0x60 the verdict shown (1 PASS, 2 FAIL; written once the
   screen is drawn), +0x64 the first failing check (0xFFFFFFFF for none),
   +0x68 the glyphs uploaded, +0x6C the glyph address of the verdict's first
   letter, +0x70 the two lines shown (NUL-terminated, 24 bytes each).

   DEMO_BROKEN makes the formatted-output check expect another text, so that
   it fails: the broken demo. */
#include "guest.h"

#define RESULT 0x801A0000u
#define WORKER_STACK 0x801E0000u

#define CHECK_COUNT 11
#ifdef DEMO_BROKEN
#define PRINTF_EXPECTED "42-BEEF-ok|    7"
#else
#define PRINTF_EXPECTED "42-beef-ok|    7"
#endif

u32 kernel_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 vector_number);

static u8 buffer[2048];
static volatile u32 worker_ran;

static u32 a_call(u32 n, u32 a0, u32 a1, u32 a2) { return kernel_call(a0, a1, a2, 0, 0xA000u | n); }
static u32 b_call(u32 n, u32 a0, u32 a1, u32 a2) { return kernel_call(a0, a1, a2, 0, 0xB000u | n); }

static void pass(u32 bit) { GUEST_WORD(RESULT + 4) |= 1u << bit; }
static void seen(u32 i, u32 v) { GUEST_WORD(RESULT + 8 + 4 * i) = v; }

static int pattern_ok(u32 first) {
    for (u32 i = 0; i < sizeof buffer; ++i)
        if (buffer[i] != (u8)((first + i) * 7u + 3u)) return 0;
    return 1;
}

/* The formatted output engine in ROM, with this program's sink. */
typedef u32 (*engine_fn)(void (*sink)(const char*, u32, u32), u32 context, const char* format, const u32* args);
static char* printed;
static void sink(const char* text, u32 length, u32 context) {
    (void)context;
    while (length--) *printed++ = *text++;
}

static void worker(void) {
    worker_ran = 1;
    b_call(0x10, 0xFF000000u, 0, 0); /* back to the main thread */
}

/* The boot starts the program inside a critical section: leave it, so that
   the drive's interrupts reach the kernel. */
static void leave_critical_section(void) {
    __asm__ volatile("li $a0, 2\n\tsyscall\n\tnop" ::: "a0", "v0", "memory");
}

static const char* const check_names[CHECK_COUNT] = {
    "FILE OPEN", "FILE READ", "FILE SEEK", "FILE CLOSE", "MISSING FILE",
    "HEAP",      "THREAD",    "EVENTS",    "VBLANK",     "PRINTF",
    "MEMORY CARD",
};

/* The memory card: the card driver started with the pads (their
   vertical-blank service moves the card's frames), then on the first card a
   file of one block created, written, read back, listed and deleted. Bits of
   the steps that held go to seen(11). */
static u8 pad_buffers[2][34];
static u8 card_out[256], card_in[256];
struct card_entry {
    char name[20];
    u32 attributes, size, next, first_frame;
    u8 reserved[4];
};

static int same_text(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

static void card_step(void) {
    kernel_call(0, 0, 0, 0, 0xB04Au); /* the card driver */
    kernel_call((u32)pad_buffers[0], 34, (u32)pad_buffers[1], 34, 0xB012u);
    b_call(0x13, 0, 0, 0); /* pads on */
    b_call(0x4B, 0, 0, 0); /* cards on */
    for (u32 i = 0; i < sizeof card_out; ++i) card_out[i] = (u8)(i * 13u + 7u);
    u32 steps = 0;
    const u32 fd = b_call(0x32, (u32) "bu00:ZENDREL", 1u << 16 | 0x200 | 3, 0);
    if ((s32)fd >= 0) {
        if (b_call(0x35, fd, (u32)card_out, sizeof card_out) == sizeof card_out) steps |= 1;
        b_call(0x36, fd, 0, 0);
    }
    const u32 again = b_call(0x32, (u32) "bu00:ZENDREL", 1, 0);
    if ((s32)again >= 0) {
        if (b_call(0x34, again, (u32)card_in, sizeof card_in) == sizeof card_in &&
            memcmp(card_in, card_out, sizeof card_out) == 0)
            steps |= 2;
        b_call(0x36, again, 0, 0);
    }
    struct card_entry entry;
    if (b_call(0x42, (u32) "bu00:ZEN*", (u32)&entry, 0) == (u32)&entry && same_text(entry.name, "ZENDREL") &&
        entry.size == 8192 && entry.attributes == 0x50)
        steps |= 4;
    if (b_call(0x45, (u32) "bu00:ZENDREL", 0, 0) == 1) steps |= 8;
    if (b_call(0x42, (u32) "bu00:ZEN*", (u32)&entry, 0) == 0) steps |= 16;
    seen(11, steps);
    if (steps == 31) pass(10);
}

static void run_checks(void) {
    /* File I/O: open, read, seek, read, close; a missing file does not open
       and leaves error 2. */
    const u32 fd = b_call(0x32, (u32) "cdrom:\\DATA.BIN;1", 1, 0);
    seen(0, fd);
    if ((s32)fd >= 0) {
        pass(0);
        const u32 n = b_call(0x34, fd, (u32)buffer, sizeof buffer);
        seen(1, n);
        if (n == sizeof buffer && pattern_ok(0)) pass(1);
        const u32 at = b_call(0x33, fd, 4096, 0);
        seen(2, at);
        const u32 m = b_call(0x34, fd, (u32)buffer, sizeof buffer);
        if (at == 4096 && m == sizeof buffer && pattern_ok(4096)) pass(2);
        if (b_call(0x36, fd, 0, 0) == fd) pass(3);
        seen(3, fd);
    }
    const u32 missing = b_call(0x32, (u32) "cdrom:\\MISSING.BIN;1", 1, 0);
    seen(4, missing);
    /* The file layer's error word in the kernel (no call returns it here): 2. */
    if ((s32)missing < 0 && GUEST_WORD(0x4BF0u) == 2) pass(4);
    /* The heap: initialise, allocate, reallocate keeping the contents, release. */
    a_call(0x39, 0x80160000u, 0x10000u, 0);
    u8* p = (u8*)a_call(0x33, 100, 0, 0);
    seen(5, (u32)p);
    if (p) {
        for (u32 i = 0; i < 100; ++i) p[i] = (u8)(i ^ 0x5A);
        u8* q = (u8*)a_call(0x38, (u32)p, 300, 0);
        seen(6, (u32)q);
        int kept = q != 0;
        for (u32 i = 0; kept && i < 100; ++i) kept = q[i] == (u8)(i ^ 0x5A);
        if (kept) pass(5);
        if (q) a_call(0x34, (u32)q, 0, 0);
    }
    /* A thread switch and back. */
    const u32 handle = b_call(0x0E, (u32)worker, WORKER_STACK, 0);
    seen(7, handle);
    b_call(0x10, handle, 0, 0);
    if (worker_ran) pass(6);
    b_call(0x0F, handle, 0, 0);
    /* Events: opened, enabled, delivered and tested once; a vertical-blank
       counter event from the root-counter handlers. */
    const u32 ev = b_call(0x08, 0xF4000001u, 0x0002, 0x2000);
    b_call(0x0C, ev, 0, 0);
    const u32 before = b_call(0x0B, ev, 0, 0);
    b_call(0x07, 0xF4000001u, 0x0002, 0);
    const u32 after = b_call(0x0B, ev, 0, 0), again = b_call(0x0B, ev, 0, 0);
    seen(8, before << 8 | after << 4 | again);
    if (before == 0 && after == 1 && again == 0) pass(7);
    b_call(0x09, ev, 0, 0);
    const u32 vb = b_call(0x08, 0xF2000003u, 0x0002, 0x2000);
    b_call(0x0C, vb, 0, 0);
    GUEST_WORD(0x1F801074u) |= 1; /* the vertical-blank interrupt */
    u32 waited = 0;
    while (waited < 2000000u && b_call(0x0B, vb, 0, 0) == 0) ++waited;
    seen(9, waited);
    if (waited < 2000000u) pass(8);
    b_call(0x09, vb, 0, 0);
    /* printf through the engine into the program's own buffer. */
    char* out = (char*)(RESULT + 0x40);
    printed = out;
    const u32 args[4] = {42, 0xBEEFu, (u32) "ok", 7};
    const u32 count = ((engine_fn)0xBFC088F0u)(sink, 0, "%d-%x-%s|%5d", args);
    *printed = 0;
    seen(10, count);
    if (count == 16 && memcmp(out, PRINTF_EXPECTED, 17) == 0) pass(9);
    card_step();
    GUEST_WORD(RESULT) = 0x600D;
}

/* The BIOS's GPU routines and font lookup, entered by address. */
#define gp1_write ((void (*)(u32))0xBFC05190u)
#define gp0_send_list ((void (*)(const u32*, u32))0xBFC054A0u)
#define cpu_upload ((u32(*)(u32, u32, u32, u32, const void*))0xBFC051F8u)
#define glyph_address ((u32(*)(u32))0xBFC03E70u)

#define SCREEN_W 320
#define SCREEN_H 240
#define INK 0x7FFFu

/* The Shift-JIS code of a character's full-width form (space for others). */
static u32 sjis_of(char c) {
    if (c >= 'A' && c <= 'Z') return 0x8260u + (u32)(c - 'A');
    if (c >= '0' && c <= '9') return 0x824Fu + (u32)(c - '0');
    switch (c) {
    case '-': return 0x817Cu;
    case '.': return 0x8144u;
    case ':': return 0x8146u;
    case '/': return 0x815Eu;
    default: return 0x8140u;
    }
}

static u16 pixels[32 * 30];

/* Draws `text` at (x, y), each 16x15 glyph scaled by `scale` (1 or 2): ink
   where the glyph's bit is set, the field's colour elsewhere. */
static void draw_text(const char* text, u32 x, u32 y, u32 scale, u16 field) {
    for (; *text; ++text, x += 16 * scale) {
        const u32 glyph = glyph_address(sjis_of(*text));
        if (glyph == 0xFFFFFFFFu) continue;
        if (GUEST_WORD(RESULT + 0x68)++ == 0) GUEST_WORD(RESULT + 0x6C) = glyph;
        const volatile u8* bits = (const volatile u8*)glyph;
        const u32 w = 16 * scale;
        for (u32 gy = 0; gy < 15; ++gy) {
            const u32 row = (u32)bits[2 * gy] << 8 | bits[2 * gy + 1];
            for (u32 gx = 0; gx < 16; ++gx) {
                const u16 colour = (row >> (15 - gx)) & 1u ? INK : field;
                for (u32 sy = 0; sy < scale; ++sy)
                    for (u32 sx = 0; sx < scale; ++sx) pixels[(gy * scale + sy) * w + gx * scale + sx] = colour;
            }
        }
        cpu_upload(x, y, w, 15 * scale, pixels);
    }
}

static u32 length_of(const char* s) {
    u32 n = 0;
    while (s[n]) ++n;
    return n;
}

static void copy_line(u32 at, const char* s) {
    char* d = (char*)at;
    u32 i = 0;
    for (; s[i] && i < 23; ++i) d[i] = s[i];
    d[i] = 0;
}

static void show_verdict(void) {
    const u32 held = GUEST_WORD(RESULT + 4);
    u32 failing = 0xFFFFFFFFu;
    for (u32 i = 0; i < CHECK_COUNT && failing == 0xFFFFFFFFu; ++i)
        if (!(held >> i & 1u)) failing = i;
    const int ok = GUEST_WORD(RESULT) == 0x600D && failing == 0xFFFFFFFFu;
    const char* verdict = ok ? "PASS" : "FAIL";
    const char* name = failing == 0xFFFFFFFFu ? "" : check_names[failing];
    GUEST_WORD(RESULT + 0x64) = failing;
    GUEST_WORD(RESULT + 0x68) = 0;
    copy_line(RESULT + 0x70, verdict);
    copy_line(RESULT + 0x88, name);
    /* The verdict on the console as well (printf, A(3Fh)). */
    a_call(0x3F, (u32) "TEST.EXE verdict: %s%s\n", (u32)verdict, (u32)(ok ? "" : " (see the screen)"));

    /* The display: 320x240, 15-bit, NTSC ranges, from VRAM (0, 0). */
    gp1_write(0x00000000u);                           /* reset */
    gp1_write(0x08000001u);                           /* mode 320x240 */
    gp1_write(0x05000000u);                           /* display start (0, 0) */
    gp1_write(0x06000000u | 0x260u | 0xC60u << 12);   /* horizontal range */
    gp1_write(0x07000000u | 0x010u | 0x100u << 10);   /* vertical range */
    /* The field: one fill of the whole screen. */
    const u32 fill[3] = {ok ? 0x0200C000u : 0x020000C0u, 0, (u32)SCREEN_H << 16 | SCREEN_W};
    gp0_send_list(fill, 3);
    const u16 field = ok ? (u16)(0xC0u >> 3 << 5) : (u16)(0xC0u >> 3);
    draw_text(verdict, (SCREEN_W - 32 * length_of(verdict)) / 2, 80, 2, field);
    draw_text(name, (SCREEN_W - 16 * length_of(name)) / 2, 140, 1, field);
    gp1_write(0x03000000u); /* display on */
    GUEST_WORD(RESULT + 0x60) = ok ? 1 : 2;
}

int main(void) {
    for (u32 i = 0; i < 0x100; i += 4) GUEST_WORD(RESULT + i) = 0;
    leave_critical_section();
    run_checks();
    show_verdict();
    /* The picture stays: wait for vertical blanks for ever. */
    const u32 vb = b_call(0x08, 0xF2000003u, 0x0002, 0x2000);
    b_call(0x0C, vb, 0, 0);
    for (;;) b_call(0x0B, vb, 0, 0);
    return 0;
}
