#include "runtime/kit_timing/timing_road.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devices/sio/sio.h"
#include "game/standin_child.h"
#include "host/savestate/savestate.h"
#include "host/startup/startup.h"
#include "host/startup/startup_test_util.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "trace/hooks.h"

namespace kit_timing {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kIntroVblanks = 240, kDemoVblanks = 240, kPlayVblanks = 90, kRoadLimit = 4000;

int g_road = -1;  // the road this child runs; -1 outside a child
unsigned g_vblanks = 0;
u64 g_hash = 1469598103934665603ull;
u32 g_polls = 0, g_accesses = 0;
std::ostringstream g_text;

// Takes the low byte first and all eight bytes even of a 32-bit value, so each value weighs the
// same. The xor comes before the multiply, which makes the hash depend on the order of events.
// Changing any of this changes every recorded line.
void mix(u64 v) {
    for (int i = 0; i < 8; ++i) g_hash = (g_hash ^ ((v >> (8 * i)) & 0xFFu)) * 1099511628211ull;
}

// The cycle count is read at the call, so a note before and one after a real entry also catch the
// cycles spent inside it.
void note(u32 kind, u32 a, u32 b) {
    if (g_road < 0) return;
    mix(kind);
    mix(a);
    mix(b);
    mix(psx_get_cycle_count());
}

// The line of a vertical blank; the records start again.
void note_vblank() {
    char line[256];
    // The cycle count is the running total, not the blank's share, so a shift in one blank shows
    // in the lines after it too.
    std::snprintf(line, sizeof line, "%u %u %016llx %llu %08X %08X %08X %08X %08X\n", g_polls, g_accesses,
                  (unsigned long long)g_hash, (unsigned long long)psx_get_cycle_count(),
                  netplay_core_digest(debug_cpu_ptr), netplay_cdrom_digest(), netplay_spu_digest(),
                  netplay_dma_digest(), netplay_av_digest());
    g_text << line;
    g_hash = 1469598103934665603ull;
    g_polls = g_accesses = 0;
}

[[noreturn]] void finish() {
    // The temporary stream is closed at the end of this statement. That matters because _Exit
    // flushes no streams and runs no destructors, which also keeps the test program's own exit
    // work out of the child.
    std::ofstream("timing.txt") << g_text.str();
    std::_Exit(0);
}

// The stand-in road's pads, then play from the end of the start countdown.
standin_child::RoadPads g_pads;

u16 standin_pad() {
    const u16 pad = g_pads.next();
    // The blank's line is already in g_text here, so ending now loses nothing.
    if (g_pads.phase() == standin_child::RoadPads::kPlay && g_pads.since() >= kPlayVblanks) finish();
    return pad;
}

// Both start-up routines are left through finish() when the road succeeds. Coming back from one
// means the road ended early, hence the nonzero codes after them.
[[noreturn]] void run_child(Road road, const fs::path& folder) {
    g_road = road;
    if (road == kStandin) {
        standin_child::run_startup(folder, ZENDREL_STANDIN_DIR);
        std::_Exit(3);
    }
    // Must come before the reopened streams and timing.txt, whose names are relative to the
    // working folder.
    if (chdir(folder.c_str()) != 0) std::_Exit(90);
    std::freopen("stdout.txt", "w", stdout);
    std::freopen("stderr.txt", "w", stderr);
    std::vector<std::string> args = {"zendrel", "--headless", "--bios", ZENDREL_OPENBIOS_IMAGE};
    if (road == kDemo)
        for (const char* a : {"--game", ZENDREL_DEMO_DIR "/game.toml", "--disc", ZENDREL_DEMO_DIR "/zendrel-demo.iso"})
            args.push_back(a);
    args.push_back("--memcard-dir");
    args.push_back((folder / "cards").string());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not grow or change from here on.
    // The closing null is not counted in the size passed on.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    SDL_main((int)args.size(), argv.data());
    std::_Exit(4);
}

}  // namespace

const char* road_name(Road road) { return road == kIntro ? "intro" : road == kDemo ? "demo" : "standin"; }

fs::path golden_path(Road road) {
    return fs::path(ZENDREL_SOURCE_DIR) / "tests/fixtures/kit_timing" / (std::string(road_name(road)) + ".txt");
}

std::string record_road(Road road, const fs::path& folder) {
    // Without this a child that failed to write could leave an earlier run's text to be read as
    // its own.
    fs::remove(folder / "timing.txt");
    // The child inherits unflushed output, and its freopen would write that text a second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) run_child(road, folder);
    int status = 0;
    // Every failure gives the same empty text: no fork, a signal, or any nonzero exit code.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "";
    return startup_test::read_text(folder / "timing.txt");
}

}  // namespace kit_timing

using kit_timing::note;

// The interrupt polls, through the linker's wraps of the two check entries.
// The inline answers are kept off (their ready bits cleared after each real
// entry, and switched off for the polls inside one), so that every poll
// reaches these entries.
extern "C" void __real_psx_check_interrupts_at(CPUState* ctx, u32 resume);
// One poll is counted but two notes are taken: the resume address going in, and the pc that
// execution goes on at coming out.
extern "C" void __wrap_psx_check_interrupts_at(CPUState* ctx, u32 resume) {
    g_psx_irq_quick.f.inline_off = 1;
    if (kit_timing::g_road >= 0) ++kit_timing::g_polls;
    note(1, resume, 0);
    __real_psx_check_interrupts_at(ctx, resume);
    g_psx_irq_quick.f.linked = 0;
    note(2, ctx->pc, 0);
}
extern "C" void __real_psx_check_interrupts(CPUState* ctx);
extern "C" void __wrap_psx_check_interrupts(CPUState* ctx) {
    g_psx_irq_quick.f.inline_off = 1;
    if (kit_timing::g_road >= 0) ++kit_timing::g_polls;
    note(3, ctx->pc, 0);
    __real_psx_check_interrupts(ctx);
    g_psx_irq_quick.f.linked = 0;
    note(4, ctx->pc, 0);
}

// Device-register accesses, through the linker's wraps of the register file's entries.
#define KIT_TIMING_READ(bits)                                      \
    extern "C" u32 __real_mmio_read##bits(u32 addr);               \
    extern "C" u32 __wrap_mmio_read##bits(u32 addr) {              \
        if (kit_timing::g_road >= 0) ++kit_timing::g_accesses;     \
        note(0x10 + bits, addr, 0);                                \
        const u32 v = __real_mmio_read##bits(addr);                \
        note(0x40 + bits, addr, v);                                \
        return v;                                                  \
    }
// The value is known beforehand, so one note before the store is enough; a read needs a second
// note for its result.
#define KIT_TIMING_WRITE(bits)                                     \
    extern "C" void __real_mmio_write##bits(u32 addr, u32 value);  \
    extern "C" void __wrap_mmio_write##bits(u32 addr, u32 value) { \
        if (kit_timing::g_road >= 0) ++kit_timing::g_accesses;     \
        note(0x80 + bits, addr, value);                            \
        __real_mmio_write##bits(addr, value);                      \
    }
// The width is part of the tag: a 32-bit read notes 0x30 and 0x60, a 16-bit one 0x20 and 0x50, an
// 8-bit one 0x18 and 0x48. Writes give 0xA0, 0x90 and 0x88, so no two kinds share a tag, nor any
// with the polls' 1 to 4.
KIT_TIMING_READ(32)
KIT_TIMING_READ(16)
KIT_TIMING_READ(8)
KIT_TIMING_WRITE(32)
KIT_TIMING_WRITE(16)
KIT_TIMING_WRITE(8)

// A fatal halt ends the child with an error.
extern "C" void __wrap_psx_fatal_halt(const char*) { std::_Exit(2); }

// The host's vertical-blank callback, then the road's line and pads.
extern "C" void __real__Z18sdl_vblank_presentv();
// The name is the mangled form of sdl_vblank_present(), because the linker wraps symbols, not C++
// names.
extern "C" void __wrap__Z18sdl_vblank_presentv() {
    using namespace kit_timing;
    // Runs first, so the digests in the line include whatever the callback changes.
    __real__Z18sdl_vblank_presentv();
    if (g_road < 0) return;
    note_vblank();
    ++g_vblanks;
    if (g_road == kStandin)
        sio_set_pad_state_slot(0, standin_pad());
    else if (g_vblanks >= (g_road == kIntro ? kIntroVblanks : kDemoVblanks))
        finish();
    if (g_vblanks > kRoadLimit) std::_Exit(5);
}
