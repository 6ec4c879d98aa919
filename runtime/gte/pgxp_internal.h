// State shared by the precise-geometry files (tracking, vertices, settings).
// Guest thread only.
#pragma once

#include <cstring>

#include "runtime/memory/memory.h"
#include "runtime/gte/pgxp.h"

namespace pgxp {

constexpr u32 kRamEntries = 0x440000u;   // RAM, GPU-DMA arena, mod arena
constexpr u32 kScratchEntries = 256u;
constexpr u32 kShadowBits = kRamEntries + kScratchEntries;
constexpr u32 kNoShadow = 0xFFFFFFFFu;

// Storage.
extern PGXPValue* s_ram;  // null until the first enable
extern PGXPValue s_scratch[kScratchEntries];
extern PGXPValue s_gpr[34];
extern PGXPValue s_gte[32];
extern PGXPValue s_gtc[32];
extern PGXPScalar s_gpr_s[34];
extern PGXPScalar s_gte_s[32];
extern PGXPScalar s_gtc_s[32];
extern u32 s_gen;

// Settings.
extern int s_enabled;
extern int s_suppress;
extern int s_deferred_invalidate;
extern int s_cpu_mode;
extern int s_projection_tracking;
extern float s_tolerance;
extern int s_position_fallback;
extern int s_preserve_projection;
extern int s_culling;
extern u64 s_stats[PGXP_STAT_COUNT];

// Store ring.
constexpr u32 kStoreRingSize = 0x40000u;
extern PGXPStoreRecord* s_store_ring;
extern u64 s_store_seq;
extern const u32* s_trace_pc;
extern const u32* s_trace_frame;

// Checkpoint state the tracking consults.
extern int s_ck_depth;
extern int s_ck_lossy;

// Shadow index of a guest address (kNoShadow when the address has none).
inline u32 shadow_index(u32 address) {
    const u32 p = address & 0x1FFFFFFFu;
    if (p < 0x800000u) return s_ram ? (p & g_psx_ram_mask) >> 2 : kNoShadow;
    if (p < 0x1000000u) return s_ram ? 0x200000u + ((p - 0x800000u) >> 2) : kNoShadow;
    if (p >= 0x1F000000u && p <= 0x1F0FFFFFu) return s_ram ? 0x400000u + ((p - 0x1F000000u) >> 2) : kNoShadow;
    if ((address & 0x1FFFFC00u) == 0x1F800000u) return kRamEntries + ((address >> 2) & 0xFFu);
    return kNoShadow;
}

inline PGXPValue* shadow_at(u32 index) {
    if (index == kNoShadow) return nullptr;
    return index < kRamEntries ? s_ram + index : s_scratch + (index - kRamEntries);
}

// Read form of the address lookup.
inline PGXPValue* mem_shadow(u32 address) { return shadow_at(shadow_index(address)); }

// Journals a memory shadow for an open checkpoint before it changes.
void journal_shadow(PGXPValue* v, u32 index);

// Write form: journals the entry for an open checkpoint first.
inline PGXPValue* mem_shadow_w(u32 address) {
    const u32 index = shadow_index(address);
    PGXPValue* v = shadow_at(index);
    if (v && s_ck_depth > 0) journal_shadow(v, index);
    return v;
}

inline bool current(const PGXPValue& v) { return v.generation == s_gen; }

inline void make_plain(PGXPValue& v, u32 value) {
    v.x = 0;
    v.y = 0;
    v.z = 0;
    v.flags = 0;
    v.value = value;
    v.generation = s_gen;
}

// Brings a current shadow in line with a new integer value: halves that no
// longer match lose their precision, a changed word loses its projection.
inline void validate(PGXPValue& v, u32 n) {
    if (n != v.value) v.flags &= static_cast<u16>(~PGXP_PROJ_VALID);
    if (((n ^ v.value) & 0xFFFFu) && (v.flags & PGXP_X_VALID))
        v.flags &= static_cast<u16>(~(PGXP_X_VALID | PGXP_Z_VALID | PGXP_X_LOOSE));
    if (((n ^ v.value) & 0xFFFF0000u) && (v.flags & PGXP_Y_VALID))
        v.flags &= static_cast<u16>(~(PGXP_Y_VALID | PGXP_Z_VALID | PGXP_Y_LOOSE));
    v.value = n;
}

// dst becomes a validated copy of src when src is current, else plain.
inline void copy_or_plain(PGXPValue& dst, const PGXPValue& src, u32 n) {
    if (current(src)) {
        dst = src;
        validate(dst, n);
    } else {
        make_plain(dst, n);
    }
}

inline void drop_scalar(PGXPScalar& s) { s.generation = 0; }
inline bool scalar_current(const PGXPScalar& s) { return s.generation == s_gen; }
inline void set_scalar(PGXPScalar& s, double value, u32 ivalue) {
    s.value = value;
    s.ivalue = ivalue;
    s.generation = s_gen;
}

// Advances the shadow generation now (a wrap clears every shadow).
void advance_generation();
// Records a stored word in the store ring.
void store_ring_note(u32 address, u32 value, u8 opcode, u8 rt, const PGXPValue* source, const PGXPValue* mem);

inline void count(PgxpStat s) { ++s_stats[s]; }

// The acceptance test of a precise vertex (0 accept, 1 integer disagreement,
// 2 beyond tolerance).
int accept(s32 x, s32 y, s32 c, s32 d, u32 word, u16 flags);
// Whether a halfword's precise value may stand for the integer h under
// projection preservation: h in -1023..1022 and bits 11-12 equal to its sign.
inline bool preservable(s32 h, u32 half) {
    if (h < -1023 || h > 1022) return false;
    const u32 b = (half >> 11) & 3u;
    return h < 0 ? b == 3u : b == 0u;
}

}  // namespace pgxp
