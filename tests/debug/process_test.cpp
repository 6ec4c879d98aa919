// The fatal halt, the fault and abort handlers, the exit handler and the end requests,
// each in a child process (tests/debug/crash_child.cpp), and the program itself on the
// demo disc ended by SIGTERM.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

Json parse_file(const fs::path& p) {
    Json j;
    std::string error;
    EXPECT_TRUE(parse_json(read(p), &j, &error)) << p << ": " << error;
    return j;
}

fs::path fresh_folder(const std::string& tag) {
    const fs::path f = fs::temp_directory_path() / ("debug_crash_" + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(f);
    fs::create_directories(f);
    return f;
}

struct ChildRun {
    int exit_code = -1;
    std::string output;
};

ChildRun run(const std::string& program, const std::vector<std::string>& args, const fs::path& cwd,
        PlatformProcess** keep = nullptr) {
    PlatformProcessOptions o;
    o.program = program;
    o.arguments = args;
    o.working_folder = cwd.string();
    o.capture_output = true;
    o.capture_errors_too = true;
    std::string error;
    PlatformProcess* p = platform_process_start(o, &error);
    ChildRun r;
    if (!p) {
        ADD_FAILURE() << error;
        return r;
    }
    if (keep) {
        *keep = p;
        return r;
    }
    char buf[4096];
    long n;
    while ((n = platform_process_read(p, buf, sizeof buf)) > 0) r.output.append(buf, (size_t)n);
    platform_process_wait(p, &r.exit_code);
    platform_process_close(p);
    return r;
}

ChildRun child(const std::string& mode, const fs::path& folder) { return run(DEBUG_CRASH_CHILD, {mode, folder.string()}, folder); }

TEST(FatalHalt, ReportDumpAndExitCodeOne) {
    const fs::path folder = fresh_folder("fatal");
    const ChildRun r = child("fatal", folder);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find("FATAL: GPU GP0 unknown command 0xE7 (word 0xE7000000)\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("quillomar: crash report " + (fs::canonical(folder) / "psx_last_run_report.json").string() + "\n"),
              std::string::npos)
        << r.output;
    EXPECT_TRUE(fs::exists(folder / "shutdown_ran"));  // the orderly shutdown ran first
    const Json j = parse_file(folder / "psx_last_run_report.json");
    // The exit handler did not overwrite the fatal report.
    EXPECT_EQ(j["reason"].text, "GPU GP0 unknown command 0xE7 (word 0xE7000000)");
    EXPECT_EQ(j["cpu"]["pc"].text, "0x80012340");
    EXPECT_EQ(j["cpu"]["gpr"][31].text, "0x1111001F");
    EXPECT_EQ(j["dispatch_tail"]["total"].number, 0);
    EXPECT_NE(j["native_stack"].kind, Json::Null);
    int dumps = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("psx_freeze_dump_psx-runtime_", 0) != 0 || name.size() < 7 ||
            name.compare(name.size() - 7, 7, "_0.json") != 0)
            continue;
        ++dumps;
        // The machine as the halt found it: the header and the CPU part.
        const Json d = parse_file(e.path());
        EXPECT_EQ(d["wedge_kind_name"].text, "fatal");
        EXPECT_EQ(d["cpu"]["pc"].text, "0x80012340");
        EXPECT_EQ(d["cpu"]["gpr"][31].text, "0x1111001F");
        EXPECT_EQ(d["in_exception"].number, 0);
        EXPECT_EQ(d["backend"].text, "psx-runtime");
    }
    EXPECT_EQ(dumps, 1);
    fs::remove_all(folder);
}

TEST(FatalHalt, FromAnotherThreadTakenAtThePollingPoint) {
    const fs::path folder = fresh_folder("fatal_thread");
    const ChildRun r = child("fatal_thread", folder);
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_NE(r.output.find("FATAL: DMA ch2 insane transfer length"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::exists(folder / "shutdown_ran"));
    EXPECT_EQ(parse_file(folder / "psx_last_run_report.json")["reason"].text,
              "DMA ch2 insane transfer length 0x90000 words (from a thread)");
    fs::remove_all(folder);
}

// The guest core's crash text goes to the diagnostics folder, never to the working
// folder: the folder the start-up chose, else the default one beside the program.
TEST(CrashText, InTheDiagnosticsFolder) {
    const fs::path folder = fresh_folder("trap");
    fs::create_directories(folder / "work");
    const ChildRun r = run(DEBUG_CRASH_CHILD, {"trap", folder.string()}, folder / "work");
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_EQ(read(folder / "psx_crash.txt"), "DMA ch2 insane transfer length 0x90000 words (MADR=0x00000000)\n");
    EXPECT_FALSE(fs::exists(folder / "work" / "psx_crash.txt"));

    // Before any start-up: "diagnostics" beside the executable.
    const fs::path copy = folder / "child";
    fs::copy_file(DEBUG_CRASH_CHILD, copy);
    const ChildRun u = run(copy.string(), {"trap_unset", folder.string()}, folder / "work");
    EXPECT_EQ(u.exit_code, 1) << u.output;
    EXPECT_EQ(read(folder / "diagnostics" / "psx_crash.txt"), "GPU GP0 unknown command 0xE7 (word 0xE7000000)\n");
    EXPECT_FALSE(fs::exists(folder / "work" / "psx_crash.txt"));
    fs::remove_all(folder);
}

TEST(Handlers, EndsAndTheirReports) {
    struct Case {
        const char* mode;
        int exit_code;
        const char* reason;
        const char* origin;
        bool seh;
    } cases[] = {
        {"exit", 0, "atexit", "unknown", false},
        {"origin", 0, "atexit", "sdl_window_close", false},
        {"no_cpu", 0, "atexit", "unknown", false},
        {"segv", 128 + SIGSEGV, "seh", "unknown", true},
        {"abort", 128 + SIGABRT, "signal_6", "unknown", false},
    };
    for (const Case& c : cases) {
        const fs::path folder = fresh_folder(c.mode);
        const ChildRun r = child(c.mode, folder);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.mode << ": " << r.output;
        const Json j = parse_file(folder / "psx_last_run_report.json");
        EXPECT_EQ(j["reason"].text, c.reason) << c.mode;
        EXPECT_EQ(j["exit_origin"].text, c.origin) << c.mode;
        EXPECT_EQ(j.has("seh"), c.seh) << c.mode;
        if (std::string(c.mode) == "no_cpu") {
            EXPECT_EQ(j["cpu"].kind, Json::Null);
            EXPECT_EQ(j["ram_peeks"]["s0"]["addr"].text, "0x00000000");
        }
        if (c.seh) {
            EXPECT_EQ(j["seh"]["code"].text, "0x0000000B");
            EXPECT_EQ(j["seh"]["access"].text, "write");
            EXPECT_EQ(j["seh"]["fault_addr"].text, "0x0000000000000010");
            EXPECT_NE(j["seh"]["module"].text.find("debug_crash_child"), std::string::npos) << j["seh"]["module"].text;
            EXPECT_GT(j["seh"]["stack_scan"].size(), 0u);
            EXPECT_GT(j["native_stack"]["total_frames"].number, 0);
        }
        if (c.exit_code > 128) {
            // A fault or abort also leaves the fatal freeze dump, with the CPU as
            // the signal found it (nothing was published before).
            bool dump = false;
            for (const auto& e : fs::directory_iterator(folder))
                if (e.path().filename().string().rfind("psx_freeze_dump_", 0) == 0) {
                    const Json d = parse_file(e.path());
                    dump = d["wedge_kind_name"].text == "fatal";
                    EXPECT_EQ(d["cpu"]["pc"].text, "0x80012340") << c.mode;
                }
            EXPECT_TRUE(dump) << c.mode;
        }
        fs::remove_all(folder);
    }
}

// A fault while the heartbeat's record lock is held, by the faulting thread
// itself (it faults inside the lock) or by another thread that never lets it
// go: the fatal paths wait for that lock only briefly, so the process still
// ends by its signal with the crash report and one fatal dump.
TEST(Handlers, AFaultWhileTheRecordLockIsHeldStillEndsWithItsReportAndDump) {
    for (const char* mode : {"segv_holding_record", "segv_record_held_elsewhere"}) {
        SCOPED_TRACE(mode);
        const fs::path folder = fresh_folder(mode);
        PlatformProcess* p = nullptr;
        run(DEBUG_CRASH_CHILD, {mode, folder.string()}, folder, &p);
        ASSERT_NE(p, nullptr);
        // Stuck guard only: a wait on the held lock would never end.
        int code = -1;
        const PlatformWaitResult w = platform_process_wait_for(p, 90000, &code);
        if (w != PlatformWaitResult::exited) platform_process_kill(p);
        std::string output;
        char buf[4096];
        long n;
        while (w == PlatformWaitResult::exited && (n = platform_process_read(p, buf, sizeof buf)) > 0)
            output.append(buf, (size_t)n);
        platform_process_close(p);
        ASSERT_EQ(w, PlatformWaitResult::exited) << "stuck: the child's end by SIGSEGV did not come in 90 s";
        EXPECT_EQ(code, 128 + SIGSEGV) << output;
        const Json j = parse_file(folder / "psx_last_run_report.json");
        EXPECT_EQ(j["reason"].text, "seh");
        EXPECT_EQ(j["seh"]["code"].text, "0x0000000B");
        int dumps = 0;
        for (const auto& e : fs::directory_iterator(folder)) {
            if (e.path().filename().string().rfind("psx_freeze_dump_", 0) != 0) continue;
            ++dumps;
            const Json d = parse_file(e.path());
            EXPECT_EQ(d["wedge_kind_name"].text, "fatal");
            EXPECT_EQ(d["cpu"]["pc"].text, "0x80012340");
        }
        EXPECT_EQ(dumps, 1);
        fs::remove_all(folder);
    }
}

TEST(Handlers, TerminationRequestLeavesThroughThePollingPoint) {
    const fs::path folder = fresh_folder("end_request");
    PlatformProcess* p = nullptr;
    run(DEBUG_CRASH_CHILD, {"end_request", folder.string()}, folder, &p);
    ASSERT_NE(p, nullptr);
    // The request goes once the child waits at its polling point (a signal
    // before its handlers are in place would end it the default way).
    // Stuck guards only: 60 s each.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(folder / "waiting") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(folder / "waiting")) << "stuck: the child's handlers were not in place in 60 s";
    ASSERT_EQ(::kill(platform_process_id(p), SIGTERM), 0);
    int code = -1;
    ASSERT_EQ(platform_process_wait_for(p, 60000, &code), PlatformWaitResult::exited)
        << "stuck: the child's end after SIGTERM did not come in 60 s";
    platform_process_close(p);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fs::exists(folder / "shutdown_ran"));
    const Json j = parse_file(folder / "psx_last_run_report.json");
    EXPECT_EQ(j["reason"].text, "atexit");
    EXPECT_EQ(j["exit_origin"].text, "signal_sigterm");
    fs::remove_all(folder);
}

TEST(HeartbeatThread, RealThreadWritesItsFileAtOnce) {
    const fs::path folder = fresh_folder("heartbeat");
    const ChildRun r = child("heartbeat", folder);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    const Json j = parse_file(folder / "psx_freeze_heartbeat.json");
    EXPECT_EQ(j["backend"].text, "psx-runtime");
    EXPECT_EQ(j["fatal"].kind, Json::Null);
    EXPECT_GE(j["ring"].size(), 1u);
    EXPECT_EQ(j["cpu"]["pc"].text, "0x80012340");
    fs::remove_all(folder);
}

// The program on the demo disc, ended by SIGTERM: exit 0 through the orderly
// shutdown, the report beside the program, the memory card written.
TEST(Program, DemoDiscEndedByTermination) {
    const fs::path folder = fresh_folder("program");
    fs::copy_file(ZENDREL_PROGRAM, folder / "zendrel");
    fs::create_directories(folder / "bios");
    fs::copy_file(ZENDREL_OPENBIOS_IMAGE, folder / "bios" / "openbios.bin");
    const fs::path demo = ZENDREL_DEMO_DIR;
    PlatformProcess* p = nullptr;
    run((folder / "zendrel").string(),
        {"--headless", "--bios", (folder / "bios" / "openbios.bin").string(), "--game", (demo / "game.toml").string(),
         "--disc", (demo / "zendrel-demo.iso").string(), "--memcard-dir", (folder / "cards").string()},
        folder, &p);
    ASSERT_NE(p, nullptr);
    // Wait for the guest to run (the heartbeat file shows frames); a slow build
    // on a loaded machine may take long to get there.
    const fs::path diag = folder / "diagnostics";
    for (int i = 0; i < 2400; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Json h;
        if (fs::exists(diag / "psx_freeze_heartbeat.json") &&
            parse_json(read(diag / "psx_freeze_heartbeat.json"), &h, nullptr) && h["frame_count"].number > 30)
            break;
    }
    ASSERT_EQ(::kill(platform_process_id(p), SIGTERM), 0);
    int code = -1;
    char buf[4096];
    std::string output;
    long n;
    while ((n = platform_process_read(p, buf, sizeof buf)) > 0) output.append(buf, (size_t)n);
    ASSERT_EQ(platform_process_wait_for(p, 20000, &code), PlatformWaitResult::exited);
    platform_process_close(p);
    EXPECT_EQ(code, 0) << output;
    const Json j = parse_file(diag / "psx_last_run_report.json");
    EXPECT_EQ(j["reason"].text, "atexit");
    EXPECT_EQ(j["exit_origin"].text, "signal_sigterm");
    EXPECT_GT(j["frame"].number, 30);
    EXPECT_EQ(j["cpu"]["gpr"].size(), 32u);
    EXPECT_EQ(fs::file_size(folder / "cards" / "card1.mcd"), 131072u);
    fs::remove_all(folder);
}

}  // namespace
