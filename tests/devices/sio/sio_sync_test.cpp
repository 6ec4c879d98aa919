// Synchronous controller mode (PSX_SIO_PAD_SYNC_RX=1): controller bytes are
// answered at the write, the acknowledge pulse follows 1258 cycles later;
// memory-card bytes keep the paced timing. The variable is read once, so
// this program sets it before anything runs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "devices/sio/memcard.h"
#include "devices/sio/sio_diag.h"
#include "sio_harness.h"

namespace {

const int kSyncEnv = setenv("PSX_SIO_PAD_SYNC_RX", "1", 1);

class SioSyncMode : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(kSyncEnv, 0);
        doubles::reset();
        sio_set_legacy_cfg(0);
        sio_init();
        memcard_init_slots(nullptr, nullptr);
        sio_set_pad_connected(0, 1);
        sio_set_pad_state_slot(0, 0xFFBF);
    }
};

TEST_F(SioSyncMode, ControllerByteAnsweredAtOncePulseLater) {
    std::uint32_t audit_before[21];
    sio_get_card_arm_audit(audit_before);
    sio_write(SIO_CTRL, 0x1003);
    sio_write(SIO_DATA, 0x01);
    EXPECT_EQ(sio_peek_rx_data(), 0xFF);
    EXPECT_EQ(sio_peek_stat() & 0x0085, 0);  // ready, idle and acknowledge wait for the pulse
    run_cycles(1257);
    EXPECT_TRUE(doubles::irq_raises.empty());
    run_cycles(1);
    ASSERT_EQ(doubles::irq_raises.size(), 1u);
    EXPECT_EQ(sio_peek_stat() & 0x0280, 0x0280);
    sio_write(SIO_CTRL, 0x1013);
    sio_write(SIO_DATA, 0x42);
    EXPECT_EQ(sio_peek_rx_data(), 0x41);
    std::uint32_t audit[21];
    sio_get_card_arm_audit(audit);
    EXPECT_EQ(audit[7] - audit_before[7], 2u);  // controller block: bytes
    EXPECT_EQ(audit[8] - audit_before[8], 2u);  // pulses scheduled
}

TEST_F(SioSyncMode, WithoutInterruptEnableAcknowledgeIsImmediate) {
    sio_write(SIO_CTRL, 0x0003);
    sio_write(SIO_DATA, 0x01);
    EXPECT_EQ(sio_peek_stat() & 0x0085, 0x0085);
    run_cycles(5000);
    EXPECT_TRUE(doubles::irq_raises.empty());
}

TEST_F(SioSyncMode, CardBytesStayPaced) {
    sio_write(SIO_CTRL, 0x1003);
    const std::uint32_t seq = sio_get_seq();
    sio_write(SIO_DATA, 0x81);
    EXPECT_EQ(sio_get_seq(), seq);
    run_cycles(1088);
    EXPECT_EQ(sio_get_seq(), seq + 1);
}

}  // namespace
