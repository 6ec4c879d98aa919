// Test doubles for the neighbours of the pad sampling: the guest core's
// render-pass flag, and a determinism self-check whose mash word the tests
// choose and whose noted pads they read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct NotedPad {
    int port;
    std::uint16_t buttons;
    std::uint8_t sticks[4];
    int type;
};

extern bool g_test_mash_active;
extern std::uint16_t g_test_mash_word;
extern std::vector<NotedPad> g_test_noted_pads;

// Start-press diagnostics: switched on by the tests, their calls recorded.
struct BisectLine {
    std::string path;
    std::uint32_t frame;
    int values[7];
};
struct ConsumerNote {
    int slot;
    std::uint32_t frame;
    std::uint16_t buttons;
};
extern bool g_test_diagnostics_on;
extern std::vector<BisectLine> g_test_bisect_lines;
extern std::vector<ConsumerNote> g_test_consumer_notes;
