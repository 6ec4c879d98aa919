// The boot shell's entry, its main (start-up, the frame loop with the disc
// check's reactions and the closing sequence, and the intro scene: tween
// pass, cube matrix and points, face facing, the outline taken every five
// seconds and drawn growing and fading, the visible faces drawn back to
// front) and the kernel print stub. Every division by the frame rate keeps
// its divide-by-zero guard; the rate is never 0.
#include "bios/shell/shell_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

// Shell entry: the expansion-2 delay/size word at 0x1F80101C is raised in
// steps of 0x10000 until it is 0x80000 or more (signed), the zero-initialised
// data 0x80043D44..0x80045087 is cleared, and the main runs with a0 = 1 and
// a1 = 0x80033B5C
PSX_BIOS_ROUTINE(1FC0A500, 0x64) {
    PSX_BIOS_ENTRY(1FC0A500) {
        PSX_RESUME_AT(BFC0A510);
        PSX_RESUME_AT(BFC0A51C);
        PSX_RESUME_AT(BFC0A528);
        PSX_RESUME_AT(BFC0A544);
        PSX_RESUME_AT(BFC0A554);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0A500, 4);
    lui(ctx, T0, 0x1F80);                       // 80030000
    bios_lw(ctx, 0x80030004u, V1, T0, 0x101C);  // 80030004
    lui(ctx, A0, 0x8);                          // 80030008
    nop(ctx);                                   // 8003000C
    SHELL_GOTO(BFC0A510);
PSX_LABEL(BFC0A510):
    SHELL_BLOCK(BFC0A510, 3);
    slt(ctx, V0, V1, A0);                       // 80030010
    {
        const bool t = beq(ctx, V0, ZERO);        // 80030014
        lui(ctx, V0, 0x1);                          // 80030018
        SHELL_BRANCH(t, BFC0A528, BFC0A51C);
    }
PSX_LABEL(BFC0A51C):
    SHELL_BLOCK(BFC0A51C, 3);
    addu(ctx, V1, V1, V0);                      // 8003001C
    j(ctx);                                     // 80030020
    nop(ctx);                                   // 80030024
    SHELL_GOTO(BFC0A510);
PSX_LABEL(BFC0A528):
    SHELL_BLOCK(BFC0A528, 7);
    bios_sw(ctx, 0x80030028u, V1, T0, 0x101C);  // 80030028
    lui(ctx, A0, 0x8004);                       // 8003002C
    ori(ctx, A0, A0, 0x3D44);                   // 80030030
    lui(ctx, A1, 0x8004);                       // 80030034
    ori(ctx, A1, A1, 0x5088);                   // 80030038
    {
        const bool t = beq(ctx, A0, A1);          // 8003003C
        nop(ctx);                                   // 80030040
        SHELL_BRANCH(t, BFC0A554, BFC0A544);
    }
PSX_LABEL(BFC0A544):
    SHELL_BLOCK(BFC0A544, 4);
    bios_sw(ctx, 0x80030044u, ZERO, A0, 0x0);   // 80030044
    addiu(ctx, A0, A0, 4);                      // 80030048
    {
        const bool t = bne(ctx, A0, A1);          // 8003004C
        nop(ctx);                                   // 80030050
        SHELL_BRANCH(t, BFC0A544, BFC0A554);
    }
PSX_LABEL(BFC0A554):
    SHELL_BLOCK(BFC0A554, 4);
    lui(ctx, A1, 0x8003);                       // 80030054
    ori(ctx, A1, A1, 0x3B5C);                   // 80030058
    j(ctx);                                     // 8003005C
    ori(ctx, A0, ZERO, 0x1);                    // 80030060
    PSX_JUMP_TO(0x80030064u);
}

// Shell main. s0 = shell_frame_rate (R), s1 = 0x80040000 (base of the shell's
// words)
// result at 160
// second matrix, the transformed vector, the visible faces and the outline's
// vertices in turn, 96..131 the frame's matrix and then the blend's output.
PSX_BIOS_ROUTINE(1FC0A564, 0xBFC) {
    PSX_BIOS_ENTRY(1FC0A564) {
        PSX_RESUME_AT(BFC0A59C);
        PSX_RESUME_AT(BFC0A5C0);
        PSX_RESUME_AT(BFC0A5C4);
        PSX_RESUME_AT(BFC0A5CC);
        PSX_RESUME_AT(BFC0A5D8);
        PSX_RESUME_AT(BFC0A5DC);
        PSX_RESUME_AT(BFC0A604);
        PSX_RESUME_AT(BFC0A610);
        PSX_RESUME_AT(BFC0A618);
        PSX_RESUME_AT(BFC0A620);
        PSX_RESUME_AT(BFC0A62C);
        PSX_RESUME_AT(BFC0A63C);
        PSX_RESUME_AT(BFC0A644);
        PSX_RESUME_AT(BFC0A658);
        PSX_RESUME_AT(BFC0A660);
        PSX_RESUME_AT(BFC0A674);
        PSX_RESUME_AT(BFC0A67C);
        PSX_RESUME_AT(BFC0A684);
        PSX_RESUME_AT(BFC0A68C);
        PSX_RESUME_AT(BFC0A694);
        PSX_RESUME_AT(BFC0A6A0);
        PSX_RESUME_AT(BFC0A6A8);
        PSX_RESUME_AT(BFC0A6B0);
        PSX_RESUME_AT(BFC0A6B8);
        PSX_RESUME_AT(BFC0A6C0);
        PSX_RESUME_AT(BFC0A6D0);
        PSX_RESUME_AT(BFC0A6D8);
        PSX_RESUME_AT(BFC0A70C);
        PSX_RESUME_AT(BFC0A718);
        PSX_RESUME_AT(BFC0A728);
        PSX_RESUME_AT(BFC0A734);
        PSX_RESUME_AT(BFC0A738);
        PSX_RESUME_AT(BFC0A74C);
        PSX_RESUME_AT(BFC0A788);
        PSX_RESUME_AT(BFC0A790);
        PSX_RESUME_AT(BFC0A7E8);
        PSX_RESUME_AT(BFC0A7F0);
        PSX_RESUME_AT(BFC0A824);
        PSX_RESUME_AT(BFC0A844);
        PSX_RESUME_AT(BFC0A848);
        PSX_RESUME_AT(BFC0A84C);
        PSX_RESUME_AT(BFC0A858);
        PSX_RESUME_AT(BFC0A86C);
        PSX_RESUME_AT(BFC0A874);
        PSX_RESUME_AT(BFC0A890);
        PSX_RESUME_AT(BFC0A894);
        PSX_RESUME_AT(BFC0A8A4);
        PSX_RESUME_AT(BFC0A8B8);
        PSX_RESUME_AT(BFC0A8C0);
        PSX_RESUME_AT(BFC0A8D0);
        PSX_RESUME_AT(BFC0A8DC);
        PSX_RESUME_AT(BFC0A8E0);
        PSX_RESUME_AT(BFC0A91C);
        PSX_RESUME_AT(BFC0A920);
        PSX_RESUME_AT(BFC0A94C);
        PSX_RESUME_AT(BFC0A958);
        PSX_RESUME_AT(BFC0A960);
        PSX_RESUME_AT(BFC0A974);
        PSX_RESUME_AT(BFC0A988);
        PSX_RESUME_AT(BFC0A998);
        PSX_RESUME_AT(BFC0A9AC);
        PSX_RESUME_AT(BFC0A9BC);
        PSX_RESUME_AT(BFC0A9C8);
        PSX_RESUME_AT(BFC0AA2C);
        PSX_RESUME_AT(BFC0AA38);
        PSX_RESUME_AT(BFC0AA40);
        PSX_RESUME_AT(BFC0AA48);
        PSX_RESUME_AT(BFC0AA4C);
        PSX_RESUME_AT(BFC0AA58);
        PSX_RESUME_AT(BFC0AA64);
        PSX_RESUME_AT(BFC0AA6C);
        PSX_RESUME_AT(BFC0AA74);
        PSX_RESUME_AT(BFC0AA78);
        PSX_RESUME_AT(BFC0AA84);
        PSX_RESUME_AT(BFC0AA90);
        PSX_RESUME_AT(BFC0AA98);
        PSX_RESUME_AT(BFC0AAA0);
        PSX_RESUME_AT(BFC0AAA4);
        PSX_RESUME_AT(BFC0AAB0);
        PSX_RESUME_AT(BFC0AAB8);
        PSX_RESUME_AT(BFC0AAC0);
        PSX_RESUME_AT(BFC0AAC8);
        PSX_RESUME_AT(BFC0AACC);
        PSX_RESUME_AT(BFC0AAD8);
        PSX_RESUME_AT(BFC0AAE0);
        PSX_RESUME_AT(BFC0AAE8);
        PSX_RESUME_AT(BFC0AAF0);
        PSX_RESUME_AT(BFC0AAF4);
        PSX_RESUME_AT(BFC0AB00);
        PSX_RESUME_AT(BFC0AB08);
        PSX_RESUME_AT(BFC0AB10);
        PSX_RESUME_AT(BFC0AB18);
        PSX_RESUME_AT(BFC0AB1C);
        PSX_RESUME_AT(BFC0AB30);
        PSX_RESUME_AT(BFC0AB40);
        PSX_RESUME_AT(BFC0AB50);
        PSX_RESUME_AT(BFC0AB5C);
        PSX_RESUME_AT(BFC0AB70);
        PSX_RESUME_AT(BFC0ABB8);
        PSX_RESUME_AT(BFC0ABC4);
        PSX_RESUME_AT(BFC0ABD4);
        PSX_RESUME_AT(BFC0ABF8);
        PSX_RESUME_AT(BFC0AC04);
        PSX_RESUME_AT(BFC0AC10);
        PSX_RESUME_AT(BFC0AC20);
        PSX_RESUME_AT(BFC0AC28);
        PSX_RESUME_AT(BFC0AC30);
        PSX_RESUME_AT(BFC0AC38);
        PSX_RESUME_AT(BFC0AC44);
        PSX_RESUME_AT(BFC0AC50);
        PSX_RESUME_AT(BFC0AC5C);
        PSX_RESUME_AT(BFC0AC64);
        PSX_RESUME_AT(BFC0AC78);
        PSX_RESUME_AT(BFC0AC80);
        PSX_RESUME_AT(BFC0AC88);
        PSX_RESUME_AT(BFC0AC90);
        PSX_RESUME_AT(BFC0ACA0);
        PSX_RESUME_AT(BFC0ACAC);
        PSX_RESUME_AT(BFC0ACB8);
        PSX_RESUME_AT(BFC0ACC4);
        PSX_RESUME_AT(BFC0ACCC);
        PSX_RESUME_AT(BFC0ACDC);
        PSX_RESUME_AT(BFC0ACE8);
        PSX_RESUME_AT(BFC0ACF0);
        PSX_RESUME_AT(BFC0AD00);
        PSX_RESUME_AT(BFC0AD0C);
        PSX_RESUME_AT(BFC0AD1C);
        PSX_RESUME_AT(BFC0AD44);
        PSX_RESUME_AT(BFC0AD48);
        PSX_RESUME_AT(BFC0AD7C);
        PSX_RESUME_AT(BFC0ADA4);
        PSX_RESUME_AT(BFC0ADB8);
        PSX_RESUME_AT(BFC0ADD4);
        PSX_RESUME_AT(BFC0ADD8);
        PSX_RESUME_AT(BFC0AE14);
        PSX_RESUME_AT(BFC0AE20);
        PSX_RESUME_AT(BFC0AE70);
        PSX_RESUME_AT(BFC0AE80);
        PSX_RESUME_AT(BFC0AE88);
        PSX_RESUME_AT(BFC0AEA4);
        PSX_RESUME_AT(BFC0AEA8);
        PSX_RESUME_AT(BFC0AEBC);
        PSX_RESUME_AT(BFC0AECC);
        PSX_RESUME_AT(BFC0AED8);
        PSX_RESUME_AT(BFC0AEE8);
        PSX_RESUME_AT(BFC0AEF0);
        PSX_RESUME_AT(BFC0AEFC);
        PSX_RESUME_AT(BFC0AF04);
        PSX_RESUME_AT(BFC0AF10);
        PSX_RESUME_AT(BFC0AF48);
        PSX_RESUME_AT(BFC0AF50);
        PSX_RESUME_AT(BFC0AF58);
        PSX_RESUME_AT(BFC0AF60);
        PSX_RESUME_AT(BFC0AF64);
        PSX_RESUME_AT(BFC0AF70);
        PSX_RESUME_AT(BFC0AFBC);
        PSX_RESUME_AT(BFC0AFE4);
        PSX_RESUME_AT(BFC0AFF8);
        PSX_RESUME_AT(BFC0B028);
        PSX_RESUME_AT(BFC0B03C);
        PSX_RESUME_AT(BFC0B050);
        PSX_RESUME_AT(BFC0B064);
        PSX_BIOS_RESUME_DEFAULT();
    }
    SHELL_BLOCK(BFC0A564, 14);
    addiu(ctx, SP, SP, -0xD0);                  // 80030064
    bios_sw(ctx, 0x80030068u, RA, SP, 0xCC);    // 80030068
    bios_sw(ctx, 0x8003006Cu, FP, SP, 0xC8);    // 8003006C
    bios_sw(ctx, 0x80030070u, S7, SP, 0xC4);    // 80030070
    bios_sw(ctx, 0x80030074u, S6, SP, 0xC0);    // 80030074
    bios_sw(ctx, 0x80030078u, S5, SP, 0xBC);    // 80030078
    bios_sw(ctx, 0x8003007Cu, S4, SP, 0xB8);    // 8003007C
    bios_sw(ctx, 0x80030080u, S3, SP, 0xB4);    // 80030080
    bios_sw(ctx, 0x80030084u, S2, SP, 0xB0);    // 80030084
    bios_sw(ctx, 0x80030088u, S1, SP, 0xAC);    // 80030088
    bios_sw(ctx, 0x8003008Cu, S0, SP, 0xA8);    // 8003008C
    lui(ctx, A0, 0x8004);                       // 80030090
    jal(ctx, 0x80030094u);                      // 80030094 print the start-up message
    ori(ctx, A0, A0, 0x3504);                   // 80030098
    PSX_CALL(0x80033B50u);
PSX_LABEL(BFC0A59C):
    SHELL_BLOCK(BFC0A59C, 9);
    ori(ctx, A0, ZERO, 0x1);                    // 8003009C
    PSX_BIOS_SYSCALL(0x800300A0u);              // 800300A0 enter critical section
    bios_sw(ctx, 0x800300A4u, V0, SP, 0xA0);    // 800300A4
    lui(ctx, V0, 0xBFC8);                       // 800300A8
    lb(ctx, V0, V0, -0xAE);                     // 800300AC region byte 0xBFC7FF52
    ori(ctx, V1, ZERO, 0x45);                   // 800300B0
    lui(ctx, S1, 0x8004);                       // 800300B4
    {
        const bool t = bne(ctx, V0, V1);          // 800300B8
        ori(ctx, S0, ZERO, 0x3C);                   // 800300BC
        SHELL_BRANCH(t, BFC0A5C4, BFC0A5C0);
    }
PSX_LABEL(BFC0A5C0):
    SHELL_BLOCK(BFC0A5C0, 1);
    ori(ctx, S0, ZERO, 0x32);                   // 800300C0 'E': 50 frames per second
    SHELL_GOTO(BFC0A5C4);
PSX_LABEL(BFC0A5C4):
    SHELL_BLOCK(BFC0A5C4, 2);
    jal(ctx, 0x800300C4u);                      // 800300C4 cosine table
    bios_sw(ctx, 0x800300C8u, S0, S1, 0x4DD8);  // 800300C8 shell_frame_rate
    PSX_CALL(0x800313CCu);
PSX_LABEL(BFC0A5CC):
    SHELL_BLOCK(BFC0A5CC, 3);
    lui(ctx, V0, 0x400);                        // 800300CC
    {
        const bool t = bne(ctx, S0, ZERO);        // 800300D0
        divu(ctx, V0, S0);                          // 800300D4
        SHELL_BRANCH(t, BFC0A5DC, BFC0A5D8);
    }
PSX_LABEL(BFC0A5D8):
    SHELL_BLOCK(BFC0A5D8, 1);
    break_bios(ctx, 0x800300D8u, 0x1C00);       // 800300D8
PSX_LABEL(BFC0A5DC):
    SHELL_BLOCK(BFC0A5DC, 10);
    mflo(ctx, V0);                              // 800300DC
    bios_sw(ctx, 0x800300E0u, V0, S1, 0x4DD4);  // 800300E0 tween_frame_step
    sh(ctx, 0x800300E4u, ZERO, S1, 0x4DC8);     // 800300E4
    sb(ctx, 0x800300E8u, ZERO, S1, 0x4DCA);     // 800300E8
    bios_lw(ctx, 0x800300ECu, V0, S1, 0x4DC8);  // 800300EC
    nop(ctx);                                   // 800300F0
    bios_sw(ctx, 0x800300F4u, V0, S1, 0x4DCC);  // 800300F4 face_lit_colour
    bios_sw(ctx, 0x800300F8u, V0, S1, 0x4DD0);  // 800300F8 background_colour
    jal(ctx, 0x800300FCu);                      // 800300FC tween restart, scheme 0
    move(ctx, A0, ZERO);                        // 80030100
    PSX_CALL(0x80031C10u);
PSX_LABEL(BFC0A604):
    SHELL_BLOCK(BFC0A604, 3);
    xori(ctx, A0, S0, 0x32);                    // 80030104
    jal(ctx, 0x80030108u);                      // 80030108 display set-up
    sltiu(ctx, A0, A0, 1);                      // 8003010C PAL flag
    PSX_CALL(0x80031694u);
PSX_LABEL(BFC0A610):
    SHELL_BLOCK(BFC0A610, 2);
    jal(ctx, 0x80030110u);                      // 80030110 music start
    nop(ctx);                                   // 80030114
    PSX_CALL(0x80032740u);
PSX_LABEL(BFC0A618):
    SHELL_BLOCK(BFC0A618, 2);
    jal(ctx, 0x80030118u);                      // 80030118 disc check start
    nop(ctx);                                   // 8003011C
    PSX_CALL(0x80030D18u);
PSX_LABEL(BFC0A620):
    SHELL_BLOCK(BFC0A620, 3);
    lui(ctx, V0, 0x1F80);                       // 80030120
    lui(ctx, V1, 0x300);                        // 80030124
    bios_sw(ctx, 0x80030128u, V1, V0, 0x1814);  // 80030128 GP1 03h display enable
    SHELL_GOTO(BFC0A62C);
PSX_LABEL(BFC0A62C):
    SHELL_BLOCK(BFC0A62C, 4);
    bios_lw(ctx, 0x8003012Cu, V0, S1, 0x4DB0);  // 8003012C closing_requested
    bios_lw(ctx, 0x80030130u, V1, S1, 0x4DDC);  // 80030130 intro_settled
    {
        const bool t = beq(ctx, V0, ZERO);        // 80030134
        nop(ctx);                                   // 80030138
        SHELL_BRANCH(t, BFC0A70C, BFC0A63C);
    }
PSX_LABEL(BFC0A63C):
    SHELL_BLOCK(BFC0A63C, 2);
    {
        const bool t = beq(ctx, V1, ZERO);        // 8003013C
        nop(ctx);                                   // 80030140
        SHELL_BRANCH(t, BFC0A70C, BFC0A644);
    }
PSX_LABEL(BFC0A644):
    SHELL_BLOCK(BFC0A644, 5);
    bios_lw(ctx, 0x80030144u, S2, S1, 0x4DAC);  // 80030144 c = closing_frame_counter
    nop(ctx);                                   // 80030148
    addiu(ctx, V0, S2, 1);                      // 8003014C
    {
        const bool t = bne(ctx, S2, ZERO);        // 80030150
        bios_sw(ctx, 0x80030154u, V0, S1, 0x4DAC);  // 80030154
        SHELL_BRANCH(t, BFC0A674, BFC0A658);
    }
PSX_LABEL(BFC0A658):
    SHELL_BLOCK(BFC0A658, 2);
    jal(ctx, 0x80030158u);                      // 80030158
    ori(ctx, A0, ZERO, 0x1);                    // 8003015C
    PSX_CALL(0x80031C10u);
PSX_LABEL(BFC0A660):
    SHELL_BLOCK(BFC0A660, 5);
    ori(ctx, V0, ZERO, 0x9C7);                  // 80030160
    bios_sw(ctx, 0x80030164u, V0, S1, 0x4DBC);  // 80030164 cube_spin_accel_z
    bios_sw(ctx, 0x80030168u, V0, S1, 0x4DC0);  // 80030168 cube_spin_accel_y
    j(ctx);                                     // 8003016C
    bios_sw(ctx, 0x80030170u, V0, S1, 0x4DC4);  // 80030170 cube_spin_accel_x
    SHELL_GOTO(BFC0A70C);
PSX_LABEL(BFC0A674):
    SHELL_BLOCK(BFC0A674, 2);
    {
        const bool t = bne(ctx, S2, S0);          // 80030174
        nop(ctx);                                   // 80030178
        SHELL_BRANCH(t, BFC0A694, BFC0A67C);
    }
PSX_LABEL(BFC0A67C):
    SHELL_BLOCK(BFC0A67C, 2);
    jal(ctx, 0x8003017Cu);                      // 8003017C position request C
    nop(ctx);                                   // 80030180
    PSX_CALL(0x80032920u);
PSX_LABEL(BFC0A684):
    SHELL_BLOCK(BFC0A684, 2);
    jal(ctx, 0x80030184u);                      // 80030184
    ori(ctx, A0, ZERO, 0x3);                    // 80030188
    PSX_CALL(0x80031C10u);
PSX_LABEL(BFC0A68C):
    SHELL_BLOCK(BFC0A68C, 2);
    j(ctx);                                     // 8003018C
    nop(ctx);                                   // 80030190
    SHELL_GOTO(BFC0A70C);
PSX_LABEL(BFC0A694):
    SHELL_BLOCK(BFC0A694, 3);
    sll(ctx, V0, S0, 1);                        // 80030194
    {
        const bool t = bne(ctx, S2, V0);          // 80030198
        sll(ctx, V1, S0, 2);                        // 8003019C
        SHELL_BRANCH(t, BFC0A6B0, BFC0A6A0);
    }
PSX_LABEL(BFC0A6A0):
    SHELL_BLOCK(BFC0A6A0, 2);
    jal(ctx, 0x800301A0u);                      // 800301A0
    ori(ctx, A0, ZERO, 0x4);                    // 800301A4
    PSX_CALL(0x80031C10u);
PSX_LABEL(BFC0A6A8):
    SHELL_BLOCK(BFC0A6A8, 2);
    j(ctx);                                     // 800301A8
    nop(ctx);                                   // 800301AC
    SHELL_GOTO(BFC0A70C);
PSX_LABEL(BFC0A6B0):
    SHELL_BLOCK(BFC0A6B0, 2);
    {
        const bool t = bne(ctx, S2, V1);          // 800301B0
        nop(ctx);                                   // 800301B4
        SHELL_BRANCH(t, BFC0A70C, BFC0A6B8);
    }
PSX_LABEL(BFC0A6B8):
    SHELL_BLOCK(BFC0A6B8, 2);
    jal(ctx, 0x800301B8u);                      // 800301B8 music stop
    nop(ctx);                                   // 800301BC
    PSX_CALL(0x80032874u);
PSX_LABEL(BFC0A6C0):
    SHELL_BLOCK(BFC0A6C0, 4);
    bios_lw(ctx, 0x800301C0u, V0, SP, 0xA0);    // 800301C0
    nop(ctx);                                   // 800301C4
    {
        const bool t = bne(ctx, V0, ZERO);        // 800301C8
        nop(ctx);                                   // 800301CC
        SHELL_BRANCH(t, BFC0A6D8, BFC0A6D0);
    }
PSX_LABEL(BFC0A6D0):
    SHELL_BLOCK(BFC0A6D0, 2);
    ori(ctx, A0, ZERO, 0x2);                    // 800301D0
    PSX_BIOS_SYSCALL(0x800301D4u);              // 800301D4 leave critical section
    SHELL_GOTO(BFC0A6D8);
PSX_LABEL(BFC0A6D8):
    SHELL_BLOCK(BFC0A6D8, 13);
    bios_lw(ctx, 0x800301D8u, RA, SP, 0xCC);    // 800301D8
    bios_lw(ctx, 0x800301DCu, FP, SP, 0xC8);    // 800301DC
    bios_lw(ctx, 0x800301E0u, S7, SP, 0xC4);    // 800301E0
    bios_lw(ctx, 0x800301E4u, S6, SP, 0xC0);    // 800301E4
    bios_lw(ctx, 0x800301E8u, S5, SP, 0xBC);    // 800301E8
    bios_lw(ctx, 0x800301ECu, S4, SP, 0xB8);    // 800301EC
    bios_lw(ctx, 0x800301F0u, S3, SP, 0xB4);    // 800301F0
    bios_lw(ctx, 0x800301F4u, S2, SP, 0xB0);    // 800301F4
    bios_lw(ctx, 0x800301F8u, S1, SP, 0xAC);    // 800301F8
    bios_lw(ctx, 0x800301FCu, S0, SP, 0xA8);    // 800301FC
    move(ctx, V0, ZERO);                        // 80030200
    {
        const u32 t = jr(ctx, RA);                // 80030204
        addiu(ctx, SP, SP, 0xD0);                   // 80030208
        PSX_JUMP_TO(t);
    }
PSX_LABEL(BFC0A70C):
    SHELL_BLOCK(BFC0A70C, 3);
    lui(ctx, S2, 0x8004);                       // 8003020C
    ori(ctx, S2, S2, 0x3C74);                   // 80030210 tween_records
    addiu(ctx, S3, S2, 0xA8);                   // 80030214
    SHELL_GOTO(BFC0A718);
PSX_LABEL(BFC0A718):
    SHELL_BLOCK(BFC0A718, 4);
    bios_lw(ctx, 0x80030218u, V0, S2, 0x10);    // 80030218 step
    bios_lw(ctx, 0x8003021Cu, S4, S2, 0xC);     // 8003021C t = progress
    {
        const bool t = beq(ctx, V0, ZERO);        // 80030220
        lui(ctx, V1, 0x100);                        // 80030224
        SHELL_BRANCH(t, BFC0A84C, BFC0A728);
    }
PSX_LABEL(BFC0A728):
    SHELL_BLOCK(BFC0A728, 3);
    slt(ctx, V1, S4, V1);                       // 80030228
    {
        const bool t = bne(ctx, V1, ZERO);        // 8003022C
        nop(ctx);                                   // 80030230
        SHELL_BRANCH(t, BFC0A738, BFC0A734);
    }
PSX_LABEL(BFC0A734):
    SHELL_BLOCK(BFC0A734, 1);
    bios_sw(ctx, 0x80030234u, ZERO, S2, 0x10);  // 80030234 the last pass of this record
    SHELL_GOTO(BFC0A738);
PSX_LABEL(BFC0A738):
    SHELL_BLOCK(BFC0A738, 5);
    bios_lw(ctx, 0x80030238u, V0, S2, 0x14);    // 80030238 kind
    nop(ctx);                                   // 8003023C
    sltiu(ctx, V1, V0, 2);                      // 80030240
    {
        const bool t = beq(ctx, V1, ZERO);        // 80030244
        ori(ctx, V1, ZERO, 0x2);                    // 80030248
        SHELL_BRANCH(t, BFC0A788, BFC0A74C);
    }
PSX_LABEL(BFC0A74C):
    SHELL_BLOCK(BFC0A74C, 15);
    sra(ctx, V1, S4, 16);                       // 8003024C w
    bios_lw(ctx, 0x80030250u, A0, S2, 0x0);     // 80030250 from
    ori(ctx, A1, ZERO, 0x100);                  // 80030254
    subu(ctx, A1, A1, V1);                      // 80030258
    mult(ctx, A1, A0);                          // 8003025C
    mflo(ctx, A1);                              // 80030260
    bios_lw(ctx, 0x80030264u, A0, S2, 0x4);     // 80030264 to
    nop(ctx);                                   // 80030268
    mult(ctx, V1, A0);                          // 8003026C
    mflo(ctx, V1);                              // 80030270
    bios_lw(ctx, 0x80030274u, A2, S2, 0x8);     // 80030274 target
    addu(ctx, V1, V1, A1);                      // 80030278
    srl(ctx, V1, V1, 8);                        // 8003027C
    j(ctx);                                     // 80030280
    bios_sw(ctx, 0x80030284u, V1, A2, 0x0);     // 80030284
    SHELL_GOTO(BFC0A824);
PSX_LABEL(BFC0A788):
    SHELL_BLOCK(BFC0A788, 2);
    {
        const bool t = bne(ctx, V0, V1);          // 80030288
        ori(ctx, V1, ZERO, 0x3);                    // 8003028C
        SHELL_BRANCH(t, BFC0A7E8, BFC0A790);
    }
PSX_LABEL(BFC0A790):
    SHELL_BLOCK(BFC0A790, 22);
    lui(ctx, A1, 0x100);                        // 80030290
    subu(ctx, A1, A1, S4);                      // 80030294
    bios_lw(ctx, 0x80030298u, A0, S2, 0x0);     // 80030298 from
    nop(ctx);                                   // 8003029C
    mult(ctx, A1, A0);                          // 800302A0
    mflo(ctx, A1);                              // 800302A4
    mfhi(ctx, A2);                              // 800302A8
    srl(ctx, A1, A1, 24);                       // 800302AC
    sll(ctx, A2, A2, 8);                        // 800302B0
    or_(ctx, A2, A2, A1);                       // 800302B4
    bios_lw(ctx, 0x800302B8u, A0, S2, 0x4);     // 800302B8 to
    nop(ctx);                                   // 800302BC
    mult(ctx, S4, A0);                          // 800302C0
    mflo(ctx, A1);                              // 800302C4
    mfhi(ctx, A3);                              // 800302C8
    srl(ctx, A1, A1, 24);                       // 800302CC
    sll(ctx, A3, A3, 8);                        // 800302D0
    or_(ctx, A3, A3, A1);                       // 800302D4
    bios_lw(ctx, 0x800302D8u, A0, S2, 0x8);     // 800302D8 target
    addu(ctx, A2, A2, A3);                      // 800302DC
    j(ctx);                                     // 800302E0
    bios_sw(ctx, 0x800302E4u, A2, A0, 0x0);     // 800302E4
    SHELL_GOTO(BFC0A824);
PSX_LABEL(BFC0A7E8):
    SHELL_BLOCK(BFC0A7E8, 2);
    {
        const bool t = bne(ctx, V0, V1);          // 800302E8
        nop(ctx);                                   // 800302EC
        SHELL_BRANCH(t, BFC0A824, BFC0A7F0);
    }
PSX_LABEL(BFC0A7F0):
    SHELL_BLOCK(BFC0A7F0, 13);
    lbu(ctx, V0, S2, 0x4);                      // 800302F0
    lbu(ctx, V1, S2, 0x5);                      // 800302F4
    bios_sw(ctx, 0x800302F8u, V0, SP, 0x10);    // 800302F8
    lbu(ctx, V0, S2, 0x6);                      // 800302FC
    bios_sw(ctx, 0x80030300u, V1, SP, 0x14);    // 80030300
    bios_sw(ctx, 0x80030304u, V0, SP, 0x18);    // 80030304
    sra(ctx, V0, S4, 16);                       // 80030308
    bios_sw(ctx, 0x8003030Cu, V0, SP, 0x1C);    // 8003030C weight
    bios_lw(ctx, 0x80030310u, A0, S2, 0x8);     // 80030310 target
    lbu(ctx, A1, S2, 0x0);                      // 80030314
    lbu(ctx, A2, S2, 0x1);                      // 80030318
    jal(ctx, 0x8003031Cu);                      // 8003031C colour blend
    lbu(ctx, A3, S2, 0x2);                      // 80030320
    PSX_CALL(0x80031DC8u);
PSX_LABEL(BFC0A824):
    SHELL_BLOCK(BFC0A824, 8);
    bios_lw(ctx, 0x80030324u, V0, S2, 0x10);    // 80030324 step, read again
    nop(ctx);                                   // 80030328
    addu(ctx, V0, V0, S4);                      // 8003032C
    lui(ctx, V1, 0x100);                        // 80030330
    ori(ctx, V1, V1, 0x1);                      // 80030334
    slt(ctx, V1, V0, V1);                       // 80030338
    {
        const bool t = bne(ctx, V1, ZERO);        // 8003033C
        nop(ctx);                                   // 80030340
        SHELL_BRANCH(t, BFC0A848, BFC0A844);
    }
PSX_LABEL(BFC0A844):
    SHELL_BLOCK(BFC0A844, 1);
    lui(ctx, V0, 0x100);                        // 80030344
    SHELL_GOTO(BFC0A848);
PSX_LABEL(BFC0A848):
    SHELL_BLOCK(BFC0A848, 1);
    bios_sw(ctx, 0x80030348u, V0, S2, 0xC);     // 80030348
    SHELL_GOTO(BFC0A84C);
PSX_LABEL(BFC0A84C):
    SHELL_BLOCK(BFC0A84C, 3);
    addiu(ctx, S2, S2, 0x18);                   // 8003034C
    {
        const bool t = bne(ctx, S2, S3);          // 80030350
        nop(ctx);                                   // 80030354
        SHELL_BRANCH(t, BFC0A718, BFC0A858);
    }
PSX_LABEL(BFC0A858):
    SHELL_BLOCK(BFC0A858, 5);
    bios_lw(ctx, 0x80030358u, S2, S1, 0x4DE0);  // 80030358 n = intro_frame_counter
    nop(ctx);                                   // 8003035C
    addiu(ctx, V0, S2, 1);                      // 80030360
    {
        const bool t = bne(ctx, S2, S0);          // 80030364
        bios_sw(ctx, 0x80030368u, V0, S1, 0x4DE0);  // 80030368
        SHELL_BRANCH(t, BFC0A874, BFC0A86C);
    }
PSX_LABEL(BFC0A86C):
    SHELL_BLOCK(BFC0A86C, 2);
    ori(ctx, V0, ZERO, 0x1);                    // 8003036C
    bios_sw(ctx, 0x80030370u, V0, S1, 0x4DDC);  // 80030370 intro_settled
    SHELL_GOTO(BFC0A874);
PSX_LABEL(BFC0A874):
    SHELL_BLOCK(BFC0A874, 7);
    sll(ctx, V0, S0, 2);                        // 80030374
    addu(ctx, V0, V0, S2);                      // 80030378 4R + n
    addu(ctx, V1, S0, S0);                      // 8003037C
    sll(ctx, V1, V1, 1);                        // 80030380
    addu(ctx, V1, V1, S0);                      // 80030384 5R
    {
        const bool t = bne(ctx, V1, ZERO);        // 80030388
        divu(ctx, V0, V1);                          // 8003038C
        SHELL_BRANCH(t, BFC0A894, BFC0A890);
    }
PSX_LABEL(BFC0A890):
    SHELL_BLOCK(BFC0A890, 1);
    break_bios(ctx, 0x80030390u, 0x1C00);       // 80030390
PSX_LABEL(BFC0A894):
    SHELL_BLOCK(BFC0A894, 4);
    mfhi(ctx, V0);                              // 80030394
    ori(ctx, V1, ZERO, 0x1);                    // 80030398
    {
        const bool t = bne(ctx, V0, V1);          // 8003039C
        nop(ctx);                                   // 800303A0
        SHELL_BRANCH(t, BFC0A8C0, BFC0A8A4);
    }
PSX_LABEL(BFC0A8A4):
    SHELL_BLOCK(BFC0A8A4, 5);
    bios_sw(ctx, 0x800303A4u, ZERO, S1, 0x4DE4);// 800303A4 outline_frame_counter
    lui(ctx, A0, 0x8004);                       // 800303A8
    ori(ctx, A0, A0, 0x4E04);                   // 800303AC the previous frame's cube_points
    jal(ctx, 0x800303B0u);                      // 800303B0 outline
    ori(ctx, A1, ZERO, 0x8);                    // 800303B4
    PSX_CALL(0x800319ACu);
PSX_LABEL(BFC0A8B8):
    SHELL_BLOCK(BFC0A8B8, 2);
    jal(ctx, 0x800303B8u);                      // 800303B8 position request A
    bios_sw(ctx, 0x800303BCu, V0, S1, 0x4DE8);  // 800303BC outline_vertex_count
    PSX_CALL(0x8003288Cu);
PSX_LABEL(BFC0A8C0):
    SHELL_BLOCK(BFC0A8C0, 4);
    bios_lw(ctx, 0x800303C0u, V0, S1, 0x4DDC);  // 800303C0
    nop(ctx);                                   // 800303C4
    {
        const bool t = bne(ctx, V0, ZERO);        // 800303C8
        nop(ctx);                                   // 800303CC
        SHELL_BRANCH(t, BFC0A960, BFC0A8D0);
    }
PSX_LABEL(BFC0A8D0):
    SHELL_BLOCK(BFC0A8D0, 3);
    sll(ctx, V0, S2, 24);                       // 800303D0
    {
        const bool t = bne(ctx, S0, ZERO);        // 800303D4
        divu(ctx, V0, S0);                          // 800303D8
        SHELL_BRANCH(t, BFC0A8E0, BFC0A8DC);
    }
PSX_LABEL(BFC0A8DC):
    SHELL_BLOCK(BFC0A8DC, 1);
    break_bios(ctx, 0x800303DCu, 0x1C00);       // 800303DC
PSX_LABEL(BFC0A8E0):
    SHELL_BLOCK(BFC0A8E0, 15);
    mflo(ctx, S3);                              // 800303E0 p
    lui(ctx, V0, 0x100);                        // 800303E4
    subu(ctx, V0, V0, S3);                      // 800303E8
    lui(ctx, V1, 0x194);                        // 800303EC
    ori(ctx, V1, V1, 0x7AE1);                   // 800303F0
    mult(ctx, V0, V1);                          // 800303F4
    mflo(ctx, V0);                              // 800303F8
    mfhi(ctx, V1);                              // 800303FC
    srl(ctx, V0, V0, 24);                       // 80030400
    sll(ctx, V1, V1, 8);                        // 80030404
    or_(ctx, V1, V1, V0);                       // 80030408
    addu(ctx, S3, S3, V1);                      // 8003040C s
    sll(ctx, V0, S2, 8);                        // 80030410
    {
        const bool t = bne(ctx, S0, ZERO);        // 80030414
        divu(ctx, V0, S0);                          // 80030418
        SHELL_BRANCH(t, BFC0A920, BFC0A91C);
    }
PSX_LABEL(BFC0A91C):
    SHELL_BLOCK(BFC0A91C, 1);
    break_bios(ctx, 0x8003041Cu, 0x1C00);       // 8003041C
PSX_LABEL(BFC0A920):
    SHELL_BLOCK(BFC0A920, 11);
    mflo(ctx, V0);                              // 80030420 q
    sll(ctx, V1, V0, 1);                        // 80030424
    addu(ctx, V0, V0, V1);                      // 80030428
    lui(ctx, V1, 0xFF);                         // 8003042C
    ori(ctx, V1, V1, 0xFFFF);                   // 80030430
    and_(ctx, V0, V0, V1);                      // 80030434
    ori(ctx, A1, ZERO, 0x800);                  // 80030438
    subu(ctx, A1, A1, V0);                      // 8003043C the angle
    addiu(ctx, A0, SP, 0x60);                   // 80030440
    jal(ctx, 0x80030444u);                      // 80030444 rotation about axis 2
    ori(ctx, A2, ZERO, 0x2);                    // 80030448
    PSX_CALL(0x80031EC0u);
PSX_LABEL(BFC0A94C):
    SHELL_BLOCK(BFC0A94C, 3);
    addiu(ctx, A0, SP, 0x60);                   // 8003044C
    jal(ctx, 0x80030450u);                      // 80030450 scaled by s
    move(ctx, A1, S3);                          // 80030454
    PSX_CALL(0x80032328u);
PSX_LABEL(BFC0A958):
    SHELL_BLOCK(BFC0A958, 2);
    j(ctx);                                     // 80030458
    nop(ctx);                                   // 8003045C
    SHELL_GOTO(BFC0AB1C);
PSX_LABEL(BFC0A960):
    SHELL_BLOCK(BFC0A960, 5);
    bios_lw(ctx, 0x80030460u, A1, S1, 0x3D20);  // 80030460 cube_angle_z
    addiu(ctx, A0, SP, 0x60);                   // 80030464
    sra(ctx, A1, A1, 13);                       // 80030468
    jal(ctx, 0x8003046Cu);                      // 8003046C
    ori(ctx, A2, ZERO, 0x2);                    // 80030470
    PSX_CALL(0x80031EC0u);
PSX_LABEL(BFC0A974):
    SHELL_BLOCK(BFC0A974, 5);
    bios_lw(ctx, 0x80030474u, A1, S1, 0x4DB8);  // 80030474 cube_angle_x
    addiu(ctx, A0, SP, 0x20);                   // 80030478
    sra(ctx, A1, A1, 13);                       // 8003047C
    jal(ctx, 0x80030480u);                      // 80030480
    move(ctx, A2, ZERO);                        // 80030484
    PSX_CALL(0x80031EC0u);
PSX_LABEL(BFC0A988):
    SHELL_BLOCK(BFC0A988, 4);
    addiu(ctx, A0, SP, 0x60);                   // 80030488
    addiu(ctx, A1, SP, 0x20);                   // 8003048C
    jal(ctx, 0x80030490u);                      // 80030490 M = N x M
    addiu(ctx, A2, SP, 0x60);                   // 80030494
    PSX_CALL(0x80031FA8u);
PSX_LABEL(BFC0A998):
    SHELL_BLOCK(BFC0A998, 5);
    bios_lw(ctx, 0x80030498u, A1, S1, 0x4DB4);  // 80030498 cube_angle_y
    addiu(ctx, A0, SP, 0x20);                   // 8003049C
    sra(ctx, A1, A1, 13);                       // 800304A0
    jal(ctx, 0x800304A4u);                      // 800304A4
    ori(ctx, A2, ZERO, 0x1);                    // 800304A8
    PSX_CALL(0x80031EC0u);
PSX_LABEL(BFC0A9AC):
    SHELL_BLOCK(BFC0A9AC, 4);
    addiu(ctx, A0, SP, 0x60);                   // 800304AC
    addiu(ctx, A1, SP, 0x20);                   // 800304B0
    jal(ctx, 0x800304B4u);                      // 800304B4
    addiu(ctx, A2, SP, 0x60);                   // 800304B8
    PSX_CALL(0x80031FA8u);
PSX_LABEL(BFC0A9BC):
    SHELL_BLOCK(BFC0A9BC, 3);
    bios_lw(ctx, 0x800304BCu, A1, S1, 0x3D1C);  // 800304BC cube_scale
    jal(ctx, 0x800304C0u);                      // 800304C0
    addiu(ctx, A0, SP, 0x60);                   // 800304C4
    PSX_CALL(0x80032328u);
PSX_LABEL(BFC0A9C8):
    SHELL_BLOCK(BFC0A9C8, 25);
    bios_lw(ctx, 0x800304C8u, T0, S1, 0x3D2C);  // 800304C8 cube_spin_x
    bios_lw(ctx, 0x800304CCu, T1, S1, 0x4DC4);  // 800304CC
    bios_lw(ctx, 0x800304D0u, T2, S1, 0x3D28);  // 800304D0 cube_spin_y
    bios_lw(ctx, 0x800304D4u, T3, S1, 0x4DC0);  // 800304D4
    bios_lw(ctx, 0x800304D8u, T4, S1, 0x3D24);  // 800304D8 cube_spin_z
    bios_lw(ctx, 0x800304DCu, T5, S1, 0x4DBC);  // 800304DC
    addu(ctx, V0, T0, T1);                      // 800304E0
    bios_sw(ctx, 0x800304E4u, V0, S1, 0x3D2C);  // 800304E4
    addu(ctx, V0, T2, T3);                      // 800304E8
    bios_sw(ctx, 0x800304ECu, V0, S1, 0x3D28);  // 800304EC
    addu(ctx, V0, T4, T5);                      // 800304F0
    bios_sw(ctx, 0x800304F4u, V0, S1, 0x3D24);  // 800304F4
    bios_lw(ctx, 0x800304F8u, V0, S1, 0x4DB8);  // 800304F8
    bios_lw(ctx, 0x800304FCu, V1, S1, 0x4DB4);  // 800304FC
    addu(ctx, V0, V0, T0);                      // 80030500
    bios_sw(ctx, 0x80030504u, V0, S1, 0x4DB8);  // 80030504 cube_angle_x
    addu(ctx, V1, V1, T2);                      // 80030508
    bios_sw(ctx, 0x8003050Cu, V1, S1, 0x4DB4);  // 8003050C cube_angle_y
    bios_lw(ctx, 0x80030510u, V0, S1, 0x3D20);  // 80030510
    nop(ctx);                                   // 80030514
    addu(ctx, V0, V0, T4);                      // 80030518
    bios_sw(ctx, 0x8003051Cu, V0, S1, 0x3D20);  // 8003051C cube_angle_z
    bios_lw(ctx, 0x80030520u, V0, S1, 0x4DB8);  // 80030520 X
    lui(ctx, T6, 0x100);                        // 80030524
    move(ctx, T7, V0);                          // 80030528
    SHELL_GOTO(BFC0AA2C);
PSX_LABEL(BFC0AA2C):
    SHELL_BLOCK(BFC0AA2C, 3);
    slt(ctx, V1, V0, T6);                       // 8003052C
    {
        const bool t = bne(ctx, V1, ZERO);        // 80030530
        nop(ctx);                                   // 80030534
        SHELL_BRANCH(t, BFC0AA40, BFC0AA38);
    }
PSX_LABEL(BFC0AA38):
    SHELL_BLOCK(BFC0AA38, 2);
    j(ctx);                                     // 80030538
    subu(ctx, V0, V0, T6);                      // 8003053C
    SHELL_GOTO(BFC0AA2C);
PSX_LABEL(BFC0AA40):
    SHELL_BLOCK(BFC0AA40, 2);
    {
        const bool t = beq(ctx, V0, T7);          // 80030540
        nop(ctx);                                   // 80030544
        SHELL_BRANCH(t, BFC0AA4C, BFC0AA48);
    }
PSX_LABEL(BFC0AA48):
    SHELL_BLOCK(BFC0AA48, 1);
    bios_sw(ctx, 0x80030548u, V0, S1, 0x4DB8);  // 80030548
    SHELL_GOTO(BFC0AA4C);
PSX_LABEL(BFC0AA4C):
    SHELL_BLOCK(BFC0AA4C, 3);
    bios_lw(ctx, 0x8003054Cu, V0, S1, 0x4DB4);  // 8003054C Y
    lui(ctx, T6, 0x100);                        // 80030550
    move(ctx, T7, V0);                          // 80030554
    SHELL_GOTO(BFC0AA58);
PSX_LABEL(BFC0AA58):
    SHELL_BLOCK(BFC0AA58, 3);
    slt(ctx, V1, V0, T6);                       // 80030558
    {
        const bool t = bne(ctx, V1, ZERO);        // 8003055C
        nop(ctx);                                   // 80030560
        SHELL_BRANCH(t, BFC0AA6C, BFC0AA64);
    }
PSX_LABEL(BFC0AA64):
    SHELL_BLOCK(BFC0AA64, 2);
    j(ctx);                                     // 80030564
    subu(ctx, V0, V0, T6);                      // 80030568
    SHELL_GOTO(BFC0AA58);
PSX_LABEL(BFC0AA6C):
    SHELL_BLOCK(BFC0AA6C, 2);
    {
        const bool t = beq(ctx, V0, T7);          // 8003056C
        nop(ctx);                                   // 80030570
        SHELL_BRANCH(t, BFC0AA78, BFC0AA74);
    }
PSX_LABEL(BFC0AA74):
    SHELL_BLOCK(BFC0AA74, 1);
    bios_sw(ctx, 0x80030574u, V0, S1, 0x4DB4);  // 80030574
    SHELL_GOTO(BFC0AA78);
PSX_LABEL(BFC0AA78):
    SHELL_BLOCK(BFC0AA78, 3);
    bios_lw(ctx, 0x80030578u, V0, S1, 0x3D20);  // 80030578 Z
    lui(ctx, T6, 0x100);                        // 8003057C
    move(ctx, T7, V0);                          // 80030580
    SHELL_GOTO(BFC0AA84);
PSX_LABEL(BFC0AA84):
    SHELL_BLOCK(BFC0AA84, 3);
    slt(ctx, V1, V0, T6);                       // 80030584
    {
        const bool t = bne(ctx, V1, ZERO);        // 80030588
        nop(ctx);                                   // 8003058C
        SHELL_BRANCH(t, BFC0AA98, BFC0AA90);
    }
PSX_LABEL(BFC0AA90):
    SHELL_BLOCK(BFC0AA90, 2);
    j(ctx);                                     // 80030590
    subu(ctx, V0, V0, T6);                      // 80030594
    SHELL_GOTO(BFC0AA84);
PSX_LABEL(BFC0AA98):
    SHELL_BLOCK(BFC0AA98, 2);
    {
        const bool t = beq(ctx, V0, T7);          // 80030598
        nop(ctx);                                   // 8003059C
        SHELL_BRANCH(t, BFC0AAA4, BFC0AAA0);
    }
PSX_LABEL(BFC0AAA0):
    SHELL_BLOCK(BFC0AAA0, 1);
    bios_sw(ctx, 0x800305A0u, V0, S1, 0x3D20);  // 800305A0
    SHELL_GOTO(BFC0AAA4);
PSX_LABEL(BFC0AAA4):
    SHELL_BLOCK(BFC0AAA4, 3);
    bios_lw(ctx, 0x800305A4u, V0, S1, 0x4DB8);  // 800305A4 X
    lui(ctx, T6, 0x100);                        // 800305A8
    move(ctx, T7, V0);                          // 800305AC
    SHELL_GOTO(BFC0AAB0);
PSX_LABEL(BFC0AAB0):
    SHELL_BLOCK(BFC0AAB0, 2);
    {
        const bool t = bgez(ctx, V0);             // 800305B0
        nop(ctx);                                   // 800305B4
        SHELL_BRANCH(t, BFC0AAC0, BFC0AAB8);
    }
PSX_LABEL(BFC0AAB8):
    SHELL_BLOCK(BFC0AAB8, 2);
    j(ctx);                                     // 800305B8
    addu(ctx, V0, V0, T6);                      // 800305BC
    SHELL_GOTO(BFC0AAB0);
PSX_LABEL(BFC0AAC0):
    SHELL_BLOCK(BFC0AAC0, 2);
    {
        const bool t = beq(ctx, V0, T7);          // 800305C0
        nop(ctx);                                   // 800305C4
        SHELL_BRANCH(t, BFC0AACC, BFC0AAC8);
    }
PSX_LABEL(BFC0AAC8):
    SHELL_BLOCK(BFC0AAC8, 1);
    bios_sw(ctx, 0x800305C8u, V0, S1, 0x4DB8);  // 800305C8
    SHELL_GOTO(BFC0AACC);
PSX_LABEL(BFC0AACC):
    SHELL_BLOCK(BFC0AACC, 3);
    bios_lw(ctx, 0x800305CCu, V0, S1, 0x4DB4);  // 800305CC Y
    lui(ctx, T6, 0x100);                        // 800305D0
    move(ctx, T7, V0);                          // 800305D4
    SHELL_GOTO(BFC0AAD8);
PSX_LABEL(BFC0AAD8):
    SHELL_BLOCK(BFC0AAD8, 2);
    {
        const bool t = bgez(ctx, V0);             // 800305D8
        nop(ctx);                                   // 800305DC
        SHELL_BRANCH(t, BFC0AAE8, BFC0AAE0);
    }
PSX_LABEL(BFC0AAE0):
    SHELL_BLOCK(BFC0AAE0, 2);
    j(ctx);                                     // 800305E0
    addu(ctx, V0, V0, T6);                      // 800305E4
    SHELL_GOTO(BFC0AAD8);
PSX_LABEL(BFC0AAE8):
    SHELL_BLOCK(BFC0AAE8, 2);
    {
        const bool t = beq(ctx, V0, T7);          // 800305E8
        nop(ctx);                                   // 800305EC
        SHELL_BRANCH(t, BFC0AAF4, BFC0AAF0);
    }
PSX_LABEL(BFC0AAF0):
    SHELL_BLOCK(BFC0AAF0, 1);
    bios_sw(ctx, 0x800305F0u, V0, S1, 0x4DB4);  // 800305F0
    SHELL_GOTO(BFC0AAF4);
PSX_LABEL(BFC0AAF4):
    SHELL_BLOCK(BFC0AAF4, 3);
    bios_lw(ctx, 0x800305F4u, V0, S1, 0x3D20);  // 800305F4 Z
    lui(ctx, T6, 0x100);                        // 800305F8
    move(ctx, T7, V0);                          // 800305FC
    SHELL_GOTO(BFC0AB00);
PSX_LABEL(BFC0AB00):
    SHELL_BLOCK(BFC0AB00, 2);
    {
        const bool t = bgez(ctx, V0);             // 80030600
        nop(ctx);                                   // 80030604
        SHELL_BRANCH(t, BFC0AB10, BFC0AB08);
    }
PSX_LABEL(BFC0AB08):
    SHELL_BLOCK(BFC0AB08, 2);
    j(ctx);                                     // 80030608
    addu(ctx, V0, V0, T6);                      // 8003060C
    SHELL_GOTO(BFC0AB00);
PSX_LABEL(BFC0AB10):
    SHELL_BLOCK(BFC0AB10, 2);
    {
        const bool t = beq(ctx, V0, T7);          // 80030610
        nop(ctx);                                   // 80030614
        SHELL_BRANCH(t, BFC0AB1C, BFC0AB18);
    }
PSX_LABEL(BFC0AB18):
    SHELL_BLOCK(BFC0AB18, 1);
    bios_sw(ctx, 0x80030618u, V0, S1, 0x3D20);  // 80030618
    SHELL_GOTO(BFC0AB1C);
PSX_LABEL(BFC0AB1C):
    SHELL_BLOCK(BFC0AB1C, 5);
    lui(ctx, S3, 0x8004);                       // 8003061C
    ori(ctx, S3, S3, 0x36CC);                   // 80030620 cube_vertices
    lui(ctx, S4, 0x8004);                       // 80030624
    ori(ctx, S4, S4, 0x4E04);                   // 80030628 cube_points
    addiu(ctx, S5, S4, 0x40);                   // 8003062C
    SHELL_GOTO(BFC0AB30);
PSX_LABEL(BFC0AB30):
    SHELL_BLOCK(BFC0AB30, 4);
    addiu(ctx, A0, SP, 0x60);                   // 80030630
    move(ctx, A1, S3);                          // 80030634
    jal(ctx, 0x80030638u);                      // 80030638 V = M x vertex
    addiu(ctx, A2, SP, 0x20);                   // 8003063C
    PSX_CALL(0x80032470u);
PSX_LABEL(BFC0AB40):
    SHELL_BLOCK(BFC0AB40, 4);
    bios_lw(ctx, 0x80030640u, V0, S1, 0x4DDC);  // 80030640
    bios_lw(ctx, 0x80030644u, A2, SP, 0x20);    // 80030644 V.x
    {
        const bool t = bne(ctx, V0, ZERO);        // 80030648
        bios_lw(ctx, 0x8003064Cu, A3, SP, 0x24);    // 8003064C V.y
        SHELL_BRANCH(t, BFC0AB5C, BFC0AB50);
    }
PSX_LABEL(BFC0AB50):
    SHELL_BLOCK(BFC0AB50, 3);
    bios_sw(ctx, 0x80030650u, A2, S4, 0x0);     // 80030650
    j(ctx);                                     // 80030654
    bios_sw(ctx, 0x80030658u, A3, S4, 0x4);     // 80030658
    SHELL_GOTO(BFC0ABB8);
PSX_LABEL(BFC0AB5C):
    SHELL_BLOCK(BFC0AB5C, 5);
    bios_lw(ctx, 0x8003065Cu, V1, SP, 0x28);    // 8003065C V.z
    lui(ctx, A1, 0xD00);                        // 80030660
    subu(ctx, A1, A1, V1);                      // 80030664
    jal(ctx, 0x80030668u);                      // 80030668 r = 1536 / (1664 - z)
    lui(ctx, A0, 0xC00);                        // 8003066C
    PSX_CALL(0x80032620u);
PSX_LABEL(BFC0AB70):
    SHELL_BLOCK(BFC0AB70, 18);
    bios_lw(ctx, 0x80030670u, A2, SP, 0x20);    // 80030670
    nop(ctx);                                   // 80030674
    mult(ctx, V0, A2);                          // 80030678
    mflo(ctx, A2);                              // 8003067C
    mfhi(ctx, A3);                              // 80030680
    srl(ctx, A2, A2, 24);                       // 80030684
    sll(ctx, A3, A3, 8);                        // 80030688
    or_(ctx, A3, A3, A2);                       // 8003068C
    bios_sw(ctx, 0x80030690u, A3, S4, 0x0);     // 80030690
    bios_lw(ctx, 0x80030694u, A2, SP, 0x24);    // 80030694
    nop(ctx);                                   // 80030698
    mult(ctx, V0, A2);                          // 8003069C
    mflo(ctx, A2);                              // 800306A0
    mfhi(ctx, A3);                              // 800306A4
    srl(ctx, A2, A2, 24);                       // 800306A8
    sll(ctx, A3, A3, 8);                        // 800306AC
    or_(ctx, A3, A3, A2);                       // 800306B0
    bios_sw(ctx, 0x800306B4u, A3, S4, 0x4);     // 800306B4
    SHELL_GOTO(BFC0ABB8);
PSX_LABEL(BFC0ABB8):
    SHELL_BLOCK(BFC0ABB8, 3);
    addiu(ctx, S4, S4, 8);                      // 800306B8
    {
        const bool t = bne(ctx, S4, S5);          // 800306BC
        addiu(ctx, S3, S3, 0xC);                    // 800306C0
        SHELL_BRANCH(t, BFC0AB30, BFC0ABC4);
    }
PSX_LABEL(BFC0ABC4):
    SHELL_BLOCK(BFC0ABC4, 4);
    bios_lw(ctx, 0x800306C4u, V0, S1, 0x4DDC);  // 800306C4
    lui(ctx, S3, 0x8004);                       // 800306C8
    {
        const bool t = bne(ctx, V0, ZERO);        // 800306CC
        ori(ctx, S3, S3, 0x4DEC);                   // 800306D0 face_facing
        SHELL_BRANCH(t, BFC0ABF8, BFC0ABD4);
    }
PSX_LABEL(BFC0ABD4):
    SHELL_BLOCK(BFC0ABD4, 9);
    lui(ctx, V0, 0x100);                        // 800306D4
    bios_sw(ctx, 0x800306D8u, V0, S3, 0x0);     // 800306D8 1.0 for face 0
    lui(ctx, V0, 0xFF00);                       // 800306DC
    bios_sw(ctx, 0x800306E0u, V0, S3, 0x4);     // 800306E0 -1.0 for the others
    bios_sw(ctx, 0x800306E4u, V0, S3, 0x8);     // 800306E4
    bios_sw(ctx, 0x800306E8u, V0, S3, 0xC);     // 800306E8
    bios_sw(ctx, 0x800306ECu, V0, S3, 0x10);    // 800306EC
    j(ctx);                                     // 800306F0
    bios_sw(ctx, 0x800306F4u, V0, S3, 0x14);    // 800306F4
    SHELL_GOTO(BFC0AC20);
PSX_LABEL(BFC0ABF8):
    SHELL_BLOCK(BFC0ABF8, 3);
    lui(ctx, S4, 0x8004);                       // 800306F8
    ori(ctx, S4, S4, 0x3624);                   // 800306FC cube_normals
    addiu(ctx, S5, S3, 0x18);                   // 80030700
    SHELL_GOTO(BFC0AC04);
PSX_LABEL(BFC0AC04):
    SHELL_BLOCK(BFC0AC04, 3);
    addiu(ctx, A0, SP, 0x60);                   // 80030704
    jal(ctx, 0x80030708u);                      // 80030708 third component of M x normal
    move(ctx, A1, S4);                          // 8003070C
    PSX_CALL(0x800325B0u);
PSX_LABEL(BFC0AC10):
    SHELL_BLOCK(BFC0AC10, 4);
    bios_sw(ctx, 0x80030710u, V0, S3, 0x0);     // 80030710
    addiu(ctx, S3, S3, 4);                      // 80030714
    {
        const bool t = bne(ctx, S3, S5);          // 80030718
        addiu(ctx, S4, S4, 0xC);                    // 8003071C
        SHELL_BRANCH(t, BFC0AC04, BFC0AC20);
    }
PSX_LABEL(BFC0AC20):
    SHELL_BLOCK(BFC0AC20, 2);
    jal(ctx, 0x80030720u);                      // 80030720 disc check step
    move(ctx, A0, S0);                          // 80030724
    PSX_CALL(0x80030DB0u);
PSX_LABEL(BFC0AC28):
    SHELL_BLOCK(BFC0AC28, 2);
    jal(ctx, 0x80030728u);                      // 80030728 given-up query
    nop(ctx);                                   // 8003072C
    PSX_CALL(0x80030D50u);
PSX_LABEL(BFC0AC30):
    SHELL_BLOCK(BFC0AC30, 2);
    jal(ctx, 0x80030730u);                      // 80030730 finished query
    move(ctx, S2, V0);                          // 80030734 given-up
    PSX_CALL(0x80030D80u);
PSX_LABEL(BFC0AC38):
    SHELL_BLOCK(BFC0AC38, 3);
    move(ctx, S3, V0);                          // 80030738 finished
    {
        const bool t = beq(ctx, S2, ZERO);        // 8003073C
        bios_lw(ctx, 0x80030740u, V0, S1, 0x4DA8);  // 80030740 check_given_up_shown
        SHELL_BRANCH(t, BFC0AC88, BFC0AC44);
    }
PSX_LABEL(BFC0AC44):
    SHELL_BLOCK(BFC0AC44, 3);
    nop(ctx);                                   // 80030744
    {
        const bool t = bne(ctx, V0, ZERO);        // 80030748
        ori(ctx, V0, ZERO, 0x1);                    // 8003074C
        SHELL_BRANCH(t, BFC0AC78, BFC0AC50);
    }
PSX_LABEL(BFC0AC50):
    SHELL_BLOCK(BFC0AC50, 3);
    bios_sw(ctx, 0x80030750u, V0, S1, 0x4DA8);  // 80030750
    jal(ctx, 0x80030754u);                      // 80030754 position request D
    nop(ctx);                                   // 80030758
    PSX_CALL(0x80032978u);
PSX_LABEL(BFC0AC5C):
    SHELL_BLOCK(BFC0AC5C, 2);
    jal(ctx, 0x8003075Cu);                      // 8003075C
    ori(ctx, A0, ZERO, 0x2);                    // 80030760
    PSX_CALL(0x80031C10u);
PSX_LABEL(BFC0AC64):
    SHELL_BLOCK(BFC0AC64, 5);
    lui(ctx, V0, 0x8004);                       // 80030764
    ori(ctx, V0, V0, 0x352C);                   // 80030768
    lui(ctx, V1, 0x1F80);                       // 8003076C
    j(ctx);                                     // 80030770
    bios_sw(ctx, 0x80030774u, V0, V1, 0x2084);  // 80030774
    SHELL_GOTO(BFC0ACF0);
PSX_LABEL(BFC0AC78):
    SHELL_BLOCK(BFC0AC78, 2);
    {
        const bool t = beq(ctx, S3, ZERO);        // 80030778
        nop(ctx);                                   // 8003077C
        SHELL_BRANCH(t, BFC0ACF0, BFC0AC80);
    }
PSX_LABEL(BFC0AC80):
    SHELL_BLOCK(BFC0AC80, 2);
    j(ctx);                                     // 80030780
    nop(ctx);                                   // 80030784
    SHELL_GOTO(BFC0AC90);
PSX_LABEL(BFC0AC88):
    SHELL_BLOCK(BFC0AC88, 2);
    {
        const bool t = beq(ctx, S3, ZERO);        // 80030788
        nop(ctx);                                   // 8003078C
        SHELL_BRANCH(t, BFC0ACCC, BFC0AC90);
    }
PSX_LABEL(BFC0AC90):
    SHELL_BLOCK(BFC0AC90, 4);
    bios_lw(ctx, 0x80030790u, V0, S1, 0x4DA4);  // 80030790 check_outcome_seen
    nop(ctx);                                   // 80030794
    {
        const bool t = bne(ctx, V0, ZERO);        // 80030798
        ori(ctx, V0, ZERO, 0x1);                    // 8003079C
        SHELL_BRANCH(t, BFC0ACC4, BFC0ACA0);
    }
PSX_LABEL(BFC0ACA0):
    SHELL_BLOCK(BFC0ACA0, 3);
    bios_sw(ctx, 0x800307A0u, V0, S1, 0x4DA4);  // 800307A0
    jal(ctx, 0x800307A4u);                      // 800307A4 passed query
    nop(ctx);                                   // 800307A8
    PSX_CALL(0x80030D98u);
PSX_LABEL(BFC0ACAC):
    SHELL_BLOCK(BFC0ACAC, 3);
    lui(ctx, A0, 0x8004);                       // 800307AC
    jal(ctx, 0x800307B0u);                      // 800307B0 print the finished message
    ori(ctx, A0, A0, 0x3588);                   // 800307B4
    PSX_CALL(0x80033B50u);
PSX_LABEL(BFC0ACB8):
    SHELL_BLOCK(BFC0ACB8, 3);
    ori(ctx, V0, ZERO, 0x1);                    // 800307B8
    j(ctx);                                     // 800307BC
    bios_sw(ctx, 0x800307C0u, V0, S1, 0x4DB0);  // 800307C0 closing_requested
    SHELL_GOTO(BFC0ACF0);
PSX_LABEL(BFC0ACC4):
    SHELL_BLOCK(BFC0ACC4, 2);
    {
        const bool t = bne(ctx, S2, ZERO);        // 800307C4
        nop(ctx);                                   // 800307C8
        SHELL_BRANCH(t, BFC0ACF0, BFC0ACCC);
    }
PSX_LABEL(BFC0ACCC):
    SHELL_BLOCK(BFC0ACCC, 4);
    bios_lw(ctx, 0x800307CCu, V0, S1, 0x4DA8);  // 800307CC
    nop(ctx);                                   // 800307D0
    {
        const bool t = beq(ctx, V0, ZERO);        // 800307D4
        nop(ctx);                                   // 800307D8
        SHELL_BRANCH(t, BFC0ACF0, BFC0ACDC);
    }
PSX_LABEL(BFC0ACDC):
    SHELL_BLOCK(BFC0ACDC, 3);
    bios_sw(ctx, 0x800307DCu, ZERO, S1, 0x4DA8);// 800307DC
    jal(ctx, 0x800307E0u);                      // 800307E0 position request B
    nop(ctx);                                   // 800307E4
    PSX_CALL(0x800328ECu);
PSX_LABEL(BFC0ACE8):
    SHELL_BLOCK(BFC0ACE8, 2);
    jal(ctx, 0x800307E8u);                      // 800307E8
    move(ctx, A0, ZERO);                        // 800307EC
    PSX_CALL(0x80031C10u);
PSX_LABEL(BFC0ACF0):
    SHELL_BLOCK(BFC0ACF0, 4);
    lui(ctx, A1, 0x8003);                       // 800307F0
    ori(ctx, A1, A1, 0x1DAC);                   // 800307F4
    jal(ctx, 0x800307F8u);                      // 800307F8 VSync wait, idle work 0x80031DAC
    ori(ctx, A0, ZERO, 0x1);                    // 800307FC
    PSX_CALL(0x800315A8u);
PSX_LABEL(BFC0AD00):
    SHELL_BLOCK(BFC0AD00, 3);
    bios_lw(ctx, 0x80030800u, A1, S1, 0x4DD0);  // 80030800 background_colour
    jal(ctx, 0x80030804u);                      // 80030804 clear
    move(ctx, A0, ZERO);                        // 80030808
    PSX_CALL(0x8003144Cu);
PSX_LABEL(BFC0AD0C):
    SHELL_BLOCK(BFC0AD0C, 4);
    bios_lw(ctx, 0x8003080Cu, S2, S1, 0x4DE8);  // 8003080C c = outline_vertex_count
    nop(ctx);                                   // 80030810
    {
        const bool t = beq(ctx, S2, ZERO);        // 80030814
        nop(ctx);                                   // 80030818
        SHELL_BRANCH(t, BFC0AEA8, BFC0AD1C);
    }
PSX_LABEL(BFC0AD1C):
    SHELL_BLOCK(BFC0AD1C, 10);
    bios_lw(ctx, 0x8003081Cu, S3, S1, 0x4DE4);  // 8003081C t = outline_frame_counter
    nop(ctx);                                   // 80030820
    addiu(ctx, V0, S3, 1);                      // 80030824
    bios_sw(ctx, 0x80030828u, V0, S1, 0x4DE4);  // 80030828
    sll(ctx, V0, S3, 8);                        // 8003082C
    sll(ctx, V1, S3, 9);                        // 80030830
    addu(ctx, V0, V0, V1);                      // 80030834 768 t
    sll(ctx, V1, S0, 1);                        // 80030838
    {
        const bool t = bne(ctx, V1, ZERO);        // 8003083C
        divu(ctx, V0, V1);                          // 80030840
        SHELL_BRANCH(t, BFC0AD48, BFC0AD44);
    }
PSX_LABEL(BFC0AD44):
    SHELL_BLOCK(BFC0AD44, 1);
    break_bios(ctx, 0x80030844u, 0x1C00);       // 80030844
PSX_LABEL(BFC0AD48):
    SHELL_BLOCK(BFC0AD48, 13);
    mflo(ctx, V0);                              // 80030848
    bios_sw(ctx, 0x8003084Cu, V0, SP, 0x1C);    // 8003084C weight
    lbu(ctx, V0, S1, 0x4DD0);                   // 80030850 B: background_colour
    lbu(ctx, V1, S1, 0x4DD1);                   // 80030854
    bios_sw(ctx, 0x80030858u, V0, SP, 0x10);    // 80030858
    lbu(ctx, V0, S1, 0x4DD2);                   // 8003085C
    bios_sw(ctx, 0x80030860u, V1, SP, 0x14);    // 80030860
    bios_sw(ctx, 0x80030864u, V0, SP, 0x18);    // 80030864
    lbu(ctx, A1, S1, 0x4DCC);                   // 80030868 A: face_lit_colour
    lbu(ctx, A2, S1, 0x4DCD);                   // 8003086C
    lbu(ctx, A3, S1, 0x4DCE);                   // 80030870
    jal(ctx, 0x80030874u);                      // 80030874 colour blend
    addiu(ctx, A0, SP, 0x60);                   // 80030878
    PSX_CALL(0x80031DC8u);
PSX_LABEL(BFC0AD7C):
    SHELL_BLOCK(BFC0AD7C, 10);
    lbu(ctx, V0, SP, 0x60);                     // 8003087C
    lbu(ctx, V1, SP, 0x61);                     // 80030880
    lbu(ctx, A0, SP, 0x62);                     // 80030884
    sll(ctx, V1, V1, 8);                        // 80030888
    or_(ctx, V0, V0, V1);                       // 8003088C
    sll(ctx, A0, A0, 16);                       // 80030890
    or_(ctx, V0, V0, A0);                       // 80030894
    lui(ctx, V1, 0x4800);                       // 80030898
    or_(ctx, S4, V0, V1);                       // 8003089C monochrome poly-line
    lui(ctx, A0, 0x1F80);                       // 800308A0
    SHELL_GOTO(BFC0ADA4);
PSX_LABEL(BFC0ADA4):
    SHELL_BLOCK(BFC0ADA4, 5);
    bios_lw(ctx, 0x800308A4u, V0, A0, 0x1814);  // 800308A4
    lui(ctx, V1, 0x400);                        // 800308A8
    and_(ctx, V0, V0, V1);                      // 800308AC
    {
        const bool t = beq(ctx, V0, ZERO);        // 800308B0
        nop(ctx);                                   // 800308B4
        SHELL_BRANCH(t, BFC0ADA4, BFC0ADB8);
    }
PSX_LABEL(BFC0ADB8):
    SHELL_BLOCK(BFC0ADB8, 7);
    bios_sw(ctx, 0x800308B8u, S4, A0, 0x1810);  // 800308B8
    sll(ctx, V0, S3, 1);                        // 800308BC
    addu(ctx, V0, V0, S3);                      // 800308C0
    sll(ctx, V0, V0, 24);                       // 800308C4 (3t) << 24
    sll(ctx, V1, S0, 1);                        // 800308C8
    {
        const bool t = bne(ctx, V1, ZERO);        // 800308CC
        divu(ctx, V0, V1);                          // 800308D0
        SHELL_BRANCH(t, BFC0ADD8, BFC0ADD4);
    }
PSX_LABEL(BFC0ADD4):
    SHELL_BLOCK(BFC0ADD4, 1);
    break_bios(ctx, 0x800308D4u, 0x1C00);       // 800308D4
PSX_LABEL(BFC0ADD8):
    SHELL_BLOCK(BFC0ADD8, 15);
    mflo(ctx, V0);                              // 800308D8 g
    lui(ctx, V1, 0x1C0);                        // 800308DC
    mult(ctx, V0, V1);                          // 800308E0
    mflo(ctx, A0);                              // 800308E4
    mfhi(ctx, A1);                              // 800308E8
    srl(ctx, A0, A0, 24);                       // 800308EC
    sll(ctx, A1, A1, 8);                        // 800308F0
    or_(ctx, A1, A1, A0);                       // 800308F4
    lui(ctx, V1, 0x100);                        // 800308F8
    subu(ctx, V1, V1, V0);                      // 800308FC
    addu(ctx, S5, V1, A1);                      // 80030900 scale
    lui(ctx, S6, 0x8004);                       // 80030904
    ori(ctx, S6, S6, 0x4E44);                   // 80030908 outline_points
    addiu(ctx, S7, SP, 0x20);                   // 8003090C vertex slot
    move(ctx, FP, ZERO);                        // 80030910
    SHELL_GOTO(BFC0AE14);
PSX_LABEL(BFC0AE14):
    SHELL_BLOCK(BFC0AE14, 3);
    slt(ctx, V0, FP, S2);                       // 80030914
    {
        const bool t = beq(ctx, V0, ZERO);        // 80030918
        nop(ctx);                                   // 8003091C
        SHELL_BRANCH(t, BFC0AE80, BFC0AE20);
    }
PSX_LABEL(BFC0AE20):
    SHELL_BLOCK(BFC0AE20, 20);
    bios_lw(ctx, 0x80030920u, V0, S6, 0x0);     // 80030920
    nop(ctx);                                   // 80030924
    mult(ctx, S5, V0);                          // 80030928
    mflo(ctx, V0);                              // 8003092C
    mfhi(ctx, V1);                              // 80030930
    srl(ctx, V0, V0, 24);                       // 80030934
    sll(ctx, V1, V1, 8);                        // 80030938
    or_(ctx, V1, V1, V0);                       // 8003093C
    bios_sw(ctx, 0x80030940u, V1, S7, 0x0);     // 80030940
    bios_lw(ctx, 0x80030944u, V0, S6, 0x4);     // 80030944
    nop(ctx);                                   // 80030948
    mult(ctx, S5, V0);                          // 8003094C
    mflo(ctx, V0);                              // 80030950
    mfhi(ctx, V1);                              // 80030954
    srl(ctx, V0, V0, 24);                       // 80030958
    sll(ctx, V1, V1, 8);                        // 8003095C
    or_(ctx, V1, V1, V0);                       // 80030960
    bios_sw(ctx, 0x80030964u, V1, S7, 0x4);     // 80030964
    jal(ctx, 0x80030968u);                      // 80030968 vertex word
    move(ctx, A0, S7);                          // 8003096C
    PSX_CALL(0x80031BDCu);
PSX_LABEL(BFC0AE70):
    SHELL_BLOCK(BFC0AE70, 4);
    addiu(ctx, S6, S6, 8);                      // 80030970
    addiu(ctx, S7, S7, 8);                      // 80030974
    j(ctx);                                     // 80030978
    addiu(ctx, FP, FP, 1);                      // 8003097C
    SHELL_GOTO(BFC0AE14);
PSX_LABEL(BFC0AE80):
    SHELL_BLOCK(BFC0AE80, 2);
    jal(ctx, 0x80030980u);                      // 80030980 slot 0 again
    addiu(ctx, A0, SP, 0x20);                   // 80030984
    PSX_CALL(0x80031BDCu);
PSX_LABEL(BFC0AE88):
    SHELL_BLOCK(BFC0AE88, 7);
    lui(ctx, V0, 0x1F80);                       // 80030988
    lui(ctx, V1, 0x5000);                       // 8003098C
    ori(ctx, V1, V1, 0x5000);                   // 80030990
    bios_sw(ctx, 0x80030994u, V1, V0, 0x1810);  // 80030994 end of the poly-line
    slti(ctx, V0, S3, 0x28);                    // 80030998
    {
        const bool t = bne(ctx, V0, ZERO);        // 8003099C
        nop(ctx);                                   // 800309A0
        SHELL_BRANCH(t, BFC0AEA8, BFC0AEA4);
    }
PSX_LABEL(BFC0AEA4):
    SHELL_BLOCK(BFC0AEA4, 1);
    bios_sw(ctx, 0x800309A4u, ZERO, S1, 0x4DE8);// 800309A4 the outline ends after t = 40
    SHELL_GOTO(BFC0AEA8);
PSX_LABEL(BFC0AEA8):
    SHELL_BLOCK(BFC0AEA8, 5);
    lui(ctx, S3, 0x8004);                       // 800309A8
    ori(ctx, S3, S3, 0x4DEC);                   // 800309AC face_facing
    move(ctx, S2, ZERO);                        // 800309B0 n
    move(ctx, S4, ZERO);                        // 800309B4 f
    addiu(ctx, S5, SP, 0x20);                   // 800309B8 the list
    SHELL_GOTO(BFC0AEBC);
PSX_LABEL(BFC0AEBC):
    SHELL_BLOCK(BFC0AEBC, 4);
    bios_lw(ctx, 0x800309BCu, V0, S3, 0x0);     // 800309BC
    nop(ctx);                                   // 800309C0
    {
        const bool t = blez(ctx, V0);             // 800309C4
        sll(ctx, V1, S2, 2);                        // 800309C8
        SHELL_BRANCH(t, BFC0AED8, BFC0AECC);
    }
PSX_LABEL(BFC0AECC):
    SHELL_BLOCK(BFC0AECC, 3);
    addu(ctx, V1, V1, S5);                      // 800309CC
    bios_sw(ctx, 0x800309D0u, S4, V1, 0x0);     // 800309D0
    addiu(ctx, S2, S2, 1);                      // 800309D4
    SHELL_GOTO(BFC0AED8);
PSX_LABEL(BFC0AED8):
    SHELL_BLOCK(BFC0AED8, 4);
    addiu(ctx, S4, S4, 1);                      // 800309D8
    slti(ctx, V0, S4, 6);                       // 800309DC
    {
        const bool t = bne(ctx, V0, ZERO);        // 800309E0
        addiu(ctx, S3, S3, 4);                      // 800309E4
        SHELL_BRANCH(t, BFC0AEBC, BFC0AEE8);
    }
PSX_LABEL(BFC0AEE8):
    SHELL_BLOCK(BFC0AEE8, 2);
    addiu(ctx, S6, S2, -1);                     // 800309E8
    move(ctx, S4, ZERO);                        // 800309EC pass i
    SHELL_GOTO(BFC0AEF0);
PSX_LABEL(BFC0AEF0):
    SHELL_BLOCK(BFC0AEF0, 3);
    slt(ctx, V0, S4, S6);                       // 800309F0
    {
        const bool t = beq(ctx, V0, ZERO);        // 800309F4
        nop(ctx);                                   // 800309F8
        SHELL_BRANCH(t, BFC0AF60, BFC0AEFC);
    }
PSX_LABEL(BFC0AEFC):
    SHELL_BLOCK(BFC0AEFC, 2);
    move(ctx, S7, ZERO);                        // 800309FC j
    subu(ctx, FP, S6, S4);                      // 80030A00
    SHELL_GOTO(BFC0AF04);
PSX_LABEL(BFC0AF04):
    SHELL_BLOCK(BFC0AF04, 3);
    slt(ctx, V0, S7, FP);                       // 80030A04
    {
        const bool t = beq(ctx, V0, ZERO);        // 80030A08
        sll(ctx, V0, S7, 2);                        // 80030A0C
        SHELL_BRANCH(t, BFC0AF58, BFC0AF10);
    }
PSX_LABEL(BFC0AF10):
    SHELL_BLOCK(BFC0AF10, 14);
    addu(ctx, V0, V0, S5);                      // 80030A10
    bios_lw(ctx, 0x80030A14u, A0, V0, 0x0);     // 80030A14 face j
    bios_lw(ctx, 0x80030A18u, A1, V0, 0x4);     // 80030A18 face j + 1
    lui(ctx, V1, 0x8004);                       // 80030A1C
    sll(ctx, A2, A0, 2);                        // 80030A20
    addu(ctx, A2, A2, V1);                      // 80030A24
    bios_lw(ctx, 0x80030A28u, A2, A2, 0x4DEC);  // 80030A28
    sll(ctx, A3, A1, 2);                        // 80030A2C
    addu(ctx, A3, A3, V1);                      // 80030A30
    bios_lw(ctx, 0x80030A34u, A3, A3, 0x4DEC);  // 80030A34
    nop(ctx);                                   // 80030A38
    slt(ctx, A3, A3, A2);                       // 80030A3C
    {
        const bool t = beq(ctx, A3, ZERO);        // 80030A40
        nop(ctx);                                   // 80030A44
        SHELL_BRANCH(t, BFC0AF50, BFC0AF48);
    }
PSX_LABEL(BFC0AF48):
    SHELL_BLOCK(BFC0AF48, 2);
    bios_sw(ctx, 0x80030A48u, A1, V0, 0x0);     // 80030A48
    bios_sw(ctx, 0x80030A4Cu, A0, V0, 0x4);     // 80030A4C
    SHELL_GOTO(BFC0AF50);
PSX_LABEL(BFC0AF50):
    SHELL_BLOCK(BFC0AF50, 2);
    j(ctx);                                     // 80030A50
    addiu(ctx, S7, S7, 1);                      // 80030A54
    SHELL_GOTO(BFC0AF04);
PSX_LABEL(BFC0AF58):
    SHELL_BLOCK(BFC0AF58, 2);
    j(ctx);                                     // 80030A58
    addiu(ctx, S4, S4, 1);                      // 80030A5C
    SHELL_GOTO(BFC0AEF0);
PSX_LABEL(BFC0AF60):
    SHELL_BLOCK(BFC0AF60, 1);
    move(ctx, S4, ZERO);                        // 80030A60
    SHELL_GOTO(BFC0AF64);
PSX_LABEL(BFC0AF64):
    SHELL_BLOCK(BFC0AF64, 3);
    slt(ctx, V0, S4, S2);                       // 80030A64
    {
        const bool t = beq(ctx, V0, ZERO);        // 80030A68
        sll(ctx, V0, S4, 2);                        // 80030A6C
        SHELL_BRANCH(t, BFC0A62C, BFC0AF70);
    }
PSX_LABEL(BFC0AF70):
    SHELL_BLOCK(BFC0AF70, 19);
    addu(ctx, V0, V0, S5);                      // 80030A70
    bios_lw(ctx, 0x80030A74u, S3, V0, 0x0);     // 80030A74 face f
    lui(ctx, V1, 0x8004);                       // 80030A78
    sll(ctx, V0, S3, 2);                        // 80030A7C
    addu(ctx, V0, V0, V1);                      // 80030A80
    bios_lw(ctx, 0x80030A84u, V0, V0, 0x4DEC);  // 80030A84 its facing
    lbu(ctx, A1, S1, 0x4DC8);                   // 80030A88 A: face_shade_colour
    sra(ctx, V0, V0, 16);                       // 80030A8C weight
    bios_sw(ctx, 0x80030A90u, V0, SP, 0x1C);    // 80030A90
    lbu(ctx, V0, S1, 0x4DCC);                   // 80030A94 B: face_lit_colour
    lbu(ctx, V1, S1, 0x4DCD);                   // 80030A98
    bios_sw(ctx, 0x80030A9Cu, V0, SP, 0x10);    // 80030A9C
    lbu(ctx, V0, S1, 0x4DCE);                   // 80030AA0
    bios_sw(ctx, 0x80030AA4u, V1, SP, 0x14);    // 80030AA4
    bios_sw(ctx, 0x80030AA8u, V0, SP, 0x18);    // 80030AA8
    lbu(ctx, A2, S1, 0x4DC9);                   // 80030AAC
    lbu(ctx, A3, S1, 0x4DCA);                   // 80030AB0
    jal(ctx, 0x80030AB4u);                      // 80030AB4 colour blend
    addiu(ctx, A0, SP, 0x60);                   // 80030AB8
    PSX_CALL(0x80031DC8u);
PSX_LABEL(BFC0AFBC):
    SHELL_BLOCK(BFC0AFBC, 10);
    lbu(ctx, V0, SP, 0x60);                     // 80030ABC
    lbu(ctx, V1, SP, 0x61);                     // 80030AC0
    lbu(ctx, A0, SP, 0x62);                     // 80030AC4
    sll(ctx, V1, V1, 8);                        // 80030AC8
    or_(ctx, V0, V0, V1);                       // 80030ACC
    sll(ctx, A0, A0, 16);                       // 80030AD0
    or_(ctx, V0, V0, A0);                       // 80030AD4
    lui(ctx, V1, 0x2800);                       // 80030AD8
    or_(ctx, S6, V0, V1);                       // 80030ADC monochrome four-point polygon
    lui(ctx, A0, 0x1F80);                       // 80030AE0
    SHELL_GOTO(BFC0AFE4);
PSX_LABEL(BFC0AFE4):
    SHELL_BLOCK(BFC0AFE4, 5);
    bios_lw(ctx, 0x80030AE4u, V0, A0, 0x1814);  // 80030AE4
    lui(ctx, V1, 0x400);                        // 80030AE8
    and_(ctx, V0, V0, V1);                      // 80030AEC
    {
        const bool t = beq(ctx, V0, ZERO);        // 80030AF0
        nop(ctx);                                   // 80030AF4
        SHELL_BRANCH(t, BFC0AFE4, BFC0AFF8);
    }
PSX_LABEL(BFC0AFF8):
    SHELL_BLOCK(BFC0AFF8, 12);
    bios_sw(ctx, 0x80030AF8u, S6, A0, 0x1810);  // 80030AF8
    sll(ctx, S7, S3, 4);                        // 80030AFC
    lui(ctx, V0, 0x8004);                       // 80030B00
    ori(ctx, V0, V0, 0x366C);                   // 80030B04 cube_faces
    addu(ctx, S7, S7, V0);                      // 80030B08
    lui(ctx, FP, 0x8004);                       // 80030B0C
    ori(ctx, FP, FP, 0x4E04);                   // 80030B10 cube_points
    bios_lw(ctx, 0x80030B14u, A0, S7, 0x0);     // 80030B14
    nop(ctx);                                   // 80030B18
    sll(ctx, A0, A0, 3);                        // 80030B1C
    jal(ctx, 0x80030B20u);                      // 80030B20 corner of word 0
    addu(ctx, A0, A0, FP);                      // 80030B24
    PSX_CALL(0x80031BDCu);
PSX_LABEL(BFC0B028):
    SHELL_BLOCK(BFC0B028, 5);
    bios_lw(ctx, 0x80030B28u, A0, S7, 0x4);     // 80030B28
    nop(ctx);                                   // 80030B2C
    sll(ctx, A0, A0, 3);                        // 80030B30
    jal(ctx, 0x80030B34u);                      // 80030B34 word 1
    addu(ctx, A0, A0, FP);                      // 80030B38
    PSX_CALL(0x80031BDCu);
PSX_LABEL(BFC0B03C):
    SHELL_BLOCK(BFC0B03C, 5);
    bios_lw(ctx, 0x80030B3Cu, A0, S7, 0xC);     // 80030B3C
    nop(ctx);                                   // 80030B40
    sll(ctx, A0, A0, 3);                        // 80030B44
    jal(ctx, 0x80030B48u);                      // 80030B48 word 3
    addu(ctx, A0, A0, FP);                      // 80030B4C
    PSX_CALL(0x80031BDCu);
PSX_LABEL(BFC0B050):
    SHELL_BLOCK(BFC0B050, 5);
    bios_lw(ctx, 0x80030B50u, A0, S7, 0x8);     // 80030B50
    nop(ctx);                                   // 80030B54
    sll(ctx, A0, A0, 3);                        // 80030B58
    jal(ctx, 0x80030B5Cu);                      // 80030B5C word 2
    addu(ctx, A0, A0, FP);                      // 80030B60
    PSX_CALL(0x80031BDCu);
PSX_LABEL(BFC0B064):
    SHELL_BLOCK(BFC0B064, 2);
    j(ctx);                                     // 80030B64
    addiu(ctx, S4, S4, 1);                      // 80030B68
    SHELL_GOTO(BFC0AF64);
}

// Kernel print stub: t2 = 0xA0, t1 = 0x3F and on to the A-function entry, so
// A(3Fh) runs with the caller's arguments and returns to the caller.
PSX_BIOS_ROUTINE(1FC0E050, 0xC) {
    PSX_BIOS_ENTRY(1FC0E050) { PSX_BIOS_RESUME_DEFAULT(); }
    SHELL_BLOCK(BFC0E050, 3);
    ori(ctx, T2, ZERO, 0xA0);                   // 80033B50
    {
        const u32 t = jr(ctx, T2);                // 80033B54
        ori(ctx, T1, ZERO, 0x3F);                   // 80033B58
        PSX_JUMP_TO(t);
    }
}
