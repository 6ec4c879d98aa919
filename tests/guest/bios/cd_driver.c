/* CD driver program: drives the kernel's CD-ROM driver through the A0 table
   as a caller does. Parameters at 0x80180000: mode, then mode-specific words.
   Results at 0x80190000 (see the words below); every CD event of class
   0xF0000003 is opened in handler mode and its deliveries are logged at
   0x801A0000: count, then per delivery spec, state word, DMA countdown,
   sectors left.

   mode 1: install, initialise, position at the three BCD bytes at P[1]
           (unless P[6] is set), read P[2] sectors into P[3] with read mode
           P[4], wait for a delivery of spec P[5].
   mode 2: as 1, but after the read start the driver's recovery reset is
           answered by a second error (a bad command written to the
           controller while the reset is outstanding).
   mode 3: status query, then the refusals of a busy driver and of a full
           parameter FIFO. */
#include "guest.h"

u32 kernel_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 vector_number);

#define P ((volatile u32*)0x80180000u)
#define R ((volatile u32*)0x80190000u)
#define LOG ((volatile u32*)0x801A0000u)
#define STATE GUEST_WORD(0x5F10u)
#define CD_INDEX (*(volatile u8*)0x1F801800u)
#define CD_1 (*(volatile u8*)0x1F801801u)
#define CD_2 (*(volatile u8*)0x1F801802u)
#define CD_3 (*(volatile u8*)0x1F801803u)

static void log_event(u32 spec) {
    u32 n = LOG[0];
    if (n < 60) {
        volatile u32* e = LOG + 1 + 4 * n;
        e[0] = spec;
        e[1] = STATE;
        e[2] = GUEST_WORD(0x5EF8u);
        e[3] = GUEST_WORD(0x5EFCu);
    }
    LOG[0] = n + 1;
}
static void on_10(void) { log_event(0x10); }
static void on_20(void) { log_event(0x20); }
static void on_40(void) { log_event(0x40); }
static void on_80(void) { log_event(0x80); }
static void on_200(void) { log_event(0x200); }
static void on_8000(void) { log_event(0x8000); }

static u32 a_call(u32 n, u32 a0, u32 a1, u32 a2) { return kernel_call(a0, a1, a2, 0, 0xA000u | n); }

/* Spins until a delivery of spec appears in the log (after the first
   `from` deliveries); 1 when seen. */
static u32 wait_event(u32 spec, u32 from) {
    for (u32 i = 0; i < 40000000u; ++i) {
        for (u32 k = from; k < LOG[0] && k < 60; ++k)
            if (LOG[1 + 4 * k] == spec) return 1;
    }
    return 0;
}

static void open_events(void) {
    static void (*const handlers[6])(void) = {on_10, on_20, on_40, on_80, on_200, on_8000};
    static const u32 specs[6] = {0x10, 0x20, 0x40, 0x80, 0x200, 0x8000};
    for (int i = 0; i < 6; ++i) {
        u32 h = kernel_call(0xF0000003u, specs[i], 0x1000, (u32)handlers[i], 0xB008);
        kernel_call(h, 0, 0, 0, 0xB00C);
    }
}

static void start(void) {
    LOG[0] = 0;
    R[0] = a_call(0xA2, 0, 0, 0);                 /* install */
    R[1] = GUEST_WORD(GUEST_WORD(0x80000100u));   /* priority-0 list head */
    open_events();
    R[2] = a_call(0x95, 0, 0, 0);                 /* initialise */
    R[3] = GUEST_WORD(0x1F8010F0u);               /* DPCR */
    R[4] = GUEST_WORD(0x5ED8u);
    R[5] = GUEST_WORD(0x5EDCu);
    R[6] = STATE;
}

int main(void) {
    start();
    if (P[0] == 1 || P[0] == 2) {
        u32 from = LOG[0];
        if (P[6] == 0) {
            R[7] = a_call(0x78, P[1], 0, 0);      /* position */
            R[8] = wait_event(0x20, from);
            R[9] = STATE;
        }
        from = LOG[0];
        R[10] = a_call(0x7E, P[2], P[3], P[4]);   /* read */
        R[11] = STATE;
        u32 i = 0;
        while (STATE == 0xFE && i < 40000000u) ++i;
        R[12] = STATE;                            /* after the set mode's acknowledge */
        if (P[0] == 2) {
            while (STATE != 0x0DDD && i < 80000000u) ++i;
            R[13] = STATE;
            R[14] = GUEST_WORD(0x5EE8u);
            CD_INDEX = 0;
            CD_1 = 0x00;                          /* a command the controller refuses */
            R[15] = wait_event(0x8000, from);
        } else {
            R[15] = wait_event(P[5], from);       /* the read's last event */
        }
        R[16] = STATE;
        R[17] = GUEST_WORD(0x5EE8u);
        R[18] = GUEST_WORD(0x5EEC) & 0xFFFF;      /* error code and status bytes */
    } else if (P[0] == 3) {
        volatile u8* status = (volatile u8*)0x801B0000u;
        status[0] = 0xEE;
        status[1] = 0xEE;
        u32 from = LOG[0];
        R[7] = a_call(0x7C, (u32)status, 0, 0);   /* status query */
        R[8] = wait_event(0x20, from);
        R[9] = status[0];
        from = LOG[0];
        R[10] = a_call(0x7E, 1, 0x801C0000u, 0x80);
        R[11] = a_call(0x7C, (u32)(status + 1), 0, 0);  /* busy: refused */
        R[12] = a_call(0x78, 0x801B0010u, 0, 0);
        R[13] = a_call(0x81, 0x80, 0, 0);
        R[14] = wait_event(0x20, from);
        R[15] = status[1];
        /* A read of no sectors and a full parameter FIFO are refused. */
        GUEST_WORD(0x5EFCu) = 0x1234;
        R[16] = a_call(0x7E, 0xFFFFFFFFu, 0x801C0000u, 0x80);
        R[17] = GUEST_WORD(0x5EFCu);
        CD_INDEX = 0;
        for (int k = 0; k < 16; ++k) CD_2 = 0x55;
        R[18] = a_call(0x78, 0x801B0010u, 0, 0);
        R[19] = a_call(0x81, 0x1A0, 0, 0);
        R[20] = GUEST_WORD(0x5EF0u);
        R[21] = a_call(0x7E, 3, 0x801C0000u, 0x30);
        R[22] = GUEST_WORD(0x5EFCu);
        R[23] = GUEST_WORD(0x5F04u);
        R[24] = STATE;
        CD_INDEX = 1;
        CD_3 = 0x40;                              /* empties the parameter FIFO */
        R[25] = a_call(0x81, 0x80, 0, 0);         /* accepted again */
    }
    return 0x600D;
}
