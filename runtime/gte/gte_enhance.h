// Enhancements that bend the GTE's perspective transform and NCLIP
// (widescreen squash and dome expansion, FOV scale, render pose), and the
// queries made against what the GTE produced (geometry correction cache,
// frame-generation source map, precise NCLIP sign, precision sections).
#pragma once

#include "runtime/cpu/cpu_state.h"

// The render pose: 19 words.
struct GteRenderPose {
    u32 active;
    s32 m[9];        // 3 x 3 rotation, row-major, 4.12 fixed point
    s32 view[3];     // view offset x, y, z
    u32 own_projection;
    u32 reference_h;
    s32 focal_x, focal_y;
    s32 centre_x, centre_y;
};
static_assert(sizeof(GteRenderPose) == 19 * 4, "19 words");

// One frame-generation source record.
struct GteFgSourceRecord {
    u32 sequence;
    u32 hash;
    u32 site;
    s32 camera[3];
    u32 hs;
};

// One NCLIP statistics record.
struct GteNclipRecord {
    u32 key;
    u32 count;
    u32 changed;      // disagreements (per function) or sign changes (per site)
    u32 saturated;    // saturated vertices (per function) or unresolved calls (per site)
    u32 last_frame;
};

// Installs the enhancement hooks into the GTE's hook table (idempotent).
void gte_enhance_install();

// Widescreen and FOV.
s32 gte_set_display_aspect(s32 w, s32 h);
s32 gte_set_fov_scale(s32 num, s32 den);
int gte_ws_set_suppress(int on);
s32 gte_ws_set_far_threshold(s32 threshold);
s32 gte_ws_get_far_threshold();
void gte_ws_get_sz_stats(u32* min, s32* max, s32* count, s32* far);
s32 gte_ws_set_dome_expand(int on, s32 w, s32 h);
void gte_ws_configure_dome_sites(const u32* sites, u32 n);
void gte_dome_probe(int on, s32 threshold);
s32 gte_dome_probe_dump(s32* sites, s32* counts, s32* maxsz, s32 n);
// FOV-scaled projection distance.
u32 gte_scaled_h(u32 h);

// Render pose.
void gte_render_pose_get(GteRenderPose* pose);
void gte_render_pose_set(const GteRenderPose* pose);
void gte_render_view_get(s32 v[3]);
void gte_render_view_set(const s32 v[3]);

// Geometry correction cache.
void gte_geometry_correction_set(int on);
int gte_geometry_correction_enabled();
int gte_geometry_correction_hits();
void gte_geometry_correction_stats(s32* lookups, s32* hits, s32* unrecognised, s32* ambiguous);
int gte_geometry_correction_lookup(u32 sxy, s32* x, s32* y);
int gte_geometry_correction_lookup_probe(u32 sxy, s32* x, s32* y);
// Records a projected screen position (RTPS): sxy2 the new SXY2 word, sx and
// sy the full 16.16 sums.
void gte_geometry_correction_record(u32 sxy2, s32 sx, s32 sy);

// Frame-generation source map.
int gte_fg_source_set(int on);
int gte_fg_source_enabled();
int gte_fg_source_lookup(u32 sxy, GteFgSourceRecord out[2]);
void gte_fg_source_note(u32 sxy, u32 site, s16 vx, s16 vy, s16 vz, const s16 rt[9], s32 trx, s32 try_,
                        s32 trz, u32 hs);

// Precision sections.
void gte_precision_tracking_set(int on);
extern "C" void gte_precision_store_word(u32 address, u32 reg);
int gte_precision_load_word(u32 address, u32 word, s32* x, s32* y, u16* z);
void gte_precision_invalidate_word(u32 address);
void gte_precision_speculative_begin();
void gte_precision_speculative_end();
int gte_precision_speculative_active();
void gte_precision_timeline_invalidate();
void gte_precision_checkpoint_begin();
void gte_precision_checkpoint_rollback();
// The geometry timeline: current generation; advancing it.
u32 gte_geometry_generation();
void gte_geometry_timeline_advance();

// Precise NCLIP.
void gte_nclip_exact_set_enabled(int on);
int gte_nclip_exact_enabled();
s32 gte_nclip_exact_sign(s32 native_mac0, u32 site);
int gte_nclip_native_wide_sign(s32 native_mac0, s32* sign);
int gte_nclip_native_wide_previous_sign(s32 native_mac0, s32* sign);
void gte_nclip_precise_stats(u64* hits, u64* fallbacks, u64* disagreements);
s32 gte_nclip_func_stats(GteNclipRecord* out, s32 n);
s32 gte_nclip_site_stats(GteNclipRecord* out, s32 n);
void gte_nclip_stats_reset();
// Drops both remembered NCLIP results (the geometry timeline moved on).
void gte_nclip_forget();
// The NCLIP step run inside the GTE's NCLIP: returns the MAC0 to store.
struct CPUState;
namespace Quillomar::GTE { struct GTEState; }
s32 gte_nclip_precise_step(const Quillomar::GTE::GTEState* s, s32 mac0);

// FOV scale from a TOML file ([video] fov_scale).
double psx_projection_scale_load_config(const char* path);

// Traces that are not built in.
u64 gte_rtp_ring_total();
u64 gte_latch_total();
u64 gte_intpl_ring_total();
int gte_rtp_ring_dump_json(char* out, int cap);
int gte_intpl_ring_dump_json(char* out, int cap);
int gte_latch_dump_json(char* out, int cap);
int gte_fstat_dump_json(char* out, int cap);
