// The control table (trace/control.h) in a program with the debug library: it
// is filled before main, and the core's calls reach the debug library.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "debug/crash/crash_report.h"
#include "debug/server/present_image_ring.h"
#include "trace/control.h"

namespace fs = std::filesystem;

namespace {

// A work folder of this process.
fs::path make_work_folder() {
    std::string templ = (fs::temp_directory_path() / "trace_control_XXXXXX").string();
    const char* made = mkdtemp(templ.data());
    return made ? fs::path(made) : fs::path();
}

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// The table is filled before any start-up; the diagnostics file lands in the
// folder the start-up chose and the halt is the debug library's: its report is
// written and the crash report's path printed.
TEST(TraceControlFilled, TheDebugLibraryFillsTheTableWhenItStarts) {
    EXPECT_TRUE(g_trace_control.poll && g_trace_control.wait_if_paused && g_trace_control.fatal_halt &&
                g_trace_control.crash_dump && g_trace_control.diagnostics_file);
    const fs::path work = make_work_folder();
    ASSERT_FALSE(work.empty());
    EXPECT_EXIT(
        {
            if (!diagnostics_set_folder(work.c_str())) std::_Exit(3);
            if (!trace_diagnostics_file("note.txt", "written", 7)) std::_Exit(5);
            trace_poll();  // no server listens: nothing to serve
            trace_wait_if_paused();
            trace_fatal_halt("halt through the table");
        },
        testing::ExitedWithCode(1), "FATAL: halt through the table\n.*crash report .*psx_last_run_report.json");
    EXPECT_EQ(read_text(work / "note.txt"), "written");
    const std::string report = read_text(work / "psx_last_run_report.json");
    EXPECT_NE(report.find("halt through the table"), std::string::npos) << report;
    fs::remove_all(work);
}

// The renderer's present reaches the debug server's image ring through the
// table: while no server listens nothing is accepted, and the thumbnail width
// is the ring's own.
TEST(TraceControlFilled, ThePresentImageRingIsTheDebugServers) {
    EXPECT_EQ(g_trace_control.present_ring_thumb_w, &present_image_ring_thumb_w);
    EXPECT_EQ(g_trace_control.present_ring_feed_argb, &present_image_ring_feed_argb);
    EXPECT_EQ(trace_present_ring_accepting(), 0);
    for (const auto& size : {std::pair{640, 480}, std::pair{1920, 1080}, std::pair{0, 480}})
        EXPECT_EQ(trace_present_ring_thumb_w(size.first, size.second),
                  present_image_ring_thumb_w(size.first, size.second))
            << size.first << "x" << size.second;
    EXPECT_GT(trace_present_ring_thumb_w(640, 480), 0);
}
