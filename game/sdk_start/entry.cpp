// The executable's entry (0x80028C70-0x80028DEF): BSS clear, stack, global
// pointer and kernel heap, the call of main, then the exit list and an idle
// loop; the once-only initialiser run and the routine-list walker. Both
// routine lists of the executable are empty (first = end = 0x80010000).
#include "game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

// Entry: clears the BSS, sets sp, gp and fp, hands the free RAM between the
// BSS and the stack reserve to the kernel's heap and calls main; if main
// returns, walks the exit list and idles in the once-only run.
PSX_GAME_ROUTINE(80028C70, 0xC0) {
    PSX_GAME_ENTRY(80028C70) {
        PSX_RESUME_AT(80028C80);
        PSX_RESUME_AT(80028C94);
        PSX_RESUME_AT(80028D00);
        PSX_RESUME_AT(80028D14);
        PSX_RESUME_AT(80028D2C);
        PSX_RESUME_DEFAULT(80028C70);
    }
    PSX_BLOCK(80028C70, 4);
    lui(ctx, V0, 0x8008);                           // 80028C70
    addiu(ctx, V0, V0, -0x4728);                    // 80028C74 0x8007B8D8, the BSS
    lui(ctx, V1, 0x800A);                           // 80028C78
    addiu(ctx, V1, V1, -0x14A8);                    // 80028C7C 0x8009EB58, its end
PSX_LABEL(80028C80):
    PSX_BLOCK(80028C80, 5);
    sw(ctx, 0x80028C80u, ZERO, V0, 0);              // 80028C80 clear loop
    addiu(ctx, V0, V0, 4);                          // 80028C84
    sltu(ctx, AT, V0, V1);                          // 80028C88
    {
        const bool t = bne(ctx, AT, ZERO);          // 80028C8C
        nop(ctx);                                   // 80028C90
        PSX_BRANCH(t, 80028C80, 0x80028C94u);
    }
PSX_LABEL(80028C94):
    PSX_BLOCK(80028C94, 27);
    lui(ctx, V0, 0x8008);                           // 80028C94
    lw(ctx, V0, V0, -0x4774);                       // 80028C98 top-of-memory word
    nop(ctx);                                       // 80028C9C
    addiu(ctx, V0, V0, -0x10);                      // 80028CA0 T
    lui(ctx, T0, 0x8000);                           // 80028CA4
    or_(ctx, SP, V0, T0);                           // 80028CA8 stack 16 bytes below the top
    lui(ctx, A0, 0x800A);                           // 80028CAC
    addiu(ctx, A0, A0, -0x14A8);                    // 80028CB0
    sll(ctx, A0, A0, 3);                            // 80028CB4
    srl(ctx, A0, A0, 3);                            // 80028CB8 B: the BSS end, segment bits clear
    lui(ctx, V1, 0x8008);                           // 80028CBC
    lw(ctx, V1, V1, -0x4778);                       // 80028CC0 stack reserve word
    nop(ctx);                                       // 80028CC4
    subu(ctx, A1, V0, V1);                          // 80028CC8
    subu(ctx, A1, A1, A0);                          // 80028CCC heap size = T - R - B
    lui(ctx, AT, 0x8007);                           // 80028CD0
    sw(ctx, 0x80028CD4u, A1, AT, 0x2504);           // 80028CD4
    or_(ctx, A0, A0, T0);                           // 80028CD8
    lui(ctx, AT, 0x8007);                           // 80028CDC
    sw(ctx, 0x80028CE0u, A0, AT, 0x2500);           // 80028CE0 heap base
    lui(ctx, AT, 0x8008);                           // 80028CE4
    sw(ctx, 0x80028CE8u, RA, AT, -0x4460);          // 80028CE8 saved return word
    lui(ctx, GP, 0x8008);                           // 80028CEC
    addiu(ctx, GP, GP, -0x4778);                    // 80028CF0 0x8007B888
    move(ctx, FP, SP);                              // 80028CF4
    jal(ctx, 0x80028CF8u);                          // 80028CF8 A(39h): heap from base + 4
    addiu(ctx, A0, A0, 4);                          // 80028CFC
    PSX_CALL(0x80028F98u);
PSX_LABEL(80028D00):
    PSX_BLOCK(80028D00, 5);
    lui(ctx, RA, 0x8008);                           // 80028D00
    lw(ctx, RA, RA, -0x4460);                       // 80028D04
    nop(ctx);                                       // 80028D08
    jal(ctx, 0x80028D0Cu);                          // 80028D0C main
    nop(ctx);                                       // 80028D10
    PSX_CALL(0x80010000u);
PSX_LABEL(80028D14):
    PSX_BLOCK(80028D14, 6);
    lui(ctx, A0, 0x8001);                           // 80028D14 the exit list
    addiu(ctx, A0, A0, 0);                          // 80028D18
    lui(ctx, A1, 0x8001);                           // 80028D1C
    addiu(ctx, A1, A1, 0);                          // 80028D20
    jal(ctx, 0x80028D24u);                          // 80028D24
    nop(ctx);                                       // 80028D28
    PSX_CALL(0x80028D94u);
PSX_LABEL(80028D2C):
    PSX_BLOCK(80028D2C, 1);
    nop(ctx);                                       // 80028D2C into the once-only run: the idle loop
    PSX_FALLTHROUGH_GAME(80028D30);
}

// Once-only initialiser run: the first call sets the flag and walks the
// initialiser list; later calls return at once.
PSX_GAME_ROUTINE(80028D30, 0x58) {
    PSX_GAME_ENTRY(80028D30) {
        PSX_RESUME_AT(80028D50);
        PSX_RESUME_AT(80028D70);
        PSX_RESUME_DEFAULT(80028D30);
    }
    PSX_BLOCK(80028D30, 8);
    lui(ctx, V0, 0x8007);                           // 80028D30
    lw(ctx, V0, V0, 0x24FC);                        // 80028D34 initialiser-run flag
    addiu(ctx, SP, SP, -0x20);                      // 80028D38
    sw(ctx, 0x80028D3Cu, S0, SP, 0x14);             // 80028D3C
    sw(ctx, 0x80028D40u, S1, SP, 0x18);             // 80028D40
    sw(ctx, 0x80028D44u, RA, SP, 0x1C);             // 80028D44
    {
        const bool t = bne(ctx, V0, ZERO);          // 80028D48
        nop(ctx);                                   // 80028D4C
        PSX_BRANCH(t, 80028D70, 0x80028D50u);
    }
PSX_LABEL(80028D50):
    PSX_BLOCK(80028D50, 8);
    addiu(ctx, V0, ZERO, 1);                        // 80028D50
    lui(ctx, AT, 0x8007);                           // 80028D54
    sw(ctx, 0x80028D58u, V0, AT, 0x24FC);           // 80028D58 set before the list runs
    lui(ctx, A0, 0x8001);                           // 80028D5C
    addiu(ctx, A0, A0, 0);                          // 80028D60
    lui(ctx, A1, 0x8001);                           // 80028D64
    jal(ctx, 0x80028D68u);                          // 80028D68
    addiu(ctx, A1, A1, 0);                          // 80028D6C
    PSX_CALL(0x80028D94u);
PSX_LABEL(80028D70):
    PSX_BLOCK(80028D70, 6);
    lw(ctx, RA, SP, 0x1C);                          // 80028D70
    lw(ctx, S1, SP, 0x18);                          // 80028D74
    lw(ctx, S0, SP, 0x14);                          // 80028D78
    nop(ctx);                                       // 80028D7C
    {
        const u32 t = jr(ctx, RA);                  // 80028D80
        addiu(ctx, SP, SP, 0x20);                   // 80028D84
        PSX_JUMP_TO(t);
    }
}

// Routine-list walker: calls every non-zero word from a0 up to a1
// (exclusive, signed comparison); v0 = 0 on return.
PSX_GAME_ROUTINE(80028D94, 0x5C) {
    PSX_GAME_ENTRY(80028D94) {
        PSX_RESUME_AT(80028DB4);
        PSX_RESUME_AT(80028DC4);
        PSX_RESUME_AT(80028DCC);
        PSX_RESUME_AT(80028DDC);
        PSX_RESUME_DEFAULT(80028D94);
    }
    PSX_BLOCK(80028D94, 8);
    addiu(ctx, SP, SP, -0x20);                      // 80028D94
    sw(ctx, 0x80028D98u, S0, SP, 0x10);             // 80028D98
    sw(ctx, 0x80028D9Cu, S1, SP, 0x14);             // 80028D9C
    sw(ctx, 0x80028DA0u, RA, SP, 0x18);             // 80028DA0
    move(ctx, S0, A0);                              // 80028DA4
    slt(ctx, V0, A0, A1);                           // 80028DA8
    {
        const bool t = beq(ctx, V0, ZERO);          // 80028DAC
        move(ctx, S1, A1);                          // 80028DB0
        PSX_BRANCH(t, 80028DDC, 0x80028DB4u);
    }
PSX_LABEL(80028DB4):
    PSX_BLOCK(80028DB4, 4);
    lw(ctx, V0, S0, 0);                             // 80028DB4 loop head
    nop(ctx);                                       // 80028DB8
    {
        const bool t = beq(ctx, V0, ZERO);          // 80028DBC a zero word is skipped
        nop(ctx);                                   // 80028DC0
        PSX_BRANCH(t, 80028DCC, 0x80028DC4u);
    }
PSX_LABEL(80028DC4):
    PSX_BLOCK(80028DC4, 2);
    {
        const u32 t = jalr(ctx, 0x80028DC4u, RA, V0);// 80028DC4
        nop(ctx);                                   // 80028DC8
        PSX_CALL(t);
    }
PSX_LABEL(80028DCC):
    PSX_BLOCK(80028DCC, 4);
    addiu(ctx, S0, S0, 4);                          // 80028DCC
    slt(ctx, V0, S0, S1);                           // 80028DD0
    {
        const bool t = bne(ctx, V0, ZERO);          // 80028DD4
        nop(ctx);                                   // 80028DD8
        PSX_BRANCH(t, 80028DB4, 0x80028DDCu);
    }
PSX_LABEL(80028DDC):
    PSX_BLOCK(80028DDC, 5);
    lw(ctx, RA, SP, 0x18);                          // 80028DDC
    lw(ctx, S1, SP, 0x14);                          // 80028DE0
    lw(ctx, S0, SP, 0x10);                          // 80028DE4
    {
        const u32 t = jr(ctx, RA);                  // 80028DE8
        addiu(ctx, SP, SP, 0x20);                   // 80028DEC
        PSX_JUMP_TO(t);
    }
}
