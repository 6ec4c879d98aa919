// Stand-in for the host shell's path service until the host shell provides it.
#include "devices/host_services.h"

#include <cctype>
#include <string>

namespace QuillomarV4 {

bool host_path_is_absolute(const std::filesystem::path& path) {
    const std::string s = path.generic_string();
    auto sep = [](char c) { return c == '/' || c == '\\'; };
    if (s.size() >= 3 && sep(s[0]) && sep(s[1]) && !sep(s[2])) return true;
    if (s.size() >= 3 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':' && sep(s[2])) return true;
    return !s.empty() && s[0] == '/';
}

}  // namespace QuillomarV4
