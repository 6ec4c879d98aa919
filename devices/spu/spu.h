// Sound processing unit: 24 ADPCM voices over 512 KiB of sound RAM, envelopes,
// volume sweeps, noise, reverb and CD-audio input, rendered lazily against the
// guest cycle counter (one 44,100 Hz stereo frame per 768 CPU cycles).
#pragma once

#include <cstddef>
#include <cstdint>

// Volume sweep state of one side of a voice or of the main volume.
struct SpuSweep {
    int16_t level;
    int32_t counter;
};

// One voice: records 0-23 are the console's voices, 24-47 the private voices.
struct SpuVoice {
    int32_t active;
    uint32_t cur_addr;
    uint32_t repeat_addr;
    uint32_t bank;
    uint32_t next_bank;
    int16_t samples[28];
    int16_t hist[3];
    int32_t sample_idx;
    uint32_t phase;
    int16_t adpcm_h1;
    int16_t adpcm_h2;
    uint8_t flags;
    int16_t env;
    int32_t env_counter;
    uint8_t env_phase;
};

// ---- Registers, sound RAM and transfers ----
uint32_t spu_read(uint32_t address);
void spu_write(uint32_t address, uint32_t value);
uint32_t spu_dma_write(uint32_t word);
uint32_t spu_dma_read();
int spu_dma_ready();
uint16_t spu_ctrl_read();
uint8_t* spu_get_ram();
uint8_t* spu_get_ram_ptr();
uint32_t spu_get_ram_bytes();
void spu_init();

// ---- Catch-up and mixer ----
int spu_catch_up();

// ---- Host output FIFO ----
typedef int (*SpuOutputGate)();
uint32_t spu_output_available();
uint32_t spu_output_pop(int16_t* destination, uint32_t count);
void spu_output_drop(uint32_t count);
void spu_output_flush();
uint64_t spu_output_overflow_drops();
void spu_set_output_gate(SpuOutputGate callback);

// ---- CD-audio input ring ----
void spu_cd_audio_push(const int16_t* frames, int count);
void spu_cd_audio_reset();
uint32_t spu_cd_snapshot_bytes();
void spu_cd_snapshot_write(uint8_t* destination);
int spu_cd_snapshot_read(const uint8_t* source, size_t size);
// 1 when the CD-audio read would accept the payload (count and size agree).
int spu_cd_snapshot_validate(const uint8_t* source, size_t size);

// ---- Snapshot section ----
struct SpuPartDigests {
    uint32_t registers;
    uint32_t voices;
    uint32_t rest;
};
uint32_t spu_snapshot_bytes();
int spu_snapshot_len_ok(size_t length);
uint32_t spu_snapshot_write(uint8_t* destination);
int spu_snapshot_read(const uint8_t* source, size_t length);
// The read's checks alone (into a scratch record): 1 when the read would accept it.
int spu_snapshot_validate(const uint8_t* source, size_t length);
void spu_snapshot_part_digests(SpuPartDigests* out);

// ---- Sample banks and private voices ----
int spu_register_sample_bank(uint32_t index, const void* data, uint32_t length);
int spu_bind_next_voice_bank(uint32_t voice, uint32_t bank);
int spu_private_voice_play(uint32_t slot, uint32_t bank, const uint16_t* registers, uint32_t mode);
int spu_private_voice_stop(uint32_t mask);
int spu_private_voice_volume(uint32_t slot, uint16_t left, uint16_t right);
uint32_t spu_private_voice_active();

// ---- Diagnostics and event log ----
enum SpuEventKind : uint8_t {
    SPU_EV_KEYON = 1,
    SPU_EV_KEYOFF = 2,
    SPU_EV_END_STOP = 3,
    SPU_EV_END_LOOP = 4,
    SPU_EV_IRQ = 5,
};

struct SpuEvent {
    uint64_t seq;
    uint32_t frame;
    uint8_t kind;
    uint8_t v;
    uint16_t pitch;
    uint32_t addr;
    uint16_t adsr_lo;
    uint16_t adsr_hi;
    uint16_t vol_l;
    uint16_t vol_r;
};

struct SpuDebugInfo {
    uint32_t ctrl;
    uint32_t active_mask;
    int16_t main_l;
    int16_t main_r;
    int16_t cd_l;
    int16_t cd_r;
    uint32_t key_on_count;
    uint64_t render_frames;
    uint64_t nonzero_frames;
    int32_t last_peak;
    int32_t peak;
    uint32_t cd_frames;
    uint64_t cd_push_frames;
    uint64_t cd_overflow_frames;
    uint64_t cd_underflow_frames;
};

struct SpuGlobalState {
    uint16_t ctrl;
    uint16_t main_l;
    uint16_t main_r;
    uint32_t kon;
    uint32_t koff;
    uint32_t pmon;
    uint32_t non;
    uint32_t eon;
    uint32_t endx;
    uint32_t active_mask;
    uint16_t irq_flag;
    uint16_t reverb_on;
    uint32_t irq_addr;
    uint32_t reverb_mbase;
    uint32_t reverb_cur;
    uint32_t capture_pos;
    uint16_t noise_lfsr;
    uint32_t sweep_l_mask;
    uint32_t sweep_r_mask;
    uint32_t sweep_main;
};

struct SpuVoiceState {
    int32_t active;
    uint16_t vol_l;
    uint16_t vol_r;
    uint16_t pitch;
    uint16_t start;
    uint16_t adsr_lo;
    uint16_t adsr_hi;
    uint16_t loop;
    uint32_t cur_addr;
    uint32_t repeat_addr;
    uint8_t flags;
    uint8_t sample_idx;
    uint16_t phase;
    uint16_t env;
    uint8_t env_phase;
    int16_t vol_cur_l;
    int16_t vol_cur_r;
};

uint64_t spu_event_total();
uint32_t spu_event_get(SpuEvent* out, uint32_t count);
void spu_event_reset();
void spu_debug_info(SpuDebugInfo* out);
void spu_get_global_state(SpuGlobalState* out);
void spu_get_voice_state(uint32_t voice, SpuVoiceState* out);
uint32_t spu_ram_peek(uint32_t address, void* destination, uint32_t length);

// ---- Shadow mixer and verifier ----
struct SpuShadowVoiceTap {
    int16_t p[4];
    float frac;
    uint16_t env;
    int16_t vol_l_half;
    int16_t vol_r_half;
    uint8_t active;
};

struct SpuShadowFrameTap {
    SpuShadowVoiceTap voice[48];
    int16_t main_l_half;
    int16_t main_r_half;
    uint8_t enabled;
};

struct SpuShadowInfo {
    uint32_t enabled;
    uint32_t shadow_in_use;
    uint64_t degrade_count;
    float last_correlation;
    float last_level_ratio;
    float gain;
    char last_reason[160];
};
static_assert(sizeof(SpuShadowInfo) == 192, "shadow information record is 192 bytes");

void spu_shadow_set_enabled(int on);
int spu_shadow_enabled();
void spu_shadow_reset();
void spu_shadow_process(int16_t* frames, int count);
void spu_shadow_get_info(SpuShadowInfo* out);
const SpuShadowFrameTap* spu_shadow_tap_buffer();
uint32_t spu_shadow_tap_count();
