// The reverb register block writer on the harness: the registers a write mask
// selects receive the record's halfwords unchanged, in register order; every
// case also resumed at each of its block ends.
#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

constexpr u32 kBlockWriterFn = 0x80035958u, kRecord = 0x80100100u;

class ReverbRegisters : public SoundMachine {
protected:
    static u32 value(u32 k) { return k == 5 ? 0xFFFFu : 0x8000u + 0x101u * k; }
    void setup(u32 mask) {
        fresh();
        poke32(kRecord, mask);
        for (u32 k = 0; k < 32; ++k) put_bytes(kRecord + 4 + 2 * k, {(u8)value(k), (u8)(value(k) >> 8)});
    }
    static std::vector<std::pair<u32, u32>> stores(std::vector<u32> ks) {
        std::vector<std::pair<u32, u32>> out;
        for (u32 k : ks) out.push_back({0x1C0 + 2 * k, value(k)});
        return out;
    }
};

TEST_F(ReverbRegisters, MaskSelectsTheRegisters) {
    std::vector<u32> all;
    for (u32 k = 0; k < 32; ++k) all.push_back(k);
    struct Case {
        u32 mask;
        std::vector<u32> ks;
    };
    const Case cases[] = {
        {0, all}, {0xFFFFFFFFu, all}, {0x1, {0}}, {0x80000000u, {31}}, {0x00010001u, {0, 16}},
        {0x40008000u, {15, 30}}, {0x00000020u, {5}},
    };
    for (const Case& c : cases) {
        auto prepare = [&] { setup(c.mask); };
        auto go = [&] { run(kBlockWriterFn, {kRecord}); };
        prepare();
        go();
        EXPECT_EQ(spu_writes(), stores(c.ks)) << std::hex << c.mask;
        EXPECT_EQ(ctx.gpr[4], kRecord) << "a0 unchanged";
        EXPECT_EQ(ctx.gpr[5], c.mask) << "a1 holds the mask";
        EXPECT_EQ(ctx.gpr[6], c.mask == 0 ? 1u : 0u);
        every_block_end("register block", prepare, go, [&] {
            std::ostringstream s;
            s << state_text(0, 0) << std::hex << " a1=" << ctx.gpr[5] << " a2=" << ctx.gpr[6];
            for (const auto& [o, v] : spu_writes()) s << " " << o << ":" << v;
            return s.str();
        });
    }
}

// The piece at bit 31's delay slot, entered at its own row, runs the second
// test: the sign of a1 decides the store.
TEST_F(ReverbRegisters, DelaySlotPieceRunsTheLastTest) {
    for (u32 a1 : {0x80000000u, 0x7FFFFFFFu}) {
        setup(0);
        run(0x80035E00u, {kRecord, a1, 0});
        EXPECT_EQ(spu_writes(), a1 >> 31 ? stores({31}) : stores({})) << std::hex << a1;
    }
}

}  // namespace
}  // namespace game_test
