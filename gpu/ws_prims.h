// Widescreen state and operations that the GPU core, the decoder and the
// primitive tests read: packet tag tables and the classifiers built on them,
// HUD anchors, automatic UI and screen-space transforms, the backdrop coverage
// grid, view packets and 2D background column streaming. Configuration, modes,
// margins, the 4:3 decision and the native-wide layout are in widescreen.h.
#pragma once

#include <cstdint>

#include "gpu/widescreen.h"

// Configuration (mode 0: widescreen off).
extern int ws_mode;
extern int ws_clear_reveal;
extern int ws_xnum, ws_xden;
extern int ws_hud_sprt;
extern int ws_local_viewport_cfg;
extern uint32_t ws_nw_left_hud_packet_lo, ws_nw_left_hud_packet_hi;
extern uint32_t ws_view_camera_addr, ws_view_min_addr, ws_view_max_addr, ws_view_active_addr;
extern int s_native_wide_projection_correction;
extern uint64_t s_native_wide_projection_vertices;
extern int ws_census_on;
// Primitive census: one entry per executed command while ws_census_on is
// set, entry i at i modulo WS_CENSUS_ENTRIES (allocated on first use).
struct WsCensusEntry {
    uint32_t frame;
    uint32_t src_addr;
    uint16_t cam_x, cam_y;
    int16_t x, y;
    int16_t xmin, xmax;
    uint16_t base_x;
    uint8_t opcode;
    uint8_t tagged;
};
constexpr uint64_t WS_CENSUS_ENTRIES = 2097152;
extern WsCensusEntry* ws_census;
extern uint64_t ws_census_seq;

// Per-frame stamps and counters reset by gpu_reset_state.
extern uint32_t ws_last_3d_stamp, ws_last_ovh_stamp, ws_sust_ovh_stamp;
extern int32_t ws_ovh_frame;
extern uint32_t ws_ovh_count, ws_ovh_prev;

// ---- Command hash (FNV-1a over the bytes of the words, then the count) ----
constexpr uint64_t WS_HASH_START = 0x14650FB0739D0383ull;
constexpr uint64_t WS_HASH_PRIME = 0x100000001B3ull;
constexpr uint64_t WS_HASH_EMPTY = 0x44BD2BD473CCF799ull;
uint64_t ws_words_hash(const uint32_t* words, uint32_t count);
// The hash of the current command's first count words of gp0_cmd_buf.
uint64_t ws_cmd_hash(uint32_t count);
struct WsPacketGuard {
    uint32_t words;
    uint64_t hash;
};
void ws_prepass_packet_guard(WsPacketGuard* guard, const uint32_t* words, uint32_t count);
// Copies the command of the packet whose command words start at addr;
// 1 when it is a readable drawing command inside RAM or the GPU-DMA arena.
int ws_hud_command_words(uint32_t addr, uint32_t* words, uint32_t* count);

// ---- Tag tables ----
struct WsAnchorTag {  // HUD anchor, background, reveal-clear and screen-mask tags
    uint32_t key, frame;
    int8_t value;
    uint8_t used;
    uint32_t words;
    uint64_t hash;
};
struct WsRepeatTag {
    uint32_t key, frame;
    uint32_t period;
    uint8_t used;
    uint32_t words;
    uint64_t hash;
};
struct WsRadialTag {
    uint32_t key, frame;
    uint8_t zero, used;
    uint32_t words;
    uint64_t hash;
    float scale;
};
struct WsScreenTag {  // ws_tags: sprite tags (unguarded) and screen tags (guarded)
    uint32_t key, frame;
    int32_t anchor_x, period, tile_width;
    uint32_t guarded;
    uint32_t words;
    uint64_t hash;
    int32_t src_left, src_right, dst_left, dst_right;
};
struct WsRoleTag {
    uint32_t key, frame;
    int8_t hud_side;
    uint8_t world;
};
constexpr int WS_TAG_SLOTS = 4096;
constexpr int WS_SMALL_TAG_SLOTS = 256;
extern WsAnchorTag ws_hud_anchor_tags[WS_TAG_SLOTS], ws_background_tags[WS_TAG_SLOTS],
    ws_reveal_clear_tags[WS_TAG_SLOTS], ws_screen_mask_tags[WS_TAG_SLOTS];
extern WsRepeatTag ws_repeat_rect_tags[WS_SMALL_TAG_SLOTS];
extern WsRadialTag ws_radial_screen_mask_tags[WS_SMALL_TAG_SLOTS];
extern WsScreenTag ws_tags[WS_TAG_SLOTS];
extern WsRoleTag ws_primitive_roles[WS_TAG_SLOTS];

struct WsTagStats {
    uint64_t requests, rejected, hits, stale, guard_misses;
    uint32_t last_tag_frame, last_hit_frame;
};
extern WsTagStats ws_hud_tag_stats, ws_background_tag_stats;
extern int ws_background_tags_used;
extern uint32_t ws_background_tag_frame;
extern uint32_t s_bg_phase_frame;
extern int s_bg_phase_over;
extern int g_dbg_mode;
extern uint32_t g_dbg_lo, g_dbg_hi, g_dbg_clut;
extern uint64_t s_dbg_match_n, s_dbg_match_tagged, g_dbg_match_n, g_dbg_match_tagged;
extern uint32_t bdg_src_frame, g_bdg_src_lo, g_bdg_src_hi;

// Tag entry points (addr = the packet's guest address, its header word);
// each answers 1 when it recorded the tag.
int gpu_ws_tag_hud_prim(uint32_t addr, int anchor);
int gpu_ws_tag_background_prim(uint32_t addr);
int gpu_ws_tag_black_reveal_rect(uint32_t addr);
int gpu_ws_tag_screen_mask_quad(uint32_t addr);
int gpu_ws_tag_radial_screen_mask_quad(uint32_t addr, float scale);
int gpu_ws_tag_repeat_rect(uint32_t addr, int period);
int gpu_ws_tag_screen_prim(uint32_t addr, int anchor_x);
int gpu_ws_tag_tiled_strip(uint32_t addr, int anchor_x, int period, int tile_width);
int gpu_ws_tag_stretched_prim(uint32_t addr, int src_left, int src_right, int dst_left, int dst_right);
int gpu_ws_tag_hud_primitive(uint32_t addr, int side);
int gpu_ws_tag_world_primitive(uint32_t addr, int world);
extern "C" void psx_ws_sprite_tag(CPUState* cpu);

// Classifiers of the command being executed.
int psx_ws_prim_is_tagged();
int ws_tagged_world_primitive();
int psx_ws_prim_in_backdrop();
int gpu_ws_background_stretch_active();
int gpu_ws_background_requires_full_composite();
void ws_bg_phase_note(uint32_t opcode);
uint64_t psx_ws_dbg_gate_frame_snapshot();
void gpu_ws_get_tag_stats(WsTagStats* hud_out, WsTagStats* background_out);
// Clears every tag table (GPU reset).
void ws_tags_reset();
// The tag tables were overwritten wholesale (a checkpoint restore).
void ws_tags_note_restored();

// ---- HUD anchors and the native-wide HUD shift ----
int ws_hud_anchor_lookup_result(const WsAnchorTag* table, uint32_t key, uint32_t word_count, uint32_t frame,
                                int* out);
bool ws_explicit_hud_anchor(int* out);
bool ws_projection_hud_anchor(int* out);
bool ws_tagged_anchor(int* out);
int ws_nw_hud_shift(int32_t x, int32_t width);
void ws_nw_hud_shift_vertices(int32_t* xs, int n);
int ws_sprt_fixed_transform(int32_t& x, int32_t& y, int size, int32_t& height);
// x scaled about an anchor by ws_xnum / ws_xden, halves away from zero.
int32_t ws_scale_about(int32_t x, int32_t anchor);
// The view the transforms work in: base x, width (320 when the display
// reports 0), height (240 when 0) and the raw display height.
struct WsViewGeometry {
    int vx, w, h, raw_h;
};
WsViewGeometry ws_view_geometry();

// ---- Automatic UI transforms ----
struct WsUiItem {
    uint32_t family;
    int32_t x, w, y, h, anchor;
    uint32_t root, key;
    uint16_t rank;
    int32_t y0, h0;
    uint8_t op, full_width, shared, skip;
    int32_t band;
    uint32_t spare;
    uint32_t words;
    uint64_t hash;
};
constexpr int WS_UI_PREPASS_MAX = 2048;
extern WsUiItem ws_ui_prepass[WS_UI_PREPASS_MAX];
extern uint64_t ws_ui_stale_why[6];
extern uint32_t ws_ui_stale_addr;
const WsUiItem* ws_auto_ui_item();
double ws_auto_ui_size();
int ws_ui_x(int x, int anchor, double size);
int ws_shared_ui_delta();
bool ws_auto_ui_transform_part(int32_t* xs, int32_t* ys, int n);
void ws_auto_ui_transform_quad(int32_t* xs, int32_t* ys);
bool ws_auto_ui_transform_rect(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
bool ws_axis_aligned_quad(const int32_t* xs, const int32_t* ys);
int ws_ui_anchor_for_bounds(int x, int width, int view_width);
// Nodes of the last prepass (sorted index for the walk's checks), reject
// counters ("opcode", "not_axis", "degenerate", "too_big", "cap", "rank",
// "stale", "backing_panels", "enclosed_parts") and the first dropped items.
struct WsPrepassNode {
    uint32_t key, header, words;
    uint64_t hash;
};
constexpr int WS_UI_PREPASS_NODE_MAX = 8192;
extern WsPrepassNode ws_ui_prepass_nodes[WS_UI_PREPASS_NODE_MAX];
extern uint64_t ws_ui_reject[9];
struct WsRankDrop {
    int32_t x, y, w, h;
    uint16_t rank;
    uint8_t op;
};
extern WsRankDrop ws_ui_rankdrop[8];
extern uint32_t ws_ui_rankdrop_count;
extern uint16_t ws_ui_prepass_order[WS_UI_PREPASS_NODE_MAX];
extern uint32_t ws_ui_prepass_order_gen, ws_ui_prepass_order_count;
int ws_ui_prepass_order_cmp(const void* a, const void* b);
// Grouping of interface items: anchor x (relative to the view) and root.
struct WsGroupItem {
    int32_t family, x, w, y, h, anchor, root;
};
void ws_ui_group_assign(WsGroupItem* items, int count, int W, int shared, int centred);
// 1 when the prepass lists the packet key with its shared flag set.
int gpu_ui_prepass_shared(uint32_t key);

// ---- Screen tags and screen-space transforms ----
const WsScreenTag* ws_screen_tag();
void ws_screen_transform_quad(int32_t* xs);
void ws_expand_fullscreen_rect(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
void ws_nw_backdrop_stretch_quad(int32_t* xs, int32_t* ys);
bool ws_nw_radial_mask_transform(int32_t* xs, int32_t* ys);

// ---- Backdrop coverage grid ----
struct WsBdxGrid {
    uint32_t frame;
    int active, pending;
    int width, height, offset;
    int origin_x, columns;
    int band_height, bands;
    int32_t min_x, max_x;
    uint32_t rect_count;
    uint32_t masks[1024];
};
extern WsBdxGrid ws_bdx;
void ws_bdx_clear_coverage();
void ws_bdx_clear_tail();
void ws_bdx_evaluate();
void ws_bdx_rect(int x0, int y0, int x1, int y1);

// ---- View packets and background host packets ----
// View window: left reveal, right reveal, shift, left pad, right pad.
struct WsView {
    int32_t left_reveal, right_reveal, shift, pad_left, pad_right;
};
void ws_view_current(WsView* out);
void ws_view_packet(WsView* out);
uint32_t ws_bg2d_host_packet();
int ws_local_viewport_layout(int* base_x, int* half_width, int* full_width, int* reveal);
bool ws_local_viewport_gate_ok();
void ws_nw_sync_target();

// ---- 2D background column streaming ----
extern uint32_t g_bg2d_layer_base, g_bg2d_ring_base, g_bg2d_map_size_addr, g_bg2d_layer_stride_addr;
extern int g_bg2d_ring_cols, g_bg2d_layer_count, g_bg2d_layer_struct_stride, g_bg2d_packet_cap, g_bg2d_parent_links,
    g_bg2d_native_cols;
extern uint32_t g_bg2d_host_base, g_bg2d_host_size, g_bg2d_host_generation;
struct WsViewLayer {
    uint32_t start, end, frame;
    WsView view;
};
extern WsViewLayer ws_view_layers[8];
extern int ws_view_layer;
extern uint32_t ws_view_independent_mask;
extern int g_qz4v_freshfix, g_qz4v_refill_cols;
extern int32_t g_qz4v_refill_frame;
extern uint32_t g_qz4v_void_generation;
void gpu_ws_bg2d_configure(uint32_t layer_base, uint32_t ring_base, uint32_t map_size_addr,
                           uint32_t layer_stride_addr, int ring_cols, int layer_count, int layer_struct_stride,
                           int packet_cap);
int gpu_ws_bg2d_set_parent_links(int flag);
int gpu_ws_bg2d_set_host_arena(uint32_t addr, uint32_t size);
void gpu_ws_bg2d_begin_view_layer(int index, uint32_t packet_addr, uint32_t independent_mask);
void gpu_ws_bg2d_end_view_layer(int index, uint32_t packet_addr);
int gpu_ws_bg2d_get_view(int index, WsView* out);
WsView ws_bg2d_layer_view(int layer);
int bg2d_fill_column(int layer, int x, int y, int origin_x, int write, int* rows, int* mismatches);
int gpu_ws_qz4v_set_freshfix(int flag);
int gpu_ws_qz4v_freshfix_get();
int gpu_ws_qz4v_refill_cols();
int gpu_ws_qz4v_validate(int* out);
extern "C" {
int psx_ws_bg2d_cols(int n);
int psx_ws_bg2d_startcol(int col, int mask);
int psx_ws_bg2d_startx(int x);
int psx_ws_bg2d_stream_left(int x);
int psx_ws_bg2d_stream_right(int x);
int psx_ws_bg2d_undercap(int count, int cap);
int psx_ws_qz4v_bg_cols(int n);
int psx_ws_qz4v_bg_startcol(int col);
int psx_ws_qz4v_bg_startx(int x);
int psx_ws_qz4v_bg_stream_left(int x);
int psx_ws_qz4v_bg_stream_right(int x);
int psx_ws_qz4v_bg_undercap(int count);
int psx_ws_qz4v_bg_bufbase(int x);
void psx_ws_qz4v_bg_stage_init(void);
void psx_ws_qz4v_bg_refill_all(void);
}

int gpu_ws_present_native_43();
int ws_nw_configured_offset();
void ws_gpu_reset();

// Linked-list markers called by the DMA linked-list walk. The ordering-table
// rank counts the empty nodes (ordering-table entries) of the running walk;
// -1 outside a walk.
extern int32_t gp0_ot_rank;
void gpu_ws_begin_linked_list();
void gpu_ws_end_linked_list();
void gpu_set_gp0_linked_list_node(uint32_t addr, uint32_t words);
void gpu_ws_restore_linked_list_rank(int32_t rank);
// The UI prepass over a linked list and its header check during the walk.
void gpu_ws_prepass_linked_list(uint32_t head);
void gpu_ws_validate_linked_list_header(uint32_t addr, uint32_t header);
void gpu_ws_validate_linked_list_node(uint32_t addr, uint32_t words);
// A run of empty nodes, each {address, header} in `entries`: each node's
// header check, node check and begin in turn.
void gpu_ws_empty_linked_list_nodes(const uint32_t* entries, uint32_t count);
