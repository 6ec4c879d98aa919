// The program as a user runs it with `renderer = "vulkan"` in settings.toml:
// no Vulkan renderer exists, so the start-up says so (on stderr and in a box
// the user closes), the OpenGL renderer draws instead and the demo disc
// reaches its PASS screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "window_run.h"
#include "tests/common/process_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(VulkanWindow, VulkanInSettingsRunsOnOpenGlAndShowsPass) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (std::string(ZENDREL_XCAPTURE).empty()) GTEST_SKIP() << "xcapture was not built (no X11 library)";
    const fs::path base = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "VulkanWindow");
    fs::create_directories(base);
    host_test::PrivateXServer x;
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, base, 202, 259, &error)) << error;
    const window_run::WindowRun run = window_run::run_windowed(
        x.display(), base / "vulkan", "renderer = \"vulkan\"\nfmv_filter = \"nearest\"\nantialiasing = false\n", {},
        "window_vulkan.png", {"Settings skipped"});
    ASSERT_TRUE(run.shown) << "capture: " << run.capture << "\nprogram output:\n" << run.output;
    EXPECT_NE(run.output.find("[video] renderer = \"vulkan\": this program has no Vulkan renderer; OpenGL is used "
                              "instead"),
              std::string::npos)
        << run.output;
    // The start-up showed it in its box of settings that do not apply as written.
    EXPECT_EQ(run.boxes_closed, std::vector<std::string>{"Settings skipped"});
    EXPECT_NE(run.output.find("quillomar: GL GPU pipeline ready (internal scale "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("presenting through the SDL renderer"), std::string::npos) << run.output;
}

}  // namespace
