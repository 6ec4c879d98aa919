// Widescreen code sites that the interpreter computes from the guest code
// itself (automatic cull sites, clip-edge loads, backdrop sites with their
// backward data-flow tests), and the draw-distance clamp table.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

bool ws_cull_bltz_site(u32 pc);
bool ws_cull_site(u32 pc);
u32 ws_clip_edge_load(u32 pc, u32 value);
bool psx_ws_bd_constant(u32 index, u32 floor, u32 reg, u32 depth, u32* out);
bool psx_ws_bd_camera(u32 index, u32 floor, u32 reg, u32 depth);

// Backdrop site of the instruction at pc (ADDI, ADDIU, ADDU, OR): kind 0 none,
// 1 or 2, with its parameter; cached per PC, code generation and word.
u32 ws_backdrop_site_kind(u32 pc, u32 word, s32* param);
// Applies a backdrop value to the instruction when pc is a backdrop site;
// true when it did (the instruction is then complete).
bool ws_backdrop_apply(CPUState* ctx, u32 pc, u32 word);
extern int g_ws_bd_from_interp;
extern u32 g_ws_backdrop_lo, g_ws_backdrop_hi;

// Draw-distance clamp.
struct PsxDrawDistanceSite {
    u32 pc;    // physical guest PC
    u32 word;  // instruction word expected there
    u32 reg;   // 0-31
    s32 max;
};
extern int g_psx_draw_distance_clamp;
extern int g_psx_draw_distance_clamp_live;
int psx_draw_distance_set_clamp_sites(const PsxDrawDistanceSite* sites, int count);
u32 psx_draw_distance_clamp_site_count(void);
const PsxDrawDistanceSite* psx_draw_distance_clamp_find(u32 pc, u32 word);
int site_cmp(const void* a, const void* b);
void psx_mod_set_draw_distance_clamp(int enabled);
bool psx_mod_draw_distance_clamp_enabled(void);
// Before the instruction at pc runs: clamps the site's register when live.
void psx_draw_distance_clamp_apply(CPUState* ctx, u32 pc, u32 word);

}  // extern "C"
