// XA-ADPCM sector decoding, resampling, the volume matrix and CD-DA play.
#include <gtest/gtest.h>

#include "devices/spu/spu_runtime_services.h"
#include "devices/spu/xa_adpcm.h"
#include "spu_test_util.h"

using namespace spu_test;

namespace {

// Builds a raw sector in memory: four subheader bytes at 16, then 18 sound groups of 128 bytes
// from byte 24. What a test leaves unset stays zero, which decodes as silence while the history is
// zero, because parameter 0 means filter 0.
struct Sector {
    uint8_t raw[2352] = {};
    Sector(uint8_t file, uint8_t channel, uint8_t coding) {
        raw[16] = file;
        raw[17] = channel;
        raw[18] = 0x64;  // audio, real-time
        raw[19] = coding;
    }
    // g runs from 0 to 17; the last group ends at byte 24 + 128 * 18 = 2328, inside the 2352-byte
    // sector.
    uint8_t* group(int g) { return raw + 24 + 128 * g; }
    // The parameters of units 0-7 are bytes 4-11 of the group, range in the low nibble and filter
    // in the high one.
    void param(int g, int unit, uint8_t value) { group(g)[4 + unit] = value; }
    // Nibble k of unit u.
    void nibble(int g, int unit, int k, int value) {
        // Each sample index k has a row of four bytes shared by all eight units, two units per
        // byte. Unit 5, k = 2 lands in byte 16 + 8 + 2 = 26, in the high nibble.
        uint8_t& b = group(g)[16 + 4 * k + unit / 2];
        const uint8_t v = (uint8_t)(value & 0xF);
        // The other half of the byte belongs to the neighbouring unit and is kept, so units can be
        // filled in any order.
        b = (unit & 1) ? (uint8_t)((b & 0x0F) | (v << 4)) : (uint8_t)((b & 0xF0) | v);
    }
};

// Reads the queued CD frames through the snapshot, which leaves them queued: tests call this
// repeatedly and still see the same first frame. The data follows a 4-byte head as interleaved
// left and right samples.
std::vector<int16_t> ring_frames() {
    std::vector<uint8_t> snap(spu_cd_snapshot_bytes());
    spu_cd_snapshot_write(snap.data());
    std::vector<int16_t> out((snap.size() - 4) / 2);
    // Samples are stored low byte first; the detour through uint16_t restores the sign of negative
    // ones.
    for (size_t i = 0; i < out.size(); ++i) out[i] = (int16_t)(uint16_t)(snap[4 + 2 * i] | (snap[5 + 2 * i] << 8));
    return out;
}

// The decoder, volume matrix and CD-DA player keep their state in globals, so each test that
// streams or plays starts from here, after fresh(). The matrix is set to identity, where 0x80
// stands for a gain of 1.
void reset_cd_audio() {
    xa_decoder_reset();
    cd_decode_vol[0] = 0x80;
    cd_decode_vol[1] = 0;
    cd_decode_vol[2] = 0;
    cd_decode_vol[3] = 0x80;
    cd_muted = 0;
    cdda_playing = 0;
    cdda_data_end_pending = 0;
}

}  // namespace

// Mono output lays the eight units of a group end to end, so unit u starts at frame 28 * u, and
// all units share one history. The units here are chosen so that each checks one parameter rule
// without disturbing the next.
TEST(XaDecode, MonoUnitsToExactSamples) {
    Sector s(1, 1, 0x00);
    s.param(0, 0, 0x0C);  // range 12: shift 0, filter 0
    for (int k = 0; k < 28; ++k) s.nibble(0, 0, k, k & 7);
    s.param(0, 1, 0x00);  // range 0: shift 12
    for (int k = 0; k < 28; ++k) s.nibble(0, 1, k, 1);
    // Filter 1 continues the history of unit 1 (4096): 1 + (4096*60+32)>>6 = 3841,
    // then (3841*60+32)>>6 = 3601.
    s.param(0, 2, 0x1C);
    // The other nibbles of this unit are zero, so its second sample is the filter's prediction
    // alone.
    s.nibble(0, 2, 0, 1);
    s.param(0, 3, 0x0F);  // range 15: shift 0, not negative
    s.nibble(0, 3, 0, -3);
    s.param(0, 4, 0xCC);  // bits 6-7 ignored: filter 0
    s.nibble(0, 4, 0, 5);
    int32_t hist[2] = {0, 0};
    std::vector<int16_t> out(4032 * 2);
    // 18 groups of 8 units of 28 samples make 4032 frames.
    ASSERT_EQ(xa_decode_sector_4bit_mono(s.raw, hist, out.data()), 4032);
    for (int k = 0; k < 28; ++k) EXPECT_EQ(out[k * 2], k & 7) << k;
    EXPECT_EQ(out[28 * 2], 4096);
    EXPECT_EQ(out[55 * 2], 4096);
    EXPECT_EQ(out[56 * 2], 3841);
    EXPECT_EQ(out[57 * 2], 3601);
    EXPECT_EQ(out[84 * 2], -3);
    EXPECT_EQ(out[112 * 2], 5);
    for (int f = 0; f < 4032; ++f) ASSERT_EQ(out[f * 2], out[f * 2 + 1]) << f;
}

// In stereo, even units feed the left channel and odd units the right, each with its own history.
// A group therefore yields 4 pairs of 28 frames, and a sector 18 * 112 = 2016.
TEST(XaDecode, StereoPairsUnitsSideBySide) {
    Sector s(1, 1, 0x01);
    s.param(0, 0, 0x0C);
    s.param(0, 1, 0x0C);
    s.param(0, 2, 0x0C);
    for (int k = 0; k < 28; ++k) {
        s.nibble(0, 0, k, 1);
        s.nibble(0, 1, k, -1);
        s.nibble(0, 2, k, 2);
    }
    s.param(5, 7, 0x0C);
    s.nibble(5, 7, 27, 7);
    int32_t hl[2] = {0, 0}, hr[2] = {0, 0};
    std::vector<int16_t> out(2016 * 2);
    ASSERT_EQ(xa_decode_sector_4bit_stereo(s.raw, hl, hr, out.data()), 2016);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], -1);
    EXPECT_EQ(out[27 * 2 + 1], -1);
    EXPECT_EQ(out[28 * 2], 2);    // pair 1 left
    EXPECT_EQ(out[28 * 2 + 1], 0);
    // Group 5, pair 3 (units 6, 7), sample 27: frame 5*112 + 3*28 + 27.
    EXPECT_EQ(out[(5 * 112 + 3 * 28 + 27) * 2 + 1], 7);
    // Everything after group 5 is zero under filter 0, so the right history must have returned to
    // 0 despite the 7 decoded earlier.
    EXPECT_EQ(hr[0], 0);
}

TEST(XaDecode, ResampleToFortyFourKilohertz) {
    std::vector<int16_t> ramp(4032 * 2);
    // The ramp passes the 16-bit range after i = 3276, which does no harm: only the first four
    // output frames are compared, and the later calls check just the frame counts.
    for (int i = 0; i < 4032; ++i) ramp[i * 2] = ramp[i * 2 + 1] = (int16_t)(i * 10);
    std::vector<int16_t> out(kXaMaxOutputFrames * 2);
    // out = in[p] + (in[p+1] - in[p]) * q / 44100, q stepping by 37800.
    ASSERT_EQ(xa_resample(ramp.data(), 4032, 37800, out.data()), 4704);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 8);   // 10 * 37800 / 44100
    EXPECT_EQ(out[4], 17);  // 10 + 10 * 31500 / 44100
    EXPECT_EQ(out[6], 25);  // 20 + 10 * 25200 / 44100
    EXPECT_EQ(xa_resample(ramp.data(), 4032, 18900, out.data()), 9408);
    EXPECT_EQ(xa_resample(ramp.data(), 2016, 37800, out.data()), 2352);
    EXPECT_EQ(xa_resample(ramp.data(), 2016, 18900, out.data()), 4704);
    // Negative differences truncate toward zero: -10 * 37800 / 44100 = -8.57 -> -8.
    int16_t down[4] = {0, 0, -10, -10};
    // Two input frames last 2 * 44100 = 88200 units; steps of 37800 reach 0, 37800 and 75600
    // before that, hence three output frames.
    ASSERT_EQ(xa_resample(down, 2, 37800, out.data()), 3);
    EXPECT_EQ(out[2], -8);
}

// Full-scale steps between every pair of neighbours: each output lies between
// its two inputs (a wrapped product would land far outside them).
TEST(XaDecode, ResampleFullScaleStepsStayBetweenNeighbours) {
    const int n = 4032;
    std::vector<int16_t> in(n * 2);
    for (int i = 0; i < n; ++i) {
        // The channels swing in opposite directions, so every step covers both a rising and a
        // falling full-scale difference.
        in[i * 2] = (i & 1) ? 32767 : -32768;
        in[i * 2 + 1] = (i & 1) ? -32768 : 32767;
    }
    std::vector<int16_t> out(kXaMaxOutputFrames * 2);
    for (int rate : {37800, 18900}) {
        const int produced = xa_resample(in.data(), n, rate, out.data());
        ASSERT_GT(produced, 0);
        // Reference position in exact integers: k * rate = p * 44100 + q, with q below 44100. Both
        // rates are below 44100, so one subtraction per output frame is enough.
        int64_t q = 0;
        int p = 0;
        for (int k = 0; k < produced; ++k) {
            // The last input frame has no successor and is paired with itself, which holds its
            // value.
            const int nxt = p + 1 < n ? p + 1 : p;
            for (int ch = 0; ch < 2; ++ch) {
                // 64 bits are needed: 65535 * 37800 = 2477223000 already exceeds a signed 32-bit
                // integer.
                const int64_t a = in[p * 2 + ch], b = in[nxt * 2 + ch];
                const int64_t want = a + (b - a) * q / 44100;
                ASSERT_EQ(out[k * 2 + ch], want) << "rate " << rate << " frame " << k << " ch " << ch;
            }
            q += rate;
            if (q >= 44100) { q -= 44100; ++p; }
        }
        // Second output frame at 37.8 kHz: -32768 + 65535 * 37800 / 44100 = 23404.
        if (rate == 37800) {
            EXPECT_EQ(out[2], 23404);
        }
    }
}

// Entries 0 and 2 weigh left and right into the left output, entries 1 and 3 into the right. Each
// product is shifted right by 7 before the sum is clamped: 30000 * 0xFF >> 7 = 59765, and two of
// those clamp to 32767.
TEST(XaDecode, VolumeMatrix) {
    struct Case {
        uint8_t vol[4];
        int16_t l, r;
        int16_t out_l, out_r;
    };
    const Case cases[] = {
        {{0x80, 0, 0, 0x80}, 1234, -4321, 1234, -4321},         // identity
        {{0x40, 0x40, 0x40, 0x40}, 1000, -3000, -1000, -1000},  // mono mix at half each
        {{0, 0x80, 0x80, 0}, 5, 7, 7, 5},                       // swapped
        {{0xFF, 0, 0xFF, 0}, 30000, 30000, 32767, 0},           // clamped
        {{0xFF, 0, 0xFF, 0}, -30000, -30000, -32768, 0},
        {{0x81, 0, 0, 0x01}, -1, 100, -2, 0},                   // each product shifted alone
    };
    for (const Case& c : cases) {
        std::memcpy(cd_decode_vol, c.vol, 4);
        int16_t f[2] = {c.l, c.r};
        cd_apply_volume_matrix(f, 1);
        EXPECT_EQ(f[0], c.out_l) << int(c.vol[0]) << " " << c.l;
        EXPECT_EQ(f[1], c.out_r) << int(c.vol[0]) << " " << c.r;
    }
    // The matrix is global, so identity is put back for whatever runs next.
    reset_cd_audio();
}

TEST(XaStream, SectorsDecodedPushedAndTraced) {
    struct Case {
        uint8_t coding;
        int frames;
    };
    // Bit 0 of the coding (stereo) halves the frames in a sector and bit 2 (18900 Hz) doubles the
    // output after resampling; 0x05 does both and ends up at 4704 again.
    const Case cases[] = {{0x00, 4704}, {0x04, 9408}, {0x01, 2352}, {0x05, 4704}};
    for (const Case& c : cases) {
        fresh();
        reset_cd_audio();
        Sector s(3, 9, c.coding);
        for (int g = 0; g < 18; ++g)
            for (int u = 0; u < 8; ++u) {
                s.param(g, u, 0x0C);
                for (int k = 0; k < 28; ++k) s.nibble(g, u, k, (u + k) % 5);
            }
        uint32_t trace = 0;
        ASSERT_EQ(xa_decode_and_push(s.raw, 100, &trace), c.frames) << int(c.coding);
        EXPECT_EQ(spu_internal::cd_frame_count, (uint32_t)c.frames);
        // The trace word packs file, channel, coding and the low byte of frames / 32. For 9408
        // frames that is 294 & 0xFF = 38, so the count wraps.
        EXPECT_EQ(trace, (3u << 24) | (9u << 16) | ((uint32_t)c.coding << 8) | ((uint32_t)(c.frames / 32) & 0xFF));
        EXPECT_EQ(cdrom_xa_stream_active(), 1);
        if (!(c.coding & 1)) {
            auto f = ring_frames();
            for (int i = 0; i < c.frames; ++i) ASSERT_EQ(f[i * 2], f[i * 2 + 1]) << i;
            EXPECT_EQ(xa_hist_r[0], xa_hist_l[0]);
        }
    }
}

TEST(XaStream, UnsupportedCodingIsNotDecoded) {
    fresh();
    reset_cd_audio();
    // A refused sector must leave no mark: the trace word keeps its old value, the stream does not
    // become active and nothing is queued. One reset before the loop is therefore enough.
    for (uint8_t coding : {0x10, 0x08, 0x0C, 0x11}) {
        Sector s(1, 1, coding);
        uint32_t trace = 0xDEAD;
        EXPECT_EQ(xa_decode_and_push(s.raw, 5, &trace), -1) << int(coding);
        EXPECT_EQ(trace, 0xDEADu);
        EXPECT_EQ(cdrom_xa_stream_active(), 0);
        EXPECT_EQ(spu_internal::cd_frame_count, 0u);
    }
}

TEST(XaStream, HistoryCarriesWithinAStreamAndResetsOnChange) {
    // Sector A ends on 4096, 4096; sector B starts with filter 1 on zero nibbles:
    // within the stream its first sample is (4096*60+32)>>6 = 3840, else 0.
    Sector a(1, 1, 0x00);
    // Unit 7 of group 17 is the last one decoded, so its final two samples are the history the
    // sector leaves behind.
    a.param(17, 7, 0x00);
    for (int k = 0; k < 28; ++k) a.nibble(17, 7, k, 1);
    struct Case {
        uint8_t channel_b;
        int16_t first;
    };
    for (const Case& c : {Case{1, 3840}, Case{2, 0}}) {
        fresh();
        reset_cd_audio();
        xa_decode_and_push(a.raw, 10, nullptr);
        EXPECT_EQ(xa_hist_l[0], 4096);
        EXPECT_EQ(xa_hist_l[1], 4096);
        // Empties the ring so that frame 0 below comes from sector B. It must leave the ADPCM
        // history alone, or the same-channel case would give 0 instead of 3840.
        spu_cd_audio_reset();
        Sector b(1, c.channel_b, 0x00);
        // Filter 1 over zero nibbles outputs only what the history predicts. Resampling passes
        // input frame 0 through unchanged, so the first queued sample shows it directly.
        b.param(0, 0, 0x1C);
        xa_decode_and_push(b.raw, 11, nullptr);
        EXPECT_EQ(ring_frames()[0], c.first) << int(c.channel_b);
        EXPECT_EQ(xa_stream_channel, c.channel_b);
    }
    xa_decoder_reset();
    EXPECT_EQ(xa_stream_file, 255);
    EXPECT_EQ(xa_stream_coding, 255);
    EXPECT_EQ(xa_hist_l[0], 0);
    EXPECT_EQ(cdrom_xa_stream_active(), 0);
}

TEST(XaStream, SilentRunsAreReported) {
    fresh();
    reset_cd_audio();
    Sector s(1, 1, 0x00);
    s.param(0, 0, 0x0C);
    s.nibble(0, 0, 27, 3);  // frames 0-26 silent (too short), 27 not, 28-4031 silent
    trace_events.clear();
    xa_decode_and_push(s.raw, 4321, nullptr);
    std::vector<TraceEvent> runs;
    for (const TraceEvent& e : trace_events)
        if (e.type == 9) runs.push_back(e);
    // One run comes from the decoded frames and one from the resampled output. The argument holds
    // the length in bits 0-13, the first frame in bits 14-27, and bit 28 set for the resampled
    // run.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].value, 4321u);
    EXPECT_EQ(runs[0].argument, (uint32_t)(4032 - 28) | (28u << 14));
    // After resampling (j * 37800 = p * 44100 + q): output 31 has p 26, q 25200 ->
    // 3 * 25200 / 44100 = 1; output 32 has p 27 -> 3 - 1 = 2; output 33 has p 28 -> 0.
    EXPECT_EQ(runs[1].argument & (1u << 28), 1u << 28);
    EXPECT_EQ((runs[1].argument >> 14) & 0x3FFF, 33u);
    EXPECT_EQ(runs[1].argument & 0x3FFF, 4704u - 33u);
}

namespace {

// Records what the player asks of its controller. irq stays set until a test clears it, which
// plays the part of the guest acknowledging the interrupt.
struct FakeController {
    uint8_t stat = 0x82;
    int irq = 0;
    std::vector<std::vector<uint8_t>> reports;
    int int4 = 0;
    std::vector<uint32_t> traced_lbas;
};

// The result points into f, which must outlive it.
CddaController controller(FakeController& f, uint8_t mode, bool with_disc = true) {
    // Only the address matters, as a non-null disc handle; the sector data comes from the global
    // fake disc.
    static int handle_storage;
    CddaController c{};
    c.user = &f;
    c.disc = with_disc ? reinterpret_cast<IsoHandle*>(&handle_storage) : nullptr;
    c.mode = mode;
    c.stat = &f.stat;
    c.irq_flag = [](void* u) { return static_cast<FakeController*>(u)->irq; };
    c.report = [](void* u, const uint8_t* r, int n) {
        auto* f = static_cast<FakeController*>(u);
        f->reports.emplace_back(r, r + n);
        f->irq = 1;
    };
    c.data_end = [](void* u) {
        auto* f = static_cast<FakeController*>(u);
        f->int4 += 1;
        f->irq = 4;
    };
    c.trace = [](void* u, char kind, uint32_t a, uint32_t) {
        if (kind == 'd') static_cast<FakeController*>(u)->traced_lbas.push_back(a);
    };
    return c;
}

// Data track 1, audio tracks 2 (pregap 850, start 1000) and 3 (pregap 1850, start 2000),
// lead-out 2100. Each sector's left samples are its LBA, the right ones the negation.
void fake_disc() {
    // Only these fields are set, so call this after fresh(), which clears what an earlier test
    // left in the disc.
    disc.track_count = 3;
    disc.start[1] = 0;
    disc.start[2] = 1000;
    disc.pregap[2] = 850;
    disc.start[3] = 2000;
    disc.pregap[3] = 1850;
    disc.audio[2] = disc.audio[3] = 1;
    disc.sector_count = 2100;
}

}  // namespace

TEST(Cdda, SectorPerSectorTimeWithReports) {
    fresh();
    reset_cd_audio();
    fake_disc();
    FakeController f;
    const CddaController c = controller(f, 0x04);
    // The counter runs on across tests, so only its growth is compared.
    const uint64_t played_before = cdda_sectors_played;
    cdda_play_start(2, 1050);
    // One sector lasts 451584 cycles, the same as 588 output frames of 768 cycles; one cycle short
    // of that, nothing may play.
    cdda_step(451583, c);
    EXPECT_EQ(spu_internal::cd_frame_count, 0u);
    cdda_step(1, c);
    EXPECT_EQ(spu_internal::cd_frame_count, 588u);
    EXPECT_EQ(ring_frames()[0], 1050);
    EXPECT_EQ(ring_frames()[1], -1050);
    // LBA 1050 = absolute 1200 = 00:16:00: an absolute report with peak 1050.
    ASSERT_EQ(f.reports.size(), 1u);
    // Position bytes are BCD, and the peak is last, low byte first: 1050 = 0x041A.
    EXPECT_EQ(f.reports[0], (std::vector<uint8_t>{0x82, 0x02, 0x01, 0x00, 0x16, 0x00, 0x1A, 0x04}));
    f.irq = 0;
    for (int i = 0; i < 10; ++i) cdda_step(451584, c);
    // LBA 1060 (frame 10): relative to the track start, 60 sectors = 00:00:60, bit 7 on seconds.
    ASSERT_EQ(f.reports.size(), 2u);
    EXPECT_EQ(f.reports[1], (std::vector<uint8_t>{0x82, 0x02, 0x01, 0x00, 0x80, 0x60, 0x24, 0x04}));
    // LBA 1070 falls on an unacknowledged interrupt: skipped, not delayed.
    for (int i = 0; i < 11; ++i) cdda_step(451584, c);
    EXPECT_EQ(f.reports.size(), 2u);
    EXPECT_EQ(cdda_lba, 1072);
    EXPECT_EQ(cdda_sectors_played - played_before, 22u);
    EXPECT_EQ(f.traced_lbas.front(), 1050u);
}

TEST(Cdda, BacklogBeyondSixteenSectorsIsDropped) {
    fresh();
    reset_cd_audio();
    fake_disc();
    FakeController f;
    const CddaController c = controller(f, 0x00);
    cdda_play_start(2, 1000);
    // Of the 20 sectors due at once, 16 play and the other 4 are forgotten. The delay restarts at
    // a full sector, which the two steps below confirm to the cycle.
    cdda_step(451584 * 20, c);
    EXPECT_EQ(cdda_lba, 1016);
    EXPECT_EQ(cdda_delay, 451584);
    EXPECT_EQ(spu_internal::cd_frame_count, 16u * 588u);
    cdda_step(451583, c);
    EXPECT_EQ(cdda_lba, 1016);
    cdda_step(1, c);
    EXPECT_EQ(cdda_lba, 1017);
}

TEST(Cdda, TrackEndsContinueOrStop) {
    struct Case {
        const char* what;
        uint8_t mode;
        int irq;
        int32_t start_lba;
        int sectors;
        int32_t playing, track;
        int int4;
    };
    // Track 3 begins for the player at its pregap, 1850, so from 1848 two sectors belong to track
    // 2 and the third step decides. From 2098 the third step meets the lead-out at 2100.
    const Case cases[] = {
        {"into the next audio track", 0x00, 0, 1848, 3, 1, 3, 0},
        {"auto pause stops at the track end", 0x02, 0, 1848, 3, 0, 0, 1},
        {"disc end stops", 0x00, 0, 2098, 3, 0, 0, 1},
        {"INT4 stays owed under a pending interrupt", 0x00, 3, 2098, 3, 0, 0, 0},
    };
    for (const Case& cs : cases) {
        fresh();
        reset_cd_audio();
        fake_disc();
        FakeController f;
        f.irq = cs.irq;
        const CddaController c = controller(f, cs.mode);
        cdda_play_start(cs.start_lba < 1850 ? 2 : 3, cs.start_lba);
        for (int i = 0; i < cs.sectors; ++i) cdda_step(451584, c);
        EXPECT_EQ(cdda_playing, cs.playing) << cs.what;
        EXPECT_EQ(cdda_track, cs.track) << cs.what;
        EXPECT_EQ(f.int4, cs.int4) << cs.what;
        if (!cs.playing) {
            // The playing bit (0x80) drops as soon as play stops, even when INT4 is still owed.
            EXPECT_EQ(f.stat, 0x02) << cs.what;
            EXPECT_EQ(spu_internal::cd_frame_count, 2u * 588u) << cs.what;  // stopped after two sectors
        }
        if (cs.irq) {
            EXPECT_EQ(cdda_data_end_pending, 1) << cs.what;
            f.irq = 0;
            // With the flag clear, the owed INT4 goes out once and the debt is cancelled.
            deliver_cdda_data_end(c);
            EXPECT_EQ(f.int4, 1) << cs.what;
            EXPECT_EQ(cdda_data_end_pending, 0) << cs.what;
        }
    }
}

// Variants: 0 muted, 1 failing reads, 2 no disc. Silence is queued as a full 588 frames and the
// position still advances, so timing does not depend on whether data was available.
TEST(Cdda, MuteFailedReadsAndNoImagePlaySilence) {
    for (int variant = 0; variant < 3; ++variant) {
        fresh();
        reset_cd_audio();
        fake_disc();
        FakeController f;
        if (variant == 0) cd_muted = 1;
        if (variant == 1) disc.fail_reads = 1;
        const CddaController c = controller(f, 0x00, variant != 2);
        cdda_play_start(2, 1000);
        cdda_step(451584, c);
        auto frames = ring_frames();
        ASSERT_EQ(frames.size(), 588u * 2) << variant;
        for (int16_t s : frames) ASSERT_EQ(s, 0) << variant;
        EXPECT_EQ(cdda_lba, 1001) << variant;
        // Without an image the track ends after every sector.
        EXPECT_EQ(cdda_playing, variant == 2 ? 0 : 1) << variant;
    }
    reset_cd_audio();
}

TEST(Cdda, VolumeMatrixAppliesToPlayedAudio) {
    fresh();
    reset_cd_audio();
    fake_disc();
    FakeController f;
    // 1200 * 0x40 >> 7 = 600 on the left.
    cd_decode_vol[0] = 0x40;  // L->L at half
    cd_decode_vol[3] = 0x00;  // R silent
    const CddaController c = controller(f, 0x00);
    cdda_play_start(2, 1200);
    cdda_step(451584, c);
    auto frames = ring_frames();
    EXPECT_EQ(frames[0], 600);
    EXPECT_EQ(frames[1], 0);
    reset_cd_audio();
}

TEST(Cdda, PlayedAudioIsMixedByTheSpu) {
    // CD-DA through the ring into the mixer: CD volume 0x4000 (half), main 0x3FFF.
    // Left 1300: (1300 * 0x4000) >> 15 = 650; (650 * 0x7FFE) >> 15 = 649.
    fresh();
    reset_cd_audio();
    fake_disc();
    spu_write(kMainL, 0x3FFF);
    spu_write(kMainR, 0x3FFF);
    spu_write(0x1F801DB0, 0x4000);
    spu_write(0x1F801DB2, 0x4000);
    // Bit 0 lets CD audio into the mix; no voice is keyed on, so the output is the CD signal
    // alone.
    spu_write(kCtrl, 0x8001);
    FakeController f;
    const CddaController c = controller(f, 0x00);
    cdda_play_start(2, 1300);
    cdda_step(451584, c);
    // Rendering as many frames as one sector holds drains the ring exactly, which the last check
    // relies on.
    run_frames(588);
    auto out = pop_all();
    ASSERT_EQ(out.size(), 588u * 2);
    EXPECT_EQ(out[0], 649);
    EXPECT_EQ(out[1], -650);  // (-1300*0x4000)>>15 = -650; (-650*0x7FFE)>>15 = -650
    EXPECT_EQ(out[587 * 2], 649);
    EXPECT_EQ(spu_internal::cd_frame_count, 0u);
}
