// The internal resolution setting (see internal_resolution.h). The presets and
// the request parser live with the configuration values.
#include "host/present/internal_resolution.h"

#include <algorithm>
#include <cstdint>

#include "config/game/runtime_config.h"
#include "host/services/host_services.h"
#include "host/services/mods_services.h"
#include "host/startup/video_settings.h"
#include "platform/sdl3/sdl3_video.h"

bool g_video_hidpi_window = false;

// The label belongs to the preset table, so callers must not free it. A line count that is not a
// preset gives null.
const char* psx_ir_label_for(int value) {
    for (const PsxIrPreset& p : k_psx_ir_presets)
        if (p.lines == value) return p.label;
    return nullptr;
}

// Returns thousandths, or 0 for anything invalid: "1.5x" gives 1500 and "2" gives 2000, while
// "1.", ".5" and "4.001" give 0.
int psx_ss_parse_milli(const char* text) {
    if (!text) return 0;
    const char* s = text;
    int whole = 0;
    if (*s < '0' || *s > '9') return 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        whole = whole * 10 + (*s - '0');
        // Stops long digit strings before they can overflow the int.
        if (whole > 100) return 0;
    }
    int fraction = 0;
    if (*s == '.') {
        ++s;
        if (*s < '0' || *s > '9') return 0;
        int digits = 0;
        // Digits after the third are checked but dropped, so "1.2345" gives 1234. The loop below
        // pads short fractions, turning the 5 of "1.5" into 500.
        for (; *s >= '0' && *s <= '9'; ++s, ++digits)
            if (digits < 3) fraction = fraction * 10 + (*s - '0');
        for (; digits < 3; ++digits) fraction *= 10;
    }
    if (*s == 'x' || *s == 'X') ++s;
    if (*s != '\0') return 0;
    const int milli = whole * 1000 + fraction;
    return (milli >= 1000 && milli <= 4000) ? milli : 0;
}

int psx_resolve_internal_scale_ss(int value, int ref_lines, int display_lines, int max_scale, int ss_milli) {
    // 64-bit arithmetic keeps the products with the supersampling factor from overflowing.
    const int64_t reference = ref_lines > 0 ? ref_lines : 240;
    const int64_t s = std::clamp(ss_milli, 1000, 4000);
    if (value != -1 && value < 2) return 1;
    int64_t target = value == -1 ? display_lines : value;
    if (s > 1000) {
        if (value == -1) {
            // An unknown display height stays at or below zero and so ends at scale 1.
            if (display_lines > 0) target = (s * target + 999) / 1000;
        } else {
            // Rounds up to whole lines, with the result capped at 34560.
            target = s * target > 34560000 ? 34560 : (s * target + 999) / 1000;
        }
    }
    if (target <= reference) return 1;
    // Rounds up to cover the target. 1080 lines at 1500 become 1620, and over 240 reference lines
    // (1620 + 239) / 240 = 7, which a maximum of 4 then reduces to 4.
    const int64_t scale = (target + reference - 1) / reference;
    return (int)std::max<int64_t>(1, std::min<int64_t>(scale, max_scale));
}

// The environment wins over a mod's request, and that over the configured value. 0 means no choice
// at each stage, while -1 (the display) is a choice and ends the search.
int psx_effective_internal_resolution() {
    int value = g_video_internal_res_env;
    if (value == 0) value = psx_mod_internal_resolution_request();
    if (value == 0) value = g_video_internal_res;
    return value;
}

void apply_internal_resolution(int display_lines) {
    const int value = psx_effective_internal_resolution();
    // With no choice made anywhere, g_video_scale keeps the value it already has.
    if (value == 0) return;
    g_video_scale = psx_resolve_internal_scale_ss(value, g_video_ref_lines, display_lines,
                                                  g_video_renderer == 1 ? 32 : 4, g_video_ss_milli);
}

void psx_video_resolution_info(int* value, int* ref_lines, int* requested_scale, bool* hidpi, int* window_w,
                               int* window_h, int* pixel_w, int* pixel_h) {
    if (value) *value = psx_effective_internal_resolution();
    if (ref_lines) *ref_lines = g_video_ref_lines;
    if (requested_scale) *requested_scale = g_video_requested_scale;
    if (hidpi) *hidpi = g_video_hidpi_window;
    // Without a window all four sizes are reported as 0. Window and pixel sizes are asked for
    // separately because they can differ on high-density displays.
    int w = 0, h = 0, pw = 0, ph = 0;
    if (sdl_window) {
        SDL_GetWindowSize(sdl_window, &w, &h);
        SDL_GetWindowSizeInPixels(sdl_window, &pw, &ph);
    }
    if (window_w) *window_w = w;
    if (window_h) *window_h = h;
    if (pixel_w) *pixel_w = pw;
    if (pixel_h) *pixel_h = ph;
}
