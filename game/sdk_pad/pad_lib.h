// Guest addresses of the controller library's state (its word block in the
// initialised data and its records, areas and time-out words in the
// zero-initialised data) and the two-instruction forms the routines use to
// reach them (lui of the rounded upper half, then the signed lower half).
#pragma once

#include "runtime/cpu/translated_kit.h"

// Turns of the paced exchange's acknowledge wait run in bulk (its loop head,
// game/sdk_sio/byte_exchange.cpp), for the benchmarks and tests.
extern "C" u64 g_pad_ack_wait_bulk_turns;

namespace pad_lib {

constexpr u32 hi(u32 a) { return ((a + 0x8000u) >> 16) & 0xFFFFu; }
constexpr s32 lo(u32 a) { return (s32)(s16)(u16)(a & 0xFFFFu); }

// The library's word block.
constexpr u32 kIrqRegs = 0x8007A540u, kConnectorStatus = 0x8007A550u, kStepSioPtr = 0x8007A558u,
              kHookInterruptStep = 0x8007A568u, kHookRecordReset = 0x8007A56Cu, kHookTransmitByte = 0x8007A570u,
              kHookActuatorOutput = 0x8007A574u, kHookRecordLookup = 0x8007A57Cu, kHookCommandStep = 0x8007A580u,
              kHookPortCheck = 0x8007A584u, kHookReply = 0x8007A588u, kHookCommandShift = 0x8007A58Cu,
              kHookVblank = 0x8007A590u, kFrameHookB = 0x8007A594u, kFrameHookA = 0x8007A598u,
              kRecordBase = 0x8007A59Cu, kRunning = 0x8007A5A0u, kFrameHookEnable = 0x8007A5A4u,
              kCurrentConnector = 0x8007A5A8u, kByteStep = 0x8007A5ACu, kActuatorPower = 0x8007A5B0u,
              kMultitapEnabled = 0x8007A5B4u, kFirstConnector = 0x8007A5B8u, kLastConnector = 0x8007A5BCu,
              kPendingReplies = 0x8007A5C0u, kIrqRecord = 0x8007A5C8u, kVblankSeen = 0x8007A5D8u,
              kIstatPtr = 0x8007A5DCu, kSioPtr = 0x8007A5E0u, kDataBytesLeft = 0x8007A5E4u,
              kSlotStepsWanted = 0x8007A5E8u, kMultitapActive = 0x8007A5ECu, kStepTable = 0x8007A5F0u;

// Records, areas and time-out words.
constexpr u32 kRecord0 = 0x8009E150u, kSlots0 = 0x8009E330u, kSlots1 = 0x8009E6F0u, kReplyArea0 = 0x8009EAB0u,
              kTransmitArea0 = 0x8009EAF8u, kComboFillPtr = 0x8009EB40u, kTimeoutStart = 0x8009EB44u,
              kTimeoutLimit = 0x8009EB48u, kTimeoutPolls = 0x8009EB4Cu, kSkipCount = 0x8009EB50u;

// Root counter 2.
constexpr u32 kCounter2 = 0x1F801120u;

// rt = the word at addr (rt also carries the upper half).
inline void load_word(CPUState* c, u32 rt, u32 addr) {
    psx_kit::lui(c, rt, hi(addr));
    psx_kit::lw(c, rt, rt, lo(addr));
}
// The word at addr = rt, through at.
inline void store_word(CPUState* c, u32 pc, u32 rt, u32 addr) {
    psx_kit::lui(c, psx_kit::AT, hi(addr));
    psx_kit::sw(c, pc, rt, psx_kit::AT, lo(addr));
}
// rt = addr.
inline void load_address(CPUState* c, u32 rt, u32 addr) {
    psx_kit::lui(c, rt, hi(addr));
    psx_kit::addiu(c, rt, rt, lo(addr));
}

// A byte store into the game's receive buffer (its pointer in buf): a record
// whose buffer is 0 has none, so nothing is stored; the word still takes its
// cycle.
inline void sb_receive(CPUState* c, u32 pc, u32 rt, u32 base, s32 off, u32 buf) {
    if (c->gpr[buf] == 0)
        psx_kit::nop(c);
    else
        psx_kit::sb(c, pc, rt, base, off);
}

}  // namespace pad_lib
