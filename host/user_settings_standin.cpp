// STAND-IN for the game configuration and user settings the pad sampling reads
// until their start-up steps are built: two pads, rewind off. Weak, so that the
// settings' definitions take their place.
#include <cstdint>

__attribute__((weak)) std::int32_t g_offline_pad_count = 2;
__attribute__((weak)) bool g_rewind_enabled = false;
