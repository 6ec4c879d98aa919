// STAND-IN for the overlay runtime's service table that BIOS modules receive
// (not built): the table's 52 entries are empty.
#include "runtime/dispatch/bios_module.h"

#define PSX_STANDIN __attribute__((weak))

PSX_STANDIN const void* const* overlay_loader_callbacks(void) {
    static const void* const table[52] = {};
    return table;
}
