#include "standin_child.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "debug/crash/crash_report.h"
#include "host/startup/startup.h"
#include "runtime/cpu/cpu_state.h"
#include "runtime/memory/memory.h"
#include "trace/hooks.h"

// This program records MMIO accesses: the MMIO paths call its recorders.
namespace {
[[maybe_unused]] const bool s_mmio_recorder_armed = (g_mmio_trace_armed = 1, true);
}  // namespace

namespace fs = std::filesystem;

namespace standin_child {

std::string tty;

int run_startup(const fs::path& folder, const fs::path& dir, const std::string& disc, bool headless) {
    if (chdir(folder.c_str()) != 0) std::_Exit(90);
    std::freopen("stdout.txt", "w", stdout);
    std::freopen("stderr.txt", "w", stderr);
    std::vector<std::string> args = {"zendrel", "--bios", ZENDREL_OPENBIOS_IMAGE, "--game",
                                     (dir / "game.toml").string(), "--disc", (dir / disc).string(),
                                     "--memcard-dir", (folder / "cards").string()};
    if (headless) args.insert(args.begin() + 1, "--headless");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return SDL_main((int)args.size(), argv.data());
}

namespace {
constexpr u32 kFrameCounter = 0x8007BB20u, kConfirmArmed = 0x8007B8C8u, kLoadingFlag = 0x8007B8BCu,
              kStartCountdown = 0x8007BB0Cu, kEventCountdown = 0x8007BB34u;
s32 word(u32 a) { return (s32)psx_read_word(a); }
}  // namespace

uint16_t RoadPads::next() {
    ++since_;
    const u32 fc = psx_read_word(kFrameCounter);
    switch (phase_) {
    case kBoot:
        if (tty.find("lib CD library 1.0") != std::string::npos && fc >= 60 && fc < 4096 && word(kConfirmArmed) == 1)
            phase_ = kTitle, since_ = 0;
        return 0xFFFF;
    case kTitle:
        if (since_ > 4 && fc > 0 && fc < 30 && word(kLoadingFlag) == 0) phase_ = kCountdown;
        return since_ <= 4 ? 0xBFFF : 0xFFFF;  // Cross
    case kCountdown:
        if (word(kStartCountdown) <= 0 && word(kEventCountdown) <= 0) phase_ = kPlay, since_ = 0;
        return 0xFFFF;
    case kPlay:
        return 0xFFFF;
    }
    return 0xFFFF;
}

}  // namespace standin_child

// The TTY: the DUART's data port in expansion region 2.
extern "C" void debug_server_trace_mmio_write(u32 addr, u32 value, u32 size) {
    if (addr == 0x1F802002u && size == 8) standin_child::tty.push_back((char)value);
}

// The crash handlers, reached through the linker's wrap of the C++ symbol
// psx_crash_trace_install_handlers(): installed as the program does, then the
// diagnostics go to the child's working folder (the test's own), not to the
// folder beside the test program that other tests share.
extern "C" void __real__Z32psx_crash_trace_install_handlersv();
extern "C" void __wrap__Z32psx_crash_trace_install_handlersv() {
    __real__Z32psx_crash_trace_install_handlersv();
    if (!diagnostics_set_folder(fs::current_path().c_str())) std::_Exit(91);
}
