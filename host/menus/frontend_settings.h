// Frontend settings: the C entry points through which mods, plug-ins, the
// savestate layer, the debug server and the renderer adjust and query the host
// shell (presentation settings, savestate notices, the widescreen projection
// refresh, the screenshot hand-off, the netplay software-GPU switch and a few
// diagnostic queries), and the in-game settings dialogs and the savestate menu
// image built beside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "devices/sio/mod_input_records.h"

struct SDL_Renderer;
struct SDL_Texture;

// ---- mod-owned state (reset by the start-up before the plug-ins run) --------
extern int32_t g_frame_interpolation_blend;
extern int32_t g_frame_interpolation_source;
// Set when a plug-in chose frame interpolation (the player's choice then yields).
extern int32_t g_frame_interpolation_mod_owned;
extern int32_t g_mod_load_wall_multiplier;  // -1: not chosen by a mod
extern int32_t g_mod_load_release_frames;
extern int32_t g_mod_disc_speed_divisor;    // -1: not chosen; 0: instant reads
extern int32_t g_mod_disc_instant_rate;     // sectors per step when the divisor is 0, else -1
extern uint32_t g_direct_shortcut_allowed;
extern std::string g_bezel_path;

// ---- setters (1 accepted, 0 rejected; each logs what it did) ----------------
int psx_mod_set_fixed_display_aspect(unsigned num, unsigned den);
int psx_mod_set_adaptive_display_aspect(unsigned max_num, unsigned max_den);
int psx_debug_display_aspect(unsigned num, unsigned den, int adaptive);
int psx_ws_set_native_wide(int on);
int psx_ws_get_native_wide();
int psx_mod_set_widescreen_hud_size(unsigned size);
int psx_mod_set_native_vblank_rate(unsigned fps);
int psx_mod_set_frame_interpolation(unsigned fps);
int psx_mod_set_frame_interpolation_blend(unsigned mode);
int psx_mod_set_frame_interpolation_source(unsigned source);
int psx_mod_set_auto_skip_fmv(int on);
int psx_mod_set_bezel_artwork(const char* path);
int psx_mod_set_load_acceleration(unsigned multiplier, unsigned release_frames);
int psx_mod_set_disc_speed(unsigned divisor, unsigned instant_budget);
int psx_mod_set_controller_mode_override(unsigned player, unsigned mode);
int psx_mod_set_controller_presentation_policy(unsigned player, PSXModControllerPolicyFn callback,
                                               unsigned initial_mode, int capable);
int psx_mod_set_host_rumble(unsigned player, int small_on, unsigned large);
int psx_mod_allow_direct_shortcut(unsigned bit);
void psx_mod_set_texture_filter(unsigned mode);
int psx_video_set_scanlines(int on, float strength);
int psx_video_get_scanlines(float* strength_out);
int psx_mod_set_rewind_blocked(int on);
void psx_mod_set_savestate_blocked(int on);
int psx_smooth_60fps_set(int on);
int psx_debug_window_size(int w, int h);
typedef void (*PsxModFrameHook)(void);
int mod_register_frame_hook(PsxModFrameHook hook);
// The registered hooks in registration order (the host frame calls each once).
void mod_run_frame_hooks();

// ---- savestate notices ---------------------------------------------------------
void psx_frontend_on_savestate_notify(int is_load, int slot, int ok);
void psx_frontend_on_savestate_refused(int operation, int slot, const char* text);
void psx_frontend_on_savestate_loaded();
void psx_frontend_on_rb_snap_loaded();

// ---- widescreen projection ------------------------------------------------------
// Holds the projection at 4:3 until the game starts, then configures the GPU
// and the geometry engine for the display aspect when the mode or aspect
// changed.
void refresh_widescreen_projection();
// The same, answering the projection mode last configured (-1 while held).
int refresh_widescreen_projection_mode();

// ---- screenshot hand-off (any thread) ------------------------------------------
// Accepts only a bare file name ending in ".png" (no separator, no "..", at
// most 128 characters); the presenter writes it into the screenshots folder
// beside the executable. A pending request is replaced.
int present_shot_request(const char* path);
bool present_shot_take(char* buffer, std::size_t size);
void present_shot_done(int ok);
uint32_t present_shot_seq();
int present_shot_ok();

// ---- queries ----------------------------------------------------------------------
int psx_presentation_fast_forward();
void debug_get_fmv_config(int* enabled, uint32_t* table_size, uint32_t* movie_id, int32_t* no_xa_hold,
                          const char** config_path);
// The main-thread stack ring of the frame diagnostics as JSON; the length written.
std::size_t stack_profile_json(char* buffer, std::size_t size);
int psx_debug_toggle_key(const char* key, char* buffer, std::size_t size);

// ---- netplay presentation switch ---------------------------------------------------
void psx_frontend_netplay_force_sw_gpu();
bool netplay_gl_dual_quality();
int ensure_sw_sdl_present();

// ---- in-game dialogs -----------------------------------------------------------------
// The message-box service behind zendrel_dialog: the product's shows an SDL
// message box; tests replace it with scripted answers.
using ZendrelDialogService = int (*)(const char* title, const char* text, const char* const* buttons, int count);
extern ZendrelDialogService g_zendrel_dialog_service;
int zendrel_dialog_sdl(const char* title, const char* text, const char* const* buttons, int count);
// The SDL button flags zendrel_dialog_sdl gives a button: a "Back" or
// "Cancel" button is the escape key's default, so Escape leaves every box.
uint32_t zendrel_dialog_button_flags(const char* label);
int zendrel_dialog(const char* title, const char* text, const char* const* buttons, int count);
void zendrel_notice(const char* text);
void zendrel_saved(bool show);
void zendrel_display_menu();
void zendrel_controller_menu();
void rewind_pause_present();
void savestate_menu_submit(int save);
void rewind_poll_nav(uint32_t now_ms);
// On-screen messages of the menus go through this entry (host_osd_push by
// default; tests read them).
extern void (*g_menu_osd_push)(const char* text, uint16_t milliseconds);

// ---- savestate menu image ---------------------------------------------------------------
extern "C" {
int psx_savestate_menu_set_state(int open, int slot);
void psx_savestate_menu_note_slots_changed(void);
int psx_savestate_menu_needs_present(void);
int psx_savestate_menu_overlay_image(const uint32_t** pixels, int* width, int* height);
void host_osd_draw_sdl(SDL_Renderer* renderer);
// Destroys the overlay textures cached for the renderer (before it is destroyed).
void host_osd_sdl_release(void);
void sdl_blit_argb(SDL_Renderer* renderer, SDL_Texture** cache, int* cached_w, int* cached_h, const uint32_t* pixels,
                   int width, int height, int dst_top, int dst_w, int dst_h);
}
// Counts the menu image's redraws (for the tests of "no second redraw").
uint32_t psx_savestate_menu_redraw_count();
