/* Counts 120 VBlank interrupts by polling the interrupt status register (the
   line is latched there whatever the mask), reads both pads once per VBlank
   through the serial port, and leaves a result block. */
#include "guest.h"

#define I_STAT (*(volatile u32*)0x1F801070)
#define I_MASK (*(volatile u32*)0x1F801074)

#define JOY_DATA (*(volatile u8*)0x1F801040)
#define JOY_STAT (*(volatile u16*)0x1F801044)
#define JOY_MODE (*(volatile u16*)0x1F801048)
#define JOY_CTRL (*(volatile u16*)0x1F80104A)
#define JOY_BAUD (*(volatile u16*)0x1F80104E)

/* Result block: magic, VBlanks counted, then per pad the reads it answered
   (a pad id byte came back) and, of those, the reads with a button held. */
#define RESULT ((volatile u32*)0x800F0000)
#define MAGIC 0x7B1A4C20u
#define SPIN_LIMIT 2000u /* a pad acknowledges within about 100 cycles */

static u8 exchange(u8 byte) {
    u32 n = 0;
    JOY_DATA = byte;
    while (!(JOY_STAT & 0x0002) && ++n < SPIN_LIMIT) {
    }
    n = 0;
    while (!(JOY_STAT & 0x0080) && ++n < SPIN_LIMIT) {
    }
    JOY_CTRL = JOY_CTRL | 0x0010;
    return JOY_DATA;
}

/* A read of the pad on `port`: its id byte in bits 16-23 (0xFF when nothing
   answered) and the two button bytes below. */
static u32 read_pad(u32 port) {
    u32 id, lo, hi;
    JOY_CTRL = 0x1003 | (port << 13);
    (void)exchange(0x01);
    id = exchange(0x42);
    (void)exchange(0x00);
    lo = exchange(0x00);
    hi = exchange(0x00);
    JOY_CTRL = 0;
    return id << 16 | hi << 8 | lo;
}

int main(void) {
    u32 count = 0, port;
    RESULT[0] = 0;
    for (port = 0; port < 2; ++port) RESULT[2 + 2 * port] = RESULT[3 + 2 * port] = 0;
    JOY_MODE = 0x000D;
    JOY_BAUD = 0x0088;
    I_MASK = 0;
    I_STAT = ~1u;
    while (count < 120) {
        if (I_STAT & 1) {
            I_STAT = ~1u;
            ++count;
            for (port = 0; port < 2; ++port) {
                const u32 reply = read_pad(port);
                if ((reply >> 16) != 0xFF) {
                    ++RESULT[2 + 2 * port];
                    if ((reply & 0xFFFF) != 0xFFFF) ++RESULT[3 + 2 * port];
                }
            }
        }
    }
    RESULT[1] = count;
    RESULT[0] = MAGIC;
    return 0;
}
