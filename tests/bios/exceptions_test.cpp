// Exception entry, the handler chains and the return; the syscall handler.
// Exceptions are raised the way the core raises them (an interrupt line at a
// block end, a SYSCALL, an address error in interpreted code), or, for the
// kernel's own codes 1-3 and the GTE step, by entering 0x27AC with the state
// the core would have made.
#include <gtest/gtest.h>

#include <vector>

#include "bios/bios_machine.h"
#include "runtime/cpu/traps.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

constexpr u32 kSr = 12, kCause = 13, kEpc = 14;

class Exceptions : public BiosMachine {
protected:
    u32 insert(u32 prio, u32 rec) { return kernel_call(0xC0, 0x02, prio, rec); }
    u32 remove(u32 prio, u32 rec) { return kernel_call(0xC0, 0x03, prio, rec); }
    std::vector<u32> chain(u32 prio) {
        std::vector<u32> out;
        for (u32 r = ram32(kChainArray + 8 * prio); r != 0 && out.size() < 32; r = ram32(r)) out.push_back(r);
        return out;
    }
    u32 open_ready(u32 cls, u32 spec) {
        const u32 h = kernel_call(0xB0, 0x08, cls, spec, 0x2000, 0);
        kernel_call(0xB0, 0x0C, h);
        return h;
    }
    u32 status(u32 h) { return ram32(kEvents + 28 * (h & 0xFFFF) + 4); }
    // Runs memset (translated ROM code, several block ends) with interrupts
    // on and VBlank raised at its third block end.
    void memset_interrupted() {
        poke32(0x801A0000u, 0);
        ctx.cop0[kSr] = 0x401;
        i_mask |= 1;
        i_stat = 0;
        g_block_ends = BlockEnds{};  // counted from the routine's start
        g_block_ends.raise_at = 3;
        ctx.gpr[4] = 0x801A0000u;
        ctx.gpr[5] = 0x5A;
        ctx.gpr[6] = 64;
        ctx.gpr[29] = 0x801FFF00u;
        call(0xBFC086C4u);
        EXPECT_EQ(ctx.gpr[2], 0x801A0000u);
        for (u32 i = 0; i < 64; ++i) EXPECT_EQ(ram8(0x801A0000u + i), 0x5A);
        EXPECT_EQ(ctx.cop0[kSr] & 0x401u, 0x401u);
    }
    // Enters the exception entry as the core does for an exception of
    // `code` at epc (k0 from the stub), the status register already pushed.
    void enter(u32 code, u32 epc, u32 sr) {
        ctx.cop0[kCause] = code << 2;
        ctx.cop0[kEpc] = epc;
        ctx.cop0[kSr] = sr;
        ctx.gpr[26] = 0x27AC;
        call(0x27ACu);
    }
    // At 0x80007D00: a word the exception stopped at; a return to ra after it.
    void landing(u32 word) {
        poke32(0x7D00, word);
        poke32(0x7D04, 0x03E00008u);  // jr ra (ra = 0 ends the run)
        poke32(0x7D08, 0);
        poke32(0x7D0C, 0x03E00008u);
        poke32(0x7D10, 0);
    }
};

TEST_F(Exceptions, InsertAndRemoveKeepTheChainsWhole) {
    EXPECT_EQ(chain(0), std::vector<u32>{0x463Cu});
    EXPECT_EQ(chain(1), (std::vector<u32>{0x461Cu, 0x460Cu, 0x45FCu, 0x45ECu}));
    EXPECT_EQ(chain(3), std::vector<u32>{0x462Cu});
    const u32 a = 0x8100, b = 0x8110, c = 0x8120;
    EXPECT_EQ(insert(2, a), 0u);
    EXPECT_EQ(insert(2, b), 0u);
    EXPECT_EQ(insert(2, c), 0u);
    EXPECT_EQ(chain(2), (std::vector<u32>{c, b, a}));
    // Decisions: already linked, null record, priority past 3.
    const std::vector<u8> before(g_psx_ram, g_psx_ram + 0x10000);
    EXPECT_EQ(insert(2, b), 0u);
    EXPECT_EQ(insert(0, a), 0u);
    EXPECT_EQ(insert(2, 0), 0u);
    EXPECT_EQ(insert(4, 0x8130), 0u);
    EXPECT_EQ(remove(4, a), 0u);
    EXPECT_EQ(remove(2, 0), 0u);
    EXPECT_EQ(remove(2, 0x8130), 0u);
    EXPECT_TRUE(std::vector<u8>(g_psx_ram, g_psx_ram + 0x10000) == before);
    EXPECT_EQ(remove(2, b), b);
    EXPECT_EQ(chain(2), (std::vector<u32>{c, a}));
    EXPECT_EQ(remove(2, c), c);  // the head
    EXPECT_EQ(chain(2), std::vector<u32>{a});
    EXPECT_EQ(remove(2, a), a);
    EXPECT_TRUE(chain(2).empty());
    EXPECT_EQ(remove(2, a), 0u);
}

// The walk: records in reverse order of insertion, a record without verifier
// skipped whatever its handler, a handler called only after a nonzero answer
// and with that answer in a0.
TEST_F(Exceptions, TheWalkCallsVerifiersAndHandlersInOrder) {
    // A routine at `at` that logs `tag` (and a0) and returns v0 = result:
    // lw t0,0x7BFC; nop; sll t1,t0,3; addiu t2,zero,tag; sw t2,0x7B00(t1);
    // sw a0,0x7B04(t1); addiu t0,t0,1; sw t0,0x7BFC; jr ra; addiu v0,zero,result
    auto routine = [this](u32 at, u32 tag, u32 result) {
        const u32 w[] = {0x8C087BFCu, 0, 0x000848C0u, 0x240A0000u | tag, 0xAD2A7B00u,
                         0xAD247B04u, 0x25080001u, 0xAC087BFCu, 0x03E00008u, 0x24020000u | result};
        for (u32 i = 0; i < 10; ++i) poke32(at + 4 * i, w[i]);
        return 0x80000000u | at;
    };
    const u32 va = routine(0x7400, 0xA1, 0), ha = routine(0x7440, 0xA2, 0);
    const u32 vb = routine(0x7480, 0xB1, 7), hb = routine(0x74C0, 0xB2, 0);
    const u32 hc = routine(0x7500, 0xC2, 0);
    const u32 a = 0x7600, b = 0x7610, c = 0x7620;
    poke32(a + 4, ha);
    poke32(a + 8, va);
    poke32(b + 4, hb);
    poke32(b + 8, vb);
    poke32(c + 4, hc);
    poke32(c + 8, 0);
    insert(2, a);
    insert(2, b);
    insert(2, c);
    poke32(0x7BFC, 0);
    landing(0);
    enter(0, 0x80007D00u, 0x404);
    ASSERT_EQ(ram32(0x7BFC), 3u);
    EXPECT_EQ(ram32(0x7B00), 0xB1u);
    EXPECT_EQ(ram32(0x7B08), 0xB2u);
    EXPECT_EQ(ram32(0x7B0C), 7u);  // the handler's a0
    EXPECT_EQ(ram32(0x7B10), 0xA1u);
}

// An interrupt taken mid-routine walks the chains: with its flag cleared the
// VBlank counter handler returns to the walk and the device handler delivers
// the line's class; the routine then finishes as if nothing happened.
TEST_F(Exceptions, AnInterruptDeliversTheEventsOfItsClassesAndReturns) {
    const u32 rc = open_ready(0xF2000003u, 2), dev = open_ready(0xF0000001u, 0x1000);
    kernel_call(0xC0, 0x0A, 3, 0);  // the counter handler leaves the line pending
    kernel_call(0xC0, 0x0D, 0, 1);  // the device handler acknowledges it
    memset_interrupted();
    EXPECT_EQ(status(rc), 0x4000u);
    EXPECT_EQ(status(dev), 0x4000u);
    EXPECT_EQ(i_stat & 1u, 0u);
}

// With its flag set the counter handler acknowledges and ends the exception:
// the device handler behind it never sees it.
TEST_F(Exceptions, ACounterHandlerWithItsFlagSetEndsTheException) {
    const u32 rc = open_ready(0xF2000003u, 2), dev = open_ready(0xF0000001u, 0x1000);
    memset_interrupted();
    EXPECT_EQ(status(rc), 0x4000u);
    EXPECT_EQ(status(dev), 0x2000u);
    EXPECT_EQ(i_stat & 1u, 0u);
}

// A custom exit set with B(19h) is resumed with v0 = 1 after all four chains.
TEST_F(Exceptions, TheCustomExitIsResumedWithOne) {
    const u32 code[] = {0xAC027CF0u, 0x08000A73u, 0x00000000u};  // sw v0,0x7CF0; j 0x29CC; nop
    for (u32 i = 0; i < 3; ++i) poke32(0x7C80 + 4 * i, code[i]);
    const u32 buf = 0x7CC0;
    poke32(buf, 0x80007C80u);
    poke32(buf + 4, 0x8000FFF0u);
    kernel_call(0xB0, 0x19, buf);
    kernel_call(0xC0, 0x0A, 3, 0);
    kernel_call(0xC0, 0x0D, 0, 1);
    poke32(0x7CF0, 0);
    memset_interrupted();
    EXPECT_EQ(ram32(0x7CF0), 1u);
}

// After an interrupt the saved return address steps past a GTE command (top
// byte 0x4A or 0x4B) only. A syscall's handler steps EPC by 4 itself, and
// never again for a GTE word.
TEST_F(Exceptions, TheReturnAddressStepsPastAGteCommandOnly) {
    struct Case {
        u32 code, word, saved;
    };
    const Case cases[] = {
        {0, 0x4A180001u, 0x80007D04u}, {0, 0x4B000012u, 0x80007D04u}, {0, 0x48000000u, 0x80007D00u},
        {0, 0x00000000u, 0x80007D00u}, {0, 0x40000000u, 0x80007D00u}, {8, 0x4A180001u, 0x80007D04u},
    };
    for (const Case& c : cases) {
        reset();
        landing(c.word);
        ctx.gpr[4] = 0;
        enter(c.code, 0x80007D00u, 0x404);
        EXPECT_EQ(ram32(kThreads + 0x88), c.saved) << std::hex << c.code << " " << c.word;
    }
}

// SYSCALL from interpreted code (the guest program): 0 changes nothing but
// k0; 4 and up deliver (0xF0000010, 0x4000) once; execution goes on after it.
TEST_F(Exceptions, SyscallFromInterpretedCode) {
    for (u32 code : {0u, 4u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        reset();
        const u32 h = open_ready(0xF0000010u, 0x4000);
        poke32(0x80180000u, 0);
        poke32(0x80180004u, code);
        EXPECT_EQ(run_program(GUEST_PROGRAM_BIOS_EXC_DRIVER_EXE), 0x600Du) << code;
        EXPECT_EQ(status(h), code >= 4 ? 0x4000u : 0x2000u) << code;
        for (u32 r = 1; r < 32; ++r) {
            if (r == 26 || r == 27 || r == 29 || r == 31) continue;
            const u32 want = r == 4 ? code : 0x5A5A0000u | r;
            EXPECT_EQ(ram32(0x7E00 + 4 * r), want) << "register " << r << " code " << code;
        }
        EXPECT_EQ(ram32(0x7E80), 0x5A5A0080u);
        EXPECT_EQ(ram32(0x7E84), 0x5A5A0084u);
    }
}

// SYSCALL from translated code: the routine stores its address in pc and
// calls the core's service, which comes back with pc after the SYSCALL.
TEST_F(Exceptions, SyscallFromTranslatedCode) {
    for (u32 code : {0u, 4u, 0xFFFFFFFFu}) {
        reset();
        const u32 h = open_ready(0xF0000010u, 0x4000);
        ctx.cop0[kSr] = 0x401;
        ctx.gpr[4] = code;
        ctx.gpr[2] = 0x1234;
        ctx.gpr[16] = 0x5678;
        ctx.gpr[29] = 0x801FFF00u;
        ctx.pc = 0xBFC05000u;
        EXPECT_EQ(psx_syscall(&ctx, 0), 1);
        EXPECT_EQ(ctx.pc, 0xBFC05004u) << code;
        EXPECT_EQ(ctx.gpr[2], 0x1234u);
        EXPECT_EQ(ctx.gpr[16], 0x5678u);
        EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
        EXPECT_EQ(ctx.cop0[kSr] & 0x401u, 0x401u);
        EXPECT_EQ(status(h), code >= 4 ? 0x4000u : 0x2000u) << code;
        EXPECT_EQ(psx_get_in_exception(), 0);
    }
}

// The kernel's own codes 1, 2 and 3 (which the core serves itself before
// raising anything), entered as a syscall exception.
TEST_F(Exceptions, KernelCodesOneTwoThree) {
    struct Case {
        u32 a0, sr, want_v0, want_sr;
    };
    const Case cases[] = {
        {1, 0x404, 1, 0x000}, {1, 0x004, 0, 0x000}, {1, 0x400, 0, 0x000}, {2, 0x000, 0x77, 0x401},
    };
    for (const Case& c : cases) {
        reset();
        landing(0);
        ctx.gpr[4] = c.a0;
        ctx.gpr[2] = 0x77;
        enter(8, 0x80007D00u, c.sr);
        EXPECT_EQ(ctx.gpr[2], c.want_v0) << c.a0 << " " << c.sr;
        EXPECT_EQ(ctx.cop0[kSr] & 0x40Fu, c.want_sr) << c.a0 << " " << c.sr;
        EXPECT_EQ(ram32(kThreads + 0x88), 0x80007D04u);
    }
    // Code 3: thread 1 becomes current and runs from its own image.
    reset();
    landing(0);
    const u32 t1 = kThreads + 0xC0;
    poke32(t1 + 0x88, 0x80007D0Cu);
    poke32(t1 + 0x48, 0x5555u);  // its s0
    poke32(t1 + 0x94, 0x404u);
    ctx.gpr[4] = 3;
    ctx.gpr[5] = t1;
    ctx.gpr[16] = 0x1111;
    enter(8, 0x80007D00u, 0x404);
    EXPECT_EQ(ram32(kProcess), t1);
    EXPECT_EQ(ctx.gpr[16], 0x5555u);
    EXPECT_EQ(ram32(kThreads + 0x10), 1u);  // the old thread's v0
    EXPECT_EQ(ram32(kThreads + 0x88), 0x80007D04u);
    EXPECT_EQ(ram32(kThreads + 0x48), 0x1111u);
}

// Code 1 twice: the second call finds both enables already clear.
TEST_F(Exceptions, KernelCodeOneTwiceReturnsZeroTheSecondTime) {
    landing(0);
    ctx.gpr[4] = 1;
    enter(8, 0x80007D00u, 0x404);
    EXPECT_EQ(ctx.gpr[2], 1u);
    const u32 sr = ctx.cop0[kSr];
    landing(0);
    ctx.gpr[4] = 1;
    enter(8, 0x80007D00u, (sr & ~0x3Fu) | ((sr & 0xFu) << 2));
    EXPECT_EQ(ctx.gpr[2], 0u);
}

// For an interrupt the syscall handler answers 0 and writes nothing, not even
// on the stack.
TEST_F(Exceptions, TheSyscallHandlerPassesInterruptsOn) {
    poke32(kThreads + 0x98, 0x400);  // saved cause: an interrupt
    ctx.gpr[29] = 0x801FFF00u;
    const std::vector<u8> before(g_psx_ram, g_psx_ram + 0x200000);
    call(0x1F6Cu);
    EXPECT_EQ(ctx.gpr[2], 0u);
    EXPECT_EQ(ctx.gpr[29], 0x801FFF00u);
    EXPECT_TRUE(std::vector<u8>(g_psx_ram, g_psx_ram + 0x200000) == before);
}

// Wait spins with interrupts taken between its passes: a delivery made by
// the interrupt's handler ends it.
TEST_F(Exceptions, WaitReturnsOnceAnInterruptMadeTheBlockReady) {
    const u32 h = open_ready(0xF2000003u, 2);
    ctx.cop0[kSr] = 0x401;
    i_mask = 1;
    i_stat = 0;
    g_block_ends = BlockEnds{};
    g_block_ends.raise_at = 40;
    ctx.gpr[4] = h;
    ctx.gpr[29] = 0x801FFF00u;
    call(0xBFC0578Cu);
    EXPECT_EQ(ctx.gpr[2], 1u);
    EXPECT_EQ(status(h), 0x2000u);
    EXPECT_GE(g_block_ends.count, 40u);
}

// An address error in interpreted code: (0xF0000010, 0x1000), then A(40h),
// whose slot names the unserved-call report, which spins.
TEST_F(Exceptions, AnAddressErrorDeliversItsEventAndReachesTheReport) {
    const u32 h = open_ready(0xF0000010u, 0x1000);
    poke32(0x80180000u, 2);
    g_block_ends.stop_at = 20000;  // the report's lines and then its spin
    run_program(GUEST_PROGRAM_BIOS_EXC_DRIVER_EXE);
    EXPECT_EQ(status(h), 0x4000u);
    EXPECT_NE(console_text().find("kernel call a0(40) has no routine"), std::string::npos) << console_text();
    EXPECT_EQ((ram32(kThreads + 0x98) >> 2) & 31u, 4u);  // saved cause: load address error
    ASSERT_FALSE(g_block_ends.continuations.empty());
    EXPECT_EQ(g_block_ends.continuations.back(), 0xBFC05E08u);
}

// Interrupts from a programmed root counter while the program spins with
// every register set: both events become ready and the registers are as
// they were (k0 and k1 are the kernel's).
TEST_F(Exceptions, InterruptsMidProgramResumeWithEveryRegister) {
    poke32(0x80180000u, 1);
    EXPECT_EQ(run_program(GUEST_PROGRAM_BIOS_EXC_DRIVER_EXE), 0x600Du);
    EXPECT_EQ(status(ram32(0x80180008u)), 0x4000u);
    EXPECT_EQ(status(ram32(0x8018000Cu)), 0x4000u);
    for (u32 r = 3; r < 32; ++r) {
        if (r == 4 || r == 5 || r == 6 || r == 26 || r == 27 || r == 29 || r == 31) continue;
        EXPECT_EQ(ram32(0x7E00 + 4 * r), 0x5A5A0000u | r) << "register " << r;
    }
    EXPECT_EQ(ram32(0x7E04), 0x4000u);  // at: the loop's last read
    EXPECT_EQ(ram32(0x7E08), 0x4000u);
    EXPECT_EQ(ram32(0x7E80), 0x5A5A0080u);
    EXPECT_EQ(ram32(0x7E84), 0x5A5A0084u);
}

// A game that rewrites a word of the entry's first guarded group gets the
// group run from RAM; the exception still returns.
TEST_F(Exceptions, ARewrittenEntryWordRunsTheGroupFromRam) {
    poke32(0x27B4, 0x241B0077u);  // addiu k1, zero, 0x77 (saved at +0x74 later)
    poke32(0x27C0, 0x8C1A0108u);  // lw k0, 0x108(zero): the same block address
    memset_interrupted();
    EXPECT_EQ(ram32(kThreads + 0x74), 0x77u);
}

}  // namespace
}  // namespace bios_test
