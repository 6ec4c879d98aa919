// Hash-named pack opening: the `Hashes.ini` names file beside a replacement
// folder of numeric PNG names.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "content/hd_texture_pack.h"
#include "fuzz_common.h"

using namespace zendrel_fuzz;

namespace {

// Read as hexadecimal, ab-1 and 00AB-0001 are the same pair, 0xAB and 1, so two files compete for
// one entry. ab-cd-ef has a part too many. The folder is built once and shared by all inputs.
const std::string& pack_root() {
    static const std::string root = [] {
        const std::filesystem::path r = std::filesystem::path(scratch_dir()) / "pack";
        std::filesystem::create_directories(r / "a-texture-replacements");
        put_file("pack/a-texture-replacements/ab-1.png", "x");
        put_file("pack/a-texture-replacements/00AB-0001.PNG", "x");
        put_file("pack/a-texture-replacements/1a2b3c4d-0.png", "x");
        put_file("pack/a-texture-replacements/ab-cd-ef.png", "x");
        return r.string();
    }();
    return root;
}

// These cover padded names, a CRLF ending, an empty value, a repeated key, a second "=" within a
// value and a key that is not hexadecimal.
std::vector<std::vector<uint8_t>> seeds() {
    std::vector<std::vector<uint8_t>> out;
    for (const char* s : {"[names]\n  ab-1 =  Sky  \r\n# comment\n1a2b3c4d-0=Ground\n",
                          "ab-1=\n;ab-1 = x\nab-1 = a = b\n1A2B3C4D-00000000 = Upper\nzz-1 = bad\n"})
        out.emplace_back(s, s + std::strlen(s));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_seeds_if_asked(seeds);
    const std::string& root = pack_root();
    put_file("pack/Hashes.ini", data, size);
    HdTexturePack* pack = nullptr;
    char error[256];
    if (hd_texture_pack_create(root.c_str(), &pack, error, sizeof error)) {
        HdTextureEntry entry{};
        // Both lookups ask for pairs that the folder's file names spell out, so names from the
        // input can attach to them; 1A2B3C4D-00000000 in the second seed is the same pair as the
        // file 1a2b3c4d-0.
        hd_texture_pack_lookup(pack, 0xAB, 1, &entry);
        hd_texture_pack_lookup(pack, 0x1A2B3C4D, 0, &entry);
        hd_texture_pack_destroy(pack);
    }
    return 0;
}
