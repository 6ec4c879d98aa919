// The boot routines with loops or calls, left at each of their block ends and
// re-entered at the continuation address, end as an uninterrupted run does.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "boot_machine.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

// A stop_after of 0 lets the routine run to its own return; a bytes of 0 makes the test try each
// nonzero block end, wherever it lies.
struct Scenario {
    const char* name;
    u32 entry;
    // The elaborated class name declares BootResume in the enclosing namespace, so this struct can
    // come before the class its set-ups act on.
    std::function<void(class BootResume&)> setup;
    // For a routine that never returns or runs long: the run ends after this
    // many block ends, and it is left only at its own block ends (inside
    // [entry, entry + bytes)).
    u32 stop_after = 0, bytes = 0;
};

// The three snapshots are taken one after another when the run has ended, so they hold the same
// registers and expect_same reads those of data alone.
struct Outcome {
    Snapshot data, stack, kernel;
    std::string console;
};

// The helpers are public because the set-up lambdas in scenarios() are not members of the fixture.
class BootResume : public BootMachine {
public:
    void regs(u32 a0, u32 a1 = 0, u32 a2 = 0) {
        ctx.gpr[4] = a0;
        ctx.gpr[5] = a1;
        ctx.gpr[6] = a2;
    }
    void text(u32 a, const std::string& s) { poke_text(a, s); }
    void run_routine(u32 target) { call(target); }
    void word(u32 a, u32 v) { poke32(a, v); }
    void file(const std::vector<u8>& bytes) {
        place_file_service();
        put_file(bytes);
    }
    // Twelve BSS bytes give exec three words to clear, so its clearing loop goes round more than
    // once.
    static std::vector<u8> program() {
        ExeFields f;
        f.bss = 0x80140000u;
        f.bss_size = 12;
        return exe(f, recorder());
    }

    // Rebuilds the machine from reset for each run, so a run that is left differs from the whole
    // one only in leave_at. Block ends count from 1, and 0 never leaves.
    Outcome run(const Scenario& s, u32 leave_at) {
        reset();
        ctx.gpr[29] = 0x801FFF00u;
        // Registers 8 to 25 get distinct values, 0x8077 for r8 up to 0x19077 for r25, so one lost
        // or swapped across a resume shows in the comparison.
        for (u32 r = 8; r < 26; ++r) ctx.gpr[r] = 0x1000u * r + 0x77;
        s.setup(*this);
        g_block_ends = BlockEnds{};  // a set-up may run routines itself
        g_block_ends.leave_at = leave_at;
        g_block_ends.stop_at = s.stop_after;
        call(s.entry);
        return {snapshot(0x80100000u, 0x80190000u), snapshot(0x801FFE00u, 0x801FFF80u), snapshot(0x100, 0xB200),
                console_text()};
    }
};

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> list = {
        {"key parser", 0xBFC06AE4u,
         [](BootResume& m) {
             // The parser has to pass another key's line and a key followed by a letter, then find
             // the value on the line after the equals sign.
             m.text(0x8598, "TCB = 4\r\nEVENTX\r\nEVENT =\r\n  1f 2\r\n");
             m.text(0x80160000u, "EVENT");
             m.regs(0x80161000u, 0x80160000u);
         }},
        {"key parser, invalid", 0xBFC06AE4u,
         [](BootResume& m) {
             // The g is no hexadecimal digit, so the value goes bad after one good digit.
             m.text(0x8598, "EVENT = 1g\r\n");
             m.text(0x80160000u, "EVENT");
             m.regs(0x80161000u, 0x80160000u);
         }},
        {"bounded compare", 0xBFC069B8u,
         [](BootResume& m) {
             m.text(0x80160000u, "ABCD");
             m.text(0x80160010u, "ABCE");
             m.regs(0x80160000u, 0x80160010u, 6);
         }},
        {"string append", 0xBFC06AA8u,
         [](BootResume& m) {
             m.text(0x80160000u, "ab");
             m.text(0x80160010u, "cde");
             m.regs(0x80160000u, 0x80160010u);
         }},
        {"loader", 0xBFC063E4u,
         [](BootResume& m) {
             m.file(BootResume::program());
             m.text(0x80160000u, "cdrom:\\GAME.EXE;1");
             m.regs(0x80160000u, 0x80161000u);
         }},
        {"header-only load", 0xBFC0637Cu,
         [](BootResume& m) {
             m.file(BootResume::program());
             m.text(0x80160000u, "cdrom:\\GAME.EXE;1");
             m.regs(0x80160000u, 0x80161000u);
         }},
        {"exec", 0xBFC06634u,
         [](BootResume& m) {
             m.file(BootResume::program());
             m.text(0x80160000u, "x");
             m.regs(0x80160000u, 0x80161000u);
             // Exec needs a filled record, so the loader runs first; its block ends are dropped
             // when run() clears the counters.
             m.run_routine(0xBFC063E4u);
             // A nonzero stack address in the record makes exec move sp and fp, which it must
             // later restore.
             m.word(0x80161020u, 0x801F0000u);
             m.regs(0x80161000u, 1, 0);
         }},
        {"RAM-size setter", 0xBFC062A8u, [](BootResume& m) { m.regs(4); }},
        {"event table", 0xBFC05578u, [](BootResume& m) { m.regs(5); }},
        {"chain array", 0xBFC06A38u, [](BootResume&) {}},
        {"initialiser table walker", 0xBFC083B8u, [](BootResume&) {}},
        {"load and execute", 0xBFC0648Cu,
         [](BootResume& m) {
             // This routine ends in a spin, hence the limit of 6000 block ends. Its 0x1A8 bytes
             // reach from 0xBFC0648C to 0xBFC06634, where exec begins.
             m.file(BootResume::program());
             m.text(0x80160000u, "cdrom:\\game.exe");
             m.regs(0x80160000u, 0x801F0000u, 0x40);
         },
         6000, 0x1A8},
        {"load and execute, long path", 0xBFC0648Cu,
         [](BootResume& m) {
             m.file(BootResume::program());
             m.word(0x80170000u, 0xFFFFFFFFu);
             // At 37 characters this is over the 33 that the routine accepts, so it takes the road
             // that skips the first open.
             m.text(0x80160000u, "cdrom:\\abcdefghijklmnopqrstuvwxyz0123");
             m.regs(0x80160000u, 0x801F0000u, 0x40);
         },
         6000, 0x1A8},
        {"shell launch", 0xBFC074DCu,
         [](BootResume& m) {
             psx_bios_hle_configure(0, 1);
             m.regs(7);
         },
         0, 0xA4},
    };
    return list;
}

void expect_same(const Outcome& a, const Outcome& b) {
    for (u32 r = 1; r < 32; ++r) EXPECT_EQ(a.data.gpr[r], b.data.gpr[r]) << "register " << r;
    EXPECT_TRUE(a.data.ram == b.data.ram) << "data";
    EXPECT_TRUE(a.stack.ram == b.stack.ram) << "stack";
    EXPECT_TRUE(a.kernel.ram == b.kernel.ram) << "kernel RAM";
    EXPECT_EQ(a.console, b.console);
}

TEST_F(BootResume, EveryBlockEndIsAResumePointWithTheSameResult) {
    // The shell launch set-up changes a global setting; the destructor puts it back even when an
    // ASSERT returns early.
    struct SkipOff {
        ~SkipOff() { psx_bios_hle_configure(0, 0); }
    } skip_off;
    for (const Scenario& s : scenarios()) {
        SCOPED_TRACE(s.name);
        const Outcome whole = run(s, 0);
        // A copy, because each later run replaces g_block_ends.
        const std::vector<u32> ends = g_block_ends.continuations;
        ASSERT_GT(ends.size(), 2u);
        std::set<u32> seen;
        for (u32 k = 1; k <= ends.size(); ++k) {
            if (ends[k - 1] == 0) continue;
            if (s.stop_after != 0 && k >= s.stop_after) break;
            // A long run: each of the routine's own resume points once.
            if (s.bytes != 0 && (ends[k - 1] - s.entry >= s.bytes || !seen.insert(ends[k - 1]).second)) continue;
            SCOPED_TRACE(testing::Message() << "left at block end " << k << std::hex << " (0x" << ends[k - 1] << ")");
            const Outcome part = run(s, k);
            // The file service is RAM code that the interpreter runs; its
            // polls may fall one apart between runs, so the point left is
            // the k-th block end of this run.
            ASSERT_NE(g_block_ends.left_at, 0u);
            expect_same(whole, part);
        }
    }
}

}  // namespace
}  // namespace bios_test
