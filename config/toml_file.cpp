/*
 * Reads a whole TOML file into memory, measures how deeply it nests, and passes it to toml::parse
 * only when the depth is within kTomlNestingLimit. The measuring is a single scan without
 * recursion, so its own call stack does not grow with the input. The text is held as one string
 * because it is gone through twice, first by the scan and then by the parser.
 */
#include "config/toml_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace QuillomarV4 {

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
        // Three quotes are tested before one, as an opening """ would otherwise read as an empty
        // string followed by a new one. i += 2 leaves i on the last quote and the loop steps past
        // it.
        if (c == '"') { st = s.compare(i, 3, "\"\"\"") == 0 ? (i += 2, State::ml_basic) : State::basic; continue; }
        if (c == '\'') { st = s.compare(i, 3, "'''") == 0 ? (i += 2, State::ml_literal) : State::literal; continue; }
        if (header) {
            if (c == '.') note(++key_dots);
            continue;
        }
        if (in_key) {
            if (c == '[' && first && stack.empty()) { header = true; continue; }
            if (c == '.') { note(++key_dots); continue; }
            if (c == '=') { in_key = false; continue; }
            if (c != '}') continue;
        }
        if (c == '[' || c == '{') {
            stack.push_back(c == '[' ? 'A' : 'T');
            note(stack.size());
            if (c == '{') { in_key = true; key_dots = 0; }
        } else if (c == ']' || c == '}') {
            if (!stack.empty()) stack.pop_back();
            // After a closing bracket the scan is in a value again, and only a comma directly
            // inside an inline table starts another key. In { a = [1, 2], b.c = 3 } the first
            // comma changes nothing and the second resets the dots.
            in_key = false;
        } else if (c == ',' && !stack.empty() && stack.back() == 'T') {
            in_key = true;
            key_dots = 0;
        }
    }
    return deepest;
}

toml::value parse_toml_file(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code ec;
    std::ifstream in;
    // A directory can be opened as a stream on some platforms, so it is left unopened and ends in
    // the same open error as a missing file.
    if (!std::filesystem::is_directory(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open() || !in) throw std::runtime_error("toml::parse: file open error -> " + name);
    std::stringstream ss;
    // An empty file makes this insertion set failbit on ss, not on in, so it gives an empty text
    // of depth 0.
    ss << in.rdbuf();
    if (in.bad()) throw std::runtime_error("toml::parse: file open error -> " + name);
    const std::string text = ss.str();
    if (toml_nesting_depth(text) > kTomlNestingLimit)
        throw std::runtime_error(fmt::format("{}: TOML nesting deeper than {} levels", name, kTomlNestingLimit));
    std::istringstream parse_in(text);
    return toml::parse(parse_in, name);
}

}  // namespace QuillomarV4
