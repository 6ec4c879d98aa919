// Readers of the renderer's diagnostic records, over records written the way
// the drawing and presentation paths write them.
#include <gtest/gtest.h>

#include <cstring>

#include "renderer/draw/batch.h"
#include "renderer/effects/render_diag.h"

namespace {

// The tests fill the process-wide record tables directly or through coh_note and read them back
// through the gl_renderer_ functions. Ring records are addressed by a running total, so the tests
// count from its current value, and a reader returns 0 for an index that is overwritten or not yet
// written.
TEST(RenderDiag, CoherenceRingReportsLostRecordsMissing) {
    vram_reset_tracking();
    const uint64_t base = gl_renderer_coh_total();
    // The ring keeps the last 65536 notes, so the oldest one left is 70000 - 65536 = 4464, and
    // 4463 is the last one lost.
    for (int i = 0; i < 70000; ++i) coh_note(2, i % 1024, 0, i % 1024, (i / 1024) % 512);
    ASSERT_EQ(gl_renderer_coh_total() - base, 70000u);
    GlCohRecord r{};
    struct Case {
        uint64_t index;
        int present;
    } cases[] = {{0, 0}, {4463, 0}, {4464, 1}, {69999, 1}, {70000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(gl_renderer_coh_get(base + c.index, &r), c.present);
        if (c.present) {
            EXPECT_EQ(r.kind, 2);
            // Coordinates follow from the index: 69999 gives x1 367 and y2 68, so a record from
            // the wrong lap would show.
            EXPECT_EQ(r.x1, static_cast<int16_t>(c.index % 1024));
            EXPECT_EQ(r.y2, static_cast<int16_t>((c.index / 1024) % 512));
        }
    }
}

TEST(RenderDiag, PresentRingEndsAtItsTotal) {
    const uint64_t total = gl_renderer_pres_total();
    GlPresRecord r{};
    EXPECT_EQ(gl_renderer_pres_get(total, &r), 0);
    s_pres_ring[total % GL_PRES_RING] = GlPresRecord{};
    s_pres_ring[total % GL_PRES_RING].path = 4;
    // The record becomes readable only when the total moves past it, so the slot is filled first.
    ++s_pres_seq;
    ASSERT_EQ(gl_renderer_pres_get(total, &r), 1);
    EXPECT_EQ(r.path, 4);
    EXPECT_EQ(gl_renderer_pres_get(total + 1, &r), 0);
}

TEST(RenderDiag, BatchCountersAndSites) {
    // Other tests in the process may have counted sites already, and the checks below expect empty
    // tables.
    std::memset(s_batch_sites, 0, sizeof(s_batch_sites));
    int32_t sites[4];
    uint64_t counts[4];
    EXPECT_EQ(gl_renderer_batch_sites(0, sites, counts, 4), 0);
    EXPECT_EQ(gl_renderer_batch_sites(1, sites, counts, 4), 0);
    s_batch_sites[1][7] = {0x1234, 9};
    s_batch_sites[1][3] = {0x55, 2};
    // A capacity of zero returns no entries even though two slots are in use.
    EXPECT_EQ(gl_renderer_batch_sites(1, sites, counts, 0), 0);
    ASSERT_EQ(gl_renderer_batch_sites(5, sites, counts, 4), 2) << "non-zero selects the flat table";
    EXPECT_EQ(sites[0], 0x55);  // slot order
    EXPECT_EQ(counts[1], 9u);
    EXPECT_EQ(gl_renderer_batch_sites(0, sites, counts, 4), 0);
    s_batch_total = 17;
    // The total takes out[0] and the reasons follow, so reason 6 lands in out[7].
    s_batch_reason[6] = 3;
    uint64_t out[9];
    EXPECT_EQ(gl_renderer_batch_diag(out), 17u);
    EXPECT_EQ(out[0], 17u);
    EXPECT_EQ(out[7], 3u);
}

TEST(RenderDiag, MaximumScale) {
    struct Case {
        uint64_t budget;
        // A zero budget or dimension lifts that limit. For 64 MiB, 64 / 4 = 16 = 4^2 gives scale
        // 4, and the 4096 / 512 floor raises it to 8.
        int max_dim, scale;
    } cases[] = {
        {1ull << 30, 16384, 32},  // 16 by size and budget, raised to 16384 / 512
        {1ull << 30, 0, 16},       // budget only: 16^2 x 4 MiB = 1 GiB
        {0, 8192, 16},             // 8 by width, raised to 8192 / 512
        {64ull << 20, 4096, 8},    // 4 by budget, raised to 4096 / 512
        {0, 0, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max_dim);
        EXPECT_EQ(gl_scale_info_max_scale(c.budget, c.max_dim), c.scale);
    }
    EXPECT_EQ(gl_renderer_scale_info(nullptr), 0);
    GlRendererScaleInfo info;
    // The filler shows that the fields are cleared even when the call returns 0.
    std::memset(&info, 0x7f, sizeof(info));
    EXPECT_EQ(gl_renderer_scale_info(&info), 0) << "no GL raster path in this process";
    EXPECT_EQ(info.effective_scale, 0);
    EXPECT_EQ(info.surface_w, 0);
    EXPECT_EQ(info.alloc_scale, 0);
}

TEST(RenderDiag, AggregateIsZeroed) {
    unsigned char record[GL_PERF_AGGREGATE_BYTES];
    // A non-zero pattern makes any byte the reader leaves untouched visible.
    std::memset(record, 0xAB, sizeof(record));
    EXPECT_EQ(gl_renderer_perf_aggregate(0, record), 0);
    for (unsigned char b : record) ASSERT_EQ(b, 0);
}

}  // namespace
