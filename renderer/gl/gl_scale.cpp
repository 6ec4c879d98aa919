// The internal-scale rule (see gl_scale.h).
#include "renderer/gl/gl_scale.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

uint64_t gl_vram_budget_mb(const char* text) {
    constexpr uint64_t k_default = 2048;
    if (!text || !*text) return k_default;
    uint64_t value = 0;
    const char* p = text;
    // Digits are taken while the running value is at most 16777216; a digit
    // left over after that, or any other character, refuses the text.
    while (*p >= '0' && *p <= '9' && value <= 16777216u) {
        value = value * 10 + (uint64_t)(*p - '0');
        ++p;
    }
    if (*p != '\0') return k_default;
    return value;
}

GlScaleDecision gl_scale_decide(const GlScaleInputs& in) {
    GlScaleDecision d;
    int max_dim = 0;
    for (int limit : in.limits)
        if (limit > 0 && (max_dim == 0 || limit < max_dim)) max_dim = limit;
    if (in.max_dim) {
        const int env = std::atoi(in.max_dim);
        if (env > 0 && (max_dim == 0 || env <= max_dim)) max_dim = env;
    }
    d.gl_max_dim = max_dim;
    const uint64_t budget_mb = gl_vram_budget_mb(in.budget_mb);
    d.vram_budget = budget_mb * 1048576u;

    int c = in.request;
    if (c > 32) {
        c = 32;
        d.clamp_reason |= GL_CLAMP_CEILING;
    }
    if (c < 1) c = 1;
    int s = 1;
    if (c > 1) {
        for (int cand = c; cand >= 2; --cand) {
            const bool too_wide = max_dim > 0 && 1024LL * cand > max_dim;
            const bool over_budget = d.vram_budget > 0 && (uint64_t)cand * cand * 4 * 1048576u > d.vram_budget;
            if (!too_wide && !over_budget) {
                s = cand;
                break;
            }
            if (too_wide) d.clamp_reason |= GL_CLAMP_TEXTURE_LIMIT;
            if (over_budget) d.clamp_reason |= GL_CLAMP_MEMORY_BUDGET;
        }
    }
    d.hr_scale = d.out_scale = s;

    int w = 1;
    for (int cand = c; cand >= 2; --cand) {
        const bool fits_dim = max_dim <= 0 || 512LL * cand <= max_dim;
        const bool fits_budget = d.vram_budget == 0 || (uint64_t)cand * cand * 1310720u <= d.vram_budget;
        if (fits_dim && fits_budget) {
            w = cand;
            break;
        }
    }
    d.window_scale = w;

    const char* hw = in.hires_window;
    bool use_window;
    if (hw && hw[0] == '0')
        use_window = false;
    else if (hw && hw[0] == '1')
        use_window = w >= 2;
    else
        use_window = w >= 2 && w > s;

    char line[512];
    if (use_window) {
        std::snprintf(line, sizeof line,
                      "quillomar: GL internal scale %dx: the full-VRAM surface stops at %dx here (GPU max texture %d, "
                      "budget %llu MiB); keeping VRAM at 1x and the displayed area at %dx (high-resolution window)\n",
                      in.request, s, max_dim, (unsigned long long)budget_mb, w);
        d.message = line;
        d.hiw = true;
        d.out_scale = w;
        d.hr_scale = 1;
        d.clamp_reason = w < in.request ? GL_CLAMP_TEXTURE_LIMIT : 0;
    } else if (s != in.request) {
        std::snprintf(line, sizeof line,
                      "quillomar: GL internal scale %dx clamped to %dx (%s%s%s; GPU max texture %d, budget %llu MiB)\n",
                      in.request, s, (d.clamp_reason & GL_CLAMP_TEXTURE_LIMIT) ? "texture limit " : "",
                      (d.clamp_reason & GL_CLAMP_MEMORY_BUDGET) ? "memory budget " : "",
                      (d.clamp_reason & GL_CLAMP_CEILING) ? "ceiling " : "", max_dim, (unsigned long long)budget_mb);
        d.message = line;
    }
    return d;
}
