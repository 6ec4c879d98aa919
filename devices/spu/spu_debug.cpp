// SPU event log and read-only state records for the debug commands.
#include <algorithm>
#include <cstring>

#include "devices/spu/spu_internal.h"
#include "devices/spu/spu_runtime_services.h"

namespace {

// Must stay a power of two: slots are found by masking with kEventSlots - 1, which also keeps the
// ring continuous when the 32-bit index wraps.
constexpr uint32_t kEventSlots = 1u << 20;

SpuEvent s_events[kEventSlots];
uint32_t s_event_idx;
// Events logged since the last reset, including overwritten ones. It tells how many slots are
// filled, which the wrapping index cannot.
uint64_t s_event_seq;

}  // namespace

namespace spu_internal {

// Copies the voice's registers as they stand when the event is logged; a negative voice marks an
// event that belongs to none. Once the ring is full, the oldest entry is overwritten.
void event_append(uint8_t kind, int voice, uint32_t addr) {
    SpuEvent& e = s_events[s_event_idx & (kEventSlots - 1)];
    e.seq = s_event_seq;
    e.frame = s_frame_count;
    e.kind = kind;
    e.addr = addr;
    if (voice < 0) {
        // Cannot clash with a real voice, as the highest is 47.
        e.v = 0xFF;
        e.pitch = e.adsr_lo = e.adsr_hi = e.vol_l = e.vol_r = 0;
    } else {
        const uint16_t* r = voice_regs(voice);
        e.v = (uint8_t)voice;
        e.pitch = r[V_PITCH];
        e.adsr_lo = r[V_ADSR_LO];
        e.adsr_hi = r[V_ADSR_HI];
        e.vol_l = r[V_VOL_L];
        e.vol_r = r[V_VOL_R];
    }
    s_event_idx += 1;
    s_event_seq += 1;
}

}  // namespace spu_internal

using namespace spu_internal;

uint64_t spu_event_total() {
    return s_event_seq;
}

// Copies the newest events, oldest of them first, and returns how many. After 5 events a request
// for 3 gives n = 3 and first = 2, so slots 2, 3 and 4 are copied.
uint32_t spu_event_get(SpuEvent* out, uint32_t count) {
    if (!out || count == 0) return 0;
    const uint32_t n = (uint32_t)std::min<uint64_t>({count, s_event_seq, kEventSlots});
    // May wrap below zero; the mask still lands on the right slot.
    const uint32_t first = s_event_idx - n;
    for (uint32_t i = 0; i < n; ++i) out[i] = s_events[(first + i) & (kEventSlots - 1)];
    return n;
}

void spu_event_reset() {
    // Slots past the number ever written are still zero.
    const uint64_t used = std::min<uint64_t>(s_event_seq, kEventSlots);
    std::memset(s_events, 0, sizeof(SpuEvent) * (size_t)used);
    s_event_idx = 0;
    s_event_seq = 0;
}

// Bit n stands for console voice n; private voices (24 and up) are left out.
static uint32_t active_mask() {
    uint32_t m = 0;
    for (int n = 0; n < kConsoleVoices; ++n)
        if (voices[n].active) m |= 1u << n;
    return m;
}

void spu_debug_info(SpuDebugInfo* out) {
    if (!out) return;
    std::memset(out, 0, sizeof *out);
    out->ctrl = spu_regs[R_CTRL];
    out->active_mask = active_mask();
    // current_volume doubles a fixed volume, so the shift brings it back to register scale: 0x3FFF
    // becomes 0x7FFE, then 0x3FFF again. A sweep level is halved likewise.
    out->main_l = (int16_t)(current_volume(spu_regs[R_MAIN_L], sweep_main_env[0]) >> 1);
    out->main_r = (int16_t)(current_volume(spu_regs[R_MAIN_R], sweep_main_env[1]) >> 1);
    out->cd_l = (int16_t)spu_regs[R_CD_L];
    out->cd_r = (int16_t)spu_regs[R_CD_R];
    out->key_on_count = key_on_count;
    out->render_frames = render_frames;
    out->nonzero_frames = nonzero_frames;
    out->last_peak = last_peak;
    out->peak = peak;
    out->cd_frames = cd_frame_count;
    out->cd_push_frames = cd_push_frames;
    out->cd_overflow_frames = cd_overflow_frames;
    out->cd_underflow_frames = cd_underflow_frames;
}

// Does not catch the SPU up first, so the record shows the state as of the last rendered frame.
void spu_get_global_state(SpuGlobalState* out) {
    if (!out) return;
    std::memset(out, 0, sizeof *out);
    out->ctrl = spu_regs[R_CTRL];
    out->main_l = spu_regs[R_MAIN_L];
    out->main_r = spu_regs[R_MAIN_R];
    out->kon = kon_latch & 0xFFFFFF;
    out->koff = koff_latch & 0xFFFFFF;
    out->pmon = spu_regs[R_PMON_LO] | ((uint32_t)spu_regs[R_PMON_HI] << 16);
    out->non = spu_regs[R_NON_LO] | ((uint32_t)spu_regs[R_NON_HI] << 16);
    out->eon = spu_regs[R_EON_LO] | ((uint32_t)spu_regs[R_EON_HI] << 16);
    out->endx = endx_latch & 0xFFFFFF;
    out->active_mask = active_mask();
    out->irq_flag = irq_flag;
    out->reverb_on = (spu_regs[R_CTRL] >> 7) & 1;
    // The register counts 8-byte units: 0x200 gives byte address 0x1000.
    out->irq_addr = (uint32_t)spu_regs[R_IRQ_ADDR] * 8;
    out->reverb_mbase = (uint32_t)spu_regs[R_REVERB_MBASE] * 8;
    out->reverb_cur = rev_cur;
    out->capture_pos = capture_pos;
    out->noise_lfsr = noise_lfsr;
    for (int n = 0; n < kConsoleVoices; ++n) {
        // Bit 15 of a volume register selects sweep mode.
        if (spu_regs[n * 8 + V_VOL_L] & 0x8000) out->sweep_l_mask |= 1u << n;
        if (spu_regs[n * 8 + V_VOL_R] & 0x8000) out->sweep_r_mask |= 1u << n;
    }
    if (spu_regs[R_MAIN_L] & 0x8000) out->sweep_main |= 1;
    if (spu_regs[R_MAIN_R] & 0x8000) out->sweep_main |= 2;
}

void spu_get_voice_state(uint32_t voice, SpuVoiceState* out) {
    if (!out) return;
    std::memset(out, 0, sizeof *out);
    // Checked after the clear, so an out-of-range voice yields an all-zero record.
    if (voice >= (uint32_t)kConsoleVoices) return;
    const SpuVoice& v = voices[voice];
    const uint16_t* r = &spu_regs[voice * 8];
    out->active = v.active;
    out->vol_l = r[V_VOL_L];
    out->vol_r = r[V_VOL_R];
    out->pitch = r[V_PITCH];
    out->start = r[V_START];
    out->adsr_lo = r[V_ADSR_LO];
    out->adsr_hi = r[V_ADSR_HI];
    out->loop = r[V_LOOP];
    out->cur_addr = v.cur_addr;
    out->repeat_addr = v.repeat_addr;
    out->flags = v.flags;
    out->sample_idx = (uint8_t)v.sample_idx;
    out->phase = (uint16_t)v.phase;
    out->env = (uint16_t)v.env;
    out->env_phase = v.env_phase;
    out->vol_cur_l = current_volume(r[V_VOL_L], sweep_voice_env[voice][0]);
    out->vol_cur_r = current_volume(r[V_VOL_R], sweep_voice_env[voice][1]);
}

// Reads past the end are cut short: 0x20 bytes from 0x7FFF0 copy only 0x10. No irq_check is made,
// so peeking cannot raise the sound-RAM interrupt.
uint32_t spu_ram_peek(uint32_t address, void* destination, uint32_t length) {
    if (!destination || address > 0x7FFFF) return 0;
    const uint32_t n = std::min(length, kRamBytes - address);
    std::memcpy(destination, &spu_ram[address], n);
    return n;
}
