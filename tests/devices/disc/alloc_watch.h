// Records the largest single heap request made while a watch is open, so that a
// test can show that a reader's memory does not follow a size written in its input.
#pragma once

#include <cstddef>

namespace disc_test {

void alloc_watch_begin();
// The largest request since alloc_watch_begin(); ends the watch.
std::size_t alloc_watch_end();

}  // namespace disc_test
