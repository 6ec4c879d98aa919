// STAND-IN for the audio output and its resampler (not built yet): no audio
// device is ever opened, so there is nothing to clear, close or free.
#include "host/host_services.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN uint32_t sdl_audio_device = 0;
PSX_STANDIN void psx_sdl_audio_clear() {}
PSX_STANDIN void psx_sdl_audio_close(uint32_t) {}
PSX_STANDIN void audio_release_resampler() {}
