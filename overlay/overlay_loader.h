// The overlay runtime: native modules from the on-disk cache, checked against
// the live guest bytes and dispatched in place of the interpreter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/cpu/cpu_state.h"
#include "trace/overlay_port.h"  // g_call_unit_depth, g_overlay_flush_pending_cycles

struct OverlayPreparedModule;

// What the guest machine core calls (C linkage, as its service headers declare).
extern "C" {
int overlay_loader_dispatch(CPUState* ctx, u32 address);
int overlay_loader_call_native(CPUState* ctx, u32 address);
int overlay_loader_is_candidate(u32 address);
u32 psx_overlay_resident_crc_at(u32 address, u8* flag);
void overlay_loader_note_code_write(void);
void overlay_loader_active_write_check(u32 address, u32 size);
void overlay_loader_revalidate(void);
extern int g_idle_note_suppress;
}

// Service table and module contract.
const void* const* overlay_loader_callbacks(void);
const char* overlay_loader_arch_abi(void);
void overlay_dispatch_call_probed(CPUState* ctx, u32 target, u32 return_address);
void psx_native_bad_entry(CPUState* ctx, u32 owner, u32 pc);
void overlay_loader_bad_entry_stats(int32_t* owner, int32_t* pc, uint64_t* count);

// Cache names.
int psx_overlay_cache_name_parse(const char* name, u32* region, u32* checksum);
int parse_hex8(const char* text, u32* out);
int overlay_path_canonicalize(const char* path, char* out, size_t capacity);

// Start-up, scans and publication.
void overlay_loader_init(const char* cache_dir, const char* game_id, u32 config_hash);
void overlay_loader_rescan(void);
void overlay_loader_set_load_freeze(int frozen);
int overlay_loader_load_frozen();
void overlay_loader_check_cache(void);
OverlayPreparedModule* overlay_loader_prepare_published(const char* path);
int overlay_loader_commit_published(OverlayPreparedModule* prepared);
void overlay_loader_discard_prepared(OverlayPreparedModule* prepared);
int overlay_loader_registered_count();
const char* overlay_loader_last_msg(void);
int overlay_loader_is_active(void);

// Lazy index.
void overlay_loader_clear_lazy_miss();
int overlay_loader_has_cached_crc(u32 region, u32 checksum);

// Candidates.
int overlay_find_by_range(u32 segment, u32 physical);
void overlay_loader_resync_validation_after_restore(void);

// Dispatch.
int overlay_loader_set_native_exec(int on);
int overlay_loader_get_native_exec(void);
int overlay_loader_native_block_add(u32 address);
void overlay_loader_native_block_clear(void);
int overlay_loader_native_block_list(u32* buffer, int capacity);
uint64_t overlay_loader_native_block_hits(void);
int overlay_native_blocked(u32 address);
void overlay_loader_native_nesting(int* depth, u32* inprogress);
void overlay_loader_set_native_nesting(int depth, u32 inprogress);
uint32_t overlay_loader_native_inprogress();
uint32_t overlay_loader_get_inprogress();
int overlay_loader_call_unit_depth();
void overlay_loader_cps_probe_set(u32 pc);
void overlay_loader_cps_probe_get(u32* pc, uint64_t* hits, u32* found, int* candidate, int* ranges, int* matched,
                                  int* outcome, int* in_range);
int overlay_loader_take_hot_native(uint32_t* address, uint64_t* count);

// Interrupt checks and cycle charging inside native code.
void overlay_ci_wrapper(CPUState* ctx);
void overlay_ci_at_wrapper(CPUState* ctx, u32 next_pc);
void overlay_cpu_charge(u32 cycles);
int overlay_loader_set_irq_suppress(int flag, u32 rate);
void overlay_loader_get_irq_suppress(int* flag, u32* rate, uint64_t* suppressed);
void overlay_loader_get_ci_skip_diag(uint64_t* unit, uint64_t* suppressed, uint64_t* none, uint64_t* sr,
                                     uint64_t* delivered, uint64_t* entered);

// Counters the tests and the later diagnostics read.
struct OverlayDispatchCounters {
    uint64_t native, interpreted, native_calls, would_run_native, alias_native, alias_interp, block_hits;
    uint64_t gen_fast, rehash, rehash_miss, revalidations, invalidations, stale_blocked, selfmod, overflow;
    uint64_t bad_entries, pair_aliases, no_manifest, loaded_modules, lazy_miss_hits;
    uint64_t ci_unit_deferred, ci_suppressed, ci_none, ci_masked, ci_not_deliverable, ci_entered;
    uint64_t load_total_us, load_max_us, load_last_us, warm_loaded, warm_pending;
};
void overlay_loader_read_counters(OverlayDispatchCounters* out);

// The shadow comparison and the fingerprint log the dispatcher calls into.
int overlay_shadow_compare(CPUState* ctx, u32 address, int candidate);

// The function-call fingerprint log (PSX_OVERLAY_FP_LOG).
struct OverlayRegSnapshot {
    u32 r[32];
    u32 hi, lo;
};
int overlay_fp_enabled(void);
void overlay_regs_snap(OverlayRegSnapshot* snapshot, const CPUState* ctx);
u32 overlay_regs_crc(const CPUState* ctx);
// Appends a record (input snapshot, the context's registers as output); the output CRC.
u32 overlay_fp_log(u32 address, const OverlayRegSnapshot* in, const CPUState* ctx, int native);
// The log as JSON, oldest first; the number of records, -1 when the file cannot be written.
int overlay_loader_write_fp_file(const char* path);

// Diagnostics: getters (every out-pointer may be null) and compact JSON dumps
// that return the length written.
void overlay_loader_get_status(int* active, int* valid, int* checked, char* cache_dir, int cache_dir_cap,
                               char* game_id, int game_id_cap, uint32_t* checked_list, int checked_cap,
                               int* checked_count, uint32_t* last_crc, int* file_found);
void overlay_loader_get_counters(uint32_t* loads, uint32_t* invalidations, uint32_t* no_manifest,
                                 uint64_t* native_dispatches, uint64_t* interp_dispatches, uint64_t* stale_blocked,
                                 uint32_t* last_write_pc, uint32_t* last_write_addr, uint32_t* last_write_size,
                                 uint32_t* loads_again, uint32_t* revalidations);
void overlay_loader_get_load_timing(uint64_t* total_us, uint64_t* max_us, uint64_t* last_us);
void overlay_loader_get_reload_debug(int* valid, uint64_t* selfmod_blacklists, int* candidates, uint32_t* loads,
                                     uint32_t* last_crc, uint64_t* rehashes, uint64_t* rehash_misses,
                                     uint32_t* last_crc_again);
uint64_t overlay_loader_gen_fastpath();
int overlay_loader_range_link_count();
int overlay_loader_range_index_overflow();
int overlay_loader_lazy_manifest_count();
int overlay_loader_lazy_manifest_overflow();
uint64_t overlay_loader_candidate_overflow();
uint64_t overlay_loader_pair_aliases();
uint64_t overlay_loader_segment_alias_interp();
uint64_t overlay_loader_segment_native();
int overlay_loader_dump_candidates(char* buf, size_t size);
int overlay_loader_dump_candidates_at(u32 address, char* buf, size_t size);
int overlay_loader_dump_lazy_at(u32 address, char* buf, size_t size);
int overlay_loader_dump_native_ring(char* buf, size_t size);

// Backend choice: 1 gcc, 3 tcc.
int overlay_backend_resolve(const char* preference, int gcc_available);
const char* overlay_backend_name(int code);
int overlay_backend_active();

// Shadow comparison.
int overlay_loader_set_diff_mode(int on);
int psx_overlay_shadow_diff_active();
void overlay_loader_get_shadow_summary(uint64_t* comparisons, uint64_t* divergences, uint32_t* entry);
int overlay_loader_dump_shadow(char* buf, size_t size);
int overlay_loader_dump_shadow_detail(char* buf, size_t size);
extern "C" {
int overlay_loader_shadow_native_thread_switch_bail(void);
void overlay_loader_shadow_escape_fixup(u64 epoch);
void overlay_loader_shadow_scheduler_escape_fixup(void);
}
