// The game-option values file ("<id>.options"): read against a fixed set of
// installed options, then the debug summary.
#include <cstdint>
#include <string>
#include <vector>

#include "config/game/game_options.h"
#include "fuzz_common.h"

using namespace zendrel_fuzz;

namespace {

// The first text lists the options in another order than the tables below and includes a negative
// value; the second differs in its format version.
std::vector<std::vector<uint8_t>> seeds() {
    const std::string a = "format_version=1\nspeed=3\nhud=1\n# comment\nmusic=-20\n";
    const std::string b = "format_version=2\nspeed=1\n";
    return {std::vector<uint8_t>(a.begin(), a.end()), std::vector<uint8_t>(b.begin(), b.end())};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // This file has no initialise hook, so the static's initialiser writes the seeds on the first
    // input only.
    static bool once = [] {
        write_seeds_if_asked(seeds);
        return true;
    }();
    (void)once;
    const std::string path = put_file("game.options", data, size);
    // The five arrays run in parallel: index 1 is "music", two bytes at 0x80100002 with a range of
    // -100 to 100. The count passed must equal their length.
    static const uint32_t addrs[] = {0x80100000u, 0x80100002u, 0x80100004u};
    static const uint8_t sizes[] = {1, 2, 1};
    static const char* const names[] = {"speed", "music", "hud"};
    static const int32_t mins[] = {0, -100, 0};
    static const int32_t maxs[] = {9, 100, 1};
    game_options_configure(path.c_str(), addrs, sizes, names, mins, maxs, 3);
    char json[512];
    game_options_debug_json(json, (int)sizeof json);
    return 0;
}
