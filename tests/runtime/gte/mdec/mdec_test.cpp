// MDEC: status word, command sequencing, block decode in every output depth,
// DMA access and snapshot. Expected samples come from hand computation (noted)
// and from a small reference written here from the arithmetic definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "runtime/gte/mdec.h"

extern u64 g_test_cycle_now;

namespace {

constexpr u32 DATA = 0x1F801820u;
constexpr u32 CTRL = 0x1F801824u;

void send(u32 w) { mdec_write(DATA, w); }
u32 status() { return mdec_read(CTRL); }

void send_halfwords(const std::vector<u16>& h) {
    for (size_t i = 0; i < h.size(); i += 2) {
        const u32 hi = i + 1 < h.size() ? h[i + 1] : 0;
        send(h[i] | (hi << 16));
    }
}

std::vector<u8> read_all() {
    std::vector<u8> out;
    while (!(status() & 0x80000000u)) {
        const u32 w = mdec_read(DATA);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<u8>(w >> (8 * i)));
    }
    return out;
}

// The DCT basis scaled by 2^15 (row 0 by 1/sqrt(2)), row-major halfwords.
std::vector<u16> dct_table() {
    std::vector<u16> t(64);
    const double pi = std::acos(-1.0);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            double v = std::cos((2 * c + 1) * r * pi / 16.0) * 32768.0;
            if (r == 0) v /= std::sqrt(2.0);
            long x = std::lround(v);
            if (x > 0x7FFF) x = 0x7FFF;
            t[r * 8 + c] = static_cast<u16>(static_cast<s16>(x));
        }
    return t;
}

void upload_tables(u8 luma_q0, u8 chroma_q0, u8 ac_q) {
    std::vector<u16> q(64);
    u8 bytes[128];
    for (int i = 0; i < 64; ++i) bytes[i] = i == 0 ? luma_q0 : ac_q;
    for (int i = 0; i < 64; ++i) bytes[64 + i] = i == 0 ? chroma_q0 : static_cast<u8>(ac_q + 1);
    for (int i = 0; i < 64; ++i) q[i] = static_cast<u16>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    send(0x40000001u);
    send_halfwords(q);
    send(0x60000000u);
    send_halfwords(dct_table());
}

// ---- reference from the definitions -----------------------------------------

const int kZig[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                      12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                      35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                      58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

struct RefBlock {
    int s[64];
};

// One block from halfwords at pos with quant table q; S is the uploaded table
// (row-major, already shifted right by 3).
RefBlock ref_block(const std::vector<u16>& h, size_t& pos, const u8* q, const int S[8][8]) {
    int X[64] = {};
    while (h[pos] == 0xFE00 && pos + 1 < h.size()) ++pos;
    const u16 dc = h[pos++];
    auto s10 = [](int w) { return (w & 0x200) ? (w & 0x3FF) - 0x400 : (w & 0x3FF); };
    auto rnd = [](int v) { return v == 0 ? 0 : (v < 0 ? 8 : -8); };
    auto clampc = [](int v) { return v < -0x4000 ? -0x4000 : (v > 0x3FFF ? 0x3FFF : v); };
    const int qs = dc >> 10;
    int v = s10(dc);
    X[0] = clampc(q[0] ? v * q[0] * 16 + rnd(v) : v * 32);
    int k = 0;
    while (pos < h.size()) {
        const u16 w = h[pos++];
        if (w == 0xFE00) break;
        k += (w >> 10) + 1;
        if (k > 63) break;
        v = s10(w);
        const int qq = q[k] * qs;
        X[kZig[k]] = clampc(qq ? 2 * ((v * qq) & ~7) + rnd(v) : v * 32);
        if (k == 63) break;
    }
    int T[64];
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            u32 sum = 0;
            for (int kk = 0; kk < 8; ++kk) sum += static_cast<u32>(S[kk][i] * X[kk * 8 + j]);
            T[i * 8 + j] = static_cast<s16>(static_cast<s32>(sum + 0x4000) >> 15);
        }
    RefBlock out;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            u32 sum = 0;
            for (int kk = 0; kk < 8; ++kk) sum += static_cast<u32>(T[i * 8 + kk] * S[kk][j]);
            int p = static_cast<s32>((sum << 8) + 0x400000u) >> 23;
            out.s[i * 8 + j] = p < -128 ? -128 : (p > 127 ? 127 : p);
        }
    return out;
}

void ref_scale(int S[8][8]) {
    const std::vector<u16> t = dct_table();
    for (int i = 0; i < 64; ++i) S[i / 8][i % 8] = static_cast<s16>(t[i]) >> 3;
}

void ref_rgb(int y, int cb, int cr, int rgb[3]) {
    auto f = [y](int t) {
        int v = y + ((t + 128) >> 8);
        v &= 0x1FF;
        if (v & 0x100) v -= 0x200;
        return v < -128 ? -128 : (v > 127 ? 127 : v);
    };
    rgb[0] = f(359 * cr);
    rgb[1] = f(((-88 * cb) & ~31) - 183 * cr);
    rgb[2] = f(454 * cb);
}

class Mdec : public ::testing::Test {
protected:
    void SetUp() override {
        g_test_cycle_now = 1000000;
        mdec_init();
        mdec_write(CTRL, 0x80000000u);
    }
};

// ---- status and sequencing ----------------------------------------------------

TEST_F(Mdec, StatusAfterResetAndRequestEnables) {
    EXPECT_EQ(status(), 0x8604FFFFu);
    mdec_write(CTRL, 0xC0000000u);  // reset + data-in requests
    EXPECT_EQ(status(), 0x9604FFFFu);
    mdec_write(CTRL, 0x20000000u);  // data-out requests only, no output pending
    EXPECT_EQ(status(), 0x8604FFFFu);
    MdecDebugState d;
    mdec_debug_get_state(&d);
    EXPECT_EQ(d.last_status, 0x8604FFFFu);
    EXPECT_EQ(d.enable_dma_out, 1u);
}

TEST_F(Mdec, DecodeWithCountZeroStaysIdle) {
    send(0x20000000u);
    EXPECT_EQ(status() & 0xFFFFu, 0xFFFFu);
    EXPECT_FALSE(status() & (1u << 29));
    EXPECT_EQ(mdec_get_decode_count(), 0u);
    send(0xE0000000u);  // unknown command: ignored at once
    EXPECT_FALSE(status() & (1u << 29));
}

TEST_F(Mdec, StatusWordSequenceOfADecode) {
    upload_tables(2, 2, 1);
    mdec_write(CTRL, 0x60000000u);  // both request enables
    // Depth 1 (8-bit), two blocks of DC 0x0400|10 and 0xFE00.
    send(0x28000002u);
    EXPECT_EQ(status(), 0x20000001u | 0x80000000u | (1u << 28) | (4u << 16) | (1u << 25));
    send(0x0400 | 10 | (0xFE00u << 16));
    EXPECT_EQ(status(), 0x20000000u | 0x80000000u | (1u << 28) | (4u << 16) | (1u << 25));
    send(0x0400 | 10 | (0xFE00u << 16));
    // Output pending: bits 27 (out request) and 30, no bit 31, not busy.
    EXPECT_EQ(status(), 0x0000FFFFu | (1u << 27) | (1u << 30) | (4u << 16) | (1u << 25));
    EXPECT_EQ(mdec_get_decode_count(), 1u);
    const std::vector<u8> out = read_all();
    ASSERT_EQ(out.size(), 128u);
    EXPECT_EQ(status(), 0x8000FFFFu | (1u << 28) | (4u << 16) | (1u << 25));
    // An empty read returns 0 and is counted.
    EXPECT_EQ(mdec_read(DATA), 0u);
    MdecDebugState d;
    mdec_debug_get_state(&d);
    EXPECT_EQ(d.dma_read_underflows, 1u);
    EXPECT_EQ(d.dma_out_words, 33u);
    EXPECT_EQ(d.decode_stop_reason, 1u);
    EXPECT_EQ(d.decode_blocks, 2u);
}

TEST_F(Mdec, TrailingPaddingWordIsTakenAsADcWord) {
    upload_tables(2, 2, 1);
    // 0x040A, 0xFE00 is one block; the two 0xFE00 after it: the first is
    // skipped, the last (nothing after it) becomes the DC word of a second block.
    send(0x28000002u);
    send(0x0400 | 10 | (0xFE00u << 16));
    send(0xFE00FE00u);
    EXPECT_EQ(read_all().size(), 128u);
}

// ---- monochrome ---------------------------------------------------------------

TEST_F(Mdec, MonochromeDcBlockByHand) {
    upload_tables(2, 2, 1);
    // DC v = 10, Q[0] = 2: X = 10*2*16 - 8 = 312; T = (2896*312 + 0x4000) >> 15 = 28;
    // P = ((28*2896) * 256 + 0x400000) >> 23 = 2 everywhere.
    // Depth 1 gives the 8-bit samples; depth 0 two 4-bit samples a byte,
    // (130 + 8) >> 4 = 8 unsigned, (2 + 8) >> 4 = 0 signed.
    struct Case {
        u32 depth, is_signed;
        size_t bytes;
        u8 value;
    };
    const Case cases[] = {{1, 0, 128, 0x82}, {0, 0, 64, 0x88}, {1, 1, 128, 0x02}, {0, 1, 64, 0x00}};
    for (const Case& c : cases) {
        send(0x20000000u | (c.is_signed << 26) | (c.depth << 27) | 2u);
        send(0x0400 | 10 | (0xFE00u << 16));
        send(0x0400 | 10 | (0xFE00u << 16));  // a second block
        const std::vector<u8> out = read_all();
        ASSERT_EQ(out.size(), c.bytes) << "depth " << c.depth << " signed " << c.is_signed;
        for (u8 b : out) EXPECT_EQ(b, c.value) << "depth " << c.depth << " signed " << c.is_signed;
    }
}

TEST_F(Mdec, ZeroDcBlockAndRunPastTheEnd) {
    upload_tables(2, 2, 1);
    // DC 0x0400 (q_scale 1, v 0) and 0xFE00: all zero samples.
    // Second block: DC then a run of 63 zeros (k = 64 > 63) ends it; the third
    // block starts right after that word.
    const std::vector<u16> h = {0x0400, 0xFE00, 0x0400 | 5, static_cast<u16>((63u << 10) | 7),
                                0x0400 | 10, 0xFE00};
    send(0x20000000u | (1u << 27) | 3u);
    send_halfwords(h);
    const std::vector<u8> out = read_all();
    ASSERT_EQ(out.size(), 192u);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(out[i], 0x80);
    for (int i = 128; i < 192; ++i) EXPECT_EQ(out[i], 0x82);
    int S[8][8];
    ref_scale(S);
    u8 q[64];
    for (int i = 0; i < 64; ++i) q[i] = i == 0 ? 2 : 1;
    size_t pos = 2;
    const RefBlock b = ref_block(h, pos, q, S);
    EXPECT_EQ(pos, 4u);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(out[64 + i], static_cast<u8>(b.s[i] + 128));
}

TEST_F(Mdec, AcCoefficientsFollowTheZigZagOrder) {
    upload_tables(3, 3, 4);
    // Leading 0xFE00 padding, DC with q_scale 5, a few runs, large values
    // that clamp, a negative value, a coefficient at k = 63.
    const std::vector<u16> h = {0xFE00, 0xFE00, static_cast<u16>((5u << 10) | 0x3F0),
                                static_cast<u16>((0u << 10) | 0x1FF), static_cast<u16>((2u << 10) | 0x201),
                                static_cast<u16>((10u << 10) | 17), static_cast<u16>((47u << 10) | 0x3FF),
                                0xFE00, static_cast<u16>((2u << 10) | 100), static_cast<u16>((62u << 10) | 50),
                                static_cast<u16>((1u << 10) | 9)};
    send(0x20000000u | (1u << 27) | static_cast<u32>((h.size() + 1) / 2));
    send_halfwords(h);
    const std::vector<u8> out = read_all();
    int S[8][8];
    ref_scale(S);
    u8 q[64];
    for (int i = 0; i < 64; ++i) q[i] = i == 0 ? 3 : 4;
    std::vector<u16> hh = h;
    if (hh.size() % 2) hh.push_back(0);
    size_t pos = 0;
    std::vector<u8> expected;
    while (pos < hh.size()) {
        const RefBlock b = ref_block(hh, pos, q, S);
        for (int v : b.s) expected.push_back(static_cast<u8>(v + 128));
    }
    EXPECT_EQ(out, expected);
    EXPECT_EQ(expected.size(), 192u);  // three blocks, the last one the padding word
}

// ---- colour -------------------------------------------------------------------

std::vector<u16> macroblock(int cr_v, int cb_v, const int y_v[4]) {
    std::vector<u16> h;
    auto dc = [&h](int v) {
        h.push_back(static_cast<u16>(0x0400 | (v & 0x3FF)));
        h.push_back(0xFE00);
    };
    dc(cr_v);
    dc(cb_v);
    for (int i = 0; i < 4; ++i) dc(y_v[i]);
    return h;
}

TEST_F(Mdec, Colour24AndHandPixel) {
    upload_tables(2, 2, 1);
    const int yv[4] = {10, 20, -10, 40};
    const std::vector<u16> h = macroblock(10, -10, yv);
    for (u32 is_signed : {0u, 1u}) {
        send(0x20000000u | (is_signed << 26) | (2u << 27) | 6u);
        send_halfwords(h);
        const std::vector<u8> out = read_all();
        ASSERT_EQ(out.size(), 768u);
        // Pixel (0,0): Y 2, Cr 2, Cb -2 (by hand): R = 2 + ((718 + 128) >> 8) = 5,
        // G = 2 + ((160 - 366 + 128) >> 8) = 1, B = 2 + ((-908 + 128) >> 8) = -2.
        const u8 flip = is_signed ? 0x80 : 0;
        EXPECT_EQ(out[0], 0x85 ^ flip);
        EXPECT_EQ(out[1], 0x81 ^ flip);
        EXPECT_EQ(out[2], 0x7E ^ flip);
        // Every pixel against the reference (flat blocks: one value per quadrant).
        int S[8][8];
        ref_scale(S);
        u8 q[64];
        for (int i = 0; i < 64; ++i) q[i] = i == 0 ? 2 : 1;
        size_t pos = 0;
        RefBlock blk[6];
        for (auto& b : blk) b = ref_block(h, pos, q, S);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const RefBlock& yb = blk[2 + (y >= 8 ? 2 : 0) + (x >= 8 ? 1 : 0)];
                const int c = (y / 2) * 8 + x / 2;
                int rgb[3];
                ref_rgb(yb.s[(y & 7) * 8 + (x & 7)], blk[1].s[c], blk[0].s[c], rgb);
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(out[(y * 16 + x) * 3 + k], static_cast<u8>((rgb[k] + 128) ^ flip))
                        << x << "," << y << " component " << k;
            }
    }
    EXPECT_TRUE(mdec_recently_active(0));
}

TEST_F(Mdec, Colour15WithFlags) {
    upload_tables(2, 2, 1);
    const int yv[4] = {10, 10, 10, 10};
    const std::vector<u16> h = macroblock(10, -10, yv);
    // (133, 129, 126) -> 5-bit (17, 16, 16) = 0x4211; bit 15 flag sets 0x8000,
    // the signed flag flips 0x4210.
    const struct {
        u32 flags;
        u16 pixel;
    } cases[] = {{0, 0x4211}, {1u << 25, 0xC211}, {1u << 26, 0x0001}, {3u << 25, 0x8001}};
    for (const auto& c : cases) {
        send(0x20000000u | c.flags | (3u << 27) | 6u);
        send_halfwords(h);
        const std::vector<u8> out = read_all();
        ASSERT_EQ(out.size(), 512u);
        for (size_t i = 0; i < out.size(); i += 2)
            ASSERT_EQ(out[i] | (out[i + 1] << 8), c.pixel) << std::hex << c.flags << " at " << i;
    }
}

TEST_F(Mdec, MissingBlockStopsTheMacroblock) {
    upload_tables(2, 2, 1);
    const int yv[4] = {1, 2, 3, 4};
    std::vector<u16> h = macroblock(1, 1, yv);
    // A complete macroblock, then one that holds only Cr: Cb finds no data.
    h.push_back(0x0401);
    h.push_back(0xFE00);
    send(0x20000000u | (2u << 27) | static_cast<u32>(h.size() / 2));
    send_halfwords(h);
    EXPECT_EQ(read_all().size(), 768u);
    MdecDebugState d;
    mdec_debug_get_state(&d);
    EXPECT_EQ(d.decode_stop_reason, 3u);
    EXPECT_EQ(d.decode_macroblocks, 1u);
    EXPECT_EQ(d.decode_input_end, 14u);
}

// ---- tables ------------------------------------------------------------------

TEST_F(Mdec, TablesUploadAndScaleTranspose) {
    std::vector<u16> q(32);
    for (int i = 0; i < 32; ++i) q[i] = static_cast<u16>((2 * i) | ((2 * i + 1) << 8));
    send(0x40000000u);  // luma only: chroma becomes a copy
    send_halfwords(q);
    std::vector<u16> s(64);
    for (int i = 0; i < 64; ++i) s[i] = static_cast<u16>(static_cast<s16>(i * 8 - 256 - 3));
    send(0x60000000u);
    send_halfwords(s);
    std::vector<u8> snap(mdec_snapshot_bytes());
    ASSERT_EQ(mdec_snapshot_write(snap.data()), 1);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(snap[68 + i], i);
        EXPECT_EQ(snap[132 + i], i);
    }
    for (int i = 0; i < 64; ++i) {
        const int at = ((i & 7) * 8) + (i >> 3);
        const s16 v = static_cast<s16>(snap[196 + 2 * at] | (snap[197 + 2 * at] << 8));
        EXPECT_EQ(v, (i * 8 - 259) >> 3) << i;  // arithmetic shift, negatives round down
    }
}

// ---- DMA -----------------------------------------------------------------------

TEST_F(Mdec, DmaWordsStopWhenOutputIsPending) {
    upload_tables(2, 2, 1);
    std::vector<u32> words = {0x28000002u, 0x0400 | 10 | (0xFE00u << 16), 0x0400 | 10 | (0xFE00u << 16),
                              0x28000001u};
    EXPECT_TRUE(mdec_dma_write_ready());
    EXPECT_FALSE(mdec_dma_read_ready());
    EXPECT_EQ(mdec_dma_write_words(words.data(), 4), 3u);  // stops after the decode
    EXPECT_FALSE(mdec_dma_write_ready());
    EXPECT_TRUE(mdec_dma_read_ready());
    u32 out[40];
    EXPECT_EQ(mdec_dma_read_words(out, 40), 32u);
    EXPECT_EQ(out[0], 0x82828282u);
    EXPECT_TRUE(mdec_dma_write_ready());
    mdec_dma_write_word(words[3]);
    EXPECT_TRUE(mdec_dma_write_ready());  // busy, short of parameters
    mdec_debug_dma_in_end(4);
    MdecDebugState d;
    mdec_debug_get_state(&d);
    EXPECT_EQ(d.dma_in_words, 4u);
    EXPECT_EQ(d.busy, 1u);
    EXPECT_EQ(mdec_cycles_to_irq(0xFFFFFFFFu), 0xFFFFFFFFu);
}

// ---- activity and snapshot ---------------------------------------------------

TEST_F(Mdec, RecentActivityWindow) {
    EXPECT_FALSE(mdec_recently_active(0));
    EXPECT_EQ(mdec_color_age_cycles(), -1);
    upload_tables(2, 2, 1);
    const int yv[4] = {1, 1, 1, 1};
    g_test_cycle_now = 5000000;
    send(0x20000000u | (2u << 27) | 6u);
    send_halfwords(macroblock(1, 1, yv));
    g_test_cycle_now = 5000000 + 169344;
    EXPECT_TRUE(mdec_recently_active(0));
    g_test_cycle_now = 5000000 + 169345;
    EXPECT_FALSE(mdec_recently_active(0));
    EXPECT_TRUE(mdec_recently_active(1));
    EXPECT_EQ(mdec_color_age_cycles(), 169345);
    // A monochrome decode is not colour activity.
    send(0x28000001u);
    send(0x0400FE00u);
    EXPECT_EQ(mdec_color_age_cycles(), 169345);
}

TEST_F(Mdec, SnapshotRoundTripMidCommand) {
    upload_tables(2, 3, 1);
    send(0x28000001u);
    send(0x0400 | 10 | (0xFE00u << 16));  // output pending: 64 bytes
    EXPECT_EQ(mdec_read(DATA), 0x82828282u);  // read position 4
    send(0x28000003u);  // would be queued behind the output; it starts a command
    send(0x0400 | 20 | (0xFE00u << 16));
    const u32 st = status();
    const u32 size = mdec_snapshot_bytes();
    EXPECT_EQ(size, 340u + 2u * 2u + 64u);
    std::vector<u8> snap(size);
    ASSERT_EQ(mdec_snapshot_write(snap.data()), 1);
    EXPECT_EQ(snap[0], 2);

    mdec_init();
    ASSERT_EQ(mdec_snapshot_read(snap.data(), size), 1);
    EXPECT_EQ(status(), st);
    EXPECT_EQ(mdec_read(DATA), 0x82828282u);
    // The restored command finishes with the parameters still to come.
    send(0x0400 | 10 | (0xFE00u << 16));
    send(0xFE00FE00u);
    std::vector<u8> out = read_all();
    // The earlier output (60 bytes left) was replaced by the decode's output.
    ASSERT_EQ(out.size(), 192u);
    EXPECT_EQ(out[0], 0x85);  // DC 20 -> 5
    EXPECT_EQ(out[64], 0x82);
}

TEST_F(Mdec, SnapshotValidation) {
    std::vector<u8> snap(mdec_snapshot_bytes());
    ASSERT_EQ(mdec_snapshot_write(snap.data()), 1);
    EXPECT_EQ(mdec_snapshot_validate(snap.data(), static_cast<u32>(snap.size())), 1);
    EXPECT_EQ(mdec_snapshot_validate(snap.data(), 339), 0);
    auto with = [&snap](size_t off, u32 v) {
        std::vector<u8> s = snap;
        for (int i = 0; i < 4; ++i) s[off + i] = static_cast<u8>(v >> (8 * i));
        return s;
    };
    struct Case {
        size_t off;
        u32 value;
        int valid;
    } cases[] = {
        {0, 1, 1},  {0, 3, 0},  {0, 0, 0},
        {324, 0x400001, 0},  // too many parameter halfwords
        {324, 1, 0},         // parameters announced but not present
        {328, 0x800001, 0},  // too many output bytes
        {48, 4, 0},          // read position beyond the output held
    };
    for (const Case& c : cases) {
        std::vector<u8> s = with(c.off, c.value);
        EXPECT_EQ(mdec_snapshot_validate(s.data(), static_cast<u32>(s.size())), c.valid)
            << c.off << " " << c.value;
        EXPECT_EQ(mdec_snapshot_read(s.data(), static_cast<u32>(s.size())), c.valid);
    }
    // A busy command that claims more parameters than a command can ask for
    // comes back idle instead of writing past the input buffer.
    std::vector<u8> s = with(8, 0xFFFFFFF0u);
    s[64] = 1;
    ASSERT_EQ(mdec_snapshot_read(s.data(), static_cast<u32>(s.size())), 1);
    EXPECT_FALSE(status() & (1u << 29));
}

// A busy record must carry exactly the count its command word asks for and
// hold fewer parameters than that; anything else loads idle, so the next data
// words start a new command instead of completing one on the file's count.
TEST_F(Mdec, SnapshotBusyCountIsBoundByTheCommand) {
    struct Case {
        u32 command, expected, received;
        bool busy_after;
    } cases[] = {
        {0x40000001u, 64, 10, true},     // table upload, both halves: sound
        {0x40000001u, 200, 0, false},    // more than the command can take
        {0x40000000u, 2, 0, false},      // short count: tables from two bytes
        {0x40000000u, 32, 32, false},    // already full
        {0x60000000u, 64, 63, true},     // scale table, one halfword to go
        {0x60000000u, 0x1FFFE, 0, false},
        {0x28000003u, 6, 2, true},       // decode of three words
        {0x28000003u, 8, 2, false},
        {0x00000000u, 4, 0, false},      // no command takes parameters
        {0xE0000000u, 4, 0, false},
    };
    for (const Case& c : cases) {
        mdec_init();
        std::vector<u8> snap(mdec_snapshot_bytes());
        ASSERT_EQ(mdec_snapshot_write(snap.data()), 1);
        auto put = [&snap](size_t off, u32 v) {
            for (int i = 0; i < 4; ++i) snap[off + i] = static_cast<u8>(v >> (8 * i));
        };
        put(4, c.command);
        put(8, c.expected);
        put(324, c.received);
        snap[64] = 1;  // busy
        snap.resize(snap.size() + 2u * c.received, 0x11);
        ASSERT_EQ(mdec_snapshot_read(snap.data(), static_cast<u32>(snap.size())), 1) << c.command;
        EXPECT_EQ((status() >> 29) & 1u, c.busy_after ? 1u : 0u) << std::hex << c.command << " " << c.expected;
        MdecDebugState d;
        mdec_debug_get_state(&d);
        if (c.busy_after) {
            EXPECT_EQ(d.expected_halfwords, c.expected);
            // The restored command takes exactly its missing parameters.
            for (u32 left = c.expected - c.received; left > 0; left -= left > 1 ? 2 : 1) send(0);
            EXPECT_EQ((status() >> 29) & 1u, 0u) << std::hex << c.command;
        } else {
            // The data words that follow are new commands (here: table uploads
            // that then take their own 32 halfwords).
            for (int i = 0; i < 150; ++i) send(0x40000000u);
            mdec_debug_get_state(&d);
            EXPECT_LE(d.input_count, 32u);
        }
    }
}

TEST_F(Mdec, SnapshotColourAge) {
    upload_tables(2, 2, 1);
    const int yv[4] = {1, 1, 1, 1};
    g_test_cycle_now = 2000000;
    send(0x20000000u | (2u << 27) | 6u);
    send_halfwords(macroblock(1, 1, yv));
    read_all();
    g_test_cycle_now = 2000100;
    std::vector<u8> snap(mdec_snapshot_bytes());
    ASSERT_EQ(mdec_snapshot_write(snap.data()), 1);
    EXPECT_EQ(snap[332], 100);
    g_test_cycle_now = 9000000;
    ASSERT_EQ(mdec_snapshot_read(snap.data(), static_cast<u32>(snap.size())), 1);
    EXPECT_EQ(mdec_color_age_cycles(), 100);
    // An age larger than the current cycle means none.
    g_test_cycle_now = 50;
    ASSERT_EQ(mdec_snapshot_read(snap.data(), static_cast<u32>(snap.size())), 1);
    EXPECT_EQ(mdec_color_age_cycles(), -1);
}

// ---- fast paths ----------------------------------------------------------------

TEST(MdecFastPaths, TransformAndRowConversionMatchThePlainFormulas) {
    using namespace Quillomar::MDEC;
    const std::vector<u16> t = dct_table();
    s16 stored[64];
    for (int i = 0; i < 64; ++i) stored[((i & 7) * 8) + (i >> 3)] = static_cast<s16>(static_cast<s16>(t[i]) >> 3);
    u32 seed = 99;
    auto rnd = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    s16 coef[64];
    s8 a[64], b[64];
    for (int n = 0; n < 2000; ++n) {
        for (int i = 0; i < 64; ++i) {
            const u32 r = rnd();
            coef[i] = (r % 5 == 0 || (n % 3 == 0 && i == 0)) ? static_cast<s16>(static_cast<int>(r % 0x8000) - 0x4000) : 0;
        }
        if (n % 7 == 0) std::memset(coef + 1, 0, 63 * sizeof(s16));
        idct_reference(coef, stored, a);
        idct_fast(coef, stored, b);
        ASSERT_EQ(std::memcmp(a, b, 64), 0) << "block " << n;
    }
    s8 y[16], cb[8], cr[8];
    u8 ra[48], rb[48];
    for (int n = 0; n < 4096; ++n) {
        for (auto& v : y) v = static_cast<s8>(rnd());
        for (auto& v : cb) v = static_cast<s8>(rnd());
        for (auto& v : cr) v = static_cast<s8>(rnd());
        rgb_row_reference(y, cb, cr, n & 1, ra);
        rgb_row_fast(y, cb, cr, n & 1, rb);
        ASSERT_EQ(std::memcmp(ra, rb, 48), 0) << "row " << n;
    }
}

}  // namespace
