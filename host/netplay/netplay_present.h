// How the host frame presents under netplay: the held picture while netplay
// resimulates, the local player's part of a split-screen picture, the 24-bit
// FMV present divider and the present-gap samples of the timing report.
// Netplay never becomes active in this build, so every entry returns at its
// first test; the paths are kept whole so that the frame logic is.
#pragma once

#include <cstdint>

struct GpuDisplayInfo;

// Time of the last held re-present (SDL milliseconds, 0 = never).
extern uint64_t s_hold_last_ms;
// Highest simulation tick already presented.
extern uint32_t s_netplay_present_sim_watermark;
// Frames still to skip in the 24-bit FMV divider; the divider (-1 until read).
extern int32_t s_netplay_depth24_present_skip;
extern int32_t s_fmv_present_div;
// Present-gap samples (milliseconds), read and emptied by the FPS report.
constexpr int kPresentGapCapacity = 128;
extern uint32_t s_present_gaps_ms[kPresentGapCapacity];
extern int s_present_gaps_n;

// Re-presents the last picture at most once per frame interval (8..33 ms).
void netplay_hold_last_present_tick();
// The hold interval for a frame period: the period rounded, clamped to 8..33 ms.
uint32_t netplay_hold_interval_ms(double frame_period_ms);
// During a replay: whether this replayed frame is shown live (at most every
// 150 ms, and only while more than 24 confirmed frames remain).
bool netplay_replay_catchup_should_live_present(uint32_t frontier_remaining);
// The local player's view rectangle of the display, when netplay gives one.
bool netplay_game_local_view(const GpuDisplayInfo& display, int* x, int* y, int* w, int* h);
// The split-screen half (0 or 1) of the local player, or -1.
int netplay_local_viewport_slot();
// Records the gap since the previous present (netplay timing report only).
void netplay_note_present();
// Cuts the local player's half out of a split-screen picture in place.
bool crop_present_to_netplay_local_viewport(uint32_t* pixels, int* pitch, int rows);
// Moves half `port` (0 left, 1 right) of every row to the packed position;
// the pitch becomes the half's width.
void crop_rows_to_half(uint32_t* pixels, int* pitch, int rows, int port);

// Host frame steps under netplay. Each returns true when the frame ends
// without presenting.
bool netplay_fmv_present_divider_skip(const GpuDisplayInfo& display);  // step 24
bool netplay_resim_present_hold();                                      // step 27
// The VBlank callback's netplay tail (admission barrier, resume flush,
// catch-up, pacing), after a frame that reported netplay active.
void netplay_vblank_tail(int32_t admit_arg, bool present_skipped);
// The CPU scale and logical scale are forced to 1 by the netplay modes,
// unless dual-quality presentation allows the normal scale.
bool netplay_forces_native_scale();
