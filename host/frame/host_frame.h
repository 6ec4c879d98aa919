// The host frame: run once per guest VBlank by the GPU core. It services host
// events, feeds the controllers into the serial port, runs the audio step,
// paces to the wall clock, handles fast-forward and presents the display
// area of VRAM through the SDL renderer.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "renderer/effects/frame_pacer.h"
#include "host/menus/frontend_settings.h"

struct HostFrameOutcome {
    uint32_t netplay;          // 1 when netplay is active this frame
    uint32_t present_skipped;  // 1 when the frame ended without presenting
    int32_t admit_arg;         // argument of the netplay admission barrier; always -1
};

void sdl_vblank_present();
void sdl_vblank_present_body(HostFrameOutcome* outcome);
bool present_should_wall_pace();
// A wait on the frame pacer, counted into the runtime performance totals when
// those are on; `spent` (optional) receives the ticks waited.
void paced_wait(double interval_ms, uint64_t* spent = nullptr);
void fast_forward_toggle_flip();
int manual_fast_forward_multiplier();
// Re-reads PSX_FAST_FORWARD_SPEED at the next use (a new run).
void manual_fast_forward_multiplier_reset();
void host_frame_session_reset();

extern FramePacer s_frame_pacer;
extern int32_t s_presentation_fast_forward;
extern int32_t g_manual_turbo_latched;
extern bool s_force_present_after_load;
extern int g_low_latency_input;
// The outcome of the last frame (for diagnostics and tests).
extern HostFrameOutcome g_last_host_frame_outcome;

// The result of the last screenshot and a count of finished ones.
extern bool s_present_shot_ok;
extern std::atomic<uint32_t> s_present_shot_seq;

// Destination of the composed picture in the renderer's output (ow x oh, both
// positive): the aspect (num:den) fitted and centred, or the whole output when
// filling; with `at_43` and 1 <= rows <= 191 the height shrinks to rows/240.
struct PresentRect {
    int x, y, w, h;
};
// After a savestate load: the next frame is presented, even a blank one.
void present_after_load();
PresentRect sw_present_fit(int ow, int oh, int num, int den, bool fill, bool at_43, int rows);
// The destination in the renderer's logical coordinates (scale x 480 high):
// 4:3 (scale x 640 wide) when `at_43`, else `logical_w` wide, centred; with
// `at_43` and 1 <= rows <= 239 the height shrinks to rows/240, centred.
PresentRect sw_present_logical(int scale, int logical_w, bool at_43, int rows);
// The adaptive display aspect of a w x h window: wider than 4:3 gives the
// maximum num:den when that is valid and the window is at least as wide, else
// the window's own ratio reduced; otherwise 4:3.
void adaptive_aspect_for(int w, int h, int max_num, int max_den, int* num, int* den);

// ---- host events (host_events.cpp) -------------------------------------------
// Polls the SDL event queue until it is empty; a quit request runs the
// shutdown and ends the process with exit code 0.
void drain_host_events();
// Fast-forward is held: host key action 1 on the keyboard while the window has
// focus (keys player 1 holds for the game excluded), or the pad hotkey.
bool host_turbo_key_held();
// Low-latency input after the pacing wait: the gamepads and events read again
// (with the local mouse, a full drain and the pause loops) and the pads sampled
// again, so the guest gets input read after the sleep.
void host_low_latency_input();
// The savestate menu: open flag, slot (0..11), the key that opened it (ignored
// until released), and its pause loop, which runs while the menu is open.
extern bool savestate_menu_open;
extern int32_t savestate_menu_slot;
extern int32_t savestate_menu_open_key;
extern bool savestate_menu_ignore_toggle_release;
void savestate_menu_host_pause_loop();
// The rewind menu's pause loop (runs while the rewind menu is open).
void rewind_host_pause_loop();
// The pad hotkeys' toggles of the savestate menu, rewind and fast-forward, on
// their rising edges (right after the event drain).
void host_pad_hotkey_toggles();
// The menu's clock (SDL milliseconds) and wait; tests inject their own.
extern uint32_t (*g_host_events_ticks)();
extern void (*g_host_events_delay)(uint32_t ms);
// Pad hotkey claims: player 1's buttons the host owns this frame, hidden from
// the game until released.
extern uint32_t g_p1_claim_latched;
extern uint32_t g_p1_claimed_buttons;
uint32_t hotkey_claim_mask();
void hotkey_claims_apply(uint32_t claim, uint32_t held);
void host_frame_hotkey_claims();
// Samples the controllers into the serial port and applies the environment's pad hold.
void host_frame_sample_pads();
// The environment's pad hold alone (headless runs, after releasing the pads).
void host_frame_pad_hold();
// Begins the local mouse's frame with the live-input gate of this moment.
void host_frame_local_mouse_begin();
