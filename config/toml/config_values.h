// Value readers shared by every configuration loader: hexadecimal texts,
// numbers, and the small table readers of the widescreen tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <toml.hpp>

namespace QuillomarV4 {

// Hexadecimal text to 32 bits, like strtoul in base 16 (leading blanks, an
// optional sign, an optional 0x prefix, digits up to the first non-digit).
// Throws std::runtime_error "config field '<field>': expected hex string, got
// '<text>' (stoul: no conversion|out of range)".
uint32_t parse_hex(const std::string& text, const std::string& field);

// The number under `key` of `table` as a double (integer or float). A missing
// key or another type raises the TOML library's error.
double toml_number(const toml::value& table, const std::string& key);

// Every byte through the C tolower.
std::string lower_ascii(std::string text);

// Physical part of a guest address.
constexpr uint32_t guest_physical(uint32_t addr) { return addr & 0x1FFFFFFFu; }

// Readers bound to one widescreen table and the file's absolute path.
// [widescreen.cull]: appends the hex list under `key` (when present).
void read_cull_address_list(const toml::value& cull, const std::string& key,
                            std::vector<uint32_t>& list);
// [widescreen.cull.aspect_cone]: exactly three hex values under `key` (required).
void read_aspect_cone_triple(const toml::value& cone, const std::string& file,
                             const std::string& key, std::array<uint32_t, 3>& group);
// One [[widescreen.cull.aspect_cone.sites]] entry: a register number 0..31.
uint32_t read_aspect_cone_register(const toml::value& site, const std::string& file,
                                   const std::string& key, int32_t fallback);
// [widescreen.bg2d]: a hex address, 0 when absent.
uint32_t read_bg2d_address(const toml::value& bg2d, const std::string& key);
// [widescreen.bg2d]: a positive 32-bit integer, `fallback` when absent.
uint32_t read_bg2d_positive(const toml::value& bg2d, const std::string& key, uint32_t fallback);

}  // namespace QuillomarV4
