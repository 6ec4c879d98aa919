// XA-ADPCM decoding and CD-DA playback into the SPU's CD-audio input.
#include "devices/spu/xa_adpcm.h"

#include "devices/spu/spu.h"
#include "devices/spu/spu_runtime_services.h"
#include "devices/cdrom/cdrom.h"

// Turns raw CD sectors into 44,100 Hz stereo frames for the SPU along two paths. For XA,
// xa_decode_and_push checks the coding byte, follows the stream, decodes, resamples, applies the
// volume matrix and pushes, with the ADPCM histories carried from sector to sector. For CD-DA,
// cdda_play_start arms the play state and cdda_step counts cycles down, handling one sector each
// time the count runs out. The paths share the volume matrix and the push into the SPU, but no
// play state.
int32_t xa_stream_active;
uint8_t xa_stream_file = 255;
uint8_t xa_stream_channel = 255;
// 255 can't match an accepted sector: its bits 4-5 are nonzero, which xa_decode_and_push rejects.
uint8_t xa_stream_coding = 255;
int32_t xa_hist_l[2];
int32_t xa_hist_r[2];
int32_t xa_data_end_pending;
int32_t cdda_playing;
int32_t cdda_track;
int32_t cdda_lba;
// Cycles until the next sector is due; it goes negative when a step overshoots, and the excess is
// carried over.
int32_t cdda_delay;
int32_t cdda_data_end_pending;
uint64_t cdda_sectors_played;

namespace {

// 24 + 18 * 128 = 2328, so the groups end 24 bytes before the end of a 2,352-byte sector.
constexpr int kGroups = 18;
constexpr int kGroupBytes = 128;
constexpr int kFirstGroup = 24;
constexpr int kCddaFrames = 588;

// The two-bit filter index selects the first four pairs.
const int32_t kK0[5] = {0, 60, 115, 98, 122};
// Weights are in 64ths: 60 means 60/64 of the previous sample.
const int32_t kK1[5] = {0, 0, -52, -55, -60};

inline int16_t clamp16(int32_t x) {
    return (int16_t)(x < -32768 ? -32768 : (x > 32767 ? 32767 : x));
}

// Decodes the 28 samples of unit `u` of a sound group; `step` is the output stride.
inline void decode_unit(const uint8_t* group, int u, int32_t hist[2], int16_t* out, int stride) {
    // Bytes 4-11 of a group hold one parameter byte for each of the eight units.
    const uint8_t param = group[4 + u];
    int shift = 12 - (param & 0x0F);
    // A parameter nibble of 13-15 would give a negative shift count, which is undefined in C++.
    if (shift < 0) shift = 0;
    const int f = (param >> 4) & 3;
    int32_t old = hist[0], older = hist[1];
    for (int k = 0; k < 28; ++k) {
        // Units are interleaved: each 4-byte row holds sample k of all eight. Unit 5, k = 2 reads
        // byte 16 + 8 + 2 = 26 and takes its high nibble.
        const uint8_t byte = group[16 + 4 * k + u / 2];
        const int32_t nibble = (u & 1) ? (byte >> 4) : (byte & 0x0F);
        const int32_t extended = nibble >= 8 ? nibble - 16 : nibble;
        // Adding 32 rounds the prediction to nearest. Nibble 15 is -1; with shift 12, filter 1 and
        // old = 1000 the result is -4096 + (60032 >> 6) = -3158. The clamped value is also what
        // the next prediction uses.
        const int32_t s = clamp16((extended * (1 << shift)) + ((old * kK0[f] + older * kK1[f] + 32) >> 6));
        older = old;
        old = s;
        out[k * stride] = (int16_t)s;
    }
    hist[0] = old;
    hist[1] = older;
}

void report_zero_runs(const int16_t* frames, int n, uint32_t lba, bool final_frames) {
    int run_start = -1;
    // Runs one index past the end, so that a run reaching the last frame is closed and reported
    // too.
    for (int i = 0; i <= n; ++i) {
        const bool zero = i < n && frames[i * 2] == 0 && frames[i * 2 + 1] == 0;
        if (zero) {
            if (run_start < 0) run_start = i;
            continue;
        }
        if (run_start >= 0) {
            const int len = i - run_start;
            if (len >= 64) {
                // Length goes in bits 0-13, start frame in bits 14-27 and the stage in bit 28. A
                // run of 100 from frame 200 packs to (200 << 14) | 100.
                uint32_t packed = (uint32_t)(len > 0x3FFF ? 0x3FFF : len) |
                                  (((uint32_t)run_start & 0x3FFF) << 14);
                if (final_frames) packed |= 1u << 28;
                audio_trace_event(9, lba, packed);
            }
            run_start = -1;
        }
    }
}

// Holds two digits only: 59 gives 0x59, and hundreds are dropped.
uint8_t bcd(uint32_t v) {
    return (uint8_t)(((v / 10) % 10) << 4 | (v % 10));
}

}  // namespace

int cdrom_xa_stream_active() {
    return xa_stream_active;
}

void xa_decoder_reset() {
    xa_hist_l[0] = xa_hist_l[1] = 0;
    xa_hist_r[0] = xa_hist_r[1] = 0;
    xa_stream_file = xa_stream_channel = xa_stream_coding = 255;
    xa_stream_active = 0;
}

int xa_decode_sector_4bit_mono(const uint8_t* sector, int32_t hist[2], int16_t* out) {
    int frame = 0;
    int16_t unit[28];
    for (int g = 0; g < kGroups; ++g) {
        const uint8_t* group = sector + kFirstGroup + g * kGroupBytes;
        for (int u = 0; u < 8; ++u) {
            // All eight units follow one another in time on a single history, hence 18 * 8 * 28 =
            // 4032 frames.
            decode_unit(group, u, hist, unit, 1);
            for (int k = 0; k < 28; ++k, ++frame) {
                out[frame * 2] = unit[k];
                out[frame * 2 + 1] = unit[k];
            }
        }
    }
    return frame;
}

int xa_decode_sector_4bit_stereo(const uint8_t* sector, int32_t hist_l[2], int32_t hist_r[2],
                                 int16_t* out) {
    int frame = 0;
    for (int g = 0; g < kGroups; ++g) {
        const uint8_t* group = sector + kFirstGroup + g * kGroupBytes;
        for (int j = 0; j < 4; ++j) {
            // Even units are left and odd units right. Both fill the same 28 frames, so the frame
            // index moves on only after the pair.
            decode_unit(group, 2 * j, hist_l, &out[frame * 2], 2);
            decode_unit(group, 2 * j + 1, hist_r, &out[frame * 2 + 1], 2);
            frame += 28;
        }
    }
    return frame;
}

// Linear interpolation: p is the input frame and q the fraction in 44,100ths. At 37,800 the second
// output lies 37800/44100 of the way from frame 0 to 1. 4,032 input frames yield 4,704 outputs, or
// 9,408 at 18,900. Nothing carries over between calls.
int xa_resample(const int16_t* in, int n, int rate, int16_t* out) {
    if (n <= 0) return 0;
    int p = 0, q = 0, produced = 0;
    while (p < n && produced < kXaMaxOutputFrames) {
        // The last frame has no right neighbour and is blended with itself.
        const int nxt = p + 1 < n ? p + 1 : p;
        for (int ch = 0; ch < 2; ++ch) {
            // The step between neighbours spans up to 65535 and q up to 44099: the
            // product needs 64 bits.
            const int64_t a = in[p * 2 + ch];
            const int64_t b = in[nxt * 2 + ch];
            out[produced * 2 + ch] = (int16_t)(a + (b - a) * q / 44100);
        }
        ++produced;
        q += rate;
        // One subtraction is enough because both rates are below 44,100.
        if (q >= 44100) {
            q -= 44100;
            p += 1;
        }
    }
    return produced;
}

void cd_apply_volume_matrix(int16_t* frames, int count) {
    const int32_t ll = cd_decode_vol[0], lr = cd_decode_vol[1];
    const int32_t rl = cd_decode_vol[2], rr = cd_decode_vol[3];
    if (ll == 0x80 && lr == 0 && rl == 0 && rr == 0x80) return;
    for (int i = 0; i < count; ++i) {
        const int32_t l = frames[i * 2], r = frames[i * 2 + 1];
        // Both inputs were read before either output is written, as each side may feed the other.
        // A gain of 0x40 turns 1000 into 500.
        frames[i * 2] = clamp16(((l * ll) >> 7) + ((r * rl) >> 7));
        frames[i * 2 + 1] = clamp16(((l * lr) >> 7) + ((r * rr) >> 7));
    }
}

int xa_decode_and_push(const uint8_t* raw_sector, uint32_t lba, uint32_t* trace_value) {
    const uint8_t file = raw_sector[16];
    const uint8_t channel = raw_sector[17];
    const uint8_t coding = raw_sector[19];
    const int rate_field = (coding >> 2) & 3;
    // Must come before any state is touched, so that a refused sector leaves stream and histories
    // as they were.
    if (((coding >> 4) & 3) != 0 || rate_field > 1) return -1;

    // A new file, channel or coding starts from zero histories; otherwise prediction continues
    // from the previous sector.
    if (!xa_stream_active || file != xa_stream_file || channel != xa_stream_channel ||
        coding != xa_stream_coding) {
        xa_hist_l[0] = xa_hist_l[1] = 0;
        xa_hist_r[0] = xa_hist_r[1] = 0;
        xa_stream_file = file;
        xa_stream_channel = channel;
        xa_stream_coding = coding;
        xa_stream_active = 1;
    }

    // Sized for mono, which yields twice as many frames as stereo.
    int16_t decoded[4032 * 2];
    int16_t out[kXaMaxOutputFrames * 2];
    int n;
    if (coding & 1) {
        n = xa_decode_sector_4bit_stereo(raw_sector, xa_hist_l, xa_hist_r, decoded);
    } else {
        n = xa_decode_sector_4bit_mono(raw_sector, xa_hist_l, decoded);
        xa_hist_r[0] = xa_hist_l[0];
        xa_hist_r[1] = xa_hist_l[1];
    }
    // Runs are looked for before resampling and again after the volume matrix, which separates
    // silence on the disc from silence made by the volume.
    report_zero_runs(decoded, n, lba, false);
    const int frames = xa_resample(decoded, n, rate_field == 0 ? 37800 : 18900, out);
    cd_apply_volume_matrix(out, frames);
    report_zero_runs(out, frames, lba, true);
    spu_cd_audio_push(out, frames);
    if (trace_value) {
        *trace_value = ((uint32_t)file << 24) | ((uint32_t)channel << 16) |
                       ((uint32_t)coding << 8) | ((uint32_t)(frames / 32) & 0xFF);
    }
    return frames;
}

void cdda_play_start(int32_t track, int32_t lba) {
    cdda_playing = 1;
    cdda_track = track;
    cdda_lba = lba;
    cdda_delay = kCddaSectorCycles;
    // An end still owed by an earlier play is dropped.
    cdda_data_end_pending = 0;
}

void deliver_cdda_data_end(const CddaController& c) {
    if (cdda_data_end_pending && c.irq_flag(c.user) == 0) {
        // Cleared before the callback, so a nested call can't deliver the same end twice.
        cdda_data_end_pending = 0;
        c.data_end(c.user);
    }
}

void cdda_step(uint32_t elapsed, const CddaController& c) {
    if (cdda_playing) {
        cdda_delay -= (int32_t)elapsed;
        // Catches up on at most 16 sectors in one call.
        for (int i = 0; i < 16 && cdda_playing && cdda_delay <= 0; ++i) {
            uint8_t raw[kCddaFrames * 4];
            int16_t frames[kCddaFrames * 2];
            // A failed read plays as silence; the sector still counts and play moves on.
            const bool ok = c.disc && cdda_lba >= 0 &&
                            iso_read_cdda_sector(c.disc, (uint32_t)cdda_lba, raw, sizeof raw) == 1;
            for (int k = 0; k < kCddaFrames * 2; ++k)
                frames[k] = ok ? (int16_t)(uint16_t)(raw[k * 2] | (raw[k * 2 + 1] << 8)) : 0;

            const uint32_t track_start =
                c.disc ? iso_cdda_track_start_lba(c.disc, cdda_track) : 0;
            if (c.mode & 4) {
                // Absolute disc time starts 150 sectors (two seconds at 75 per second) before LBA
                // 0.
                const uint32_t absolute = cdda_lba + 150 < 0 ? 0 : (uint32_t)(cdda_lba + 150);
                const uint32_t f = absolute % 75;
                // A report falls due on every tenth sector and is skipped, not queued, while an
                // interrupt is pending.
                if (f % 10 == 0 && c.irq_flag(c.user) == 0) {
                    int32_t pk = 0;
                    for (int k = 0; k < kCddaFrames; ++k) {
                        int32_t a = frames[k * 2];
                        a = a < 0 ? -a : a;
                        if (a > pk) pk = a;
                    }
                    // Negating -32768 gives 32768, which doesn't fit the 15-bit peak.
                    if (pk > 32767) pk = 32767;
                    uint8_t resp[8];
                    resp[0] = *c.stat;
                    resp[1] = bcd((uint32_t)cdda_track);
                    resp[2] = (int64_t)cdda_lba >= (int64_t)track_start ? 1 : 0;
                    // Frames 0, 20, 40 and 60 report absolute time; 10, 30, 50 and 70 report track
                    // time, marked by bit 7 of the seconds.
                    if ((f / 10) % 2 == 0) {
                        resp[3] = bcd(absolute / 4500);
                        resp[4] = bcd((absolute / 75) % 60);
                        resp[5] = bcd(f);
                    } else {
                        const int64_t d = (int64_t)cdda_lba - (int64_t)track_start;
                        // Before the track start the time counts down: LBA 5860 with the start at
                        // 6010 gives 150 sectors, sent as 00, 0x82, 00.
                        const uint32_t rel = (uint32_t)(d < 0 ? -d : d);
                        resp[3] = bcd(rel / 4500);
                        resp[4] = (uint8_t)(bcd((rel / 75) % 60) | 0x80);
                        resp[5] = bcd(rel % 75);
                    }
                    resp[6] = (uint8_t)pk;
                    resp[7] = (uint8_t)(pk >> 8);
                    c.report(c.user, resp, 8);
                }
            }

            // Muting comes after the report, so the peak still shows the disc's level, and silence
            // is pushed to keep the SPU input fed.
            if (cd_muted) {
                for (int k = 0; k < kCddaFrames * 2; ++k) frames[k] = 0;
            }
            cd_apply_volume_matrix(frames, kCddaFrames);
            spu_cd_audio_push(frames, kCddaFrames);

            cdda_sectors_played += 1;
            if (c.trace) c.trace(c.user, 'd', (uint32_t)cdda_lba, (uint32_t)cdda_track);
            // Added rather than assigned, so overshoot shortens the next wait: -1000 becomes
            // 450584.
            cdda_delay += kCddaSectorCycles;
            cdda_lba += 1;

            bool goes_on = false;
            int count = 0;
            if (c.disc) {
                count = iso_cdda_track_count(c.disc);
                // A track with a successor ends where the successor's pregap begins; otherwise the
                // disc's end is the limit. A limit of 0 ends play.
                if (cdda_track >= 1 && cdda_track <= count - 1) {
                    const uint32_t next = iso_cdda_track_pregap_lba(c.disc, cdda_track + 1);
                    goes_on = next != 0 && (int64_t)cdda_lba < (int64_t)next;
                } else {
                    const uint32_t end = iso_cdda_sector_count(c.disc);
                    goes_on = end != 0 && (int64_t)cdda_lba < (int64_t)end;
                }
            }
            if (!goes_on) {
                const bool last = !c.disc || cdda_track >= count;
                // Auto pause, the last track or a following data track ends play. Testing `last`
                // first keeps the lookup from running without a disc or past the last track.
                if ((c.mode & 2) || last || !iso_cdda_track_is_audio(c.disc, cdda_track + 1)) {
                    cdda_playing = 0;
                    cdda_track = 0;
                    cdda_delay = 0;
                    *c.stat &= 0x7F;
                    // Set after the status bit is cleared, so the callback sees the stopped
                    // status. If an interrupt is pending, the end waits for a later step.
                    cdda_data_end_pending = 1;
                    deliver_cdda_data_end(c);
                } else {
                    cdda_track += 1;
                }
            }
        }
        // Still behind after 16 sectors: the remaining backlog is dropped and a full sector time
        // begins.
        if (cdda_playing && cdda_delay <= 0) cdda_delay = kCddaSectorCycles;
    }
    // Runs even when nothing is playing, since an owed end outlives the play that caused it.
    deliver_cdda_data_end(c);
}
