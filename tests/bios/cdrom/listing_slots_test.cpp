// Directory listings and open files side by side: first file (B(42h)) keeps
// a descriptor for its search, which the descriptor allocation must not hand
// to an open file while the listing runs; otherwise a later listing rewrites
// the open file's unit and device, or a listing of an unknown device closes
// it. With no listing running, programs get all sixteen descriptors.
#include <gtest/gtest.h>

#include "bios/cdrom/cdrom_machine.h"

namespace bios_test {
namespace {

class ListingSlots : public CdromMachine {
protected:
    std::string big_sector(u32 n) const {
        for (const DiscFile& f : disc_files())
            if (f.path == "BIG.DAT") return f.data.substr(2048 * n, 2048);
        return {};
    }
};

// open BIG.DAT, read its first sector, a listing between, read its second.
TEST_F(ListingSlots, AnOpenFileReadsOnWhateverIsListedBetweenItsReads) {
    struct Row {
        const char* what;
        std::string between;  // the listing's path
        bool registers_cards;
    } rows[] = {
        {"a listing of the disc", "cdrom:\\MANY\\*", false},
        {"a listing of an unknown device", "nodev:*", false},
        {"a listing of the card device", "bu00:*", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        reset();
        start();
        std::vector<Call> calls;
        if (r.registers_cards) calls.push_back(A(0x97));  // the card device beside the CD-ROM
        const size_t first = calls.size();
        calls.insert(calls.end(), {
                                      B(0x42, text(0, "cdrom:\\*"), kEntry),        // +0 list
                                      B(0x32, text(1, "cdrom:\\BIG.DAT;1"), 1),     // +1 open
                                      B(0x34, 0, kBuffer, 2048),                    // +2 read
                                      B(0x42, text(2, r.between), kEntry + 0x40),   // +3 list again
                                      B(0x34, 0, kBuffer + 2048, 2048),             // +4 read
                                      B(0x36, 0),                                   // +5 close
                                  });
        // The open file's descriptor: the number open gives is the one read uses.
        calls[first + 2].a0 = calls[first + 4].a0 = calls[first + 5].a0 = 0;
        const std::vector<Out> out = run(calls);
        ASSERT_NE(out[first].v0, 0u) << "the first listing";
        const u32 fd = out[first + 1].v0;
        ASSERT_EQ(fd, 0u) << "open took descriptor 0";
        EXPECT_EQ(out[first + 2].v0, 2048u);
        EXPECT_EQ(out[first + 4].v0, 2048u) << "errno " << out[first + 4].errno_word;
        EXPECT_EQ(out[first + 5].v0, 0u) << "closed as an open file";
        EXPECT_TRUE(guest_bytes(kBuffer, 2048) == big_sector(0)) << "the first sector's bytes";
        EXPECT_TRUE(guest_bytes(kBuffer + 2048, 2048) == big_sector(1)) << "the second sector's bytes";
        EXPECT_NE(ram32(0x4BF4), kDesc) << "the search does not hold the open file's descriptor";
    }
}

// list, open, then a listing with its next files: the open file's descriptor
// words stay as open left them.
TEST_F(ListingSlots, ListingsLeaveTheOpenFilesDescriptorAlone) {
    start();
    const std::vector<Out> before = run({B(0x42, text(0, "cdrom:\\MANY\\*"), kEntry),
                                         B(0x32, text(1, "cdrom:\\HUNDRED.BIN;1"), 1)});
    ASSERT_NE(before[0].v0, 0u);
    ASSERT_EQ(before[1].v0, 0u);
    std::vector<u32> words;
    for (u32 w = 0; w < 44; w += 4) words.push_back(ram32(kDesc + w));
    const std::vector<Out> after = run({B(0x42, text(0, "cdrom:\\MANY\\*"), kEntry), B(0x43, kEntry + 0x40),
                                        B(0x43, kEntry + 0x80)});
    EXPECT_NE(after[0].v0, 0u);
    EXPECT_NE(after[1].v0, 0u);
    EXPECT_NE(after[2].v0, 0u);
    for (u32 w = 0; w < 44; w += 4) EXPECT_EQ(ram32(kDesc + w), words[w / 4]) << "word +" << w;
    const std::vector<Out> read = run({B(0x34, 0, kBuffer, 2048)});
    EXPECT_EQ(read[0].v0, 100u);
}

// Sixteen files of MANY open at once with no listing running, then a listing
// while fifteen are open: every open file reads its own bytes, the listing
// neither takes nor changes their descriptors, and once it has run to its end
// descriptor 15 opens a sixteenth file. A listing while all sixteen are open
// finds no free descriptor (24) and leaves them alone.
TEST_F(ListingSlots, ProgramsGetSixteenDescriptorsAndListingsLeaveOpenFilesReadable) {
    const auto name = [](u32 k) {
        char n[32];
        std::snprintf(n, sizeof n, "cdrom:\\MANY\\F%02u.TXT;1", k);
        return std::string(n);
    };
    const auto body = [](u32 k) {
        char n[24];
        std::snprintf(n, sizeof n, "file F%02u.TXT", k);
        return std::string(n);
    };
    struct Row {
        const char* what;
        u32 open_first;  // files opened before the listing
        bool listing;
        bool lists;      // false: the listing finds no free descriptor
    } rows[] = {
        {"sixteen files, no listing", 16, false, false},
        {"a listing while fifteen are open", 15, true, true},
        {"a listing while sixteen are open", 16, true, false},
    };
    // Entries of a listing run to its end (0 within the calls given).
    const auto listed = [](const std::vector<Out>& out, size_t at) {
        u32 n = 0;
        while (at + n < out.size() && n <= 50 && out[at + n].v0 != 0) ++n;
        return n;
    };
    std::vector<Call> alone = {B(0x42, text(20, "cdrom:\\MANY\\*"), kEntry)};
    for (u32 n = 0; n < 50; ++n) alone.push_back(B(0x43, kEntry));
    start();
    const u32 entries = listed(run(alone), 0);
    ASSERT_GT(entries, 16u);
    ASSERT_LT(entries, 51u) << "the listing ends";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        reset();
        start();
        std::vector<Call> calls;
        for (u32 k = 0; k < r.open_first; ++k) calls.push_back(B(0x32, text(k, name(k)), 1));
        const size_t list_at = calls.size();
        if (r.listing) {
            calls.push_back(B(0x42, text(20, "cdrom:\\MANY\\*"), kEntry));
            for (u32 n = 0; n < 50; ++n) calls.push_back(B(0x43, kEntry));
        }
        const size_t read_at = calls.size();
        for (u32 k = 0; k < r.open_first; ++k) calls.push_back(B(0x34, k, kBuffer + 0x800 * k, 2048));
        // After a listing that ran to its end, descriptor 15 opens a file.
        const bool sixteenth = r.listing && r.lists;
        if (sixteenth) calls.push_back(B(0x32, text(15, name(15)), 1));
        const std::vector<Out> out = run(calls);
        for (u32 k = 0; k < r.open_first; ++k) {
            EXPECT_EQ(out[k].v0, k) << "open " << k << ", errno " << out[k].errno_word;
            EXPECT_EQ(out[read_at + k].v0, (u32)body(k).size()) << "read " << k << ", errno "
                                                                 << out[read_at + k].errno_word;
            EXPECT_EQ(guest_bytes(kBuffer + 0x800 * k, (u32)body(k).size()), body(k)) << "file " << k;
        }
        if (r.listing) {
            // As many entries as with no file open, or none.
            if (r.lists) {
                EXPECT_EQ(listed(out, list_at), entries);
            } else {
                EXPECT_EQ(out[list_at].v0, 0u);
                EXPECT_EQ(out[list_at].errno_word, 24u) << "no free descriptor";
            }
            EXPECT_EQ(ram32(0x4BF4), 0u) << "no listing runs any more";
        }
        if (sixteenth) {
            EXPECT_EQ(out.back().v0, 15u) << "errno " << out.back().errno_word;
        }
    }
}

}  // namespace
}  // namespace bios_test
