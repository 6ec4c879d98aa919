// Debug commands over the interrupt controller, the video timing, the root counters,
// the CD-ROM controller and the DMA controller, and the rings the CD-ROM and DMA
// emulation keep.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "debug/server/commands.h"
#include "debug/server/neighbours.h"
#include "debug/commands/trace_hooks.h"
#include "devices/cdrom/cdrom_debug.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/dma.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"
#include "runtime/memory/memory.h"
#include "devices/cdrom/cdrom.h"
#include "devices/cdrom/cdrom_debug.h"
#include "devices/sio/sio.h"
#include "gpu/gpu_internal.h"
#include "gpu/gpu_state.h"

namespace {

// The attribute makes the compiler check each call's arguments against its format string: the
// format is parameter 2 and the variable arguments start at 3.
void addf(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends formatted text to s, at most 1023 characters per call. vsnprintf returns the length the
// full text would have had, so a result of 1500 appends the 1023 characters that fit, and a
// negative result appends nothing. Long objects are therefore built from several calls.
void addf(std::string& s, const char* format, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    if (n > 0) s.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

// %llu needs exactly unsigned long long, while uint64_t is a plain unsigned long on some
// platforms, so 64-bit values pass through here before entering a variable argument list.
unsigned long long ull(uint64_t v) { return static_cast<unsigned long long>(v); }

// Reads the request's "count" and forces it into 1..max, so the size computed from it for reserve
// can't be negative or exceed what a full ring needs. A count of 0 becomes 1.
long long clamp_count(const char* line, long long fallback, long long max) {
    return std::clamp(json_get_int_or(line, "count", fallback), 1ll, max);
}

// Both bounds are inclusive, and a negative bound is open. With lo = 100 and hi = -1, frame 99 is
// rejected and everything from 100 up passes. The sign is tested before the cast, which would
// otherwise turn -1 into a huge limit.
bool frame_in(uint32_t frame, long long lo, long long hi) {
    return !(lo >= 0 && frame < static_cast<uint64_t>(lo)) && !(hi >= 0 && frame > static_cast<uint64_t>(hi));
}

// A ring listing: the head, the entries and the tail.
struct Listing {
    std::string s;
    // Entries written so far. It decides whether a comma is due, limits the loops that stop at a
    // count, and is printed in the tail.
    int emitted = 0;
    // Reserving comes first because it is the step likely to throw on a large request. Callers
    // catch that and answer "oom", which works because nothing has been sent until end().
    void begin(int id, uint64_t total, uint64_t oldest, size_t reserve) {
        s.reserve(reserve);
        addf(s, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"oldest\":%llu,\"entries\":[", id, ull(total), ull(oldest));
    }
    // Must be called exactly once before each entry. The increment counts the entry and the old
    // value decides the comma, so the first entry gets none.
    void sep() {
        if (emitted++) s += ',';
    }
    // Closes the array and sends the whole reply as one line. The count stands in the tail because
    // filters make it unknown until the walk is over.
    void end() {
        addf(s, "],\"emitted\":%d}", emitted);
        debug_server_send_line(s.c_str());
    }
};

// Sequence number of the oldest record a ring can still hold. With a capacity of 100, a total of
// 250 gives 150, and a total of 40 gives 0 because nothing has been overwritten yet.
uint64_t oldest_of(uint64_t total, uint64_t capacity) { return total > capacity ? total - capacity : 0; }

const char* cd_command_kind(uint8_t k) { return k == 'C' ? "exec" : k == 'Q' ? "queued" : "unknown"; }

// The letters are case sensitive: 'S' is a sector and 's' a skipped one, 'F' a fired interrupt and
// 'f' a masked one. A letter without a case is reported as "unknown", so a new record kind needs
// an entry here.
const char* cd_trace_kind(uint8_t k) {
    switch (k) {
        case 'A': return "xa_audio";
        case 'C': return "cmd";
        case 'D': return "dma";
        case 'F': return "fire_irq";
        case 'I': return "set_irq";
        case 'N': return "init";
        case 'O': return "overwrite";
        case 'P': return "int1_lost";
        case 'R': return "read";
        case 'S': return "sector";
        case 'W': return "write";
        case 'X': return "xa_unsupported";
        case 'a': return "xa_skip";
        case 'd': return "cdda_sector";
        case 'f': return "irq_masked";
        case 's': return "sector_skip";
        default: return "unknown";
    }
}

const char* dma_kind(uint32_t k) { return k == 'W' ? "write" : k == 'S' ? "start" : k == 'C' ? "complete" : "unknown"; }

// Writes two lowercase digits per byte, high nibble first, so 0x3F becomes 3f. It appends straight
// to the string and is not bound by addf's limit.
void add_hex_bytes(std::string& s, const uint8_t* bytes, size_t n) {
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < n; ++i) {
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 0xF];
    }
}

// The values are quoted strings because JSON has no hexadecimal numbers. A length of zero gives an
// empty array.
void add_byte_array(std::string& s, const uint8_t* bytes, size_t n) {
    s += '[';
    for (size_t i = 0; i < n; ++i) addf(s, "%s\"0x%02X\"", i ? "," : "", bytes[i]);
    s += ']';
}

void add_word_array(std::string& s, const uint32_t* words, size_t n) {
    s += '[';
    for (size_t i = 0; i < n; ++i) addf(s, "%s\"0x%08X\"", i ? "," : "", words[i]);
    s += ']';
}

void clear_reply(int id) { debug_server_send_fmt("{\"id\":%d,\"ok\":true}", id); }

}  // namespace

void cmd_irq_state(int id, const char*) {
    // Coprocessor 0 register 12 is the status register. Without a CPU pointer it is reported as 0,
    // so IEc, IM2 and BEV then read 0 as well.
    const uint32_t sr = debug_cpu_ptr ? debug_cpu_ptr->cop0[12] : 0;
    // "pending" keeps only the requests the mask lets through: i_stat 0x05 with i_mask 0x04 gives
    // 0x04. The CPU takes such an interrupt only if IEc (bit 0) and IM2 (bit 10) of the status
    // register are also set, which is why they are shown beside it.
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"i_stat\":\"0x%08X\",\"i_mask\":\"0x%08X\",\"pending\":\"0x%08X\",\"cop0_sr\":\"0x%08X\","
        "\"IEc\":%u,\"IM2\":%u,\"BEV\":%u,\"dpcr\":\"0x%08X\",\"dicr\":\"0x%08X\"}",
        id, i_stat, i_mask, i_stat & i_mask, sr, sr & 1u, (sr >> 10) & 1u, (sr >> 22) & 1u, dma_get_dpcr(),
        dma_get_dicr());
}

void cmd_vblank_rate(int id, const char*) {
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"cycle_paced_raise\":%llu,\"delivered\":%llu,\"pollhack_raise\":%llu,\"doff_min\":%d,"
        "\"doff_max\":%d,\"doff_cnt\":%u,\"video_standard\":\"%s\",\"vblank_cycles\":%u,\"hblank_cycles\":%u,"
        "\"lines_per_frame\":%u,\"video_standard_changes\":%u}",
        id, ull(g_vblank_raise_count), ull(g_vblank_deliver_count),
        ull(g_pollhack_vblank_count), g_doff_min_last, g_doff_max_last,
        static_cast<uint32_t>(g_doff_cnt_last), psx_video_timing_is_pal() ? "PAL" : "NTSC",
        g_psx_vblank_cycles, g_psx_hblank_cycles, g_psx_lines_per_frame, psx_video_timing_generation());
}

void cmd_cycles_to_next_event(int id, const char*) {
    // One copy of the mask is printed and handed to all four device estimates, so they refer to
    // the same set of enabled interrupts. cycles_to_next_event() takes no mask argument.
    const uint32_t mask = i_mask;
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"i_stat\":\"0x%08X\",\"i_mask\":\"0x%08X\",\"cycles_to_next_event\":%u,\"timers\":%u,"
        "\"cdrom\":%u,\"dma\":%u,\"sio\":%u}",
        id, i_stat, mask, cycles_to_next_event(), timers_cycles_to_irq(mask),
        cdrom_cycles_to_irq(mask), dma_cycles_to_irq(mask),
        sio_cycles_to_irq(mask));
}

void cmd_timers_state(int id, const char*) {
    u16 values[3] = {}, targets[3] = {};
    u32 modes[3] = {}, toggles[3] = {}, frac[3] = {};
    // One call fills all five arrays, indexed by counter number.
    timers_get_snapshot(values, modes, targets, toggles, frac);
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true,\"timers\":[";
    for (int ch = 0; ch < 3; ++ch)
        addf(s, "%s{\"ch\":%d,\"counter\":%u,\"mode\":\"0x%04X\",\"target\":%u,\"irq_line\":%d,\"frac\":%u}",
             ch ? "," : "", ch, values[ch], modes[ch] & 0xFFFFu, targets[ch], static_cast<int32_t>(toggles[ch]),
             frac[ch]);
    s += "]}";
    debug_server_send_line(s.c_str());
}

void cmd_cdrom_state(int id, const char*) {
    CdromDebugState d{};
    // The whole reply is printed from this one snapshot rather than from separate reads of the
    // controller.
    cdrom_debug_snapshot(&d);
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true";
    // The state is formatted in two pieces, since one addf call can't add more than 1023
    // characters. This piece leaves the object open, and the next one closes it.
    addf(s,
         ",\"seq\":%llu,\"has_disc\":%d,\"index\":%u,\"stat\":\"0x%02X\",\"request\":\"0x%02X\","
         "\"irq_enable\":\"0x%02X\",\"irq_flag\":\"0x%02X\",\"mode\":\"0x%02X\",\"param_count\":%d,"
         "\"response_read\":%d,\"response_count\":%d,\"sector_available\":%d,\"sector_read_pos\":%d,"
         "\"sector_size\":%d,\"reading\":%d,\"read_msf\":[%d,%d,%d],\"read_cmd\":\"0x%02X\",\"read_delay\":%d",
         ull(d.trace_seq), d.has_disc, d.index, d.stat, d.request, d.irq_enable, d.irq_flag, d.mode, d.param_count,
         d.response_read, d.response_count, d.sector_avail, d.sector_pos, d.sector_size, d.reading, d.read_min,
         d.read_sec, d.read_sect, d.read_cmd, d.read_delay);
    // Starts with a comma because it continues the object above. The nested "pending" and
    // "last_sector" objects are opened and closed within this piece.
    addf(s,
         ",\"read_hold_cycles\":%llu,\"read_hold_events\":%llu,\"int1_pended\":%llu,\"int1_lost\":%llu,"
         "\"int1_pending_now\":%u,\"accel_consumer_waits\":%llu,\"accel_consumer_wait_cycles\":%llu,"
         "\"ring_starved\":%llu,\"ring_dropped\":%llu,\"filter_file\":%u,\"filter_channel\":%u,\"muted\":%u,"
         "\"seek_msf\":[%u,%u,%u],\"pending\":{\"cmd\":\"0x%02X\",\"active\":%d,\"delay\":%u,\"phase\":%d},"
         "\"last_sector\":{\"lba\":%d,\"size\":%d,\"frame\":%u,\"mode\":\"0x%02X\",\"have_raw\":%u},"
         "\"i_stat\":\"0x%08X\"}",
         ull(d.read_hold_cycles), ull(d.read_hold_events), ull(d.int1_pended), ull(d.int1_lost), d.int1_pending_now,
         ull(d.accel_consumer_waits), ull(d.accel_consumer_wait_cycles), ull(d.ring_starved), ull(d.ring_dropped),
         d.filter_file, d.filter_channel, d.muted, d.seek_min, d.seek_sec, d.seek_sect, d.pending_cmd,
         d.pending_active, d.pending_in, d.pending_phase, d.last_lba, d.last_size, d.last_frame, d.last_mode,
         d.last_have_raw, d.i_stat);
    debug_server_send_line(s.c_str());
}

void cmd_cdrom_sector_dump(int id, const char* line) {
    // A negative offset is treated as 0. The upper limit is applied further down, where the value
    // is narrowed to unsigned for the copy.
    const long long offset = std::max(0ll, json_get_int_or(line, "offset", 0));
    // At least one byte and at most 2340 are requested, which also bounds the buffer allocated
    // from this value.
    const long long len = std::clamp(json_get_int_or(line, "len", 128), 1ll, 2340ll);
    std::vector<uint8_t> bytes;
    std::string s;
    try {
        // Allocated before anything is sent, so a failure can still be answered with a single
        // error reply. The bytes start as zero.
        bytes.assign(static_cast<size_t>(len), 0);
    } catch (...) {
        return send_error(id, "oom");
    }
    CdLastSectorInfo info{};
    const unsigned copied =
        std::min<unsigned>(cdrom_debug_copy_last_sector(static_cast<unsigned>(std::min(offset, 0x7FFFFFFFll)),
                                                        static_cast<unsigned>(len), bytes.data(), &info),
                           static_cast<unsigned>(len));
    try {
        // Two digits per byte plus 512 characters for the fields around them: 128 bytes reserve
        // 768.
        s.reserve(2 * copied + 512);
    } catch (...) {
        return send_error(id, "oom");
    }
    // "current" describes the sector buffer being read and "last" the sector the bytes were taken
    // from. "len" is the number of bytes actually copied, which can be smaller than the number
    // requested.
    addf(s,
         "{\"id\":%d,\"ok\":true,\"current\":{\"available\":%d,\"read_pos\":%d,\"size\":%d},\"last\":{\"lba\":%d,"
         "\"size\":%d,\"frame\":%u,\"mode\":\"0x%02X\",\"have_raw\":%u},\"offset\":%lld,\"len\":%u,\"hex\":\"",
         id, info.available, info.read_pos, info.size, info.lba, info.last_size, info.frame, info.mode, info.have_raw,
         offset, copied);
    add_hex_bytes(s, bytes.data(), copied);
    s += "\"}";
    debug_server_send_line(s.c_str());
}

void cmd_cdrom_sector_history(int id, const char* line) {
    const long long count = clamp_count(line, 64, kCdSectorRing);
    uint32_t lba = 0;
    // The return value switches the filter on, not the number itself, so sector 0 can be asked
    // for. The value is read as hexadecimal.
    const bool filter = json_get_hex(line, "lba", &lba);
    const CdSectorRecord* ring = nullptr;
    const uint64_t total = cdrom_debug_get_sector_history(&ring);
    const uint64_t oldest = oldest_of(total, kCdSectorRing);
    Listing l;
    try {
        // Room for the largest reply the count allows, at 760 characters per entry: the default of
        // 64 entries reserves 48896.
        l.begin(id, total, oldest, static_cast<size_t>(count) * 760 + 256);
    } catch (...) {
        return send_error(id, "oom");
    }
    // Walks from the newest record to the oldest. n is decremented before use, so a total of 5
    // visits 4, 3, 2, 1, 0, and a continue below can't stall the loop. A null ring gives an empty
    // listing.
    for (uint64_t n = total; ring && n > oldest && l.emitted < count;) {
        const CdSectorRecord& r = ring[--n % kCdSectorRing];
        // A slot counts only if it still carries the sequence number expected there; any other
        // number means it holds a different record. Rejected records don't use up the count, so
        // the filter searches the whole ring for matches.
        if (r.seq != n || (filter && r.lba != lba)) continue;
        l.sep();
        addf(l.s,
             "{\"seq\":%llu,\"lba\":%u,\"size\":%u,\"frame\":%u,\"mode\":\"0x%02X\",\"have_raw\":%u,\"raw_mode\":\"0x%02X\","
             "\"xa_file\":%u,\"xa_channel\":%u,\"xa_submode\":\"0x%02X\",\"xa_coding\":\"0x%02X\",\"data_delivered\":%u,"
             "\"xa_audio_delivered\":%u,\"skip_reason\":%u,\"bytes_len\":%u,\"hex\":\"",
             ull(r.seq), r.lba, r.size, r.frame, r.mode, r.have_raw, r.raw_mode, r.xa_file, r.xa_channel, r.xa_submode,
             r.xa_coding, r.data_delivered, r.xa_audio_delivered, r.skip_reason, r.bytes_len);
        // Limited to the array in the record, even if the stored length is larger. "bytes_len"
        // above prints the stored length unchanged.
        add_hex_bytes(l.s, r.hex, std::min<size_t>(r.bytes_len, sizeof r.hex));
        l.s += "\"}";
    }
    l.end();
}

void cmd_cdrom_sector_history_clear(int id, const char*) {
    cdrom_debug_clear_sector_history();
    clear_reply(id);
}

void cmd_cdrom_command_history(int id, const char* line) {
    const long long count = clamp_count(line, 128, kCdCommandRing);
    // A missing bound stays -1, which frame_in treats as open.
    const long long lo = json_get_int_or(line, "frame_lo", -1), hi = json_get_int_or(line, "frame_hi", -1);
    const CdCommandRecord* ring = nullptr;
    const uint64_t total = cdrom_debug_get_command_history(&ring);
    const uint64_t oldest = oldest_of(total, kCdCommandRing);
    Listing l;
    try {
        l.begin(id, total, oldest, static_cast<size_t>(count) * 800 + 256);
    } catch (...) {
        return send_error(id, "oom");
    }
    // Newest first, as in the sector history: the count limits the records that pass the filter,
    // not those examined.
    for (uint64_t n = total; ring && n > oldest && l.emitted < count;) {
        const CdCommandRecord& r = ring[--n % kCdCommandRing];
        if (r.seq != n || !frame_in(r.frame, lo, hi)) continue;
        l.sep();
        addf(l.s, "{\"seq\":%llu,\"cycle\":%llu,\"frame\":%u,\"kind\":\"%s\",\"cmd\":\"0x%02X\",\"param_count\":%u,\"params\":",
             ull(r.seq), ull(r.cycle), r.frame, cd_command_kind(r.kind), r.cmd, r.param_count);
        // The parameters and the response below are cut to 16 bytes each, while "param_count"
        // shows the number the record holds.
        add_byte_array(l.s, r.params, std::min<size_t>(r.param_count, 16));
        addf(l.s,
             ",\"stat\":\"0x%02X\",\"request\":\"0x%02X\",\"irq_enable\":\"0x%02X\",\"irq_flag\":\"0x%02X\","
             "\"mode\":\"0x%02X\",\"seek_msf\":[%u,%u,%u],\"read_msf\":[%u,%u,%u],\"read_cmd\":\"0x%02X\",\"reading\":%u,"
             "\"pending_cmd\":\"0x%02X\",\"pending\":%u,\"queued_cmd\":\"0x%02X\",\"queued\":%u,\"func\":\"0x%08X\","
             "\"pc\":\"0x%08X\",\"i_stat\":\"0x%08X\",\"response\":",
             r.stat, r.request, r.irq_enable, r.irq_flag, r.mode, r.seek_msf[0], r.seek_msf[1], r.seek_msf[2],
             r.read_msf[0], r.read_msf[1], r.read_msf[2], r.read_cmd, r.reading, r.pending_cmd, r.pending,
             r.queued_cmd, r.queued, r.func, r.pc, r.i_stat);
        add_byte_array(l.s, r.response, std::min<size_t>(r.response_count, 16));
        l.s += '}';
    }
    l.end();
}

void cmd_cdrom_command_history_clear(int id, const char*) {
    cdrom_debug_clear_command_history();
    clear_reply(id);
}

void cmd_cdrom_trace_dump(int id, const char* line) {
    const long long count = clamp_count(line, 256, kCdTraceRing);
    const long long lo = json_get_int_or(line, "frame_lo", -1), hi = json_get_int_or(line, "frame_hi", -1);
    const CdTraceRecord* ring = nullptr;
    const uint64_t total = cdrom_debug_get_trace(&ring);
    const uint64_t oldest = oldest_of(total, kCdTraceRing);
    Listing l;
    try {
        l.begin(id, total, oldest, static_cast<size_t>(count) * 640 + 256);
    } catch (...) {
        return send_error(id, "oom");
    }
    // The window is the last count records: a total of 1000 and a count of 256 start at 744.
    // Testing total against count first keeps the unsigned subtraction from wrapping around when
    // few records exist.
    const uint64_t from = std::max<uint64_t>(oldest, total > static_cast<uint64_t>(count) ? total - count : 0);
    // Lists in the order of recording, oldest first, unlike the two histories above. The window
    // holds at most count numbers, so no check of emitted is needed.
    for (uint64_t n = from; ring && n < total; ++n) {
        const CdTraceRecord& r = ring[n % kCdTraceRing];
        // The frame filter works inside the window already chosen, so it can leave fewer entries
        // than asked for, or none, even if older records would match.
        if (r.seq != n || !frame_in(r.frame, lo, hi)) continue;
        l.sep();
        addf(l.s,
             "{\"seq\":%llu,\"kind\":\"%s\",\"addr\":\"0x%08X\",\"val\":\"0x%08X\",\"w\":%u,\"func\":\"0x%08X\","
             "\"pc\":\"0x%08X\",\"frame\":%u,\"i_stat\":\"0x%08X\",\"index\":%u,\"stat\":\"0x%02X\",\"request\":\"0x%02X\","
             "\"irq_enable\":\"0x%02X\",\"irq_flag\":\"0x%02X\",\"mode\":\"0x%02X\",\"param\":%u,\"resp_read\":%u,"
             "\"resp_count\":%u,\"sector_avail\":%u,\"sector_pos\":%u,\"sector_size\":%u,\"pending_cmd\":\"0x%02X\","
             "\"pending\":%u,\"pending_delay\":%d,\"reading\":%u,\"read_cmd\":\"0x%02X\",\"read_delay\":%d}",
             ull(r.seq), cd_trace_kind(r.kind), r.addr, r.val, r.w, r.func, r.pc, r.frame, r.i_stat, r.index, r.stat,
             r.request, r.irq_enable, r.irq_flag, r.mode, r.param, r.resp_read, r.resp_count, r.sector_avail,
             r.sector_pos, r.sector_size, r.pending_cmd, r.pending, static_cast<int32_t>(r.pending_delay), r.reading,
             r.read_cmd, r.read_delay);
    }
    l.end();
}

void cmd_cdrom_trace_clear(int id, const char*) {
    cdrom_debug_clear_trace();
    clear_reply(id);
}

void cmd_dma_state(int id, const char*) {
    DmaDebugState d{};
    dma_debug_get_state(&d);
    DmaGpuOtStats ot{};
    // The reply uses other names than these fields: walks appear as "starts", restarts as
    // "starts_dropped", aborts as "cancels", steps as "words", and polls as the CHCR read counts.
    dma_debug_get_gpu_ot_stats(&ot);
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true";
    addf(s, ",\"dpcr\":\"0x%08X\",\"dicr\":\"0x%08X\",\"channels\":[", d.dpcr, d.dicr);
    // One entry per DMA channel. No further channel is started once the text has reached 3904
    // characters.
    for (int ch = 0; ch < 7 && s.size() < 3904; ++ch) {
        // A pending delayed completion counts as active on every channel. The branches below add
        // the state that only certain channels have.
        int active = d.delayed_pending[ch];
        uint32_t remaining = 0;
        // Channels 0 and 1 are the MDEC's input and output, 2 is the GPU and 3 the CD-ROM drive.
        // Only 0, 1 and 3 report remaining words; the others show 0.
        if (ch <= 1) {
            active |= d.mdec_active[ch];
            remaining = d.mdec_remaining[ch];
        } else if (ch == 2) {
            active |= d.walk_active;
        } else if (ch == 3) {
            active |= d.cdrom_active;
            remaining = d.cdrom_remaining;
        }
        addf(s,
             "%s{\"ch\":%d,\"madr\":\"0x%08X\",\"bcr\":\"0x%08X\",\"chcr\":\"0x%08X\",\"active\":%d,"
             "\"remaining_words\":%u,\"cycles_accum\":%u}",
             ch ? "," : "", ch, d.madr[ch], d.bcr[ch], d.chcr[ch], active ? 1 : 0, remaining, d.delayed_cycles[ch]);
    }
    // The GPU walk's statistics; no cancel ring is kept by the controller of this system.
    addf(s,
         "],\"gpu_ot\":{\"starts\":%llu,\"starts_dropped\":%llu,\"completes\":%llu,\"cancels\":%llu,\"nodes_last\":%llu,"
         "\"nodes_max\":%llu,\"words_last\":%llu,\"words_max\":%llu,\"cycles_last\":%llu,\"cycles_max\":%llu,"
         "\"active\":%u},\"gpu_ot_chcr\":{\"reads_total\":%llu,\"reads_in_walk\":%llu,\"cancel_ring_count\":0,"
         "\"initiator_pc\":\"0x00000000\"},\"gpu_ot_cancels\":[]}",
         ull(ot.walks), ull(ot.restarts), ull(ot.completions), ull(ot.aborts), ull(ot.last_nodes), ull(ot.max_nodes),
         ull(ot.last_steps), ull(ot.max_steps), ull(ot.last_cycles), ull(ot.max_cycles), d.walk_active,
         ull(ot.polls), ull(ot.walk_polls));
    debug_server_send_line(s.c_str());
}

void cmd_dma_trace_dump(int id, const char* line) {
    const long long count = clamp_count(line, 256, 16384);
    const DmaTraceRecord* ring = nullptr;
    uint64_t total = 0;
    // The getter returns the ring's capacity, so the slot arithmetic below follows the real size
    // rather than a constant.
    const uint32_t size = dma_debug_get_trace(&ring, &total);
    // With a capacity of 0, oldest equals total and the listing is empty. The loop also tests size
    // before the modulo, which would otherwise divide by zero.
    const uint64_t oldest = size ? oldest_of(total, size) : total;
    Listing l;
    try {
        l.begin(id, total, oldest, static_cast<size_t>(count) * 512 + 256);
    } catch (...) {
        return send_error(id, "oom");
    }
    // Same window as in the CD-ROM trace: the last count records, but never from before the oldest
    // one held.
    const uint64_t from = std::max<uint64_t>(oldest, total > static_cast<uint64_t>(count) ? total - count : 0);
    for (uint64_t n = from; ring && size && n < total; ++n) {
        const DmaTraceRecord& r = ring[n % size];
        // There is no frame filter here; an entry is dropped only if its slot holds another
        // sequence number.
        if (r.seq != n) continue;
        l.sep();
        addf(l.s,
             "{\"seq\":%llu,\"frame\":%u,\"kind\":\"%s\",\"ch\":%d,\"words\":%u,\"madr\":\"0x%08X\",\"bcr\":\"0x%08X\","
             "\"chcr\":\"0x%08X\",\"dpcr\":\"0x%08X\",\"dicr_before\":\"0x%08X\",\"dicr_after\":\"0x%08X\","
             "\"i_stat_before\":\"0x%08X\",\"i_stat_after\":\"0x%08X\",\"func\":\"0x%08X\",\"pc\":\"0x%08X\"}",
             ull(r.seq), r.frame, dma_kind(r.kind), r.channel, r.words, r.madr, r.bcr, r.chcr, r.dpcr, r.dicr_before,
             r.dicr_after, r.istat_before, r.istat_after, r.func_addr, r.store_pc);
    }
    l.end();
}

void cmd_dma_trace_clear(int id, const char*) {
    dma_debug_clear_trace();
    clear_reply(id);
}

void cmd_dma_cdrom_history(int id, const char* line) {
    // Used both for the oldest number and for the slot index, so it has to equal the length of the
    // ring behind the getter.
    constexpr uint64_t kCap = 8192;
    const long long count = clamp_count(line, 256, kCap);
    const long long lo = json_get_int_or(line, "frame_lo", -1), hi = json_get_int_or(line, "frame_hi", -1);
    // Chooses which end of the ring a limited listing takes. Entries come out oldest first either
    // way.
    const bool newest = json_get_int_or(line, "newest", 0) != 0;
    const DmaCdromHistoryRecord* ring = nullptr;
    const uint64_t total = dma_debug_get_cdrom_history(&ring);
    const uint64_t oldest = oldest_of(total, kCap);
    Listing l;
    try {
        l.begin(id, total, oldest, static_cast<size_t>(count) * 1152 + 256);
    } catch (...) {
        return send_error(id, "oom");
    }
    uint64_t from = oldest;
    // With a total of 10000 and a count of 256, the oldest record is 1808; "newest" starts at 9744
    // instead. The first test keeps the subtraction from wrapping when fewer records exist than
    // were asked for.
    if (newest && static_cast<uint64_t>(count) < total && total - count > oldest) from = total - count;
    // The emitted limit is needed here because the default start is the oldest record, from which
    // the walk could cross the whole ring.
    for (uint64_t n = from; ring && n < total && l.emitted < count; ++n) {
        const DmaCdromHistoryRecord& r = ring[n % kCap];
        // The filter looks at the frame in which the transfer started, so one that began before
        // frame_lo is left out even if it ended inside the range.
        if (r.seq != n || !frame_in(r.frame_start, lo, hi)) continue;
        l.sep();
        addf(l.s,
             "{\"seq\":%llu,\"frame_start\":%u,\"frame_end\":%u,\"start_addr\":\"0x%08X\",\"final_addr\":\"0x%08X\","
             "\"requested_words\":%u,\"moved_words\":%u,\"bcr\":\"0x%08X\",\"chcr\":\"0x%08X\",\"dpcr\":\"0x%08X\","
             "\"dicr_start\":\"0x%08X\",\"dicr_end\":\"0x%08X\",\"i_stat_start\":\"0x%08X\",\"i_stat_end\":\"0x%08X\","
             "\"func\":\"0x%08X\",\"pc\":\"0x%08X\",\"lba\":%u,\"sector_size\":%u,\"sector_read_pos_start\":%u,"
             "\"sector_read_pos_end\":%u,\"mode\":%u,\"sector_available_start\":%u,\"sector_available_end\":%u,"
             "\"completed\":%u,\"first_words\":",
             ull(r.seq), r.frame_start, r.frame_end, r.start_addr, r.final_addr, r.requested_words, r.moved_words,
             r.bcr, r.chcr, r.dpcr, r.dicr_start, r.dicr_end, r.i_stat_start, r.i_stat_end, r.func, r.pc, r.lba,
             r.sector_size, r.sector_read_pos_start, r.sector_read_pos_end, r.mode, r.sector_available_start,
             r.sector_available_end, r.completed);
        // Both word samples are cut to 16 entries whatever count the record gives.
        add_word_array(l.s, r.first_words, std::min<size_t>(r.first_count, 16));
        l.s += ",\"last_words\":";
        add_word_array(l.s, r.last_words, std::min<size_t>(r.last_count, 16));
        l.s += '}';
    }
    l.end();
}
