// What the end-to-end runs of the game put into the dispatcher: a record of
// every game-text address it dispatches, and, while the switch below is on,
// the double of the effect pass.
//
// kEffectPassDouble: the effect pass's entry 0x8002497C is translated but
// jumps into its body at 0x80024A14, which has no translation yet. While it
// is on, a double registered by address plays the whole pass (v0 = 0, back to
// ra), as tests/game/loop/loop_road_test.cpp does. Once the body lands, set
// it to false: the road then runs with no double at all, and the in-process
// road's check of the played doubles expects none.
#pragma once

#include <cstdint>
#include <set>

namespace e2e {

constexpr bool kEffectPassDouble = true;
constexpr std::uint32_t kEffectPass = 0x8002497Cu;
constexpr std::uint32_t kGameEntry = 0x80028C70u;  // the executable's entry

// Chains the hook in front of the dispatcher's high-level hook; call once the
// start-up has configured its own (the first vertical blank does).
void install_road_hook();

// Game-text addresses (KSEG0) the dispatcher was asked to run from the
// game's entry on, and the
// addresses the double played.
const std::set<std::uint32_t>& dispatched();
const std::set<std::uint32_t>& played();

}  // namespace e2e
