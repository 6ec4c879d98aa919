// The top-level loop on the stand-in disc with the real devices, through the
// program's start-up routine in a child process (as the stand-in road test
// runs it): the BIOS boots MAIN.EXE, main and the game's initialisation run
// translated, the title screen is left with a scripted press of its confirm
// button (Cross), the loop starts a game and plays frames. The pads are
// driven through the host's pad path: the serial port's pad state, set at
// every vertical blank after the host's own sampling. The road only reads
// guest RAM; the one store is the image screen's schedule (step 3).
//
// The road, at the host's vertical blanks:
//   1. play: the frame counter advances by one per two vertical blanks;
//   2. Start: the pause flag goes on and the pause banner's strip stands in
//      VRAM (its texels of texture 6 as the GPU holds them, tinted by the
//      banner's colour); Start again: the pause flag goes off;
//   3. at the entity state machine's entry the road schedules an image
//      screen (kind 4), as the game's routines schedule transitions, and the
//      translated state machine runs on; the loop names GAM01.PIC from the game-state record's name fields,
//      loads it from the disc's prepared data file and shows it in both
//      display buffers; Cross ends it and the loop goes back to the front end.
//
// Every routine on this road runs translated: a call into one without a
// translation would end in the fatal halt, which fails the road.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "debug/crash/crash_report.h"
#include "debug/commands/trace_hooks.h"
#include "devices/sio/sio.h"
#include "gpu/gpu_display.h"
#include "host/startup/startup.h"
#include "host/startup/startup_test_util.h"
#include "standin_child.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/memory/memory.h"

namespace {

namespace fs = std::filesystem;
using startup_test::read_bytes;
using startup_test::read_text;

// Guest words the road reads.
constexpr u32 kFrameCounter = 0x8007BB20u, kPause = 0x8007B8F8u, kStartCountdown = 0x8007BB0Cu,
              kEventCountdown = 0x8007BB34u, kTransitionCountdown = 0x8007BB44u, kTransitionKind = 0x8007BAB0u,
              kLoadingFlag = 0x8007B8BCu, kUploadBusy = 0x8007B914u, kNameBuffer = 0x8008B9E8u,
              kPageIds = 0x8007BBA8u, kClutIds = 0x80084F90u, kWidth = 0x8007B980u, kHeight = 0x8007B970u;
// Pad words of the serial port (active low): Cross and Start.
constexpr u16 kNone = 0xFFFF, kCross = 0xBFFF, kStart = 0xFFF7;

// The entity state machine's body, at whose entry the road schedules the
// image screen.
constexpr u32 kStateMachine = 0x8001C128u;

enum Phase { kBoot, kTitle, kPlay, kPaused, kResumed, kImage, kShown, kAfter, kDone };

std::ostringstream g_log;  // the child's findings, one "key value" line each
Phase g_phase = kBoot;
bool g_scheduled = false;
PsxBiosHleHook g_next_hook = nullptr;

void write_log() { std::ofstream("road.txt") << g_log.str(); }

void dump_vram(const char* name) {
    std::ofstream(name, std::ios::binary).write((const char*)gpu_get_vram(), 1024 * 512 * 2);
}

std::string guest_text(u32 a) {
    std::string s;
    for (u32 i = 0; i < 32; ++i) {
        const char c = (char)psx_read_byte(a + i);
        if (!c) break;
        s.push_back(c);
    }
    return s;
}

// Once the road asks for it, the entity state machine's entry schedules the
// image screen as the game's routines schedule transitions (kind and
// countdown together), then the translated state machine runs.
int schedule_hook(CPUState* ctx, u32 phys) {
    const u32 a = 0x80000000u | phys;
    if (a == kStateMachine && g_phase == kImage && !g_scheduled) {
        psx_write_word(kTransitionKind, 4);
        psx_write_word(kTransitionCountdown, 16);
        g_scheduled = true;
        g_log << "image_scheduled\n";
    }
    return g_next_hook ? g_next_hook(ctx, phys) : 0;
}

s32 word(u32 a) { return (s32)psx_read_word(a); }

// One step of the road per vertical blank; returns the pad word to hold.
u16 road_step() {
    static int since = 0, pace = 0;
    static std::vector<u32> counters;
    static bool busy_seen = false;
    ++since;
    auto next = [&](Phase p) {
        g_phase = p;
        since = 0;
    };
    const u32 fc = psx_read_word(kFrameCounter);
    switch (g_phase) {
    case kBoot:  // the title's frame loop has run past its fade (43 frames at one blank each)
        if (standin_child::tty.find("lib CD library 1.0") != std::string::npos && fc >= 60 && fc < 4096) next(kTitle);
        return kNone;
    case kTitle: {  // Cross: the menu's first item starts a game; the play set-up clears the counter
        const u16 pad = since <= 4 ? kCross : kNone;
        if (since > 4 && fc > 0 && fc < 30 && word(kLoadingFlag) == 0) {
            g_log << "play_started\n";
            next(kPlay);
        }
        return pad;
    }
    case kPlay:
        if (pace < 40) counters.push_back(fc), ++pace;
        if (pace == 40) {
            g_log << "pace";
            for (u32 c : counters) g_log << " " << c;
            g_log << "\n";
            ++pace;
        }
        // Start counts once the start countdown and the event after it are over.
        if (pace > 40 && word(kStartCountdown) <= 0 && word(kEventCountdown) <= 0 &&
            word(kTransitionCountdown) <= 0) {
            dump_vram("before.vram");
            next(kPaused);
        }
        return kNone;
    case kPaused: {
        const u16 pad = since <= 6 ? kStart : kNone;
        if (since == 30) {
            dump_vram("paused.vram");
            g_log << "paused " << word(kPause) << "\n"
                  << "screen " << (s16)psx_read_half(kWidth) << " " << (s16)psx_read_half(kHeight) << "\n"
                  << "texture6 " << psx_read_half(kPageIds + 12) << " " << psx_read_half(kClutIds + 12) << "\n";
            next(kResumed);
        }
        return pad;
    }
    case kResumed: {
        const u16 pad = since <= 6 ? kStart : kNone;
        if (since == 30) {
            g_log << "resumed " << word(kPause) << "\n";
            next(kImage);
        }
        return pad;
    }
    case kImage:  // scheduled at the state machine's entry; the picture is loaded and copied
        if (guest_text(kNameBuffer) == "GAM01.PIC") {
            if (word(kUploadBusy) == 1) busy_seen = true;
            if (busy_seen && word(kUploadBusy) == 0) {
                g_log << "image_named " << guest_text(kNameBuffer) << "\n";
                next(kShown);
            }
        }
        if (since > 2000) g_log << "image_timeout\n", next(kDone);
        return kNone;
    case kShown:  // within the screen's 50-blank hold
        if (since == 10) {
            dump_vram("image.vram");
            next(kAfter);
        }
        return kNone;
    case kAfter: {  // Cross ends the wait; the game start runs the front end again
        const u16 pad = since <= 120 ? kCross : kNone;
        if (guest_text(kNameBuffer).rfind("GAMGLYPH", 0) == 0) {
            g_log << "front_end_again " << since << "\n";
            next(kDone);
        }
        if (since > 2000) g_log << "front_end_timeout\n", next(kDone);
        return pad;
    }
    case kDone:
        break;
    }
    return kNone;
}

[[noreturn]] void run_road(const fs::path& folder, const fs::path& dir) {
    const int rc = standin_child::run_startup(folder, dir);
    g_log << "startup_returned " << rc << "\n";
    write_log();
    std::_Exit(4);
}

}  // namespace

// A fatal halt (a routine without a translation) ends the child.
extern "C" void __wrap_psx_fatal_halt(const char* message) {
    g_log << "halt " << (message ? message : "") << "\n"
          << "halt_frame " << psx_read_word(kFrameCounter) << "\n";
    write_log();
    std::_Exit(0);
}

// The host's vertical-blank callback: the frame as the program runs it (the
// host samples the pads, headless: none held), then the road's pad word.
// The schedule hook goes in at the first vertical blank, long before the game runs.
extern "C" void __real__Z18sdl_vblank_presentv();
extern "C" void __wrap__Z18sdl_vblank_presentv() {
    __real__Z18sdl_vblank_presentv();
    static bool hooked = false;
    if (!hooked) {
        g_next_hook = g_psx_bios_hle_hook;
        g_psx_bios_hle_hook = schedule_hook;
        hooked = true;
    }
    sio_set_pad_state_slot(0, road_step());
    static int vblanks = 0;
    if (g_phase == kDone || ++vblanks > 20000) {
        if (g_phase != kDone) g_log << "road_timeout\n";
        write_log();
        std::_Exit(0);
    }
}

namespace {

using standin_child::lines_of;
using standin_child::numbers;

u16 px(const std::vector<u8>& vram, int x, int y) {
    return (u16)(vram[2 * (y * 1024 + x)] | vram[2 * (y * 1024 + x) + 1] << 8);
}

// A texel of an 8-bit texture as the GPU holds it: page and CLUT ids of the
// primitive fields (page x / 64 in bits 0-3, y / 256 in bit 4; CLUT x / 16 in
// bits 0-5, y in bits 6-14).
u16 texel8(const std::vector<u8>& vram, u16 page, u16 clut, int u, int v) {
    const int tx = (page & 15) * 64, ty = ((page >> 4) & 1) * 256;
    const u16 pair = px(vram, tx + u / 2, ty + v);
    const int index = (u & 1) ? pair >> 8 : pair & 0xFF;
    return px(vram, (clut & 63) * 16 + index, (clut >> 6) & 511);
}

// A texel tinted by a colour word (0x80 leaves a channel as it is).
u16 tinted(u16 t, u32 colour) {
    u16 out = t & 0x8000;
    for (int c = 0; c < 3; ++c) {
        const u32 k = (colour >> (8 * c)) & 0xFF;
        const u32 ch = std::min(31u, (((t >> (5 * c)) & 31u) * k) >> 7);
        out |= (u16)(ch << (5 * c));
    }
    return out;
}

// The picture's pixels as the prepared data file on the disc holds them: the
// directory entry of the name, then the TIM's image block.
std::vector<u16> picture_from_disc(const fs::path& prepared, const std::string& name, int* w, int* h) {
    const std::vector<unsigned char> d = read_bytes(prepared);
    auto u32at = [&](size_t o) { return (u32)(d[o] | d[o + 1] << 8 | d[o + 2] << 16 | (u32)d[o + 3] << 24); };
    for (size_t e = 0; e + 40 <= 0x2990 && e + 40 <= d.size(); e += 40) {
        if (std::string((const char*)&d[e]) != name) continue;
        const u32 off = u32at(e + 0x20);
        if (off + 20 > d.size() || u32at(off) != 0x10 || u32at(off + 4) != 2) return {};
        *w = d[off + 16] | d[off + 17] << 8;
        *h = d[off + 18] | d[off + 19] << 8;
        std::vector<u16> out;
        for (int i = 0; i < *w * *h && off + 20 + 2 * i + 1 < d.size(); ++i)
            out.push_back((u16)(d[off + 20 + 2 * i] | d[off + 21 + 2 * i] << 8));
        return out;
    }
    return {};
}

TEST(LoopRoad, PlaysFramesPausesAndShowsTheImageScreenOnTheStandinDisc) {
    const fs::path folder = startup_test::work_folder("loop_road");
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(run_road(folder, ZENDREL_STANDIN_DIR), ::testing::ExitedWithCode(0), "");
    const std::string log = read_text(folder / "road.txt");
    ASSERT_EQ(log.find("halt "), std::string::npos) << log;
    ASSERT_EQ(log.find("timeout"), std::string::npos) << log;
    ASSERT_NE(log.find("play_started\n"), std::string::npos) << log;

    // Frame pacing: at frame step 2 every frame lasts two vertical blanks.
    const std::vector<std::string> pace = lines_of(log, "pace");
    ASSERT_EQ(pace.size(), 1u) << log;
    const std::vector<long> fc = numbers(pace[0]);
    ASSERT_EQ(fc.size(), 40u);
    for (size_t i = 0; i + 2 < fc.size(); ++i)
        EXPECT_EQ(fc[i + 2], fc[i] + 1) << "vertical blanks " << i << " and " << i + 2 << ": " << pace[0];

    // The pause toggles on and off with one Start press each.
    EXPECT_EQ(lines_of(log, "paused"), std::vector<std::string>{"1"}) << log;
    EXPECT_EQ(lines_of(log, "resumed"), std::vector<std::string>{"0"}) << log;

    // The pause banner's full-width strip: (0, H/2 - 18), W x 34, from texture
    // 6's column u = 168 over v = 136 .. 183, tinted 0x408040. Lines inside
    // one tile row each, and the columns beside the 256-wide centre quad.
    const std::vector<long> screen = numbers(lines_of(log, "screen").at(0));
    const std::vector<long> tex6 = numbers(lines_of(log, "texture6").at(0));
    ASSERT_EQ(screen, (std::vector<long>{368, 240}));
    const std::vector<u8> before = read_bytes(folder / "before.vram");
    const std::vector<u8> paused = read_bytes(folder / "paused.vram");
    ASSERT_EQ(before.size(), 1024u * 512u * 2u);
    ASSERT_EQ(paused.size(), before.size());
    const int top = 240 / 2 - 18;
    struct Line {
        int dy, v;  // line in the strip, the texel row it samples
    };
    for (const Line& l : {Line{1, 137}, Line{11, 151}, Line{23, 167}, Line{31, 178}}) {
        const u16 want = tinted(texel8(before, (u16)tex6[0], (u16)tex6[1], 168, l.v), 0x408040u);
        int wrong = 0;
        for (int x = 0; x < 368; ++x) {
            if (x >= 56 && x < 56 + 256) continue;
            if (px(paused, x, top + l.dy) != want) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "strip line " << l.dy << ": want 0x" << std::hex << want << " got 0x"
                            << px(paused, 0, top + l.dy);
        EXPECT_NE(px(before, 0, top + l.dy), want) << "the strip was there before the pause";
    }
    // The strip ends at its 34 lines: each of its lines is one colour beside
    // the centre quad, and the lines just above and below are not the colour
    // of the strip's edge line next to them across that width. (They show
    // the play picture, which in play moves: the stage and the flyers are
    // drawn, and the camera still eases towards its focus point between the
    // frame before the pause and the paused one.)
    struct Edge {
        int dy, beside;  // the strip's edge line and the line outside next to it
    };
    for (const Edge& e : {Edge{0, -1}, Edge{33, 34}}) {
        const u16 colour = px(paused, 0, top + e.dy);
        int strip = 0, outside = 0;
        for (int x = 0; x < 368; ++x) {
            if (x >= 56 && x < 56 + 256) continue;
            strip += px(paused, x, top + e.dy) == colour;
            outside += px(paused, x, top + e.beside) == colour;
        }
        EXPECT_EQ(strip, 368 - 256) << "strip line " << e.dy;
        EXPECT_LT(outside, 368 - 256) << "the strip runs on into line " << e.beside;
    }

    // The image screen: the name from the record's fields, the picture of the
    // disc's file in both display buffers, then the front end again.
    EXPECT_EQ(lines_of(log, "image_named"), std::vector<std::string>{"GAM01.PIC"}) << log;
    int w = 0, h = 0;
    const std::vector<u16> pic =
        picture_from_disc(fs::path(ZENDREL_STANDIN_DIR) / "zendrel-standin-files" / "DATA" / "GAME.DAT", "GAM01.PIC",
                          &w, &h);
    ASSERT_EQ(w, 368);
    ASSERT_EQ(h, 240);
    ASSERT_EQ(pic.size(), 368u * 240u);
    const std::vector<u8> image = read_bytes(folder / "image.vram");
    ASSERT_EQ(image.size(), before.size());
    for (int buffer_y : {0, 256}) {
        int wrong = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 368; ++x) wrong += px(image, x, buffer_y + y) != pic[y * 368 + x];
        EXPECT_EQ(wrong, 0) << "display buffer at y " << buffer_y;
    }
    // Cross ends the wait at once (the 250-pass bound would take over 250 blanks).
    const std::vector<std::string> again = lines_of(log, "front_end_again");
    ASSERT_EQ(again.size(), 1u) << log;
    EXPECT_LT(std::stol(again[0]), 250) << log;
}

}  // namespace
