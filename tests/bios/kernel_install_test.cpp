// Kernel installation: the image copy with the ROM's lengths, the vector
// stubs, the A0 table adjustment, the custom exit and the report of a kernel
// call without a routine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bios/bios_machine.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/traps.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

class KernelInstall : public BiosMachine {};

TEST_F(KernelInstall, CopiesTheImageAndClearsItsDataWithTheRomLengths) {
    const u8* rom = memory_get_bios_rom_ptr();
    u32 image_len, data_len;
    std::memcpy(&image_len, rom + 0x9604, 4);
    std::memcpy(&data_len, rom + 0x9608, 4);
    EXPECT_EQ(image_len, 0x46A0u);
    EXPECT_EQ(data_len, 0x65BCu);
    std::memset(g_psx_ram + 0x500, 0xEE, 0xB200 - 0x500);
    call(0xBFC05E10u);
    EXPECT_EQ(ctx.gpr[2], 0x4BA0u);
    EXPECT_EQ(std::memcmp(g_psx_ram + 0x500, rom + 0x1E4D4, 0x46A0), 0);
    for (u32 a = 0x4BA0; a < 0xB15C; ++a) ASSERT_EQ(ram8(a), 0) << std::hex << a;
    EXPECT_EQ(ram8(0xB15C), 0xEE);  // nothing past the data
    call(0xBFC05E54u);
    EXPECT_EQ(ctx.gpr[2], 0x200u);
    EXPECT_EQ(std::memcmp(g_psx_ram + 0x200, g_psx_ram + 0x464C, 0x300), 0);
}

TEST_F(KernelInstall, VectorStubsAreCopiedWordForWordAndNothingBeside) {
    const u8* rom = memory_get_bios_rom_ptr();
    for (u32 a = 0x80; a < 0x100; ++a) g_psx_ram[a] = (u8)(a ^ 0x3C);
    call(0xBFC05B24u);
    kernel_call(0xC0, 0x07);
    EXPECT_EQ(std::memcmp(g_psx_ram + 0x80, rom + 0x6950, 16), 0);
    EXPECT_EQ(std::memcmp(g_psx_ram + 0xA0, rom + 0x6960, 16), 0);
    EXPECT_EQ(std::memcmp(g_psx_ram + 0xB0, rom + 0x6970, 16), 0);
    EXPECT_EQ(std::memcmp(g_psx_ram + 0xC0, rom + 0x6980, 16), 0);
    for (u32 a = 0x90; a < 0xA0; ++a) EXPECT_EQ(ram8(a), (u8)(a ^ 0x3C)) << std::hex << a;
    for (u32 a = 0xD0; a < 0x100; ++a) EXPECT_EQ(ram8(a), (u8)(a ^ 0x3C)) << std::hex << a;
}

TEST_F(KernelInstall, TheA0AdjustmentChangesExactlyFifteenSlotsAndTwiceIsOnce) {
    for (u32 i = 0x32; i <= 0x3F; ++i) poke32(0x49CC + 4 * i, 0xBFC0A000u + 16 * i);
    poke32(0x200 + 4 * 0x0B, 0xBFC05B9Cu);
    u32 before[192];
    for (u32 i = 0; i < 192; ++i) before[i] = ram32(0x200 + 4 * i);
    EXPECT_EQ(kernel_call(0xC0, 0x1C), 0x200u);
    u32 once[192], changed = 0;
    for (u32 i = 0; i < 192; ++i) {
        once[i] = ram32(0x200 + 4 * i);
        if (once[i] != before[i]) ++changed;
    }
    EXPECT_EQ(changed, 15u);
    for (u32 i = 0; i < 10; ++i) EXPECT_EQ(once[i], 0xBFC0A000u + 16 * (0x32 + i));
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(once[0x3B + i], 0xBFC0A000u + 16 * (0x3C + i));
    EXPECT_EQ(once[0x0B], 0xBFC05B9Du);
    kernel_call(0xC0, 0x1C);
    for (u32 i = 0; i < 192; ++i) EXPECT_EQ(ram32(0x200 + 4 * i), once[i]) << i;
}

TEST_F(KernelInstall, SmallRoutinesAndTheExitSetters) {
    EXPECT_EQ(kernel_call(0xB0, 0x19, 0x8000u), 0u);
    EXPECT_EQ(ram32(0x4BF8), 0x8000u);
    EXPECT_EQ(kernel_call(0xB0, 0x18), 0x4B4Cu);
    EXPECT_EQ(ram32(0x4BF8), 0x4B4Cu);
    ctx.gpr[2] = 7;
    call(0xBFC05B9Cu);
    EXPECT_EQ(ctx.gpr[2], 0u);
    call(0xBFC05BA4u);
    EXPECT_EQ(ctx.gpr[2], 0xBFC00080u);
    poke32(0x8018, 0x1234);
    ctx.gpr[4] = 0x8000;
    ctx.gpr[2] = 9;
    call(0xBFC05B94u);
    EXPECT_EQ(ram32(0x8018), 0u);
    EXPECT_EQ(ctx.gpr[2], 9u);
}

// An unbound call: twelve lines with thread 0's saved registers, the stop
// byte, then the endless loop at 0xBFC05E08 (the run is bounded).
TEST_F(KernelInstall, AnUnboundCallPrintsItsReportAndSpins) {
    poke32(kThreads + 0x88, 0x80012344u);  // thread 0's saved return address
    poke32(kThreads + 0x8C, 0x0000ABCDu);  // saved hi
    poke32(kThreads + 0x48, 0x0000C0DEu);  // saved s0
    g_block_ends.stop_at = 20000;
    ctx.gpr[31] = 0;
    ctx.gpr[4] = 1;
    ctx.gpr[9] = 0x5F;
    ctx.gpr[29] = 0x801FFF00u;
    ctx.pc = 0xB0;
    psx_scheduler_run(&ctx);
    const std::string text = console_text();
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, 12u) << text;
    EXPECT_NE(text.find("kernel call b0(5f) has no routine"), std::string::npos) << text;
    EXPECT_NE(text.find("pc 80012344 hi abcd"), std::string::npos) << text;
    EXPECT_NE(text.find("s0 c0de"), std::string::npos) << text;
    bool stop_byte = false;
    for (const ConsoleByte& b : g_expansion2) stop_byte |= b.address == 0x1F802081u && b.value == 0;
    EXPECT_TRUE(stop_byte);
    ASSERT_GE(g_block_ends.continuations.size(), 10u);
    for (size_t i = g_block_ends.continuations.size() - 10; i < g_block_ends.continuations.size(); ++i)
        EXPECT_EQ(g_block_ends.continuations[i], 0xBFC05E08u);
}

// The machine hands the tests a fresh clock with the CPU's interlocks on it:
// the installation divides (the event-table report's number), and an
// exception entry right after the set-up, which saves hi and lo before any
// multiply or divide of its own, costs only its own running time instead of
// waiting for that divide on the old clock.
TEST_F(KernelInstall, TestsStartOnAFreshClockWithTheInterlocksOnIt) {
    EXPECT_EQ(psx_cycle_count, 0u);
    ctx.gpr[4] = 0;
    ctx.gpr[29] = 0x801FFF00u;
    ctx.pc = 0xBFC05000u;
    EXPECT_EQ(psx_syscall(&ctx, 0), 1);
    EXPECT_EQ(ctx.pc, 0xBFC05004u);
    EXPECT_LT(psx_cycle_count, 100000u) << "over a million when the interlock stays on the old clock";
}

}  // namespace
}  // namespace bios_test
