// The instruction-cache flush, reached through A(44h) and called directly:
// every cache line invalid afterwards, RAM 0x000-0xFFF untouched, the
// cache-control word left at 0x1E988, SR restored, no interrupt taken inside.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bios/bios_machine.h"
#include "runtime/cpu/icache.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

class IcacheFlush : public BiosMachine {
protected:
    // Fills all 256 lines with code at 0x80010000-0x80010FFF.
    void fill_cache() {
        for (u32 a = 0x80010000u; a < 0x80011000u; a += 4) psx_icache_fetch(&ctx, a);
    }
    int cached_words() const {
        int n = 0;
        for (u32 i = 0; i < 1024; ++i) n += g_psx_icache_tv[i] == 0x80010000u + 4 * i;
        return n;
    }
};

TEST_F(IcacheFlush, InvalidatesEveryLineAndLeavesLowRamAlone) {
    for (u32 a = 0; a < 0x1000; ++a) g_psx_ram[a] ^= (u8)(a * 7 + 1);
    const std::vector<u8> low(g_psx_ram, g_psx_ram + 0x1000);
    fill_cache();
    ASSERT_EQ(cached_words(), 1024);
    ctx.cop0[PSX_COP0_SR] = 0x40000401u;
    call(0xBFC057F0u);
    EXPECT_EQ(cached_words(), 0);
    EXPECT_TRUE(std::memcmp(low.data(), g_psx_ram, 0x1000) == 0);
    EXPECT_EQ(psx_read_word(0xFFFE0130u), 0x0001E988u);
    EXPECT_EQ(ctx.cop0[PSX_COP0_SR], 0x40000401u);
}

TEST_F(IcacheFlush, ThroughA44hFromAProgram) {
    ctx.cop0[PSX_COP0_SR] = 0x401u;
    const std::vector<u8> low_before(g_psx_ram, g_psx_ram + 0x1000);
    fill_cache();
    poke32(0x80180000u, 0);  // (the driver's own records lie far above)
    const std::vector<Result> r = run_driver({{kcall(0xA0, 0x44), 0x11, 0x22, 0x33, 0}});
    (void)r;
    // The driver's own fetches after the return fill lines at 0x801xxxxx only.
    EXPECT_EQ(cached_words(), 0);
    EXPECT_EQ(psx_read_word(0xFFFE0130u), 0x0001E988u);
    EXPECT_EQ(ctx.cop0[PSX_COP0_SR], 0x401u);
}

TEST_F(IcacheFlush, TakesNoInterruptUntilItHasReturned) {
    ctx.cop0[PSX_COP0_SR] = 0x401u;  // interrupts enabled, line 2 unmasked
    call(0xBFC057F0u);
    // Every interrupt poll inside the routine sees interrupts disabled.
    ASSERT_EQ(g_block_ends.sr.size(), 33u);  // 32 loop passes and the return
    for (size_t i = 0; i + 1 < g_block_ends.sr.size(); ++i) EXPECT_EQ(g_block_ends.sr[i] & 1u, 0u) << i;
    EXPECT_EQ(g_block_ends.continuations.back(), 0u);  // the return to ra
}

}  // namespace
}  // namespace bios_test
