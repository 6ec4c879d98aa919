// A long chunk is mixed in passes over all its frames when its frame order
// cannot show; the same scene rendered one frame per chunk (mixed frame by
// frame) must give the same output, sound RAM, interrupts and events. The cases pick the reverb's place and state and the interrupt's
// watched block, with voices reaching loop ends throughout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "spu_test_util.h"

namespace {

using namespace spu_test;

struct Case {
    const char* name;
    uint16_t ctrl;
    uint16_t reverb_base;  // work-area start / 8
    uint16_t irq_block;
    uint16_t out_vol;      // reverb output volume, both sides
};

struct Result {
    std::vector<int16_t> out;
    std::vector<uint8_t> ram;
    std::vector<uint32_t> irqs;
    std::vector<SpuEvent> events;
};

Result render(const Case& c, int frames, int step) {
    fresh();
    irqs.clear();
    uint8_t* ram = spu_get_ram_ptr();
    // Four looping clips of three blocks at 0x1000.
    for (int clip = 0; clip < 4; ++clip) {
        for (int b = 0; b < 3; ++b) {
            const uint32_t at = 0x1000 + (uint32_t)clip * 0x100 + (uint32_t)b * 16;
            put_flat_block(at, (uint8_t)(clip % 3), b == 0 ? 4 : (b == 2 ? 3 : 0), (uint8_t)(3 + clip + b));
        }
    }
    for (uint32_t i = 0; i < 0x800; ++i) ram[0x70000 + i] = (uint8_t)(i * 37);
    spu_write(0x1F801DA2, c.reverb_base);
    for (uint32_t i = 0; i < 32; ++i) spu_write(0x1F801DC0 + 2 * i, (uint16_t)(i < 2 || i >= 10 ? 0x20 + 8 * i : 0x3000));
    spu_write(0x1F801D84, c.out_vol);
    spu_write(0x1F801D86, c.out_vol);
    spu_write(kIrqAddr, c.irq_block);
    spu_write(kMainL, 0x3FFF);
    spu_write(kMainR, 0x8000 | 0x0045);  // a sweep on the right
    spu_write(0x1F801DB0, 0x4000);
    spu_write(0x1F801DB2, 0x4000);
    std::vector<int16_t> cd;
    for (int i = 0; i < 2 * frames; ++i) cd.push_back((int16_t)(i * 977));
    spu_cd_audio_push(cd.data(), frames);
    for (int v = 0; v < 4; ++v) {
        spu_write(voice_reg(v, 0x0), 0x3000);
        spu_write(voice_reg(v, 0x2), (uint16_t)(v == 2 ? 0x8000 | 0x40 : 0x2000));
        spu_write(voice_reg(v, 0x4), (uint16_t)(0x800 + 0x600 * v));
        spu_write(voice_reg(v, 0x6), (uint16_t)((0x1000 + 0x100 * v) / 8));
        spu_write(voice_reg(v, 0x8), 0x7F00);
        spu_write(voice_reg(v, 0xA), 0x1FC0);
    }
    spu_write(0x1F801D98, 0x000F);  // voices 0-3 to the reverb
    spu_write(kCtrl, c.ctrl);
    spu_write(kKonLo, 0x000F);
    Result r;
    for (int done = 0; done < frames; done += step) {
        run_frames((uint64_t)step);
        const std::vector<int16_t> got = pop_all();
        r.out.insert(r.out.end(), got.begin(), got.end());
    }
    r.ram.assign(ram, ram + 0x80000);
    for (const IrqRaise& q : irqs) r.irqs.push_back(q.detail);
    r.events = events();
    return r;
}

TEST(SpuChunkPasses, LongChunksEqualOneFrameChunks) {
    const Case cases[] = {
        // The reverb raises the interrupt in its work area while voices end blocks.
        {"reverb interrupt", 0x80C5, 0xE000, 0xE000 + 0x180, 0x2000},
        // Reverb on, no interrupt, CD audio into the reverb.
        {"reverb on", 0x8085, 0xE000, 0x0000, 0x2000},
        // A work area over the capture buffers, its steps only moving the position.
        {"idle reverb over capture", 0x8001, 0x0080, 0x0000, 0x0000},
        // The same work area written by the reverb: mixed frame by frame.
        {"reverb over capture", 0x8085, 0x0080, 0x0000, 0x2000},
        // The interrupt watching a capture buffer: mixed frame by frame.
        {"capture interrupt", 0x8041, 0xE000, 0x0101, 0x2000},
    };
    for (const Case& c : cases) {
        const Result whole = render(c, 1200, 1200), single = render(c, 1200, 1);
        ASSERT_EQ(whole.out.size(), 2u * 1200) << c.name;
        EXPECT_TRUE(whole.out == single.out) << c.name;
        EXPECT_TRUE(whole.ram == single.ram) << c.name;
        EXPECT_EQ(whole.irqs, single.irqs) << c.name;
        ASSERT_EQ(whole.events.size(), single.events.size()) << c.name;
        for (size_t i = 0; i < whole.events.size(); ++i) {
            EXPECT_EQ(whole.events[i].kind, single.events[i].kind) << c.name << " event " << i;
            EXPECT_EQ(whole.events[i].v, single.events[i].v) << c.name << " event " << i;
            EXPECT_EQ(whole.events[i].addr, single.events[i].addr) << c.name << " event " << i;
        }
        bool loud = false;
        for (int16_t s : whole.out) loud = loud || s > 256 || s < -256;
        EXPECT_TRUE(loud) << c.name;
        EXPECT_GT(whole.events.size(), 10u) << c.name;
        if (c.ctrl & 0x40) {
            EXPECT_EQ(whole.irqs.size(), 1u) << c.name;
        }
    }
}

// The passes against the frame-by-frame mix (chunks under eight frames take it)
// over the parts the scenes above hold fixed: main volumes held or swept, an
// idle reverb entered at either half of its step and wrapping, the CD ring
// running dry, no voice at all, noise voices at three noise clocks, output at
// the clamp, chunk lengths that leave a tail of fewer than eight frames.
// Output, the dry tap, sound RAM, events, the state a snapshot keeps and the
// mix counters must be equal.
struct Scene {
    const char* name;
    uint16_t ctrl;
    uint16_t reverb_base;  // work-area start / 8
    uint16_t out_vol;      // reverb output volume, both sides
    uint16_t main_l, main_r;
    int voices;            // voices keyed on, from voice 0
    uint16_t voice_vol;
    uint16_t noise;        // noise-on mask
    int cd_frames;         // CD frames pushed before the run
    int chunk;             // frames per chunk of the long run
};

struct Mix {
    std::vector<int16_t> out, dry;
    std::vector<uint8_t> ram;
    std::vector<uint8_t> state;
    std::vector<uint32_t> irqs;
    std::vector<SpuEvent> events;
    SpuDebugInfo info;
};

Mix mix(const Scene& c, int frames, int chunk) {
    fresh();
    irqs.clear();
    record_dry_tap = true;
    uint8_t* ram = spu_get_ram_ptr();
    for (int clip = 0; clip < 4; ++clip) {
        for (int b = 0; b < 3; ++b) {
            const uint32_t at = 0x2000 + (uint32_t)clip * 0x100 + (uint32_t)b * 16;
            uint8_t data[14];
            for (int k = 0; k < 14; ++k) data[k] = (uint8_t)(k * 37 + clip * 11 + b * 5);
            put_block(at, (uint8_t)(clip % 3), b == 0 ? 4 : (b == 2 ? 3 : 0), data);
        }
    }
    for (uint32_t i = 0; i < 0x1000; ++i) ram[i] = (uint8_t)(i * 11);  // the capture buffers
    spu_write(0x1F801DA2, c.reverb_base);
    for (uint32_t i = 0; i < 32; ++i) spu_write(0x1F801DC0 + 2 * i, (uint16_t)(i < 2 || i >= 10 ? 0x18 + 4 * i : 0x2800));
    spu_write(0x1F801D84, c.out_vol);
    spu_write(0x1F801D86, c.out_vol);
    spu_write(kMainL, c.main_l);
    spu_write(kMainR, c.main_r);
    spu_write(0x1F801DB0, 0x5000);
    spu_write(0x1F801DB2, 0xB000);
    std::vector<int16_t> cd;
    for (int i = 0; i < 2 * c.cd_frames; ++i) cd.push_back((int16_t)(i * 1531));
    if (c.cd_frames) spu_cd_audio_push(cd.data(), c.cd_frames);
    for (int v = 0; v < c.voices; ++v) {
        spu_write(voice_reg(v, 0x0), c.voice_vol);
        spu_write(voice_reg(v, 0x2), (uint16_t)(v == 1 ? 0x8000 | 0x30 : c.voice_vol));
        spu_write(voice_reg(v, 0x4), (uint16_t)(0x700 + 0x500 * v));
        spu_write(voice_reg(v, 0x6), (uint16_t)((0x2000 + 0x100 * v) / 8));
        spu_write(voice_reg(v, 0x8), 0x0A0F);
        spu_write(voice_reg(v, 0xA), 0x1FC0);
    }
    spu_write(0x1F801D94, c.noise);
    spu_write(0x1F801D98, 0x0005);  // voices 0 and 2 to the reverb
    spu_write(kCtrl, c.ctrl);
    if (c.voices) spu_write(kKonLo, (uint16_t)((1u << c.voices) - 1));
    Mix m;
    for (int done = 0; done < frames; done += chunk) {
        run_frames((uint64_t)std::min(chunk, frames - done));
        const std::vector<int16_t> got = pop_all();
        m.out.insert(m.out.end(), got.begin(), got.end());
    }
    m.ram.assign(ram, ram + 0x80000);
    m.state.resize(spu_snapshot_bytes());
    spu_snapshot_write(m.state.data());
    for (const IrqRaise& q : irqs) m.irqs.push_back(q.detail);
    m.events = events();
    spu_debug_info(&m.info);
    m.dry = dry_tap;
    record_dry_tap = false;
    return m;
}

TEST(SpuChunkPasses, OutputPassesEqualTheFrameByFrameMix) {
    const Scene scenes[] = {
        {"held main volumes, idle reverb", 0x8001, 0xE000, 0x0000, 0x3000, 0x2C00, 4, 0x3000, 0, 700, 1203},
        {"held main volumes, reverb on", 0x8085, 0xE000, 0x2000, 0x3000, 0x2C00, 3, 0x3000, 0, 2000, 611},
        {"CD alone running dry, swept main", 0x8005, 0xE000, 0x0000, 0x8000 | 0x0045, 0x3FFF, 0, 0, 0, 300, 1201},
        {"idle reverb entered mid-step", 0x8001, 0xE000, 0x0000, 0x3FFF, 0x3FFF, 4, 0x3000, 0, 0, 37},
        // A work area of 128 bytes at the top of sound RAM: the position wraps every 64 steps.
        {"idle reverb wrapping at the end of sound RAM", 0x8001, 0xFFF0, 0x0000, 0x3FFF, 0x2000, 2, 0x3000, 0, 0, 1203},
        {"noise voice", 0x8301, 0xE000, 0x0000, 0x3FFF, 0x3FFF, 3, 0x3000, 0x0004, 900, 509},
        // Noise clocks stepping every few frames, and more than once a frame.
        {"noise voice, a medium noise clock", 0x8000 | 0x2100 | 1, 0xE000, 0x0000, 0x3FFF, 0x3FFF, 3, 0x3000, 0x0002, 0, 611},
        {"noise voice, the fastest noise clock", 0x8000 | 0x3F00 | 1, 0xE000, 0x0000, 0x3FFF, 0x3FFF, 3, 0x3000, 0x0001, 0, 1203},
        {"output at the clamp", 0x8001, 0xE000, 0x0000, 0x4000, 0x4000, 4, 0x7FFF, 0, 0, 1203},
    };
    const int frames = 2420;  // each scene's last chunk is at least eight frames long
    for (const Scene& c : scenes) {
        const Mix passes = mix(c, frames, c.chunk), single = mix(c, frames, 1);
        ASSERT_EQ(passes.out.size(), 2u * frames) << c.name;
        EXPECT_TRUE(passes.out == single.out) << c.name;
        EXPECT_TRUE(passes.dry == single.dry) << c.name;
        EXPECT_TRUE(passes.ram == single.ram) << c.name;
        EXPECT_TRUE(passes.state == single.state) << c.name;
        EXPECT_EQ(passes.irqs, single.irqs) << c.name;
        ASSERT_EQ(passes.events.size(), single.events.size()) << c.name;
        for (size_t i = 0; i < passes.events.size(); ++i) {
            EXPECT_EQ(passes.events[i].kind, single.events[i].kind) << c.name << " event " << i;
            EXPECT_EQ(passes.events[i].v, single.events[i].v) << c.name << " event " << i;
            EXPECT_EQ(passes.events[i].addr, single.events[i].addr) << c.name << " event " << i;
        }
        EXPECT_EQ(passes.info.nonzero_frames, single.info.nonzero_frames) << c.name;
        EXPECT_EQ(passes.info.peak, single.info.peak) << c.name;
        EXPECT_EQ(passes.info.cd_underflow_frames, single.info.cd_underflow_frames) << c.name;
        EXPECT_EQ(passes.info.cd_frames, single.info.cd_frames) << c.name;
        int16_t top = 0;
        for (int16_t s : passes.out) top = std::max<int16_t>(top, (int16_t)std::abs(s));
        EXPECT_GT(top, 256) << c.name;
    }
}

// A voice whose first block ends with a jump to the loop address its register
// holds (a block it has not played yet) and whose interrupt address is that
// block: the chunk must not be rendered one voice at a time, so the interrupt
// comes in its frame, after the block ends the other voices logged before it.
TEST(SpuChunkPasses, AnInterruptBehindALoopJumpKeepsItsFrame) {
    const auto run = [](int chunk) {
        fresh();
        irqs.clear();
        uint8_t data[14];
        for (int k = 0; k < 14; ++k) data[k] = (uint8_t)(k * 29 + 3);
        for (int b = 0; b < 2; ++b) put_block(0x3000 + 16 * (uint32_t)b, 0x12, b == 0 ? 4 : 3, data);
        put_block(0x4000, 0x12, 3, data);  // end and repeat, no loop start
        put_block(0x5000, 0x12, 7, data);  // the loop it repeats
        spu_write(kIrqAddr, 0x5000 / 8);
        for (int v = 0; v < 4; ++v) {
            spu_write(voice_reg(v, 0x0), 0x3000);
            spu_write(voice_reg(v, 0x2), 0x3000);
            // The jumping voice slowest, so the others end blocks before its jump.
            spu_write(voice_reg(v, 0x4), (uint16_t)(v == 3 ? 0x0400 : 0x1000 + 0x300 * v));
            spu_write(voice_reg(v, 0x6), (uint16_t)((v == 3 ? 0x4000 : 0x3000) / 8));
            spu_write(voice_reg(v, 0x8), 0x000F);
            spu_write(voice_reg(v, 0xA), 0x0000);
        }
        spu_write(kMainL, 0x3FFF);
        spu_write(kMainR, 0x3FFF);
        spu_write(kCtrl, 0x8040);
        spu_write(kKonLo, 0x000F);
        spu_write(voice_reg(3, 0xE), 0x5000 / 8);  // after the key on, which set it from the start
        std::vector<int16_t> out;
        for (int done = 0; done < 400; done += chunk) {
            run_frames((uint64_t)chunk);
            const std::vector<int16_t> got = pop_all();
            out.insert(out.end(), got.begin(), got.end());
        }
        return std::make_tuple(out, events(), irqs.size());
    };
    const auto [whole_out, whole_events, whole_irqs] = run(400);
    const auto [single_out, single_events, single_irqs] = run(1);
    EXPECT_EQ(whole_irqs, 1u);
    EXPECT_EQ(whole_irqs, single_irqs);
    EXPECT_TRUE(whole_out == single_out);
    ASSERT_EQ(whole_events.size(), single_events.size());
    for (size_t i = 0; i < whole_events.size(); ++i) {
        EXPECT_EQ(whole_events[i].kind, single_events[i].kind) << "event " << i;
        EXPECT_EQ(whole_events[i].v, single_events[i].v) << "event " << i;
        EXPECT_EQ(whole_events[i].addr, single_events[i].addr) << "event " << i;
    }
}

}  // namespace
