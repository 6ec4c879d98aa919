// A translated game function that the dispatcher runs itself (a call or a
// return into game text whose row the memo answers) leaves the machine as the
// mixed dispatch leaves it: the same result and pc, the same pc-0 latch, and
// the interpreter's flags given back.
#include <tuple>

#include "interp_env.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/diagnostics/fntrace.h"

namespace interp_test {
namespace {

class DispatchInlineTest : public InterpTest {};

TEST_F(DispatchInlineTest, TranslatedGameFunctionFromTheDispatcherAsFromTheMixedDispatch) {
    auto run = [this](bool from_dispatcher) {
        reset_machine();
        register_reference_text();
        return three_dispatches(ctx, 0x80010000u, from_dispatcher, g_native_callee_runs);
    };
    const auto mixed = run(false);
    EXPECT_EQ(mixed, std::make_tuple(42u, 0u, 3, 3ull, 5, 7, 4u, 0));
    EXPECT_EQ(run(true), mixed);
}

TEST_F(DispatchInlineTest, DispatcherMarksTheAwaitedGameStart) {
    // The memo is filled while no game entry is known; then the entry becomes
    // known (elsewhere) and the next dispatch, which the memo answers, starts
    // the game as the mixed dispatch's entry notes would.
    register_reference_text();
    fntrace_set_game_range(0, 0);
    ctx.gpr[31] = 0;
    psx_dispatch_impl(&ctx, 0x80010000u, 0);
    ASSERT_EQ(g_native_callee_runs, 1);
    EXPECT_EQ(fntrace_is_game_started(), 0);
    fntrace_set_game_range(0x80012340u, 0);
    ctx.gpr[31] = 0;
    psx_dispatch_impl(&ctx, 0x80010000u, 0);
    EXPECT_EQ(g_native_callee_runs, 2);
    EXPECT_EQ(fntrace_is_game_started(), 1);
    // Once started, the mark is not asked again and nothing changes.
    const u32 code_gen = g_dirty_ram_code_gen;
    ctx.gpr[31] = 0;
    psx_dispatch_impl(&ctx, 0x80010000u, 0);
    EXPECT_EQ(g_native_callee_runs, 3);
    EXPECT_EQ(g_dirty_ram_code_gen, code_gen);
    fntrace_set_game_range(0, 0);
}

}  // namespace
}  // namespace interp_test
