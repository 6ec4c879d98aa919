// File-level state of the serial port shared by its source files (registers,
// pacing, controller and memory-card exchange state). Only the serial port's
// own files include this header.
#pragma once

#include <cstdint>

using std::int32_t;
using std::int8_t;
using std::uint16_t;
using std::uint32_t;
using std::uint64_t;
using std::uint8_t;

// Status bits the port drives.
enum : uint16_t {
    SIO_STAT_TX_READY = 0x0001,
    SIO_STAT_RX_PENDING = 0x0002,
    SIO_STAT_TX_IDLE = 0x0004,
    SIO_STAT_ACK = 0x0080,
    SIO_STAT_IRQ = 0x0200,
};
// Control bits with an effect.
enum : uint16_t {
    SIO_CTRL_TX_ENABLE = 0x0001,
    SIO_CTRL_SELECT = 0x0002,
    SIO_CTRL_ACK = 0x0010,
    SIO_CTRL_RESET = 0x0040,
    SIO_CTRL_ACK_IRQ_EN = 0x1000,
    SIO_CTRL_PORT = 0x2000,
};

constexpr int32_t SIO_SHIFT_CYCLES = 1088;      // eight bit times of 136 cycles
constexpr int32_t SIO_ACK_DELAY_CYCLES = 170;   // acknowledge after the shift
constexpr int32_t SIO_SYNC_ACK_CYCLES = 1258;   // synchronous mode: 1088 + 170

// Owner of the current exchange.
enum : int32_t { SIO_DEV_NONE = 0, SIO_DEV_PAD = 1, SIO_DEV_CARD = 2 };

// Registers.
extern uint8_t sio_tx_data;
extern uint8_t sio_rx_data;
extern uint16_t sio_stat;
extern uint16_t sio_mode;
extern uint16_t sio_ctrl;
extern uint16_t sio_baud;

// Routing.
extern int32_t active_device;
extern uint32_t selected_slot;
extern int32_t sio_ack_visible_reads;
extern int32_t sio_irq_pending;
extern int32_t sio_irq_countdown;
extern uint32_t sio_debug_poll_counter;

// Pacing.
extern int32_t sio_shift_active;
extern uint8_t sio_shift_byte;
extern int32_t sio_shift_remaining;
extern int32_t sio_shift_ack_irq_en;
extern int32_t sio_tx_buffered;
extern uint8_t sio_tx_buffer;
extern int32_t sio_tx_buffer_ack_irq_en;
extern int32_t sio_pending_ack;
extern int32_t sio_ack_remaining;
extern int32_t sio_pending_ack_irq_en;
extern uint32_t sio_bus_owner;
extern uint32_t sio_bus_byte_index;
extern int32_t g_sio_timing_active;

// Controller exchange and per-port state.
extern uint32_t pad_state;
extern uint8_t pad_current_cmd;
extern uint8_t pad_response[8];
extern uint8_t pad_response_len;
extern uint8_t pad_response_idx;
extern int32_t pad_active_logical;
extern uint8_t pad_analog[2];
extern uint8_t pad_analog_device[2];
extern uint16_t pad_buttons[2];
extern uint8_t pad_stick[2][4];
extern uint8_t pad_negcon_analog[2][3];
extern uint8_t pad_connected;
extern uint8_t pad_supports_config[2];
extern uint8_t pad_in_config[2];
extern uint8_t analog_mode_locked[2];
extern uint8_t pad_type_req[2];
extern uint8_t pad_rumble_map[2][6];
extern uint8_t pad_rumble_small[2];
extern uint8_t pad_rumble_large[2];
extern uint8_t pad_jogcon_motor_command[2];
extern int8_t pad_jogcon_last_steering[2];
extern int32_t g_pad_legacy_cfg;
extern int32_t sio_multitap_analog_hack;

// Memory-card transaction.
struct McSlotState {
    int32_t state;
    uint8_t cmd;
    uint16_t sector;
    uint8_t sector_msb;
    uint8_t sector_lsb;
    uint8_t data[128];
    int32_t data_idx;
    uint8_t checksum;
    uint8_t flag;
};
extern int32_t mc_state;
extern uint32_t mc_slot;
extern uint8_t mc_cmd;
extern uint8_t mc_sector_msb;
extern uint8_t mc_sector_lsb;
extern uint16_t mc_sector;
extern uint8_t mc_data[128];
extern int32_t mc_data_idx;
extern uint8_t mc_checksum;
extern uint8_t mc_flag;
extern McSlotState mc_slots[2];

// Pending-interrupt diagnostics (stored in the snapshot).
extern uint8_t sio_irq_pending_source;
extern uint8_t sio_irq_pending_slot;
extern uint8_t sio_irq_pending_delay;
extern uint8_t sio_irq_pending_mc_state;
extern uint32_t sio_irq_pending_byte_seq;

// Controller and card internals used by routing and reset.
void pad_reset_exchange();
void pad_init_state();
void mc_init_state();
void mc_save_current_to_slot(uint32_t slot);
void mc_load_slot_to_current(uint32_t slot);
void mc_clear_slot_transactions();
void sio_pace_cancel(bool clear_bus);

// Diagnostics hooks (sio_diag.cpp).
void sio_diag_init();
void sio_diag_note_byte(uint8_t sent, uint8_t mc_before, uint8_t dev_before, bool aborted);
void sio_diag_note_irq(uint32_t source_detail, uint16_t stat_before);
void sio_diag_note_data_write(uint8_t value);
void sio_diag_note_gated();
void sio_diag_note_card_ack_irq();
void sio_diag_note_abort(int32_t state, uint16_t ctrl);
void sio_diag_note_mc_probe();
void sio_diag_note_mc_ack();
void sio_diag_note_mc_cmd(uint8_t cmd);
void sio_diag_note_mc_read_done();
void sio_diag_note_mc_state(int32_t state);
void sio_diag_note_pending_irq(uint8_t source);
void sio_diag_txn_open();
void sio_diag_txn_byte(uint8_t sent, uint8_t answered, bool acked);
void sio_diag_txn_sector(uint16_t sector);
void sio_diag_txn_close(uint8_t reason);
void sio_diag_set_seq(uint32_t seq);
uint32_t sio_diag_seq();

// Close reasons of the card transaction record.
enum : uint8_t {
    SIO_TXN_DONE = 1,
    SIO_TXN_PARKED_DISCARDED = 2,
    SIO_TXN_RESET = 3,
    SIO_TXN_OTHER_SLOT = 4,
    SIO_TXN_REFUSED = 5,
    SIO_TXN_ENDED = 6,
};
