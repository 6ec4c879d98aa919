// The PNG writer's layout: sizes of the smallest file, stored-block splits,
// identical output for identical input, and a decode by Python's zlib.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/common/child_program.h"
#include "platform/png_writer.h"
#include "tests/common/process_folder.h"

namespace {

// Writes the picture to a temporary file and reads the whole file back. rgb must hold w * h * 3
// bytes, since only its pointer reaches the writer.
std::vector<uint8_t> png_bytes(const std::vector<uint8_t>& rgb, int w, int h) {
    std::FILE* f = std::tmpfile();
    EXPECT_TRUE(png_write_rgb(f, rgb.data(), w, h));
    // The stream position serves as the file size, so the writer must leave it at the end of the
    // file.
    std::vector<uint8_t> out((size_t)std::ftell(f));
    std::rewind(f);
    EXPECT_EQ(std::fread(out.data(), 1, out.size(), f), out.size());
    std::fclose(f);
    return out;
}

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t)b[at] << 24 | (uint32_t)b[at + 1] << 16 | (uint32_t)b[at + 2] << 8 | b[at + 3];
}

// The BFINAL bytes of the stored blocks inside the IDAT chunk.
std::vector<int> block_finals(const std::vector<uint8_t>& png, std::vector<int>* lengths) {
    // The IDAT length field sits at 33: 8 signature bytes plus a 25-byte IHDR chunk (length 4,
    // type 4, data 13, CRC 4).
    const uint32_t n = be32(png, 33);
    std::vector<int> finals;
    size_t at = 33 + 8 + 2;
    // Stops before the 4-byte Adler-32; the start above skips the chunk's length and type and the
    // 2-byte zlib header.
    const size_t end = 33 + 8 + n - 4;
    while (at < end) {
        finals.push_back(png[at]);
        // Deflate stores block lengths low byte first, unlike the big-endian PNG fields that be32
        // reads.
        const int len = png[at + 1] | png[at + 2] << 8;
        EXPECT_EQ((png[at + 3] | png[at + 4] << 8), (~len & 0xFFFF));
        lengths->push_back(len);
        at += 5 + (size_t)len;
    }
    EXPECT_EQ(at, end);
    return finals;
}

TEST(PngWriter, OnePixelIs72Bytes) {
    const std::vector<uint8_t> png = png_bytes({10, 20, 30}, 1, 1);
    // 8 signature + 25 IHDR + 27 IDAT (12 around 15 data bytes) + 12 IEND = 72.
    ASSERT_EQ(png.size(), 72u);
    EXPECT_EQ(be32(png, 33), 15u);  // header, one stored block of 4 bytes, Adler-32
    EXPECT_EQ(std::string(png.begin() + 37, png.begin() + 41), "IDAT");
    EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
}

TEST(PngWriter, StoredBlockSplit) {
    struct Case {
        int w, h;  // raw size h * (3w + 1)
        std::vector<int> finals, lengths;
    };
    // A stored block holds at most 65535 bytes. An exact fill must not add an empty block, and one
    // byte more must open a second, final block.
    const Case cases[] = {
        {1456, 15, {1}, {65535}},          // 15 * 4369 = 65535
        {5, 4096, {0, 1}, {65535, 1}},     // 4096 * 16 = 65536
    };
    for (const Case& c : cases) {
        // Fresh for each case, because block_finals appends to it.
        std::vector<int> lengths;
        const std::vector<uint8_t> png = png_bytes(std::vector<uint8_t>((size_t)c.w * c.h * 3, 9), c.w, c.h);
        EXPECT_EQ(block_finals(png, &lengths), c.finals) << c.w << "x" << c.h;
        EXPECT_EQ(lengths, c.lengths);
    }
}

TEST(PngWriter, SameInputSameBytesAndZlibDecodes) {
    // A row is 70 * 3 + 1 = 211 bytes with its filter byte; the 211 and 33 in the script depend on
    // this size.
    std::vector<uint8_t> rgb(70 * 33 * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = (uint8_t)(i * 31 + i / 7);
    const std::vector<uint8_t> a = png_bytes(rgb, 70, 33), b = png_bytes(rgb, 70, 33);
    EXPECT_EQ(a, b);
    const std::filesystem::path dir = test_folders::process_folder(ZENDREL_TEST_BINARY_DIR, "png_decode");
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "picture.png";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_TRUE(f);
    ASSERT_TRUE(png_write_rgb(f, rgb.data(), 70, 33));
    // Closing flushes the file before the child process opens it.
    std::fclose(f);
    const std::string script =
        "import sys, zlib, struct\n"
        "d = open(sys.argv[1], 'rb').read()\n"
        "n = struct.unpack('>I', d[33:37])[0]\n"
        "raw = zlib.decompress(d[41:41 + n])\n"
        "rows = [raw[i * 211 + 1:(i + 1) * 211] for i in range(33)]\n"
        "assert all(raw[i * 211] == 0 for i in range(33))\n"
        "sys.stdout.write(b''.join(rows).hex())\n";
    std::string out;
    const int rc = host_test::run_child(ZENDREL_PYTHON, {"-c", script, file.string()}, dir, &out);
    ASSERT_EQ(rc, 0) << out;
    std::string hex;
    char two[3];
    for (uint8_t v : rgb) {
        std::snprintf(two, sizeof two, "%02x", v);
        hex += two;
    }
    EXPECT_EQ(out, hex);
}

}  // namespace
