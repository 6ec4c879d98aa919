// Interrupt delivery from a translated block end through the guest's exception
// vector, with the handler's return restoring the interrupted registers.
#include <cstdlib>
#include <cstring>

#include "irq_test_env.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/cycles.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/timers.h"
#include "runtime/cpu/translated_kit.h"

using namespace irq_test;
using psx_kit::Reg;

namespace {

constexpr u32 kPollLabel = 0x80010010u;

class Delivery : public IrqTest {
protected:
    void SetUp() override {
        IrqTest::SetUp();
        install_ram_vector();
        for (u32 r = 1; r < 32; ++r) ctx.gpr[r] = 0x1000u + r;
        ctx.gpr[psx_kit::RA] = 0;  // the function returns to nothing
        ctx.hi = 0x4848;
        ctx.lo = 0x4C4C;
    }
    // Root counter 2 (clock / 8, target 100, repeat) reaches its target during
    // the polling function's first block.
    void counter2_fires_in_block() {
        write32(0x1F801074u, 0x40u);  // I_MASK: counter 2
        timers_write(0x1F801128u, 100);
        timers_write(0x1F801124u, 0x0258u);
        g_probe.on_block = [] { timers_advance(800); };
    }
    void run_polling_function() { psx_dispatch(&ctx, 0x80010000u); }
};

TEST_F(Delivery, CounterInterruptAtBlockEndRunsHandlerAndRestoresEveryRegister) {
    counter2_fires_in_block();
    CPUState before = ctx;
    run_polling_function();

    ASSERT_EQ(g_probe.handler_runs, 1);
    EXPECT_EQ(g_probe.epc[0], kPollLabel);           // EPC = the address the poll passed
    EXPECT_EQ(g_probe.cause[0] & 0x7Cu, 0u);        // exception code 0: interrupt
    EXPECT_NE(g_probe.cause[0] & 0x400u, 0u);       // IP2 was up
    EXPECT_EQ(g_probe.sr[0] & 0x3Fu, 0x04u);        // SR pushed: interrupts off, previous on
    EXPECT_EQ(g_probe.istat[0] & 0x40u, 0x40u);     // line 6 was pending
    EXPECT_EQ(g_probe.label_runs, 1);               // execution went on at the label once
    EXPECT_EQ(ctx.gpr[psx_kit::V0], 12u);           // t0 and s0 survived the handler's clobbers
    for (u32 r = 1; r < 32; ++r) {
        if (r == psx_kit::T0 || r == psx_kit::S0 || r == psx_kit::V0) continue;
        EXPECT_EQ(ctx.gpr[r], before.gpr[r]) << "register " << r;
    }
    EXPECT_EQ(ctx.hi, before.hi);
    EXPECT_EQ(ctx.lo, before.lo);
    EXPECT_EQ(ctx.cop0[PSX_COP0_SR], 0x401u);  // popped by the handler's RFE
    EXPECT_EQ(i_stat & 0x40u, 0u);             // acknowledged
    EXPECT_EQ(ctx.cop0[PSX_COP0_CAUSE] & 0x400u, 0u);
    EXPECT_EQ(psx_get_in_exception(), 0);
    PsxIrqStats st;
    psx_irq_get_stats(&st);
    EXPECT_EQ(st.per_line[6], 1u);
    EXPECT_EQ(st.restores, 1u);
    const PsxIrqContextRecord* ring;
    u64 seq;
    const u32 size = psx_irq_context_ring(&ring, &seq);
    ASSERT_GT(seq, 0u);
    const PsxIrqContextRecord& rec = ring[(seq - 1) % size];
    EXPECT_EQ(rec.istat & 0x40u, 0x40u);
    EXPECT_EQ(rec.restored, 1u);
    EXPECT_EQ(rec.reason, 1u);  // returned from the exception
    EXPECT_EQ(rec.exit_pc, kPollLabel);
}

// The restore modes besides the default (PSX_SAME_THREAD_RESTORE, read once:
// each case runs in a fresh process). 0 never restores; 2 restores a return
// to the interrupted address in the same thread; 3 restores any return or
// forced exit in the same thread. Without a current thread neither 2 nor 3
// restores. The child's exit code tells whether the registers came back.
TEST_F(Delivery, SameThreadRestoreModes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* mode;
        bool thread;
        int restored;
    } cases[] = {
        {"0", true, 0}, {"2", false, 0}, {"2", true, 1}, {"3", false, 0}, {"3", true, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                setenv("PSX_SAME_THREAD_RESTORE", c.mode, 1);
                if (c.thread) {  // thread A current: PCB at 0x80001000, TCBs at 0x80002000
                    poke32(0x108, 0x80001000u);
                    poke32(0x110, 0x80002000u);
                    poke32(0x114, 4 * 192);
                    poke32(0x80001000u, 0x80002000u);
                    poke32(0x80002000u, 0x4000u);
                }
                counter2_fires_in_block();
                const CPUState before = ctx;
                run_polling_function();
                const PsxIrqContextRecord* ring;
                u64 seq;
                const u32 size = psx_irq_context_ring(&ring, &seq);
                const bool same = ctx.gpr[psx_kit::S1] == before.gpr[psx_kit::S1] &&
                                  ctx.gpr[psx_kit::K0] == before.gpr[psx_kit::K0];
                const int restored = seq > 0 && ring[(seq - 1) % size].restored ? 1 : 0;
                std::exit(restored == (same ? 1 : 0) && g_probe.handler_runs == 1 ? 10 + restored : 2);
            },
            ::testing::ExitedWithCode(10 + c.restored), "")
            << "mode " << c.mode << (c.thread ? " with" : " without") << " a thread";
    }
    GTEST_FLAG_SET(death_test_style, "fast");
}

// Interpreted code (RAM outside the translated text) that sets a software
// interrupt in Cause and then enables it in SR with MTC0 takes it right after
// that instruction, through the kernel's handler, and goes on.
TEST_F(Delivery, SoftwareInterruptEnabledByMtc0InInterpretedCodeIsTakenAtOnce) {
    g_probe.handler_clears_sw = true;
    const u32 code[] = {
        0x34080100u,  // ori t0, zero, 0x100
        0x40886800u,  // mtc0 t0, Cause: software interrupt 0 requested
        0x34090101u,  // ori t1, zero, 0x101
        0x40896000u,  // mtc0 t1, SR: IM0 and IEc on
        0x240A0005u,  // addiu t2, zero, 5
        0x03E00008u,  // jr ra
        0x00000000u,
    };
    for (u32 i = 0; i < 7; ++i) poke32(0x80100000u + 4 * i, code[i]);
    ctx.cop0[PSX_COP0_SR] = 0;
    ctx.gpr[psx_kit::T2] = 0;
    ctx.gpr[psx_kit::RA] = 0;
    psx_dispatch(&ctx, 0x80100000u);
    ASSERT_EQ(g_probe.handler_runs, 1);
    EXPECT_EQ(g_probe.epc[0], 0x80100010u);         // the instruction after the MTC0 to SR
    EXPECT_EQ(g_probe.cause[0] & 0x37Cu, 0x100u);   // software interrupt 0, code 0
    EXPECT_EQ(ctx.gpr[psx_kit::T2], 5u);            // the code went on after the handler
    EXPECT_EQ(ctx.cop0[PSX_COP0_CAUSE] & 0x300u, 0u);
    EXPECT_EQ(ctx.cop0[PSX_COP0_SR] & 0x3Fu, 0x01u);  // the handler's RFE popped SR
}

TEST_F(Delivery, NestedDeliveryInsideHandlerRestoresTheOuterHandlerState) {
    counter2_fires_in_block();
    write32(0x1F801074u, 0x48u);  // counter 2 and DMA
    g_probe.handler_nests = true;
    run_polling_function();

    ASSERT_EQ(g_probe.handler_runs, 2);
    EXPECT_EQ(g_probe.epc[1], 0x80000CA0u);       // the inner one returns into the outer handler
    EXPECT_EQ(g_probe.istat[1] & 0x08u, 0x08u);   // raised by the device meanwhile
    EXPECT_EQ(g_probe.s1_after_nested, 0x1111u);  // the inner handler's s1 = 0x2222 was undone
    EXPECT_EQ(ctx.gpr[psx_kit::V0], 12u);
    EXPECT_EQ(ctx.gpr[psx_kit::S1], 0x1000u + psx_kit::S1);
    EXPECT_EQ(ctx.cop0[PSX_COP0_SR], 0x401u);
    EXPECT_EQ(i_stat & 0x48u, 0u);
    PsxIrqStats st;
    psx_irq_get_stats(&st);
    EXPECT_EQ(st.nested_deliveries, 1u);
}

// Cases where a pending line must not be delivered (or must, by a software
// interrupt), each with the SR, I_MASK and Cause software bits given.
struct MaskCase {
    const char* name;
    u32 sr, imask, cause_sw;
    bool delivered;
};

TEST_F(Delivery, MaskedAndEnabledCases) {
    const MaskCase cases[] = {
        {"enabled", 0x401, 0x40, 0, true},
        {"SR interrupt enable clear", 0x400, 0x40, 0, false},
        {"IM2 clear", 0x001, 0x40, 0, false},
        {"line masked in I_MASK", 0x401, 0x08, 0, false},
        // A software interrupt that is pending and enabled is taken even while
        // a hardware line waits behind a clear IM2.
        {"software interrupt beside a held line", 0x101, 0x40, 0x100, true},
        {"software interrupt with interrupts off", 0x100, 0x40, 0x100, false},
    };
    for (const MaskCase& c : cases) {
        reset_machine();
        install_ram_vector();
        ctx.gpr[psx_kit::RA] = 0;
        write32(0x1F801074u, c.imask);
        psx_irq_raise(6, 0);  // pending before the function is entered
        ctx.cop0[PSX_COP0_SR] = c.sr;
        ctx.cop0[PSX_COP0_CAUSE] |= c.cause_sw;
        g_probe.handler_clears_sw = true;
        run_polling_function();
        EXPECT_EQ(g_probe.handler_runs, c.delivered ? 1 : 0) << c.name;
        EXPECT_EQ(g_probe.label_runs, 1) << c.name;
        EXPECT_EQ(ctx.gpr[psx_kit::V0], 12u) << c.name;
        if (c.delivered) {
            EXPECT_EQ(g_probe.epc[0], 0x80010000u) << c.name << ": checked on entering the function";
        } else {
            EXPECT_EQ(i_stat & 0x40u, 0x40u) << c.name << ": the line stays pending";
        }
    }
}

TEST_F(Delivery, BevSetUsesTheRomVector) {
    counter2_fires_in_block();
    ctx.cop0[PSX_COP0_SR] = 0x401u | (1u << 22);
    run_polling_function();
    ASSERT_EQ(g_probe.handler_runs, 1);
    EXPECT_EQ(g_probe.epc[0], kPollLabel);
    EXPECT_EQ(ctx.gpr[psx_kit::V0], 12u);
    EXPECT_EQ(ctx.gpr[psx_kit::K0], 0x1000u + psx_kit::K0);
}

TEST_F(Delivery, HandlerThatAcknowledgesNothingIsHeldOffFor0x2000Cycles) {
    write32(0x1F801074u, 0x40u);
    g_probe.handler_acks = false;
    psx_irq_raise(6, 0);
    psx_check_interrupts_at(&ctx, kPollLabel);
    ASSERT_EQ(g_probe.handler_runs, 1);
    psx_advance_cycles(0x1FFF);
    psx_check_interrupts_at(&ctx, kPollLabel);
    EXPECT_EQ(g_probe.handler_runs, 1);
    psx_advance_cycles(1);
    psx_check_interrupts_at(&ctx, kPollLabel);
    EXPECT_EQ(g_probe.handler_runs, 2);
}

// The freeze diagnostics (read by the post-load probe, the freeze heartbeat
// and the freeze check) follow real deliveries: a software interrupt that
// interpreted guest code requests is a full evaluation outside a handler, and
// each handler's end leaves its hold-off (short after an acknowledgement,
// 0x2000 cycles after a handler that acknowledged nothing).
TEST_F(Delivery, FreezeDiagnosticsFollowDeliveries) {
    u64 checks = 0, entries = 0, blocks = 0;
    u32 dispatches = 0;
    int in_exc = -1, cooldown = -1;
    psx_get_freeze_diag(&checks, &dispatches, &in_exc, &cooldown, &entries, &blocks);
    EXPECT_EQ(entries, 0u);
    EXPECT_EQ(cooldown, 0);
    const u64 checks0 = checks;
    const u32 dispatches0 = dispatches;

    g_probe.handler_clears_sw = true;
    const u32 code[] = {
        0x34080100u,  // ori t0, zero, 0x100
        0x40886800u,  // mtc0 t0, Cause: software interrupt 0 requested
        0x34090101u,  // ori t1, zero, 0x101
        0x40896000u,  // mtc0 t1, SR: IM0 and IEc on
        0x03E00008u,  // jr ra
        0x00000000u,
    };
    for (u32 i = 0; i < 6; ++i) poke32(0x80100000u + 4 * i, code[i]);
    ctx.cop0[PSX_COP0_SR] = 0;
    ctx.gpr[psx_kit::RA] = 0;
    psx_dispatch(&ctx, 0x80100000u);
    ASSERT_EQ(g_probe.handler_runs, 1);
    psx_get_freeze_diag(&checks, &dispatches, &in_exc, &cooldown, &entries, &blocks);
    EXPECT_GT(checks, checks0);
    EXPECT_GT(dispatches, dispatches0);
    EXPECT_EQ(in_exc, 0);
    EXPECT_GT(cooldown, 0);
    EXPECT_LE(cooldown, 0x80);
    EXPECT_EQ(entries, 1u);

    psx_advance_cycles(0x80);
    write32(0x1F801074u, 0x40u);
    g_probe.handler_acks = false;
    ctx.cop0[PSX_COP0_SR] = 0x401u;
    psx_irq_raise(6, 0);
    psx_check_interrupts_at(&ctx, kPollLabel);
    ASSERT_EQ(g_probe.handler_runs, 2);
    psx_get_freeze_diag(nullptr, nullptr, nullptr, &cooldown, &entries, nullptr);  // any pointer may be null
    EXPECT_EQ(cooldown, 0x2000);
    EXPECT_EQ(entries, 2u);
    psx_advance_cycles(0x1000);
    psx_get_freeze_diag(nullptr, nullptr, nullptr, &cooldown, nullptr, nullptr);
    EXPECT_EQ(cooldown, 0x1000);
    psx_advance_cycles(0x1000);
    psx_get_freeze_diag(nullptr, nullptr, nullptr, &cooldown, nullptr, nullptr);
    EXPECT_EQ(cooldown, 0);
}

TEST_F(Delivery, AcknowledgedLineLeavesShortCooldownAndSerialLineNone) {
    write32(0x1F801074u, 0xC0u);
    psx_irq_raise(6, 0);
    psx_check_interrupts_at(&ctx, kPollLabel);
    ASSERT_EQ(g_probe.handler_runs, 1);
    psx_irq_raise(6, 0);
    psx_advance_cycles(0x7F);
    psx_check_interrupts_at(&ctx, kPollLabel);
    EXPECT_EQ(g_probe.handler_runs, 1);  // 0x80 cycles after an acknowledged delivery
    psx_advance_cycles(1);
    psx_check_interrupts_at(&ctx, kPollLabel);
    EXPECT_EQ(g_probe.handler_runs, 2);
    psx_advance_cycles(0x80);
    psx_irq_raise(7, 0);  // the serial line was acknowledged: no cooldown
    psx_check_interrupts_at(&ctx, kPollLabel);
    EXPECT_EQ(g_probe.handler_runs, 3);
    psx_irq_raise(7, 0);
    psx_check_interrupts_at(&ctx, kPollLabel);
    EXPECT_EQ(g_probe.handler_runs, 4);
}

TEST_F(Delivery, NoResumableAddressUsesTheReturnSentinel) {
    write32(0x1F801074u, 0x40u);
    poke32(PSX_EXCEPTION_RETURN_SENTINEL, 0xFFFFFFFFu);
    psx_irq_raise(6, 0);
    psx_check_interrupts(&ctx);  // no poll address: the check runs outside a block end
    ASSERT_EQ(g_probe.handler_runs, 1);
    EXPECT_EQ(g_probe.epc[0], PSX_EXCEPTION_RETURN_SENTINEL);
    EXPECT_EQ(peek32(PSX_EXCEPTION_RETURN_SENTINEL), 0u);
    EXPECT_EQ(psx_get_in_exception(), 0);
    EXPECT_EQ(ctx.cop0[PSX_COP0_SR], 0x401u);
    EXPECT_EQ(ctx.pc, 0u);
}

TEST_F(Delivery, VblankFallingDueDuringHandlerIsRaisedAfterIt) {
    interrupts_set_cycles_since_vblank(g_psx_vblank_cycles - 10);
    write32(0x1F801074u, 0x40u);
    psx_irq_raise(6, 0);
    static u32 vblank_in_handler = 99;
    g_probe.in_handler = [] {
        interrupts_advance_cycles(20);
        vblank_in_handler = i_stat & 1u;
    };
    psx_check_interrupts_at(&ctx, kPollLabel);
    ASSERT_EQ(g_probe.handler_runs, 1);
    EXPECT_EQ(vblank_in_handler, 0u);
    EXPECT_EQ(i_stat & 1u, 0u);
    interrupts_service_scheduled_events();
    EXPECT_EQ(i_stat & 1u, 1u);
    EXPECT_EQ(interrupts_get_cycles_since_vblank(), 10u);
}

TEST_F(Delivery, CardExchangeInProgressHoldsTheVblankWhileTheSerialPortMoves) {
    const u32 v = g_psx_vblank_cycles;
    g_sio.card_active = 1;
    g_sio.seq = 1;
    g_sio.card_seq = 1;
    interrupts_service_scheduled_events();  // progress noted now
    psx_advance_cycles(v);
    interrupts_advance_cycles(v);
    EXPECT_EQ(i_stat & 1u, 0u);  // progress within 10 frames: the VBlank waits
    psx_advance_cycles(8 * v);
    interrupts_service_scheduled_events();
    EXPECT_EQ(i_stat & 1u, 0u);
    psx_advance_cycles(v);  // 10 frames without progress
    interrupts_service_scheduled_events();
    EXPECT_EQ(i_stat & 1u, 1u);
    EXPECT_EQ(interrupts_get_cycles_since_vblank(), 0u);
}

// A parked card exchange that no card byte moves stops holding the VBlank
// after ten frames even while pad polling keeps the serial port busy.
TEST_F(Delivery, AParkedCardExchangeThatDoesNotMoveReleasesTheVblankWhilePadsArePolled) {
    const u32 v = g_psx_vblank_cycles;
    g_sio.card_active = 1;
    g_sio.card_seq = 7;  // the card moved, now
    g_sio.seq = 1;
    interrupts_service_scheduled_events();
    psx_advance_cycles(v);
    interrupts_advance_cycles(v);  // a VBlank is due from here on
    EXPECT_EQ(i_stat & 1u, 0u);
    for (int frame = 2; frame < 10; ++frame) {
        psx_advance_cycles(v);
        ++g_sio.seq;  // pad bytes every frame
        interrupts_service_scheduled_events();
        EXPECT_EQ(i_stat & 1u, 0u) << frame;
    }
    psx_advance_cycles(v);
    ++g_sio.seq;
    interrupts_service_scheduled_events();
    EXPECT_EQ(i_stat & 1u, 1u);  // ten frames without a card byte
}

// A savestate restore is no progress: with an exchange in the state and no
// serial byte after the load, the next VBlank comes on time.
TEST_F(Delivery, ARestoreIsNoProgressOfTheCardExchangeItHolds) {
    const u32 v = g_psx_vblank_cycles;
    g_sio.card_active = 1;
    interrupts_resync_after_restore();
    psx_advance_cycles(v);
    interrupts_advance_cycles(v);
    EXPECT_EQ(i_stat & 1u, 1u);
    // Once the exchange moves again after the load, it holds as before.
    i_stat = 0;
    ++g_sio.seq;
    ++g_sio.card_seq;
    interrupts_service_scheduled_events();
    psx_advance_cycles(v);
    interrupts_advance_cycles(v);
    EXPECT_EQ(i_stat & 1u, 0u);
}

TEST_F(Delivery, SpuSampleEventsEvery768CyclesOnlyWithControlBit6) {
    static int pumps = 0;
    pumps = 0;
    EXPECT_EQ(psx_spu_sample_event_cycles_to_next(), 0xFFFFFFFFu);  // no pump installed
    psx_set_midframe_audio_pump([] { ++pumps; });
    EXPECT_EQ(psx_spu_sample_event_cycles_to_next(), 0xFFFFFFFFu);  // control bit 6 clear
    g_spu.ctrl = 0x40;
    psx_advance_cycles(100);
    EXPECT_EQ(psx_spu_sample_event_cycles_to_next(), 668u);
    psx_spu_sample_event_service();
    EXPECT_EQ(pumps, 0);
    psx_advance_cycles(668);
    psx_spu_sample_event_service();
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(psx_spu_sample_event_cycles_to_next(), 768u);
    g_spu.ctrl = 0;
    psx_advance_cycles(768);
    psx_spu_sample_event_service();
    EXPECT_EQ(pumps, 1);
    psx_set_midframe_audio_pump(nullptr);
}

TEST_F(Delivery, VideoTimingSwitchBumpsGenerationOnce) {
    const u32 g0 = psx_video_timing_generation();
    EXPECT_EQ(psx_video_timing_set_pal(1), 1);
    EXPECT_EQ(psx_video_timing_set_pal(1), 0);
    EXPECT_EQ(psx_video_timing_generation(), g0 + 1);
    EXPECT_EQ(g_psx_vblank_cycles, 677376u);
    EXPECT_EQ(g_psx_hblank_cycles, 2157u);
    psx_video_timing_set_pal(0);
}

TEST_F(Delivery, FrozenTimeDeliversNothing) {
    write32(0x1F801074u, 0x40u);
    psx_irq_raise(6, 0);
    g_psx_guest_time_frozen = 1;
    psx_check_interrupts_at(&ctx, kPollLabel);
    g_psx_guest_time_frozen = 0;
    EXPECT_EQ(g_probe.handler_runs, 0);
    psx_check_interrupts_at(&ctx, kPollLabel);
    EXPECT_EQ(g_probe.handler_runs, 1);
}

}  // namespace
