/* Card requests for the memory-card file system's tests: a double of B(4Dh),
   B(4Eh), B(4Fh), B(50h), B(58h) (and, when asked, B(07h) and B(20h)) planted
   in the B0 table, and a guest caller of the directory load start A(ACh).

   Words at 0x80100000: +4n the result of call n (B(58h): the port it
   answers); +0x400+4n a frame that call n refuses; +0x800+4n a frame whose
   request ends with the report at +0xA00+4n (once; for B(4Dh) the number,
   counted from 0 in +0x1C8, of the information request); +0x1E0 command (0 plant the doubles, 1 also run
   the load start and drive it); +0x1E4 leave B(07h)/B(20h) to the kernel;
   +0x1E8 the port of the load start; +0x1EC cards present (bit per port
   index); +0x1F0, +0x1F4, +0x1C0, +0x1C4 the pending request (call number,
   port, frame, buffer) in deferred mode; +0x1F8 mode (1: the double moves the frame and reports at once);
   +0x1FC calls recorded; +0x1000 the record, 16 bytes per call. Card images
   at 0x80120000 (port index 0) and 0x80140000 (1). Results of command 1 at
   0x801B0000: load start's result, reads, events 0x0004, 0x8000, 0x2000,
   0x0100 counted by their handlers. */
#include "guest.h"

static volatile u32* guest_array(u32 a) { __asm__("" : "+r"(a)); return (volatile u32*)a; }
#define W(a) (*guest_array(a))
#define BASE 0x80100000u
#define R(i) W(0x801B0000u + 4 * (i))

u32 kernel_call(u32 a0, u32 a1, u32 a2, u32 a3, u32 vector_number);
void card_double(void);

#define INFO_COUNT W(BASE + 0x1C8)

static u8* card_frame(u32 port, u32 frame) { return (u8*)(0x80120000u + (port >> 4) * 0x20000u + frame * 128u); }

/* The driver's part: the frame moved on a good end, then the report. */
static void carry_out(u32 fn, u32 a0, u32 a1, u32 a2) {
    u32 report = 0xA7;
    const u32 key = fn == 0x4D ? INFO_COUNT - 1 : a1;
    if (!(W(BASE + 0x1EC) & (1u << (a0 >> 4)))) {
        report = 0xA9;
    } else if (W(BASE + 0x800 + 4 * fn) == key) {
        report = W(BASE + 0xA00 + 4 * fn);
        W(BASE + 0x800 + 4 * fn) = 0x7FFFFFFFu;
    }
    if (report == 0xA7 && fn == 0x4F) memcpy((void*)a2, card_frame(a0, a1), 128);
    if (report == 0xA7 && fn == 0x4E) memcpy(card_frame(a0, a1), (void*)a2, 128);
    W(BASE + 4 * 0x58) = a0;
    kernel_call(0, 0, 0, 0, 0xA000u | report);
}

u32 card_double_c(u32 a0, u32 a1, u32 a2, u32 fn) {
    const u32 n = W(BASE + 0x1FC);
    W(BASE + 0x1000 + 16 * n) = fn;
    W(BASE + 0x1004 + 16 * n) = a0;
    W(BASE + 0x1008 + 16 * n) = a1;
    W(BASE + 0x100C + 16 * n) = a2;
    W(BASE + 0x1FC) = n + 1;
    const u32 r = W(BASE + 4 * fn);
    const int frame_request = fn == 0x4E || fn == 0x4F;
    if (frame_request && W(BASE + 0x400 + 4 * fn) == a1) return 0;
    if (r == 0 || !(frame_request || fn == 0x4D)) return r;
    if (fn == 0x4D) INFO_COUNT = INFO_COUNT + 1;
    if (W(BASE + 0x1F8) == 1) {
        carry_out(fn, a0, a1, a2);
    } else {
        W(BASE + 0x1F4) = a0;
        W(BASE + 0x1C0) = a1;
        W(BASE + 0x1C4) = a2;
        W(BASE + 0x1F0) = fn;
    }
    return r;
}

static void event_0004(void) { R(2)++; }
static void event_8000(void) { R(3)++; }
static void event_2000(void) { R(4)++; }
static void event_0100(void) { R(5)++; }

static void open_event(u32 spec, void (*handler)(void)) {
    const u32 h = kernel_call(0xF4000001u, spec, 0x1000, (u32)handler, 0xB008);
    kernel_call(h, 0, 0, 0, 0xB00C);
}

int main(void) {
    static const u32 card_calls[] = {0x4D, 0x4E, 0x4F, 0x50, 0x58};
    for (u32 i = 0; i < 5; ++i) W(0x800049CCu + 4 * card_calls[i]) = (u32)card_double;
    if (!W(BASE + 0x1E4)) {
        W(0x800049CCu + 4 * 0x07) = (u32)card_double;
        W(0x800049CCu + 4 * 0x20) = (u32)card_double;
    }
    if (W(BASE + 0x1E0) != 1) return 0x600D;

    for (u32 i = 0; i < 6; ++i) R(i) = 0;
    open_event(0x0004, event_0004);
    open_event(0x8000, event_8000);
    open_event(0x2000, event_2000);
    open_event(0x0100, event_0100);
    R(0) = kernel_call(W(BASE + 0x1E8), 0, 0, 0, 0xA0AC);
    for (u32 round = 0; round < 100 && W(BASE + 0x1F0); ++round) {
        const u32 fn = W(BASE + 0x1F0);
        W(BASE + 0x1F0) = 0;
        if (fn == 0x4F) R(1)++;
        carry_out(fn, W(BASE + 0x1F4), W(BASE + 0x1C0), W(BASE + 0x1C4));
    }
    return 0x600D;
}
