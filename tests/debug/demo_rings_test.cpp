// The rings on the real devices: the demo disc run through the program's start-up
// routine in a child process with PSX_DEVTRACE=1 and the debug server on; a client
// thread reads the device trace, the GPU timeline and the audio statistics once the
// demo's verdict is written, then ends the run with quit.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "bios/boot_e2e/demo_run.h"
#include "debug/crash/crash_report.h"
#include "debug/server/debug_server.h"
#include "json_value.h"
#include "demo_client.h"
#include "platform/socket.h"

using namespace demo_test;

namespace {

bool g_on = false;
int g_port = 0;

std::string request(const std::string& line) { return demo_client::request(g_port, line); }
using demo_client::save;

// Bounded: a run that does not end through quit in time ends here with 97.
void client() {
    demo_client::wait_for_verdict(g_port);
    save("devtrace.txt", request(R"J({"cmd":"devtrace_dump","id":2,"src":0,"count":4096})J"));
    save("timeline.txt", request(R"J({"cmd":"gpu_timeline","id":3})J"));
    save("audio.txt", request(R"J({"cmd":"audio_stats","id":4})J"));
    save("quit.txt", request(R"J({"cmd":"quit","id":5})J"));
    std::this_thread::sleep_for(std::chrono::seconds(30));
    std::_Exit(96);
}

debug_test::Json parse(const fs::path& file) {
    debug_test::Json j;
    std::string error;
    EXPECT_TRUE(debug_test::parse_json(read_text(file), &j, &error)) << file << ": " << error;
    return j;
}

}  // namespace

// The start-up's crash handlers, reached through the linker's wrap: installed as the
// program does, then the server starts on an ephemeral port before the guest runs.
extern "C" void __real__Z32psx_crash_trace_install_handlersv();
extern "C" void __wrap__Z32psx_crash_trace_install_handlersv() {
    __real__Z32psx_crash_trace_install_handlersv();
    if (!g_on) return;
    if (!diagnostics_set_folder((fs::current_path() / "diagnostics").c_str())) std::_Exit(91);
    if (!debug_server_init(0)) std::_Exit(92);
    debug_server_get_status(nullptr, &g_port, nullptr);
    std::thread(client).detach();
}

TEST(DemoRings, VblanksTimelineAndAudioOnTheRealDevices) {
    const fs::path folder = work_folder("demo_rings");
    const fs::path demo = ZENDREL_DEMO_DIR;
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            g_on = true;
            ::setenv("PSX_DEVTRACE", "1", 1);
            run_demo(folder,
                     {"--headless", "--bios", ZENDREL_OPENBIOS_IMAGE, "--game", (demo / "game.toml").string(), "--disc",
                      (demo / "zendrel-demo.iso").string(), "--memcard-dir", (folder / "cards").string()},
                     0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_NE(read_text(folder / "stdout.txt").find("quillomar: device-event trace ARMED"), std::string::npos);

    // VBlanks, oldest first, at rising cycles and frames (each VBlank notes its event
    // and its interrupt raise, at the same cycle).
    const debug_test::Json dev = parse(folder / "devtrace.txt");
    EXPECT_EQ(dev["armed"].number, 1);
    const debug_test::Json& events = dev["events"];
    ASSERT_GT(events.size(), 30u);
    size_t rises = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["src"].text, "vblank");
        if (i) {
            EXPECT_GE(events[i]["cycle"].number, events[i - 1]["cycle"].number) << i;
            EXPECT_GE(events[i]["frame"].number, events[i - 1]["frame"].number) << i;
            if (events[i]["cycle"].number > events[i - 1]["cycle"].number) ++rises;
        }
    }
    EXPECT_GE(rises, events.size() / 2 - 1);

    // The GPU timeline's last eight frames: one VBlank record in each frame.
    const debug_test::Json tl = parse(folder / "timeline.txt");
    std::map<double, int> vblanks;
    for (size_t i = 0; i < tl["events"].size(); ++i)
        if (tl["events"][i][3].text == "vblank") ++vblanks[tl["events"][i][2].number];
    EXPECT_GE(vblanks.size(), 7u);
    for (const auto& [frame, n] : vblanks) EXPECT_EQ(n, 1) << "frame " << frame;
    EXPECT_EQ(tl["frames"][1].number, tl["events"][tl["events"].size() - 1][2].number);

    // The SPU's mixer output reached tap 0.
    const debug_test::Json audio = parse(folder / "audio.txt");
    EXPECT_EQ(audio["taps"][0]["name"].text, "spu_out");
    EXPECT_GT(audio["taps"][0]["frames"].number, 1000);
    EXPECT_EQ(read_text(folder / "quit.txt"), "{\"id\":5,\"ok\":true}\n");
}
