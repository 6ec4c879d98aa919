// Single bytes on SIO0 under root-counter-2 time-outs: the time-out start and
// check (one running time-out, in units of 8 system clocks), the plain and the
// paced byte exchange, the acknowledge wait and the receive-ready wait.
//
// Every wait that polls a register is bounded. The time-out check also counts
// its polls (0x8009EB4C, cleared by every start) and expires after 8 x limit
// of them, so a stopped counter 2 cannot hold the VBlank interrupt; with the
// counter running that bound never comes first (a poll costs more than one
// system clock). The exchanges' waits for the transmitter and for a received
// byte end with the exchange's own time-out code (-20 plain, -2 paced): the
// plain exchange's under the time-out it runs under, the paced exchange's
// under its own 400 units, started before the wait (the caller's time-out of
// 60 units is shorter than one byte's transfer).
#include "game_dispatch.h"
#include "game/sdk_pad/pad_lib.h"
#include "runtime/cpu/poll_loop.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"

using namespace psx_kit;
using namespace pad_lib;

PSX_CPS_UNIT_GAME

namespace {

inline void sio_base(CPUState* ctx, u32 r) { load_word(ctx, r, kSioPtr); }
inline void istat_base(CPUState* ctx, u32 r) { load_word(ctx, r, kIstatPtr); }

}  // namespace

// Time-out start (a0 = limit): the limit, then the count of root counter 2;
// the poll count cleared; v0 = the count.
PSX_GAME_ROUTINE(80039F34, 0x20) {
    PSX_GAME_ENTRY(80039F34) {
        PSX_RESUME_DEFAULT(80039F34);
    }
    PSX_BLOCK(80039F34, 8);
    lui(ctx, V0, 0x1F80);
    lhu(ctx, V0, V0, 0x1120);
    lui<kLoadWalk>(ctx, AT, hi(kTimeoutLimit));
    sw<kLoadWalk>(ctx, 0x80039F40u, A0, AT, lo(kTimeoutLimit));
    sw<kLoadWalk>(ctx, 0x80039F44u, V0, AT, lo(kTimeoutStart));
    sw(ctx, 0x80039F48u, ZERO, AT, lo(kTimeoutPolls));
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// Time-out check: v0 = 1 once the elapsed units reach the limit (one counter
// wrap assumed, the target taken as the period; no shift while the counter
// runs at 1/8 of the clock), or once 8 x limit polls have been made.
PSX_GAME_ROUTINE(80039F54, 0xa0) {
    PSX_GAME_ENTRY(80039F54) {
        PSX_RESUME_AT(80039F70);
        PSX_RESUME_AT(80039F7C);
        PSX_RESUME_AT(80039F80);
        PSX_RESUME_AT(80039F84);
        PSX_RESUME_AT(80039F9C);
        PSX_RESUME_AT(80039FA0);
        PSX_RESUME_AT(80039FC0);
        PSX_RESUME_AT(80039FCC);
        PSX_RESUME_DEFAULT(80039F54);
    }
    PSX_BLOCK(80039F54, 7);
    lui(ctx, A0, 0x1F80);
    lhu(ctx, V0, A0, 0x1120);
    lui<kLoadWalk>(ctx, A1, hi(kTimeoutStart));
    lw<kLoadWalk>(ctx, V1, A1, lo(kTimeoutStart));
    slt<kLoadWalk>(ctx, T0, V0, V1);
    {
        const bool t = beq<kLoadWalk>(ctx, T0, ZERO);
        lui<kLoadWalk>(ctx, T1, 1);
        PSX_BRANCH(t, 80039F84, 0x80039F70u);
    }
PSX_LABEL(80039F70):
    PSX_BLOCK(80039F70, 3);
    lhu(ctx, T0, A0, 0x1128);
    {
        const bool t = beq(ctx, T0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039F80, 0x80039F7Cu);
    }
PSX_LABEL(80039F7C):
    PSX_BLOCK(80039F7C, 1);
    lhu(ctx, T1, A0, 0x1128);
PSX_LABEL(80039F80):
    PSX_BLOCK(80039F80, 1);
    addu(ctx, V0, V0, T1);
PSX_LABEL(80039F84):
    PSX_BLOCK(80039F84, 6);
    lhu<kLoadWalk>(ctx, T2, A0, 0x1124);
    lw<kLoadWalk>(ctx, V1, A1, lo(kTimeoutStart));
    andi<kLoadWalk>(ctx, T2, T2, 0x200);
    subu<kLoadWalk>(ctx, V0, V0, V1);
    {
        const bool t = bne(ctx, T2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039FA0, 0x80039F9Cu);
    }
PSX_LABEL(80039F9C):
    PSX_BLOCK(80039F9C, 1);
    sra(ctx, V0, V0, 3);
PSX_LABEL(80039FA0):
    PSX_BLOCK(80039FA0, 8);
    lw(ctx, T3, A1, lo(kTimeoutLimit));
    lw<kLoadWalk>(ctx, T4, A1, lo(kTimeoutPolls));
    sll<kLoadWalk>(ctx, T5, T3, 3);
    addiu<kLoadWalk>(ctx, T4, T4, 1);
    sw(ctx, 0x80039FB0u, T4, A1, lo(kTimeoutPolls));
    slt(ctx, T5, T4, T5);
    {
        const bool t = beq(ctx, T5, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039FCC, 0x80039FC0u);
    }
PSX_LABEL(80039FC0):
    PSX_BLOCK(80039FC0, 3);
    slt(ctx, V0, V0, T3);
    {
        const u32 t = jr(ctx, RA);
        xori(ctx, V0, V0, 1);
        PSX_JUMP_TO(t);
    }
PSX_LABEL(80039FCC):
    PSX_BLOCK(80039FCC, 2);
    {
        const u32 t = jr(ctx, RA);
        addiu(ctx, V0, ZERO, 1);
        PSX_JUMP_TO(t);
    }
}

// Plain exchange (a0 = record, a1 = byte, or the complement of a frame's first
// byte when negative): v0 = the byte received, or -20 when it or the
// acknowledge did not come in time.
PSX_GAME_ROUTINE(80039084, 0x224) {
    PSX_GAME_ENTRY(80039084) {
        PSX_RESUME_AT(800390A8);
        PSX_RESUME_AT(800390D0);
        PSX_RESUME_AT(800390E8);
        PSX_RESUME_AT(800390F0);
        PSX_RESUME_AT(800390F8);
        PSX_RESUME_AT(80039100);
        PSX_RESUME_AT(80039108);
        PSX_RESUME_AT(80039110);
        PSX_RESUME_AT(80039124);
        PSX_RESUME_AT(80039140);
        PSX_RESUME_AT(8003914C);
        PSX_RESUME_AT(80039150);
        PSX_RESUME_AT(80039188);
        PSX_RESUME_AT(80039190);
        PSX_RESUME_AT(80039198);
        PSX_RESUME_AT(800391B0);
        PSX_RESUME_AT(800391D8);
        PSX_RESUME_AT(800391E0);
        PSX_RESUME_AT(800391E8);
        PSX_RESUME_AT(80039200);
        PSX_RESUME_AT(80039218);
        PSX_RESUME_AT(80039234);
        PSX_RESUME_AT(8003925C);
        PSX_RESUME_DEFAULT(80039084);
    }
    PSX_BLOCK(80039084, 9);
    addiu<kLoadWalk>(ctx, SP, SP, -0x28);
    sw(ctx, 0x80039088u, S0, SP, 0x10);
    sw(ctx, 0x8003908Cu, S1, SP, 0x14);
    sw(ctx, 0x80039090u, S2, SP, 0x18);
    sw(ctx, 0x80039094u, S3, SP, 0x1C);
    sw(ctx, 0x80039098u, RA, SP, 0x20);
    move(ctx, S0, A0);
    {
        const bool t = bgez(ctx, A1);
        move(ctx, S1, A1);
        PSX_BRANCH(t, 80039124, 0x800390A8u);
    }
PSX_LABEL(800390A8):
    PSX_BLOCK(800390A8, 10);
    // First byte: drain the received byte, indices 0xFF and 1, transmit byte 0.
    sio_base(ctx, V0);
    lbu(ctx, S2, V0, 0);
    addiu(ctx, V1, ZERO, 0xFF);
    sb<kLoadWalk>(ctx, 0x800390B8u, V1, S0, 0x44);
    addiu<kLoadWalk>(ctx, V1, ZERO, 1);
    sb<kLoadWalk>(ctx, 0x800390C0u, V1, S0, 0x45);
    lw(ctx, V1, S0, 0x40);
    nor<kLoadWalk>(ctx, S3, S1, ZERO);
    sb<kLoadWalk>(ctx, 0x800390CCu, S3, V1, 0);
PSX_LABEL(800390D0):
    PSX_BLOCK(800390D0, 6);
    sio_base(ctx, V0);
    lhu(ctx, V0, V0, 4);
    andi<kLoadWalk>(ctx, V0, V0, 1);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039100, 0x800390E8u);
    }
PSX_LABEL(800390E8):
    PSX_BLOCK(800390E8, 2);
    jal(ctx, 0x800390E8u);
    nop(ctx);
    PSX_CALL(0x80039F54u);
PSX_LABEL(800390F0):
    PSX_BLOCK(800390F0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800390D0, 0x800390F8u);
    }
PSX_LABEL(800390F8):
    PSX_BLOCK(800390F8, 2);
    // The time-out ran out before the transmitter was ready.
    {
        const bool t = beq(ctx, ZERO, ZERO);
        addiu(ctx, V0, ZERO, -20);
        PSX_BRANCH(t, 8003925C, 0x80039100u);
    }
PSX_LABEL(80039100):
    PSX_BLOCK(80039100, 2);
    // The first byte leaves once the time-out started before the call is over.
    jal(ctx, 0x80039100u);
    nop(ctx);
    PSX_CALL(0x80039F54u);
PSX_LABEL(80039108):
    PSX_BLOCK(80039108, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039100, 0x80039110u);
    }
PSX_LABEL(80039110):
    PSX_BLOCK(80039110, 5);
    sio_base(ctx, V0);
    sb<kLoadWalk>(ctx, 0x80039118u, S3, V0, 0);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        move<kLoadWalk>(ctx, V0, S2);
        PSX_BRANCH(t, 8003925C, 0x80039124u);
    }
PSX_LABEL(80039124):
    PSX_BLOCK(80039124, 7);
    // Following byte: baud 0x22 from reply index 9 of a frame whose ID has the
    // high nibble 8, else 0x88.
    addiu(ctx, S3, ZERO, 0x88);
    lw(ctx, V0, S0, 0x3C);
    lbu<kLoadWalk>(ctx, V0, V0, 0);
    addiu<kLoadWalk>(ctx, V1, ZERO, 8);
    srl<kLoadWalk>(ctx, V0, V0, 4);
    {
        const bool t = bne(ctx, V0, V1);
        lbu(ctx, V0, S0, 0x44);
        PSX_BRANCH(t, 80039150, 0x80039140u);
    }
PSX_LABEL(80039140):
    PSX_BLOCK(80039140, 3);
    sltiu(ctx, V0, V0, 9);
    {
        const bool t = bne(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039150, 0x8003914Cu);
    }
PSX_LABEL(8003914C):
    PSX_BLOCK(8003914C, 1);
    addiu(ctx, S3, ZERO, 0x22);
PSX_LABEL(80039150):
    PSX_BLOCK(80039150, 14);
    // Inline time-out start (0x1AE) with the status read on the way.
    lui<kLoadWalk>(ctx, A0, 0x1F80);
    lhu(ctx, V1, A0, 0x1120);
    lhu(ctx, V0, A0, 0x1124);
    sio_base(ctx, V0);
    lhu(ctx, A2, V0, 4);
    lui<kLoadWalk>(ctx, AT, hi(kTimeoutLimit));
    addiu<kLoadWalk>(ctx, A3, ZERO, 0x1AE);
    sw<kLoadWalk>(ctx, 0x80039170u, A3, AT, lo(kTimeoutLimit));
    sw<kLoadWalk>(ctx, 0x80039174u, V1, AT, lo(kTimeoutStart));
    sw(ctx, 0x80039178u, ZERO, AT, lo(kTimeoutPolls));
    andi(ctx, A2, A2, 2);
    {
        const bool t = bne(ctx, A2, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800391B0, 0x80039188u);
    }
PSX_LABEL(80039188):
    PSX_BLOCK(80039188, 2);
    jal(ctx, 0x80039188u);
    nop(ctx);
    PSX_CALL(0x80039F54u);
PSX_LABEL(80039190):
    PSX_BLOCK(80039190, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, V0, ZERO, -20);
        PSX_BRANCH(t, 8003925C, 0x80039198u);
    }
PSX_LABEL(80039198):
    PSX_BLOCK(80039198, 6);
    sio_base(ctx, V0);
    lhu<kLoadWalk>(ctx, V0, V0, 4);
    andi<kLoadWalk>(ctx, V0, V0, 2);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039188, 0x800391B0u);
    }
PSX_LABEL(800391B0):
    PSX_BLOCK(800391B0, 10);
    // The received byte and the baud value, then I_STAT bit 7 under the
    // time-out.
    sio_base(ctx, V0);
    lbu(ctx, S2, V0, 0);
    sh(ctx, 0x800391BCu, S3, V0, 0xE);
    istat_base(ctx, V0);
    lw(ctx, V0, V0, 0);
    andi<kLoadWalk>(ctx, V0, V0, 0x80);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039200, 0x800391D8u);
    }
PSX_LABEL(800391D8):
    PSX_BLOCK(800391D8, 2);
    jal(ctx, 0x800391D8u);
    nop(ctx);
    PSX_CALL(0x80039F54u);
PSX_LABEL(800391E0):
    PSX_BLOCK(800391E0, 2);
    {
        const bool t = bne(ctx, V0, ZERO);
        addiu(ctx, V0, ZERO, -20);
        PSX_BRANCH(t, 8003925C, 0x800391E8u);
    }
PSX_LABEL(800391E8):
    PSX_BLOCK(800391E8, 6);
    istat_base(ctx, V0);
    lw(ctx, V0, V0, 0);
    andi<kLoadWalk>(ctx, V0, V0, 0x80);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800391D8, 0x80039200u);
    }
PSX_LABEL(80039200):
    PSX_BLOCK(80039200, 6);
    sio_base(ctx, V0);
    sb<kLoadWalk>(ctx, 0x80039208u, S1, V0, 0);
    addiu(ctx, V1, ZERO, 0x22);
    {
        const bool t = bne<kLoadWalk>(ctx, S3, V1);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH(t, 80039234, 0x80039218u);
    }
PSX_LABEL(80039218):
    PSX_BLOCK(80039218, 7);
    // At baud 0x22 the byte is acknowledged here; at 0x88 by the caller.
    istat_base(ctx, V1);
    addiu(ctx, A0, ZERO, -0x81);
    sw(ctx, 0x80039224u, A0, V1, 0);
    lhu(ctx, V1, V0, 0xA);
    ori(ctx, V1, V1, 0x10);
    sh(ctx, 0x80039230u, V1, V0, 0xA);
PSX_LABEL(80039234):
    PSX_BLOCK(80039234, 10);
    lbu<kLoadWalk>(ctx, V0, S0, 0x45);
    addiu<kLoadWalk>(ctx, V0, V0, 1);
    sb<kLoadWalk>(ctx, 0x8003923Cu, V0, S0, 0x45);
    lbu(ctx, V1, S0, 0x44);
    lw<kLoadWalk>(ctx, V0, S0, 0x3C);
    addu<kLoadWalk>(ctx, V0, V0, V1);
    sb<kLoadWalk>(ctx, 0x8003924Cu, S2, V0, 0);
    addiu(ctx, V1, V1, 1);
    sb(ctx, 0x80039254u, V1, S0, 0x44);
    move(ctx, V0, S2);
PSX_LABEL(8003925C):
    PSX_BLOCK(8003925C, 7);
    lw(ctx, RA, SP, 0x20);
    lw<kLoadWalk>(ctx, S3, SP, 0x1C);
    lw<kLoadWalk>(ctx, S2, SP, 0x18);
    lw<kLoadWalk>(ctx, S1, SP, 0x14);
    lw<kLoadWalk>(ctx, S0, SP, 0x10);
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);
        addiu<kLoadWalk>(ctx, SP, SP, 0x28);
        PSX_JUMP_TO(t);
    }
}

// Paced exchange, prologue: frame of 0x28 bytes, s0 = record, s3 = byte.
PSX_GAME_ROUTINE(800392A8, 0x1c) {
    PSX_GAME_ENTRY(800392A8) {
        PSX_RESUME_DEFAULT(800392A8);
    }
    PSX_BLOCK(800392A8, 7);
    addiu<kLoadWalk>(ctx, SP, SP, -0x28);
    sw<kLoadWalk>(ctx, 0x800392ACu, S0, SP, 0x10);
    sw(ctx, 0x800392B0u, S3, SP, 0x1C);
    sw(ctx, 0x800392B4u, RA, SP, 0x20);
    sw(ctx, 0x800392B8u, S2, SP, 0x18);
    move(ctx, S0, A0);
    move(ctx, S3, A1);
    PSX_FALLTHROUGH_GAME(800392C4);
}

u64 g_pad_ack_wait_bulk_turns = 0;

namespace {

// One turn of the paced exchange's acknowledge wait (8003939C-80039410) with
// counter 2 at or past the time-out start: the mode and count reads, the
// elapsed units (shifted down by 3 unless the counter runs at 1/8 of the
// clock), the poll and time tests, the I_STAT test. Four device reads (the
// last I_STAT's), no store, no poll counted (the wait runs in the interrupt
// handler with interrupts disabled, whose block ends count none; a turn that
// counts polls is not this shape's and runs one at a time); t2 is the turn's
// own register.
constexpr PsxPollLoopShape::Block kAckTurnShiftBlocks[] = {
    {0x8003939Cu, 6}, {0x800393C8u, 5}, {0x800393DCu, 1}, {0x800393E0u, 4}, {0x800393F0u, 3}, {0x800393FCu, 6}};
constexpr PsxPollLoopShape::Block kAckTurnBlocks[] = {
    {0x8003939Cu, 6}, {0x800393C8u, 5}, {0x800393E0u, 4}, {0x800393F0u, 3}, {0x800393FCu, 6}};
constexpr PsxPollTurnsShape kAckTurnShift = {kAckTurnShiftBlocks, 6, ~(1u << T2), 0, 0, 0, 4, 0};
constexpr PsxPollTurnsShape kAckTurn = {kAckTurnBlocks, 5, ~(1u << T2), 0, 0, 0, 4, 0};
constexpr u32 kCounterRunsAtEighth = 0x200u, kCounterReachedFlags = 0x1800u;

// The turn counter 2's mode gives.
const PsxPollTurnsShape& ack_turn_shape() {
    u32 value = 0, target = 0, mode = 0;
    timers_get_debug(2, &value, &target, &mode, nullptr);
    return (mode & kCounterRunsAtEighth) ? kAckTurn : kAckTurnShift;
}

// Turns the wait's own tests allow from its head (t0 = start, t1 = limit,
// t2 = polls so far, t3 = 8 x limit): I_STAT bit 7 is clear (it changes only
// at a device event, which no bulk run reaches, but one may have come since
// the last turn's read); the counter is at or past the start, so each turn
// takes the path of the shape; no reached flag is up for the turns' mode
// reads to clear; turn k's poll count t2 + k stays below t3;
// the count stays short of start + limit units at every turn's last read,
// so at its own earlier count read too (the count only grows short of a
// reach, which the bound also stays short of).
u32 ack_turns_allowed(CPUState* ctx, u64 sync_ahead, u32 cost) {
    if (i_stat & 0x80u) return 0;
    const u32 start = ctx->gpr[T0];
    const s32 limit = (s32)ctx->gpr[T1];
    u32 value = 0, target = 0, mode = 0;
    timers_get_debug(2, &value, &target, &mode, nullptr);
    if (start > 0xFFFFu || limit <= 0 || value < start || (mode & kCounterReachedFlags) != 0) return 0;
    const s64 polls_left = (s64)(s32)ctx->gpr[T3] - (s64)(s32)ctx->gpr[T2] - 1;
    if (polls_left <= 0) return 0;
    const u64 stop = start + ((mode & kCounterRunsAtEighth) ? (u64)limit : 8ull * (u64)limit);
    if (stop <= value) return 0;
    // A stop past the counter's range: the wrap (or the target) bounds the run.
    const u64 before = timers_cycles_before_count(2, stop > 0xFFFFu ? 0 : (u16)stop);
    if (before <= sync_ahead) return 0;
    u64 most = (before - 1 - sync_ahead) / cost + 1;
    if ((u64)polls_left < most) most = (u64)polls_left;
    return most > 0xFFFFFFFFu ? 0xFFFFFFFFu : (u32)most;
}

// The turns' own effect: their polls counted in t2 (the reads change
// nothing a later read sees: no reach clears a flag).
void ack_turns_apply(CPUState* ctx, u32 n) {
    ctx->gpr[T2] += n;
    g_pad_ack_wait_bulk_turns += n;
}

constexpr PsxPollTurnsLoop kAckLoop = {ack_turns_allowed, ack_turns_apply};

}  // namespace

// Paced exchange, body: v0 = the byte received, or -2 when the byte or the
// acknowledge did not come within 400 units. The pause of 60 units comes
// before the command byte (not for a multitap); the third byte of a frame
// whose ID is 80h is acknowledged at once.
PSX_GAME_ROUTINE(800392C4, 0x260) {
    PsxPollTurns ack_turns;
    ack_turns.seen = 0;
    PSX_GAME_ENTRY(800392C4) {
        PSX_RESUME_AT(800392E4);
        PSX_RESUME_AT(800392F0);
        PSX_RESUME_AT(800392F4);
        PSX_RESUME_AT(80039300);
        PSX_RESUME_AT(80039318);
        PSX_RESUME_AT(80039320);
        PSX_RESUME_AT(80039328);
        PSX_RESUME_AT(80039330);
        PSX_RESUME_AT(8003933C);
        PSX_RESUME_AT(80039358);
        PSX_RESUME_AT(80039360);
        PSX_RESUME_AT(8003936C);
        PSX_RESUME_AT(80039370);
        PSX_RESUME_AT(80039388);
        PSX_RESUME_AT(8003939C);
        PSX_RESUME_AT(800393B4);
        PSX_RESUME_AT(800393C0);
        PSX_RESUME_AT(800393C4);
        PSX_RESUME_AT(800393C8);
        PSX_RESUME_AT(800393DC);
        PSX_RESUME_AT(800393E0);
        PSX_RESUME_AT(800393F0);
        PSX_RESUME_AT(800393FC);
        PSX_RESUME_AT(80039414);
        PSX_RESUME_AT(80039424);
        PSX_RESUME_AT(80039438);
        PSX_RESUME_AT(80039444);
        PSX_RESUME_AT(8003944C);
        PSX_RESUME_AT(80039454);
        PSX_RESUME_AT(80039474);
        PSX_RESUME_AT(8003947C);
        PSX_RESUME_AT(80039498);
        PSX_RESUME_AT(800394B4);
        PSX_RESUME_AT(800394C0);
        PSX_RESUME_AT(800394CC);
        PSX_RESUME_DEFAULT(800392C4);
    }
    PSX_BLOCK(800392C4, 8);
    sw(ctx, 0x800392C4u, S1, SP, 0x14);
    addiu(ctx, S1, ZERO, 0x88);
    lw(ctx, V0, S0, 0x3C);
    lbu<kLoadWalk>(ctx, V0, V0, 0);
    srl<kLoadWalk>(ctx, V0, V0, 4);
    addiu<kLoadWalk>(ctx, V1, ZERO, 8);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, V1);
        lbu(ctx, V1, S0, 0x44);
        PSX_BRANCH(t, 800392F4, 0x800392E4u);
    }
PSX_LABEL(800392E4):
    PSX_BLOCK(800392E4, 3);
    sltiu(ctx, V1, V1, 9);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800392F4, 0x800392F0u);
    }
PSX_LABEL(800392F0):
    PSX_BLOCK(800392F0, 1);
    addiu(ctx, S1, ZERO, 0x22);
PSX_LABEL(800392F4):
    PSX_BLOCK(800392F4, 3);
    addiu<kLoadWalk>(ctx, A0, ZERO, 0x190);
    jal<kLoadWalk>(ctx, 0x800392F8u);
    nop<kLoadWalk>(ctx);
    PSX_CALL(0x80039F34u);
PSX_LABEL(80039300):
    PSX_BLOCK(80039300, 6);
    sio_base(ctx, V0);
    lhu<kLoadWalk>(ctx, V0, V0, 4);
    andi<kLoadWalk>(ctx, V0, V0, 2);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039330, 0x80039318u);
    }
PSX_LABEL(80039318):
    PSX_BLOCK(80039318, 2);
    jal(ctx, 0x80039318u);
    nop(ctx);
    PSX_CALL(0x80039F54u);
PSX_LABEL(80039320):
    PSX_BLOCK(80039320, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039300, 0x80039328u);
    }
PSX_LABEL(80039328):
    PSX_BLOCK(80039328, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        addiu(ctx, V0, ZERO, -2);
        PSX_BRANCH(t, 800394CC, 0x80039330u);
    }
PSX_LABEL(80039330):
    PSX_BLOCK(80039330, 3);
    // The acknowledge time-out of 400 units; the received byte; the baud value
    // (0x22 at once for an ID with the high nibble 8 at reply index 0).
    addiu(ctx, A0, ZERO, 0x190);
    jal(ctx, 0x80039334u);
    nop(ctx);
    PSX_CALL(0x80039F34u);
PSX_LABEL(8003933C):
    PSX_BLOCK(8003933C, 7);
    sio_base(ctx, V0);
    lbu<kLoadWalk>(ctx, S2, V0, 0);
    lbu(ctx, V1, S0, 0x44);
    srl<kLoadWalk>(ctx, A0, S2, 4);
    {
        const bool t = bne<kLoadWalk>(ctx, V1, ZERO);
        addiu(ctx, A1, ZERO, 8);
        PSX_BRANCH(t, 8003936C, 0x80039358u);
    }
PSX_LABEL(80039358):
    PSX_BLOCK(80039358, 2);
    {
        const bool t = bne(ctx, A0, A1);
        nop(ctx);
        PSX_BRANCH(t, 8003936C, 0x80039360u);
    }
PSX_LABEL(80039360):
    PSX_BLOCK(80039360, 3);
    addiu(ctx, A2, ZERO, 0x22);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        sh(ctx, 0x80039368u, A2, V0, 0xE);
        PSX_BRANCH(t, 80039370, 0x8003936Cu);
    }
PSX_LABEL(8003936C):
    PSX_BLOCK(8003936C, 1);
    sh(ctx, 0x8003936Cu, S1, V0, 0xE);
PSX_LABEL(80039370):
    PSX_BLOCK(80039370, 6);
    // I_STAT bit 7: no time-out test when it is already set.
    istat_base(ctx, V0);
    lw<kLoadWalk>(ctx, V0, V0, 0);
    andi<kLoadWalk>(ctx, V0, V0, 0x80);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039414, 0x80039388u);
    }
PSX_LABEL(80039388):
    PSX_BLOCK(80039388, 5);
    // The inline check: start and limit loaded once, at most 8 x limit passes.
    lui(ctx, A1, hi(kTimeoutStart));
    lw(ctx, T0, A1, lo(kTimeoutStart));
    lw<kLoadWalk>(ctx, T1, A1, lo(kTimeoutLimit));
    sll<kLoadWalk>(ctx, T3, T1, 3);
    move<kLoadWalk>(ctx, T2, ZERO);
PSX_LABEL(8003939C):
    // Turns between device events in bulk.
    psx_poll_turns_ahead(ctx, &ack_turns, ack_turn_shape(), kAckLoop);
    PSX_BLOCK(8003939C, 6);
    lui<kLoadWalk>(ctx, A0, 0x1F80);
    lhu<kLoadWalk>(ctx, V0, A0, 0x1124);
    lhu(ctx, V0, A0, 0x1120);
    slt<kLoadWalk>(ctx, V1, V0, T0);
    {
        const bool t = beq<kLoadWalk>(ctx, V1, ZERO);
        lui<kLoadWalk>(ctx, A2, 1);
        PSX_BRANCH(t, 800393C8, 0x800393B4u);
    }
PSX_LABEL(800393B4):
    PSX_BLOCK(800393B4, 3);
    lhu(ctx, V1, A0, 0x1128);
    {
        const bool t = beq<kLoadWalk>(ctx, V1, ZERO);
        nop<kLoadWalk>(ctx);
        PSX_BRANCH(t, 800393C4, 0x800393C0u);
    }
PSX_LABEL(800393C0):
    PSX_BLOCK(800393C0, 1);
    move(ctx, A2, V1);
PSX_LABEL(800393C4):
    PSX_BLOCK(800393C4, 1);
    addu<kLoadWalk>(ctx, V0, V0, A2);
PSX_LABEL(800393C8):
    PSX_BLOCK(800393C8, 5);
    lhu(ctx, V1, A0, 0x1124);
    subu<kLoadWalk>(ctx, V0, V0, T0);
    andi<kLoadWalk>(ctx, V1, V1, 0x200);
    {
        const bool t = bne(ctx, V1, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800393E0, 0x800393DCu);
    }
PSX_LABEL(800393DC):
    PSX_BLOCK(800393DC, 1);
    sra(ctx, V0, V0, 3);
PSX_LABEL(800393E0):
    PSX_BLOCK(800393E0, 4);
    addiu(ctx, T2, T2, 1);
    slt(ctx, V1, T2, T3);
    {
        const bool t = beq(ctx, V1, ZERO);
        addiu(ctx, V1, ZERO, -2);
        PSX_BRANCH(t, 800394CC, 0x800393F0u);
    }
PSX_LABEL(800393F0):
    PSX_BLOCK(800393F0, 3);
    slt(ctx, V0, V0, T1);
    {
        const bool t = beq(ctx, V0, ZERO);
        addiu(ctx, V0, ZERO, -2);
        PSX_BRANCH(t, 800394CC, 0x800393FCu);
    }
PSX_LABEL(800393FC):
    PSX_BLOCK(800393FC, 6);
    istat_base(ctx, V0);
    lw<kLoadWalk>(ctx, V0, V0, 0);
    andi<kLoadWalk>(ctx, V0, V0, 0x80);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003939C, 0x80039414u);
    }
PSX_LABEL(80039414):
    PSX_BLOCK(80039414, 4);
    // The pause of 60 units before the command byte.
    lbu(ctx, V0, S0, 0xE8);
    addiu<kLoadWalk>(ctx, V1, ZERO, 8);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 80039454, 0x80039424u);
    }
PSX_LABEL(80039424):
    PSX_BLOCK(80039424, 5);
    load_word(ctx, V0, kByteStep);
    addiu<kLoadWalk>(ctx, V1, ZERO, 2);
    {
        const bool t = bne<kLoadWalk>(ctx, V0, V1);
        nop(ctx);
        PSX_BRANCH(t, 80039454, 0x80039438u);
    }
PSX_LABEL(80039438):
    PSX_BLOCK(80039438, 3);
    addiu(ctx, A0, ZERO, 0x3C);
    jal(ctx, 0x8003943Cu);
    nop(ctx);
    PSX_CALL(0x80039F34u);
PSX_LABEL(80039444):
    PSX_BLOCK(80039444, 2);
    jal(ctx, 0x80039444u);
    nop(ctx);
    PSX_CALL(0x80039F54u);
PSX_LABEL(8003944C):
    PSX_BLOCK(8003944C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 80039444, 0x80039454u);
    }
PSX_LABEL(80039454):
    PSX_BLOCK(80039454, 8);
    // Send; the third byte of a frame with ID 80h is acknowledged at once.
    sio_base(ctx, V0);
    sb<kLoadWalk>(ctx, 0x8003945Cu, S3, V0, 0);
    load_word(ctx, V1, kByteStep);
    addiu<kLoadWalk>(ctx, A0, ZERO, 3);
    {
        const bool t = bne<kLoadWalk>(ctx, V1, A0);
        addiu(ctx, A0, ZERO, 0x80);
        PSX_BRANCH(t, 80039498, 0x80039474u);
    }
PSX_LABEL(80039474):
    PSX_BLOCK(80039474, 2);
    {
        const bool t = bne(ctx, S2, A0);
        nop(ctx);
        PSX_BRANCH(t, 80039498, 0x8003947Cu);
    }
PSX_LABEL(8003947C):
    PSX_BLOCK(8003947C, 7);
    istat_base(ctx, V1);
    addiu(ctx, A0, ZERO, -0x81);
    sw(ctx, 0x80039488u, A0, V1, 0);
    lhu(ctx, V1, V0, 0xA);
    ori(ctx, V1, V1, 0x10);
    sh(ctx, 0x80039494u, V1, V0, 0xA);
PSX_LABEL(80039498):
    PSX_BLOCK(80039498, 7);
    // transmit_index + 1; the byte stored unless reply_index is 0xFF;
    // reply_index + 1 (0xFF becomes 0).
    lbu(ctx, V0, S0, 0x45);
    addiu<kLoadWalk>(ctx, V0, V0, 1);
    sb<kLoadWalk>(ctx, 0x800394A0u, V0, S0, 0x45);
    lbu(ctx, V1, S0, 0x44);
    addiu<kLoadWalk>(ctx, A0, ZERO, 0xFF);
    {
        const bool t = beq<kLoadWalk>(ctx, V1, A0);
        nop(ctx);
        PSX_BRANCH(t, 800394C0, 0x800394B4u);
    }
PSX_LABEL(800394B4):
    PSX_BLOCK(800394B4, 3);
    lw(ctx, V0, S0, 0x3C);
    addu<kLoadWalk>(ctx, V0, V0, V1);
    sb<kLoadWalk>(ctx, 0x800394BCu, S2, V0, 0);
PSX_LABEL(800394C0):
    PSX_BLOCK(800394C0, 3);
    addiu(ctx, V1, V1, 1);
    sb(ctx, 0x800394C4u, V1, S0, 0x44);
    move(ctx, V0, S2);
PSX_LABEL(800394CC):
    PSX_BLOCK(800394CC, 7);
    lw(ctx, RA, SP, 0x20);
    lw<kLoadWalk>(ctx, S3, SP, 0x1C);
    lw<kLoadWalk>(ctx, S2, SP, 0x18);
    lw<kLoadWalk>(ctx, S1, SP, 0x14);
    lw<kLoadWalk>(ctx, S0, SP, 0x10);
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);
        addiu<kLoadWalk>(ctx, SP, SP, 0x28);
        PSX_JUMP_TO(t);
    }
}

// Acknowledge wait (a time-out started by the caller): I_STAT bit 7 cleared,
// then while the acknowledge line (status bit 7) is set the time-out is
// checked; v0 = 0 when it ran out, else control bit 4 set and v0 = 1.
PSX_GAME_ROUTINE(80039524, 0x8c) {
    PSX_GAME_ENTRY(80039524) {
        PSX_RESUME_AT(8003953C);
        PSX_RESUME_AT(80039554);
        PSX_RESUME_AT(8003955C);
        PSX_RESUME_AT(80039564);
        PSX_RESUME_AT(8003956C);
        PSX_RESUME_AT(80039584);
        PSX_RESUME_DEFAULT(80039524);
    }
    PSX_BLOCK(80039524, 6);
    addiu(ctx, SP, SP, -0x18);
    sw(ctx, 0x80039528u, RA, SP, 0x10);
    istat_base(ctx, V0);
    addiu<kLoadWalk>(ctx, V1, ZERO, -0x81);
    sw<kLoadWalk>(ctx, 0x80039538u, V1, V0, 0);
PSX_LABEL(8003953C):
    PSX_BLOCK(8003953C, 6);
    sio_base(ctx, V0);
    lhu<kLoadWalk>(ctx, V0, V0, 4);
    andi<kLoadWalk>(ctx, V0, V0, 0x80);
    {
        const bool t = beq<kLoadWalk>(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003956C, 0x80039554u);
    }
PSX_LABEL(80039554):
    PSX_BLOCK(80039554, 2);
    jal(ctx, 0x80039554u);
    nop(ctx);
    PSX_CALL(0x80039F54u);
PSX_LABEL(8003955C):
    PSX_BLOCK(8003955C, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 8003953C, 0x80039564u);
    }
PSX_LABEL(80039564):
    PSX_BLOCK(80039564, 2);
    {
        const bool t = beq(ctx, ZERO, ZERO);
        move(ctx, V0, ZERO);
        PSX_BRANCH(t, 80039584, 0x8003956Cu);
    }
PSX_LABEL(8003956C):
    PSX_BLOCK(8003956C, 6);
    sio_base(ctx, V0);
    lhu<kLoadWalk>(ctx, V1, V0, 0xA);
    ori<kLoadWalk>(ctx, V1, V1, 0x10);
    sh<kLoadWalk>(ctx, 0x8003957Cu, V1, V0, 0xA);
    addiu(ctx, V0, ZERO, 1);
PSX_LABEL(80039584):
    PSX_BLOCK(80039584, 4);
    lw(ctx, RA, SP, 0x10);
    addiu<kLoadWalk>(ctx, SP, SP, 0x18);
    // The return's delay slot is an entry of its own (0x800395B0).
    {
        const u32 t = jr<kLoadWalk>(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}

// The no-operation in the delay slot of the acknowledge wait's return.
PSX_GAME_ROUTINE(800395B0, 0x4) {
    PSX_GAME_ENTRY(800395B0) {
        PSX_RESUME_DEFAULT(800395B0);
    }
    PSX_BLOCK(800395B0, 1);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(800395B4);
}

// Receive-ready wait: polls until a received byte is ready; v0 = 2.
PSX_GAME_ROUTINE(800395B4, 0x1c) {
    PSX_GAME_ENTRY(800395B4) {
        PSX_RESUME_AT(800395C0);
        PSX_RESUME_DEFAULT(800395B4);
    }
    PSX_BLOCK(800395B4, 3);
    sio_base(ctx, V1);
    nop(ctx);
PSX_LABEL(800395C0):
    PSX_BLOCK(800395C0, 5);
    lhu(ctx, V0, V1, 4);
    nop(ctx);
    andi(ctx, V0, V0, 2);
    {
        const bool t = beq(ctx, V0, ZERO);
        nop(ctx);
        PSX_BRANCH(t, 800395C0, 0x800395D4u);
    }
    PSX_FALLTHROUGH_GAME(800395D4);
}

// The no-operation in the delay slot of the wait loop's branch.
PSX_GAME_ROUTINE(800395D0, 0x4) {
    PSX_GAME_ENTRY(800395D0) {
        PSX_RESUME_DEFAULT(800395D0);
    }
    PSX_BLOCK(800395D0, 1);
    nop(ctx);
    PSX_FALLTHROUGH_GAME(800395D4);
}

PSX_GAME_ROUTINE(800395D4, 0x8) {
    PSX_GAME_ENTRY(800395D4) {
        PSX_RESUME_DEFAULT(800395D4);
    }
    PSX_BLOCK(800395D4, 2);
    {
        const u32 t = jr(ctx, RA);
        nop(ctx);
        PSX_JUMP_TO(t);
    }
}
