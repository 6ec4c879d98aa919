/*
 * Keeps guest bytes in a map keyed by the address without its top three bits, and installs its
 * reader in the configuration's guest view during static initialisation.
 */
#include "config/user_config/guest_memory_double.h"

#include <map>

#include "config/game/guest_memory_services.h"

namespace {
std::map<uint32_t, uint8_t>& memory() {
    static std::map<uint32_t, uint8_t> m;
    return m;
}
}  // namespace

void guest_memory_double_clear() { memory().clear(); }
void guest_memory_double_set(uint32_t addr, uint8_t value) { memory()[addr & 0x1FFFFFFFu] = value; }

namespace {
uint32_t read_byte(uint32_t addr) {
    if (addr >= 0xC0000000u) return 0;
    // 0x800A0000 and 0xA00A0000 both look up 0x000A0000; a byte never set reads as 0.
    auto it = memory().find(addr & 0x1FFFFFFFu);
    return it == memory().end() ? 0 : it->second;
}
// Stands in for the core's filling of the configuration's guest view.
const bool s_view_filled = (g_config_guest_view.read_byte = read_byte, true);
}  // namespace
