// The widescreen margins, primitive tags and display size a plug-in asks
// for, forwarded to the GPU without checks.
#include "gpu/gpu_display.h"
#include "gpu/widescreen.h"
#include "gpu/ws_prims.h"
#include "mods/psx_mod.h"

extern "C" {

int psx_mod_widescreen_x_margin(void) { return psx_ws_x_margin(); }
// Reads the configured reveal, a different GPU query from the margin above.
int psx_mod_widescreen_view_x_margin(void) { return gpu_ws_configured_x_reveal(); }
int psx_mod_tag_hud_primitive(uint32_t packet, int side) { return gpu_ws_tag_hud_primitive(packet, side); }
// Goes to a separate GPU entry from psx_mod_tag_hud_primitive, so `anchor` and `side` are not
// interchangeable.
int psx_mod_anchor_hud_primitive(uint32_t packet, int anchor) { return gpu_ws_tag_hud_prim(packet, anchor); }
int psx_mod_tag_screen_mask_quad(uint32_t packet) { return gpu_ws_tag_screen_mask_quad(packet); }
int psx_mod_tag_radial_screen_mask_quad(uint32_t packet, float scale) {
    return gpu_ws_tag_radial_screen_mask_quad(packet, scale);
}
int psx_mod_tag_world_primitive(uint32_t packet, int flag) { return gpu_ws_tag_world_primitive(packet, flag); }

// The zeroed struct makes the result 0 if the query fills nothing in.
uint32_t psx_mod_display_width(void) {
    GpuDisplayInfo info{};
    gpu_get_display_info(&info);
    return info.width;
}

// Queries the display anew, so a width and a height read around a mode change may belong to
// different modes.
uint32_t psx_mod_display_height(void) {
    GpuDisplayInfo info{};
    gpu_get_display_info(&info);
    return info.height;
}

void psx_mod_set_adaptive_backdrop_preload(int on) { gpu_ws_set_adaptive_backdrop_preload(on); }

}  // extern "C"
