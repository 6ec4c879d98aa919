// Catch-up timing, mixer, capture buffers, output FIFO and CD-audio input ring.
#include <gtest/gtest.h>

#include "spu_test_util.h"

using namespace spu_test;

namespace {

uint64_t rendered() {
    SpuDebugInfo info;
    spu_debug_info(&info);
    return info.render_frames;
}

int16_t ram16(uint32_t addr) {
    const uint8_t* ram = spu_get_ram_ptr();
    return (int16_t)(uint16_t)(ram[addr] | (ram[addr + 1] << 8));
}

std::vector<int16_t> cd_frames(int n, int16_t first) {
    std::vector<int16_t> f((size_t)n * 2);
    for (int i = 0; i < n; ++i) {
        f[(size_t)i * 2] = (int16_t)(first + i);
        f[(size_t)i * 2 + 1] = (int16_t)-(first + i);
    }
    return f;
}

int gate_value;
int gate() {
    return gate_value;
}

}  // namespace

TEST(SpuTiming, FramesFromGuestCycles) {
    struct Case {
        uint64_t delta;
        uint64_t frames;
    };
    const Case cases[] = {{767, 0}, {768, 1}, {1536 + 100, 2}, {768 * 100 + 767, 100}};
    for (const Case& c : cases) {
        fresh(5000);
        cycles += c.delta;
        spu_catch_up();
        EXPECT_EQ(rendered(), c.frames) << c.delta;
        // The remainder stays pending: one more frame exactly when it completes.
        const uint64_t rest = c.delta % 768;
        cycles += 767 - rest;
        spu_catch_up();
        EXPECT_EQ(rendered(), c.frames) << c.delta;
        cycles += 1;
        spu_catch_up();
        EXPECT_EQ(rendered(), c.frames + 1) << c.delta;
    }
}

TEST(SpuTiming, TwoCallsJustUnderAFrameApart) {
    fresh(0);
    cycles += 767;
    spu_catch_up();
    cycles += 767;
    spu_catch_up();
    EXPECT_EQ(rendered(), 1u);  // 1534 cycles: one frame, 766 pending
}

TEST(SpuTiming, LongGapsRenderInChunks) {
    fresh();
    tap0_calls.clear();
    run_frames(5000);
    EXPECT_EQ(tap0_calls, (std::vector<int>{2048, 2048, 904}));
    EXPECT_EQ(spu_output_available(), 5000u);
}

TEST(SpuTiming, TimeGoingBackwardsRendersNothing) {
    fresh(100000);
    cycles = 50000;
    spu_catch_up();
    EXPECT_EQ(rendered(), 0u);
    cycles += 768;
    spu_catch_up();
    EXPECT_EQ(rendered(), 1u);
}

TEST(SpuTiming, GateSuppressesOutputButNotRendering) {
    fresh();
    spu_set_output_gate(gate);
    gate_value = 1;
    run_frames(10);
    EXPECT_EQ(rendered(), 10u);
    EXPECT_EQ(spu_output_available(), 0u);
    EXPECT_EQ(tap_frames[0], 10u);
    gate_value = 0;
    run_frames(10);
    EXPECT_EQ(spu_output_available(), 10u);
    spu_set_output_gate(nullptr);
}

TEST(SpuMixer, DisabledSpuIsSilentAndFrozen) {
    fresh();
    auto f = cd_frames(100, 1000);
    spu_cd_audio_push(f.data(), 100);
    run_frames(20);
    auto out = pop_all();
    ASSERT_EQ(out.size(), 40u);
    for (int16_t s : out) EXPECT_EQ(s, 0);
    EXPECT_EQ(spu_internal::cd_frame_count, 100u);
    EXPECT_EQ(spu_internal::capture_pos, 0u);
}

TEST(SpuMixer, CdInputConsumedCapturedAndMixed) {
    struct Case {
        uint16_t ctrl;
        bool heard;
    };
    for (const Case& c : {Case{0x8000, false}, Case{0x8001, true}}) {
        fresh();
        spu_write(kMainL, 0x3FFF);
        spu_write(kMainR, 0x3FFF);
        spu_write(0x1F801DB0, 0x7FFF);
        spu_write(0x1F801DB2, 0x7FFF);
        spu_write(kCtrl, c.ctrl);
        auto f = cd_frames(4, 1000);
        spu_cd_audio_push(f.data(), 4);
        run_frames(4);
        EXPECT_EQ(spu_internal::cd_frame_count, 0u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(ram16(0x000 + 2 * i), 1000 + i);
            EXPECT_EQ(ram16(0x400 + 2 * i), -(1000 + i));
        }
        auto out = pop_all();
        // (1000 * 0x7FFF) >> 15 = 999, then (999 * 0x7FFE) >> 15 = 998.
        EXPECT_EQ(out[0], c.heard ? 998 : 0);
        // (-1000 * 0x7FFF) >> 15 = -1000, then (-1000 * 0x7FFE) >> 15 = -1000.
        EXPECT_EQ(out[1], c.heard ? -1000 : 0);
    }
}

TEST(SpuMixer, CdUnderflowCountedOnlyAfterPushesWithCdEnabled) {
    fresh();
    spu_write(kCtrl, 0x8001);
    run_frames(5);
    EXPECT_EQ(spu_internal::cd_underflow_frames, 0u);
    auto f = cd_frames(2, 1);
    spu_cd_audio_push(f.data(), 2);
    run_frames(5);
    EXPECT_EQ(spu_internal::cd_underflow_frames, 3u);
}

TEST(SpuMixer, CaptureBuffersWrapAndTakeVoicesOneAndThree) {
    fresh();
    put_flat_block(0x1000, 0x0C, 0x00, 7);
    spu_write(kCtrl, 0x8000);
    for (int v : {1, 3}) {
        spu_write(voice_reg(v, 0x4), 0x1000);
        spu_write(voice_reg(v, 0x6), 0x1000 / 8);
        spu_write(voice_reg(v, 0x8), 0x00FF);
        spu_write(voice_reg(v, 0xA), 0x1FC0);
    }
    spu_write(kKonLo, (1u << 1) | (1u << 3));
    spu_internal::voices[1].env = 0x7FFF;
    spu_internal::voices[1].env_phase = 2;
    run_frames(6);
    // Voice 1 at full envelope after 3 samples of 7: raw = 7 * 32640 >> 15 = 6; 6*32767>>15 = 5.
    EXPECT_EQ(ram16(0x800 + 2 * 5), 5);
    // Voice 3 started with envelope 0: its first capture is 0, later ones non-zero.
    EXPECT_EQ(ram16(0xC00), 0);
    EXPECT_NE(ram16(0xC00 + 2 * 5), 0);
    run_frames(512 - 6);
    EXPECT_EQ(spu_internal::capture_pos, 0u);  // 512 frames: back at the start
}

// A fresh SPU whose reverb work area 0x78000-0x7FFFF holds 1000 in every
// halfword, with comb 1 at full volume.
void fresh_reverb_area_of_1000() {
    fresh();
    uint8_t* ram = spu_get_ram_ptr();
    for (uint32_t a = 0x78000; a < 0x80000; a += 2) {
        ram[a] = (uint8_t)(1000 & 0xFF);
        ram[a + 1] = (uint8_t)(1000 >> 8);
    }
    spu_write(0x1F801DA2, 0xF000);
    spu_write(0x1F801DC6, 0x7FFF);  // comb1 volume
}

TEST(SpuMixer, ReverbOutputChangesEverySecondFrame) {
    // Work area 0x78000-0x7FFFF filled with 1000, buffers frozen (ctrl bit 7
    // clear), comb 1 and the output at 0x7FFF, all-pass volumes 0:
    // L = (0x7FFF*1000)>>15 = 999; a = 1000; L = 0 + 1000; c = 1000;
    // rev_out_l = (1000 * 0x7FFF) >> 15 = 999.
    fresh_reverb_area_of_1000();
    spu_write(0x1F801D84, 0x7FFF);  // output volume left
    spu_write(kMainL, 0x3FFF);
    spu_write(kCtrl, 0x8000);
    run_frames(5);
    auto out = pop_all();
    // 0, average (0 + 999) >> 1 = 499, then 999; each times 0x7FFE >> 15.
    const int expected[5] = {0, 498, 998, 998, 998};
    for (int f = 0; f < 5; ++f) EXPECT_EQ(out[f * 2], expected[f]) << f;
    EXPECT_EQ(out[1], 0);
    for (uint32_t a = 0x78000; a < 0x80000; a += 2) ASSERT_EQ(ram16(a), 1000) << std::hex << a;
}

TEST(SpuReverb, WritesOffEachOutputVolumeScalesItsOwnSide) {
    // Work area filled with 1000, comb 1 at 0x7FFF, buffers frozen, no
    // interrupt: each side's output is (1000 * its output volume) >> 15, the
    // work area stays as it is and the position steps on.
    const struct {
        uint16_t out_l, out_r;
        int32_t rev_l, rev_r;
    } cases[] = {{0, 0, 0, 0}, {0x7FFF, 0, 999, 0}, {0, 0x7FFF, 0, 999}, {0x4000, 0x7FFF, 500, 999}};
    for (const auto& c : cases) {
        fresh_reverb_area_of_1000();
        spu_write(0x1F801D84, c.out_l);
        spu_write(0x1F801D86, c.out_r);
        spu_internal::rev_out_l = spu_internal::rev_out_r = 77;
        spu_internal::reverb_step(20000, -20000, false);
        EXPECT_EQ(spu_internal::rev_out_l, c.rev_l) << c.out_l << " " << c.out_r;
        EXPECT_EQ(spu_internal::rev_out_r, c.rev_r) << c.out_l << " " << c.out_r;
        EXPECT_EQ(spu_internal::rev_cur, 0x78002u);
        for (uint32_t a = 0x78000; a < 0x80000; a += 2) ASSERT_EQ(ram16(a), 1000) << std::hex << a;
    }
}

TEST(SpuReverb, Addressing) {
    struct Case {
        uint16_t mbase;
        uint32_t rev_cur;
        int32_t offset;
        uint32_t expected;
    };
    const Case cases[] = {
        {0xF000, 0x78000, 0x80, 0x78080},
        {0xF000, 0x78000, -2, 0x7FFFE},      // [p - 2] at the base reads the last halfword
        {0xF000, 0x7FFF0, 0x20, 0x78010},    // wraps to the start of the work area
        {0xF000, 0x78010, -0x8010, 0x78000}, // a whole lap back
        {0xFFFF, 0x7FFF8, 0x1000, 0x7FFF8},  // 8-byte area
        {0xFFFF, 0x7FFFE, 6, 0x7FFFC},
        {0x0000, 0x00000, -2, 0x7FFFE},
    };
    for (const Case& c : cases) {
        fresh();
        spu_internal::spu_regs[spu_internal::R_REVERB_MBASE] = c.mbase;
        spu_internal::rev_cur = c.rev_cur;
        EXPECT_EQ(spu_internal::reverb_resolve(c.offset), c.expected)
            << std::hex << c.mbase << " " << c.rev_cur << " " << c.offset;
    }
}

TEST(SpuReverb, CurrentAddressStepsAndWrapsToTheBase) {
    fresh();
    spu_write(0x1F801DA2, 0xFFFF);
    EXPECT_EQ(spu_internal::rev_cur, 0x7FFF8u);
    std::vector<uint32_t> seen;
    for (int i = 0; i < 5; ++i) {
        spu_internal::reverb_step(0, 0, true);
        seen.push_back(spu_internal::rev_cur);
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{0x7FFFA, 0x7FFFC, 0x7FFFE, 0x7FFF8, 0x7FFFA}));
}

TEST(SpuReverb, OneStepByHand) {
    // Base 0x7F000; in_vol_l = iir = 0x4000; same_l = comb1_l = 0x10 (0x80 bytes);
    // every other position 0; [base + 0x7E] = 1000; input 8000:
    // inL = 4000; [same_l] = 1000 + (0x4000 * (4000 - 1000) >> 15) = 2500.
    // Left cross at position 0: 0 + (0x4000 * 4000 >> 15) = 2000, then right cross writes 0.
    // Combs: L = 0x7FFF * 2500 >> 15 = 2499; the all-pass stages with volume 0
    // pass it through position 0; rev_out_l = 2499 * 0x7FFF >> 15 = 2498.
    fresh();
    spu_write(0x1F801DA2, 0xFE00);
    uint8_t* ram = spu_get_ram_ptr();
    ram[0x7F07E] = (uint8_t)(1000 & 0xFF);
    ram[0x7F07F] = (uint8_t)(1000 >> 8);
    spu_write(0x1F801DFC, 0x4000);  // in_vol_l
    spu_write(0x1F801DC4, 0x4000);  // iir_vol
    spu_write(0x1F801DD4, 0x0010);  // same_l
    spu_write(0x1F801DD8, 0x0010);  // comb1_l
    spu_write(0x1F801DC6, 0x7FFF);  // comb1_vol
    spu_write(0x1F801D84, 0x7FFF);  // out_vol_l
    spu_internal::reverb_step(8000, 0, true);
    EXPECT_EQ(ram16(0x7F080), 2500);
    EXPECT_EQ(ram16(0x7F000), 0);
    EXPECT_EQ(spu_internal::rev_out_l, 2498);
    EXPECT_EQ(spu_internal::rev_out_r, 0);
    EXPECT_EQ(spu_internal::rev_cur, 0x7F002u);
}

TEST(SpuReverb, FrozenBuffersStillRaiseTheInterrupt) {
    fresh();
    spu_write(0x1F801DA2, 0xF000);
    spu_write(0x1F801DD8, 0x0100);  // comb1_l reads base + 0x800
    spu_write(kIrqAddr, (0x78000 + 0x800) / 8);
    spu_write(0x1F801DFC, 0x7FFF);
    spu_write(kCtrl, 0x8040);  // interrupt on, reverb writes off
    std::vector<uint8_t> before(spu_get_ram_ptr() + 0x78000, spu_get_ram_ptr() + 0x80000);
    spu_internal::reverb_step(20000, 20000, false);
    ASSERT_EQ(irqs.size(), 1u);
    EXPECT_EQ(irqs[0].detail, 0x78800u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), spu_get_ram_ptr() + 0x78000));
}

TEST(SpuOutputFifo, OverflowKeepsTheNewest) {
    fresh();
    const uint64_t drops0 = spu_output_overflow_drops();
    for (int i = 0; i < 16385; ++i) spu_internal::output_push((int16_t)i, (int16_t)-i);
    EXPECT_EQ(spu_output_available(), 16384u);
    EXPECT_EQ(spu_output_overflow_drops() - drops0, 1u);
    int16_t first[2];
    ASSERT_EQ(spu_output_pop(first, 1), 1u);
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(first[1], -1);
    spu_output_flush();
    EXPECT_EQ(spu_output_available(), 0u);
    EXPECT_EQ(spu_output_overflow_drops() - drops0, 1u);
}

// Rendered chunks pushed into a FIFO that is never read keep the newest frames,
// the same ones a FIFO emptied after every (shorter) chunk hands out last.
TEST(SpuOutputFifo, RenderedChunksOverflowKeepTheNewest) {
    const auto render = [](int step, bool pop_each) {
        fresh();
        spu_write(kMainL, 0x3FFF);
        spu_write(kMainR, 0x3FFF);
        spu_write(0x1F801DB0, 0x7FFF);
        spu_write(0x1F801DB2, 0x7FFF);
        spu_write(kCtrl, 0x8001);  // on, CD audio on
        std::vector<int16_t> cd;
        for (int i = 0; i < 20000; ++i) {
            cd.push_back((int16_t)(i * 3));
            cd.push_back((int16_t)-i);
        }
        spu_cd_audio_push(cd.data(), 20000);
        std::vector<int16_t> all;
        for (int done = 0; done < 19740; done += step) {
            run_frames((uint64_t)step);
            if (pop_each) {
                const std::vector<int16_t> got = pop_all();
                all.insert(all.end(), got.begin(), got.end());
            }
        }
        return all;
    };
    const std::vector<int16_t> every = render(141, true);
    ASSERT_EQ(every.size(), 2u * 19740);
    const uint64_t drops0 = spu_output_overflow_drops();
    render(987, false);
    EXPECT_EQ(spu_output_overflow_drops() - drops0, 19740u - 16384);
    const std::vector<int16_t> kept = pop_all();
    ASSERT_EQ(kept.size(), 2u * 16384);
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), every.end() - 2 * 16384));
}

TEST(SpuOutputFifo, PopDropAndWrap) {
    fresh();
    for (int i = 0; i < 3; ++i) spu_internal::output_push((int16_t)i, 0);
    int16_t buf[20];
    EXPECT_EQ(spu_output_pop(buf, 10), 3u);
    EXPECT_EQ(spu_output_available(), 0u);
    EXPECT_EQ(spu_output_pop(buf, 10), 0u);
    EXPECT_EQ(spu_output_pop(buf, 0), 0u);
    // Head now at 3: fill to the end of the ring and across it.
    for (int i = 0; i < 16381; ++i) spu_internal::output_push(0, 0);
    spu_output_drop(16380);
    spu_internal::output_push(100, 0);  // index 16383
    spu_internal::output_push(101, 0);  // index 0
    EXPECT_EQ(spu_output_pop(buf, 10), 3u);
    EXPECT_EQ(buf[2], 100);
    EXPECT_EQ(buf[4], 101);
    spu_output_drop(5);
    EXPECT_EQ(spu_output_available(), 0u);
}

TEST(SpuCdRing, OverflowRules) {
    fresh();
    // 400,000 frames into an empty ring: the last 352,800 stay.
    std::vector<int16_t> big(400000 * 2);
    for (int i = 0; i < 400000; ++i) big[(size_t)i * 2] = (int16_t)(i & 0x7FFF);
    spu_cd_audio_push(big.data(), 400000);
    EXPECT_EQ(spu_internal::cd_frame_count, 352800u);
    EXPECT_EQ(spu_internal::cd_overflow_frames, 47200u);
    EXPECT_EQ(spu_internal::cd_ring[spu_internal::cd_read_pos * 2], (int16_t)(47200 & 0x7FFF));

    // 352,000 buffered plus 1,176 pushed: the 376 oldest are discarded.
    spu_cd_audio_reset();
    spu_cd_audio_push(big.data(), 352000);
    spu_cd_audio_push(big.data(), 1176);
    EXPECT_EQ(spu_internal::cd_overflow_frames, 376u);
    EXPECT_EQ(spu_internal::cd_frame_count, 352800u);
    std::vector<uint8_t> snap(spu_cd_snapshot_bytes());
    spu_cd_snapshot_write(snap.data());
    EXPECT_EQ(snap[4] | (snap[5] << 8), 376);  // oldest frame left is input frame 376
    EXPECT_EQ(spu_internal::cd_push_frames, 353176u);
}

TEST(SpuCdRing, PushCatchesUpAndTraces) {
    fresh();
    spu_write(kCtrl, 0x8000);
    trace_events.clear();
    cycles += 768 * 3;
    spu_cd_audio_push(nullptr, 0);
    EXPECT_EQ(rendered(), 3u);  // brought up to date
    EXPECT_TRUE(trace_events.empty());
    auto f = cd_frames(10, 5);
    spu_cd_audio_push(f.data(), 10);
    ASSERT_EQ(trace_events.size(), 1u);
    EXPECT_EQ(trace_events[0].type, 7);
    EXPECT_EQ(trace_events[0].argument, 10u);
    EXPECT_EQ(tap_frames[1], 10u);
}

TEST(SpuCdRing, SnapshotRoundTripAndRejection) {
    fresh();
    EXPECT_EQ(spu_cd_snapshot_bytes(), 4u);
    uint8_t empty[4];
    spu_cd_snapshot_write(empty);
    auto f = cd_frames(50, 7);
    spu_cd_audio_push(f.data(), 50);
    ASSERT_EQ(spu_cd_snapshot_read(empty, 4), 1);
    EXPECT_EQ(spu_internal::cd_frame_count, 0u);

    spu_cd_audio_push(f.data(), 50);
    run_frames(0);
    std::vector<uint8_t> snap(spu_cd_snapshot_bytes());
    ASSERT_EQ(snap.size(), 4u + 200u);
    spu_cd_snapshot_write(snap.data());
    spu_cd_audio_reset();
    ASSERT_EQ(spu_cd_snapshot_read(snap.data(), snap.size()), 1);
    EXPECT_EQ(spu_internal::cd_frame_count, 50u);
    EXPECT_EQ(spu_internal::cd_write_pos, 50u);
    EXPECT_EQ(spu_internal::cd_ring[0], 7);
    EXPECT_EQ(spu_internal::cd_ring[49 * 2 + 1], -56);

    // Refused: nothing changes.
    std::vector<uint8_t> too_many(4, 0);
    too_many[0] = 0x21;  // 352,801
    too_many[1] = 0x62;
    too_many[2] = 0x05;
    const struct {
        const uint8_t* p;
        size_t size;
    } bad[] = {{nullptr, 8}, {snap.data(), 3}, {snap.data(), snap.size() - 1}, {snap.data(), snap.size() + 4},
               {too_many.data(), 4}};
    for (const auto& b : bad) {
        EXPECT_EQ(spu_cd_snapshot_read(b.p, b.size), 0);
        EXPECT_EQ(spu_internal::cd_frame_count, 50u);
    }

    // A full ring restores with the write position at 0.
    std::vector<uint8_t> full(4 + 4 * 352800, 0);
    full[0] = 0x20;
    full[1] = 0x62;
    full[2] = 0x05;
    ASSERT_EQ(spu_cd_snapshot_read(full.data(), full.size()), 1);
    EXPECT_EQ(spu_internal::cd_frame_count, 352800u);
    EXPECT_EQ(spu_internal::cd_write_pos, 0u);
}
