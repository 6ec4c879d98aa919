// The command line: options matched exactly, paths rejoined when the shell
// split them at spaces, the first positional argument taken as the BIOS.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "host/startup/startup.h"

namespace {

// Arguments are read once from left to right, and each recognised option writes into the start-up
// values or sets a global run flag. Options with a value move the index past it, so the loop never
// sees the value as an argument of its own. Path values go through read_path, which tests growing
// joins of words with names_existing_entry; unknown switches go to note_once and do not stop the
// run. A repeated option overwrites the earlier one, while only the first positional argument can
// count. The environment is looked at after the loop.
bool names_existing_entry(const std::string& text) {
    // With an error code the lookup does not throw; a path that cannot be queried counts as
    // missing.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(text), ec) && !ec;
}

// Names a switch the run does not take, once per text.
void note_once(const std::string& text, const char* what) {
    // Kept for the life of the process and keyed by the text alone, so a second note on the same
    // text is dropped even if its reason differs.
    static std::set<std::string> noted;
    if (!noted.insert(text).second) return;
    std::fprintf(stderr, "quillomar: %s %s\n", text.c_str(), what);
}

}  // namespace

void read_command_line(int argc, char** argv, StartupValues& v) {
    // The path reader: the longest run of following arguments that, joined
    // with single spaces, names an existing entry; else the next argument.
    auto read_path = [&](int& i) -> const char* {
        // There must be an argument after i; the callers make sure of it by testing has_value
        // first.
        std::string joined = argv[i + 1];
        std::string candidate;
        bool have = false;
        int end = i + 1;
        if (names_existing_entry(joined)) {
            candidate = joined;
            have = true;
        }
        // A failed join does not end the search, since a later word may complete the name. For
        // --disc My Game.cue with i = 1, "My" fails at index 2, "My Game.cue" matches at k = 3,
        // and end becomes 3.
        for (int k = i + 2; k < argc; ++k) {
            // Only a double dash ends the path; a word such as "-" or "-b" can be part of a file
            // name and is joined.
            if (std::strncmp(argv[k], "--", 2) == 0) break;
            if (!joined.empty()) joined += ' ';
            joined += argv[k];
            if (names_existing_entry(joined)) {
                candidate = joined;
                have = true;
                end = k;
            }
        }
        // Nothing matched, so just the next argument is taken as typed, and the words after it go
        // back to the main loop.
        if (!have) {
            candidate = argv[i + 1];
            end = i + 1;
        }
        // A joined path exists nowhere in argv, so the text is stored in the start-up values and
        // the returned pointer refers to that stored string.
        v.owned_args.push_back(std::move(candidate));
        // The index stops on the last word used; the loop's own increment moves on to the next
        // option.
        i = end;
        return v.owned_args.back().c_str();
    };

    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // An option that needs a value but comes last fails its own test and ends in the branch
        // for unknown switches.
        const bool has_value = i + 1 < argc;
        if (has_value && !std::strcmp(a, "--bios")) {
            v.bios_path = read_path(i);
            v.bios_chosen = v.bios_from_cli = true;
        } else if (has_value && !std::strcmp(a, "--game")) {
            v.game_config_arg = read_path(i);
        } else if (has_value && !std::strcmp(a, "--disc")) {
            v.disc_arg = read_path(i);
        } else if (has_value && !std::strcmp(a, "--debug-port")) {
            // The value is stepped over unread; left in place it would be taken for the positional
            // BIOS path.
            ++i;
        } else if (has_value && !std::strcmp(a, "--memcard-dir")) {
            v.memcard_dir_arg = read_path(i);
        } else if (has_value && !std::strcmp(a, "--renderer")) {
            // The name is consumed even when it is unknown, and renderer_arg then keeps its
            // earlier value.
            const char* r = argv[++i];
            if (!std::strcmp(r, "software")) v.renderer_arg = 0;
            else if (!std::strcmp(r, "opengl")) v.renderer_arg = 1;
            else if (!std::strcmp(r, "vulkan")) v.renderer_arg = 2;
            else
                note_once(std::string("--renderer ") + r,
                          "ignored (not software or opengl); the renderer from settings.toml or game.toml is "
                          "used instead");
        } else if (has_value && !std::strcmp(a, "--window-title")) {
            v.window_title_arg = argv[++i];
        } else if (has_value && !std::strcmp(a, "--netplay-query")) {
            ++i;
        } else if (!std::strcmp(a, "--launcher") || !std::strcmp(a, "--no-launcher")) {
            // accepted, no effect
        } else if (!std::strcmp(a, "--headless-opengl")) {
            g_headless = g_headless_opengl = true;
        } else if (!std::strcmp(a, "--headless")) {
            g_headless = true;
        } else if (!std::strcmp(a, "--hidden-window")) {
            g_hidden_window = true;
        } else if (!std::strcmp(a, "--netplay")) {
            v.netplay_config.enabled = 1;
        } else if (has_value && !std::strcmp(a, "--net-slot")) {
            // Each --net option with a value turns netplay on by itself, so --netplay is not
            // needed beside it. Text that is no number reads as 0.
            v.netplay_config.enabled = 1;
            v.netplay_config.slot = std::atoi(argv[++i]);
        } else if (has_value && !std::strcmp(a, "--net-input-player")) {
            v.netplay_config.enabled = 1;
            v.netplay_config.input_player = std::atoi(argv[++i]);
        } else if (has_value && !std::strcmp(a, "--net-bind")) {
            v.netplay_config.enabled = 1;
            // An address longer than the field is cut to fit, with its terminating zero kept.
            std::snprintf(v.netplay_config.bind_addr, sizeof v.netplay_config.bind_addr, "%s", argv[++i]);
        } else if (has_value && !std::strcmp(a, "--net-peer")) {
            v.netplay_config.enabled = 1;
            std::snprintf(v.netplay_config.peer_addr, sizeof v.netplay_config.peer_addr, "%s", argv[++i]);
        } else if (has_value && !std::strcmp(a, "--net-delay")) {
            v.netplay_config.enabled = 1;
            v.netplay_config.delay = std::atoi(argv[++i]);
        } else if (has_value && !std::strcmp(a, "--net-session-id")) {
            v.netplay_config.enabled = 1;
            v.netplay_config.session_id = (uint32_t)std::strtoul(argv[++i], nullptr, 10);
        } else if (a[0] == '-') {
            note_once(a, "is not a switch of this program (or lacks its value); ignored");
        } else if (!v.bios_chosen) {
            // Reached only while no BIOS is chosen. A --bios further right still replaces this
            // path, whereas a positional argument after --bios is only reported. An empty argument
            // lands here too, as it has no leading dash.
            v.bios_path = a;
            v.bios_chosen = v.bios_from_cli = true;
        } else {
            std::fprintf(stderr, "quillomar: ignoring unexpected positional argument after BIOS selection: %s\n", a);
        }
    }
    // The variable can only switch headless on; it never undoes the command line.
    if (startup_env_flag("PSX_HEADLESS")) g_headless = true;
}
