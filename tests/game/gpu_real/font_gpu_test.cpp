// The debug font on the emulated GPU: the font load's uploads (played by
// writing the image through GP0) put the stand-in font and colour table in
// VRAM, and the list that the translated flush builds for "AB~c808C" goes by
// DMA channel 2 (linked-list mode) to the software rasteriser. The three
// cells drawn must show the stand-in glyphs in their colours over the
// stream's opaque box.
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "harness/game_machine.h"

namespace game_test {
namespace {

constexpr u32 kGp0 = 0x1F801810u, kClutData = 0x80073848u, kImage = 0x80073A48u;
constexpr u32 kStreams = 0x800736C0u;

class FontOnGpu : public GameMachine {
protected:
    void SetUp() override {
        gpu_init();
        gr_set_backend(0);
        GameMachine::SetUp();
    }
    void poke8(u32 a, u32 v) { poke_bytes(a, {(u8)v}); }
    u32 ram16(u32 a) const { return ram8(a) | ram8(a + 1) << 8; }
    static u16 px(u32 x, u32 y) { return gpu_get_vram()[(y & 511) * 1024 + (x & 1023)]; }
    // A VRAM image load through the GP0 port: (x, y, w, h) halfwords from a.
    void load(u32 a, u32 x, u32 y, u32 w, u32 h) {
        ctx.write32(kGp0, 0xA0000000u);
        ctx.write32(kGp0, y << 16 | x);
        ctx.write32(kGp0, h << 16 | w);
        for (u32 i = 0; i < (w * h + 1) / 2; ++i) ctx.write32(kGp0, ram32(a + 4 * i));
    }
    // Runs a counting loop in RAM on the interpreter so that time passes.
    void spend(u32 passes) {
        const u32 at = 0x80180000u;
        poke32(at + 0, 0x3C080000u | (passes >> 16));      // lui t0, hi
        poke32(at + 4, 0x35080000u | (passes & 0xFFFF));   // ori t0, t0, lo
        poke32(at + 8, 0x1500FFFFu);                       // bne t0, zero, -1
        poke32(at + 12, 0x2508FFFFu);                      // addiu t0, t0, -1
        poke32(at + 16, 0x03E00008u);                      // jr ra
        poke32(at + 20, 0);
        run(at);
    }
};

TEST_F(FontOnGpu, FlushedTextDrawnByTheRasteriser) {
    // The graphics routines the font calls, played with their contracts.
    play(0x8002D918u, [this](GameMachine&) {
        const u32 x = ctx.gpr[5], y = ctx.gpr[6];
        load(ctx.gpr[4], x, y, 16, 1);
        ctx.gpr[2] = ((y << 6) | ((x >> 4) & 0x3F)) & 0xFFFF;
    });
    play(0x8002D7B8u, [this](GameMachine&) {
        const u32 x = ctx.gpr[7], y = ram32(ctx.gpr[29] + 16), w = ram32(ctx.gpr[29] + 20),
                  h = ram32(ctx.gpr[29] + 24);
        EXPECT_EQ(ctx.gpr[5], 0u) << "4-bit mode";
        load(ctx.gpr[4], x, y, w / 4, h);
        ctx.gpr[2] = ((y & 0x100) >> 4) | ((x & 0x3FF) >> 6) | ((y & 0x200) << 2);
    });
    play(0x8002DC78u, [this](GameMachine&) {
        poke8(ctx.gpr[4] + 3, 2);
        poke32(ctx.gpr[4] + 4, 0xE1000000u | (ctx.gpr[7] & 0x9FF));
        poke32(ctx.gpr[4] + 8, 0xE2000000u);
    });
    play(0x8002DC08u, [this](GameMachine&) { poke8(ctx.gpr[4] + 3, 3), poke8(ctx.gpr[4] + 7, 0x60); });
    play(0x8002DB48u, [](GameMachine&) {});
    play(0x8002DBC8u, [this](GameMachine&) { poke8(ctx.gpr[4] + 3, 3), poke8(ctx.gpr[4] + 7, 0x74); });
    play(0x8002DB28u, [this](GameMachine&) { poke32(ctx.gpr[4], (ram32(ctx.gpr[4]) & 0xFF000000u) | 0xFFFFFFu); });
    play(0x8002DAE8u, [this](GameMachine&) {
        const u32 e = ctx.gpr[4], p = ctx.gpr[5];
        poke32(p, (ram32(p) & 0xFF000000u) | (ram32(e) & 0xFFFFFFu));
        poke32(e, (ram32(e) & 0xFF000000u) | (p & 0xFFFFFFu));
    });
    // The list send: channel 2 in linked-list mode from the head.
    play(0x8002B218u, [this](GameMachine&) {
        ctx.write32(0x1F801814u, 0x04000002u);  // DMA direction: CPU to GP0
        ctx.write32(0x1F8010F0u, ctx.read32(0x1F8010F0u) | 0x800u);
        ctx.write32(0x1F8010A0u, ctx.gpr[4] & 0xFFFFFFu);
        ctx.write32(0x1F8010A4u, 0);
        ctx.write32(0x1F8010A8u, 0x01000401u);
        ctx.gpr[2] = 0;
    });
    let_run(0x8002785Cu);

    // Drawing area over the whole VRAM, no offset, and a white background.
    for (u32 w : {0xE3000000u, 0xE4000000u | 511u << 10 | 1023u, 0xE5000000u}) ctx.write32(kGp0, w);
    ctx.write32(kGp0, 0x02FFFFFFu);
    ctx.write32(kGp0, 100u << 16 | 0);
    ctx.write32(kGp0, 64u << 16 | 400);

    run(0x80029E68u, {960, 0});
    // The uploads placed the stand-in colour table and image.
    for (u32 i = 0; i < 16; ++i) ASSERT_EQ(px(960 + i, 128), ram16(kClutData + 2 * i)) << i;
    for (u32 y = 0; y < 32; ++y)
        for (u32 x = 0; x < 32; ++x)
            ASSERT_EQ(px(960 + x, y), ram16(kImage + 64 * y + 2 * x)) << x << "," << y;

    ASSERT_EQ(run(0x80029F08u, {0, 120, 320, 280}, {1, 512}), 0u);
    run(0x80029E28u, {0});
    const std::string text = "AB~c808C";
    std::vector<u8> b(text.begin(), text.end());
    b.push_back(0);
    put_bytes(ram32(kStreams + 36), b);
    poke32(kStreams + 40, (u32)text.size());
    EXPECT_EQ(run(0x8002A1C4u, {0}), kStreams + 16);
    spend(20000);
    EXPECT_EQ(ctx.read32(0x1F8010A8u) & 0x01000000u, 0u) << "channel 2 finished";

    // Each cell: texel index 0 shows the box (black), other texels the
    // colour table's entry modulated by the glyph's colour.
    struct Cell {
        u32 x, code, r, g, b;
    };
    const Cell cells[] = {{0, 'A', 128, 128, 128}, {8, 'B', 128, 128, 128}, {16, 'C', 128, 0, 128}};
    auto mod = [](u32 c, u32 m) { return std::min<u32>(31, (c * m) >> 7); };
    for (const Cell& c : cells) {
        const u32 n = c.code - 32, cx = 8 * (n % 16), cy = 8 * (n / 16);
        u32 drawn = 0;
        for (u32 y = 0; y < 8; ++y)
            for (u32 x = 0; x < 8; ++x) {
                const u32 byte = ram8(kImage + 64 * (cy + y) + (cx + x) / 2);
                const u32 index = (cx + x) & 1 ? byte >> 4 : byte & 15;
                const u32 t = ram16(kClutData + 2 * index);
                u32 want = 0;
                if (t != 0) {
                    want = mod(t & 31, c.r) | mod((t >> 5) & 31, c.g) << 5 | mod((t >> 10) & 31, c.b) << 10 |
                           (t & 0x8000);
                    ++drawn;
                }
                EXPECT_EQ(px(c.x + x, 120 + y), want) << (char)c.code << " at " << x << "," << y;
            }
        EXPECT_GT(drawn, 8u) << (char)c.code << ": the cell has glyph pixels";
    }
    EXPECT_EQ(px(100, 130), 0u) << "box beyond the text";
    EXPECT_EQ(px(330, 130), 0x7FFFu) << "right of the box";
    EXPECT_EQ(px(10, 110), 0x7FFFu) << "above the box";
}

}  // namespace
}  // namespace game_test
