// The audio output glue over the platform's audio stream (see audio_glue.h).
#include "host/audio/audio_glue.h"

#include <algorithm>

#include "platform/sdl3/sdl3_audio.h"
#include "host/services/host_services.h"

namespace {
// Owns one playback stream and the callback that fills it. Opening with a callback makes SDL ask
// psx_sdl3_audio_feed for data; without one, callers queue it themselves. SDL opens the stream
// paused, so playback needs a resume call. Closing resets the state, after which another open can
// succeed.
SDL_AudioStream* s_audio_stream = nullptr;
PsxAudioFillCallback s_audio_callback = nullptr;
void* s_audio_userdata = nullptr;
constexpr int k_feed_chunk = 16384;
}  // namespace

extern "C" {

// Serves a request in blocks through a stack buffer: 40000 bytes become 16384, 16384 and 7232. The
// callback must fill its whole block, since all of it is queued.
void psx_sdl3_audio_feed(void*, SDL_AudioStream* stream, int additional_amount, int) {
    if (!s_audio_callback || additional_amount <= 0) return;
    uint8_t buffer[k_feed_chunk];
    int remaining = additional_amount;
    while (remaining > 0) {
        const int chunk = std::min(remaining, k_feed_chunk);
        PsxAudioFillCallback fill = s_audio_callback;
        if (!fill) return;
        fill(s_audio_userdata, buffer, chunk);
        if (!SDL_PutAudioStreamData(stream, buffer, chunk)) return;
        if (!s_audio_callback) return;
        remaining -= chunk;
    }
}

// Returns the device id, or 0 for a null request, a failed open or a stream that is already open.
uint32_t psx_sdl_audio_open(const PsxAudioSpec* requested, PsxAudioSpec* obtained) {
    if (!requested || s_audio_stream) return 0;
    // Stored before the stream exists, so the feed finds its callback from the first run.
    s_audio_callback = requested->callback;
    s_audio_userdata = requested->userdata;
    const SDL_AudioSpec spec{requested->format, requested->channels, requested->freq};
    s_audio_stream = SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &spec,
                                               requested->callback ? psx_sdl3_audio_feed : nullptr, nullptr);
    if (!s_audio_stream) {
        s_audio_callback = nullptr;
        s_audio_userdata = nullptr;
        return 0;
    }
    const uint32_t device = SDL_GetAudioStreamDevice(s_audio_stream);
    // Echoes the request, not the hardware's settings; the SDL stream converts between the two.
    if (obtained) {
        *obtained = PsxAudioSpec{};
        obtained->freq = requested->freq;
        obtained->format = requested->format;
        obtained->channels = requested->channels;
        obtained->samples = requested->samples;
    }
    return device;
}

int psx_sdl_audio_resume(uint32_t) {
    if (!s_audio_stream) return -1;
    return SDL_ResumeAudioStreamDevice(s_audio_stream) ? 0 : -1;
}

void psx_sdl_audio_close() {
    // Destroying a stream opened this way also closes its device.
    if (s_audio_stream) SDL_DestroyAudioStream(s_audio_stream);
    s_audio_stream = nullptr;
    s_audio_callback = nullptr;
    s_audio_userdata = nullptr;
}

void psx_sdl_audio_clear() {
    if (s_audio_stream) SDL_ClearAudioStream(s_audio_stream);
}

uint32_t psx_sdl_audio_queued_size() {
    if (!s_audio_stream) return 0;
    const int n = SDL_GetAudioStreamQueued(s_audio_stream);
    // An SDL error reads as an empty queue.
    return n < 0 ? 0u : (uint32_t)n;
}

int psx_sdl_audio_queue(uint32_t, const void* data, int32_t bytes) {
    if (!s_audio_stream) return -1;
    return SDL_PutAudioStreamData(s_audio_stream, data, bytes) ? 0 : -1;
}

void psx_sdl_audio_lock(uint32_t) {
    // SDL holds this lock while it runs the feed, so a caller holding it cannot overlap the
    // callback.
    if (s_audio_stream) SDL_LockAudioStream(s_audio_stream);
}

void psx_sdl_audio_unlock(uint32_t) {
    if (s_audio_stream) SDL_UnlockAudioStream(s_audio_stream);
}

}  // extern "C"
