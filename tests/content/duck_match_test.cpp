// DuckStation-format pack: matching draws to replacement parts through the
// tracked uploads and the texture-page groups.
#include <gtest/gtest.h>

#include "content/duck_texture_pack_internal.h"
#include "tests/content/content_test_util.h"

using namespace content_test;

namespace {

// A test first adds names hashed from its own vram, then opens the pack, since the replacements
// are scanned on opening. Changing vram after that makes the names stale.
class DuckMatch : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        // Varied words keep rectangles from different places from having the same content, which
        // would let a wrong position match.
        for (size_t i = 0; i < vram.words.size(); ++i) vram.words[i] = static_cast<uint16_t>(i * 40503u >> 3);
    }
    void TearDown() override {
        duck_texture_pack_destroy(pack);
        ScratchDir::TearDown();
    }
    // The file holds a single byte and is no image: matching goes by the name, and nothing here
    // decodes the pixels.
    void add(const DuckTextureKey& key, const char* ext = ".png") {
        write_file(dir / "replacements" / (key_stem(key) + ext), "x");
    }
    void open() { pack = open_pack(dir); }
    uint64_t rect_hash(unsigned x, unsigned y, unsigned w, unsigned h) {
        return duck_texture_hash_rect(vram.data(), vram.size(), x, y, w, h);
    }
    uint64_t clut_hash(unsigned x, unsigned y, unsigned n) {
        return duck_texture_hash_words_le(&vram.at(x, y), n);
    }
    // Clears count first, so a call that writes no count reads as 0. The capacity must not exceed
    // the 64 elements of parts.
    int match(const HdTextureDrawQuery& q, int semi = 0, size_t capacity = 64) {
        count = 0;
        return duck_texture_pack_match_parts(pack, &q, semi, parts, capacity, &count);
    }
    Vram vram;
    DuckTexturePack* pack = nullptr;
    DuckTextureMatch parts[64];
    size_t count = 0;
};

}  // namespace

// Both names describe pieces of one upload, so a single tracked rectangle has to yield two parts,
// each placed relative to the page and not to the upload.
TEST_F(DuckMatch, UploadPartsAndTheirPlace) {
    // A 4-bit upload of 16 x 64 words at (648, 256): 8 words into the page at 640.
    const DuckTextureKey whole = make_key(0, 0, rect_hash(648, 256, 16, 64), clut_hash(0, 480, 16), 16, 64, 0, 0, 64,
                                          64, 0, 15);
    // The hash is that of the whole upload even though the part is 8 x 8 texels at (8, 4). Its
    // palette range 0..3 makes the CLUT hash cover 4 words instead of 16.
    const DuckTextureKey corner = make_key(0, 0, whole.hash, clut_hash(0, 480, 4), 16, 64, 8, 4, 8, 8, 0, 3);
    add(whole);
    add(corner);
    open();
    ASSERT_EQ(duck_texture_pack_track_upload(pack, 648, 256, 16, 64, vram.data(), vram.size()), 1);
    ASSERT_EQ(match(make_query(vram, 640, 256, 0, 0, 255, 0, 255, 0, 480)), 1);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(parts[0].key.width, 64) << "larger parts first";
    // The upload starts 648 - 640 = 8 words into the page, and 8 words of four texels are 32
    // texels.
    EXPECT_EQ(parts[0].part_x, 32);
    EXPECT_EQ(parts[0].part_y, 0);
    EXPECT_EQ(parts[0].visible_x, 32);
    EXPECT_EQ(parts[0].visible_width, 64);
    EXPECT_EQ(parts[0].visible_height, 64);
    // The part's own offset is added to that of the upload: 32 + 8 = 40 across, 0 + 4 = 4 down.
    EXPECT_EQ(parts[1].part_x, 40);
    EXPECT_EQ(parts[1].part_y, 4);
    EXPECT_EQ(parts[1].visible_width, 8);
    // The replacement number counts from 1, hence the minus one to index entries.
    EXPECT_EQ(std::string(parts[0].path), pack->entries[parts[0].replacement - 1].path);

    // The draw's texel bounds cut the visible area; a draw beside the upload finds nothing.
    ASSERT_EQ(match(make_query(vram, 640, 256, 0, 40, 47, 10, 11, 0, 480)), 1);
    // The small part spans u 40..47 and v 4..11, so it still overlaps the draw's rows 10 and 11.
    EXPECT_EQ(count, 2u);
    // Bounds are inclusive: 40..47 is 8 texels wide and 10..11 is 2 high. The visible area starts
    // at the draw's corner here, not at the part's.
    EXPECT_EQ(parts[0].visible_x, 40);
    EXPECT_EQ(parts[0].visible_y, 10);
    EXPECT_EQ(parts[0].visible_width, 8);
    EXPECT_EQ(parts[0].visible_height, 2);
    // The draw ends at u = 31, one texel left of the upload's first one at 32.
    EXPECT_EQ(match(make_query(vram, 640, 256, 0, 0, 31, 0, 255, 0, 480)), 0);
    EXPECT_EQ(match(make_query(vram, 640, 256, 0, 32, 95, 0, 63, 16, 480)), 0) << "another palette";
    EXPECT_EQ(match(make_query(vram, 640, 256, 1, 32, 95, 0, 63, 0, 480)), 0) << "another format";
    // The draws that matched above have left their mark on the source of the upload.
    EXPECT_EQ(pack->uploads[0].source->sampled, true);

    // An unusable query gives 0; bad arguments -1.
    HdTextureDrawQuery bad = make_query(vram, 1000, 0, 0, 0, 3, 0, 3);
    // Column 1000 is no multiple of 64, and the 64 words of a 4-bit page would not fit before
    // column 1024 either.
    EXPECT_EQ(match(bad), 0);
    bad = make_query(vram, 960, 0, 1, 0, 3, 0, 3);  // an 8-bit page runs past VRAM
    // 960 + 128 words is 1088, past the row's 1024.
    EXPECT_EQ(match(bad), 0);
    const HdTextureDrawQuery q = make_query(vram, 640, 256, 0, 32, 95, 0, 63, 0, 480);
    EXPECT_EQ(duck_texture_pack_match_parts(pack, &q, 0, nullptr, 1, &count), -1);
    EXPECT_EQ(duck_texture_pack_match_parts(pack, &q, 0, parts, 64, nullptr), -1);
    // Two parts do not fit a capacity of 1; the call fails instead of returning a shortened list.
    EXPECT_EQ(match(q, 0, 1), -1) << "more parts than the capacity";
}

TEST_F(DuckMatch, PaletteRangesHashFromTheClutPosition) {
    struct Case {
        // The number of CLUT words hashed is the range length, cut at the end of the VRAM row.
        // Hashing starts at clut_x itself, not at clut_x + pmin: the range 16..31 at 256 covers
        // words 256..271. At 1008 a range of 256 is cut to 1024 - 1008 = 16.
        unsigned pmin, pmax, clut_x, hashed;
    } cases[] = {{0, 255, 256, 256}, {16, 31, 256, 16}, {0, 255, 1008, 16}, {3, 3, 512, 1}};
    unsigned n = 0;
    for (const Case& c : cases) {
        // Each case owns two rows of the page, so a draw meets one candidate. One word is two
        // 8-bit texels, which makes the 1 x 2 word rectangle a 2 x 2 part. Page parts need no
        // tracked upload.
        add(make_key(1, 1, rect_hash(128 + 0, 2 * n, 1, 2), clut_hash(c.clut_x, 300, c.hashed), 128, 256, 0, 2 * n, 2,
                     2, c.pmin, c.pmax));
        ++n;
    }
    // The palette hash here is the one that columns 1016..1023 would give, so the refusal at the
    // end cannot be put down to a wrong hash.
    add(make_key(1, 1, rect_hash(128, 100, 1, 2), clut_hash(1016, 301, 8), 128, 256, 0, 100, 2, 2, 0, 255));
    open();
    n = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(match(make_query(vram, 128, 0, 1, 0, 1, 2 * n, 2 * n + 1, c.clut_x, 300)), 1)
            << c.pmin << ".." << c.pmax << " at " << c.clut_x;
        EXPECT_EQ(match(make_query(vram, 128, 0, 1, 0, 1, 2 * n, 2 * n + 1, c.clut_x, 301)), 0) << "other CLUT row";
        ++n;
    }
    // A CLUT position must be a multiple of 16: a full range at column 1016 would hash the 8 words
    // left in the row, but such a position is refused before any hashing.
    EXPECT_EQ(match(make_query(vram, 128, 0, 1, 0, 1, 100, 101, 1016, 301)), 0);
}

// The two names differ in the mark alone, so hash and geometry cannot decide between them.
TEST_F(DuckMatch, SemiTransparencyMarkChoosesBetweenEqualParts) {
    const DuckTextureKey plain = make_key(1, 2, rect_hash(0, 0, 16, 16), 0, 256, 256, 0, 0, 16, 16);
    DuckTextureKey marked = plain;
    marked.semi_transparent = 1;
    add(plain);
    add(marked);
    open();
    // The unmarked draw is asked again after the marked one, so an answer kept for one kind of
    // draw must not be handed to the other.
    for (int semi : {0, 1, 0}) {
        ASSERT_EQ(match(make_query(vram, 0, 0, 2, 0, 15, 0, 15), semi), 1);
        ASSERT_EQ(count, 1u);
        EXPECT_EQ(parts[0].key.semi_transparent, semi) << "draw semi " << semi;
    }
}

TEST_F(DuckMatch, PartCountAndWorkBudgets) {
    // 65 one-row page regions of a 16-bit page: 64 parts are answered, 65 are too many.
    for (unsigned i = 0; i < 65; ++i) add(make_key(1, 2, rect_hash(256, i, 16, 1), 0, 256, 256, 0, i, 16, 1));
    open();
    // Rows 0..63 touch exactly 64 parts, which just fills the array.
    EXPECT_EQ(match(make_query(vram, 256, 0, 2, 0, 15, 0, 63)), 1);
    EXPECT_EQ(count, 64u);
    // Parts of equal size come in the order of their replacement numbers, so the answer's order is
    // fixed.
    for (size_t i = 1; i < count; ++i) EXPECT_LT(parts[i - 1].replacement, parts[i].replacement) << "same size";
    // One more row, v = 64, brings in the 65th part.
    const HdTextureDrawQuery all = make_query(vram, 256, 0, 2, 0, 15, 0, 64);
    EXPECT_EQ(match(all), -1);
    EXPECT_EQ(count, 0u);

    // The answer, -1 included, is cached until a change touches the page: here VRAM
    // changes without a report, so the cached answer stands.
    vram.at(256, 64) ^= 1;
    EXPECT_EQ(match(all), -1);
    // The 16-bit page spans columns 256..511 and rows 0..255, so a rectangle at (900, 300) lies
    // outside it.
    duck_texture_pack_invalidate(pack, 900, 300, 4, 4);
    EXPECT_EQ(match(all), -1) << "a change elsewhere keeps the cached answer";
    // This word is inside the page, so the regions are hashed again. Row 64 now differs from its
    // name and drops out, leaving 64.
    duck_texture_pack_invalidate(pack, 256, 64, 1, 1);
    EXPECT_EQ(match(all), 1) << "the 65th region no longer matches";
    EXPECT_EQ(count, 64u);
    // Too many parts is an answer for one draw and adds no note, unlike the hash budget in the
    // next test.
    EXPECT_EQ(std::string(pack->notes), "");
}

TEST_F(DuckMatch, PageHashBudgetIsNotedOnce) {
    // 4097 distinct page regions of 8 x 1 texels overlap one draw of the whole page.
    for (unsigned i = 0; i < 4097; ++i) add(make_key(1, 2, i, 0, 256, 256, 8 * (i / 256), i % 256, 8, 1));
    open();
    // The hashes are just the counter i and stand for no real content; the number of overlapping
    // regions alone is enough to fail.
    EXPECT_EQ(match(make_query(vram, 0, 0, 2, 0, 255, 0, 255)), -1);
    // Another u_max makes this a new query, not a repeat of the last one. All regions end by u =
    // 135, so it still overlaps all 4097 and goes over the budget a second time, yet adds no
    // second note.
    EXPECT_EQ(match(make_query(vram, 0, 0, 2, 0, 254, 0, 255)), -1);
    DuckTexturePackInfo info{};
    duck_texture_pack_get_info(pack, &info);
    EXPECT_STREQ(info.notes, "page candidate geometry/hash budget exceeded");
    EXPECT_EQ(info.ignored, 1u);
    // Texels 0..7 by 0..7 meet eight regions, one for each row, and none has a matching hash.
    EXPECT_EQ(match(make_query(vram, 0, 0, 2, 0, 7, 0, 7)), 0) << "a small draw stays within the budget";
}

TEST_F(DuckMatch, AmbiguousAndWholeCover) {
    const DuckTextureKey big = make_key(1, 2, rect_hash(0, 0, 32, 32), 0, 256, 256, 0, 0, 32, 32);
    const DuckTextureKey small = make_key(1, 2, rect_hash(0, 0, 16, 16), 0, 256, 256, 0, 0, 16, 16);
    const DuckTextureKey twice = make_key(1, 2, rect_hash(64, 0, 16, 16), 0, 256, 256, 64, 0, 16, 16);
    add(big);
    add(small);
    // One stem with two extensions makes the name ambiguous, which the draw at u 60..70 runs into
    // below.
    add(twice, ".png");
    add(twice, ".webp");
    open();
    DuckTextureMatch one{};
    const HdTextureDrawQuery q = make_query(vram, 0, 0, 2, 0, 15, 0, 15);
    // Texels 0..15 lie inside both the 32 x 32 and the 16 x 16 part, so there is no single answer.
    EXPECT_EQ(duck_texture_pack_match_draw(pack, &q, 0, &one), 2) << "two parts cover the whole draw";
    const HdTextureDrawQuery q2 = make_query(vram, 0, 0, 2, 16, 31, 0, 15);
    ASSERT_EQ(duck_texture_pack_match(pack, &q2, &one), 1);
    // From u = 16 on, the small part no longer reaches the draw.
    EXPECT_EQ(one.key.width, 32);
    const HdTextureDrawQuery q3 = make_query(vram, 0, 0, 2, 8, 40, 0, 15);
    // The draw runs to u = 40, while the big part ends at 31.
    EXPECT_EQ(duck_texture_pack_match(pack, &q3, &one), 0) << "parts, but none covers it all";
    // The draw reaches the part that starts at u = 64. Its name has two files, so the answer is 2
    // and no part is listed.
    EXPECT_EQ(match(make_query(vram, 0, 0, 2, 60, 70, 0, 3)), 2);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(duck_texture_pack_match(pack, &q, nullptr), -1);
}
