// The savestate folder's small readers from arbitrary file bytes; the first
// byte picks the reader: even, a slot's thumbnail file (".thumb": header and
// 128x96 pixels); odd, a legacy state in the folder's root whose header the
// migration reads to choose the BIOS folder it moves to.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "host/savestate/savestate.h"

using namespace zendrel_fuzz;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kBios = 0x12345678u, kEntry = 0x80010000u;

void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

std::vector<std::vector<uint8_t>> seeds() {
    std::vector<uint8_t> thumb{0};
    put32(thumb, 0x48545350u);
    put32(thumb, 128);
    put32(thumb, 96);
    thumb.resize(1 + 12 + 128 * 96 * 4, 0x40);
    std::vector<uint8_t> legacy{1};
    put32(legacy, kBootStateMagic);  // a state header's first words: magic, version, BIOS word sum
    put32(legacy, 8);
    put32(legacy, kBios);
    legacy.resize(64, 0);
    std::vector<uint8_t> short_thumb(thumb.begin(), thumb.begin() + 400);
    return {thumb, legacy, short_thumb};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const fs::path root = fs::path(scratch_dir()) / "states";
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root, ec);
    std::FILE* quiet = std::freopen("/dev/null", "w", stdout);
    (void)quiet;
    savestate_test_reset();
    if (data[0] % 2 == 0) {
        savestate_configure(root.string(), kBios, kEntry, "openbios", kBios);
        char path[600];
        if (!savestate_slot_path(3, path, sizeof path)) return 0;
        std::string thumb(path);
        thumb.replace(thumb.size() - 4, 4, ".thumb");
        std::ofstream(thumb, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), (std::streamsize)size - 1);
        std::vector<uint32_t> px(128 * 96);
        savestate_read_thumb(3, px.data(), 128, 96);
    } else {
        std::ofstream(root / "state_80010000_slot01.pst", std::ios::binary)
            .write(reinterpret_cast<const char*>(data + 1), (std::streamsize)size - 1);
        savestate_configure(root.string(), kBios, kEntry, "openbios", kBios);
    }
    savestate_test_reset();
    return 0;
}
