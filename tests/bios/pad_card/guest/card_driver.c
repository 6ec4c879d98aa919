/* Card transfer driver: plants one card request as the card requests leave
   it, starts it as the vertical-blank service does (inside a critical
   section: the port, the fast data path's words, the SIO0 service record
   requeued at priority 1, then the card step driver entered with a0 = 1), and
   waits with interrupts on until the port's status byte shows idle or the
   wait runs out. The A0 entries A7h-AAh count their calls, and four events of
   class 0xF0000011 (specs 0x0004, 0x8000, 0x2000, 0x8001) count their
   deliveries through their handlers.

   Parameters at 0x80180000 (words): 0 port, 1 step routine (1: the program's
   own step routine, which sends nothing and returns 2), 2 device code,
   3 sector, 4 buffer, 5 status to plant, 6 pardon (0x4C44), 7 variant
   (0x4BFC), 8 busy-wait count (0x4C04), 9 wait limit (passes), 10 wait with
   the kernel's status wait B(5Dh) instead of the bounded loop, 11 set the
   step driver's reported flag 0x4C50 once the first step has run.
   Results at 0x80190000 (words): see RESULT_* below; the wait loop's
   registers at 0x80197E00 + 4 * n. */
#include "guest.h"

#define P GUEST_ARRAY(0x80180000u)
#define R GUEST_ARRAY(0x80190000u)
/* Fixed guest addresses, laundered so that the compiler knows no object size. */
static volatile u32* guest_array(u32 a) { __asm__("" : "+r"(a)); return (volatile u32*)a; }
#define GUEST_ARRAY(a) guest_array(a)
#define KW(a) (*guest_array(a))
#define KB(a) (*(volatile u8*)guest_array(a))

enum {
    RESULT_DONE, RESULT_STATUS, RESULT_A7, RESULT_A8, RESULT_A9, RESULT_AA, RESULT_EV_0004, RESULT_EV_8000,
    RESULT_EV_2000, RESULT_EV_8001, RESULT_RUNNING, RESULT_STEP, RESULT_REPORTED, RESULT_LAST_PORT,
    RESULT_IMASK, RESULT_PASSES, RESULT_FAST_SWITCH, RESULT_FAST_COUNT, RESULT_CHECKSUM, RESULT_ISTAT
};

u32 kernel_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 vector_number);
u32 wait_idle(u32 status_address, u32 limit);

static void count_a7(void) { R[RESULT_A7]++; }
static void count_a8(void) { R[RESULT_A8]++; }
static void count_a9(void) { R[RESULT_A9]++; }
static void count_aa(void) { R[RESULT_AA]++; }
static void event_0004(void) { R[RESULT_EV_0004]++; }
static void event_8000(void) { R[RESULT_EV_8000]++; }
static void event_2000(void) { R[RESULT_EV_2000]++; }
static void event_8001(void) { R[RESULT_EV_8001]++; }

/* A step routine outside the driver's own: a result the driver treats as a
   failure. */
static u32 step_returns_two(void) { return 2; }

static void critical(u32 which) {
    register u32 a0 __asm__("a0") = which;
    __asm__ volatile("syscall" : "+r"(a0) : : "v0", "memory");
}

static void open_event(u32 spec, void (*handler)(void)) {
    u32 h = kernel_call(0xF0000011u, spec, 0x1000, (u32)handler, 0xB008);
    kernel_call(h, 0, 0, 0, 0xB00C);
}

int main(void) {
    for (u32 i = 0; i < 20; ++i) R[i] = 0;
    KW(0x200 + 4 * 0xA7) = (u32)count_a7;
    KW(0x200 + 4 * 0xA8) = (u32)count_a8;
    KW(0x200 + 4 * 0xA9) = (u32)count_a9;
    KW(0x200 + 4 * 0xAA) = (u32)count_aa;
    open_event(0x0004, event_0004);
    open_event(0x8000, event_8000);
    open_event(0x2000, event_2000);
    open_event(0x8001, event_8001);

    const u32 port = P[0];
    /* The request, as the card requests store it (status byte last). */
    KW(0x4C48) = 0;
    KW(0x4C10 + 4 * port) = P[2];
    KW(0x4C28 + 4 * port) = P[4];
    KW(0x4C18 + 4 * port) = P[1] == 1 ? (u32)step_returns_two : P[1];
    KW(0x4C08 + 4 * port) = P[3];
    KB(0x4C4C + port) = (u8)P[5];
    KW(0x4C44) = P[6];
    KW(0x4BFC) = P[7];
    KW(0x4C04) = P[8];

    /* The transfer start, as the vertical-blank service makes it. */
    critical(1);
    KW(0x4C58) = port;
    KW(0x4C30) = 0;
    KW(0x4C40) = 0;
    KW(0x4C38) = KW(0x4C28 + 4 * port);
    KW(0x4C3C) = 0x4C4C + port;
    KW(0x4C34) = 0x4C20 + 4 * port;
    kernel_call(1, 0xAEB0, 0, 0, 0xC003);
    kernel_call(1, 0xAEB0, 0, 0, 0xC002);
    KW(0x4C48) = 0;
    KW(0x4C50) = 0;
    ((void (*)(u32))0x3834)(1);
    if (P[11]) KW(0x4C50) = 1;
    critical(2);

    if (P[10]) {
        R[RESULT_PASSES] = kernel_call(port, 0, 0, 0, 0xB05D);
    } else {
        R[RESULT_PASSES] = wait_idle(0x4C4C + port, P[9]);
    }
    R[RESULT_DONE] = KB(0x4C4C + port) & 1;
    R[RESULT_STATUS] = KB(0x4C4C + port);
    R[RESULT_RUNNING] = KW(0x4C5C);
    R[RESULT_STEP] = KW(0x4C48);
    R[RESULT_REPORTED] = KW(0x4C50);
    R[RESULT_LAST_PORT] = KW(0x4C54);
    R[RESULT_IMASK] = KW(0xBF801074u);
    R[RESULT_FAST_SWITCH] = KW(0x4C40);
    R[RESULT_FAST_COUNT] = KW(0x4C30);
    R[RESULT_CHECKSUM] = KW(0x4C20 + 4 * port);
    R[RESULT_ISTAT] = KW(0xBF801070u);
    return 0x600D;
}
