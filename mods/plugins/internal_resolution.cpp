// The internal resolution a plug-in requests, in lines (0: none).
#include <cstdint>

#include "mods/psx_mod.h"

namespace {
uint32_t requested_lines = 0;
}

extern "C" int psx_mod_set_internal_resolution(uint32_t lines) {
    if ((lines >= 1 && lines <= 119) || lines > 8192) return 0;
    requested_lines = lines;
    return 1;
}

int psx_mod_internal_resolution_request() { return (int)requested_lines; }

void psx_mod_internal_resolution_reset() { requested_lines = 0; }
