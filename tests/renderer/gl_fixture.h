// A hidden 64x64 OpenGL window for the renderer's tests, and helpers that
// read the VRAM surface back as console words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl3/sdl3_video.h"

namespace gl_test {

// SDL video and one hidden OpenGL window with the core-profile attributes
// the host sets; null when no display is available.
SDL_Window* hidden_window();
void close_window();

// Runs the renderer's initialisation at the requested scale with its
// standard output captured; returns the result and the output.
int init_at(int scale, std::string* out);

// Reads the VRAM surface (scale 1) rectangle as 16-bit console words.
std::vector<uint16_t> read_surface_words(int x, int y, int w, int h);

// Writes 16-bit words as an RGB PNG (for a person to look at).
void write_words_png(const std::string& path, const std::vector<uint16_t>& words, int w, int h);

}  // namespace gl_test
