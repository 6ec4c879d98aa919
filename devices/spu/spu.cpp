// SPU register file, sound RAM, data-port and DMA transfers, key on and off,
// the interrupt on a sound-RAM address and the reset.
#include "devices/spu/spu.h"

#include <cstring>

#include "devices/spu/spu_internal.h"
#include "devices/spu/spu_runtime_services.h"

namespace spu_internal {

// Keeps the sound unit's register file, sound RAM and voice records, which the mixer and the
// private-voice code share through spu_internal. Register and DMA accesses first call
// spu_catch_up, so audio up to that moment is rendered with the old state before anything changes.
// Writes land in spu_regs and then act by register: they key voices, reload volumes or move data
// at transfer_addr. The port and both DMA directions share that one byte address, so a transfer
// sets it first and each access advances it. spu_init puts all of this back to zero.
uint16_t spu_regs[256];
uint8_t spu_ram[kRamBytes];
uint32_t transfer_addr;
uint8_t irq_flag;
uint32_t endx_latch;
uint32_t kon_latch;
uint32_t koff_latch;
uint32_t key_on_count;
SpuVoice voices[kAllVoices];
SpuSweep sweep_voice_env[kAllVoices][2];
SpuSweep sweep_main_env[2];

// Same eight-register layout as a console voice, but outside the address range that spu_read and
// spu_write serve.
uint16_t private_regs[kConsoleVoices][8];
uint8_t private_modes[kConsoleVoices];
uint8_t private_enabled;

uint16_t noise_lfsr;
int32_t noise_timer;
uint32_t rev_cur;
uint8_t rev_phase;
int32_t rev_in_hold_l, rev_in_hold_r;
int32_t rev_out_l, rev_out_r;
uint32_t capture_pos;

uint64_t render_frames;
uint64_t nonzero_frames;
int32_t last_peak;
int32_t peak;

// Takes the address in 8-byte units, as the address registers hold it, and reports it in bytes.
// The flag stays set until a control write with bit 6 clear.
void irq_fire(uint32_t block) {
    irq_flag = 1;
    psx_irq_raise(9, block * 8);
    event_append(SPU_EV_IRQ, -1, block * 8);
}

// Restarts voice n from its registers, even if it is already playing. Start and loop registers
// count 8-byte units, and masking bit 0 aligns them to 16-byte blocks: 0x1001 becomes 0x1000 * 8 =
// 0x8000.
void key_on(int n) {
    SpuVoice& v = voices[n];
    const uint16_t* r = voice_regs(n);
    // Must be read before the memset, which also zeroes next_bank: a bank binding therefore serves
    // one key-on, and the next one falls back to bank 0.
    const uint32_t bank = v.next_bank;
    std::memset(&v, 0, sizeof v);
    v.bank = bank;
    v.active = 1;
    v.cur_addr = (uint32_t)(r[V_START] & 0xFFFE) * 8;
    v.repeat_addr = (uint32_t)(r[V_LOOP] & 0xFFFE) * 8;
    // One past the last index of samples[28], so the cleared buffer does not count as decoded
    // audio.
    v.sample_idx = 28;
    v.env_phase = 0;
    key_on_count += 1;
    if (n < kConsoleVoices) endx_latch &= ~(1u << n);
    event_append(SPU_EV_KEYON, n, v.cur_addr);
}

// The voice stays active and only its envelope moves to phase 3; a voice that is not active is
// left alone and logs no event.
static void key_off(int n) {
    SpuVoice& v = voices[n];
    if (!v.active) return;
    event_append(SPU_EV_KEYOFF, n, v.cur_addr);
    v.env_phase = 3;
    v.env_counter = 0;
}

// With bit 15 clear the value is a fixed volume, doubled into the level: 0x3FFF gives 0x7FFE. With
// bit 15 set it describes a sweep, so the level is kept and the sweep continues from there.
static void write_volume(uint16_t value, SpuSweep& sweep) {
    if (!(value & 0x8000)) sweep.level = (int16_t)(uint16_t)(value << 1);
    sweep.counter = 0;
}

}  // namespace spu_internal

using namespace spu_internal;

uint32_t spu_read(uint32_t address) {
    spu_catch_up();
    // Current volumes, four bytes per voice: 0x1F801E06 gives voice 1, side 1 (right).
    if (address >= 0x1F801E00 && address < 0x1F801E60) {
        const int n = (int)((address - 0x1F801E00) >> 2);
        const int side = (int)((address >> 1) & 1);
        return (uint16_t)current_volume(spu_regs[n * 8 + side], sweep_voice_env[n][side]);
    }
    if (address < kRegBase || address >= 0x1F801E00) return 0;
    const int i = (int)((address - kRegBase) >> 1);
    // 24 voices of 8 registers fill indexes 0 to 0xBF.
    if (i < 0xC0) {
        const int n = i >> 3;
        switch (i & 7) {
        case V_VOL_L:
        case V_VOL_R: {
            const int side = i & 1;
            const uint16_t reg = spu_regs[i];
            return (reg & 0x8000) ? (uint16_t)sweep_voice_env[n][side].level : reg;
        }
        case V_ENV:
            // Returns the running envelope, not the value last written to this register.
            return (uint16_t)voices[n].env;
        default:
            return spu_regs[i];
        }
    }
    switch (i) {
    case R_MAIN_L:
    case R_MAIN_R: {
        const uint16_t reg = spu_regs[i];
        return (reg & 0x8000) ? (uint16_t)sweep_main_env[i - R_MAIN_L].level : reg;
    }
    case R_ENDX_LO:
        return endx_latch & 0xFFFF;
    case R_ENDX_HI:
        return (endx_latch >> 16) & 0xFF;
    // Status is assembled on each read: the low six control bits, the interrupt flag as bit 6,
    // control bit 5 repeated as bit 7, and bit 9 of capture_pos as bit 11. Control 0x0020 with
    // nothing else set reads as 0xA0.
    case R_STATUS: {
        const uint16_t ctrl = spu_regs[R_CTRL];
        uint32_t s = ctrl & 0x3F;
        if (irq_flag) s |= 0x40;
        if (ctrl & 0x20) s |= 0x80;
        if (capture_pos & 0x200) s |= 0x800;
        return s;
    }
    case R_CUR_MAIN_L:
    case R_CUR_MAIN_R: {
        const int side = i - R_CUR_MAIN_L;
        return (uint16_t)current_volume(spu_regs[R_MAIN_L + side], sweep_main_env[side]);
    }
    default:
        return spu_regs[i];
    }
}

void spu_write(uint32_t address, uint32_t value) {
    spu_catch_up();
    if (address < kRegBase || address >= 0x1F801E00) return;
    const uint16_t v = (uint16_t)value;
    audio_trace_event(1, address, v);
    const int i = (int)((address - kRegBase) >> 1);
    // Stored before the switch, so the handlers and interrupt checks below run with the new value
    // in place.
    spu_regs[i] = v;
    if (i < 0xC0) {
        const int n = i >> 3;
        switch (i & 7) {
        case V_VOL_L:
            write_volume(v, sweep_voice_env[n][0]);
            break;
        case V_VOL_R:
            write_volume(v, sweep_voice_env[n][1]);
            break;
        case V_LOOP:
            // Moves the loop point of a voice that may be playing. The mask drops bit 3, giving
            // the same 16-byte alignment as key_on.
            voices[n].repeat_addr = ((uint32_t)v * 8) & 0x7FFF0;
            break;
        default:
            break;
        }
        return;
    }
    switch (i) {
    case R_MAIN_L:
        write_volume(v, sweep_main_env[0]);
        break;
    case R_MAIN_R:
        write_volume(v, sweep_main_env[1]);
        break;
    // Only set bits act; a zero bit neither stops nor changes its voice. The latch just keeps the
    // last value written to each half.
    case R_KON_LO:
        kon_latch = (kon_latch & 0xFFFF0000u) | v;
        for (int n = 0; n < 16; ++n)
            if (v & (1u << n)) key_on(n);
        break;
    case R_KON_HI:
        kon_latch = (kon_latch & 0xFFFFu) | ((uint32_t)v << 16);
        for (int n = 0; n < 8; ++n)
            if (v & (1u << n)) key_on(16 + n);
        break;
    case R_KOFF_LO:
        koff_latch = (koff_latch & 0xFFFF0000u) | v;
        for (int n = 0; n < 16; ++n)
            if (v & (1u << n)) key_off(n);
        break;
    case R_KOFF_HI:
        koff_latch = (koff_latch & 0xFFFFu) | ((uint32_t)v << 16);
        for (int n = 0; n < 8; ++n)
            if (v & (1u << n)) key_off(16 + n);
        break;
    case R_REVERB_MBASE:
        rev_cur = (uint32_t)v * 8;
        break;
    case R_IRQ_ADDR:
        irq_check(transfer_addr, transfer_addr + 1);
        break;
    case R_TRANSFER_ADDR:
        transfer_addr = (uint32_t)v * 8;
        // Setting the address can itself raise the interrupt, but only on an exact match, with
        // control bit 6 set and no interrupt already flagged.
        if ((spu_regs[R_CTRL] & 0x40) && !irq_flag && spu_regs[R_IRQ_ADDR] == v) irq_fire(v);
        break;
    case R_TRANSFER_DATA:
        // Checked before the address advances, so the two bytes being written are the ones
        // compared.
        irq_check(transfer_addr, transfer_addr + 1);
        if (transfer_addr + 1 < kRamBytes) {
            spu_ram[transfer_addr] = (uint8_t)v;
            spu_ram[transfer_addr + 1] = (uint8_t)(v >> 8);
        }
        // Wraps at 512 KiB: after 0x7FFFE comes 0.
        transfer_addr = (transfer_addr + 2) & 0x7FFFF;
        break;
    case R_CTRL:
        // Clearing bit 6 acknowledges the interrupt; writing it as 1 leaves the flag and tests the
        // current transfer address at once.
        if (!(v & 0x40))
            irq_flag = 0;
        else
            irq_check(transfer_addr, transfer_addr + 1);
        break;
    default:
        break;
    }
}

// Stores the word low byte first and returns the advanced address. A word that would cross the end
// of RAM is not stored, yet the address still moves: 0x7FFFE becomes 2.
uint32_t spu_dma_write(uint32_t word) {
    spu_catch_up();
    irq_check(transfer_addr, transfer_addr + 3);
    if (transfer_addr + 3 <= 0x7FFFF) {
        spu_ram[transfer_addr] = (uint8_t)word;
        spu_ram[transfer_addr + 1] = (uint8_t)(word >> 8);
        spu_ram[transfer_addr + 2] = (uint8_t)(word >> 16);
        spu_ram[transfer_addr + 3] = (uint8_t)(word >> 24);
    }
    transfer_addr = (transfer_addr + 4) & 0x7FFFF;
    return transfer_addr;
}

// Mirrors spu_dma_write; a word crossing the end of RAM reads as 0 and the address still advances.
uint32_t spu_dma_read() {
    spu_catch_up();
    irq_check(transfer_addr, transfer_addr + 3);
    uint32_t word = 0;
    if (transfer_addr + 3 <= 0x7FFFF) {
        word = (uint32_t)spu_ram[transfer_addr] | ((uint32_t)spu_ram[transfer_addr + 1] << 8) |
               ((uint32_t)spu_ram[transfer_addr + 2] << 16) |
               ((uint32_t)spu_ram[transfer_addr + 3] << 24);
    }
    transfer_addr = (transfer_addr + 4) & 0x7FFFF;
    return word;
}

// Each DMA call completes its word before returning, so there is no busy state to report.
int spu_dma_ready() {
    return 1;
}

uint16_t spu_ctrl_read() {
    return spu_regs[R_CTRL];
}

// Hands out the live array, not a copy, and does not catch up first.
uint8_t* spu_get_ram() {
    return spu_ram;
}

uint8_t* spu_get_ram_ptr() {
    return spu_ram;
}

uint32_t spu_get_ram_bytes() {
    return kRamBytes;
}

void spu_init() {
    // Frees the host banks too, so they must be registered again after a reset; clearing voices
    // below removes the bank numbers that referred to them.
    banks_free_all();
    std::memset(spu_ram, 0, sizeof spu_ram);
    std::memset(spu_regs, 0, sizeof spu_regs);
    std::memset(voices, 0, sizeof voices);
    std::memset(private_regs, 0, sizeof private_regs);
    std::memset(private_modes, 0, sizeof private_modes);
    private_enabled = 0;
    spu_event_reset();
    transfer_addr = 0;
    key_on_count = 0;
    render_frames = 0;
    nonzero_frames = 0;
    last_peak = 0;
    peak = 0;
    endx_latch = 0;
    kon_latch = 0;
    koff_latch = 0;
    irq_flag = 0;
    noise_lfsr = 0;
    noise_timer = 0;
    rev_cur = 0;
    rev_phase = 0;
    rev_in_hold_l = rev_in_hold_r = 0;
    rev_out_l = rev_out_r = 0;
    capture_pos = 0;
    std::memset(sweep_voice_env, 0, sizeof sweep_voice_env);
    std::memset(sweep_main_env, 0, sizeof sweep_main_env);
    spu_cd_audio_reset();
    s_shadow_tap_on = 0;
    s_shadow_tap_frames = 0;
    spu_shadow_reset();
    // The stored clock is marked invalid as well as zeroed, so the 0 is not taken for a real time.
    s_clock_valid = 0;
    s_clock = 0;
    spu_output_flush();
}
