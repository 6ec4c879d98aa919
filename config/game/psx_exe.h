// PS-X EXE images: header parsing and validation, the optional analysis-guard
// tag, and narrowing an image to a static-analysis bound.
#pragma once

#include <bit>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Quillomar {

static_assert(std::endian::native == std::endian::little, "PS-X EXE fields are read in place");

namespace exe_tag {
// Eight ASCII bytes read as one little-endian 64-bit value.
constexpr uint64_t tag8(const char (&t)[9]) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(t[i]);
    return v;
}
constexpr uint64_t kGuardMagic = tag8("QLMRGRD1");
constexpr uint64_t kExeMagic = tag8("PS-X EXE");
}  // namespace exe_tag

#pragma pack(push, 1)
struct PS1ExeHeader {
    uint64_t magic;             // 0x000
    uint8_t reserved0[8];       // 0x008
    uint32_t entry_pc;          // 0x010
    uint8_t reserved1[4];       // 0x014
    uint32_t load_address;      // 0x018
    uint32_t text_size;         // 0x01C
    uint8_t reserved2[8];       // 0x020
    uint32_t bss_address;       // 0x028
    uint32_t bss_size;          // 0x02C
    uint8_t reserved3[1968];    // 0x030
    uint64_t guard_magic;       // 0x7E0
    uint32_t guard_count;       // 0x7E8
    uint8_t reserved4[20];      // 0x7EC
};
#pragma pack(pop)
static_assert(sizeof(PS1ExeHeader) == 2048, "PS-X EXE header is 2048 bytes");

struct PS1Executable {
    PS1ExeHeader header;
    std::vector<uint8_t> payload;
    uint32_t analysis_guard_bytes = 0;

    // Checks the header again and the payload against it; a header warning
    // stays in `error` when the result is true.
    bool validate(std::string& error) const;
};

class PS1ExeParser {
public:
    static std::optional<PS1Executable> parse_file(const std::filesystem::path& path, std::string& error);
    static std::optional<PS1Executable> parse_buffer(const std::vector<uint8_t>& bytes, std::string& error);
    // True with `error` untouched: clean. True with a text: accepted with a
    // warning. False: refused, `error` says why.
    static bool validate_header(const PS1ExeHeader& header, std::string& error);
};

uint32_t decode_analysis_guard_bytes(const PS1ExeHeader& header, uint32_t payload_size);

// Narrows the image to `bound` bytes of text (game.text_size); may shorten the
// payload in place. A refused bound leaves the image untouched.
bool apply_static_analysis_bound(PS1Executable& executable, uint32_t bound, std::string& error);

}  // namespace Quillomar
