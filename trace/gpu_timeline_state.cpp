// The GPU timeline's ring. Its feeder (gpu_timeline.cpp) is a unit of its own, so
// that a program may put its own recorder in its place.
#include "trace/rings.h"

GpuTimelineSlot s_gpu_timeline_ring[kGpuTimelineCapacity];
std::atomic<uint64_t> s_gpu_timeline_claim{0};
std::atomic<uint64_t> s_gpu_timeline_total{0};
std::atomic<int> s_gpu_timeline_frozen{0};
