// Host-side sample banks and the 24 private voices that play them beside the
// console's voices.
#include <cstdlib>
#include <cstring>

#include "devices/spu/spu_internal.h"

namespace spu_internal {

// Holds host-owned copies of sample data and plays them on voice records 24 to 47, next to the
// console's own. A bank has to be registered before a console voice can be bound to it or a
// private voice can play it. Private voices use the same voice and sweep records as console
// voices, but take their registers from private_regs.
SampleBank sample_banks[kBankSlots];

void banks_free_all() {
    // Slot 0 is skipped because bank 0 means no host bank and is never filled. Nulling the
    // pointers lets the slots be registered again.
    for (int i = 1; i < kBankSlots; ++i) {
        std::free(const_cast<uint8_t*>(sample_banks[i].data));
        sample_banks[i].data = nullptr;
        sample_banks[i].length = 0;
    }
}

}  // namespace spu_internal

using namespace spu_internal;

int spu_register_sample_bank(uint32_t index, const void* data, uint32_t length) {
    if (index < 1 || index >= (uint32_t)kBankSlots || !data || length == 0 ||
        length > kRamBytes || (length % 16) != 0)
        return 0;
    SampleBank& slot = sample_banks[index];
    // A filled slot is never replaced: identical data counts as success, anything else is refused,
    // so voices using the bank keep their samples.
    if (slot.data) {
        return slot.length == length && std::memcmp(slot.data, data, length) == 0 ? 1 : 0;
    }
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(length));
    if (!copy) return 0;
    std::memcpy(copy, data, length);
    slot.data = copy;
    slot.length = length;
    return 1;
}

// Only notes the bank for the voice's next key_on, which consumes it; the sound now playing is
// unaffected. Bank 0 cancels a pending binding.
int spu_bind_next_voice_bank(uint32_t voice, uint32_t bank) {
    if (voice >= (uint32_t)kConsoleVoices || bank >= (uint32_t)kBankSlots) return 0;
    if (bank != 0 && !sample_banks[bank].data) return 0;
    voices[voice].next_bank = bank;
    return 1;
}

// Arguments are checked before any state changes, so a refused call leaves the slot as it was. The
// caller must supply all eight registers, since the whole row is copied. Slot 3 drives voice 27.
int spu_private_voice_play(uint32_t slot, uint32_t bank, const uint16_t* registers, uint32_t mode) {
    if (slot >= (uint32_t)kConsoleVoices || bank < 1 || bank >= (uint32_t)kBankSlots ||
        !sample_banks[bank].data || mode > 3 || !registers)
        return 0;
    private_enabled = 1;
    private_modes[slot] = (uint8_t)mode;
    std::memcpy(private_regs[slot], registers, sizeof private_regs[slot]);
    const int n = kConsoleVoices + (int)slot;
    SpuVoice& v = voices[n];
    std::memset(&v, 0, sizeof v);
    v.bank = bank;
    v.active = 1;
    v.cur_addr = (uint32_t)(registers[V_START] & 0xFFFE) * 8;
    v.repeat_addr = (uint32_t)(registers[V_LOOP] & 0xFFFE) * 8;
    v.sample_idx = 28;
    for (int side = 0; side < 2; ++side) {
        const uint16_t reg = registers[V_VOL_L + side];
        // Same rule as write_volume: a sweep setting keeps the level left from the slot's earlier
        // use.
        if (!(reg & 0x8000)) sweep_voice_env[n][side].level = (int16_t)(uint16_t)(reg << 1);
        sweep_voice_env[n][side].counter = 0;
    }
    key_on_count += 1;
    event_append(SPU_EV_KEYON, n, v.cur_addr);
    return 1;
}

// Bit s selects slot s, and bits above 23 are ignored. Stopped voices remain active in envelope
// phase 3, so spu_private_voice_active can still report them.
int spu_private_voice_stop(uint32_t mask) {
    for (int s = 0; s < kConsoleVoices; ++s) {
        if (!(mask & (1u << s))) continue;
        const int n = kConsoleVoices + s;
        SpuVoice& v = voices[n];
        if (!v.active) continue;
        event_append(SPU_EV_KEYOFF, n, v.cur_addr);
        v.env_phase = 3;
        v.env_counter = 0;
    }
    return 1;
}

// Updates the register copy and the level together, without restarting the voice; it also accepts
// a slot that is not playing.
int spu_private_voice_volume(uint32_t slot, uint16_t left, uint16_t right) {
    if (slot >= (uint32_t)kConsoleVoices) return 0;
    const int n = kConsoleVoices + (int)slot;
    private_regs[slot][V_VOL_L] = left;
    private_regs[slot][V_VOL_R] = right;
    const uint16_t regs[2] = {left, right};
    for (int side = 0; side < 2; ++side) {
        if (!(regs[side] & 0x8000)) sweep_voice_env[n][side].level = (int16_t)(uint16_t)(regs[side] << 1);
        sweep_voice_env[n][side].counter = 0;
    }
    return 1;
}

// Bit s stands for slot s, not for the voice number: slots 0 and 5 give 0x21.
uint32_t spu_private_voice_active() {
    uint32_t m = 0;
    for (int s = 0; s < kConsoleVoices; ++s)
        if (voices[kConsoleVoices + s].active) m |= 1u << s;
    return m;
}
