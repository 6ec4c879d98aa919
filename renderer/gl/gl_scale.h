// The choice of the internal scale: how large the VRAM surface may be on this
// driver and within the memory budget, and whether the high-resolution-window
// mode (VRAM at 1x, the displayed area at a window scale) is used instead.
// Pure: the driver limits and the environment texts are inputs.
#pragma once

#include <cstdint>
#include <string>

enum GlScaleClampReason { GL_CLAMP_TEXTURE_LIMIT = 1, GL_CLAMP_MEMORY_BUDGET = 2, GL_CLAMP_CEILING = 4 };

struct GlScaleInputs {
    int request = 1;                  // the requested internal scale
    int limits[4] = {0, 0, 0, 0};     // max texture, max renderbuffer, both viewport dimensions
    const char* max_dim = nullptr;    // PSX_GL_MAX_DIM (null: unset)
    const char* budget_mb = nullptr;  // PSX_GL_VRAM_BUDGET_MB
    const char* hires_window = nullptr;  // PSX_GL_HIRES_WINDOW
};

struct GlScaleDecision {
    int gl_max_dim = 0;         // largest accepted surface dimension, 0 unknown
    uint64_t vram_budget = 0;   // bytes, 0 no budget
    int hr_scale = 1;           // scale of the full-VRAM surface
    int out_scale = 1;          // scale of the displayed area
    int window_scale = 1;       // the high-resolution-window scale W (below 2: none)
    bool hiw = false;           // high-resolution-window mode
    int clamp_reason = 0;       // GlScaleClampReason bits
    std::string message;        // the line to print (empty: none)
};

// Budget in MiB from PSX_GL_VRAM_BUDGET_MB: digits only, 2048 when unset,
// empty or refused, 0 for no budget.
uint64_t gl_vram_budget_mb(const char* text);

GlScaleDecision gl_scale_decide(const GlScaleInputs& in);
