// DuckStation-format pack: upload snapshots, merging, invalidation with
// splits and wrapping, budgets, copies and the tracking hand-over.
#include <gtest/gtest.h>

#include <array>

#include "content/duck_texture_pack_internal.h"
#include "tests/content/content_test_util.h"

using namespace content_test;

namespace {

// Plays the console's side against the pack: a test writes words into one simulated VRAM array,
// reports the write, invalidation or copy to a pack, then compares the pack's list of live uploads
// with the rectangles it expects. The array keeps its words across the packs a test opens, while
// each pack tracks its own uploads and snapshots. The pack takes its snapshots from the array
// passed to it, so the words have to be in place before the call that captures them. List order is
// part of the expectation, because it runs from oldest to newest and eviction starts at the front.
class DuckTracking : public ScratchDir {
protected:
    DuckTexturePack* open(const std::string& config) {
        // Rewritten for each pack, so packs opened in one test share a root and differ by the
        // settings in force when they were opened.
        write_file(dir / "config.yaml", config);
        DuckTexturePack* pack = open_pack(dir);
        packs.push_back(pack);
        return pack;
    }
    void TearDown() override {
        for (DuckTexturePack* p : packs) duck_texture_pack_destroy(p);
        ScratchDir::TearDown();
    }
    // Rows start 31 apart: with seed 5, row 0 starts at 5 and row 1 at 36. Single words can
    // repeat, so tests vary the seed to tell rectangles apart. Coordinates are not wrapped here.
    void fill(unsigned x, unsigned y, unsigned w, unsigned h, uint16_t seed) {
        for (unsigned r = 0; r < h; ++r)
            for (unsigned c = 0; c < w; ++c) vram.at(x + c, y + r) = static_cast<uint16_t>(seed + r * 31 + c);
    }
    int upload(DuckTexturePack* p, unsigned x, unsigned y, unsigned w, unsigned h, uint16_t seed = 1) {
        fill(x, y, w, h, seed);
        return duck_texture_pack_track_upload(p, x, y, w, h, vram.data(), vram.size());
    }
    // Copies in list order, so comparing two results checks order as well as geometry. The fifth
    // number is how often a piece has been split; the snapshot pointer is left out and checked
    // separately.
    static std::vector<std::array<uint32_t, 5>> live(const DuckTexturePack* p) {
        std::vector<std::array<uint32_t, 5>> out;
        for (const auto& u : p->uploads) out.push_back({u.x, u.y, u.width, u.height, u.splits});
        return out;
    }
    using L = std::vector<std::array<uint32_t, 5>>;
    Vram vram;
    std::vector<DuckTexturePack*> packs;
};

}  // namespace

TEST_F(DuckTracking, CoalescingOfAdjacentUploads) {
    // The limit applies to the pieces, not the result: 32 lets two 32-row uploads become one of 64
    // rows, while 31 is one short and keeps them apart. An empty config does not merge.
    struct Case {
        const char* config;
        bool sample_first;
        L expected;
    } cases[] = {
        {"MaxVRAMWriteCoalesceHeight: 32\n", false, {{64, 0, 64, 64, 0}}},
        {"", false, {{64, 0, 64, 32, 0}, {64, 32, 64, 32, 0}}},
        {"MaxVRAMWriteCoalesceHeight: 31\n", false, {{64, 0, 64, 32, 0}, {64, 32, 64, 32, 0}}},
        {"MaxVRAMWriteCoalesceHeight: 32\n", true, {{64, 0, 64, 32, 0}, {64, 32, 64, 32, 0}}},
    };
    for (const Case& c : cases) {
        DuckTexturePack* p = open(c.config);
        ASSERT_EQ(upload(p, 64, 0, 64, 32, 5), 1);
        if (c.sample_first) {
            // This lookup finds no replacement, yet having sampled the first upload is enough to
            // keep the second from merging into it.
            const HdTextureDrawQuery q = make_query(vram, 64, 0, 2, 0, 15, 0, 15);
            size_t n = 0;
            DuckTextureMatch parts[4];
            EXPECT_EQ(duck_texture_pack_match_parts(p, &q, 0, parts, 4, &n), 0);
        }
        ASSERT_EQ(upload(p, 64, 32, 64, 32, 900), 1);
        EXPECT_EQ(live(p), c.expected) << c.config << (c.sample_first ? " sampled" : "");
        if (c.expected.size() == 1) {
            // The merged entry is hashed over all 64 rows of the array, as if it had arrived in a
            // single upload.
            EXPECT_EQ(p->uploads[0].source->hash, duck_texture_hash_rect(vram.data(), vram.size(), 64, 0, 64, 64));
            EXPECT_EQ(p->sources.size(), 1u) << "the first snapshot is retired";
            EXPECT_EQ(p->snapshot_bytes, 64u * 64 * 2);
        }
    }
    DuckTexturePack* p = open("MaxVRAMWriteCoalesceWidth: 16\n");
    ASSERT_EQ(upload(p, 0, 0, 16, 8), 1);
    ASSERT_EQ(upload(p, 16, 0, 16, 8), 1);
    // The third upload touches the merged one but is 17 wide, one over the limit, so it stays
    // separate.
    ASSERT_EQ(upload(p, 32, 0, 17, 8), 1);
    EXPECT_EQ(live(p), (L{{0, 0, 32, 8, 0}, {32, 0, 17, 8, 0}}));
}

TEST_F(DuckTracking, InvalidationSplitsWrapsAndResets) {
    DuckTexturePack* p = open("MaxVRAMWriteSplits: 1\n");
    ASSERT_EQ(upload(p, 100, 100, 64, 32), 1);
    const uint64_t revision = duck_texture_pack_revision(p);
    duck_texture_pack_invalidate(p, 0, 110, 1024, 4);
    // Rows 110 to 113 are cut out: 100 to 109 remain above (10 rows) and 114 to 131 below (18
    // rows). The cut spans the full width, so there are no side pieces.
    EXPECT_EQ(live(p), (L{{100, 100, 64, 10, 1}, {100, 114, 64, 18, 1}}));
    // One invalidation is one revision step, however many pieces it leaves.
    EXPECT_EQ(duck_texture_pack_revision(p), revision + 1);
    EXPECT_EQ(p->uploads[0].source, p->uploads[1].source) << "pieces keep their snapshot";
    duck_texture_pack_invalidate(p, 120, 120, 1, 1);
    EXPECT_EQ(live(p), (L{{100, 100, 64, 10, 1}})) << "a piece at the split limit is dropped";

    // Left and right parts over the overlapped rows only.
    DuckTexturePack* q = open("MaxVRAMWriteSplits: 2\n");
    ASSERT_EQ(upload(q, 0, 0, 10, 10), 1);
    duck_texture_pack_invalidate(q, 4, 4, 2, 2);
    // Top and bottom keep the full width, then the sides cover rows 4 and 5: 40 + 40 + 8 + 8 = 96
    // words, the original 100 less the 4 invalidated.
    EXPECT_EQ(live(q), (L{{0, 0, 10, 4, 1}, {0, 6, 10, 4, 1}, {0, 4, 4, 2, 1}, {6, 4, 4, 2, 1}}));
    duck_texture_pack_invalidate(q, 0, 0, 10, 10);
    EXPECT_TRUE(q->uploads.empty());
    EXPECT_TRUE(q->sources.empty()) << "an unreferenced snapshot is retired";
    EXPECT_EQ(q->snapshot_bytes, 0u);

    // Wrapping: x 1000 width 100 also covers columns 0..75; y wraps the same way.
    struct Case {
        unsigned x, y, w, h;
        bool hits_left, hits_right;
    } cases[] = {
        {1000, 0, 100, 1, true, true},
        {1000, 0, 99, 1, false, true},  // columns 0..74
        {1000, 0, 24, 1, false, true},
        {70000, 0, 100, 1, false, false},  // 70000 & 0xFFFF = 4464, % 1024 = 368
        {76, 0, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        DuckTexturePack* r = open("");
        ASSERT_EQ(upload(r, 75, 0, 1, 1), 1);
        ASSERT_EQ(upload(r, 1023, 0, 1, 1), 1);
        duck_texture_pack_invalidate(r, c.x, c.y, c.w, c.h);
        // A marker counts as hit until it is found among the surviving uploads.
        bool left = true, right = true;
        for (const auto& u : r->uploads) {
            if (u.x == 75) left = false;
            if (u.x == 1023) right = false;
        }
        EXPECT_EQ(left, c.hits_left) << c.x << " " << c.w;
        EXPECT_EQ(right, c.hits_right) << c.x << " " << c.w;
    }
    DuckTexturePack* s = open("");
    ASSERT_EQ(upload(s, 10, 0, 4, 4), 1);
    duck_texture_pack_invalidate(s, 0, 510, 1, 6);  // rows 510, 511, 0..3
    EXPECT_EQ(s->uploads.size(), 1u);
    // Column 10 is one of the upload's four columns, yet all of it goes: with an empty config no
    // pieces are kept.
    duck_texture_pack_invalidate(s, 10, 510, 1, 6);
    EXPECT_TRUE(s->uploads.empty());

    ASSERT_EQ(upload(s, 10, 0, 4, 4), 1);
    // Read after the upload, so the final check counts the invalidations alone: none for the empty
    // rectangle, one for the reset.
    const uint64_t before = duck_texture_pack_revision(s);
    duck_texture_pack_invalidate(s, 500, 500, 0, 4);
    EXPECT_EQ(s->uploads.size(), 1u) << "an empty rectangle changes nothing";
    // The upload at row 0 lies far from row 500; it is the width of 2048, over 1024, that clears
    // it.
    duck_texture_pack_invalidate(s, 500, 500, 2048, 1);
    EXPECT_TRUE(s->uploads.empty()) << "wider than VRAM resets all tracking";
    EXPECT_TRUE(s->sources.empty());
    EXPECT_EQ(duck_texture_pack_revision(s), before + 1);
}

TEST_F(DuckTracking, SnapshotBudgetsAndCounts) {
    DuckTexturePack* none = open("MaxHashCacheVRAMUsageMB: 0\n");
    // A budget of 0 means no snapshots, not unlimited ones: even this two-byte upload is refused.
    EXPECT_EQ(upload(none, 0, 0, 1, 1), 0);
    EXPECT_EQ(none->dump_error, "upload snapshot exceeds bounded authoring budget");

    DuckTexturePack* one = open("MaxHashCacheVRAMUsageMB: 1\n");
    EXPECT_EQ(upload(one, 0, 0, 1024, 512), 1) << "the whole VRAM fits 1 MiB exactly";
    EXPECT_EQ(one->snapshot_bytes, 1048576u);
    EXPECT_EQ(upload(one, 0, 0, 1024, 1), 1);
    EXPECT_EQ(one->sources.size(), 1u);

    // Over the budget the oldest snapshot goes first.
    ASSERT_EQ(upload(one, 0, 0, 512, 512), 1);
    // Each half takes 512 * 512 * 2 = 524288 bytes, so the two fill the budget exactly and both
    // stay.
    ASSERT_EQ(upload(one, 512, 0, 512, 512), 1);
    EXPECT_EQ(one->sources.size(), 2u);
    ASSERT_EQ(upload(one, 0, 0, 16, 16), 1);  // replaces part of the first upload: its snapshot is retired
    EXPECT_EQ(live(one), (L{{512, 0, 512, 512, 0}, {0, 0, 16, 16, 0}}));
    // The 8193rd upload evicts the oldest snapshot.
    DuckTexturePack* many = open("");
    // One-word uploads fill rows 0 to 7 without overlapping, so none displaces another. The next
    // one goes to row 100 for the same reason, leaving the count as the sole cause of eviction.
    for (unsigned i = 0; i < 8192; ++i)
        ASSERT_EQ(duck_texture_pack_track_upload(many, i % 1024, i / 1024, 1, 1, vram.data(), vram.size()), 1);
    EXPECT_EQ(many->uploads.size(), 8192u);
    ASSERT_EQ(duck_texture_pack_track_upload(many, 0, 100, 1, 1, vram.data(), vram.size()), 1);
    EXPECT_EQ(many->uploads.size(), 8192u);
    EXPECT_EQ(many->sources.size(), 8192u);
    EXPECT_EQ(many->uploads.front().x, 1u) << "the upload at (0, 0) was the oldest";

    // Refusals.
    DuckTexturePack* p = open("");
    // 1000 + 25 is one column past the edge. Uploads are refused there, whereas invalidation
    // wraps.
    EXPECT_EQ(duck_texture_pack_track_upload(p, 1000, 0, 25, 1, vram.data(), vram.size()), 0);
    // The array must be whole, even though this rectangle needs just its first word.
    EXPECT_EQ(duck_texture_pack_track_upload(p, 0, 0, 1, 1, vram.data(), vram.size() - 1), 0);
    EXPECT_EQ(duck_texture_pack_track_upload(p, 0, 0, 1, 1, nullptr, vram.size()), 0);
    EXPECT_EQ(duck_texture_pack_track_upload(nullptr, 0, 0, 1, 1, vram.data(), vram.size()), 0);
    EXPECT_TRUE(p->uploads.empty());
}

TEST_F(DuckTracking, Copies) {
    for (bool convert : {true, false}) {
        DuckTexturePack* p = open(convert ? "ConvertCopiesToWrites: true\n" : "");
        ASSERT_EQ(upload(p, 200, 0, 16, 16, 7), 1);
        ASSERT_EQ(upload(p, 250, 0, 64, 64, 9), 1);  // only partly inside the destination
        ASSERT_EQ(upload(p, 600, 0, 8, 8, 3), 1);    // outside it
        fill(0, 300, 64, 64, 500);
        // Begin comes before the words move and end after, since end captures the destination as
        // it then stands. The loop between them does the copying; the pack only reads the array.
        ASSERT_EQ(duck_texture_pack_begin_copy(p, 0, 300, 200, 0, 64, 32, vram.data(), vram.size()), 1);
        for (unsigned r = 0; r < 32; ++r)
            for (unsigned c = 0; c < 64; ++c) vram.at(200 + c, r) = vram.at(c, 300 + r);
        EXPECT_EQ(duck_texture_pack_end_copy(p, vram.data(), vram.size()), 1);
        if (convert) {
            // The upload wholly inside the destination is tracked again and so moves to the end of
            // the list. The one at 250 reaches past column 263 and is dropped.
            ASSERT_EQ(live(p), (L{{600, 0, 8, 8, 0}, {200, 0, 16, 16, 0}}));
            EXPECT_EQ(p->uploads[1].source->hash, duck_texture_hash_rect(vram.data(), vram.size(), 200, 0, 16, 16))
                << "a fresh capture of the copied words";
        } else {
            EXPECT_EQ(live(p), (L{{600, 0, 8, 8, 0}}));
        }
        EXPECT_EQ(duck_texture_pack_end_copy(p, vram.data(), vram.size()), 0) << "nothing pending any more";
    }
    DuckTexturePack* p = open("");
    EXPECT_EQ(duck_texture_pack_end_copy(p, vram.data(), vram.size()), 0);
    ASSERT_EQ(upload(p, 0, 0, 8, 8), 1);
    // 1020 + 8 passes column 1024, so no copy is left pending, but the destination's old uploads
    // must go all the same.
    EXPECT_EQ(duck_texture_pack_begin_copy(p, 1020, 0, 0, 0, 8, 8, vram.data(), vram.size()), 0)
        << "a source past VRAM's edge";
    EXPECT_TRUE(p->uploads.empty()) << "the destination is invalidated";
    EXPECT_EQ(duck_texture_pack_end_copy(p, vram.data(), vram.size()), 0);
    EXPECT_EQ(duck_texture_pack_begin_copy(p, 0, 0, 8, 8, 4, 4, nullptr, vram.size()), 0);
}

TEST_F(DuckTracking, HandOverClonesSnapshots) {
    DuckTexturePack* from = open("MaxVRAMWriteSplits: 1\n");
    ASSERT_EQ(upload(from, 0, 0, 16, 16), 1);
    duck_texture_pack_invalidate(from, 0, 4, 16, 2);  // two pieces of one snapshot
    ASSERT_EQ(upload(from, 100, 0, 8, 8), 1);
    duck_texture_pack_invalidate(from, 100, 0, 8, 8);  // retired: not carried over

    DuckTexturePack* to = open("");
    // The receiver's own upload must disappear: the hand-over replaces its tracking rather than
    // adding to it.
    ASSERT_EQ(upload(to, 500, 0, 4, 4), 1);
    const uint64_t revision = duck_texture_pack_revision(to);
    EXPECT_EQ(duck_texture_pack_copy_tracking(to, from), 1);
    EXPECT_EQ(live(to), live(from));
    ASSERT_EQ(to->sources.size(), 1u);
    EXPECT_EQ(to->uploads[0].source, to->uploads[1].source) << "a shared snapshot stays shared";
    EXPECT_NE(to->uploads[0].source, from->uploads[0].source) << "cloned";
    EXPECT_EQ(to->sources[0]->owner, to);
    // The snapshot keeps its full 512 bytes although two of its rows were invalidated.
    EXPECT_EQ(to->snapshot_bytes, 16u * 16 * 2);
    EXPECT_EQ(duck_texture_pack_revision(to), revision + 1);
    EXPECT_EQ(to->dump_history, from->dump_history) << "same root shares the dump history";
    EXPECT_EQ(duck_texture_pack_copy_tracking(to, to), 1);
    EXPECT_EQ(duck_texture_pack_copy_tracking(to, nullptr), 0);

    DuckTexturePack* small = open("MaxHashCacheVRAMUsageMB: 0\n");
    // The 512 bytes do not fit a budget of 0, and the refusal leaves no partial list behind.
    EXPECT_EQ(duck_texture_pack_copy_tracking(small, from), 0) << "over the receiving budget";
    EXPECT_TRUE(small->uploads.empty());
}
