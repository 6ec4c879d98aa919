// Monochrome decoding at both depths through the real DMA channels, as a
// cross-compiled program makes it: depth 0 gives 32 bytes per block (two
// 4-bit samples a byte, low nibble first, each the depth-1 sample rounded to
// its top four bits), and the next DMA-fed decode follows without stalling.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "guest_machine.h"

namespace {

constexpr u32 kJobs = 0x80180000u, kResults = 0x80190000u;
constexpr u32 kInput = 0x80080000u, kOutput = 0x800A0000u;

// The inverse transform's basis, 64 halfwords row by row: row 0 1/sqrt(2),
// row k cos((2n + 1) k pi / 16), in 1.15 fixed point.
std::vector<u16> idct_table() {
    std::vector<u16> t;
    for (int k = 0; k < 8; ++k)
        for (int n = 0; n < 8; ++n) {
            const double c = k == 0 ? std::sqrt(0.5) : std::cos((2 * n + 1) * k * M_PI / 16);
            t.push_back((u16)(s16)std::floor(32768 * c > 32767 ? 32767 : 32768 * c));
        }
    return t;
}

std::vector<u32> pack(const std::vector<u16>& h) {
    std::vector<u32> w;
    for (size_t i = 0; i + 1 < h.size(); i += 2) w.push_back(h[i] | (u32)h[i + 1] << 16);
    return w;
}

// One block (an even number of halfwords, so that no padding follows it): DC
// and AC terms large enough to reach both ends of the range.
const std::vector<u16> kBlock = {
    (u16)(4 << 10 | 20),            // q_scale 4, DC 20
    (u16)(0 << 10 | 100),           // AC terms: run << 10 | 10-bit value
    (u16)(0 << 10 | (0x400 - 150)),
    (u16)(2 << 10 | 60),
    (u16)(5 << 10 | (0x400 - 200)),
    (u16)(10 << 10 | 90),
    (u16)(3 << 10 | (0x400 - 70)),
    0xFE00,
};

struct Decoded {
    std::vector<u8> depth0, depth1;
};

class MdecGuest : public guest_machine::GuestMachine {
protected:
    // Uploads the tables, then decodes the block at depth 0 and at depth 1
    // (in that order, so that the second decode must follow the first) with
    // the given signedness.
    Decoded decode(bool is_signed) {
        std::vector<u32> in;
        struct Job {
            u32 in, words, out, out_words;
        };
        std::vector<Job> jobs;
        auto add = [&](u32 command, const std::vector<u32>& params, u32 out_words, u32 out) {
            const u32 at = kInput + 4 * (u32)in.size();
            in.push_back(command);
            in.insert(in.end(), params.begin(), params.end());
            jobs.push_back({at, 1 + (u32)params.size(), out, out_words});
        };
        add(0x60000000u, pack(idct_table()), 0, 0);
        add(0x40000000u, std::vector<u32>(16, 0x08080808u), 0, 0);  // luma quantiser 8
        const std::vector<u32> block = pack(kBlock);
        const u32 sign = is_signed ? 1u << 26 : 0;
        add(0x20000000u | sign | (u32)block.size(), block, 8, kOutput);
        add(0x28000000u | sign | (u32)block.size(), block, 16, kOutput + 0x100);
        poke_words(kInput, in);
        poke32(kJobs, (u32)jobs.size());
        for (size_t i = 0; i < jobs.size(); ++i)
            poke_words(kJobs + 4 + 16 * (u32)i, {jobs[i].in, jobs[i].words, jobs[i].out, jobs[i].out_words});
        EXPECT_EQ(run(GUEST_PROGRAM_MDEC_DMA_GUEST_EXE), 0x600Du);
        for (u32 i = 0; i < jobs.size(); ++i) {
            EXPECT_EQ(ram32(kResults + 8 * i), 1u) << "job " << i << " stalled";
            EXPECT_EQ(ram32(kResults + 8 * i + 4) & 0x80000000u, 0x80000000u) << "job " << i << ": output left";
        }
        return {ram_bytes(kOutput, 32 + 4), ram_bytes(kOutput + 0x100, 64)};
    }
};

TEST_F(MdecGuest, DepthZeroPacksTheDepthOneSamplesIntoNibbles) {
    for (bool is_signed : {false, true}) {
        SCOPED_TRACE(is_signed ? "signed" : "unsigned");
        reset();
        const Decoded d = decode(is_signed);
        // A block with many levels, saturated at both ends.
        const std::set<u8> levels(d.depth1.begin(), d.depth1.end());
        EXPECT_GT(levels.size(), 16u);
        const u8 lo = is_signed ? 0x80 : 0x00, hi = is_signed ? 0x7F : 0xFF;
        EXPECT_TRUE(levels.count(lo) && levels.count(hi)) << "not saturated at both ends";
        for (u32 i = 0; i < 32; ++i) {
            u8 want = 0;
            for (u32 k = 0; k < 2; ++k) {
                // Unsigned: min(15, (u + 8) >> 4). Signed: min(7, (s + 8) >> 4)
                // as a 4-bit two's complement value.
                const int s = d.depth1[2 * i + k];
                int n;
                if (is_signed) {
                    const int v = ((s8)s + 8) >> 4;
                    n = (v > 7 ? 7 : v) & 15;
                } else {
                    n = std::min(15, (s + 8) >> 4);
                }
                want |= (u8)(n << (4 * k));
            }
            EXPECT_EQ(d.depth0[i], want) << "byte " << i;
        }
        // The output channel wrote its 8 words and nothing after them.
        EXPECT_EQ(ram32(kOutput + 32), 0u);
    }
}

}  // namespace
