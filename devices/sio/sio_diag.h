// Serial port diagnostics: byte trace, interrupt ring, card hand-off ring,
// card transaction ring, counters and the synchronous-mode audit. Nothing
// here changes what the guest sees; the byte sequence number (sio_get_seq) is
// watched by the VBlank scheduling and the present hold as a sign of progress.
#pragma once

#include <cstdint>

// Lays out the records that the serial port rings hold, their capacities and the functions that
// fill or read them. The byte number links them: byte_seq in an interrupt record and the first and
// last byte numbers in a transaction refer to seq in the byte trace. The ring getters give the
// whole array and the index of the next write, so a reader walks backwards from that index.
struct SioTraceRecord {
    std::uint32_t seq;
    std::uint8_t sent;
    std::uint8_t answered;
    std::uint8_t mc_state_before;
    std::uint8_t mc_state_after;
    std::uint8_t device_before;
    std::uint8_t device_after;
    std::uint16_t ctrl;
    std::uint32_t func;
    std::uint8_t abort_counted;
    std::uint8_t irq_countdown;  // clamped to 255
    std::uint8_t slot0_state;
    std::uint8_t slot1_state;
};

struct SioIrqRecord {
    std::uint32_t irq_seq;
    // Number current when the acknowledge was scheduled, not when the interrupt was raised.
    std::uint32_t byte_seq;
    std::uint32_t stat_before;
    std::uint32_t stat_after;
    std::uint32_t mc_state;
    std::uint32_t device;
    std::uint32_t ctrl;
    std::uint32_t func;
    std::uint8_t source;  // 1 memory card, 2 controller
    std::uint8_t slot;
    std::uint8_t delay;
};

struct SioCardHandoffRecord {
    // 1 is a read closed after three bytes, 2 and 3 are bit 7 of the interrupt mask turning on and
    // off, 4 is a command or address byte written, and 5 is a card acknowledge interrupt.
    std::uint8_t kind;
    std::uint8_t byte;
    std::uint16_t imask;
    std::uint32_t last_store_pc;
    std::uint32_t func;
    std::uint32_t ctrl;
    std::uint32_t stat;
    std::uint32_t mc_state;
    std::uint64_t cycle;
};

struct SioCardTxnRecord {
    std::uint32_t txn_seq;
    std::uint32_t byte_seq_open;
    std::uint32_t byte_seq_last;
    std::uint32_t func_open;
    std::uint32_t func_close;
    std::uint8_t slot;
    std::uint8_t command;
    std::int16_t sector;  // -1 until known
    // One less than byte_count after a complete exchange, since its last byte gets no acknowledge.
    std::uint16_t acked;
    std::uint8_t state_at_close;
    std::uint8_t close_reason;
    // Goes on counting past 256 and stops at 0xFFFF; the two arrays below keep the first 256
    // bytes.
    std::uint16_t byte_count;
    std::uint8_t sent[256];
    std::uint8_t answered[256];
};

// Ring sizes must stay powers of two, because the write indexes wrap by masking with size - 1.
constexpr std::uint32_t SIO_TRACE_SIZE = 0x100000;
constexpr std::uint32_t SIO_IRQ_RING_SIZE = 0x100000;
constexpr std::uint32_t SIO_CARD_HANDOFF_SIZE = 256;
constexpr std::uint32_t SIO_TXN_RING_SIZE = 0x10000;

std::uint32_t sio_get_seq();
std::uint32_t sio_get_trace(const SioTraceRecord** buf_out, std::uint32_t* idx_out);
std::uint32_t sio_get_irq_ring(const SioIrqRecord** buf_out, std::uint32_t* idx_out);
const SioCardHandoffRecord* sio_get_card_handoff(std::uint32_t* idx_out, std::uint32_t* count_out);
std::uint32_t sio_card_handoff_cap();
int sio_card_handoff_armed();
void sio_card_handoff_on_imask(std::uint32_t old_mask, std::uint32_t new_mask);
std::uint32_t sio_get_card_txns(const SioCardTxnRecord** buf_out, std::uint32_t* idx_out, int* open_out);
const SioCardTxnRecord* sio_get_card_txn_live();
void sio_get_card_arm_audit(std::uint32_t* out21);
std::uint32_t sio_get_card_arm_countdown_after();
void sio_card_arm_audit_record(int device, std::uint16_t control, std::uint16_t status_before,
                               std::uint16_t status_after, int armed, std::int32_t countdown);

std::uint32_t sio_get_mc_probe_count();
std::uint32_t sio_get_mc_ack_count();
std::uint32_t sio_get_mc_cmd_count();
std::uint32_t sio_get_mc_read_count();
std::uint32_t sio_get_mc_read_done();
std::uint32_t sio_get_mc_last_caller();
std::uint32_t sio_get_mc_abort_count();
std::uint32_t sio_get_mc_abort_state();
std::uint32_t sio_get_mc_abort_ctrl();
std::uint32_t sio_get_mc_max_state();
std::uint32_t sio_get_tx_writes();
std::uint32_t sio_get_tx_gated();
std::uint16_t sio_get_last_ctrl_on_tx();

void sio_get_freeze_diag(int* pending_out, int* countdown_out, std::uint16_t* stat_out,
                         std::uint16_t* ctrl_out, int* card_active_out);
void sio_get_burst_stats(std::uint64_t* out10);
void sio_get_pace_state(std::uint64_t* out16);
