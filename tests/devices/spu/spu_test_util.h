// Small helpers shared by the SPU tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "devices/spu/spu.h"
#include "devices/spu/spu_internal.h"
#include "spu_test_services.h"

namespace spu_test {

constexpr uint32_t kBase = 0x1F801C00;
constexpr uint32_t kCtrl = 0x1F801DAA;
constexpr uint32_t kKonLo = 0x1F801D88;
constexpr uint32_t kKonHi = 0x1F801D8A;
constexpr uint32_t kKoffLo = 0x1F801D8C;
constexpr uint32_t kKoffHi = 0x1F801D8E;
constexpr uint32_t kMainL = 0x1F801D80;
constexpr uint32_t kMainR = 0x1F801D82;
constexpr uint32_t kIrqAddr = 0x1F801DA4;
constexpr uint32_t kTransferAddr = 0x1F801DA6;
constexpr uint32_t kTransferData = 0x1F801DA8;
constexpr uint32_t kStatus = 0x1F801DAE;

inline uint32_t voice_reg(int voice, int offset) {
    return kBase + 16u * (uint32_t)voice + (uint32_t)offset;
}

// Resets everything and starts the SPU clock at `start`.
inline void fresh(uint64_t start = 0x10000) {
    reset(start);
    spu_catch_up();
}

// Renders exactly `n` output frames.
inline void run_frames(uint64_t n) {
    cycles += 768 * n;
    spu_catch_up();
}

// Pops everything in the output FIFO.
inline std::vector<int16_t> pop_all() {
    std::vector<int16_t> out(spu_output_available() * 2);
    spu_output_pop(out.data(), spu_output_available());
    return out;
}

// Stores a 16-byte ADPCM block in sound RAM.
inline void put_block(uint32_t addr, uint8_t header, uint8_t flags, const uint8_t data[14]) {
    uint8_t* ram = spu_get_ram_ptr();
    ram[addr] = header;
    ram[addr + 1] = flags;
    std::memcpy(&ram[addr + 2], data, 14);
}

// A block whose 28 nibbles are all `nibble`.
inline void put_flat_block(uint32_t addr, uint8_t header, uint8_t flags, uint8_t nibble) {
    uint8_t data[14];
    std::memset(data, (uint8_t)((nibble & 0xF) | ((nibble & 0xF) << 4)), 14);
    put_block(addr, header, flags, data);
}

inline std::vector<SpuEvent> events() {
    std::vector<SpuEvent> ev((size_t)spu_event_total());
    ev.resize(spu_event_get(ev.data(), (uint32_t)ev.size()));
    return ev;
}

}  // namespace spu_test
