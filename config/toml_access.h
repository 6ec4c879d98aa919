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
