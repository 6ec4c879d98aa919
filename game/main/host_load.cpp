// The development-host file back end of the loader and the host file write,
// through the SDK's host file stubs.
#include "game_dispatch.h"
#include "game/main/loader_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_GAME

namespace {
constexpr u32 kHostInit = 0x80028D88u, kHostOpen = 0x80028BFCu, kHostSeek = 0x80028C2Cu, kHostRead = 0x80028DF0u,
              kHostClose = 0x80028C1Cu, kHostCreate = 0x80028C50u, kHostWrite = 0x80028EC4u,
              kSprintf = 0x8002830Cu, kFormat = 0x8007A610u;
}  // namespace

// Host load: a0 = name, a1 = offset, a2 = count (0: to the end), a3 =
// destination (0: a heap block). The destination, or 0; a block taken here
// is released again on a short read. A size query that fails (-1) is no
// size: 0 at once, as for an empty file, instead of a read of 4 GiB that
// the failed read would then match. v0 is 0 at the first initialisation
// call, so that the stubs without a host (which return v0 as they find it)
// end the wait at once.
// Frame 48: s0-s4 sp+16..32 (name, offset, count, destination, handle), ra
// sp+36, the size or read result at sp+40, the allocated flag at sp+44.
PSX_GAME_ROUTINE(80010190, 0x154) {
    PSX_GAME_ENTRY(80010190) {
        PSX_RESUME_AT(800101B8);
        PSX_RESUME_AT(800101C0);
        PSX_RESUME_AT(800101C8);
        PSX_RESUME_AT(800101D4);
        PSX_RESUME_AT(800101DC);
        PSX_RESUME_AT(800101EC);
        PSX_RESUME_AT(800101F8);
        PSX_RESUME_AT(80010204);
        PSX_RESUME_AT(80010214);
        PSX_RESUME_AT(80010228);
        PSX_RESUME_AT(80010234);
        PSX_RESUME_AT(80010240);
        PSX_RESUME_AT(80010248);
        PSX_RESUME_AT(80010250);
        PSX_RESUME_AT(8001025C);
        PSX_RESUME_AT(80010264);
        PSX_RESUME_AT(8001026C);
        PSX_RESUME_AT(80010280);
        PSX_RESUME_AT(80010288);
        PSX_RESUME_AT(80010290);
        PSX_RESUME_AT(800102A0);
        PSX_RESUME_AT(800102AC);
        PSX_RESUME_AT(800102B4);
        PSX_RESUME_AT(800102B8);
        PSX_RESUME_AT(800102C0);
        PSX_RESUME_AT(800102C4);
        PSX_RESUME_DEFAULT(80010190);
    }
    PSX_BLOCK(80010190, 13);
    addiu(ctx, SP, SP, -0x30);
    sw(ctx, 0x80010194u, S0, SP, 0x10);
    sw(ctx, 0x80010198u, S1, SP, 0x14);
    sw(ctx, 0x8001019Cu, S2, SP, 0x18);
    sw(ctx, 0x800101A0u, S3, SP, 0x1C);
    sw(ctx, 0x800101A4u, S4, SP, 0x20);
    sw(ctx, 0x800101A8u, RA, SP, 0x24);
    move(ctx, V0, ZERO);
    sw(ctx, 0x800101ACu, V0, SP, 0x2C);             // not allocated here
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    move(ctx, S2, A2);
    move(ctx, S3, A3);
PSX_LABEL(800101B8):
    PSX_BLOCK(800101B8, 2);                         // initialisation, until it gives 0
    jal(ctx, 0x800101B8u);
    nop(ctx);
    PSX_CALL(kHostInit);
PSX_LABEL(800101C0):
    PSX_BLOCK(800101C0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800101B8, 0x800101C8u);
    }
PSX_LABEL(800101C8):
    PSX_BLOCK(800101C8, 3);
    lw_abs(ctx, V0, kLdPrepared);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800101DC, 0x800101D4u);
    }
PSX_LABEL(800101D4):
    PSX_BLOCK(800101D4, 2);
    li32(ctx, S0, kLdNameBuf);                      // the prepared file
PSX_LABEL(800101DC):
    PSX_BLOCK(800101DC, 4);
    move(ctx, A0, S0);
    move(ctx, A1, ZERO);
    jal(ctx, 0x800101E4u);
    move(ctx, A2, ZERO);
    PSX_CALL(kHostOpen);
PSX_LABEL(800101EC):
    PSX_BLOCK(800101EC, 3);
    move(ctx, S4, V0);
    addiu(ctx, V1, ZERO, -1);
    {
        const bool t = beq(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 800102C0, 0x800101F8u);
    }
PSX_LABEL(800101F8):
    PSX_BLOCK(800101F8, 3);
    lw_abs(ctx, V0, kLdPrepared);
    {
        const bool t = bne(ctx, V0, ZERO);          // no size measured
        nop(ctx);
        PSX_BRANCH(t, 80010250, 0x80010204u);
    }
PSX_LABEL(80010204):
    PSX_BLOCK(80010204, 4);
    move(ctx, A0, S4);
    move(ctx, A1, ZERO);
    jal(ctx, 0x8001020Cu);
    addiu(ctx, A2, ZERO, 2);
    PSX_CALL(kHostSeek);
PSX_LABEL(80010214):
    PSX_BLOCK(80010214, 5);
    sw(ctx, 0x80010214u, V0, SP, 0x28);             // the size
    move(ctx, A0, S4);
    move(ctx, A1, ZERO);
    jal(ctx, 0x80010220u);
    move(ctx, A2, ZERO);
    PSX_CALL(kHostSeek);
PSX_LABEL(80010228):
    PSX_BLOCK(80010228, 3);
    lw(ctx, V0, SP, 0x28);
    {
        const bool t = beq(ctx, V0, ZERO);          // empty: 0, the file left open
        nop(ctx);
        PSX_BRANCH(t, 800102C0, 0x80010234u);
    }
PSX_LABEL(80010234):
    PSX_BLOCK(80010234, 3);
    addiu(ctx, V1, ZERO, -1);
    {
        const bool t = beq(ctx, V0, V1);            // the size query failed: 0
        nop(ctx);
        PSX_BRANCH(t, 800102C0, 0x80010240u);
    }
PSX_LABEL(80010240):
    PSX_BLOCK(80010240, 2);
    {
        const bool t = bne(ctx, S2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010250, 0x80010248u);
    }
PSX_LABEL(80010248):
    PSX_BLOCK(80010248, 2);
    subu(ctx, S2, V0, S1);
PSX_LABEL(80010250):
    PSX_BLOCK(80010250, 3);
    sw_abs(ctx, 0x80010250u, S2, kLdLastSize);
    {
        const bool t = bne(ctx, S3, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010290, 0x8001025Cu);
    }
PSX_LABEL(8001025C):
    PSX_BLOCK(8001025C, 2);
    jal(ctx, 0x8001025Cu);
    move(ctx, A0, S2);
    PSX_CALL(kLdFnAlloc);
PSX_LABEL(80010264):
    PSX_BLOCK(80010264, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80010288, 0x8001026Cu);
    }
PSX_LABEL(8001026C):
    PSX_BLOCK(8001026C, 5);                         // no block: the message, 0
    li32(ctx, A0, kLdMsgBuf);
    li32(ctx, A1, kFormat);
    jal(ctx, 0x80010278u);
    nop(ctx);
    PSX_CALL(kSprintf);
PSX_LABEL(80010280):
    PSX_BLOCK(80010280, 2);
    j(ctx);
    nop(ctx);
    PSX_GOTO(800102C0);
PSX_LABEL(80010288):
    PSX_BLOCK(80010288, 2);
    move(ctx, S3, V0);
    addiu(ctx, V0, ZERO, 1);
    sw(ctx, 0x8001028Cu, V0, SP, 0x2C);
PSX_LABEL(80010290):
    PSX_BLOCK(80010290, 4);
    move(ctx, A0, S4);
    move(ctx, A1, S1);
    jal(ctx, 0x80010298u);
    move(ctx, A2, ZERO);
    PSX_CALL(kHostSeek);
PSX_LABEL(800102A0):
    PSX_BLOCK(800102A0, 3);
    move(ctx, A0, S4);
    move(ctx, A1, S3);
    jal(ctx, 0x800102A4u);
    move(ctx, A2, S2);
    PSX_CALL(kHostRead);
PSX_LABEL(800102AC):
    PSX_BLOCK(800102AC, 2);
    sw(ctx, 0x800102ACu, V0, SP, 0x28);
    move(ctx, A0, S4);
    jal(ctx, 0x800102ACu);
    nop(ctx);
    PSX_CALL(kHostClose);
PSX_LABEL(800102B4):
    PSX_BLOCK(800102B4, 2);
    lw(ctx, V0, SP, 0x28);
    {
        const bool t = beq(ctx, V0, S2);
        move(ctx, V0, S3);
        if (t) PSX_GOTO(800102C4);
    }
    lw(ctx, V0, SP, 0x2C);
    {
        const bool t = beq(ctx, V0, ZERO);          // short read: a block of ours back
        nop(ctx);
        PSX_BRANCH(t, 800102C0, 0x800102B8u);
    }
PSX_LABEL(800102B8):
    PSX_BLOCK(800102B8, 1);
    move(ctx, A0, S3);
    jal(ctx, 0x800102B8u);
    nop(ctx);
    PSX_CALL(kLdFnFree);
PSX_LABEL(800102C0):
    PSX_BLOCK(800102C0, 1);
    move(ctx, V0, ZERO);
PSX_LABEL(800102C4):
    PSX_BLOCK(800102C4, 8);
    lw(ctx, RA, SP, 0x24);
    lw(ctx, S4, SP, 0x20);
    lw(ctx, S3, SP, 0x1C);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x30);
        PSX_JUMP_TO(t);
    }
}

// Host write: a0 = name, a1 = data, a2 = count. Initialisation once,
// create, write, close; the close's result. Frame 32: s0-s2 sp+16..24, ra sp+28.
PSX_GAME_ROUTINE(800102E4, 0x68) {
    PSX_GAME_ENTRY(800102E4) {
        PSX_RESUME_AT(80010308);
        PSX_RESUME_AT(80010314);
        PSX_RESUME_AT(80010328);
        PSX_RESUME_AT(80010330);
        PSX_RESUME_DEFAULT(800102E4);
    }
    PSX_BLOCK(800102E4, 9);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x800102E8u, S0, SP, 0x10);
    sw(ctx, 0x800102ECu, S1, SP, 0x14);
    sw(ctx, 0x800102F0u, S2, SP, 0x18);
    sw(ctx, 0x800102F4u, RA, SP, 0x1C);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    jal(ctx, 0x80010300u);
    move(ctx, S2, A2);
    PSX_CALL(kHostInit);
PSX_LABEL(80010308):
    PSX_BLOCK(80010308, 3);
    move(ctx, A0, S0);
    jal(ctx, 0x8001030Cu);
    move(ctx, A1, ZERO);
    PSX_CALL(kHostCreate);
PSX_LABEL(80010314):
    PSX_BLOCK(80010314, 5);
    move(ctx, S0, V0);
    move(ctx, A0, V0);
    move(ctx, A1, S1);
    jal(ctx, 0x80010320u);
    move(ctx, A2, S2);
    PSX_CALL(kHostWrite);
PSX_LABEL(80010328):
    PSX_BLOCK(80010328, 2);
    jal(ctx, 0x80010328u);
    move(ctx, A0, S0);
    PSX_CALL(kHostClose);
PSX_LABEL(80010330):
    PSX_BLOCK(80010330, 6);
    lw(ctx, RA, SP, 0x1C);
    lw(ctx, S2, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}
