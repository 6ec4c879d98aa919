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

#include "runtime/cpu/translated_kit.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/translation_sets.h"
#include "runtime/memory/memory.h"
#include "debug/crash/crash_report.h"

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

// The sets registered themselves as the program started: the dispatcher's
// lookups find the generated rows and records, and miss between them.
TEST(BuiltinSetsTest, TheDispatcherFindsTheRegisteredSets) {
    const PsxTranslationSets& t = g_psx_translation_sets;
    ASSERT_EQ(t.game_rows, k_psx_game_dispatch);
    ASSERT_EQ(t.game_row_count, k_psx_game_dispatch_count);
    EXPECT_EQ(t.game_index, k_psx_game_dispatch_index);
    EXPECT_EQ(t.game_ranges, k_psx_game_code_ranges);
    EXPECT_EQ(t.game_range_count, k_psx_game_code_range_count);
    EXPECT_EQ(t.game_text, &k_psx_game_text_digest);
    ASSERT_EQ(t.bios_records, dispatch_table);
    ASSERT_EQ(t.bios_record_count, dispatch_table_count);
    for (u32 i : {0u, k_psx_game_dispatch_count / 2, k_psx_game_dispatch_count - 1}) {
        const PsxGameDispatchRow& row = k_psx_game_dispatch[i];
        EXPECT_EQ(psx_game_lookup(row.address), &row) << std::hex << row.address;
        EXPECT_EQ(psx_game_is_function_entry(row.address + 2), 0) << std::hex << row.address;
    }
    for (u32 i : {0u, dispatch_table_count / 2, dispatch_table_count - 1}) {
        const PsxBiosDispatchRecord& rec = dispatch_table[i];
        EXPECT_EQ(psx_bios_dispatch_find(rec.key), &rec) << std::hex << rec.key;
    }
    EXPECT_EQ(psx_bios_dispatch_find(0x1FC7FFF0u), nullptr);
}

// The words the game set takes from its text are jump-table entries: each
// lies in the text window and names an address inside the code of a
// translated routine.
TEST(BuiltinSetsTest, TheGameTextWordsNameTranslatedCode) {
    const PsxTranslationSets& t = g_psx_translation_sets;
    ASSERT_GT(t.game_word_count, 0u);
    for (u32 i = 0; i < t.game_word_count; ++i) {
        const PsxGameTextWord& w = t.game_words[i];
        SCOPED_TRACE(std::to_string(i));
        EXPECT_EQ(w.address & 3u, 0u);
        EXPECT_GE(w.address, 0x80010000u);
        EXPECT_LT(w.address, 0x8007C000u);
        bool inside = false;
        for (u32 r = 0; r < t.game_range_count && !inside; ++r)
            inside = w.value >= t.game_ranges[r].start && w.value - t.game_ranges[r].start < t.game_ranges[r].length;
        EXPECT_TRUE(inside) << std::hex << w.value;
    }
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
