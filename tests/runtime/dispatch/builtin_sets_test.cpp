// The program's own translation sets link and run: the built-in OpenBIOS
// backend is registered and bundled, the game set has the rows generated from
// its translated files, and a dispatch to an address no table names ends the
// way an unresolved target does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/memory/memory.h"
#include "debug/crash/crash_report.h"

extern "C" int g_psx_cps_mode;

namespace {

u32 ram_read32(u32 a) {
    u32 v;
    std::memcpy(&v, g_psx_ram + (a & g_psx_ram_mask), 4);
    return v;
}

TEST(BuiltinSetsTest, OpenBiosIsTheBundledBackend) {
    ASSERT_EQ(psx_bios_registry_seeded_count(), 1u);
    const PsxBiosBackend* b = psx_bios_find("OPENBIOS");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(psx_bios_bundled(), b);
    EXPECT_EQ(psx_bios_has_selectable(), 0);
    ASSERT_EQ(psx_bios_activate(b), 1);
    EXPECT_EQ(psx_bios_image.kbless_ram_lo, 0x500u);
    EXPECT_EQ(psx_bios_image.kbless_ram_hi, 0x4BA0u);
    EXPECT_EQ(psx_bios_image.kbless_rom_off, 0x1E4D4u);
    EXPECT_EQ(psx_bios_image.shell_entry_phys, 0x30000u);
    EXPECT_EQ(psx_bios_image.size, 0x80000u);
    EXPECT_EQ(psx_bios_image.bundled, 1u);
    ASSERT_EQ(psx_bios_kernel_patch_range_count, 3u);
    EXPECT_EQ(psx_bios_kernel_patch_ranges[1][0], 0x281Cu);
    EXPECT_EQ(psx_bios_kernel_patch_ranges[1][1], 0x282Cu);
    EXPECT_EQ(g_psx_cps_mode, 1);
    EXPECT_GT(k_psx_game_dispatch_count, 0u);  // generated from game/<room>/*.cpp
    EXPECT_GT(dispatch_table_count, 0u);  // the built-in BIOS set
}

TEST(BuiltinSetsTest, DispatchToAnAddressNoTableNamesIsAnUnresolvedTarget) {
    ASSERT_EQ(psx_bios_activate(psx_bios_bundled()), 1);
    CPUState ctx{};
    ctx.load_pending = 32;
    ctx.read32 = ram_read32;
    char dir[] = "/tmp/core_builtin_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    EXPECT_EXIT(
        {
            if (chdir(dir) != 0 || !diagnostics_set_folder(dir)) std::abort();  // the crash file goes there
            psx_dispatch(&ctx, 0xBFC7FFF0u);  // no routine there
        },
        ::testing::ExitedWithCode(1),
                "FAIL-FAST unknown dispatch: addr=0xBFC7FFF0 phys=0x1FC7FFF0");
    std::remove((std::string(dir) + "/psx_crash.txt").c_str());
    rmdir(dir);
}

}  // namespace
