// A program without BIOS code: the core without a BIOS set or backend linked.
#include <gtest/gtest.h>

#include "runtime/dispatch/bios_registry.h"

namespace {

u32 s_reads = 0;
u32 counting_read32(u32) {
    ++s_reads;
    return 0;
}

TEST(RegistryEmptyTest, NothingBundledNothingRegistered) {
    EXPECT_EQ(psx_bios_registry_seeded_count(), 0u);
    EXPECT_EQ(psx_bios_bundled(), nullptr);
    EXPECT_EQ(psx_bios_has_selectable(), 0);
    EXPECT_EQ(psx_bios_find("OPENBIOS"), nullptr);
}

TEST(RegistryEmptyTest, DispatchBeforeAnyActivationRunsNothing) {
    CPUState ctx{};
    ctx.read32 = counting_read32;
    ctx.pc = 0x1234;
    ASSERT_EQ(psx_bios_active, nullptr);
    psx_dispatch(&ctx, 0x80010000);
    psx_dispatch_call(&ctx, 0x80010000, 0x80010008);
    EXPECT_EQ(ctx.pc, 0x1234u);
    EXPECT_EQ(s_reads, 0u);
}

}  // namespace
