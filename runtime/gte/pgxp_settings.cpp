// Precise-geometry switches and tuning, suspension around replayed or
// speculative execution, the checkpoints with which render passes re-simulate
// part of a frame and put every shadow back, the run's start-up decision, and
// the counters, rings and test hooks.
#include <cstdlib>
#include <cstring>

#include "runtime/gte/gte_enhance.h"
#include "runtime/gte/gte_enhance_neighbours.h"
#include "runtime/gte/pgxp_internal.h"
#include "runtime/cpu/translated_kit.h"
#include "runtime/services/interp_services.h"

extern "C" {
// Derived from s_enabled and s_suppress: after changing either one, call recompute_active.
// pgxp_suppress_begin may write 0 directly, since a nonzero suspension depth means inactive
// whatever s_enabled says.
int g_pgxp_active = 0;
}

namespace pgxp {

int s_enabled = 0;
int s_suppress = 0;
// Set when an invalidation is asked for while suspended; the outermost pgxp_suppress_end carries
// it out.
int s_deferred_invalidate = 0;
int s_cpu_mode = 0;
int s_projection_tracking = 0;
float s_tolerance = 0.5f;
int s_position_fallback = 1;
int s_preserve_projection = 0;
int s_culling = 0;

// Only the steps 0 to 1 and 1 to 0 of this depth do work; inner checkpoints merely count.
int s_ck_depth = 0;
// Set when the journal could not record a change. From then on restore_impl refuses, and the
// rollback advances the generation.
int s_ck_lossy = 0;

}  // namespace pgxp

using namespace pgxp;

namespace {

int s_mod_request = 0;
int s_mod_request_cpu = 0;
int s_mod_request_cull = 0;

// Must stay a power of two, because the slot is the sequence number masked with the size minus
// one.
constexpr u32 kTriRingSize = 65536;
PGXPTriangleRecord s_tri_ring[kTriRingSize];
u64 s_tri_seq = 0;

// Checkpoint journal and snapshots.
struct JournalEntry {
    PGXPValue* shadow;
    // The shadow index, which is also the entry's bit number in s_ck_bits.
    u32 bit;
    PGXPValue old;
};
constexpr u32 kCheckpointBitBytes = kShadowBits / 8u;
constexpr u32 kJournalFirst = 65536;
// One bit per shadow, set once its old content is in the log, so each shadow is logged at most
// once per checkpoint.
u8* s_ck_bits = nullptr;
JournalEntry* s_ck_log = nullptr;
u32 s_ck_cap = 0;
u32 s_ck_n = 0;
PGXPValue* s_ck_ram = nullptr;
PGXPValue s_ck_gpr[34];
PGXPValue s_ck_gte[32];
PGXPValue s_ck_gtc[32];
PGXPScalar s_ck_gpr_s[34];
PGXPScalar s_ck_gte_s[32];
PGXPScalar s_ck_gtc_s[32];
// Generation at the outermost begin; restore_impl accepts only records captured under it.
u32 s_ck_gen = 0;
int s_ck_suppress = 0;
int s_ck_deferred = 0;

// Ordering-table probes.
u32 s_kq_wood_last = 0;
// Slot i belongs to kKqTags[i]; 0 means nothing has been noted for that tag.
u32 s_kq_wood_tag[3] = {0, 0, 0};
u32 s_kq_sibling = 0;
constexpr u32 kKqTags[3] = {0x45444F43u, 0x574F4C47u, 0x5F584F42u};  // CODE, GLOW, BOX_

// Passes word-aligned addresses from 0x800F0000 to 0x800F7FFC: the mask ignores bits 2 to 14 and
// compares the rest, so 0x800F8000 and 0x800F0002 both fail.
inline bool kq_qualifies(u32 address) { return (address & ~0x7FFCu) == 0x800F0000u; }

inline void recompute_active() { g_pgxp_active = (s_enabled && s_suppress == 0) ? 1 : 0; }

// Environment switch read by the start-up decision: -1 unset, 1 when its
// first character is neither NUL nor '0', else 0.
int env_switch(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return -1;
    // A variable set to an empty string gives 0, not -1, so it still overrides settings and mod
    // requests.
    return (v[0] != '\0' && v[0] != '0') ? 1 : 0;
}

// Physical form of an address whose word shadow may be captured or restored
// (RAM folded by the RAM mask, the scratchpad, the used part of the GPU-DMA
// arena); false for any other address.
bool capturable(u32 address, u32* phys) {
    // Unaligned addresses have no single word shadow, and from 0xC0000000 up the mask below would
    // fold unrelated addresses onto RAM.
    if ((address & 3u) || address >= 0xC0000000u) return false;
    const u32 p = address & 0x1FFFFFFFu;
    if (p < 0x800000u) {
        *phys = p & g_psx_ram_mask;
        return true;
    }
    if ((address & 0x1FFFFC00u) == 0x1F800000u) {
        *phys = p;
        return true;
    }
    if (p >= 0x800000u && p < 0x800000u + mod_gpu_dma_memory_used && p < 0x1000000u) {
        *phys = p;
        return true;
    }
    return false;
}

// Puts a captured record back on a word, or with relocated set on another word holding the same
// value. Returns 1 when the shadow now matches the record, and 0 when a precondition fails.
int restore_impl(u32 address, u32 word, const PGXPWordShadow* rec, bool relocated) {
    if (!rec || s_ck_depth <= 0 || s_ck_lossy) return 0;
    u32 target = 0, recorded = 0;
    if (!capturable(address, &target) || !capturable(rec->address, &recorded)) return 0;
    if (!relocated && recorded != target) return 0;
    // The word must still hold the captured integer, and the record must date from the generation
    // in which the checkpoint opened.
    if (rec->word != word || rec->valid > 1 || rec->generation != s_ck_gen) return 0;
    if (rec->valid && !s_enabled) return 0;
    // The write lookup journals the present shadow first, so the rollback also undoes this
    // restore.
    PGXPValue* m = mem_shadow_w(target);
    // Without shadow storage, a record that says "no shadow" is already satisfied, while a valid
    // one cannot be honoured.
    if (!m) return rec->valid ? 0 : 1;
    if (rec->valid) {
        m->x = rec->x;
        m->y = rec->y;
        m->z = rec->z;
        m->flags = rec->flags;
        std::memcpy(m->projection, rec->projection, sizeof(m->projection));
        m->value = word;
        // Stamped with the generation of now, not the record's, because it may have advanced since
        // the checkpoint opened and the shadow has to be current.
        m->generation = s_gen;
    } else {
        // Generation 0 marks a dropped shadow; advance_generation never leaves s_gen at 0.
        std::memset(m, 0, sizeof(*m));
    }
    return 1;
}

}  // namespace

namespace pgxp {

void journal_shadow(PGXPValue* v, u32 index) {
    if (s_ck_depth <= 0) return;
    // The RAM shadow was allocated after the checkpoint began, or there is no bitmap, so this
    // change cannot be undone exactly.
    if (!s_ck_bits || (index < kRamEntries && s_ram != s_ck_ram)) {
        s_ck_lossy = 1;
        return;
    }
    u8& byte = s_ck_bits[index >> 3];
    const u8 bit = static_cast<u8>(1u << (index & 7u));
    if (byte & bit) return;
    if (s_ck_n == s_ck_cap) {
        const u32 cap = s_ck_cap ? s_ck_cap * 2u : kJournalFirst;
        // Grown through a temporary, so the old log and its entries survive a failed realloc and
        // can still be rolled back.
        void* grown = std::realloc(s_ck_log, sizeof(JournalEntry) * cap);
        if (!grown) {
            s_ck_lossy = 1;
            return;
        }
        s_ck_log = static_cast<JournalEntry*>(grown);
        s_ck_cap = cap;
    }
    // Marked only once there is room for the entry; otherwise a failed growth would leave the
    // shadow looking saved.
    byte |= bit;
    s_ck_log[s_ck_n++] = JournalEntry{v, index, *v};
}

}  // namespace pgxp

// Allocates on the first enable and returns the active flag, not the enabled one: enabling during
// a suspension returns 0. Without the store ring tracking still works, but without the RAM shadow
// the request turns into a disable.
int pgxp_set_enabled(int on) {
    gte_enhance_install();
    on = on ? 1 : 0;
    bool allocated = false;
    if (on && !s_store_ring)
        s_store_ring = static_cast<PGXPStoreRecord*>(std::calloc(kStoreRingSize, sizeof(PGXPStoreRecord)));
    if (on && !s_ram) {
        s_ram = static_cast<PGXPValue*>(std::calloc(kRamEntries, sizeof(PGXPValue)));
        if (s_ram) allocated = true;
        else on = 0;
    }
    if (!allocated && on == s_enabled) return g_pgxp_active;
    s_enabled = on;
    // Words changed unseen while tracking was off, so shadows from before the switch must not
    // count as current.
    pgxp_invalidate_all();
    recompute_active();
    return g_pgxp_active;
}

int pgxp_enabled() { return s_enabled; }
int pgxp_active() { return g_pgxp_active; }
void pgxp_set_cpu_mode(int on) { s_cpu_mode = on ? 1 : 0; }
int pgxp_cpu_mode() { return s_cpu_mode; }

void pgxp_set_projection_tracking(int on) {
    on = on ? 1 : 0;
    // Setting the same value again must not throw away live shadows.
    if (on == s_projection_tracking) return;
    s_projection_tracking = on;
    pgxp_invalidate_all();
}
int pgxp_projection_tracking() { return s_projection_tracking; }
void pgxp_set_tolerance(float t) { s_tolerance = t; }
float pgxp_tolerance() { return s_tolerance; }
void pgxp_set_position_fallback(int on) { s_position_fallback = on ? 1 : 0; }
int pgxp_position_fallback() { return s_position_fallback; }
void pgxp_set_preserve_projection(int on) { s_preserve_projection = on ? 1 : 0; }
int pgxp_preserve_projection() { return s_preserve_projection; }
void pgxp_set_culling(int on) { s_culling = on ? 1 : 0; }
int pgxp_culling() { return s_culling; }

// Suspensions nest, and each begin needs one pgxp_suppress_end. The depth counts even while
// tracking is disabled.
int pgxp_suppress_begin() {
    ++s_suppress;
    g_pgxp_active = 0;
    return s_suppress;
}

int pgxp_suppress_end() {
    // An end without a begin is ignored, so the depth cannot go negative.
    if (s_suppress <= 0) return 0;
    if (--s_suppress == 0) {
        if (s_deferred_invalidate) {
            s_deferred_invalidate = 0;
            // Done before tracking resumes, so that no hook can use a shadow that was to be
            // invalidated.
            advance_generation();
        }
        recompute_active();
    }
    return s_suppress;
}

void pgxp_mod_request(int enable, int cpu, int cull) {
    s_mod_request = enable ? 1 : 0;
    // The parts count only with the request itself: enable 0 with cpu 1 stores 0 for both.
    s_mod_request_cpu = (enable && cpu) ? 1 : 0;
    s_mod_request_cull = (enable && cull) ? 1 : 0;
}

int pgxp_mod_requested(int* cpu, int* cull) {
    if (cpu) *cpu = s_mod_request_cpu;
    if (cull) *cull = s_mod_request_cull;
    return s_mod_request;
}

int pgxp_mod_request_take(int* cpu, int* cull) {
    const int r = pgxp_mod_requested(cpu, cull);
    pgxp_mod_request(0, 0, 0);
    return r;
}

void psx_pgxp_session_reset() { pgxp_mod_request(0, 0, 0); }

// Decides each switch in the order environment, mod request, setting, then applies the results. A
// null request counts as all zeros, summary and result may be null, and the result pointer is
// returned as given.
PgxpSessionResult* psx_pgxp_session_arm(PgxpSessionResult* result, const PgxpSessionRequest* request,
                                        PgxpSessionSummary* summary) {
    const PgxpSessionRequest req = request ? *request : PgxpSessionRequest{};
    const int env_geo = env_switch("PSX_GEOMETRY_CORRECTION");
    const int env_persp = env_switch("PSX_PERSPECTIVE_TEXTURING");
    const int env_cpu = env_switch("PSX_PGXP_CPU_MODE");
    const int env_cull = env_switch("PSX_PGXP_CULLING");
    int mc = 0, mk = 0;
    // Taken even if the environment decides everything, so a request serves one session and does
    // not leak into the next.
    const int m = pgxp_mod_request_take(&mc, &mk);
    const int mod_only = req.mod_only ? 1 : 0;
    const int netplay = req.netplay_active ? 1 : 0;
    const int set_geo = req.geometry_correction ? 1 : 0;
    const int set_persp = req.perspective_texturing ? 1 : 0;
    const int set_cpu = req.cpu_mode ? 1 : 0;

    // For example, with the environment unset, no mod request and the setting on, this gives 1,
    // but 0 when mod_only is set.
    const int geometry = env_geo >= 0 ? env_geo : (m || (set_geo && !mod_only)) ? 1 : 0;
    const int perspective = env_persp >= 0 ? env_persp : mod_only ? m : (m || set_persp) ? 1 : 0;
    const int cpu = env_cpu >= 0 ? env_cpu : ((m && mc) || (set_cpu && !mod_only)) ? 1 : 0;
    int culling = 0;
    // Netplay or disabled geometry correction forces culling off, even against the environment.
    if (!netplay && geometry) culling = env_cull >= 0 ? env_cull : (m && mk) ? 1 : 0;

    // Without explicit values the session gets tolerance -1 and position fallback 0, not the
    // initial 0.5 and 1 of the variables.
    pgxp_set_tolerance(req.tolerance_given ? req.tolerance : -1.0f);
    pgxp_set_position_fallback(req.position_fallback_given ? req.position_fallback : 0);
    pgxp_set_preserve_projection(req.preserve_projection);
    pgxp_set_culling(culling);
    gte_geometry_correction_set(geometry);
    ws_port_texture_correction_set(perspective);
    pgxp_set_cpu_mode(cpu);

    if (summary) {
        *summary = PgxpSessionSummary{set_geo, set_persp, set_cpu, env_geo, env_persp, env_cpu, env_cull,
                                      m,       mc,        mk,      mod_only, netplay};
    }
    if (result) *result = PgxpSessionResult{geometry, perspective, cpu, culling};
    return result;
}

// The outermost call copies the small register shadows whole; memory shadows are too many for that
// and are journaled as they change.
void pgxp_checkpoint_begin() {
    if (++s_ck_depth != 1) return;
    s_ck_lossy = 0;
    if (!s_ck_bits) {
        s_ck_bits = static_cast<u8*>(std::calloc(kCheckpointBitBytes, 1));
        if (!s_ck_bits) s_ck_lossy = 1;
    }
    s_ck_ram = s_ram;
    // The bitmap needs no clearing here, since the rollback clears the bit of each entry it
    // undoes.
    s_ck_n = 0;
    std::memcpy(s_ck_gpr, s_gpr, sizeof(s_gpr));
    std::memcpy(s_ck_gte, s_gte, sizeof(s_gte));
    std::memcpy(s_ck_gtc, s_gtc, sizeof(s_gtc));
    std::memcpy(s_ck_gpr_s, s_gpr_s, sizeof(s_gpr_s));
    std::memcpy(s_ck_gte_s, s_gte_s, sizeof(s_gte_s));
    std::memcpy(s_ck_gtc_s, s_gtc_s, sizeof(s_gtc_s));
    s_ck_gen = s_gen;
    s_ck_suppress = s_suppress;
    s_ck_deferred = s_deferred_invalidate;
}

void pgxp_checkpoint_rollback() {
    if (s_ck_depth <= 0) return;
    if (--s_ck_depth != 0) return;
    for (u32 i = s_ck_n; i-- > 0;) {
        const JournalEntry& e = s_ck_log[i];
        *e.shadow = e.old;
        s_ck_bits[e.bit >> 3] &= static_cast<u8>(~(1u << (e.bit & 7u)));
    }
    s_ck_n = 0;
    std::memcpy(s_gpr, s_ck_gpr, sizeof(s_gpr));
    std::memcpy(s_gte, s_ck_gte, sizeof(s_gte));
    std::memcpy(s_gtc, s_ck_gtc, sizeof(s_gtc));
    std::memcpy(s_gpr_s, s_ck_gpr_s, sizeof(s_gpr_s));
    std::memcpy(s_gte_s, s_ck_gte_s, sizeof(s_gte_s));
    std::memcpy(s_gtc_s, s_ck_gtc_s, sizeof(s_gtc_s));
    // The restored shadows carry stamps from before the checkpoint, so they are current again only
    // with the old generation.
    s_gen = s_ck_gen;
    s_suppress = s_ck_suppress;
    s_deferred_invalidate = s_ck_deferred;
    recompute_active();
    // The journal missed something, so the generation moves on, either now or, while suspended,
    // when the suspension ends.
    if (s_ck_lossy || s_ram != s_ck_ram) {
        s_ck_lossy = 0;
        if (s_suppress > 0) s_deferred_invalidate = 1;
        else advance_generation();
    }
}

// Returns 1 for any capturable address, even without a usable shadow. Such a record has valid 0,
// and restoring it clears the shadow.
int pgxp_capture_word_shadow(u32 address, u32 word, PGXPWordShadow* out) {
    u32 phys = 0;
    if (!out || !capturable(address, &phys)) return 0;
    std::memset(out, 0, sizeof(*out));
    out->address = phys;
    out->word = word;
    out->generation = s_gen;
    const PGXPValue* v = mem_shadow(phys);
    if (s_enabled && v && current(*v) && v->value == word) {
        out->valid = 1;
        out->x = v->x;
        out->y = v->y;
        out->z = v->z;
        out->flags = v->flags;
        std::memcpy(out->projection, v->projection, sizeof(out->projection));
    }
    return 1;
}

int pgxp_restore_word_shadow(u32 address, u32 word, const PGXPWordShadow* rec) {
    return restore_impl(address, word, rec, false);
}

int pgxp_restore_relocated_word_shadow(u32 address, u32 word, const PGXPWordShadow* rec) {
    return restore_impl(address, word, rec, true);
}

void pgxp_get_stats(void* out) {
    if (out) std::memcpy(out, s_stats, sizeof(s_stats));
}

void pgxp_note_rect_bypass(int all) { count(all ? PGXP_STAT_RECT_ALL : PGXP_STAT_RECT_SOME); }

void pgxp_note_nclip(int disagreement, int culled) {
    if (disagreement) count(PGXP_STAT_NCLIP_DISAGREEMENTS);
    if (culled) count(PGXP_STAT_NCLIP_REPLACED);
}

void pgxp_note_triangle(int n) {
    if (n >= 3) count(PGXP_STAT_TRI_ALL);
    else if (n <= 0) count(PGXP_STAT_TRI_NONE);
    else count(PGXP_STAT_TRI_PARTIAL);
}

void pgxp_note_triangle_detail(const void* record) {
    if (!record) return;
    // The newest record overwrites the oldest: sequence 65536 lands in slot 0 again.
    PGXPTriangleRecord& r = s_tri_ring[s_tri_seq & (kTriRingSize - 1)];
    std::memcpy(r.bytes, record, sizeof(r.bytes));
    // The stamps go in after the copy, which would otherwise overwrite them. The caller's record
    // must hold PGXP_TRI_RECORD_SIZE readable bytes.
    std::memcpy(r.bytes, &s_tri_seq, sizeof(s_tri_seq));
    r.bytes[PGXP_TRI_CHECKPOINT_BYTE] = s_ck_depth > 0 ? 1 : 0;
    ++s_tri_seq;
}

u64 pgxp_tri_ring(PGXPTriangleRecord** ring, u32* capacity) {
    if (ring) *ring = s_tri_ring;
    if (capacity) *capacity = kTriRingSize;
    return s_tri_seq;
}

// The pointers are kept and read at each recorded store, so their targets must outlive tracking; a
// null one records 0.
void pgxp_set_trace_sources(const u32* pc, const u32* frame) {
    s_trace_pc = pc;
    s_trace_frame = frame;
}

// Kind 0 takes a memory address, 1 a CPU register (32 is HI, 33 is LO) and 2 a GTE data register.
// Any output may be null.
int pgxp_debug_shadow(int kind, u32 n, int* cur, u32* value, u32* flags, s32* x, s32* y, s16* z) {
    const PGXPValue* v = nullptr;
    if (kind == 0) v = mem_shadow(n);
    else if (kind == 1 && n < 34) v = &s_gpr[n];
    else if (kind == 2 && n < 32) v = &s_gte[n];
    if (!v) return 0;
    if (cur) *cur = current(*v) ? 1 : 0;
    if (value) *value = v->value;
    if (flags) *flags = v->flags;
    if (x) *x = v->x;
    if (y) *y = v->y;
    if (z) *z = static_cast<s16>(v->z);
    return 1;
}

void pgxp_test_seed_gte_sxy(u32 i, u32 value, s32 x, s32 y, u16 z, int cur) {
    if (i > 3) return;
    // GTE data registers 12 to 15 are SXY0, SXY1, SXY2 and SXYP.
    PGXPValue& v = s_gte[12 + i];
    v.x = x;
    v.y = y;
    v.z = z;
    v.flags = z ? (PGXP_X_VALID | PGXP_Y_VALID | PGXP_Z_VALID) : (PGXP_X_VALID | PGXP_Y_VALID);
    v.value = value;
    v.generation = cur ? s_gen : 0;
}

void pgxp_test_get_gte_sxy(u32 i, u32* value, s32* x, s32* y, s16* z, bool* valid) {
    if (i > 3) return;
    const PGXPValue& v = s_gte[12 + i];
    if (value) *value = v.value;
    if (x) *x = v.x;
    if (y) *y = v.y;
    if (z) *z = static_cast<s16>(v.z);
    // One valid half is enough here.
    if (valid) *valid = current(v) && (v.flags & (PGXP_X_VALID | PGXP_Y_VALID));
}

u32 pgxp_test_generation() { return s_gen; }
void pgxp_test_set_generation(u32 gen) { s_gen = gen; }
int pgxp_test_suppress_depth() { return s_suppress; }
int pgxp_test_active() { return g_pgxp_active; }

void psx_kq_note_wood_batch_ot(u32 address) {
    if (kq_qualifies(address)) s_kq_wood_last = address;
}

void psx_kq_note_wood_batch_ot_tagged(u32 address, u32 tag) {
    // An address with an unknown tag still becomes the last one noted.
    if (!kq_qualifies(address)) return;
    s_kq_wood_last = address;
    for (int i = 0; i < 3; ++i)
        if (tag == kKqTags[i]) s_kq_wood_tag[i] = address;
}

u32 psx_kq_wood_batch_ot() {
    // Tagged addresses win over the last one noted, in the order of kKqTags.
    for (u32 a : s_kq_wood_tag)
        if (a) return a;
    return s_kq_wood_last;
}

void psx_kq_note_sibling_ot_hint(u32 address) {
    if (kq_qualifies(address)) s_kq_sibling = address;
}

u32 psx_kq_sibling_ot_hint() { return s_kq_sibling; }
