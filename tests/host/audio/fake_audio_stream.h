// A fake of the platform's audio stream: records what the glue asks of it and
// lets a test run the stream callback as the audio thread would.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sdl3/sdl3_audio.h"

namespace fake_audio {

struct State {
    int opens = 0, destroys = 0, locks = 0, unlocks = 0, clears = 0;
    bool has_callback = false, resumed = false, fail_open = false, queued_error = false;
    int refuse_puts_after = -1;  // number of puts accepted; -1: all
    SDL_AudioSpec spec{};
    std::vector<int> puts;
    std::vector<uint8_t> put_bytes;
    int queued = 0;
};

State& state();
void reset();
// Calls the open stream's callback with `additional` bytes wanted.
void run_callback(int additional);
// The same for the stream most recently opened, even after it was closed.
void run_callback_on_last_stream(int additional);

}  // namespace fake_audio
