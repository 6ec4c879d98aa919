// HUD anchors: the tag lookup shared by the anchor-style tables, the explicit
// and tagged anchors of the command being executed, the native-wide HUD shift
// (HUD pushed outward by the reveal offset) and the squash-mode transform of
// fixed-size sprites.
#include <algorithm>

#include "gpu/gpu_display.h"
#include "gpu/gpu_state.h"
#include "gpu/neighbour_services.h"
#include "gpu/runtime_services.h"
#include "gpu/ws_prims.h"

namespace {
// Tag stamps are 32 bits wide, so ages are computed from the frame counter cut to the same width.
uint32_t frame_now() { return static_cast<uint32_t>(s_frame_count); }
// All ones marks a command without a known source address.
bool source_known() { return gp0_cmd_source_addr != 0xFFFFFFFFu; }
bool native_wide() { return ws_mode == 2 && !gpu_ws_present_native_43(); }
int sign_of(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Thirds rule on a view [vx, vx + W): the anchor for a shape of the given
// start and width.
int thirds_anchor(int x, int width, int vx, int w) {
    // Compares the centre of the shape with the lines at one and two thirds, scaled by 6 to stay
    // in whole numbers. In a view of 320 at 0, a shape 32 wide gives 216 at x 20 (below 640, left
    // edge), 960 at x 144 (middle, 160) and 1536 at x 240 (above 1280, right edge).
    const int64_t c = 6 * static_cast<int64_t>(x) + 3 * static_cast<int64_t>(width) - 6 * static_cast<int64_t>(vx);
    if (c < 2 * static_cast<int64_t>(w)) return vx;
    if (c > 4 * static_cast<int64_t>(w)) return vx + w;
    return vx + w / 2;
}
}  // namespace

// The view that anchors refer to: the player's half when the local viewport is in force, otherwise
// the display width counted from 0. raw_h keeps a height of zero visible, while h replaces it with
// 240.
WsViewGeometry ws_view_geometry() {
    WsViewGeometry g{0, 0, 0, 0};
    int base = 0, half = 0;
    GpuDisplayInfo info;
    gpu_get_display_info(&info);
    if (ws_local_viewport_layout(&base, &half, nullptr, nullptr)) {
        g.vx = base;
        g.w = half;
    } else {
        g.w = info.width ? static_cast<int>(info.width) : 320;
    }
    g.raw_h = static_cast<int32_t>(info.height);
    g.h = g.raw_h ? g.raw_h : 240;
    return g;
}

// Scales the distance to the anchor by ws_xnum / ws_xden, which must not have a zero denominator.
int32_t ws_scale_about(int32_t x, int32_t anchor) {
    const int64_t d = static_cast<int64_t>(x) - anchor;
    const int64_t s = d < 0 ? -1 : 1;
    // Division truncates towards zero, so half the denominator is added with the sign of the
    // distance to round alike on both sides. At 3/4 about 100, x 110 becomes 108 and x 90 becomes
    // 92.
    return anchor + static_cast<int32_t>((d * ws_xnum + s * (ws_xden / 2)) / ws_xden);
}

// Returns 1 for a usable tag, 0 for no tag, -1 for a stale one and -2 when the packet no longer
// has the tagged content. out is written only with 1.
int ws_hud_anchor_lookup_result(const WsAnchorTag* table, uint32_t key, uint32_t word_count, uint32_t frame,
                                int* out) {
    if (!table) return 0;
    const WsAnchorTag* e = nullptr;
    // Probes up to 8 slots, wrapping at the table end. The first slot with the key decides, even
    // if it then proves stale.
    for (uint32_t i = 0; i < 8 && !e; ++i) {
        const WsAnchorTag& s = table[((key >> 2) + i) % WS_TAG_SLOTS];
        if (s.used && s.key == key) e = &s;
    }
    if (!e) return 0;
    // A tag stamped in frame 10 serves frames 10 to 12. A stamp ahead of the current frame is
    // stale too.
    if (frame - e->frame > 2 || frame < e->frame) return -1;
    if (e->words != word_count) return -2;
    // The length is bounded before hashing, so more than 16 words is a mismatch without
    // ws_cmd_hash being called.
    if (word_count > 16 || ws_cmd_hash(word_count) != e->hash) return -2;
    if (out) *out = e->value;
    return 1;
}

bool ws_explicit_hud_anchor(int* out) {
    const uint32_t a = gp0_cmd_source_addr;
    // Takes only word-aligned commands of 1 to 12 words with a known source.
    if (a == 0xFFFFFFFFu || gp0_words_needed < 1 || gp0_words_needed > 12 || (a & 3)) return false;
    // The mask strips the segment bits, so mirrors of one RAM address compare alike; addresses
    // beyond RAM must lie in the mod DMA memory.
    if ((a & 0x1FFFFFFFu) >= g_psx_ram_size && !psx_mod_gpu_dma_memory_contains(a, 4)) return false;
    int side = 0;
    const int r =
        ws_hud_anchor_lookup_result(ws_hud_anchor_tags, psx_gpu_packet_key(a), gp0_words_needed, frame_now(), &side);
    // Each call counts, including those that pass null just to ask whether an anchor exists. A
    // result of 0 changes no counter.
    if (r == 1) {
        ++ws_hud_tag_stats.hits;
        ws_hud_tag_stats.last_hit_frame = frame_now();
        if (out) *out = side;
        return true;
    }
    if (r == -2) ++ws_hud_tag_stats.guard_misses;
    if (r == -1) ++ws_hud_tag_stats.stale;
    return false;
}

// Turns the side into a screen position: left edge, middle or right edge of the view, so 0, 160 or
// 320 in a plain 320 view.
bool ws_projection_hud_anchor(int* out) {
    int side = 0;
    if (ws_xnum == ws_xden || gpu_ws_present_native_43() || !ws_explicit_hud_anchor(&side)) return false;
    if (out) {
        const WsViewGeometry v = ws_view_geometry();
        *out = v.vx + (side < 0 ? 0 : side == 0 ? v.w / 2 : v.w);
    }
    return true;
}

// An explicit HUD anchor takes precedence, so this one reports nothing when that exists.
bool ws_tagged_anchor(int* out) {
    if (ws_xnum == ws_xden || gpu_ws_present_native_43() || !source_known() || ws_explicit_hud_anchor(nullptr))
        return false;
    // The word before the command comes first: for the first command of a linked-list packet that
    // is the node header.
    const uint32_t keys[2] = {psx_gpu_packet_key(gp0_cmd_source_addr - 4), psx_gpu_packet_key(gp0_cmd_source_addr)};
    for (int k = 0; k < 2; ++k) {
        const uint32_t key = keys[k];
        for (uint32_t i = 0; i < 8; ++i) {
            const WsScreenTag& s = ws_tags[((key >> 2) + i) % WS_TAG_SLOTS];
            if (s.key != key || frame_now() - s.frame > 2) continue;
            // An unguarded tag matches by key and age alone. A guarded one matches only through
            // the header key in mode 1, and then its word count and hash must agree; otherwise
            // probing goes on.
            bool match = !s.guarded;
            if (k == 0 && ws_mode == 1 && s.guarded) {
                if (gp0_words_needed > 0)
                    match = s.words == gp0_words_needed && s.hash == ws_cmd_hash(gp0_words_needed);
                else
                    match = s.words == 0 && s.hash == WS_HASH_EMPTY;
            }
            if (match) {
                if (out) *out = s.anchor_x;
                return true;
            }
        }
    }
    return false;
}

// Returns the sideways move, negative to the left and 0 for none. The sources are tried in order:
// role tag, explicit anchor, then the position on screen.
int ws_nw_hud_shift(int32_t x, int32_t width) {
    if (ws_mode != 2 || gpu_ws_present_native_43()) return 0;
    if (g_bg2d_host_size && ws_tagged_world_primitive()) return 0;
    const int r = ws_nw_configured_offset();
    if (r <= 0) return 0;
    if (source_known()) {
        const uint32_t key = psx_gpu_packet_key(gp0_cmd_source_addr - 4);
        if (key != 0)
            for (uint32_t i = 0; i < 4; ++i) {
                const WsRoleTag& s = ws_primitive_roles[((key >> 2) + i) % WS_TAG_SLOTS];
                if (s.key == key && frame_now() - s.frame < 3) {
                    // A role tag with side 0 does not settle the matter; the search ends and the
                    // later rules decide.
                    if (s.hud_side != 0) return r * s.hud_side;
                    break;
                }
            }
    }
    int side = 0;
    if (ws_explicit_hud_anchor(&side)) return r * sign_of(side);
    const uint32_t lo = ws_nw_left_hud_packet_lo, hi = ws_nw_left_hud_packet_hi;
    const uint32_t src = gp0_cmd_source_addr & 0x1FFFFFFFu;
    // The packet range is half-open and empty unless lo < hi. It only admits the command; the
    // thirds rule below still picks the direction.
    const bool left_hud = source_known() && lo < hi && src >= lo && src < hi;
    if (!left_hud && !ws_nw_hud_corners) return 0;
    if (ws_anchor_addr && !ws_nw_hud_tag_rects && psx_ws_prim_is_tagged()) return 0;
    // Same scaled comparison as in thirds_anchor. With a display of 320 at 0 and an offset of 40,
    // a shape at x 10 and 20 wide gives 120, below 640, and moves by -40.
    const int64_t c = 6 * static_cast<int64_t>(x) + 3 * static_cast<int64_t>(width) - 6 * static_cast<int64_t>(ws_disp_x());
    const int64_t d = ws_disp_w();
    if (c < 2 * d) return -r;
    if (c > 4 * d) return r;
    return 0;
}

void ws_nw_hud_shift_vertices(int32_t* xs, int n) {
    if (n < 2 || n > 4) return;
    int shift = 0;
    int side = 0;
    if (native_wide() && ws_explicit_hud_anchor(&side)) {
        const int r = ws_nw_configured_offset();
        // An explicit centre anchor means staying put, so the position rule is not consulted.
        if (r <= 0 || side == 0) return;
        shift = r * sign_of(side);
    } else {
        if (ws_anchor_addr) return;
        // Without an explicit anchor the horizontal extent of the vertices stands for the shape,
        // and one shift is applied to all of them so that its form is kept.
        int32_t lo = xs[0], hi = xs[0];
        for (int i = 1; i < n; ++i) {
            lo = std::min(lo, xs[i]);
            hi = std::max(hi, xs[i]);
        }
        shift = ws_nw_hud_shift(lo, hi - lo);
    }
    if (shift)
        for (int i = 0; i < n; ++i) xs[i] += shift;
}

// Returns the new width, or 0 when the sprite is left alone. A tagged anchor wins over auto-UI,
// which wins over the thirds rule; y and height can change only through auto-UI.
int ws_sprt_fixed_transform(int32_t& x, int32_t& y, int size, int32_t& height) {
    if (ws_xnum == ws_xden || gpu_ws_present_native_43()) return 0;
    int anchor = 0;
    if (!ws_tagged_anchor(&anchor)) {
        int32_t w = size;
        if (ws_auto_ui_transform_rect(x, y, w, height)) return w;
        if (!ws_hud_sprt) return 0;
        const WsViewGeometry v = ws_view_geometry();
        anchor = thirds_anchor(x, size, v.vx, v.w);
    }
    x = ws_scale_about(x, anchor);
    // Rounds to nearest and keeps at least one pixel: 16 at 3/4 gives 12, while 1 at 1/4 would
    // round to 0 and stays 1.
    return std::max(1, (size * ws_xnum + ws_xden / 2) / ws_xden);
}
