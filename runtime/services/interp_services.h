// What the interpreter, the mixed dispatch and the precise slices call in other
// components (interrupt controller, device schedule, instruction cache, overlay
// runtime, mod runtime, function trace, debug server, widescreen state). The
// overlay runtime and the mod runtime are reached through their ports
// (trace/overlay_port.h, trace/mods_port.h).
#pragma once

#include "runtime/cpu/cpu_state.h"
// The overlay runtime and the mod runtime's plug-in hooks (counts of registered
// hooks; 0 = skip the calls) are reached through their ports.
#include "trace/mods_port.h"
#include "trace/overlay_port.h"

extern "C" {

// Interrupt controller (its registers are storage of the memory map) and the
// device schedule.
extern u32 i_stat;  // interrupt status, bits 0-10
extern u32 i_mask;  // interrupt mask, bits 0-10
int psx_interrupts_checked_at_current_cycle(u32 pc);
u32 cycles_to_next_event(void);

// The BIOS ROM image (512 KB) of the memory map.
u8* memory_get_bios_rom_ptr(void);

// Instruction cache model: -1 undecided, 0 off, 1 on; 256 lines x 4 tag words.
extern int g_psx_icache_active;
extern u32 g_psx_icache_tv[1024];
void psx_icache_fetch_miss(CPUState* ctx, u32 address);

// Function trace and segment misses. fntrace_maybe_mark_game_started acts only
// while g_fntrace_game_start_awaited is set (the game's entry is known and the
// game has not started), so a caller may skip the call while it is clear.
extern int g_fntrace_game_start_awaited;
void fntrace_maybe_mark_game_started(CPUState* ctx, u32 target);
u32 psx_segment_miss_note(u32 addr, int (*test)(u32), u32 ra, u32 sp, u32 frame);

// Precise geometry: the hooks of guest_hooks.h are called only while tracking
// is active.
extern int g_pgxp_active;

// Widescreen state (GPU core). The interpreter asks these only while
// g_psx_ws_interp_sites is non-zero: the widescreen component sets it while
// any site table is loaded or an automatic hook is on.
extern int g_psx_ws_interp_sites;
int psx_ws_x_margin(void);
int psx_ws_activation_margin(void);
int psx_ws_auto_cull_on(void);
int psx_ws_backdrop_preload(void);
void psx_ws_backdrop_ring_note(u32 pc, u32 kind, s32 param, u32 operand, u32 result, s32 a, s32 b, u32 c, u32 d,
                               u32 e);
int psx_ws_backdrop_value(u32 value, int right, s32 width);
int psx_ws_cull_bltz(s32 x);
int psx_ws_cull_bgez(s32 x);
int psx_ws_cull_slti(s32 x, s32 imm);
int psx_ws_cull_slti_lower(s32 x, s32 imm);
int psx_ws_cull_sltiu(u32 x, s32 imm);
int psx_ws_cull_vxrange(u32 x, s32 imm);
int psx_ws_cull_bltz_at(const u32* words, u32 count, u32 n);
int psx_ws_func_has_screen_cull(const u32* words, u32 count);
int psx_ws_cull_keep_site(u32 pc, u32 word, u32 result, u32* out);
int psx_ws_cull_scale_site(u32 pc, u32 word, u32 a, u32 b, u32* out);
int psx_ws_aspect_cone_site(CPUState* ctx, u32 pc, u32 word, u32 result, u32* out);
int psx_ws_angle_site(u32 pc, u32 word, u32* out);
s32 psx_ws_depth_bound(s32 v);
s32 psx_ws_screen_x_bound(s32 v);
s32 psx_ws_player_x_bound(s32 v);
s32 psx_ws_plane_nx(s32 v);
s32 psx_ws_xclip_bound(s32 v);
s32 psx_ws_local_viewport_width(s32 v);
s32 psx_ws_clip_edge_x(s32 v, s32 width);
s32 psx_ws_clip_edge_width(void);
s32 psx_ws_backdrop_x(s32 v);
int psx_ws_is_cull_bltz_site(u32 pc);
int psx_ws_is_cull_bgez_site(u32 pc);
int psx_ws_is_cull_branch_keep_site(u32 pc);
int psx_ws_is_cull_bias_site(u32 pc);
int psx_ws_is_cull_bias_lower_site(u32 pc);
int psx_ws_is_cull_depth_site(u32 pc);
int psx_ws_is_cull_slti_site(u32 pc);
int psx_ws_is_cull_slti_lower_site(u32 pc);
int psx_ws_is_cull_vxrange_site(u32 pc);
int psx_ws_is_cull_range_site(u32 pc);
int psx_ws_is_cull_negsub_site(u32 pc);
int psx_ws_is_cull_plane_nx_site(u32 pc);
int psx_ws_is_cull_xclip_load_site(u32 pc);
int psx_ws_is_cull_clip_edge_x_load_site(u32 pc);
int psx_ws_is_local_viewport_width_site(u32 pc);
int psx_ws_is_backdrop_site(u32 pc);
int psx_ws_is_cull_w_imm(s32 imm);
int psx_ws_is_signed_x_bound_site(u32 pc, u32 word);
int psx_ws_nclip_branch(u32 pc, u32 word, u32 rs_value, int taken);
int psx_ws_masked_reject_site(u32 pc, u32 word, u32 rs_value, int taken);

}  // extern "C"
