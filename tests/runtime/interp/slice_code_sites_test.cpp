// Precise slices, and the code sites the interpreter computes: the
// draw-distance clamp, the automatic cull-site cache and backdrop sites.
#include <cstring>

#include "interp_env.h"
#include "mips_asm.h"
#include "runtime/dispatch/code_sites.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/services/interp_services.h"
#include "runtime/interp/interpreter.h"
#include "runtime/memory/memory.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/dispatch/precise_slice.h"
#include "test_doubles.h"

namespace interp_test {
namespace {

using namespace mips;

// Every test here starts with slicing switched on, because psx_slice_block_impl declines while the
// switch is off, and with the reference text registered, so that a jump to 0x80010000 reaches a
// translated function.
class SliceTest : public InterpTest {
protected:
    void SetUp() override {
        InterpTest::SetUp();
        register_reference_text();
        g_psx_precise_slice = 1;
    }
};

TEST_F(SliceTest, BlockRunsNativelyUnlessTheEventFallsInside) {
    store_code(0x80010100, {addiu(V0, ZERO, 5), addiu(V1, ZERO, 6), j(0x80010000), nop()});
    // The event 25 cycles away lies beyond the block's 20, so the call returns 0 and leaves the
    // block to its native code. V0 still being 0 shows that nothing was interpreted.
    set_next_event(25);
    EXPECT_EQ(psx_slice_block_impl(&ctx, 0x80010100, 20, 0), 0);
    EXPECT_EQ(ctx.gpr[V0], 0u);

    g_psx_precise_slice = 0;
    // At 5 cycles the event does fall inside the 20, so the switch alone explains the 0 returned
    // here.
    set_next_event(5);
    EXPECT_EQ(psx_slice_block_impl(&ctx, 0x80010100, 20, 0), 0);

    // Within reach of the event: interpreted until the jump reaches a
    // function entry of the translated game.
    g_psx_precise_slice = 1;
    const u64 fired = g_slice_fired;
    EXPECT_EQ(psx_slice_block_impl(&ctx, 0x80010100, 20, 0), 1);
    EXPECT_EQ(g_slice_fired, fired + 1);
    EXPECT_EQ(ctx.gpr[V0], 5u);
    EXPECT_EQ(ctx.gpr[V1], 6u);
    EXPECT_EQ(ctx.pc, 0x80010000u);
    EXPECT_EQ(g_slice_diag.exit_reason, 1u);
    // Both flags must be down again after a slice; a g_precise_mode left at 1 would make the next
    // call decline, as the end of this test shows.
    EXPECT_EQ(g_precise_mode, 0);
    EXPECT_EQ(g_dirty_interp_active, 0);

    // The forced block slices even with the event far away; none nests.
    set_next_event(0xFFFFFFFFu);
    EXPECT_EQ(psx_slice_block_impl(&ctx, 0x80010100, 20, 1), 1);
    // Set by hand to imitate a slice in progress; the force argument does not override it.
    g_precise_mode = 1;
    EXPECT_EQ(psx_slice_block_impl(&ctx, 0x80010100, 20, 1), 0);
    g_precise_mode = 0;
}

TEST_F(SliceTest, InterruptIsTakenAfterTheInstructionThatAllowsIt) {
    // 0x401 sets the current interrupt enable (bit 0) and the hardware interrupt mask (bit 10),
    // the two SR bits the check double requires.
    store_code(0x80010100, {ori(T0, ZERO, 0x401), mtc0(T0, 12), addiu(V0, ZERO, 1), addiu(V1, ZERO, 2),
                            j(0x80010000), nop()});
    // The line is pending and unmasked before the slice starts, so SR alone holds the interrupt
    // back until the MTC0 has run. V0 staying 0 then proves that the next instruction did not slip
    // through first.
    i_stat = 1;
    i_mask = 1;
    g_doubles.deliver_to = 0x80000080;  // the handler lies outside the game text
    const u64 taken = g_slice_irq_taken;
    EXPECT_EQ(psx_slice_block_impl(&ctx, 0x80010100, 6, 1), 1);
    EXPECT_EQ(g_slice_irq_taken, taken + 1);
    ASSERT_FALSE(g_doubles.check_resume.empty());
    EXPECT_EQ(g_doubles.check_resume.back(), 0x80010108u);  // right after the MTC0
    EXPECT_EQ(g_doubles.check_site.back(), 7u);
    EXPECT_EQ(ctx.cop0[PSX_COP0_EPC], 0x80010108u);
    EXPECT_EQ(ctx.pc, 0x80000080u);
    EXPECT_EQ(ctx.gpr[V0], 0u);
    EXPECT_EQ(g_slice_diag.exit_reason, 1u);
}

TEST_F(SliceTest, UnsupportedWordRaisesTheReservedInstruction) {
    store_code(0x80010100, {addiu(V0, ZERO, 5), 0xFC000000u, addiu(V1, ZERO, 6)});
    // The boot-vector bit (22) is clear in this value, so the exception goes to 0x80000080.
    ctx.cop0[PSX_COP0_SR] = 0x401;
    EXPECT_EQ(psx_slice_block_impl(&ctx, 0x80010100, 3, 1), 1);
    EXPECT_EQ(ctx.gpr[V0], 5u);
    EXPECT_EQ(ctx.gpr[V1], 0u);
    EXPECT_EQ(ctx.pc, 0x80000080u);
    EXPECT_EQ(ctx.cop0[PSX_COP0_EPC], 0x80010104u);
    // The exception code sits in bits 2-6 of Cause; 10 is the reserved instruction, so the masked
    // value is 0x28. EPC names the unsupported word itself, not the one after it.
    EXPECT_EQ(ctx.cop0[PSX_COP0_CAUSE] & 0x7Cu, 10u << 2);
    EXPECT_EQ(g_slice_diag.exit_reason, 2u);
}

class CodeSitesTest : public InterpTest {
protected:
    // The clamp table and both switches are globals and would otherwise carry over into the next
    // test.
    void TearDown() override {
        psx_draw_distance_set_clamp_sites(nullptr, 0);
        psx_mod_set_draw_distance_clamp(0);
        g_psx_ws_interp_sites = 0;
    }
};

TEST_F(CodeSitesTest, ClampTableKeepsTheFirst256SortedByPc) {
    std::vector<PsxDrawDistanceSite> sites;
    // Addresses descend as i grows, so the input is in reverse order and the first 256 entries are
    // the highest addresses, 0x80020000 + 4 * 44 up to + 4 * 299. Each expected word equals its i,
    // which is why the lookups below pass 0 for the top address and 299 for the bottom one.
    for (u32 i = 0; i < 300; ++i) sites.push_back({0x80020000u + 4 * (299 - i), i, 8, (s32)i});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(psx_draw_distance_set_clamp_sites(sites.data(), 300), 256);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "quillomar: [[draw_distance.clamp]] lists 300 sites; keeping the first 256\n");
    EXPECT_EQ(psx_draw_distance_clamp_site_count(), 256u);
    // Stored physical and sorted; found only with the expected word.
    const PsxDrawDistanceSite* s = psx_draw_distance_clamp_find(0x80020000u + 4 * 299, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pc, 0x20000u + 4 * 299);
    EXPECT_EQ(psx_draw_distance_clamp_find(0x00020000u + 4 * 299, 0), s);
    EXPECT_EQ(psx_draw_distance_clamp_find(0x80020000u + 4 * 299, 1), nullptr);
    EXPECT_EQ(psx_draw_distance_clamp_find(0x80020000u, 299), nullptr);  // beyond the first 256
    // A null table clears the sites whatever count comes with it.
    EXPECT_EQ(psx_draw_distance_set_clamp_sites(nullptr, 5), 0);
    EXPECT_EQ(psx_draw_distance_clamp_site_count(), 0u);
}

TEST_F(CodeSitesTest, ClampSiteLimitsItsRegisterInGameText) {
    const u32 word = addu(V0, T0, ZERO);
    const PsxDrawDistanceSite sites[] = {{0x80010100, word, T0, 100}, {0x80100000, word, T0, 100}};
    psx_draw_distance_set_clamp_sites(sites, 2);
    // Installed sites alone do not make the clamp live; the switch has to be on as well.
    EXPECT_EQ(g_psx_draw_distance_clamp_live, 0);
    psx_mod_set_draw_distance_clamp(1);
    EXPECT_EQ(g_psx_draw_distance_clamp_live, 1);
    EXPECT_TRUE(psx_mod_draw_distance_clamp_enabled());
    struct Case {
        u32 pc, word;
        s32 in, out;
    };
    // The limit is an upper bound on a signed value: 120 becomes 100, while -5 passes unchanged.
    // In the changed-code row T0 stays 120, and the sum is 240.
    const Case cases[] = {
        {0x80010100, word, 50, 50}, {0x80010100, word, 120, 100}, {0x80010100, word, -5, -5},
        {0x80010100, addu(V0, T0, T0), 120, 240},  // the code changed: no longer the site
        {0x80100000, word, 120, 120},              // not game text
    };
    for (const Case& c : cases) {
        ctx.gpr[T0] = (u32)c.in;
        u32 next;
        // The word is passed in directly, so the cases need no code stored in RAM.
        exec_one_fetched(&ctx, c.pc, c.word, &next);
        EXPECT_EQ((s32)ctx.gpr[V0], c.out) << std::hex << c.pc << " " << c.word << std::dec << " " << c.in;
    }
    psx_mod_set_draw_distance_clamp(0);
    EXPECT_EQ(g_psx_draw_distance_clamp_live, 0);
}

TEST_F(CodeSitesTest, CullSiteAnalysisIsCachedPerPcGenerationAndWord) {
    store_code(0x80100400, {addiu(T0, T0, 1)});
    g_doubles.screen_cull = 1;
    EXPECT_TRUE(ws_cull_site(0x80100400));
    EXPECT_TRUE(ws_cull_site(0x80100400));
    EXPECT_EQ(g_doubles.screen_cull_calls, 1);
    // The double now answers differently, so a stale cached result would show up as true.
    g_doubles.screen_cull = 0;
    poke32(0x80100400, addiu(T0, T0, 2));  // another word at the PC
    EXPECT_FALSE(ws_cull_site(0x80100400));
    EXPECT_EQ(g_doubles.screen_cull_calls, 2);
    // The marked range is far from the site at 0x100400, so a new generation retires cached
    // answers everywhere, not just inside the range.
    dirty_ram_mark_executable_range(0x120000, 4);  // a new code generation
    EXPECT_FALSE(ws_cull_site(0x80100400));
    EXPECT_EQ(g_doubles.screen_cull_calls, 3);
}

// A camera-relative backdrop computation: q = (camera * 0x66666667) >> 32 >> 5,
// then two uses of q with different offsets.
constexpr u32 kBackdrop = 0x80100400;
// The multiply and shifts divide by 80, since 2^37 / 0x66666667 is about 80: a camera value of 800
// gives 320 in HI and 10 after the SRA. The uses of S0 are words 7 and 8, at +28 and +32.
const std::vector<u32> kBackdropCode = {
    lui(T0, 0x6666), ori(T0, T0, 0x6667), lui(T1, 0x1F80), lh(T2, T1, 0x176), mult(T0, T2),
    mfhi(T3), sra(S0, T3, 5), addiu(A0, S0, 10), addiu(A1, S0, 30), jr(ZERO), nop(),
};

TEST_F(CodeSitesTest, BackdropSitesFromTheGuestCode) {
    store_code(kBackdrop, kBackdropCode);
    s32 param = 0;
    EXPECT_EQ(ws_backdrop_site_kind(kBackdrop + 28, kBackdropCode[7], &param), 1u);
    // The parameter is the distance between the two offsets, 30 - 10 = 20, and is the same for
    // both uses; the kind tells the first use from the second.
    EXPECT_EQ(param, 20);
    EXPECT_EQ(ws_backdrop_site_kind(kBackdrop + 32, kBackdropCode[8], &param), 2u);
    EXPECT_EQ(param, 20);
    EXPECT_EQ(ws_backdrop_site_kind(kBackdrop + 24, kBackdropCode[6], &param), 0u);

    // The data-flow tests over the window just analysed (around the SRA at +24).
    u32 c = 0;
    // The window begins 0x200 bytes before the SRA, which puts the SRA at word 128 and the MULT
    // two words earlier, at 126. These calls depend on the analysis above having just filled the
    // window.
    const u32 mult_index = (0x200 - 24 + 16) / 4;
    EXPECT_TRUE(psx_ws_bd_constant(mult_index, mult_index - 48, T0, 4, &c));
    EXPECT_EQ(c, 0x66666667u);
    EXPECT_TRUE(psx_ws_bd_camera(mult_index, mult_index - 48, T2, 8));
    EXPECT_FALSE(psx_ws_bd_camera(mult_index, mult_index - 48, T0, 8));

    // Rewriting a use: the second site no longer pairs with the first.
    poke32(kBackdrop + 32, addiu(A1, S0, 10));
    EXPECT_EQ(ws_backdrop_site_kind(kBackdrop + 32, addiu(A1, S0, 10), &param), 0u);
}

TEST_F(CodeSitesTest, InterpreterAppliesTheBackdropValue) {
    store_code(kBackdrop, kBackdropCode);
    g_psx_ws_interp_sites = 1;
    g_doubles.backdrop_preload = true;
    ctx.gpr[S0] = 7;
    u32 next;
    g_ws_bd_from_interp = 0;
    EXPECT_EQ(exec_one_fetched(&ctx, kBackdrop + 32, kBackdropCode[8], &next), 0);
    EXPECT_EQ(next, kBackdrop + 36);
    // The ordinary ADDIU result, 7 + 30 = 37, goes through the value double: 74 + 1000 + 20 =
    // 1094. With the preload off, the same word leaves the plain 37.
    EXPECT_EQ(ctx.gpr[A1], (7u + 30) * 2 + 1000 + 20);  // kind 2: mode2 set
    EXPECT_EQ(g_ws_bd_from_interp, 1);
    g_doubles.backdrop_preload = false;
    exec_one_fetched(&ctx, kBackdrop + 32, kBackdropCode[8], &next);
    EXPECT_EQ(ctx.gpr[A1], 37u);
}

}  // namespace
}  // namespace interp_test
