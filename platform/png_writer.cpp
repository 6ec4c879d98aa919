// Uncompressed PNG writing (see png_writer.h).
#include "platform/png_writer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/atomic_file.h"

namespace {

// The CRC-32 table, built once on first use (thread-safe: texture dumps are
// written from worker threads while a screenshot may be written on the main one).
struct CrcTable {
    uint32_t v[256];
    CrcTable() {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            v[n] = c;
        }
    }
};

void put_be32(uint8_t* out, uint32_t v) {
    out[0] = (uint8_t)(v >> 24);
    out[1] = (uint8_t)(v >> 16);
    out[2] = (uint8_t)(v >> 8);
    out[3] = (uint8_t)v;
}

}  // namespace

uint32_t png_crc32(uint32_t crc, const uint8_t* data, std::size_t length) {
    static const CrcTable table;
    const uint32_t* s_png_crc_tbl = table.v;
    uint32_t c = crc ^ 0xFFFFFFFFu;
    std::size_t i = 0;
    for (; i + 2 <= length; i += 2) {
        c = s_png_crc_tbl[(c ^ data[i]) & 0xFF] ^ (c >> 8);
        c = s_png_crc_tbl[(c ^ data[i + 1]) & 0xFF] ^ (c >> 8);
    }
    if (i < length) c = s_png_crc_tbl[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool png_chunk(std::FILE* file, const char* type, const void* data, uint32_t length) {
    uint8_t head[8];
    put_be32(head, length);
    for (int i = 0; i < 4; ++i) head[4 + i] = (uint8_t)type[i];
    uint32_t crc = png_crc32(0, head + 4, 4);
    if (length) crc = png_crc32(crc, static_cast<const uint8_t*>(data), length);
    uint8_t tail[4];
    put_be32(tail, crc);
    bool ok = std::fwrite(head, 1, 8, file) == 8;
    if (ok && length) ok = std::fwrite(data, 1, length, file) == length;
    if (ok) ok = std::fwrite(tail, 1, 4, file) == 4;
    return ok;
}

namespace {

// One PNG of 8-bit RGB (3 channels) or RGBA (4) pixels: filter byte 0 before
// each row, stored deflate blocks of at most 65535 bytes, Adler-32.
bool write_png(std::FILE* file, const uint8_t* rgb, int width, int height, int channels) {
    if (!file || !rgb || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return false;
    const std::size_t row = (std::size_t)width * (std::size_t)channels;
    const std::size_t raw_size = (row + 1) * (std::size_t)height;
    if (raw_size > 0x7FFFFFFFu) return false;
    std::vector<uint8_t> raw, zs;
    try {
        raw.resize(raw_size);
        const std::size_t blocks = raw_size / 65535 + 1;
        zs.reserve(2 + raw_size + blocks * 5 + 4);
    } catch (...) {
        return false;
    }
    for (int y = 0; y < height; ++y) {
        uint8_t* out = &raw[(row + 1) * (std::size_t)y];
        out[0] = 0;
        std::copy(rgb + row * (std::size_t)y, rgb + row * ((std::size_t)y + 1), out + 1);
    }
    zs.push_back(0x78);
    zs.push_back(0x01);
    std::size_t pos = 0;
    do {
        const std::size_t len = std::min<std::size_t>(65535, raw_size - pos);
        const bool final_block = pos + len == raw_size;
        zs.push_back(final_block ? 1 : 0);
        zs.push_back((uint8_t)len);
        zs.push_back((uint8_t)(len >> 8));
        zs.push_back((uint8_t)~len);
        zs.push_back((uint8_t)(~len >> 8));
        zs.insert(zs.end(), raw.begin() + (std::ptrdiff_t)pos, raw.begin() + (std::ptrdiff_t)(pos + len));
        pos += len;
    } while (pos < raw_size);
    // Adler-32, four bytes per step, reduced every 5552 bytes (the most
    // that cannot overflow 32 bits).
    uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < raw_size;) {
        const std::size_t end = std::min(raw_size, i + 5552);
        for (; i + 4 <= end; i += 4) {
            a += raw[i];
            b += a;
            a += raw[i + 1];
            b += a;
            a += raw[i + 2];
            b += a;
            a += raw[i + 3];
            b += a;
        }
        for (; i < end; ++i) {
            a += raw[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    uint8_t adler[4];
    put_be32(adler, (b << 16) | a);
    zs.insert(zs.end(), adler, adler + 4);

    static const uint8_t signature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    uint8_t ihdr[13];
    put_be32(ihdr, (uint32_t)width);
    put_be32(ihdr + 4, (uint32_t)height);
    ihdr[8] = 8;
    ihdr[9] = channels == 4 ? 6 : 2;
    ihdr[10] = ihdr[11] = ihdr[12] = 0;
    bool ok = std::fwrite(signature, 1, 8, file) == 8;
    ok = ok && png_chunk(file, "IHDR", ihdr, 13);
    ok = ok && png_chunk(file, "IDAT", zs.data(), (uint32_t)zs.size());
    ok = ok && png_chunk(file, "IEND", nullptr, 0);
    return ok && !std::ferror(file);
}

}  // namespace

bool png_write_rgb(std::FILE* file, const uint8_t* rgb, int width, int height) {
    return write_png(file, rgb, width, height, 3);
}

bool png_write_channels(std::FILE* file, const uint8_t* pixels, int width, int height, int channels) {
    return write_png(file, pixels, width, height, channels);
}

bool screenshot_write_png(const std::string& folder, const char* name, const uint8_t* rgb, int width, int height) {
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':' || (unsigned char)*p < 0x20) return false;
    std::FILE* f = std::tmpfile();
    if (!f) return false;
    bool ok = png_write_rgb(f, rgb, width, height) && std::fflush(f) == 0;
    std::vector<uint8_t> bytes;
    if (ok) {
        const long size = std::ftell(f);
        ok = size > 0;
        if (ok) {
            bytes.resize((std::size_t)size);
            std::rewind(f);
            ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
        }
    }
    std::fclose(f);
    if (!ok) return false;
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::path(folder) / "screenshots";
    std::filesystem::create_directories(dir, ec);
    if (ec) return false;
    return platform_write_file_atomically((dir / name).string(), bytes.data(), bytes.size());
}

