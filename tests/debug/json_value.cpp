/*
 * Turns JSON text into a tree of Json values by recursive descent, and gives the lookups that read
 * the tree. One cursor into the text is shared by the parsing steps: each starts at it, moves it
 * past what it accepts, and returns false on failure, which its callers pass straight up.
 * parse_json runs the parser over the whole text and hands out the tree only on success. Lookups
 * by key never fail, while lookups by index throw when out of range.
 */
#include "json_value.h"

#include <cstdlib>
#include <stdexcept>

namespace debug_test {

namespace {

// Stands in for an absent key. It has no keys itself, so a chained lookup such as j["a"]["b"] with
// no "a" ends here again instead of failing.
const Json kMissing{};

// Keeps a reference to the text, not a copy, so the text must outlive the parser.
struct Parser {
    const std::string& s;
    size_t i = 0;
    std::string error;

    // Keeps the first error, which is the innermost and most exact one: for {1:2} the message
    // stays "expected string at 1", though the object step then reports "expected key".
    bool fail(const char* what) {
        if (error.empty()) error = std::string(what) + " at " + std::to_string(i);
        return false;
    }
    void ws() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\t' || s[i] == '\r')) ++i;
    }
    // Text cut short, such as "tru", compares unequal. What follows the word is left to the
    // caller, so "truex" fails there.
    bool literal(const char* word) {
        size_t n = 0;
        while (word[n]) ++n;
        if (s.compare(i, n, word) != 0) return fail("bad literal");
        i += n;
        return true;
    }
    bool utf8(std::string& out) {
        const unsigned char c = (unsigned char)s[i];
        // The lead byte gives the sequence length: 0xC3 means 2 bytes. Continuation bytes and 0xC0
        // or 0xC1 give 0 and are refused, as is 0xF5 and above.
        size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (c >= 0xF5 || n == 0 || i + n > s.size()) return fail("bad UTF-8");
        for (size_t k = 1; k < n; ++k)
            if (((unsigned char)s[i + k] & 0xC0) != 0x80) return fail("bad UTF-8");
        out.append(s, i, n);
        i += n;
        return true;
    }
    // The caller must make sure the cursor is inside the text, since the first character is read
    // unchecked.
    bool string(std::string& out) {
        if (s[i] != '"') return fail("expected string");
        ++i;
        while (i < s.size() && s[i] != '"') {
            const unsigned char c = (unsigned char)s[i];
            if (c < 0x20) return fail("control character in string");
            if (c == '\\') {
                if (++i >= s.size()) return fail("bad escape");
                const char e = s[i++];
                switch (e) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    case 'u':
                        if (i + 4 > s.size()) return fail("bad \\u");
                        out += '?';
                        i += 4;
                        break;
                    default: return fail("bad escape");
                }
            } else if (c >= 0x80) {
                if (!utf8(out)) return false;
            } else {
                out += (char)c;
                ++i;
            }
        }
        if (i >= s.size()) return fail("unterminated string");
        ++i;
        return true;
    }
    bool value(Json& v, int depth) {
        // The outermost value has depth 0; the limit bounds the recursion, and so the stack used
        // by deeply nested input.
        if (depth > 64) return fail("too deep");
        ws();
        if (i >= s.size()) return fail("unexpected end");
        const char c = s[i];
        if (c == '{') {
            v.kind = Json::Object;
            ++i;
            ws();
            if (i < s.size() && s[i] == '}') return ++i, true;
            for (;;) {
                ws();
                std::string key;
                if (i >= s.size() || !string(key)) return fail("expected key");
                ws();
                if (i >= s.size() || s[i] != ':') return fail("expected colon");
                ++i;
                Json member;
                if (!value(member, depth + 1)) return false;
                v.keys.push_back(key);
                v.values.push_back(std::move(member));
                ws();
                if (i < s.size() && s[i] == ',') {
                    ++i;
                    continue;
                }
                if (i < s.size() && s[i] == '}') return ++i, true;
                return fail("expected , or }");
            }
        }
        if (c == '[') {
            v.kind = Json::Array;
            ++i;
            ws();
            if (i < s.size() && s[i] == ']') return ++i, true;
            // A comma must be followed by another item: in [1,] the next pass meets the bracket
            // and fails with "bad number".
            for (;;) {
                Json item;
                if (!value(item, depth + 1)) return false;
                v.items.push_back(std::move(item));
                ws();
                if (i < s.size() && s[i] == ',') {
                    ++i;
                    continue;
                }
                if (i < s.size() && s[i] == ']') return ++i, true;
                return fail("expected , or ]");
            }
        }
        if (c == '"') {
            v.kind = Json::String;
            return string(v.text);
        }
        if (c == 't') return v.kind = Json::Bool, v.b = true, literal("true");
        if (c == 'f') return v.kind = Json::Bool, literal("false");
        if (c == 'n') return v.kind = Json::Null, literal("null");
        // Anything not recognised above is tried as a number, so a stray character is reported as
        // "bad number".
        const size_t start = i;
        if (s[i] == '-') ++i;
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return fail("bad number");
        // "0" and "0.5" pass, "012" does not; the sign is already skipped, so "-012" fails too.
        if (s[i] == '0' && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9') return fail("leading zero");
        while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.' || s[i] == 'e' || s[i] == 'E' ||
                                s[i] == '+' || s[i] == '-'))
            ++i;
        v.kind = Json::Number;
        v.number = std::strtod(s.substr(start, i - start).c_str(), nullptr);
        return true;
    }
};

}  // namespace

// With duplicate keys the first one wins, though size() counts them all.
const Json& Json::operator[](const std::string& key) const {
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return values[i];
    return kMissing;
}

const Json& Json::operator[](size_t i) const { return items.at(i); }

// Scalars have no keys and give 0.
size_t Json::size() const { return kind == Array ? items.size() : keys.size(); }

bool Json::has(const std::string& key) const {
    for (const auto& k : keys)
        if (k == key) return true;
    return false;
}

// Either pointer may be null. On failure *out is left untouched; on success *error is.
bool parse_json(const std::string& text, Json* out, std::string* error) {
    Parser p{text, 0, {}};
    Json v;
    bool ok = p.value(v, 0);
    if (ok) {
        p.ws();
        // Only white space may follow the value: "1 2" fails with "trailing text at 2".
        if (p.i != text.size()) ok = p.fail("trailing text");
    }
    if (!ok) {
        if (error) *error = p.error;
        return false;
    }
    if (out) *out = std::move(v);
    return true;
}

}  // namespace debug_test
