// Register model of the GTE: read and write rules of the data and control
// registers, the computed registers and the screen FIFO.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "runtime/gte/gte.h"
#include "runtime/gte/gte_hooks.h"

namespace {

CPUState fresh() {
    CPUState c;
    std::memset(&c, 0, sizeof(c));
    return c;
}

struct DataCase {
    u32 n;
    u32 written;
    u32 read_back;
};

TEST(GteDataRegisters, WriteThenReadFollowsTheExtensionRules) {
    const DataCase cases[] = {
        {0, 0x8001FFFFu, 0x8001FFFFu},   // VXY0: full word
        {1, 0x12348765u, 0xFFFF8765u},   // VZ0: signed 16
        {3, 0xABCD1234u, 0x00001234u},   // VZ1: signed 16, positive
        {5, 0x0000FFFFu, 0xFFFFFFFFu},   // VZ2
        {6, 0xDEADBEEFu, 0xDEADBEEFu},   // RGBC: full word
        {7, 0xFFFF8000u, 0x00008000u},   // OTZ: unsigned 16
        {8, 0x00018000u, 0xFFFF8000u},   // IR0: signed 16
        {9, 0x00007FFFu, 0x00007FFFu},   // IR1
        {11, 0xFFFF0001u, 0x00000001u},  // IR3
        {12, 0x80017FFFu, 0x80017FFFu},  // SXY0: full word
        {16, 0xFFFFFFFFu, 0x0000FFFFu},  // SZ0: unsigned 16
        {19, 0x12345678u, 0x00005678u},  // SZ3
        {20, 0x11223344u, 0x11223344u},  // RGB0
        {23, 0xCAFEF00Du, 0xCAFEF00Du},  // RES1
        {24, 0x80000000u, 0x80000000u},  // MAC0
        {27, 0xFFFFFFFEu, 0xFFFFFFFEu},  // MAC3
        {30, 0x00FFFFFFu, 0x00FFFFFFu},  // LZCS
    };
    for (const DataCase& c : cases) {
        CPUState cpu = fresh();
        gte_write_data(&cpu, c.n, c.written);
        EXPECT_EQ(gte_read_data(&cpu, c.n), c.read_back) << "register " << c.n;
    }
}

TEST(GteDataRegisters, ComputedAndReadOnlyRegisters) {
    CPUState cpu = fresh();
    // IRGB/ORGB are computed from IR1-IR3: -5 -> 0, 0xF80 -> 31, 0x100 -> 2.
    gte_write_data(&cpu, 9, static_cast<u32>(-5));
    gte_write_data(&cpu, 10, 0x0F80);
    gte_write_data(&cpu, 11, 0x0100);
    EXPECT_EQ(gte_read_data(&cpu, 28), 0x0BE0u);
    EXPECT_EQ(gte_read_data(&cpu, 29), 0x0BE0u);
    // ORGB ignores writes.
    gte_write_data(&cpu, 29, 0x7FFF);
    EXPECT_EQ(gte_read_data(&cpu, 29), 0x0BE0u);
    // IRGB sets IR1-IR3 (5 bits each, scaled by 0x80).
    gte_write_data(&cpu, 28, 0xFFFF83E1u);  // R=1, G=31, B=0 plus junk above bit 14
    EXPECT_EQ(gte_read_data(&cpu, 9), 0x80u);
    EXPECT_EQ(gte_read_data(&cpu, 10), 0xF80u);
    EXPECT_EQ(gte_read_data(&cpu, 11), 0x0u);
    EXPECT_EQ(gte_read_data(&cpu, 28), 0x03E1u);
    EXPECT_EQ(cpu.gte_data[28], 0x03E1u);
    // A stored word that is not canonical is not what IRGB reads.
    cpu.gte_data[28] = 0x12345678u;
    EXPECT_EQ(gte_read_data(&cpu, 28), 0x03E1u);
}

TEST(GteDataRegisters, LeadingSignCount) {
    const struct {
        u32 lzcs;
        u32 lzcr;
    } cases[] = {{0, 32}, {0xFFFFFFFFu, 32}, {0x00FFFFFFu, 8}, {0xFF000000u, 8},
                 {1, 31}, {0x80000000u, 1}, {0x7FFFFFFFu, 1}, {0xFFFFFFFEu, 31}};
    for (const auto& c : cases) {
        CPUState cpu = fresh();
        gte_write_data(&cpu, 30, c.lzcs);
        EXPECT_EQ(gte_read_data(&cpu, 31), c.lzcr) << std::hex << c.lzcs;
        EXPECT_EQ(cpu.gte_data[31], c.lzcr);
        gte_write_data(&cpu, 31, 5);  // read-only
        EXPECT_EQ(gte_read_data(&cpu, 31), c.lzcr);
    }
}

TEST(GteDataRegisters, ScreenFifo) {
    CPUState cpu = fresh();
    gte_write_data(&cpu, 12, 0xA);
    gte_write_data(&cpu, 13, 0xB);
    gte_write_data(&cpu, 14, 0xC);
    EXPECT_EQ(gte_read_data(&cpu, 15), 0xCu);  // SXYP reads SXY2
    gte_write_data(&cpu, 15, 0x1234);
    EXPECT_EQ(gte_read_data(&cpu, 12), 0xBu);
    EXPECT_EQ(gte_read_data(&cpu, 13), 0xCu);
    EXPECT_EQ(gte_read_data(&cpu, 14), 0x1234u);
    EXPECT_EQ(gte_read_data(&cpu, 15), 0x1234u);
    // SXY2 changes neither SXY0 nor SXY1.
    gte_write_data(&cpu, 14, 0x5678);
    EXPECT_EQ(gte_read_data(&cpu, 12), 0xBu);
    EXPECT_EQ(gte_read_data(&cpu, 13), 0xCu);
    EXPECT_EQ(cpu.gte_data[15], 0x5678u);
}

TEST(GteDataRegisters, NumbersAbove31ReadZeroAndIgnoreWrites) {
    CPUState cpu = fresh();
    for (u32 i = 0; i < 32; ++i) cpu.gte_data[i] = 0x1111u * (i + 1);
    gte_cpu_canonicalize_backing(&cpu);
    CPUState before = cpu;
    EXPECT_EQ(gte_read_data(&cpu, 32), 0u);
    EXPECT_EQ(gte_read_ctrl(&cpu, 40), 0u);
    gte_write_data(&cpu, 32, 0xFFFFFFFFu);
    gte_write_ctrl(&cpu, 63, 0xFFFFFFFFu);
    EXPECT_EQ(std::memcmp(&before, &cpu, sizeof(cpu)), 0);
    // Only the low 8 bits of the number count: 0x101 is register 1.
    gte_write_data(&cpu, 0x101, 0x8000);
    EXPECT_EQ(gte_read_data(&cpu, 1), 0xFFFF8000u);
}

struct CtrlCase {
    u32 n;
    u32 written;
    u32 read_back;
};

TEST(GteControlRegisters, WriteThenRead) {
    const CtrlCase cases[] = {
        {0, 0x80007FFFu, 0x80007FFFu},   // RT11 RT12: full word
        {4, 0x0001FFFFu, 0xFFFFFFFFu},   // RT33: signed 16
        {5, 0x80000000u, 0x80000000u},   // TRX
        {12, 0x00008000u, 0xFFFF8000u},  // L33
        {20, 0x12347FFFu, 0x00007FFFu},  // LB3
        {26, 0x00008000u, 0xFFFF8000u},  // H reads back sign-extended
        {27, 0x0000FFFFu, 0xFFFFFFFFu},  // DQA
        {28, 0xFFFF0000u, 0xFFFF0000u},  // DQB: full word
        {29, 0x00018001u, 0xFFFF8001u},  // ZSF3
        {30, 0x00000155u, 0x00000155u},  // ZSF4
        {24, 0xFFF00000u, 0xFFF00000u},  // OFX
        // FLAG: bits 0-11 dropped, bit 31 from the summary mask only.
        {31, 0x80000000u, 0x00000000u},
        {31, 0x00000FFFu, 0x00000000u},
        {31, 0x00001000u, 0x00001000u},
        {31, 0x00400000u, 0x00400000u},
        {31, 0x00800000u, 0x80800000u},
        {31, 0x00002000u, 0x80002000u},
        {31, 0xFFFFFFFFu, 0xFFFFF000u},
    };
    for (const CtrlCase& c : cases) {
        CPUState cpu = fresh();
        gte_write_ctrl(&cpu, c.n, c.written);
        EXPECT_EQ(gte_read_ctrl(&cpu, c.n), c.read_back)
            << "register " << c.n << " value " << std::hex << c.written;
    }
}

TEST(GteControlRegisters, CanonicalFormAfterStateLoad) {
    CPUState cpu = fresh();
    cpu.gte_data[1] = 0x0001FFFFu;
    cpu.gte_data[7] = 0xFFFF0010u;
    cpu.gte_data[9] = 0x00000F80u;
    cpu.gte_data[14] = 0x00200010u;
    cpu.gte_data[15] = 0x99999999u;
    cpu.gte_data[30] = 0x0000FFFFu;
    cpu.gte_ctrl[26] = 0x00008000u;
    int loaded = 0;
    static int* loaded_ptr;
    loaded_ptr = &loaded;
    g_gte_hooks.state_loaded = [] { ++*loaded_ptr; };
    gte_canonicalize_cpu_state(&cpu);
    g_gte_hooks.state_loaded = nullptr;
    EXPECT_EQ(cpu.gte_data[1], 0xFFFFFFFFu);
    EXPECT_EQ(cpu.gte_data[7], 0x10u);
    EXPECT_EQ(cpu.gte_data[15], 0x00200010u);
    EXPECT_EQ(cpu.gte_data[28], 31u);
    EXPECT_EQ(cpu.gte_data[29], 31u);
    EXPECT_EQ(cpu.gte_data[31], 16u);
    EXPECT_EQ(cpu.gte_ctrl[26], 0xFFFF8000u);
    EXPECT_EQ(loaded, 1);
}

TEST(GteRegisterHooks, ScreenRegisterWritesAreReportedOutsideReplay) {
    static std::vector<std::pair<u32, u32>> seen;
    seen.clear();
    g_gte_hooks.reg_written = [](u32 n, u32 v) { seen.emplace_back(n, v); };
    CPUState cpu = fresh();
    gte_write_data(&cpu, 12, 1);
    gte_write_data(&cpu, 14, 2);
    gte_write_data(&cpu, 15, 3);
    gte_write_data(&cpu, 16, 4);  // not a screen register
    ASSERT_EQ(gte_replay_side_effects_begin(), 1);
    gte_write_data(&cpu, 13, 5);
    gte_replay_side_effects_end();
    g_gte_hooks.reg_written = nullptr;
    const std::vector<std::pair<u32, u32>> expected = {{12, 1}, {14, 2}, {15, 3}};
    EXPECT_EQ(seen, expected);
}

TEST(GteNamespaceAccessors, FollowTheSameRules) {
    using namespace Quillomar::GTE;
    GTEState s;
    std::memset(&s, 0, sizeof(s));
    gte_ctc2(&s, 26, 0x8000);
    EXPECT_EQ(s.H, 0x8000u);
    EXPECT_EQ(gte_cfc2(&s, 26), 0xFFFF8000u);
    gte_mtc2(&s, 28, 0x7FFF);
    EXPECT_EQ(s.IR1, 0xF80);
    EXPECT_EQ(gte_mfc2(&s, 29), 0x7FFFu);
}

}  // namespace
