// Linked-list UI prepass: before the GPU DMA walks a list of primitive
// packets, the same list is walked without drawing; every node is
// fingerprinted and the axis-aligned primitives of the frontmost
// ordering-table slot, with their backing panels and enclosed parts, are kept
// as interface items, grouped and stored for the automatic UI transforms. The
// real walk then checks every header and node against the fingerprints.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gpu/gpu_display.h"
#include "gpu/gpu_internal.h"
#include "gpu/gpu_state.h"
#include "gpu/runtime_services.h"
#include "gpu/ws_prims.h"

// Walks a display list ahead of the draw, records one fingerprint per node, and decodes its
// polygons and rectangles into ws_ui_prepass in list order. That array is then cut down to the
// front rank and what belongs to it, and split into groups that each get an anchor. While the real
// walk runs, the validate functions look nodes up by packet key and drop the whole prepass on the
// first mismatch. ws_ui_prepass_count is the shared switch: at zero the checks do nothing. The
// prepass must therefore run before the walk it describes, and its generation counter tells
// find_node when the sorted index is out of date.
WsPrepassNode ws_ui_prepass_nodes[WS_UI_PREPASS_NODE_MAX];
uint64_t ws_ui_reject[9] = {};
WsRankDrop ws_ui_rankdrop[8];
uint32_t ws_ui_rankdrop_count = 0;
// Holds node indices sorted by key, valid only for the generation and node count stored in the two
// variables below. Sixteen bits are enough because a prepass records at most 8192 nodes.
uint16_t ws_ui_prepass_order[WS_UI_PREPASS_NODE_MAX];
uint32_t ws_ui_prepass_order_gen = 0xFFFFFFFFu, ws_ui_prepass_order_count = 0;

namespace {
// Indexes ws_ui_reject, so the order must match the counter names listed in ws_prims.h. R_BACKING
// and R_ENCLOSED count items that were kept, not refused.
enum Reject { R_OPCODE, R_NOT_AXIS, R_DEGENERATE, R_TOO_BIG, R_CAP, R_RANK, R_STALE, R_BACKING, R_ENCLOSED };

// Sign-extends the low bits of v: flipping the sign bit and subtracting it again maps the upper
// half of the range to negatives. With 11 bits, 0x7FF becomes 0x3FF - 0x400 = -1.
int32_t sx(uint32_t v, int bits) {
    const uint32_t m = 1u << (bits - 1);
    v &= (1u << bits) - 1;
    return static_cast<int32_t>((v ^ m) - m);
}
// X is read with the full 16 bits when a background host arena is set, otherwise with the 11 bits
// of a GPU vertex; Y has 11 bits in both cases.
int32_t word_x(uint32_t w) { return g_bg2d_host_size ? sx(w, 16) : sx(w, 11); }
int32_t word_y(uint32_t w) { return sx(w >> 16, 11); }

struct Geometry {
    int base, W, H, H4;
};

// Uses the whole display, or one half of it when a local viewport layout applies. A zero width
// becomes 320, but a zero H is passed on as it is, so users of H need their own fallback; H4
// already has one (60, a quarter of 240).
Geometry view() {
    GpuDisplayInfo d;
    gpu_get_display_info(&d);
    Geometry g{0, static_cast<int>(d.width), static_cast<int>(d.height), 0};
    int bx = 0, half = 0, full = 0, reveal = 0;
    if (ws_local_viewport_layout(&bx, &half, &full, &reveal)) {
        g.base = bx;
        g.W = half;
    }
    if (g.W == 0) g.W = 320;
    g.H4 = d.height == 0 ? 60 : static_cast<int>(d.height) / 4;
    return g;
}

void clear_prepass() {
    ws_ui_prepass_count = ws_ui_prepass_node_count = 0;
    // The new generation makes find_node rebuild its index, even if a later prepass has the same
    // node count.
    ++ws_ui_prepass_gen;
    ws_ui_prepass_rank = 0xFFFF;
    ws_auto_ui_dense = 0;
}

struct Box {
    int32_t x0, y0, x1, y1;  // half-open
};
// Takes y0 and h0, the extent as decoded. Edges are half-open, so boxes that only touch do not
// overlap.
Box box_of(const WsUiItem& it) { return Box{it.x, it.y0, it.x + it.w, it.y0 + it.h0}; }
bool encloses(const Box& a, const Box& b) { return a.x0 <= b.x0 && a.x1 >= b.x1 && a.y0 <= b.y0 && a.y1 >= b.y1; }
bool overlaps_strict(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// True when the union of the boxes covers the target completely.
bool union_covers(const Box& t, const std::vector<Box>& boxes) {
    // An empty target, such as a zero-width triangle, has no cells to test and counts as covered
    // as soon as one box was passed. The caller passes only boxes that overlap the target.
    if (t.x0 >= t.x1 || t.y0 >= t.y1) return !boxes.empty();
    // The target is cut at every box edge that falls inside it. No box edge then crosses a cell,
    // so a cell is covered exactly when a single box contains it. Target 0..10 with boxes 0..6 and
    // 4..10 is cut at 4 and 6, and each of the three columns lies in one of the boxes.
    std::vector<int32_t> xs{t.x0, t.x1}, ys{t.y0, t.y1};
    for (const Box& b : boxes) {
        if (b.x0 > t.x0 && b.x0 < t.x1) xs.push_back(b.x0);
        if (b.x1 > t.x0 && b.x1 < t.x1) xs.push_back(b.x1);
        if (b.y0 > t.y0 && b.y0 < t.y1) ys.push_back(b.y0);
        if (b.y1 > t.y0 && b.y1 < t.y1) ys.push_back(b.y1);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        if (xs[i] == xs[i + 1]) continue;
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            if (ys[j] == ys[j + 1]) continue;
            const bool covered = std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) {
                return b.x0 <= xs[i] && b.x1 >= xs[i + 1] && b.y0 <= ys[j] && b.y1 >= ys[j + 1];
            });
            if (!covered) return false;
        }
    }
    return true;
}

// Decodes one command of a node into a candidate item; false when none.
bool candidate(const uint32_t* w, int n, uint32_t key, uint16_t rank, int area_left, int area_right,
               const Geometry& g, WsUiItem& it) {
    const uint32_t op = w[0] >> 24;
    const GpuDisplayInfo* unused = nullptr;
    (void)unused;
    int32_t minx, maxx, miny, maxy;
    uint8_t skip = 0;
    const bool polygon = (op & 0xE0) == 0x20;
    if ((op & 0xE8) == 0x28) {
        // Word positions of the four vertices, chosen by the shading bit (0x10) and the texture
        // bit (0x04). Either bit adds one word per vertex, so the step is 2 with one of them and 3
        // with both: 0x2C reads words 1, 3, 5, 7 and 0x3C reads 1, 4, 7, 10.
        static const int idx[4][4] = {{1, 2, 3, 4}, {1, 3, 5, 7}, {1, 3, 5, 7}, {1, 4, 7, 10}};
        const int* v = idx[((op & 0x10) ? 2 : 0) | ((op & 0x04) ? 1 : 0)];
        int32_t xs[4], ys[4];
        for (int k = 0; k < 4; ++k) {
            xs[k] = word_x(w[v[k]]);
            ys[k] = word_y(w[v[k]]);
        }
        minx = *std::min_element(xs, xs + 4);
        maxx = *std::max_element(xs, xs + 4);
        miny = *std::min_element(ys, ys + 4);
        maxy = *std::max_element(ys, ys + 4);
        // A quad that is not axis-aligned is counted as a reject but still returned with skip set,
        // because select_items may keep it as an enclosed part.
        if (!ws_axis_aligned_quad(xs, ys)) {
            ++ws_ui_reject[R_NOT_AXIS];
            skip = 1;
        }
    } else if ((op & 0xE8) == 0x20) {
        // j is the number of extra words per vertex, from the shading and texture bits. With both
        // set the vertices are at words 1, 4 and 7.
        const int j = static_cast<int>(((w[0] >> 28) & 1) + ((w[0] >> 26) & 1));
        const int v[3] = {1, j + 2, 2 * j + 3};
        minx = miny = 0x7FFFFFFF;
        maxx = maxy = -0x7FFFFFFF - 1;
        for (int k : v) {
            minx = std::min(minx, word_x(w[k]));
            maxx = std::max(maxx, word_x(w[k]));
            miny = std::min(miny, word_y(w[k]));
            maxy = std::max(maxy, word_y(w[k]));
        }
        // A triangle is never an item in its own right; it survives only when kept items cover its
        // bounding box.
        skip = 1;
    } else if (op >= 0x60 && op <= 0x7F) {
        // Opcodes from 0x68 up have a fixed size; below that the size is in word 3 when textured,
        // else in word 2. The textured size is masked and the plain one clamped, so a width of
        // 1024 becomes 0 in the first case and 1023 in the second.
        int32_t width, height;
        if (op >= 0x78)
            width = height = 16;
        else if (op >= 0x70)
            width = height = 8;
        else if (op >= 0x68)
            width = height = 1;
        else if (op & 0x04) {
            width = static_cast<int32_t>(w[3] & 0x3FF);
            height = static_cast<int32_t>((w[3] >> 16) & 0x1FF);
        } else {
            width = static_cast<int32_t>(std::min<uint32_t>(w[2] & 0xFFFF, 1023));
            height = static_cast<int32_t>(std::min<uint32_t>(w[2] >> 16, 511));
        }
        if (width == 0 || height == 0) {
            ++ws_ui_reject[R_DEGENERATE];
            return false;
        }
        minx = word_x(w[1]);
        miny = word_y(w[1]);
        maxx = minx + width;
        maxy = miny + height;
    } else {
        ++ws_ui_reject[R_OPCODE];
        return false;
    }
    const int32_t bw = maxx - minx, bh = maxy - miny;
    // Backdrops are refused: anything reaching within W/64 of both view edges, or both wider than
    // half the view and taller than a quarter. In a 320x240 view a 200x61 box is refused and a
    // 200x60 box passes.
    if ((minx <= g.base + g.W / 64 && maxx >= g.base + g.W - g.W / 64) || (bw > g.W / 2 && bh > g.H4)) {
        ++ws_ui_reject[R_TOO_BIG];
        return false;
    }
    uint32_t family = 0;
    const bool textured = (op & 0x04) != 0;
    // The family lets group_items recognise pieces that belong together. For textured primitives
    // the high half of word 2 is the palette, and textured polygons also mix in the nine low bits
    // of their texture page.
    if (!polygon || textured) {
        family = (w[2] >> 16) * 0x9E3779B1u;
        if (polygon) family ^= (w[(op & 0x10) ? 5 : 4] >> 5) & 0xFF800;
    }
    // Multiplying by 0xAAAB and shifting by 17 divides by 3; dropping the low three bits then
    // gives bands of 24 lines. Centres 96 to 119 all yield 32, so text rows further apart get
    // different families. A centre above the screen adds nothing.
    const int32_t c = miny + bh / 2;
    if (c >= 0) family ^= (static_cast<uint32_t>(c) * 0xAAABu >> 17) & 0xF8;
    // Keeps polygons and rectangles apart even with the same palette and band; zero is then
    // replaced so that a family is never 0.
    family ^= polygon ? 1 : 2;
    if (family == 0) family = 1;
    it = WsUiItem{};
    it.family = family;
    // X is stored relative to the view while Y stays absolute. group_items adds the base back when
    // it writes the anchor.
    it.x = minx - g.base;
    it.w = bw;
    it.y = it.y0 = miny;
    it.h = it.h0 = bh;
    it.anchor = 0;
    it.key = key;
    it.rank = rank;
    it.op = static_cast<uint8_t>(op);
    // Judged by the drawing area in force at this command. The right edge is inclusive, hence the
    // + 1.
    it.full_width = area_right - area_left + 1 >= (g.W > 0 ? g.W : 320) ? 1 : 0;
    it.skip = skip;
    it.words = static_cast<uint32_t>(n);
    it.hash = ws_words_hash(w, static_cast<uint32_t>(n));
    return true;
}

// Matches plain quads, flat or shaded, and variable-size plain rectangles, with or without
// semi-transparency.
bool untextured_panel(uint8_t op) { return (op & 0xEC) == 0x28 || (op & 0xFC) == 0x60; }
bool quad_or_rect(uint8_t op) { return (op & 0xE8) == 0x28 || (op >= 0x60 && op <= 0x7F); }

// Keeps every unskipped item of the front rank, then backing items from the next rank behind it,
// then skipped parts of the front rank that kept items cover. A higher rank is nearer the viewer
// because the list is drawn from back to front.
void select_items(const Geometry& g, uint16_t front) {
    const uint32_t count = ws_ui_prepass_count;
    std::vector<uint8_t> kept(count, 0);
    uint32_t next = 0xFFFF;
    for (uint32_t i = 0; i < count; ++i) {
        const WsUiItem& it = ws_ui_prepass[i];
        // next ends as the highest rank below front that has an unskipped item, so empty ranks in
        // between do not matter.
        if (!it.skip && it.rank < front && (next == 0xFFFF || it.rank > next)) next = it.rank;
        if (!it.skip && it.rank == front) kept[i] = 1;
    }
    if (next != 0xFFFF) {
        // Repeats until a pass adds nothing, since an item kept late in one pass can be the
        // neighbour or content that qualifies an earlier one.
        for (bool grew = true; grew;) {
            grew = false;
            for (uint32_t i = 0; i < count; ++i) {
                const WsUiItem& a = ws_ui_prepass[i];
                if (kept[i] || a.skip || a.rank != next) continue;
                const Box ab = box_of(a);
                // A small item may be kept for being close to a kept one; a larger one must be an
                // untextured panel that encloses a kept item, otherwise scenery behind the
                // interface would be pulled in.
                const bool small = a.w <= g.W / 4 && a.h0 <= g.H4;
                bool keep = false;
                for (uint32_t k = 0; k < count && !keep; ++k) {
                    if (!kept[k] || k == i) continue;
                    const Box kb = box_of(ws_ui_prepass[k]);
                    if (!small) {
                        keep = untextured_panel(a.op) && encloses(ab, kb);
                    } else {
                        if (quad_or_rect(a.op) && encloses(ab, kb)) keep = true;
                        const bool hov = ab.x0 < kb.x1 && kb.x0 < ab.x1;
                        const int32_t gap = std::max({0, kb.y0 - ab.y1, ab.y0 - kb.y1});
                        if (hov && gap < 5) keep = true;
                    }
                }
                if (keep) {
                    kept[i] = 1;
                    grew = true;
                    ++ws_ui_reject[R_BACKING];
                }
            }
        }
    }
    std::vector<Box> cover;
    for (uint32_t i = 0; i < count; ++i) {
        const WsUiItem& a = ws_ui_prepass[i];
        if (kept[i] || !a.skip || a.rank != front) continue;
        const Box ab = box_of(a);
        cover.clear();
        for (uint32_t k = 0; k < count; ++k) {
            // Only unskipped items serve as cover, so the result does not depend on the order in
            // which skipped parts are visited.
            if (!kept[k] || ws_ui_prepass[k].skip) continue;
            const Box kb = box_of(ws_ui_prepass[k]);
            if (overlaps_strict(ab, kb)) cover.push_back(kb);
        }
        if (!cover.empty() && union_covers(ab, cover)) {
            kept[i] = 2;  // not a cover for the parts after it
            ++ws_ui_reject[R_ENCLOSED];
        }
    }
    // Compacts in place and keeps list order; out never passes i, so no unread item is
    // overwritten. The first eight dropped items are logged for inspection.
    uint32_t out = 0, dropped = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (kept[i]) {
            ws_ui_prepass[out++] = ws_ui_prepass[i];
            continue;
        }
        if (ws_ui_rankdrop_count < 8) {
            const WsUiItem& d = ws_ui_prepass[i];
            ws_ui_rankdrop[ws_ui_rankdrop_count++] = WsRankDrop{d.x, d.y0, d.w, d.h0, d.rank, d.op};
        }
        ++dropped;
    }
    ws_ui_prepass_count = out;
    ws_ui_reject[R_RANK] = dropped;
}

// Dense means at least 32 kept items outside the GTE game mode. If both split-screen halves were
// seen recently, the game's state word must also be readable from a configured address and match
// none of the listed gameplay values.
bool dense_now() {
    if (ws_ui_prepass_count < 32 || ws_gte_game_mode_cfg) return false;
    if (ws_local_viewport_cfg && ws_local_viewport_native && split_recent_left_age <= 8 &&
        split_recent_right_age <= 8) {
        if (!ws_gameplay_state_addr || ws_gameplay_state_value_count <= 0) return false;
        const uint32_t v = psx_read_word(ws_gameplay_state_addr);
        for (int i = 0; i < ws_gameplay_state_value_count && i < 16; ++i)
            if (ws_gameplay_state_values[i] == v) return false;
    }
    return true;
}

// Copies the items into grouping records, takes back anchor and root, then derives each group's
// band and, in a vertical split, whether both halves share it.
void group_items(const Geometry& g) {
    const uint32_t count = ws_ui_prepass_count;
    std::vector<WsGroupItem> rec(count);
    for (uint32_t i = 0; i < count; ++i) {
        const WsUiItem& it = ws_ui_prepass[i];
        rec[i] = WsGroupItem{static_cast<int32_t>(it.family), it.x, it.w, it.y, it.h, it.anchor,
                             static_cast<int32_t>(i)};
    }
    ws_ui_group_assign(rec.data(), static_cast<int>(count), g.W, ws_auto_ui_dense, ws_auto_ui_in_place);
    const int H2 = g.H == 0 ? 120 : g.H / 2;
    // Indexed by root, which is itself an item index below count.
    std::vector<int32_t> top(count, 0x7FFFFFFF), bottom(count, -0x7FFFFFFF - 1);
    for (uint32_t i = 0; i < count; ++i) {
        WsUiItem& it = ws_ui_prepass[i];
        it.anchor = g.base + rec[i].anchor;
        it.root = static_cast<uint32_t>(rec[i].root);
        top[it.root] = std::min(top[it.root], it.y);
        bottom[it.root] = std::max(bottom[it.root], it.y + it.h);
    }
    for (uint32_t i = 0; i < count; ++i) {
        WsUiItem& it = ws_ui_prepass[i];
        const int32_t t = top[it.root], b = bottom[it.root];
        // A group centred in the upper half is held by its top edge, any other by its bottom edge.
        // On 240 lines, a group from 200 to 220 gets band 220 and one from 16 to 40 gets 16.
        it.band = (t + (b - t) / 2) < H2 ? t : b;
    }
    if (!ws_local_viewport_cfg || ws_mode == 2 || !ws_vertical_split_active()) return;
    const int wd = ws_disp_w(), half = wd / 2, H = g.H == 0 ? 240 : g.H;
    // Roots are item indices, so each index is tried and those that lead no group are passed over.
    for (uint32_t r = 0; r < count; ++r) {
        bool any = false, full = true;
        int32_t lo = 0x7FFFFFFF, hi = -0x7FFFFFFF - 1, ylo = 0x7FFFFFFF, yhi = -0x7FFFFFFF - 1;
        for (uint32_t i = 0; i < count; ++i) {
            const WsUiItem& it = ws_ui_prepass[i];
            if (it.root != r) continue;
            any = true;
            full = full && it.full_width;
            lo = std::min(lo, it.x);
            hi = std::max(hi, it.x + it.w);
            ylo = std::min(ylo, it.y);
            yhi = std::max(yhi, it.y + it.h);
        }
        // A shared group must be drawn entirely with a full-width area, cross the centre line, and
        // be no wider than half the display or taller than a quarter. At width 320, a span of
        // 120..200 qualifies, while 0..160 only touches the centre and does not.
        if (!any || !full || !(lo < half && half < hi) || hi - lo > half || yhi - ylo > H / 4) continue;
        for (uint32_t i = 0; i < count; ++i)
            if (ws_ui_prepass[i].root == r) {
                ws_ui_prepass[i].shared = 1;
                ws_ui_prepass[i].anchor = g.base + half;
            }
    }
}

// Reasons used here: 2 node not found, 3 header changed, 4 word count changed, 5 contents changed.
// Clearing the items also silences the checks for the rest of the walk, so one change is counted
// once.
void stale(int reason, uint32_t key) {
    ++ws_ui_stale_why[reason];
    ws_ui_stale_addr = key;
    clear_prepass();
    ++ws_ui_reject[R_STALE];
}

const WsPrepassNode* find_node(uint32_t key) {
    const uint32_t n = std::min<uint32_t>(ws_ui_prepass_node_count, WS_UI_PREPASS_NODE_MAX);
    // Sorted on the first lookup of a generation, so a list that is never checked costs no sort.
    if (ws_ui_prepass_order_gen != ws_ui_prepass_gen || ws_ui_prepass_order_count != n) {
        for (uint32_t i = 0; i < n; ++i) ws_ui_prepass_order[i] = static_cast<uint16_t>(i);
        std::qsort(ws_ui_prepass_order, n, sizeof(uint16_t), ws_ui_prepass_order_cmp);
        ws_ui_prepass_order_gen = ws_ui_prepass_gen;
        ws_ui_prepass_order_count = n;
    }
    // Lower-bound search. Keys compare as signed, exactly as in ws_ui_prepass_order_cmp; a
    // different order here would miss nodes. For duplicate keys it lands on the node recorded
    // first.
    uint32_t lo = 0, hi = n;
    const int32_t k = static_cast<int32_t>(key);
    while (lo < hi) {
        const uint32_t mid = (lo + hi) / 2;
        if (static_cast<int32_t>(ws_ui_prepass_nodes[ws_ui_prepass_order[mid]].key) < k)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < n && ws_ui_prepass_nodes[ws_ui_prepass_order[lo]].key == key) return &ws_ui_prepass_nodes[ws_ui_prepass_order[lo]];
    return nullptr;
}
}  // namespace

int ws_ui_prepass_order_cmp(const void* a, const void* b) {
    const uint16_t ia = *static_cast<const uint16_t*>(a), ib = *static_cast<const uint16_t*>(b);
    const int32_t ka = static_cast<int32_t>(ws_ui_prepass_nodes[ia].key);
    const int32_t kb = static_cast<int32_t>(ws_ui_prepass_nodes[ib].key);
    if (ka != kb) return ka < kb ? -1 : 1;
    // qsort is not stable, so equal keys fall back to list position to keep the order fixed.
    return ia < ib ? -1 : (ia > ib ? 1 : 0);
}

void gpu_ws_prepass_linked_list(uint32_t head) {
    // The reset comes before the early return, so switching the feature off also discards the
    // items of the previous list.
    ++ws_ui_prepass_gen;
    ws_ui_prepass_count = ws_ui_prepass_node_count = 0;
    ws_ui_prepass_rank = 0xFFFF;
    ws_auto_ui_dense = 0;
    std::fill(ws_ui_reject, ws_ui_reject + 9, 0);
    ws_ui_rankdrop_count = 0;
    if (!ws_auto_ui_squash || ws_xnum == ws_xden || gpu_ws_present_native_43()) return;

    const Geometry g = view();
    // Local copies follow the area commands inside the list and leave the live drawing area
    // untouched.
    int area_left = draw_area_left, area_right = draw_area_right;
    // 0xFFFF means no ordering-table entry seen yet. The first empty node wraps it to 0; commands
    // before that are fingerprinted but never become items.
    uint16_t rank = 0xFFFF, front = 0xFFFF;
    // The word count is the header's top byte, so a node has at most 255 words.
    uint32_t words[256];
    uint32_t addr = head;
    for (;;) {
        // Also ends a list that loops back on itself. Everything is discarded, because a partial
        // prepass would report the remaining nodes as stale.
        if (ws_ui_prepass_node_count > 8191) {
            ++ws_ui_reject[R_CAP];
            ws_ui_prepass_count = ws_ui_prepass_node_count = 0;
            ++ws_ui_prepass_gen;
            return;
        }
        const uint32_t at = psx_mod_gpu_dma_resolve_address(addr);
        const uint32_t header = psx_read_word(at);
        const uint32_t n = header >> 24;
        for (uint32_t i = 0; i < n; ++i) words[i] = psx_read_word(psx_mod_gpu_dma_resolve_address(at + 4 + 4 * i));
        WsPrepassNode& node = ws_ui_prepass_nodes[ws_ui_prepass_node_count++];
        node.key = psx_gpu_packet_key(at);
        node.header = header;
        node.words = n;
        node.hash = ws_words_hash(words, n);
        ++ws_ui_prepass_gen;
        if (n == 0) {
            rank = static_cast<uint16_t>(rank + 1);
        } else {
            uint32_t i = 0;
            while (i < n) {
                const uint32_t op = words[i] >> 24;
                const int len = gp0_command_word_count(op);
                // Stops decoding the node at a command of unknown length, at an image upload,
                // whose pixel data would be misread as commands, or at a command that runs past
                // the node. The fingerprint still covers all its words.
                if (len <= 0 || (op >= 0xA0 && op <= 0xBF) || i + static_cast<uint32_t>(len) > n) break;
                // Any drawing command counts here, including lines and primitives that candidate
                // refuses. The front rank can thus hold no items, and select_items then drops
                // everything.
                if (op >= 0x20 && op <= 0x7F && rank != 0xFFFF) front = front == 0xFFFF ? rank : std::max(front, rank);
                if (rank != 0xFFFF) {
                    if (ws_ui_prepass_count >= WS_UI_PREPASS_MAX) {
                        ++ws_ui_reject[R_CAP];
                    } else {
                        WsUiItem it;
                        // The key comes from the command's own address, not the node's, because
                        // one packet may hold several commands.
                        const uint32_t key = psx_gpu_packet_key(psx_mod_gpu_dma_resolve_address(at + 4 + 4 * i));
                        if (candidate(words + i, len, key, rank, area_left, area_right, g, it))
                            ws_ui_prepass[ws_ui_prepass_count++] = it;
                    }
                }
                // Area changes are applied after the candidate test, so they affect only the
                // commands that follow.
                if (op == 0xE3) area_left = static_cast<int>(words[i] & 0x3FF);
                if (op == 0xE4) area_right = static_cast<int>(words[i] & 0x3FF);
                i += static_cast<uint32_t>(len);
            }
        }
        if ((header & 0xFFFFFF) == 0xFFFFFF) break;
        addr = header & 0xFFFFFF;
    }
    if (ws_ui_prepass_count == 0) return;
    if (front == 0xFFFF) {
        ws_ui_reject[R_RANK] = ws_ui_prepass_count;
        ws_ui_prepass_count = 0;
        return;
    }
    // Order matters: the dense test counts the items left by the selection, and grouping reads the
    // dense flag.
    ws_ui_prepass_rank = front;
    select_items(g, front);
    ws_auto_ui_dense = dense_now() ? 1 : 0;
    group_items(g);
}

void gpu_ws_validate_linked_list_header(uint32_t addr, uint32_t header) {
    if (ws_ui_prepass_count == 0) return;
    const uint32_t key = psx_gpu_packet_key(psx_mod_gpu_dma_resolve_address(addr));
    const WsPrepassNode* node = find_node(key);
    if (!node)
        stale(2, key);
    else if (node->header != header)
        stale(3, key);
}

namespace {
// The node's check against its prepass record, out of line: its word buffer
// makes the frame large, and most walks have no prepass items to check.
[[gnu::noinline]] void validate_node_against_prepass(uint32_t addr, uint32_t words) {
    const uint32_t at = psx_mod_gpu_dma_resolve_address(addr);
    const uint32_t key = psx_gpu_packet_key(at);
    const WsPrepassNode* node = find_node(key);
    if (!node) {
        stale(2, key);
        return;
    }
    if (node->words != words) {
        stale(4, key);
        return;
    }
    uint32_t buf[256];
    // Hashes the same words, resolved in the same way, as the prepass did; otherwise an unchanged
    // node would look stale.
    const uint32_t n = std::min<uint32_t>(words, 255);
    for (uint32_t i = 0; i < n; ++i) buf[i] = psx_read_word(psx_mod_gpu_dma_resolve_address(at + 4 + 4 * i));
    if (ws_words_hash(buf, n) != node->hash) stale(5, key);
}
}  // namespace

void gpu_ws_validate_linked_list_node(uint32_t addr, uint32_t words) {
    if (ws_ui_prepass_count != 0) validate_node_against_prepass(addr, words);
}

// With no prepass items the checks do nothing and a node begin only counts
// the rank; a check that finds a stale node clears the items, so the nodes
// after it take that path too.
void gpu_ws_empty_linked_list_nodes(const uint32_t* entries, uint32_t count) {
    uint32_t i = 0;
    for (; i < count && ws_ui_prepass_count != 0; ++i) {
        gpu_ws_validate_linked_list_header(entries[2 * i], entries[2 * i + 1]);
        gpu_ws_validate_linked_list_node(entries[2 * i], 0);
        gpu_set_gp0_linked_list_node(entries[2 * i], 0);
    }
    // i entries were already handled one by one. If the third of ten is stale, the loop ends with
    // i = 3 and the other seven are added here at once.
    gp0_ot_rank += static_cast<int32_t>(count - i);
}

// ---- Grouping ----

namespace {
// Distance between two half-open spans, 0 when they overlap or touch: 0..10 and 14..20 are 4
// apart.
int32_t gap(int32_t a0, int32_t a1, int32_t b0, int32_t b1) {
    if (a0 < b1 && b0 < a1) return 0;
    return a1 <= b0 ? b0 - a1 : a0 - b1;
}
// c is six times a centre, which avoids fractions: below 2W is the left third, above 4W the right
// third. With W = 320, an item at x 10 and width 40 gives 180, under 640, and anchors at 0.
int thirds(int64_t c, int W) { return c < 2 * static_cast<int64_t>(W) ? 0 : (c > 4 * static_cast<int64_t>(W) ? W : (W >> 1)); }
}  // namespace

void ws_ui_group_assign(WsGroupItem* items, int count, int W, int shared, int centred) {
    if (count <= 0 || !items || W <= 0) return;
    // In this mode nothing is grouped: each item is its own root and all share the view centre.
    if (shared) {
        for (int i = 0; i < count; ++i) {
            items[i].anchor = W / 2;
            items[i].root = i;
        }
        return;
    }
    std::vector<int> parent;
    try {
        parent.resize(static_cast<size_t>(count));
    } catch (...) {
        // Without memory for the grouping, each item is anchored by its own centre.
        for (int i = 0; i < count; ++i) {
            WsGroupItem& it = items[i];
            it.anchor = centred ? it.x + it.w / 2 : thirds(6ll * it.x + 3ll * it.w, W);
            it.root = i;
        }
        return;
    }
    for (int i = 0; i < count; ++i) parent[i] = i;
    auto find = [&](int i) {
        int r = i;
        while (parent[r] != r) r = parent[r];
        // Points every entry on the path straight at the root, which keeps later lookups short.
        while (parent[i] != r) {
            const int n = parent[i];
            parent[i] = r;
            i = n;
        }
        return r;
    };
    for (int j = 0; j < count; ++j)
        for (int k = j + 1; k < count; ++k) {
            const WsGroupItem &a = items[j], &b = items[k];
            const int32_t gx = gap(a.x, a.x + a.w, b.x, b.x + b.w);
            const int32_t gy = gap(a.y, a.y + a.h, b.y, b.y + b.h);
            const bool xo = a.x < b.x + b.w && b.x < a.x + a.w;
            // Joins a pair when they overlap in x and are at most 4 lines apart, share a family
            // within 24 pixels in x, or follow each other in the list within both limits. Joining
            // is transitive: glyphs 20 pixels apart form one group however long the row is.
            if ((xo && gy <= 4) || (a.family == b.family && gx <= 24) || (k == j + 1 && gx <= 24 && gy <= 4)) {
                const int rj = find(j), rk = find(k);
                if (rj != rk) parent[rk] = rj;
            }
        }
    // Measured only after all pairs are joined, since a root can still change until then.
    std::vector<int32_t> lo(static_cast<size_t>(count), 0x7FFFFFFF), hi(static_cast<size_t>(count), -0x7FFFFFFF - 1);
    for (int i = 0; i < count; ++i) {
        const int r = find(i);
        lo[r] = std::min(lo[r], items[i].x);
        hi[r] = std::max(hi[r], items[i].x + items[i].w);
    }
    for (int i = 0; i < count; ++i) {
        const int r = find(i);
        const int64_t L = lo[r], R = hi[r];
        items[i].root = r;
        // 3R + 3L is six times the group's centre, the scale thirds expects. The whole group gets
        // one anchor and so moves as a unit.
        items[i].anchor = centred ? static_cast<int32_t>(L + (R - L) / 2) : thirds(3 * R + 3 * L, W);
    }
}
