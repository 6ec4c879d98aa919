// The machine of the initialisation, drawing and title-screen tests: the game
// harness with halfword access and the call record shown as text.
#pragma once

#include <sstream>
#include <string>

#include "harness/game_machine.h"
#include "runtime/memory/memory.h"

namespace game_test {

constexpr u32 kDrawGp = 0x8007B888u;

class DrawMachine : public GameMachine {
protected:
    u16 ram16(u32 a) const { return (u16)(ram8(a) | ram8(a + 1) << 8); }
    void poke16(u32 a, u16 v) { put_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    // Words anywhere in the memory map (the scratchpad among them).
    static u32 word(u32 a) { return psx_read_word(a); }
    static void set_word(u32 a, u32 v) { psx_write_word(a, v); }
    u32 go(u32 entry, std::vector<u32> args = {}, std::vector<u32> stack = {}) {
        ctx.gpr[28] = kDrawGp;
        return run(entry, std::move(args), std::move(stack));
    }
    // One call as "callee(a0,a1,...)" in hexadecimal with n register
    // arguments and s stack words.
    static std::string call_text(const GuestCall& c, int n, int s = 0) {
        std::ostringstream o;
        o << std::hex << c.callee << "(";
        for (int i = 0; i < n; ++i) o << (i ? "," : "") << c.a[i];
        for (int i = 0; i < s; ++i) o << (i + n ? "," : "") << c.stack[i];
        o << ")";
        return o.str();
    }
};

}  // namespace game_test
