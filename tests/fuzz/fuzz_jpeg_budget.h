// Progressive JPEG files at the decoder's work budget, for the seeds of the
// targets that decode images. A progressive file's cost is the blocks its
// scans walk, whatever the scans hold, so these files are built by hand: one
// quantisation and one Huffman table, then DC scans of a few bytes each with no
// entropy data at all (the decoder reads them as zero), so that a file over
// the budget stays a few kilobytes long. A file cut to one scan fewer is
// within the budget and decodes: that the whole file is refused is the budget's
// doing.
#pragma once

#include <cstdint>
#include <vector>

namespace zendrel_fuzz {

// A side x side progressive JPEG of `components` (1 or 3, no subsampling) with
// `scans` DC scans over all of them.
inline std::vector<uint8_t> progressive_jpeg_of_scans(int side, int components, int scans) {
    std::vector<uint8_t> j = {0xFF, 0xD8};
    auto segment = [&j](uint8_t marker, const std::vector<uint8_t>& body) {
        const size_t n = body.size() + 2;
        j.insert(j.end(), {0xFF, marker, uint8_t(n >> 8), uint8_t(n)});
        j.insert(j.end(), body.begin(), body.end());
    };
    std::vector<uint8_t> dqt = {0x00};
    dqt.resize(65, 1);
    segment(0xDB, dqt);
    std::vector<uint8_t> sof = {8, uint8_t(side >> 8), uint8_t(side), uint8_t(side >> 8), uint8_t(side),
                                uint8_t(components)};
    for (int c = 0; c < components; ++c) sof.insert(sof.end(), {uint8_t(c + 1), 0x11, 0x00});
    segment(0xC2, sof);
    // DC table 0: one code, "0", for a difference of nothing.
    std::vector<uint8_t> dht = {0x00, 1};
    dht.resize(17, 0);
    dht.push_back(0);
    segment(0xC4, dht);
    std::vector<uint8_t> sos = {uint8_t(components)};
    for (int c = 0; c < components; ++c) sos.insert(sos.end(), {uint8_t(c + 1), 0x00});
    sos.insert(sos.end(), {0, 0, 0x00});  // Ss, Se, Ah/Al: DC first scan
    for (int s = 0; s < scans; ++s) segment(0xDA, sos);
    j.insert(j.end(), {0xFF, 0xD9});
    return j;
}

// The two budgets: the scan count (more than 500 scans) and the blocks walked
// (more than 32 scans over a 4096 x 4096 channel, 8,388,608 blocks: 171 scans
// over the 49,152 blocks of a 1024 x 1024 colour picture).
struct JpegBudgetSeed {
    const char* name;
    int side, components, scans;  // `scans` is one past the budget
};
inline constexpr JpegBudgetSeed kJpegBudgetSeeds[] = {
    {"jpeg over the scan count", 16, 1, 501},
    {"jpeg over the scan blocks", 1024, 3, 171},
};

}  // namespace zendrel_fuzz
