// The OpenGL instance of the GPU core's backend table, its draw state and the
// batch-compatibility policy of textured primitives.
#pragma once

#include <cstdint>

struct GrBackend;

extern const GrBackend GL_BACKEND;

// Draw state set by the environment operations of the table.
extern uint16_t* s_vram;
extern int s_semi_en, s_semi_mode;
extern bool s_dither_bit;
extern bool s_mask_set, s_mask_check;
extern int s_tw_mask_x, s_tw_mask_y, s_tw_off_x, s_tw_off_y;
extern int s_mod_r, s_mod_g, s_mod_b, s_mod_raw;
extern bool s_pc_valid;
extern float s_pc_x[3], s_pc_y[3];
extern bool s_pq_valid;
extern float s_pq[3];
extern bool s_pz_valid;
extern float s_pz[3];
extern int s_area_x1, s_area_y1, s_area_x2, s_area_y2;
extern int s_off_x, s_off_y;
extern int s_tex_filter;

const GrBackend* gl_backend_get();

// Batch class of a textured primitive (semi_mode -1: opaque). Low 32 bits:
// -1 opaque, 0..3 a fixed blend mode, 4 the modes blended per vertex; bit 32:
// the primitive must be drawn alone.
uint64_t gl_batch_classify(int semi_mode, int mask_check, int bank_batchable);
uint64_t gl_batch_policy_lle(int semi_mode, int mask_check, int bank_batchable);
uint64_t gl_batch_policy_hle(int semi_mode, int mask_check, int bank_batchable);
const char* gl_batch_policy_name();
constexpr uint64_t GL_BATCH_MUST_FLUSH = 1ull << 32;


// Native-wide geometry (width and reveal offset in native pixels, the current
// target and its base) and the four wide surfaces registered by base.
extern int g_wide_w, g_wide_off, g_wide_cur, g_wide_cur_base;
struct GlWideSlot {
    int base;              // VRAM column of the mirrored display buffer; -1 free
    unsigned fbo;          // 0: slot unused
    unsigned tex, rb;      // colour texture, depth-stencil renderbuffer
    int alloc_scale;       // scale the slot was allocated at
    int wst[4];            // stale-stencil rectangle x0, y0, x1, y1 (half-open)
    int dyn_y0, dyn_y1;    // line range kept by presentation
};
extern GlWideSlot s_wide_slots[4];
