// The diagnostics answer with their neighbours' own values, on the whole program:
// the demo disc runs windowed through the program's start-up routine in a child
// process, with the debug server on an ephemeral port and the overlay compiler
// configured to a program that does not exist. With the software renderer
// presents stall (the library's present is wrapped at link time to sleep),
// then the emulation is held inside a present while the freeze heartbeat writes
// its file and a hard-freeze dump (the wedge classification is paused until
// the hold, so a slow start-up on a loaded machine takes no dump of its own,
// and the hold lasts until the dump is written); with OpenGL and the render
// thread asked for, the render thread answers. Every value comes from the real
// owner: the host's stalled-present count through the debug host view, the core's
// VBlank count, the mod runtime's resident packs, the renderer's render thread and
// the overlay runtime's degraded reason in the last-run report.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "bios/boot_e2e/demo_run.h"
#include "debug/crash/crash_report.h"
#include "debug/crash/freeze_heartbeat.h"
#include "debug/server/debug_server.h"
#include "demo_client.h"
#include "json_value.h"
#include "host/present/window_cadence.h"
#include "mods/resident/psx_resident.h"
#include "overlay/overlay_capture.h"
#include "runtime/irq/interrupts.h"

using namespace demo_test;

namespace {

enum class Mode { none, software, opengl };
Mode g_mode = Mode::none;
int g_port = 0;
// Presents that may still be stalled, and the hold of the emulation inside a present.
std::atomic<int> g_stalls_left{0};
std::atomic<bool> g_hold{false}, g_held{false};
// The hold lasts until the heartbeat, which sees the frame counter stand for 19
// ticks, has written a hard-freeze dump, whose header carries the stalled
// presents (at most 60 s).
constexpr int kSlowPresents = 3, kMaxStalls = 30, kSlowPresentMs = 260, kMaxHoldMs = 60000;
constexpr const char* kMissingCompiler = "no-such-overlay-compiler-zx";

std::string request(const std::string& line) { return demo_client::request(g_port, line); }
using demo_client::save;

// Bounded: a run that does not end through quit in time ends here with 96.
void client() {
    demo_client::wait_for_verdict(g_port);
    save("resident_reply.txt", request(R"J({"cmd":"resident_status","id":1})J"));
    save("resident_events_reply.txt", request(R"J({"cmd":"resident_events","id":1})J"));
    if (g_mode == Mode::opengl) {
        save("render_thread_reply.txt", request(R"J({"cmd":"render_thread","id":2})J"));
    } else {
        g_hold = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!g_held && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    save("quit_reply.txt", request(R"J({"cmd":"quit","id":3})J"));
    std::this_thread::sleep_for(std::chrono::seconds(30));
    std::_Exit(96);
}

}  // namespace

// The start-up's crash handlers, reached through the linker's wrap: installed as the
// program does, then the diagnostics go to the child's folder, the overlay compiler
// is configured and the server starts before the guest runs.
extern "C" void __real__Z32psx_crash_trace_install_handlersv();
extern "C" void __wrap__Z32psx_crash_trace_install_handlersv() {
    __real__Z32psx_crash_trace_install_handlersv();
    if (g_mode == Mode::none) return;
    if (!diagnostics_set_folder((fs::current_path() / "diagnostics").c_str())) std::_Exit(91);
    if (g_mode == Mode::software) freeze_heartbeat_set_paused(1);
    autocompile_configure((std::string(kMissingCompiler) + " build.py").c_str(), fs::current_path().c_str());
    // A resident pack asked for before any disc is in: its preparation fails and
    // is listed; one served read is recorded.
    static const PSXResidentFileSpec files[] = {{"TEST.EXE", 0, nullptr}};
    PSXResidentSpec spec{};
    spec.struct_size = sizeof spec;
    spec.title = "neighbours";
    spec.format = "probe";
    spec.files = files;
    spec.file_count = 1;
    psx_resident_prepare(&spec);
    psx_resident_record("read", 0, 24, 2048, 1);
    if (!debug_server_init(0)) std::_Exit(92);
    debug_server_get_status(nullptr, &g_port, nullptr);
    std::thread(client).detach();
}

namespace {

bool hard_freeze_dump_written() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("diagnostics", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("psx_freeze_dump_", 0) == 0 && e.path().extension() == ".json" &&
            read_text(e.path()).find("\"wedge_kind_name\":\"hard_freeze\"") != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace

// The library's present, wrapped: presents stall until the host has counted
// three of its displayed frames' presents as stalled (blank presents are not
// counted); the hold keeps the emulation thread here, with the VBlank count it
// stood at written down, until the hard-freeze dump is written; the heartbeat
// file then is one a tick wrote inside the hold.
extern "C" void __real_SDL_RenderPresent(SDL_Renderer* renderer);
extern "C" void __wrap_SDL_RenderPresent(SDL_Renderer* renderer) {
    __real_SDL_RenderPresent(renderer);
    if (g_mode != Mode::software) return;
    if (g_present_slow_count < kSlowPresents && g_stalls_left > 0) {
        --g_stalls_left;
        std::this_thread::sleep_for(std::chrono::milliseconds(kSlowPresentMs));
    }
    if (g_hold.exchange(false)) {
        save("held_vblanks.txt", std::to_string(g_vblank_count));
        save("held_slow_presents.txt", std::to_string(g_present_slow_count));
        freeze_heartbeat_set_paused(0);
        g_held = true;
        for (int waited = 0; waited < kMaxHoldMs && !hard_freeze_dump_written(); waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::error_code ec;
        fs::copy_file("diagnostics/psx_freeze_heartbeat.json", "held_heartbeat.json",
                      fs::copy_options::overwrite_existing, ec);
    }
}

namespace {

std::vector<std::string> demo_args(const fs::path& folder, const char* renderer) {
    const fs::path demo = ZENDREL_DEMO_DIR;
    return {"--renderer", renderer, "--bios", ZENDREL_OPENBIOS_IMAGE, "--game", (demo / "game.toml").string(),
            "--disc", (demo / "zendrel-demo.iso").string(), "--memcard-dir", (folder / "cards").string()};
}

debug_test::Json parse(const fs::path& file) {
    debug_test::Json j;
    std::string error;
    EXPECT_TRUE(debug_test::parse_json(read_text(file), &j, &error)) << file << ": " << error;
    return j;
}

// What both runs show: the resident packs answer with the failed preparation and
// the recorded read, quit ends the run, and the last-run report names why
// automatic compilation degraded.
void expect_common(const fs::path& folder) {
    const std::string packs = read_text(folder / "resident_reply.txt");
    EXPECT_EQ(packs.rfind("{\"id\":1,\"ok\":true,\"packs\":[{\"title\":\"neighbours\",\"format\":\"probe\",\"state\":\"failed\",", 0),
              0u)
        << packs;
    const std::string events = read_text(folder / "resident_events_reply.txt");
    EXPECT_NE(events.find("\"op\":\"read\",\"file\":0,\"lba\":24,\"bytes\":2048,\"served\":1}"), std::string::npos)
        << events;
    EXPECT_EQ(read_text(folder / "quit_reply.txt"), "{\"id\":3,\"ok\":true}\n");
    debug_test::Json report = parse(folder / "diagnostics" / "psx_last_run_report.json");
    EXPECT_EQ(report["autocompile_degraded"].number, 1);
    EXPECT_NE(report["autocompile_degraded_reason"].text.find(kMissingCompiler), std::string::npos)
        << report["autocompile_degraded_reason"].text;
}

}  // namespace

TEST(DebugNeighbours, SoftwareRunCountsStalledPresentsAndVblanks) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path folder = work_folder("neighbours_software");
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            g_mode = Mode::software;
            g_stalls_left = kMaxStalls;
            run_demo(folder, demo_args(folder, "software"), 0);
        },
        ::testing::ExitedWithCode(0), "");
    expect_common(folder);
    EXPECT_EQ(read_text(folder / "held_slow_presents.txt"), std::to_string(kSlowPresents));
    debug_test::Json frozen;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder / "diagnostics", ec))
        if (e.path().filename().string().rfind("psx_freeze_dump_", 0) == 0)
            if (debug_test::Json j = parse(e.path()); j["wedge_kind_name"].text == "hard_freeze") frozen = j;
    ASSERT_EQ(frozen["wedge_kind_name"].text, "hard_freeze") << "no hard-freeze dump for the hold";
    EXPECT_EQ(frozen["present_slow_count"].number, kSlowPresents);
    // Three stalls switch vertical sync off.
    EXPECT_EQ(frozen["present_vsync_disabled"].number, 1);
    debug_test::Json beat = parse(folder / "held_heartbeat.json");
    const std::string held = read_text(folder / "held_vblanks.txt");
    ASSERT_FALSE(held.empty());
    EXPECT_GT(std::stoull(held), 0u);
    EXPECT_EQ(beat["vblank_raise_count"].number, static_cast<double>(std::stoull(held)));
}

TEST(DebugNeighbours, OpenGlRunAnswersTheRenderThread) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path folder = work_folder("neighbours_opengl");
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            g_mode = Mode::opengl;
            setenv("PSX_RENDER_THREAD", "1", 1);
            run_demo(folder, demo_args(folder, "opengl"), 0);
        },
        ::testing::ExitedWithCode(0), "");
    expect_common(folder);
    const std::string reply = read_text(folder / "render_thread_reply.txt");
    EXPECT_EQ(reply.rfind("{\"id\":2,\"ok\":true,\"active\":1,", 0), 0u) << reply;
}
