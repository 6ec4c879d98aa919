// Instruction cache model.
#include <cstdlib>

#include "runtime/memory/memory_test_env.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"

namespace memory_test {
namespace {

class IcacheTest : public MemoryTest {
protected:
    u64 fetch(u32 a) {
        u64 before = psx_get_cycle_count();
        psx_icache_fetch(&ctx, a);
        return psx_get_cycle_count() - before;
    }
};

TEST_F(IcacheTest, MissesFillFromTheFetchedWordOn) {
    EXPECT_EQ(fetch(0x80010000), 7u);
    EXPECT_EQ(fetch(0x80010000), 0u);
    EXPECT_EQ(fetch(0x8001000C), 0u);  // same line, filled to its end
    EXPECT_EQ(fetch(0x8001002C), 4u);  // last word of a line first
    EXPECT_EQ(fetch(0x80010020), 7u);  // its first word is still invalid
    EXPECT_EQ(fetch(0x80010028), 0u);
}

TEST_F(IcacheTest, UncachedFetchesAlwaysCostFour) {
    EXPECT_EQ(fetch(0xBFC00000), 4u);
    EXPECT_EQ(fetch(0xBFC00000), 4u);
}

TEST_F(IcacheTest, LinesFourKilobytesApartEvictEachOther) {
    EXPECT_EQ(fetch(0x80010000), 7u);
    EXPECT_EQ(fetch(0x80011000), 7u);
    EXPECT_EQ(fetch(0x80010000), 7u);
}

TEST_F(IcacheTest, AMissEndsTheLoadShadow) {
    ctx.stall_cur = 5;
    ctx.stall[5] = 3;
    fetch(0x80010000);
    EXPECT_EQ(ctx.stall[5], 0u);
    EXPECT_EQ(ctx.stall_cur, 0u);
}

TEST_F(IcacheTest, IsolatedCacheStoreInTagTestMode) {
    psx_icache_isc_store(0x804, 0x80010000, 0x5);
    EXPECT_EQ(g_psx_icache_tv[0x000 / 4 + 0], 0x80010000u);
    EXPECT_EQ(g_psx_icache_tv[0x000 / 4 + 1], 0x80010004u | 2u);
    EXPECT_EQ(g_psx_icache_tv[0x000 / 4 + 2], 0x80010008u);
    EXPECT_EQ(g_psx_icache_tv[0x000 / 4 + 3], 0x8001000Cu | 2u);
    EXPECT_EQ(fetch(0x80010008), 0u);
    // Outside tag test mode a store invalidates the whole line.
    psx_icache_isc_store(0x800 | 1, 0x80010000, 0xF);
    EXPECT_EQ(fetch(0x80010008), 5u);
    // Without the code-cache enable bit nothing happens.
    psx_icache_isc_store(0x004, 0x80010000, 0x0);
    EXPECT_EQ(fetch(0x80010008), 0u);
}

TEST_F(IcacheTest, SwitchedOffNoFetchCostsAnything) {
    setenv("PSX_ICACHE", "0", 1);
    psx_icache_reset();
    EXPECT_EQ(fetch(0x80010000), 0u);
    EXPECT_EQ(fetch(0xBFC00000), 0u);
    unsetenv("PSX_ICACHE");
    psx_icache_reset();
    EXPECT_EQ(fetch(0x80010000), 7u);
}

TEST_F(IcacheTest, ShadowRunSwapsTheTags) {
    fetch(0x80010000);
    ASSERT_EQ(psx_icache_shadow_record_begin(), 1);
    fetch(0x80020000);  // evicts nothing of line 0, fills another line
    fetch(0x80011000);  // evicts line 0
    ASSERT_EQ(psx_icache_shadow_replay_begin(), 1);
    EXPECT_EQ(g_psx_icache_tv[0], 0x80010000u);  // the recorded tags are in
    psx_icache_shadow_replay_end();
    EXPECT_EQ(g_psx_icache_tv[0], 0x80011000u);  // the live tags are back
    EXPECT_EQ(psx_icache_shadow_replay_begin(), 0);
    psx_icache_shadow_abort();
}

}  // namespace
}  // namespace memory_test
