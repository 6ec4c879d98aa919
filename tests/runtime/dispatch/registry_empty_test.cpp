// A program without BIOS code: the core without a BIOS set or backend linked.
#include <gtest/gtest.h>

#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/translation_sets.h"
#include "tests/common/own_process.h"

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

// No set registered: the dispatcher's lookups answer as over empty tables.
TEST(RegistryEmptyTest, WithoutSetsEveryLookupMisses) {
    const PsxTranslationSets& t = g_psx_translation_sets;
    EXPECT_EQ(t.game_row_count, 0u);
    EXPECT_EQ(t.game_range_count, 0u);
    EXPECT_EQ(t.bios_record_count, 0u);
    ASSERT_NE(t.game_text, nullptr);
    EXPECT_EQ(t.game_text->length, 0u);
    for (u32 a : {0x80010000u, 0x80099C34u, 0x8001FFF0u}) {
        EXPECT_EQ(psx_game_lookup(a), nullptr) << std::hex << a;
        EXPECT_EQ(psx_game_is_function_entry(a), 0) << std::hex << a;
        EXPECT_EQ(psx_game_text_native_row(a), nullptr) << std::hex << a;
    }
    for (u32 key : {0x500u, 0x1FC00000u, 0x1FC06950u}) EXPECT_EQ(psx_bios_dispatch_find(key), nullptr) << std::hex << key;
}

// A built-in registered after the registry was first read still comes ahead
// of the backends registered at run time, in the order the built-ins came.
// The registry keeps what is registered for the process's life, so the case
// runs in a process of its own and leaves the other cases an empty registry.
TEST(RegistryEmptyTest, ALateBuiltInGoesAheadOfRunTimeBackends) {
    test_process::in_own_process([] {
        static const PsxBiosImage user_image = {0x500, 0x4BA0, 0x1E4D4, 0, 0, 0x80000, 0, 0, "", "USER", 0};
        static const PsxBiosImage first_image = {0x500, 0x4BA0, 0x1E4D4, 0, 0, 0x80000, 0, 0, "", "FIRST", 1};
        static const PsxBiosImage second_image = {0x500, 0x4BA0, 0x1E4D4, 0, 0, 0x80000, 0, 0, "", "SECOND", 1};
        static const PsxBiosBackend user = {&user_image, nullptr, nullptr, nullptr, 0, nullptr, 0};
        static const PsxBiosBackend first = {&first_image, nullptr, nullptr, nullptr, 0, nullptr, 0};
        static const PsxBiosBackend second = {&second_image, nullptr, nullptr, nullptr, 0, nullptr, 0};
        const u32 before = psx_bios_registry_seeded_count();
        ASSERT_EQ(psx_bios_register(&user), 1);
        EXPECT_TRUE(psx_bios_register_builtin(&first));
        EXPECT_TRUE(psx_bios_register_builtin(&second));
        ASSERT_EQ(psx_bios_registry_seeded_count(), before + 3);
        EXPECT_EQ(psx_bios_registry[before], &first);
        EXPECT_EQ(psx_bios_registry[before + 1], &second);
        EXPECT_EQ(psx_bios_registry[before + 2], &user);
        EXPECT_EQ(psx_bios_bundled(), &first);
        EXPECT_EQ(psx_bios_find("USER"), &user);
    });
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
