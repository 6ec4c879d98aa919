// The BIOS intro through the program's start-up routine with the hidden
// OpenGL context, against the software rasteriser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bios/boot_e2e/demo_run.h"
#include "gl_fixture.h"

namespace {

using namespace demo_test;

// The BIOS intro (no disc) run to the same frame with the hidden OpenGL
// context and with the software rasteriser: VRAM, read through the backend,
// is the same word for word. The intro is animated, so the comparison is made
// at a fixed frame rather than from window captures taken in real time. The
// displayed 640 x 480 area of both is kept as PNG.
TEST(GlHeadlessRoad, BiosIntroEqualsSoftwareAtTheSameFrame) {
    // Each run gets a process started afresh: a GL context made in this process
    // by an earlier test of the program would be inherited half alive by a fork.
    // Both runs come first, their folders are read after: the second run's
    // process runs this test again up to its own run.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* modes[2] = {"--headless-opengl", "--headless"};
    fs::path folders[2];
    for (int m = 0; m < 2; ++m) {
        folders[m] = work_folder(std::string("gl_bios_intro_") + (m == 0 ? "opengl" : "software"));
        EXPECT_EXIT(run_demo(folders[m], {modes[m], "--bios", ZENDREL_OPENBIOS_IMAGE, "--memcard-dir",
                                          (folders[m] / "cards").string()},
                             420),
                    ::testing::ExitedWithCode(0), "");
    }
    std::vector<uint8_t> vram[2];
    for (int m = 0; m < 2; ++m) {
        const fs::path& folder = folders[m];
        const std::string out = read_text(folder / "stdout.txt");
        EXPECT_NE(read_text(folder / "stderr.txt").find("Boot shell: intro started"), std::string::npos);
        EXPECT_EQ(out.find("quillomar: GL GPU pipeline ready") != std::string::npos, m == 0) << out;
        vram[m] = read_bytes(folder / "vram.bin");
        ASSERT_EQ(vram[m].size(), 1024u * 512u * 2u);
        std::vector<uint16_t> view(640 * 480);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const size_t i = ((size_t)y * 1024 + (size_t)x) * 2;
                view[(size_t)y * 640 + x] = (uint16_t)(vram[m][i] | vram[m][i + 1] << 8);
            }
        gl_test::write_words_png((folder / "intro_display.png").string(), view, 640, 480);
    }
    size_t differ = 0, first = 0;
    for (size_t i = 0; i + 1 < vram[0].size(); i += 2)
        if (vram[0][i] != vram[1][i] || vram[0][i + 1] != vram[1][i + 1]) {
            if (differ++ == 0) first = i / 2;
        }
    EXPECT_EQ(differ, 0u) << "differing words, first at (" << first % 1024 << ", " << first / 1024 << ")";
    size_t drawn = 0;
    for (size_t i = 0; i < 640 * 2; i += 2) drawn += vram[1][i] | vram[1][i + 1];
    EXPECT_NE(drawn, 0u) << "the intro drew nothing on the first row";
}

}  // namespace
