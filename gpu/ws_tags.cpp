// Packet tag tables: mods, generated code and the game configuration tag GPU
// packets in guest memory before the GPU consumes them; the classifiers look
// the executing command up again by the address its words came from. A tag
// lives for its frame and the two following ones; a guard (word count and hash
// of the command words) notices a packet slot reused for other content.
#include <cmath>
#include <cstring>

#include "gpu/gpu_state.h"
#include "gpu/neighbour_services.h"
#include "gpu/runtime_services.h"
#include "gpu/ws_prims.h"

// These four tables share one slot layout and the key of the first command word. They are separate
// so that one packet can carry several kinds of tag without one replacing another.
WsAnchorTag ws_hud_anchor_tags[WS_TAG_SLOTS], ws_background_tags[WS_TAG_SLOTS], ws_reveal_clear_tags[WS_TAG_SLOTS],
    ws_screen_mask_tags[WS_TAG_SLOTS];
WsRepeatTag ws_repeat_rect_tags[WS_SMALL_TAG_SLOTS];
WsRadialTag ws_radial_screen_mask_tags[WS_SMALL_TAG_SLOTS];
// Keyed by the packet header instead, when written through write_screen_tag; the readers subtract
// 4 from the source address to match.
WsScreenTag ws_tags[WS_TAG_SLOTS];
WsRoleTag ws_primitive_roles[WS_TAG_SLOTS];

WsTagStats ws_hud_tag_stats = {}, ws_background_tag_stats = {};
// Raised by the first accepted background tag and dropped by ws_tags_reset, so games that never
// tag skip the lookup.
int ws_background_tags_used = 0;
uint32_t ws_background_tag_frame = 0;
// The frame the phase flag below belongs to; phase_restart clears the flag when the frame moves
// on.
uint32_t s_bg_phase_frame = 0;
int s_bg_phase_over = 0;
int g_dbg_mode = 0;
uint32_t g_dbg_lo = 0, g_dbg_hi = 0, g_dbg_clut = 0;
// The s_ pair counts as commands are classified; the g_ pair holds the totals taken at the last
// snapshot.
uint64_t s_dbg_match_n = 0, s_dbg_match_tagged = 0, g_dbg_match_n = 0, g_dbg_match_tagged = 0;
uint32_t bdg_src_frame = 0, g_bdg_src_lo = 0, g_bdg_src_hi = 0;
// -1 means that no empty list node has been met yet.
int32_t gp0_ot_rank = -1;

namespace {
// Some table may hold a tag since the last reset: every tag is written
// through insert_slot or brought back by a checkpoint, so a reset with none
// written leaves the all-zero tables as they are.
bool s_tags_written = true;

uint32_t frame_now() { return static_cast<uint32_t>(s_frame_count); }
// A tag stamped in frame 10 is good in frames 10, 11 and 12 and no longer in 13. The unsigned
// difference also holds across a counter wrap.
bool fresh(uint32_t frame) { return frame_now() - frame <= 2; }
bool wide() { return ws_mode == 2 && ws_aspect_wider(); }

bool slot_free(const WsAnchorTag& s) { return !s.used; }
bool slot_free(const WsRepeatTag& s) { return !s.used; }
bool slot_free(const WsRadialTag& s) { return !s.used; }
// Screen and role slots have no used flag, so key 0 marks a free slot and their writers refuse a
// packet whose key is 0.
bool slot_free(const WsScreenTag& s) { return s.key == 0; }
bool slot_free(const WsRoleTag& s) { return s.key == 0; }

// Insertion slot of a key: the first probed slot that is free or holds the
// key; else the last probed slot at least 3 frames old; else the first.
template <typename Slot>
Slot& insert_slot(Slot* table, int size, uint32_t key, int probes) {
    // Set before a slot is chosen, since the caller is about to write to it and the next reset
    // must not be skipped.
    s_tags_written = true;
    const uint32_t base = key >> 2;
    Slot* old = nullptr;
    for (int i = 0; i < probes; ++i) {
        // The returned slot still holds its former contents, so the caller has to overwrite every
        // field. Readers must probe at least as many slots as the writer, or they can miss a tag.
        Slot& s = table[(base + static_cast<uint32_t>(i)) % static_cast<uint32_t>(size)];
        if (slot_free(s) || s.key == key) return s;
        if (frame_now() - s.frame >= 3) old = &s;
    }
    // When all probed slots hold recent tags, the one in the first slot is lost.
    return old ? *old : table[base % static_cast<uint32_t>(size)];
}

// Reads the command of the packet at addr (its words at addr + 4) with the
// checks every reading entry point shares.
bool read_packet(uint32_t addr, uint32_t* words, uint32_t* count) {
    // The upper limit keeps addr + 4 from wrapping round to 0.
    if ((addr & 3) || addr >= 0xFFFFFFFCu) return false;
    return ws_hud_command_words(addr + 4, words, count) != 0;
}

int write_anchor_tag(WsAnchorTag* table, uint32_t addr, int8_t value, const uint32_t* words, uint32_t count) {
    // Keyed by the first command word, which is the address the GPU later reports as the command's
    // source.
    const uint32_t key = psx_gpu_packet_key(addr + 4);
    if (key == 0) return 0;
    WsAnchorTag& s = insert_slot(table, WS_TAG_SLOTS, key, 8);
    s.key = key;
    s.frame = frame_now();
    s.value = value;
    s.used = 1;
    s.words = count;
    // The hash is taken while tagging, so a command altered afterwards no longer passes the guard.
    s.hash = ws_words_hash(words, count);
    return 1;
}

// Common writer for anchor, strip and span tags; the fields that a kind does not use are passed as
// 0.
int write_screen_tag(uint32_t addr, int32_t anchor, int32_t period, int32_t tile_width, int sl, int sr, int dl,
                     int dr) {
    uint32_t words[16], count = 0;
    if (!read_packet(addr, words, &count)) return 0;
    const uint32_t key = psx_gpu_packet_key(addr);
    if (key == 0) return 0;
    WsScreenTag& s = insert_slot(ws_tags, WS_TAG_SLOTS, key, 8);
    // Clearing the slot first keeps a span from an earlier tag from turning an anchor tag into a
    // span mapping.
    s = WsScreenTag{};
    s.key = key;
    s.frame = frame_now();
    s.anchor_x = anchor;
    s.period = period;
    s.tile_width = tile_width;
    s.guarded = 1;
    s.words = count;
    s.hash = ws_words_hash(words, count);
    s.src_left = sl;
    s.src_right = sr;
    s.dst_left = dl;
    s.dst_right = dr;
    return 1;
}

int write_role(uint32_t addr, int side, int world, bool set_side) {
    const uint32_t key = psx_gpu_packet_key(addr);
    if (key == 0) return 0;
    // Four probes here have to match the four in ws_tagged_world_primitive.
    WsRoleTag& s = insert_slot(ws_primitive_roles, WS_TAG_SLOTS, key, 4);
    // Taken before key and frame are overwritten. Side and world arrive in separate calls: within
    // one frame the second call keeps what the first one set, while an older or foreign slot has
    // its other half cleared.
    const bool keep = s.key == key && s.frame == frame_now();
    s.key = key;
    s.frame = frame_now();
    if (set_side) {
        s.hud_side = static_cast<int8_t>(side < 0 ? -1 : side > 0 ? 1 : 0);
        if (!keep) s.world = 0;
    } else {
        s.world = world != 0;
        if (!keep) s.hud_side = 0;
    }
    return 1;
}

bool source_known() { return gp0_cmd_source_addr != 0xFFFFFFFFu; }

// Covers textured polygons and textured rectangles of free size (0x64 to 0x67). The fixed-size
// sprites, such as 0x74 and 0x7C, answer false.
bool textured_cmd(uint32_t w0) {
    const uint32_t op = w0 >> 24;
    return (w0 & 0xE4000000u) == 0x24000000u || (op >= 0x64 && op <= 0x67);
}

// Debug gate of the backdrop classifier; -1 when the gate is off.
int debug_gate() {
    if (g_dbg_mode == 0) return -1;
    const uint32_t w0 = gp0_cmd_buf[0], w2 = gp0_cmd_buf[2];
    const bool textured = textured_cmd(w0);
    bool match = false;
    switch (g_dbg_mode) {
        case 1: {
            const uint32_t a = gp0_cmd_source_addr & 0x1FFFFFFFu;
            // Both ends are included, but an empty or reversed range matches nothing, so the
            // zeroed defaults select no command.
            match = source_known() && g_dbg_lo < g_dbg_hi && a >= g_dbg_lo && a <= g_dbg_hi;
            break;
        }
        case 2:
            // The palette halfword is the high half of word 2 in a textured command.
            match = textured && (w2 >> 16) == g_dbg_clut;
            break;
        case 3: {
            // The halfword at byte 18 of the command: the high half of word 4.
            const int32_t h = static_cast<int16_t>(gp0_cmd_buf[4] >> 16);
            match = textured && (h & 0x1FF) == static_cast<int32_t>(g_dbg_clut & 0x1FF);
            break;
        }
        case 4:
            match = psx_ws_prim_is_tagged() != 0;
            break;
        case 5:
            match = textured && !psx_ws_prim_is_tagged();
            break;
        case 6:
            match = textured;
            break;
        case 7:
            match = true;
            break;
        case 8:
            match = !textured;
            break;
        default:
            match = false;
    }
    if (!match) return 0;
    ++s_dbg_match_n;
    if (psx_ws_prim_is_tagged()) ++s_dbg_match_tagged;
    return 1;
}

// A new frame restarts the backdrop phase; answers whether it restarted.
bool phase_restart() {
    // Only the first caller in a frame sees true, and psx_ws_prim_in_backdrop relies on that
    // answer.
    if (s_bg_phase_frame == frame_now()) return false;
    s_bg_phase_frame = frame_now();
    s_bg_phase_over = 0;
    return true;
}
}  // namespace

// ---- Hash and packet reading ----

uint64_t ws_words_hash(const uint32_t* words, uint32_t count) {
    uint64_t h = WS_HASH_START;
    for (uint32_t i = 0; i < count; ++i)
        for (int b = 0; b < 4; ++b) h = (h ^ ((words[i] >> (8 * b)) & 0xFF)) * WS_HASH_PRIME;
    // Mixing in the count separates commands of different length; each word is fed lowest byte
    // first.
    return (count ^ h) * WS_HASH_PRIME;
}

// Capped at 16 words, the same limit ws_hud_command_words sets, so a tag and its command are
// hashed over equal lengths.
uint64_t ws_cmd_hash(uint32_t count) { return ws_words_hash(gp0_cmd_buf, count > 16 ? 16 : count); }

void ws_prepass_packet_guard(WsPacketGuard* guard, const uint32_t* words, uint32_t count) {
    guard->words = count;
    guard->hash = ws_words_hash(words, count);
}

int ws_hud_command_words(uint32_t addr, uint32_t* words, uint32_t* count) {
    if (addr & 3) return 0;
    const uint32_t phys = addr & 0x1FFFFFFFu;
    // Comparing with the size less 4 avoids an overflow in phys + 4, and the first test keeps that
    // subtraction from wrapping.
    const bool in_ram = g_psx_ram_size >= 4 && phys <= g_psx_ram_size - 4;
    if (!in_ram && !psx_mod_gpu_dma_memory_contains(addr, 4)) return 0;
    const uint32_t w0 = psx_read_word(addr);
    // The signed comparison drops two ranges at once: command bytes below 0x20, and those from
    // 0x80 up, which are negative. Only drawing commands 0x20 to 0x7F remain.
    if (static_cast<int32_t>(w0) <= 0x1FFFFFFF) return 0;
    const int n = gp0_command_word_count(w0 >> 24);
    if (n <= 0 || n > 16) return 0;
    const uint32_t bytes = static_cast<uint32_t>(n) * 4;
    // The first test covered one word only; now the whole command must lie in the same memory. The
    // sum is 64-bit so that it cannot wrap.
    if (in_ram ? static_cast<uint64_t>(phys) + bytes > g_psx_ram_size : !psx_mod_gpu_dma_memory_contains(addr, bytes))
        return 0;
    // The outputs are written only after every check has passed; words needs room for 16 entries.
    for (int i = 0; i < n; ++i) words[i] = psx_read_word(addr + 4 * static_cast<uint32_t>(i));
    *count = static_cast<uint32_t>(n);
    return 1;
}

// ---- Tag entry points ----

int gpu_ws_tag_hud_prim(uint32_t addr, int anchor) {
    // Every call counts as a request, and a refusal for any reason counts as rejected as well.
    ++ws_hud_tag_stats.requests;
    uint32_t words[16], count = 0;
    // HUD tags are also taken outside the wide mode when the squash ratio is not 1; the other
    // anchor tables require the wide mode.
    if (!(wide() || ws_xnum != ws_xden) || !read_packet(addr, words, &count) ||
        !write_anchor_tag(ws_hud_anchor_tags, addr, static_cast<int8_t>(anchor < 0 ? -1 : anchor > 0 ? 1 : 0), words,
                          count)) {
        ++ws_hud_tag_stats.rejected;
        return 0;
    }
    ws_hud_tag_stats.last_tag_frame = frame_now();
    return 1;
}

int gpu_ws_tag_background_prim(uint32_t addr) {
    ++ws_background_tag_stats.requests;
    uint32_t words[16], count = 0;
    // The mask admits polygons with the semi-transparency bit clear: 0x2C passes and 0x2E does
    // not.
    if (!wide() || !read_packet(addr, words, &count) || (words[0] & 0xE2000000u) != 0x20000000u ||
        !write_anchor_tag(ws_background_tags, addr, 0, words, count)) {
        ++ws_background_tag_stats.rejected;
        return 0;
    }
    ws_background_tags_used = 1;
    ws_background_tag_frame = frame_now();
    ws_background_tag_stats.last_tag_frame = frame_now();
    return 1;
}

int gpu_ws_tag_black_reveal_rect(uint32_t addr) {
    uint32_t words[16], count = 0;
    if (!wide() || !read_packet(addr, words, &count)) return 0;
    const uint32_t op = words[0] >> 24;
    // Only opaque textured rectangles of free size qualify.
    if (op != 0x64 && op != 0x65) return 0;
    return write_anchor_tag(ws_reveal_clear_tags, addr, 0, words, count);
}

int gpu_ws_tag_screen_mask_quad(uint32_t addr) {
    uint32_t words[16], count = 0;
    if (!wide() || !read_packet(addr, words, &count)) return 0;
    // A flat, untextured quad of five words, opaque (0x28) or semi-transparent (0x2A).
    if (count != 5 || (words[0] & 0xFD000000u) != 0x28000000u) return 0;
    return write_anchor_tag(ws_screen_mask_tags, addr, 0, words, count);
}

int gpu_ws_tag_radial_screen_mask_quad(uint32_t addr, float scale) {
    uint32_t words[16], count = 0;
    // The negated finite test comes first because a NaN would pass both range comparisons.
    if (!wide() || !std::isfinite(scale) || scale < 1.0f || scale > 64.0f || !read_packet(addr, words, &count))
        return 0;
    const bool flat = count == 5 && (words[0] & 0xFD000000u) == 0x28000000u;
    // The shaded form has a colour for each corner, hence eight words instead of five.
    const bool shaded = count == 8 && (words[0] & 0xFD000000u) == 0x38000000u;
    if (!flat && !shaded) return 0;
    const uint32_t key = psx_gpu_packet_key(addr + 4);
    if (key == 0) return 0;
    WsRadialTag& s = insert_slot(ws_radial_screen_mask_tags, WS_SMALL_TAG_SLOTS, key, 8);
    s.key = key;
    s.frame = frame_now();
    s.zero = 0;
    s.used = 1;
    s.words = count;
    s.hash = ws_words_hash(words, count);
    s.scale = scale;
    return 1;
}

int gpu_ws_tag_repeat_rect(uint32_t addr, int period) {
    uint32_t words[16], count = 0;
    if (!wide() || period < 1 || period > 4096 || !read_packet(addr, words, &count)) return 0;
    const uint32_t op = words[0] >> 24;
    if (op != 0x64 && op != 0x65) return 0;
    const uint32_t width = words[3] & 0xFFFF, height = words[3] >> 16, u = words[2] & 0xFF;
    // The texture column range must not run past 256: with u = 200 a width of 56 is accepted and
    // 57 refused.
    if (width < 1 || width > 256 || height < 1 || height > 511 || u + width > 256) return 0;
    const uint32_t key = psx_gpu_packet_key(addr + 4);
    if (key == 0) return 0;
    WsRepeatTag& s = insert_slot(ws_repeat_rect_tags, WS_SMALL_TAG_SLOTS, key, 8);
    s.key = key;
    s.frame = frame_now();
    s.period = static_cast<uint32_t>(period);
    s.used = 1;
    s.words = count;
    s.hash = ws_words_hash(words, count);
    return 1;
}

int gpu_ws_tag_screen_prim(uint32_t addr, int anchor_x) {
    if (ws_mode == 0) return 0;
    return write_screen_tag(addr, anchor_x, 0, 0, 0, 0, 0, 0);
}

int gpu_ws_tag_tiled_strip(uint32_t addr, int anchor_x, int period, int tile_width) {
    // A period shorter than the tile would make repeated tiles overlap; a longer one leaves gaps
    // and is allowed.
    if (tile_width < 1 || tile_width > 256 || period > 4096 || period < tile_width) return 0;
    return write_screen_tag(addr, anchor_x, period, tile_width, 0, 0, 0, 0);
}

int gpu_ws_tag_stretched_prim(uint32_t addr, int src_left, int src_right, int dst_left, int dst_right) {
    // An empty span would be taken for an anchor tag by ws_screen_transform_quad, which divides by
    // this width.
    if (src_left >= src_right) return 0;
    return write_screen_tag(addr, dst_left, 0, 0, src_left, src_right, dst_left, dst_right);
}

// Sets only the side; a world mark made for the same packet in the same frame survives, and the
// other way round below.
int gpu_ws_tag_hud_primitive(uint32_t addr, int side) { return write_role(addr, side, 0, true); }
int gpu_ws_tag_world_primitive(uint32_t addr, int world) { return write_role(addr, 0, world, false); }

extern "C" void psx_ws_sprite_tag(CPUState* cpu) {
    if (ws_mode == 0 || ws_anchor_addr == 0 || !cpu || !cpu->read32) return;
    const uint32_t key = psx_gpu_packet_key(cpu->gpr[4]);
    if (key == 0) return;
    // The anchor is a signed halfword in guest memory, so positions left of the screen are kept.
    const int32_t anchor = static_cast<int16_t>(cpu->read32(ws_anchor_addr) & 0xFFFF);
    WsScreenTag& s = insert_slot(ws_tags, WS_TAG_SLOTS, key, 8);
    // guarded stays 0 because the packet contents are not read here. psx_ws_prim_is_tagged then
    // accepts the tag by key and age alone.
    s = WsScreenTag{};
    s.key = key;
    s.frame = frame_now();
    s.anchor_x = anchor;
    ws_last_tag_stamp = frame_now();
}

// ---- Classifiers ----

int psx_ws_prim_is_tagged() {
    if (ws_mode == 0 || !source_known()) return 0;
    // Tags may be keyed by the packet header or by the first command word, so both are tried, the
    // header first.
    const uint32_t keys[2] = {psx_gpu_packet_key(gp0_cmd_source_addr - 4), psx_gpu_packet_key(gp0_cmd_source_addr)};
    for (int k = 0; k < 2; ++k) {
        const uint32_t key = keys[k];
        for (uint32_t i = 0; i < 8; ++i) {
            const WsScreenTag& s = ws_tags[((key >> 2) + i) % WS_TAG_SLOTS];
            if (s.key != key || !fresh(s.frame)) continue;
            if (!s.guarded) return 1;
            // A guarded tag counts only in the squash mode, under the header key, and with an
            // unchanged command.
            if (ws_mode == 1 && k == 0 && s.words == gp0_words_needed && s.hash == ws_cmd_hash(gp0_words_needed))
                return 1;
        }
    }
    return 0;
}

int ws_tagged_world_primitive() {
    if (!source_known()) return 0;
    const uint32_t key = psx_gpu_packet_key(gp0_cmd_source_addr - 4);
    if (key == 0) return 0;
    for (uint32_t i = 0; i < 4; ++i) {
        const WsRoleTag& s = ws_primitive_roles[((key >> 2) + i) % WS_TAG_SLOTS];
        // The first slot with this key decides, even when its tag is too old.
        if (s.key == key) return fresh(s.frame) && s.world ? 1 : 0;
    }
    return 0;
}

int psx_ws_prim_in_backdrop() {
    const uint32_t frame = frame_now();
    const uint32_t src = gp0_cmd_source_addr;
    if (ws_background_tags_used && ws_native_wide_active() && fresh(ws_background_tag_frame) && source_known() &&
        (src & 3) == 0 && (src & 0x1FFFFFFFu) < 0x200000u && gp0_words_needed >= 1 && gp0_words_needed <= 12) {
        // 1 is a hit, -1 a stale tag and -2 a changed command. The failures are only counted, and
        // the remaining rules then decide.
        const int r = ws_hud_anchor_lookup_result(ws_background_tags, src & 0x1FFFFFFFu, gp0_words_needed, frame,
                                                  nullptr);
        if (r == 1) {
            ++ws_background_tag_stats.hits;
            ws_background_tag_stats.last_hit_frame = frame;
            return 1;
        }
        if (r == -1) ++ws_background_tag_stats.stale;
        if (r == -2) ++ws_background_tag_stats.guard_misses;
    }
    if (source_known()) {
        const uint32_t a = src & 0x1FFFFFFFu;
        // Records the lowest and highest source address of the frame. This comes before the debug
        // gate, so the range is gathered whichever mode the gate is in.
        if (bdg_src_frame != frame) {
            bdg_src_frame = frame;
            g_bdg_src_lo = g_bdg_src_hi = a;
        } else {
            if (a < g_bdg_src_lo) g_bdg_src_lo = a;
            if (a > g_bdg_src_hi) g_bdg_src_hi = a;
        }
    }
    const int gate = debug_gate();
    // An active gate replaces all the rules below with its own yes or no.
    if (gate >= 0) return gate;
    // A world mark wins over the edge, phase and screen tag rules, but not over a background tag
    // hit above.
    if (ws_tagged_world_primitive()) return 0;
    // Answers 2 rather than 1, so callers can tell a textured polygon chosen by this rule from a
    // backdrop.
    if (ws_nw_textured_edges && (gp0_cmd_buf[0] & 0xE4000000u) == 0x24000000u) return 2;
    if (ws_nw_phase_backdrop) {
        // In this mode everything up to the first shaded polygon of the frame is backdrop, without
        // a tag.
        if (phase_restart()) return 1;
        return s_bg_phase_over ? 0 : 1;
    }
    // phase_restart has to run first: it clears an over flag left from the last frame, which would
    // otherwise refuse the new frame's first command.
    if (!phase_restart() && s_bg_phase_over) return 0;
    return psx_ws_prim_is_tagged();
}

int gpu_ws_background_stretch_active() {
    return ws_background_tags_used && ws_native_wide_active() && fresh(ws_background_tag_frame) ? 1 : 0;
}

// Unlike the stretch test above, this does not ask how old the last tag is, so it holds through
// frames without tags.
int gpu_ws_background_requires_full_composite() { return ws_background_tags_used && wide() ? 1 : 0; }

void ws_bg_phase_note(uint32_t opcode) {
    // The restart comes before the flag is set; otherwise the next query in this frame would see
    // an old stamp and clear it.
    phase_restart();
    // Commands 0x30 to 0x3F are shaded polygons, taken as the start of the 3D scene.
    if (opcode >= 0x30 && opcode <= 0x3F) {
        s_bg_phase_over = 1;
        ws_last_3d_stamp = frame_now();
    }
}

uint64_t psx_ws_dbg_gate_frame_snapshot() {
    g_dbg_match_n = s_dbg_match_n;
    g_dbg_match_tagged = s_dbg_match_tagged;
    // The running counts restart at 0, so a second call with no match in between reports 0.
    s_dbg_match_n = s_dbg_match_tagged = 0;
    return g_dbg_match_tagged;
}

void gpu_ws_get_tag_stats(WsTagStats* hud_out, WsTagStats* background_out) {
    if (hud_out) *hud_out = ws_hud_tag_stats;
    if (background_out) *background_out = ws_background_tag_stats;
}

// Has to follow a restore of the tables from a checkpoint, which bypasses insert_slot; otherwise
// the next reset would leave the restored tags in place.
void ws_tags_note_restored() { s_tags_written = true; }

void ws_tags_reset() {
    // Cleared before the early return so that it drops even when the tables need no clearing.
    ws_background_tags_used = 0;
    if (!s_tags_written) return;
    s_tags_written = false;
    // All-zero bytes are a free slot in every table, whether freedom is read from used or from
    // key.
    std::memset(ws_hud_anchor_tags, 0, sizeof ws_hud_anchor_tags);
    std::memset(ws_background_tags, 0, sizeof ws_background_tags);
    std::memset(ws_reveal_clear_tags, 0, sizeof ws_reveal_clear_tags);
    std::memset(ws_screen_mask_tags, 0, sizeof ws_screen_mask_tags);
    std::memset(ws_repeat_rect_tags, 0, sizeof ws_repeat_rect_tags);
    std::memset(ws_radial_screen_mask_tags, 0, sizeof ws_radial_screen_mask_tags);
    std::memset(ws_tags, 0, sizeof ws_tags);
    std::memset(ws_primitive_roles, 0, sizeof ws_primitive_roles);
}

// ---- Linked-list markers ----

void gpu_ws_begin_linked_list() { gp0_ot_rank = -1; }
void gpu_ws_end_linked_list() { gp0_ot_rank = -1; }
void gpu_set_gp0_linked_list_node(uint32_t, uint32_t words) {
    // Only nodes without command words raise the rank, so packets keep the rank of the last empty
    // node before them: the first such node gives 0, the next 1.
    if (words == 0) ++gp0_ot_rank;
}
void gpu_ws_restore_linked_list_rank(int32_t rank) { gp0_ot_rank = rank; }
