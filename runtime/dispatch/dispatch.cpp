// The dispatcher and the run loop.
#include "runtime/dispatch/dispatch.h"

#include <cstdio>

#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/cpu_step.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/translation_sets.h"
#include "runtime/dispatch/dispatch_hooks.h"
#include "runtime/diagnostics/bios_hle.h"
#include "runtime/diagnostics/fntrace.h"
#include "runtime/diagnostics/vsync_accel.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/services/neighbour_services.h"
#include "runtime/irq/threads.h"
#include "runtime/cpu/traps.h"

extern "C" {

int g_psx_dispatch_depth = 0;
u8 g_psx_kit_left = 0, g_psx_kit_carry = 0;
u8 g_fntrace_full_ran = 0;
u32 g_debug_current_func_addr = 0;
u64 g_dispatch_static_hits = 0;
int g_psx_call_bail = 0;
u64 g_psx_bail_first = 0, g_psx_bail_resolved = 0, g_psx_bail_flattened = 0, g_psx_bail_anomaly = 0;
u32 g_bail_first_site_ra = 0, g_bail_first_wild_pc = 0, g_bail_first_frame = 0, g_bail_first_in_exc = 0;
u32 g_ra_tw_latched = 0, g_ra_tw_site = 0, g_ra_tw_pc = 0, g_ra_tw_prev_ra = 0, g_ra_tw_frame = 0, g_ra_tw_in_exc = 0,
    g_ra_tw_sp = 0;
u32 g_psx_recursion_func = 0;

jmp_buf g_scheduler_jmpbuf;
PsxSchedEscape g_sched_escape = {0, 0, 0};
u32 g_sched_return_tcb = 0;
u8 g_sched_top_level_resume = 0;
// Guest code left pc 0 at the top level of the run loop's dispatch (its return
// went to address 0), and the run's last dispatch ended that way.
u8 g_top_level_zero_return = 0;
u8 s_guest_returned_to_zero = 0;
u8 g_in_scheduler_run = 0;
u8 g_return_to_lobby_req = 0;
u8 g_psx_zero_jump = 0;

}  // extern "C"

namespace {
u16 s_no_game_index[PSX_GAME_INDEX_WORDS];  // the index of no game set: all zero
const PsxGameTextDigest s_no_game_text = {0u, 0u, 0u};
}  // namespace

// Empty until the sets register (translation_sets.h).
PsxTranslationSets g_psx_translation_sets = {s_no_game_index, nullptr, 0u, 0u, nullptr, &s_no_game_text,
                                             nullptr,         0u,      nullptr, 0u};

// The parts of the mixed dispatch that its inline path below calls
// (dispatch_hooks.h), empty until their files fill them.
DispatchHooks g_dispatch_hooks{};

namespace {

// Bail ledger (diagnostic): open addressing keyed by (site ra, wild pc).
struct BailRecord {
    u32 site_ra, wild_pc, site_sp, guest_sp;
    u64 count;
    u32 frame;
    u8 used;
};
static_assert(sizeof(BailRecord) == 32, "bail records are 32 bytes");
BailRecord s_bail_ledger[1024];
u32 s_bail_unique = 0;
bool s_bail_first_set = false;

// Escape ring (diagnostic): nine words per thread switch.
u32 s_escape_ring[256][9];
u64 s_escape_seq = 0;

inline bool in_scratchpad(u32 a) { return (a & 0xFFFFFC00u) == 0x1F800000u; }

// Recognises the A0/B0/C0 call-vector stubs at e and continues at the
// destination they load into t0, charging their instructions.
bool decode_call_vector(CPUState* ctx, u32 a, u32 e) {
    u32 w0 = ctx->read32(e), w1 = ctx->read32(e + 4), w2 = ctx->read32(e + 8), w3 = ctx->read32(e + 12);
    u32 dest;
    if ((w0 >> 16) == 0x3C08u && (w1 >> 16) == 0x2508u && w2 == 0x01000008u && w3 == 0) {
        dest = (w0 << 16) + (u32)(s32)(s16)(w1 & 0xFFFFu);
        static const u32 masks[4] = {0x100, 0x100, 0x101, 0x1};
        for (u32 i = 0; i < 4; ++i) {
            psx_icache_fetch(ctx, a + 4 * i);
            psx_cyc_step(ctx, masks[i]);
        }
    } else if ((w0 >> 16) == 0x2408u && w1 == 0x01000008u && w2 == 0 && w3 == 0) {
        dest = (u32)(s32)(s16)(w0 & 0xFFFFu);
        static const u32 masks[3] = {0x101, 0x101, 0x1};
        for (u32 i = 0; i < 3; ++i) {
            psx_icache_fetch(ctx, a + 4 * i);
            psx_cyc_step(ctx, masks[i]);
        }
    } else {
        return false;
    }
    ctx->gpr[8] = dest;
    ctx->pc = dest;
    return true;
}

// Direct index of the BIOS table by word address: record number + 1 for the
// kernel RAM keys and for the ROM keys, 0 where no record is. Built at the
// first lookup; it stands only for a table whose keys are ascending words
// inside the two ranges (it then answers as the search does), otherwise every
// lookup searches. The build is not marked cold: a cold call would move into the
// dispatcher's cold section, and a profile then names the whole dispatcher
// after that section (its first run jumps there and back).
constexpr u32 kKernelKeyLo = 0x500u, kKernelKeyEnd = 0x4BA0u;
constexpr u32 kRomKeyLo = 0x1FC00000u, kRomKeySize = 0x80000u;
struct BiosIndex {
    u16 kernel[(kKernelKeyEnd - kKernelKeyLo) / 4];
    u16 rom[kRomKeySize / 4];
};
BiosIndex s_bios_index;
int s_bios_index_state = 0;  // 0 not built, 1 usable, -1 the table cannot be indexed

[[gnu::noinline]] int build_bios_index() {
    const u32 count = g_psx_translation_sets.bios_record_count;
    const PsxBiosDispatchRecord* const table = g_psx_translation_sets.bios_records;
    bool ok = count < 0xFFFFu;
    for (u32 i = 0; ok && i < count; ++i) {
        const u32 key = table[i].key;
        u16* slot = nullptr;
        if ((key & 3u) != 0)
            ok = false;
        else if (key >= kKernelKeyLo && key < kKernelKeyEnd)
            slot = &s_bios_index.kernel[(key - kKernelKeyLo) >> 2];
        else if (key - kRomKeyLo < kRomKeySize)
            slot = &s_bios_index.rom[(key - kRomKeyLo) >> 2];
        else
            ok = false;
        if (i > 0 && key <= table[i - 1].key) ok = false;  // unsorted or repeated: the search decides
        if (slot && ok) *slot = (u16)(i + 1);
    }
    s_bios_index_state = ok ? 1 : -1;
    return s_bios_index_state;
}

// The binary search of the BIOS table, for tables the index does not stand for
// and for keys that are not word addresses.
[[gnu::noinline]] const PsxBiosDispatchRecord* bios_search(u32 k) {
    const PsxBiosDispatchRecord* const table = g_psx_translation_sets.bios_records;
    u32 lo = 0, hi = g_psx_translation_sets.bios_record_count - 1;
    while (lo <= hi) {
        u32 mid = (lo + hi) / 2;
        u32 key = table[mid].key;
        if (key == k) return &table[mid];
        if (key < k) {
            lo = mid + 1;
        } else {
            if (mid == 0) break;
            hi = mid - 1;
        }
    }
    return nullptr;
}

// BIOS table keys are kernel RAM addresses (0x500-0x4B9F) or physical ROM
// addresses (0x1FC00000 up); the generator refuses anything else. A key between
// the two, such as every game-text address, is a miss without searching.
__attribute__((always_inline)) inline const PsxBiosDispatchRecord* bios_find(u32 k) {
    if (g_psx_translation_sets.bios_record_count == 0 || k - 0x4BA0u < 0x1FC00000u - 0x4BA0u) return nullptr;
    const int state = s_bios_index_state != 0 ? s_bios_index_state : build_bios_index();
    if (state > 0 && (k & 3u) == 0) {
        u32 n = 0;
        if (k < kKernelKeyEnd) {
            if (k >= kKernelKeyLo) n = s_bios_index.kernel[(k - kKernelKeyLo) >> 2];
        } else if (k - kRomKeyLo < kRomKeySize) {
            n = s_bios_index.rom[(k - kRomKeyLo) >> 2];
        }
        return n != 0 ? &g_psx_translation_sets.bios_records[n - 1] : nullptr;
    }
    return bios_search(k);
}

// Table lookup (and the fall-back to the mixed dispatch and the unknown-target
// handling) for target a with physical address e.
void dispatch_from_tables(CPUState* ctx, u32 a, u32 e, u32 ret) {
    u32 k = e < 0x800000u ? (e & g_psx_ram_mask) : e;
    if (k - 0x1FC1E4D4u < 0x46A0u) k = k - 0x1FC1E4D4u + 0x500u;  // ROM copy of the kernel image
    if (k - 0x30000u < 0x13D44u) k += 0x1FBDA500u;                 // shell RAM to its ROM address
    const PsxBiosDispatchRecord* rec = bios_find(k);
    u32 canonical = 0;
    if (rec) {
        if (k >= 0x500u && k <= 0x4B9Fu) {
            if (!psx_kernel_bless_dispatchable(k))
                rec = nullptr;
            else
                canonical = k;
        } else if (k - 0x1FC0A500u <= 0x13D43u) {
            canonical = k + 0x60425B00u;
        } else if ((k & 0x1FF80000u) == 0x1FC00000u) {
            canonical = k | 0xA0000000u;
        }
    }
    if (rec) {
        g_debug_current_func_addr = k;
        if (canonical != 0 && (canonical ^ a) >= 0x20000000u)
            psx_segment_miss_record_kind(a, canonical, ctx->gpr[31], ctx->gpr[29], psx_host_frame_number(), 1);
        rec->fn(ctx);
        ++g_dispatch_static_hits;
        return;
    }
    if (!dirty_ram_dispatch(ctx, a, ret)) psx_unknown_dispatch(ctx, a, k);
}

// Rows whose code ranges passed the range test with every page clean, under
// the code-status stamp of that moment: while the stamp is unchanged the test
// would pass them the same way, so it is not repeated (a changed stamp drops
// every entry at once by a new epoch). One entry per row of the registered
// set: the epoch of the row's store, so that one compare finds it. The
// current epoch is 0 while no entry stands and at most kNoRowMemo - 1; an entry
// that was never stored holds kNoRowMemo, which no epoch equals. Only rows with
// code ranges are stored (a row without any does not pass the range test).
constexpr u32 kNoRowMemo = 0xFFFFFFFFu;
u32* s_row_memo = nullptr;  // game_row_count entries
DirtyRamStatusStamp s_row_memo_stamp;
u32 s_row_memo_epoch = 0;

inline bool row_memo_hit(u32 row) {
    return s_row_memo[row] == s_row_memo_epoch &&
           dirty_ram_status_stamp_equal(s_row_memo_stamp, dirty_ram_status_stamp());
}

// Every entry back to "never stored", with no epoch current.
void row_memo_forget() {
    for (u32 i = 0; i < g_psx_translation_sets.game_row_count; ++i) s_row_memo[i] = kNoRowMemo;
    s_row_memo_epoch = 0;
}

[[gnu::noinline]] void row_memo_store(u32 row) {
    const DirtyRamStatusStamp now = dirty_ram_status_stamp();
    if (s_row_memo_epoch == 0 || !dirty_ram_status_stamp_equal(s_row_memo_stamp, now)) {
        s_row_memo_stamp = now;
        if (++s_row_memo_epoch == kNoRowMemo) {  // after 2^32 - 2 changes: forget every entry
            row_memo_forget();
            s_row_memo_epoch = 1;
        }
    }
    s_row_memo[row] = s_row_memo_epoch;
}

// The range test of a row that the memo does not answer: the row, or null
// when its code may not run.
[[gnu::noinline]] const PsxGameDispatchRow* row_ranges_intact(u32 r, const PsxGameDispatchRow* row) {
    const int ok = dirty_ram_text_ranges_check(&g_psx_translation_sets.game_ranges[row->range_index].start, row->range_count);
    if (ok == 2) row_memo_store(r);
    return ok != 0 ? row : nullptr;
}

// Game lookup answered by the memo alone: the row for exactly a when the memo
// holds it under the current code status, else null (the range test not made).
// Rows stand at word addresses, so an address that is not one finds the row of
// its word, whose address differs.
__attribute__((always_inline)) inline const PsxGameDispatchRow* game_lookup_memo(u32 a) {
    const u32 b = (a & 0x1FFFFFFFu) - PSX_GAME_INDEX_BASE;
    if (b > PSX_GAME_INDEX_LAST - PSX_GAME_INDEX_BASE) return nullptr;
    const u32 n = g_psx_translation_sets.game_index[b >> 2];
    if (n == 0) return nullptr;
    const PsxGameDispatchRow* row = &g_psx_translation_sets.game_rows[n - 1];
    if (row->address != a || !row_memo_hit(n - 1)) return nullptr;  // a stored row has code ranges
    return row;
}

// Game lookup with the range test: the row for exactly a whose code may run.
inline const PsxGameDispatchRow* game_lookup_ranges(u32 a) {
    const u32 b = (a & 0x1FFFFFFFu) - PSX_GAME_INDEX_BASE;
    if ((a & 3u) != 0 || b > PSX_GAME_INDEX_LAST - PSX_GAME_INDEX_BASE) return nullptr;
    const u32 n = g_psx_translation_sets.game_index[b >> 2];
    if (n == 0) return nullptr;
    const u32 r = n - 1;
    const PsxGameDispatchRow* row = &g_psx_translation_sets.game_rows[r];
    if (row->address != a || row->range_count == 0) return nullptr;
    if (row_memo_hit(r)) return row;
    return row_ranges_intact(r, row);
}

// The dirty test of a game-text target, out of the dispatcher's loop.
[[gnu::noinline]] bool text_target_dirty(u32 e) { return dirty_ram_is_dirty_inline(e) != 0; }

// The mixed dispatch of a game-text target whose row the memo answers, done
// here without its calls: every step the mixed dispatch takes for it, in its
// order (entry notes, flags, the row's run, the exit checks, flags back). The
// dispatcher's dirty test of such a target decides only whether a refused
// mixed dispatch is tried again, and a target whose row runs is not refused,
// so that test is not made. false: the preconditions do not hold and nothing
// was done. The preconditions are free of effects: the mixed dispatch linked,
// the dirty test's switches read, the recursion guard's limit read and not
// reached, no interpreted span over the target (a span's bounds are both 0 or
// lo < hi; any other pair only sends the target the long way), the memo's
// answer.
//
// The kit's state carried from the last leave to this row's entry: carry is
// the state the last translated function left when nothing but this
// dispatcher's lookup and record ran since, else 0. It reaches the entry only
// when nothing more runs before it here (no hook, no lockstep check, no
// interrupt check, no shortcut); on the way back it becomes the state the row
// left, or 0 when anything besides the row ran after it.
//
// Quiet: the switches that are off in a usual run were read as off at once
// before the call (quiet_switches below: the forced interpretation, an
// interpreted span, the awaited game start, the function-level lockstep
// window), so their tests are left out; nothing before their own tests here
// writes them.
template <bool Quiet>
__attribute__((always_inline)) inline bool game_text_native_inline(CPUState* ctx, u32 a, u32 e, u32 ret, u8& carry) {
    if (!g_dispatch_hooks.dirty_entered || (!Quiet && g_dirty_force_interp != 0) ||
        (e - 0x30000u < 0x2B000u && g_dirty_shellwin_interp < 0) || g_psx_dispatch_depth > g_dirty_recursion_limit ||
        (!Quiet && e - s_span_lo < s_span_hi - s_span_lo))
        return false;
    const PsxGameDispatchRow* row = game_lookup_memo(a);
    if (!row) return false;
    // The entry notes change the code status only when they mark the game's
    // start (its baseline clear raises a generation): then the mixed dispatch
    // goes on as it would, with its own range test. Once the start is not
    // awaited they are the fixed-site notes alone.
    if (!Quiet && __builtin_expect(g_fntrace_game_start_awaited != 0, 0)) {
        asm volatile("" ::: "memory");  // the generations read here, not kept from the memo's test
        const u32 code_gen = g_dirty_ram_code_gen, text_gen = g_dirty_text_gen;
        if (g_dispatch_hooks.mark_game_started) g_dispatch_hooks.mark_game_started(ctx, a);
        dirty_ram_dispatch_note_sites(a);
        carry = 0;
        if (((code_gen ^ g_dirty_ram_code_gen) | (text_gen ^ g_dirty_text_gen)) != 0) {
            if (!g_dispatch_hooks.dirty_entered(ctx, a, ret) && !(text_target_dirty(e) && dirty_ram_dispatch(ctx, a, ret)))
                psx_unknown_dispatch(ctx, a, e);
            return true;
        }
    } else {
        dirty_ram_dispatch_note_sites(a);
    }
    const int saved_active = g_dirty_interp_active, saved_phase = g_exec_phase;
    const u32 saved_site = g_cosim_dirty_pump_site;
    g_dirty_interp_active = 1;
    carry = dirty_ram_run_native_row<Quiet>(ctx, a, row, carry);
    if (dirty_ram_dispatch_exit_due(ctx)) {
        g_dispatch_hooks.dirty_exit_checks(ctx, a);
        carry = 0;
    }
    g_dirty_interp_active = saved_active;
    g_exec_phase = saved_phase;
    g_cosim_dirty_pump_site = saved_site;
    return true;
}

// The switches game_text_native_inline<true> leaves out, zero together when
// every one is off. The forced interpretation's is -1 until read, and a span's
// bounds are both 0 while none runs.
inline u32 quiet_switches() {
    return (u32)g_dirty_force_interp | s_span_lo | s_span_hi | (u32)g_fntrace_game_start_awaited |
           (u32)g_ls_func_window_set;
}

[[noreturn]] void fatal_line(const char* fmt, u32 a, u32 b) {
    char msg[128];
    std::snprintf(msg, sizeof msg, fmt, a, b);
    trap_crash(msg);
}

}  // namespace

extern "C" {

bool psx_register_game_set(const PsxGameDispatchRow* rows, u32 row_count, const u16* index,
                           const PsxCodeRange* ranges, u32 range_count, const PsxGameTextDigest* text) {
    PsxTranslationSets& t = g_psx_translation_sets;
    t.game_rows = rows;
    t.game_row_count = row_count;
    t.game_index = index ? index : s_no_game_index;
    t.game_ranges = ranges;
    t.game_range_count = range_count;
    t.game_text = text ? text : &s_no_game_text;
    // The memo's rows are the old set's: one fresh entry per row of this one.
    delete[] s_row_memo;
    s_row_memo = new u32[row_count != 0 ? row_count : 1u];
    row_memo_forget();
    return true;
}

bool psx_register_game_text_words(const PsxGameTextWord* words, u32 count) {
    g_psx_translation_sets.game_words = words;
    g_psx_translation_sets.game_word_count = words ? count : 0u;
    return true;
}

bool psx_register_bios_set(const PsxBiosDispatchRecord* records, u32 record_count) {
    g_psx_translation_sets.bios_records = records;
    g_psx_translation_sets.bios_record_count = records ? record_count : 0u;
    s_bios_index_state = 0;  // the index is built again from this table
    return true;
}

const PsxBiosDispatchRecord* psx_bios_dispatch_find(u32 key) { return bios_find(key); }

int psx_game_address_in_text(u32 a) { return ((a & 0x1FFFF000u) - 0x10000u) < 0x8F000u; }

namespace {
// The boot shell was entered: its entry (the active image's) was reached with
// the shell's copy in RAM. Until then nothing in the window is the shell's
// (a machine that never runs the shell, as a test's, keeps the window's old
// answers); from then until the game starts, the window is the shell's where
// its words stand.
u8 s_shell_entered = 0;
}  // namespace

int psx_shell_copy_runs(u32 a) {
    const u32 offset = (a & 0x1FFFFFFCu) - 0x30000u;
    if (offset >= 0x13D44u || fntrace_is_game_started()) return 0;
    const u8* rom = memory_get_bios_rom_ptr();
    if (!rom) return 0;
    u32 ram_word, rom_word;
    __builtin_memcpy(&ram_word, g_psx_ram + ((0x30000u + offset) & g_psx_ram_mask), 4);
    __builtin_memcpy(&rom_word, rom + 0xA500u + offset, 4);
    if (ram_word != rom_word || ram_word == 0 || !bios_find(0x1FC0A500u + offset)) return 0;
    if (!s_shell_entered) {
        const PsxBiosImage* image = psx_bios_active ? psx_bios_active->image : nullptr;
        if (!image || image->shell_entry_phys != 0x30000u + offset) return 0;
        s_shell_entered = 1;
    }
    return 1;
}

int psx_game_is_function_entry(u32 a) { return psx_game_lookup(a) != nullptr; }

int psx_game_text_native_ok(u32 a) { return game_lookup_ranges(a) ? 1 : 0; }

const PsxGameDispatchRow* psx_game_text_native_row(u32 a) { return game_lookup_ranges(a); }

int psx_game_text_native_ok_full(u32 a) { return game_lookup_ranges(a) ? 1 : 0; }

int psx_dispatch_game_compiled(CPUState* ctx, u32 a) {
    const PsxGameDispatchRow* row = game_lookup_ranges(a);
    if (!row) return 0;
    psx_dispatch_game_compiled_row(ctx, a, row);
    return 1;
}

void psx_dispatch_game_compiled_row(CPUState* ctx, u32 a, const PsxGameDispatchRow* row) {
    psx_run_game_row(ctx, a, row);
}

void psx_zero_jump_stop(const CPUState* ctx) {
    char msg[160];
    std::snprintf(msg, sizeof msg,
                  "guest went to address 0 inside a call (ra=0x%08X, sp=0x%08X), where a program never ends",
                  ctx->gpr[31], ctx->gpr[29]);
    trap_crash(msg);
}

void psx_dispatch_impl(CPUState* ctx, u32 target, u32 ret) {
    const int depth0 = g_psx_dispatch_depth++;
    const u32 sp0 = ctx->gpr[29];
    // A jump to address 0 the enclosing level has not looked at yet (this
    // level runs inside its code, from an interrupt or a service) is its own:
    // this level starts clear, or marked when it is handed target 0, and
    // gives the enclosing level's mark back when it ends. Past the start the
    // mark is written only by a jump to 0, and read only on the path for pc 0.
    const u8 outer_zero_jump = g_psx_zero_jump;
    if (__builtin_expect((outer_zero_jump | (target == 0)) != 0, 0)) g_psx_zero_jump = target == 0;
    u32 a = target;
    // The state the last translated function left, while nothing else ran
    // (see game_text_native_inline); every path but that one drops it.
    u8 carry = 0;
    for (;;) {
        fntrace_record(ctx, a);
        if (__builtin_expect(g_fntrace_full_ran != 0, 0)) {
            g_fntrace_full_ran = 0;
            carry = 0;
        }
        ctx->pc = 0;
        const u32 e = a & 0x1FFFFFFFu;
        bool handled = false;
        u8 carry_in = carry;
        carry = 0;
        if (g_psx_mod_guest_functions && (carry_in = 0, mods_port_dispatch_guest_function(ctx, a))) {
            handled = true;
        } else if (const PsxBiosHleHook hle = g_psx_bios_hle_hook;
                   hle && !(hle == &bios_hle_dispatch && psx_bios_hle_passes_over(e)) && hle(ctx, e)) {
            // A hook that declines a target leaves the guest's state and time
            // as they were (the HLE hook only notes the call vectors), so the
            // carried state stands after a decline.
            ctx->pc = ctx->gpr[31];
            handled = true;
        } else if (psx_game_address_in_text(a) && (e - 0x30000u >= 0x13D44u || fntrace_is_game_started()) &&
                   (quiet_switches() == 0 ? game_text_native_inline<true>(ctx, a, e, ret, carry_in)
                                          : game_text_native_inline<false>(ctx, a, e, ret, carry_in))) {
            carry = carry_in;
            // A translated game function ran (no call vector is game text).
            // The shell's copy window (physical 0x30000-0x43D43) holds the
            // boot shell until the game is loaded over it: there a target
            // runs the BIOS set's shell record unless the mixed dispatch
            // takes it first, and it always does once the game started. So
            // from the start on the inline path, which is that mixed
            // dispatch, serves the window too; before it, the target goes
            // the long way, where the game's code is not yet the window's.
            handled = true;
        } else if (((a & 0x1FFFFFEFu) == 0xA0u || e == 0xC0u) && decode_call_vector(ctx, a, e)) {
            handled = true;
        }
        if (!handled && e - 0x30000u < 0x13D44u && psx_shell_copy_runs(e)) {
            // The boot shell's own target: its record (the game's text there
            // is not yet loaded, whatever the window's pages say).
            dispatch_from_tables(ctx, a, e, ret);
            handled = true;
        }
        if (!handled) {
            const bool in_text = psx_game_address_in_text(a);
            const bool in_shell = e - 0x30000u < 0x13D44u;
            // The shell's window before the game's start (the boot shell's
            // own calls) takes the text tests inline; other game text takes
            // its dirty test out of line.
            const bool mixed_first =
                (in_shell && (fntrace_is_game_started() || (in_text && dirty_ram_text_native_ok_in_text(e)))) ||
                (in_text && (in_shell ? dirty_ram_is_dirty_inline(e) != 0 : text_target_dirty(e)));
            if (!(mixed_first && dirty_ram_dispatch(ctx, a, ret))) {
                if (in_text && !in_shell) {
                    // Game text outside the shell's copy has no BIOS record:
                    // the tables would go straight to the mixed dispatch.
                    if (!dirty_ram_dispatch(ctx, a, ret)) psx_unknown_dispatch(ctx, a, e);
                } else {
                    dispatch_from_tables(ctx, a, e, ret);
                }
            }
        }

        if (__builtin_expect((g_rfe_escape_pending | g_psx_call_bail) != 0, 0)) {
            if (g_rfe_escape_pending) {
                psx_rfe_escape_check(ctx);
                carry = 0;
            }

            if (g_psx_call_bail) {
                carry = 0;
                if (ret != 0 && ctx->pc == ret && ctx->gpr[29] == sp0) {
                    g_psx_call_bail = 0;
                    ++g_psx_bail_resolved;
                    break;
                }
                if (depth0 != 0) {
                    --g_psx_dispatch_depth;
                    g_psx_zero_jump = outer_zero_jump;
                    return;
                }
                g_psx_call_bail = 0;
                ++g_psx_bail_flattened;
                a = ctx->pc;
                psx_note_jump_target(a);
                continue;
            }
        }

        a = ctx->pc;
        if (a == 0) {
            if (ret == 0) {
                // The end of a thread's code (the run loop's level, a fiber's,
                // an exception handler's): pc 0 from a jump as from nothing left.
                --g_psx_dispatch_depth;
                g_psx_zero_jump = outer_zero_jump;
                if (depth0 == 0) {
                    g_top_level_zero_return = 1;
                    psx_poll_interrupts(ctx);
                }
                return;
            }
            // Inside a call a jump to address 0 is no return of any kind.
            if (__builtin_expect(g_psx_zero_jump != 0, 0)) psx_zero_jump_stop(ctx);
            if (ctx->gpr[29] == sp0 && ctx->gpr[31] == ret) break;
            ++g_psx_bail_first;
            carry = 0;
            g_psx_call_bail = 1;
            ctx->pc = ctx->gpr[31];
            if (depth0 != 0) {
                --g_psx_dispatch_depth;
                g_psx_zero_jump = outer_zero_jump;
                return;
            }
            g_psx_call_bail = 0;
            ++g_psx_bail_flattened;
            a = ctx->gpr[31];
            psx_note_jump_target(a);
            continue;
        }
        if (a != ret) continue;
        if (ctx->gpr[29] == sp0) break;
        if (ctx->gpr[31] == ret && in_scratchpad(sp0) != in_scratchpad(ctx->gpr[29])) break;
        // The code at the return address runs at this level.
    }
    ctx->pc = 0;
    --g_psx_dispatch_depth;
    // A return reached here leaves no mark of this level's (a jump to 0 ends
    // at the path for pc 0): only an enclosing level's needs giving back.
    if (__builtin_expect(outer_zero_jump != 0, 0)) g_psx_zero_jump = outer_zero_jump;
    if (depth0 == 0) {
        psx_poll_interrupts_at(ctx, ret);
        if (ctx->pc == ret) ctx->pc = 0;
    }
}

void psx_sched_escape_ring_record(u32 kind, u32 cur_tcb, u32 next_tcb, CPUState* ctx) {
    u32* r = s_escape_ring[s_escape_seq % 256];
    r[0] = (u32)s_escape_seq;
    r[1] = psx_host_frame_number();
    r[2] = kind;
    r[3] = cur_tcb;
    r[4] = next_tcb;
    r[5] = 0;
    r[6] = ctx ? ctx->pc : 0;
    r[7] = ctx ? ctx->gpr[31] : 0;
    r[8] = ctx ? ctx->gpr[29] : 0;
    ++s_escape_seq;
}

void psx_scheduler_escape(u32 code, u32 tcb, u32 resume) {
    // The escape lands in the run loop's jump buffer, which is armed only while
    // psx_scheduler_run runs; anywhere else it is a fatal error with a report.
    if (!g_in_scheduler_run) {
        char msg[160];
        std::snprintf(msg, sizeof msg,
                      "scheduler: escape outside the run loop (code %u, TCB 0x%08X, resume PC 0x%08X)", code, tcb,
                      resume);
        trap_crash(msg);
    }
    // A thread switch abandons no code: the cycles its code ran that are still
    // batched are committed here (the landing drops the batch, which holds
    // only abandoned code's cycles for the other escapes: a restore, the end,
    // the lobby). Cycle-by-cycle stepping has committed them already.
    if (code == PSX_ESC_SWITCH) psx_cyc_batch_flush();
    g_sched_escape = {code, tcb, resume};
    overlay_port_shadow_scheduler_escape_fixup();
    longjmp(g_scheduler_jmpbuf, 1);
}

void psx_scheduler_run(CPUState* ctx) {
    g_in_scheduler_run = 1;
    s_guest_returned_to_zero = 0;
    g_sched_escape.code = PSX_ESC_NONE;
    if (setjmp(g_scheduler_jmpbuf) != 0) {
        // A non-local exit discarded every nested level: reset what they held.
        psx_interrupts_escape_landed();
        psx_snapshot_host_call_reset();
        static const PsxModFunctionEntryContext empty = {};
        mods_port_function_entry_context_restore(&empty);
        overlay_port_shadow_scheduler_escape_fixup();
        g_psx_dispatch_depth = 0;
        g_psx_call_bail = 0;
        g_psx_zero_jump = 0;
        psx_in_device_service = 0;
        g_call_unit_depth = 0;
        g_psx_cyc_bb_defer = 0;
        g_psx_cyc_batch = 0;
        g_psx_cyc_batch_limit = 0;
    }
    for (;;) {
        const u32 code = g_sched_escape.code;
        if (code == PSX_ESC_FINISHED || code == PSX_ESC_LOBBY) {
            g_in_scheduler_run = 0;
            return;
        }
        if (code == PSX_ESC_RESUME && g_sched_escape.resume != 0) {
            ctx->pc = g_sched_escape.resume;
            g_sched_escape.code = PSX_ESC_NONE;
            psx_irq_arm_compiled_resume_pc(ctx->pc);
        } else {
            u32 tcb = psx_sched_current_tcb(ctx);
            if (psx_tcb_valid(ctx, tcb)) {
                ctx->pc = psx_restore_context_from_tcb(ctx, tcb);
                if (ctx->pc == 0)
                    fatal_line("scheduler: TCB 0x%08X has non-dispatchable resume PC 0x%08X", tcb, ctx->pc);
            }
            g_sched_escape.code = PSX_ESC_NONE;
        }

        g_top_level_zero_return = 0;
        psx_dispatch(ctx, ctx->pc);

        u32 back = g_sched_return_tcb;
        u32 cur = psx_sched_current_tcb(ctx);
        if (psx_tcb_valid(ctx, back) && back != cur) {
            g_sched_return_tcb = 0;
            psx_sched_set_current_tcb(ctx, back);
            g_sched_escape = {PSX_ESC_SWITCH, back, 0};
            psx_sched_escape_ring_record(PSX_ESC_SWITCH, cur, back, ctx);
            continue;
        }
        g_sched_escape.code = PSX_ESC_FINISHED;
        if (psx_abnormal_stop_target() != 0 || psx_abnormal_stop_kind() != nullptr) {
            // The guest went on after a stop that the fail-fast mode would have
            // ended: its end is not a normal one.
            char msg[160];
            std::snprintf(msg, sizeof msg, "scheduler: guest ended after an abnormal stop (%s 0x%08X)",
                          psx_abnormal_stop_kind() ? psx_abnormal_stop_kind() : "unknown", psx_abnormal_stop_target());
            g_in_scheduler_run = 0;
            trap_crash(msg);
        }
        s_guest_returned_to_zero = g_top_level_zero_return;
        g_in_scheduler_run = 0;
        return;
    }
}

int psx_scheduler_guest_returned_to_zero(void) { return s_guest_returned_to_zero; }

void psx_scheduler_resume_at(u32 pc) {
    if (!psx_is_dispatchable(pc)) fatal_line("savestate restore: non-dispatchable resume PC 0x%08X", pc, 0);
    g_sched_top_level_resume = 1;
    psx_irq_arm_compiled_resume_pc(pc);
    psx_scheduler_escape(PSX_ESC_RESUME, 0, pc);
}

u8 psx_scheduler_top_level_resume_active(void) { return g_sched_top_level_resume; }
void psx_scheduler_top_level_resume_clear(void) { g_sched_top_level_resume = 0; }

void psx_request_return_to_lobby(void) {
    g_return_to_lobby_req = 1;
    if (g_in_scheduler_run) psx_scheduler_escape(PSX_ESC_LOBBY, 0, 0);
}
int psx_return_to_lobby_requested(void) { return g_return_to_lobby_req; }
void psx_clear_return_to_lobby(void) { g_return_to_lobby_req = 0; }

void psx_bail_record(u32 site_ra, u32 site_sp, u32 wild_pc, u32 guest_sp) {
    if (!s_bail_first_set) {
        s_bail_first_set = true;
        g_bail_first_site_ra = site_ra;
        g_bail_first_wild_pc = wild_pc;
        g_bail_first_frame = psx_host_frame_number();
        g_bail_first_in_exc = (u32)psx_get_in_exception();
    }
    u32 slot = ((site_ra * 433u) ^ (wild_pc * 567u)) & 0x3FFu;
    for (u32 i = 0; i < 16; ++i) {
        BailRecord& r = s_bail_ledger[(slot + i) & 0x3FFu];
        if (r.used && r.site_ra == site_ra && r.wild_pc == wild_pc) {
            ++r.count;
            return;
        }
        if (!r.used) {
            r = {site_ra, wild_pc, site_sp, guest_sp, 1, psx_host_frame_number(), 1};
            ++s_bail_unique;
            return;
        }
    }
    // All 16 probed slots hold other keys: the record is dropped (the ledger is
    // diagnostic and keeps the first 1024 distinct sites it can place).
}

void psx_bail_ledger_top(u32* site_ra, u32* wild_pc, u32* site_sp, u32* guest_sp, u64* count, u32* unique) {
    const BailRecord* best = nullptr;
    for (const BailRecord& r : s_bail_ledger)
        if (r.used && (!best || r.count > best->count)) best = &r;
    if (site_ra) *site_ra = best ? best->site_ra : 0;
    if (wild_pc) *wild_pc = best ? best->wild_pc : 0;
    if (site_sp) *site_sp = best ? best->site_sp : 0;
    if (guest_sp) *guest_sp = best ? best->guest_sp : 0;
    if (count) *count = best ? best->count : 0;
    if (unique) *unique = s_bail_unique;
}

}  // extern "C"
