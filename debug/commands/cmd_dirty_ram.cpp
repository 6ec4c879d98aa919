// Debug commands over code run from modified RAM: the interpreter path's counters,
// per-entry table, page bitmaps and text checks, the last unsupported instruction, and
// the three single-record logs (block, flow, instruction) with their dump files.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "debug/server/commands.h"
#include "debug/server/neighbours.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/interp/interpreter.h"
#include "runtime/diagnostics/dispatch_trace.h"

namespace {

void addf(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Adds at most 1023 characters per call; longer output is cut there, and a formatting error adds
// nothing. Text of unknown length, such as the abort reason, is appended to the string directly
// instead.
void addf(std::string& s, const char* format, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    if (n > 0) s.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

unsigned long long ull(uint64_t v) { return static_cast<unsigned long long>(v); }

// The instruction record's words after its sequence number, in order.
struct InsnLogView {
    uint64_t seq;
    uint32_t w[26];  // pc .. transferred
};
// Takes the record apart from its raw bytes: 8 for the sequence number, then 26 words of 4, 112 in
// all. memcpy avoids any demand on the alignment of the log. A change to the record's layout must
// be repeated in the view and in the key table.
InsnLogView insn_record() {
    InsnLogView v{};
    {
        std::memcpy(&v.seq, g_dirty_ram_insn_log, 8);
        std::memcpy(v.w, g_dirty_ram_insn_log + 8, sizeof v.w);
    }
    return v;
}
// Position i names word i of the view, so the order is fixed. Code below relies on indexes 0 (pc),
// 4 and 5 (s0 before and after), 17 to 23 (left out of files) and 24 onward (decimal).
const char* const kInsnKeys[26] = {"pc",  "insn", "next_pc", "target", "before_s0", "after_s0", "sp",
                                   "ra",  "v0",   "v1",      "a0",     "a1",        "a2",       "a3",
                                   "t0",  "t1",   "t2",      "at",     "k0",        "k1",       "current_tcb",
                                   "task_ptr", "task_mode", "task_submode", "frame", "transferred"};

void add_insn_object(std::string& s, const InsnLogView& v, bool file_form) {
    addf(s, "{\"seq\":%llu", ull(v.seq));
    for (int i = 0; i < 26; ++i) {
        // The last two words, frame and transferred, are plain numbers and print in decimal; the
        // rest print as quoted hexadecimal.
        const bool number = i >= 24;
        // The file object leaves out at, k0, k1 and the task words.
        if (file_form && i >= 17 && i <= 23) continue;
        if (number) addf(s, ",\"%s\":%u", kInsnKeys[i], v.w[i]);
        else addf(s, ",\"%s\":\"0x%08X\"", kInsnKeys[i], v.w[i]);
    }
    s += '}';
}

// The block record as the core declares it holds no t2: printed as 0.
void add_block_object(std::string& s, const PsxDirtyBlockLogRecord& r, bool file_form) {
    addf(s, "{\"seq\":%llu,\"target\":\"0x%08X\",\"ra\":\"0x%08X\",\"a0\":\"0x%08X\",\"a1\":\"0x%08X\",\"a2\":\"0x%08X\","
            "\"a3\":\"0x%08X\"",
         ull(r.seq), r.target, r.ra, r.a0, r.a1, r.a2, r.a3);
    // Both forms carry the same keys and differ only in where sp stands: after the t registers in
    // a file, before them in a reply.
    if (file_form)
        addf(s, ",\"t0\":\"0x%08X\",\"t1\":\"0x%08X\",\"t2\":\"0x00000000\",\"sp\":\"0x%08X\",\"frame\":%u}", r.t0,
             r.t1, r.sp, r.frame);
    else
        addf(s, ",\"sp\":\"0x%08X\",\"t0\":\"0x%08X\",\"t1\":\"0x%08X\",\"t2\":\"0x00000000\",\"frame\":%u}", r.sp, r.t0,
             r.t1, r.frame);
}

// Appends a member with a leading comma, so the object must already hold one. The words come from
// calling the given function with 0..n-1; a null function gives an empty array.
void add_words(std::string& s, const char* key, uint32_t (*word)(uint32_t), uint32_t n) {
    addf(s, ",\"%s\":[", key);
    if (!word) n = 0;
    // Stops once the text exceeds 65471 characters, though the first word is written regardless.
    // The array is closed either way, so the JSON stays well formed.
    for (uint32_t i = 0; i < n && (i == 0 || s.size() <= 65471); ++i) addf(s, "%s\"0x%08X\"", i ? "," : "", word(i));
    s += ']';
}

// A dump file: an array holding the log's record when one was written.
void dump_file(int id, const char* line, const char* fallback, bool held, const std::string& object) {
    char path[512];
    // Without a "path" in the request, the command's own default name is used.
    if (!json_get_str(line, "path", path, sizeof path)) std::snprintf(path, sizeof path, "%s", fallback);
    // The name is checked before anything is opened, and a rejected one leaves no file behind. The
    // same name is echoed in the reply.
    if (!debug_bare_name_ok(path)) return send_error(id, kBareNameError);
    DebugOutFile* f = debug_out_open(path);
    if (!f) return send_error(id, "open failed");
    std::FILE* out = debug_out_stream(f);
    std::fputc('[', out);
    // With no record the file still gets a valid empty array, "[]", and the reply says 0 entries.
    if (held) std::fputs(object.c_str(), out);
    std::fputs("]\n", out);
    // The stream's error flag is sticky, so one test covers all the writes above. On an error the
    // output is abandoned instead of committed.
    if (std::ferror(out)) {
        debug_out_abandon(f);
        return send_error(id, "open failed");
    }
    if (!debug_out_commit(f)) return send_error(id, "open failed");
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"file\":\"%s\",\"entries\":%d}", id, path, held ? 1 : 0);
}

bool range_of(const char* line, const char* lo_key, const char* hi_key, uint32_t* lo, uint32_t* hi) {
    *lo = 0;
    *hi = 0xFFFFFFFFu;
    // The results are ignored on purpose of the defaults above: a key that isn't given leaves the
    // full range in place. Callers treat lo as inclusive and hi as exclusive.
    json_get_hex(line, lo_key, lo);
    json_get_hex(line, hi_key, hi);
    return true;
}

}  // namespace

void cmd_dirty_ram_stats(int id, const char* line) {
    uint32_t lo = 0, hi = 0xFFFFFFFFu, v;
    // Bounds lose their top three bits, as the table's addresses do below, so 0x80010000 and
    // 0xA0010000 both select 0x00010000.
    if (json_get_hex(line, "lo", &v)) lo = v & 0x1FFFFFFFu;
    if (json_get_hex(line, "hi", &v)) hi = v & 0x1FFFFFFFu;
    const long long skip = std::max(0ll, json_get_int_or(line, "skip", 0));
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true";
    addf(s,
         ",\"blocks_run\":%llu,\"insns_run\":%llu,\"aborts\":%llu,\"guard_yields\":%llu,\"native_handoffs\":%llu,"
         "\"dirty_bitmap\":\"0x%08X\",\"per_pc\":[",
         ull(g_dirty_ram_blocks_run), ull(g_dirty_ram_insns_run),
         ull(g_dirty_ram_aborts), ull(g_dirty_ram_guard_yields),
         ull(g_dirty_ram_native_handoffs), dirty_ram_get_bitmap());
    long long matching = 0, emitted = 0;
    for (uint32_t i = 0; i < DIRTY_PC_TABLE_SIZE; ++i) {
        const DirtyPcRecord& r = g_dirty_ram_pc_table[i];
        const uint32_t pc = r.address & 0x1FFFFFFFu;
        // A zero address or zero entry count marks a slot with nothing to report. The range
        // includes lo and excludes hi.
        if (r.address == 0 || r.entries == 0 || pc < lo || pc >= hi) continue;
        // Matches are counted even when skipped or when the reply is already too long, so
        // "per_pc_matching" is the full number. A client can page with it: after skip 100 and 300
        // emitted out of 500, the next request uses skip 400.
        if (matching++ < skip || s.size() > 63487) continue;
        // The key names are shifted against the fields: "hits" is the entries field, and "entries"
        // is fresh_entries. The address is printed unmasked.
        addf(s,
             "%s{\"pc\":\"0x%08X\",\"hits\":%llu,\"insns\":%llu,\"entries\":%llu,\"occ_crc\":\"0x%08X\",\"occ_ok\":%u,"
             "\"ext_ra\":\"0x%08X\"}",
             emitted ? "," : "", r.address, ull(r.entries), ull(r.insns), ull(r.fresh_entries), r.overlay_crc,
             r.overlay_flag, r.ra);
        ++emitted;
    }
    u64 mismatches = 0;
    u32 last[5] = {};
    // The five values are, in order, the range, its length, the mismatch address, and the live and
    // reference values there, as printed below.
    dirty_ram_text_exact_mismatch_stats(&mismatches, last);
    const uint32_t words =
        std::min<uint32_t>(dirty_ram_get_bitmap_word_count(), 64);
    addf(s, "],\"per_pc_matching\":%lld,\"per_pc_skipped\":%lld,\"per_pc_emitted\":%lld", matching,
         std::min(skip, matching), emitted);
    add_words(s, "dirty_bitmap_words", dirty_ram_get_bitmap_word, words);
    addf(s,
         ",\"text_native_blocked\":%llu,\"text_diverged_pages\":%u,\"text_exact_mismatches\":%llu,"
         "\"text_exact_last_range\":\"0x%08X\",\"text_exact_last_len\":%u,\"text_exact_last_mismatch\":\"0x%08X\","
         "\"text_exact_last_live\":%u,\"text_exact_last_ref\":%u",
         ull(dirty_ram_text_native_blocked()),
         dirty_ram_text_diverged_pages(), ull(mismatches), last[0], last[1],
         last[2], last[3], last[4]);
    add_words(s, "text_modified_bitmap_words", dirty_ram_text_modified_bitmap_word, words);
    add_words(s, "text_diverged_bitmap_words", dirty_ram_text_diverged_bitmap_word, words);
    s += '}';
    debug_server_send_line(s.c_str());
}

void cmd_dirty_ram_unsupported(int id, const char*) {
    // Works on a copy, so the reason and the numbers below come from one reading of the latch.
    const DirtyUnsupportedLatch u = g_dirty_unsupported_latch;
    std::string reason;
    // The reason goes into a JSON string without escaping, so quotes, backslashes and control
    // characters are dropped. A null reason becomes an empty string.
    for (const char* p = u.reason; p && *p; ++p)
        if (*p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) reason += *p;
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true";
    addf(s,
         ",\"aborts\":%llu,\"midblock\":%llu,\"entry\":\"0x%08X\",\"entry_ra\":\"0x%08X\",\"entry_sp\":\"0x%08X\","
         "\"entry_insns\":%llu,\"last_pc\":\"0x%08X\",\"last_insn\":\"0x%08X\",\"reason\":\"",
         ull(g_dirty_ram_aborts), ull(g_dirty_ram_unsupported_midblock), u.entry, u.ra, u.sp, ull(u.insns), u.pc,
         u.word);
    s += reason + "\"}";
    debug_server_send_line(s.c_str());
}

void cmd_dirty_block_log(int id, const char* line) {
    uint32_t lo, hi;
    range_of(line, "target_lo", "target_hi", &lo, &hi);
    // Counts the blocks logged so far, whereas "available" is at most 1 because just one record is
    // kept.
    const uint64_t total = g_dirty_ram_block_log_seq;
    std::string s;
    addf(s, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"available\":%d,\"target_lo\":\"0x%08X\",\"target_hi\":\"0x%08X\",\"entries\":[",
         id, ull(total), total ? 1 : 0, lo, hi);
    int emitted = 0;
    // A total of 0 means no record was written, so its fields aren't examined. Otherwise the
    // record is listed only if its target lies in the range.
    if (total && g_dirty_ram_block_log.target >= lo && g_dirty_ram_block_log.target < hi) {
        add_block_object(s, g_dirty_ram_block_log, false);
        emitted = 1;
    }
    addf(s, "],\"emitted\":%d}", emitted);
    debug_server_send_line(s.c_str());
}

void cmd_dirty_flow_log(int id, const char* line) {
    uint32_t lo, hi;
    range_of(line, "target_lo", "target_hi", &lo, &hi);
    const uint64_t total = g_dirty_ram_flow_log_seq;
    std::string s;
    addf(s, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"available\":%d,\"target_lo\":\"0x%08X\",\"target_hi\":\"0x%08X\",\"entries\":[",
         id, ull(total), total ? 1 : 0, lo, hi);
    int emitted = 0;
    // Filters on the target of the jump, not on the pc it came from.
    if (total && g_dirty_ram_flow_log.target >= lo && g_dirty_ram_flow_log.target < hi) {
        const PsxDirtyFlowLogRecord& r = g_dirty_ram_flow_log;
        addf(s,
             "{\"seq\":%llu,\"pc\":\"0x%08X\",\"target\":\"0x%08X\",\"ra\":\"0x%08X\",\"a0\":\"0x%08X\",\"a1\":\"0x%08X\","
             "\"a2\":\"0x%08X\",\"a3\":\"0x%08X\",\"sp\":\"0x%08X\",\"frame\":%u}",
             ull(r.seq), r.pc, r.target, r.ra, r.a0, r.a1, r.a2, r.a3, r.sp, r.frame);
        emitted = 1;
    }
    addf(s, "],\"emitted\":%d}", emitted);
    debug_server_send_line(s.c_str());
}

void cmd_dirty_insn_log(int id, const char* line) {
    uint32_t lo, hi;
    range_of(line, "pc_lo", "pc_hi", &lo, &hi);
    const long long changed_only = json_get_int_or(line, "changed_only", 0);
    const uint64_t total = g_dirty_ram_insn_log_seq;
    const InsnLogView v = insn_record();
    std::string s;
    addf(s,
         "{\"id\":%d,\"ok\":true,\"total\":%llu,\"available\":%d,\"pc_lo\":\"0x%08X\",\"pc_hi\":\"0x%08X\","
         "\"changed_only\":%lld,\"entries\":[",
         id, ull(total), total ? 1 : 0, lo, hi, changed_only);
    int emitted = 0;
    // Word 0 is the pc. With changed_only set, the record is shown only if s0 differs before and
    // after the instruction, words 4 and 5.
    if (total && v.w[0] >= lo && v.w[0] < hi && (!changed_only || v.w[4] != v.w[5])) {
        add_insn_object(s, v, false);
        emitted = 1;
    }
    addf(s, "],\"emitted\":%d}", emitted);
    debug_server_send_line(s.c_str());
}

void cmd_dirty_insn_dump_file(int id, const char* line) {
    const bool held = g_dirty_ram_insn_log_seq != 0;
    std::string object;
    // The object is built only when a record exists; otherwise it stays empty and the file gets an
    // empty array.
    if (held) add_insn_object(object, insn_record(), true);
    dump_file(id, line, "dirty_insn_log.json", held, object);
}

void cmd_dirty_block_dump_file(int id, const char* line) {
    const bool held = g_dirty_ram_block_log_seq != 0;
    std::string object;
    // Uses the file form, whose key order differs from the reply of the block log command.
    if (held) add_block_object(object, g_dirty_ram_block_log, true);
    dump_file(id, line, "dirty_block_log.json", held, object);
}
