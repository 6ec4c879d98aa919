/*
 * Turns raw text and times into bounded output for the debug server's JSON. The fixed-buffer
 * escaper asks the UTF-8 check how many bytes belong together and replaces what it rejects, while
 * the string-returning escaper copies bytes from 0x20 up as they are, apart from quotes and
 * backslashes. The timestamp is computed with integer arithmetic alone and needs no C library time
 * call. The functions share no state, so they can be called in any order.
 */
#include "debug/server/json_out.h"

#include <cstdio>
#include <cstring>

namespace debug_json {

// Returns the byte length of the character at s, or 0 when it is malformed or cut short. E2 82 AC
// gives 3.
size_t utf8_sequence(const unsigned char* s, size_t left) {
    if (left == 0) return 0;
    const unsigned char c = s[0];
    if (c < 0x80) return 1;
    size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    // Lead bytes C0 and C1 could only start overlong forms, so they are refused. The tighter
    // second-byte ranges refuse the other overlong forms and values above U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) n = 3, lo = 0xA0;
    else if (c >= 0xE1 && c <= 0xEC) n = 3;
    else if (c == 0xED) n = 3, hi = 0x9F;  // no surrogates
    else if (c >= 0xEE && c <= 0xEF) n = 3;
    else if (c == 0xF0) n = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else if (c == 0xF4) n = 4, hi = 0x8F;
    else return 0;
    // Must come before the reads of s[1] and beyond.
    if (left < n) return 0;
    if (s[1] < lo || s[1] > hi) return 0;
    for (size_t i = 2; i < n; ++i)
        if (s[i] < 0x80 || s[i] > 0xBF) return 0;
    return n;
}

// Control characters become a space or, without control_space, vanish; space_too treats a plain
// space the same way. Null input gives an empty string.
size_t escape_text(const char* in, char* out, size_t size, size_t limit, bool control_space, bool space_too) {
    if (size == 0) return 0;
    // Keeps one byte for the terminator, whatever limit the caller passes.
    if (limit > size - 1) limit = size - 1;
    size_t w = 0;
    if (in) {
        const auto* s = reinterpret_cast<const unsigned char*>(in);
        size_t left = 0;
        while (s[left]) ++left;
        while (left > 0) {
            const unsigned char c = *s;
            char piece[4];
            size_t piece_len = 0, used = 1;
            if (c == '\\' || c == '"') {
                piece[0] = '\\';
                piece[1] = static_cast<char>(c);
                piece_len = 2;
            } else if (c < 0x20 || (space_too && c == 0x20)) {
                if (control_space) piece[0] = ' ', piece_len = 1;
            } else if (c < 0x80) {
                piece[0] = static_cast<char>(c);
                piece_len = 1;
            } else {
                const size_t n = utf8_sequence(s, left);
                if (n == 0) {
                    // Only the bad byte is consumed, so reading resumes at the next one: E2
                    // followed by "A" gives "?A".
                    piece[0] = '?';
                    piece_len = 1;
                } else {
                    for (size_t i = 0; i < n; ++i) piece[i] = static_cast<char>(s[i]);
                    piece_len = used = n;
                }
            }
            // A piece goes in whole or not at all, so the limit never splits an escape or a UTF-8
            // character.
            if (w + piece_len > limit) break;
            for (size_t i = 0; i < piece_len; ++i) out[w++] = piece[i];
            s += used;
            left -= used;
        }
    }
    out[w] = '\0';
    return w;
}

std::string escape_control_hex(const char* text, size_t limit) {
    std::string out;
    for (const char* p = text; p && *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        char piece[8];
        if (c == '"' || c == '\\') std::snprintf(piece, sizeof piece, "\\%c", c);
        else if (c < 0x20) std::snprintf(piece, sizeof piece, "\\u00%02X", c);
        else std::snprintf(piece, sizeof piece, "%c", c);
        if (out.size() + std::strlen(piece) > limit) break;
        out += piece;
    }
    return out;
}

bool utc_timestamp(int64_t seconds, char* out, size_t size) {
    // Twenty characters and the terminator.
    if (size < 21) return false;
    int64_t days = seconds / 86400, rem = seconds % 86400;
    // Division rounds toward zero, so times before 1970 need a borrowed day: -1 becomes day -1 at
    // 23:59:59.
    if (rem < 0) rem += 86400, --days;
    // Civil date from days since 1970-01-01.
    const int64_t z = days + 719468;
    // An era is 400 years, or 146097 days, counted from 1 March. For second 0, z is 719468, the
    // era 4 and the day within it 135080.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t year = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March, which puts the leap day at the end of the year. For second 0 the
    // day of the year is 306, so mp is 10, giving 1 January.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the next calendar year: 1969 becomes 1970 in that example.
    if (month <= 2) ++year;
    // The year is printed as two pairs of digits, which can hold no more than this range.
    if (year < 0 || year > 9999) return false;
    Out o(out, size);
    auto two = [&](int64_t v) {
        o.put(static_cast<char>('0' + v / 10));
        o.put(static_cast<char>('0' + v % 10));
    };
    two(year / 100);
    two(year % 100);
    o.put('-');
    two(month);
    o.put('-');
    two(day);
    o.put('T');
    two(rem / 3600);
    o.put(':');
    two(rem / 60 % 60);
    o.put(':');
    two(rem % 60);
    o.put('Z');
    return o.ok;
}

}  // namespace debug_json
