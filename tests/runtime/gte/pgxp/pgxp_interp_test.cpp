// Interpreted guest instructions carry the shadows as translated code does:
// the interpreter calls the same hooks after each instruction's own effect.
#include "pgxp_test_env.h"
#include "runtime/gte/gte.h"
#include "runtime/interp/interpreter.h"

using namespace pgxp_test;

namespace {

constexpr u32 kPc = 0x80030000u;  // user RAM: no kernel load delay
constexpr u32 A = 0x80010000u;
constexpr u32 B = 0x80020000u;
constexpr u32 kWordA = (20u << 16) | 10u;

class Interpreted : public PgxpTest {
protected:
    void run(u32 word) {
        u32 next = 0;
        ASSERT_EQ(exec_one_fetched(cpu(), kPc, word, &next), 0);
    }
};

TEST_F(Interpreted, LoadMoveAndStoreCarryTheShadow) {
    seed_mem(A, kWordA, px(10.5), px(20.25), 100);
    cpu()->gpr[9] = A;
    cpu()->gpr[11] = B;
    run(enc_i(0x23, 9, 8, 0));       // lw   t0, 0(t1)
    EXPECT_EQ(cpu()->gpr[8], kWordA);
    EXPECT_EQ(reg(8).flags, 7u);
    run(enc_r(8, 0, 10, 0, 0x21));   // addu t2, t0, zero
    EXPECT_EQ(reg(10).x, px(10.5));
    run(enc_i(0x2B, 11, 10, 4));     // sw   t2, 4(t3)
    const Shadow m = mem(B + 4);
    EXPECT_EQ(m.flags, 7u);
    EXPECT_EQ(m.y, px(20.25));
    EXPECT_EQ(m.z, 100);
    run(enc_i(0x28, 11, 0, 4));      // sb   zero, 4(t3): the low half loses its precision
    EXPECT_EQ(mem(B + 4).flags, 2u);
}

TEST_F(Interpreted, LuiOriAndCop2Moves) {
    run(enc_i(0x0F, 0, 8, 0x8010));  // lui  t0, 0x8010
    run(enc_i(0x0D, 8, 8, 0x0040));  // ori  t0, t0, 0x40
    EXPECT_EQ(cpu()->gpr[8], 0x80100040u);
    EXPECT_EQ(reg(8).flags, 3u);
    EXPECT_EQ(reg(8).x, 0x00400000);
    run(enc_cop2(4, 8, 9));          // mtc2 t0, IR1
    EXPECT_EQ(gte(9).flags, 3u);
    EXPECT_EQ(gte(9).value, 0x80100040u);
}

// RTPS of (100, 50, 0) at depth 1000 with H = 1000 and OFX = 0.5 pixel, then
// SWC2 of SXY2: the stored word carries the precise (100.5, 50).
TEST_F(Interpreted, SwcOfTheProjectedVertex) {
    CPUState* c = cpu();
    gte_write_ctrl(c, 0, 0x1000);
    gte_write_ctrl(c, 2, 0x1000);
    gte_write_ctrl(c, 4, 0x1000);
    gte_write_ctrl(c, 7, 1000);
    gte_write_ctrl(c, 24, 0x8000);
    gte_write_ctrl(c, 26, 1000);
    gte_write_data(c, 0, (50u << 16) | 100u);
    gte_write_data(c, 1, 0);
    run(0x4A080001u);                // rtps
    c->gpr[9] = B;
    run(enc_i(0x3A, 9, 14, 8));      // swc2 SXY2, 8(t1)
    const Shadow m = mem(B + 8);
    EXPECT_EQ(m.value, (50u << 16) | 100u);
    EXPECT_EQ(m.x, px(100.5));
    EXPECT_EQ(m.y, px(50));
    EXPECT_EQ(m.z, 1000);
}

}  // namespace
