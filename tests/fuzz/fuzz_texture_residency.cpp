// The savestate texture residency block ("PHDR") handed to an open
// hash-named texture-pack session over a bound VRAM.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/gpu_hd_textures.h"
#include "content/hd_texture_pack.h"
#include "fuzz_common.h"

using namespace zendrel_fuzz;

namespace {

// Loads the input as a residency block into a texture-pack session, then acquires a draw, releases
// it and invalidates part of its area. One fixed VRAM pattern serves both the binding and the file
// name, so the pack's single entry matches the 8 x 4 words at the origin. The seed saves the state
// after tracking an upload of that same rectangle. open_session has to come before any other
// session call.
std::vector<uint16_t>& vram() {
    static std::vector<uint16_t> v = [] {
        std::vector<uint16_t> w(524288);
        // 1024 x 512 words; word 0 is 0 and word 1 is 40503 >> 5 = 1265.
        for (size_t i = 0; i < w.size(); ++i) w[i] = uint16_t(i * 40503u >> 5);
        return w;
    }();
    return v;
}

void open_session() {
    // The static's initialiser runs once per process; later calls return at once.
    static const bool done = [] {
        gpu_hd_textures_bind_vram(vram().data());
        std::vector<uint16_t> words;
        for (unsigned i = 0; i < 4; ++i)
            for (unsigned j = 0; j < 8; ++j) words.push_back(vram()[i * 1024 + j]);
        char name[64];
        std::snprintf(name, sizeof name, "res/%x-0.png", hd_texture_crc32_words_le(words.data(), words.size()));
        std::filesystem::create_directories(std::filesystem::path(scratch_dir()) / "res");
        // The content is one letter, no PNG, so only the name can match.
        put_file(name, "x");
        char error[256];
        gpu_hd_textures_configure((std::filesystem::path(scratch_dir()) / "res").string().c_str(), 1, 0, error,
                                  sizeof error);
        return true;
    }();
    (void)done;
}

std::vector<std::vector<uint8_t>> seeds() {
    open_session();
    gpu_hd_textures_track_upload(0, 0, 8, 4);
    std::vector<std::vector<uint8_t>> out;
    uint8_t* block = nullptr;
    size_t size = 0;
    if (gpu_hd_textures_residency_save(&block, &size)) out.emplace_back(block, block + size);
    // The block is copied into the seed first, since this ends its life.
    std::free(block);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_seeds_if_asked(seeds);
    open_session();
    gpu_hd_textures_residency_load(data, size);
    // 7 and 3 are the last column and row of the 8 x 4 rectangle.
    const int bounds[4] = {0, 0, 7, 3};
    GpuHdTextureImage image{};
    gpu_hd_textures_acquire_draw(0x100, 0, 0, bounds, 0, 0, &image);
    gpu_hd_textures_release_image(&image);
    gpu_hd_textures_invalidate(4, 1, 2, 2);
    return 0;
}
