// Memory-card image files on disk: creation of a formatted card, refusal of
// files that are not a card, safe write-back (temporary file and rename),
// retry of failed writes, long paths, summaries and maintenance calls.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "card_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// CardFolder supplies all the set-up, and this class only gives the tests their own suite name.
// Calls take slot numbers from 0 while card files count from 1, so slot 0 goes with card(1) and
// slot 1 with card(2).
class MemcardFiles : public CardFolder {};

TEST_F(MemcardFiles, MissingCardIsCreatedFormatted) {
    bind_default();
    EXPECT_EQ(memcard_is_present(0), 1);
    EXPECT_EQ(memcard_is_present(1), 1);
    const Bytes img = read_file(card(1));
    ASSERT_EQ(img.size(), 131072u);
    EXPECT_EQ(img[0], 'M');
    EXPECT_EQ(img[1], 'C');
    // The last byte of a 128-byte frame is the XOR of the 127 before it: 'M' (0x4D) ^ 'C' (0x43) =
    // 0x0E, the other bytes being zero.
    EXPECT_EQ(img[127], 0x0E);
    // Frame 63, at offset 8064, is a second copy of header frame 0.
    EXPECT_TRUE(std::equal(img.begin(), img.begin() + 128, img.begin() + 63 * 128));
    // Offset 8192 is 64 * 128, the first byte after the directory block; from here on a new card
    // is filled with 0xFF.
    EXPECT_EQ(img[8192], 0xFF);
    EXPECT_EQ(img.back(), 0xFF);
    // Directory frames: free entries with no next block.
    for (int f = 1; f <= 15; ++f) {
        const std::uint8_t* e = img.data() + f * 128;
        EXPECT_EQ(e[0], 0xA0);
        EXPECT_EQ(e[8], 0xFF);
        EXPECT_EQ(e[9], 0xFF);
        // The checksum equals the first byte because the two 0xFF bytes cancel out: 0xA0 ^ 0xFF ^
        // 0xFF = 0xA0.
        EXPECT_EQ(e[127], 0xA0);
    }
    // Broken-sector list and the zero frames after it.
    for (int f = 16; f <= 35; ++f) {
        const std::uint8_t* e = img.data() + f * 128;
        EXPECT_EQ(e[0], 0xFF);
        EXPECT_EQ(e[3], 0xFF);
        EXPECT_EQ(e[4], 0x00);
        // Four 0xFF bytes at the start XOR to zero, so the checksum is 0x00.
        EXPECT_EQ(e[127], 0x00);
    }
    EXPECT_TRUE(std::all_of(img.begin() + 36 * 128, img.begin() + 63 * 128, [](std::uint8_t b) { return b == 0; }));
    EXPECT_FALSE(fs::exists(card(1).string() + ".tmp"));
}

// The notice callback is a plain function pointer with no user argument, so a lambda passed to it
// cannot capture and needs storage at namespace scope.
std::vector<std::string> g_notices;

TEST_F(MemcardFiles, ShortFileLeavesSlotAbsentAndUntouched) {
    write_bytes(card(2), Bytes(100, 0x5A));
    g_notices.clear();
    memcard_set_notice([](const char* text) { g_notices.push_back(text); });
    testing::internal::CaptureStderr();
    bind_default();
    const std::string err = testing::internal::GetCapturedStderr();
    // Unhooked before the checks, so that a failed check cannot leave the callback installed for
    // later tests.
    memcard_set_notice(nullptr);
    // Named once, on standard error and in the card notice box.
    const std::string told = "memory card 2 file " + card(2).string() + " is shorter than 131072 bytes";
    EXPECT_NE(err.find(told), std::string::npos) << err;
    // The first and last match being at the same place proves that the message occurs exactly
    // once.
    EXPECT_EQ(err.find(told), err.rfind(told)) << err;
    ASSERT_EQ(g_notices.size(), 1u);
    EXPECT_NE(g_notices[0].find("Memory card 2 file " + card(2).string() + " is shorter than 131072 bytes"),
              std::string::npos)
        << g_notices[0];
    EXPECT_EQ(memcard_is_present(1), 0);
    // A refused slot takes no writes, so the flush below has nothing to put over the 100 bytes on
    // disk.
    EXPECT_EQ(memcard_write_sector(1, 0, Bytes(128, 1).data()), -1);
    memcard_flush_all();
    EXPECT_EQ(read_file(card(2)), Bytes(100, 0x5A));
}

TEST_F(MemcardFiles, OversizedFileIsRefusedNotCut) {
    // The image starts with a proper "MC", leaving its size as the ground for refusal. The 0x77 in
    // the last byte lies past the 131072 limit and would vanish if the file were cut to card size.
    Bytes big(131072 + 4096, 0x00);
    std::memcpy(big.data(), "MC", 2);
    big.back() = 0x77;
    write_bytes(card(1), big);
    testing::internal::CaptureStderr();
    bind_default();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("larger than 131072 bytes"), std::string::npos) << err;
    EXPECT_EQ(memcard_is_present(0), 0);
    EXPECT_EQ(memcard_write_sector(0, 3, Bytes(128, 1).data()), -1);
    memcard_flush_all();
    EXPECT_EQ(read_file(card(1)), big);
}

TEST_F(MemcardFiles, SectorAccessChecks) {
    bind_default();
    Bytes buf(128, 0x11);
    // A card has 131072 / 128 = 1024 sectors, numbered 0 to 1023. A failed read must leave the
    // caller's buffer as it was.
    EXPECT_EQ(memcard_read_sector(0, 1024, buf.data()), -1);
    EXPECT_EQ(buf, Bytes(128, 0x11));
    EXPECT_EQ(memcard_read_sector(2, 0, buf.data()), -1);
    EXPECT_EQ(memcard_write_sector(-1, 0, buf.data()), -1);
    EXPECT_EQ(memcard_read_sector(1, 1023, buf.data()), 0);
    EXPECT_EQ(buf, Bytes(128, 0xFF));
}

TEST_F(MemcardFiles, ReadOnlyCardStaysDirtyAndUnchanged) {
    bind_default();
    const Bytes before = read_file(card(1));
    // Renaming over a file needs write permission on the folder, not on the file. The read-only
    // mode would therefore not stop a temporary-file-and-rename write by itself; the card code has
    // to respect it.
    fs::permissions(card(1), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The write succeeds because it goes to the slot's memory; the read-only file matters at the
    // flush.
    ASSERT_EQ(memcard_write_sector(0, 2, Bytes(128, 0x42).data()), 0);
    memcard_flush(0);
    int dirty = 0;
    memcard_debug_info(0, nullptr, nullptr, nullptr, &dirty);
    EXPECT_EQ(dirty, 1);
    EXPECT_EQ(read_file(card(1)), before);
}

// A crash after the temporary file is written but before the rename: the card
// on disk is the old one, and the next start uses it.
TEST_F(MemcardFiles, InterruptedWriteLeavesOldCardIntact) {
    bind_default();
    const Bytes old_card = read_file(card(1));
    Bytes next = old_card;
    std::fill(next.begin() + 5 * 128, next.begin() + 6 * 128, 0x99);
    std::string tmp;
    // Staging and committing are separate calls, which lets the test stop between them as a crash
    // would.
    ASSERT_EQ(memcard_stage_file(card(1).c_str(), next.data(), 131072, &tmp), 0);
    EXPECT_TRUE(fs::exists(tmp));
    EXPECT_EQ(fs::path(tmp).parent_path(), card(1).parent_path());  // same folder: rename is atomic
    EXPECT_EQ(read_file(card(1)), old_card);
    // "Restart": the old card loads; the stale temporary file is ignored.
    bind_default();
    Bytes frame(128);
    ASSERT_EQ(memcard_read_sector(0, 5, frame.data()), 0);
    EXPECT_EQ(frame, Bytes(old_card.begin() + 5 * 128, old_card.begin() + 6 * 128));
    // Completing the step publishes the new image whole.
    ASSERT_EQ(memcard_commit_file(tmp, card(1).c_str()), 0);
    EXPECT_EQ(read_file(card(1)), next);
    EXPECT_FALSE(fs::exists(tmp));
}

// A sector write the guest was told succeeded is kept in memory until a later
// flush reaches the disk.
TEST_F(MemcardFiles, FailedWriteIsRetriedNotLost) {
    bind_default();
    const Bytes old_card = read_file(card(1));
    const fs::path blocker = card(1).string() + ".tmp";
    // A folder of that name blocks the write even for the super-user, whom permission bits would
    // not stop.
    fs::create_directory(blocker);  // the temporary file cannot be created
    const Bytes data = pattern(0x3C);
    const auto a = exchange(0, write_script(9, data, xor_checksum(0, 9, data)));
    // 0x47 is the card's "good" answer, given to the guest although the file could not be written.
    EXPECT_EQ(a.back().byte, 0x47);
    EXPECT_EQ(read_file(card(1)), old_card);
    int dirty = 0;
    memcard_debug_info(0, nullptr, nullptr, nullptr, &dirty);
    EXPECT_EQ(dirty, 1);
    fs::remove(blocker);
    memcard_flush_all();
    const Bytes now = read_file(card(1));
    ASSERT_EQ(now.size(), 131072u);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), now.begin() + 9 * 128));
    memcard_debug_info(0, nullptr, nullptr, nullptr, &dirty);
    EXPECT_EQ(dirty, 0);
}

TEST_F(MemcardFiles, WriteKeepsFileMode) {
    bind_default();
    // The rename puts a new file in place of the old one, so the mode has to be carried over.
    // Owner-only access differs from what a usual umask gives a new file, so a lost mode would
    // show.
    fs::permissions(card(1), fs::perms::owner_read | fs::perms::owner_write);
    memcard_write_sector(0, 1, Bytes(128, 3).data());
    memcard_flush(0);
    EXPECT_EQ(fs::status(card(1)).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(MemcardFiles, LongPathsAreRefusedWhole) {
    // The two names alone make over 550 characters. Cutting the path to fit would name some other
    // folder, hence the check below that nothing was created.
    const std::string long_dir = (dir / std::string(300, 'a') / std::string(250, 'b')).string();
    testing::internal::CaptureStderr();
    memcard_init_slots(long_dir.c_str(), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("too long"), std::string::npos);
    EXPECT_EQ(memcard_is_present(0), 0);
    EXPECT_EQ(memcard_is_present(1), 0);
    EXPECT_TRUE(fs::is_empty(dir));  // no cut-down folder or file was made

    bind_default();
    testing::internal::CaptureStderr();
    EXPECT_EQ(memcard_rebind_path(0, long_dir.c_str()), -1);
    testing::internal::GetCapturedStderr();
    char path[MEMCARD_PATH_MAX];
    memcard_debug_info(0, path, nullptr, nullptr, nullptr);
    // A refused rebind leaves the earlier binding in place.
    EXPECT_EQ(std::string(path), card(1).string());
    // A path of 511 characters still fits.
    const std::string edge = (dir / std::string(511 - dir.string().size() - 1, 'c')).string();
    // The fill is 511 less the folder's length and one separator: with a folder of 20 characters,
    // 490 letters. Only the return value and the stored path are checked here, not whether a card
    // is present.
    ASSERT_EQ(edge.size(), 511u);
    EXPECT_EQ(memcard_rebind_path(0, edge.c_str()), 0);
    memcard_debug_info(0, path, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::string(path), edge);
}

TEST_F(MemcardFiles, ConfiguredPathsAndDisabledSlots) {
    const fs::path custom = dir / "sub" / "mine.mcd";
    fs::create_directories(custom.parent_path());
    const std::string custom_s = custom.string();
    // The fields are path and enabled flag for slot 0, then the same for slot 1. The struct holds
    // bare pointers, so custom_s must be a named string that outlives the call.
    MemcardSlotConfig cfg{custom_s.c_str(), 1, nullptr, 0};
    memcard_init_slots(dir.c_str(), &cfg);
    EXPECT_EQ(memcard_is_present(0), 1);
    EXPECT_EQ(memcard_is_present(1), 0);
    EXPECT_TRUE(fs::exists(custom));
    EXPECT_FALSE(fs::exists(card(2)));
}

TEST_F(MemcardFiles, Summary) {
    bind_default();
    MemcardSummary s;
    ASSERT_EQ(memcard_summary_path(card(1).c_str(), &s), 0);
    EXPECT_EQ(s.exists, 1);
    EXPECT_EQ(s.valid, 1);
    EXPECT_EQ(s.used_blocks, 0);
    EXPECT_EQ(s.total_blocks, 15);
    EXPECT_EQ(s.bytes_read, 131072u);
    EXPECT_GT(s.mtime, 0);
    Bytes entry(128, 0);
    entry[0] = 0x51;
    // Directory frame 3 describes block 3, which the summary reports as used[2]. The frame's
    // checksum byte stays 0 instead of 0x51, and the block is counted all the same.
    memcard_write_sector(0, 3, entry.data());
    // The summary takes a path and reads the file, so the change has to reach the disk first.
    memcard_flush(0);
    ASSERT_EQ(memcard_summary_path(card(1).c_str(), &s), 0);
    EXPECT_EQ(s.used_blocks, 1);
    EXPECT_EQ(s.used[2], 1);
    ASSERT_EQ(memcard_summary_path((dir / "none.mcd").c_str(), &s), 0);
    // A missing file is not an error: the call returns 0 and reports it through exists.
    EXPECT_EQ(s.exists, 0);
    EXPECT_EQ(s.total_blocks, 15);
    EXPECT_EQ(memcard_summary_path(card(1).c_str(), nullptr), -1);
}

TEST_F(MemcardFiles, EnsureDirCreatesEveryLevel) {
    const std::string nested = (dir / "a" / "b" / "c").string() + "//";
    memcard_ensure_dir(nested.c_str());
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b" / "c"));
    // A drive-letter path never makes the bare drive prefix.
    const fs::path cwd = fs::current_path();
    // On a POSIX system "C:\x\y\" is a relative path, so the working folder is moved into the test
    // folder for the call and put back after it.
    fs::current_path(dir);
    memcard_ensure_dir("C:\\x\\y\\");
    fs::current_path(cwd);
    EXPECT_FALSE(fs::exists(dir / "C:"));
    EXPECT_TRUE(fs::is_directory(dir / "C:\\x"));
    EXPECT_TRUE(fs::is_directory(dir / "C:\\x" / "y"));
}

TEST_F(MemcardFiles, MaintenanceCalls) {
    bind_default();
    Bytes img(131072, 0x00);
    memcard_format(img.data());
    // One changed byte tells this image from a freshly formatted one.
    img[200] = 0xAB;
    EXPECT_EQ(memcard_import_raw(0, img.data()), 0);
    // No flush comes before this check: the import itself writes the file.
    EXPECT_EQ(read_file(card(1)), img);
    Bytes out(131072);
    EXPECT_EQ(memcard_export_raw(0, out.data()), 0);
    EXPECT_EQ(out, img);
    EXPECT_EQ(memcard_export_raw(2, out.data()), -1);

    std::uint8_t buf[16];
    // The read is clipped at the end of the card: 131072 - 131070 leaves 2 of the 16 bytes asked
    // for.
    EXPECT_EQ(memcard_debug_read_buffer(0, 131070, 16, buf), 2u);
    EXPECT_EQ(memcard_debug_read_buffer(0, 131072, 16, buf), 0u);
    EXPECT_EQ(memcard_debug_read_buffer(0, 198, 4, buf), 4u);
    // Offset 200 minus the start at 198 gives index 2.
    EXPECT_EQ(buf[2], 0xAB);

    const fs::path other = dir / "moved";
    EXPECT_EQ(memcard_rebind_dir(other.c_str()), 0);
    // The folder did not exist before; the rebind creates it, and card 1's image is found there
    // under its usual name.
    EXPECT_EQ(read_file(other / "card1.mcd"), img);
    EXPECT_EQ(read_file(other / "card2.mcd").size(), 131072u);

    // Reload picks up the files as they are on disk.
    write_bytes(other / "card2.mcd", Bytes(10, 0));
    // Card 2's file now has 10 bytes, so the reload drops that slot while card 1 stays present.
    memcard_reload_bound();
    EXPECT_EQ(memcard_is_present(0), 1);
    EXPECT_EQ(memcard_is_present(1), 0);

    EXPECT_EQ(memcard_format_file((dir / "fresh.mcd").c_str()), 0);
    const Bytes fresh = read_file(dir / "fresh.mcd");
    ASSERT_EQ(fresh.size(), 131072u);
    EXPECT_EQ(fresh[0], 'M');
    EXPECT_EQ(memcard_format_file(""), -1);
}

}  // namespace
