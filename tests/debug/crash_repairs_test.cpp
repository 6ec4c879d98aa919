// Repairs of the crash report: a fault signal sent by a process (in a child process,
// tests/debug/crash_child.cpp).
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "debug/crash_report.h"
#include "json_value.h"
#include "platform/process.h"

using debug_test::Json;
using debug_test::parse_json;
namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path fresh_folder(const std::string& tag) {
    const fs::path f = fs::temp_directory_path() / ("debug_repairs_" + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(f);
    fs::create_directories(f);
    return f;
}

}  // namespace

// A fault signal sent with kill() is not a fault: the report names the sending
// process and has no access kind or fault address (the signal's data holds none).
TEST(CrashRepairs, SentFaultSignalNamesTheSender) {
    const fs::path folder = fresh_folder("sent_segv");
    PlatformProcessOptions o;
    o.program = DEBUG_CRASH_CHILD;
    o.arguments = {"sent_segv", folder.string()};
    o.working_folder = folder.string();
    o.capture_output = true;
    o.capture_errors_too = true;
    std::string error;
    PlatformProcess* p = platform_process_start(o, &error);
    ASSERT_NE(p, nullptr) << error;
    char buf[4096];
    std::string output;
    long n;
    while ((n = platform_process_read(p, buf, sizeof buf)) > 0) output.append(buf, (size_t)n);
    int code = -1;
    platform_process_wait(p, &code);
    platform_process_close(p);
    EXPECT_EQ(code, 128 + SIGSEGV) << output;
    const std::string pid = read(folder / "pid");
    ASSERT_FALSE(pid.empty());
    Json j;
    ASSERT_TRUE(parse_json(read(folder / "psx_last_run_report.json"), &j, &error)) << error;
    EXPECT_EQ(j["reason"].text, "seh");
    ASSERT_TRUE(j.has("seh"));
    EXPECT_EQ(j["seh"]["code"].text, "0x0000000B");
    EXPECT_EQ(j["seh"]["sender_pid"].number, std::stod(pid));
    EXPECT_FALSE(j["seh"].has("access"));
    EXPECT_FALSE(j["seh"].has("fault_addr"));
    fs::remove_all(folder);
}
