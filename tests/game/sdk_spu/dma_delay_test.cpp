// The SPU library's DMA priority, bus configuration, settle delay and DMA
// completion hook-up on the harness, against the real DMA control and memory
// control registers.
#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

// Calls each guest routine and checks the I/O writes it makes, in order, together with v0, sp and
// what it leaves on the stack. writes_to picks one register's values out of the shared log
// g_mmio.writes, so a test that presets a register through ctx has to clear that log before the
// run.
constexpr u32 kPriority = 0x80034538u, kDpcr = 0x1F8010F0u, kBusConfig = 0x1F801014u, kDmaChannelSet = 0x80029308u;

class SpuDmaDelay : public SoundMachine {
protected:
    std::vector<u32> writes_to(u32 address) const {
        std::vector<u32> out;
        for (const IoWrite& w : g_mmio.writes)
            if (w.address == address) out.push_back(w.value);
        return out;
    }
};

TEST_F(SpuDmaDelay, ChannelPriority) {
    struct Case {
        u32 a0, before;
        std::vector<u32> writes;
    };
    // Only bits 16-18 change, in two writes: first cleared, then set to 5 for a0 = 0 or to 3 for
    // the other values tried. 0x000B0000 goes to 0x00080000 and then 0x000D0000; bit 19, the
    // channel's enable, is kept.
    const Case cases[] = {
        {0, 0x000B0000u, {0x00080000u, 0x000D0000u}},
        {1, 0x000D0000u, {0x00080000u, 0x000B0000u}},
        {7, 0x12345678u, {0x12305678u, 0x12335678u}},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            ctx.write32(kDpcr, c.before);
            g_mmio.writes.clear();
        };
        auto go = [&] { run(kPriority, {c.a0}); };
        setup();
        go();
        EXPECT_EQ(writes_to(kDpcr), c.writes) << c.a0;
        EXPECT_EQ(v0(), 0x1F8010F0u) << "v0 holds the register's address";
        every_block_end("priority", setup, go, [&] { return state_text(0, 0); });
    }
}

TEST_F(SpuDmaDelay, BusConfiguration) {
    struct Case {
        u32 before;
        std::vector<u32> entries, writes;
    };
    // Bits 24-27 become 0 for writing and 2 for reading, and bit 29 is set. The first row runs
    // three entries on one register without a reset: going back from 0x22 to 0x20 shows that the
    // field is replaced, not just OR-ed in.
    const Case cases[] = {
        {0x0F0000FFu, {kBusWriteFn, kBusReadFn, kBusWriteFn}, {0x200000FFu, 0x220000FFu, 0x200000FFu}},
        {0xFFFFFFFFu, {kBusWriteFn}, {0xF0FFFFFFu}},
        {0xFFFFFFFFu, {kBusReadFn}, {0xF2FFFFFFu}},
    };
    for (const Case& c : cases) {
        fresh({kBusWriteFn, kBusReadFn});
        ctx.write32(kBusConfig, c.before);
        g_mmio.writes.clear();
        for (u32 e : c.entries) {
            run(e);
            EXPECT_EQ(v0(), ctx.read32(kBusConfig)) << "v0 = the value written";
        }
        EXPECT_EQ(writes_to(kBusConfig), c.writes) << std::hex << c.before;
    }
}

TEST_F(SpuDmaDelay, SettleDelayRunsSixtyRounds) {
    // 13 * 13^60, wrapping modulo 2^32 as the guest's 32-bit product does.
    u32 value = 13;
    for (int i = 0; i < 60; ++i) value *= 13;
    auto setup = [&] {
        fresh({kDelayFn});
        ctx.gpr[2] = 0x55;
    };
    auto go = [&] { run(kDelayFn); };
    setup();
    go();
    EXPECT_EQ(v0(), 0u);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u) << "sp restored";
    EXPECT_EQ(ram32(0x801FFF00u - 8), 60u) << "the round counter";
    EXPECT_EQ(ram32(0x801FFF00u - 4), value) << "the work value";
    EXPECT_TRUE(g_mmio.writes.empty());
    // Entered at the delay-slot piece, the counter is cleared there and the
    // rounds follow from the loop body.
    fresh({kDelayFn});
    // sp is given as already lowered by the 8-byte frame, which the routine still releases on
    // return.
    ctx.gpr[29] = 0x801FFEF8u;
    poke32(0x801FFEF8u, 0x77);
    poke32(0x801FFEFCu, 1);
    call(0x800345F0u);
    EXPECT_EQ(ram32(0x801FFEF8u), 60u);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    every_block_end("delay", setup, go, [&] { return state_text(0x801FFEF8u, 0x801FFF00u); });
}

TEST_F(SpuDmaDelay, CompletionRoutineHookUp) {
    auto setup = [&] {
        fresh({kSetDmaRoutineFn});
        play(kDmaChannelSet, [this](GameMachine&) { ctx.gpr[2] = 0x80011110u; });
    };
    auto go = [&] { run(kSetDmaRoutineFn, {0x80033F48u}); };
    setup();
    go();
    // The routine's own argument moves to a1, with DMA channel 4, the SPU's, in a0.
    EXPECT_EQ(distinct_calls_text(calls), "80029308(4,80033f48,0,0) ");
    EXPECT_EQ(v0(), 0x80011110u);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    every_block_end("hook-up", setup, go, [&] { return state_text(0, 0); });
}

}  // namespace
}  // namespace game_test
