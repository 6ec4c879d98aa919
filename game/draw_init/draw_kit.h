// Small helpers shared by the game's initialisation, 2D drawing and title
// screen routines: absolute addresses through a register pair.
#pragma once

#include "runtime/cpu/translated_kit.h"

namespace draw_kit {

using namespace psx_kit;

inline u32 hi_adj(u32 a) { return (a + 0x8000u) >> 16; }
inline s32 lo16(u32 a) { return (s32)(s16)(a & 0xFFFFu); }

// lui r, hi; addiu r, r, lo
inline void la(CPUState* c, u32 r, u32 a) {
    lui(c, r, hi_adj(a));
    addiu(c, r, r, lo16(a));
}
// lui r, hi; ori r, r, lo
inline void li32(CPUState* c, u32 r, u32 v) {
    lui(c, r, v >> 16);
    ori(c, r, r, v & 0xFFFFu);
}

}  // namespace draw_kit
