// The GPU access routines and the shell's entry, left at each of their block
// ends and re-entered at the continuation address through the dispatcher and
// the resume point, end with the same registers, shell data, stack and GPU
// words as a run straight through.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "bios/shell/intro_machine.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

// Runs shell code once straight through, then again for selected block ends, and compares what
// each run leaves behind. The first run records the continuation address of each block end it
// passes; a later run is told to leave at the k-th of them and go on from there. The recorder,
// stop address and GPU word list are globals shared with the machine, so a run prepares them
// afresh and a test copies the recorded list before starting another run. Registers, shell data
// and GPU words are compared in both tests, the stack in the first.
class IntroResume : public ShellMachine {
public:
    using ShellMachine::set_words;
    // The setup is called again for each run of the scenario, so it must plant the same state
    // every time.
    struct Scenario {
        const char* name;
        u32 entry;
        std::function<void(IntroResume&)> setup;
    };
    struct Outcome {
        Snapshot shell, stack;
        std::vector<u32> gpu;
    };
    void regs(u32 a0, u32 a1 = 0) {
        ctx.gpr[4] = a0;
        ctx.gpr[5] = a1;
    }

protected:
    // The bounds are globals that outlive a test, so they are cleared before the machine is set
    // up; a stop left by an earlier run could otherwise cut the set-up short.
    void SetUp() override {
        intro_gpu_reset();
        ShellMachine::SetUp();
    }
    void TearDown() override { intro_gpu_reset(); }
    // A leave_at of 0 runs straight through; k leaves at the k-th block end, counted from 1.
    Outcome go(const Scenario& s, u32 leave_at) {
        intro_gpu_reset();
        reset();
        load_shell();
        intro_gpu_reset();
        ctx.gpr[29] = 0x801FFF00u;
        // The scenario plants its words after the reset and load, which would otherwise wipe them.
        s.setup(*this);
        // Registers still zero get distinct non-zero values, 0x8077 for register 8 up to 0x19077
        // for register 25, so that one lost or swapped on re-entry shows up in the comparison.
        for (u32 r = 8; r < 26; ++r)
            if (ctx.gpr[r] == 0) ctx.gpr[r] = 0x1000u * r + 0x77;
        g_block_ends = BlockEnds{};
        g_block_ends.leave_at = leave_at;
        g_record_block_ends = true;
        // The entry runs on into the main, so that scenario stops at the main's first address; the
        // others end by returning.
        g_stop_at = s.entry == 0x80030000u ? 0x80030064u : 0;
        call(s.entry);
        g_record_block_ends = false;
        Outcome o{snapshot(0x80043C74u, 0x80045088u), snapshot(0x801FFE00u, 0x801FFF80u), {}};
        // The port goes into the top bit by exclusive or, so the same value sent to GP0 and to GP1
        // compares as different: 0x08000027 on port 1 becomes 0x88000027.
        for (const GpuWord& w : g_gpu_words) o.gpu.push_back(w.port << 31 ^ w.value);
        return o;
    }
};

TEST_F(IntroResume, EveryBlockEndIsAResumePointWithTheSameResult) {
    const std::vector<Scenario> list = {
        {"ready wait", 0x80031428u, [](IntroResume&) {}},
        {"clear", 0x8003144Cu, [](IntroResume& m) { m.regs(0, 0xFF123456u); }},
        {"clear with a swap", 0x8003144Cu, [](IntroResume& m) { m.regs(1, 0x00ABCDEFu); }},
        {"clear with a swap back", 0x8003144Cu,
         [](IntroResume& m) {
             m.set_words(0x80044D9Cu, {1});
             m.regs(1, 0x00ABCDEFu);
         }},
        {"display set-up, PAL", 0x80031694u, [](IntroResume& m) { m.regs(7); }},
        {"VSync wait by field", 0x800315A8u, [](IntroResume& m) { m.regs(1, 0x80031428u); }},
        {"VSync wait by field, odd parity", 0x800315A8u,
         [](IntroResume& m) {
             m.set_words(0x80044D98u, {5});
             m.regs(1, 0x80031428u);
         }},
        {"VSync wait by interrupt", 0x800315A8u, [](IntroResume& m) { m.regs(0, 0x80031428u); }},
        {"entry", 0x80030000u, [](IntroResume&) { psx_write_word(0x1F80101Cu, 0x00013243u); }},
    };
    for (const Scenario& s : list) {
        SCOPED_TRACE(s.name);
        const Outcome whole = go(s, 0);
        // This must be a copy, since the next go() replaces g_block_ends.
        const std::vector<u32> ends = g_block_ends.continuations;
        ASSERT_FALSE(ends.empty());
        u32 left = 0;
        std::vector<u32> seen;
        for (u32 k = 1; k <= ends.size(); ++k) {
            if (ends[k - 1] == 0 || ends[k - 1] == 0x80030064u) continue;  // the return, the main
            // Polling loops: each continuation twice at most.
            if (std::count(seen.begin(), seen.end(), ends[k - 1]) >= 2) continue;
            seen.push_back(ends[k - 1]);
            SCOPED_TRACE(testing::Message() << "left at block end " << k << std::hex << " (0x" << ends[k - 1] << ")");
            const Outcome part = go(s, k);
            // Proves that the run left where the straight run had its k-th block end; without this
            // a run that never left would pass the comparisons below.
            ASSERT_EQ(g_block_ends.left_at, ends[k - 1]);
            // Register 0 is hardwired to zero and is left out.
            for (u32 r = 1; r < 32; ++r) ASSERT_EQ(whole.shell.gpr[r], part.shell.gpr[r]) << "register " << r;
            ASSERT_TRUE(whole.shell.ram == part.shell.ram) << "shell data";
            ASSERT_TRUE(whole.stack.ram == part.stack.ram) << "stack";
            ASSERT_EQ(whole.gpu, part.gpu) << "GPU words";
            ++left;
        }
        // Fails if the filters above skipped every block end, which would leave nothing tested.
        EXPECT_GT(left, 0u);
    }
}

// The main over its last frames: planted so that a few frames run (opening
// or settled variant, an outline being drawn) before the closing sequence
// ends it; left once at the first two block ends of every continuation.
TEST_F(IntroResume, TheMainResumesAtEachOfItsBlockEnds) {
    constexpr u32 R = 60;
    const std::vector<Scenario> list = {
        {"settled frames with an outline", 0x80030064u,
         [](IntroResume& m) {
             m.set_words(0x80044DB0u, {1});              // closing_requested
             m.set_words(0x80044DDCu, {1});              // intro_settled
             m.set_words(0x80044DACu, {4 * R - 2});      // closing_frame_counter
             m.set_words(0x80044DE0u, {2 * R});          // intro_frame_counter
             m.set_words(0x80044DE4u, {3, 6});           // outline_frame_counter, outline_vertex_count
             // Twelve words, two for each of the six vertices counted above; as signed words
             // 0xFF000000 is -0x01000000.
             m.set_words(0x80044E44u, {0x01000000, 0x00800000, 0xFF000000, 0x00800000, 0xFF000000, 0xFF800000,
                                       0x01000000, 0xFF800000, 0, 0x01000000, 0, 0xFF000000});
         }},
        {"the last opening frame", 0x80030064u,
         [](IntroResume& m) {
             m.set_words(0x80044DB0u, {1});
             m.set_words(0x80044DACu, {4 * R - 1});
             // Counter 59 with intro_settled left clear: the closing cannot go on until the
             // opening has settled.
             m.set_words(0x80044DE0u, {R - 1});
         }},
    };
    for (const Scenario& s : list) {
        SCOPED_TRACE(s.name);
        g_stop_vblanks = 0;
        const Outcome whole = go(s, 0);
        const std::vector<u32> ends = g_block_ends.continuations;
        ASSERT_EQ(whole.shell.gpr[2], 0u);
        u32 left = 0;
        std::vector<u32> seen;
        for (u32 k = 1; k <= ends.size(); ++k) {
            if (ends[k - 1] == 0) continue;
            // A continuation is tried at its first occurrence only, which keeps the number of
            // whole replays down.
            if (std::count(seen.begin(), seen.end(), ends[k - 1]) >= 1) continue;
            seen.push_back(ends[k - 1]);
            // One unsigned comparison checks both ends of the range 0x80030064 to 0x80030C5F. An
            // address below it wraps to a huge value, and 0x8003144C gives 0x13E8, so both are
            // skipped.
            if (ends[k - 1] - 0x80030064u >= 0xBFCu) continue;  // the main's own points only
            SCOPED_TRACE(testing::Message() << "left at block end " << k << std::hex << " (0x" << ends[k - 1] << ")");
            const Outcome part = go(s, k);
            ASSERT_EQ(g_block_ends.left_at, ends[k - 1]);
            for (u32 r = 1; r < 32; ++r) ASSERT_EQ(whole.shell.gpr[r], part.shell.gpr[r]) << "register " << r;
            ASSERT_TRUE(whole.shell.ram == part.shell.ram) << "shell data";
            ASSERT_EQ(whole.gpu, part.gpu) << "GPU words";
            ++left;
        }
        EXPECT_GT(left, 100u);
    }
}

}  // namespace
}  // namespace bios_test
