// Kernel calls from a MIPS program through the vectors at 0xA0, 0xB0 and 0xC0:
// the routine's entry sees t0 = the vector and t1 = the number, a rewritten
// table word takes effect at the next call, a stub in neither decoded form
// runs as guest code, the extra table's jump, the print forwarders, and the
// hand-over of an unserved call.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "bios/bios_machine.h"
#include "openbios_dispatch.h"

namespace bios_test {
namespace {

constexpr u32 kPoke = 0xFF000001u;
constexpr u32 kProbe = 0xFFFFFFFFu;
constexpr u32 kA0 = 0x200, kB0 = 0x49CC, kC0 = 0x494C, kExtra = 0x4B7C;

class CallVectors : public BiosMachine {};

bool in_driver_text(u32 a) { return a >= 0x80100000u && a < 0x80110000u; }

TEST_F(CallVectors, CallsReachTheTableEntryWithVectorAndNumber) {
    poke_text(0x801A0000u, "b");
    poke_text(0x801A0010u, "a");
    const std::vector<Case> cases = {
        {kcall(0xA0, 0x17), 0x801A0000u, 0x801A0010u, 0, 0},  // 0 strcmp through the image's table
        {kPoke, kA0 + 4 * 0x17, kProbe, 0, 0},                 // 1 the entry rewritten
        {kcall(0xA0, 0x17), 0x801A0000u, 0x801A0010u, 0, 0},  // 2 reaches the new routine
        {kPoke, kB0 + 4 * 5, kProbe, 0, 0},                    // 3
        {kcall(0xB0, 0x05), 0, 0, 0, 0},                       // 4
        {kPoke, kC0 + 4 * 3, kProbe, 0, 0},                    // 5
        {kcall(0xC0, 0x03), 0, 0, 0, 0},                       // 6
        {kPoke, kA0 + 4 * 1, 0x2AE0, 0, 0},                    // 7 A(01h) -> the extra table's jump
        {kPoke, kExtra + 4 * 1, kProbe, 0, 0},                 // 8
        {kcall(0xA0, 0x01), 0, 0, 0, 0},                       // 9
        {kcall(0xC0, 0x23), 0x801A0000u, 0x801A0010u, 0, 0},  // 10 C0 numbers from 0x20 read B0 entries
    };
    poke32(kB0 + 4 * 3, 0xBFC05A44u);  // B(03h) = strcmp for case 10
    const std::vector<Result> r = run_driver(cases);
    EXPECT_EQ(r[0].v0, 1u);
    EXPECT_EQ(r[0].t0, 0u);  // the probe was not reached
    EXPECT_EQ(r[2].v0, 0x600Du);
    EXPECT_EQ(r[2].t0, 0xA0u);
    EXPECT_EQ(r[2].t1, 0x17u);
    EXPECT_EQ(r[2].t2, ram32(kA0 + 4 * 0x17));  // t2 = the routine's address
    EXPECT_TRUE(in_driver_text(r[2].ra)) << std::hex << r[2].ra;  // straight back to the caller
    EXPECT_EQ(r[4].t0, 0xB0u);
    EXPECT_EQ(r[4].t1, 0x05u);
    EXPECT_EQ(r[6].t0, 0xC0u);
    EXPECT_EQ(r[6].t1, 0x03u);
    EXPECT_EQ(r[9].v0, 0x600Du);
    EXPECT_EQ(r[9].t0, kExtra);  // t0 stays the extra table's address
    EXPECT_EQ(r[9].t1, 0x01u);
    EXPECT_EQ(r[10].v0, 1u);
}

TEST_F(CallVectors, StubsInTheSecondFormAreDecodedAndOthersRunAsGuestCode) {
    const std::vector<Case> cases = {
        {kPoke, kB0 + 4 * 5, kProbe, 0, 0},
        {kPoke, kC0 + 4 * 3, kProbe, 0, 0},
        // 0xB0: lui t0, 0; addiu t0, t0, 0x2AA0; jr t0; 0 (the second decoded form)
        {kPoke, 0xB0, 0x3C080000u, 0, 0},
        {kPoke, 0xB4, 0x25082AA0u, 0, 0},
        {kPoke, 0xB8, 0x01000008u, 0, 0},
        {kcall(0xB0, 0x05), 0, 0, 0, 0},  // 5
        // 0xC0: addiu t3, zero, 0x77; addiu t0, zero, 0x2AC0; jr t0; nop: no decoded form
        {kPoke, 0xC0, 0x240B0077u, 0, 0},
        {kPoke, 0xC4, 0x24082AC0u, 0, 0},
        {kPoke, 0xC8, 0x01000008u, 0, 0},
        {kcall(0xC0, 0x03), 0, 0, 0, 0},  // 9
    };
    const std::vector<Result> r = run_driver(cases);
    EXPECT_EQ(r[5].v0, 0x600Du);
    EXPECT_EQ(r[5].t0, 0xB0u);
    EXPECT_EQ(r[5].t3, 0xB005u);  // what the caller left in t3
    EXPECT_EQ(r[9].v0, 0x600Du);
    EXPECT_EQ(r[9].t0, 0xC0u);
    EXPECT_EQ(r[9].t1, 0x03u);
    EXPECT_EQ(r[9].t3, 0x77u);  // the stub's own first word ran
}

TEST_F(CallVectors, PrintForwardersTailCallA3FAndReturnToTheirCaller) {
    for (u32 forwarder : {0xBFC06990u, 0x2B14u}) {
        SCOPED_TRACE(forwarder);
        reset();
        const std::vector<Case> cases = {
            {kPoke, kA0 + 4 * 0x3F, kProbe, 0, 0},
            {forwarder, 0x801A0000u, 0, 0, 0},
        };
        const std::vector<Result> r = run_driver(cases);
        EXPECT_EQ(r[1].v0, 0x600Du);
        EXPECT_EQ(r[1].t0, 0xA0u);
        EXPECT_EQ(r[1].t1, 0x3Fu);
        EXPECT_EQ(r[1].t2, ram32(kA0 + 4 * 0x3F));
        EXPECT_TRUE(in_driver_text(r[1].ra)) << std::hex << r[1].ra;
    }
}

TEST_F(CallVectors, TheExceptionStubAndTheUnservedCallHandOver) {
    // The exception stub: k0 = 0x27AC, on to the exception entry.
    ctx.pc = 0;
    OpenBIOS_func_1FC06950(&ctx);
    EXPECT_EQ(ctx.gpr[26], 0x27ACu);
    EXPECT_EQ(ctx.pc, 0x27ACu);
    // An unserved call: the report routine gets the vector, the number and
    // the caller's return address.
    ctx.pc = 0;
    ctx.gpr[8] = 0xB0;
    ctx.gpr[9] = 0x5E;
    ctx.gpr[31] = 0x80123456u;
    OpenBIOS_func_00002AFC(&ctx);
    EXPECT_EQ(ctx.pc, 0xBFC05C8Cu);
    EXPECT_EQ(ctx.gpr[4], 0xB0u);
    EXPECT_EQ(ctx.gpr[5], 0x5Eu);
    EXPECT_EQ(ctx.gpr[6], 0x80123456u);
    EXPECT_EQ(ctx.gpr[31], 0x80123456u);
}

TEST_F(CallVectors, AnUnboundNumberEndsInTheUnservedCallReport) {
    g_block_ends.stop_at = 20000;
    poke32(0x80180000u, 1);
    const u32 rec[5] = {kcall(0xB0, 0x11), 0, 0, 0, 0};
    for (u32 k = 0; k < 5; ++k) poke32(0x80180004u + 4 * k, rec[k]);
    run_program(GUEST_PROGRAM_BIOS_KCALL_DRIVER_EXE);
    EXPECT_NE(console_text().find("kernel call b0(11) has no routine"), std::string::npos) << console_text();
    ASSERT_FALSE(g_block_ends.continuations.empty());
    EXPECT_EQ(g_block_ends.continuations.back(), 0xBFC05E08u);
}

}  // namespace
}  // namespace bios_test
