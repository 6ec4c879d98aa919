// Every shell routine with loops or calls, left at each of its block ends and
// re-entered at the continuation address through the dispatcher and its
// resume point, ends with the same registers and memory as a run straight
// through.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "bios/shell/shell_machine.h"
#include "devices/cdrom/cdrom.h"

namespace bios_test {
namespace {

// Each scenario runs its routine once without a stop, which records the continuation address of
// each block end, then once more per usable end with the run left there. go() rebuilds the machine
// for every run, so the leaving point is the one thing that changes between them. expect_same()
// then compares the registers and three memory windows. Inside go() the order matters: reset and
// load first, then the scenario's setup, then the clearing of the block-end recorder, then the
// call.
constexpr u32 W = 0x801A0000u;  // work area

class ShellResume : public ShellMachine {
public:
    // setup runs after the image is loaded and sp is set, so it may replace either. It only
    // prepares state; go() makes the call to entry.
    struct Scenario {
        const char* name;
        u32 entry;
        std::function<void(ShellResume&)> setup;
    };
    // Registers are compared from work alone, since no guest code runs between the three
    // snapshots.
    struct Outcome {
        Snapshot work, shell, stack;
    };
    void regs(u32 a0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0) {
        ctx.gpr[4] = a0;
        ctx.gpr[5] = a1;
        ctx.gpr[6] = a2;
        ctx.gpr[7] = a3;
    }
    // Public way to set_words(), which is protected and so out of reach of the scenario lambdas.
    void words_at(u32 a, const std::vector<u32>& w) { set_words(a, w); }
    // run() overwrites a0-a3 and sp, so a setup must call this before regs().
    void build_table() { run(kCosineBuild); }
    // The disc check's handlers run in the step's frame: a frame whose saved
    // ra is 0 ends the run at the common exit; s0 = s2 = 0x80040000.
    void step_frame() {
        ctx.gpr[29] = 0x801FFF00u - 56;
        set_words(ctx.gpr[29], std::vector<u32>(14, 0));
        ctx.gpr[16] = ctx.gpr[18] = 0x80040000u;
    }
    // A root-directory sector: ".", "..", then the given identifiers.
    void root_dir(const std::vector<std::string>& names) {
        std::vector<u8> sec(2048, 0);
        size_t at = 0;
        // A record takes 33 bytes plus the identifier, rounded up to an even length:
        // "SYSTEM.CNF;1" has 12 characters, so 45 becomes 46. The sector starts zeroed, so the
        // length byte after the last record reads 0.
        auto rec = [&](const std::string& id) {
            const size_t len = (33 + id.size() + 1) & ~size_t(1);
            sec[at] = (u8)len;
            sec[at + 32] = (u8)id.size();
            std::memcpy(&sec[at + 33], id.data(), id.size());
            at += len;
        };
        // The count constructor is needed here: a string built from the literal "\0" would be
        // empty.
        rec(std::string(1, '\0'));
        rec(std::string(1, '\1'));
        for (const std::string& n : names) rec(n);
        poke_bytes(0x80043D90u, sec);
    }

    // leave_at numbers the block ends from 1; 0 lets the run go straight through.
    Outcome go(const Scenario& s, u32 leave_at) {
        reset();
        cdrom_init("/nonexistent/none.bin");  // the same controller state for every run
        load_shell();
        ctx.gpr[29] = 0x801FFF00u;
        s.setup(*this);
        // Registers 8 to 25 that setup left at 0 get distinct values, such as 0x8077 in register
        // 8, so that one lost across a resume shows up. Values from setup, such as s0 in
        // step_frame(), are kept.
        for (u32 r = 8; r < 26; ++r)
            if (ctx.gpr[r] == 0) ctx.gpr[r] = 0x1000u * r + 0x77;
        // Cleared after setup because build_table() runs guest code too, and its block ends would
        // shift the numbering. leave_at is set afterwards, as the assignment resets it.
        g_block_ends = BlockEnds{};
        g_block_ends.leave_at = leave_at;
        call(s.entry);
        // The stack window reaches 0x100 bytes below the starting sp of 0x801FFF00 and 0x80 above
        // it, which takes in the stack arguments at sp + 16.
        return {snapshot(W, W + 0x400), snapshot(0x80043C74u, 0x80045088u), snapshot(0x801FFE00u, 0x801FFF80u)};
    }
};

void expect_same(const ShellResume::Outcome& a, const ShellResume::Outcome& b) {
    for (u32 r = 1; r < 32; ++r) EXPECT_EQ(a.work.gpr[r], b.work.gpr[r]) << "register " << r;
    EXPECT_EQ(a.work.hi, b.work.hi);
    EXPECT_EQ(a.work.lo, b.work.lo);
    EXPECT_TRUE(a.work.ram == b.work.ram) << "work area";
    EXPECT_TRUE(a.shell.ram == b.shell.ram) << "shell data";
    EXPECT_TRUE(a.stack.ram == b.stack.ram) << "stack";
}

const std::vector<ShellResume::Scenario>& scenarios() {
    // Coordinates are shifted left by 17, so 10 is stored as 0x00140000. Four points are the
    // corners of a square, (5, 0) and (0, 5) lie on its edges, (5, 5) and (3, 7) inside. The
    // outline entry captures this lambda by value because the static list outlives the call.
    auto square = [](ShellResume& m) {
        const s32 pts[8][2] = {{10, 10}, {0, 0}, {10, 0}, {0, 10}, {5, 5}, {5, 0}, {3, 7}, {0, 5}};
        for (u32 i = 0; i < 8; ++i) m.words_at(W + 8 * i, {(u32)pts[i][0] << 17, (u32)pts[i][1] << 17});
    };
    static const std::vector<ShellResume::Scenario> list = {
        {"cosine builder", kCosineBuild, [](ShellResume&) {}},
        {"lookup 700", kCosineLookup, [](ShellResume& m) { m.build_table(); m.regs(700); }},
        {"lookup 1300", kCosineLookup, [](ShellResume& m) { m.build_table(); m.regs(1300); }},
        {"lookup 1800", kCosineLookup, [](ShellResume& m) { m.build_table(); m.regs(1800); }},
        {"rotation x", kRotation, [](ShellResume& m) { m.build_table(); m.regs(W, 300, 0); }},
        {"rotation y", kRotation, [](ShellResume& m) { m.build_table(); m.regs(W, 1900, 1); }},
        {"rotation z", kRotation, [](ShellResume& m) { m.build_table(); m.regs(W, 700, 2); }},
        {"rotation other", kRotation, [](ShellResume& m) { m.build_table(); m.regs(W, 700, 5); }},
        {"division 12/13", kDivide, [](ShellResume& m) { m.regs(0x0C000000u, 0x0D000000u); }},
        {"division negative", kDivide, [](ShellResume& m) { m.regs(0xFF000000u, 0x03000000u); }},
        {"division reduced", kDivide, [](ShellResume& m) { m.regs(0x7F000000u, 3); }},
        {"division by zero", kDivide, [](ShellResume& m) { m.regs(0x01000000u, 0); }},
        {"restart 0", kTweenRestart, [](ShellResume& m) { m.words_at(kTweenFrameStep, {0x111111u}); m.regs(0); }},
        {"restart 1", kTweenRestart, [](ShellResume& m) { m.words_at(kTweenFrameStep, {0x111111u}); m.regs(1); }},
        {"restart 2", kTweenRestart, [](ShellResume& m) { m.words_at(kTweenFrameStep, {0x111111u}); m.regs(2); }},
        {"restart 3", kTweenRestart, [](ShellResume& m) { m.words_at(kTweenFrameStep, {0x111111u}); m.regs(3); }},
        {"restart 4", kTweenRestart, [](ShellResume& m) { m.words_at(kTweenFrameStep, {0x111111u}); m.regs(4); }},
        {"orientation", kOrientation,
         [](ShellResume& m) { m.words_at(0x801FFF10u, {3u << 17, 5u << 17}); m.regs(0, 0, 1u << 17, 2u << 17); }},
        {"compare collinear", kCompare,
         [](ShellResume& m) {
             m.words_at(W + 0x100, {0, 0, 2u << 17, 2u << 17, 1u << 17, 1u << 17});
             // The pivot variable holds the address of a point, not its coordinates.
             m.words_at(kOutlinePivot, {W + 0x100});
             m.regs(W + 0x108, W + 0x110);
         }},
        {"sort", kSort,
         [](ShellResume& m) {
             m.words_at(W + 0x100, {0, 0});
             m.words_at(kOutlinePivot, {W + 0x100});
             // The set has a mirrored pair, (-3, 2) and (3, 2), and two points in the same
             // direction from the pivot, (0, 1) and (0, 5). The cast comes before the shift, so -3
             // becomes 0xFFFA0000 without shifting a negative number.
             const s32 pts[6][2] = {{-3, 2}, {3, 2}, {0, 1}, {0, 5}, {5, 0}, {1, 1}};
             for (u32 i = 0; i < 6; ++i) m.words_at(W + 8 * i, {(u32)pts[i][0] << 17, (u32)pts[i][1] << 17});
             m.regs(W, 6);
         }},
        {"outline", kOutline, [square](ShellResume& m) { square(m); m.regs(W, 8); }},
        {"byte fill", 0x80030C60u, [](ShellResume& m) { m.regs(W + 3, 0x5A, 9); }},
        {"given up", 0x80030D50u, [](ShellResume& m) { m.words_at(0x80043D8Cu, {3}); m.words_at(0x80044590u, {12}); }},
        {"step counting the delay", 0x80030DB0u,
         [](ShellResume& m) { m.words_at(0x80043D8Cu, {5}); m.words_at(0x80044594u, {7}); m.regs(60); }},
        {"step: retry in state 4", 0x80030DB0u,
         [](ShellResume& m) { m.words_at(0x80043D8Cu, {4}); m.words_at(0x80044594u, {60}); m.regs(60); }},
        {"step: retry in state 2", 0x80030DB0u,
         [](ShellResume& m) { m.words_at(0x80043D8Cu, {2}); m.words_at(0x80044594u, {60}); m.regs(60); }},
        {"step: DMA over in state 8", 0x80030DB0u,
         [](ShellResume& m) { m.words_at(0x80043D8Cu, {8}); m.words_at(0x80044594u, {3}); m.regs(0); }},
        {"step: DMA over in state 12", 0x80030DB0u,
         [](ShellResume& m) { m.words_at(0x80043D8Cu, {12}); m.regs(0); }},
        {"volume check", 0x80031094u,
         [](ShellResume& m) {
             m.step_frame();
             m.words_at(0x80043D90u, {0x30444301u, 0x00013130u});  // "\1CD001\1"
             // The extent straddles two words: its low half is the upper half of the first, giving
             // 0x1234.
             m.words_at(0x80043D90u + 156, {0x12340000u, 0});        // extent at bytes 158..161
             m.words_at(0x80043D8Cu, {9});
         }},
        {"root scan finds SYSTEM.CNF;1", 0x80031260u,
         [](ShellResume& m) {
             m.step_frame();
             m.root_dir({"ABC.TXT;1", "PSX.EXF;1", "SYSTEM.CNF;1"});
             m.words_at(0x80043D8Cu, {13});
         }},
        {"root scan without the names", 0x80031260u,
         [](ShellResume& m) {
             m.step_frame();
             // Near misses: one name has another version number, the other has none.
             m.root_dir({"PSX.EXE;2", "SYSTEM.CNF"});
             m.words_at(0x80043D8Cu, {13});
         }},
        {"error handler", 0x80031388u,
         [](ShellResume& m) { m.step_frame(); m.words_at(0x80043D8Cu, {6}); m.words_at(0x80044590u, {20}); }},
    };
    return list;
}

TEST_F(ShellResume, EveryBlockEndIsAResumePointWithTheSameResult) {
    for (const Scenario& s : scenarios()) {
        SCOPED_TRACE(s.name);
        const Outcome whole = go(s, 0);
        // Copied out because the next go() clears the recorder.
        const std::vector<u32> ends = g_block_ends.continuations;
        ASSERT_FALSE(ends.empty());
        u32 left = 0;
        for (u32 k = 1; k <= ends.size(); ++k) {
            if (ends[k - 1] == 0) continue;  // the return to the caller
            SCOPED_TRACE(testing::Message() << "left at block end " << k << std::hex << " (0x" << ends[k - 1] << ")");
            const Outcome part = go(s, k);
            // Proves that the run really was left at this end; a run that never stopped would
            // match the whole one trivially.
            ASSERT_EQ(g_block_ends.left_at, ends[k - 1]);
            expect_same(whole, part);
            if (HasFailure()) return;
            ++left;
        }
        // A scenario whose only block end is the return to the caller would test no resume at all.
        EXPECT_GT(left, 0u);
    }
}

}  // namespace
}  // namespace bios_test
