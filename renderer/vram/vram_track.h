// Where VRAM changed and which copy is current: the upload queue, the pack
// of GPU drawing into the 1x copy, the CPU mirror and its authority flags,
// the present-dirty tiles, the coherence ring and the probe counters.
#pragma once

#include <cstdint>

#include "renderer/draw/batch.h"

// Makes the CPU copy of VRAM authoritative beside the GPU's (1) or not (0);
// returns the flag.
int gl_renderer_set_cpu_auth_dual(int on);
// Flushes the pending draws and uploads the queued CPU writes of VRAM to the
// GPU's copy now.
void gl_renderer_flush_cpu_uploads();

// Present-dirty tiles: one word per band of 16 rows, one bit per 16 columns.
extern uint64_t s_present_dirty[32];
extern uint64_t s_probe_dirty_marks, s_probe_skip, s_probe_swap;
extern int s_force_present_remaining;
// Sets (set = 1) or clears the tiles of an inclusive rectangle.
void present_dirty_rect(int x0, int y0, int x1, int y1, int set);

// Coherence ring: what changed VRAM, when and where.
struct GlCohRecord {
    uint32_t frame;
    uint8_t kind;  // 1 upload, 2 fill, 3/4 copy source/destination, 5 draw, 6 pack, 7 readback, 8 present,
                   // 9 transfer in, 10 peek, 11 comparison
    int16_t x1, y1, x2, y2;
};
constexpr int GL_COH_RING = 65536;
extern GlCohRecord s_coh_ring[GL_COH_RING];
extern uint64_t s_coh_seq;
// Writes one record at the next sequence number; publish = false leaves the
// sequence for a following record (a copy writes two records at once).
void coh_note(int kind, int x1, int y1, int x2, int y2, bool publish = true);

// GPU drawing not yet read back into the CPU copy; native-wide stencil stale.
extern bool s_gpu_dirty;
extern GlDirtyRect s_stencil_stale;
extern bool s_stencil_valid;
// Primitive counters.
extern uint64_t s_scene_prims, s_scene_prims_tex;
extern uint32_t s_bdg_prims;
// A render pass or a generated frame is being drawn (neither exists yet).
extern int s_pass_active;

// Union into a dirty record after clipping to VRAM (empty: ignored).
void rect_add(GlDirtyRect& rect, int x0, int y0, int x1, int y1);
// True while the GPU surface is authoritative for drawn pixels.
inline bool gpu_authoritative() { return !s_hd_native_authority && !s_cpu_auth_dual && !s_depth24_skip_up; }

// Upload queue of CPU-side changes (inclusive rectangles, at most 16).
struct GlUpRect {
    int x0, y0, x1, y1, used;
};
constexpr int GL_UP_RECTS = 16;
extern GlUpRect s_up_rects[GL_UP_RECTS];
extern int s_up_nrects;
void up_add(int x0, int y0, int x1, int y1);
void up_add_transfer(int x, int y, int w, int h);
// The GPU copies hold the words of `s_up_held` wherever no GPU change is
// pending (set by a full upload, cleared when another authority takes over or
// GPU changes go unrecorded). While it holds, a transfer queues only the row
// spans whose words it changes.
extern bool s_up_in_step;
// The words last given to the GPU copies by uploads and readbacks (1024 x 512,
// made at the first upload).
extern uint16_t* s_up_held;
void flush_cpu_upload();
void pack_flush();
void flush_pack_if_sampling(int tpage_x, int tpage_y, int depth, int clut_x, int clut_y);
void hd_note_exec(int type, int a, int b, int w, int h, int c, int d);
// Grows a scratch texture and its framebuffer to at least w x h; 0 when the
// GPU limit refuses (logged once per label).
int stage_tex_grow(unsigned* tex, unsigned* fbo, int* cur_w, int* cur_h, int w, int h, const char* label,
                   bool* refused_logged);
// The copy scratch's refusal was logged.
extern bool s_scratch_refused_logged;

// Mask-bit stencil rebuilds: stencil bit 0 of a surface set exactly where its
// colour alpha (the mask bit) is at least 0.5. A rectangle in surface pixels
// (tiled through the copy scratch), a whole surface, and the VRAM surface's
// stale parts when mask checking is switched on.
void rebuild_target_stencil_tiled(unsigned fbo, int surface_w, int surface_h, int x, int y, int w, int h);
void rebuild_target_stencil(unsigned fbo, int w, int h);
void rebuild_mask_stencils();

// Backend operations that write VRAM outside drawing.
int glb_fill_rect(int x, int y, int w, int h, uint16_t colour);
int glb_copy_rect(int src_x, int src_y, int dst_x, int dst_y, int w, int h);
int glb_vram_write(int x, int y, uint16_t word);
int glb_vram_transfer_in(int x, int y, int w, int h, const uint16_t* words);

// CPU mirror and the 24-bit display policy.
void ensure_cpu();
void depth24_upload_policy();
void depth24_mark_scanout_band();
struct GlSkipBand {
    int x0, y0, x1, y1;
    bool valid;
};
extern GlSkipBand s_d24_skip_fb;
extern uint8_t s_hd_authority_pending;
extern int s_rth_a0_open;
int gl_read_display_argb(int x, int y, int w, int h, uint32_t* dst, int pitch_bytes, int capacity_texels,
                         int* out_w, int* out_h);

// Upload statistics (only with PSX_RUNTIME_PERF_DIAG; times in counter ticks).
struct GlUploadDiag {
    uint64_t flushes, rects, texels, conv_ticks, upload_ticks, blit_ticks;
};
extern GlUploadDiag s_rt_up_diag;

// What the backend sent to the GPU copies of VRAM, always counted: upload
// rectangles (each into the staging texture and the 1x copy), their rows and
// bytes (4 staged and 2 raw per word), packed rectangles and their words.
struct GlVramCounts {
    uint64_t uploads, upload_rows, upload_bytes, packs, packed_words;
};
extern GlVramCounts g_vram_counts;

// Empties every record (renderer start and shutdown).
void vram_reset_tracking();
