// Play on the stand-in disc, headless with the software renderer at 1x, for a
// given number of vertical blanks, without google-benchmark: a driver for
// instruction-count profiles of play alone. Under callgrind, collection is off
// while the disc boots and the title is left, on for the play frames only:
//   valgrind --tool=callgrind --collect-atstart=no build/bench/game/game_play_frames [blanks]
// The blanks default to 600. The driver prints the play's wall-clock seconds
// and the console's frames per host second on stdout, then exits.
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "game/standin_child.h"
#include "host/startup/startup_test_util.h"

namespace {

standin_child::RoadPads g_pads;
unsigned g_play_blanks = 600;
std::chrono::steady_clock::time_point g_t0;
// The start-up routine sends stdout to its work folder; the figures go to the
// driver's own stdout, kept before that.
int g_out = -1;
// The run's work folder, removed before the run exits at once.
std::filesystem::path g_folder;

uint16_t step() {
    const uint16_t pad = g_pads.next();
    if (g_pads.play_began()) {
        g_t0 = std::chrono::steady_clock::now();
        CALLGRIND_TOGGLE_COLLECT;
    } else if (g_pads.phase() == standin_child::RoadPads::kPlay && g_pads.since() == g_play_blanks) {
        CALLGRIND_TOGGLE_COLLECT;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_t0).count();
        dprintf(g_out, "play %u blanks %.3f s %.1f frames/s\n", g_play_blanks, s, g_play_blanks / s);
        std::error_code ec;
        std::filesystem::remove_all(g_folder, ec);
        std::_Exit(0);
    }
    return pad;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) g_play_blanks = (unsigned)std::strtoul(argv[1], nullptr, 10);
    g_out = dup(1);
    g_folder = startup_test::work_folder("game_play_frames");
    standin_child::run_startup(g_folder, ZENDREL_STANDIN_DIR);
    dprintf(g_out, "the road ended before play\n");
    return 3;
}

// The road's pad word of the next frame (tests/game/standin_road_wraps.cpp).
uint16_t standin_road_step() { return step(); }
