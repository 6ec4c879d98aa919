// STAND-IN for the frame device services' pad count and the rewind switch
// (not built yet), which the start-up's configuration phases set and the pad
// sampling reads: two pads, rewind off. Weak, so that their owners'
// definitions take their place.
#include <cstdint>

__attribute__((weak)) std::int32_t g_offline_pad_count = 2;
__attribute__((weak)) bool g_rewind_enabled = false;
