// Shadows carried through loads, stores, ALU operations, multiply/divide and
// COP2 moves, and invalidated by generation. Expected values are worked out by
// hand from the tracking rules.
#include <string>
#include <vector>

#include "pgxp_test_env.h"
#include "runtime/gte/gte.h"

using namespace pgxp_test;

namespace {

constexpr u32 A = 0x80010000u;  // seeded word: (20 << 16) | 10, x 10.5, y 20.25, z 100
constexpr u32 B = 0x80020000u;
constexpr u32 C = 0x80030000u;
constexpr u32 kWordA = (20u << 16) | 10u;

class Track : public PgxpTest {
protected:
    void seed_a() { seed_mem(A, kWordA, px(10.5), px(20.25), 100); }
    // Sets the destination register and then reports the instruction. Opcode 0 names its
    // destination in rd (bits 11 to 15), the immediate forms in rt (bits 16 to 20). The result is
    // supplied by the test, so the hook is checked against a known value.
    void alu(u32 instr, u32 result, u32 op1, u32 op2) {
        const u32 dst = (instr >> 26) == 0 ? (instr >> 11) & 31u : (instr >> 16) & 31u;
        cpu()->gpr[dst] = result;
        psx_pgxp_alu(cpu(), instr, result, op1, op2);
    }
};

// A load and the register shadow it should leave. In flags, bit 0 marks x as usable, bit 1 y and
// bit 2 z; a coordinate is compared only when its bit is set.
struct LoadCase {
    const char* name;
    u32 op;
    u32 address;
    u32 loaded;
    u32 flags;
    s32 x, y;
    s16 z;
};

TEST_F(Track, LoadsCopyValidateOrMakePlain) {
    // The loaded word is checked half by half against the shadow. With 11 instead of 10 in the low
    // half, x no longer fits and z goes with it, so flags fall from 7 to 2. A halfword load moves
    // the addressed half into x, while y holds the sign extension, known exactly; that is why LH
    // of a wrong half still has flag 2.
    const LoadCase cases[] = {
        {"LW same value", 0x23, A, kWordA, 7, px(10.5), px(20.25), 100},
        {"LW low half changed keeps y only", 0x23, A, (20u << 16) | 11u, 2, px(10.5), px(20.25), 100},
        {"LW high half changed keeps x only", 0x23, A, (21u << 16) | 10u, 1, px(10.5), px(20.25), 100},
        {"LWL at offset 3 is a whole word", 0x22, A + 3, kWordA, 7, px(10.5), px(20.25), 100},
        {"LWR at offset 0 is a whole word", 0x26, A, kWordA, 7, px(10.5), px(20.25), 100},
        {"LWL at offset 1 is partial", 0x22, A + 1, kWordA, 0, 0, 0, 0},
        {"LH high half", 0x21, A + 2, 20u, 3, px(20.25), 0, 0},
        {"LHU low half", 0x25, A, 10u, 3, px(10.5), 0, 0},
        {"LH of a half that does not match", 0x21, A, 11u, 2, 0, 0, 0},
        {"LB", 0x20, A, 10u, 0, 0, 0, 0},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        seed_a();
        psx_pgxp_load(cpu(), enc_i(c.op, 0, 8, 0), c.address, c.loaded);
        const Shadow r = reg(8);
        EXPECT_EQ(r.current, 1);
        EXPECT_EQ(r.value, c.loaded);
        EXPECT_EQ(r.flags, c.flags);
        if (c.flags & 1) {
            EXPECT_EQ(r.x, c.x);
        }
        if (c.flags & 2) {
            EXPECT_EQ(r.y, c.y);
        }
        if (c.flags & 4) {
            EXPECT_EQ(r.z, c.z);
        }
    }
    // The whole-word load also brought the memory shadow in line.
    seed_a();
    // The mismatch is written back to the memory shadow too: it takes the loaded value and loses x
    // and z, so a later load cannot revive them.
    psx_pgxp_load(cpu(), enc_i(0x23, 0, 8, 0), A, (20u << 16) | 11u);
    EXPECT_EQ(mem(A).flags, 2u);
    EXPECT_EQ(mem(A).value, (20u << 16) | 11u);
}

TEST_F(Track, LoadOfNegativeHalfKeepsExactHighHalf) {
    // 0xFFF6 is -10 as a signed half, the integer below -9.75. LH extends the sign, so the high
    // half becomes 0xFFFF and y is exactly -1.
    seed_mem(A, 0xFFF6u, px(-9.75), 0, 0);  // low half -10
    psx_pgxp_load(cpu(), enc_i(0x21, 0, 8, 0), A, 0xFFFFFFF6u);
    const Shadow r = reg(8);
    EXPECT_EQ(r.flags, 3u);
    EXPECT_EQ(r.x, px(-9.75));
    EXPECT_EQ(r.y, px(-1.0));  // 0xFFFF0000
}

TEST_F(Track, LoadIntoR0DoesNothing) {
    seed_a();
    // The state of r0 is compared with itself before the load, so the test needs no particular
    // starting shadow for it.
    const Shadow before = reg(0);
    psx_pgxp_load(cpu(), enc_i(0x23, 0, 0, 0), A, kWordA);
    EXPECT_EQ(reg(0).current, before.current);
    EXPECT_EQ(reg(0).flags, before.flags);
}

TEST_F(Track, StoresUpdateMemoryShadows) {
    // SB keeps the other half's precision.
    seed_a();
    // The byte replaces the low half 0x000A with 0x0033. x no longer describes that half and is
    // dropped together with z, while y belongs to the untouched half.
    psx_pgxp_store(cpu(), enc_i(0x28, 0, 9, 0), A, 0x33);
    Shadow m = mem(A);
    EXPECT_EQ(m.value, (20u << 16) | 0x33u);
    EXPECT_EQ(m.flags, 2u);
    EXPECT_EQ(m.y, px(20.25));
    EXPECT_EQ(m.z, 0);

    seed_a();
    // Offset 3 is the top byte of the high half: 0x0014 becomes 0x4414 and the word 0x4414000A.
    // This time y is lost and x survives.
    psx_pgxp_store(cpu(), enc_i(0x28, 0, 9, 0), A + 3, 0x44);
    m = mem(A);
    EXPECT_EQ(m.value, 0x4414000Au);
    EXPECT_EQ(m.flags, 1u);
    EXPECT_EQ(m.x, px(10.5));

    // SW copies the register's shadow; SH puts its x into the addressed half.
    seed_a();
    load_word(8, A, kWordA);
    psx_pgxp_store(cpu(), enc_i(0x2B, 0, 8, 0), B, kWordA);
    m = mem(B);
    EXPECT_EQ(m.flags, 7u);
    EXPECT_EQ(m.x, px(10.5));
    EXPECT_EQ(m.y, px(20.25));
    EXPECT_EQ(m.z, 100);

    // The half at C + 2 is the high one, so the register's x of 10.5 arrives as the word's y. The
    // low half is 0 and has no precision.
    psx_pgxp_store(cpu(), enc_i(0x29, 0, 8, 2), C + 2, kWordA);
    m = mem(C);
    EXPECT_EQ(m.value, 10u << 16);
    EXPECT_EQ(m.flags, 2u);
    EXPECT_EQ(m.y, px(10.5));

    // SW from r0 leaves a plain shadow; a partial SWL makes the word stale.
    psx_pgxp_store(cpu(), enc_i(0x2B, 0, 0, 0), B, 0);
    // Plain and stale differ: a plain shadow is current and knows its value but has no flags,
    // while a stale one is not current at all.
    EXPECT_EQ(mem(B).current, 1);
    EXPECT_EQ(mem(B).flags, 0u);
    psx_pgxp_store(cpu(), enc_i(0x2A, 0, 8, 1), A + 1, kWordA);
    EXPECT_EQ(mem(A).current, 0);
}

// The addresses are a GPU port, the start of the BIOS ROM and the first byte past the 1 KB
// scratchpad. Such stores must neither create a shadow nor add a record to the store ring.
TEST_F(Track, StoresOutsideShadowedMemoryChangeNothing) {
    seed_a();
    load_word(8, A, kWordA);
    const u64 before = pgxp_store_ring(nullptr, nullptr);
    for (u32 address : {0x1F801810u, 0x1FC00000u, 0x1F800400u}) {
        psx_pgxp_store(cpu(), enc_i(0x2B, 0, 8, 0), address, kWordA);
        EXPECT_EQ(mem(address).found, 0) << std::hex << address;
    }
    EXPECT_EQ(pgxp_store_ring(nullptr, nullptr), before);
    EXPECT_EQ(mem(A).flags, 7u);
}

TEST_F(Track, MirrorsShareOneShadow) {
    seed_a();
    // Uncached, user-segment and repeated RAM addresses all reduce to offset 0x10000: 0x80610000 &
    // 0x1FFFFF is 0x10000. A store through one alias therefore has to be visible through the
    // others.
    for (u32 address : {0xA0010000u, 0x00010000u, 0x80210000u, 0x80610000u}) {
        EXPECT_EQ(mem(address).x, px(10.5)) << std::hex << address;
        EXPECT_EQ(mem(address).current, 1);
    }
    seed_mem(0x1F800010u, 5, px(5.5), 0, 0);
    EXPECT_EQ(mem(0x9F800010u).x, px(5.5));
    // The two arenas have shadows of their own.
    seed_mem(0x80800000u, 7, px(7.5), 0, 0);
    seed_mem(0x9F000000u, 8, px(8.5), 0, 0);
    EXPECT_EQ(mem(0x80800000u).x, px(7.5));
    EXPECT_EQ(mem(0x9F000000u).x, px(8.5));
}

// One instruction with its integer result and operands. z has no column because the only nonzero z
// in these tests is A's 100, which is checked when bit 2 is set.
struct AluCase {
    const char* name;
    u32 instr;
    u32 result, op1, op2;
    u32 flags;
    s32 x, y;
};

TEST_F(Track, AluOutsideCpuMode) {
    const u32 r8 = kWordA;
    // Outside CPU mode copies survive, as do the two masking forms listed. ANDI 0xFFFF keeps x and
    // clears the high half, so y is exactly 0 and z is lost. OR with 0x08000000 sets bit 11 of the
    // high half: 20 becomes 2068, and y keeps its quarter as 2068.25.
    const AluCase cases[] = {
        {"ADDU rd, rs, r0 copies", enc_r(8, 0, 9, 0, 0x21), r8, r8, 0, 7, px(10.5), px(20.25)},
        {"OR rd, r0, rt copies", enc_r(0, 8, 9, 0, 0x25), r8, 0, r8, 7, px(10.5), px(20.25)},
        {"ADDIU imm 0 copies", enc_i(0x09, 8, 9, 0), r8, r8, 0, 7, px(10.5), px(20.25)},
        {"ADDU of two registers is plain", enc_r(8, 8, 9, 0, 0x21), r8 + r8, r8, r8, 0, 0, 0},
        {"ADDIU imm 4 is plain", enc_i(0x09, 8, 9, 4), r8 + 4, r8, 4, 0, 0, 0},
        {"ANDI 0xFFFF keeps x, y exact 0", enc_i(0x0C, 8, 9, 0xFFFF), 10, r8, 0xFFFF, 3, px(10.5), 0},
        {"OR with flag bit 11 of the high half", enc_r(8, 10, 9, 0, 0x25), r8 | 0x08000000u, r8, 0x08000000u, 7,
         px(10.5), px(2068.25)},
        {"SLT is plain", enc_r(8, 10, 9, 0, 0x2A), 0, r8, 0x08000000u, 0, 0, 0},
        {"SLL outside CPU mode is plain", enc_r(0, 8, 9, 16, 0x00), r8 << 16, r8, 16, 0, 0, 0},
    };
    for (const AluCase& c : cases) {
        SCOPED_TRACE(c.name);
        seed_a();
        load_word(8, A, kWordA);
        load_word(10, B, 0x08000000u);  // plain: no shadow at B
        alu(c.instr, c.result, c.op1, c.op2);
        const Shadow r = reg(9);
        EXPECT_EQ(r.current, 1);
        EXPECT_EQ(r.value, c.result);
        EXPECT_EQ(r.flags, c.flags);
        if (c.flags & 1) {
            EXPECT_EQ(r.x, c.x);
        }
        if (c.flags & 2) {
            EXPECT_EQ(r.y, c.y);
        }
        if (c.flags & 4) {
            EXPECT_EQ(r.z, 100);
        }
    }
}

// Constants are known exactly, so they get precise halves without a seeded shadow. LUI gives y =
// 0x8010 in 16.16 form and x = 0; ORI then puts 0x0040 into x as 0x00400000 and leaves y alone.
// The casts compare bit patterns, since y is negative as a signed number.
TEST_F(Track, LuiThenOriBuildsAnExactAddress) {
    alu(enc_i(0x0F, 0, 8, 0x8010), 0x80100000u, 0, 0);
    Shadow r = reg(8);
    EXPECT_EQ(r.flags, 3u);
    EXPECT_EQ(static_cast<u32>(r.y), 0x80100000u);
    EXPECT_EQ(r.x, 0);
    alu(enc_i(0x0D, 8, 8, 0x0040), 0x80100040u, 0x80100000u, 0x0040);
    r = reg(8);
    EXPECT_EQ(r.flags, 3u);
    EXPECT_EQ(r.x, 0x00400000);
    EXPECT_EQ(static_cast<u32>(r.y), 0x80100000u);
}

TEST_F(Track, AluInCpuMode) {
    pgxp_set_cpu_mode(1);
    const u32 r8 = kWordA, r10 = (1u << 16) | 5u;
    // r10 is seeded as x 5.25, y 1.0 next to r8's 10.5 and 20.25, so ADDU gives 15.75 and 21.25.
    // In the reversed SUBU the low halves are 5 - 10; the borrow changes the high half, the halves
    // can no longer be treated separately, and the result is plain. Shifts by 16 move one half
    // into the other and fill the rest with an exact value.
    const AluCase cases[] = {
        {"ADDU adds the precise halves", enc_r(8, 10, 9, 0, 0x21), r8 + r10, r8, r10, 7, px(15.75), px(21.25)},
        {"SUBU subtracts them", enc_r(8, 10, 9, 0, 0x23), r8 - r10, r8, r10, 7, px(5.25), px(19.25)},
        {"SUBU with a borrow is plain", enc_r(10, 8, 9, 0, 0x23), r10 - r8, r10, r8, 0, 0, 0},
        {"ADDIU without carry", enc_i(0x09, 8, 9, 3), r8 + 3, r8, 3, 7, px(13.5), px(20.25)},
        {"SLL 16 moves x to y", enc_r(0, 8, 9, 16, 0x00), r8 << 16, r8, 16, 3, 0, px(10.5)},
        {"SRA 16 moves y to x", enc_r(0, 8, 9, 16, 0x03), r8 >> 16, r8, 16, 3, px(20.25), 0},
        {"MTHI then MFHI", enc_r(0, 0, 9, 0, 0x10), r8, r8, 0, 7, px(10.5), px(20.25)},
    };
    for (const AluCase& c : cases) {
        SCOPED_TRACE(c.name);
        seed_a();
        seed_mem(C, r10, px(5.25), px(1.0), 0);
        load_word(8, A, r8);
        load_word(10, C, r10);
        // MFHI reads what an earlier MTHI left, so its row first sends r8 to HI. The check on the
        // upper bits keeps immediate forms out, whose low six bits are data.
        if ((c.instr & 0x3Fu) == 0x10 && (c.instr >> 26) == 0) alu(enc_r(8, 0, 0, 0, 0x11), r8, r8, 0);
        alu(c.instr, c.result, c.op1, c.op2);
        const Shadow r = reg(9);
        EXPECT_EQ(r.value, c.result);
        EXPECT_EQ(r.flags, c.flags);
        if (c.flags & 1) {
            EXPECT_EQ(r.x, c.x);
        }
        if (c.flags & 2) {
            EXPECT_EQ(r.y, c.y);
        }
        if (c.flags & 4) {
            EXPECT_EQ(r.z, 100);
        }
    }
}

// LH gives r8 the scalar 10.5 (integer 10); r9 = 3 has none. The product's
// scalar 31.5 (integer 30) reaches memory through MFLO and SW as a loose x.
TEST_F(Track, ScalarsFlowThroughMultiplyDivideAndStores) {
    struct Case {
        const char* name;
        int cpu_mode;
        u32 funct;
        u32 lo;
        u32 flags;
        s32 x;
    } const cases[] = {
        {"MULT in CPU mode", 1, 0x18, 30, 0x13, px(31.5)},
        {"DIV in CPU mode", 1, 0x1A, 3, 0x03, px(3.5)},
        {"MULTU in CPU mode", 1, 0x19, 30, 0x13, px(31.5)},
        {"MULT outside CPU mode", 0, 0x18, 30, 0x00, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pgxp_set_cpu_mode(c.cpu_mode);
        seed_mem(A, 10, px(10.5), 0, 0);
        cpu()->gpr[8] = 10;
        psx_pgxp_load(cpu(), enc_i(0x21, 0, 8, 0), A, 10);
        alu(enc_i(0x09, 0, 9, 3), 3, 0, 3);
        psx_pgxp_muldiv(cpu(), enc_r(8, 9, 0, 0, c.funct), 0, c.lo, 10, 3);
        // MFLO brings the quotient or low product into r10, and the store below carries its shadow
        // on to B.
        alu(enc_r(0, 0, 10, 0, 0x12), c.lo, c.lo, 0);
        psx_pgxp_store(cpu(), enc_i(0x2B, 0, 10, 0), B, c.lo);
        const Shadow m = mem(B);
        EXPECT_EQ(m.value, c.lo);
        EXPECT_EQ(m.flags, c.flags);
        if (c.flags & 1) {
            EXPECT_EQ(m.x, c.x);
        }
    }
}

TEST_F(Track, Cop2MovesBetweenRegistersAndMemory) {
    seed_a();
    load_word(8, A, kWordA);
    // MTC2 to IR1, MFC2 back (same value, then a changed low half).
    psx_pgxp_cop2(cpu(), enc_cop2(4, 8, 9), kWordA, 0);
    EXPECT_EQ(gte(9).flags, 7u);
    EXPECT_EQ(gte(9).x, px(10.5));
    psx_pgxp_cop2(cpu(), enc_cop2(0, 11, 9), kWordA, 0);
    EXPECT_EQ(reg(11).flags, 7u);
    // The register now reads 11 in its low half, so the shadow moved in from IR1 is checked
    // against the value and only y remains.
    psx_pgxp_cop2(cpu(), enc_cop2(0, 11, 9), kWordA + 1, 0);
    EXPECT_EQ(reg(11).flags, 2u);
    // Outside CPU mode control moves carry no precision.
    psx_pgxp_cop2(cpu(), enc_cop2(2, 11, 0), kWordA, 0);
    EXPECT_EQ(reg(11).flags, 0u);
    EXPECT_EQ(reg(11).current, 1);

    // LWC2 into SXY2 also sets SXYP; SWC2 stores it.
    psx_pgxp_cop2(cpu(), enc_i(0x32, 0, 14, 0), kWordA, A);
    EXPECT_EQ(gte(14).x, px(10.5));
    EXPECT_EQ(gte(15).x, px(10.5));
    psx_pgxp_cop2(cpu(), enc_i(0x3A, 0, 14, 0), kWordA, C);
    EXPECT_EQ(mem(C).flags, 7u);
    EXPECT_EQ(mem(C).y, px(20.25));
}

TEST_F(Track, Mtc2ToSxypPushesTheScreenFifo) {
    seed_a();
    load_word(8, A, kWordA);
    pgxp_test_seed_gte_sxy(0, 0x00010001u, px(1.5), px(1.5), 0, 1);
    pgxp_test_seed_gte_sxy(1, 0x00020002u, px(2.5), px(2.5), 0, 1);
    pgxp_test_seed_gte_sxy(2, 0x00030003u, px(3.5), px(3.5), 0, 1);
    // The registers are given the same words as the seeded shadows, for example (1, 1) under 1.5,
    // so value and shadow agree before the push.
    cpu()->gte_data[12] = 0x00010001u;
    cpu()->gte_data[13] = 0x00020002u;
    cpu()->gte_data[14] = cpu()->gte_data[15] = 0x00030003u;
    gte_write_data(cpu(), 15, kWordA);  // the register write tells the precise layer
    // The register write comes first and the hook then supplies r8's shadow. Each entry has moved
    // down one place: 1.5 drops out, 2.5 and 3.5 follow, and 10.5 enters at the end.
    psx_pgxp_cop2(cpu(), enc_cop2(4, 8, 15), kWordA, 0);
    EXPECT_EQ(gte(12).x, px(2.5));
    EXPECT_EQ(gte(13).x, px(3.5));
    EXPECT_EQ(gte(14).x, px(10.5));
    EXPECT_EQ(gte(15).x, px(10.5));
    EXPECT_EQ(gte(14).value, kWordA);
    // A write of SXY0 by MTC2 from r0 leaves a plain shadow.
    gte_write_data(cpu(), 12, 0);
    psx_pgxp_cop2(cpu(), enc_cop2(4, 0, 12), 0, 0);
    EXPECT_EQ(gte(12).flags, 0u);
    EXPECT_EQ(gte(12).current, 1);
}

TEST_F(Track, InvalidationMakesShadowsStale) {
    seed_a();
    seed_mem(B, 1, px(1.5), 0, 0);
    load_word(8, A, kWordA);
    // Only the one word becomes stale; B stays current until the generation moves on for
    // everything.
    pgxp_invalidate_word(A);
    EXPECT_EQ(mem(A).current, 0);
    EXPECT_EQ(mem(B).current, 1);
    pgxp_invalidate_all();
    EXPECT_EQ(mem(B).current, 0);
    EXPECT_EQ(reg(8).current, 0);
    EXPECT_EQ(mem(B).x, px(1.5));  // bytes unchanged, only stale
}

// After a wrap, old generation numbers come round again, so a shadow left from long ago could look
// current. The storage is therefore cleared, and counting resumes at 1 rather than 0.
TEST_F(Track, GenerationWrapClearsStorage) {
    pgxp_test_set_generation(0xFFFFFFFFu);
    seed_a();
    load_word(8, A, kWordA);
    ASSERT_EQ(mem(A).current, 1);
    pgxp_invalidate_all();
    EXPECT_EQ(pgxp_test_generation(), 1u);
    EXPECT_EQ(mem(A).current, 0);
    EXPECT_EQ(mem(A).value, 0u);
    EXPECT_EQ(mem(A).x, 0);
    EXPECT_EQ(reg(8).value, 0u);
}

TEST_F(Track, SuspendedHooksDoNothing) {
    seed_a();
    pgxp_suppress_begin();
    psx_pgxp_load(cpu(), enc_i(0x23, 0, 8, 0), A, kWordA);
    // Without the suspension this store from r0 would make A plain, and the load before it would
    // give r8 a shadow. Neither happens, and ending the suspension does not make A stale.
    psx_pgxp_store(cpu(), enc_i(0x2B, 0, 0, 0), A, 0);
    pgxp_suppress_end();
    EXPECT_EQ(reg(8).current, 0);
    EXPECT_EQ(mem(A).flags, 7u);
}

TEST_F(Track, StoreRingRecordsWholeWordStores) {
    seed_a();
    load_word(8, A, kWordA);
    PGXPStoreRecord* ring = nullptr;
    u32 cap = 0;
    const u64 seq = pgxp_store_ring(&ring, &cap);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(cap, 0x40000u);
    psx_pgxp_store(cpu(), enc_i(0x2B, 0, 8, 0), B, kWordA);
    EXPECT_EQ(pgxp_store_ring(nullptr, nullptr), seq + 1);
    // seq was the next sequence number before the store, so masking it with the capacity minus one
    // finds the new record.
    const PGXPStoreRecord& r = ring[seq & 0x3FFFF];
    EXPECT_EQ(r.sequence, seq);
    EXPECT_EQ(r.address, B);
    EXPECT_EQ(r.opcode, 43);
    EXPECT_EQ(r.rt, 8);
    EXPECT_EQ(r.source_current, 1);
    EXPECT_EQ(r.memory_flags, 7);
    // y fills the upper 32 bits and x the lower: 0x00144000 and 0x000A8000. Casting to u32 before
    // widening keeps a negative coordinate from spreading its sign into the other half.
    EXPECT_EQ(r.memory_xy, (static_cast<u64>(static_cast<u32>(px(20.25))) << 32) | static_cast<u32>(px(10.5)));
}

}  // namespace
