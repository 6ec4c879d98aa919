// Where the stand-in disc's run stops: main runs translated and calls its
// callees in order; the first callee without an entry row in the linked game
// set (its manifest, the generated dispatch rows) meets the BREAK word at its
// address in the stand-in text and is named by the crash report.
#pragma once

#include <cstdio>
#include <string>

#include "runtime/dispatch/dispatch.h"

namespace game_road {

inline bool has_entry_row(u32 address) {
    for (u32 i = 0; i < k_psx_game_dispatch_count; ++i)
        if (k_psx_game_dispatch[i].address == address && k_psx_game_dispatch[i].resume == 0) return true;
    return false;
}

// main itself when it has no row; otherwise its first callee without one.
inline u32 first_stop() {
    constexpr u32 kMain = 0x80010000u;
    static const u32 kMainCallees[] = {0x80028D30u, 0x800292A8u, 0x80029018u, 0x8002AB8Cu, 0x8002A8A8u,
                                       0x8002AA1Cu, 0x8002ADA8u, 0x80032E58u, 0x80032F38u, 0x80033068u,
                                       0x80032FC8u, 0x80035F58u, 0x80029008u, 0x80028FE8u, 0x8002785Cu,
                                       0x800181F0u, 0x80019CA0u};
    if (!has_entry_row(kMain)) return kMain;
    for (u32 c : kMainCallees)
        if (!has_entry_row(c)) return c;
    return 0;
}

inline std::string hex8(u32 v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%08X", v);
    return b;
}

}  // namespace game_road
