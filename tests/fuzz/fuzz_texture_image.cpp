// Texture images: the header probe and the decode of PNG, JPEG and WebP, then
// the decode again with a cancel set at a row the input picks.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/texture_image.h"
#include "fuzz_common.h"
#include "fuzz_jpeg_budget.h"

#include <webp/encode.h>
#include <zlib.h>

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

// A PNG made by stb_image_write with its image data taken out of its IDAT
// chunks, `ahead` empty stored deflate blocks put in front of the rows, and
// the data cut again into chunks of `chunk` bytes.
std::vector<uint8_t> png_rechunked(const std::vector<uint8_t>& png, size_t chunk, size_t ahead) {
    std::vector<uint8_t> head(png.begin(), png.begin() + 33), stream;  // signature and IHDR
    for (size_t at = 33; at + 12 <= png.size();) {
        const size_t length = size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | png[at + 3];
        if (std::memcmp(&png[at + 4], "IDAT", 4) == 0)
            stream.insert(stream.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
        at += 12 + length;
    }
    // After the zlib header (two bytes) a block starts on a byte.
    static const uint8_t kEmptyStored[5] = {0x00, 0x00, 0x00, 0xFF, 0xFF};
    std::vector<uint8_t> empties;
    for (size_t i = 0; i < ahead; ++i) empties.insert(empties.end(), kEmptyStored, kEmptyStored + 5);
    stream.insert(stream.begin() + 2, empties.begin(), empties.end());
    std::vector<uint8_t> out = head;
    const auto put = [&out](const char* type, const uint8_t* data, size_t size) {
        const size_t start = out.size();
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(size >> shift));
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data, data + size);
        const uint32_t crc = static_cast<uint32_t>(crc32(0, out.data() + start + 4, static_cast<uInt>(size + 4)));
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(crc >> shift));
    };
    for (size_t at = 0; at < stream.size(); at += chunk) put("IDAT", stream.data() + at, std::min(chunk, stream.size() - at));
    put("IEND", nullptr, 0);
    return out;
}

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
    // Pictures whose image data crosses the rows' bound of the decoder: 64 x 64
    // in IDAT chunks of 1 byte (decodes), and with 5000 empty stored blocks
    // ahead of its rows (refused).
    std::vector<uint8_t> large(64 * 64 * 4);
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    std::vector<uint8_t> png;
    stbi_write_png_to_func(append, &png, 64, 64, 4, large.data(), 64 * 4);
    out.push_back(png_rechunked(png, 1, 0));
    out.push_back(png_rechunked(png, 4096, 5000));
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

// The second decode's cancel: set once the decode reaches the row picked,
// after which no row may be decoded.
std::atomic<bool> s_cancel{false};
uint32_t s_cancel_row = 0;
uint32_t s_rows_after_cancel = 0;
void cancel_at_row(uint32_t row) {
    if (s_cancel.load()) ++s_rows_after_cancel;
    else if (row == s_cancel_row) s_cancel.store(true);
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
    if (!decoded) return 0;
    s_cancel.store(false);
    s_cancel_row = static_cast<uint32_t>(size % image.height);
    s_rows_after_cancel = 0;
    texture_image_set_row_observer(cancel_at_row);
    DecodedTextureImage again;
    const bool whole = texture_image_decode(data, size, kMaxRgba, again, error, &s_cancel);
    texture_image_set_row_observer(nullptr);
    if (s_rows_after_cancel != 0 || (!whole && (error.empty() || !again.pixels.empty()))) std::abort();
    return 0;
}
