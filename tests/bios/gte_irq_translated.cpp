// The translated routine of the GTE interrupt tests: loop_gte of
// tests/guest/bios/gte_irq_asm.S at 0x80090000, its loop head (a GTE command)
// the start of a block that every iteration's block end continues at.
// kGteIrqRoutineWords are its guest words, as a disc would hold them.
#include "gte_irq_game_dispatch.h"
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

extern const u32 kGteIrqRoutineWords[19] = {
    0x00005021u,  // 80090000 move t2, zero
    0x24090001u,  // 80090004 li t1, 1
    0x48894800u,  // 80090008 mtc2 t1, $9
    0x00000000u,  // 8009000C nop
    0x4A000028u,  // 80090010 sqr
    0x00000000u,  // 80090014 nop
    0x00000000u,  // 80090018 nop
    0x4808C800u,  // 8009001C mfc2 t0, $25
    0x00000000u,  // 80090020 nop
    0xAC880000u,  // 80090024 sw t0, 0(a0)
    0x24840004u,  // 80090028 addiu a0, a0, 4
    0x254A0001u,  // 8009002C addiu t2, t2, 1
    0x3149007Fu,  // 80090030 andi t1, t2, 127
    0x25290001u,  // 80090034 addiu t1, t1, 1
    0x48894800u,  // 80090038 mtc2 t1, $9
    0x1545FFF4u,  // 8009003C bne t2, a1, 80090010
    0x00000000u,  // 80090040 nop
    0x03E00008u,  // 80090044 jr ra
    0x00000000u,  // 80090048 nop
};

PSX_GAME_FUNCTION(80090000) {
    PSX_GAME_ENTRY(80090000) {
        PSX_RESUME_AT(80090010);
        PSX_RESUME_AT(80090044);
        PSX_RESUME_DEFAULT(80090000);
    }
    PSX_BLOCK(80090000, 4);
    move(ctx, T2, ZERO);  // 80090000
    li(ctx, T1, 1);       // 80090004
    mtc2(ctx, T1, 9);     // 80090008
    nop(ctx);             // 8009000C
PSX_LABEL(80090010):
    PSX_BLOCK(80090010, 13);
    cop2(ctx, 0x80090010u, 0x4A000028u);  // 80090010 sqr
    nop(ctx);                             // 80090014
    nop(ctx);                             // 80090018
    mfc2(ctx, T0, 25);                    // 8009001C
    nop(ctx);                             // 80090020
    sw(ctx, 0x80090024u, T0, A0, 0);      // 80090024
    addiu(ctx, A0, A0, 4);                // 80090028
    addiu(ctx, T2, T2, 1);                // 8009002C
    andi(ctx, T1, T2, 127);               // 80090030
    addiu(ctx, T1, T1, 1);                // 80090034
    mtc2(ctx, T1, 9);                     // 80090038
    {
        const bool t = bne(ctx, T2, A1);  // 8009003C
        nop(ctx);                         // 80090040
        PSX_BRANCH(t, 80090010, 0x80090044u);
    }
PSX_LABEL(80090044):
    PSX_BLOCK(80090044, 2);
    {
        const u32 t = jr(ctx, RA);  // 80090044
        nop(ctx);                   // 80090048
        PSX_JUMP_TO(t);
    }
}
