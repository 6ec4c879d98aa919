// What the display and primitive tests share: the guest addresses of the
// buffer records, the work area and the display state, and a machine with
// scratchpad and halfword access and a small work area of its own.
#pragma once

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "harness/game_machine.h"
#include "runtime/memory/memory.h"

namespace game_test {

// Buffer records and their fields.
constexpr u32 kRec0 = 0x800828C0u, kRec1 = 0x80082960u, kDisp0 = 0x8008291Cu, kDisp1 = 0x800829BCu;
// Work area (scratchpad offsets from 0x1F800000).
constexpr u32 kScratch = 0x1F800000u, kEndPtr = 0xB0u, kOtLen = 0xB4u;
// Game display state and data words.
constexpr u32 kDispW = 0x8007F990u, kDispH = 0x8007F992u, kDist = 0x8007F994u, kIndex = 0x8007F996u,
              kDispX = 0x8007F998u, kDispY = 0x8007F99Au, kStandard = 0x8007F99Cu, kScale = 0x8007F9A0u,
              kMatrix = 0x8007F9B0u, kWide = 0x8007F9F8u;
constexpr u32 kScreenW = 0x8007B980u, kScreenH = 0x8007B970u, kDistSetting = 0x8007B9C8u, kReady = 0x8007B974u,
              kCurRec = 0x8007B9C0u, kSpriteCount = 0x8007BA14u, kStep = 0x8007B8E0u, kStepCount = 0x8007BA00u,
              kOtLenWord = 0x8007B920u;
constexpr u32 kTpageTable = 0x8007BBA8u, kClutTable = 0x80084F90u;
// Capacity words.
constexpr u32 kCapTq = 0x8007B958u, kCapGtq = 0x8007B95Cu, kCapSprite = 0x8007B8F4u, kCapRes40a = 0x8007B9A0u,
              kCapTtri = 0x8007B994u, kCapRes40b = 0x8007B99Cu, kCapFq = 0x8007B948u, kCapGtri = 0x8007B944u,
              kCapGq = 0x8007B94Cu, kCapRes20 = 0x8007B92Cu, kCapRes28 = 0x8007B964u;
// Callees.
constexpr u32 kVsync = 0x80029018u, kDrawSync = 0x8002AC24u, kOtClear = 0x8002B048u, kListSend = 0x8002B218u,
              kDrawPut = 0x8002B288u, kDispPut = 0x8002B454u, kSpriteSetup = 0x8002DBE8u, kAlloc = 0x8001386Cu,
              kFree = 0x800139F8u, kPrintf = 0x8002797Cu, kGteStart = 0x8002E020u, kGteOffset = 0x8002E528u,
              kGteDist = 0x8002E548u, kVideoMode = 0x80029DF8u, kDrawFill = 0x8002D988u, kDispFill = 0x8002DA48u,
              kRotMatrix = 0x8002E558u, kScaleCols = 0x8002E3E8u, kFill = 0x8002ADA8u, kDisplayOn = 0x8002AB8Cu;
// Routines.
constexpr u32 kPoolSetup = 0x80010EB8u, kPoolSetupBody = 0x80010EC0u, kPoolFail = 0x8001113Cu,
              kRelease = 0x80011168u, kEnvSetup = 0x80011AC0u, kEnvTwin = 0x80011BF8u, kEnvSame = 0x80011D30u,
              kModeAny = 0x80011334u, kMode368 = 0x80011648u, kMode512 = 0x80011880u, kReinit = 0x80011530u,
              kClearBg = 0x80011E68u, kClearColour = 0x80011F04u, kReset = 0x80011FB4u, kEmpty = 0x8001205Cu,
              kFlip = 0x8001206Cu, kSpriteInit = 0x8001218Cu, kWorkArea = 0x800121F8u, kDebugScreen = 0x80012EB4u;

class DisplayMachine : public GameMachine {
protected:
    // Runs a routine with the game's gp, as every caller in the game has it.
    u32 run(u32 entry, std::vector<u32> args = {}, std::vector<u32> stack = {}) {
        ctx.gpr[28] = 0x8007B888u;
        return GameMachine::run(entry, std::move(args), std::move(stack));
    }
    u32 sp32(u32 off) const { return psx_read_word(kScratch + off); }
    void sp_put(u32 off, u32 v) { psx_write_word(kScratch + off, v); }
    u16 sp16(u32 off) const { return (u16)(psx_read_word(kScratch + (off & ~3u)) >> (8 * (off & 2))); }
    void sp_put16(u32 off, u16 v) {
        const u32 a = kScratch + (off & ~3u), sh = 8 * (off & 2);
        psx_write_word(a, (psx_read_word(a) & ~(0xFFFFu << sh)) | (u32)v << sh);
    }
    u16 ram16(u32 a) const { return (u16)(ram8(a) | ram8(a + 1) << 8); }
    s16 rams16(u32 a) const { return (s16)ram16(a); }
    void poke16(u32 a, u16 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    // The calls to one callee, in order.
    std::vector<GuestCall> calls_to(u32 callee) const {
        std::vector<GuestCall> out;
        for (const GuestCall& c : calls)
            if (c.callee == callee) out.push_back(c);
        return out;
    }
    std::vector<u32> callees() const {
        std::vector<u32> out;
        for (const GuestCall& c : calls) out.push_back(c.callee);
        return out;
    }
    // Hex dump of guest bytes (RAM) and of scratchpad words, for the re-entry results.
    std::string dump(u32 a, u32 n) const {
        std::ostringstream o;
        o << std::hex;
        for (u32 i = 0; i < n; ++i) o << (int)ram8(a + i) << ',';
        return o.str();
    }
    std::string dump_scratch(u32 lo, u32 hi) const {
        std::ostringstream o;
        o << std::hex;
        for (u32 off = lo; off < hi; off += 4) o << sp32(off) << ',';
        return o.str();
    }
    // The calls of played callees with the arguments they take (a0, and a1
    // for the ordering-table clear and the fill). A callee left to run is
    // recorded again when its run is left at its dispatch and resumed, so
    // those (the ones named) are not part of a result.
    std::string dump_calls(const std::vector<u32>& running = {}) const {
        std::ostringstream o;
        o << std::hex;
        for (const GuestCall& c : calls) {
            if (std::find(running.begin(), running.end(), c.callee) != running.end()) continue;
            // Routines without arguments: their a0 is whatever the caller left.
            static const u32 no_args[] = {0x8002E020u, 0x80011FB4u, 0x80011AC0u, 0x80011880u, 0x80011E68u,
                                          0x80010EB8u, 0x8001113Cu};
            o << c.callee << '(';
            if (std::find(std::begin(no_args), std::end(no_args), c.callee) == std::end(no_args)) o << c.a[0];
            if (c.callee == 0x8002B048u || c.callee == 0x8002ADA8u)
                o << ',' << c.a[1] << ',' << (c.callee == 0x8002ADA8u ? c.a[2] : 0) << ','
                  << (c.callee == 0x8002ADA8u ? c.a[3] : 0);
            o << ") ";
        }
        return o.str();
    }
};

}  // namespace game_test
