#include "platform/library.h"

#include <dlfcn.h>

#include <cstring>

namespace {

thread_local std::string t_last_error;

void remember_failure(const char* fallback) {
  const char* text = dlerror();
  t_last_error = text != nullptr ? text : fallback;
}

}  // namespace

PlatformLibrary* platform_library_open(const char* path) {
  if (path == nullptr || path[0] == '\0') {
    t_last_error = "no library path given";
    return nullptr;
  }
  // A name without a folder would make the loader search the system's
  // library paths; the caller means the file it named.
  std::string file = path;
  if (std::strchr(path, '/') == nullptr) file = "./" + file;
  dlerror();
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    remember_failure("the library could not be loaded");
    return nullptr;
  }
  return static_cast<PlatformLibrary*>(handle);
}

void* platform_library_symbol(PlatformLibrary* library, const char* name) {
  if (library == nullptr || name == nullptr) {
    t_last_error = "no library or symbol name given";
    return nullptr;
  }
  dlerror();
  void* address = dlsym(static_cast<void*>(library), name);
  if (address == nullptr) remember_failure("symbol not found");
  return address;
}

void platform_library_close(PlatformLibrary* library) {
  if (library == nullptr) return;
  if (dlclose(static_cast<void*>(library)) != 0) remember_failure("the library could not be unloaded");
}

std::string platform_library_error() { return t_last_error; }
