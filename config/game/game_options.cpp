/*
 * Turns the TOML declarations of a game's persistent options into a GameOptions list and derives
 * the file path where their values are kept. The public loader runs the real parser inside
 * with_file_errors, handing it the path text. Parsing keeps no state between calls, and a faulty
 * entry throws, so a caller gets a complete list or none.
 */
#include "config/game/game_options.h"

#include <stdexcept>
#include <system_error>

#include <fmt/format.h>
#include <toml.hpp>

#include "config/toml/config_values.h"
#include "config/toml/toml_file.h"

namespace QuillomarV4 {

namespace {

GameOptions load_game_options_unwrapped(const std::filesystem::path& path) {
    GameOptions result;
    if (path.empty()) return result;
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(st)) return result;
    const toml::value root = parse_toml_file(path);
    if (!root.contains("option")) return result;
    for (const toml::value& e : root.at("option").as_array()) {
        // The name is read first because the later error messages for this entry quote it.
        GameOption o;
        o.name = e.at("name").as_string().str;
        o.addr = parse_hex(e.at("addr").as_string().str, fmt::format("game_options [[option]] '{}' addr", o.name));
        const int32_t size = static_cast<int32_t>(e.at("size").as_integer());
        if (size != 1 && size != 2)
            throw std::runtime_error(fmt::format("game_options [[option]] '{}' size must be 1 or 2: {}", o.name, size));
        o.size = size;
        if (e.contains("init_store_pc"))
            o.init_store_pc = parse_hex(e.at("init_store_pc").as_string().str,
                                        fmt::format("game_options '{}' init_store_pc", o.name));
        // A range exists only when max is given: max = 5 alone means 0 to 5, while min alone is
        // ignored and has_range stays false. Equal limits are accepted.
        if (e.contains("max")) {
            o.max = e.at("max").as_integer();
            o.min = e.contains("min") ? e.at("min").as_integer() : 0;
            if (o.max < o.min)
                throw std::runtime_error(fmt::format("game_options '{}' max ({}) < min ({})", o.name, o.max, o.min));
            o.has_range = true;
        }
        result.options.push_back(std::move(o));
    }
    return result;
}

}  // namespace

GameOptions load_game_options(const std::filesystem::path& path) {
    return with_file_errors(path.string(), [&] { return load_game_options_unwrapped(path); });
}

std::filesystem::path game_options_values_path(const std::filesystem::path& state_folder, const std::string& game_id) {
    std::string name = game_id.empty() ? std::string("game") : game_id;
    for (char& c : name) {
        // Works byte by byte, so a character of several UTF-8 bytes becomes several underscores.
        // Different ids can meet in one file: "a/b" and "a:b" both give "a_b.options".
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_';
        if (!ok) c = '_';
    }
    return state_folder / (name + ".options");
}

}  // namespace QuillomarV4
