// The deferred register flush on the harness, and a deferred key on through
// the key routine followed by the flush.
#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

// Fills the ten pending halfwords and the flag word, runs the flush and checks which SPU registers
// are written, in what order, and what stays pending. Entry i of kPending belongs to register
// 0x188 + 2 * i. Bits 0 to 3 of kFlags mark the keys, pmon, non and eon as waiting.
constexpr u32 kFlush = 0x80034D28u, kFlags = 0x80079C88u, kMode = 0x80079CBCu, kKeyedOn = 0x80079C5Cu,
              kKeyedOnPending = 0x80079C84u, kPending = 0x8009E138u;

class SpuRegisterFlush : public SoundMachine {
protected:
    void pending() {
        const u16 v[10] = {0x0101, 0x0002, 0x0303, 0x0004, 0x0505, 0x0006, 0x0707, 0x0008, 0x0909, 0x000A};
        // Two entries share a word, the even one in the low half: entries 0 and 1 make 0x00020101.
        for (u32 i = 0; i < 10; i += 2) poke32(kPending + 2 * i, v[i] | (u32)v[i + 1] << 16);
    }
};

TEST_F(SpuRegisterFlush, Groups) {
    struct Case {
        const char* what;
        u32 request, flags, mode;
        std::vector<u32> regs;  // registers written, in order
        u32 v0, flags_after, keyed_on_after;
        bool keys_emptied;
    };
    // Request 0 asks for all four groups; otherwise the groups served are request & flags & 0xF.
    // For 0xC against 0x9 that is 0x8: v0 is 8 and the flags keep 0x1. Keys go last, and only in
    // mode 1 does kKeyedOn take over kKeyedOnPending.
    const Case cases[] = {
        {"nothing waits", 0, 0, 1, {}, 0, 0, 0x11, false},
        {"request 0x10", 0x10, 0xF, 1, {}, 0, 0xF, 0x11, false},
        {"pmon only, keys wait", 0x2, 0x3, 1, {0x190, 0x192}, 0x2, 0x1, 0x11, false},
        {"all four", 0, 0xF, 1, {0x190, 0x192, 0x194, 0x196, 0x198, 0x19A, 0x188, 0x18A, 0x18C, 0x18E}, 0xF, 0, 0x22,
         true},
        {"keys in immediate mode", 0x1, 0x1, 0, {0x188, 0x18A, 0x18C, 0x18E}, 0x1, 0, 0x11, true},
        {"eon and non asked, eon waits", 0xC, 0x9, 1, {0x198, 0x19A}, 0x8, 0x1, 0x11, false},
        {"flags above bit 3 ignored", 0, 0xF0, 1, {}, 0, 0xF0, 0x11, false},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            pending();
            poke32(kFlags, c.flags);
            poke32(kMode, c.mode);
            poke32(kKeyedOn, 0x11);
            poke32(kKeyedOnPending, 0x22);
        };
        auto go = [&] { run(kFlush, {c.request}); };
        setup();
        go();
        std::vector<u32> regs;
        for (const auto& [o, v] : spu_writes()) {
            regs.push_back(o);
            const u32 i = (o - 0x188) / 2;  // the pending entry of the register
            // Even entries hold (i + 1) * 0x101 and odd ones i + 1: register 0x194 is entry 6 and
            // must get 0x0707.
            EXPECT_EQ(v, i % 2 ? (i + 1) : (i + 1) * 0x101) << c.what << std::hex << " register " << o;
        }
        EXPECT_EQ(regs, c.regs) << c.what;
        EXPECT_EQ(v0(), c.v0) << c.what;
        EXPECT_EQ(ram32(kFlags), c.flags_after) << c.what;
        EXPECT_EQ(ram32(kKeyedOn), c.keyed_on_after) << c.what;
        EXPECT_EQ(ram32(kPending), c.keys_emptied ? 0u : 0x00020101u) << c.what;
        EXPECT_EQ(ram32(kPending + 4), c.keys_emptied ? 0u : 0x00040303u) << c.what;
        EXPECT_EQ(ram32(kPending + 8), 0x00060505u) << c.what << ": mask entries kept";
        every_block_end(c.what, setup, go, [&] { return state_text(kFlags, kFlags + 4) + state_text(kPending, kPending + 20); });
    }
}

TEST_F(SpuRegisterFlush, DeferredKeyOnThenFlush) {
    fresh({kKeyFn});
    poke32(kMode, 1);
    run(kKeyFn, {1, (1u << 0) | (1u << 17)});
    EXPECT_TRUE(spu_writes().empty());
    EXPECT_EQ(run(kFlush, {0}), 1u);
    // Voice 17 is bit 1 of the upper key-on register 0x18A; the two key-off registers are written
    // as well, with 0.
    EXPECT_EQ(spu_writes(), (std::vector<std::pair<u32, u32>>{{0x188, 1}, {0x18A, 2}, {0x18C, 0}, {0x18E, 0}}));
    EXPECT_EQ(ram32(kKeyedOn), (1u << 0) | (1u << 17));
    EXPECT_EQ(ram32(kKeyedOn), ram32(kKeyedOnPending));
}

}  // namespace
}  // namespace game_test
