// The controller library's life cycle: start (hook-up of the handler record at
// priority 2 of the kernel's interrupt list, VBlank enabled, the kernel's own
// VBlank acknowledgement off), stop, the two C0h stubs, init (records, the
// game's receive buffers, slot links), the set-up that clears the records and
// fills the hook table, and the record reset.
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

PSX_CPS_UNIT_GAME

// Start: frame of 0x18 bytes with ra saved.
PSX_GAME_ROUTINE(80037668, 0x8) {
    PSX_GAME_ENTRY(80037668) {
        PSX_RESUME_DEFAULT(80037668);
    }
    PSX_BLOCK(80037668, 2);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x8003766Cu, RA, SP, 0x14);
    PSX_FALLTHROUGH_GAME(80037670);
}

// Start: running = 0 in the critical section's call, the record removed and
// inserted at the head of priority 2, pending VBlank acknowledged.
PSX_GAME_ROUTINE(80037670, 0x44) {
    PSX_GAME_ENTRY(80037670) {
        PSX_RESUME_AT(80037680);
        PSX_RESUME_AT(80037694);
        PSX_RESUME_AT(800376A0);
        PSX_RESUME_DEFAULT(80037670);
    }
    PSX_BLOCK(80037670, 4);
    sw(ctx, 0x80037670u, S0, SP, 0x10);
    lui(ctx, V0, hi(kRunning));
    jal(ctx, 0x80037678u);
    sw(ctx, 0x8003767Cu, ZERO, V0, lo(kRunning));  // running = 0 just before the critical section
    PSX_CALL(0x80028FC8u);
PSX_LABEL(80037680):
    PSX_BLOCK(80037680, 5);
    load_address(ctx, S0, kIrqRecord);
    addiu(ctx, A0, ZERO, 2);
    jal(ctx, 0x8003768Cu);
    move(ctx, A1, S0);
    PSX_CALL(0x80037788u);  // C0h:03h remove
PSX_LABEL(80037694):
    PSX_BLOCK(80037694, 3);
    addiu(ctx, A0, ZERO, 2);
    jal(ctx, 0x80037698u);
    move(ctx, A1, S0);
    PSX_CALL(0x80037778u);  // C0h:02h insert at the head
PSX_LABEL(800376A0):
    PSX_BLOCK(800376A0, 5);
    load_word(ctx, V0, kIrqRegs);
    addiu(ctx, V1, ZERO, -2);
    addiu(ctx, A0, ZERO, 3);
    sw(ctx, 0x800376B0u, V1, V0, 0);  // I_STAT: acknowledge bit 0 only
    PSX_FALLTHROUGH_GAME(800376B4);
}

// Start: I_MASK bit 0, C0h:0Ah (3, 0), leave the critical section, reset both
// connector records, clear the skip counters, running = 1.
PSX_GAME_ROUTINE(800376B4, 0x80) {
    PSX_GAME_ENTRY(800376B4) {
        PSX_RESUME_AT(800376C8);
        PSX_RESUME_AT(800376D0);
        PSX_RESUME_AT(800376EC);
        PSX_RESUME_AT(80037708);
        PSX_RESUME_DEFAULT(800376B4);
    }
    PSX_BLOCK(800376B4, 5);
    lw(ctx, V1, V0, 4);
    move(ctx, A1, ZERO);
    ori(ctx, V1, V1, 1);
    jal(ctx, 0x800376C0u);
    sw(ctx, 0x800376C4u, V1, V0, 4);  // I_MASK |= 1
    PSX_CALL(0x80029298u);
PSX_LABEL(800376C8):
    PSX_BLOCK(800376C8, 2);
    jal(ctx, 0x800376C8u);
    nop(ctx);
    PSX_CALL(0x80028FD8u);
PSX_LABEL(800376D0):
    PSX_BLOCK(800376D0, 7);
    load_word(ctx, V0, kHookRecordReset);
    load_word(ctx, A0, kRecordBase);
    nop(ctx);
    {
        const u32 t = jalr(ctx, 0x800376E4u, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(800376EC):
    PSX_BLOCK(800376EC, 7);
    load_word(ctx, V0, kHookRecordReset);
    load_word(ctx, A0, kRecordBase);
    nop(ctx);
    {
        const u32 t = jalr(ctx, 0x80037700u, RA, V0);
        addiu(ctx, A0, A0, 0xF0);
        PSX_CALL(t);
    }
PSX_LABEL(80037708):
    PSX_BLOCK(80037708, 11);
    lui(ctx, V0, hi(kSkipCount));
    sw(ctx, 0x8003770Cu, ZERO, V0, lo(kSkipCount + 4));
    sw(ctx, 0x80037710u, ZERO, V0, lo(kSkipCount));
    addiu(ctx, V1, ZERO, 1);
    store_word(ctx, 0x8003771Cu, V1, kRunning);
    lw(ctx, RA, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Stop: C0h:0Ah (3, 1) and C0h:03h inside the critical section.
PSX_GAME_ROUTINE(80037734, 0x3C) {
    PSX_GAME_ENTRY(80037734) {
        PSX_RESUME_AT(80037744);
        PSX_RESUME_AT(80037750);
        PSX_RESUME_AT(80037760);
        PSX_RESUME_AT(80037768);
        PSX_RESUME_DEFAULT(80037734);
    }
    PSX_BLOCK(80037734, 4);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80037738u, RA, SP, 0x10);
    jal(ctx, 0x8003773Cu);
    nop(ctx);
    PSX_CALL(0x80028FC8u);
PSX_LABEL(80037744):
    PSX_BLOCK(80037744, 3);
    addiu(ctx, A0, ZERO, 3);
    jal(ctx, 0x80037748u);
    addiu(ctx, A1, ZERO, 1);
    PSX_CALL(0x80029298u);
PSX_LABEL(80037750):
    PSX_BLOCK(80037750, 4);
    load_address(ctx, A1, kIrqRecord);
    jal(ctx, 0x80037758u);
    addiu(ctx, A0, ZERO, 2);
    PSX_CALL(0x80037788u);
PSX_LABEL(80037760):
    PSX_BLOCK(80037760, 2);
    jal(ctx, 0x80037760u);
    nop(ctx);
    PSX_CALL(0x80028FD8u);
PSX_LABEL(80037768):
    PSX_BLOCK(80037768, 2);
    lw(ctx, RA, SP, 0x10);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(80037770);
}

PSX_GAME_ROUTINE(80037770, 0x8) {
    PSX_GAME_ENTRY(80037770) {
        PSX_RESUME_DEFAULT(80037770);
    }
    PSX_BLOCK(80037770, 2);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// C0h:02h: insert an interrupt handler record (a0 priority, a1 record).
PSX_GAME_ROUTINE(80037778, 0x10) {
    PSX_GAME_ENTRY(80037778) {
        PSX_RESUME_AT(80037784);
        PSX_RESUME_DEFAULT(80037778);
    }
    PSX_BLOCK(80037778, 3);
    addiu(ctx, T2, ZERO, 0xC0);
    {
        const u32 t = jr(ctx, T2);
        addiu(ctx, T1, ZERO, 2);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80037784):
    PSX_BLOCK(80037784, 1);
    nop(ctx);  // never reached in the ordinary flow
    PSX_FALLTHROUGH_GAME(80037788);
}

// C0h:03h: remove an interrupt handler record.
PSX_GAME_ROUTINE(80037788, 0x10) {
    PSX_GAME_ENTRY(80037788) {
        PSX_RESUME_AT(80037794);
        PSX_RESUME_DEFAULT(80037788);
    }
    PSX_BLOCK(80037788, 3);
    addiu(ctx, T2, ZERO, 0xC0);
    {
        const u32 t = jr(ctx, T2);
        addiu(ctx, T1, ZERO, 3);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80037794):
    PSX_BLOCK(80037794, 1);
    nop(ctx);  // never reached in the ordinary flow
    PSX_FALLTHROUGH_GAME(80037798);
}

// Init (a0, a1: the game's receive buffers of connectors 0 and 1): running 0
// while the set-up rebuilds the records, multitap addressing on.
PSX_GAME_ROUTINE(80037798, 0x58) {
    PSX_GAME_ENTRY(80037798) {
        PSX_RESUME_AT(800377C8);
        PSX_RESUME_DEFAULT(80037798);
    }
    PSX_BLOCK(80037798, 12);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x8003779Cu, S0, SP, 0x10);
    sw(ctx, 0x800377A0u, S1, SP, 0x14);
    sw(ctx, 0x800377A4u, RA, SP, 0x18);
    move(ctx, S0, A0);
    move(ctx, S1, A1);
    lui(ctx, AT, hi(kRunning));
    sw(ctx, 0x800377B4u, ZERO, AT, lo(kRunning));
    addiu(ctx, V0, ZERO, 1);
    sw(ctx, 0x800377BCu, V0, AT, lo(kMultitapEnabled));
    jal(ctx, 0x800377C0u);
    nop(ctx);
    PSX_CALL(0x800378F8u);
PSX_LABEL(800377C8):
    PSX_BLOCK(800377C8, 10);
    load_word(ctx, V1, kRecordBase);
    sw(ctx, 0x800377D4u, S0, V1, 0x30);
    sw(ctx, 0x800377D8u, S1, V1, 0xF0 + 0x30);
    move(ctx, T0, ZERO);                      // connector c
    move(ctx, T1, V1);                        // its record
    load_address(ctx, T2, kConnectorStatus);  // its status word
    nop(ctx);
    PSX_FALLTHROUGH_GAME(800377F0);
}

// Init: one connector record (parent, buffer head FF 00, status 0, actuator
// slots 0xFF), then the slot loop's registers. A receive buffer of 0 is no
// buffer: nothing is written through it (it would reach the kernel's vectors).
PSX_GAME_ROUTINE(800377F0, 0x44) {
    PSX_GAME_ENTRY(800377F0) {
        PSX_RESUME_AT(80037800);
        PSX_RESUME_AT(80037808);
        PSX_RESUME_AT(80037810);
        PSX_RESUME_AT(80037820);
        PSX_RESUME_DEFAULT(800377F0);
    }
    PSX_BLOCK(800377F0, 5);
    sw(ctx, 0x800377F0u, T1, T1, 0x10);
    lw(ctx, V0, T1, 0x30);
    addiu(ctx, V1, ZERO, 0xFF);
    {
        const bool t = beq(ctx, V0, ZERO);
        sw(ctx, 0x800377FCu, ZERO, T2, 0);
        PSX_BRANCH(t, 80037808, 0x80037800u);
    }
PSX_LABEL(80037800):
    PSX_BLOCK(80037800, 2);
    sb(ctx, 0x80037800u, V1, V0, 0);
    sb(ctx, 0x80037804u, ZERO, V0, 1);
PSX_LABEL(80037808):
    PSX_BLOCK(80037808, 2);
    addiu(ctx, A0, ZERO, 5);
    addiu(ctx, A1, ZERO, 0xFF);
PSX_LABEL(80037810):
    PSX_BLOCK(80037810, 4);
    addu(ctx, V0, T1, A0);
    addiu(ctx, A0, A0, -1);
    {
        const bool t = bgez(ctx, A0);
        sb(ctx, 0x8003781Cu, A1, V0, 0x5D);
        PSX_BRANCH(t, 80037810, 0x80037820u);
    }
PSX_LABEL(80037820):
    PSX_BLOCK(80037820, 5);
    lw(ctx, T3, T1, 0x0C);  // first slot record
    move(ctx, T4, ZERO);    // 8 x slot
    lw(ctx, T5, T1, 0x30);
    lw(ctx, T6, T1, 0x3C);
    lw(ctx, T7, T1, 0x40);
    PSX_FALLTHROUGH_GAME(80037834);
}

// Init: one slot record, first part (parent, last command 0xFF, lengths 0,
// receive window with its head FF 00, reply window); no window without the
// connector's buffer.
PSX_GAME_ROUTINE(80037834, 0x3C) {
    PSX_GAME_ENTRY(80037834) {
        PSX_RESUME_AT(80037850);
        PSX_RESUME_AT(80037860);
        PSX_RESUME_DEFAULT(80037834);
    }
    PSX_BLOCK(80037834, 7);
    sw(ctx, 0x80037834u, T1, T3, 0x10);
    addiu(ctx, V1, ZERO, 0xFF);
    sb(ctx, 0x8003783Cu, V1, T3, 0x38);
    sb(ctx, 0x80037840u, ZERO, T3, 0x36);
    sb(ctx, 0x80037844u, ZERO, T3, 0x34);
    {
        const bool t = beq(ctx, T5, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 80037860, 0x80037850u);
    }
PSX_LABEL(80037850):
    PSX_BLOCK(80037850, 4);
    addiu(ctx, V0, T5, 2);
    addu(ctx, V0, V0, T4);
    sb(ctx, 0x80037858u, V1, V0, 0);
    sb(ctx, 0x8003785Cu, ZERO, V0, 1);
PSX_LABEL(80037860):
    PSX_BLOCK(80037860, 6);
    sw(ctx, 0x80037860u, V0, T3, 0x30);
    addiu(ctx, V0, T6, 2);
    addu(ctx, V0, V0, T4);
    sw(ctx, 0x80037864u, V0, T3, 0x3C);
    addiu(ctx, V0, T7, 3);
    addu(ctx, V0, V0, T4);
    PSX_FALLTHROUGH_GAME(80037870);
}

// Init: slot record second part (transmit window, actuator slots 0xFF), the
// slot and connector loop ends, running = 1.
PSX_GAME_ROUTINE(80037870, 0x74) {
    PSX_GAME_ENTRY(80037870) {
        PSX_RESUME_AT(80037888);
        PSX_RESUME_AT(80037898);
        PSX_RESUME_AT(800378B4);
        PSX_RESUME_AT(800378CC);
        PSX_RESUME_DEFAULT(80037870);
    }
    PSX_BLOCK(80037870, 6);
    sw(ctx, 0x80037870u, V0, T3, 0x40);
    addiu(ctx, A0, ZERO, 5);
    addiu(ctx, A1, ZERO, 0xFF);
    nop(ctx);
    nop(ctx);
    nop(ctx);
PSX_LABEL(80037888):
    PSX_BLOCK(80037888, 4);
    addu(ctx, V0, T3, A0);
    addiu(ctx, A0, A0, -1);
    {
        const bool t = bgez(ctx, A0);
        sb(ctx, 0x80037894u, A1, V0, 0x5D);
        PSX_BRANCH(t, 80037888, 0x80037898u);
    }
PSX_LABEL(80037898):
    PSX_BLOCK(80037898, 7);
    addiu(ctx, T4, T4, 8);
    addiu(ctx, T3, T3, 0xF0);
    slti(ctx, V0, T4, 0x20);
    nop(ctx);
    nop(ctx);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80037834u, 0x800378B4u);
    }
PSX_LABEL(800378B4):
    PSX_BLOCK(800378B4, 6);
    addiu(ctx, T0, T0, 1);
    addiu(ctx, T1, T1, 0xF0);
    addiu(ctx, T2, T2, 4);
    slti(ctx, V0, T0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x800377F0u, 0x800378CCu);
    }
PSX_LABEL(800378CC):
    PSX_BLOCK(800378CC, 6);
    addiu(ctx, V0, ZERO, 1);
    store_word(ctx, 0x800378D4u, V0, kRunning);
    lw(ctx, RA, SP, 0x18);
    lw(ctx, S1, SP, 0x14);
    lw(ctx, S0, SP, 0x10);
    PSX_FALLTHROUGH_GAME(800378E4);
}

PSX_GAME_ROUTINE(800378E4, 0x14) {
    PSX_GAME_ENTRY(800378E4) {
        PSX_RESUME_DEFAULT(800378E4);
    }
    PSX_BLOCK(800378E4, 2);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}

// Set-up: both record areas cleared, reply/transmit areas and slot links of
// connector 0, the first five hook words.
PSX_GAME_ROUTINE(800378F8, 0xB4) {
    PSX_GAME_ENTRY(800378F8) {
        PSX_RESUME_AT(8003791C);
        PSX_RESUME_AT(80037930);
        PSX_RESUME_DEFAULT(800378F8);
    }
    PSX_BLOCK(800378F8, 7);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x800378FCu, RA, SP, 0x10);
    load_address(ctx, A0, kRecord0);
    addiu(ctx, A1, ZERO, 0x1E0);
    jal(ctx, 0x80037914u);
    nop(ctx);
    PSX_CALL(0x80038A38u);
PSX_LABEL(8003791C):
    PSX_BLOCK(8003791C, 5);
    load_address(ctx, A0, kSlots0);
    addiu(ctx, A1, ZERO, 0x780);
    jal(ctx, 0x80037928u);
    nop(ctx);
    PSX_CALL(0x80038A38u);
PSX_LABEL(80037930):
    PSX_BLOCK(80037930, 31);
    load_address(ctx, V1, kRecord0);
    load_address(ctx, V0, kReplyArea0);
    sw(ctx, 0x80037940u, V0, V1, 0x3C);
    addiu(ctx, V0, V0, 0x23);
    sw(ctx, 0x80037948u, V0, V1, 0xF0 + 0x3C);
    load_address(ctx, V0, kTransmitArea0);
    sw(ctx, 0x80037954u, V0, V1, 0x40);
    load_address(ctx, V0, kSlots0);
    sw(ctx, 0x80037960u, V0, V1, 0x0C);
    lui(ctx, A0, hi(kHookInterruptStep));
    load_address(ctx, V0, 0x80037A84u);
    sw(ctx, 0x80037970u, V0, A0, lo(kHookInterruptStep));
    load_address(ctx, V0, 0x80037A10u);
    sw(ctx, 0x8003797Cu, V0, A0, lo(kHookRecordReset));
    load_address(ctx, V0, 0x80037BE0u);
    sw(ctx, 0x80037988u, V0, A0, lo(kHookTransmitByte));
    load_address(ctx, V0, 0x80037CF0u);
    sw(ctx, 0x80037994u, V0, A0, lo(kHookActuatorOutput));
    load_address(ctx, V0, 0x80037F6Cu);
    sw(ctx, 0x800379A0u, V0, A0, lo(kHookRecordLookup));
    nop(ctx);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(800379AC);
}

// Set-up: the other four hook words, record_base, connector 1's areas.
PSX_GAME_ROUTINE(800379AC, 0x64) {
    PSX_GAME_ENTRY(800379AC) {
        PSX_RESUME_DEFAULT(800379AC);
    }
    PSX_BLOCK(800379AC, 25);
    load_address(ctx, V0, 0x80037FDCu);
    sw(ctx, 0x800379B4u, V0, A0, lo(kHookCommandStep));
    load_address(ctx, V0, 0x80038980u);
    sw(ctx, 0x800379C0u, V0, A0, lo(kHookPortCheck));
    load_address(ctx, V0, 0x8003824Cu);
    sw(ctx, 0x800379CCu, V0, A0, lo(kHookReply));
    load_address(ctx, V0, 0x80037B9Cu);
    sw(ctx, 0x800379D8u, V0, A0, lo(kHookCommandShift));
    load_address(ctx, V0, kRecord0);
    sw(ctx, 0x800379E4u, V0, A0, lo(kRecordBase));
    load_address(ctx, V0, kSlots1);
    sw(ctx, 0x800379F0u, V0, V1, 0xF0 + 0x0C);
    load_address(ctx, V0, kTransmitArea0 + 0x23);
    sw(ctx, 0x800379FCu, V0, V1, 0xF0 + 0x40);
    lw(ctx, RA, SP, 0x10);
    nop(ctx);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, SP, SP, 0x18);
        PSX_JUMP_TO(t);
    }
}

// Record reset (a0 = record): nothing while phase is 0; else the controller
// information, continuations, commands, state and phase cleared and the
// actuator slots set to 0xFF.
PSX_GAME_ROUTINE(80037A10, 0x74) {
    PSX_GAME_ENTRY(80037A10) {
        PSX_RESUME_AT(80037A20);
        PSX_RESUME_AT(80037A6C);
        PSX_RESUME_AT(80037A7C);
        PSX_RESUME_DEFAULT(80037A10);
    }
    PSX_BLOCK(80037A10, 4);
    lbu(ctx, V0, A0, 0x49);
    nop(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, V1, ZERO, 5);
        PSX_BRANCH(t, 80037A7C, 0x80037A20u);
    }
PSX_LABEL(80037A20):
    PSX_BLOCK(80037A20, 19);
    sb(ctx, 0x80037A20u, ZERO, A0, 0x49);
    sb(ctx, 0x80037A24u, ZERO, A0, 0x46);
    sh(ctx, 0x80037A28u, ZERO, A0, 0xE6);
    sw(ctx, 0x80037A2Cu, ZERO, A0, 0x14);
    sw(ctx, 0x80037A30u, ZERO, A0, 0x18);
    sb(ctx, 0x80037A34u, ZERO, A0, 0xE3);
    sb(ctx, 0x80037A38u, ZERO, A0, 0xE4);
    sb(ctx, 0x80037A3Cu, ZERO, A0, 0xE9);
    sb(ctx, 0x80037A40u, ZERO, A0, 0xEA);
    sw(ctx, 0x80037A44u, ZERO, A0, 0x00);
    sw(ctx, 0x80037A48u, ZERO, A0, 0x04);
    sw(ctx, 0x80037A4Cu, ZERO, A0, 0x08);
    sb(ctx, 0x80037A50u, ZERO, A0, 0x37);
    sb(ctx, 0x80037A54u, ZERO, A0, 0x38);
    sb(ctx, 0x80037A58u, ZERO, A0, 0x39);
    addiu(ctx, A1, ZERO, 0xFF);
    nop(ctx);
    nop(ctx);
    nop(ctx);
PSX_LABEL(80037A6C):
    PSX_BLOCK(80037A6C, 4);
    addu(ctx, V0, A0, V1);
    addiu(ctx, V1, V1, -1);
    {
        const bool t = bgez(ctx, V1);
        sb(ctx, 0x80037A78u, A1, V0, 0x5D);
        PSX_BRANCH(t, 80037A6C, 0x80037A7Cu);
    }
PSX_LABEL(80037A7C):
    PSX_BLOCK(80037A7C, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
