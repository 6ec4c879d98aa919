// The CD-ROM interrupt handler installed for source 2: saves the index, runs
// the interrupt switch until it returns 0 and hands each event to the ready
// callback (bit 4) and then the sync callback (bit 2), each read afresh, then
// restores the index. Frame 0x28: s0-s3 at sp+0x10..0x1C, ra at sp+0x20;
// s2 = saved index, s1 = ready state address, s3 = sync state address,
// s0 = the switch's last result.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

// Drains the CD controller's pending interrupts and reports them to the installed callbacks. Each
// pass calls the interrupt switch at 80030688, whose return bits choose the callbacks and whose
// state bytes and result buffers become their arguments. A result of 1 calls neither callback and
// simply starts another pass. The register index is shared with the interrupted code, so it is
// saved before the first pass and put back after the last.
PSX_CPS_UNIT_GAME

PSX_GAME_ALIAS_BODY(80031B2C, 80031B2C, 0xDC) {
    PSX_GAME_ALIAS_ENTRY(80031B2C);
    PSX_GAME_ALIAS_ENTRY(80031B40);
    PSX_GAME_ALIAS_ENTRY(80031B60);
    PSX_GAME_ALIAS_ENTRY(80031B70);
    PSX_GAME_ALIAS_ENTRY(80031B74);
    PSX_GAME_ALIAS_ENTRY(80031B90);
    PSX_GAME_ALIAS_ENTRY(80031BA0);
    PSX_GAME_ALIAS_ENTRY(80031BA4);
    PSX_GAME_ALIAS_ENTRY(80031BB0);
    PSX_GAME_ALIAS_ENTRY(80031BD8);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80031B68);
        PSX_RESUME_AT(80031B80);
        PSX_RESUME_AT(80031BBC);
        PSX_RESUME_AT(80031BD0);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80031B2C);
        PSX_BODY_ENTRY_AT(80031B40);
        PSX_BODY_ENTRY_AT(80031B60);
        PSX_BODY_ENTRY_AT(80031B70);
        PSX_BODY_ENTRY_AT(80031B74);
        PSX_BODY_ENTRY_AT(80031B90);
        PSX_BODY_ENTRY_AT(80031BA0);
        PSX_BODY_ENTRY_AT(80031BA4);
        PSX_BODY_ENTRY_AT(80031BB0);
        PSX_BODY_ENTRY_AT(80031BD8);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80031B2C):
    PSX_BLOCK(80031B2C, 5);
    addiu(ctx, SP, SP, -0x28);
    lw_abs(ctx, V0, kCdIndexPtr);
    sw(ctx, 0x80031B38u, S1, SP, 0x14);
PSX_LABEL(80031B40):
    PSX_BLOCK(80031B40, 8);
    sw(ctx, 0x80031B40u, RA, SP, 0x20);
    sw(ctx, 0x80031B44u, S3, SP, 0x1C);
    sw(ctx, 0x80031B48u, S2, SP, 0x18);
    sw(ctx, 0x80031B4Cu, S0, SP, 0x10);
    // The index must be read before the first call, because the interrupt switch selects index 1
    // at once. Only the low two bits are the index; the others are status flags.
    lbu(ctx, V0, V0, 0);
    andi(ctx, S2, V0, 3);                           // the interrupted code's index
    li32(ctx, S1, kCdReadyState);
    li32(ctx, S3, kCdSyncState);
PSX_LABEL(80031B60):
    PSX_BLOCK(80031B60, 2);
    jal(ctx, 0x80031B60u);
    nop(ctx);
    PSX_CALL(0x80030688u);
PSX_LABEL(80031B68):
    PSX_BLOCK(80031B68, 2);
    move(ctx, S0, V0);
    {
        const bool t = beq(ctx, S0, ZERO);          // drained
        nop(ctx);
        PSX_BRANCH(t, 80031BD8, 0x80031B70u);
    }
PSX_LABEL(80031B70):
    PSX_BLOCK(80031B70, 1);
    // The two bits are tested one after the other, so a result of 6, an error, calls the ready
    // callback first and the sync callback second. s0 has to survive the first callback for the
    // second test, as saved registers do by convention.
    andi(ctx, V0, S0, 4);
PSX_LABEL(80031B74):
    PSX_BLOCK(80031B74, 3);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031BA0, 0x80031B80u);
    }
PSX_LABEL(80031B80):
    PSX_BLOCK(80031B80, 4);
    lw_abs(ctx, V0, kCdReadyCb);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031BA0, 0x80031B90u);
    }
PSX_LABEL(80031B90):
    PSX_BLOCK(80031B90, 4);
    // The callback gets the current state byte in a0 and the address of the result buffer, not a
    // copy, in a1. An unset pointer was skipped above.
    lbu(ctx, A0, S1, 0);
    li32(ctx, A1, kCdReadyResult);
    {
        const u32 t = jalr(ctx, 0x80031B98u, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(80031BA0):
    PSX_BLOCK(80031BA0, 1);
    andi(ctx, V0, S0, 2);
PSX_LABEL(80031BA4):
    PSX_BLOCK(80031BA4, 3);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031B60, 0x80031BB0u);
    }
PSX_LABEL(80031BB0):
    PSX_BLOCK(80031BB0, 3);
    lw_abs(ctx, V0, kCdSyncCb);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80031B60, 0x80031BBCu);
    }
PSX_LABEL(80031BBC):
    PSX_BLOCK(80031BBC, 4);
    lbu(ctx, A0, S3, 0);
    li32(ctx, A1, kCdSyncResult);
    {
        const u32 t = jalr(ctx, 0x80031BC8u, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(80031BD0):
    PSX_BLOCK(80031BD0, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(80031B60);
PSX_LABEL(80031BD8):
    PSX_BLOCK(80031BD8, 11);
    // Without this write, interrupted code that had selected an index would carry on with the
    // wrong registers. The returned v0 is 0 here, as the loop ends only on that result.
    lw_abs(ctx, V1, kCdIndexPtr);
    sb(ctx, 0x80031BE0u, S2, V1, 0);                // index back
    move(ctx, V0, S0);
    lw(ctx, RA, SP, 0x20);
    lw(ctx, S3, SP, 0x1C);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x28);
        PSX_JUMP_TO(t);
    }
}
