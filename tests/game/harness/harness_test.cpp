// The harness itself: scripted MMIO answers reads in order and logs writes
// with their widths; the stepper records a callee that runs its translation,
// recursive calls included.
#include "harness/game_machine.h"
#include "runtime/cpu/cpu_step.h"
#include "runtime/memory/memory.h"

namespace game_test {
namespace {

class Harness : public GameMachine {};

TEST_F(Harness, ScriptedMmioAnswersAndLogsWidths) {
    g_mmio.answers[0x1F801814u] = {5, 7};
    EXPECT_EQ(psx_cyc_load_word(&ctx, 0x1F801814u, 8, 0), 5u);
    EXPECT_EQ(psx_cyc_load_word(&ctx, 0x1F801814u, 8, 0), 7u);
    EXPECT_EQ(psx_cyc_load_word(&ctx, 0x1F801814u, 8, 0), 7u) << "the last answer stays";
    EXPECT_EQ(psx_cyc_load_word(&ctx, 0x1F801810u, 8, 0), 0u) << "no answer: 0";
    ctx.write16(0x1F801C00u, 0x1234);
    ctx.write32(0x1F801814u, 0x03000000u);
    ctx.write8(0x1F802080u, 'x');
    EXPECT_EQ(g_mmio.writes, (std::vector<IoWrite>{{0x1F801C00u, 0x1234, 16}, {0x1F801814u, 0x03000000u, 32},
                                                   {0x1F802080u, 'x', 8}}));
}

TEST_F(Harness, StepperRecordsARunningCalleeAndItsOwnCalls) {
    let_run(0x800280ACu);
    play(0x80028FF8u, [](GameMachine&) {});
    poke32(0x8007244Cu, 0);
    poke32(0x80072450u, 0);
    run(0x800280ACu, {'\n'});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].callee, 0x800280ACu);
    EXPECT_EQ(calls[0].a[0], (u32)'\n');
    EXPECT_EQ(calls[1].callee, 0x800280ACu) << "the carriage return, put through the routine itself";
    EXPECT_EQ(calls[1].a[0], 13u);
    EXPECT_EQ(ram32(0x80072450u), 2u);
}

}  // namespace
}  // namespace game_test
