// Debug commands: liveness, frame, registers, guest memory, frame recording and
// fingerprints, the game options' and kernel check's views.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "debug/server/commands.h"
#include "debug/server/frame_services.h"
#include "debug/server/neighbours.h"
#include "debug/commands/trace_hooks.h"
#include "runtime/memory/memory.h"
#include "config/game/game_options.h"
#include "content/text_xlate.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/dispatch/dirty_ram.h"
#include "trace/hooks.h"

namespace {

// Memory commands read RAM (and its mirrors), the scratchpad and the BIOS ROM only:
// those reads have no side effects.
bool readable(uint32_t address) {
    const uint32_t phys = address & 0x1FFFFFFFu;
    return phys < PSX_RAM_STORAGE || (phys >= 0x1F800000u && phys < 0x1F800000u + PSX_SCRATCHPAD_SIZE) ||
           (phys >= 0x1FC00000u && phys < 0x1FC00000u + PSX_BIOS_ROM_SIZE);
}
bool writable(uint32_t address) {
    const uint32_t phys = address & 0x1FFFFFFFu;
    return phys < PSX_RAM_STORAGE || (phys >= 0x1F800000u && phys < 0x1F800000u + PSX_SCRATCHPAD_SIZE);
}
bool range_readable(uint32_t address, uint64_t length) {
    for (uint64_t i = 0; i < length; ++i)
        if (!readable(address + static_cast<uint32_t>(i))) return false;
    return true;
}

long long clamp(long long v, long long lo, long long hi) { return v < lo ? lo : v > hi ? hi : v; }

const char* kind_name(uint8_t kind) {
    static const char* const names[] = {"ramw", "spw", "mmiow", "mmior", "ramr"};
    return kind < 5 ? names[kind] : "?";
}

}  // namespace

void cmd_ping(int id, const char*) {
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"frame\":%llu,\"dispatch_miss_total\":%llu,"
                          "\"dispatch_miss_unique\":%d,\"segment_miss_total\":%llu}",
                          id, static_cast<unsigned long long>(debug_frame_count()),
                          static_cast<unsigned long long>(crash_trace_unknown_seq_get()),
                          static_cast<int>(unknown_dispatch_unique_count()),
                          static_cast<unsigned long long>(psx_segment_miss_total()));
}

void cmd_frame(int id, const char*) {
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"frame\":%llu}", id,
                          static_cast<unsigned long long>(debug_frame_count()));
}

void cmd_get_registers(int id, const char*) {
    const CPUState* cpu = debug_cpu_ptr;
    if (!cpu) return send_error(id, "no cpu");
    char buf[4096];
    int n = std::snprintf(buf, sizeof buf, "{\"id\":%d,\"ok\":true,\"frame\":%llu,\"gpr\":[", id,
                          static_cast<unsigned long long>(debug_frame_count()));
    for (int i = 0; i < 32; ++i) n += std::snprintf(buf + n, sizeof buf - n, "%s\"0x%08X\"", i ? "," : "", cpu->gpr[i]);
    std::snprintf(buf + n, sizeof buf - n,
                  "],\"hi\":\"0x%08X\",\"lo\":\"0x%08X\",\"cop0_sr\":\"0x%08X\",\"cop0_cause\":\"0x%08X\","
                  "\"cop0_epc\":\"0x%08X\",\"i_stat\":\"0x%08X\",\"i_mask\":\"0x%08X\",\"pc\":\"0x%08X\"}",
                  cpu->hi, cpu->lo, cpu->cop0[12], cpu->cop0[13], cpu->cop0[14], i_stat, i_mask, cpu->pc);
    debug_server_send_line(buf);
}

void cmd_read_ram(int id, const char* line) {
    uint32_t addr;
    if (!json_get_hex(line, "addr", &addr)) return send_error(id, "missing addr");
    const long long len = clamp(json_get_int_or(line, "len", 1), 1, g_psx_ram_size ? g_psx_ram_size : 1);
    if (!range_readable(addr, static_cast<uint64_t>(len))) return send_error(id, "address not readable");
    char* hex = static_cast<char*>(std::malloc(static_cast<size_t>(len) * 2 + 256));
    if (!hex) return send_error(id, "alloc failed");
    static const char digits[] = "0123456789abcdef";
    for (long long i = 0; i < len; ++i) {
        const uint32_t b = psx_read_byte(addr + static_cast<uint32_t>(i)) & 0xFFu;
        hex[2 * i] = digits[b >> 4];
        hex[2 * i + 1] = digits[b & 15];
    }
    hex[2 * len] = '\0';
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"addr\":\"0x%08X\",\"len\":%d,\"hex\":\"%s\"}", id, addr,
                          static_cast<int>(len), hex);
    std::free(hex);
}

void cmd_mem_words(int id, const char* line) {
    uint32_t addr;
    if (!json_get_hex(line, "addr", &addr)) return send_error(id, "missing addr");
    const long long count = clamp(json_get_int_or(line, "count", 16), 1, 256);
    if (!range_readable(addr, static_cast<uint64_t>(count) * 4)) return send_error(id, "address not readable");
    std::string out = "{\"id\":" + std::to_string(id) + ",\"ok\":true,\"addr\":";
    char word[16];
    std::snprintf(word, sizeof word, "\"0x%08X\"", addr);
    out += word;
    out += ",\"words\":[";
    for (long long i = 0; i < count; ++i) {
        std::snprintf(word, sizeof word, "%s\"0x%08X\"", i ? "," : "", psx_read_word(addr + 4u * static_cast<uint32_t>(i)));
        out += word;
    }
    out += "]}";
    debug_server_send_line(out.c_str());
}

void cmd_write_ram(int id, const char* line) {
    uint32_t addr, val;
    if (!json_get_hex(line, "addr", &addr)) return send_error(id, "missing addr");
    if (!json_get_hex(line, "val", &val)) return send_error(id, "missing val");
    if (!writable(addr)) return send_error(id, "address not writable");
    psx_host_write_byte(addr, val & 0xFFu);
    send_ok(id);
}

void cmd_record_frame(int id, const char* line) {
    long long frame = json_get_int_or(line, "frame", -1);
    if (frame < 0) frame = -1;
    debug_record_frame_set(frame);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"armed_frame\":%lld,\"cur_frame\":%llu}", id, frame,
                          static_cast<unsigned long long>(debug_frame_count()));
}

namespace {

void records_dump(int id, const char* line, bool reads_only) {
    long long offset = json_get_int_or(line, "offset", 0);
    if (offset < (reads_only ? 1 : 0)) offset = 0;
    const long long count = clamp(json_get_int_or(line, "count", 1500), 1, 4000);
    const long long kind = reads_only ? 3 : json_get_int_or(line, "kind", -1);
    const FrameRecord* recs = nullptr;
    uint32_t overflow = 0;
    const uint32_t total = debug_frame_records(&recs, &overflow);
    std::string out;
    char item[256];
    if (reads_only)
        std::snprintf(item, sizeof item, "{\"id\":%d,\"ok\":true,\"frame\":%lld,\"total\":%u,\"offset\":%lld,\"entries\":[",
                      id, static_cast<long long>(debug_recorded_frame()), total, offset);
    else
        std::snprintf(item, sizeof item,
                      "{\"id\":%d,\"ok\":true,\"frame\":%lld,\"total\":%u,\"overflow\":%u,\"offset\":%lld,\"entries\":[",
                      id, static_cast<long long>(debug_recorded_frame()), total, overflow, offset);
    out = item;
    long long listed = 0, skipped = 0;
    for (uint32_t i = reads_only ? 0 : static_cast<uint32_t>(offset < total ? offset : total); i < total && listed < count;
         ++i) {
        const FrameRecord& r = recs[i];
        if (kind >= 0 && r.kind != kind) continue;
        if (reads_only && skipped < offset) {
            ++skipped;
            continue;
        }
        const uint32_t pc = static_cast<uint32_t>(r.word), ra = static_cast<uint32_t>(r.word >> 32);
        if (reads_only)
            std::snprintf(item, sizeof item, "%s{\"i\":%u,\"addr\":\"0x%08X\",\"val\":\"0x%08X\",\"pc\":\"0x%08X\"}",
                          listed ? "," : "", i, r.address, r.value, pc);
        else
            std::snprintf(item, sizeof item,
                          "%s{\"i\":%u,\"kind\":\"%s\",\"addr\":\"0x%08X\",\"val\":\"0x%08X\",\"pc\":\"0x%08X\","
                          "\"ra\":\"0x%08X\",\"cyc\":%llu}",
                          listed ? "," : "", i, kind_name(r.kind), r.address, r.value, pc, ra,
                          static_cast<unsigned long long>(r.cycle));
        out += item;
        ++listed;
    }
    out += "]}";
    debug_server_send_line(out.c_str());
}

}  // namespace

void cmd_record_frame_dump(int id, const char* line) { records_dump(id, line, false); }
void cmd_record_reads_dump(int id, const char* line) { records_dump(id, line, true); }

void cmd_frame_fingerprint(int id, const char* line) {
    long long reset = 0;
    if (json_get_int(line, "reset_on_load", &reset) && reset != 0) {
        fingerprint_reset_on_load_arm();
        return debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"armed\":1}", id);
    }
    const long long count = clamp(json_get_int_or(line, "count", 1024), 1, kFingerprintRingSize);
    const long long lo = json_get_int_or(line, "frame_lo", -1), hi = json_get_int_or(line, "frame_hi", -1);
    uint64_t total = 0;
    uint32_t head = 0;
    const FingerprintRecord* ring = fingerprint_ring(&total, &head);
    const uint64_t available = total < kFingerprintRingSize ? total : kFingerprintRingSize;
    const uint32_t first = total < kFingerprintRingSize ? 0 : head;
    std::string out = "{\"id\":" + std::to_string(id) + ",\"ok\":true,\"total\":" + std::to_string(total) +
                      ",\"available\":" + std::to_string(available) + ",\"entries\":[";
    long long listed = 0;
    char item[400];
    for (uint64_t k = 0; k < available && listed < count; ++k) {
        const FingerprintRecord& r = ring[(first + k) % kFingerprintRingSize];
        if ((lo >= 0 && r.frame < lo) || (hi >= 0 && r.frame > hi)) continue;
        std::snprintf(item, sizeof item,
                      "%s{\"frame\":%u,\"wr\":\"0x%016llx\",\"pc\":\"0x%016llx\",\"wc\":%llu,\"ws\":\"0x%016llx\","
                      "\"mmio\":\"0x%016llx\",\"mc\":%llu,\"sp\":\"0x%016llx\",\"sc\":%llu,\"qc\":%llu,\"cyc\":%llu}",
                      listed ? "," : "", r.frame, (unsigned long long)r.lanes[0], (unsigned long long)r.lanes[1],
                      (unsigned long long)r.lanes[2], (unsigned long long)r.lanes[3], (unsigned long long)r.lanes[4],
                      (unsigned long long)r.lanes[5], (unsigned long long)r.lanes[6], (unsigned long long)r.lanes[7],
                      (unsigned long long)r.lanes[8], (unsigned long long)r.cycle);
        out += item;
        ++listed;
    }
    out += "]}";
    debug_server_send_line(out.c_str());
}

void cmd_game_options(int id, const char*) {
    char view[3072] = "{}";
    game_options_debug_json(view, sizeof view);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"go\":%s}", id, view);
}

// The text translation's debug view `sub` ("stats" when absent, at most 31
// characters), embedded as it stands; a view longer than the 1 MiB buffer is cut
// at its end. Without the text translation in the program the view is {}.
void cmd_xlate(int id, const char* line) {
    char sub[32];
    if (!json_get_str(line, "sub", sub, sizeof sub)) std::snprintf(sub, sizeof sub, "stats");
    static std::vector<char> view(1u << 20);
    int n = text_xlate_debug_json(sub, view.data(), view.size());
    if (n <= 0) {
        std::snprintf(view.data(), view.size(), "{}");
        n = 2;
    }
    n = std::min<int>(n, static_cast<int>(view.size()) - 1);
    std::string reply = "{\"id\":" + std::to_string(id) + ",\"ok\":true,\"xlate\":";
    reply.append(view.data(), static_cast<size_t>(n));
    reply += "}";
    debug_server_send_line(reply.c_str());
}

void cmd_kernel_bless(int id, const char*) {
    u64 r[8] = {};
    psx_kernel_bless_stats(r);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"entries\":%llu,\"clean\":%llu,\"mismatch\":%llu,\"native_hits\":%llu,"
                          "\"verifies\":%llu,\"invalidations\":%llu,\"patch_ranges\":%llu,\"patch_skips\":%llu}",
                          id, (unsigned long long)r[0], (unsigned long long)r[1], (unsigned long long)r[2],
                          (unsigned long long)r[3], (unsigned long long)r[4], (unsigned long long)r[5],
                          (unsigned long long)r[6], (unsigned long long)r[7]);
}
