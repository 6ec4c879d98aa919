// The main window's icon: "quillomar.png" from an assets folder beside the
// program (or one level up, or directly beside it), decoded and handed to SDL.
#pragma once

#include <string>

struct SDL_Window;

const std::string& psx_window_icon_path(const char* argv0);
void psx_apply_window_icon(SDL_Window* window, const char* argv0);
