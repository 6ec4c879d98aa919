/* MDEC probe: feeds the MDEC through DMA channel 0, then takes its output
   through channel 1, one job after another. The jobs are at
   0x80180000: a count word, then four words per job:
     input address, input words, output address, output words (0: no output)
   Results at 0x80190000, two words per job: 1 when both transfers finished
   within the bound (0 when one stalled), and the MDEC status word after it. */
#include "guest.h"

#define JOBS 0x80180000u
#define RESULTS 0x80190000u

#define MDEC_CTRL 0x1F801824u
#define DPCR 0x1F8010F0u
#define MADR(n) (0x1F801080u + 0x10u * (n))
#define BCR(n) (0x1F801084u + 0x10u * (n))
#define CHCR(n) (0x1F801088u + 0x10u * (n))

static int wait_channel(u32 n) {
    for (u32 turn = 0; turn < 200000u; ++turn)
        if (!(GUEST_WORD(CHCR(n)) & 0x01000000u)) return 1;
    return 0;
}

int main(void) {
    GUEST_WORD(MDEC_CTRL) = 0x80000000u; /* reset */
    GUEST_WORD(MDEC_CTRL) = 0x60000000u; /* data-in and data-out requests */
    GUEST_WORD(DPCR) = GUEST_WORD(DPCR) | 0x88u; /* channels 0 and 1 on */
    const u32 count = GUEST_WORD(JOBS);
    for (u32 i = 0; i < count; ++i) {
        const u32 in = GUEST_WORD(JOBS + 4 + 16 * i), in_words = GUEST_WORD(JOBS + 8 + 16 * i);
        const u32 outa = GUEST_WORD(JOBS + 12 + 16 * i), out_words = GUEST_WORD(JOBS + 16 + 16 * i);
        GUEST_WORD(MADR(0)) = in;
        GUEST_WORD(BCR(0)) = 1u << 16 | in_words;
        GUEST_WORD(CHCR(0)) = 0x01000201u; /* from RAM, blocks */
        int done = wait_channel(0);
        if (done && out_words) {
            GUEST_WORD(MADR(1)) = outa;
            GUEST_WORD(BCR(1)) = 1u << 16 | out_words;
            GUEST_WORD(CHCR(1)) = 0x01000200u; /* to RAM, blocks */
            done = wait_channel(1);
        }
        GUEST_WORD(RESULTS + 8 * i) = (u32)done;
        GUEST_WORD(RESULTS + 8 * i + 4) = GUEST_WORD(MDEC_CTRL);
        if (!done) break;
    }
    return 0x600D;
}
