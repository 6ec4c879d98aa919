// VRAM dirty rows.
#include <cstdlib>

#include "gpu/vram_dirty.h"
#include "tests/gpu/common/gpu_test_util.h"

namespace {
// Each mask word covers 64 rows: row 511 is bit 63 of word 7. The row must lie in 0 to 511, as
// nothing wraps here.
bool row_marked(int row) { return (gpu_vram_dirty_mask()[row >> 6] >> (row & 63)) & 1; }
}  // namespace

class DirtyRows : public RecordingGpu {
protected:
    // Tracking is global and outlasts the fixture, so it is switched off for the next test.
    void TearDown() override { gpu_vram_dirty_set_tracking(0); }
};

TEST_F(DirtyRows, MaskIsAuthoritativeOnlyAfterAClear) {
    gpu_vram_dirty_set_tracking(1);
    // Until the first clear nothing is known about earlier writes, so all 512 rows count as dirty.
    EXPECT_EQ(gpu_vram_dirty_row_count(), 512);
    gpu_vram_dirty_clear();
    EXPECT_EQ(gpu_vram_dirty_row_count(), 0);
    EXPECT_EQ(gpu_vram_dirty_any(), 0);
    gpu_vram_dirty_mark_rows(5, 1);
    EXPECT_EQ(gpu_vram_dirty_row_count(), 1);
    EXPECT_EQ(gpu_vram_dirty_any(), 1);
    gpu_vram_dirty_mark_all();
    EXPECT_EQ(gpu_vram_dirty_row_count(), 512);
}

TEST_F(DirtyRows, MarkingWrapsAndIgnoresEmptyRectangles) {
    gpu_vram_dirty_set_tracking(1);
    gpu_vram_dirty_clear();
    gpu_vram_dirty_mark_rows(510, 4);
    EXPECT_EQ(gpu_vram_dirty_row_count(), 4);
    for (int row : {510, 511, 0, 1}) EXPECT_TRUE(row_marked(row)) << row;
    gpu_vram_dirty_clear();
    // A zero width or a zero height must mark nothing, even though the other side is 5.
    gpu_vram_dirty_mark_rect(3, 100, 0, 5);
    gpu_vram_dirty_mark_rect(3, 100, 5, 0);
    EXPECT_EQ(gpu_vram_dirty_row_count(), 0);
    // Rows depend on y and height only: this marks 100 and 101.
    gpu_vram_dirty_mark_rect(999, 100, 5, 2);
    EXPECT_EQ(gpu_vram_dirty_row_count(), 2);
    // 600 rows go round more than once, and the count stops at 512.
    gpu_vram_dirty_mark_rows(0, 600);
    EXPECT_EQ(gpu_vram_dirty_row_count(), 512);
}

TEST_F(DirtyRows, TrackingOffReportsEverythingDirtyAndMarksNothing) {
    gpu_vram_dirty_set_tracking(0);
    EXPECT_EQ(gpu_vram_dirty_any(), 1);
    EXPECT_EQ(gpu_vram_dirty_row_count(), 512);
    gpu_vram_dirty_mark_rows(7, 1);
    // The count reports 512 while tracking is off, so only the raw mask can show that the mark was
    // ignored.
    EXPECT_FALSE(row_marked(7));
    EXPECT_EQ(gpu_vram_dirty_tracking(), 0);
}

TEST_F(DirtyRows, PortUploadsMarkTheirRows) {
    gpu_vram_dirty_set_tracking(1);
    gpu_vram_dirty_clear();
    // Two 16-bit pixels fit in the single data word at the end.
    gp0({0xA0000000, 0x01FF0000, 0x00020001, 0x00010001});  // 1 x 2 at row 511: wraps to row 0
    EXPECT_TRUE(row_marked(511));
    EXPECT_TRUE(row_marked(0));
    EXPECT_EQ(gpu_vram_dirty_row_count(), 2);
}

TEST_F(DirtyRows, VerifySwitchReadsTheEnvironmentOnce) {
    // Must be set before the first query in the process, because that answer is kept.
    setenv("PSX_NET_VRAM_DIRTY_VERIFY", "0", 1);
    EXPECT_EQ(gpu_vram_dirty_verify_enabled(), 0);
    setenv("PSX_NET_VRAM_DIRTY_VERIFY", "1", 1);
    EXPECT_EQ(gpu_vram_dirty_verify_enabled(), 0) << "cached";
    unsetenv("PSX_NET_VRAM_DIRTY_VERIFY");
}
