// The geometry correction cache (integer screen position -> full-precision
// position of the last vertex projected there), the geometry timeline that
// makes it stale, speculative sections and render-pass checkpoints of all
// precision state, and the frame-generation source map.
#include <cstdlib>
#include <cstring>

#include "runtime/gte/gte.h"
#include "runtime/gte/gte_enhance.h"
#include "runtime/gte/gte_enhance_neighbours.h"
#include "runtime/services/neighbour_services.h"
#include "runtime/gte/pgxp.h"

namespace {

// ---- geometry cache ------------------------------------------------------------

struct GeomCell {
    // Full 16.16 position of the vertex that landed on this integer pixel.
    s32 x, y;
    // The cell counts only while this equals s_geom_generation, so a single increment makes the
    // whole cache stale without touching it.
    u32 generation;
    // Set once two different precise positions fall on the same pixel within one generation; the
    // lookup then refuses to choose.
    u32 ambiguous;
};
static_assert(sizeof(GeomCell) == 16, "journaled as 16 bytes");
// One row or column for each value from -1024 to 1023. The resulting 4194304 cells of 16 bytes
// take 64 MiB, which is why the cache is allocated only on demand.
constexpr u32 kGeomSide = 2048;
constexpr u32 kGeomCells = kGeomSide * kGeomSide;

GeomCell* s_geom_cache = nullptr;
int s_geom_enabled = 0;
// Starts at 1 because cells from calloc hold generation 0 and must not look current.
u32 s_geom_generation = 1;
u32 s_geom_lookups = 0, s_geom_hits = 0, s_geom_miss_unrec = 0, s_geom_miss_ambig = 0;

// Checkpoint journal of the cache.
struct GeomJournalEntry {
    GeomCell* cell;
    // The cell's contents before its first change inside the checkpoint.
    GeomCell old;
};
constexpr u32 kGeomJournalFirst = 16384;
int s_gck_depth = 0;
u8* s_gck_bits = nullptr;  // one bit per cell
GeomJournalEntry* s_gck_log = nullptr;
u32 s_gck_n = 0, s_gck_cap = 0;
// The values from here to s_gck_spec_invalidated are captured by the outermost checkpoint and put
// back, or compared, by its rollback.
u32 s_gck_generation = 0;
GeomCell* s_gck_cache = nullptr;
int s_gck_spec_depth = 0;
bool s_gck_spec_invalidated = false;
// Set when a cell was changed without a journal entry, so that a rollback knows it cannot restore
// the cache exactly.
int s_gck_lossy = 0;

// Speculation.
int s_speculative_depth = 0;
bool s_speculative_timeline_invalidated = false;

// Maps a signed pixel to its row-major cell, or returns false outside the grid. (0, 0) becomes
// 1024 * 2048 + 1024 = 2098176.
inline bool cell_index(s32 x, s32 y, u32* index) {
    if (x < -1024 || x > 1023 || y < -1024 || y > 1023) return false;
    *index = static_cast<u32>(y + 1024) * kGeomSide + static_cast<u32>(x + 1024);
    return true;
}

// Must run before the cell is changed. Only the first change in a checkpoint is saved, as that one
// holds the contents to go back to.
void geom_journal(GeomCell* cell, u32 index) {
    if (s_gck_depth <= 0) return;
    // A cache allocated after the checkpoint began, or a missing bitmap, leaves nothing sound to
    // journal against.
    if (s_geom_cache != s_gck_cache || !s_gck_bits) {
        s_gck_lossy = 1;
        return;
    }
    u8& byte = s_gck_bits[index >> 3];
    const u8 bit = static_cast<u8>(1u << (index & 7u));
    if (byte & bit) return;
    if (s_gck_n == s_gck_cap) {
        const u32 cap = s_gck_cap ? s_gck_cap * 2u : kGeomJournalFirst;
        // On failure realloc leaves the old block intact, so the entries already logged can still
        // be undone.
        void* grown = std::realloc(s_gck_log, sizeof(GeomJournalEntry) * cap);
        if (!grown) {
            s_gck_lossy = 1;
            return;
        }
        s_gck_log = static_cast<GeomJournalEntry*>(grown);
        s_gck_cap = cap;
    }
    // Marked only once there is room for the entry; a failed growth therefore leaves the cell
    // unmarked.
    byte |= bit;
    s_gck_log[s_gck_n++] = GeomJournalEntry{cell, *cell};
}

// Finds the precise position for a packed SXY word, x in the low half and y in the high half, both
// signed. It returns 1 only for a current, unambiguous cell. A probe gives the same answer without
// touching the counters, and calls turned away before the cell is read are not counted.
int geom_lookup(u32 sxy, s32* x, s32* y, bool probe) {
    if (!s_geom_enabled || !s_geom_cache || s_speculative_depth > 0) return 0;
    u32 index;
    if (!cell_index(static_cast<s16>(sxy & 0xFFFFu), static_cast<s16>(sxy >> 16), &index)) return 0;
    if (!probe) ++s_geom_lookups;
    const GeomCell& c = s_geom_cache[index];
    if (c.generation != s_geom_generation) {
        if (!probe) ++s_geom_miss_unrec;
        return 0;
    }
    if (c.ambiguous) {
        if (!probe) ++s_geom_miss_ambig;
        return 0;
    }
    if (!probe) ++s_geom_hits;
    if (x) *x = c.x;
    if (y) *y = c.y;
    return 1;
}

// ---- frame-generation source map -------------------------------------------------

struct FgCell {
    // primary and secondary are sequence numbers into the ring, 0 for none. tag holds the frame in
    // its upper 31 bits and, in bit 0, a mark that more than two sources met here.
    u32 primary, secondary, tag;
};
// A power of two, so that masking a sequence number gives its slot. A record is overwritten 131072
// notes later.
constexpr u32 kFgRingSize = 131072;
FgCell* s_fgsrc = nullptr;
GteFgSourceRecord* s_fgsrc_ring = nullptr;
u32 s_fgsrc_seq = 0;

// Adding 1 keeps frame 0 from matching the zero tag of a fresh cell; the mask leaves room for the
// flag bit in the tag.
inline u32 fg_frame() { return (psx_host_frame_number() + 1u) & 0x7FFFFFFFu; }

// Treats two records as the same point when every camera coordinate differs by at most 2. The
// difference is taken in 64 bits because it may not fit in 32.
bool fg_close(const GteFgSourceRecord& a, const GteFgSourceRecord& b) {
    for (int k = 0; k < 3; ++k) {
        const s64 d = static_cast<s64>(a.camera[k]) - b.camera[k];
        if (d < -2 || d > 2) return false;
    }
    return true;
}

inline const GteFgSourceRecord* fg_live(u32 seq) {
    if (seq == 0) return nullptr;
    const GteFgSourceRecord& r = s_fgsrc_ring[seq & (kFgRingSize - 1)];
    // The slot may have been reused since, so the stored sequence has to match before the record
    // is trusted.
    return r.sequence == seq ? &r : nullptr;
}

}  // namespace

// ---- geometry cache interface ---------------------------------------------------------

u32 gte_geometry_generation() { return s_geom_generation; }

void gte_geometry_timeline_advance() {
    gte_nclip_forget();
    // After a wrap, old cells could match a reused number. They are cleared, and 0 is skipped
    // because it marks a cell never written.
    if (++s_geom_generation == 0) {
        if (s_geom_cache) std::memset(s_geom_cache, 0, sizeof(GeomCell) * kGeomCells);
        s_geom_generation = 1;
    }
}

void gte_geometry_correction_set(int on) {
    s_geom_enabled = on ? 1 : 0;
    s_geom_hits = s_geom_lookups = s_geom_miss_unrec = s_geom_miss_ambig = 0;
    // The cache is kept when correction is switched off and reused later. If the allocation fails,
    // correction stays off.
    if (s_geom_enabled && !s_geom_cache) {
        s_geom_cache = static_cast<GeomCell*>(std::calloc(kGeomCells, sizeof(GeomCell)));
        if (!s_geom_cache) s_geom_enabled = 0;
    }
    // Positions recorded before the switch must not be found after it.
    gte_geometry_timeline_advance();
    // Without the GPU layer geometry correction is the one user of precise vertices.
    if (!ws_port_pgxp_rederive_enable() && s_geom_enabled) pgxp_set_enabled(1);
}

int gte_geometry_correction_enabled() { return s_geom_enabled; }
int gte_geometry_correction_hits() { return static_cast<int>(s_geom_hits); }

void gte_geometry_correction_stats(s32* lookups, s32* hits, s32* unrecognised, s32* ambiguous) {
    if (lookups) *lookups = static_cast<s32>(s_geom_lookups);
    if (hits) *hits = static_cast<s32>(s_geom_hits);
    if (unrecognised) *unrecognised = static_cast<s32>(s_geom_miss_unrec);
    if (ambiguous) *ambiguous = static_cast<s32>(s_geom_miss_ambig);
}

int gte_geometry_correction_lookup(u32 sxy, s32* x, s32* y) { return geom_lookup(sxy, x, y, false); }
int gte_geometry_correction_lookup_probe(u32 sxy, s32* x, s32* y) { return geom_lookup(sxy, x, y, true); }

void gte_geometry_correction_record(u32 sxy2, s32 sx, s32 sy) {
    if (s_speculative_depth > 0 || gte_replay_side_effects_active() || !s_geom_enabled || !s_geom_cache ||
        !pgxp_position_fallback())
        return;
    const s32 x = static_cast<s16>(sxy2 & 0xFFFFu), y = static_cast<s16>(sxy2 >> 16);
    // Saturated positions (-0x400, 0x3FF) are never recorded.
    if (x < -1023 || x > 1022 || y < -1023 || y > 1022) return;
    u32 index;
    // The result can be ignored: the range test above is narrower than the grid.
    cell_index(x, y, &index);
    GeomCell& c = s_geom_cache[index];
    // Has to come before both branches below, since either may change the cell.
    geom_journal(&c, index);
    if (c.generation == s_geom_generation) {
        // Repeating the same position is harmless. A different one marks the cell until a later
        // generation overwrites it.
        if (c.x != sx || c.y != sy) c.ambiguous = 1;
    } else {
        c = GeomCell{sx, sy, s_geom_generation, 0};
    }
}

// ---- precision sections ------------------------------------------------------------------

int gte_precision_speculative_active() { return s_speculative_depth > 0 ? 1 : 0; }

// Precise vertices are dropped at once, but within speculation the geometry timeline only notes
// the request, and the outermost end carries it out.
void gte_precision_timeline_invalidate() {
    pgxp_invalidate_all();
    if (s_speculative_depth > 0) {
        s_speculative_timeline_invalidated = true;
        return;
    }
    gte_geometry_timeline_advance();
}

void gte_precision_speculative_begin() {
    if (s_speculative_depth++ == 0) s_speculative_timeline_invalidated = false;
    pgxp_suppress_begin();
}

void gte_precision_speculative_end() {
    // An end without a begin is ignored, so the depth cannot go negative.
    if (s_speculative_depth <= 0) return;
    pgxp_suppress_end();
    if (--s_speculative_depth == 0 && s_speculative_timeline_invalidated) {
        gte_geometry_timeline_advance();
        s_speculative_timeline_invalidated = false;
    }
}

void gte_precision_checkpoint_begin() {
    pgxp_checkpoint_begin();
    // Inner checkpoints only count; the journal belongs to the outermost one.
    if (++s_gck_depth != 1) return;
    s_gck_lossy = 0;
    // Allocated once and kept. It needs no clearing here, because a rollback resets the bit of
    // each cell it restores.
    if (s_geom_cache && !s_gck_bits) s_gck_bits = static_cast<u8*>(std::calloc(kGeomCells / 8u, 1));
    s_gck_n = 0;
    s_gck_generation = s_geom_generation;
    s_gck_cache = s_geom_cache;
    s_gck_spec_depth = s_speculative_depth;
    s_gck_spec_invalidated = s_speculative_timeline_invalidated;
}

void gte_precision_checkpoint_rollback() {
    if (s_gck_depth <= 0) {
        // The precise-vertex layer gets the call even when no checkpoint is open here.
        pgxp_checkpoint_rollback();
        return;
    }
    if (--s_gck_depth == 0) {
        for (u32 i = s_gck_n; i-- > 0;) {
            GeomCell* cell = s_gck_log[i].cell;
            *cell = s_gck_log[i].old;
            const u32 index = static_cast<u32>(cell - s_geom_cache);
            // Clearing just the logged bits avoids wiping the whole 512 KiB bitmap.
            s_gck_bits[index >> 3] &= static_cast<u8>(~(1u << (index & 7u)));
        }
        s_gck_n = 0;
        s_speculative_depth = s_gck_spec_depth;
        s_speculative_timeline_invalidated = s_gck_spec_invalidated;
        // The old generation may return only if every change was undone; otherwise cells written
        // since could match again when the counter reached their number. A lower generation means
        // it wrapped and the cache was cleared. In all such cases the timeline moves on and the
        // cache starts stale.
        if (!s_gck_lossy && s_geom_cache == s_gck_cache && s_geom_generation >= s_gck_generation) {
            s_geom_generation = s_gck_generation;
        } else {
            s_gck_lossy = 0;
            gte_geometry_timeline_advance();
        }
    }
    pgxp_checkpoint_rollback();
}

// ---- frame-generation source map interface -------------------------------------------

int gte_fg_source_set(int on) {
    if (on) {
        // The map works only with both arrays, so a failure of either frees both. Switching on
        // again while they exist keeps their contents.
        if (!s_fgsrc || !s_fgsrc_ring) {
            std::free(s_fgsrc);
            std::free(s_fgsrc_ring);
            s_fgsrc = static_cast<FgCell*>(std::calloc(kGeomCells, sizeof(FgCell)));
            s_fgsrc_ring = static_cast<GteFgSourceRecord*>(std::calloc(kFgRingSize, sizeof(GteFgSourceRecord)));
            if (!s_fgsrc || !s_fgsrc_ring) {
                std::free(s_fgsrc);
                std::free(s_fgsrc_ring);
                s_fgsrc = nullptr;
                s_fgsrc_ring = nullptr;
            }
        }
    } else {
        std::free(s_fgsrc);
        std::free(s_fgsrc_ring);
        s_fgsrc = nullptr;
        s_fgsrc_ring = nullptr;
    }
    return gte_fg_source_enabled();
}

int gte_fg_source_enabled() { return s_fgsrc && s_fgsrc_ring ? 1 : 0; }

void gte_fg_source_note(u32 sxy, u32 site, s16 vx, s16 vy, s16 vz, const s16 rt[9], s32 trx, s32 try_, s32 trz,
                        u32 hs) {
    if (!gte_fg_source_enabled()) return;
    u32 index;
    if (!cell_index(static_cast<s16>(sxy & 0xFFFFu), static_cast<s16>(sxy >> 16), &index)) return;
    // FNV-1a over the site and the three vertex components.
    u8 bytes[16];
    // The 16-bit casts stop negative components from being sign-extended, and the bytes are taken
    // lowest first whatever the host's byte order.
    const u32 words[4] = {site, static_cast<u16>(vx), static_cast<u16>(vy), static_cast<u16>(vz)};
    for (int w = 0; w < 4; ++w)
        for (int b = 0; b < 4; ++b) bytes[w * 4 + b] = static_cast<u8>(words[w] >> (8 * b));
    u32 hash = 0x811C9DC5u;
    for (u8 b : bytes) hash = (hash ^ b) * 0x01000193u;
    if (hash == 0) hash = 1;
    u32 seq = s_fgsrc_seq + 1;
    // 0 means no record in a cell, so the counter skips it when it wraps.
    if (seq == 0) seq = 1;
    s_fgsrc_seq = seq;
    const s64 tr[3] = {trx, try_, trz};
    const s64 v[3] = {vx, vy, vz};
    GteFgSourceRecord rec{seq, hash, site, {0, 0, 0}, hs};
    // Camera-space position with the fraction dropped. With trz = 1000, a third row of (0, 0,
    // 4096) and vz = 50 it is (4096000 + 204800) >> 12 = 1050.
    for (int k = 0; k < 3; ++k)
        rec.camera[k] = static_cast<s32>(((tr[k] << 12) + rt[3 * k] * v[0] + rt[3 * k + 1] * v[1] + rt[3 * k + 2] * v[2]) >> 12);
    s_fgsrc_ring[seq & (kFgRingSize - 1)] = rec;

    FgCell& c = s_fgsrc[index];
    const u32 frame = fg_frame();
    // The first note of a new frame restarts the cell and clears the overflow mark.
    if ((c.tag >> 1) != frame) {
        c.tag = frame << 1;
        c.primary = seq;
        c.secondary = 0;
        return;
    }
    const GteFgSourceRecord* p = fg_live(c.primary);
    if (p && fg_close(*p, rec)) {
        // Among records of the same point the smallest hash wins, so the choice does not depend on
        // drawing order.
        if (hash < p->hash) c.primary = seq;
        return;
    }
    if (c.secondary == 0) {
        c.secondary = seq;
        return;
    }
    const GteFgSourceRecord* s = fg_live(c.secondary);
    if (!s || !fg_close(*s, rec)) {
        // A third distinct point, or a secondary already gone from the ring, makes the cell
        // unusable for the rest of the frame.
        c.tag |= 1u;
        return;
    }
    if (hash < s->hash) c.secondary = seq;
}

int gte_fg_source_lookup(u32 sxy, GteFgSourceRecord out[2]) {
    if (!gte_fg_source_enabled() || !out) return 0;
    u32 index;
    if (!cell_index(static_cast<s16>(sxy & 0xFFFFu), static_cast<s16>(sxy >> 16), &index)) return 0;
    const FgCell& c = s_fgsrc[index];
    if (c.primary == 0 || (c.tag & 1u)) return 0;
    // Accepts cells up to 4 frames old: a tag of 10 still serves frame 14 but not 15. The mask
    // keeps the age right when the frame number wraps.
    if (((fg_frame() - (c.tag >> 1)) & 0x7FFFFFFFu) > 4) return 0;
    int n = 0;
    // Either record may have left the ring, so the result is 0, 1 or 2 and out is filled without
    // gaps.
    if (const GteFgSourceRecord* p = fg_live(c.primary)) out[n++] = *p;
    if (const GteFgSourceRecord* s = fg_live(c.secondary)) out[n++] = *s;
    return n;
}
