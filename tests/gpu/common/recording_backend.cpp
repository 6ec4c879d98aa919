/*
 * Turns backend operations into lines of text in one shared log instead of drawing anything. A
 * logged line starts with the operation name followed by its arguments, which lets named() pick
 * out one kind of operation. A few queries answer with fixed or remembered values and leave no
 * line. The VRAM pointer handed to init and the last draw area are the only other state kept.
 * activate() must run before the core is initialised if the calls made during initialisation are
 * to reach this table.
 */
#include "tests/gpu/common/recording_backend.h"

#include <cstdarg>
#include <cstdio>

#include "tests/gpu/common/gpu_doubles.h"

namespace recording {
// Grows until a test clears it. RecordingGpu::SetUp does so after gpu_init, so a test body starts
// without the lines from initialisation.
std::vector<std::string> log;

namespace {
// Borrowed from the caller of init and never freed here; null until then, when vram_read answers
// 0.
uint16_t* s_vram = nullptr;
// Left, top, right and bottom, with inclusive edges: the start value covers all 1024 x 512 pixels.
// Nothing in this file restores it, so it holds until the next set_area.
int s_area[4] = {0, 0, 1023, 511};

// The attribute makes the compiler check arguments against the format. It sits on a separate
// declaration because GCC rejects it in this position on a definition.
void rec(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void rec(const char* fmt, ...) {
    // vsnprintf would cut a longer line. The widest one, the shaded textured triangle, has a
    // 29-character name and 19 values of at most 11 characters plus a space, so it needs at most
    // 257.
    char buf[320];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    log.emplace_back(buf);
}

// Keeps the pointer without copying, so vram_read sees whatever the core stores in that memory
// later.
void init(uint16_t* v) {
    s_vram = v;
    rec("init");
}
void set_scale(int s) { rec("set_scale %d", s); }
// Answers 1 even after set_scale(4); a requested scale is visible in the log alone.
int scale() { return 1; }
// Reports the request as accepted, yet texture_filter() goes on answering 0.
int set_texture_filter(int on) {
    rec("set_texture_filter %d", on);
    return on != 0;
}
int texture_filter() { return 0; }
void set_semi(int e, int m) { rec("set_semi_transparency %d %d", e, m); }
void set_mask(int s, int c) { rec("set_mask_bits %d %d", s, c); }
void set_tw(uint32_t w) { rec("set_texture_window 0x%05X", w); }
void set_mod(int r, int g, int b, int raw) { rec("set_color_modulation %d %d %d %d", r, g, b, raw); }
void set_precise(int v, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
    rec("set_precise_triangle %d %d %d %d %d %d %d", v, a, b, c, d, e, f);
}
void set_persp(int v, float a, float b, float c) { rec("set_perspective_triangle %d %g %g %g", v, a, b, c); }
void set_dither(int e) { rec("set_dither %d", e); }
// Only the request is logged; the memory behind s_vram does not change. The same holds for copy,
// the draws and transfer_in. Colours here have four hex digits, so 0x1F is written 0x001F.
void fill(int x, int y, int w, int h, uint16_t c) { rec("fill_rect %d %d %d %d 0x%04X", x, y, w, h, c); }
void copy(int sx, int sy, int dx, int dy, int w, int h) { rec("copy_rect %d %d %d %d %d %d", sx, sy, dx, dy, w, h); }
void flat_tri(int x0, int y0, int x1, int y1, int x2, int y2, uint16_t c) {
    rec("draw_flat_triangle %d %d %d %d %d %d 0x%04X", x0, y0, x1, y1, x2, y2, c);
}
void gouraud_tri(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1, int x2, int y2, uint16_t c2) {
    rec("draw_gouraud_triangle %d %d 0x%04X %d %d 0x%04X %d %d 0x%04X", x0, y0, c0, x1, y1, c1, x2, y2, c2);
}
void tex_tri(int x0, int y0, int u0, int v0, int x1, int y1, int u1, int v1, int x2, int y2, int u2, int v2, int cx,
             int cy, int tp) {
    rec("draw_textured_triangle %d %d %d %d %d %d %d %d %d %d %d %d %d %d 0x%03X", x0, y0, u0, v0, x1, y1, u1, v1, x2,
        y2, u2, v2, cx, cy, tp);
}
// Vertex colours have at least six hex digits here, against four in the untextured draws. The
// width is a minimum and not a mask, so set bits above the low 24 would make the number longer.
void shaded_tex_tri(int x0, int y0, int u0, int v0, uint32_t c0, int x1, int y1, int u1, int v1, uint32_t c1, int x2,
                    int y2, int u2, int v2, uint32_t c2, int cx, int cy, int tp, int raw) {
    rec("draw_shaded_textured_triangle %d %d %d %d 0x%06X %d %d %d %d 0x%06X %d %d %d %d 0x%06X %d %d 0x%03X %d", x0,
        y0, u0, v0, c0, x1, y1, u1, v1, c1, x2, y2, u2, v2, c2, cx, cy, tp, raw);
}
void flat_rect(int x, int y, int w, int h, uint16_t c) { rec("draw_flat_rect %d %d %d %d 0x%04X", x, y, w, h, c); }
void tex_rect(int x, int y, int w, int h, int u, int v, int cx, int cy, int tp) {
    rec("draw_textured_rect %d %d %d %d %d %d %d %d 0x%03X", x, y, w, h, u, v, cx, cy, tp);
}
void tex_rect_scaled(int x, int y, int w, int h, int u0, int v0, int u1, int v1, int cx, int cy, int tp) {
    rec("draw_textured_rect_scaled %d %d %d %d %d %d %d %d %d %d 0x%03X", x, y, w, h, u0, v0, u1, v1, cx, cy, tp);
}
void line(int x0, int y0, int x1, int y1, uint16_t c) { rec("draw_line %d %d %d %d 0x%04X", x0, y0, x1, y1, c); }
void shaded_line(int x0, int y0, uint16_t c0, int x1, int y1, uint16_t c1) {
    rec("draw_shaded_line %d %d 0x%04X %d %d 0x%04X", x0, y0, c0, x1, y1, c1);
}
// Leaves the pixel buffer untouched but returns the pixel count as if it were filled: 320 x 240
// gives 76800.
int render_display(uint32_t*, int, int x, int y, int w, int h) {
    rec("render_display %d %d %d %d", x, y, w, h);
    return w * h;
}
int render_display_hires(uint32_t*, int, int x, int y, int w, int h) {
    rec("render_display_hires %d %d %d %d", x, y, w, h);
    return w * h;
}
void vram_write(int x, int y, uint16_t p) { rec("vram_write %d %d 0x%04X", x, y, p); }
// Coordinates wrap at 1024 and 512, so (1025, 513) reads pixel (1, 1). Reads are not logged.
uint16_t vram_read(int x, int y) { return s_vram ? s_vram[(y & 511) * 1024 + (x & 1023)] : 0; }
// Only the first pixel is logged, or 0 for a null pointer; a non-null one must hold at least one
// pixel.
void transfer_in(int x, int y, int w, int h, const uint16_t* p) {
    rec("vram_transfer_in %d %d %d %d first=0x%04X", x, y, w, h, p ? p[0] : 0);
}
// The destination buffer is not written, so its contents after the call are the caller's own.
void transfer_out(int x, int y, int w, int h, uint16_t*) { rec("vram_transfer_out %d %d %d %d", x, y, w, h); }
// Stored as well as logged, because get_area must return what was last set.
void set_area(int l, int t, int r, int b) {
    s_area[0] = l;
    s_area[1] = t;
    s_area[2] = r;
    s_area[3] = b;
    rec("set_draw_area %d %d %d %d", l, t, r, b);
}
void get_area(int* l, int* t, int* r, int* b) {
    *l = s_area[0];
    *t = s_area[1];
    *r = s_area[2];
    *b = s_area[3];
}
void set_offset(int x, int y) { rec("set_draw_offset %d %d", x, y); }
void wide_configure(int w, int o) { rec("wide_configure %d %d", w, o); }
void wide_set_view(int e, int s, int l, int r) { rec("wide_set_view %d %d %d %d", e, s, l, r); }
void wide_set_target(int b) { rec("wide_set_target %d", b); }
void wide_disable_target() { rec("wide_disable_target"); }
void wide_clear(int b, int r, int n, uint16_t c) { rec("wide_clear %d %d %d 0x%04X", b, r, n, c); }
void wide_clear_margins(int b, int r, int n, uint16_t c, int f) {
    rec("wide_clear_margins %d %d %d 0x%04X %d", b, r, n, c, f);
}
// This and wide_dump_full return 0 without a log line, so a test cannot tell from the log that
// they were called.
int render_wide_display(uint32_t*, int, int, int, int) { return 0; }
int wide_dump_full(uint32_t*, int, int*, int*, int) { return 0; }
void set_depth(int v, float a, float b, float c) { rec("set_depth_triangle %d %g %g %g", v, a, b, c); }
void hd_note(int k, int a, int b, int c, int d, int e, int f) { rec("hd_texture_note %d %d %d %d %d %d %d", k, a, b, c, d, e, f); }
void upload_open(int o) { rec("vram_upload_open %d", o); }
}  // namespace

// The entries are matched by position, so their order must be that of the GrBackend fields.
// Swapping two with the same signature, such as render_display and render_display_hires, would
// still compile and log the wrong name.
const GrBackend RECORDING_BACKEND = {
    "recording",   init,        set_scale,        scale,          set_texture_filter, texture_filter,
    set_semi,      set_mask,    set_tw,           set_mod,        set_precise,        set_persp,
    set_dither,    fill,        copy,             flat_tri,       gouraud_tri,        tex_tri,
    shaded_tex_tri, flat_rect,  tex_rect,         tex_rect_scaled, line,              shaded_line,
    render_display, render_display_hires, vram_write, vram_read, transfer_in,        transfer_out,
    set_area,      get_area,    set_offset,       wide_configure, wide_set_view,      wide_set_target,
    wide_disable_target, wide_clear, wide_clear_margins, render_wide_display, wide_dump_full, set_depth,
    hd_note,       upload_open,
};

// The space after the name keeps draw_textured_rect from also matching draw_textured_rect_scaled.
// The equality test catches lines without arguments, such as wide_disable_target.
std::vector<std::string> named(const std::string& name) {
    std::vector<std::string> out;
    for (const auto& l : log)
        if (l == name || l.rfind(name + " ", 0) == 0) out.push_back(l);
    return out;
}

void activate() {
    // Set before the choice is made, so that gl_backend_get already returns this table when the
    // backend is selected.
    doubles::gl_table = &RECORDING_BACKEND;
    gr_set_backend(1);
}
}  // namespace recording
