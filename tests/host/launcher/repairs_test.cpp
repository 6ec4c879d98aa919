// Start-up faults found by review: each player's own dead zone, the 2D
// background layout from game.toml reaching the GPU (and no weak stand-in of a
// GPU service left in the program), a windowed run without a file chooser, a
// folder given as the disc, and the reset CPU context in its canonical form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

#include "gpu/ws_prims.h"
#include "host/services/host_services.h"
#include "host/input/input_config.h"
#include "host/launcher/launcher.h"
#include "host/startup/machine_startup.h"
#include "host/startup/startup.h"
#include "host/startup/startup_settings.h"
#include "platform/file_chooser.h"
#include "runtime/gte/gte.h"
#include "tests/host/common/child_program.h"
#include "launcher_test_util.h"

using namespace launcher_test;

namespace {

const char* kGame =
    "[game]\nname = \"Test Game\"\nid = \"scus-99999\"\nexe = \"game.exe\"\nload_address = \"0x80010000\"\n"
    "entry_pc = \"0x80010000\"\ntext_size = \"0x10000\"\nstack_base = \"0x801FFFF0\"\n"
    "[recompiler]\nseeds = \"seeds.txt\"\n";

struct Captured {
    bool ok = false;
    std::string out, err;
};

template <class F>
Captured capture(F f) {
    Captured c;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    c.ok = f();
    std::fflush(stdout);
    c.out = testing::internal::GetCapturedStdout();
    c.err = testing::internal::GetCapturedStderr();
    return c;
}

struct Box {
    uint32_t flags;
    std::string title, text;
};
std::vector<Box> g_boxes;
bool record_box(uint32_t flags, const char* title, const char* message) {
    g_boxes.push_back({flags, title, message});
    return true;
}

class Repairs : public ::testing::Test {
protected:
    void SetUp() override {
        folder = work_folder();
        v.exe_dir = folder;
        v.writable_dir = folder;
        argv0 = (folder / "zendrel").string();
        argv_storage = {argv0.data(), nullptr};
        v.argv0 = argv0.c_str();
        g_boxes.clear();
    }
    void TearDown() override {
        g_hidden_window = false;
        g_headless = false;
        launcher_reset_services();
        platform_file_chooser_set_program("/usr/bin/zenity");
    }
    fs::path folder;
    StartupValues v;
    std::string argv0;
    std::vector<char*> argv_storage;
};

TEST_F(Repairs, EachPlayerKeepsItsOwnDeadZone) {
    struct Case {
        const char* name;
        const char* controller;
        int p1, p2;
    };
    const Case cases[] = {
        {"player 1 only", "p1_deadzone = 1000\n", 1000, 3277},
        {"player 2 only", "p2_deadzone = 2000\n", 3277, 2000},
        {"both", "p1_deadzone = 1000\np2_deadzone = 2000\n", 1000, 2000},
        {"shared key only", "deadzone = 5000\n", 5000, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v = StartupValues{};
        v.exe_dir = v.writable_dir = folder;
        v.argv0 = argv0.c_str();
        write_text(folder / "settings.toml", std::string("[controller]\n") + c.controller);
        const Captured r = capture([&] { return startup_user_settings(v, argv_storage.data()); });
        ASSERT_TRUE(r.ok) << r.err;
        startup_set_players(v);
        EXPECT_EQ(g_players[0].deadzone, c.p1);
        EXPECT_EQ(g_players[1].deadzone, c.p2);
    }
}

TEST_F(Repairs, TheBackgroundStreamingTableReachesTheGpu) {
    write_text(folder / "game.toml",
               std::string(kGame) +
                   "[widescreen.bg2d]\nlayer_base = \"0x80100000\"\nring_base = \"0x80110000\"\n"
                   "map_size_addr = \"0x80120000\"\nlayer_stride_addr = \"0x80130000\"\nring_cols = 128\n"
                   "layer_count = 5\nlayer_struct_stride = 96\npacket_cap = 2000\n");
    const std::string path = (folder / "game.toml").string();
    v.game_config_arg = path.c_str();
    const Captured r = capture([&] { return startup_game_config(v, argv_storage.data()); });
    ASSERT_TRUE(r.ok) << r.err;
    EXPECT_EQ(g_bg2d_layer_base, 0x80100000u);
    EXPECT_EQ(g_bg2d_ring_base, 0x80110000u);
    EXPECT_EQ(g_bg2d_map_size_addr, 0x80120000u);
    EXPECT_EQ(g_bg2d_layer_stride_addr, 0x80130000u);
    EXPECT_EQ(g_bg2d_ring_cols, 128);
    EXPECT_EQ(g_bg2d_layer_count, 5);
    EXPECT_EQ(g_bg2d_layer_struct_stride, 96);
    EXPECT_EQ(g_bg2d_packet_cap, 2000);

    // A count too large for the GPU's integers: reported, the defaults used.
    write_text(folder / "game.toml", std::string(kGame) + "[widescreen.bg2d]\npacket_cap = 4294967295\n");
    const Captured big = capture([&] { return startup_game_config(v, argv_storage.data()); });
    ASSERT_TRUE(big.ok) << big.err;
    EXPECT_NE(big.err.find("[widescreen.bg2d] packet_cap 4294967295 out of range"), std::string::npos) << big.err;
    EXPECT_EQ(g_bg2d_packet_cap, 1000);
    EXPECT_EQ(g_bg2d_layer_base, 0x800971F8u);
}

// The names (without parameter lists) of the symbols `nm` lists with one of
// the given kinds.
std::set<std::string> symbol_names(const std::string& file, const std::string& kinds) {
    std::string out;
    const int rc = host_test::run_child("/usr/bin/nm", {"-C", "--defined-only", file}, fs::current_path(), &out);
    EXPECT_EQ(rc, 0) << out;
    std::set<std::string> names;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        // "<address> <kind> <name>"
        const size_t a = line.find(' ');
        if (a == std::string::npos || a + 3 > line.size()) continue;
        if (kinds.find(line[a + 1]) == std::string::npos) continue;
        std::string name = line.substr(a + 3);
        const size_t paren = name.find('(');
        if (paren != std::string::npos) name.erase(paren);
        names.insert(name);
    }
    return names;
}

TEST_F(Repairs, TheProgramLinksNoWeakStandInOfAServiceTheGpuDefines) {
    const std::set<std::string> gpu = symbol_names(ZENDREL_GPU_LIBRARY, "T");
    const std::set<std::string> weak = symbol_names(ZENDREL_PROGRAM, "WV");
    ASSERT_GT(gpu.count("gpu_ws_bg2d_configure"), 0u);
    for (const std::string& name : weak) EXPECT_EQ(gpu.count(name), 0u) << "weak stand-in of a GPU service: " << name;
}

TEST_F(Repairs, AWindowedRunWithoutAFileChooserShowsWhatToDo) {
    launcher_set_services({record_box, platform_choose_file});
    platform_file_chooser_set_program((folder / "no-zenity").string());
    struct Case {
        const char* option;
        const char* cfg;
    };
    for (const Case c : {Case{"--disc", "disc.cfg"}, Case{"--bios", "bios.cfg"}}) {
        SCOPED_TRACE(c.option);
        g_boxes.clear();
        fs::path picked;
        const Captured r = capture([&] { return pick_runtime_file("Select the image", {{"All", {"*"}}}, picked, c.option) != 0; });
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(g_boxes.size(), 1u) << r.err;
        EXPECT_EQ(g_boxes[0].flags, 0x20u);
        EXPECT_NE(g_boxes[0].text.find("zenity"), std::string::npos) << g_boxes[0].text;
        EXPECT_NE(g_boxes[0].text.find(c.option), std::string::npos) << g_boxes[0].text;
        EXPECT_NE(g_boxes[0].text.find(c.cfg), std::string::npos) << g_boxes[0].text;
        EXPECT_EQ(r.err.find("headless"), std::string::npos) << r.err;
    }
    // A headless run still says so, without a box.
    g_boxes.clear();
    g_headless = true;
    fs::path picked;
    const Captured r = capture([&] { return pick_runtime_file("Select the image", {{"All", {"*"}}}, picked, "--disc") != 0; });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_NE(r.err.find("headless \xE2\x80\x94 cannot prompt"), std::string::npos) << r.err;
}

TEST_F(Repairs, AFolderGivenAsTheDiscGetsOneMessage) {
    launcher_set_services({record_box, platform_choose_file});
    fs::create_directories(folder / "Game Disc");
    const std::string disc = (folder / "Game Disc").string();
    v.disc_arg = disc.c_str();
    const Captured r = capture([&] { return launcher_select_disc(v); });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(v.disc_path.empty());
    ASSERT_EQ(g_boxes.size(), 1u) << r.err;
    EXPECT_EQ(g_boxes[0].title, "Disc Image Not Found");
    EXPECT_NE(g_boxes[0].text.find("folder"), std::string::npos) << g_boxes[0].text;
    EXPECT_EQ(r.err.find("verified"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Warning"), std::string::npos) << r.err;
}

TEST_F(Repairs, TheResetContextIsInTheFormARestoreLeaves) {
    CPUState ctx{};
    std::memset(&ctx, 0xA5, sizeof ctx);
    const Captured r = capture([&] { return startup_guest_entry(v, &ctx); });
    ASSERT_TRUE(r.ok) << r.err;
    CPUState restored = ctx;
    gte_canonicalize_cpu_state(&restored);  // what a load does to a context
    EXPECT_EQ(std::memcmp(ctx.gte_data, restored.gte_data, sizeof ctx.gte_data), 0);
    EXPECT_EQ(ctx.gte_data[31], 32u);
    EXPECT_EQ(ctx.gte_data[30], 0u);
}

}  // namespace
