// The reverb attributes on the harness with the register block writer and the
// +0x1A2 writer translated, the work-area check and the work-area clear
// played: type changes (master bit held off, depths zeroed, the preset
// written, the optional clear before +0x1A2), delay and feedback patches of
// types 7 and 8, the depth alone; every case also resumed at each of its
// block ends.
#include "sdk_sound/sound_machine.h"

namespace game_test {
namespace {

// Runs the reverb attribute routine, and the smaller depth routine, on a record at kRecord and
// checks the SPU writes, the stored settings and the calls made. A Rec goes through setup, which
// also scripts the current type, the ctrl reads and the area check's answer. preset and cat build
// the expected write lists, and result turns a run into text for the resumed runs.
constexpr u32 kDepthFn = 0x80035E78u, kAreaCheckFn = 0x800353E8u, kRecord = 0x80100100u;
constexpr u32 kType = 0x80079C74u, kWorkStart = 0x80079C6Cu;

using Writes = std::vector<std::pair<u32, u32>>;

struct Rec {
    // Mask bits are 0x1 type, 0x2 left depth, 0x4 right depth, 0x8 delay and 0x10 feedback. Bit
    // 0x100 of type asks for the work-area clear.
    u32 mask, type;
    u16 left, right;
    u32 delay, feedback;
};

class ReverbAttributes : public SoundMachine {
protected:
    u32 clears_seen_after = 0;  // SPU writes made before the clear was called
    void setup(const Rec& r, u32 current_type, u32 ctrl, u32 area_taken = 0) {
        fresh({kReverbAttrFn});
        // An answer of 1 makes the routine give up before its first SPU write.
        play(kAreaCheckFn, [this, area_taken](GameMachine&) { ctx.gpr[2] = area_taken; });
        play(kReverbClearFn, [this](GameMachine&) {
            // Writes and calls sit in separate logs, so their relative order has to be caught at
            // the moment of the call.
            clears_seen_after = (u32)spu_writes().size();
            ctx.gpr[2] = 0;
        });
        poke32(kType, current_type);
        poke32(kRecord, r.mask);
        poke32(kRecord + 4, r.type);
        put_bytes(kRecord + 8, {(u8)r.left, (u8)(r.left >> 8), (u8)r.right, (u8)(r.right >> 8)});
        poke32(kRecord + 0xC, r.delay);
        poke32(kRecord + 0x10, r.feedback);
        answer(kSpu + 0x1AA, ctrl, 4);
    }
    static Writes preset(u32 type, std::vector<std::pair<u32, u32>> patches = {}) {
        Writes out;
        for (u32 k = 0; k < 32; ++k) {
            // Entry k of a type's table is expected to be 0x100 * type + k, for register 0x1C0 + 2
            // * k: type 7, entry 10 is 0x070A at 0x1D4. Distinct values expose a wrong type or a
            // shifted entry.
            u32 v = 0x100 * type + k;
            for (auto [pk, pv] : patches)
                if (pk == k) v = pv;
            out.push_back({0x1C0 + 2 * k, v});
        }
        return out;
    }
    std::string result() const {
        std::ostringstream s;
        // The range covers the work-area start, type, depth copies, delay and feedback.
        s << std::hex << state_text(0x80079C6Cu, 0x80079C84u);
        for (const auto& [o, v] : spu_writes()) s << " " << o << ":" << v;
        for (const GuestCall& c : calls) s << " call " << c.callee << "(" << c.a[0] << ")";
        return s.str();
    }
};

Writes cat(std::initializer_list<Writes> parts) {
    Writes out;
    for (const Writes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_F(ReverbAttributes, AttributesToRegisters) {
    const Writes off_depths = {{0x184, 0}, {0x186, 0}};
    struct Case {
        const char* what;
        Rec rec;
        // 0xFFFFFFFF in v0 marks a refusal: no write, no clear, and the old type kept. 0x10A is
        // refused like 10, since the clear bit does not count towards the type.
        u32 current, ctrl, area_taken, v0;
        Writes spu;
        // A change to type 7 stores 127 for both delay and feedback, one to type 8 stores 127 and
        // 0, yet the preset goes out unpatched. Patches need mask bits 0x8 or 0x10; on type 3
        // these are ignored.
        u32 type_after, delay_after, feedback_after;
        bool clears;
    };
    // Delay d gives a = d * 0x2000 / 127 and b = d * 0x1000 / 127, rounded down. 0x1D4 gets a
    // minus preset entry 0, 0x1D6 gets b minus entry 1, and the other four get b plus entries 13,
    // 17, 28 and 29. For 64 on type 8 that is 0x1020 - 0x800 = 0x0820 and 0x810 - 0x801 = 0x000F.
    // Feedback f gives f * 0x8100 / 127, so 64 becomes 0x4102.
    const Case cases[] = {
        {"type 10", {0x1, 10, 0, 0, 0, 0}, 3, 0, 0, 0xFFFFFFFFu, {}, 3, 0, 0, false},
        {"type 0x10A", {0x1, 0x10A, 0, 0, 0, 0}, 3, 0, 0, 0xFFFFFFFFu, {}, 3, 0, 0, false},
        {"type -1", {0, 0xFFFFFFFFu, 0, 0, 0, 0}, 3, 0, 0, 0xFFFFFFFFu, {}, 3, 0, 0, false},
        {"work area taken", {0x1, 2, 0, 0, 0, 0}, 3, 0, 1, 0xFFFFFFFFu, {}, 3, 0, 0, false},
        {"type 3 with reverb off", {0x1, 3, 0, 0, 0, 0}, 0, 0x4000, 0, 0, cat({off_depths, preset(3), {{0x1A2, 0xF400}}}),
         3, 0, 0, false},
        {"type 3 with reverb on: master bit off, then on", {0x1, 3, 0, 0, 0, 0}, 0, 0x4080, 0, 0,
         cat({{{0x1AA, 0x4000}}, off_depths, preset(3), {{0x1A2, 0xF400}, {0x1AA, 0x4080}}}), 3, 0, 0, false},
        {"type 7: delay and feedback 127, preset unpatched", {0x1, 7, 0, 0, 0, 0}, 0, 0, 0, 0,
         cat({off_depths, preset(7), {{0x1A2, 0xE400}}}), 7, 127, 127, false},
        {"type 8", {0x1, 8, 0, 0, 0, 0}, 0, 0, 0, 0, cat({off_depths, preset(8), {{0x1A2, 0xE200}}}), 8, 127, 0, false},
        {"delay 127 on type 7", {0x8, 0, 0, 0, 127, 0}, 7, 0, 0, 0,
         {{0x1D4, 0x1900}, {0x1D6, 0x08FF}, {0x1D8, 0x170D}, {0x1E0, 0x1711}, {0x1F4, 0x171C}, {0x1F6, 0x171D}}, 7, 127,
         0, false},
        {"delay and feedback 64 on type 8", {0x18, 0, 0, 0, 64, 64}, 8, 0, 0, 0,
         {{0x1CE, 0x4102}, {0x1D4, 0x0820}, {0x1D6, 0x000F}, {0x1D8, 0x101D}, {0x1E0, 0x1021}, {0x1F4, 0x102C},
          {0x1F6, 0x102D}},
         8, 64, 64, false},
        {"feedback 127 on type 7", {0x10, 0, 0, 0, 0, 127}, 7, 0, 0, 0, {{0x1CE, 0x8100}}, 7, 0, 127, false},
        {"delay on type 3: ignored", {0x18, 0, 0, 0, 5, 5}, 3, 0, 0, 0, {}, 3, 0, 0, false},
        {"depths alone", {0x6, 0, 0x7000, 0x6000, 0, 0}, 3, 0, 0, 0, {{0x184, 0x7000}, {0x186, 0x6000}}, 3, 0, 0,
         false},
        {"type 7 with delay and feedback in one call", {0x19, 7, 0, 0, 127, 64}, 0, 0, 0, 0,
         cat({off_depths,
              preset(7, {{7, 0x4102}, {10, 0x1900}, {11, 0x08FF}, {12, 0x170D}, {16, 0x1711}, {26, 0x171C},
                         {27, 0x171D}}),
              {{0x1A2, 0xE400}}}),
         7, 127, 64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto prepare = [&] { setup(c.rec, c.current, c.ctrl, c.area_taken); };
        auto go = [&] { run(kReverbAttrFn, {kRecord}); };
        prepare();
        go();
        EXPECT_EQ(v0(), c.v0);
        EXPECT_EQ(spu_writes(), c.spu);
        EXPECT_EQ(ram32(kType), c.type_after);
        EXPECT_EQ(ram32(0x80079C7Cu), c.delay_after);
        EXPECT_EQ(ram32(0x80079C80u), c.feedback_after);
        EXPECT_EQ(calls_to(kReverbClearFn).empty(), !c.clears);
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
        every_block_end(c.what, prepare, go, [&] { return result(); });
    }
}

// Type 0x105: type 5 set, its area cleared before +0x1A2 gets its start.
TEST_F(ReverbAttributes, ClearRequestRunsBeforeTheAreaStart) {
    setup({0x1, 0x105, 0, 0, 0, 0}, 0, 0);
    EXPECT_EQ(run(kReverbAttrFn, {kRecord}), 0u);
    ASSERT_EQ(calls_to(kReverbClearFn).size(), 1u);
    EXPECT_EQ(calls_to(kReverbClearFn)[0].a[0], 5u);
    // The check gets the start in units of 8 bytes: 0xEC00 * 8 = 0x76000 in SPU RAM.
    EXPECT_EQ(calls_to(kAreaCheckFn)[0].a[0], 0xEC00u);
    const Writes w = spu_writes();
    // Two depths, 32 preset registers and the area start; ctrl is not written because reverb was
    // off.
    ASSERT_EQ(w.size(), 2u + 32u + 1u);
    EXPECT_EQ(w.back(), (std::pair<u32, u32>{0x1A2, 0xEC00}));
    EXPECT_EQ(clears_seen_after, 34u) << "the clear comes after the preset and before +0x1A2";
    EXPECT_EQ(ram32(kWorkStart), 0xEC00u);
    EXPECT_EQ(ram32(kType), 5u);
}

// The depth through either routine: the same writes and copies; the depth
// routine's mask 0 sets both.
TEST_F(ReverbAttributes, DepthAloneMatchesTheFullRoutine) {
    struct Case {
        u32 mask;
        Writes spu;
        u32 copies;
    };
    // The copies word holds left in its low half and right in its high half, so a mask with one
    // bit leaves the other half at 0.
    const Case cases[] = {{0x2, {{0x184, 0x1234}}, 0x1234},
                          {0x4, {{0x186, 0x5678}}, 0x56780000},
                          {0x6, {{0x184, 0x1234}, {0x186, 0x5678}}, 0x56781234},
                          {0x0, {{0x184, 0x1234}, {0x186, 0x5678}}, 0x56781234}};
    for (const Case& c : cases) {
        for (u32 fn : {kReverbAttrFn, kDepthFn}) {
            if (c.mask == 0 && fn == kReverbAttrFn) continue;  // there mask 0 is a type change
            SCOPED_TRACE(::testing::Message() << std::hex << "mask " << c.mask << " routine " << fn);
            auto prepare = [&] { setup({c.mask, 0, 0x1234, 0x5678, 0, 0}, 3, 0); };
            auto go = [&] { run(fn, {kRecord}); };
            prepare();
            go();
            EXPECT_EQ(v0(), 0u);
            EXPECT_EQ(spu_writes(), c.spu);
            EXPECT_EQ(ram32(0x80079C78u), c.copies);
            every_block_end("depth", prepare, go, [&] { return result(); });
        }
    }
}

}  // namespace
}  // namespace game_test
