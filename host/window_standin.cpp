// STAND-IN for the window, presentation, display cadence and internal
// resolution (not built yet): the run is headless. No window, renderer,
// texture or audio stream is created and no VBlank callback is registered;
// the settings that depend on a display keep their values.
#include "host/host_services.h"
#include "host/startup.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN SDL_Window* sdl_window = nullptr;
PSX_STANDIN SDL_Renderer* sdl_renderer = nullptr;
PSX_STANDIN SDL_Texture* sdl_texture = nullptr;
PSX_STANDIN int sdl_texture_width = 0;
PSX_STANDIN int sdl_texture_height = 0;
PSX_STANDIN SDL_Window* s_headless_gl_window = nullptr;
PSX_STANDIN uint8_t* sdl_pixel_buf = nullptr;
PSX_STANDIN std::size_t sdl_pixel_buf_capacity = 0;

PSX_STANDIN bool startup_presentation(StartupValues&, char**) { return true; }
PSX_STANDIN void sync_guest_cadence_to_video_standard() {}
PSX_STANDIN void present_session_reset() {}
PSX_STANDIN void apply_present_cadence() {}
PSX_STANDIN int psx_sdl_display_pixel_height(SDL_Window*) { return 0; }
PSX_STANDIN bool psx_ss_parse_milli(const char*, int*) { return false; }
PSX_STANDIN int apply_internal_resolution(int) { return 0; }
PSX_STANDIN const char* psx_ir_label_for(int) { return nullptr; }
