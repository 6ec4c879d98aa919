// What the main and top-level loop tests share: the guest addresses of the
// game's words, records and callees, and a machine with halfword access,
// call filters and a scripted random number generator.
#pragma once

#include <deque>
#include <sstream>
#include <string>
#include <vector>

#include "harness/game_machine.h"

namespace game_test {

constexpr u32 kGp = 0x8007B888u;
// Words and records.
constexpr u32 kBoxCount = 0x8007BAACu, kBoxes = 0x80090CF8u, kCursorX = 0x8008B8BCu, kCursorY = 0x8008B8BEu,
              kTarget = 0x8007BB1Cu, kRadius = 0x8007BAD4u, kFocus = 0x8008B8A0u, kLaunchCount = 0x8007BA94u,
              kSmCount = 0x8007BB68u, kFrameStep = 0x8007B9FCu, kPickups = 0x8008B8E8u, kVblank = 0x8007B900u,
              kDistSetting = 0x8007B9C8u, kHealth = 0x8008B8CCu, kHealthCount = 0x8007BAC8u;
// Callees.
constexpr u32 kRand = 0x8002788Cu, kSound = 0x800141B0u, kAward = 0x8001F2C8u, kLaunch = 0x8001EEF0u,
              kSine = 0x8002DEA8u, kProject = 0x80024818u, kStateMachine = 0x8001C128u;
// Routines.
constexpr u32 kMain = 0x80010000u, kSort = 0x8001AA44u, kEmpty = 0x8001B294u, kFocusReset = 0x8001B29Cu,
              kLaunchEntry = 0x8001BB24u, kLaunchBody = 0x8001BB28u, kSelect = 0x8001BBB0u, kCollect = 0x8001BC74u,
              kShot = 0x8001BF88u, kSmEntry = 0x8001C124u;

class LoopMachine : public GameMachine {
protected:
    std::deque<u32> rands;  // the values the played rand returns, in order (then 0)
    void SetUp() override {
        GameMachine::SetUp();
        ctx.gpr[28] = kGp;
    }
    void play_rand() {
        play(kRand, [this](GameMachine&) {
            ctx.gpr[2] = rands.empty() ? 0 : rands.front();
            if (!rands.empty()) rands.pop_front();
        });
    }
    void play_silent(std::initializer_list<u32> callees) {
        for (u32 c : callees) play(c, [](GameMachine&) {});
    }
    u16 ram16(u32 a) const { return (u16)(ram8(a) | ram8(a + 1) << 8); }
    s16 rams16(u32 a) const { return (s16)ram16(a); }
    void poke16(u32 a, u16 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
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
    std::string dump(u32 a, u32 n) const {
        std::ostringstream o;
        o << std::hex;
        for (u32 i = 0; i < n; ++i) o << (int)ram8(a + i) << ',';
        return o.str();
    }
    // The calls with the arguments each callee takes, for the re-entry
    // results (the other argument registers hold whatever the caller left).
    std::string dump_calls() const {
        std::ostringstream o;
        o << std::hex;
        for (const GuestCall& c : calls) {
            u32 n = 4;
            if (c.callee == kRand) n = 0;
            if (c.callee == kSine || c.callee == kAward) n = 1;
            if (c.callee == kProject) n = 2;
            if (c.callee == kLaunch) n = 3;
            o << c.callee << '(';
            for (u32 k = 0; k < n; ++k) o << c.a[k] << ',';
            o << ") ";
        }
        return o.str();
    }
    // A box record: edges, sort key and entity.
    void box(u32 i, s32 left, s32 top, s32 right, s32 bottom, u32 entity, s32 key = 0) {
        const u32 r = kBoxes + 32 * i;
        poke32(r + 8, (u32)left);
        poke32(r + 0xC, (u32)top);
        poke32(r + 0x10, (u32)right);
        poke32(r + 0x14, (u32)bottom);
        poke32(r + 0x18, (u32)key);
        poke32(r + 0x1C, entity);
    }
    void cursor(s16 x, s16 y) {
        poke16(kCursorX, (u16)x);
        poke16(kCursorY, (u16)y);
    }
};

}  // namespace game_test
