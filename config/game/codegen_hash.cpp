// The configuration hash that names the overlay module cache: every member of
// GameConfig that changes generated code, mixed in a fixed byte order.
#include <algorithm>
#include <tuple>
#include <vector>

#include "config/toml/config_values.h"
#include "config/game/game_config.h"

namespace QuillomarV4 {

namespace {

// Running 32-bit hash in the FNV-1a manner, fed one byte at a time. Every step depends on the
// state before it, so the order of the calls is as much a part of the result as the values.
class ConfigHash {
public:
    // Xor comes first, then the multiplication by the 32-bit FNV prime; unsigned arithmetic wraps
    // modulo 2^32, which the hash relies on.
    void byte(uint8_t b) { state_ = (state_ ^ b) * 0x01000193u; }
    void label(const char* text) {
        for (const char* p = text; *p; ++p) byte(static_cast<uint8_t>(*p));
        // The closing zero byte marks where the name ends, so its last letters cannot run together
        // with the value bytes that follow.
        byte(0);
    }
    void word(uint32_t v) {
        // Shifting sends the low byte first whatever the host's byte order: 0x01020304 is fed as
        // 04, 03, 02, 01.
        for (int i = 0; i < 4; ++i) byte(static_cast<uint8_t>(v >> (8 * i)));
    }
    void flag(bool b) { word(b ? 1u : 0u); }
    // Hashes a list as a set. It is taken by value, so sorting and removing duplicates leave the
    // configuration itself untouched; {8, 4, 8} is fed as the name, the count 2, then 4 and 8. An
    // empty list still feeds its name and a zero count.
    void words(const char* name, std::vector<uint32_t> list) {
        label(name);
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        word(static_cast<uint32_t>(list.size()));
        for (uint32_t v : list) word(v);
    }
    uint32_t value() const { return state_; }

private:
    // Each step maps different states to different states, so a changed start value changes the
    // hash of every configuration.
    uint32_t state_ = 0x8FA669A6u;
};

}  // namespace

// Feeds the members in one fixed sequence. Moving, renaming or adding an unconditional entry
// changes the result for every configuration, and with it the name of the module cache. Structured
// lists are copied before sorting because the configuration is const and its own order must stay.
uint32_t overlay_codegen_config_hash(const GameConfig& c) {
    ConfigHash h;
    h.words("sprite_tag_funcs", c.sprite_tag_funcs);
    h.words("mod_function_entry_funcs", c.mod_function_entry_funcs);
    // When this list is empty not even its label is fed, so such a configuration hashes as if the
    // entry did not exist. The other entries behind an empty() test follow the same rule, while
    // the unconditional ones feed a zero count.
    if (!c.cull_masked_reject.empty()) {
        auto sites = c.cull_masked_reject;
        std::sort(sites.begin(), sites.end(), [](const auto& a, const auto& b) {
            return guest_physical(a.address) < guest_physical(b.address);
        });
        h.label("cull_masked_reject");
        h.word(static_cast<uint32_t>(sites.size()));
        for (const auto& s : sites) {
            // The same guest_physical value serves as sort key and as hashed address, so two
            // spellings of an address that it maps to one value give the same hash.
            h.word(guest_physical(s.address));
            h.word(s.expected);
            h.word(s.reject_mask);
        }
    }
    if (!c.mod_instruction_sites.empty()) h.words("mod_instruction_sites", c.mod_instruction_sites);
    h.words("cull_bias", c.cull_bias);
    if (!c.cull_bias_lower.empty()) h.words("cull_bias_lower", c.cull_bias_lower);
    h.words("cull_range", c.cull_range);
    h.words("cull_a1", c.cull_a1);
    h.words("cull_screen_x", c.cull_screen_x);
    h.words("cull_slti", c.cull_slti);
    h.words("cull_slti_lower", c.cull_slti_lower);
    h.words("cull_bltz", c.cull_bltz);
    h.words("cull_negsub", c.cull_negsub);
    h.words("cull_vxrange", c.cull_vxrange);
    h.words("cull_depth", c.cull_depth);
    h.words("cull_plane_nx", c.cull_plane_nx);
    h.words("cull_xclip_load", c.cull_xclip_load);
    h.words("cull_nclip_keep", c.cull_nclip_keep);
    h.words("cull_nclip_exact", c.cull_nclip_exact);
    h.words("cull_branch_keep", c.cull_branch_keep);
    h.words("cull_w_imms", c.cull_w_imms);
    h.words("cull_h_imms", c.cull_h_imms);
    h.words("backdrop_x", c.backdrop_x);
    h.words("backdrop_unsquash", c.backdrop_unsquash);
    if (!c.cull_bgez.empty()) h.words("cull_bgez", c.cull_bgez);
    if (!c.cull_clip_edge_x_load.empty()) {
        h.words("cull_clip_edge_x_load", c.cull_clip_edge_x_load);
        // The width counts only when there are sites to use it. A non-zero setting wins, then the
        // first cull_w_imms entry in configured order, then 320; the default list {320, 321}
        // therefore gives 320.
        h.word(c.cull_clip_edge_width != 0 ? c.cull_clip_edge_width
                                           : (!c.cull_w_imms.empty() ? c.cull_w_imms.front() : 320u));
    }
    if (!c.local_viewport_width.empty()) h.words("local_viewport_width", c.local_viewport_width);

    // The values after this label carry no names of their own and are told apart by position
    // alone.
    h.label("flags");
    h.flag(c.auto_screen_x);
    h.flag(c.auto_backdrop);
    h.word(c.bg2d_init_func);
    // The cast keeps the two's complement bits, so -1 is fed as 0xFFFFFFFF.
    h.word(static_cast<uint32_t>(c.cull_guard_pixels));
    h.word(static_cast<uint32_t>(c.cull_activation_guard_pixels));

    {
        auto sites = c.signed_x_bounds;
        std::sort(sites.begin(), sites.end(), [](const auto& a, const auto& b) {
            return std::tie(a.address, a.expected) < std::tie(b.address, b.expected);
        });
        h.label("signed_x_bounds");
        h.word(static_cast<uint32_t>(sites.size()));
        for (const auto& s : sites) {
            h.word(s.address);
            h.word(s.expected);
        }
    }
    {
        auto sites = c.cull_keep;
        std::sort(sites.begin(), sites.end(), [](const auto& a, const auto& b) {
            // The key covers all three hashed fields, so entries that compare equal feed identical
            // bytes and their relative order cannot matter. The cast gives negative results a
            // fixed place, after the positive ones.
            return std::make_tuple(a.address, a.expected, static_cast<uint32_t>(a.result)) <
                   std::make_tuple(b.address, b.expected, static_cast<uint32_t>(b.result));
        });
        h.label("cull_keep");
        h.word(static_cast<uint32_t>(sites.size()));
        for (const auto& s : sites) {
            h.word(s.address);
            h.word(s.expected);
            h.word(static_cast<uint32_t>(s.result));
        }
    }
    if (!c.cull_scale.empty()) {
        auto sites = c.cull_scale;
        std::sort(sites.begin(), sites.end(), [](const auto& a, const auto& b) { return a.address < b.address; });
        h.label("cull_scale");
        h.word(static_cast<uint32_t>(sites.size()));
        for (const auto& s : sites) {
            h.word(s.address);
            h.word(s.expected);
            h.word(s.operand);
            h.word(static_cast<uint32_t>(s.half_extent));
        }
    }
    {
        auto sites = c.cull_angle;
        std::sort(sites.begin(), sites.end(), [](const auto& a, const auto& b) {
            return std::tie(a.address, a.expected) < std::tie(b.address, b.expected);
        });
        h.label("cull_angle");
        h.word(static_cast<uint32_t>(sites.size()));
        for (const auto& s : sites) {
            h.word(s.address);
            h.word(s.expected);
        }
    }
    {
        auto sites = c.aspect_cone_sites;
        std::sort(sites.begin(), sites.end(), [](const auto& a, const auto& b) {
            return std::tie(a.address, a.expected) < std::tie(b.address, b.expected);
        });
        h.label("aspect_cone");
        h.word(static_cast<uint32_t>(sites.size()));
        for (const auto& s : sites) {
            h.word(s.address);
            h.word(s.expected);
            h.word(static_cast<uint32_t>(s.cosine_threshold));
            h.word(static_cast<uint32_t>(s.object_reg));
            h.word(static_cast<uint32_t>(s.x_reg));
            h.word(static_cast<uint32_t>(s.z_reg));
            h.word(static_cast<uint32_t>(s.y_reg));
            h.flag(s.queue_guard);
        }
        // These settings are fed even when there are no cone sites, so changing one of them alone
        // changes the hash.
        h.word(c.aspect_cone_forward_addr);
        h.word(c.aspect_cone_object_type_offset);
        h.word(c.aspect_cone_object_reg);
        h.word(c.aspect_cone_x_reg);
        h.word(c.aspect_cone_z_reg);
        h.word(c.aspect_cone_y_reg);
        h.word(c.aspect_cone_hysteresis_pixels);
        h.word(c.aspect_cone_queue_reserve);
        // The three arrays have a fixed length, so no count is fed before them.
        for (uint32_t v : c.aspect_cone_queue_count_addrs) h.word(v);
        for (uint32_t v : c.aspect_cone_queue_capacities) h.word(v);
        for (uint32_t v : c.aspect_cone_queue_type_masks) h.word(v);
    }
    {
        // Only address, expected and replacement take part; editing a patch's id or note leaves
        // the hash alone.
        auto patches = c.patches;
        std::sort(patches.begin(), patches.end(), [](const auto& a, const auto& b) {
            return std::make_tuple(guest_physical(a.address), a.expected, a.replacement) <
                   std::make_tuple(guest_physical(b.address), b.expected, b.replacement);
        });
        h.label("instruction_patches");
        h.word(static_cast<uint32_t>(patches.size()));
        for (const auto& p : patches) {
            h.word(guest_physical(p.address));
            h.word(p.expected);
            h.word(p.replacement);
        }
    }
    {
        h.label("load_charge_batch");
        h.flag(c.load_charge_batch);
        // Unlike words(), this keeps duplicates: {4, 4} feeds the count 2 and both values. The
        // list is fed even while the flag is off.
        auto funcs = c.load_charge_batch_funcs;
        std::sort(funcs.begin(), funcs.end());
        h.word(static_cast<uint32_t>(funcs.size()));
        for (uint32_t v : funcs) h.word(v);
    }
    return h.value();
}

}  // namespace QuillomarV4
