// CRC-32 (slicing-by-8) and a software SHA-256 (FIPS 180-4).
#include "platform/checksum.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "platform/regular_file.h"

namespace {

// Eight lookup tables for the reflected CRC. t[0][i] is the effect of one byte i on an empty
// register, and t[k][i] is that same effect after k further zero bytes have been shifted through.
struct CrcTables {
    std::array<std::array<uint32_t, 256>, 8> t{};
    constexpr CrcTables() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // One pass per bit, lowest bit first: shift right, and fold in the polynomial when a 1
            // falls out. The low bit leaves first because the CRC is reflected, which is also why
            // the polynomial constant is written bit-reversed.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
            t[0][i] = c;
        }
        // Each table comes from the one before it by pushing one more zero byte through t[0], so
        // t[0] must be complete first and k must rise.
        for (int k = 1; k < 8; ++k)
            for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    }
};

// Built at compile time, so no caller ever races on a lazy build.
constexpr CrcTables s_table8{};
static_assert(s_table8.t[0][1] == 0x77073096u);

constexpr uint32_t k_round[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

inline uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Mixes one 64-byte block into state. It reads exactly 64 bytes at p and needs no alignment, since
// words are assembled byte by byte.
void block(uint32_t state[8], const uint8_t* p) {
    uint32_t w[64];
    // Words are big-endian whatever the host order: bytes 61 62 63 80 become 0x61626380.
    for (int i = 0; i < 16; ++i)
        w[i] = (uint32_t(p[i * 4]) << 24) | (uint32_t(p[i * 4 + 1]) << 16) | (uint32_t(p[i * 4 + 2]) << 8) |
               uint32_t(p[i * 4 + 3]);
    for (int i = 16; i < 64; ++i) {
        uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // The rounds work on copies because the old state is needed again for the additions at the
    // end.
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
        // Unsigned wrap-around is intended here: all sums are modulo 2^32.
        uint32_t t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k_round[i] + w[i];
        uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

}  // namespace

// Takes eight bytes per step while it can, then finishes byte by byte. Both paths give the same
// register, so a buffer may be split anywhere across calls as long as the returned value is passed
// on.
uint32_t crc32_update(uint32_t crc, const void* data, size_t size) {
    const auto& t = s_table8.t;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (size >= 8) {
        crc ^= uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        // The earliest byte has seven more bytes behind it in this step, so it uses t[7]; the last
        // one, p[7], has none and uses t[0].
        crc = t[7][crc & 0xFF] ^ t[6][(crc >> 8) & 0xFF] ^ t[5][(crc >> 16) & 0xFF] ^ t[4][crc >> 24] ^
              t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
        p += 8;
        size -= 8;
    }
    while (size--) crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
    return crc;
}

// Starts from all ones and inverts the result, so empty input gives 0. To checksum in pieces,
// chain crc32_update from 0xFFFFFFFF and invert once at the end.
uint32_t crc32_compute(const void* data, size_t size) { return ~crc32_update(0xFFFFFFFFu, data, size); }

void psx_sha256_init(PsxSha256Context* ctx) {
    static constexpr uint32_t k_init[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                           0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
    std::memcpy(ctx->state, k_init, sizeof k_init);
    ctx->total = 0;
    ctx->buffered = 0;
}

// Between calls buffered stays below 64 and buffer holds the bytes that do not yet fill a block. A
// started block is completed first, whole blocks are then hashed straight from the caller's
// memory, and the rest is kept.
void psx_sha256_update(PsxSha256Context* ctx, const void* data, size_t len) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    ctx->total += len;
    if (ctx->buffered) {
        size_t take = 64 - ctx->buffered;
        if (take > len) take = len;
        std::memcpy(ctx->buffer + ctx->buffered, p, take);
        ctx->buffered += take;
        p += take;
        len -= take;
        // The input ran out before the block was full, so nothing is left to hash.
        if (ctx->buffered < 64) return;
        block(ctx->state, ctx->buffer);
        ctx->buffered = 0;
    }
    while (len >= 64) {
        block(ctx->state, p);
        p += 64;
        len -= 64;
    }
    std::memcpy(ctx->buffer, p, len);
    ctx->buffered = len;
}

// Appends 0x80, zeros and the 64-bit message length, then writes the state big-endian. The context
// is used up afterwards and needs psx_sha256_init before another message.
void psx_sha256_final(PsxSha256Context* ctx, uint8_t out32[32]) {
    // Read before padding, because psx_sha256_update adds the pad bytes to total.
    uint64_t bits = ctx->total * 8;
    uint8_t pad[128] = {0x80};
    // Pads to 56 bytes modulo 64, leaving eight for the length. With 3 bytes buffered padlen is 53
    // and one block results (3 + 53 + 8 = 64); with 60 buffered it is 60 and the padding spills
    // into a second block (128).
    size_t padlen = (ctx->buffered < 56) ? 56 - ctx->buffered : 120 - ctx->buffered;
    for (int i = 0; i < 8; ++i) pad[padlen + i] = uint8_t(bits >> (56 - 8 * i));
    uint64_t total = ctx->total;
    psx_sha256_update(ctx, pad, padlen + 8);
    ctx->total = total;
    for (int i = 0; i < 8; ++i) {
        out32[i * 4] = uint8_t(ctx->state[i] >> 24);
        out32[i * 4 + 1] = uint8_t(ctx->state[i] >> 16);
        out32[i * 4 + 2] = uint8_t(ctx->state[i] >> 8);
        out32[i * 4 + 3] = uint8_t(ctx->state[i]);
    }
}

void psx_sha256_compute(const void* data, size_t len, uint8_t out32[32]) {
    PsxSha256Context ctx;
    psx_sha256_init(&ctx);
    psx_sha256_update(&ctx, data, len);
    psx_sha256_final(&ctx, out32);
}

// There is no operating-system hash provider on this platform: the file is streamed
// through the software routine in 1 MiB chunks.
int psx_sha256_file(const char* path, uint8_t out32[32]) {
    if (!path) return 1;
    // Only a regular file is read: a FIFO or a device would block the reader.
    const int fd = platform_open_regular_file(path, nullptr);
    if (fd < 0) return 1;
    std::FILE* f = fdopen(fd, "rb");
    if (!f) {
        // Until fdopen succeeds the descriptor is ours to close; afterwards fclose closes it with
        // the stream.
        close(fd);
        return 1;
    }
    constexpr size_t k_chunk = 1048576;
    std::unique_ptr<uint8_t[]> buf(new (std::nothrow) uint8_t[k_chunk]);
    if (!buf) {
        std::fclose(f);
        return 2;
    }
    PsxSha256Context ctx;
    psx_sha256_init(&ctx);
    for (;;) {
        size_t n = std::fread(buf.get(), 1, k_chunk, f);
        if (n) psx_sha256_update(&ctx, buf.get(), n);
        // A short read means end of file or an error, told apart below. A file of exactly 2 MiB
        // takes a third read that returns 0.
        if (n < k_chunk) break;
    }
    bool ok = std::feof(f) && !std::ferror(f);
    std::fclose(f);
    if (!ok) return 2;
    psx_sha256_final(&ctx, out32);
    return 0;
}
