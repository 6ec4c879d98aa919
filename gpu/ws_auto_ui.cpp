// Automatic UI transforms of the squash mode: a primitive that the linked-list
// prepass listed as interface is scaled about its group's anchor instead of
// being squashed out of place, optionally shrunk proportionally, and moved for
// each copy of a shared interface in a split screen.
#include <algorithm>
#include <cmath>

#include "gpu/gpu_state.h"
#include "gpu/gpu_internal.h"
#include "gpu/runtime_services.h"
#include "gpu/ws_prims.h"

// Decides for one primitive at a time whether its coordinates are rewritten in place as interface.
// The part, quad and rect entry points share one order: a projection anchor wins, an explicit HUD
// or a tagged primitive is left alone, and otherwise the current GP0 command is looked up in the
// prepass list. A hit is scaled about its entry's anchor and band, then shifted for the shared
// copy. A stale entry empties the whole list, so later lookups find nothing until it is filled
// again.
WsUiItem ws_ui_prepass[WS_UI_PREPASS_MAX];
// A command that no longer matches its entry in length or hash is counted in slot 1.
uint64_t ws_ui_stale_why[6] = {};
uint32_t ws_ui_stale_addr = 0;

namespace {
bool nw_explicit_hud() { return ws_mode == 2 && !gpu_ws_present_native_43() && ws_explicit_hud_anchor(nullptr); }

// Scaling part of x about the anchor (x' - anchor).
int32_t scaled_offset(int32_t x, int32_t anchor, double f) { return ws_ui_x(x, anchor, f) - anchor; }

void scale_about_all(int32_t* xs, int n, int anchor) {
    for (int i = 0; i < n; ++i) xs[i] = ws_scale_about(xs[i], anchor);
}

void transform_vertices(const WsUiItem& item, int32_t* xs, int32_t* ys, int n) {
    const double f = ws_auto_ui_size();
    const int delta = ws_shared_ui_delta();
    for (int i = 0; i < n; ++i) {
        xs[i] = item.anchor + scaled_offset(xs[i], item.anchor, f) + delta;
        // y shrinks only with a size below 1, and about the band: band 200, y 220 and f 0.5 give
        // 210.
        if (f < 1) ys[i] = item.band + static_cast<int32_t>(std::lround((ys[i] - item.band) * f));
    }
    ++ws_auto_ui_transform_count;
}
}  // namespace

// Finds the entry of the command being drawn, or null. The key alone is not enough: the word count
// and the hash must agree too, because packet memory can be rewritten after the prepass. The first
// entry with the key decides.
const WsUiItem* ws_auto_ui_item() {
    if (!ws_auto_ui_squash || ws_xnum == ws_xden || gpu_ws_present_native_43() || gp0_cmd_source_addr == 0xFFFFFFFFu)
        return nullptr;
    const uint32_t key = psx_gpu_packet_key(gp0_cmd_source_addr);
    const uint32_t count = std::min<uint32_t>(ws_ui_prepass_count, WS_UI_PREPASS_MAX);
    for (uint32_t i = 0; i < count; ++i) {
        const WsUiItem& item = ws_ui_prepass[i];
        if (item.key != key) continue;
        if (item.words == gp0_words_needed && item.hash == ws_cmd_hash(gp0_words_needed)) {
            ++ws_auto_ui_candidate_count;
            return &item;
        }
        // One changed packet is taken to mean that the list is out of date, so all of it is
        // dropped and the generation moves on.
        ++ws_ui_stale_why[1];
        ws_ui_stale_addr = key;
        ++ws_ui_prepass_gen;
        ws_ui_prepass_count = ws_ui_prepass_node_count = 0;
        ws_ui_prepass_rank = 0xFFFF;
        ws_auto_ui_dense = 0;
        return nullptr;
    }
    return nullptr;
}

// Compares the key alone, without the length and hash test of ws_auto_ui_item, and answers 0 for
// an unknown key.
int gpu_ui_prepass_shared(uint32_t key) {
    const uint32_t count = std::min<uint32_t>(ws_ui_prepass_count, WS_UI_PREPASS_MAX);
    for (uint32_t i = 0; i < count; ++i)
        if (ws_ui_prepass[i].key == key) return ws_ui_prepass[i].shared ? 1 : 0;
    return 0;
}

double ws_auto_ui_size() {
    if (!ws_auto_ui_proportional || ws_mode == 2 || ws_xden <= 0) return 1.0;
    // s is 1 at a ratio of 3/4, so nothing shrinks there. At 9/16 it is 0.75, and the size is its
    // square root, about 0.87.
    const double s = ws_xnum * 4.0 / 3.0 / ws_xden;
    return s >= 1 ? 1.0 : std::sqrt(s);
}

int ws_ui_x(int x, int anchor, double size) {
    if (size >= 1) return ws_scale_about(x, anchor);
    const double d = static_cast<double>(x) - anchor;
    // Squash and size are multiplied before the single rounding. At 9/16 and size 0.866, a point
    // 100 right of the anchor lands 48.7, rounded to 49, right of it.
    return anchor + static_cast<int>(std::lround(size * (ws_xnum * d / ws_xden)));
}

int ws_shared_ui_delta() {
    if (ws_shared_ui_copy < 0) return 0;
    const int w = ws_view_geometry().w;
    // In a view 320 wide, copy 0 moves by 80 - 160 = -80 and a higher copy by 240 - 160 = 80, from
    // the middle of the view to the middle of its half.
    return ws_shared_ui_copy == 0 ? (w / 4) - w / 2 : (3 * w / 4) - w / 2;
}

// Returns true when the vertices were rewritten. It has no size limits, so a listed piece is
// scaled however large it is.
bool ws_auto_ui_transform_part(int32_t* xs, int32_t* ys, int n) {
    int anchor = 0;
    if (ws_projection_hud_anchor(&anchor)) {
        scale_about_all(xs, n, anchor);
        return true;
    }
    if (nw_explicit_hud() || psx_ws_prim_is_tagged()) return false;
    const WsUiItem* item = ws_auto_ui_item();
    if (!item) return false;
    transform_vertices(*item, xs, ys, n);
    return true;
}

void ws_auto_ui_transform_quad(int32_t* xs, int32_t* ys) {
    int anchor = 0;
    if (ws_projection_hud_anchor(&anchor)) {
        scale_about_all(xs, 4, anchor);
        return;
    }
    if (nw_explicit_hud() || psx_ws_prim_is_tagged()) return;
    // Only an upright rectangle goes through the size tests below; another shape is judged by the
    // list alone.
    if (!ws_axis_aligned_quad(xs, ys)) {
        ws_auto_ui_transform_part(xs, ys, 4);
        return;
    }
    const int32_t min_x = *std::min_element(xs, xs + 4), max_x = *std::max_element(xs, xs + 4);
    const int32_t min_y = *std::min_element(ys, ys + 4), max_y = *std::max_element(ys, ys + 4);
    const WsViewGeometry v = ws_view_geometry();
    if (v.vx >= min_x && max_x >= v.vx + v.w && min_y <= 0 && max_y >= v.h) return;
    // At 320 by 240, a quad wider than 160 and taller than 60 is left alone, while a bar of 300 by
    // 20 goes on to the lookup. Testing first keeps large quads out of the candidate count.
    if (max_x - min_x > v.w / 2 && max_y - min_y > v.h / 4) return;
    const WsUiItem* item = ws_auto_ui_item();
    if (item) transform_vertices(*item, xs, ys, 4);
}

bool ws_auto_ui_transform_rect(int32_t& x, int32_t& y, int32_t& w, int32_t& h) {
    if (w <= 0) return false;
    int anchor = 0;
    if (ws_projection_hud_anchor(&anchor)) {
        x = ws_scale_about(x, anchor);
        // Half the divisor rounds to nearest, and a visible rect keeps at least one pixel: at 1/4,
        // a width of 1 gives 3 / 4 = 0, raised to 1.
        w = std::max(1, (w * ws_xnum + ws_xden / 2) / ws_xden);
        return true;
    }
    if (nw_explicit_hud() || psx_ws_prim_is_tagged()) return false;
    const WsViewGeometry v = ws_view_geometry();
    if (v.vx >= x && x + w >= v.vx + v.w && y <= 0 && y + h >= v.h) return false;
    if (w > v.w / 2 && h > v.h / 4) return false;
    const WsUiItem* item = ws_auto_ui_item();
    if (!item) return false;
    const double f = ws_auto_ui_size();
    const int delta = ws_shared_ui_delta();
    if (f >= 1) {
        x = item->anchor + delta + (ws_scale_about(x, item->anchor) - item->anchor);
        w = std::max(1, (ws_xnum * w + ws_xden / 2) / ws_xden);
    } else {
        // Both edges are scaled and the width is their difference, so neighbours that share an
        // edge and an anchor still meet. Scaling w by itself could open a gap.
        const int x0 = ws_ui_x(x, item->anchor, f), x1 = ws_ui_x(x + w, item->anchor, f);
        const int t = static_cast<int>(std::lround((y - item->band) * f));
        const int b = static_cast<int>(std::lround((y + h - item->band) * f));
        x = x0 + delta;
        w = std::max(1, x1 - x0);
        y = item->band + t;
        h = std::max(1, b - t);
    }
    ++ws_auto_ui_transform_count;
    return true;
}

// Accepts the corners in any order. Each corner has its own bit, so 15 means that all four occur;
// a quad with a repeated corner lacks one and is refused, as is one without width or height.
bool ws_axis_aligned_quad(const int32_t* xs, const int32_t* ys) {
    const int32_t min_x = *std::min_element(xs, xs + 4), max_x = *std::max_element(xs, xs + 4);
    const int32_t min_y = *std::min_element(ys, ys + 4), max_y = *std::max_element(ys, ys + 4);
    if (min_x == max_x || min_y == max_y) return false;
    int codes = 0;
    for (int i = 0; i < 4; ++i) {
        int code = 0;
        if (xs[i] == min_x && ys[i] == min_y)
            code = 1;
        else if (xs[i] == max_x && ys[i] == min_y)
            code = 2;
        else if (xs[i] == min_x && ys[i] == max_y)
            code = 4;
        else if (xs[i] == max_x && ys[i] == max_y)
            code = 8;
        if (!code) return false;
        codes |= code;
    }
    return codes == 15;
}

int ws_ui_anchor_for_bounds(int x, int width, int view_width) {
    // c is six times the centre, which compares it with thirds of the view without dividing. In a
    // view of 320, x 10 and width 40 give 180, below 640, so the left edge; x 140 gives 960, so
    // the middle.
    const int64_t c = 6 * static_cast<int64_t>(x) + 3 * static_cast<int64_t>(width);
    if (c < 2 * static_cast<int64_t>(view_width)) return 0;
    if (c > 4 * static_cast<int64_t>(view_width)) return view_width;
    return view_width / 2;
}
