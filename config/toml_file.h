// Reading a TOML file from outside. The parser recurses once per nesting
// level of arrays, inline tables and dotted keys, so pathologically deep input
// would exhaust the stack; such files are refused before parsing.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include <toml.hpp>

namespace QuillomarV4 {

constexpr std::size_t kTomlNestingLimit = 64;

// The deepest nesting of arrays and inline tables, or the most dots in one
// key or table header, of a TOML text (outside strings and comments).
std::size_t toml_nesting_depth(const std::string& text);

// Parses the file. Throws the library's errors (toml::syntax_error for bad
// syntax), std::runtime_error "toml::parse: file open error -> <path>" when
// the file cannot be read, and "<path>: TOML nesting deeper than 64 levels"
// for pathological input.
toml::value parse_toml_file(const std::filesystem::path& path);

}  // namespace QuillomarV4
