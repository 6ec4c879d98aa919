// BIN/IMG images opened directly: the first byte picks the extension (.bin or
// .img), the rest is the image, raw or cooked as the reader decides.
#include <cstdint>
#include <string>

#include "fuzz_common.h"
#include "fuzz_disc_util.h"

using namespace zendrel_fuzz;

namespace {

std::vector<std::vector<uint8_t>> seeds() {
    const std::vector<uint8_t> iso = tiny_iso();
    std::vector<uint8_t> a = {0};
    a.insert(a.end(), iso.begin(), iso.end());
    const std::vector<uint8_t> raw = raw_mode1(iso);
    std::vector<uint8_t> b = {1};
    b.insert(b.end(), raw.begin(), raw.end());
    return {a, b};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string path = put_file((data[0] & 1) ? "image.img" : "image.bin", data + 1, size - 1);
    PS1::ISOReader r;
    if (r.Open(path)) walk_disc(r, 256);
    bool raw = false;
    PS1::ISOReader::FirstFileIsRaw(path, &raw);
    return 0;
}
