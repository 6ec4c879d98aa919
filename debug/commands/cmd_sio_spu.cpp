// Debug commands over the serial port (controllers and memory cards) and the SPU:
// register and counter snapshots, the serial byte trace and interrupt ring, voice
// states, sound RAM and the SPU event log, plus the fixed empty replies of the serial
// traces this system does not keep.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "debug/server/commands.h"
#include "debug/server/neighbours.h"
#include "devices/sio/sio_diag.h"
#include "devices/spu/spu.h"
#include "devices/sio/sio.h"
#include "devices/sio/sio_state.h"

namespace {

// The format attribute lets GCC and Clang check the arguments against the format string: the
// format is parameter 2 and the values start at parameter 3. One call adds at most 1023
// characters, so longer replies have to be built from several calls.
void addf(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
void addf(std::string& s, const char* format, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    // vsnprintf returns the length the whole text would have had, not the length it stored. A
    // result of 1500 therefore appends only the 1023 characters that fit in buf, and a negative
    // result, an encoding error, appends nothing.
    if (n > 0) s.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

// uint64_t is unsigned long on some platforms and unsigned long long on others; the cast makes the
// argument match %llu on both.
unsigned long long ull(uint64_t v) { return static_cast<unsigned long long>(v); }

// Callers reach this from a catch block after a failed allocation, so it formats straight to the
// server and builds no std::string of its own. The caller must return afterwards, since this is
// the whole reply.
void spu_alloc_error(int id) { debug_server_send_fmt("{\"id\":%d,\"ok\":false,\"err\":\"alloc\"}", id); }

// Code 0 and codes above 2 read as "unknown". These are the same numbers that the src filter of
// the interrupt commands compares with.
const char* irq_source(uint8_t s) { return s == 1 ? "card" : s == 2 ? "pad" : "unknown"; }

// Kinds count from 1 while the table counts from 0, so kind 3 gives names[2], "END_STOP". The
// range test comes first because kind 0 would index before the table; 0 and anything above 5 give
// "?".
const char* spu_kind(uint8_t k) {
    static const char* const names[] = {"KEYON", "KEYOFF", "END_STOP", "END_LOOP", "IRQ"};
    return k >= 1 && k <= 5 ? names[k - 1] : "?";
}

// One serial trace record; the fields this port does not record print as 0.
void send_trace_entry(const SioTraceRecord& r) {
    // Sends one bare object with no comma around it. The calling loop sends the separators, since
    // only it knows whether an entry came before.
    debug_server_send_fmt(
        "{\"seq\":%u,\"tx\":\"0x%02X\",\"rx\":\"0x%02X\",\"mc_pre\":%u,\"mc_post\":%u,\"dev_pre\":%u,\"dev_post\":%u,"
        "\"ctrl\":\"0x%04X\",\"func\":\"0x%08X\",\"abort\":%u,\"irq_cd\":%u,\"in_exc\":0,\"ctr\":0,\"sr\":\"0x00000000\","
        "\"slot0\":%u,\"slot1\":%u}",
        r.seq, r.sent, r.answered, r.mc_state_before, r.mc_state_after, r.device_before, r.device_after, r.ctrl, r.func,
        r.abort_counted, r.irq_countdown, r.slot0_state, r.slot1_state);
}

// Sends one interrupt record as a bare object, again leaving the commas to the caller. The
// byte_seq value ties the interrupt to a byte number and is what the interrupt window command
// selects by; counter_7514 is a constant 0 here.
void send_irq_entry(const SioIrqRecord& r) {
    debug_server_send_fmt(
        "{\"seq\":%u,\"src\":\"%s\",\"slot\":%u,\"delay\":%u,\"byte_seq\":%u,\"mc_state\":%u,\"active_device\":%u,"
        "\"ctrl\":\"0x%04X\",\"func\":\"0x%08X\",\"counter_7514\":0,\"i_stat_before\":\"0x%08X\","
        "\"i_stat_after\":\"0x%08X\"}",
        r.irq_seq, irq_source(r.source), r.slot, r.delay, r.byte_seq, r.mc_state, r.device, r.ctrl & 0xFFFFu, r.func,
        r.stat_before, r.stat_after);
}

// Answers for a trace with no records in the shape a filled one would have, so a client can parse
// both alike. A null byte_seq_key selects the plain listing; otherwise the requested number is
// echoed under that key and an emitted count of 0 is added.
void empty_listing(int id, const char* byte_seq_key, long long byte_seq) {
    if (byte_seq_key) {
        debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":0,\"available\":0,\"%s\":%lld,\"entries\":[", id,
                              byte_seq_key, byte_seq);
        debug_server_send_fmt("],\"emitted\":0}");
    } else {
        debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[", id);
        debug_server_send_fmt("]}");
    }
}

// Reads a mandatory number that must be zero or more. On false the error reply has already been
// sent, so the caller must return without sending anything else and without using the value.
bool required(int id, const char* line, const char* key, long long* value) {
    // The order of the two tests matters: callers pass an uninitialised variable, and it may be
    // read only once json_get_int has reported success.
    if (json_get_int(line, key, value) && *value >= 0) return true;
    send_error(id, (std::string("missing ") + key).c_str());
    return false;
}

}  // namespace

// Collects the port's registers and memory card counters through getters and sends them in a
// single reply. %04X sets only a minimum width, so mc_abort_ctrl is masked to 16 bits: 0x12345
// would otherwise print five digits instead of 0x2345.
void cmd_sio_state(int id, const char*) {
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"sio_stat\":\"0x%04X\",\"sio_ctrl\":\"0x%04X\",\"sio_rx\":\"0x%02X\","
        "\"pad_buttons\":\"0x%04X\",\"mc_probes\":%u,\"mc_acks\":%u,\"mc_cmds\":%u,\"mc_reads\":%u,\"mc_read_done\":%u,"
        "\"mc_last_caller\":\"0x%08X\",\"mc_aborts\":%u,\"mc_abort_state\":%u,\"mc_abort_ctrl\":\"0x%04X\","
        "\"mc_max_state\":%u,\"tx_writes\":%u,\"tx_gated\":%u,\"last_ctrl_on_tx\":\"0x%04X\"}",
        id, static_cast<uint32_t>(sio_peek_stat()), static_cast<uint32_t>(sio_peek_ctrl()), static_cast<uint32_t>(sio_peek_rx_data()),
        sio_get_pad_buttons(), static_cast<uint32_t>(sio_get_mc_probe_count()),
        static_cast<uint32_t>(sio_get_mc_ack_count()), static_cast<uint32_t>(sio_get_mc_cmd_count()), static_cast<uint32_t>(sio_get_mc_read_count()),
        static_cast<uint32_t>(sio_get_mc_read_done()), static_cast<uint32_t>(sio_get_mc_last_caller()), static_cast<uint32_t>(sio_get_mc_abort_count()),
        static_cast<uint32_t>(sio_get_mc_abort_state()), static_cast<uint32_t>(sio_get_mc_abort_ctrl()) & 0xFFFFu, static_cast<uint32_t>(sio_get_mc_max_state()),
        static_cast<uint32_t>(sio_get_tx_writes()), static_cast<uint32_t>(sio_get_tx_gated()), static_cast<uint32_t>(sio_get_last_ctrl_on_tx()));
}

// Merges two snapshots into one object, mixer levels and frame counters from SpuDebugInfo and
// register state from SpuGlobalState. Both are zeroed first, so a field the getters leave alone
// prints as 0.
void cmd_spu_status(int id, const char*) {
    SpuDebugInfo d{};
    SpuGlobalState g{};
    spu_debug_info(&d);
    spu_get_global_state(&g);
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true";
    addf(s,
         ",\"ctrl\":\"0x%04X\",\"active_mask\":\"0x%06X\",\"main_l\":%d,\"main_r\":%d,\"cd_l\":%d,\"cd_r\":%d,"
         "\"key_on_count\":%u,\"render_frames\":%llu,\"nonzero_frames\":%llu,\"last_peak\":%d,\"peak\":%d,"
         "\"cd_frames\":%u,\"cd_push_frames\":%llu,\"cd_overflow_frames\":%llu,\"cd_underflow_frames\":%llu",
         d.ctrl & 0xFFFFu, d.active_mask & 0xFFFFFFu, d.main_l, d.main_r, d.cd_l, d.cd_r, d.key_on_count,
         ull(d.render_frames), ull(d.nonzero_frames), d.last_peak, d.peak, d.cd_frames, ull(d.cd_push_frames),
         ull(d.cd_overflow_frames), ull(d.cd_underflow_frames));
    // The second half goes through its own addf call and so has its own 1023 character allowance.
    // Voice masks are cut to 24 bits, one bit per voice, and sound RAM addresses to 20 bits, to
    // keep the fixed digit counts.
    addf(s,
         ",\"pmon\":\"0x%06X\",\"non\":\"0x%06X\",\"eon\":\"0x%06X\",\"endx\":\"0x%06X\",\"irq_flag\":%u,"
         "\"irq_addr\":\"0x%05X\",\"reverb_on\":%u,\"reverb_mbase\":\"0x%05X\",\"reverb_cur\":\"0x%05X\","
         "\"capture_pos\":\"0x%03X\",\"noise_lfsr\":\"0x%04X\",\"sweep_l_mask\":\"0x%06X\",\"sweep_r_mask\":\"0x%06X\","
         "\"sweep_main\":%u}",
         g.pmon & 0xFFFFFFu, g.non & 0xFFFFFFu, g.eon & 0xFFFFFFu, g.endx & 0xFFFFFFu, g.irq_flag,
         g.irq_addr & 0xFFFFFu, g.reverb_on, g.reverb_mbase & 0xFFFFFu, g.reverb_cur & 0xFFFFFu,
         g.capture_pos & 0xFFFu, g.noise_lfsr, g.sweep_l_mask & 0xFFFFFFu, g.sweep_r_mask & 0xFFFFFFu, g.sweep_main);
    debug_server_send_line(s.c_str());
}

// Writes the global registers and then one object per voice, and sends the text as one line at the
// end.
void cmd_spu_voices(int id, const char*) {
    std::string s;
    // Room for the usual reply is reserved before any state is read, so running out of memory here
    // gives a proper error reply. It comes to about 680 characters for each of the 24 voices.
    try {
        s.reserve(16384);
    } catch (...) {
        return spu_alloc_error(id);
    }
    SpuGlobalState g{};
    spu_get_global_state(&g);
    addf(s,
         "{\"id\":%d,\"ok\":true,\"ctrl\":\"0x%04X\",\"main_l\":\"0x%04X\",\"main_r\":\"0x%04X\",\"kon\":\"0x%06X\","
         "\"koff\":\"0x%06X\",\"pmon\":\"0x%06X\",\"non\":\"0x%06X\",\"eon\":\"0x%06X\",\"endx\":\"0x%06X\","
         "\"active_mask\":\"0x%06X\",\"voices\":[",
         id, g.ctrl, g.main_l, g.main_r, g.kon & 0xFFFFFFu, g.koff & 0xFFFFFFu, g.pmon & 0xFFFFFFu, g.non & 0xFFFFFFu,
         g.eon & 0xFFFFFFu, g.endx & 0xFFFFFFu, g.active_mask & 0xFFFFFFu);
    // The SPU has 24 voices, numbered 0 to 23, matching bits 0 to 23 of the masks above.
    for (uint32_t v = 0; v < 24; ++v) {
        SpuVoiceState x{};
        spu_get_voice_state(v, &x);
        // The start and loop registers count in units of 8 bytes, so they are multiplied to give
        // byte addresses: 0x0200 prints as 0x01000. cur_addr and repeat_addr are printed without
        // that scaling.
        addf(s,
             "%s{\"v\":%u,\"active\":%d,\"vol_l\":\"0x%04X\",\"vol_r\":\"0x%04X\",\"pitch\":\"0x%04X\","
             "\"start\":\"0x%05X\",\"loop\":\"0x%05X\",\"adsr_lo\":\"0x%04X\",\"adsr_hi\":\"0x%04X\","
             "\"cur_addr\":\"0x%05X\",\"repeat_addr\":\"0x%05X\",\"flags\":\"0x%02X\",\"sample_idx\":%u,\"phase\":%u,"
             "\"env\":\"0x%04X\",\"env_phase\":%u,\"vol_cur_l\":%d,\"vol_cur_r\":%d}",
             v ? "," : "", v, x.active, x.vol_l, x.vol_r, x.pitch, (x.start * 8u) & 0xFFFFFu,
             (x.loop * 8u) & 0xFFFFFu, x.adsr_lo, x.adsr_hi, x.cur_addr & 0xFFFFFu, x.repeat_addr & 0xFFFFFu, x.flags,
             x.sample_idx, x.phase, x.env, x.env_phase, x.vol_cur_l, x.vol_cur_r);
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

// Returns a stretch of sound RAM as a hex string. The len in the reply is the number of bytes
// actually copied, which can be lower than the number asked for.
void cmd_spu_ram(int id, const char* line) {
    const long long addr = json_get_int_or(line, "addr", 0);
    // A length of 0 or less becomes 1 and a large one 4096, which bounds both buffers and makes
    // the later casts to unsigned types lossless.
    const long long len = std::clamp(json_get_int_or(line, "len", 16), 1ll, 4096ll);
    std::vector<uint8_t> bytes;
    std::string hex;
    try {
        // Both buffers are obtained inside the try block, the hex one with two characters per
        // byte. Appending digits later stays within that reserve: 16 bytes need 32 characters and
        // 33 are reserved.
        bytes.assign(static_cast<size_t>(len), 0);
        hex.reserve(static_cast<size_t>(len) * 2 + 1);
    } catch (...) {
        return spu_alloc_error(id);
    }
    // The sound RAM is 512 KiB: an address past it copies nothing.
    const uint32_t a = addr < 0 ? 0x80000u : static_cast<uint32_t>(std::min(addr, 0x80000ll));
    // The copied count is capped at len again, so the loop below cannot read beyond the bytes
    // vector whatever the peek returns.
    const uint32_t got =
        std::min<uint32_t>(spu_ram_peek(a, bytes.data(), static_cast<uint32_t>(len)), static_cast<uint32_t>(len));
    static const char digits[] = "0123456789ABCDEF";
    for (uint32_t i = 0; i < got; ++i) {
        // The high half of the byte goes first, so 0x3F becomes "3F".
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 0xF];
    }
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"addr\":\"0x%05X\",\"len\":%u,\"hex\":\"%s\"}", id, a & 0xFFFFFu, got,
                          hex.c_str());
}

// Copies up to count events into a local array and then formats them. The total in the reply comes
// from the log's own counter and is separate from count, the number of events listed.
void cmd_spu_events(int id, const char* line) {
    const long long count = std::clamp(json_get_int_or(line, "count", 256), 1ll, 4096ll);
    std::vector<SpuEvent> events;
    std::string s;
    try {
        events.resize(static_cast<size_t>(count));
    } catch (...) {
        return spu_alloc_error(id);
    }
    // Capping the result at count keeps n within the resized vector, which the loop below relies
    // on.
    const uint32_t n = std::min<uint32_t>(
        spu_event_get(events.data(), static_cast<uint32_t>(count)), static_cast<uint32_t>(count));
    try {
        // This allocation comes after the fetch because its size depends on n: 3 events reserve 3
        // * 256 + 256 = 1024 characters. An event object takes fewer than 256, so the appends fit
        // without growing the string.
        s.reserve(static_cast<size_t>(n) * 256 + 256);
    } catch (...) {
        return spu_alloc_error(id);
    }
    addf(s, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"count\":%u,\"events\":[", id,
         ull(spu_event_total()), n);
    for (uint32_t i = 0; i < n; ++i) {
        const SpuEvent& e = events[i];
        addf(s,
             "%s{\"seq\":%llu,\"frame\":%u,\"kind\":\"%s\",\"v\":%u,\"pitch\":\"0x%04X\",\"addr\":\"0x%05X\","
             "\"adsr_lo\":\"0x%04X\",\"adsr_hi\":\"0x%04X\",\"vol_l\":\"0x%04X\",\"vol_r\":\"0x%04X\"}",
             i ? "," : "", ull(e.seq), e.frame, spu_kind(e.kind), e.v, e.pitch, e.addr & 0xFFFFFu, e.adsr_lo,
             e.adsr_hi, e.vol_l, e.vol_r);
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

// Sends a bare ok; the next cmd_spu_events call shows what the log holds after the reset.
void cmd_spu_events_reset(int id, const char*) {
    spu_event_reset();
    debug_server_send_fmt("{\"id\":%d,\"ok\":true}", id);
}

// Reports how card, pad and unowned bytes fared, using one flat array of 21 numbers as three rows
// of seven.
void cmd_sio_arm_audit(int id, const char*) {
    std::uint32_t a[21] = {};
    sio_get_card_arm_audit(a);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"countdown_after_last_card\":%u,\"by_device\":{", id,
                          static_cast<uint32_t>(sio_get_card_arm_countdown_after()));
    static const char* const names[] = {"card", "pad", "none"};
    for (int d = 0; d < 3; ++d) {
        // Row d starts at 7 * d. For the pad, d is 1, so its no_ack count r[2] is a[9]. The order
        // of names must match the order of the rows.
        const std::uint32_t* r = a + 7 * d;
        debug_server_send_fmt(
            "%s\"%s\":{\"tx_total\":%u,\"armed\":%u,\"no_ack\":%u,\"no_ackirqen\":%u,\"ctrl_last\":\"0x%04X\","
            "\"stat_pre_last\":\"0x%04X\",\"stat_post_last\":\"0x%04X\"}",
            d ? "," : "", names[d], r[0], r[1], r[2], r[3], r[4] & 0xFFFFu, r[5] & 0xFFFFu, r[6] & 0xFFFFu);
    }
    debug_server_send_fmt("}}");
}

// The getter fills a plain array, so the meaning of each figure rests on its index alone; the
// argument order below must follow the order in which the port fills it.
void cmd_sio_burst_stats(int id, const char*) {
    std::uint64_t b[10] = {};
    sio_get_burst_stats(b);
    // Slot 8 holds the reason the last burst ended as a code from 1 to 3. Any other value, such as
    // the initial 0, prints "n/a".
    const char* reason = b[8] == 1 ? "idle" : b[8] == 2 ? "mode_clear" : b[8] == 3 ? "capped" : "n/a";
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"calls\":%llu,\"iters_total\":%llu,\"iter_max\":%llu,\"break_idle\":%llu,"
        "\"break_mode_clear\":%llu,\"break_capped\":%llu,\"fires_in_burst\":%llu,\"last_iters\":%llu,"
        "\"last_break_reason\":\"%s\"}",
        id, ull(b[0]), ull(b[1]), ull(b[2]), ull(b[3]), ull(b[4]), ull(b[5]), ull(b[6]), ull(b[7]), reason);
}

// Prints the port's pacing state from sixteen numbered slots. Slots 0 and 7 are codes turned into
// words, while timing_active comes from a global variable and not from the array.
void cmd_pace_state(int id, const char*) {
    std::uint64_t p[16] = {};
    sio_get_pace_state(p);
    const char* owner = p[7] == 0 ? "none" : p[7] == 1 ? "card" : p[7] == 2 ? "pad" : "unknown";
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"sio_model\":\"%s\",\"sio_quantum_cycles\":%llu,\"timing_active\":%d,"
        "\"shift_active\":%llu,\"shift_remaining\":%llu,\"tx_buffered\":%llu,\"ack_active\":%llu,\"ack_remaining\":%llu,"
        "\"bus_owner\":\"%s\",\"bus_byte_index\":%llu,\"tx_writes_buffered\":%llu,\"tx_writes_dropped_busy\":%llu,"
        "\"tx_writes_dropped_cross_device\":%llu,\"tx_buffer_promoted\":%llu,\"tx_buffer_promoted_during_card\":%llu,"
        "\"pad_byte_processed_in_card_data\":%llu,\"cross_device_pad_during_card\":%llu}",
        id, p[0] ? "cycle_paced" : "access_legacy", ull(p[1]), g_sio_timing_active, ull(p[2]), ull(p[3]),
        ull(p[4]), ull(p[5]), ull(p[6]), owner, ull(p[8]), ull(p[9]), ull(p[10]), ull(p[11]), ull(p[12]), ull(p[13]),
        ull(p[14]), ull(p[15]));
}

// The listing has no entries and fits in one send, with the same keys as the plain form of
// empty_listing.
void cmd_chain_trace(int id, const char*) {
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[]}", id);
}

// Lists the newest bytes, oldest of them first. The reply goes out in pieces that together form
// one JSON object, so every path has to reach the closing send.
void cmd_sio_trace(int id, const char* line) {
    // The upper bound is the ring size, so no slot can be listed twice.
    const long long count = std::clamp(json_get_int_or(line, "count", 64), 1ll, static_cast<long long>(SIO_TRACE_SIZE));
    const SioTraceRecord* ring = nullptr;
    std::uint32_t next = 0;
    const std::uint32_t total = sio_get_trace(&ring, &next);
    // The count is also limited by total, which leaves out slots not yet written, and a null ring
    // gives an empty list.
    const std::uint32_t n = ring ? static_cast<std::uint32_t>(std::min<long long>(total, count)) : 0;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":%u,\"count\":%u,\"entries\":[", id, total, n);
    for (std::uint32_t k = 0; k < n; ++k) {
        if (k) debug_server_send_fmt(",");
        // next is the slot after the newest record, so the walk begins n slots behind it. Adding
        // the ring size keeps the index from going below zero: with next 2 and n 4 it visits
        // SIZE-2, SIZE-1, 0 and 1.
        send_trace_entry(ring[(next - n + SIO_TRACE_SIZE + k) % SIO_TRACE_SIZE]);
    }
    debug_server_send_fmt("]}");
}

// Lists the bytes around one byte number, by default 8 before and 16 after. Bytes already
// overwritten or not yet sent are left out, and emitted tells how many remained.
void cmd_sio_trace_window(int id, const char* line) {
    long long seq;
    if (!required(id, line, "seq", &seq)) return;
    const long long before = std::max(0ll, json_get_int_or(line, "before", 8));
    const long long after = std::max(0ll, json_get_int_or(line, "after", 16));
    const SioTraceRecord* ring = nullptr;
    std::uint32_t next = 0;
    const std::uint32_t total = sio_get_trace(&ring, &next);
    // This is the number of bytes already overwritten, so the first one still held is oldest + 1.
    // With 10 more bytes than the ring has slots, oldest is 10 and the listing can start at 11.
    const uint64_t oldest = total > SIO_TRACE_SIZE ? total - SIO_TRACE_SIZE : 0;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":%u,\"oldest\":%llu,\"seq\":%lld,\"entries\":[", id, total,
                          ull(oldest), seq);
    int emitted = 0;
    if (ring && total) {
        // The port numbers its bytes from 1: byte s sits in slot s - 1. The window runs over
        // those numbers, as the listings print them.
        const uint64_t lo = std::max<uint64_t>(oldest + 1, before > seq ? 0 : static_cast<uint64_t>(seq - before));
        // The sum is made in unsigned 64 bits, where two non-negative long long values cannot
        // overflow. For seq 20 with the defaults the window runs from 12 to 36, or to total if
        // that is lower.
        const uint64_t hi = std::min<uint64_t>(static_cast<uint64_t>(seq) + static_cast<uint64_t>(after), total);
        for (uint64_t n = std::max<uint64_t>(lo, 1); n <= hi; ++n) {
            const SioTraceRecord& r = ring[(n - 1) % SIO_TRACE_SIZE];
            // The slot is trusted only if its record carries the expected number; otherwise it is
            // skipped and not shown as a different byte.
            if (r.seq != static_cast<std::uint32_t>(n)) continue;
            if (emitted++) debug_server_send_fmt(",");
            send_trace_entry(r);
        }
    }
    debug_server_send_fmt("],\"emitted\":%d}", emitted);
}

void cmd_sio_pc_trace(int id, const char*) { empty_listing(id, nullptr, 0); }

// The number is checked although the listing is empty, so a request without byte_seq fails here as
// it does in cmd_sio_irq_window.
void cmd_sio_pc_window(int id, const char* line) {
    long long seq;
    if (required(id, line, "byte_seq", &seq)) empty_listing(id, "byte_seq", seq);
}

void cmd_sio_ctrl_reg_trace(int id, const char*) { empty_listing(id, nullptr, 0); }

void cmd_sio_ctrl_reg_window(int id, const char* line) {
    long long seq;
    if (required(id, line, "byte_seq", &seq)) empty_listing(id, "byte_seq", seq);
}

// There is nothing to clear, so the command only acknowledges.
void cmd_sio_ctrl_reg_clear(int id, const char*) { debug_server_send_fmt("{\"id\":%d,\"ok\":true}", id); }

// Lists the newest interrupts, optionally from one source. The count limits how many records are
// looked at, not how many pass the filter: if 4 of 10 records are from the pad, src 2 gives shown
// 10 and emitted 4.
void cmd_sio_irq_dump(int id, const char* line) {
    const long long count =
        std::clamp(json_get_int_or(line, "count", 64), 1ll, static_cast<long long>(SIO_IRQ_RING_SIZE));
    // A negative src turns the filter off, so 0 remains usable to select records whose source
    // prints as "unknown".
    const long long src = json_get_int_or(line, "src", -1);
    const SioIrqRecord* ring = nullptr;
    std::uint32_t next = 0;
    const std::uint32_t total = sio_get_irq_ring(&ring, &next);
    const std::uint32_t n = ring ? static_cast<std::uint32_t>(std::min<long long>(total, count)) : 0;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total\":%u,\"shown\":%u,\"src_filter\":%lld,\"entries\":[", id,
                          total, n, src);
    int emitted = 0;
    for (std::uint32_t k = 0; k < n; ++k) {
        const SioIrqRecord& r = ring[(next - n + SIO_IRQ_RING_SIZE + k) % SIO_IRQ_RING_SIZE];
        if (src >= 0 && r.source != src) continue;
        // The comma depends on emitted and not on k, because the filter may skip the first
        // records.
        if (emitted++) debug_server_send_fmt(",");
        send_irq_entry(r);
    }
    debug_server_send_fmt("],\"emitted\":%d}", emitted);
}

// Selects interrupts by the byte number they were recorded with. Slots follow interrupt order, so
// a byte number does not give a position and every held record is scanned, oldest first.
void cmd_sio_irq_window(int id, const char* line) {
    long long seq;
    if (!required(id, line, "byte_seq", &seq)) return;
    const long long before = std::max(0ll, json_get_int_or(line, "before", 8));
    const long long after = std::max(0ll, json_get_int_or(line, "after", 16));
    const long long src = json_get_int_or(line, "src", -1);
    const SioIrqRecord* ring = nullptr;
    std::uint32_t next = 0;
    const std::uint32_t total = sio_get_irq_ring(&ring, &next);
    const std::uint32_t held = ring ? std::min<std::uint32_t>(total, SIO_IRQ_RING_SIZE) : 0;
    // The comparison comes before the subtraction so that no negative number is turned into a huge
    // unsigned one. Byte 100 with the defaults gives the range 92 to 116, both ends included; byte
    // 5 starts at 0.
    const uint64_t lo = before >= seq ? 0 : static_cast<uint64_t>(seq - before);
    const uint64_t hi = static_cast<uint64_t>(seq) + static_cast<uint64_t>(after);
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"total\":%u,\"available\":%u,\"byte_seq\":%lld,\"src_filter\":%lld,\"entries\":[", id,
        total, held, seq, src);
    int emitted = 0;
    for (std::uint32_t k = 0; k < held; ++k) {
        const SioIrqRecord& r = ring[(next - held + SIO_IRQ_RING_SIZE + k) % SIO_IRQ_RING_SIZE];
        if (r.byte_seq < lo || r.byte_seq > hi || (src >= 0 && r.source != src)) continue;
        if (emitted++) debug_server_send_fmt(",");
        send_irq_entry(r);
    }
    debug_server_send_fmt("],\"emitted\":%d}", emitted);
}
