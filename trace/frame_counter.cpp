// The frame counter itself (see frame_counter.h). Alone in its file, so that a
// test program with a counter of its own links without this one.
#include "trace/frame_counter.h"

uint64_t s_frame_count = 0;
