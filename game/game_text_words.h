// What the game's executable must hold for its translated code to run over
// it: the gp value its entry sets (also the header's gp word, when the header
// gives one), and the words of its text that the translated code takes as they
// stand.
#pragma once

#include "runtime/cpu/cpu_state.h"

namespace game_text {

constexpr u32 kGp = 0x8007B888u;

}  // namespace game_text
