// SDL3 audio streams on SDL2 devices (see sdl3_audio.h).
#define ZENDREL_SDL3_IMPLEMENTATION
#include "platform/sdl3/sdl3_audio.h"

#include <cstring>
#include <new>

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

// One stream owns one SDL2 device. Whether callback is null selects the mode for the stream's
// whole life: set means pull, null means queue.
struct sdl3::SDL_AudioStream {
    ::SDL_AudioDeviceID device = 0;
    sdl3::SDL_AudioStreamCallback callback = nullptr;
    void* userdata = nullptr;
    // The device buffer of the running period (pull mode, audio thread only).
    Uint8* period = nullptr;
    int period_len = 0;
    int period_pos = 0;
};

namespace sdl3 {

namespace {

// For 16-bit stereo a period is 1024 * 2 * 2 = 4096 bytes, about 21 ms at 48000 Hz.
constexpr int k_device_frames = 1024;  // SDL2's period length in frames

// Runs on SDL's audio thread with the device lock held. It publishes the buffer in the stream,
// lets the stream callback fill it through SDL_PutAudioStreamData, then zeroes what was not
// written: puts of 3000 bytes into a 4096-byte period leave 1096 zero bytes.
void SDLCALL device_period(void* userdata, Uint8* buffer, int len) {
    SDL_AudioStream* s = static_cast<SDL_AudioStream*>(userdata);
    s->period = buffer;
    s->period_len = len;
    s->period_pos = 0;
    if (s->callback) s->callback(s->userdata, s, len, len);
    if (s->period_pos < len) std::memset(buffer + s->period_pos, 0, (size_t)(len - s->period_pos));
    // The buffer belongs to SDL once this returns; with period null, a later put is refused.
    s->period = nullptr;
    s->period_len = s->period_pos = 0;
}

}  // namespace

SDL_AudioStream* SDL_OpenAudioDeviceStream(SDL_AudioDeviceID device, const SDL_AudioSpec* spec,
                                           SDL_AudioStreamCallback callback, void* userdata) {
    if (!spec || device != SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK) {
        ::SDL_SetError("only the default playback device with a format is supported");
        return nullptr;
    }
    SDL_AudioStream* s = new (std::nothrow) SDL_AudioStream;
    if (!s) {
        ::SDL_OutOfMemory();
        return nullptr;
    }
    s->callback = callback;
    s->userdata = userdata;
    ::SDL_AudioSpec want{};
    want.freq = spec->freq;
    want.format = (::SDL_AudioFormat)spec->format;
    want.channels = (Uint8)spec->channels;
    want.samples = k_device_frames;
    want.callback = callback ? device_period : nullptr;
    // device_period gets the stream itself here; the caller's userdata travels inside it.
    want.userdata = s;
    // No changes allowed: SDL converts the stream's format to the device's.
    s->device = ::SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    // SDL2 device ids start above 0, so 0 means failure, and SDL_GetError holds the reason.
    if (s->device == 0) {
        delete s;
        return nullptr;
    }
    return s;
}

SDL_AudioDeviceID SDL_GetAudioStreamDevice(SDL_AudioStream* stream) { return stream ? stream->device : 0; }

bool SDL_ResumeAudioStreamDevice(SDL_AudioStream* stream) {
    if (!stream) return false;
    ::SDL_PauseAudioDevice(stream->device, 0);
    return true;
}

// The close must come before the delete, because device_period reads the stream until the device
// has stopped.
void SDL_DestroyAudioStream(SDL_AudioStream* stream) {
    if (!stream) return;
    ::SDL_CloseAudioDevice(stream->device);  // waits for a running period to end
    delete stream;
}

bool SDL_ClearAudioStream(SDL_AudioStream* stream) {
    if (!stream) return false;
    // In pull mode nothing is held between periods, so there is nothing to drop.
    if (!stream->callback) ::SDL_ClearQueuedAudio(stream->device);
    return true;
}

int SDL_GetAudioStreamQueued(SDL_AudioStream* stream) {
    if (!stream) return -1;
    if (stream->callback) return 0;
    const Uint32 n = ::SDL_GetQueuedAudioSize(stream->device);
    // The byte count is unsigned, so it is capped at the largest int and cannot be mistaken for
    // the -1 error.
    return n > 0x7FFFFFFFu ? 0x7FFFFFFF : (int)n;
}

// A put is all or nothing in pull mode: with 100 bytes left in the period, a put of 101 fails and
// copies nothing. Successive puts in one callback append.
bool SDL_PutAudioStreamData(SDL_AudioStream* stream, const void* buf, int len) {
    if (!stream || !buf || len < 0) return false;
    if (!stream->callback) return ::SDL_QueueAudio(stream->device, buf, (Uint32)len) == 0;
    // Pull mode: only inside the period's callback, and only what fits.
    if (!stream->period || len > stream->period_len - stream->period_pos) return false;
    std::memcpy(stream->period + stream->period_pos, buf, (size_t)len);
    stream->period_pos += len;
    return true;
}

// Holding the lock keeps device_period from running, so state shared with the callback can be
// changed. Each lock needs its own unlock, and a long hold delays the audio.
bool SDL_LockAudioStream(SDL_AudioStream* stream) {
    if (!stream) return false;
    ::SDL_LockAudioDevice(stream->device);
    return true;
}

bool SDL_UnlockAudioStream(SDL_AudioStream* stream) {
    if (!stream) return false;
    ::SDL_UnlockAudioDevice(stream->device);
    return true;
}

}  // namespace sdl3
