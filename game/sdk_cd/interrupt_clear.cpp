// Two direct register writers of the CD library: the interrupt clear and
// state reset (acknowledges every pending interrupt without reading its
// response, then sync state 2, ready state 0, data-end mark 0, request
// register 0 and 0x1325 through the delay-register pointer; v0 = 0x1325) and
// the CD-audio attenuation write (four bytes from a0, then apply; v0 = 0,
// index left at 3).
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

PSX_GAME_ALIAS_BODY(80031540, 80031540, 0x88) {
    PSX_GAME_ALIAS_ENTRY(80031540);
    PSX_GAME_ALIAS_ENTRY(80031550);
    PSX_BODY_ENTRY() {
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80031540);
        PSX_BODY_ENTRY_AT(80031550);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80031540):
    PSX_BLOCK(80031540, 4);
    addiu(ctx, V0, ZERO, 2);
    cd_out(ctx, 0x8003154Cu, kCdIndexPtr, V0);
PSX_LABEL(80031550):
    PSX_BLOCK(80031550, 30);
    lbu(ctx, V0, A0, 0);
    cd_out(ctx, 0x80031558u, kCdReg2Ptr, V0);
    lbu(ctx, V0, A0, 1);
    cd_out(ctx, 0x80031564u, kCdReg3Ptr, V0);
    addiu(ctx, V0, ZERO, 3);
    cd_out(ctx, 0x80031570u, kCdIndexPtr, V0);
    lbu(ctx, V0, A0, 2);
    cd_out(ctx, 0x8003157Cu, kCdReg1Ptr, V0);
    lbu(ctx, V0, A0, 3);
    cd_out(ctx, 0x80031588u, kCdReg2Ptr, V0);
    addiu(ctx, V0, ZERO, 0x20);
    cd_out(ctx, 0x80031594u, kCdReg3Ptr, V0);
    {
        const u32 t = jr(ctx, RA);
        move(ctx, V0, ZERO);
        PSX_JUMP_TO(t);
    }
}

PSX_GAME_ALIAS_BODY(800315C8, 800315C8, 0xD4) {
    PSX_GAME_ALIAS_ENTRY(800315C8);
    PSX_GAME_ALIAS_ENTRY(800315FC);
    PSX_GAME_ALIAS_ENTRY(80031610);
    PSX_GAME_ALIAS_ENTRY(8003164C);
    PSX_BODY_ENTRY() {
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(800315C8);
        PSX_BODY_ENTRY_AT(800315FC);
        PSX_BODY_ENTRY_AT(80031610);
        PSX_BODY_ENTRY_AT(8003164C);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(800315C8):
    PSX_BLOCK(800315C8, 13);
    addiu(ctx, V0, ZERO, 1);
    cd_out(ctx, 0x800315D0u, kCdIndexPtr, V0);      // index 1
    cd_in(ctx, V0, kCdReg3Ptr);
    andi(ctx, V0, V0, 7);
    {
        const bool t = beq(ctx, V0, ZERO);          // nothing pending
        nop(ctx);
        PSX_BRANCH(t, 8003164C, 0x800315FCu);
    }
PSX_LABEL(800315FC):
    PSX_BLOCK(800315FC, 5);
    addiu(ctx, V0, ZERO, 1);
    cd_out(ctx, 0x80031608u, kCdIndexPtr, V0);
PSX_LABEL(80031610):
    PSX_BLOCK(80031610, 15);
    addiu(ctx, V0, ZERO, 7);
    cd_out(ctx, 0x80031618u, kCdReg3Ptr, V0);       // acknowledge
    cd_out(ctx, 0x80031624u, kCdReg2Ptr, V0);       // enable
    cd_in(ctx, V0, kCdReg3Ptr);
    andi(ctx, V0, V0, 7);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800315FC, 0x8003164Cu);
    }
PSX_LABEL(8003164C):
    PSX_BLOCK(8003164C, 20);
    sb_abs(ctx, 0x8003164Cu, ZERO, kCdDataEnd);
    lbu_abs(ctx, V0, kCdDataEnd);
    sb_abs(ctx, 0x80031658u, V0, kCdReadyState);
    addiu(ctx, V0, ZERO, 2);
    sb_abs(ctx, 0x80031664u, V0, kCdSyncState);
    cd_out(ctx, 0x8003166Cu, kCdIndexPtr, ZERO);
    cd_out(ctx, 0x80031674u, kCdReg3Ptr, ZERO);     // request register
    lw_abs(ctx, V1, kCdDelayPtr);
    addiu(ctx, V0, ZERO, 0x1325);
    {
        const u32 t = jr(ctx, RA);
        sw(ctx, 0x80031690u, V0, V1, 0);
        PSX_JUMP_TO(t);
    }
}
