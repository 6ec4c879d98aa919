// The vertical-blank callback on the real machine: installed in slot 4 of the
// start-up library's vertical-blank callbacks, run by the core's own
// vertical-blank interrupts through the two interpreted words into the
// translated body, and, with the loading flag set, drawing the loading screen
// through its own flips on the emulated GPU. The frame-buffer area is
// compared with the golden image tests/fixtures/gpu/hud_loading_screen.vram
// (PNG beside it), which only ./build/tests/game/game_hud_golden_update
// writes.
#include "display/display_fixture.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "tests/gpu/common/golden.h"

namespace game_test {
namespace {

constexpr u32 kStartUp = 0x8002943Cu, kText = 0x80029228u, kLibReset = 0x8002A8A8u, kTexLoad = 0x8002D7B8u,
              kHeapInit = 0x80013778u, kHeapBaseWord = 0x80072500u, kHeapBase = 0x8009EB58u,
              kSlotSet = 0x80029338u, kCallback = 0x8001F7B4u;
constexpr u32 kTally = 0x8007B988u, kClock = 0x8007B9D0u, kCounter = 0x8007B900u, kRecordPtr = 0x8007B9A8u,
              kRecord = 0x8007F748u, kLoading = 0x8007B8BCu, kTarget = 0x8007B8C0u, kShown = 0x8007BB48u;
constexpr u32 kTexels = 0x80180000u, kWhite = 0x80181000u;

class HudOnGpu : public DisplayMachine {
protected:
    void SetUp() override {
        gpu_init();
        gr_set_backend(0);
        DisplayMachine::SetUp();
    }
    static u16 px(s32 x, s32 y) { return gpu_get_vram()[(y & 511) * 1024 + (x & 1023)]; }
    // The interrupt manager running, the callback in slot 4, no loading.
    void start() {
        reset_game();
        let_run(kText);
        ASSERT_EQ(run(kStartUp), 0x800725A8u);
        poke32(kRecordPtr, kRecord);
        poke16(kRecord + 468, 0);
        poke32(kLoading, 0);
        run(kSlotSet, {kCallback});
        calls.clear();
    }
    // The display set up as the game has it, a 16 x 16 texture at (640, 0)
    // as slot 1 and the white strip column u 168 from v 136 of the same page
    // as slot 6.
    void display() {
        play(kPrintf, [](GameMachine&) {});
        ASSERT_EQ(run(kLibReset, {0}), 1u);
        poke32(kHeapBaseWord, kHeapBase);
        run(kHeapInit);
        const std::pair<u32, u32> presets[] = {{kCapTq, 20}, {kCapGtq, 20}, {kCapRes40a, 5}, {kCapTtri, 10},
                                               {kCapRes40b, 10}, {kCapFq, 10}, {kCapGtri, 10}, {kCapGq, 10},
                                               {kCapSprite, 10}, {kCapRes28, 10}, {kCapRes20, 8}};
        for (auto [w, v] : presets) poke32(w, v);
        poke32(kOtLenWord, 100);
        poke32(kReady, 0);
        poke16(kStandard, 0);
        poke16(kDistSetting, 1000);
        for (u32 v = 0; v < 16; ++v)
            for (u32 u = 0; u < 16; u += 2)
                poke32(kTexels + 32 * v + 2 * u, (u32)(0x4000u | u << 1 | v << 6) * 0x10001u);
        const u32 tpage = run(kTexLoad, {kTexels, 2, 0, 640}, {0, 16, 16});
        for (u32 i = 0; i < 2 * 48 * 2; i += 4) poke32(kWhite + i, 0x7FFF7FFFu);
        run(kTexLoad, {kWhite, 2, 0, 808}, {136, 2, 48});
        poke16(kTpageTable + 2, (u16)tpage);
        poke16(kTpageTable + 12, (u16)tpage);
        poke16(kClutTable + 2, 0);
        poke16(kClutTable + 12, 0);
        run(kMode368);
        calls.clear();
    }
    void vblanks(int n) {
        for (int i = 0; i < n; ++i) run(kVsync, {0});
    }
};

TEST_F(HudOnGpu, RealVerticalBlanksRunTheCallbackThroughItsInterpretedWords) {
    start();
    const u32 tally = ram32(kTally), clock = ram32(kClock), counter = ram32(kCounter);
    vblanks(5);
    // The wait returns at the blank it waits for; the callback runs once on
    // each blank.
    EXPECT_EQ(ram32(kTally) - tally, ram32(kClock) - clock);
    EXPECT_EQ(ram32(kCounter) - counter, ram32(kClock) - clock);
    EXPECT_GE(ram32(kClock) - clock, 5u);
    EXPECT_LE(ram32(kClock) - clock, 6u);
    const u32 before = ram32(kClock);
    vblanks(3);
    EXPECT_EQ(ram32(kClock) - before, 3u) << "one count per blank";
}

TEST_F(HudOnGpu, LoadingScreenDrawnByTheCallbacksOwnFlipsAndTheGoldenImage) {
    start();
    display();
    const s32 W = (s16)ram16(kScreenW), H = (s16)ram16(kScreenH);
    ASSERT_EQ(W, 368);
    poke32(kShown, 50);
    poke32(kTarget, 50);
    poke32(kClock, 0x1F);  // the frame grey of the next blanks: 128, 132
    poke32(kLoading, 1);
    vblanks(2);
    poke32(kLoading, 0);
    run(kDrawSync, {0});
    // The bar: 64 of its 128 backing pixels green, the rest black, in the
    // buffer the second blank's flip sent.
    const s32 cx = W / 2, bar_y = H - 21 + 4;
    s32 off = -1;
    for (s32 o : {0, 256})
        if (px(cx - 63 + 2, bar_y + o) != 0) off = o;
    ASSERT_GE(off, 0) << "a bar in one of the buffers";
    s32 green = 0;
    for (s32 x = cx - 63; x < cx - 63 + 128; ++x) {
        const u16 p = px(x, bar_y + off);
        if (((p >> 5) & 31) == 31 && (p & 31) < 10) ++green;
        if (x >= cx - 63 + 64) {
            EXPECT_EQ(p & 0x7FFF, 0u) << "the black backing at " << x;
        }
    }
    EXPECT_EQ(green, 64);
    EXPECT_EQ(ram32(kShown), 50u);
    std::vector<u16> area;
    for (s32 y = 0; y < 512; ++y)
        for (s32 x = 0; x < 384; ++x) area.push_back(px(x, y));
    golden_check("hud_loading_screen", 384, 512, area);
}

}  // namespace
}  // namespace game_test
