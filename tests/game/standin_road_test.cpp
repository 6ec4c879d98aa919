// The stand-in disc through the program's start-up routine, in a child
// process: the BIOS boots MAIN.EXE, the translated entry and main run, and
// the game reaches its title screen, where it waits for a button. Some frames
// into the title (at a vertical blank) the test takes over the
// booted machine and calls the game's string length and console print through
// the dispatcher: they run natively (the text guard accepts their code in RAM),
// give the right results, and the print's text reaches the BIOS TTY (the
// DUART's data port). Then one word of the string length is changed in RAM and
// the same call ends in a crash report naming the routine's address.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "debug/crash/crash_report.h"
#include "host/startup/startup.h"
#include "host/startup/startup_test_util.h"
#include "standin_child.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/traps.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/services/memory_services.h"

namespace {

namespace fs = std::filesystem;
using startup_test::read_text;

constexpr u32 kLength = 0x8002793Cu, kPrint = 0x8002797Cu, kText = 0x80100000u, kFormat = 0x80100100u;

int g_halts = 0;
std::ostringstream g_log;  // the child's findings, one "key value" per line

void write_log() {
    std::ofstream("road.txt") << g_log.str() << "tty " << standin_child::tty << "\n";
}

void poke_text(CPUState* ctx, u32 a, const std::string& s) {
    for (size_t i = 0; i <= s.size(); ++i) ctx->write8(a + (u32)i, i < s.size() ? (u8)s[i] : 0);
}

// A guest call from the host through the dispatcher: ra = 0 ends it. (The
// run loop would resume the booted guest thread instead.)
u32 guest_call(CPUState* ctx, u32 target, std::vector<u32> args) {
    psx_abnormal_stop_clear();
    g_psx_dispatch_depth = 0;
    g_psx_call_bail = 0;
    g_psx_cyc_bb_defer = 0;
    for (size_t i = 0; i < args.size() && i < 4; ++i) ctx->gpr[4 + i] = args[i];
    ctx->gpr[29] = 0x801FE000u;
    ctx->gpr[31] = 0;
    ctx->pc = target;
    psx_dispatch(ctx, target);
    return ctx->gpr[2];
}

// At the title screen: the calls through the dispatcher, then the changed
// word (whose call halts).
void road(CPUState* ctx) {
    g_log << "boot_tty " << standin_child::tty.size() << "\n";
    standin_child::tty.clear();  // from here: what the calls below send
    g_log << "native " << psx_game_text_native_ok(kLength) << psx_game_text_native_ok(kPrint) << "\n";
    poke_text(ctx, kText, "stand-in road");
    g_log << "length " << guest_call(ctx, kLength, {kText}) << "\n";
    poke_text(ctx, kFormat, "abc%d|%s|%5.2x\n");
    g_log << "print " << guest_call(ctx, kPrint, {kFormat, 7, kText, 0xAB}) << "\n";
    ctx->write32(0x80027950u, 0);  // one word of the string length's loop
    g_log << "native_after " << psx_game_text_native_ok(kLength) << "\n";
    write_log();
    guest_call(ctx, kLength, {kText});
    g_log << "returned\n";
    write_log();
    std::_Exit(3);
}

[[noreturn]] void run_road(const fs::path& folder, const fs::path& dir) {
    const int rc = standin_child::run_startup(folder, dir);
    g_log << "startup_returned " << rc << "\n";
    write_log();
    std::_Exit(4);
}

}  // namespace

// The crash report's halt, reached through the linker's wrap of
// psx_fatal_halt: it ends the child. Its first comes from the changed word of
// the road; one before the road means the game met a routine without a row.
extern "C" void __wrap_psx_fatal_halt(const char* message) {
    ++g_halts;
    g_log << "halt" << g_halts << " " << (message ? message : "") << "\n";
    std::fflush(stdout);
    write_log();
    std::_Exit(0);
}

// The host's vertical-blank callback, reached through the linker's wrap: the
// frame as the program runs it, and the road once the game's title screen has
// run for a while (its CD library start-up line on the TTY, then 120 frames).
extern "C" void __real__Z18sdl_vblank_presentv();
extern "C" void __wrap__Z18sdl_vblank_presentv() {
    __real__Z18sdl_vblank_presentv();
    static int frames_at_title = -1;
    if (frames_at_title < 0 && standin_child::tty.find("lib CD library 1.0") != std::string::npos) frames_at_title = 0;
    if (frames_at_title >= 0 && ++frames_at_title == 120) {
        char pc[16];
        std::snprintf(pc, sizeof pc, "0x%08X", debug_cpu_ptr->pc);
        g_log << "title " << pc << "\n";
        road(debug_cpu_ptr);
    }
}

namespace {

TEST(StandinRoad, AtTheTitleScreenRunsTheLibraryNativelyUntilItsCodeChanges) {
    const fs::path folder = startup_test::work_folder("standin_road");
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(run_road(folder, ZENDREL_STANDIN_DIR), ::testing::ExitedWithCode(0), "");
    const std::string log = read_text(folder / "road.txt");
    const std::string out = read_text(folder / "stdout.txt") + read_text(folder / "stderr.txt");
    EXPECT_NE(out.find("text image guard armed (0x80010000..0x8007C000, disc MAIN.EXE)"), std::string::npos) << out;
    EXPECT_NE(log.find("title "), std::string::npos) << "the road never reached the title screen\n" << log;
    EXPECT_NE(log.find("native 11\n"), std::string::npos) << log;
    EXPECT_NE(log.find("length 13\n"), std::string::npos) << log;
    EXPECT_NE(log.find("print 19\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("boot_tty 0\n"), std::string::npos) << "the BIOS's boot messages reach the TTY too";
    EXPECT_NE(log.find("tty abc7|stand-in road|   ab\r\n\n"), std::string::npos) << log;
    EXPECT_NE(log.find("native_after 0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("halt1 BREAK @ PC=0x8002793C"), std::string::npos) << log;
    EXPECT_EQ(log.find("returned"), std::string::npos) << log;
    EXPECT_NE(read_text(folder / "psx_crash.txt").find("0x8002793C"), std::string::npos);
}

}  // namespace
