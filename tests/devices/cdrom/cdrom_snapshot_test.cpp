// Snapshot section: size, determinism, round trips taken at different cycles and
// restored at another cycle count, refusal of corrupt sections, the lid rebuilt from
// the restored stat, and the shortened delays after a load.
#include <gtest/gtest.h>

#include <cstring>

#include "devices/cdrom/cdrom.h"
#include "devices/cdrom/cdrom_runtime_services.h"
#include "tests/devices/cdrom/cdrom_session.h"
#include "tests/devices/cdrom/cdrom_test_services.h"

using namespace cdrom_test;
using Bytes = std::vector<uint8_t>;

namespace {

// The image is written on the first call and shared by the later tests of the process.
const std::string& image() {
    static const std::string path = write_raw_image("snap200", 200);
    return path;
}

Bytes snapshot() {
    Bytes b(cdrom_snapshot_bytes());
    cdrom_snapshot_write(b.data());
    return b;
}

// What the guest observes: every interrupt raised, with its response, relative to a base cycle.
struct Event {
    uint64_t at;
    uint32_t type;
    Bytes response;
    Bytes data;  // first 8 data bytes after an INT1
    bool operator==(const Event& o) const {
        return at == o.at && type == o.type && response == o.response && data == o.data;
    }
};

// The guest of the round-trip scenario: Setloc and ReadN at `start`, Pause at start +
// 1,500,000, and every interrupt taken (response read, data read, acknowledged) as soon as
// the line rises. Runs from the current cycle until start + `end`.
void guest(uint64_t start, uint64_t end, std::vector<Event>* events) {
    // Lets a second call continue a session: when the clock is already past the Pause cycle, as at
    // +1,600,000, the Pause counts as sent and is not repeated.
    bool paused = now() > start + 1500000;
    while (now() < start + end) {
        uint64_t limit = start + end;
        // Waiting stops at the Pause cycle at the latest, so the command goes out exactly there in
        // the original and in the replayed session.
        if (!paused) limit = std::min<uint64_t>(limit, start + 1500000);
        const size_t raised = irqs.size();
        // The count is a running total, so one more than the present number waits for the next
        // interrupt.
        run_until_raises(raised + 1, limit - now());
        if (irqs.size() > raised) {
            Event e{now() - start, irqs.back().detail, take_response(), {}};
            if (e.type == 1) {
                // The request bit opens the data register for this sector; clearing it afterwards
                // lets the next INT1 request its own data.
                set_request(0x80);
                e.data = read_data(8);
                set_request(0x00);
            }
            ack();
            // Without a list the guest performs the same accesses and only the recording is left
            // out, so the lead-up to a snapshot behaves like the recorded part.
            if (events) events->push_back(e);
        }
        if (!paused && now() >= start + 1500000) {
            command(0x09);
            paused = true;
        }
    }
}

// The BCD position 00:02:10 is 2 * 75 + 10 - 150 = LBA 10. Setloc is acknowledged so that ReadN
// does not queue behind it; the INT3 of ReadN is left pending for the caller.
void begin_scenario() {
    command(0x02, {0x00, 0x02, 0x10});
    ack();
    command(0x06);
}

}  // namespace

TEST(CdromSnapshot, SizeIsFixedAndWriteIsDeterministic) {
    fresh(image().c_str());
    EXPECT_EQ(cdrom_snapshot_bytes(), 4935u);
    begin_scenario();
    guest(now(), 1000000, nullptr);
    EXPECT_EQ(cdrom_snapshot_bytes(), 4935u);
    // The frame counter changes between the two writes while the controller does not, so equal
    // bytes show that it is not part of the section.
    s_frame_count = 7;
    const Bytes a = snapshot();
    s_frame_count = 9000;
    const Bytes b = snapshot();
    EXPECT_EQ(a, b);
    // A null buffer must be tolerated; the call only has to return.
    cdrom_snapshot_write(nullptr);
}

TEST(CdromSnapshot, RoundTripAtDifferentCyclesReplaysTheSameSession) {
    // The first sector arrives at +903,168 and is presented 5,000 cycles later, so +905,168 falls
    // between the two. +100 lies before the INT3 is presented, and the last two lie after the
    // Pause.
    const uint64_t offsets[] = {100, 905168, 1000000, 1600000, 2900000};
    const uint64_t end = 5000000;
    for (const uint64_t k : offsets) {
        // Original session, snapshot at start + k.
        fresh(image().c_str(), 5000);
        const uint64_t start = now();
        begin_scenario();
        guest(start, k, nullptr);
        ASSERT_EQ(now(), start + k);
        const Bytes saved = snapshot();
        std::vector<Event> expected;
        guest(start, end, &expected);
        // Two empty lists would compare equal and prove nothing.
        ASSERT_FALSE(expected.empty());

        // A fresh controller far later in guest time, restored from the section.
        fresh(image().c_str(), 987654321);
        // Places the session's start k cycles before the restored clock. Both runs then stand at
        // the same offset, and their event times, taken relative to the start, can be compared
        // directly.
        const uint64_t start2 = now() - k;
        ASSERT_EQ(cdrom_snapshot_read(saved.data(), saved.size()), 1) << k;
        EXPECT_EQ(snapshot(), saved) << k << ": restore then write gives the same bytes";
        std::vector<Event> replayed;
        guest(start2, end, &replayed);
        EXPECT_EQ(replayed, expected) << "snapshot at +" << k;
    }
}

TEST(CdromSnapshot, PresentationDeadlineIsKeptRelative) {
    fresh(image().c_str());
    command(0x01);
    run_for(2000);  // 3,000 cycles before the presentation
    const Bytes saved = snapshot();
    fresh(image().c_str(), 50000000);
    ASSERT_EQ(cdrom_snapshot_read(saved.data(), saved.size()), 1);
    const uint64_t t = now();
    run_until_raises(1, 10000);
    ASSERT_EQ(irqs.size(), 1u);
    // The command's response is presented after 5,000 cycles; 2,000 had passed at the snapshot, so
    // 3,000 must remain although the clock now starts at 50,000,000.
    EXPECT_EQ(irqs[0].cycle, t + 3000);

    fresh(image().c_str());
    command(0x01);
    write_reg(0x1F801800, 1);
    write_reg(0x1F801802, 0);  // masked: the deadline passes unpresented
    write_reg(0x1F801800, 0);
    run_for(8000);
    Bytes passed = snapshot();
    // Byte 3 of the section is the interrupt enable mask. With the deadline already passed,
    // cdrom_advance(0) must be enough to raise the line.
    passed[3] = 0x1F;  // enable again in the section
    fresh(image().c_str(), 70000000);
    ASSERT_EQ(cdrom_snapshot_read(passed.data(), passed.size()), 1);
    cdrom_advance(0);
    ASSERT_EQ(irqs.size(), 1u) << "presented at the next advance";
}

TEST(CdromSnapshot, CorruptSectionsAreRefusedWhole) {
    struct Case {
        const char* name;
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    // Fields of four bytes are stored low byte first: 17 becomes 11 00 00 00 in hex.
    auto le = [](int32_t v) {
        return std::vector<uint8_t>{(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
    };
    // Each case overwrites one field of a valid section. Many values sit just past a limit: 4 *
    // 451,584 + 1 is one cycle more than four sector times, and 67,737,601 is one more than the
    // lid time.
    const Case cases[] = {
        {"register index", 0, {4}},
        {"interrupt flag", 4, {0x13}},
        {"presentation beyond 31 bits", 17, le(INT32_MIN)},
        {"parameter count", 37, le(17)},
        {"negative parameter count", 37, le(-1)},
        {"response read past count", 57, le(3)},
        {"response count", 61, le(17)},
        {"last sector size", 4761, le(2341)},
        {"last sector LBA", 4757, le(-2)},
        {"read second", 4811, le(-1)},
        {"CD-DA track", 4832, le(100)},
        {"XA history", 4860, le(40000)},
        {"negative divisor", 4883, le(-1)},
        {"instant rate 0", 4891, le(0)},
        {"instant rate 4097", 4891, le(4097)},
        {"second response due", 4900, le(INT32_MIN)},
        {"queued parameter count", 4925, le(17)},
        {"queued flag", 4929, le(2)},
        {"read delay near INT32_MIN", 4821, le(INT32_MIN + 5)},
        {"read delay past four sector times", 4821, le(4 * 451584 + 1)},
        {"CD-DA delay near INT32_MIN", 4840, le(INT32_MIN + 5)},
        {"presentation past the lid time", 17, le(67737601)},
        {"second response past the lid time", 4900, le(67737601)},
    };
    fresh(image().c_str());
    begin_scenario();
    command(0x01);  // queued behind the INT3 of ReadN
    const Bytes good = snapshot();
    // The case with response read 3 depends on this count being lower than 3.
    ASSERT_EQ(good[61], 1) << "one response byte";
    for (const Case& c : cases) {
        Bytes bad = good;
        std::memcpy(&bad[c.offset], c.bytes.data(), c.bytes.size());
        fresh(image().c_str(), 123456);
        // With a state unlike the section's, a partly applied restore would show up in the
        // comparison with the earlier snapshot.
        command(0x0E, {0x80});  // a state that differs from the section's
        const Bytes before = snapshot();
        EXPECT_EQ(cdrom_snapshot_read(bad.data(), bad.size()), 0) << c.name;
        EXPECT_EQ(snapshot(), before) << c.name << ": nothing committed";
    }
    fresh(image().c_str());
    // The length must match exactly, neither one byte less nor one more. The untouched section is
    // accepted last, which shows that the refusals came from the changes.
    EXPECT_EQ(cdrom_snapshot_read(good.data(), good.size() - 1), 0);
    Bytes longer = good;
    longer.push_back(0);
    EXPECT_EQ(cdrom_snapshot_read(longer.data(), longer.size()), 0);
    EXPECT_EQ(cdrom_snapshot_read(nullptr, good.size()), 0);
    EXPECT_EQ(cdrom_snapshot_read(good.data(), good.size()), 1);
}

TEST(CdromSnapshot, SlotOutsideItsBoundsIsEmptiedOnRestore) {
    fresh(image().c_str());
    Bytes s = snapshot();
    // Unlike the corrupt fields above, an impossible slot size does not refuse the section: the
    // restore succeeds and the slot comes back with size and position 0.
    const int32_t size = 5000, pos = 12;
    std::memcpy(&s[2413], &size, 4);
    std::memcpy(&s[2405], &pos, 4);
    ASSERT_EQ(cdrom_snapshot_read(s.data(), s.size()), 1);
    // Data are requested first, so the missing DMA readiness and the clear status bit 0x40 come
    // from the empty slot and not from a missing request.
    set_request(0x80);
    EXPECT_EQ(cdrom_dma_ready(), 0);
    EXPECT_EQ(read_reg(0x1F801800) & 0x40, 0);
    const Bytes after = snapshot();
    int32_t restored_size, restored_pos;
    std::memcpy(&restored_size, &after[2413], 4);
    std::memcpy(&restored_pos, &after[2405], 4);
    EXPECT_EQ(restored_size, 0);
    EXPECT_EQ(restored_pos, 0);
}

TEST(CdromSnapshot, OpenLidInTheStatReopensTheLid) {
    fresh(image().c_str());
    Bytes s = snapshot();
    // Byte 1 is the stat, and bit 0x10 in it marks the open lid. The disc must stay absent for
    // 67,737,600 cycles after the restore, checked one cycle before the end and at the end.
    s[1] = 0x11;
    fresh(image().c_str(), 4000000);
    ASSERT_EQ(cdrom_snapshot_read(s.data(), s.size()), 1);
    EXPECT_EQ(cdrom_has_disc(), 0);
    run_for(67737600 - 1);
    EXPECT_EQ(cdrom_has_disc(), 0);
    run_for(1);
    EXPECT_EQ(cdrom_has_disc(), 1);
    command(0x01);
    // The first reply after closing still carries bit 0x10; reading it clears the bit, so the
    // second reply is 0x02.
    EXPECT_EQ(take_response(), Bytes{0x12});
    ack();
    command(0x01);
    EXPECT_EQ(take_response(), Bytes{0x02});
}

TEST(CdromSnapshot, PostLoadCapsShortenDataButNotXaStreams) {
    // A data stream just started: its first sector is 903,168 cycles away.
    fresh(image().c_str());
    begin_scenario();
    ack();
    cdrom_accelerate_after_savestate();
    EXPECT_EQ(cdrom_savestate_boost_vblanks_remaining(), 180);
    EXPECT_EQ(cdrom_savestate_cd_wait_active(), 1);
    const uint64_t t = now();
    // The limit exceeds the normal 903,168 cycles, so a missing cap would show as a wrong time and
    // not as a timeout.
    EXPECT_EQ(run_until_flag(1000000) - t, 4096u);

    // An XA stream keeps its real-time cadence.
    const std::string xa = write_raw_image("snapxa", 40, [](int32_t l) {
        SectorKind k;
        // Submode 0x64 marks real-time Form 2 audio; sync keeps its default of true. The stream
        // starts at LBA 10, where the Setloc below points.
        if (l >= 10) k = {2, 1, 1, 0x64, 0x00};
        return k;
    });
    fresh(xa.c_str());
    command(0x0E, {0x40});
    ack();
    command(0x02, {0x00, 0x02, 0x10});
    ack();
    command(0x06);
    ack();
    run_for(903168 + 10);
    ASSERT_EQ(cdrom_xa_stream_active(), 1);
    const uint64_t pushes = spu_frames;
    cdrom_accelerate_after_savestate();
    // Long enough for a sector capped at 4,096 cycles, so an unchanged count means no cap. One
    // normal sector time of 451,584 cycles then has to bring the next push.
    run_for(4096 + 10);
    EXPECT_EQ(spu_frames, pushes) << "no early XA sector";
    run_for(451584);
    EXPECT_GT(spu_frames, pushes);

    // A Pause issued during the boost completes within 4,096 cycles of the next VBlank.
    fresh(image().c_str());
    begin_scenario();
    ack();
    run_for(903168 + 10);
    // Acknowledges the first sector's INT1, which would otherwise hold back the Pause.
    ack();
    cdrom_accelerate_after_savestate();
    command(0x09);
    ack();
    const uint64_t vblank = now() + 1000;
    run_for(1000);
    cdrom_savestate_boost_vblank();
    EXPECT_EQ(cdrom_savestate_boost_vblanks_remaining(), 179);
    // The bound counts from the VBlank, not from the command. The flag is checked as well, because
    // a timeout also returns a cycle.
    EXPECT_LE(run_until_flag(10000000) - vblank, 4096u);
    EXPECT_EQ(flag(), 2);
}
