// Repairs of the texture packs: config.yaml aliases that make a mapping contain
// itself, PNG files decoded with their stored values, one path rule for file
// links and aliases, and the stored fuzz corpora of the hash-named pack's
// tracking block and the savestate residency block.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "content/duck_texture_pack_internal.h"
#include "content/gpu_hd_textures.h"
#include "content/hd_texture_pack.h"
#include "content/texture_image.h"
#include "tests/content/content_test_util.h"

using namespace content_test;

namespace {

// --- config.yaml alias cycles --------------------------------------------------

class DuckConfigRepair : public ScratchDir {
protected:
    DuckTexturePackInfo info(DuckTexturePack* pack) {
        DuckTexturePackInfo i{};
        duck_texture_pack_get_info(pack, &i);
        return i;
    }
};

struct CycleCase {
    const char* yaml;
    const char* note;  // a note the opening must carry
};

TEST_F(DuckConfigRepair, AliasCyclesOpenThePackWithoutTheCyclicPart) {
    const CycleCase cases[] = {
        {"Foo: &a {b: *a}\n", "unsupported config.yaml syntax: alias cycle under Foo"},
        {"&r {a: *r}\n", "unsupported config.yaml syntax: alias cycle under a"},
        {"A: &s [ {b: *s} ]\n", "unsupported config.yaml option: A"},
        {"Foo: &a {b: {c: *a}}\n", "unsupported config.yaml syntax: alias cycle under Foo"},
    };
    const DuckTextureKey key = make_key(0, 2, 0x1234, 0, 64, 32, 0, 0, 64, 32);
    write_file(dir / "replacements" / (key_stem(key) + ".png"), "x");
    for (const CycleCase& c : cases) {
        // A setting written after the cyclic line is still read.
        write_file(dir / "config.yaml", std::string(c.yaml[0] == '&' ? "" : "DumpC16Textures: true\n") + c.yaml +
                                            (c.yaml[0] == '&' ? "" : "MaxVRAMWriteSplits: 7\n"));
        DuckTexturePack* pack = nullptr;
        char error[256] = "";
        ASSERT_EQ(duck_texture_pack_create(dir.string().c_str(), &pack, error, sizeof error), 1) << c.yaml << error;
        const DuckTexturePackInfo i = info(pack);
        EXPECT_EQ(i.replacements, 1u) << c.yaml;
        EXPECT_NE(std::string(i.notes).find(c.note), std::string::npos) << c.yaml << ": " << i.notes;
        if (c.yaml[0] != '&') {
            DuckTexturePackConfig config{};
            duck_texture_pack_get_config(pack, &config);
            EXPECT_TRUE(config.dump_c16_textures) << c.yaml;
            EXPECT_EQ(config.max_vram_write_splits, 7u) << c.yaml;
        }
        duck_texture_pack_destroy(pack);
    }
}

TEST_F(DuckConfigRepair, TheStoredFuzzSeedsOfTheCyclesOpen) {
    const fs::path corpus = fs::path(ZENDREL_SOURCE_DIR) / "tests/fuzz/corpus/duck_pack_config";
    int seen = 0;
    for (const char* name : {"alias-cycle-nested", "alias-cycle-root", "alias-cycle-sequence"}) {
        ASSERT_TRUE(fs::exists(corpus / name)) << name;
        fs::copy_file(corpus / name, dir / "config.yaml", fs::copy_options::overwrite_existing);
        DuckTexturePack* pack = nullptr;
        char error[256] = "";
        ASSERT_EQ(duck_texture_pack_create(dir.string().c_str(), &pack, error, sizeof error), 1) << name << error;
        duck_texture_pack_destroy(pack);
        ++seen;
    }
    EXPECT_EQ(seen, 3);
}

// --- PNG stored values ----------------------------------------------------------

struct PngWriteSpec {
    int colour;  // PNG_COLOR_TYPE_*
    int depth;
    bool gamma_one = false;
    std::vector<png_color> palette;
    std::vector<png_byte> trns;
    std::vector<uint8_t> samples;  // one row of raw samples, big-endian for 16 bits
    int width;
};

std::string write_png(const PngWriteSpec& spec) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, spec.width, 1, spec.depth, spec.colour, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (spec.gamma_one) png_set_gAMA(png, info, 1.0);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    if (!spec.trns.empty()) png_set_tRNS(png, info, spec.trns.data(), static_cast<int>(spec.trns.size()), nullptr);
    png_write_info(png, info);
    std::vector<uint8_t> row = spec.samples;
    png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct PngCase {
    const char* name;
    PngWriteSpec spec;
    std::vector<uint8_t> rgba;  // the stored values in 8 bits
};

TEST(PngStoredValues, DecodedWithoutGammaOrColourConversion) {
    const PngCase cases[] = {
        {"16-bit RGBA",
         {PNG_COLOR_TYPE_RGBA, 16, false, {}, {}, {0x80, 0x80, 0x40, 0x40, 0xFF, 0xFF, 0x80, 0x80,
                                                  0x00, 0x00, 0x20, 0x20, 0xC0, 0xC0, 0xFF, 0xFF}, 2},
         {128, 64, 255, 128, 0, 32, 192, 255}},
        {"16-bit grey", {PNG_COLOR_TYPE_GRAY, 16, false, {}, {}, {0x80, 0x80, 0x10, 0x10}, 2},
         {128, 128, 128, 255, 16, 16, 16, 255}},
        {"8-bit RGB with gAMA 1.0", {PNG_COLOR_TYPE_RGB, 8, true, {}, {}, {128, 128, 128, 30, 60, 90}, 2},
         {128, 128, 128, 255, 30, 60, 90, 255}},
        {"4-bit palette with tRNS",
         {PNG_COLOR_TYPE_PALETTE, 4, false, {{200, 100, 50}, {10, 20, 30}, {7, 8, 9}}, {0, 128}, {0x01, 0x20}, 3},
         {200, 100, 50, 0, 10, 20, 30, 128, 7, 8, 9, 255}},
        {"8-bit grey and alpha", {PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {}, {}, {128, 64, 200, 255}, 2},
         {128, 128, 128, 64, 200, 200, 200, 255}},
        {"16-bit grey and alpha with gAMA 1.0",
         {PNG_COLOR_TYPE_GRAY_ALPHA, 16, true, {}, {}, {0x80, 0x80, 0x80, 0x80}, 1}, {128, 128, 128, 128}},
    };
    for (const PngCase& c : cases) {
        const std::string file = write_png(c.spec);
        ASSERT_FALSE(file.empty()) << c.name;
        DecodedTextureImage image;
        std::string error;
        ASSERT_TRUE(texture_image_decode(reinterpret_cast<const uint8_t*>(file.data()), file.size(), 1 << 20, image,
                                         error))
            << c.name << ": " << error;
        EXPECT_EQ(image.width, static_cast<uint32_t>(c.spec.width)) << c.name;
        EXPECT_EQ(image.height, 1u) << c.name;
        EXPECT_EQ(image.pixels, c.rgba) << c.name;
    }
}

TEST(PngStoredValues, AnInterlacedFileGivesItsPixelsInPlace) {
    // Adam7 over 9 x 9: every pass contributes, each pixel keeps its value.
    const int w = 9, h = 9;
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    ASSERT_FALSE(setjmp(png_jmpbuf(png)));
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> rows(size_t(w) * h * 3);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i * 7);
    std::vector<png_bytep> pointers(h);
    for (int y = 0; y < h; ++y) pointers[y] = rows.data() + size_t(y) * w * 3;
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);

    DecodedTextureImage image;
    std::string error;
    ASSERT_TRUE(
        texture_image_decode(reinterpret_cast<const uint8_t*>(out.data()), out.size(), 1 << 20, image, error))
        << error;
    ASSERT_EQ(image.pixels.size(), size_t(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        for (int k = 0; k < 3; ++k) ASSERT_EQ(image.pixels[size_t(i) * 4 + k], rows[size_t(i) * 3 + k]) << i;
        ASSERT_EQ(image.pixels[size_t(i) * 4 + 3], 255) << i;
    }
}

// --- one path rule for file links and aliases -----------------------------------

TEST_F(DuckConfigRepair, AFileLinkOutOfThePackIsRefusedLikeAnAliasToIt) {
    const DuckTextureKey outside_key = make_key(0, 2, 0xA1, 0, 64, 32, 0, 0, 64, 32);
    const DuckTextureKey inside_key = make_key(0, 2, 0xA2, 0, 64, 32, 0, 0, 64, 32);
    const DuckTextureKey alias_key = make_key(0, 2, 0xA3, 0, 64, 32, 0, 0, 64, 32);
    const fs::path repl = dir / "pack" / "replacements";
    write_file(dir / "elsewhere" / "secret.png", "x");
    write_file(repl / "art" / "shared.png", "x");
    fs::create_symlink(dir / "elsewhere" / "secret.png", repl / (key_stem(outside_key) + ".png"));
    fs::create_symlink(repl / "art" / "shared.png", repl / (key_stem(inside_key) + ".png"));
    fs::create_symlink(dir / "elsewhere" / "secret.png", repl / "art" / "link.png");
    write_file(dir / "pack" / "config.yaml", "Aliases:\n  " + key_stem(alias_key) + ": art/link.png\n");
    DuckTexturePack* pack = open_pack(dir / "pack");
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->names.count(key_stem(outside_key)), 0u) << "the link out of the pack is served";
    EXPECT_EQ(pack->names.count(key_stem(inside_key)), 1u) << "a link inside the folder is a replacement";
    EXPECT_EQ(pack->names.count(key_stem(alias_key)), 0u);
    EXPECT_EQ(std::string(pack->notes),
              "replacement link points outside the replacements folder; unsupported alias path");
    duck_texture_pack_destroy(pack);
}

// --- stored fuzz corpora reach past the header checks --------------------------------

std::vector<std::string> corpus_files(const char* target) {
    std::vector<std::string> out;
    const fs::path dir = fs::path(ZENDREL_SOURCE_DIR) / "tests/fuzz/corpus" / target;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        out.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return out;
}

const uint8_t* bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(StoredFuzzCorpus, TrackingBlocksPassTheirCheck) {
    const std::vector<std::string> seeds = corpus_files("hd_tracking_state");
    ASSERT_GE(seeds.size(), 2u);
    bool with_fragments = false;
    for (const std::string& seed : seeds) {
        EXPECT_EQ(hd_texture_pack_tracking_state_check(bytes(seed), seed.size()), 1);
        with_fragments = with_fragments || seed.size() > 24 + 20 + 12;
    }
    EXPECT_TRUE(with_fragments) << "one block holds an upload cut into fragments";
}

// The fuzz target's session: its VRAM pattern and its one replacement named by
// the CRC of the 8 x 4 words at (0, 0).
class ResidencyCorpus : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        for (size_t i = 0; i < vram.size(); ++i) vram[i] = uint16_t(i * 40503u >> 5);
        gpu_hd_textures_bind_vram(vram.data());
        std::vector<uint16_t> words;
        for (unsigned i = 0; i < 4; ++i)
            for (unsigned j = 0; j < 8; ++j) words.push_back(vram[i * 1024 + j]);
        char name[64];
        std::snprintf(name, sizeof name, "%x-0.png", hd_texture_crc32_words_le(words.data(), words.size()));
        write_file(dir / "res" / name, "x");
        char error[256] = "";
        ASSERT_EQ(gpu_hd_textures_configure((dir / "res").string().c_str(), 1, 0, error, sizeof error), 1) << error;
    }
    void TearDown() override {
        gpu_hd_textures_shutdown();
        ScratchDir::TearDown();
    }
    std::vector<uint16_t> vram = std::vector<uint16_t>(524288);
};

TEST_F(ResidencyCorpus, ResidencyBlocksAreAcceptedByTheTargetsSession) {
    const std::vector<std::string> seeds = corpus_files("texture_residency");
    ASSERT_GE(seeds.size(), 1u);
    for (const std::string& seed : seeds) EXPECT_EQ(gpu_hd_textures_residency_load(bytes(seed), seed.size()), 1);
}

}  // namespace
