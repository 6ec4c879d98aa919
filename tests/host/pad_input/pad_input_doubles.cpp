/*
 * Stands in for the self-check hooks: tests set the mash globals to force a button word, and each
 * noted pad is appended to a list they can inspect.
 */
#include "pad_input_doubles.h"

#include "host/pad_input_neighbours.h"

extern "C" {
int g_psx_render_pass_active = 0;
}

bool g_test_mash_active = false;
std::uint16_t g_test_mash_word = 0xFFFF;
std::vector<NotedPad> g_test_noted_pads;

int psx_selfcheck_mash_override(std::uint16_t* word) {
    // Leaves the caller's word untouched when no override is active.
    if (!g_test_mash_active) return 0;
    *word = g_test_mash_word;
    return 1;
}

void psx_selfcheck_note_pad(int port, std::uint16_t buttons, std::uint8_t lx, std::uint8_t ly, std::uint8_t rx,
                            std::uint8_t ry, int type) {
    g_test_noted_pads.push_back({port, buttons, {lx, ly, rx, ry}, type});
}
