// Audio output of the host shell (see audio_output.h).
#include "host/audio/audio_output.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "devices/cdrom/cdrom_runtime_services.h"
#include "host/netplay/netplay.h"
#include "devices/spu/spu.h"
#include "devices/spu/spu_runtime_services.h"
#include "host/audio/audio_glue.h"
#include "host/input/host_keys.h"
#include "runtime/irq/interrupts.h"
#include "host/services/host_services.h"
#include "host/startup/startup_settings.h"
#include "debug/commands/rings.h"

// Moves SPU frames to the audio device. Each pump catches the SPU up, pops a batch, applies
// fade-in and volume, and hands it to audio_output_push. That fills the s_drc ring, which
// sdl_drc_callback drains on the audio thread, or in legacy mode queues the batch directly. Until
// audio_open_output succeeds, pumps still empty the SPU output but nothing is heard.
RabState s_drc;
bool s_drc_ready = false;
uint32_t sdl_audio_device = 0;
int16_t sdl_audio_buf[2048 * 2];
// Stereo frames left to fade in. It must not exceed k_fadein_frames, or the gain would start below
// zero.
int32_t sdl_audio_fadein_left = 0;
int32_t s_audio_gate = 0;
uint8_t g_audio_cycle_resync = 0;
int32_t g_audio_unmute_resync = 0;
uint64_t g_legacy_underruns = 0;
uint64_t g_turbo_audio_sink_frames = 0;
int32_t g_audio_freq = 44100;
int32_t g_audio_host_rate = 44100;
int32_t g_audio_buffer_ms = 180;

namespace {

// Must not exceed the stereo frames that sdl_audio_buf holds, as the pop writes up to this many.
constexpr uint32_t k_pump_frames = 2048;
// At 4 bytes per frame, 35280 bytes are 8820 frames, or 200 ms at 44100 Hz; that much queued still
// lets a batch through.
constexpr uint32_t k_legacy_queue_limit = 35281;  // bytes: a batch is dropped from here on
constexpr int32_t k_fadein_frames = 1764;

// Set by a legacy push and cleared when the queue is found empty, so one gap counts as one
// underrun.
bool had_audio = false;
// The ring's underrun count already reported to the trace.
uint64_t prev_underruns = 0;

// The ring's fill level and counters, read under the device lock: the pull
// callback moves them on the audio thread under the same lock.
struct DrcLevel {
    double fill_ms;
    uint64_t underruns, overflows;
    double adjust;
};
DrcLevel drc_level() {
    psx_sdl_audio_lock(sdl_audio_device);
    const DrcLevel level{rab_fill_ms(&s_drc), s_drc.underruns, s_drc.overflows, s_drc.adjust};
    psx_sdl_audio_unlock(sdl_audio_device);
    return level;
}

}  // namespace

// The variable is read once and cached. Unset, empty or starting with 0 means off.
bool audio_legacy_mode() {
    static int v = -1;
    if (v < 0) {
        const char* s = std::getenv("QUILLOMAR_AUDIO_LEGACY");
        v = (s && s[0] != '\0' && s[0] != '0') ? 1 : 0;
    }
    return v == 1;
}

// A frame is two 16-bit samples, hence 4 bytes. Without a ready ring the buffer must still be
// zeroed, because the feed passes it in uninitialised and queues all of it.
extern "C" void sdl_drc_callback(void*, uint8_t* buffer, int32_t bytes) {
    const int32_t frames = bytes / 4;
    int16_t* out = reinterpret_cast<int16_t*>(buffer);
    if (!s_drc_ready) {
        std::fill(buffer, buffer + bytes, uint8_t{0});
        return;
    }
    rab_pull(&s_drc, out, (uint64_t)frames);
    audio_trace_pcm(2, out, frames);
}

// Sink mode (gate 2) is not suppressed here; the pump discards those frames itself.
int spu_output_suppressed() {
    return (psx_netplay_is_resimulating() || psx_selfcheck_resim_active() || s_audio_gate == 1) ? 1 : 0;
}

// With sink set, frames are popped and counted but not pushed. Otherwise may_push is settled
// before the SPU runs, and a refused batch is still popped, so it does not wait for the next pump.
void sdl_audio_pump(bool sink) {
    const bool legacy = audio_legacy_mode();
    bool may_push = false;
    if (!sink) {
        if (legacy && sdl_audio_device != 0) {
            const uint32_t queued = psx_sdl_audio_queued_size();
            if (queued == 0 && had_audio) {
                g_legacy_underruns += 1;
                had_audio = false;
                audio_trace_event(4, 1, 0);
            }
            if (queued >= k_legacy_queue_limit) audio_trace_event(3, queued, 0);
            else may_push = true;
        } else if (!legacy && sdl_audio_device != 0 && s_drc_ready) {
            const uint64_t underruns = drc_level().underruns;
            // After a resync the current count becomes the new baseline, so underruns from the gap
            // are not traced.
            if (g_audio_unmute_resync) {
                prev_underruns = underruns;
                g_audio_unmute_resync = 0;
            } else if (underruns > prev_underruns) {
                audio_trace_event(4, (uint32_t)(underruns - prev_underruns), 1);
                prev_underruns = underruns;
            }
            may_push = true;
        }
    }

    spu_catch_up();

    // Pending SPU output is thrown away and this pump ends. Legacy mode with a device also clears
    // its queue; otherwise the next ring pump takes a new underrun baseline.
    if (g_audio_cycle_resync) {
        spu_output_flush();
        g_audio_cycle_resync = 0;
        if (legacy && sdl_audio_device != 0) psx_sdl_audio_clear();
        else g_audio_unmute_resync = 1;
        return;
    }

    uint32_t n = spu_output_available();
    if (n == 0) return;
    if (n > k_pump_frames) {
        // With 3000 frames waiting, 952 are dropped and 2048 are popped.
        const uint32_t excess = n - k_pump_frames;
        spu_output_drop(excess);
        if (sink) g_turbo_audio_sink_frames += excess;
        n = k_pump_frames;
    }
    audio_trace_event(2, n,
                      legacy ? psx_sdl_audio_queued_size() : (uint32_t)(s_drc_ready ? drc_level().fill_ms : 0.0));
    const uint32_t count = spu_output_pop(sdl_audio_buf, n);

    if (sink) {
        g_turbo_audio_sink_frames += count;
        audio_trace_event(10, count, 0);
        return;
    }
    if (!may_push || sdl_audio_device == 0) return;

    if (sdl_audio_fadein_left > 0) {
        const int32_t L = sdl_audio_fadein_left;
        const int32_t c = std::min<int32_t>(L, (int32_t)count);
        for (int32_t i = 0; i < c; ++i) {
            // The ramp continues across batches: from 1764 the gain starts at 0, and after 735
            // frames 1029 remain, so the next batch starts near 0.42.
            const double gain = 1.0 - (double)(L - i) / k_fadein_frames;
            sdl_audio_buf[i * 2] = (int16_t)(sdl_audio_buf[i * 2] * gain);
            sdl_audio_buf[i * 2 + 1] = (int16_t)(sdl_audio_buf[i * 2 + 1] * gain);
        }
        sdl_audio_fadein_left = L - c;
    }
    // Scaling happens in int before the division: a sample of -1000 at volume 50 becomes -500. At
    // 100 or above samples pass unchanged.
    const int volume = host_volume_get();
    if (volume < 100) {
        for (uint32_t i = 0; i < count * 2; ++i) sdl_audio_buf[i] = (int16_t)(sdl_audio_buf[i] * volume / 100);
    }

    audio_output_push(sdl_audio_buf, count);
    if (legacy) had_audio = true;
}

void audio_output_push(const int16_t* frames, uint32_t n) {
    if (sdl_audio_device == 0 || n == 0) return;
    if (!audio_legacy_mode()) {
        if (!s_drc_ready) return;
        psx_sdl_audio_lock(sdl_audio_device);
        rab_push(&s_drc, frames, n);
        psx_sdl_audio_unlock(sdl_audio_device);
    } else {
        // Ring mode records this same tap in sdl_drc_callback instead, on the frames pulled from
        // the ring.
        audio_trace_pcm(2, frames, (int)n);
        psx_sdl_audio_queue(sdl_audio_device, frames, (int32_t)(n * 4));
    }
}

void sdl_audio_pump_midframe() {
    // When muted, the SPU is not even caught up from here.
    if (s_audio_gate == 1) return;
    sdl_audio_pump(s_audio_gate == 2);
}

// Any output pointer may be null. Returns 1 when the ring is ready or a device is open.
int psx_audio_out_stats(double* fill_ms, double* target_ms, uint64_t* underruns, uint64_t* overflows,
                        double* adjust, int* legacy, int* host_rate) {
    const bool lg = audio_legacy_mode();
    if (legacy) *legacy = lg ? 1 : 0;
    if (host_rate) *host_rate = g_audio_host_rate;
    if (!lg && s_drc_ready) {
        const DrcLevel level = drc_level();
        if (fill_ms) *fill_ms = level.fill_ms;
        if (target_ms) *target_ms = s_drc.config.target_ms;
        if (underruns) *underruns = level.underruns;
        if (overflows) *overflows = level.overflows;
        if (adjust) *adjust = level.adjust;
        return 1;
    }
    // 176400 is 44100 frames times 4 bytes, so 17640 queued bytes give 100 ms.
    if (fill_ms) *fill_ms = psx_sdl_audio_queued_size() / 176400.0 * 1000.0;
    if (target_ms) *target_ms = 0.0;
    if (underruns) *underruns = g_legacy_underruns;
    if (overflows) *overflows = 0;
    if (adjust) *adjust = 0.0;
    return sdl_audio_device != 0 ? 1 : 0;
}

void audio_open_output() {
    const bool legacy = audio_legacy_mode();
    PsxAudioSpec want{};
    want.freq = g_audio_freq;
    want.format = 0x8010u;
    want.channels = 2;
    want.samples = 1024;
    want.pull_mode = legacy ? 0 : 1;
    want.callback = legacy ? nullptr : sdl_drc_callback;
    PsxAudioSpec have{};
    sdl_audio_device = psx_sdl_audio_open(&want, &have);
    if (sdl_audio_device == 0) return;
    if (!legacy) {
        RabConfig config;
        rab_config_defaults(&config);
        config.channels = 2;
        config.in_rate = 44100.0;
        config.out_rate = have.freq;
        config.target_ms = g_audio_buffer_ms;
        // If this fails the device still resumes, but the callback supplies silence and pushes are
        // ignored.
        s_drc_ready = rab_init(&s_drc, &config) == 0;
    }
    g_audio_host_rate = have.freq;
    audio_trace_set_tap_rate(2, have.freq);
    // Resumed last, because rab_init runs without the device lock and the callback must not pull
    // from a half-built ring.
    psx_sdl_audio_resume(sdl_audio_device);
}

void audio_register_pumps() {
    psx_set_midframe_audio_pump(sdl_audio_pump_midframe);
    spu_set_output_gate(spu_output_suppressed);
    // The first pump follows the gate too: none when muted, discarding when in sink mode.
    if (s_audio_gate != 1) sdl_audio_pump(s_audio_gate == 2);
}

// The stream must be closed first, since its callback pulls from this ring and no lock is taken
// here. Testing the table and ring pointers also covers memory left by a failed rab_init.
void audio_release_resampler() {
    if (s_drc_ready || s_drc.table || s_drc.ring) rab_free(&s_drc);
    s_drc_ready = false;
}
