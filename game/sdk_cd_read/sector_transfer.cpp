// Sector data transfers by DMA channel 3, through the register pointer words
// at 0x80079BA0 (waited for: request, delay/size 0x00020943, common delay
// 0x1323, channel enabled, address and count, the data-waiting bit, start
// 0x11000000, the busy bit, common delay 0x1325) and at 0x80079C00 (started
// only: delay/size 0x21020843, common delay 0x1325, chopped start
// 0x11400100). Both waits have no bound: the controller shows data after a
// data-ready event and the channel always ends its block. Both results are 1.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

// Moves sector data from the CD controller to memory in two ways, one that returns when the block
// is done and one that returns once it is started. Each has a small wrapper around an inner
// routine that returns 0, which the wrapper turns into 1. Both inner routines take a0 as
// destination and a1 as a word count, and reach the hardware through tables of register pointers
// with the same layout. The order is fixed: request the data, set up the channel, wait for data,
// then start.
PSX_CPS_UNIT_GAME

PSX_GAME_ROUTINE(800321E8, 0x20) {
    PSX_GAME_ENTRY(800321E8) {
        PSX_RESUME_AT(800321F8);
        PSX_RESUME_DEFAULT(800321E8);
    }
    PSX_BLOCK(800321E8, 4);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x800321ECu, RA, SP, 0x10);
    jal(ctx, 0x800321F0u);
    nop(ctx);
    PSX_CALL(0x80032208u);
PSX_LABEL(800321F8):
    PSX_BLOCK(800321F8, 4);
    lw(ctx, RA, SP, 0x10);
    // Unsigned "below 1" turns the inner routine's 0 into 1.
    sltiu(ctx, V0, V0, 1);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// The waiting transfer: on return the block is in memory and the common delay is back at 0x1325.
PSX_GAME_ALIAS_BODY(80032208, 80032208, 0xD0) {
    PSX_GAME_ALIAS_ENTRY(80032208);
    PSX_GAME_ALIAS_ENTRY(80032238);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80032278);
        PSX_RESUME_AT(8003228C);
        PSX_RESUME_AT(8003229C);
        PSX_RESUME_AT(800322B0);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80032208);
        PSX_BODY_ENTRY_AT(80032238);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80032208):
    PSX_BLOCK(80032208, 12);
    lw_abs(ctx, V1, 0x80079BA0u);
    // The controller's registers are banked by this index, so it must be 0 before the request byte
    // is written.
    sb(ctx, 0x80032210u, ZERO, V1, 0);              // index 0
    lw_abs(ctx, V1, 0x80079BA4u);
    addiu(ctx, V0, ZERO, 0x80);
    sb(ctx, 0x80032220u, V0, V1, 0);                // request the sector data
    lw_abs(ctx, V1, 0x80079BACu);
    li32(ctx, V0, 0x00020943u);
    sw(ctx, 0x80032234u, V0, V1, 0);
PSX_LABEL(80032238):
    PSX_BLOCK(80032238, 16);
    // 0x1323 applies only while the transfer runs.
    lw_abs(ctx, V1, 0x80079BA8u);
    addiu(ctx, V0, ZERO, 0x1323);
    sw(ctx, 0x80032244u, V0, V1, 0);
    lw_abs(ctx, V1, 0x80079BB0u);
    lw(ctx, V0, V1, 0);
    ori(ctx, V0, V0, 0x8000);                       // channel 3 on, the rest kept
    sw(ctx, 0x80032258u, V0, V1, 0);
    lw_abs(ctx, V1, 0x80079BB8u);
    sw(ctx, 0x80032264u, A0, V1, 0);
    // The upper half is the block count, 1, and the lower half the block size in words: a1 = 0x200
    // gives 0x00010200. A count of 0x10000 or more would spill into the block count.
    lui(ctx, V0, 1);
    or_(ctx, V0, A1, V0);
    lw_abs(ctx, V1, 0x80079BBCu);
    sw(ctx, 0x80032274u, V0, V1, 0);
    // a2 keeps the status pointer for the loop below.
    lw_abs(ctx, A2, 0x80079BA0u);
PSX_LABEL(80032278):
    PSX_BLOCK(80032278, 5);
    lbu(ctx, V0, A2, 0);
    andi(ctx, V0, V0, 0x40);
    {
        const bool t = beq(ctx, V0, ZERO);          // until data waits
        nop(ctx);
        PSX_BRANCH(t, 80032278, 0x8003228Cu);
    }
PSX_LABEL(8003228C):
    PSX_BLOCK(8003228C, 4);
    // Started only after the controller shows data, since the channel would otherwise read an
    // empty buffer.
    lw_abs(ctx, V1, 0x80079BB4u);
    lui(ctx, V0, 0x1100);
    sw(ctx, 0x80032298u, V0, V1, 0);                // start
PSX_LABEL(8003229C):
    PSX_BLOCK(8003229C, 5);
    lw(ctx, V0, V1, 0);
    // This bit is part of the start value and drops when the transfer ends; v1 still points to the
    // channel control register.
    lui(ctx, A2, 0x100);
    and_(ctx, V0, V0, A2);
    {
        const bool t = bne(ctx, V0, ZERO);          // until the channel is idle
        nop(ctx);
        PSX_BRANCH(t, 8003229C, 0x800322B0u);
    }
PSX_LABEL(800322B0):
    PSX_BLOCK(800322B0, 6);
    // Put back only once the channel is idle, so the delay does not change under a running
    // transfer.
    lw_abs(ctx, V1, 0x80079BA8u);
    addiu(ctx, V0, ZERO, 0x1325);
    sw(ctx, 0x800322BCu, V0, V1, 0);
    {
        const u32 t = jr(ctx, RA);
        move(ctx, V0, ZERO);
        PSX_JUMP_TO(t);
    }
}

// The started-only transfer: a result of 1 means the channel was started, so the buffer must not
// be used before the transfer completes.
PSX_GAME_ALIAS_BODY(80032D28, 80032D28, 0x20) {
    PSX_GAME_ALIAS_ENTRY(80032D28);
    PSX_GAME_ALIAS_ENTRY(80032D30);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80032D38);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80032D28);
        PSX_BODY_ENTRY_AT(80032D30);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80032D28):
    PSX_BLOCK(80032D28, 2);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80032D2Cu, RA, SP, 0x10);
PSX_LABEL(80032D30):
    PSX_BLOCK(80032D30, 2);
    jal(ctx, 0x80032D30u);
    nop(ctx);
    PSX_CALL(0x80032D48u);
PSX_LABEL(80032D38):
    PSX_BLOCK(80032D38, 4);
    lw(ctx, RA, SP, 0x10);
    sltiu(ctx, V0, V0, 1);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Frame 8: the channel control read back goes to sp+0.
PSX_GAME_ALIAS_BODY(80032D48, 80032D48, 0xF0) {
    PSX_GAME_ALIAS_ENTRY(80032D48);
    PSX_GAME_ALIAS_ENTRY(80032D80);
    PSX_GAME_ALIAS_ENTRY(80032DA0);
    PSX_GAME_ALIAS_ENTRY(80032DB0);
    PSX_GAME_ALIAS_ENTRY(80032DD0);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(80032DD8);
        PSX_RESUME_AT(80032DEC);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(80032D48);
        PSX_BODY_ENTRY_AT(80032D80);
        PSX_BODY_ENTRY_AT(80032DA0);
        PSX_BODY_ENTRY_AT(80032DB0);
        PSX_BODY_ENTRY_AT(80032DD0);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(80032D48):
    PSX_BLOCK(80032D48, 14);
    addiu(ctx, SP, SP, -8);
    lw_abs(ctx, V1, 0x80079C00u);
    sb(ctx, 0x80032D54u, ZERO, V1, 0);              // index 0
    lw_abs(ctx, V1, 0x80079C04u);
    addiu(ctx, V0, ZERO, 0x80);
    sb(ctx, 0x80032D64u, V0, V1, 0);                // request the sector data
    lw_abs(ctx, V1, 0x80079C0Cu);
    li32(ctx, V0, 0x21020843u);
    sw(ctx, 0x80032D78u, V0, V1, 0);
    lw_abs(ctx, V1, 0x80079C08u);
PSX_LABEL(80032D80):
    PSX_BLOCK(80032D80, 8);
    // Written once, before the start, because this path has no step after completion where a delay
    // could be restored.
    addiu(ctx, V0, ZERO, 0x1325);
    sw(ctx, 0x80032D84u, V0, V1, 0);
    lw_abs(ctx, V1, 0x80079C10u);
    lw(ctx, V0, V1, 0);
    ori(ctx, V0, V0, 0x8000);
PSX_LABEL(80032DA0):
    PSX_BLOCK(80032DA0, 4);
    // An entry at 80032DA0 needs v0 and v1 already set to the control value and its register
    // pointer.
    sw(ctx, 0x80032DA0u, V0, V1, 0);
    lw_abs(ctx, V1, 0x80079C18u);
PSX_LABEL(80032DB0):
    PSX_BLOCK(80032DB0, 8);
    // An entry at 80032DB0 needs v1 pointing to the address register, as well as a0 and a1.
    sw(ctx, 0x80032DB0u, A0, V1, 0);
    lui(ctx, V0, 1);
    or_(ctx, V0, A1, V0);
    lw_abs(ctx, V1, 0x80079C1Cu);
    sw(ctx, 0x80032DC4u, V0, V1, 0);
    // v1 carries the status pointer into the polling loop.
    lw_abs(ctx, V1, 0x80079C00u);
PSX_LABEL(80032DD0):
    PSX_BLOCK(80032DD0, 2);
    nop(ctx);
PSX_LABEL(80032DD8):
    PSX_BLOCK(80032DD8, 5);
    lbu(ctx, V0, V1, 0);
    andi(ctx, V0, V0, 0x40);
    {
        const bool t = beq(ctx, V0, ZERO);          // until data waits
        nop(ctx);
        PSX_BRANCH(t, 80032DD8, 0x80032DECu);
    }
PSX_LABEL(80032DEC):
    PSX_BLOCK(80032DEC, 9);
    lw_abs(ctx, V1, 0x80079C14u);
    li32(ctx, V0, 0x11400100u);
    sw(ctx, 0x80032DF8u, V0, V1, 0);                // start, chopped
    // One read back of the channel control, with no test of the busy bit; the stored copy goes
    // away with the frame.
    lw(ctx, V0, V1, 0);
    sw(ctx, 0x80032E00u, V0, SP, 0);
    move(ctx, V0, ZERO);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 8);
        PSX_JUMP_TO(t);
    }
}
