// [widescreen] of game.toml: main keys, [[widescreen.signed_x_bound]],
// [widescreen.cull] with its record arrays and aspect cone, and the bg2d,
// backdrop and dome sub-tables.
#include <set>
#include <stdexcept>

#include <fmt/format.h>

#include "config/toml/config_values.h"
#include "config/game/game_config.h"
#include "config/toml/toml_access.h"

namespace QuillomarV4 {

using namespace tomlx;

namespace {

[[noreturn]] void fail(const std::string& text) { throw std::runtime_error(text); }

// These helpers cut a MIPS instruction word into its fields. For 0x24020140 (ADDIU $2, $zero, 320)
// op_of gives 9, rs_of 0, rt_of 2 and imm_of 0x140. The site readers below use them to check that
// an "expected" word is of the kind a site needs.
constexpr uint32_t op_of(uint32_t w) { return w >> 26; }
constexpr uint32_t rs_of(uint32_t w) { return (w >> 21) & 31u; }
constexpr uint32_t rt_of(uint32_t w) { return (w >> 16) & 31u; }
constexpr uint32_t shamt_of(uint32_t w) { return (w >> 6) & 31u; }
constexpr uint32_t funct_of(uint32_t w) { return w & 63u; }
constexpr uint32_t imm_of(uint32_t w) { return w & 0xFFFFu; }

// Primary opcodes, to be compared with op_of.
constexpr uint32_t kBne = 5, kAddi = 8, kAddiu = 9, kSlti = 10, kSltiu = 11, kOri = 13, kLui = 15;
// Function codes, to be compared with funct_of, and meaningful only when the primary opcode is 0.
constexpr uint32_t kSlt = 42, kSltu = 43;

// The opcode test is needed because in immediate instructions the low six bits belong to the
// immediate and could equal 42 or 43 by chance.
bool is_slt_or_sltu(uint32_t w) { return op_of(w) == 0 && (funct_of(w) == kSlt || funct_of(w) == kSltu); }

// Tracks physical addresses already used by one record array.
class PhysicalSet {
public:
    // Returns false when the address, or an alias with the same physical address, was added
    // before. Each reader makes its own set, so one address may still appear in two different
    // record arrays.
    bool add(uint32_t addr) { return seen_.insert(guest_physical(addr)).second; }

private:
    std::set<uint32_t> seen_;
};

// Reads the sites whose instruction loads a screen edge as a constant. Each record is appended as
// soon as it passes, so a later faulty record throws with the earlier ones already in cfg.
void read_signed_x_bounds(GameConfig& cfg, const toml::value& ws, const std::string& file) {
    if (!has(ws, "signed_x_bound")) return;
    PhysicalSet seen;
    for (const toml::value& e : ws.at("signed_x_bound").as_array()) {
        WidescreenSignedBoundSite s;
        s.address = get_hex(e, "address", "widescreen.signed_x_bound.address");
        s.expected = get_hex(e, "expected", "widescreen.signed_x_bound.expected");
        const uint32_t op = op_of(s.expected);
        if (op != kAddiu && op != kOri && op != kLui)
            fail(fmt::format("{}: [[widescreen.signed_x_bound]] expected must be LUI or ADDIU/ORI", file));
        // ADDIU and ORI load a plain constant only when rs is $zero, and a write to $zero has no
        // effect. 0x24020140 passes all three checks as 320 into register 2. LUI has no source
        // register and skips them.
        if (op != kLui) {
            if (rs_of(s.expected) != 0)
                fail(fmt::format("{}: [[widescreen.signed_x_bound]] ADDIU/ORI expected must use rs=$zero", file));
            if (rt_of(s.expected) == 0)
                fail(fmt::format("{}: [[widescreen.signed_x_bound]] ADDIU/ORI expected must not write $zero", file));
            if (imm_of(s.expected) == 0)
                fail(fmt::format(
                    "{}: [[widescreen.signed_x_bound]] ADDIU/ORI expected must have a non-zero signed screen edge",
                    file));
        }
        if (!seen.add(s.address))
            fail(fmt::format("{}: duplicate [[widescreen.signed_x_bound]] address 0x{:08X}", file, s.address));
        cfg.signed_x_bounds.push_back(s);
    }
}

// Reads the keys that sit directly under [widescreen]. Optional keys leave the value in cfg alone
// when absent; keys that depend on each other are checked as soon as they have been read.
void read_main_keys(GameConfig& cfg, const toml::value& ws, const std::string& file) {
    opt_hex_list(ws, "sprite_tag_funcs", "widescreen.sprite_tag_funcs", cfg.sprite_tag_funcs);
    if (has(ws, "sprite_anchor_addr"))
        cfg.sprite_anchor_addr = get_hex(ws, "sprite_anchor_addr", "widescreen.sprite_anchor_addr");
    // Zero counts as "not set" here, so an explicit sprite_anchor_addr of 0 is refused as well
    // when tag functions are listed.
    if (!cfg.sprite_tag_funcs.empty() && cfg.sprite_anchor_addr == 0)
        fail(fmt::format("{}: [widescreen] sprite_tag_funcs requires sprite_anchor_addr", file));
    opt_bool(ws, "hud_sprt_squash", cfg.hud_sprt_squash);
    opt_bool(ws, "auto_ui_squash", cfg.auto_ui_squash);
    if (has(ws, "auto_ui_anchor")) {
        const std::string v = get_str(ws, "auto_ui_anchor");
        if (v != "edges" && v != "in_place")
            fail(fmt::format("{}: [widescreen] auto_ui_anchor must be \"edges\" or \"in_place\", got \"{}\"", file, v));
        // Assigned only when the key is present, so an absent key keeps the default; "edges" sets
        // it to false explicitly.
        cfg.auto_ui_in_place = v == "in_place";
    }
    if (has(ws, "auto_ui_size")) {
        const std::string v = get_str(ws, "auto_ui_size");
        if (v != "original" && v != "proportional")
            fail(fmt::format("{}: [widescreen] auto_ui_size must be \"original\" or \"proportional\", got \"{}\"", file,
                             v));
        cfg.auto_ui_proportional = v == "proportional";
    }
    opt_bool(ws, "full_2d", cfg.full_2d);
    opt_bool(ws, "gte_game_mode", cfg.gte_game_mode);
    opt_bool(ws, "precise_nclip", cfg.precise_nclip);
    const bool gate_addr = has(ws, "gameplay_state_addr");
    if (gate_addr != has(ws, "gameplay_state_values"))
        fail(fmt::format("{}: [widescreen] gameplay_state_addr and gameplay_state_values must be set together", file));
    if (gate_addr) {
        cfg.gameplay_state_addr = get_hex(ws, "gameplay_state_addr", "widescreen.gameplay_state_addr");
        opt_hex_list(ws, "gameplay_state_values", "widescreen.gameplay_state_values", cfg.gameplay_state_values);
        // Presence of both keys was checked above, but an empty array counts as present and would
        // leave the address with nothing to compare against.
        if (cfg.gameplay_state_values.empty())
            fail(fmt::format("{}: [widescreen] gameplay_state_values must not be empty", file));
    }
    opt_bool(ws, "native_wide", cfg.native_wide);
    opt_bool(ws, "nw_hud_corners", cfg.nw_hud_corners);
    const bool hud_lo = has(ws, "nw_left_hud_packet_lo");
    if (hud_lo != has(ws, "nw_left_hud_packet_hi"))
        fail(fmt::format("{}: [widescreen] nw_left_hud_packet_lo and nw_left_hud_packet_hi must be set together", file));
    if (hud_lo) {
        cfg.nw_left_hud_packet_lo = get_hex(ws, "nw_left_hud_packet_lo", "widescreen.nw_left_hud_packet_lo");
        cfg.nw_left_hud_packet_hi = get_hex(ws, "nw_left_hud_packet_hi", "widescreen.nw_left_hud_packet_hi");
        // The addresses are compared as written, not in physical form, so both ends should use the
        // same segment: 0x80010000 with 0x00020000 fails as reversed. Equal ends fail too.
        if (cfg.nw_left_hud_packet_lo >= cfg.nw_left_hud_packet_hi)
            fail(fmt::format("{}: [widescreen] nw_left_hud_packet range is empty or reversed", file));
    }
    opt_bool(ws, "nw_backdrop", cfg.nw_backdrop);
    opt_bool(ws, "clear_reveal", cfg.clear_reveal);
    opt_bool(ws, "nw_flat_backdrop", cfg.nw_flat_backdrop);
    opt_bool(ws, "nw_phase_backdrop", cfg.nw_phase_backdrop);
    opt_bool(ws, "nw_textured_edges", cfg.nw_textured_edges);
    if (has(ws, "nw_textured_edge_scale")) {
        const int64_t n = get_int(ws, "nw_textured_edge_scale");
        // Zero is accepted apart from the range, so 0, 100 and 400 pass while 99, 401 and -1 fail.
        // The test runs on the 64-bit number, before the cast, so that a huge value cannot shrink
        // into the range.
        if (n != 0 && (n < 100 || n > 400))
            fail(fmt::format("{}: [widescreen] nw_textured_edge_scale must be 0 or in [100, 400]", file));
        cfg.nw_textured_edge_scale = static_cast<int32_t>(n);
    }
    opt_bool(ws, "nw_full_mirror", cfg.nw_full_mirror);
    read_signed_x_bounds(cfg, ws, file);
    opt_bool(ws, "offer", cfg.offer_widescreen);
    opt_bool(ws, "offer_ultrawide", cfg.offer_ultrawide);
    opt_bool(ws, "adaptive_view", cfg.adaptive_view);
}

void read_masked_reject(GameConfig& cfg, const toml::value& cull) {
    if (!has(cull, "masked_reject")) return;
    PhysicalSet seen;
    for (const toml::value& e : cull.at("masked_reject").as_array()) {
        WidescreenMaskedRejectSite s;
        s.address = get_hex(e, "address", "widescreen.cull.masked_reject.address");
        s.expected = get_hex(e, "expected", "widescreen.cull.masked_reject.expected");
        s.reject_mask = get_hex(e, "reject_mask", "widescreen.cull.masked_reject.reject_mask");
        // The word must be a branch taken when a register is not zero, such as 0x14400003, which
        // tests register 2. With rs also $zero the branch could never be taken, and a reject_mask
        // of 0 would select no bits, so both are refused.
        const bool form = (s.address & 3u) == 0 && op_of(s.expected) == kBne && rt_of(s.expected) == 0 &&
                          rs_of(s.expected) != 0 && s.reject_mask != 0;
        if (!form) fail("masked_reject needs aligned BNE reg,zero and nonzero reject_mask");
        if (!seen.add(s.address)) fail("duplicate masked_reject address");
        // Tested before the append and on the list in cfg: the 256th site is still accepted and
        // the 257th throws.
        if (cfg.cull_masked_reject.size() >= 256) fail("masked_reject supports at most 256 sites");
        cfg.cull_masked_reject.push_back(s);
    }
}

// Reads comparison sites together with a fixed result. The result is limited to 0 or 1 because
// those are the only values the SLT family can write.
void read_keep(GameConfig& cfg, const toml::value& cull, const std::string& file) {
    if (!has(cull, "keep")) return;
    PhysicalSet seen;
    for (const toml::value& e : cull.at("keep").as_array()) {
        WidescreenCullKeepSite s;
        s.address = get_hex(e, "address", "widescreen.cull.keep.address");
        s.expected = get_hex(e, "expected", "widescreen.cull.keep.expected");
        s.result = static_cast<int32_t>(get_int(e, "result"));
        const uint32_t op = op_of(s.expected);
        if (op != kSlti && op != kSltiu && !is_slt_or_sltu(s.expected))
            fail(fmt::format("{}: [[widescreen.cull.keep]] expected must be SLT/SLTU/SLTI/SLTIU", file));
        // The unsigned cast folds the negative case into one test: -1 becomes 4294967295 and
        // fails.
        if (static_cast<uint32_t>(s.result) > 1u)
            fail(fmt::format("{}: [[widescreen.cull.keep]] result must be 0 or 1", file));
        if (!seen.add(s.address))
            fail(fmt::format("{}: duplicate [[widescreen.cull.keep]] address 0x{:08X}", file, s.address));
        cfg.cull_keep.push_back(s);
    }
}

// Reads register comparisons in which one operand, named by "operand", is tied to a half extent.
// The operand is stored as 0 for rs and 1 for rt.
void read_scale(GameConfig& cfg, const toml::value& cull, const std::string& file) {
    if (!has(cull, "scale")) return;
    PhysicalSet seen;
    for (const toml::value& e : cull.at("scale").as_array()) {
        WidescreenCullScaleSite s;
        s.address = get_hex(e, "address", "widescreen.cull.scale.address");
        s.expected = get_hex(e, "expected", "widescreen.cull.scale.expected");
        const std::string operand = get_str(e, "operand");
        if (operand == "rs")
            s.operand = 0;
        else if (operand == "rt")
            s.operand = 1;
        else
            fail(fmt::format("{}: [[widescreen.cull.scale]] operand must be rs or rt", file));
        s.half_extent = static_cast<int32_t>(get_int(e, "half_extent"));
        if (s.half_extent < 1 || s.half_extent > 1024)
            fail(fmt::format("{}: [[widescreen.cull.scale]] half_extent must be 1..1024", file));
        // Only the register forms fit, since they compare rs with rt. In SLTI and SLTIU rt is the
        // destination, so there would be no second register operand to choose.
        if (!is_slt_or_sltu(s.expected))
            fail(fmt::format("{}: [[widescreen.cull.scale]] expected must be SLT/SLTU", file));
        if (!seen.add(s.address))
            fail(fmt::format("{}: duplicate [[widescreen.cull.scale]] address 0x{:08X}", file, s.address));
        cfg.cull_scale.push_back(s);
    }
}

// Reads instructions that load a small positive constant into a register, and accepts them only in
// the form with $zero as the source.
void read_angle(GameConfig& cfg, const toml::value& cull, const std::string& file) {
    if (!has(cull, "angle")) return;
    PhysicalSet seen;
    for (const toml::value& e : cull.at("angle").as_array()) {
        WidescreenAngleSite s;
        s.address = get_hex(e, "address", "widescreen.cull.angle.address");
        s.expected = get_hex(e, "expected", "widescreen.cull.angle.expected");
        const uint32_t op = op_of(s.expected);
        // Sign-extended as the processor does for ADDI and ADDIU: 0x0200 is 512 and passes, while
        // 0xFFFF is -1 and fails the lower limit instead of counting as 65535.
        const int32_t imm = static_cast<int16_t>(imm_of(s.expected));
        if ((op != kAddi && op != kAddiu) || rs_of(s.expected) != 0 || imm < 1 || imm > 1023)
            fail(fmt::format(
                "{}: [[widescreen.cull.angle]] expected must be ADDI/ADDIU rt,zero,imm with imm in [1, 1023]", file));
        if ((s.address & 3u) != 0)
            fail(fmt::format("{}: cull-angle address 0x{:08X} is not instruction-aligned", file, s.address));
        if (!seen.add(s.address)) fail(fmt::format("{}: duplicate cull-angle address 0x{:08X}", file, s.address));
        cfg.cull_angle.push_back(s);
    }
}

// Works in three stages: table-wide offsets and registers, then the three queues, then the sites.
// The order is needed because the queue checks use reserve and the sites take the table-wide
// registers. A fault in a later stage throws with the fields of the earlier ones already set in
// cfg.
void read_aspect_cone(GameConfig& cfg, const toml::value& cone, const std::string& file) {
    const std::string ctx = fmt::format("{}: [widescreen.cull.aspect_cone] ", file);
    cfg.aspect_cone_forward_addr = get_hex(cone, "forward_addr", "widescreen.cull.aspect_cone.forward_addr");
    const int32_t type_offset = static_cast<int32_t>(get_int(cone, "object_type_offset"));
    const int32_t object_reg = static_cast<int32_t>(get_int(cone, "object_reg"));
    const int32_t x_reg = static_cast<int32_t>(get_int(cone, "x_reg"));
    const int32_t z_reg = static_cast<int32_t>(get_int(cone, "z_reg"));
    const int32_t y_reg = static_cast<int32_t>(get_int(cone, "y_reg"));
    // This key and queue_reserve are optional and default to 0; the keys read above them have no
    // default here.
    const int32_t hysteresis = has(cone, "hysteresis_pixels") ? static_cast<int32_t>(get_int(cone, "hysteresis_pixels")) : 0;
    const int32_t reserve = has(cone, "queue_reserve") ? static_cast<int32_t>(get_int(cone, "queue_reserve")) : 0;
    // Turns negative numbers into very large ones, so a single "greater than" test covers both
    // ends: -1 becomes 4294967295 and fails the limit of 31 as well as that of 65535.
    auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
    if (u(type_offset) > 65535u) fail(ctx + "object_type_offset must be in [0, 65535]");
    for (int32_t r : {object_reg, x_reg, z_reg, y_reg})
        if (u(r) > 31u) fail(ctx + "register indices must be in [0, 31]");
    if (u(hysteresis) > 256u || u(reserve) > 256u) fail(ctx + "hysteresis_pixels and queue_reserve must be in [0, 256]");
    // Only bit 0 has to be clear: 0x80012346 is accepted although it is not word-aligned.
    if ((cfg.aspect_cone_forward_addr & 1u) != 0) fail(ctx + "forward_addr must be halfword-aligned");
    cfg.aspect_cone_object_type_offset = u(type_offset);
    cfg.aspect_cone_object_reg = u(object_reg);
    cfg.aspect_cone_x_reg = u(x_reg);
    cfg.aspect_cone_z_reg = u(z_reg);
    cfg.aspect_cone_y_reg = u(y_reg);
    cfg.aspect_cone_hysteresis_pixels = u(hysteresis);
    cfg.aspect_cone_queue_reserve = u(reserve);

    read_aspect_cone_triple(cone, file, "queue_count_addrs", cfg.aspect_cone_queue_count_addrs);
    // The array is mandatory, as at() throws when the key is missing. The size check must come
    // before the loop below, which reads exactly three elements.
    const auto& caps = cone.at("queue_capacities").as_array();
    if (caps.size() != 3) fail(ctx + "queue_capacities must contain exactly three values");
    std::array<int32_t, 3> capacity{};
    for (std::size_t i = 0; i < 3; ++i) capacity[i] = static_cast<int32_t>(caps[i].as_integer());
    for (int32_t c : capacity)
        if (c < 0) fail(ctx + "queue_capacities values must be non-negative");
    read_aspect_cone_triple(cone, file, "queue_type_masks", cfg.aspect_cone_queue_type_masks);
    // Collects the masks of the queues already checked, so each new mask is compared with all
    // earlier ones at once. Masks 0x3, 0x4, 0x6 fail at the third: 0x6 & 0x7 is not zero.
    uint32_t earlier_masks = 0;
    for (std::size_t q = 0; q < 3; ++q) {
        if ((cfg.aspect_cone_queue_count_addrs[q] & 1u) != 0)
            fail(ctx + "queue_count_addrs values must be halfword-aligned");
        // The upper limit is the largest value of a signed 16-bit number. The check also rules out
        // a capacity of 0, which the loop above lets through.
        if (capacity[q] < 1 || capacity[q] > 32767) fail(ctx + "queue_capacities values must be in [1, 32767]");
        // Strictly smaller, so at least one place is left beside the reserve: with capacity 64 a
        // reserve of 63 passes and 64 fails. The smallest queue therefore sets the limit for the
        // shared reserve.
        if (reserve >= capacity[q]) fail(ctx + "queue_reserve must be smaller than every queue capacity");
        if (q > 0 && (cfg.aspect_cone_queue_type_masks[q] & earlier_masks) != 0)
            fail(ctx + "queue_type_masks must not overlap");
        earlier_masks |= cfg.aspect_cone_queue_type_masks[q];
        cfg.aspect_cone_queue_capacities[q] = u(capacity[q]);
    }

    // A cone without sites is an error, not an empty setting. Testing for the key first keeps at()
    // from throwing its own less specific message.
    if (!has(cone, "sites") || cone.at("sites").as_array().empty())
        fail(ctx + "requires at least one [[...sites]] entry");
    PhysicalSet seen;
    for (const toml::value& e : cone.at("sites").as_array()) {
        WidescreenAspectConeSite s;
        s.address = get_hex(e, "address", "widescreen.cull.aspect_cone.sites.address");
        s.expected = get_hex(e, "expected", "widescreen.cull.aspect_cone.sites.expected");
        const bool slti = op_of(s.expected) == kSlti;
        // Accepts only the signed register form with a zero shift field, which is stricter than
        // is_slt_or_sltu. The unsigned comparisons are refused for both the register and the
        // immediate form.
        const bool slt = op_of(s.expected) == 0 && funct_of(s.expected) == kSlt && shamt_of(s.expected) == 0;
        if (!slti && !slt)
            fail(fmt::format("{}: [[widescreen.cull.aspect_cone.sites]] expected must be signed SLTI or SLT", file));
        const std::string threshold_msg = fmt::format(
            "{}: [[widescreen.cull.aspect_cone.sites]] cosine_threshold must be in [1, 1023] (and is required for SLT)",
            file);
        // An explicit threshold wins over the instruction. Without one, SLTI supplies its
        // immediate, so 0x28420200 gives 512; SLT holds no constant and must have the key.
        if (has(e, "cosine_threshold"))
            s.cosine_threshold = static_cast<int32_t>(get_int(e, "cosine_threshold"));
        else if (slti)
            s.cosine_threshold = static_cast<int32_t>(imm_of(s.expected));
        else
            fail(threshold_msg);
        // Applies to both sources. The immediate was taken without sign extension, so a negative
        // one such as 0xFF00 arrives as 65280 and fails the upper limit.
        if (s.cosine_threshold < 1 || s.cosine_threshold > 1023) fail(threshold_msg);
        // The table-wide registers, already checked to lie in 0 to 31, are handed in beside the
        // key of the single site.
        s.object_reg = static_cast<int32_t>(read_aspect_cone_register(e, file, "object_reg", object_reg));
        s.x_reg = static_cast<int32_t>(read_aspect_cone_register(e, file, "x_reg", x_reg));
        s.z_reg = static_cast<int32_t>(read_aspect_cone_register(e, file, "z_reg", z_reg));
        s.y_reg = static_cast<int32_t>(read_aspect_cone_register(e, file, "y_reg", y_reg));
        opt_bool(e, "queue_guard", s.queue_guard);
        if ((s.address & 3u) != 0)
            fail(fmt::format("{}: aspect-cone address 0x{:08X} is not instruction-aligned", file, s.address));
        if (!seen.add(s.address)) fail(fmt::format("{}: duplicate aspect-cone address 0x{:08X}", file, s.address));
        cfg.aspect_cone_sites.push_back(s);
    }
}

// Reads the address lists from a table, then the record arrays, then the single values. Absent
// keys leave the matching fields of cfg unchanged.
void read_cull(GameConfig& cfg, const toml::value& cull, const std::string& file) {
    // Pairs a TOML key with the vector in GameConfig that receives its addresses. Through the
    // member pointer one loop can fill them all, so a new plain list needs just one more row.
    struct ListKey {
        const char* key;
        std::vector<uint32_t> GameConfig::*member;
    };
    static const ListKey lists[] = {
        {"bias_sites", &GameConfig::cull_bias},
        {"bias_lower_sites", &GameConfig::cull_bias_lower},
        {"range_sites", &GameConfig::cull_range},
        {"a1_sites", &GameConfig::cull_a1},
        {"screen_x_sites", &GameConfig::cull_screen_x},
        {"slti_sites", &GameConfig::cull_slti},
        {"slti_lower_sites", &GameConfig::cull_slti_lower},
        {"bltz_sites", &GameConfig::cull_bltz},
        {"negsub_sites", &GameConfig::cull_negsub},
        {"vxrange_sites", &GameConfig::cull_vxrange},
        {"depth_sites", &GameConfig::cull_depth},
        {"plane_nx_sites", &GameConfig::cull_plane_nx},
        {"xclip_load_sites", &GameConfig::cull_xclip_load},
        {"nclip_keep_sites", &GameConfig::cull_nclip_keep},
        {"nclip_exact_sites", &GameConfig::cull_nclip_exact},
        {"branch_keep_sites", &GameConfig::cull_branch_keep},
        {"bgez_sites", &GameConfig::cull_bgez},
        {"clip_edge_x_load_sites", &GameConfig::cull_clip_edge_x_load},
    };
    for (const ListKey& l : lists) read_cull_address_list(cull, l.key, cfg.*(l.member));
    if (has(cull, "clip_edge_width")) {
        const int64_t n = get_int(cull, "clip_edge_width");
        // Checked as a signed 64-bit number, because after the cast below a negative width would
        // look like a large positive one.
        if (n < 1 || n > 1024) fail(fmt::format("{}: [widescreen.cull] clip_edge_width must be 1..1024", file));
        cfg.cull_clip_edge_width = static_cast<uint32_t>(n);
    }
    read_masked_reject(cfg, cull);
    read_keep(cfg, cull, file);
    read_scale(cfg, cull, file);
    read_angle(cfg, cull, file);
    // The cone is optional as a whole, but once the table is present its mandatory keys are
    // enforced, even if the table is empty.
    if (has(cull, "aspect_cone")) read_aspect_cone(cfg, cull.at("aspect_cone"), file);
    if (has(cull, "guard_pixels")) {
        const int64_t n = get_int(cull, "guard_pixels");
        // Zero is allowed here, unlike for clip_edge_width. The bounds are inclusive, so 256
        // passes and 257 throws.
        if (n < 0 || n > 256) fail(fmt::format("{}: [widescreen.cull] guard_pixels must be in [0, 256]", file));
        cfg.cull_guard_pixels = static_cast<int32_t>(n);
    }
    if (has(cull, "activation_guard_pixels")) {
        const int64_t n = get_int(cull, "activation_guard_pixels");
        if (n < 0 || n > 256)
            fail(fmt::format("{}: [widescreen.cull] activation_guard_pixels must be in [0, 256]", file));
        cfg.cull_activation_guard_pixels = static_cast<int32_t>(n);
    }
    if (has(cull, "screen_w_imms")) {
        // Emptied first so that the list in the file replaces the values already in cfg instead of
        // adding to them. Without the key the existing values stay; the height list below follows
        // the same rule.
        cfg.cull_w_imms.clear();
        read_cull_address_list(cull, "screen_w_imms", cfg.cull_w_imms);
    }
    if (has(cull, "screen_h_imms")) {
        cfg.cull_h_imms.clear();
        read_cull_address_list(cull, "screen_h_imms", cfg.cull_h_imms);
    }
    opt_bool(cull, "auto_screen_x", cfg.auto_screen_x);
    opt_bool(cull, "auto_backdrop", cfg.auto_backdrop);
}

void read_bg2d(GameConfig& cfg, const toml::value& t) {
    cfg.bg2d_count_site = read_bg2d_address(t, "count_site");
    cfg.bg2d_startcol_site = read_bg2d_address(t, "startcol_site");
    cfg.bg2d_startx_site = read_bg2d_address(t, "startx_site");
    cfg.bg2d_stream_left_site = read_bg2d_address(t, "stream_left_site");
    cfg.bg2d_stream_right_site = read_bg2d_address(t, "stream_right_site");
    cfg.bg2d_bufbase_site = read_bg2d_address(t, "bufbase_site");
    cfg.bg2d_cap_site = read_bg2d_address(t, "cap_site");
    // This key and the three after it are guarded, so their present values in cfg survive when the
    // key is absent. The site addresses above are assigned in any case from what read_bg2d_address
    // returns.
    if (has(t, "layer_base")) cfg.bg2d_layer_base = read_bg2d_address(t, "layer_base");
    if (has(t, "ring_base")) cfg.bg2d_ring_base = read_bg2d_address(t, "ring_base");
    if (has(t, "map_size_addr")) cfg.bg2d_map_size_addr = read_bg2d_address(t, "map_size_addr");
    if (has(t, "layer_stride_addr")) cfg.bg2d_layer_stride_addr = read_bg2d_address(t, "layer_stride_addr");
    // The present value of each field is passed along with its key, so what cfg holds before this
    // call matters for these four.
    cfg.bg2d_ring_cols = read_bg2d_positive(t, "ring_cols", cfg.bg2d_ring_cols);
    cfg.bg2d_layer_count = read_bg2d_positive(t, "layer_count", cfg.bg2d_layer_count);
    cfg.bg2d_layer_struct_stride = read_bg2d_positive(t, "layer_struct_stride", cfg.bg2d_layer_struct_stride);
    cfg.bg2d_packet_cap = read_bg2d_positive(t, "packet_cap", cfg.bg2d_packet_cap);
    // A power of two has a single bit set, which n & (n - 1) clears: 64 & 63 is 0 and passes, 48 &
    // 47 is 32 and fails. It has to run after ring_cols was read above.
    if ((cfg.bg2d_ring_cols & (cfg.bg2d_ring_cols - 1u)) != 0) fail("widescreen.bg2d.ring_cols must be a power of two");
    cfg.bg2d_init_func = read_bg2d_address(t, "init_func");
}

}  // namespace

// Entry point for the whole table; without [widescreen] cfg is left alone. The sub-tables are
// independent options read after the main keys. A fault throws from wherever it is found, which
// can leave cfg partly filled, so a caller that catches the exception should not go on using it.
void read_widescreen(GameConfig& cfg, const toml::value& root, const std::string& file) {
    if (!has(root, "widescreen")) return;
    const toml::value& ws = root.at("widescreen");
    read_main_keys(cfg, ws, file);
    if (has(ws, "cull")) read_cull(cfg, ws.at("cull"), file);
    if (has(ws, "bg2d")) read_bg2d(cfg, ws.at("bg2d"));
    if (has(ws, "backdrop")) {
        const toml::value& b = ws.at("backdrop");
        opt_hex_list(b, "x_sites", "widescreen.backdrop.x_sites", cfg.backdrop_x);
        opt_hex_list(b, "unsquash_funcs", "widescreen.backdrop.unsquash_funcs", cfg.backdrop_unsquash);
    }
    if (has(ws, "dome")) opt_hex_list(ws.at("dome"), "call_sites", "widescreen.dome.call_sites", cfg.dome_call_sites);
}

}  // namespace QuillomarV4
