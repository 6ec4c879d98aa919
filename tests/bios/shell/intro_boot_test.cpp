// The intro as the console shows it with no disc: the built-in image booted
// from the reset vector (no boot skip), the boot main launching the shell,
// the GPU core with its software rasteriser, the SPU and an empty CD-ROM
// drive. The run is bounded by a count of VBlanks; the CPU's GP0 and GP1
// stores are recorded, and every entry of the shell's clear (once per frame)
// takes a probe of the frame's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "bios/shell/intro_machine.h"
#include "devices/cdrom/cdrom.h"
#include "devices/sio/memcard.h"
#include "devices/sio/sio.h"
#include "devices/spu/spu.h"
#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/gr_backend.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/diagnostics/bios_hle.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

// Shell routines, physical: the entry, the clear, the music stop.
constexpr u32 kShellEntry = 0x00030000u, kClearEntry = 0x0003144Cu, kMusicStop = 0x00032874u;
constexpr u32 kFrameRate = 0x80044DD8u, kFrameCounter = 0x80044DE0u, kGivenUpShown = 0x80044DA8u,
              kOutcomeSeen = 0x80044DA4u, kClosingRequested = 0x80044DB0u, kShade = 0x80044DC8u, kLit = 0x80044DCCu,
              kBackground = 0x80044DD0u, kErrorCount = 0x80044590u, kMusicPosition = 0x80043D80u, kParity = 0x80044D98u,
              kClosingCounter = 0x80044DACu, kSpinZ = 0x80043D24u, kAccel = 0x80044DBCu;

// What a frame's clear finds on entry.
struct Probe {
    u32 vblank, gpustat, fill_word;
    u32 frame_counter, shade, lit, background, error_count, given_up_shown, music_position, parity;
    u32 closing_counter, spin[3];  // cube_spin_z, _y, _x
};
std::vector<Probe> g_probes;

// The shell's entry and its return to the boot main, and the music stop.
struct ShellCall {
    bool entered = false, returned = false, music_stopped = false;
    u32 return_to = 0, sp = 0;         // at the entry: $ra (physical) and $sp
    u32 v0 = 0, s0 = 0, sp_after = 0;  // at the return
    // At the music stop (the boot clears the shell's RAM before it loads the
    // disc's program, so the test reads the shell's state here).
    u32 stop_closing_counter = 0, stop_probes = 0, rate = 0, outcome_seen = 0, closing_requested = 0, accel[3] = {};
};
ShellCall g_shell;

int probe_hook(CPUState* ctx, u32 physical) {
    auto w = [](u32 a) { return psx_read_word(a); };
    if (physical == kClearEntry) {
        g_probes.push_back({g_vblanks, g_last_gpustat, ctx->gpr[5], w(kFrameCounter), w(kShade) & 0xFFFFFFu,
                            w(kLit) & 0xFFFFFFu, w(kBackground) & 0xFFFFFFu, w(kErrorCount), w(kGivenUpShown),
                            w(kMusicPosition), w(kParity), w(kClosingCounter),
                            {w(kSpinZ), w(kSpinZ + 4), w(kSpinZ + 8)}});
    } else if (physical == kShellEntry && !g_shell.entered) {
        g_shell.entered = true;
        g_shell.return_to = ctx->gpr[31] & 0x1FFFFFFFu;
        g_shell.sp = ctx->gpr[29];
    } else if (physical == kMusicStop) {
        g_shell.music_stopped = true;
        g_shell.stop_closing_counter = w(kClosingCounter);
        g_shell.stop_probes = (u32)g_probes.size();
        g_shell.rate = w(kFrameRate);
        g_shell.outcome_seen = w(kOutcomeSeen);
        g_shell.closing_requested = w(kClosingRequested);
        for (u32 i = 0; i < 3; ++i) g_shell.accel[i] = w(kAccel + 4 * i);
    } else if (g_shell.entered && !g_shell.returned && physical == g_shell.return_to) {
        g_shell.returned = true;
        g_shell.v0 = ctx->gpr[2];
        g_shell.s0 = ctx->gpr[16];
        g_shell.sp_after = ctx->gpr[29];
    }
    return 0;
}

// TEST.EXE's result block: +0 0x600D when its checks ran to their end, +0x60
// the verdict it shows (1 PASS, 2 FAIL).
constexpr u32 kTestResult = 0x801A0000u;
bool g_stop_at_verdict = false;

void count_vblank() {
    ++g_vblanks;
    if (g_stop_at_verdict && psx_read_word(kTestResult + 0x60) != 0) psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
}

class IntroFromReset : public ShellMachine {
protected:
    void SetUp() override {
        intro_gpu_reset();
        ShellMachine::SetUp();
        intro_gpu_reset();
        // Only the boot's launch may put the shell into RAM.
        std::memset(g_psx_ram + (kShellRam & 0x1FFFFFu), 0, 0x45088u - 0x30000u);
        spu_init();
        // An empty drive (a null path would keep the disc an earlier case
        // inserted).
        cdrom_init("/nonexistent/none.bin");
        gpu_init();
        gr_set_backend(0);
        gpu_set_vblank_callback(count_vblank);
        psx_bios_hle_configure(0, 0);  // no boot skip: the boot main launches the shell
        g_psx_bios_hle_hook = probe_hook;
        g_probes.clear();
        g_shell = ShellCall{};
        g_stop_at_verdict = false;
        g_trace_gpu_ports = true;
    }
    void TearDown() override {
        g_psx_bios_hle_hook = nullptr;
        gpu_set_vblank_callback(nullptr);
        intro_gpu_reset();
        g_probes.clear();
        g_stop_at_verdict = false;
        cdrom_init("/nonexistent/none.bin");
    }
    // From the reset vector until the given number of VBlanks has passed.
    void boot(u32 vblanks) {
        g_stop_vblanks = vblanks;
        std::memset(ctx.gpr, 0, sizeof ctx.gpr);
        call(0xBFC00000u);
    }
    std::string duart_text() const {
        std::string s;
        for (const ConsoleByte& b : g_expansion2)
            if (b.address == 0x1F802002u) s.push_back((char)b.value);
        return s;
    }
};

// One frame's drawing as the words went to GP0, read strictly: the fill
// (command, top-left, size), an optional outline poly-line, then monochrome
// four-point polygons; anything else is reported.
struct Quad {
    u32 colour;
    std::vector<u32> vertices;
};
struct DrawnFrame {
    u32 fill_word = 0, fill_at = 0, fill_size = 0;
    bool outline = false;
    u32 outline_colour = 0;
    std::vector<u32> outline_vertices;  // the closing vertex included
    std::vector<Quad> quads;
};

// The frames from the first fill on; `error` names the first word that fits
// no frame.
std::vector<DrawnFrame> drawn_frames(std::string* error) {
    std::vector<DrawnFrame> out;
    std::vector<u32> gp0;
    for (const GpuWord& w : g_gpu_words)
        if (w.port == 0) gp0.push_back(w.value);
    size_t i = 0;
    while (i < gp0.size() && gp0[i] >> 24 != 0x02) ++i;
    auto fail = [&](const char* what, size_t at) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s: word %zu = 0x%08X in frame %zu", what, at, at < gp0.size() ? gp0[at] : 0u,
                      out.size());
        *error = buf;
        return out;
    };
    while (i < gp0.size()) {
        if (gp0[i] >> 24 != 0x02) return fail("not a fill", i);
        if (i + 2 >= gp0.size()) break;  // the run ended inside the fill
        DrawnFrame f;
        f.fill_word = gp0[i];
        f.fill_at = gp0[i + 1];
        f.fill_size = gp0[i + 2];
        i += 3;
        if (i < gp0.size() && gp0[i] >> 24 == 0x48) {
            f.outline = true;
            f.outline_colour = gp0[i] & 0xFFFFFFu;
            ++i;
            while (i < gp0.size() && gp0[i] != 0x50005000u) f.outline_vertices.push_back(gp0[i++]);
            if (i == gp0.size()) break;
            ++i;
        }
        while (i < gp0.size() && gp0[i] >> 24 == 0x28) {
            if (i + 4 >= gp0.size()) return out;
            f.quads.push_back({gp0[i] & 0xFFFFFFu, {gp0[i + 1], gp0[i + 2], gp0[i + 3], gp0[i + 4]}});
            i += 5;
        }
        out.push_back(f);
    }
    return out;
}

u32 channel(u32 rgb, u32 shift) { return (rgb >> shift) & 0xFFu; }

// The shell's start-up from the boot: its text after the kernel's on the
// TTY, the display set-up on GP1 (and nothing else there), the drawing area
// and offset before the first frame.
TEST_F(IntroFromReset, TheStartUpTextReachesTheTtyAndTheDisplayIsSetUp) {
    boot(16);
    ASSERT_FALSE(g_probes.empty()) << "the shell drew no frame; TTY: " << duart_text();
    const std::string tty = duart_text();
    const size_t kernel = tty.find("Thread control blocks: 4"), shell = tty.find("Boot shell: intro started\r");
    ASSERT_NE(shell, std::string::npos) << tty;
    EXPECT_NE(kernel, std::string::npos) << tty;
    EXPECT_LT(kernel, shell) << "the shell runs after the kernel's set-up";
    EXPECT_EQ(shell + std::strlen("Boot shell: intro started\r"), tty.size()) << "nothing more printed: " << tty;

    std::vector<u32> gp1, gp0_before_fill;
    bool filled = false;
    for (const GpuWord& w : g_gpu_words) {
        if (w.port == 1) gp1.push_back(w.value);
        filled = filled || (w.port == 0 && w.value >> 24 == 0x02);
        if (w.port == 0 && !filled) gp0_before_fill.push_back(w.value);
    }
    EXPECT_EQ(gp1, (std::vector<u32>{0x00000000u, 0x08000027u, 0x06C60260u, 0x0703FC10u, 0x05000800u, 0x03000000u}));
    EXPECT_EQ(gp0_before_fill, (std::vector<u32>{0xE3000000u, 0xE4077E7Fu, 0xE5000000u}));
    EXPECT_EQ(ram32(kFrameRate), 60u) << "the built-in image's region byte is not 'E'";

    // The GPU core shows 640x480 interlaced from VRAM (0,2), enabled.
    GpuDisplayInfo d;
    gpu_get_display_info(&d);
    EXPECT_EQ(d.width, 640u);
    EXPECT_EQ(d.height, 2u * (255 - 16));
    EXPECT_EQ(d.display_x, 0u);
    EXPECT_EQ(d.display_y, 2u);
    EXPECT_EQ(d.disabled, 0u);
}

// Every frame: one 640x480 fill at (0,0) in background_colour, then one to
// three monochrome quads in colours between the two face colours, farthest
// first; in the opening second only face 0, in face_lit_colour.
TEST_F(IntroFromReset, EachFrameFillsTheBackgroundThenDrawsTheCubeBackToFront) {
    boot(160);
    std::string error;
    const std::vector<DrawnFrame> frames = drawn_frames(&error);
    EXPECT_EQ(error, "");
    const u32 R = ram32(kFrameRate);
    ASSERT_EQ(R, 60u);
    ASSERT_GE(frames.size(), 2 * R);
    ASSERT_GE(g_probes.size(), frames.size());
    u32 three = 0;
    for (size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE(k);
        const DrawnFrame& f = frames[k];
        const Probe& p = g_probes[k];
        ASSERT_EQ(p.frame_counter, k + 1) << "frame k's clear follows the frame counter's step";
        EXPECT_EQ(f.fill_word, 0x02000000u | p.background);
        EXPECT_EQ(f.fill_word & 0xFFFFFFu, p.fill_word & 0xFFFFFFu);
        EXPECT_EQ(f.fill_at, 0u);
        EXPECT_EQ(f.fill_size, 0x01E00280u);
        ASSERT_GE(f.quads.size(), 1u);
        ASSERT_LE(f.quads.size(), 3u);
        three += f.quads.size() == 3;
        if (k < R) {
            EXPECT_EQ(f.quads.size(), 1u) << "the opening second shows face 0 alone";
            EXPECT_EQ(f.quads[0].colour, p.lit) << "face 0 fully lit";
            continue;
        }
        for (size_t q = 0; q < f.quads.size(); ++q)
            for (u32 s = 0; s < 24; s += 8) {
                const u32 a = channel(p.shade, s), b = channel(p.lit, s), c = channel(f.quads[q].colour, s);
                EXPECT_GE(c, std::min(a, b)) << "quad " << q;
                EXPECT_LE(c, std::max(a, b)) << "quad " << q;
                if (q == 0) continue;
                // Back to front: each later face turns further to the viewer,
                // so its colour lies nearer face_lit_colour.
                const u32 before = channel(f.quads[q - 1].colour, s);
                if (b >= a) {
                    EXPECT_GE(c, before) << "quad " << q;
                } else {
                    EXPECT_LE(c, before) << "quad " << q;
                }
            }
    }
    EXPECT_GT(three, R / 4) << "the tumbling cube shows three faces in many frames";
    // The background fades from black to its dark blue in the opening.
    EXPECT_EQ(g_probes[0].background, 0u);
    EXPECT_EQ(g_probes[R].background, 0x381000u);
}

// The VSync wait ends in alternating fields (GPUSTAT bit 31 set and bit 13
// clear, then the reverse), one frame per VBlank.
TEST_F(IntroFromReset, TheVSyncWaitsEndInAlternateFields) {
    boot(40);
    ASSERT_GE(g_probes.size(), 20u);
    for (size_t k = 0; k < g_probes.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(g_probes[k].gpustat & 0x80002000u, k % 2 == 0 ? 0x80000000u : 0x00002000u);
        EXPECT_EQ(g_probes[k].parity, (k + 1) % 2);
        if (k > 0) {
            EXPECT_EQ(g_probes[k].vblank, g_probes[k - 1].vblank + 1);
        }
    }
}

// The outline first shows in frame R + 1, for 41 frames, growing and fading
// from face_lit_colour into background_colour; then every 5R frames.
TEST_F(IntroFromReset, TheOutlineShowsFortyOneFramesFromFrameRPlusOneThenEveryFiveSeconds) {
    boot(440);
    std::string error;
    const std::vector<DrawnFrame> frames = drawn_frames(&error);
    EXPECT_EQ(error, "");
    const u32 R = ram32(kFrameRate);
    ASSERT_GE(frames.size(), 6 * R + 60);
    for (u32 k = 0; k < 6 * R + 60; ++k) {
        SCOPED_TRACE(k);
        const bool shown = (k >= R + 1 && k <= R + 41) || (k >= 6 * R + 1 && k <= 6 * R + 41);
        ASSERT_EQ(frames[k].outline, shown);
        if (!shown) continue;
        const std::vector<u32>& v = frames[k].outline_vertices;
        ASSERT_GE(v.size(), 4u) << "three corners or more, then the first again";
        ASSERT_LE(v.size(), 9u);
        EXPECT_EQ(v.front(), v.back()) << "closed";
        const u32 t = k <= R + 41 ? k - (R + 1) : k - (6 * R + 1);
        if (t == 0) {
            EXPECT_EQ(frames[k].outline_colour, g_probes[k].lit);
        }
        if (t == 40) {
            EXPECT_EQ(frames[k].outline_colour, g_probes[k].background) << "faded into the background";
        }
        if (t > 0) {
            // It grows: the first corner's distance from the centre rises.
            auto reach = [](u32 w) {
                const s32 x = (s32)(s16)(w & 0xFFFFu) - 320, y = (s32)(s16)(w >> 16) - 240;
                return x * x + y * y;
            };
            const std::vector<u32>& before = frames[k - 1].outline_vertices;
            EXPECT_GE(reach(v.front()), reach(before.front()));
        }
    }
}

// With no disc the check counts errors; at ten the given-up presentation
// appears (scheme 2's colours, music position 4, the item on the expansion-2
// port), and a minute of guest time later the intro still runs.
TEST_F(IntroFromReset, WithoutADiscTenErrorsBringTheGivenUpPresentationAndTheIntroRunsOn) {
    boot(3620);
    const u32 R = ram32(kFrameRate);
    ASSERT_EQ(R, 60u);
    ASSERT_GE(g_probes.size(), 3600u) << "a minute of frames";
    size_t first = 0;
    while (first < g_probes.size() && g_probes[first].given_up_shown == 0) ++first;
    ASSERT_LT(first, g_probes.size()) << "the presentation never appeared";
    ASSERT_GT(first, 1u);
    EXPECT_GE(g_probes[first].error_count, 10u);
    for (size_t k = 0; k + 1 < first; ++k) EXPECT_LT(g_probes[k].error_count, 10u) << k;
    // Scheme 2: the shade and lit colours head for (0x3C, 0x12, 0x00) and
    // (0xDC, 0x9C, 0x9C) and reach them in a quarter second.
    ASSERT_GT(g_probes.size(), first + R / 2);
    EXPECT_EQ(g_probes[first + R / 2].shade, 0x00123Cu);
    EXPECT_EQ(g_probes[first + R / 2].lit, 0x9C9CDCu);
    // Position request D: the music goes to position 4 at its next row.
    size_t moved = first;
    while (moved < g_probes.size() && g_probes[moved].music_position != 4) ++moved;
    EXPECT_LT(moved, first + R / 2);
    // The item went to the expansion-2 port once per presentation.
    u32 presentations = 0, items = 0;
    for (size_t k = 1; k < g_probes.size(); ++k)
        presentations += g_probes[k].given_up_shown == 1 && g_probes[k - 1].given_up_shown == 0;
    for (size_t i = 0; i + 3 < g_expansion2.size(); ++i)
        if (g_expansion2[i].address == 0x1F802084u) {
            u32 w = 0;
            for (u32 b = 0; b < 4; ++b) w |= (u32)g_expansion2[i + b].value << (8 * b);
            EXPECT_EQ(w, 0x8004352Cu);
            ++items;
        }
    EXPECT_GE(presentations, 1u);
    EXPECT_EQ(items, presentations);

    // Sixty guest seconds on: a frame per VBlank throughout, the cube still
    // drawn, no outcome and no closing.
    for (size_t k = 1; k < g_probes.size(); ++k) ASSERT_EQ(g_probes[k].vblank, g_probes[k - 1].vblank + 1) << k;
    EXPECT_GE(g_probes.back().frame_counter, 3600u);
    std::string error;
    const std::vector<DrawnFrame> frames = drawn_frames(&error);
    EXPECT_EQ(error, "");
    ASSERT_GE(frames.size(), 3600u);
    EXPECT_GE(frames.back().quads.size(), 1u);
    EXPECT_EQ(ram32(kOutcomeSeen), 0u);
    EXPECT_EQ(ram32(kClosingRequested), 0u);
    EXPECT_GE(ram32(kFrameCounter), 3600u);
}

// With the demo disc in the drive: the check finds its volume and SYSTEM.CNF,
// the shell prints its second text, plays the closing (scheme 1, then towards
// white, then black, the spins accelerating), stops the music after 4R + 1
// closing frames and returns to the boot main, which boots TEST.EXE from the
// disc; TEST.EXE checks the BIOS and reports PASS.
enum class Disc { Iso, BinCue, Chd };

class IntroWithDemoDisc : public IntroFromReset, public ::testing::WithParamInterface<Disc> {
protected:
    // False when the build made no disc of this kind (no chdman for a CHD).
    bool insert() {
        const std::string stem = std::string(ZENDREL_DEMO_DIR) + "/zendrel-demo";
        const std::string disc = stem + (GetParam() == Disc::Iso      ? ".iso"
                                         : GetParam() == Disc::BinCue ? ".cue"
                                                                      : ".chd");
        if (!std::ifstream(disc).good()) {
            if (GetParam() != Disc::Chd) ADD_FAILURE() << "the build did not make " << disc;
            return false;
        }
        cdrom_init(nullptr);
        cdrom_init(disc.c_str());
        EXPECT_EQ(cdrom_has_disc(), 1) << disc;
        // The serial port with a fresh card in the first slot, as the program
        // has them, for TEST.EXE's memory-card step.
        cards_ = (std::filesystem::temp_directory_path() / ("zendrel-intro-cards-" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(cards_);
        memcard_init_slots(cards_.c_str(), nullptr);
        sio_init();
        return true;
    }
    void TearDown() override {
        IntroFromReset::TearDown();
        if (!cards_.empty()) std::filesystem::remove_all(cards_);
    }
    std::string cards_;
};

TEST_P(IntroWithDemoDisc, TheCheckFinishesTheClosingPlaysAndTheShellReturnsToBootTheDisc) {
    if (!insert()) GTEST_SKIP() << "no CHD: chdman was not found (scripts/setup.sh installs it)";
    if (HasFailure()) return;
    g_stop_at_verdict = true;
    boot(3000);
    ASSERT_TRUE(g_shell.entered);
    ASSERT_TRUE(g_shell.music_stopped) << "TTY: " << duart_text();
    ASSERT_TRUE(g_shell.returned);
    const u32 R = g_shell.rate;
    ASSERT_EQ(R, 60u);

    // The check finished: the second text follows the first on the TTY.
    const std::string tty = duart_text();
    const size_t started = tty.find("Boot shell: intro started\r"),
                 finished = tty.find("Boot shell: disc check finished\r");
    ASSERT_NE(finished, std::string::npos) << tty;
    EXPECT_LT(started, finished);
    EXPECT_EQ(g_shell.outcome_seen, 1u);
    EXPECT_EQ(g_shell.closing_requested, 1u);

    // The closing frames: probe k of the closing is closing frame c = k.
    std::vector<Probe> closing;
    for (const Probe& p : g_probes)
        if (p.closing_counter != 0) closing.push_back(p);
    ASSERT_EQ(closing.size(), 4 * R) << "closing frames 0 to 4R - 1 draw; 4R stops and returns";
    for (u32 c = 0; c < 4 * R; ++c) ASSERT_EQ(closing[c].closing_counter, c + 1) << c;
    EXPECT_GT(closing[0].frame_counter, R) << "the closing begins after the opening second";
    // Scheme 1 in its first second: the face colours reach (0x24, 0x5B, 0x00)
    // and (0x98, 0xE0, 0x9B).
    EXPECT_EQ(closing[R - 1].shade, 0x005B24u);
    EXPECT_EQ(closing[R - 1].lit, 0x9BE098u);
    // Scheme 3 in the second: every colour climbs towards white; scheme 4 in
    // the third and fourth: down to black.
    for (u32 c = R; c < 4 * R; ++c) {
        SCOPED_TRACE(c);
        for (u32 sh = 0; sh < 24; sh += 8)
            for (u32 Probe::*colour : {&Probe::shade, &Probe::lit, &Probe::background}) {
                const u32 now = channel(closing[c].*colour, sh), before = channel(closing[c - 1].*colour, sh);
                if (c < 2 * R) {
                    EXPECT_GE(now, before);
                } else {
                    EXPECT_LE(now, before);
                }
            }
    }
    for (u32 Probe::*colour : {&Probe::shade, &Probe::lit, &Probe::background}) {
        for (u32 sh = 0; sh < 24; sh += 8) EXPECT_GE(channel(closing[2 * R - 1].*colour, sh), 0xF0u);
        EXPECT_EQ(closing[4 * R - 1].*colour, 0u);
    }
    // The spins speed up by 2503 a frame on every axis, except while a
    // restart's spin tweens run: scheme 1's from closing frame 0, and scheme
    // 4's from frame 2R (it gives the spin records their step again, towards
    // the targets scheme 1 left), each done within a quarter second.
    for (u32 c = R / 2; c < 4 * R; ++c)
        for (u32 axis = 0; axis < 3; ++axis)
            if (c <= 2 * R || c >= 2 * R + R / 2) {
                ASSERT_EQ(closing[c].spin[axis] - closing[c - 1].spin[axis], 2503u)
                    << "frame " << c << " axis " << axis;
            }
    for (u32 axis = 0; axis < 3; ++axis) EXPECT_EQ(g_shell.accel[axis], 2503u);

    // The music stops in closing frame 4R, after the last drawn frame, and
    // the shell returns: v0 = 0, the boot main's s0 and stack intact.
    EXPECT_EQ(g_shell.stop_closing_counter, 4 * R + 1);
    EXPECT_EQ(g_shell.stop_probes, (u32)g_probes.size()) << "no frame drawn after the stop";
    EXPECT_EQ(g_shell.v0, 0u);
    EXPECT_EQ(g_shell.s0, 0xBF800000u);
    EXPECT_EQ(g_shell.sp_after, g_shell.sp);

    // The boot goes on to TEST.EXE, which checks the BIOS and shows PASS.
    EXPECT_EQ(ram32(kTestResult), 0x600Du) << "TEST.EXE ran to its end";
    EXPECT_EQ(ram32(kTestResult + 0x60), 1u) << "PASS";
}

INSTANTIATE_TEST_SUITE_P(Discs, IntroWithDemoDisc, ::testing::Values(Disc::Iso, Disc::BinCue, Disc::Chd),
                         [](const ::testing::TestParamInfo<Disc>& i) {
                             return i.param == Disc::Iso ? "Iso" : i.param == Disc::BinCue ? "BinCue" : "Chd";
                         });

}  // namespace
}  // namespace bios_test
