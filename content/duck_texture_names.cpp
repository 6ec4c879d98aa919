// DuckStation-format texture names and hashes.
#include "content/duck_texture_names.h"

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Accepts exactly sixteen digits in either letter case, so the value fills 64 bits without
// overflow. `out` is written only on success.
bool parse_hex64(std::string_view text, uint64_t& out) {
    if (text.size() != 16) return false;
    uint64_t value = 0;
    for (char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        else return false;
        value = value << 4 | digit;
    }
    out = value;
    return true;
}

// One or more ASCII digits, no sign, the whole text, at most `limit`.
bool parse_decimal(std::string_view text, uint64_t limit, uint64_t& out) {
    // Without this check an empty text would skip the loop and read as 0.
    if (text.empty()) return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        // Checking the limit after each digit keeps the product small: the callers pass at most
        // 0xFFFFFFFF, so one more digit cannot wrap 64 bits however long the text is. Leading
        // zeros pass, so "0016" reads as 16.
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > limit) return false;
    }
    out = value;
    return true;
}

// "WIDTHxHEIGHT", both 16-bit and non-zero.
bool parse_size(std::string_view text, uint16_t& width, uint16_t& height) {
    // Splits at the first 'x'. In "64x256x2" the rest, "256x2", goes to parse_decimal, which
    // refuses the letter.
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    uint64_t w, h;
    if (!parse_decimal(text.substr(0, x), 0xFFFF, w) || !parse_decimal(text.substr(x + 1), 0xFFFF, h)) return false;
    if (w == 0 || h == 0) return false;
    width = static_cast<uint16_t>(w);
    height = static_cast<uint16_t>(h);
    return true;
}

bool parse_u16(std::string_view text, uint16_t& out) {
    uint64_t v;
    if (!parse_decimal(text, 0xFFFF, v)) return false;
    out = static_cast<uint16_t>(v);
    return true;
}

// Cuts the name into dash-separated fields and fills a local key from them. The path, string and
// vector used here can throw; duck_texture_parse_name turns that into 0.
int parse_name(const char* name, DuckTextureKey* out) {
    std::string_view text(name);
    if (text.size() > 192 || text.find('/') != std::string_view::npos || text.find('\\') != std::string_view::npos)
        return 0;
    const size_t dot = text.find('.');
    if (dot != std::string_view::npos) {
        // image_extension looks at the last dot while the stem ends at the first, so text between
        // the two is dropped: "a.b.png" is read as stem "a".
        if (!image_extension(std::filesystem::path(std::string(text)))) return 0;
        text = text.substr(0, dot);
    }
    std::vector<std::string_view> fields;
    size_t start = 0;
    // Empty fields are kept, so a doubled dash still counts as a field and fails later as an empty
    // number or word.
    for (;;) {
        const size_t dash = text.find('-', start);
        fields.push_back(text.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    // P4 and P8 names have ten fields. C16 names have seven, as they lack the palette hash and the
    // two palette bounds.
    if (fields.size() != 7 && fields.size() != 10) return 0;
    DuckTextureKey key{};
    if (fields[0] == "texpage") key.kind = 1;
    else if (fields[0] == "texupload") key.kind = 0;
    else return 0;
    std::string_view format = fields[1];
    // The mark is glued to the format: "STP4" sets the flag and leaves "P4".
    if (format.size() >= 3 && format.substr(0, 2) == "ST") {
        key.semi_transparent = 1;
        format.remove_prefix(2);
    }
    if (format == "P4") key.format = 0;
    else if (format == "P8") key.format = 1;
    else if (format == "C16") key.format = 2;
    else return 0;
    if (!parse_hex64(fields[2], key.hash)) return 0;
    // Index of the source size field, 4 after a palette hash and 3 without one. The offsets, the
    // replaced size and the palette bounds follow it in order. The field count must match the
    // format before `g` is used, or the later indexes would run past the vector.
    size_t g;
    if (key.format != 2) {
        if (fields.size() != 10 || !parse_hex64(fields[3], key.palette_hash)) return 0;
        g = 4;
    } else {
        if (fields.size() != 7) return 0;
        g = 3;
    }
    if (!parse_size(fields[g], key.source_width, key.source_height) || !parse_u16(fields[g + 1], key.offset_x) ||
        !parse_u16(fields[g + 2], key.offset_y) || !parse_size(fields[g + 3], key.width, key.height))
        return 0;
    if (key.format != 2) {
        // The range "P0-15" was split at its dash, so only the lower bound carries the 'P'. Both
        // bounds are checked against 256 before narrowing, otherwise 256 would become 0.
        const std::string_view pmin = fields[g + 4];
        uint64_t lo, hi;
        if (pmin.size() < 2 || pmin[0] != 'P' || !parse_decimal(pmin.substr(1), 0xFFFFFFFFu, lo) ||
            !parse_decimal(fields[g + 5], 0xFFFFFFFFu, hi) || lo >= 256 || hi >= 256)
            return 0;
        key.palette_min = static_cast<uint8_t>(lo);
        key.palette_max = static_cast<uint8_t>(hi);
    }
    // The caller's key is assigned only after this last check, which is what leaves it untouched
    // on failure.
    if (!valid_key(key)) return 0;
    *out = key;
    return 1;
}

}  // namespace

bool valid_key(const DuckTextureKey& key) {
    // Must come first: `format` indexes the page width table below, and the formatter indexes its
    // word tables with `kind` and `format` after this function accepts a key.
    if (key.kind > 1 || key.format > 2 || key.semi_transparent > 1) return false;
    if (key.source_width < 1 || key.source_width > 1024 || key.source_height < 1 || key.source_height > 512)
        return false;
    if (key.width == 0 || key.height == 0) return false;
    // A VRAM word holds four P4 texels or two P8 texels, so the replaced area must start and end
    // on whole words.
    if (key.format == 0 && (key.offset_x % 4 != 0 || key.width % 4 != 0)) return false;
    if (key.format == 1 && (key.offset_x % 2 != 0 || key.width % 2 != 0)) return false;
    const unsigned shift = duck_texel_shift(key.format);
    // Compares in texels: a P4 source 64 words wide covers 64 << 2 = 256. The sum is taken in 32
    // bits so that two large 16-bit values cannot wrap.
    if (static_cast<uint32_t>(key.offset_x) + key.width > static_cast<uint32_t>(key.source_width) << shift) return false;
    if (static_cast<uint32_t>(key.offset_y) + key.height > key.source_height) return false;
    if (key.kind == 1) {
        // Words per page row for P4, P8 and C16; each comes to 256 texels.
        static constexpr uint16_t page_widths[3] = {64, 128, 256};
        if (key.source_height != 256 || key.source_width != page_widths[key.format]) return false;
        if (static_cast<uint32_t>(key.offset_x) + key.width > 256) return false;
    }
    // A P4 index stays below 16. C16 names have no place for palette data, so non-zero values
    // there would be lost when the key is written as a name.
    if (key.format != 2) {
        if (key.palette_min > key.palette_max) return false;
        if (key.format == 0 && key.palette_max >= 16) return false;
    } else if (key.palette_hash != 0 || key.palette_min != 0 || key.palette_max != 0) {
        return false;
    }
    return true;
}

bool image_extension(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    // The extension keeps its dot. Only ASCII letters are lowered, independent of the locale.
    std::string ext = name.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".webp";
}

int duck_texture_parse_name(const char* name, DuckTextureKey* out) {
    if (!name || !out) return 0;
    try {
        return parse_name(name, out);
    } catch (...) {
        return 0;
    }
}

// An invalid key leaves the buffer untouched, but a stem that doesn't fit returns 0 with the
// cut-off text already in it.
int duck_texture_format_name(const DuckTextureKey* key, char* buffer, size_t size) {
    if (!key || !buffer || size == 0 || !valid_key(*key)) return 0;
    static const char* const kinds[2] = {"texupload", "texpage"};
    static const char* const formats[3] = {"P4", "P8", "C16"};
    const char* mark = key->semi_transparent ? "ST" : "";
    int length;
    if (key->format != 2) {
        length = std::snprintf(buffer, size, "%s-%s%s-%016llX-%016llX-%ux%u-%u-%u-%ux%u-P%u-%u", kinds[key->kind],
                               mark, formats[key->format], static_cast<unsigned long long>(key->hash),
                               static_cast<unsigned long long>(key->palette_hash), key->source_width,
                               key->source_height, key->offset_x, key->offset_y, key->width, key->height,
                               key->palette_min, key->palette_max);
    } else {
        length = std::snprintf(buffer, size, "%s-%s%s-%016llX-%ux%u-%u-%u-%ux%u", kinds[key->kind], mark, "C16",
                               static_cast<unsigned long long>(key->hash), key->source_width, key->source_height,
                               key->offset_x, key->offset_y, key->width, key->height);
    }
    // snprintf returns the full length without the terminator, so a length equal to `size` already
    // means truncation.
    return length >= 0 && static_cast<size_t>(length) < size ? 1 : 0;
}

std::string stem(const DuckTextureKey& key) {
    char buffer[kDuckStemBufferSize];
    // The longest possible stem stays under 100 characters, so the buffer is never the reason for
    // an empty result.
    if (!duck_texture_format_name(&key, buffer, sizeof buffer)) return std::string();
    return std::string(buffer);
}

uint64_t duck_texture_hash_words_le(const uint16_t* words, size_t count) {
    // A count of zero passes even with null words and yields the XXH3 hash of empty input, not 0.
    if (count > kDuckVramWords || (!words && count != 0)) return 0;
    XXH3_state_t state;
    XXH3_64bits_reset(&state);
    uint8_t buffer[2048];
    size_t done = 0;
    while (done < count) {
        // 1024 words fill the 2048-byte buffer; 3000 words go in as 1024, 1024 and 952. The
        // chunking does not affect the digest.
        const size_t step = std::min<size_t>(1024, count - done);
        for (size_t i = 0; i < step; ++i) {
            // Writing the low byte first makes the hash independent of the host's byte order:
            // 0x1234 becomes 34 12.
            buffer[2 * i] = static_cast<uint8_t>(words[done + i]);
            buffer[2 * i + 1] = static_cast<uint8_t>(words[done + i] >> 8);
        }
        XXH3_64bits_update(&state, buffer, step * 2);
        done += step;
    }
    return XXH3_64bits_digest(&state);
}

uint64_t duck_texture_hash_rect(const uint16_t* vram, size_t vram_words, unsigned x, unsigned y, unsigned width,
                                unsigned height) {
    // Only the low 16 bits count, so the sums below cannot overflow. A -1 passed as unsigned
    // becomes 65535 and is refused.
    x &= 0xFFFF;
    y &= 0xFFFF;
    width &= 0xFFFF;
    height &= 0xFFFF;
    // Rectangles that would wrap around a VRAM edge are refused. The width limit also guarantees
    // that a row fits the buffer.
    if (vram_words < kDuckVramWords || !vram || width == 0 || height == 0 || x + width > 1024 || y + height > 512)
        return 0;
    XXH3_state_t state;
    XXH3_64bits_reset(&state);
    uint8_t buffer[2048];
    for (unsigned row = 0; row < height; ++row) {
        // Rows lie 1024 words apart: x 5, y 2 starts at word 2053.
        const uint16_t* line = vram + static_cast<size_t>(y + row) * 1024 + x;
        for (unsigned i = 0; i < width; ++i) {
            buffer[2 * i] = static_cast<uint8_t>(line[i]);
            buffer[2 * i + 1] = static_cast<uint8_t>(line[i] >> 8);
        }
        // Rows are fed without separators, so a full-width rectangle hashes the same as
        // duck_texture_hash_words_le over the same words.
        XXH3_64bits_update(&state, buffer, width * 2);
    }
    return XXH3_64bits_digest(&state);
}
