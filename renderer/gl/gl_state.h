// The renderer's global state: context, scales, surfaces, programs and their
// uniform locations, vertex arrays, and the pipeline-ready flag. Owned by the
// context code (gl_context.cpp); read by every drawing part of the renderer.
#pragma once

#include <cstdint>

#include "platform/sdl3/sdl3_video.h"
#include "renderer/gl/gl_api.h"

// Context and window.
extern SDL_Window* s_win;
extern sdl3::SDL_GLContext s_ctx;
extern int s_swap_interval;
extern int s_present_w, s_present_h;
extern bool s_raster_ok;

// Scale.
extern int s_req_scale;
extern int s_hr_scale;
extern int s_out_scale;
extern bool s_hiw;
extern int s_gl_max_dim;
extern uint64_t s_vram_budget;
extern int s_scale_clamp_reason;
extern int s_scale_alloc_retries;
extern int s_hr_alloc;
extern int s_alloc_scale;
extern float s_shift_hr, s_shift_hi;

// Surfaces.
extern GLuint s_hr_tex, s_hr_rb, s_hr_fbo;
extern GLuint s_scratch_tex, s_scratch_fbo;
extern int s_scratch_w, s_scratch_h;
extern GLuint s_raw_tex, s_raw_fbo;
extern GLuint s_up_tex;
extern uint32_t* s_conv;
extern GLuint s_hiw_scratch_tex, s_hiw_scratch_fbo;
extern int s_hiw_scratch_w, s_hiw_scratch_h;
extern GLuint s_present_tex;
extern GLuint s_interp_tex[3];
extern GLenum s_last_fbo_status;

// Settings the programs read (their setters belong to the shading options).
extern int s_tex_aniso;       // level-of-detail tap limit, 1..16
extern int s_accurate_blend;  // colour basis k*8/255 instead of k/31
extern int s_dither_mode;     // 0 off, 1 native grid, 2 window pixels

// Programs and their uniform locations.
extern GLuint s_present_prog, s_interp_prog, s_geo_prog, s_tex_prog, s_blit_prog, s_blit_hi_prog, s_pack_prog,
    s_stencil_prog;
// The textured program without the filters and replacement textures (see the
// textured fragment stage), drawn in place of s_tex_prog where it fits.
extern GLuint s_tex_plain_prog;

struct GlPresentUniforms {
    GLint tex, uv_rect, tex_size, sharp_scale, sharp, gamma, chroma, scanline, scanline_strength, scanline_lines,
        scanline_scale, screen, screen_lut;
};
struct GlInterpUniforms {
    GLint prev, curr, alpha, blend_mode, gamma, uv_rect, scanline, scanline_strength, scanline_lines, scanline_scale;
};
struct GlGeoUniforms {
    GLint shift, xoff, xhalf, xscale, xcenter, zbias, bcls, badd, dither, accurate, level;
};
struct GlTexUniforms {
    GLint shift, xoff, xhalf, xscale, xcenter, zbias, vram, palette, hd_texture, semipass, semimode, maskset, aniso,
        bcls, dither, accurate, level;
};
struct GlBlitUniforms {
    GLint shift, src, stp_pass, maskset, src_div, src_off, xoff, xhalf;
};
struct GlPackUniforms {
    GLint hr, scale;
};
struct GlStencilUniforms {
    GLint src, off;
};
extern GlPresentUniforms s_present_u;
extern GlInterpUniforms s_interp_u;
extern GlGeoUniforms s_geo_u;
extern GlTexUniforms s_tex_u, s_tex_plain_u, s_tex_fetch_u;
extern GlBlitUniforms s_blit_u, s_blit_hi_u;
extern GlPackUniforms s_pack_u;
extern GlStencilUniforms s_stencil_u;

// Vertex arrays and buffers.
extern GLuint s_present_vao, s_geo_vao, s_geo_vbo, s_tex_vao, s_tex_vbo, s_blit_vao, s_blit_vbo, s_empty_vao;

// Helpers of the context code.
GLuint make_tex(GLenum internal_format, int width, int height, GLenum format, GLenum type);
GLuint build_program_ex(const char* vertex_source, const char* fragment_source, int dual_source);
// The same with a geometry stage between the two (null: none).
GLuint build_program_gs(const char* vertex_source, const char* geometry_source, const char* fragment_source,
                        int dual_source);
int make_fbo(GLuint* fbo, GLuint texture, GLuint depth_stencil_renderbuffer);

// Stops the render thread (when it runs) and gives VRAM back to the public
// CPU copy.
void gl_renderer_render_thread_stop();
