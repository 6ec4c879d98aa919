// Small accessors over toml11 values used by the configuration loaders. Each
// raises the library's own type or missing-key error on a mismatch.
#pragma once

#include <cstdint>
#include <string>

#include <toml.hpp>

namespace QuillomarV4::tomlx {

inline bool has(const toml::value& table, const std::string& key) { return table.contains(key); }
inline int64_t get_int(const toml::value& table, const std::string& key) { return table.at(key).as_integer(); }
inline bool get_bool(const toml::value& table, const std::string& key) { return table.at(key).as_boolean(); }
inline std::string get_str(const toml::value& table, const std::string& key) {
    return table.at(key).as_string().str;
}

// Sets `field` from the boolean under `key` when present.
inline void opt_bool(const toml::value& table, const std::string& key, bool& field) {
    if (has(table, key)) field = get_bool(table, key);
}
inline void opt_str(const toml::value& table, const std::string& key, std::string& field) {
    if (has(table, key)) field = get_str(table, key);
}

}  // namespace QuillomarV4::tomlx

#include "config/toml/config_values.h"

namespace QuillomarV4::tomlx {

// Appends the hex strings under `key` (when present) through parse_hex.
inline void opt_hex_list(const toml::value& table, const std::string& key, const std::string& field,
                         std::vector<uint32_t>& out) {
    if (!has(table, key)) return;
    for (const toml::value& e : table.at(key).as_array()) out.push_back(parse_hex(e.as_string().str, field));
}

inline uint32_t get_hex(const toml::value& table, const std::string& key, const std::string& field) {
    return parse_hex(get_str(table, key), field);
}

}  // namespace QuillomarV4::tomlx
