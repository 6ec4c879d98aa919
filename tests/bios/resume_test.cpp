// Every routine with loops or calls, left at each of its block ends (as when
// an interrupt or a thread switch is taken there) and re-entered at the
// continuation address through the dispatcher and its resume point, ends with
// the same registers, memory and console output as an uninterrupted run.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bios/bios_machine.h"
#include "runtime/memory/memory.h"
#include "runtime/cpu/cpu_state.h"
#include "runtime/irq/interrupts.h"

namespace bios_test {
namespace {

// Runs a scenario once undisturbed to learn its numbered block ends, then once more for each end
// that is not the return to the caller, with the routine left or interrupted there, and compares
// the outcomes. Every run rebuilds the machine from reset, applies the scenario's setup, calls the
// entry and takes snapshots. g_block_ends links the runs: it carries the request into the call and
// the list of continuations out, so a test copies that list before the next run. T starts the
// 0x400 bytes of RAM that hold the scenarios' strings and tables.
constexpr u32 T = 0x801A0000u;

struct Scenario {
    // More than a label: the interrupt test skips scenarios whose name begins with "kernel ", so
    // renaming one can change which tests it takes part in.
    const char* name;
    u32 entry;
    // Writing class here declares Resume in the namespace ahead of its definition, which itself
    // needs Scenario.
    std::function<void(class Resume&)> setup;
};

struct Outcome {
    // Three windows taken after the same call: the scenario data at T, the stack around the
    // starting sp, and low RAM from 0xF00 to 0x1400. The registers are compared from data alone.
    Snapshot data, stack, low;
    std::string console;
};

class Resume : public BiosMachine {
public:
    // Arguments left out are written as zero, because the register presets in run() begin at
    // register 8 and do not cover a0-a3.
    void regs(u32 a0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0) {
        ctx.gpr[4] = a0;
        ctx.gpr[5] = a1;
        ctx.gpr[6] = a2;
        ctx.gpr[7] = a3;
    }
    void text(u32 a, const std::string& s) { poke_text(a, s); }
    void word(u32 a, u32 v) { poke32(a, v); }
    CPUState& cpu() { return ctx; }

    // Block ends count from 1. Zero for leave_at or raise_at asks for nothing, but any non-zero
    // raise_at also installs the kernel event and enables interrupts, so a baseline for
    // interrupted runs needs a number that is never reached.
    Outcome run(const Scenario& s, u32 leave_at, u32 raise_at = 0) {
        reset();
        if (raise_at != 0) {  // the kernel's VBlank counter handler makes this event ready
            kernel_call(0xB0, 0x0C, kernel_call(0xB0, 0x08, 0xF2000003u, 2, 0x2000, 0));
            // Drops whatever the two kernel calls recorded, so that number 1 is the first block
            // end of the routine under test.
            g_block_ends = BlockEnds{};
        }
        // The byte depends on the low address byte alone and 13 is odd, so 256 neighbouring bytes
        // all differ and a copy from a wrong offset shows. Offset 0x3C, for example, holds 0x3C *
        // 13 = 0x30C, cut to 0x0C.
        for (u32 a = T; a < T + 0x400; ++a) g_psx_ram[a & 0x1FFFFF] = (u8)(a * 13);
        // The fast fill scenarios have their destinations in this range; the constant background
        // makes a byte written outside the requested area stand out.
        for (u32 a = 0xF00; a < 0x1400; ++a) g_psx_ram[a] = 0x5A;
        ctx.gpr[29] = 0x801FFF00u;
        // Comes after the kernel calls, which use registers themselves. Distinct values, such as
        // 0x8077 in register 8, reveal a register lost or swapped on resuming.
        for (u32 r = 8; r < 26; ++r) ctx.gpr[r] = 0x1000u * r + 0x77;  // temporaries and saved registers
        if (raise_at != 0) {
            i_mask = 1;  // the kernel's VBlank handler acknowledges it and ends the exception
            ctx.cop0[PSX_COP0_SR] = 0x401;  // interrupts on, line 2 unmasked
        }
        // Runs after the presets so that a scenario can override them, as the A0 dispatcher does
        // with register 9 and the cache flush with SR.
        s.setup(*this);
        g_block_ends.leave_at = leave_at;
        g_block_ends.raise_at = raise_at;
        call(s.entry);
        Outcome o{snapshot(T, T + 0x400), snapshot(0x801FFE00u, 0x801FFF80u), snapshot(0xF00, 0x1400),
                  console_text()};
        return o;
    }
};

// k0 and k1 are the exception handler's when an interrupt was taken.
void expect_same(const Outcome& a, const Outcome& b, bool handler_ran = false) {
    // Register 0 is left out because it is hard-wired to zero.
    for (u32 r = 1; r < 32; ++r) {
        if (handler_ran && (r == 26 || r == 27)) continue;
        EXPECT_EQ(a.data.gpr[r], b.data.gpr[r]) << "register " << r;
    }
    EXPECT_EQ(a.data.hi, b.data.hi);
    EXPECT_EQ(a.data.lo, b.data.lo);
    // Also shows that the interrupt enable bits are back as they were after an exception return.
    EXPECT_EQ(a.data.sr, b.data.sr);
    EXPECT_TRUE(a.data.ram == b.data.ram) << "data";
    EXPECT_TRUE(a.stack.ram == b.stack.ram) << "stack";
    EXPECT_TRUE(a.low.ram == b.low.ram) << "low RAM";
    EXPECT_EQ(a.console, b.console);
}

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> list = {
        {"fast fill 0x1001 300", 0x540, [](Resume& m) { m.regs(0x1001, 0x1AB, 300); }},
        {"fast fill 0x1003 40", 0x540, [](Resume& m) { m.regs(0x1003, 0x1AB, 40); }},
        {"fast fill 0x1000 0x200", 0x540, [](Resume& m) { m.regs(0x1000, 0x1AB, 0x200); }},
        {"icache flush", 0xBFC057F0u, [](Resume& m) { m.cpu().cop0[PSX_COP0_SR] = 0x401; }},
        {"A0 dispatcher to strcmp", 0x2A80,
         [](Resume& m) {
             m.text(T, "abcx");
             m.text(T + 0x20, "abcd");
             m.regs(T, T + 0x20);
             // The function number goes in t1, where the preset had put 0x9077; 0x17 selects
             // strcmp in the A0 table.
             m.cpu().gpr[9] = 0x17;
         }},
        {"toupper", 0xBFC05858u, [](Resume& m) { m.regs(0x62); }},
        {"memchr", 0xBFC05894u, [](Resume& m) { m.text(T, "abcdef"); m.regs(T, 'e', 6); }},
        {"strcat", 0xBFC058C8u, [](Resume& m) { m.text(T, "ab"); m.text(T + 0x20, "cde"); m.regs(T, T + 0x20); }},
        {"strcpy", 0xBFC0590Cu, [](Resume& m) { m.text(T + 0x20, "cde"); m.regs(T, T + 0x20); }},
        {"strncpy", 0xBFC05930u, [](Resume& m) { m.text(T + 0x20, "cd"); m.regs(T, T + 0x20, 5); }},
        {"strchr", 0xBFC0596Cu, [](Resume& m) { m.text(T, "abcb"); m.regs(T, 'b'); }},
        {"strrchr", 0xBFC0599Cu, [](Resume& m) { m.text(T, "abcb"); m.regs(T, 'b'); }},
        {"strlen", 0xBFC059CCu, [](Resume& m) { m.text(T, "abcb"); m.regs(T); }},
        {"strncat", 0xBFC059F4u, [](Resume& m) { m.text(T, "ab"); m.text(T + 0x20, "cde"); m.regs(T, T + 0x20, 2); }},
        {"strcmp", 0xBFC05A44u, [](Resume& m) { m.text(T, "abc"); m.text(T + 0x20, "abd"); m.regs(T, T + 0x20); }},
        {"strncmp", 0xBFC05A68u, [](Resume& m) { m.text(T, "abc"); m.text(T + 0x20, "abd"); m.regs(T, T + 0x20, 3); }},
        {"strstr", 0xBFC05AA4u, [](Resume& m) { m.text(T, "hello world"); m.text(T + 0x20, "wor"); m.regs(T, T + 0x20); }},
        {"16-byte copy", 0xBFC05AFCu, [](Resume& m) { m.regs(T, T + 0x40); }},
        {"memcpy", 0xBFC085D8u, [](Resume& m) { m.regs(T + 0x40, T, 5); }},
        {"memmove up", 0xBFC08604u, [](Resume& m) { m.regs(T + 1, T, 6); }},
        {"memmove down", 0xBFC08604u, [](Resume& m) { m.regs(T, T + 1, 6); }},
        {"memcmp", 0xBFC08674u, [](Resume& m) { m.text(T, "abc"); m.text(T + 0x20, "abd"); m.regs(T, T + 0x20, 3); }},
        {"memset", 0xBFC086C4u, [](Resume& m) { m.regs(T, 0x33, 5); }},
        {"bcopy", 0xBFC0604Cu, [](Resume& m) { m.regs(T, T + 0x40, 5); }},
        {"bzero", 0xBFC06084u, [](Resume& m) { m.regs(T, 5); }},
        {"bcmp", 0xBFC060C4u, [](Resume& m) { m.text(T, "abc"); m.text(T + 0x20, "abd"); m.regs(T, T + 0x20, 3); }},
        {"string writer", 0xBFC08338u, [](Resume& m) { m.text(T, "abc"); m.regs(T); }},
        {"n-byte writer", 0xBFC09198u, [](Resume& m) { m.text(T, "abc"); m.regs(T, 3); }},
        {"debug printf", 0xBFC091ECu,
         [](Resume& m) {
             m.text(T, "x%5s|%d|%x|%p|%c%%|%u|%q\n");
             m.text(T + 0x40, "ab");
             m.regs(T, T + 0x40, (u32)-1234, 0xBEEF);
             // Arguments from the fifth on lie at sp + 16 upwards, and sp is 0x801FFF00. The
             // format takes a1-a3 for %5s, %d and %x, then these three words for %p, %c and %u.
             m.word(0x801FFF10u, 0x1234);  // the caller's stack words
             m.word(0x801FFF14u, 'Q');
             m.word(0x801FFF18u, 77);
         }},
        {"debug printf, wide and null strings, a zero and a cut directive", 0xBFC091ECu,
         [](Resume& m) {
             m.text(T, "[%12s][%3s]%x|%i%");
             m.text(T + 0x40, "ab");
             // a2 = 0 is the null string for %3s and a3 = 0 the zero for %x; %i takes the stack
             // word below.
             m.regs(T, T + 0x40, 0, 0);
             m.word(0x801FFF10u, 0x7FFFFFFF);
         }},
        // Kernel routines (run inside exceptions, with interrupts off): their
        // tables are laid out in the compared window.
        {"kernel remove", 0x1EDC,
         [](Resume& m) {
             m.word(0x100, T);
             // Head of chain 2, at eight bytes an entry. The element to remove is the last of
             // three, so the search walks the whole chain.
             m.word(T + 16, T + 0x100);
             m.word(T + 0x100, T + 0x110);
             m.word(T + 0x110, T + 0x120);
             m.word(T + 0x120, 0);
             m.regs(2, T + 0x120);
         }},
        {"kernel deliver", 0x2610,
         [](Resume& m) {
             m.word(0x120, T + 0x200);
             m.word(0x124, 28 * 6);
             // Status 0x1000 is disabled, 0x2000 enabled, 0x4000 ready; mode 0x1000 calls the
             // handler, 0x2000 marks the block ready. Block 0 becomes ready and blocks 1 and 4
             // call the handler, while 2 (disabled), 3 (other class) and 5 (already ready) are
             // passed over.
             const u32 st[6] = {0x2000, 0x2000, 0x1000, 0x2000, 0x2000, 0x4000};
             const u32 md[6] = {0x2000, 0x1000, 0x2000, 0x2000, 0x1000, 0x2000};
             for (u32 i = 0; i < 6; ++i) {
                 const u32 b = T + 0x200 + 28 * i;
                 m.word(b, i == 3 ? 0x77u : T + 0x300);
                 m.word(b + 4, st[i]);
                 m.word(b + 8, 5);
                 m.word(b + 12, md[i]);
                 m.word(b + 16, 0xBFC05B94u);  // clears the word at a0 + 0x18
             }
             m.regs(T + 0x300, 5);
         }},
        {"kernel undeliver", 0x26E4,
         [](Resume& m) {
             m.word(0x120, T + 0x200);
             m.word(0x124, 28 * 3);
             for (u32 i = 0; i < 3; ++i) {
                 const u32 b = T + 0x200 + 28 * i;
                 m.word(b, 0xF0000003u);
                 m.word(b + 4, 0x4000);
                 // Block 1 has another spec than the one asked for, so it stays ready while blocks
                 // 0 and 2 go back to 0x2000.
                 m.word(b + 8, i == 1 ? 7u : 0x1000u);
                 m.word(b + 12, 0x2000);
             }
             m.regs(0xF0000003u, 0x1000);
         }},
        {"kernel open", 0xBFC05648u,
         [](Resume& m) {
             m.word(0x120, T + 0x200);
             m.word(0x124, 28 * 4);
             // Blocks 2 and 3 keep the fill pattern as their status, so none of the four status
             // words is zero and the table offers no free block.
             m.word(T + 0x204, 0x2000);
             m.word(T + 0x204 + 28, 0x1000);
             m.regs(0xF0000009u, 0x20, 0x2000, 0);
         }},
        {"kernel wait on a ready block", 0xBFC0578Cu,
         [](Resume& m) {
             m.word(0x120, T + 0x200);
             m.word(0x124, 28 * 4);
             // Status of block 2, the low half of the handle: 2 * 28 = 56 bytes into the table.
             // Being ready already, it lets the wait end without an interrupt.
             m.word(T + 0x204 + 56, 0x4000);
             m.regs(0xF1000002u);
         }},
        {"kernel root-counter set-up", 0x1CE0, [](Resume& m) { m.word(0x100, T); m.regs(1); }},
        {"kernel device set-up", 0x1CA0, [](Resume& m) { m.word(0x100, T); m.regs(3); }},
        {"kernel device handler", 0x16E4,
         [](Resume& m) {
             m.word(0x120, T + 0x200);
             m.word(0x124, 28 * 11);
             for (u32 k = 1; k <= 11; ++k) {
                 const u32 b = T + 0x200 + 28 * (k - 1);
                 m.word(b, 0xF0000000u | k);
                 m.word(b + 4, 0x2000);
                 m.word(b + 8, 0x1000);
                 m.word(b + 12, 0x2000);
             }
             // Alternating 0 and 1, so both values occur among the eleven words in a single run.
             for (u32 b = 0; b < 11; ++b) m.word(0x650C + 4 * b, b & 1);
             i_mask = 0x7FF;
             for (u32 b = 0; b < 11; ++b) psx_irq_raise(b, 0);
         }},
        {"kernel set target and mode", 0x1DC4, [](Resume& m) { m.regs(1, 0x300, 0x1011); }},
        {"kernel reset counter", 0x1E8C, [](Resume& m) { m.regs(2); }},
        {"kernel vector stubs", 0xBFC05B24u, [](Resume&) {}},
    };
    return list;
}

TEST_F(Resume, EveryBlockEndIsAResumePointWithTheSameResult) {
    for (const Scenario& s : scenarios()) {
        SCOPED_TRACE(s.name);
        const Outcome whole = run(s, 0);
        const std::vector<u32> ends = g_block_ends.continuations;
        ASSERT_FALSE(ends.empty());
        u32 left = 0;
        for (u32 k = 1; k <= ends.size(); ++k) {
            if (ends[k - 1] == 0) continue;  // the return to the caller
            SCOPED_TRACE(testing::Message() << "left at block end " << k << std::hex << " (0x" << ends[k - 1] << ")");
            const Outcome part = run(s, k);
            // Proves that the second run stopped at the same continuation as the first; otherwise
            // the comparison would say nothing about this block end.
            ASSERT_EQ(g_block_ends.left_at, ends[k - 1]);
            expect_same(whole, part);
            ++left;
        }
        // Guards against a scenario whose only block end is the return, which would pass without
        // testing a resume.
        EXPECT_GT(left, 0u);
    }
}

// An interrupt raised at each block end is taken there: the kernel's
// exception path runs (its VBlank counter handler acknowledges the line,
// delivers its event and returns from the exception), and the routine goes on
// as if nothing had happened (interrupts enabled on entry; the cache flush and
// the kernel's routines run with them off and are left out).
TEST_F(Resume, AnInterruptAtEveryBlockEndRunsTheHandlerAndChangesNothing) {
    for (const Scenario& s : scenarios()) {
        if (s.entry == 0xBFC057F0u || std::string(s.name).rfind("kernel ", 0) == 0) continue;
        SCOPED_TRACE(s.name);
        // The baseline needs the same preparation as the interrupted runs, since the event set-up
        // and SR would otherwise differ.
        const Outcome whole = run(s, 0, 0xFFFFFFFFu);  // the kernel in place, no interrupt
        // The event is enabled but not delivered, so the 0x4000 seen later can come only from the
        // raised interrupt.
        ASSERT_EQ(ram32(kEvents + 4), 0x2000u);
        const std::vector<u32> ends = g_block_ends.continuations;
        for (u32 k = 1; k <= ends.size(); ++k) {
            if (ends[k - 1] == 0) continue;
            SCOPED_TRACE(testing::Message() << "interrupt at block end " << k << std::hex << " (0x" << ends[k - 1] << ")");
            const Outcome part = run(s, 0, k);
            ASSERT_EQ(ram32(kEvents + 4), 0x4000u) << "the kernel's handler ran";
            expect_same(whole, part, true);
        }
    }
}

}  // namespace
}  // namespace bios_test
