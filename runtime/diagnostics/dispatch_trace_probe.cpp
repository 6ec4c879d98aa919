// The interpreter/native boundary probe, the fixed-site history JSON and the
// instruction-log marker.
#include <cstdarg>

#include "runtime/diagnostics/bounded_text.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/cpu/cycles.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/services/neighbour_services.h"
#include "trace/control.h"

extern "C" {
// Records calls between interpreted and compiled code whose target is on a watch list, and halts
// the run once the crossings of a frame or the host stack pass an armed limit.
// dirty_ram_xprobe_call_note feeds everything: it updates the open frame's summary, stores the
// crossing, and only then tests the limits, so the ring already holds the crossing that trips. The
// watch list and the limits are read from the environment on first use, unless a caller set them
// earlier. The JSON writers print these rings and the per-site histories.
u8 g_dirty_ram_insn_log[112];
u64 g_dirty_ram_insn_log_seq = 0;
int g_insn_log_frozen = 0;
u32 g_insn_freeze_addr = 0;
u32 g_insn_freeze_nth = 0;
u32 g_insn_freeze_count = 0;
}

namespace {

constexpr u32 kWatchMax = 32;
constexpr u32 kSummarySize = 512;
constexpr u32 kCrossSize = 16384;
constexpr u32 kDetailBefore = 24;

// One watched crossing. value, sp and ra are guest registers 4, 29 and 31 at the call, and site is
// the target's index in the watch list.
struct Crossing {
    u32 frame;
    u64 cycle;
    u32 src, target, value, sp, ra, stack_kb, istat, imask, depth;
    u8 op, site;
};
// 4 bytes, 4 of padding, the 8-byte cycle, nine words and two bytes make 54, which the alignment
// of cycle rounds up to 56.
static_assert(sizeof(Crossing) == 56, "crossing records are 56 bytes");

struct FrameSummary {
    u32 frame, crossings, to_954, max_depth, max_stack_kb;
};

u32 s_watch[kWatchMax];
u32 s_watch_count = 0;
bool s_watch_loaded = false;

bool s_env_read = false;
u32 s_frame_trip = 0, s_stk_kb_trip = 0, s_warmup = 0;
// Nothing clears this, not even arming again, so the limits trip at most once per process.
int s_tripped = 0;
u32 s_trip_frame = 0;
u32 s_first_depth_frame = 0;
u64 s_first_depth_cycle = 0;
bool s_first_depth_seen = false;

// The summary being filled. Frame 0xFFFFFFFF means that none is open.
FrameSummary s_cur{0xFFFFFFFFu, 0, 0, 0, 0};
FrameSummary s_summary[kSummarySize];
u64 s_summary_seq = 0;
Crossing s_cross[kCrossSize];
u64 s_cross_seq = 0;
// The highest frame address seen so far. It stands in for the stack base, so stack use is relative
// to the shallowest noted call.
uintptr_t s_stack_top = 0;

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';'; }

// Replaces the whole list, so null or empty text clears it. Tokens that are too long, signed or
// not fully numeric are skipped without a message, and the rest still count.
void parse_watch(const char* text) {
    s_watch_count = 0;
    const char* p = text ? text : "";
    while (*p) {
        while (*p && is_separator(*p)) ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && !is_separator(*p)) ++p;
        const size_t len = (size_t)(p - start);
        char tok[64];
        if (len >= sizeof tok) continue;
        std::memcpy(tok, start, len);
        tok[len] = '\0';
        char* end = nullptr;
        // Base 0 accepts hexadecimal with 0x, decimal, and octal with a leading zero.
        const unsigned long long n = std::strtoull(tok, &end, 0);
        if (end == tok || *end != '\0' || tok[0] == '-' || tok[0] == '+') continue;
        // Only the physical address is kept: 0x8001A954 is stored as 0x0001A954 and matches in
        // every segment. Entries after the 32nd are dropped.
        if (s_watch_count < kWatchMax) s_watch[s_watch_count++] = (u32)n & 0x1FFFFFFFu;
    }
}

void load_watch() {
    if (s_watch_loaded) return;
    s_watch_loaded = true;
    parse_watch(std::getenv("PSX_XPROBE_WATCH"));
}

u32 env_decimal(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return 0;
    char* end = nullptr;
    const unsigned long n = std::strtoul(v, &end, 10);
    // Trailing text voids the whole value: 100k gives 0, which leaves that limit off, not 100.
    if (*end != '\0') {
        std::fprintf(stderr, "quillomar runtime: %s=%s is not a number; ignored\n", name, v);
        return 0;
    }
    return (u32)n;
}

// Moves the open summary into its ring, overwriting the oldest row once 512 are stored. With no
// frame open it does nothing, so repeated calls add no empty rows.
void close_frame() {
    if (s_cur.frame == 0xFFFFFFFFu) return;
    s_summary[s_summary_seq % kSummarySize] = s_cur;
    ++s_summary_seq;
    s_cur = {0xFFFFFFFFu, 0, 0, 0, 0};
}

int watch_index(u32 addr) {
    load_watch();
    const u32 p = addr & 0x1FFFFFFFu;
    for (u32 i = 0; i < s_watch_count; ++i)
        if (s_watch[i] == p) return (int)i;
    return -1;
}

using Out = PsxBoundedText;

const char* op_name(u32 op) {
    static const char* const names[] = {"JAL", "JALR", "JR", "J", "DD", "BR", "RES"};
    return op < 7 ? names[op] : "?";
}

void put_crossing(Out& o, const char* sep, const Crossing& c, bool detail) {
    o.put("%s{\"f\":%u,\"cyc\":%llu,\"op\":\"%s\",\"site\":%u,\"src\":\"0x%08X\",\"tgt\":\"0x%08X\",\"ds\":\"0x%08X\","
          "\"sp\":\"0x%08X\",\"ra\":\"0x%08X\",\"d\":%u,\"stk\":%u",
          sep, c.frame, (unsigned long long)c.cycle, op_name(c.op), c.site, c.src, c.target, c.value, c.sp, c.ra,
          c.depth, c.stack_kb);
    if (detail) o.put(",\"ist\":\"0x%08X\",\"imk\":\"0x%08X\"", c.istat, c.imask);
    o.put("}");
}

}  // namespace

extern "C" {

// Marking the environment as read keeps the first crossing from replacing these limits with the
// variables.
void dirty_ram_xprobe_arm(u32 frame_trip, u32 stack_kb_trip, u32 warmup) {
    s_env_read = true;
    s_frame_trip = frame_trip;
    s_stk_kb_trip = stack_kb_trip;
    s_warmup = warmup;
}

void dirty_ram_xprobe_watch_set(const char* text) {
    s_watch_loaded = true;
    parse_watch(text);
}

int dirty_ram_xprobe_watch_get(u32 i, u32* out) {
    load_watch();
    if (i >= s_watch_count) return 0;
    if (out) *out = s_watch[i];
    return 1;
}

u32 dirty_ram_xprobe_watch_count(void) {
    load_watch();
    return s_watch_count;
}

bool g_xprobe_watch(u32 addr) { return watch_index(addr) >= 0; }

// Unwatched targets leave before any counter, ring or frame change. A null ctx is allowed and
// records its registers as 0.
void dirty_ram_xprobe_call_note(CPUState* ctx, u32 target, u32 source_pc, u32 op) {
    const int site = watch_index(target);
    if (site < 0) return;
    if (!s_env_read) {
        s_env_read = true;
        s_frame_trip = env_decimal("PSX_XPROBE_FRAME_TRIP");
        s_stk_kb_trip = env_decimal("PSX_XPROBE_STK_KB");
        s_warmup = env_decimal("PSX_XPROBE_WARMUP");
    }
    const u32 frame = psx_host_frame_number();
    // A summary is closed by the first watched crossing of a later frame, so frames without one
    // leave no row.
    if (s_cur.frame != frame) {
        close_frame();
        s_cur.frame = frame;
    }
    const uintptr_t here = (uintptr_t)__builtin_frame_address(0);
    if (here > s_stack_top) s_stack_top = here;
    // The host stack grows down, so deeper calls have lower addresses: a frame 40960 bytes below
    // the highest one gives 40. Raising the top first keeps the subtraction from wrapping.
    const u32 stack_kb = (u32)((s_stack_top - here) / 1024);
    const u32 depth = (u32)(g_mixed_depth > 0 ? g_mixed_depth : 0);
    const u64 now = psx_get_cycle_count();
    ++s_cur.crossings;
    if ((target & 0x1FFFFFFFu) == 0x0001A954u) ++s_cur.to_954;
    if (depth > s_cur.max_depth) s_cur.max_depth = depth;
    if (stack_kb > s_cur.max_stack_kb) s_cur.max_stack_kb = stack_kb;
    if (depth > 0 && !s_first_depth_seen) {
        s_first_depth_seen = true;
        s_first_depth_frame = frame;
        s_first_depth_cycle = now;
    }
    Crossing& c = s_cross[s_cross_seq % kCrossSize];
    c = {frame, now, source_pc, target, ctx ? ctx->gpr[4] : 0, ctx ? ctx->gpr[29] : 0, ctx ? ctx->gpr[31] : 0,
         stack_kb, i_stat, i_mask, depth, (u8)op, (u8)site};
    ++s_cross_seq;
    // Warm-up frames are still recorded; they just cannot trip.
    if (s_tripped || frame < s_warmup) return;
    // Both limits are exclusive and 0 turns one off: with a frame limit of 100, the 101st crossing
    // of a frame trips.
    if ((s_frame_trip > 0 && s_cur.crossings > s_frame_trip) || (s_stk_kb_trip > 0 && stack_kb > s_stk_kb_trip)) {
        s_tripped = 1;
        s_trip_frame = frame;
        trace_fatal_halt(
            "xprobe: interp<->compiled boundary onset trip (per-frame crossings/host-stack over armed threshold — "
            "see xprobe rings)");
    }
}

size_t dirty_ram_xprobe_json(char* buf, size_t size) {
    // The open frame is stored first so that its counts appear in the summary list.
    close_frame();
    Out o{buf, size};
    o.put("{\"tripped\":%d,\"trip_frame\":%u,\"mixed_depth_now\":%d,\"first_depth_frame\":%u,"
          "\"first_depth_cycle\":%llu,\"frame_trip\":%u,\"stk_kb_trip\":%u,\"warmup\":%u,\"watched\":[",
          s_tripped, s_trip_frame, g_mixed_depth, s_first_depth_frame, (unsigned long long)s_first_depth_cycle,
          s_frame_trip, s_stk_kb_trip, s_warmup);
    // The oldest crossing still in the ring: after 20000 crossings this is 3616, and sequence
    // numbers 3616 to 19999 are listed.
    const u64 first = s_cross_seq > kCrossSize ? s_cross_seq - kCrossSize : 0;
    for (u64 i = first; i < s_cross_seq; ++i) put_crossing(o, i == first ? "" : ",", s_cross[i % kCrossSize], false);
    o.put("],\"summary\":[");
    const u64 sfirst = s_summary_seq > kSummarySize ? s_summary_seq - kSummarySize : 0;
    for (u64 i = sfirst; i < s_summary_seq; ++i) {
        const FrameSummary& f = s_summary[i % kSummarySize];
        o.put("%s{\"f\":%u,\"n\":%u,\"n954\":%u,\"d\":%u,\"stk\":%u}", i == sfirst ? "" : ",", f.frame, f.crossings,
              f.to_954, f.max_depth, f.max_stack_kb);
    }
    o.put("],\"detail\":[");
    if (s_tripped) {
        // Walks back from the newest crossing to the first one of the trip frame, then adds up to
        // 24 earlier ones as lead-in. Comparing before subtracting keeps start from wrapping or
        // passing the oldest kept crossing.
        u64 start = s_cross_seq;
        while (start > first && s_cross[(start - 1) % kCrossSize].frame >= s_trip_frame) --start;
        start = start >= first + kDetailBefore ? start - kDetailBefore : first;
        for (u64 i = start; i < s_cross_seq; ++i) put_crossing(o, i == start ? "" : ",", s_cross[i % kCrossSize], true);
    }
    o.put("]}");
    return o.n;
}

// Writes one named member that ends in a comma and newline, so the caller must put another member
// after it.
size_t site_json(char* buf, size_t size, const char* name, const PsxSiteHistory* h) {
    Out o{buf, size};
    o.put("  \"%s\": {\"max_per_frame\":%u,\"cur_frame\":%u,\"cur_count\":%u,\"history\":[", name, h->max_per_frame,
          h->cur_frame, h->cur_count);
    const u64 first = h->written > 32 ? h->written - 32 : 0;
    // Stops while there is still room for the closing brackets, so a small buffer loses the newest
    // rows first.
    for (u64 i = first; i < h->written && o.room() > 96; ++i) {
        const PsxSiteHistoryRecord& r = h->ring[i % 32];
        o.put("%s{\"f\":%u,\"n\":%u,\"cyc\":%llu}", i == first ? "" : ",", r.frame, r.count,
              (unsigned long long)r.cycle);
    }
    o.put("]},\n");
    return o.n;
}

size_t dirty_ram_re954_json(char* buf, size_t size) {
    if (!buf || size == 0) return 0;
    size_t n = site_json(buf, size, "reentry_interp_8001A954", &g_site_interp);
    n += site_json(buf + n, size - n, "dispatch_8001A954", &g_site_dd954);
    n += site_json(buf + n, size - n, "dispatch_80046264", &g_site_dd264);
    return n;
}

// Overwrites the single log record unless the log is frozen. The sequence number is raised before
// it is stored, so the first marker carries 1.
void dirty_ram_log_marker(u32 a, u32 b, u32 kind) {
    if (g_insn_log_frozen) return;
    u8* r = g_dirty_ram_insn_log;
    std::memset(r, 0, sizeof g_dirty_ram_insn_log);
    const u64 seq = ++g_dirty_ram_insn_log_seq;
    const u32 frame = psx_host_frame_number();
    std::memcpy(r + 0, &seq, 8);
    std::memcpy(r + 8, &a, 4);
    std::memcpy(r + 20, &b, 4);
    std::memcpy(r + 104, &frame, 4);
    // Kinds are shifted by 200 and cut to a byte: kind 3 is stored as 203.
    r[108] = (u8)(kind + 200);
}

}  // extern "C"
