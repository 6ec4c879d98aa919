// The shell's own CD-ROM driver: a polled state machine on the controller's
// registers (no kernel call, no interrupt) that brings the drive up, reads
// sector 16 and the first root-directory sector by DMA channel 3 into
// disc_sector_buffer (0x80043D90) and leaves disc_check_state (0x80043D8C) at
// 14 when the root directory holds a sought name; with the three queries, the
// byte fill, and the tables' handlers. The step and everything its poll
// reaches share the step's 56-byte frame ($s0..$s5, $ra) and leave through
// the common exit; s0 = s2 = 0x80040000 while they run.
#include "bios/shell/shell_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {
constexpr s32 kState = 0x3D8C, kErrors = 0x4590, kDelay = 0x4594;  // from 0x80040000
constexpr u32 kExit = 0x80030E78u;          // common exit
constexpr u32 kSetState = 0x80030FC8u;      // state := v0, exit
constexpr u32 kCommand = 0x80031030u;       // command := v1 (index 0 already), exit
constexpr u32 kSetDelay = 0x80031104u;      // delay := v0, exit
}  // namespace

// Byte fill: a0 = destination, a1 = value, a2 = count -> v0 = a0.
PSX_BIOS_ROUTINE(1FC0B160, 0x24) {
    PSX_BIOS_ENTRY(1FC0B160) {
        PSX_RESUME_AT(BFC0B16C);
        PSX_RESUME_AT(BFC0B170);
        PSX_RESUME_AT(BFC0B17C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0B160, 3);
    move(ctx, V0, A0);                          // 80030C60
    {
        const bool t = beq(ctx, A2, ZERO);      // 80030C64
        addu(ctx, A2, A0, A2);                  // 80030C68 end
        SHELL_BRANCH(t, BFC0B17C, BFC0B16C);
    }
PSX_LABEL(BFC0B16C):
    SHELL_BLOCK(BFC0B16C, 1);
    move(ctx, V1, A0);                          // 80030C6C
    SHELL_GOTO(BFC0B170);
PSX_LABEL(BFC0B170):
    SHELL_BLOCK(BFC0B170, 3);
    addiu(ctx, V1, V1, 1);                      // 80030C70
    {
        const bool t = bne(ctx, V1, A2);        // 80030C74
        sb(ctx, 0x80030C78u, A1, V1, -1);       // 80030C78
        SHELL_BRANCH(t, BFC0B170, BFC0B17C);
    }
PSX_LABEL(BFC0B17C):
    SHELL_BLOCK(BFC0B17C, 2);
    {
        const u32 t = jr(ctx, RA);              // 80030C7C
        nop(ctx);                               // 80030C80
        PSX_JUMP_TO(t);
    }
}

// Sector fetch (a guest call): bus timings, request register 0 then 0x80,
// DMA3 of 2048 bytes into disc_sector_buffer, then Pause. Uses v0, v1, a0.
PSX_BIOS_ROUTINE(1FC0B184, 0x94) {
    PSX_BIOS_ENTRY(1FC0B184) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0B184, 35);
    lui(ctx, V0, 0x1F80);
    lui(ctx, V1, 0x0002);
    ori(ctx, V1, V1, 0x0943);
    bios_sw(ctx, 0x80030C90u, V1, V0, 0x1018);  // CD-ROM bus delay/size
    ori(ctx, V1, ZERO, 0x132C);
    bios_sw(ctx, 0x80030C98u, V1, V0, 0x1020);  // COM_DELAY
    sb(ctx, 0x80030C9Cu, ZERO, V0, 0x1800);     // index 0
    lbu(ctx, V1, V0, 0x1800);                   // status, dropped
    sb(ctx, 0x80030CA4u, ZERO, V0, 0x1803);     // request 0
    lbu(ctx, V1, V0, 0x1803);                   // interrupt enable, dropped
    sb(ctx, 0x80030CACu, ZERO, V0, 0x1800);
    ori(ctx, V1, ZERO, 0x80);
    sb(ctx, 0x80030CB4u, V1, V0, 0x1803);       // want data
    bios_lw(ctx, 0x80030CB8u, V1, V0, 0x10F4);
    lui(ctx, A0, 0x00FF);
    ori(ctx, A0, A0, 0xFFFF);
    and_(ctx, V1, V1, A0);
    lui(ctx, A0, 0x0088);
    or_(ctx, V1, V1, A0);
    bios_sw(ctx, 0x80030CD0u, V1, V0, 0x10F4);  // DICR: master and DMA3 enable
    bios_lw(ctx, 0x80030CD4u, V1, V0, 0x10F0);
    ori(ctx, V1, V1, 0x8000);
    bios_sw(ctx, 0x80030CDCu, V1, V0, 0x10F0);  // DPCR: DMA3 on
    lui(ctx, V1, 0x8004);
    addiu(ctx, V1, V1, 0x3D90);
    bios_sw(ctx, 0x80030CE8u, V1, V0, 0x10B0);  // MADR3
    lui(ctx, V1, 0x0001);
    ori(ctx, V1, V1, 0x0200);
    bios_sw(ctx, 0x80030CF4u, V1, V0, 0x10B4);  // BCR3
    lui(ctx, V1, 0x1100);
    bios_sw(ctx, 0x80030CFCu, V1, V0, 0x10B8);  // CHCR3: start
    sb(ctx, 0x80030D00u, ZERO, V0, 0x1800);
    ori(ctx, V1, ZERO, 0x09);
    const u32 t = jr(ctx, RA);
    sb(ctx, 0x80030D0Cu, V1, V0, 0x1801);       // Pause
    PSX_JUMP_TO(t);
}

// Start: acknowledge every flag, enable the five response interrupts, Init;
// state 1.
PSX_BIOS_ROUTINE(1FC0B218, 0x38) {
    PSX_BIOS_ENTRY(1FC0B218) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0B218, 13);
    lui(ctx, V0, 0x1F80);
    ori(ctx, V1, ZERO, 1);
    sb(ctx, 0x80030D20u, V1, V0, 0x1800);       // index 1
    ori(ctx, A0, ZERO, 0x1F);
    sb(ctx, 0x80030D28u, A0, V0, 0x1803);       // flags acknowledged
    sb(ctx, 0x80030D2Cu, V1, V0, 0x1800);
    sb(ctx, 0x80030D30u, A0, V0, 0x1802);       // interrupt enable
    sb(ctx, 0x80030D34u, ZERO, V0, 0x1800);
    ori(ctx, A0, ZERO, 0x0A);
    sb(ctx, 0x80030D3Cu, A0, V0, 0x1801);       // Init
    lui(ctx, A0, 0x8004);
    const u32 t = jr(ctx, RA);
    bios_sw(ctx, 0x80030D48u, V1, A0, kState);  // state 1
    PSX_JUMP_TO(t);
}

// Given up? v0 = 1 when the state is 0 or 10 or more errors were counted.
PSX_BIOS_ROUTINE(1FC0B250, 0x30) {
    PSX_BIOS_ENTRY(1FC0B250) {
        PSX_RESUME_AT(BFC0B264);
        PSX_RESUME_AT(BFC0B274);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0B250, 5);
    lui(ctx, V1, 0x8004);                       // 80030D50
    bios_lw(ctx, 0x80030D54u, V0, V1, kState);  // 80030D54
    nop(ctx);                                   // 80030D58
    {
        const bool t = beq(ctx, V0, ZERO);      // 80030D5C
        ori(ctx, V0, ZERO, 1);                  // 80030D60
        SHELL_BRANCH(t, BFC0B274, BFC0B264);
    }
PSX_LABEL(BFC0B264):
    SHELL_BLOCK(BFC0B264, 4);
    bios_lw(ctx, 0x80030D64u, V1, V1, kErrors); // 80030D64
    nop(ctx);                                   // 80030D68
    sltiu(ctx, V0, V1, 10);                     // 80030D6C
    xori(ctx, V0, V0, 1);                       // 80030D70
    SHELL_GOTO(BFC0B274);
PSX_LABEL(BFC0B274):
    SHELL_BLOCK(BFC0B274, 2);
    {
        const u32 t = jr(ctx, RA);              // 80030D74
        nop(ctx);                               // 80030D78
        PSX_JUMP_TO(t);
    }
}

// Finished? v0 = 1 for state 14 or 15.
PSX_BIOS_ROUTINE(1FC0B280, 0x18) {
    PSX_BIOS_ENTRY(1FC0B280) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0B280, 6);
    lui(ctx, V0, 0x8004);
    bios_lw(ctx, 0x80030D84u, V0, V0, kState);
    nop(ctx);
    addiu(ctx, V0, V0, -14);
    const u32 t = jr(ctx, RA);
    sltiu(ctx, V0, V0, 2);
    PSX_JUMP_TO(t);
}

// Passed? v0 = 1 for state 15.
PSX_BIOS_ROUTINE(1FC0B298, 0x18) {
    PSX_BIOS_ENTRY(1FC0B298) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0B298, 6);
    lui(ctx, V0, 0x8004);
    bios_lw(ctx, 0x80030D9Cu, V0, V0, kState);
    nop(ctx);
    xori(ctx, V0, V0, 15);
    const u32 t = jr(ctx, RA);
    sltiu(ctx, V0, V0, 1);
    PSX_JUMP_TO(t);
}

// Step: a0 = retry delay D in main-loop steps (0: the delay does not advance).
PSX_BIOS_ROUTINE(1FC0B2B0, 0xC8) {
    PSX_BIOS_ENTRY(1FC0B2B0) {
        PSX_RESUME_AT(BFC0B2E4);
        PSX_RESUME_AT(BFC0B2EC);
        PSX_RESUME_AT(BFC0B2F4);
        PSX_RESUME_AT(BFC0B308);
        PSX_RESUME_AT(BFC0B324);
        PSX_RESUME_AT(BFC0B328);
        PSX_RESUME_AT(BFC0B32C);
        PSX_RESUME_AT(BFC0B33C);
        PSX_RESUME_AT(BFC0B344);
        PSX_RESUME_AT(BFC0B34C);
        PSX_RESUME_AT(BFC0B354);
        PSX_RESUME_AT(BFC0B364);
        PSX_RESUME_AT(BFC0B36C);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0B2B0, 13);
    addiu(ctx, SP, SP, -56);                    // 80030DB0
    bios_sw(ctx, 0x80030DB4u, S0, SP, 28);
    bios_sw(ctx, 0x80030DB8u, S1, SP, 32);
    bios_sw(ctx, 0x80030DBCu, S2, SP, 36);
    bios_sw(ctx, 0x80030DC0u, S3, SP, 40);
    bios_sw(ctx, 0x80030DC4u, S4, SP, 44);
    bios_sw(ctx, 0x80030DC8u, S5, SP, 48);
    bios_sw(ctx, 0x80030DCCu, RA, SP, 52);
    lui(ctx, S0, 0x8004);                       // 80030DD0
    bios_lw(ctx, 0x80030DD4u, V1, S0, kState);  // 80030DD4 s
    ori(ctx, V0, ZERO, 12);                     // 80030DD8
    {
        const bool t = beq(ctx, V1, V0);        // 80030DDC state 12: its DMA check
        ori(ctx, V0, ZERO, 14);                 // 80030DE0
        SHELL_BRANCH_OUT(t, 0x80030E9Cu, BFC0B2E4);
    }
PSX_LABEL(BFC0B2E4):
    SHELL_BLOCK(BFC0B2E4, 2);
    {
        const bool t = beq(ctx, V1, V0);        // 80030DE4 state 14: nothing at all
        ori(ctx, V0, ZERO, 8);                  // 80030DE8
        SHELL_BRANCH_OUT(t, kExit, BFC0B2EC);
    }
PSX_LABEL(BFC0B2EC):
    SHELL_BLOCK(BFC0B2EC, 2);
    {
        const bool t = bne(ctx, V1, V0);        // 80030DEC
        lui(ctx, V0, 0x1F80);                   // 80030DF0
        SHELL_BRANCH(t, BFC0B328, BFC0B2F4);
    }
PSX_LABEL(BFC0B2F4):
    SHELL_BLOCK(BFC0B2F4, 5);                   // state 8: has DMA3 ended?
    bios_lw(ctx, 0x80030DF4u, V1, V0, 0x10B8);  // 80030DF4 CHCR3
    lui(ctx, T0, 0x0100);                       // 80030DF8
    and_(ctx, V1, V1, T0);                      // 80030DFC
    {
        const bool t = bne(ctx, V1, ZERO);      // 80030E00
        lui(ctx, T0, 0x00FF);                   // 80030E04
        SHELL_BRANCH(t, BFC0B328, BFC0B308);
    }
PSX_LABEL(BFC0B308):
    SHELL_BLOCK(BFC0B308, 7);
    ori(ctx, T0, T0, 0xFFFF);                   // 80030E08
    bios_lw(ctx, 0x80030E0Cu, V1, V0, 0x10F4);  // 80030E0C DICR
    and_(ctx, V1, V1, T0);                      // 80030E10
    lui(ctx, T0, 0x8800);                       // 80030E14
    or_(ctx, V1, V1, T0);                       // 80030E18 acknowledge DMA3
    bios_sw(ctx, 0x80030E1Cu, V1, V0, 0x10F4);  // 80030E1C
    ori(ctx, V0, ZERO, 9);                      // 80030E20
    SHELL_GOTO(BFC0B324);
PSX_LABEL(BFC0B324):
    SHELL_BLOCK(BFC0B324, 1);
    bios_sw(ctx, 0x80030E24u, V0, S0, kState);  // 80030E24 state := v0
    SHELL_GOTO(BFC0B328);
PSX_LABEL(BFC0B328):
    SHELL_BLOCK(BFC0B328, 1);
    lui(ctx, S2, 0x8004);                       // 80030E28
    SHELL_GOTO(BFC0B32C);
PSX_LABEL(BFC0B32C):
    SHELL_BLOCK(BFC0B32C, 4);                   // the delay check
    bios_lw(ctx, 0x80030E2Cu, V1, S2, kDelay);  // 80030E2C d
    nop(ctx);                                   // 80030E30
    {
        const bool t = beq(ctx, V1, ZERO);      // 80030E34 no delay: poll
        ori(ctx, A1, ZERO, 1);                  // 80030E38
        SHELL_BRANCH_OUT(t, 0x80030F10u, BFC0B33C);
    }
PSX_LABEL(BFC0B33C):
    SHELL_BLOCK(BFC0B33C, 2);
    {
        const bool t = beq(ctx, A0, ZERO);      // 80030E3C D = 0: the delay stays
        sltu(ctx, V0, V1, A0);                  // 80030E40
        SHELL_BRANCH_OUT(t, kExit, BFC0B344);
    }
PSX_LABEL(BFC0B344):
    SHELL_BLOCK(BFC0B344, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80030E44 d >= D: the retry step
        bios_sw(ctx, 0x80030E48u, ZERO, S2, kDelay);  // 80030E48
        SHELL_BRANCH(t, BFC0B354, BFC0B34C);
    }
PSX_LABEL(BFC0B34C):
    SHELL_BLOCK(BFC0B34C, 2);
    j(ctx);                                     // 80030E4C
    addiu(ctx, V0, V1, 1);                      // 80030E50 d + 1
    PSX_JUMP_TO(kSetDelay);
PSX_LABEL(BFC0B354):
    SHELL_BLOCK(BFC0B354, 4);
    bios_lw(ctx, 0x80030E54u, V1, S0, kState);  // 80030E54
    sltiu(ctx, V0, V1, 4);                      // 80030E58
    {
        const bool t = beq(ctx, V0, ZERO);      // 80030E5C states 4 and up
        ori(ctx, V0, ZERO, 3);                  // 80030E60
        SHELL_BRANCH_OUT(t, 0x80030ED4u, BFC0B364);
    }
PSX_LABEL(BFC0B364):
    SHELL_BLOCK(BFC0B364, 2);
    {
        const bool t = beq(ctx, V1, V0);        // 80030E64 state 3: GetTN again
        addiu(ctx, V0, V1, -1);                 // 80030E68
        SHELL_BRANCH_OUT(t, 0x80031048u, BFC0B36C);
    }
PSX_LABEL(BFC0B36C):
    SHELL_BLOCK(BFC0B36C, 3);
    sltiu(ctx, V0, V0, 2);                      // 80030E6C
    {
        const bool t = bne(ctx, V0, ZERO);      // 80030E70 states 1 and 2: begin again
        nop(ctx);                               // 80030E74
        if (t) PSX_JUMP_TO(0x80030EECu);
        ::psx_kit::block_end(ctx, kExit);
    }
    PSX_FALLTHROUGH_BIOS(kExit);
}

// Common exit of the step.
PSX_BIOS_ROUTINE(1FC0B378, 0x24) {
    PSX_BIOS_ENTRY(1FC0B378) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0B378, 9);
    bios_lw(ctx, 0x80030E78u, RA, SP, 52);
    bios_lw(ctx, 0x80030E7Cu, S5, SP, 48);
    bios_lw(ctx, 0x80030E80u, S4, SP, 44);
    bios_lw(ctx, 0x80030E84u, S3, SP, 40);
    bios_lw(ctx, 0x80030E88u, S2, SP, 36);
    bios_lw(ctx, 0x80030E8Cu, S1, SP, 32);
    bios_lw(ctx, 0x80030E90u, S0, SP, 28);
    const u32 t = jr(ctx, RA);
    addiu(ctx, SP, SP, 56);
    PSX_JUMP_TO(t);
}

// State 12's DMA check; at 0x80030ED4 the retry step of states 4 and up
// (v1 = the state): 4 resends GetID, the others exit.
PSX_BIOS_ROUTINE(1FC0B39C, 0x44) {
    PSX_BIOS_ENTRY(1FC0B39C) {
        PSX_RESUME_AT(BFC0B3B4);
        PSX_RESUME_AT(BFC0B3D4);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0B39C, 6);
    lui(ctx, V0, 0x1F80);                       // 80030E9C
    bios_lw(ctx, 0x80030EA0u, V1, V0, 0x10B8);  // 80030EA0 CHCR3
    lui(ctx, T0, 0x0100);                       // 80030EA4
    and_(ctx, V1, V1, T0);                      // 80030EA8
    {
        const bool t = bne(ctx, V1, ZERO);      // 80030EAC still running
        lui(ctx, T0, 0x00FF);                   // 80030EB0
        SHELL_BRANCH_OUT(t, 0x80030E28u, BFC0B3B4);
    }
PSX_LABEL(BFC0B3B4):
    SHELL_BLOCK(BFC0B3B4, 8);
    ori(ctx, T0, T0, 0xFFFF);                   // 80030EB4
    bios_lw(ctx, 0x80030EB8u, V1, V0, 0x10F4);  // 80030EB8
    and_(ctx, V1, V1, T0);                      // 80030EBC
    lui(ctx, T0, 0x8800);                       // 80030EC0
    or_(ctx, V1, V1, T0);                       // 80030EC4
    bios_sw(ctx, 0x80030EC8u, V1, V0, 0x10F4);  // 80030EC8
    j(ctx);                                     // 80030ECC
    ori(ctx, V0, ZERO, 13);                     // 80030ED0
    PSX_JUMP_TO(0x80030E24u);
PSX_LABEL(BFC0B3D4):
    SHELL_BLOCK(BFC0B3D4, 3);
    ori(ctx, V0, ZERO, 4);                      // 80030ED4
    {
        const bool t = bne(ctx, V1, V0);        // 80030ED8
        lui(ctx, V0, 0x1F80);                   // 80030EDC
        if (t) PSX_JUMP_TO(kExit);
        ::psx_kit::block_end(ctx, 0x80030EE0u);
    }
    PSX_FALLTHROUGH_BIOS(0x80030EE0u);
}

// GetID (v0 = 0x1F800000); at 0x80030EEC the restart exit: the step's frame
// released and the start routine run in its place.
PSX_BIOS_ROUTINE(1FC0B3E0, 0x30) {
    PSX_BIOS_ENTRY(1FC0B3E0) {
        PSX_RESUME_AT(BFC0B3EC);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0B3E0, 3);
    sb(ctx, 0x80030EE0u, ZERO, V0, 0x1800);     // 80030EE0
    j(ctx);                                     // 80030EE4
    ori(ctx, V1, ZERO, 0x1A);                   // 80030EE8 GetID
    PSX_JUMP_TO(kCommand);
PSX_LABEL(BFC0B3EC):
    SHELL_BLOCK(BFC0B3EC, 9);
    bios_lw(ctx, 0x80030EECu, RA, SP, 52);
    bios_lw(ctx, 0x80030EF0u, S5, SP, 48);
    bios_lw(ctx, 0x80030EF4u, S4, SP, 44);
    bios_lw(ctx, 0x80030EF8u, S3, SP, 40);
    bios_lw(ctx, 0x80030EFCu, S2, SP, 36);
    bios_lw(ctx, 0x80030F00u, S1, SP, 32);
    bios_lw(ctx, 0x80030F04u, S0, SP, 28);
    j(ctx);                                     // 80030F08 the start routine
    addiu(ctx, SP, SP, 56);                     // 80030F0C
    PSX_JUMP_TO(0x80030D18u);
}

// Interrupt poll (a1 = 1): takes up at most one response and jumps to its
// type's handler through disc_interrupt_table.
PSX_BIOS_ROUTINE(1FC0B410, 0x74) {
    PSX_BIOS_ENTRY(1FC0B410) {
        PSX_RESUME_AT(BFC0B430);
        PSX_RESUME_AT(BFC0B43C);
        PSX_RESUME_AT(BFC0B448);
        PSX_RESUME_AT(BFC0B454);
        PSX_RESUME_AT(BFC0B468);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0B410, 8);
    lui(ctx, V0, 0x1F80);                       // 80030F10
    sb(ctx, 0x80030F14u, A1, V0, 0x1800);       // 80030F14 index 1
    lui(ctx, V1, 0xBF80);                       // 80030F18
    lbu(ctx, T1, V1, 0x1803);                   // 80030F1C f
    nop(ctx);                                   // 80030F20
    andi(ctx, T2, T1, 7);                       // 80030F24 t
    {
        const bool t = beq(ctx, T2, ZERO);      // 80030F28
        ori(ctx, T3, ZERO, 1);                  // 80030F2C
        SHELL_BRANCH(t, BFC0B43C, BFC0B430);
    }
PSX_LABEL(BFC0B430):
    SHELL_BLOCK(BFC0B430, 3);
    sb(ctx, 0x80030F30u, T3, V0, 0x1800);       // 80030F30
    ori(ctx, T3, ZERO, 7);                      // 80030F34
    sb(ctx, 0x80030F38u, T3, V0, 0x1803);       // 80030F38 the type acknowledged
    SHELL_GOTO(BFC0B43C);
PSX_LABEL(BFC0B43C):
    SHELL_BLOCK(BFC0B43C, 3);
    andi(ctx, T3, T1, 0x18);                    // 80030F3C
    {
        const bool t = beq(ctx, T3, ZERO);      // 80030F40
        ori(ctx, T4, ZERO, 1);                  // 80030F44
        SHELL_BRANCH(t, BFC0B454, BFC0B448);
    }
PSX_LABEL(BFC0B448):
    SHELL_BLOCK(BFC0B448, 3);
    sb(ctx, 0x80030F48u, T4, V0, 0x1800);       // 80030F48
    sb(ctx, 0x80030F4Cu, T3, V0, 0x1803);       // 80030F4C bits 3-4 acknowledged
    nop(ctx);                                   // 80030F50
    SHELL_GOTO(BFC0B454);
PSX_LABEL(BFC0B454):
    SHELL_BLOCK(BFC0B454, 5);
    addiu(ctx, T3, T2, -1);                     // 80030F54
    andi(ctx, T3, T3, 0xFF);                    // 80030F58
    sltiu(ctx, T4, T3, 5);                      // 80030F5C
    {
        const bool t = beq(ctx, T4, ZERO);      // 80030F60 types 0, 6, 7
        sll(ctx, T3, T3, 2);                    // 80030F64
        SHELL_BRANCH_OUT(t, kExit, BFC0B468);
    }
PSX_LABEL(BFC0B468):
    SHELL_BLOCK(BFC0B468, 6);
    lui(ctx, T4, 0x8004);                       // 80030F68
    addu(ctx, T4, T4, T3);                      // 80030F6C
    bios_lw(ctx, 0x80030F70u, T4, T4, 0x35B4);  // 80030F70 disc_interrupt_table
    nop(ctx);                                   // 80030F74
    const u32 t = jr(ctx, T4);                  // 80030F78
    nop(ctx);                                   // 80030F7C
    PSX_JUMP_TO(t);
}

// Data ready: one byte dropped; in states 7 and 11 the sector fetch, then the
// next state. At 0x80030FC8: state := v0, exit.
PSX_BIOS_ROUTINE(1FC0B484, 0x4C) {
    PSX_BIOS_ENTRY(1FC0B484) {
        PSX_RESUME_AT(BFC0B4A4);
        PSX_RESUME_AT(BFC0B4AC);
        PSX_RESUME_AT(BFC0B4B4);
        PSX_RESUME_AT(BFC0B4C8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0B484, 8);
    lui(ctx, V0, 0x1F80);                       // 80030F84
    sb(ctx, 0x80030F88u, ZERO, V0, 0x1800);     // 80030F88
    lui(ctx, V1, 0xBF80);                       // 80030F8C
    lbu(ctx, V1, V1, 0x1801);                   // 80030F90 dropped
    bios_lw(ctx, 0x80030F94u, V1, S0, kState);  // 80030F94
    ori(ctx, T0, ZERO, 7);                      // 80030F98
    {
        const bool t = beq(ctx, V1, T0);        // 80030F9C
        ori(ctx, T0, ZERO, 11);                 // 80030FA0
        SHELL_BRANCH(t, BFC0B4AC, BFC0B4A4);
    }
PSX_LABEL(BFC0B4A4):
    SHELL_BLOCK(BFC0B4A4, 2);
    {
        const bool t = bne(ctx, V1, T0);        // 80030FA4 nothing to fetch
        nop(ctx);                               // 80030FA8
        SHELL_BRANCH_OUT(t, kExit, BFC0B4AC);
    }
PSX_LABEL(BFC0B4AC):
    SHELL_BLOCK(BFC0B4AC, 2);
    jal(ctx, 0x80030FACu);                      // 80030FAC the sector fetch
    addiu(ctx, T1, V1, 1);                      // 80030FB0 8 or 12
    PSX_CALL(0x80030C84u);
PSX_LABEL(BFC0B4B4):
    SHELL_BLOCK(BFC0B4B4, 2);
    j(ctx);                                     // 80030FB4
    move(ctx, V0, T1);                          // 80030FB8
    SHELL_GOTO(BFC0B4C8);
PSX_LABEL(BFC0B4C8):
    SHELL_BLOCK(BFC0B4C8, 2);
    j(ctx);                                     // 80030FC8
    bios_sw(ctx, 0x80030FCCu, V0, S0, kState);  // 80030FCC
    PSX_JUMP_TO(kExit);
}

// Second response: the status byte dropped, then disc_complete_table by state.
PSX_BIOS_ROUTINE(1FC0B4D0, 0x44) {
    PSX_BIOS_ENTRY(1FC0B4D0) {
        PSX_RESUME_AT(BFC0B4F8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0B4D0, 10);
    lui(ctx, V0, 0x1F80);
    sb(ctx, 0x80030FD4u, ZERO, V0, 0x1800);
    lui(ctx, V1, 0xBF80);
    lbu(ctx, V1, V1, 0x1801);
    bios_lw(ctx, 0x80030FE0u, V1, S0, kState);
    nop(ctx);
    addiu(ctx, V1, V1, -1);
    sltiu(ctx, T0, V1, 13);
    {
        const bool t = beq(ctx, T0, ZERO);      // 80030FF0
        sll(ctx, V1, V1, 2);                    // 80030FF4
        SHELL_BRANCH_OUT(t, kExit, BFC0B4F8);
    }
PSX_LABEL(BFC0B4F8):
    SHELL_BLOCK(BFC0B4F8, 6);
    lui(ctx, T0, 0x8004);
    addu(ctx, T0, T0, V1);
    bios_lw(ctx, 0x80031000u, T0, T0, 0x35C8);  // disc_complete_table
    nop(ctx);
    const u32 t = jr(ctx, T0);
    nop(ctx);
    PSX_JUMP_TO(t);
}

// State 2: Init again, errors cleared. At 0x80031030: command := v1, exit.
PSX_BIOS_ROUTINE(1FC0B514, 0x24) {
    PSX_BIOS_ENTRY(1FC0B514) {
        PSX_RESUME_AT(BFC0B530);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0B514, 7);
    ori(ctx, V1, ZERO, 2);
    bios_sw(ctx, 0x80031018u, V1, S0, kState);
    bios_sw(ctx, 0x8003101Cu, ZERO, S0, kErrors);
    lui(ctx, V0, 0x1F80);
    sb(ctx, 0x80031024u, ZERO, V0, 0x1800);
    ori(ctx, V1, ZERO, 0x0A);
    nop(ctx);
    SHELL_GOTO(BFC0B530);
PSX_LABEL(BFC0B530):
    SHELL_BLOCK(BFC0B530, 2);
    j(ctx);                                     // 80031030
    sb(ctx, 0x80031034u, V1, V0, 0x1801);       // 80031034 command
    PSX_JUMP_TO(kExit);
}

// State 3: GetTN, errors cleared. At 0x80031048: GetTN (again), exit.
PSX_BIOS_ROUTINE(1FC0B538, 0x20) {
    PSX_BIOS_ENTRY(1FC0B538) {
        PSX_RESUME_AT(BFC0B548);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0B538, 4);
    ori(ctx, V1, ZERO, 3);
    bios_sw(ctx, 0x8003103Cu, V1, S0, kState);
    bios_sw(ctx, 0x80031040u, ZERO, S0, kErrors);
    nop(ctx);
    SHELL_GOTO(BFC0B548);
PSX_LABEL(BFC0B548):
    SHELL_BLOCK(BFC0B548, 4);
    lui(ctx, V0, 0x1F80);                       // 80031048
    sb(ctx, 0x8003104Cu, ZERO, V0, 0x1800);
    j(ctx);
    ori(ctx, V1, ZERO, 0x13);                   // GetTN
    PSX_JUMP_TO(kCommand);
}

// The rest of the GetID answer (7 bytes), Setmode 0x00, state 5.
PSX_BIOS_ROUTINE(1FC0B558, 0x3C) {
    PSX_BIOS_ENTRY(1FC0B558) {
        PSX_RESUME_AT(BFC0B568);
        PSX_RESUME_AT(BFC0B578);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0B558, 4);
    lui(ctx, V0, 0x1F80);                       // 80031058
    sb(ctx, 0x8003105Cu, ZERO, V0, 0x1800);
    lui(ctx, V1, 0xBF80);
    ori(ctx, T0, ZERO, 7);
    SHELL_GOTO(BFC0B568);
PSX_LABEL(BFC0B568):
    SHELL_BLOCK(BFC0B568, 4);
    lbu(ctx, T1, V1, 0x1801);                   // 80031068
    addiu(ctx, T0, T0, -1);
    {
        const bool t = bne(ctx, T0, ZERO);      // 80031070
        nop(ctx);
        SHELL_BRANCH(t, BFC0B568, BFC0B578);
    }
PSX_LABEL(BFC0B578):
    SHELL_BLOCK(BFC0B578, 6);
    sb(ctx, 0x80031078u, ZERO, V0, 0x1802);     // mode 0x00
    ori(ctx, T1, ZERO, 0x0E);
    sb(ctx, 0x80031080u, T1, V0, 0x1801);       // Setmode
    ori(ctx, V0, ZERO, 5);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(kSetState);
}

// First response: disc_ack_table by state (states 1..10); no byte read here.
PSX_BIOS_ROUTINE(1FC0B7A0, 0x34) {
    PSX_BIOS_ENTRY(1FC0B7A0) {
        PSX_RESUME_AT(BFC0B7B8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0B7A0, 6);
    bios_lw(ctx, 0x800312A0u, V1, S0, kState);
    nop(ctx);
    addiu(ctx, V1, V1, -1);
    sltiu(ctx, T0, V1, 10);
    {
        const bool t = beq(ctx, T0, ZERO);      // 800312B0
        sll(ctx, V1, V1, 2);
        SHELL_BRANCH_OUT(t, kExit, BFC0B7B8);
    }
PSX_LABEL(BFC0B7B8):
    SHELL_BLOCK(BFC0B7B8, 6);
    lui(ctx, T0, 0x8004);
    addu(ctx, T0, T0, V1);
    bios_lw(ctx, 0x800312C0u, T0, T0, 0x35FC);  // disc_ack_table
    nop(ctx);
    const u32 t = jr(ctx, T0);
    nop(ctx);
    PSX_JUMP_TO(t);
}

// One response byte read and dropped.
PSX_BIOS_ROUTINE(1FC0B7D4, 0x18) {
    PSX_BIOS_ENTRY(1FC0B7D4) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0B7D4, 6);
    lui(ctx, V0, 0x1F80);
    sb(ctx, 0x800312D8u, ZERO, V0, 0x1800);
    lui(ctx, V1, 0xBF80);
    lbu(ctx, V1, V1, 0x1801);
    j(ctx);
    nop(ctx);
    PSX_JUMP_TO(kExit);
}

// The GetTN answer (3 bytes; the second and third through 0x1F801801), then
// GetID and state 4.
PSX_BIOS_ROUTINE(1FC0B7EC, 0x24) {
    PSX_BIOS_ENTRY(1FC0B7EC) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0B7EC, 9);
    lui(ctx, V0, 0x1F80);
    sb(ctx, 0x800312F0u, ZERO, V0, 0x1800);
    lui(ctx, V1, 0xBF80);
    lbu(ctx, T0, V1, 0x1801);
    lbu(ctx, T0, V0, 0x1801);
    lbu(ctx, T0, V0, 0x1801);
    ori(ctx, T0, ZERO, 4);
    j(ctx);
    bios_sw(ctx, 0x8003130Cu, T0, S0, kState);
    PSX_JUMP_TO(0x80030EE0u);
}

// Setloc 00:02:16 (sector 16), state 6.
PSX_BIOS_ROUTINE(1FC0B810, 0x34) {
    PSX_BIOS_ENTRY(1FC0B810) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0B810, 13);
    lui(ctx, V0, 0x1F80);
    sb(ctx, 0x80031314u, ZERO, V0, 0x1800);
    lui(ctx, V1, 0xBF80);
    lbu(ctx, V1, V1, 0x1801);
    sb(ctx, 0x80031320u, ZERO, V0, 0x1802);     // minute 00
    ori(ctx, T0, ZERO, 0x02);
    sb(ctx, 0x80031328u, T0, V0, 0x1802);       // second 02
    ori(ctx, T0, ZERO, 0x16);
    sb(ctx, 0x80031330u, T0, V0, 0x1802);       // sector 16
    ori(ctx, T0, ZERO, 0x02);
    sb(ctx, 0x80031338u, T0, V0, 0x1801);       // Setloc
    j(ctx);
    ori(ctx, V0, ZERO, 6);
    PSX_JUMP_TO(kSetState);
}

// ReadN, state 7. At 0x80031358: state := v1, ReadN, exit.
PSX_BIOS_ROUTINE(1FC0B844, 0x24) {
    PSX_BIOS_ENTRY(1FC0B844) {
        PSX_RESUME_AT(BFC0B858);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0B844, 5);
    lui(ctx, V0, 0x1F80);
    sb(ctx, 0x80031348u, ZERO, V0, 0x1800);
    lui(ctx, V1, 0xBF80);
    lbu(ctx, V1, V1, 0x1801);
    ori(ctx, V1, ZERO, 7);
    SHELL_GOTO(BFC0B858);
PSX_LABEL(BFC0B858):
    SHELL_BLOCK(BFC0B858, 4);
    bios_sw(ctx, 0x80031358u, V1, S0, kState);
    sb(ctx, 0x8003135Cu, ZERO, V0, 0x1800);
    j(ctx);
    ori(ctx, V1, ZERO, 0x06);                   // ReadN
    PSX_JUMP_TO(kCommand);
}

// ReadN, state 11.
PSX_BIOS_ROUTINE(1FC0B868, 0x18) {
    PSX_BIOS_ENTRY(1FC0B868) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0B868, 6);
    lui(ctx, V0, 0x1F80);
    sb(ctx, 0x8003136Cu, ZERO, V0, 0x1800);
    lui(ctx, V1, 0xBF80);
    lbu(ctx, V1, V1, 0x1801);
    j(ctx);
    ori(ctx, V1, ZERO, 11);
    PSX_JUMP_TO(0x80031358u);
}

// Idle: state 0.
PSX_BIOS_ROUTINE(1FC0B880, 0x8) {
    PSX_BIOS_ENTRY(1FC0B880) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0B880, 2);
    j(ctx);
    move(ctx, V0, ZERO);
    PSX_JUMP_TO(kSetState);
}

// Error: two bytes dropped; the count goes up; the error that finds it at
// exactly 20 sets state 1; a retry delay of 1 starts.
PSX_BIOS_ROUTINE(1FC0B888, 0x44) {
    PSX_BIOS_ENTRY(1FC0B888) {
        PSX_RESUME_AT(BFC0B8B8);
        PSX_RESUME_AT(BFC0B8C0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0B888, 12);
    lui(ctx, V0, 0x1F80);                       // 80031388
    sb(ctx, 0x8003138Cu, ZERO, V0, 0x1800);
    lui(ctx, V1, 0xBF80);
    lbu(ctx, T0, V1, 0x1801);
    lbu(ctx, T0, V1, 0x1801);
    bios_lw(ctx, 0x8003139Cu, T0, S0, kErrors); // c
    nop(ctx);
    addiu(ctx, T1, T0, 1);
    bios_sw(ctx, 0x800313A8u, T1, S0, kErrors);
    ori(ctx, T1, ZERO, 20);
    {
        const bool t = bne(ctx, T0, T1);        // 800313B0
        ori(ctx, V0, ZERO, 1);                  // 800313B4
        SHELL_BRANCH(t, BFC0B8C0, BFC0B8B8);
    }
PSX_LABEL(BFC0B8B8):
    SHELL_BLOCK(BFC0B8B8, 2);
    bios_sw(ctx, 0x800313B8u, V0, S0, kState);  // state 1
    nop(ctx);
    SHELL_GOTO(BFC0B8C0);
PSX_LABEL(BFC0B8C0):
    SHELL_BLOCK(BFC0B8C0, 2);
    j(ctx);                                     // 800313C0
    nop(ctx);
    PSX_JUMP_TO(kSetDelay);                     // delay := 1
}
