// The built-in GLSL 330 programs: their sources, their building, uniform
// lookup and the vertex arrays of their vertex formats.
#pragma once

#include "renderer/gl/gl_api.h"

// Floats per vertex of the geometry and textured formats.
constexpr int GEOV = 6;
constexpr int TEXV = 27;

// Vertex-stage and fragment-stage sources.
extern const char* const k_present_vs;
extern const char* const k_present_fs;
extern const char* const k_interp_fs;
extern const char* const k_present_plain_fs;
extern const char* const k_geo_vs;
extern const char* const k_geo_fs;
extern const char* const k_tex_vs;
extern const char* const k_tex_gs;
extern const char* const k_geo_gs;
extern const char* const k_tex_fs;
extern const char* const k_blit_vs;
extern const char* const k_blit_hi_vs;
extern const char* const k_blit_fs;
extern const char* const k_fullscreen_vs;
extern const char* const k_pack_fs;
extern const char* const k_stencil_fs;

// The untextured program without the line rule (for batches without
// lines); 0 when it could not be built with the whole program's uniform
// locations, which the drawing paths use on whichever of the two is bound.
extern GLuint s_geo_tri_prog;

// The plain textured program built to blend by reading the pixel below
// itself (framebuffer fetch, which the driver keeps in primitive order): it
// stores the console's integer blend of the two 5-bit levels, so a blended
// batch needs neither fixed blending nor a level pass, nor runs without
// overlap. 0 when the driver lacks the extension; its uniform values are
// the whole program's, taken when bound (s_tex_fetch_u).
extern GLuint s_tex_fetch_prog;

// The present program's stand-in for a quad with no resampling, screen
// colour model, scanlines, gamma or chroma smoothing: one texture sample per
// pixel (0 when it did not build; the whole program draws then). Its
// uniforms are the texture unit and the source rectangle.
extern GLuint s_present_plain_prog;
extern GLint s_present_plain_tex, s_present_plain_uv_rect;
// Builds the two present programs; false when either fails.
bool gl_programs_build_present();
// Builds the six drawing programs; false when any fails.
bool gl_programs_build_draw();
void gl_programs_lookup_present_uniforms();
// Looks up the drawing programs' uniforms and sets their start values.
void gl_programs_lookup_draw_uniforms();
// Creates the geometry, textured, blit and empty vertex arrays.
void gl_programs_create_vertex_arrays();
