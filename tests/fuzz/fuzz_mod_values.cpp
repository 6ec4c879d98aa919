// The manifest value helpers over arbitrary text: semantic versions and their
// order, package-relative names, hex bytes and canonical integers, each
// checked against what its result promises.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz_common.h"
#include "fuzz_mod_common.h"
#include "mods/manifest_values.h"
#include "mods/package_manager.h"

using namespace zendrel_fuzz;
using namespace QuillomarV4;

namespace {

// Runs each input through the helpers in turn and aborts when an accepted result breaks its
// property; text a parser refuses is no failure. The results of the id and URL checks are dropped,
// so those calls can only reveal a crash or a sanitizer report. Each line of the fixture file
// becomes a seed of its own.
std::vector<std::vector<uint8_t>> seeds() {
    std::vector<std::vector<uint8_t>> out;
    const std::vector<uint8_t> all = fixture_bytes("values/values.txt");
    std::istringstream lines(std::string(all.begin(), all.end()));
    for (std::string line; std::getline(lines, line);) out.emplace_back(line.begin(), line.end());
    return out;
}

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "fuzz_mod_values: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    valid_mod_id(text);
    valid_web_url(text);

    if (const auto v = parse_semver(text)) {
        if (v->major < 0 || v->minor < 0 || v->patch < 0) fault("negative version component");
        if (compare_semver(text, text) != 0) fault("a version differs from itself");
    }
    // Order between the two halves is antisymmetric.
    const std::string a = text.substr(0, size / 2), b = text.substr(size / 2);
    // The halves are compared without being parsed first, so most are not versions. "1.0.02.0.0"
    // splits into "1.0.0" and "2.0.0": results of -1 and 1 pass, -1 and 2 would not.
    if (compare_semver(a, b) != -compare_semver(b, a)) fault("version order is not antisymmetric");

    std::string normalised;
    if (safe_archive_name(text, &normalised)) {
        std::string again;
        // Normalising must be idempotent: a second pass has to accept the name and leave it
        // unchanged.
        if (!safe_archive_name(normalised, &again) || again != normalised) fault("normalised name is not stable");
        if (normalised.find('\\') != std::string::npos || normalised.empty() || normalised[0] == '/')
            fault("normalised name is not package-relative");
        std::istringstream parts(normalised);
        // "a//b" yields an empty part and faults, while "a/" yields only "a", since getline gives
        // no part after a final slash.
        for (std::string part; std::getline(parts, part, '/');)
            if (part.empty() || part == "." || part == "..") fault("normalised name leaves its folder");
    }

    std::vector<uint8_t> bytes;
    if (parse_hex_bytes(text, bytes)) {
        std::size_t digits = 0;
        for (const char c : text)
            if (std::isxdigit(static_cast<unsigned char>(c))) ++digits;
        // Characters other than hex digits are not counted, and an odd digit count can never
        // match: three digits fail whatever the number of bytes.
        if (bytes.size() * 2 != digits) fault("hex byte count differs from the digits");
    }

    int64_t value = 0;
    // Printing the value must restore the exact text, so accepting "007" would fault because it
    // prints as "7".
    if (parse_canonical_int64(text, value) && std::to_string(value) != text) fault("integer is not canonical");
    return 0;
}
