// The kernel bless check finds a kernel function's body by its start as a scan
// of the body table does: every start of the program's BIOS set, its
// neighbours and the window's edges, and a small table with repeated,
// unaligned and out-of-window starts. A found body that is not yet verified
// is compared against the ROM once (the verify count moves); the test keeps a
// model of which bodies were verified and checks every answer against it.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/memory/memory.h"

namespace {

u64 verifies() {
    u64 r[8];
    psx_kernel_bless_stats(r);
    return r[4];
}

// The first body starting at addr inside [lo, hi), or -1.
int scan_first(const u32 (*bodies)[3], u32 n, u32 lo, u32 hi, u32 addr) {
    if (addr - lo >= hi - lo) return -1;
    for (u32 i = 0; i < n; ++i)
        if (bodies[i][0] == addr) return (int)i;
    return -1;
}

// Checks each key in turn, from every body unverified, against the model.
void check_keys(const std::vector<u32>& keys) {
    const u32 (*bodies)[3] = psx_bios_kernel_bodies;
    const u32 n = psx_bios_kernel_body_count;
    psx_kernel_bless_resync_after_restore();
    std::set<int> verified;
    for (u32 k : keys) {
        const int want = scan_first(bodies, n, psx_bios_image.kbless_ram_lo, psx_bios_image.kbless_ram_hi, k);
        const bool verify = want >= 0 && verified.insert(want).second;
        const u64 before = verifies();
        psx_kernel_bless_dispatchable(k);
        ASSERT_EQ(verifies() - before, verify ? 1u : 0u) << std::hex << "key 0x" << k;
    }
}

void keys_around(std::vector<u32>& keys, u32 a) {
    for (u32 d : {0u, 4u, 0xFFFFFFFCu, 1u, 2u, 3u, 8u}) keys.push_back(a + d);
}

TEST(KernelBlessIndex, FindsBodiesAsAScanOfTheTable) {
    const PsxBiosBackend* b = psx_bios_find("OPENBIOS");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(psx_bios_activate(b), 1);
    psx_kernel_bless_reset_for_boot();
    ASSERT_GT(psx_bios_kernel_body_count, 20u) << "the program's BIOS set";
    std::vector<u32> up, down;
    for (u32 i = 0; i < psx_bios_kernel_body_count; ++i) keys_around(up, psx_bios_kernel_bodies[i][0]);
    for (u32 a : {0x4FCu, 0x500u, 0x4B9Cu, 0x4BA0u, 0u, 0x10000u}) keys_around(up, a);
    down.assign(up.rbegin(), up.rend());
    {
        SCOPED_TRACE("ascending");
        check_keys(up);
    }
    {
        SCOPED_TRACE("descending");
        check_keys(down);
    }
}

// A table of this test: starts repeated (the first body is the one found),
// not on a word, outside the window, and at both ends of it.
const u32 kBodies[][3] = {
    {0x500u, 0x500u, 0x510u}, {0x540u, 0x540u, 0x560u}, {0x540u, 0x540u, 0x548u}, {0x562u, 0x562u, 0x570u},
    {0x600u, 0x600u, 0x610u}, {0x4B9Cu, 0x4B9Cu, 0x4BA0u}, {0x4BA0u, 0x4BA0u, 0x4BB0u},
};
const PsxBiosImage kImage = {0x500, 0x4BA0, 0x1E4D4, 0, 0, 0x80000, 0, 0, "", "KBLESS", 0};
const PsxBiosBackend kBackend = {&kImage, nullptr, nullptr, kBodies, sizeof kBodies / sizeof kBodies[0], nullptr, 0};

TEST(KernelBlessIndex, SmallTableWithRepeatedAndUnalignedStarts) {
    ASSERT_EQ(psx_bios_activate(&kBackend), 1);
    psx_kernel_bless_reset_for_boot();
    std::vector<u32> keys;
    for (const auto& body : kBodies) keys_around(keys, body[0]);
    for (u32 a : {0x4FCu, 0x560u, 0x564u}) keys_around(keys, a);
    std::vector<u32> down(keys.rbegin(), keys.rend());
    check_keys(keys);
    check_keys(down);
    // Of two bodies starting at one address the first is the one compared
    // with the ROM (here all zeros, as RAM): a difference inside it after the
    // second's end refuses the function.
    psx_kernel_bless_resync_after_restore();
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x540u), 1);
    psx_kernel_bless_resync_after_restore();
    g_psx_ram[0x550] = 1;
    EXPECT_EQ(psx_kernel_bless_dispatchable(0x540u), 0);
    g_psx_ram[0x550] = 0;
}

}  // namespace
