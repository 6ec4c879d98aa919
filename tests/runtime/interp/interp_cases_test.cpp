// Hand-written cases of the interpreter and the mixed dispatch: the load delay
// of kernel code, exceptions it raises itself, unsupported words (refused as a
// first instruction, the reserved-instruction exception later on), the
// instruction guard, calls into native code and the call contract.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "interp_env.h"
#include "mips_asm.h"
#include "test_doubles.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/code_sites.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/translation_sets.h"
#include "runtime/interp/interp_run.h"
#include "runtime/interp/interpreter.h"
#include "runtime/irq/interrupts.h"
#include "runtime/diagnostics/lockstep.h"
#include "runtime/memory/memory.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/irq/threads.h"
#include "runtime/irq/timers.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/icache.h"
#include "runtime/cpu/traps.h"
#include "runtime/cpu/translated_kit.h"

namespace interp_test {
namespace {

using namespace mips;

class InterpCasesTest : public InterpTest {};

TEST_F(InterpCasesTest, LoadDelayAppliesToKernelCodeOnly) {
    struct Case {
        u32 code;
        u32 t1_expected;  // what the instruction after the load saw
    };
    const Case cases[] = {{0x80001000u, 0x1111u}, {0x80100000u, 0xABCDu}};
    for (const Case& c : cases) {
        reset_machine();
        poke32(0x80120000, 0xABCD);
        store_code(c.code, {lw(T0, A0, 0), addu(T1, T0, ZERO), addu(T2, T0, ZERO), jr(ZERO), nop()});
        ctx.gpr[A0] = 0x80120000;
        ctx.gpr[T0] = 0x1111;
        ASSERT_EQ(dirty_ram_dispatch(&ctx, c.code, 0), 1) << std::hex << c.code;
        EXPECT_EQ(ctx.gpr[T1], c.t1_expected) << std::hex << c.code;
        EXPECT_EQ(ctx.gpr[T2], 0xABCDu);
        EXPECT_EQ(ctx.gpr[T0], 0xABCDu);
        EXPECT_EQ(ctx.pc, 0u);
    }
}

TEST_F(InterpCasesTest, LwlInTheLoadDelaySlotMergesIntoTheLoadedValue) {
    poke32(0x80120000, 0xAABBCCDD);
    poke32(0x80120010, 0x11223344);
    store_code(0x80001000, {lw(T0, A0, 0), lwl(T0, A1, 1), jr(ZERO), nop()});
    ctx.gpr[A0] = 0x80120000;
    ctx.gpr[A1] = 0x80120010;
    ctx.gpr[T0] = 0x55555555;
    ASSERT_EQ(dirty_ram_dispatch(&ctx, 0x80001000, 0), 1);
    // LWL at offset 1 keeps the low 16 bits of the loaded word.
    EXPECT_EQ(ctx.gpr[T0], 0x3344CCDDu);
}

TEST_F(InterpCasesTest, MisalignedJumpTargetRaisesTheAddressError) {
    ctx.gpr[T0] = 0x80100002;
    ctx.cop0[PSX_COP0_SR] = 0x401;
    u32 next = 0;
    EXPECT_EQ(exec_one_fetched(&ctx, 0x80100000, jr(T0), &next), 1);
    EXPECT_EQ(ctx.pc, 0x80000080u);
    EXPECT_EQ(ctx.cop0[PSX_COP0_EPC], 0x80100000u);
    EXPECT_EQ(ctx.cop0[8], 0x80100002u);
    EXPECT_EQ(ctx.cop0[PSX_COP0_CAUSE] & 0x7Cu, 4u << 2);
    EXPECT_EQ(ctx.cop0[PSX_COP0_SR], 0x404u);

    // With BEV set the vector is in ROM; a misaligned store is code 5.
    ctx.cop0[PSX_COP0_SR] = 1u << 22;
    ctx.gpr[A0] = 0x80120001;
    EXPECT_EQ(exec_one_fetched(&ctx, 0x80100010, sw(T0, A0, 0), &next), 1);
    EXPECT_EQ(ctx.pc, 0xBFC00180u);
    EXPECT_EQ(ctx.cop0[PSX_COP0_CAUSE] & 0x7Cu, 5u << 2);
    EXPECT_EQ(peek32(0x80120000), 0u);
}

TEST_F(InterpCasesTest, OddSpecialFunctionDoesNothing) {
    ctx.gpr[T0] = 7;
    u32 next = 0;
    EXPECT_EQ(exec_one_fetched(&ctx, 0x80100000, r_type(T0, T0, T0, 0, 0x01), &next), 0);
    EXPECT_EQ(next, 0x80100004u);
    EXPECT_EQ(ctx.gpr[T0], 7u);
    EXPECT_EQ(g_unsupported_seen, 0);
}

TEST_F(InterpCasesTest, CycleStepEndsTheShadowsOfTheNamedRegistersAndR0sSinkSlot) {
    // Every register an instruction names loses its shadow; r0 (and a field
    // the instruction does not have) names the sink slot 32, never slot 0,
    // which belongs to the running shadow.
    struct Case {
        const char* what;
        u32 word;
        std::vector<u32> cleared;  // slots that end at 0
    };
    const Case cases[] = {
        {"addu t0, zero, t1", addu(T0, ZERO, T1), {T0, T1, 32}},
        {"addu t0, t1, t2", addu(T0, T1, T2), {T0, T1, T2}},
        {"addu zero, t1, t2", addu(ZERO, T1, T2), {T1, T2, 32}},
        {"addu zero, zero, zero", addu(ZERO, ZERO, ZERO), {32}},
        {"addiu t0, zero, 1", addiu(T0, ZERO, 1), {T0, 32}},
        {"addiu t0, t1, 1", addiu(T0, T1, 1), {T0, T1, 32}},
        {"mult t1, t2", mult(T1, T2), {T1, T2, 32}},
        {"sll zero, zero, 0 (nop)", nop(), {32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_machine();
        for (u32 i = 1; i <= 32; ++i) ctx.stall[i] = (u8)(40 + i);
        ctx.stall[0] = 3;  // the running shadow (stall_cur 0) pays the issue cycle
        ctx.stall_cur = 0;
        ctx.load_prev = ctx.load_pending = 32;
        g_psx_icache_tv[0] = 0x80100000u;  // the word is cached: its fetch costs nothing
        const u64 cycles = psx_cycle_count;
        u32 next = 0;
        ASSERT_EQ(exec_one_fetched(&ctx, 0x80100000, c.word, &next), 0);
        EXPECT_EQ(psx_cycle_count, cycles) << "the issue cycle came from the shadow";
        EXPECT_EQ(ctx.stall[0], 2) << "slot 0 only pays the issue cycle";
        for (u32 i = 1; i <= 32; ++i) {
            const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), i) != c.cleared.end();
            EXPECT_EQ(ctx.stall[i], cleared ? 0 : 40 + i) << "slot " << i;
        }
    }
}

TEST_F(InterpCasesTest, BranchInADelaySlotIsReported) {
    store_code(0x80100000, {beq(ZERO, ZERO, 4), beq(ZERO, ZERO, 8), nop()});
    u32 next = 0;
    exec_one_fetched(&ctx, 0x80100000, fetch_word(&ctx, 0x80100000), &next);
    EXPECT_EQ(g_unsupported_seen, 1);
    EXPECT_EQ(g_unsupported_pc, 0x80100004u);
    EXPECT_STREQ(g_unsupported_reason, "control-transfer in delay slot");
}

TEST_F(InterpCasesTest, UnsupportedFirstInstructionIsRefusedUntouched) {
    store_code(0x80100000, {0xFC000000u, nop()});
    ctx.gpr[T0] = 5;
    const CPUState before = ctx;
    EXPECT_EQ(dirty_ram_dispatch(&ctx, 0x80100000, 0), 0);
    EXPECT_EQ(std::memcmp(&before, &ctx, sizeof ctx), 0);
    EXPECT_STREQ(g_unsupported_reason, "primary opcode");
}

TEST_F(InterpCasesTest, UnsupportedInstructionLaterRaisesReservedInstruction) {
    // The guest's exception handler (interpreted: kernel RAM written by the
    // guest) stores EPC and Cause and ends.
    store_code(0x80000080, {mfc0(K0, 14), mfc0(K1, 13), lui(T3, 0x8012), sw(K0, T3, 0), sw(K1, T3, 4), jr(ZERO),
                            nop()});
    store_code(0x80100000, {addiu(T0, ZERO, 1), addiu(T1, ZERO, 2), 0xFC000000u, addiu(T2, ZERO, 3)});
    ctx.cop0[PSX_COP0_SR] = 0x401;
    psx_dispatch(&ctx, 0x80100000);
    EXPECT_EQ(ctx.gpr[T0], 1u);
    EXPECT_EQ(ctx.gpr[T1], 2u);
    EXPECT_EQ(ctx.gpr[T2], 0u);  // the run did not go on past the word
    EXPECT_EQ(peek32(0x80120000), 0x80100008u);
    EXPECT_EQ(peek32(0x80120004) & 0x7Cu, 10u << 2);
    EXPECT_EQ(ctx.cop0[PSX_COP0_SR], 0x404u);
    EXPECT_EQ(g_dirty_unsupported_latch.pc, 0x80100008u);
    EXPECT_EQ(g_dirty_unsupported_latch.word, 0xFC000000u);
    EXPECT_GE(g_dirty_ram_unsupported_midblock, 1u);
}

TEST_F(InterpCasesTest, BreakEndsTheProgram) {
    store_code(0x80100000, {addiu(T0, ZERO, 1), brk(0x123)});
    // The crash report is written in the working directory: the child runs in a scratch one.
    EXPECT_EXIT(
        {
            char dir[] = "/tmp/core_interp_XXXXXX";
            if (!mkdtemp(dir) || chdir(dir) != 0) std::exit(2);
            dirty_ram_dispatch(&ctx, 0x80100000, 0);
        },
        ::testing::ExitedWithCode(1), "BREAK @ PC=0x80100004, code=0x00123");
}

// A COP2 word that is no GTE command stops the program with the whole word and
// the guest address of the instruction (the context's pc is 0 while code runs).
TEST_F(InterpCasesTest, UnknownGteCommandReportsTheWordAndItsAddressAndGoesOn) {
    store_code(0x80100000, {addiu(T0, ZERO, 1), 0x4BF8001Au, addiu(T1, ZERO, 2), jr(ZERO), nop()});
    ctx.gte_data[9] = 0x1234;
    const CPUState before = ctx;
    ::testing::internal::CaptureStderr();
    dirty_ram_dispatch(&ctx, 0x80100000, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "GTE: unknown command 0x4BF8001A (function 0x1A) @ PC=0x80100004\n");
    EXPECT_EQ(ctx.gpr[T1], 2u) << "execution went on after the word";
    EXPECT_EQ(std::memcmp(before.gte_data, ctx.gte_data, sizeof ctx.gte_data), 0);
    EXPECT_EQ(std::memcmp(before.gte_ctrl, ctx.gte_ctrl, sizeof ctx.gte_ctrl), 0);
}

// A routine that calls itself without end nests the dispatcher one level per
// call; past the recursion limit the guard stops the program.
TEST_F(InterpCasesTest, RunawaySelfCallTripsTheRecursionGuard) {
    store_code(0x80008000, {jal(0x80008000), nop()});  // kernel RAM: each call goes through the dispatcher
    ctx.gpr[SP] = 0x801FFF00;
    EXPECT_EXIT(dirty_ram_dispatch(&ctx, 0x80008000, 0), ::testing::ExitedWithCode(1),
                "dispatch recursion guard tripped");
}

constexpr u32 bne(u32 rs, u32 rt, s32 off) { return i_type(0x05, rs, rt, (u32)off); }

// A pending enabled interrupt is taken at the entry of interpreted code,
// before its first instruction (the check double continues at the vector).
TEST_F(InterpCasesTest, EntryPollDeliversAPendingInterruptFirst) {
    store_code(0x80100000, {addiu(T0, ZERO, 1), jr(ZERO), nop()});
    ctx.cop0[PSX_COP0_SR] = 0x401;
    g_doubles.deliver_to = 0x80000080;
    i_mask = 1;
    i_stat = 1;
    dirty_ram_dispatch(&ctx, 0x80100000, 0);
    EXPECT_EQ(ctx.pc, 0x80000080u);
    EXPECT_EQ(ctx.gpr[T0], 0u);  // nothing ran before the interrupt
    EXPECT_EQ(i_stat, 0u);
    ASSERT_EQ(g_doubles.check_resume.size(), 1u);
    // Nothing pending: the entry does not check (but every 64th) and the code runs.
    ctx.cop0[PSX_COP0_SR] = 0x401;
    dirty_ram_dispatch(&ctx, 0x80100000, 0);
    EXPECT_EQ(ctx.gpr[T0], 1u);
}

// A line raised while interpreted code runs (a root counter reaching its
// target) is taken at a transfer inside the run, at most about 4096
// instructions later, not when the run ends.
TEST_F(InterpCasesTest, InterruptsArePumpedInsideALongInterpretedRun) {
    store_code(0x80100000, {addiu(T1, ZERO, 0), addiu(T2, ZERO, 3000), addiu(T1, T1, 1), bne(T1, T2, -2), nop(),
                            jr(ZERO), nop()});
    ctx.cop0[PSX_COP0_SR] = 0x401;
    g_doubles.deliver_to = 0x80000080;
    i_mask = 0x10;
    timers_write(0x1F801108u, 2000);  // counter 0: target 2000, interrupt once
    timers_write(0x1F801104u, 0x0018u);
    dirty_ram_dispatch(&ctx, 0x80100000, 0);
    EXPECT_EQ(ctx.pc, 0x80000080u);
    EXPECT_EQ(ctx.cop0[PSX_COP0_EPC], 0x80100008u);  // at the loop's branch target
    ASSERT_FALSE(g_doubles.check_site.empty());
    EXPECT_EQ(g_doubles.check_site.back(), 1u);      // the pump at a transfer
    EXPECT_GE(ctx.gpr[T1], 600u);                    // the counter fired after ~2000 cycles
    EXPECT_LT(ctx.gpr[T1], 2000u);                   // well before the loop's end
}

TEST_F(InterpCasesTest, InstructionGuardYieldsAtTheNextInstruction) {
    store_code(0x80100000, {beq(ZERO, ZERO, -1), nop()});
    const u64 yields = g_dirty_ram_guard_yields;
    ASSERT_EQ(dirty_ram_dispatch(&ctx, 0x80100000, 0), 1);
    EXPECT_EQ(g_dirty_ram_guard_yields, yields + 1);
    EXPECT_EQ(ctx.pc, 0x80100000u);
    EXPECT_STREQ(g_dirty_unsupported_latch.reason, "instruction guard");
    EXPECT_EQ(g_dirty_unsupported_latch.insns, 1000000u);
}

TEST_F(InterpCasesTest, StopAddressEndsTheRunWhenTheNextPcReachesIt) {
    store_code(0x80100000, {addiu(T0, ZERO, 1), addiu(T1, ZERO, 2), addiu(T2, ZERO, 3)});
    ASSERT_EQ(dirty_ram_dispatch(&ctx, 0x80100000, 0x80100008), 1);
    EXPECT_EQ(ctx.pc, 0x80100008u);
    EXPECT_EQ(ctx.gpr[T1], 2u);
    EXPECT_EQ(ctx.gpr[T2], 0u);
}

TEST_F(InterpCasesTest, CallIntoTranslatedCodeAndBack) {
    register_reference_text();
    // jal 0x80010000 (v0 = a0 + a1) ; nop ; addu v1, v0, v0 ; jr zero ; nop
    store_code(0x80100000, {jal(0x80010000), addiu(A1, ZERO, 7), addu(V1, V0, V0), jr(ZERO), nop()});
    ctx.gpr[A0] = 5;
    ctx.gpr[SP] = 0x801FFF00;
    ASSERT_EQ(dirty_ram_dispatch(&ctx, 0x80100000, 0), 1);
    EXPECT_EQ(g_native_callee_runs, 1);
    EXPECT_EQ(ctx.gpr[V0], 12u);
    EXPECT_EQ(ctx.gpr[V1], 24u);
    EXPECT_EQ(ctx.gpr[RA], 0x80100008u);
}

// A call whose delay slot holds a branch, as the first instruction of a run, is
// refused before anything happens: the translated callee does not run and no
// register (the link included) changes.
TEST_F(InterpCasesTest, CallWithABranchInItsDelaySlotIsRefusedUntouched) {
    register_reference_text();
    ctx.gpr[T0] = 0x80010000;
    ctx.gpr[SP] = 0x801FFF00;
    struct Case {
        const char* what;
        u32 call;
    } cases[] = {
        {"jal", jal(0x80010000)},
        {"jalr ra", r_type(T0, 0, RA, 0, 0x09)},
        {"jalr t1", r_type(T0, 0, T1, 0, 0x09)},
    };
    for (const Case& c : cases) {
        store_code(0x80100000, {c.call, beq(ZERO, ZERO, 4), nop()});
        g_native_callee_runs = 0;
        const CPUState before = ctx;
        EXPECT_EQ(dirty_ram_dispatch(&ctx, 0x80100000, 0), 0) << c.what;
        EXPECT_EQ(g_native_callee_runs, 0) << c.what;
        EXPECT_EQ(std::memcmp(&before, &ctx, sizeof ctx), 0) << c.what;
        EXPECT_EQ(g_unsupported_pc, 0x80100004u) << c.what;
        EXPECT_STREQ(g_unsupported_reason, "control-transfer in delay slot");
    }
}

u64 func_check_count(const char* name) {
    char buf[8192];
    ls_get_func_json(buf, sizeof buf);
    const std::string s = buf, key = std::string("\"") + name + "\":";
    const size_t at = s.find(key);
    EXPECT_NE(at, std::string::npos) << name;
    return at == std::string::npos ? 0 : std::stoull(s.substr(at + key.size()));
}

// With a frame window set, the function-level lockstep check is armed around
// every call into translated code, from the mixed dispatch and from
// interpreted code; nothing starts its recording, so each such call counts as
// not recorded. Without a window nothing is counted.
TEST_F(InterpCasesTest, FunctionLevelCheckIsArmedAroundCallsIntoTranslatedCode) {
    register_reference_text();
    store_code(0x80100000, {jal(0x80010000), addiu(A1, ZERO, 7), jr(ZERO), nop()});
    ctx.gpr[SP] = 0x801FFF00;
    const u64 before = func_check_count("skipped_unhandled");
    dirty_ram_dispatch(&ctx, 0x80100000, 0);  // interpreted code calls translated code
    EXPECT_EQ(func_check_count("skipped_unhandled"), before);

    ls_func_set_window(0, 0xFFFFFFFFu);
    g_native_callee_runs = 0;
    ASSERT_EQ(dirty_ram_dispatch(&ctx, 0x80100000, 0), 1);
    EXPECT_EQ(g_native_callee_runs, 1);
    EXPECT_EQ(func_check_count("skipped_unhandled"), before + 1);
    ctx.gpr[RA] = 0x80100008;
    dirty_ram_dispatch(&ctx, 0x80010000, 0);  // the mixed dispatch runs it natively
    EXPECT_EQ(g_native_callee_runs, 2);
    EXPECT_EQ(func_check_count("skipped_unhandled"), before + 2);
    ls_func_set_window(0, 0);
}

// On a guest thread's fiber the host stack is measured against the fiber's own
// stack: interpreted code there hands its call to translated code as on the
// thread's stack, without a bail.
struct FiberRun {
    InterpTest* test;
    CPUState* ctx;
    PlatformFiber* back;
    int result;
};

TEST_F(InterpCasesTest, CallIntoTranslatedCodeFromAGuestThreadFiber) {
    register_reference_text();
    store_code(0x80100000, {jal(0x80010000), addiu(A1, ZERO, 7), addu(V1, V0, V0), jr(ZERO), nop()});
    ctx.gpr[A0] = 5;
    ctx.gpr[SP] = 0x801FFF00;
    g_native_callee_runs = 0;
    FiberRun run{this, &ctx, psx_fiber_convert_thread(), -1};
    ASSERT_NE(run.back, nullptr);
    PlatformFiber* f = psx_fiber_create(psx_fiber_stack_bytes(), [](void* p) {
        auto* r = static_cast<FiberRun*>(p);
        r->result = dirty_ram_dispatch(r->ctx, 0x80100000, 0);
        psx_fiber_switch(r->back);
    }, &run);
    ASSERT_NE(f, nullptr);
    psx_fiber_switch(f);
    psx_fiber_destroy(f);
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(g_psx_call_bail, 0);
    EXPECT_EQ(g_native_callee_runs, 1);
    EXPECT_EQ(ctx.gpr[V1], 24u);
    size_t bytes = 1;
    EXPECT_EQ(psx_fiber_stack_top(&bytes), nullptr);  // back on the thread's stack
}

// A jump to address 0 inside a call is no return: whether the called code
// jumps there itself, a function it calls does (interpreted, or translated
// with the link cleared in the call's delay slot), or it calls through a
// register holding 0, the run ends as a guest stop, on each path of the run
// loop. Taken for a return (or a bail that goes on at the link), the caller's
// next word would mark t0 and go back to the return address in t3. A hot
// block's jump runs from the decoded block: as a quiet run when nothing is in
// flight at its start, word by word after a load in the delay slot before it.
TEST_F(InterpCasesTest, AJumpToAddressZeroInsideACallIsAGuestStop) {
    constexpr u32 kRet = 0x80101800u;  // on a page of its own: the fast paths stop short of the stop page
    // Eight passes through the block at 0x80100030 (a register-only word and
    // jr v1) back to the loop, then v1 = 0 and a ninth; `slot` is the delay
    // slot of both jumps there.
    const auto hot = [](u32 slot) {
        return std::vector<u32>{addiu(T2, ZERO, 8), lui(V1, 0x8010),   ori(V1, V1, 0x14), j(0x80100030),
                                slot,               addiu(T2, T2, -1), bne(T2, ZERO, -4), nop(),
                                addu(V1, ZERO, ZERO), j(0x80100030),   slot,              nop(),
                                addiu(A0, A0, 1),   jr(V1),            nop()};
    };
    struct Case {
        const char* name;
        std::vector<u32> code;  // at 0x80100000
        bool called;            // dispatched as a call returning to kRet (else as the thread's code)
    };
    const Case cases[] = {
        {"an interpreted function it calls jumps to 0", {jal(0x80100100), nop(), addiu(T0, ZERO, 1), jr(T3), nop()},
         true},
        {"the called code jumps to 0", {jr(ZERO), nop()}, true},
        {"a call through a register holding 0", {jalr(RA, T1), nop(), addiu(T0, ZERO, 1), jr(T3), nop()}, true},
        {"a translated function it calls returns to 0",
         {jal(0x80010000), addu(RA, ZERO, ZERO), addiu(T0, ZERO, 1), jr(T3), nop()}, false},
        {"a hot block jumps to 0", hot(nop()), true},
        {"a hot block jumps to 0 after a load", hot(lw(A1, SP, 0)), true},
    };
    const char* const paths[] = {"general path", "fast path word by word", "decoded blocks"};
    for (const Case& c : cases) {
        for (int path = 0; path < 3; ++path) {
            SCOPED_TRACE(std::string(c.name) + ", " + paths[path]);
            reset_machine();
            register_reference_text();
            store_code(0x80100000, c.code);
            store_code(0x80100100, {jr(ZERO), nop()});
            ctx.gpr[SP] = 0x801FFF00;
            ctx.gpr[RA] = c.called ? kRet : 0;
            ctx.gpr[T1] = 0;
            ctx.gpr[T3] = kRet;
            EXPECT_EXIT(
                {
                    g_psx_draw_distance_clamp_live = path == 0 ? 1 : 0;
                    g_interp_decoded_blocks = path == 2 ? 1 : 0;
                    if (c.called)
                        psx_dispatch_call(&ctx, 0x80100000, kRet);
                    else
                        psx_dispatch(&ctx, 0x80100000);
                    std::fprintf(stderr, "t0=%u\n", ctx.gpr[T0]);
                    std::exit(0);
                },
                ::testing::ExitedWithCode(1), "guest went to address 0 inside a call");
        }
    }
}

// A translated routine of the game's text that ends with nothing left to run
// (the reference text's two nops after the set's function), with a row of its
// own beside the set's one: what the interrupts' calls below run.
constexpr u32 kNothingLeft = 0x80010008u;
void routine_with_nothing_left(CPUState* ctx) {
    psx_kit::enter_game(ctx, kNothingLeft);
    PSX_BLOCK(80010008, 2);
    psx_kit::nop(ctx);  // 80010008
    psx_kit::nop(ctx);  // 8001000C
    PSX_LEAVE();
}

void register_set_with_the_routine() {
    const PsxTranslationSets old = g_psx_translation_sets;
    ASSERT_EQ(old.game_row_count, 1u);
    ASSERT_EQ(old.game_range_count, 1u);
    static u16 index[PSX_GAME_INDEX_WORDS];
    static PsxGameDispatchRow rows[2];
    static PsxCodeRange ranges[2];
    std::memcpy(index, old.game_index, sizeof index);
    rows[0] = old.game_rows[0];
    ranges[0] = old.game_ranges[0];
    rows[1] = {kNothingLeft, 0, 1, 1, routine_with_nothing_left};
    ranges[1] = {kNothingLeft, 8};
    index[((kNothingLeft & 0x1FFFFFFFu) - PSX_GAME_INDEX_BASE) >> 2] = 2;
    psx_register_game_set(rows, 2, index, ranges, 2, old.game_text);
}

// How the interrupt's code leaves the level it runs at (s_nested_exit).
enum NestedExit { kReturns, kBails, kEndsItsLevel, kACallInsideBails };
NestedExit s_nested_exit = kReturns;
constexpr u32 kHandlerRet = 0x80100800u;

// The software interrupt the jump's delay slot raises: its handler calls the
// routine (or interpreted code at 0x80100200 that calls it and bails) and
// acknowledges it; what the guest had in pc, ra and sp stands after it.
void interrupt_with_a_call(CPUState* c) {
    if ((c->cop0[PSX_COP0_CAUSE] & 0x100u) == 0) return;
    c->cop0[PSX_COP0_CAUSE] &= ~0x100u;
    const u32 pc = c->pc, ra = c->gpr[RA], sp = c->gpr[SP];
    c->gpr[RA] = kHandlerRet;
    switch (s_nested_exit) {
    case kReturns: psx_dispatch_call(c, kNothingLeft, kHandlerRet); break;
    case kBails: psx_dispatch_call(c, kNothingLeft, kHandlerRet + 8); break;
    case kEndsItsLevel: psx_dispatch(c, kNothingLeft); break;
    case kACallInsideBails: psx_dispatch_call(c, 0x80100200u, kHandlerRet); break;
    }
    std::fprintf(stderr, "the interrupt's call %s\n", g_psx_call_bail ? "bailed" : "ended");
    g_psx_call_bail = 0;
    c->pc = pc;
    c->gpr[RA] = ra;
    c->gpr[SP] = sp;
}

// An interpreted jump to address 0 inside a call marks the jump before its
// delay slot runs; an interrupt taken there runs a level of its own inside
// the call, which starts clear: the routine its handler calls, which ends
// with nothing left to run, ends as its exit has it (returns with the
// handler's frame intact, bails from another, ends a level of the handler's
// own, or goes back on a call inside it that bailed), and however it leaves
// it gives the mark back, so the jump still stops the run.
TEST_F(InterpCasesTest, AnInterruptInsideAJumpToAddressZeroRunsALevelOfItsOwn) {
    const struct {
        const char* name;
        NestedExit exit;
        const char* said;
    } cases[] = {
        {"its call returns", kReturns, "ended"},
        {"its call bails", kBails, "bailed"},
        {"it ends a level of its own", kEndsItsLevel, "ended"},
        {"a call inside its call bails", kACallInsideBails, "bailed"},
    };
    constexpr u32 kRet = 0x80101800u;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_machine();
        register_reference_text();
        // jr zero with a software interrupt raised in its delay slot.
        store_code(0x80100000, {jr(ZERO), mtc0(T2, PSX_COP0_CAUSE)});
        // The handler's other callee: it calls the routine and its delay slot
        // moves the link on, so that the call's contract fails.
        store_code(0x80100200, {jal(kNothingLeft), addiu(RA, RA, 4), jr(RA), nop()});
        ctx.gpr[SP] = 0x801FFF00;
        ctx.gpr[RA] = kRet;
        ctx.gpr[T2] = 0x100;
        ctx.cop0[PSX_COP0_SR] = 0x101;  // interrupts on, the software interrupt unmasked
        s_nested_exit = c.exit;
        g_doubles.on_check = interrupt_with_a_call;
        EXPECT_EXIT(
            {
                register_set_with_the_routine();
                psx_dispatch_call(&ctx, 0x80100000, kRet);
                std::fprintf(stderr, "the jump returned\n");
                std::exit(0);
            },
            ::testing::ExitedWithCode(1),
            std::string("the interrupt's call ") + c.said +
                "\n(.|\n)*guest went to address 0 inside a call .ra=0x80101800, sp=0x801FFF00.");
        g_doubles.on_check = nullptr;
    }
}

TEST_F(InterpCasesTest, CallContract) {
    struct Case {
        int bail;
        u32 pc, sp, ra;
        int result, bail_after;
        u32 pc_after;
    };
    const Case cases[] = {
        {0, 0, 0x1000, 0x80100008, 0, 0, 0},                  // honoured
        {0, 0, 0x0FF8, 0x80100008, 1, 1, 0x80100008},         // other stack: a bail starts, pc = r31
        {0, 0, 0x1000, 0x80200000, 1, 1, 0x80200000},         // other return address
        {1, 0x80100008, 0x1000, 0, 0, 0, 0},                  // the unwinding reached the frame
        {1, 0x80100010, 0x1000, 0, 1, 1, 0x80100010},         // not this frame: keep unwinding
    };
    for (const Case& c : cases) {
        g_psx_call_bail = c.bail;
        ctx.pc = c.pc;
        ctx.gpr[SP] = c.sp;
        ctx.gpr[RA] = c.ra;
        EXPECT_EQ(psx_call_contract(&ctx, 0x80100008, 0x1000), c.result);
        EXPECT_EQ(g_psx_call_bail, c.bail_after);
        EXPECT_EQ(ctx.pc, c.pc_after);
    }
    g_psx_call_bail = 0;
}

TEST_F(InterpCasesTest, SpanArgumentsAreChecked) {
    store_code(0x80100000, {addiu(T0, ZERO, 1), addiu(T1, ZERO, 2), nop()});
    u32 failure[8];
    const u32 bad[][2] = {{0x80100000, 0x80100000}, {0x80100008, 0x80100000}, {0x80100002, 0x80100008},
                          {0x80100000, 0xA0100008}};
    for (const auto& b : bad) {
        EXPECT_EQ(dirty_ram_run_span(&ctx, b[0], b[1], 1000000), 0);
        dirty_ram_span_last_failure(failure);
        EXPECT_EQ(failure[0], 6u);
    }
    EXPECT_EQ(dirty_ram_run_span(&ctx, 0x80100000, 0x80100008, 1000000), 1);
    EXPECT_EQ(ctx.gpr[T1], 2u);
    u32 lo = 1, hi = 1;
    dirty_ram_span_get(&lo, &hi);
    EXPECT_EQ(lo, 0u);
    EXPECT_EQ(hi, 0u);
}

// Why a span run stops short, as its failure record tells: control reaching
// pc 0 (1), leaving the span other than by a call that returns into it (2),
// the instruction budget spent (4), the interpreter refusing the first
// instruction (5).
TEST_F(InterpCasesTest, SpanFailureReasons) {
    struct Case {
        const char* what;
        std::vector<u32> code;
        u64 budget;
        u32 reason, pc;
    };
    const Case cases[] = {
        {"jump to 0", {addiu(T0, ZERO, 1), jr(ZERO), nop(), nop()}, 1000000, 1, 0},
        {"jump out", {j(0x80180000), nop(), nop(), nop()}, 1000000, 2, 0x80180000},
        {"endless loop", {beq(ZERO, ZERO, -1), nop(), nop(), nop()}, 100, 4, 0x80100000},
        {"unsupported first word", {0xFC000000u, nop(), nop(), nop()}, 1000000, 5, 0x80100000},
    };
    for (const Case& c : cases) {
        store_code(0x80100000, c.code);
        EXPECT_EQ(dirty_ram_run_span(&ctx, 0x80100000, 0x8010000C, c.budget), 0) << c.what;
        struct {
            u32 reason, pc, start, stop, ra, after;
            u64 insns;
        } f{};
        static_assert(sizeof f == 32, "the failure record is 32 bytes");
        dirty_ram_span_last_failure(&f);
        EXPECT_EQ(f.reason, c.reason) << c.what;
        EXPECT_EQ(f.pc, c.pc) << c.what;
        EXPECT_EQ(f.start, 0x80100000u) << c.what;
        EXPECT_EQ(f.stop, 0x8010000Cu) << c.what;
        if (c.reason == 4) {
            EXPECT_GT(f.insns, 100u) << c.what;
        }
        u32 lo = 1, hi = 1;
        dirty_ram_span_get(&lo, &hi);
        EXPECT_EQ(hi, 0u) << c.what;  // the span is closed whatever the reason
    }
}

TEST_F(InterpCasesTest, DecodableWords) {
    const std::pair<u32, int> words[] = {
        {0xFFFFFFFFu, 0}, {0xFFFFFFFDu, 0}, {addiu(T0, T0, 1), 1}, {addu(T0, T0, T0), 1},
        {r_type(0, 0, 0, 0, 0x01), 0}, {bgez(T0, 1), 1}, {i_type(1, T0, 2, 0), 0}, {0xFC000000u, 0},
        {0xC0000000u, 1} /* LWC0 */, {0x4A000000u, 1} /* COP2 */, {0x44000000u, 0} /* COP1 */,
    };
    for (const auto& [w, ok] : words) EXPECT_EQ(dirty_ram_word_looks_decodable(w), ok) << std::hex << w;
}

}  // namespace
}  // namespace interp_test
