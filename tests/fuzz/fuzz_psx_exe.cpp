// PS-X EXE files: header checks, payload against the header, the analysis guard
// and the text bound.
#include <cstdint>
#include <cstring>
#include <string>

#include "config/game/psx_exe.h"
#include "fuzz_common.h"

using namespace zendrel_fuzz;

namespace {

// Feeds each input to the parser twice, from a file and from memory, and checks no results, so
// only crashes and sanitizer reports count. The seeds are built here as a 2048-byte header
// followed by patterned text, one without the guard marker and one with it.
std::vector<uint8_t> exe(uint32_t entry, uint32_t load, uint32_t text, uint32_t guard) {
    std::vector<uint8_t> b(2048 + text, 0);
    std::memcpy(b.data(), "PS-X EXE", 8);
    auto put = [&](size_t off, uint32_t v) { std::memcpy(&b[off], &v, 4); };
    put(0x10, entry);
    put(0x18, load);
    put(0x1C, text);
    put(0x30, 0x801FFFF0u);
    if (guard) {
        std::memcpy(&b[0x7E0], "QLMRGRD1", 8);
        put(0x7E8, guard);
    }
    for (uint32_t i = 0; i < text; ++i) b[2048 + i] = uint8_t(i * 13);
    return b;
}

std::vector<std::vector<uint8_t>> seeds() {
    return {exe(0x80010000u, 0x80010000u, 2048, 0), exe(0x80010100u, 0x80010000u, 4096, 64)};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = put_file("game.exe", data, size);
    std::string error;
    auto parsed = Quillomar::PS1ExeParser::parse_file(path, error);
    if (parsed) {
        std::string e2;
        parsed->validate(e2);
        uint32_t bound = 0;
        // The input's own last four bytes serve as the bound, so mutations can vary it; inputs
        // under 8 bytes leave it 0.
        if (size >= 8) std::memcpy(&bound, data + size - 4, 4);
        Quillomar::apply_static_analysis_bound(*parsed, bound, e2);
    }
    // Runs even when parse_file has refused the same bytes.
    std::vector<uint8_t> bytes(data, data + size);
    Quillomar::PS1ExeParser::parse_buffer(bytes, error);
    return 0;
}
