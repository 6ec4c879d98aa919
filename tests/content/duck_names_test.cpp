// DuckStation-format texture names: parsing, validity, formatting and the
// VRAM hashes.
#include <gtest/gtest.h>

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include <cstring>

#include "content/duck_texture_names.h"
#include "tests/content/content_test_util.h"

using namespace content_test;

// Most rows change one detail of a valid name, so a wrong result points to a single rule; the name
// itself is printed on failure.
TEST(DuckTextureNames, ParseEdgeCases) {
    // A 16-bit name has one hash and no palette range, while an indexed one has a second hash for
    // the palette and ends in P, minimum and maximum. A 16-bit name that carries palette fields is
    // refused below.
    const std::string c16 = "texupload-C16-0123456789ABCDEF-64x32-0-0-64x32";
    const std::string p4 = "texupload-P4-0123456789abcdef-FEDCBA9876543210-64x32-4-0-8x4-P0-15";
    // Source sizes are in VRAM words, offsets and part sizes in texels. That is why P4 wants
    // multiples of 4 and P8 multiples of 2, and why a C16 part at offset 1 with width 64 overruns
    // a source of 64. A page is 256 texels across, so its source width must be 64, 128 or 256
    // words for P4, P8 and C16; P4 with 128 fails.
    struct Case {
        std::string name;
        bool ok;
    } cases[] = {
        {c16, true},
        {c16 + ".png", true},
        {c16 + ".PNG", true},
        {c16 + ".Jpeg", true},
        {c16 + ".WEBP", true},
        {c16 + ".jpg", true},
        {c16 + ".bmp", false},
        {c16 + ".png.bmp", false},
        {"texupload-STP8-0123456789ABCDEF-0123456789ABCDEF-64x32-0-0-64x32-P0-255", true},
        {"texupload-ST-0123456789ABCDEF-64x32-0-0-64x32", false},
        {"texupload-STC16-0123456789ABCDEF-64x32-0-0-64x32", true},
        {p4, true},
        {"texupload-P4-0123456789abcdef-FEDCBA9876543210-64x32-2-0-8x4-P0-15", false},   // offset_x not 4-aligned
        {"texupload-P4-0123456789abcdef-FEDCBA9876543210-64x32-4-0-6x4-P0-15", false},   // width not 4-aligned
        {"texupload-P4-0123456789abcdef-FEDCBA9876543210-64x32-4-0-8x4-P0-16", false},   // palette ends at 16
        {"texupload-P8-0123456789abcdef-FEDCBA9876543210-64x32-2-0-8x4-P0-16", true},    // fine for P8
        {"texupload-P8-0123456789abcdef-FEDCBA9876543210-64x32-1-0-8x4-P0-16", false},   // odd offset for P8
        {"texupload-P8-0123456789abcdef-FEDCBA9876543210-64x32-0-0-8x4-P5-4", false},    // min above max
        {"texupload-P8-0123456789abcdef-FEDCBA9876543210-64x32-0-0-8x4-P0-256", false},  // palette index 256
        {"texpage-P8-0123456789ABCDEF-0123456789ABCDEF-128x256-0-0-256x256-P0-255", true},
        {"texpage-P4-0123456789ABCDEF-0123456789ABCDEF-128x256-0-0-16x16-P0-15", false},
        {"texpage-C16-0123456789ABCDEF-128x256-0-0-16x16", false},
        {"texpage-C16-0123456789ABCDEF-256x256-240-0-16x16", true},
        {"texpage-C16-0123456789ABCDEF-256x256-248-0-16x16", false},  // past the page's 256 texels
        {"texupload-C16-0123456789ABCDE-64x32-0-0-64x32", false},     // 15-digit hash
        {"texupload-C16-00123456789ABCDEF-64x32-0-0-64x32", false},   // 17 digits with a value that fits
        {"texupload-C16-0123456789ABCDEG-64x32-0-0-64x32", false},
        {"TexUpload-C16-0123456789ABCDEF-64x32-0-0-64x32", false},
        {"texupload-C16-0123456789ABCDEF-64X32-0-0-64x32", false},
        {"texupload-C16-0123456789ABCDEF-64x32-0-0-64x0", false},
        {"texupload-C16-0123456789ABCDEF-64x32-1-0-64x32", false},   // runs past the source
        {"texupload-C16-0123456789ABCDEF-1025x32-0-0-64x32", false},
        {"texupload-C16-0123456789ABCDEF-64x32-+0-0-64x32", false},
        {"texupload-C16-0123456789ABCDEF-64x32-00-0-64x32", true},   // leading zeros allowed
        {"texupload-C16-0123456789ABCDEF-64x32-0-0-64x32-", false},  // an empty field counts
        {"texupload-C16-0123456789ABCDEF-0123456789ABCDEF-64x32-0-0-64x32-P0-0", false},
        {"dir/" + c16, false},
        {"dir\\" + c16, false},
        {"", false},
    };
    for (const Case& c : cases) {
        DuckTextureKey key{};
        EXPECT_EQ(duck_texture_parse_name(c.name.c_str(), &key), c.ok ? 1 : 0) << c.name;
    }

    // 192 bytes is the longest name; 193 is refused before anything else.
    std::string padded = c16 + ".png";
    // The offset field is stretched with zeros, which keep its value at 0. The plain name is 50
    // characters with its one zero, so 192 - 50 + 1 = 143 zeros make 192.
    std::string longest = "texupload-C16-0123456789ABCDEF-64x32-" + std::string(192 - padded.size() + 1, '0') +
                          "-0-64x32.png";
    ASSERT_EQ(longest.size(), 192u);
    DuckTextureKey key{};
    EXPECT_EQ(duck_texture_parse_name(longest.c_str(), &key), 1);
    // Position 37 is the start of the zeros, so the longer name still has the same value and can
    // fail through its length alone.
    longest.insert(37, "0");
    EXPECT_EQ(duck_texture_parse_name(longest.c_str(), &key), 0) << "193 bytes";

    // The marker value shows whether a refused name has written to the key.
    DuckTextureKey untouched{};
    untouched.hash = 42;
    EXPECT_EQ(duck_texture_parse_name("readme.txt", &untouched), 0);
    EXPECT_EQ(untouched.hash, 42u) << "out is written only on success";
    EXPECT_EQ(duck_texture_parse_name(nullptr, &untouched), 0);
    EXPECT_EQ(duck_texture_parse_name(c16.c_str(), nullptr), 0);
}

// Parsing and formatting are checked against each other, after one name whose fields are all
// checked by hand.
TEST(DuckTextureNames, ParsedFieldsAndRoundTrip) {
    DuckTextureKey key{};
    ASSERT_EQ(duck_texture_parse_name("texpage-STP4-00000000000000AB-00000000000000cd-64x256-8-16-32x24-P3-9.webp",
                                      &key),
              1);
    // Kind 1 is a page name and 0 an upload name; format 0, 1 and 2 stand for 4-bit, 8-bit and
    // 16-bit.
    EXPECT_EQ(key.kind, 1);
    EXPECT_EQ(key.format, 0);
    EXPECT_EQ(key.semi_transparent, 1);
    EXPECT_EQ(key.hash, 0xABu);
    EXPECT_EQ(key.palette_hash, 0xCDu);
    EXPECT_EQ(key.source_width, 64);
    EXPECT_EQ(key.source_height, 256);
    EXPECT_EQ(key.offset_x, 8);
    EXPECT_EQ(key.offset_y, 16);
    EXPECT_EQ(key.width, 32);
    EXPECT_EQ(key.height, 24);
    EXPECT_EQ(key.palette_min, 3);
    EXPECT_EQ(key.palette_max, 9);
    // Formatting gives one canonical spelling: the lower-case cd comes back in capitals and the
    // extension is gone.
    EXPECT_EQ(stem(key), "texpage-STP4-00000000000000AB-00000000000000CD-64x256-8-16-32x24-P3-9");

    // Each key sits on a limit. The first covers the whole VRAM. In the second, 3 words are 12
    // texels and 4 + 8 reaches 12, with 1 + 3 = 4 rows. In the third, 2 + 254 and 255 + 1 both end
    // at 256.
    const DuckTextureKey keys[] = {
        make_key(0, 2, 0xFEDCBA9876543210ull, 0, 1024, 512, 0, 0, 1024, 512),
        make_key(0, 0, 1, 2, 3, 4, 4, 1, 8, 3, 0, 15, true),
        make_key(1, 1, ~0ull, ~0ull, 128, 256, 2, 255, 254, 1, 17, 255),
    };
    for (const DuckTextureKey& k : keys) {
        char buffer[192];
        ASSERT_EQ(duck_texture_format_name(&k, buffer, sizeof buffer), 1);
        DuckTextureKey back{};
        ASSERT_EQ(duck_texture_parse_name(buffer, &back), 1) << buffer;
        // Comparing the whole struct also covers fields that have no expectation of their own.
        EXPECT_EQ(std::memcmp(&back, &k, sizeof k), 0) << buffer;
        // One byte short of the stem and its terminator.
        EXPECT_EQ(duck_texture_format_name(&k, buffer, std::strlen(buffer)), 0);
    }

    DuckTextureKey invalid = make_key(0, 0, 1, 2, 64, 32, 2, 0, 8, 4, 0, 15);  // P4 offset 2
    char buffer[192];
    // The fill makes a partial write visible, since a refused key must not leave half a name in
    // the buffer.
    std::memset(buffer, 'Z', sizeof buffer);
    EXPECT_EQ(duck_texture_format_name(&invalid, buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[0], 'Z') << "the buffer is left untouched";
    EXPECT_EQ(stem(invalid), "");
    // This key is valid, so the zero size alone causes the refusal.
    EXPECT_EQ(duck_texture_format_name(&keys[0], buffer, 0), 0);
    EXPECT_EQ(duck_texture_format_name(nullptr, buffer, sizeof buffer), 0);
}

TEST(DuckTextureNames, ImageExtensions) {
    // Case does not matter, and a dot in a folder name is not taken for the extension.
    for (const char* name : {"a.png", "a.PNG", "a.jpg", "a.JpEg", "a.webp", "dir.bmp/a.png"})
        EXPECT_TRUE(image_extension(name)) << name;
    // The last extension decides, and it has to match in full: a.png.txt and .pngx both fail.
    for (const char* name : {"a.bmp", "a", "a.png.txt", ".pngx", "a.tga"}) EXPECT_FALSE(image_extension(name)) << name;
}

TEST(DuckTextureNames, Hashes) {
    Vram vram;
    for (size_t i = 0; i < vram.words.size(); ++i) vram.words[i] = static_cast<uint16_t>(i * 2654435761u >> 7);

    // The hash is XXH3-64 of the little-endian bytes.
    const uint16_t words[3] = {0x0102, 0xA0B0, 0xFFFF};
    // The low byte comes first, so 0x0102 becomes 02 01. Writing the bytes out keeps the
    // expectation independent of the host's byte order.
    const uint8_t bytes[6] = {0x02, 0x01, 0xB0, 0xA0, 0xFF, 0xFF};
    EXPECT_EQ(duck_texture_hash_words_le(words, 3), XXH3_64bits(bytes, 6));
    // An empty input has a real hash, that of zero bytes. The result 0 is kept for refused
    // arguments such as the null pointer in the next line.
    EXPECT_EQ(duck_texture_hash_words_le(words, 0), XXH3_64bits(nullptr, 0));
    EXPECT_EQ(duck_texture_hash_words_le(nullptr, 1), 0u);
    // VRAM has 1024 * 512 = 524288 words. One more has to be refused before any reading, as the
    // buffer ends there.
    EXPECT_EQ(duck_texture_hash_words_le(vram.data(), 524289), 0u);
    EXPECT_NE(duck_texture_hash_words_le(vram.data(), 524288), 0u);

    // The rectangles include a single word, the full VRAM, and two that end exactly at the right
    // edge: 1000 + 24 and 900 + 124 are both 1024.
    struct Rect {
        unsigned x, y, w, h;
    } rects[] = {{0, 0, 1, 1}, {5, 7, 33, 9}, {1000, 500, 24, 12}, {0, 0, 1024, 512}, {900, 3, 124, 1}};
    for (const Rect& r : rects) {
        // Collects the words row by row without the gaps between rows, the order the rectangle
        // hash has to follow.
        std::vector<uint16_t> gathered;
        for (unsigned row = 0; row < r.h; ++row)
            for (unsigned col = 0; col < r.w; ++col) gathered.push_back(vram.at(r.x + col, r.y + row));
        EXPECT_EQ(duck_texture_hash_rect(vram.data(), vram.size(), r.x, r.y, r.w, r.h),
                  duck_texture_hash_words_le(gathered.data(), gathered.size()))
            << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
    EXPECT_NE(duck_texture_hash_rect(vram.data(), vram.size(), 1000, 0, 24, 1), 0u) << "x + width = 1024";
    // A rectangle that crosses the edge is refused, not wrapped to the start of the row.
    EXPECT_EQ(duck_texture_hash_rect(vram.data(), vram.size(), 1000, 0, 25, 1), 0u) << "x + width = 1025";
    // 500 + 13 = 513, one row too many.
    EXPECT_EQ(duck_texture_hash_rect(vram.data(), vram.size(), 0, 500, 1, 13), 0u);
    EXPECT_EQ(duck_texture_hash_rect(vram.data(), vram.size(), 0, 0, 0, 1), 0u);
    // The buffer must hold the full VRAM even when the rectangle is the single word at the origin.
    EXPECT_EQ(duck_texture_hash_rect(vram.data(), vram.size() - 1, 0, 0, 1, 1), 0u);
    EXPECT_EQ(duck_texture_hash_rect(nullptr, vram.size(), 0, 0, 1, 1), 0u);
    // Coordinates are 16-bit: 65536 + 3 is 3.
    EXPECT_EQ(duck_texture_hash_rect(vram.data(), vram.size(), 65539, 0, 4, 1),
              duck_texture_hash_rect(vram.data(), vram.size(), 3, 0, 4, 1));
}
