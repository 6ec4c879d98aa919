// Warm routes, read bursts, timing records and statistics, and the diagnostic rings.
#include <gtest/gtest.h>

#include <string>

#include "devices/cdrom/cdrom.h"
#include "devices/cdrom/cdrom_debug.h"
#include "devices/cdrom/cdrom_runtime_services.h"
#include "tests/devices/cdrom/cdrom_session.h"
#include "tests/devices/cdrom/cdrom_test_services.h"

using namespace cdrom_test;
using Bytes = std::vector<uint8_t>;

namespace {

const std::string& image() {
    // Long enough for every read of these tests (a read past the end is an error).
    static const std::string path = write_raw_image("stats4400", 4400);
    return path;
}

// Converts an LBA to the BCD position that Setloc takes: 1000 + 150 = 1150 gives 00:15:25.
// Acknowledging at once leaves the next command free to run.
void setloc(int32_t lba) {
    const uint32_t a = (uint32_t)lba + 150;
    auto bcd = [](uint32_t v) { return (uint8_t)(((v / 10) << 4) | (v % 10)); };
    command(0x02, {bcd(a / 4500), bcd((a / 75) % 60), bcd(a % 75)});
    ack();
}

std::string warm_json() {
    char buf[1024];
    cdrom_warm_route_stats_json(buf, sizeof buf);
    return buf;
}

std::string timing_json() {
    char buf[2048];
    cdrom_timing_stats_json(buf, sizeof buf);
    return buf;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(CdromWarmRoute, RouteSetsTheRateWhileTheGameFollowsIt) {
    fresh(image().c_str());
    const int32_t lbas[] = {2000, 3000};
    // The route arms at LBA 1000 and then expects 2000 and 3000. The first Setloc only arms it,
    // the second matches entry 0 and makes it active with entry 1 next.
    cdrom_register_warm_route(1000, lbas, 2, 150);
    setloc(1000);
    EXPECT_TRUE(has(warm_json(), "\"armed\":1,\"active\":0")) << warm_json();
    setloc(2000);
    EXPECT_TRUE(has(warm_json(), "\"armed\":0,\"active\":1,\"routes\":1,\"active_route\":0,\"arm_lba\":1000,"
                                 "\"route_entries\":2,\"next_entry\":1,\"rate\":150,\"matches\":1"))
        << warm_json();
    command(0x06);
    const uint64_t t0 = now();
    ack();
    const uint64_t t1 = run_until_flag(1000000);
    // The first sector takes as long as the following ones, compared with 903,168 cycles for a
    // read start at normal speed.
    EXPECT_EQ(t1 - t0, 3763u);
    ack();
    EXPECT_EQ(run_until_flag(1000000) - t1, 3763u);
    // Not consumed: the route waits for the guest instead of overrunning.
    const int32_t lba = cdrom_get_delivered_lba();
    // Time for 26 more sectors at 3,763 cycles each, yet the delivered LBA must not move while the
    // interrupt is unacknowledged.
    run_for(100000);
    EXPECT_EQ(cdrom_get_delivered_lba(), lba);
    EXPECT_FALSE(has(warm_json(), "\"consumer_waits\":0,")) << warm_json();
    ack();
    setloc(3000);
    EXPECT_TRUE(has(warm_json(), "\"active\":1")) << warm_json();
    EXPECT_TRUE(has(warm_json(), "\"next_entry\":2")) << warm_json();
    // 4000 is not in the route, so this Setloc ends it and counts as a mismatch.
    setloc(4000);
    EXPECT_TRUE(has(warm_json(), "\"active\":0")) << warm_json();
    EXPECT_TRUE(has(warm_json(), "\"mismatches\":1")) << warm_json();
}

TEST(CdromWarmRoute, RegistrationLimits) {
    fresh(image().c_str());
    int32_t lbas[65] = {};
    // Four calls that each break one rule: more than 64 entries, a negative arming LBA, a null
    // list and an empty list. None may leave a route behind.
    cdrom_register_warm_route(10, lbas, 65, 100);
    cdrom_register_warm_route(-1, lbas, 2, 100);
    cdrom_register_warm_route(10, nullptr, 2, 100);
    cdrom_register_warm_route(10, lbas, 0, 100);
    EXPECT_TRUE(has(warm_json(), "\"configured\":0,\"enabled\":0,\"armed\":0,\"active\":0,\"routes\":0,"
                                 "\"active_route\":-1,\"arm_lba\":-1,\"route_entries\":0"))
        << warm_json();
    // Of 17 routes 16 are kept. The first one stays in place, as its arming LBA 100 shows, and the
    // rate of 9000 is cut to 4096.
    for (int i = 0; i < 17; ++i) cdrom_register_warm_route(100 + i, lbas, 64, 9000);
    EXPECT_TRUE(has(warm_json(), "\"routes\":16")) << warm_json();
    EXPECT_TRUE(has(warm_json(), "\"arm_lba\":100,\"route_entries\":64,\"next_entry\":0,\"rate\":4096"))
        << warm_json();
    char small[8] = "xxxxxxx";
    // Size 0 must not touch the buffer; size 5 leaves room for four characters and the terminator.
    cdrom_warm_route_stats_json(small, 0);
    EXPECT_EQ(small[0], 'x');
    cdrom_warm_route_stats_json(small, 5);
    EXPECT_STREQ(small, "\"con") << "truncated like snprintf";
}

TEST(CdromBursts, SectorsWithinThirtyFramesFormOneBurst) {
    fresh(image().c_str());
    cdrom_set_speed(0);
    cdrom_set_instant_rate(4096);
    // The total is not assumed to start at 0, so the test counts from a base and accepts two or
    // three returned bursts depending on it.
    const unsigned total0 = cdrom_get_burst_total();
    setloc(5);
    s_frame_count = 1000;
    command(0x06);
    ack();
    // 1029 comes 29 frames after 1000 and joins its burst, 1060 comes 31 after 1029 and opens a
    // new one, and 1061 joins that.
    const uint32_t frames[] = {1000, 1029, 1060, 1061};
    for (uint32_t f : frames) {
        s_frame_count = f;
        run_until_flag(100000);
        ack();
    }
    EXPECT_EQ(cdrom_get_burst_total(), total0 + 2);
    CdReadBurst b[3] = {};
    ASSERT_EQ(cdrom_get_bursts(b, 3), total0 == 0 ? 2 : 3) << "at most the total";
    // Bursts are returned newest first, so index 0 is the one from 1060 to 1061.
    EXPECT_EQ(b[0].start_frame, 1060u);
    EXPECT_EQ(b[0].end_frame, 1061u);
    EXPECT_EQ(b[0].sectors, 2u);
    EXPECT_EQ(b[0].divisor, 0u);
    EXPECT_EQ(b[0].rate, 4096u);
    EXPECT_EQ(b[1].start_frame, 1000u);
    EXPECT_EQ(b[1].end_frame, 1029u);
    EXPECT_EQ(b[1].sectors, 2u);
    EXPECT_EQ(cdrom_get_bursts(b, 0), 0);
    EXPECT_EQ(cdrom_load_in_progress(), 1);
    // Ends the read, so that only the age of the last burst decides: 1091 - 1061 = 30 frames still
    // counts as loading, 31 does not.
    command(0x09);
    ack();
    s_frame_count = 1091;
    EXPECT_EQ(cdrom_load_in_progress(), 1) << "30 frames after the burst";
    s_frame_count = 1092;
    EXPECT_EQ(cdrom_load_in_progress(), 0);
}

TEST(CdromTiming, RecordsAndStatistics) {
    fresh(image().c_str());
    cdrom_timing_reset();
    EXPECT_TRUE(has(timing_json(), "\"stream_starts\":0,\"records\":0,\"dropped\":0,\"data_sectors\":0,"
                                   "\"schedule_exact\":0,\"schedule_early\":0,\"schedule_late\":0,"
                                   "\"late_cycles_avg\":0"))
        << timing_json();
    // Records are addressed by a running number, so the indices below are relative to this base.
    const uint64_t total0 = cdrom_timing_total();
    setloc(3);
    command(0x06);
    ack();
    for (int i = 0; i < 3; ++i) {
        run_until_flag(1000000);
        // The interrupt is presented 5,000 cycles after it is armed. Acknowledging only after that
        // wait gives each record an exposure time, which the intc check and the delay statistics
        // need.
        run_for(5000);  // presented
        ack();
    }
    EXPECT_EQ(cdrom_timing_total(), total0 + 3);
    CdTimingRecord r{};
    // The third record belongs to the third sector, LBA 3 + 2 = 5.
    ASSERT_EQ(cdrom_timing_record(total0 + 2, &r), 1);
    EXPECT_EQ(r.lba, 5);
    EXPECT_EQ(r.flags, 0x01 | 0x10 | 0x20);
    EXPECT_EQ(r.buffer, r.due);
    EXPECT_EQ(r.intc - r.irq_arm, 5000u);
    // The total itself is one past the newest record. The largest 64-bit index and a null
    // destination are refused too.
    EXPECT_EQ(cdrom_timing_record(total0 + 3, &r), 0);
    EXPECT_EQ(cdrom_timing_record(~0ull, &r), 0);
    EXPECT_EQ(cdrom_timing_record(total0, nullptr), 0);
    const std::string j = timing_json();
    EXPECT_TRUE(has(j, "\"stream_starts\":1,\"records\":3,\"dropped\":0,\"data_sectors\":3,\"schedule_exact\":3"))
        << j;
    EXPECT_TRUE(has(j, "\"intc_exposed\":3,\"exposure_delay_avg\":5000,\"exposure_delay_max\":5000")) << j;
    EXPECT_TRUE(has(j, "\"read_start_count\":1,\"read_start_cycles\":903168")) << j;
}

TEST(CdromTiming, OldRecordsLeaveTheRing) {
    fresh(image().c_str());
    cdrom_set_speed(0);
    cdrom_set_instant_rate(4096);
    setloc(0);
    command(0x06);
    ack();
    const uint64_t total0 = cdrom_timing_total();
    dma_active = 1;  // sectors refill the FIFO without interrupts
    set_request(0x80);
    // 4,098 new records make sure that both indices tested below belong to this test. The loop
    // count bounds the wait at 5,000,000 cycles if sectors stop coming.
    for (int i = 0; i < 10000 && cdrom_timing_total() < total0 + 4098; ++i) run_for(500);
    dma_active = 0;
    const uint64_t total = cdrom_timing_total();
    CdTimingRecord r{};
    // The ring holds 4,096 records: total - 4096 is the oldest still there and total - 4097 has
    // been overwritten.
    EXPECT_EQ(cdrom_timing_record(total - 4096, &r), 1);
    EXPECT_EQ(cdrom_timing_record(total - 4097, &r), 0);
}

TEST(CdromDebug, TraceRingWrapsAndKeepsSequences) {
    fresh(image().c_str());
    cdrom_debug_clear_trace();
    // One more read than the ring has slots: the last, with sequence 65536, lands in slot 0 again,
    // while slot 1 still holds sequence 1.
    for (int i = 0; i < 65537; ++i) cdrom_read(0x1F801803);
    const CdTraceRecord* ring = nullptr;
    EXPECT_EQ(cdrom_debug_get_trace(&ring), 65537u);
    EXPECT_EQ(ring[0].seq, 65536u);
    EXPECT_EQ(ring[0].kind, 'R');
    EXPECT_EQ(ring[0].addr, 0x1F801803u);
    EXPECT_EQ(ring[0].val, 0x1Fu);
    EXPECT_EQ(ring[1].seq, 1u);
}

TEST(CdromDebug, SectorHistoryAndLastSectorCopy) {
    fresh(image().c_str());
    setloc(9);
    command(0x06);
    ack();
    run_until_flag(1000000);
    uint8_t dest[100] = {};
    CdLastSectorInfo info{};
    // Only 2048 - 2000 = 48 bytes remain after the offset, so the requested 100 are cut. An offset
    // at the very end yields 0, as does a null destination.
    EXPECT_EQ(cdrom_debug_copy_last_sector(2000, 100, dest, &info), 48u);
    for (int i = 0; i < 48; ++i) ASSERT_EQ(dest[i], user_byte(9, 2000 + i)) << i;
    EXPECT_EQ(info.lba, 9);
    EXPECT_EQ(info.last_size, 2048);
    EXPECT_EQ(info.size, 2048);
    EXPECT_EQ(info.available, 1);
    EXPECT_EQ(cdrom_debug_copy_last_sector(2048, 100, dest, nullptr), 0u);
    EXPECT_EQ(cdrom_debug_copy_last_sector(0, 100, nullptr, &info), 0u);
    const CdSectorRecord* hist = nullptr;
    ASSERT_EQ(cdrom_debug_get_sector_history(&hist), 1u);
    EXPECT_EQ(hist[0].lba, 9u);
    EXPECT_EQ(hist[0].size, 2048u);
    EXPECT_EQ(hist[0].have_raw, 1);
    EXPECT_EQ(hist[0].raw_mode, 2);
    EXPECT_EQ(hist[0].data_delivered, 1);
    EXPECT_EQ(hist[0].bytes_len, 128);
    // The history keeps the first 128 user bytes, and byte 0 of sector 9 is the low byte of its
    // LBA.
    EXPECT_EQ(hist[0].hex[0], 9);
    CdromDebugState st{};
    cdrom_debug_snapshot(&st);
    EXPECT_EQ(st.last_lba, 9);
    EXPECT_EQ(st.reading, 1);
    EXPECT_EQ(st.has_disc, 1);
    // The sector's INT1 was not acknowledged, so the flag still shows 1.
    EXPECT_EQ(st.irq_flag, 1);
}

TEST(CdromDebug, EventRingRecordsCommandsReadsAndInterrupts) {
    fresh(image().c_str());
    setloc(4);
    // Drops the events of the Setloc so that the matches below can only come from the read
    // command.
    ring_events.clear();
    command(0x06);
    // Just long enough for the INT3 to be presented, which the last two checks depend on.
    run_for(5000);
    // Looks for a match anywhere in the log, so the order of the events is not checked.
    auto find = [](int kind, int detail, int32_t value) {
        for (const RingEvent& e : ring_events)
            if (e.kind == kind && e.detail == detail && e.value == value) return true;
        return false;
    };
    EXPECT_TRUE(find(9, 17, 0x06)) << "ENQ of the command";
    EXPECT_TRUE(find(9, 18, 903168)) << "ENQ of the read start with its first delay";
    EXPECT_TRUE(find(10, 19, 3)) << "DEQ of INT3";
    EXPECT_TRUE(find(3, 2, 0)) << "ISTAT_RAISE of line 2";
}
