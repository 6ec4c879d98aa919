// Command execution on CPUState: packing, timing hand-off, unknown function
// numbers, the side-effect switch and the hook call points.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gte_test_services.h"
#include "runtime/gte/gte.h"
#include "runtime/gte/gte_hooks.h"

using namespace Quillomar::GTE;

namespace {

// Runs GTE commands on a CPUState and compares the register words, the recorded timing calls and
// the hook calls with values worked out by hand or by a second route. Registers are loaded through
// the accessors, then a command goes through gte_execute, which reports its latency, or
// psx_hle_gte_execute, which does not. The hooks, the replay switch and the timing records are
// global, so the fixture resets them around each case.
constexpr u32 SF = 1u << 19;

class GteExecute : public ::testing::Test {
protected:
    void SetUp() override {
        gte_test::reset_services();
        std::memset(&cpu, 0, sizeof(cpu));
        g_gte_hooks = GteHooks{};
        g_psx_projection_command = nullptr;
    }
    void TearDown() override {
        g_gte_hooks = GteHooks{};
        g_psx_projection_command = nullptr;
        // Does nothing unless a case left the replay switch on. The hooks are already cleared by
        // then, so a case's own suppress_end is not called from here.
        gte_replay_side_effects_end();
    }
    // The projection scene of the operation tests, through the accessors.
    void load_scene() {
        // Matrix entries have 12 fraction bits, offsets 16. With sf set the vertex gives IR =
        // (0x10, 0x20, 1000) and SZ3 = 1000, so Q = 500 / 1000 = 0x8000. SX = 8 + 160 = 168 (0xA8)
        // and SY = 16 + 120 = 136 (0x88). For depth cueing, MAC0 = 0x100 * 0x8000 + 0x100000 =
        // 0x900000, and IR0 is that shifted right by 12, 0x900.
        gte_write_ctrl(&cpu, 0, 0x00001000);  // RT11 = 1.0
        gte_write_ctrl(&cpu, 2, 0x00001000);  // RT22
        gte_write_ctrl(&cpu, 4, 0x00001000);  // RT33
        gte_write_ctrl(&cpu, 7, 1000);        // TRZ
        gte_write_ctrl(&cpu, 24, 160u << 16); // OFX
        gte_write_ctrl(&cpu, 25, 120u << 16); // OFY
        gte_write_ctrl(&cpu, 26, 500);        // H
        gte_write_ctrl(&cpu, 27, 0x100);      // DQA
        gte_write_ctrl(&cpu, 28, 0x100000);   // DQB
        gte_write_data(&cpu, 0, 0x00200010);  // VX0 = 0x10, VY0 = 0x20
        gte_write_data(&cpu, 1, 0);
    }
    CPUState cpu;
};

TEST_F(GteExecute, RtpsThroughTheRegistersAndTiming) {
    load_scene();
    gte_write_ctrl(&cpu, 31, 0xFFFFFFFFu);  // stale flags are cleared by the command
    gte_execute(&cpu, 0x4A080001u);           // COP2 word, sf set
    EXPECT_EQ(gte_read_data(&cpu, 14), 0x008800A8u);
    // Register 15 reads as a mirror of SXY2, register 14.
    EXPECT_EQ(gte_read_data(&cpu, 15), 0x008800A8u);
    EXPECT_EQ(gte_read_data(&cpu, 19), 1000u);
    EXPECT_EQ(gte_read_data(&cpu, 24), 0x900000u);
    EXPECT_EQ(gte_read_data(&cpu, 8), 0x900u);
    EXPECT_EQ(gte_read_data(&cpu, 9), 0x10u);
    EXPECT_EQ(gte_read_ctrl(&cpu, 31), 0u);
    // IRGB/ORGB follow the new IR1-IR3 (0x10, 0x20, 1000 -> 0, 0, 7).
    EXPECT_EQ(cpu.gte_data[28], 7u << 10);
    EXPECT_EQ(cpu.gte_data[29], 7u << 10);
    EXPECT_EQ(gte_test::g_gte_set_calls, 1);
    EXPECT_EQ(gte_test::g_latency_asked_for, 0x4A080001u);
    EXPECT_EQ(gte_test::g_gte_set_last_latency, 0x101u);

    // The same vertex again: the first result moves from SXY2 to SXY1, register 13, while the call
    // count stays at 1.
    psx_hle_gte_execute(&cpu, 0x4A080001u);
    EXPECT_EQ(gte_test::g_gte_set_calls, 1);  // no timing
    EXPECT_EQ(gte_read_data(&cpu, 13), 0x008800A8u);  // pushed down the FIFO
}

TEST_F(GteExecute, HUsedUnsignedAndFlagSummaryWrittenBack) {
    load_scene();
    // H reads back sign-extended, yet the division must take it as 32768. With SZ3 also 0x8000
    // that gives Q = 1.0; a negative H would put the point elsewhere.
    gte_write_ctrl(&cpu, 26, 0x8000);
    EXPECT_EQ(gte_read_ctrl(&cpu, 26), 0xFFFF8000u);
    gte_write_ctrl(&cpu, 7, 0x8000);  // TRZ = SZ3: H < 2 * SZ3, Q = 0x10000
    gte_execute(&cpu, GTE_OP_RTPS | SF);
    // SX = 0x10 * 0x10000 + 160.0 = 176, SY = 0x20 + 120 = 152.
    EXPECT_EQ(gte_read_data(&cpu, 14), (152u << 16) | 176u);
    // Depth 0x8000 does not fit IR3's 16 bits (bit 22); IR0 = 0x1100 clamps (bit 12):
    // neither sets the summary.
    EXPECT_EQ(gte_read_ctrl(&cpu, 31), GTE_FLAG_IR3_SAT | GTE_FLAG_IR0_SAT);
    gte_write_ctrl(&cpu, 26, 0xFFFF);
    // 2 * 0x7FFF = 0xFFFE is just within H = 0xFFFF, so the divide overflows and raises the
    // summary bit. The depth now fits IR3, so bit 22 is gone, while IR0 still clamps.
    gte_write_ctrl(&cpu, 7, 0x7FFF);  // 0xFFFF >= 2 * 0x7FFF: divide overflow
    gte_execute(&cpu, GTE_OP_RTPS | SF);
    EXPECT_EQ(gte_read_ctrl(&cpu, 31), GTE_FLAG_ERROR | GTE_FLAG_DIVIDE | GTE_FLAG_IR0_SAT);
}

TEST_F(GteExecute, UnknownFunctionNumbersChangeNothingAndAreReportedOnce) {
    load_scene();
    // The expected message carries this address. The second call passes another one, but it must
    // print nothing.
    cpu.pc = 0x80012344u;
    for (u32 f : {0x00u, 0x02u, 0x3Cu, 0x1Au}) {
        const CPUState before = cpu;
        const u32 word = 0x4A000000u | f;
        ::testing::internal::CaptureStderr();
        EXPECT_NO_THROW(gte_execute(&cpu, word));
        // SF changes the command word but not its low six bits, and reporting once goes by those
        // bits: the captured text must be the first call's single line.
        EXPECT_NO_THROW(gte_execute_at(&cpu, word | SF, 0x80012348u));  // the same number again
        EXPECT_NO_THROW(psx_hle_gte_execute(&cpu, word));
        const std::string text = ::testing::internal::GetCapturedStderr();
        char expected[128];
        std::snprintf(expected, sizeof(expected),
                      "GTE: unknown command 0x%08X (function 0x%02X) @ PC=0x80012344\n", word, f);
        EXPECT_EQ(text, expected);
        EXPECT_EQ(std::memcmp(&before, &cpu, sizeof(cpu)), 0) << "registers changed";
        EXPECT_EQ(gte_test::g_gte_set_calls, 0);
    }
}

TEST_F(GteExecute, NccsThroughExecuteMatchesTheNamespaceFunction) {
    // Light matrix, colour matrix, background and colour with negative and
    // saturating parts, so that flags and the FIFO are exercised.
    const u32 ctrl[32] = {0, 0, 0, 0, 0, 0, 0, 0,
                          0x0800F000u, 0x10000400u, 0x08000000u, 0xF8000100u, 0x1000u,
                          0x100u, static_cast<u32>(-0x200), 0x7FFFFFFFu,
                          0x10000000u, 0x00001000u, 0x00000000u, 0x01000000u, 0x1000u};
    // Entries past the 21 listed are zero, so this also clears FLAG, register 31.
    for (u32 i = 0; i < 32; ++i) gte_write_ctrl(&cpu, i, ctrl[i]);
    gte_write_data(&cpu, 0, 0x0C00F400u);
    gte_write_data(&cpu, 1, 0x0300);
    gte_write_data(&cpu, 6, 0x33C08040u);
    // Marks the colour FIFO so that a push shows: one push drops this word from RGB0 and moves the
    // 0x0A0B0C0D of RGB2 to RGB1.
    gte_write_data(&cpu, 20, 0x01020304u);
    gte_write_data(&cpu, 22, 0x0A0B0C0Du);
    // Shifted without lm, shifted with lm, and unshifted without lm.
    for (u32 cmd : {GTE_OP_NCCS | SF, GTE_OP_NCCS | SF | (1u << 10), u32{GTE_OP_NCCS}}) {
        CPUState a = cpu;
        GTEState s;
        gte_unpack(&a, &s);
        const u32 flag = gte_nccs(&s, cmd);
        // b is copied before a is executed, so it holds the untouched words with the packed result
        // laid over them, the reference for a.
        CPUState b = a;
        gte_pack(&s, &b);
        psx_hle_gte_execute(&a, cmd);
        EXPECT_EQ(std::memcmp(a.gte_data, b.gte_data, sizeof(a.gte_data)), 0);
        EXPECT_EQ(std::memcmp(a.gte_ctrl, b.gte_ctrl, sizeof(a.gte_ctrl)), 0);
        EXPECT_EQ(a.gte_ctrl[31], flag);
    }
}

TEST_F(GteExecute, ReplaySwitchKeepsResultsAndSuppressesSideEffects) {
    // Static because hooks are plain function pointers, so their lambdas cannot capture locals.
    // The values outlive the case and are zeroed by hand for repeated runs.
    static int suppress_depth, projections, mvmva_notes, done_calls;
    suppress_depth = projections = mvmva_notes = done_calls = 0;
    g_gte_hooks.suppress_begin = [] { ++suppress_depth; };
    g_gte_hooks.suppress_end = [] { --suppress_depth; };
    g_gte_hooks.note_projections = [](u32 n) { projections += static_cast<int>(n); };
    g_gte_hooks.mvmva_note = [](const GteMvmvaRecord*) { ++mvmva_notes; };
    g_gte_hooks.projection_done = [](CPUState*, const GTEState*, u32) { ++done_calls; };
    load_scene();
    CPUState plain = cpu;
    gte_execute(&plain, GTE_OP_RTPS | SF);
    gte_execute(&plain, GTE_OP_RTPT | SF);
    gte_execute(&plain, GTE_OP_MVMVA | SF);
    // Projections count vertices, 1 for RTPS and 3 for RTPT, whereas projection_done runs once per
    // command, hence 2 below.
    EXPECT_EQ(projections, 4);
    EXPECT_EQ(mvmva_notes, 1);
    EXPECT_EQ(done_calls, 2);

    EXPECT_EQ(gte_replay_side_effects_begin(), 1);
    EXPECT_EQ(gte_replay_side_effects_active(), 1);
    EXPECT_EQ(suppress_depth, 1);
    // The switch does not nest: a second begin returns 0 and calls no hook, so one end is enough
    // to turn it off.
    EXPECT_EQ(gte_replay_side_effects_begin(), 0);  // already set: nothing changes
    EXPECT_EQ(suppress_depth, 1);
    // Starts from the same registers as plain and runs the same three commands in the same order,
    // so any difference would come from the switch.
    CPUState replay = cpu;
    gte_execute(&replay, GTE_OP_RTPS | SF);
    gte_execute(&replay, GTE_OP_RTPT | SF);
    gte_execute(&replay, GTE_OP_MVMVA | SF);
    gte_replay_side_effects_end();
    EXPECT_EQ(suppress_depth, 0);
    EXPECT_EQ(gte_replay_side_effects_active(), 0);
    gte_replay_side_effects_end();  // not set: no effect
    EXPECT_EQ(suppress_depth, 0);
    EXPECT_EQ(projections, 4);
    EXPECT_EQ(mvmva_notes, 1);
    EXPECT_EQ(done_calls, 2);
    EXPECT_EQ(std::memcmp(plain.gte_data, replay.gte_data, sizeof(plain.gte_data)), 0);
    EXPECT_EQ(plain.gte_ctrl[31], replay.gte_ctrl[31]);
}

TEST_F(GteExecute, ProjectionCommandHookMayRewriteRotationForOneCommand) {
    load_scene();
    g_psx_projection_command = [](CPUState* c, u32 command) -> int {
        // Also guards the NCLIP below, which would fail here if it reached the hook.
        EXPECT_TRUE((command & 0x3F) == GTE_OP_RTPS || (command & 0x3F) == GTE_OP_RTPT);
        c->gte_ctrl[0] = 0x2000;  // RT11 = 2.0 for this command only
        // Returning 1 has the rotation put back after the command; returning 0, as the second hook
        // does, leaves the rewritten matrix in the registers.
        return 1;
    };
    gte_execute(&cpu, GTE_OP_RTPS | SF);
    // IR1 = 0x20: SX = 0x20 * 0x8000 + 160.0 = 176.
    EXPECT_EQ(gte_read_data(&cpu, 14) & 0xFFFF, 176u);
    EXPECT_EQ(gte_read_ctrl(&cpu, 0), 0x1000u);
    // Other commands do not reach the hook.
    gte_execute(&cpu, GTE_OP_NCLIP);

    g_psx_projection_command = [](CPUState* c, u32) -> int {
        c->gte_ctrl[0] = 0x2000;
        return 0;  // kept
    };
    gte_execute(&cpu, GTE_OP_RTPS | SF);
    EXPECT_EQ(gte_read_ctrl(&cpu, 0), 0x2000u);
}

TEST_F(GteExecute, EnhancementHooksSeeTheProjection) {
    static GteProjectedVertex last;
    static int nclip_calls;
    nclip_calls = 0;
    // Doubles H from 500 to 1000 for the division only; the vertex record reports the doubled
    // value as hs.
    g_gte_hooks.scale_h = [](u32 h) -> u32 { return h * 2; };
    g_gte_hooks.rtps_screen_x = [](const GTEState*, s64 x, s32* num, s32* den, s32* squashed) -> s64 {
        *num = 3;
        *den = 4;
        *squashed = 1;
        // x arrives in 16.16 before OFX is added: 16.0 becomes 12.0, and adding 160 gives 172. Had
        // the offset been included, the result would be 176 * 3 / 4 = 132.
        return x * 3 / 4;
    };
    g_gte_hooks.rtps_projected = [](GTEState*, const GteProjectedVertex* v) { last = *v; };
    g_gte_hooks.nclip_adjust = [](GTEState*, s64 det, s32) -> s32 {
        ++nclip_calls;
        return det > 0 ? 1 : -1;
    };
    load_scene();
    gte_execute(&cpu, GTE_OP_RTPS | SF);
    // Hs = 1000 = SZ3: Q = 0x10000; X = 0x10 * 0x10000 * 3 / 4 = 12.0 -> SX 172; SY 0x20 + 120.
    EXPECT_EQ(gte_read_data(&cpu, 14), (152u << 16) | 172u);
    EXPECT_EQ(last.hs, 1000u);
    EXPECT_EQ(last.num, 3);
    EXPECT_EQ(last.den, 4);
    EXPECT_EQ(last.squashed, 1);
    EXPECT_EQ(last.sz3, 1000u);
    // The accumulator is recorded before the sf shift, so the depth still has its 12 fraction
    // bits.
    EXPECT_EQ(last.acc[2], s64{1000} << 12);
    EXPECT_EQ(last.sx, (s64{172} << 16));
    EXPECT_EQ(last.sxy2, (152u << 16) | 172u);
    // Screen points (0,0), (10,0) and (0,10) have the determinant 10 * 10 = 100, so the hook takes
    // its positive branch. Writing registers 12 to 14 sets each FIFO entry in place, without a
    // push.
    gte_write_data(&cpu, 12, 0);
    gte_write_data(&cpu, 13, 10);
    gte_write_data(&cpu, 14, 10u << 16);
    gte_execute(&cpu, GTE_OP_NCLIP);
    EXPECT_EQ(nclip_calls, 1);
    EXPECT_EQ(gte_read_data(&cpu, 24), 1u);  // the hook's answer replaces MAC0 = 100
}

}  // namespace
