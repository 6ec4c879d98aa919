// The kernel's fast fill at 0x540, called from a MIPS program by address: it
// writes exactly n bytes of the low byte of a1 from d on, for every
// alignment, and returns d; its head table decides where the head starts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "bios/bios_machine.h"
#include "runtime/memory/memory.h"
#include "openbios_dispatch.h"
#include "debug/crash/crash_report.h"

namespace bios_test {
namespace {

class FastFill : public BiosMachine {};

TEST_F(FastFill, WritesExactlyTheRangeOnEveryPath) {
    struct Fill {
        u32 d, n, value;
    };
    const Fill fills[] = {
        {0x1001, 300, 0x1AB},  // head 3, one block, tail 41
        {0x1003, 40, 0x1AB},   // head 1, no block, tail 39
        {0x1000, 0x200, 0x1AB},  // two blocks only
        {0x1002, 0, 0x1AB},    // nothing
        {0x1001, 31, 0x1AB},   // the byte loop
        {0x1001, 32, 0x1AB},   // the word path
        {0x1003, 0x101, 0x7F},  // head 1 and exactly one block
        {0x1002, 0x2FE, 0x00},  // head 2, two blocks, tail 0xFC
    };
    for (const Fill& f : fills) {
        SCOPED_TRACE(testing::Message() << std::hex << "d=0x" << f.d << " n=0x" << f.n);
        reset();
        for (u32 a = 0xF00; a < 0x1400; ++a) g_psx_ram[a] = 0x5A;
        const std::vector<Result> r = run_driver({{0x540, f.d, f.value, f.n, 0}});
        EXPECT_EQ(r[0].v0, f.d);
        for (u32 a = 0xF00; a < 0x1400; ++a) {
            const bool inside = a >= f.d && a < f.d + f.n;
            ASSERT_EQ(ram8(a), inside ? (u8)f.value : 0x5A) << std::hex << "at 0x" << a;
        }
    }
}

TEST_F(FastFill, RegistersAtTheEndOfEachPath) {
    // Byte path: a0 one past the end, a2 the last address, t0 = a1 << 8.
    ctx.gpr[4] = 0x1001;
    ctx.gpr[5] = 0x1AB;
    ctx.gpr[6] = 31;
    call(0x540);
    EXPECT_EQ(ctx.gpr[2], 0x1001u);
    EXPECT_EQ(ctx.gpr[4], 0x1001u + 31);
    EXPECT_EQ(ctx.gpr[6], 0x1001u + 30);
    EXPECT_EQ(ctx.gpr[8], 0x1ABu << 8);
    EXPECT_EQ(ctx.gpr[5], 0x1ABu);  // a1 is kept on the byte path
    // Word path: a1 becomes the pattern.
    reset();
    ctx.gpr[4] = 0x1001;
    ctx.gpr[5] = 0x1AB;
    ctx.gpr[6] = 300;
    call(0x540);
    EXPECT_EQ(ctx.gpr[2], 0x1001u);
    EXPECT_EQ(ctx.gpr[4], 0x1001u + 300);
    EXPECT_EQ(ctx.gpr[5], 0xABABABABu);
}

TEST_F(FastFill, AHeadTableWordThatIsNoHeadLeavesThroughTheDispatcher) {
    poke32(0x5AC, 0x80123450u);  // word 1 (d AND 3 = 1)
    const u8 before = ram8(0x1001);
    ctx.gpr[4] = 0x1001;
    ctx.gpr[5] = 0x11;
    ctx.gpr[6] = 64;
    ctx.pc = 0;
    OpenBIOS_func_00000540(&ctx);
    EXPECT_EQ(ctx.pc, 0x80123450u);
    EXPECT_EQ(ram8(0x1001), before);  // no byte was stored before the jump
}

TEST_F(FastFill, AHeadTableThatBreaksAlignmentEndsInTheMisalignedAccessReport) {
    poke32(0x5AC, 0x5D0);  // no head bytes for an odd destination
    char dir[] = "/tmp/bios_fill_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    EXPECT_EXIT(
        {
            if (chdir(dir) != 0 || !diagnostics_set_folder(dir)) std::abort();
            ctx.gpr[4] = 0x1001;
            ctx.gpr[6] = 0x200;  // one block of words after the (missing) head
            ctx.pc = 0;
            OpenBIOS_func_00000540(&ctx);
        },
        ::testing::ExitedWithCode(1), "0x00001001");
    std::remove((std::string(dir) + "/psx_crash.txt").c_str());
    rmdir(dir);
}

}  // namespace
}  // namespace bios_test
