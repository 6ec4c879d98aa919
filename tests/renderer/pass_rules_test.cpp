// The render-pass rules without GL: guest-store classes of the sandbox,
// device reads, the VRAM write policy and its journal, the phase planner,
// the cost model, generation slots and phase selection, and the settings
// read from the environment.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "renderer/passes/pass_plan.h"
#include "renderer/passes/render_pass.h"
#include "runtime/cpu/cycles.h"

namespace {

// Each test calls the pass rules directly as functions and compares their return codes and outputs
// with fixed numbers, so no GL context is created. Words that the sandbox passes on go through a
// plain callback into one global list, which the store test empties before each case and then
// reads back. The pass-active flag and the session counters are also global, so the device-read
// test resets them on both sides of its run. Settings that a process reads only once are tested in
// child processes, whose exit status carries the answer back.
struct Forwarded {
    u32 addr, value, size;
};
std::vector<Forwarded> g_forwarded;
// The callback gets only the address, value and size, with no context pointer, so its record has
// to live in a global.
void forward(u32 addr, u32 value, u32 size) { g_forwarded.push_back({addr, value, size}); }

// The box keeps raw pointers into ram and scratch of this same object. A copied Sandbox would
// still write to the memory of the one it was copied from.
struct Sandbox {
    std::vector<u8> ram = std::vector<u8>(0x200000, 0);
    u8 scratch[1024] = {};
    RenderPassSandbox box{};
    Sandbox() { box = RenderPassSandbox{ram.data(), (u32)ram.size(), scratch, 1024, 0, forward}; }
};

TEST(RenderPassSandbox, GuestStoresArePerformedForwardedOrDroppedByClass) {
    struct Case {
        u32 addr, value, size;
        int expect;     // -1 performed or forwarded, else the class
        bool forwards;  // reached the MMIO callback
    };
    // The address alone does not decide: GP0 takes a word but refuses a halfword, and GP1 forwards
    // 0x04000002 but refuses 0x01000000 at the same size. The last row would become RAM address 0
    // if its top three bits were simply masked off, so class 5 requires the segment to be judged
    // first.
    const Case cases[] = {
        {0x1F801C00u, 0x1234, 2, 0, false},        // SPU
        {0x1F801DAEu, 0x1, 2, 0, false},           // SPU status area
        {0x1F801800u, 0x1, 1, 1, false},           // CD-ROM index
        {0x1F801100u, 0x5, 4, 2, false},           // root counter 0
        {0x1F801080u, 0x0, 4, 3, false},           // DMA channel 0
        {0x1F8010C0u, 0x0, 4, 3, false},           // DMA channel 4
        {0x1F801810u, 0x02000000u, 2, 4, false},   // GP0 16-bit
        {0x1F801814u, 0x01000000u, 4, 4, false},   // GP1 reset command buffer
        {0x1F801814u, 0x04000002u, 2, 4, false},   // GP1 16-bit
        {0x1F801810u, 0x02000000u, 4, -1, true},   // GP0 word
        {0x1F801814u, 0x04000002u, 4, -1, true},   // GP1 DMA direction
        {0x1F801814u, 0x10000007u, 4, -1, true},   // GP1 GPU info
        {0x1F8010A0u, 0x00100000u, 4, -1, true},   // DMA channel 2 MADR
        {0x1F8010E8u, 0x11000002u, 4, -1, true},   // DMA channel 6 CHCR
        {0x1F801070u, 0xFFFFFFFEu, 4, -1, true},   // I_STAT
        {0x1F8010F4u, 0x0, 4, -1, true},           // DICR
        {0x1F801040u, 0x0, 1, 5, false},           // SIO data
        {0x1F802000u, 0x0, 1, 5, false},           // expansion 2
        {0x1F804000u, 0x0, 4, 5, false},           // past the I/O window
        {0x1F000000u, 0x0, 4, 5, false},           // expansion 1 without an arena
        {0xC0000000u, 0x0, 4, 5, false},           // KSEG2
    };
    for (const Case& c : cases) {
        // A new sandbox for each row keeps a store from one case out of the memory seen by the
        // next.
        Sandbox s;
        g_forwarded.clear();
        EXPECT_EQ(render_pass_store_to(&s.box, c.addr, c.value, c.size), c.expect) << std::hex << c.addr;
        // This has to be an ASSERT, because the checks below index element 0 and an empty list
        // would be read out of bounds.
        ASSERT_EQ(g_forwarded.size(), c.forwards ? 1u : 0u) << std::hex << c.addr;
        if (c.forwards) {
            EXPECT_EQ(g_forwarded[0].addr, c.addr & 0x1FFFFFFFu);
            EXPECT_EQ(g_forwarded[0].value, c.value);
            EXPECT_EQ(g_forwarded[0].size, c.size);
        }
        // Inside the I/O window the classification alone gives the same answer.
        if (c.addr >= 0x1F801000u && c.addr <= 0x1F803FFFu) {
            EXPECT_EQ(render_pass_mmio_class(c.addr, c.value, c.size), c.expect) << std::hex << c.addr;
        }
    }
}

TEST(RenderPassSandbox, RamAndScratchpadStoresLandLittleEndianWithMirrors) {
    Sandbox s;
    // The KSEG0 address 0x80001000 is physical 0x1000, and the lowest byte 0xDD goes there first.
    EXPECT_EQ(render_pass_store_to(&s.box, 0x80001000u, 0xAABBCCDDu, 4), -1);
    EXPECT_EQ(s.ram[0x1000], 0xDD);
    EXPECT_EQ(s.ram[0x1003], 0xAA);
    // 2 MB RAM is mirrored four times below 8 MB.
    EXPECT_EQ(render_pass_store_to(&s.box, 0xA0601002u, 0x1122u, 2), -1);
    // 0xA0601002 is physical 0x601002, which folds to 0x1002 in 2 MB. The halfword replaces 0xBB
    // and 0xAA from the word stored above.
    EXPECT_EQ(s.ram[0x1002], 0x22);
    EXPECT_EQ(s.ram[0x1003], 0x11);
    EXPECT_EQ(render_pass_store_to(&s.box, 0x1F8003FFu, 0x77u, 1), -1);
    EXPECT_EQ(s.scratch[1023], 0x77);
    // A word at the scratchpad's last byte writes that byte only.
    EXPECT_EQ(render_pass_store_to(&s.box, 0x1F8003FFu, 0x55443388u, 4), -1);
    // The low byte of 0x55443388 is 0x88. The other three bytes would fall past scratch, where box
    // is declared next, so they must be dropped.
    EXPECT_EQ(s.scratch[1023], 0x88);
    // Cache-isolated stores are complete as they are.
    s.box.absorbed = 1;
    // The result is still -1, as for a store that was performed, but RAM keeps its zero.
    EXPECT_EQ(render_pass_store_to(&s.box, 0x80002000u, 0xFFu, 1), -1);
    EXPECT_EQ(s.ram[0x2000], 0);
    // 8 MB RAM is not folded.
    std::vector<u8> big(0x800000, 0);
    // A second box is needed here since s.box is still marked absorbed and would drop the store.
    RenderPassSandbox b8{big.data(), 0x800000, s.scratch, 1024, 0, forward};
    EXPECT_EQ(render_pass_store_to(&b8, 0x80601002u, 0x1122u, 2), -1);
    EXPECT_EQ(big[0x601002], 0x22);
}

TEST(RenderPassSandbox, DeviceReadsAreClosedOnlyWhileAPassRuns) {
    struct Case {
        u32 addr, size;
        int closed;
    };
    // The rows sit at the edges of the closed ranges: 0x1F80105F is closed and 0x1F801060 open,
    // 0x1F801803 closed and 0x1F801804 open, 0x1F801827 closed and 0x1F801828 open.
    const Case cases[] = {{0x1F801040u, 1, 1}, {0x1F80105Fu, 1, 1}, {0x1F801060u, 4, 0}, {0x1F801800u, 1, 1},
                          {0x1F801803u, 1, 1}, {0x1F801804u, 4, 0}, {0x1F801820u, 4, 1}, {0x1F801827u, 1, 1},
                          {0x1F801828u, 4, 0}, {0x1F801C00u, 2, 1}, {0x1F801FFEu, 2, 1}, {0x1F801810u, 4, 0},
                          {0x1F801070u, 4, 0}};
    // With no pass running, every row is allowed, including those marked closed.
    for (const Case& c : cases) EXPECT_EQ(render_pass_mmio_read_allowed(c.addr, c.size), 1) << std::hex << c.addr;
    // Clearing the counters here makes the statistics below count only the loop that runs with the
    // flag set.
    render_pass_reset_session();
    g_psx_render_pass_active = 1;
    for (const Case& c : cases) EXPECT_EQ(render_pass_mmio_read_allowed(c.addr, c.size), 1 - c.closed) << std::hex << c.addr;
    // The flag is global, so leaving it set would close device reads for whatever runs later in
    // this process.
    g_psx_render_pass_active = 0;
    render_pass::RenderPassStats st{};
    render_pass_get_stats(&st);
    // Eight of the thirteen rows are closed. The last of them is 0x1F801FFE, since the two rows
    // after it are open and must not overwrite the record.
    EXPECT_EQ(st.refused_device_reads, 8u);
    EXPECT_EQ(st.last_device_read, 0x1F801FFEu);
    EXPECT_EQ(st.last_device_read_size, 2u);
    EXPECT_STREQ(st.last_refusal.reason, "device_read");
    render_pass_reset_session();
}

TEST(RenderPassVram, PolicyClipsJournalsWidensAndRefuses) {
    RenderPassJournal j{};
    // The policy answers 0 for nothing to save, 1 for save this rectangle first, and 2 for refuse.
    // The rectangle is passed by pointer and may be changed, so the o fields hold what it should
    // be afterwards; they are compared only when the answer is 1.
    struct Case {
        int x, y, w, h;
        int expect, ox, oy, ow, oh;
    };
    // Pass rectangle 100,100 64x64.
    const Case cases[] = {
        {0, 0, 0, 8, 0, 0, 0, 0, 8},             // empty
        {110, 110, 8, 8, 0, 110, 110, 8, 8},     // inside the pass
        {-4, -4, 8, 8, 1, 0, 0, 4, 4},           // clipped at the top-left
        {1020, 508, 8, 8, 1, 1020, 508, 4, 4},   // clipped at the bottom-right
        {2000, 0, 8, 8, 0, 2000, 0, 8, 8},       // wholly outside VRAM
        {0, 0, 8, 8, 1, 0, 0, 8, 8},             // outside: journal it
    };
    for (const Case& c : cases) {
        // Copies are passed because the policy rewrites its arguments. For example, -4,-4 8x8
        // covers -4 to 3 on each axis, and clipping leaves 0,0 4x4.
        int x = c.x, y = c.y, w = c.w, h = c.h;
        EXPECT_EQ(render_pass_vram_policy(&j, 100, 100, 64, 64, 1024, 512, 1, &x, &y, &w, &h), c.expect) << c.x;
        if (c.expect == 1) {
            EXPECT_EQ(x, c.ox);
            EXPECT_EQ(y, c.oy);
            EXPECT_EQ(w, c.ow);
            EXPECT_EQ(h, c.oh);
        }
    }
    int x = 0, y = 0, w = 8, h = 8;
    EXPECT_EQ(render_pass_vram_policy(&j, 100, 100, 64, 64, 1024, 512, 0, &x, &y, &w, &h), 2) << "journal not allowed";
    std::vector<uint16_t> vram(1024 * 512);
    // The multiplier is odd, so any 65536 consecutive pixels, or 64 full rows, all differ. A block
    // put back in the wrong place then shows up in the final comparison.
    for (size_t i = 0; i < vram.size(); ++i) vram[i] = (uint16_t)(i * 40503u);
    const std::vector<uint16_t> before = vram;
    for (int i = 0; i < 63; ++i) {
        // The blocks are 8x8 on a 16-pixel grid from y 300 to 355, clear of the pass and of each
        // other. None is covered by an earlier entry, so each one takes a new slot.
        x = (i % 16) * 16, y = 300 + (i / 16) * 16, w = 8, h = 8;
        ASSERT_EQ(render_pass_vram_policy(&j, 100, 100, 64, 64, 1024, 512, 1, &x, &y, &w, &h), 1);
        // The index starts at 0, which also shows that the policy calls above added nothing to the
        // journal. Adding must come before the overwrite below, or the entry would save 0x7FFF
        // instead of the old pixels.
        ASSERT_EQ(render_pass_journal_add(&j, vram.data(), 1024, x, y, w, h), i);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) vram[(size_t)(y + r) * 1024 + x + c] = 0x7FFF;
    }
    // Inside an entry already saved: nothing to do.
    x = 2, y = 302, w = 4, h = 4;
    // The rectangle lies in entry 0, which covers 0,300 8x8 and already holds the pixels from
    // before the first write.
    EXPECT_EQ(render_pass_vram_policy(&j, 100, 100, 64, 64, 1024, 512, 1, &x, &y, &w, &h), 0);
    // The 64th saves all of VRAM.
    x = 900, y = 10, w = 8, h = 8;
    ASSERT_EQ(render_pass_vram_policy(&j, 100, 100, 64, 64, 1024, 512, 1, &x, &y, &w, &h), 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 512);
    // This snapshot is taken after the 63 small blocks were overwritten, so it contains their
    // 0x7FFF pixels and cannot restore the start state alone.
    ASSERT_EQ(render_pass_journal_add(&j, vram.data(), 1024, x, y, w, h), 63);
    std::fill(vram.begin(), vram.end(), 0x1234);
    // Anything after it lies inside the whole-VRAM entry; a full journal refuses adds.
    x = 900, y = 10, w = 8, h = 8;
    EXPECT_EQ(render_pass_vram_policy(&j, 100, 100, 64, 64, 1024, 512, 1, &x, &y, &w, &h), 0);
    EXPECT_EQ(render_pass_journal_add(&j, vram.data(), 1024, 0, 0, 1, 1), -1);
    // Order matters: the whole-VRAM entry must go back first and the small ones over it. The other
    // way round, the 63 blocks would end up as 0x7FFF again.
    render_pass_journal_rollback(&j, vram.data(), 1024);
    EXPECT_EQ(j.count, 0);
    EXPECT_TRUE(vram == before) << "newest first: the whole-VRAM entry, then the small ones";
    RenderPassJournal full{};
    // Only the count is set; the entries are empty and cover nothing. The write is outside the
    // pass and no slot is left, so the policy has to refuse it.
    full.count = 64;
    x = 0, y = 0, w = 8, h = 8;
    EXPECT_EQ(render_pass_vram_policy(&full, 100, 100, 64, 64, 1024, 512, 1, &x, &y, &w, &h), 2);
    render_pass_journal_free(&j);
    // All 64 slots are checked although count is already 0, so no pixel buffer may remain in a
    // slot past the count.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(j.pixels[i], nullptr);
}

TEST(RenderPassStereo, PairIsFreshForTwentyFourFrames) {
    EXPECT_EQ(render_pass_stereo_pair_fresh(1000, 1000, 100), 1);
    // 24 frames of 100 ticks are 2400, so 1000 + 2400 = 3400 is the last fresh time and 3401 is
    // too old. A current time before the pair's own time counts as stale too.
    EXPECT_EQ(render_pass_stereo_pair_fresh(1000, 3400, 100), 1);
    EXPECT_EQ(render_pass_stereo_pair_fresh(1000, 3401, 100), 0);
    EXPECT_EQ(render_pass_stereo_pair_fresh(1000, 999, 100), 0);
}

// One present every 1/60 s (1000 ticks) over a 30 Hz source (2000 ticks).
RenderPassPlanInput plan(double first, double base, double window, double cost, double budget, uint32_t max) {
    // The fields are filled by position. A cost of 0 means unknown, and the negative budget used
    // below sets no limit.
    return RenderPassPlanInput{first, 1000, base, window, cost, budget, max};
}

TEST(RenderPassPlanning, PhasesOfTheWindow) {
    uint32_t out[64], c = 0;
    // Presents fall at 10000, 11000 and 12000 in a window from 10000 to 12000. Only the middle one
    // lies strictly inside, at half the window, which is 32768 in units of 1/65536.
    RenderPassPlanInput p = plan(10000, 10000, 2000, 0, -1, 16);
    ASSERT_EQ(render_pass_plan_phases(&p, out, &c), 1u) << "the present at the start is no candidate";
    EXPECT_EQ(c, 1u);
    EXPECT_EQ(out[0], 32768u);
    // A present at the window's end is no candidate either; one in the first 1/64 is skipped.
    p = plan(10010, 10000, 1000, 0, -1, 16);
    EXPECT_EQ(render_pass_plan_phases(&p, out, &c), 0u);
    EXPECT_EQ(c, 0u);
    // Ten candidates, room for three: indices 1, 5 and 8.
    RenderPassPlanInput ten{0, 100, 1000, 1100, 0, -1, 3};
    ASSERT_EQ(render_pass_plan_phases(&ten, out, &c), 3u);
    EXPECT_EQ(c, 10u);
    auto q = [](int i) { return (uint32_t)std::lround((100.0 * (i + 1)) / 1100 * 65536); };
    EXPECT_EQ(out[0], q(1));
    EXPECT_EQ(out[1], q(5));
    EXPECT_EQ(out[2], q(8));
    // Unknown cost: one pass with a positive budget, none with 0.
    RenderPassPlanInput unknown{0, 100, 1000, 1100, 0, 50, 16};
    EXPECT_EQ(render_pass_plan_phases(&unknown, out, &c), 1u);
    unknown.budget = 0;
    EXPECT_EQ(render_pass_plan_phases(&unknown, out, &c), 0u);
    // The count reports candidates before the budget is applied, so it stays 10 even when no pass
    // is planned.
    EXPECT_EQ(c, 10u);
    // A known cost: floor(budget / cost).
    RenderPassPlanInput priced{0, 100, 1000, 1100, 30, 100, 16};
    EXPECT_EQ(render_pass_plan_phases(&priced, out, &c), 3u);
    // Refusals.
    RenderPassPlanInput bad{0, 0, 1000, 1100, 0, -1, 16};
    EXPECT_EQ(render_pass_plan_phases(&bad, out, &c), 0u);
    bad = RenderPassPlanInput{std::nan(""), 100, 1000, 1100, 0, -1, 16};
    EXPECT_EQ(render_pass_plan_phases(&bad, out, &c), 0u);
    EXPECT_EQ(render_pass_plan_phases(nullptr, out, &c), 0u);
}

TEST(RenderPassPlanning, ImageLimitAndBudget) {
    EXPECT_EQ(render_pass_image_limit(1024, 1024), 17u);
    EXPECT_EQ(render_pass_image_limit(4096, 4096), 1u);
    EXPECT_EQ(render_pass_image_limit(2048, 2048), 5u);
    // (100 + 20) * 0.8 = 96. The next call is capped at the 1000 of its third argument, and in the
    // one after it -50 counts as 0, leaving 10 * 0.5 = 5.
    EXPECT_DOUBLE_EQ(render_pass_budget(100, 20, 1000, 0.8), 96);
    EXPECT_DOUBLE_EQ(render_pass_budget(2000, 0, 1000, 2.0), 1000);
    EXPECT_DOUBLE_EQ(render_pass_budget(-50, 10, 1000, 0.5), 5);
    EXPECT_DOUBLE_EQ(render_pass_budget(100, 0, 0, 0.8), 0);
    EXPECT_DOUBLE_EQ(render_pass_budget(100, 0, 1000, 0), 0);
}

TEST(RenderPassPlanning, CostModelWarmsUpOnAMedianAndRemeasuresWithBackOff) {
    RenderPassCostModel m{};
    render_pass_cost_add(&m, 30, 0);
    render_pass_cost_add(&m, 10, 0);
    // Two samples are not enough, and 0 stands for unknown. The third gives the median of 30, 10
    // and 20.
    EXPECT_EQ(render_pass_cost_estimate(&m), 0);
    render_pass_cost_add(&m, 20, 0);
    EXPECT_EQ(render_pass_cost_estimate(&m), 20);
    render_pass_cost_add(&m, 40, 0);
    // After the warm-up each sample moves the estimate by a quarter of the difference: 20 + (40 -
    // 20) / 4 = 25.
    EXPECT_DOUBLE_EQ(render_pass_cost_estimate(&m), 25);
    // Negative and NaN samples must be ignored, since one NaN in the average would never leave it.
    render_pass_cost_add(&m, -1, 0);
    render_pass_cost_add(&m, std::nan(""), 0);
    EXPECT_DOUBLE_EQ(render_pass_cost_estimate(&m), 25);
    // Seven samples taken while objects were created are skipped; the eighth counts.
    for (int i = 0; i < 7; ++i) render_pass_cost_add(&m, 1000, 1);
    EXPECT_DOUBLE_EQ(render_pass_cost_estimate(&m), 25);
    render_pass_cost_add(&m, 1025, 1);
    // 25 + (1025 - 25) / 4 = 275, so the seven samples of 1000 left no trace.
    EXPECT_DOUBLE_EQ(render_pass_cost_estimate(&m), 275);
    // 30 plans without a sample start a re-measure.
    for (int i = 0; i < 29; ++i) EXPECT_EQ(render_pass_cost_note_plan(&m), 0);
    EXPECT_EQ(render_pass_cost_note_plan(&m), 1);
    EXPECT_EQ(render_pass_cost_estimate(&m), 0) << "unknown while measuring";
    // A new median above three quarters of the old one doubles the interval: 60.
    for (double x : {300.0, 280.0, 260.0}) render_pass_cost_add(&m, x, 0);
    EXPECT_EQ(m.interval, 60u);
    for (int i = 0; i < 59; ++i) EXPECT_EQ(render_pass_cost_note_plan(&m), 0);
    EXPECT_EQ(render_pass_cost_note_plan(&m), 1);
    // The median 10 is below three quarters of 280, which is 210. The stored interval goes back to
    // 0, which stands for the default.
    for (double x : {10.0, 10.0, 10.0}) render_pass_cost_add(&m, x, 0);
    EXPECT_EQ(m.interval, 0u) << "a cheaper price returns to the default 30";
    RenderPassCostModel cold{};
    // A model without an estimate has nothing to measure again.
    EXPECT_EQ(render_pass_cost_note_plan(&cold), 0);
}

TEST(RenderPassPlanning, GenerationSlotsAndPhaseSelection) {
    // A higher order is newer, so slot 1 is the oldest. The second argument of the write call is a
    // bit mask of open slots, and the slot in the first argument is not picked even when its bit
    // is clear: with 1 and 0b101 the answer is 0, the older of the two open slots.
    const uint64_t orders[3] = {5, 3, 9};
    EXPECT_EQ(render_pass_generation_write(0, 0b000, orders, 3), 1);
    EXPECT_EQ(render_pass_generation_write(1, 0b001, orders, 3), 2);
    EXPECT_EQ(render_pass_generation_write(0, 0b110, orders, 3), 1) << "all others open: the oldest";
    EXPECT_EQ(render_pass_generation_write(1, 0b101, orders, 3), 0);
    EXPECT_EQ(render_pass_generation_oldest(0b111, orders, 3), 1);
    EXPECT_EQ(render_pass_generation_oldest(0, orders, 3), -1);
    const uint64_t ties[3] = {4, 4, 4};
    // Slot 0 is not in the mask, and the tie between 1 and 2 goes to the lower index.
    EXPECT_EQ(render_pass_generation_oldest(0b110, ties, 3), 1);
    // With a leading 0 all five pairs have to be equal. With 1 the first pair has to differ while
    // the other four still agree.
    EXPECT_EQ(render_pass_gen_flip_matches(0, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5), 1);
    EXPECT_EQ(render_pass_gen_flip_matches(1, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5), 0);
    EXPECT_EQ(render_pass_gen_flip_matches(1, 1, 2, 3, 4, 5, 9, 2, 3, 4, 5), 1);
    EXPECT_EQ(render_pass_gen_flip_matches(0, 1, 2, 3, 4, 5, 1, 2, 3, 4, 6), 0);

    // These are 0, 0.5 and 0.75 in units of 1/65536.
    const uint32_t phases[3] = {0, 32768, 49152};
    struct Case {
        double x;
        int hold;
        int ok, lo, hi;
        double t;
    };
    // For x 0.625 the neighbours are 0.5 and 0.75, so t is 0.125 / 0.25 = 0.5. Values very close
    // to a phase snap to it with lo equal to hi, hold takes the earlier phase without blending,
    // and x past the last phase stays on it until the limit between 3.9 and 4.5.
    const Case cases[] = {
        {0.0, 0, 1, 0, 0, 0},        {0.25, 0, 1, 0, 1, 0.5},  {0.25, 1, 1, 0, 0, 0},
        {0.5 + 1e-7, 0, 1, 1, 1, 0}, {0.74999, 0, 1, 2, 2, 0}, {0.625, 0, 1, 1, 2, 0.5},
        {3.9, 0, 1, 2, 2, 0},        {4.5, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int lo = -1, hi = -1;
        double t = -1;
        ASSERT_EQ(render_pass_gen_select_mode(phases, 3, c.x, c.hold, &lo, &hi, &t), c.ok) << c.x;
        // A refused selection gives no usable lo, hi or t, so they are not compared.
        if (!c.ok) continue;
        EXPECT_EQ(lo, c.lo) << c.x;
        EXPECT_EQ(hi, c.hi) << c.x;
        EXPECT_NEAR(t, c.t, 1e-9) << c.x;
    }
    int lo, hi;
    double t;
    EXPECT_EQ(render_pass_gen_select(phases, 0, 0.5, &lo, &hi, &t), 0);
    EXPECT_EQ(render_pass_select(phases, 3, 9.0, &lo, &hi, &t), 1) << "no x limit";
    EXPECT_EQ(lo, 2);
    // An average of 0 is unset and takes the first sample whole. Later ones count a quarter, 8 +
    // (4 - 8) / 4 = 7, and a negative sample changes nothing.
    EXPECT_DOUBLE_EQ(render_pass_ema(0, 8), 8);
    EXPECT_DOUBLE_EQ(render_pass_ema(8, 4), 7);
    EXPECT_DOUBLE_EQ(render_pass_ema(8, -1), 8);
}

// Settings read once per process: each is read in a child.
TEST(RenderPassSettings, EnvironmentSwitches) {
    struct Case {
        const char* value;
        int pct;
    };
    // The percentage fits in an exit status, so the child returns it directly. Values out of
    // range, such as 3 and 150, and text that is no number fall back to 80, while 5 is still
    // accepted.
    for (const Case& c : {Case{"3", 80}, Case{"150", 80}, Case{"50", 50}, Case{"5", 5}, Case{"x", 80}})
        EXPECT_EXIT(
            {
                setenv("PSX_RENDER_PASS_BUDGET", c.value, 1);
                std::exit(render_pass_budget_pct());
            },
            testing::ExitedWithCode(c.pct), "")
            << c.value;
    struct Watch {
        const char* value;
        uint64_t cycles;
        const char* log;
    };
    // Cycle counts do not fit in an exit status, so the child compares them itself and exits with
    // 3 for a match or 4 otherwise. The pattern ^$ demands empty stderr, so a rejected value must
    // leave the default of 8000000 without a message.
    for (const Watch& c : {Watch{"5000", 5000, "lowered to 5000 guest cycles"}, Watch{"500", 8000000, "^$"},
                           Watch{"9000000", 8000000, "^$"}, Watch{"5000x", 8000000, "^$"}})
        EXPECT_EXIT(
            {
                setenv("PSX_RENDER_PASS_WATCHDOG", c.value, 1);
                std::exit(watchdog_cycles() == c.cycles ? 3 : 4);
            },
            testing::ExitedWithCode(3), c.log)
            << c.value;
    // The status packs both readings: 1 * 2 + 0 = 2 means refused at first and allowed after the
    // reset. It would be 3 if the reset had no effect and 0 if the variable were ignored.
    EXPECT_EXIT(
        {
            setenv("PSX_RENDER_PASS_REFUSE", "1", 1);
            const int first = pass_force_refused();
            gl_renderer_pass_force_refuse(0);
            std::exit(first * 2 + pass_force_refused());
        },
        testing::ExitedWithCode(2), "refused by the backend");
}

}  // namespace
