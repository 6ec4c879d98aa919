// The SPU library's address conversion and envelope level read on the
// harness, with the address-unit words as the sound start-up leaves them.
#include <cstdlib>

#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

constexpr u32 kConvert = 0x80034458u, kReadBack = 0x800344FCu, kLevel = 0x80036CB8u, kNoteToPitch = 0x80036AB8u,
              kPitchToNote = 0x80036B88u;

class SpuVoices : public SoundMachine {
protected:
    // The mask is the unit less one and the shift its logarithm, 8, 3 and 7 in step, except where
    // a case sets the unit to 0 to reach the division by zero. A rounding word of 0 turns rounding
    // off.
    void units(u32 rounding, u32 shift, u32 unit, u32 mask) {
        poke32(0x80079CF4u, rounding);
        poke32(0x80079CF8u, shift);
        poke32(0x80079CFCu, unit);
        poke32(0x80079D00u, mask);
    }
};

TEST_F(SpuVoices, AddressConversion) {
    struct Case {
        u32 rounding, unit, selector, value, v0;
        std::vector<std::pair<u32, u32>> spu;
    };
    // Selector -1 returns the address in units, cut to 16 bits, so 0x80000 >> 3 = 0x10000 comes
    // back as 0. Selector -2 returns the rounded byte address. Any other selector here is a
    // halfword index: 19 stores the units at offset 0x26 and returns the bytes. Rounding up fits
    // (value + unit) & ~mask for a nonzero remainder: 0x1011 + 8 = 0x1019 gives 0x1018, a unit of
    // 0 gives 0x1010, and 0xFFFFFFF9 wraps to 0.
    const Case cases[] = {
        {2, 8, (u32)-1, 0x1010, 0x202, {}},
        {2, 8, (u32)-1, 0x1011, 0x203, {}},
        {2, 8, (u32)-2, 0x1011, 0x1018, {}},
        {2, 8, (u32)-2, 0x1018, 0x1018, {}},
        {2, 8, (u32)-1, 0x7FFF8, 0xFFFF, {}},
        {2, 8, (u32)-1, 0x80000, 0, {}},
        {2, 8, (u32)-2, 0x80000, 0x80000, {}},
        {2, 8, 19, 0x2001, 0x2008, {{0x26, 0x401}}},
        {2, 8, 0xD1, 0x7FF80, 0x7FF80, {{0x1A2, 0xFFF0}}},
        {0, 8, (u32)-2, 0x1011, 0x1011, {}},
        {0, 8, (u32)-1, 0x1011, 0x202, {}},
        {2, 8, (u32)-1, 0xFFFFFFF9u, 0, {}},
        {2, 0, (u32)-2, 0x1011, 0x1010, {}},  // a zero unit: the dividend is the remainder
        {2, 0, (u32)-2, 0, 0, {}},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            units(c.rounding, 3, c.unit, 7);
        };
        auto go = [&] { run(kConvert, {c.selector, c.value}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.v0) << std::hex << (s32)c.selector << " " << c.value << " unit " << c.unit;
        EXPECT_EQ(spu_writes(), c.spu) << std::hex << c.value;
        every_block_end("conversion", setup, go, [&] { return state_text(0, 0); });
    }
}

TEST_F(SpuVoices, RegisterReadBack) {
    struct Case {
        u32 index, how, v0;
    };
    // A second argument of -1 returns the register's halfword as it is. With 0 or 1 it is shifted
    // back to bytes, 0x401 << 3 = 0x2008, the reverse of the conversion's store.
    const Case cases[] = {{19, (u32)-1, 0x401}, {19, 0, 0x2008}, {19, 1, 0x2008}, {0xD1, (u32)-1, 0xFFF0}};
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            units(2, 3, 8, 7);
            answer(kSpu + 0x26, 0x401);
            answer(kSpu + 0x1A2, 0xFFF0);
        };
        auto go = [&] { run(kReadBack, {c.index, c.how}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.v0) << c.index << " " << c.how;
        EXPECT_TRUE(spu_writes().empty());
        every_block_end("read back", setup, go, [&] { return state_text(0, 0); });
    }
}

TEST_F(SpuVoices, EnvelopeLevelRead) {
    struct Case {
        u32 voice, level;
    };
    const Case cases[] = {{0, 0x1234}, {23, 0x7FFF}, {5, 0}};
    const u32 dest = 0x80100010u;
    for (const Case& c : cases) {
        fresh({kEnvelopeFn});
        // The word is filled with ones beforehand so that a store wider than a halfword would
        // show: level 0x1234 has to leave 0xFFFF1234.
        poke32(dest, 0xFFFFFFFFu);
        // Each voice has 16 bytes of registers with the level at offset 0xC, so voice 23 is read
        // at 0x17C.
        answer(kSpu + 16 * c.voice + 0xC, c.level);
        run(kLevel, {c.voice, dest});
        EXPECT_EQ(v0(), c.level) << c.voice;
        EXPECT_EQ(ram32(dest), 0xFFFF0000u | c.level) << "the halfword stored, nothing more";
        EXPECT_TRUE(spu_writes().empty());
    }
}

TEST_F(SpuVoices, NoteToPitch) {
    // With the stand-in's tables (factor 0x8000 x 2^(k/12) and 2^(j/1536)):
    // a note equal to its reference is 0x1000, each octave halves or doubles.
    struct Case {
        const char* what;
        u32 ref, ref_fine, note, fine, pitch;
    };
    // A semitone has 128 fine steps, and the two fine values are added before the carry: 0x40 +
    // 0x50 = 0x90 is one semitone and 0x10 steps, 0xFF + 0xFF = 0x1FE is three and 0x7E. Two
    // octaves up would be 0x4000, so the result is capped at 0x3FFF. Downward shifts round: half
    // the last bit is added first, as the labels show.
    const Case cases[] = {
        {"equal notes", 0xC0, 0, 0xC0, 0, 0x1000},
        {"an octave up", 0x3C, 0, 0x48, 0, 0x2000},
        {"two octaves up", 0x3C, 0, 0x54, 0, 0x3FFF},
        {"three octaves up", 0x3C, 0, 0x60, 0, 0x3FFF},
        {"a semitone down: (p + 4) >> 3", 0x3C, 0, 0x3B, 0, 0xF1A},
        {"an octave down", 0x3C, 0, 0x30, 0, 0x800},
        {"13 down: (p + 8) >> 4", 0x3C, 0, 0x2F, 0, 0x78D},
        {"fine 0x40 + 0x50 carries one semitone", 0x3C, 0x40, 0x3C, 0x50, 0x1113},
        {"fine 0xFF + 0xFF carries three", 0x3C, 0xFF, 0x3C, 0xFF, 0x1424},
        {"0xC0 against 0x3C: 11 octaves down", 0xC0, 0, 0x3C, 0, 0x2},
        {"fine 0x7F + 1 carries one semitone", 0x3C, 0x7F, 0x3C, 1, 0x10F4},
    };
    for (const Case& c : cases) {
        auto setup = [&] { fresh(); };
        auto go = [&] { run(kNoteToPitch, {c.ref, c.ref_fine, c.note, c.fine}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.pitch) << c.what;
        every_block_end(c.what, setup, go, [&] { return state_text(0, 0); });
    }
}

TEST_F(SpuVoices, PitchToNote) {
    struct Case {
        const char* what;
        u32 ref, ref_fine, pitch, t1, t2, result;
    };
    // The result holds the note from bit 8 up and the fine part below, so 0x3C00 is note 0x3C
    // exactly. Pitch 1 is 12 octaves under 0x1000, hence 0xC0 - 144 = 0x30. The fine part comes
    // out even in these cases: 0x7F becomes 0x80 and carries into the note, and 5 becomes 6.
    const Case cases[] = {
        {"0x1000: octave term 0", 0x3C, 0, 0x1000, 0, 0, 0x3C00},
        {"0x2000: an octave up", 0x3C, 0, 0x2000, 0, 0, 0x4800},
        {"0x800: an octave down", 0x3C, 0, 0x800, 0, 0, 0x3000},
        {"pitch 1: octave term -144", 0xC0, 0, 1, 0, 0, 0x3000},
        {"reference fine 0x7F carries a semitone", 0x3C, 0x7F, 0x1000, 0, 0, 0x3D00},
        {"pitch 0 keeps t2 and t1", 0x3C, 0, 0, 5, 3, ((0x3C - 144 + 3) & 0xFFFFu) << 8 | 6},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh();
            // Registers t1 and t2 are set because the result for pitch 0 is built from whatever
            // they held on entry. With t2 = 3 the note is 0x3C - 144 + 3 = -81, kept as 0xFFAF,
            // and t1 = 5 gives the fine part 6.
            ctx.gpr[9] = c.t1;
            ctx.gpr[10] = c.t2;
        };
        auto go = [&] { run(kPitchToNote, {c.ref, c.ref_fine, c.pitch}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.result) << c.what << std::hex << " got " << v0();
        every_block_end(c.what, setup, go, [&] { return state_text(0, 0); });
    }
    // Pitches of 0x4000 and more, and only the low 16 bits, count as 0x3FFF.
    fresh();
    const u32 top = run(kPitchToNote, {0x3C, 0, 0x3FFF});
    for (u32 p : {0x4000u, 0x8000u, 0xFFFFu, 0x12345678u}) {
        fresh();
        EXPECT_EQ(run(kPitchToNote, {0x3C, 0, p}), top) << std::hex << p;
    }
}

TEST_F(SpuVoices, NoteToPitchAndBack) {
    // Whole notes from two octaves below the reference up to one below the
    // top come back within one fine step.
    const u32 ref = 0x3C;
    // The upper bound is left out because two octaves up is capped at 0x3FFF and would not convert
    // back exactly.
    for (u32 note = ref - 24; note < ref + 24; ++note) {
        fresh();
        const u32 pitch = run(kNoteToPitch, {ref, 0, note, 0});
        fresh();
        const u32 back = run(kPitchToNote, {ref, 0, pitch});
        // The difference is taken signed, since the result may fall on either side. Fine values
        // stop at 0x7F, so a result slipping into the note below, such as fine 0x7E, differs by
        // 0x82 and fails rather than passing as a near miss.
        const s32 want = (s32)(note << 8), got = (s32)back;
        EXPECT_LE(std::abs(got - want), 2) << std::hex << "note " << note << " pitch " << pitch << " back " << back;
    }
}

TEST_F(SpuVoices, KeyOnAndOff) {
    constexpr u32 kKeyedOn = 0x80079C5Cu, kPendingOn = 0x80079C84u, kFlags = 0x80079C88u, kMode = 0x80079CBCu,
                  kPending = 0x8009E138u;
    struct Case {
        const char* what;
        // Here mode is the routine's first argument, 1 for on and 0 for off, with other values
        // doing nothing. deferred is what goes into the guest word kMode. The pending halfwords
        // are on low, on high, off low and off high.
        u32 deferred, mode, mask, keyed_on, pending[4], pending_on, flags;
        std::vector<std::pair<u32, u32>> spu;
        u32 keyed_on_after, pending_after[4], pending_on_after, flags_after;
    };
    // Immediate calls write both halves of the mask cut to 24 bits, even when nothing is left of
    // it, and bits of the keyed-on word above 23 survive. Deferred calls write no register: they
    // replace the pending halfwords of their own kind, so voice 5 after 3 leaves 0x0020 and not
    // 0x0028, while the pending-on word gathers both as 0x28. They also take the voice out of the
    // opposite kind, 0x0084 becoming 0x0080 for voice 2, and set bit 0 of the flags.
    const Case cases[] = {
        {"on, all 24", 0, 1, 0x00FFFFFFu, 0x01000000u, {}, 0, 0,
         {{0x188, 0xFFFF}, {0x18A, 0x00FF}}, 0x01FFFFFFu, {}, 0, 0},
        {"on, bits 24-31 only", 0, 1, 0xFF000000u, 0x5u, {}, 0, 0, {{0x188, 0}, {0x18A, 0}}, 0x5u, {}, 0, 0},
        {"off, voice 20", 0, 0, 1u << 20, 0x00F00001u, {}, 0, 0, {{0x18C, 0}, {0x18E, 0x0010}}, 0x00E00001u, {}, 0, 0},
        {"mode 2", 0, 2, 0xFFFF, 0x3, {1, 2, 3, 4}, 5, 6, {}, 0x3, {1, 2, 3, 4}, 5, 6},
        {"mode -1", 1, (u32)-1, 0xFFFF, 0x3, {1, 2, 3, 4}, 5, 6, {}, 0x3, {1, 2, 3, 4}, 5, 6},
        {"deferred on, voice 5 after 3", 1, 1, 1u << 5, 0x7, {1u << 3, 0, 0, 0}, 1u << 3, 0x8, {}, 0x7,
         {0x0020, 0, 0, 0}, (1u << 3) | (1u << 5), 0x9},
        {"deferred on, voice 2 pending off", 1, 1, 1u << 2, 0, {0, 0, 0x0084, 0}, 0, 0, {}, 0, {0x0004, 0, 0x0080, 0},
         1u << 2, 1},
        {"deferred on, voice 4, nothing shared", 1, 1, 1u << 4, 0, {0, 0, 0x0084, 0x0001}, 0, 0, {}, 0,
         {0x0010, 0, 0x0084, 0x0001}, 1u << 4, 1},
        {"deferred off, voice 18", 1, 0, 1u << 18, 0, {0x0001, 0x0004, 0, 0}, 0x00040001u, 0, {}, 0,
         {0x0001, 0, 0, 0x0004}, 0x00000001u, 1},
        {"deferred on, voice 17 pending off high", 1, 1, 1u << 17, 0, {0, 0, 0, 0x0003}, 0, 0, {}, 0,
         {0, 0x0002, 0, 0x0001}, 1u << 17, 1},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            fresh({kKeyFn});
            poke32(kMode, c.deferred);
            poke32(kKeyedOn, c.keyed_on);
            poke32(kPendingOn, c.pending_on);
            poke32(kFlags, c.flags);
            // The four halfwords are consecutive in little-endian memory, so each word carries the
            // low voices in its lower half and voices 16 to 23 in its upper half.
            poke32(kPending, c.pending[0] | c.pending[1] << 16);
            poke32(kPending + 4, c.pending[2] | c.pending[3] << 16);
        };
        auto go = [&] { run(kKeyFn, {c.mode, c.mask}); };
        setup();
        go();
        EXPECT_EQ(spu_writes(), c.spu) << c.what;
        EXPECT_EQ(ram32(kKeyedOn), c.keyed_on_after) << c.what;
        EXPECT_EQ(ram32(kPendingOn), c.pending_on_after) << c.what;
        EXPECT_EQ(ram32(kFlags), c.flags_after) << c.what;
        EXPECT_EQ(ram32(kPending), c.pending_after[0] | c.pending_after[1] << 16) << c.what;
        EXPECT_EQ(ram32(kPending + 4), c.pending_after[2] | c.pending_after[3] << 16) << c.what;
        every_block_end(c.what, setup, go, [&] { return state_text(0x80079C5Cu, 0x80079C8Cu) + state_text(kPending, kPending + 8); });
    }
}

}  // namespace
}  // namespace game_test
