// Once per frame the video timing calls gpu_vblank_tick; this file also turns
// the display registers into a GpuDisplayInfo and reads display pixels.
#include "gpu/gpu_display.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdlib>

#include "gpu/gpu_internal.h"
#include "gpu/gpu_state.h"
#include "gpu/neighbour_services.h"
#include "gpu/runtime_services.h"
#include "gpu/sw_worker.h"

// Exclusive right edge, in 16-bit VRAM columns, of the uploaded 24-bit picture; 0 means that no
// span is known. gpu_depth24_rgb_limit reads it.
int32_t s_d24_upload_x1 = 0;
int32_t s_d24_present_hold = 0;
int32_t s_d24_prev_disp_h = 0;

SplitTrace split_trace_this = {};
// VBlanks since each half was last seen. The ages stop at 255, which therefore also stands for
// "not seen at this display size".
uint8_t split_recent_left_age = 255, split_recent_right_age = 255;
uint16_t split_recent_display_w = 0, split_recent_display_h = 0;

// The minimum starts at the top of the range and the maximum at the bottom, so that the first
// sample replaces both.
int32_t g_doff_min_this = 0x7FFFFFFF, g_doff_max_this = -0x7FFFFFFF, g_doff_cnt_this = 0;
int32_t g_doff_min_last = 0, g_doff_max_last = 0, g_doff_cnt_last = 0;

namespace {
GpuVblankCallback vblank_callback = nullptr;
// A flag, not a counter: several VBlanks before a flush end up as one present.
uint8_t s_present_pending = 0;
uint8_t s_flushing_present = 0;

int s_screen_kind_cfg = 0;
ColorLut* s_screen_lut = nullptr;
int s_screen_lut_init = 0;

// Guest positions at which a deferred present must not run (netplay only).
constexpr uint32_t k_no_present_pc_a = 0x8006CD54u;
constexpr uint32_t k_no_present_pc_b = 0x800768C8u;

// Chooses the colour model anew: a name in PSX_SCREEN that is recognised wins over the configured
// kind. Kind 0 and a table that changes nothing both leave the pointer null, so readers need to
// test just the pointer to know that the plain expansion applies.
void rebuild_screen_lut() {
    if (s_screen_lut) {
        core_host_color_lut_destroy(s_screen_lut);
        s_screen_lut = nullptr;
    }
    int kind = s_screen_kind_cfg;
    if (const char* env = std::getenv("PSX_SCREEN")) {
        int named = 0;
        if (core_host_screen_kind_from_name(env, &named)) kind = named;
    }
    if (kind != 0) {
        const ColorLutParams params{kind, -1.0f, 0};
        s_screen_lut = core_host_color_lut_create(&params);
        if (s_screen_lut && core_host_color_lut_is_passthrough(s_screen_lut)) {
            core_host_color_lut_destroy(s_screen_lut);
            s_screen_lut = nullptr;
        }
    }
    // Set even when no table came out of it, otherwise each pixel read with the plain expansion
    // would run the whole selection again.
    s_screen_lut_init = 1;
}

// Every 15-bit colour as 0xFFRRGGBB through the screen LUT (or the plain
// expansion), built at first use and again after the LUT changed.
uint32_t s_argb555[32768];
bool s_argb555_valid = false;
uint32_t s_argb555_generation = 0;

// Depends on s_screen_lut being up to date, so callers run rebuild_screen_lut first when it is
// due. The plain branch moves each 5-bit channel to the top of a byte and leaves the low three
// bits zero: 31 becomes 248, not 255.
void rebuild_argb555() {
    for (uint32_t c = 0; c < 32768u; ++c) {
        uint8_t r, g, b;
        if (s_screen_lut) {
            core_host_color_lut_map555(s_screen_lut, static_cast<uint16_t>(c), &r, &g, &b);
        } else {
            r = static_cast<uint8_t>((c << 3) & 0xF8);
            g = static_cast<uint8_t>((c >> 2) & 0xF8);
            b = static_cast<uint8_t>((c >> 7) & 0xF8);
        }
        s_argb555[c] = 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
    }
    s_argb555_valid = true;
    // A holder of the table compares this number to learn that the contents changed, since the
    // array's address stays the same.
    ++s_argb555_generation;
}
}  // namespace

const uint32_t* gpu_screen_colour_table(uint32_t* generation) {
    if (!s_screen_lut_init) rebuild_screen_lut();
    // With the plain expansion the function returns here and *generation is not written.
    if (!s_screen_lut) return nullptr;
    if (!s_argb555_valid) rebuild_argb555();
    if (generation) *generation = s_argb555_generation;
    return s_argb555;
}

// Forgets the split-screen trace and the 24-bit upload state. The VBlank callback, a pending
// present and the screen colour table are left alone.
void gpu_display_reset_state() {
    split_trace_this = {};
    split_recent_left_age = split_recent_right_age = 255;
    split_recent_display_w = split_recent_display_h = 0;
    s_d24_upload_x1 = 0;
    s_d24_present_hold = 0;
    s_d24_prev_disp_h = 0;
}

void gpu_set_vblank_callback(GpuVblankCallback fn) { vblank_callback = fn; }

// Closes the running frame's statistics first and then starts the new frame: the interrupt is
// raised and the present is run or deferred after the bookkeeping is done.
void gpu_vblank_tick() {
    lcf ^= 1;
    gpu_timeline_note(1, lcf, 0);
    // The field is the inverse of the bit just toggled: lcf 1 gives field 0. Outside interlace it
    // keeps its value.
    if (vertical_interlace) interlace_field = (~lcf) & 1;
    // A frame without any samples leaves the last statistics standing, instead of publishing the
    // start values.
    if (g_doff_cnt_this > 0) {
        g_doff_min_last = g_doff_min_this;
        g_doff_max_last = g_doff_max_this;
        g_doff_cnt_last = g_doff_cnt_this;
    }
    g_doff_min_this = 0x7FFFFFFF;
    g_doff_max_this = -0x7FFFFFFF;
    g_doff_cnt_this = 0;
    // Ages measured at another display size mean nothing for the new one. This runs before the
    // ageing below, so a half seen in this very frame still ends up with age 0.
    if (split_trace_this.display_w != 0 && (split_trace_this.display_w != split_recent_display_w ||
                                            split_trace_this.display_h != split_recent_display_h)) {
        split_recent_left_age = split_recent_right_age = 255;
        split_recent_display_w = split_trace_this.display_w;
        split_recent_display_h = split_trace_this.display_h;
    }
    auto age = [](uint8_t& a, bool seen) {
        if (seen)
            a = 0;
        else if (a != 255)
            ++a;
    };
    age(split_recent_left_age, split_trace_this.left_seen != 0);
    age(split_recent_right_age, split_trace_this.right_seen != 0);
    // Cleared after both ages have read it, so the next frame starts with neither half seen.
    split_trace_this = {};
    gpustat_poll_count = 0;
    mods_port_on_vblank();
    psx_irq_raise(0, 0);
    // Without netplay the present happens inside the tick. Under netplay it is merely marked, and
    // gpu_vblank_flush_present runs it later, at a point where the guest may be interrupted for
    // it.
    if (vblank_callback) {
        if (!core_host_netplay_active())
            vblank_callback();
        else if (!s_present_pending)
            s_present_pending = 1;
    }
}

// Runs a deferred present. The early returns leave the pending flag set, so a present refused now
// is tried again at the next flush.
void gpu_vblank_flush_present() {
    // The flushing flag stops a callback that flushes from entering itself again.
    if (s_flushing_present || !s_present_pending || psx_get_in_exception()) return;
    if (core_host_netplay_active()) {
        if (sio_hold_present_for_card()) return;
        // The guest position comes from the resume address, then from the last interrupt check,
        // and if both are 0 from the sticky block address. The present is put off if the position
        // found is one of the two excluded ones.
        uint32_t pc = psx_compiled_irq_resume_pc();
        if (pc == 0) pc = psx_last_irq_check_pc();
        if (pc == k_no_present_pc_a || pc == k_no_present_pc_b) return;
        if (pc == 0) {
            const uint32_t sticky = core_host_netplay_rb_sticky_bb_pc();
            if (sticky == k_no_present_pc_a || sticky == k_no_present_pc_b) return;
        }
    }
    s_flushing_present = 1;
    // The flag is cleared before the callback, so a present requested while it runs causes another
    // turn of the loop instead of being lost.
    while (s_present_pending) {
        s_present_pending = 0;
        if (vblank_callback) vblank_callback();
    }
    s_flushing_present = 0;
}

void gpu_vblank_arm_deferred_present() {
    if (!s_present_pending) s_present_pending = 1;
}
int gpu_vblank_present_pending() { return s_present_pending; }
void gpu_vblank_clear_deferred_present() { s_present_pending = s_flushing_present = 0; }
// Drops just the re-entry guard; a pending present stays and the next flush can run it.
void gpu_vblank_release_present_flush_guard() { s_flushing_present = 0; }

// Derives the picture's size and position from the display registers. The width comes from the
// horizontal range, the height from the vertical range clipped to the visible lines of the video
// standard. In 24-bit mode the height is given as a window within a full frame, in 15-bit mode as
// the bare picture.
void gpu_get_display_info(GpuDisplayInfo* info) {
    info->display_x = static_cast<uint32_t>(display_area_x);
    info->display_y = static_cast<uint32_t>(display_area_y);
    info->depth24 = static_cast<uint32_t>(display_depth);
    info->disabled = static_cast<uint32_t>(display_disabled);

    int divisor, nominal;
    // When hres2 is set it decides alone and hres1 is ignored. The divisor is the number of video
    // clock ticks per pixel.
    if (hres2) {
        divisor = 7;
        nominal = 368;
    } else {
        static const int k_div[4] = {10, 8, 5, 4};
        static const int k_nom[4] = {256, 320, 512, 640};
        divisor = k_div[hres1 & 3];
        nominal = k_nom[hres1 & 3];
    }
    uint32_t width;
    const uint32_t x1 = static_cast<uint32_t>(h_display_x1), x2 = static_cast<uint32_t>(h_display_x2);
    if (x2 > x1) {
        // Adding 2 and clearing the low two bits rounds to the nearest multiple of 4. A range of
        // 2560 ticks at divisor 8 gives 320, then 322, then 320 again. Fewer than two pixels would
        // round to zero, so the next line raises that to 4.
        width = ((x2 - x1) / static_cast<uint32_t>(divisor) + 2) & ~3u;
        if (width == 0) width = 4;
    } else {
        width = static_cast<uint32_t>(nominal);
    }
    info->width = std::min(width, 640u);

    const bool pal = video_mode != 0;
    const int32_t y1 = v_display_y1, y2 = v_display_y2;
    int32_t lines = 0, offset = 0, above = 0, centre = 0, frame;
    // A start at or past the end falls to the other branch, which assumes 240 lines for either
    // video standard.
    if (static_cast<uint32_t>(y2) > static_cast<uint32_t>(y1)) {
        const int32_t top = pal ? 20 : 16, last = pal ? 308 : 256;
        frame = pal ? 288 : 240;
        const int32_t start = std::max(y1, top);
        const int32_t end = std::min(std::max(y2, top), last);
        // For NTSC, y1 = 24 and y2 = 248 give 224 lines, offset 8, nothing above and centre 0; y1
        // = 10 would give 6 lines above. A range wholly outside the visible lines leaves all four
        // values at zero.
        if (end > start) {
            lines = end - start;
            offset = start - top;
            above = y1 < top ? top - y1 : 0;
            centre = (start + end - (pal ? 326 : 272)) / 2;
        }
    } else {
        frame = 240;
        lines = 240;
    }
    // Everything counted in lines doubles together, so the offsets still match the height.
    if (vres) {
        lines *= 2;
        frame *= 2;
        offset *= 2;
        above *= 2;
        centre *= 2;
    }
    if (!display_depth) {
        info->height = info->frame_height = static_cast<uint32_t>(std::min(lines, 512));
        info->frame_top = 0;
        info->lines_above = 0;
    } else {
        info->frame_height = static_cast<uint32_t>(frame);
        info->frame_top = static_cast<uint32_t>(std::min(offset, frame));
        info->height = offset < frame ? static_cast<uint32_t>(std::min(frame - static_cast<int32_t>(info->frame_top), lines)) : 0;
        info->lines_above = above;
    }
    info->screen_offset_y = centre;
}

// Reads from the image it is given and does not wait for the rasteriser; that is up to the caller,
// as gpu_display_pixel_rgb does for VRAM. In 15-bit mode both coordinates wrap around the 1024 by
// 512 image.
void gpu_display_pixel_rgb_in(const uint16_t* image, const GpuDisplayInfo* info, int x, int y, uint8_t* r, uint8_t* g,
                              uint8_t* b) {
    if (info->depth24) {
        const int byte = 3 * x + 2 * static_cast<int>(info->display_x & 0x3FF);
        const int row = (y + static_cast<int>(info->display_y)) & 0x1FF;
        // A pixel takes three bytes of a 2048-byte row, so 2045 is the last possible start. With
        // display_x 0, x = 681 starts at 2043 and is read, while x = 682 starts at 2046 and comes
        // out black instead of wrapping.
        if (byte >= 0 && byte <= 2045) {
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(image + row * VRAM_WIDTH);
            *r = bytes[byte];
            *g = bytes[byte + 1];
            *b = bytes[byte + 2];
        } else {
            *r = *g = *b = 0;
        }
        return;
    }
    const uint16_t p = image[((y + static_cast<int>(info->display_y)) & 0x1FF) * VRAM_WIDTH +
                             ((x + static_cast<int>(info->display_x)) & 0x3FF)];
    if (!s_screen_lut_init) rebuild_screen_lut();
    if (s_screen_lut) {
        core_host_color_lut_map555(s_screen_lut, p, r, g, b);
        return;
    }
    *r = static_cast<uint8_t>((p << 3) & 0xF8);
    *g = static_cast<uint8_t>((p >> 2) & 0xF8);
    *b = static_cast<uint8_t>((p >> 7) & 0xF8);
}

void gpu_display_pixel_rgb(const GpuDisplayInfo* info, int x, int y, uint8_t* r, uint8_t* g, uint8_t* b) {
    gpu_raster_sync();
    gpu_display_pixel_rgb_in(vram, info, x, y, r, g, b);
}

uint32_t gpu_display_pixel_argb(const GpuDisplayInfo* info, int x, int y) {
    uint8_t r, g, b;
    gpu_display_pixel_rgb(info, x, y, &r, &g, &b);
    return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

// The 15-bit path waits for the rasteriser once and then copies whole runs; a 24-bit row goes
// through the single-pixel getter.
void gpu_display_row_argb(const GpuDisplayInfo* info, int y, uint32_t* out, int count) {
    gpu_raster_sync();
    if (info->depth24) {
        for (int x = 0; x < count; ++x) out[x] = gpu_display_pixel_argb(info, x, y);
        return;
    }
    if (!s_screen_lut_init) rebuild_screen_lut();
    if (!s_argb555_valid) rebuild_argb555();
    const uint16_t* line = vram + ((y + static_cast<int>(info->display_y)) & 0x1FF) * VRAM_WIDTH;
    int column = static_cast<int>(info->display_x) & 0x3FF;
    int x = 0;
    while (x < count) {
        // Up to the right edge of VRAM, then on from column 0.
        const int run = std::min(count - x, VRAM_WIDTH - column);
        const uint16_t* src = line + column;
        uint32_t* dst = out + x;
        if (s_screen_lut) {
            // Bit 15 is not part of the colour and has to be masked off, as the table has 32768
            // entries.
            for (int i = 0; i < run; ++i) dst[i] = s_argb555[src[i] & 0x7FFFu];
        } else {
            // Without a screen colour table the table holds the plain widening
            // of each channel: computed here, eight pixels at a time, instead
            // of a lookup in a 128 KiB table.
            int i = 0;
#if defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32((int)0xFF000000u);
            // One mask per channel in its 15-bit place. Red moves up by 19, green up by 6 and blue
            // down by 7, which puts each at the top of its byte in 0xFFRRGGBB.
            const __m128i red = _mm_set1_epi32(0x1F), green = _mm_set1_epi32(0x3E0), blue = _mm_set1_epi32(0x7C00);
            for (; i + 8 <= run; i += 8) {
                // A run can start at any column, hence the unaligned load and store.
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
                for (int half = 0; half < 2; ++half) {
                    // Interleaving with zero widens eight 16-bit pixels to two groups of four
                    // 32-bit ones, stored one after the other.
                    const __m128i p = half == 0 ? _mm_unpacklo_epi16(v, zero) : _mm_unpackhi_epi16(v, zero);
                    const __m128i c = _mm_or_si128(
                        _mm_or_si128(alpha, _mm_slli_epi32(_mm_and_si128(p, red), 19)),
                        _mm_or_si128(_mm_slli_epi32(_mm_and_si128(p, green), 6), _mm_srli_epi32(_mm_and_si128(p, blue), 7)));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4 * half), c);
                }
            }
#endif
            // Takes the up to seven pixels left over, or the whole run without SSE2, so it must
            // give the same values as the vector loop: 0x7FFF becomes 0xFFF8F8F8 in both.
            for (; i < run; ++i) {
                const uint32_t p = src[i];
                dst[i] = 0xFF000000u | (p & 0x1Fu) << 19 | (p & 0x3E0u) << 6 | (p & 0x7C00u) >> 7;
            }
        }
        x += run;
        // Just the first run can start inside the row; after the wrap, reading goes on from column
        // 0.
        column = 0;
    }
}

void gpu_depth24_present_row(const GpuDisplayInfo* info, int row, uint32_t* out, int count) {
    gpu_raster_sync();
    const int s = (2 * static_cast<int>(info->display_x)) & 0x7FE;
    const uint8_t* bytes =
        reinterpret_cast<const uint8_t*>(vram + ((row + static_cast<int>(info->display_y)) & 0x1FF) * VRAM_WIDTH);
    int n = 0;
    // At byte 2046 no whole pixel is left. It needs its own test because -1 / 3 truncates to 0 and
    // the formula would yield one pixel. From byte 0 it yields 682.
    if (s != 2046) {
        n = std::min((2045 - s) / 3 + 1, count);
        for (int i = 0; i < n; ++i) {
            const uint8_t* p = bytes + s + 3 * i;
            out[i] = 0xFF000000u | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
        }
    }
    // What lies past the end of the VRAM row is filled with opaque black, so the caller gets count
    // pixels in any case.
    for (int i = std::max(n, 0); i < count; ++i) out[i] = 0xFF000000u;
}

// Tells how many of count pixels from VRAM column x the uploaded span covers. Two bytes per column
// and three per pixel: a span ending at 480 seen from x = 0 gives 960 / 3 = 320. In 15-bit mode
// count comes back unchanged.
int gpu_depth24_rgb_limit(int x, int count) {
    if (count == 0 || !display_depth) return count;
    if (s_d24_upload_x1 == 0) return 0;
    const int xs = x & 0x3FF;
    const int d = 2 * (s_d24_upload_x1 - xs);
    if (xs < s_d24_upload_x1 && d > 3) return std::min(d / 3, count);
    return 0;
}

void gpu_depth24_upload_span_reset() { s_d24_upload_x1 = 0; }

// Returns 1 for as many calls as the hold was set to and 0 afterwards: a hold of 2 gives 1, 1, 0.
int gpu_depth24_present_hold_tick() {
    if (s_d24_present_hold > 0) {
        --s_d24_present_hold;
        return 1;
    }
    return 0;
}

void gpu_depth24_on_savestate_loaded() { s_d24_present_hold = 0; }
int gpu_display_is_depth24() { return display_depth & 1; }

void gpu_set_screen_kind(int kind) {
    if (kind >= 4 || kind < 0) kind = 0;
    // Setting the same kind again keeps the tables. A change just clears the two flags; the next
    // reader destroys the old table and builds the new one.
    if (kind != s_screen_kind_cfg) {
        s_screen_kind_cfg = kind;
        s_screen_lut_init = 0;
        s_argb555_valid = false;
    }
}

void gpu_get_crtc_debug(int* x1, int* x2, int* y1, int* y2, int* hres1_out, int* hres2_out) {
    if (x1) *x1 = h_display_x1;
    if (x2) *x2 = h_display_x2;
    if (y1) *y1 = v_display_y1;
    if (y2) *y2 = v_display_y2;
    if (hres1_out) *hres1_out = hres1;
    if (hres2_out) *hres2_out = hres2;
}

// Whoever holds VRAM's pointer reads or writes it after everything drawn.
uint16_t* gpu_get_vram() {
    // The wait covers what was drawn before this call, so a caller that keeps the pointer across
    // later drawing has to ask again.
    gpu_raster_sync();
    return vram;
}
