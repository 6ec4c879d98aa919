// The host frame's reports driven through the host frame itself: the runtime
// performance report's environment, the benchmark window, the frame report's
// lines, the stack probe's ring, and the FPS readout in a real window's title
// on the X server the test command starts (read back in-process and found by
// title with the window-capture tool).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/common/child_program.h"
#include "trace/frame_counter.h"
#include "host/diagnostics/frame_diagnostics.h"
#include "host/frame/host_frame.h"
#include "host/services/host_services.h"
#include "host/startup/startup.h"
#include "host/present/window_cadence.h"
#include "platform/sdl3/sdl3_core.h"
#include "platform/sdl3/sdl3_render.h"
#include "platform/sdl3/sdl3_video.h"
#include "platform/thread_stack.h"

namespace {

// Each test starts and ends with these unset, because the environment belongs to the whole
// process: a value left by one test, or set in the calling shell, would otherwise steer the next
// one.
const char* const kEnv[] = {"PSX_RUNTIME_PERF_DIAG", "PSX_RUNTIME_PERF_DIAG_MS", "PSX_BENCH_WINDOW",
                            "PSX_FRAME_REPORT_MS", "PSX_FPS_TELEMETRY", "PSX_NETPLAY_TIMING"};

// Base fixture for the tests that need no window. The settings are read lazily, on first use after
// a reset, so a test that changes a variable again calls frame_diagnostics_reset() before the next
// frame or query.
class FrameDiagnostics : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* e : kEnv) unsetenv(e);
        frame_diagnostics_reset();
        g_headless = true;
        // Kept because FpsReadout overwrites the global period; TearDown puts it back for the
        // tests that follow.
        period = g_frame_period_ms;
    }
    void TearDown() override {
        for (const char* e : kEnv) unsetenv(e);
        frame_diagnostics_reset();
        g_frame_period_ms = period;
    }
    // Splits captured output at newlines. A closing newline adds no empty last element, so the
    // size is the number of printed lines.
    std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::stringstream in(text);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    double period = 0;
};

// Shows two kinds of odd interval: a number out of range is clamped without a message, while text
// that is not wholly a number is reported and replaced by 5000.
TEST_F(FrameDiagnostics, RuntimePerfIntervalFromTheEnvironment) {
    struct Case {
        const char* value;  // null: unset
        uint32_t interval;
        bool refused;
    };
    // "100" is raised to 250 and "700000" lowered to 600000. " 7" and "-3" still parse as numbers,
    // so they are clamped to 250, not refused. "5s" and "12.5" have characters left over after the
    // digits, and an empty value differs from an unset one: it is refused with a message.
    const Case cases[] = {{nullptr, 5000, false}, {"100", 250, false},  {"700000", 600000, false},
                          {"1000", 1000, false},  {"5s", 5000, true},   {"", 5000, true},
                          {" 7", 250, false},     {"-3", 250, false},   {"12.5", 5000, true}};
    for (const Case& c : cases) {
        const std::string name = c.value ? c.value : "(unset)";
        frame_diagnostics_reset();
        setenv("PSX_RUNTIME_PERF_DIAG", "1", 1);
        if (c.value) setenv("PSX_RUNTIME_PERF_DIAG_MS", c.value, 1);
        else unsetenv("PSX_RUNTIME_PERF_DIAG_MS");
        // The messages come out during the first query after the reset, so both captures must be
        // open before runtime_perf_enabled() is called.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(runtime_perf_enabled()) << name;
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(g_runtime_perf.interval_ms, c.interval) << name;
        EXPECT_EQ(out, "quillomar: runtime perf diagnostics enabled: interval=" + std::to_string(c.interval) + " ms\n")
            << name;
        // For the empty value the name is empty too, so the expected message ends in a pair of
        // quotes with nothing between them.
        EXPECT_EQ(err, c.refused ? "quillomar: ignoring invalid PSX_RUNTIME_PERF_DIAG_MS='" + name + "'\n" : "")
            << name;
    }
    // Off: unset, empty or starting with 0; nothing printed.
    for (const char* off : {"", "0", "0x"}) {
        frame_diagnostics_reset();
        setenv("PSX_RUNTIME_PERF_DIAG", off, 1);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(runtime_perf_enabled()) << off;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << off;
    }
}

TEST_F(FrameDiagnostics, BenchWindowRefusedValuesAndOneLineAtItsEnd) {
    // The values cover a start below 1, an end equal to or below the start, a missing part,
    // trailing text, letters and signs. "1: 5" is refused for the space after the colon, although
    // the interval above accepts a leading space.
    for (const char* bad : {"0:10", "10:10", "10:", "12:5", "10", ":10", "10:20x", "a:b", "-1:5", "1:-5", "1: 5"}) {
        frame_diagnostics_reset();
        setenv("PSX_RUNTIME_PERF_DIAG", "1", 1);
        setenv("PSX_BENCH_WINDOW", bad, 1);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        runtime_perf_enabled();
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        // A refused window does not switch the diagnostics off: the enabling line still appears,
        // only without its bench part.
        EXPECT_FALSE(g_runtime_perf.bench_configured) << bad;
        EXPECT_EQ(err, "quillomar: ignoring invalid PSX_BENCH_WINDOW='" + std::string(bad) +
                           "' (expected start:end, start >= 1, end > start)\n");
        EXPECT_EQ(out, "quillomar: runtime perf diagnostics enabled: interval=5000 ms\n") << bad;
    }

    frame_diagnostics_reset();
    setenv("PSX_RUNTIME_PERF_DIAG", "1", 1);
    setenv("PSX_BENCH_WINDOW", "100:200", 1);
    // The window is given in values of this counter, so it starts from 0 here. The 199 frames
    // below then stop one short of the window's end at 200.
    s_frame_count = 0;
    testing::internal::CaptureStdout();
    for (int i = 0; i < 199; ++i) sdl_vblank_present();
    const std::string before = testing::internal::GetCapturedStdout();
    EXPECT_EQ(before, "quillomar: runtime perf diagnostics enabled: interval=5000 ms, bench=100:200\n");
    testing::internal::CaptureStdout();
    // Captured on its own so that the whole output of this one frame can be matched. The window
    // 100:200 spans 200 - 100 = 100 frames, the number the line must give.
    sdl_vblank_present();  // frame 200
    const std::string at_end = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    // Runs on to frame 350. Only a second [BENCH] line is ruled out here; other output may appear.
    for (int i = 0; i < 150; ++i) sdl_vblank_present();
    const std::string after = testing::internal::GetCapturedStdout();
    EXPECT_EQ(after.find("[BENCH]"), std::string::npos) << "once";
    // Times vary from run to run and are matched by shape. The counter deltas are fixed at +0
    // because the test only presents frames and runs no guest code between them.
    const std::regex bench(
        R"(\[BENCH\] window=100:200 frames=100 wall_ms=(\d+\.\d{3}) guest_work_ms=(\d+\.\d{3}) pacer_ms=0\.000 )"
        R"(autocapture_main_ms=\d+\.\d{3} provider_poll_ms=\d+\.\d{3} dirty_insns=\+0 dirty_dispatches=\+0 )"
        R"(overlay_native=\+0 overlay_interp=\+0 overlay_loads=\+0 overlay_invalidations=\+0 overlay_unregistered=\+0 )"
        R"(overlay_stale=\+0 overlay_revalidations=\+0 capture_triggers=\+0 capture_overlays=\+0 )"
        R"(capture_last_dispatch_delta=0\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(at_end, m, bench)) << at_end;
    EXPECT_LE(std::stod(m[2]), std::stod(m[1])) << "guest work is part of the wall time";
    EXPECT_GT(g_runtime_perf.frame_end_counter, 0u) << "the frame stamps its end";
}

TEST_F(FrameDiagnostics, FrameReportLinesInTheirFormat) {
    setenv("PSX_FRAME_REPORT_MS", "40", 1);
    // A start of 1000 tells the running counter from a count of frames since the report began:
    // with a 2 ms sleep after each frame, about 150 frames at most fit into the 300 ms, so such a
    // count would fail the comparison below.
    s_frame_count = 1000;
    testing::internal::CaptureStdout();
    const auto start = std::chrono::steady_clock::now();
    // 300 ms leave room for about seven reports 40 ms apart. The test asks for four lines, the
    // heading and three reports, which leaves slack for a slow machine.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300)) {
        sdl_vblank_present();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const std::vector<std::string> l = lines(testing::internal::GetCapturedStdout());
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(l[0], "quillomar: frame report every 40 ms");
    const std::regex line(
        R"(quillomar: frames=(\d+) elapsed_ms=(\d+) fps=(\d+\.\d) avg_fps=(\d+\.\d) emu_busy=(-?\d+\.\d)% )"
        R"(render_busy=0\.0% dynres=1 load=0\.00 gen_fps=0\.0 real_fps=0\.0)");
    // Starting values for the comparison with the previous line. With an elapsed time of 0 the
    // first report must also be at least 40 ms in; 40 then 81 would pass, 40 then 79 would not.
    uint64_t last_frames = 1000, last_elapsed = 0;
    for (size_t i = 1; i < l.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l[i], m, line)) << l[i];
        const uint64_t frames = std::stoull(m[1]), elapsed = std::stoull(m[2]);
        EXPECT_GT(frames, last_frames);
        EXPECT_GE(elapsed, last_elapsed + 40) << "at least the interval apart";
        EXPECT_GT(std::stod(m[3]), 0.0);
        EXPECT_EQ(m[5], "100.0") << "no pacing waits";
        last_frames = frames;
        last_elapsed = elapsed;
    }
    // Off for 0, negative or unset; read once per run.
    for (const char* off : {"0", "-5", "x"}) {
        // Without the reset the 40 ms read above would stay in force and the new value would not
        // be looked at.
        frame_diagnostics_reset();
        setenv("PSX_FRAME_REPORT_MS", off, 1);
        testing::internal::CaptureStdout();
        for (int i = 0; i < 5; ++i) sdl_vblank_present();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << off;
    }
}

// Relies on the test body running on the main thread, since the position of the current stack is
// compared with the main thread's base.
TEST_F(FrameDiagnostics, StackProbeRecordsEveryHundredTwentyEighthFrame) {
    const uintptr_t base = platform_main_thread_stack_base();
    ASSERT_NE(base, 0u);
    // The stack grows downwards, so the base lies above the current position.
    EXPECT_GT(base, platform_current_stack_position());
    s_frame_count = 0;
    // Frames presented by earlier tests may have left records, so the slots are worked out from
    // the present sequence number and not assumed to start at 0.
    const uint32_t seq = g_stack_prof_seq;
    for (int i = 0; i < 300; ++i) sdl_vblank_present();
    // Of the frames 1 to 300 only 128 and 256 are multiples of 128; the next would be 384.
    ASSERT_EQ(g_stack_prof_seq, seq + 2);
    const StackProfRecord a = g_stack_prof[seq % 512], b = g_stack_prof[(seq + 1) % 512];
    EXPECT_EQ(a.frame, 128u);
    EXPECT_EQ(b.frame, 256u);
    EXPECT_GT(a.kib, 0u);
    EXPECT_LT(a.kib, 8192u);
    // 300 is no multiple of 128, so this shows that the live values are updated on frames that add
    // no record as well.
    EXPECT_EQ(g_stack_frame_now, 300u);
    EXPECT_GE(g_stack_used_max_kb, g_stack_used_now_kb);
    EXPECT_GE(g_stack_used_max_kb, a.kib);
    // The ring wraps at 512 records.
    s_frame_count = 0;
    // The first record goes to slot 511 and the second to 512 % 512 = 0. The sequence number
    // itself is not wrapped and goes on to 513.
    g_stack_prof_seq = 511;
    for (int i = 0; i < 256; ++i) sdl_vblank_present();
    EXPECT_EQ(g_stack_prof_seq, 513u);
    EXPECT_EQ(g_stack_prof[511].frame, 128u);
    EXPECT_EQ(g_stack_prof[0].frame, 256u);
}

// Adds a real window and software renderer, handed to the host frame through its globals, so that
// sdl_vblank_present() works on a window the test can inspect. Without a display the tests are
// skipped, not failed.
class FpsReadout : public FrameDiagnostics {
protected:
    void SetUp() override {
        FrameDiagnostics::SetUp();
        // GoogleTest still calls TearDown after a skip or a failed assertion here, so TearDown has
        // to cope with a window and renderer that were never created.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (run through scripts/test.sh)";
        ASSERT_TRUE(sdl3::SDL_Init(sdl3::SDL_INIT_VIDEO)) << sdl3::SDL_GetError();
        window = sdl3::SDL_CreateWindow("zendrel fps readout", 320, 240, 0);
        ASSERT_NE(window, nullptr) << sdl3::SDL_GetError();
        sdl_window = window;
        sdl_renderer = sdl3::SDL_CreateRenderer(window, "software");
        ASSERT_NE(sdl_renderer, nullptr);
        g_headless = false;
        g_frame_period_ms = 0;
        host_frame_session_reset();
    }
    void TearDown() override {
        // The texture goes before its renderer and the renderer before its window, because SDL
        // frees a renderer's textures along with it. The host frame creates the texture while
        // presenting; the fixture only cleans it up.
        sdl3::SDL_DestroyTexture(sdl_texture);
        sdl_texture = nullptr;
        // Cleared together with the texture so that the recorded size does not describe one that
        // is gone.
        sdl_texture_width = sdl_texture_height = 0;
        if (sdl_renderer) sdl3::SDL_DestroyRenderer(sdl_renderer);
        sdl_renderer = nullptr;
        sdl_window = nullptr;
        // The buffer is also made by the host frame. Pointer and capacity are reset together, or a
        // later frame could take the old capacity for memory it still has.
        std::free(sdl_pixel_buf);
        sdl_pixel_buf = nullptr;
        sdl_pixel_buf_capacity = 0;
        if (window) sdl3::SDL_DestroyWindow(window);
        sdl3::SDL_Quit();
        g_headless = true;
        FrameDiagnostics::TearDown();
    }
    // The window-capture tool's exit code when it looks for a window whose
    // title contains `name` (0 found and captured, 2 none).
    int capture_by_title(const std::string& name, const char* timeout) {
        // The process id in the name keeps test processes running at the same time out of each
        // other's pictures.
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                                  ("zendrel_fps_capture_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        const std::filesystem::path shot = dir / "shot.ppm";
        // A picture left by an earlier call must not pass for the result of this one, as all calls
        // in a process share the path.
        std::filesystem::remove(shot);
        std::string out;
        const int rc = host_test::run_child(ZENDREL_XCAPTURE, {"--name", name, "--timeout", timeout, shot.string()},
                                            dir, &out);
        if (rc == 0) {
            std::ifstream in(shot, std::ios::binary);
            char magic[2] = {};
            in.read(magic, 2);
            EXPECT_EQ(std::string(magic, 2), "P6") << "a binary PPM";
        }
        return rc;
    }
    // Frames until the window's title carries the readout (due a second after
    // the first frame); false when 60 s of frames (a stuck guard) did not bring it.
    bool present_until_the_readout() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The title is looked at before each frame, so a title that already carries the readout
        // returns true without presenting anything.
        while (std::string(sdl3::SDL_GetWindowTitle(window)).find("  [Game ") == std::string::npos) {
            if (std::chrono::steady_clock::now() >= until) return false;
            sdl_vblank_present();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Frames for a little more than `ms` milliseconds.
    void run_for(int ms) {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(ms)) {
            sdl_vblank_present();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // The fixture's own handle, the same window as sdl_window; TearDown destroys it through this
    // one after clearing the global.
    SDL_Window* window = nullptr;
};

TEST_F(FpsReadout, TitleCarriesTheRateAndTheToggleRestoresTheBaseTitle) {
    setenv("PSX_FPS_TELEMETRY", "1", 1);
    testing::internal::CaptureStderr();
    // The result is kept and asserted only after the capture has ended; an assertion that returned
    // in between would leave stderr redirected.
    const bool shown = present_until_the_readout();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(shown) << "stuck: the title carried no readout after 60 s of frames";
    const std::string title = sdl3::SDL_GetWindowTitle(window);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(title, m, std::regex(R"(zendrel fps readout  \[Game (\d+) fps (\d+\.\d\d)x\])")))
        << title;
    const double fps = std::stod(m[1]);
    // At most one frame each 5 ms; a loaded machine may present far fewer.
    EXPECT_GT(fps, 0.0);
    // The 5 ms sleep limits the rate to about 200 frames a second, so 400 is a loose upper bound.
    EXPECT_LT(fps, 400.0);
    // The factor is the rate over 59.94: 180 fps gives 3.00x. Rounding the rate to a whole number
    // moves the factor by up to 0.5 / 59.94, about 0.008, and rounding the factor itself by 0.005,
    // so 0.02 covers both.
    EXPECT_NEAR(std::stod(m[2]), fps / 59.94, 0.02);
    EXPECT_TRUE(std::regex_search(err, std::regex(R"(\[FPS\] game: \d+\.\d fps \(\d+\.\d\dx\) \| frames: \d+\n)")))
        << err;

    // With no tool path built in, the searches through the X server are left out and the title is
    // checked in-process alone.
    const bool tool = std::string(ZENDREL_XCAPTURE).size() > 0;
    if (tool) {
        EXPECT_EQ(capture_by_title(title, "5"), 0) << "the X server shows the title " << title;
    }

    // No frame is presented between this call and the title check, so the toggle itself has to
    // restore the title.
    fps_telemetry_toggle();  // off
    EXPECT_EQ(s_fps_telemetry_enabled, 0);
    EXPECT_STREQ(sdl3::SDL_GetWindowTitle(window), "zendrel fps readout");
    if (tool) {
        EXPECT_EQ(capture_by_title("zendrel fps readout  [Game", "1"), 2) << "no window carries the readout";
        // Finding the base title shows that the window is still there, so the miss just before is
        // due to its title.
        EXPECT_EQ(capture_by_title("zendrel fps readout", "5"), 0);
    }
    // Longer than the second after which a readout would be due if it were still on.
    run_for(1100);
    EXPECT_STREQ(sdl3::SDL_GetWindowTitle(window), "zendrel fps readout") << "off: the title stays";

    // On again: the title is captured afresh on the next frame.
    sdl3::SDL_SetWindowTitle(window, "renamed");
    fps_telemetry_toggle();
    EXPECT_EQ(s_fps_telemetry_enabled, 1);
    testing::internal::CaptureStderr();
    const bool renamed_shown = present_until_the_readout();
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(renamed_shown) << "stuck: the title carried no readout after 60 s of frames";
    EXPECT_TRUE(std::regex_match(std::string(sdl3::SDL_GetWindowTitle(window)),
                                 std::regex(R"(renamed  \[Game \d+ fps \d+\.\d\dx\])")))
        << sdl3::SDL_GetWindowTitle(window);
    // Turning it off must now restore the new name, not the one the window was created with.
    fps_telemetry_toggle();
    EXPECT_STREQ(sdl3::SDL_GetWindowTitle(window), "renamed");
}

// What the frames write to stderr, presented one after another until a whole
// line has come (the readout's line is due a second after the first frame);
// a stuck guard of 60 s ends the wait, reported by the caller as an empty text.
std::string present_until_a_stderr_line() {
    // Anything still buffered goes to the old stderr first, so that it does not end up in the
    // pipe. A pipe is used because it can be read while frames are running; GoogleTest's capture
    // yields its text only when it is ended.
    std::fflush(stderr);
    int ends[2];
    if (pipe(ends) != 0) return "";
    // With nothing to read, read() then returns -1 at once instead of blocking the loop that
    // presents the frames.
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    const int saved = dup(2);
    dup2(ends[1], 2);
    // Descriptor 2 is now the only write end, so restoring stderr below closes the pipe for
    // writing.
    close(ends[1]);
    std::string text;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
        sdl_vblank_present();
        std::fflush(stderr);
        char buf[512];
        for (ssize_t n; (n = read(ends[0], buf, sizeof buf)) > 0;) text.append(buf, (size_t)n);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Flushed while descriptor 2 is still the pipe, so the last text is collected and not sent to
    // the real stderr.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    char buf[512];
    // Picks up what arrived after the loop's last read; with the write end closed this runs to the
    // end of the pipe.
    for (ssize_t n; (n = read(ends[0], buf, sizeof buf)) > 0;) text.append(buf, (size_t)n);
    close(ends[0]);
    // After a timeout this returns whatever came, perhaps part of a line, so the caller looks for
    // the newline.
    return text;
}

TEST_F(FrameDiagnostics, FpsReadoutHeadlessWritesOnlyTheStderrLine) {
    // The toggle reads the environment first: set means on, so it turns off.
    setenv("PSX_FPS_TELEMETRY", "1", 1);
    fps_telemetry_toggle();
    EXPECT_EQ(s_fps_telemetry_enabled, 0);
    // Makes the next toggle read the environment again. "0" then means off, so that toggle turns
    // the readout on.
    frame_diagnostics_reset();
    setenv("PSX_FPS_TELEMETRY", "0", 1);
    fps_telemetry_toggle();
    EXPECT_EQ(s_fps_telemetry_enabled, 1);
    // Frames until the first line: it is the readout's line alone (headless,
    // nothing else is written).
    const std::string err = present_until_a_stderr_line();
    ASSERT_NE(err.find('\n'), std::string::npos) << "stuck: no stderr line in 60 s of frames: " << err;
    // The match covers the whole text, so any other output on stderr before or after the line
    // fails it.
    EXPECT_TRUE(std::regex_match(err, std::regex(R"(\[FPS\] game: \d+\.\d fps \(\d+\.\d\dx\) \| frames: \d+\n)")))
        << err;
}

}  // namespace
