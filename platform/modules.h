#pragma once
// The modules mapped into the process (the program and its shared libraries), captured
// once into a fixed table so that a crash routine can look addresses up without
// allocating or locking.

#include <cstddef>
#include <cstdint>

struct PlatformModule {
  uintptr_t base;     // lowest mapped address of the module
  uintptr_t end;      // one past its highest mapped address
  uintptr_t text_lo;  // its first executable segment
  uintptr_t text_hi;
  char path[256];     // full path ("" when the system gives none); cut to fit
};

// Captures the table now (replacing an earlier capture); the number of modules kept.
int platform_modules_capture();

// The module holding `address` in the captured table, or null (async-signal-safe).
const PlatformModule* platform_module_at(uintptr_t address);

// True when `address` lies in an executable segment of a captured module (async-signal-safe).
bool platform_address_in_code(uintptr_t address);

// The program's own module (the first captured entry), or null.
const PlatformModule* platform_main_module();
