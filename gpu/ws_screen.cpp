// Screen-space transforms of primitives that cover or frame the whole screen:
// the screen tag of a packet in the squash mode (anchor or span mapping), the
// widening of full-screen rectangles and backdrop quads to the native-wide
// picture, and the scaling of tagged radial masks about the screen centre.
#include <algorithm>
#include <cmath>

#include "gpu/gpu_state.h"
#include "gpu/neighbour_services.h"
#include "gpu/runtime_services.h"
#include "gpu/ws_prims.h"

namespace {
// Truncating to 32 bits is harmless because ages are taken by unsigned subtraction, which stays
// right when the counter wraps.
uint32_t frame_now() { return static_cast<uint32_t>(s_frame_count); }
bool native_wide() { return ws_mode == 2 && !gpu_ws_present_native_43(); }

// Multiplies by ws_xnum / ws_xden and rounds to nearest, halves away from zero, so that left and
// right of an anchor stay mirror images. With 3/4, 10 gives (30 + 2) / 4 = 8 and -10 gives -8.
int32_t sc(int64_t d) {
    const int64_t s = d < 0 ? -1 : 1;
    return static_cast<int32_t>((d * ws_xnum + s * (ws_xden / 2)) / ws_xden);
}
}  // namespace

const WsScreenTag* ws_screen_tag() {
    if (ws_mode != 1 || ws_xnum == ws_xden || gpu_ws_present_native_43() || gp0_cmd_source_addr == 0xFFFFFFFFu)
        return nullptr;
    // Screen tags are keyed by the packet header, one word before the first command word that
    // gp0_cmd_source_addr points at.
    const uint32_t key = psx_gpu_packet_key(gp0_cmd_source_addr - 4);
    for (uint32_t i = 0; i < 8; ++i) {
        const WsScreenTag& s = ws_tags[((key >> 2) + i) % WS_TAG_SLOTS];
        // Tags written without a guard are passed over here; psx_ws_prim_is_tagged still accepts
        // them.
        if (s.key != key || !s.guarded || frame_now() - s.frame > 2) continue;
        const bool guard = gp0_words_needed > 0
                               ? s.words == gp0_words_needed && s.hash == ws_cmd_hash(gp0_words_needed)
                               : s.words == 0 && s.hash == WS_HASH_EMPTY;
        if (guard) return &s;
    }
    return nullptr;
}

void ws_screen_transform_quad(int32_t* xs) {
    const WsScreenTag* t = ws_screen_tag();
    if (!t) return;
    // A non-empty source span selects the span mapping; plain anchor tags store zeros there and
    // fall through to the anchor formula.
    if (t->src_left < t->src_right) {
        const int64_t l = t->src_left, r = t->src_right;
        // Each destination edge is moved by the scaled distance between the source edge and
        // itself. With ratio 3/4, source 0..256 and destination 0..320, dl is 0 and dr is 320 +
        // sc(-64) = 272, so x = 128 lands on 136.
        const int64_t dl = t->dst_left + sc(l - t->dst_left), dr = t->dst_right + sc(r - t->dst_right);
        const int64_t span = dr - dl, n = r - l;
        for (int i = 0; i < 4; ++i) {
            const int64_t p = (xs[i] - l) * span;
            const int64_t s = p < 0 ? -1 : 1;
            xs[i] = static_cast<int32_t>(dl + (p + s * (n / 2)) / n);
        }
        return;
    }
    // The anchor itself does not move: with anchor 160 and ratio 3/4, x = 0 becomes 160 - 120 =
    // 40.
    for (int i = 0; i < 4; ++i) xs[i] = t->anchor_x + sc(static_cast<int64_t>(xs[i]) - t->anchor_x);
}

void ws_expand_fullscreen_rect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
    if (!native_wide()) return;
    const WsViewGeometry v = ws_view_geometry();
    // Only a rectangle covering the whole view is widened, and only in x. With an offset of 53, x
    // = 0 and width 320 become -53 and 426.
    if (x <= v.vx && y <= 0 && x + width >= v.vx + v.w && y + height >= v.h) {
        const int r = ws_nw_configured_offset();
        x -= r;
        width += 2 * r;
    }
}

void ws_nw_backdrop_stretch_quad(int32_t* xs, int32_t* ys) {
    if (!ws_nw_backdrop || !native_wide() || ws_explicit_hud_anchor(nullptr)) return;
    const int r = ws_nw_configured_offset();
    if (r < 1) return;
    const WsViewGeometry v = ws_view_geometry();
    if (v.w <= 0) return;
    const int32_t min_x = *std::min_element(xs, xs + 4), max_x = *std::max_element(xs, xs + 4);
    const int32_t min_y = *std::min_element(ys, ys + 4), max_y = *std::max_element(ys, ys + 4);
    if (!(min_x <= v.vx + 24 && max_x >= v.vx + v.w - 24 && max_y - min_y >= 64)) return;
    // Every corner must lie within 24 pixels of the bounding box in both directions, which leaves
    // slanted or triangular shapes unstretched.
    for (int i = 0; i < 4; ++i) {
        const bool near_x = xs[i] - min_x < 25 || max_x - xs[i] < 25;
        const bool near_y = ys[i] - min_y < 25 || max_y - ys[i] < 25;
        if (!near_x || !near_y) return;
    }
    const int64_t c = v.vx + v.w / 2;
    for (int i = 0; i < 4; ++i) {
        const int64_t d = xs[i] - c;
        const int64_t s = d < 0 ? -1 : 1;
        // Scales about the view centre. For a view 320 wide at 0 with r = 53, x = 0 becomes -53
        // and x = 320 becomes 373.
        xs[i] = static_cast<int32_t>(c + (d * (v.w + 2 * r) + s * (v.w / 2)) / v.w);
    }
}

bool ws_nw_radial_mask_transform(int32_t* xs, int32_t* ys) {
    if (!native_wide()) return false;
    if (ws_local_view_only && !ws_local_view_scope) return false;
    int m;
    if (ws_margin_override >= 0) {
        m = ws_margin_override;
    } else {
        if (ws_mode == 2 && 4 * ws_cfg_den < 3 * ws_cfg_num) {
            m = ws_nw_configured_offset();
            if (ws_view_camera_addr) m *= 2;
        } else {
            if (ws_xnum == ws_xden || gpu_ws_present_native_43()) return false;
            m = ((ws_xden - ws_xnum) * 160 + ws_xnum / 2) / ws_xnum;
        }
        m += ws_cull_guard_pixels;
    }
    // The margin serves only as an on/off switch here; the amount of scaling comes from the tag.
    if (m <= 0 || gp0_cmd_source_addr == 0xFFFFFFFFu) return false;
    // Radial tags are keyed by the first command word, so no 4 is subtracted as in ws_screen_tag.
    const uint32_t key = psx_gpu_packet_key(gp0_cmd_source_addr);
    const WsRadialTag* tag = nullptr;
    for (uint32_t i = 0; i < 8 && !tag; ++i) {
        const WsRadialTag& s = ws_radial_screen_mask_tags[((key >> 2) + i) % WS_SMALL_TAG_SLOTS];
        if (s.used && s.key == key) tag = &s;
    }
    if (!tag) return false;
    if (frame_now() - tag->frame > 2 || tag->words != gp0_words_needed || tag->hash != ws_cmd_hash(gp0_words_needed))
        return false;
    const WsViewGeometry v = ws_view_geometry();
    const double f = tag->scale;
    // Returns true with the coordinates untouched: the packet did match a tag, but its scale or
    // the view cannot be used.
    if (v.w <= 0 || v.raw_h < 0 || !std::isfinite(f) || f > 64 || f < 1) return true;
    const double hw = v.w / 2, hh = v.h / 2;
    for (int i = 0; i < 4; ++i) {
        xs[i] = static_cast<int32_t>(std::llround((xs[i] - hw) * f + hw));
        ys[i] = static_cast<int32_t>(std::llround((ys[i] - hh) * f + hh));
    }
    return true;
}
