// The shell's GPU access called directly: the words the clear and the display
// set-up send, the buffer swap, and the VSync wait's two methods with an idle
// function that counts its calls.
#include <gtest/gtest.h>

#include "bios/shell/intro_machine.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

constexpr u32 kReadyWait = 0x80031428u, kClear = 0x8003144Cu, kVSync = 0x800315A8u, kDisplay = 0x80031694u;
constexpr u32 kParity = 0x80044D98u, kBufferIndex = 0x80044D9Cu;
// A guest idle function: counts its calls at 0x80100000 (lw, addiu, sw, jr).
constexpr u32 kIdle = 0x80100010u, kIdleCount = 0x80100000u;

class GpuAccess : public ShellMachine {
protected:
    void SetUp() override {
        intro_gpu_reset();
        ShellMachine::SetUp();
        intro_gpu_reset();
        const u32 code[] = {0x3C088010u, 0x8D090000u, 0x00000000u, 0x25290001u,
                            0xAD090000u, 0x03E00008u, 0x00000000u};
        for (u32 i = 0; i < 7; ++i) poke32(kIdle + 4 * i, code[i]);
        poke32(kIdleCount, 0);
    }
    void TearDown() override { intro_gpu_reset(); }
    std::vector<GpuWord> words_of(u32 port) const {
        std::vector<GpuWord> out;
        for (const GpuWord& w : g_gpu_words)
            if (w.port == port) out.push_back(w);
        return out;
    }
    std::vector<u32> values(u32 port) const {
        std::vector<u32> out;
        for (const GpuWord& w : words_of(port)) out.push_back(w.value);
        return out;
    }
};

TEST_F(GpuAccess, TheClearFillsOneBufferOrSwapsThem) {
    const struct {
        u32 swap, colour, index_before, index_after;
        std::vector<u32> gp0, gp1;
    } cases[] = {
        {0, 0x00381000u, 0, 0, {0x02381000u, 0, 0x01E00280u}, {}},
        {0, 0xFF381000u, 7, 7, {0x02381000u, 0, 0x01E00280u}, {}},  // bits 24-31 ignored, index untouched
        {1, 0x00123456u, 0, 1,
         {0xE3000000u, 0xE4077E7Fu, 0xE5000000u, 0x02123456u, 0, 0x01E00280u}, {0x05000280u}},
        {1, 0x00123456u, 1, 0,
         {0xE3000280u, 0xE4077C00u | 1279u, 0xE5000280u, 0x02123456u, 640, 0x01E00280u}, {0x05000000u}},
        {1, 0x00000001u, 5, 4,  // not 0 or 1: display at X 640, draw at X 0
         {0xE3000000u, 0xE4077E7Fu, 0xE5000000u, 0x02000001u, 0, 0x01E00280u}, {0x05000280u}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.swap << " " << c.index_before);
        intro_gpu_reset();
        poke32(kBufferIndex, c.index_before);
        run(kClear, c.swap, c.colour);
        EXPECT_EQ(values(0), c.gp0);
        EXPECT_EQ(values(1), c.gp1);
        EXPECT_EQ(ram32(kBufferIndex), c.index_after);
    }
}

TEST_F(GpuAccess, TheDisplaySetUpSendsItsModeAndArea) {
    for (u32 pal : {0u, 1u, 0x80000000u}) {
        SCOPED_TRACE(pal);
        intro_gpu_reset();
        run(kDisplay, pal);
        EXPECT_EQ(values(1), (std::vector<u32>{0, pal ? 0x0800002Fu : 0x08000027u, 0x06C60260u, 0x0703FC10u,
                                               0x05000800u}));
        EXPECT_EQ(values(0), (std::vector<u32>{0xE3000000u, 0xE4077E7Fu, 0xE5000000u}));
    }
}

TEST_F(GpuAccess, TheReadyWaitLeavesItsRegisters) {
    ctx.gpr[5] = 0x55;
    run(kReadyWait);
    EXPECT_EQ(ctx.gpr[4], 0x1F800000u);
    EXPECT_EQ(ctx.gpr[3], 0x04000000u);
    EXPECT_EQ(ctx.gpr[2], 0x04000000u);
}

// The field method: parity 0 ends in a field with bit 31 set and bit 13
// clear (the model's even VBlank counts), any other parity in the other
// field; each wait flips the parity; the idle function runs on every poll
// that finds the field absent, and not when it is present at once.
TEST_F(GpuAccess, TheFieldWaitEndsInTheAwaitedFieldAndFlips) {
    const struct {
        u32 parity, vblanks_before, parity_after;
        bool present;
    } cases[] = {
        {0, 0, 1, true}, {0, 1, 1, false}, {1, 1, 0, true}, {1, 2, 0, false}, {9, 1, 0, true}, {9, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parity << " " << c.vblanks_before);
        g_vblanks = c.vblanks_before;
        poke32(kParity, c.parity);
        poke32(kIdleCount, 0);
        run(kVSync, 1, kIdle);
        EXPECT_EQ(ram32(kParity), c.parity_after);
        EXPECT_EQ(g_vblanks & 1, c.parity == 0 ? 0u : 1u);
        if (c.present) {
            EXPECT_EQ(ram32(kIdleCount), 0u);
        } else {
            EXPECT_GT(ram32(kIdleCount), 0u);
        }
    }
}

// The interrupt method: a0 = 0 whatever expansion 2 holds; it waits for the
// VBlank flag, acknowledges only it and puts I_MASK back as it found it.
TEST_F(GpuAccess, TheInterruptWaitAcknowledgesVBlankAndRestoresTheMask) {
    for (u32 mask : {0x0u, 0x1u, 0x8u}) {
        SCOPED_TRACE(mask);
        psx_write_word(0x1F801074u, mask);
        psx_write_word(0x1F801070u, 0);
        psx_irq_raise(3, 0);  // another line stays pending
        poke32(kIdleCount, 0);
        const u32 before = g_vblanks;
        run(kVSync, 0, kIdle);
        EXPECT_EQ(g_vblanks, before + 1);
        EXPECT_GT(ram32(kIdleCount), 0u);
        EXPECT_EQ(psx_read_word(0x1F801074u) & 0x7FFu, mask);
        EXPECT_EQ(psx_read_word(0x1F801070u) & 1u, 0u);
        EXPECT_EQ(psx_read_word(0x1F801070u) & 8u, 8u);
    }
}

}  // namespace
}  // namespace bios_test
