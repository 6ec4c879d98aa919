// The stand-in stage in play, in-process: the program's start-up routine in
// a child process on the stand-in ISO, the title left with Cross (held as its
// bound key in a key source of the host input layer, which the host's pad
// sampling reads), and the displayed frame read from VRAM at three points:
// the first vertical blank (blank), the title once its fade is over, and play
// 60 vertical blanks after the start countdown. The stage of stage 1
// (tools/standin_game/loop_files.py: a cube of textures 1 and 2 left of the
// middle, a tetrahedron of texture 3 right of it) is told by its textures'
// colours: texture 1's red and texture 3's blue (5-bit 16 in one channel,
// drawn at the neutral colour 0x808080) in the view's middle, where the play
// camera looks. The stage load's file names and the loaded mesh are logged
// too. Pictures of the three frames are written as PNG in the test's folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gpu/gpu_display.h"
#include "host/startup/startup_test_util.h"
#include "platform/png_writer.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/memory/memory.h"
#include "road_keys.h"
#include "standin_child.h"

namespace {

namespace fs = std::filesystem;
using standin_child::lines_of;
using standin_child::numbers;

// Guest words the road reads.
constexpr u32 kFrameCounter = 0x8007BB20u, kStartCountdown = 0x8007BB0Cu, kEventCountdown = 0x8007BB34u,
              kOutcomeTimer = 0x8007BB44u, kLoadingFlag = 0x8007B8BCu, kMenuChoice = 0x8007B8C4u,
              kConfirmArmed = 0x8007B8C8u, kSceneMesh = 0x8007BB38u;
// The stage load's file loads (0x8001034C, a0 = the name).
constexpr u32 kFileLoad = 0x1034Cu;
constexpr u16 kNone = 0xFFFF, kCross = 0xBFFF;

enum Phase { kBoot, kTitle, kPlay, kPlaying, kDone };
Phase g_phase = kBoot;
int g_since = 0;
std::ostringstream g_log;  // the child's findings, one "key value" line each

s32 word(u32 a) { return (s32)psx_read_word(a); }

std::string guest_text(u32 a) {
    std::string s;
    for (int i = 0; i < 64; ++i) {
        const char c = (char)psx_read_byte(a + i);
        if (!c) break;
        s += c;
    }
    return s;
}

// The names of the files the game loads, logged from the dispatcher's hook.
PsxBiosHleHook g_next = nullptr;
int load_hook(CPUState* ctx, u32 phys) {
    if (phys == kFileLoad) g_log << "load " << guest_text(ctx->gpr[4]) << "\n";
    return g_next ? g_next(ctx, phys) : 0;
}
void install_load_hook() {
    if (g_psx_bios_hle_hook == load_hook) return;
    g_next = g_psx_bios_hle_hook;
    g_psx_bios_hle_hook = load_hook;
}

// The displayed frame: written as `name`.png; logged as "frame <name> <width>
// <height> <red> <blue>" with the counts of the stage's red and blue in the
// view's middle (the middle four-fifths of the width, the lower two-thirds of
// the height: the stage lies below the eye's level).
void sample_frame(const std::string& name) {
    GpuDisplayInfo d{};
    gpu_get_display_info(&d);
    const int w = (int)std::min(d.width, 640u), h = (int)std::min(d.height, 512u);
    std::vector<uint8_t> rgb((size_t)w * h * 3);
    long red = 0, blue = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[((size_t)y * w + x) * 3];
            gpu_display_pixel_rgb(&d, x, y, p, p + 1, p + 2);
            if (x < w / 10 || x >= w - w / 10 || y < h / 3) continue;
            red += p[0] >= 100 && p[0] <= 160 && p[1] < 40 && p[2] < 40;
            blue += p[2] >= 100 && p[2] <= 160 && p[0] < 40 && p[1] < 40;
        }
    if (std::FILE* f = std::fopen((name + ".png").c_str(), "wb")) {
        png_write_rgb(f, rgb.data(), w, h);
        std::fclose(f);
    }
    g_log << "frame " << name << " " << w << " " << h << " " << red << " " << blue << "\n";
}

// The scene mesh the stage load made: "mesh <parts>" (0 parts: none).
void note_mesh() {
    const u32 mesh = psx_read_word(kSceneMesh);
    g_log << "mesh " << (mesh ? word(mesh + 4) : 0) << "\n";
}

// One step of the road per vertical blank; returns the pad word to hold.
u16 road_step() {
    ++g_since;
    const u32 fc = psx_read_word(kFrameCounter);
    switch (g_phase) {
    case kBoot:  // the title's frame loop past its fade, armed for Cross, on item 0
        if (g_since == 1) sample_frame("blank");
        if (standin_child::tty.find("lib CD library 1.0") != std::string::npos && fc >= 60 && fc < 4096 &&
            word(kConfirmArmed) == 1 && word(kMenuChoice) == 0) {
            sample_frame("title");
            g_phase = kTitle, g_since = 0;
        }
        if (g_since > 3000) g_log << "title_timeout\n", g_phase = kDone;
        return kNone;
    case kTitle:  // Cross: the menu's first item starts a game
        if (g_since > 4 && fc > 0 && fc < 30 && word(kLoadingFlag) == 0) g_phase = kPlay, g_since = 0;
        if (g_since > 2000) g_log << "play_timeout\n", g_phase = kDone;
        return g_since <= 4 ? kCross : kNone;
    case kPlay:  // the start countdown and its event
        if (word(kStartCountdown) <= 0 && word(kEventCountdown) <= 0 && word(kOutcomeTimer) <= 0)
            g_phase = kPlaying, g_since = 0;
        if (g_since > 2000) g_log << "countdown_timeout\n", g_phase = kDone;
        return kNone;
    case kPlaying:
        if (g_since == 60) {
            note_mesh();
            sample_frame("play");
            g_phase = kDone;
        }
        return kNone;
    case kDone:
        break;
    }
    return kNone;
}

void write_log() { std::ofstream("road.txt") << g_log.str(); }

}  // namespace

// A fatal halt (a routine without a row) ends the child.
extern "C" void __wrap_psx_fatal_halt(const char* message) {
    g_log << "halt " << (message ? message : "") << "\n";
    write_log();
    std::_Exit(0);
}

// The host's vertical-blank callback: the road's pad word held as keys,
// then the frame as the program runs it, whose pad sampling reads them.
extern "C" void __real__Z18sdl_vblank_presentv();
extern "C" void __wrap__Z18sdl_vblank_presentv() {
    if (!e2e::hold_pad_word(road_step())) g_log << "pad_key_unbound\n";
    __real__Z18sdl_vblank_presentv();
    install_load_hook();
    static int vblanks = 0;
    if (g_phase == kDone || ++vblanks > 20000) {
        if (g_phase != kDone) g_log << "road_timeout\n";
        write_log();
        std::_Exit(0);
    }
}

namespace {

TEST(GameStage, APlayFrameShowsTheStandInStage) {
    const fs::path folder = startup_test::work_folder("e2e_stage");
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            const int rc = standin_child::run_startup(folder, ZENDREL_STANDIN_DIR, "zendrel-standin.iso");
            g_log << "startup_returned " << rc << "\n";
            write_log();
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string log = startup_test::read_text(folder / "road.txt");
    ASSERT_EQ(log.find("timeout"), std::string::npos) << log;
    EXPECT_EQ(lines_of(log, "pad_key_unbound").size(), 0u) << log;
    EXPECT_EQ(lines_of(log, "halt").size(), 0u) << log;
    // The stage load asks for stage 1's mesh and images by the names the
    // game forms (name fields "GAM" and "01"), and the model set likewise;
    // the mesh it made has the stand-in's two parts.
    const std::vector<std::string> loads = lines_of(log, "load");
    for (const char* name : {"GAMS01.MSH01", "GAMS01_1.IMG01", "GAMS01_2.IMG01", "GAMS01_3.IMG01", "GAMSET.BNK01"})
        EXPECT_NE(std::find(loads.begin(), loads.end(), name), loads.end()) << name << "\n" << log;
    EXPECT_EQ(lines_of(log, "mesh"), std::vector<std::string>{"2"}) << log;
    // The frames: "<width> <height> <red> <blue>".
    auto frame = [&](const char* name) {
        for (const std::string& l : lines_of(log, "frame"))
            if (l.rfind(std::string(name) + " ", 0) == 0) return numbers(l.substr(l.find(' ') + 1));
        return std::vector<long>{};
    };
    const std::vector<long> blank = frame("blank"), title = frame("title"), play = frame("play");
    ASSERT_EQ(blank.size(), 4u) << log;
    ASSERT_EQ(title.size(), 4u) << log;
    ASSERT_EQ(play.size(), 4u) << log;
    // Play: the cube's texture-1 red and the tetrahedron's texture-3 blue,
    // each over hundreds of pixels where the camera looks (the cube's front
    // face alone covers some 90 x 90).
    EXPECT_GT(play[2], 1000) << log;
    EXPECT_GT(play[3], 500) << log;
    // Neither colour in a blank frame or on the title.
    EXPECT_EQ(blank[2] + blank[3], 0) << log;
    EXPECT_LT(title[2], 50) << log;
    EXPECT_LT(title[3], 50) << log;
    std::printf("play frame %ldx%ld: %ld red, %ld blue (title %ld, %ld)\n", play[0], play[1], play[2], play[3],
                title[2], title[3]);
}

}  // namespace
