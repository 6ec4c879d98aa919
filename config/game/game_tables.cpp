// [netplay], [recompiler], [video] offer_vulkan, [data_shards] and
// [load_accel.vsync_query] of game.toml.
#include <set>
#include <stdexcept>

#include <fmt/format.h>

#include "config/toml/config_values.h"
#include "config/game/game_config.h"
#include "config/game/project_root.h"
#include "config/toml/toml_access.h"
#include "platform/host_paths.h"

namespace QuillomarV4 {

using namespace tomlx;

namespace {

[[noreturn]] void fail(const std::string& text) { throw std::runtime_error(text); }

}  // namespace

// Without a [netplay] table cfg stays as it was. The order of the blocks matters: the aspect,
// renderer, width-site and state checks test cfg.local_viewport, and the width sites also test the
// renderer, so those fields must be filled first.
void read_netplay_table(GameConfig& cfg, const toml::value& root) {
    if (!has(root, "netplay")) return;
    const toml::value& t = root.at("netplay");
    opt_bool(t, "content_negotiation", cfg.content_negotiation);
    opt_bool(t, "require_cue", cfg.require_cue);
    if (has(t, "required_tracks")) cfg.required_tracks = static_cast<int32_t>(get_int(t, "required_tracks"));
    // The separate flag keeps a configured 0 apart from an absent key.
    if (has(t, "required_leadout_lba")) {
        cfg.required_leadout_lba = static_cast<int32_t>(get_int(t, "required_leadout_lba"));
        cfg.has_required_leadout_lba = true;
    }
    // Lower case makes spellings that differ only in letter case end up as the same stored text.
    // The list below goes through the same step and is kept apart from this single value.
    if (has(t, "required_disc_fp")) cfg.required_disc_fp = lower_ascii(get_str(t, "required_disc_fp"));
    if (has(t, "required_disc_fps"))
        for (const toml::value& e : t.at("required_disc_fps").as_array())
            cfg.required_disc_fps.push_back(lower_ascii(e.as_string().str));

    if (has(t, "local_viewport")) {
        cfg.local_viewport = lower_ascii(get_str(t, "local_viewport"));
        // An empty string is accepted and means the same as an absent key, since the dependent
        // checks below look only at empty().
        if (!cfg.local_viewport.empty() && cfg.local_viewport != "vertical_split")
            fail(fmt::format("[netplay] local_viewport must be \"vertical_split\", got '{}'", cfg.local_viewport));
    }
    if (has(t, "local_viewport_aspect")) {
        cfg.local_viewport_aspect = lower_ascii(get_str(t, "local_viewport_aspect"));
        const std::string& a = cfg.local_viewport_aspect;
        if (!a.empty() && a != "16:9" && a != "21:9" && a != "fixed" && a != "adaptive")
            fail(fmt::format(
                "[netplay] local_viewport_aspect must be \"16:9\", \"21:9\", \"fixed\", or \"adaptive\", got '{}'", a));
        if (!a.empty() && cfg.local_viewport.empty()) fail("[netplay] local_viewport_aspect requires local_viewport");
    }
    opt_hex_list(t, "local_viewport_width_sites", "netplay.local_viewport_width_sites", cfg.local_viewport_width);
    if (has(t, "local_viewport_renderer")) {
        cfg.local_viewport_renderer = lower_ascii(get_str(t, "local_viewport_renderer"));
        const std::string& r = cfg.local_viewport_renderer;
        // Unlike the two keys above, an empty string is refused here once the key is present.
        if (r != "native_wide" && r != "projection")
            fail(fmt::format("[netplay] local_viewport_renderer must be \"native_wide\" or \"projection\", got '{}'", r));
        if (cfg.local_viewport.empty()) fail("[netplay] local_viewport_renderer requires local_viewport");
    }
    if (!cfg.local_viewport_width.empty()) {
        if (cfg.local_viewport_renderer != "projection")
            fail("[netplay] local_viewport_width_sites requires projection renderer");
        if (cfg.local_viewport_width.size() > 16) fail("[netplay] local_viewport_width_sites supports at most 16 sites");
        std::set<uint32_t> seen;
        for (uint32_t site : cfg.local_viewport_width) {
            // Drops the segment bits and the low two bits, so 0x80012340 and 0xA0012340 both
            // become 0x00012340 and the second one fails as a duplicate.
            const uint32_t masked = site & 0x1FFFFFFCu;
            // Alignment is tested on site itself because the mask has already removed those bits.
            // The upper limit is 8 MB: 0x807FFFFC passes and 0x80800000 fails.
            if ((site & 3u) != 0 || masked >= 0x800000u)
                fail("[netplay] local_viewport_width_sites requires aligned main RAM addresses");
            if (!seen.insert(masked).second) fail("[netplay] duplicate local_viewport_width_sites address");
        }
    }
    const bool has_addr = has(t, "local_viewport_state_addr");
    const bool has_values = has(t, "local_viewport_state_values");
    // Compares presence, so both keys or neither pass. Below this line has_addr stands for the
    // pair.
    if (has_addr != has_values)
        fail("[netplay] local_viewport_state_addr and local_viewport_state_values must be set together");
    if (has_addr) {
        if (cfg.local_viewport.empty()) fail("[netplay] local_viewport_state_addr requires local_viewport");
        cfg.local_viewport_state_addr =
            get_hex(t, "local_viewport_state_addr", "netplay.local_viewport_state_addr");
        opt_hex_list(t, "local_viewport_state_values", "netplay.local_viewport_state_values",
                     cfg.local_viewport_state_values);
        // The pair check proves only that the key exists; an empty array would still get past it.
        if (cfg.local_viewport_state_values.empty()) fail("[netplay] local_viewport_state_values must not be empty");
    }
}

// Needs cfg.project_root to be filled already, as the paths are resolved against it. The table and
// its "seeds" key are mandatory; exe_text serves only to derive the output stem when out_stem is
// absent.
void read_recompiler_settings(GameConfig& cfg, const toml::value& root, const std::string& file,
                              const std::string& exe_text) {
    if (!has(root, "recompiler")) fail(fmt::format("{}: missing [recompiler] block", file));
    const toml::value& t = root.at("recompiler");
    if (!has(t, "seeds")) fail(fmt::format("{}: [recompiler] missing 'seeds' field", file));
    cfg.seeds_path = host_resolve(cfg.project_root, get_str(t, "seeds"));
    if (has(t, "bios_thunks")) cfg.bios_thunks_path = host_resolve(cfg.project_root, get_str(t, "bios_thunks"));
    if (has(t, "bios_config")) cfg.bios_config_path = host_resolve(cfg.project_root, get_str(t, "bios_config"));
    cfg.out_dir = host_resolve(cfg.project_root, has(t, "out_dir") ? get_str(t, "out_dir") : std::string("generated"));
    opt_bool(t, "strict", cfg.strict);
    if (has(t, "discovery")) {
        cfg.discovery = get_str(t, "discovery");
        if (cfg.discovery != "whole-image" && cfg.discovery != "reachable")
            fail(fmt::format("{}: [recompiler].discovery must be 'whole-image' or 'reachable'", file));
    }
    if (has(t, "out_stem")) {
        cfg.out_stem = get_str(t, "out_stem");
    } else {
        // Cuts at the last slash of either kind: "disc/MAIN.EXE" passes "MAIN.EXE" to
        // derive_out_stem, and text without a slash is passed whole.
        const std::size_t cut = exe_text.find_last_of("/\\");
        cfg.out_stem = derive_out_stem(cut == std::string::npos ? exe_text : exe_text.substr(cut + 1));
    }
    // Ends the function when there are no patches, so code for another key of this table has to go
    // above this line.
    if (!has(t, "patch")) return;
    std::set<std::string> ids;
    std::set<uint32_t> addresses;
    for (const toml::value& e : t.at("patch").as_array()) {
        RecompilerPatch p;
        p.id = get_str(e, "id");
        p.address = get_hex(e, "address", "recompiler.patch.address");
        p.expected = get_hex(e, "expected", "recompiler.patch.expected");
        p.replacement = get_hex(e, "replacement", "recompiler.patch.replacement");
        opt_str(e, "note", p.note);
        if (p.id.empty()) fail("recompiler.patch.id must not be empty");
        if ((p.address & 3u) != 0)
            fail(fmt::format("{}: recompiler patch '{}' address 0x{:08X} is not instruction-aligned", file, p.id,
                             p.address));
        if (!ids.insert(p.id).second) fail(fmt::format("{}: duplicate [[recompiler.patch]] id '{}'", file, p.id));
        // Duplicates are looked up by physical address, so one instruction cannot be patched twice
        // through two aliases. The patch itself keeps the address as written in the file.
        const uint32_t phys = guest_physical(p.address);
        if (!addresses.insert(phys).second)
            fail(fmt::format(
                "{}: duplicate [[recompiler.patch]] physical address 0x{:08X} (KUSEG/KSEG aliases are one site)", file,
                phys));
        cfg.patches.push_back(std::move(p));
    }
}

void read_video_offer_and_shards(GameConfig& cfg, const toml::value& root) {
    if (has(root, "video")) opt_bool(root.at("video"), "offer_vulkan", cfg.offer_vulkan);
    if (has(root, "data_shards"))
        opt_hex_list(root.at("data_shards"), "funcs", "data_shards.funcs", cfg.data_shard_funcs);
}

// Takes [recompiler] without testing for it, so it belongs after read_recompiler_settings, which
// throws a clear message when the table is missing.
void read_recompiler_lists(GameConfig& cfg, const toml::value& root) {
    const toml::value& t = root.at("recompiler");
    if (has(t, "mod_instruction_sites")) {
        for (const toml::value& e : t.at("mod_instruction_sites").as_array()) {
            const uint32_t site = parse_hex(e.as_string().str, "recompiler.mod_instruction_sites");
            // The mask demands clear bits 0 and 1 (word alignment) and clear bits 23 to 28 (an
            // offset below 8 MB); the limit refuses segments from 0xC0000000 up. So 0x80012344
            // passes, while 0x80012346, 0x80800000 and 0xC0012344 fail.
            if (site > 0xBFFFFFFFu || (site & 0x1F800003u) != 0) fail("mod instruction site must be aligned main RAM");
            cfg.mod_instruction_sites.push_back(site);
        }
    }
    opt_hex_list(t, "mod_function_entry_funcs", "recompiler.mod_function_entry_funcs", cfg.mod_function_entry_funcs);
    opt_hex_list(t, "hot_funcs", "recompiler.hot_funcs", cfg.hot_funcs);
    opt_bool(t, "load_charge_batch", cfg.load_charge_batch);
    opt_hex_list(t, "load_charge_batch_funcs", "recompiler.load_charge_batch_funcs", cfg.load_charge_batch_funcs);
    // Has to follow the reading of both lists. An explicit list wins; otherwise batching, when
    // switched on, covers a copy of the hot functions.
    if (cfg.load_charge_batch && cfg.load_charge_batch_funcs.empty()) cfg.load_charge_batch_funcs = cfg.hot_funcs;
}

void read_load_accel(GameConfig& cfg, const toml::value& root, const std::string& file) {
    if (!has(root, "load_accel")) return;
    const toml::value& la = root.at("load_accel");
    if (!has(la, "vsync_query")) return;
    const toml::value& t = la.at("vsync_query");
    static const char* const keys[5] = {"func", "counter_addr", "gpustat_ptr_addr", "timer1_ptr_addr",
                                        "timer1_cache_addr"};
    // Counts how many of the five keys are there. One to four is an error; with none the function
    // returns before the event_horizon keys, which therefore have no effect without the five.
    int present = 0;
    for (const char* k : keys) present += has(t, k) ? 1 : 0;
    if (present != 0 && present != 5)
        fail(fmt::format("{}: [load_accel.vsync_query] func, counter_addr, gpustat_ptr_addr, timer1_ptr_addr, and "
                         "timer1_cache_addr must be set together",
                         file));
    if (present == 0) return;
    // Runs parallel to keys: entry i receives the value of keys[i], so both arrays must keep the
    // same order and length.
    uint32_t* fields[5] = {&cfg.vsync_query_func, &cfg.vsync_query_counter_addr, &cfg.vsync_query_gpustat_ptr_addr,
                           &cfg.vsync_query_timer1_ptr_addr, &cfg.vsync_query_timer1_cache_addr};
    for (int i = 0; i < 5; ++i)
        *fields[i] = get_hex(t, keys[i], fmt::format("load_accel.vsync_query.{}", keys[i]));
    opt_hex_list(t, "event_horizon_sites", "load_accel.vsync_query.event_horizon_sites", cfg.event_horizon_sites);
    opt_hex_list(t, "event_horizon_extra_sites", "load_accel.vsync_query.event_horizon_extra_sites",
                 cfg.event_horizon_extra_sites);
    opt_bool(t, "event_horizon_any", cfg.event_horizon_any);
}

}  // namespace QuillomarV4
