// The bottom of the CD-ROM device against drive doubles: the events, the
// initialisation, the status query and the sector reader with its positions,
// retries and reports.
#include <gtest/gtest.h>

#include "bios/cdrom/cdrom_machine.h"

namespace bios_test {
namespace {

// Entry addresses in the BIOS ROM, called directly with at() instead of through a vector. The
// reader takes a sector count, a first sector and a buffer, so at(kReader, 2, 20, kBuffer) asks
// for sectors 20 and 21 and returns 2 when both arrive.
constexpr u32 kReader = 0xBFC03A78u, kStatus = 0xBFC03000u, kOpener = 0xBFC02E70u;

using Drive = CdromMachine;

TEST_F(Drive, InitialisationOpensFiveEventsWaitsForTheDriveAndReadsTheVolume) {
    // A non-empty text goes in first; otherwise the check that initialisation empties it could
    // pass without anything being written.
    poke_text(0x5E38, "\\OLD");
    set_ctl(0x2C, 3);  // A(95h) answers 0 three times
    start();
    EXPECT_EQ(ctl(0x40), 1u) << "A(A2h) once";
    EXPECT_EQ(ctl(0x3C), 4u) << "A(95h) until it answered";
    EXPECT_EQ(ram8(0x5E38), 0u) << "the current directory emptied";
    // Five events of class 0xF0000003, mode 0x2000, enabled, in the handles'
    // words; the two seeks and reads of the volume consumed their deliveries.
    const u32 specs[5] = {0x8000, 0x80, 0x40, 0x20, 0x10};
    for (u32 i = 0; i < 5; ++i) {
        // The low half of a handle is the index of its 28-byte record in the event table, and the
        // top byte 0xF1 marks it as a handle.
        const u32 h = ram32(0x4BD4 + 4 * i);
        ASSERT_EQ(h >> 24, 0xF1u) << i;
        const u32 e = kEvents + 28 * (h & 0xFFFF);
        EXPECT_EQ(ram32(e), 0xF0000003u) << i;
        EXPECT_EQ(ram32(e + 4), 0x2000u) << i << " enabled, no delivery left";
        EXPECT_EQ(ram32(e + 8), specs[i]) << i;
        EXPECT_EQ(ram32(e + 12), 0x2000u) << i;
        EXPECT_EQ(ram32(e + 16), 0u) << i;
    }
    ASSERT_EQ(seeks().size(), 2u) << "the volume descriptor and the path table";
    // Sector 16 plus the 150 frames of lead-in is frame 166, which is 00:02:16; packed with the
    // minute lowest, that is 0x160200.
    EXPECT_EQ(seeks()[0], 0x160200u);
    EXPECT_EQ(ram32(0x5E30), 11u) << "root, D1-D8, LONG, MANY: path-table entries";
    EXPECT_EQ(ctx.cop0[PSX_COP0_SR] & 0x401u, 0x401u) << "the opener left a critical section";

    // The closer enters one, closes all five and ends in A(A3h).
    run({A(0x72)});
    EXPECT_EQ(ctl(0x44), 1u) << "A(A3h)";
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(ram32(kEvents + 28 * (ram32(0x4BD4 + 4 * i) & 0xFFFF) + 4), 0u) << i;
    EXPECT_EQ(ctx.cop0[PSX_COP0_SR] & 1u, 0u) << "left in a critical section";
}

TEST_F(Drive, SectorPositionsAreBcdMinuteSecondFrameAfterTheLeadIn) {
    start();
    // Empties the seek log, which still holds the two seeks made by start(); the rows are matched
    // to it by index.
    set_ctl(0x500, 0);
    struct Row {
        // Worked example: 4349 + 150 = 4499 = 59 * 75 + 74, so 00:59:74 packs to 0x745900. One
        // sector later the frame and second both carry and only minute 1 remains. The last row is
        // 99:59:74, the highest position that two BCD digits per field can hold.
        u32 lba, bytes;
    } rows[] = {{0, 0x000200}, {16, 0x160200}, {4349, 0x745900}, {4350, 0x000001}, {4500 * 10 - 150, 0x000010},
                {4500 * 99 + 75 * 59 + 74 - 150, 0x745999}};
    std::vector<Call> calls;
    for (const Row& r : rows) calls.push_back(at(kReader, 0, r.lba, kBuffer));
    const std::vector<Out> out = run(calls);
    ASSERT_EQ(seeks().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(seeks()[i], rows[i].bytes) << rows[i].lba;
        EXPECT_EQ(out[i].v0, 0u) << "a count of 0 is passed on and returned";
    }
    EXPECT_EQ(ctl(0x48), 0u);
    EXPECT_EQ(ctl(0x4C), 0x80u) << "the mode of 2,048 data bytes";
    EXPECT_TRUE(reports().empty());
}

// Refusals and error events of the drive, and the codes reported through
// A(A1h) (class 0x44) before the reader returns.
struct Fault {
    const char* name;
    // The control word that brings on the fault and the value put there. It is written only after
    // start(), so the initialisation itself runs without the fault.
    u32 ctl_off, value;
    u32 result;
    std::vector<u32> codes;
    u32 reads;  // A(7Eh) calls
};

TEST_F(Drive, FaultsOfTheSectorReaderAreReportedAndEndItOrRetry) {
    // Each failed attempt reports 0x16. Nine failures leave the tenth attempt to succeed, while a
    // tenth failure ends the read and adds a closing 0x0C, so that list holds eleven codes.
    std::vector<u32> nine(9, 0x16), ten(10, 0x16);
    ten.push_back(0x0C);
    const Fault faults[] = {
        {"seek refused 99,999 times", 0x10, 99999, 0xFFFFFFFFu, {0x0B}, 0},
        {"seek refused 99,998 times", 0x10, 99998, 2, {}, 1},
        {"seek failed", 0x1C, 0x8000, 0xFFFFFFFFu, {0x0C}, 0},
        {"read refused 99,999 times", 0x18, 99999, 0xFFFFFFFFu, {0x0C}, 99999},
        {"nine failed attempts", 0x24, 9, 2, nine, 10},
        {"ten failed attempts", 0x24, 10, 0xFFFFFFFFu, ten, 10},
        {"the 0x80 event", 0x28, 0x80, 0xFFFFFFFFu, {0x17}, 1},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        reset();
        start();
        // The initialisation has already made seeks and reads, so the logs and counters go back to
        // 0 and the figures below belong to the one call under test.
        set_ctl(0x100, 0);
        set_ctl(0x38, 0);
        set_ctl(0x30, 0);
        set_ctl(0x500, 0);
        set_ctl(f.ctl_off, f.value);
        const std::vector<Out> out = run({at(kReader, 2, 20, kBuffer)});
        EXPECT_EQ(out[0].v0, f.result);
        std::vector<u32> codes;
        for (const auto& r : reports()) {
            EXPECT_EQ(r.first, 0x44u);
            codes.push_back(r.second);
        }
        EXPECT_EQ(codes, f.codes);
        EXPECT_EQ(ctl(0x38), f.reads);
        if (f.result == 2) {
            EXPECT_EQ(guest_bytes(kBuffer, 4096), guest_bytes(kDisc + 20 * 2048, 4096)) << "the data arrived";
            // A failed attempt starts again from the seek, so nine failures give 1 + 9 = 10 seeks.
            // Refused seek commands count too: 99,998 refusals and the accepted one make 99,999.
            EXPECT_EQ(ctl(0x30), 1u + (f.value == 9 ? 9u : 0u) + (f.ctl_off == 0x10 ? 99998u : 0u)) << "seeks";
        }
    }
}

TEST_F(Drive, StatusQueryGivesTheByteOrReportsItsFailure) {
    struct Row {
        const char* name;
        u32 ctl_off, value, status, result;
        std::vector<u32> codes;
        // Eight refusals are followed by a ninth call that is answered; with nine refusals the
        // ninth call is the last, so both rows count 9.
        u32 calls;
    } rows[] = {
        {"a byte", 0, 0, 0xE2, 0xE2, {}, 1},
        {"a zero byte", 0, 0, 0, 0, {}, 1},
        {"refused eight times", 0x14, 8, 0x10, 0x10, {}, 9},
        {"refused nine times", 0x14, 9, 0x10, 0xFFFFFFFFu, {0x1F}, 9},
        {"the failed event", 0x20, 0x8000, 0x02, 0xFFFFFFFFu, {0x20}, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        start();
        set_ctl(0x100, 0);
        set_ctl(0x34, 0);
        set_ctl(0x0C, r.status);
        // Offset 0 in a row means no fault. It must not be written, because the control block has
        // a word of its own there that start() depends on.
        if (r.ctl_off) set_ctl(r.ctl_off, r.value);
        const std::vector<Out> out = run({at(kStatus)});
        EXPECT_EQ(out[0].v0, r.result);
        std::vector<u32> codes;
        for (const auto& p : reports()) codes.push_back(p.second);
        EXPECT_EQ(codes, r.codes);
        EXPECT_EQ(ctl(0x34), r.calls) << "A(7Ch) calls";
    }
}

TEST_F(Drive, OpenerReopensTheEventsAfterANewEventTable) {
    start();
    // A fresh event table: the old handles name nothing any more.
    for (u32 a = kEvents; a < kEvents + 28 * kEventCount; a += 4) poke32(a, 0);
    poke_text(0x5E38, "\\MANY");
    // Reading a sector straight after the opener shows that the handle words were replaced, since
    // the records behind the old handles have been zeroed.
    const std::vector<Out> out = run({at(kOpener), at(kReader, 1, 16, kBuffer)});
    EXPECT_EQ(out[0].v0, 0u);
    EXPECT_EQ(out[1].v0, 1u) << "the reader waits on the new events";
    EXPECT_EQ(ram8(0x5E38), 0u);
}

// A drive that never answers keeps the routines in their loops, which have no
// bound of their own: the runs here end at a count of block ends.
TEST_F(Drive, ADriveThatNeverAnswersKeepsTheLoopsGoing) {
    struct Row {
        const char* name;
        // The control word and its value, the routine to call, the offset of its command counter,
        // and the range that counter must end in.
        u32 ctl_off, value, fn, counter, calls_at_least, calls_at_most;
    } rows[] = {
        {"A(95h) answers 0 for ever", 0x2C, 0xFFFFFFFFu, 0xBFC02FB8u, 0x3C, 1000, 0xFFFFFFFFu},
        {"a seek ends with an event nobody waits for", 0x1C, 0x40, kReader, 0x30, 1, 1},
        {"a status command likewise", 0x20, 0x40, kStatus, 0x34, 1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        reset();
        start();
        set_ctl(r.ctl_off, r.value);
        set_ctl(r.counter, 0);
        // The driver's call list is written by hand: a count of 1, then the five words of one
        // record (function and a0 to a3). The call never returns, so there are no results to
        // collect.
        poke32(0x80180000u, 1);
        const u32 w[5] = {r.fn, 1, 16, kBuffer, 0};
        for (u32 k = 0; k < 5; ++k) poke32(0x80180004u + 4 * k, w[k]);
        // A marker in the word where the driver would store the first result; it survives only if
        // the call has not come back.
        poke32(0x80190000u, 0xDEADu);
        g_block_ends = BlockEnds{};
        g_block_ends.stop_at = 30000;
        run_program(GUEST_PROGRAM_BIOS_CDROM_DRIVER_EXE);
        EXPECT_EQ(g_block_ends.count, 30000u) << "ended by the bound";
        EXPECT_EQ(ram32(0x80190000u), 0xDEADu) << "the call did not return";
        // The A(95h) loop repeats its command, so its count climbs past 1000. The other two issue
        // one command and then wait for an event, so their count stays at exactly 1.
        EXPECT_GE(ctl(r.counter), r.calls_at_least);
        EXPECT_LE(ctl(r.counter), r.calls_at_most);
        EXPECT_TRUE(reports().empty());
    }
}

}  // namespace
}  // namespace bios_test
