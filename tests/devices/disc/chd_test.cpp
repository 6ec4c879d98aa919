#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "platform/checksum.h"
#include "devices/disc/chd/chd.h"
#include "devices/disc/alloc_watch.h"
#include "devices/disc/disc_fixtures.h"
#include "devices/disc/disc_identity.h"
#include "devices/disc/iso_reader.h"

using namespace disc_test;
namespace fs = std::filesystem;

namespace {

// Every raw sector and the whole track table of the CHD equal those of its sheet.
void expect_same_disc(const std::string& cue, const std::string& chd) {
    PS1::ISOReader a, b;
    ASSERT_TRUE(a.Open(cue)) << a.GetLastError();
    ASSERT_TRUE(b.Open(chd)) << b.GetLastError();
    ASSERT_EQ(a.GetSectorCount(), b.GetSectorCount());
    ASSERT_EQ(a.TrackCount(), b.TrackCount());
    for (int t = 1; t <= a.TrackCount(); ++t) {
        EXPECT_EQ(a.TrackStartLBA(t), b.TrackStartLBA(t)) << t;
        EXPECT_EQ(a.TrackPregapLBA(t), b.TrackPregapLBA(t)) << t;
        EXPECT_EQ(a.TrackIsAudio(t), b.TrackIsAudio(t)) << t;
    }
    EXPECT_EQ(a.GetVolumeID(), b.GetVolumeID());
    uint8_t ra[2352], rb[2352];
    for (uint32_t lba = 0; lba < a.GetSectorCount(); ++lba) {
        ASSERT_TRUE(a.ReadRawSector(lba, ra)) << lba;
        ASSERT_TRUE(b.ReadRawSector(lba, rb)) << lba << ": " << b.GetLastError();
        ASSERT_EQ(0, std::memcmp(ra, rb, 2352)) << "raw sector " << lba;
        if (!a.TrackIsAudio(1) && lba < 400) {
            ASSERT_TRUE(a.ReadSector(lba, ra));
            ASSERT_TRUE(b.ReadSector(lba, rb));
            ASSERT_EQ(0, std::memcmp(ra, rb, 2048)) << "user data " << lba;
        }
    }
}

TEST(Chd, DefaultCodecsMatchTheirSheets) {
    for (const std::string& cue : {mode1_cue(), mode2_cue(), multi_cue()}) {
        SCOPED_TRACE(cue);
        expect_same_disc(cue, chd_of(cue, ""));
    }
}

// chdman stores a cooked MODE1/2048 track as 2,048 bytes at the start of each frame:
// the reader rebuilds the raw sector around them, so the image reads exactly like the
// raw Mode 1 image of the same ISO, and its volume and files are found.
TEST(Chd, CookedModeOneTrackReadsLikeItsRawImage) {
    const std::string chd = chd_of(cooked_cue(), "");
    expect_same_disc(mode1_cue(), chd);
    PS1::ISOReader r;
    ASSERT_TRUE(r.Open(chd)) << r.GetLastError();
    EXPECT_EQ(r.GetVolumeID(), "ZENDREL_TEST");
    PS1::ISOFileEntry e;
    ASSERT_TRUE(r.FindFile("SYSTEM.CNF", e));
    EXPECT_EQ(e.size, std::strlen(k_system_cnf));
    const std::vector<uint8_t> iso = read_all(iso_path());
    uint8_t sector[2048];
    for (uint32_t lba : {0u, 16u, 17u, static_cast<uint32_t>(iso.size() / 2048 - 1)}) {
        ASSERT_TRUE(r.ReadSector(lba, sector)) << lba;
        EXPECT_EQ(0, std::memcmp(sector, iso.data() + size_t(lba) * 2048, 2048)) << lba;
    }
}

// Each CD codec alone, the plain codecs on whole frames, and an uncompressed image.
TEST(Chd, EveryCodecDecodes) {
    for (const char* codecs : {"cdlz", "cdzl", "cdzs", "cdfl", "lzma", "zlib", "zstd", "flac", "none"}) {
        SCOPED_TRACE(codecs);
        expect_same_disc(multi_cue(), chd_of(multi_cue(), codecs));
    }
    // Mode 1 sectors whose sync and parity were dropped and are rebuilt.
    expect_same_disc(mode1_cue(), chd_of(mode1_cue(), "cdzs"));
}

TEST(Chd, HeaderAndMetadata) {
    chd_file* f = nullptr;
    ASSERT_EQ(chd_open(chd_of(multi_cue(), "").c_str(), CHD_OPEN_READ, nullptr, &f), CHDERR_NONE);
    const chd_header* h = chd_get_header(f);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->version, 5u);
    EXPECT_EQ(h->hunkbytes % 2448, 0u);
    EXPECT_EQ(h->unitbytes, 2448u);
    char meta[256] = {};
    uint32_t len = 0, tag = 0;
    ASSERT_EQ(chd_get_metadata(f, CDROM_TRACK_METADATA2_TAG, 1, meta, 255, &len, &tag, nullptr), CHDERR_NONE);
    EXPECT_EQ(tag, CDROM_TRACK_METADATA2_TAG);
    EXPECT_EQ(std::string(meta).rfind("TRACK:2 TYPE:AUDIO", 0), 0u) << meta;
    EXPECT_EQ(chd_get_metadata(f, CDROM_TRACK_METADATA2_TAG, 3, meta, 255, &len, nullptr, nullptr),
              CHDERR_METADATA_NOT_FOUND);
    std::vector<uint8_t> hunk(h->hunkbytes);
    EXPECT_EQ(chd_read(f, h->totalhunks, hunk.data()), CHDERR_HUNK_OUT_OF_RANGE);
    EXPECT_EQ(chd_read(f, h->totalhunks - 1, hunk.data()), CHDERR_NONE);
    chd_close(f);

    // Identity through a CHD: same serial and fingerprint as its sheet.
    const auto id = QuillomarV4::identify_disc(chd_of(multi_cue(), ""), "", 0, false, true, nullptr);
    EXPECT_TRUE(id.opened);
    EXPECT_EQ(id.boot_serial, "SLUS-12345");
    EXPECT_EQ(id.region, "NTSC-U");
    EXPECT_TRUE(id.crc_computed);
    EXPECT_EQ(id.toc_fingerprint, QuillomarV4::identify_disc(multi_cue(), "", 0, false, false, nullptr).toc_fingerprint);

    // A single-track CHD's CRC covers the same raw sectors as its BIN file.
    const auto bin = read_all(fs::path(mode2_cue()).replace_extension(".bin").string());
    const auto one = QuillomarV4::identify_disc(chd_of(mode2_cue(), ""), "", 0, false, true, nullptr);
    ASSERT_TRUE(one.crc_computed);
    EXPECT_EQ(one.image_crc32, crc32_compute(bin.data(), bin.size()));
}

size_t find(const std::vector<uint8_t>& v, const std::string& s) {
    auto it = std::search(v.begin(), v.end(), s.begin(), s.end());
    return it == v.end() ? std::string::npos : size_t(it - v.begin());
}

uint64_t be64(const std::vector<uint8_t>& v, size_t off) {
    uint64_t x = 0;
    for (int i = 0; i < 8; ++i) x = (x << 8) | v[off + i];
    return x;
}

struct CorruptChd {
    const char* name;
    std::vector<uint8_t> data;
    const char* message;  // a part of the reader's reason
};

// Forgeries of a good image: its header, map and track metadata broken in turn.
std::vector<CorruptChd> corrupt_images() {
    const auto good = read_all(chd_of(multi_cue(), ""));
    using Case = CorruptChd;
    std::vector<Case> cases;

    cases.push_back({"truncated-header.chd", {good.begin(), good.begin() + 60}, "invalid or corrupt"});
    auto v4 = good;
    v4[15] = 4;
    cases.push_back({"version4.chd", v4, "unsupported CHD version"});
    auto map = good;
    const uint64_t mapoffset = be64(good, 40);
    map[mapoffset + 16 + 5] ^= 0x5A;
    cases.push_back({"bad-map.chd", map, "decompression error"});
    auto order = good;
    if (const size_t t2 = find(order, "TRACK:2 "); t2 != std::string::npos) order[t2 + 6] = '5';
    cases.push_back({"order.chd", order, "out of order"});
    auto type = good;
    if (const size_t ty = find(type, "TYPE:AUDIO"); ty != std::string::npos) type[ty + 5] = 'X';
    cases.push_back({"type.chd", type, "unknown type"});
    auto parent = good;
    parent[104] = 1;
    cases.push_back({"parent.chd", parent, "parent"});

    auto put_be = [](std::vector<uint8_t>& v, size_t off, uint64_t x, int bytes) {
        for (int i = bytes - 1; i >= 0; --i, x >>= 8) v[off + i] = uint8_t(x);
    };
    auto hunkbytes = good;
    put_be(hunkbytes, 56, 0xFFFFFFF0u, 4);
    cases.push_back({"huge-hunk.chd", hunkbytes, "invalid or corrupt"});
    auto logical = good;
    put_be(logical, 32, uint64_t(1) << 62, 8);
    cases.push_back({"huge-logical.chd", logical, "invalid or corrupt"});
    auto mapout = good;
    put_be(mapout, 40, good.size() - 4, 8);
    cases.push_back({"map-outside.chd", mapout, "read error"});
    auto metaloop = good;
    const uint64_t meta = be64(good, 48);
    put_be(metaloop, meta + 8, meta, 8);  // the first entry's successor is itself
    cases.push_back({"meta-loop.chd", metaloop, "out of order"});
    auto metalen = good;
    put_be(metalen, meta + 5, 0xFFFFFF, 3);
    cases.push_back({"meta-length.chd", metalen, "cannot be read"});

    return cases;
}

TEST(Chd, CorruptImagesAreRefusedWithMessages) {
    const std::string dir = work_dir();
    for (const CorruptChd& c : corrupt_images()) {
        SCOPED_TRACE(c.name);
        write_all(dir + "/" + c.name, c.data);
        PS1::ISOReader r;
        EXPECT_FALSE(r.Open(dir + "/" + c.name));
        EXPECT_NE(r.GetLastError().find(c.message), std::string::npos) << r.GetLastError();
    }
}

// A forged CHD is told with the reader's own reason after the identity's
// notice, so that each forgery reads differently to its user.
TEST(Chd, AForgedImageIsToldWithTheReadersReason) {
    const std::string dir = work_dir() + "/identity";
    fs::create_directories(dir);
    for (const CorruptChd& c : corrupt_images()) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        write_all(path, c.data);
        PS1::ISOReader r;
        ASSERT_FALSE(r.Open(path));
        std::string reason = r.GetLastError();
        ASSERT_NE(reason.find(c.message), std::string::npos) << reason;
        reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
        const auto id = QuillomarV4::identify_disc(path, "", 0, false, true, nullptr);
        EXPECT_FALSE(id.opened);
        EXPECT_EQ(id.message, "Could not open or decode the CHD disc image. " + reason + ".");
    }
}

// A 262 KB file whose map header claims 262,000 bytes of map and whose logical size
// asks for 190 million hunks: refused before anything is sized from the hunk count.
// A logical size inside the caps with a map of junk is refused before the full map
// (12 bytes a hunk) is allocated.
TEST(Chd, MapMemoryFollowsWhatTheFileDescribes) {
    auto put_be = [](std::vector<uint8_t>& v, size_t off, uint64_t x, int bytes) {
        for (int i = bytes - 1; i >= 0; --i, x >>= 8) v[off + i] = uint8_t(x);
    };
    const auto good = read_all(chd_of(mode2_cue(), ""));
    const uint64_t hunkbytes = 19584;
    ASSERT_EQ(be64(good, 56) >> 32, hunkbytes);
    struct Case {
        const char* name;
        uint64_t logical;
    };
    const Case cases[] = {
        {"huge-map.chd", 190000000ull * hunkbytes},
        {"junk-map.chd", 100000ull * hunkbytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = good;
        const size_t map_at = data.size();
        data.resize(map_at + 16 + 262000, 0x55);
        put_be(data, map_at, 262000, 4);  // map bytes; first offset, CRC and bit widths follow
        for (int i = 4; i < 16; ++i) data[map_at + i] = 0;
        put_be(data, 40, map_at, 8);
        put_be(data, 32, c.logical, 8);
        write_all(work_dir() + "/" + c.name, data);
        chd_file* f = nullptr;
        alloc_watch_begin();
        const chd_error err = chd_open((work_dir() + "/" + c.name).c_str(), CHD_OPEN_READ, nullptr, &f);
        const size_t largest = alloc_watch_end();
        EXPECT_NE(err, CHDERR_NONE);
        if (f) chd_close(f);
        EXPECT_LT(largest, 100000u * 12u) << "largest single allocation";
    }
}

TEST(Chd, DamagedHunksFailOnlyTheirSectors) {
    const std::string path = chd_of(mode2_cue(), "cdlz");
    auto data = read_all(path);
    // Truncated: the map survives, the hunks past the cut cannot be read.
    {
        const std::string cut = work_dir() + "/cut.chd";
        PS1::ISOReader whole;
        ASSERT_TRUE(whole.Open(path));
        const uint32_t count = whole.GetSectorCount();
        write_all(cut, {data.begin(), data.begin() + data.size() * 3 / 4});
        PS1::ISOReader r;
        if (r.Open(cut)) {
            uint8_t sec[2352];
            uint32_t good = 0;
            for (uint32_t lba = 0; lba < count; ++lba) good += r.ReadRawSector(lba, sec);
            EXPECT_LT(good, count);
            EXPECT_GT(good, 0u);
            EXPECT_NE(r.GetLastError().find("could not be read"), std::string::npos);
        } else {
            EXPECT_FALSE(r.GetLastError().empty());
        }
    }
    // One flipped byte in the middle of the hunk data: its hunk fails its CRC or its
    // decoder, every other sector still reads.
    {
        const size_t at = data.size() / 2;
        data[at] ^= 0xFF;
        const std::string bad = work_dir() + "/flip.chd";
        write_all(bad, data);
        PS1::ISOReader r, ok;
        ASSERT_TRUE(r.Open(bad)) << r.GetLastError();
        ASSERT_TRUE(ok.Open(path));
        uint8_t a[2352], b[2352];
        uint32_t failed = 0;
        for (uint32_t lba = 0; lba < r.GetSectorCount(); ++lba) {
            ASSERT_TRUE(ok.ReadRawSector(lba, b));
            if (!r.ReadRawSector(lba, a)) {
                ++failed;
                continue;
            }
            ASSERT_EQ(0, std::memcmp(a, b, 2352)) << "sector " << lba << " read wrong data";
        }
        EXPECT_GT(failed, 0u);
        EXPECT_LE(failed, 8u);  // one hunk of 8 frames
        EXPECT_NE(r.GetLastError().find("could not be read: hunk"), std::string::npos) << r.GetLastError();
    }
}

}  // namespace

namespace {

// Damage in any place (header, map, metadata or hunks) is either refused with a
// message or confined to failed reads; nothing reads outside its buffers (the
// sanitizer build checks that part).
TEST(Chd, RandomDamageIsRefusedOrConfined) {
    const auto good = read_all(chd_of(multi_cue(), "cdlz,cdzl,cdfl"));
    const uint64_t mapoffset = be64(good, 40);
    const uint64_t metaoffset = be64(good, 48);
    uint32_t x = 2024;
    auto rnd = [&] { return x = x * 1664525u + 1013904223u; };
    const std::string path = work_dir() + "/random.chd";
    for (int round = 0; round < 60; ++round) {
        auto bad = good;
        // Aim most hits at the structures, some anywhere.
        for (int k = 0; k < 3; ++k) {
            size_t at;
            switch (rnd() % 4) {
                case 0: at = rnd() % 124; break;
                case 1: at = mapoffset + rnd() % 64; break;
                case 2: at = metaoffset + rnd() % 100; break;
                default: at = rnd() % bad.size(); break;
            }
            bad[at % bad.size()] ^= uint8_t(1 + rnd() % 255);
        }
        write_all(path, bad);
        PS1::ISOReader r;
        if (!r.Open(path)) {
            EXPECT_FALSE(r.GetLastError().empty()) << round;
            continue;
        }
        uint8_t sec[2352];
        for (uint32_t lba = 0; lba < std::min<uint32_t>(r.GetSectorCount(), 2000); lba += 7)
            if (!r.ReadRawSector(lba, sec)) {
                EXPECT_FALSE(r.GetLastError().empty());
            }
    }
}

}  // namespace
