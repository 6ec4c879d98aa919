// Small pure checks of manifest values shared by the manifest reader, the
// package manager and the selections file: the id rule, web links, semantic
// versions, package-relative names, hex byte strings, canonical integers,
// digest texts, whole-file reading with a size limit and the lookups of a
// feature or option by id. None of them throws for bad input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mods/mod_package.h"

namespace QuillomarV4 {

struct ModSemver {
    int64_t major = 0;
    int64_t minor = 0;
    int64_t patch = 0;
    std::string prerelease;
};

// Largest file `read_file` accepts (256 MiB).
constexpr uint64_t kModFileSizeLimit = 268435456;

// 1 to 96 bytes of a-z, 0-9, '-', '.', '_'; neither first nor last is a dot.
bool valid_mod_id(const std::string& text);
// Begins with "https://" or "http://" (case-sensitive).
bool valid_web_url(const std::string& text);
// MAJOR.MINOR.PATCH of decimal digits, optionally followed by '-' and any
// pre-release text.
std::optional<ModSemver> parse_semver(const std::string& text);
// A relative name inside a package folder. Slash and backslash both separate
// components; "a/../b" is accepted as "b". On success `normalised` (when given)
// receives the normalised name with '/' separators, which callers must use.
bool safe_archive_name(const std::string& text, std::string* normalised = nullptr);
// Hex digits two per byte; underscores and whitespace are ignored.
bool parse_hex_bytes(const std::string& text, std::vector<uint8_t>& out);
// A signed decimal 64-bit integer in its one plain form ("-5", "0", no '+',
// no leading zero, no spaces).
bool parse_canonical_int64(const std::string& text, int64_t& out);
// Exactly 64 characters of 0-9 and a-f.
bool valid_sha256_text(const std::string& text);
// SHA-256 of the bytes as 64 lowercase hex digits.
std::string fingerprint_text(const std::string& text);
std::string fingerprint_bytes(const std::vector<uint8_t>& bytes);
// Reads a whole file of at most 256 MiB. Texts: "cannot open <path>",
// "archive is too large", "cannot read <path>".
bool read_file(const std::filesystem::path& path, std::vector<uint8_t>& out, std::string* error);

const ModFeature* find_feature(const ModPackage& package, const std::string& feature);
const ModOption* find_option(const ModPackage& package, const std::string& feature, const std::string& option);

// Whether `value` is a valid value of the option: "true"/"false" for a
// boolean, a declared choice value, or a canonical integer inside the range
// and on the step grid.
bool valid_option_value(const ModOption& option, const std::string& value);

// An ordered_integer constraint over option values looked up by option id:
// the values, taken in the listed order, never decrease (nondecreasing) or
// never increase (nonincreasing). On a violation `error` names the two
// options by label; a value that is no canonical integer gives
// "constraint references a non-integer value". Any other kind yields false.
bool constraint_satisfied(const ModPackage& package, const ModConstraint& constraint,
                          const std::function<std::string(const std::string&)>& value_of, std::string* error);

// Whether every real location below `path` stays inside `folder` once
// symbolic links are resolved (parts of `path` that do not exist are taken
// as written).
bool path_stays_inside(const std::filesystem::path& folder, const std::filesystem::path& path);

}  // namespace QuillomarV4
