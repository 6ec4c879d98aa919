/* GTE probe: real commands with COP2 words that name no GTE operation (function
   numbers 0x00 and 0x3C) between them. Results at 0x80190000:
     [0..3]    after RTPS: SXY2, SZ3, MAC0, IR0
     [4..67]   all data then control registers after RTPS
     [68..131] the same after the two unknown words (issued twice each)
     [132..135] after SQR: MAC1, MAC2, MAC3, IR3
     [136]     after NCLIP: MAC0
     [137..138] after AVSZ3: MAC0, OTZ */
#include "guest.h"

#define RESULTS 0x80190000u

#define CTC2(v, r) __asm__ volatile("ctc2 %0, $" #r "\n\tnop" : : "r"(v))
#define MTC2(v, r) __asm__ volatile("mtc2 %0, $" #r "\n\tnop" : : "r"(v))
#define MFC2(r)                                                          \
    ({                                                                   \
        u32 v_;                                                          \
        __asm__ volatile("mfc2 %0, $" #r "\n\tnop" : "=r"(v_));          \
        v_;                                                              \
    })
#define CFC2(r)                                                          \
    ({                                                                   \
        u32 v_;                                                          \
        __asm__ volatile("cfc2 %0, $" #r "\n\tnop" : "=r"(v_));          \
        v_;                                                              \
    })
#define COP2(word) __asm__ volatile("nop\n\tnop\n\tcop2 " #word "\n\tnop\n\tnop")

static u32* out(u32 i) { return (u32*)(RESULTS + 4 * i); }

#define DATA(n) *out(base + n) = MFC2(n)
#define CTRL(n) *out(base + 32 + n) = CFC2(n)

static void dump(u32 base) {
    DATA(0); DATA(1); DATA(2); DATA(3); DATA(4); DATA(5); DATA(6); DATA(7);
    DATA(8); DATA(9); DATA(10); DATA(11); DATA(12); DATA(13); DATA(14); DATA(15);
    DATA(16); DATA(17); DATA(18); DATA(19); DATA(20); DATA(21); DATA(22); DATA(23);
    DATA(24); DATA(25); DATA(26); DATA(27); DATA(28); DATA(29); DATA(30); DATA(31);
    CTRL(0); CTRL(1); CTRL(2); CTRL(3); CTRL(4); CTRL(5); CTRL(6); CTRL(7);
    CTRL(8); CTRL(9); CTRL(10); CTRL(11); CTRL(12); CTRL(13); CTRL(14); CTRL(15);
    CTRL(16); CTRL(17); CTRL(18); CTRL(19); CTRL(20); CTRL(21); CTRL(22); CTRL(23);
    CTRL(24); CTRL(25); CTRL(26); CTRL(27); CTRL(28); CTRL(29); CTRL(30); CTRL(31);
}

int main(void) {
    /* Identity rotation, TRZ 1000, screen offset (160, 120), H 500, depth cue. */
    CTC2(0x00001000, 0);
    CTC2(0, 1);
    CTC2(0x00001000, 2);
    CTC2(0, 3);
    CTC2(0x00001000, 4);
    CTC2(0, 5);
    CTC2(0, 6);
    CTC2(1000, 7);
    CTC2(160 << 16, 24);
    CTC2(120 << 16, 25);
    CTC2(500, 26);
    CTC2(0x100, 27);
    CTC2(0x100000, 28);
    CTC2(0x555, 29); /* ZSF3 */
    MTC2(0x00200010, 0); /* VX0 = 0x10, VY0 = 0x20 */
    MTC2(0, 1);

    COP2(0x0180001); /* RTPS, sf */
    *out(0) = MFC2(14);
    *out(1) = MFC2(19);
    *out(2) = MFC2(24);
    *out(3) = MFC2(8);
    dump(4);

    for (int i = 0; i < 2; ++i) {
        COP2(0x0000000); /* function 0x00 */
        COP2(0x008003C); /* function 0x3C, sf */
    }
    dump(68);

    MTC2(3, 9);
    MTC2(4, 10);
    MTC2(5, 11);
    COP2(0x0000028); /* SQR, no shift */
    *out(132) = MFC2(25);
    *out(133) = MFC2(26);
    *out(134) = MFC2(27);
    *out(135) = MFC2(11);

    MTC2(0, 12);          /* SXY0 = (0, 0) */
    MTC2(10, 13);         /* SXY1 = (10, 0) */
    MTC2(10 << 16, 14);   /* SXY2 = (0, 10) */
    COP2(0x1400006); /* NCLIP */
    *out(136) = MFC2(24);

    MTC2(100, 17);
    MTC2(200, 18);
    MTC2(300, 19);
    COP2(0x158002D); /* AVSZ3 */
    *out(137) = MFC2(24);
    *out(138) = MFC2(7);
    return 0x600D;
}
