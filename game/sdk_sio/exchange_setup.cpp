// Exchange set-up of one connector at a VBlank: port reset, mode and baud,
// the first time-out, the select, the hand-over of the connector's pending
// replies, the leftover SIO0 interrupt and its recovery sequence.
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"

using namespace psx_kit;
using namespace pad_lib;

// Prepares the serial port for one connector, delivers replies still waiting from before and
// decides whether an exchange may follow. After the select, the pending word is counted down with
// one reply hook call per record. The port's interrupt flag then picks the path: clear goes on to
// the verdict, cleared by an acknowledge goes there by way of I_STAT, and stuck leads into a
// recovery that sends three bytes one at a time. The routines form one flow that shares a 20h-byte
// frame and the record in s0, and its exits meet at 80038F80 with the verdict in v0.
PSX_CPS_UNIT_GAME

namespace {

// The register block's base is read from a pointer word. The offsets used on it below are 0 for
// data, 4 for status, 8 for mode, Ah for control and Eh for baud rate.
inline void sio_base(CPUState* ctx, u32 r) { load_word(ctx, r, kSioPtr); }
inline void istat_base(CPUState* ctx, u32 r) { load_word(ctx, r, kIstatPtr); }
// v0 = I_STAT bit 7 (the controller interrupt), read through istat_ptr.
inline void istat_bit7(CPUState* ctx) {
    // v0 is overwritten and ends as 80h or 0, so callers must test it against zero and not against
    // 1.
    istat_base(ctx, V0);
    nop(ctx);
    lw(ctx, V0, V0, 0);
    nop(ctx);
    andi(ctx, V0, V0, 0x80);
}
// The byte in v1 to the data register.
inline void send_byte(CPUState* ctx, u32 pc) {
    // pc is the address of the store itself, 8 bytes past the start, because the load of the base
    // takes two instructions: 80038E10h + 8 = 80038E18h. v0 is lost, and v1 must already hold the
    // byte.
    sio_base(ctx, V0);
    sb(ctx, pc, V1, V0, 0);
}

}  // namespace

// a0 = the connector record of current_connector; v0 = 1 when the exchange
// may run, 0 when the connector is finished without one.
PSX_GAME_ROUTINE(80038C60, 0x11c) {
    PSX_GAME_ENTRY(80038C60) {
                PSX_RESUME_AT(80038CA8);
        PSX_RESUME_AT(80038CAC);
        PSX_RESUME_AT(80038CB4);
        PSX_RESUME_AT(80038CCC);
        PSX_RESUME_AT(80038CD0);
        PSX_RESUME_AT(80038CF0);
        PSX_RESUME_AT(80038CF8);
        PSX_RESUME_AT(80038CFC);
        PSX_RESUME_AT(80038D44);
        PSX_RESUME_AT(80038D68);
PSX_RESUME_DEFAULT(80038C60);
    }
    PSX_BLOCK(80038C60, 18);
    addiu(ctx, SP, SP, -0x20);
    sw(ctx, 0x80038C64u, S0, SP, 0x10);
    sw(ctx, 0x80038C68u, S1, SP, 0x14);
    sw(ctx, 0x80038C6Cu, RA, SP, 0x18);
    move(ctx, S0, A0);
    sio_base(ctx, V0);
    // Bit 6 of the control register resets the port. The 0 written next leaves it deselected with
    // its interrupts off while mode and baud rate are set.
    addiu<kLoadWalk>(ctx, V1, ZERO, 0x40);
    sh<kLoadWalk>(ctx, 0x80038C80u, V1, V0, 0xA);
    sh(ctx, 0x80038C84u, ZERO, V0, 0xA);
    // 0Dh means 8 data bits, no parity and a clock factor of 1.
    addiu(ctx, V1, ZERO, 0xD);
    sh(ctx, 0x80038C8Cu, V1, V0, 8);
    // 88h is a divisor of 136, which makes about 249 kHz from the 33.87 MHz system clock.
    addiu(ctx, V1, ZERO, 0x88);
    sh(ctx, 0x80038C94u, V1, V0, 0xE);
    lbu(ctx, V0, S0, 0xE8);
    addiu<kLoadWalk>(ctx, V1, ZERO, 8);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, V1);
        // As a delay slot this sets 91h (145) on both paths. When byte E8h is 8, the next block
        // replaces it with 50h (80) before the time-out is started.
        addiu(ctx, A0, ZERO, 0x91);
        PSX_BRANCH(t, 80038CAC, 0x80038CA8u);
    }
PSX_LABEL(80038CA8):
    PSX_BLOCK(80038CA8, 1);
    addiu(ctx, A0, ZERO, 0x50);
PSX_LABEL(80038CAC):
    PSX_BLOCK(80038CAC, 2);
    jal(ctx, 0x80038CACu);
    nop(ctx);
    PSX_CALL(0x80039F34u);
PSX_LABEL(80038CB4):
    PSX_BLOCK(80038CB4, 6);
    // s1 holds the array's base across the hook calls, so the element's address can be rebuilt
    // after each of them.
    load_address(ctx, S1, kPendingReplies);
    load_word(ctx, V0, kCurrentConnector);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        // 3003h and 1003h differ in bit 13, which picks the connector. Both enable transmission,
        // the select output and the acknowledge interrupt.
        ori<kLoadWalk>(ctx, V1, ZERO, 0x3003);
        PSX_BRANCH(t, 80038CD0, 0x80038CCCu);
    }
PSX_LABEL(80038CCC):
    PSX_BLOCK(80038CCC, 1);
    ori<kLoadWalk>(ctx, V1, ZERO, 0x1003);
PSX_LABEL(80038CD0):
    PSX_BLOCK(80038CD0, 8);
    // The select; a1 = &pending_replies[current_connector], v1 its value.
    sio_base(ctx, V0);
    lui<kLoadWalk>(ctx, A1, hi(kCurrentConnector));
    sh<kLoadWalk>(ctx, 0x80038CDCu, V1, V0, 0xA);
    lw(ctx, A1, A1, lo(kCurrentConnector));
    sll<kLoadWalk>(ctx, A1, A1, 2);
    addu<kLoadWalk>(ctx, A1, S1, A1);
    lw(ctx, V1, A1, 0);
PSX_LABEL(80038CF0):
    PSX_BLOCK(80038CF0, 2);
    {
        // A pending word above 0 counts waiting slot records, 0 means the record's own reply
        // waits, and a negative value means nothing does. A count worked down to 0 ends in the
        // same state as a 0 found here, so the record's own reply follows the slots.
        const bool t = blez<kLoadWalk>(ctx, V1);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH(t, 80038D68, 0x80038CF8u);
    }
PSX_LABEL(80038CF8):
    PSX_BLOCK(80038CF8, 1);
    nop(ctx);
PSX_LABEL(80038CFC):
    PSX_BLOCK(80038CFC, 18);
    // Slot records from the highest pending index down to slot 0.
    load_word(ctx, A1, kCurrentConnector);
    sll(ctx, A1, A1, 2);
    addu(ctx, A1, S1, A1);
    lw(ctx, V1, A1, 0);
    nop(ctx);
    // The lowered count is stored before the hook runs and serves as the index of the record. A
    // count of 4 therefore visits records 3, 2, 1 and 0.
    addiu(ctx, V1, V1, -1);
    sw(ctx, 0x80038D18u, V1, A1, 0);
    lw(ctx, A0, S0, 0x0C);
    // Multiplies the index by the record size F0h: 16v - v = 15v, then times 16. Index 3 gives 45
    // and then 720, which is 2D0h.
    sll(ctx, A2, V1, 4);
    subu(ctx, A2, A2, V1);
    sll(ctx, A2, A2, 4);
    addu(ctx, A0, A0, A2);
    load_word(ctx, V0, kHookReply);
    nop(ctx);
    {
        const u32 t = jalr(ctx, 0x80038D3Cu, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(80038D44):
    PSX_BLOCK(80038D44, 9);
    // The hook need not preserve a1 or v1, so the address is rebuilt and the count is read back
    // from memory.
    load_word(ctx, A1, kCurrentConnector);
    sll(ctx, A1, A1, 2);
    addu(ctx, A1, S1, A1);
    lw(ctx, V1, A1, 0);
    nop(ctx);
    nop(ctx);
    {
        const bool t = bgtz(ctx, V1);
        nop(ctx);
        PSX_BRANCH(t, 80038CFC, 0x80038D68u);
    }
PSX_LABEL(80038D68):
    PSX_BLOCK(80038D68, 5);
    // Pending below 0: no reply of the record itself.
    move<kLoadWalk>(ctx, A0, S0);
    nop(ctx);
    nop(ctx);
    {
        const bool t = bne(ctx, V1, ZERO);
        // The branch compares v1 before this delay slot overwrites it. When v1 was 0, the -1 is
        // the value that 80038D7C stores.
        addiu(ctx, V1, ZERO, -1);
        PSX_BRANCH_OUT(t, 0x80038DBCu, 0x80038D7Cu);
    }
    PSX_FALLTHROUGH_GAME(80038D7C);
}

// The connector record's own pending reply: -1 stored first, then the reply
// handler and the command shift.
PSX_GAME_ROUTINE(80038D7C, 0x40) {
    PSX_GAME_ENTRY(80038D7C) {
        PSX_RESUME_AT(80038D90);
        PSX_RESUME_AT(80038DA8);
        PSX_RESUME_DEFAULT(80038D7C);
    }
    PSX_BLOCK(80038D7C, 5);
    // v1 = -1 stored before the call, a0 = the record, a1 = the pending word.
    load_word(ctx, V0, kHookReply);
    nop<kLoadWalk>(ctx);
    {
        const u32 t = jalr<kLoadWalk>(ctx, 0x80038D88u, RA, V0);
        // The store sits in the delay slot, so the word reads -1 before the handler's first
        // instruction. a1 must still point at the pending word on entry, which both ways into
        // 80038D68 provide.
        sw(ctx, 0x80038D8Cu, V1, A1, 0);
        PSX_CALL(t);
    }
PSX_LABEL(80038D90):
    PSX_BLOCK(80038D90, 6);
    load_word(ctx, V0, kHookCommandShift);
    nop<kLoadWalk>(ctx);
    move<kLoadWalk>(ctx, A0, S0);
    {
        const u32 t = jalr<kLoadWalk>(ctx, 0x80038DA0u, RA, V0);
        nop(ctx);
        PSX_CALL(t);
    }
PSX_LABEL(80038DA8):
    PSX_BLOCK(80038DA8, 5);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(80038DBC);
}

// Leftover interrupt (status bit 9): acknowledged; when it stays set, the
// recovery clocks 01h, 42h, 01h through the connector and reports no data.
PSX_GAME_ROUTINE(80038DBC, 0x104) {
    PSX_GAME_ENTRY(80038DBC) {
        PSX_RESUME_AT(80038DDC);
        PSX_RESUME_AT(80038E00);
        PSX_RESUME_AT(80038E08);
        PSX_RESUME_AT(80038E10);
        PSX_RESUME_AT(80038E24);
        PSX_RESUME_AT(80038E2C);
        PSX_RESUME_AT(80038E34);
        PSX_RESUME_AT(80038E3C);
        PSX_RESUME_AT(80038E54);
        PSX_RESUME_AT(80038E5C);
        PSX_RESUME_AT(80038E64);
        PSX_RESUME_AT(80038E6C);
        PSX_RESUME_AT(80038E8C);
        PSX_RESUME_AT(80038EA0);
        PSX_RESUME_AT(80038EA8);
        PSX_RESUME_AT(80038EB0);
        PSX_RESUME_AT(80038EB8);
        PSX_RESUME_DEFAULT(80038DBC);
    }
    PSX_BLOCK(80038DBC, 8);
    sio_base(ctx, V0);
    nop<kLoadWalk>(ctx);
    lhu(ctx, V1, V0, 4);
    nop<kLoadWalk>(ctx);
    andi<kLoadWalk>(ctx, V1, V1, 0x200);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038F5Cu, 0x80038DDCu);
    }
PSX_LABEL(80038DDC):
    PSX_BLOCK(80038DDC, 9);
    lhu(ctx, V1, V0, 0xA);
    nop(ctx);
    // Bit 4 acknowledges the port's interrupt. The register is read first so that the select stays
    // in place: 1003h becomes 1013h.
    ori(ctx, V1, V1, 0x10);
    sh(ctx, 0x80038DE8u, V1, V0, 0xA);
    lhu(ctx, V1, V0, 4);
    nop(ctx);
    andi(ctx, V1, V1, 0x200);
    {
        const bool t = beq(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038F4Cu, 0x80038E00u);
    }
    // Still set: the first time-out waited out in full, then 01h.
PSX_LABEL(80038E00):
    PSX_BLOCK(80038E00, 2);
    jal(ctx, 0x80038E00u);
    nop(ctx);
    PSX_CALL(0x80039F54u);
PSX_LABEL(80038E08):
    PSX_BLOCK(80038E08, 2);
    {
        // A 0 means the time-out is still running, and the poll repeats. The delay slot loads 01h
        // on each pass, so v1 is right for the send whatever the call left in it.
        const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, V1, ZERO, 1);
        PSX_BRANCH(t, 80038E00, 0x80038E10u);
    }
PSX_LABEL(80038E10):
    PSX_BLOCK(80038E10, 5);
    send_byte(ctx, 0x80038E18u);
    jal(ctx, 0x80038E1Cu);
    // 7D0h is 2000, a much longer wait than the 3Ch (60) started after each of the two later
    // bytes.
    addiu(ctx, A0, ZERO, 0x7D0);
    PSX_CALL(0x80039F34u);
PSX_LABEL(80038E24):
    PSX_BLOCK(80038E24, 2);
    jal(ctx, 0x80038E24u);
    nop(ctx);
    PSX_CALL(0x80039524u);
PSX_LABEL(80038E2C):
    PSX_BLOCK(80038E2C, 2);
    {
        // A 0 from 80039524 gives up the recovery, with v0 = 0 as the verdict. The same check
        // follows the other two bytes.
        const bool t = beq(ctx, V0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80038F80u, 0x80038E34u);
    }
PSX_LABEL(80038E34):
    PSX_BLOCK(80038E34, 2);
    jal(ctx, 0x80038E34u);
    nop(ctx);
    PSX_CALL(0x800395B4u);
PSX_LABEL(80038E3C):
    PSX_BLOCK(80038E3C, 6);
    sio_base(ctx, V0);
    nop(ctx);
    // Reading the data register takes the answer out of the receive buffer. Its value is not used.
    lbu(ctx, V0, V0, 0);
    jal(ctx, 0x80038E4Cu);
    addiu(ctx, A0, ZERO, 0x1AE);
    PSX_CALL(0x80039F34u);
    // I_STAT bit 7 before the next byte, 42h.
PSX_LABEL(80038E54):
    PSX_BLOCK(80038E54, 2);
    {
        // Comparing zero with itself makes this jump unconditional. The loop is entered at its
        // I_STAT test, so a bit that is already set leads to the send without a time-out check.
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038E6C, 0x80038E5Cu);
    }
PSX_LABEL(80038E5C):
    PSX_BLOCK(80038E5C, 2);
    jal(ctx, 0x80038E5Cu);
    nop(ctx);
    PSX_CALL(0x80039F54u);
PSX_LABEL(80038E64):
    PSX_BLOCK(80038E64, 2);
    {
        // A non-zero value means that the time-out has run out before the bit appeared, and the
        // recovery ends with 0.
        const bool t = bne(ctx, V0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80038F80u, 0x80038E6Cu);
    }
PSX_LABEL(80038E6C):
    PSX_BLOCK(80038E6C, 8);
    istat_bit7(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);
        // 42h is loaded again on each pass because the time-out call in between may change v1.
        addiu(ctx, V1, ZERO, 0x42);
        PSX_BRANCH(t, 80038E5C, 0x80038E8Cu);
    }
PSX_LABEL(80038E8C):
    PSX_BLOCK(80038E8C, 5);
    send_byte(ctx, 0x80038E94u);
    jal(ctx, 0x80038E98u);
    addiu(ctx, A0, ZERO, 0x3C);
    PSX_CALL(0x80039F34u);
PSX_LABEL(80038EA0):
    PSX_BLOCK(80038EA0, 2);
    jal(ctx, 0x80038EA0u);
    nop(ctx);
    PSX_CALL(0x80039524u);
PSX_LABEL(80038EA8):
    PSX_BLOCK(80038EA8, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80038F80u, 0x80038EB0u);
    }
PSX_LABEL(80038EB0):
    PSX_BLOCK(80038EB0, 2);
    jal(ctx, 0x80038EB0u);
    nop(ctx);
    PSX_CALL(0x800395B4u);
PSX_LABEL(80038EB8):
    PSX_BLOCK(80038EB8, 2);
    // The port's base in v0 crosses into 80038EC0, whose first instruction reads the data register
    // through it.
    sio_base(ctx, V0);
    PSX_FALLTHROUGH_GAME(80038EC0);
}

// Recovery after 42h (v0 = the port): the answer byte, I_STAT bit 7, then
// the third byte 01h; the result 0.
PSX_GAME_ROUTINE(80038EC0, 0x8c) {
    PSX_GAME_ENTRY(80038EC0) {
        PSX_RESUME_AT(80038ED0);
        PSX_RESUME_AT(80038ED8);
        PSX_RESUME_AT(80038EE0);
        PSX_RESUME_AT(80038EE8);
        PSX_RESUME_AT(80038F08);
        PSX_RESUME_AT(80038F1C);
        PSX_RESUME_AT(80038F24);
        PSX_RESUME_AT(80038F2C);
        PSX_RESUME_AT(80038F34);
        PSX_RESUME_DEFAULT(80038EC0);
    }
    PSX_BLOCK(80038EC0, 4);
    lbu(ctx, V0, V0, 0);
    nop(ctx);
    jal(ctx, 0x80038EC8u);
    // The wait before the third byte works like the one before 42h: a limit of 1AEh (430) and a
    // loop entered at its I_STAT test.
    addiu(ctx, A0, ZERO, 0x1AE);
    PSX_CALL(0x80039F34u);
PSX_LABEL(80038ED0):
    PSX_BLOCK(80038ED0, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80038EE8, 0x80038ED8u);
    }
PSX_LABEL(80038ED8):
    PSX_BLOCK(80038ED8, 2);
    jal(ctx, 0x80038ED8u);
    nop(ctx);
    PSX_CALL(0x80039F54u);
PSX_LABEL(80038EE0):
    PSX_BLOCK(80038EE0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80038F80u, 0x80038EE8u);
    }
PSX_LABEL(80038EE8):
    PSX_BLOCK(80038EE8, 8);
    istat_bit7(ctx);
    {
        const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, V1, ZERO, 0x1);
        PSX_BRANCH(t, 80038ED8, 0x80038F08u);
    }
PSX_LABEL(80038F08):
    PSX_BLOCK(80038F08, 5);
    send_byte(ctx, 0x80038F10u);
    jal(ctx, 0x80038F14u);
    addiu(ctx, A0, ZERO, 0x3C);
    PSX_CALL(0x80039F34u);
PSX_LABEL(80038F1C):
    PSX_BLOCK(80038F1C, 2);
    jal(ctx, 0x80038F1Cu);
    nop(ctx);
    PSX_CALL(0x80039524u);
PSX_LABEL(80038F24):
    PSX_BLOCK(80038F24, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80038F80u, 0x80038F2Cu);
    }
PSX_LABEL(80038F2C):
    PSX_BLOCK(80038F2C, 2);
    jal(ctx, 0x80038F2Cu);
    nop(ctx);
    PSX_CALL(0x800395B4u);
PSX_LABEL(80038F34):
    PSX_BLOCK(80038F34, 6);
    sio_base(ctx, V0);
    nop(ctx);
    lbu(ctx, V0, V0, 0);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        // v0 is cleared after the last answer was loaded into it, so a recovery that runs to its
        // end also returns 0 and no exchange follows in this call.
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80038F80u, 0x80038F4Cu);
    }
}

// A cleared leftover interrupt: I_STAT bit 7 acknowledged.
PSX_GAME_ROUTINE(80038F4C, 0x10) {
    PSX_GAME_ENTRY(80038F4C) {
        PSX_RESUME_DEFAULT(80038F4C);
    }
    PSX_BLOCK(80038F4C, 4);
    istat_base(ctx, V0);
    // -81h is FFFFFF7Fh, with bit 7 as its single zero. Writing 0 acknowledges an I_STAT bit and
    // writing 1 leaves it alone, so other pending interrupts are kept.
    addiu(ctx, V1, ZERO, -0x81);
    sw(ctx, 0x80038F58u, V1, V0, 0);
    PSX_FALLTHROUGH_GAME(80038F5C);
}

// The result: 0 while hold_flag holds a queued command back, else 1.
PSX_GAME_ROUTINE(80038F5C, 0x20) {
    PSX_GAME_ENTRY(80038F5C) {
        PSX_RESUME_AT(80038F6C);
        PSX_RESUME_DEFAULT(80038F5C);
    }
    PSX_BLOCK(80038F5C, 4);
    // With byte 50h at 0 the verdict is 1 whatever is queued. With it set, command byte 0 still
    // gives 1, while a queued 43h gives 0.
    lbu(ctx, V0, S0, 0x50);
    nop<kLoadWalk>(ctx);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH_OUT(t, 0x80038F7Cu, 0x80038F6Cu);
    }
PSX_LABEL(80038F6C):
    PSX_BLOCK(80038F6C, 4);
    lbu(ctx, V0, S0, 0x37);                         // held: 1 only with no command
    nop(ctx);
    {
        const bool t = bne(ctx, V0, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH_OUT(t, 0x80038F80u, 0x80038F7Cu);
    }
    PSX_FALLTHROUGH_GAME(80038F7C);
}

PSX_GAME_ROUTINE(80038F7C, 0x4) {
    PSX_GAME_ENTRY(80038F7C) {
        PSX_RESUME_DEFAULT(80038F7C);
    }
    PSX_BLOCK(80038F7C, 1);
    // The refusing exits jump past this line to 80038F80, which keeps their 0 in v0.
    addiu(ctx, V0, ZERO, 1);
    PSX_FALLTHROUGH_GAME(80038F80);
}

PSX_GAME_ROUTINE(80038F80, 0x14) {
    PSX_GAME_ENTRY(80038F80) {
        PSX_RESUME_DEFAULT(80038F80);
    }
    PSX_BLOCK(80038F80, 5);
    // Shared exit of the whole flow. It must leave v0 alone and use the offsets of the saves made
    // in 80038C60.
    lw(ctx, RA, SP, 0x18);
    lw<kLoadWalk>(ctx, S1, SP, 0x14);
    lw<kLoadWalk>(ctx, S0, SP, 0x10);
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);
        addiu<kLoadWalk>(ctx, SP, SP, 0x20);
        PSX_JUMP_TO(t);
    }
}
