// What the end-to-end runs of the game put into the dispatcher: a record of
// every game-text address it is asked to run from the game's entry on.
#pragma once

#include <cstdint>
#include <set>

namespace e2e {

constexpr std::uint32_t kGameEntry = 0x80028C70u;  // the executable's entry

// Chains the hook in front of the dispatcher's high-level hook; call once the
// start-up has configured its own (the first vertical blank does).
void install_road_hook();

// Game-text addresses (KSEG0) the dispatcher was asked to run.
const std::set<std::uint32_t>& dispatched();

}  // namespace e2e
