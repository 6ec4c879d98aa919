#include "road_hook.h"

#include "runtime/cpu/guest_hooks.h"

namespace e2e {
namespace {

std::set<std::uint32_t> g_dispatched;
bool g_game_started = false;  // from the game's entry on (the BIOS runs code in the same range before)
PsxBiosHleHook g_next = nullptr;

int road_hook(CPUState* ctx, u32 phys) {
    const u32 a = 0x80000000u | phys;
    if (a == kGameEntry) g_game_started = true;
    if (g_game_started && phys >= 0x10000u && phys < 0x7C000u) g_dispatched.insert(a);
    return g_next ? g_next(ctx, phys) : 0;
}

}  // namespace

void install_road_hook() {
    if (g_psx_bios_hle_hook == road_hook) return;
    g_next = g_psx_bios_hle_hook;
    g_psx_bios_hle_hook = road_hook;
}

const std::set<std::uint32_t>& dispatched() { return g_dispatched; }

}  // namespace e2e
