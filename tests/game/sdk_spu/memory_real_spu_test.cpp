// The SPU-memory routines on the real SPU after the sound start-up: the table
// initialised as the game's set-up does, a two-block sample allocated,
// written through the library's transfer routines at the address handed out,
// a voice pointed at it and keyed on makes the mixed output sound; a release
// hands the same address out again.
#include <cstring>

#include "devices/spu/spu.h"
#include "runtime/cpu/cycles.h"
#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

constexpr u32 kManagerStart = 0x8002943Cu, kLibInitMode = 0x80033988u, kDone = 0x80033F48u;
constexpr u32 kAlloc = 0x800346D8u, kRelease = 0x80034CA8u, kMode = 0x80036388u, kStart = 0x80036328u,
              kWriteData = 0x800362C8u;
constexpr u32 kTableAt = 0x8008B498u, kRecord = 0x80100100u, kSample = 0x80100000u;
constexpr u32 kFrameCycles = 33868800u / 60u;

class MemoryOnTheRealSpu : public SoundMachine {
protected:
    void start() {
        fresh({kDeliverEventFn, kSetDmaRoutineFn, kDelayFn, kBusWriteFn, kBusReadFn, kReverbClearFn, kVoiceAttrFn,
               kKeyFn, kEnvelopeFn, kAllocInitFn, kReverbAttrFn, kReverbSwitchFn});
        spu_init();
        let_run(0x80029228u);
        ASSERT_EQ(run(kManagerStart), 0x800725A8u);
        play(kIntrStartFn, [](GameMachine&) {});
        let_run(kDone);
        run(kLibInitMode, {0});
        calls.clear();
    }
    void idle_frames(u32 n) {
        for (u32 i = 0; i < n; ++i) {
            psx_cyc_charge(kFrameCycles);
            psx_cyc_batch_flush();
            spu_catch_up();
        }
    }
    u64 sounding_frames() {
        SpuDebugInfo info{};
        spu_catch_up();
        spu_debug_info(&info);
        return info.nonzero_frames;
    }
};

TEST_F(MemoryOnTheRealSpu, AllocateUploadAndPlay) {
    start();
    EXPECT_EQ(run(kAllocInitFn, {128, kTableAt}), 128u);
    std::vector<u8> sample = {0x00, 0x04};
    sample.insert(sample.end(), 14, 0x55);
    sample.insert(sample.end(), {0x00, 0x03});
    sample.insert(sample.end(), 14, 0xBB);
    put_bytes(kSample, sample);

    EXPECT_EQ(run(kAlloc, {0x100}), 0x1010u) << "a block in front of the sample";
    const u32 at = run(kAlloc, {(u32)sample.size()});
    ASSERT_EQ(at, 0x1110u);
    run(kMode, {1});
    EXPECT_EQ(run(kStart, {at}), at);
    EXPECT_EQ(run(kWriteData, {kSample, (u32)sample.size()}), (u32)sample.size());
    EXPECT_EQ(std::vector<u8>(spu_get_ram() + at, spu_get_ram() + at + sample.size()), sample);

    // Voice 6 at the sample (the game's sound-effect request record).
    poke32(kRecord + 0x00, 1u << 6);
    poke32(kRecord + 0x04, 0x93);
    put_bytes(kRecord + 0x08, {0xFF, 0x3F, 0xFF, 0x3F});
    put_bytes(kRecord + 0x14, {0x00, 0x10});
    poke32(kRecord + 0x1C, at);
    run(kVoiceAttrFn, {kRecord});
    EXPECT_EQ(ctx.read16(kSpu + 0x60 + 6), at >> 3);
    ctx.write16(kSpu + 0x180, 0x3FFF);
    ctx.write16(kSpu + 0x182, 0x3FFF);
    idle_frames(2);
    const u64 quiet = sounding_frames();
    run(kKeyFn, {1, 1u << 6});
    idle_frames(4);
    EXPECT_GT(sounding_frames(), quiet + 100) << "the mixed output sounds";

    // Released, the first block is handed out again; the sample's stays.
    run(kRelease, {0x1010});
    EXPECT_EQ(run(kAlloc, {0x100}), 0x1010u);
    EXPECT_EQ(run(kAlloc, {0x10}), 0x1130u) << "behind the sample's block";
}

// Reverb type 5 with its area cleared, reserved and switched on: the area is
// zero in SPU RAM, its start in the register, and allocation keeps clear of it.
TEST_F(MemoryOnTheRealSpu, ReservedReverbAreaIsNotHandedOut) {
    start();
    std::memset(spu_get_ram() + 0x70000, 0xEE, 0x10000);
    EXPECT_EQ(run(kAllocInitFn, {128, kTableAt}), 128u);
    poke32(kRecord, 0x1);
    poke32(kRecord + 4, 0x105);
    EXPECT_EQ(run(kReverbAttrFn, {kRecord}), 0u) << "every clear chunk's wait returned";
    EXPECT_EQ(ctx.read16(kSpu + 0x1A2), 0xEC00u);
    EXPECT_EQ(std::vector<u8>(spu_get_ram() + 0x76000, spu_get_ram() + 0x80000), std::vector<u8>(0xA000, 0));
    EXPECT_EQ(spu_get_ram()[0x75FFF], 0xEE) << "nothing below the area";
    run(0x80035E28u, {1});
    EXPECT_EQ(run(kReverbSwitchFn, {1}), 1u);
    EXPECT_NE(ctx.read16(kSpu + 0x1AA) & 0x80u, 0u);
    EXPECT_EQ(run(kAlloc, {0x74FF8}), 0xFFFFFFFFu) << "one unit into the reserved area";
    EXPECT_EQ(run(kAlloc, {0x74FF0}), 0x1010u) << "up to the area's start";
}

// The whole road with nothing played: the sound library start-up, main's
// reverb requests (depth 0, off, type 0) and its type-0 clear, then the
// game's sound set-up order (allocation table of 128, master volumes, reverb
// type 5 with its clear and depth 0x7000 by both the attribute and the depth
// routine, work area reserved, reverb on, the 24 voices' reverb bits), then a
// two-block sample allocated, written in mode 1 and keyed on.
TEST_F(MemoryOnTheRealSpu, GameSetUpOrderThenUploadAndKeyOn) {
    constexpr u32 kStartUp = 0x80032E58u, kDepthReq = 0x80032F38u, kOffReq = 0x80033068u, kTypeReq = 0x80032FC8u,
                  kLibInit = 0x80033968u, kCommonFn = 0x80036CD8u, kDepthFn = 0x80035E78u, kReserveFn = 0x80035E28u,
                  kFlushFn = 0x80034D28u, kWaitFn = 0x800363B8u, kWaitEvent = 0x800360F8u, kChcr = 0x1F8010C8u;
    constexpr u32 kCommon = 0x8008B418u, kReverb = 0x8008B440u, kVoice = 0x8008B458u;
    reset_game();
    ctx.cop0[PSX_COP0_SR] &= ~1u;
    spu_init();
    let_run(0x80029228u);
    ASSERT_EQ(run(kManagerStart), 0x800725A8u);
    for (u32 f : {kDone, kWaitEvent, kReverbClearFn, kDeliverEventFn}) let_run(f);

    run(kStartUp);
    EXPECT_EQ(ctx.read16(kSpu + 0x1AA) & 0x8000u, 0x8000u) << "the SPU is on after the start-up";
    EXPECT_EQ(run(kDepthReq, {0, 0}), 0u);
    EXPECT_EQ(run(kOffReq), 0u);
    EXPECT_EQ(run(kTypeReq, {0}), 0u);
    EXPECT_EQ(run(kReverbClearFn, {0}), 0u) << "main's type-0 clear";
    EXPECT_EQ(std::vector<u8>(spu_get_ram() + 0x7FF80, spu_get_ram() + 0x80000), std::vector<u8>(0x80, 0));

    // The set-up, in the game's order, over marked SPU RAM at the top.
    std::memset(spu_get_ram() + 0x70000, 0xEE, 0x10000);
    run(kLibInit);
    EXPECT_EQ(run(kAllocInitFn, {128, kTableAt}), 128u);
    for (u32 a = kCommon; a < kCommon + 40; a += 4) poke32(a, 0);
    poke32(kCommon, 0xF);
    poke32(kCommon + 4, 0x3FFF3FFFu);
    run(kCommonFn, {kCommon});
    for (u32 a = kReverb; a < kReverb + 20; a += 4) poke32(a, 0);
    poke32(kReverb, 0x1F);
    poke32(kReverb + 4, 0x105);
    poke32(kReverb + 8, 0x70007000u);
    poke32(kReverb + 12, 0x7FFF);
    poke32(kReverb + 16, 0x3FFF);
    EXPECT_EQ(run(kReverbAttrFn, {kReverb}), 0u) << "type 5 with its clear";
    run(kDepthFn, {kReverb});
    run(kReserveFn, {1});
    EXPECT_EQ(run(kReverbSwitchFn, {1}), 1u);
    run(kFlushFn, {0});
    EXPECT_EQ(run(kReverbClearFn, {5}), 0u) << "the set-up's own fill of type 5's area";
    run(kFlushFn, {0});
    for (u32 a = kVoice; a < kVoice + 64; a += 4) poke32(a, 0);
    for (u32 v = 0; v < 24; ++v) {
        poke32(kVoice, 1u << v);
        poke32(kVoice + 4, 0xF);
        poke32(kVoice + 8, 0x15551555u);
        run(kVoiceAttrFn, {kVoice});
        run(kReverbModeFn, {1, 1u << v});
        run(kKeyFn, {0, 1u << v});
    }
    run(kFlushFn, {0});
    EXPECT_EQ(ctx.read16(kSpu + 0x180), 0x3FFFu);
    EXPECT_EQ(ctx.read16(kSpu + 0x182), 0x3FFFu);
    EXPECT_EQ(ctx.read16(kSpu + 0x184), 0x7000u);
    EXPECT_EQ(ctx.read16(kSpu + 0x186), 0x7000u);
    EXPECT_EQ(ctx.read16(kSpu + 0x1A2), 0xEC00u) << "type 5's work-area start";
    EXPECT_NE(ctx.read16(kSpu + 0x1AA) & 0x80u, 0u) << "reverb master enable";
    EXPECT_EQ(ctx.read16(kSpu + 0x198) | ctx.read16(kSpu + 0x19A) << 16, 0x00FFFFFFu) << "24 reverb bits";
    EXPECT_EQ(std::vector<u8>(spu_get_ram() + 0x76000, spu_get_ram() + 0x80000), std::vector<u8>(0xA000, 0))
        << "type 5's area cleared";
    EXPECT_EQ(spu_get_ram()[0x75FFF], 0xEE) << "nothing below it";

    // Every DMA 4 transfer the library started completed, and every wait of
    // a clear chunk returned.
    u32 started = 0;
    for (const IoWrite& w : g_mmio.writes)
        if (w.address == kChcr && (w.value & 0x01000000u) != 0) ++started;
    EXPECT_GT(started, 80u) << "type 7, type 0 and twice type 5 in chunks of 0x400";
    EXPECT_EQ(calls_to(kDone).size(), started);
    EXPECT_EQ(calls_to(kWaitEvent).size(), started);

    // A two-block sample, allocated, written in mode 1 and keyed on.
    std::vector<u8> sample = {0x00, 0x04};
    sample.insert(sample.end(), 14, 0x37);
    sample.insert(sample.end(), {0x00, 0x03});
    sample.insert(sample.end(), 14, 0xC9);
    put_bytes(kSample, sample);
    const u32 at = run(kAlloc, {(u32)sample.size()});
    ASSERT_EQ(at, 0x1010u);
    run(kMode, {1});
    EXPECT_EQ(run(kStart, {at}), at);
    EXPECT_EQ(run(kWriteData, {kSample, (u32)sample.size()}), (u32)sample.size());
    run(kWaitFn, {1});
    EXPECT_EQ(std::vector<u8>(spu_get_ram() + at, spu_get_ram() + at + sample.size()), sample);
    poke32(kVoice, 1u << 6);
    poke32(kVoice + 4, 0x93);
    poke32(kVoice + 8, 0x15551555u);
    put_bytes(kVoice + 0x14, {0x4E, 0x04});
    poke32(kVoice + 0x1C, at);
    run(kVoiceAttrFn, {kVoice});
    idle_frames(2);
    const u64 quiet = sounding_frames();
    run(kKeyFn, {1, 1u << 6});
    run(kFlushFn, {0});
    idle_frames(4);
    EXPECT_GT(sounding_frames(), quiet + 100) << "the mixed output sounds";
}

}  // namespace
}  // namespace game_test
