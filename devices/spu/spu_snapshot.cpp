// SPU snapshot section: registers, voices, generator and reverb state, the
// private voices when in use, and the position of the SPU clock inside the
// current 768-cycle sample period.
//
// A section from a file is parsed and checked whole into a scratch copy before
// anything is committed: a refused section leaves the SPU untouched.
#include <cstring>
#include <new>
#include <vector>

#include "devices/spu/spu_internal.h"
#include "devices/spu/spu_runtime_services.h"
#include "platform/checksum.h"

using namespace spu_internal;

namespace {

// The sections have no tags or field lengths, so these sizes are the format: a console part of
// fixed length, then, when private voices are in use, one private record for each console voice.
constexpr size_t kRegsBytes = 512;
// Sum of the fields in write_voice: 20 for active, addresses and banks, 62 for samples and
// history, 12 for index, phase and ADPCM state, 8 for flags and envelope, 12 for the two sweeps.
constexpr size_t kVoiceBytes = 114;
constexpr size_t kGlobalsBytes = 64;
constexpr size_t kPrivateBytes = 16 + 1 + kVoiceBytes;
constexpr size_t kBaseLen = kRegsBytes + kConsoleVoices * kVoiceBytes + kGlobalsBytes;  // 3312
constexpr size_t kPrivLen = kBaseLen + kConsoleVoices * kPrivateBytes;                  // 6456

// Checks only the constants. A field added to write_voice or read_voice must be counted in
// kVoiceBytes by hand, or the two sides no longer agree with the accepted lengths.
static_assert(kBaseLen == 3312 && kPrivLen == 6456, "section lengths");

// Serialises byte by byte, low byte first, so the section does not depend on host byte order or
// struct padding: u16(0x1234) stores 34 then 12.
class Writer {
public:
    Writer(uint8_t* dst, size_t len) : dst_(dst), len_(len) {}
    void u8(uint8_t v) { put(&v, 1); }
    void u16(uint16_t v) {
        const uint8_t b[2] = {(uint8_t)v, (uint8_t)(v >> 8)};
        put(b, 2);
    }
    void u32(uint32_t v) {
        const uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
        put(b, 4);
    }
    void s16(int16_t v) { u16((uint16_t)v); }
    void s32(int32_t v) { u32((uint32_t)v); }

private:
    void put(const uint8_t* b, size_t n) {
        // A field that does not fit is dropped whole, yet the position still moves on, so later
        // fields are dropped as well instead of landing in the gap.
        if (pos_ + n <= len_) std::memcpy(dst_ + pos_, b, n);
        pos_ += n;
    }
    uint8_t* dst_;
    size_t len_;
    size_t pos_ = 0;
};

// Counterpart of Writer with a sticky failure flag: callers may read a whole run of fields and
// test ok() once at the end.
class Reader {
public:
    Reader(const uint8_t* src, size_t len) : src_(src), len_(len) {}
    bool ok() const { return ok_; }
    uint8_t u8() {
        uint8_t b[1];
        get(b, 1);
        return b[0];
    }
    uint16_t u16() {
        uint8_t b[2];
        get(b, 2);
        return (uint16_t)(b[0] | (b[1] << 8));
    }
    uint32_t u32() {
        uint8_t b[4];
        get(b, 4);
        return (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24);
    }
    int16_t s16() { return (int16_t)u16(); }
    int32_t s32() { return (int32_t)u32(); }

private:
    void get(uint8_t* b, size_t n) {
        if (!ok_ || pos_ + n > len_) {
            ok_ = false;
            // Zeroes the bytes so that a failed read still returns a defined value; zero can pass
            // the range checks, which is why ok() has to be tested as well.
            std::memset(b, 0, n);
            return;
        }
        std::memcpy(b, src_ + pos_, n);
        pos_ += n;
    }
    const uint8_t* src_;
    size_t len_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// The field order here must match read_voice exactly. Index n runs over console voices first, then
// private ones.
void write_voice(Writer& w, int n) {
    const SpuVoice& v = voices[n];
    w.s32(v.active);
    w.u32(v.cur_addr);
    w.u32(v.repeat_addr);
    w.u32(v.bank);
    w.u32(v.next_bank);
    for (int i = 0; i < 28; ++i) w.s16(v.samples[i]);
    // hist holds the last three samples of the block before, which interpolation reads while
    // sample_idx is below 3: at index 1, offset -3 gives -2, so hist[1] is used.
    for (int i = 0; i < 3; ++i) w.s16(v.hist[i]);
    w.s32(v.sample_idx);
    w.u32(v.phase);
    w.s16(v.adpcm_h1);
    w.s16(v.adpcm_h2);
    w.u8(v.flags);
    w.s16(v.env);
    w.s32(v.env_counter);
    w.u8(v.env_phase);
    w.s16(sweep_voice_env[n][0].level);
    w.s32(sweep_voice_env[n][0].counter);
    w.s16(sweep_voice_env[n][1].level);
    w.s32(sweep_voice_env[n][1].counter);
}

bool counter_in_range(int32_t c) { return c >= 0 && c <= 0x7FFF; }

// Reads one voice record; false when it is cut short or holds an index out of range.
bool read_voice(Reader& r, SpuVoice& v, SpuSweep sweep[2]) {
    v.active = r.s32();
    // Both addresses are taken as they come; fetch_block masks them to 19 bits when it uses them.
    v.cur_addr = r.u32();
    v.repeat_addr = r.u32();
    v.bank = r.u32();
    v.next_bank = r.u32();
    for (int i = 0; i < 28; ++i) v.samples[i] = r.s16();
    for (int i = 0; i < 3; ++i) v.hist[i] = r.s16();
    v.sample_idx = r.s32();
    v.phase = r.u32();
    v.adpcm_h1 = r.s16();
    v.adpcm_h2 = r.s16();
    v.flags = r.u8();
    v.env = r.s16();
    v.env_counter = r.s32();
    v.env_phase = r.u8();
    sweep[0].level = r.s16();
    sweep[0].counter = r.s32();
    sweep[1].level = r.s16();
    sweep[1].counter = r.s32();
    // Tested before the ranges, since the zeros of a truncated record would pass them.
    if (!r.ok()) return false;
    if (v.bank >= (uint32_t)kBankSlots || v.next_bank >= (uint32_t)kBankSlots) return false;
    // 28 is allowed: it means the decoded block is used up, and rendering fetches the next one
    // before it reads a sample.
    if (v.sample_idx < 0 || v.sample_idx > 28) return false;
    // Phases 0 to 3 are attack, decay, sustain and release; the increment tables in voice
    // rendering have one row for each.
    if (v.env_phase > 3) return false;
    // Counts the voice can hold: the envelope level, the envelope and sweep rate
    // counters (reset once bit 15 is reached) and the pitch counter (below 4096
    // plus one pitch step).
    if (v.env < 0 || !counter_in_range(v.env_counter) || v.phase > 0xFFFF) return false;
    if (!counter_in_range(sweep[0].counter) || !counter_in_range(sweep[1].counter)) return false;
    return true;
}

// Everything a section restores, parsed before any of it is committed.
struct Parsed {
    uint16_t regs[256];
    // Console voices come first and private voice s sits at kConsoleVoices + s, the same layout as
    // the live array that this is copied over.
    SpuVoice voices[kAllVoices];
    SpuSweep sweeps[kAllVoices][2];
    uint16_t private_regs[kConsoleVoices][8];
    uint8_t private_modes[kConsoleVoices];
    uint32_t transfer_addr, key_on_count, endx_latch, kon_latch, koff_latch;
    uint8_t irq_flag;
    uint16_t noise_lfsr;
    int32_t noise_timer;
    uint32_t rev_cur;
    uint8_t rev_phase;
    int32_t rev_in_hold_l, rev_in_hold_r, rev_out_l, rev_out_r;
    uint32_t capture_pos;
    SpuSweep main[2];
    uint32_t trailer;
};

Parsed s_parsed;
std::vector<uint8_t> s_digest_buf;

}  // namespace

// Depends on private_enabled at the time of the call: 3316 bytes without private voices, 6460 with
// them. The 4 extra bytes are the clock trailer.
uint32_t spu_snapshot_bytes() {
    return private_enabled ? (uint32_t)kPrivLen + 4 : (uint32_t)kBaseLen + 4;
}

// Accepts both layouts with or without the trailer: 3312, 3316, 6456 or 6460 bytes. The writer
// always emits the trailer.
int spu_snapshot_len_ok(size_t length) {
    return length == kBaseLen || length == kBaseLen + 4 || length == kPrivLen ||
                   length == kPrivLen + 4
               ? 1
               : 0;
}

// The destination must have room for spu_snapshot_bytes() bytes, as no length is passed in.
// Returns the trailer value.
uint32_t spu_snapshot_write(uint8_t* destination) {
    // Has to run before the cycle count, the clock and the state are read, so that all of them
    // describe the same moment.
    spu_catch_up();
    const uint64_t now = psx_get_cycle_count();
    const uint32_t trailer = (uint32_t)(now - s_clock);
    // With a null destination nothing is written, but the catch-up above has still taken place.
    if (!destination) return trailer;
    Writer w(destination, spu_snapshot_bytes());
    for (int i = 0; i < 256; ++i) w.u16(spu_regs[i]);
    for (int n = 0; n < kConsoleVoices; ++n) write_voice(w, n);
    w.u32(transfer_addr);
    w.u32(key_on_count);
    w.u32(endx_latch);
    w.u32(kon_latch);
    w.u32(koff_latch);
    w.u8(irq_flag);
    w.u16(noise_lfsr);
    w.s32(noise_timer);
    w.u32(rev_cur);
    w.u8(rev_phase);
    w.s32(rev_in_hold_l);
    w.s32(rev_in_hold_r);
    w.s32(rev_out_l);
    w.s32(rev_out_r);
    w.u32(capture_pos);
    w.s16(sweep_main_env[0].level);
    w.s32(sweep_main_env[0].counter);
    w.s16(sweep_main_env[1].level);
    w.s32(sweep_main_env[1].counter);
    if (private_enabled) {
        for (int s = 0; s < kConsoleVoices; ++s) {
            for (int i = 0; i < 8; ++i) w.u16(private_regs[s][i]);
            w.u8(private_modes[s]);
            write_voice(w, kConsoleVoices + s);
        }
    }
    w.u32(trailer);
    return trailer;
}

namespace {
// The section into a staging record, checked; false when refused.
bool parse_checked(const uint8_t* source, size_t length, Parsed& p) {
    if (!source || !spu_snapshot_len_ok(length)) return false;
    // The length is already known to be one of the four accepted values, so this comparison is
    // enough to tell the layouts apart.
    const bool with_private = length >= kPrivLen;
    const bool with_trailer = length == kBaseLen + 4 || length == kPrivLen + 4;

    // The record is static and reused. Clearing it keeps private voices of an earlier section from
    // being committed with one that has none.
    std::memset(&p, 0, sizeof p);
    Reader r(source, length);
    for (int i = 0; i < 256; ++i) p.regs[i] = r.u16();
    for (int n = 0; n < kConsoleVoices; ++n)
        if (!read_voice(r, p.voices[n], p.sweeps[n])) return false;
    p.transfer_addr = r.u32();
    p.key_on_count = r.u32();
    p.endx_latch = r.u32();
    p.kon_latch = r.u32();
    p.koff_latch = r.u32();
    p.irq_flag = r.u8();
    p.noise_lfsr = r.u16();
    p.noise_timer = r.s32();
    p.rev_cur = r.u32();
    p.rev_phase = r.u8();
    p.rev_in_hold_l = r.s32();
    p.rev_in_hold_r = r.s32();
    p.rev_out_l = r.s32();
    p.rev_out_r = r.s32();
    p.capture_pos = r.u32();
    p.main[0].level = r.s16();
    p.main[0].counter = r.s32();
    p.main[1].level = r.s16();
    p.main[1].counter = r.s32();
    if (!r.ok()) return false;
    // The addresses must lie within the 512 KiB of sound RAM, and capture_pos must be an even
    // offset up to 0x3FE.
    if (p.transfer_addr > 0x7FFFF || p.irq_flag > 1 || p.rev_cur > 0x7FFFE || p.rev_phase > 1 ||
        p.capture_pos > 0x3FE || (p.capture_pos & 1))
        return false;
    // The noise timer lies between 0 and its longest period; the main sweeps'
    // counters like the voices'.
    if (p.noise_timer < 0 || p.noise_timer > 0x20000 || !counter_in_range(p.main[0].counter) ||
        !counter_in_range(p.main[1].counter))
        return false;
    if (with_private) {
        for (int s = 0; s < kConsoleVoices; ++s) {
            for (int i = 0; i < 8; ++i) p.private_regs[s][i] = r.u16();
            p.private_modes[s] = r.u8();
            if (p.private_modes[s] > 3) return false;
            if (!read_voice(r, p.voices[kConsoleVoices + s], p.sweeps[kConsoleVoices + s])) return false;
        }
    }
    // Without a trailer the clock restarts at the current cycle, at the start of a sample period.
    p.trailer = with_trailer ? r.u32() : 0;
    return r.ok();
}
// Separate from s_parsed, so validating does not overwrite the record used by spu_snapshot_read.
Parsed s_validate_parsed;
}  // namespace

int spu_snapshot_validate(const uint8_t* source, size_t length) {
    return parse_checked(source, length, s_validate_parsed) ? 1 : 0;
}

// Returns 0 with nothing changed when the section is refused, 1 once it is committed.
int spu_snapshot_read(const uint8_t* source, size_t length) {
    Parsed& p = s_parsed;
    if (!parse_checked(source, length, p)) return 0;
    const bool with_private = length >= kPrivLen;

    // Parsed whole and in range: commit.
    std::memcpy(spu_regs, p.regs, sizeof spu_regs);
    // The copy sizes come from the live arrays, so the Parsed members must keep the same element
    // types and counts.
    std::memcpy(voices, p.voices, sizeof voices);
    std::memcpy(sweep_voice_env, p.sweeps, sizeof sweep_voice_env);
    std::memcpy(private_regs, p.private_regs, sizeof private_regs);
    std::memcpy(private_modes, p.private_modes, sizeof private_modes);
    // The section decides the mode: a short one turns private voices off, and their state has just
    // been overwritten with zeros.
    private_enabled = with_private ? 1 : 0;
    transfer_addr = p.transfer_addr;
    key_on_count = p.key_on_count;
    endx_latch = p.endx_latch;
    kon_latch = p.kon_latch;
    koff_latch = p.koff_latch;
    irq_flag = p.irq_flag;
    noise_lfsr = p.noise_lfsr;
    noise_timer = p.noise_timer;
    rev_cur = p.rev_cur;
    rev_phase = p.rev_phase;
    rev_in_hold_l = p.rev_in_hold_l;
    rev_in_hold_r = p.rev_in_hold_r;
    rev_out_l = p.rev_out_l;
    rev_out_r = p.rev_out_r;
    capture_pos = p.capture_pos;
    sweep_main_env[0] = p.main[0];
    sweep_main_env[1] = p.main[1];

    // Only the position within a sample period is kept: with 768 cycles per period, a trailer of
    // 800 becomes 32.
    const uint64_t remainder = p.trailer % kCyclesPerFrame;
    const uint64_t now = psx_get_cycle_count();
    // When fewer cycles have passed than the remainder, the unsigned subtraction would wrap to a
    // huge clock value, so the clock is set to now instead.
    s_clock = now < remainder ? now : now - remainder;
    s_clock_valid = 1;
    spu_output_flush();
    return 1;
}

// Takes the digests from a freshly written section, so calling this also catches the SPU up.
void spu_snapshot_part_digests(SpuPartDigests* out) {
    if (!out) return;
    // Cleared first, so that a failed allocation leaves three zeros.
    out->registers = out->voices = out->rest = 0;
    const size_t len = spu_snapshot_bytes();
    try {
        // The buffer only grows and may be longer than the current section, so the digests below
        // are bounded by len, not by its size.
        if (s_digest_buf.size() < len) s_digest_buf.resize(len);
    } catch (const std::bad_alloc&) {
        return;
    }
    spu_snapshot_write(s_digest_buf.data());
    const size_t voices_len = kConsoleVoices * kVoiceBytes;
    out->registers = crc32_compute(s_digest_buf.data(), kRegsBytes);
    out->voices = crc32_compute(s_digest_buf.data() + kRegsBytes, voices_len);
    // Covers the globals, any private records and the trailer, so equal states at different clock
    // positions differ here. Without private voices this is 68 bytes.
    out->rest = crc32_compute(s_digest_buf.data() + kRegsBytes + voices_len, len - kRegsBytes - voices_len);
}
