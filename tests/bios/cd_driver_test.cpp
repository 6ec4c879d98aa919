// The kernel CD-ROM driver against the real CD-ROM controller and DMA channel
// 3, driven by a MIPS program through the A0 table (tests/guest/bios/
// cd_driver.c) on discs made here: an ISO from xorriso and the same as a
// Mode 1 BIN/CUE.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bios/bios_machine.h"
#include "devices/cdrom/cdrom.h"
#include "devices/disc/disc_fixtures.h"

namespace bios_test {
namespace {

// The guest reads its parameter words at kParams and leaves its result words at kResults. kLog
// holds a count followed by four-word records. kBuffer works out as 0x80160000, so the two sectors
// read there end at 0x80161000, well below the parameters.
constexpr u32 kParams = 0x80180000u, kResults = 0x80190000u, kLog = 0x801A0000u, kBuffer = 0x80100000u + 0x60000u;

// Mirrors one 16-byte guest log record word for word, so the field order has to match the order in
// which log() reads them.
struct Delivery {
    u32 spec, state, dma_countdown, sectors_left;
};

class CdDriver : public BiosMachine {
protected:
    void TearDown() override { cdrom_init("/nonexistent/none.bin"); }
    void insert(const std::string& path) {
        cdrom_init(nullptr);
        cdrom_init(path.c_str());
    }
    void eject() { cdrom_init("/nonexistent/none.bin"); }
    u32 result(u32 i) const { return ram32(kResults + 4 * i); }
    // The first word is the record count, so record k starts at kLog + 4 + 16 * k; record 1 is at
    // kLog + 20. The cap of 60 bounds the walk when the count word holds garbage.
    std::vector<Delivery> log() const {
        std::vector<Delivery> out;
        const u32 n = ram32(kLog);
        for (u32 k = 0; k < n && k < 60; ++k) {
            const u32 e = kLog + 4 + 16 * k;
            out.push_back({ram32(e), ram32(e + 4), ram32(e + 8), ram32(e + 12)});
        }
        return out;
    }
    // Only the words passed in are written, starting at word 0; a shorter list leaves the later
    // parameter words as they were in RAM. A failed assertion here returns from this helper alone,
    // and the calling test goes on to its own checks.
    void run(const std::vector<u32>& params) {
        for (size_t i = 0; i < params.size(); ++i) poke32(kParams + 4 * (u32)i, params[i]);
        ASSERT_EQ(run_program(GUEST_PROGRAM_BIOS_CD_DRIVER_EXE), 0x600Du);
    }
    // Expected data comes from the ISO image whichever form is inserted, because Mode 1 user data
    // is the same 2,048 bytes in both. Sector 16 starts at byte 32,768.
    std::vector<u8> disc_sectors(u32 first, u32 count) {
        const std::vector<u8> iso = disc_test::read_all(disc_test::iso_path());
        EXPECT_GE(iso.size(), (size_t)(first + count) * 2048);
        return std::vector<u8>(iso.begin() + first * 2048, iso.begin() + (first + count) * 2048);
    }
    std::vector<u8> ram_bytes(u32 a, u32 n) const {
        std::vector<u8> v;
        for (u32 i = 0; i < n; ++i) v.push_back(ram8(a + i));
        return v;
    }
};

// The initialisation, a position and a read of sectors 16 and 17, on the
// ISO and on the same disc as BIN/CUE.
TEST_F(CdDriver, ReadsSectorsByDmaWithItsEventsInOrder) {
    struct Case {
        const char* name;
        std::string path;
    };
    for (const Case& c : {Case{"ISO", disc_test::iso_path()}, Case{"BIN/CUE", disc_test::mode1_cue()}}) {
        SCOPED_TRACE(c.name);
        reset();
        insert(c.path);
        // Minute, second and frame are BCD, with 75 frames to the second and a 150-frame lead-in:
        // 2 * 75 + 16 - 150 gives sector 16.
        poke_bytes(0x801B0020u, {0x00, 0x02, 0x16});  // 00:02:16, sector 16
        run({1, 0x801B0020u, 2, kBuffer, 0x80, 0x20, 0});
        EXPECT_EQ(result(0), 0u) << "install: what the enqueue returns";
        EXPECT_EQ(result(1), 0x5EB8u) << "priority 0 starts with the DMA record";
        EXPECT_EQ(ram32(0x5EB8), 0x5EC8u) << "then the CD record";
        EXPECT_EQ(result(2), 1u) << "A(95h) at its first call";
        EXPECT_EQ(result(3), 0x9099u);
        EXPECT_EQ(result(4), 1u);
        EXPECT_EQ(result(5), 1u);
        EXPECT_EQ(result(6), 0xFFFFu);
        EXPECT_EQ(result(7), 1u) << "position accepted";
        EXPECT_EQ(result(8), 1u) << "the seek ended with 0x20";
        EXPECT_EQ(result(9), 0xFFFFu);
        EXPECT_EQ(result(10), 1u) << "read accepted";
        EXPECT_EQ(result(11), 0xFEu);
        EXPECT_EQ(result(12), 0xF6u) << "mode 0x80 reads with command 0x06";
        EXPECT_EQ(result(15), 1u) << "the pause's completion came";
        EXPECT_EQ(result(16), 0xFFFFu);
        EXPECT_EQ(ram_bytes(kBuffer, 4096), disc_sectors(16, 2)) << "the disc's sectors 16 and 17";
        EXPECT_EQ(ram32(0x5EF4), kBuffer + 4096) << "the buffer advanced two sectors";
        // The deliveries after the read start: 0x10 once both DMAs are done
        // (countdown 0), 0x20 after the pause (state 0x0FFF ended).
        std::vector<Delivery> events = log();
        // Sizes are asserted before indexing, since reading past the end of the vector would be
        // undefined. With the seek's record at index 0 set aside, exactly two records must remain,
        // so an extra delivery fails the test as surely as a missing one.
        ASSERT_GE(events.size(), 3u);
        std::vector<Delivery> after;
        for (size_t k = 1; k < events.size(); ++k) after.push_back(events[k]);
        ASSERT_EQ(after.size(), 2u);
        EXPECT_EQ(after[0].spec, 0x10u);
        EXPECT_EQ(after[0].dma_countdown, 0u);
        EXPECT_EQ(after[0].sectors_left, 0u);
        EXPECT_EQ(after[1].spec, 0x20u);
        // The state word is already back at 0xFFFF when 0x20 is delivered, so a listener woken by
        // the event finds the driver idle.
        EXPECT_EQ(after[1].state, 0xFFFFu);
        EXPECT_EQ(events[0].spec, 0x20u) << "the seek's completion";
    }
}

TEST_F(CdDriver, ReadModeBit8SendsCommand1B) {
    insert(disc_test::iso_path());
    poke_bytes(0x801B0020u, {0x00, 0x02, 0x16});
    // 0x1A0 is bits 8, 7 and 5. Bit 8 is what separates it from the 0x80 of the plain read, which
    // goes out as command 0x06.
    run({1, 0x801B0020u, 1, kBuffer, 0x1A0, 0x20, 0});
    EXPECT_EQ(result(10), 1u);
    EXPECT_EQ(result(12), 0xFBu);
    EXPECT_EQ(result(15), 1u);
    // The size is kept in words: 0x249 is 585, and 585 * 4 = 2,340 bytes. The buffer pointer
    // therefore moves by that amount for one sector instead of 2,048.
    EXPECT_EQ(ram32(0x5F04), 0x249u) << "2,340-byte sectors";
    EXPECT_EQ(ram32(0x5EF4), kBuffer + 0x249 * 4);
    EXPECT_EQ(ram32(0x5EF0), 0x1A0u);
}

// Without a disc the controller answers the read command with an error: the
// driver resets it once and ends with 0x8000.
TEST_F(CdDriver, AnErrorAnswerResetsTheControllerOnce) {
    eject();
    run({1, 0, 1, kBuffer, 0x80, 0x8000, 1});
    EXPECT_EQ(result(2), 1u) << "the reset itself is answered without a disc";
    EXPECT_EQ(result(10), 1u);
    EXPECT_EQ(result(15), 1u) << "0x8000 delivered";
    EXPECT_EQ(result(16), 0xFFFFu);
    EXPECT_EQ(result(17), 0u) << "reset-retry flag cleared";
    // Only bit 0 is compared, as other bits of the status byte may be set alongside it.
    EXPECT_EQ(ram8(0x5EED) & 0x01, 0x01u) << "the error status byte";
    std::vector<Delivery> events = log();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().spec, 0x8000u);
    EXPECT_EQ(events.back().state, 0xFFFFu);
    // The whole log is searched, so a completed seek would fail this too; the position address
    // passed above is 0.
    for (const Delivery& d : events) EXPECT_NE(d.spec, 0x20u) << "the read was abandoned";
}

TEST_F(CdDriver, ASecondErrorDuringTheRecoveryEndsItAtOnce) {
    eject();
    // Same parameters as the single-error test except for the first word, which selects the
    // guest's other scenario.
    run({2, 0, 1, kBuffer, 0x80, 0x8000, 1});
    EXPECT_EQ(result(13), 0x0DDDu) << "the recovery reset was outstanding";
    EXPECT_EQ(result(14), 1u) << "with the reset-retry flag set";
    EXPECT_EQ(result(15), 1u) << "0x8000 delivered";
    EXPECT_EQ(result(16), 0xFFFFu);
    EXPECT_EQ(result(17), 0u);
    // Counts the 0x8000 deliveries over the whole log: two errors must still be reported to the
    // listener as one.
    u32 resets = 0;
    for (const Delivery& d : log()) resets += d.spec == 0x8000u;
    EXPECT_EQ(resets, 1u);
}

TEST_F(CdDriver, StatusQueryAndRefusals) {
    insert(disc_test::iso_path());
    // Here the first word selects a scenario with its own result layout, so slots such as 9 and 12
    // mean something different from the read tests.
    run({3});
    EXPECT_EQ(result(7), 1u);
    EXPECT_EQ(result(8), 1u);
    EXPECT_EQ(result(9), 0x02u) << "the drive status byte: motor on";
    EXPECT_EQ(result(10), 1u) << "read of one sector accepted";
    EXPECT_EQ(result(11), 0u) << "status query while busy";
    EXPECT_EQ(result(12), 0u) << "position while busy";
    EXPECT_EQ(result(13), 0u) << "mode while busy";
    EXPECT_EQ(result(14), 1u);
    // 0xEE here and 0x1234 below are marker values: finding them intact shows that the refused
    // call returned before touching its output.
    EXPECT_EQ(result(15), 0xEEu) << "the refused query wrote nothing";
    EXPECT_EQ(result(16), 0u) << "read of -1 sectors";
    EXPECT_EQ(result(17), 0x1234u) << "... writes nothing";
    EXPECT_EQ(result(18), 0u) << "position with the parameter FIFO full";
    EXPECT_EQ(result(19), 0u) << "mode with the FIFO full";
    EXPECT_EQ(result(20), 0x1A0u) << "... keeps the mode word";
    EXPECT_EQ(result(21), 0u) << "read with the FIFO full";
    // Unlike the mode call, a read refused for a full FIFO has already changed the driver's words.
    // A return of 0 therefore does not mean that nothing was stored.
    EXPECT_EQ(result(22), 3u) << "... after its words were stored";
    EXPECT_EQ(result(23), 0x246u);
    EXPECT_EQ(result(24), 0xFFFFu) << "the state stays idle";
    EXPECT_EQ(result(25), 1u);
}

}  // namespace
}  // namespace bios_test
