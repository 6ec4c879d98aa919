// The special draw paths as they stand until the subsystem parts that own
// them are built: none of them takes a primitive, so every primitive follows
// the ordinary road (quads as two triangles, sprites as plain sprites).
#include "gpu/gp0_special_paths.h"

bool gp0_path_divider_quad(const int32_t*, const int32_t*, uint16_t, int) { return false; }
bool gp0_path_divider_line(const int32_t*, const int32_t*, uint16_t, int) { return false; }
bool gp0_path_divider_rect(int32_t, int32_t, int32_t, int32_t, uint16_t, int) { return false; }
bool gp0_path_screen_mask() { return false; }
void gp0_path_screen_mask_margins(const int32_t*, const int32_t*, uint16_t, int) {}
bool gp0_path_fullscreen_quad(const int32_t*, const int32_t*, uint16_t, int) { return false; }
bool gp0_path_semi_flat_quad(const int32_t*, const int32_t*, uint16_t) { return false; }
bool gp0_path_textured_quad_rect(const int32_t*, const int32_t*, const int*, const int*, int, int, int) {
    return false;
}
void gp0_path_flat_rect_sizing(int32_t&, int32_t&, int32_t&, int32_t&) {}
bool gp0_path_textured_rect_special(int32_t, int32_t, int32_t, int32_t, int, int, int, int, int) { return false; }
bool gp0_path_textured_rect_width(int32_t&, int32_t&, int32_t&, int32_t&) { return false; }
void gp0_path_textured_rect_repeat(int32_t, int32_t, int32_t, int32_t, int, int, int, int, int) {}
bool gp0_path_mod_bank_triangle(const int32_t*, const int32_t*) { return false; }
int gp0_path_host_sprite_begin() { return 0; }
bool gp0_path_host_sprite_draw(int32_t, int32_t, int, int, int, int, int) { return false; }
void gp0_path_capture_shaded_quad(const int32_t*, const int32_t*, const uint32_t*) {}
