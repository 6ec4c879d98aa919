// Precise NCLIP: culling by the precise winding of the three screen vertices,
// the remembered native-wide sign of the last two NCLIPs for widescreen cull
// sites, and their statistics.
#include <cstring>

#include "runtime/gte/gte.h"
#include "runtime/gte/gte_enhance.h"
#include "runtime/gte/gte_enhance_neighbours.h"
#include "runtime/services/neighbour_services.h"
#include "runtime/gte/pgxp.h"

using Quillomar::GTE::GTEState;

namespace {

// What one NCLIP left behind for the code that later tests its sign. The other fields count only
// while precise_valid is set, and native is the key by which a caller shows it means this result.
struct NclipResult {
    s32 native = 0;
    int precise_valid = 0;
    s32 precise_sign = 0;
    int horizontal_saturated = 0;
    u32 generation = 0;
};

int s_nclip_exact_enabled = 1;
NclipResult s_nclip_last, s_nclip_previous;
u64 s_nclip_precise_hits = 0, s_nclip_fallbacks = 0, s_nclip_disagreements = 0;

constexpr u32 kTableSize = 256;
GteNclipRecord s_nclip_func[kTableSize];
GteNclipRecord s_nclip_site[kTableSize];
u32 s_nclip_func_dropped = 0, s_nclip_site_dropped = 0;

inline s32 sign_of(s64 v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Such runs may neither read the wide sign nor change the statistics.
inline bool replay_or_speculative() {
    return gte_replay_side_effects_active() || gte_precision_speculative_active();
}

// Open addressing over 256 slots from (key * 0x9E3779B1) >> 24.
GteNclipRecord* table_slot(GteNclipRecord* table, u32* dropped, u32 key) {
    // The top 8 bits of the product give the first slot, 0 to 255: key 1 starts at 158 and key 2
    // at 60. Collisions move on to the next slot, wrapping at the end.
    const u32 start = (key * 0x9E3779B1u) >> 24;
    for (u32 i = 0; i < kTableSize; ++i) {
        GteNclipRecord& r = table[(start + i) & (kTableSize - 1)];
        if (r.key == key) return &r;
        // Key 0 marks a free slot, so callers pass 1 in its place.
        if (r.key == 0) {
            r = GteNclipRecord{key, 0, 0, 0, 0};
            return &r;
        }
    }
    // The table is full of other keys; existing records are kept and the new one is only counted
    // as lost.
    ++*dropped;
    return nullptr;
}

s32 copy_table(const GteNclipRecord* table, GteNclipRecord* out, s32 n) {
    s32 k = 0;
    for (u32 i = 0; i < kTableSize && k < n; ++i)
        if (table[i].key != 0) {
            // With a null out the entries are still counted, up to n.
            if (out) out[k] = table[i];
            ++k;
        }
    return k;
}

// Gives the precise sign only where horizontal clamping may have spoilt the native one. The
// caller's MAC0 must match, and the geometry generation must be the one in which the result was
// made.
int wide_sign(const NclipResult& r, s32 native, s32* sign) {
    if (!r.precise_valid || !r.horizontal_saturated || r.native != native) return 0;
    if (r.generation != gte_geometry_generation() || replay_or_speculative()) return 0;
    if (sign) *sign = r.precise_sign;
    return 1;
}

}  // namespace

void gte_nclip_forget() {
    // Clearing the flag is enough, as every reader tests it first.
    s_nclip_last.precise_valid = 0;
    s_nclip_previous.precise_valid = 0;
}

// May replace MAC0 by precise culling, then remembers the result for later sign queries. The
// replacement comes first, so the remembered native value is the one returned for MAC0.
s32 gte_nclip_precise_step(const GTEState* s, s32 mac0) {
    const bool quiet = replay_or_speculative();
    const u32 sxy[3] = {s->SXY0, s->SXY1, s->SXY2};

    // 1. Precise culling.
    if (gte_geometry_correction_enabled() && !quiet && !overlay_port_shadow_diff_active()) {
        s64 det = 0;
        if (pgxp_gte_nclip_precise(sxy, &det) && det != 0 && sign_of(det) != sign_of(mac0)) {
            const bool cull = pgxp_culling() != 0;
            if (cull) {
                // Negating after adding 1 avoids overflow for the most negative 64-bit value.
                const u64 mag = det < 0 ? static_cast<u64>(-(det + 1)) + 1u : static_cast<u64>(det);
                // Drops 32 fraction bits with rounding, so 1.5 becomes 2. The lower limit of 1
                // keeps a tiny area from turning into 0 and losing its sign.
                u64 v = (mag + 0x80000000ull) >> 32;
                if (v < 1) v = 1;
                if (v > 0x7FFFFFFFull) v = 0x7FFFFFFFull;
                mac0 = det < 0 ? -static_cast<s32>(v) : static_cast<s32>(v);
            }
            // Noted for each disagreement, with the second argument telling whether MAC0 was
            // really replaced.
            pgxp_note_nclip(1, cull ? 1 : 0);
        }
    }

    // 2. The last result becomes the previous one.
    s_nclip_previous = s_nclip_last;
    // A replayed or speculative NCLIP breaks the sequence, so neither remembered result may be
    // used after it.
    if (quiet) s_nclip_previous.precise_valid = 0;
    s_nclip_last = NclipResult{mac0, 0, 0, 0, 0};

    // 3. and 4. Native-wide sign.
    if (!ws_port_precise_nclip_enabled() || quiet) return mac0;
    s32 px[3], py[3];
    for (u32 k = 0; k < 3; ++k)
        if (!pgxp_get_gte_sxy_checked(k, sxy[k], 1, &px[k], &py[k])) {
            // One vertex without a precise position is enough to give up. The new last result then
            // stays without a precise sign.
            ++s_nclip_fallbacks;
            return mac0;
        }
    ++s_nclip_precise_hits;
    // Twice the signed area from the precise positions, formed in 64 bits because each 16.16
    // product has 32 fraction bits.
    const s64 w = (static_cast<s64>(px[1]) - px[0]) * (static_cast<s64>(py[2]) - py[0]) -
                  (static_cast<s64>(px[2]) - px[0]) * (static_cast<s64>(py[1]) - py[0]);
    s_nclip_last.precise_valid = 1;
    s_nclip_last.precise_sign = sign_of(w);
    s_nclip_last.generation = gte_geometry_generation();

    const u32 hs = gte_scaled_h(s->H);
    // The depth FIFO is one entry longer than the screen FIFO, so SZ1 to SZ3 belong to SXY0 to
    // SXY2.
    const u32 depth[3] = {s->SZ1, s->SZ2, s->SZ3};
    bool all_ok = true, any_saturated = false, any_edge = false;
    for (int k = 0; k < 3; ++k) {
        const s32 sx = static_cast<s16>(sxy[k] & 0xFFFFu), sy = static_cast<s16>(sxy[k] >> 16);
        const s32 ix = px[k] >> 16, iy = py[k] >> 16;
        if (sx == -0x400 || sx == 0x3FF || sy == -0x400 || sy == 0x3FF) any_edge = true;
        // X counts as clamped only if the precise position really lies outside: 0x3FF with a
        // precise 1100 does, with a precise 1023 it does not.
        const bool saturated = (sx == 0x3FF && ix >= 0x400) || (sx == -0x400 && ix <= -0x401);
        // Every vertex must be deep enough for the perspective division, within 4095 pixels in X,
        // and equal to its integer position except for a clamped X.
        if (depth[k] == 0 || depth[k] < hs / 2 || ix < -4095 || ix > 4095 || iy != sy || (ix != sx && !saturated))
            all_ok = false;
        if (saturated) any_saturated = true;
    }
    s_nclip_last.horizontal_saturated = all_ok && any_saturated ? 1 : 0;
    // A native 0 disagrees with any nonzero precise area.
    const bool disagree = (mac0 >= 0 && w < 0) || (mac0 <= 0 && w > 0);
    if (disagree) ++s_nclip_disagreements;
    const u32 key = g_debug_last_store_pc ? g_debug_last_store_pc : 1u;
    if (GteNclipRecord* r = table_slot(s_nclip_func, &s_nclip_func_dropped, key)) {
        ++r->count;
        if (disagree) ++r->changed;
        if (any_edge) ++r->saturated;
        r->last_frame = psx_host_frame_number();
    }
    return mac0;
}

void gte_nclip_exact_set_enabled(int on) { s_nclip_exact_enabled = on ? 1 : 0; }
int gte_nclip_exact_enabled() { return s_nclip_exact_enabled; }

s32 gte_nclip_exact_sign(s32 native, u32 site) {
    const s32 native_sign = sign_of(native);
    s32 result = native_sign;
    bool used = false, matched = false;
    // Equal MAC0 values tie the query to the last NCLIP; otherwise the native sign is returned and
    // the call counts as unresolved.
    if (s_nclip_exact_enabled && s_nclip_last.precise_valid && native == s_nclip_last.native) {
        result = s_nclip_last.precise_sign;
        used = true;
        matched = true;
    }
    if (!replay_or_speculative()) {
        if (GteNclipRecord* r = table_slot(s_nclip_site, &s_nclip_site_dropped, site ? site : 1u)) {
            ++r->count;
            if (used && result != native_sign) ++r->changed;
            if (!matched) ++r->saturated;
            r->last_frame = psx_host_frame_number();
        }
    }
    return result;
}

int gte_nclip_native_wide_sign(s32 native, s32* sign) { return wide_sign(s_nclip_last, native, sign); }
// Serves a site that tests its value only after a second NCLIP has run.
int gte_nclip_native_wide_previous_sign(s32 native, s32* sign) { return wide_sign(s_nclip_previous, native, sign); }

void gte_nclip_precise_stats(u64* hits, u64* fallbacks, u64* disagreements) {
    if (hits) *hits = s_nclip_precise_hits;
    if (fallbacks) *fallbacks = s_nclip_fallbacks;
    if (disagreements) *disagreements = s_nclip_disagreements;
}

s32 gte_nclip_func_stats(GteNclipRecord* out, s32 n) { return copy_table(s_nclip_func, out, n); }
s32 gte_nclip_site_stats(GteNclipRecord* out, s32 n) { return copy_table(s_nclip_site, out, n); }

// Clears the per-function and per-site tables; the totals reported by gte_nclip_precise_stats keep
// running.
void gte_nclip_stats_reset() {
    std::memset(s_nclip_func, 0, sizeof(s_nclip_func));
    std::memset(s_nclip_site, 0, sizeof(s_nclip_site));
    s_nclip_func_dropped = s_nclip_site_dropped = 0;
}

