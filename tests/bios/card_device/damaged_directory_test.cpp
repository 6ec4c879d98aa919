// Damaged card directories through the memory-card device, as a guest program
// meets them: chains that share a block, two chains into one last entry, the
// delete of either file of such a pair, and directory frames that fail their
// checksum in the asynchronous load. The directory is loaded at boot (the
// synchronous load of the start-up) and again through A(ACh) (the
// asynchronous load). No frame of another file is ever written, and every
// file that was readable stays readable after the directory is loaded again.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "bios/card_device/card_device_fixture.h"

namespace bios_test {
namespace {

class DamagedDirectory : public CardDevice {
protected:
    // The asynchronous directory load of port 0x00 through A(ACh), run to its
    // good end (the card event 0x0004).
    void async_load() {
        const Out o = run({{kcall(0xA0, 0xAC), 0x00}}, {{0xF4000001u, 0x0004}}, 1, 300);
        EXPECT_EQ(o.v0[0], 1u) << "the load started";
        EXPECT_GE(ram32(kLog), 1u) << "the load ended well";  // the events of earlier runs stay open
        EXPECT_EQ(ram32(kState), 0u);
        EXPECT_EQ(ram32(0x4C80), 0u) << "no load phase left";
    }
    // The new file NAME of `blocks` blocks, created, and the first frame of
    // each of its blocks written.
    std::vector<Call> create_and_fill(const std::string& name, u32 blocks) {
        std::vector<Call> calls = {open(text("bu00:" + name), create(blocks))};
        for (u32 b = 0; b < blocks; ++b) {
            calls.push_back(seek(kFd, 8192 * b));
            calls.push_back(write(kFd, kOut, 128));
        }
        calls.push_back(close(kFd));
        return calls;
    }
};

// A file that must survive the case: its entries in chain order (the frames
// of their directory entries and blocks are never written), and the number of
// its leading blocks that read back as they are on the card (0: the file has
// no readable name left, only its blocks are kept).
struct Kept {
    std::string name;
    std::vector<u32> chain;
    u32 readable;
};

TEST_F(DamagedDirectory, NoFileOverwritesOrLosesAnother) {
    using card_image::entry;
    using card_image::Image;
    struct Case {
        const char* name;
        std::function<void(Image&)> damage;
        std::function<std::vector<Call>()> act;  // after the loads at boot and through A(ACh)
        std::vector<Kept> kept;
    };
    // Two files into one last entry: PAIRA 0 -> 2, PAIRB 1 -> 2.
    const auto pair = [](Image& a) {
        entry(a, 0, 0x51, 2 * 8192, 2, "PAIRA");
        entry(a, 2, 0x53, 0, -1, "");
        entry(a, 1, 0x51, 2 * 8192, 2, "PAIRB");
    };
    const std::vector<Case> cases = {
        {"shared middle block",
         [](Image& a) {
             entry(a, 0, 0x51, 3 * 8192, 1, "KEEP");
             entry(a, 1, 0x52, 0, 2, "");
             entry(a, 2, 0x53, 0, -1, "");
             entry(a, 5, 0x51, 3 * 8192, 1, "OTHER");  // its second block is KEEP's
         },
         [this] {
             return std::vector<Call>{open(text("bu00:OTHER"), 2), seek(kFd, 8192), write(kFd, kOut, 128),
                                      seek(kFd, 2 * 8192), write(kFd, kOut, 128), close(kFd)};
         },
         {{"KEEP", {0, 1, 2}, 3}, {"OTHER", {5}, 1}}},
        {"a chain into another file's first entry",
         [](Image& a) {
             entry(a, 0, 0x51, 2 * 8192, 3, "KEEP");
             entry(a, 3, 0x53, 0, -1, "");
             entry(a, 6, 0x51, 3 * 8192, 7, "OTHER");
             entry(a, 7, 0x52, 0, 0, "");  // its third block would be KEEP's first
         },
         [this] {
             return std::vector<Call>{open(text("bu00:OTHER"), 2), seek(kFd, 2 * 8192), write(kFd, kOut, 128),
                                      close(kFd)};
         },
         {{"KEEP", {0, 3}, 2}, {"OTHER", {6, 7}, 2}}},
        {"two chains into one last entry", pair,
         [this] {
             return std::vector<Call>{open(text("bu00:PAIRB"), 2), seek(kFd, 8192), write(kFd, kOut, 128), close(kFd)};
         },
         {{"PAIRA", {0, 2}, 2}, {"PAIRB", {1}, 1}}},
        {"delete of the second of the pair, then a create", pair,
         [this] {
             std::vector<Call> calls = {{kcall(0xB0, 0x45), text("bu00:PAIRB")}};
             const std::vector<Call> fill = create_and_fill("NEW", 13);  // every entry it may take
             calls.insert(calls.end(), fill.begin(), fill.end());
             return calls;
         },
         {{"PAIRA", {0, 2}, 2}}},
        {"delete of the first of the pair", pair,
         [this] { return std::vector<Call>{{kcall(0xB0, 0x45), text("bu00:PAIRA")}}; }, {{"PAIRB", {1}, 1}}},
        {"bad checksums in the asynchronous load, then a create",
         [](Image& a) {
             entry(a, 0, 0x51, 3 * 8192, 1, "MIDDLE");
             entry(a, 1, 0x52, 0, 2, "");
             entry(a, 2, 0x53, 0, -1, "");
             entry(a, 4, 0x51, 8192, -1, "FIRST");
             a[2 * 128 + 40] ^= 1;  // entry 1's frame: MIDDLE's link to its last block is lost
             a[5 * 128 + 40] ^= 1;  // entry 4's frame: FIRST's name is lost
         },
         [this] { return create_and_fill("NEW", 11); },  // every entry it may take
         {{"MIDDLE", {0, 1, 2}, 2}, {"", {4}, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_machine();
        Image card = data_card();
        c.damage(card);
        insert(card, nullptr);
        boot();
        async_load();
        std::set<int> protected_frames;
        for (const Kept& k : c.kept)
            for (u32 e : k.chain) {
                protected_frames.insert((int)e + 1);
                for (u32 f = 0; f < 64; ++f) protected_frames.insert((int)(64 * (e + 1) + f));
            }
        const u32 mark = txn_mark();
        const Out acted = run(c.act());
        const std::vector<int> written = sectors(txns_since(mark, 'W'));
        for (int f : written) EXPECT_EQ(protected_frames.count(f), 0u) << "frame " << f << " of a kept file written";
        for (int f : protected_frames)
            if (f >= 64) {
                EXPECT_EQ(card_frame(0, (u32)f), pattern((u32)f)) << "frame " << f;
            }
        EXPECT_NE(acted.v0[0], 0xFFFFFFFFu) << "the case's first call was served";

        // Loaded again, every kept file reads its blocks from its own frames.
        async_load();
        for (const Kept& k : c.kept) {
            if (k.readable == 0) continue;
            SCOPED_TRACE(k.name);
            std::vector<Call> calls = {open(text("bu00:" + k.name), 1)};
            for (u32 b = 0; b < k.readable; ++b) {
                calls.push_back(seek(kFd, 8192 * b));
                calls.push_back(read(kFd, kIn + 128 * b, 128));
            }
            calls.push_back(close(kFd));
            const Out o = run(calls);
            EXPECT_EQ(o.v0[0], kFd) << "the file is there";
            if (o.v0[0] != kFd) continue;
            for (u32 b = 0; b < k.readable; ++b) {
                EXPECT_EQ(o.v0[2 + 2 * b], 128u) << "block " << b;
                EXPECT_EQ(bytes(kIn + 128 * b, 128), pattern(64 * (k.chain[b] + 1))) << "block " << b;
            }
        }
    }
}

}  // namespace
}  // namespace bios_test
