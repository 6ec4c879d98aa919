// Guest memory for plug-ins (reads, writes, code writes, allocations) under
// the host-output rule.
#include "mods/plugins/plugin_context.h"
#include "mods/psx_mod.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/memory/memory.h"
#include "runtime/memory/mod_arenas.h"

namespace QuillomarV4 {
namespace {

uint32_t peek(uint32_t address) {
    uint32_t word = 0;
    return psx_peek_word(address & ~3u, &word) ? word : 0;
}

bool write_blocked() { return host_output_blocked(); }

}  // namespace
}  // namespace QuillomarV4

using namespace QuillomarV4;

extern "C" {

uint32_t psx_mod_read_byte(uint32_t address) {
    if (in_host_output_scope()) return (peek(address) >> (8 * (address & 3u))) & 0xFFu;
    return psx_read_byte(address) & 0xFFu;
}

uint32_t psx_mod_read_half(uint32_t address) {
    if (in_host_output_scope()) return (peek(address) >> ((address & 2u) ? 16 : 0)) & 0xFFFFu;
    return psx_read_half(address) & 0xFFFFu;
}

uint32_t psx_mod_read_word(uint32_t address) {
    if (in_host_output_scope()) return peek(address);
    return psx_read_word(address);
}

// Writes go through the host store path and mark the bytes as host-written
// code, so translated code over them is checked again before it runs.
void psx_mod_write_byte(uint32_t address, uint32_t value) {
    if (write_blocked()) return;
    psx_host_write_byte(address, value & 0xFFu);
    dirty_ram_mark_executable_range(address & 0x1FFFFFFFu, 1);
}

void psx_mod_write_half(uint32_t address, uint32_t value) {
    if (write_blocked()) return;
    psx_host_write_half(address, value & 0xFFFFu);
    dirty_ram_mark_executable_range(address & 0x1FFFFFFFu, 2);
}

void psx_mod_write_word(uint32_t address, uint32_t value) {
    if (write_blocked()) return;
    psx_host_write_word(address, value);
    dirty_ram_mark_executable_range(address & 0x1FFFFFFFu, 4);
}

void psx_mod_write_code_word(uint32_t address, uint32_t word) {
    if (write_blocked()) return;
    psx_host_write_word(address, word);
    dirty_ram_mark_executable_range(address & 0x1FFFFFFFu, 4);
}

uint32_t psx_mod_alloc_guest_memory(uint32_t length, uint32_t alignment) {
    return host_output_blocked() ? 0 : psx_mod_memory_alloc(length, alignment);
}

uint32_t psx_mod_alloc_gpu_dma_memory(uint32_t length, uint32_t alignment) {
    return host_output_blocked() ? 0 : psx_mod_gpu_dma_memory_alloc(length, alignment);
}

}  // extern "C"

