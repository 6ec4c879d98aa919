#pragma once
// An allocation-free text builder for the diagnostics' JSON files, safe to use in a
// signal handler (no locale, no stdio, no heap). Appends are grouped into elements:
// an element that does not fit whole is dropped and the position stays where it was.

#include <cstddef>
#include <cstdint>
#include <string>

namespace debug_json {

struct Out {
    char* buf;
    size_t cap;  // including the terminating zero
    size_t pos = 0;
    bool ok = true;

    Out(char* b, size_t c) : buf(b), cap(c) {
        if (cap) buf[0] = '\0';
    }
    size_t mark() const { return pos; }
    // Ends an element begun at `m`: kept when everything fitted, else taken back.
    bool commit(size_t m) {
        const bool kept = ok;
        if (!ok) pos = m;
        ok = true;
        if (cap) buf[pos] = '\0';
        return kept;
    }
    void put(char c) {
        if (!ok || pos + 1 >= cap) {
            ok = false;
            return;
        }
        buf[pos++] = c;
        buf[pos] = '\0';
    }
    void str(const char* s) {
        if (!s) return;
        while (*s && ok) put(*s++);
    }
    void bytes(const char* s, size_t n) {
        for (size_t i = 0; i < n && ok; ++i) put(s[i]);
    }
    void dec(uint64_t v) {
        char t[24];
        int n = 0;
        do {
            t[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        while (n) put(t[--n]);
    }
    void sdec(int64_t v) {
        if (v < 0) {
            put('-');
            dec(static_cast<uint64_t>(0) - static_cast<uint64_t>(v));
        } else {
            dec(static_cast<uint64_t>(v));
        }
    }
    // Hexadecimal digits, upper case unless `lower`, at least `width` of them.
    void hex(uint64_t v, int width, bool lower = false) {
        const char* digits = lower ? "0123456789abcdef" : "0123456789ABCDEF";
        char t[16];
        int n = 0;
        do {
            t[n++] = digits[v & 0xF];
            v >>= 4;
        } while (v);
        while (n < width && n < 16) t[n++] = '0';
        while (n) put(t[--n]);
    }
    // "0x%08X" inside double quotes.
    void x8(uint32_t v) {
        str("\"0x");
        hex(v, 8);
        put('"');
    }
    // "0x%llX" inside double quotes.
    void xll(uint64_t v) {
        str("\"0x");
        hex(v, 1);
        put('"');
    }
    // "0x%04X" inside double quotes.
    void x4(uint32_t v) {
        str("\"0x");
        hex(v, 4);
        put('"');
    }
    // A JSON string of text that is already safe (escaped by the caller).
    void qstr(const char* s) {
        put('"');
        str(s);
        put('"');
    }
    // "key": (with `space` a space after the colon)
    void key(const char* k, bool space = true) {
        put('"');
        str(k);
        str(space ? "\": " : "\":");
    }
};

// Length of the UTF-8 sequence starting at s (at most `left` bytes available), or 0
// when the bytes there are not a well-formed sequence.
size_t utf8_sequence(const unsigned char* s, size_t left);

// Escapes text for a JSON string into out (size bytes): a backslash or double quote
// gets a backslash, control characters below 0x20 are dropped (`control_space`:
// become a space; `space_too`: the space as well), bytes that are not well-formed
// UTF-8 become '?'. A character is taken whole while the text stays within `limit`
// bytes, so it is never cut inside a UTF-8 sequence or an escape. Returns the length.
size_t escape_text(const char* in, char* out, size_t size, size_t limit, bool control_space, bool space_too);

// A JSON string body of `text` (null: empty): quote and backslash get a
// backslash, control characters become \u00XX, other bytes stay; cut before a
// character or escape that would pass `limit` bytes.
std::string escape_control_hex(const char* text, size_t limit);

// Days-from-civil inverse: the UTC time of `seconds` since the epoch as
// "%Y-%m-%dT%H:%M:%SZ" into out (at least 21 bytes); false when out is too small.
bool utc_timestamp(int64_t seconds, char* out, size_t size);

}  // namespace debug_json
