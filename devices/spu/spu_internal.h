// State and helpers shared by the SPU's source files. Not for other components.
#pragma once

#include "devices/spu/spu.h"

#include <cstdint>

namespace spu_internal {

constexpr uint32_t kRamBytes = 0x80000;
constexpr uint32_t kRegBase = 0x1F801C00;
constexpr int kConsoleVoices = 24;
constexpr int kAllVoices = 48;
constexpr uint32_t kCyclesPerFrame = 768;
constexpr int kChunkFrames = 2048;
constexpr uint32_t kOutFrames = 16384;
constexpr uint32_t kCdRingFrames = 352800;
constexpr int kBankSlots = 32;  // slot 0 unused: bank 0 means sound RAM

// Register indices (halfword index into spu_regs).
enum : int {
    R_MAIN_L = 0xC0,
    R_MAIN_R = 0xC1,
    R_OUT_VOL_L = 0xC2,
    R_OUT_VOL_R = 0xC3,
    R_KON_LO = 0xC4,
    R_KON_HI = 0xC5,
    R_KOFF_LO = 0xC6,
    R_KOFF_HI = 0xC7,
    R_PMON_LO = 0xC8,
    R_PMON_HI = 0xC9,
    R_NON_LO = 0xCA,
    R_NON_HI = 0xCB,
    R_EON_LO = 0xCC,
    R_EON_HI = 0xCD,
    R_ENDX_LO = 0xCE,
    R_ENDX_HI = 0xCF,
    R_REVERB_MBASE = 0xD1,
    R_IRQ_ADDR = 0xD2,
    R_TRANSFER_ADDR = 0xD3,
    R_TRANSFER_DATA = 0xD4,
    R_CTRL = 0xD5,
    R_STATUS = 0xD7,
    R_CD_L = 0xD8,
    R_CD_R = 0xD9,
    R_CUR_MAIN_L = 0xDC,
    R_CUR_MAIN_R = 0xDD,
    R_REVERB_FIRST = 0xE0,
};

// Voice register block offsets (halfwords).
enum : int {
    V_VOL_L = 0,
    V_VOL_R = 1,
    V_PITCH = 2,
    V_START = 3,
    V_ADSR_LO = 4,
    V_ADSR_HI = 5,
    V_ENV = 6,
    V_LOOP = 7,
};

extern uint16_t spu_regs[256];
extern uint8_t spu_ram[kRamBytes];
extern uint32_t transfer_addr;
extern uint8_t irq_flag;
extern uint32_t endx_latch;
extern uint32_t kon_latch;
extern uint32_t koff_latch;
extern uint32_t key_on_count;
extern SpuVoice voices[kAllVoices];
extern SpuSweep sweep_voice_env[kAllVoices][2];
extern SpuSweep sweep_main_env[2];

// Private voices and sample banks.
extern uint16_t private_regs[kConsoleVoices][8];
extern uint8_t private_modes[kConsoleVoices];
extern uint8_t private_enabled;
struct SampleBank {
    const uint8_t* data;
    uint32_t length;
};
extern SampleBank sample_banks[kBankSlots];
void banks_free_all();

// Noise, reverb, capture.
extern uint16_t noise_lfsr;
extern int32_t noise_timer;
extern uint32_t rev_cur;
extern uint8_t rev_phase;
extern int32_t rev_in_hold_l, rev_in_hold_r;
extern int32_t rev_out_l, rev_out_r;
extern uint32_t capture_pos;

// Statistics.
extern uint64_t render_frames;
extern uint64_t nonzero_frames;
extern int32_t last_peak;
extern int32_t peak;

// Clock.
extern uint64_t s_clock;
extern uint8_t s_clock_valid;

// CD-audio ring.
extern int16_t cd_ring[kCdRingFrames * 2];
extern uint32_t cd_read_pos, cd_write_pos, cd_frame_count;
extern uint64_t cd_push_frames, cd_overflow_frames, cd_underflow_frames;

// Shadow taps.
extern uint8_t s_shadow_tap_on;
extern uint32_t s_shadow_tap_frames;
extern SpuShadowFrameTap s_shadow_tap[kChunkFrames];

inline int16_t clamp16(int32_t x) {
    return (int16_t)(x < -32768 ? -32768 : (x > 32767 ? 32767 : x));
}

// Fires the sound-RAM interrupt when an access covering bytes a..b meets irq_addr.
void irq_fire(uint32_t block);
inline void irq_check(uint32_t a, uint32_t b) {
    if (!(spu_regs[R_CTRL] & 0x40) || irq_flag) return;
    const uint32_t target = spu_regs[R_IRQ_ADDR];
    for (uint32_t blk = a >> 3; blk <= (b >> 3); ++blk) {
        if ((blk & 0xFFFF) == target) {
            irq_fire(blk);
            return;
        }
    }
}

// Register block of voice n (console or private).
inline uint16_t* voice_regs(int n) {
    return n < kConsoleVoices ? &spu_regs[n * 8] : private_regs[n - kConsoleVoices];
}

// Volume in force for a volume register and its sweep: the sweep level in
// sweep mode, else the register times two as a signed 16-bit number.
inline int16_t current_volume(uint16_t reg, const SpuSweep& sweep) {
    return (reg & 0x8000) ? sweep.level : (int16_t)(uint16_t)(reg << 1);
}

void event_append(uint8_t kind, int voice, uint32_t addr);
void key_on(int n);

// Voice playback and sweeps.
extern const int16_t spu_gauss_table[512];
void decode_block(SpuVoice& v, const uint8_t* block);
// Renders one sample of an active voice; fills the shadow tap when given.
int16_t render_voice(int n, bool noise, SpuShadowVoiceTap* tap);
// Renders `count` samples of voice n, one per frame, into out (0 once the
// voice has stopped); noise, when given, is the noise value of each frame.
// Block-end events are held in deferred_events while deferring_events is set.
void render_voice_run(int n, const uint16_t* noise, int count, int16_t* out);
struct DeferredEvent {
    uint16_t frame;
    uint8_t kind;
    uint8_t voice;
    uint32_t addr;
};
// At most one block fetch per 7 frames per voice (pitch below 4 samples per
// frame, 28 samples per block) plus one, for every voice of a full chunk.
constexpr uint32_t kDeferredEvents = kAllVoices * (kChunkFrames / 7 + 2);
extern DeferredEvent deferred_events[kDeferredEvents];
extern uint32_t deferred_count;
extern bool deferring_events;
extern uint16_t deferred_frame;
void sweep_env_step(SpuSweep& state, uint16_t reg);
// One sample's step of the noise generator (inline: the mixer takes it every frame).
inline void noise_tick() {
    const uint16_t ctrl = spu_regs[R_CTRL];
    noise_timer -= ((ctrl >> 8) & 3) + 4;
    if (noise_timer < 0) {
        const uint16_t o = noise_lfsr;
        const uint16_t bit = (uint16_t)(((o >> 15) ^ (o >> 12) ^ (o >> 11) ^ (o >> 10) ^ 1) & 1);
        noise_lfsr = (uint16_t)((o << 1) | bit);
        const int32_t add = 0x20000 >> ((ctrl >> 10) & 0xF);
        noise_timer += add;
        if (noise_timer < 0) noise_timer += add;
    }
}

// Reverb: one 22,050 Hz step.
void reverb_step(int32_t input_l, int32_t input_r, bool enabled);
uint32_t reverb_resolve(int32_t offset_bytes);

// Output FIFO push and reset of the time base.
void output_push(int16_t left, int16_t right);
void shadow_verifier_init();

}  // namespace spu_internal
