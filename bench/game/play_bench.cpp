// Play on the stand-in disc, headless with the software renderer at 1x: the
// program's start-up routine in a child process boots the disc, leaves the
// title with Cross (through the serial port's pad state, as the end-to-end
// road does) and, once the start countdown is over, plays 1800 vertical
// blanks. "realtime_ratio" is the console's seconds of those blanks (at the
// vertical-blank rate of the video mode the machine runs: 50 Hz PAL, 60 Hz
// NTSC) over the host's wall-clock seconds for them; boot and title are not
// counted. "device_steps_per_frame" is how often the devices were stepped per
// vertical blank of play (every step steps each device; the serial port counts
// them). "services_per_frame" counts the services that asked every device
// for its next event (at a deadline, a register access or a held run),
// "one_step_services_per_frame" those whose span held no event, taken as one
// step that asks only the devices whose next event may have moved;
// "lazy_services_per_frame" the part of those that stepped only the devices
// with work in their span. "<device>_steps_per_frame" counts how often each
// device was stepped. worker:1 plays with the software rasteriser on its
// worker thread (as the program does), worker:0 with it drawing on the
// emulation thread, for comparison.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "devices/sio/sio.h"
#include "gpu/gr_backend.h"
#include "game/standin_child.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/device_sync.h"
#include "host/startup/startup_test_util.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

namespace {

namespace fs = std::filesystem;
constexpr unsigned kPlayVblanks = 1800;
constexpr double kCpuHz = 33868800.0;

standin_child::RoadPads g_pads;
int g_worker = 1;
std::chrono::steady_clock::time_point g_t0;
uint64_t g_steps0 = 0, g_services0 = 0, g_one_step0 = 0, g_lazy0 = 0, g_kept0 = 0;
uint64_t g_device_steps0[kPsxDevCount] = {};
const char* const kDeviceNames[kPsxDevCount] = {"sio", "cdrom", "dma", "timers", "vblank"};

u16 step() {
    const u16 pad = g_pads.next();
    if (g_pads.play_began()) {
        gr_set_software_worker(g_worker);
        g_t0 = std::chrono::steady_clock::now();
        g_steps0 = sio_get_advance_called();
        g_services0 = g_psx_device_services;
        g_one_step0 = g_psx_device_one_step_services;
        g_lazy0 = g_psx_device_lazy_services;
        g_kept0 = g_psx_device_kept_event_syncs;
        for (int d = 0; d < kPsxDevCount; ++d) g_device_steps0[d] = g_psx_device_steps[d];
    } else if (g_pads.phase() == standin_child::RoadPads::kPlay && g_pads.since() == kPlayVblanks) {
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_t0).count();
        // The machine's vertical-blank rate: CPU cycles over cycles per frame.
        std::ofstream out("play.txt");
        out << kPlayVblanks << " " << s << " " << kCpuHz / g_psx_vblank_cycles << " " << psx_video_timing_is_pal()
            << " " << (double)(sio_get_advance_called() - g_steps0) / kPlayVblanks << " "
            << (double)(g_psx_device_services - g_services0) / kPlayVblanks << " "
            << (double)(g_psx_device_one_step_services - g_one_step0) / kPlayVblanks << " "
            << (double)(g_psx_device_lazy_services - g_lazy0) / kPlayVblanks << " "
            << (double)(g_psx_device_kept_event_syncs - g_kept0) / kPlayVblanks;
        for (int d = 0; d < kPsxDevCount; ++d)
            out << " " << (double)(g_psx_device_steps[d] - g_device_steps0[d]) / kPlayVblanks;
        out << "\n";
        out.close();
        std::_Exit(0);
    }
    return pad;
}

void BM_StandinPlayHeadless(benchmark::State& state) {
    const fs::path folder = startup_test::work_folder("game_play_bench");
    double guest = 0, host = 0, hz = 0, steps = 0, services = 0, one_step = 0, lazy = 0, kept = 0;
    double device_steps[kPsxDevCount] = {};
    int pal = 0;
    for (auto _ : state) {
        fs::remove(folder / "play.txt");
        const pid_t child = fork();
        if (child == 0) {
            g_worker = static_cast<int>(state.range(0));
            standin_child::run_startup(folder, ZENDREL_STANDIN_DIR);
            std::_Exit(3);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return state.SkipWithError("the play run failed");
        unsigned n = 0;
        double s = 0;
        std::ifstream in(folder / "play.txt");
        in >> n >> s >> hz >> pal >> steps >> services >> one_step >> lazy >> kept;
        for (double& d : device_steps) in >> d;
        if (n != kPlayVblanks || s <= 0 || hz <= 0) return state.SkipWithError("the play run did not reach play");
        guest += n / hz;
        host += s;
        state.SetIterationTime(s);
    }
    state.counters["realtime_ratio"] = guest / host;
    state.counters["play_fps"] = guest * hz / host;
    state.counters["vblank_hz"] = hz;
    state.counters["pal"] = pal;
    state.counters["device_steps_per_frame"] = steps;
    state.counters["services_per_frame"] = services;
    state.counters["one_step_services_per_frame"] = one_step;
    state.counters["lazy_services_per_frame"] = lazy;
    state.counters["kept_event_syncs_per_frame"] = kept;
    for (int d = 0; d < kPsxDevCount; ++d)
        state.counters[std::string(kDeviceNames[d]) + "_steps_per_frame"] = device_steps[d];
}
BENCHMARK(BM_StandinPlayHeadless)->ArgName("worker")->Arg(0)->Arg(1)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);

}  // namespace

// The road's pad word of the next frame (tests/game/standin_road_wraps.cpp).
uint16_t standin_road_step() { return step(); }
