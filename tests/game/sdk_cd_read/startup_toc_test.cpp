// The CD library's initialisation and table-of-contents read: against the
// real controller with the stand-in BIN/CUE (data track and two CD-audio
// tracks), and with the drive's answers played for the failures.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "sdk_cd/real_fixture.h"

namespace game_test {
namespace {

// Two sources of drive answers are used. The RealController tests run the guest library against
// the emulated drive and check the table, the sector bytes and the DMA register writes. The
// StartupToc tests replace the command issue or the hardware start with a lambda that sets the
// result registers, so that a chosen call can fail. Guest memory is filled with 0xEE before most
// reads, which makes untouched bytes visible.
constexpr u32 kInit = 0x8002ECA8u, kToc = 0x8002EA58u, kTable = 0x80100000u;

// Packs two decimal digits into a byte, for 0 to 99: 74 gives 7 << 4 | 4 = 0x74.
u8 bcd(u32 x) { return (u8)((x / 10) << 4 | (x % 10)); }

TEST_F(RealController, InitialisationAndTableOfContents) {
    EXPECT_EQ(run(kInit), 1u);
    EXPECT_EQ(ram32(kSyncCb), 0x8002ED74u);
    EXPECT_EQ(ram32(kReadyCb), 0x8002ED9Cu);
    EXPECT_EQ(ram32(0x80079740u), 0x8002EDC4u);
    EXPECT_EQ(ram32(0x80079744u), 0u);

    poke32(kDebug, 2);
    calls.clear();
    // Six words are filled but only four entries are expected, so a write just past the table's
    // end shows up in the comparison.
    for (u32 i = 0; i < 6; ++i) poke32(kTable + 4 * i, 0xEEEEEEEEu);
    EXPECT_EQ(run(kToc, {kTable}), 3u);
    // The tracks where the sheet puts them (minute and second), the lead-out
    // after the last sector.
    const u32 frames = (u32)(std::filesystem::file_size(std::string(ZENDREL_STANDIN_DIR) + "/zendrel-standin.bin") / 2352);
    // Disc time runs 150 frames (two seconds) ahead of the sector number, at 75 frames a second
    // and 4500 a minute. An end of 5000 would give minute 1 and second 66 % 60 = 6.
    const u32 end = frames + 150, t2 = track_start(2), t3 = track_start(3);
    ASSERT_EQ(track_start(1), 150u);
    // Entry 0 is the lead-out and entries 1 to 3 are the tracks. Each takes minute, second and a
    // zero; the fourth byte keeps its fill. Track 1 starts at frame 150, hence 00:02.
    const std::vector<u8> want = {bcd(end / 4500), bcd(end / 75 % 60), 0, 0xEE, 0x00, 0x02, 0, 0xEE,
                                  bcd(t2 / 4500), bcd(t2 / 75 % 60), 0, 0xEE, bcd(t3 / 4500), bcd(t3 / 75 % 60), 0,
                                  0xEE, 0xEE, 0xEE};
    EXPECT_EQ(bytes_at(kTable, 18), want);
    EXPECT_EQ(ram32(kSyncCb), 0x8002ED74u) << "the sync callback as before";
    std::vector<std::vector<u32>> lines;
    for (const GuestCall& c : calls)
        if (c.callee == kPrintf && c.a[0] != 0x8007B6C0u) lines.push_back({c.a[0], c.a[1], c.a[2]});  // not the hub's trace
    // The first line carries the first and last track, then one line per entry follows in table
    // order, with minute and second still in BCD.
    const std::vector<std::vector<u32>> expected = {{0x8007B278u, 1, 3},
                                                    {0x8007B288u, want[0], want[1]},
                                                    {0x8007B288u, 0x00, 0x02},
                                                    {0x8007B288u, want[8], want[9]},
                                                    {0x8007B288u, want[12], want[13]}};
    EXPECT_EQ(lines, expected);
    // Level 1: nothing printed on success.
    poke32(kDebug, 1);
    // Without this the level 2 lines recorded above would fail the check for silence.
    calls.clear();
    EXPECT_EQ(run(kToc, {kTable}), 3u);
    for (const GuestCall& c : calls) EXPECT_NE(c.callee, kPrintf) << std::hex << c.a[0];
}

// Sectors 16 and 17 read with mode 0xA0 (whole sectors from the header on):
// the header's 3 words, then the 512 data words, once by the transfer that
// waits and once by the transfer that is only started (its end waited for by
// the transfer wait).
TEST_F(RealController, SectorTransfers) {
    constexpr u32 kIssue = 0x80031E08u, kIssueNoWait = 0x80031F44u, kReadyWait = 0x80031DA8u;
    constexpr u32 kMode = 0x80100000u, kPos = 0x80100004u, kRes = 0x80100008u, kHead = 0x80100010u;
    constexpr u32 kData = 0x80101000u;
    std::ifstream f(std::string(ZENDREL_STANDIN_DIR) + "/zendrel-standin.iso", std::ios::binary);
    std::vector<u8> iso((std::istreambuf_iterator<char>(f)), {});
    ASSERT_GE(iso.size(), 18u * 2048);
    ASSERT_EQ(run(kStart), 0u);
    ctx.write32(0x1F8010F0u, 0x07654321u);  // DPCR: channel 3 off, the others set
    poke_bytes(kMode, {0xA0});
    // Minute, second and frame in BCD: 2 * 75 + 16 - 150 = sector 16.
    poke_bytes(kPos, {0x00, 0x02, 0x16, 0x00});
    ASSERT_EQ(run(kIssue, {0x0E, kMode, 0}), 1u);
    ASSERT_EQ(run(kIssueNoWait, {0x06, kPos}), 1u);
    for (u32 n = 0; n < 2; ++n) {
        ASSERT_EQ(run(kReadyWait, {0, kRes}), 1u) << "data ready " << n;
        // Cleared for each sector, so that the block register values collected below belong to
        // this sector's two transfers only.
        g_mmio.writes.clear();
        poke_bytes(kData, std::vector<u8>(2048, 0xEE));
        if (n == 0) {
            EXPECT_EQ(run(0x800321E8u, {kHead, 3}), 1u);
            EXPECT_EQ(run(0x800321E8u, {kData, 0x200}), 1u);
        } else {
            EXPECT_EQ(run(0x80032D28u, {kHead, 3}), 1u);
            // The header transfer must have ended before the next one programs the same DMA
            // channel, and the data transfer before its bytes are compared.
            EXPECT_EQ(run(0x80032E38u, {0}), 0u);
            EXPECT_EQ(run(0x80032D28u, {kData, 0x200}), 1u);
            EXPECT_EQ(run(0x80032E38u, {0}), 0u);
        }
        EXPECT_EQ(bytes_at(kHead, 4), (std::vector<u8>{0x00, 0x02, (u8)(0x16 + n), 0x02})) << n;
        EXPECT_EQ(bytes_at(kData, 2048),
                  std::vector<u8>(iso.begin() + (16 + n) * 2048, iso.begin() + (17 + n) * 2048)) << n;
        std::vector<u32> bcr;
        for (const IoWrite& w : g_mmio.writes)
            if (w.address == 0x1F8010B4u) bcr.push_back(w.value);
        // The high half is the block count and the low half the words per block: one block of 3
        // words, then one of 512.
        EXPECT_EQ(bcr, (std::vector<u32>{0x00010003u, 0x00010200u})) << n;
        // Each channel has four bits in DPCR. Channel 3's go from 4 to C: the enable bit 8 is
        // added and its priority 4 stays.
        EXPECT_EQ(ctx.read32(0x1F8010F0u), 0x0765C321u) << "channel 3 on, the rest kept";
        EXPECT_EQ(ctx.read8(kReg0) & 3u, 0u) << "index 0";
    }
    // A whole sector after its sync field: 0x249 words, header first.
    ASSERT_EQ(run(kReadyWait, {0, kRes}), 1u);
    g_mmio.writes.clear();
    EXPECT_EQ(run(0x800321E8u, {kData, 0x249}), 1u);
    EXPECT_EQ(bytes_at(kData, 4), (std::vector<u8>{0x00, 0x02, 0x18, 0x02}));
    EXPECT_EQ(bytes_at(kData + 12, 2048), std::vector<u8>(iso.begin() + 18 * 2048, iso.begin() + 19 * 2048));
    std::vector<u32> bcr;
    for (const IoWrite& w : g_mmio.writes)
        if (w.address == 0x1F8010B4u) bcr.push_back(w.value);
    EXPECT_EQ(bcr, (std::vector<u32>{0x00010249u}));
}

// The transfer that waits, left at every block end on the real drive.
TEST_F(RealController, WaitedTransferEveryBlockEnd) {
    constexpr u32 kData = 0x80101000u;
    every_block_end(
        "waited transfer",
        [&] {
            // A transfer uses up the sector held by the controller, so the setup rebuilds
            // everything from the reset to the data-ready wait.
            reset_game();
            cdrom_init(nullptr);
            cdrom_init(cue_.c_str());
            play(kPrintf, [](GameMachine&) {});
            play(kPuts, [](GameMachine&) {});
            ASSERT_EQ(run(0x8002943Cu), 0x800725A8u);
            ASSERT_EQ(run(kStart), 0u);
            // One poke serves two commands: the mode byte at +0 and the position at +4. Mode 0x80
            // lacks the whole-sector bit 0x20, so the data comes first, with no header to take
            // off.
            poke_bytes(0x80100000u, {0x80, 0, 0, 0, 0x00, 0x02, 0x16, 0x00});
            ASSERT_EQ(run(0x80031E08u, {0x0E, 0x80100000u, 0}), 1u);
            ASSERT_EQ(run(0x80031F44u, {0x06, 0x80100004u}), 1u);
            ASSERT_EQ(run(0x80031DA8u, {0, 0}), 1u);
            poke_bytes(kData, std::vector<u8>(2048, 0xEE));
        },
        [&] { run(0x800321E8u, {kData, 0x200}); },
        [&] {
            std::string out = std::to_string(v0());
            for (u8 b : bytes_at(kData, 2048)) out += std::to_string(b) + ",";
            return out;
        });
}

// Adds no members; it only gives these tests a suite name of their own.
class StartupToc : public CdLib {};

// The drive's answers to 13h and 14h played through the command issue.
TEST_F(StartupToc, TableOfContentsByAnswers) {
    // first and last are the BCD track numbers of the 13h answer. fail_at counts from that
    // command: 1 is 13h, 2 the lead-out query, 3 the first track.
    struct Case {
        const char* what;
        u8 first, last;
        u32 fail_at;  // the n-th command that fails (0: none)
        u32 debug;
        u32 v0;
        u32 entries;  // entries written
        std::vector<u32> formats;
    };
    // With fail_at 4, the lead-out and track 1 are already stored, so two entries remain although
    // v0 is 0. No entry line is expected there, since those are printed only after the last
    // answer. Tracks 9 to 12 give 4 tracks and 5 entries with the lead-out.
    const Case cases[] = {
        {"third 14h fails", 0x01, 0x03, 4, 2, 0, 2, {0x8007B278u, 0x8007B2A4u}},
        {"13h fails, level 1", 0x01, 0x03, 1, 1, 0, 0, {0x8007B2A4u}},
        {"fails at level 0: silent", 0x01, 0x03, 2, 0, 0, 0, {}},
        {"no tracks", 0x05, 0x04, 0, 2, 0, 1, {0x8007B278u, 0x8007B288u}},
        {"tracks 9 to 12 in BCD", 0x09, 0x12, 0, 0, 4, 5, {}},
        {"99 tracks stop at the table's 30 entries", 0x01, 0x99, 0, 0, 29, 30, {}},
    };
    for (const Case& c : cases) {
        setup_cd();
        poke32(kDebug, c.debug);
        poke32(kSyncCb, 0x8002ED74u);
        // Two words more than the 30 entries the table can hold, so that a store past its end
        // would be counted.
        for (u32 i = 0; i < 32; ++i) poke32(kTable + 4 * i, 0xEEEEEEEEu);
        u32 n = 0;
        std::vector<u32> sent;
        play(0x80032078u, [&](GameMachine&) {
            ++n;
            EXPECT_EQ(ram32(kSyncCb), 0u) << c.what << ": held off";
            const u32 cmd = ctx.gpr[4];
            // A 14h is logged as its track byte and other commands with 0x100 added, so 13h
            // becomes 0x113 and cannot be taken for a track.
            sent.push_back(cmd == 0x14 ? ram8(ctx.gpr[5]) : 0x100 | cmd);
            poke_bytes(ctx.gpr[6], {0x02, cmd == 0x13 ? c.first : (u8)n, cmd == 0x13 ? c.last : (u8)(n + 0x10)});
            ctx.gpr[2] = n == c.fail_at ? 0u : 1u;
        });
        EXPECT_EQ(run(kToc, {kTable}), c.v0) << c.what;
        // The callback has to be back after a failure too, not only after a full read.
        EXPECT_EQ(ram32(kSyncCb), 0x8002ED74u) << c.what;
        u32 written = 0;
        for (u32 i = 0; i < 32; ++i) written += ram32(kTable + 4 * i) != 0xEEEEEEEEu;
        EXPECT_EQ(written, c.entries) << c.what;
        std::vector<u32> formats;
        for (const GuestCall& g : calls)
            if (g.callee == kPrintf && (formats.empty() || formats.back() != g.a[0] || g.a[0] != 0x8007B288u))
                formats.push_back(g.a[0]);
        EXPECT_EQ(formats, c.formats) << c.what;
        if (std::string(c.what) == "tracks 9 to 12 in BCD") {
            // Track 00 asks for the lead-out. The count then goes from 09 to 10h, not 0Ah, as the
            // drive takes BCD.
            EXPECT_EQ(sent, (std::vector<u32>{0x113, 0x00, 0x09, 0x10, 0x11, 0x12}));
        }
    }
}

TEST_F(StartupToc, InitialisationAttempts) {
    struct Case {
        u32 fail_first;  // attempts whose hardware start fails
        u32 v0, attempts;
        bool message;
    };
    // Two failures are followed by a successful third attempt. With nine, the routine gives up
    // after five, prints one message and leaves the callback slot at 0.
    for (const Case c : {Case{0, 1, 1, false}, Case{2, 1, 3, false}, Case{9, 0, 5, true}}) {
        setup_cd();
        u32 n = 0;
        play(kStart, [&](GameMachine&) { ctx.gpr[2] = ++n <= c.fail_first ? (u32)-1 : 0u; });
        play(kVolume, [&](GameMachine&) { ctx.gpr[2] = 0; });
        poke32(kSyncCb, 0);
        EXPECT_EQ(run(kInit), c.v0);
        EXPECT_EQ(n, c.attempts);
        EXPECT_EQ(calls_to(kPrintf).size(), c.message ? 1u : 0u);
        EXPECT_EQ(ram32(kSyncCb), c.v0 ? 0x8002ED74u : 0u);
    }
}

TEST_F(StartupToc, EveryBlockEnd) {
    every_block_end(
        "table of contents",
        [&] {
            setup_cd();
            poke32(kDebug, 2);
            u32 n = 0;
            // The counter is captured by value because the setup's own n is gone once the setup
            // returns; each setup also starts again from 0.
            play(0x80032078u, [&, n](GameMachine&) mutable {
                ++n;
                poke_bytes(ctx.gpr[6], {0x02, ctx.gpr[4] == 0x13 ? (u8)1 : (u8)n, ctx.gpr[4] == 0x13 ? (u8)2 : (u8)0x20});
                ctx.gpr[2] = 1;
            });
        },
        [&] { run(kToc, {kTable}); },
        [&] { return std::to_string(v0()) + " " + bytes_text(kTable, 16) + callees(); });
    every_block_end(
        "initialisation",
        [&] {
            setup_cd();
            u32 n = 0;
            // The first attempt fails, so that the retry is among the blocks run.
            play(kStart, [&, n](GameMachine&) mutable { ctx.gpr[2] = ++n <= 1 ? (u32)-1 : 0u; });
            play(kVolume, [&](GameMachine&) { ctx.gpr[2] = 0; });
        },
        [&] { run(kInit); }, [&] { return std::to_string(v0()) + " " + std::to_string(ram32(kSyncCb)) + callees(); });
}

}  // namespace
}  // namespace game_test
