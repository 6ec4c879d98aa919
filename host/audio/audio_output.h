// Audio output of the host shell: the SPU's frames to the audio device,
// through the adaptive resampler ring (normal path) or the device queue
// (legacy path), with the pumps the host frame and the guest core call.
#pragma once

#include <cstdint>

#include "host/audio/audio_resampler.h"

extern RabState s_drc;
extern bool s_drc_ready;
extern uint32_t sdl_audio_device;
extern int16_t sdl_audio_buf[2048 * 2];
extern int32_t sdl_audio_fadein_left;
extern int32_t s_audio_gate;  // 0 normal, 1 muted (FMV skip), 2 sink (turbo load)
extern uint8_t g_audio_cycle_resync;
extern int32_t g_audio_unmute_resync;
extern uint64_t g_legacy_underruns;
extern uint64_t g_turbo_audio_sink_frames;
extern int32_t g_audio_freq;
extern int32_t g_audio_host_rate;
extern int32_t g_audio_buffer_ms;  // the ring's target fill ([audio] buffer_ms)

void sdl_audio_pump(bool sink);
void sdl_audio_pump_midframe();
// Hands n stereo frames to the device: into the resampler ring under the
// device lock, or the device queue in the legacy mode; nothing without a
// device (or before the ring is ready).
void audio_output_push(const int16_t* frames, uint32_t n);
int spu_output_suppressed();
extern "C" void sdl_drc_callback(void* user, uint8_t* buffer, int32_t bytes);
bool audio_legacy_mode();
int psx_audio_out_stats(double* fill_ms, double* target_ms, uint64_t* underruns, uint64_t* overflows,
                        double* adjust, int* legacy, int* host_rate);

// Start-up: opens the stream (the audio subsystem must be initialised),
// prepares the ring and resumes the device; a failure leaves no sound.
void audio_open_output();
// Start-up: registers the mid-frame pump and the output gate, then pumps once.
void audio_register_pumps();
// Shutdown: frees the ring.
void audio_release_resampler();

// Self-check resimulation query (the determinism self-check owns it).
bool psx_selfcheck_resim_active();
