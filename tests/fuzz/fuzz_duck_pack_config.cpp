// DuckStation-format pack opening: config.yaml text (settings and aliases)
// beside a small replacements folder.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "content/duck_texture_pack.h"
#include "fuzz_common.h"

using namespace zendrel_fuzz;

namespace {

// The folder is built on the first call only, by the initialiser of the static, and later inputs
// reuse it. Each file holds the single byte "x", so names can match while no content is a
// decodable image.
const std::string& pack_root() {
    static const std::string root = [] {
        const std::filesystem::path r = std::filesystem::path(scratch_dir()) / "pack";
        std::filesystem::create_directories(r / "replacements" / "art");
        put_file("pack/replacements/texupload-C16-0123456789ABCDEF-64x32-0-0-64x32.png", "x");
        put_file("pack/replacements/art/shared.webp", "x");
        put_file("pack/replacements/readme.txt", "x");
        return r.string();
    }();
    return root;
}

// The second sheet gives the same alias target in plain and in folded (">") form, then one that
// climbs out with "../". The third has an unknown key with a nested child and a quoted boolean
// followed by a comment.
std::vector<std::vector<uint8_t>> seeds() {
    std::vector<std::vector<uint8_t>> out;
    for (const char* s : {"MaxVRAMWriteSplits: 2\nDumpTexturePages: yes\nMaxHashCacheEntries: 100000\n",
                          "Aliases:\n  texupload-C16-00000000000000AA-64x32-0-0-64x32: art/shared.webp\n"
                          "  texupload-C16-00000000000000AB-64x32-0-0-64x32: >\n    art/shared.webp\n"
                          "  texupload-C16-00000000000000AC-64x32-0-0-64x32: ../x.png\n"
                          "ReducePaletteRange: Off\n",
                          "Unknown:\n  child: [1, 2]\nDumpC16Textures: \"true\" # comment\n"})
        out.emplace_back(s, s + std::strlen(s));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_seeds_if_asked(seeds);
    const std::string& root = pack_root();
    // The settings must be on disk before the pack is created, and each input replaces those of
    // the one before.
    put_file("pack/config.yaml", data, size);
    DuckTexturePack* pack = nullptr;
    char error[256];
    if (duck_texture_pack_create(root.c_str(), &pack, error, sizeof error)) {
        DuckTexturePackInfo info{};
        duck_texture_pack_get_info(pack, &info);
        DuckTexturePackConfig config{};
        duck_texture_pack_get_config(pack, &config);
        // Identifiers start at 1 and include the count itself: with two replacements, 1 and 2 are
        // requested. The pack is then destroyed at once, without any result being collected.
        for (uint64_t id = 1; id <= info.replacements; ++id) duck_texture_pack_request_decode(pack, id);
        duck_texture_pack_destroy(pack);
    }
    return 0;
}
