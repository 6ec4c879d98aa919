// The read half of the memory-card watches (the sector-read summary and the one-shot
// data-write watch, fed on the trace floor, trace/card_watch.cpp) and the card
// commands, which also show the card images, transactions and hand-off events the
// serial port keeps.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "debug/server/stamps_install.h"
#include "debug/server/commands.h"
#include "debug/server/json_out.h"
#include "debug/server/neighbours.h"
#include "debug/commands/rings.h"
#include "devices/sio/sio_diag.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "devices/sio/memcard.h"

namespace {

// The records read here carry stamps: they are filled as the program starts.
[[maybe_unused]] const bool s_stamps_installed = (debug_stamps_install(), true);

constexpr uint32_t kCardImage = 131072;

long long clamp(long long v, long long lo, long long hi) { return v < lo ? lo : v > hi ? hi : v; }

const char* end_reason_name(uint8_t r) {
    static const char* const names[] = {"open",          "success",       "abort_reselect", "abort_reset",
                                        "abort_slot",    "abort_bad_cmd", "abort_other"};
    return r < 7 ? names[r] : "unknown";
}

const char* handoff_kind_name(uint8_t k) {
    static const char* const names[] = {"?", "probe_abort", "b7_set", "b7_clear", "tx", "card_ack"};
    return k >= 1 && k <= 5 ? names[k] : "?";
}

// The path escaped for JSON into at most 1023 characters.
void escape_path(const char* in, char* out) {
    const std::string e = debug_json::escape_control_hex(in, 1023);
    std::memcpy(out, e.c_str(), e.size() + 1);
}

}  // namespace

uint32_t card_read_summary_get(const CardReadSummaryEntry** out) {
    if (out) *out = s_card_summary;
    return s_card_summary_count;
}

void card_read_summary_reset() {
    std::memset(s_card_summary, 0, sizeof s_card_summary);
    s_card_summary_count = 0;
    s_card_summary_seq = 0;
}

void card_read_summary_set_dest(uint32_t addr) {
    if (s_card_summary_count) s_card_summary[s_card_summary_count - 1].dest_ram = addr;
}

uint32_t card_data_writes_get(const CardDataWriteEntry** ring_out, uint64_t* seq_out, uint32_t* head_out) {
    if (ring_out) *ring_out = s_card_writes;
    if (seq_out) *seq_out = s_card_writes_seq;
    if (head_out) *head_out = s_card_writes_head;
    return s_card_writes_seq < kCardDataWritesCap ? static_cast<uint32_t>(s_card_writes_seq) : kCardDataWritesCap;
}

void card_data_writes_reset() {
    std::memset(s_card_writes, 0, sizeof s_card_writes);
    s_card_writes_seq = 0;
    s_card_writes_head = 0;
    g_card_data_writes_armed = 0;
}

// ---- commands ----------------------------------------------------------------------------

void cmd_mc_status(int id, const char*) {
    std::string out = "{\"id\":" + std::to_string(id) + ",\"ok\":true";
    for (int slot = 0; slot < 2; ++slot) {
        char path[513] = "";
        uint8_t first[2] = {0, 0};
        int present = 0, dirty = 0;
        memcard_debug_info(slot, path, first, &present, &dirty);
        path[512] = '\0';
        char escaped[1024];
        escape_path(path, escaped);
        char magic[3];
        for (int i = 0; i < 2; ++i) magic[i] = first[i] >= 32 && first[i] <= 126 ? static_cast<char>(first[i]) : '?';
        magic[2] = '\0';
        // A quote or backslash in the magic needs its escape too.
        char magic_json[8];
        size_t m = 0;
        for (int i = 0; i < 2; ++i) {
            if (magic[i] == '"' || magic[i] == '\\') magic_json[m++] = '\\';
            magic_json[m++] = magic[i];
        }
        magic_json[m] = '\0';
        char part[1400];
        std::snprintf(part, sizeof part,
                      ",\"slot%d\":{\"present\":%s,\"dirty\":%s,\"path\":\"%s\",\"magic\":\"%s\",\"magic_hex\":\"%02X%02X\"}",
                      slot, present ? "true" : "false", dirty ? "true" : "false", escaped, magic_json, first[0],
                      first[1]);
        out += part;
    }
    out += "}";
    debug_server_send_line(out.c_str());
}

void cmd_card_buffer_dump(int id, const char* line) {
    const long long slot = json_get_int_or(line, "slot", 0);
    const long long offset = json_get_int_or(line, "offset", 0);
    const long long len = json_get_int_or(line, "len", 256);
    auto fail = [&](const char* text) { debug_server_send_fmt("{\"id\":%d,\"ok\":false,\"error\":\"%s\"}", id, text); };
    if (static_cast<unsigned long long>(slot) > 1) return fail("bad slot");
    if (static_cast<unsigned long long>(offset) > kCardImage) return fail("bad offset");
    if (len <= 0) return fail("bad len");
    uint32_t n = static_cast<uint32_t>(len < kCardImage ? len : kCardImage);
    if (n > kCardImage - static_cast<uint32_t>(offset)) n = kCardImage - static_cast<uint32_t>(offset);
    uint8_t* bytes = static_cast<uint8_t*>(std::malloc(n ? n : 1));
    char* hex = static_cast<char*>(std::malloc(static_cast<size_t>(n) * 2 + 1));
    if (!bytes || !hex) {
        std::free(bytes);
        std::free(hex);
        return fail("alloc failed");
    }
    const uint32_t got = (n)
                             ? memcard_debug_read_buffer(static_cast<int>(slot), static_cast<uint32_t>(offset), n, bytes)
                             : 0;
    if (got == 0) {
        std::free(bytes);
        std::free(hex);
        return fail("slot empty or read failed");
    }
    static const char digits[] = "0123456789abcdef";
    for (uint32_t i = 0; i < got; ++i) {
        hex[2 * i] = digits[bytes[i] >> 4];
        hex[2 * i + 1] = digits[bytes[i] & 15];
    }
    hex[2 * got] = '\0';
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"slot\":%lld,\"offset\":%lld,\"len\":%u,\"hex\":\"%s\"}", id, slot, offset,
                          got, hex);
    std::free(bytes);
    std::free(hex);
}

void cmd_card_trace_dump(int id, const char* line) {
    long long count = json_get_int_or(line, "count", 200);
    if (count > 65536) count = 65536;
    char text[32];
    const bool filtered = json_get_str(line, "addr_lo", text, sizeof text) || json_get_str(line, "addr_hi", text, sizeof text);
    constexpr size_t kReply = 2 * 1024 * 1024;
    char* buf = static_cast<char*>(std::malloc(kReply));
    if (!buf) return send_error(id, "oom");
    // No card byte trace is kept in this program: the listing is empty.
    std::snprintf(buf, kReply, "{\"id\":%d,\"ok\":true,\"total\":0,\"count\":%lld,\"filtered\":%d,\"entries\":[]}", id, count,
                  filtered ? 1 : 0);
    debug_server_send_line(buf);
    std::free(buf);
}

namespace {

void send_txn(const SioCardTxnRecord& t, bool live) {
    debug_server_send_fmt(
        "{\"txn_seq\":%u,\"slot\":%u,\"cmd\":\"0x%02X\",\"sector\":\"0x%04X\",\"bytes\":%u,\"acks\":%u,"
        "\"start_byte_seq\":%u,\"end_byte_seq\":%u,\"start_func\":\"0x%08X\",\"end_func\":\"0x%08X\","
        "\"end_reason\":\"%s\",\"terminal_state\":%u,\"live\":%s,",
        t.txn_seq, t.slot, t.command, static_cast<uint16_t>(t.sector), t.byte_count, t.acked, t.byte_seq_open,
        t.byte_seq_last, t.func_open, t.func_close, end_reason_name(t.close_reason), t.state_at_close,
        live ? "true" : "false");
    const uint32_t n = t.byte_count < 256 ? t.byte_count : 256;
    for (int side = 0; side < 2; ++side) {
        const uint8_t* bytes = side ? t.answered : t.sent;
        std::string list = side ? "\"rx\":[" : "\"tx\":[";
        char b[12];
        for (uint32_t i = 0; i < n; ++i) {
            std::snprintf(b, sizeof b, "%s\"0x%02X\"", i ? "," : "", bytes[i]);
            list += b;
        }
        list += side ? "]}" : "],";
        debug_server_send_line(list.c_str());
    }
}

}  // namespace

void cmd_card_txn_dump(int id, const char* line) {
    const long long count = clamp(json_get_int_or(line, "count", 16), 1, 65536);
    const long long slot = json_get_int_or(line, "slot", -1);
    const SioCardTxnRecord* ring = nullptr;
    uint32_t next = 0;
    int open = 0;
    const uint32_t closed = sio_get_card_txns(&ring, &next, &open);
    const uint32_t n = static_cast<uint32_t>(count < closed ? count : closed);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"total_closed\":%u,\"open\":%s,\"slot_filter\":%lld,\"count\":%u,\"entries\":[",
                          id, closed, open ? "true" : "false", slot, n);
    uint32_t emitted = 0;
    const uint32_t start = (next - n + SIO_TXN_RING_SIZE) % SIO_TXN_RING_SIZE;
    for (uint32_t i = 0; ring && i < n; ++i) {
        const SioCardTxnRecord& t = ring[(start + i) % SIO_TXN_RING_SIZE];
        if (slot != -1 && t.slot != slot) continue;
        if (emitted) debug_server_send_line(",");
        send_txn(t, false);
        ++emitted;
    }
    const SioCardTxnRecord* live = (open) ? sio_get_card_txn_live() : nullptr;
    if (live && (slot == -1 || live->slot == slot)) {
        if (emitted) debug_server_send_line(",");
        send_txn(*live, true);
        ++emitted;
    }
    debug_server_send_fmt("],\"emitted\":%u}", emitted);
}

void cmd_card_read_summary(int id, const char*) {
    const CardReadSummaryEntry* ring = nullptr;
    const uint32_t count = card_read_summary_get(&ring);
    static char buf[16384];
    int n = std::snprintf(buf, sizeof buf, "{\"id\":%d,\"ok\":true,\"count\":%u,\"cap\":%u,\"entries\":[", id, count,
                          kCardReadSummaryCap);
    for (uint32_t i = 0; i < count; ++i) {
        const CardReadSummaryEntry& e = ring[i];
        char peek[33];
        for (int k = 0; k < 16; ++k) std::snprintf(peek + 2 * k, 3, "%02X", e.data[k]);
        n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n),
                           "%s{\"seq\":%llu,\"cyc\":%llu,\"slot\":%u,\"cmd\":\"0x%02X\",\"sector\":%u,\"checksum\":\"0x%02X\","
                           "\"data_idx\":%u,\"current_func\":\"0x%08X\",\"last_store_pc\":\"0x%08X\",\"dest_ram\":\"0x%08X\","
                           "\"data_peek\":\"%s\"}",
                           i ? "," : "", static_cast<unsigned long long>(e.seq), static_cast<unsigned long long>(e.cycle),
                           e.slot, e.cmd, e.sector, e.checksum, e.data_idx, e.current_func, e.last_store_pc, e.dest_ram,
                           peek);
        if (n > 15871) break;
    }
    std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "]}");
    debug_server_send_line(buf);
}

void cmd_card_read_summary_reset(int id, const char*) {
    card_read_summary_reset();
    send_ok(id);
}

void cmd_card_data_writes(int id, const char* line) {
    const long long count = clamp(json_get_int_or(line, "count", 256), 1, 4096);
    const CardDataWriteEntry* ring = nullptr;
    uint64_t seq = 0;
    uint32_t head = 0;
    const uint32_t avail = card_data_writes_get(&ring, &seq, &head);
    const uint32_t n = static_cast<uint32_t>(count < avail ? count : avail);
    static char buf[65536];
    int pos = std::snprintf(buf, sizeof buf, "{\"id\":%d,\"ok\":true,\"total_seq\":%llu,\"avail\":%u,\"count\":%u,\"entries\":[",
                            id, static_cast<unsigned long long>(seq), avail, n);
    for (uint32_t i = 0; i < n; ++i) {
        const CardDataWriteEntry& e = ring[(head + kCardDataWritesCap - n + i) % kCardDataWritesCap];
        pos += std::snprintf(buf + pos, sizeof buf - static_cast<size_t>(pos),
                             "%s{\"seq\":%llu,\"cyc\":%llu,\"addr\":\"0x%08X\",\"value\":\"0x%08X\",\"width\":%u,\"mc_state\":%u,"
                             "\"mc_idx\":%u,\"slot\":%u,\"store_pc\":\"0x%08X\",\"func\":\"0x%08X\"}",
                             i ? "," : "", static_cast<unsigned long long>(e.seq), static_cast<unsigned long long>(e.cycle),
                             e.addr, e.value, e.width, e.card_state, e.data_idx, e.slot, e.store_pc, e.func);
        if (pos > 65023) break;
    }
    std::snprintf(buf + pos, sizeof buf - static_cast<size_t>(pos), "]}");
    debug_server_send_line(buf);
}

void cmd_card_data_writes_reset(int id, const char*) {
    card_data_writes_reset();
    send_ok(id);
}

void cmd_card_handoff(int id, const char* line) {
    const long long count = json_get_int_or(line, "count", 64);
    uint32_t idx = 0, total = 0;
    const SioCardHandoffRecord* ring = sio_get_card_handoff(&idx, &total);
    const uint32_t cap = sio_card_handoff_cap();
    long long n = count < total ? count : total;
    if (n > cap) n = cap;
    if (n < 0 || !ring) n = 0;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"armed\":%d,\"total\":%u,\"count\":%lld,\"entries\":[", id,
                          sio_card_handoff_armed(), total, n);
    for (long long i = 0; i < n; ++i) {
        const SioCardHandoffRecord& r = ring[(idx + cap - static_cast<uint32_t>(n) + static_cast<uint32_t>(i)) % cap];
        if (i) debug_server_send_line(",");
        debug_server_send_fmt(
            "{\"kind\":\"%s\",\"byte\":\"0x%02X\",\"imask\":\"0x%03X\",\"pc\":\"0x%08X\",\"func\":\"0x%08X\","
            "\"ctrl\":\"0x%04X\",\"stat\":\"0x%04X\",\"card_state\":%u,\"cyc\":%llu}",
            handoff_kind_name(r.kind), r.byte, r.imask, r.last_store_pc, r.func, r.ctrl, r.stat, r.mc_state,
            static_cast<unsigned long long>(r.cycle));
    }
    debug_server_send_line("]}");
}
