// The controller block's set-up, start-up and shutdown run through the
// dispatcher over the stand-in text, with the controller library and the
// VBlank wait played and memset run; each case also left at every block end.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

constexpr u32 kSetup = 0x8001319Cu, kStart = 0x8001322Cu, kShutdown = 0x8001331Cu;
constexpr u32 kMemset = 0x8002785Cu, kVsync = 0x80029018u, kLibInit = 0x80037798u, kLibStart = 0x80037668u,
              kModeRequest = 0x80037208u, kLibStop = 0x80037734u;
constexpr u32 kGp = 0x8007B888u, kPointer = kGp + 0x1B4, kBlock = 0x8007F748u, kBlockSize = 0xD4;

class ControllerBlock : public GameMachine {
protected:
    void fresh() {
        reset_game();
        ctx.gpr[28] = kGp;
        put_bytes(kBlock, std::vector<u8>(kBlockSize, 0xAA));
        for (u32 callee : {kVsync, kLibInit, kLibStart, kLibStop})
            play(callee, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kModeRequest, [this](GameMachine&) { ctx.gpr[2] = 1; });
        let_run(kMemset);
    }
    u32 go(u32 entry, std::vector<u32> args = {}) {
        ctx.gpr[28] = kGp;
        return run(entry, std::move(args));
    }
    // The calls in order; without memset's when it is run rather than played
    // (a resume at its entry is seen as a second call there).
    std::string trace(bool with_memset = true) {
        std::ostringstream s;
        s << std::hex;
        for (const GuestCall& c : calls) {
            if (!with_memset && c.callee == kMemset) continue;
            s << c.callee << "(";
            if (c.callee == kMemset) s << c.a[0] << "," << c.a[1] << "," << c.a[2];
            if (c.callee == kVsync) s << c.a[0];
            if (c.callee == kLibInit) s << c.a[0] << "," << c.a[1];
            if (c.callee == kModeRequest) s << c.a[0] << "," << c.a[1] << "," << c.a[2];
            s << ") ";
        }
        return s.str();
    }
    // The block with each byte: '.' 0xAA, '0' zero, 'x' other.
    std::string block_map() {
        std::string m;
        for (u8 b : bytes_at(kBlock, kBlockSize)) m += b == 0xAA ? '.' : b == 0 ? '0' : 'x';
        return m;
    }
    // The expected map after the records and buffers are cleared.
    static std::string cleared_map() {
        std::string m(kBlockSize, '.');
        for (u32 r = 0; r < 4; ++r) {
            for (u32 i = 0x14; i <= 0x1D; ++i) m[32 * r + i] = '0';
            for (u32 i = 0x0C; i < 0x10; ++i) m[32 * r + i] = '0';
        }
        for (u32 i = 0x90; i < kBlockSize; ++i) m[i] = '0';
        return m;
    }
    static std::string clear_calls() {
        std::ostringstream s;
        s << std::hex;
        for (u32 r = 0; r < 4; ++r) s << kMemset << "(" << kBlock + 32 * r + 0x14 << ",0,a) ";
        s << kMemset << "(" << kBlock + 0x90 << ",0,22) " << kMemset << "(" << kBlock + 0xB2 << ",0,22) ";
        return s.str();
    }
};

TEST_F(ControllerBlock, SetUpStoresThePointerAndClearsOnTheLowHalfOfTheFlag) {
    const struct {
        const char* what;
        u32 flag;
        bool clears;
    } cases[] = {{"flag 1", 1, true}, {"flag 0x10000", 0x10000, false}, {"flag 0", 0, false}, {"flag 0x18000", 0x18000, true}};
    for (const auto& c : cases) {
        fresh();
        go(kSetup, {kBlock, c.flag});
        EXPECT_EQ(ram32(kPointer), kBlock) << c.what;
        EXPECT_EQ(block_map(), c.clears ? cleared_map() : std::string(kBlockSize, '.')) << c.what;
        EXPECT_EQ(trace(), c.clears ? clear_calls() : "") << c.what;
    }
}

TEST_F(ControllerBlock, StartUpStartsTheLibraryAndAsksEveryPortForItsMode) {
    fresh();
    go(kSetup, {kBlock, 0});
    go(kStart);
    std::ostringstream want;
    want << std::hex << kVsync << "(5) " << kLibInit << "(" << kBlock + 0x90 << "," << kBlock + 0xB2 << ") " << kVsync
         << "(5) " << kLibStart << "() " << kVsync << "(32) ";
    for (u32 port : {0x00, 0x01, 0x02, 0x03, 0x10, 0x11, 0x12, 0x13}) want << kModeRequest << "(" << port << ",0,3) ";
    EXPECT_EQ(trace(), want.str());
    std::string m(kBlockSize, '.');
    for (u32 i = 0x84; i < 0x88; ++i) m[i] = '0';  // multitap flag
    for (u32 r = 0; r < 4; ++r) m[32 * r + 0x18] = m[32 * r + 0x19] = '0';  // kind codes
    EXPECT_EQ(block_map(), m);
}

TEST_F(ControllerBlock, ShutdownStopsTheLibraryAndClearsTheRecords) {
    fresh();
    go(kSetup, {kBlock, 0});
    go(kShutdown);
    std::ostringstream want;
    want << std::hex << kVsync << "(5) " << kLibStop << "() ";
    EXPECT_EQ(trace(), want.str() + clear_calls());
    // Buttons, kind, actuator bytes and set-up flag read 0; the present flag,
    // actuator flag, test word and port code keep their values.
    EXPECT_EQ(block_map(), cleared_map());
    EXPECT_EQ(ram32(kPointer), kBlock) << "the pointer stays";
}

TEST_F(ControllerBlock, EveryBlockEndResumes) {
    const struct {
        const char* what;
        u32 entry, flag;
    } cases[] = {{"set-up", kSetup, 1}, {"start-up", kStart, 0}, {"shutdown", kShutdown, 0}};
    for (const auto& c : cases) {
        auto setup = [&] {
            fresh();
            poke32(kPointer, kBlock);
            calls.clear();
        };
        every_block_end(c.what, setup, [&] { go(c.entry, {kBlock, c.flag}); },
                        [&] { return trace(false) + block_map() + " sp=" + std::to_string(ctx.gpr[29]); });
    }
}

}  // namespace
}  // namespace game_test
