// Texture image probe and decode: the refusals in their order, the limits at
// their edges, and decodes of PNG, JPEG and still WebP.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "content/texture_image.h"
#include "tests/content/content_test_util.h"

using namespace content_test;

namespace {

struct ProbeCase {
    const char* name;
    std::string data;
    uint64_t budget;
    const char* error;  // nullptr: accepted
    uint32_t width, height, kind;
};

// Bytes of which only the first `readable` (rounded up to a page) can be
// read: a read past them ends the process, so a decode that returns has read
// nothing there.
class GuardedBytes {
public:
    GuardedBytes(const std::string& bytes, size_t readable) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        size_ = (bytes.size() + page - 1) / page * page;
        void* map = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED) return;
        map_ = static_cast<uint8_t*>(map);
        std::memcpy(map_, bytes.data(), bytes.size());
        const size_t open = std::min(size_, (readable + page - 1) / page * page);
        if (open < size_) mprotect(map_ + open, size_ - open, PROT_NONE);
    }
    ~GuardedBytes() {
        if (map_) munmap(map_, size_);
    }
    const uint8_t* data() const { return map_; }

private:
    uint8_t* map_ = nullptr;
    size_t size_ = 0;
};

// The pixels of a picture made by png_with_deflate_bomb.
void expect_bomb_pattern(const DecodedTextureImage& image, uint32_t side) {
    ASSERT_EQ(image.width, side);
    ASSERT_EQ(image.height, side);
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x) {
            const uint8_t* p = &image.pixels[(y * side + x) * 4];
            ASSERT_EQ(p[0], uint8_t(x * 16)) << x << "," << y;
            ASSERT_EQ(p[1], uint8_t(y * 16)) << x << "," << y;
            ASSERT_EQ(p[2], 0x5A);
            ASSERT_EQ(p[3], 0xFF);
        }
}

}  // namespace

TEST(TextureImage, ProbeRefusalsAndLimits) {
    const uint64_t big = 1ull << 40;
    const std::string png_start("\x89PNG\r\n\x1a", 7);
    std::string exact(67108864, 'x');
    std::string over(67108865, 'x');
    const ProbeCase cases[] = {
        {"empty", std::string(), big, "texture image is empty", 0, 0, 0},
        {"one byte", "\x89", big, "texture image must be PNG, JPEG, or WebP", 0, 0, 0},
        {"seven PNG signature bytes", png_start, big, "texture image must be PNG, JPEG, or WebP", 0, 0, 0},
        {"64 MiB passes the size test", exact, big, "texture image must be PNG, JPEG, or WebP", 0, 0, 0},
        {"64 MiB + 1", over, big, "texture image exceeds 64 MiB encoded limit", 0, 0, 0},
        {"8192 x 2048", png_header_only(8192, 2048), big, nullptr, 8192, 2048, 0},
        {"8192 x 2049 over the pixel budget", png_header_only(8192, 2049), big,
         "texture image exceeds decoded RGBA budget (maximum 64 MiB)", 0, 0, 0},
        {"8193 x 1 per side", webp_header_only(8193, 1), big, "texture image dimensions exceed 8192 pixels per side", 0,
         0, 0},
        {"PNG 1 x 8193", png_header_only(1, 8193), big, "texture image dimensions exceed 8192 pixels per side", 0, 0,
         0},
        {"small caller budget", png_header_only(16, 16), 16 * 16 * 4 - 1,
         "texture image exceeds decoded RGBA budget (maximum 64 MiB)", 0, 0, 0},
        {"exact caller budget", png_header_only(16, 16), 16 * 16 * 4, nullptr, 16, 16, 0},
        {"animated WebP", webp_animated_header(32, 32), big, "animated WebP texture images are unsupported", 0, 0, 0},
        {"malformed PNG", std::string("\x89PNG\r\n\x1a\n\0\0\0\0", 12), big, "malformed PNG texture image header", 0,
         0, 0},
        {"malformed JPEG", std::string("\xFF\xD8\xFF\x00", 4), big, "malformed JPEG texture image header", 0, 0, 0},
        {"malformed WebP", std::string("RIFF\x04\0\0\0WEBPVP8 ", 16), big, "malformed WebP texture image header", 0,
         0, 0},
        {"WebP header of 8192 x 1", webp_header_only(8192, 1), big, nullptr, 8192, 1, 2},
    };
    for (const ProbeCase& c : cases) {
        TextureImageProbe probe{7, 7, 7};
        std::string error = "stale";
        const bool ok = texture_image_probe(reinterpret_cast<const uint8_t*>(c.data.data()), c.data.size(), c.budget,
                                            probe, error);
        if (c.error) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_EQ(error, c.error) << c.name;
            EXPECT_EQ(probe.width + probe.height + probe.kind, 0u) << c.name << ": probe stays zeroed";
        } else {
            EXPECT_TRUE(ok) << c.name << ": " << error;
            EXPECT_TRUE(error.empty()) << c.name;
            EXPECT_EQ(probe.width, c.width) << c.name;
            EXPECT_EQ(probe.height, c.height) << c.name;
            EXPECT_EQ(probe.kind, c.kind) << c.name;
        }
    }
    TextureImageProbe probe{};
    std::string error;
    EXPECT_FALSE(texture_image_probe(nullptr, 10, big, probe, error));
    EXPECT_EQ(error, "texture image is empty");
}

TEST(TextureImage, DecodesPngJpegAndStillWebpToRgba) {
    const int w = 13, h = 7;
    const std::vector<uint8_t> rgba = rgba_pattern(w, h);
    struct Case {
        const char* name;
        std::string data;
        uint32_t kind;
        bool exact;
    } cases[] = {
        {"PNG", encode_png(w, h, rgba), 0, true},
        {"JPEG", encode_jpeg(w, h, rgba), 1, false},
        {"WebP", encode_webp(w, h, rgba), 2, true},
    };
    for (const Case& c : cases) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.data.data());
        TextureImageProbe probe{};
        std::string error;
        ASSERT_TRUE(texture_image_probe(bytes, c.data.size(), 1 << 20, probe, error)) << c.name << ": " << error;
        EXPECT_EQ(probe.kind, c.kind) << c.name;
        DecodedTextureImage image;
        ASSERT_TRUE(texture_image_decode(bytes, c.data.size(), 1 << 20, image, error)) << c.name << ": " << error;
        EXPECT_EQ(image.width, static_cast<uint32_t>(w)) << c.name;
        EXPECT_EQ(image.height, static_cast<uint32_t>(h)) << c.name;
        ASSERT_EQ(image.pixels.size(), rgba.size()) << c.name;
        if (c.exact) {
            EXPECT_EQ(image.pixels, rgba) << c.name;
        } else {
            // JPEG is lossy and has no alpha: colours close, alpha opaque.
            int worst = 0;
            for (size_t i = 0; i < rgba.size(); ++i)
                if (i % 4 == 3) {
                    EXPECT_EQ(image.pixels[i], 255) << c.name;
                }
            for (size_t i = 0; i < rgba.size(); i += 4) worst = std::max(worst, std::abs(image.pixels[i + 1] - rgba[i + 1]));
            EXPECT_LT(worst, 80) << c.name;
        }
        // A budget one byte short refuses the decode and leaves the image empty.
        EXPECT_FALSE(texture_image_decode(bytes, c.data.size(), rgba.size() - 1, image, error)) << c.name;
        EXPECT_EQ(error, "texture image exceeds decoded RGBA budget (maximum 64 MiB)");
        EXPECT_EQ(image.width, 0u);
        EXPECT_TRUE(image.pixels.empty());
    }
}

TEST(TextureImage, BrokenPayloadsFailAfterAGoodHeader) {
    const std::vector<uint8_t> rgba = rgba_pattern(8, 8);
    const std::string png = encode_png(8, 8, rgba);
    // A JPEG cut right after its start-of-scan header: the header reads, no scan data follows.
    const std::string jpeg = encode_jpeg(8, 8, rgba);
    const size_t sos = jpeg.find("\xFF\xDA");
    const std::string jpeg_header_only = jpeg.substr(0, sos + 2 + (static_cast<uint8_t>(jpeg[sos + 2]) << 8 |
                                                                   static_cast<uint8_t>(jpeg[sos + 3])));
    struct Case {
        std::string data;
        const char* error;
    } cases[] = {
        {png.substr(0, png.size() - 20), "malformed PNG/JPEG texture image payload"},
        {jpeg_header_only, "malformed PNG/JPEG texture image payload"},
        {encode_webp(8, 8, rgba).substr(0, 30), "malformed WebP texture image payload"},
    };
    for (const Case& c : cases) {
        DecodedTextureImage image;
        std::string error;
        EXPECT_FALSE(texture_image_decode(reinterpret_cast<const uint8_t*>(c.data.data()), c.data.size(), 1 << 20,
                                          image, error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(image.pixels.empty());
    }
}

TEST(TextureImage, JpegHuffmanTableOfMoreThan256CodesIsRefused) {
    // A valid JPEG with one more Huffman table segment right after the start
    // marker: 300 codes in one table, a length that matches its contents.
    const std::string good = encode_jpeg(8, 8, rgba_pattern(8, 8));
    for (unsigned codes : {256u, 300u}) {
        std::string dht("\xFF\xC4", 2);
        const unsigned length = 2 + 17 + codes;
        dht += static_cast<char>(length >> 8);
        dht += static_cast<char>(length & 0xFF);
        dht += '\0';  // DC table 0
        unsigned counts[16] = {};
        counts[15] = 255;
        counts[14] = codes - 255;
        for (unsigned c : counts) dht += static_cast<char>(c);
        dht += std::string(codes, '\x01');
        const std::string bad = good.substr(0, 2) + dht + good.substr(2);
        TextureImageProbe probe{};
        std::string error;
        const bool ok = texture_image_probe(reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), 1 << 20, probe,
                                            error);
        if (codes > 256) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, "malformed JPEG texture image header");
            DecodedTextureImage image;
            EXPECT_FALSE(texture_image_decode(reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), 1 << 20,
                                              image, error));
            EXPECT_EQ(error, "malformed JPEG texture image header");
        } else {
            EXPECT_TRUE(ok) << "256 codes fit: " << error;
        }
    }
}

// A 16 x 16 picture carrying 16 MB of compressed zeros (some 2.5 GB
// inflated) after its rows or in text chunks: the rows are all that is
// inflated of it, so it is decoded (or refused) at once.
TEST(TextureImage, CompressedDataBesideTheRowsIsNotInflated) {
    struct Case {
        const char* name;
        PngBomb where;
    };
    const Case cases[] = {
        {"in the image stream after the rows", PngBomb::data_after_rows},
        {"text chunks before the image data", PngBomb::text_before_rows},
        {"text chunks after the image data", PngBomb::text_after_rows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string png = png_with_deflate_bomb(16, 16, c.where, 16u << 20);
        ASSERT_GE(png.size(), 16u << 20);
        DecodedTextureImage image;
        std::string error;
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = texture_image_decode(reinterpret_cast<const uint8_t*>(png.data()), png.size(), 1ull << 30,
                                             image, error);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_LT(seconds, 1.0);
        if (!ok) {
            EXPECT_EQ(error, "malformed PNG/JPEG texture image payload");
            continue;
        }
        expect_bomb_pattern(image, 16);
    }
}

// A picture whose image data begins with 60 MB of empty deflate blocks (a
// stream libpng would spend seconds inflating before the first row, small
// picture or large): refused at once, with nothing read past the first MiB of
// the file. A few kilobytes of them are taken.
TEST(TextureImage, EmptyBlocksAheadOfTheRowsAreRefusedUnread) {
    struct Case {
        uint32_t side;
        size_t bytes;
        bool taken;
    };
    for (const Case& c : {Case{16, 4500, true}, Case{16, 60000000, false}, Case{4096, 60000000, false}}) {
        SCOPED_TRACE(std::to_string(c.side) + " pixels a side, " + std::to_string(c.bytes) + " bytes ahead");
        const std::string png = png_with_deflate_bomb(c.side, c.side, PngBomb::empty_blocks_before_rows, c.bytes);
        ASSERT_LE(png.size(), kTextureImageMaxEncodedBytes);
        const GuardedBytes bytes(png, 1u << 20);
        ASSERT_NE(bytes.data(), nullptr);
        DecodedTextureImage image;
        std::string error;
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = texture_image_decode(bytes.data(), png.size(), 1ull << 30, image, error);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_LT(seconds, 1.0);
        if (!c.taken) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, "malformed PNG/JPEG texture image payload");
            EXPECT_TRUE(image.pixels.empty());
            continue;
        }
        ASSERT_TRUE(ok) << error;
        expect_bomb_pattern(image, c.side);
    }
}

namespace {

// Every pixel of a decoded picture against the layout it was made from.
void expect_laid_out_pixels(const DecodedTextureImage& image, const PngLayout& layout) {
    ASSERT_EQ(image.width, layout.w);
    ASSERT_EQ(image.height, layout.h);
    for (uint32_t y = 0; y < layout.h; ++y)
        for (uint32_t x = 0; x < layout.w; ++x) {
            const auto want = png_laid_out_pixel(layout, x, y);
            const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * layout.w + x) * 4];
            ASSERT_EQ(std::memcmp(p, want.data(), 4), 0) << x << "," << y;
        }
}

}  // namespace

// The rows' bound counts the compressed image data only, at about the rows'
// own size: a picture decodes however its data is cut into chunks, with an
// empty stored block after every row, stored whole or interlaced; a stream
// of empty blocks ahead of the rows or between them, or a little after every
// row, is refused with no more of it read than the rows so far may bring (a
// read past that ends the process).
TEST(TextureImage, TheRowsBoundCountsImageDataOnly) {
    struct Case {
        const char* name;
        PngLayout layout;
        size_t readable_past_filler;  // 0: the picture decodes
    };
    const auto layout = [](uint32_t w, uint32_t h, bool noise) {
        PngLayout l;
        l.w = w;
        l.h = h;
        l.noise = noise;
        return l;
    };
    std::vector<Case> cases;
    {
        PngLayout l = layout(64, 64, false);
        l.chunk = 1;
        cases.push_back({"64 x 64 in IDAT chunks of 1 byte", l, 0});
        l = layout(512, 512, true);
        l.chunk = 8;
        cases.push_back({"512 x 512 in IDAT chunks of 8 bytes", l, 0});
        l = layout(256, 256, true);
        l.flush_every_row = true;
        cases.push_back({"an empty stored block after every row", l, 0});
        l.stored = true;
        l.chunk = 1000;
        cases.push_back({"stored blocks, an empty one after every row", l, 0});
        l = layout(1, 300, true);
        l.flush_every_row = true;
        cases.push_back({"one pixel a row, an empty stored block after every row", l, 0});
        l = layout(101, 75, true);
        l.interlaced = true;
        cases.push_back({"interlaced", l, 0});
        l = layout(33, 17, false);
        l.interlaced = true;
        l.chunk = 1;
        l.flush_every_row = true;
        cases.push_back({"interlaced in IDAT chunks of 1 byte, a flush after every row", l, 0});
        // The bound at the first row is 16 KiB and the row's own share.
        l = layout(64, 64, false);
        l.empty_blocks = 4u << 20;
        cases.push_back({"4 MB of empty blocks ahead of the rows", l, 16384 + 64 * 4 * 2});
        // Row 512 of 1024: the rows before it bring little (a gradient), their
        // share of the bound is what may be read of the blocks after them.
        l = layout(1024, 1024, false);
        l.empty_blocks = 8u << 20;
        l.empty_after_row = 511;
        cases.push_back({"8 MB of empty blocks after row 512 of 1024", l, 16384 + 513 * (4097 + 512 + 32)});
        // A kilobyte of empty blocks after every row stays within the rows'
        // bound (a row brings 1185 bytes), but the blocks are counted: past
        // two a row and 512 the picture is refused, some 12 KB of them in
        // (of 256 KB).
        l = layout(256, 256, false);
        l.empty_after_every_row = 1000;
        cases.push_back({"a kilobyte of empty blocks after every row", l, 32768});
        l = layout(64, 64, true);
        l.interlaced = true;
        l.empty_blocks = 4u << 20;
        l.empty_after_row = 40;
        cases.push_back({"4 MB of empty blocks between the rows of an interlaced picture", l, 16384 + 64 * 4 * 2 * 42});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t filler_at = 0;
        const std::string png = png_laid_out(c.layout, &filler_at);
        ASSERT_LE(png.size(), kTextureImageMaxEncodedBytes);
        const bool refused = c.readable_past_filler != 0;
        if (refused) {
            ASSERT_LT(filler_at + c.readable_past_filler + 4096, png.size());
        }
        const GuardedBytes bytes(png, refused ? filler_at + c.readable_past_filler : png.size());
        ASSERT_NE(bytes.data(), nullptr);
        DecodedTextureImage image;
        std::string error;
        const bool ok = texture_image_decode(bytes.data(), png.size(), 1ull << 30, image, error);
        if (refused) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, "malformed PNG/JPEG texture image payload");
            EXPECT_TRUE(image.pixels.empty());
            continue;
        }
        ASSERT_TRUE(ok) << error;
        expect_laid_out_pixels(image, c.layout);
    }
}

namespace {

// Sets the cancel from a thread of its own once the decode is at `at_row`,
// and counts the rows the decode finishes after that.
struct RowCanceller {
    std::atomic<bool> cancel{false};
    uint32_t at_row = 0;
    std::mutex mutex;
    std::condition_variable changed;
    bool asked = false, set = false, stuck = false;  // under the mutex
    bool past = false;                                // the decoding thread's own: the cancel is set
    int rows_after = 0;
};
RowCanceller* s_canceller = nullptr;

void cancel_at_row(uint32_t row) {
    RowCanceller& c = *s_canceller;
    if (c.past) {
        ++c.rows_after;
        return;
    }
    if (row != c.at_row) return;
    std::unique_lock<std::mutex> lock(c.mutex);
    c.asked = true;
    c.changed.notify_all();
    // A stuck guard only: the other thread answers at once.
    if (!c.changed.wait_for(lock, std::chrono::seconds(60), [&] { return c.set; })) c.stuck = true;
    c.past = true;
}

}  // namespace

// A cancel set by another thread while a row is decoded is seen before the
// next row, whatever input libpng or libjpeg holds already: no row is
// decoded after it.
TEST(TextureImage, ACancelFromAnotherThreadIsSeenBeforeTheNextRow) {
    PngLayout stored;
    stored.w = stored.h = 256;
    stored.noise = true;
    stored.stored = true;
    PngLayout gradient;
    gradient.w = gradient.h = 256;
    const std::vector<uint8_t> rgba = rgba_pattern(256, 256);
    struct Case {
        const char* name;
        std::string file;
    };
    const Case cases[] = {{"stored PNG", png_laid_out(stored)},
                          {"deflated PNG", png_laid_out(gradient)},
                          {"JPEG", encode_jpeg(256, 256, rgba)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowCanceller canceller;
        canceller.at_row = 100;
        s_canceller = &canceller;
        std::thread other([&] {
            std::unique_lock<std::mutex> lock(canceller.mutex);
            if (!canceller.changed.wait_for(lock, std::chrono::seconds(60), [&] { return canceller.asked; })) {
                canceller.stuck = true;
                return;
            }
            canceller.cancel.store(true);
            canceller.set = true;
            canceller.changed.notify_all();
        });
        texture_image_set_row_observer(cancel_at_row);
        DecodedTextureImage image;
        std::string error;
        const bool ok = texture_image_decode(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(),
                                             1ull << 30, image, error, &canceller.cancel);
        texture_image_set_row_observer(nullptr);
        if (!canceller.asked) {
            std::lock_guard<std::mutex> lock(canceller.mutex);
            canceller.asked = true;  // lets the other thread end
            canceller.changed.notify_all();
        }
        other.join();
        s_canceller = nullptr;
        std::lock_guard<std::mutex> lock(canceller.mutex);
        ASSERT_FALSE(canceller.stuck) << "stuck: the other thread's cancel was awaited for 60 s";
        EXPECT_TRUE(canceller.set) << "the decode never reached row 100";
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, "malformed PNG/JPEG texture image payload");
        EXPECT_EQ(canceller.rows_after, 0) << "rows decoded after the cancel";
        // The same file decodes whole without a cancel.
        std::atomic<bool> never{false};
        EXPECT_TRUE(texture_image_decode(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(), 1ull << 30,
                                         image, error, &never))
            << error;
    }
}
