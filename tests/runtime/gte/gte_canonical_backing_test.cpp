// The moves and commands for a caller that knows the register words are
// canonical: on such words each gives what the converting form gives (every
// word, and the latency handed to the cycle accounting).
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "gte_test_services.h"
#include "runtime/gte/gte.h"
#include "runtime/gte/gte_hooks.h"

using namespace Quillomar::GTE;

namespace {

void expect_same_words(const CPUState& a, const CPUState& b) {
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(a.gte_data[i], b.gte_data[i]) << "data " << i;
        EXPECT_EQ(a.gte_ctrl[i], b.gte_ctrl[i]) << "control " << i;
    }
}

// Random words in their canonical form; small ones now and then, so that
// commands also run without saturating.
CPUState canonical_words(std::mt19937& rng, bool small) {
    CPUState cpu;
    std::memset(&cpu, 0, sizeof(cpu));
    for (u32& w : cpu.gte_data) w = small ? rng() & 0x03FF03FFu : rng();
    for (u32& w : cpu.gte_ctrl) w = small ? rng() & 0x0FFF0FFFu : rng();
    if (small) {
        cpu.gte_ctrl[7] = 0x800 + (rng() & 0x7FFF);  // TRZ in front of the eye
        cpu.gte_ctrl[26] = 0x100 + (rng() & 0x3FF);  // H
    }
    gte_cpu_canonicalize_backing(&cpu);
    return cpu;
}

TEST(GteCanonicalBacking, MovesEqualTheConvertingMoves) {
    gte_test::reset_services();
    g_gte_hooks = GteHooks{};
    std::mt19937 rng(145);
    for (int round = 0; round < 64; ++round) {
        const CPUState start = canonical_words(rng, (round & 1) != 0);
        // Every register, a number with bits above the low 8 and numbers past 31.
        for (u32 n = 0; n < 32 + 3; ++n) {
            const u32 reg = n < 32 ? n : n == 32 ? 0x101u : n == 33 ? 32u : 0xFFu;
            const u32 value = rng();
            SCOPED_TRACE(testing::Message() << "round " << round << " register 0x" << std::hex << reg);
            CPUState plain = start, known = start;
            gte_write_data(&plain, reg, value);
            gte_write_data_canonical(&known, reg, value);
            expect_same_words(plain, known);
            plain = start;
            known = start;
            gte_write_ctrl(&plain, reg, value);
            gte_write_ctrl_canonical(&known, reg, value);
            expect_same_words(plain, known);
        }
    }
}

TEST(GteCanonicalBacking, CommandsEqualTheConvertingCommands) {
    const u32 functions[] = {GTE_OP_RTPS, GTE_OP_NCLIP, GTE_OP_OP,   GTE_OP_DPCS, GTE_OP_INTPL, GTE_OP_MVMVA,
                             GTE_OP_NCDS, GTE_OP_CDP,   GTE_OP_NCDT, GTE_OP_NCCS, GTE_OP_CC,    GTE_OP_NCS,
                             GTE_OP_NCT,  GTE_OP_SQR,   GTE_OP_DCPL, GTE_OP_DPCT, GTE_OP_AVSZ3, GTE_OP_AVSZ4,
                             GTE_OP_RTPT, GTE_OP_GPF,   GTE_OP_GPL,  GTE_OP_NCCT, 0x00u /* no command */};
    g_gte_hooks = GteHooks{};
    g_psx_projection_command = nullptr;
    std::mt19937 rng(4);
    for (u32 f : functions) {
        for (int round = 0; round < 16; ++round) {
            // sf and lm, and for MVMVA its matrix, vector and translation.
            const u32 command = 0x4A000000u | f | ((round & 1) ? 1u << 19 : 0) | ((round & 2) ? 1u << 10 : 0) |
                                (f == GTE_OP_MVMVA ? (static_cast<u32>(round * 7) & 0x3Fu) << 13 : 0);
            const CPUState start = canonical_words(rng, round < 8);
            SCOPED_TRACE(testing::Message() << "command 0x" << std::hex << command);
            CPUState plain = start, known = start;
            gte_test::reset_services();
            gte_execute_at(&plain, command, 0x80010000u);
            const int plain_calls = gte_test::g_gte_set_calls;
            const u32 plain_latency = gte_test::g_gte_set_last_latency;
            gte_test::reset_services();
            gte_execute_at_canonical(&known, command, 0x80010000u);
            expect_same_words(plain, known);
            EXPECT_EQ(gte_test::g_gte_set_calls, plain_calls);
            EXPECT_EQ(gte_test::g_gte_set_last_latency, plain_latency);
        }
    }
}

}  // namespace
