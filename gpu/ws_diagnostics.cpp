// Widescreen diagnostics read by the debug commands and the presentation
// statistics.
#include "gpu/ws_diagnostics.h"

#include <cstdio>
#include <cstring>

#include "gpu/gpu_state.h"
#include "gpu/neighbour_services.h"
#include "gpu/widescreen.h"
#include "gpu/ws_prims.h"

namespace {

// Text appended into a fixed buffer: never past its end, always terminated.
struct Appender {
    // Borrowed from the caller: nothing here allocates or frees it.
    char* buf;
    size_t size;
    // Text length without the terminator; add keeps it at size - 1 or below, so buf + len stays
    // inside the buffer.
    size_t len = 0;

    template <class... A>
    void add(const char* format, A... args) {
        // With room for the terminator alone, further calls do nothing, so once the buffer is full
        // later pieces are dropped whole.
        if (len + 1 >= size) return;
        const int n = std::snprintf(buf + len, size - len, format, args...);
        if (n < 0) return;
        // snprintf returns the length it wanted, not the length it wrote, so a cut piece has to be
        // clamped. With size 16, len 10 and a 9-character piece, 19 is past the end and len
        // becomes 15, where the terminator sits.
        len = len + static_cast<size_t>(n) < size ? len + static_cast<size_t>(n) : size - 1;
    }
};

// Narrows the 64-bit counters to match %u; a count beyond 32 bits shows its low half.
unsigned u(uint64_t v) { return static_cast<unsigned>(v); }

// A census dump goes only to a plain file name in the working folder: the
// name comes from a debug peer and must not steer the write elsewhere.
bool plain_file_name(const char* path) {
    if (!path || !*path) return false;
    // The colon is refused along with both separators because on Windows it introduces a drive or
    // a stream name.
    if (std::strchr(path, '/') || std::strchr(path, '\\') || std::strchr(path, ':')) return false;
    // Refuses two dots in a row anywhere, so a name such as a..csv is turned down as well.
    return std::strstr(path, "..") == nullptr;
}

}  // namespace

// Writes object members without the enclosing braces, for the caller to wrap. The head comes
// first, then the rank_dropped and items arrays, each of which stops early when space runs low so
// that the closing brackets still fit.
extern "C" int psx_ws_ui_groups_json(char* buf, int size) {
    if (!buf || size <= 0) return 0;
    Appender out{buf, static_cast<size_t>(size)};
    buf[0] = '\0';
    const int active = ws_xnum != ws_xden && !gpu_ws_present_native_43();
    // A zero display width is reported as 320, the same stand-by width that gpu_ws_get_debug uses.
    const int disp_w = ws_disp_w() ? ws_disp_w() : 320;
    // 0xFFFF marks that no rank was chosen and is shown as -1.
    const int rank = ws_ui_prepass_rank == 0xFFFF ? -1 : static_cast<int>(ws_ui_prepass_rank);
    out.add("\"active\":%d,\"squash\":%d,\"dense\":%d,\"rank\":%d,\"disp_x\":%d,\"disp_w\":%d,\"join_gap\":%d,"
            "\"rejected\":{\"opcode\":%u,\"not_axis\":%u,\"degenerate\":%u,\"too_big\":%u,\"cap\":%u,\"rank\":%u,"
            "\"stale\":%u},\"stale_why\":[%u,%u,%u,%u,%u],\"stale_addr\":\"0x%08X\",\"backing_panels\":%u,"
            "\"enclosed_parts\":%u,\"n\":%u,",
            active, ws_auto_ui_squash, ws_auto_ui_dense, rank, ws_disp_x(), disp_w, 24, u(ws_ui_reject[0]),
            u(ws_ui_reject[1]), u(ws_ui_reject[2]), u(ws_ui_reject[3]), u(ws_ui_reject[4]), u(ws_ui_reject[5]),
            u(ws_ui_reject[6]), u(ws_ui_stale_why[1]), u(ws_ui_stale_why[2]), u(ws_ui_stale_why[3]),
            u(ws_ui_stale_why[4]), u(ws_ui_stale_why[5]), static_cast<unsigned>(ws_ui_stale_addr),
            u(ws_ui_reject[7]), u(ws_ui_reject[8]), static_cast<unsigned>(ws_ui_prepass_count));
    out.add("%s", "\"rank_dropped\":[");
    // The counter may run past the 8 entries read here, so it is clamped before it is used as a
    // loop bound.
    const uint32_t drops = ws_ui_rankdrop_count < 8 ? ws_ui_rankdrop_count : 8;
    // Keeps 120 bytes free, more than one entry needs. The subtraction is signed because size -
    // 120 would wrap to a huge value for a small buffer; with size 100 the limit is -20 and the
    // loop never starts.
    for (uint32_t i = 0; i < drops && static_cast<int64_t>(out.len) < static_cast<int64_t>(size) - 120; ++i) {
        const WsRankDrop& d = ws_ui_rankdrop[i];
        out.add("%s{\"op\":\"%02x\",\"rank\":%u,\"x\":%d,\"w\":%d,\"y\":%d,\"h\":%d}", i ? "," : "",
                static_cast<unsigned>(d.op), static_cast<unsigned>(d.rank), d.x, d.w, d.y, d.h);
    }
    out.add("%s", "],\"items\":[");
    const uint32_t items = ws_ui_prepass_count < WS_UI_PREPASS_MAX ? ws_ui_prepass_count : WS_UI_PREPASS_MAX;
    // Same reserve as above, with 220 bytes because an item carries more fields.
    for (uint32_t i = 0; i < items && static_cast<int64_t>(out.len) < static_cast<int64_t>(size) - 220; ++i) {
        const WsUiItem& it = ws_ui_prepass[i];
        const int32_t mid = it.y + it.h / 2;
        // Bands are 24 lines high, taken at the vertical middle and wrapped to 0..31. An item at y
        // 100 with height 20 has its middle at 110 and lands in band 4; a middle above the screen
        // counts as band 0.
        const unsigned band = mid < 0 ? 0u : static_cast<unsigned>((mid / 24) & 31);
        // Family is 1 for opcodes below 0x60, the polygons and lines of GP0, and 2 from the
        // rectangles upwards.
        out.add("%s{\"i\":%u,\"op\":\"%02x\",\"key\":\"%08x\",\"root\":%u,\"x\":%d,\"w\":%d,\"y\":%d,\"h\":%d,"
                "\"band\":%u,\"family\":%u,\"anchor\":%d,\"src\":\"%08x\"}",
                i ? "," : "", static_cast<unsigned>(i), static_cast<unsigned>(it.op), static_cast<unsigned>(it.key),
                static_cast<unsigned>(it.root), it.x, it.w, it.y, it.h, band, it.op < 0x60 ? 1u : 2u, it.anchor,
                static_cast<unsigned>(it.spare));
    }
    out.add("%s", "]");
    return static_cast<int>(out.len);
}

// Stores and returns the flag reduced to 0 or 1. Entries already recorded are left as they are.
int gpu_ws_census_set(int flag) { return ws_census_on = flag != 0; }
uint64_t gpu_ws_census_seq() { return ws_census_seq; }

// Walks the census ring from the oldest kept entry to the newest and prints the rows whose frame
// lies in the range, both ends included. The stream stays open.
int gpu_ws_census_write(uint32_t first_frame, uint32_t last_frame, std::FILE* f) {
    if (!f) return -1;
    // Written before the census test, so the stream gets its header line even when there are no
    // rows.
    std::fputs("frame,src_addr,cam_x,cam_y,x,y,xmin,xmax,base_x,opcode,tagged\n", f);
    if (!ws_census) return 0;
    // The sequence number counts entries ever recorded, while the ring holds the last
    // WS_CENSUS_ENTRIES of them. Five entries past the capacity, the walk starts at k = 5, the
    // oldest one not yet overwritten.
    const uint64_t kept = ws_census_seq < WS_CENSUS_ENTRIES ? ws_census_seq : WS_CENSUS_ENTRIES;
    int rows = 0;
    for (uint64_t k = ws_census_seq - kept; k < ws_census_seq; ++k) {
        const WsCensusEntry& e = ws_census[k % WS_CENSUS_ENTRIES];
        if (e.frame < first_frame || e.frame > last_frame) continue;
        // The camera and base columns go through int16_t so that they print signed: 0xFFFF appears
        // as -1.
        std::fprintf(f, "%u,0x%08X,%d,%d,%d,%d,%d,%d,%d,0x%02X,%u\n", static_cast<unsigned>(e.frame),
                     static_cast<unsigned>(e.src_addr), static_cast<int16_t>(e.cam_x), static_cast<int16_t>(e.cam_y),
                     e.x, e.y, e.xmin, e.xmax, static_cast<int16_t>(e.base_x), static_cast<unsigned>(e.opcode),
                     static_cast<unsigned>(e.tagged));
        ++rows;
    }
    return rows;
}

int gpu_ws_census_dump(uint32_t first_frame, uint32_t last_frame, const char* path) {
    if (!plain_file_name(path)) return -1;
    // Tested before the file is opened, so a missing census neither creates a file nor empties an
    // existing one.
    if (!ws_census) return 0;
    std::FILE* f = std::fopen(path, "w");
    if (!f) return -1;
    const int rows = gpu_ws_census_write(first_frame, last_frame, f);
    std::fclose(f);
    return rows;
}

// Takes a snapshot of the widescreen globals for the debug commands. The record is cleared first,
// and a null record is ignored.
void gpu_ws_get_debug(WsDebugRecord* r) {
    if (!r) return;
    *r = WsDebugRecord{};
    const uint32_t frame = static_cast<uint32_t>(s_frame_count);
    r->squash_active = ws_xnum != ws_xden;
    r->present_43 = gpu_ws_present_native_43();
    // Needs the two fields above: the squash ratio may be set while the picture is still presented
    // as 4:3.
    r->widened_now = r->squash_active && !r->present_43;
    r->game_mode = ws_game_mode();
    r->margin = psx_ws_x_margin();
    r->activation_margin = psx_ws_activation_margin();
    r->xnum = ws_xnum;
    r->xden = ws_xden;
    r->mode = ws_mode;
    r->native_wide_extra = ws_nw_extra();
    const int width = ws_disp_w() ? ws_disp_w() : 320;
    // Tells whether tracking applies, under the 384 width limit that the view rules share. The
    // reveals below are filled in either case, since ws_view_current falls back to an even split.
    r->view_tracking = ws_view_configured() && ws_native_wide_active() && width <= 384;
    WsView view{};
    ws_view_current(&view);
    r->view_left = view.left_reveal;
    r->view_right = view.right_reveal;
    r->view_shift = view.shift;
    r->view_pad_left = view.pad_left;
    r->view_pad_right = view.pad_right;
    r->frame = s_frame_count;
    r->bg_host_generation = static_cast<int>(g_bg2d_host_generation);
    r->last_tag_stamp = static_cast<int>(ws_last_tag_stamp);
    r->last_3d_stamp = static_cast<int>(ws_last_3d_stamp);
    r->gte_prev_verts = static_cast<int>(ws_gte_prev_verts);
    r->sust_world3d_stamp = static_cast<int>(ws_sust_world3d_stamp);
    r->ovh_prev = static_cast<int>(ws_ovh_prev);
    r->sust_ovh_stamp = static_cast<int>(ws_sust_ovh_stamp);
    r->auto_ui_squash = ws_auto_ui_squash;
    r->auto_ui_in_place = ws_auto_ui_in_place;
    r->auto_ui_dense = ws_auto_ui_dense;
    r->prepass_rank = ws_ui_prepass_rank == 0xFFFF ? -1 : static_cast<int>(ws_ui_prepass_rank);
    r->auto_ui_candidates = ws_auto_ui_candidate_count;
    r->auto_ui_transforms = ws_auto_ui_transform_count;
    r->cone_calls = ws_aspect_cone_calls;
    r->cone_unchanged = ws_aspect_cone_43_identity;
    r->cone_vanilla_keep = ws_aspect_cone_vanilla_keep;
    r->cone_visible_keep = ws_aspect_cone_visible_keep;
    r->cone_guard_keep = ws_aspect_cone_guard_keep;
    r->cone_hysteresis_keep = ws_aspect_cone_hysteresis_keep;
    r->cone_outside_reject = ws_aspect_cone_outside_reject;
    r->cone_queue_reject = ws_aspect_cone_queue_reject;
    for (int i = 0; i < 3; ++i) r->queue_highwater[i] = ws_aspect_cone_queue_highwater[i];
    r->angle_calls = ws_angle_calls;
    r->angle_unchanged = ws_angle_43_identity;
    r->angle_max = ws_angle_max_vanilla;
    r->angle_max_widened = ws_angle_max_widened;
    const WsBdxStats& g = ws_bdx_stats;
    // Holds while the latest incomplete grid is the sustained one and at most 6 frames old: a
    // sustained frame of 100 still counts at frame 106 and no longer at 107.
    r->backdrop_hold = g.sustained && g.last_incomplete_frame == g.sustained_frame && frame - g.sustained_frame <= 6;
    r->grid_frame = static_cast<int>(g.frame);
    r->grid_rects = static_cast<int>(g.rect_count);
    r->last_incomplete_frame = static_cast<int>(g.last_incomplete_frame);
    r->centre_covered = g.centre_covered;
    r->incomplete = g.incomplete;
    // The bounds mean something only after at least one rectangle, so an empty grid reports 0 for
    // both.
    r->min_x = g.rect_count ? g.min_x : 0;
    r->max_x = g.rect_count ? g.max_x : 0;
    r->offset = g.offset;
    r->centre_pct = g.centre_pct;
    r->left_pct = g.left_pct;
    r->right_pct = g.right_pct;
    r->evaluations = g.evaluations;
    r->incomplete_evaluations = g.incomplete_evaluations;
}
