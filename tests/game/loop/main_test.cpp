// The game's main on the harness: its calls in order with their arguments,
// the stack it hands to the game's initialisation, the game-state record it
// clears and seeds and the global words it writes. The stack read and set and
// the block fill run translated; the other callees are played.
#include "loop/loop_fixture.h"

namespace game_test {
namespace {

constexpr u32 kCtors = 0x80028D30u, kIrqMgr = 0x800292A8u, kVsync = 0x80029018u, kDisplay = 0x8002AB8Cu,
              kGpuReset = 0x8002A8A8u, kDebugLevel = 0x8002AA1Cu, kFill = 0x8002ADA8u, kSoundStart = 0x80032E58u,
              kMainVol = 0x80032F38u, kRevOff = 0x80033068u, kRevType = 0x80032FC8u, kRevArea = 0x80035F58u,
              kGetSp = 0x80029008u, kSetSp = 0x80028FE8u, kMemset = 0x8002785Cu, kInit = 0x800181F0u,
              kLoop = 0x80019CA0u;
constexpr u32 kState = 0x8007F748u, kClearRect = 0x80082A08u;

class GameMain : public LoopMachine {
protected:
    u32 sp_at_init = 0, sp_at_loop = 0;
    void SetUp() override {
        LoopMachine::SetUp();
        play_silent({kCtors, kIrqMgr, kVsync, kDisplay, kGpuReset, kDebugLevel, kFill, kSoundStart, kMainVol,
                     kRevOff, kRevType, kRevArea});
        for (u32 f : {kGetSp, kSetSp, kMemset}) let_run(f);
        play(kInit, [this](GameMachine&) { sp_at_init = ctx.gpr[29]; });
        // The loop never returns; its double ends the run with a zero return
        // word where main's epilogue would read it on the new stack.
        play(kLoop, [this](GameMachine&) {
            sp_at_loop = ctx.gpr[29];
            poke32(ctx.gpr[29] + 24, 0);
        });
    }
    void prepare() {
        calls.clear();
        sp_at_init = sp_at_loop = 0;
        put_bytes(kState - 8, std::vector<u8>(472 + 24, 0xAA));
        put_bytes(kClearRect, std::vector<u8>(8, 0x55));
        for (u32 a : {0x8007B910u, 0x8007B8F0u, 0x8007B9A8u, 0x8007BA08u, 0x8007B924u, 0x8007B97Cu, 0x8007F99Cu})
            poke32(a, 0x77777777u);
        ctx.gpr[28] = kGp;
    }
};

TEST_F(GameMain, CallsInOrderStackAndSeeds) {
    prepare();
    run(kMain);
    struct Want {
        u32 callee;
        std::vector<u32> args;  // the arguments the callee takes
    };
    const std::vector<Want> want = {
        {kCtors, {}}, {kIrqMgr, {}}, {kVsync, {0}}, {kDisplay, {0}}, {kGpuReset, {0}}, {kGpuReset, {1}},
        {kGpuReset, {3}}, {kDebugLevel, {0}}, {kVsync, {0}}, {kDisplay, {0}}, {kFill, {kClearRect, 0, 0, 0}},
        {kSoundStart, {}}, {kMainVol, {0, 0}}, {kRevOff, {}}, {kRevType, {0}}, {kRevArea, {0}}, {kGetSp, {}},
        {kSetSp, {0x801FF000u}}, {kMemset, {kState, 0, 472}}, {kInit, {}}, {kLoop, {}},
    };
    ASSERT_EQ(calls.size(), want.size()) << dump_calls();
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(calls[i].callee, want[i].callee) << i;
        for (size_t k = 0; k < want[i].args.size(); ++k) EXPECT_EQ(calls[i].a[k], want[i].args[k]) << i << " a" << k;
    }
    EXPECT_EQ(sp_at_init, 0x801FF000u) << "the initialisation runs on the new stack";
    EXPECT_EQ(sp_at_loop, 0x801FF000u);
    EXPECT_EQ(ram32(0x8007B910u), 0x801FFF00u - 32) << "the stack pointer after main's prologue";
    // The clear rectangle.
    EXPECT_EQ(ram16(kClearRect), 0u);
    EXPECT_EQ(ram16(kClearRect + 2), 0u);
    EXPECT_EQ(ram16(kClearRect + 4), 320u);
    EXPECT_EQ(ram16(kClearRect + 6), 480u);
    // The record: exactly 472 bytes cleared, then the seeds.
    EXPECT_EQ(ram8(kState - 1), 0xAAu);
    EXPECT_EQ(ram8(0x8007F920u), 0xAAu) << "the prepared file name buffer is not cleared";
    for (u32 off = 0; off < 472; off += 4) {
        u32 want_word = 0;
        if (off == 0xE0) want_word = 1;
        if (off == 0xE8) want_word = 1800;
        if (off == 0xEC) want_word = 2;
        EXPECT_EQ(ram32(kState + off), want_word) << std::hex << "+0x" << off;
    }
    EXPECT_EQ(ram32(0x8007B8F0u), 0u);
    EXPECT_EQ(ram32(0x8007B9A8u), kState);
    EXPECT_EQ(ram32(0x8007BA08u), 0u) << "every load takes the CD path";
    EXPECT_EQ(ram32(0x8007B924u), 0u);
    EXPECT_EQ(ram32(0x8007B97Cu), 1u);
    EXPECT_EQ(ram16(0x8007F99Cu), 0u);
    EXPECT_EQ(ram16(0x8007F99Eu), 0u);
    // Three GPU resets with no VSync between them.
    size_t first = 0;
    while (calls[first].callee != kGpuReset) ++first;
    for (size_t i = first; i < first + 3; ++i) EXPECT_EQ(calls[i].callee, kGpuReset);
}

TEST_F(GameMain, LeftAtEveryBlockEnd) {
    const u32 n = every_block_end(
        "main", [this] { prepare(); }, [this] { run(kMain); },
        [this] {
            std::ostringstream o;
            for (const GuestCall& c : calls)
                if (c.callee != kGetSp && c.callee != kSetSp && c.callee != kMemset) o << std::hex << c.callee << ' ';
            return o.str() + dump(kState - 4, 480) + dump(kClearRect, 8) + std::to_string(ram32(0x8007B910u)) +
                   std::to_string(sp_at_init) + dump(0x8007B8F0u, 4) + dump(0x8007B97Cu, 4);
        });
    EXPECT_GE(n, 21u);
}

}  // namespace
}  // namespace game_test
