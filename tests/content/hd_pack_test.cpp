// The hash-named pack: opening and names, upload tracking, the HDT1 block,
// draw matching and the decode worker.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "content/hd_texture_pack.h"
#include "content/hd_texture_pack_internal.h"
#include "tests/content/content_test_util.h"

using namespace content_test;

namespace {

// Writes lower-case hex without leading zeros, so 0 becomes "0" and a 16-bit texture without a
// palette gets a name like "1a2b3c4d-0.png".
std::string hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%x", v);
    return b;
}

std::string png_of(int w, int h) { return encode_png(w, h, rgba_pattern(w, h)); }

// Fixture with one pack at a time over a scratch folder. A test puts files into dir, opens the
// pack, and leaves the last one for TearDown to destroy.
class HdPack : public ScratchDir {
protected:
    void TearDown() override {
        // The pack goes before its folder is removed. Tests whose open failed, or that never
        // opened a pack, arrive here with a null pointer.
        hd_texture_pack_destroy(pack);
        ScratchDir::TearDown();
    }
    int open(const fs::path& root) {
        // Cleared first, so that a successful open leaves "" to compare against. The call below
        // overwrites pack without destroying the old one, so a test that opens twice must destroy
        // the first pack itself.
        error[0] = '\0';
        return hd_texture_pack_create(root.string().c_str(), &pack, error, sizeof error);
    }
    // A pack whose only file is named by `crc` and the palette hash `clut`.
    void open_with(uint32_t crc, uint32_t clut = 0) {
        write_file(dir / (hex(crc) + "-" + hex(clut) + ".png"), png_of(4, 4));
        // A failing ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_EQ(open(dir), 1) << error;
    }
    HdTexturePack* pack = nullptr;
    char error[256];
};

// Parses the fragment counts of an HDT1 block: (id, fragments) per upload.
std::vector<std::pair<uint64_t, uint32_t>> block_uploads(const uint8_t* b, size_t size) {
    std::vector<std::pair<uint64_t, uint32_t>> out;
    uint32_t count = 0;
    // The header is 24 bytes with the upload count at byte 16. Each upload then takes 20 bytes (id
    // at 0, fragment count at 16) plus 12 bytes per fragment, so one upload in two fragments makes
    // a block of 24 + 20 + 24 = 68 bytes.
    std::memcpy(&count, b + 16, 4);
    size_t pos = 24;
    // A block that ends early stops the loop, so the result can be shorter than the count in the
    // header.
    for (uint32_t i = 0; i < count && pos + 20 <= size; ++i) {
        uint64_t id = 0;
        uint32_t n = 0;
        std::memcpy(&id, b + pos, 8);
        std::memcpy(&n, b + pos + 16, 4);
        out.emplace_back(id, n);
        pos += 20 + 12 * size_t(n);
    }
    return out;
}

// Owns the buffer that a tracking save hands out and frees it at the end of the scope. A failed
// save leaves data null, which free accepts.
struct Block {
    uint8_t* data = nullptr;
    size_t size = 0;
    ~Block() { std::free(data); }
    // A separate copy, so a test can damage it or compare it while the saved buffer stays
    // unchanged.
    std::vector<uint8_t> bytes() const { return std::vector<uint8_t>(data, data + size); }
};

}  // namespace

TEST_F(HdPack, OpeningLayouts) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // relative path, contents ("/" ending = folder)
        const char* root;                                        // relative root
        int result;
        const char* message;
    };
    const std::string png = png_of(2, 2);
    // The two-folder case mixes upper and lower case to show that the folder suffix is matched
    // without regard to case. Every failing case also expects its own message, so the order of the
    // checks matters as well as the result.
    const Case cases[] = {
        {"no PNG, no names file", {{"a.txt", "x"}}, "p", 0, "no numeric PNGs or Hashes.ini + replacement directory found"},
        {"two replacement folders", {{"Hashes.ini", ""}, {"A-texture-replacements/", ""}, {"b-TEXTURE-REPLACEMENTS/", ""}},
         "p", 0, "pack root must contain exactly one *-texture-replacements directory"},
        {"replacement folder without PNGs", {{"Hashes.ini", ""}, {"x-texture-replacements/", ""}}, "p", 0,
         "replacement directory has no numeric PNGs"},
        {"names file and one replacement folder", {{"Hashes.ini", ""}, {"x-texture-replacements/1-2.png", png}}, "p", 1, ""},
        {"root of PNGs", {{"1a2b3c4d-0.png", png}}, "p", 1, ""},
        {"not a directory", {{"f", "x"}}, "p/f", 0, "HD asset root is not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty "p"; files left by the case before would change what the
        // opener finds.
        fs::remove_all(dir / "p");
        fs::create_directories(dir / "p");
        for (const auto& [rel, contents] : c.files) {
            if (rel.back() == '/') fs::create_directories(dir / "p" / rel);
            else {
                fs::create_directories((dir / "p" / rel).parent_path());
                write_file(dir / "p" / rel, contents);
            }
        }
        EXPECT_EQ(open(dir / c.root), c.result);
        EXPECT_STREQ(error, c.message);
        EXPECT_EQ(pack != nullptr, c.result == 1);
        hd_texture_pack_destroy(pack);
        // Null again, so that neither the next case nor TearDown destroys the same pack twice.
        pack = nullptr;
    }
}

TEST_F(HdPack, EnvironmentRootAndNullOut) {
    // The root is empty here too, yet the message is about out_pack: the out pointer is reported
    // first.
    EXPECT_EQ(hd_texture_pack_create("", nullptr, error, sizeof error), 0);
    EXPECT_STREQ(error, "out_pack is null");
    // Removes a value inherited from the shell, which would otherwise serve as the root and let
    // the open succeed.
    unsetenv("QUILLOMAR_HD_TEXTURE_ROOT");
    EXPECT_EQ(open(""), 0);
    EXPECT_STREQ(error, "HD asset root is unset (QUILLOMAR_HD_TEXTURE_ROOT)");
    write_file(dir / "ab-1.png", png_of(2, 2));
    setenv("QUILLOMAR_HD_TEXTURE_ROOT", dir.string().c_str(), 1);
    EXPECT_EQ(open(""), 1) << error;
    // The environment belongs to the whole process, so the variable must not stay set for later
    // tests.
    unsetenv("QUILLOMAR_HD_TEXTURE_ROOT");
}

TEST_F(HdPack, AmbiguousKeyCountsAndLookup) {
    // Names are read as hex numbers, so "00ab-1" and "ab-0001" are both the key (0xAB, 1). The
    // other two are no keys: one has three parts, the other nine digits. The contents are not
    // images, which opening does not mind.
    write_file(dir / "00ab-1.png", "x");
    write_file(dir / "ab-0001.png", "x");
    write_file(dir / "ab-cd-ef.png", "x");
    write_file(dir / "01a2b3c4d-0.png", "x");
    ASSERT_EQ(open(dir), 1) << error;
    HdTexturePackInfo info{};
    hd_texture_pack_get_info(pack, &info);
    // Two files carry a valid key, they share one key, and an ambiguous key does not count as a
    // replacement: 2, 1 and 0.
    EXPECT_EQ(info.png_files, 2u);
    EXPECT_EQ(info.ambiguous, 1u);
    EXPECT_EQ(info.replacements, 0u);
    HdTextureEntry entry{};
    // Lookup gives 1 for a single file, 2 for an ambiguous key, 0 for an unknown key and -1 for a
    // null pack. Only the texture hash counts for has_texture, so it still says 1 for the
    // ambiguous key.
    EXPECT_EQ(hd_texture_pack_lookup(pack, 0xAB, 1, &entry), 2);
    EXPECT_EQ(entry.path, nullptr);
    EXPECT_EQ(hd_texture_pack_lookup(pack, 0xAB, 2, &entry), 0);
    EXPECT_EQ(hd_texture_pack_lookup(nullptr, 0xAB, 1, &entry), -1);
    EXPECT_EQ(hd_texture_pack_has_texture(pack, 0xAB), 1);
}

TEST_F(HdPack, NamesFileLines) {
    fs::create_directories(dir / "p");
    for (const char* n : {"ab-1", "ab-2", "ab-3", "ab-4", "c-5"}) write_file(dir / "p" / (std::string(n) + ".png"), "x");
    // No names file in the root: the parent's is read.
    write_file(dir / "Hashes.ini",
               "# comment\n[section]\n  ab-1 =  Sky  \r\nab-2=\n;ab-3 = Semi\nab-4 = First\nab-4 = Later\nno equals\n"
               "zz-1 = Bad key\nff-ff = No file\n");
    ASSERT_EQ(open(dir / "p"), 1) << error;
    // Expected names: "Sky" loses the blanks and the carriage return around it, an empty value and
    // a line behind ";" give no name, and the later of two lines for ab-4 wins. A key without a
    // name gives "" and not null.
    const struct {
        uint32_t th, ch;
        const char* name;
    } cases[] = {{0xAB, 1, "Sky"}, {0xAB, 2, ""}, {0xAB, 3, ""}, {0xAB, 4, "Later"}, {0xC, 5, ""}};
    for (const auto& c : cases) {
        HdTextureEntry e{};
        ASSERT_EQ(hd_texture_pack_lookup(pack, c.th, c.ch, &e), 1);
        EXPECT_STREQ(e.name, c.name) << std::hex << c.th << "-" << c.ch;
    }
    HdTexturePackInfo info{};
    hd_texture_pack_get_info(pack, &info);
    // Counts distinct keys with a non-empty name, whether or not a PNG exists: ab-4 counts once
    // despite its two lines, ff-ff counts without a file, and the empty ab-2 and the non-hex zz-1
    // do not count.
    EXPECT_EQ(info.aliases, 3u) << "ab-1, ab-4 and ff-ff";
}

TEST_F(HdPack, IdentityFollowsTheKeysOnly) {
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    // Both folders hold the keys (1a2b3c4d, 0) and (5, 6). They differ in letter case, zero
    // padding and extension, none of which may reach the identity.
    write_file(dir / "a" / "1a2b3c4d-0.png", "x");
    write_file(dir / "a" / "5-6.png", "x");
    write_file(dir / "b" / "1A2B3C4D-00000000.PNG", "x");
    write_file(dir / "b" / "005-06.png", "x");
    ASSERT_EQ(open(dir / "a"), 1);
    const uint32_t a = hd_texture_pack_identity(pack);
    hd_texture_pack_destroy(pack);
    pack = nullptr;
    ASSERT_EQ(open(dir / "b"), 1);
    EXPECT_EQ(hd_texture_pack_identity(pack), a);
    // If both identities were zero, the equality above would prove nothing.
    EXPECT_NE(a, 0u);
    // The new file is seen by opening the folder again, and a third key must change the identity.
    write_file(dir / "b" / "7-8.png", "x");
    hd_texture_pack_destroy(pack);
    pack = nullptr;
    ASSERT_EQ(open(dir / "b"), 1);
    EXPECT_NE(hd_texture_pack_identity(pack), a);
}

TEST(HdCrc, WordsLowByteFirst) {
    // Each word holds two characters with the first in its low byte: 0x3231 is '1' (0x31) and then
    // '2' (0x32). The last word gives '9' and a zero byte.
    const uint16_t words[] = {0x3231, 0x3433, 0x3635, 0x3837, 0x0039};
    // The CRC-32 of "123456789" plus one zero byte, fed as words.
    const uint8_t bytes[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', 0};
    // A plain bit-by-bit CRC-32 computed here as an independent reference. It starts from all
    // ones, and the final inversion is the ~ in the comparison below.
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    EXPECT_EQ(hd_texture_crc32_words_le(words, 5), ~crc);
    // Four words cover just "12345678", so the result must differ from the well-known CRC-32 of
    // "123456789".
    EXPECT_EQ(hd_texture_crc32_words_le(words, 4) == 0xCBF43926u, false);
    const uint16_t nine[] = {0x3231, 0x3433, 0x3635, 0x3837};
    EXPECT_NE(hd_texture_crc32_words_le(nine, 4), 0u);
    // Null words or a count of zero give 0 rather than the CRC of an empty input.
    EXPECT_EQ(hd_texture_crc32_words_le(nullptr, 4), 0u);
    EXPECT_EQ(hd_texture_crc32_words_le(words, 0), 0u);
}

// Adds a filled VRAM and short calls for uploading, saving and matching. The VRAM itself is never
// written by these helpers: uploads and writes are only reported to the pack, and matching is
// judged by what the pack has tracked.
class HdTracking : public HdPack {
protected:
    void SetUp() override {
        HdPack::SetUp();
        // A fixed but varied fill, equal in every run. Neighbouring rectangles and palettes must
        // hold different words, or the palette at row 481 would match a file named for row 480.
        for (size_t i = 0; i < vram.words.size(); ++i) vram.words[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
    }
    // Uploads the VRAM rectangle's current words (wrapping) and returns the CRC.
    uint32_t upload(unsigned x, unsigned y, unsigned w, unsigned h) {
        std::vector<uint16_t> words;
        // Words are taken row by row and wrap at column 1024 and row 512. For x 1000 and width 48,
        // each row reads columns 1000..1023 and then 0..23.
        for (unsigned i = 0; i < h; ++i)
            for (unsigned j = 0; j < w; ++j) words.push_back(vram.at((x + j) % 1024, (y + i) % 512));
        uint32_t crc = 0;
        EXPECT_EQ(hd_texture_pack_track_upload(pack, x, y, w, h, words.data(), words.size(), &crc), 1);
        return crc;
    }
    // Needs no pack, so a test can name a replacement file after the upload's CRC before it opens
    // the pack and makes the upload.
    uint32_t crc_of(unsigned x, unsigned y, unsigned w, unsigned h) {
        std::vector<uint16_t> words;
        for (unsigned i = 0; i < h; ++i)
            for (unsigned j = 0; j < w; ++j) words.push_back(vram.at((x + j) % 1024, (y + i) % 512));
        return hd_texture_crc32_words_le(words.data(), words.size());
    }
    // Reads ids and fragment counts through a saved block, so the tests that use it also rely on
    // saving.
    std::vector<std::pair<uint64_t, uint32_t>> uploads() {
        Block b;
        EXPECT_EQ(hd_texture_pack_tracking_state_save(pack, &b.data, &b.size), 1);
        return block_uploads(b.data, b.size);
    }
    int match(unsigned page_x, unsigned page_y, unsigned depth, unsigned u0, unsigned u1, unsigned v0, unsigned v1,
              unsigned clut_x = 0, unsigned clut_y = 0) {
        // Emptied first, so that values of an earlier match cannot pass for this one. Depth 0, 1
        // and 2 mean 4, 8 and 16 bits, and both ends of the u and v ranges are included.
        m = HdTextureMatch{};
        const HdTextureDrawQuery q = make_query(vram, page_x, page_y, depth, u0, u1, v0, v1, clut_x, clut_y);
        return hd_texture_pack_match(pack, &q, &m);
    }
    Vram vram;
    HdTextureMatch m{};
};

TEST_F(HdTracking, WrappedUploadIsTwoFragments) {
    open_with(crc_of(1000, 10, 48, 4));
    upload(1000, 10, 48, 4);
    const auto u = uploads();
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u[0].second, 2u);
    // A 16-bit draw sampling words 0..23 of those rows finds the wrapped piece.
    ASSERT_EQ(match(0, 0, 2, 0, 23, 10, 13), 1);
    // The source position is relative to the upload: 1024 - 1000 = 24 words lie before the wrap,
    // so VRAM column 0 is source column 24, and row 10 is source row 0.
    EXPECT_EQ(m.src_x, 24);
    EXPECT_EQ(m.src_y, 0);
    EXPECT_EQ(m.upload_width, 48);
    EXPECT_EQ(m.upload_height, 4);
}

TEST_F(HdTracking, WritesCutUploadsIntoFragments) {
    open_with(crc_of(64, 0, 64, 64));
    upload(64, 0, 64, 64);
    hd_texture_pack_invalidate(pack, 80, 16, 8, 8);
    auto u = uploads();
    ASSERT_EQ(u.size(), 1u);
    // An 8 x 8 hole inside the 64 x 64 upload leaves one piece on each of its four sides.
    EXPECT_EQ(u[0].second, 4u);
    // The piece right of the hole keeps its source offset.
    ASSERT_EQ(match(64, 0, 2, 24, 63, 16, 23), 1);
    // With the page at x 64, u 24 is VRAM column 88, the first one right of the hole (80..87), and
    // 88 - 64 = 24.
    EXPECT_EQ(m.src_x, 24);
    EXPECT_EQ(m.src_y, 16);
    // A draw over the hole is no longer covered.
    EXPECT_EQ(match(64, 0, 2, 0, 63, 0, 63), 0);
    // Writing over the whole upload removes it; later ids keep growing, also after a reset.
    hd_texture_pack_invalidate(pack, 64, 0, 64, 64);
    EXPECT_EQ(hd_texture_pack_tracking_upload_count(pack), 0u);
    upload(0, 0, 4, 4);
    // The removed upload had id 1. Ids are not used again, neither after a removal nor after a
    // reset.
    EXPECT_EQ(uploads()[0].first, 2u);
    hd_texture_pack_reset_tracking(pack);
    upload(0, 0, 4, 4);
    EXPECT_EQ(uploads()[0].first, 3u);
    // A write wider than VRAM changes nothing here.
    hd_texture_pack_invalidate(pack, 0, 0, 1025, 4);
    EXPECT_EQ(hd_texture_pack_tracking_upload_count(pack), 1u);
}

TEST_F(HdTracking, RefusedUploads) {
    open_with(1);
    std::vector<uint16_t> words(2048, 7);
    // One case each for too few words (15 for 4 x 4), an empty width, a width above 1024 and a
    // height above 512. The last two pass 2048 words, more than they need, so their size alone
    // must be what is refused.
    const struct {
        unsigned w, h;
        size_t count;
    } cases[] = {{4, 4, 15}, {0, 4, 16}, {1025, 1, 2048}, {1, 513, 2048}};
    for (const auto& c : cases) {
        // Starts as 123 to show that a refused upload sets the CRC to 0 instead of leaving it
        // alone.
        uint32_t crc = 123;
        EXPECT_EQ(hd_texture_pack_track_upload(pack, 0, 0, c.w, c.h, words.data(), c.count, &crc), 0);
        EXPECT_EQ(crc, 0u);
    }
    EXPECT_EQ(hd_texture_pack_tracking_upload_count(pack), 0u);
}

TEST_F(HdTracking, MatchingCases) {
    // 4-bit palette at (0, 480); 8-bit palette at (900, 490) wraps to columns 0..131.
    const uint32_t clut4 = hd_texture_hash_clut(vram.data(), vram.size(), 0, 480, 0);
    std::vector<uint16_t> pal(256);
    for (unsigned i = 0; i < 256; ++i) pal[i] = vram.at((900 + i) % 1024, 490);
    const uint32_t clut8 = hd_texture_crc32_words_le(pal.data(), 256);
    EXPECT_EQ(hd_texture_hash_clut(vram.data(), vram.size(), 900, 490, 1), clut8);
    // Depth 2 uses no palette and hashes to 0, which is why files for 16-bit draws end in "-0".
    EXPECT_EQ(hd_texture_hash_clut(vram.data(), vram.size(), 900, 490, 2), 0u);
    // At 4 bits a word holds four texels, so 16 words span u 0..63 and u 64 needs a 17th word. At
    // 8 bits a word holds two, so 128 words span all of u 0..255, which is why the range 250..5
    // stays inside while 60..3 at 4 bits does not.
    const uint32_t a = crc_of(640, 0, 16, 32), b = crc_of(640, 256, 128, 8);
    write_file(dir / (hex(a) + "-" + hex(clut4) + ".png"), "x");
    write_file(dir / (hex(b) + "-" + hex(clut8) + ".png"), "x");
    ASSERT_EQ(open(dir), 1) << error;
    upload(640, 0, 16, 32);
    upload(640, 256, 128, 8);
    EXPECT_EQ(match(640, 0, 0, 0, 63, 0, 31, 0, 480), 1);
    EXPECT_EQ(m.src_x, 0);
    EXPECT_EQ(match(640, 0, 0, 0, 63, 0, 31, 0, 481), 0) << "another palette";
    EXPECT_EQ(match(640, 0, 0, 0, 64, 0, 31, 0, 480), 0) << "one word past the upload";
    EXPECT_EQ(match(640, 256, 1, 0, 127, 0, 7, 900, 490), 1);
    // A wrapped u range samples two rectangles, both inside the same upload.
    EXPECT_EQ(match(640, 256, 1, 250, 5, 0, 7, 900, 490), 1);
    EXPECT_EQ(match(640, 0, 0, 60, 3, 0, 31, 0, 480), 0) << "the wrapped range leaves the upload";
    // Bits 7 and 8 of the page value give the depth, and 0x180 makes it 3, which is no valid
    // depth. The low four bits give the page's x in steps of 64, so 10 below means 640.
    EXPECT_EQ(hd_texture_pack_match_draw(pack, 0x180, 0, 0, 0, 1, 0, 1, vram.data(), vram.size(), &m), -1);
    EXPECT_EQ(hd_texture_pack_match_draw(pack, 10, 0, 480, 0, 63, 0, 31, vram.data(), vram.size(), &m), 1)
        << "page 10 at x 640, 4-bit";
    EXPECT_EQ(hd_texture_pack_match(pack, nullptr, &m), -1);
    // One written row inside the draw's area ends the match.
    hd_texture_pack_invalidate(pack, 640, 5, 16, 1);
    EXPECT_EQ(match(640, 0, 0, 0, 63, 0, 31, 0, 480), 0);
}

TEST_F(HdTracking, AmbiguousAndDoubleCoverage) {
    const uint32_t a = crc_of(0, 0, 8, 8);
    fs::create_directories(dir / "q");
    // "0" and "00" are the same palette hash, so the two files compete for one key.
    write_file(dir / "q" / (hex(a) + "-0.png"), "x");
    write_file(dir / "q" / (hex(a) + "-00.png"), "x");
    ASSERT_EQ(open(dir / "q"), 1);
    upload(0, 0, 8, 8);
    EXPECT_EQ(match(0, 0, 2, 0, 7, 0, 7), 2) << "a covering upload with an ambiguous key";
    // Tracking belongs to the pack and goes with it; the next pack starts without uploads.
    hd_texture_pack_destroy(pack);
    pack = nullptr;
    open_with(a);
    // Two uploads that both cover the draw, as only a loaded state can have them.
    uint8_t blk[24 + 2 * (20 + 12)] = {};
    std::memcpy(blk, "HDT1", 4);
    // Byte 4 is the version, byte 8 the next id and byte 16 the upload count. The next id must be
    // above the highest id in use, here 2, or the load is refused.
    blk[4] = 1;
    blk[8] = 3;
    blk[16] = 2;
    for (int i = 0; i < 2; ++i) {
        uint8_t* p = blk + 24 + i * 32;
        // Per upload: id, CRC at 8, width at 12, height at 14, fragment count at 16. The fragment
        // follows at 20 with x, y, width, height and the source x, y; the zeros left in place put
        // both uploads at (0, 0).
        p[0] = uint8_t(i + 1);
        std::memcpy(p + 8, &a, 4);
        p[12] = 8;
        p[14] = 8;
        p[16] = 1;
        p[20 + 4] = 8;
        p[20 + 6] = 8;
    }
    // Overlap between two uploads is accepted on load, while overlapping fragments within one
    // upload are refused.
    ASSERT_EQ(hd_texture_pack_tracking_state_load(pack, blk, sizeof blk), 1);
    // The key has a single file this time; the result is 2 because two uploads cover the draw.
    EXPECT_EQ(match(0, 0, 2, 0, 7, 0, 7), 2);
}

TEST_F(HdTracking, TrackingBlockChecks) {
    open_with(1);
    {
        Block b;
        ASSERT_EQ(hd_texture_pack_tracking_state_save(pack, &b.data, &b.size), 1);
        // Without uploads the block is the bare header, and it loads back.
        EXPECT_EQ(b.size, 24u);
        EXPECT_EQ(hd_texture_pack_tracking_state_load(pack, b.data, b.size), 1);
    }
    upload(100, 100, 16, 16);
    // Cuts the upload into four fragments, because the overlap case below needs a second fragment
    // to move onto the first.
    hd_texture_pack_invalidate(pack, 104, 104, 2, 2);
    Block good;
    ASSERT_EQ(hd_texture_pack_tracking_state_save(pack, &good.data, &good.size), 1);
    const std::vector<uint8_t> base = good.bytes();
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
    };
    // Each case breaks one rule of a valid block. The upload has id 1, so a next id of 1 is too
    // low, and it is 16 words wide, so a fragment whose source starts at column 16 lies outside
    // it.
    const Case cases[] = {
        {"one extra byte", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"reserved 1", [](std::vector<uint8_t>& b) { b[20] = 1; }},
        {"version 2", [](std::vector<uint8_t>& b) { b[4] = 2; }},
        {"next id 0", [](std::vector<uint8_t>& b) { std::memset(&b[8], 0, 8); }},
        {"highest id equals next id", [](std::vector<uint8_t>& b) { b[8] = 1; }},
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }},
        {"fragment count 0", [](std::vector<uint8_t>& b) { std::memset(&b[24 + 16], 0, 4); }},
        {"overlapping fragments",
         [](std::vector<uint8_t>& b) { std::memcpy(&b[24 + 20 + 12], &b[24 + 20], 4); }},  // same x, y as the first
        {"source past the upload", [](std::vector<uint8_t>& b) { b[24 + 20 + 8] = 16; }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = base;
        c.change(b);
        // Check and load must agree: a block that one refuses must not pass the other.
        EXPECT_EQ(hd_texture_pack_tracking_state_check(b.data(), b.size()), 0) << c.what;
        EXPECT_EQ(hd_texture_pack_tracking_state_load(pack, b.data(), b.size()), 0) << c.what;
    }
    EXPECT_EQ(hd_texture_pack_tracking_state_check(base.data(), base.size()), 1);
    // A refused load left the tracking as it was.
    Block after;
    ASSERT_EQ(hd_texture_pack_tracking_state_save(pack, &after.data, &after.size), 1);
    EXPECT_EQ(after.bytes(), base);
    // Loaded into a fresh pack, matching works without a new upload.
    hd_texture_pack_reset_tracking(pack);
    ASSERT_EQ(hd_texture_pack_tracking_state_load(pack, base.data(), base.size()), 1);
    EXPECT_EQ(hd_texture_pack_tracking_upload_count(pack), 1u);
    // With no pack there is nowhere to load to, and the result reports that the block itself is
    // valid.
    EXPECT_EQ(hd_texture_pack_tracking_state_load(nullptr, base.data(), base.size()), 1);
}

TEST_F(HdTracking, SavingMoreThan8192UploadsFails) {
    open_with(1);
    std::vector<uint16_t> w(1, 5);
    // Each one-word upload gets its own place, filling rows 0 to 7 and one word of row 8. If two
    // shared a place, the later would replace the earlier and the count would stay within the
    // limit.
    for (unsigned i = 0; i < 8193; ++i)
        ASSERT_EQ(hd_texture_pack_track_upload(pack, i % 1024, i / 1024, 1, 1, w.data(), 1, nullptr), 1);
    Block b;
    EXPECT_EQ(hd_texture_pack_tracking_state_save(pack, &b.data, &b.size), 0);
    EXPECT_EQ(b.data, nullptr);
}

namespace {
// Asks for the decode until it is ready or failed (the worker runs alone); 0
// when a stuck guard of 60 s passed first.
int wait_decode(HdTexturePack* pack, uint32_t th, uint32_t ch) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        // One call both asks and polls: 0 means not finished, 1 ready, -1 failed. Asking again
        // also queues a key that a full queue turned away before.
        const int r = hd_texture_pack_request_decode(pack, th, ch);
        if (r != 0 || std::chrono::steady_clock::now() >= until) return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
}  // namespace

TEST_F(HdPack, DecodeQueueReadyAndFailed) {
    write_file(dir / "1-0.png", png_of(8, 4));
    // Keys 2, 3 and 4 open like any other, since opening goes by names, and fail when decoded.
    // JPEG data under a .png name fails as well.
    write_file(dir / "2-0.png", png_header_only(8192, 4096));
    write_file(dir / "3-0.png", "not a png");
    write_file(dir / "4-0.png", encode_jpeg(8, 8, rgba_pattern(8, 8)));
    ASSERT_EQ(open(dir), 1);
    HdTexturePixels px{};
    EXPECT_EQ(hd_texture_pack_acquire_decoded(pack, 1, 0, &px), 0) << "never requested";
    EXPECT_EQ(hd_texture_pack_request_decode(pack, 1, 0), 0) << "queued";
    EXPECT_EQ(wait_decode(pack, 1, 0), 1);
    ASSERT_EQ(hd_texture_pack_acquire_decoded(pack, 1, 0, &px), 1);
    EXPECT_EQ(px.width, 8u);
    EXPECT_EQ(px.height, 4u);
    // Four bytes per pixel: 8 * 4 = 32 bytes a row, and 4 rows make the 128 bytes compared below.
    EXPECT_EQ(px.stride, 32u);
    EXPECT_EQ(std::vector<uint8_t>(px.rgba, px.rgba + 128), rgba_pattern(8, 4));
    hd_texture_pixels_release(&px);
    EXPECT_EQ(px.lease, nullptr);
    // The first release cleared the lease, so a second one on the same struct must do nothing.
    hd_texture_pixels_release(&px);
    for (uint32_t th : {2u, 3u, 4u}) {
        EXPECT_EQ(wait_decode(pack, th, 0), -1) << th;
        // A failed decode is remembered: -1 here, against 0 for a picture that is just not there
        // yet.
        EXPECT_EQ(hd_texture_pack_acquire_decoded(pack, th, 0, &px), -1);
    }
    EXPECT_EQ(hd_texture_pack_request_decode(pack, 9, 0), -1) << "no entry";
}

TEST_F(HdPack, DecodeBudgetEvictsLeastRecentlyUsed) {
    for (int i = 1; i <= 3; ++i) write_file(dir / (std::to_string(i) + "-0.png"), png_of(64, 64));
    ASSERT_EQ(open(dir), 1);
    // One picture takes 16384 bytes and the budget is 32868. Two fit, and the third would bring
    // the total to 49152, so one has to go.
    const uint64_t one = 64 * 64 * 4;
    hd_texture_pack_set_decode_budget(pack, 2 * one + 100);
    ASSERT_EQ(wait_decode(pack, 1, 0), 1);
    ASSERT_EQ(wait_decode(pack, 2, 0), 1);
    HdTexturePixels held{};
    ASSERT_EQ(hd_texture_pack_acquire_decoded(pack, 1, 0, &held), 1);  // 1 is now the most recent
    ASSERT_EQ(wait_decode(pack, 3, 0), 1);
    HdTexturePixels px{};
    EXPECT_EQ(hd_texture_pack_acquire_decoded(pack, 2, 0, &px), 0) << "2 was evicted";
    EXPECT_EQ(hd_texture_pack_acquire_decoded(pack, 1, 0, &px), 1);
    hd_texture_pixels_release(&px);
    // Evicting everything leaves the held pixels readable until released.
    hd_texture_pack_set_decode_budget(pack, 0);
    // The lease keeps the pixels alive after the cache has dropped them, so an eviction cannot
    // pull them away from a caller still reading.
    EXPECT_EQ(std::vector<uint8_t>(held.rgba, held.rgba + one), rgba_pattern(64, 64));
    hd_texture_pixels_release(&held);
    // The key exists, but with no budget the request fails at once instead of queueing a picture
    // that could not be kept.
    EXPECT_EQ(hd_texture_pack_request_decode(pack, 1, 0), -1) << "a budget of 0";
}

namespace {
// The state of a key's decode item (-1 none) and the queue length, read
// under the cache's lock.
std::pair<int, size_t> decode_item(HdTexturePack* pack, uint32_t th, uint32_t ch) {
    hd_pack::DecodeCache& c = pack->decode_cache;
    // The worker changes items and queue at the same time. The pair is a snapshot and may be out
    // of date once the lock is released, unless the worker is known to be blocked.
    std::lock_guard<std::mutex> lock(c.mutex);
    // The texture hash fills the upper 32 bits and the palette hash the lower, so key (1, 0) is
    // 0x100000000. The cast must come before the shift, or the hash would be shifted out of its 32
    // bits.
    auto it = c.items.find(uint64_t(th) << 32 | ch);
    return {it == c.items.end() ? -1 : it->second.state, c.queue.size()};
}
}  // namespace

TEST_F(HdPack, ThirtyThirdRequestWaitsForTheQueueToDrain) {
    // Key 1's file becomes a pipe after the pack opened: the worker stays in
    // its read until the test opens the other end, with 32 keys queued behind.
    write_file(dir / "1-0.png", png_of(4, 4));
    for (uint32_t k = 2; k <= 34; ++k) write_file(dir / (hex(k) + "-0.png"), png_of(4, 4));
    ASSERT_EQ(open(dir), 1);
    const fs::path pipe = dir / "1-0.png";
    // The pack already knows the path from opening, so it will read whatever stands there now.
    // Opening a pipe for reading blocks until someone opens it for writing.
    fs::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Releases the worker however the test ends (the pack's end joins it).
    struct Release {
        fs::path path;
        void operator()() const {
            // Without a reader, a non-blocking open for writing fails at once, so calling this
            // again after the worker has moved on does no harm. Closing straight away gives the
            // worker an end of file with no data.
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        // Runs when the test body is left, also through a failed ASSERT, and so before TearDown
        // destroys the pack. Otherwise the join would wait for a worker stuck in the pipe.
        ~Release() { (*this)(); }
    } release{pipe};

    EXPECT_EQ(hd_texture_pack_request_decode(pack, 1, 0), 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // State 0 is queued and 1 is taken by the worker. Key 1 must have left the queue before the
    // others are added, or the count of 32 below would include it.
    while (decode_item(pack, 1, 0).first != 1 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(decode_item(pack, 1, 0).first, 1) << "stuck: the worker did not take key 1 in 60 s";
    // Keys 2 to 33 are exactly the 32 that fill the queue.
    for (uint32_t k = 2; k <= 33; ++k) EXPECT_EQ(hd_texture_pack_request_decode(pack, k, 0), 0) << k;
    EXPECT_EQ(decode_item(pack, 33, 0), std::make_pair(0, size_t(32)));
    // The return value is 0 both for a queued key and for one turned away, so the caller has to
    // keep asking; the item's state below tells the two apart.
    EXPECT_EQ(hd_texture_pack_request_decode(pack, 34, 0), 0) << "the 33rd waits";
    EXPECT_EQ(decode_item(pack, 34, 0), std::make_pair(-1, size_t(32))) << "and is not queued";

    release();
    EXPECT_EQ(wait_decode(pack, 1, 0), -1) << "a pipe is no image";
    // ASSERT rather than EXPECT, so that a stuck worker costs one wait of 60 s and not one for
    // each key.
    for (uint32_t k = 2; k <= 33; ++k) ASSERT_EQ(wait_decode(pack, k, 0), 1) << k;
    EXPECT_EQ(decode_item(pack, 34, 0).first, -1) << "never queued while the queue was full";
    EXPECT_EQ(wait_decode(pack, 34, 0), 1) << "asked again after the queue drained";
}
