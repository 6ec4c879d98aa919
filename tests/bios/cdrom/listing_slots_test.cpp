// Directory listings and open files side by side: first file (B(42h)) keeps
// a descriptor for its search, which the descriptor allocation must never
// hand to an open file; otherwise a later listing rewrites the open file's
// unit and device, or a listing of an unknown device closes it.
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

}  // namespace
}  // namespace bios_test
