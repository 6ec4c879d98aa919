// Memory-card protocol on the serial port: the byte-level state machine for
// read (0x52), write (0x57) and identification (0x53) exchanges, the flag
// byte, checksums and end status, and the per-slot parking of a transaction
// while the controller on the same port is polled.
#include <cstring>

#include "devices/sio/memcard.h"
#include "devices/sio/sio.h"
#include "devices/sio/sio_runtime_services.h"
#include "devices/sio/sio_diag.h"
#include "devices/sio/sio_state.h"

// Each call of mc_process_byte takes one host byte, leaves the answer in sio_rx_data and sio_stat,
// and moves mc_state one step. States 1 to 5 take the command and sector address, 6 to 12 answer a
// read, 13 to 18 take a write and 19 to 22 answer an identification. A byte without acknowledge
// puts the state back to 0, which is also how an exchange ends. The mc_ globals hold one current
// transaction, and the save and load functions copy it to and from mc_slots.
int32_t mc_state;
// Latched from selected_slot when 0x81 arrives, so the later bytes of an exchange stay with that
// card. The save and load functions do not copy it.
uint32_t mc_slot;
uint8_t mc_cmd;
uint8_t mc_sector_msb;
uint8_t mc_sector_lsb;
uint16_t mc_sector;
uint8_t mc_data[128];
int32_t mc_data_idx;
uint8_t mc_checksum;
// Sent as the answer to the command byte. It starts at 0x08 and drops to 0 when a write exchange
// reaches its last byte.
uint8_t mc_flag = 0x08;
McSlotState mc_slots[2] = {{0, 0, 0, 0, 0, {}, 0, 0, 0x08}, {0, 0, 0, 0, 0, {}, 0, 0, 0x08}};

namespace {

uint32_t s_card_progress_seq = 0;

// XOR of both address bytes and the 128 data bytes. For sector 0x0123 with 128 equal data bytes
// the data cancels out, leaving 0x01 ^ 0x23 = 0x22.
uint8_t sector_checksum() {
    uint8_t x = static_cast<uint8_t>(mc_sector_msb ^ mc_sector_lsb);
    for (uint8_t b : mc_data) x ^= b;
    return x;
}

}  // namespace

void mc_init_state() {
    mc_state = 0;
    mc_slot = 0;
    mc_cmd = 0;
    mc_sector_msb = 0;
    mc_sector_lsb = 0;
    mc_sector = 0;
    std::memset(mc_data, 0, sizeof mc_data);
    mc_data_idx = 0;
    mc_checksum = 0;
    mc_flag = 0x08;
    for (McSlotState& s : mc_slots) {
        s = McSlotState{};
        s.flag = 0x08;
    }
}

// Copies without clearing: the current transaction stays as it is until the caller loads or resets
// it. Slots above 1 are ignored.
void mc_save_current_to_slot(uint32_t slot) {
    if (slot > 1) return;
    McSlotState& s = mc_slots[slot];
    s.state = mc_state;
    s.cmd = mc_cmd;
    s.sector = mc_sector;
    s.sector_msb = mc_sector_msb;
    s.sector_lsb = mc_sector_lsb;
    std::memcpy(s.data, mc_data, sizeof mc_data);
    s.data_idx = mc_data_idx;
    s.checksum = mc_checksum;
    s.flag = mc_flag;
}

void mc_load_slot_to_current(uint32_t slot) {
    if (slot > 1) return;
    const McSlotState& s = mc_slots[slot];
    mc_state = s.state;
    mc_cmd = s.cmd;
    mc_sector = s.sector;
    mc_sector_msb = s.sector_msb;
    mc_sector_lsb = s.sector_lsb;
    std::memcpy(mc_data, s.data, sizeof mc_data);
    mc_data_idx = s.data_idx;
    mc_checksum = s.checksum;
    mc_flag = s.flag;
}

// Drops parked exchanges but keeps each slot's flag, because that belongs to the card and not to
// one transaction. The current transaction is untouched.
void mc_clear_slot_transactions() {
    for (McSlotState& s : mc_slots) {
        s.state = 0;
        s.cmd = 0;
        s.sector = 0;
        s.sector_msb = 0;
        s.sector_lsb = 0;
        s.data_idx = 0;
        s.checksum = 0;
    }
}

void mc_process_byte(uint8_t b) {
    uint8_t out = 0xFF;
    bool ack = true;
    int32_t next = 0;
    uint8_t close_reason = 0;
    ++s_card_progress_seq;
    // Data index stays inside the sector even if a restored state disagrees.
    const uint32_t idx = static_cast<uint32_t>(mc_data_idx) & 127u;

    switch (mc_state) {
    case 0:
        if (b == 0x81) {
            sio_diag_note_mc_probe();
            // Set before the presence test, so an empty slot is latched too; it then gives 0xFF
            // without acknowledge and the state stays 0.
            mc_slot = selected_slot;
            if (memcard_is_present(static_cast<int>(mc_slot))) {
                sio_diag_note_mc_ack();
                // Opened before sio_diag_txn_byte runs below, so 0x81 becomes the first byte of
                // the record.
                sio_diag_txn_open();
                next = 1;
            } else {
                ack = false;
            }
        } else {
            ack = false;
        }
        break;
    case 1:
        if (b == 0x52 || b == 0x53 || b == 0x57) {
            mc_cmd = b;
            out = mc_flag;
            sio_diag_note_mc_cmd(b);
            next = 2;
        } else {
            ack = false;
            close_reason = SIO_TXN_REFUSED;
        }
        break;
    case 2: out = 0x5A; next = 3; break;
    case 3: out = 0x5D; next = mc_cmd == 0x53 ? 19 : 4; break;
    case 4:
        mc_sector_msb = b;
        out = 0x00;
        next = 5;
        break;
    case 5:
        mc_sector_lsb = b;
        // Address bytes 0x01 and 0x23 give sector 0x0123, which is 291.
        mc_sector = static_cast<uint16_t>(mc_sector_msb * 256 + mc_sector_lsb);
        sio_diag_txn_sector(mc_sector);
        mc_data_idx = 0;
        if (mc_cmd == 0x57) {
            // Write answers trail the host by one byte: the high address byte goes out while the
            // low one arrives, and the low one while the first data byte arrives.
            out = mc_sector_msb;
            next = 13;
        } else {
            // High bytes 0 to 3 cover sectors 0 to 1023. Beyond them the host gets a sector of
            // 0xFF with a matching checksum, and learns of the bad address from the end byte in
            // state 12.
            if (mc_sector_msb <= 3) memcard_read_sector(static_cast<int>(mc_slot), mc_sector, mc_data);
            else std::memset(mc_data, 0xFF, sizeof mc_data);
            mc_checksum = sector_checksum();
            out = 0x00;
            next = 6;
        }
        break;
    case 6: out = 0x5C; next = 7; break;
    case 7: out = 0x5D; next = 8; break;
    case 8: out = mc_sector_msb; next = 9; break;
    case 9:
        out = mc_sector_lsb;
        mc_data_idx = 0;
        next = 10;
        break;
    case 10:
        out = mc_data[idx];
        mc_data_idx = static_cast<int32_t>(idx + 1);
        // Index 127 is the last data byte; mc_data_idx is then left at 128.
        next = idx == 127 ? 11 : 10;
        break;
    case 11: out = mc_checksum; next = 12; break;
    case 12:
        out = mc_sector > 0x3FF ? 0xFF : 0x47;
        ack = false;
        sio_diag_note_mc_read_done();
        card_read_summary_record(mc_slot, mc_cmd, mc_sector, mc_checksum,
                                 static_cast<uint32_t>(mc_data_idx), mc_data);
        close_reason = SIO_TXN_DONE;
        break;
    case 13:
        out = mc_sector_lsb;
        // The first data byte comes in here, so state 14 takes the other 127 at indexes 1 to 127.
        mc_data[0] = b;
        mc_data_idx = 1;
        next = 14;
        break;
    case 14:
        out = 0x00;
        mc_data[idx] = b;
        mc_data_idx = static_cast<int32_t>(idx + 1);
        next = idx == 127 ? 15 : 14;
        break;
    case 15:
        out = 0x00;
        // From here mc_checksum holds the end status that state 18 sends. The checksum is tested
        // first, so a damaged transfer to a bad sector answers 0x4E and not 0xFF.
        if (b != sector_checksum()) {
            mc_checksum = 0x4E;
        } else if (mc_sector >= 1024) {
            mc_checksum = 0xFF;
        } else {
            // A failed file write still answers success: the image keeps the
            // sector and stays modified for a later flush.
            memcard_write_sector(static_cast<int>(mc_slot), mc_sector, mc_data);
            memcard_flush(static_cast<int>(mc_slot));
            mc_checksum = 0x47;
        }
        next = 16;
        break;
    case 16: out = 0x5C; next = 17; break;
    case 17: out = 0x5D; next = 18; break;
    case 18:
        out = mc_checksum;
        mc_flag = 0;
        ack = false;
        close_reason = SIO_TXN_DONE;
        break;
    case 19: out = 0x04; next = 20; break;
    case 20: out = 0x00; next = 21; break;
    case 21: out = 0x00; next = 22; break;
    case 22:
        out = 0x80;
        ack = false;
        close_reason = SIO_TXN_DONE;
        break;
    default:
        ack = false;
        close_reason = SIO_TXN_ENDED;
        break;
    }

    sio_rx_data = out;
    sio_stat |= SIO_STAT_TX_READY | SIO_STAT_RX_PENDING | SIO_STAT_TX_IDLE;
    if (ack) sio_stat |= SIO_STAT_ACK;
    sio_diag_txn_byte(b, out, ack);
    // The chosen next state counts only with an acknowledge; the final states 12, 18 and 22 return
    // to idle this way.
    mc_state = ack ? next : 0;
    sio_diag_note_mc_state(mc_state);
    // Closed last, so the record includes the final byte and sees the state already back at 0.
    if (close_reason) sio_diag_txn_close(close_reason);
}

uint32_t sio_card_progress_seq() { return s_card_progress_seq; }

int sio_card_protocol_active() {
    return (mc_state != 0 || mc_slots[0].state != 0 || mc_slots[1].state != 0) ? 1 : 0;
}

// The hold lasts while the byte sequence keeps changing between calls, and lapses once it has
// stood still for 5644800 cycles. If the last change was seen at cycle 1000000, the answer turns
// false at 6644800, so a stalled exchange cannot block frames for good.
bool sio_hold_present_for_card() {
    static bool armed = false;
    static uint32_t remembered_seq = 0;
    static uint64_t remembered_cycle = 0;
    if (!sio_card_protocol_active()) {
        armed = false;
        return false;
    }
    const uint32_t seq = sio_get_seq();
    if (armed && seq == remembered_seq)
        return psx_get_cycle_count() - remembered_cycle < 5644800u;
    remembered_seq = seq;
    remembered_cycle = psx_get_cycle_count();
    armed = true;
    return true;
}
