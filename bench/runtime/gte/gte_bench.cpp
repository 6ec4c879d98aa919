// GTE commands and one MDEC macroblock decode, ns per call.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "runtime/gte/gte.h"
#include "runtime/gte/mdec.h"

namespace {

// Fixed-point input for the commands: matrix entries count 4096 as 1.0, and the screen offsets are
// 16.16. The z translation of 3000 keeps the points in front of the projection plane at 300: the
// first vector (512, 256, -300) lands at depth 2701, so the perspective divide does not overflow.
CPUState scene() {
    CPUState c;
    std::memset(&c, 0, sizeof(c));
    gte_write_ctrl(&c, 0, 0x00000FA0u);
    gte_write_ctrl(&c, 1, 0x0100FF00u);
    gte_write_ctrl(&c, 2, 0x00200F00u);
    gte_write_ctrl(&c, 3, 0xFF000080u);
    gte_write_ctrl(&c, 4, 0x0FF0u);
    gte_write_ctrl(&c, 5, 100);
    gte_write_ctrl(&c, 6, static_cast<u32>(-50));
    gte_write_ctrl(&c, 7, 3000);
    gte_write_ctrl(&c, 24, 160u << 16);
    gte_write_ctrl(&c, 25, 120u << 16);
    gte_write_ctrl(&c, 26, 300);
    gte_write_ctrl(&c, 27, static_cast<u32>(-0x100));
    gte_write_ctrl(&c, 28, 0x1400000);
    gte_write_data(&c, 0, 0x01000200u);
    gte_write_data(&c, 1, static_cast<u32>(-300));
    gte_write_data(&c, 2, 0xFF000080u);
    gte_write_data(&c, 3, 200);
    gte_write_data(&c, 4, 0x00400FC0u);
    gte_write_data(&c, 5, 50);
    return c;
}

void run_command(benchmark::State& state, u32 command) {
    CPUState c = scene();
    const CPUState start = c;
    u32 n = 0;
    for (auto _ : state) {
        psx_hle_gte_execute(&c, command);
        benchmark::DoNotOptimize(c.gte_data[14]);
        if (++n == 1024) {  // keep the FIFOs from drifting into saturation
            c = start;
            n = 0;
        }
    }
}

void BM_RTPS(benchmark::State& s) { run_command(s, 0x00080001u); }
void BM_RTPT(benchmark::State& s) { run_command(s, 0x00080030u); }
void BM_NCLIP(benchmark::State& s) { run_command(s, 0x00000006u); }
// Bit 19 shifts results right by 12 bits. The 3 in bits 13-14 selects no translation vector, so
// this is the bare rotation matrix times the first vector.
void BM_MVMVA(benchmark::State& s) { run_command(s, 0x00080012u | (3u << 13)); }

BENCHMARK(BM_RTPS);
BENCHMARK(BM_RTPT);
BENCHMARK(BM_NCLIP);
BENCHMARK(BM_MVMVA);

// One 24-bit macroblock of six blocks with a typical spread of coefficients.
void BM_MdecMacroblock24(benchmark::State& state) {
    mdec_init();
    mdec_write(0x1F801820, 0x60000000u);
    // Command 3 takes 64 signed halfwords, two per word with the lower index first. As 37 is odd,
    // index * 37 % 64 hits each of 0 to 63 once, giving a scrambled table from -5120 to 4960.
    for (int i = 0; i < 32; ++i) {
        const s16 a = static_cast<s16>(((i * 2 * 37) % 64 - 32) * 160);
        const s16 b = static_cast<s16>(((i * 2 * 37 + 37) % 64 - 32) * 160);
        mdec_write(0x1F801820, static_cast<u16>(a) | (static_cast<u32>(static_cast<u16>(b)) << 16));
    }
    std::vector<u16> stream;
    // Each block is a DC word with quantiser scale 2, twelve run/level words that each skip one
    // zero (the last lands on coefficient 24), and the end code 0xFE00. That is 14 halfwords, so
    // six blocks fill exactly 42 words.
    for (int b = 0; b < 6; ++b) {
        stream.push_back(static_cast<u16>((2u << 10) | ((b * 40) & 0x3FF)));
        for (int k = 0; k < 12; ++k) stream.push_back(static_cast<u16>((1u << 10) | ((k * 13 + b) & 0x3FF)));
        stream.push_back(0xFE00);
    }
    std::vector<u32> words(stream.size() / 2);
    std::memcpy(words.data(), stream.data(), words.size() * 4);
    u32 out[192];
    for (auto _ : state) {
        // Decode, 24-bit output (depth 2 in bits 27-28).
        mdec_write(0x1F801820, 0x20000000u | (2u << 27) | static_cast<u32>(words.size()));
        mdec_dma_write_words(words.data(), static_cast<u32>(words.size()));
        // 16 x 16 pixels of 3 bytes are 768 bytes, or 192 words.
        if (mdec_dma_read_words(out, 192) != 192) {
            state.SkipWithError("macroblock did not decode to 768 bytes");
            break;
        }
        benchmark::DoNotOptimize(out[0]);
    }
}
BENCHMARK(BM_MdecMacroblock24);

}  // namespace
