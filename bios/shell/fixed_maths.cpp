// The shell's 8.24 fixed-point maths: the rotation matrix about one axis, the
// matrix product, the scaling of a matrix, the vector transform, the third
// component of a transformed vector and the 8.24 division. Every product keeps
// bits 24..55 of the signed 64-bit MULT result ((HI << 8) + (LO >> 24)); sums
// wrap. Matrices are nine row-major words, vectors three words.
#include "bios/shell/shell_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {

// The guest's fixed-point product: mult x, y; mfhi d; mflo lo; sll d, d, 8;
// srl lo, lo, 24; or d, d, lo.
void fixed_product(CPUState* ctx, u32 d, u32 lo, u32 x, u32 y) {
    mult(ctx, x, y);
    mfhi(ctx, d);
    mflo(ctx, lo);
    sll(ctx, d, d, 8);
    srl(ctx, lo, lo, 24);
    or_(ctx, d, d, lo);
}

// acc := the product of x and y, formed in v0 with v1 and moved over.
void fixed_first(CPUState* ctx, u32 acc, u32 x, u32 y) {
    fixed_product(ctx, V0, V1, x, y);
    move(ctx, acc, V0);
}

// acc += the product of x and y, formed in v0 with v1.
void fixed_term(CPUState* ctx, u32 acc, u32 x, u32 y) {
    fixed_product(ctx, V0, V1, x, y);
    addu(ctx, acc, acc, V0);
}

}  // namespace

// Rotation builder: a0 = matrix, a1 = angle, a2 = axis (0 X, 1 Y, 2 Z; any
// other writes nothing). Sine = lookup((angle - 512) mod 2048), cosine =
// lookup(angle). Keeps ra in a 24-byte frame; a3 holds the matrix, t0 the
// sine, v0 the cosine, t2 one and t3 the negated sine.
PSX_BIOS_ROUTINE(1FC0C3C0, 0xE8) {
    PSX_BIOS_ENTRY(1FC0C3C0) {
        PSX_RESUME_AT(BFC0C3DC);
        PSX_RESUME_AT(BFC0C3E0);
        PSX_RESUME_AT(BFC0C3E8);
        PSX_RESUME_AT(BFC0C3F4);
        PSX_RESUME_AT(BFC0C400);
        PSX_RESUME_AT(BFC0C408);
        PSX_RESUME_AT(BFC0C410);
        PSX_RESUME_AT(BFC0C434);
        PSX_RESUME_AT(BFC0C438);
        PSX_RESUME_AT(BFC0C448);
        PSX_RESUME_AT(BFC0C450);
        PSX_RESUME_AT(BFC0C47C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0C3C0, 7);
    addiu(ctx, SP, SP, -24);                    // 80031EC0
    bios_sw(ctx, 0x80031EC4u, RA, SP, 20);      // 80031EC4
    move(ctx, A3, A0);                          // 80031EC8 the matrix
    andi(ctx, V0, A1, 0x600);                   // 80031ECC
    andi(ctx, A0, A1, 0x7FF);                   // 80031ED0 k
    {
        const bool t = bne(ctx, V0, ZERO);      // 80031ED4
        lui(ctx, T2, 0x0100);                   // 80031ED8 one
        SHELL_BRANCH(t, BFC0C3E0, BFC0C3DC);
    }
PSX_LABEL(BFC0C3DC):
    SHELL_BLOCK(BFC0C3DC, 1);
    addiu(ctx, A0, A0, 2048);                   // 80031EDC k + 1536 after the next
    SHELL_GOTO(BFC0C3E0);
PSX_LABEL(BFC0C3E0):
    SHELL_BLOCK(BFC0C3E0, 2);
    jal(ctx, 0x80031EE0u);                      // 80031EE0 lookup
    addiu(ctx, A0, A0, -512);                   // 80031EE4
    PSX_CALL(0x80031E54u);
PSX_LABEL(BFC0C3E8):
    SHELL_BLOCK(BFC0C3E8, 3);
    move(ctx, T0, V0);                          // 80031EE8 s
    jal(ctx, 0x80031EECu);                      // 80031EEC lookup
    move(ctx, A0, A1);                          // 80031EF0 the angle as passed
    PSX_CALL(0x80031E54u);
PSX_LABEL(BFC0C3F4):
    SHELL_BLOCK(BFC0C3F4, 3);                   // v0 = c
    addiu(ctx, V1, A2, -1);                     // 80031EF4
    {
        const bool t = beq(ctx, V1, ZERO);      // 80031EF8 axis 1
        addiu(ctx, V1, A2, -2);                 // 80031EFC
        SHELL_BRANCH(t, BFC0C448, BFC0C400);
    }
PSX_LABEL(BFC0C400):
    SHELL_BLOCK(BFC0C400, 2);
    {
        const bool t = beq(ctx, V1, ZERO);      // 80031F00 axis 2
        subu(ctx, T3, ZERO, T0);                // 80031F04 -s
        SHELL_BRANCH(t, BFC0C47C, BFC0C408);
    }
PSX_LABEL(BFC0C408):
    SHELL_BLOCK(BFC0C408, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 80031F08 no axis: nothing written
        nop(ctx);                               // 80031F0C
        SHELL_BRANCH(t, BFC0C438, BFC0C410);
    }
PSX_LABEL(BFC0C410):
    SHELL_BLOCK(BFC0C410, 9);                   // axis 0
    bios_sw(ctx, 0x80031F10u, T2, A3, 0);       // 80031F10 (0,0) 1
    bios_sw(ctx, 0x80031F14u, ZERO, A3, 4);     // 80031F14
    bios_sw(ctx, 0x80031F18u, ZERO, A3, 8);     // 80031F18
    bios_sw(ctx, 0x80031F1Cu, ZERO, A3, 12);    // 80031F1C
    bios_sw(ctx, 0x80031F20u, V0, A3, 16);      // 80031F20 (1,1) c
    bios_sw(ctx, 0x80031F24u, T0, A3, 20);      // 80031F24 (1,2) s
    bios_sw(ctx, 0x80031F28u, ZERO, A3, 24);    // 80031F28
    bios_sw(ctx, 0x80031F2Cu, T3, A3, 28);      // 80031F2C (2,1) -s
    bios_sw(ctx, 0x80031F30u, V0, A3, 32);      // 80031F30 (2,2) c
    SHELL_GOTO(BFC0C434);
PSX_LABEL(BFC0C434):
    SHELL_BLOCK(BFC0C434, 1);
    nop(ctx);                                   // 80031F34
    SHELL_GOTO(BFC0C438);
PSX_LABEL(BFC0C438):
    SHELL_BLOCK(BFC0C438, 4);
    bios_lw(ctx, 0x80031F38u, RA, SP, 20);      // 80031F38
    nop(ctx);                                   // 80031F3C
    {
        const u32 t = jr(ctx, RA);              // 80031F40
        addiu(ctx, SP, SP, 24);                 // 80031F44
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0C448):
    SHELL_BLOCK(BFC0C448, 2);                   // axis 1
    subu(ctx, T3, ZERO, T0);                    // 80031F48 -s
    bios_sw(ctx, 0x80031F4Cu, V0, A3, 0);       // 80031F4C (0,0) c
    SHELL_GOTO(BFC0C450);
PSX_LABEL(BFC0C450):
    SHELL_BLOCK(BFC0C450, 9);
    bios_sw(ctx, 0x80031F50u, ZERO, A3, 4);     // 80031F50
    bios_sw(ctx, 0x80031F54u, T3, A3, 8);       // 80031F54 (0,2) -s
    bios_sw(ctx, 0x80031F58u, ZERO, A3, 12);    // 80031F58
    bios_sw(ctx, 0x80031F5Cu, T2, A3, 16);      // 80031F5C (1,1) 1
    bios_sw(ctx, 0x80031F60u, ZERO, A3, 20);    // 80031F60
    bios_sw(ctx, 0x80031F64u, T0, A3, 24);      // 80031F64 (2,0) s
    bios_sw(ctx, 0x80031F68u, ZERO, A3, 28);    // 80031F68
    j(ctx);                                     // 80031F6C
    bios_sw(ctx, 0x80031F70u, V0, A3, 32);      // 80031F70 (2,2) c
    SHELL_GOTO(BFC0C438);
PSX_LABEL(BFC0C47C):
    SHELL_BLOCK(BFC0C47C, 10);                  // axis 2
    bios_sw(ctx, 0x80031F7Cu, V0, A3, 0);       // 80031F7C (0,0) c
    bios_sw(ctx, 0x80031F80u, T0, A3, 4);       // 80031F80 (0,1) s
    bios_sw(ctx, 0x80031F84u, ZERO, A3, 8);     // 80031F84
    bios_sw(ctx, 0x80031F88u, T3, A3, 12);      // 80031F88 (1,0) -s
    bios_sw(ctx, 0x80031F8Cu, V0, A3, 16);      // 80031F8C (1,1) c
    bios_sw(ctx, 0x80031F90u, ZERO, A3, 20);    // 80031F90
    bios_sw(ctx, 0x80031F94u, ZERO, A3, 24);    // 80031F94
    bios_sw(ctx, 0x80031F98u, ZERO, A3, 28);    // 80031F98
    j(ctx);                                     // 80031F9C
    bios_sw(ctx, 0x80031FA0u, T2, A3, 32);      // 80031FA0 (2,2) 1
    SHELL_GOTO(BFC0C438);
}

// Matrix product: a0 = A, a1 = B, a2 = C := B x A. All eighteen inputs are
// loaded first (A into t0-t8, B into t9, s0-s6 and a3), so C may be A or B;
// s0-s6 are saved in a 32-byte frame. Each element's first product is formed
// in a0 itself, the other two in v0 and added: 20 words and its store, so the
// nine elements and the frame fill the routine's 224 words. One straight block.
PSX_BIOS_ROUTINE(1FC0C4A8, 0x380) {
    PSX_BIOS_ENTRY(1FC0C4A8) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0C4A8, 224);
    u32 pc = 0x80031FA8u;
    addiu(ctx, SP, SP, -32);
    pc += 4;
    static const u32 saved[7] = {S0, S1, S2, S3, S4, S5, S6};
    for (u32 i = 0; i < 7; ++i, pc += 4) bios_sw(ctx, pc, saved[i], SP, 4 + 4 * (s32)i);
    static const u32 a_reg[9] = {T0, T1, T2, T3, T4, T5, T6, T7, T8};
    static const u32 b_reg[9] = {T9, S0, S1, S2, S3, S4, S5, S6, A3};
    for (u32 i = 0; i < 9; ++i, pc += 4) bios_lw(ctx, pc, a_reg[i], A0, 4 * (s32)i);
    for (u32 i = 0; i < 9; ++i, pc += 4) bios_lw(ctx, pc, b_reg[i], A1, 4 * (s32)i);
    for (u32 r = 0; r < 3; ++r) {
        for (u32 c = 0; c < 3; ++c) {
            // k = 1, 0, 2; k = 0, 1, 2 for element (2, 2).
            static const u32 order_first[3] = {1, 0, 2};
            static const u32 order_last[3] = {0, 1, 2};
            const u32* k = (r == 2 && c == 2) ? order_last : order_first;
            fixed_product(ctx, A0, V1, b_reg[3 * r + k[0]], a_reg[3 * k[0] + c]);
            fixed_term(ctx, A0, b_reg[3 * r + k[1]], a_reg[3 * k[1] + c]);
            fixed_term(ctx, A0, b_reg[3 * r + k[2]], a_reg[3 * k[2] + c]);
            pc += 80;
            bios_sw(ctx, pc, A0, A2, 4 * (s32)(3 * r + c));
            pc += 4;
        }
    }
    for (u32 i = 0; i < 7; ++i, pc += 4) bios_lw(ctx, pc, saved[i], SP, 4 + 4 * (s32)i);
    const u32 t = jr(ctx, RA);
    addiu(ctx, SP, SP, 32);
    PSX_JUMP_TO(t);
}

// Scaling: a0 = M, a1 = s (8.24); each element in order replaced in place by
// its product with s. One straight block.
PSX_BIOS_ROUTINE(1FC0C828, 0x148) {
    PSX_BIOS_ENTRY(1FC0C828) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0C828, 74);
    u32 pc = 0x80032328u;
    for (s32 i = 0; i < 9; ++i) {
        bios_lw(ctx, pc, V0, A0, 4 * i);
        fixed_product(ctx, V0, V1, A1, V0);
        bios_sw(ctx, pc + 28, V0, A0, 4 * i);
        pc += 32;
    }
    const u32 t = jr(ctx, RA);
    nop(ctx);
    PSX_JUMP_TO(t);
}

// Vector transform: a0 = M, a1 = V, a2 = W := M x V. V (t0-t2) and M (t3-t9,
// a3, a0) are loaded whole first, so W may be V; the rows are formed in the
// order 1, 2, 0, each as V[1]M[r][1] + V[0]M[r][0] + V[2]M[r][2] in a1, and
// stored as they come, W[0] before the return. One straight block of the
// routine's 80 words.
PSX_BIOS_ROUTINE(1FC0C970, 0x140) {
    PSX_BIOS_ENTRY(1FC0C970) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0C970, 80);
    u32 pc = 0x80032470u;
    static const u32 v_reg[3] = {T0, T1, T2};
    static const u32 m_reg[9] = {T3, T4, T5, T6, T7, T8, T9, A3, A0};
    for (u32 i = 0; i < 3; ++i, pc += 4) bios_lw(ctx, pc, v_reg[i], A1, 4 * (s32)i);
    for (u32 i = 0; i < 9; ++i, pc += 4) bios_lw(ctx, pc, m_reg[i], A0, 4 * (s32)i);  // a0's own word last
    static const u32 rows[3] = {1, 2, 0};
    for (u32 n = 0; n < 3; ++n) {
        const u32 r = rows[n];
        fixed_first(ctx, A1, v_reg[1], m_reg[3 * r + 1]);
        fixed_term(ctx, A1, v_reg[0], m_reg[3 * r + 0]);
        fixed_term(ctx, A1, v_reg[2], m_reg[3 * r + 2]);
        pc += 84;
        bios_sw(ctx, pc, A1, A2, 4 * (s32)r);
        pc += 4;
    }
    const u32 t = jr(ctx, RA);                  // 800325A8
    nop(ctx);                                   // 800325AC
    PSX_JUMP_TO(t);
}

// Third component: a0 = M, a1 = V -> v0 = V[1]M[2][1] + V[0]M[2][0] + M[2][2]V[2].
// Writes no memory. One straight block.
PSX_BIOS_ROUTINE(1FC0CAB0, 0x70) {
    PSX_BIOS_ENTRY(1FC0CAB0) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0CAB0, 28);
    bios_lw(ctx, 0x800325B0u, T0, A1, 0);       // V[0]
    bios_lw(ctx, 0x800325B4u, T1, A1, 4);       // V[1]
    bios_lw(ctx, 0x800325B8u, T2, A1, 8);       // V[2]
    bios_lw(ctx, 0x800325BCu, T3, A0, 24);      // M[2][0]
    bios_lw(ctx, 0x800325C0u, T4, A0, 28);      // M[2][1]
    bios_lw(ctx, 0x800325C4u, T5, A0, 32);      // M[2][2]
    fixed_first(ctx, A2, T1, T4);
    fixed_term(ctx, A2, T0, T3);
    fixed_product(ctx, V0, V1, T5, T2);
    const u32 t = jr(ctx, RA);
    addu(ctx, V0, A2, V0);
    PSX_JUMP_TO(t);
}

// 8.24 division: a0 = a, a1 = b -> v0 = a x 2^24 / b truncated toward zero
// (low 32 bits). Magnitudes with a sign in t0; N = (t1, t2) the numerator, D =
// (t3, t4) the divisor, B = (t6, t5) its weight, q in v1. The divisor guard
// behind the DIVU returns 0 for b = 0 instead of ending the program.
PSX_BIOS_ROUTINE(1FC0CB20, 0x120) {
    PSX_BIOS_ENTRY(1FC0CB20) {
        PSX_RESUME_AT(BFC0CB28);
        PSX_RESUME_AT(BFC0CB30);
        PSX_RESUME_AT(BFC0CB38);
        PSX_RESUME_AT(BFC0CB40);
        PSX_RESUME_AT(BFC0CB54);
        PSX_RESUME_AT(BFC0CB5C);
        PSX_RESUME_AT(BFC0CB60);
        PSX_RESUME_AT(BFC0CB78);
        PSX_RESUME_AT(BFC0CB84);
        PSX_RESUME_AT(BFC0CB88);
        PSX_RESUME_AT(BFC0CBA4);
        PSX_RESUME_AT(BFC0CBAC);
        PSX_RESUME_AT(BFC0CBB4);
        PSX_RESUME_AT(BFC0CBBC);
        PSX_RESUME_AT(BFC0CBC4);
        PSX_RESUME_AT(BFC0CBCC);
        PSX_RESUME_AT(BFC0CBD4);
        PSX_RESUME_AT(BFC0CBD8);
        PSX_RESUME_AT(BFC0CBE0);
        PSX_RESUME_AT(BFC0CBE8);
        PSX_RESUME_AT(BFC0CBF0);
        PSX_RESUME_AT(BFC0CC08);
        PSX_RESUME_AT(BFC0CC0C);
        PSX_RESUME_AT(BFC0CC30);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0CB20, 2);
    {
        const bool t = bgez(ctx, A0);           // 80032620
        addiu(ctx, T0, ZERO, 1);                // 80032624 sign
        SHELL_BRANCH(t, BFC0CB30, BFC0CB28);
    }
PSX_LABEL(BFC0CB28):
    SHELL_BLOCK(BFC0CB28, 2);
    subu(ctx, A0, ZERO, A0);                    // 80032628
    addiu(ctx, T0, ZERO, -1);                   // 8003262C
    SHELL_GOTO(BFC0CB30);
PSX_LABEL(BFC0CB30):
    SHELL_BLOCK(BFC0CB30, 2);
    {
        const bool t = bgez(ctx, A1);           // 80032630
        nop(ctx);                               // 80032634
        SHELL_BRANCH(t, BFC0CB40, BFC0CB38);
    }
PSX_LABEL(BFC0CB38):
    SHELL_BLOCK(BFC0CB38, 2);
    subu(ctx, A1, ZERO, A1);                    // 80032638
    subu(ctx, T0, ZERO, T0);                    // 8003263C
    SHELL_GOTO(BFC0CB40);
PSX_LABEL(BFC0CB40):
    SHELL_BLOCK(BFC0CB40, 5);
    sra(ctx, T1, A0, 8);                        // 80032640 N.hi
    sll(ctx, T2, A0, 24);                       // 80032644 N.lo
    sltu(ctx, V0, T1, A1);                      // 80032648
    {
        const bool t = bne(ctx, V0, ZERO);      // 8003264C N.hi < b: no reduction
        move(ctx, T3, ZERO);                    // 80032650 D.hi
        SHELL_BRANCH(t, BFC0CB78, BFC0CB54);
    }
PSX_LABEL(BFC0CB54):
    SHELL_BLOCK(BFC0CB54, 2);
    {
        const bool t = bne(ctx, A1, ZERO);      // 80032654
        divu(ctx, T1, A1);                      // 80032658
        SHELL_BRANCH(t, BFC0CB60, BFC0CB5C);
    }
PSX_LABEL(BFC0CB5C):
    // The zero-divisor guard: 0 instead of the fatal break.
    SHELL_BLOCK(BFC0CB5C, 1);
    move(ctx, V0, ZERO);                        // 8003265C
    PSX_JUMP_TO(ctx->gpr[RA]);
PSX_LABEL(BFC0CB60):
    SHELL_BLOCK(BFC0CB60, 6);
    mflo(ctx, V0);                              // 80032660
    mult(ctx, V0, A1);                          // 80032664
    mflo(ctx, V0);                              // 80032668
    subu(ctx, T1, T1, V0);                      // 8003266C N.hi mod b
    nop(ctx);                                   // 80032670
    nop(ctx);                                   // 80032674
    SHELL_GOTO(BFC0CB78);
PSX_LABEL(BFC0CB78):
    SHELL_BLOCK(BFC0CB78, 3);
    move(ctx, T4, A1);                          // 80032678 D.lo
    addiu(ctx, T5, ZERO, 1);                    // 8003267C B.lo
    move(ctx, T6, ZERO);                        // 80032680 B.hi
    SHELL_GOTO(BFC0CB84);
PSX_LABEL(BFC0CB84):
    SHELL_BLOCK(BFC0CB84, 1);
    move(ctx, V1, ZERO);                        // 80032684 q
    SHELL_GOTO(BFC0CB88);
PSX_LABEL(BFC0CB88):
    SHELL_BLOCK(BFC0CB88, 7);                   // doubling while D > 0 and D < N
    or_(ctx, V0, T3, T4);                       // 80032688
    sltu(ctx, A2, T3, T1);                      // 8003268C
    xor_(ctx, A3, T3, T1);                      // 80032690
    sltiu(ctx, A3, A3, 1);                      // 80032694
    sltu(ctx, T7, T4, T2);                      // 80032698
    {
        const bool t = beq(ctx, V0, ZERO);      // 8003269C D = 0
        and_(ctx, A3, A3, T7);                  // 800326A0
        SHELL_BRANCH(t, BFC0CBD4, BFC0CBA4);
    }
PSX_LABEL(BFC0CBA4):
    SHELL_BLOCK(BFC0CBA4, 2);
    {
        const bool t = bltz(ctx, T3);           // 800326A4 D negative
        or_(ctx, A2, A2, A3);                   // 800326A8 D < N
        SHELL_BRANCH(t, BFC0CBD4, BFC0CBAC);
    }
PSX_LABEL(BFC0CBAC):
    SHELL_BLOCK(BFC0CBAC, 2);
    {
        const bool t = beq(ctx, A2, ZERO);      // 800326AC
        srl(ctx, T7, T4, 31);                   // 800326B0
        SHELL_BRANCH(t, BFC0CBD4, BFC0CBB4);
    }
PSX_LABEL(BFC0CBB4):
    SHELL_BLOCK(BFC0CBB4, 2);
    sll(ctx, T3, T3, 1);                        // 800326B4
    or_(ctx, T3, T3, T7);                       // 800326B8
    SHELL_GOTO(BFC0CBBC);
PSX_LABEL(BFC0CBBC):
    SHELL_BLOCK(BFC0CBBC, 2);
    sll(ctx, T4, T4, 1);                        // 800326BC D <<= 1
    srl(ctx, T7, T5, 31);                       // 800326C0
    SHELL_GOTO(BFC0CBC4);
PSX_LABEL(BFC0CBC4):
    SHELL_BLOCK(BFC0CBC4, 2);
    sll(ctx, T6, T6, 1);                        // 800326C4
    or_(ctx, T6, T6, T7);                       // 800326C8
    SHELL_GOTO(BFC0CBCC);
PSX_LABEL(BFC0CBCC):
    SHELL_BLOCK(BFC0CBCC, 2);
    j(ctx);                                     // 800326CC
    sll(ctx, T5, T5, 1);                        // 800326D0 B <<= 1
    SHELL_GOTO(BFC0CB88);
PSX_LABEL(BFC0CBD4):
    SHELL_BLOCK(BFC0CBD4, 1);                   // subtraction rounds
    sltu(ctx, A2, T1, T3);                      // 800326D4
    SHELL_GOTO(BFC0CBD8);
PSX_LABEL(BFC0CBD8):
    SHELL_BLOCK(BFC0CBD8, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 800326D8 N.hi < D.hi
        xor_(ctx, A3, T1, T3);                  // 800326DC
        SHELL_BRANCH(t, BFC0CC08, BFC0CBE0);
    }
PSX_LABEL(BFC0CBE0):
    SHELL_BLOCK(BFC0CBE0, 2);
    {
        const bool t = bne(ctx, A3, ZERO);      // 800326E0 N.hi > D.hi
        sltu(ctx, A2, T2, T4);                  // 800326E4
        SHELL_BRANCH(t, BFC0CBF0, BFC0CBE8);
    }
PSX_LABEL(BFC0CBE8):
    SHELL_BLOCK(BFC0CBE8, 2);
    {
        const bool t = bne(ctx, A2, ZERO);      // 800326E8 N.lo < D.lo
        nop(ctx);                               // 800326EC
        SHELL_BRANCH(t, BFC0CC08, BFC0CBF0);
    }
PSX_LABEL(BFC0CBF0):
    SHELL_BLOCK(BFC0CBF0, 6);                   // N -= D, q += B.lo
    sltu(ctx, A2, T2, T4);                      // 800326F0 borrow
    subu(ctx, T2, T2, T4);                      // 800326F4
    subu(ctx, T1, T1, T3);                      // 800326F8
    subu(ctx, T1, T1, A2);                      // 800326FC
    addu(ctx, V1, V1, T5);                      // 80032700
    nop(ctx);                                   // 80032704
    SHELL_GOTO(BFC0CC08);
PSX_LABEL(BFC0CC08):
    SHELL_BLOCK(BFC0CC08, 1);
    sll(ctx, A2, T3, 31);                       // 80032708
    SHELL_GOTO(BFC0CC0C);
PSX_LABEL(BFC0CC0C):
    SHELL_BLOCK(BFC0CC0C, 9);                   // D >>= 1, B >>= 1
    srl(ctx, T4, T4, 1);                        // 8003270C
    or_(ctx, T4, T4, A2);                       // 80032710
    srl(ctx, T3, T3, 1);                        // 80032714
    sll(ctx, A3, T6, 31);                       // 80032718
    srl(ctx, T5, T5, 1);                        // 8003271C
    or_(ctx, T5, T5, A3);                       // 80032720
    srl(ctx, T6, T6, 1);                        // 80032724 B.hi is 0 or 1: B = 0 exactly when B.lo is
    {
        const bool t = bne(ctx, T5, ZERO);      // 80032728
        nop(ctx);                               // 8003272C
        SHELL_BRANCH(t, BFC0CBD4, BFC0CC30);
    }
PSX_LABEL(BFC0CC30):
    SHELL_BLOCK(BFC0CC30, 4);
    mult(ctx, T0, V1);                          // 80032730 sign x q
    mflo(ctx, V0);                              // 80032734
    {
        const u32 t = jr(ctx, RA);              // 80032738
        nop(ctx);                               // 8003273C
        PSX_JUMP_TO(t);
    }
}
