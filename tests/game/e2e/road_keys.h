// The road's pad word fed through the host's keyboard binds: a key source
// installed in the host input layer holds, for each of player 1's controls
// whose button the word holds down, the control's bound key; the host's
// frame step samples it into the serial port as it samples a keyboard.
#pragma once

#include <array>
#include <cstdint>

#include "host/input/keybinds.h"
#include "host/input/pad_sampling.h"

namespace e2e {

inline std::array<std::uint8_t, 512> g_road_keys{};

// Holds the keys of the active-low pad word `word` (player 1's binds) from
// the next sampling on; the first call installs the key source. Returns
// false when a button of the word has no key bound.
inline bool hold_pad_word(std::uint16_t word) {
    host_input_set_key_source([] { return (const std::uint8_t*)g_road_keys.data(); });
    g_road_keys.fill(0);
    std::uint16_t covered = 0;
    for (int control = 0; control < 16; ++control) {
        const std::int32_t code = psx_keybinds_get_button(1, control);
        if (code < 1 || code > 511) continue;
        // The control's button: the word its key alone gives.
        std::array<std::uint8_t, 512> one{};
        one[(size_t)code] = 1;
        const std::uint16_t mask = (std::uint16_t)~psx_keybinds_pad_word(one.data(), 1);
        if (mask & ~word) {
            g_road_keys[(size_t)code] = 1;
            covered |= mask;
        }
    }
    return (std::uint16_t)(covered & ~word) == (std::uint16_t)~word;
}

}  // namespace e2e
