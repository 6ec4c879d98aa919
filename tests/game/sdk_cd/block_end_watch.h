// What a test does at every block end of the guest code run against the real
// devices, before the poll takes pending interrupts: the place where a test
// acts as the user at a point of the guest's progress (the lid opened once a
// read has begun). Empty: nothing.
#pragma once

#include <functional>

namespace game_test {

inline std::function<void()> g_block_end_watch;

}  // namespace game_test
