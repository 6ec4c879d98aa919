// Vector normalisation, matrix orthonormalisation and column scaling
// (0x8002E1C4-0x8002E51F). The normalisation core (0x8002E238) squares the
// 16-bit components with SQR, takes the even leading-bit count e of the sum
// from LZCS/LZCR, reads inv_sqrt_table (0x80074DA4) at mantissa - 64 into IR0
// and multiplies the components with GPF; each product is shifted right by
// s = (31 - e) >> 1. Its callers keep their return address in a3.
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {
constexpr u32 kSqr = 0x4A000428u;  // SQR, sf 0, lm 1
constexpr u32 kGpf = 0x4A00003Du;  // GPF, sf 0
constexpr u32 kOp = 0x4A08000Cu;   // OP, sf 1
}  // namespace

// long_vector in, short_vector out: the three words into t0-t2, on into the
// shared short-output tail.
PSX_GAME_ROUTINE(8002E1C4, 0x14) {
    PSX_GAME_ENTRY(8002E1C4) { PSX_RESUME_DEFAULT(8002E1C4); }
    PSX_BLOCK(8002E1C4, 5);
    lw(ctx, T0, A0, 0);                             // 8002E1C4
    lw(ctx, T1, A0, 4);                             // 8002E1C8
    lw(ctx, T2, A0, 8);                             // 8002E1CC
    j(ctx);                                         // 8002E1D0
    nop(ctx);                                       // 8002E1D4
    PSX_JUMP_TO(0x8002E214u);
}

// long_vector in, long_vector out; the second entry takes the first component
// from t0 as it stands.
PSX_GAME_ALIAS_BODY(8002E1D8, 8002E1D8, 0x30) {
    PSX_GAME_ALIAS_ENTRY(8002E1D8);  // first component loaded (serves the resume point)
    PSX_GAME_ALIAS_ENTRY(8002E1DC);  // first component in t0
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(8002E1F0);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8002E1D8);
        PSX_BODY_ENTRY_AT(8002E1DC);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(8002E1D8):
    PSX_BLOCK(8002E1D8, 1);
    lw(ctx, T0, A0, 0);                             // 8002E1D8
PSX_LABEL(8002E1DC):
    PSX_BLOCK(8002E1DC, 5);
    lw(ctx, T1, A0, 4);                             // 8002E1DC
    lw(ctx, T2, A0, 8);                             // 8002E1E0
    move(ctx, A3, RA);                              // 8002E1E4
    jal(ctx, 0x8002E1E8u);                          // 8002E1E8
    nop(ctx);                                       // 8002E1EC
    PSX_CALL(0x8002E238u);
PSX_LABEL(8002E1F0):
    PSX_BLOCK(8002E1F0, 6);
    sw(ctx, 0x8002E1F0u, T0, A1, 0);                // 8002E1F0
    sw(ctx, 0x8002E1F4u, T1, A1, 4);                // 8002E1F4
    sw(ctx, 0x8002E1F8u, T2, A1, 8);                // 8002E1F8
    move(ctx, RA, A3);                              // 8002E1FC
    const u32 t = jr(ctx, RA);                      // 8002E200
    nop(ctx);                                       // 8002E204
    PSX_JUMP_TO(t);
}

// short_vector in, short_vector out: the three halfwords, on into the tail.
PSX_GAME_ROUTINE(8002E208, 0xC) {
    PSX_GAME_ENTRY(8002E208) { PSX_RESUME_DEFAULT(8002E208); }
    PSX_BLOCK(8002E208, 3);
    lh(ctx, T0, A0, 0);                             // 8002E208
    lh(ctx, T1, A0, 2);                             // 8002E20C
    lh(ctx, T2, A0, 4);                             // 8002E210
    PSX_FALLTHROUGH_GAME(8002E214);
}

// Short-output tail: normalise t0-t2 and store their low halves at a1.
PSX_GAME_ROUTINE(8002E214, 0x24) {
    PSX_GAME_ENTRY(8002E214) {
        PSX_RESUME_AT(8002E220);
        PSX_RESUME_DEFAULT(8002E214);
    }
    PSX_BLOCK(8002E214, 3);
    move(ctx, A3, RA);                              // 8002E214
    jal(ctx, 0x8002E218u);                          // 8002E218
    nop(ctx);                                       // 8002E21C
    PSX_CALL(0x8002E238u);
PSX_LABEL(8002E220):
    PSX_BLOCK(8002E220, 6);
    sh(ctx, 0x8002E220u, T0, A1, 0);                // 8002E220
    sh(ctx, 0x8002E224u, T1, A1, 2);                // 8002E224
    sh(ctx, 0x8002E228u, T2, A1, 4);                // 8002E228
    move(ctx, RA, A3);                              // 8002E22C
    const u32 t = jr(ctx, RA);                      // 8002E230
    nop(ctx);                                       // 8002E234
    PSX_JUMP_TO(t);
}

// Normalisation core: t0-t2 in and out, v0 = sum of squares, v1 = e.
PSX_GAME_ROUTINE(8002E238, 0xC0) {
    PSX_GAME_ENTRY(8002E238) {
        PSX_RESUME_AT(8002E28C);
        PSX_RESUME_AT(8002E294);
        PSX_RESUME_AT(8002E2A0);
        PSX_RESUME_DEFAULT(8002E238);
    }
    PSX_BLOCK(8002E238, 21);
    mtc2(ctx, T0, 9);                               // 8002E238 IR1
    mtc2(ctx, T1, 10);                              // 8002E23C IR2
    mtc2(ctx, T2, 11);                              // 8002E240 IR3
    nop(ctx);                                       // 8002E244
    cop2(ctx, 0x8002E248u, kSqr);                   // 8002E248
    mfc2(ctx, T3, 25);                              // 8002E24C MAC1
    mfc2(ctx, T4, 26);                              // 8002E250 MAC2
    mfc2(ctx, T5, 27);                              // 8002E254 MAC3
    addu(ctx, V0, T3, T4);                          // 8002E258
    addu(ctx, V0, V0, T5);                          // 8002E25C sum
    mtc2(ctx, V0, 30);                              // 8002E260 LZCS
    nop(ctx);                                       // 8002E264
    mfc2(ctx, V1, 31);                              // 8002E268 LZCR
    addiu(ctx, AT, ZERO, -2);                       // 8002E26C
    and_(ctx, V1, V1, AT);                          // 8002E270 e
    addiu(ctx, T6, ZERO, 31);                       // 8002E274
    subu(ctx, T6, T6, V1);                          // 8002E278
    sra(ctx, T6, T6, 1);                            // 8002E27C s
    addiu(ctx, AT, V1, -24);                        // 8002E280
    {
        const bool t = bltz(ctx, AT);               // 8002E284
        nop(ctx);                                   // 8002E288
        PSX_BRANCH(t, 8002E294, 0x8002E28Cu);
    }
PSX_LABEL(8002E28C):
    PSX_BLOCK(8002E28C, 2);
    j(ctx);                                         // 8002E28C
    sllv(ctx, T3, V0, AT);                          // 8002E290 m = sum << (e - 24)
    PSX_GOTO(8002E2A0);
PSX_LABEL(8002E294):
    PSX_BLOCK(8002E294, 3);
    addiu(ctx, AT, ZERO, 24);                       // 8002E294
    subu(ctx, AT, AT, V1);                          // 8002E298
    srav(ctx, T3, V0, AT);                          // 8002E29C m = sum >> (24 - e)
PSX_LABEL(8002E2A0):
    PSX_BLOCK(8002E2A0, 18);
    addiu(ctx, T3, T3, -64);                        // 8002E2A0
    sll(ctx, T3, T3, 1);                            // 8002E2A4
    lui(ctx, AT, 0x8007);                           // 8002E2A8
    addu(ctx, AT, AT, T3);                          // 8002E2AC
    lh(ctx, T3, AT, 0x4DA4);                        // 8002E2B0 inv_sqrt_table[m - 64]
    mtc2(ctx, T0, 9);                               // 8002E2B4
    mtc2(ctx, T1, 10);                              // 8002E2B8
    mtc2(ctx, T2, 11);                              // 8002E2BC
    mtc2(ctx, T3, 8);                               // 8002E2C0 IR0
    nop(ctx);                                       // 8002E2C4
    cop2(ctx, 0x8002E2C8u, kGpf);                   // 8002E2C8
    mfc2(ctx, T0, 25);                              // 8002E2CC
    mfc2(ctx, T1, 26);                              // 8002E2D0
    mfc2(ctx, T2, 27);                              // 8002E2D4
    srav(ctx, T0, T0, T6);                          // 8002E2D8
    srav(ctx, T1, T1, T6);                          // 8002E2DC
    const u32 t = jr(ctx, RA);                      // 8002E2E0
    srav(ctx, T2, T2, T6);                          // 8002E2E4
    PSX_JUMP_TO(t);
}

// Orthonormaliser, first part: rows 0 and 1 of the source into t0-t5, the
// caller's RT11RT12, RT22RT23 and RT33 into v0, v1 and a2, row 0 onto the
// diagonal and row 1 into IR3, IR1 (IR2 follows).
PSX_GAME_ROUTINE(8002E2F8, 0x38) {
    PSX_GAME_ENTRY(8002E2F8) { PSX_RESUME_DEFAULT(8002E2F8); }
    PSX_BLOCK(8002E2F8, 14);
    lh(ctx, T0, A0, 0);                             // 8002E2F8 m00
    lh(ctx, T1, A0, 2);                             // 8002E2FC m01
    lh(ctx, T2, A0, 4);                             // 8002E300 m02
    lh(ctx, T3, A0, 6);                             // 8002E304 m10
    lh(ctx, T4, A0, 8);                             // 8002E308 m11
    lh(ctx, T5, A0, 10);                            // 8002E30C m12
    cfc2(ctx, V0, 0);                               // 8002E310
    cfc2(ctx, V1, 2);                               // 8002E314
    cfc2(ctx, A2, 4);                               // 8002E318
    ctc2(ctx, T0, 0);                               // 8002E31C RT11 = m00
    ctc2(ctx, T1, 2);                               // 8002E320 RT22 = m01
    ctc2(ctx, T2, 4);                               // 8002E324 RT33 = m02
    mtc2(ctx, T5, 11);                              // 8002E328 IR3 = m12
    mtc2(ctx, T3, 9);                               // 8002E32C IR1 = m10
    PSX_FALLTHROUGH_GAME(8002E330);
}

// Orthonormaliser, rest: c = r0 x r1, b = r1 x c', the rotation words put
// back, then b, r1 and c normalised into rows 0, 1 and 2 of the destination.
PSX_GAME_ROUTINE(8002E330, 0xB8) {
    PSX_GAME_ENTRY(8002E330) {
        PSX_RESUME_AT(8002E38C);
        PSX_RESUME_AT(8002E3AC);
        PSX_RESUME_AT(8002E3C8);
        PSX_RESUME_DEFAULT(8002E330);
    }
    PSX_BLOCK(8002E330, 23);
    mtc2(ctx, T4, 10);                              // 8002E330 IR2 = m11
    nop(ctx);                                       // 8002E334
    cop2(ctx, 0x8002E338u, kOp);                    // 8002E338 c = r0 x r1
    mfc2(ctx, T7, 25);                              // 8002E33C
    mfc2(ctx, T8, 26);                              // 8002E340
    mfc2(ctx, T9, 27);                              // 8002E344
    ctc2(ctx, T3, 0);                               // 8002E348 diagonal = r1
    ctc2(ctx, T4, 2);                               // 8002E34C
    ctc2(ctx, T5, 4);                               // 8002E350
    cop2(ctx, 0x8002E354u, kOp);                    // 8002E354 b = r1 x c'
    mtc2(ctx, T3, 0);                               // 8002E358 r1 kept in VXY0,
    mtc2(ctx, T4, 1);                               // 8002E35C VZ0
    mtc2(ctx, T5, 2);                               // 8002E360 and VXY1
    mfc2(ctx, T0, 25);                              // 8002E364
    mfc2(ctx, T1, 26);                              // 8002E368
    mfc2(ctx, T2, 27);                              // 8002E36C
    ctc2(ctx, V0, 0);                               // 8002E370 the caller's rotation words
    ctc2(ctx, V1, 2);                               // 8002E374
    ctc2(ctx, A2, 4);                               // 8002E378
    nop(ctx);                                       // 8002E37C
    move(ctx, A3, RA);                              // 8002E380
    jal(ctx, 0x8002E384u);                          // 8002E384 normalise b
    nop(ctx);                                       // 8002E388
    PSX_CALL(0x8002E238u);
PSX_LABEL(8002E38C):
    PSX_BLOCK(8002E38C, 8);
    sh(ctx, 0x8002E38Cu, T0, A1, 0);                // 8002E38C row 0
    sh(ctx, 0x8002E390u, T1, A1, 2);                // 8002E390
    sh(ctx, 0x8002E394u, T2, A1, 4);                // 8002E394
    mfc2(ctx, T0, 0);                               // 8002E398 r1 back
    mfc2(ctx, T1, 1);                               // 8002E39C
    mfc2(ctx, T2, 2);                               // 8002E3A0
    jal(ctx, 0x8002E3A4u);                          // 8002E3A4 normalise r1
    nop(ctx);                                       // 8002E3A8
    PSX_CALL(0x8002E238u);
PSX_LABEL(8002E3AC):
    PSX_BLOCK(8002E3AC, 7);
    sh(ctx, 0x8002E3ACu, T0, A1, 6);                // 8002E3AC row 1
    sh(ctx, 0x8002E3B0u, T1, A1, 8);                // 8002E3B0
    sh(ctx, 0x8002E3B4u, T2, A1, 10);               // 8002E3B4
    move(ctx, T0, T7);                              // 8002E3B8 c, unsaturated
    move(ctx, T1, T8);                              // 8002E3BC
    jal(ctx, 0x8002E3C0u);                          // 8002E3C0 normalise c
    move(ctx, T2, T9);                              // 8002E3C4
    PSX_CALL(0x8002E238u);
PSX_LABEL(8002E3C8):
    PSX_BLOCK(8002E3C8, 6);
    sh(ctx, 0x8002E3C8u, T0, A1, 12);               // 8002E3C8 row 2
    sh(ctx, 0x8002E3CCu, T1, A1, 14);               // 8002E3CC
    sh(ctx, 0x8002E3D0u, T2, A1, 16);               // 8002E3D0
    move(ctx, RA, A3);                              // 8002E3D4
    const u32 t = jr(ctx, RA);                      // 8002E3D8
    nop(ctx);                                       // 8002E3DC
    PSX_JUMP_TO(t);
}

// Column scaling: a0 = fixed_matrix (word-aligned), a1 = long_vector of
// scales; each element becomes (element * scale of its column) >> 12, the
// low 32 bits of the product; the last word takes (m22 * sz) >> 12 whole, so
// the pad halfword receives its high half. v0 = a0.
PSX_GAME_ROUTINE(8002E3E8, 0x138) {
    PSX_GAME_ENTRY(8002E3E8) { PSX_RESUME_DEFAULT(8002E3E8); }
    PSX_BLOCK(8002E3E8, 68);
    lw(ctx, T0, A1, 0);                             // 8002E3E8 sx
    lw(ctx, T1, A1, 4);                             // 8002E3EC sy
    lw(ctx, T2, A1, 8);                             // 8002E3F0 sz
    struct Word { s32 off; u32 lo, hi; };
    static constexpr Word kWords[4] = {{0, T0, T1}, {4, T2, T0}, {8, T1, T2}, {12, T0, T1}};
    u32 pc = 0x8002E3F4u;
    for (const Word& w : kWords) {
        lw(ctx, T3, A0, w.off);                     // the two elements
        sll(ctx, T4, T3, 16);
        sra(ctx, T4, T4, 16);                       // low half
        mult(ctx, T4, w.lo);
        sra(ctx, T5, T3, 16);                       // high half
        mflo(ctx, T4);
        sra(ctx, T4, T4, 12);
        mult(ctx, T5, w.hi);
        andi(ctx, T4, T4, 0xFFFF);
        mflo(ctx, T5);
        sra(ctx, T5, T5, 12);
        sll(ctx, T5, T5, 16);
        or_(ctx, T4, T4, T5);
        sw(ctx, pc + 52, T4, A0, w.off);            // the word written back
        pc += 56;
    }
    lw(ctx, T3, A0, 16);                            // 8002E4D4 m22 and the pad
    sll(ctx, T4, T3, 16);                           // 8002E4D8
    sra(ctx, T4, T4, 16);                           // 8002E4DC
    mult(ctx, T4, T2);                              // 8002E4E0
    mflo(ctx, T4);                                  // 8002E4E4
    sra(ctx, T4, T4, 12);                           // 8002E4E8
    sw(ctx, 0x8002E4ECu, T4, A0, 16);               // 8002E4EC
    const u32 t = jr(ctx, RA);                      // 8002E4F0
    move(ctx, V0, A0);                              // 8002E4F4
    PSX_JUMP_TO(t);
}
