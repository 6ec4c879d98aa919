// Disc files read for plug-ins: the ISO 9660 walk over patched sectors of a
// disc made by xorriso, through the three read operations.
#include <gtest/gtest.h>

#include "mods/psx_mod.h"
#include "mods/runtime/runtime_state.h"
#include "tests/mods/disc_file_fixture.h"
#include "tests/mods/mod_test_util.h"

using namespace QuillomarV4;
using namespace disc_file_fixture;
using mod_test::work_folder;

namespace {

// Facts about the built disc that the tests need. The extent is read from the ISO but holds for
// the raw image too, because make_raw writes exactly one raw sector per ISO sector, in order.
struct Disc {
    fs::path bin;
    uint32_t stream_lba = 0, stream_size = 0;
};

// DIR/FILE.BIN (5000 bytes), DIR/ODD.BIN (2049 bytes) and STREAM.STR, whose
// sectors are Form 2; the runtime is initialised with the disc as its source.
Disc make_disc(const fs::path& dir) {
    Disc d;
    const fs::path iso = make_iso(dir, {{"DIR/FILE.BIN", pattern(5000, 1)},
                                        {"DIR/ODD.BIN", pattern(2049, 2)},
                                        {"STREAM.STR", pattern(4096, 3)}});
    EXPECT_FALSE(iso.empty());
    EXPECT_TRUE(extent_of(iso, "STREAM.STR", d.stream_lba, d.stream_size));
    // The 4096 bytes of STREAM.STR fill exactly two sectors, so these two LBAs cover the whole
    // file.
    d.bin = make_raw(iso, {d.stream_lba, d.stream_lba + 1});
    std::string error;
    EXPECT_TRUE(mod_runtime_initialize(dir / "mods", "GAME", 0, "", &error)) << error;
    state().source_disc_path = d.bin;
    return d;
}

// Runs a sector read that must fail and returns its message. The outputs start non-empty and
// non-zero, so the checks prove that a failed call clears them rather than leaving them alone.
std::string sectors_error(const std::string& path, uint32_t max = 0) {
    std::vector<uint8_t> out(5, 1);
    uint32_t lba = 9, size = 9;
    std::string error;
    EXPECT_FALSE(mod_runtime_read_disc_file_sectors(path, max, out, lba, size, &error)) << path;
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(lba + size, 0u);
    return error;
}

}  // namespace

TEST(ModDiscFiles, LookupsReadsAndRefusals) {
    const fs::path dir = work_folder();
    std::string error;
    // Initialised without a source disc first: an unset path and a path that cannot be opened give
    // different messages.
    ASSERT_TRUE(mod_runtime_initialize(dir / "mods", "GAME", 0, "", &error)) << error;
    EXPECT_EQ(sectors_error("DIR/FILE.BIN"), "DIR/FILE.BIN: no disc mounted");
    state().source_disc_path = dir / "missing.bin";
    EXPECT_EQ(sectors_error("DIR/FILE.BIN"), "DIR/FILE.BIN: cannot open disc");

    const Disc d = make_disc(dir);
    uint32_t lba = 0, size = 0, lba2 = 0, size2 = 0;
    // Backslashes, doubled leading slashes, lower case and a trailing slash must all lead to the
    // same directory record.
    ASSERT_EQ(psx_mod_disc_file_extent("\\DIR\\FILE.BIN", &lba, &size), 1);
    EXPECT_EQ(size, 5000u);
    ASSERT_EQ(psx_mod_disc_file_extent("//dir/file.bin/", &lba2, &size2), 1);
    EXPECT_EQ(lba2, lba);
    EXPECT_EQ(psx_mod_disc_file_extent("DIR/FILE.BIN;1", &lba2, &size2), 0) << "a version in the request";
    // Both held the values of the successful lookup above, so zero here means the failed lookup
    // reset them.
    EXPECT_EQ(lba2 + size2, 0u);

    // Whole-file reads: size query, short buffer, full buffer.
    uint32_t out_size = 7;
    // A null buffer is accepted only with capacity 0, as a size query; the null buffer with
    // capacity 10 below is refused.
    EXPECT_EQ(psx_mod_read_disc_file("/dir/file.bin", nullptr, 0, &out_size), 1);
    EXPECT_EQ(out_size, 5000u);
    std::vector<uint8_t> buffer(5000, 0xEE);
    // One byte too small fails outright and reports 0, not the size needed, so a caller has to
    // query first.
    EXPECT_EQ(psx_mod_read_disc_file("/dir/file.bin", buffer.data(), 4999, &out_size), 0);
    EXPECT_EQ(out_size, 0u);
    EXPECT_EQ(psx_mod_read_disc_file("/dir/file.bin", nullptr, 10, &out_size), 0);
    ASSERT_EQ(psx_mod_read_disc_file("/dir/file.bin", buffer.data(), 5000, &out_size), 1);
    EXPECT_EQ(buffer, pattern(5000, 1));

    // Whole sectors: 2049 bytes give two sectors.
    std::vector<uint8_t> sectors;
    // The data is rounded up to whole sectors (2049 = 2048 + 1, so 4096 bytes), while size stays
    // the exact file length. A limit of 0 does not refuse the file.
    ASSERT_TRUE(mod_runtime_read_disc_file_sectors("DIR/ODD.BIN", 0, sectors, lba, size, &error)) << error;
    EXPECT_EQ(sectors.size(), 4096u);
    EXPECT_EQ(size, 2049u);
    EXPECT_EQ(std::vector<uint8_t>(sectors.begin(), sectors.begin() + 2049), pattern(2049, 2));
    // The limit is one byte below the file's length, and the message gives that length, not the
    // 6144 bytes of its three sectors.
    EXPECT_EQ(sectors_error("DIR/FILE.BIN", 4999), "DIR/FILE.BIN: unsupported size 5000");

    // A directory, a missing file and a Form 2 file fail in all three.
    struct Case {
        const char* path;
        std::string sectors;
    } cases[] = {{"DIR", "DIR: not found on the disc"},
                 {"DIR/NONE.BIN", "DIR/NONE.BIN: not found on the disc"},
                 {"DIR/FILE.BIN/X", "DIR/FILE.BIN/X: not found on the disc"},
                 {"STREAM.STR", "STREAM.STR: unreadable sector " + std::to_string(d.stream_lba)}};
    for (const Case& c : cases) {
        // The extent comes from directory records alone, so STREAM.STR is still found here; only
        // reading its Form 2 data fails, at its first sector.
        EXPECT_EQ(psx_mod_disc_file_extent(c.path, &lba, &size), c.path == std::string("STREAM.STR")) << c.path;
        EXPECT_EQ(psx_mod_read_disc_file(c.path, buffer.data(), 5000, &out_size), 0) << c.path;
        EXPECT_EQ(sectors_error(c.path), c.sectors);
    }
    EXPECT_EQ(psx_mod_read_disc_file("", nullptr, 0, &out_size), 0);
    EXPECT_EQ(psx_mod_read_disc_file(nullptr, nullptr, 0, &out_size), 0);
}

TEST(ModDiscFiles, SectorPatchesChangeTheWalkAndAGuardFailureStopsIt) {
    const fs::path dir = work_folder();
    const Disc d = make_disc(dir);
    // The directory record of FILE.BIN, found in the stock user data of DIR.
    uint32_t dir_lba = 0, dir_size = 0;
    ASSERT_TRUE(extent_of(d.bin, "DIR", dir_lba, dir_size));
    const std::vector<uint8_t> raw = slurp(d.bin);
    // User data starts 24 bytes into each 2352-byte raw sector, after 12 sync, 4 header and 8
    // subheader bytes.
    const uint8_t* user = raw.data() + (size_t)dir_lba * 2352 + 24;
    const std::string text(reinterpret_cast<const char*>(user), 2048);
    const size_t at = text.find("FILE.BIN");
    ASSERT_NE(at, std::string::npos);

    ModResolution plan;
    plan.ok = true;
    plan.fingerprint = "fp";
    ModResolution::Write rename;
    rename.target = ModPatchTarget::disc_user;
    // disc_user addresses count 2048 bytes per sector, without the raw framing. Offset 3 in the
    // name is the E of FILE, so the record becomes FILX.BIN.
    rename.address = (uint64_t)dir_lba * 2048 + at + 3;
    rename.expected = {'E'};
    rename.replace = {'X'};
    plan.writes.push_back(rename);
    // A raw write in the primary volume descriptor's system id, and a user-data
    // write guarding the byte the raw pass has just changed: it fails on read.
    ModResolution::Write raw_write;
    raw_write.target = ModPatchTarget::disc_raw;
    // Same byte as the guard's address below, in the other numbering: raw 16 * 2352 + 32 = 37664,
    // user 16 * 2048 + 8 = 32776.
    raw_write.address = 16ull * 2352 + 24 + 8;
    raw_write.expected = {raw[16 * 2352 + 24 + 8]};
    raw_write.replace = {'Q'};
    ModResolution::Write user_guard;
    user_guard.target = ModPatchTarget::disc_user;
    user_guard.address = 16ull * 2048 + 8;
    user_guard.expected = raw_write.expected;
    user_guard.replace = {'R'};
    std::string error;
    // The rename is installed alone first, so its effect is seen before a failing guard stops all
    // reads.
    ASSERT_TRUE(install_plan(plan, false, false, &error)) << error;

    uint32_t lba = 0, size = 0;
    EXPECT_EQ(psx_mod_disc_file_extent("DIR/FILE.BIN", &lba, &size), 0) << "renamed by the patch";
    ASSERT_EQ(psx_mod_disc_file_extent("DIR/FILX.BIN", &lba, &size), 1);
    EXPECT_EQ(size, 5000u);

    plan.writes.push_back(raw_write);
    plan.writes.push_back(user_guard);
    // Installing still succeeds, since expected bytes are compared when a sector is read; the
    // lookup below is what trips the guard.
    ASSERT_TRUE(install_plan(plan, false, false, &error)) << error;
    EXPECT_EQ(psx_mod_disc_file_extent("DIR/FILX.BIN", &lba, &size), 0) << "the guard failed";
    EXPECT_TRUE(state().disc_overlay_disabled);
    uint32_t out_size = 0;
    // No write touches ODD.BIN's data, yet it fails as well: the failure disables the disc as a
    // whole, not one file.
    EXPECT_EQ(psx_mod_read_disc_file("DIR/ODD.BIN", nullptr, 0, &out_size), 0);
    EXPECT_EQ(psx_mod_disc_file_extent("DIR/FILE.BIN", &lba, &size), 0) << "every read fails after a guard failure";
}
