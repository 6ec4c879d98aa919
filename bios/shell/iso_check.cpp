// The disc check's look at the two sectors: the volume check of sector 16
// ("CD001", version 1; then Setloc to the root directory's extent, its
// location + 150 as BCD minute, second and sector) and the scan of the first
// root-directory sector for a record named root_name_9 (0x800434E8, 9
// characters) or root_name_12 (0x800434F4, 12 characters) through A(18h).
// Both run inside the driver's step (its frame, s0 = s2 = 0x80040000); the
// volume check's stretch also holds the scan's record test and the driver's
// restart and delay tails.
#include "bios/shell/shell_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {
constexpr s32 kState = 0x3D8C, kDelay = 0x4594;
constexpr u32 kExit = 0x80030E78u, kSetState = 0x80030FC8u;
}  // namespace

PSX_BIOS_ROUTINE(1FC0B594, 0x1CC) {
    PSX_BIOS_ENTRY(1FC0B594) {
        PSX_RESUME_AT(BFC0B5AC);
        PSX_RESUME_AT(BFC0B5BC);
        PSX_RESUME_AT(BFC0B5CC);
        PSX_RESUME_AT(BFC0B5DC);
        PSX_RESUME_AT(BFC0B5EC);
        PSX_RESUME_AT(BFC0B5FC);
        PSX_RESUME_AT(BFC0B604);
        PSX_RESUME_AT(BFC0B60C);
        PSX_RESUME_AT(BFC0B634);
        PSX_RESUME_AT(BFC0B638);
        PSX_RESUME_AT(BFC0B654);
        PSX_RESUME_AT(BFC0B658);
        PSX_RESUME_AT(BFC0B674);
        PSX_RESUME_AT(BFC0B678);
        PSX_RESUME_AT(BFC0B68C);
        PSX_RESUME_AT(BFC0B690);
        PSX_RESUME_AT(BFC0B6A0);
        PSX_RESUME_AT(BFC0B6A4);
        PSX_RESUME_AT(BFC0B6B8);
        PSX_RESUME_AT(BFC0B6BC);
        PSX_RESUME_AT(BFC0B6F0);
        PSX_RESUME_AT(BFC0B700);
        PSX_RESUME_AT(BFC0B70C);
        PSX_RESUME_AT(BFC0B718);
        PSX_RESUME_AT(BFC0B71C);
        PSX_RESUME_AT(BFC0B734);
        PSX_RESUME_AT(BFC0B73C);
        PSX_RESUME_AT(BFC0B744);
        PSX_RESUME_AT(BFC0B750);
        PSX_BIOS_RESUME_DEFAULT();
    }
    // Volume check: p[1..6] against "CD001" and version 1, in order.
    SHELL_BLOCK(BFC0B594, 6);
    lui(ctx, V1, 0x8004);                       // 80031094
    addiu(ctx, V1, V1, 0x3D90);                 // 80031098 p
    lbu(ctx, V0, V1, 1);                        // 8003109C
    ori(ctx, T0, ZERO, 0x43);                   // 800310A0 'C'
    {
        const bool t = bne(ctx, V0, T0);        // 800310A4
        nop(ctx);
        SHELL_BRANCH(t, BFC0B5FC, BFC0B5AC);
    }
PSX_LABEL(BFC0B5AC):
    SHELL_BLOCK(BFC0B5AC, 4);
    lbu(ctx, V0, V1, 2);                        // 800310AC
    ori(ctx, T0, ZERO, 0x44);                   // 'D'
    {
        const bool t = bne(ctx, V0, T0);        // 800310B4
        nop(ctx);
        SHELL_BRANCH(t, BFC0B5FC, BFC0B5BC);
    }
PSX_LABEL(BFC0B5BC):
    SHELL_BLOCK(BFC0B5BC, 4);
    lbu(ctx, V0, V1, 3);                        // 800310BC
    ori(ctx, T0, ZERO, 0x30);                   // '0'
    {
        const bool t = bne(ctx, V0, T0);        // 800310C4
        nop(ctx);
        SHELL_BRANCH(t, BFC0B5FC, BFC0B5CC);
    }
PSX_LABEL(BFC0B5CC):
    SHELL_BLOCK(BFC0B5CC, 4);
    lbu(ctx, V0, V1, 4);                        // 800310CC compared with p[3], '0'
    nop(ctx);
    {
        const bool t = bne(ctx, V0, T0);        // 800310D4
        nop(ctx);
        SHELL_BRANCH(t, BFC0B5FC, BFC0B5DC);
    }
PSX_LABEL(BFC0B5DC):
    SHELL_BLOCK(BFC0B5DC, 4);
    lbu(ctx, V0, V1, 5);                        // 800310DC
    ori(ctx, T0, ZERO, 0x31);                   // '1'
    {
        const bool t = bne(ctx, V0, T0);        // 800310E4
        nop(ctx);
        SHELL_BRANCH(t, BFC0B5FC, BFC0B5EC);
    }
PSX_LABEL(BFC0B5EC):
    SHELL_BLOCK(BFC0B5EC, 4);
    lbu(ctx, V0, V1, 6);                        // 800310EC version
    ori(ctx, T0, ZERO, 1);
    {
        const bool t = beq(ctx, V0, T0);        // 800310F4
        nop(ctx);
        SHELL_BRANCH(t, BFC0B60C, BFC0B5FC);
    }
PSX_LABEL(BFC0B5FC):
    // Restart: state 1, then a delay of 1 through the next tail.
    SHELL_BLOCK(BFC0B5FC, 2);
    ori(ctx, V0, ZERO, 1);                      // 800310FC
    bios_sw(ctx, 0x80031100u, V0, S0, kState);  // 80031100
    SHELL_GOTO(BFC0B604);
PSX_LABEL(BFC0B604):
    // delay := v0 (s2 = 0x80040000), exit.
    SHELL_BLOCK(BFC0B604, 2);
    j(ctx);                                     // 80031104
    bios_sw(ctx, 0x80031108u, V0, S2, kDelay);  // 80031108
    PSX_JUMP_TO(kExit);
PSX_LABEL(BFC0B60C):
    // The root directory's location, as two halves through the frame.
    SHELL_BLOCK(BFC0B60C, 10);
    lhu(ctx, V0, V1, 158);                      // 8003110C 0x80043E2E
    lhu(ctx, T0, V1, 160);                      // 80031110 0x80043E30
    sh(ctx, 0x80031114u, V0, SP, 16);           // 80031114
    sh(ctx, 0x80031118u, T0, SP, 18);           // 80031118
    bios_lw(ctx, 0x8003111Cu, T1, SP, 16);      // 8003111C L
    addiu(ctx, T1, T1, 150);                    // 80031120 a
    ori(ctx, T2, ZERO, 4500);                   // 80031124
    divu(ctx, T1, T2);                          // 80031128
    {
        const bool t = bne(ctx, T2, ZERO);      // 8003112C
        nop(ctx);
        SHELL_BRANCH(t, BFC0B638, BFC0B634);
    }
PSX_LABEL(BFC0B634):
    SHELL_BLOCK(BFC0B634, 1);
    break_bios(ctx, 0x80031134u, 0x1C00);       // the divide-by-zero guard
PSX_LABEL(BFC0B638):
    SHELL_BLOCK(BFC0B638, 7);
    mflo(ctx, T3);                              // 80031138 m
    mfhi(ctx, T4);                              // 8003113C r
    ori(ctx, T2, ZERO, 10);                     // 80031140
    divu(ctx, T3, T2);                          // 80031144
    ori(ctx, T5, ZERO, 75);                     // 80031148
    {
        const bool t = bne(ctx, T2, ZERO);      // 8003114C
        nop(ctx);
        SHELL_BRANCH(t, BFC0B658, BFC0B654);
    }
PSX_LABEL(BFC0B654):
    SHELL_BLOCK(BFC0B654, 1);
    break_bios(ctx, 0x80031154u, 0x1C00);
PSX_LABEL(BFC0B658):
    SHELL_BLOCK(BFC0B658, 7);
    mflo(ctx, T6);                              // 80031158
    mfhi(ctx, T7);                              // 8003115C
    sll(ctx, T6, T6, 4);                        // 80031160
    addu(ctx, T6, T6, T7);                      // 80031164 M
    divu(ctx, T4, T5);                          // 80031168 r / 75
    {
        const bool t = bne(ctx, T5, ZERO);      // 8003116C
        nop(ctx);
        SHELL_BRANCH(t, BFC0B678, BFC0B674);
    }
PSX_LABEL(BFC0B674):
    SHELL_BLOCK(BFC0B674, 1);
    break_bios(ctx, 0x80031174u, 0x1C00);
PSX_LABEL(BFC0B678):
    SHELL_BLOCK(BFC0B678, 5);
    mflo(ctx, T7);                              // 80031178 s
    mfhi(ctx, T8);                              // 8003117C f
    ori(ctx, T9, ZERO, 750);                    // 80031180
    {
        const bool t = bne(ctx, T9, ZERO);      // 80031184
        divu(ctx, T4, T9);                      // 80031188 r / 750
        SHELL_BRANCH(t, BFC0B690, BFC0B68C);
    }
PSX_LABEL(BFC0B68C):
    SHELL_BLOCK(BFC0B68C, 1);
    break_bios(ctx, 0x8003118Cu, 0x1C00);
PSX_LABEL(BFC0B690):
    SHELL_BLOCK(BFC0B690, 4);
    mflo(ctx, T9);                              // 80031190 the tens of s
    divu(ctx, T7, T2);                          // 80031194 s / 10
    {
        const bool t = bne(ctx, T2, ZERO);      // 80031198
        nop(ctx);
        SHELL_BRANCH(t, BFC0B6A4, BFC0B6A0);
    }
PSX_LABEL(BFC0B6A0):
    SHELL_BLOCK(BFC0B6A0, 1);
    break_bios(ctx, 0x800311A0u, 0x1C00);
PSX_LABEL(BFC0B6A4):
    SHELL_BLOCK(BFC0B6A4, 5);
    mfhi(ctx, T7);                              // 800311A4
    sll(ctx, T9, T9, 4);                        // 800311A8
    addu(ctx, T9, T9, T7);                      // 800311AC S
    {
        const bool t = bne(ctx, T2, ZERO);      // 800311B0
        divu(ctx, T8, T2);                      // 800311B4 f / 10
        SHELL_BRANCH(t, BFC0B6BC, BFC0B6B8);
    }
PSX_LABEL(BFC0B6B8):
    SHELL_BLOCK(BFC0B6B8, 1);
    break_bios(ctx, 0x800311B8u, 0x1C00);
PSX_LABEL(BFC0B6BC):
    SHELL_BLOCK(BFC0B6BC, 13);
    mflo(ctx, T7);                              // 800311BC
    mfhi(ctx, T8);                              // 800311C0
    sll(ctx, T7, T7, 4);                        // 800311C4
    addu(ctx, T7, T7, T8);                      // 800311C8 F
    lui(ctx, V0, 0x1F80);                       // 800311CC
    sb(ctx, 0x800311D0u, ZERO, V0, 0x1800);     // 800311D0 index 0
    sb(ctx, 0x800311D4u, T6, V0, 0x1802);       // 800311D4 minute
    sb(ctx, 0x800311D8u, T9, V0, 0x1802);       // 800311D8 second
    sb(ctx, 0x800311DCu, T7, V0, 0x1802);       // 800311DC sector
    ori(ctx, T0, ZERO, 0x02);                   // 800311E0
    sb(ctx, 0x800311E4u, T0, V0, 0x1801);       // 800311E4 Setloc
    j(ctx);                                     // 800311E8
    ori(ctx, V0, ZERO, 10);                     // 800311EC state 10
    PSX_JUMP_TO(kSetState);
PSX_LABEL(BFC0B6F0):
    // Record test (t0 = the identifier length, a0 = the identifier): lengths
    // 9 and 12 are compared with their name through A(18h).
    SHELL_BLOCK(BFC0B6F0, 4);
    ori(ctx, T1, ZERO, 0x18);                   // 800311F0
    ori(ctx, A2, ZERO, 9);                      // 800311F4
    {
        const bool t = beq(ctx, T0, A2);        // 800311F8
        addiu(ctx, A1, S4, 0x34E8);             // 800311FC root_name_9
        SHELL_BRANCH(t, BFC0B70C, BFC0B700);
    }
PSX_LABEL(BFC0B700):
    SHELL_BLOCK(BFC0B700, 3);
    ori(ctx, A2, ZERO, 12);                     // 80031200
    {
        const bool t = bne(ctx, T0, A2);        // 80031204 no comparison
        move(ctx, A1, S5);                      // 80031208 root_name_12
        SHELL_BRANCH(t, BFC0B71C, BFC0B70C);
    }
PSX_LABEL(BFC0B70C):
    SHELL_BLOCK(BFC0B70C, 3);
    ori(ctx, V0, ZERO, 0xA0);                   // 8003120C
    {
        const u32 t = jalr(ctx, 0x80031210u, RA, V0);  // 80031210 A(18h)
        nop(ctx);                               // 80031214
        PSX_CALL(t);
    }
PSX_LABEL(BFC0B718):
    SHELL_BLOCK(BFC0B718, 1);
    sltiu(ctx, V0, V0, 1);                      // 80031218 found
    SHELL_GOTO(BFC0B71C);
PSX_LABEL(BFC0B71C):
    SHELL_BLOCK(BFC0B71C, 6);                   // next record
    lbu(ctx, T0, S1, 0);                        // 8003121C
    nop(ctx);                                   // 80031220
    addu(ctx, S1, S1, T0);                      // 80031224
    sltu(ctx, T0, S1, S3);                      // 80031228 start still inside the buffer
    {
        const bool t = bne(ctx, T0, ZERO);      // 8003122C
        nop(ctx);                               // 80031230
        SHELL_BRANCH_OUT(t, 0x80031280u, BFC0B734);
    }
PSX_LABEL(BFC0B734):
    SHELL_BLOCK(BFC0B734, 2);                   // end of the scan
    {
        const bool t = bne(ctx, V0, ZERO);      // 80031234
        nop(ctx);                               // 80031238
        SHELL_BRANCH(t, BFC0B750, BFC0B73C);
    }
PSX_LABEL(BFC0B73C):
    SHELL_BLOCK(BFC0B73C, 2);
    j(ctx);                                     // 8003123C no name: begin again later
    nop(ctx);                                   // 80031240
    SHELL_GOTO(BFC0B5FC);
PSX_LABEL(BFC0B744):
    SHELL_BLOCK(BFC0B744, 2);
    j(ctx);                                     // 80031244
    nop(ctx);                                   // 80031248
    PSX_JUMP_TO(kExit);
PSX_LABEL(BFC0B750):
    SHELL_BLOCK(BFC0B750, 2);
    j(ctx);                                     // 80031250 found: state 14
    ori(ctx, V0, ZERO, 14);                     // 80031254
    PSX_JUMP_TO(kSetState);
}

// Scan set-up and loop head: s1 = the record, s3 = the buffer end, s4 =
// 0x80040000, s5 = root_name_12, v0 = found.
PSX_BIOS_ROUTINE(1FC0B760, 0x40) {
    PSX_BIOS_ENTRY(1FC0B760) {
        PSX_RESUME_AT(BFC0B780);
        PSX_RESUME_AT(BFC0B790);
        PSX_RESUME_AT(BFC0B798);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0B760, 8);
    lui(ctx, S1, 0x8004);                       // 80031260
    addiu(ctx, S1, S1, 0x3D90);                 // 80031264
    lui(ctx, S3, 0x8004);                       // 80031268
    addiu(ctx, S3, S3, 0x4590);                 // 8003126C
    lui(ctx, S5, 0x8004);                       // 80031270
    addiu(ctx, S5, S5, 0x34F4);                 // 80031274
    lui(ctx, S4, 0x8004);                       // 80031278
    move(ctx, V0, ZERO);                        // 8003127C
    SHELL_GOTO(BFC0B780);
PSX_LABEL(BFC0B780):
    SHELL_BLOCK(BFC0B780, 4);
    lbu(ctx, T0, S1, 0);                        // 80031280 length
    nop(ctx);                                   // 80031284
    {
        const bool t = beq(ctx, T0, ZERO);      // 80031288 no further record
        addiu(ctx, A0, S1, 33);                 // 8003128C the identifier
        SHELL_BRANCH_OUT(t, 0x80031234u, BFC0B790);
    }
PSX_LABEL(BFC0B790):
    SHELL_BLOCK(BFC0B790, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80031290
        lbu(ctx, T0, S1, 32);                   // 80031294 identifier length
        SHELL_BRANCH_OUT(t, 0x800311F0u, BFC0B798);
    }
PSX_LABEL(BFC0B798):
    SHELL_BLOCK(BFC0B798, 2);
    j(ctx);                                     // 80031298 found: state 14
    ori(ctx, V0, ZERO, 14);                     // 8003129C
    PSX_JUMP_TO(kSetState);
}
