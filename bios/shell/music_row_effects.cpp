// The sequencer's row handlers: entered by a jump through row_effect_table
// (effect E through extended_effect_table) with the row pass's registers in
// place (a3 record, t0 parameter, s5 x, t2 y, t4 the note's period, t8 its
// sample - 1, t1 channel, t5 note address, t6 voice base, s0 0x80040000),
// each ends at the next-channel step (0x80033834). They may change v0, v1,
// a0-a2 only. Effect F also holds the sequencer's next-position step
// (0x80033B04) and pattern-delay step (0x80033B48).
//
// A fine slide that leaves the period at 0 or below writes no pitch (the
// conversion would divide by zero or overflow).
#include "bios/shell/shell_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

namespace {
constexpr u32 kNextChannel = 0x80033834u;
constexpr u32 kVolumeTail = 0x8003390Cu;
}  // namespace

// Effect 3: tone-portamento speed (a parameter of 0 keeps it) and, for a note
// with a period, the target period_table[note].
PSX_BIOS_ROUTINE(1FC0DD00, 0x34) {
    PSX_BIOS_ENTRY(1FC0DD00) {
        PSX_RESUME_AT(BFC0DD08);
        PSX_RESUME_AT(BFC0DD0C);
        PSX_RESUME_AT(BFC0DD14);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0DD00, 2);
    {
        const bool t = beq(ctx, T0, ZERO);      // 80033800
        nop(ctx);                               // 80033804
        SHELL_BRANCH(t, BFC0DD0C, BFC0DD08);
    }
PSX_LABEL(BFC0DD08):
    SHELL_BLOCK(BFC0DD08, 1);
    sb(ctx, 0x80033808u, T0, A3, 6);            // 80033808 porta_speed
    SHELL_GOTO(BFC0DD0C);
PSX_LABEL(BFC0DD0C):
    SHELL_BLOCK(BFC0DD0C, 2);
    {
        const bool t = beq(ctx, T4, ZERO);      // 8003380C no period: the target stays
        nop(ctx);                               // 80033810
        SHELL_BRANCH_OUT(t, kNextChannel, BFC0DD14);
    }
PSX_LABEL(BFC0DD14):
    SHELL_BLOCK(BFC0DD14, 7);
    lhu(ctx, V0, A3, 0);                        // 80033814 note
    sll(ctx, V0, V0, 1);                        // 80033818
    lui(ctx, V1, 0x8004);                       // 8003381C
    addu(ctx, V1, V1, V0);                      // 80033820
    lhu(ctx, V0, V1, 0x37D4);                   // 80033824 period_table[note]
    j(ctx);                                     // 80033828
    sh(ctx, 0x8003382Cu, V0, A3, 4);            // 8003382C porta_target
    PSX_JUMP_TO(kNextChannel);
}

// Effect 4: x (when not 0) becomes the vibrato speed (low nibble of
// vibrato_ctl), y (when not 0) the depth (high nibble).
PSX_BIOS_ROUTINE(1FC0DD48, 0x3C) {
    PSX_BIOS_ENTRY(1FC0DD48) {
        PSX_RESUME_AT(BFC0DD50);
        PSX_RESUME_AT(BFC0DD5C);
        PSX_RESUME_AT(BFC0DD64);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0DD48, 2);
    {
        const bool t = beq(ctx, S5, ZERO);      // 80033848
        lbu(ctx, V0, A3, 11);                   // 8003384C vibrato_ctl
        SHELL_BRANCH(t, BFC0DD5C, BFC0DD50);
    }
PSX_LABEL(BFC0DD50):
    SHELL_BLOCK(BFC0DD50, 3);
    andi(ctx, V0, V0, 0xF0);                    // 80033850
    or_(ctx, V0, V0, S5);                       // 80033854
    sb(ctx, 0x80033858u, V0, A3, 11);           // 80033858
    SHELL_GOTO(BFC0DD5C);
PSX_LABEL(BFC0DD5C):
    SHELL_BLOCK(BFC0DD5C, 2);
    {
        const bool t = beq(ctx, T2, ZERO);      // 8003385C
        lbu(ctx, V0, A3, 11);                   // 80033860
        SHELL_BRANCH_OUT(t, kNextChannel, BFC0DD64);
    }
PSX_LABEL(BFC0DD64):
    SHELL_BLOCK(BFC0DD64, 5);
    andi(ctx, V0, V0, 0x0F);                    // 80033864
    sll(ctx, V1, T2, 4);                        // 80033868
    or_(ctx, V0, V0, V1);                       // 8003386C
    j(ctx);                                     // 80033870
    sb(ctx, 0x80033874u, V0, A3, 11);           // 80033874
    PSX_JUMP_TO(kNextChannel);
}

// Effect 7: the same on tremolo_ctl.
PSX_BIOS_ROUTINE(1FC0DD84, 0x3C) {
    PSX_BIOS_ENTRY(1FC0DD84) {
        PSX_RESUME_AT(BFC0DD8C);
        PSX_RESUME_AT(BFC0DD98);
        PSX_RESUME_AT(BFC0DDA0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0DD84, 2);
    {
        const bool t = beq(ctx, S5, ZERO);      // 80033884
        lbu(ctx, V0, A3, 12);                   // 80033888 tremolo_ctl
        SHELL_BRANCH(t, BFC0DD98, BFC0DD8C);
    }
PSX_LABEL(BFC0DD8C):
    SHELL_BLOCK(BFC0DD8C, 3);
    andi(ctx, V0, V0, 0xF0);                    // 8003388C
    or_(ctx, V0, V0, S5);                       // 80033890
    sb(ctx, 0x80033894u, V0, A3, 12);           // 80033894
    SHELL_GOTO(BFC0DD98);
PSX_LABEL(BFC0DD98):
    SHELL_BLOCK(BFC0DD98, 2);
    {
        const bool t = beq(ctx, T2, ZERO);      // 80033898
        lbu(ctx, V0, A3, 12);                   // 8003389C
        SHELL_BRANCH_OUT(t, kNextChannel, BFC0DDA0);
    }
PSX_LABEL(BFC0DDA0):
    SHELL_BLOCK(BFC0DDA0, 5);
    andi(ctx, V0, V0, 0x0F);                    // 800338A0
    sll(ctx, V1, T2, 4);                        // 800338A4
    or_(ctx, V0, V0, V1);                       // 800338A8
    j(ctx);                                     // 800338AC
    sb(ctx, 0x800338B0u, V0, A3, 12);           // 800338B0
    PSX_JUMP_TO(kNextChannel);
}

// Effect 9: sample_offset = parameter x 128 (a parameter of 0 keeps it).
PSX_BIOS_ROUTINE(1FC0DDC0, 0x10) {
    PSX_BIOS_ENTRY(1FC0DDC0) {
        PSX_RESUME_AT(BFC0DDC8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0DDC0, 2);
    {
        const bool t = beq(ctx, T0, ZERO);      // 800338C0
        sll(ctx, V0, T0, 7);                    // 800338C4
        SHELL_BRANCH_OUT(t, kNextChannel, BFC0DDC8);
    }
PSX_LABEL(BFC0DDC8):
    SHELL_BLOCK(BFC0DDC8, 2);
    j(ctx);                                     // 800338C8
    sh(ctx, 0x800338CCu, V0, A3, 14);           // 800338CC sample_offset
    PSX_JUMP_TO(kNextChannel);
}

// Effect B: a position jump to the parameter, unless one is pending.
PSX_BIOS_ROUTINE(1FC0DDD0, 0x20) {
    PSX_BIOS_ENTRY(1FC0DDD0) {
        PSX_RESUME_AT(BFC0DDE0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0DDD0, 4);
    bios_lw(ctx, 0x800338D0u, V0, S0, 0x3D5C);  // 800338D0 music_jump_pending
    nop(ctx);                                   // 800338D4
    {
        const bool t = bne(ctx, V0, ZERO);      // 800338D8
        ori(ctx, V0, ZERO, 1);                  // 800338DC
        SHELL_BRANCH_OUT(t, kNextChannel, BFC0DDE0);
    }
PSX_LABEL(BFC0DDE0):
    SHELL_BLOCK(BFC0DDE0, 3);
    bios_sw(ctx, 0x800338E0u, V0, S0, 0x3D5C);  // 800338E0
    j(ctx);                                     // 800338E4
    bios_sw(ctx, 0x800338E8u, T0, S0, 0x3D58);  // 800338E8 music_jump_target
    PSX_JUMP_TO(kNextChannel);
}

// Effect C: volume = parameter (above 64: 63), then the volume tail, which EA
// and EB enter at 0x8003390C with the volume in a2: level = volume x 256 on
// both sides. The call returns to 0x80033948.
PSX_BIOS_ROUTINE(1FC0DDF0, 0x60) {
    PSX_BIOS_ENTRY(1FC0DDF0) {
        PSX_RESUME_AT(BFC0DDFC);
        PSX_RESUME_AT(BFC0DE00);
        PSX_RESUME_AT(BFC0DE0C);
        PSX_RESUME_AT(BFC0DE40);
        PSX_RESUME_AT(BFC0DE48);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0DDF0, 3);
    sltiu(ctx, V0, T0, 65);                     // 800338F0
    {
        const bool t = bne(ctx, V0, ZERO);      // 800338F4
        move(ctx, A2, T0);                      // 800338F8
        SHELL_BRANCH(t, BFC0DE00, BFC0DDFC);
    }
PSX_LABEL(BFC0DDFC):
    SHELL_BLOCK(BFC0DDFC, 1);
    ori(ctx, A2, ZERO, 63);                     // 800338FC
    SHELL_GOTO(BFC0DE00);
PSX_LABEL(BFC0DE00):
    SHELL_BLOCK(BFC0DE00, 3);
    sb(ctx, 0x80033900u, A2, A3, 7);            // 80033900 volume
    j(ctx);                                     // 80033904
    nop(ctx);                                   // 80033908
    SHELL_GOTO(BFC0DE0C);
PSX_LABEL(BFC0DE0C):
    SHELL_BLOCK(BFC0DE0C, 5);
    sll(ctx, A2, A2, 8);                        // 8003390C
    andi(ctx, A2, A2, 0xFFFF);                  // 80033910
    move(ctx, A1, A2);                          // 80033914
    j(ctx);                                     // 80033918
    move(ctx, A0, T1);                          // 8003391C
    SHELL_GOTO(BFC0DE40);
PSX_LABEL(BFC0DE40):
    SHELL_BLOCK(BFC0DE40, 2);
    jal(ctx, 0x80033940u);                      // 80033940
    nop(ctx);                                   // 80033944
    PSX_CALL(0x80032A50u);
PSX_LABEL(BFC0DE48):
    SHELL_BLOCK(BFC0DE48, 2);
    j(ctx);                                     // 80033948
    nop(ctx);                                   // 8003394C
    PSX_JUMP_TO(kNextChannel);
}

// Effect D: a pattern break with the parameter as its row (two decimal
// digits), unless one is pending.
PSX_BIOS_ROUTINE(1FC0DE50, 0x20) {
    PSX_BIOS_ENTRY(1FC0DE50) {
        PSX_RESUME_AT(BFC0DE60);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0DE50, 4);
    bios_lw(ctx, 0x80033950u, V0, S0, 0x3D64);  // 80033950 music_break_pending
    nop(ctx);                                   // 80033954
    {
        const bool t = bne(ctx, V0, ZERO);      // 80033958
        ori(ctx, V0, ZERO, 1);                  // 8003395C
        SHELL_BRANCH_OUT(t, kNextChannel, BFC0DE60);
    }
PSX_LABEL(BFC0DE60):
    SHELL_BLOCK(BFC0DE60, 3);
    bios_sw(ctx, 0x80033960u, V0, S0, 0x3D64);  // 80033960
    j(ctx);                                     // 80033964
    bios_sw(ctx, 0x80033968u, T0, S0, 0x3D60);  // 80033968 music_break_param
    PSX_JUMP_TO(kNextChannel);
}

// Effect E: x 1..14 through extended_effect_table; x 0 and 15 do nothing.
PSX_BIOS_ROUTINE(1FC0DE70, 0x30) {
    PSX_BIOS_ENTRY(1FC0DE70) {
        PSX_RESUME_AT(BFC0DE84);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0DE70, 5);
    addiu(ctx, V0, S5, -1);                     // 80033970
    andi(ctx, V0, V0, 0xFF);                    // 80033974
    sltiu(ctx, V1, V0, 14);                     // 80033978
    {
        const bool t = beq(ctx, V1, ZERO);      // 8003397C
        sll(ctx, V0, V0, 2);                    // 80033980
        SHELL_BRANCH_OUT(t, kNextChannel, BFC0DE84);
    }
PSX_LABEL(BFC0DE84):
    SHELL_BLOCK(BFC0DE84, 6);
    lui(ctx, V1, 0x8004);                       // 80033984
    addu(ctx, V1, V1, V0);                      // 80033988
    bios_lw(ctx, 0x8003398Cu, V0, V1, 0x379C);  // 8003398C extended_effect_table[x - 1]
    nop(ctx);                                   // 80033990
    {
        const u32 t = jr(ctx, V0);              // 80033994
        nop(ctx);                               // 80033998
        PSX_JUMP_TO(t);
    }
}

// E1: period - y, stored, and its pitch; E2 enters the tail at 0x800339AC
// with period + y in v0. A period of 0 or below leaves the pitch unwritten.
PSX_BIOS_ROUTINE(1FC0DEA0, 0x54) {
    PSX_BIOS_ENTRY(1FC0DEA0) {
        PSX_RESUME_AT(BFC0DEAC);
        PSX_RESUME_AT(BFC0DEC0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0DEA0, 3);
    lh(ctx, V0, A3, 2);                         // 800339A0 period
    nop(ctx);                                   // 800339A4
    subu(ctx, V0, V0, T2);                      // 800339A8
    SHELL_GOTO(BFC0DEAC);
PSX_LABEL(BFC0DEAC):
    SHELL_BLOCK(BFC0DEAC, 5);
    sh(ctx, 0x800339ACu, V0, A3, 2);            // 800339AC period
    sll(ctx, V0, V0, 16);                       // 800339B0
    sra(ctx, V0, V0, 16);                       // 800339B4 as stored, signed
    {
        const bool t = blez(ctx, V0);           // 800339B8
        sll(ctx, V0, V0, 1);                    // 800339BC
        SHELL_BRANCH_OUT(t, kNextChannel, BFC0DEC0);
    }
PSX_LABEL(BFC0DEC0):
    SHELL_BLOCK(BFC0DEC0, 10);
    lui(ctx, V1, 0x006C);                       // 800339C0
    ori(ctx, V1, V1, 0x3E1D);                   // 800339C4 7093789
    div(ctx, V1, V0);                           // 800339C8
    mflo(ctx, V0);                              // 800339CC
    sll(ctx, V0, V0, 12);                       // 800339D0
    ori(ctx, V1, ZERO, 44100);                  // 800339D4
    div(ctx, V0, V1);                           // 800339D8
    mflo(ctx, V0);                              // 800339DC
    j(ctx);                                     // 800339E0
    sh(ctx, 0x800339E4u, V0, T6, 4);            // 800339E4 pitch
    PSX_JUMP_TO(kNextChannel);
}

// E2: period + y, then E1's tail.
PSX_BIOS_ROUTINE(1FC0DEF4, 0xC) {
    PSX_BIOS_ENTRY(1FC0DEF4) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0DEF4, 3);
    lh(ctx, V0, A3, 2);                         // 800339F4 period
    j(ctx);                                     // 800339F8
    addu(ctx, V0, V0, T2);                      // 800339FC
    PSX_JUMP_TO(0x800339ACu);
}

// E4: the low nibble of wave_ctl = y (vibrato waveform and keep bits).
PSX_BIOS_ROUTINE(1FC0DF00, 0x18) {
    PSX_BIOS_ENTRY(1FC0DF00) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0DF00, 6);
    lbu(ctx, V0, A3, 13);                       // 80033A00 wave_ctl
    nop(ctx);                                   // 80033A04
    andi(ctx, V0, V0, 0xF0);                    // 80033A08
    or_(ctx, V0, V0, T2);                       // 80033A0C
    j(ctx);                                     // 80033A10
    sb(ctx, 0x80033A14u, V0, A3, 13);           // 80033A14
    PSX_JUMP_TO(kNextChannel);
}

// E5: finetune of sample-table entry t8 (the note's sample, else sample 1) = y.
PSX_BIOS_ROUTINE(1FC0DF18, 0x18) {
    PSX_BIOS_ENTRY(1FC0DF18) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0DF18, 4);
    sll(ctx, V0, T8, 2);                        // 80033A18
    addu(ctx, V0, V0, S1);                      // 80033A1C
    j(ctx);                                     // 80033A20
    sb(ctx, 0x80033A24u, T2, V0, 2);            // 80033A24 finetune
    PSX_JUMP_TO(kNextChannel);
}

// E6: pattern loop. The count is taken one down, or set to y when 0; while it
// is not 0 the row goes back to music_loop_row.
PSX_BIOS_ROUTINE(1FC0DF30, 0x38) {
    PSX_BIOS_ENTRY(1FC0DF30) {
        PSX_RESUME_AT(BFC0DF40);
        PSX_RESUME_AT(BFC0DF48);
        PSX_RESUME_AT(BFC0DF4C);
        PSX_RESUME_AT(BFC0DF58);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0DF30, 4);
    bios_lw(ctx, 0x80033A30u, V0, S0, 0x3D4C);  // 80033A30 music_loop_count
    nop(ctx);                                   // 80033A34
    {
        const bool t = beq(ctx, V0, ZERO);      // 80033A38
        nop(ctx);                               // 80033A3C
        SHELL_BRANCH(t, BFC0DF48, BFC0DF40);
    }
PSX_LABEL(BFC0DF40):
    SHELL_BLOCK(BFC0DF40, 2);
    j(ctx);                                     // 80033A40
    addiu(ctx, V0, V0, -1);                     // 80033A44
    SHELL_GOTO(BFC0DF4C);
PSX_LABEL(BFC0DF48):
    SHELL_BLOCK(BFC0DF48, 1);
    move(ctx, V0, T2);                          // 80033A48
    SHELL_GOTO(BFC0DF4C);
PSX_LABEL(BFC0DF4C):
    SHELL_BLOCK(BFC0DF4C, 3);
    bios_sw(ctx, 0x80033A4Cu, V0, S0, 0x3D4C);  // 80033A4C
    {
        const bool t = beq(ctx, V0, ZERO);      // 80033A50
        nop(ctx);                               // 80033A54
        SHELL_BRANCH_OUT(t, kNextChannel, BFC0DF58);
    }
PSX_LABEL(BFC0DF58):
    SHELL_BLOCK(BFC0DF58, 4);
    bios_lw(ctx, 0x80033A58u, V0, S0, 0x3D50);  // 80033A58 music_loop_row
    nop(ctx);                                   // 80033A5C
    j(ctx);                                     // 80033A60
    bios_sw(ctx, 0x80033A64u, V0, S0, 0x3D78);  // 80033A64 music_row
    PSX_JUMP_TO(kNextChannel);
}

// E7: the high nibble of wave_ctl = y (tremolo waveform and keep bits).
PSX_BIOS_ROUTINE(1FC0DF68, 0x18) {
    PSX_BIOS_ENTRY(1FC0DF68) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0DF68, 6);
    lbu(ctx, V0, A3, 13);                       // 80033A68 wave_ctl
    sll(ctx, V1, T2, 4);                        // 80033A6C
    andi(ctx, V0, V0, 0x0F);                    // 80033A70
    or_(ctx, V0, V0, V1);                       // 80033A74
    j(ctx);                                     // 80033A78
    sb(ctx, 0x80033A7Cu, V0, A3, 13);           // 80033A7C
    PSX_JUMP_TO(kNextChannel);
}

// EA: volume + y, 63 when that reaches 64 or more, then the volume tail.
PSX_BIOS_ROUTINE(1FC0DF80, 0x2C) {
    PSX_BIOS_ENTRY(1FC0DF80) {
        PSX_RESUME_AT(BFC0DF9C);
        PSX_RESUME_AT(BFC0DFA0);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0DF80, 7);
    lbu(ctx, V0, A3, 7);                        // 80033A80 volume
    nop(ctx);                                   // 80033A84
    addu(ctx, A2, V0, T2);                      // 80033A88
    andi(ctx, V0, A2, 0xFFFF);                  // 80033A8C
    sltiu(ctx, V0, V0, 64);                     // 80033A90
    {
        const bool t = bne(ctx, V0, ZERO);      // 80033A94
        nop(ctx);                               // 80033A98
        SHELL_BRANCH(t, BFC0DFA0, BFC0DF9C);
    }
PSX_LABEL(BFC0DF9C):
    SHELL_BLOCK(BFC0DF9C, 1);
    ori(ctx, A2, ZERO, 63);                     // 80033A9C
    SHELL_GOTO(BFC0DFA0);
PSX_LABEL(BFC0DFA0):
    SHELL_BLOCK(BFC0DFA0, 2);
    j(ctx);                                     // 80033AA0
    sb(ctx, 0x80033AA4u, A2, A3, 7);            // 80033AA4
    PSX_JUMP_TO(kVolumeTail);
}

// EB: volume - y, 0 when that falls below 0, then the volume tail.
PSX_BIOS_ROUTINE(1FC0DFAC, 0x28) {
    PSX_BIOS_ENTRY(1FC0DFAC) {
        PSX_RESUME_AT(BFC0DFC4);
        PSX_RESUME_AT(BFC0DFC8);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0DFAC, 6);
    lbu(ctx, V0, A3, 7);                        // 80033AAC volume
    nop(ctx);                                   // 80033AB0
    subu(ctx, A2, V0, T2);                      // 80033AB4
    sll(ctx, V0, A2, 16);                       // 80033AB8 as a signed halfword
    {
        const bool t = bgez(ctx, V0);           // 80033ABC
        nop(ctx);                               // 80033AC0
        SHELL_BRANCH(t, BFC0DFC8, BFC0DFC4);
    }
PSX_LABEL(BFC0DFC4):
    SHELL_BLOCK(BFC0DFC4, 1);
    move(ctx, A2, ZERO);                        // 80033AC4
    SHELL_GOTO(BFC0DFC8);
PSX_LABEL(BFC0DFC8):
    SHELL_BLOCK(BFC0DFC8, 2);
    j(ctx);                                     // 80033AC8
    sb(ctx, 0x80033ACCu, A2, A3, 7);            // 80033ACC
    PSX_JUMP_TO(kVolumeTail);
}

// EE: music_pattern_delay = y.
PSX_BIOS_ROUTINE(1FC0DFD4, 0x8) {
    PSX_BIOS_ENTRY(1FC0DFD4) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0DFD4, 2);
    j(ctx);                                     // 80033AD4
    sb(ctx, 0x80033AD8u, T2, S0, 0x3D54);       // 80033AD8 music_pattern_delay
    PSX_JUMP_TO(kNextChannel);
}

// Effect F: parameter 1..31 is the speed, 32..255 the tempo (set tempo), 0
// nothing. Then the sequencer's next-position step (0x80033B04: position + 1,
// 0 at the song length, row 0, its pattern, then the epilogue) and its
// pattern-delay step (0x80033B48: one row time off, then the per-tick pass).
PSX_BIOS_ROUTINE(1FC0DFDC, 0x74) {
    PSX_BIOS_ENTRY(1FC0DFDC) {
        PSX_RESUME_AT(BFC0DFE4);
        PSX_RESUME_AT(BFC0DFEC);
        PSX_RESUME_AT(BFC0DFF4);
        PSX_RESUME_AT(BFC0DFFC);
        PSX_RESUME_AT(BFC0E004);
        PSX_RESUME_AT(BFC0E01C);
        PSX_RESUME_AT(BFC0E020);
        PSX_RESUME_AT(BFC0E048);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0DFDC, 2);
    {
        const bool t = beq(ctx, T0, ZERO);      // 80033ADC
        sltiu(ctx, V0, T0, 32);                 // 80033AE0
        SHELL_BRANCH_OUT(t, kNextChannel, BFC0DFE4);
    }
PSX_LABEL(BFC0DFE4):
    SHELL_BLOCK(BFC0DFE4, 2);
    {
        const bool t = beq(ctx, V0, ZERO);      // 80033AE4
        nop(ctx);                               // 80033AE8
        SHELL_BRANCH(t, BFC0DFF4, BFC0DFEC);
    }
PSX_LABEL(BFC0DFEC):
    SHELL_BLOCK(BFC0DFEC, 2);
    j(ctx);                                     // 80033AEC
    bios_sw(ctx, 0x80033AF0u, T0, S0, 0x3D74);  // 80033AF0 music_speed
    PSX_JUMP_TO(kNextChannel);
PSX_LABEL(BFC0DFF4):
    SHELL_BLOCK(BFC0DFF4, 2);
    jal(ctx, 0x80033AF4u);                      // 80033AF4
    move(ctx, A0, T0);                          // 80033AF8
    PSX_CALL(0x80032AC0u);
PSX_LABEL(BFC0DFFC):
    SHELL_BLOCK(BFC0DFFC, 2);
    j(ctx);                                     // 80033AFC
    nop(ctx);                                   // 80033B00
    PSX_JUMP_TO(kNextChannel);
PSX_LABEL(BFC0E004):
    SHELL_BLOCK(BFC0E004, 6);                   // next-position step
    bios_lw(ctx, 0x80033B04u, V0, S0, 0x3D80);  // 80033B04 music_position
    bios_lw(ctx, 0x80033B08u, V1, S0, 0x3D84);  // 80033B08 music_song_length
    addiu(ctx, V0, V0, 1);                      // 80033B0C
    sltu(ctx, V1, V0, V1);                      // 80033B10
    {
        const bool t = bne(ctx, V1, ZERO);      // 80033B14
        nop(ctx);                               // 80033B18
        SHELL_BRANCH(t, BFC0E020, BFC0E01C);
    }
PSX_LABEL(BFC0E01C):
    SHELL_BLOCK(BFC0E01C, 1);
    move(ctx, V0, ZERO);                        // 80033B1C
    SHELL_GOTO(BFC0E020);
PSX_LABEL(BFC0E020):
    SHELL_BLOCK(BFC0E020, 8);
    bios_sw(ctx, 0x80033B20u, V0, S0, 0x3D80);  // 80033B20
    bios_sw(ctx, 0x80033B24u, ZERO, S0, 0x3D78); // 80033B24 music_row
    bios_lw(ctx, 0x80033B28u, V1, S0, 0x5008);  // 80033B28 music_order_table
    nop(ctx);                                   // 80033B2C
    addu(ctx, V1, V1, V0);                      // 80033B30
    lbu(ctx, V1, V1, 0);                        // 80033B34
    j(ctx);                                     // 80033B38
    bios_sw(ctx, 0x80033B3Cu, V1, S0, 0x3D7C);  // 80033B3C music_pattern
    PSX_JUMP_TO(0x800337A8u);
PSX_LABEL(BFC0E048):
    SHELL_BLOCK(BFC0E048, 2);                   // pattern-delay step
    j(ctx);                                     // 80033B48
    addiu(ctx, FP, FP, -1);                     // 80033B4C
    PSX_JUMP_TO(0x800337A0u);
}
