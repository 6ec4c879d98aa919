// The PNG writer: chunk framing and CRC, stored deflate blocks, and a picture
// decoded by an independent zlib (Python's) back to the same pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../common/child_program.h"
#include "platform/png_writer.h"
#include "platform/png_writer.h"
#include "host/diagnostics/post_load_probe.h"

namespace fs = std::filesystem;

namespace {

// Runs fn on an unnamed temporary file and returns the bytes it left there. The verdict of fn goes
// out through ok instead of being checked here, so tests of refused input can use this too.
std::vector<uint8_t> write_to_bytes(const std::function<bool(std::FILE*)>& fn, bool* ok) {
    std::FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    *ok = fn(f);
    std::fflush(f);
    // The position after the last write serves as the size, so it has to be taken before the
    // rewind.
    std::vector<uint8_t> out((std::size_t)std::ftell(f));
    std::rewind(f);
    EXPECT_EQ(std::fread(out.data(), 1, out.size(), f), out.size());
    std::fclose(f);
    return out;
}

// PNG stores its integers high byte first. Each byte is widened before the shift, because a plain
// uint8_t becomes a signed int and 0x89 << 24 does not fit in one.
uint32_t be32(const uint8_t* p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }

}  // namespace

TEST(PngChunk, IendIsTheStandardTwelveBytes) {
    bool ok = false;
    const auto bytes = write_to_bytes([](std::FILE* f) { return png_chunk(f, "IEND", nullptr, 0); }, &ok);
    EXPECT_TRUE(ok);
    // Length 0, the type, then the CRC, which covers the type as well as the data and so is not
    // zero for an empty chunk.
    const std::vector<uint8_t> want = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    EXPECT_EQ(bytes, want);
}

TEST(PngWrite, OnePixelIsOneStoredBlockOfFourBytes) {
    const uint8_t rgb[3] = {0x12, 0x34, 0x56};
    bool ok = false;
    const auto b = write_to_bytes([&](std::FILE* f) { return png_write_rgb(f, rgb, 1, 1); }, &ok);
    ASSERT_TRUE(ok);
    // Signature 8, IHDR 4 + 4 + 13 + 4 = 25, then 12 bytes of length, type and CRC each for IDAT
    // and IEND; the IDAT payload comes on top.
    ASSERT_GE(b.size(), 8u + 25 + 12 + 12);
    const uint8_t sig[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_TRUE(std::equal(sig, sig + 8, b.begin()));
    // IHDR: 1x1, depth 8, colour type 2.
    EXPECT_EQ(be32(&b[8]), 13u);
    EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "IHDR");
    EXPECT_EQ(be32(&b[16]), 1u);
    EXPECT_EQ(be32(&b[20]), 1u);
    EXPECT_EQ(b[24], 8);
    EXPECT_EQ(b[25], 2);
    // IDAT: 78 01, BFINAL 1, LEN 4, NLEN 0xFFFB, filter byte 0 + RGB, Adler-32.
    const std::size_t idat = 8 + 25;
    EXPECT_EQ(std::string(b.begin() + idat + 4, b.begin() + idat + 8), "IDAT");
    // The payload is the zlib header (2), the stored block's header (5), one filter byte with
    // three colour bytes (4) and the Adler-32 (4), 15 in all.
    EXPECT_EQ(be32(&b[idat]), 2u + 5 + 4 + 4);
    const uint8_t* z = &b[idat + 8];
    // Deflate stores LEN and NLEN low byte first, unlike the chunk lengths: 4 is 04 00, and its
    // complement 0xFFFB is FB FF.
    const std::vector<uint8_t> zwant = {0x78, 0x01, 0x01, 0x04, 0x00, 0xFB, 0xFF, 0x00, 0x12, 0x34, 0x56};
    EXPECT_EQ(std::vector<uint8_t>(z, z + 11), zwant);
    // Adler-32 of 00 12 34 56: a = 1+0+0x12+0x34+0x56 = 0x9D, b = 1+0x13+0x47+0x9D = 0xF8.
    EXPECT_EQ(be32(z + 11), 0x00F8009Du);
    EXPECT_EQ(std::vector<uint8_t>(b.end() - 12, b.end()),
              (std::vector<uint8_t>{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}));
}

TEST(PngWrite, RefusesMissingInput) {
    // Starts as true, so the first check can only pass if the writer itself reported failure.
    bool ok = true;
    write_to_bytes([](std::FILE* f) { return png_write_rgb(f, nullptr, 4, 4); }, &ok);
    EXPECT_FALSE(ok);
    const uint8_t px[3] = {};
    write_to_bytes([&](std::FILE* f) { return png_write_rgb(f, px, 0, 1); }, &ok);
    EXPECT_FALSE(ok);
}

// A picture larger than one stored block (two blocks), checked by Python's zlib,
// which verifies the block lengths and the Adler-32, and by every chunk CRC.
TEST(PngWrite, DecodesWithAnIndependentZlibToTheSamePixels) {
    const int w = 200, h = 120;  // 120 rows of 601 bytes: 72120 raw bytes
    std::vector<uint8_t> rgb((std::size_t)w * h * 3);
    // Bytes step by 7 within a row, and each 600-byte row starts 104 or 105 further on (4200 mod
    // 256, plus the i / 601 term), so shifted or swapped neighbouring rows would not compare
    // equal.
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = (uint8_t)(i * 7 + i / 601);
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("zendrel_png_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path png = dir / "pic.png", raw = dir / "pic.rgb";
    {
        std::FILE* f = std::fopen(png.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(png_write_rgb(f, rgb.data(), w, h));
        // Closing flushes stdio's buffer; the child process reads the file by name and would
        // otherwise miss the tail.
        std::fclose(f);
    }
    // Walks the chunks, each 12 + n bytes long, and joins the IDAT data before inflating. A failed
    // assert ends Python with a non-zero status. Rows whose filter byte is not 0 are left out, so
    // they show up as missing pixels in the comparison.
    const std::string script =
        "import sys,zlib,struct\n"
        "d=open(sys.argv[1],'rb').read()\n"
        "assert d[:8]==b'\\x89PNG\\r\\n\\x1a\\n'\n"
        "p=8;idat=b'';w=h=0\n"
        "while p<len(d):\n"
        " n=struct.unpack('>I',d[p:p+4])[0];t=d[p+4:p+8];c=d[p+8:p+8+n]\n"
        " assert struct.unpack('>I',d[p+8+n:p+12+n])[0]==zlib.crc32(t+c)&0xffffffff\n"
        " if t==b'IHDR': w,h=struct.unpack('>II',c[:8])\n"
        " if t==b'IDAT': idat+=c\n"
        " p+=12+n\n"
        "r=zlib.decompress(idat)\n"
        "assert len(r)==h*(w*3+1)\n"
        "out=b''.join(r[y*(w*3+1)+1:(y+1)*(w*3+1)] for y in range(h) if r[y*(w*3+1)]==0)\n"
        "open(sys.argv[2],'wb').write(out)\n";
    std::string output;
    ASSERT_EQ(host_test::run_child(ZENDREL_PYTHON, {"-c", script, png.string(), raw.string()}, dir, &output), 0)
        << output;
    std::ifstream in(raw, std::ios::binary);
    const std::vector<uint8_t> back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(back, rgb);
    fs::remove_all(dir);
}

TEST(PostLoadProbeDump, TwoEntriesMakeOneLineAndAnEmptyTableNothing) {
    // With a count of zero even the heading is left out, so the captured text is empty.
    s_stall_pc_used = 0;
    testing::internal::CaptureStderr();
    post_load_probe_stall_pc_dump("t");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    s_live_pc[0] = 0x80010000;
    s_live_pc_n[0] = 3;
    s_live_pc[1] = 0xBFC00100;
    s_live_pc_n[1] = 12;
    s_live_pc_used = 2;
    testing::internal::CaptureStderr();
    post_load_probe_live_pc_dump("after load");
    // The bytes C3 97 are the multiplication sign in UTF-8. The literal is split after them
    // because a hex escape takes in every hex digit that follows, so the count's 3 would become
    // part of it.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "post_load_probe live_pcs (after load): 0x80010000\xC3\x97" "3 0xBFC00100\xC3\x97" "12\n");
    // The table is global, so its count goes back to zero for whatever runs later in this process.
    s_live_pc_used = 0;
}

TEST(Screenshot, WritesOnlyABareNameIntoTheScreenshotsFolder) {
    const fs::path dir = fs::temp_directory_path() / ("zendrel_shot_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
    // Backslash and drive-letter names are refused too, even on systems where those characters are
    // legal in a file name.
    for (const char* bad : {"", ".", "..", "../escape.png", "a/b.png", "/tmp/abs.png", "c:\\x.png", "a\\b.png"})
        EXPECT_FALSE(screenshot_write_png(dir.string(), bad, rgb, 2, 1)) << bad;
    // From inside the screenshots folder, "../escape.png" would land exactly here.
    EXPECT_FALSE(fs::exists(dir / "escape.png"));
    // A space is allowed in a bare name. The test made only dir, so the screenshots folder has to
    // come from the call.
    ASSERT_TRUE(screenshot_write_png(dir.string(), "shot 1.png", rgb, 2, 1));
    const fs::path out = dir / "screenshots" / "shot 1.png";
    ASSERT_TRUE(fs::exists(out));
    std::ifstream in(out, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Signature, IHDR length and type take 16 bytes, and width and height 8 more, so the width
    // read below stays in range.
    ASSERT_GE(bytes.size(), 24u);
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(be32(&bytes[16]), 2u);
    // Written through a temporary file that does not stay behind.
    for (const auto& entry : fs::directory_iterator(dir / "screenshots"))
        EXPECT_EQ(entry.path().filename(), "shot 1.png");
    fs::remove_all(dir);
}
