// The one audio stream through which the program's sound reaches the default
// playback device: pull mode (a fill callback asked from the audio thread) or
// push mode (the caller queues PCM).
#pragma once

#include <cstdint>

namespace sdl3 {
struct SDL_AudioStream;
}

extern "C" {

typedef void (*PsxAudioFillCallback)(void* userdata, uint8_t* buffer, int32_t bytes);

struct PsxAudioSpec {
    int32_t freq;
    uint32_t format;  // 0x8010: signed 16-bit little-endian
    uint8_t channels;
    uint16_t samples;
    int32_t pull_mode;
    PsxAudioFillCallback callback;  // null: push mode
    void* userdata;
};

uint32_t psx_sdl_audio_open(const PsxAudioSpec* requested, PsxAudioSpec* obtained);
int psx_sdl_audio_resume(uint32_t device);
void psx_sdl_audio_close();
void psx_sdl_audio_clear();
uint32_t psx_sdl_audio_queued_size();
int psx_sdl_audio_queue(uint32_t device, const void* data, int32_t bytes);
void psx_sdl_audio_lock(uint32_t device);
void psx_sdl_audio_unlock(uint32_t device);

// The stream callback of pull mode (runs on the audio thread).
void psx_sdl3_audio_feed(void* userdata, sdl3::SDL_AudioStream* stream, int additional_amount, int total_amount);

}  // extern "C"
