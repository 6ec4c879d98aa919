// DuckStation-format pack: observing draws and dumping the textures they
// used as PNG files named like replacements.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <set>
#include <thread>

#include "content/duck_texture_pack_internal.h"
#include "content/texture_image.h"
#include "tests/content/content_test_util.h"

using namespace content_test;

namespace {

// Scales 5 bits to 8, rounded to nearest by adding about half the divisor: 0 gives 0, 16 gives
// 4095 / 31 = 132 and 31 gives 255.
uint8_t expand(unsigned v) { return static_cast<uint8_t>((v * 255 + 15) / 31); }

// Expected RGBA of one colour word.
std::array<uint8_t, 4> rgba_of(uint16_t colour, bool semi, bool force) {
    // The order of the tests matters: forcing wins over everything, and only the word 0 is
    // transparent. 0x8000 is black too, but gives 143 in a semi-transparent draw and 255 in an
    // opaque one.
    const uint8_t a = force ? 255 : colour == 0 ? 0 : (colour & 0x8000) && semi ? 143 : 255;
    return {expand(colour & 31), expand(colour >> 5 & 31), expand(colour >> 10 & 31), a};
}

// Every test shares one VRAM picture: a 4-bit texture at (640, 0) and its palette at (0, 480). The
// usual path is open, track the upload, draw to record an observation, then flush to write the
// files.
class DuckDumps : public ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        // A 4-bit upload of 16 x 256 words (64 x 256 texels) at (640, 0): texel (u, v) has
        // index 2 + (u + v) % 6 inside u 16..31, v 32..47, and 15 elsewhere.
        for (unsigned v = 0; v < 256; ++v)
            for (unsigned w = 0; w < 16; ++w) {
                uint16_t word = 0;
                for (unsigned t = 0; t < 4; ++t) {
                    const unsigned u = w * 4 + t;
                    // Texel (16, 32) gets 2 + 48 % 6 = 2. The region uses the indices 2 to 7 only,
                    // which is the range a reduced palette key carries, while the 15 around it
                    // would widen that range if it were read.
                    const unsigned index = u >= 16 && u < 32 && v >= 32 && v < 48 ? 2 + (u + v) % 6 : 15;
                    // The leftmost texel sits in the lowest four bits of the word.
                    word |= static_cast<uint16_t>(index << (4 * t));
                }
                vram.at(640 + w, v) = word;
            }
        // 0x0421 adds one to each of the three 5-bit channels, so entry i has red i + 3, green i
        // and blue i. At i = 15 red is 18, so no channel runs into the next and all entries
        // differ.
        for (unsigned i = 0; i < 16; ++i) vram.at(i, 480) = static_cast<uint16_t>(i * 0x0421 + 3);
        vram.at(2, 480) = 0;                 // transparent
        vram.at(3, 480) = 0x8000 | 0x001F;   // semi-transparent red
        vram.at(4, 480) = 0x8000;            // black with the bit: not transparent
    }
    void TearDown() override {
        // Packs are destroyed before the folder they write to is removed.
        for (DuckTexturePack* p : packs) duck_texture_pack_destroy(p);
        // The switch is not tied to a pack, so a test that stops at a failed ASSERT while it is on
        // would otherwise break the tests after it.
        duck_pack::inject_dump_create_failure_for_test(false);
        ScratchDir::TearDown();
    }
    // config.yaml is rewritten on each call, so opening a root a second time without a config puts
    // the defaults back. A test may hold several packs at once, and TearDown destroys them all.
    DuckTexturePack* open(const fs::path& root, const std::string& config = "") {
        write_file(root / "config.yaml", config);
        DuckTexturePack* p = open_pack(root);
        packs.push_back(p);
        return p;
    }
    // The bounds are inclusive: u 16 to 31 and v 32 to 47 make 16 x 16 texels, drawn with the
    // palette at (0, 480).
    HdTextureDrawQuery region_query() const { return make_query(vram, 640, 0, 0, 16, 31, 32, 47, 0, 480); }
    int draw(DuckTexturePack* p, const HdTextureDrawQuery& q, int semi = 0) {
        // Cleared first, so that any text found afterwards comes from this call.
        error[0] = 0;
        return duck_texture_pack_dump_draw(p, &q, semi, error, sizeof error);
    }
    int flush(DuckTexturePack* p) {
        error[0] = 0;
        return duck_texture_pack_flush_dumps(p, error, sizeof error);
    }
    std::vector<fs::path> dumps(const fs::path& root) const {
        std::vector<fs::path> out;
        // A pack that has dumped nothing may have no such folder, which counts as an empty list.
        if (fs::exists(root / "dumps"))
            for (const auto& e : fs::directory_iterator(root / "dumps")) out.push_back(e.path());
        // Directory order is unspecified; sorting makes the result repeatable.
        std::sort(out.begin(), out.end());
        return out;
    }
    DecodedTextureImage decode(const fs::path& path) {
        const std::string bytes = read_file(path);
        DecodedTextureImage image;
        std::string message;
        // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. After
        // a failure the caller gets the image as the decoder left it.
        EXPECT_TRUE(texture_image_decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 1ull << 30,
                                         image, message))
            << message;
        return image;
    }
    // The key a dump of the 16 x 16 region gets.
    DuckTextureKey region_key(bool semi, bool reduce = true) {
        // The source is the whole upload, 16 words by 256 rows, and the region lies at (16, 32) in
        // it. Without palette reduction the range is the full 0 to 15.
        DuckTextureKey k = make_key(0, 0, duck_texture_hash_rect(vram.data(), vram.size(), 640, 0, 16, 256), 0, 16,
                                    256, 16, 32, 16, 16, reduce ? 2 : 0, reduce ? 7 : 15, semi);
        k.palette_hash = duck_texture_hash_words_le(&vram.at(reduce ? 0 : 0, 480), reduce ? 6 : 16);
        return k;
    }
    Vram vram;
    std::vector<DuckTexturePack*> packs;
    char error[256] = "";
};

}  // namespace

TEST_F(DuckDumps, RegionOfAnUploadDumpsOnceAndMatchesAsAReplacement) {
    DuckTexturePack* p = open(dir);
    // The upload has to be tracked before the draw, which can then be traced back to it.
    ASSERT_EQ(duck_texture_pack_track_upload(p, 640, 0, 16, 256, vram.data(), vram.size()), 1);
    EXPECT_EQ(draw(p, region_query()), 1);
    // The same region and palette are already pending, so the second draw adds no observation.
    EXPECT_EQ(draw(p, region_query()), 0) << "nothing new";
    DuckTexturePackInfo info{};
    duck_texture_pack_get_info(p, &info);
    EXPECT_EQ(info.pending_sources, 1u);
    EXPECT_EQ(info.pending_observations, 1u);
    ASSERT_EQ(flush(p), 1) << error;
    const auto files = dumps(dir);
    ASSERT_EQ(files.size(), 1u);
    // The name is built from the key alone, which is what lets the file serve as a replacement
    // further down.
    EXPECT_EQ(files[0].filename().string(), key_stem(region_key(false)) + ".png");

    // The pixels through the palette, with alpha 0 for colour 0 and 255 otherwise (opaque draw).
    const DecodedTextureImage image = decode(files[0]);
    ASSERT_EQ(image.width, 16u);
    ASSERT_EQ(image.height, 16u);
    for (unsigned r = 0; r < 16; ++r)
        for (unsigned c = 0; c < 16; ++c) {
            // Texel (c, r) of the dump is (16 + c, 32 + r) of the texture. At (0, 0) that gives
            // palette entry 2, the transparent one.
            const uint16_t colour = vram.at(2 + (16 + c + 32 + r) % 6, 480);
            const auto want = rgba_of(colour, false, false);
            ASSERT_EQ(0, std::memcmp(&image.pixels[(r * 16 + c) * 4], want.data(), 4)) << c << "," << r;
        }

    // Drawing it again later dumps nothing new.
    EXPECT_EQ(draw(p, region_query()), 1) << "a fresh observation after the flush";
    // Flushing succeeds although no file is written: the texture is in the history, so
    // dumped_textures stays at 1.
    ASSERT_EQ(flush(p), 1);
    duck_texture_pack_get_info(p, &info);
    EXPECT_EQ(info.dumped_textures, 1u);

    // The dump, moved into replacements, is found for the same draw.
    fs::create_directories(dir / "replacements");
    fs::rename(files[0], dir / "replacements" / files[0].filename());
    // A second pack is opened after the move. It has tracked nothing yet, so it needs the upload
    // announced again before it can match.
    DuckTexturePack* q = open(dir);
    ASSERT_EQ(duck_texture_pack_track_upload(q, 640, 0, 16, 256, vram.data(), vram.size()), 1);
    DuckTextureMatch parts[4];
    size_t count = 0;
    const HdTextureDrawQuery query = region_query();
    ASSERT_EQ(duck_texture_pack_match_parts(q, &query, 0, parts, 4, &count), 1);
    ASSERT_EQ(count, 1u);
    // The part lies where the region was drawn from, at (16, 32).
    EXPECT_EQ(parts[0].part_x, 16);
    EXPECT_EQ(parts[0].part_y, 32);
    EXPECT_EQ(parts[0].visible_width, 16);
    // 0 means queued, so the dump is accepted as an image to decode.
    EXPECT_EQ(duck_texture_pack_request_decode(q, parts[0].replacement), 0);
}

// Each case pairs a kind of draw with two settings and checks both the file name and the alpha
// values that result.
TEST_F(DuckDumps, AlphaAndTheSemiTransparencyMark) {
    struct Case {
        int semi;
        bool force;
        bool reduce;
    } cases[] = {{0, false, true}, {1, false, true}, {1, true, true}, {1, false, false}};
    int n = 0;
    for (const Case& c : cases) {
        // A root for each case keeps the dumps and the history of one from hiding those of the
        // next.
        const fs::path root = dir / std::to_string(n++);
        std::string config = c.force ? "DumpTextureForceAlphaChannel: true\n" : "";
        if (!c.reduce) config += "ReducePaletteRange: false\n";
        DuckTexturePack* p = open(root, config);
        ASSERT_EQ(duck_texture_pack_track_upload(p, 640, 0, 16, 256, vram.data(), vram.size()), 1);
        ASSERT_EQ(draw(p, region_query(), c.semi), 1);
        ASSERT_EQ(flush(p), 1) << error;
        const auto files = dumps(root);
        ASSERT_EQ(files.size(), 1u);
        // Forced alpha drops the semi-transparency mark from the name, even for a semi-transparent
        // draw.
        EXPECT_EQ(files[0].filename().string(), key_stem(region_key(c.semi && !c.force, c.reduce)) + ".png")
            << "semi " << c.semi << " force " << c.force;
        const DecodedTextureImage image = decode(files[0]);
        std::set<int> alphas;
        // Alpha is the fourth byte of each pixel, hence the start at 3.
        for (size_t i = 3; i < image.pixels.size(); i += 4) alphas.insert(image.pixels[i]);
        // In a semi-transparent draw entry 2 gives 0, entries 3 and 4, which have the top bit,
        // give 143, and entries 5 to 7 give 255. An opaque draw ignores the bit, so 143 is absent.
        const std::set<int> want = c.force ? std::set<int>{255} : c.semi ? std::set<int>{0, 143, 255}
                                                                         : std::set<int>{0, 255};
        EXPECT_EQ(alphas, want) << "semi " << c.semi << " force " << c.force;
    }
}

TEST_F(DuckDumps, HistoryThresholdAndExistingFiles) {
    DuckTexturePack* p = open(dir);
    ASSERT_EQ(duck_texture_pack_track_upload(p, 640, 0, 16, 256, vram.data(), vram.size()), 1);
    // 12 texels wide: below the default threshold of 16.
    EXPECT_EQ(draw(p, make_query(vram, 640, 0, 0, 16, 27, 32, 47, 0, 480)), 1);
    ASSERT_EQ(flush(p), 1);
    EXPECT_TRUE(dumps(dir).empty());

    // An existing file of the same name is left as it is.
    const fs::path target = dir / "dumps" / (key_stem(region_key(false)) + ".png");
    write_file(target, "keep");
    EXPECT_EQ(draw(p, region_query()), 1);
    // Finding the file already there is a success, not an error.
    ASSERT_EQ(flush(p), 1) << error;
    EXPECT_EQ(read_file(target), "keep");
    EXPECT_EQ(dumps(dir).size(), 1u) << "no temporary file is left behind";

    // After reset_dump the same texture is dumped again.
    fs::remove(target);
    // The file is gone, but leaving it alone earlier was enough to enter the texture into the
    // history, so it is not written now.
    EXPECT_EQ(draw(p, region_query()), 1);
    ASSERT_EQ(flush(p), 1);
    EXPECT_FALSE(fs::exists(target)) << "already in the history";
    duck_texture_pack_reset_dump(p);
    EXPECT_EQ(draw(p, region_query()), 1);
    ASSERT_EQ(flush(p), 1);
    EXPECT_TRUE(fs::exists(target));
}

TEST_F(DuckDumps, LargeDumpSpansSeveralStoredBlocks) {
    DuckTexturePack* p = open(dir, "DumpC16Textures: true\n");
    // The product wraps at 32 bits and its upper half is kept, giving words that hardly repeat.
    // Rows 256 to 511 also overwrite the palette at row 480, which is harmless as 16-bit texels
    // use none.
    for (unsigned r = 0; r < 256; ++r)
        for (unsigned c = 0; c < 256; ++c) vram.at(c, 256 + r) = static_cast<uint16_t>((r * 256 + c) * 2654435761u >> 16);
    ASSERT_EQ(duck_texture_pack_track_upload(p, 0, 256, 256, 256, vram.data(), vram.size()), 1);
    // Depth 2 reads the words as colours directly, so no CLUT position is given.
    ASSERT_EQ(draw(p, make_query(vram, 0, 256, 2, 0, 255, 0, 255), 1), 1);
    ASSERT_EQ(flush(p), 1) << error;
    const auto files = dumps(dir);
    // The rows take 256 x (1 + 256 x 4) = 262400 bytes with their filter bytes. A stored deflate
    // block holds at most 65535, so at least five are needed.
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_EQ(name.substr(0, 16), "texupload-STC16-");
    const DecodedTextureImage image = decode(files[0]);
    ASSERT_EQ(image.width, 256u);
    ASSERT_EQ(image.height, 256u);
    // Mismatches are counted, so a broken image gives one failure and not up to 65536.
    size_t wrong = 0;
    for (unsigned r = 0; r < 256; ++r)
        for (unsigned c = 0; c < 256; ++c) {
            const auto want = rgba_of(vram.at(c, 256 + r), true, false);
            wrong += std::memcmp(&image.pixels[(r * 256 + c) * 4], want.data(), 4) != 0;
        }
    EXPECT_EQ(wrong, 0u);
}

TEST_F(DuckDumps, CreationFailureIsReportedByFlushAndEveryLaterDraw) {
    DuckTexturePack* p = open(dir);
    ASSERT_EQ(duck_texture_pack_track_upload(p, 640, 0, 16, 256, vram.data(), vram.size()), 1);
    ASSERT_EQ(draw(p, region_query()), 1);
    // Switched on only after the draw, so that the observation exists and the flush is the first
    // to fail.
    duck_pack::inject_dump_create_failure_for_test(true);
    EXPECT_EQ(flush(p), -1);
    EXPECT_STREQ(error, "cannot create temporary texture dump PNG");
    duck_pack::inject_dump_create_failure_for_test(false);
    for (int i = 0; i < 2; ++i) {
        // Creating files would work again by now, but the pack keeps the error and repeats it on
        // each draw until reset_dump.
        EXPECT_EQ(draw(p, region_query()), -1);
        EXPECT_STREQ(error, "cannot create temporary texture dump PNG");
    }
    DuckTexturePackInfo info{};
    duck_texture_pack_get_info(p, &info);
    EXPECT_NE(std::string(info.notes).find("cannot create temporary texture dump PNG"), std::string::npos);
    EXPECT_TRUE(dumps(dir).empty());
    duck_texture_pack_reset_dump(p);
    // One row taller than before, 16 x 17, so it counts as new whether or not the earlier
    // observation is still there.
    EXPECT_EQ(draw(p, make_query(vram, 640, 0, 0, 16, 31, 32, 48, 0, 480)), 1) << "working again after reset_dump";
}

TEST_F(DuckDumps, EvictionWaitsForTheOldestSnapshotsDump) {
    // Thresholds of 1 let the 1 x 1 uploads below qualify for dumping.
    DuckTexturePack* p = open(dir, "DumpC16Textures: true\nDumpTextureWidthThreshold: 1\nDumpTextureHeightThreshold: 1\n");
    vram.at(0, 0) = 0x1234;
    vram.at(5, 0) = 0x4321;
    ASSERT_EQ(duck_texture_pack_track_upload(p, 0, 0, 1, 1, vram.data(), vram.size()), 1);
    ASSERT_EQ(draw(p, make_query(vram, 0, 0, 2, 0, 0, 0, 0)), 1);
    ASSERT_EQ(duck_texture_pack_track_upload(p, 5, 0, 1, 1, vram.data(), vram.size()), 1);
    ASSERT_EQ(draw(p, make_query(vram, 0, 0, 2, 5, 5, 0, 0)), 1);
    // The second snapshot is overwritten and its dump fails: from then on no dump can be queued.
    duck_pack::inject_dump_create_failure_for_test(true);
    // Overwriting an observed snapshot hands its dump to the worker, which then runs into the
    // injected failure.
    duck_texture_pack_invalidate(p, 5, 0, 1, 1);
    for (int i = 0; i < 20000; ++i) {
        {
            // The worker sets the error on its own thread, so it is read under the lock, which is
            // released before each sleep.
            std::lock_guard<std::mutex> lock(p->worker.mutex);
            if (!p->worker.error.empty()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // What blocks dumps from here on is the error kept by the worker, not the switch.
    duck_pack::inject_dump_create_failure_for_test(false);
    // Only the first upload's source is left, with its observation still waiting to be dumped.
    ASSERT_EQ(p->sources.size(), 1u);
    EXPECT_EQ(p->sources.front()->observations.size(), 1u);
    // 8191 more uploads join the oldest one to reach 8192. They run from (9, 1) to (199, 9), with
    // x from 8 to 1007, so none overlaps another or the one at (0, 0) and all of them stay
    // tracked.
    for (unsigned i = 1; i < 8192; ++i)
        ASSERT_EQ(duck_texture_pack_track_upload(p, 8 + i % 1000, 1 + i / 1000, 1, 1, vram.data(), vram.size()), 1);
    EXPECT_EQ(p->uploads.size(), 8192u);
    // This would be number 8193, so the oldest would have to go first. Dropping it would lose its
    // pending dump.
    EXPECT_EQ(duck_texture_pack_track_upload(p, 0, 100, 1, 1, vram.data(), vram.size()), 0)
        << "the oldest snapshot cannot be dumped, so it stays and the new upload is not tracked";
    EXPECT_EQ(p->uploads.size(), 8192u);
    // The upload at (0, 0) is still the oldest.
    EXPECT_EQ(p->uploads.front().x, 0u);
}

TEST_F(DuckDumps, HandOverBetweenRoots) {
    DuckTexturePack* a = open(dir / "a");
    ASSERT_EQ(duck_texture_pack_track_upload(a, 640, 0, 16, 256, vram.data(), vram.size()), 1);
    ASSERT_EQ(draw(a, region_query()), 1);
    DuckTexturePack* b = open(dir / "b");
    // Tracking is copied, not moved: `a` keeps its own observation and writes its own file below.
    ASSERT_EQ(duck_texture_pack_copy_tracking(b, a), 1);
    ASSERT_EQ(flush(b), 1);
    EXPECT_EQ(dumps(dir / "b").size(), 1u) << "carried observations are dumped into the new pack";
    ASSERT_EQ(flush(a), 1);
    EXPECT_EQ(dumps(dir / "a").size(), 1u);

    // On the same root the history is shared: nothing is dumped twice.
    ASSERT_EQ(draw(a, region_query()), 1);
    DuckTexturePack* c = open(dir / "a");
    ASSERT_EQ(duck_texture_pack_copy_tracking(c, a), 1);
    // With the folder gone, a repeated dump would show up as a new file.
    fs::remove_all(dir / "a" / "dumps");
    // Pack `c` never dumped anything itself; it writes nothing because the history belongs to the
    // root it shares with `a`.
    ASSERT_EQ(flush(c), 1);
    EXPECT_TRUE(dumps(dir / "a").empty());
}

TEST_F(DuckDumps, TexturePagesMode) {
    DuckTexturePack* p = open(dir, "DumpTexturePages: true\n");
    EXPECT_EQ(draw(p, region_query()), 1) << "no upload needed: the page is captured";
    ASSERT_EQ(p->page_sources.size(), 1u);
    // Kind 1 marks a source taken from a texture page, where an upload has 0.
    EXPECT_EQ(p->page_sources[0].source->kind, 1);
    // The texels are the same and only the CLUT has moved to x = 16, yet the page is captured a
    // second time.
    EXPECT_EQ(draw(p, make_query(vram, 640, 0, 0, 16, 31, 32, 47, 16, 480)), 1) << "another CLUT, another page source";
    EXPECT_EQ(p->page_sources.size(), 2u);
    ASSERT_EQ(flush(p), 1) << error;
    const auto files = dumps(dir);
    // Both captures have the same texels, so the names can only differ through the palette.
    ASSERT_EQ(files.size(), 2u);
    // A page dump is named by the hash of its region, and matches through the page groups.
    fs::create_directories(dir / "replacements");
    for (const auto& f : files) fs::rename(f, dir / "replacements" / f.filename());
    DuckTexturePack* q = open(dir);
    DuckTextureMatch parts[4];
    size_t count = 0;
    const HdTextureDrawQuery query = region_query();
    // No upload is tracked in `q`: the match comes from the contents of VRAM alone.
    ASSERT_EQ(duck_texture_pack_match_parts(q, &query, 0, parts, 4, &count), 1);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(parts[0].key.kind, 1);
    // The visible part is placed by its position in the page, (16, 32).
    EXPECT_EQ(parts[0].visible_x, 16);
    EXPECT_EQ(parts[0].visible_y, 32);
}
