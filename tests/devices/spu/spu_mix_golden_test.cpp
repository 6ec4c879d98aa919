// Whole-mixer regression: random scenes (sample data, voices with every
// envelope and sweep kind, noise, key on and off mid-play, reverb layouts,
// the sound-RAM interrupt, CD audio) are mixed for a few seconds and the
// output, sound RAM, events, interrupts and voice registers are digested.
// The digests were taken from the straightforward per-sample mixer; any
// change in a single sample or byte changes them. Set SPU_GOLDEN_PRINT=1 to
// print the digests of the current build instead of comparing (for
// regenerating the table after a deliberate change of behaviour).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "spu_test_util.h"

namespace {

using namespace spu_test;

struct Digest {
    uint64_t h = 1469598103934665603ull;
    void byte(uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) byte((uint8_t)(v >> (8 * i)));
    }
};

void w(uint32_t address, uint16_t value) {
    spu_write(address, value);
}

// What the scenes exercised, so that a digest of silence cannot pass unnoticed.
struct Coverage {
    uint64_t loud_samples = 0, irqs = 0, loop_ends = 0, stops = 0;
};

uint64_t run_scene(uint32_t seed, Coverage& cov) {
    std::mt19937 rng(seed);
    auto rnd = [&](uint32_t lo, uint32_t hi) { return std::uniform_int_distribution<uint32_t>(lo, hi)(rng); };
    fresh();
    uint8_t* ram = spu_get_ram_ptr();
    // Sample data: 64 clips of 2..12 blocks with loop flags in the low half of RAM.
    for (uint32_t clip = 0; clip < 64; ++clip) {
        const uint32_t base = 0x1000 + clip * 0x400;
        const uint32_t blocks = rnd(2, 12);
        for (uint32_t b = 0; b < blocks; ++b) {
            uint8_t* blk = ram + base + b * 16;
            blk[0] = (uint8_t)(rnd(0, 5) << 4 | rnd(0, 13));
            uint8_t flags = b == 0 && rnd(0, 1) ? 4 : 0;
            if (b == blocks - 1) flags |= rnd(0, 3) ? 3 : 1;
            blk[1] = flags;
            for (int i = 2; i < 16; ++i) blk[i] = (uint8_t)rnd(0, 255);
        }
    }
    Digest d;
    for (int segment = 0; segment < 24; ++segment) {
        // Control: enabled mostly, reverb writes, noise clock, sometimes the interrupt.
        const bool irq = rnd(0, 3) == 0;
        // The interrupt address in the capture buffers or in the sample data.
        if (irq) w(kIrqAddr, (uint16_t)(rnd(0, 1) ? rnd(0, 0x1FF) : rnd(0x200, 0x2200)));
        w(kCtrl, (uint16_t)((rnd(0, 7) ? 0x8000 : 0) | (rnd(0, 1) ? 0x80 : 0) | (irq ? 0x40 : 0) | rnd(0, 1) |
                            (rnd(0, 1) << 2) | (rnd(0, 0x3F) << 8)));
        if (!irq && rnd(0, 1)) w(kCtrl, (uint16_t)(spu_read(kCtrl) & ~0x40u));
        w(kMainL, (uint16_t)(rnd(0, 3) ? rnd(0, 0x3FFF) : (0x8000 | rnd(0, 0x7FFF))));
        w(kMainR, (uint16_t)(rnd(0, 3) ? rnd(0, 0x3FFF) : (0x8000 | rnd(0, 0x7FFF))));
        w(0x1F801DB0, (uint16_t)rnd(0, 0xFFFF));  // CD volume
        w(0x1F801DB2, (uint16_t)rnd(0, 0xFFFF));
        if (segment % 6 == 0) {
            // Reverb layout: work area base and the 32 reverb registers.
            w(0x1F801DA2, (uint16_t)rnd(0x8000, 0xFFFE));
            for (uint32_t i = 0; i < 32; ++i) {
                uint16_t v = (uint16_t)rnd(0, 0xFFFF);
                if (i < 2 || (i >= 10 && i < 30)) v = (uint16_t)rnd(0, 0x1000);  // offsets within reach
                w(0x1F801DC0 + 2 * i, v);
            }
            w(0x1F801D84, (uint16_t)rnd(0, 0x7FFF));
            w(0x1F801D86, (uint16_t)rnd(0, 0x7FFF));
        }
        for (int v = 0; v < 24; ++v) {
            if (rnd(0, 2)) continue;
            const uint32_t clip = rnd(0, 63);
            const uint32_t start = 0x1000 + clip * 0x400;
            const auto vol = [&]() {
                return (uint16_t)(rnd(0, 2) ? rnd(0, 0x7FFF) : (0x8000 | rnd(0, 0x7FFF)));
            };
            w(voice_reg(v, 0x0), vol());
            w(voice_reg(v, 0x2), vol());
            w(voice_reg(v, 0x4), (uint16_t)rnd(0, 0x3FFF));
            w(voice_reg(v, 0x6), (uint16_t)(start / 8));
            w(voice_reg(v, 0x8), (uint16_t)rnd(0, 0xFFFF));
            // A quarter of the voices hold their sustain (rate 0x7F never steps).
            w(voice_reg(v, 0xA), (uint16_t)(rnd(0, 0xFFFF) | (rnd(0, 3) == 0 ? 0x1FC0 : 0)));
            if (rnd(0, 3) == 0) w(voice_reg(v, 0xE), (uint16_t)((start + 16 * rnd(0, 3)) / 8));
        }
        w(0x1F801D94, (uint16_t)(rnd(0, 7) == 0 ? rnd(0, 0xFFFF) : 0));  // noise
        w(0x1F801D96, (uint16_t)(rnd(0, 7) == 0 ? rnd(0, 0xFF) : 0));
        w(0x1F801D98, (uint16_t)rnd(0, 0xFFFF));  // reverb send
        w(0x1F801D9A, (uint16_t)rnd(0, 0xFF));
        w(kKonLo, (uint16_t)rnd(0, 0xFFFF));
        w(kKonHi, (uint16_t)rnd(0, 0xFF));
        if (rnd(0, 2) == 0) {
            w(kKoffLo, (uint16_t)rnd(0, 0xFFFF));
            w(kKoffHi, (uint16_t)rnd(0, 0xFF));
        }
        if (rnd(0, 2) == 0) {
            int16_t cd[2 * 1500];
            for (auto& s : cd) s = (int16_t)rnd(0, 0xFFFF);
            spu_cd_audio_push(cd, (int)rnd(1, 1500));
        }
        run_frames(rnd(1, 6000));
        for (int16_t s : pop_all()) {
            d.u32((uint16_t)s);
            cov.loud_samples += s > 256 || s < -256;
        }
        for (const IrqRaise& q : irqs) d.u32(q.detail);
        cov.irqs += irqs.size();
        irqs.clear();
        d.u32(spu_read(0x1F801D9C));  // ENDX
        d.u32(spu_read(0x1F801D9E));
        for (int v = 0; v < 24; ++v) d.u32(spu_read(voice_reg(v, 0xC)));
    }
    for (uint32_t i = 0; i < 0x80000; ++i) d.byte(ram[i]);
    for (const SpuEvent& e : events()) {
        d.u32(e.frame);
        d.u32(e.kind);
        d.u32(e.v);
        d.u32(e.addr);
        d.u32(e.pitch);
        cov.loop_ends += e.kind == SPU_EV_END_LOOP;
        cov.stops += e.kind == SPU_EV_END_STOP;
    }
    return d.h;
}

TEST(SpuMixGolden, RandomScenesMixExactlyAsBefore) {
    const uint64_t expected[] = {
        0x0130de6895b0c46eull, 0xeb35d68341a5f63aull, 0x5dfd743a5b8c3567ull, 0x331ef6e671aee6e1ull,
        0x438df496c0adae7dull, 0xbec719b02bd18e8bull, 0x5f8e0cb08d2e0448ull, 0xad685453ee55974cull,
    };
    const bool print = std::getenv("SPU_GOLDEN_PRINT") != nullptr;
    Coverage cov;
    for (uint32_t i = 0; i < sizeof expected / sizeof expected[0]; ++i) {
        const uint64_t got = run_scene(1000 + i, cov);
        if (print)
            std::printf("        0x%016llxull,\n", (unsigned long long)got);
        else
            EXPECT_EQ(got, expected[i]) << "scene " << i;
    }
    EXPECT_GT(cov.loud_samples, 100000u);
    EXPECT_GT(cov.irqs, 0u);
    EXPECT_GT(cov.loop_ends, 1000u);
    EXPECT_GT(cov.stops, 10u);
}

}  // namespace
