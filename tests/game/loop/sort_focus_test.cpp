// The box list sort, the camera focus point reset and the empty routine on
// the harness.
#include <algorithm>
#include <array>

#include "loop/loop_fixture.h"

namespace game_test {
namespace {

using Record = std::array<u32, 8>;

// Works on a list of 32-byte records whose signed sort key is word 6, at +24.
class BoxSort : public LoopMachine {
protected:
    // Records with the given keys and distinct other words (the index in
    // word 0, a tag in the rest), n+2 of them written so that the two past
    // the count show they are left alone.
    std::vector<Record> fill(const std::vector<s32>& keys, s32 count) {
        // The count is passed separately from the keys, so a test can store a count that does not
        // match the records written.
        std::vector<Record> recs;
        for (u32 i = 0; i < keys.size() + 2; ++i) {
            Record r{};
            // Record 0 holds 0x1000 to 0x1007 and record 1 starts at 0x2000, so a word left behind
            // when a record moves is traceable to its source.
            for (u32 w = 0; w < 8; ++w) r[w] = 0x1000u * (i + 1) + w;
            // The two extra records carry the largest signed key, so a sort that ran past the
            // count would pull them to the front.
            r[6] = i < keys.size() ? (u32)keys[i] : 0x7FFFFFFFu;
            for (u32 w = 0; w < 8; ++w) poke32(kBoxes + 32 * i + 4 * w, r[w]);
            recs.push_back(r);
        }
        poke32(kBoxCount, (u32)count);
        return recs;
    }
    std::vector<Record> read(u32 n) const {
        std::vector<Record> out(n);
        for (u32 i = 0; i < n; ++i)
            for (u32 w = 0; w < 8; ++w) out[i][w] = ram32(kBoxes + 32 * i + 4 * w);
        return out;
    }
};

TEST_F(BoxSort, NonIncreasingKeysEqualKeysKeepTheirOrder) {
    struct Case {
        std::vector<s32> keys;
    } cases[] = {
        {{5, 7}}, {{7, 7}}, {{7, 5}}, {{1, 2, 3, 4, 5, 6}}, {{3, -1, 3, 8, -1, 0, 3, 8, -7}},
        {{-5, -2147483647 - 1, 2147483647, 0}}, {{9, 8, 7, 7, 1}},
    };
    // A stable sort on "greater than" serves as the reference, comparing whole records so that the
    // order of equal keys is checked too. The cast to s32 matters: taken as unsigned, -1 would
    // rank above 8.
    for (const Case& c : cases) {
        const s32 n = (s32)c.keys.size();
        std::vector<Record> recs = fill(c.keys, n);
        ctx.gpr[28] = kGp;
        run(kSort);
        std::vector<Record> want(recs.begin(), recs.begin() + n);
        std::stable_sort(want.begin(), want.end(), [](const Record& a, const Record& b) {
            return (s32)a[6] > (s32)b[6];
        });
        want.push_back(recs[n]);
        want.push_back(recs[n + 1]);
        EXPECT_EQ(read(n + 2), want) << "keys from " << c.keys[0] << ", " << n << " records";
        EXPECT_EQ(ram32(kBoxCount), (u32)n) << "the count is only read";
    }
}

// The keys 1, 9, 4 are out of order, so any sorting would show. The negative counts would look
// huge if compared as unsigned.
TEST_F(BoxSort, ACountBelowTwoLeavesTheListAlone) {
    for (s32 count : {0, 1, -1, -100}) {
        std::vector<Record> recs = fill({1, 9, 4}, count);
        ctx.gpr[28] = kGp;
        run(kSort);
        EXPECT_EQ(read(5), recs) << count;
    }
}

// The dump covers the five sorted records and the two beyond them.
TEST_F(BoxSort, LeftAtEveryBlockEnd) {
    const u32 n = every_block_end(
        "box sort", [this] { fill({1, 4, 2, 4, 9}, 5), ctx.gpr[28] = kGp; }, [this] { run(kSort); },
        [this] { return dump(kBoxes, 32 * 7); });
    EXPECT_GT(n, 5u);
}

class Focus : public LoopMachine {};

TEST_F(Focus, ResetStoresTheStartingPointOnly) {
    // Four marker bytes, the three halfwords of the point, then four more marker bytes. A
    // word-sized store to the last halfword would spoil the markers at +6 and +7.
    put_bytes(kFocus - 4, std::vector<u8>(14, 0xCC));
    run(kFocusReset);
    EXPECT_EQ(rams16(kFocus), 0);
    EXPECT_EQ(rams16(kFocus + 2), -1200);
    EXPECT_EQ(rams16(kFocus + 4), -4500);
    for (u32 a : {kFocus - 4, kFocus - 3, kFocus - 2, kFocus - 1, kFocus + 6, kFocus + 7, kFocus + 8, kFocus + 9})
        EXPECT_EQ(ram8(a), 0xCCu) << std::hex << a;
}

TEST_F(Focus, TheEmptyRoutineChangesNoRegister) {
    // Gives each register its own value so that a copy between two would show. Register 0 is left
    // out because it is fixed at zero on MIPS.
    for (u32 r = 1; r < 32; ++r) ctx.gpr[r] = 0x01010101u * r;
    ctx.gpr[29] = 0x801FFF00u;
    ctx.gpr[31] = 0;
    CPUState before = ctx;
    // Spans 256 bytes on either side of the stack pointer set above.
    const std::vector<u8> around = bytes_at(0x801FFE00u, 0x200);
    call(kEmpty);
    for (u32 r = 0; r < 32; ++r) EXPECT_EQ(ctx.gpr[r], before.gpr[r]) << r;
    EXPECT_EQ(ctx.hi, before.hi);
    EXPECT_EQ(ctx.lo, before.lo);
    EXPECT_EQ(bytes_at(0x801FFE00u, 0x200), around) << "no stack store";
}

}  // namespace
}  // namespace game_test
