// The title screen on the real machine: the start-up library's interrupt
// manager, the graphics library, the heap and the display set-up running, the
// emulated GPU with its software rasteriser drawing. The title routine runs
// translated with its image uploads, text drawer, quad helpers and flip; the
// vertical blank (its timing words), the pads (a script of held buttons per
// frame), the sounds, the CD audio and the file loader are played. The loader
// answers the glyph image with a test sheet whose letter cells hold a block,
// so that the menu texts leave pixels. The run ends after the fourth flip;
// the displayed frame buffer shows the backdrop and the menu and equals the
// golden image tests/fixtures/gpu/title_menu_frame.vram (PNG beside it),
// which only ./build/tests/game/game_title_golden_update writes.
#include <map>

#include "display/display_fixture.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "tests/gpu/common/golden.h"

namespace game_test {
namespace {

constexpr u32 kGp = 0x8007B888u;
constexpr u32 kStartUp = 0x8002943Cu, kTextOut = 0x80029228u, kLibReset = 0x8002A8A8u, kTexLoad = 0x8002D7B8u,
              kHeapInit = 0x80013778u, kHeapBaseWord = 0x80072500u, kHeapBase = 0x8009EB58u;
constexpr u32 kTitle = 0x80018D14u, kRecord = 0x8007F748u, kScores = 0x80090C78u;
constexpr u32 kPads = 0x8001889Cu, kButton = 0x800135FCu, kSound = 0x800141B0u, kVolume = 0x80013F84u,
              kLoadFile = 0x8001034Cu, kTextDraw = 0x8001F634u, kUpload = 0x80014FF4u;
constexpr u32 kCross = 0x40, kDown = 0x4000;
constexpr u32 kStrip = 0x80181000u, kSheet = 0x80160000u, kWidths = 0x80150000u;
constexpr int kFlips = 4;
constexpr s32 kW = 368, kH = 240;

constexpr u16 rgb15(u32 r, u32 g, u32 b) { return (u16)(r | g << 5 | b << 10); }
constexpr u32 red(u16 p) { return p & 31; }
constexpr u32 green(u16 p) { return (p >> 5) & 31; }
constexpr u32 blue(u16 p) { return (p >> 10) & 31; }

class TitleOnGpu : public DisplayMachine {
protected:
    std::map<int, u32> held;
    std::vector<std::pair<int, u32>> sounds;
    std::vector<std::string> loaded;
    int flips = 0;

    void SetUp() override {
        gpu_init();
        gr_set_backend(0);
        DisplayMachine::SetUp();
    }
    static u16 px(s32 x, s32 y) { return gpu_get_vram()[(y & 511) * 1024 + (x & 1023)]; }
    int flips_seen() const {
        int n = 0;
        for (const GuestCall& c : calls) n += c.callee == kFlip;
        return n;
    }
    // The glyph sheet the loader answers: 4-bit, 256 x 96 (characters up to
    // 0x5F), every cell a 6 x 4 block of colour 1 from (1, 1), in the game's
    // image block format (width, height, 256 colours, pixels two per byte).
    static std::vector<u8> glyph_sheet() {
        std::vector<u8> b;
        auto word = [&](u32 v) {
            for (int i = 0; i < 4; ++i) b.push_back((u8)(v >> (8 * i)));
        };
        word(256), word(96);
        for (u32 i = 0; i < 256; ++i) {
            const u16 c = i == 1 ? rgb15(31, 31, 31) : 0;
            b.push_back((u8)c), b.push_back((u8)(c >> 8));
        }
        for (u32 y = 0; y < 96; ++y)
            for (u32 x = 0; x < 256; x += 2) {
                auto on = [&](u32 xx) { return (xx % 16 >= 1 && xx % 16 <= 6 && y % 16 >= 1 && y % 16 <= 4) ? 1 : 0; };
                b.push_back((u8)(on(x) | on(x + 1) << 4));
            }
        return b;
    }
    // The machine as the game has it when the title starts: the interrupt
    // manager, the graphics library, the heap, the pools and the 368 x 240
    // display set up, slot 6 a grey strip column u 168 from v 136 of the page
    // at (640, 0), the glyph widths 16, the ranking table filled, no score.
    void start() {
        reset_game();
        let_run(kTextOut);
        ASSERT_EQ(run(kStartUp), 0x800725A8u);
        play(kPrintf, [](GameMachine&) {});
        ASSERT_EQ(run(kLibReset, {0}), 1u);
        poke32(kHeapBaseWord, kHeapBase);
        run(kHeapInit);
        const std::pair<u32, u32> presets[] = {{kCapTq, 100}, {kCapGtq, 20}, {kCapRes40a, 5}, {kCapTtri, 10},
                                               {kCapRes40b, 10}, {kCapFq, 10}, {kCapGtri, 10}, {kCapGq, 10},
                                               {kCapSprite, 10}, {kCapRes28, 10}, {kCapRes20, 8}};
        for (auto [w, v] : presets) poke32(w, v);
        poke32(kOtLenWord, 100);
        poke32(kReady, 0);
        poke16(kStandard, 0);
        poke16(kDistSetting, 1000);
        for (u32 i = 0; i < 2 * 48 * 2; i += 4) poke32(kStrip + i, rgb15(3, 3, 3) * 0x10001u);
        const u32 tpage = run(kTexLoad, {kStrip, 2, 0, 808}, {136, 2, 48});
        poke16(kTpageTable + 12, (u16)tpage);
        poke16(kClutTable + 12, 0);
        run(kMode368);
        ASSERT_EQ((s16)ram16(kScreenW), kW);
        ASSERT_EQ((s16)ram16(kScreenH), kH);
        // The title's own words.
        poke32(kGp + 0x120, kRecord);
        poke_text(kRecord + 0x10C, "GAM");
        poke_text(kRecord + 0x11C, "01");
        poke16(kRecord + 0x1D4, 0);
        for (u32 i = 0; i < 256; i += 4) poke32(kWidths + i, 0x10101010u);
        poke32(kGp + 0x210, kWidths);
        poke32(kGp + 0x1DC, 0);
        poke16(kGp + 0x124, 0);
        const char* names[10] = {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO", "FOXTROT", "GOLF", "HOTEL", "INDIA", "JULIETT"};
        for (u32 r = 0; r < 10; ++r) {
            put_bytes(kScores + 12 * r, std::vector<u8>(8, 0));
            poke_text(kScores + 12 * r, names[r]);
            poke32(kScores + 12 * r + 8, 5000 * (10 - r));
        }
        // Fifty vertical blanks per frame: every fade is over within its frame.
        play(kVsync, [this](GameMachine&) {
            poke32(kGp + 0x100, ram32(kGp + 0x100) + 50);
            poke32(kGp + 0x78, ram32(kGp + 0x78) + 50);
            ctx.gpr[2] = 0;
        });
        // The call after the flip: the run ends there after the last flip.
        play(kVolume, [this](GameMachine&) {
            flips = flips_seen();
            if (flips >= kFlips) ctx.gpr[31] = 0;
        });
        for (u32 f : {kPads, 0x8002ECA8u, 0x80031D88u, 0x80031DC8u, 0x80013EFCu, 0x800148E8u, kFree})
            play(f, [](GameMachine&) {});
        play(kButton, [this](GameMachine&) { ctx.gpr[2] = (held[flips_seen()] & ctx.gpr[4]) ? 1 : 0; });
        play(kSound, [this](GameMachine&) { sounds.push_back({flips_seen(), ctx.gpr[4]}); });
        play(kLoadFile, [this](GameMachine&) {
            loaded.push_back(text_at(ctx.gpr[4]));
            put_bytes(kSheet, glyph_sheet());
            ctx.gpr[2] = kSheet;
        });
        let_run(kUpload);
        let_run(kTextDraw);
        let_run(kFlip);
        calls.clear();
        g_mmio.writes.clear();
    }
    // The y of the frame buffer GP1 05h shows last.
    s32 shown_y() const {
        u32 v = 0;
        for (const IoWrite& w : g_mmio.writes)
            if (w.address == 0x1F801814u && (w.value >> 24) == 0x05) v = w.value;
        return (s32)((v >> 10) & 0x1FF);
    }
};

TEST_F(TitleOnGpu, MenuFrameShowsTheBackdropAndTheMenuAndTheGoldenImage) {
    start();
    // Cross held at entry (ignored), Down pressed once in the second frame.
    held[1] = kCross;
    held[2] = kCross | kDown;
    run(kTitle);
    run(kDrawSync, {0});
    ASSERT_EQ(flips, kFlips) << "the run ended after the last flip";
    EXPECT_EQ(loaded, std::vector<std::string>{"GAMGLYPH01"}) << "only the glyph image read from a file";
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0], (std::pair<int, u32>{2, 9})) << "the cursor sound of the move";
    EXPECT_EQ(ram32(kGp + 0x3C), 1u) << "the second item chosen";
    const s32 oy = shown_y();
    ASSERT_TRUE(oy == 0 || oy == 256) << oy;
    auto at = [&](s32 x, s32 y) { return px(x, y + oy); };

    // The backdrop: its 64 x 32 image over the first quarter of the uv range
    // (x < 92, y < 30), four blue bands framed in white, darkened.
    u32 bluish = 0, whitish = 0;
    for (s32 y = 2; y < 28; ++y)
        for (s32 x = 2; x < 88; ++x) {
            const u16 p = at(x, y);
            bluish += blue(p) > red(p) + 8 && green(p) > red(p);
        }
    for (s32 y = 0; y < 28; ++y) {
        const u16 p = at(0, y);
        whitish += red(p) > 8 && red(p) == green(p) && green(p) == blue(p);
    }
    EXPECT_GT(bluish, 80u * 24u) << "the bands";
    EXPECT_GT(whitish, 20u) << "the left frame column";
    EXPECT_GT(blue(at(40, 26)), blue(at(40, 3))) << "the lower band the brighter";
    EXPECT_EQ(at(200, 120) & 0x7FFF, 0u) << "black away from the backdrop and the menu";

    // The menu: START on the rows from 180 and RANKING from 200, the glyph
    // blocks on their rows 1-4, RANKING (selected) brighter than START.
    auto lit = [&](s32 y0, u32& sum) {
        u32 n = 0;
        sum = 0;
        for (s32 y = y0 + 1; y <= y0 + 4; ++y)
            for (s32 x = 100; x < 268; ++x) {
                const u16 p = at(x, y);
                if (p & 0x7FFF) ++n, sum += green(p);
            }
        return n;
    };
    u32 start_green = 0, ranking_green = 0;
    const u32 start_px = lit(180, start_green), ranking_px = lit(200, ranking_green);
    EXPECT_GT(start_px, 5u * 6u * 2u) << "START's glyph blocks";
    EXPECT_GT(ranking_px, 7u * 6u * 2u) << "RANKING's glyph blocks";
    ASSERT_GT(start_px, 0u);
    ASSERT_GT(ranking_px, 0u);
    EXPECT_GT(ranking_green / ranking_px, start_green / start_px) << "the selected item brighter";
    u32 between = 0;
    for (s32 x = 100; x < 268; ++x) between += (at(x, 186) & 0x7FFF) != 0;
    EXPECT_EQ(between, 0u) << "nothing below START's blocks";

    std::vector<u16> area;
    for (s32 y = 0; y < kH; ++y)
        for (s32 x = 0; x < kW; ++x) area.push_back(at(x, y));
    golden_check("title_menu_frame", kW, kH, area);
}

}  // namespace
}  // namespace game_test
