// The driver initialisation B(4Ah) called through the B0 vector by the
// kernel-call driver: its result, the two handler records, the port status
// bytes, the call copied into the exception entry's window, the pad polling
// switch, and the words it must leave alone.
#include <gtest/gtest.h>

#include "bios/bios_machine.h"

namespace {

using bios_test::BiosMachine;

class DriverInit : public BiosMachine {};

TEST_F(DriverInit, FirstCallReturnsZeroThenOneAndFillsTheRecords) {
    // Switches and words the initialisation must not touch, set beforehand;
    // stale links in both records, which it rewrites.
    poke32(0xAEECu, 0x11);
    poke32(0xAEF0u, 0x22);
    poke32(0xAEF4u, 0x33);
    poke32(0x4C44u, 0x44);
    poke32(0xAEC8u, 0x55);
    poke32(0xAEE4u, 0x66);
    poke32(0x4C48u, 7);
    poke32(0xAEB0u, 0x1234);
    poke32(0xAECCu, 0x5678);
    poke32(0x4C5Cu, 1);
    poke32(0x4C58u, 1);
    EXPECT_EQ(ram8(0x4C4Cu), 0);  // requests are refused before the initialisation
    const auto r = run_driver({{kcall(0xB0, 0x4A), 1, 0, 0, 0}, {kcall(0xB0, 0x4A), 0, 0, 0, 0}});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].v0, 0u);
    EXPECT_EQ(r[1].v0, 1u);
    EXPECT_EQ(ram32(0xAEACu), 1u);
    EXPECT_EQ(ram32(0xAEE8u), 0u) << "the second call's pad polling switch";

    const u32 vblank[4] = {0, 0x3E6C, 0x371C, 0};
    const u32 sio0[4] = {0, 0x3834, 0x36D8, 0};
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(ram32(0xAECCu + 4 * i), vblank[i]) << "VBlank record word " << i;
        EXPECT_EQ(ram32(0xAEB0u + 4 * i), sio0[i]) << "SIO0 record word " << i;
    }
    EXPECT_EQ(ram8(0x4C4Cu), 1);
    EXPECT_EQ(ram8(0x4C4Du), 1);
    EXPECT_EQ(ram32(0x4C5Cu), 0u);
    EXPECT_EQ(ram32(0x4C58u), 0u);
    const u32 window[4] = {0x3C020000u, 0x24423554u, 0x0040F809u, 0x00000000u};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ram32(0x281Cu + 4 * i), window[i]) << "window word " << i;

    EXPECT_EQ(ram32(0xAEECu), 0x11u);
    EXPECT_EQ(ram32(0xAEF0u), 0x22u);
    EXPECT_EQ(ram32(0xAEF4u), 0x33u);
    EXPECT_EQ(ram32(0x4C44u), 0x44u);
    EXPECT_EQ(ram32(0xAEC8u), 0x55u);
    EXPECT_EQ(ram32(0xAEE4u), 0x66u);
    EXPECT_EQ(ram32(0x4C48u), 7u);
    // Neither record is queued by it.
    for (u32 p = 0; p < 4; ++p) {
        for (u32 rec = ram32(kChainArray + 8 * p), n = 0; rec != 0 && n < 64; rec = ram32(rec), ++n) {
            EXPECT_NE(rec, 0xAEB0u);
            EXPECT_NE(rec, 0xAECCu);
        }
    }
}

TEST_F(DriverInit, PadPollingSwitchTakesTheArgument) {
    const auto r = run_driver({{kcall(0xB0, 0x4A), 1, 0, 0, 0}});
    EXPECT_EQ(r[0].v0, 0u);
    EXPECT_EQ(ram32(0xAEE8u), 1u);
}

}  // namespace

namespace {

u32 image_word(u32 offset) {
    const std::vector<u8>& img = bios_test::builtin_image();
    return (u32)img[offset] | (u32)img[offset + 1] << 8 | (u32)img[offset + 2] << 16 | (u32)img[offset + 3] << 24;
}
u32 kernel_word(u32 ram) { return image_word(0x1E4D4u + ram - 0x500u); }

// What the image holds for the driver: the four words the initialisation
// copies, the step tables in step order, the fast path's mask test as the
// routine compares it, and the B0 slots of the initialisation and the port
// status routines.
TEST(DriverImage, CopiedWordsStepTablesMaskTestAndCallSlots) {
    const u32 window[4] = {0x3C020000u, 0x24423554u, 0x0040F809u, 0x00000000u};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(image_word(0x76F4u + 4 * i), window[i]) << i;
    const u32 read_steps[13] = {0x2BAC, 0x2C18, 0x2C4C, 0x2CF8, 0x2D2C, 0x2D60, 0x2D74,
                                0x2D88, 0x2DB8, 0x2DCC, 0x2E28, 0x2E74, 0x2ED0};
    for (u32 k = 0; k < 13; ++k) EXPECT_EQ(image_word(0xA324u + 4 * k), read_steps[k]) << "read step " << k + 1;
    const u32 write_steps[10] = {0x2F9C, 0x3014, 0x3048, 0x30EC, 0x3120, 0x3168, 0x31BC, 0x31E4, 0x31F8, 0x3228};
    for (u32 k = 0; k < 10; ++k) EXPECT_EQ(image_word(0xA358u + 4 * k), write_steps[k]) << "write step " << k + 1;
    const u32 mask_test[4] = {0x8C621074u, 0x00000000u, 0x30420080u, 0x10400044u};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(kernel_word(0x357Cu + 4 * i), mask_test[i]) << i;
    EXPECT_EQ(kernel_word(0x49CCu + 4 * 0x4A), 0x4278u);
    EXPECT_EQ(kernel_word(0x49CCu + 4 * 0x5C), 0x350Cu);
    EXPECT_EQ(kernel_word(0x49CCu + 4 * 0x5D), 0x3524u);
}

}  // namespace
