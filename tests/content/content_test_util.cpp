// Helpers of the content tests (see content_test_util.h).
#include "tests/content/content_test_util.h"

#include <webp/encode.h>
#include <zlib.h>

#include <array>
#include <fstream>
#include <sstream>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include "tests/common/process_folder.h"

namespace content_test {

void ScratchDir::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "scratch") /
          (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
}

void ScratchDir::TearDown() {
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void write_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<uint8_t> rgba_pattern(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        rgba[i * 4 + 0] = static_cast<uint8_t>(i * 7);
        rgba[i * 4 + 1] = static_cast<uint8_t>(i * 13 + 1);
        rgba[i * 4 + 2] = static_cast<uint8_t>(255 - i);
        rgba[i * 4 + 3] = static_cast<uint8_t>(i % 3 == 0 ? 255 : 128);
    }
    return rgba;
}

namespace {
void append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
void be32(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s += static_cast<char>(v >> (8 * i));
}
void le32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
}
}  // namespace

std::string encode_png(int w, int h, const std::vector<uint8_t>& rgba) {
    std::string out;
    stbi_write_png_to_func(append, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

std::string encode_jpeg(int w, int h, const std::vector<uint8_t>& rgba) {
    std::string out;
    stbi_write_jpg_to_func(append, &out, w, h, 4, rgba.data(), 100);
    return out;
}

std::string encode_webp(int w, int h, const std::vector<uint8_t>& rgba) {
    uint8_t* data = nullptr;
    const size_t size = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &data);
    std::string out(reinterpret_cast<const char*>(data), size);
    WebPFree(data);
    return out;
}

std::string png_header_only(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    const auto chunk = [&s](const char* type, const std::string& data) {
        be32(s, static_cast<uint32_t>(data.size()));
        const std::string body = type + data;
        s += body;
        be32(s, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                            static_cast<uInt>(body.size()))));
    };
    std::string ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    chunk("IHDR", ihdr);
    chunk("IDAT", "");
    chunk("IEND", "");
    return s;
}

namespace {

void png_chunk(std::string& s, const char* type, const std::string& data) {
    be32(s, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    s += body;
    be32(s, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// Deflate bits, least significant first; Huffman codes go in from their top bit.
struct DeflateBits {
    std::string out;
    uint32_t acc = 0;
    int n = 0;
    void put(uint32_t v, int bits) {
        for (int i = 0; i < bits; ++i) {
            acc |= ((v >> i) & 1u) << n;
            if (++n == 8) flush();
        }
    }
    void code(uint32_t c, int bits) {
        for (int i = bits - 1; i >= 0; --i) put((c >> i) & 1u, 1);
    }
    void flush() {
        out += static_cast<char>(acc);
        acc = 0;
        n = 0;
    }
    void align() {
        if (n) flush();
    }
};

// A fixed-code deflate block of about `bytes` bytes that inflates to about
// 160 times as much: a zero literal, then copies of 258 bytes at distance 1.
void zero_copies(DeflateBits& b, size_t bytes, bool last) {
    b.put(last ? 1 : 0, 1);
    b.put(1, 2);
    b.code(0x30, 8);  // literal 0
    while (b.out.size() < bytes) {
        b.code(0xC5, 8);  // length code 285: 258 bytes
        b.code(0, 5);     // distance code 0: 1 byte back
    }
    b.code(0, 7);  // end of block
}

// A dynamic-code block with nothing in it: the end-of-block code is the only
// literal code and one distance code is given, both one bit long; the code
// lengths are sent with a code of two one-bit symbols (18, runs of zeros, and
// 1). 90 bits.
void empty_dynamic_block(DeflateBits& b) {
    b.put(0, 1);
    b.put(2, 2);
    b.put(0, 5);   // 257 literal/length codes
    b.put(0, 5);   // 1 distance code
    b.put(14, 4);  // 18 code-length codes, in the order below
    for (int symbol : {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1})
        b.put(symbol == 18 || symbol == 1 ? 1 : 0, 3);
    b.code(1, 1);  // 18: 138 zeros
    b.put(138 - 11, 7);
    b.code(1, 1);  // 18: 118 zeros
    b.put(118 - 11, 7);
    b.code(0, 1);  // 1: the end-of-block code
    b.code(0, 1);  // 1: the distance code
    b.code(0, 1);  // end of block
}

}  // namespace

std::string png_with_deflate_bomb(uint32_t w, uint32_t h, PngBomb where, size_t bytes) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    png_chunk(s, "IHDR", ihdr);
    // The rows, filter 0: red follows x, green follows y.
    std::string rows;
    rows.reserve(static_cast<size_t>(h) * (1 + static_cast<size_t>(w) * 4));
    for (uint32_t y = 0; y < h; ++y) {
        rows += '\0';
        for (uint32_t x = 0; x < w; ++x) {
            const char pixel[4] = {char(x * 16), char(y * 16), char(0x5A), char(0xFF)};
            rows.append(pixel, 4);
        }
    }
    // zTXt chunks of 64 KiB, each a compressed text of about 10 MB.
    const auto texts = [&] {
        for (size_t done = 0; done < bytes; done += 65536) {
            DeflateBits b;
            zero_copies(b, 65536, true);
            b.align();
            png_chunk(s, "zTXt", std::string("Comment\0\0\x78\x01", 10) + b.out);
        }
    };
    if (where == PngBomb::text_before_rows) texts();
    // The image data: one zlib stream whose first block (stored) holds the
    // rows; with the bomb in the stream, copies of zeros follow them.
    DeflateBits b;
    if (where == PngBomb::empty_blocks_before_rows) {
        // Empty blocks with codes of their own (each one's tables are built
        // anew), four in 45 bytes, then the rows deflated.
        DeflateBits four;
        for (int i = 0; i < 4; ++i) empty_dynamic_block(four);
        b.out.reserve(bytes + rows.size() / 64);
        while (b.out.size() < bytes) b.out += four.out;
        z_stream z{};
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        std::string packed(deflateBound(&z, static_cast<uLong>(rows.size())), '\0');
        z.next_in = reinterpret_cast<Bytef*>(rows.data());
        z.avail_in = static_cast<uInt>(rows.size());
        z.next_out = reinterpret_cast<Bytef*>(packed.data());
        z.avail_out = static_cast<uInt>(packed.size());
        deflate(&z, Z_FINISH);
        packed.resize(z.total_out);
        deflateEnd(&z);
        b.out += packed;
    } else {
        const bool in_stream = where == PngBomb::data_after_rows;
        b.put(in_stream ? 0 : 1, 1);
        b.put(0, 2);
        b.align();
        b.out += static_cast<char>(rows.size());
        b.out += static_cast<char>(rows.size() >> 8);
        b.out += static_cast<char>(~rows.size());
        b.out += static_cast<char>(~rows.size() >> 8);
        b.out += rows;
        if (in_stream) {
            zero_copies(b, bytes, true);
            b.align();
        }
    }
    std::string stream = std::string("\x78\x01", 2) + b.out;
    const uint32_t adler = static_cast<uint32_t>(adler32(1, reinterpret_cast<const Bytef*>(rows.data()),
                                                         static_cast<uInt>(rows.size())));
    be32(stream, adler);
    for (size_t at = 0; at < stream.size(); at += 1 << 20) png_chunk(s, "IDAT", stream.substr(at, 1 << 20));
    if (where == PngBomb::text_after_rows) texts();
    png_chunk(s, "IEND", "");
    return s;
}

std::array<uint8_t, 4> png_laid_out_pixel(const PngLayout& layout, uint32_t x, uint32_t y) {
    if (!layout.noise) return {uint8_t(x * 16), uint8_t(y * 16), 0x5A, 0xFF};
    uint32_t v = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA6Bu;
    v ^= v >> 15;
    v *= 0x2C1B3C6Du;
    v ^= v >> 12;
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

std::string png_laid_out(const PngLayout& layout, size_t* filler_at) {
    const uint32_t w = layout.w, h = layout.h;
    std::string s("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr += std::string("\x08\x06\x00\x00", 4);
    ihdr += static_cast<char>(layout.interlaced ? 1 : 0);
    png_chunk(s, "IHDR", ihdr);
    // The rows of every pass (one pass when not interlaced), filter 0.
    static const uint32_t x0[7] = {0, 4, 0, 2, 0, 1, 0}, dx[7] = {8, 8, 4, 4, 2, 2, 1};
    static const uint32_t y0[7] = {0, 0, 4, 0, 2, 0, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    std::vector<std::string> rows;
    for (int pass = 0; pass < (layout.interlaced ? 7 : 1); ++pass) {
        const uint32_t sx = layout.interlaced ? x0[pass] : 0, stepx = layout.interlaced ? dx[pass] : 1;
        const uint32_t sy = layout.interlaced ? y0[pass] : 0, stepy = layout.interlaced ? dy[pass] : 1;
        if (sx >= w || sy >= h) continue;  // an empty pass has no rows at all
        for (uint32_t y = sy; y < h; y += stepy) {
            std::string row(1, '\0');
            for (uint32_t x = sx; x < w; x += stepx) {
                const auto p = png_laid_out_pixel(layout, x, y);
                row.append(reinterpret_cast<const char*>(p.data()), 4);
            }
            rows.push_back(std::move(row));
        }
    }
    // One zlib stream: the filler goes in at a byte boundary (a sync flush
    // ends the data before it), as four empty blocks of codes of their own
    // in every 45 bytes.
    DeflateBits four;
    for (int i = 0; i < 4; ++i) empty_dynamic_block(four);
    std::string stream;
    size_t filler_in_stream = 0;
    z_stream z{};
    deflateInit(&z, layout.stored ? 0 : Z_DEFAULT_COMPRESSION);
    std::string out(1 << 16, '\0');
    const auto feed = [&](const std::string* data, int flush) {
        z.next_in = data ? reinterpret_cast<Bytef*>(const_cast<char*>(data->data())) : nullptr;
        z.avail_in = data ? static_cast<uInt>(data->size()) : 0;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            stream.append(out.data(), out.size() - z.avail_out);
        } while (z.avail_out == 0 || z.avail_in != 0);
    };
    bool filled = false;
    const auto filler = [&](size_t bytes) {
        feed(nullptr, Z_SYNC_FLUSH);
        if (!filled) filler_in_stream = stream.size();
        filled = true;
        for (const size_t from = stream.size(); stream.size() - from < bytes;) stream += four.out;
    };
    if (layout.empty_blocks && layout.empty_after_row < 0) filler(layout.empty_blocks);
    for (size_t i = 0; i < rows.size(); ++i) {
        feed(&rows[i], layout.flush_every_row ? Z_SYNC_FLUSH : Z_NO_FLUSH);
        if (layout.empty_blocks && static_cast<int64_t>(i) == layout.empty_after_row) filler(layout.empty_blocks);
        if (layout.empty_after_every_row) filler(layout.empty_after_every_row);
    }
    feed(nullptr, Z_FINISH);
    deflateEnd(&z);
    const size_t idat_at = s.size();
    for (size_t at = 0; at < stream.size(); at += layout.chunk) png_chunk(s, "IDAT", stream.substr(at, layout.chunk));
    png_chunk(s, "IEND", "");
    if (filler_at)
        *filler_at = idat_at + filler_in_stream / layout.chunk * (layout.chunk + 12) + 8 + filler_in_stream % layout.chunk;
    return s;
}

std::string webp_header_only(uint32_t w, uint32_t h) {
    std::string chunk;
    chunk += static_cast<char>(0x2F);
    const uint32_t bits = (w - 1) | (h - 1) << 14 | 1u << 28;  // alpha used, version 0
    le32(chunk, bits);
    std::string s = "RIFF";
    le32(s, static_cast<uint32_t>(4 + 8 + chunk.size() + 1));
    s += "WEBPVP8L";
    le32(s, static_cast<uint32_t>(chunk.size()));
    s += chunk;
    s += '\0';
    return s;
}

std::string webp_animated_header(uint32_t w, uint32_t h) {
    std::string vp8x;
    vp8x += static_cast<char>(0x02 | 0x10);  // animation and alpha
    vp8x += std::string(3, '\0');
    for (uint32_t v : {w - 1, h - 1})
        for (int i = 0; i < 3; ++i) vp8x += static_cast<char>(v >> (8 * i));
    std::string anim = "ANIM";
    le32(anim, 6);
    anim += std::string(6, '\0');
    std::string s = "RIFF";
    le32(s, static_cast<uint32_t>(4 + 8 + vp8x.size() + anim.size()));
    s += "WEBPVP8X";
    le32(s, static_cast<uint32_t>(vp8x.size()));
    s += vp8x + anim;
    return s;
}

DuckTextureKey make_key(uint8_t kind, uint8_t format, uint64_t hash, uint64_t palette_hash, unsigned sw, unsigned sh,
                        unsigned ox, unsigned oy, unsigned w, unsigned h, unsigned pmin, unsigned pmax, bool semi) {
    DuckTextureKey k{};
    k.hash = hash;
    k.palette_hash = palette_hash;
    k.source_width = static_cast<uint16_t>(sw);
    k.source_height = static_cast<uint16_t>(sh);
    k.offset_x = static_cast<uint16_t>(ox);
    k.offset_y = static_cast<uint16_t>(oy);
    k.width = static_cast<uint16_t>(w);
    k.height = static_cast<uint16_t>(h);
    k.kind = kind;
    k.format = format;
    k.semi_transparent = semi ? 1 : 0;
    k.palette_min = static_cast<uint8_t>(pmin);
    k.palette_max = static_cast<uint8_t>(pmax);
    return k;
}

std::string key_stem(const DuckTextureKey& key) {
    const std::string s = stem(key);
    EXPECT_FALSE(s.empty()) << "invalid key in a fixture";
    return s;
}

DuckTexturePack* open_pack(const fs::path& root) {
    DuckTexturePack* pack = nullptr;
    char error[256] = "";
    EXPECT_EQ(duck_texture_pack_create(root.string().c_str(), &pack, error, sizeof error), 1) << error;
    return pack;
}

HdTextureDrawQuery make_query(const Vram& vram, unsigned page_x, unsigned page_y, unsigned depth, unsigned u0,
                              unsigned u1, unsigned v0, unsigned v1, unsigned clut_x, unsigned clut_y) {
    HdTextureDrawQuery q{};
    q.page_x = static_cast<uint16_t>(page_x);
    q.page_y = static_cast<uint16_t>(page_y);
    q.depth = static_cast<uint8_t>(depth);
    q.u_min = static_cast<uint8_t>(u0);
    q.u_max = static_cast<uint8_t>(u1);
    q.v_min = static_cast<uint8_t>(v0);
    q.v_max = static_cast<uint8_t>(v1);
    q.clut_x = static_cast<uint16_t>(clut_x);
    q.clut_y = static_cast<uint16_t>(clut_y);
    q.vram = vram.data();
    q.vram_words = vram.size();
    return q;
}

}  // namespace content_test
