/*
 * Converts TOML values into numbers for the configuration loaders, throwing std::runtime_error
 * that names the field when a text or number is unacceptable. The hexadecimal readers all go
 * through parse_hex. A missing optional key yields a fallback or leaves the list alone, while
 * wrong types raise the library's own error.
 */
#include "config/toml/config_values.h"

#include <cctype>
#include <stdexcept>

#include <fmt/format.h>

namespace QuillomarV4 {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

[[noreturn]] void hex_fail(const std::string& text, const std::string& field, const char* reason) {
    throw std::runtime_error(
        fmt::format("config field '{}': expected hex string, got '{}' ({})", field, text, reason));
}

}  // namespace

uint32_t parse_hex(const std::string& text, const std::string& field) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        // The sign is only remembered here and applied after the range check, which therefore
        // tests the magnitude.
        negative = text[i] == '-';
        ++i;
    }
    if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
    uint64_t value = 0;
    bool any = false;
    bool overflow = false;
    for (; i < n; ++i) {
        const int d = hex_digit(text[i]);
        // The first non-digit ends the number and the rest is ignored: "12 34" reads as 0x12.
        if (d < 0) break;
        any = true;
        value = value * 16 + static_cast<uint64_t>(d);
        // Counts value, not digits, so leading zeros do no harm: "0x080010000" has nine digits and
        // still fits.
        if (value > 0xFFFFFFFFull) {
            overflow = true;
            value = 0xFFFFFFFFull;  // keep consuming digits without wrapping
        }
    }
    if (!any) hex_fail(text, field, "stoul: no conversion");
    if (overflow) hex_fail(text, field, "stoul: out of range");
    uint32_t v = static_cast<uint32_t>(value);
    // A minus wraps modulo 2^32: "-4" gives 0xFFFFFFFC.
    return negative ? static_cast<uint32_t>(0u - v) : v;
}

double toml_number(const toml::value& table, const std::string& key) {
    const toml::value& v = table.at(key);
    if (v.is_floating()) return v.as_floating();
    if (v.is_integer()) return static_cast<double>(v.as_integer());
    return v.as_floating();  // raises the library's type error
}

std::string lower_ascii(std::string text) {
    // tolower is undefined for negative values other than EOF, which a plain char above 0x7F can
    // be.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void read_cull_address_list(const toml::value& cull, const std::string& key,
                            std::vector<uint32_t>& list) {
    // An absent key leaves the list as it was; present items are added behind existing ones,
    // duplicates included.
    if (!cull.contains(key)) return;
    const std::string field = fmt::format("widescreen.cull.{}", key);
    for (const toml::value& item : cull.at(key).as_array())
        list.push_back(parse_hex(item.as_string().str, field));
}

void read_aspect_cone_triple(const toml::value& cone, const std::string& file,
                             const std::string& key, std::array<uint32_t, 3>& group) {
    const auto& arr = cone.at(key).as_array();
    if (arr.size() != 3)
        throw std::runtime_error(fmt::format(
            "{}: [widescreen.cull.aspect_cone] {} must contain exactly three values", file, key));
    const std::string field = fmt::format("widescreen.cull.aspect_cone.{}", key);
    std::array<std::string, 3> texts;
    // All three types are checked before any text is parsed, so a wrong type leaves the group
    // untouched. A bad hex text can still follow entries already written.
    for (std::size_t i = 0; i < 3; ++i) texts[i] = arr[i].as_string().str;
    for (std::size_t i = 0; i < 3; ++i) group[i] = parse_hex(texts[i], field);
}

uint32_t read_aspect_cone_register(const toml::value& site, const std::string& file,
                                   const std::string& key, int32_t fallback) {
    int32_t r = fallback;
    if (site.contains(key)) r = static_cast<int32_t>(site.at(key).as_integer());
    // The unsigned comparison also refuses negatives, as -1 becomes 0xFFFFFFFF. The fallback
    // passes the same test, so a negative one makes the key required.
    if (static_cast<uint32_t>(r) >= 32u)
        throw std::runtime_error(fmt::format(
            "{}: [[widescreen.cull.aspect_cone.sites]] {} must be in [0, 31]", file, key));
    return static_cast<uint32_t>(r);
}

uint32_t read_bg2d_address(const toml::value& bg2d, const std::string& key) {
    // The result does not tell an absent key from a written zero.
    if (!bg2d.contains(key)) return 0;
    return parse_hex(bg2d.at(key).as_string().str, fmt::format("widescreen.bg2d.{}", key));
}

uint32_t read_bg2d_positive(const toml::value& bg2d, const std::string& key, uint32_t fallback) {
    if (!bg2d.contains(key)) return fallback;
    const int64_t v = bg2d.at(key).as_integer();
    // Checked in 64 bits before narrowing; the fallback is returned unchecked.
    if (v < 1 || v > 4294967295LL)
        throw std::runtime_error(
            fmt::format("widescreen.bg2d.{} must be a positive 32-bit integer", key));
    return static_cast<uint32_t>(v);
}

}  // namespace QuillomarV4
