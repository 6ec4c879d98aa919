// The users-disc probe's count of native game calls: a hook in front of the
// dispatcher's high-level hook counts, from the game's entry on, the
// dispatches of game-text addresses that translated code serves, and every
// 30 vertical blanks the count goes to native.txt in the working folder with
// the vertical blanks and whether the title screen was reached (its frame
// loop past its fade, armed for the confirm button on the first item; the
// test ends the process once it has seen enough). The probe links this file
// with -Wl,--wrap=_Z18sdl_vblank_presentv.
#include <cstdio>

#include "runtime/cpu/guest_hooks.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/memory/memory.h"

namespace {

constexpr u32 kGameEntry = 0x80028C70u;  // the executable's entry
// The game's frame counter and the title menu's confirm-armed flag and item.
constexpr u32 kFrameCounter = 0x8007BB20u, kConfirmArmed = 0x8007B8C8u, kMenuChoice = 0x8007B8C4u;
PsxBiosHleHook g_next = nullptr;
bool g_started = false, g_title = false;
unsigned long long g_native = 0, g_vblanks = 0;

int count_hook(CPUState* ctx, u32 phys) {
    const u32 a = 0x80000000u | phys;
    if (a == kGameEntry) g_started = true;
    if (g_started && psx_game_address_in_text(a) && psx_game_text_native_row(a)) ++g_native;
    return g_next ? g_next(ctx, phys) : 0;
}

void write_count() {
    if (std::FILE* f = std::fopen("native.txt.tmp", "w")) {
        std::fprintf(f, "%llu %llu %d\n", g_native, g_vblanks, g_title ? 1 : 0);
        std::fclose(f);
        std::rename("native.txt.tmp", "native.txt");
    }
}

}  // namespace

extern "C" void __real__Z18sdl_vblank_presentv();
extern "C" void __wrap__Z18sdl_vblank_presentv() {
    __real__Z18sdl_vblank_presentv();
    // The start-up sets its own hook before the first vertical blank.
    if (g_psx_bios_hle_hook != count_hook) {
        g_next = g_psx_bios_hle_hook;
        g_psx_bios_hle_hook = count_hook;
    }
    if (g_started && !g_title) {
        const u32 frames = psx_read_word_raw(kFrameCounter);
        g_title = frames >= 60 && frames < 4096 && psx_read_word_raw(kConfirmArmed) == 1 &&
                  psx_read_word_raw(kMenuChoice) == 0;
    }
    if (++g_vblanks % 30 == 0) write_count();
}
