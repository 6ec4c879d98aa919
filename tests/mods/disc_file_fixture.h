// A small game disc for the disc file tests: an ISO made by xorriso from a
// folder, turned into a raw Mode 2 image whose chosen sectors are Form 2.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "devices/disc/iso_reader.h"
#include "tests/devices/disc/disc_fixtures.h"

namespace disc_file_fixture {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

inline Bytes pattern(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = (uint8_t)(i * 13 + seed + i / 2048);
    return b;
}

inline void put(const fs::path& p, const Bytes& b) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), (std::streamsize)b.size());
}

inline Bytes slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Builds `folder`/disc.iso from `files` (path below the root -> bytes).
inline fs::path make_iso(const fs::path& folder, const std::map<std::string, Bytes>& files) {
    const fs::path root = folder / "root";
    fs::remove_all(root);
    for (const auto& [name, bytes] : files) put(root / name, bytes);
    const fs::path iso = folder / "disc.iso";
    if (!disc_test::run({ZENDREL_XORRISO, "-as", "mkisofs", "-quiet", "-o", iso.string(), "-V", "ZENDREL",
                         root.string()}))
        return {};
    return iso;
}

inline uint8_t bcd(uint32_t x) { return (uint8_t)(x + (x / 10) * 6); }

// The raw Mode 2 image (disc.bin) of an ISO; sectors in `form2` get a Form 2
// subheader. Returns the image path.
inline fs::path make_raw(const fs::path& iso, const std::vector<uint32_t>& form2 = {}) {
    const Bytes cooked = slurp(iso);
    Bytes raw;
    for (uint32_t lba = 0; lba * 2048 < cooked.size(); ++lba) {
        uint8_t s[2352] = {0};
        std::memset(s + 1, 0xFF, 10);
        const uint32_t a = lba + 150;
        s[12] = bcd(a / 4500);
        s[13] = bcd((a / 75) % 60);
        s[14] = bcd(a % 75);
        s[15] = 2;
        bool f2 = false;
        for (uint32_t l : form2) f2 = f2 || l == lba;
        s[18] = s[22] = f2 ? 0x20 : 0x08;
        std::memcpy(s + 24, cooked.data() + (size_t)lba * 2048, 2048);
        raw.insert(raw.end(), s, s + 2352);
    }
    const fs::path bin = iso.parent_path() / "disc.bin";
    put(bin, raw);
    return bin;
}

// First LBA and size of a file of an image, as the plain reader finds it.
inline bool extent_of(const fs::path& image, const std::string& path, uint32_t& lba, uint32_t& size) {
    PS1::ISOReader reader;
    PS1::ISOFileEntry entry;
    if (!reader.Open(image.string()) || !reader.FindFile(path, entry)) return false;
    lba = entry.lba;
    size = entry.size;
    return true;
}

}  // namespace disc_file_fixture
