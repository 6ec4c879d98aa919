// The window the boot shell is copied to (physical 0x30000-0x43D43) holds game
// code once the game is loaded over it. A translated game function there runs
// from the dispatcher as from the mixed dispatch once the game started; before
// the start the window's target keeps going to the shell's record wherever the
// mixed dispatch does not take it; and a store into the function's code is
// still caught after its runs filled the dispatcher's memo.
#include <cstring>
#include <tuple>

#include "interp_env.h"
#include "runtime/cpu/translated_kit.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/diagnostics/fntrace.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/mixed_dispatch.h"

namespace interp_test {
namespace {

int g_game_window_runs = 0, g_shell_runs = 0;

constexpr u32 kWindowFn = 0x80030000u;
// The translated function's text: jr ra ; addiu v0, a0, 5.
const u32 k_window_words[2] = {0x03E00008u, 0x24820005u};

class ShellWindowTest : public InterpTest {
protected:
    void SetUp() override {
        InterpTest::SetUp();
        g_game_window_runs = g_shell_runs = 0;
        for (u32 i = 0; i < 2; ++i) poke32(kWindowFn + 4 * i, k_window_words[i]);
        fntrace_set_game_range(0, 0);
    }
    void TearDown() override { fntrace_restore_game_started(0); }
    // The game's text from 0x10000 to past the window's function, as RAM holds it.
    void register_game_text() {
        static u8 image[0x20100];
        std::memset(image, 0, sizeof image);
        std::memcpy(image, k_text_words, sizeof k_text_words);
        std::memcpy(image + 0x20000, k_window_words, sizeof k_window_words);
        dirty_ram_register_text_image(0x10000, image, sizeof image);
    }
    u32 call_window(u32 a0) {
        ctx.gpr[4] = a0;
        ctx.gpr[31] = 0;
        psx_dispatch_impl(&ctx, kWindowFn, 0);
        return ctx.gpr[2];
    }
};

TEST_F(ShellWindowTest, WindowTargetRunsTheGameOnceStartedAndTheShellBefore) {
    struct Case {
        const char* what;
        bool game_text, data_beside_code, started;
        int game_runs, shell_runs;
    };
    const Case cases[] = {
        {"the shell's copy, no game text", false, false, false, 0, 1},
        // The page's bytes differ from the game's text beside the function,
        // so before the start the window is not taken for game code.
        {"game text before the start, data beside the code", true, true, false, 0, 1},
        {"game text after the start", true, false, true, 1, 0},
        {"game text after the start, data beside the code", true, true, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.game_text)
            register_game_text();
        else
            dirty_ram_refuse_text_image();
        if (c.data_beside_code) write32(kWindowFn + 0x10, 0x12345678u);
        fntrace_restore_game_started(c.started ? 1 : 0);
        // As in any run by then: a call through the mixed dispatch (it reads
        // its recursion limit), the dirty test's switches read, and the code
        // ranges tested, as a fall-through into the function tests them:
        // where they pass, the dispatcher's memo holds the row.
        ctx.gpr[31] = 0;
        psx_dispatch_impl(&ctx, 0x80010000u, 0);
        EXPECT_EQ(dirty_ram_is_dirty(kWindowFn), 0);
        EXPECT_EQ(psx_game_text_native_ok(kWindowFn), c.game_text ? 1 : 0);
        for (u32 i = 0; i < 3; ++i) {
            const u32 v0 = call_window(10 + i);
            if (c.game_runs != 0) {
                EXPECT_EQ(v0, 15 + i);
            }
            EXPECT_EQ(ctx.pc, 0u);
        }
        EXPECT_EQ(g_game_window_runs, 3 * c.game_runs);
        EXPECT_EQ(g_shell_runs, 3 * c.shell_runs);
    }
}

TEST_F(ShellWindowTest, WindowFunctionFromTheDispatcherAsFromTheMixedDispatch) {
    auto run = [this](bool from_dispatcher) {
        SetUp();
        register_game_text();
        fntrace_restore_game_started(1);
        return three_dispatches(ctx, kWindowFn, from_dispatcher, g_game_window_runs);
    };
    const auto mixed = run(false);
    EXPECT_EQ(mixed, std::make_tuple(48u, 0u, 3, 3ull, 5, 7, 4u, 0));
    EXPECT_EQ(run(true), mixed);
}

TEST_F(ShellWindowTest, StoreIntoTheWindowFunctionsCodeIsCaughtAfterItsRuns) {
    register_game_text();
    fntrace_restore_game_started(1);
    for (u32 i = 0; i < 3; ++i) ASSERT_EQ(call_window(10), 15u);
    ASSERT_EQ(g_game_window_runs, 3);
    write32(kWindowFn + 4, 0x24820007u);  // addiu v0, a0, 7
    EXPECT_EQ(call_window(10), 17u);      // the RAM code ran
    EXPECT_EQ(g_game_window_runs, 3);
    write32(kWindowFn + 4, k_window_words[1]);  // the code put back
    EXPECT_EQ(call_window(10), 15u);
    EXPECT_EQ(g_game_window_runs, 4);
}

}  // namespace
}  // namespace interp_test

using namespace psx_kit;

// The game's function in the window: v0 = a0 + 5.
PSX_GAME_FUNCTION(80030000) {
    psx_kit::enter_game(ctx, 0x80030000u);
    ++interp_test::g_game_window_runs;
    PSX_BLOCK(80030000, 2);
    const u32 t = jr(ctx, RA);  // 80030000
    addiu(ctx, V0, A0, 5);      // 80030004
    PSX_JUMP_TO(t);
}

// The boot shell's entry, run from its RAM copy: marks that it ran.
PSX_BIOS_FUNCTION(1FC0A500) {
    ::psx_kit::enter_bios(ctx, 0x1FC0A500u);
    ++interp_test::g_shell_runs;
    PSX_BIOS_BLOCK(80030000, 2);
    const u32 t = jr(ctx, RA);
    nop(ctx);
    PSX_JUMP_TO(t);
}
