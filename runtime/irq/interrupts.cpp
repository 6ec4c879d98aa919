// The interrupt controller's lines and the CPU's IP2 input, the VBlank
// schedule on the guest clock, the SPU sample events and the video timing.
#include <cstdlib>
#include <cstring>

#include "runtime/cpu/cycles.h"
#include "runtime/cpu/device_sync.h"
#include "runtime/services/guest_services.h"
#include "runtime/irq/idle_skip.h"
#include "runtime/irq/interrupts_internal.h"
#include "runtime/irq/timers.h"
#include "runtime/services/neighbour_services.h"
#include "trace/device_port.h"
#include "trace/rings.h"

extern "C" {
u32 cycles_since_vblank = 0;
u32 g_psx_vblank_cycles = 564480;
u32 g_psx_hblank_cycles = 2146;
u32 g_psx_lines_per_frame = 263;
u64 g_vblank_count = 0;
extern u64 g_vblank_raise_count __attribute__((alias("g_vblank_count")));
}

namespace {

u32* s_cause_ptr = nullptr;
u32 s_pal = 0;
u32 s_generation = 0;
u32 last_sio_seq_seen = 0;
u64 last_sio_progress_cycle = 0;
// False after a savestate restore until the serial port moves again: a restore
// is no progress of the exchange it holds.
bool sio_progress_seen = false;
// The card's own progress, sampled when the serial port moves (a card byte is
// a serial byte): a parked exchange that no card byte moves does not hold the
// VBlank while only pads are polled.
u32 last_card_seq_seen = 0;
u64 last_card_progress_cycle = 0;
bool card_progress_seen = false;
PsxAudioPumpFn s_midframe_audio_pump = nullptr;

// Device event ring kinds noted at a VBlank: its I_STAT raise (the delivery, when
// the guest takes it, is noted by the delivery path) and the gate state.
constexpr u32 kEventVblank = 3, kEventVblankTick = 2;

// The SPU's sample events fall on every 768th cycle of the guest clock.
constexpr u32 kSampleEventCycles = 768;

// The guest clock modulo the sample-event period, carried from the last
// answer while the clock has moved forward by less than a period (the devices
// ask at every step; a division each time is the slow way to the same value).
u32 sample_event_phase() {
    static u64 at = 0;
    static u32 phase = 0;
    const u64 now = psx_get_cycle_count(), d = now - at;
    if (now >= at && d < kSampleEventCycles) {
        phase += (u32)d;
        if (phase >= kSampleEventCycles) phase -= kSampleEventCycles;
    } else {
        phase = (u32)(now % kSampleEventCycles);
    }
    at = now;
    return phase;
}

int spu_sample_events_enabled() {
    static const int on = [] {
        const char* v = std::getenv("PSX_SPU_SAMPLE_EVENTS");
        return (v && std::strcmp(v, "0") == 0) ? 0 : 1;
    }();
    return on;
}

// `progress` says whether this moment counts as progress of an exchange in
// flight: a boot does, a restore does not.
void resync_sio_watch(bool progress) {
    last_sio_seq_seen = device_sio_seq();
    last_sio_progress_cycle = psx_get_cycle_count();
    sio_progress_seen = progress;
    last_card_seq_seen = device_sio_card_progress_seq();
    last_card_progress_cycle = last_sio_progress_cycle;
    card_progress_seen = progress;
}

// An exchange in progress holds the VBlank while the serial port and the card
// itself moved within the last ten frames.
bool card_exchange_holds_vblank(u64 now) {
    if (!device_sio_card_protocol_active()) return false;
    const u64 window = 10ull * g_psx_vblank_cycles;
    return sio_progress_seen && card_progress_seen && now - last_sio_progress_cycle < window &&
           now - last_card_progress_cycle < window;
}

}  // namespace

extern "C" {

void psx_irq_set_cause_ptr(u32* cause) {
    s_cause_ptr = cause;
    psx_irq_refresh_cause_ip2();
}

void psx_irq_refresh_cause_ip2(void) {
    if (!s_cause_ptr) return;
    if (i_stat & i_mask & 0x7FFu)
        *s_cause_ptr |= 0x400u;
    else
        *s_cause_ptr &= ~0x400u;
}

void psx_irq_raise(u32 line, u32 tag) {
    if (line < 11) i_stat |= 1u << line;
    psx_irq_refresh_cause_ip2();
    trace_device_note(line, tag);
}

void interrupts_service_scheduled_events(void) {
    const u64 now = psx_cycle_count + g_psx_cyc_batch;  // psx_get_cycle_count, inline
    const u32 seq = device_sio_seq();
    if (seq != last_sio_seq_seen) {
        last_sio_seq_seen = seq;
        last_sio_progress_cycle = now;
        sio_progress_seen = true;
        const u32 card_seq = device_sio_card_progress_seq();
        if (card_seq != last_card_seq_seen) {
            last_card_seq_seen = card_seq;
            last_card_progress_cycle = now;
            card_progress_seen = true;
        }
    }
    if (cycles_since_vblank < g_psx_vblank_cycles) return;  // no VBlank due (the usual case)
    if (psx_get_in_exception()) return;                     // the VBlank waits for the handler to end
    while (cycles_since_vblank >= g_psx_vblank_cycles) {
        // A memory-card exchange that is still moving holds the VBlank back.
        if (card_exchange_holds_vblank(now)) break;
        cycles_since_vblank -= g_psx_vblank_cycles;
        psx_irq_dispatch_count_reset();
        event_ring_record_aux(kEventVblank, (u32)g_vblank_count, cycles_since_vblank);
        event_ring_record_aux(kEventVblankTick, i_stat, i_mask);
        i_stat |= 1u;
        psx_irq_refresh_cause_ip2();
        trace_device_note(0, 0);
        ++g_vblank_count;
        gpu_core_vblank_tick();
        psx_guest_cycle_scale_vblank();
        if (s_midframe_audio_pump) s_midframe_audio_pump();
    }
}

int interrupts_scheduled_events_idle(void) {
    return cycles_since_vblank < g_psx_vblank_cycles && device_sio_seq() == last_sio_seq_seen;
}

void interrupts_advance_cycles(u32 n) {
    u32 s = cycles_since_vblank + n;
    cycles_since_vblank = s < n ? 0xFFFFFFFFu : s;
    interrupts_service_scheduled_events();
}

u32 interrupts_cycles_to_vblank_as_left(void) {
    return cycles_since_vblank >= g_psx_vblank_cycles ? 0 : g_psx_vblank_cycles - cycles_since_vblank;
}

// The readers and the setter of the VBlank counter first take the cycles a
// service left it behind by; the stepping entry point does not.
u32 interrupts_cycles_to_vblank(void) {
    psx_devices_settle(2u);
    return interrupts_cycles_to_vblank_as_left();
}
u32 interrupts_get_cycles_since_vblank(void) {
    psx_devices_settle(2u);
    return cycles_since_vblank;
}
void interrupts_set_cycles_since_vblank(u32 n) {
    psx_devices_settle(2u);
    cycles_since_vblank = n;
    psx_devices_events_moved();
}

int interrupts_snapshot_validate(u32 stat, u32 mask, u32 since_vblank) {
    // Eleven interrupt lines; the VBlank counter stays within a few frames of
    // the longest (PAL) frame, so a restore never replays a flood of VBlanks.
    return ((stat | mask) & ~0x7FFu) == 0 && since_vblank <= 4u * 677376u ? 1 : 0;
}

void psx_set_midframe_audio_pump(PsxAudioPumpFn fn) {
    s_midframe_audio_pump = fn;
    psx_devices_events_moved();  // the sample events start or stop
}

u32 psx_spu_sample_event_cycles_to_next(void) {
    if (!s_midframe_audio_pump || !spu_sample_events_enabled()) return 0xFFFFFFFFu;
    if ((device_spu_ctrl_read() & 0x40u) == 0) return 0xFFFFFFFFu;
    return kSampleEventCycles - sample_event_phase();
}

int psx_spu_sample_event_service(void) {
    if (!s_midframe_audio_pump || !spu_sample_events_enabled()) return 0;
    if ((device_spu_ctrl_read() & 0x40u) == 0) return 0;
    if (sample_event_phase() != 0) return 0;
    s_midframe_audio_pump();
    return 1;
}

int psx_video_timing_set_pal(int pal) {
    const u32 p = pal != 0;
    if (p == s_pal) return 0;
    // The cycles left behind and the deferred counter steps belong to the old
    // scan-line length.
    psx_devices_settle();
    timers_sync();
    psx_devices_forget_events();  // the VBlank and the scan-line counter move
    s_pal = p;
    if (p) {
        g_psx_vblank_cycles = 677376;
        g_psx_hblank_cycles = 2157;
        g_psx_lines_per_frame = 314;
    } else {
        g_psx_vblank_cycles = 564480;
        g_psx_hblank_cycles = 2146;
        g_psx_lines_per_frame = 263;
    }
    ++s_generation;
    return 1;
}
int psx_video_timing_is_pal(void) { return (int)s_pal; }
u32 psx_video_timing_generation(void) { return s_generation; }

void interrupts_init(void) {
    psx_devices_settle(2u);
    psx_exceptions_reset(1);
    cycles_since_vblank = 0;
    psx_devices_events_moved();
    i_stat = 0;
    i_mask = 0;
    g_vblank_count = 0;
    psx_irq_refresh_cause_ip2();
    resync_sio_watch(true);
}

void interrupts_resync_after_restore(void) {
    psx_exceptions_reset(0);
    gpu_core_vblank_clear_deferred_present();
    resync_sio_watch(false);
}

}  // extern "C"
