// DuckStation-format texture names: the parser, and the parse of the
// formatted name of every accepted key giving the same key.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "content/duck_texture_names.h"
#include "fuzz_common.h"

using namespace zendrel_fuzz;

namespace {
std::vector<std::vector<uint8_t>> seeds() {
    std::vector<std::vector<uint8_t>> out;
    for (const char* s : {"texupload-C16-0123456789ABCDEF-64x32-0-0-64x32.png",
                          "texpage-STP8-0123456789ABCDEF-0123456789abcdef-128x256-2-4-16x8-P3-200.webp",
                          "texupload-P4-0000000000000001-0000000000000002-16x256-16-32-16x16-P2-7"})
        out.emplace_back(s, s + std::strlen(s));
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_seeds_if_asked(seeds);
    // The parser gets a C string, so an input with a NUL byte inside is judged only up to that
    // byte.
    const std::string name(reinterpret_cast<const char*>(data), size);
    DuckTextureKey key{};
    if (!duck_texture_parse_name(name.c_str(), &key)) return 0;
    char buffer[192];
    // Every key the parser accepts must have a formatted name, and it must fit in 192 bytes with
    // its terminator.
    if (duck_texture_format_name(&key, buffer, sizeof buffer) != 1) std::abort();
    DuckTextureKey again{};
    // The comparison is bytewise over the whole struct, so any padding counts too, not just the
    // fields.
    if (duck_texture_parse_name(buffer, &again) != 1 || std::memcmp(&again, &key, sizeof key) != 0) std::abort();
    return 0;
}
