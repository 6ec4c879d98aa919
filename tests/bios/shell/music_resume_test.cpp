// Every music routine with loops or calls, left at each of its block ends and
// re-entered at the continuation address through the dispatcher and its
// resume point, ends with the same registers, memory and SPU registers as a
// run straight through.
#include <gtest/gtest.h>

#include <functional>

#include "bios/shell/music_machine.h"

namespace bios_test {
namespace {

constexpr u32 kModule = 0x80100000u;

// The scenario setups are lambdas outside the class, so the inherited helpers they call are made
// public here.
class MusicResume : public MusicMachine {
public:
    using BiosMachine::call;
    using BiosMachine::poke_text;
    using BiosMachine::poke_bytes;
    using ShellMachine::set_words;
    struct Scenario {
        const char* name;
        u32 entry;
        std::function<void(MusicResume&)> setup;
    };
    // What two runs must agree on; the registers are compared from the shell snapshot.
    struct Outcome {
        Snapshot shell, module, stack;
        std::vector<u32> spu_regs;
    };
    // Channel 1 gets a full note and channel 3 a period without a sample number, so one row takes
    // both kinds of note.
    void module(u32 notes_effect = 0) {
        Module m;
        m.lengths[0] = 0x40;
        m.volume[0] = 30;
        m.at(0, 0, 1) = {1, 428, notes_effect, 0};
        m.at(0, 0, 3) = {0, 214, 0, 0};
        poke_bytes(kModule, m.bytes());
    }
    // Leaves the player as the loader does, with the next tick due to read row 0. The stack
    // pointer is set again so that the routine under test builds its frame inside the range that
    // go() snapshots.
    void loaded() {
        module();
        ctx.gpr[4] = kModule;
        call(kLoadEntry);
        ctx.gpr[29] = 0x801FFF00u;
    }
    // Eight channels, each with an effect whose handler loops, branches or
    // calls: row handlers (first row) or per-tick effects (row read first).
    void loaded_with_effects(bool per_tick) {
        Module m;
        m.signature = "HM08";
        m.channels = 8;
        // Three positions keep position 2, the parameter of effect B below, inside the song.
        m.song_length = 3;
        m.patterns = 3;
        m.lengths[0] = 0x40;
        m.volume[0] = 30;
        const Note row[2][8] = {
            {{1, 428, 3, 0x10}, {0, 0, 0xC, 0x30}, {0, 0, 0xE, 0xA2}, {0, 0, 0xF, 0x96},
             {0, 0, 0xE, 0x62}, {1, 0, 0xE, 0x12}, {0, 0, 0xD, 0x05}, {0, 0, 0xB, 0x02}},
            {{1, 428, 5, 0x10}, {1, 428, 6, 0x01}, {1, 428, 7, 0x44}, {1, 428, 0xA, 0x01},
             {1, 428, 0, 0x37}, {1, 428, 0xE, 0x91}, {1, 428, 0xE, 0xC1}, {1, 428, 4, 0x44}},
        };
        for (u32 c = 0; c < 8; ++c) m.at(0, 0, c) = row[per_tick][c];
        poke_bytes(kModule, m.bytes());
        ctx.gpr[4] = kModule;
        call(kLoadEntry);
        ctx.gpr[29] = 0x801FFF00u;
        // The tick after loading reads row 0. Running it here leaves the scenario's own call
        // between rows, where the per-tick effects do their work.
        if (per_tick) {
            call(0x800333C4u);  // the row
            ctx.gpr[29] = 0x801FFF00u;
        }
    }
    void regs(u32 a0, u32 a1 = 0) {
        ctx.gpr[4] = a0;
        ctx.gpr[5] = a1;
    }
    // Runs one scenario from a full reset, so no run sees traces of an earlier one. leave_at
    // counts block ends from 1; 0 runs straight through.
    Outcome go(const Scenario& s, u32 leave_at) {
        reset();
        load_shell();
        spu_init();
        ctx.gpr[29] = 0x801FFF00u;
        s.setup(*this);
        // Gives registers that are still zero a distinct value, such as 0x8077 for register 8, so
        // that one lost on leaving and re-entering shows up as a difference. Values placed by the
        // setup stay.
        for (u32 r = 8; r < 26; ++r)
            if (ctx.gpr[r] == 0) ctx.gpr[r] = 0x1000u * r + 0x77;
        // Cleared after the setup, whose own calls also pass block ends; otherwise the numbering
        // would not start at the routine under test.
        g_block_ends = BlockEnds{};
        g_block_ends.leave_at = leave_at;
        call(s.entry);
        Outcome o{snapshot(0x80043C74u, 0x80045088u), snapshot(kModule, kModule + 0x1400), snapshot(0x801FFE00u, 0x801FFF80u),
                  {}};
        // Covers the 24 voices and the global registers: 220 halfwords less the 4 left out gives
        // 216 values.
        for (u32 r = 0x1C00; r < 0x1DB8; r += 2)
            if (r < 0x1D88 || r > 0x1D8E) o.spu_regs.push_back(spu(r));  // key-on and key-off strobes aside
        return o;
    }
};

const std::vector<MusicResume::Scenario>& scenarios() {
    static const std::vector<MusicResume::Scenario> list = {
        {"upload of 65 bytes", kUpload, [](MusicResume& m) { m.module(); m.call(kSpuReset); m.regs(kModule, 65); }},
        {"music stop", kMusicStop, [](MusicResume&) {}},
        {"signature HM12", kSignature,
         [](MusicResume& m) { m.poke_text(kModule + 1080, "HM12"); m.regs(kModule); }},
        {"signature HIT4", kSignature,
         [](MusicResume& m) { m.poke_text(kModule + 1080, "HIT4"); m.regs(kModule); }},
        {"signature HX", kSignature, [](MusicResume& m) { m.poke_text(kModule + 1080, "HX"); m.regs(kModule); }},
        {"loader", kLoadEntry, [](MusicResume& m) { m.module(); m.regs(kModule); }},
        {"set tempo", kSetTempo, [](MusicResume& m) { m.regs(150); }},
        {"tick reading a row", 0x800333C4u, [](MusicResume& m) { m.loaded(); }},
        {"tick with a request", 0x800333C4u,
         [](MusicResume& m) {
             m.loaded();
             // A jump to position 0 and a break with parameter 0x12, both pending at the same row.
             m.set_words(kJumpTarget, {0, 1, 0x12, 1});
         }},
        {"tick between rows", 0x800333C4u, [](MusicResume& m) { m.loaded(); m.set_words(kTick, {1}); }},
        {"row handlers", 0x800333C4u, [](MusicResume& m) { m.loaded_with_effects(false); }},
        {"per-tick effects", 0x800333C4u, [](MusicResume& m) { m.loaded_with_effects(true); }},
        {"held row with per-tick effects", 0x800333C4u,
         [](MusicResume& m) {
             m.loaded_with_effects(true);
             // With speed 6, tick 5 makes the next call the one where a row is due; the delay of 1
             // then holds the row instead of reading a new one.
             m.set_words(kTick, {5});
             m.poke_bytes(kPatternDelay, {1});
         }},
        {"pacing with a tick due", 0x80032798u,
         [](MusicResume& m) {
             m.loaded();
             // Mode register of root counter 1: bit 8 makes it count horizontal blanks.
             psx_write_half(0x1F801114u, 0x0100u);
             // Position 2, row 59 is where the intro holds, so the pacing call meets that case as
             // well as a due tick.
             m.set_words(kPosition, {2});
             m.set_words(kRow, {59});
         }},
        {"request A", 0x8003288Cu, [](MusicResume& m) { m.set_words(kRow, {40, 0, 1}); }},
        {"request B", 0x800328ECu, [](MusicResume& m) { m.set_words(kSyncFlag, {0}); }},
        {"request C", 0x80032920u, [](MusicResume& m) { m.set_words(kRow, {40, 0, 1}); }},
    };
    return list;
}

// The straight run supplies both the expected outcome and the list of block ends; each chosen end
// then costs one more complete run from reset.
TEST_F(MusicResume, EveryBlockEndIsAResumePointWithTheSameResult) {
    for (const Scenario& s : scenarios()) {
        SCOPED_TRACE(s.name);
        const Outcome whole = go(s, 0);
        // Copied, because each later go() clears g_block_ends.
        const std::vector<u32> ends = g_block_ends.continuations;
        ASSERT_FALSE(ends.empty());
        u32 left = 0, delay_steps = 0;
        for (u32 k = 1; k <= ends.size(); ++k) {
            if (ends[k - 1] == 0) continue;  // the return to the caller
            // Of the idle wait's 2045 delay steps, the first two of each wait
            // (its own test takes the others).
            if (ends[k - 1] == 0x80032A94u && ++delay_steps > 2) continue;
            // Any other block end closes the current wait, so the next one gets its first two
            // steps tested again.
            if (ends[k - 1] != 0x80032A94u) delay_steps = 0;
            SCOPED_TRACE(testing::Message() << "left at block end " << k << std::hex << " (0x" << ends[k - 1] << ")");
            const Outcome part = go(s, k);
            // Shows that the run really was left at this address; without it, two uninterrupted
            // runs could be compared and pass.
            ASSERT_EQ(g_block_ends.left_at, ends[k - 1]);
            for (u32 r = 1; r < 32; ++r) ASSERT_EQ(whole.shell.gpr[r], part.shell.gpr[r]) << "register " << r;
            ASSERT_TRUE(whole.shell.ram == part.shell.ram) << "shell data";
            ASSERT_TRUE(whole.module.ram == part.module.ram) << "module";
            ASSERT_TRUE(whole.stack.ram == part.stack.ram) << "stack";
            ASSERT_EQ(whole.spu_regs, part.spu_regs) << "SPU registers";
            ++left;
        }
        // Guards against a scenario whose ends were all skipped, which would otherwise pass
        // without testing anything.
        EXPECT_GT(left, 0u);
    }
}

TEST_F(MusicResume, TheIdleWaitResumesInItsDelayAndStatusRead) {
    // With this control value the wait is over after one delay and one status read, which keeps
    // the number of block ends fixed.
    const Scenario s{"idle wait", kIdleWait, [](MusicResume&) { spu_set(0x1DAAu, 0xC000u); }};
    const Outcome whole = go(s, 0);
    const std::vector<u32> ends = g_block_ends.continuations;
    ASSERT_EQ(ends.size(), 2048u);
    // Of the 2048 ends, 1 is the delay's set-up, 2 to 2046 are its 2045 steps and 2047 is the
    // status read. The first, a middle and the last step stand for the others; 2048 is the return
    // and is not left.
    for (u32 k : {1u, 2u, 1000u, 2046u, 2047u}) {
        SCOPED_TRACE(k);
        const Outcome part = go(s, k);
        ASSERT_EQ(g_block_ends.left_at, ends[k - 1]);
        for (u32 r = 1; r < 32; ++r) EXPECT_EQ(whole.shell.gpr[r], part.shell.gpr[r]) << "register " << r;
    }
}

}  // namespace
}  // namespace bios_test
