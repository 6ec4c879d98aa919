// The host frame counter: incremented at the start of every host frame; its
// low 32 bits stamp the diagnostic records of every subsystem.
#include "host/frame/frame_counter.h"

#include "runtime/services/neighbour_services.h"

uint64_t s_frame_count = 0;

extern "C" u32 psx_host_frame_number(void) { return (u32)s_frame_count; }
