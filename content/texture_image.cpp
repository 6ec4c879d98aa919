// Texture image probe and decode over stb_image (PNG, JPEG) and libwebp.
#include "content/texture_image.h"

#include <cstring>
#include <new>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#include <stb/stb_image.h>
#include <webp/decode.h>

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

bool fail(std::string& error, const char* message) {
    try {
        error = message;
    } catch (...) {
    }
    return false;
}

// The packaged JPEG decoder writes past its Huffman tables when one table
// declares more than 256 codes. Walk the marker segments the way the decoder
// meets them and refuse such a table before the decoder sees the file.
bool jpeg_huffman_counts_fit(const uint8_t* d, uint64_t n) {
    const auto at = [&](uint64_t i) -> unsigned { return i < n ? d[i] : 0u; };
    uint64_t i = 2;
    while (i < n) {
        if (d[i] != 0xFF) {  // entropy-coded data between markers
            ++i;
            continue;
        }
        const unsigned marker = at(i + 1);
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
            i += 2;
            continue;
        }
        if (marker == 0xD9) return true;
        const uint64_t length = at(i + 2) << 8 | at(i + 3);
        if (marker == 0xC4) {
            int64_t left = static_cast<int64_t>(length) - 2;
            uint64_t p = i + 4;
            while (left > 0) {
                const unsigned q = at(p);
                if ((q >> 4) > 1 || (q & 15) > 3) return true;  // the decoder refuses the header itself
                unsigned codes = 0;
                for (unsigned k = 1; k <= 16; ++k) codes += at(p + k);
                if (codes > 256) return false;
                p += 17 + codes;
                left -= 17 + static_cast<int64_t>(codes);
            }
            if (left != 0) return true;  // the decoder refuses the segment and stops
        }
        i += 2 + length;
    }
    return true;
}

bool probe_header(const uint8_t* data, uint64_t size, uint64_t max_rgba_bytes, TextureImageProbe& probe,
                  std::string& error) {
    if (!data || size == 0) return fail(error, "texture image is empty");
    if (size > kTextureImageMaxEncodedBytes) return fail(error, "texture image exceeds 64 MiB encoded limit");
    int width = 0, height = 0, components = 0;
    uint32_t kind;
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) {
        kind = 0;
        if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &components))
            return fail(error, "malformed PNG texture image header");
    } else if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) {
        kind = 1;
        if (!jpeg_huffman_counts_fit(data, size) ||
            !stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &components))
            return fail(error, "malformed JPEG texture image header");
    } else if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) {
        kind = 2;
        WebPBitstreamFeatures features;
        if (WebPGetFeaturesInternal(data, static_cast<size_t>(size), &features, WEBP_DECODER_ABI_VERSION) !=
            VP8_STATUS_OK)
            return fail(error, "malformed WebP texture image header");
        if (features.has_animation) return fail(error, "animated WebP texture images are unsupported");
        width = features.width;
        height = features.height;
    } else {
        return fail(error, "texture image must be PNG, JPEG, or WebP");
    }
    if (width < 1 || height < 1 || width > static_cast<int>(kTextureImageMaxSide) ||
        height > static_cast<int>(kTextureImageMaxSide))
        return fail(error, "texture image dimensions exceed 8192 pixels per side");
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (pixels > kTextureImageMaxPixels || pixels * 4 > max_rgba_bytes)
        return fail(error, "texture image exceeds decoded RGBA budget (maximum 64 MiB)");
    probe.width = static_cast<uint32_t>(width);
    probe.height = static_cast<uint32_t>(height);
    probe.kind = kind;
    return true;
}

}  // namespace

bool texture_image_probe(const uint8_t* data, uint64_t size, uint64_t max_rgba_bytes, TextureImageProbe& probe,
                         std::string& error) {
    probe = TextureImageProbe{};
    error.clear();
    TextureImageProbe found{};
    if (!probe_header(data, size, max_rgba_bytes, found, error)) return false;
    probe = found;
    return true;
}

bool texture_image_decode(const uint8_t* data, uint64_t size, uint64_t max_rgba_bytes, DecodedTextureImage& image,
                          std::string& error) {
    image.width = image.height = 0;
    std::vector<uint8_t>().swap(image.pixels);
    error.clear();
    TextureImageProbe probe{};
    if (!probe_header(data, size, max_rgba_bytes, probe, error)) return false;
    const size_t bytes = static_cast<size_t>(probe.width) * probe.height * 4;
    try {
        std::vector<uint8_t> pixels;
        if (probe.kind == 2) {
            pixels.assign(bytes, 0);
            if (!WebPDecodeRGBAInto(data, static_cast<size_t>(size), pixels.data(), bytes,
                                    static_cast<int>(probe.width * 4)))
                return fail(error, "malformed WebP texture image payload");
        } else {
            int width = 0, height = 0, components = 0;
            stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &components, 4);
            if (!decoded) return fail(error, "malformed PNG/JPEG texture image payload");
            if (static_cast<uint32_t>(width) != probe.width || static_cast<uint32_t>(height) != probe.height) {
                stbi_image_free(decoded);
                return fail(error, "texture dimensions changed during decode");
            }
            try {
                pixels.assign(decoded, decoded + bytes);
            } catch (...) {
                stbi_image_free(decoded);
                throw;
            }
            stbi_image_free(decoded);
        }
        image.pixels = std::move(pixels);
        image.width = probe.width;
        image.height = probe.height;
        return true;
    } catch (const std::bad_alloc&) {
        return fail(error, "texture image allocation failed");
    }
}
