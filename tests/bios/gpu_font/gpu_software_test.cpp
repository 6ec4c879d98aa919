// The GPU access routines called directly on the software GPU: GP1 and GP0
// words in order, CPU uploads into VRAM, the DMA upload's whole blocks, the
// word list, the linked-list DMA and the reset sequence.
#include <gtest/gtest.h>

#include "bios/gpu_font/gpu_font_hooks.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

constexpr u32 kGp1Write = 0xBFC05190u, kReset = 0xBFC051A0u, kUpload = 0xBFC051F8u, kStatus = 0xBFC052E4u,
              kWait = 0xBFC052F4u, kDmaUpload = 0xBFC053C4u, kWord = 0xBFC05474u, kList = 0xBFC054A0u,
              kLinked = 0xBFC054F4u;
constexpr u32 kData = 0x80100000u, kSp = 0x801FFF00u;

class SoftwareGpu : public BiosMachine {
protected:
    // The recorders are cleared last, so that writes made while the machine starts and the DUART
    // is opened don't show up in a test's expected list.
    void SetUp() override {
        gpu_init();
        gr_set_backend(0);
        BiosMachine::SetUp();
        kernel_call(0xC0, 0x12);  // standard output on the DUART
        g_expansion2.clear();
        g_io_writes.clear();
    }
    // Calls a routine under the MIPS convention: four arguments in a0-a3 (registers 4-7), the
    // fifth at sp+16 above their home slots, the result from v0 (register 2). The stack pointer
    // must come back unchanged.
    u32 run(u32 entry, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0, u32 fifth = 0) {
        ctx.gpr[4] = a0;
        ctx.gpr[5] = a1;
        ctx.gpr[6] = a2;
        ctx.gpr[7] = a3;
        ctx.gpr[29] = kSp;
        poke32(kSp + 16, fifth);
        call(entry);
        EXPECT_EQ(ctx.gpr[29], kSp);
        return ctx.gpr[2];
    }
    static u16 px(u32 x, u32 y) { return gpu_get_vram()[(y & 511) * 1024 + (x & 1023)]; }
    // Pixels numbered from 1 so that a pixel left at 0 shows.
    void fill_pixels(u32 count) {
        // Two pixels go in each word, the lower half first, so an odd count is rounded up: 3
        // pixels write 2 words. The first word is 0x10021001, which matches pixel_value(0) and
        // pixel_value(1).
        for (u32 i = 0; i < (count + 1) / 2; ++i)
            poke32(kData + 4 * i, (0x1000u + 2 * i + 1) | (0x1000u + 2 * i + 2) << 16);
    }
    static u16 pixel_value(u32 i) { return (u16)(0x1000u + i + 1); }
};

TEST_F(SoftwareGpu, Gp1WordsAndGpustat) {
    EXPECT_EQ(run(kGp1Write, 0x04000002u), 0x1F800000u);
    EXPECT_EQ(run(kStatus), psx_read_word(kGp1));
    // GPUSTAT bits 29-30 return the DMA direction, here the 2 sent in the low bits of 0x04000002.
    EXPECT_EQ((ctx.gpr[2] >> 29) & 3u, 2u) << "the direction just set";
    EXPECT_NE(ctx.gpr[2] & (1u << 26), 0u);
    EXPECT_NE(ctx.gpr[2] & (1u << 28), 0u);
    EXPECT_EQ(g_io_writes, (std::vector<IoWrite>{{kGp1, 0x04000002u}}));
}

TEST_F(SoftwareGpu, TheResetStopsChannel2AndSendsItsThreeGp1Words) {
    // A direction is set first, so that the zero read back at the end is the work of the reset.
    run(kGp1Write, 0x04000002u);
    g_io_writes.clear();
    EXPECT_EQ(run(kReset), 0x1F800000u);
    EXPECT_EQ(g_io_writes, (std::vector<IoWrite>{{kChcr, 0x401}, {kGp1, 0x04000000}, {kGp1, 0x02000000},
                                                  {kGp1, 0x01000000}}));
    EXPECT_EQ((psx_read_word(kGp1) >> 29) & 3u, 0u);
}

TEST_F(SoftwareGpu, CpuUploadsLandInVram) {
    // The cases cover an even and an odd pixel count, an x above 16 bits (0x10200 must reach the
    // GPU as 0x200), a zero width and a single pixel, which is less than one word.
    const struct {
        u32 x, y, w, h;
    } cases[] = {{10, 20, 4, 3}, {100, 50, 3, 3}, {0x10200, 7, 5, 1}, {300, 300, 0, 4}, {64, 64, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        // An odd pixel count leaves the previous case's transfer one pixel short, and the GPU
        // would take the next command word as pixel data without this reset.
        run(kReset);
        // The routine sends whole words only, so the division rounds down: 3x3 is 9 pixels, 4
        // words go out, and the ninth pixel must stay 0 in VRAM.
        const u32 n = c.w * c.h, words = n / 2;
        // Filling past n gives the unsent last pixel a nonzero source value, so sending it by
        // mistake would show. With a width of 0 the pixel loop below has no passes, so its
        // division by c.w isn't reached.
        fill_pixels(n + 2);
        g_io_writes.clear();
        EXPECT_EQ(run(kUpload, c.x, c.y, c.w, c.h, kData), 0u);
        std::vector<IoWrite> want = {{kGp0, 0xA0000000u}, {kGp0, c.y << 16 | (c.x & 0xFFFF)}, {kGp0, c.h << 16 | c.w}};
        for (u32 i = 0; i < words; ++i) want.push_back({kGp0, ram32(kData + 4 * i)});
        EXPECT_EQ(g_io_writes, want);
        for (u32 i = 0; i < n; ++i) {
            const u32 x = (c.x & 0xFFFF) + i % c.w, y = c.y + i / c.w;
            EXPECT_EQ(px(x, y), i < 2 * words ? pixel_value(i) : 0) << "pixel " << i;
        }
    }
}

TEST_F(SoftwareGpu, TheDmaUploadSendsWholeBlocksOf32Pixels) {
    const struct {
        // A block is 16 words, or 32 pixels, and the remainder is dropped: 7x5 is 35 pixels and
        // sends 1 block, 5x5 is 25 and sends none.
        u32 w, h, blocks;
    } cases[] = {{8, 4, 1}, {7, 5, 1}, {5, 5, 0}, {16, 6, 3}};
    u32 y = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const u32 n = c.w * c.h;
        fill_pixels(n + 32);
        g_io_writes.clear();
        // Read before the call, because the routine is expected to keep the other channels' bits
        // and add only 0x800, the enable bit of channel 2.
        const u32 dpcr = psx_read_word(kDpcr);
        run(kDmaUpload, 200, y, c.w, c.h, kData);
        EXPECT_EQ(ctx.gpr[2], 0x1F800000u);
        EXPECT_EQ(g_io_writes, (std::vector<IoWrite>{{kGp0, 0xA0000000u}, {kGp0, y << 16 | 200}, {kGp0, c.h << 16 | c.w},
                                                     {kGp1, 0x04000002u}, {kDpcr, dpcr | 0x800}, {kMadr, kData},
                                                     {kBcr, c.blocks << 16 | 0x10}, {kChcr, 0x01000201u}}));
        // The wait runs the transfer to its end, then sets the direction off.
        g_io_writes.clear();
        EXPECT_EQ(run(kWait), 0u);
        EXPECT_EQ(g_io_writes, (std::vector<IoWrite>{{kGp1, 0x04000000u}}));
        for (u32 i = 0; i < n; ++i)
            EXPECT_EQ(px(200 + i % c.w, y + i / c.w), i < 32 * c.blocks ? pixel_value(i) : 0) << "pixel " << i;
        run(kReset);  // closes an upload left open by the dropped remainder
        // No case is taller than 6 rows, so a step of 10 gives each one rows that are still 0,
        // which the check for dropped pixels relies on.
        y += 10;
    }
}

TEST_F(SoftwareGpu, WordsAndListsGoToGp0) {
    // A fill through the list routine, its colour through the single-word one.
    const u32 fill[] = {0x0200FF00u, 0x00200040u, 0x00040010u};  // green, (64,32) 16x4
    for (u32 i = 0; i < 3; ++i) poke32(kData + 4 * i, fill[i]);
    EXPECT_EQ(run(kList, kData, 3), 0x1F800000u);
    EXPECT_EQ(g_io_writes, (std::vector<IoWrite>{{kGp0, fill[0]}, {kGp0, fill[1]}, {kGp0, fill[2]}}));
    // The 24-bit green 0x00FF00 becomes 0x03E0 in 15-bit VRAM. The fill covers x 64-79 and y
    // 32-35, so the probes are its first pixel, its last pixel and the one just to the right.
    EXPECT_EQ(px(64, 32), 0x03E0u);
    EXPECT_EQ(px(79, 35), 0x03E0u);
    EXPECT_EQ(px(80, 35), 0u);
    g_io_writes.clear();
    run(kList, kData, 0);
    EXPECT_TRUE(g_io_writes.empty()) << "a count of 0 sends nothing";
    EXPECT_EQ(run(kWord, 0xE1000123u), 0u);
    EXPECT_EQ(g_io_writes, (std::vector<IoWrite>{{kGp0, 0xE1000123u}}));
    EXPECT_EQ(psx_read_word(kGp1) & 0x1FFu, 0x123u & 0x1FFu) << "the draw mode reached GPUSTAT";
}

TEST_F(SoftwareGpu, TheLinkedListIsWalkedIntoVram) {
    // Two packets: a red fill, then a blue one over part of it; the second ends the list.
    const u32 p1 = kData, p2 = kData + 0x100;
    // A packet header holds the number of words that follow in its top byte and the next packet's
    // address in the low 24 bits; 0xFFFFFF there ends the list.
    poke32(p1, 0x03000000u | (p2 & 0xFFFFFFu));
    poke32(p1 + 4, 0x020000FFu);
    poke32(p1 + 8, 0x01000100u);  // (256,256)
    poke32(p1 + 12, 0x00080020u);  // 32x8
    poke32(p2, 0x03FFFFFFu);
    poke32(p2 + 4, 0x02FF0000u);
    poke32(p2 + 8, 0x01040100u);  // (256,260)
    poke32(p2 + 12, 0x00040010u);  // 16x4
    const u32 dpcr = psx_read_word(kDpcr);
    const u32 v0 = run(kLinked, p1);
    EXPECT_EQ(g_io_writes, (std::vector<IoWrite>{{kGp1, 0x04000002u}, {kDicr, 0}, {kDpcr, dpcr | 0x800},
                                                 {kMadr, p1}, {kBcr, 0}, {kChcr, 0x01000401u}}));
    EXPECT_EQ(duart_text(), "list 80100000\rgo 80100000\rsent\r");
    // The last message is "sent" and a line feed, 5 characters.
    EXPECT_EQ(v0, 5u) << "what printf returned for the last message";
    g_io_writes.clear();
    // The wait must come before the VRAM checks, since it sees the transfer through to its end.
    EXPECT_EQ(run(kWait), 0u) << "the channel's end, then bit 26";
    EXPECT_EQ(px(256, 256), 0x001Fu);
    // Red covers x 256-287, y 256-263, and blue then covers x 256-271, y 260-263. This pixel lies
    // in the last row above the blue, and (272,263) just right of it, so both stay red.
    EXPECT_EQ(px(287, 259), 0x001Fu);
    EXPECT_EQ(px(256, 260), 0x7C00u);
    EXPECT_EQ(px(272, 263), 0x001Fu);
    EXPECT_EQ(px(288, 256), 0u);
}

// A MIPS program finds the glyphs of "PASS" through B(51h) and uploads them
// through A(46h), its fifth argument on its stack; VRAM holds the glyphs'
// bits as white on red.
TEST_F(SoftwareGpu, AProgramDrawsGlyphsThroughTheVectors) {
    ASSERT_EQ(run_program(GUEST_PROGRAM_BIOS_GPU_FONT_DRIVER_EXE), 0x600Du);
    const u8* rom = memory_get_bios_rom_ptr();
    // Shift-JIS codes of the full-width letters P, A, S, S.
    const u32 codes[4] = {0x826F, 0x8260, 0x8272, 0x8272};
    for (u32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The program leaves the four glyph addresses here, followed by its wait result at
        // 0x80190010.
        const u32 glyph = ram32(0x80190000u + 4 * i);
        ASSERT_EQ(glyph, kernel_call(0xB0, 0x51, codes[i]));
        ASSERT_GE(glyph, 0xBFC66000u);
        ASSERT_LT(glyph, 0xBFC69D68u);
        u32 lit = 0;
        for (u32 y = 0; y < 15; ++y) {
            // A glyph is 15 rows of two bytes, the high byte first and bit 15 leftmost. The mask
            // turns the address into an offset in the 512 KB ROM: 0xBFC66000 gives 0x66000.
            const u32 row = (u32)rom[(glyph & 0x7FFFF) + 2 * y] << 8 | rom[(glyph & 0x7FFFF) + 2 * y + 1];
            for (u32 x = 0; x < 16; ++x) {
                const bool on = (row >> (15 - x)) & 1u;
                lit += on;
                EXPECT_EQ(px(100 + 16 * i + x, 200 + y), on ? 0x7FFFu : 0x001Fu) << x << "," << y;
            }
        }
        // A blank glyph would match a plain red box above, so a minimum of white pixels is
        // required too.
        EXPECT_GT(lit, 20u) << "a drawn glyph";
    }
    EXPECT_EQ(ram32(0x80190010u), 0u) << "the wait";
    // The glyphs are 16 pixels apart from x 100, so the fourth ends at 163 and 164 is the first
    // column outside.
    EXPECT_EQ(px(100 + 64, 200), 0u) << "nothing right of the fourth glyph";
}

}  // namespace
}  // namespace bios_test
