// Serial port register file, status visibility, control side effects and the
// cycle-driven transfer pacing with its acknowledge interrupts.
#include <gtest/gtest.h>

#include "devices/sio/memcard.h"
#include "devices/sio/sio_diag.h"
#include "sio_harness.h"

namespace {

class SioRegisters : public ::testing::Test {
protected:
    void SetUp() override {
        doubles::reset();
        sio_set_legacy_cfg(0);  // the start-up setting survives sio_init
        sio_init();
        memcard_init_slots(nullptr, nullptr);
        sio_set_pad_connected(0, 1);
        seq0 = sio_get_seq();
    }
    // Bytes processed since the test began (the sequence runs on across resets).
    std::uint32_t bytes_done() const { return sio_get_seq() - seq0; }
    std::uint32_t seq0 = 0;
};

TEST_F(SioRegisters, PowerOnValuesAndRegisterMap) {
    EXPECT_EQ(sio_read(SIO_STAT), 0x0005u);
    EXPECT_EQ(sio_read(SIO_DATA), 0xFFu);
    EXPECT_EQ(sio_read(SIO_CTRL), 0u);
    sio_write(SIO_MODE, 0x1234000D);
    sio_write(SIO_BAUD, 0x00000088);
    EXPECT_EQ(sio_read(SIO_MODE), 0x000Du);
    EXPECT_EQ(sio_read(SIO_BAUD), 0x0088u);
    // No register at odd offsets, at 0x2/0x6/0xC, or in the second port window.
    for (std::uint32_t off : {0x1u, 0x2u, 0x6u, 0xCu, 0x10u, 0x14u, 0x1Eu}) {
        sio_write(0x1F801040 + off, 0xFFFF);
        EXPECT_EQ(sio_read(0x1F801040 + off), 0u) << off;
    }
    EXPECT_EQ(sio_read(SIO_MODE), 0x000Du);
    EXPECT_EQ(sio_read(SIO_STAT), 0x0005u);
}

TEST_F(SioRegisters, ControllerByteTimelineWithInterrupt) {
    sio_write(SIO_CTRL, 0x1003);
    sio_write(SIO_DATA, 0x01);
    EXPECT_EQ(sio_peek_stat() & 0x0005, 0);  // bits 0 and 2 clear at once
    EXPECT_EQ(sio_cycles_to_irq(0x80), 1088u);
    run_cycles(1087);
    EXPECT_EQ(sio_peek_rx_data(), 0xFF);  // still the power-on value, nothing shifted
    EXPECT_EQ(sio_peek_stat() & 0x0007, 0);
    run_cycles(1);
    EXPECT_EQ(sio_peek_rx_data(), 0xFF);
    EXPECT_EQ(sio_peek_stat() & 0x0007, 0x0007);
    EXPECT_EQ(sio_peek_stat() & 0x0080, 0);
    EXPECT_TRUE(doubles::irq_raises.empty());
    EXPECT_EQ(sio_cycles_to_irq(0x80), 170u);
    run_cycles(169);
    EXPECT_TRUE(doubles::irq_raises.empty());
    run_cycles(1);
    EXPECT_EQ(sio_peek_stat() & 0x0280, 0x0280);
    ASSERT_EQ(doubles::irq_raises.size(), 1u);
    EXPECT_EQ(doubles::irq_raises[0].line, 7u);
    EXPECT_EQ(doubles::irq_raises[0].tag, 0u);
    EXPECT_EQ(doubles::irq_raises[0].cycle, 1258u);
    EXPECT_EQ(sio_cycles_to_irq(0x80), 0xFFFFFFFFu);
}

TEST_F(SioRegisters, AcknowledgeWithoutInterruptEnable) {
    sio_write(SIO_CTRL, 0x0003);
    sio_write(SIO_DATA, 0x01);
    run_cycles(1258);
    EXPECT_EQ(sio_peek_stat() & 0x0080, 0x0080);
    EXPECT_EQ(sio_peek_stat() & 0x0200, 0);
    EXPECT_TRUE(doubles::irq_raises.empty());
}

TEST_F(SioRegisters, AcknowledgeVisibleForTwoStatusReads) {
    sio_write(SIO_CTRL, 0x1003);
    sio_write(SIO_DATA, 0x01);
    run_cycles(1258);
    EXPECT_TRUE(sio_read(SIO_STAT) & 0x80);
    EXPECT_TRUE(sio_read(SIO_STAT) & 0x80);
    EXPECT_FALSE(sio_read(SIO_STAT) & 0x80);
    EXPECT_TRUE(sio_read(SIO_STAT) & 0x200);  // the interrupt request stays until acknowledged
}

TEST_F(SioRegisters, ControlAcknowledgeClearsAckAndIrq) {
    sio_write(SIO_CTRL, 0x1003);
    sio_write(SIO_DATA, 0x01);
    run_cycles(1258);
    sio_write(SIO_CTRL, 0x1013);
    EXPECT_EQ(sio_read(SIO_STAT) & 0x0280, 0);
    EXPECT_EQ(sio_read(SIO_CTRL), 0x1013u);
    EXPECT_EQ(sio_peek_ack_visible_reads(), 0);
}

TEST_F(SioRegisters, ControlResetRestoresPowerOnRegistersOnly) {
    sio_set_pad_type(0, 1, 0x80, 0x80, 0x80, 0x80);
    sio_write(SIO_MODE, 0x0D);
    sio_write(SIO_CTRL, 0x1003);
    sio_write(SIO_DATA, 0x01);
    run_cycles(500);
    sio_write(SIO_CTRL, 0x0040);
    EXPECT_EQ(sio_read(SIO_STAT), 0x0005u);
    EXPECT_EQ(sio_read(SIO_CTRL), 0u);
    EXPECT_EQ(sio_read(SIO_MODE), 0u);
    EXPECT_EQ(sio_get_pad_analog(0), 1);
    EXPECT_EQ(sio_get_pad_connected(0), 1);
    const std::uint32_t seq = sio_get_seq();
    run_cycles(2000);
    EXPECT_EQ(sio_get_seq(), seq);  // the shifting byte was cancelled
}

TEST_F(SioRegisters, DataWriteWhileTransmitDisabledGoesNowhere) {
    const std::uint32_t gated = sio_get_tx_gated();
    sio_write(SIO_CTRL, 0x0002);
    sio_write(SIO_DATA, 0x01);
    run_cycles(3000);
    EXPECT_EQ(sio_peek_rx_data(), 0xFF);
    EXPECT_EQ(sio_peek_stat(), 0x0005);
    EXPECT_EQ(sio_get_tx_gated(), gated + 1);
    EXPECT_EQ(bytes_done(), 0u);
}

TEST_F(SioRegisters, UnclaimedFirstByteGetsNoAnswer) {
    const auto a = exchange(0, {0x42});
    EXPECT_EQ(a[0], (Answer{0xFF, false}));
}

TEST_F(SioRegisters, TransmitBufferHoldsOneByteAndDropsTheNext) {
    sio_write(SIO_CTRL, 0x1003);
    sio_write(SIO_DATA, 0x01);
    sio_write(SIO_DATA, 0x42);  // buffered
    EXPECT_EQ(sio_peek_stat() & 0x0004, 0);
    sio_write(SIO_DATA, 0x00);  // dropped
    std::uint64_t pace[16];
    sio_get_pace_state(pace);
    EXPECT_EQ(pace[9], 1u);   // buffered
    EXPECT_EQ(pace[10], 1u);  // dropped
    run_cycles(1088);
    // First byte done; the buffered one shifts now: bits 1-2 and the device's bit 0, no bit 7.
    EXPECT_EQ(sio_peek_stat() & 0x0087, 0x0007);
    EXPECT_EQ(bytes_done(), 1u);
    run_cycles(1088);
    EXPECT_EQ(bytes_done(), 2u);
    EXPECT_EQ(sio_peek_rx_data(), 0x41);  // the pad's answer to 0x42
    run_cycles(5000);
    EXPECT_EQ(bytes_done(), 2u);  // the third byte never reached the port
}

TEST_F(SioRegisters, NoAcknowledgeEndsTheTimingWork) {
    sio_set_pad_connected(0, 0);
    sio_write(SIO_CTRL, 0x1003);
    sio_write(SIO_DATA, 0x01);
    run_cycles(1088);
    EXPECT_EQ(sio_cycles_to_irq(0xFFFFFFFF), 0xFFFFFFFFu);
    const std::uint64_t work = sio_get_advance_with_work();
    run_cycles(500);
    EXPECT_EQ(sio_get_advance_with_work(), work);
    EXPECT_TRUE(doubles::irq_raises.empty());
}

// The idle report lets the device service skip the port: it holds exactly
// while the port has no event ahead and a step would do no work, through a
// byte with its acknowledge and a byte that no device answers.
TEST_F(SioRegisters, IdleReportFollowsTheTransfer) {
    struct Case {
        int pad;
        std::uint32_t run;  // cycles run before the check
        bool idle;
    };
    const Case cases[] = {
        {1, 0, false}, {1, 1087, false}, {1, 1, false}, {1, 169, false}, {1, 1, true}, {1, 500, true},
        {0, 0, false}, {0, 1087, false}, {0, 1, true}, {0, 500, true},
    };
    int pad = -1;
    for (const Case& c : cases) {
        if (c.pad != pad) {
            pad = c.pad;
            sio_init();
            sio_set_pad_connected(0, pad);
            EXPECT_TRUE(sio_step_is_idle()) << "at rest, pad " << pad;
            sio_write(SIO_CTRL, 0x1003);
            sio_write(SIO_DATA, 0x01);
        }
        run_cycles(c.run);
        EXPECT_EQ(sio_step_is_idle() != 0, c.idle) << "pad " << c.pad << " after " << c.run;
        EXPECT_EQ(sio_cycles_to_irq(0xFFFFFFFFu) == 0xFFFFFFFFu, c.idle) << "pad " << c.pad << " after " << c.run;
        if (c.idle) {
            const std::uint64_t work = sio_get_advance_with_work();
            run_cycles(1);
            EXPECT_EQ(sio_get_advance_with_work(), work) << "pad " << c.pad;
        }
    }
}

TEST_F(SioRegisters, DeadlineQueryHonoursInterruptMask) {
    sio_write(SIO_CTRL, 0x1003);
    sio_write(SIO_DATA, 0x01);
    EXPECT_EQ(sio_cycles_to_irq(0x7F), 0xFFFFFFFFu);
    EXPECT_EQ(sio_cycles_to_irq(0x80), 1088u);
    run_cycles(1000);
    EXPECT_EQ(sio_cycles_to_irq(0xFFFFFFFF), 88u);
}

TEST_F(SioRegisters, WalkBoundaries) {
    sio_write(SIO_CTRL, 0x1003);
    sio_write(SIO_DATA, 0x01);
    // A budget ending exactly on the shift completes it; its pulse comes 170 later.
    sio_advance(1088);
    EXPECT_EQ(bytes_done(), 1u);
    EXPECT_TRUE(doubles::irq_raises.empty());
    // A budget ending exactly on the pulse fires it.
    sio_advance(170);
    EXPECT_EQ(doubles::irq_raises.size(), 1u);
    // A single large budget runs shift and pulse in order.
    sio_write(SIO_CTRL, 0x1013);
    sio_write(SIO_DATA, 0x42);
    sio_advance(5000);
    EXPECT_EQ(bytes_done(), 2u);
    EXPECT_EQ(doubles::irq_raises.size(), 2u);
    EXPECT_EQ(sio_peek_rx_data(), 0x41);
}

TEST_F(SioRegisters, TransmitEnableFallingEdgeCancelsTransfer) {
    sio_write(SIO_CTRL, 0x1003);
    sio_write(SIO_DATA, 0x01);
    run_cycles(100);
    sio_write(SIO_CTRL, 0x1002);
    EXPECT_EQ(sio_peek_stat() & 0x0005, 0x0005);
    run_cycles(3000);
    EXPECT_EQ(bytes_done(), 0u);
    EXPECT_TRUE(doubles::irq_raises.empty());
}

TEST_F(SioRegisters, DebugPollEvery1024Accesses) {
    for (int i = 0; i < 2048; ++i) sio_read(SIO_STAT);
    EXPECT_EQ(doubles::debug_polls, 2u);
}

TEST_F(SioRegisters, RoutingFollowsPortBit) {
    sio_set_pad_connected(0, 0);
    sio_set_pad_connected(1, 1);
    EXPECT_EQ(exchange(0, {0x01})[0], (Answer{0xFF, false}));
    EXPECT_EQ(exchange(1, {0x01})[0], (Answer{0xFF, true}));
}

}  // namespace
