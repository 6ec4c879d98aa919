// Convex outline of up to eight screen points (15.17 fixed point): the
// orientation test of three points, the comparison of two records by angle
// and distance around the pivot (outline_pivot, 0x80044DA0), an in-place
// quicksort with that comparison, and the outline routine (pivot, sort, ray
// pruning and the stack scan). Every geometric test works on the integer
// coordinates (value >> 17, arithmetic).
//
// Register use the callers rely on: the orientation test writes only v0,
// t0-t4 and a0-a3; the comparison writes v0, v1, t0-t9, a0-a3 and returns
// with a0 = its first argument.
#include "bios/shell/shell_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {
constexpr u32 kPivot = 0x4DA0;  // outline_pivot, offset from 0x80040000
}

// Orientation test: a0-a3 = x1, y1, x2, y2, 16(sp), 20(sp) = x3, y3. v0 = 0
// when u = (y2-y1)(x3-x2) equals w = (x2-x1)(y3-y2), else 1 if u - w > 0 and -1
// if not (low 32 bits throughout).
PSX_BIOS_ROUTINE(1FC0BC24, 0x64) {
    PSX_BIOS_ENTRY(1FC0BC24) {
        PSX_RESUME_AT(BFC0BC74);
        PSX_RESUME_AT(BFC0BC7C);
        PSX_RESUME_AT(BFC0BC80);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0BC24, 20);
    bios_lw(ctx, 0x80031724u, T0, SP, 16);      // 80031724 x3
    bios_lw(ctx, 0x80031728u, T1, SP, 20);      // 80031728 y3
    sra(ctx, A0, A0, 17);                       // 8003172C
    sra(ctx, A1, A1, 17);                       // 80031730
    sra(ctx, A2, A2, 17);                       // 80031734
    sra(ctx, A3, A3, 17);                       // 80031738
    sra(ctx, T0, T0, 17);                       // 8003173C
    sra(ctx, T1, T1, 17);                       // 80031740
    subu(ctx, V0, A3, A1);                      // 80031744 y2 - y1
    subu(ctx, T2, T0, A2);                      // 80031748 x3 - x2
    mult(ctx, V0, T2);                          // 8003174C
    mflo(ctx, T2);                              // 80031750 u
    subu(ctx, V0, A2, A0);                      // 80031754 x2 - x1
    subu(ctx, T3, T1, A3);                      // 80031758 y3 - y2
    mult(ctx, V0, T3);                          // 8003175C
    mflo(ctx, T3);                              // 80031760 w
    subu(ctx, T4, T2, T3);                      // 80031764
    slt(ctx, V0, ZERO, T4);                     // 80031768
    {
        const bool t = beq(ctx, T2, T3);        // 8003176C collinear
        sll(ctx, V0, V0, 1);                    // 80031770
        SHELL_BRANCH(t, BFC0BC7C, BFC0BC74);
    }
PSX_LABEL(BFC0BC74):
    SHELL_BLOCK(BFC0BC74, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);    // 80031774
        addiu(ctx, V0, V0, -1);                 // 80031778 1 or -1
        SHELL_BRANCH(t, BFC0BC80, BFC0BC7C);
    }
PSX_LABEL(BFC0BC7C):
    SHELL_BLOCK(BFC0BC7C, 1);
    move(ctx, V0, ZERO);                        // 8003177C
    SHELL_GOTO(BFC0BC80);
PSX_LABEL(BFC0BC80):
    SHELL_BLOCK(BFC0BC80, 2);
    {
        const u32 t = jr(ctx, RA);              // 80031780
        nop(ctx);                               // 80031784
        PSX_JUMP_TO(t);
    }
}

// Comparison: a0 = record a, a1 = record b, c = the record outline_pivot names.
// 0 when a and b are one address; else the orientation of (c, a, b) when not
// 0; else 1 when b is nearer to c than a (squared integer distances), -1 if
// not. 32-byte frame, ra at 28; a and b kept in the caller's argument words.
PSX_BIOS_ROUTINE(1FC0BC88, 0xE4) {
    PSX_BIOS_ENTRY(1FC0BC88) {
        PSX_RESUME_AT(BFC0BC90);
        PSX_RESUME_AT(BFC0BCCC);
        PSX_RESUME_AT(BFC0BCD4);
        PSX_RESUME_AT(BFC0BD50);
        PSX_RESUME_AT(BFC0BD54);
        PSX_RESUME_AT(BFC0BD64);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0BC88, 2);
    {
        const bool t = beq(ctx, A0, A1);        // 80031788 the same record
        move(ctx, V0, ZERO);                    // 8003178C
        SHELL_BRANCH(t, BFC0BD64, BFC0BC90);
    }
PSX_LABEL(BFC0BC90):
    SHELL_BLOCK(BFC0BC90, 15);
    addiu(ctx, SP, SP, -32);                    // 80031790
    bios_sw(ctx, 0x80031794u, RA, SP, 28);      // 80031794
    bios_sw(ctx, 0x80031798u, A0, SP, 32);      // 80031798
    bios_sw(ctx, 0x8003179Cu, A1, SP, 36);      // 8003179C
    lui(ctx, V1, 0x8004);                       // 800317A0
    bios_lw(ctx, 0x800317A4u, V1, V1, kPivot);  // 800317A4 c
    bios_lw(ctx, 0x800317A8u, A2, A0, 0);       // 800317A8 ax
    bios_lw(ctx, 0x800317ACu, A3, A0, 4);       // 800317AC ay
    bios_lw(ctx, 0x800317B0u, T2, A1, 0);       // 800317B0 bx
    bios_lw(ctx, 0x800317B4u, T3, A1, 4);       // 800317B4 by
    bios_sw(ctx, 0x800317B8u, T2, SP, 16);      // 800317B8
    bios_sw(ctx, 0x800317BCu, T3, SP, 20);      // 800317BC
    bios_lw(ctx, 0x800317C0u, A0, V1, 0);       // 800317C0 cx
    jal(ctx, 0x800317C4u);                      // 800317C4 orientation (c, a, b)
    bios_lw(ctx, 0x800317C8u, A1, V1, 4);       // 800317C8 cy
    PSX_CALL(0x80031724u);
PSX_LABEL(BFC0BCCC):
    SHELL_BLOCK(BFC0BCCC, 2);
    {
        const bool t = bne(ctx, V0, ZERO);      // 800317CC not collinear: that is the answer
        bios_lw(ctx, 0x800317D0u, A0, SP, 32);  // 800317D0
        SHELL_BRANCH(t, BFC0BD54, BFC0BCD4);
    }
PSX_LABEL(BFC0BCD4):
    SHELL_BLOCK(BFC0BCD4, 31);                  // squared distances from c
    bios_lw(ctx, 0x800317D4u, A1, SP, 36);      // 800317D4
    bios_lw(ctx, 0x800317D8u, T0, A0, 0);       // 800317D8
    bios_lw(ctx, 0x800317DCu, T1, A0, 4);       // 800317DC
    bios_lw(ctx, 0x800317E0u, T2, A1, 0);       // 800317E0
    bios_lw(ctx, 0x800317E4u, T3, A1, 4);       // 800317E4
    bios_lw(ctx, 0x800317E8u, T4, V1, 0);       // 800317E8
    bios_lw(ctx, 0x800317ECu, T5, V1, 4);       // 800317EC
    sra(ctx, T0, T0, 17);                       // 800317F0
    sra(ctx, T1, T1, 17);                       // 800317F4
    sra(ctx, T2, T2, 17);                       // 800317F8
    sra(ctx, T3, T3, 17);                       // 800317FC
    sra(ctx, T4, T4, 17);                       // 80031800
    sra(ctx, T5, T5, 17);                       // 80031804
    subu(ctx, T6, T4, T0);                      // 80031808
    mult(ctx, T6, T6);                          // 8003180C
    mflo(ctx, T6);                              // 80031810
    subu(ctx, T7, T5, T1);                      // 80031814
    mult(ctx, T7, T7);                          // 80031818
    mflo(ctx, T7);                              // 8003181C
    addu(ctx, T6, T6, T7);                      // 80031820 da
    subu(ctx, T8, T4, T2);                      // 80031824
    mult(ctx, T8, T8);                          // 80031828
    mflo(ctx, T8);                              // 8003182C
    subu(ctx, T9, T5, T3);                      // 80031830
    mult(ctx, T9, T9);                          // 80031834
    mflo(ctx, T9);                              // 80031838
    addu(ctx, T8, T8, T9);                      // 8003183C db
    slt(ctx, V0, T8, T6);                       // 80031840 db < da
    sll(ctx, V0, V0, 1);                        // 80031844
    nop(ctx);                                   // 80031848
    nop(ctx);                                   // 8003184C
    SHELL_GOTO(BFC0BD50);
PSX_LABEL(BFC0BD50):
    SHELL_BLOCK(BFC0BD50, 1);
    addiu(ctx, V0, V0, -1);                     // 80031850 1 or -1
    SHELL_GOTO(BFC0BD54);
PSX_LABEL(BFC0BD54):
    SHELL_BLOCK(BFC0BD54, 4);
    bios_lw(ctx, 0x80031854u, RA, SP, 28);      // 80031854
    nop(ctx);                                   // 80031858
    nop(ctx);                                   // 8003185C
    addiu(ctx, SP, SP, 32);                     // 80031860
    SHELL_GOTO(BFC0BD64);
PSX_LABEL(BFC0BD64):
    SHELL_BLOCK(BFC0BD64, 2);
    {
        const u32 t = jr(ctx, RA);              // 80031864
        nop(ctx);                               // 80031868
        PSX_JUMP_TO(t);
    }
}

// Sort: a0 = first record, a1 = count (unsigned). Quicksort with the
// comparison; the partition record is A[(n-1) >> 1] and is followed when a
// swap moves it; the smaller part recurses, the larger loops. s0 = A, s1 = n,
// s2 = &A[i], s3 = &A[j], s4 = &A[p], s5 = L; 48-byte frame.
PSX_BIOS_ROUTINE(1FC0BD6C, 0x140) {
    PSX_BIOS_ENTRY(1FC0BD6C) {
        PSX_RESUME_AT(BFC0BD94);
        PSX_RESUME_AT(BFC0BDA0);
        PSX_RESUME_AT(BFC0BDBC);
        PSX_RESUME_AT(BFC0BDD4);
        PSX_RESUME_AT(BFC0BDE4);
        PSX_RESUME_AT(BFC0BDEC);
        PSX_RESUME_AT(BFC0BDF4);
        PSX_RESUME_AT(BFC0BE0C);
        PSX_RESUME_AT(BFC0BE14);
        PSX_RESUME_AT(BFC0BE1C);
        PSX_RESUME_AT(BFC0BE24);
        PSX_RESUME_AT(BFC0BE3C);
        PSX_RESUME_AT(BFC0BE58);
        PSX_RESUME_AT(BFC0BE60);
        PSX_RESUME_AT(BFC0BE74);
        PSX_RESUME_AT(BFC0BE78);
        PSX_RESUME_AT(BFC0BE84);
        PSX_RESUME_AT(BFC0BE8C);
        PSX_RESUME_AT(BFC0BE94);
        PSX_RESUME_AT(BFC0BE9C);
        PSX_RESUME_AT(BFC0BEA4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0BD6C, 10);
    addiu(ctx, SP, SP, -48);                    // 8003186C
    bios_sw(ctx, 0x80031870u, S0, SP, 20);      // 80031870
    bios_sw(ctx, 0x80031874u, S1, SP, 24);      // 80031874
    bios_sw(ctx, 0x80031878u, S2, SP, 28);      // 80031878
    bios_sw(ctx, 0x8003187Cu, S3, SP, 32);      // 8003187C
    bios_sw(ctx, 0x80031880u, S4, SP, 36);      // 80031880
    bios_sw(ctx, 0x80031884u, S5, SP, 40);      // 80031884
    bios_sw(ctx, 0x80031888u, RA, SP, 44);      // 80031888
    move(ctx, S0, A0);                          // 8003188C
    move(ctx, S1, A1);                          // 80031890
    SHELL_GOTO(BFC0BD94);
PSX_LABEL(BFC0BD94):
    SHELL_BLOCK(BFC0BD94, 3);                   // step 1
    sltiu(ctx, V0, S1, 2);                      // 80031894
    {
        const bool t = beq(ctx, V0, ZERO);      // 80031898
        addiu(ctx, T0, S1, -1);                 // 8003189C
        SHELL_BRANCH(t, BFC0BDBC, BFC0BDA0);
    }
PSX_LABEL(BFC0BDA0):
    SHELL_BLOCK(BFC0BDA0, 7);                   // return
    bios_lw(ctx, 0x800318A0u, RA, SP, 44);      // 800318A0
    bios_lw(ctx, 0x800318A4u, S5, SP, 40);      // 800318A4
    bios_lw(ctx, 0x800318A8u, S4, SP, 36);      // 800318A8
    bios_lw(ctx, 0x800318ACu, S3, SP, 32);      // 800318AC
    bios_lw(ctx, 0x800318B0u, S2, SP, 28);      // 800318B0
    j(ctx);                                     // 800318B4
    bios_lw(ctx, 0x800318B8u, S1, SP, 24);      // 800318B8
    SHELL_GOTO(BFC0BE24);
PSX_LABEL(BFC0BDBC):
    SHELL_BLOCK(BFC0BDBC, 6);                   // step 2: j one past the end, i one before the start
    sll(ctx, T1, S1, 3);                        // 800318BC
    addu(ctx, S3, S0, T1);                      // 800318C0
    srl(ctx, T0, T0, 1);                        // 800318C4 p = (n - 1) >> 1
    sll(ctx, T0, T0, 3);                        // 800318C8
    addu(ctx, S4, S0, T0);                      // 800318CC
    addiu(ctx, S2, S0, -8);                     // 800318D0
    SHELL_GOTO(BFC0BDD4);
PSX_LABEL(BFC0BDD4):
    SHELL_BLOCK(BFC0BDD4, 4);                   // scan up
    addiu(ctx, S2, S2, 8);                      // 800318D4
    move(ctx, A0, S4);                          // 800318D8
    jal(ctx, 0x800318DCu);                      // 800318DC compare (A[p], A[i])
    move(ctx, A1, S2);                          // 800318E0
    PSX_CALL(0x80031788u);
PSX_LABEL(BFC0BDE4):
    SHELL_BLOCK(BFC0BDE4, 2);
    {
        const bool t = bgtz(ctx, V0);           // 800318E4 1: on up
        nop(ctx);                               // 800318E8
        SHELL_BRANCH(t, BFC0BDD4, BFC0BDEC);
    }
PSX_LABEL(BFC0BDEC):
    SHELL_BLOCK(BFC0BDEC, 2);
    j(ctx);                                     // 800318EC scan down
    nop(ctx);                                   // 800318F0
    SHELL_GOTO(BFC0BE74);
PSX_LABEL(BFC0BDF4):
    SHELL_BLOCK(BFC0BDF4, 6);                   // swap A[i] and A[j] (t2, t3 hold A[i])
    bios_lw(ctx, 0x800318F4u, T4, S3, 0);       // 800318F4
    bios_lw(ctx, 0x800318F8u, T5, S3, 4);       // 800318F8
    bios_sw(ctx, 0x800318FCu, T4, S2, 0);       // 800318FC
    bios_sw(ctx, 0x80031900u, T5, S2, 4);       // 80031900
    bios_sw(ctx, 0x80031904u, T2, S3, 0);       // 80031904
    bios_sw(ctx, 0x80031908u, T3, S3, 4);       // 80031908
    SHELL_GOTO(BFC0BE0C);
PSX_LABEL(BFC0BE0C):
    SHELL_BLOCK(BFC0BE0C, 2);                   // the partition record follows the swap
    {
        const bool t = beq(ctx, S4, S2);        // 8003190C
        xor_(ctx, T6, S2, S3);                  // 80031910
        SHELL_BRANCH(t, BFC0BE1C, BFC0BE14);
    }
PSX_LABEL(BFC0BE14):
    SHELL_BLOCK(BFC0BE14, 2);
    {
        const bool t = bne(ctx, S4, S3);        // 80031914
        nop(ctx);                               // 80031918
        SHELL_BRANCH(t, BFC0BDD4, BFC0BE1C);
    }
PSX_LABEL(BFC0BE1C):
    SHELL_BLOCK(BFC0BE1C, 2);
    j(ctx);                                     // 8003191C
    xor_(ctx, S4, S4, T6);                      // 80031920 i <-> j
    SHELL_GOTO(BFC0BDD4);
PSX_LABEL(BFC0BE24):
    SHELL_BLOCK(BFC0BE24, 3);
    bios_lw(ctx, 0x80031924u, S0, SP, 20);      // 80031924
    {
        const u32 t = jr(ctx, RA);              // 80031928
        addiu(ctx, SP, SP, 48);                 // 8003192C
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0BE3C):
    SHELL_BLOCK(BFC0BE3C, 7);                   // partition done: L = j + 1, R = n - L
    subu(ctx, T0, S3, S0);                      // 8003193C
    sra(ctx, T0, T0, 3);                        // 80031940
    addiu(ctx, S5, T0, 1);                      // 80031944 L
    subu(ctx, A1, S1, S5);                      // 80031948 R
    sltu(ctx, V0, S5, A1);                      // 8003194C
    {
        const bool t = beq(ctx, V0, ZERO);      // 80031950 L >= R: the right part recurses
        move(ctx, A0, S0);                      // 80031954
        SHELL_BRANCH(t, BFC0BE9C, BFC0BE58);
    }
PSX_LABEL(BFC0BE58):
    SHELL_BLOCK(BFC0BE58, 2);
    jal(ctx, 0x80031958u);                      // 80031958 sort (A, L)
    move(ctx, A1, S5);                          // 8003195C
    PSX_CALL(0x8003186Cu);
PSX_LABEL(BFC0BE60):
    SHELL_BLOCK(BFC0BE60, 3);
    subu(ctx, S1, S1, S5);                      // 80031960 n = R
    j(ctx);                                     // 80031964 step 2
    addiu(ctx, S0, S3, 8);                      // 80031968 A += L records
    SHELL_GOTO(BFC0BDBC);
PSX_LABEL(BFC0BE74):
    SHELL_BLOCK(BFC0BE74, 1);                   // scan down
    addiu(ctx, S3, S3, -8);                     // 80031974
    SHELL_GOTO(BFC0BE78);
PSX_LABEL(BFC0BE78):
    SHELL_BLOCK(BFC0BE78, 3);
    move(ctx, A0, S4);                          // 80031978
    jal(ctx, 0x8003197Cu);                      // 8003197C compare (A[p], A[j])
    move(ctx, A1, S3);                          // 80031980
    PSX_CALL(0x80031788u);
PSX_LABEL(BFC0BE84):
    SHELL_BLOCK(BFC0BE84, 2);
    {
        const bool t = bltz(ctx, V0);           // 80031984 -1: on down
        sltu(ctx, V0, S2, S3);                  // 80031988 i < j
        SHELL_BRANCH(t, BFC0BE74, BFC0BE8C);
    }
PSX_LABEL(BFC0BE8C):
    SHELL_BLOCK(BFC0BE8C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 8003198C
        bios_lw(ctx, 0x80031990u, T2, S2, 0);   // 80031990
        SHELL_BRANCH(t, BFC0BE3C, BFC0BE94);
    }
PSX_LABEL(BFC0BE94):
    SHELL_BLOCK(BFC0BE94, 2);
    j(ctx);                                     // 80031994
    bios_lw(ctx, 0x80031998u, T3, S2, 4);       // 80031998
    SHELL_GOTO(BFC0BDF4);
PSX_LABEL(BFC0BE9C):
    SHELL_BLOCK(BFC0BE9C, 2);
    jal(ctx, 0x8003199Cu);                      // 8003199C sort (A + L records, R)
    addiu(ctx, A0, S3, 8);                      // 800319A0
    PSX_CALL(0x8003186Cu);
PSX_LABEL(BFC0BEA4):
    SHELL_BLOCK(BFC0BEA4, 2);
    j(ctx);                                     // 800319A4 step 1 with n = L
    move(ctx, S1, S5);                          // 800319A8
    SHELL_GOTO(BFC0BD94);
}

// Outline: a0 = P, a1 = n. Pivot (smallest y, then smallest x, then first)
// swapped to P[0], the rest sorted around it, runs on one ray from the pivot
// pruned to their farthest point, then the stack scan writes the corners from
// P + 64. Returns the corner count, or the pruned count when below 3 (nothing
// written). A count outside 1..8 returns 0 and touches nothing, and the scan
// never pops below two records, so nothing outside the 64-byte output area is
// read or written. s0 = P, s1 = n; t6 = m, t5 = j or k, t9 = top, t8 the
// current record; 40-byte frame.
PSX_BIOS_ROUTINE(1FC0BEAC, 0x230) {
    PSX_BIOS_ENTRY(1FC0BEAC) {
        PSX_RESUME_AT(BFC0BED4);
        PSX_RESUME_AT(BFC0BEF8);
        PSX_RESUME_AT(BFC0BF24);
        PSX_RESUME_AT(BFC0BF2C);
        PSX_RESUME_AT(BFC0BF3C);
        PSX_RESUME_AT(BFC0BF44);
        PSX_RESUME_AT(BFC0BF58);
        PSX_RESUME_AT(BFC0BF60);
        PSX_RESUME_AT(BFC0BF78);
        PSX_RESUME_AT(BFC0BF80);
        PSX_RESUME_AT(BFC0BF88);
        PSX_RESUME_AT(BFC0BFA8);
        PSX_RESUME_AT(BFC0BFB4);
        PSX_RESUME_AT(BFC0BFC8);
        PSX_RESUME_AT(BFC0C004);
        PSX_RESUME_AT(BFC0C00C);
        PSX_RESUME_AT(BFC0C014);
        PSX_RESUME_AT(BFC0C03C);
        PSX_RESUME_AT(BFC0C044);
        PSX_RESUME_AT(BFC0C058);
        PSX_RESUME_AT(BFC0C060);
        PSX_RESUME_AT(BFC0C068);
        PSX_RESUME_AT(BFC0C074);
        PSX_RESUME_AT(BFC0C09C);
        PSX_RESUME_AT(BFC0C0A8);
        PSX_RESUME_AT(BFC0C0B0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0BEAC, 10);
    addiu(ctx, SP, SP, -40);                    // 800319AC
    bios_sw(ctx, 0x800319B0u, S0, SP, 28);      // 800319B0
    bios_sw(ctx, 0x800319B4u, S1, SP, 32);      // 800319B4
    bios_sw(ctx, 0x800319B8u, RA, SP, 36);      // 800319B8
    move(ctx, S0, A0);                          // 800319BC
    move(ctx, S1, A1);                          // 800319C0
    addiu(ctx, T0, A1, -1);                     // 800319C4
    sltiu(ctx, T0, T0, 8);                      // 800319C8 n in 1..8
    {
        const bool t = beq(ctx, T0, ZERO);      // 800319CC
        move(ctx, V0, ZERO);                    // 800319D0
        SHELL_BRANCH(t, BFC0BFB4, BFC0BED4);
    }
PSX_LABEL(BFC0BED4):
    SHELL_BLOCK(BFC0BED4, 8);                   // pivot search: t2 = best, t3 = its y, t4 = P[i], t5 the end
    lui(ctx, T1, 0x8004);                       // 800319D4
    bios_sw(ctx, 0x800319D8u, A0, T1, kPivot);  // 800319D8 outline_pivot = P
    move(ctx, T2, A0);                          // 800319DC
    bios_lw(ctx, 0x800319E0u, T3, A0, 4);       // 800319E0
    addiu(ctx, T4, A0, 8);                      // 800319E4
    sll(ctx, T5, S1, 3);                        // 800319E8
    j(ctx);                                     // 800319EC
    addu(ctx, T5, S0, T5);                      // 800319F0
    SHELL_GOTO(BFC0BF3C);
PSX_LABEL(BFC0BEF8):
    SHELL_BLOCK(BFC0BEF8, 11);                  // swap P[0] and P[best]; sort the rest
    bios_lw(ctx, 0x800319F8u, T3, S0, 0);       // 800319F8
    bios_lw(ctx, 0x800319FCu, T4, S0, 4);       // 800319FC
    bios_lw(ctx, 0x80031A00u, T5, T2, 0);       // 80031A00
    bios_lw(ctx, 0x80031A04u, T6, T2, 4);       // 80031A04
    bios_sw(ctx, 0x80031A08u, T3, T2, 0);       // 80031A08
    bios_sw(ctx, 0x80031A0Cu, T4, T2, 4);       // 80031A0C
    bios_sw(ctx, 0x80031A10u, T5, S0, 0);       // 80031A10
    bios_sw(ctx, 0x80031A14u, T6, S0, 4);       // 80031A14
    slti(ctx, T0, S1, 2);                       // 80031A18
    {
        const bool t = bne(ctx, T0, ZERO);      // 80031A1C
        addiu(ctx, A0, S0, 8);                  // 80031A20
        SHELL_BRANCH(t, BFC0BF2C, BFC0BF24);
    }
PSX_LABEL(BFC0BF24):
    SHELL_BLOCK(BFC0BF24, 2);
    jal(ctx, 0x80031A24u);                      // 80031A24 sort (P + 1 record, n - 1)
    addiu(ctx, A1, S1, -1);                     // 80031A28
    PSX_CALL(0x8003186Cu);
PSX_LABEL(BFC0BF2C):
    SHELL_BLOCK(BFC0BF2C, 4);                   // ray pruning: t6 = m, t5 = j, t7 = n - 1
    addiu(ctx, T6, ZERO, 1);                    // 80031A2C
    addiu(ctx, T7, S1, -1);                     // 80031A30
    j(ctx);                                     // 80031A34
    addiu(ctx, T5, ZERO, 1);                    // 80031A38
    SHELL_GOTO(BFC0C004);
PSX_LABEL(BFC0BF3C):
    SHELL_BLOCK(BFC0BF3C, 2);
    {
        const bool t = beq(ctx, T4, T5);        // 80031A3C
        nop(ctx);                               // 80031A40
        SHELL_BRANCH(t, BFC0BEF8, BFC0BF44);
    }
PSX_LABEL(BFC0BF44):
    SHELL_BLOCK(BFC0BF44, 5);
    bios_lw(ctx, 0x80031A44u, T6, T4, 4);       // 80031A44 y
    nop(ctx);                                   // 80031A48
    slt(ctx, T0, T6, T3);                       // 80031A4C
    {
        const bool t = bne(ctx, T0, ZERO);      // 80031A50 higher up
        nop(ctx);                               // 80031A54
        SHELL_BRANCH(t, BFC0BF78, BFC0BF58);
    }
PSX_LABEL(BFC0BF58):
    SHELL_BLOCK(BFC0BF58, 2);
    {
        const bool t = bne(ctx, T6, T3);        // 80031A58
        nop(ctx);                               // 80031A5C
        SHELL_BRANCH(t, BFC0BF80, BFC0BF60);
    }
PSX_LABEL(BFC0BF60):
    SHELL_BLOCK(BFC0BF60, 6);                   // same y: the smaller x
    bios_lw(ctx, 0x80031A60u, T7, T2, 0);       // 80031A60
    bios_lw(ctx, 0x80031A64u, T8, T4, 0);       // 80031A64
    nop(ctx);                                   // 80031A68
    slt(ctx, T0, T8, T7);                       // 80031A6C
    {
        const bool t = beq(ctx, T0, ZERO);      // 80031A70
        nop(ctx);                               // 80031A74
        SHELL_BRANCH(t, BFC0BF80, BFC0BF78);
    }
PSX_LABEL(BFC0BF78):
    SHELL_BLOCK(BFC0BF78, 2);
    move(ctx, T2, T4);                          // 80031A78 best
    move(ctx, T3, T6);                          // 80031A7C
    SHELL_GOTO(BFC0BF80);
PSX_LABEL(BFC0BF80):
    SHELL_BLOCK(BFC0BF80, 2);
    j(ctx);                                     // 80031A80
    addiu(ctx, T4, T4, 8);                      // 80031A84
    SHELL_GOTO(BFC0BF3C);
PSX_LABEL(BFC0BF88):
    SHELL_BLOCK(BFC0BF88, 8);                   // keep P[j] (t8) as P[m]
    bios_lw(ctx, 0x80031A88u, T0, T8, 0);       // 80031A88
    bios_lw(ctx, 0x80031A8Cu, T1, T8, 4);       // 80031A8C
    sll(ctx, T9, T6, 3);                        // 80031A90
    addu(ctx, T9, S0, T9);                      // 80031A94
    bios_sw(ctx, 0x80031A98u, T0, T9, 0);       // 80031A98
    bios_sw(ctx, 0x80031A9Cu, T1, T9, 4);       // 80031A9C
    j(ctx);                                     // 80031AA0
    addiu(ctx, T6, T6, 1);                      // 80031AA4
    SHELL_GOTO(BFC0C044);
PSX_LABEL(BFC0BFA8):
    SHELL_BLOCK(BFC0BFA8, 3);                   // pruned: fewer than 3 points return m
    slti(ctx, T0, T6, 3);                       // 80031AA8
    {
        const bool t = beq(ctx, T0, ZERO);      // 80031AAC
        move(ctx, V0, T6);                      // 80031AB0
        SHELL_BRANCH(t, BFC0BFC8, BFC0BFB4);
    }
PSX_LABEL(BFC0BFB4):
    SHELL_BLOCK(BFC0BFB4, 5);                   // return v0
    bios_lw(ctx, 0x80031AB4u, RA, SP, 36);      // 80031AB4
    bios_lw(ctx, 0x80031AB8u, S1, SP, 32);      // 80031AB8
    bios_lw(ctx, 0x80031ABCu, S0, SP, 28);      // 80031ABC
    {
        const u32 t = jr(ctx, RA);              // 80031AC0
        addiu(ctx, SP, SP, 40);                 // 80031AC4
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0BFC8):
    SHELL_BLOCK(BFC0BFC8, 15);                  // O[0..2] = P[0..2]; top = 2, k = 3
    bios_lw(ctx, 0x80031AC8u, T0, S0, 0);       // 80031AC8
    bios_lw(ctx, 0x80031ACCu, T1, S0, 4);       // 80031ACC
    bios_lw(ctx, 0x80031AD0u, T2, S0, 8);       // 80031AD0
    bios_lw(ctx, 0x80031AD4u, T3, S0, 12);      // 80031AD4
    bios_lw(ctx, 0x80031AD8u, T4, S0, 16);      // 80031AD8
    bios_lw(ctx, 0x80031ADCu, T7, S0, 20);      // 80031ADC
    bios_sw(ctx, 0x80031AE0u, T0, S0, 64);      // 80031AE0
    bios_sw(ctx, 0x80031AE4u, T1, S0, 68);      // 80031AE4
    bios_sw(ctx, 0x80031AE8u, T2, S0, 72);      // 80031AE8
    bios_sw(ctx, 0x80031AECu, T3, S0, 76);      // 80031AEC
    bios_sw(ctx, 0x80031AF0u, T4, S0, 80);      // 80031AF0
    bios_sw(ctx, 0x80031AF4u, T7, S0, 84);      // 80031AF4
    addiu(ctx, T9, ZERO, 2);                    // 80031AF8
    j(ctx);                                     // 80031AFC
    addiu(ctx, T5, ZERO, 3);                    // 80031B00
    SHELL_GOTO(BFC0C058);
PSX_LABEL(BFC0C004):
    SHELL_BLOCK(BFC0C004, 2);                   // pruning loop head
    {
        const bool t = beq(ctx, T5, S1);        // 80031B04
        sll(ctx, T8, T5, 3);                    // 80031B08
        SHELL_BRANCH(t, BFC0BFA8, BFC0C00C);
    }
PSX_LABEL(BFC0C00C):
    SHELL_BLOCK(BFC0C00C, 2);
    {
        const bool t = beq(ctx, T5, T7);        // 80031B0C the last point always stays
        addu(ctx, T8, S0, T8);                  // 80031B10
        SHELL_BRANCH(t, BFC0BF88, BFC0C014);
    }
PSX_LABEL(BFC0C014):
    SHELL_BLOCK(BFC0C014, 10);
    bios_lw(ctx, 0x80031B14u, T0, T8, 8);       // 80031B14
    bios_lw(ctx, 0x80031B18u, T1, T8, 12);      // 80031B18
    bios_sw(ctx, 0x80031B1Cu, T0, SP, 16);      // 80031B1C
    bios_sw(ctx, 0x80031B20u, T1, SP, 20);      // 80031B20
    bios_lw(ctx, 0x80031B24u, A0, S0, 0);       // 80031B24
    bios_lw(ctx, 0x80031B28u, A1, S0, 4);       // 80031B28
    bios_lw(ctx, 0x80031B2Cu, A2, T8, 0);       // 80031B2C
    nop(ctx);                                   // 80031B30
    jal(ctx, 0x80031B34u);                      // 80031B34 orientation (P[0], P[j], P[j+1])
    bios_lw(ctx, 0x80031B38u, A3, T8, 4);       // 80031B38
    PSX_CALL(0x80031724u);
PSX_LABEL(BFC0C03C):
    SHELL_BLOCK(BFC0C03C, 2);
    {
        const bool t = bne(ctx, V0, ZERO);      // 80031B3C not on one ray: keep
        nop(ctx);                               // 80031B40
        SHELL_BRANCH(t, BFC0BF88, BFC0C044);
    }
PSX_LABEL(BFC0C044):
    SHELL_BLOCK(BFC0C044, 2);
    j(ctx);                                     // 80031B44
    addiu(ctx, T5, T5, 1);                      // 80031B48
    SHELL_GOTO(BFC0C004);
PSX_LABEL(BFC0C058):
    SHELL_BLOCK(BFC0C058, 2);                   // scan: k = t5, top = t9
    {
        const bool t = beq(ctx, T5, T6);        // 80031B58
        addiu(ctx, V0, T9, 1);                  // 80031B5C top + 1
        SHELL_BRANCH(t, BFC0BFB4, BFC0C060);
    }
PSX_LABEL(BFC0C060):
    SHELL_BLOCK(BFC0C060, 2);
    sll(ctx, T8, T5, 3);                        // 80031B60
    addu(ctx, T8, S0, T8);                      // 80031B64 P[k]
    SHELL_GOTO(BFC0C068);
PSX_LABEL(BFC0C068):
    SHELL_BLOCK(BFC0C068, 3);
    slti(ctx, T0, T9, 2);                       // 80031B68 two records stay
    {
        const bool t = bne(ctx, T0, ZERO);      // 80031B6C
        sll(ctx, T7, T9, 3);                    // 80031B70
        SHELL_BRANCH(t, BFC0C0B0, BFC0C074);
    }
PSX_LABEL(BFC0C074):
    SHELL_BLOCK(BFC0C074, 10);
    addu(ctx, T7, S0, T7);                      // 80031B74 O[top] - 64
    bios_lw(ctx, 0x80031B78u, T0, T8, 0);       // 80031B78
    bios_lw(ctx, 0x80031B7Cu, T1, T8, 4);       // 80031B7C
    bios_sw(ctx, 0x80031B80u, T0, SP, 16);      // 80031B80
    bios_sw(ctx, 0x80031B84u, T1, SP, 20);      // 80031B84
    bios_lw(ctx, 0x80031B88u, A0, T7, 56);      // 80031B88 O[top - 1]
    bios_lw(ctx, 0x80031B8Cu, A1, T7, 60);      // 80031B8C
    bios_lw(ctx, 0x80031B90u, A2, T7, 64);      // 80031B90 O[top]
    jal(ctx, 0x80031B94u);                      // 80031B94 orientation (O[top-1], O[top], P[k])
    bios_lw(ctx, 0x80031B98u, A3, T7, 68);      // 80031B98
    PSX_CALL(0x80031724u);
PSX_LABEL(BFC0C09C):
    SHELL_BLOCK(BFC0C09C, 3);
    addiu(ctx, T0, ZERO, -1);                   // 80031B9C
    {
        const bool t = beq(ctx, V0, T0);        // 80031BA0 a strict turn: push
        nop(ctx);                               // 80031BA4
        SHELL_BRANCH(t, BFC0C0B0, BFC0C0A8);
    }
PSX_LABEL(BFC0C0A8):
    SHELL_BLOCK(BFC0C0A8, 2);
    j(ctx);                                     // 80031BA8 pop
    addiu(ctx, T9, T9, -1);                     // 80031BAC
    SHELL_GOTO(BFC0C068);
PSX_LABEL(BFC0C0B0):
    SHELL_BLOCK(BFC0C0B0, 9);                   // push P[k]
    addiu(ctx, T9, T9, 1);                      // 80031BB0
    sll(ctx, T7, T9, 3);                        // 80031BB4
    addu(ctx, T7, S0, T7);                      // 80031BB8
    bios_lw(ctx, 0x80031BBCu, T0, T8, 0);       // 80031BBC
    bios_lw(ctx, 0x80031BC0u, T1, T8, 4);       // 80031BC0
    bios_sw(ctx, 0x80031BC4u, T0, T7, 64);      // 80031BC4
    bios_sw(ctx, 0x80031BC8u, T1, T7, 68);      // 80031BC8
    j(ctx);                                     // 80031BCC
    addiu(ctx, T5, T5, 1);                      // 80031BD0
    SHELL_GOTO(BFC0C058);
}
