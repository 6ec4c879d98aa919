// The GTE enhancement hooks: widescreen squash and dome expansion of the
// projected X, the FOV-scaled projection distance, the render pose, and the
// hand-over of each projected vertex to precise geometry and the geometry
// correction cache.
#include "runtime/gte/gte_enhance.h"

#include <cstdio>
#include <cstring>
#include <numeric>

#include "runtime/gte/gte.h"
#include "runtime/gte/gte_enhance_neighbours.h"
#include "runtime/gte/gte_hooks.h"
#include "runtime/gte/pgxp.h"
#include "trace/core_host_view.h"

using Quillomar::GTE::GTEState;

namespace {

// Widescreen projection state.
s32 s_ws_xnum = 1, s_ws_xden = 1;
// While set, and while a squash is wanted, a vertex at or beyond s_ws_far_threshold leaves the
// squash path and is handled like a dome vertex; nearer vertices are still squashed.
int s_ws_suppress = 0;
s32 s_ws_far_threshold = 900;
int s_ws_dome_on = 0;
s32 s_ws_dome_num = 1, s_ws_dome_den = 1;
u32 s_ws_dome_call_sites[32];
u32 s_ws_dome_call_sites_n = 0;
// Starts at the largest signed value so that the first noted depth replaces it;
// gte_ws_get_sz_stats puts it back after each read.
u32 s_ws_sz_min = 0x7FFFFFFFu;
s32 s_ws_sz_max = 0, s_ws_sz_n = 0, s_ws_sz_far = 0;

// A slot is in use when count is nonzero. Site 0 is a real key here, so the site alone cannot tell
// a used slot from a cleared one.
struct DomeProbe {
    u32 site, count, max_sz3;
};
DomeProbe s_dome_probe[48];
int s_dome_probe_on = 0;
s32 s_dome_probe_thr = 4000;

// The guest call site of a perspective transform is not known to the GTE:
// dome sites are compared with this fixed physical address and the probe
// keys every record under site 0.
constexpr u32 kCurrentDomeSite = 0x1FFFFFF8u;
constexpr u32 kCurrentProbeSite = 0;

// FOV scale.
s32 s_h_scale_num = 1, s_h_scale_den = 1;
// Never cleared once set, so the netplay message is printed once per process even though
// gte_scaled_h runs for many vertices.
bool s_fov_netplay_warned = false;

// Render pose.
GteRenderPose s_render_pose = {};
// True for an active pose whose matrix is not the identity. It decides which of the two hooks
// below adds the view offset, so the offset is added exactly once.
bool s_render_rotate = false;
// Working copy of s_render_pose.view; both setters keep the two equal.
s32 s_render_view[3] = {0, 0, 0};

bool s_installed = false;

// Replayed operations still compute their results, but must not count in statistics or push
// precise vertices a second time.
inline bool replaying() { return gte_replay_side_effects_active() != 0; }

void note_sz(u32 sz3) {
    if (sz3 < s_ws_sz_min) s_ws_sz_min = sz3;
    if (static_cast<s32>(sz3) > s_ws_sz_max) s_ws_sz_max = static_cast<s32>(sz3);
    ++s_ws_sz_n;
}

// Looks for the site's own slot first and only then for a free one, so a site never takes two
// slots. When all 48 are taken by other sites the sample is dropped.
void dome_probe_note(u32 sz3) {
    DomeProbe* slot = nullptr;
    for (DomeProbe& p : s_dome_probe)
        if (p.count != 0 && p.site == kCurrentProbeSite) {
            slot = &p;
            break;
        }
    if (!slot)
        for (DomeProbe& p : s_dome_probe)
            if (p.count == 0) {
                slot = &p;
                break;
            }
    if (!slot) return;
    slot->site = kCurrentProbeSite;
    ++slot->count;
    if (sz3 > slot->max_sz3) slot->max_sz3 = sz3;
}

bool is_dome_site(u32 site) {
    for (u32 i = 0; i < s_ws_dome_call_sites_n; ++i)
        if (s_ws_dome_call_sites[i] == site) return true;
    return false;
}

// ---- hooks -----------------------------------------------------------------

void hook_note_projections(u32 count) { ws_port_note_gte_project(static_cast<int>(count)); }

// Without a rotation the view offset can simply join the translation before the transform. With
// one it has to be added after the rotation, which hook_rtps_rotate does.
void hook_rtps_translation(s64 tr[3]) {
    if (s_render_rotate) return;
    for (int k = 0; k < 3; ++k) tr[k] += s_render_view[k];
}

// Applies the pose's rotation to the transformed vertex and then the view offset. acc carries 12
// fraction bits, so the 4.12 product is shifted back by 12 and the offset is shifted up: an offset
// of 5 adds 20480.
void hook_rtps_rotate(s64 acc[3]) {
    if (!s_render_rotate) return;
    // A separate result is needed because each row reads all three old components.
    s64 out[3];
    for (int k = 0; k < 3; ++k) {
        const s32* row = s_render_pose.m + 3 * k;
        out[k] = ((row[0] * acc[0] + row[1] * acc[1] + row[2] * acc[2]) >> 12) +
                 (static_cast<s64>(s_render_view[k]) << 12);
    }
    for (int k = 0; k < 3; ++k) acc[k] = out[k];
}

u32 hook_scale_h(u32 h) { return gte_scaled_h(h); }

// Picks one of three results for the projected X: unchanged, squashed, or dome-expanded. num and
// den report the fraction applied, 1/1 when there is none, and squashed is set only for the
// widescreen squash. Replays take the same path but leave the probe and the depth statistics
// alone.
s64 hook_rtps_screen_x(const GTEState* s, s64 x, s32* num, s32* den, s32* squashed) {
    *num = 1;
    *den = 1;
    *squashed = 0;
    const bool replay = replaying();
    const u32 sz3 = s->SZ3;
    if (!replay && s_dome_probe_on && static_cast<s32>(sz3) >= s_dome_probe_thr) dome_probe_note(sz3);
    // An aspect of 4:3 reduces to 1/1, which means there is nothing to squash.
    const bool fraction = s_ws_xnum != s_ws_xden;
    const bool squash_wanted = fraction && !ws_port_present_native_43();
    bool dome = is_dome_site(kCurrentDomeSite);
    // Suppression only matters where a squash would have happened. A far vertex is moved to the
    // dome path, so with dome expansion off it comes back with its X untouched.
    if (!dome && s_ws_suppress && squash_wanted) {
        if (!replay) note_sz(sz3);
        if (static_cast<s32>(sz3) >= s_ws_far_threshold) {
            if (!replay) ++s_ws_sz_far;
            dome = true;
        }
    }
    if (!dome) {
        if (!squash_wanted) return x;
        *num = s_ws_xnum;
        *den = s_ws_xden;
        *squashed = 1;
        // The product is formed in 64 bits before dividing. For a 16:9 display the fraction is
        // 3/4, so an offset of 160 becomes 120.
        return x * s_ws_xnum / s_ws_xden;
    }
    // A dome vertex is never squashed: if no expansion applies, it keeps its native X.
    if (!s_ws_dome_on || s_ws_dome_num == s_ws_dome_den || ws_port_present_native_43()) return x;
    if (!replay) note_sz(sz3);
    // Reached by vertices of a listed dome site that are nearer than the threshold; they are
    // neither squashed nor expanded.
    if (static_cast<s32>(sz3) < s_ws_far_threshold) return x;
    if (!replay) ++s_ws_sz_far;
    *num = s_ws_dome_num;
    *den = s_ws_dome_den;
    return x * s_ws_dome_num / s_ws_dome_den;
}

// Projects with the pose's own focal lengths and centre, and returns 0 to decline when the pose
// has none or when SZ3 is 0, which could not be divided by. The results are 16.16 like OFX and
// OFY. With IR1 = 100, SZ3 = 400 and focal_x = 320 << 16, px is 80.0.
int hook_rtps_pose_project(const GTEState* s, u32 hs, s64* sx, s64* sy) {
    if (!s_render_pose.own_projection || s->SZ3 == 0) return 0;
    const s64 px = static_cast<s64>(s->IR1) * s_render_pose.focal_x / s->SZ3;
    const s64 py = static_cast<s64>(s->IR2) * s_render_pose.focal_y / s->SZ3;
    // A nonzero reference_h makes the focal lengths relative to that projection distance, so they
    // follow the FOV-scaled hs: with reference 320 and hs 640 the 80.0 above becomes 160.0. Zero
    // uses them as given.
    const u32 ref = s_render_pose.reference_h;
    if (ref == 0) {
        *sx = px + s->OFX + s_render_pose.centre_x;
        *sy = py + s->OFY + s_render_pose.centre_y;
    } else {
        *sx = px * static_cast<s64>(hs) / ref + s->OFX + s_render_pose.centre_x;
        *sy = py * static_cast<s64>(hs) / ref + s->OFY + s_render_pose.centre_y;
    }
    return 1;
}

// Limits a 16.16 position to -4096.0 up to just under 4096.0, so that it fits the 32-bit fields it
// is handed on in.
inline s32 clamp_position(s64 v) {
    if (v < -0x10000000ll) return -0x10000000;
    if (v > 0x0FFFFFFFll) return 0x0FFFFFFF;
    return static_cast<s32>(v);
}

// Passes one projected vertex on in three steps: the precise position for the screen FIFO, the
// undivided projection record, and the geometry correction cache. The cache gets the plain sums,
// not the clamped or refined x and y.
void hook_rtps_projected(GTEState* s, const GteProjectedVertex* v) {
    if (replaying()) return;
    // Precise position into the screen FIFO's shadows.
    s32 x = clamp_position(v->sx), y = clamp_position(v->sy);
    // The refined projection is given only OFX, OFY, hs and the X fraction, none of the pose's
    // focal lengths or centres, so it cannot stand in for a vertex the pose projected.
    if (!v->pose_projected && pgxp_preserve_projection() && pgxp_active()) {
        s32 px = 0, py = 0;
        // The refined position replaces the sums only if it could be computed and is then accepted
        // against the integer SXY2 word; otherwise the clamped sums stay.
        if (pgxp_project_precise(v->acc[0], v->acc[1], v->acc[2], v->shift, s->IR1, s->IR2,
                                 static_cast<u16>(v->sz3), v->hs, s->OFX, s->OFY, v->num, v->den, &px, &py) &&
            pgxp_ppp_accept(px, py, v->sxy2)) {
            x = px;
            y = py;
        }
    }
    pgxp_gte_push_sxy(x, y, static_cast<u16>(v->sz3), v->sxy2);
    // Projection record.
    if (!v->pose_projected && pgxp_projection_tracking() && v->shift == 12 && v->lm == 0) {
        // Shift 12 puts MAC1, MAC2 and this z on one scale, which the two sums below rely on.
        const double z = static_cast<double>(v->acc[2] >> 12);
        const double hs = v->hs;
        // Screen position multiplied by z, so that dividing by z gives pixels. With MAC1 = 100, hs
        // = 320, z = 400, OFX = 160.0 and a fraction of 1/1 it is 32000 + 64000 = 96000, and 96000
        // / 400 = 240. The X fraction scales the offset from the centre, not the centre itself.
        const double rec_x = static_cast<double>(s->MAC1) * hs * v->num / v->den + z * s->OFX / 65536.0;
        const double rec_y = static_cast<double>(s->MAC2) * hs + z * s->OFY / 65536.0;
        const float rec[4] = {static_cast<float>(rec_x), static_cast<float>(rec_y), static_cast<float>(z),
                              static_cast<float>(hs / 2.0)};
        pgxp_gte_set_projection(rec);
    }
    // Geometry correction cache.
    gte_geometry_correction_record(v->sxy2, static_cast<s32>(v->sx), static_cast<s32>(v->sy));
}

s32 hook_nclip_adjust(GTEState* s, s64 /*determinant*/, s32 mac0) { return gte_nclip_precise_step(s, mac0); }

void hook_mvmva_note(const GteMvmvaRecord* rec) { pgxp_gte_mvmva(rec); }

void hook_op_end(u32 function) { pgxp_gte_op_end(function); }

void hook_projection_done(CPUState* cpu, const GTEState* s, u32 function) {
    if (!gte_fg_source_enabled()) return;
    // Register 31 is the MIPS return address, so the site is the caller of the routine that ran
    // the transform, reduced to a physical address.
    const u32 site = cpu->gpr[31] & 0x1FFFFFFFu;
    const u32 hs = gte_scaled_h(s->H);
    auto note = [&](u32 sxy, const Quillomar::GTE::GTEVector& v) {
        gte_fg_source_note(sxy, site, v.x, v.y, v.z, s->RT, s->TRX, s->TRY, s->TRZ, hs);
    };
    // RTPT leaves its three results in SXY0 to SXY2 in the order of V0 to V2. A single transform
    // reads V0 and pushes its result into SXY2.
    if (function == Quillomar::GTE::GTE_OP_RTPT) {
        note(s->SXY0, s->V0);
        note(s->SXY1, s->V1);
        note(s->SXY2, s->V2);
    } else {
        note(s->SXY2, s->V0);
    }
}

void hook_reg_written(u32 n, u32 value) { pgxp_gte_reg_written(n, value); }
void hook_suppress_begin() { pgxp_suppress_begin(); }
void hook_suppress_end() { pgxp_suppress_end(); }
void hook_state_loaded() { gte_precision_timeline_invalidate(); }

// A static object, so the hooks are put in place during static initialisation. s_installed is
// constant-initialised and therefore already valid when this constructor runs.
struct InstallAtStart {
    InstallAtStart() { gte_enhance_install(); }
} s_install_at_start;

}  // namespace

void gte_enhance_install() {
    if (s_installed) return;
    s_installed = true;
    g_gte_hooks.note_projections = hook_note_projections;
    g_gte_hooks.rtps_translation = hook_rtps_translation;
    g_gte_hooks.rtps_rotate = hook_rtps_rotate;
    g_gte_hooks.scale_h = hook_scale_h;
    g_gte_hooks.rtps_screen_x = hook_rtps_screen_x;
    g_gte_hooks.rtps_pose_project = hook_rtps_pose_project;
    g_gte_hooks.rtps_projected = hook_rtps_projected;
    g_gte_hooks.nclip_adjust = hook_nclip_adjust;
    g_gte_hooks.mvmva_note = hook_mvmva_note;
    g_gte_hooks.op_end = hook_op_end;
    g_gte_hooks.projection_done = hook_projection_done;
    g_gte_hooks.reg_written = hook_reg_written;
    g_gte_hooks.suppress_begin = hook_suppress_begin;
    g_gte_hooks.suppress_end = hook_suppress_end;
    g_gte_hooks.state_loaded = hook_state_loaded;
}

// ---- widescreen and FOV --------------------------------------------------------

s32 gte_set_display_aspect(s32 w, s32 h) {
    // An unusable size switches the squash off by setting 1/1, and the 0 returned tells the caller
    // so.
    if (w <= 0 || h <= 0) {
        s_ws_xnum = s_ws_xden = 1;
        return 0;
    }
    // The fraction is 4:3 divided by the display's aspect. 16:9 gives 36/48, reduced by 12 to 3/4.
    // A display narrower than 4:3 gives more than 1, so X is widened there.
    const s64 num = 4ll * h, den = 3ll * w;
    const s64 g = std::gcd(num, den);
    s_ws_xnum = static_cast<s32>(num / g);
    s_ws_xden = static_cast<s32>(den / g);
    return 1;
}

s32 gte_set_fov_scale(s32 num, s32 den) {
    // A zero or negative part falls back to 1/1, which also keeps the divisor in gte_scaled_h
    // above zero.
    if (num <= 0 || den <= 0) num = den = 1;
    s_h_scale_num = num;
    s_h_scale_den = den;
    return 1;
}

// Scales the projection distance and keeps it in 16 bits: 320 at 3/2 gives 480. Zero stays zero,
// and a nonzero distance never becomes zero.
u32 gte_scaled_h(u32 h) {
    if (s_h_scale_num == s_h_scale_den) return h;
    if (h == 0) return 0;
    // Netplay gets the unscaled distance, whatever scale has been set.
    if (core_host_netplay_active()) {
        if (!s_fov_netplay_warned) {
            s_fov_netplay_warned = true;
            std::fputs("quillomar: fov_scale ignored while netplay is active\n", stderr);
        }
        return h;
    }
    const s64 p = static_cast<s64>(h) * s_h_scale_num;
    // The division would round down to 0 here: h = 1 at 1/2 gives 1 instead.
    if (p < s_h_scale_den) return 1;
    const s64 q = p / s_h_scale_den;
    return q > 0xFFFF ? 0xFFFFu : static_cast<u32>(q);
}

int gte_ws_set_suppress(int on) {
    s_ws_suppress = on ? 1 : 0;
    return s_ws_suppress;
}

s32 gte_ws_set_far_threshold(s32 threshold) {
    s_ws_far_threshold = threshold;
    return s_ws_far_threshold;
}

s32 gte_ws_get_far_threshold() { return s_ws_far_threshold; }

// Reading also starts a new measuring period, so two readers would each see only part of the
// samples. The minimum is reported as 0 when nothing was noted.
void gte_ws_get_sz_stats(u32* min, s32* max, s32* count, s32* far) {
    if (min) *min = s_ws_sz_n ? s_ws_sz_min : 0;
    if (max) *max = s_ws_sz_max;
    if (count) *count = s_ws_sz_n;
    if (far) *far = s_ws_sz_far;
    s_ws_sz_min = 0x7FFFFFFFu;
    s_ws_sz_max = 0;
    s_ws_sz_n = 0;
    s_ws_sz_far = 0;
}

s32 gte_ws_set_dome_expand(int on, s32 w, s32 h) {
    s_ws_dome_on = on ? 1 : 0;
    // Expansion applies only to displays wider than 4:3. 16:9 gives 48/36, the inverse of the
    // squash but not reduced; everything else gives 1/1.
    if (w > 0 && h > 0 && 4ll * h < 3ll * w) {
        s_ws_dome_num = 3 * w;
        s_ws_dome_den = 4 * h;
    } else {
        s_ws_dome_num = s_ws_dome_den = 1;
    }
    return s_ws_dome_num;
}

// A null list clears the table and entries past the 32nd are ignored. Addresses are stored in
// physical form, so 0x80010000 is kept as 0x00010000.
void gte_ws_configure_dome_sites(const u32* sites, u32 n) {
    if (!sites) n = 0;
    if (n > 32) n = 32;
    for (u32 i = 0; i < n; ++i) s_ws_dome_call_sites[i] = sites[i] & 0x1FFFFFFFu;
    s_ws_dome_call_sites_n = n;
}

// Switching the probe on clears old records, while switching it off keeps them for a later dump. A
// threshold of 0 or less leaves the current one in force.
void gte_dome_probe(int on, s32 threshold) {
    s_dome_probe_on = on ? 1 : 0;
    if (on) std::memset(s_dome_probe, 0, sizeof(s_dome_probe));
    if (threshold > 0) s_dome_probe_thr = threshold;
}

// Writes used slots without gaps and returns how many, at most n. Each array may be null, so a
// caller can ask for the count alone.
s32 gte_dome_probe_dump(s32* sites, s32* counts, s32* maxsz, s32 n) {
    s32 k = 0;
    for (const DomeProbe& p : s_dome_probe) {
        if (k >= n) break;
        if (p.count == 0) continue;
        if (sites) sites[k] = static_cast<s32>(p.site);
        if (counts) counts[k] = static_cast<s32>(p.count);
        if (maxsz) maxsz[k] = static_cast<s32>(p.max_sz3);
        ++k;
    }
    return k;
}

// ---- render pose ----------------------------------------------------------------

void gte_render_pose_get(GteRenderPose* pose) {
    if (pose) *pose = s_render_pose;
}

void gte_render_pose_set(const GteRenderPose* pose) {
    if (!pose) return;
    s_render_pose = *pose;
    bool identity = true;
    // Elements 0, 4 and 8 are the diagonal, where 0x1000 is 1.0 in 4.12.
    for (int i = 0; i < 9; ++i)
        if (s_render_pose.m[i] != ((i % 4 == 0) ? 0x1000 : 0)) identity = false;
    // An identity matrix counts as no rotation, so the offset then takes the translation path.
    s_render_rotate = s_render_pose.active != 0 && !identity;
    for (int k = 0; k < 3; ++k) s_render_view[k] = s_render_pose.view[k];
}

void gte_render_view_get(s32 v[3]) {
    if (!v) return;
    for (int k = 0; k < 3; ++k) v[k] = s_render_view[k];
}

void gte_render_view_set(const s32 v[3]) {
    if (!v) return;
    // Writes the pose as well, so that gte_render_pose_get reports the same view. The matrix is
    // untouched, so s_render_rotate stays valid.
    for (int k = 0; k < 3; ++k) s_render_pose.view[k] = s_render_view[k] = v[k];
}

// ---- precision services ------------------------------------------------------------

void gte_precision_tracking_set(int on) { pgxp_set_enabled(on); }

extern "C" void gte_precision_store_word(u32 address, u32 reg) {
    // COP2 data registers 12 to 15 are the SXY FIFO, the only ones with a screen position to
    // remember for the stored word.
    if (reg >= 12 && reg <= 15 && !replaying()) pgxp_store_gte_reg(address, reg);
}

int gte_precision_load_word(u32 address, u32 word, s32* x, s32* y, u16* z) {
    // Inside a speculative section the caller is told there is no precise value.
    if (gte_precision_speculative_active()) return 0;
    return pgxp_load_precise_word(address, word, x, y, z);
}

void gte_precision_invalidate_word(u32 /*address*/) {}

// ---- traces that are not built in -------------------------------------------------

u64 gte_rtp_ring_total() { return 0; }
u64 gte_latch_total() { return 0; }
u64 gte_intpl_ring_total() { return 0; }

namespace {
// Leaves an empty string in any buffer with room for the terminator and reports a length of 0.
int empty_json(char* out, int cap) {
    if (out && cap > 0) out[0] = '\0';
    return 0;
}
}  // namespace

int gte_rtp_ring_dump_json(char* out, int cap) { return empty_json(out, cap); }
int gte_intpl_ring_dump_json(char* out, int cap) { return empty_json(out, cap); }
int gte_latch_dump_json(char* out, int cap) { return empty_json(out, cap); }
int gte_fstat_dump_json(char* out, int cap) { return empty_json(out, cap); }
