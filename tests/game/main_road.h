// Where the stand-in disc's run stops: main runs translated, and the road goes
// on through the translated routines until it reaches one without an entry row
// in the linked game set (its manifest, the generated dispatch rows); that
// routine meets the BREAK word at its address in the stand-in text and is
// named by the crash report.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/dispatch/dispatch.h"

namespace game_road {

inline bool has_entry_row(u32 address) {
    for (u32 i = 0; i < k_psx_game_dispatch_count; ++i)
        if (k_psx_game_dispatch[i].address == address && k_psx_game_dispatch[i].resume == 0) return true;
    return false;
}

// The routine the run stopped at: the PC of the first "BREAK @ PC=" line in a
// program's output, or 0 when there is none.
inline u32 break_pc(const std::string& output) {
    const std::string key = "BREAK @ PC=0x";
    const size_t at = output.find(key);
    if (at == std::string::npos) return 0;
    return (u32)std::strtoul(output.substr(at + key.size(), 8).c_str(), nullptr, 16);
}

// A stop the road may end at: a word of the game's text that is no entry of
// the linked game set (the stand-in text holds a BREAK word there), past main,
// which has its row.
inline bool is_untranslated_stop(u32 pc) {
    return has_entry_row(0x80010000u) && pc >= 0x80010000u && pc < 0x8007C000u && (pc & 3u) == 0 &&
           !has_entry_row(pc);
}

inline std::string hex8(u32 v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%08X", v);
    return b;
}

}  // namespace game_road
