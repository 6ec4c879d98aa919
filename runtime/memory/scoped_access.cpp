// Guest memory under the host-output rule (scoped_access.h).
#include "runtime/memory/scoped_access.h"

#include "runtime/dispatch/dirty_ram.h"
#include "runtime/memory/memory.h"
#include "trace/mods_port.h"

namespace {

// Rounds down to the containing word; a failed peek reads as 0.
uint32_t peek(uint32_t address) {
    uint32_t word = 0;
    return psx_peek_word(address & ~3u, &word) ? word : 0;
}

}  // namespace

uint32_t psx_scoped_read_half(uint32_t address) {
    // With the word 0x12345678, an address with bit 1 set gives 0x1234, otherwise 0x5678.
    if (mods_port_host_output_scope()) return (peek(address) >> ((address & 2u) ? 16 : 0)) & 0xFFFFu;
    return psx_read_half(address) & 0xFFFFu;
}

uint32_t psx_scoped_read_word(uint32_t address) {
    if (mods_port_host_output_scope()) return peek(address);
    return psx_read_word(address);
}

void psx_scoped_write_half(uint32_t address, uint32_t value) {
    // A blocked write must skip the mark too, since no byte changed.
    if (mods_port_host_output_blocked()) return;
    psx_host_write_half(address, value & 0xFFFFu);
    dirty_ram_mark_executable_range(address & 0x1FFFFFFFu, 2);
}

void psx_scoped_write_word(uint32_t address, uint32_t value) {
    if (mods_port_host_output_blocked()) return;
    psx_host_write_word(address, value);
    // The mask strips the segment bits, so 0x80010000 is marked as physical 0x00010000.
    dirty_ram_mark_executable_range(address & 0x1FFFFFFFu, 4);
}
