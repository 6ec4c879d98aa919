// Reading a TOML file from outside. The parser recurses once per nesting
// level of arrays, inline tables and dotted keys, so pathologically deep input
// would exhaust the stack; such files are refused before parsing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <toml.hpp>

namespace QuillomarV4 {

constexpr std::size_t kTomlNestingLimit = 64;
// Configuration files are small; anything larger is refused before it is read.
constexpr std::uintmax_t kTomlFileSizeLimit = 4u << 20;

// The deepest nesting of arrays and inline tables, or the most dots in one
// key or table header, of a TOML text (outside strings and comments).
std::size_t toml_nesting_depth(const std::string& text);

// Offset of the first byte that does not begin a valid UTF-8 sequence (overlong
// forms, surrogates and code points past U+10FFFF included), or npos.
std::size_t toml_invalid_utf8_at(const std::string& text);

// Parses the file. Throws the library's errors (toml::syntax_error for bad
// syntax), std::runtime_error "toml::parse: file open error -> <path>" when
// the file cannot be read, and, for input refused before parsing,
// "<path>: not a regular file", "<path>: TOML file larger than 4194304 bytes",
// "<path>: not valid UTF-8 (line N, byte B)" and
// "<path>: TOML nesting deeper than 64 levels".
toml::value parse_toml_file(const std::filesystem::path& path);

// The same checks and parse for a text already in memory; `name` stands for the
// path in messages.
toml::value parse_toml_text(const std::string& text, const std::string& name);

// Runs a loader's reading: the TOML library's own errors (wrong type, missing key,
// bad syntax), which are not std::runtime_error, leave it as std::runtime_error
// "<path>: <the library's text>", so that every error of a loader is a
// runtime_error whose first line begins with the path.
template <typename F>
auto with_file_errors(const std::string& file, F&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const toml::exception& e) {
        throw std::runtime_error(file + ": " + e.what());
    } catch (const std::out_of_range& e) {
        throw std::runtime_error(file + ": " + e.what());
    }
}

}  // namespace QuillomarV4
