// The widescreen port: what the machine core (interpreter, code-site
// recognition, GTE enhancements, precise-geometry settings) calls in the GPU's
// widescreen and precise-geometry layer, which sits on a floor above it. The GPU
// library fills the table in as the program starts (gpu/ws_port_install.cpp).
//
// The interpreter and the GTE ask most entries on their hot paths, so those
// entries are never null: until the GPU layer fills them they hold the answers
// of a machine with no widescreen layer (k_widescreen_port_empty): no site table
// is loaded and no margin applies, so every query answers "not a site", every
// substitute is the value itself, and the 4:3 decision is "widescreen off". A
// call is one load and an indirect call. The two settings entries at the end
// may be null.
#pragma once

#include <cstdint>

struct CPUState;

struct WidescreenPort {
    // The margin in pixels added on each side of the 4:3 screen (0), and the
    // margin plus the activation guard (0).
    int (*x_margin)();
    int (*activation_margin)();
    // Non-zero while the automatic cull recognition is on (0).
    int (*auto_cull_on)();
    // Non-zero while the native-wide backdrop preload applies (0).
    int (*backdrop_preload)();
    // Records one backdrop substitution in the backdrop ring (nothing).
    void (*backdrop_ring_note)(uint32_t pc, uint32_t kind, int32_t param, uint32_t operand, uint32_t result, int32_t a,
                               int32_t b, uint32_t c, uint32_t d, uint32_t e);
    // The backdrop's substitute for `value` (the value).
    int (*backdrop_value)(uint32_t value, int right, int32_t width);
    // The cull decisions widened by the margin (the guest's own comparison).
    int (*cull_bltz)(int32_t x);
    int (*cull_bgez)(int32_t x);
    int (*cull_slti)(int32_t x, int32_t imm);
    int (*cull_slti_lower)(int32_t x, int32_t imm);
    int (*cull_sltiu)(uint32_t x, int32_t imm);
    int (*cull_vxrange)(uint32_t x, int32_t imm);
    // The automatic cull recognition over a window of guest code words: the
    // BLTZ at word `n` is a screen cull; the window holds one (0).
    int (*cull_bltz_at)(const uint32_t* words, uint32_t count, uint32_t n);
    int (*func_has_screen_cull)(const uint32_t* words, uint32_t count);
    // Site-keyed substitutes: non-zero (and *out set) when `pc` holding `word`
    // is such a site (0).
    int (*cull_keep_site)(uint32_t pc, uint32_t word, uint32_t result, uint32_t* out);
    int (*cull_scale_site)(uint32_t pc, uint32_t word, uint32_t a, uint32_t b, uint32_t* out);
    int (*aspect_cone_site)(CPUState* ctx, uint32_t pc, uint32_t word, uint32_t result, uint32_t* out);
    int (*angle_site)(uint32_t pc, uint32_t word, uint32_t* out);
    // Value substitutes at the sites below (the value).
    int32_t (*depth_bound)(int32_t v);
    int32_t (*screen_x_bound)(int32_t v);
    int32_t (*player_x_bound)(int32_t v);
    int32_t (*plane_nx)(int32_t v);
    int32_t (*xclip_bound)(int32_t v);
    int32_t (*local_viewport_width)(int32_t v);
    int32_t (*clip_edge_x)(int32_t v, int32_t width);
    int32_t (*backdrop_x)(int32_t v);
    // The screen width the clip-edge loads compare against (320).
    int32_t (*clip_edge_width)();
    // Whether physical `pc` is in one of the site tables (0).
    int (*is_cull_bltz_site)(uint32_t pc);
    int (*is_cull_bgez_site)(uint32_t pc);
    int (*is_cull_branch_keep_site)(uint32_t pc);
    int (*is_cull_bias_site)(uint32_t pc);
    int (*is_cull_bias_lower_site)(uint32_t pc);
    int (*is_cull_depth_site)(uint32_t pc);
    int (*is_cull_slti_site)(uint32_t pc);
    int (*is_cull_slti_lower_site)(uint32_t pc);
    int (*is_cull_vxrange_site)(uint32_t pc);
    int (*is_cull_range_site)(uint32_t pc);
    int (*is_cull_negsub_site)(uint32_t pc);
    int (*is_cull_plane_nx_site)(uint32_t pc);
    int (*is_cull_xclip_load_site)(uint32_t pc);
    int (*is_cull_clip_edge_x_load_site)(uint32_t pc);
    int (*is_local_viewport_width_site)(uint32_t pc);
    int (*is_backdrop_site)(uint32_t pc);
    int (*is_signed_x_bound_site)(uint32_t pc, uint32_t word);
    // Whether `imm` is one of the screen widths the automatic cull compares with (0).
    int (*is_cull_w_imm)(int32_t imm);
    // The branch decisions at the NCLIP and masked-reject sites (`taken`).
    int (*nclip_branch)(uint32_t pc, uint32_t word, uint32_t rs_value, int taken);
    int (*masked_reject_site)(uint32_t pc, uint32_t word, uint32_t rs_value, int taken);
    // The GTE's side: the picture is presented 4:3 this frame (0); precise
    // NCLIP is on (0); `n` vertices were projected (nothing).
    int (*present_native_43)();
    int (*precise_nclip_enabled)();
    void (*note_gte_project)(int n);
    // Settings. May be null. The precise vertices are re-derived from every
    // user of them (empty: the caller switches them on with geometry
    // correction, their one user without the GPU layer); perspective-correct
    // texturing is switched (empty: nothing).
    void (*pgxp_rederive_enable)();
    void (*texture_correction_set)(int on);
};

extern WidescreenPort g_widescreen_port;
// The entries the table holds until the GPU layer fills it.
extern const WidescreenPort k_widescreen_port_empty;

// A word the GPU layer writes and the interpreter reads on its hot path:
// non-zero while any site table is loaded or an automatic hook is on; the
// interpreter asks the site entries only then. Zero until the GPU layer sets it.
extern "C" int g_psx_ws_interp_sites;

inline int ws_port_x_margin() { return g_widescreen_port.x_margin(); }
inline int ws_port_activation_margin() { return g_widescreen_port.activation_margin(); }
inline int ws_port_auto_cull_on() { return g_widescreen_port.auto_cull_on(); }
inline int ws_port_backdrop_preload() { return g_widescreen_port.backdrop_preload(); }
inline void ws_port_backdrop_ring_note(uint32_t pc, uint32_t kind, int32_t param, uint32_t operand, uint32_t result,
                                       int32_t a, int32_t b, uint32_t c, uint32_t d, uint32_t e) {
    g_widescreen_port.backdrop_ring_note(pc, kind, param, operand, result, a, b, c, d, e);
}
inline int ws_port_backdrop_value(uint32_t value, int right, int32_t width) {
    return g_widescreen_port.backdrop_value(value, right, width);
}
inline int ws_port_cull_bltz(int32_t x) { return g_widescreen_port.cull_bltz(x); }
inline int ws_port_cull_bgez(int32_t x) { return g_widescreen_port.cull_bgez(x); }
inline int ws_port_cull_slti(int32_t x, int32_t imm) { return g_widescreen_port.cull_slti(x, imm); }
inline int ws_port_cull_slti_lower(int32_t x, int32_t imm) { return g_widescreen_port.cull_slti_lower(x, imm); }
inline int ws_port_cull_sltiu(uint32_t x, int32_t imm) { return g_widescreen_port.cull_sltiu(x, imm); }
inline int ws_port_cull_vxrange(uint32_t x, int32_t imm) { return g_widescreen_port.cull_vxrange(x, imm); }
inline int ws_port_cull_bltz_at(const uint32_t* words, uint32_t count, uint32_t n) {
    return g_widescreen_port.cull_bltz_at(words, count, n);
}
inline int ws_port_func_has_screen_cull(const uint32_t* words, uint32_t count) {
    return g_widescreen_port.func_has_screen_cull(words, count);
}
inline int ws_port_cull_keep_site(uint32_t pc, uint32_t word, uint32_t result, uint32_t* out) {
    return g_widescreen_port.cull_keep_site(pc, word, result, out);
}
inline int ws_port_cull_scale_site(uint32_t pc, uint32_t word, uint32_t a, uint32_t b, uint32_t* out) {
    return g_widescreen_port.cull_scale_site(pc, word, a, b, out);
}
inline int ws_port_aspect_cone_site(CPUState* ctx, uint32_t pc, uint32_t word, uint32_t result, uint32_t* out) {
    return g_widescreen_port.aspect_cone_site(ctx, pc, word, result, out);
}
inline int ws_port_angle_site(uint32_t pc, uint32_t word, uint32_t* out) {
    return g_widescreen_port.angle_site(pc, word, out);
}
inline int32_t ws_port_depth_bound(int32_t v) { return g_widescreen_port.depth_bound(v); }
inline int32_t ws_port_screen_x_bound(int32_t v) { return g_widescreen_port.screen_x_bound(v); }
inline int32_t ws_port_player_x_bound(int32_t v) { return g_widescreen_port.player_x_bound(v); }
inline int32_t ws_port_plane_nx(int32_t v) { return g_widescreen_port.plane_nx(v); }
inline int32_t ws_port_xclip_bound(int32_t v) { return g_widescreen_port.xclip_bound(v); }
inline int32_t ws_port_local_viewport_width(int32_t v) { return g_widescreen_port.local_viewport_width(v); }
inline int32_t ws_port_clip_edge_x(int32_t v, int32_t width) { return g_widescreen_port.clip_edge_x(v, width); }
inline int32_t ws_port_backdrop_x(int32_t v) { return g_widescreen_port.backdrop_x(v); }
inline int32_t ws_port_clip_edge_width() { return g_widescreen_port.clip_edge_width(); }
inline int ws_port_is_cull_bltz_site(uint32_t pc) { return g_widescreen_port.is_cull_bltz_site(pc); }
inline int ws_port_is_cull_bgez_site(uint32_t pc) { return g_widescreen_port.is_cull_bgez_site(pc); }
inline int ws_port_is_cull_branch_keep_site(uint32_t pc) { return g_widescreen_port.is_cull_branch_keep_site(pc); }
inline int ws_port_is_cull_bias_site(uint32_t pc) { return g_widescreen_port.is_cull_bias_site(pc); }
inline int ws_port_is_cull_bias_lower_site(uint32_t pc) { return g_widescreen_port.is_cull_bias_lower_site(pc); }
inline int ws_port_is_cull_depth_site(uint32_t pc) { return g_widescreen_port.is_cull_depth_site(pc); }
inline int ws_port_is_cull_slti_site(uint32_t pc) { return g_widescreen_port.is_cull_slti_site(pc); }
inline int ws_port_is_cull_slti_lower_site(uint32_t pc) { return g_widescreen_port.is_cull_slti_lower_site(pc); }
inline int ws_port_is_cull_vxrange_site(uint32_t pc) { return g_widescreen_port.is_cull_vxrange_site(pc); }
inline int ws_port_is_cull_range_site(uint32_t pc) { return g_widescreen_port.is_cull_range_site(pc); }
inline int ws_port_is_cull_negsub_site(uint32_t pc) { return g_widescreen_port.is_cull_negsub_site(pc); }
inline int ws_port_is_cull_plane_nx_site(uint32_t pc) { return g_widescreen_port.is_cull_plane_nx_site(pc); }
inline int ws_port_is_cull_xclip_load_site(uint32_t pc) { return g_widescreen_port.is_cull_xclip_load_site(pc); }
inline int ws_port_is_cull_clip_edge_x_load_site(uint32_t pc) {
    return g_widescreen_port.is_cull_clip_edge_x_load_site(pc);
}
inline int ws_port_is_local_viewport_width_site(uint32_t pc) {
    return g_widescreen_port.is_local_viewport_width_site(pc);
}
inline int ws_port_is_backdrop_site(uint32_t pc) { return g_widescreen_port.is_backdrop_site(pc); }
inline int ws_port_is_signed_x_bound_site(uint32_t pc, uint32_t word) {
    return g_widescreen_port.is_signed_x_bound_site(pc, word);
}
inline int ws_port_is_cull_w_imm(int32_t imm) { return g_widescreen_port.is_cull_w_imm(imm); }
inline int ws_port_nclip_branch(uint32_t pc, uint32_t word, uint32_t rs_value, int taken) {
    return g_widescreen_port.nclip_branch(pc, word, rs_value, taken);
}
inline int ws_port_masked_reject_site(uint32_t pc, uint32_t word, uint32_t rs_value, int taken) {
    return g_widescreen_port.masked_reject_site(pc, word, rs_value, taken);
}
inline int ws_port_present_native_43() { return g_widescreen_port.present_native_43(); }
inline int ws_port_precise_nclip_enabled() { return g_widescreen_port.precise_nclip_enabled(); }
inline void ws_port_note_gte_project(int n) { g_widescreen_port.note_gte_project(n); }
// Non-zero when the GPU layer re-derived the precise vertices; 0 when the entry
// is empty and the caller decides alone.
inline int ws_port_pgxp_rederive_enable() {
    if (!g_widescreen_port.pgxp_rederive_enable) return 0;
    g_widescreen_port.pgxp_rederive_enable();
    return 1;
}
inline void ws_port_texture_correction_set(int on) {
    if (g_widescreen_port.texture_correction_set) g_widescreen_port.texture_correction_set(on);
}
