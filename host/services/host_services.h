// What the start-up and the shutdown call of the host shell's other units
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
namespace PS1 {
class ISOReader;
}
// `disc`, when given, is the start's mounted image of disc_path, read in place
// of opening the image again.
void arm_text_image_guard(const std::string& exe_path, uint32_t load_address, const std::string& disc_path,
                          PS1::ISOReader* disc = nullptr);
// True once arming told the player that the disc's own start-up cannot load
// its program (a damaged sector on the way to it, a text size the boot
// refuses): the boot's system error that follows says nothing new.
bool text_guard_told_boot_failure();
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

// ---- renderer, content, trace and mods: what the start-up, the window phase and
// the host frame call; their owners' headers declare them.
#include "content/text_xlate.h"
#include "gpu/gpu_diagnostics.h"
#include "gpu/widescreen.h"
#include "mods/psx_mod.h"
#include "renderer/draw/batch.h"
#include "renderer/draw/geometry.h"
#include "renderer/draw/pgxp.h"
#include "renderer/effects/frame_blend.h"
#include "renderer/effects/postfx.h"
#include "renderer/framegen/fg_settings.h"
#include "renderer/gl/gl_context.h"
#include "renderer/gl/gl_present.h"
#include "renderer/passes/render_pass.h"
#include "renderer/passes/renderer_records.h"
#include "renderer/thread/rt_start.h"
#include "renderer/thread/rt_sync.h"
#include "renderer/vram/dynres_apply.h"
#include "renderer/vram/vram_track.h"
#include "renderer/vram/wide.h"
#include "trace/rings.h"
// The present thread's switch (renderer/gl/gl_present_thread.h) and the
// Vulkan renderer's context, aspect, present mode and shutdown
// (renderer/passes/vr_hooks.h) are included by their callers: those headers
// bring in the SDL layer, which the host files with SDL's own headers do not mix.
// The machine start-up sets the Vulkan aspect and takes SDL's own headers.
void vk_renderer_set_display_aspect(int num, int den);

// Reconfigures the widescreen projection when the aspect or mode changed.
void refresh_widescreen_projection();
extern std::string g_bezel_path;  // set only by a mod
void dynres_setup();
// The host frame, called at every guest VBlank, and its per-session reset.
void sdl_vblank_present();
void host_frame_session_reset();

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
// The crash report, the freeze heartbeat, the debug server and the traces
// declare their own calls.
#include "debug/commands/rings.h"
#include "debug/commands/trace_hooks.h"
#include "debug/crash/crash_report.h"
#include "debug/crash/freeze_heartbeat.h"
#include "debug/server/debug_server.h"
// Takes a pending end request or posted fatal halt at a frame (never returns then).
void host_poll_end_requests();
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
