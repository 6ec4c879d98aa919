#include "bios/shell/shell_machine.h"

#include <cstring>

#include "runtime/dispatch/dirty_ram.h"
#include "runtime/memory/memory.h"

namespace bios_test {

void ShellMachine::load_shell() {
    // Before the game starts, the shell range goes to the shell's rows only
    // while the game text there is not taken for native game code: with no
    // game, the start-up refuses the game text, and the text window is not
    // game code.
    static const bool refused = [] {
        dirty_ram_refuse_text_image();
        return dirty_ram_text_image_refused() != 0;
    }();
    ASSERT_TRUE(refused);
    std::memcpy(g_psx_ram + (kShellRam & 0x1FFFFFu), memory_get_bios_rom_ptr() + 0xA500u, kShellSize);
    std::memset(g_psx_ram + 0x43D44u, 0, 0x45088u - 0x43D44u);
}

u32 ShellMachine::run(u32 target, u32 a0, u32 a1, u32 a2, u32 a3) {
    ctx.gpr[4] = a0;
    ctx.gpr[5] = a1;
    ctx.gpr[6] = a2;
    ctx.gpr[7] = a3;
    ctx.gpr[29] = 0x801FFF00u;
    call(target);
    return ctx.gpr[2];
}

void ShellMachine::set_words(u32 a, const std::vector<u32>& w) {
    for (size_t i = 0; i < w.size(); ++i) poke32(a + 4 * (u32)i, w[i]);
}

std::vector<u32> ShellMachine::words(u32 a, u32 n) const {
    std::vector<u32> out;
    for (u32 i = 0; i < n; ++i) out.push_back(ram32(a + 4 * i));
    return out;
}

}  // namespace bios_test
