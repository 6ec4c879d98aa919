// The voice routines on the real SPU after the sound start-up: a two-block
// sample written by the manual path, the voice attribute setter pointing a
// voice at it and the key routine starting it make the mixed output sound;
// a key off brings the voice's envelope level to 0.
#include "devices/spu/spu.h"
#include "runtime/cpu/cycles.h"
#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

constexpr u32 kManagerStart = 0x8002943Cu, kLibInitMode = 0x80033988u, kWrite = 0x8003432Cu, kDone = 0x80033F48u;
constexpr u32 kRecord = 0x80100100u, kSample = 0x80100000u, kLevelOut = 0x80100200u;
constexpr u32 kFrameCycles = 33868800u / 60u;

class VoicesOnTheRealSpu : public SoundMachine {
protected:
    void start() {
        fresh({kDeliverEventFn, kSetDmaRoutineFn, kDelayFn, kBusWriteFn, kBusReadFn, kReverbClearFn, kVoiceAttrFn,
               kKeyFn, kEnvelopeFn});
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

TEST_F(VoicesOnTheRealSpu, SetterAndKeyOnPlayASample) {
    start();
    // Two ADPCM blocks: a loud positive one that starts the loop, a negative
    // one that ends it and repeats.
    std::vector<u8> sample = {0x00, 0x04};
    sample.insert(sample.end(), 14, 0x55);
    sample.insert(sample.end(), {0x00, 0x03});
    sample.insert(sample.end(), 14, 0xBB);
    put_bytes(kSample, sample);
    poke32(0x80079CE8u, 0x1010 >> 3);  // transfer start, 8-byte units
    poke32(0x80079CECu, 1);            // by the CPU
    EXPECT_EQ(run(kWrite, {kSample, (u32)sample.size()}), (u32)sample.size());
    EXPECT_EQ(std::vector<u8>(spu_get_ram() + 0x1010, spu_get_ram() + 0x1030), sample);

    // The record of the game's sound-effect request for voice 6.
    poke32(kRecord + 0x00, 1u << 6);
    poke32(kRecord + 0x04, 0x93);
    put_bytes(kRecord + 0x08, {0xFF, 0x3F, 0xFF, 0x3F});
    put_bytes(kRecord + 0x14, {0x00, 0x10});
    poke32(kRecord + 0x1C, 0x1010);
    run(kVoiceAttrFn, {kRecord});
    const u32 voice = kSpu + 0x60;
    EXPECT_EQ(ctx.read16(voice + 0), 0x3FFFu);
    EXPECT_EQ(ctx.read16(voice + 2), 0x3FFFu);
    EXPECT_EQ(ctx.read16(voice + 4), 0x1000u);
    EXPECT_EQ(ctx.read16(voice + 6), 0x202u);

    // Main volume (the common attributes are not the subject here).
    ctx.write16(kSpu + 0x180, 0x3FFF);
    ctx.write16(kSpu + 0x182, 0x3FFF);
    idle_frames(2);
    const u64 quiet = sounding_frames();
    run(kKeyFn, {1, 1u << 6});
    idle_frames(4);
    EXPECT_GT(sounding_frames(), quiet + 100) << "the mixed output sounds";
    run(kEnvelopeFn, {6, kLevelOut});
    EXPECT_NE(v0(), 0u) << "the voice's envelope is up";

    run(kKeyFn, {0, 1u << 6});
    idle_frames(4);
    run(kEnvelopeFn, {6, kLevelOut});
    EXPECT_EQ(v0(), 0u) << "released";
    EXPECT_EQ(ram32(kLevelOut) & 0xFFFFu, 0u);
}

}  // namespace
}  // namespace game_test
