/*
 * Builds a GameConfig from game.toml. load_game_config makes the path absolute and runs the real
 * loader inside with_file_errors; that loader finds the project root, parses the file and hands
 * the tree to one reader per table family. The readers fill the same record and depend on its
 * earlier members, so their order matters. read_game_table also opens the executable's header to
 * fill in addresses the file leaves out.
 */
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "config/toml/toml_file.h"
#include "config/toml/config_values.h"
#include "config/game/game_config.h"
#include "config/game/project_root.h"
#include "config/game/psx_exe.h"
#include "config/toml/toml_access.h"
#include "platform/host_paths.h"

namespace QuillomarV4 {

using namespace tomlx;

namespace {

// Fallback values for keys absent from [game]; a key that is present takes precedence over its
// counterpart here.
struct DetectedExe {
    uint32_t load_address;
    uint32_t entry_pc;
    uint32_t text_size;
    uint32_t stack_base;
};

// Header values of the executable, or nothing when it is not a usable PS-X EXE.
std::optional<DetectedExe> detect_from_exe(const std::filesystem::path& exe) {
    std::string ignored;
    // The parser's error text is dropped because a failed detection is not an error in itself; the
    // caller complains only if a value it needs is still missing.
    const auto parsed = Quillomar::PS1ExeParser::parse_file(exe, ignored);
    if (!parsed) return std::nullopt;
    const Quillomar::PS1ExeHeader& h = parsed->header;
    uint32_t stack = 0;
    // The initial stack-base word of the header (0 when the image sets none).
    std::memcpy(&stack, h.reserved3, sizeof stack);
    // Rounds the text size up to the next multiple of 4096: 0x1234 becomes 0x2000, and 0x2000
    // stays.
    return DetectedExe{h.load_address, h.entry_pc, (h.text_size + 0xFFFu) & ~0xFFFu, stack};
}

// Uses [game] when present and looks at [program] only otherwise; the two are not merged. exe_text
// returns the executable's path as written, while cfg.exe_path gets the resolved one.
void read_game_table(GameConfig& cfg, const toml::value& root, const std::string& file, std::string& exe_text) {
    const toml::value* game = nullptr;
    if (has(root, "game"))
        game = &root.at("game");
    else if (has(root, "program"))
        game = &root.at("program");
    else
        throw std::runtime_error(fmt::format("{}: missing [game] (or [program]) block", file));
    const toml::value& g = *game;

    cfg.name = get_str(g, "name");
    opt_str(g, "id", cfg.id);
    opt_str(g, "region", cfg.region);
    if (has(g, "players")) cfg.players = static_cast<int32_t>(get_int(g, "players"));

    if (has(g, "exe"))
        exe_text = get_str(g, "exe");
    else if (has(g, "rom"))
        exe_text = get_str(g, "rom");
    else
        throw std::runtime_error(fmt::format("{}: [game] missing 'exe' or 'rom' field", file));
    cfg.exe_path = host_resolve(cfg.project_root, exe_text);

    const bool has_load = has(g, "load_address");
    const bool has_entry = has(g, "entry_pc");
    const bool has_size = has(g, "text_size");
    const bool has_stack = has(g, "stack_base");
    std::optional<DetectedExe> detected;
    // The executable is opened only if at least one of the four values is missing, so a file that
    // gives them all does not need a readable executable at this point.
    if (!(has_load && has_entry && has_size && has_stack)) detected = detect_from_exe(cfg.exe_path);

    if (has_load)
        cfg.load_address = get_hex(g, "load_address", "game.load_address");
    else if (detected)
        cfg.load_address = detected->load_address;
    else
        throw std::runtime_error(
            "game.toml: missing 'load_address' in [game] and could not auto-detect from EXE header");

    if (has_entry)
        cfg.entry_pc = get_hex(g, "entry_pc", "game.entry_pc");
    else
        cfg.entry_pc = detected ? detected->entry_pc : cfg.load_address;

    if (has_size)
        cfg.text_size = get_hex(g, "text_size", "game.text_size");
    else if (detected)
        cfg.text_size = detected->text_size;
    else
        throw std::runtime_error("game.toml: missing 'text_size' in [game] and could not auto-detect from EXE header");

    if (has_stack)
        cfg.stack_base = get_hex(g, "stack_base", "game.stack_base");
    else if (detected && detected->stack_base != 0)
        cfg.stack_base = detected->stack_base;
    else
        cfg.stack_base = 0x801FFFF0u;

    // A "discs" key, even with an empty list, makes the single "disc" key ignored.
    if (has(g, "discs")) {
        for (const toml::value& d : g.at("discs").as_array())
            cfg.discs.push_back(host_resolve(cfg.project_root, d.as_string().str));
    } else if (has(g, "disc")) {
        cfg.discs.push_back(host_resolve(cfg.project_root, get_str(g, "disc")));
    }
    if (has(g, "disc_serials"))
        for (const toml::value& s : g.at("disc_serials").as_array()) cfg.disc_serials.push_back(s.as_string().str);
    if (has(g, "disc_crc")) {
        cfg.has_disc_crc = true;
        cfg.disc_crc = get_hex(g, "disc_crc", "game.disc_crc");
    }
    if (has(g, "disc_sha1")) cfg.disc_sha1 = lower_ascii(get_str(g, "disc_sha1"));
}

GameConfig load_game_config_unwrapped(const std::filesystem::path& path) {
    GameConfig cfg;
    cfg.config_path = host_path_is_absolute(path) ? path : std::filesystem::absolute(path);
    const std::string file = cfg.config_path.string();
    std::error_code ec;
    // With the error_code overload a path that cannot be examined is reported as not found instead
    // of raising filesystem_error.
    if (!std::filesystem::exists(cfg.config_path, ec))
        throw std::runtime_error(fmt::format("game config not found: {}", file));
    // Has to precede the readers, which resolve relative paths against this root.
    cfg.project_root = find_project_root(cfg.config_path);

    toml::value root;
    try {
        root = parse_toml_file(cfg.config_path);
    } catch (const toml::syntax_error& e) {
        // Rethrown as std::runtime_error with the file's path, so callers need not know the TOML
        // library's exception type.
        throw std::runtime_error(fmt::format("TOML syntax error in {}: {}", file, e.what()));
    }

    std::string exe_text;
    // Runs first because it supplies exe_text for read_recompiler_settings.
    read_game_table(cfg, root, file, exe_text);
    read_netplay_table(cfg, root);
    read_recompiler_settings(cfg, root, file, exe_text);
    read_video_offer_and_shards(cfg, root);
    read_recompiler_lists(cfg, root);
    read_load_accel(cfg, root, file);
    read_widescreen(cfg, root, file);
    // Replaces the whole runtime_config, so a reader that writes into that member belongs after
    // this line.
    cfg.runtime_config = parse_runtime_block(root, cfg.project_root);
    read_draw_distance(cfg, root, file);
    return cfg;
}

}  // namespace

GameConfig load_game_config(const std::filesystem::path& path) {
    // Made absolute once, so the error wrapper and the loader work with the same path even if it
    // was given relative to the current folder.
    const std::filesystem::path abs = host_path_is_absolute(path) ? path : std::filesystem::absolute(path);
    return with_file_errors(abs.string(), [&] { return load_game_config_unwrapped(abs); });
}

}  // namespace QuillomarV4
