/*
 * Checks text values from mod packages and converts them to numbers, bytes or normalised names. No
 * mutable state survives a call: results come back through the return value or an out-parameter,
 * which means something only when the call succeeded. The later checks build on the earlier ones,
 * as valid_option_value and constraint_satisfied both read numbers through parse_canonical_int64.
 * Reading a file and testing path containment touch the disk, while the rest works on memory
 * alone.
 */
#include "mods/manifest_values.h"

#include <charconv>
#include <fstream>
#include <system_error>

#include "platform/checksum.h"

namespace QuillomarV4 {

namespace fs = std::filesystem;

uint64_t mod_encoding_guard_bytes(ModValueEncoding encoding) {
    switch (encoding) {
        case ModValueEncoding::u8: return 1;
        case ModValueEncoding::u16le: return 2;
        case ModValueEncoding::u32le: return 4;
        // MIPS code loads a 32-bit constant with two 4-byte instructions, lui for the upper half
        // and ori for the lower, so a 4-byte value spans 8 bytes here.
        case ModValueEncoding::mips_lui_ori_u32: return 8;
    }
    // Reached by a value that no case names; 0 then stands for an unknown encoding.
    return 0;
}

uint64_t mod_encoding_max_value(ModValueEncoding encoding) {
    switch (encoding) {
        case ModValueEncoding::u8: return 0xFF;
        case ModValueEncoding::u16le: return 0xFFFF;
        case ModValueEncoding::u32le:
        // The instruction pair spans more bytes than u32le but still carries 32 bits, so both
        // share one limit.
        case ModValueEncoding::mips_lui_ori_u32: return 0xFFFFFFFF;
    }
    return 0;
}

const char* mod_channel_name(ModChannel channel) {
    switch (channel) {
        case ModChannel::experimental: return "experimental";
        case ModChannel::developer: return "developer";
        // Stable and every unlisted value end here, so the result is never null. The reverse
        // lookup is stricter and refuses unknown names.
        default: return "stable";
    }
}

// Matches whole names, case-sensitively. On false, `out` keeps its previous value.
bool mod_channel_from_name(const std::string& name, ModChannel& out) {
    if (name == "stable") out = ModChannel::stable;
    else if (name == "experimental") out = ModChannel::experimental;
    else if (name == "developer") out = ModChannel::developer;
    else return false;
    return true;
}

bool valid_mod_id(const std::string& text) {
    // The empty test must come first, because front() and back() below are undefined on an empty
    // string.
    if (text.empty() || text.size() > 96) return false;
    if (text.front() == '.' || text.back() == '.') return false;
    for (const char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool valid_web_url(const std::string& text) {
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test
    // that does not search the rest of the text.
    return text.rfind("https://", 0) == 0 || text.rfind("http://", 0) == 0;
}

namespace {

// One or more ASCII digits whose value fits a signed 64-bit integer.
bool parse_digits(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    // from_chars would accept a leading '-' for a signed type, so this scan refuses it beforehand.
    // What remains for from_chars to refuse is overflow, such as 9223372036854775808. Leading
    // zeros pass: "01" reads as 1.
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<ModSemver> parse_semver(const std::string& text) {
    ModSemver v;
    std::string core = text;
    // The cut at the first hyphen comes before the search for dots, so dots in the pre-release do
    // not count as separators: "1.2.3-rc.1" gives the core "1.2.3" and the pre-release "rc.1".
    if (const std::size_t hyphen = text.find('-'); hyphen != std::string::npos) {
        core = text.substr(0, hyphen);
        v.prerelease = text.substr(hyphen + 1);
    }
    const std::size_t d1 = core.find('.');
    if (d1 == std::string::npos) return std::nullopt;
    const std::size_t d2 = core.find('.', d1 + 1);
    if (d2 == std::string::npos) return std::nullopt;
    if (!parse_digits(core.substr(0, d1), v.major)) return std::nullopt;
    // Adjacent dots fail here: "1..2" hands parse_digits an empty middle part.
    if (!parse_digits(core.substr(d1 + 1, d2 - d1 - 1), v.minor)) return std::nullopt;
    // A fourth component or a trailing dot leaves a '.' in the last part, which is no digit.
    if (!parse_digits(core.substr(d2 + 1), v.patch)) return std::nullopt;
    return v;
}

namespace {

bool drive_prefix(const std::string& text) {
    return text.size() >= 2 && ((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z')) &&
           text[1] == ':';
}

}  // namespace

// Splits the name into components, resolves them on a stack and joins what is left, so
// "a/./b\..\c" becomes "a/c". `normalised` is written only on success; a null pointer asks for the
// check alone.
bool safe_archive_name(const std::string& text, std::string* normalised) {
    if (text.empty() || text.size() > 512) return false;
    if (text[0] == '/' || text[0] == '\\') return false;
    if (drive_prefix(text)) return false;
    // The operating system ends a name at a NUL byte, which could turn "..\0x"
    // into "..": such names are never package-relative.
    if (text.find('\0') != std::string::npos) return false;
    // Lexical normalisation with both separators: "." disappears, a component
    // and a following ".." cancel, repeated separators count as one. A name
    // that ends in a separator (also after a removed "." or cancelled "..")
    // keeps an empty last component and is refused.
    std::vector<std::string> parts;
    bool trailing = false;
    std::size_t start = 0;
    // The bound includes text.size() so that a final separator yields one more, empty component.
    // For "a/" the second round starts at 2, finds nothing and sets `trailing`.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("/\\", start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        const bool last = end == text.size();
        if (part.empty() || part == ".") {
            trailing = last;
        } else if (part == "..") {
            // A ".." that has nothing to cancel stays on the stack, and the joining loop refuses
            // it. Without the second test, the two ".." in "../../a" would cancel each other and
            // the name would pass as "a".
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
                trailing = last;
            } else {
                parts.push_back(part);
                trailing = false;
            }
        } else {
            parts.push_back(part);
            trailing = false;
        }
        start = end + 1;
    }
    // Names that cancel out completely, such as "a/b/../..", leave no component and are refused
    // too.
    if (parts.empty() || trailing) return false;
    std::string joined;
    for (const std::string& p : parts) {
        if (p == "..") return false;
        if (!joined.empty()) joined += '/';
        joined += p;
    }
    // "x/../C:y" must not turn into a drive-letter name once normalised.
    if (drive_prefix(joined)) return false;
    if (normalised) *normalised = joined;
    return true;
}

// Empty text succeeds with no bytes. An odd digit count leaves `out` untouched, but a bad
// character found later leaves the bytes decoded so far, so ignore `out` on failure.
bool parse_hex_bytes(const std::string& text, std::vector<uint8_t>& out) {
    std::string digits;
    digits.reserve(text.size());
    for (const char c : text) {
        if (c == '_' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') continue;
        digits += c;
    }
    // Digits are counted after separators are dropped, so pairs may straddle one: "A_B" is the
    // single byte 0xAB.
    if (digits.size() % 2 != 0) return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.clear();
    out.reserve(digits.size() / 2);
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int hi = nibble(digits[i]), lo = nibble(digits[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return true;
}

bool parse_canonical_int64(const std::string& text, int64_t& out) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // Printing the number again and comparing refuses every second spelling: "007" comes back as
    // "7" and "-0" as "0". Each accepted number therefore has exactly one text.
    if (std::to_string(value) != text) return false;
    out = value;
    return true;
}

// Upper case is refused because digest_hex writes lower case and load_mod_media compares the two
// texts directly.
bool valid_sha256_text(const std::string& text) {
    if (text.size() != 64) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

namespace {

std::string digest_hex(const void* data, std::size_t size) {
    uint8_t digest[32];
    // An empty vector has no data pointer; the hash routine copies from it.
    static const uint8_t none = 0;
    psx_sha256_compute(size ? data : &none, size, digest);
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(64);
    for (const uint8_t b : digest) {
        // The high half goes first, so byte 0x3C becomes "3c".
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

}  // namespace

std::string fingerprint_text(const std::string& text) { return digest_hex(text.data(), text.size()); }
std::string fingerprint_bytes(const std::vector<uint8_t>& bytes) { return digest_hex(bytes.data(), bytes.size()); }

bool read_file(const fs::path& path, std::vector<uint8_t>& out, std::string* error) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    // Only a regular file is read: a FIFO would block and a folder has no bytes.
    std::error_code ec;
    // The error_code overload reports a missing path as a status that is not a regular file
    // instead of throwing. Symbolic links are followed, so a link to a regular file is accepted.
    if (!fs::is_regular_file(fs::status(path, ec))) return fail("cannot open " + path.string());
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return fail("cannot open " + path.string());
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    // tellg returns -1 on failure, so the sign is tested before the cast to unsigned. The limit is
    // checked before the buffer is allocated.
    if (!in || length < 0 || static_cast<uint64_t>(length) > kModFileSizeLimit) return fail("archive is too large");
    in.seekg(0, std::ios::beg);
    out.assign(static_cast<std::size_t>(length), 0);
    // An empty file needs no read and succeeds with an empty `out`.
    if (length > 0) {
        in.read(reinterpret_cast<char*>(out.data()), length);
        if (!in || in.gcount() != length) return fail("cannot read " + path.string());
    }
    return true;
}

// The result points into `package`, so it must not be used after the package or its feature list
// changes. With duplicate ids the first one wins.
const ModFeature* find_feature(const ModPackage& package, const std::string& feature) {
    for (const ModFeature& f : package.features)
        if (f.id == feature) return &f;
    return nullptr;
}

const ModOption* find_option(const ModPackage& package, const std::string& feature, const std::string& option) {
    for (const ModOption& o : package.options)
        if (o.feature == feature && o.id == option) return &o;
    return nullptr;
}

bool valid_option_value(const ModOption& option, const std::string& value) {
    switch (option.type) {
        case ModOptionType::boolean: return value == "true" || value == "false";
        case ModOptionType::choice:
            for (const ModChoice& c : option.choices)
                if (c.value == value) return true;
            return false;
        case ModOptionType::integer: {
            int64_t v = 0;
            if (!parse_canonical_int64(value, v)) return false;
            // The step test also guards the modulo below against division by zero.
            if (v < option.min || v > option.max || option.step <= 0) return false;
            // min <= v, so v - min fits an unsigned 64-bit value.
            const uint64_t distance = static_cast<uint64_t>(v) - static_cast<uint64_t>(option.min);
            // The grid starts at min, not at zero. With min 10 and step 5, 25 lies 15 away and
            // passes, while 27 lies 17 away, leaves 2 and fails.
            return distance % static_cast<uint64_t>(option.step) == 0;
        }
    }
    return false;
}

// A path that cannot be resolved counts as outside.
bool path_stays_inside(const fs::path& folder, const fs::path& path) {
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    const fs::path real = fs::weakly_canonical(path, ec);
    if (ec) return false;
    const fs::path rel = real.lexically_relative(base);
    // Comparing components avoids the trap of a text prefix: seen from "/m/a", "/m/ab" is "../ab"
    // and fails, while "/m/a/b" is "b" and passes. The folder itself gives "." and passes. An
    // empty result means that no relative path exists.
    return !rel.empty() && *rel.begin() != "..";
}

}  // namespace QuillomarV4

namespace QuillomarV4 {

bool constraint_satisfied(const ModPackage& package, const ModConstraint& constraint,
                          const std::function<std::string(const std::string&)>& value_of, std::string* error) {
    if (constraint.kind != ModConstraintKind::ordered_integer) return false;
    // With fewer than two options there is nothing to compare, so value_of is not called and the
    // value is not checked.
    if (constraint.options.size() < 2) return true;
    auto label_of = [&](const std::string& id) {
        const ModOption* o = find_option(package, constraint.feature, id);
        return o ? o->label : id;
    };
    // Comparing neighbours is enough because the order is transitive. For nondecreasing, 1, 3, 3
    // passes and 1, 3, 2 fails at the second pair. Inner options are looked up twice, so value_of
    // must give the same answer both times.
    for (std::size_t i = 1; i < constraint.options.size(); ++i) {
        const std::string& prev = constraint.options[i - 1];
        const std::string& cur = constraint.options[i];
        int64_t a = 0, b = 0;
        if (!parse_canonical_int64(value_of(prev), a) || !parse_canonical_int64(value_of(cur), b)) {
            if (error) *error = "constraint references a non-integer value";
            return false;
        }
        const bool nondecreasing = constraint.direction == ModOrderDirection::nondecreasing;
        if (nondecreasing ? a > b : a < b) {
            if (error)
                *error = label_of(prev) +
                         (nondecreasing ? " must be less than or equal to " : " must be greater than or equal to ") +
                         label_of(cur);
            return false;
        }
    }
    return true;
}

}  // namespace QuillomarV4
