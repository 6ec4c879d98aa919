// What the start-up and the shutdown call of the host shell's other Parts
// (game configuration, user settings, launcher, window and presentation,
// audio, input, savestates and self-check, local mouse, rewind, key map) and
// of the renderer, content, overlay and diagnostics subsystems. Their owners
// define them.
#pragma once

#include "renderer/effects/scale_info.h"
#include <cstdint>
#include <filesystem>
#include <string>

#include "content/gpu_hd_textures.h"  // GpuHdTexturesDiag
#include "host/input/host_keys.h"

struct StartupValues;
struct CPUState;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// ---- host shell: game configuration and user settings (phases 3, 4) -------
bool startup_game_config(StartupValues& v, char** argv);
bool startup_user_settings(StartupValues& v, char** argv);

// ---- host shell: launcher (disc and BIOS choice) -----------------------------
void launcher_warning(const char* title, const char* message);
bool launcher_select_disc(StartupValues& v);
std::filesystem::path session_disc_path(const std::filesystem::path& disc_path);
std::string normalize_disc_path_for_launch(const std::filesystem::path& path);
bool launcher_choose_bios(StartupValues& v);
bool validate_bios_for_launch(const char* bios_path);
void arm_text_image_guard(const std::string& exe_path, uint32_t load_address, const std::string& disc_path);
// Without a game description there is no game text to guard: an empty
// reference is offered and refused, so that no part of the text window counts
// as translated game code, and the boot shell, which runs from RAM inside that
// window before any game, is dispatched to the BIOS set's own routines.
void refuse_game_text_image();

// ---- host shell: window, presentation, display cadence, resolution ----------
bool startup_presentation(StartupValues& v, char** argv);
void sync_guest_cadence_to_video_standard();
void present_session_reset();
void apply_present_cadence();
int psx_sdl_display_pixel_height(SDL_Window* window);
int psx_ss_parse_milli(const char* text);
void apply_internal_resolution(int display_height);
const char* psx_ir_label_for(int value);
extern SDL_Window* sdl_window;
extern SDL_Renderer* sdl_renderer;
extern SDL_Texture* sdl_texture;
extern int sdl_texture_width;
extern int sdl_texture_height;
extern SDL_Window* s_headless_gl_window;
extern uint32_t* sdl_pixel_buf;
extern std::size_t sdl_pixel_buf_capacity;

// ---- host shell: audio output ------------------------------------------------
extern uint32_t sdl_audio_device;
extern "C" void psx_sdl_audio_clear();
extern "C" void psx_sdl_audio_close();
void audio_release_resampler();

// ---- host shell: input, key map, local mouse, rewind ------------------------
// The key map with the rewind entry points declares its own calls
// (host/input/host_keys.h); the controllers' release is the one of host/input/input_config.h.
void close_controller();
extern int g_mod_controller_mode_override[2];  // per port; -1: no override
void psx_local_mouse_clear();

// ---- host shell: savestates and the determinism self-check ------------------
void savestate_configure(const std::string& directory, uint32_t bios_checksum, uint32_t entry_pc,
                         const char* bios_label, uint32_t builtin_wordsum);
int savestate_request_load(int slot);
void savestate_set_title_blocked(int on);
void psx_selfcheck_init(CPUState* ctx, uint32_t bios_checksum, uint32_t entry_pc);

// ---- renderer ------------------------------------------------------------------
void gl_renderer_shutdown();
void vk_renderer_shutdown();
int gl_renderer_set_cpu_auth_dual(int on);
int gl_renderer_set_pgxp_depth(int on);
int gl_renderer_set_fmv_chroma_smoothing(int on);
void gl_renderer_set_texture_lod(int lod, int aniso);
void gl_renderer_set_accurate_blending(int on);
void gl_renderer_set_dithering(int mode);
int gl_renderer_set_pgxp_color_perspective(int on);
int gl_renderer_set_pgxp_seam(int seam);
void gl_renderer_set_pgxp_depth_threshold(float threshold);
int gl_renderer_set_texture_window_batching(int on);
int gl_renderer_set_scanlines(int on, float strength);
int gl_renderer_set_display_aspect(int num, int den);
// Lets the renderer narrow a wide aspect to what the native-wide surface of
// `display_width` pixels can show.
int gl_renderer_fit_wide_aspect(int display_width, int* num, int* den);
// Reconfigures the widescreen projection when the aspect or mode changed.
void refresh_widescreen_projection();
void vk_renderer_set_display_aspect(int num, int den);
void render_pass_reset_session();
int gl_renderer_set_wide_fast(int on);
// Presentation, render thread, frame generation and interpolation of the
// OpenGL renderer, as the host frame drives them.
int gl_renderer_present(const uint32_t* pixels, int width, int height, int bilinear, int native43, int flags);
int gl_renderer_present_vram(int x, int y, int width, int height, int bilinear, int native43);
int gl_renderer_present_wide_fbo(int x, int y, int height, int bilinear);
void gl_renderer_present_blank();
int gl_renderer_present_hold_last();  // 1 when presented
int gl_renderer_note_present_depth24(int flag);
void gl_renderer_set_fmv_filter(int mode);
void gl_renderer_flush_cpu_uploads();
void gl_renderer_sync_cpu();
void gl_renderer_set_interpolation_suspended(int flag);
bool gl_renderer_interpolation_owns_cadence();
void gl_renderer_set_present_thread(int on, int slots);
bool gl_renderer_render_thread_start(int frames);
void gl_renderer_render_thread_frame_boundary();
void gl_renderer_set_frame_generation(int on);
void gl_renderer_set_frame_generation_method(int method);
void gl_renderer_frame_gen_configure(double display_hz, double guest_hz);

// ---- renderer, content, diagnostics and mods: what the window phase calls -------
int gl_renderer_init_context(SDL_Window* window);  // 0 on failure
void gl_renderer_set_swap_interval(int interval);
int gl_renderer_set_post_aa(int mode);
void gl_renderer_set_bloom(float strength);
int gl_renderer_set_post_shader(const char* path);
int gl_renderer_set_dynamic_resolution(int on);
int gl_renderer_set_bezel(const unsigned char* rgba, int width, int height);
int gl_renderer_set_interpolation(int mode, double host_hz, int fps, double guest_hz, int blend);
void gl_renderer_set_interpolation_source(int source);
int vk_renderer_init_context(SDL_Window* window);  // 0 on failure
void vk_renderer_set_present_mode(int mode);
int gpu_hd_textures_configure(const char* root, int replacements, int dump, char* error, std::size_t error_size);
void gpu_hd_textures_get_diag(GpuHdTexturesDiag* diag);
int gpu_texture_correction_enabled();
void audio_trace_init();
void audio_trace_set_tap_rate(int tap, int rate);
// Stamps the audio trace with the host frame number.
void audio_trace_note_frame(uint64_t frame);
void latency_ring_set_backend(const char* name);
void latency_ring_set_present_mode(int mode);
// The frame latency ring: a frame begins, marks 1 (paced), 2 (before the
// present) and 3 (after it), and the input stamp renewed after a late sample.
void latency_ring_frame_begin();
void latency_ring_mark(int mark);
void latency_ring_restamp_input();
extern "C" int psx_mod_netplay_requires_texture_banks(void);
extern std::string g_bezel_path;  // set only by a mod
void dynres_setup();
// The host frame, called at every guest VBlank, and its per-session reset.
void sdl_vblank_present();
void host_frame_session_reset();

// ---- GPU widescreen: netplay local viewport ------------------------------------
void gpu_ws_set_netplay_local_viewport(int on, int port);
void gpu_ws_set_local_view_only(int on);
void gpu_ws_set_auto_ui_proportional(int on);
void gpu_ws_set_native_scene_predicate(int (*predicate)(void));

// ---- overlay runtime -------------------------------------------------------------
// The start-up task, the shutdown order, the per-frame capture step and the code
// provider whose poll the host frame runs.
#include "overlay/overlay_capture.h"

// ---- frontend settings -----------------------------------------------------------
// Dual-raster presentation under netplay allows the normal scale.
bool netplay_gl_dual_quality();
// Creates the SDL renderer of the software presentation when missing: 0, or -1
// without a window or when creation fails.
int ensure_sw_sdl_present();
// The on-screen display (menus, messages) drawn into the renderer before a present.
void host_osd_draw_sdl(SDL_Renderer* renderer);

// ---- diagnostics -------------------------------------------------------------------
void psx_crash_trace_install_handlers();
// Takes a pending end request or posted fatal halt at a frame (never returns then).
void host_poll_end_requests();
void freeze_heartbeat_start(const char* name);
// Pauses the freeze heartbeat's stall detection while the host waits on
// purpose (menus, dialogs); the starvation watchdog's heartbeat.
void freeze_heartbeat_set_paused(int paused);
void starvation_watchdog_heartbeat();
// The dialogs: a message box with buttons (the clicked index, -1 when none),
// a notice with one OK button, and the display and controller menus.
int zendrel_dialog(const char* title, const char* text, const char* const* buttons, int count);
void zendrel_notice(const char* text);
void zendrel_display_menu();
void zendrel_controller_menu();
// The rewind menu's navigation and its re-present of the last picture while
// a pause loop waits.
void rewind_poll_nav(uint32_t now_ms);
void rewind_pause_present();
// The scanline effect (stores the flag, hands both to the renderer).
int psx_video_set_scanlines(int on, float strength);
void starvation_ring_reset();
void debug_server_set_cpu(CPUState* ctx);
void debug_server_shutdown();
void parity_trace_config(uint32_t tcb, uint32_t trigger, uint32_t size, uint32_t flags, const uint32_t* watch,
                         int count);
void parity_trace_arm(int on);
void device_trace_arm(int on);
void crash_trace_set_exit_origin(const char* origin);

// ---- content replacement -------------------------------------------------------------
void text_xlate_set_language(const std::string& language);
void text_xlate_init(const std::string& game_toml_path, const std::string& language);
