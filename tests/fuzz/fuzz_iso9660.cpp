// ISO9660 walking: the input's first four bytes give the PREGAP (in frames) of a
// second track after the image, the rest is the cooked image; the directory tree
// is listed and read through a CUE sheet naming both.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_common.h"
#include "fuzz_disc_util.h"

using namespace zendrel_fuzz;

namespace {

std::vector<uint8_t> with_gap(uint32_t frames, const std::vector<uint8_t>& image) {
    std::vector<uint8_t> v = {uint8_t(frames), uint8_t(frames >> 8), uint8_t(frames >> 16), uint8_t(frames >> 24)};
    v.insert(v.end(), image.begin(), image.end());
    return v;
}

std::vector<std::vector<uint8_t>> seeds() {
    const std::vector<uint8_t> iso = tiny_iso();
    return {with_gap(0, iso), with_gap(400000, iso)};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    const std::vector<uint8_t> tail(2048, 0);
    put_file("tail.bin", tail.data(), tail.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    uint32_t gap = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
    gap %= 4500000;  // up to 1000 minutes: past what the sheet reader accepts
    put_file("image.iso", data + 4, size - 4);
    char msf[32];
    std::snprintf(msf, sizeof msf, "%02u:%02u:%02u", gap / 4500, (gap / 75) % 60, gap % 75);
    const std::string cue = put_file(
        "image.cue", std::string("FILE \"image.iso\" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n") +
                         "FILE \"tail.bin\" BINARY\n  TRACK 02 MODE1/2048\n    PREGAP " + msf +
                         "\n    INDEX 01 00:00:00\n");
    PS1::ISOReader r;
    if (r.Open(cue)) walk_disc(r, 0);
    return 0;
}
