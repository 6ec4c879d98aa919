// Shared fixture of the controller library's tests: its addresses, record
// helpers and a text of the state a case leaves, for the re-entry driver.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "harness/game_machine.h"
#include "sdk_start/calls.h"

namespace game_test {

namespace pad {
constexpr u32 kInit = 0x80037798u, kStart = 0x80037668u, kStop = 0x80037734u, kReset = 0x80037A10u,
              kPortCheck = 0x80038980u, kByteClear = 0x80038A38u, kLookup = 0x80037F6Cu,
              kCommandStep = 0x80037FDCu, kTransmitByte = 0x80037BE0u, kActuatorOutput = 0x80037CF0u,
              kTest = 0x80038A68u, kHandler = 0x80038AD0u, kSetUp = 0x80038C60u, kByteStep = 0x80038F94u,
              kPlain = 0x80039084u, kPaced = 0x800392A8u, kAckWait = 0x80039524u, kRxWait = 0x800395B4u,
              kStore = 0x800395DCu, kQueryStep = 0x800395ECu, kBuild43 = 0x80039E8Cu, kBuild45 = 0x80039EACu,
              kBuild4C = 0x80039EC0u, kBuild46 = 0x80039EE0u, kBuild47 = 0x80039F00u, kBuild4B = 0x80039F20u,
              kTimeoutStart = 0x80039F34u, kTimeoutCheck = 0x80039F54u, kEntry0 = 0x80039FF4u,
              kEntry1 = 0x8003A03Cu, kEntry2 = 0x8003A114u, kEntry3 = 0x8003A1C0u, kEntry4 = 0x8003A2DCu;
// The connector step, reply handler and command shift (played by the frame tests).
constexpr u32 kConnectorStep = 0x80037A84u, kReplyHandler = 0x8003824Cu, kCommandShift = 0x80037B9Cu;
constexpr u32 kEnterCritical = 0x80028FC8u, kLeaveCritical = 0x80028FD8u, kC0A = 0x80029298u;
// Words.
constexpr u32 kIrqRegs = 0x8007A540u, kConnectorStatus = 0x8007A550u, kHooks = 0x8007A568u,
              kHookVblank = 0x8007A590u, kFrameHookB = 0x8007A594u, kFrameHookA = 0x8007A598u,
              kRecordBase = 0x8007A59Cu, kRunning = 0x8007A5A0u, kFrameHookEnable = 0x8007A5A4u,
              kCurrent = 0x8007A5A8u, kByteStepWord = 0x8007A5ACu, kPower = 0x8007A5B0u,
              kMultitapEnabled = 0x8007A5B4u, kFirst = 0x8007A5B8u, kLast = 0x8007A5BCu, kPending = 0x8007A5C0u,
              kIrqRecord = 0x8007A5C8u, kVblankSeen = 0x8007A5D8u, kDataBytesLeft = 0x8007A5E4u,
              kSlotStepsWanted = 0x8007A5E8u, kMultitapActive = 0x8007A5ECu, kStepTable = 0x8007A5F0u;
// The ten records end where the reply area begins: 0x8009E150 + 10 * 0xF0 = 0x8009EAB0. Reply and
// transmit areas take 0x23 bytes per connector, so connector 1's replies start at 0x8009EAD3.
constexpr u32 kRecord0 = 0x8009E150u, kReplyArea0 = 0x8009EAB0u, kTransmitArea0 = 0x8009EAF8u,
              kTimeoutStartWord = 0x8009EB44u, kTimeoutLimitWord = 0x8009EB48u, kSkipCount = 0x8009EB50u;
constexpr u32 kSioData = 0x1F801040u, kSioStat = 0x1F801044u, kSioMode = 0x1F801048u, kSioCtrl = 0x1F80104Au,
              kSioBaud = 0x1F80104Eu, kIStat = 0x1F801070u, kIMask = 0x1F801074u;
// Record fields.
enum : u32 {
    // Byte offsets into one 0xF0-byte record. Connector and slot records share the layout, but
    // init leaves kSlotRecords 0 in a slot record and makes a connector record its own kParent.
    // The tests read the pointers as words, kCurrentModeId as a halfword, and kState and kCommand
    // as single bytes.
    kModeTable = 0x00, kActuatorInfo = 0x04, kComboTable = 0x08, kSlotRecords = 0x0C, kParent = 0x10,
    kStepFn = 0x14, kDoneFn = 0x18, kActuatorMap = 0x20, kCommandArg = 0x24, kActuatorData = 0x28,
    kCommandData = 0x2C, kReceiveBuffer = 0x30, kActuatorDataLen = 0x34, kReceiveLen = 0x35,
    kCommandDataLen = 0x36, kCommand = 0x37, kLastCommand = 0x38, kPrevCommand = 0x39, kReplyBuffer = 0x3C,
    kTransmitBuffer = 0x40, kReplyIndex = 0x44, kTransmitIndex = 0x45, kState = 0x46, kQueryIndex = 0x47,
    kPhase = 0x49, kHoldFlag = 0x50, kActuatorEnable = 0x57, kActuatorSlots = 0x5D, kModeCount = 0xE3,
    kCurrentMode = 0xE4, kCurrentModeId = 0xE6, kType = 0xE8, kActuatorCount = 0xE9, kComboCount = 0xEA
};
// c must be 0 or 1 and is not checked: rec(2) would give 0x8009E330, the first slot record of
// connector 0.
inline u32 rec(u32 c) { return kRecord0 + c * 0xF0u; }
// 0x1E0 steps over the two connector records and 0x3C0 over four slot records, so slot(1, 3) is
// 0x8009E330 + 0x3C0 + 0x2D0 = 0x8009E9C0.
inline u32 slot(u32 c, u32 s) { return kRecord0 + 0x1E0u + c * 0x3C0u + s * 0xF0u; }
}  // namespace pad

class PadMachine : public GameMachine {
protected:
    // A fresh machine with the library laid out by its own init (game buffers
    // at 0x80100000 and 0x80100100), interrupts off.
    void fresh(bool with_init = true) {
        reset_game();
        // Bit 0 of SR is the current interrupt enable. A test that wants a VBlank delivered has to
        // set it again.
        ctx.cop0[PSX_COP0_SR] &= ~1u;
        if (with_init) {
            calls.clear();
            run(pad::kInit, {0x80100000u, 0x80100100u});
            // Init's own calls are dropped, so calls_text() reports the case alone.
            calls.clear();
        }
    }
public:
    u8 byte(u32 a) const { return ram8(a); }
    void put8(u32 a, u8 v) { poke_bytes(a, {v}); }
    // Low byte first, as the guest is little-endian; half() puts the bytes together in the same
    // order.
    void put16(u32 a, u16 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    u32 half(u32 a) const { return ram8(a) | (u32)ram8(a + 1) << 8; }
    // The I/O writes of the log as a text (address:value/width).
    std::string io_text(u32 lo = 0x1F801040u, u32 hi = 0x1F801080u) const {
        std::ostringstream s;
        s << std::hex;
        // The range is half open and an entry shows just the low address byte: 0x1003 written to
        // 0x1F80104A as 16 bits gives "4a:1003/16 ". The width is decimal, and std::hex must be
        // restored for the next entry because the base sticks to the stream.
        for (const IoWrite& w : g_mmio.writes)
            if (w.address >= lo && w.address < hi) s << (w.address & 0xFF) << ":" << w.value << "/" << std::dec << w.bits << std::hex << " ";
        return s.str();
    }
    std::string bytes_text(u32 a, u32 n) const {
        std::ostringstream s;
        s << std::hex;
        // The cast makes the byte print as a number, not a character. There is no zero padding:
        // 0x0A reads "a ", and expected texts must be written that way.
        for (u32 i = 0; i < n; ++i) s << (u32)ram8(a + i) << " ";
        return s.str();
    }
    std::string calls_text() const { return distinct_calls_text(calls); }

protected:
    // Replaces whatever answers were set for the register before; it does not append.
    void sio_answers(u32 reg, std::deque<u32> v) { g_mmio.answers[reg] = std::move(v); }
    // fresh() resets neither this nor seen_hooks, so a set-up that is run again must do so itself.
    u32 step_result = 0;      // what a played command step returns
    std::string seen_hooks;   // hooks a case saw, in order
};

}  // namespace game_test
