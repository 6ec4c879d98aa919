/*
 * Builds a RuntimeConfig from the parsed TOML root. parse_runtime_block starts from the defaults
 * and hands each table it finds to that table's reader, which writes straight into the shared
 * config. Order matters where two tables feed one field: [localization] comes before [runtime], so
 * a language given in the latter wins. A refused value throws, so parse_runtime_block returns a
 * complete config or none. A has_ flag lets a given setting be told from a default that happens to
 * be equal.
 */
#include <cstdio>
#include <stdexcept>

#include <fmt/format.h>

#include "config/toml/config_values.h"
#include "config/game/runtime_config.h"
#include "config/toml/toml_access.h"
#include "platform/host_paths.h"

namespace QuillomarV4 {

using namespace tomlx;

namespace {

[[noreturn]] void fail(const std::string& text) { throw std::runtime_error(text); }

// Accepts a relative path that never climbs, judged as text without touching the disk. Both kinds
// of slash and drive prefixes are tested on every host, so a configuration gets the same verdict
// everywhere. An empty string passes.
void check_persist_dir(const std::string& dir) {
    const char* name = "runtime.overlay_capture_persist_dir";
    if (dir.find('\0') != std::string::npos) fail(fmt::format("{} must not contain a NUL byte", name));
    auto sep = [](char c) { return c == '/' || c == '\\'; };
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // A path like C:cache is refused too: on Windows a drive letter without a slash can still lead
    // out of the project folder.
    if (!dir.empty() && (sep(dir[0]) || (dir.size() >= 2 && dir[1] == ':' && (letter(dir[0]) || sep(dir[0])))))
        fail(fmt::format("{} must be project-relative", name));
    std::size_t start = 0;
    for (std::size_t i = 0; i <= dir.size(); ++i) {
        // The end of the string closes the last segment as a separator would. In cache/../x, start
        // is 6 and i is 8 at the second separator, so the segment is .. and the path is refused,
        // although it would resolve inside the project. A name such as ..x passes, since whole
        // segments are compared.
        if (i == dir.size() || sep(dir[i])) {
            if (dir.compare(start, i - start, "..") == 0 && i - start == 2)
                fail(fmt::format("{} must stay inside the project", name));
            start = i + 1;
        }
    }
}

// Takes an integer or a hex string. The physical address serves only the range test; the value is
// returned with any segment prefix it was written with.
uint32_t read_overlay_region_floor(const toml::value& v) {
    const char* msg = "[runtime] overlay_region_floor out of range (0x10000..0x7FFFFF physical, KSEG0/KSEG1 prefix allowed): ";
    uint32_t value;
    if (v.is_integer()) {
        const int64_t n = v.as_integer();
        // Tested in 64 bits before narrowing; otherwise 0x100010000 would be cut to 0x10000 and
        // look like a valid floor.
        if (n < 0 || n > 0xFFFFFFFFLL) fail(fmt::format("{}{}", msg, n));
        value = static_cast<uint32_t>(n);
    } else if (v.is_string()) {
        value = parse_hex(v.as_string().str, "runtime.overlay_region_floor");
    } else {
        value = static_cast<uint32_t>(v.as_integer());  // raises the type error
    }
    const uint32_t phys = guest_physical(value);
    if (phys < 0x10000u || phys > 0x7FFFFFu) fail(fmt::format("{}0x{:08X}", msg, value));
    return value;
}

}  // namespace

// Serves both the deprecated single table and the list entries; context names the source in error
// texts. The route is built in a local and appended only after its checks pass.
void read_warm_cd_route(RuntimeConfig& cfg, const toml::value& route, const std::string& context) {
    if (!has(route, "arm_lba") || !has(route, "lbas")) fail(context + " arm_lba and lbas are required");
    const int64_t arm = get_int(route, "arm_lba");
    if (arm < 0 || arm > 0x7FFFFFFF) fail(fmt::format("{} arm_lba out of range: {}", context, arm));
    const auto& list = route.at("lbas").as_array();
    if (list.empty() || list.size() > 64) fail(context + " lbas must contain 1..64 entries");
    RuntimeConfig::WarmCdRoute r;
    r.arm_lba = static_cast<uint32_t>(arm);
    for (const toml::value& e : list) {
        const int64_t lba = e.as_integer();
        if (lba < 0 || lba > 0x7FFFFFFF) fail(fmt::format("{} LBA out of range: {}", context, lba));
        r.lbas.push_back(static_cast<int32_t>(lba));
    }
    if (has(route, "instant_max_per_frame")) {
        const int64_t n = get_int(route, "instant_max_per_frame");
        if (n < 1 || n > 4096) fail(fmt::format("{} instant_max_per_frame out of range (1..4096): {}", context, n));
        r.route_instant_max_per_frame = static_cast<uint32_t>(n);
    }
    // A route is identified by its arm LBA and first LBA together, so two routes may share arm_lba
    // if their lists start differently. r.lbas was checked to be non-empty, so front is valid.
    for (const auto& other : cfg.warm_cd_routes) {
        if (other.arm_lba == r.arm_lba && !other.lbas.empty() && other.lbas.front() == r.lbas.front())
            fail(fmt::format("{} duplicates route arm {} / first LBA {}", context, r.arm_lba, r.lbas.front()));
    }
    cfg.warm_cd_routes.push_back(std::move(r));
}

void read_runtime_table(RuntimeConfig& cfg, const toml::value& t, const std::filesystem::path& project_root) {
    opt_str(t, "language", cfg.language);
    if (has(t, "debug_port")) {
        const int64_t n = get_int(t, "debug_port");
        // The limits are those of uint16_t, so the cast below keeps the value; 0 is accepted.
        if (n < 0 || n > 65535) fail(fmt::format("[runtime] debug_port out of range (0..65535): {}", n));
        cfg.debug_port = static_cast<uint16_t>(n);
        cfg.has_debug_port = true;
    }
    if (has(t, "window_title")) {
        cfg.window_title = get_str(t, "window_title");
        cfg.has_window_title = true;
    }
    if (has(t, "controller")) {
        // Lower-cased before the comparison, so DualShock is accepted and stored as dualshock.
        cfg.controller = lower_ascii(get_str(t, "controller"));
        if (cfg.controller != "digital" && cfg.controller != "dualshock")
            fail(fmt::format("[runtime] controller must be 'digital' or 'dualshock', got '{}'", cfg.controller));
        cfg.has_controller = true;
    }
    if (has(t, "memcard_dir")) {
        // Resolved against the project root here, unlike overlay_capture_persist_dir, which is
        // stored as written and only checked.
        cfg.memcard_dir = host_resolve(project_root, get_str(t, "memcard_dir"));
        cfg.has_memcard_dir = true;
    }
    if (has(t, "disc_speed")) {
        cfg.disc_speed = get_str(t, "disc_speed");
        cfg.has_disc_speed = true;
    }
    if (has(t, "instant_max_per_frame")) {
        const int64_t n = get_int(t, "instant_max_per_frame");
        if (n < 1 || n > 4096) fail(fmt::format("[runtime] instant_max_per_frame out of range (1..4096): {}", n));
        cfg.instant_max_per_frame = static_cast<uint32_t>(n);
        cfg.has_instant_max_per_frame = true;
    }
    if (has(t, "warm_cd_route")) {
        std::fputs("quillomar: warning: [runtime.warm_cd_route] is deprecated; use [[runtime.warm_cd_routes]]\n",
                   stderr);
        // Read before the list, so this route comes first and a list entry that repeats it is
        // refused as a duplicate.
        read_warm_cd_route(cfg, t.at("warm_cd_route"), "[runtime.warm_cd_route]");
    }
    if (has(t, "warm_cd_routes")) {
        const toml::value& routes = t.at("warm_cd_routes");
        // An empty list is an error; having no routes is expressed by leaving the key out.
        if (!routes.is_array() || routes.as_array().empty() || routes.as_array().size() > 16)
            fail("[[runtime.warm_cd_routes]] must contain 1..16 routes");
        const auto& list = routes.as_array();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i].is_table()) fail("[[runtime.warm_cd_routes]] entries must be tables");
            read_warm_cd_route(cfg, list[i], fmt::format("[[runtime.warm_cd_routes]] entry {}", i));
        }
    }
    opt_bool(t, "fast_boot", cfg.fast_boot);
    opt_bool(t, "openbios", cfg.openbios);
    opt_bool(t, "bios_hle", cfg.bios_hle);
    opt_bool(t, "bios_hle_keep_intro", cfg.bios_hle_keep_intro);
    opt_bool(t, "hide_hidden_mod_features", cfg.hide_hidden_mod_features);
    opt_bool(t, "hle_scheduler", cfg.hle_scheduler);
    opt_bool(t, "overlay_cache", cfg.overlay_cache);
    opt_bool(t, "overlay_capture_history", cfg.overlay_capture_history);
    if (has(t, "overlay_capture_persist_dir")) {
        cfg.overlay_capture_persist_dir = get_str(t, "overlay_capture_persist_dir");
        check_persist_dir(cfg.overlay_capture_persist_dir);
    }
    if (has(t, "turbo_loads")) {
        cfg.turbo_loads = get_bool(t, "turbo_loads");
        cfg.has_turbo_loads = true;
    }
    if (has(t, "offer_turbo_loads")) {
        cfg.offer_turbo_loads = get_bool(t, "offer_turbo_loads");
        cfg.has_offer_turbo_loads = true;
    }
    opt_bool(t, "turbo_audio_sink", cfg.turbo_audio_sink);
    opt_bool(t, "idle_skip", cfg.idle_skip);
    if (has(t, "overlay_autocompile_cmd")) {
        cfg.overlay_autocompile_cmd = get_str(t, "overlay_autocompile_cmd");
        // An empty command counts as not given, even though the key is there.
        cfg.has_overlay_autocompile_cmd = !cfg.overlay_autocompile_cmd.empty();
    }
    if (has(t, "overlay_autocompile_cmd_tcc")) {
        cfg.overlay_autocompile_cmd_tcc = get_str(t, "overlay_autocompile_cmd_tcc");
        cfg.has_overlay_autocompile_cmd_tcc = !cfg.overlay_autocompile_cmd_tcc.empty();
    }
    opt_str(t, "overlay_backend", cfg.overlay_backend);
    if (has(t, "overlay_region_floor")) {
        cfg.overlay_region_floor = read_overlay_region_floor(t.at("overlay_region_floor"));
        cfg.has_overlay_region_floor = true;
    }
    if (has(t, "overlay_native_block")) {
        // Entries must be strings; a bare integer makes as_string throw. They are appended in file
        // order.
        for (const toml::value& e : t.at("overlay_native_block").as_array())
            cfg.overlay_native_block.push_back(parse_hex(e.as_string().str, "runtime.overlay_native_block"));
    }
}

void read_localization_table(RuntimeConfig& cfg, const toml::value& t) {
    opt_str(t, "language", cfg.language);
    // Read after language into the same field, so default wins when both are given.
    opt_str(t, "default", cfg.language);
    // A languages key that is not an array is passed over without an error, and so are entries
    // with a missing or empty code.
    if (has(t, "languages") && t.at("languages").is_array()) {
        for (const toml::value& e : t.at("languages").as_array()) {
            if (!has(e, "code")) continue;
            RuntimeConfig::LanguageOption opt;
            opt.code = get_str(e, "code");
            opt.label = has(e, "label") ? get_str(e, "label") : opt.code;
            if (!opt.code.empty()) cfg.languages.push_back(std::move(opt));
        }
    }
}

uint32_t read_corvane_offset(const toml::value& table, const std::string& key) {
    const int64_t n = get_int(table, key);
    if (n < 0 || n > 60) fail(fmt::format("[corvane_timing] {} out of range (0..60): {}", key, n));
    return static_cast<uint32_t>(n);
}

void read_corvane_timing_table(RuntimeConfig& cfg, const toml::value& t) {
    // The presence of the table sets the flag, even when it is empty. The mode below is
    // lower-cased but not compared with a list of known names.
    cfg.has_corvane_timing = true;
    if (has(t, "mode")) cfg.corvane_mode = lower_ascii(get_str(t, "mode"));
    if (has(t, "extra_early")) cfg.corvane_extra_early = read_corvane_offset(t, "extra_early");
    if (has(t, "extra_late")) cfg.corvane_extra_late = read_corvane_offset(t, "extra_late");
}

// Refuses what uint32_t cannot hold, so the cast never changes the number: -1 is an error and does
// not become 0xFFFFFFFF.
uint32_t read_gate_field(const toml::value& pred, const std::string& key) {
    const int64_t n = get_int(pred, key);
    if (n < 0 || n > 0xFFFFFFFFLL) fail("[timing] guest_cycle_scale_gate: " + key + " must be 0..0xFFFFFFFF");
    return static_cast<uint32_t>(n);
}

void read_timing_table(RuntimeConfig& cfg, const toml::value& t) {
    if (has(t, "guest_cycle_scale")) {
        const int64_t n = get_int(t, "guest_cycle_scale");
        if (n < 1 || n > 64) fail("[timing] guest_cycle_scale must be 1..64");
        cfg.guest_cycle_scale = static_cast<uint32_t>(n);
    }
    opt_bool(t, "guest_cycle_scale_gated", cfg.guest_cycle_scale_gated);
    // Leaves early without a gate, so a setting read below this line would be skipped in that
    // case.
    if (!has(t, "guest_cycle_scale_gate")) return;
    const toml::value& gate = t.at("guest_cycle_scale_gate");
    // Pointers let a lone table and an array share one loop without copying. They point into t and
    // are valid only while it lives.
    std::vector<const toml::value*> preds;
    if (gate.is_table()) {
        preds.push_back(&gate);
    } else {
        const auto& arr = gate.as_array();
        // An empty array is accepted and adds no predicates.
        if (arr.size() > 8) fail("[timing] guest_cycle_scale_gate: at most 8 predicates");
        for (const toml::value& e : arr) preds.push_back(&e);
    }
    for (const toml::value* p : preds) {
        p->as_table();  // every predicate must be a table
        RuntimeConfig::GuestCycleScaleGatePred g;
        g.addr = read_gate_field(*p, "addr");
        g.value = read_gate_field(*p, "value");
        if (has(*p, "size")) g.size = read_gate_field(*p, "size");
        if (has(*p, "mask")) g.mask = read_gate_field(*p, "mask");
        // The size test comes first because a size of 0 would turn size - 1 into all ones. For
        // size 4 the mask is 0x1F800003: 0x80012344 passes, 0x80012346 is misaligned and
        // 0x80812344 lies beyond the first 8 MiB. Bits 29 to 31 are left out of the mask, so KSEG0
        // and KSEG1 prefixes pass.
        if ((g.size != 1 && g.size != 2 && g.size != 4) || (g.addr & ((g.size - 1) | 0x1F800000u)) != 0)
            fail("[timing] guest_cycle_scale_gate: addr must be an aligned main-RAM address and size 1, 2 or 4");
        cfg.guest_cycle_scale_gate.push_back(g);
    }
}

RuntimeConfig parse_runtime_block(const toml::value& root, const std::filesystem::path& project_root) {
    RuntimeConfig cfg;
    if (has(root, "localization")) read_localization_table(cfg, root.at("localization"));
    if (has(root, "runtime")) read_runtime_table(cfg, root.at("runtime"), project_root);
    if (has(root, "corvane_timing")) read_corvane_timing_table(cfg, root.at("corvane_timing"));
    if (has(root, "timing")) read_timing_table(cfg, root.at("timing"));
    if (has(root, "video")) read_video_table(cfg, root.at("video"), project_root);
    if (has(root, "audio")) read_audio_table(cfg, root.at("audio"));
    if (has(root, "controller")) read_controller_table(cfg, root.at("controller"));
    return cfg;
}

}  // namespace QuillomarV4
