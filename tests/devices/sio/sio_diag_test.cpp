// Serial port diagnostics: the card transaction ring, the interrupt ring, the
// card hand-off ring and the counters the freeze check reads.
#include "card_fixture.h"
#include "devices/sio/sio_diag.h"

namespace {

class SioDiag : public CardFolder {
protected:
    void SetUp() override {
        CardFolder::SetUp();
        bind_default();
    }
    // The index handed back is the next slot to be written, so the newest record sits one behind
    // it. The mask wraps index 0 round to the last slot, which works only while the ring size is a
    // power of two.
    static const SioCardTxnRecord& last_txn() {
        const SioCardTxnRecord* buf;
        std::uint32_t idx;
        sio_get_card_txns(&buf, &idx, nullptr);
        return buf[(idx - 1) & (SIO_TXN_RING_SIZE - 1)];
    }
};

TEST_F(SioDiag, CompletedReadIsRecorded) {
    // These counts may already be above zero from earlier tests, so the checks below compare
    // differences, not absolute values.
    const std::uint32_t seq0 = sio_get_seq();
    const std::uint32_t reads = sio_get_mc_read_count(), done = sio_get_mc_read_done();
    std::uint32_t txn_before = sio_get_card_txns(nullptr, nullptr, nullptr);
    exchange(0, read_script(0x22));
    EXPECT_EQ(sio_get_seq() - seq0, 140u);
    EXPECT_EQ(sio_get_mc_read_count(), reads + 1);
    EXPECT_EQ(sio_get_mc_read_done(), done + 1);
    EXPECT_GE(sio_get_mc_max_state(), 12u);  // highest state ever entered
    // Starts at 1 so that the later 0 proves the call wrote it.
    int open = 1;
    EXPECT_EQ(sio_get_card_txns(nullptr, nullptr, &open), txn_before + 1);
    EXPECT_EQ(open, 0);
    const SioCardTxnRecord& t = last_txn();
    EXPECT_EQ(t.close_reason, 1);
    EXPECT_EQ(t.command, 0x52);
    EXPECT_EQ(t.sector, 0x22);
    EXPECT_EQ(t.byte_count, 140);
    // The last of the 140 bytes gets no acknowledge; likewise the first and last sequence numbers
    // lie 139 apart.
    EXPECT_EQ(t.acked, 139);
    EXPECT_EQ(t.sent[0], 0x81);
    EXPECT_EQ(t.answered[2], 0x5A);
    EXPECT_EQ(t.byte_seq_last - t.byte_seq_open, 139u);
}

TEST_F(SioDiag, CloseReasons) {
    // The refusal closes the record at the second byte, so the deselect that ends the exchange
    // must not replace reason 5 with 6.
    exchange(0, {0x81, 0x41});
    EXPECT_EQ(last_txn().close_reason, 5);  // refused command
    exchange(0, {0x81, 0x52, 0x00, 0x00});
    EXPECT_EQ(last_txn().close_reason, 6);  // deselected mid-transaction
    select_port(0);
    transfer(0x81);
    sio_write(SIO_CTRL, 0x0040);
    EXPECT_EQ(last_txn().close_reason, 3);  // control reset
    // After 0x81 alone the card is in state 1, waiting for its command byte, and the reset records
    // the state it interrupted.
    EXPECT_EQ(sio_get_mc_abort_state(), 1u);
}

TEST_F(SioDiag, InterruptRingAndHandoff) {
    std::uint32_t irq_idx;
    // Taken before the exchange, the index names the slot of the first new record. Three
    // acknowledged bytes add three records, so index + 2 is the last one.
    const std::uint32_t irqs = sio_get_irq_ring(nullptr, &irq_idx);
    // 81 52 then deselect: a three-byte transaction starting 81 52 arms the hand-off watch.
    exchange(0, {0x81, 0x52, 0x00});
    EXPECT_EQ(sio_card_handoff_armed(), 1);
    const SioIrqRecord* ring;
    EXPECT_EQ(sio_get_irq_ring(&ring, nullptr), irqs + 3);
    const SioIrqRecord& r = ring[(irq_idx + 2) & (SIO_IRQ_RING_SIZE - 1)];
    EXPECT_EQ(r.source, 1);
    EXPECT_EQ(r.delay, 170);
    EXPECT_EQ(r.stat_after & 0x200u, 0x200u);
    std::uint32_t count0;
    sio_get_card_handoff(nullptr, &count0);
    // The two calls swap the arguments, and their records must appear in call order: kind 2, then
    // kind 3.
    sio_card_handoff_on_imask(0x00, 0x80);
    sio_card_handoff_on_imask(0x80, 0x00);
    std::uint32_t idx, count;
    const SioCardHandoffRecord* h = sio_get_card_handoff(&idx, &count);
    EXPECT_EQ(count, count0 + 2);
    EXPECT_EQ(h[(idx - 2) & 255].kind, 2);
    EXPECT_EQ(h[(idx - 1) & 255].kind, 3);
}

TEST_F(SioDiag, FreezeDiagnostics) {
    select_port(0);
    transfer(0x81);
    // Starting values differ from the expected results, so an output that was left unwritten would
    // fail its check.
    int pending = -1, countdown = -1, card = 0;
    std::uint16_t stat = 0, ctrl = 0;
    sio_get_freeze_diag(&pending, &countdown, &stat, &ctrl, &card);
    EXPECT_EQ(pending, 0);
    EXPECT_EQ(card, 1);
    EXPECT_EQ(ctrl, sio_peek_ctrl());
    EXPECT_EQ(stat, sio_peek_stat());
    // Every output is optional; this call passes if it returns at all.
    sio_get_freeze_diag(nullptr, nullptr, nullptr, nullptr, nullptr);
    deselect();
    std::uint64_t pace[16];
    sio_get_pace_state(pace);
    EXPECT_EQ(pace[0], 1u);
    EXPECT_EQ(pace[1], 64u);
    EXPECT_EQ(pace[2], 0u);
}

}  // namespace
