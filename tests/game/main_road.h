// The stand-in disc's road against the linked game set (its manifest, the
// generated dispatch rows): the code its routines cover.
#pragma once

#include <cstdio>
#include <string>

#include "runtime/dispatch/dispatch.h"

namespace game_road {

// A word inside the code range of some routine of the linked game set.
inline bool has_entry_row_covering(u32 address) {
    for (u32 i = 0; i < k_psx_game_code_range_count; ++i)
        if (address - k_psx_game_code_ranges[i].start < k_psx_game_code_ranges[i].length) return true;
    return false;
}

inline std::string hex8(u32 v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%08X", v);
    return b;
}

}  // namespace game_road
