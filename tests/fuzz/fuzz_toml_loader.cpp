// The TOML readers: one target per reader, chosen at build time
// (ZENDREL_FUZZ_READER). Each loader may refuse its input only with
// std::runtime_error whose first line begins with the file path (or, for the
// texts the configuration's own rules word otherwise, with std::runtime_error);
// any other exception escaping a loader is a fault and aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "config/bios/bios_profile.h"
#include "config/game/game_config.h"
#include "config/game/game_options.h"
#include "config/toml/toml_file.h"
#include "config/user/user_settings.h"
#include "fuzz_common.h"

using namespace zendrel_fuzz;

namespace {

enum Reader { kGameToml, kSettings, kGameOptions, kBiosProfile };
constexpr Reader kReader = Reader(ZENDREL_FUZZ_READER);

const char* file_name() {
    switch (kReader) {
        case kGameToml: return "game.toml";
        case kSettings: return "settings.toml";
        case kGameOptions: return "game_options.toml";
        default: return "bios.toml";
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The project root marker the game and BIOS loaders look for.
    put_file(".gitignore", std::string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = put_file(file_name(), data, size);
    try {
        switch (kReader) {
            case kGameToml: {
                const QuillomarV4::GameConfig cfg = QuillomarV4::load_game_config(path);
                QuillomarV4::overlay_codegen_config_hash(cfg);
                break;
            }
            case kSettings: {
                const QuillomarV4::UserSettings s = QuillomarV4::load_user_settings(path);
                QuillomarV4::save_user_settings(scratch_dir() + "/settings-out.toml", s);
                break;
            }
            case kGameOptions:
                QuillomarV4::load_game_options(path);
                break;
            case kBiosProfile:
                QuillomarV4::load_bios_config(path);
                break;
        }
    } catch (const std::runtime_error&) {
        // A refusal.
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz: %s threw something other than std::runtime_error: %s\n", file_name(), e.what());
        std::abort();
    }
    return 0;
}
