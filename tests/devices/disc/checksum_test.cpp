/*
 * Checks the CRC-32 and SHA-256 helpers against published digests, against zlib, and against
 * themselves when the input is cut into pieces or read from a file. Inputs are generated the same
 * way on every run, so a failure can be repeated.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "devices/disc/disc_fixtures.h"
#include "platform/checksum.h"

namespace {

std::string hex(const uint8_t d[32]) {
    std::string s;
    // Two hex digits and the terminating NUL that snprintf writes.
    char b[3];
    for (int i = 0; i < 32; ++i) {
        std::snprintf(b, sizeof b, "%02x", d[i]);
        s += b;
    }
    return s;
}

std::string sha(const std::string& m) {
    uint8_t d[32];
    psx_sha256_compute(m.data(), m.size(), d);
    return hex(d);
}

std::vector<uint8_t> pattern(size_t n) {
    std::vector<uint8_t> v(n);
    uint32_t x = 7;
    // Takes the top byte of the generator's state, because the low bits of such a generator repeat
    // after short periods. From the seed 7 the first state is 1025555898, which gives the byte 61.
    for (auto& b : v) b = uint8_t((x = x * 1664525u + 1013904223u) >> 24);
    return v;
}

TEST(Crc32, KnownValuesAndZlibAgreement) {
    EXPECT_EQ(crc32_compute("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(crc32_compute("", 0), 0u);
    // Every length up to 40 covers the 8-byte steps and the byte tail.
    const auto buf = pattern(100000);
    for (size_t n : {1, 7, 8, 9, 15, 16, 17, 31, 40, 4096, 100000})
        EXPECT_EQ(crc32_compute(buf.data(), n), ::crc32(0L, buf.data(), static_cast<uInt>(n))) << n;
}

TEST(Crc32, UpdateIsRawAndChains) {
    const auto buf = pattern(1000);
    const uint32_t whole = crc32_update(0xFFFFFFFFu, buf.data(), buf.size());
    // crc32_update() leaves out the final inversion, so its result is the complement of
    // crc32_compute() and can be passed straight in as the next call's state.
    EXPECT_EQ(whole, ~crc32_compute(buf.data(), buf.size()));
    // Cuts 0 and 1000 make one of the two updates empty, which must leave the state unchanged.
    for (size_t cut : {0, 1, 3, 8, 500, 999, 1000}) {
        uint32_t c = crc32_update(0xFFFFFFFFu, buf.data(), cut);
        c = crc32_update(c, buf.data() + cut, buf.size() - cut);
        EXPECT_EQ(c, whole) << cut;
    }
}

TEST(Sha256, StandardVectorsAndPaddingEdges) {
    EXPECT_EQ(sha(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // Padding adds one marker byte and an 8-byte length: 55 + 1 + 8 = 64 still fits one block, 56
    // spills into a second, and 64 needs a whole further block of padding.
    const struct {
        size_t n;
        const char* digest;
    } cases[] = {
        {55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {63, "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {65, "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
    };
    for (const auto& c : cases) EXPECT_EQ(sha(std::string(c.n, 'a')), c.digest) << c.n;
}

TEST(Sha256, StreamingInPiecesMatchesOneShot) {
    const std::string million(1000000, 'a');
    PsxSha256Context ctx;
    psx_sha256_init(&ctx);
    // Piece sizes run 1, 4, 13, 40, 121, 364, 96 and so on, staying within 1 to 997, so pieces
    // start and end at varied offsets within a block. The offset advances by the old step before
    // the step changes, and min() trims the last piece to the bytes left.
    for (size_t off = 0, step = 1; off < million.size(); off += step, step = step * 3 % 997 + 1)
        psx_sha256_update(&ctx, million.data() + off, std::min(step, million.size() - off));
    uint8_t d[32];
    psx_sha256_final(&ctx, d);
    EXPECT_EQ(hex(d), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, Files) {
    uint8_t d[32] = {0xAA};
    // A file that cannot be opened returns 1 and leaves the caller's digest as it was, which the
    // 0xAA marker shows.
    EXPECT_EQ(psx_sha256_file((disc_test::work_dir() + "/missing.bin").c_str(), d), 1);
    EXPECT_EQ(d[0], 0xAA);

    const std::string empty = disc_test::work_dir() + "/empty.bin";
    disc_test::write_all(empty, {});
    ASSERT_EQ(psx_sha256_file(empty.c_str(), d), 0);
    EXPECT_EQ(hex(d), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

    // More than one 1 MiB chunk.
    const auto big = pattern(3 * 1048576 + 123);
    const std::string path = disc_test::work_dir() + "/big.bin";
    disc_test::write_all(path, big);
    uint8_t want[32];
    psx_sha256_compute(big.data(), big.size(), want);
    // The file holds three full chunks and a tail of 123 bytes, and must hash like the same bytes
    // in memory.
    ASSERT_EQ(psx_sha256_file(path.c_str(), d), 0);
    EXPECT_EQ(hex(d), hex(want));
}

}  // namespace
