// Walks an opened disc image the way the start-up and the drive do: the track
// table, the first sectors cooked and raw, and the ISO9660 tree (bounded).
#pragma once

#include <cstdint>
#include <vector>

#include "devices/disc/iso_reader.h"

namespace zendrel_fuzz {

inline void walk_disc(PS1::ISOReader& r, uint32_t max_sectors) {
    for (int t = 1; t <= r.TrackCount() && t <= 100; ++t) {
        r.TrackStartLBA(t);
        r.TrackPregapLBA(t);
        r.TrackIsAudio(t);
    }
    uint8_t raw[2352];
    uint8_t cooked[2048];
    const uint32_t count = r.GetSectorCount();
    for (uint32_t lba = 0; lba < count && lba < max_sectors; ++lba) {
        r.ReadSector(lba, cooked);
        r.ReadRawSector(lba, raw);
    }
    if (count) r.ReadSector(count - 1, cooked);
    r.ReadSector(count, cooked);  // one past the end
    std::vector<uint8_t> file(1 << 16);
    int budget = 64;
    for (const PS1::ISOFileEntry& e : r.ListFiles("")) {
        if (--budget < 0) break;
        if (e.is_directory) {
            for (const PS1::ISOFileEntry& f : r.ListFiles(e.name)) {
                if (--budget < 0) break;
                r.ReadFile(e.name + "/" + f.name, file.data(), file.size());
            }
        } else {
            r.ReadFile(e.name, file.data(), file.size());
            r.GetFileSize(e.name);
        }
    }
    PS1::ISOFileEntry e;
    r.FindFile("SYSTEM.CNF", e);
    r.FindFile("DATA/FILE.BIN", e);
}

// The sectors of a cooked image as raw Mode 1 sectors (sync, header, data; no
// parity: the readers do not check it).
inline std::vector<uint8_t> raw_mode1(const std::vector<uint8_t>& cooked) {
    const size_t n = cooked.size() / 2048;
    std::vector<uint8_t> out(n * 2352, 0);
    auto bcd = [](uint32_t v) { return uint8_t(((v / 10) << 4) | (v % 10)); };
    for (size_t i = 0; i < n; ++i) {
        uint8_t* s = &out[i * 2352];
        s[0] = 0;
        for (int k = 1; k < 11; ++k) s[k] = 0xFF;
        const uint32_t a = uint32_t(i) + 150;
        s[12] = bcd(a / 4500);
        s[13] = bcd((a / 75) % 60);
        s[14] = bcd(a % 75);
        s[15] = 1;
        for (int k = 0; k < 2048; ++k) s[16 + k] = cooked[i * 2048 + size_t(k)];
    }
    return out;
}

}  // namespace zendrel_fuzz
