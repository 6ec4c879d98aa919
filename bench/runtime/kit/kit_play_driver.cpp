// Stand-in play for instruction counts (see CMakeLists.txt): the program's
// start-up routine in this process, the title left with Cross, then the play.
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "devices/sio/sio.h"
#include "game/sdk_pad/pad_lib.h"
#include "game/standin_child.h"
#include "runtime/cpu/device_sync.h"
#include "runtime/cpu/translated_kit.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

namespace {

constexpr double kCpuHz = 33868800.0;
standin_child::RoadPads g_pads;
int g_blanks = 1800;
// Counter values at the start of play. The counters also run during start-up and the title, so the
// report subtracts these.
u64 g_guest0 = 0, g_cycle0 = 0;
// The forward ordering-table clear (func_8002B048): calls and guest
// instructions in play, counted around each call through the dispatch table.
u64 g_clear_calls = 0, g_clear_guest = 0;
bool g_playing = false;
u64 g_services0 = 0, g_one_step0 = 0, g_lazy0 = 0, g_kept_syncs0 = 0, g_steps0[kPsxDevCount] = {};
u64 g_ack_bulk0 = 0;
std::chrono::steady_clock::time_point g_t0;

// Runs inside the vertical-blank hook, deep in the guest's call stack, so it ends the process with
// _Exit instead of unwinding; that skips stdio's flushing at exit, hence the explicit fclose
// before it.
[[noreturn]] void finish() {
    // Dumped first, so that the report's own formatting and file work stay out of the "play"
    // profile.
    CALLGRIND_DUMP_STATS_AT("play");
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_t0).count();
    const u64 guest = g_psx_kit_guest_instructions - g_guest0, cycles = psx_get_cycle_count() - g_cycle0;
    FILE* f = std::fopen("play.txt", "w");
    if (!f) std::_Exit(5);
    std::fprintf(f, "play vblanks %d\nguest instructions of translated code %llu (%.0f per vblank)\n", g_blanks,
                 (unsigned long long)guest, (double)guest / g_blanks);
    // Guest seconds over host seconds: 67737600 cycles are 2 guest seconds, and run in 0.5 host
    // seconds they give 4.00.
    std::fprintf(f, "guest cycles %llu, host seconds %.3f, ratio to real time %.2f\n", (unsigned long long)cycles,
                 s, cycles / kCpuHz / s);
    std::fprintf(f, "guest instructions of the ordering-table clear (func_8002B048) %llu in %llu calls\n",
                 (unsigned long long)g_clear_guest, (unsigned long long)g_clear_calls);
    const u64 services = g_psx_device_services - g_services0, one_step = g_psx_device_one_step_services - g_one_step0;
    std::fprintf(f, "device services %llu (%.1f per vblank): full %llu, one-step %llu (lazy %llu)\n",
                 (unsigned long long)(services + one_step), (double)(services + one_step) / g_blanks,
                 (unsigned long long)services, (unsigned long long)one_step,
                 (unsigned long long)(g_psx_device_lazy_services - g_lazy0));
    std::fprintf(f, "syncs from the kept next event, no service: %llu\n",
                 (unsigned long long)(g_psx_device_kept_event_syncs - g_kept_syncs0));
    std::fprintf(f, "turns of the pad acknowledge wait run in bulk: %llu\n",
                 (unsigned long long)(g_pad_ack_wait_bulk_turns - g_ack_bulk0));
    // Indexed by device number, so the order must match that of g_psx_device_steps; a device added
    // without a name here would pass a null pointer to %s.
    static const char* const kNames[kPsxDevCount] = {"serial port", "CD-ROM", "DMA", "root counters", "VBlank"};
    for (int d = 0; d < kPsxDevCount; ++d)
        std::fprintf(f, "%s steps %llu\n", kNames[d], (unsigned long long)(g_psx_device_steps[d] - g_steps0[d]));
    std::fclose(f);
    std::_Exit(0);
}

// Called once per vertical blank. The blank on which play begins records the baselines, and the
// one where since() equals g_blanks ends the run, so this call does not return then.
u16 step() {
    const u16 pad = g_pads.next();
    if (g_pads.play_began()) {
        g_guest0 = g_psx_kit_guest_instructions;
        g_cycle0 = psx_get_cycle_count();
        g_services0 = g_psx_device_services;
        g_one_step0 = g_psx_device_one_step_services;
        g_lazy0 = g_psx_device_lazy_services;
        g_kept_syncs0 = g_psx_device_kept_event_syncs;
        g_ack_bulk0 = g_pad_ack_wait_bulk_turns;
        for (int d = 0; d < kPsxDevCount; ++d) g_steps0[d] = g_psx_device_steps[d];
        g_playing = true;
        // Zeroed after the baselines are copied, so the profile leaves out the start-up, the title
        // and the copying itself.
        CALLGRIND_ZERO_STATS;
        g_t0 = std::chrono::steady_clock::now();
    } else if (g_pads.phase() == standin_child::RoadPads::kPlay && g_pads.since() == (unsigned)g_blanks) {
        finish();
    }
    return pad;
}

}  // namespace

// Exit codes: 0 from finish, 2 for a blank count that is not positive (atoi also gives 0 for text
// that is no number), 3 if the start-up returns before play is over, 4 for a fatal halt, 5 if
// play.txt cannot be opened.
int main(int argc, char** argv) {
    if (argc > 1) g_blanks = std::atoi(argv[1]);
    if (g_blanks <= 0) return 2;
    namespace fs = std::filesystem;
    // The process id in the name gives runs going on side by side a folder each.
    const fs::path folder = fs::absolute(fs::current_path() / ("kit_play_" + std::to_string(getpid())));
    fs::create_directories(folder);
    standin_child::run_startup(folder, ZENDREL_STANDIN_DIR);
    return 3;
}

// A fatal halt ends the run with an error.
extern "C" void __wrap_psx_fatal_halt(const char*) { std::_Exit(4); }

extern "C" void __real_func_8002B048(CPUState* ctx);
// The __wrap_ and __real_ names follow the linker's --wrap option: calls to the symbol arrive
// here, and __real_ reaches the wrapped routine. The count is a difference around the call, so it
// includes translated code the routine itself runs.
extern "C" void __wrap_func_8002B048(CPUState* ctx) {
    const u64 before = g_psx_kit_guest_instructions;
    __real_func_8002B048(ctx);
    if (g_playing) {
        ++g_clear_calls;
        g_clear_guest += g_psx_kit_guest_instructions - before;
    }
}

extern "C" void __real__Z18sdl_vblank_presentv();
// The suffix is the mangled name of sdl_vblank_present(), since --wrap works on linker symbols.
// The pad state is set after the present, once per blank, and this call is what drives step and so
// the whole run.
extern "C" void __wrap__Z18sdl_vblank_presentv() {
    __real__Z18sdl_vblank_presentv();
    sio_set_pad_state_slot(0, step());
}
