// The texture-pack session: configure, reload and the switches, diagnostics,
// the VRAM hooks, the residency block, draw acquisition and composition.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "content/gpu_hd_textures.h"
#include "content/hd_texture_pack.h"
#include "tests/common/read_only_folder.h"
#include "tests/content/content_test_util.h"
#include "tests/content/session_doubles.h"

using namespace content_test;

namespace {

std::string hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%x", v);
    return b;
}

std::vector<uint8_t> solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    return px;
}

class Session : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        session_doubles::reset();
        for (size_t i = 0; i < vram.words.size(); ++i) vram.words[i] = static_cast<uint16_t>(i * 40503u >> 3) | 1;
        gpu_hd_textures_bind_vram(vram.words.data());
    }
    void TearDown() override {
        gpu_hd_textures_release_image(&image);
        gpu_hd_textures_shutdown();
        gpu_hd_textures_bind_vram(nullptr);
        gpu_hd_textures_suppress_dumps(0);
        ScratchDir::TearDown();
    }
    int configure(const fs::path& root, int replacements = 1, int dumps = 0) {
        error[0] = '\0';
        return gpu_hd_textures_configure(root.string().c_str(), replacements, dumps, error, sizeof error);
    }
    uint32_t crc_of(unsigned x, unsigned y, unsigned w, unsigned h) {
        std::vector<uint16_t> words;
        for (unsigned i = 0; i < h; ++i)
            for (unsigned j = 0; j < w; ++j) words.push_back(vram.at((x + j) % 1024, (y + i) % 512));
        return hd_texture_crc32_words_le(words.data(), words.size());
    }
    // Acquires until a replacement is handed out (the decode runs on the pack's
    // worker); 0 when a stuck guard of 60 s passed first.
    int acquire(int texpage, const int bounds[4], uint32_t window = 0, int clut_x = 0, int clut_y = 0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            gpu_hd_textures_release_image(&image);
            if (gpu_hd_textures_acquire_draw(texpage, clut_x, clut_y, bounds, window, 0, &image)) return 1;
            if (std::chrono::steady_clock::now() >= until) return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    GpuHdTexturesDiag diag() {
        GpuHdTexturesDiag d{};
        gpu_hd_textures_get_diag(&d);
        return d;
    }
    Vram vram;
    GpuHdTextureImage image{};
    char error[512];
};

}  // namespace

TEST_F(Session, ConfigureHashNamedPackPrintsItsCounts) {
    write_file(dir / (hex(crc_of(64, 0, 4, 4)) + "-0.png"), encode_png(4, 4, rgba_pattern(4, 4)));
    write_file(dir / "00ab-1.png", "x");
    write_file(dir / "ab-0001.png", "x");
    testing::internal::CaptureStdout();
    ASSERT_EQ(configure(dir), 1) << error;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "quillomar: texture pack '" + dir.string() + "': 1 replacements, 1 ambiguous, 0 ignored\n");
    const GpuHdTexturesDiag d = diag();
    EXPECT_EQ(d.format, 1);
    EXPECT_EQ(d.replacement_count, 1u);
    EXPECT_EQ(d.active, 1);
    EXPECT_EQ(d.replacements, 1);
    EXPECT_STREQ(d.root, dir.string().c_str());
    EXPECT_EQ(session_doubles::renderer_mode, 1);
    EXPECT_FALSE(fs::exists(dir / "dumps")) << "a hash-named session makes no DuckStation folders";
}

TEST_F(Session, ConfigureFailuresAndFolders) {
    // A root named like a replacement folder that is no hash-named pack fails with the pack's message.
    fs::create_directories(dir / "x-texture-replacements");
    EXPECT_EQ(configure(dir / "x-texture-replacements"), 0);
    EXPECT_STREQ(error, "no numeric PNGs or Hashes.ini + replacement directory found");
    // A plain folder opens as a DuckStation-format pack with its
    // "replacements" made; "dumps" is made only once dumps are on.
    fs::create_directories(dir / "plain");
    ASSERT_EQ(configure(dir / "plain"), 1) << error;
    EXPECT_TRUE(fs::is_directory(dir / "plain" / "replacements"));
    EXPECT_FALSE(fs::exists(dir / "plain" / "dumps"));
    EXPECT_EQ(diag().format, 2);
    gpu_hd_textures_set_dump_enabled(1);
    EXPECT_TRUE(fs::is_directory(dir / "plain" / "dumps"));
    // A root named "replacements" gets "dumps" beside it.
    ASSERT_EQ(configure(dir / "duck" / "replacements", 1, 1), 1) << error;
    EXPECT_TRUE(fs::is_directory(dir / "duck" / "dumps"));
    // Empty roots.
    EXPECT_EQ(gpu_hd_textures_configure("", 1, 0, error, sizeof error), 0);
    EXPECT_STREQ(error, "Select an external texture-pack directory.");
    EXPECT_EQ(gpu_hd_textures_active(), 1) << "a failed configure keeps the session";
    EXPECT_EQ(gpu_hd_textures_configure(nullptr, 0, 0, error, sizeof error), 1);
    EXPECT_EQ(gpu_hd_textures_active(), 0);
    EXPECT_EQ(gpu_hd_textures_reload(error, sizeof error), 0);
    EXPECT_STREQ(error, "No texture-pack session is active.");
    const GpuHdTexturesDiag d = diag();
    EXPECT_STREQ(d.root, "");
    EXPECT_STREQ(d.diagnostic, "");
}

TEST_F(Session, HashNamedAcquisitionOriginAndReloadKeepsTracking) {
    // A 4-bit draw at u 6..13 of page x 64 samples words 65..67; the upload
    // starts at x 62, so the draw's first word is word 3 of the upload.
    const uint32_t crc = crc_of(62, 0, 20, 8);
    const uint32_t clut = hd_texture_hash_clut(vram.data(), vram.size(), 0, 480, 0);
    write_file(dir / (hex(crc) + "-" + hex(clut) + ".png"), encode_png(80, 8, rgba_pattern(80, 8)));
    ASSERT_EQ(configure(dir), 1) << error;
    gpu_hd_textures_track_upload(62, 0, 20, 8);
    const int bounds[4] = {6, 0, 13, 7};
    ASSERT_EQ(acquire(1, bounds, 0, 0, 480), 1);
    EXPECT_EQ(image.kind, 1u);
    EXPECT_EQ(image.origin_u, 4 - 12);
    EXPECT_EQ(image.origin_v, 0);
    EXPECT_EQ(image.span_u, 80u);
    EXPECT_EQ(image.span_v, 8u);
    EXPECT_EQ(image.width, 80u);
    EXPECT_EQ(image.key, (uint64_t(crc) << 32) | clut);
    EXPECT_NE(image.pixels, nullptr);
    const uint64_t gen = image.generation;
    gpu_hd_textures_release_image(&image);
    EXPECT_EQ(image.owner, nullptr);
    gpu_hd_textures_release_image(&image);
    // Reloading the same root keeps the tracking: the draw still matches.
    ASSERT_EQ(gpu_hd_textures_reload(error, sizeof error), 1) << error;
    ASSERT_EQ(acquire(1, bounds, 0, 0, 480), 1);
    EXPECT_GT(image.generation, gen);
    // Another root starts empty.
    fs::create_directories(dir / "other");
    fs::copy(dir / (hex(crc) + "-" + hex(clut) + ".png"), dir / "other");
    ASSERT_EQ(configure(dir / "other"), 1) << error;
    gpu_hd_textures_release_image(&image);
    EXPECT_EQ(gpu_hd_textures_acquire_draw(1, 0, 480, bounds, 0, 0, &image), 0);
    EXPECT_EQ(diag().matched_draws, 0u);
}

TEST_F(Session, TextureWindowAndBoundsChecks) {
    // Window mask x 1, offset x 1: u 0..15 reads texels 8..15 only.
    write_file(dir / (hex(crc_of(8, 0, 8, 4)) + "-0.png"), encode_png(8, 4, rgba_pattern(8, 4)));
    ASSERT_EQ(configure(dir), 1) << error;
    gpu_hd_textures_track_upload(8, 0, 8, 4);
    const int bounds[4] = {0, 0, 15, 3};
    const uint32_t window = 1u | (1u << 10);
    ASSERT_EQ(acquire(0x100, bounds, window), 1);  // 16-bit page 0
    EXPECT_EQ(image.origin_u, 8);
    gpu_hd_textures_release_image(&image);
    EXPECT_EQ(gpu_hd_textures_acquire_draw(0x100, 0, 0, bounds, 0, 0, &image), 0) << "without the window";
    const uint64_t before = diag().draw_queries;
    const int bad[][4] = {{5, 0, 4, 3}, {0, 0, 3, 256}, {-1, 0, 3, 3}};
    for (const auto& b : bad) EXPECT_EQ(gpu_hd_textures_acquire_draw(0x100, 0, 0, b, 0, 0, &image), 0);
    EXPECT_EQ(gpu_hd_textures_acquire_draw(0x180, 0, 0, bounds, 0, 0, &image), 0) << "depth 3";
    EXPECT_EQ(diag().draw_queries, before + 4);
}

TEST_F(Session, HooksResetAndRestage) {
    write_file(dir / (hex(crc_of(0, 0, 8, 4)) + "-0.png"), encode_png(8, 4, rgba_pattern(8, 4)));
    ASSERT_EQ(configure(dir), 1) << error;
    const int bounds[4] = {0, 0, 7, 3};
    struct Case {
        const char* what;
        void (*hook)();
        int matches;
    };
    const Case cases[] = {
        {"nothing", [] {}, 1},
        {"a whole-VRAM upload", [] { gpu_hd_textures_track_upload(0, 0, 1024, 512); }, 0},
        {"a write wider than VRAM", [] { gpu_hd_textures_invalidate(0, 100, 1025, 1); }, 0},
        {"a copy onto the texture", [] { gpu_hd_textures_begin_copy(500, 500, 2, 1, 2, 2); gpu_hd_textures_end_copy(); }, 0},
        {"a copy elsewhere", [] { gpu_hd_textures_begin_copy(0, 0, 500, 300, 8, 4); gpu_hd_textures_end_copy(); }, 1},
        {"a fill beside it (wrapping x)", [] { gpu_hd_textures_invalidate(1032, 0, 8, 4); }, 1},
        {"a restage after a reset", [] { gpu_hd_textures_reset_tracking(); gpu_hd_textures_restage(); }, 1},
        {"a reset alone", [] { gpu_hd_textures_reset_tracking(); }, 0},
    };
    for (const Case& c : cases) {
        gpu_hd_textures_reset_tracking();
        gpu_hd_textures_track_upload(0, 0, 8, 4);
        ASSERT_EQ(acquire(0x100, bounds), 1) << c.what;
        gpu_hd_textures_release_image(&image);
        c.hook();
        EXPECT_EQ(gpu_hd_textures_acquire_draw(0x100, 0, 0, bounds, 0, 0, &image), c.matches) << c.what;
    }
}

TEST_F(Session, ResidencyBlock) {
    write_file(dir / (hex(crc_of(0, 0, 8, 4)) + "-0.png"), encode_png(8, 4, rgba_pattern(8, 4)));
    ASSERT_EQ(configure(dir), 1) << error;
    gpu_hd_textures_track_upload(0, 0, 8, 4);
    uint8_t* block = nullptr;
    size_t size = 0;
    ASSERT_EQ(gpu_hd_textures_residency_save(&block, &size), 1);
    ASSERT_GE(size, 16u + 24u);
    EXPECT_EQ(std::memcmp(block, "PHDR", 4), 0);
    std::vector<uint8_t> saved(block, block + size);
    std::free(block);
    const int bounds[4] = {0, 0, 7, 3};
    // Loaded with the same pack and VRAM: tracking comes back without an upload.
    gpu_hd_textures_reset_tracking();
    ASSERT_EQ(gpu_hd_textures_residency_load(saved.data(), saved.size()), 1);
    EXPECT_EQ(acquire(0x100, bounds), 1);
    gpu_hd_textures_release_image(&image);
    // Refusals leave the tracking untouched.
    struct Case {
        const char* what;
        size_t size;
        int byte;  // index to change, or -1
    };
    const Case cases[] = {{"16 bytes", 16, -1}, {"magic", 0, 0}, {"version", 0, 4}, {"identity", 0, 12}, {"VRAM crc", 0, 8}};
    for (const Case& c : cases) {
        std::vector<uint8_t> b = saved;
        if (c.byte >= 0) b[size_t(c.byte)] ^= 1;
        EXPECT_EQ(gpu_hd_textures_residency_load(b.data(), c.size ? c.size : b.size()), 0) << c.what;
    }
    vram.at(700, 300) ^= 1;  // one VRAM word changed
    EXPECT_EQ(gpu_hd_textures_residency_load(saved.data(), saved.size()), 0);
    vram.at(700, 300) ^= 1;
    EXPECT_EQ(gpu_hd_textures_residency_load(saved.data(), saved.size()), 1);
    // A DuckStation-format session has no block.
    fs::create_directories(dir / "duck");
    ASSERT_EQ(configure(dir / "duck"), 1);
    EXPECT_EQ(gpu_hd_textures_residency_save(&block, &size), 0);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(gpu_hd_textures_residency_load(saved.data(), saved.size()), 0);
}

TEST_F(Session, DumpSwitchAndDiagnosticText) {
    write_file(dir / (hex(crc_of(0, 0, 8, 4)) + "-0.png"), encode_png(8, 4, rgba_pattern(8, 4)));
    ASSERT_EQ(configure(dir, 0, 0), 1) << error;
    EXPECT_EQ(gpu_hd_textures_active(), 0);
    gpu_hd_textures_track_upload(0, 0, 8, 4);
    session_doubles::renderer_calls.clear();
    gpu_hd_textures_set_dump_enabled(1);
    EXPECT_EQ(gpu_hd_textures_dump_enabled(), 1);
    EXPECT_EQ(session_doubles::renderer_calls.front(), "sync hd_set_dump");
    EXPECT_EQ(session_doubles::renderer_mode, 1);
    const GpuHdTexturesDiag a = diag(), b = diag();
    EXPECT_EQ(a.diagnostic, b.diagnostic) << "an unchanged text is handed out once";
    EXPECT_EQ(a.dump, 1);
    gpu_hd_textures_set_dump_enabled(0);
    EXPECT_EQ(gpu_hd_textures_active(), 0);
    EXPECT_EQ(session_doubles::renderer_mode, 0);
}

TEST_F(Session, DuckPartHeldByTheRenderer) {
    // One texture-upload part of a 16-bit 4 x 4 upload covering the whole draw.
    const uint64_t h = duck_texture_hash_rect(vram.data(), vram.size(), 0, 0, 4, 4);
    const DuckTextureKey key = make_key(0, 2, h, 0, 4, 4, 0, 0, 4, 4);
    fs::create_directories(dir / "replacements");
    write_file(dir / "replacements" / (key_stem(key) + ".png"), encode_png(8, 8, solid(8, 8, 255, 0, 0)));
    ASSERT_EQ(configure(dir), 1) << error;
    gpu_hd_textures_track_upload(0, 0, 4, 4);
    const int bounds[4] = {0, 0, 3, 3};
    ASSERT_EQ(acquire(0x100, bounds), 1);
    EXPECT_EQ(image.kind, 2u);
    EXPECT_EQ(image.span_u, 4u);
    ASSERT_NE(image.pixels, nullptr);
    const uint64_t part = image.key;
    gpu_hd_textures_release_image(&image);
    session_doubles::cached_key = part;
    session_doubles::cached_width = 8;
    session_doubles::cached_height = 8;
    ASSERT_EQ(gpu_hd_textures_acquire_gl_draw(0x100, 0, 0, bounds, 0, 0, &image), 1);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 8u);
    EXPECT_EQ(image.stride, 32u);
    gpu_hd_textures_release_image(&image);
    // With replacements off and dumps on, acquisition dumps and hands out nothing.
    ASSERT_EQ(configure(dir, 0, 1), 1) << error;
    gpu_hd_textures_track_upload(0, 0, 4, 4);
    EXPECT_EQ(gpu_hd_textures_acquire_draw(0x100, 0, 0, bounds, 0, 0, &image), 0);
    EXPECT_EQ(image.owner, nullptr);
}

// A pack in a folder the player cannot write (shipped in a system folder, a
// read-only share): its replacements are read and handed out, with dumps off;
// with dumps on too, the pack still opens, and its diagnostic names the
// dumps folder that could not be made (no dump is claimed).
TEST_F(Session, APackInAReadOnlyFolderIsRead) {
    const uint64_t h = duck_texture_hash_rect(vram.data(), vram.size(), 0, 0, 4, 4);
    const DuckTextureKey key = make_key(0, 2, h, 0, 4, 4, 0, 0, 4, 4);
    const fs::path pack = dir / "pack";
    write_file(pack / "replacements" / (key_stem(key) + ".png"), encode_png(8, 8, solid(8, 8, 0, 255, 0)));
    test_folders::ReadOnlyFolder read_only(pack);
    if (!read_only.takes_no_file()) GTEST_SKIP() << "this file system lets a read-only folder take files";
    const int bounds[4] = {0, 0, 3, 3};
    for (int dumps : {0, 1}) {
        SCOPED_TRACE(dumps ? "dumps on" : "dumps off");
        ASSERT_EQ(configure(pack, 1, dumps), 1) << error;
        EXPECT_FALSE(fs::exists(pack / "dumps"));
        const GpuHdTexturesDiag d = diag();
        EXPECT_EQ(d.replacement_count, 1u);
        EXPECT_EQ(d.dump, 0);
        const std::string note = "texture dumps are not written: the folder " + (pack / "dumps").string() +
                                 " cannot be made (";
        EXPECT_EQ(std::string(d.diagnostic).find(note) != std::string::npos, dumps == 1) << d.diagnostic;
        gpu_hd_textures_track_upload(0, 0, 4, 4);
        ASSERT_EQ(acquire(0x100, bounds), 1);
        ASSERT_NE(image.pixels, nullptr);
        EXPECT_EQ(image.pixels[1], 255) << "the pack's green picture";
        gpu_hd_textures_release_image(&image);
    }
}

TEST_F(Session, CompositionOfTwoHalves) {
    // A 4-bit draw over u 0..63 of page x 64 whose two halves are two uploads
    // of 8 words each, each replaced by an image four times its size.
    const uint64_t palette = duck_texture_hash_words_le(&vram.at(0, 480), 16);
    fs::create_directories(dir / "replacements");
    const uint64_t left = duck_texture_hash_rect(vram.data(), vram.size(), 64, 0, 8, 16);
    const uint64_t right = duck_texture_hash_rect(vram.data(), vram.size(), 72, 0, 8, 16);
    const DuckTextureKey lk = make_key(0, 0, left, palette, 8, 16, 0, 0, 32, 16, 0, 15);
    const DuckTextureKey rk = make_key(0, 0, right, palette, 8, 16, 0, 0, 32, 16, 0, 15);
    write_file(dir / "replacements" / (key_stem(lk) + ".png"), encode_png(128, 64, solid(128, 64, 255, 0, 0)));
    write_file(dir / "replacements" / (key_stem(rk) + ".png"), "broken");
    ASSERT_EQ(configure(dir), 1) << error;
    gpu_hd_textures_track_upload(64, 0, 8, 16);
    gpu_hd_textures_track_upload(72, 0, 8, 16);
    const int bounds[4] = {0, 0, 63, 15};
    ASSERT_EQ(acquire(1, bounds, 0, 0, 480), 1) << diag().matched_draws;
    EXPECT_EQ(image.kind, 4u);
    EXPECT_EQ(image.width, 256u);
    EXPECT_EQ(image.height, 64u);
    EXPECT_EQ(image.span_u, 64u);
    EXPECT_NE(image.key & (uint64_t(1) << 63), 0u);
    // The left half is the red image; the right half (its part never decodes)
    // shows the draw's own texels.
    const uint8_t* row = image.pixels + size_t(10) * image.stride;
    EXPECT_EQ(row[0], 255);
    EXPECT_EQ(row[1], 0);
    EXPECT_EQ(row[127 * 4], 255);
    const bool right_is_red = row[128 * 4] == 255 && row[128 * 4 + 1] == 0 && row[128 * 4 + 2] == 0;
    EXPECT_FALSE(right_is_red);
    const uint64_t builds = diag().composition_builds;
    gpu_hd_textures_release_image(&image);
    // The same draw again is a cache hit under the partial mask.
    ASSERT_EQ(gpu_hd_textures_acquire_draw(1, 0, 480, bounds, 0, 0, &image), 1);
    EXPECT_EQ(diag().composition_builds, builds);
    EXPECT_GE(diag().composition_hits, 1u);
}

TEST_F(Session, LinearFilterLeavesOutASemiTransparentPartsBorder) {
    // The left half's part carries the semi-transparency mark; its 2x image
    // has a transparent black first column and is opaque red elsewhere. The
    // right half's 4x image sets the composition's scale, so the left image is
    // magnified and filtered between neighbours.
    const uint64_t palette = duck_texture_hash_words_le(&vram.at(0, 480), 16);
    fs::create_directories(dir / "replacements");
    write_file(dir / "config.yaml", "ReplacementScaleLinearFilter: true\n");
    const uint64_t left = duck_texture_hash_rect(vram.data(), vram.size(), 64, 0, 8, 16);
    const uint64_t right = duck_texture_hash_rect(vram.data(), vram.size(), 72, 0, 8, 16);
    const DuckTextureKey lk = make_key(0, 0, left, palette, 8, 16, 0, 0, 32, 16, 0, 15, true);
    const DuckTextureKey rk = make_key(0, 0, right, palette, 8, 16, 0, 0, 32, 16, 0, 15);
    std::vector<uint8_t> bordered = solid(64, 32, 200, 40, 40);
    for (int y = 0; y < 32; ++y) std::memset(&bordered[size_t(y) * 64 * 4], 0, 4);
    write_file(dir / "replacements" / (key_stem(lk) + ".png"), encode_png(64, 32, bordered));
    write_file(dir / "replacements" / (key_stem(rk) + ".png"), encode_png(128, 64, solid(128, 64, 0, 0, 255)));
    ASSERT_EQ(configure(dir), 1) << error;
    gpu_hd_textures_track_upload(64, 0, 8, 16);
    gpu_hd_textures_track_upload(72, 0, 8, 16);
    const int bounds[4] = {0, 0, 63, 15};
    // Acquired until both parts are painted in (the right half turns blue).
    bool whole = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!whole && std::chrono::steady_clock::now() < until) {
        ASSERT_EQ(acquire(1, bounds, 0, 0, 480), 1) << "stuck: no replacement in 60 s";
        whole = image.width == 256 && image.pixels[size_t(200) * 4] == 0 && image.pixels[size_t(200) * 4 + 2] == 255;
        if (!whole) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(whole) << "stuck: the right half was not painted in within 60 s";
    struct Case {
        int x;
        std::array<uint8_t, 4> rgba;
    };
    // Pixel 1 samples the border; pixel 2 lies a quarter into it but keeps
    // the red (a filter that counted the border would give 150, 30, 30).
    const Case cases[] = {{1, {0, 0, 0, 0}}, {2, {200, 40, 40, 255}}, {3, {200, 40, 40, 255}}, {60, {200, 40, 40, 255}}};
    for (const Case& c : cases) {
        const uint8_t* p = image.pixels + size_t(20) * image.stride + size_t(c.x) * 4;
        EXPECT_EQ((std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]}), c.rgba) << c.x;
    }
}
