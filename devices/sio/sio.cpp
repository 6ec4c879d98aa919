// Serial port 0 register file, byte routing, deferred interrupt and the
// cycle-driven transfer pacing (shift time, one-byte transmit buffer,
// acknowledge pulses on interrupt line 7).
#include "devices/sio/sio.h"

#include <cstdlib>

#include "devices/sio/memcard.h"
#include "devices/sio/sio_diag.h"
#include "devices/sio/sio_runtime_services.h"
#include "devices/sio/sio_state.h"
#include "trace/control.h"

// ---- state -----------------------------------------------------------------
uint8_t sio_tx_data;
uint8_t sio_rx_data = 0xFF;
// Both transmitter ready bits are set, nothing has been received and no interrupt is flagged.
uint16_t sio_stat = 0x0005;
uint16_t sio_mode;
uint16_t sio_ctrl;
uint16_t sio_baud;

// Device that receives the next byte. sio_process_byte chooses it from an address byte, and
// dropping the select line clears it.
int32_t active_device;
uint32_t selected_slot;
// Number of STAT reads that still show the acknowledge bit; 0 means that reads do not clear it.
int32_t sio_ack_visible_reads;
int32_t sio_irq_pending;
// Counts calls of sio_tick, not cycles.
int32_t sio_irq_countdown;
uint32_t sio_debug_poll_counter;

int32_t sio_shift_active;
uint8_t sio_shift_byte;
int32_t sio_shift_remaining;
int32_t sio_shift_ack_irq_en;
// With the byte being shifted, this buffer allows two bytes in flight; a third write is dropped.
int32_t sio_tx_buffered;
uint8_t sio_tx_buffer;
int32_t sio_tx_buffer_ack_irq_en;
int32_t sio_pending_ack;
int32_t sio_ack_remaining;
int32_t sio_pending_ack_irq_en;
// 0 none, 1 card, 2 pad, 3 anything else, decided by the first byte after select.
uint32_t sio_bus_owner;
uint32_t sio_bus_byte_index;
// Must be set while a shift or an acknowledge is in flight, because sio_advance does nothing when
// it is clear.
int32_t g_sio_timing_active;

uint8_t sio_irq_pending_source;
uint8_t sio_irq_pending_slot;
uint8_t sio_irq_pending_delay;
uint8_t sio_irq_pending_mc_state;
uint32_t sio_irq_pending_byte_seq;

// Running totals for diagnostics; sio_init does not reset them.
static uint64_t s_pace_tx_writes_buffered;
static uint64_t s_pace_tx_writes_dropped_busy;
static uint64_t s_pace_tx_buffer_promoted;
static uint64_t s_pace_tx_buffer_promoted_during_card;
static uint64_t s_pace_pad_byte_processed_in_card_data;
static uint64_t s_pace_shift_completes;
static uint64_t s_pace_ack_fires;
static uint64_t s_sio_advance_called;
static uint64_t s_sio_advance_with_work;

// Synchronous controller mode (PSX_SIO_PAD_SYNC_RX), read once at the first
// transmit-enabled DATA write.
static bool s_sync_env_read;
static bool s_sync_mode;

namespace {

constexpr uint32_t SIO_BASE = 0x1F801040u;

enum SioReg { REG_NONE, REG_DATA, REG_STAT, REG_MODE, REG_CTRL, REG_BAUD };

SioReg decode(uint32_t address) {
    // The mask drops the segment bits, so 0x1F801044 and 0xBF801044 both decode to STAT. An
    // address below the base wraps to a large unsigned offset and falls into the default case.
    const uint32_t off = (address & 0x1FFFFFFFu) - SIO_BASE;
    switch (off) {
    case 0x0: return REG_DATA;
    case 0x4: return REG_STAT;
    case 0x8: return REG_MODE;
    case 0xA: return REG_CTRL;
    case 0xE: return REG_BAUD;
    default: return REG_NONE;
    }
}

void count_access() {
    ++sio_debug_poll_counter;
    // True on every 1024th register access.
    if ((sio_debug_poll_counter & 1023u) == 0) trace_poll();
}

// A byte that no device claims: 0xFF, ready, no acknowledge.
void no_answer() {
    sio_rx_data = 0xFF;
    sio_stat |= SIO_STAT_TX_READY | SIO_STAT_TX_IDLE;
}

bool sync_mode_on() {
    // The answer is cached, so a later change of the environment variable has no effect.
    if (!s_sync_env_read) {
        s_sync_env_read = true;
        const char* v = std::getenv("PSX_SIO_PAD_SYNC_RX");
        s_sync_mode = v && v[0] == '1';
    }
    return s_sync_mode;
}

void raise_line7(uint32_t tag) {
    // Taken before the interrupt bit is set, so the diagnostics can see the earlier status. Tag 0
    // comes from ack_pulse and tag 1 from the countdown in sio_tick.
    const uint16_t before = sio_stat;
    sio_stat |= SIO_STAT_IRQ;
    psx_irq_raise(7, tag);
    sio_diag_note_irq(tag, before);
    event_ring_record_aux(10, 28, tag);
}

}  // namespace

// Drops whatever is in flight without handing it to a device. sio_stat is not touched, so a caller
// that cancels a transfer has to restore the ready bits itself, as write_ctrl does.
void sio_pace_cancel(bool clear_bus) {
    sio_shift_active = 0;
    sio_shift_byte = 0;
    sio_shift_remaining = 0;
    sio_shift_ack_irq_en = 0;
    sio_tx_buffered = 0;
    sio_tx_buffer = 0;
    sio_tx_buffer_ack_irq_en = 0;
    sio_pending_ack = 0;
    sio_ack_remaining = 0;
    sio_pending_ack_irq_en = 0;
    // Keeping the owner and byte index lets the same selected transaction go on after its timing
    // has been cancelled.
    if (clear_bus) {
        sio_bus_owner = 0;
        sio_bus_byte_index = 0;
    }
    g_sio_timing_active = 0;
}

void sio_init() {
    sio_tx_data = 0;
    sio_rx_data = 0xFF;
    sio_stat = 0x0005;
    sio_mode = 0;
    sio_ctrl = 0;
    sio_baud = 0;
    pad_init_state();
    mc_init_state();
    active_device = SIO_DEV_NONE;
    selected_slot = 0;
    sio_ack_visible_reads = 0;
    sio_irq_pending = 0;
    sio_irq_countdown = 0;
    sio_pace_cancel(true);
    sio_irq_pending_source = 0;
    sio_irq_pending_slot = 0;
    sio_irq_pending_delay = 0;
    sio_irq_pending_mc_state = 0;
    sio_irq_pending_byte_seq = 0;
    sio_diag_init();
}

// ---- registers ---------------------------------------------------------------

uint32_t sio_read(uint32_t address) {
    count_access();
    // Zero cycles move no transfer forward but still take one step off the interrupt countdown.
    // Here this comes before the decode, so a STAT read already shows the result.
    sio_tick(0);
    switch (decode(address)) {
    case REG_DATA:
        if (mc_state >= 10 && mc_state <= 12)
            card_data_writes_arm(sio_rx_data, static_cast<uint32_t>(mc_state),
                                 static_cast<uint32_t>(mc_data_idx), mc_slot);
        // The byte itself stays, so reading again returns the same value with nothing pending.
        sio_stat &= static_cast<uint16_t>(~SIO_STAT_RX_PENDING);
        return sio_rx_data;
    case REG_STAT: {
        // The value is copied before the bit is cleared. Starting from 2, the first read leaves 1
        // and the second still returns the acknowledge bit, then clears it for the third.
        const uint16_t value = sio_stat;
        if (sio_ack_visible_reads > 0 && --sio_ack_visible_reads == 0)
            sio_stat &= static_cast<uint16_t>(~SIO_STAT_ACK);
        return value;
    }
    case REG_MODE: return sio_mode;
    case REG_CTRL: return sio_ctrl;
    case REG_BAUD: return sio_baud;
    case REG_NONE: break;
    }
    return 0;
}

static void transmit(uint8_t b) {
    // In synchronous mode a pad byte is processed inside the write, so the answer can be read
    // straight away. Card traffic keeps the paced path below; the owner test catches later bytes
    // of a pad transaction.
    if (sync_mode_on() && active_device != SIO_DEV_CARD &&
        (b == 0x01 || active_device == SIO_DEV_PAD || sio_bus_owner == 2)) {
        // Bus ownership is kept, since the condition above relies on it for the following bytes.
        sio_pace_cancel(false);
        sio_bus_owner = 2;
        ++sio_bus_byte_index;
        const uint16_t before = sio_stat;
        sio_process_byte(b);
        const bool acked = (sio_stat & SIO_STAT_ACK) != 0;
        const bool armed = acked && (sio_ctrl & SIO_CTRL_ACK_IRQ_EN);
        if (armed) {
            // The answer is already there, but the acknowledge is hidden again and handed to the
            // pacing, so the interrupt arrives SIO_SYNC_ACK_CYCLES later instead of during this
            // write. With the interrupt disabled, the bit stays visible at once.
            sio_stat &= static_cast<uint16_t>(~(SIO_STAT_TX_READY | SIO_STAT_TX_IDLE | SIO_STAT_ACK));
            sio_pending_ack = 1;
            sio_ack_remaining = SIO_SYNC_ACK_CYCLES;
            sio_pending_ack_irq_en = 1;
            g_sio_timing_active = 1;
            sio_diag_note_pending_irq(2);
            event_ring_record_aux(9, 28, SIO_SYNC_ACK_CYCLES);
        } else {
            sio_stat |= SIO_STAT_TX_READY | SIO_STAT_TX_IDLE;
        }
        sio_card_arm_audit_record(active_device, sio_ctrl, before, sio_stat, armed ? 1 : 0, sio_irq_countdown);
        return;
    }
    // The first byte after select names the owner: 0x81 the card, 0x01 the pad. Later bytes of the
    // transaction do not change it.
    if (sio_bus_byte_index == 0) sio_bus_owner = b == 0x81 ? 1u : b == 0x01 ? 2u : 3u;
    ++sio_bus_byte_index;
    // The enable bit is sampled when the byte is written and travels with it, so the acknowledge
    // still interrupts if the program changes CTRL before the shift ends.
    const int32_t irq_en = (sio_ctrl & SIO_CTRL_ACK_IRQ_EN) ? 1 : 0;
    if (!sio_shift_active) {
        sio_shift_active = 1;
        sio_shift_byte = b;
        sio_shift_remaining = SIO_SHIFT_CYCLES;
        sio_shift_ack_irq_en = irq_en;
        // The write only starts the shift; the device sees the byte in shift_complete, after
        // SIO_SHIFT_CYCLES.
        sio_stat &= static_cast<uint16_t>(~(SIO_STAT_TX_READY | SIO_STAT_TX_IDLE));
        g_sio_timing_active = 1;
    } else if (!sio_tx_buffered) {
        sio_tx_buffered = 1;
        sio_tx_buffer = b;
        sio_tx_buffer_ack_irq_en = irq_en;
        sio_stat &= static_cast<uint16_t>(~SIO_STAT_TX_IDLE);
        ++s_pace_tx_writes_buffered;
    } else {
        ++s_pace_tx_writes_dropped_busy;
    }
}

static void write_ctrl(uint16_t value) {
    const uint16_t old = sio_ctrl;
    const uint16_t neu = value;
    sio_ctrl = neu;
    // Acknowledging also ends the read countdown, so a leftover count cannot clear the next
    // acknowledge bit too early.
    if (neu & SIO_CTRL_ACK) {
        sio_stat &= static_cast<uint16_t>(~(SIO_STAT_ACK | SIO_STAT_IRQ));
        sio_ack_visible_reads = 0;
    }
    if (neu & SIO_CTRL_RESET) {
        // The open card transaction is reported before mc_state is cleared below, as that state is
        // part of the report.
        if (mc_state != 0) {
            sio_diag_note_abort(mc_state, neu);
            sio_diag_txn_close(SIO_TXN_RESET);
        }
        sio_stat = 0x0005;
        sio_mode = 0;
        // The reset wins over the other bits of the same write. The edge tests below still compare
        // old with neu, not with this cleared register.
        sio_ctrl = 0;
        sio_baud = 0;
        pad_reset_exchange();
        mc_state = 0;
        mc_slots[0].state = 0;
        mc_slots[1].state = 0;
        active_device = SIO_DEV_NONE;
        sio_irq_pending = 0;
        sio_irq_countdown = 0;
        sio_ack_visible_reads = 0;
        sio_pace_cancel(true);
    }
    const bool old_sel = old & SIO_CTRL_SELECT, new_sel = neu & SIO_CTRL_SELECT;
    if (!old_sel && new_sel) {
        // A rising select starts a new transaction, so the next byte written decides the owner
        // again.
        sio_bus_owner = 0;
        sio_bus_byte_index = 0;
    }
    // Switching the transmitter off drops bytes and acknowledges in flight. While the device stays
    // selected, the bus owner is kept.
    if ((old & SIO_CTRL_TX_ENABLE) && !(neu & SIO_CTRL_TX_ENABLE) &&
        (sio_shift_active || sio_tx_buffered || sio_pending_ack)) {
        sio_pace_cancel(!new_sel);
        // Without this the cancelled byte would leave the transmitter looking busy, since no shift
        // is left to complete.
        sio_stat |= SIO_STAT_TX_READY | SIO_STAT_TX_IDLE;
    }
    // Releasing select ends the transaction for both device types. The card flag is written back
    // to its slot before the card and pad state are cleared.
    if (old_sel && !new_sel) {
        if (active_device == SIO_DEV_CARD && mc_slot <= 1) mc_slots[mc_slot].flag = mc_flag;
        sio_diag_txn_close(SIO_TXN_ENDED);
        mc_state = 0;
        mc_clear_slot_transactions();
        pad_reset_exchange();
        active_device = SIO_DEV_NONE;
        sio_pace_cancel(true);
        sio_stat |= SIO_STAT_TX_READY | SIO_STAT_TX_IDLE;
    }
}

void sio_write(uint32_t address, uint32_t value) {
    count_access();
    switch (decode(address)) {
    case REG_DATA: {
        // Only the low byte counts, whatever width was written.
        const uint8_t b = static_cast<uint8_t>(value);
        sio_tx_data = b;
        sio_diag_note_data_write(b);
        // With the transmitter off, the byte is recorded in sio_tx_data and the diagnostics, but
        // no device sees it.
        if (sio_ctrl & SIO_CTRL_TX_ENABLE) transmit(b);
        else sio_diag_note_gated();
        break;
    }
    case REG_MODE: sio_mode = static_cast<uint16_t>(value); break;
    case REG_CTRL: write_ctrl(static_cast<uint16_t>(value)); break;
    case REG_BAUD: sio_baud = static_cast<uint16_t>(value); break;
    case REG_STAT:
    case REG_NONE: break;
    }
    // Runs after the write, so an interrupt that comes due here is not wiped by the acknowledge or
    // reset in the same write.
    sio_tick(0);
}

uint32_t sio_tick(int32_t cycles) {
    if (cycles > 0) sio_pace_walk(cycles);
    // One step per call, whatever the cycle count: sio_tick(64) and sio_tick(0) both lower the
    // countdown by 1.
    if (sio_irq_pending && sio_irq_countdown > 0 && --sio_irq_countdown == 0) {
        // Sets bits 9, 7, 2 and 0: interrupt, acknowledge and the two transmitter ready bits.
        sio_stat |= 0x0285;
        sio_irq_pending = 0;
        sio_ack_visible_reads = 2;
        raise_line7(1);
    }
    return 0;
}

void sio_tick_quantum() { sio_tick(64); }

uint16_t sio_peek_stat() { return sio_stat; }
uint16_t sio_peek_ctrl() { return sio_ctrl; }
uint8_t sio_peek_rx_data() { return sio_rx_data; }
int32_t sio_peek_ack_visible_reads() { return sio_ack_visible_reads; }

// ---- routing -----------------------------------------------------------------

void sio_process_byte(uint8_t b) {
    const uint8_t mc_before = static_cast<uint8_t>(mc_state);
    const uint8_t dev_before = static_cast<uint8_t>(active_device);
    bool aborted = false;
    // Used when no device holds the bus or an idle card lets go; a device in the middle of an
    // exchange is not moved by a change of the port bit.
    const uint32_t port = (sio_ctrl & SIO_CTRL_PORT) ? 1u : 0u;

    if (active_device == SIO_DEV_CARD) {
        // An idle card lets go when a byte other than 0x81 arrives, and that byte is treated as a
        // new address. So 0x01 can reach the pad without select being dropped in between.
        if (mc_state != 0 || b == 0x81) {
            mc_process_byte(b);
        } else {
            active_device = SIO_DEV_NONE;
            selected_slot = port;
            if (b == 0x01) {
                active_device = SIO_DEV_PAD;
                pad_process_byte(b);
            } else {
                no_answer();
            }
        }
    } else if (active_device == SIO_DEV_PAD) {
        // Nothing in this branch releases the pad. A 0x81 that arrives while pad_state is 0 gets
        // 0xFF without acknowledge.
        pad_process_byte(b);
    } else {
        selected_slot = port;
        if (b == 0x81) {
            // The working mc_ variables are shared by both slots, so the state of the chosen slot
            // is brought in first.
            mc_load_slot_to_current(port);
            // A new 0x81 starts the card protocol over, so a transaction still open is reported
            // and discarded rather than continued.
            if (mc_state != 0) {
                sio_diag_note_abort(mc_state, sio_ctrl);
                sio_diag_txn_close(SIO_TXN_PARKED_DISCARDED);
                aborted = true;
                mc_state = 0;
            }
            active_device = SIO_DEV_CARD;
            mc_slot = port;
            mc_process_byte(b);
        } else if (b == 0x01) {
            // An unfinished card transaction is parked in its slot before the pad takes the bus,
            // so that a later byte can pick it up again.
            if (mc_state != 0 && mc_slot <= 1) {
                mc_save_current_to_slot(mc_slot);
                mc_state = 0;
            }
            active_device = SIO_DEV_PAD;
            pad_process_byte(b);
        } else {
            mc_load_slot_to_current(port);
            // A byte that is no address can continue a parked card transaction, but only on the
            // port it belongs to; otherwise the state is dropped and nobody answers.
            if (mc_state != 0 && port == mc_slot) {
                active_device = SIO_DEV_CARD;
                mc_process_byte(b);
            } else {
                if (mc_state != 0) sio_diag_txn_close(SIO_TXN_OTHER_SLOT);
                mc_state = 0;
                no_answer();
            }
        }
    }
    sio_diag_note_byte(b, mc_before, dev_before, aborted);
}

// ---- pacing ------------------------------------------------------------------

static void shift_complete() {
    if (sio_shift_byte == 0x01 && mc_state >= 10 && mc_state <= 12)
        ++s_pace_pad_byte_processed_in_card_data;
    sio_process_byte(sio_shift_byte);
    ++s_pace_shift_completes;
    sio_shift_active = 0;
    sio_diag_note_pending_irq(active_device == SIO_DEV_CARD ? 1 : 2);
    // Working copy of the status. The device has set the acknowledge bit already, but it is taken
    // out here and ack_pulse sets it again after SIO_ACK_DELAY_CYCLES.
    uint16_t s = sio_stat;
    if (s & SIO_STAT_ACK) {
        sio_pending_ack = 1;
        sio_ack_remaining = SIO_ACK_DELAY_CYCLES;
        // Must come before the shift flag is cleared and reloaded, or the pulse would use the
        // setting of the next byte.
        sio_pending_ack_irq_en = sio_shift_ack_irq_en;
        s &= static_cast<uint16_t>(~SIO_STAT_ACK);
    }
    sio_shift_ack_irq_en = 0;
    // The buffered byte starts its own full shift time now, so its shift and the acknowledge of
    // the previous byte run side by side.
    if (sio_tx_buffered) {
        sio_shift_active = 1;
        sio_shift_byte = sio_tx_buffer;
        sio_shift_ack_irq_en = sio_tx_buffer_ack_irq_en;
        sio_shift_remaining = SIO_SHIFT_CYCLES;
        sio_tx_buffered = 0;
        sio_tx_buffer = 0;
        sio_tx_buffer_ack_irq_en = 0;
        ++sio_bus_byte_index;
        ++s_pace_tx_buffer_promoted;
        if (sio_bus_owner == 1) ++s_pace_tx_buffer_promoted_during_card;
        sio_stat = s | 0x0006;
    } else {
        sio_stat = s | 0x0007;
        // An acknowledge that is still due needs the clock, so timing stops only without one.
        if (!sio_pending_ack) g_sio_timing_active = 0;
    }
}

static void ack_pulse() {
    sio_pending_ack = 0;
    sio_stat |= SIO_STAT_ACK;
    sio_ack_visible_reads = 2;
    // Either setting is enough: the enable bit at the time the byte was written, or the one in
    // CTRL now. Without both, the acknowledge is visible in STAT but raises no interrupt.
    if (sio_pending_ack_irq_en || (sio_ctrl & SIO_CTRL_ACK_IRQ_EN)) {
        raise_line7(0);
        ++s_pace_ack_fires;
        if (active_device == SIO_DEV_CARD) sio_diag_note_card_ack_irq();
    }
    // Nothing left in flight: the walk is no longer needed.
    if (!sio_shift_active && !sio_tx_buffered && !sio_pending_ack) g_sio_timing_active = 0;
    sio_pending_ack_irq_en = 0;
}

// The usual walk: neither the shift nor the pulse ends within the c cycles
// (nor is one due), so the counters in flight only count down; false, with
// nothing done, otherwise.
static inline bool pace_counts_down(int64_t c) {
    // A counter that would just reach zero also goes to the full walk, so its event happens in
    // this call. With 100 cycles left and c = 64 it drops to 36; the next 64 return false.
    if (c <= 0 || (sio_shift_active && sio_shift_remaining <= c) || (sio_pending_ack && sio_ack_remaining <= c))
        return false;
    if (sio_shift_active) sio_shift_remaining -= static_cast<int32_t>(c);
    if (sio_pending_ack) sio_ack_remaining -= static_cast<int32_t>(c);
    return true;
}

void sio_pace_walk(int64_t c) {
    if (pace_counts_down(c)) return;
    for (;;) {
        const bool shift_due = sio_shift_active && sio_shift_remaining <= 0;
        const bool ack_due = sio_pending_ack && sio_ack_remaining <= 0;
        // Events already due are handled even when no cycles are left.
        if (c <= 0 && !shift_due && !ack_due) return;
        enum { NONE, SHIFT, PULSE } ev = NONE;
        int64_t step = c > 0 ? c : 0;
        if (shift_due) {
            step = 0;
            ev = SHIFT;
        } else if (ack_due) {
            step = 0;
            ev = PULSE;
        } else {
            if (sio_shift_active && sio_shift_remaining <= c) {
                step = sio_shift_remaining;
                ev = SHIFT;
            }
            // Takes the nearer event, and on a tie the shift goes first. With c = 100, shift 70
            // and pulse 40, the pulse comes first; then c is 60 and the shift has 30 left. After
            // it completes, 30 cycles go to whatever it started.
            if (sio_pending_ack && (sio_ack_remaining < step || (sio_ack_remaining == step && ev == NONE))) {
                step = sio_ack_remaining;
                ev = PULSE;
            }
        }
        // Both counters lose the same step before the handler runs, because shift_complete may
        // load fresh values that must not be shortened by time already past.
        if (sio_shift_active) sio_shift_remaining -= static_cast<int32_t>(step);
        if (sio_pending_ack) sio_ack_remaining -= static_cast<int32_t>(step);
        c -= step;
        if (ev == NONE) return;
        if (ev == SHIFT) shift_complete();
        else ack_pulse();
    }
}

void sio_advance(uint32_t cycles) {
    if (cycles == 0) return;
    ++s_sio_advance_called;
    // Only the paced transfer moves here; the countdown used by sio_tick is left alone.
    if (!g_sio_timing_active) return;
    ++s_sio_advance_with_work;
    if (!pace_counts_down(cycles)) sio_pace_walk(cycles);
}

uint32_t sio_cycles_to_irq(uint32_t imask) {
    if (!(imask & 0x80u)) return 0xFFFFFFFFu;
    uint32_t r = (sio_irq_pending && sio_irq_countdown > 0) ? static_cast<uint32_t>(sio_irq_countdown)
                                                            : 0xFFFFFFFFu;
    if (g_sio_timing_active) {
        if (sio_pending_ack && sio_ack_remaining > 0 && static_cast<uint32_t>(sio_ack_remaining) < r)
            r = static_cast<uint32_t>(sio_ack_remaining);
        // The end of a shift counts as an event although it raises nothing itself, because it can
        // start the acknowledge delay. With 170 left for the pulse and 900 for the shift, the
        // result is 170.
        if (sio_shift_active && sio_shift_remaining > 0 && static_cast<uint32_t>(sio_shift_remaining) < r)
            r = static_cast<uint32_t>(sio_shift_remaining);
    }
    return r;
}

// Idle means neither a paced transfer nor a running countdown.
int sio_step_is_idle() { return !g_sio_timing_active && !(sio_irq_pending && sio_irq_countdown > 0); }

uint64_t sio_get_advance_called() { return s_sio_advance_called; }
uint64_t sio_get_advance_with_work() { return s_sio_advance_with_work; }

void sio_get_pace_state(uint64_t* out) {
    if (!out) return;
    // The caller must provide room for 16 values, and their positions are the interface. Signed
    // counters are widened with their sign, so -1 fills all 64 bits.
    const uint64_t v[16] = {1,
                            64,
                            static_cast<uint64_t>(sio_shift_active),
                            static_cast<uint64_t>(static_cast<int64_t>(sio_shift_remaining)),
                            static_cast<uint64_t>(sio_tx_buffered),
                            static_cast<uint64_t>(sio_pending_ack),
                            static_cast<uint64_t>(static_cast<int64_t>(sio_ack_remaining)),
                            sio_bus_owner,
                            sio_bus_byte_index,
                            s_pace_tx_writes_buffered,
                            s_pace_tx_writes_dropped_busy,
                            0,
                            s_pace_tx_buffer_promoted,
                            s_pace_tx_buffer_promoted_during_card,
                            s_pace_pad_byte_processed_in_card_data,
                            0};
    for (int i = 0; i < 16; ++i) out[i] = v[i];
}
