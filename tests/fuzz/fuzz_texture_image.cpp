// Texture images: the header probe and the decode of PNG, JPEG and WebP.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/texture_image.h"
#include "fuzz_common.h"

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

// Small valid images of every accepted kind.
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
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    write_seeds_if_asked(seeds);
    TextureImageProbe probe{};
    std::string error;
    const bool probed = texture_image_probe(data, size, 1 << 22, probe, error);
    DecodedTextureImage image;
    const bool decoded = texture_image_decode(data, size, 1 << 22, image, error);
    if (decoded && (!probed || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4 ||
                    image.width != probe.width || image.height != probe.height))
        std::abort();
    if (!decoded && (error.empty() || !image.pixels.empty())) std::abort();
    return 0;
}
