// Serial port 0: the controller and memory-card port at 0x1F801040-0x1F80104F.
// Register file, byte routing to the controller and card state machines,
// cycle-driven transfer pacing with acknowledge interrupts (line 7), the pad
// state interface for the host and the snapshot section.
#pragma once

#include <cstdint>

// ---- registers, routing, pacing ------------------------------------------
void sio_init();
std::uint32_t sio_read(std::uint32_t address);
void sio_write(std::uint32_t address, std::uint32_t value);
// Walks the pacing by `cycles` (when above 0), then steps the deferred
// interrupt countdown once. The result carries no meaning.
std::uint32_t sio_tick(std::int32_t cycles);
void sio_tick_quantum();
// Hands one transferred byte to the device that owns the exchange.
void sio_process_byte(std::uint8_t byte);
// Device stepping: guest cycles just elapsed.
void sio_advance(std::uint32_t cycles);
void sio_pace_walk(std::int64_t cycles);
// Cycles until the next serial event, 0xFFFFFFFF for none or when bit 7 of
// the interrupt mask is clear.
std::uint32_t sio_cycles_to_irq(std::uint32_t imask);
// Non-zero while a step would change nothing and sio_cycles_to_irq has no
// event to give (nothing shifting, no acknowledge pending, no deferred
// interrupt counting down).
int sio_step_is_idle();
std::uint64_t sio_get_advance_called();
std::uint64_t sio_get_advance_with_work();

std::uint16_t sio_peek_stat();
std::uint16_t sio_peek_ctrl();
std::uint8_t sio_peek_rx_data();
std::int32_t sio_peek_ack_visible_reads();

// ---- device state machines ------------------------------------------------
void pad_process_byte(std::uint8_t byte);
void pad_fill_jogcon_poll(int port, std::uint8_t id);
void mc_process_byte(std::uint8_t byte);
// Nonzero while a card transaction is current or parked on either slot.
int sio_card_protocol_active();
// Counts the bytes the card state machine has handled (runs on across resets).
std::uint32_t sio_card_progress_seq();
// True while a finished frame should wait for a card transfer.
bool sio_hold_present_for_card();

// ---- pad state interface for the host (ports 0 and 1) --------------------
void sio_set_pad_connected(int port, int connected);
void sio_connect_pad(int port);
void sio_set_pad_config_capable(int port, int capable);
void sio_set_pad_state_slot(int port, std::uint16_t buttons);
void sio_set_pad_state(std::uint16_t buttons);
void sio_set_pad_sticks(int port, std::uint8_t lx, std::uint8_t ly, std::uint8_t rx, std::uint8_t ry);
void sio_set_pad_negcon(int port, std::uint8_t a, std::uint8_t b, std::uint8_t c);
void sio_set_pad_analog(int port, int analog, std::uint8_t lx, std::uint8_t ly, std::uint8_t rx,
                        std::uint8_t ry);
void sio_set_pad_type(int port, int type, std::uint8_t lx, std::uint8_t ly, std::uint8_t rx,
                      std::uint8_t ry);
void sio_request_pad_type(int port, int type);
void sio_set_legacy_cfg(int on);
void sio_set_multitap(int on);
void sio_set_multitap_port(int port);
void sio_set_multitap_analog(int on);
void sio_netplay_canonicalize_session_pads();

int sio_get_pad_connected(int port);
int sio_get_pad_analog(int port);
int sio_get_pad_mode_locked(int port);
std::uint16_t sio_get_pad_buttons();
std::uint16_t sio_get_pad_buttons_slot(int port);
void sio_get_pad_sticks(int port, std::uint8_t* out4);
void sio_get_pad_negcon(int port, std::uint8_t* out3);
int sio_get_pad_rumble(int port, std::uint8_t* small_out, std::uint8_t* large_out);
int sio_get_legacy_cfg();
int sio_get_multitap();
int sio_get_multitap_port();
int sio_pad_on_multitap(int port);
int sio_get_multitap_analog();

// ---- snapshot section ------------------------------------------------------
std::uint32_t sio_snapshot_bytes();
void sio_snapshot_write(std::uint8_t* buffer);
int sio_snapshot_validate(const std::uint8_t* data, std::uint32_t length);
int sio_snapshot_read(const std::uint8_t* data, std::uint32_t length);
void sio_snapshot_section_ends(std::uint32_t* out5);
