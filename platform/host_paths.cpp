#include "platform/host_paths.h"

#include <string>

namespace QuillomarV4 {

namespace {

bool is_sep(char c) { return c == '/' || c == '\\'; }

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool host_path_is_absolute(const std::filesystem::path& path) {
    const std::string s = path.string();
    // Network path: two separators followed by a server name.
    if (s.size() >= 3 && is_sep(s[0]) && is_sep(s[1]) && !is_sep(s[2])) return true;
    // This platform's own rule: a path rooted at '/'.
    if (!s.empty() && s[0] == '/') return true;
    // Drive root name: absolute exactly when a root separator follows it.
    if (s.size() >= 2 && s[1] == ':' && is_ascii_letter(s[0]))
        return s.size() >= 3 && is_sep(s[2]);
    // No root name (a single leading '\', three separators, plain names).
    return false;
}

std::filesystem::path host_resolve(const std::filesystem::path& base,
                                   const std::filesystem::path& path) {
    std::filesystem::path r = host_path_is_absolute(path) ? path : base / path;
    if (host_path_is_absolute(r)) return r;
    return std::filesystem::absolute(r);
}

}  // namespace QuillomarV4
