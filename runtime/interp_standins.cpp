// Least stand-ins for what the interpreter, the mixed dispatch and the precise
// slices use of components that are built elsewhere (interrupt controller and
// device schedule, instruction cache, overlay runtime, mod runtime, function
// trace, debug server, widescreen state). Each is weak so that the real
// implementation, or a test double, takes its place without further edits.
#include "runtime/interp_services.h"

#define PSX_STANDIN __attribute__((weak))

extern "C" {

// Interrupt controller registers: nothing raises a line until the memory map
// and the interrupt controller exist; the check never ran at a cycle.
// Device schedule: no device schedules an interrupt.

// Instruction cache: the model is off until the cache exists.

// Overlay runtime: no module is ever loaded.
PSX_STANDIN int overlay_loader_dispatch(CPUState* /*ctx*/, u32 /*target*/) { return 0; }
PSX_STANDIN int overlay_loader_call_native(CPUState* /*ctx*/, u32 /*target*/) { return 0; }
PSX_STANDIN int overlay_loader_is_candidate(u32 /*phys*/) { return 0; }
PSX_STANDIN u32 psx_overlay_resident_crc_at(u32 /*phys*/, u8* flag) {
    if (flag) *flag = 0;
    return 0;
}
PSX_STANDIN void overlay_loader_note_code_write(void) {}
PSX_STANDIN void overlay_loader_active_write_check(u32 /*addr*/, u32 /*len*/) {}
PSX_STANDIN void overlay_loader_revalidate(void) {}

// Mod runtime: no plug-in registers hooks.
PSX_STANDIN int g_psx_mod_function_entry_hooks = 0;
PSX_STANDIN int g_psx_mod_instruction_hooks = 0;
PSX_STANDIN int psx_mod_function_entry(CPUState* /*ctx*/, u32 /*target*/) { return 0; }
PSX_STANDIN void psx_mod_instruction(CPUState* /*ctx*/, u32 /*pc*/, u32 /*word*/) {}

// Function trace: the game start is not detected here.

// Debug server: never running.
PSX_STANDIN void debug_server_poll(void) {}
PSX_STANDIN void debug_server_wait_if_paused(void) {}

// Widescreen state: no site table is loaded and no margin applies, so every
// query answers "not a site" and every substitute is the value itself.
PSX_STANDIN int g_psx_ws_interp_sites = 0;
PSX_STANDIN int psx_ws_x_margin(void) { return 0; }
PSX_STANDIN int psx_ws_activation_margin(void) { return 0; }
PSX_STANDIN int psx_ws_auto_cull_on(void) { return 0; }
PSX_STANDIN int psx_ws_backdrop_preload(void) { return 0; }
PSX_STANDIN void psx_ws_backdrop_ring_note(u32, u32, s32, u32, u32, s32, s32, u32, u32, u32) {}
PSX_STANDIN u32 psx_ws_backdrop_value(u32 value, int, s32) { return value; }
PSX_STANDIN int psx_ws_cull_bltz(s32 x) { return x < 0; }
PSX_STANDIN int psx_ws_cull_bgez(s32 x) { return x >= 0; }
PSX_STANDIN int psx_ws_cull_slti(s32 x, s32 imm) { return x < imm; }
PSX_STANDIN int psx_ws_cull_slti_lower(s32 x, s32 imm) { return x < imm; }
PSX_STANDIN int psx_ws_cull_sltiu(u32 x, s32 imm) { return x < (u32)imm; }
PSX_STANDIN int psx_ws_cull_vxrange(u32 x, s32 imm) { return x < (u32)imm; }
PSX_STANDIN int psx_ws_cull_bltz_at(const u32*, u32, u32) { return 0; }
PSX_STANDIN int psx_ws_func_has_screen_cull(const u32*, u32) { return 0; }
PSX_STANDIN int psx_ws_cull_keep_site(u32, u32, u32, u32*) { return 0; }
PSX_STANDIN int psx_ws_cull_scale_site(u32, u32, u32, u32, u32*) { return 0; }
PSX_STANDIN int psx_ws_aspect_cone_site(CPUState*, u32, u32, u32, u32*) { return 0; }
PSX_STANDIN int psx_ws_angle_site(u32, u32, u32*) { return 0; }
PSX_STANDIN s32 psx_ws_depth_bound(s32 v) { return v; }
PSX_STANDIN s32 psx_ws_screen_x_bound(s32 v) { return v; }
PSX_STANDIN s32 psx_ws_player_x_bound(s32 v) { return v; }
PSX_STANDIN s32 psx_ws_plane_nx(s32 v) { return v; }
PSX_STANDIN s32 psx_ws_xclip_bound(s32 v) { return v; }
PSX_STANDIN s32 psx_ws_local_viewport_width(s32 v) { return v; }
PSX_STANDIN s32 psx_ws_clip_edge_x(s32 v, s32) { return v; }
PSX_STANDIN s32 psx_ws_clip_edge_width(void) { return 0; }
PSX_STANDIN s32 psx_ws_backdrop_x(s32 v) { return v; }
PSX_STANDIN int psx_ws_is_cull_bltz_site(u32) { return 0; }
PSX_STANDIN int psx_ws_is_cull_bgez_site(u32) { return 0; }
PSX_STANDIN int psx_ws_is_cull_branch_keep_site(u32) { return 0; }
PSX_STANDIN int psx_ws_is_cull_bias_site(u32) { return 0; }
PSX_STANDIN int psx_ws_is_cull_bias_lower_site(u32) { return 0; }
PSX_STANDIN int psx_ws_is_cull_depth_site(u32) { return 0; }
PSX_STANDIN int psx_ws_is_cull_slti_site(u32) { return 0; }
PSX_STANDIN int psx_ws_is_cull_slti_lower_site(u32) { return 0; }
PSX_STANDIN int psx_ws_is_cull_vxrange_site(u32) { return 0; }
PSX_STANDIN int psx_ws_is_cull_range_site(u32) { return 0; }
PSX_STANDIN int psx_ws_is_cull_negsub_site(u32) { return 0; }
PSX_STANDIN int psx_ws_is_cull_plane_nx_site(u32) { return 0; }
PSX_STANDIN int psx_ws_is_cull_xclip_load_site(u32) { return 0; }
PSX_STANDIN int psx_ws_is_cull_clip_edge_x_load_site(u32) { return 0; }
PSX_STANDIN int psx_ws_is_local_viewport_width_site(u32) { return 0; }
PSX_STANDIN int psx_ws_is_backdrop_site(u32) { return 0; }
PSX_STANDIN int psx_ws_is_cull_w_imm(s32) { return 0; }
PSX_STANDIN int psx_ws_is_signed_x_bound_site(u32, u32) { return 0; }
PSX_STANDIN int psx_ws_nclip_branch(u32, u32, u32, int taken) { return taken; }
PSX_STANDIN int psx_ws_masked_reject_site(u32, u32, u32, int taken) { return taken; }

}  // extern "C"

