// Verified media from arbitrary bytes as "file" and "n64-rom": a file whose
// size and digest are given right must load as itself ("file") or to the same
// size ("n64-rom"); a wrong digest must be refused with its message.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_common.h"
#include "fuzz_mod_common.h"
#include "mods/manifest_values.h"
#include "mods/mod_media.h"

using namespace zendrel_fuzz;
using namespace QuillomarV4;

namespace {

std::vector<std::vector<uint8_t>> seeds() {
    std::vector<uint8_t> rom(64, 0);
    rom[0] = 0x80, rom[1] = 0x37, rom[2] = 0x12, rom[3] = 0x40;
    std::vector<uint8_t> little = {0x40, 0x12, 0x37, 0x80};
    little.resize(64, 1);
    return {rom, little, {'H', 'E', 'L', 'L', 'O'}};
}

[[noreturn]] void fault(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "fuzz_mod_media: %s %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = put_file("media.bin", data, size);
    const std::vector<uint8_t> bytes(data, data + size);
    const std::string sha = fingerprint_bytes(bytes);
    std::shared_ptr<const std::vector<uint8_t>> loaded;
    std::string error;
    const bool file_ok = load_mod_media(path, "file", size, sha, loaded, &error);
    if (size == 0) {
        if (file_ok || error != "invalid donor size or SHA-256") fault("empty file accepted", error);
    } else if (!file_ok || !loaded || *loaded != bytes) {
        fault("file with the right size and digest refused", error);
    }
    const bool rom_ok = load_mod_media(path, "n64-rom", size, sha, loaded, &error);
    if (rom_ok != !!loaded || (rom_ok && loaded->size() != size)) fault("n64 result inconsistent", error);
    if (!rom_ok && error.empty()) fault("n64 refusal without a message");
    std::string wrong = sha;
    wrong[0] = wrong[0] == '0' ? '1' : '0';
    if (size > 0 && (load_mod_media(path, "file", size, wrong, loaded, &error) || loaded ||
                     error != "donor SHA-256 does not match"))
        fault("wrong digest not refused", error);
    return 0;
}
