#include "platform/executable.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

std::string platform_executable_path() {
  // The kernel's link to the program file; a result that fills the whole
  // buffer may be cut short, so the buffer grows until it does not.
  for (size_t size = 1024; size <= 65536; size *= 4) {
    std::vector<char> buffer(size);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0) return {};
    if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(length));
  }
  return {};
}

std::string platform_executable_dir(const char* argv0) {
  namespace fs = std::filesystem;
  const std::string own = platform_executable_path();
  if (!own.empty()) {
    const fs::path parent = fs::path(own).parent_path();
    if (!parent.empty()) return parent.string();
  }
  if (argv0 != nullptr && argv0[0] != '\0') {
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(argv0), error);
    if (!error) {
      const fs::path parent = absolute.parent_path();
      if (!parent.empty()) return parent.string();
    }
  }
  return ".";
}
