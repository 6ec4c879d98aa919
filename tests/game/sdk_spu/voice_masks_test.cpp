// The noise and reverb voice masks on the harness: set, clear, replace and
// query of the register pairs, immediate (register reads scripted, writes
// logged) and deferred (the pending image and its flag bits).
#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

// Checks two guest routines that share one calling form, a mode and a 24-bit voice mask, on a pair
// of halfword registers each. Modes 1, 0 and 8 set, clear and replace; the other modes tested only
// report the current mask. Every case returns the resulting mask in v0 with bits 24-31 dropped.
// Where an update lands depends on the words at kMode and kFlags: with both 0 it goes to the
// registers, with both 1 to an image in RAM.
constexpr u32 kMode = 0x80079CBCu, kFlags = 0x80079C88u, kNonLow = 0x8009E144u, kEonLow = 0x8009E148u;

class SpuVoiceMasks : public SoundMachine {};

TEST_F(SpuVoiceMasks, ImmediateUpdates) {
    struct Case {
        const char* what;
        u32 fn, mode, mask, low, high;  // the pair as the SPU holds it
        std::vector<std::pair<u32, u32>> writes;
        u32 v0;
    };
    const u32 non = 0x194, eon = 0x198;
    // Set and clear keep the high register's upper byte, replace zeroes it. Clearing 0xFF0F0003
    // turns 0x12FF into 0x12F0, so mask bits 24-31 have no effect, while replacing with all ones
    // leaves 0x00FF where 0xAB00 was. An update with an empty mask still writes both halves back.
    const Case cases[] = {
        {"set voice 0", kNoiseModeFn, 1, 0x000001, 0x1230, 0xAB05, {{non, 0x1231}, {non + 2, 0xAB05}}, 0x051231},
        {"set voice 23", kReverbModeFn, 1, 0x800000, 0x0001, 0x0000, {{eon, 0x0001}, {eon + 2, 0x0080}}, 0x800001},
        {"clear 0, 1, 16-19", kNoiseModeFn, 0, 0xFF0F0003u, 0xFFFF, 0x12FF, {{non, 0xFFFC}, {non + 2, 0x12F0}},
         0xF0FFFC},
        {"replace with all", kReverbModeFn, 8, 0xFFFFFFFFu, 0x1234, 0xAB00, {{eon, 0xFFFF}, {eon + 2, 0x00FF}}, 0xFFFFFF},
        {"replace drops bits 8-15", kNoiseModeFn, 8, 0x00120034, 0x1111, 0xFF11, {{non, 0x0034}, {non + 2, 0x0012}},
         0x120034},
        {"set nothing", kReverbModeFn, 1, 0, 0x4321, 0x7788, {{eon, 0x4321}, {eon + 2, 0x7788}}, 0x884321},
        {"mode 2", kNoiseModeFn, 2, 0xFFFF, 0x4321, 0x7788, {}, 0x884321},
        {"mode 7", kReverbModeFn, 7, 0xFFFF, 0x4321, 0x7788, {}, 0x884321},
        {"mode 9", kNoiseModeFn, 9, 0xFFFF, 0x4321, 0x7788, {}, 0x884321},
        {"mode -1", kReverbModeFn, (u32)-1, 0xFFFF, 0x4321, 0x7788, {}, 0x884321},
    };
    for (const Case& c : cases) {
        // The low halfword holds voices 0-15 and the one two bytes above it voices 16-23.
        const u32 pair = c.fn == kNoiseModeFn ? non : eon;
        auto setup = [&] {
            fresh({kNoiseModeFn, kReverbModeFn, kNoiseGetFn, kReverbGetFn});
            answer(kSpu + pair, c.low);
            answer(kSpu + pair + 2, c.high);
        };
        auto go = [&] { run(c.fn, {c.mode, c.mask}); };
        setup();
        go();
        EXPECT_EQ(spu_writes(), c.writes) << c.what;
        EXPECT_EQ(v0(), c.v0) << c.what;
        // An immediate update must leave no pending bit behind.
        EXPECT_EQ(ram32(kFlags), 0u) << c.what;
        every_block_end(c.what, setup, go, [&] { return state_text(0, 0); });
    }
}

TEST_F(SpuVoiceMasks, Reads) {
    fresh({kNoiseGetFn, kReverbGetFn});
    answer(kSpu + 0x194, 0x1234);
    // The upper byte 0xAB must not reach the result: 0x56 << 16 | 0x1234 = 0x561234.
    answer(kSpu + 0x196, 0xAB56);
    answer(kSpu + 0x198, 0x8000);
    answer(kSpu + 0x19A, 0x0101);
    EXPECT_EQ(run(kNoiseGetFn), 0x561234u);
    EXPECT_EQ(run(kReverbGetFn), 0x018000u);
    EXPECT_TRUE(spu_writes().empty());
}

TEST_F(SpuVoiceMasks, DeferredUpdatesWorkOnThePendingImage) {
    struct Case {
        const char* what;
        u32 fn, mode, mask, low, high, low_after, high_after, flags_after, v0;
    };
    // The old flag bit 0x1 stays and an update adds 0x4 for noise or 0x8 for reverb, even when its
    // mask is empty; a query adds neither. For the first case the image 0x01000001 | 0x010002 is
    // 0x01010003, returned as 0x010003.
    const Case cases[] = {
        {"noise set", kNoiseModeFn, 1, 0x010002, 0x0001, 0x0100, 0x0003, 0x0101, 0x4 | 0x1, 0x010003},
        {"reverb clear", kReverbModeFn, 0, 0x010002, 0x0003, 0x0001, 0x0001, 0x0000, 0x8 | 0x1, 0x000001},
        {"reverb replace", kReverbModeFn, 8, 0xFF00FF, 0x1111, 0x2222, 0x00FF, 0x00FF, 0x8 | 0x1, 0xFF00FF},
        {"noise set nothing", kNoiseModeFn, 1, 0, 0x5, 0x6, 0x5, 0x6, 0x4 | 0x1, 0x060005},
        {"noise query", kNoiseModeFn, 3, 0xFF, 0x5, 0x6, 0x5, 0x6, 0x1, 0x060005},
    };
    for (const Case& c : cases) {
        const u32 image = c.fn == kNoiseModeFn ? kNonLow : kEonLow;
        auto setup = [&] {
            fresh({kNoiseModeFn, kReverbModeFn, kNoiseGetFn, kReverbGetFn});
            poke32(kMode, 1);
            poke32(kFlags, 1);
            poke32(image, c.low | c.high << 16);
            // A decoy: a routine that took the registers instead of the image would bring 0x7777
            // into v0 or the image.
            answer(kSpu + 0x194, 0x7777);
            answer(kSpu + 0x198, 0x7777);
        };
        auto go = [&] { run(c.fn, {c.mode, c.mask}); };
        setup();
        go();
        EXPECT_TRUE(spu_writes().empty()) << c.what << ": the SPU is not touched";
        EXPECT_EQ(ram32(image), c.low_after | c.high_after << 16) << c.what;
        EXPECT_EQ(ram32(kFlags), c.flags_after) << c.what;
        EXPECT_EQ(v0(), c.v0) << c.what;
        every_block_end(c.what, setup, go, [&] { return state_text(kFlags, kFlags + 4) + state_text(image, image + 4); });
    }
    // The read wrappers keep reporting the registers.
    fresh({kNoiseGetFn});
    poke32(kMode, 1);
    // Differs from the scripted register, so a wrapper that read the image would return 0x010001
    // instead of 0x7777.
    poke32(kNonLow, 0x00010001u);
    answer(kSpu + 0x194, 0x7777);
    EXPECT_EQ(run(kNoiseGetFn), 0x7777u);
}

}  // namespace
}  // namespace game_test
