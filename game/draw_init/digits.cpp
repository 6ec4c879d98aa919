// The digit display of texture 4 (6 x 8 cells at v = 218, 7 pixels apart):
// eight digits of t1 with a minus bar when a2 is negative, the last three
// digits of a2, and one digit. The two multi-digit routines start with guest
// words before their entries, which leave the first quotient's product in HI.
// Each range runs on past the return up to the next routine's first guest
// word; the words after the return are filler that nothing runs.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {

// Reciprocal multipliers and shifts of the powers of ten 10^1 .. 10^7.
constexpr u32 kMul[8] = {0, 0x66666667u, 0x51EB851Fu, 0x10624DD3u, 0x68DB8BADu, 0x14F8B589u, 0x431BDE83u,
                         0x6B5FCA6Bu};
constexpr u32 kShift[8] = {0, 2, 5, 6, 12, 13, 18, 22};

// v0 = r / 10^k truncated: the high word of r x M shifted, plus one for a
// negative r. 7 instructions.
inline void quotient(CPUState* ctx, u32 r, u32 k) {
    lui(ctx, AT, kMul[k] >> 16);
    ori(ctx, AT, AT, kMul[k] & 0xFFFFu);
    mult(ctx, r, AT);
    mfhi(ctx, V0);
    sra(ctx, V0, V0, kShift[k]);
    sra(ctx, V1, r, 31);
    subu(ctx, V0, V0, V1);
}

// v0 = v0 x 10^k by shifts and additions (through t4, t5). 3k instructions.
inline void times_pow10(CPUState* ctx, u32 k) {
    for (u32 i = 0; i < k; ++i) {
        sll(ctx, T4, V0, 3);
        sll(ctx, T5, V0, 1);
        addu(ctx, V0, T4, T5);
    }
}

// With t1 = n and t2 = n mod 10^(top + 1): the digits D(top) .. D0 into the
// frame words sp+0x30 + 4 x (top - k), from pc on. 16 + 3k instructions per
// place k from top down to 1, then one store.
inline void digits_of(CPUState* ctx, u32 pc, u32 top) {
    for (u32 k = top; k >= 1; --k) {
        quotient(ctx, T2, k);                            // D(k) = (n mod 10^(k+1)) / 10^k
        sw(ctx, pc + 28, V0, SP, (s32)(0x30 + 4 * (top - k)));
        quotient(ctx, T1, k);
        times_pow10(ctx, k);
        subu(ctx, T2, T1, V0);                           // n mod 10^k
        pc += 4 * (16 + 3 * k);
    }
    sw(ctx, pc, T2, SP, (s32)(0x30 + 4 * top));          // D0 = n mod 10
}

// Sprite call of digit i: x + 7i, u = 6 x the frame word of index s2.
// 13 instructions up to the delay slot.
inline void digit_call_args(CPUState* ctx) {
    sll(ctx, T0, S2, 2);
    addu(ctx, T0, T0, SP);
    lw(ctx, T0, T0, 0x30);
    nop(ctx);
    sll(ctx, A2, T0, 1);
    sll(ctx, T0, T0, 2);
    addu(ctx, A2, A2, T0);
    sll(ctx, T0, S2, 3);
    subu(ctx, T0, T0, S2);
    addu(ctx, A0, S0, T0);
    move(ctx, A1, S1);
}

}  // namespace

// a0 = x, a1 = y, a2 = sign (bar when negative), t1 = n, HI = high word of
// n x ceil(2^57 / 10^8). Frame 88: outgoing sp+16..24 (width, height, 4),
// s0 x, s1 y, s2 digit index, ra at sp+32..44, digits D7..D0 at sp+48..76.
PSX_GAME_ROUTINE(8001742C, 0x4C0) {
    PSX_GAME_ENTRY(8001742C) {
        PSX_RESUME_AT(800177E8);
        PSX_RESUME_AT(80017800);
        PSX_RESUME_AT(8001780C);
        PSX_RESUME_AT(80017840);
        PSX_RESUME_AT(80017850);
        PSX_RESUME_DEFAULT(8001742C);
    }
    PSX_BLOCK(8001742C, 239);
    addiu(ctx, SP, SP, -0x58);
    sw(ctx, 0x80017430u, S0, SP, 0x20);
    sw(ctx, 0x80017434u, S1, SP, 0x24);
    sw(ctx, 0x80017438u, S2, SP, 0x28);
    sw(ctx, 0x8001743Cu, RA, SP, 0x2C);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    // n mod 10^8 from the quotient whose product the entry words left in HI.
    mfhi(ctx, V0);
    sra(ctx, V0, V0, 25);
    sra(ctx, V1, T1, 31);
    subu(ctx, V0, V0, V1);
    times_pow10(ctx, 8);
    subu(ctx, T2, T1, V0);
    digits_of(ctx, 0x800174BCu, 7);
    addiu(ctx, T0, ZERO, 6);
    sw(ctx, 0x800177D4u, T0, SP, 0x10);
    addiu(ctx, T0, ZERO, 4);
    sw(ctx, 0x800177DCu, T0, SP, 0x18);
    {
        const bool t = bgez(ctx, A2);
        addiu(ctx, T0, ZERO, 1);
        PSX_BRANCH(t, 80017800, 0x800177E8u);
    }
PSX_LABEL(800177E8):
    PSX_BLOCK(800177E8, 6);                         // the minus bar: 6 x 1 from (12, 218)
    sw(ctx, 0x800177E8u, T0, SP, 0x14);
    addiu(ctx, A0, S0, -7);
    addiu(ctx, A1, S1, 4);
    addiu(ctx, A2, ZERO, 12);
    jal(ctx, 0x800177F8u);
    addiu(ctx, A3, ZERO, 218);
    PSX_CALL(0x80016E5Cu);
PSX_LABEL(80017800):
    PSX_BLOCK(80017800, 3);
    addiu(ctx, T0, ZERO, 8);
    sw(ctx, 0x80017804u, T0, SP, 0x14);
    move(ctx, S2, ZERO);
PSX_LABEL(8001780C):
    PSX_BLOCK(8001780C, 13);                        // the eight digits, left to right
    digit_call_args(ctx);
    jal(ctx, 0x80017838u);
    addiu(ctx, A3, ZERO, 218);
    PSX_CALL(0x80016E5Cu);
PSX_LABEL(80017840):
    PSX_BLOCK(80017840, 4);
    addiu(ctx, S2, S2, 1);
    slti(ctx, T0, S2, 8);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8001780C, 0x80017850u);
    }
PSX_LABEL(80017850):
    PSX_BLOCK(80017850, 6);
    lw(ctx, RA, SP, 0x2C);
    lw(ctx, S2, SP, 0x28);
    lw(ctx, S1, SP, 0x24);
    lw(ctx, S0, SP, 0x20);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x58);
        PSX_JUMP_TO(t);
    }
}

// a0 = x, a1 = y, a2 = n, HI = high word of n x 0x10624DD3: the hundreds,
// tens and units of n. Frame as above, digits at sp+48..56.
PSX_GAME_ROUTINE(800178F8, 0x1A8) {
    PSX_GAME_ENTRY(800178F8) {
        PSX_RESUME_AT(80017A14);
        PSX_RESUME_AT(80017A48);
        PSX_RESUME_AT(80017A58);
        PSX_RESUME_DEFAULT(800178F8);
    }
    PSX_BLOCK(800178F8, 71);
    addiu(ctx, SP, SP, -0x58);
    sw(ctx, 0x800178FCu, S0, SP, 0x20);
    sw(ctx, 0x80017900u, S1, SP, 0x24);
    sw(ctx, 0x80017904u, S2, SP, 0x28);
    sw(ctx, 0x80017908u, RA, SP, 0x2C);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    move(ctx, T1, A2);
    mfhi(ctx, V0);
    sra(ctx, V0, V0, 6);
    sra(ctx, V1, T1, 31);
    subu(ctx, V0, V0, V1);
    times_pow10(ctx, 3);
    subu(ctx, T2, T1, V0);                          // n mod 1000
    digits_of(ctx, 0x80017950u, 2);
    addiu(ctx, T0, ZERO, 6);
    sw(ctx, 0x800179FCu, T0, SP, 0x10);
    addiu(ctx, T0, ZERO, 4);
    sw(ctx, 0x80017A04u, T0, SP, 0x18);
    addiu(ctx, T0, ZERO, 8);
    sw(ctx, 0x80017A0Cu, T0, SP, 0x14);
    move(ctx, S2, ZERO);
PSX_LABEL(80017A14):
    PSX_BLOCK(80017A14, 13);
    digit_call_args(ctx);
    jal(ctx, 0x80017A40u);
    addiu(ctx, A3, ZERO, 218);
    PSX_CALL(0x80016E5Cu);
PSX_LABEL(80017A48):
    PSX_BLOCK(80017A48, 4);
    addiu(ctx, S2, S2, 1);
    slti(ctx, T0, S2, 3);
    {
        const bool t = bne(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80017A14, 0x80017A58u);
    }
PSX_LABEL(80017A58):
    PSX_BLOCK(80017A58, 6);
    lw(ctx, RA, SP, 0x2C);
    lw(ctx, S2, SP, 0x28);
    lw(ctx, S1, SP, 0x24);
    lw(ctx, S0, SP, 0x20);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x58);
        PSX_JUMP_TO(t);
    }
}

// a0 = x, a1 = y, a2 = the digit: the cell at u = 6 x a2 (low 16 bits,
// signed), unchecked. Frame 32: outgoing sp+16..24, ra sp+28.
PSX_GAME_ROUTINE(80017AA0, 0x58) {
    PSX_GAME_ENTRY(80017AA0) {
        PSX_RESUME_AT(80017ADC);
        PSX_RESUME_DEFAULT(80017AA0);
    }
    PSX_BLOCK(80017AA0, 15);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x80017AA4u, RA, SP, 0x1C);
    sll(ctx, T0, A2, 1);
    sll(ctx, A2, A2, 2);
    addu(ctx, A2, A2, T0);
    sll(ctx, A2, A2, 16);
    sra(ctx, A2, A2, 16);
    addiu(ctx, T0, ZERO, 6);
    sw(ctx, 0x80017AC0u, T0, SP, 0x10);
    addiu(ctx, T0, ZERO, 8);
    sw(ctx, 0x80017AC8u, T0, SP, 0x14);
    addiu(ctx, T0, ZERO, 4);
    sw(ctx, 0x80017AD0u, T0, SP, 0x18);
    jal(ctx, 0x80017AD4u);
    addiu(ctx, A3, ZERO, 218);
    PSX_CALL(0x80016E5Cu);
PSX_LABEL(80017ADC):
    PSX_BLOCK(80017ADC, 4);
    lw(ctx, RA, SP, 0x1C);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}
