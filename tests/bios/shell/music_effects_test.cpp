// The music player's effects on modules made by the tests, loaded by the
// shell's loader into the real SPU and stepped tick by tick through the
// sequencer tick: the row handlers (set-ups, volume, fine slides, finetune,
// speed and tempo), the song's course (jumps, breaks, loops, delays) and the
// per-tick pass (arpeggio, portamentos, vibrato, tremolo, slides, retrigger,
// note cut), and modules whose effects would divide by zero or index past
// the period table.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "bios/shell/music_machine.h"

namespace bios_test {
namespace {

// Guest RAM address where each test places its module image. row_read also subtracts it to turn
// the sequencer's row pointer back into a file offset.
constexpr u32 kModule = 0x80100000u;
// Guest entry point of the sequencer tick. One call is one tick, which either starts a row or runs
// the per-tick pass over the channels.
constexpr u32 kTickFn = 0x800333C4u;

// Record fields of channel c.
constexpr u32 rec(u32 c, u32 off) { return kChannels + 16 * c + off; }
// Byte offsets in a 16-byte channel record. Note, period, target and offset are halfwords, so they
// go through ram16 and poke16. The fields from kPortaSpeed to kTremCtl and kWaveCtl are single
// bytes. For example, rec(2, kPeriod) is kChannels + 34.
enum : u32 { kNote = 0, kPeriod = 2, kTarget = 4, kPortaSpeed = 6, kVolume = 7, kSample = 8, kVibPos = 9,
             kTremPos = 10, kVibCtl = 11, kTremCtl = 12, kWaveCtl = 13, kOffset = 14 };

// A voice volume register for a level under the built-in master volume (127/64).
constexpr u32 vol_reg(u32 level) { return (0x0001FC00u * level) >> 16; }

// Base fixture. A test builds a Module, calls load, presets record bytes and then steps ticks,
// reading results back from guest RAM, voice registers and SPU events. Presets have to come after
// load, which sets up the player's state anew.
class MusicEffects : public MusicMachine {
protected:
    // Copies the image to guest RAM and runs the guest loader, which must return non-zero. The SPU
    // event log is emptied afterwards, so keyed() reports key-ons from the ticks alone.
    void load(Module& m) {
        poke_bytes(kModule, m.bytes());
        ASSERT_NE(run(kLoadEntry, kModule), 0u);
        spu_event_reset();
    }
    void tick() { run(kTickFn); }
    void ticks(u32 n) {
        for (u32 i = 0; i < n; ++i) tick();
    }
    // Voices keyed on since the last call.
    std::set<u32> keyed() {
        // Room for 4096 events per call. The log is reset before returning, so a second call
        // without a tick between yields an empty set, and a call made just to discard its result
        // serves to drain old key-ons.
        std::vector<SpuEvent> ev(4096);
        const u32 n = spu_event_get(ev.data(), (u32)ev.size());
        std::set<u32> out;
        for (u32 i = 0; i < n; ++i)
            if (ev[i].kind == SPU_EV_KEYON) out.insert(ev[i].v);
        spu_event_reset();
        return out;
    }
    void poke16(u32 a, u32 v) { poke_bytes(a, {(u8)v, (u8)(v >> 8)}); }
    void poke8(u32 a, u32 v) { poke_bytes(a, {(u8)v}); }
    // The halfword is sign-extended because a fine slide can take a period below zero: 10 less 15
    // must read back as -5, not 65531.
    s32 period(u32 c) const { return (s16)ram16(rec(c, kPeriod)); }
    // Pattern and row that the last row start read, from music_row_pointer.
    std::pair<u32, u32> row_read(u32 channels) const {
        // A module header takes 1084 bytes and a note cell 4, so the quotient is a row number
        // counted from the first pattern. With 4 channels, a pointer 1104 bytes past the header
        // gives 1104 / 4 / 4 = 69, which is pattern 1, row 5.
        const u32 n = (ram32(kRowPointer) - kModule - 1084) / 4 / channels;
        return {n / 64, n % 64};
    }
};

// Makes inherited helpers public. The case lambdas reach the fixture through a RowHandlers
// reference, and C++ refuses protected access through a base-class reference even inside a test
// derived from it.
class RowHandlers : public MusicEffects {
public:
    using MusicEffects::period;
    using MusicEffects::poke16;
    using MusicEffects::poke8;
    using MusicMachine::ram16;
    using MusicMachine::voice_reg;
    using BiosMachine::ram32;
    using BiosMachine::ram8;
    using ShellMachine::set_words;
};

// One row with one note on channel 0, read by the first tick after the load;
// record bytes preset before it.
struct RowCase {
    const char* name;
    Note note;
    // Runs after load and before the tick, so it can plant the record values that the row handler
    // must change or keep.
    std::function<void(RowHandlers&)> preset;
    // Runs after the single tick that reads row 0, before any per-tick pass has run.
    std::function<void(RowHandlers&)> check;
};


TEST_F(RowHandlers, EachHandlerDoesItsRowWork) {
    // Vibrato and tremolo parameters are speed then depth, but the record byte holds depth in the
    // high nibble and speed in the low one. A zero nibble keeps the old half: from 0x55, 4A0 gives
    // 0x5A, 40B gives 0xB5, 4AB gives 0xBA and 400 leaves 0x55.
    const std::vector<RowCase> cases = {
        {"3 with parameter 0 and a note", {1, 428, 3, 0x00},
         [](RowHandlers& m) { m.poke8(rec(0, kPortaSpeed), 9); },
         [](RowHandlers& m) {
             // Parameter 0 keeps the stored speed of 9, while the note's period becomes the slide
             // target.
             EXPECT_EQ(m.ram8(rec(0, kPortaSpeed)), 9u);
             EXPECT_EQ(m.ram16(rec(0, kTarget)), 428u);
         }},
        {"310 without a note", {0, 0, 3, 0x10},
         [](RowHandlers& m) { m.poke16(rec(0, kTarget), 500); },
         [](RowHandlers& m) {
             // The parameter becomes the speed (0x10 = 16), and a row without a note must leave
             // the earlier target of 500 standing.
             EXPECT_EQ(m.ram8(rec(0, kPortaSpeed)), 16u);
             EXPECT_EQ(m.ram16(rec(0, kTarget)), 500u);
         }},
        {"4A0", {0, 0, 4, 0xA0}, [](RowHandlers& m) { m.poke8(rec(0, kVibCtl), 0x55); },
         [](RowHandlers& m) { EXPECT_EQ(m.ram8(rec(0, kVibCtl)), 0x5Au); }},
        {"40B", {0, 0, 4, 0x0B}, [](RowHandlers& m) { m.poke8(rec(0, kVibCtl), 0x55); },
         [](RowHandlers& m) { EXPECT_EQ(m.ram8(rec(0, kVibCtl)), 0xB5u); }},
        {"4AB", {0, 0, 4, 0xAB}, [](RowHandlers& m) { m.poke8(rec(0, kVibCtl), 0x55); },
         [](RowHandlers& m) { EXPECT_EQ(m.ram8(rec(0, kVibCtl)), 0xBAu); }},
        {"400", {0, 0, 4, 0x00}, [](RowHandlers& m) { m.poke8(rec(0, kVibCtl), 0x55); },
         [](RowHandlers& m) { EXPECT_EQ(m.ram8(rec(0, kVibCtl)), 0x55u); }},
        {"7AB", {0, 0, 7, 0xAB}, [](RowHandlers& m) { m.poke8(rec(0, kTremCtl), 0x55); },
         [](RowHandlers& m) {
             // Tremolo has its own control byte. Earlier cases poked 0x55 into the vibrato byte of
             // this same record, so the 0 below also requires that loading the module cleared it.
             EXPECT_EQ(m.ram8(rec(0, kTremCtl)), 0xBAu);
             EXPECT_EQ(m.ram8(rec(0, kVibCtl)), 0u);
         }},
        {"70B", {0, 0, 7, 0x0B}, [](RowHandlers& m) { m.poke8(rec(0, kTremCtl), 0x55); },
         [](RowHandlers& m) { EXPECT_EQ(m.ram8(rec(0, kTremCtl)), 0xB5u); }},
        {"920", {0, 0, 9, 0x20}, [](RowHandlers&) {},
         [](RowHandlers& m) { EXPECT_EQ(m.ram16(rec(0, kOffset)), 4096u); }},
        {"900 keeps the offset", {0, 0, 9, 0x00}, [](RowHandlers& m) { m.poke16(rec(0, kOffset), 0x1234); },
         [](RowHandlers& m) { EXPECT_EQ(m.ram16(rec(0, kOffset)), 0x1234u); }},
        {"C40 (master volume 1.0)", {0, 0, 0xC, 0x40}, [](RowHandlers& m) { m.set_words(kMasterVolume, {0x10000}); },
         [](RowHandlers& m) {
             // A level is the volume times 256, scaled by a 16.16 master volume. At 0x10000 (1.0),
             // volume 64 gives 64 * 256 = 16384 in both the left and the right register.
             EXPECT_EQ(m.ram8(rec(0, kVolume)), 64u);
             EXPECT_EQ(m.voice_reg(0, 0), 16384u);
             EXPECT_EQ(m.voice_reg(0, 2), 16384u);
         }},
        {"C40 under the built-in master volume: no sweep bit", {0, 0, 0xC, 0x40}, [](RowHandlers&) {},
         [](RowHandlers& m) {
             // With a master volume of 0x1FC00, level 16384 gives 0x7F00. Bit 15 of an SPU volume
             // register selects sweep mode, so full volume must stay below 0x8000.
             EXPECT_EQ(m.voice_reg(0, 0), 0x7F00u);
             EXPECT_EQ(m.voice_reg(0, 2), 0x7F00u);
         }},
        {"C41", {0, 0, 0xC, 0x41}, [](RowHandlers&) {},
         [](RowHandlers& m) {
             // A parameter of 0x40 is kept as 64, but anything above it becomes 63, so C41 and CFF
             // both end up quieter than C40.
             EXPECT_EQ(m.ram8(rec(0, kVolume)), 63u);
             EXPECT_EQ(m.voice_reg(0, 0), vol_reg(16128));
         }},
        {"CFF", {0, 0, 0xC, 0xFF}, [](RowHandlers&) {},
         [](RowHandlers& m) { EXPECT_EQ(m.ram8(rec(0, kVolume)), 63u); }},
        {"C00", {0, 0, 0xC, 0x00}, [](RowHandlers& m) { m.poke8(rec(0, kVolume), 30); },
         [](RowHandlers& m) {
             // Volume 0 must reach the voice register as well as the record, or the note would go
             // on sounding at its old level.
             EXPECT_EQ(m.ram8(rec(0, kVolume)), 0u);
             EXPECT_EQ(m.voice_reg(0, 0), 0u);
         }},
        {"EA5 from 60", {0, 0, 0xE, 0xA5}, [](RowHandlers& m) { m.poke8(rec(0, kVolume), 60); },
         [](RowHandlers& m) {
             // The fine slide up stops at 63, not at 64: 60 + 5 = 65 is cut to 63.
             EXPECT_EQ(m.ram8(rec(0, kVolume)), 63u);
             EXPECT_EQ(m.voice_reg(0, 2), vol_reg(63 * 256));
         }},
        {"EB5 from 3", {0, 0, 0xE, 0xB5}, [](RowHandlers& m) { m.poke8(rec(0, kVolume), 3); },
         [](RowHandlers& m) {
             // 3 - 5 is held at 0 rather than wrapping round in the unsigned volume byte.
             EXPECT_EQ(m.ram8(rec(0, kVolume)), 0u);
             EXPECT_EQ(m.voice_reg(0, 0), 0u);
         }},
        {"EA0 rewrites the volume", {0, 0, 0xE, 0xA0}, [](RowHandlers& m) { m.poke8(rec(0, kVolume), 20); },
         [](RowHandlers& m) { EXPECT_EQ(m.voice_reg(0, 0), vol_reg(20 * 256)); }},
        {"EB0 rewrites the volume", {0, 0, 0xE, 0xB0}, [](RowHandlers& m) { m.poke8(rec(0, kVolume), 21); },
         [](RowHandlers& m) { EXPECT_EQ(m.voice_reg(0, 2), vol_reg(21 * 256)); }},
        {"E1F from 113", {0, 0, 0xE, 0x1F}, [](RowHandlers& m) { m.poke16(rec(0, kPeriod), 113); },
         [](RowHandlers& m) {
             // A fine slide has no lower period limit, unlike the per-tick portamento, which stops
             // at 108. 113 - 15 = 98, and the pitch is ((7093789 / 196) << 12) / 44100 = 3361 with
             // integer division at each step.
             EXPECT_EQ(m.period(0), 98);
             EXPECT_EQ(m.voice_reg(0, 4), 3361u);
         }},
        {"E2F from 428", {0, 0, 0xE, 0x2F}, [](RowHandlers& m) { m.poke16(rec(0, kPeriod), 428); },
         [](RowHandlers& m) {
             EXPECT_EQ(m.period(0), 443);
             EXPECT_EQ(m.voice_reg(0, 4), 743u);
         }},
        {"E2 after a note replaces its pitch", {1, 428, 0xE, 0x2F}, [](RowHandlers&) {},
         [](RowHandlers& m) {
             // The row's note sets period 428 first and the fine slide then adds 15, so the voice
             // must end at the pitch of 443 and not at the 769 of the plain note.
             EXPECT_EQ(m.period(0), 443);
             EXPECT_EQ(m.voice_reg(0, 4), 743u);
         }},
        {"E43", {0, 0, 0xE, 0x43}, [](RowHandlers& m) { m.poke8(rec(0, kWaveCtl), 0xA5); },
         [](RowHandlers& m) { EXPECT_EQ(m.ram8(rec(0, kWaveCtl)), 0xA3u); }},
        {"E73", {0, 0, 0xE, 0x73}, [](RowHandlers& m) { m.poke8(rec(0, kWaveCtl), 0xA5); },
         [](RowHandlers& m) { EXPECT_EQ(m.ram8(rec(0, kWaveCtl)), 0x35u); }},
        {"E53 with sample 4", {4, 0, 0xE, 0x53}, [](RowHandlers&) {},
         [](RowHandlers& m) {
             // Sample table entries are 4 bytes with the finetune at byte 2. Sample numbers in a
             // note start at 1, so sample 4 is entry 3, and entry 0 must stay untouched. In the
             // next case, with no sample in the row, the channel's current entry 0 is changed
             // instead.
             EXPECT_EQ(m.ram8(kSampleTable + 4 * 3 + 2), 3u);
             EXPECT_EQ(m.ram8(kSampleTable + 2), 0u);
         }},
        {"E53 without a sample", {0, 0, 0xE, 0x53}, [](RowHandlers&) {},
         [](RowHandlers& m) { EXPECT_EQ(m.ram8(kSampleTable + 2), 3u); }},
        {"EE2", {0, 0, 0xE, 0xE2}, [](RowHandlers&) {},
         [](RowHandlers& m) { EXPECT_EQ(m.ram8(kPatternDelay), 2u); }},
        {"F00", {0, 0, 0xF, 0x00}, [](RowHandlers&) {},
         [](RowHandlers& m) { EXPECT_EQ(m.ram32(kSpeed), 6u); }},
        {"F01", {0, 0, 0xF, 0x01}, [](RowHandlers&) {},
         [](RowHandlers& m) { EXPECT_EQ(m.ram32(kSpeed), 1u); }},
        {"F1F", {0, 0, 0xF, 0x1F}, [](RowHandlers&) {},
         [](RowHandlers& m) { EXPECT_EQ(m.ram32(kSpeed), 31u); }},
        {"F20: tempo 32", {0, 0, 0xF, 0x20}, [](RowHandlers&) {},
         [](RowHandlers& m) {
             // Parameters up to 0x1F set the speed; from 0x20 on they set the tempo and leave the
             // speed at 6. The interval is 0x99A8 divided by the tempo, so tempo 32 gives 39336 /
             // 32 = 1229.
             EXPECT_EQ(m.ram32(kSpeed), 6u);
             EXPECT_EQ(m.ram32(kTickInterval), 0x99A8u / 32);
         }},
        {"F96: tempo 150", {0, 0, 0xF, 0x96}, [](RowHandlers&) {},
         [](RowHandlers& m) { EXPECT_EQ(m.ram32(kTickInterval), 0x99A8u / 150); }},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Module m;
        // The first four samples get a length because the E53 case selects sample 4.
        for (u32 s = 0; s < 4; ++s) m.lengths[s] = 0x40;
        m.volume[0] = 40;
        m.at(0, 0, 0) = c.note;
        load(m);
        // One case lowers the master volume to 1.0, so the built-in value is put back before each
        // preset. A preset that wants another value then overrides it.
        set_words(kMasterVolume, {0x0001FC00u});
        c.preset(*this);
        tick();
        // The row counter already points at the next row, which proves the tick read row 0 and was
        // not merely a per-tick pass.
        EXPECT_EQ(ram32(kRow), 1u);
        c.check(*this);
    }
}

TEST_F(MusicEffects, ExtendedEffectsWithoutRowWorkChangeNothing) {
    // These extended effects have nothing to do when the row is read. Some of them act in the
    // per-tick pass, which this test does not reach because it runs a single tick.
    for (u32 x : {0x0u, 0x3u, 0x8u, 0x9u, 0xCu, 0xDu, 0xFu}) {
        SCOPED_TRACE(x);
        Module m;
        // The low nibble is 5, so a handler run by mistake would have a non-zero parameter to
        // leave a trace with.
        m.at(0, 0, 0) = {0, 0, 0xE, (x << 4) | 5};
        load(m);
        // Fills the record with differing bytes, 0x11, 0x22 and so on, so that nearly any stray
        // write shows up in the comparison. The last product, 0x110, is cut to 0x10 by poke8.
        for (u32 o = 0; o < 16; ++o) poke8(rec(0, o), 0x11 * (o + 1));
        const Snapshot before = snapshot(0x80043C74u, 0x80045088u);
        tick();
        const Snapshot after = snapshot(0x80043C74u, 0x80045088u);
        for (u32 a = 0; a < before.ram.size(); ++a) {
            const u32 addr = 0x80043C74u + a;
            const bool state = addr >= 0x80043D4Cu && addr < 0x80043D8Cu;  // row, tick, row pointer
            const bool offset = addr == rec(0, kOffset) || addr == rec(0, kOffset) + 1;  // cleared: not effect 9
            if (!state && !offset) {
                EXPECT_EQ(before.ram[a], after.ram[a]) << std::hex << addr;
            }
        }
    }
}

// The song's course: the rows read, by position, for modules whose patterns
// carry jumps, breaks, loops and delays. Each tick reads a row (speed 1).
struct FlowCase {
    const char* name;
    u32 song_length;
    // Cells are placed in a module whose order list is the identity, so the pattern number here is
    // also the song position.
    std::vector<std::tuple<u32, u32, u32, Note>> notes;  // pattern, row, channel, note
    std::vector<std::pair<u32, u32>> expected;           // (position, row) read, in order
    // Position whose row reads begin the expected list. It lets a case start in mid-song without
    // playing through what comes before.
    u32 start_position = 0;
};

TEST_F(MusicEffects, JumpsBreaksAndLoopsSteerTheSong) {
    auto run_of = [](u32 p, u32 from, u32 to) {
        std::vector<std::pair<u32, u32>> v;
        for (u32 r = from; r <= to; ++r) v.push_back({p, r});
        return v;
    };
    auto cat = [](std::vector<std::vector<std::pair<u32, u32>>> parts) {
        std::vector<std::pair<u32, u32>> v;
        for (auto& p : parts) v.insert(v.end(), p.begin(), p.end());
        return v;
    };
    // Break parameters are decimal digits in nibbles: 0x32 means row 32. Results of 64 or more
    // (D64, D99, DA0 = 100) start the next position at row 0. A jump to or past the song length
    // goes to position 0. A jump and a break on one row add up: B02 with D16 lands on position 2 +
    // 1 = 3, row 16. E62 without an E60 mark goes back to row 1 and plays the stretch two more
    // times.
    const std::vector<FlowCase> cases = {
        {"D32 on row 10 of position 3", 6, {{3, 10, 0, {0, 0, 0xD, 0x32}}},
         cat({run_of(3, 0, 10), run_of(4, 32, 34)}), 3},
        {"D64", 6, {{0, 2, 0, {0, 0, 0xD, 0x64}}}, cat({run_of(0, 0, 2), run_of(1, 0, 1)})},
        {"D99", 6, {{0, 2, 0, {0, 0, 0xD, 0x99}}}, cat({run_of(0, 0, 2), run_of(1, 0, 1)})},
        {"DA0", 6, {{0, 2, 0, {0, 0, 0xD, 0xA0}}}, cat({run_of(0, 0, 2), run_of(1, 0, 1)})},
        {"B05 with a song length of 5", 5, {{0, 1, 0, {0, 0, 0xB, 0x05}}},
         cat({run_of(0, 0, 1), run_of(0, 0, 1)})},
        {"B02 and D16 on one row", 6, {{0, 1, 0, {0, 0, 0xB, 0x02}}, {0, 1, 1, {0, 0, 0xD, 0x16}}},
         cat({run_of(0, 0, 1), run_of(3, 16, 17)})},
        {"two jumps: the lower channel wins", 6, {{0, 1, 0, {0, 0, 0xB, 0x02}}, {0, 1, 2, {0, 0, 0xB, 0x04}}},
         cat({run_of(0, 0, 1), run_of(2, 0, 1)})},
        {"two breaks: the first wins", 6, {{0, 1, 1, {0, 0, 0xD, 0x05}}, {0, 1, 3, {0, 0, 0xD, 0x09}}},
         cat({run_of(0, 0, 1), run_of(1, 5, 6)})},
        {"a break on row 63", 6, {{0, 63, 0, {0, 0, 0xD, 0x10}}},
         cat({run_of(0, 60, 63), run_of(1, 10, 11)})},
        {"a jump on row 63", 6, {{0, 63, 0, {0, 0, 0xB, 0x04}}}, cat({run_of(0, 62, 63), run_of(4, 0, 1)})},
        {"E62 on row 8", 6, {{0, 8, 0, {0, 0, 0xE, 0x62}}},
         cat({run_of(0, 0, 8), run_of(0, 1, 8), run_of(0, 1, 8), run_of(0, 9, 10)})},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Module m;
        m.song_length = c.song_length;
        m.patterns = 6;
        // The identity order makes the pattern that row_read finds equal to the song position that
        // the expected lists name.
        for (u32 i = 0; i < 6; ++i) m.order[i] = (u8)i;
        for (const auto& [p, r, ch, n] : c.notes) m.at(p, r, ch) = n;
        load(m);
        // At speed 1 a tick is a whole row, so each call below yields one entry of the list. The
        // tick counter is cleared so that the first call starts a row.
        set_words(kSpeed, {1});
        set_words(kTick, {0});
        const u32 first_row = c.expected.front().second;
        // The second word marks the request as pending. The first tick then takes it up exactly as
        // it would a jump from a row.
        set_words(kJumpTarget, {c.start_position, 1});  // start at the case's position
        if (first_row != 0) {
            // To start on a later row, a break is requested too, with the row packed as decimal
            // digits: 60 becomes 0x60.
            set_words(kBreakParam, {(first_row / 10) << 4 | (first_row % 10), 1});
            // A pending break moves one position past the jump target, so the target is set one
            // too low. For position 0 that is 0 - 1 + 6 = 5 in unsigned arithmetic, and the break
            // then wraps from 5 past the end of the six-position song to 0.
            set_words(kJumpTarget, {c.start_position - 1 + 6 * (c.start_position == 0), 1});
        }
        std::vector<std::pair<u32, u32>> got;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            tick();
            const auto [pattern, row] = row_read(4);
            got.push_back({pattern, row});
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(MusicEffects, ARequestOfTheShellStandsAgainstEffectB) {
    Module m;
    m.song_length = 6;
    m.patterns = 6;
    for (u32 i = 0; i < 6; ++i) m.order[i] = (u8)i;
    m.at(0, 0, 0) = {0, 0, 0xB, 0x04};
    load(m);
    tick();  // row 0 of position 0
    // Written after row 0 was read, so this request for position 2 replaces the row's own B04. It
    // must still wait for the row to end: ticks 1 to 5 leave the position at 0, and the next call
    // moves to 2.
    set_words(kJumpTarget, {2, 1});
    ticks(5);
    EXPECT_EQ(ram32(kPosition), 0u);
    tick();
    EXPECT_EQ(ram32(kPosition), 2u);
}

// Pattern delays at speed 6: the row after the delay row is read late, and
// the per-tick pass (E91 on channel 1 keys voice 1 on every pass) runs on
// every call between, at tick 0 too.
TEST_F(MusicEffects, APatternDelayHoldsTheNextRow) {
    for (u32 y : {2u, 3u}) {
        SCOPED_TRACE(y);
        Module m;
        m.lengths[0] = 0x40;
        // Channel 0 carries the delay, EE2 or EE3. Channel 1 retriggers on each pass, which makes
        // the passes countable from outside.
        m.at(0, 0, 0) = {0, 0, 0xE, 0xE0 | y};
        m.at(0, 0, 1) = {0, 0, 0xE, 0x91};
        m.at(0, 1, 0) = {1, 428, 0, 0};
        load(m);
        tick();  // row 0
        // E91 does nothing when its row is read; its key-ons come from the per-tick pass.
        EXPECT_EQ(keyed(), std::set<u32>{});
        // A delay of y holds the row for y further rounds of 6 ticks. With y = 2 the calls 2 to 18
        // are passes and call 19 reads row 1.
        const u32 late = 6 * (y + 1);
        u32 tick_zero_passes = 0;
        for (u32 call = 2; call < late + 1; ++call) {
            tick();
            EXPECT_EQ(keyed(), std::set<u32>{1}) << "call " << call;
            if (ram32(kTick) == 0) ++tick_zero_passes;
        }
        // The tick counter returns to 0 once per repeat of the row. For y = 2 that happens at
        // calls 7 and 13, and both must run the pass instead of reading a row.
        EXPECT_EQ(tick_zero_passes, y);
        tick();  // call late + 1 reads row 1
        // Voice 0 comes from the note on row 1. Voice 1 must be silent here because a call that
        // reads a row runs no pass.
        EXPECT_EQ(keyed(), std::set<u32>{0});
        EXPECT_EQ(ram32(kRow), 2u);
    }
}

// Per-tick effects: a row with one command on channel 0, record preset, then
// the values after each of the ticks 1..n.
struct TickCase {
    const char* name;
    Note note;
    std::function<void(MusicEffects&)> preset;
    // One check per tick after the row, run in order. At speed 6 there can be at most five before
    // the next row is read.
    std::vector<std::function<void(MusicEffects&)>> after_tick;
};

// Publishes the helpers for the free check functions below. Those receive a MusicEffects reference
// and cast it down, which is valid only because the cases run from tests on this fixture.
class TickEffects : public MusicEffects {
public:
    using MusicEffects::period;
    using MusicEffects::poke16;
    using MusicEffects::poke8;
    using MusicEffects::keyed;
    using MusicMachine::ram16;
    using MusicMachine::spu_set;
    using MusicMachine::voice_reg;
    using BiosMachine::ram32;
    using BiosMachine::ram8;
};

std::function<void(MusicEffects&)> expect_period_pitch(s32 p, u32 pitch) {
    return [=](MusicEffects& e) {
        auto& m = static_cast<TickEffects&>(e);
        EXPECT_EQ(m.period(0), p);
        EXPECT_EQ(m.voice_reg(0, 4), pitch);
        m.spu_set(0x1C04u, 0xABCDu);  // the next tick must write it again
    };
}
std::function<void(MusicEffects&)> expect_pitch(u32 pitch) {
    return [=](MusicEffects& e) {
        auto& m = static_cast<TickEffects&>(e);
        EXPECT_EQ(m.voice_reg(0, 4), pitch);
        // Overwrites voice 0's pitch register with a marker. A later check then either proves a
        // fresh write or, by expecting 0xABCD, proves that the tick wrote nothing.
        m.spu_set(0x1C04u, 0xABCDu);
    };
}
// Takes the record's volume and the sounding level separately, because tremolo changes the voice
// registers but leaves the stored volume alone.
std::function<void(MusicEffects&)> expect_volume(u32 volume, u32 level) {
    return [=](MusicEffects& e) {
        auto& m = static_cast<TickEffects&>(e);
        EXPECT_EQ(m.ram8(rec(0, kVolume)), volume);
        EXPECT_EQ(m.voice_reg(0, 0), vol_reg(level * 256));
        EXPECT_EQ(m.voice_reg(0, 2), vol_reg(level * 256));
        // Marks both volume registers, so a tick that fails to rewrite them is caught even when
        // the level stays the same.
        m.spu_set(0x1C00u, 0x1111u);
        m.spu_set(0x1C02u, 0x1111u);
    };
}
std::function<void(MusicEffects&)> expect_keyed(bool on) {
    return [=](MusicEffects& e) {
        auto& m = static_cast<TickEffects&>(e);
        // keyed() empties the log as it reads, so each check sees the key-ons of its own tick
        // alone.
        EXPECT_EQ(m.keyed(), on ? std::set<u32>{0} : std::set<u32>{});
    };
}
std::function<void(MusicEffects&)> preset_period(u32 p) {
    return [=](MusicEffects& e) { static_cast<TickEffects&>(e).poke16(rec(0, kPeriod), p); };
}

TEST_F(TickEffects, EachEffectActsBetweenRows) {
    // Slides stop at periods 108 and 907, so 110 - 3 gives 108 and 905 + 3 gives 907. Pitches
    // follow ((7093789 / (2 * period)) << 12) / 44100, written out with the doubled period where
    // no constant is given.
    const std::vector<TickCase> cases = {
        {"portamento up 111 by 3", {0, 0, 1, 3}, preset_period(111), {expect_period_pitch(108, 3050)}},
        {"portamento up 110 by 3", {0, 0, 1, 3}, preset_period(110), {expect_period_pitch(108, 3050)}},
        {"portamento down 905 by 2", {0, 0, 2, 2}, preset_period(905), {expect_period_pitch(907, 363)}},
        {"portamento down 905 by 3", {0, 0, 2, 3}, preset_period(905), {expect_period_pitch(907, 363)}},
        {"portamento with parameter 0", {0, 0, 1, 0}, preset_period(428),
         {expect_period_pitch(428, 769), expect_period_pitch(428, 769)}},
        {"tone portamento 400 to 428 at 20", {0, 0, 3, 20},
         [](MusicEffects& e) {
             auto& m = static_cast<TickEffects&>(e);
             // The speed is decimal 20: 400 goes to 420, then 440 would pass the target and is cut
             // to 428. The third tick stays on 428 but must still write the pitch.
             m.poke16(rec(0, kPeriod), 400);
             m.poke16(rec(0, kTarget), 428);
         },
         {expect_period_pitch(420, ((7093789 / 840) << 12) / 44100), expect_period_pitch(428, 769),
          expect_period_pitch(428, 769)}},
        {"tone portamento down, speed 0 keeps the period", {0, 0, 3, 0},
         [](MusicEffects& e) {
             auto& m = static_cast<TickEffects&>(e);
             // Parameter 0 keeps the stored speed, which is 0 after loading, so the period stays
             // short of its target while the pitch is still rewritten.
             m.poke16(rec(0, kPeriod), 443);
             m.poke16(rec(0, kTarget), 428);
         },
         {expect_period_pitch(443, 743), expect_period_pitch(443, 743)}},
        {"tone portamento down to the target", {0, 0, 3, 10},
         [](MusicEffects& e) {
             auto& m = static_cast<TickEffects&>(e);
             // The target lies below the period, so the slide runs downwards: 443, 433, then 423
             // is cut to 428.
             m.poke16(rec(0, kPeriod), 443);
             m.poke16(rec(0, kTarget), 428);
         },
         {expect_period_pitch(433, ((7093789 / 866) << 12) / 44100), expect_period_pitch(428, 769)}},
        {"A0F from 10", {0, 0, 0xA, 0x0F}, [](MusicEffects& e) { static_cast<TickEffects&>(e).poke8(rec(0, kVolume), 10); },
         {expect_volume(0, 0)}},
        {"AF0 from 60", {0, 0, 0xA, 0xF0}, [](MusicEffects& e) { static_cast<TickEffects&>(e).poke8(rec(0, kVolume), 60); },
         {expect_volume(63, 63)}},
        {"A10 from 30", {0, 0, 0xA, 0x10}, [](MusicEffects& e) { static_cast<TickEffects&>(e).poke8(rec(0, kVolume), 30); },
         {expect_volume(31, 31), expect_volume(32, 32)}},
        {"A10 from 64", {0, 0, 0xA, 0x10}, [](MusicEffects& e) { static_cast<TickEffects&>(e).poke8(rec(0, kVolume), 64); },
         {expect_volume(63, 63)}},
        {"A00 rewrites the volume", {0, 0, 0xA, 0x00},
         [](MusicEffects& e) { static_cast<TickEffects&>(e).poke8(rec(0, kVolume), 25); }, {expect_volume(25, 25)}},
        {"volume slide then tone portamento (5)", {0, 0, 5, 0x20},
         [](MusicEffects& e) {
             auto& m = static_cast<TickEffects&>(e);
             // For effect 5 the parameter belongs to the volume slide (30 + 2 = 32). The
             // portamento takes its speed of 4 from the record, moving 420 to 424.
             m.poke8(rec(0, kVolume), 30);
             m.poke16(rec(0, kPeriod), 420);
             m.poke16(rec(0, kTarget), 428);
             m.poke8(rec(0, kPortaSpeed), 4);
         },
         {[](MusicEffects& e) {
             auto& m = static_cast<TickEffects&>(e);
             EXPECT_EQ(m.ram8(rec(0, kVolume)), 32u);
             EXPECT_EQ(m.voice_reg(0, 0), vol_reg(32 * 256));
             EXPECT_EQ(m.period(0), 424);
         }}},
        {"volume slide then vibrato (6)", {0, 0, 6, 0x02},
         [](MusicEffects& e) {
             auto& m = static_cast<TickEffects&>(e);
             m.poke8(rec(0, kVolume), 30);
             m.poke16(rec(0, kPeriod), 428);
             // Position 16 is the peak of the sine, 255. Depth 8 gives 2040 >> 7 = 15, so the
             // voice sounds at period 443.
             m.poke8(rec(0, kVibPos), 16);
             m.poke8(rec(0, kVibCtl), 0x81);  // depth 8, speed 1
         },
         {[](MusicEffects& e) {
             auto& m = static_cast<TickEffects&>(e);
             EXPECT_EQ(m.ram8(rec(0, kVolume)), 28u);
             EXPECT_EQ(m.voice_reg(0, 0), vol_reg(28 * 256));
             EXPECT_EQ(m.voice_reg(0, 4), 743u);  // 428 + (8 x 255 >> 7)
             EXPECT_EQ(m.ram8(rec(0, kVibPos)), 17u);
         }}},
        {"vibrato position 30 by 4", {0, 0, 4, 0x00},
         [](MusicEffects& e) {
             auto& m = static_cast<TickEffects&>(e);
             m.poke16(rec(0, kPeriod), 428);
             m.poke8(rec(0, kVibPos), 30);
             m.poke8(rec(0, kVibCtl), 0x04);  // depth 0, speed 4
         },
         {[](MusicEffects& e) {
             auto& m = static_cast<TickEffects&>(e);
             // Positions run from -32 to 31: 30 + 4 = 34 wraps to 34 - 64 = -30. The sign selects
             // whether the wave is added or subtracted.
             EXPECT_EQ((s8)m.ram8(rec(0, kVibPos)), -30);
             EXPECT_EQ(m.voice_reg(0, 4), 769u);  // depth 0: the period's own pitch
             EXPECT_EQ(m.period(0), 428);
         }}},
        {"vibrato position 31 by 1", {0, 0, 4, 0x00},
         [](MusicEffects& e) {
             auto& m = static_cast<TickEffects&>(e);
             m.poke16(rec(0, kPeriod), 428);
             m.poke8(rec(0, kVibPos), 31);
             m.poke8(rec(0, kVibCtl), 0x01);
         },
         {[](MusicEffects& e) { EXPECT_EQ((s8)static_cast<TickEffects&>(e).ram8(rec(0, kVibPos)), -32); }}},
        {"vibrato ramp on the negative half", {0, 0, 4, 0x00},
         [](MusicEffects& e) {
             auto& m = static_cast<TickEffects&>(e);
             m.poke16(rec(0, kPeriod), 428);
             m.poke8(rec(0, kVibPos), (u8)-8);   // i = 24: 255 - 192 = 63
             m.poke8(rec(0, kVibCtl), 0xF0);     // depth 15: 945 >> 7 = 7
             // The low nibble selects the vibrato wave, here 1 for the ramp. A negative position
             // subtracts, so the period sounds as 428 - 7 = 421, doubled to 842 in the expected
             // pitch.
             m.poke8(rec(0, kWaveCtl), 0x01);
         },
         {expect_pitch(((7093789 / 842) << 12) / 44100)}},
        {"vibrato square on the positive half", {0, 0, 4, 0x00},
         [](MusicEffects& e) {
             auto& m = static_cast<TickEffects&>(e);
             m.poke16(rec(0, kPeriod), 428);
             m.poke8(rec(0, kVibPos), 3);
             m.poke8(rec(0, kVibCtl), 0x40);     // depth 4: 1020 >> 7 = 7
             // Wave 2 is the square, with value 255 at whatever position. The positive half adds:
             // 428 + 7 = 435, doubled to 870.
             m.poke8(rec(0, kWaveCtl), 0x02);
         },
         {expect_pitch(((7093789 / 870) << 12) / 44100)}},
        {"tremolo low limit", {0, 0, 7, 0x00},
         [](MusicEffects& e) {
             auto& m = static_cast<TickEffects&>(e);
             m.poke8(rec(0, kVolume), 5);
             m.poke8(rec(0, kTremPos), (u8)-4);
             m.poke8(rec(0, kTremCtl), 0x51);    // square, depth 5: 1275 >> 6 = 19
             // Tremolo takes its wave from the high nibble of the same byte, so 0x20 is its square
             // wave.
             m.poke8(rec(0, kWaveCtl), 0x20);
         },
         {[](MusicEffects& e) {
             auto& m = static_cast<TickEffects&>(e);
             // 5 - 19 is held at 0 in the register while the record keeps volume 5, so the next
             // swing starts from the true volume again.
             EXPECT_EQ(m.voice_reg(0, 0), 0u);
             EXPECT_EQ(m.ram8(rec(0, kVolume)), 5u);
             EXPECT_EQ((s8)m.ram8(rec(0, kTremPos)), -3);
         }}},
        {"tremolo high limit", {0, 0, 7, 0x00},
         [](MusicEffects& e) {
             auto& m = static_cast<TickEffects&>(e);
             m.poke8(rec(0, kVolume), 60);
             m.poke8(rec(0, kTremPos), 4);
             m.poke8(rec(0, kTremCtl), 0x30);    // square, depth 3: 765 >> 6 = 11
             // 60 + 11 = 71 sounds as 63. The limit also applies at depth 0, where the next case
             // has a stored volume of 64 that sounds as 63.
             m.poke8(rec(0, kWaveCtl), 0x20);
         },
         {expect_volume(60, 63)}},
        {"tremolo 64 with depth 0", {0, 0, 7, 0x00},
         [](MusicEffects& e) { static_cast<TickEffects&>(e).poke8(rec(0, kVolume), 64); }, {expect_volume(64, 63)}},
        {"tremolo sine", {0, 0, 7, 0x00},
         [](MusicEffects& e) {
             auto& m = static_cast<TickEffects&>(e);
             m.poke8(rec(0, kVolume), 30);
             m.poke8(rec(0, kTremPos), 8);       // wave_table[8] = 180
             m.poke8(rec(0, kTremCtl), 0x40);    // depth 4: 720 >> 6 = 11
         },
         {expect_volume(30, 41)}},
        {"arpeggio 37 on 428", {1, 428, 0, 0x37}, [](MusicEffects&) {},
         {expect_pitch(915), expect_pitch(1155), expect_pitch(769), expect_pitch(915), expect_pitch(1155)}},
        {"000 writes nothing", {1, 428, 0, 0x00}, [](MusicEffects&) {},
         {expect_pitch(769), expect_pitch(0xABCD), expect_pitch(0xABCD)}},
        {"E92", {1, 428, 0xE, 0x92}, [](MusicEffects&) {},
         {expect_keyed(false), expect_keyed(true), expect_keyed(false), expect_keyed(true), expect_keyed(false)}},
        {"E91", {0, 0, 0xE, 0x91}, [](MusicEffects&) {},
         {expect_keyed(true), expect_keyed(true), expect_keyed(true), expect_keyed(true), expect_keyed(true)}},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.name);
        Module m;
        m.lengths[0] = 0x40;
        m.volume[0] = 40;
        m.at(0, 0, 0) = c.note;
        load(m);
        // Presets go in before the row is read, so they also show that reading the row leaves
        // these fields as the per-tick pass needs them.
        c.preset(*this);
        tick();  // the row
        // Without a note the pitch register is marked at once, so the first tick has to write it.
        // With a note it keeps the pitch the row wrote, which is why case 000 expects 769 once and
        // then two untouched markers.
        if (c.note.period == 0) {
            spu_set(0x1C04u, 0xABCDu);
            keyed();
        } else {
            // The note must key voice 0 on the row itself. Reading the set here also drains that
            // event, so it cannot count as a retrigger on tick 1.
            EXPECT_EQ(keyed(), std::set<u32>{0});
        }
        for (size_t i = 0; i < c.after_tick.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "tick " << i + 1);
            tick();
            EXPECT_EQ(ram32(kTick), i + 1);
            c.after_tick[i](*this);
        }
    }
}

TEST_F(TickEffects, NoteCutActsAtItsTick) {
    const struct {
        u32 y, cut_at;  // 0: never
    } cases[] = {{3, 3}, {6, 0}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        Module m;
        m.at(0, 0, 0) = {0, 0, 0xE, 0xC0 | c.y};
        load(m);
        poke8(rec(0, kVolume), 40);
        tick();
        for (u32 t = 1; t < 6; ++t) {
            spu_set(0x1C00u, 0x1111u);
            spu_set(0x1C02u, 0x1111u);
            tick();
            // The cut writes the registers at its own tick alone, while the stored volume stays 0
            // from then on. Afterwards the registers must keep the 0x1111 marker.
            const bool cut_now = t == c.cut_at, cut = c.cut_at != 0 && t >= c.cut_at;
            EXPECT_EQ(ram8(rec(0, kVolume)), cut ? 0u : 40u) << t;
            EXPECT_EQ(voice_reg(0, 0), cut_now ? 0u : 0x1111u) << t;
            EXPECT_EQ(voice_reg(0, 2), cut_now ? 0u : 0x1111u) << t;
        }
    }
}

TEST_F(TickEffects, EC0ActsOnlyAtTickZeroOfARepeatedRow) {
    Module m;
    m.at(0, 0, 0) = {0, 0, 0xE, 0xC0};
    // EE1 on the neighbouring channel repeats the row once. That gives a tick 0 on which the
    // per-tick pass runs, since the call that reads a row skips the pass.
    m.at(0, 0, 1) = {0, 0, 0xE, 0xE1};
    load(m);
    poke8(rec(0, kVolume), 40);
    ticks(6);  // the row and its ticks 1..5
    EXPECT_EQ(ram8(rec(0, kVolume)), 40u);
    tick();  // the held row: tick 0 runs the pass
    EXPECT_EQ(ram32(kTick), 0u);
    EXPECT_EQ(ram8(rec(0, kVolume)), 0u);
}

TEST_F(TickEffects, ArpeggioOnAHeldRowPlaysTheNoteAtTickZero) {
    Module m;
    m.lengths[0] = 0x40;
    m.at(0, 0, 0) = {1, 428, 0, 0x37};
    m.at(0, 0, 1) = {0, 0, 0xE, 0xE1};
    load(m);
    ticks(6);
    // Marks the pitch after tick 5, so the base note at tick 0 has to be written afresh. Tick 0
    // plays the note itself and tick 1 adds the first nibble, 3 semitones.
    spu_set(0x1C04u, 0xABCDu);
    tick();
    EXPECT_EQ(ram32(kTick), 0u);
    EXPECT_EQ(voice_reg(0, 4), 769u);
    tick();
    EXPECT_EQ(voice_reg(0, 4), 915u);
}

TEST_F(TickEffects, RetriggerOnChannelSeventeenKeysTheHighHalf) {
    Module m;
    m.signature = "HM18";
    m.channels = 18;
    // The SPU's key-on bits are split over two halfword registers, with voices 16 to 23 in the
    // upper one. Channel 17 tests that half.
    m.at(0, 0, 17) = {0, 0, 0xE, 0x91};
    load(m);
    tick();
    // Drops whatever the row itself keyed, so the set checked next holds the retrigger alone.
    keyed();
    tick();
    EXPECT_EQ(keyed(), std::set<u32>{17});
}

TEST_F(TickEffects, APassOverNoChannelsWritesNothingAndUsesNoStack) {
    Module m;
    m.at(0, 0, 0) = {0, 0, 0xA, 0x10};
    load(m);
    tick();
    // The count is cleared after the row was read, so the volume slide on channel 0 is still set
    // up and would show if the pass visited a record.
    set_words(kChannelCount, {0});
    // Fills the 256 bytes below the stack top with a pattern, so that any stack write there
    // becomes visible.
    poke_bytes(0x801FFE00u, std::vector<u8>(0x100, 0xEE));
    const Snapshot before = snapshot(0x80043C74u, 0x80045088u);
    tick();
    const Snapshot after = snapshot(0x80043C74u, 0x80045088u);
    for (u32 a = 0; a < before.ram.size(); ++a)
        if (0x80043C74u + a != kTick) {
            EXPECT_EQ(before.ram[a], after.ram[a]) << std::hex << 0x80043C74u + a;
        }
    // Below the tick's own 64-byte frame nothing was written.
    for (u32 a = 0x801FFE00u; a < 0x801FFF00u - 64; ++a) ASSERT_EQ(ram8(a), 0xEEu) << std::hex << a;
}

// Effects whose guest arithmetic would divide by zero play on: the pitch of a
// period of 0 or below is left unwritten, E90 keys nothing on.
TEST_F(TickEffects, ZeroDivisorCasesPlayOn) {
    Module m;
    m.signature = "HM08";
    m.channels = 8;
    m.at(0, 0, 0) = {0, 0, 3, 0x04};     // tone portamento on a fresh channel
    m.at(0, 0, 1) = {0, 0, 5, 0x10};
    m.at(0, 0, 2) = {0, 0, 0, 0x37};     // arpeggio on a fresh channel: period 0 at tick 3
    m.at(0, 0, 3) = {0, 0, 0xE, 0x90};   // E90
    m.at(0, 0, 4) = {0, 0, 0xE, 0x1F};   // E1F from 10: -5
    m.at(0, 0, 5) = {0, 0, 1, 0xFF};     // portamento up: clamped to 108
    m.at(0, 0, 6) = {0, 0, 4, 0x0F};     // vibrato on period 3 falls below 0
    m.at(0, 0, 7) = {0, 0, 6, 0x0F};
    load(m);
    poke16(rec(4, kPeriod), 10);
    poke16(rec(6, kPeriod), 3);
    // A negative position makes vibrato subtract. Depth 15 at the wave's peak is 15 * 255 >> 7 =
    // 29, which takes period 3 below zero; speed 0 holds the position there.
    poke8(rec(6, kVibPos), (u8)-16);
    poke8(rec(7, kVibPos), (u8)-16);
    // Marks the pitch register of all eight voices, so a write for a period of 0 or below can be
    // told from no write.
    for (u32 v = 0; v < 8; ++v) spu_set(0x1C04u + 16 * v, 0x1234u);
    // 64 rows of 6 ticks make one full pattern. The effects stand on row 0, and the remaining rows
    // show that the player keeps running after them.
    for (u32 i = 0; i < 64 * 6; ++i) {
        tick();
        ASSERT_EQ(keyed().count(3), 0u) << "E90 keyed its voice on at call " << i + 1;
    }
    EXPECT_EQ(ram32(kRow), 0u);  // a whole pattern played, position 0 again
    EXPECT_EQ(ram32(kPosition), 0u);
    // Voice 2 is left out because its arpeggio steps read pitches from the period table, and voice
    // 3 because it is tested through its key-ons.
    for (u32 v : {0u, 1u, 4u, 6u, 7u}) EXPECT_EQ(voice_reg(v, 4), 0x1234u) << v;
    EXPECT_EQ(period(4), -5);
    EXPECT_EQ(period(5), 108);
    EXPECT_EQ(voice_reg(5, 4), 3050u);
    // Register 29 is the MIPS stack pointer. Its return to the starting value shows that the guest
    // calls left the stack balanced.
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
}

// Thirty channels of per-tick effects: the pass stops at 24 records and
// voices; no voice above 23 is keyed and no RAM outside the records changes.
TEST_F(TickEffects, AnOversizedModuleStopsAtTwentyFourChannels) {
    Module m;
    m.signature = "HM30";
    m.channels = 30;
    m.lengths[0] = 0x40;
    const Note effects[] = {{1, 428, 0xE, 0x91}, {1, 428, 0xA, 0x01}, {1, 428, 7, 0x44}, {1, 428, 4, 0x44},
                            {1, 428, 0, 0x37}, {1, 428, 3, 0x10}};
    // The six effects repeat over the channels, so E91 falls on channels 0, 6, 12, 18 and 24.
    // Channel 18 must still retrigger, while channel 24 is the first that lies beyond the limit.
    for (u32 c = 0; c < 30; ++c) m.at(0, 0, c) = effects[c % 6];
    load(m);
    tick();
    keyed();
    // Taken after the row was read, so the comparison covers the five per-tick passes alone.
    const Snapshot before = snapshot(0x80030000u, 0x80045088u);
    for (u32 t = 1; t < 6; ++t) {
        tick();
        const std::set<u32> k = keyed();
        // Must come before the next check, because reading the last element of an empty set is
        // undefined.
        ASSERT_FALSE(k.empty());
        EXPECT_LE(*k.rbegin(), 23u);
        EXPECT_EQ(k.count(18), 1u);  // channel 18 retriggers (E91)
    }
    const Snapshot after = snapshot(0x80030000u, 0x80045088u);
    for (u32 a = 0; a < before.ram.size(); ++a) {
        const u32 addr = 0x80030000u + a;
        const bool state = addr >= 0x80043D4Cu && addr < 0x80043D8Cu;
        // 24 records of 16 bytes may change. A pass that went on to channel 24 would write just
        // past them and fail the comparison.
        const bool records = addr >= kChannels && addr < kChannels + 24 * 16;
        if (!state && !records) {
            EXPECT_EQ(before.ram[a], after.ram[a]) << std::hex << addr;
        }
    }
}

TEST_F(TickEffects, AnArpeggioPastThePeriodTableReadsItsLastEntry) {
    Module m;
    m.lengths[0] = 0x40;
    m.finetune[0] = 15;
    // The table has 36 notes for each of 16 finetunes, 576 entries in all. Index 575 is already
    // the last one, so the arpeggio step to 590 lies outside and has to be held at 575.
    m.at(0, 0, 0) = {1, 113, 0, 0xF0};  // note 36 x 15 + 35 = 575, + 15
    load(m);
    tick();
    EXPECT_EQ(ram16(rec(0, kNote)), 575u);
    spu_set(0x1C04u, 0xABCDu);
    const Snapshot before = snapshot(0x80030000u, 0x80045088u);
    tick();
    // Entries are 2 bytes. The expected pitch is worked out from the table as it stands in guest
    // RAM, so the test fixes which entry is read, not its value.
    const u32 last = ram16(0x800437D4u + 2 * 575);
    EXPECT_EQ(voice_reg(0, 4), ((7093789 / (2 * last)) << 12) / 44100);
    const Snapshot after = snapshot(0x80030000u, 0x80045088u);
    for (u32 a = 0; a < before.ram.size(); ++a)
        if (0x80030000u + a != kTick) {
            EXPECT_EQ(before.ram[a], after.ram[a]) << std::hex << 0x80030000u + a;
        }
}

}  // namespace
}  // namespace bios_test
