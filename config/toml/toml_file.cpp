/*
 * Loads a TOML document from disk or memory and holds back input that must not reach the parser.
 * parse_toml_file admits regular files within the size cap, reads the bytes and hands them to
 * parse_toml_text, which checks the UTF-8 first, then the nesting depth, and only then calls
 * toml::parse. Both checks are scans over the bytes that build no TOML values and keep no state
 * between calls. The path travels along as the name used in error messages.
 */
#include "config/toml/toml_file.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace QuillomarV4 {

// One pass with a small state machine that tracks strings and comments, so that brackets and dots
// inside them are not counted. The result is the larger of the bracket depth and the dots in one
// key, not their sum: a.b.c = [[1]] has two dots and two open arrays and gives 2.
std::size_t toml_nesting_depth(const std::string& s) {
    enum class State { normal, basic, literal, ml_basic, ml_literal, comment };
    State st = State::normal;
    std::vector<char> stack;  // 'A' array, 'T' inline table
    bool in_key = true;       // reading a key (or a table header)
    bool at_line_start = true;
    bool header = false;
    std::size_t key_dots = 0, deepest = 0;
    auto note = [&](std::size_t v) { deepest = v > deepest ? v : deepest; };
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = s[i];
        switch (st) {
            case State::basic:
                // The byte after a backslash is skipped, so an escaped quote does not end the
                // string.
                if (c == '\\') ++i;
                else if (c == '"' || c == '\n') st = State::normal;
                continue;
            case State::literal:
                if (c == '\'' || c == '\n') st = State::normal;
                continue;
            case State::ml_basic:
                if (c == '\\') ++i;
                else if (s.compare(i, 3, "\"\"\"") == 0) { st = State::normal; i += 2; }
                continue;
            case State::ml_literal:
                if (s.compare(i, 3, "'''") == 0) { st = State::normal; i += 2; }
                continue;
            case State::comment:
                if (c != '\n') continue;
                st = State::normal;
                break;
            case State::normal:
                break;
        }
        if (c == '\n') {
            // Inside an open bracket a newline does not start a new key, so the key state and the
            // dot count are reset only when the stack is empty.
            if (stack.empty()) {
                in_key = true;
                at_line_start = true;
                header = false;
                key_dots = 0;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') continue;
        const bool first = at_line_start;
        at_line_start = false;
        if (c == '#') { st = State::comment; continue; }
        if (c == '"') { st = s.compare(i, 3, "\"\"\"") == 0 ? (i += 2, State::ml_basic) : State::basic; continue; }
        if (c == '\'') { st = s.compare(i, 3, "'''") == 0 ? (i += 2, State::ml_literal) : State::literal; continue; }
        if (header) {
            if (c == '.') note(++key_dots);
            continue;
        }
        if (in_key) {
            // A bracket that opens a line where a key is due starts a table header, not an array.
            // Only dots count there, so [a.b] gives 1 and the second bracket of [[a]] adds
            // nothing.
            if (c == '[' && first && stack.empty()) { header = true; continue; }
            if (c == '.') { note(++key_dots); continue; }
            if (c == '=') { in_key = false; continue; }
            // The closing brace of an empty inline table arrives while a key is still expected and
            // must reach the pop below.
            if (c != '}') continue;
        }
        if (c == '[' || c == '{') {
            stack.push_back(c == '[' ? 'A' : 'T');
            note(stack.size());
            if (c == '{') { in_key = true; key_dots = 0; }
        } else if (c == ']' || c == '}') {
            if (!stack.empty()) stack.pop_back();
            in_key = false;
        } else if (c == ',' && !stack.empty() && stack.back() == 'T') {
            in_key = true;
            key_dots = 0;
        }
    }
    return deepest;
}

std::size_t toml_invalid_utf8_at(const std::string& s) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        uint32_t cp;
        // Bytes 0x80 to 0xC1 cannot lead a sequence: they are continuation bytes or could only
        // start overlong forms. For C3 A9 the lead gives 0x03, and the loop below makes it (0x03
        // << 6) | 0x29 = 0xE9.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return i;
        }
        // Tested before the loop so that it does not read past the end; i < n keeps the
        // subtraction from wrapping.
        if (n - i < len) return i;
        for (std::size_t k = 1; k < len; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || (cp >= 0xD800 && cp <= 0xDFFF) ||
            cp > 0x10FFFF)
            return i;
        i += len;
    }
    return std::string::npos;
}

toml::value parse_toml_file(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    // Only a regular file is read: a FIFO or a device would block or never end.
    if (ec || !std::filesystem::is_regular_file(st)) {
        if (!ec && std::filesystem::exists(st) && !std::filesystem::is_directory(st))
            throw std::runtime_error(fmt::format("{}: not a regular file", name));
        throw std::runtime_error("toml::parse: file open error -> " + name);
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kTomlFileSizeLimit)
        throw std::runtime_error(fmt::format("{}: TOML file larger than {} bytes", name, kTomlFileSizeLimit));
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open() || !in) throw std::runtime_error("toml::parse: file open error -> " + name);
    // Read at most one byte past the cap, in case the file grew after the check.
    std::string text(static_cast<std::size_t>(kTomlFileSizeLimit) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eofbit and failbit, which is normal here, so only badbit
    // counts as a failure and gcount gives the real length.
    if (in.bad()) throw std::runtime_error("toml::parse: file open error -> " + name);
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kTomlFileSizeLimit)
        throw std::runtime_error(fmt::format("{}: TOML file larger than {} bytes", name, kTomlFileSizeLimit));
    return parse_toml_text(text, name);
}

toml::value parse_toml_text(const std::string& text, const std::string& name) {
    // TOML documents are UTF-8. The TOML library mishandles some invalid sequences
    // inside literal strings (it reads outside its buffer), so no text that is not
    // valid UTF-8 reaches it.
    if (const std::size_t bad = toml_invalid_utf8_at(text); bad != std::string::npos) {
        const auto upto = text.begin() + static_cast<std::ptrdiff_t>(bad);
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), upto, '\n'));
        throw std::runtime_error(fmt::format("{}: not valid UTF-8 (line {}, byte {})", name, line, bad));
    }
    if (toml_nesting_depth(text) > kTomlNestingLimit)
        throw std::runtime_error(fmt::format("{}: TOML nesting deeper than {} levels", name, kTomlNestingLimit));
    std::istringstream parse_in(text);
    return toml::parse(parse_in, name);
}

}  // namespace QuillomarV4
