// The recorded stamp of the calling thread (see frame_counter.h); apart from
// the counter, so that a test program with a counter of its own still links it.
#include "trace/frame_counter.h"

thread_local constinit const RecordedStamp* t_recorded_stamp = nullptr;
