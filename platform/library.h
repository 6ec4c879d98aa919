#pragma once
// Shared libraries loaded at run time.

#include <string>

struct PlatformLibrary;

// Loads the library file at `path` (a bare name means the current folder, never a search path); null on failure.
PlatformLibrary* platform_library_open(const char* path);

// Address of the exported symbol `name`, or null when the library has none (or either argument is null).
void* platform_library_symbol(PlatformLibrary* library, const char* name);

// Unloads the library; nothing for null.
void platform_library_close(PlatformLibrary* library);

// Text of the calling thread's last failure in this layer ("" when none yet).
std::string platform_library_error();
