// The error text screen, the text drawer and the still image on the emulated
// GPU with its software rasteriser: the graphics library's routines, the
// debug font and the TIM reader run translated; the frame-buffer helpers of
// the display set-up are played with their contracts (GP0 fills and the
// drawing area over the whole VRAM).
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "harness/game_machine.h"

namespace game_test {
namespace {

constexpr u32 kGp = 0x8007B888u, kBusy = kGp + 0x8C, kGp0 = 0x1F801810u, kGp1 = 0x1F801814u;
constexpr u32 kErrScreen = 0x80015778u, kStill = 0x80016778u, kFont = 0x80015834u, kDraw = 0x80015C90u;
constexpr u32 kVsync = 0x80029018u, kFrameReset = 0x80011FB4u, kDisplayInit = 0x80012EB4u, kVramClear = 0x80011F04u,
              kBgClear = 0x80011E68u, kPresent = 0x8001206Cu, kLoad = 0x8001034Cu, kAlloc = 0x8001386Cu,
              kFree = 0x800139F8u, kWinSelect = 0x80029E28u;

class ScreensOnGpu : public GameMachine {
protected:
    void SetUp() override {
        gpu_init();
        gr_set_backend(0);
        GameMachine::SetUp();
        play(0x8002797Cu, [](GameMachine&) {});
        play(0x800292A8u, [](GameMachine&) {});
        play(0x80029308u, [](GameMachine&) {});
        play(kVsync, [this](GameMachine&) { ctx.gpr[2] = 0; });
        run(0x8002A8A8u, {0});
        poke32(0x800742A4u, 1024u | 512u << 16);
        // The display set-up's helpers: the drawing area over the whole VRAM.
        play(kFrameReset, [this](GameMachine&) { area(); });
        play(kDisplayInit, [this](GameMachine&) { area(); });
        play(kPresent, [this](GameMachine&) { area(); });
        play(kVramClear, [this](GameMachine&) { fill(0, 0, 0x200, 0x1F0, ctx.gpr[4] | ctx.gpr[5] << 8 | ctx.gpr[6] << 16); });
        play(kBgClear, [this](GameMachine&) { fill(0, 0, 0x180, 0x1F0, 0x000000); });
    }
    u32 at(u32 entry, std::vector<u32> args = {}, std::vector<u32> stack = {}) {
        ctx.gpr[28] = kGp;
        const u32 v = run(entry, std::move(args), std::move(stack));
        settle();
        return v;
    }
    void area() {
        for (u32 w : {0xE3000000u, 0xE4000000u | 511u << 10 | 1023u, 0xE5000000u}) ctx.write32(kGp0, w);
    }
    void fill(u32 x, u32 y, u32 w, u32 h, u32 rgb) {
        ctx.write32(kGp0, 0x02000000u | rgb);
        ctx.write32(kGp0, y << 16 | x);
        ctx.write32(kGp0, h << 16 | w);
    }
    void settle() {
        for (int i = 0; i < 400 && (ctx.read32(0x1F8010A8u) & 0x01000000u); ++i) run(0x8002C0C4u);
        ASSERT_EQ(ctx.read32(0x1F8010A8u) & 0x01000000u, 0u);
    }
    static u16 px(u32 x, u32 y) { return gpu_get_vram()[(y & 511) * 1024 + (x & 1023)]; }
    u32 ram16(u32 a) const { return ram8(a) | ram8(a + 1) << 8; }
};

TEST_F(ScreensOnGpu, ErrorTextScreenShowsOneLine) {
    constexpr u32 kName = 0x801A0000u;
    poke_text(kName, "BIG.BIN");
    let_run(kWinSelect);
    fill(0, 0, 1023, 511, 0x00C0C0C0);  // whatever was on screen before
    for (int n = 0; n < 2; ++n) {
        calls.clear();
        at(kErrScreen, {0xF0, 0, 0, kName});
        std::vector<u32> windows;
        for (const GuestCall& c : calls)
            if (c.callee == kWinSelect) windows.push_back(c.a[0]);
        EXPECT_EQ(windows, (std::vector<u32>{0})) << "call " << n << ": window 0 again";
        // "LOAD ERROR BIG.BIN": 18 cells of 8 from x 0 on the lines from 120.
        u32 lit = 0, right = 0, outside = 0;
        for (u32 y = 0; y < 0x1F0; ++y)
            for (u32 x = 0; x < 0x200; ++x) {
                if (px(x, y) == 0) continue;
                if (y >= 120 && y < 128) {
                    ++lit;
                    right = std::max(right, x);
                } else {
                    ++outside;
                }
            }
        EXPECT_GT(lit, 18u * 4) << n;
        EXPECT_GE(right, 17u * 8) << n << ": the last cell drawn";
        EXPECT_LT(right, 18u * 8) << n;
        EXPECT_EQ(outside, 0u) << n << ": black elsewhere";
        EXPECT_EQ(ctx.read32(kGp1) & 0x00800000u, 0u) << "display on";
    }
}

TEST_F(ScreensOnGpu, StillImageInBothBuffers) {
    constexpr u32 kTim = 0x80100000u;
    // A 16-bit TIM of 368 x 240: word 10h, flags 2, the pixel block.
    std::vector<u8> tim;
    auto word = [&](u32 v) {
        for (int i = 0; i < 4; ++i) tim.push_back((u8)(v >> (8 * i)));
    };
    word(0x10), word(2), word(12 + 368 * 240 * 2), word(0), word(368 | 240u << 16);
    for (u32 y = 0; y < 240; ++y)
        for (u32 x = 0; x < 368; ++x) {
            const u16 c = (u16)((x / 46) << 10 | (y / 30) << 5 | ((x + y) & 31));
            tim.push_back((u8)c), tim.push_back((u8)(c >> 8));
        }
    put_bytes(kTim, tim);
    const std::vector<u8> before = bytes_at(kTim, (u32)tim.size());
    std::vector<u32> frees;
    play(kFree, [&](GameMachine&) { frees.push_back(ctx.gpr[4]); });
    ctx.write32(kGp1, 0x03000001u);  // display off before
    fill(0, 0, 1023, 511, 0x00203040);
    at(kStill, {0x8008B9E8u, kTim});
    u32 wrong = 0;
    for (u32 y = 0; y < 240; ++y)
        for (u32 x = 0; x < 368; ++x) {
            const u16 c = (u16)((x / 46) << 10 | (y / 30) << 5 | ((x + y) & 31));
            wrong += px(x, y) != c;
            wrong += px(x, 256 + y) != c;
        }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(px(368, 10), 0u) << "the rest of the frame area cleared";
    EXPECT_EQ(ctx.read32(kGp1) & 0x00800000u, 0u) << "display on";
    EXPECT_EQ(ram16(kBusy), 0u);
    EXPECT_TRUE(frees.empty()) << "a caller's buffer is kept";
    EXPECT_EQ(bytes_at(kTim, (u32)tim.size()), before);
}

TEST_F(ScreensOnGpu, TextDrawnWithItsShadow) {
    constexpr u32 kTimAt = 0x80100000u, kRowBuf = 0x80130000u, kText = 0x80120000u, kPool = 0x80140000u,
                  kOt = 0x80148000u, kOtN = 4;
    // A 4-bit TIM font sheet of 256 x 64: glyph 'A' in cell 0 (marker at
    // column 5 of the top row: width 6) is a 4 x 4 block of colour 1 from the
    // second row; colour 1 white, colour 0 transparent.
    std::vector<u8> tim;
    auto word = [&](u32 v) {
        for (int i = 0; i < 4; ++i) tim.push_back((u8)(v >> (8 * i)));
    };
    word(0x10), word(8), word(12 + 512), word(0x1F0u << 16), word(256 | 1u << 16);
    for (u32 i = 0; i < 256; ++i) tim.push_back(0), tim.push_back(0);
    tim[20 + 2] = 0xFF, tim[20 + 3] = 0x7F;  // colour 1
    word(12 + 128 * 64), word(0x300), word(64 | 64u << 16);
    const size_t pixels = tim.size();
    tim.resize(pixels + 128 * 64, 0);
    tim[pixels + 2] = 0x02;  // row buffer entries 4, 5 (high nibble first): 0, 2, the marker at 5
    for (u32 y = 1; y <= 4; ++y) tim[pixels + 128 * y] = 0x11, tim[pixels + 128 * y + 1] = 0x11;
    put_bytes(kTimAt, tim);
    play(kAlloc, [this](GameMachine&) { ctx.gpr[2] = kRowBuf; });
    play(kFree, [](GameMachine&) {});
    play(kLoad, [this](GameMachine&) { ctx.gpr[2] = kTimAt; });
    at(kFont, {1, 0x801A0000u, 0x300, 0}, {16, 16, 16, 4, 0});
    ASSERT_EQ(ram16(0x8007BFB0u + 2), 6u) << "glyph A's width";
    EXPECT_EQ(px(0x300, 1), 0x1111u) << "the sheet in VRAM";

    // The frame: pools and an ordering table of 4 entries, linked upward.
    ctx.write32(0x1F800060u, kPool);
    ctx.write32(0x1F800064u, kPool + 0x34 * 8);
    for (u32 i = 0; i < kOtN; ++i) poke32(kOt + 4 * i, i + 1 < kOtN ? (kOt + 4 * (i + 1)) & 0xFFFFFF : 0x00FFFFFF);
    ctx.write32(0x1F8000B0u, kOt + 4 * kOtN);
    poke_text(kText, "A");
    fill(0, 0, 320, 240, 0x00808080);
    area();
    ctx.gpr[28] = kGp;
    EXPECT_EQ(run(kDraw, {4, 40, 60, kText}, {0x808080, 0x808080, 1}), 1u);
    // The finished table sent from its lowest entry by DMA channel 2.
    ctx.write32(kGp1, 0x04000002u);
    ctx.write32(0x1F8010F0u, ctx.read32(0x1F8010F0u) | 0x800u);
    ctx.write32(0x1F8010A0u, kOt & 0xFFFFFF);
    ctx.write32(0x1F8010A4u, 0);
    ctx.write32(0x1F8010A8u, 0x01000401u);
    settle();
    const u16 grey = px(200, 200);
    EXPECT_NE(grey, 0u);
    // The glyph's block: its top row and left column white, drawn over its
    // shadow; the shadow's bottom row, one pixel lower and right, black.
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(px(40 + i, 60), 0x7FFFu) << "glyph's top row " << i;
        EXPECT_EQ(px(40, 60 + i), 0x7FFFu) << "glyph's left column " << i;
        EXPECT_EQ(px(41 + i, 64), 0u) << "shadow's bottom row " << i;
    }
    for (u32 i = 1; i < 4; ++i) EXPECT_EQ(px(40 + i, 60 + i), 0x7FFFu) << "glyph over its shadow " << i;
    EXPECT_EQ(px(40, 64), grey) << "left of the shadow";
    EXPECT_EQ(px(44, 60), grey) << "above the shadow";
    EXPECT_EQ(px(40, 70), grey) << "transparent texels leave the background";
}

}  // namespace
}  // namespace game_test
