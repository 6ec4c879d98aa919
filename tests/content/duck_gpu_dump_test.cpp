// The pack fed by the real GPU core (software rasteriser): a 4-bit texture and
// its CLUT uploaded through GP0, drawn 1:1 as a raw-texture sprite, and dumped;
// the dump's pixels, reduced to 5 bits, are the drawn VRAM words.
#include <gtest/gtest.h>

#include "content/duck_texture_pack_internal.h"
#include "content/texture_image.h"
#include "gpu/gpu_internal.h"
#include "gpu/gr_backend.h"
#include "gpu/sw_internal.h"
#include "gpu/vram_dirty.h"
#include "tests/content/content_test_util.h"
#include "tests/gpu/common/gpu_test_util.h"

using namespace content_test;

namespace {

// Packs a coordinate or size pair for GP0, x in the low 16 bits and y in the high ones. The shift
// binds before the OR; x is not masked, so a value of 65536 or more would spill into y.
uint32_t xy(unsigned x, unsigned y) { return x | y << 16; }

// Sends the copy header, then two VRAM words per GP0 word with the earlier one in the low half. An
// odd count is filled up with a zero word.
void upload(unsigned x, unsigned y, unsigned w, unsigned h, const std::vector<uint16_t>& words) {
    gp0({0xA0000000, xy(x, y), xy(w, h)});
    for (size_t i = 0; i < words.size(); i += 2)
        gpu_write_gp0(words[i] | (i + 1 < words.size() ? static_cast<uint32_t>(words[i + 1]) << 16 : 0u));
}

class DuckGpuDump : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        doubles::reset();
        s_frame_count = 0;
        doubles::gl_table = nullptr;
        gr_set_backend(0);
        sw_renderer_set_scale(1);
        sw_set_faithful_authority(0);
        ws_fb_n = 0;
        gpu_init();
        gpu_vram_dirty_set_tracking(0);
    }
};

}  // namespace

// The expected pixels come from VRAM after the draw, not from a second decoder here, so the dump
// is compared with what the rasteriser really produced.
TEST_F(DuckGpuDump, DumpOfADrawnSpriteEqualsTheDrawnPixels) {
    // 64 x 64 texels of 4 bits (16 x 64 words) at (640, 0); CLUT of 16 colours at (0, 480).
    std::vector<uint16_t> texture(16 * 64);
    for (unsigned v = 0; v < 64; ++v)
        for (unsigned w = 0; w < 16; ++w) {
            uint16_t word = 0;
            // The leftmost texel sits in the lowest 4 bits. For v = 1, w = 0 the indices are 5, 8,
            // 11 and 14, giving the word 0xEB85.
            for (unsigned t = 0; t < 4; ++t) word |= static_cast<uint16_t>(((w * 4 + t) * 3 + v * 5) % 16 << (4 * t));
            texture[v * 16 + w] = word;
        }
    std::vector<uint16_t> clut(16);
    // Red rises, green falls and blue rises with the index, so no two colours are equal and
    // swapped channels would show. Green is at least 1, which leaves entry 0 as the one zero word.
    for (unsigned i = 0; i < 16; ++i) clut[i] = static_cast<uint16_t>((i * 2) | (31 - i * 2) << 5 | (i + 7) << 10);
    clut[0] = 0;  // transparent: the sprite leaves the VRAM below untouched (0)
    upload(640, 0, 16, 64, texture);
    upload(0, 480, 16, 1, clut);
    // Opens the drawing area to the whole 1024 x 512 VRAM with a zero drawing offset, so the
    // sprite is neither clipped nor moved.
    gp0({0xE3000000, 0xE4000000 | 511u << 10 | 1023u, 0xE5000000});
    // The low four bits hold 10, and 10 * 64 is column 640.
    gp0({0xE100000A});  // page x 640, y 0, 4-bit
    // The CLUT word is row << 6 with column / 16 in the low bits, placed above the u, v pair,
    // which is 0, 0 here.
    gp0({0x65808080, xy(100, 300), (480u << 6 | 0) << 16, xy(64, 64)});

    DuckTexturePack* pack = open_pack(dir);
    ASSERT_TRUE(pack);
    // Tracking reads VRAM after the draw; the sprite at (100, 300) overlaps neither upload, so
    // their words are still the uploaded ones.
    ASSERT_EQ(duck_texture_pack_track_upload(pack, 640, 0, 16, 64, vram, 524288), 1);
    ASSERT_EQ(duck_texture_pack_track_upload(pack, 0, 480, 16, 1, vram, 524288), 1);
    HdTextureDrawQuery q{};
    q.page_x = 640;
    q.depth = 0;
    q.u_max = 63;
    q.v_max = 63;
    q.clut_y = 480;
    q.vram = vram;
    q.vram_words = 524288;
    char error[128] = "";
    ASSERT_EQ(duck_texture_pack_dump_draw(pack, &q, 0, error, sizeof error), 1) << error;
    ASSERT_EQ(duck_texture_pack_flush_dumps(pack, error, sizeof error), 1) << error;
    duck_texture_pack_destroy(pack);

    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir / "dumps")) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_EQ(name.substr(0, 13), "texupload-P4-");
    // Between this tail and the 13-character prefix stand the two hashes, which are left
    // unchecked.
    EXPECT_EQ(name.substr(name.size() - 26), "-16x64-0-0-64x64-P0-15.png");
    const std::string bytes = read_file(files[0]);
    DecodedTextureImage image;
    std::string message;
    ASSERT_TRUE(texture_image_decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 1 << 24, image,
                                     message))
        << message;
    ASSERT_EQ(image.width, 64u);
    ASSERT_EQ(image.height, 64u);
    size_t wrong = 0, drawn = 0;
    for (unsigned y = 0; y < 64; ++y)
        for (unsigned x = 0; x < 64; ++x) {
            const uint8_t* p = &image.pixels[(y * 64 + x) * 4];
            // Rounds 8 bits to 5: 8 gives 375 / 255 = 1, and 255 gives 31.
            const auto five = [](uint8_t v) { return static_cast<uint16_t>((v * 31 + 127) / 255); };
            const uint16_t from_dump = static_cast<uint16_t>(five(p[0]) | five(p[1]) << 5 | five(p[2]) << 10);
            // Bit 15 is masked off because the dump side is rebuilt from three 5-bit channels.
            const uint16_t on_screen = vram_at(100 + x, 300 + y) & 0x7FFF;
            wrong += from_dump != on_screen;
            drawn += on_screen != 0;
            if (on_screen == 0) {
                EXPECT_EQ(p[3], 0) << "transparent texel";
            }
        }
    EXPECT_EQ(wrong, 0u);
    // Two blank images would also agree, so the drawn count must match the texture: each row holds
    // index 0 four times, which leaves 64 * 60 = 3840.
    size_t opaque = 0;  // texels whose index is not 0
    for (uint16_t word : texture)
        for (unsigned t = 0; t < 4; ++t) opaque += (word >> (4 * t) & 15) != 0;
    EXPECT_EQ(drawn, opaque) << "the sprite was drawn";
}
