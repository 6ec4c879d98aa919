// The BIOS table lookup answers exactly as a scan of the table does, for every
// key of the program's BIOS set, its neighbours and the edges of both key ranges.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/dispatch/dispatch.h"

namespace {

const PsxBiosDispatchRecord* scan(u32 key) {
    for (u32 i = 0; i < dispatch_table_count; ++i)
        if (dispatch_table[i].key == key) return &dispatch_table[i];
    return nullptr;
}

TEST(BiosTableLookup, AnswersAsAScanOfTheTable) {
    ASSERT_GT(dispatch_table_count, 100u) << "the program's BIOS set";
    std::vector<u32> keys = {0u,          0x4FCu,      0x500u,      0x504u,      0x4B9Cu,     0x4BA0u,
                             0x10000u,    0x80030000u, 0x1FBFFFFCu, 0x1FC00000u, 0x1FC7FFFCu, 0x1FC80000u,
                             0x1FC80004u, 0xBFC00000u, 0xFFFFFFFCu};
    for (u32 i = 0; i < dispatch_table_count; ++i) {
        const u32 k = dispatch_table[i].key;
        for (u32 d : {0u, 1u, 2u, 3u, 4u, 8u, 0xFFFFFFFCu}) keys.push_back(k + d);
    }
    u32 hits = 0;
    for (u32 k : keys) {
        const PsxBiosDispatchRecord* want = scan(k);
        ASSERT_EQ(psx_bios_dispatch_find(k), want) << std::hex << "key 0x" << k;
        hits += want != nullptr;
    }
    EXPECT_GE(hits, dispatch_table_count);
}

}  // namespace
