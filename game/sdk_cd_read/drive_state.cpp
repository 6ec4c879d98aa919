// Getters of the command layer's state for the read routines (last drive
// status byte, last mode byte, the address of the last position) and the
// wrappers of the interrupt clear and of the transfer wait.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(80032CD8, 0x10) {
    PSX_GAME_ENTRY(80032CD8) {
        PSX_RESUME_DEFAULT(80032CD8);
    }
    PSX_BLOCK(80032CD8, 3);
    lui(ctx, V0, 0x8008);
    {
        const u32 t = jr(ctx, RA);
        lbu(ctx, V0, V0, -0x67DC);                  // 0x80079824
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ROUTINE(80032CE8, 0x10) {
    PSX_GAME_ENTRY(80032CE8) {
        PSX_RESUME_DEFAULT(80032CE8);
    }
    PSX_BLOCK(80032CE8, 3);
    lui(ctx, V0, 0x8008);
    {
        const u32 t = jr(ctx, RA);
        lbu(ctx, V0, V0, -0x67CC);                  // 0x80079834
        PSX_JUMP_TO(t);
    }
}

// The address 0x80079830; its low half is added in the return's delay slot.
PSX_GAME_ROUTINE(80032CF8, 0x8) {
    PSX_GAME_ENTRY(80032CF8) {
        PSX_RESUME_DEFAULT(80032CF8);
    }
    PSX_BLOCK(80032CF8, 3);
    lui(ctx, V0, 0x8008);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, V0, V0, -0x67D0);
        PSX_JUMP_TO(t);
    }
}

// That delay-slot word as an entry of its own; it continues at a word of no
// routine.
PSX_GAME_ROUTINE(80032D00, 0x4) {
    PSX_GAME_ENTRY(80032D00) {
        PSX_RESUME_DEFAULT(80032D00);
    }
    PSX_BLOCK(80032D00, 1);
    addiu(ctx, V0, V0, -0x67D0);
    ctx->pc = 0x80032D04u;
    PSX_LEAVE();
}

PSX_GAME_ALIAS_BODY(80032D08, 80032D08, 0x20) {
    PSX_GAME_ALIAS_ENTRY(80032D08);
    PSX_GAME_ALIAS_ENTRY(80032D20);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80032D18);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80032D08);
        PSX_BODY_ENTRY_AT(80032D20);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80032D08):
    PSX_BLOCK(80032D08, 4);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80032D0Cu, RA, SP, 0x10);
    jal(ctx, 0x80032D10u);
    nop(ctx);
    PSX_CALL(0x800315C8u);
PSX_LABEL(80032D18):
    PSX_BLOCK(80032D18, 2);
    lw(ctx, RA, SP, 0x10);
    addiu(ctx, SP, SP, 0x18);
PSX_LABEL(80032D20):
    PSX_BLOCK(80032D20, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ALIAS_BODY(80032E38, 80032E38, 0x20) {
    PSX_GAME_ALIAS_ENTRY(80032E38);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80032E48);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80032E38);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80032E38):
    PSX_BLOCK(80032E38, 4);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80032E3Cu, RA, SP, 0x10);
    jal(ctx, 0x80032E40u);
    nop(ctx);
    PSX_CALL(0x800319B8u);
PSX_LABEL(80032E48):
    PSX_BLOCK(80032E48, 4);
    lw(ctx, RA, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}
