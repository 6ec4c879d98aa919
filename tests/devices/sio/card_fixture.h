// A private folder with card files for each test, and helpers that build the
// byte sequences of memory-card exchanges.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devices/sio/memcard.h"
#include "sio_harness.h"

namespace fs = std::filesystem;

// Gives each test a fresh temporary folder and a newly initialised SIO state, and builds the
// command bytes a test sends to a card. Tests derive from CardFolder, place or inspect card files
// in its folder, and call bind_default() themselves when the slots should use it.
inline std::vector<std::uint8_t> read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void write_bytes(const fs::path& p, const std::vector<std::uint8_t>& data) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

class CardFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "sio_cards_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so tmpl holds the real folder name only
        // after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        doubles::reset();
        sio_set_legacy_cfg(0);  // the start-up setting survives sio_init
        sio_init();
    }
    void TearDown() override {
        std::error_code ec;
        // Restores the owner's rights first, or a folder made read-only by a test could not be
        // emptied. The error code keeps both calls from throwing.
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    fs::path card(int n) const { return dir / ("card" + std::to_string(n) + ".mcd"); }
    void bind_default() { memcard_init_slots(dir.c_str(), nullptr); }

    fs::path dir;
};

inline std::uint8_t xor_checksum(std::uint8_t msb, std::uint8_t lsb, const std::vector<std::uint8_t>& data) {
    std::uint8_t x = msb ^ lsb;
    for (std::uint8_t b : data) x ^= b;
    return x;
}

// The sector goes high byte first: 0x0123 puts 0x01 in s[4] and 0x23 in s[5].
inline std::vector<std::uint8_t> read_script(std::uint16_t sector) {
    std::vector<std::uint8_t> s(140, 0x00);
    s[0] = 0x81;
    s[1] = 0x52;
    s[4] = static_cast<std::uint8_t>(sector >> 8);
    s[5] = static_cast<std::uint8_t>(sector);
    return s;
}

// Data fills bytes 6 to 133, and short data leaves zeros. The checksum is the caller's, so a wrong
// one can be sent too.
inline std::vector<std::uint8_t> write_script(std::uint16_t sector, const std::vector<std::uint8_t>& data,
                                              std::uint8_t checksum) {
    std::vector<std::uint8_t> s(138, 0x00);
    s[0] = 0x81;
    s[1] = 0x57;
    s[4] = static_cast<std::uint8_t>(sector >> 8);
    s[5] = static_cast<std::uint8_t>(sector);
    for (std::size_t i = 0; i < 128 && i < data.size(); ++i) s[6 + i] = data[i];
    s[134] = checksum;
    return s;
}

inline std::vector<std::uint8_t> pattern(std::uint8_t seed) {
    std::vector<std::uint8_t> d(128);
    // Values wrap at 256, yet all 128 differ because 7 is odd.
    for (int i = 0; i < 128; ++i) d[i] = static_cast<std::uint8_t>(seed + i * 7);
    return d;
}
