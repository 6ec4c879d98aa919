// The host frame's device services (see frame_devices.h). Rumble, which needs
// the gamepad layer, is in frame_rumble.cpp.
#include "host/frame/frame_devices.h"

#include "devices/cdrom/cdrom.h"
#include "devices/sio/mod_pad.h"
#include "devices/sio/sio.h"
#include "devices/spu/spu.h"
#include "devices/spu/spu_runtime_services.h"
#include "host/audio/audio_output.h"
#include "host/input/host_keys.h"
#include "host/services/host_services.h"
#include "host/services/pad_input_neighbours.h"
#include "host/input/pad_sampling.h"
#include "host/startup/startup_settings.h"
#include "runtime/diagnostics/fntrace.h"
#include "runtime/gte/mdec.h"
#include "runtime/memory/memory.h"

int32_t g_turbo_audio_sink_active = 0;

// The automatic FMV skip's movie table (0: none), the total written to it and
// the hold without an XA stream.
uint32_t g_fmv_skip_total_table = 0;
uint32_t g_fmv_skip_movie_id = 0;
uint16_t g_fmv_skip_end_total = 3;
int32_t g_fmv_skip_no_xa = 0;
int32_t g_fmv_skip_no_xa_hold = 4;

// The pad hotkeys of rewind, the savestate menu and fast-forward (held and toggle).
int32_t g_hotkey_pad_rewind = 1272;
int32_t g_hotkey_pad_save_state_menu = 2040;
int32_t g_hotkey_pad_fast_forward = 1528;
int32_t g_hotkey_pad_fast_forward_toggle = 0;

namespace {

constexpr int32_t kFadeFrames = 1764;  // 40 ms at 44.1 kHz
constexpr int32_t kUnmuteHangover = 8;

uint32_t s_fmv_skip_last_mdec = 0;
int32_t s_fmv_skip_hold = 0;
bool s_muted = false;
int32_t s_hangover = 0;
bool s_sink_was_active = false;

// The SPU output still pending, faded out from the current level within this
// one batch and handed to the device (or dropped without one).
void fade_out_pending_audio() {
    const int32_t volume = host_volume_get();
    const int32_t fadein = sdl_audio_fadein_left;
    sdl_audio_fadein_left = 0;
    spu_catch_up();
    const uint32_t n = spu_output_pop(sdl_audio_buf, (uint32_t)kFadeFrames);
    audio_fade_out_ramp(sdl_audio_buf, n, volume, fadein);
    audio_trace_event(5, n, 0);
    audio_output_push(sdl_audio_buf, n);
}

}  // namespace

void audio_fade_out_ramp(int16_t* frames, uint32_t n, int32_t volume, int32_t fadein_left) {
    const double g0 = volume / 100.0 * (1.0 - (double)fadein_left / kFadeFrames);
    for (uint32_t i = 0; i < n; ++i) {
        const double g = g0 * (1.0 - (double)i / n);
        frames[i * 2] = (int16_t)(frames[i * 2] * g);
        frames[i * 2 + 1] = (int16_t)(frames[i * 2 + 1] * g);
    }
}

void frame_controllers_into_sio(bool headless) {
    if (g_offline_pad_count > 2 && fntrace_is_game_started() && !sio_get_multitap()) {
        sio_set_multitap(1);
        for (int pad = 0; pad < 2; ++pad) {
            if (sio_pad_on_multitap(pad) && !sio_get_multitap_analog()) {
                sio_set_pad_config_capable(pad, 0);
                sio_set_pad_analog(pad, 0, 0x80, 0x80, 0x80, 0x80);
            }
        }
    }
    mod_controller_source_begin_frame();
    if (!psx_selfcheck_replay_input()) {
        // Headless, the pads stay released unless a key source stands in
        // for the keyboard.
        if (headless && !host_input_key_source_present()) {
            uint16_t forced = 0xFFFF;
            if (psx_selfcheck_mash_override(&forced)) {
                apply_input_override_to_sio(forced);
            } else {
                sio_set_pad_state_slot(0, 0xFFFF);
                sio_set_pad_state_slot(1, 0xFFFF);
            }
        } else {
            sample_pad_into_sio();
        }
        env_pad_hold_apply();
    }
    psx_selfcheck_finish_frame(g_offline_pad_count > 2 && !sio_get_multitap());
}

bool fmv_skip_decide(uint32_t decode_count, bool xa) {
    const bool decoding = decode_count != s_fmv_skip_last_mdec;
    s_fmv_skip_last_mdec = decode_count;
    if (decoding && (xa || g_fmv_skip_no_xa)) {
        s_fmv_skip_hold = xa ? 4 : g_fmv_skip_no_xa_hold;
        return xa || s_fmv_skip_hold >= 1;
    }
    if (s_fmv_skip_hold > 0) {
        --s_fmv_skip_hold;
        return s_fmv_skip_hold >= 1 && (xa || g_fmv_skip_no_xa);
    }
    return false;
}

bool fmv_skip_frame() {
    if (!g_auto_skip_fmv) return false;
    if (!fmv_skip_decide(mdec_get_decode_count(), cdrom_xa_stream_active() != 0)) return false;
    if (g_fmv_skip_total_table != 0) {
        const uint32_t movie = psx_read_byte(g_fmv_skip_movie_id) & 0xFFu;
        psx_host_write_half(g_fmv_skip_total_table + 2 * movie, g_fmv_skip_end_total);
    } else {
        sio_set_pad_state_slot(0, 0xFFF7);  // START held for this frame
    }
    return true;
}

void sdl_audio_update(uint64_t frame, bool fmv_fired, bool accelerated) {
    audio_trace_note_frame(frame);
    if (fmv_fired) {
        if (!s_muted) {
            fade_out_pending_audio();
            s_muted = true;
        }
        s_audio_gate = 1;
        s_hangover = kUnmuteHangover;
        return;
    }
    if (s_muted) {
        // No audio until the hangover runs out; the frame it does fades in.
        if (s_hangover > 0) --s_hangover;
        if (s_hangover > 0) return;
        s_muted = false;
        sdl_audio_fadein_left = kFadeFrames;
        audio_trace_event(6, (uint32_t)kFadeFrames, 0);
        g_audio_unmute_resync = 1;
    }
    const bool sink = g_turbo_audio_sink_enabled && accelerated;
    if (sink) {
        s_audio_gate = 2;
        g_turbo_audio_sink_active = 1;
        if (!s_sink_was_active) audio_trace_event(5, 0, 2);
    } else {
        s_audio_gate = 0;
        g_turbo_audio_sink_active = 0;
        if (s_sink_was_active) {
            sdl_audio_fadein_left = kFadeFrames;
            audio_trace_event(6, (uint32_t)kFadeFrames, 2);
            g_audio_unmute_resync = 1;
        }
    }
    s_sink_was_active = sink;
    sdl_audio_pump(sink);
}

void frame_devices_reset() {
    s_fmv_skip_last_mdec = mdec_get_decode_count();
    s_fmv_skip_hold = 0;
    s_muted = false;
    s_hangover = 0;
    s_sink_was_active = false;
    s_audio_gate = 0;
    g_turbo_audio_sink_active = 0;
}
