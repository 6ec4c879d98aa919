// BIOS backend registry rules.
#include "guest_test_env.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/guest_hooks.h"

// Exercises the process-wide table of BIOS backends: what it holds at start, what it accepts, when
// it is full, and what activating a backend changes. No case takes an entry out again, so later
// cases see what earlier ones added. The table and the active pointer refer to the backend objects
// themselves, which is why the modules are static.
extern "C" const PsxBiosBackend test_bios_backend;

namespace guest_test {
namespace {

class RegistryTest : public GuestTest {};

// Several backends below share this image and its id and still get separate entries, so a
// duplicate is recognised by the backend's address, not by image_id.
const PsxBiosImage k_module_image = {0x500, 0x4BA0, 0x1E4D4, 0, 0, 0x80000, 0xABCDEF01, 0, "", "USERBIOS", 0};
int s_dispatched = 0;
void counting_dispatch(CPUState*, u32) { ++s_dispatched; }

TEST_F(RegistryTest, BuiltInListIsSeeded) {
    EXPECT_GE(psx_bios_registry_seeded_count(), 1u);
    EXPECT_EQ(psx_bios_registry[0], &test_bios_backend);
    EXPECT_EQ(psx_bios_bundled(), &test_bios_backend);
    EXPECT_EQ(psx_bios_find("TESTBIOS"), &test_bios_backend);
    EXPECT_EQ(psx_bios_find("testbios"), nullptr);  // case-sensitive
    EXPECT_EQ(psx_bios_find(nullptr), nullptr);
}

TEST_F(RegistryTest, OnlyBuiltInBackendsMeansNothingSelectable) {
    // RegistrationRules leaves its modules in the table, so this holds only if that case has not
    // run yet in the process.
    if (psx_bios_registry_seeded_count() != 1u) GTEST_SKIP() << "another case registered modules in this process";
    EXPECT_EQ(psx_bios_has_selectable(), 0);
}

TEST_F(RegistryTest, RegistrationRules) {
    static PsxBiosBackend module = {&k_module_image, counting_dispatch, nullptr, nullptr, 0, nullptr, 0};
    u32 before = psx_bios_registry_seeded_count();
    EXPECT_EQ(psx_bios_register(&module), 1);
    u32 after = psx_bios_registry_seeded_count();
    EXPECT_EQ(psx_bios_register(&module), 1);  // already there: one entry
    EXPECT_EQ(psx_bios_registry_seeded_count(), after);
    // Not an exact before + 1: when the case is repeated in one process, the static module is
    // already listed and the count stays the same.
    EXPECT_LE(after, before + 1);
    EXPECT_EQ(psx_bios_has_selectable(), 1);
    EXPECT_EQ(psx_bios_find("USERBIOS"), &module);

    static PsxBiosBackend no_image = {nullptr, counting_dispatch, nullptr, nullptr, 0, nullptr, 0};
    EXPECT_EQ(psx_bios_register(nullptr), 0);
    EXPECT_EQ(psx_bios_register(&no_image), 0);

    // Distinct backends until the registry is full; the next one is refused.
    static PsxBiosBackend more[8];
    // The number of free slots depends on what ran before; the assertion keeps i inside more[],
    // and a table that is already full skips the loop.
    u32 i = 0;
    while (psx_bios_registry_seeded_count() < PSX_BIOS_REGISTRY_MAX) {
        ASSERT_LT(i, 8u);
        more[i] = {&k_module_image, counting_dispatch, nullptr, nullptr, 0, nullptr, 0};
        EXPECT_EQ(psx_bios_register(&more[i]), 1);
        ++i;
    }
    static PsxBiosBackend ninth = {&k_module_image, counting_dispatch, nullptr, nullptr, 0, nullptr, 0};
    EXPECT_EQ(psx_bios_register(&ninth), 0);
    EXPECT_EQ(psx_bios_registry_seeded_count(), PSX_BIOS_REGISTRY_MAX);
    EXPECT_EQ(psx_bios_register(&module), 1);  // registered ones are still accepted
}

TEST_F(RegistryTest, ActivationCopiesTheFactsAndSwitchesHighLevelEmulationOff) {
    // Never registered here: activation takes a backend that is not in the table.
    static PsxBiosBackend module = {&k_module_image, counting_dispatch, nullptr, nullptr, 0, nullptr, 0};
    g_psx_bios_hle_hook = [](CPUState*, u32) { return 1; };
    ASSERT_EQ(psx_bios_activate(&module), 1);
    EXPECT_EQ(g_psx_bios_hle_hook, nullptr);
    EXPECT_EQ(psx_bios_active, &module);
    EXPECT_EQ(psx_bios_image.crc32, 0xABCDEF01u);
    EXPECT_STREQ(psx_bios_image.image_id, "USERBIOS");

    s_dispatched = 0;
    psx_dispatch(&ctx, 0x80010000);
    EXPECT_EQ(s_dispatched, 1);
    psx_dispatch_call(&ctx, 0x80010000, 0x80010010);  // no dispatch_call operation: nothing runs
    EXPECT_EQ(s_dispatched, 1);

    // A backend without an image is refused and the active one stays.
    static PsxBiosBackend no_image = {nullptr, counting_dispatch, nullptr, nullptr, 0, nullptr, 0};
    EXPECT_EQ(psx_bios_activate(&no_image), 0);
    EXPECT_EQ(psx_bios_activate(nullptr), 0);
    EXPECT_EQ(psx_bios_active, &module);
    // The active backend is global, so the test backend is put back for later cases.
    install_test_backend();
}

}  // namespace
}  // namespace guest_test
