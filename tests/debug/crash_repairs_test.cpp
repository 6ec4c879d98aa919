// Repairs of the crash report and the freeze heartbeat: a fault signal sent by a
// process (in a child process, tests/debug/crash_child.cpp), and the spin
// classification of a guest whose code looks the same from tick to tick while it
// presents frames or takes interrupts (injected samples and clock).
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "debug/crash/crash_report.h"
#include "debug/crash/freeze_heartbeat.h"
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

HeartbeatSample g_next{};
void sample(HeartbeatSample* out) { *out = g_next; }
int64_t clock_now() { return 1000; }
int no_mdec(unsigned) { return 0; }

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

// Frames advance while the current function, the last store PC and the interpreted
// instructions stay the same for 19 ticks: a spin freeze only when the guest neither
// draws through the GPU nor takes interrupts.
TEST(CrashRepairs, SpinNeedsNoFramesPresentedAndNoInterruptsDelivered) {
    const fs::path folder = fresh_folder("spin");
    ASSERT_TRUE(diagnostics_set_folder(folder.c_str()));
    static const HeartbeatSources sources{sample, clock_now, no_mdec};
    freeze_heartbeat_set_sources(&sources);
    struct Case {
        const char* name;
        uint64_t gp0_step, irq_step;
        uint32_t kind;
    } cases[] = {
        {"nothing moves", 0, 0, kWedgeSpinFreeze},
        {"presents frames", 90, 0, kWedgeNone},
        {"takes interrupts", 0, 6, kWedgeNone},
        {"both", 90, 6, kWedgeNone},
    };
    for (const Case& c : cases) {
        freeze_heartbeat_reset();
        g_next = HeartbeatSample{};
        g_next.func = 0x1FC0B2B0u;
        g_next.store_pc = 0x80031DB0u;
        uint32_t kind = 0;
        for (int i = 0; i < 20; ++i) {
            g_next.frame += 6;
            g_next.gp0_writes += c.gp0_step;
            g_next.irq_delivered += c.irq_step;
            kind = freeze_heartbeat_tick();
        }
        EXPECT_EQ(kind, c.kind) << c.name;
    }
    freeze_heartbeat_set_sources(nullptr);
    freeze_heartbeat_reset();
    fs::remove_all(folder);
}
