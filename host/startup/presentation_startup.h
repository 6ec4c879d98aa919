// The start-up's window phase: the step that tests reach directly.
#pragma once

#include <filesystem>
#include <string>

// Why the OpenGL renderer the player chose did not come up (SDL's error text
// of that moment): empty when it came up or was not chosen.
extern std::string g_gl_fallback_reason;

// What runs, as the start-up's line and the diagnostics box name it: the
// renderer and its scale, and why OpenGL, when chosen, did not start ("the
// software renderer runs at 3x, as OpenGL could not start (...)").
std::string running_renderer_text();

// Loads the bezel artwork a mod chose (g_bezel_path, relative to `exe_dir`)
// into the OpenGL renderer; a file above 64 MiB or a picture above 8192 x 8192
// is refused before decoding.
void presentation_load_bezel(const std::filesystem::path& exe_dir);

// Loads the input configuration beside `argv0` and settles the players' dead
// zones (presentation_players.cpp).
void startup_apply_player_deadzones(const char* argv0);
