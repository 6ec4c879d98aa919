// Precise geometry: sub-pixel shadows of the guest words that carry projected
// screen coordinates, carried through the game's loads, stores and register
// moves from the GTE to the GPU; the settings, suspension and checkpoints of
// that tracking; and the statistics and test hooks through which it is seen.
#pragma once

#include "runtime/cpu/cpu_state.h"
#include "runtime/cpu/guest_hooks.h"

// Shadow of one 32-bit register or memory word.
struct PGXPValue {
    s32 x;              // low halfword, 16.16 fixed point
    s32 y;              // high halfword, 16.16 fixed point
    u16 z;              // depth (GTE SZ), 0 = none
    u16 flags;          // PGXP_* bits below
    u32 value;          // the integer word this shadow belongs to
    u32 generation;     // current while equal to the shadow generation
    float projection[4];  // GTE projection record (x, y, z, w)
};
static_assert(sizeof(PGXPValue) == 36, "PGXPValue is journaled as 36 bytes");

enum : u16 {
    PGXP_X_VALID = 1u << 0,
    PGXP_Y_VALID = 1u << 1,
    PGXP_Z_VALID = 1u << 2,
    PGXP_PROJ_VALID = 1u << 3,
    PGXP_X_LOOSE = 1u << 4,
    PGXP_Y_LOOSE = 1u << 5,
};

// Precise scalar of a register whose integer equals ivalue (CPU mode only).
struct PGXPScalar {
    double value;
    u32 ivalue;
    u32 generation;
};

// A saved shadow of one memory word.
struct PGXPWordShadow {
    u32 address;     // physical; RAM folded by the RAM mask
    u32 word;
    u32 generation;  // generation at capture
    u32 valid;       // 0 or 1
    s32 x, y;
    u16 z, flags;
    float projection[4];
};

// Store ring record (SH, whole-word stores and SWC2).
struct PGXPStoreRecord {
    u64 sequence;
    u32 frame;
    u32 pc;
    u32 address;
    u32 value;
    u8 opcode;       // 41 SH, 43 whole-word store, 58 SWC2
    u8 rt;
    u8 source_current;
    u8 reserved;
    u16 source_flags;
    u16 memory_flags;  // 0 when stale
    u64 memory_xy;     // x in the low word, y in the high word
};

// Word-load miss ring record.
struct PGXPMissRecord {
    u64 sequence;
    u32 address;
    u32 word;
    u32 shadow_value;  // 0 when there is none
    u8 shadow_flags;   // low flag byte
    u8 current;
    u8 reason;         // 1 no current shadow, 2 value differs, 3 halves not both valid, 4 no depth
    u8 reserved;
};

// Triangle detail record: the GPU core owns the layout after the leading
// sequence number; this layer stamps the sequence and the checkpoint byte.
constexpr u32 PGXP_TRI_RECORD_SIZE = 80;
constexpr u32 PGXP_TRI_CHECKPOINT_BYTE = 17;
struct PGXPTriangleRecord {
    u8 bytes[PGXP_TRI_RECORD_SIZE];
};

// Statistics, in the order pgxp_get_stats copies them.
enum PgxpStat : int {
    PGXP_STAT_VERTEX_LOOKUPS,
    PGXP_STAT_ACCEPT_MEMORY,
    PGXP_STAT_ACCEPT_CACHE,
    PGXP_STAT_FALLBACKS,
    PGXP_STAT_SHADOW_NOT_MATCHING,
    PGXP_STAT_REJECT_INTEGER,
    PGXP_STAT_REJECT_TOLERANCE,
    PGXP_STAT_REJECT_TOLERANCE_DEPTH,
    PGXP_STAT_ACCEPT_DEPTH,
    PGXP_STAT_SXY_PUSHES,
    PGXP_STAT_GTE_STORES,
    PGXP_STAT_PPP_ACCEPTED,
    PGXP_STAT_PPP_REJECTED,
    PGXP_STAT_TRI_ALL,
    PGXP_STAT_TRI_PARTIAL,
    PGXP_STAT_TRI_NONE,
    PGXP_STAT_RECT_ALL,
    PGXP_STAT_RECT_SOME,
    PGXP_STAT_NCLIP_DETERMINANTS,
    PGXP_STAT_NCLIP_DISAGREEMENTS,
    PGXP_STAT_NCLIP_REPLACED,
    PGXP_STAT_WORD_LOADS,
    PGXP_STAT_WORD_LOADS_DEPTH,
    PGXP_STAT_WORD_MISS_NO_SHADOW,
    PGXP_STAT_WORD_MISS_VALUE,
    PGXP_STAT_WORD_MISS_HALVES,
    PGXP_STAT_WORD_MISS_DEPTH,
    PGXP_STAT_COUNT
};
static_assert(PGXP_STAT_COUNT == 27, "27 counters");

// Start-up request and results of the run's precision decision.
struct PgxpSessionRequest {
    s32 geometry_correction;
    s32 perspective_texturing;
    s32 cpu_mode;
    float tolerance;
    s32 position_fallback;
    s32 tolerance_given;
    s32 position_fallback_given;
    s32 preserve_projection;
    s32 mod_only;
    s32 netplay_active;
};
struct PgxpSessionResult {
    s32 geometry_correction;
    s32 perspective_texturing;
    s32 cpu_mode;
    s32 culling;
};
// Settings (geometry, perspective, CPU mode), environment values (-1 unset,
// 0, 1; geometry, perspective, CPU mode, culling), mod request, its CPU and
// cull parts, mod only, netplay.
struct PgxpSessionSummary {
    s32 setting_geometry, setting_perspective, setting_cpu_mode;
    s32 env_geometry, env_perspective, env_cpu_mode, env_culling;
    s32 mod_request, mod_request_cpu, mod_request_cull;
    s32 mod_only, netplay;
};

// Inputs and results of one MVMVA (filled by the GTE).
struct GteMvmvaRecord;

extern "C" {
// Tracking active: enabled and not suspended. Every hook tests this first.
extern int g_pgxp_active;
}

// ---- value tracking ----------------------------------------------------------
// psx_pgxp_load/store/alu/muldiv/cop2 are declared in guest_hooks.h.
void pgxp_invalidate_word(u32 address);
void pgxp_invalidate_all();
void pgxp_gte_op_end(u32 function);
// The store ring: returns the sequence count, the ring and its capacity (0 when absent).
u64 pgxp_store_ring(PGXPStoreRecord** ring, u32* capacity);
// Precise-geometry hook table handed to generated modules, in the order
// load, store, alu, muldiv, cop2.
struct PgxpHookTable {
    void (*load)(CPUState*, u32, u32, u32);
    void (*store)(CPUState*, u32, u32, u32);
    void (*alu)(CPUState*, u32, u32, u32, u32);
    void (*muldiv)(CPUState*, u32, u32, u32, u32, u32);
    void (*cop2)(CPUState*, u32, u32, u32);
};
extern const PgxpHookTable g_pgxp_hook_table;

// ---- projection and precise vertices -----------------------------------------
void pgxp_gte_push_sxy(s32 x, s32 y, u16 sz, u32 sxy);
void pgxp_gte_set_projection(const float rec[4]);
void pgxp_gte_reg_written(u32 n, u32 value);
int pgxp_get_gte_sxy(u32 i, s32* x, s32* y);
int pgxp_get_gte_sxy_checked(u32 i, u32 value, int check, s32* x, s32* y);
int pgxp_get_gte_projection(u32 i, u32 value, float out[4]);
int pgxp_load_projection(u32 address, u32 value, float out[4]);
int pgxp_project_precise(s64 acc1, s64 acc2, s64 acc3, s32 shift, s32 ir1, s32 ir2, u16 sz3, u32 hs,
                         s32 ofx, s32 ofy, s64 num, s64 den, s32* x, s32* y);
int pgxp_ppp_accept(s32 x, s32 y, u32 sxy);
int pgxp_gte_nclip_precise(const u32 sxy[3], s64* det);
void pgxp_gte_mvmva(const GteMvmvaRecord* rec);
int pgxp_get_precise_vertex(u32 address, u32 word, s32 x, s32 y, s32* px, s32* py, u16* z);
int pgxp_probe_precise_vertex(u32 address, u32 word, s32 x, s32 y);
void pgxp_store_gte_reg(u32 address, u32 reg);
int pgxp_store_flagged_gte_sxy(u32 address, u32 reg, u32 old_word, u32 new_word);
int pgxp_load_precise_word(u32 address, u32 word, s32* x, s32* y, u16* z);
u64 pgxp_word_miss_ring(PGXPMissRecord** ring, u32* capacity);

// ---- settings, suspension, checkpoints ---------------------------------------
int pgxp_set_enabled(int on);
int pgxp_enabled();
int pgxp_active();
void pgxp_set_cpu_mode(int on);
int pgxp_cpu_mode();
void pgxp_set_projection_tracking(int on);
int pgxp_projection_tracking();
void pgxp_set_tolerance(float t);
float pgxp_tolerance();
void pgxp_set_position_fallback(int on);
int pgxp_position_fallback();
void pgxp_set_preserve_projection(int on);
int pgxp_preserve_projection();
void pgxp_set_culling(int on);
int pgxp_culling();
int pgxp_suppress_begin();
int pgxp_suppress_end();
void pgxp_mod_request(int enable, int cpu, int cull);
int pgxp_mod_requested(int* cpu, int* cull);
int pgxp_mod_request_take(int* cpu, int* cull);
void psx_pgxp_session_reset();
PgxpSessionResult* psx_pgxp_session_arm(PgxpSessionResult* result, const PgxpSessionRequest* request,
                                        PgxpSessionSummary* summary);
void pgxp_checkpoint_begin();
void pgxp_checkpoint_rollback();
int pgxp_capture_word_shadow(u32 address, u32 word, PGXPWordShadow* out);
int pgxp_restore_word_shadow(u32 address, u32 word, const PGXPWordShadow* rec);
int pgxp_restore_relocated_word_shadow(u32 address, u32 word, const PGXPWordShadow* rec);
void pgxp_get_stats(void* out);
void pgxp_note_rect_bypass(int all);
void pgxp_note_nclip(int disagreement, int culled);
void pgxp_note_triangle(int n);
void pgxp_note_triangle_detail(const void* record);
u64 pgxp_tri_ring(PGXPTriangleRecord** ring, u32* capacity);
void pgxp_set_trace_sources(const u32* pc, const u32* frame);
int pgxp_debug_shadow(int kind, u32 n, int* current, u32* value, u32* flags, s32* x, s32* y, s16* z);
void pgxp_test_seed_gte_sxy(u32 i, u32 value, s32 x, s32 y, u16 z, int current);
void pgxp_test_get_gte_sxy(u32 i, u32* value, s32* x, s32* y, s16* z, bool* valid);
u32 pgxp_test_generation();
void pgxp_test_set_generation(u32 gen);
int pgxp_test_suppress_depth();
int pgxp_test_active();

// Ordering-table address probes.
void psx_kq_note_wood_batch_ot(u32 address);
void psx_kq_note_wood_batch_ot_tagged(u32 address, u32 tag);
u32 psx_kq_wood_batch_ot();
void psx_kq_note_sibling_ot_hint(u32 address);
u32 psx_kq_sibling_ot_hint();
