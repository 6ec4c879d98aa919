// A frame drawn by the software rasteriser through the graphics library
// alone, with the start-up library's interrupt manager running: reset in
// mode 0, the default 320 x 240 draw and display environments put (the GPU
// takes the display words), an 8-entry ordering table cleared, a 4-bit TIM
// with its CLUT read and uploaded, a flat quad and a textured sprite linked,
// the list sent and draw sync 0. VRAM is compared with a golden image
// (tests/fixtures/gpu/game_gpu_frame.vram, its PNG beside it; remade only by
// ./build/tests/game/game_gpu_golden_update); a move and a store read the
// sprite back. The field-parity read follows the GPU's flag across
// vertical blanks.
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "harness/game_machine.h"
#include "tests/gpu/common/golden.h"

namespace game_test {
namespace {

constexpr u32 kStartUp = 0x8002943Cu, kText = 0x80029228u, kPrintf = 0x8002797Cu;
constexpr u32 kReset = 0x8002A8A8u, kDefDraw = 0x8002D988u, kDefDisp = 0x8002DA48u;
constexpr u32 kPutDraw = 0x8002B288u, kPutDisp = 0x8002B454u, kClearOt = 0x8002B048u;
constexpr u32 kTimSet = 0x8002DD18u, kTimNext = 0x8002DD28u, kTexture = 0x8002D7B8u, kClut16 = 0x8002D918u;
constexpr u32 kTpageId = 0x8002DA88u, kLink = 0x8002DAE8u, kSprtHeader = 0x8002DBE8u;
constexpr u32 kSend = 0x8002B218u, kDrawSync = 0x8002AC24u, kMove = 0x8002AF90u, kStore = 0x8002AF30u;
constexpr u32 kDrawRec = 0x80100000u, kDispRec = 0x80100100u, kOt = 0x80100200u, kQuad = 0x80100300u;
constexpr u32 kSprite = 0x80100340u, kTimInfo = 0x80100380u, kRect = 0x801003C0u, kTim = 0x80101000u;
constexpr u32 kStored = 0x80102000u;
constexpr u32 kGp1 = 0x1F801814u;
constexpr int kCropW = 128, kCropH = 64;

// The TIM: 16 x 16 pixels at 4 bits for VRAM (64, 0), its 16 colours at (96, 48).
constexpr u32 kTexX = 64, kTexY = 0, kClutX = 96, kClutY = 48;
u16 clut_colour(u32 i) { return (u16)((i * 2) | (31 - i) << 5 | ((i * 5) & 31) << 10); }
u32 texel(u32 u, u32 v) { return (u * 3 + v) & 15; }
// Sprite and quad placement.
constexpr u32 kSprX = 24, kSprY = 24, kQuadColour = 0x1040F8u;  // blue 0x10, green 0x40, red 0xF8

class GpuFrame : public GameMachine {
protected:
    void SetUp() override {
        gpu_init();
        gr_set_backend(0);
        GameMachine::SetUp();
    }
    static u16 px(u32 x, u32 y) { return gpu_get_vram()[(y & 511) * 1024 + (x & 1023)]; }
    // The display words (GP1 05h-08h) the GPU took, in order.
    std::vector<u32> gp1_words() const {
        std::vector<u32> w;
        for (const IoWrite& io : g_mmio.writes)
            if (io.address == kGp1 && io.value >> 24 >= 5 && io.value >> 24 <= 8) w.push_back(io.value);
        return w;
    }
    void make_tim() {
        std::vector<u32> w = {0x10, 0x08};  // 4-bit, with a CLUT
        w.push_back(12 + 32);
        w.push_back(kClutX | kClutY << 16);
        w.push_back(16 | 1u << 16);
        for (u32 i = 0; i < 16; i += 2) w.push_back(clut_colour(i) | (u32)clut_colour(i + 1) << 16);
        w.push_back(12 + 128);
        w.push_back(kTexX | kTexY << 16);
        w.push_back(4 | 16u << 16);  // 4 VRAM halfwords wide
        for (u32 v = 0; v < 16; ++v)
            for (u32 u = 0; u < 16; u += 8) {
                u32 word = 0;
                for (u32 k = 0; k < 8; ++k) word |= texel(u + k, v) << (4 * k);
                w.push_back(word);
            }
        for (size_t i = 0; i < w.size(); ++i) poke32(kTim + 4 * (u32)i, w[i]);
    }
};

TEST_F(GpuFrame, LibraryDrawsTheFrame) {
    reset_game();
    let_run(kText);
    ASSERT_EQ(run(kStartUp), 0x800725A8u);
    play(kPrintf, [](GameMachine&) {});
    ASSERT_EQ(run(kReset, {0}), 1u) << "GPU type 1";

    // Default environments for (0, 0, 320, 240); the draw environment takes
    // the texture page the upload will give.
    EXPECT_EQ(run(kDefDraw, {kDrawRec, 0, 0, 320}, {240}), kDrawRec);
    EXPECT_EQ(run(kDefDisp, {kDispRec, 0, 0, 320}, {240}), kDispRec);
    const u32 tpage = run(kTpageId, {0, 0, kTexX, kTexY}) & 0xFFFF;
    poke_bytes(kDrawRec + 0x14, {(u8)tpage, (u8)(tpage >> 8)});
    g_mmio.writes.clear();
    run(kPutDraw, {kDrawRec});
    EXPECT_EQ(run(kPutDisp, {kDispRec}), kDispRec);
    // The GPU took GP1 05h, 08h, 06h and 07h of the NTSC 320 x 240 screen.
    EXPECT_EQ(gp1_words(), (std::vector<u32>{0x05000000u, 0x08000001u, 0x06C60260u, 0x07040010u}));
    const u32 stat = ctx.read32(kGp1);
    EXPECT_EQ(stat >> 16 & 0x7F, 0x02u) << std::hex << stat << ": 320 pixels, 240 lines, NTSC, 15-bit";

    EXPECT_EQ(run(kClearOt, {kOt, 8}), kOt + 28);

    // The TIM read and uploaded.
    make_tim();
    run(kTimSet, {kTim});
    ASSERT_EQ(run(kTimNext, {kTimInfo}), kTimInfo);
    ASSERT_EQ(ram32(kTimInfo), 0x08u);
    const u32 clut_rect = ram32(kTimInfo + 4), pixel_rect = ram32(kTimInfo + 12);
    ASSERT_EQ(clut_rect, kTim + 12);
    ASSERT_EQ(pixel_rect, kTim + 8 + 44 + 4);
    const u32 px_w = (ram32(pixel_rect + 4) & 0xFFFF) * 4, px_h = ram32(pixel_rect + 4) >> 16;
    EXPECT_EQ(run(kTexture, {ram32(kTimInfo + 16), 0, 0, ram32(pixel_rect) & 0xFFFF}, {ram32(pixel_rect) >> 16, px_w, px_h}),
              tpage);
    const u32 clut = run(kClut16, {ram32(kTimInfo + 8), ram32(clut_rect) & 0xFFFF, ram32(clut_rect) >> 16});
    EXPECT_EQ(clut, kClutY << 6 | kClutX >> 4);

    // A flat quad in entry 2 and the textured sprite over it in entry 5.
    poke32(kQuad, 0x05000000u);
    poke32(kQuad + 4, 0x28000000u | kQuadColour);
    const u32 quad_xy[4][2] = {{8, 8}, {56, 8}, {8, 40}, {56, 40}};
    for (u32 i = 0; i < 4; ++i) poke32(kQuad + 8 + 4 * i, quad_xy[i][0] | quad_xy[i][1] << 16);
    run(kSprtHeader, {kSprite});
    poke32(kSprite + 4, (ram32(kSprite + 4) & 0xFF000000u) | 0x808080u);
    poke32(kSprite + 8, kSprX | kSprY << 16);
    poke32(kSprite + 12, clut << 16);  // u 0, v 0
    poke32(kSprite + 16, 16u | 16u << 16);
    EXPECT_EQ(ram8(kSprite + 3), 4u);
    EXPECT_EQ(ram8(kSprite + 7), 0x64u);
    run(kLink, {kOt + 8, kQuad});
    run(kLink, {kOt + 20, kSprite});

    EXPECT_EQ(run(kSend, {kOt}), 0u) << "sent at once";
    EXPECT_EQ(run(kDrawSync, {0}), 0u);

    // Pixels that follow from the inputs alone: the sprite shows the CLUT
    // colour of each texel, the quad its colour, the uploads their words.
    for (u32 v = 0; v < 16; ++v)
        for (u32 u = 0; u < 16; ++u)
            ASSERT_EQ(px(kSprX + u, kSprY + v), clut_colour(texel(u, v))) << "sprite " << u << "," << v;
    EXPECT_EQ(px(10, 10), 0x091Fu);
    EXPECT_EQ(px(50, 20), 0x091Fu);
    for (u32 i = 0; i < 16; ++i) EXPECT_EQ(px(kClutX + i, kClutY), clut_colour(i));
    EXPECT_EQ(px(kTexX, kTexY + 3), (u16)(ram32(pixel_rect + 8 + 8 * 3) & 0xFFFF));

    // VRAM: the golden crop, nothing outside it.
    const u16* vram = gpu_get_vram();
    std::vector<u16> crop;
    for (int y = 0; y < kCropH; ++y)
        for (int x = 0; x < kCropW; ++x) crop.push_back(vram[y * 1024 + x]);
    golden_check("game_gpu_frame", kCropW, kCropH, crop);
    u32 outside = 0;
    for (u32 y = 0; y < 512; ++y)
        for (u32 x = 0; x < 1024; ++x)
            if ((x >= (u32)kCropW || y >= (u32)kCropH) && vram[y * 1024 + x] != 0) ++outside;
    EXPECT_EQ(outside, 0u) << "pixels drawn outside the golden crop";

    // A move of the sprite to (200, 100) and a store of it to RAM.
    poke32(kRect, kSprX | kSprY << 16);
    poke32(kRect + 4, 16u | 16u << 16);
    EXPECT_EQ(run(kMove, {kRect, 200, 100}), 0u);
    EXPECT_EQ(run(kDrawSync, {0}), 0u);
    for (u32 v = 0; v < 16; ++v)
        for (u32 u = 0; u < 16; ++u) ASSERT_EQ(px(200 + u, 100 + v), px(kSprX + u, kSprY + v)) << u << "," << v;
    EXPECT_EQ(px(216, 100), 0u);
    poke32(kRect, 200u | 100u << 16);
    for (u32 i = 0; i < 130; ++i) poke32(kStored + 4 * i, 0xDEADBEEFu);
    EXPECT_EQ(run(kStore, {kRect, kStored}), 0u);
    EXPECT_EQ(run(kDrawSync, {0}), 0u);
    for (u32 i = 0; i < 256; ++i) {
        const u32 w = ram32(kStored + 4 * (i / 2));
        ASSERT_EQ((u16)(i & 1 ? w >> 16 : w), clut_colour(texel(i % 16, i / 16))) << "stored pixel " << i;
    }
    EXPECT_EQ(ram32(kStored + 512), 0xDEADBEEFu) << "128 words stored, no more";
}

TEST_F(GpuFrame, FieldParityFlipsAtEachVerticalBlank) {
    // The parity routine reads the GPU status through the driver's slot; a
    // vertical-blank wait between two reads flips the answer.
    reset_game();
    let_run(kText);
    ASSERT_EQ(run(kStartUp), 0x800725A8u);
    play(kPrintf, [](GameMachine&) {});
    ASSERT_EQ(run(kReset, {0}), 1u);
    std::vector<u32> parity;
    for (int i = 0; i < 4; ++i) {
        parity.push_back(run(0x8002B980u));
        run(0x80029018u, {0});
    }
    for (int i = 0; i < 3; ++i) EXPECT_NE(parity[i], parity[i + 1]) << i;
    for (u32 p : parity) EXPECT_LE(p, 1u);
}

}  // namespace
}  // namespace game_test
