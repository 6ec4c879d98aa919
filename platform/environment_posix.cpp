/*
 * Wraps getenv, setenv and unsetenv behind one shared name check, so a null or empty name, or one
 * with '=', is refused before the C library sees it.
 */
#include "platform/environment.h"

#include <cstdlib>
#include <cstring>

namespace {

bool valid_name(const char* name) {
  return name != nullptr && name[0] != '\0' && std::strchr(name, '=') == nullptr;
}

}  // namespace

std::optional<std::string> platform_env_get(const char* name) {
  if (!valid_name(name)) return std::nullopt;
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  // Copied at once, because a later change to the environment may invalidate the pointer.
  return std::string(value);
}

bool platform_env_set(const char* name, const char* value) {
  if (!valid_name(name) || value == nullptr) return false;
  return setenv(name, value, 1) == 0;
}

bool platform_env_unset(const char* name) {
  if (!valid_name(name)) return false;
  return unsetenv(name) == 0;
}
