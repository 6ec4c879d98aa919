// The interpreter against real MIPS code: a cross-compiled instruction
// semantics program whose results are compared with values computed here, and
// hand-written cases for the load delay, exceptions and unsupported words.
#include <cstring>

#include "interp_env.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/services/interp_services.h"
#include "runtime/interp/interpreter.h"
#include "runtime/memory/memory.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/cpu/traps.h"

namespace interp_test {
namespace {

constexpr u32 IN = 0x80180000, OUT = 0x80181000;

struct Inputs {
    u32 w[7];
    u8 bytes[8];   // IN + 32
    u8 buf[16];    // IN + 64
};

void write_inputs(const Inputs& in) {
    for (u32 i = 0; i < 7; ++i) poke32(IN + 4 * i, in.w[i]);
    std::memcpy(g_psx_ram + (IN & 0x1FFFFF) + 32, in.bytes, 8);
    std::memcpy(g_psx_ram + (IN & 0x1FFFFF) + 64, in.buf, 16);
}

u32 le32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
u32 lwl(u32 old, u32 mem, u32 addr) {
    const u32 sh = (addr & 3) * 8;
    return (old & (0x00FFFFFFu >> sh)) | (mem << (24 - sh));
}
u32 lwr(u32 old, u32 mem, u32 addr) {
    const u32 sh = (addr & 3) * 8;
    return (old & (u32)((u64)0xFFFFFF00u << (24 - sh))) | (mem >> sh);
}
void swl(u8* buf, u32 addr, u32 v) {  // addr relative to the 4-aligned buffer
    const u32 a = addr & ~3u, sh = (addr & 3) * 8;
    const u32 m = (le32(buf + a) & (u32)((u64)0xFFFFFF00u << sh)) | (v >> (24 - sh));
    std::memcpy(buf + a, &m, 4);
}
void swr(u8* buf, u32 addr, u32 v) {
    const u32 a = addr & ~3u, sh = (addr & 3) * 8;
    const u32 m = (le32(buf + a) & (0x00FFFFFFu >> (24 - sh))) | (v << sh);
    std::memcpy(buf + a, &m, 4);
}

// What the program writes, computed on the host.
std::vector<u32> expected(const Inputs& in, u32 sp) {
    const u32 a = in.w[0], b = in.w[1], sa = in.w[2], big = in.w[3], min = in.w[4], neg = in.w[5], c = in.w[6];
    std::vector<u32> e;
    e.push_back(a + b);
    e.push_back(a - b);
    e.push_back(a & b);
    e.push_back(a | b);
    e.push_back(a ^ b);
    e.push_back(~(a | b));
    e.push_back((s32)b < (s32)a);
    e.push_back(b < a);
    e.push_back(a - 100);
    e.push_back((s32)neg < -6);
    e.push_back(a < 0xFFFFFFFFu);
    e.push_back(b & 0xF0F0);
    e.push_back(a | 0x8001);
    e.push_back(b ^ 0xFFFF);
    e.push_back(0xABCD0000u);
    e.push_back(b << 3);
    e.push_back(b >> 7);
    e.push_back((u32)((s32)b >> 9));
    e.push_back(a << (sa & 31));
    e.push_back(b >> (sa & 31));
    e.push_back((u32)((s32)b >> (sa & 31)));
    e.push_back(big + c);
    e.push_back(big + 1);
    e.push_back(min - c);
    const u64 ps = (u64)((s64)(s32)a * (s32)b), pu = (u64)a * b;
    e.push_back((u32)(ps >> 32));
    e.push_back((u32)ps);
    e.push_back((u32)(pu >> 32));
    e.push_back((u32)pu);
    e.push_back((u32)((s32)b % (s32)sa));
    e.push_back((u32)((s32)b / (s32)sa));
    e.push_back(b % sa);
    e.push_back(b / sa);
    e.push_back(neg);                            // DIV by zero: HI = dividend
    e.push_back((s32)neg >= 0 ? 0xFFFFFFFFu : 1u);  // LO = 1 for a negative dividend
    e.push_back(a);                              // DIVU by zero
    e.push_back(0xFFFFFFFFu);
    if (min == 0x80000000u) {                    // the one overflowing quotient
        e.push_back(0);
        e.push_back(0x80000000u);
    } else {
        e.push_back((u32)((s32)min % -1));
        e.push_back((u32)((s32)min / -1));
    }
    e.push_back(a);                              // MTHI/MTLO
    e.push_back(b);
    e.push_back(5);                              // BEQ taken, delay slot ran
    e.push_back(8);                              // BNE not taken
    e.push_back((s32)neg <= 0 ? 1u : 11u);
    e.push_back((s32)neg > 0 ? 1u : 11u);
    e.push_back((s32)neg < 0 ? 1u : 11u);
    e.push_back((s32)neg >= 0 ? 1u : 11u);
    e.push_back(0);                              // BGEZAL links to the label after its delay slot
    e.push_back(0);                              // BLTZAL links even when not taken
    e.push_back(a);                              // load visible at once
    const u8* by = in.bytes;
    e.push_back((u32)(s32)(s8)by[0]);
    e.push_back(by[0]);
    e.push_back((u32)(s32)(s16)(by[2] | by[3] << 8));
    e.push_back((u32)(by[2] | by[3] << 8));
    u8 ext[12] = {};
    std::memcpy(ext, by, 8);
    for (u32 k = 1; k <= 3; ++k) e.push_back(le32(ext + k));  // unaligned words
    e.push_back(lwl(0x11223344u, le32(ext), 1));
    e.push_back(lwr(0x11223344u, le32(ext), 2));
    e.push_back(lwl(a, le32(ext), 1));          // LWL right after LW to the same register
    u8 buf[16];
    std::memcpy(buf, in.buf, 16);
    swl(buf, 1, a);
    swr(buf, 5, a);
    swl(buf, 10, b);
    swr(buf, 11, b);
    buf[12] = (u8)b;
    buf[14] = (u8)a;
    buf[15] = (u8)(a >> 8);
    for (u32 k = 0; k < 4; ++k) e.push_back(le32(buf + 4 * k));
    e.push_back(1);       // SYSCALL 1: previous interrupt enable
    e.push_back(0x400);   // ... cleared
    e.push_back(0x401);   // SYSCALL 2 sets it again
    e.push_back(0x12345670u);
    e.push_back(0x300);
    e.push_back(0x3F);    // RFE
    e.push_back(c * 2 + 1);
    e.push_back(a + c);   // translated callee
    e.push_back(sp - 24 - 32);  // the start-up code's frame and main's
    return e;
}

class SemanticsTest : public InterpTest {};

TEST_F(SemanticsTest, GuestProgramMatchesTheHost) {
    const Inputs inputs[] = {
        {{0x12345678u, 0xFEDCBA98u, 13, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFF9u, 3},
         {0x80, 0x7F, 0xFE, 0x81, 0x44, 0x55, 0x66, 0x77},
         {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF}},
        {{0x00000007u, 0x00000005u, 31, 0x7FFFFFF0u, 0x80000005u, 0x00000009u, 0x20},
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    // Once on the fast path, once on the general one (precise-geometry
    // tracking on makes every instruction take the general path).
    for (int general = 0; general < 2; ++general)
    for (const Inputs& in : inputs) {
        SCOPED_TRACE(general ? "general path" : "fast path");
        reset_machine();
        g_pgxp_active = general;
        register_reference_text();
        std::string error;
        const u32 entry = load_psx_exe(GUEST_PROGRAM_INTERP_SEMANTICS_EXE, &error);
        ASSERT_NE(entry, 0u) << error;
        write_inputs(in);
        const u32 sp = 0x801FFF00u;
        ctx.gpr[29] = sp;
        ctx.gpr[31] = 0;  // main's return ends the run
        ctx.pc = entry;
        psx_scheduler_run(&ctx);

        EXPECT_EQ(ctx.gpr[2], 0x600Du);
        EXPECT_EQ(ctx.gpr[29], sp);
        const std::vector<u32> want = expected(in, sp);
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(peek32(OUT + 4 * (u32)i), want[i]) << "result " << i;
        EXPECT_EQ(g_native_callee_runs, 1);  // the JAL ran the translated function
        EXPECT_GT(g_dirty_ram_native_handoffs + g_dirty_ram_blocks_run, 0u);
        EXPECT_EQ(psx_abnormal_stop_kind(), nullptr);
    }
    g_pgxp_active = 0;
}

}  // namespace
}  // namespace interp_test
