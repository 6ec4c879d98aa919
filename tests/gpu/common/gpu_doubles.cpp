#include "tests/gpu/common/gpu_doubles.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "gpu/neighbour_services.h"
#include "gpu/runtime_services.h"

namespace doubles {
std::vector<std::string> calls;
int netplay_active = 0;
int in_exception = 0;
int last_pal = -1;
int hd_active = 0;
int hd_dump = 0;
const GrBackend* gl_table = nullptr;
std::vector<uint32_t> ram(2 * 1024 * 1024 / 4);
std::map<uint32_t, uint16_t> depths;
bool geometry_correction = false;
uint16_t precise_depth = 0;
bool pgxp_render_wanted = false;

void reset() {
    calls.clear();
    netplay_active = 0;
    in_exception = 0;
    last_pal = -1;
    hd_active = 0;
    hd_dump = 0;
    std::fill(ram.begin(), ram.end(), 0);
    depths.clear();
    geometry_correction = false;
    precise_depth = 0;
    pgxp_render_wanted = false;
}

std::vector<std::string> calls_with(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

static void note(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
static void note(const char* fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    calls.emplace_back(buf);
}
}  // namespace doubles

using doubles::note;

// ---- Runtime ----
extern "C" {
int g_exec_phase = 0;
CPUState* debug_cpu_ptr = nullptr;
u32 g_debug_current_func_addr = 0;
u32 g_psx_ram_size = 2 * 1024 * 1024;


void psx_irq_raise(u32 line, u32 detail) { note("irq %d %u", static_cast<int>(line), detail); }
int psx_video_timing_set_pal(int pal) {
    const int changed = doubles::last_pal != pal;
    doubles::last_pal = pal;
    return changed;
}
int psx_get_in_exception() { return doubles::in_exception; }
u32 psx_compiled_irq_resume_pc(void) { return 0; }
u32 psx_last_irq_check_pc(void) { return 0; }
u32 psx_read_word(u32 address) { return doubles::ram[(address & 0x1FFFFF) >> 2]; }
u32 psx_read_half(u32 address) { return (psx_read_word(address) >> (8 * (address & 2))) & 0xFFFF; }
u32 psx_gpu_packet_key(u32 address) { return address & 0x1FFFFC; }
}  // extern "C"

int pgxp_get_precise_vertex(u32, u32, s32 x, s32 y, s32* px, s32* py, u16* depth) {
    *px = x * 65536 + (doubles::geometry_correction ? 0x8000 : 0);
    *py = y * 65536;
    *depth = doubles::geometry_correction ? doubles::precise_depth : 0;
    return doubles::geometry_correction ? 1 : 0;
}
int pgxp_load_projection(u32, u32, float*) { return 0; }
int pgxp_projection_tracking() { return 0; }
void pgxp_note_triangle(int n) { note("pgxp_triangle %d", n); }
void pgxp_note_triangle_detail(const void*) {}
int gte_precision_load_word(u32 address, u32, s32*, s32*, u16* flags) {
    const auto it = doubles::depths.find(address);
    if (it == doubles::depths.end()) return 0;
    if (flags) *flags = it->second;
    return 1;
}
int gte_geometry_correction_enabled() { return doubles::geometry_correction ? 1 : 0; }
int gte_fg_source_enabled() { return 0; }
int gte_fg_source_set(int) { return 0; }
int gte_fg_source_lookup(u32, GteFgSourceRecord[2]) { return 0; }

// ---- Host shell ----
uint64_t s_frame_count = 0;
int psx_netplay_active() { return doubles::netplay_active; }
uint32_t psx_netplay_rb_sticky_bb_pc() { return 0; }
int screen_kind_from_name(const char* name, int* kind) {
    static const char* names[4] = {"raw", "crt", "composite", "trinitron"};
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(name, names[i]) == 0) {
            *kind = i;
            return 1;
        }
    return 0;
}
struct ColorLut {
    int kind;
};
ColorLut* color_lut_create(const ColorLutParams* params) {
    note("lut_create %d", params->kind);
    return new ColorLut{params->kind};
}
void color_lut_destroy(ColorLut* table) { delete table; }
int color_lut_is_passthrough(const ColorLut* table) { return table->kind == 0; }
// A recognisable mapping: every component is 10 times the kind.
void color_lut_map555(const ColorLut* table, uint16_t, uint8_t* r, uint8_t* g, uint8_t* b) {
    *r = *g = *b = static_cast<uint8_t>(table->kind * 10);
}

// ---- Debug ----
extern "C" void psx_fatal_halt(const char* reason) {
    note("fatal %s", reason);
    throw GpuFatal(reason);
}
void gpu_timeline_note(int kind, int32_t a, int32_t b) { note("timeline %d %d %d", kind, a, b); }
extern "C" void event_ring_record_aux(u32 kind, u32 detail, u32 value) {
    note("event %d %d %d", static_cast<int>(kind), static_cast<int>(detail), static_cast<int32_t>(value));
}
bool sio_hold_present_for_card() { return false; }

// ---- Mods ----
void mod_runtime_on_vblank() { note("mod_vblank"); }

// ---- Content ----
int gpu_hd_textures_active() { return doubles::hd_active; }
int gpu_hd_textures_dump_enabled() { return doubles::hd_dump; }
void gpu_hd_textures_set_vram(uint16_t*) {}
void gpu_hd_textures_invalidate(int x, int y, int w, int h) { note("hd_invalidate %d %d %d %d", x, y, w, h); }
void gpu_hd_textures_begin_copy(int sx, int sy, int dx, int dy, int w, int h) {
    note("hd_begin_copy %d %d %d %d %d %d", sx, sy, dx, dy, w, h);
}
void gpu_hd_textures_end_copy() { note("hd_end_copy"); }
void gpu_hd_textures_begin_upload(int x, int y, int w, int h) { note("hd_begin_upload %d %d %d %d", x, y, w, h); }
void gpu_hd_textures_track_upload(int x, int y, int w, int h) { note("hd_track_upload %d %d %d %d", x, y, w, h); }
void gpu_hd_textures_observe_draw(int page, int clut_x, int clut_y, const int b[4], uint32_t window, int semi) {
    note("hd_observe %d %d %d [%d %d %d %d] %u %d", page, clut_x, clut_y, b[0], b[1], b[2], b[3], window, semi);
}
void text_xlate_vram_upload(int x, int y, int w, int h) { note("xlate %d %d %d %d", x, y, w, h); }

// ---- OpenGL renderer ----
const GrBackend* gl_backend_get() { return doubles::gl_table; }
const GrBackend* vk_backend_get() { return nullptr; }
bool gl_renderer_texture_banks_supported() { return false; }
bool gl_renderer_frame_generation() { return false; }
bool gl_renderer_pgxp_render_wanted() { return doubles::pgxp_render_wanted; }
bool gl_renderer_projective_supported() { return false; }
void gl_renderer_note_wide_triangle_recovery(bool) {}
void gl_renderer_fg_source(const uint32_t*, const GlFgValue*, const uint32_t*, const int32_t*, const int32_t*) {}
void gl_renderer_draw_projected_triangle(const double[3][8], int, int, int, int, int, int) {}
