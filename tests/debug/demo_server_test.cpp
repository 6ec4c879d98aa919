// The debug server on the demo disc, run through the program's start-up routine in a
// child process: the test starts the server on an ephemeral port once the start-up has
// installed its handlers (before the guest runs) and a client thread reads the PASS
// block, takes a screenshot and ends the run with quit; a fatal halt with the server
// on keeps serving. The program run as a process with --debug-port listens on nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "bios/boot_e2e/demo_run.h"
#include "debug/crash/crash_report.h"
#include "debug/server/debug_server.h"
#include "gpu/gpu_display.h"
#include "json_value.h"
#include "demo_client.h"
#include "platform/socket.h"
#include "png_read.h"
#include "tests/host/common/child_program.h"

using namespace demo_test;

namespace {

enum class Mode { none, pass, fatal };
Mode g_mode = Mode::none;
int g_port = 0;

std::string request(const std::string& line) { return demo_client::request(g_port, line); }
using demo_client::save;

// The display as the program shows it, written at exit on the emulation thread.
void save_own_picture() {
    GpuDisplayInfo d;
    gpu_get_display_info(&d);
    std::string rgb;
    for (uint32_t y = 0; y < std::min(d.height, 512u); ++y)
        for (uint32_t x = 0; x < std::min(d.width, 640u); ++x) {
            uint8_t p[3];
            gpu_display_pixel_rgb(&d, (int)x, (int)y, p, p + 1, p + 2);
            rgb.append(reinterpret_cast<const char*>(p), 3);
        }
    save("own.rgb", rgb);
}

// Bounded: a run that does not end through quit in time ends here with 97.
void client() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const std::string verdict_request = R"J({"cmd":"read_ram","id":1,"addr":"801A0060","len":4})J";
    while (request(verdict_request).find("\"hex\":\"00000000\"") != std::string::npos ||
           request(verdict_request).empty()) {
        if (std::chrono::steady_clock::now() > deadline) std::_Exit(97);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    save("ram_reply.txt", request(R"J({"cmd":"read_ram","id":2,"addr":"801A0000","len":256})J"));
    if (g_mode == Mode::pass) {
        save("shot_reply.txt", request(R"J({"cmd":"screenshot_file","id":3,"path":"pass.png"})J"));
    } else {
        std::thread([] { psx_fatal_halt("debug server test halt"); }).detach();
        // The emulation thread has taken the halt once its report names it.
        const fs::path report = fs::current_path() / "diagnostics" / "psx_last_run_report.json";
        while (read_text(report).find("debug server test halt") == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) std::_Exit(97);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        save("registers_reply.txt", request(R"J({"cmd":"get_registers","id":4})J"));
    }
    save("quit_reply.txt", request(R"J({"cmd":"quit","id":5})J"));
    std::this_thread::sleep_for(std::chrono::seconds(30));
    std::_Exit(96);
}

}  // namespace

// The start-up's crash handlers, reached through the linker's wrap: installed as the
// program does, then the diagnostics go to the child's working folder and the server
// starts on an ephemeral port before the guest runs.
extern "C" void __real__Z32psx_crash_trace_install_handlersv();
extern "C" void __wrap__Z32psx_crash_trace_install_handlersv() {
    __real__Z32psx_crash_trace_install_handlersv();
    if (g_mode == Mode::none) return;
    if (!diagnostics_set_folder((fs::current_path() / "diagnostics").c_str())) std::_Exit(91);
    if (!debug_server_init(0)) std::_Exit(92);
    debug_server_get_status(nullptr, &g_port, nullptr);
    std::atexit(save_own_picture);
    std::thread(client).detach();
}

namespace {

std::vector<std::string> demo_args(const fs::path& folder) {
    const fs::path demo = ZENDREL_DEMO_DIR;
    return {"--headless", "--bios", ZENDREL_OPENBIOS_IMAGE, "--game", (demo / "game.toml").string(), "--disc",
            (demo / "zendrel-demo.iso").string(), "--memcard-dir", (folder / "cards").string()};
}

debug_test::Json report(const fs::path& folder) {
    debug_test::Json j;
    EXPECT_TRUE(debug_test::parse_json(read_text(folder / "diagnostics" / "psx_last_run_report.json"), &j, nullptr));
    return j;
}

void expect_pass_block(const std::string& reply) {
    const std::string head = "{\"id\":2,\"ok\":true,\"addr\":\"0x801A0000\",\"len\":256,\"hex\":\"";
    ASSERT_EQ(reply.rfind(head, 0), 0u) << reply;
    const std::string hex = reply.substr(head.size(), 512);
    EXPECT_EQ(hex.substr(2 * kVerdict, 8), "01000000") << "verdict PASS";
    EXPECT_EQ(hex.substr(2 * kHeld, 8), "ff070000") << "every check held";
}

}  // namespace

TEST(DemoServer, PassBlockScreenshotAndQuit) {
    const fs::path folder = work_folder("demo_server_pass");
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            g_mode = Mode::pass;
            run_demo(folder, demo_args(folder), 0);
        },
        ::testing::ExitedWithCode(0), "");
    expect_pass_block(read_text(folder / "ram_reply.txt"));
    EXPECT_EQ(read_text(folder / "shot_reply.txt"),
              "{\"id\":3,\"ok\":true,\"path\":\"pass.png\",\"width\":320,\"height\":240}\n");
    EXPECT_EQ(read_text(folder / "quit_reply.txt"), "{\"id\":5,\"ok\":true}\n");
    const PngImage shot = png_read_file((folder / "diagnostics" / "pass.png").string());
    ASSERT_TRUE(shot.ok);
    const std::string own = read_text(folder / "own.rgb");
    EXPECT_TRUE(std::vector<uint8_t>(own.begin(), own.end()) == shot.rgb) << "the screenshot is the displayed picture";
    EXPECT_EQ(report(folder)["exit_origin"].text, "tcp_quit");
}

TEST(DemoServer, FatalHaltKeepsServing) {
    const fs::path folder = work_folder("demo_server_fatal");
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            g_mode = Mode::fatal;
            run_demo(folder, demo_args(folder), 0);
        },
        ::testing::ExitedWithCode(1), "");
    expect_pass_block(read_text(folder / "ram_reply.txt"));
    const std::string stderr_text = read_text(folder / "stderr.txt");
    EXPECT_NE(stderr_text.find("FATAL: debug server test halt \xE2\x80\x94 emulation halted; TCP debug server stays live "
                               "on port "),
              std::string::npos)
        << stderr_text;
    EXPECT_EQ(read_text(folder / "registers_reply.txt").rfind("{\"id\":4,\"ok\":true,", 0), 0u)
        << read_text(folder / "registers_reply.txt");
    EXPECT_EQ(read_text(folder / "quit_reply.txt"), "{\"id\":5,\"ok\":true}\n");
    EXPECT_EQ(report(folder)["reason"].text, "debug server test halt") << "the halt's report stays";
}

// The program's own start-up never starts the server: --debug-port is taken and ignored.
TEST(DemoServer, ProgramWithDebugPortListensOnNothing) {
    const fs::path folder = work_folder("demo_server_port");
    fs::copy_file(ZENDREL_PROGRAM, folder / "zendrel", fs::copy_options::overwrite_existing);
    const auto refused = [] {
        const PlatformSocket s = platform_socket_connect_loopback(12345);
        if (s == kPlatformSocketInvalid) return true;
        platform_socket_close(s);
        return false;
    };
    ASSERT_TRUE(refused()) << "something else listens on 12345";
    std::vector<std::string> args = demo_args(folder);
    args.insert(args.begin(), {"--debug-port", "12345"});
    host_test::Child child;
    std::string error;
    ASSERT_TRUE(child.start((folder / "zendrel").string(), args, folder, {}, &error)) << error;
    // Wait for the guest to run (the heartbeat file shows frames; a slow build on
    // a loaded machine may take long to get there), then try the port.
    const fs::path beat = folder / "diagnostics" / "psx_freeze_heartbeat.json";
    bool ran = false;
    for (int i = 0; i < 2400 && !ran; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        debug_test::Json h;
        ran = fs::exists(beat) && debug_test::parse_json(read_text(beat), &h, nullptr) && h["frame_count"].number > 30;
    }
    ASSERT_TRUE(ran);
    EXPECT_TRUE(child.running());
    EXPECT_TRUE(refused());
    child.stop(5000);
    EXPECT_EQ(child.output_now().find("LISTENING"), std::string::npos) << child.output_now();
}
