// The function-entry trace fed at every dispatch, its rings and arm list, and
// game-start detection with its once-only actions.
#include "runtime/diagnostics/dispatch_trace.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/dispatch_arm.h"
#include "runtime/dispatch/dispatch_hooks.h"
#include "runtime/services/interp_services.h"  // g_fntrace_game_start_awaited
#include "runtime/services/memory_services.h"  // g_parity_trace_armed
#include "runtime/services/neighbour_services.h"
#include "trace/core_host_view.h"
#include "trace/device_port.h"

extern "C" {
PsxSpdomRecord g_spdom_ring[PSX_SPDOM_SIZE];
u64 g_spdom_seq = 0;
PsxFntraceRecord g_fntrace_ring[PSX_FNTRACE_SIZE];
u64 g_fntrace_seq = 0;
u32 g_dispatch_hook_standins = 0;
}

namespace {

constexpr u32 kArmMax = 32;

u32 s_spdom_prev_sp = 0;
u32 s_arm_targets[kArmMax];
u32 s_arm_count = 0;
int s_arm_record_all = 0;
u64 s_last_bail_flattened = 0;

u32 s_game_entry_phys = 0;
int s_game_started = 0;
// The start actions run once per run, whatever the flag does afterwards.
bool s_once_baseline = false, s_once_scratch = false, s_once_cdrom = false, s_once_boot_state = false;

// PSX_FNTRACE_ALL, read once at the first use: -1 until read, then 0 or 1.
int s_fntrace_all = -1;

// The recent-dispatch record's tests that do not depend on the dispatch, as
// one word: nonzero while the entry ring may record (the switch unread or on,
// every target or some armed) or the game's start is awaited. Kept by every
// write of those states.
u32 s_full_static = 1;

void refresh_static_tests() {
    g_fntrace_game_start_awaited = (!s_game_started && s_game_entry_phys != 0) ? 1 : 0;
    s_full_static = (u32)(s_fntrace_all | s_arm_record_all) | s_arm_count | (u32)g_fntrace_game_start_awaited;
}

[[gnu::noinline]] int read_fntrace_all() {
    const char* v = std::getenv("PSX_FNTRACE_ALL");
    s_fntrace_all = (v && v[0] != '\0' && v[0] != '0') ? 1 : 0;
    refresh_static_tests();
    return s_fntrace_all;
}

inline int fntrace_all() {
    const int v = s_fntrace_all;
    return v < 0 ? read_fntrace_all() : v;
}

bool armed(u32 target) {
    for (u32 i = 0; i < s_arm_count; ++i)
        if (s_arm_targets[i] == target) return true;
    return false;
}

bool is_separator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';';
}

u32 pcb_word() {
    u32 a = 0, v = 0;
    if (!psx_peek_word(0x80000108u, &a) || a == 0) return 0;
    return psx_peek_word(a, &v) ? v : 0;
}

// The rare records of fntrace_record, kept out of its common path.
[[gnu::noinline, gnu::cold]] void spdom_record(u64 now, u32 sp, u32 target, u32 ra) {
    PsxSpdomRecord& r = g_spdom_ring[g_spdom_seq % PSX_SPDOM_SIZE];
    r = {g_spdom_seq, now, s_spdom_prev_sp, sp, target, ra, pcb_word(), psx_host_frame_number()};
    ++g_spdom_seq;
}

[[gnu::noinline]] void fntrace_ring_record(CPUState* ctx, u32 target, u32 ra, u32 sp) {
    PsxFntraceRecord& r = g_fntrace_ring[g_fntrace_seq % PSX_FNTRACE_SIZE];
    r = {psx_host_frame_number(), target,       ra, ctx->gpr[4], ctx->gpr[5],
         ctx->gpr[6],             ctx->gpr[7], ctx->gpr[19], sp};
    ++g_fntrace_seq;
}

inline void disp_tail_record(u64 now, u32 target, u32 ra, u32 sp) {
    // One store per word: the empty asm keeps the compiler from packing the
    // target and the return address into a vector register first.
    const u64 seq = g_disp_tail_seq;
    PsxDispTail& r = g_disp_tail[seq % PSX_DISP_TAIL_SIZE];
    asm("" : "+r"(target), "+r"(ra));
    r.cycle = now;
    r.target = target;
    r.r31 = ra;
    r.r29 = sp;
    g_disp_tail_seq = seq + 1;
}

// Whether the mod runtime's hook is asked at a dispatch of target: the full
// path's own test, with the published "writes done" answer read before the
// stand-in bit (the bit decides only while that answer is not the usual one).
inline bool mod_hook_asked(u32 target) {
    const PsxModEntryFlags& f = g_psx_mod_entry_flags;
    if (f.initialized != nullptr && *f.writes_done) return false;
    return !(g_dispatch_hook_standins & PSX_STANDIN_MOD_RUNTIME_ON_DISPATCH) && psx_mod_entry_hook_pending(target);
}

// Whether a dispatch to target with the stack at sp takes more than the
// recent-dispatch record: each test is one of the full path's own. A
// program that links no mod runtime takes the full path for its hook once, which
// then sets the hook aside.
// The word tests are folded into one: a stack leaving its domain has a bit
// above the low 16 of sp ^ the domain's, a new bail a bit of the two counts'
// difference.
inline bool takes_full_path(u32 target, u32 sp) {
    const u64 bail = g_psx_bail_flattened ^ s_last_bail_flattened;
    const u32 any = ((sp ^ s_spdom_prev_sp) >> 16) | (psx_dispatch_armed() & PSX_DISPATCH_ARM_TEXT_XLATE) |
                    (u32)g_parity_trace_armed | g_insn_freeze_addr | s_full_static | (u32)(bail != 0) |
                    (u32)((target & 0x1FFFFFC0u) == 0);
    return any != 0 || mod_hook_asked(target);
}

// Every step of fntrace_record in order, for a dispatch that takes more than
// the recent-dispatch record.
[[gnu::noinline]] void fntrace_record_full(CPUState* ctx, u32 target) {
    g_fntrace_full_ran = 1;
    // The hooks of other owners are asked only while their bit of the armed
    // word is set (see runtime/dispatch/dispatch_arm.h).
    const u32 hooks = psx_dispatch_armed();
    if (!(g_dispatch_hook_standins & PSX_STANDIN_MOD_RUNTIME_ON_DISPATCH) && psx_mod_entry_hook_pending(target)) {
        if (g_mods_port.on_dispatch)
            g_mods_port.on_dispatch(target);
        else
            // No mod runtime is linked (its port is filled before main): its
            // flags are never published, so it is not asked again.
            g_dispatch_hook_standins |= PSX_STANDIN_MOD_RUNTIME_ON_DISPATCH;
    }
    const u32 ra = ctx->gpr[31], sp = ctx->gpr[29];
    const u64 now = psx_cycle_count + g_psx_cyc_batch;  // psx_get_cycle_count, inline
    disp_tail_record(now, target, ra, sp);
    if ((sp ^ s_spdom_prev_sp) > 0xFFFFu) {
        if (s_spdom_prev_sp != 0) spdom_record(now, sp, target, ra);
        s_spdom_prev_sp = sp;
    }
    if ((hooks & PSX_DISPATCH_ARM_TEXT_XLATE) && !(g_dispatch_hook_standins & PSX_STANDIN_TEXT_XLATE_ON_DISPATCH)) {
        if (g_content_port.text_xlate_on_dispatch) {
            g_content_port.text_xlate_on_dispatch(ctx, target);
        } else {
            // No text translation is linked: the bit was never armed by it, so
            // nothing is asked again.
            g_dispatch_hook_standins |= PSX_STANDIN_TEXT_XLATE_ON_DISPATCH;
            psx_dispatch_disarm(PSX_DISPATCH_ARM_TEXT_XLATE);
        }
    }
    if (g_parity_trace_armed) parity_trace_record(0, target, ra, sp, target, parity_rw_cb, ctx);
    if (g_psx_bail_flattened != s_last_bail_flattened) {
        s_last_bail_flattened = g_psx_bail_flattened;
        psx_bail_record(g_debug_current_func_addr, sp, target, ra);
    }
    if (g_fntrace_game_start_awaited) fntrace_maybe_mark_game_started(ctx, target);
    const int frozen_before = g_insn_log_frozen;
    if ((target & 0x1FFFFFC0u) == 0) g_insn_log_frozen = 1;
    // The freeze target: the log freezes at its n-th dispatch (never with n 0).
    if (g_insn_freeze_addr != 0 && (target & 0x1FFFFFFFu) == g_insn_freeze_addr &&
        ++g_insn_freeze_count == g_insn_freeze_nth)
        g_insn_log_frozen = 1;
    if (frozen_before) return;
    if (fntrace_all() || s_arm_record_all || armed(target)) fntrace_ring_record(ctx, target, ra, sp);
}

}  // namespace

extern "C" {

// The usual dispatch writes only its recent-dispatch record: no hook is
// pending or armed, the stack stays in its 64 KB domain, no bail is new, the
// game start is not awaited, the target is neither low memory nor the freeze
// target, and the entry ring records nothing. Each of those tests is the full
// path's own, made at once; any of them taking effect sends the dispatch down
// that path, so the records and their order are the same.
void fntrace_record(CPUState* ctx, u32 target) {
    const u32 sp = ctx->gpr[29];
    if (__builtin_expect(takes_full_path(target, sp), 0)) {
        fntrace_record_full(ctx, target);
        return;
    }
    disp_tail_record(psx_cycle_count + g_psx_cyc_batch, target, ctx->gpr[31], sp);
}

int disp_tail_turn_repeats(u32 per, u64 cost) {
    if (per == 0 || per > PSX_DISP_TAIL_SIZE / 2 || g_disp_tail_seq < 2ull * per) return 0;
    const u64 seq = g_disp_tail_seq;
    for (u32 j = 0; j < per; ++j) {
        const PsxDispTail& a = g_disp_tail[(seq - 2 * per + j) % PSX_DISP_TAIL_SIZE];
        const PsxDispTail& b = g_disp_tail[(seq - per + j) % PSX_DISP_TAIL_SIZE];
        if (b.target != a.target || b.r31 != a.r31 || b.r29 != a.r29 || b.cycle - a.cycle != cost ||
            takes_full_path(b.target, b.r29))
            return 0;
    }
    return 1;
}

void disp_tail_turn_repeat(u32 per, u64 turns, u64 cost) {
    if (per == 0 || per > PSX_DISP_TAIL_SIZE / 2 || turns == 0 || g_disp_tail_seq < per) return;
    PsxDispTail turn[PSX_DISP_TAIL_SIZE / 2];
    const u64 seq = g_disp_tail_seq, end = seq + turns * per;
    for (u32 j = 0; j < per; ++j) turn[j] = g_disp_tail[(seq - per + j) % PSX_DISP_TAIL_SIZE];
    // Only the ring's last records stay: the earlier ones are written over.
    const u64 first = end - seq > PSX_DISP_TAIL_SIZE ? end - PSX_DISP_TAIL_SIZE : seq;
    u32 j = (u32)((first - seq) % per);            // the record's place in its turn
    u64 shift = ((first - seq) / per + 1) * cost;  // its turn's cycles after the last
    // At most the ring's size of records, written turn by turn from the slot of
    // the first (the ring's size is a power of two).
    static_assert((PSX_DISP_TAIL_SIZE & (PSX_DISP_TAIL_SIZE - 1)) == 0, "the ring's slots wrap by a mask");
    u32 slot = (u32)first & (PSX_DISP_TAIL_SIZE - 1);
    for (u32 left = (u32)(end - first); left != 0;) {
        const u32 n = per - j < left ? per - j : left;
        for (u32 i = 0; i < n; ++i) {
            PsxDispTail& r = g_disp_tail[slot];
            r = turn[j + i];
            r.cycle += shift;
            slot = (slot + 1) & (PSX_DISP_TAIL_SIZE - 1);
        }
        left -= n;
        j = 0;
        shift += cost;
    }
    g_disp_tail_seq = end;
}

void fntrace_clear(void) { g_fntrace_seq = 0; }

void fntrace_arm(u32 addr) {
    if (addr == 0xFFFFFFFFu) {
        s_arm_record_all = 1;
        refresh_static_tests();
        return;
    }
    if (addr == 0) {
        fntrace_arm_clear();
        return;
    }
    if (armed(addr) || s_arm_count >= kArmMax) return;
    s_arm_targets[s_arm_count++] = addr;
    refresh_static_tests();
}

void fntrace_arm_clear(void) {
    s_arm_count = 0;
    s_arm_record_all = 0;
    refresh_static_tests();
}

u32 fntrace_arm_count(void) { return s_arm_count; }
u32 fntrace_arm_get(u32 i) { return i < s_arm_count ? s_arm_targets[i] : 0; }

void fntrace_arm_from_env(const char* name) {
    const char* v = name ? std::getenv(name) : nullptr;
    if (!v) return;
    const char* p = v;
    while (*p) {
        while (*p && is_separator(*p)) ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && !is_separator(*p)) ++p;
        const size_t len = (size_t)(p - start);
        if (len == 3 && std::tolower((unsigned char)start[0]) == 'a' && std::tolower((unsigned char)start[1]) == 'l' &&
            std::tolower((unsigned char)start[2]) == 'l') {
            s_arm_record_all = 1;
            refresh_static_tests();
            continue;
        }
        char tok[64];
        if (len >= sizeof tok) continue;
        std::memcpy(tok, start, len);
        tok[len] = '\0';
        char* end = nullptr;
        const unsigned long long n = std::strtoull(tok, &end, 0);
        if (end == tok || *end != '\0' || tok[0] == '-' || tok[0] == '+') continue;
        fntrace_arm((u32)n);
    }
}

void fntrace_set_game_range(u32 entry, u32 /*size*/) {
    s_game_entry_phys = entry & 0x1FFFFFFFu;
    s_game_started = 0;
    refresh_static_tests();
}

int fntrace_is_game_started(void) { return s_game_started; }

int fntrace_restore_game_started(int flag) {
    s_game_started = flag ? 1 : 0;
    refresh_static_tests();
    return s_game_started;
}

void fntrace_mark_game_started(CPUState* ctx) {
    s_game_started = 1;
    refresh_static_tests();
    if (!s_once_baseline) {
        s_once_baseline = true;
        dirty_ram_clear_image_baseline();
    }
    if (!s_once_scratch) {
        s_once_scratch = true;
        memory_clear_low_boot_scratch();
    }
    if (!s_once_cdrom) {
        s_once_cdrom = true;
        device_cdrom_notify_game_started();
    }
    if (!s_once_boot_state) {
        s_once_boot_state = true;
        core_host_boot_state_trigger_capture(ctx);
    }
}

void fntrace_maybe_mark_game_started(CPUState* ctx, u32 target) {
    if (!g_fntrace_game_start_awaited) return;
    if ((target & 0x1FFFFFFFu) == s_game_entry_phys ||
        (dirty_ram_text_image_registered() && psx_game_address_in_text(target) && psx_game_text_native_ok(target) &&
         !psx_shell_copy_runs(target)))
        fntrace_mark_game_started(ctx);
}

u32 parity_host_frame(void) { return psx_host_frame_number(); }
u64 parity_host_cycle(void) { return psx_get_cycle_count(); }
u32 parity_rw_cb(CPUState* ctx, u32 addr) { return ctx->read32(addr); }

}  // extern "C"

// The dispatcher's inline path reaches the game-start mark through its table
// (runtime/dispatch/dispatch_hooks.h), filled as the program starts whenever
// this file is linked.
[[maybe_unused]] static const bool s_dispatch_hooks_filled =
    (g_dispatch_hooks.mark_game_started = fntrace_maybe_mark_game_started, true);
