// Read stream: sector timing with and without acceleration, delivery into the ring
// through the data register and CD DMA, held-back data-ready interrupts, XA audio.
#include <gtest/gtest.h>

#include "devices/cdrom/cdrom.h"
#include "devices/cdrom/cdrom_debug.h"
#include "tests/devices/cdrom/cdrom_session.h"
#include "tests/devices/cdrom/cdrom_test_services.h"

using namespace cdrom_test;
using Bytes = std::vector<uint8_t>;

namespace {

// LBAs 40-49: XA audio of file 1 channel 2 (mono, 4-bit, 37,800 Hz); LBA 50: XA audio
// with 8-bit coding; LBA 60: XA audio ending its file; LBA 70: Mode 1.
SectorKind xa_layout(int32_t lba) {
    // Sectors not named here keep the default, a Mode 2 data sector. The initializers give mode,
    // file, channel, submode and coding; 0xE4 is 0x64 with the end-of-file bit 0x80 added.
    SectorKind k;
    if (lba >= 40 && lba < 50) k = {2, 1, 2, 0x64, 0x00};
    if (lba == 50) k = {2, 1, 2, 0x64, 0x10};
    if (lba == 60) k = {2, 1, 2, 0xE4, 0x00};
    if (lba == 70) k.mode = 1;
    return k;
}

// Shared by the tests here and written once; reads must stay below LBA 120.
const std::string& image() {
    static const std::string path = write_raw_image("read120", 120, xa_layout);
    return path;
}

// The pattern depends on the LBA as well as the offset, so a match also proves which sector was
// delivered.
Bytes user_data(int32_t lba, int from, int n) {
    Bytes b;
    for (int i = from; i < from + n; ++i) b.push_back(user_byte(lba, i));
    return b;
}

// Disc addresses start 150 frames before LBA 0, and a minute holds 60 * 75 = 4,500 frames. LBA
// 4349 becomes frame 4499, sent as 0x00, 0x59, 0x74. The interrupt is acknowledged here so that it
// cannot hold back a later one.
void setloc(int32_t lba) {
    const uint32_t a = (uint32_t)lba + 150;
    auto bcd = [](uint32_t v) { return (uint8_t)(((v / 10) << 4) | (v % 10)); };
    command(0x02, {bcd(a / 4500), bcd((a / 75) % 60), bcd(a % 75)});
    ack();
}

void setmode(uint8_t mode) {
    command(0x0E, {mode});
    ack();
}

// Setloc, ReadN and its INT3 acknowledged; returns the cycle of the ReadN.
uint64_t start_read(int32_t lba, uint8_t cmd = 0x06) {
    // The INT3 must be acknowledged, or the first INT1 could not be raised on time. The returned
    // cycle is taken before that acknowledge, as the sector timing counts from the command.
    // Response 0x22 is motor on (0x02) plus reading (0x20).
    setloc(lba);
    command(cmd);
    const uint64_t t = now();
    EXPECT_EQ(flag(), 3);
    EXPECT_EQ(take_response(), Bytes{0x22});
    ack();
    return t;
}

}  // namespace

// A single-speed sector lasts 33,868,800 / 75 = 451,584 cycles, and the first one after a ReadN
// takes two sector times, except in instant mode.
TEST(CdromRead, SectorTimesFollowSpeedAndAcceleration) {
    struct Case {
        const char* name;
        int divisor;
        int rate;
        uint8_t mode;
        uint64_t first;
        uint64_t next;
    };
    // Divisor 4 gives 451,584 / 4 = 112,896 cycles. The instant rate counts sectors per sixtieth
    // of a second: 564,480 / 32 = 17,640. Rate 4096 would give 137 cycles, but 500 is the floor.
    // Mode 0x48 enables XA audio, which has to arrive at its playing speed, so the divisor has no
    // effect.
    const Case cases[] = {
        {"single speed", 1, 32, 0x00, 903168, 451584},
        {"double speed", 1, 32, 0x80, 451584, 225792},
        {"divisor 4", 4, 32, 0x00, 225792, 112896},
        {"instant, rate 32", 0, 32, 0x00, 17640, 17640},
        {"instant, rate 4096", 0, 4096, 0x00, 500, 500},
        {"XA modes ignore the divisor", 4, 32, 0x48, 903168, 451584},
    };
    for (const Case& c : cases) {
        fresh(image().c_str());
        cdrom_set_speed(c.divisor);
        cdrom_set_instant_rate(c.rate);
        setmode(c.mode);
        const uint64_t t0 = start_read(10);
        const uint64_t t1 = run_until_flag(5000000);
        EXPECT_EQ(t1 - t0, c.first) << c.name;
        EXPECT_EQ(take_response(), Bytes{0x22}) << c.name;
        EXPECT_EQ(cdrom_get_delivered_lba(), 10) << c.name;
        ack();
        const uint64_t t2 = run_until_flag(5000000);
        EXPECT_EQ(t2 - t1, c.next) << c.name;
        EXPECT_EQ(cdrom_get_delivered_lba(), 11) << c.name;
        // The flag register shows INT1 at t2, before it is presented to the CPU. Clearing the log
        // leaves room for that one presentation; even at 500 cycles per sector no second one
        // follows, since this INT1 stays unacknowledged.
        irqs.clear();
        run_for(5000);
        ASSERT_EQ(irqs.size(), 1u) << c.name;
        EXPECT_EQ(irqs[0].cycle, t2 + 5000) << c.name << ": INT1 presented 5,000 cycles later";
        EXPECT_EQ(irqs[0].detail, 1u);
    }
}

TEST(CdromRead, DataRegisterGivesTheSectorOnce) {
    fresh(image().c_str());
    start_read(12);
    run_until_flag(2000000);
    EXPECT_EQ(read_reg(0x1F801800) & 0x40, 0) << "no data before the request bit";
    // A read without the request bit returns 0 and consumes nothing: the sector below still starts
    // at its byte 0.
    EXPECT_EQ(read_reg(0x1F801802), 0);
    set_request(0x80);
    EXPECT_EQ(read_reg(0x1F801800) & 0x40, 0x40);
    EXPECT_EQ(read_data(2048), user_data(12, 0, 2048));
    EXPECT_EQ(read_reg(0x1F801800) & 0x40, 0) << "slot exhausted";
    EXPECT_EQ(read_reg(0x1F801802), 0);
    set_request(0x00);  // rewinds the slot
    set_request(0x80);
    EXPECT_EQ(read_data(8), user_data(12, 0, 8));
}

TEST(CdromRead, DmaWordsAndSlotSizesPerMode) {
    struct Case {
        const char* name;
        bool cooked;
        uint8_t mode;
        unsigned words;
        Bytes head;      // first bytes of the slot
        int data_at;     // offset of the 2,048 user bytes in the slot
    };
    // The 2,340-byte slot is 585 words: a 4-byte header, an 8-byte subheader, the user data and
    // what follows it. A cooked image has nothing after the user data, which leaves 12 + 2,048 =
    // 2,060 bytes, 515 words, with a zero subheader. LBA 7 is frame 157, so the header reads
    // 00:02:07.
    const Case cases[] = {
        {"2048 bytes", false, 0x00, 512, user_data(7, 0, 4), 0},
        {"2340 bytes from a raw image", false, 0x20, 585, {0x00, 0x02, 0x07, 0x02, 0, 0, 0x08, 0}, 12},
        {"2340 mode on a cooked image", true, 0x20, 515, {0x00, 0x02, 0x07, 0x02, 0, 0, 0, 0, 0, 0, 0, 0}, 12},
        {"mode bit 4 is not a sector size", false, 0x10, 512, user_data(7, 0, 4), 0},
    };
    for (const Case& c : cases) {
        fresh(c.cooked ? write_cooked_image("cooked40", 40).c_str() : image().c_str());
        setmode(c.mode);
        // With no sector in the slot the count follows the mode bit alone, so the cooked image
        // also says 585 here and 515 once its sector has arrived.
        EXPECT_EQ(cdrom_dma_sector_word_count(), (c.mode & 0x20) ? 585u : 512u) << c.name << ": empty slot";
        start_read(7);
        run_until_flag(2000000);
        EXPECT_EQ(cdrom_dma_ready(), 0) << c.name << ": request bit clear";
        set_request(0x80);
        ASSERT_EQ(cdrom_dma_sector_word_count(), c.words) << c.name;
        Bytes slot;
        while (cdrom_dma_ready()) {
            const uint32_t w = cdrom_dma_read();
            // The first byte of the slot is in the low bits of the word.
            for (int i = 0; i < 4; ++i) slot.push_back((uint8_t)(w >> (8 * i)));
        }
        EXPECT_EQ(slot.size(), (size_t)c.words * 4) << c.name;
        EXPECT_EQ(Bytes(slot.begin(), slot.begin() + (long)c.head.size()), c.head) << c.name;
        EXPECT_EQ(Bytes(slot.begin() + c.data_at, slot.begin() + c.data_at + 2048), user_data(7, 0, 2048))
            << c.name;
        EXPECT_EQ(cdrom_dma_read(), 0u) << c.name << ": nothing left";
    }
}

// A Mode 1 sector of a raw image carries its user data from byte 16, with no
// subheader: the guest gets it from the first byte, by the register and by DMA.
TEST(CdromRead, RawModeOneSectorGivesItsUserDataFromTheStart) {
    fresh(image().c_str());
    start_read(70);
    run_until_flag(2000000);
    set_request(0x80);
    EXPECT_EQ(read_data(2048), user_data(70, 0, 2048)) << "data register";

    // The register reads have used up the slot, so the DMA path gets a session of its own.
    fresh(image().c_str());
    start_read(70);
    run_until_flag(2000000);
    set_request(0x80);
    ASSERT_EQ(cdrom_dma_sector_word_count(), 512u);
    Bytes slot;
    while (cdrom_dma_ready()) {
        const uint32_t w = cdrom_dma_read();
        for (int i = 0; i < 4; ++i) slot.push_back((uint8_t)(w >> (8 * i)));
    }
    EXPECT_EQ(slot, user_data(70, 0, 2048)) << "DMA";
}

// A data sector whose mode byte is neither 1 nor 2, or whose sync pattern is
// wrong, is the drive's read error, as a sector the image cannot deliver is:
// INT5 with the error and seek-error bits, the stream stopped; the sector
// before it arrives as data. A sector of an audio track has no header and is
// read without an error.
TEST(CdromRead, DamagedDataSectorEndsTheReadWithAnError) {
    static const std::string damaged = write_raw_image("damaged40", 40, [](int32_t lba) {
        SectorKind k;
        if (lba == 30) k.mode = 0;
        if (lba == 32) k.mode = 3;
        if (lba == 34) k.sync = false;
        return k;
    });
    // The damaged sectors are two apart, which puts an intact one (29, 31, 33) directly before
    // each. Starting there shows that good data still arrives before the error.
    for (int32_t lba : {30, 32, 34}) {
        SCOPED_TRACE(lba);
        fresh(damaged.c_str());
        start_read(lba - 1);
        run_until_flag(2000000);
        EXPECT_EQ(flag(), 1);
        EXPECT_EQ(take_response(), Bytes{0x22});
        set_request(0x80);
        EXPECT_EQ(read_data(8), user_data(lba - 1, 0, 8));
        set_request(0x00);
        ack();
        run_until_flag(2000000);
        EXPECT_EQ(flag(), 5) << "the damaged sector";
        // Motor on (0x02) with error (0x01) and seek error (0x04); the reading bit 0x20 is gone.
        EXPECT_EQ(take_response(), Bytes{0x07});
        ack();
        run_for(4 * 451584);
        EXPECT_EQ(flag(), 0) << "no interrupt: the stream stopped";
    }
    static const std::string audio = write_cue_image("audio-after-data", 20, 1, 30);
    fresh(audio.c_str());
    // LBA 25 lies in the audio track, which begins at LBA 20, so the header check must depend on
    // the track type and not on the bytes alone.
    start_read(25);
    run_until_flag(2000000);
    EXPECT_EQ(flag(), 1) << "an audio track's sector is no damaged data sector";
}

// One held-back INT1 is kept at most. LBA 21 is held back behind LBA 20's interrupt, then LBA 22
// takes its place: two pended, one lost. The guest sees INT1 twice for three sectors, and the
// second time it reads LBA 22.
TEST(CdromRead, UnacknowledgedInt1IsHeldBackThenLost) {
    fresh(image().c_str());
    CdromDebugState s0{}, s{};
    cdrom_debug_snapshot(&s0);  // the counters are never reset
    start_read(20);
    const uint64_t t1 = run_until_flag(2000000);  // LBA 20, INT1 not acknowledged
    // Counting from t1 rather than from now() keeps the step on the sector's exact arrival cycle.
    run_for(t1 + 451584 - now());                 // LBA 21 arrives: held back
    cdrom_debug_snapshot(&s);
    EXPECT_EQ(s.int1_pended - s0.int1_pended, 1u);
    EXPECT_EQ(s.int1_pending_now, 1);
    EXPECT_EQ(s.int1_lost - s0.int1_lost, 0u);
    run_for(451584);  // LBA 22 replaces it
    cdrom_debug_snapshot(&s);
    EXPECT_EQ(s.int1_pended - s0.int1_pended, 2u);
    EXPECT_EQ(s.int1_lost - s0.int1_lost, 1u);
    EXPECT_EQ(take_response(), Bytes{0x22});
    ack();
    const uint64_t t_ack = now();
    EXPECT_EQ(flag(), 0);
    const uint64_t t_int1 = run_until_flag(1000);
    EXPECT_EQ(t_int1, t_ack + 500) << "held-back INT1 500 cycles after the acknowledge";
    EXPECT_EQ(take_response(), Bytes{0x22});
    set_request(0x80);
    EXPECT_EQ(read_data(4), user_data(22, 0, 4)) << "the newest sector is behind the FIFO";
}

// While a DMA runs, an arriving sector replaces the slot and the read offset starts over, so the
// next word is the first of LBA 31. No INT1 is held back for it, although LBA 30's is still
// unacknowledged.
TEST(CdromRead, SectorDuringDmaRefillsTheFifoWithoutInterrupt) {
    fresh(image().c_str());
    CdromDebugState s0{};
    cdrom_debug_snapshot(&s0);
    start_read(30);
    const uint64_t t1 = run_until_flag(2000000);
    set_request(0x80);
    dma_active = 1;
    EXPECT_EQ(cdrom_dma_read(), 30u);  // first word: the LBA
    run_for(t1 + 451584 - now());
    EXPECT_EQ(cdrom_get_delivered_lba(), 31);
    CdromDebugState s{};
    cdrom_debug_snapshot(&s);
    EXPECT_EQ(s.int1_pended, s0.int1_pended);
    EXPECT_EQ(s.int1_pending_now, 0);
    EXPECT_EQ(cdrom_dma_read(), 31u) << "the running transfer continues with the new sector";
    dma_active = 0;
}

// At divisor 2 a sector takes 225,792 cycles. With an INT1 outstanding the drive adds one
// single-speed sector time, 451,584, so sectors come 677,376 cycles apart and a slow guest gets
// time to take each one.
TEST(CdromRead, AcceleratedStreamWaitsOneSectorTimeForTheGuest) {
    fresh(image().c_str());
    CdromDebugState s0{};
    cdrom_debug_snapshot(&s0);
    cdrom_set_speed(2);
    const uint64_t t0 = start_read(10);
    const uint64_t t1 = run_until_flag(2000000);
    EXPECT_EQ(t1 - t0, 451584u);
    // INT1s are never acknowledged: each further sector waits a full sector time.
    int32_t last = cdrom_get_delivered_lba();
    std::vector<uint64_t> arrivals;
    // Arrivals are sampled every 256 cycles, hence the tolerance of 512 below. The cycle limit
    // ends the loop if the stream stalls.
    while (arrivals.size() < 3 && now() < t1 + 4000000) {
        run_for(256);
        if (cdrom_get_delivered_lba() != last) {
            last = cdrom_get_delivered_lba();
            arrivals.push_back(now());
        }
    }
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_NEAR((double)(arrivals[0] - t1), 677376.0, 512.0);
    EXPECT_NEAR((double)(arrivals[1] - arrivals[0]), 677376.0, 512.0);
    CdromDebugState s{};
    cdrom_debug_snapshot(&s);
    // LBAs 11, 12 and 13 are each held back behind LBA 10's INT1; the first two are replaced.
    EXPECT_EQ(s.int1_pended - s0.int1_pended, 3u);
    EXPECT_EQ(s.int1_lost - s0.int1_lost, 2u);
    EXPECT_GT(s.accel_consumer_waits, s0.accel_consumer_waits);
}

// A second ReadN without a new Setloc must not disturb the running stream: LBA 11 follows LBA 10.
// After a Setloc it starts over at the target, again with the doubled first sector time.
TEST(CdromRead, ReadDuringAStreamRestartsOnlyForANewTarget) {
    fresh(image().c_str());
    start_read(10);
    run_until_flag(2000000);
    ack();
    command(0x06);  // no Setloc pending: continues
    ack();
    run_until_flag(1000000);
    EXPECT_EQ(cdrom_get_delivered_lba(), 11);
    ack();
    setloc(90);
    command(0x06);
    const uint64_t t = now();
    ack();
    const uint64_t t1 = run_until_flag(2000000);
    EXPECT_EQ(t1 - t, 903168u) << "restarted: first sector after two sector times";
    EXPECT_EQ(cdrom_get_delivered_lba(), 90);
}

TEST(CdromRead, GetlocLAndPauseWhileReading) {
    fresh(image().c_str());
    start_read(70);  // Mode 1 sector: no subheader
    run_until_flag(2000000);
    ack();
    command(0x10);
    // LBA 70 is frame 220, 00:02:70 in BCD, mode 1; the four subheader bytes read as zero because
    // Mode 1 has none.
    EXPECT_EQ(take_response(), (Bytes{0x00, 0x02, 0x70, 0x01, 0, 0, 0, 0}));
    ack();
    run_until_flag(1000000);  // LBA 71, Mode 2 data
    ack();
    command(0x10);
    EXPECT_EQ(take_response(), (Bytes{0x00, 0x02, 0x71, 0x02, 0, 0, 0x08, 0}));
    ack();
    command(0x09);  // Pause at read position LBA 72, single speed
    const uint64_t t = now();
    EXPECT_EQ(take_response(), Bytes{0x02});
    ack();
    // The position is one past the last delivered sector, 71. The division truncates: 72 * 42,596
    // / 4,500 is 681, and (681 + 1,124,584) * 2 gives 2,250,530 cycles.
    const uint64_t expected = (72ull * 42596 / 4500 + 1124584) * 2;
    const uint64_t t2 = run_until_flag(5000000);
    EXPECT_EQ(t2 - t, expected);
    EXPECT_EQ(take_response(), Bytes{0x02});
}

// A mono 4-bit sector holds 18 groups of 8 units of 28 samples, 4,032 in all; resampled from
// 37,800 to 44,100 Hz that is 4,704 frames.
TEST(CdromRead, XaAudioGoesToTheSpuNotTheFifo) {
    struct Case {
        const char* name;
        uint8_t mode;
        bool mute;
        Bytes filter;
        uint64_t frames;   // pushed for LBAs 40-49
        int data_int1s;    // INT1s for LBAs 40-49
    };
    // A sector that fails the filter is dropped altogether, neither played nor delivered. Muting
    // without the filter sends the sectors down the data path instead, so each raises INT1.
    const Case cases[] = {
        {"ADPCM on", 0x40, false, {}, 10 * 4704, 0},
        {"ADPCM with matching filter", 0x48, false, {1, 2}, 10 * 4704, 0},
        {"filter on another channel", 0x48, false, {1, 3}, 0, 0},
        {"muted, filter off: delivered as data", 0x40, true, {}, 0, 10},
        {"ADPCM off: data", 0x00, false, {}, 0, 10},
    };
    for (const Case& c : cases) {
        fresh(image().c_str());
        if (c.mute) {
            command(0x0B);
            ack();
        }
        if (!c.filter.empty()) {
            command(0x0D, {c.filter[0], c.filter[1]});
            ack();
        }
        setmode(c.mode);
        start_read(40);
        spu_frames = 0;
        int int1s = 0;
        // The delivered LBA advances for XA sectors too, so it can end the loop when no interrupt
        // comes. Steps of 1,024 cycles are far below a sector time, and acknowledging each INT1 at
        // once keeps the next from being held back or lost.
        while (cdrom_get_delivered_lba() < 49 && now() < 20000000) {
            run_for(1024);
            if (flag() == 1) {
                ++int1s;
                ack();
            }
        }
        EXPECT_EQ(spu_frames, c.frames) << c.name;
        EXPECT_EQ(int1s, c.data_int1s) << c.name;
        EXPECT_EQ(cdrom_xa_stream_active(), c.frames ? 1 : 0) << c.name;
    }
}

// The 8-bit sector is never played. With the filter off it arrives as data with INT1; with the
// filter on it is swallowed, even though file 1 and channel 2 match.
TEST(CdromRead, EightBitXaIsDataUnlessFiltered) {
    for (uint8_t mode : {0x40, 0x48}) {
        fresh(image().c_str());
        command(0x0D, {1, 2});
        ack();
        setmode(mode);
        start_read(50);
        // Just past the first sector time: LBA 50 has arrived, and LBA 51, a plain data sector
        // that would raise INT1 itself, has not.
        run_for(903168 + 10);
        EXPECT_EQ(flag(), mode == 0x40 ? 1 : 0) << std::hex << (int)mode;
        EXPECT_EQ(spu_frames, 0u);
    }
}

// The sector that ends the file is still played in full, 4,704 frames, before auto pause stops the
// stream.
TEST(CdromRead, XaEndOfFileRaisesInt4AndAutoPauseStops) {
    fresh(image().c_str());
    setmode(0x42);  // ADPCM, auto pause
    start_read(60);
    const uint64_t t1 = run_until_flag(2000000);
    EXPECT_EQ(flag(), 4);
    EXPECT_EQ(take_response(), Bytes{0x22}) << "stat keeps its read bit";
    EXPECT_EQ(spu_frames, 4704u);
    ack();
    // Over four sector times after the INT4, enough for further sectors to show up if the stream
    // were running.
    run_for(t1 + 2000000 - now());
    EXPECT_EQ(cdrom_get_delivered_lba(), 60) << "the stream stopped";
    EXPECT_EQ(flag(), 0);
    EXPECT_EQ(cdrom_data_read_active(), 0);
}

// LBA 4349 is frame 4499, the last of minute 0, so the step to frame 4500 has to carry through
// both seconds and minutes. The image reaches past LBA 4350 to make that sector readable, and the
// instant rate keeps the waits short.
TEST(CdromRead, ReadPositionCarriesIntoTheNextMinute) {
    const std::string path = write_raw_image("minute4500", 4560);
    fresh(path.c_str());
    cdrom_set_speed(0);
    cdrom_set_instant_rate(4096);
    start_read(4500 - 150 - 1);  // 00:59:74
    run_until_flag(100000);
    EXPECT_EQ(cdrom_get_delivered_lba(), 4349);
    ack();
    run_until_flag(100000);
    EXPECT_EQ(cdrom_get_delivered_lba(), 4350) << "01:00:00";
    EXPECT_EQ(take_response(), Bytes{0x22});
}
