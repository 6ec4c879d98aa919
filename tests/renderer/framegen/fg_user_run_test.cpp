// The program as a user runs it with frame generation: settings.toml asks
// for OpenGL, the render thread and frame generation, PSX_FRAME_GEN_FORCE=1
// forces it; the BIOS intro runs in a window of the test command's X server
// with the capture and planning in the render thread's executor, reports its
// frames, and ends when asked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>

#include "host/common/child_program.h"

namespace {

namespace fs = std::filesystem;

TEST(FgUserRun, TheBiosIntroRunsWithFrameGenerationOnTheRenderThread) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X server";
    const fs::path folder = fs::temp_directory_path() / ("fg_user_run_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "bios");
    fs::copy_file(ZENDREL_PROGRAM, folder / "zendrel");
    fs::copy_file(ZENDREL_OPENBIOS_IMAGE, folder / "bios" / "openbios.bin");
    std::ofstream(folder / "settings.toml")
        << "[video]\nrenderer = \"opengl\"\nrender_thread = true\nframe_generation = true\n";
    host_test::Child child;
    std::string error;
    ASSERT_TRUE(child.start((folder / "zendrel").string(), {"--no-launcher", "--memcard-dir", (folder / "cards").string()},
                            folder,
                            {{"DISPLAY", display},
                             {"SDL_AUDIODRIVER", "dummy"},
                             {"PSX_FRAME_GEN_FORCE", "1"},
                             {"PSX_FRAME_REPORT_MS", "1000"}},
                            &error))
        << error;
    // Runs until three frame reports came (a stuck guard of 60 s).
    const std::regex report("quillomar: frames=([0-9]+) ");
    const auto count_reports = [&](const std::string& text) {
        return std::distance(std::sregex_iterator(text.begin(), text.end(), report), std::sregex_iterator());
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (child.running() && count_reports(child.output_now()) < 3 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool ran = child.running();
    const bool ended = child.stop(10000);
    fs::remove(folder / "zendrel");  // large; the output is what is kept
    std::ofstream(folder / "output.txt") << child.output_now();
    EXPECT_TRUE(ran) << child.output_now();
    EXPECT_TRUE(ended) << child.output_now();
    const std::string& out = child.output_now();
    EXPECT_NE(out.find("quillomar: GL GPU pipeline ready"), std::string::npos) << out;
    EXPECT_NE(out.find("quillomar: render thread on"), std::string::npos) << out;
    EXPECT_NE(out.find("frame generation) on"), std::string::npos) << out;
    // The frame reports go on while the intro runs: frames keep coming.
    long last = -1, reports = 0;
    for (std::sregex_iterator it(out.begin(), out.end(), report), end; it != end; ++it) {
        const long n = std::stol((*it)[1]);
        EXPECT_GT(n, last);
        last = n;
        ++reports;
    }
    EXPECT_GE(reports, 3) << "stuck: fewer than three frame reports in 60 s\n" << out;
    EXPECT_EQ(out.find("psx_crash"), std::string::npos) << out;
}

}  // namespace
