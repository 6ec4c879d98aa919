// Block copy and fill, the pseudo-random step and its seed, string compare and
// length and the bounded byte search, run through the dispatcher over the
// stand-in text; every case also left at each block end and resumed.
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "harness/game_machine.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"

namespace game_test {
namespace {

constexpr u32 kSeed = 0x80094CA8u, P = 0x80100000u, Q = 0x80100100u;

class LibcRoutines : public GameMachine {
protected:
    std::string regs_and(u32 lo, u32 n) {
        std::ostringstream s;
        s << std::hex << "v0=" << v0() << " v1=" << ctx.gpr[3] << " a0=" << ctx.gpr[4] << " a1=" << ctx.gpr[5]
          << " a2=" << ctx.gpr[6] << " sp=" << ctx.gpr[29] << " s0=" << ctx.gpr[16] << " mem=";
        for (u8 b : bytes_at(lo, n)) s << (int)b << ",";
        return s.str();
    }
};

TEST_F(LibcRoutines, RandomSequenceAndSeedStore) {
    const u32 from_zero[] = {0, 21468, 9988, 22117, 3498};
    for (u32 expected : from_zero) EXPECT_EQ(run(0x8002788Cu), expected);
    ctx.gpr[2] = 0x1234;
    run(0x800278BCu, {1});
    EXPECT_EQ(v0(), 0x1234u) << "the seed store leaves v0 alone";
    EXPECT_EQ(ram32(kSeed), 1u);
    EXPECT_EQ(run(0x8002788Cu), 16838u);
}

TEST_F(LibcRoutines, CopyAndFill) {
    struct Case {
        const char* what;
        u32 entry, dst, a1, count;
        std::vector<u8> before, after;  // the bytes at P
        u32 v0;
    };
    const std::vector<u8> abcd = {0x61, 0x62, 0x63, 0x64};
    const Case cases[] = {
        {"copy to 0", 0x8002781Cu, 0, Q, 4, abcd, abcd, 0},
        {"copy forwards over itself", 0x8002781Cu, P + 1, P, 3, abcd, {0x61, 0x61, 0x61, 0x61}, P + 1},
        {"copy of 0", 0x8002781Cu, P, Q, 0, abcd, abcd, P},
        {"copy of -1", 0x8002781Cu, P, Q, 0xFFFFFFFFu, abcd, abcd, P},
        {"copy of 0x80000000", 0x8002781Cu, P, Q, 0x80000000u, abcd, abcd, P},
        {"fill with 0x1234", 0x8002785Cu, P, 0x1234, 3, abcd, {0x34, 0x34, 0x34, 0x64}, P},
        {"fill of 0", 0x8002785Cu, P, 0x11, 0, abcd, abcd, 0},
        {"fill of -1", 0x8002785Cu, P, 0x11, 0xFFFFFFFFu, abcd, abcd, 0},
        {"fill of 0x80000000", 0x8002785Cu, P, 0x11, 0x80000000u, abcd, abcd, 0},
        {"fill at 0", 0x8002785Cu, 0, 0x11, 3, abcd, abcd, 0},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            reset_game();
            put_bytes(P, c.before);
            put_bytes(Q, {1, 2, 3, 4});
        };
        auto go = [&] { run(c.entry, {c.dst, c.a1, c.count}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.v0) << c.what;
        EXPECT_EQ(bytes_at(P, 4), c.after) << c.what;
        every_block_end(c.what, setup, go, [&] { return regs_and(P, 8); });
    }
}

TEST_F(LibcRoutines, CompareAndLength) {
    struct Case {
        const char* what;
        u32 entry;
        bool null_a, null_b;
        std::string a, b;
        u32 v0;
    };
    const Case cases[] = {
        {"both NULL", 0x800278CCu, true, true, "", "", 0},
        {"NULL first", 0x800278CCu, true, false, "", "", 0xFFFFFFFFu},
        {"NULL second", 0x800278CCu, false, true, "", "", 1},
        {"a with ab", 0x800278CCu, false, false, "a", "ab", (u32)-98},
        {"ab with a", 0x800278CCu, false, false, "ab", "a", 98},
        {"equal", 0x800278CCu, false, false, "abc", "abc", 0},
        {"signed bytes", 0x800278CCu, false, false, "\x80", "\x01", (u32)-129},
        {"length of NULL", 0x8002793Cu, true, false, "", "", 0},
        {"length of empty", 0x8002793Cu, false, false, "", "", 0},
        {"length of three", 0x8002793Cu, false, false, "abc", "", 3},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            reset_game();
            poke_text(P, c.a);
            poke_text(Q, c.b);
        };
        auto go = [&] { run(c.entry, {c.null_a ? 0 : P, c.null_b ? 0 : Q}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.v0) << c.what;
        every_block_end(c.what, setup, go, [&] { return regs_and(P, 4); });
    }
}

TEST_F(LibcRoutines, BoundedByteSearch) {
    struct Case {
        const char* what;
        u32 p, b, n, v0;
    };
    const Case cases[] = {
        {"0 within 5", P, 0, 5, P + 2},
        {"0 within 2 (the third byte is not read)", P, 0, 2, 0},
        {"count 0", P, 0x61, 0, 0},
        {"count -1", P, 0x61, 0xFFFFFFFFu, 0},
        {"address 0", 0, 0, 5, 0},
        {"only the low 8 bits count", P, 0x161, 3, P},
        {"second byte", P, 0x62, 3, P + 1},
        {"count 0x80000000", P, 0x61, 0x80000000u, 0},
    };
    for (const Case& c : cases) {
        auto setup = [&] {
            reset_game();
            put_bytes(P, {0x61, 0x62, 0x00, 0x63});
        };
        auto go = [&] { run(0x8002805Cu, {c.p, c.b, c.n}); };
        setup();
        go();
        EXPECT_EQ(v0(), c.v0) << c.what;
        every_block_end(c.what, setup, go, [&] { return regs_and(P, 4); });
    }
}

// The set declares no text digest: the stand-in text is taken as the reference
// and the translation runs while its code is unchanged; one changed word of
// the routine sends the call to the interpreter, which meets the BREAK words
// of the stand-in text and ends in a crash report naming the routine.
TEST_F(LibcRoutines, TranslationRunsOnlyOverTheReferenceText) {
    EXPECT_EQ(dirty_ram_text_image_refused(), 0);
    EXPECT_EQ(psx_game_text_native_ok(0x8002793Cu), 1);
    poke_text(P, "abcd");
    EXPECT_EQ(run(0x8002793Cu, {P}), 4u);
    ctx.write32(0x80027948u, 0);  // a guest store into the routine's code
    EXPECT_EQ(psx_game_text_native_ok(0x8002793Cu), 0);
    EXPECT_EQ(psx_game_text_native_ok(0x8002781Cu), 1) << "other routines keep running";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string dir = ::testing::TempDir();
    EXPECT_EXIT(
        {
            if (chdir(dir.c_str()) != 0) std::abort();  // the crash file goes there
            run(0x8002793Cu, {P});
        },
        ::testing::ExitedWithCode(1), "BREAK @ PC=0x8002793C");
}

}  // namespace
}  // namespace game_test
