// The audio trace's state. Its feeders (audio_trace.cpp) are a unit of their own, so
// that a program may put its own recorder in their place.
#include "trace/rings.h"

AudioTap s_audio_taps[4];
AudioTraceEvent s_audio_events[kAudioEventCapacity];
uint64_t s_audio_event_head = 0;
uint32_t s_audio_noted_frame = 0;
AudioCounters s_audio_counters = {0, 0, 0, 0, 0, 0, 0xFFFFFFFFu};
