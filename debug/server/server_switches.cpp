// The debug server's start-up switches and probe sets (see server_switches.h).
#include "debug/server/server_switches.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "debug/server/commands.h"
#include "debug/server/frame_services.h"
#include "debug/server/neighbours.h"
#include "debug/commands/trace_hooks.h"
#include "debug/commands/rings.h"
#include "runtime/irq/irq_context.h"
#include "runtime/diagnostics/dispatch_trace.h"
#include "runtime/gte/pgxp.h"


namespace {

// Turns PSX_* environment variables into debugging settings in two stages:
// debug_server_read_switches() handles pads, watches and probes, and debug_server_after_listen()
// sets up rings, filters and trace ranges. Some settings are handed straight to other modules; the
// rest stay in this one state object, which other code reaches through server_switches(). The
// second stage must give the range counts their base values before the write-trace parser adds to
// them. Apart from two defaults, the state starts out zeroed.
ServerSwitchState s_state = [] {
    ServerSwitchState s{};
    s.pc_probe_sample_max = 32;
    s.fn_filter_hi = 0xFFFFFFFFu;
    return s;
}();

// Pairs of low and high address, copied into the shared state by debug_server_after_listen(). The
// shared constant keeps source and destination the same size, which the sizeof-based copy relies
// on.
const uint32_t kDefaultWtrace[kWtraceDefaultRanges][2] = {
    {0x79EB0, 0x79EC0}, {0x79DF0, 0x79E04}, {0xE044, 0xE054},     {0x66940, 0x66954},   {0x1B6810, 0x1B6830},
    {0x7514, 0x7518},   {0x7528, 0x7530},   {0x755A, 0x755C},     {0x7520, 0x7524},     {0x74A4, 0x74A8},
    {0x75C0, 0x75C8},   {0x74B8, 0x74C0},   {0x72F0, 0x72F4},     {0xB9D0, 0xB9F0},     {0x66BC0, 0x66BD0},
    {0x97420, 0x97430}, {0xB4E2C, 0xB4E40}, {0xB4E50, 0xB4E68},   {0xB4ECC, 0xB4ED4},   {0xE3880, 0xE3888},
    {0x13AF50, 0x13AF60}, {0x7260, 0x7270}};

// A whole C integer literal (automatic base) with nothing after it.
bool whole_literal(const char* text, long* out) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 0);
    // Refuses text without digits, trailing characters and values out of range, leaving `out`
    // unwritten. Base 0 reads "0x10" as 16 and "010" as 8.
    if (end == text || *end || errno) return false;
    *out = v;
    return true;
}

// Masking drops the top three address bits, so 0x80044580 and 0x00044580 are the same probe.
// Duplicates and additions to a full table are ignored silently.
void probe_add(uint32_t pc) {
    pc &= 0x1FFFFFFFu;
    for (int i = 0; i < s_state.pc_probe_n; ++i)
        if (s_state.pc_probe[i].pc == pc) return;
    if (s_state.pc_probe_n >= kPcProbeMax) return;
    s_state.pc_probe[s_state.pc_probe_n++] = PcProbe{pc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

void probe_add_all(const uint32_t* pcs, int n) {
    for (int i = 0; i < n; ++i) probe_add(pcs[i]);
}

const char* env(const char* name) { return std::getenv(name); }

void read_pad_type() {
    const char* v = env("PSX_DEBUG_INITIAL_PAD_TYPE");
    if (!v) return;
    long type;
    // `type` is set only if whole_literal() succeeds, so that test has to come first.
    if (!whole_literal(v, &type) || type < 0 || type > 2) {
        std::fprintf(stderr, "quillomar: invalid PSX_DEBUG_INITIAL_PAD_TYPE='%s' (expected 0, 1, or 2)\n", v);
        return;
    }
    input_set_cold_boot_pad(static_cast<int>(type));
    std::printf("quillomar: debug cold-boot pad type=%ld\n", type);
}

void read_record_frame() {
    const char* v = env("PSX_RECORD_FRAME");
    if (!v || !*v) return;
    debug_record_frame_set(std::strtoll(v, nullptr, 0));
}

void read_watch() {
    const char* v = env("PSX_READ_WATCH");
    if (!v) return;
    char text[64];
    // The text is split by overwriting the comma, so this works on a copy and leaves the
    // environment alone. The copy holds at most 63 characters.
    std::snprintf(text, sizeof text, "%s", v);
    char* comma = std::strchr(text, ',');
    if (!comma) return;
    *comma = '\0';
    const uint32_t lo = static_cast<uint32_t>(std::strtoul(text, nullptr, 0));
    const uint32_t hi = static_cast<uint32_t>(std::strtoul(comma + 1, nullptr, 0));
    // An empty or reversed window arms nothing.
    if (hi > lo) debug_read_watch_window(lo, hi);
}

// With neither variable in use, the existing probe table is left alone. Otherwise it is cleared
// and refilled, first from the chosen set and then from the list, so the set gets the 16 places
// first: the default set takes nine and leaves seven.
void read_probes() {
    const char* sel = env("PSX_KQ_INTRO_PROBE");
    const char* list = env("PSX_PC_PROBE");
    // A first character of '0' means off, so "02" does not select set 2.
    const bool selector_on = sel && sel[0] && sel[0] != '0';
    const bool list_on = list && list[0];
    if (!selector_on && !list_on) return;
    std::memset(s_state.pc_probe, 0, sizeof s_state.pc_probe);
    s_state.pc_probe_n = 0;
    s_state.pc_probe_armed = 0;
    s_state.pc_probe_sample_max = 48;
    if (selector_on) {
        // Text that is not a number converts to 0 and lands on the default set, so any such word
        // simply switches the probes on.
        switch (std::strtol(sel, nullptr, 0)) {
        case 2: pc_probe_arm_kq_intro_ot_defaults(); break;
        case 3: pc_probe_arm_kq_intro_wood_defaults(); break;
        case 4: pc_probe_arm_kq_intro_depth_defaults(); break;
        case 5: pc_probe_arm_kq_intro_wood_dl_defaults(); break;
        default: pc_probe_arm_kq_intro_defaults(); break;
        }
    }
    if (list_on) pc_probe_parse_list(list);
    // A list with no usable address leaves the probes unarmed.
    if (s_state.pc_probe_n > 0) {
        s_state.pc_probe_armed = 1;
        std::printf("quillomar: pc_probe armed (%d pcs)\n", s_state.pc_probe_n);
    }
}

void read_cycle_watch() {
    const char* v = env("PSX_CYC_WATCH");
    if (!v || !*v) return;
    char* end = nullptr;
    const uint32_t anchor = static_cast<uint32_t>(std::strtoul(v, &end, 0));
    uint32_t stop = 0;
    // The '-' must follow the first number directly; otherwise the stop address stays 0.
    if (end && *end == '-') stop = static_cast<uint32_t>(std::strtoul(end + 1, nullptr, 0));
    uint32_t limit = 16;
    if (const char* n = env("PSX_CYC_WATCH_N"); n && *n) {
        const long long l = std::strtoll(n, nullptr, 0);
        // Clamped to 1 through 1024; zero, negative and non-numeric values all become 1.
        limit = l < 2 ? 1u : l > 1024 ? 1024u : static_cast<uint32_t>(l);
    }
    cycle_watch_arm(anchor, stop, limit);
    std::printf("quillomar: cyc_watch armed from boot pc=0x%08X end=0x%08X n=%u\n", anchor, stop, limit);
}

}  // namespace

ServerSwitchState& server_switches() { return s_state; }

void pc_probe_parse_list(const char* text) {
    if (!text || !*text) return;
    char copy[512];
    // strtok_r writes into its input, hence the copy, which keeps at most 511 characters.
    std::snprintf(copy, sizeof copy, "%s", text);
    char* save = nullptr;
    for (char* piece = strtok_r(copy, ", \t\n", &save); piece; piece = strtok_r(nullptr, ", \t\n", &save)) {
        const uint32_t pc = static_cast<uint32_t>(std::strtoul(piece, nullptr, 0)) & 0x1FFFFFFFu;
        // A piece that is not a number converts to 0 and is skipped here, so address 0 cannot be
        // probed through a list.
        if (pc) probe_add(pc);
    }
}

// The arming functions add to the table without clearing it. This set followed by the `ot` set
// gives 9 + 8 - 2 shared = 15 probes, leaving one place free.
void pc_probe_arm_kq_intro_defaults() {
    static const uint32_t k[] = {0x44580, 0x44C80, 0x44CB0, 0x44CDC, 0x44D10, 0x44D18, 0x44DA4, 0x44E58, 0x44EC8};
    probe_add_all(k, 9);
}
void pc_probe_arm_kq_intro_ot_defaults() {
    static const uint32_t k[] = {0x44580, 0x440A0, 0x44120, 0x44154, 0x441A8, 0x441C0, 0x44268, 0x44DA4};
    probe_add_all(k, 8);
}
void pc_probe_arm_kq_intro_wood_defaults() {
    static const uint32_t k[] = {0x6A52C, 0x6A564, 0x6A57C, 0x6A590, 0x6A5B4, 0x6A610, 0x6A69C, 0x6A6B8};
    probe_add_all(k, 8);
}
void pc_probe_arm_kq_intro_depth_defaults() {
    static const uint32_t k[] = {0x6A608, 0x23094, 0x53E10, 0x440A0, 0x44580, 0x441A8, 0x52F98, 0x444EC, 0x44DA4};
    probe_add_all(k, 9);
}
void pc_probe_arm_kq_intro_wood_dl_defaults() {
    static const uint32_t k[] = {0x6AAF0, 0x6AB58, 0x6ACE0, 0x6A52C, 0x6A608, 0x6AE90, 0x6AD20, 0x44580};
    probe_add_all(k, 8);
}

// Parses "lo,hi;lo,hi" and returns the number of pairs, 0 for blank text, -1 for null or malformed
// text and -2 for more than `max` pairs. A null `pairs` only checks and counts. Pairs before an
// error have already been stored, so ignore the array when the result is negative.
int psx_debug_parse_trace_ranges(const char* text, uint32_t (*pairs)[2], int max) {
    if (!text) return -1;
    const char* p = text;
    auto skip = [&] {
        while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    };
    auto bound = [&](uint32_t* out) {
        skip();
        // strtoull would accept a minus sign and wrap the value round, so a bound must begin with
        // a digit.
        if (*p == '-' || !std::isdigit(static_cast<unsigned char>(*p))) return false;
        errno = 0;
        char* end = nullptr;
        const unsigned long long v = std::strtoull(p, &end, 0);
        if (end == p || errno || v > 0xFFFFFFFFull) return false;
        p = end;
        *out = static_cast<uint32_t>(v) & 0x1FFFFFFFu;
        return true;
    };
    skip();
    if (!*p) return 0;
    int n = 0;
    for (;;) {
        uint32_t lo, hi;
        if (!bound(&lo)) return -1;
        skip();
        if (*p != ',') return -1;
        ++p;
        // Both bounds are already masked to physical addresses here, so 0x80001000,0x00001010 is a
        // valid pair.
        if (!bound(&hi) || hi <= lo) return -1;
        if (n >= max) return -2;
        if (pairs) {
            pairs[n][0] = lo;
            pairs[n][1] = hi;
        }
        ++n;
        skip();
        if (!*p) return n;
        if (*p != ';') return -1;
        ++p;
        skip();
        // A trailing semicolon is an error, as another pair must follow it.
        if (!*p) return -1;
    }
}

// Parses "lo-hi,lo-hi", where digits are hexadecimal with or without 0x. It is all or nothing:
// ranges gather in a local array and reach the shared state only if the whole text parses. On
// refusal the reason stays in wtrace_env_error and the range counts are unchanged.
bool wtrace_boot_ranges_from_env() {
    s_state.wtrace_env_ranges = 0;
    s_state.wtrace_env_error[0] = '\0';
    const char* v = env("PSX_WTRACE_BOOT_RANGES");
    if (!v || !*v) return true;
    uint32_t got[kWtraceBootMax][2];
    int n = 0;
    const char* p = v;
    auto ws = [&] {
        while (*p == ' ' || *p == '\t') ++p;
    };
    auto hex = [&](uint32_t* out) {
        ws();
        const char* start = p;
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
        const char* digits = p;
        uint64_t value = 0;
        while (std::isxdigit(static_cast<unsigned char>(*p))) {
            value = (value << 4) | static_cast<uint64_t>(std::isdigit(static_cast<unsigned char>(*p))
                                                              ? *p - '0'
                                                              : (std::tolower(static_cast<unsigned char>(*p)) - 'a' + 10));
            value &= 0xFFFFFFFFull;
            ++p;
        }
        if (p == digits) {
            // Steps back over a bare "0x", so a failed read consumes no digits or prefix.
            p = start;
            return false;
        }
        *out = static_cast<uint32_t>(value);
        ws();
        return true;
    };
    char* err = s_state.wtrace_env_error;
    for (;;) {
        uint32_t lo, hi;
        if (!hex(&lo) || *p != '-') {
            std::snprintf(err, 96, "range %d: expected hex lo-hi", n + 1);
            break;
        }
        ++p;
        if (!hex(&hi)) {
            std::snprintf(err, 96, "range %d: expected hex lo-hi", n + 1);
            break;
        }
        // Compared after masking, because the physical addresses are what gets stored.
        if ((hi & 0x1FFFFFFFu) <= (lo & 0x1FFFFFFFu)) {
            std::snprintf(err, 96, "range %d: hi must exceed lo (physical)", n + 1);
            break;
        }
        got[n][0] = lo & 0x1FFFFFFFu;
        got[n][1] = hi & 0x1FFFFFFFu;
        ++n;
        if (!*p) break;
        if (*p != ',') {
            std::snprintf(err, 96, "range %d: expected hex lo-hi", n + 1);
            break;
        }
        // Checked only after a comma, so exactly eight ranges pass while a ninth is refused before
        // it could be written past the end of `got`.
        if (n == kWtraceBootMax) {
            std::snprintf(err, 96, "more than %d ranges", kWtraceBootMax);
            break;
        }
        ++p;
    }
    // The message doubles as the failure flag, which is why it is emptied at the start.
    if (err[0]) {
        std::printf("quillomar: PSX_WTRACE_BOOT_RANGES refused (%s); no extra write-ring ranges armed\n", err);
        std::fflush(stdout);
        return false;
    }
    std::memcpy(s_state.wtrace_env, got, sizeof(uint32_t) * 2 * static_cast<size_t>(n));
    s_state.wtrace_env_ranges = n;
    // Added to the counts rather than assigned: from the base of 1, two accepted ranges give 3.
    s_state.wtrace_boot_ranges += n;
    s_state.wtrace_trans_ranges += n;
    return true;
}

// Starts from an inactive filter spanning the full 32-bit range, so malformed text leaves it that
// way. Accepts two numbers separated by ',', '-', ':' or ';', with blanks around the separator;
// text after the second number is ignored. The bounds are kept as written, without physical
// masking.
void fn_filter_from_env() {
    s_state.fn_filter_lo = 0;
    s_state.fn_filter_hi = 0xFFFFFFFFu;
    s_state.fn_filter_active = 0;
    const char* v = env("PSX_FN_FILTER");
    if (!v || !*v) return;
    errno = 0;
    char* end = nullptr;
    const unsigned long long lo = std::strtoull(v, &end, 0);
    if (end == v || errno) return;
    const char* p = end;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != ',' && *p != '-' && *p != ':' && *p != ';') return;
    ++p;
    while (*p == ' ' || *p == '\t') ++p;
    const char* start = p;
    const unsigned long long hi = std::strtoull(start, &end, 0);
    // Range checks happen before the narrowing casts, which would otherwise cut a 64-bit value
    // down to a plausible address.
    if (end == start || errno || lo > 0xFFFFFFFFull || hi > 0xFFFFFFFFull || hi <= lo) return;
    s_state.fn_filter_lo = static_cast<uint32_t>(lo);
    s_state.fn_filter_hi = static_cast<uint32_t>(hi);
    s_state.fn_filter_active = 1;
}

void debug_server_read_switches() {
    read_pad_type();
    read_record_frame();
    read_watch();
    read_probes();
    read_cycle_watch();
    // Pushes out the messages printed above even when stdout is buffered.
    std::fflush(stdout);
}

void debug_server_after_listen() {
    frame_history_allocate();
    psx_irq_context_arm(1);  // the interrupt-context ring and statistics have a reader now
    fntrace_arm_from_env("PSX_FNTRACE_ARM");
    fn_filter_from_env();
    // Hands over addresses rather than values, so the receiver can see later changes to both
    // variables.
    pgxp_set_trace_sources(&g_debug_last_store_pc, reinterpret_cast<const u32*>(&s_frame_count));
    std::memcpy(s_state.wtrace_default, kDefaultWtrace, sizeof kDefaultWtrace);
    // Both counts need their base value before wtrace_boot_ranges_from_env() runs; setting them
    // afterwards would discard the ranges it added.
    s_state.wtrace_boot_ranges = 1;
    s_state.wtrace_trans_ranges = 1;
    wtrace_boot_ranges_from_env();
    s_state.rtrace_ranges[0][0] = 0x1F801800u;
    s_state.rtrace_ranges[0][1] = 0x1F801804u;
    s_state.rtrace_ranges[1][0] = 0x1F801070u;
    s_state.rtrace_ranges[1][1] = 0x1F801078u;
    // The two fixed ranges fill rtrace_ranges completely, so a third needs a larger array in the
    // header.
    s_state.rtrace_range_count = 2;
    debug_trace_rings_after_listen();
    evcb_walk_ring_allocate();
    fn_rings_allocate();
    snapshot_addresses_clear();
}
