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
