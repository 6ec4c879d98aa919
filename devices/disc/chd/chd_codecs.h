// Hunk decompressors of the CHD reader (internal).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace chd_internal {

class Codec {
public:
    virtual ~Codec() = default;
    // Decodes src into exactly dstlen bytes; false for corrupt or short data.
    virtual bool decompress(const uint8_t* src, size_t srclen, uint8_t* dst, size_t dstlen) = 0;
};

// The codec for a header tag ("zlib", "lzma", "flac", "zstd", "cdzl", "cdlz", "cdfl",
// "cdzs"), or null when the tag is unknown. hunkbytes is the image's hunk size.
std::unique_ptr<Codec> make_codec(uint32_t tag, uint32_t hunkbytes);

uint16_t crc16_ccitt(const uint8_t* data, size_t size);

}  // namespace chd_internal
