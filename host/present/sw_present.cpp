/*
 * Records presented frames in a ring and converts a 24-bit display to 32-bit pixels, blanking the
 * start of a movie. depth24_cutover_tick watches MDEC activity and arms a countdown of two, which
 * depth24_stage_scanout uses up by one per staged frame. The reset, load and rewind functions
 * write the same marks directly, so a movie that is already running can go on without being
 * blanked again. The ring keeps a running total, and its remainder picks the slot.
 */
#include "host/present/sw_present.h"

#include <algorithm>

#include "gpu/widescreen.h"
#include "gpu/ws_prims.h"
#include "gpu/ws_diagnostics.h"
#include "trace/frame_counter.h"
#include "host/startup/startup_settings.h"
#include "runtime/gte/mdec.h"

namespace {

PresentRingRecord s_pres_ring[kPresentRingSize];
uint64_t s_pres_ring_total = 0;

int32_t s_d24_cutover_blank = 0;
// Starts true, so the first movie is blanked. It must be set again before another start counts.
bool s_d24_saw_gap = true;
int32_t s_d24_prev_mdec = 0;

// Out-of-range values stick at 0 or 65535 instead of wrapping to a plausible number.
uint16_t cap16(int64_t v) { return (uint16_t)std::clamp<int64_t>(v, 0, 65535); }

}  // namespace

sdl3::SDL_Rect s_sw_hold_src = {0, 0, 0, 0};
sdl3::SDL_Rect s_sw_hold_dst = {0, 0, 0, 0};
bool s_sw_hold_valid = false;

bool psx_sdl_render_copy(SDL_Renderer* renderer, SDL_Texture* texture, const sdl3::SDL_Rect* src,
                         const sdl3::SDL_Rect* dst) {
    sdl3::SDL_FRect fsrc, fdst;
    if (src) fsrc = {(float)src->x, (float)src->y, (float)src->w, (float)src->h};
    if (dst) fdst = {(float)dst->x, (float)dst->y, (float)dst->w, (float)dst->h};
    return sdl3::SDL_RenderTexture(renderer, texture, src ? &fsrc : nullptr, dst ? &fdst : nullptr);
}

PresentRingRecord* present_ring_commit(int kind, int width, int height, int present_width) {
    WsDebugRecord ws{};
    gpu_ws_get_debug(&ws);
    // Once the ring is full the oldest record is overwritten: record 4096 goes to slot 0. The
    // returned pointer therefore refers to this record until 4096 more commits.
    PresentRingRecord& r = s_pres_ring[s_pres_ring_total % kPresentRingSize];
    r = PresentRingRecord{};
    r.frame = (uint32_t)s_frame_count;
    r.width = cap16(width);
    r.height = cap16(height);
    r.present_width = cap16(present_width);
    r.wide_margin = ws_native_wide_active() ? cap16(2 * (int64_t)std::max(ws.margin, 0)) : 0;
    r.kind = (uint8_t)kind;
    r.ws_game_mode = (uint8_t)ws.game_mode;
    r.native43 = (uint8_t)(gpu_ws_present_native_43() != 0);
    // Unsigned subtraction survives a counter wrap: frame 5 with stamp 0xFFFFFFFE gives 7. The cap
    // below keeps the result positive as int32_t.
    const uint32_t since = (uint32_t)ws.frame - (uint32_t)ws.last_tag_stamp;
    r.frames_since_tag = (int32_t)std::min<uint32_t>(since, 0x7FFFFFFFu);
    r.gte_verts = cap16(ws.gte_prev_verts);
    r.overhead = cap16(ws.ovh_prev);
    r.backdrop_recent = ws.backdrop_hold ? 1 : 0;
    ++s_pres_ring_total;
    return &r;
}

uint64_t present_ring_total() { return s_pres_ring_total; }

bool present_ring_get(uint64_t index, PresentRingRecord* out) {
    // With a total of 5000, indexes 904 to 4999 are still held.
    if (index >= s_pres_ring_total || s_pres_ring_total - index > kPresentRingSize) return false;
    if (out) *out = s_pres_ring[index % kPresentRingSize];
    return true;
}

void present_ring_reset() { s_pres_ring_total = 0; }

void depth24_cutover_tick(bool depth24) {
    if (!depth24) {
        s_d24_prev_mdec = 0;
        s_d24_cutover_blank = 0;
        s_d24_saw_gap = true;
        return;
    }
    const int32_t r3 = mdec_recently_active(3) ? 1 : 0;
    // The longer window of 30 decides what a gap is, so a short pause that just clears the window
    // of 3 does not blank the movie again.
    if (!mdec_recently_active(30)) s_d24_saw_gap = true;
    // A start is the change from inactive to active after a gap. Clearing the gap mark stops it
    // from firing twice.
    if (r3 && !s_d24_prev_mdec && s_d24_saw_gap) {
        s_d24_cutover_blank = 2;
        s_d24_saw_gap = false;
    }
    s_d24_prev_mdec = r3;
}

void depth24_stage_scanout(const GpuDisplayInfo* d, uint32_t* pixels, int stride) {
    if (!pixels || stride <= 0 || d->frame_height == 0) return;
    const int full = (int)d->frame_height;
    // Everything begins black, so rows above and below the visible area need no separate handling.
    std::fill(pixels, pixels + (size_t)stride * full, 0xFF000000u);
    const int top = (int)d->frame_top;
    int rows = 0;
    if (top < full) {
        rows = std::min((int)d->height, full - top);
        for (int j = 0; j < rows; ++j)
            gpu_depth24_present_row(d, d->lines_above + j, pixels + (size_t)(top + j) * stride, stride);
    }
    if (stride < 8) return;
    // A frame without visible rows still uses up one of the blank frames.
    uint32_t* staged = rows > 0 ? pixels + (size_t)top * stride : pixels;
    if (s_d24_cutover_blank > 0) {
        --s_d24_cutover_blank;
        std::fill(staged, staged + (size_t)rows * stride, 0xFF000000u);
        return;
    }
    const int m = g_video_depth24_trailing_margin;
    if (m <= 0 || m >= stride) return;
    const int limit = gpu_depth24_rgb_limit((int)d->display_x, stride);
    // The smaller bound wins. With stride 320 and margin 8, 312 columns stay; a limit of 300 keeps
    // 300, while 316 still keeps 312. A limit of 0 counts as none.
    const int keep = (limit != 0 && limit < stride && limit < stride - m) ? limit : stride - m;
    for (int j = 0; j < rows; ++j) std::fill(staged + (size_t)j * stride + keep, staged + (size_t)(j + 1) * stride, 0xFF000000u);
}

void depth24_cutover_reset() {
    s_d24_cutover_blank = 0;
    s_d24_saw_gap = true;
    s_d24_prev_mdec = 0;
}

void depth24_cutover_after_load(bool depth24) {
    s_d24_cutover_blank = 0;
    s_d24_saw_gap = !depth24;
    s_d24_prev_mdec = depth24 ? 1 : 0;
}

void depth24_cutover_clear_blank() { s_d24_cutover_blank = 0; }

void depth24_cutover_continue_movie(bool mdec_recent) {
    s_d24_saw_gap = false;
    s_d24_prev_mdec = mdec_recent ? 1 : 0;
}

int32_t depth24_cutover_blank_left() { return s_d24_cutover_blank; }
