// Texture images: the header probe and the decode of PNG, JPEG and WebP.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/texture_image.h"
#include "fuzz_common.h"
#include "fuzz_jpeg_budget.h"

#include <webp/encode.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace zendrel_fuzz;

namespace {

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// The budget the target decodes with: 4 MiB of RGBA.
constexpr uint64_t kMaxRgba = 1 << 22;

// Small valid images of every accepted kind, and progressive JPEG files over
// each of the decoder's work budgets, each checked to be refused by that
// budget: one scan fewer decodes.
std::vector<std::vector<uint8_t>> seeds() {
    std::vector<uint8_t> rgba(6 * 5 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 37);
    std::vector<std::vector<uint8_t>> out(4);
    stbi_write_png_to_func(append, &out[0], 6, 5, 4, rgba.data(), 24);
    stbi_write_jpg_to_func(append, &out[1], 6, 5, 4, rgba.data(), 90);
    uint8_t* webp = nullptr;
    size_t n = WebPEncodeLosslessRGBA(rgba.data(), 6, 5, 24, &webp);
    out[2].assign(webp, webp + n);
    WebPFree(webp);
    n = WebPEncodeRGBA(rgba.data(), 6, 5, 24, 80.0f, &webp);
    out[3].assign(webp, webp + n);
    WebPFree(webp);
    for (const JpegBudgetSeed& seed : kJpegBudgetSeeds) {
        const std::vector<uint8_t> over = progressive_jpeg_of_scans(seed.side, seed.components, seed.scans);
        const std::vector<uint8_t> within = progressive_jpeg_of_scans(seed.side, seed.components, seed.scans - 1);
        DecodedTextureImage image;
        std::string error;
        if (!texture_image_decode(within.data(), within.size(), kMaxRgba, image, error) ||
            image.width != uint32_t(seed.side) || image.height != uint32_t(seed.side)) {
            std::fprintf(stderr, "fuzz_texture_image: seed check failed: %s: one scan fewer does not decode (%s)\n",
                         seed.name, error.c_str());
            std::_Exit(3);
        }
        if (texture_image_decode(over.data(), over.size(), kMaxRgba, image, error)) {
            std::fprintf(stderr, "fuzz_texture_image: seed check failed: %s: the file decodes\n", seed.name);
            std::_Exit(3);
        }
        out.push_back(over);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextureImageProbe probe{};
    std::string error;
    const bool probed = texture_image_probe(data, size, kMaxRgba, probe, error);
    DecodedTextureImage image;
    const bool decoded = texture_image_decode(data, size, kMaxRgba, image, error);
    if (decoded && (!probed || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4 ||
                    image.width != probe.width || image.height != probe.height))
        std::abort();
    if (!decoded && (error.empty() || !image.pixels.empty())) std::abort();
    return 0;
}
