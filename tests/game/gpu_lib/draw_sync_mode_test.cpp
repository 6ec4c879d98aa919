// Draw sync, display mask and library mode on the harness: printf (the trace
// routine) played, the driver reset slot and the DMA callback setter played
// and recorded, the sync slot played with a result of its own, the GP1 slot
// and the byte fill run translated. Each case is re-entered at every block end.
#include <sstream>

#include "harness/game_machine.h"

namespace game_test {
namespace {

// Covers four short library calls: setting the queue mode, installing the draw sync callback,
// switching the display and waiting for drawing. Each test starts from a reset machine with a
// chosen trace level, runs the routine and checks its result, the library's state block, the GP1
// writes or the calls made. The played routines put values of their own in v0, so a routine that
// should return an old setting must carry it across those calls. Setup and run are kept as lambdas
// because every_block_end repeats them.
constexpr u32 kQueueModeSet = 0x8002AA78u, kCallbackSet = 0x8002AB2Cu, kDisplay = 0x8002AB8Cu, kSync = 0x8002AC24u;
constexpr u32 kPrintf = 0x8002797Cu, kDriverReset = 0x8002CEB0u, kDmaCallback = 0x80029308u, kSyncSlot = 0x8002CFECu;
constexpr u32 kQueueMode = 0x800742A1u, kLevel = 0x800742A2u, kCallback = 0x800742ACu, kDispEnv = 0x8007430Cu;
constexpr u32 kGp1 = 0x1F801814u;

class DrawSyncMode : public GameMachine {
protected:
    void poke8(u32 a, u32 v) { poke_bytes(a, {(u8)v}); }
    void start(u32 level) {
        reset_game();
        // A value no case expects as a result, so a leftover from the trace is noticed.
        play(kPrintf, [this](GameMachine&) { ctx.gpr[2] = 0x1234; });
        play(kDriverReset, [this](GameMachine&) { ctx.gpr[2] = 0; });
        play(kDmaCallback, [this](GameMachine&) { ctx.gpr[2] = 0; });
        // The low byte of the mode is echoed under a fixed upper half: mode 0xFFFFFFFE comes back
        // as 0xC0DE00FE. This proves both that the argument arrived and that the result was passed
        // on.
        play(kSyncSlot, [this](GameMachine&) { ctx.gpr[2] = 0xC0DE0000u | (ctx.gpr[4] & 0xFF); });
        poke8(kLevel, level);
        // The write log is global and outlives a fixture reset done by hand, so it is emptied last
        // and holds only what the case itself stores.
        g_mmio.writes.clear();
    }
    std::vector<std::vector<u32>> call_list() const {
        std::vector<std::vector<u32>> v;
        // Only the first two argument registers are kept; the others are not arguments these tests
        // care about.
        for (const GuestCall& k : calls) v.push_back({k.callee, k.a[0], k.a[1]});
        return v;
    }
    std::vector<u32> gp1() const {
        std::vector<u32> v;
        for (const IoWrite& w : g_mmio.writes)
            if (w.address == kGp1) v.push_back(w.value);
        return v;
    }
    std::string state() {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " sp=" << ctx.gpr[29] << " s0-s2=" << ctx.gpr[16] << "," << ctx.gpr[17]
          << "," << ctx.gpr[18] << " block=";
        // These 0x80 bytes hold the queue mode, the level, the callback and the display
        // environment, whose 20 bytes from 0x8007430C end exactly at 0x80074320.
        for (u8 b : bytes_at(0x800742A0u, 0x80074320u - 0x800742A0u)) s << (int)b << ",";
        s << " gp1=";
        for (u32 w : gp1()) s << w << ",";
        s << " calls=";
        for (const auto& c : call_list()) s << c[0] << "(" << c[1] << "," << c[2] << "),";
        return s.str();
    }
};

TEST_F(DrawSyncMode, QueueModeSet) {
    struct Case {
        const char* what;
        u32 level, old_mode, arg;
        bool changes;
        u32 stored;
    };
    // The stored mode is one byte but is compared with the full argument word. So 0x101 differs
    // from a stored 1 and resets the driver, yet the byte written is again 1. The trace depends on
    // the level alone and appears even when nothing changes.
    const Case cases[] = {
        {"the same mode at level 2 only traces", 2, 1, 1, false, 1},
        {"the same mode at level 0 does nothing", 0, 1, 1, false, 1},
        {"0x101 while 1: whole-word compare", 0, 1, 0x101, true, 1},
        {"0 while 1", 3, 1, 0, true, 0},
        {"1 while 0", 0, 0, 1, true, 1},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start(c.level);
            // Must follow start(), whose reset would otherwise come after the old mode was set.
            poke8(kQueueMode, c.old_mode);
        };
        auto go = [&] { run(kQueueModeSet, {c.arg}); };
        setup();
        go();
        // The previous mode is returned in every case, although the played reset and callback
        // setter leave 0 in v0 when the mode changes.
        EXPECT_EQ(v0(), c.old_mode) << c.what;
        EXPECT_EQ(ram8(kQueueMode), c.stored) << c.what;
        std::vector<std::vector<u32>> want;
        if (c.level >= 2) want.push_back({kPrintf, 0x8007B0C0u, c.arg});
        if (c.changes) {
            // The order is part of the check: the driver is reset with 1 first, then the callback
            // of DMA channel 2, the GPU's channel, is removed by passing 0.
            want.push_back({kDriverReset, 1, 0});
            want.push_back({kDmaCallback, 2, 0});
        }
        ASSERT_EQ(calls.size(), want.size()) << c.what;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(calls[i].callee, want[i][0]) << c.what << " call " << i;
            EXPECT_EQ(calls[i].a[0], want[i][1]) << c.what << " call " << i;
            // The reset's second register is not an argument; the 0 in want only fills the row.
            if (want[i][0] == kDriverReset) continue;
            EXPECT_EQ(calls[i].a[1], want[i][2]) << c.what << " call " << i;
        }
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(DrawSyncMode, CallbackSet) {
    for (u32 level : {0u, 2u}) {
        auto setup = [&] {
            start(level);
            // A nonzero old pointer, so that returning it and storing 0 can be told apart.
            poke32(kCallback, 0x80123450u);
        };
        auto go = [&] { run(kCallbackSet, {0}); };
        setup();
        go();
        EXPECT_EQ(v0(), 0x80123450u);
        EXPECT_EQ(ram32(kCallback), 0u) << "none installed";
        // Testing for nonzero is enough here because the loop uses only levels 0 and 2.
        const std::vector<std::vector<u32>> want =
            level ? std::vector<std::vector<u32>>{{kPrintf, 0x8007B0D4u, 0}} : std::vector<std::vector<u32>>{};
        EXPECT_EQ(call_list(), want);
        every_block_end("callback", setup, go, [&] { return state(); });
    }
}

TEST_F(DrawSyncMode, DisplayEnable) {
    struct Case {
        const char* what;
        u32 level;
        std::vector<u32> args;
        std::vector<u32> gp1;
        bool filled;
    };
    // GP1 command 03h turns the display off with bit 0 set and on with it clear. Argument 0
    // therefore sends 0x03000001 and any nonzero word 0x03000000, including 0x80000000, which a
    // test of the low bits or for a positive value would miss. The repeated 0 must be sent twice:
    // there is no check for an unchanged state.
    const Case cases[] = {
        {"0 twice", 0, {0, 0}, {0x03000001u, 0x03000001u}, true},
        {"2", 0, {2}, {0x03000000u}, false},
        {"0 at level 2", 2, {0}, {0x03000001u}, true},
        {"0x80000000 is on", 2, {0x80000000u}, {0x03000000u}, false},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            start(c.level);
            // Switching off overwrites the stored display environment with 0xFF and switching on
            // leaves it alone, so it first needs contents that are not 0xFF.
            for (u32 i = 0; i < 20; i += 4) poke32(kDispEnv + i, 0x11223344u);
            calls.clear();
        };
        auto go = [&] {
            for (u32 a : c.args) run(kDisplay, {a});
        };
        setup();
        go();
        EXPECT_EQ(v0(), kGp1) << c.what << ": the GP1 slot's result";
        EXPECT_EQ(gp1(), c.gp1) << c.what;
        std::vector<u8> env(20);
        // Guest memory is little-endian: the word 0x11223344 reads back as 0x44, 0x33, 0x22, 0x11.
        for (u32 i = 0; i < 20; ++i) env[i] = c.filled ? 0xFF : (u8)(0x11223344u >> (8 * (i & 3)));
        EXPECT_EQ(bytes_at(kDispEnv, 20), env) << c.what;
        u32 traces = 0;
        for (const GuestCall& k : calls) {
            // Other recorded calls may stand between the traces, so they are skipped and not
            // counted.
            if (k.callee != kPrintf) continue;
            ++traces;
            EXPECT_EQ(k.a[0], 0x8007B0F0u);
            // Comparing with the first argument is enough because a case with several arguments
            // repeats the same one.
            EXPECT_EQ(k.a[1], c.args[0]);
        }
        EXPECT_EQ(traces, c.level >= 2 ? c.args.size() : 0u) << c.what;
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << c.what;
        every_block_end(c.what, setup, go, [&] { return state(); });
    }
}

TEST_F(DrawSyncMode, DrawSyncPassesTheModeThrough) {
    struct Case {
        u32 level, mode;
    };
    // The last mode has its upper bits set, which shows that the whole word reaches the slot and
    // the trace, not just its low byte.
    for (const Case& c : {Case{0, 0}, Case{0, 1}, Case{2, 0xFFFFFFFEu}}) {
        auto setup = [&] { start(c.level); };
        auto go = [&] { run(kSync, {c.mode}); };
        setup();
        go();
        EXPECT_EQ(v0(), 0xC0DE0000u | (c.mode & 0xFF));
        ASSERT_EQ(calls.size(), c.level >= 2 ? 2u : 1u);
        // The slot comes last, after the trace if there is one, and its result is what the caller
        // gets.
        EXPECT_EQ(calls.back().callee, kSyncSlot);
        EXPECT_EQ(calls.back().a[0], c.mode);
        if (c.level >= 2) {
            EXPECT_EQ((std::vector<u32>{calls[0].a[0], calls[0].a[1]}), (std::vector<u32>{0x8007B104u, c.mode}));
        }
        every_block_end("sync", setup, go, [&] { return state(); });
    }
}

}  // namespace
}  // namespace game_test
