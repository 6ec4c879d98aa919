// The bezel artwork a mod names is decoded by the texture packs' decoder: the
// pictures that broke the old decoder (a 16-bit PGM read past its buffer, a
// JPEG whose Huffman table overflows, a truncated HDR that never ends, a PNG
// or TGA header asking for a huge picture) are refused with the "not loaded"
// line, and a PNG, a JPEG (baseline and progressive) and a WebP (lossy and
// lossless) still load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "host/services/host_services.h"
#include "host/startup/presentation_startup.h"

namespace fs = std::filesystem;

// The OpenGL renderer's bezel receiver: records what it was handed.
namespace {
int g_calls = 0, g_w = 0, g_h = 0;
unsigned char g_first[4] = {};
}  // namespace
int gl_renderer_set_bezel(const unsigned char* rgba, int width, int height) {
    ++g_calls;
    g_w = width;
    g_h = height;
    std::copy(rgba, rgba + 4, g_first);
    return 1;
}

TEST(BezelDecode, PicturesTheOldDecoderMishandledAreRefusedAndAPngLoads) {
    const fs::path corpus = fs::path(ZENDREL_SOURCE_DIR) / "tests/fuzz/corpus/bezel";
    struct Case {
        const char* file;
        bool loads;
    };
    const Case cases[] = {{"png-2x2", true},           {"pgm-16bit-4x4", false},       {"jpeg-huffman-overflow", false},
                          {"hdr-truncated", false},     {"png-huge-header", false},     {"tga-large-rle", false},
                          {"jpeg-baseline-2x2", true},  {"jpeg-progressive-2x2", true}, {"webp-lossy-2x2", true},
                          {"webp-lossless-2x2", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = corpus / c.file;
        ASSERT_TRUE(fs::exists(path));
        g_calls = 0;
        g_bezel_path = path.string();  // absolute: the program folder is not used
        testing::internal::CaptureStdout();
        presentation_load_bezel("/nonexistent");
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.loads) {
            EXPECT_EQ(g_calls, 1);
            EXPECT_EQ(g_w, 2);
            EXPECT_EQ(g_h, 2);
            EXPECT_NEAR(g_first[0], 200, 4);  // JPEG and lossy WebP come close
            EXPECT_EQ(g_first[3], 255);
            EXPECT_EQ(out, "quillomar: bezel artwork 2x2 from " + path.string() + "\n");
        } else {
            EXPECT_EQ(g_calls, 0);
            EXPECT_EQ(out, "quillomar: bezel artwork not loaded: " + path.string() + "\n");
        }
    }
    g_bezel_path.clear();
}
