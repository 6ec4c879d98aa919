// The memory-card file system on the real card requests: the card driver
// initialised, pads and the card service started, every frame moved by the
// driver's vertical-blank service and the real serial port to and from card
// files written by card_image.h, the reports reaching the file system through
// the A0 table as the kernel image holds it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "bios/pad_service/pad_machine.h"
#include "card_image.h"
#include "devices/sio/memcard.h"
#include "devices/sio/sio.h"

namespace bios_test {
namespace {

constexpr u32 kRx0 = 0x80170000u, kRx1 = 0x80170100u, kOn = 0x80187A00u, kMarks = 0x801A0000u;

card_image::Image sample_card() {
    card_image::Image img = card_image::formatted();
    card_image::entry(img, 0, 0x51, 16384, 1, "SAVE1");
    card_image::entry(img, 1, 0x53, 0, -1, "");
    card_image::entry(img, 5, 0x52, 0, -1, "STRAY");
    card_image::entry(img, 9, 0x51, 16384, 99, "CRAFTED");
    card_image::broken(img, 3, 500);
    return img;
}

class CardFsEndToEnd : public PadMachine {
protected:
    void cards(const card_image::Image& first, const card_image::Image* second) {
        const std::string p1 = card_dir + "/card1.mcd", p2 = card_dir + "/card2.mcd";
        std::ofstream(p1, std::ios::binary).write(reinterpret_cast<const char*>(first.data()), (std::streamsize)first.size());
        if (second)
            std::ofstream(p2, std::ios::binary)
                .write(reinterpret_cast<const char*>(second->data()), (std::streamsize)second->size());
        const MemcardSlotConfig cfg{p1.c_str(), 1, p2.c_str(), second ? 1 : 0};
        memcard_init_slots(card_dir.c_str(), &cfg);
        sio_init();
    }
    // The calls after interrupts on, pads and the card service started.
    std::vector<u32> run_fs(const std::vector<Call>& calls, u32 frames = 0) {
        if (!started_) driver_initialised();
        started_ = true;
        const u32 on[4] = {0x24040002u, 0x0000000Cu, 0x03E00008u, 0};  // li a0, 2; syscall; jr ra
        for (u32 i = 0; i < 4; ++i) poke32(kOn + 4 * i, on[i]);
        std::vector<Call> all = {{kOn}, {kcall(0xB0, 0x12), kRx0, 34, kRx1, 34}, {kcall(0xB0, 0x13)},
                                 {kcall(0xB0, 0x4B)}};
        all.insert(all.end(), calls.begin(), calls.end());
        std::vector<u32> r = run_pad_driver(all, frames);
        return std::vector<u32>(r.begin() + 4, r.end());
    }
    bool started_ = false;
    u32 entry_word(u32 p, u32 e, u32 off) const { return ram32(0x4E28 + 0x1E0 * p + 32 * e + off); }
};

TEST_F(CardFsEndToEnd, StartUpWithOneCard) {
    const card_image::Image img = sample_card();
    cards(img, nullptr);
    for (u32 i = 0; i < 480; i += 4) poke32(0x80005008u + i, 0x77);
    EXPECT_EQ(run_fs({{0xBFC00C48u}}), std::vector<u32>{0});
    EXPECT_EQ(entry_word(0, 0, 0), 0x51u);
    EXPECT_EQ(entry_word(0, 0, 4), 16384u);
    EXPECT_EQ(entry_word(0, 1, 0), 0x53u);
    EXPECT_EQ(entry_word(0, 5, 0), 0xA0u);
    EXPECT_EQ(entry_word(0, 9, 0), 0x51u);
    EXPECT_EQ(ram32(0x4C88 + 12), 500u);
    EXPECT_EQ(card_frame(0, 63), card_frame(0, 0));
    for (u32 i = 0; i < 480; i += 4) EXPECT_EQ(ram32(0x5008 + i), 0u) << i;
    for (u32 j = 0; j < 20; ++j) EXPECT_EQ(ram32(0x4CD8 + 4 * j), 0xFFFFFFFFu);
    EXPECT_EQ(ram32(0x4BA4), 0u);
    EXPECT_EQ(ram32(0x4BA8), 0u);
}

TEST_F(CardFsEndToEnd, FormatAndCommit) {
    card_image::Image old = sample_card();  // the card holds files before its format
    for (u32 i = 36 * 128; i < 131072; ++i) old[i] = 0x55;
    cards(old, nullptr);
    for (u32 i = 0; i < 15; ++i) poke32(kMarks + 4 * i, i == 3 ? 0x51u : i == 7 ? 0x52u : 0);
    std::vector<u32> r = run_fs({{0xBFC006C8u, 0x00}});
    EXPECT_EQ(r, std::vector<u32>{1});
    std::vector<u8> header(128, 0), dir(128, 0), list(128, 0);
    header[0] = 0x4D, header[1] = 0x43, header[127] = 0x0E;
    dir[0] = 0xA0, dir[8] = dir[9] = 0xFF, dir[127] = 0xA0;
    for (int i : {0, 1, 2, 3, 8, 9}) list[i] = 0xFF;
    EXPECT_EQ(card_frame(0, 0), header);
    for (u32 n = 1; n <= 15; ++n) EXPECT_EQ(card_frame(0, n), dir) << n;
    for (u32 n = 16; n < 36; ++n) EXPECT_EQ(card_frame(0, n), list) << n;
    EXPECT_EQ(card_frame(0, 36), std::vector<u8>(128, 0x55));
    // A two-block file in entries 3 and 7, committed: frame 8, then frame 4.
    const u32 e3 = 0x80004E28u + 3 * 32, e7 = 0x80004E28u + 7 * 32;
    poke32(e3, 0x51);
    poke32(e3 + 4, 16384);
    poke32(e3 + 8, 7 | 'N' << 16);
    poke32(e7, 0x53);
    poke32(e7 + 8, 0xFFFF);
    r = run_fs({{0xBFC0175Cu, 0x00, kMarks}});
    EXPECT_EQ(r, std::vector<u32>{0});
    EXPECT_EQ(card_frame(0, 4)[0], 0x51u);
    EXPECT_EQ(card_frame(0, 4)[10], 'N');
    EXPECT_EQ(card_frame(0, 8)[0], 0x53u);
    EXPECT_EQ(card_frame(0, 8)[8], 0xFFu);
    // Read back by the directory load.
    r = run_fs({{0xBFC00894u, 0x00}});
    EXPECT_EQ(r, std::vector<u32>{1});
    EXPECT_EQ(entry_word(0, 3, 0), 0x51u);
    EXPECT_EQ(entry_word(0, 7, 0), 0x53u);
}

TEST_F(CardFsEndToEnd, LoadStartDrivenByTheDriversReports) {
    card_image::Image img = sample_card();
    card_image::entry(img, 4, 0x51, 8192, -1, "FOUR");
    img[5 * 128 + 100] ^= 1;  // directory frame 5 fails its checksum
    cards(img, nullptr);
    const u32 good = open_event(0xF4000001u, 0x0004), bad = open_event(0xF4000001u, 0x8000),
              fresh = open_event(0xF4000001u, 0x2000);
    // The synchronous load (its header read pardoned, its copy to frame 63
    // written) fails on frame 5 and leaves the cache zeroed.
    EXPECT_EQ(run_fs({{0xBFC00894u, 0x00}}, 2), std::vector<u32>{0});
    EXPECT_EQ(card_frame(0, 63), card_frame(0, 0));
    // The asynchronous load skips frame 5 and runs to its end, one frame per report.
    EXPECT_EQ(run_fs({{kcall(0xA0, 0xAC), 0x00}}, 240), std::vector<u32>{1});
    EXPECT_EQ(ram32(good), 0x4000u) << "the load ended well";
    EXPECT_EQ(ram32(bad), 0x2000u);
    EXPECT_EQ(ram32(fresh), 0x2000u);
    EXPECT_EQ(ram32(0x4BA4), 0u);
    EXPECT_EQ(ram32(0x4C80), 0u);
    EXPECT_EQ(entry_word(0, 0, 0), 0x51u);
    EXPECT_EQ(entry_word(0, 4, 0), 0xFFu) << "its entry is held unusable";
    EXPECT_EQ(entry_word(0, 5, 0), 0x52u) << "a middle entry is kept beside an unusable one";
    EXPECT_EQ(ram32(0x4C88 + 12), 500u);
}

}  // namespace
}  // namespace bios_test
