// Building the built-in programs, their uniform locations and vertex arrays.
#include "renderer/gl/gl_programs.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>

#include "renderer/gl/gl_state.h"

// Compiles the shader programs, looks up their uniform locations and describes the vertex layouts
// to GL. The build functions come first, since the lookups read the program handles they store;
// all of it needs a current context. Some programs are variants made from one source by adding
// defines, and the optional ones are left at 0 when they cannot be used, without failing the
// build. The draw lookup also writes start values into the main programs, taken from the current
// shading settings.
GLuint s_present_plain_prog = 0;
GLint s_present_plain_tex = -1, s_present_plain_uv_rect = -1;

bool gl_programs_build_present() {
    s_present_prog = build_program_ex(k_present_vs, k_present_fs, 0);
    s_present_plain_prog = build_program_ex(k_present_vs, k_present_plain_fs, 0);
    s_interp_prog = build_program_ex(k_present_vs, k_interp_fs, 0);
    // The plain present program is left out of the result, so its failure does not fail the build;
    // its locations then become -1.
    return s_present_prog != 0 && s_interp_prog != 0;
}

GLuint s_geo_tri_prog = 0;
GLuint s_tex_fetch_prog = 0;
GlTexUniforms s_tex_fetch_u{};

namespace {
// Compares whole names one by one, so a longer extension name that merely contains this one does
// not match. Without glGetStringi the answer is no.
bool has_extension(const char* name) {
    if (!g_gl.GetStringi) return false;
    GLint count = 0;
    g_gl.GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* e = reinterpret_cast<const char*>(g_gl.GetStringi(GL_EXTENSIONS, (GLuint)i));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}
}  // namespace

bool gl_programs_build_draw() {
    s_geo_prog = build_program_gs(k_geo_vs, k_geo_gs, k_geo_fs, 0);
    std::string tri = k_geo_fs;
    // GLSL wants the #version line ahead of any other directive, so the define goes in after the
    // first line break and not at the very start.
    tri.insert(tri.find('\n') + 1, "#define GEO_NO_LINE 1\n");
    s_geo_tri_prog = build_program_gs(k_geo_vs, k_geo_gs, tri.c_str(), 0);
    s_tex_prog = build_program_gs(k_tex_vs, k_tex_gs, k_tex_fs, 1);
    std::string plain = k_tex_fs;
    plain.insert(plain.find('\n') + 1, "#define TEX_PLAIN 1\n");
    s_tex_plain_prog = build_program_gs(k_tex_vs, k_tex_gs, plain.c_str(), 1);
    // Cleared first, so a rebuild in a context without the extension does not keep the handle of
    // an earlier one.
    s_tex_fetch_prog = 0;
    if (has_extension("GL_EXT_shader_framebuffer_fetch")) {
        std::string fetch = k_tex_fs;
        // An #extension line must come before the shader's ordinary code, and this place right
        // after the first line satisfies that.
        fetch.insert(fetch.find('\n') + 1,
                     "#extension GL_EXT_shader_framebuffer_fetch : require\n#define TEX_PLAIN 1\n#define TEX_FETCH 1\n");
        s_tex_fetch_prog = build_program_gs(k_tex_vs, k_tex_gs, fetch.c_str(), 0);
    }
    s_blit_prog = build_program_ex(k_blit_vs, k_blit_fs, 0);
    s_blit_hi_prog = build_program_ex(k_blit_hi_vs, k_blit_fs, 0);
    s_pack_prog = build_program_ex(k_fullscreen_vs, k_pack_fs, 0);
    s_stencil_prog = build_program_ex(k_fullscreen_vs, k_stencil_fs, 0);
    // The triangle-only and framebuffer-fetch variants are missing from this test on purpose of
    // the result: either may be 0 while the build still succeeds.
    return s_geo_prog && s_tex_prog && s_tex_plain_prog && s_blit_prog && s_blit_hi_prog && s_pack_prog && s_stencil_prog;
}

namespace {
GLint loc(GLuint program, const char* name) { return g_gl.GetUniformLocation(program, name); }
}  // namespace

void gl_programs_lookup_present_uniforms() {
    GLuint p = s_present_prog;
    // The locations fill the struct by position, so their order must follow the order of its
    // fields.
    s_present_u = GlPresentUniforms{loc(p, "u_tex"),          loc(p, "u_uv_rect"),       loc(p, "u_tex_size"),
                                    loc(p, "u_sharp_scale"),  loc(p, "u_sharp"),         loc(p, "u_gamma"),
                                    loc(p, "u_chroma"),       loc(p, "u_scanline"),      loc(p, "u_scanline_strength"),
                                    loc(p, "u_scanline_lines"), loc(p, "u_scanline_scale"), loc(p, "u_screen"),
                                    loc(p, "u_screen_lut")};
    // GL ignores a uniform set at location -1, so that value stands for a program that was not
    // built.
    s_present_plain_tex = s_present_plain_prog ? loc(s_present_plain_prog, "u_tex") : -1;
    s_present_plain_uv_rect = s_present_plain_prog ? loc(s_present_plain_prog, "u_uv_rect") : -1;
    p = s_interp_prog;
    s_interp_u = GlInterpUniforms{loc(p, "u_prev"),     loc(p, "u_curr"),     loc(p, "u_alpha"),
                                  loc(p, "u_blend_mode"), loc(p, "u_gamma"),  loc(p, "u_uv_rect"),
                                  loc(p, "u_scanline"), loc(p, "u_scanline_strength"), loc(p, "u_scanline_lines"),
                                  loc(p, "u_scanline_scale")};
}

void gl_programs_lookup_draw_uniforms() {
    GLuint p = s_geo_prog;
    s_geo_u = GlGeoUniforms{loc(p, "u_shift"), loc(p, "u_xoff"), loc(p, "u_xhalf"), loc(p, "u_xscale"),
                            loc(p, "u_xcenter"), loc(p, "u_zbias"), loc(p, "u_bcls"), loc(p, "u_badd"),
                            loc(p, "u_dither"), loc(p, "u_accurate"), loc(p, "u_level")};
    if (s_geo_tri_prog) {
        const GlGeoUniforms& u = s_geo_u;
        // Locations belong to one linked program, and the variant has no set of its own. It is
        // kept only if each location equals the main program's, so s_geo_u fits both: u_dither at
        // 8 in one and 7 in the other drops it. A uniform absent from both gives -1 twice and
        // counts as equal.
        const GLint mine[] = {u.shift, u.xoff, u.xhalf, u.xscale, u.xcenter, u.zbias,
                              u.bcls,  u.badd, u.dither, u.accurate, u.level};
        const char* const names[] = {"u_shift", "u_xoff", "u_xhalf", "u_xscale", "u_xcenter", "u_zbias",
                                     "u_bcls",  "u_badd", "u_dither", "u_accurate", "u_level"};
        // A field added to the struct stops the build here until it is listed above. The names are
        // not covered by this check and must be kept in the same order by hand.
        static_assert(sizeof mine == sizeof(GlGeoUniforms), "every untextured uniform is compared");
        for (int i = 0; i < (int)(sizeof mine / sizeof mine[0]); ++i)
            if (loc(s_geo_tri_prog, names[i]) != mine[i]) s_geo_tri_prog = 0;
    }
    for (GlTexUniforms* u : {&s_tex_u, &s_tex_plain_u, &s_tex_fetch_u}) {
        p = u == &s_tex_u ? s_tex_prog : u == &s_tex_plain_u ? s_tex_plain_prog : s_tex_fetch_prog;
        // All fields are set to -1 and not to zero, because 0 can be the location of a real
        // uniform.
        if (p == 0) {
            *u = GlTexUniforms{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
            continue;
        }
        *u = GlTexUniforms{loc(p, "u_shift"),     loc(p, "u_xoff"),     loc(p, "u_xhalf"),   loc(p, "u_xscale"),
                           loc(p, "u_xcenter"),   loc(p, "u_zbias"),    loc(p, "u_vram"),    loc(p, "u_palette"),
                           loc(p, "u_hd_texture"), loc(p, "u_semipass"), loc(p, "u_semimode"), loc(p, "u_maskset"),
                           loc(p, "u_aniso"),     loc(p, "u_bcls"),     loc(p, "u_dither"),  loc(p, "u_accurate"),
                           loc(p, "u_level")};
    }
    for (GlBlitUniforms* u : {&s_blit_u, &s_blit_hi_u}) {
        p = u == &s_blit_u ? s_blit_prog : s_blit_hi_prog;
        *u = GlBlitUniforms{loc(p, "u_shift"),   loc(p, "u_src"),     loc(p, "u_stp_pass"), loc(p, "u_maskset"),
                            loc(p, "u_src_div"), loc(p, "u_src_off"), loc(p, "u_xoff"),     loc(p, "u_xhalf")};
    }
    s_pack_u = GlPackUniforms{loc(s_pack_prog, "u_hr"), loc(s_pack_prog, "u_scale")};
    s_stencil_u = GlStencilUniforms{loc(s_stencil_prog, "u_src"), loc(s_stencil_prog, "u_off")};

    // Start values: the canonical mapping at the surface's scale, the
    // current shading options, and the textured program's texture units.
    g_gl.UseProgram(s_tex_prog);
    // glUniform writes into the program in use, so each group of values follows its glUseProgram.
    // The values stay with the program until it is linked again.
    g_gl.Uniform1i(s_tex_u.aniso, s_tex_aniso);
    // Samplers take texture unit numbers, not texture names: units 0, 1 and 2 must hold these
    // three textures when the program draws.
    g_gl.Uniform1i(s_tex_u.vram, 0);
    g_gl.Uniform1i(s_tex_u.palette, 1);
    g_gl.Uniform1i(s_tex_u.hd_texture, 2);
    g_gl.Uniform1i(s_tex_u.accurate, s_accurate_blend);
    g_gl.Uniform1i(s_tex_u.dither, s_dither_mode);
    g_gl.UseProgram(s_geo_prog);
    g_gl.Uniform1i(s_geo_u.accurate, s_accurate_blend);
    g_gl.Uniform1i(s_geo_u.dither, s_dither_mode);
    // Only the two main programs get these values. The variants are separate programs with their
    // own uniform storage and are not written here.
    for (GLuint prog : {s_geo_prog, s_tex_prog}) {
        const bool geo = prog == s_geo_prog;
        g_gl.UseProgram(prog);
        // A scale of 1 about centre 0 with offset 0 leaves x unstretched until a draw sets
        // something else.
        g_gl.Uniform1f(geo ? s_geo_u.xscale : s_tex_u.xscale, 1.0f);
        g_gl.Uniform1f(geo ? s_geo_u.xcenter : s_tex_u.xcenter, 0.0f);
        g_gl.Uniform1f(geo ? s_geo_u.shift : s_tex_u.shift, s_shift_hr);
        g_gl.Uniform1f(geo ? s_geo_u.xoff : s_tex_u.xoff, 0.0f);
        g_gl.Uniform1f(geo ? s_geo_u.xhalf : s_tex_u.xhalf, 512.0f);
    }
    g_gl.UseProgram(s_blit_prog);
    g_gl.Uniform1f(s_blit_u.shift, s_shift_hr);
    g_gl.UseProgram(0);
}

void gl_programs_create_vertex_arrays() {
    // Geometry vertex: a_pos (2), a_col (4).
    g_gl.GenVertexArrays(1, &s_geo_vao);
    g_gl.GenBuffers(1, &s_geo_vbo);
    g_gl.BindVertexArray(s_geo_vao);
    // glVertexAttribPointer records the buffer bound at the time of the call into the bound vertex
    // array, so both binds come before it.
    g_gl.BindBuffer(GL_ARRAY_BUFFER, s_geo_vbo);
    const GLsizei geo_stride = GEOV * sizeof(float);
    g_gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, geo_stride, nullptr);
    g_gl.EnableVertexAttribArray(0);
    // The colour follows the two position floats, so it starts at byte 8 of each vertex.
    g_gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, geo_stride, reinterpret_cast<void*>(2 * sizeof(float)));
    g_gl.EnableVertexAttribArray(1);

    // Textured vertex: 14 attributes over 27 floats.
    static const int k_sizes[14] = {2, 2, 4, 2, 2, 1, 1, 4, 1, 1, 1, 4, 1, 1};
    g_gl.GenVertexArrays(1, &s_tex_vao);
    g_gl.GenBuffers(1, &s_tex_vbo);
    g_gl.BindVertexArray(s_tex_vao);
    g_gl.BindBuffer(GL_ARRAY_BUFFER, s_tex_vbo);
    const GLsizei tex_stride = TEXV * sizeof(float);
    std::size_t offset = 0;
    // Each offset is the sum of the sizes before it: attribute 3 starts after 2 + 2 + 4 = 8
    // floats, at byte 32, and attribute 7 after 14 floats, at byte 56.
    for (GLuint i = 0; i < 14; ++i) {
        g_gl.VertexAttribPointer(i, k_sizes[i], GL_FLOAT, GL_FALSE, tex_stride,
                                 reinterpret_cast<void*>(offset * sizeof(float)));
        g_gl.EnableVertexAttribArray(i);
        offset += (std::size_t)k_sizes[i];
    }

    // Blit vertex: a_pos (2).
    g_gl.GenVertexArrays(1, &s_blit_vao);
    g_gl.GenBuffers(1, &s_blit_vbo);
    g_gl.BindVertexArray(s_blit_vao);
    g_gl.BindBuffer(GL_ARRAY_BUFFER, s_blit_vbo);
    // The two floats are the whole vertex, so the stride is 8 bytes.
    g_gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    g_gl.EnableVertexAttribArray(0);

    // A core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes. This one has none enabled.
    g_gl.GenVertexArrays(1, &s_empty_vao);
    // Unbound at the end so that later attribute calls do not alter the last array by accident.
    g_gl.BindVertexArray(0);
    g_gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}
