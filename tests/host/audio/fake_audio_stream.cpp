// The fake platform audio stream (see fake_audio_stream.h). It defines every
// call of platform/sdl3/sdl3_audio.h, so the platform's own is never linked.
#include "fake_audio_stream.h"

// Stands in for the platform's audio stream with one static stream and one State record that tests
// read and alter. Opening stores the callback and user data, the run functions call that callback
// on the test's own thread, and the puts it makes are recorded in State. Destroying marks the
// stream closed but keeps its callback, so a late callback can still be simulated.
struct sdl3::SDL_AudioStream {
    SDL_AudioStreamCallback callback;
    void* userdata;
};

namespace fake_audio {
namespace {
State s_state;
SDL_AudioStream s_stream;
bool s_open = false;
}  // namespace

State& state() { return s_state; }
// Drops an open stream without counting a destroy, and forgets its callback too.
void reset() {
    s_state = State{};
    s_open = false;
    s_stream = SDL_AudioStream{};
}
void run_callback(int additional) {
    if (s_open && s_stream.callback) s_stream.callback(s_stream.userdata, &s_stream, additional, additional);
}
void run_callback_on_last_stream(int additional) {
    if (s_stream.callback) s_stream.callback(s_stream.userdata, &s_stream, additional, additional);
}

}  // namespace fake_audio

using fake_audio::s_open;
using fake_audio::s_state;
using fake_audio::s_stream;

namespace sdl3 {

SDL_AudioStream* SDL_OpenAudioDeviceStream(SDL_AudioDeviceID, const SDL_AudioSpec* spec,
                                           SDL_AudioStreamCallback callback, void* userdata) {
    // Refused opens return before the count, so opens holds successes only.
    if (s_state.fail_open || s_open) return nullptr;
    s_state.opens += 1;
    s_state.spec = *spec;
    s_state.has_callback = callback != nullptr;
    s_stream = SDL_AudioStream{callback, userdata};
    s_open = true;
    return &s_stream;
}
SDL_AudioDeviceID SDL_GetAudioStreamDevice(SDL_AudioStream*) { return 7; }
bool SDL_ResumeAudioStreamDevice(SDL_AudioStream*) {
    s_state.resumed = true;
    return true;
}
void SDL_DestroyAudioStream(SDL_AudioStream*) {
    s_state.destroys += 1;
    s_open = false;
}
bool SDL_ClearAudioStream(SDL_AudioStream*) {
    s_state.clears += 1;
    s_state.queued = 0;
    return true;
}
int SDL_GetAudioStreamQueued(SDL_AudioStream*) { return s_state.queued_error ? -1 : s_state.queued; }
bool SDL_PutAudioStreamData(SDL_AudioStream*, const void* buf, int len) {
    if (s_state.refuse_puts_after >= 0 && (int)s_state.puts.size() >= s_state.refuse_puts_after) {
        // A refused put is kept as a negative length, so it still counts in puts.size() but adds
        // nothing to put_bytes.
        s_state.puts.push_back(-len);
        return false;
    }
    s_state.puts.push_back(len);
    const uint8_t* b = static_cast<const uint8_t*>(buf);
    s_state.put_bytes.insert(s_state.put_bytes.end(), b, b + len);
    // Only push mode builds up a queue; with a callback, the data counts as consumed at once.
    if (!s_stream.callback) s_state.queued += len;
    return true;
}
bool SDL_LockAudioStream(SDL_AudioStream*) {
    s_state.locks += 1;
    return true;
}
bool SDL_UnlockAudioStream(SDL_AudioStream*) {
    s_state.unlocks += 1;
    return true;
}

}  // namespace sdl3
