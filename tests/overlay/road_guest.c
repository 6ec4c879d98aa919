/* The overlay road test's guest program: reads the sector that holds the
   routine from the disc into RAM at 0x800A0000 by CD-ROM DMA (driving the
   drive's registers itself, its interrupt masked), then calls the routine
   (v0 = a0 * 3 + a1) over and over. The test writes the sector's number over
   the marker word `k_sector` in the disc image.

   Result block (physical 0x1A0000): [0] magic once the routine is loaded,
   [1] calls made, [2] calls whose result was wrong, [3] the step reached
   (1 position set, 2 reading, 3 data ready, 4 transferred, 5 calling),
   [0x10..0x10+99] the results of the first 100 calls. */
#include "guest.h"

#define RESULT ((volatile u32*)0x801A0000)
#define ROUTINE 0x800A0000u
#define MAGIC 0x0FE1A7EDu

#define CD_INDEX (*(volatile u8*)0x1F801800)
#define CD_1 (*(volatile u8*)0x1F801801)
#define CD_2 (*(volatile u8*)0x1F801802)
#define CD_3 (*(volatile u8*)0x1F801803)
#define I_MASK (*(volatile u32*)0x1F801074)
#define DPCR (*(volatile u32*)0x1F8010F0)
#define CD_MADR (*(volatile u32*)0x1F8010B0)
#define CD_BCR (*(volatile u32*)0x1F8010B4)
#define CD_CHCR (*(volatile u32*)0x1F8010B8)

volatile u32 k_sector = 0x21414C53u; /* "SLA!": replaced by the test */

typedef u32 (*Routine)(u32 a, u32 b);

static u8 bcd(u32 v) { return (u8)((v / 10u) << 4 | (v % 10u)); }

/* Waits for the drive's interrupt `want` (1..5) and acknowledges it. */
static void wait_irq(u32 want) {
    for (;;) {
        CD_INDEX = 1;
        const u32 got = CD_3 & 7u;
        if (got) {
            CD_INDEX = 1;
            CD_3 = 0x07;
            if (got == want) return;
        }
    }
}

static void command(u8 cmd, const u8* params, u32 n) {
    CD_INDEX = 0;
    for (u32 i = 0; i < n; ++i) CD_2 = params[i];
    CD_INDEX = 0;
    CD_1 = cmd;
}

int main(void) {
    u32 n = 0;
    RESULT[0] = 0;
    RESULT[1] = 0;
    RESULT[2] = 0;
    RESULT[3] = 0;
    I_MASK = I_MASK & ~4u; /* the drive's interrupt stays with this program */
    const u32 lba = k_sector + 150u;
    const u8 pos[3] = {bcd(lba / 4500u), bcd(lba / 75u % 60u), bcd(lba % 75u)};
    command(0x02, pos, 3); /* Setloc */
    wait_irq(3);
    RESULT[3] = 1;
    command(0x06, 0, 0); /* ReadN */
    wait_irq(3);
    RESULT[3] = 2;
    wait_irq(1);
    RESULT[3] = 3;
    CD_INDEX = 0;
    CD_3 = 0x80; /* the sector into the data buffer */
    DPCR = DPCR | 0x8000u;
    CD_MADR = ROUTINE & 0x1FFFFFu;
    CD_BCR = 0x00010200u; /* 512 words */
    CD_CHCR = 0x11000000u;
    while (CD_CHCR & 0x01000000u) {
    }
    RESULT[3] = 4;
    command(0x09, 0, 0); /* Pause */
    wait_irq(3);
    wait_irq(2);
    RESULT[0] = MAGIC;
    Routine f = (Routine)ROUTINE;
    RESULT[3] = 5;
    for (;;) {
        const u32 i = n & 0xFFFFu;
        const u32 v = f(i, 7);
        if (n < 100) RESULT[0x10 + n] = v;
        if (v != i * 3 + 7) RESULT[2] = RESULT[2] + 1;
        RESULT[1] = ++n;
    }
    return 0;
}
