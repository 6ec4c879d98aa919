// The vertical-blank callback on the real machine: installed in slot 4 of the
// start-up library's vertical-blank callbacks, run by the core's own
// vertical-blank interrupts through the two interpreted words into the
// translated body, and, with the loading flag set, drawing the loading screen
// through its own flips on the emulated GPU. The frame-buffer area is
// compared with the golden image tests/fixtures/gpu/hud_loading_screen.vram
// (PNG beside it), which only ./build/tests/game/game_hud_golden_update
// writes. One heads-up display pass over a planted play state is drawn the
// same way (its helpers, rand, sine and cosine translated, the stand-in
// disc's slot-15 font sheet and test pictures in slots 6-9 uploaded by the
// game's image upload) and compared with hud_play_frame.vram.
#include <fstream>
#include <iterator>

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
constexpr u32 kPass = 0x8002033Cu, kUpload = 0x80014FF4u, kProject = 0x80024818u,
              kSoundReq = 0x800141B0u, kEffect = 0x800271C4u, kImages = 0x80140000u;

// An image block of the game's format: width and height words, 256 palette
// colours, then pixels (8-bit, or 4-bit two per byte low nibble first).
std::vector<u8> image_block(u32 w, u32 h, const std::vector<u16>& palette, const std::function<u32(u32, u32)>& px,
                            bool four_bit = false) {
    std::vector<u8> b;
    auto word = [&](u32 v) {
        for (int i = 0; i < 4; ++i) b.push_back((u8)(v >> (8 * i)));
    };
    word(w), word(h);
    for (u32 i = 0; i < 256; ++i) {
        const u16 c = i < palette.size() ? palette[i] : 0;
        b.push_back((u8)c), b.push_back((u8)(c >> 8));
    }
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; x += four_bit ? 2 : 1)
            b.push_back(four_bit ? (u8)(px(x, y) | px(x + 1, y) << 4) : (u8)px(x, y));
    return b;
}

constexpr u16 rgb15(u32 r, u32 g, u32 b) { return (u16)(r | g << 5 | b << 10); }

// An entry of the stand-in disc's prepared file (40-byte head entries: name,
// size, offset).
std::vector<u8> prepared_entry(const std::string& name) {
    std::ifstream f(std::string(ZENDREL_STANDIN_DIR) + "/zendrel-standin-files/DATA/GAME.DAT", std::ios::binary);
    const std::vector<u8> all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto word = [&](size_t at) { return (u32)all[at] | all[at + 1] << 8 | all[at + 2] << 16 | (u32)all[at + 3] << 24; };
    for (size_t e = 0; e + 40 <= 0x2990 && e + 40 <= all.size(); e += 40)
        if (std::string((const char*)&all[e]) == name) {
            const u32 size = word(e + 0x1C), off = word(e + 0x20);
            if ((size_t)off + size <= all.size()) return std::vector<u8>(all.begin() + off, all.begin() + off + size);
        }
    return {};
}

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
    void display(u32 quad_capacity = 20) {
        play(kPrintf, [](GameMachine&) {});
        ASSERT_EQ(run(kLibReset, {0}), 1u);
        poke32(kHeapBaseWord, kHeapBase);
        run(kHeapInit);
        const std::pair<u32, u32> presets[] = {{kCapTq, quad_capacity}, {kCapGtq, 20}, {kCapRes40a, 5}, {kCapTtri, 10},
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
    // Uploads an image block through the game's image upload into texture
    // and CLUT slot n.
    void upload(const std::vector<u8>& block, bool four_bit, u32 x, u32 y, u32 n) {
        put_bytes(kImages, block);
        run(kUpload, {four_bit ? 1u : 0u, kImages, x, y}, {n, n, kImages});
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

TEST_F(HudOnGpu, OneHudPassOverAPlantedPlayStateAndTheGoldenImage) {
    start();
    run(kSlotSet, {0});  // no vertical-blank callback: the counters stay as planted
    display(100);
    const s32 W = (s16)ram16(kScreenW), H = (s16)ram16(kScreenH), cx = W / 2;
    // Slot 15: the stand-in's font sheet with its digit row.
    const std::vector<u8> sheet = prepared_entry("GAMFONT01");
    ASSERT_EQ(sheet.size(), 8u + 512u + 128u * 256u) << "the font sheet on the stand-in disc";
    upload(sheet, true, 896, 0, 15);
    // Slot 6: white texel (0, 180) and column u 168, a grey ramp on row 160
    // (band and markers), a ring around (168, 156) for the hit flash; its
    // texels and those of slot 7 blend (bit 15) where a quad is
    // semi-transparent.
    constexpr u16 kBlend = 0x8000;
    const std::vector<u16> grey = {0, kBlend | rgb15(31, 31, 31), kBlend | rgb15(12, 12, 12),
                                   kBlend | rgb15(18, 18, 18), kBlend | rgb15(24, 24, 24), kBlend | rgb15(31, 31, 31)};
    upload(image_block(256, 256, grey,
                       [](u32 u, u32 v) -> u32 {
                           if ((u == 0 && v == 180) || (u == 168 && v >= 132 && v <= 183)) return 1;
                           if (v == 160 && u >= 144 && u < 192) return 2 + (u - 144) / 12;
                           const s32 du = (s32)u - 168, dv = (s32)v - 156, r2 = du * du + dv * dv;
                           return (u >= 144 && u < 192 && r2 >= 14 * 14 && r2 <= 20 * 20) ? 1 : 0;
                       }),
           false, 640, 0, 6);
    // Slot 7: the dial (a ring with a vertical bar at (0, 144), 95 x 95)
    // and three icons at u 215 (triangle, square, diamond).
    upload(image_block(256, 256, {0, (u16)(kBlend | rgb15(31, 31, 31)), (u16)(kBlend | rgb15(31, 24, 8))},
                       [](u32 u, u32 v) -> u32 {
                           if (u < 96 && v >= 144 && v < 240) {
                               const s32 du = (s32)u - 47, dv = (s32)v - 191, r2 = du * du + dv * dv;
                               if (r2 >= 40 * 40 && r2 <= 44 * 44) return 1;
                               if (std::abs(du) <= 1 && std::abs(dv) < 40) return 2;
                               return 0;
                           }
                           if (u < 215 || u >= 255 || v < 150 || v >= 222) return 0;
                           const s32 k = ((s32)v - 150) / 24, x = (s32)u - 215, y = ((s32)v - 150) % 24;
                           if (y < 2 || y > 21 || x < 4 || x > 35) return 0;
                           if (k == 0) return std::abs(x - 20) <= y - 2 ? 1 : 0;
                           if (k == 1) return (x >= 10 && x <= 30) ? 1 : 0;
                           return std::abs(x - 20) + std::abs(y - 12) <= 10 ? 1 : 0;
                       }),
           false, 768, 0, 7);
    // Slots 8 and 9: the frame picture, a border 10 texels wide with corner
    // marks, clear inside.
    const std::vector<u16> frame = {0, rgb15(10, 14, 20), rgb15(31, 31, 31)};
    upload(image_block(256, 240, frame,
                       [](u32 u, u32 v) -> u32 {
                           if (u < 10 || v < 10 || v >= 230) return (u < 30 && (v < 30 || v >= 210)) ? 2 : 1;
                           return 0;
                       }),
           false, 384, 0, 8);
    upload(image_block(128, 240, frame,
                       [W](u32 u, u32 v) -> u32 {
                           const u32 right = (u32)(W - 256);
                           if (u + 10 >= right || v < 10 || v >= 230)
                               return (u + 30 >= right && (v < 30 || v >= 210)) ? 2 : 1;
                           return 0;
                       }),
           false, 512, 256, 9);
    // The play state: low energy, both limits in view, a hit flash and a
    // panel flash, five radar dots, no shake.
    const std::pair<u32, u32> halves[] = {{0x8008B8CCu, 12}, {0x8008B8A0u, 100}, {0x8008B8A2u, 0}, {0x8008B8A4u, 300},
                                          {0x8008B8D0u, 40}, {0x8008B8C6u, 0}, {0x8007B998u, 0}, {0x8008B8CEu, 0},
                                          {0x8008B8C0u, 60}, {0x8007B940u, 0}};
    for (auto [a, v] : halves) poke16(a, (u16)v);
    const std::pair<u32, u32> words[] = {{0x8007B9FCu, 2},  {0x8007B900u, 5},  {0x8007BB20u, 20},     {0x8007BA68u, 30},
                                         {0x8008B8D4u, 37}, {0x8008B8DCu, 1},  {0x8007BAC8u, 30},     {0x8007BAB8u, 9},
                                         {0x8007BA70u, 15}, {0x8007BB0Cu, 0},  {0x8007BB34u, 0},      {0x8007BB6Cu, 3},
                                         {0x8007BA64u, 4242}, {0x8007BB7Cu, 0x80100000u}};
    for (auto [a, v] : words) poke32(a, v);
    poke16(0x80100000u + 52, 200);  // roll angle
    const s32 dots[][2] = {{0, 0}, {-1500, 2000}, {2000, -1500}, {-2400, 8000}, {1200, 4000}};
    for (u32 i = 0; i < 8; ++i) {
        poke16(0x8008BEC0u + 64 * i, i < 5 ? (u16)dots[i][0] : 0);
        poke16(0x8008BEC0u + 64 * i + 4, i < 5 ? (u16)dots[i][1] : 0);
        poke16(0x8008BEC0u + 64 * i + 36, i < 5 ? 1 : 0);
    }
    play(kProject, [this, cx](GameMachine&) {
        const bool left = (s16)ram16(ctx.gpr[4]) < 0;
        poke16(ctx.gpr[5], (u16)(left ? cx - 120 : cx + 200));
        poke16(ctx.gpr[5] + 2, 0);
        poke32(ctx.gpr[5] + 4, 1000);
    });
    play(kSoundReq, [](GameMachine&) {});
    play(kEffect, [](GameMachine&) {});
    // The buffers cleared to a dark blue when their drawing environment is put.
    for (u32 rec : {0x800828C0u, 0x80082960u}) put_bytes(rec + 0x18, {1, 16, 24, 64});
    run(kReset);
    calls.clear();
    run(kPass);
    EXPECT_EQ(calls_to(kProject).size(), 2u);
    EXPECT_EQ(ram32(0x8007BA68u), 28u) << "the alarm timer lowered";
    EXPECT_EQ(ram16(0x8008B8D0u), 36u) << "the hit flash faded";
    EXPECT_EQ(ram32(0x8007BAC8u), 26u) << "the panel flash faded";
    run(kFlip);
    run(kDrawSync, {0});
    const u32 rec = 0x800828C0u + 160 * ram16(0x8007F996u);
    const s32 oy = (s16)ram16(rec + 2);
    ASSERT_TRUE(oy == 0 || oy == 256) << oy;
    auto at = [&](s32 x, s32 y) { return px(x, y + oy); };
    auto r5 = [](u16 p) { return (u32)p & 31; };
    auto g5 = [](u16 p) { return (u32)(p >> 5) & 31; };
    auto b5 = [](u16 p) { return (u32)(p >> 10) & 31; };
    // The background shows through the frame picture's clear inside, with
    // a quarter of the warning band's red added.
    EXPECT_EQ(g5(at(100, 100)), 3u);
    EXPECT_EQ(b5(at(100, 100)), 8u);
    EXPECT_GT(r5(at(100, 100)), 2u);
    // The frame border, in the frame colour over the picture.
    EXPECT_GT(b5(at(3, 100)), r5(at(3, 100)));
    // The score's units digit 2 at half size from (188, 40): its top
    // segment on row 41, its lower left segment on column 190, no upper left.
    u32 top = 0, upper_left = 0, lower_left = 0;
    for (s32 x = 188; x < 198; ++x) top += g5(at(x, 41)) > 10;
    for (s32 y = 42; y < 45; ++y) upper_left += g5(at(190, y)) > 10;
    for (s32 y = 46; y < 50; ++y) lower_left += g5(at(190, y)) > 10;
    EXPECT_GE(top, 4u) << "the digit's top segment";
    EXPECT_EQ(upper_left, 0u) << "2 has no upper left segment";
    EXPECT_GE(lower_left, 2u) << "2 has a lower left segment";
    // The heat bar, 60 rows above y = H - 90, orange-red.
    const u16 heat = at(74, H - 90 - 30);
    EXPECT_GE(r5(heat), 28u);
    EXPECT_GT(r5(heat), g5(heat) + 10);
    std::vector<u16> area;
    for (s32 y = 0; y < H; ++y)
        for (s32 x = 0; x < W; ++x) area.push_back(at(x, y));
    golden_check("hud_play_frame", W, H, area);
}

}  // namespace
}  // namespace game_test
