// Guest set-up shared by the interpreter benchmark and its fixed-count driver:
// a cross-compiled PS-X EXE loaded into RAM and run by the dispatcher, which
// interprets it (no translation set serves its addresses).
#pragma once

#include "runtime/cpu/cpu_state.h"

namespace interp_guest {

// Loads the program's text into RAM and activates the bundled BIOS backend;
// returns the entry point, or 0 when the file is missing or malformed.
u32 load(const char* path);
// Runs the program once from entry (4 rounds, a fixed seed); returns the
// guest instructions interpreted and leaves the program's result in *result
// and, when cycles is given, the guest cycles the run took in *cycles.
// memory_map: the guest's loads and stores go through the memory map's own
// accessors (its store hooks and the code records they keep), not plain RAM.
u64 run_once(u32 entry, u32* result, u64* cycles = nullptr, bool memory_map = false);

}  // namespace interp_guest
