// SDL3's audio streams, as the host shell uses them, implemented on SDL2.
// A stream opened with a callback is an SDL2 device whose callback asks the
// stream callback for the period's length (the "additional" amount); a put
// during that call copies into the device's buffer, and the rest of the
// period is silence. A stream opened without a callback is an SDL2 device in
// queue mode: a put queues the bytes. The stream lock is the device lock.
// Handles are opaque; code outside this folder never sees an SDL2 header.
#pragma once

#include <cstdint>

#include "platform/sdl3/sdl3_core.h"

namespace sdl3 {

// SDL2 has a type of this name of its own, so this one lives in the namespace.
struct SDL_AudioStream;

using SDL_AudioDeviceID = uint32_t;
constexpr SDL_AudioDeviceID SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK = 0xFFFFFFFFu;
using SDL_AudioFormat = uint32_t;
constexpr SDL_AudioFormat SDL_AUDIO_S16LE = 0x8010u;

struct SDL_AudioSpec {
    SDL_AudioFormat format;
    int channels;
    int freq;
};

using SDL_AudioStreamCallback = void (*)(void* userdata, SDL_AudioStream* stream, int additional_amount,
                                         int total_amount);

// The device starts paused.
SDL_AudioStream* SDL_OpenAudioDeviceStream(SDL_AudioDeviceID device, const SDL_AudioSpec* spec,
                                           SDL_AudioStreamCallback callback, void* userdata);
SDL_AudioDeviceID SDL_GetAudioStreamDevice(SDL_AudioStream* stream);
bool SDL_ResumeAudioStreamDevice(SDL_AudioStream* stream);
void SDL_DestroyAudioStream(SDL_AudioStream* stream);
bool SDL_ClearAudioStream(SDL_AudioStream* stream);
int SDL_GetAudioStreamQueued(SDL_AudioStream* stream);  // -1 on error
bool SDL_PutAudioStreamData(SDL_AudioStream* stream, const void* buf, int len);
bool SDL_LockAudioStream(SDL_AudioStream* stream);
bool SDL_UnlockAudioStream(SDL_AudioStream* stream);

}  // namespace sdl3
