/* Memory-card device driver: opens the events the test lists in handler mode
   (each handler appends its number to a log), runs the call records that the
   test placed at 0x80180000 (a count word, then five words each: fn a0 a1 a2
   a3, fn = 0xFE000000 | vector << 8 | number for a kernel call, anything else
   a call of that address), leaving each call's v0 at 0x80190000 + 4 * i and
   the file layer's error number (kernel word 0x4BF0) after it at 0x80190400
   + 4 * i. Then, when the word at 0x80187FF0 is non-zero, it turns interrupts
   on and waits until the word at 0x80187FFC is non-zero (set by the test's
   vertical-blank hook) or the log holds as many entries as 0x80187FF4 asks.

   Events: 0x80188000 the count (at most 4), then (class, spec) pairs; the
   log at 0x80188100: a count word, then the handler numbers in the order the
   events came. */
#include "guest.h"

#define CASES 0x80180000u
#define RESULTS 0x80190000u
#define ERRNOS 0x80190400u
#define RUN_FRAMES 0x80187FF0u
#define LOG_WANTED 0x80187FF4u
#define DONE 0x80187FFCu
#define EVENTS 0x80188000u
#define LOG 0x80188100u

u32 kernel_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 vector_number);

typedef u32 (*call4)(u32, u32, u32, u32);

static void note(u32 n) {
    const u32 count = GUEST_WORD(LOG);
    if (count < 32) GUEST_WORD(LOG + 4 + 4 * count) = n;
    GUEST_WORD(LOG) = count + 1;
}
static void handler0(void) { note(1); }
static void handler1(void) { note(2); }
static void handler2(void) { note(3); }
static void handler3(void) { note(4); }

int main(void) {
    static void (*const handlers[4])(void) = {handler0, handler1, handler2, handler3};
    GUEST_WORD(LOG) = 0;
    const u32 events = GUEST_WORD(EVENTS);
    for (u32 k = 0; k < events && k < 4; ++k) {
        const u32 h = kernel_call(GUEST_WORD(EVENTS + 4 + 8 * k), GUEST_WORD(EVENTS + 8 + 8 * k), 0x1000,
                                  (u32)handlers[k], 0xB008);
        kernel_call(h, 0, 0, 0, 0xB00C);
    }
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
        GUEST_WORD(ERRNOS + 4 * i) = GUEST_WORD(0x80004BF0u);
    }
    if (GUEST_WORD(RUN_FRAMES) != 0) {
        __asm__ volatile("li $a0, 2\n\tsyscall" ::: "a0", "v0", "memory"); /* interrupts on */
        while (GUEST_WORD(DONE) == 0 && GUEST_WORD(LOG) < GUEST_WORD(LOG_WANTED)) {
        }
    }
    return 0x600D;
}
