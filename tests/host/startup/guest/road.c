/* The start-up road's guest program: reads the ISO9660 primary volume
   descriptor (LBA 16) through the CD-ROM registers, writes its first 128 bytes
   to memory-card sector 64 through the serial port, and leaves a result block. */
#include "guest.h"

#define CD_INDEX (*(volatile u8*)0x1F801800)
#define CD_CMD (*(volatile u8*)0x1F801801)
#define CD_PARAM (*(volatile u8*)0x1F801802)
#define CD_DATA (*(volatile u8*)0x1F801802)
#define CD_FLAG (*(volatile u8*)0x1F801803)

#define JOY_DATA (*(volatile u8*)0x1F801040)
#define JOY_STAT (*(volatile u16*)0x1F801044)
#define JOY_MODE (*(volatile u16*)0x1F801048)
#define JOY_CTRL (*(volatile u16*)0x1F80104A)
#define JOY_BAUD (*(volatile u16*)0x1F80104E)

/* Result block: magic, status, CD interrupt types, card end status, the
   first 128 bytes of the sector. */
#define RESULT ((volatile u32*)0x800F0000)
#define RESULT_BYTES ((volatile u8*)0x800F0040)
#define MAGIC 0x5EC70AD5u
#define SPIN_LIMIT 4000000u

static u8 sector[2048];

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
    while (CD_INDEX & 0x20) (void)CD_CMD; /* drain the response */
}

static void cd_command(u8 cmd, const u8* params, int count) {
    int i;
    CD_INDEX = 0;
    for (i = 0; i < count; ++i) CD_PARAM = params[i];
    CD_CMD = cmd;
}

static u8 sio_transfer(u8 byte, int wait_ack) {
    u32 n = 0;
    u8 in;
    JOY_DATA = byte;
    while (!(JOY_STAT & 0x0002) && ++n < SPIN_LIMIT) {
    }
    in = JOY_DATA;
    if (wait_ack) {
        n = 0;
        while (!(JOY_STAT & 0x0080) && ++n < SPIN_LIMIT) {
        }
        JOY_CTRL = JOY_CTRL | 0x0010;
    }
    return in;
}

int main(void) {
    static const u8 setloc[3] = {0x00, 0x02, 0x16}; /* LBA 16 + 150 = 00:02:16 */
    u32 f, i;
    u8 chk, end = 0;
    RESULT[0] = 0;
    RESULT[1] = 1;

    cd_command(0x02, setloc, 3);
    RESULT[2] = cd_wait();
    cd_ack();
    cd_command(0x06, 0, 0);
    RESULT[3] = cd_wait(); /* 3: ReadN accepted */
    cd_ack();
    f = cd_wait(); /* 1: data ready */
    RESULT[4] = f;
    if (f != 1) return 2;
    CD_INDEX = 1;
    CD_FLAG = 0x1F;
    CD_INDEX = 0;
    CD_FLAG = 0x80; /* load the sector into the data FIFO */
    for (i = 0; i < 2048; ++i) sector[i] = CD_DATA;
    CD_FLAG = 0x00;
    cd_command(0x09, 0, 0); /* Pause */
    cd_wait();
    cd_ack();
    cd_wait();
    cd_ack();
    for (i = 0; i < 128; ++i) RESULT_BYTES[i] = sector[i];
    RESULT[1] = 2;

    /* Memory card 1, sector 64: the descriptor's first 128 bytes. */
    JOY_MODE = 0x000D;
    JOY_BAUD = 0x0088;
    JOY_CTRL = 0x1003;
    sio_transfer(0x81, 1);
    sio_transfer(0x57, 1);
    sio_transfer(0x00, 1);
    sio_transfer(0x00, 1);
    sio_transfer(0x00, 1); /* sector MSB */
    sio_transfer(0x40, 1); /* sector LSB */
    chk = 0x00 ^ 0x40;
    for (i = 0; i < 128; ++i) {
        sio_transfer(sector[i], 1);
        chk ^= sector[i];
    }
    sio_transfer(chk, 1);
    sio_transfer(0x00, 1);
    sio_transfer(0x00, 1);
    end = sio_transfer(0x00, 0);
    JOY_CTRL = 0x0000;
    RESULT[5] = end;
    RESULT[1] = end == 0x47 ? 0 : 3;
    RESULT[0] = MAGIC;
    return 0;
}
