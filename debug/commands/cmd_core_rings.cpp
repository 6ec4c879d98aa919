// Debug commands over the guest core's own rings and counters: the watched-word store
// ring, the interrupt-context ring and per-source exception statistics, the GPU DMA
// hold ring, the stack-pointer domain and dispatch tail rings, the GP1 trace, and the
// MDEC state, event trace and FMV summary.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "debug/server/commands.h"
#include "debug/server/json_out.h"
#include "debug/server/neighbours.h"
#include "debug/commands/rings.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/irq_context.h"
#include "runtime/gte/mdec.h"
#include "runtime/irq/dma.h"
#include "runtime/memory/memory.h"
#include "trace/debug_host_view.h"
#include "devices/cdrom/cdrom.h"
#include "devices/sio/sio.h"
#include "devices/spu/xa_adpcm.h"

namespace {

constexpr uint32_t kIrqCtxSize = PSX_IRQCTX_SIZE;

long long clamp(long long v, long long lo, long long hi) { return v < lo ? lo : v > hi ? hi : v; }

bool frame_in(uint32_t frame, long long lo, long long hi) {
    return !(lo >= 0 && frame < lo) && !(hi >= 0 && frame > hi);
}

// Newest n of a ring of `size` records holding `total`, at least 1 when `count` asks
// for fewer.
uint64_t newest(long long count, uint64_t total, uint64_t size) {
    uint64_t n = count < 1 ? 1 : static_cast<uint64_t>(count);
    if (n > total) n = total;
    if (n > size) n = size;
    return n;
}

// Entries are appended while the text is below `stop`; an entry that does not fit in
// the buffer is dropped whole.
struct Listing {
    std::string text;
    size_t stop, cap;
    uint32_t emitted = 0;
    bool open() const { return text.size() < stop; }
    void add(const char* entry) {
        const size_t extra = std::strlen(entry) + (emitted ? 1 : 0);
        if (text.size() + extra + 64 > cap) {
            stop = 0;  // the buffer is full: the listing ends
            return;
        }
        if (emitted) text += ',';
        text += entry;
        ++emitted;
    }
};

}  // namespace

void cmd_d44_ring(int id, const char*) {
    const uint64_t total = g_d44_seq;
    const uint64_t n = total < 32 ? total : 32;
    Listing l{"{\"id\":" + std::to_string(id) + ",\"ok\":true,\"total\":" + std::to_string(total) + ",\"entries\":[",
              7936, 8192};
    for (uint64_t i = total - n; i < total && l.open(); ++i) {
        const PsxD44Record& r = g_d44_ring[i % 32];
        char e[320];
        std::snprintf(e, sizeof e,
                      "{\"seq\":%llu,\"frame\":%u,\"old\":\"0x%08X\",\"new\":\"0x%08X\",\"store_pc\":\"0x%08X\","
                      "\"dma_depth\":%d,\"dma_ch\":%d,\"dma_madr\":\"0x%08X\",\"dma_bcr\":\"0x%08X\"}",
                      static_cast<unsigned long long>(r.seq), r.frame, r.old_value, r.value, r.store_pc,
                      r.dma_depth, static_cast<int>(r.dma_channel), r.dma_madr, r.dma_bcr);
        l.add(e);
    }
    l.text += "]}";
    debug_server_send_line(l.text.c_str());
}

void cmd_irqctx_ring(int id, const char* line) {
    const long long lo = json_get_int_or(line, "frame_lo", -1), hi = json_get_int_or(line, "frame_hi", -1);
    const long long count = clamp(json_get_int_or(line, "count", 128), 1, kIrqCtxSize);
    const uint64_t total = g_irqctx_seq;
    const uint64_t n = newest(count, total, kIrqCtxSize);
    Listing l{"{\"id\":" + std::to_string(id) + ",\"ok\":true,\"total\":" + std::to_string(total) + ",\"entries\":[",
              static_cast<size_t>(n) * 480, static_cast<size_t>(n) * 480 + 512};
    for (uint64_t i = total - n; i < total && l.open(); ++i) {
        const PsxIrqCtxRecord& r = g_irqctx_ring[i % kIrqCtxSize];
        if (!frame_in(r.frame, lo, hi)) continue;
        char e[640];
        std::snprintf(
            e, sizeof e,
            "{\"seq\":%llu,\"cycle\":%llu,\"frame\":%u,\"vblank\":%u,\"d44\":\"0x%08X\",\"cdrom_active\":%u,"
            "\"dma_depth\":%d,\"sr\":\"0x%08X\",\"istat\":\"0x%08X\",\"imask\":\"0x%08X\",\"take_pc\":\"0x%08X\","
            "\"real_epc\":\"0x%08X\",\"exit_pc\":\"0x%08X\",\"exit_reason\":%u,\"same_thread\":%u,\"restored\":%u,"
            "\"v0_exit\":\"0x%08X\",\"v0_saved\":\"0x%08X\",\"v1_exit\":\"0x%08X\",\"v1_saved\":\"0x%08X\","
            "\"ra_exit\":\"0x%08X\",\"ra_saved\":\"0x%08X\",\"redirects\":%u,\"entry_sp\":\"0x%08X\",\"pump_site\":%u,"
            "\"exit_cycle\":%llu}",
            static_cast<unsigned long long>(r.seq), static_cast<unsigned long long>(r.cycle), r.frame, r.vblank, r.d44,
            r.cdrom_active, r.dma_depth, r.sr, r.istat, r.imask, r.take_pc, r.real_epc, r.exit_pc, r.exit_reason,
            r.same_thread, r.restored, r.v0_exit, r.v0_saved, r.v1_exit, r.v1_saved, r.ra_exit, r.ra_saved,
            r.redirects, r.entry_sp, r.pump_site, static_cast<unsigned long long>(r.exit_cycle));
        l.add(e);
    }
    l.text += "],\"emitted\":" + std::to_string(l.emitted) + "}";
    debug_server_send_line(l.text.c_str());
}

void cmd_irq_exc_stats(int id, const char*) {
    static const char* const names[12] = {"vblank", "gpu",  "cdrom", "dma", "tmr0",     "tmr1",
                                          "tmr2",   "sio0", "sio1",  "spu", "lightpen", "sw"};
    char buf[2048];
    int n = std::snprintf(buf, sizeof buf,
                          "{\"id\":%d,\"ok\":true,\"cycle\":%llu,\"frame\":%llu,\"deliveries\":%llu,\"exits\":%llu,"
                          "\"exc_cycles\":%llu,\"src\":{",
                          id, static_cast<unsigned long long>(psx_get_cycle_count()),
                          static_cast<unsigned long long>(debug_frame_count()),
                          static_cast<unsigned long long>(g_irqctx_seq),
                          static_cast<unsigned long long>(g_exc_exits_total),
                          static_cast<unsigned long long>(g_exc_cycles_total));
    for (int i = 0; i < 12; ++i)
        n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "%s\"%s\":{\"n\":%llu,\"cyc\":%llu}",
                           i ? "," : "", names[i],
                           static_cast<unsigned long long>(g_exc_src_deliveries[i]),
                           static_cast<unsigned long long>(g_exc_src_cycles[i]));
    std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "}}");
    debug_server_send_line(buf);
}

namespace {

// The hold statistics, summed over the hold records the ring still holds (the core
// keeps no running sums); the count is every hold since start.
struct HoldStats {
    uint64_t count, held_cycles, host_us, words, steps, exc_count, exc_held_cycles, exc_host_us;
};
HoldStats hold_stats(const DmaGpuHoldRecord* ring, uint64_t total, uint32_t size) {
    HoldStats s{};
    s.count = total;
    const uint64_t held = total < size ? total : size;
    for (uint64_t i = total - held; i < total; ++i) {
        const DmaGpuHoldRecord& r = ring[i % size];
        s.held_cycles += r.cycles_held;
        s.host_us += r.host_micros;
        s.words += r.iterations;
        s.steps += r.steps_gained;
        if (r.in_exception) {
            ++s.exc_count;
            s.exc_held_cycles += r.cycles_held;
            s.exc_host_us += r.host_micros;
        }
    }
    return s;
}

}  // namespace

void cmd_dma_hold_stats(int id, const char*) {
    const DmaGpuHoldRecord* ring = nullptr;
    u64 total = 0;
    const u32 size = dma_debug_get_gpu_hold(&ring, &total);
    const HoldStats s = hold_stats(ring, total, size);
    auto u = [](uint64_t v) { return static_cast<unsigned long long>(v); };
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"frame\":%llu,\"count\":%llu,\"held_cycles\":%llu,\"host_us\":%llu,\"words\":%llu,"
        "\"steps\":%llu,\"exc_count\":%llu,\"exc_held_cycles\":%llu,\"exc_host_us\":%llu}",
        id, u(debug_frame_count()), u(s.count), u(s.held_cycles), u(s.host_us), u(s.words), u(s.steps), u(s.exc_count),
        u(s.exc_held_cycles), u(s.exc_host_us));
}

void cmd_dma_hold_ring(int id, const char* line) {
    const long long count = json_get_int_or(line, "count", 256);
    const long long lo = json_get_int_or(line, "frame_lo", -1), hi = json_get_int_or(line, "frame_hi", -1);
    const DmaGpuHoldRecord* ring = nullptr;
    u64 total = 0;
    const u32 size = dma_debug_get_gpu_hold(&ring, &total);
    const uint64_t n = newest(count, total, size);
    Listing l{"{\"id\":" + std::to_string(id) + ",\"ok\":true,\"total\":" + std::to_string(total) + ",\"entries\":[",
              n ? static_cast<size_t>(n) * 260 - 4 : 0, static_cast<size_t>(n) * 260 + 256};
    for (uint64_t i = total - n; i < total && l.open(); ++i) {
        const DmaGpuHoldRecord& r = ring[i % size];
        if (!frame_in(r.frame, lo, hi)) continue;
        char e[384];
        std::snprintf(e, sizeof e,
                      "{\"seq\":%llu,\"cycle\":%llu,\"frame\":%u,\"held_cycles\":%llu,\"words\":%u,\"steps\":%llu,"
                      "\"host_us\":%llu,\"kick_pc\":\"0x%08X\",\"madr\":\"0x%08X\",\"in_exc\":%u,\"still_active\":%u}",
                      static_cast<unsigned long long>(r.seq), static_cast<unsigned long long>(r.start_cycle), r.frame,
                      static_cast<unsigned long long>(r.cycles_held), r.iterations,
                      static_cast<unsigned long long>(r.steps_gained), static_cast<unsigned long long>(r.host_micros),
                      r.store_pc, r.madr, r.in_exception, r.walk_still_active);
        l.add(e);
    }
    l.text += "],\"emitted\":" + std::to_string(l.emitted) + "}";
    debug_server_send_line(l.text.c_str());
}

void cmd_sp_ring(int id, const char* line) {
    const uint64_t total = g_spdom_seq;
    const uint64_t n = newest(json_get_int_or(line, "count", 64), total, PSX_SPDOM_SIZE);
    Listing l{"{\"id\":" + std::to_string(id) + ",\"ok\":true,\"total\":" + std::to_string(total) + ",\"entries\":[",
              static_cast<size_t>(n) * 200, static_cast<size_t>(n) * 200 + 256};
    for (uint64_t i = total - n; i < total && l.open(); ++i) {
        const PsxSpdomRecord& r = g_spdom_ring[i % PSX_SPDOM_SIZE];
        char e[256];
        std::snprintf(e, sizeof e,
                      "{\"seq\":%llu,\"cycle\":%llu,\"frame\":%u,\"prev_sp\":\"0x%08X\",\"new_sp\":\"0x%08X\","
                      "\"target\":\"0x%08X\",\"ra\":\"0x%08X\",\"tcb\":\"0x%08X\"}",
                      static_cast<unsigned long long>(r.seq), static_cast<unsigned long long>(r.cycle), r.frame,
                      r.prev_sp, r.new_sp, r.target, r.r31, r.pcb_word);
        l.add(e);
    }
    l.text += "]}";
    debug_server_send_line(l.text.c_str());
}

void cmd_disp_ring(int id, const char* line) {
    const uint64_t total = g_disp_tail_seq;
    const uint64_t n = newest(json_get_int_or(line, "count", 64), total, PSX_DISP_TAIL_SIZE);
    Listing l{"{\"id\":" + std::to_string(id) + ",\"ok\":true,\"total\":" + std::to_string(total) + ",\"entries\":[",
              static_cast<size_t>(n) * 130 + 56, static_cast<size_t>(n) * 130 + 256};
    for (uint64_t i = total - n; i < total && l.open(); ++i) {
        const PsxDispTail& r = g_disp_tail[i % PSX_DISP_TAIL_SIZE];
        char e[160];
        std::snprintf(e, sizeof e, "{\"seq\":%llu,\"cycle\":%llu,\"target\":\"0x%08X\",\"ra\":\"0x%08X\",\"sp\":\"0x%08X\"}",
                      static_cast<unsigned long long>(i), static_cast<unsigned long long>(r.cycle), r.target, r.r31,
                      r.r29);
        l.add(e);
    }
    l.text += "]}";
    debug_server_send_line(l.text.c_str());
}

void cmd_gp1_dump(int id, const char* line) {
    if (!mmio_trace_rings().gp1_trace) return send_error(id, "gp1 trace not initialized");
    const long long count = clamp(json_get_int_or(line, "count", 4096), 1, 524288);
    size_t bytes = static_cast<size_t>(count) * 512 + 256;
    if (bytes > 134217728) bytes = 134217728;
    char* buf = static_cast<char*>(std::malloc(bytes));
    if (!buf) return send_error(id, "oom");
    // The GP1 trace receives no records in this program: the listing is empty.
    std::snprintf(buf, bytes, "{\"id\":%d,\"ok\":true,\"total\":0,\"available\":0,\"entries\":[],\"emitted\":0}", id);
    debug_server_send_line(buf);
    std::free(buf);
}

void cmd_mdec_state(int id, const char*) {
    MdecDebugState s{};
    mdec_debug_get_state(&s);
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"command\":\"0x%08X\",\"expected_halfwords\":%u,\"input_count\":%u,\"output_size\":%u,"
        "\"output_pos\":%u,\"output_depth\":%u,\"output_signed\":%u,\"output_bit15\":%u,\"busy\":%u,\"input_full\":%u,"
        "\"enable_dma_in\":%u,\"enable_dma_out\":%u,\"last_status\":\"0x%08X\",\"decode_macroblocks\":%u,"
        "\"decode_blocks\":%u,\"decode_stop_reason\":%u,\"decode_input_pos\":%u,\"decode_input_end\":%u,"
        "\"dma_in_words\":%u,\"dma_out_words\":%u,\"dma_read_underflows\":%u,\"trace_total\":%llu}",
        id, s.command, s.expected_halfwords, s.input_count, s.output_size, s.output_pos, s.output_depth,
        s.output_signed, s.output_bit15, s.busy, s.input_full, s.enable_dma_in, s.enable_dma_out, s.last_status,
        s.decode_macroblocks, s.decode_blocks, s.decode_stop_reason, s.decode_input_pos, s.decode_input_end,
        s.dma_in_words, s.dma_out_words, s.dma_read_underflows,
        static_cast<unsigned long long>(mdec_debug_get_event_total()));
}

namespace {

// One MDEC event as the trace would copy it (the trace keeps none in this program).
struct MdecEvent {
    u64 seq;
    u32 frame, kind, value, command, input_count, expected_halfwords, output_size, output_pos, macroblocks, blocks,
        stop_reason, underruns;
};

const char* mdec_kind_name(u32 kind) {
    static const char* const names[] = {"reset",         "ctrl_write",  "cmd_begin",     "cmd_done",
                                        "decode_done",   "dma_in_start", "dma_in_end",   "dma_out_start",
                                        "dma_out_end",   "output_drained", "read_underflow"};
    return kind >= 1 && kind <= 11 ? names[kind - 1] : "unknown";
}

uint64_t seq_field(const char* line, const char* key, uint64_t fallback) {
    char text[32];
    if (!json_get_str(line, key, text, sizeof text) || !text[0]) return fallback;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 0);
    return end == text ? fallback : v;
}

}  // namespace

void cmd_mdec_trace(int id, const char* line) {
    const uint64_t total = mdec_debug_get_event_total();
    const uint64_t oldest = total > 4096 ? total - 4096 : 0;
    uint64_t lo = seq_field(line, "seq_lo", total > 256 ? total - 256 : 0);
    uint64_t hi = seq_field(line, "seq_hi", total);
    if (hi > total) hi = total;
    if (lo < oldest) lo = oldest;
    const long long count = clamp(json_get_int_or(line, "count", 256), 1, 4096);
    MdecEvent* ev = static_cast<MdecEvent*>(std::calloc(static_cast<size_t>(count), sizeof(MdecEvent)));
    if (!ev) return send_error(id, "oom");
    const u32 copied = lo < hi ? mdec_debug_copy_events(lo, hi, ev, static_cast<u32>(count)) : 0;
    const size_t size = static_cast<size_t>(copied) * 384 + 256;
    char* buf = static_cast<char*>(std::malloc(size));
    if (!buf) {
        std::free(ev);
        return send_error(id, "oom");
    }
    size_t n = static_cast<size_t>(std::snprintf(buf, size,
                                                 "{\"id\":%d,\"ok\":true,\"total\":%llu,\"oldest\":%llu,\"seq_lo\":%llu,"
                                                 "\"seq_hi\":%llu,\"entries\":[",
                                                 id, static_cast<unsigned long long>(total),
                                                 static_cast<unsigned long long>(oldest),
                                                 static_cast<unsigned long long>(lo), static_cast<unsigned long long>(hi)));
    for (u32 i = 0; i < copied && n < static_cast<size_t>(copied) * 384 - 128; ++i) {
        const MdecEvent& e = ev[i];
        n += static_cast<size_t>(std::snprintf(
            buf + n, size - n,
            "%s{\"seq\":%llu,\"frame\":%u,\"kind\":\"%s\",\"value\":\"0x%08X\",\"command\":\"0x%08X\",\"input_count\":%u,"
            "\"expected_halfwords\":%u,\"output_size\":%u,\"output_pos\":%u,\"macroblocks\":%u,\"blocks\":%u,"
            "\"stop_reason\":%u,\"underruns\":%u}",
            i ? "," : "", static_cast<unsigned long long>(e.seq), e.frame, mdec_kind_name(e.kind), e.value, e.command,
            e.input_count, e.expected_halfwords, e.output_size, e.output_pos, e.macroblocks, e.blocks, e.stop_reason,
            e.underruns));
    }
    std::snprintf(buf + n, size - n, "],\"emitted\":%u}", copied);
    debug_server_send_line(buf);
    std::free(buf);
    std::free(ev);
}

void cmd_fmv_state(int id, const char*) {
    int enabled = 0;
    uint32_t table = 0, movie = 0;
    int32_t no_xa_hold = 0;
    const char* path = nullptr;
    debug_host_fmv_config(&enabled, &table, &movie, &no_xa_hold, &path);
    const std::string escaped = path ? debug_json::escape_control_hex(path, 1023) : std::string("(null)");
    MdecDebugState s{};
    mdec_debug_get_state(&s);
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"config_path\":\"%s\",\"auto_skip_fmv\":%d,\"fmv_skip_no_xa_hold\":%d,"
        "\"fmv_skip_total_table\":\"0x%08X\",\"fmv_skip_movie_id\":\"0x%08X\",\"mdec_decode_count\":%u,"
        "\"mdec_decode_macroblocks\":%u,\"mdec_dma_out_words\":%u,\"xa_stream_active\":%d,\"cd_dataready_fires\":%llu,"
        "\"cd_irq_delivered\":%llu,\"pad1\":\"0x%04X\"}",
        id, escaped.c_str(), enabled, no_xa_hold, table, movie, mdec_get_decode_count(), s.decode_macroblocks, s.dma_out_words,
        cdrom_xa_stream_active(),
        static_cast<unsigned long long>(cdrom_get_dataready_fires()),
        static_cast<unsigned long long>(g_cdrom_deliver_count),
        sio_get_pad_buttons());
}

void cmd_mdec_trace_clear(int id, const char*) {
    mdec_debug_clear();
    send_ok(id);
}
