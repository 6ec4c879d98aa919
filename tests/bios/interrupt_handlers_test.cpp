// The device interrupt handler, the root-counter handlers and the root-counter
// service, called through the vectors or as the chain walk calls them.
#include <gtest/gtest.h>

#include <vector>

#include "bios/bios_machine.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

class InterruptHandlers : public BiosMachine {
protected:
    // Every event of `classes` opened in callback mode with a RAM routine that
    // logs its class: the log's words from 0x7B00, their count at 0x7BFC.
    void log_classes(const std::vector<u32>& classes, u32 spec) {
        const u32 code[] = {0x8C087BFCu, 0x00000000u, 0x00084880u, 0xAD247B00u,
                            0x25080001u, 0x03E00008u, 0xAC087BFCu};
        for (u32 i = 0; i < 7; ++i) poke32(0x7A00 + 4 * i, code[i]);
        poke32(0x7BFC, 0);
        for (u32 c : classes) {
            const u32 h = kernel_call(0xB0, 0x08, c, spec, 0x1000, 0x80007A00u);
            kernel_call(0xB0, 0x0C, h);
        }
    }
    std::vector<u32> logged() {
        std::vector<u32> out;
        for (u32 i = 0; i < ram32(0x7BFC); ++i) out.push_back(ram32(0x7B00 + 4 * i));
        return out;
    }
    u16 timer_mode(u32 n) { return (u16)(psx_read_half(0x1F801104u + 0x10 * n) & 0x3FFu); }
};

TEST_F(InterruptHandlers, DeviceSourcesAreServedInTheirOrder) {
    std::vector<u32> classes;
    for (u32 k = 1; k <= 0xB; ++k) classes.push_back(0xF0000000u | k);
    log_classes(classes, 0x1000);
    for (u32 b = 0; b < 11; ++b) kernel_call(0xC0, 0x0D, b, b % 2);  // odd bits acknowledged
    i_mask = 0x7FF;
    for (u32 b = 0; b < 11; ++b) psx_irq_raise(b, 0);
    const u32 pending = i_stat;
    ctx.gpr[29] = 0x801FFF00u;
    call(0x16E4u);
    EXPECT_EQ(ctx.gpr[2], 0u);
    const u32 order[] = {2, 9, 1, 10, 8, 0, 4, 5, 6, 7, 3};
    const u32 cls[] = {1, 2, 3, 4, 5, 6, 6, 8, 0xB, 9, 0xA};  // class of bit b (timer 2 shares timer 1's)
    std::vector<u32> want;
    for (u32 b : order) want.push_back(0xF0000000u | cls[b]);
    EXPECT_EQ(logged(), want);
    EXPECT_EQ(i_stat & 0x7FFu, pending & 0x555u);  // even bits left pending
}

TEST_F(InterruptHandlers, DisabledOrQuietSourcesGetNothing) {
    log_classes({0xF0000003u, 0xF0000001u}, 0x1000);
    kernel_call(0xC0, 0x0D, 2, 1);
    i_mask = 0x001;
    i_stat = 0;
    psx_irq_raise(2, 0);  // pending but disabled
    ctx.gpr[29] = 0x801FFF00u;
    call(0x16E4u);
    EXPECT_TRUE(logged().empty());
    EXPECT_EQ(i_stat & 4u, 4u);
}

TEST_F(InterruptHandlers, DeviceSetUpAndFlagSetter) {
    for (u32 a = 0x650C; a < 0x6538; a += 4) poke32(a, 0xFFFFFFFFu);
    EXPECT_EQ(kernel_call(0xC0, 0x0C, 2), 0u);
    for (u32 a = 0x650C; a < 0x6538; a += 4) EXPECT_EQ(ram32(a), 0u);
    EXPECT_EQ(ram32(kChainArray + 16), 0u);  // already linked in chain 3: not linked again
    EXPECT_EQ(ram32(kChainArray + 24), 0x462Cu);
    kernel_call(0xC0, 0x0D, 10, 1);
    EXPECT_EQ(ram32(0x6534), 1u);
    poke32(0x650C, 5);
    kernel_call(0xC0, 0x0D, 0, 0);
    EXPECT_EQ(ram32(0x650C), 0u);
    const std::vector<u8> before(g_psx_ram + 0x6400, g_psx_ram + 0x6600);
    kernel_call(0xC0, 0x0D, 11, 7);
    kernel_call(0xC0, 0x0D, 0xFFFFFFFFu, 7);
    EXPECT_TRUE(std::vector<u8>(g_psx_ram + 0x6400, g_psx_ram + 0x6600) == before);
}

// Verifiers answer 1 and deliver (0xF2000000 + n, 2) only for an enabled and
// pending source; they never acknowledge.
TEST_F(InterruptHandlers, CounterVerifiers) {
    struct V {
        u32 entry, bit, n;
    };
    const V vs[] = {{0x1A74, 0, 3}, {0x1ACC, 6, 2}, {0x1B24, 5, 1}, {0x1B7C, 4, 0}};
    for (const V& v : vs) {
        reset();
        log_classes({0xF2000000u | v.n}, 2);
        ctx.gpr[29] = 0x801FFF00u;
        i_mask = 0;
        psx_irq_raise(v.bit, 0);
        call(v.entry);
        EXPECT_EQ(ctx.gpr[2], 0u);
        i_mask = 1u << v.bit;
        i_stat = 0;
        call(v.entry);
        EXPECT_EQ(ctx.gpr[2], 0u);
        psx_irq_raise(v.bit, 0);
        call(v.entry);
        EXPECT_EQ(ctx.gpr[2], 1u);
        EXPECT_EQ(logged(), std::vector<u32>{0xF2000000u | v.n});
        EXPECT_EQ(i_stat & (1u << v.bit), 1u << v.bit);
    }
}

TEST_F(InterruptHandlers, RootCounterService) {
    // Set-up (the fixture ran C(00h)(1)): the four records head chain 1,
    // flags 1, counter bits masked.
    EXPECT_EQ(ram32(kChainArray + 8), 0x461Cu);
    for (u32 n = 0; n < 4; ++n) EXPECT_EQ(ram32(0x64FC + 4 * n), 1u);
    i_mask = 0x7FF;
    EXPECT_EQ(kernel_call(0xC0, 0x00, 2), 0u);
    EXPECT_EQ(i_mask & 0x71u, 0u);
    EXPECT_EQ(i_mask & 0x78Eu, 0x78Eu);
    // Mode words.
    EXPECT_EQ(kernel_call(0xB0, 0x02, 1, 0x100, 0), 1u);
    EXPECT_EQ(timer_mode(1), 0x48);
    EXPECT_EQ(kernel_call(0xB0, 0x02, 2, 0x100, 0x1011), 1u);
    EXPECT_EQ(timer_mode(2), 0x159);
    EXPECT_EQ(psx_read_half(0x1F801128u), 0x100u);
    EXPECT_EQ(kernel_call(0xB0, 0x02, 0x10000, 0x80, 0x10), 1u);  // low 16 bits: timer 0
    EXPECT_EQ(timer_mode(0), 0x49);
    EXPECT_EQ(kernel_call(0xB0, 0x02, 3, 0x80, 0), 0u);
    // Mask table: n = 3 is the VBlank bit.
    i_mask = 0;
    EXPECT_EQ(kernel_call(0xB0, 0x04, 3), 0u);
    EXPECT_EQ(i_mask, 1u);
    EXPECT_EQ(kernel_call(0xB0, 0x04, 1), 1u);
    EXPECT_EQ(i_mask, 0x21u);
    EXPECT_EQ(kernel_call(0xB0, 0x05, 3), 1u);
    EXPECT_EQ(i_mask, 0x20u);
    EXPECT_EQ(kernel_call(0xB0, 0x04, 4), 0u);  // past the table: nothing
    EXPECT_EQ(kernel_call(0xB0, 0x05, 7), 1u);
    EXPECT_EQ(i_mask, 0x20u);
    // Read and reset.
    EXPECT_EQ(kernel_call(0xB0, 0x03, 0x10000), 0u);
    EXPECT_EQ(kernel_call(0xB0, 0x06, 0x10000), 1u);
    EXPECT_EQ(kernel_call(0xB0, 0x06, 3), 0u);
    EXPECT_LT(kernel_call(0xB0, 0x03, 0), 0x80u);
    // Flag setter.
    EXPECT_EQ(kernel_call(0xC0, 0x0A, 2, 0), 1u);
    EXPECT_EQ(kernel_call(0xC0, 0x0A, 2, 0xFFFFFFFFu), 0u);
    EXPECT_EQ(kernel_call(0xC0, 0x0A, 2, 1), 0xFFFFFFFFu);
    const std::vector<u8> before(g_psx_ram + 0x6400, g_psx_ram + 0x6600);
    EXPECT_EQ(kernel_call(0xC0, 0x0A, 4, 9), 0u);
    EXPECT_TRUE(std::vector<u8>(g_psx_ram + 0x6400, g_psx_ram + 0x6600) == before);
}

}  // namespace
}  // namespace bios_test
