// The game.toml [controller] upsert: whatever the file holds, a write that
// reports success leaves a file that loads with the key set; a refusal leaves
// the file as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "config/toml/toml_file.h"
#include "config/user/user_settings.h"
#include "fuzz_common.h"

using namespace zendrel_fuzz;

namespace {

// Splits the input into a selector byte and the text of a game.toml, runs the upsert on it and
// reads the file back. A refusal is held to a byte-for-byte comparison, a success to a fresh
// parse. Reading in binary mode keeps line endings as they are for that comparison.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char* keys[] = {"multitap", "lock_mode", "multitap_analog", "k"};
    // Bits 0 and 1 pick the key and bit 2 the value: 6 gives multitap_analog and true.
    const char* key = keys[data[0] & 3];
    const bool value = (data[0] & 4) != 0;
    // An input of one byte gives an empty file.
    const std::string before(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string path = put_file("game.toml", before);
    const bool ok = QuillomarV4::upsert_game_toml_controller_bool(path, key, value);
    const std::string after = read_all(path);
    if (!ok) {
        if (after != before) {
            std::fprintf(stderr, "fuzz: refused upsert changed the file\n");
            std::abort();
        }
        return 0;
    }
    try {
        const toml::value root = QuillomarV4::parse_toml_file(path);
        // A missing table or key, or a value that is no boolean, throws here and aborts through
        // the handler below.
        if (root.at("controller").at(key).as_boolean() != value) {
            std::fprintf(stderr, "fuzz: upsert wrote the wrong value\n");
            std::abort();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz: upsert reported success but the file does not load: %s\n", e.what());
        std::abort();
    }
    return 0;
}
