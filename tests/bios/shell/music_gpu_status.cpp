// GPUSTAT for the music tests: the video mode bit (20, PAL) as the test sets it.
#include <cstdint>

uint32_t g_music_test_gpustat = 0x14802000u;

uint32_t gpu_read_gpustat() { return g_music_test_gpustat; }
