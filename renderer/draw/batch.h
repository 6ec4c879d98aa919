// The flat and textured primitive batches: their vertex buffers, keys,
// capacity, flushes with the blend, mask-stencil and bloom-marking state,
// the flush-site statistics, the per-segment clear of VRAM fills and the
// texture-window batching switch.
#pragma once

#include <atomic>
#include <cstdint>

constexpr int GL_BATCH_CAPACITY = 8190;       // vertices per batch
constexpr int GL_BATCH_LINE_LIST = 1365;      // high-resolution lines listed per batch
constexpr int GL_BATCH_SITE_SLOTS = 128;

// Dirty rectangle in native VRAM pixels, inclusive. `clean` marks the tiles
// of 16 x 16 (one word per band of 16 rows, one bit per 16 columns) inside
// the rectangle known to hold no change: the pack sets them for what it
// brought up to date, every growth clears them again.
struct GlDirtyRect {
    int x1, y1, x2, y2;
    bool valid;
    uint64_t clean[32] = {};
};
void dirty_grow(GlDirtyRect& rect, int x1, int y1, int x2, int y2);
// Clears the clean marks of the tiles an inclusive rectangle touches.
void dirty_tiles_unclean(GlDirtyRect& rect, int x1, int y1, int x2, int y2);
extern GlDirtyRect s_pack_dirty, s_cpu_dirty;
// Authority and upload-skip switches that fill_segment honours. The
// upload skip of a 24-bit display is atomic: the render thread's uploads
// store it while the frame boundary reads it on the emulation thread.
extern bool s_hd_native_authority, s_cpu_auth_dual;
extern std::atomic<bool> s_depth24_skip_up;

// Flat batch.
extern float s_fb[];
extern int s_fb_n;
extern uint8_t s_fb_mode;
extern int s_fb_semi, s_fb_mask, s_fb_gate, s_fb_depth, s_fb_b3d;
extern float s_fbl[];
extern int s_fbl_at[GL_BATCH_LINE_LIST];
extern int s_fbl_n;

// Textured batch and its key.
extern float s_tb[];
extern int s_tb_n;
struct GlTexKey {
    int semi;             // batch class: -1 opaque, 0..3 fixed mode, 4 per vertex
    int mask;             // set-mask bit
    int filter;           // filter word
    int b3d;              // 3D flag
    unsigned bank_tex;    // texture-bank texture, 0 none
    int bank_live_clut;   // the bank takes CLUTs from live VRAM
    int twin[4];          // window mask x, mask y, offset x, offset y
    unsigned hd_tex;      // replacement texture, 0 none
    int depth;            // depth-tested
    int gate;             // backdrop class
};
extern GlTexKey s_tb_key;

// Statistics.
struct GlBatchSite {
    uint32_t site;
    uint64_t count;
};
extern GlBatchSite s_batch_sites[2][GL_BATCH_SITE_SLOTS];
extern uint64_t s_batch_reason[8];
extern uint64_t s_batch_total;

// Switches.
extern bool s_twin_batching;
extern int s_wide_queue;
extern int s_bcls_on;    // bloom source on
extern int s_fg_drawing; // a generated frame is being drawn

void flush_flat_batch_impl();
void flush_tex_batch_impl();
void flush_line_batch();
void batch_site_note(int table, uint32_t site);
void flat_batch_draw_hr_lines(int n, int line_count);
void fill_segment(int x, int y, int w, int h, float r, float g, float b);
int gl_renderer_set_texture_window_batching(int on);
int gl_renderer_get_texture_window_batching();

// Appending (the key rules of each primitive kind). Each returns where the
// caller writes its vertices, after flushing when the key differs or the
// batch is full; the batch count already includes them.
// A triangle of three flat vertices.
float* flat_batch_append_triangle(int semi, int mask, int gate, int depth, int b3d);
// A line in a batch of lines at scale 1: three vertices, the line as a
// flagged triangle (see the geometry path).
float* flat_batch_append_line(int semi, int mask);
// A line among triangles (scale 2 and above): three vertices as above; in
// high-resolution-window mode the line (three vertices at line_ends) is
// listed too.
float* flat_batch_append_quad_line(int semi, int mask, const float* line_ends);
// A textured triangle of three vertices with its key and batch class word;
// tex_batch_end_triangle then draws a must-flush primitive alone.
float* tex_batch_append_triangle(const GlTexKey& key, uint64_t class_word);
void tex_batch_end_triangle(uint64_t class_word);
// Queues a drawn batch (or immediate primitive) for the high-resolution
// windows its drawing area overlaps and, when it needs one, for its deferred
// native-wide redraw: 0 not queued, 1 queued for the windows only, 2 queued
// for the wide target too (its wide redraw is done). Line batches outside
// window mode are never deferred.
int queue_batch(uint8_t kind, const float* v, int n, int stride, int gate, int depth, int semi, int set_mask,
                int b3d, const GlTexKey* key, bool line_batch);

// Empties the dirty and upload records (renderer start).
void batch_reset_tracking();

// GL state shared by the drawing paths: the VRAM surface bound (use_area:
// with the drawing area as scissor); the blend state of a semi class (-1 opaque, 0..3,
// 4 per-vertex factor); the mask-bit stencil; everything back to defaults but
// the framebuffer, which stays bound for the next draw.
void hr_begin(int use_area);
void apply_blend(int semi);
// The same with the constant factors of the k*8/255 basis (levels) or of
// the k/31 one.
void apply_blend_basis(int semi, bool levels);
void apply_mask_stencil(int set_mask, bool check);
void reset_gl_state();
// Binds the VRAM surface's framebuffer unless it is bound already.
void bind_vram_surface();

// Level pass after a blended draw. A blend of two stored values can land
// between two of the console's 5-bit levels (averages, quarter adds) or above
// the top one (a saturating add stores 255, not 31's 248), and the next blend
// would start from there. Drawn again between begin and end, the bound
// geometry or textured program writes 248/255 and an AND logic operation
// keeps each covered pixel's top five bits per channel (the level the
// console's integer blend gives, stored as k*8/255) and its mask bit. Values
// already on a level pass unchanged, so covering more than the blend touched
// changes nothing. Blending is on again after end; depth and stencil tests
// are as before begin.
struct GlLevelSave {
    bool depth, stencil;
};
// Whether a blend of the semi mode needs the level pass after it.
bool blend_needs_level(int semi);
GlLevelSave blend_level_begin(int level_uniform);
void blend_level_end(int level_uniform, GlLevelSave saved);
// Basis pass: drawn again between its begin and end, the program writes
// 7/248 and the blend adds that share of each covered pixel to it, which
// turns a level k*8/255 into k/31 (to within one step of 255) and keeps its
// mask bit. Blending is off after end; depth and stencil tests as before.
GlLevelSave blend_basis_begin(int level_uniform);
void blend_basis_end(int level_uniform, GlLevelSave saved);
// The bloom-source marking passes of n flat triangle vertices in the bound
// buffer, leaving the drawing state of the batch behind.
void flat_bloom_mark(int n, int semi, int b3d, int set_mask);
// Draws n bound textured vertices in the passes the class, the set-mask and
// check-mask bits need (on_vram_surface 0: a high-resolution window).
// plain: drawn with the plain textured program (tex_plain_fits), the whole
// one bound again after. fetch: a plain blended class without mask checking
// is drawn in one pass by the program that reads the pixel below.
void tex_draw_passes_ex(int n, int cls, int set_mask, int mask_check, int on_vram_surface, int b3d, bool plain,
                        bool fetch = false);
// Whether n textured vertices (stride floats apart) all sample nearest, with
// no level of detail and no replacement texture: the plain program draws them.
bool tex_plain_fits(const float* v, int n, int stride);
