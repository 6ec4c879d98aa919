// Bringing the CD library into service: the volume reset (SPU main volume
// when silent, CD-audio input volume and control, the drive's CD audio routed
// straight to the SPU at full level), the library reset (callbacks and status
// words cleared, handler installed again), the library start (start-up lines,
// state cleared, handler installed for source 2, pending interrupts
// acknowledged, commands 01h, 01h again with the lid open, 0Ah and 0Ch, then
// the completion wait: 0 when it returns 2, else -1) and the unused word
// setter.
#include "game_dispatch.h"
#include "game/sdk_cd/cd_kit.h"

using namespace psx_kit;

// Runs MIPS routines block by block on the registers in ctx, to put the drive and the SPU into a
// known state. The library reset and the library start clear the same callback and status words
// before they install the handler at 0x80031B2C, so it begins with no old callbacks. The start
// then depends on its order: pending interrupt flags are drained, the state bytes are set, and
// after that commands go out through 0x80031134. The results of the status commands are not
// tested, while a non-zero result from 0Ah or 0Ch ends the start with -1. The volume reset stands
// apart and is called by neither.
PSX_CPS_UNIT_GAME

// Volume reset; frame 8 holds the attenuation record (0x80, 0, 0x80, 0).
PSX_GAME_ALIAS_BODY(8003169C, 8003169C, 0xF0) {
    PSX_GAME_ALIAS_ENTRY(8003169C);
    PSX_GAME_ALIAS_ENTRY(800316D0);
    PSX_GAME_ALIAS_ENTRY(800316D8);
    PSX_GAME_ALIAS_ENTRY(800316DC);
    PSX_GAME_ALIAS_ENTRY(80031720);
    PSX_GAME_ALIAS_ENTRY(80031750);
    PSX_GAME_ALIAS_ENTRY(80031760);
    PSX_BODY_ENTRY() {
        // Fall-throughs of the two volume tests. This body makes no calls, so there are no return
        // points to list.
        PSX_RESUME_AT(800316B0);
        PSX_RESUME_AT(800316BC);
        PSX_BODY_RESUME_DEFAULT();
    }
    // Execution can begin at any of these labels, so the registers a block reads are part of its
    // contract: 800316DC, for one, needs 0x3FFF in V0 and the SPU base in V1.
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8003169C);
        PSX_BODY_ENTRY_AT(800316D0);
        PSX_BODY_ENTRY_AT(800316D8);
        PSX_BODY_ENTRY_AT(800316DC);
        PSX_BODY_ENTRY_AT(80031720);
        PSX_BODY_ENTRY_AT(80031750);
        PSX_BODY_ENTRY_AT(80031760);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(8003169C):
    PSX_BLOCK(8003169C, 5);
    addiu(ctx, SP, SP, -8);
    lw_abs(ctx, V1, kCdSpuPtr);
    lhu(ctx, V0, V1, 0x1B8);                        // current main volume left
    {
        // A non-zero level on either side skips the main-volume writes, so a volume already in use
        // is kept. With left 0 and right 0x1000 the second test branches and both sides stay as
        // they are.
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800316D0, 0x800316B0u);
    }
PSX_LABEL(800316B0):
    PSX_BLOCK(800316B0, 3);
    lhu(ctx, V0, V1, 0x1BA);                        // and right
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800316D0, 0x800316BCu);
    }
PSX_LABEL(800316BC):
    PSX_BLOCK(800316BC, 5);
    // 0x3FFF is the largest positive level in the fixed-volume mode, which bit 15 clear selects.
    addiu(ctx, V0, ZERO, 0x3FFF);                   // silent: open the main volume
    sh(ctx, 0x800316C0u, V0, V1, 0x180);
    sh(ctx, 0x800316C4u, V0, V1, 0x182);
PSX_LABEL(800316D0):
    PSX_BLOCK(800316D0, 2);
    lw_abs(ctx, V1, kCdSpuPtr);
PSX_LABEL(800316D8):
    PSX_BLOCK(800316D8, 1);
    // Loaded again because the paths from the tests arrive with the current volume in V0, not
    // 0x3FFF.
    addiu(ctx, V0, ZERO, 0x3FFF);
PSX_LABEL(800316DC):
    PSX_BLOCK(800316DC, 17);
    sh(ctx, 0x800316DCu, V0, V1, 0x1B0);            // CD-audio input volume
    sh(ctx, 0x800316E0u, V0, V1, 0x1B2);
    // The whole control register is replaced: bits 15, 14 and 0 are set, and the others, such as
    // reverb and the SPU interrupt enable, become 0.
    ori(ctx, V0, ZERO, 0xC001);
    sh(ctx, 0x800316E8u, V0, V1, 0x1AA);            // SPU on, unmuted, CD audio in
    // The record is built in the order left to left, left to right, right to right, right to left.
    // 0x80 is full level and 0 is none, so stereo passes through without crossing.
    addiu(ctx, V0, ZERO, 0x80);
    sb(ctx, 0x800316F0u, V0, SP, 0);
    sb(ctx, 0x800316F4u, ZERO, SP, 1);
    sb(ctx, 0x800316F8u, V0, SP, 2);
    sb(ctx, 0x800316FCu, ZERO, SP, 3);
    // The index register chooses what the other ports mean. Under index 2, ports 2 and 3 take the
    // two left-channel levels; the right-channel levels need index 3, hence the second index write
    // below.
    addiu(ctx, V0, ZERO, 2);
    cd_out(ctx, 0x8003171Cu, kCdIndexPtr, V0);
PSX_LABEL(80031720):
    PSX_BLOCK(80031720, 12);
    lbu(ctx, V0, SP, 0);
    cd_out(ctx, 0x8003172Cu, kCdReg2Ptr, V0);       // left to left
    lbu(ctx, V0, SP, 1);
    cd_out(ctx, 0x80031738u, kCdReg3Ptr, V0);       // left to right
    addiu(ctx, V0, ZERO, 3);
    cd_out(ctx, 0x8003174Cu, kCdIndexPtr, V0);
PSX_LABEL(80031750):
    PSX_BLOCK(80031750, 4);
    // Still under index 3 from the block before; with another index this port would take the byte
    // as something else.
    lbu(ctx, V0, SP, 2);
    cd_out(ctx, 0x8003175Cu, kCdReg1Ptr, V0);       // right to right
PSX_LABEL(80031760):
    PSX_BLOCK(80031760, 11);
    lbu(ctx, V0, SP, 3);
    cd_out(ctx, 0x8003176Cu, kCdReg2Ptr, V0);       // right to left
    // Bit 5 makes the drive take over the four levels together. Until this write they are only
    // held, so it has to come last.
    addiu(ctx, V0, ZERO, 0x20);
    cd_out(ctx, 0x80031778u, kCdReg3Ptr, V0);       // apply
    move(ctx, V0, ZERO);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 8);
        PSX_JUMP_TO(t);
    }
}

// Library reset; frame 0x18, ra at sp+0x10.
PSX_GAME_ALIAS_BODY(8003178C, 8003178C, 0x4C) {
    PSX_GAME_ALIAS_ENTRY(8003178C);
    PSX_GAME_ALIAS_ENTRY(800317A0);
    PSX_BODY_ENTRY() {
        // Return points of the two calls: jal puts its own address plus 8 in RA, so 0x800317B0
        // gives 0x800317B8.
        PSX_RESUME_AT(800317B8);
        PSX_RESUME_AT(800317CC);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(8003178C);
        PSX_BODY_ENTRY_AT(800317A0);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(8003178C):
    PSX_BLOCK(8003178C, 5);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80031790u, RA, SP, 0x10);
    // Both callback words and both status words are zeroed before the handler goes in, so an
    // interrupt arriving right after the install finds none of the old values.
    sw_abs(ctx, 0x80031798u, ZERO, kCdReadyCb);
PSX_LABEL(800317A0):
    PSX_BLOCK(800317A0, 8);
    sw_abs(ctx, 0x800317A4u, ZERO, kCdSyncCb);
    sw_abs(ctx, 0x800317A8u, ZERO, kCdSecond);
    sw_abs(ctx, 0x800317ACu, ZERO, kCdStatus);
    jal(ctx, 0x800317B0u);
    nop(ctx);
    PSX_CALL(0x800292A8u);
PSX_LABEL(800317B8):
    PSX_BLOCK(800317B8, 5);
    // Source number in A0, handler address in A1: the same pair that the library start passes.
    addiu(ctx, A0, ZERO, 2);
    li32(ctx, A1, 0x80031B2Cu);
    jal(ctx, 0x800317C4u);
    nop(ctx);
    PSX_CALL(0x800292D8u);
PSX_LABEL(800317CC):
    PSX_BLOCK(800317CC, 3);
    // V0 is not touched from here on, so the caller receives whatever the install call left in it.
    lw(ctx, RA, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Library start; frame 0x18, ra at sp+0x10.
PSX_GAME_ALIAS_BODY(800317D8, 800317D8, 0x1E0) {
    PSX_GAME_ALIAS_ENTRY(800317D8);
    PSX_GAME_ALIAS_ENTRY(80031840);
    PSX_GAME_ALIAS_ENTRY(8003187C);
    PSX_GAME_ALIAS_ENTRY(80031880);
    PSX_GAME_ALIAS_ENTRY(800318CC);
    PSX_GAME_ALIAS_ENTRY(800318F0);
    PSX_GAME_ALIAS_ENTRY(80031940);
    PSX_GAME_ALIAS_ENTRY(8003194C);
    PSX_GAME_ALIAS_ENTRY(80031950);
    PSX_GAME_ALIAS_ENTRY(80031970);
    PSX_GAME_ALIAS_ENTRY(800319A8);
    PSX_GAME_ALIAS_ENTRY(800319B0);
    PSX_BODY_ENTRY() {
        PSX_RESUME_AT(800317F0);
        PSX_RESUME_AT(80031804);
        PSX_RESUME_AT(80031838);
        PSX_RESUME_AT(80031850);
        PSX_RESUME_AT(80031920);
        PSX_RESUME_AT(80031960);
        PSX_RESUME_AT(80031984);
        PSX_RESUME_AT(8003198C);
        PSX_RESUME_AT(80031998);
        PSX_BODY_RESUME_DEFAULT();
    }
    PSX_BODY_ENTRIES() {
        PSX_BODY_ENTRY_AT(800317D8);
        PSX_BODY_ENTRY_AT(80031840);
        PSX_BODY_ENTRY_AT(8003187C);
        PSX_BODY_ENTRY_AT(80031880);
        PSX_BODY_ENTRY_AT(800318CC);
        PSX_BODY_ENTRY_AT(800318F0);
        PSX_BODY_ENTRY_AT(80031940);
        PSX_BODY_ENTRY_AT(8003194C);
        PSX_BODY_ENTRY_AT(80031950);
        PSX_BODY_ENTRY_AT(80031970);
        PSX_BODY_ENTRY_AT(800319A8);
        PSX_BODY_ENTRY_AT(800319B0);
        PSX_BODY_NO_ENTRY();
    }
PSX_LABEL(800317D8):
    PSX_BLOCK(800317D8, 6);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x800317DCu, RA, SP, 0x10);
    li32(ctx, A0, 0x8007B718u);                     // the start-up lines
    jal(ctx, 0x800317E8u);
    nop(ctx);
    PSX_CALL(0x80029228u);
PSX_LABEL(800317F0):
    PSX_BLOCK(800317F0, 5);
    // 0x8002797C is the routine path_table.cpp uses as kPrintf: A0 is the format and A1 its one
    // argument.
    li32(ctx, A0, 0x8007B724u);
    li32(ctx, A1, 0x80079AF8u);
    jal(ctx, 0x800317FCu);
    nop(ctx);
    PSX_CALL(0x8002797Cu);
PSX_LABEL(80031804):
    PSX_BLOCK(80031804, 14);
    // Besides the four words the library reset clears, the start also forgets the last command and
    // the last mode.
    sb_abs(ctx, 0x80031804u, ZERO, kCdLastCmd);
    sb_abs(ctx, 0x8003180Cu, ZERO, kCdLastMode);
    sw_abs(ctx, 0x80031814u, ZERO, kCdReadyCb);
    sw_abs(ctx, 0x8003181Cu, ZERO, kCdSyncCb);
    sw_abs(ctx, 0x80031824u, ZERO, kCdSecond);
    sw_abs(ctx, 0x8003182Cu, ZERO, kCdStatus);
    jal(ctx, 0x80031830u);
    nop(ctx);
    PSX_CALL(0x800292A8u);
PSX_LABEL(80031838):
    PSX_BLOCK(80031838, 2);
    // Set one block early: the block at 80031840 fills in only A0, in the delay slot of its call,
    // and expects A1 to hold the handler.
    li32(ctx, A1, 0x80031B2Cu);                     // the handler
PSX_LABEL(80031840):
    PSX_BLOCK(80031840, 4);
    jal(ctx, 0x80031848u);
    addiu(ctx, A0, ZERO, 2);
    PSX_CALL(0x800292D8u);
PSX_LABEL(80031850):
    PSX_BLOCK(80031850, 11);
    // Port 3 shows the interrupt flags only under index 1. Their low three bits hold the number of
    // the pending response, and 0 means none.
    addiu(ctx, V0, ZERO, 1);
    cd_out(ctx, 0x80031858u, kCdIndexPtr, V0);      // index 1, the flags
    cd_in(ctx, V0, kCdReg3Ptr);
    andi(ctx, V0, V0, 7);
    {
        const bool t = beq(ctx, V0, ZERO);          // nothing pending: no writes
        nop(ctx);
        PSX_BRANCH(t, 800318CC, 0x8003187Cu);
    }
PSX_LABEL(8003187C):
    PSX_BLOCK(8003187C, 1);
    // V0 holds the flags just read, both on the way in and on the way back round, so the index
    // value 1 has to be loaded again.
    addiu(ctx, V0, ZERO, 1);
PSX_LABEL(80031880):
    PSX_BLOCK(80031880, 19);
    cd_out(ctx, 0x80031888u, kCdIndexPtr, V0);
    // One value serves two ports: on port 3 a 7 clears the three response flags, on port 2 it
    // enables them. If the flags read 3, they are acknowledged, and a reread of 0 ends the loop.
    addiu(ctx, V0, ZERO, 7);
    cd_out(ctx, 0x80031894u, kCdReg3Ptr, V0);       // acknowledge
    cd_out(ctx, 0x800318A0u, kCdReg2Ptr, V0);       // enable
    cd_in(ctx, V0, kCdReg3Ptr);
    andi(ctx, V0, V0, 7);
    {
        const bool t = bne(ctx, V0, ZERO);          // until the flags read 0
        nop(ctx);
        PSX_BRANCH(t, 8003187C, 0x800318CCu);
    }
PSX_LABEL(800318CC):
    PSX_BLOCK(800318CC, 9);
    // Set after the drain, so the leftover interrupts are gone before the states get their
    // starting values. The sync state starts at 2, the same value the final wait must return for
    // success.
    sb_abs(ctx, 0x800318CCu, ZERO, kCdDataEnd);
    sb_abs(ctx, 0x800318D4u, ZERO, kCdReadyState);
    addiu(ctx, V0, ZERO, 2);
    sb_abs(ctx, 0x800318E0u, V0, kCdSyncState);
    // Arguments for the first status command, which is issued in the next block; that block sets
    // only A0.
    move(ctx, A1, ZERO);
    move(ctx, A2, ZERO);
    move(ctx, A3, ZERO);
PSX_LABEL(800318F0):
    PSX_BLOCK(800318F0, 12);
    // Index 0 turns port 3 into the request register, and writing 0 there withdraws any request
    // for sector data.
    cd_out(ctx, 0x800318F4u, kCdIndexPtr, ZERO);
    cd_out(ctx, 0x800318FCu, kCdReg3Ptr, ZERO);     // request register
    lw_abs(ctx, V1, kCdDelayPtr);
    addiu(ctx, V0, ZERO, 0x1325);
    sw(ctx, 0x80031910u, V0, V1, 0);
    jal(ctx, 0x80031918u);
    addiu(ctx, A0, ZERO, 1);                        // 01h: status
    PSX_CALL(0x80031134u);
PSX_LABEL(80031920):
    PSX_BLOCK(80031920, 6);
    // The low byte of the status word decides, not the command's return value, which is
    // overwritten here. Bit 0x10 latches when the lid opens and drops only through a status
    // command sent once it is shut, hence the second 01h.
    lbu_abs(ctx, V0, kCdStatus);
    andi(ctx, V0, V0, 0x10);
    {
        const bool t = beq(ctx, V0, ZERO);          // the lid is closed
        nop(ctx);
        PSX_BRANCH(t, 8003194C, 0x80031940u);
    }
PSX_LABEL(80031940):
    PSX_BLOCK(80031940, 5);
    // Cleared again, since a call may change the argument registers.
    move(ctx, A1, ZERO);
    move(ctx, A2, ZERO);
    move(ctx, A3, ZERO);
    jal(ctx, 0x80031944u);
    addiu(ctx, A0, ZERO, 1);                        // 01h again
    PSX_CALL(0x80031134u);
PSX_LABEL(8003194C):
    PSX_BLOCK(8003194C, 1);
    addiu(ctx, A0, ZERO, 0xA);
PSX_LABEL(80031950):
    PSX_BLOCK(80031950, 5);
    move(ctx, A1, ZERO);
    move(ctx, A2, ZERO);
    jal(ctx, 0x80031958u);
    move(ctx, A3, ZERO);                            // 0Ah: initialise
    PSX_CALL(0x80031134u);
PSX_LABEL(80031960):
    PSX_BLOCK(80031960, 2);
    {
        // The test is taken before the delay slot puts -1 in V0. On failure that -1 is the return
        // value; otherwise the next call replaces it. Swapping the two lines would make every
        // result look like a failure.
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, V0, ZERO, -1);
        PSX_BRANCH(t, 800319A8, 0x80031970u);
    }
PSX_LABEL(80031970):
    PSX_BLOCK(80031970, 6);
    addiu(ctx, A0, ZERO, 0xC);                      // 0Ch: demute
    move(ctx, A1, ZERO);
    move(ctx, A2, ZERO);
    jal(ctx, 0x8003197Cu);
    move(ctx, A3, ZERO);
    PSX_CALL(0x80031134u);
PSX_LABEL(80031984):
    PSX_BLOCK(80031984, 2);
    {
        // Same pattern as after 0Ah: a non-zero result leaves with the -1 already in V0.
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, V0, ZERO, -1);
        PSX_BRANCH(t, 800319A8, 0x8003198Cu);
    }
PSX_LABEL(8003198C):
    PSX_BLOCK(8003198C, 3);
    move(ctx, A0, ZERO);
    jal(ctx, 0x80031990u);
    move(ctx, A1, ZERO);
    PSX_CALL(0x80030BECu);
PSX_LABEL(80031998):
    PSX_BLOCK(80031998, 3);
    // Turns the wait's result into 0 or -1 without a branch. 2 gives 2 ^ 2 = 0, then 0, then 0; 5
    // gives 5 ^ 2 = 7, then 1, then -1.
    xori(ctx, V0, V0, 2);                           // 2: 0, else -1
    sltu(ctx, V0, ZERO, V0);
    subu(ctx, V0, ZERO, V0);
PSX_LABEL(800319A8):
    PSX_BLOCK(800319A8, 2);
    // The failures and the normal end meet here with V0 already final, so nothing below may change
    // it.
    lw(ctx, RA, SP, 0x10);
    nop(ctx);
PSX_LABEL(800319B0):
    PSX_BLOCK(800319B0, 2);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Stores a0 in the word at 0x80079AC0, which nothing reads; no caller.
PSX_GAME_ROUTINE(80031B20, 0xC) {
    PSX_GAME_ENTRY(80031B20) {
        PSX_RESUME_DEFAULT(80031B20);
    }
    PSX_BLOCK(80031B20, 3);
    // The store offset is signed, so the upper half is one higher than the address suggests:
    // 0x80080000 - 0x6540 = 0x80079AC0. The store sits in the delay slot and is done before the
    // return.
    lui(ctx, AT, 0x8008);
    {
        const u32 t = jr(ctx, RA);
        sw(ctx, 0x80031B28u, A0, AT, -0x6540);
        PSX_JUMP_TO(t);
    }
}
