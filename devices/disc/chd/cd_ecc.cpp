#include "devices/disc/chd/cd_ecc.h"

#include <array>

namespace {

struct Tables {
    std::array<uint8_t, 256> f{};   // multiply by alpha in GF(2^8), polynomial 0x11D
    std::array<uint8_t, 256> b{};   // divide by (alpha + 1)
    std::array<uint32_t, 256> edc{};
    constexpr Tables() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t j = (i << 1) ^ ((i & 0x80) ? 0x11D : 0);
            f[i] = uint8_t(j);
            b[i ^ j] = uint8_t(i);
            uint32_t e = i;
            for (int k = 0; k < 8; ++k) e = (e >> 1) ^ ((e & 1) ? 0xD8018001u : 0);
            edc[i] = e;
        }
    }
};
constexpr Tables s_tables{};

// One parity family over `major_count` code words of `minor_count` bytes each, taken
// from src (the sector from byte 12) with the interleave of the CD-ROM standard.
void compute_block(const uint8_t* src, uint32_t major_count, uint32_t minor_count, uint32_t major_mult,
                   uint32_t minor_inc, uint8_t* dest) {
    const uint32_t size = major_count * minor_count;
    for (uint32_t major = 0; major < major_count; ++major) {
        uint32_t index = (major >> 1) * major_mult + (major & 1);
        uint8_t a = 0, b = 0;
        for (uint32_t minor = 0; minor < minor_count; ++minor) {
            const uint8_t t = src[index];
            index += minor_inc;
            if (index >= size) index -= size;
            a ^= t;
            b ^= t;
            a = s_tables.f[a];
        }
        a = s_tables.b[s_tables.f[a] ^ b];
        dest[major] = a;
        dest[major + major_count] = a ^ b;
    }
}

}  // namespace

uint32_t cd_edc_compute(const uint8_t* data, size_t size) {
    uint32_t edc = 0;
    for (size_t i = 0; i < size; ++i) edc = (edc >> 8) ^ s_tables.edc[(edc ^ data[i]) & 0xFF];
    return edc;
}

void cd_ecc_generate(uint8_t* sector) {
    compute_block(sector + 12, 86, 24, 2, 86, sector + 2076);
    compute_block(sector + 12, 52, 43, 86, 88, sector + 2248);
}
