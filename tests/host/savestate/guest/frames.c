/* The savestate tests' guest program: reads the disc's volume descriptor
   through the CD-ROM registers, keys SPU voice 0, then counts frames by
   polling the VBlank interrupt line, drawing a rectangle whose colour follows
   the count each frame. Between frames it publishes the count; a host hook
   reads the command word and the count. It ends after FRAME_LIMIT frames (the
   limit word, set by the test, or 60). */
#include "guest.h"

#define CD_INDEX (*(volatile u8*)0x1F801800)
#define CD_CMD (*(volatile u8*)0x1F801801)
#define CD_PARAM (*(volatile u8*)0x1F801802)
#define CD_DATA (*(volatile u8*)0x1F801802)
#define CD_FLAG (*(volatile u8*)0x1F801803)
#define I_STAT (*(volatile u32*)0x1F801070)
#define GP0 (*(volatile u32*)0x1F801810)
#define GP1 (*(volatile u32*)0x1F801814)
#define SPU16(off) (*(volatile u16*)(0x1F801C00 + (off)))

/* Result block: magic, frame count, CD status, descriptor bytes 1..4, the
   frame limit (set from outside), a loop counter. */
#define RESULT ((volatile u32*)0x800F0000)
#define MAGIC 0x5A7E5A7Eu
#define SPIN_LIMIT 4000000u

static u32 cd_wait(void) {
    u32 n = 0, f;
    do {
        CD_INDEX = 1;
        f = CD_FLAG & 7;
    } while (f == 0 && ++n < SPIN_LIMIT);
    return f;
}

static void cd_ack(void) {
    CD_INDEX = 1;
    CD_FLAG = 0x1F;
    CD_INDEX = 0;
    while (CD_INDEX & 0x20) (void)CD_CMD;
}

static u32 read_descriptor(void) {
    static const u8 setloc[3] = {0x00, 0x02, 0x16};
    u32 i, word = 0;
    CD_INDEX = 0;
    for (i = 0; i < 3; ++i) CD_PARAM = setloc[i];
    CD_CMD = 0x02;
    cd_wait();
    cd_ack();
    CD_INDEX = 0;
    CD_CMD = 0x06;
    cd_wait();
    cd_ack();
    if (cd_wait() != 1) return 0;
    CD_INDEX = 1;
    CD_FLAG = 0x1F;
    CD_INDEX = 0;
    CD_FLAG = 0x80;
    for (i = 0; i < 8; ++i) {
        u8 b = CD_DATA;
        if (i >= 1 && i <= 4) word |= (u32)b << (8 * (i - 1));
    }
    CD_FLAG = 0x00;
    CD_INDEX = 0;
    CD_CMD = 0x09;
    cd_wait();
    cd_ack();
    cd_wait();
    cd_ack();
    return word;
}

static void key_voice(void) {
    SPU16(0x1AA) = 0xC000;  /* SPU on, unmuted */
    SPU16(0x180) = 0x3FFF;  /* main volume */
    SPU16(0x182) = 0x3FFF;
    SPU16(0x000) = 0x3FFF;  /* voice 0 volume */
    SPU16(0x002) = 0x3FFF;
    SPU16(0x004) = 0x1000;  /* pitch 44.1 kHz */
    SPU16(0x006) = 0x0200;  /* start address 0x1000 */
    SPU16(0x008) = 0x80FF;  /* ADSR */
    SPU16(0x00A) = 0x1FC0;
    SPU16(0x188) = 0x0001;  /* key on voice 0 */
    SPU16(0x18A) = 0x0000;
}

/* The VBlank test, copied below 0x10000 and called once per spin: a call
   that leaves the interpreted program goes through the dispatcher, whose
   return is an interrupt-check point, as translated code has one at each
   block end. */
#define PENDING_CODE ((volatile u32*)0x8000F000)
typedef u32 (*PendingFn)(void);
static void install_pending(void) {
    PENDING_CODE[0] = 0x3C081F80u; /* lui  t0, 0x1F80 */
    PENDING_CODE[1] = 0x8D021070u; /* lw   v0, 0x1070(t0) */
    PENDING_CODE[2] = 0x03E00008u; /* jr   ra */
    PENDING_CODE[3] = 0x30420001u; /* andi v0, v0, 1 */
}

static __attribute__((noinline)) void draw(u32 frame) {
    GP0 = 0x02000000u | ((frame * 8) & 0xFF) | (((frame * 3) & 0xFF) << 8);
    GP0 = ((frame & 63) << 16) | (frame & 127);
    GP0 = (16u << 16) | 32u;
}

int main(void) {
    u32 frame = 0, limit;
    RESULT[0] = 0;
    RESULT[1] = 0;
    RESULT[3] = read_descriptor();
    RESULT[2] = 1;
    GP1 = 0x03000000u; /* display on */
    key_voice();
    install_pending();
    I_STAT = ~1u;
    limit = RESULT[5] ? RESULT[5] : 60;
    while (frame < limit) {
        u32 spins = 0;
        while (!((PendingFn)PENDING_CODE)() && ++spins < SPIN_LIMIT) RESULT[6] = RESULT[6] + 1;
        I_STAT = ~1u;
        ++frame;
        draw(frame);
        RESULT[1] = frame;
        limit = RESULT[5] ? RESULT[5] : 60;
    }
    RESULT[0] = MAGIC;
    return 0;
}
