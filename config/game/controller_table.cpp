/*
 * Turns the [controller] table into RuntimeConfig fields and converts pad modes between text and
 * number, where 1 is analog and 2 is digital. read_controller_table applies the keys in a fixed
 * order, so later ones override earlier ones, and sets has_ flags beside many values to record
 * that the file supplied them. Out-of-range numbers and unknown shortcut names end the read with
 * std::runtime_error.
 */
#include <stdexcept>

#include <fmt/format.h>

#include "config/toml/config_values.h"
#include "config/game/runtime_config.h"
#include "config/toml/toml_access.h"

namespace QuillomarV4 {

using namespace tomlx;

// Strict variant for game.toml: "hybrid" is refused with an explanation, while any other unknown
// text quietly yields the fallback.
int32_t pad_mode_from_string(const std::string& text, int32_t fallback) {
    const std::string s = lower_ascii(text);
    if (s == "digital") return 2;
    if (s == "analog") return 1;
    if (s == "hybrid")
        throw std::runtime_error(
            "[controller] pad mode \"hybrid\" is not selectable. Hybrid is a game-owned mod policy, not a game.toml "
            "value. Use \"analog\" or \"digital\" here.");
    return fallback;
}

// Lenient variant for settings text: "hybrid" is accepted and becomes 1, the same number as
// "analog", so the distinction does not survive a trip through pad_mode_to_string.
int32_t pad_mode_from_settings_string(const std::string& text, int32_t fallback) {
    const std::string s = lower_ascii(text);
    if (s == "digital") return 2;
    if (s == "analog" || s == "hybrid") return 1;
    return fallback;
}

// Every number other than 2 reads as "analog", 0 included.
const char* pad_mode_to_string(int32_t mode) { return mode == 2 ? "digital" : "analog"; }

void read_controller_table(RuntimeConfig& cfg, const toml::value& t) {
    auto mode_of = [](bool analog) { return analog ? 1 : 2; };
    // The mode keys go from weak to strong: the default_analog and pN_analog switches first, then
    // default_mode, then pN_mode. With p1_analog = true and default_mode = "digital", player 1 is
    // first set to 1 and then to 2, so digital wins.
    if (has(t, "default_analog")) {
        cfg.p1_pad_mode = cfg.p2_pad_mode = mode_of(get_bool(t, "default_analog"));
        cfg.has_pad_modes = true;
    }
    if (has(t, "p1_analog")) {
        cfg.p1_pad_mode = mode_of(get_bool(t, "p1_analog"));
        cfg.has_pad_modes = true;
    }
    if (has(t, "p2_analog")) {
        cfg.p2_pad_mode = mode_of(get_bool(t, "p2_analog"));
        cfg.has_pad_modes = true;
    }
    if (has(t, "default_mode")) {
        // Unknown text becomes analog through the fallback 1, and has_pad_modes is still set.
        cfg.p1_pad_mode = cfg.p2_pad_mode = pad_mode_from_string(get_str(t, "default_mode"), 1);
        cfg.has_pad_modes = true;
    }
    if (has(t, "p1_mode")) {
        cfg.p1_pad_mode = pad_mode_from_string(get_str(t, "p1_mode"), 1);
        cfg.has_pad_modes = true;
    }
    if (has(t, "p2_mode")) {
        cfg.p2_pad_mode = pad_mode_from_string(get_str(t, "p2_mode"), 1);
        cfg.has_pad_modes = true;
    }
    if (has(t, "p1_device")) {
        cfg.p1_device = get_str(t, "p1_device");
        // An empty device string is stored but does not count as a choice.
        cfg.has_p1_device = !cfg.p1_device.empty();
    }
    if (has(t, "p2_device")) {
        cfg.p2_device = get_str(t, "p2_device");
        cfg.has_p2_device = !cfg.p2_device.empty();
    }
    opt_bool(t, "lock_mode", cfg.lock_mode);
    opt_bool(t, "lock_device", cfg.lock_device);
    if (has(t, "deadzone")) {
        const int64_t n = get_int(t, "deadzone");
        // The check runs on the 64-bit value, before the cast could turn -1 into a huge unsigned
        // number.
        if (n < 0 || n > 32767) throw std::runtime_error(fmt::format("[controller] deadzone out of range (0..32767): {}", n));
        cfg.deadzone = static_cast<uint32_t>(n);
        cfg.has_deadzone = true;
    }
    if (has(t, "multitap_port")) {
        const int64_t n = get_int(t, "multitap_port");
        if (n != 1 && n != 2) throw std::runtime_error(fmt::format("[controller] multitap_port must be 1 or 2, got {}", n));
        cfg.multitap_port = static_cast<uint32_t>(n);
        cfg.has_multitap_port = true;
    }
    if (has(t, "multitap")) {
        cfg.multitap = get_bool(t, "multitap");
        cfg.has_multitap = true;
    }
    if (has(t, "multitap_analog")) {
        cfg.multitap_analog = get_bool(t, "multitap_analog");
        cfg.has_multitap_analog = true;
    }
    opt_bool(t, "legacy_pad_config", cfg.legacy_pad_config);
    if (has(t, "direct_shortcut")) {
        cfg.direct_shortcut = get_str(t, "direct_shortcut");
        const std::string& s = cfg.direct_shortcut;
        if (s != "rewind" && s != "save_state_menu" && s != "fast_forward" && s != "fast_forward_toggle")
            throw std::runtime_error(fmt::format(
                "[controller] direct_shortcut must be rewind, save_state_menu, fast_forward or fast_forward_toggle, got '{}'",
                s));
        // A shortcut without a button is an error, whereas a button given without direct_shortcut
        // is never read.
        if (!has(t, "direct_shortcut_button"))
            throw std::runtime_error("[controller] direct_shortcut needs direct_shortcut_button");
        cfg.direct_shortcut_button = get_str(t, "direct_shortcut_button");
    }
    if (has(t, "anti_deadzone")) {
        const int64_t n = get_int(t, "anti_deadzone");
        if (n < 0 || n > 32767)
            throw std::runtime_error(fmt::format("[controller] anti_deadzone out of range (0..32767): {}", n));
        cfg.anti_deadzone = static_cast<uint32_t>(n);
        cfg.has_anti_deadzone = true;
    }
}

}  // namespace QuillomarV4
