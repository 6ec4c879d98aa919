// A guest program's card reads through the memory-card device reach the read summary:
// the BIOS card driver, its vertical-blank service and the real serial port load the
// directories at boot; every completed sector read is summarised with its sector and
// the first bytes the card sent, the first 32 of them and no more.
#include <gtest/gtest.h>

#include "bios/card_device/card_device_fixture.h"
#include "debug/commands/rings.h"

namespace bios_test {
namespace {

TEST_F(CardDevice, SectorReadsReachTheReadSummary) {
    card_image::Image a = data_card(), b = data_card();
    card_image::entry(a, 4, 0x51, 8192, -1, "ONE");
    insert(a, &b);
    card_read_summary_reset();
    const u32 mark = txn_mark();
    boot();
    const std::vector<Txn> reads = txns_since(mark, 0x52);
    ASSERT_FALSE(reads.empty());
    const CardReadSummaryEntry* ring = nullptr;
    const uint32_t count = card_read_summary_get(&ring);
    ASSERT_EQ(count, std::min<size_t>(reads.size(), 32u));
    for (uint32_t i = 0; i < count; ++i) {
        EXPECT_EQ(ring[i].seq, i);
        EXPECT_EQ(ring[i].sector, reads[i].sector) << i;
        EXPECT_EQ(ring[i].cmd, 0x52);
        EXPECT_EQ(ring[i].data_idx, 128) << "a full sector";
        const card_image::Image& card = ring[i].slot == 0 ? a : b;
        for (int k = 0; k < 16; ++k) EXPECT_EQ(ring[i].data[k], card[reads[i].sector * 128 + k]) << i;
    }
}

}  // namespace
}  // namespace bios_test
