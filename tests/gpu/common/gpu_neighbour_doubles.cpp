// Doubles for the host shell, diagnostics, serial port, mod runtime, content
// replacement and OpenGL renderer services the GPU calls (see gpu_doubles.h).
#include <cstring>

#include "gpu/neighbour_services.h"
#include "tests/gpu/common/gpu_doubles.h"

using doubles::note;

// ---- Host shell ----
uint64_t s_frame_count = 0;
// The test's colour table: only the kind it was made for.
struct ColorLut {
    // Both the passthrough answer and the mapped colour come from this number, so a table of kind
    // 2 gives 20 (0x14) in every channel.
    int kind;
};
namespace {
// The qualified name reads the variable a test sets; the bare name inside this namespace is the
// function itself.
int netplay_active() { return doubles::netplay_active; }
// The position in the list is the kind, so "composite" gives 2. The match is exact and
// case-sensitive. On a miss *kind stays untouched and the result is 0, so the caller can keep the
// kind it already had.
int screen_kind_from_name(const char* name, int* kind) {
    static const char* names[4] = {"raw", "crt", "composite", "trinitron"};
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(name, names[i]) == 0) {
            *kind = i;
            return 1;
        }
    return 0;
}
// Logs each creation, so a rebuild of the table shows up in the call log. The caller owns the
// result and must hand it to color_lut_destroy, which deletes it.
ColorLut* color_lut_create(const ColorLutParams* params) {
    note("lut_create %d", params->kind);
    return new ColorLut{params->kind};
}
void color_lut_destroy(ColorLut* table) { delete table; }
// Kind 0 is the one kind that counts as no mapping. The table is dereferenced here and in
// color_lut_map555, so both need a non-null pointer.
int color_lut_is_passthrough(const ColorLut* table) { return table->kind == 0; }
// A recognisable mapping: every component is 10 times the kind.
void color_lut_map555(const ColorLut* table, uint16_t, uint8_t* r, uint8_t* g, uint8_t* b) {
    *r = *g = *b = static_cast<uint8_t>(table->kind * 10);
}
}  // namespace

// ---- Debug ----
void gpu_timeline_note(int kind, int32_t a, int32_t b) { note("timeline %d %d %d", kind, a, b); }
// Weak: a test that links the real serial port takes its answer.
__attribute__((weak)) bool sio_hold_present_for_card() { return false; }

// ---- Mods ----
void mod_runtime_on_vblank() { note("mod_vblank"); }
// Only the word count is looked at: a packet of nine words gets the configured bank, and one of
// any other length gets bank 0.
uint32_t mod_texture_packet_bank(uint32_t, const uint32_t*, int count) { return count == 9 ? doubles::mod_bank : 0; }
// When precision is off, both output arrays are left as the caller had them, so they may be read
// only after a true result.
bool mod_texture_packet_precision(uint32_t, float weights[3], float positions[6]) {
    if (!doubles::mod_precision) return false;
    for (int i = 0; i < 3; ++i) weights[i] = doubles::mod_weights[i];
    for (int i = 0; i < 6; ++i) positions[i] = doubles::mod_positions[i];
    return true;
}

// ---- Content ----
int gpu_hd_textures_active() { return doubles::hd_active; }
int gpu_hd_textures_dump_enabled() { return doubles::hd_dump; }
// The pointer is dropped and nothing is logged, so no test can check this call through the log.
void gpu_hd_textures_set_vram(uint16_t*) {}
void gpu_hd_textures_invalidate(int x, int y, int w, int h) { note("hd_invalidate %d %d %d %d", x, y, w, h); }
// Begin and end leave separate lines, which shows what else was noted between them. The backend's
// copy_rect goes to recording::log instead, so its place relative to this pair is not recorded.
void gpu_hd_textures_begin_copy(int sx, int sy, int dx, int dy, int w, int h) {
    note("hd_begin_copy %d %d %d %d %d %d", sx, sy, dx, dy, w, h);
}
void gpu_hd_textures_end_copy() { note("hd_end_copy"); }
void gpu_hd_textures_begin_upload(int x, int y, int w, int h) { note("hd_begin_upload %d %d %d %d", x, y, w, h); }
void gpu_hd_textures_track_upload(int x, int y, int w, int h) { note("hd_track_upload %d %d %d %d", x, y, w, h); }
// The four bounds appear in brackets in the order given. The window is printed in decimal here,
// while the recording backend prints its texture window in hex.
void gpu_hd_textures_observe_draw(int page, int clut_x, int clut_y, const int b[4], uint32_t window, int semi) {
    note("hd_observe %d %d %d [%d %d %d %d] %u %d", page, clut_x, clut_y, b[0], b[1], b[2], b[3], window, semi);
}
void text_xlate_vram_upload(int x, int y, int w, int h) { note("xlate %d %d %d %d", x, y, w, h); }

// ---- OpenGL renderer ----
const GrBackend* gl_backend_get() { return doubles::gl_table; }
// Only the OpenGL choice leads to a table; this one answers null.
const GrBackend* vk_backend_get() { return nullptr; }
// Stays false whatever gl_bank_ok says; that flag affects only the two select calls below.
bool gl_renderer_texture_banks_supported() { return false; }
// Bank 0 succeeds even when gl_bank_ok is false; any other bank takes its answer from the flag.
// The request is logged either way.
bool gl_renderer_select_texture_bank(int bank) {
    note("gl_select_bank %d", bank);
    return bank == 0 || doubles::gl_bank_ok;
}
// Unlike the plain selection, bank 0 gets no exception here: with gl_bank_ok false it is refused
// too.
bool gl_renderer_select_texture_bank_live_clut(int bank) {
    note("gl_select_bank_live_clut %d", bank);
    return doubles::gl_bank_ok;
}
bool gl_renderer_frame_generation() { return doubles::gl_frame_generation; }
bool gl_renderer_pgxp_render_wanted() { return doubles::pgxp_render_wanted; }
bool gl_renderer_projective_supported() { return doubles::gl_projective_supported; }
void gl_renderer_note_wide_triangle_recovery(bool flag) { note("gl_wide_recovery %d", flag ? 1 : 0); }
// Of each value only the sequence is logged, and the last array is left out entirely, so a change
// in those inputs does not alter the line.
void gl_renderer_fg_source(const uint32_t* ids, const GlFgValue* values, const uint32_t* words5, const int32_t* xs,
                           const int32_t*) {
    note("gl_fg_source ids %u %u %u seq %u %u %u w5 %u %u %u x %d %d %d", ids[0], ids[1], ids[2], values[0].sequence,
         values[1].sequence, values[2].sequence, words5[0], words5[1], words5[2], xs[0], xs[1], xs[2]);
}
// Records each corner as X Y W U V, then page, CLUT, raw flag, semi mode and
// texture correction.
void gl_renderer_draw_projected_triangle(const double c[3][8], int page, int clut_x, int clut_y, int raw,
                                         int semi_mode, int texture_correction) {
    // Only the first five of the eight numbers per corner are printed. %g keeps six significant
    // digits and drops trailing zeros, so 16.0 appears as 16 and 10.5 as 10.5; expected strings
    // must be written that way.
    note("gl_projected [%g %g %g %g %g] [%g %g %g %g %g] [%g %g %g %g %g] page 0x%03X clut %d %d raw %d semi %d tc %d",
         c[0][0], c[0][1], c[0][2], c[0][3], c[0][4], c[1][0], c[1][1], c[1][2], c[1][3], c[1][4], c[2][0], c[2][1],
         c[2][2], c[2][3], c[2][4], page, clut_x, clut_y, raw, semi_mode, texture_correction);
}

// The GPU reaches the host, the mod runtime, the content replacement and the
// renderer through the host view and their ports: the doubles above take every entry (a subsystem linked
// as well fills only what is still empty).
[[maybe_unused]] static const bool s_ports_filled = [] {
    // This runs once, during static initialisation, and not before each test, so a test that
    // replaces an entry must put it back. Entries are assigned one by one, and fields not named
    // here keep their value.
    CoreHostView& h = g_core_host_view;
    h.netplay_active = netplay_active;
    h.screen_kind_from_name = screen_kind_from_name;
    h.color_lut_create = color_lut_create;
    h.color_lut_destroy = color_lut_destroy;
    h.color_lut_is_passthrough = color_lut_is_passthrough;
    h.color_lut_map555 = color_lut_map555;
    g_mods_port.on_vblank = mod_runtime_on_vblank;
    g_mods_port.texture_packet_bank = mod_texture_packet_bank;
    g_mods_port.texture_packet_precision = mod_texture_packet_precision;
    ContentPort& c = g_content_port;
    c.hd_textures_active = gpu_hd_textures_active;
    c.hd_textures_dump_enabled = gpu_hd_textures_dump_enabled;
    c.hd_textures_set_vram = gpu_hd_textures_set_vram;
    c.hd_textures_invalidate = gpu_hd_textures_invalidate;
    c.hd_textures_begin_copy = gpu_hd_textures_begin_copy;
    c.hd_textures_end_copy = gpu_hd_textures_end_copy;
    c.hd_textures_begin_upload = gpu_hd_textures_begin_upload;
    c.hd_textures_track_upload = gpu_hd_textures_track_upload;
    c.hd_textures_observe_draw = gpu_hd_textures_observe_draw;
    c.text_xlate_vram_upload = text_xlate_vram_upload;
    RendererPort& r = g_renderer_port;
    // The port holds the function and not the table, so recording::activate() can set
    // doubles::gl_table later and the next call returns it.
    r.gl_backend = gl_backend_get;
    r.vk_backend = vk_backend_get;
    r.texture_banks_supported = gl_renderer_texture_banks_supported;
    r.select_texture_bank = gl_renderer_select_texture_bank;
    r.select_texture_bank_live_clut = gl_renderer_select_texture_bank_live_clut;
    r.frame_generation = gl_renderer_frame_generation;
    r.pgxp_render_wanted = gl_renderer_pgxp_render_wanted;
    r.projective_supported = gl_renderer_projective_supported;
    r.note_wide_triangle_recovery = gl_renderer_note_wide_triangle_recovery;
    r.fg_source = gl_renderer_fg_source;
    r.draw_projected_triangle = gl_renderer_draw_projected_triangle;
    // The value has no reader; it exists so that the lambda can run as the initialiser of a static
    // object.
    return true;
}();
