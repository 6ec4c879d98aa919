// Planning of render passes: the phase planner, the cost model, the budget,
// the three generation slots of pass images and their phase selection.
#pragma once

#include <cstdint>

#include "renderer/gl/gl_api.h"
#include "renderer/passes/pass_records.h"

struct RenderPassPlanInput {
    double first;   // next present time (ticks)
    double step;    // present period (ticks), > 0
    double base;    // window start (ticks)
    double window;  // window length (ticks), > 0
    double cost;    // price of one pass (ticks); <= 0 unknown
    double budget;  // ticks available; < 0 unlimited
    uint32_t max;   // most passes allowed, > 0
};

struct RenderPassCostModel {
    double estimate;
    double samples[3];
    uint32_t sample_count;
    uint32_t skipped;
    uint32_t plans_since;
    uint32_t interval;  // 0 means 30
    double previous;
};

// One generation of pass images: the base image (phase 0) and one per kept pass.
struct PassGeneration {
    uint32_t open, sealed;
    uint64_t order;
    uint64_t guest_cycle;
    int32_t cap_x, cap_y, cap_w, cap_h;
    int32_t pass_x, pass_y, pass_w, pass_h;
    int32_t tex_w, tex_h;
    uint32_t wide;
    uint32_t count;
    uint32_t phases[17];
    uint32_t period;
    uint32_t flip_shown;
    double window_start, window_length;
};


// The slots, shared with frame blending (which seals, promotes and shows them).
// The last plan: counts, then times in ms, then candidates and passes.
void pass_plan_diag_copy(RenderPassPlanDiag* out);

extern PassGeneration s_pgen[3];
extern GLuint s_pgen_tex[3][17];
extern uint32_t s_pgen_alloc_n[3];
extern int32_t s_pgen_alloc_w[3], s_pgen_alloc_h[3];
extern int s_pgen_cur, s_pgen_write;
extern uint64_t s_pgen_order;
extern uint64_t s_pgen_promotions, s_pgen_unmatched;
extern char s_pdump_dir[400];
extern int s_pdump_left;
extern int s_pass_flip_shown;
// Frame blending's pending promotion (pass_promote.cpp): the slot marked at
// the last new guest flip (-1 none) and the order of the generation it held,
// and the serial of the next dumped generation.
extern int s_pgen_promote;
extern uint64_t s_pgen_promote_order;
extern uint64_t s_pdump_generation;
extern uint64_t s_pass_allocs, s_pass_allocs_begin;
extern double s_pass_ticks_total;  // pass time of the running source interval

uint32_t render_pass_plan_phases(const RenderPassPlanInput* plan, uint32_t* out, uint32_t* candidates);
int render_pass_generation_write(int current, uint32_t open_mask, const uint64_t* orders, int n);
int render_pass_generation_oldest(uint32_t mask, const uint64_t* orders, int n);
int render_pass_gen_flip_matches(int flag, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
                                 uint32_t b1, uint32_t b2, uint32_t b3, uint32_t b4, uint32_t b5);
int render_pass_select(const uint32_t* phases, uint32_t count, double x, int* lo, int* hi, double* t);
int render_pass_gen_select(const uint32_t* phases, uint32_t count, double x, int* lo, int* hi, double* t);
int render_pass_gen_select_mode(const uint32_t* phases, uint32_t count, double x, int hold, int* lo, int* hi,
                                double* t);
double render_pass_ema(double old, double x);
void render_pass_cost_add(RenderPassCostModel* model, double ticks, int allocated);
double render_pass_cost_estimate(const RenderPassCostModel* model);
int render_pass_cost_note_plan(RenderPassCostModel* model);
double render_pass_budget(double idle, double pass, double window, double fraction);

// The image limit M for captures of w x h texels (three slots of RGBA8 images
// within 256 MiB, at most 17), and the budget percentage of
// PSX_RENDER_PASS_BUDGET (5..100, else 80), read once.
uint32_t render_pass_image_limit(int w, int h);
int render_pass_budget_pct();

int gl_renderer_pass_ready();
int gl_renderer_pass_force_refuse(int flag);
int pass_force_refused();  // PSX_RENDER_PASS_REFUSE read once unless overridden
int pass_gen_reserve(int slot, uint32_t count, int w, int h);
int pass_gen_present(uint64_t tick);
void gl_renderer_pass_diag(uint64_t out[10]);
uint64_t gl_renderer_pass_image_textures(uint64_t* bytes);
int gl_renderer_pass_dump_arm(const char* directory, int count);
