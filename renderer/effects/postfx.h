// Post-effect stages over the presented picture: bloom, the user's preset and
// the two FXAA presets, their settings, lazy loading and the run of a chain
// on the GPU.
#pragma once

#include <cstdint>

#include "renderer/effects/pfx_chain.h"
#include "renderer/gl/gl_api.h"

struct PfxStage {
    PfxChain chain;
    int32_t loaded, failed;
    GLuint program[PFX_MAX_PASSES];
    GLint loc[PFX_MAX_PASSES][16];  // u_rcp, u_size, u_org, u_uv_rect, four samplers, eight uniforms
    GLuint target[PFX_MAX_PASSES], target_fbo[PFX_MAX_PASSES];
    GLuint down[PFX_MAX_PASSES], down_fbo[PFX_MAX_PASSES];
    int32_t down_w[PFX_MAX_PASSES], down_h[PFX_MAX_PASSES];
    int32_t target_w[PFX_MAX_PASSES], target_h[PFX_MAX_PASSES];
};
// 0 bloom, 1 the user preset, 2 fxaa, 3 fxaa_hq.
extern PfxStage s_pfx[4];
extern float s_bloom, s_bloom_thr;
extern int s_post_aa;
extern char s_pfx_user_path[1024];
extern int s_pfx_user_env;
extern uint64_t s_bloom_passes, s_paa_passes, s_pfx_reused, s_pfx_builds;
extern int s_fmv_chroma, s_present_d24;
extern uint64_t s_fmv_chroma_frames;

int gl_renderer_set_post_shader(const char* path);
int gl_renderer_post_shader_loaded();
void gl_renderer_set_bloom(float strength);
// Bloom statistics: strength, threshold, bloom stage runs, four fields not
// measured (0) and the passes skipped by reuse.
struct GlBloomStats {
    float strength, threshold;
    uint64_t runs;
    uint64_t unmeasured[4];
    uint64_t reused;
};
// Applies a strength in 0..2 and a threshold above 0 (others ignored) and
// fills the statistics when out is given.
void gl_renderer_bloom_debug(float strength, float threshold, GlBloomStats* out);
float gl_renderer_get_bloom();
int gl_renderer_set_post_aa(int mode);
int gl_renderer_post_aa();
uint64_t gl_renderer_post_aa_passes();
double gl_renderer_post_aa_gpu_us();
int gl_renderer_set_fmv_chroma_smoothing(int on);
int gl_renderer_fmv_chroma_smoothing();
uint64_t gl_renderer_fmv_chroma_frames();
int gl_renderer_note_present_depth24(int flag);

// Loads a stage when it is not loaded yet; 1 when it is usable.
int pfx_stage_load(int stage);
// True when any stage is wanted (the presentation paths call the run only then).
bool postfx_wanted();
// Runs the wanted stages over the window rectangle x, y, w, h (window pixels,
// origin bottom-left).
void postfx_present(int mask_source_ok, int real_frame, int x, int y, int w, int h);
// Notes the surface the present drew from (its framebuffer, texture, size in
// its own units and the rectangle shown), for the window mask of this present.
void postfx_note_source(GLuint fbo, GLuint texture, int src_w, int src_h, int x, int y, int w, int h);
// Notes the native-wide centre drawn from another surface (the VRAM
// surface): its rectangle and where it lands across the output, from offset
// to offset + w of canvas_w.
void postfx_note_center(GLuint fbo, GLuint texture, int src_w, int src_h, int x, int y, int w, int h, int offset,
                        int canvas_w);
// Releases every stage's GL objects and the source copy (context end); the
// parsed chains stay.
void postfx_release();
// Allocates level 0 of a texture: format -1 one 8-bit channel, 1 RGBA16F, else RGBA8.
void pfx_tex_alloc(GLuint* texture, int width, int height, int format, int nearest);
