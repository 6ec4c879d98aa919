/* CD-ROM file driver: installs drive doubles in the A0 table when the test
   asks, then runs the call records that the test placed at 0x80180000 (the
   layout of kcall_driver.c) and leaves per call v0, the error word 0x4BF0
   and the number of A(A1h) reports so far at 0x80190000 (eight words each).

   Records (five words each, after a count word):
     fn a0 a1 a2 a3
   fn = 0xFE000000 | vector << 8 | number   a kernel call through 0xA0, 0xB0
                                            or 0xC0 with t1 = number
   fn = 0xFF000001                          store: word a1 at address a0
   fn = anything else                       a call of that address

   Drive doubles (control block at 0x80170000, words):
     +0x00 install: 1 the drive calls A(78h) A(7Ch) A(7Eh) A(95h) A(A2h)
           A(A3h), 2 the report A(A1h) (a log), 3 both
     +0x04 guest address of the disc's logical sector 0, +0x08 its sectors
     +0x0C the status byte A(7Ch) stores
     +0x10 seek refusals to come, +0x14 status refusals, +0x18 read refusals
     +0x1C the event that ends a seek (0: 0x20), +0x20 a status command (0: 0x20)
     +0x24 reads to end with the failed event before one succeeds
     +0x28 the event that ends a read that is not failed (0: 0x20 with data)
     +0x2C A(95h) answers of 0 before 1
     +0x30 calls of A(78h), +0x34 A(7Ch), +0x38 A(7Eh), +0x3C A(95h),
     +0x40 A(A2h), +0x44 A(A3h), +0x48 the last read's count, +0x4C its mode
     +0x100 reports: count, then (a0, a1) pairs (at most 120)
     +0x500 seek positions: count, then one word per seek (minute, second,
           frame in its low three bytes; at most 250) */
#include "guest.h"

#define CASES 0x80180000u
#define RESULTS 0x80190000u
#define CTL ((volatile u32*)0x80170000u)

u32 kernel_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 vector_number);

static u32 s_lba;

static void deliver(u32 spec) { kernel_call(0xF0000003u, spec, 0, 0, 0xB000u | 0x07u); }

static u32 from_bcd(u8 b) { return (b >> 4) * 10u + (b & 15u); }

static u32 drive_seek(const u8* pos) {
    CTL[0x30 / 4]++;
    volatile u32* log = &CTL[0x500 / 4];
    if (log[0] < 250) log[1 + log[0]++] = pos[0] | pos[1] << 8 | pos[2] << 16;
    if (CTL[0x10 / 4] != 0) {
        CTL[0x10 / 4]--;
        return 0;
    }
    s_lba = from_bcd(pos[0]) * 4500u + from_bcd(pos[1]) * 75u + from_bcd(pos[2]) - 150u;
    deliver(CTL[0x1C / 4] ? CTL[0x1C / 4] : 0x20u);
    return 1;
}

static u32 drive_status(u8* out) {
    CTL[0x34 / 4]++;
    if (CTL[0x14 / 4] != 0) {
        CTL[0x14 / 4]--;
        return 0;
    }
    *out = (u8)CTL[0x0C / 4];
    deliver(CTL[0x20 / 4] ? CTL[0x20 / 4] : 0x20u);
    return 1;
}

static u32 drive_read(u32 count, u8* dest, u32 mode) {
    CTL[0x38 / 4]++;
    CTL[0x48 / 4] = count;
    CTL[0x4C / 4] = mode;
    if (CTL[0x18 / 4] != 0) {
        CTL[0x18 / 4]--;
        return 0;
    }
    if (CTL[0x24 / 4] != 0) {
        CTL[0x24 / 4]--;
        deliver(0x8000u);
        return 1;
    }
    if (CTL[0x28 / 4] != 0) {
        deliver(CTL[0x28 / 4]);
        return 1;
    }
    if (count != 0 && s_lba + count > CTL[0x08 / 4]) {  /* past the disc: not there */
        deliver(0x8000u);
        return 1;
    }
    memcpy(dest, (const u8*)(CTL[0x04 / 4] + 2048u * s_lba), 2048u * count);
    deliver(0x20u);
    return 1;
}

static u32 drive_init(void) {
    CTL[0x3C / 4]++;
    if (CTL[0x2C / 4] != 0) {
        CTL[0x2C / 4]--;
        return 0;
    }
    return 1;
}

static u32 events_open(void) {
    CTL[0x40 / 4]++;
    return 0;
}

static u32 events_closed(void) {
    CTL[0x44 / 4]++;
    return 0;
}

static u32 report(u32 klass, u32 code) {
    volatile u32* log = &CTL[0x100 / 4];
    if (log[0] < 120) {
        log[1 + 2 * log[0]] = klass;
        log[2 + 2 * log[0]] = code;
        log[0]++;
    }
    return 0;
}

typedef u32 (*call4)(u32, u32, u32, u32);

int main(void) {
    volatile u32* a0_table = (volatile u32*)0x80000200u; /* the A0 table in kernel RAM */
    if (CTL[0] & 1u) {
        a0_table[0x78] = (u32)drive_seek;
        a0_table[0x7C] = (u32)drive_status;
        a0_table[0x7E] = (u32)drive_read;
        a0_table[0x95] = (u32)drive_init;
        a0_table[0xA2] = (u32)events_open;
        a0_table[0xA3] = (u32)events_closed;
    }
    if (CTL[0] & 2u) a0_table[0xA1] = (u32)report;
    const u32 count = GUEST_WORD(CASES);
    for (u32 i = 0; i < count; ++i) {
        volatile u32* c = (volatile u32*)(CASES + 4 + 20 * i);
        volatile u32* r = (volatile u32*)(RESULTS + 32 * i);
        const u32 fn = c[0];
        u32 v0;
        if ((fn >> 24) == 0xFEu) {
            v0 = kernel_call(c[1], c[2], c[3], c[4], fn & 0xFFFFu);
        } else if (fn == 0xFF000001u) {
            *(volatile u32*)c[1] = c[2];
            v0 = 0;
        } else {
            v0 = ((call4)fn)(c[1], c[2], c[3], c[4]);
        }
        r[0] = v0;
        r[1] = GUEST_WORD(0x4BF0u);
        r[2] = CTL[0x100 / 4];
    }
    return 0x600D;
}
