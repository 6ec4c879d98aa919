// The host frame's device services: the controllers into the serial port
// (with automatic multitap), the host gamepads' rumble, the automatic FMV skip
// and the frame's audio step (mute, fade and the turbo sink).
#pragma once

#include <cstdint>

// A mod's rumble request for one pad slot; it counts for 8 rumble updates.
struct ModRumbleOverride {
    uint8_t small_on;   // 1: the small motor runs
    uint8_t large_min;  // lowest level of the large motor
    uint8_t active;
    int32_t stamp;      // g_rumble_vblank when requested
};
extern ModRumbleOverride g_mod_rumble[2];
extern int32_t g_rumble_vblank;
extern int32_t g_turbo_audio_sink_active;

// Controllers into the serial port when netplay is inactive: automatic
// multitap, the mod controller source, the self-check's replay or mash, the
// headless release or the host sample, the environment's pad hold, then the
// self-check's end-of-frame step.
void frame_controllers_into_sio(bool headless);
// Rumble of the host gamepads from the emulated pads (and mod overrides).
void update_controller_rumble();
// PSX_RUMBLE_TRACE (read once): the rumble update also runs headless and
// prints every change.
bool rumble_trace_enabled();
// The automatic FMV skip for this frame; true when it fired (and the end of
// the movie was written, or START pressed on pad 0).
bool fmv_skip_frame();
// Its decision alone, from the MDEC's decode count and whether an XA stream
// plays: true when the skip fires this frame.
bool fmv_skip_decide(uint32_t decode_count, bool xa);
// Fades n stereo frames from the current level (volume percent, less the
// fade-in still pending) down to silence, truncating toward zero.
void audio_fade_out_ramp(int16_t* frames, uint32_t n, int32_t volume, int32_t fadein_left);
// The frame's audio step; `fmv_fired` from fmv_skip_frame, `accelerated` the
// load-acceleration flag.
void sdl_audio_update(uint64_t frame, bool fmv_fired, bool accelerated);
// Back to the start-up state (a new run; tests).
void frame_devices_reset();
