/*
 * Feeds the pad sampling values that the tests choose and appends what it reports to global lists
 * the tests read back. While the mash flag is off, the override returns 0 and leaves the caller's
 * word alone. One switch turns on both start-press diagnostics. The lists only grow here; the
 * fixture's SetUp empties them.
 */
#include "pad_input_doubles.h"

#include "host/services/pad_input_neighbours.h"

extern "C" {
int g_psx_render_pass_active = 0;
}

bool g_test_mash_active = false;
std::uint16_t g_test_mash_word = 0xFFFF;
std::vector<NotedPad> g_test_noted_pads;

int psx_selfcheck_mash_override(std::uint16_t* word) {
    if (!g_test_mash_active) return 0;
    *word = g_test_mash_word;
    return 1;
}

void psx_selfcheck_note_pad(int port, std::uint16_t buttons, std::uint8_t lx, std::uint8_t ly, std::uint8_t rx,
                            std::uint8_t ry, int type) {
    g_test_noted_pads.push_back({port, buttons, {lx, ly, rx, ry}, type});
}

bool g_test_diagnostics_on = false;
std::vector<BisectLine> g_test_bisect_lines;
std::vector<ConsumerNote> g_test_consumer_notes;

int psx_start_consumer_enabled(void) { return g_test_diagnostics_on ? 1 : 0; }
// A fixed number that the tests can recognise in the recorded notes and lines.
std::uint32_t psx_start_consumer_offline_frame(void) { return 77; }
void psx_start_consumer_note(int slot, std::uint32_t frame, std::uint16_t buttons) {
    g_test_consumer_notes.push_back({slot, frame, buttons});
}
int psx_start_bisect_enabled(void) { return g_test_diagnostics_on ? 1 : 0; }
void psx_start_bisect_log(const char* path, std::uint32_t frame, int sdl, int capture, int debounce, int sio,
                          int latch, int tip_hold, int resim) {
    g_test_bisect_lines.push_back({path, frame, {sdl, capture, debounce, sio, latch, tip_hold, resim}});
}

