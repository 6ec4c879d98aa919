// The dispatcher and the run loop: guest addresses become host code, and the
// guest runs in one loop on the main thread.
#pragma once

#include <csetjmp>

#include "runtime/cpu/cpu_state.h"

extern "C" {

typedef void (*PsxTranslatedFn)(CPUState* ctx);

// Game translation set: rows sorted by guest address, one per function entry
// and one per resume label.
struct PsxGameDispatchRow {
    u32 address;      // KSEG0 guest address
    u32 resume;       // 0 for a function entry, the label address for a label row
    u32 range_index;  // first record of the owning function in k_psx_game_code_ranges
    u32 range_count;  // number of code-range records
    PsxTranslatedFn fn;
};

struct PsxCodeRange {
    u32 start;   // guest address
    u32 length;  // bytes
};

// The game index covers every instruction word from physical 0x10000 to
// 0x99C34 inclusive: 0 = no row, else row number + 1.
constexpr u32 PSX_GAME_INDEX_BASE = 0x10000u;
constexpr u32 PSX_GAME_INDEX_LAST = 0x99C34u;
constexpr u32 PSX_GAME_INDEX_WORDS = (PSX_GAME_INDEX_LAST - PSX_GAME_INDEX_BASE) / 4 + 1;

// The tables a generated game set defines (the dispatcher reaches them through
// translation_sets.h; a set's own tests read them by name).
extern const PsxGameDispatchRow k_psx_game_dispatch[];
extern const u32 k_psx_game_dispatch_count;
extern const u16 k_psx_game_dispatch_index[PSX_GAME_INDEX_WORDS];
extern const PsxCodeRange k_psx_game_code_ranges[];
extern const u32 k_psx_game_code_range_count;

// BIOS translation set: records sorted by key (canonical guest address).
struct PsxBiosDispatchRecord {
    u32 key;
    u32 reserved;
    PsxTranslatedFn fn;
};
// The table a generated BIOS set defines (reached as the game's are).
extern const PsxBiosDispatchRecord dispatch_table[];
extern const u32 dispatch_table_count;
// The record whose key is exactly key (a physical address as the dispatcher
// forms it), or null.
const PsxBiosDispatchRecord* psx_bios_dispatch_find(u32 key);

// Dispatcher state.
extern int g_psx_dispatch_depth;
// The kit's state at the last leave of a translated function, and the state
// the next entry takes (0: none; set only by the dispatcher, see
// take_carried_state in runtime/cpu/translated_kit.h).
extern u8 g_psx_kit_left, g_psx_kit_carry;
extern u32 g_debug_current_func_addr;
extern u64 g_dispatch_static_hits;
extern int g_psx_call_bail;
extern u64 g_psx_bail_first, g_psx_bail_resolved, g_psx_bail_flattened, g_psx_bail_anomaly;
// The first compiled-call bail recorded (psx_bail_record): the call site's
// return address, the address the call came back to, the host frame and
// whether a handler ran.
extern u32 g_bail_first_site_ra, g_bail_first_wild_pc, g_bail_first_frame, g_bail_first_in_exc;
// The return-address tripwire of the diagnostics: this core arms none, so
// nothing latches and every field stays 0.
extern u32 g_ra_tw_latched, g_ra_tw_site, g_ra_tw_pc, g_ra_tw_prev_ra, g_ra_tw_frame, g_ra_tw_in_exc, g_ra_tw_sp;
// The function the dispatcher's recursion guard tripped on (0 while it has not).
extern u32 g_psx_recursion_func;

// Run-loop state.
extern jmp_buf g_scheduler_jmpbuf;
struct PsxSchedEscape {
    u32 code;  // 0 none, 1 switch to current thread, 2 resume at address, 3 finished, 4 lobby
    u32 tcb;
    u32 resume;
};
enum : u32 { PSX_ESC_NONE = 0, PSX_ESC_SWITCH = 1, PSX_ESC_RESUME = 2, PSX_ESC_FINISHED = 3, PSX_ESC_LOBBY = 4 };
extern PsxSchedEscape g_sched_escape;
extern u32 g_sched_return_tcb;
extern u8 g_sched_top_level_resume;
extern u8 g_in_scheduler_run;
extern u8 g_return_to_lobby_req;

void psx_dispatch_impl(CPUState* ctx, u32 target, u32 ret);
void psx_scheduler_run(CPUState* ctx);
// 1 when the last psx_scheduler_run ended because guest code returned to
// address 0 at the top level (no escape ended it): a program that never
// returns by design went somewhere it should not.
int psx_scheduler_guest_returned_to_zero(void);
[[noreturn]] void psx_scheduler_resume_at(u32 pc);
u8 psx_scheduler_top_level_resume_active(void);
void psx_scheduler_top_level_resume_clear(void);
void psx_request_return_to_lobby(void);
int psx_return_to_lobby_requested(void);
void psx_clear_return_to_lobby(void);

// Jump to the run loop with the given escape (thread switches).
[[noreturn]] void psx_scheduler_escape(u32 code, u32 tcb, u32 resume);
void psx_sched_escape_ring_record(u32 kind, u32 cur_tcb, u32 next_tcb, CPUState* ctx);

int psx_game_address_in_text(u32 a);
// 1 while the boot shell runs at a (any segment) of its copy window: the shell
// was entered (its entry reached with its copy in RAM), the game has not
// started, the BIOS set has a record for a's shell address, and the word at a
// is still the shell's own, the word of the ROM it was copied from.
// The copy lies in the game's text window, where the game's text may hold the
// same words (placeholders of translated code on both sides): such a target is
// the shell's, not the game's, until the game starts.
int psx_shell_copy_runs(u32 a);
int psx_game_text_native_ok(u32 a);
int psx_game_text_native_ok_full(u32 a);
int psx_game_is_function_entry(u32 a);
int psx_dispatch_game_compiled(CPUState* ctx, u32 a);
// The two halves of psx_dispatch_game_compiled, for a caller that tests first
// and runs later: the row of a when its code may run translated (else null),
// and the run of that row (the caller has the row from the first half, with
// nothing changed in between that the test reads).
const PsxGameDispatchRow* psx_game_text_native_row(u32 a);
void psx_dispatch_game_compiled_row(CPUState* ctx, u32 a, const PsxGameDispatchRow* row);

// A guest jump to address 0: translated code's jumps out of a function and the
// interpreter's JR, JALR, J and JAL set it when their target is 0, and the
// dispatcher when it is handed target 0; nothing else writes it while code
// runs (a dispatch level starts clear and gives the enclosing level's mark
// back). It tells such a jump apart from pc 0 as the dispatcher's own "nothing
// left" value: inside a call the jump ends the run as a guest stop, where the
// console would fetch from address 0.
extern u8 g_psx_zero_jump;
static inline void psx_note_jump_target(u32 target) {
    if (__builtin_expect(target == 0, 0)) g_psx_zero_jump = 1;
}
// The guest stop of a jump to address 0 inside a call: the crash report, the
// "Game Stopped" box of a windowed run, exit code 1.
[[noreturn]] void psx_zero_jump_stop(const CPUState* ctx);

void psx_bail_record(u32 site_ra, u32 site_sp, u32 wild_pc, u32 guest_sp);
void psx_bail_ledger_top(u32* site_ra, u32* wild_pc, u32* site_sp, u32* guest_sp, u64* count, u32* unique);

}  // extern "C"
