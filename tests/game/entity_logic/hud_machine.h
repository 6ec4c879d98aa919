// The play-screen overlay and bookkeeping routines on the game harness: gp
// set as the game keeps it, halfword helpers, the calls to one callee and a
// state text for the re-entry driver.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "harness/game_machine.h"
#include "sdk_start/calls.h"

namespace game_test {

constexpr u32 kGpValue = 0x8007B888u;

class HudMachine : public GameMachine {
protected:
    void fresh() {
        reset_game();
        ctx.cop0[PSX_COP0_SR] &= ~1u;
        ctx.gpr[28] = kGpValue;
    }
    u32 go_at(u32 entry, std::vector<u32> args = {}) {
        ctx.gpr[28] = kGpValue;
        return run(entry, std::move(args));
    }
    u16 half(u32 a) const { return (u16)(ram8(a) | ram8(a + 1) << 8); }
    void poke16(u32 a, u32 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    std::vector<GuestCall> calls_to(u32 callee) const {
        std::vector<GuestCall> out;
        for (const GuestCall& c : calls)
            if (c.callee == callee) out.push_back(c);
        return out;
    }
    // Words and halfwords named by the test, then the calls.
    std::string state_text(const std::vector<u32>& words, const std::vector<u32>& halves) const {
        std::ostringstream s;
        s << std::hex << "sp=" << ctx.gpr[29] << " ra=" << ctx.gpr[31] << " mem=";
        for (u32 a : words) s << a << ":" << ram32(a) << " ";
        for (u32 a : halves) s << a << ":" << half(a) << " ";
        s << "calls=" << distinct_calls_text(calls);
        return s.str();
    }
};

}  // namespace game_test
