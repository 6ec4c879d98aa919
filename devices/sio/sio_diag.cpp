// Serial port diagnostics: fixed-size static rings and counters written on
// the emulation thread; readers on other threads tolerate torn records.
#include "devices/sio/sio_diag.h"

#include <cstring>

#include "devices/sio/sio.h"
#include "devices/sio/sio_runtime_services.h"
#include "devices/sio/sio_state.h"

// Keeps a history of serial port activity in four static rings and a set of counters. The note and
// record functions fill them while bytes are handled, and the getters hand out pointers into the
// live arrays along with the next write index. The byte number sio_trace_seq ties the rings
// together, since interrupt and transaction records store it. A card transaction is gathered in
// sio_txn_cur and copied to its ring when it closes. The byte number also matters outside
// diagnostics: the present hold reads it and a snapshot load sets it.
static SioTraceRecord sio_trace_buf[SIO_TRACE_SIZE];
static uint32_t sio_trace_idx;
static uint32_t sio_trace_seq;

static SioIrqRecord sio_irq_buf[SIO_IRQ_RING_SIZE];
static uint32_t sio_irq_idx;
static uint32_t sio_irq_seq;

static SioCardHandoffRecord s_card_handoff[SIO_CARD_HANDOFF_SIZE];
static uint32_t s_card_handoff_idx;
static uint32_t s_card_handoff_count;
// Nothing is recorded in the hand-off ring until this is set, and it then stays set. It is set by
// a 0x81 written with the select bit on, or by a read that closes after three bytes.
static int s_card_handoff_armed;

static SioCardTxnRecord sio_txn_buf[SIO_TXN_RING_SIZE];
static uint32_t sio_txn_idx;
static uint32_t sio_txn_seq;
// Describes a running transaction only while sio_txn_open is set; after a close the old contents
// remain until the next open clears them.
static SioCardTxnRecord sio_txn_cur;
static int sio_txn_open;

static uint32_t sio_mc_probe_count;
static uint32_t sio_mc_ack_count;
static uint32_t sio_mc_cmd_count;
// Counts read commands, while sio_mc_read_done counts reads that got to their end byte. The gap
// between them points to reads running, parked or cut short.
static uint32_t sio_mc_read_count;
static uint32_t sio_mc_read_done;
static uint32_t sio_mc_last_caller;
static uint32_t sio_mc_abort_count;
static uint32_t sio_mc_abort_state;
static uint32_t sio_mc_abort_ctrl;
static uint32_t sio_mc_max_state;
static uint32_t sio_tx_writes;
static uint32_t sio_tx_gated;
static uint16_t sio_last_ctrl_on_tx;

// Tally for one kind of device. Each byte adds to exactly one of pulses, no_ack and
// ack_without_irq_en, so these three add up to bytes; the remaining fields keep the values of the
// latest byte.
struct SioArmAudit {
    uint32_t bytes;
    uint32_t pulses;
    uint32_t no_ack;
    uint32_t ack_without_irq_en;
    uint16_t last_ctrl;
    uint16_t stat_before;
    uint16_t stat_after;
    int32_t countdown;
};
static SioArmAudit s_card_arm_audit_card;
static SioArmAudit s_card_arm_audit_pad;
static SioArmAudit s_card_arm_audit_none;

void sio_diag_init() {
    // The byte sequence number and the rings run on across resets; only the
    // open transaction record is closed.
    sio_txn_open = 0;
    std::memset(&sio_txn_cur, 0, sizeof sio_txn_cur);
}

static void handoff_record(uint8_t kind, uint8_t byte) {
    SioCardHandoffRecord& r = s_card_handoff[s_card_handoff_idx];
    r.kind = kind;
    r.byte = byte;
    // Keeps bits 0 to 10, the interrupt lines that exist.
    r.imask = static_cast<uint16_t>(i_mask & 0x7FFu);
    r.last_store_pc = g_debug_last_store_pc;
    r.func = g_debug_current_func_addr;
    r.ctrl = sio_ctrl;
    r.stat = sio_stat;
    r.mc_state = static_cast<uint32_t>(mc_state);
    r.cycle = psx_get_cycle_count();
    // Masking wraps the index only because the size is a power of two: 255 + 1 becomes 0. The
    // count runs on, so a count above 256 tells a reader that old records have been overwritten.
    s_card_handoff_idx = (s_card_handoff_idx + 1) & (SIO_CARD_HANDOFF_SIZE - 1);
    ++s_card_handoff_count;
}

// Must run after the byte was handled: the states from before come in as arguments, while the
// answer and the new states are read from the globals.
void sio_diag_note_byte(uint8_t sent, uint8_t mc_before, uint8_t dev_before, bool aborted) {
    ++sio_trace_seq;
    SioTraceRecord& r = sio_trace_buf[sio_trace_idx];
    r.seq = sio_trace_seq;
    r.sent = sent;
    r.answered = sio_rx_data;
    r.mc_state_before = mc_before;
    r.mc_state_after = static_cast<uint8_t>(mc_state);
    r.device_before = dev_before;
    r.device_after = static_cast<uint8_t>(active_device);
    r.ctrl = sio_ctrl;
    r.func = g_debug_current_func_addr;
    r.abort_counted = aborted ? 1 : 0;
    // Clamped to fit one byte: -3 is stored as 0 and 300 as 255.
    r.irq_countdown = static_cast<uint8_t>(sio_irq_countdown < 0 ? 0 : sio_irq_countdown > 255 ? 255
                                                                                                : sio_irq_countdown);
    r.slot0_state = static_cast<uint8_t>(mc_slots[0].state);
    r.slot1_state = static_cast<uint8_t>(mc_slots[1].state);
    sio_trace_idx = (sio_trace_idx + 1) & (SIO_TRACE_SIZE - 1);
}

// Keeps the circumstances of the acknowledge, because the interrupt comes later, when the card
// state may have moved on. Source 1 takes the slot latched by the card state machine, any other
// source the selected port.
void sio_diag_note_pending_irq(uint8_t source) {
    sio_irq_pending_source = source;
    sio_irq_pending_slot = static_cast<uint8_t>(source == 1 ? mc_slot : selected_slot);
    sio_irq_pending_delay = SIO_ACK_DELAY_CYCLES;
    sio_irq_pending_mc_state = static_cast<uint8_t>(mc_state);
    sio_irq_pending_byte_seq = sio_trace_seq;
}

// Mixes two moments: byte number, card state, source, slot and delay date from when the interrupt
// was scheduled, while the new status, device, control and function are read now.
void sio_diag_note_irq(uint32_t /*tag*/, uint16_t stat_before) {
    ++sio_irq_seq;
    SioIrqRecord& r = sio_irq_buf[sio_irq_idx];
    r.irq_seq = sio_irq_seq;
    r.byte_seq = sio_irq_pending_byte_seq;
    r.stat_before = stat_before;
    r.stat_after = sio_stat;
    r.mc_state = sio_irq_pending_mc_state;
    r.device = static_cast<uint32_t>(active_device);
    r.ctrl = sio_ctrl;
    r.func = g_debug_current_func_addr;
    r.source = sio_irq_pending_source;
    r.slot = sio_irq_pending_slot;
    r.delay = sio_irq_pending_delay;
    sio_irq_idx = (sio_irq_idx + 1) & (SIO_IRQ_RING_SIZE - 1);
}

void sio_diag_note_data_write(uint8_t value) {
    ++sio_tx_writes;
    sio_last_ctrl_on_tx = sio_ctrl;
    // Arming comes before the test below, so the 0x81 that arms the ring is itself recorded.
    if (value == 0x81 && (sio_ctrl & SIO_CTRL_SELECT)) s_card_handoff_armed = 1;
    // Goes by value alone, so a data byte that happens to equal 0x52 is recorded as well.
    if (s_card_handoff_armed && (value == 0x52 || value == 0x53 || value == 0x57 || value == 0x81))
        handoff_record(4, value);
}

void sio_diag_note_gated() { ++sio_tx_gated; }

void sio_diag_note_card_ack_irq() {
    if (s_card_handoff_armed) handoff_record(5, sio_rx_data);
}

void sio_card_handoff_on_imask(uint32_t old_mask, uint32_t new_mask) {
    if (!s_card_handoff_armed) return;
    // Bit 7 is the serial port's interrupt line. Only a change of it is recorded: 0x00 to 0x80
    // gives kind 2, 0x80 to 0x00 gives kind 3.
    const bool was = old_mask & 0x80u, now = new_mask & 0x80u;
    if (!was && now) handoff_record(2, 0);
    else if (was && !now) handoff_record(3, 0);
}

void sio_diag_note_abort(int32_t state, uint16_t ctrl) {
    ++sio_mc_abort_count;
    sio_mc_abort_state = static_cast<uint32_t>(state);
    sio_mc_abort_ctrl = ctrl;
}

void sio_diag_note_mc_probe() {
    ++sio_mc_probe_count;
    sio_mc_last_caller = g_debug_current_func_addr;
}
void sio_diag_note_mc_ack() { ++sio_mc_ack_count; }
void sio_diag_note_mc_cmd(uint8_t cmd) {
    ++sio_mc_cmd_count;
    if (cmd == 0x52) ++sio_mc_read_count;
}
void sio_diag_note_mc_read_done() { ++sio_mc_read_done; }
// Keeps the highest state reached. A full read takes it to 12, a write to 18 and an identification
// to 22.
void sio_diag_note_mc_state(int32_t state) {
    if (state > 0 && static_cast<uint32_t>(state) > sio_mc_max_state) sio_mc_max_state = static_cast<uint32_t>(state);
}

void sio_diag_txn_open() {
    // A record that is still open is kept, and further bytes are added to it.
    if (sio_txn_open) return;
    std::memset(&sio_txn_cur, 0, sizeof sio_txn_cur);
    sio_txn_cur.txn_seq = ++sio_txn_seq;
    // The byte being handled gets its number later, in sio_diag_note_byte, hence the + 1.
    sio_txn_cur.byte_seq_open = sio_trace_seq + 1;
    sio_txn_cur.func_open = g_debug_current_func_addr;
    sio_txn_cur.slot = static_cast<uint8_t>(mc_slot);
    // Cleared memory would read as sector 0, which is a real sector.
    sio_txn_cur.sector = -1;
    sio_txn_open = 1;
}

void sio_diag_txn_byte(uint8_t sent, uint8_t answered, bool acked) {
    if (!sio_txn_open) return;
    SioCardTxnRecord& t = sio_txn_cur;
    // Bytes past the first 256 are counted but not stored. A complete read is 140 bytes (10 up to
    // the echoed address, 128 of data, checksum and end byte), so it fits.
    if (t.byte_count < 256) {
        t.sent[t.byte_count] = sent;
        t.answered[t.byte_count] = answered;
    }
    // The count is still 1 while the second byte is handled, and that byte is the command.
    if (t.byte_count == 1) t.command = sent;
    if (t.byte_count < 0xFFFF) ++t.byte_count;
    if (acked && t.acked < 0xFFFF) ++t.acked;
    t.byte_seq_last = sio_trace_seq + 1;
}

void sio_diag_txn_sector(uint16_t sector) {
    if (sio_txn_open) sio_txn_cur.sector = static_cast<int16_t>(sector);
}

void sio_diag_txn_close(uint8_t reason) {
    if (!sio_txn_open) return;
    SioCardTxnRecord& t = sio_txn_cur;
    t.func_close = g_debug_current_func_addr;
    // Already 0 when mc_process_byte closes the record; another value means the exchange was
    // closed from elsewhere partway through.
    t.state_at_close = static_cast<uint8_t>(mc_state);
    t.close_reason = reason;
    sio_txn_buf[sio_txn_idx] = t;
    sio_txn_idx = (sio_txn_idx + 1) & (SIO_TXN_RING_SIZE - 1);
    sio_txn_open = 0;
    // Picks out a read that stopped after 0x81, 0x52 and one more byte, before any sector address
    // was sent.
    if (t.byte_count == 3 && t.sent[0] == 0x81 && t.sent[1] == 0x52) {
        s_card_handoff_armed = 1;
        handoff_record(1, 0x52);
    }
}

// Records already in the rings keep their numbers, so after a snapshot load numbers can repeat or
// step back. Ring position gives the true order.
void sio_diag_set_seq(uint32_t seq) { sio_trace_seq = seq; }
uint32_t sio_diag_seq() { return sio_trace_seq; }

// ---- readers -----------------------------------------------------------------

uint32_t sio_get_seq() { return sio_trace_seq; }

// The newest record sits just before the returned index; at index 0 that is the last element of
// the array. Either output may be null.
uint32_t sio_get_trace(const SioTraceRecord** buf_out, uint32_t* idx_out) {
    if (buf_out) *buf_out = sio_trace_buf;
    if (idx_out) *idx_out = sio_trace_idx;
    return sio_trace_seq;
}

uint32_t sio_get_irq_ring(const SioIrqRecord** buf_out, uint32_t* idx_out) {
    if (buf_out) *buf_out = sio_irq_buf;
    if (idx_out) *idx_out = sio_irq_idx;
    return sio_irq_seq;
}

const SioCardHandoffRecord* sio_get_card_handoff(uint32_t* idx_out, uint32_t* count_out) {
    if (idx_out) *idx_out = s_card_handoff_idx;
    if (count_out) *count_out = s_card_handoff_count;
    return s_card_handoff;
}

uint32_t sio_card_handoff_cap() { return SIO_CARD_HANDOFF_SIZE; }
int sio_card_handoff_armed() { return s_card_handoff_armed; }

uint32_t sio_get_card_txns(const SioCardTxnRecord** buf_out, uint32_t* idx_out, int* open_out) {
    if (buf_out) *buf_out = sio_txn_buf;
    if (idx_out) *idx_out = sio_txn_idx;
    if (open_out) *open_out = sio_txn_open;
    return sio_txn_seq;
}

// Points at the live record, which changes with the next card byte, and is null when no
// transaction is open.
const SioCardTxnRecord* sio_get_card_txn_live() { return sio_txn_open ? &sio_txn_cur : nullptr; }

void sio_card_arm_audit_record(int device, uint16_t control, uint16_t status_before, uint16_t status_after,
                               int armed, int32_t countdown) {
    SioArmAudit& a = device == SIO_DEV_CARD  ? s_card_arm_audit_card
                     : device == SIO_DEV_PAD ? s_card_arm_audit_pad
                                             : s_card_arm_audit_none;
    ++a.bytes;
    // Armed is tested first, so the acknowledge bit matters only for bytes that armed no
    // interrupt.
    if (armed) ++a.pulses;
    else if (status_after & SIO_STAT_ACK) ++a.ack_without_irq_en;
    else ++a.no_ack;
    a.last_ctrl = control;
    a.stat_before = status_before;
    a.stat_after = status_after;
    a.countdown = countdown;
}

// Writes 21 values: seven each for card, controller and no device, in that order. The controller's
// pulses are at out[7 + 1] = out[8]. The countdown is left out.
void sio_get_card_arm_audit(uint32_t* out) {
    if (!out) return;
    const SioArmAudit* blocks[3] = {&s_card_arm_audit_card, &s_card_arm_audit_pad, &s_card_arm_audit_none};
    for (int i = 0; i < 3; ++i) {
        const SioArmAudit& a = *blocks[i];
        uint32_t* o = out + i * 7;
        o[0] = a.bytes;
        o[1] = a.pulses;
        o[2] = a.no_ack;
        o[3] = a.ack_without_irq_en;
        o[4] = a.last_ctrl;
        o[5] = a.stat_before;
        o[6] = a.stat_after;
    }
}

uint32_t sio_get_card_arm_countdown_after() { return static_cast<uint32_t>(s_card_arm_audit_card.countdown); }

uint32_t sio_get_mc_probe_count() { return sio_mc_probe_count; }
uint32_t sio_get_mc_ack_count() { return sio_mc_ack_count; }
uint32_t sio_get_mc_cmd_count() { return sio_mc_cmd_count; }
uint32_t sio_get_mc_read_count() { return sio_mc_read_count; }
uint32_t sio_get_mc_read_done() { return sio_mc_read_done; }
uint32_t sio_get_mc_last_caller() { return sio_mc_last_caller; }
uint32_t sio_get_mc_abort_count() { return sio_mc_abort_count; }
uint32_t sio_get_mc_abort_state() { return sio_mc_abort_state; }
uint32_t sio_get_mc_abort_ctrl() { return sio_mc_abort_ctrl; }
uint32_t sio_get_mc_max_state() { return sio_mc_max_state; }
uint32_t sio_get_tx_writes() { return sio_tx_writes; }
uint32_t sio_get_tx_gated() { return sio_tx_gated; }
uint16_t sio_get_last_ctrl_on_tx() { return sio_last_ctrl_on_tx; }

// Reads the live port state and not a ring; each output that is null is skipped.
void sio_get_freeze_diag(int* pending_out, int* countdown_out, uint16_t* stat_out, uint16_t* ctrl_out,
                         int* card_active_out) {
    if (pending_out) *pending_out = sio_irq_pending;
    if (countdown_out) *countdown_out = sio_irq_countdown;
    if (stat_out) *stat_out = sio_stat;
    if (ctrl_out) *ctrl_out = sio_ctrl;
    if (card_active_out) *card_active_out = sio_card_protocol_active() ? 1 : 0;
}

void sio_get_burst_stats(uint64_t* out) {
    if (!out) return;
    for (int i = 0; i < 10; ++i) out[i] = 0;
}
