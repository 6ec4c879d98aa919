// The sequencer tick on modules made by the tests, loaded by the shell's
// loader into the real SPU and stepped tick by tick: note starts (volume,
// start address, key-on, pitch), row and position flow, requests, the pattern
// delay, and modules that would divide by zero or run past the tables.
#include <gtest/gtest.h>

#include <set>

#include "bios/shell/music_machine.h"

namespace bios_test {
namespace {

constexpr u32 kModule = 0x80100000u;
constexpr u32 kTickFn = 0x800333C4u;

class MusicSequencer : public MusicMachine {
protected:
    void load(Module& m) {
        poke_bytes(kModule, m.bytes());
        ASSERT_NE(run(kLoadEntry, kModule), 0u);
        spu_event_reset();
    }
    void tick() { run(kTickFn); }
    // Voices keyed on since the last call.
    std::set<u32> keyed() {
        std::vector<SpuEvent> ev(4096);
        const u32 n = spu_event_get(ev.data(), (u32)ev.size());
        std::set<u32> out;
        for (u32 i = 0; i < n; ++i)
            if (ev[i].kind == SPU_EV_KEYON) out.insert(ev[i].v);
        spu_event_reset();
        return out;
    }
};

TEST_F(MusicSequencer, ANoteStartsItsVoice) {
    Module m;
    m.lengths[0] = 0x40;
    m.volume[0] = 40;
    m.at(0, 0, 2) = {1, 428, 0, 0};
    load(m);
    tick();  // the first tick reads row 0
    EXPECT_EQ(ram32(kRow), 1u);
    EXPECT_EQ(voice_reg(2, 0), (0x0001FC00u * 10240u) >> 16);  // level 10240 under the master volume
    EXPECT_EQ(voice_reg(2, 2), (0x0001FC00u * 10240u) >> 16);
    EXPECT_EQ(voice_reg(2, 6), 0x0202u);
    EXPECT_EQ(voice_reg(2, 4), 769u);
    EXPECT_EQ(keyed(), std::set<u32>{2});
    EXPECT_EQ(ram16(kChannels + 32), 12u);       // note: row 0, entry 12
    EXPECT_EQ(ram16(kChannels + 32 + 2), 428u);  // period
    EXPECT_EQ(ram8(kChannels + 32 + 7), 40u);    // volume
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    for (int i = 0; i < 5; ++i) tick();  // ticks 1..5 read no row
    EXPECT_EQ(ram32(kRow), 1u);
    EXPECT_TRUE(keyed().empty());
}

TEST_F(MusicSequencer, PitchesFollowThePeriodTable) {
    const struct {
        u32 period, pitch;
    } cases[] = {{428, 769}, {856, 384}, {214, 1539}, {113, 2915}};
    for (const auto& c : cases) {
        Module m;
        m.lengths[0] = 0x40;
        m.at(0, 0, 0) = {1, c.period, 0, 0};
        load(m);
        tick();
        EXPECT_EQ(voice_reg(0, 4), c.pitch) << c.period;
    }
}

TEST_F(MusicSequencer, ChannelSeventeenKeysTheHighHalf) {
    Module m;
    m.signature = "HM18";
    m.channels = 18;
    m.lengths[0] = 0x40;
    m.at(0, 0, 17) = {1, 428, 0, 0};
    load(m);
    tick();
    EXPECT_EQ(keyed(), std::set<u32>{17});
    EXPECT_EQ(voice_reg(17, 4), 769u);
}

TEST_F(MusicSequencer, RowsAndPositionsMoveOnAndWrap) {
    Module m;
    m.song_length = 2;
    m.patterns = 2;
    m.order[0] = 1;
    m.order[1] = 0;
    load(m);
    EXPECT_EQ(ram32(kPattern), 1u);
    for (u32 r = 0; r < 64 * 6; ++r) tick();
    EXPECT_EQ(ram32(kPosition), 1u);
    EXPECT_EQ(ram32(kPattern), 0u);
    EXPECT_EQ(ram32(kRow), 0u);
    for (u32 r = 0; r < 64 * 6; ++r) tick();
    EXPECT_EQ(ram32(kPosition), 0u);  // after the last position, position 0 again
    EXPECT_EQ(ram32(kPattern), 1u);
    tick();
    EXPECT_EQ(ram32(kRowPointer), kModule + 1084 + 4 * 64 * 4);
}

TEST_F(MusicSequencer, RequestsAreHonouredAtTheNextRow) {
    Module m;
    m.song_length = 4;
    m.patterns = 4;
    for (u32 i = 0; i < 4; ++i) m.order[i] = (u8)(3 - i);
    load(m);
    tick();  // row 0
    const struct {
        u32 jump, target, brk, param, position, row;
    } cases[] = {
        {1, 2, 0, 0, 2, 0},     // a jump: the target from row 0
        {1, 9, 0, 0, 0, 0},     // a target not below the song length: position 0
        {0, 0, 1, 0x16, 0, 16}, // a break posted between rows: the same position from row 16
        {1, 2, 1, 0x16, 3, 16}, // both: target + 1 from row 16
        {0, 0, 1, 0x70, 0, 0},  // a row of 70: row 0
    };
    for (const auto& c : cases) {
        set_words(kPattern, {3, 0});  // pattern 3 at position 0
        set_words(kJumpTarget, {c.target, c.jump, c.param, c.brk});
        set_words(kTick, {5});
        tick();
        EXPECT_EQ(ram32(kPosition), c.position) << c.target << " " << c.param;
        EXPECT_EQ(ram32(kRow), c.row + 1) << c.target << " " << c.param;
        EXPECT_EQ(ram32(kPattern), 3 - c.position);
        EXPECT_EQ(ram32(kJumpPending), 0u);
        EXPECT_EQ(ram32(kBreakPending), 0u);
    }
}

TEST_F(MusicSequencer, APatternDelayHoldsTheRow) {
    Module m;
    load(m);
    tick();
    poke_bytes(kPatternDelay, {2});
    for (u32 i = 0; i < 5 + 12; ++i) tick();  // the rest of row 0, then two held row times
    EXPECT_EQ(ram32(kRow), 1u);
    EXPECT_EQ(ram8(kPatternDelay), 0u);
    for (u32 i = 0; i < 6; ++i) tick();
    EXPECT_EQ(ram32(kRow), 2u);
}

TEST_F(MusicSequencer, ZeroDivisorCasesPlayOn) {
    Module m;
    m.lengths[0] = 0x40;
    m.at(0, 0, 0) = {1, 428, 3, 4};  // tone portamento on a fresh channel: period 0
    m.at(0, 0, 1) = {1, 428, 5, 0};
    m.at(0, 0, 2) = {1, 999, 0, 0};  // a period outside row 0: the clamped first entry
    load(m);
    spu_set(0x1C04u, 0x1234u);
    tick();
    EXPECT_EQ(voice_reg(0, 4), 0x1234u);  // pitch left unwritten
    EXPECT_EQ(keyed(), std::set<u32>{2});
    EXPECT_EQ(voice_reg(2, 4), 384u);  // entry 0: period 856
    EXPECT_EQ(ram32(kRow), 1u);
}

TEST_F(MusicSequencer, AnOversizedModuleStaysInsideItsTables) {
    Module m;
    m.signature = "HM30";
    m.channels = 30;
    m.song_length = 200;
    m.lengths[0] = 0x40;
    m.finetune[0] = 20;
    for (u32 c = 0; c < 30; ++c) m.at(0, 0, c) = {c == 5 ? 40u : 1u, 113, 0, 0};
    load(m);
    EXPECT_EQ(ram32(kChannelCount), 30u);
    const Snapshot before = snapshot(0x80030000u, 0x80045088u);
    tick();
    const Snapshot after = snapshot(0x80030000u, 0x80045088u);
    const std::set<u32> k = keyed();
    EXPECT_EQ(k.size(), 24u);
    EXPECT_EQ(*k.rbegin(), 23u);
    // Only the player's words and the 24 channel records changed.
    for (u32 a = 0; a < before.ram.size(); ++a) {
        const u32 addr = 0x80030000u + a;
        if (before.ram[a] == after.ram[a]) continue;
        const bool state = addr >= 0x80043D4Cu && addr < 0x80043D8Cu;
        const bool records = addr >= kChannels && addr < kChannels + 24 * 16;
        EXPECT_TRUE(state || records) << std::hex << addr;
    }
    // Finetune 20 uses its low nibble (4): note 36 x 4 + 35.
    EXPECT_EQ(ram16(kChannels), 36u * 4 + 35);
    EXPECT_EQ(ram8(kChannels + 16 * 5 + 8), 0u);  // sample 40 counts as none
}

}  // namespace
}  // namespace bios_test
