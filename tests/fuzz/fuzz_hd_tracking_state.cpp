// The hash-named pack's "HDT1" tracking block: the check, the load into an
// open pack, and matching and saving over what was loaded.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/hd_texture_pack.h"
#include "fuzz_common.h"

using namespace zendrel_fuzz;

namespace {

std::vector<uint16_t>& vram() {
    static std::vector<uint16_t> v = [] {
        std::vector<uint16_t> w(524288);
        for (size_t i = 0; i < w.size(); ++i) w[i] = uint16_t(i * 2654435761u >> 9);
        return w;
    }();
    return v;
}

uint32_t crc_of(unsigned x, unsigned y, unsigned w, unsigned h, std::vector<uint16_t>& words) {
    words.clear();
    for (unsigned i = 0; i < h; ++i)
        for (unsigned j = 0; j < w; ++j) words.push_back(vram()[size_t((y + i) % 512) * 1024 + (x + j) % 1024]);
    return hd_texture_crc32_words_le(words.data(), words.size());
}

HdTexturePack* pack() {
    static HdTexturePack* p = [] {
        std::vector<uint16_t> words;
        char name[64];
        std::snprintf(name, sizeof name, "hdt/%x-0.png", crc_of(1000, 10, 48, 4, words));
        std::filesystem::create_directories(std::filesystem::path(scratch_dir()) / "hdt");
        put_file(name, "x");
        HdTexturePack* out = nullptr;
        char error[256];
        hd_texture_pack_create((std::filesystem::path(scratch_dir()) / "hdt").string().c_str(), &out, error,
                               sizeof error);
        return out;
    }();
    return p;
}

std::vector<std::vector<uint8_t>> seeds() {
    std::vector<std::vector<uint8_t>> out;
    std::vector<uint16_t> words;
    HdTexturePack* p = pack();
    for (int k = 0; k < 2; ++k) {
        hd_texture_pack_reset_tracking(p);
        crc_of(1000, 10, 48, 4, words);
        hd_texture_pack_track_upload(p, 1000, 10, 48, 4, words.data(), words.size(), nullptr);
        if (k) hd_texture_pack_invalidate(p, 1010, 11, 4, 2);
        uint8_t* block = nullptr;
        size_t size = 0;
        if (hd_texture_pack_tracking_state_save(p, &block, &size)) out.emplace_back(block, block + size);
        std::free(block);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_seeds_if_asked(seeds);
    HdTexturePack* p = pack();
    const int checked = hd_texture_pack_tracking_state_check(data, size);
    const int loaded = hd_texture_pack_tracking_state_load(p, data, size);
    if (checked != loaded) std::abort();  // the check and the load must agree
    HdTextureMatch m{};
    hd_texture_pack_match_draw(p, 0x100, 0, 0, 0, 23, 10, 13, vram().data(), vram().size(), &m);
    hd_texture_pack_match_draw(p, 0x00F, 0, 480, 250, 5, 0, 255, vram().data(), vram().size(), &m);
    hd_texture_pack_invalidate(p, 1020, 11, 8, 2);
    uint8_t* block = nullptr;
    size_t out = 0;
    if (hd_texture_pack_tracking_state_save(p, &block, &out) && !hd_texture_pack_tracking_state_check(block, out))
        std::abort();  // what was saved must load again
    std::free(block);
    return 0;
}
