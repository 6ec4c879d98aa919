/* TEST.EXE of the whole-BIOS boot: started by the boot from the disc, it
   checks the BIOS through its calls and writes its verdict to the result block
   at 0x801A0000: +0 0x600D when it ran to the end, +4 a bit per check that
   held, +8.. what it saw. Then it returns to the boot. */
#include "guest.h"

#define RESULT 0x801A0000u
#define WORKER_STACK 0x801E0000u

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

int main(void) {
    GUEST_WORD(RESULT + 4) = 0;
    leave_critical_section();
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
    if (count == 16 && memcmp(out, "42-beef-ok|    7", 17) == 0) pass(9);
    GUEST_WORD(RESULT) = 0x600D;
    return 0;
}
