// The frame counter's low 32 bits (see frame_counter.h).
#include "trace/frame_counter.h"

extern "C" uint32_t psx_host_frame_number(void) { return static_cast<uint32_t>(s_frame_count); }
