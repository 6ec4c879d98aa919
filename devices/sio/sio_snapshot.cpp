// Serial port snapshot section: 565 bytes, packed, little-endian. Older
// layouts of 561, 557 and 541 bytes (the current one cut at that offset) are
// still read. One field walker serves size, writing, reading and the section
// ends. A section is parsed and checked whole before anything is changed.
#include <cstdio>
#include <cstring>

#include "devices/sio/sio.h"
#include "devices/sio/sio_state.h"

namespace {

// Moves the port's state between the live globals and a packed byte section, with SioImage as the
// stage between. Saving runs capture and then walk with a Writer; loading runs the length check,
// walk with a Reader, check and finally apply, so a refused section leaves the globals alone. The
// order and widths in walk are the format itself. Because an older section is a prefix of the
// current one, new fields belong at the end, with a new accepted length and defaults in apply.
constexpr uint32_t kLenCurrent = 565, kLenNoLockDevice = 561, kLenNoJogcon = 557, kLenNoActuators = 541;

// Copy of one parked card transaction, kept apart from McSlotState so that the stored layout does
// not depend on that struct.
struct SlotImage {
    int32_t state;
    uint8_t cmd;
    uint16_t sector;
    uint8_t msb, lsb;
    uint8_t data[128];
    int32_t idx;
    uint8_t checksum, flag;
};

struct SioImage {
    uint8_t tx, rx;
    uint16_t stat, mode, ctrl, baud;
    uint8_t pad_analog[2];
    uint8_t pad_connected;
    uint32_t pad_state;
    uint32_t selected_slot;
    uint8_t response[8];
    uint8_t response_len, response_idx, current_cmd;
    uint8_t in_config[2];
    // Sign-extended copies of the one-byte requests; capture widens them and apply keeps the low
    // byte.
    uint16_t type_req[2];
    int32_t mc_state;
    uint32_t mc_slot;
    uint8_t mc_cmd;
    uint16_t mc_sector;
    uint8_t mc_msb, mc_lsb;
    uint8_t mc_data[128];
    int32_t mc_idx;
    uint8_t mc_checksum, mc_flag;
    SlotImage slots[2];
    int32_t active_device;
    int32_t timing;
    int32_t shift_active;
    uint8_t shift_byte;
    int32_t shift_remaining;
    int32_t tx_buffered;
    uint8_t tx_buffer;
    int32_t shift_irq_en, buffer_irq_en;
    int32_t pending_ack, ack_remaining, pending_irq_en;
    uint32_t bus_owner, bus_byte_index;
    int32_t irq_pending, irq_countdown, ack_visible_reads;
    uint8_t irq_source, irq_slot, irq_delay, irq_mc_state;
    uint32_t irq_byte_seq;
    // The rumble fields fill bytes 541 to 556 (12 + 2 + 2), so a 541-byte section ends right
    // before them.
    uint8_t rumble_map[2][6];
    uint8_t rumble_small[2], rumble_large[2];
    // Bytes 557 to 560, present from the 561-byte layout on.
    uint8_t jog_steering[2], jog_motor[2];
    // This and the next field fill bytes 561 to 564, found only in the current layout.
    uint8_t locked[2];
    uint8_t analog_device[2];
};

// Takes 143 bytes for each slot.
template <class V>
void walk_slot(V& v, SlotImage& s) {
    v.i32(s.state);
    v.u8(s.cmd);
    v.u16(s.sector);
    v.u8(s.msb);
    v.u8(s.lsb);
    v.bytes(s.data, 128);
    v.i32(s.idx);
    v.u8(s.checksum);
    v.u8(s.flag);
}

// The visitor decides what happens to each field: measure, write or read. Fields go by non-const
// reference because Reader stores into them. The five marks fall at offsets 10, 38, 475, 533 and
// 565. Moving or resizing a field here changes the format for saving and loading at once.
template <class V>
void walk(V& v, SioImage& s) {
    v.u8(s.tx);
    v.u8(s.rx);
    v.u16(s.stat);
    v.u16(s.mode);
    v.u16(s.ctrl);
    v.u16(s.baud);
    v.mark();  // registers
    v.bytes(s.pad_analog, 2);
    v.u8(s.pad_connected);
    v.u32(s.pad_state);
    v.u32(s.selected_slot);
    v.bytes(s.response, 8);
    v.u8(s.response_len);
    v.u8(s.response_idx);
    v.u8(s.current_cmd);
    v.bytes(s.in_config, 2);
    v.u16(s.type_req[0]);
    v.u16(s.type_req[1]);
    v.mark();  // controller
    v.i32(s.mc_state);
    v.u32(s.mc_slot);
    v.u8(s.mc_cmd);
    v.u16(s.mc_sector);
    v.u8(s.mc_msb);
    v.u8(s.mc_lsb);
    v.bytes(s.mc_data, 128);
    v.i32(s.mc_idx);
    v.u8(s.mc_checksum);
    v.u8(s.mc_flag);
    walk_slot(v, s.slots[0]);
    walk_slot(v, s.slots[1]);
    v.i32(s.active_device);
    v.mark();  // memory card and the owning device
    v.i32(s.timing);
    v.i32(s.shift_active);
    v.u8(s.shift_byte);
    v.i32(s.shift_remaining);
    v.i32(s.tx_buffered);
    v.u8(s.tx_buffer);
    v.i32(s.shift_irq_en);
    v.i32(s.buffer_irq_en);
    v.i32(s.pending_ack);
    v.i32(s.ack_remaining);
    v.i32(s.pending_irq_en);
    v.u32(s.bus_owner);
    v.u32(s.bus_byte_index);
    v.i32(s.irq_pending);
    v.i32(s.irq_countdown);
    v.i32(s.ack_visible_reads);
    v.mark();  // transfer state machine and pacing
    v.u8(s.irq_source);
    v.u8(s.irq_slot);
    v.u8(s.irq_delay);
    v.u8(s.irq_mc_state);
    v.u32(s.irq_byte_seq);
    v.bytes(&s.rumble_map[0][0], 12);
    v.bytes(s.rumble_small, 2);
    v.bytes(s.rumble_large, 2);
    v.bytes(s.jog_steering, 2);
    v.bytes(s.jog_motor, 2);
    v.bytes(s.locked, 2);
    v.bytes(s.analog_device, 2);
    v.mark();  // end
}

// Adds up widths without looking at values, and notes the running offset at each mark as the end
// of a section part.
struct Sizer {
    uint32_t off = 0;
    uint32_t ends[5] = {};
    int n = 0;
    void u8(uint8_t&) { off += 1; }
    void u16(uint16_t&) { off += 2; }
    void u32(uint32_t&) { off += 4; }
    void i32(int32_t&) { off += 4; }
    void bytes(uint8_t*, uint32_t k) { off += k; }
    void mark() {
        if (n < 5) ends[n++] = off;
    }
};

// Does no bounds check, so the buffer must have room for sio_snapshot_bytes(). Values go out low
// byte first: 0x1234 becomes 0x34, 0x12.
struct Writer {
    uint8_t* p;
    void u8(uint8_t& v) { *p++ = v; }
    void u16(uint16_t& v) {
        *p++ = static_cast<uint8_t>(v);
        *p++ = static_cast<uint8_t>(v >> 8);
    }
    void u32(uint32_t& v) {
        for (int i = 0; i < 4; ++i) *p++ = static_cast<uint8_t>(v >> (8 * i));
    }
    void i32(int32_t& v) {
        // Goes through an unsigned copy so that negative values shift out as plain bits: -1
        // becomes four 0xFF bytes.
        uint32_t u = static_cast<uint32_t>(v);
        u32(u);
    }
    void bytes(uint8_t* src, uint32_t k) {
        std::memcpy(p, src, k);
        p += k;
    }
    void mark() {}
};

// Reads fields while they lie inside the given length; fields past it keep
// the values the image already holds.
struct Reader {
    const uint8_t* p;
    uint32_t len;
    uint32_t off = 0;
    // The offset moves on even when a field does not fit, so everything behind the end is skipped
    // too. With 557 bytes, rumble_large at 555 still fits (555 + 2 = 557), while jog_steering at
    // 557 does not.
    bool fits(uint32_t k) const { return off + k <= len; }
    void u8(uint8_t& v) {
        if (fits(1)) v = p[off];
        off += 1;
    }
    void u16(uint16_t& v) {
        if (fits(2)) v = static_cast<uint16_t>(p[off] | (p[off + 1] << 8));
        off += 2;
    }
    void u32(uint32_t& v) {
        if (fits(4))
            v = static_cast<uint32_t>(p[off]) | (static_cast<uint32_t>(p[off + 1]) << 8) |
                (static_cast<uint32_t>(p[off + 2]) << 16) | (static_cast<uint32_t>(p[off + 3]) << 24);
        off += 4;
    }
    void i32(int32_t& v) {
        // Starts from the present value so that a field past the end comes back unchanged.
        uint32_t u = static_cast<uint32_t>(v);
        u32(u);
        v = static_cast<int32_t>(u);
    }
    void bytes(uint8_t* dst, uint32_t k) {
        if (fits(k)) std::memcpy(dst, p + off, k);
        off += k;
    }
    void mark() {}
};

Sizer layout() {
    Sizer s;
    SioImage img{};
    walk(s, img);
    return s;
}

// Only exact lengths pass. Each one lies on a field boundary, so no field is ever cut in half.
bool length_accepted(uint32_t length) {
    return length == kLenCurrent || length == kLenNoLockDevice || length == kLenNoJogcon || length == kLenNoActuators;
}

void capture_slot(SlotImage& d, const McSlotState& s) {
    d.state = s.state;
    d.cmd = s.cmd;
    d.sector = s.sector;
    d.msb = s.sector_msb;
    d.lsb = s.sector_lsb;
    std::memcpy(d.data, s.data, 128);
    d.idx = s.data_idx;
    d.checksum = s.checksum;
    d.flag = s.flag;
}

void apply_slot(McSlotState& d, const SlotImage& s) {
    d.state = s.state;
    d.cmd = s.cmd;
    d.sector = s.sector;
    d.sector_msb = s.msb;
    d.sector_lsb = s.lsb;
    std::memcpy(d.data, s.data, 128);
    d.data_idx = s.idx;
    d.checksum = s.checksum;
    d.flag = s.flag;
}

// Reads the globals without changing them. A field added to walk must be filled here and restored
// in apply, or it would be saved as 0.
void capture(SioImage& s) {
    s.tx = sio_tx_data;
    s.rx = sio_rx_data;
    s.stat = sio_stat;
    s.mode = sio_mode;
    s.ctrl = sio_ctrl;
    s.baud = sio_baud;
    std::memcpy(s.pad_analog, pad_analog, 2);
    s.pad_connected = pad_connected;
    s.pad_state = pad_state;
    s.selected_slot = selected_slot;
    std::memcpy(s.response, pad_response, 8);
    s.response_len = pad_response_len;
    s.response_idx = pad_response_idx;
    s.current_cmd = pad_current_cmd;
    std::memcpy(s.in_config, pad_in_config, 2);
    // Widened with its sign: 0xFF is stored as 0xFFFF and 0x02 as 0x0002.
    for (int p = 0; p < 2; ++p)
        s.type_req[p] = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(pad_type_req[p])));
    s.mc_state = mc_state;
    s.mc_slot = mc_slot;
    s.mc_cmd = mc_cmd;
    s.mc_sector = mc_sector;
    s.mc_msb = mc_sector_msb;
    s.mc_lsb = mc_sector_lsb;
    std::memcpy(s.mc_data, mc_data, 128);
    s.mc_idx = mc_data_idx;
    s.mc_checksum = mc_checksum;
    s.mc_flag = mc_flag;
    capture_slot(s.slots[0], mc_slots[0]);
    capture_slot(s.slots[1], mc_slots[1]);
    s.active_device = active_device;
    s.timing = g_sio_timing_active;
    s.shift_active = sio_shift_active;
    s.shift_byte = sio_shift_byte;
    s.shift_remaining = sio_shift_remaining;
    s.tx_buffered = sio_tx_buffered;
    s.tx_buffer = sio_tx_buffer;
    s.shift_irq_en = sio_shift_ack_irq_en;
    s.buffer_irq_en = sio_tx_buffer_ack_irq_en;
    s.pending_ack = sio_pending_ack;
    s.ack_remaining = sio_ack_remaining;
    s.pending_irq_en = sio_pending_ack_irq_en;
    s.bus_owner = sio_bus_owner;
    s.bus_byte_index = sio_bus_byte_index;
    s.irq_pending = sio_irq_pending;
    s.irq_countdown = sio_irq_countdown;
    s.ack_visible_reads = sio_ack_visible_reads;
    s.irq_source = sio_irq_pending_source;
    s.irq_slot = sio_irq_pending_slot;
    s.irq_delay = sio_irq_pending_delay;
    s.irq_mc_state = sio_irq_pending_mc_state;
    s.irq_byte_seq = sio_irq_pending_byte_seq;
    std::memcpy(s.rumble_map, pad_rumble_map, 12);
    std::memcpy(s.rumble_small, pad_rumble_small, 2);
    std::memcpy(s.rumble_large, pad_rumble_large, 2);
    // The signed steering value is stored as its bit pattern, so -3 becomes 0xFD; apply casts it
    // back.
    for (int p = 0; p < 2; ++p) s.jog_steering[p] = static_cast<uint8_t>(pad_jogcon_last_steering[p]);
    std::memcpy(s.jog_motor, pad_jogcon_motor_command, 2);
    std::memcpy(s.locked, analog_mode_locked, 2);
    std::memcpy(s.analog_device, pad_analog_device, 2);
}

// A data index the card state machine would use next must address the sector.
bool card_index_ok(int32_t state, int32_t idx) {
    // 128 is a valid resting value: it is what the index holds once the whole sector has passed.
    if (idx < 0 || idx > 128) return false;
    // States 10 and 14 use the index on their next byte, and 128 would be masked to 0 there and
    // hit the wrong byte.
    if ((state == 10 || state == 14) && idx > 127) return false;
    return true;
}

// The card state machine's states run from 0 (idle) to 22 (the last end byte).
constexpr int32_t kCardLastState = 22;
// If mc_process_byte gains a state above 22, this limit must rise with it, or a section saved in
// that state is refused.
bool card_state_ok(int32_t state) { return state >= 0 && state <= kCardLastState; }

// Returns the first reason to refuse, or null when the image passes. The controller's response
// length is not tested here; apply deals with it by resetting the exchange.
const char* check(const SioImage& s) {
    if (s.selected_slot > 1) return "selected port out of range";
    for (int p = 0; p < 2; ++p) {
        if (s.pad_analog[p] > 3) return "pad type out of range";
        // Looks at the low byte alone, since that is what apply keeps; 0 to 3 and 0xFF are
        // accepted.
        const uint8_t req = static_cast<uint8_t>(s.type_req[p]);
        if (req > 3 && req != 0xFF) return "pad type request out of range";
    }
    if (s.mc_slot > 1) return "card slot out of range";
    if (!card_state_ok(s.mc_state)) return "card state out of range";
    if (!card_index_ok(s.mc_state, s.mc_idx)) return "card data index out of range";
    for (const SlotImage& slot : s.slots) {
        if (!card_state_ok(slot.state)) return "parked card state out of range";
        if (!card_index_ok(slot.state, slot.idx)) return "parked card data index out of range";
    }
    if (s.active_device < 0 || s.active_device > 2) return "owning device out of range";
    if (s.bus_owner > 3) return "bus owner out of range";
    return nullptr;
}

// Expects an image that passed check and has no way to fail. The length tells which of the last
// fields came from the section and which need defaults.
void apply(const SioImage& s, uint32_t length) {
    sio_tx_data = s.tx;
    sio_rx_data = s.rx;
    sio_stat = s.stat;
    sio_mode = s.mode;
    sio_ctrl = s.ctrl;
    sio_baud = s.baud;
    std::memcpy(pad_analog, s.pad_analog, 2);
    pad_connected = s.pad_connected;
    pad_state = s.pad_state;
    selected_slot = s.selected_slot;
    std::memcpy(pad_response, s.response, 8);
    pad_response_len = s.response_len;
    pad_response_idx = s.response_idx;
    pad_current_cmd = s.current_cmd;
    std::memcpy(pad_in_config, s.in_config, 2);
    for (int p = 0; p < 2; ++p) pad_type_req[p] = static_cast<uint8_t>(s.type_req[p]);
    mc_state = s.mc_state;
    mc_slot = s.mc_slot;
    mc_cmd = s.mc_cmd;
    mc_sector = s.mc_sector;
    mc_sector_msb = s.mc_msb;
    mc_sector_lsb = s.mc_lsb;
    std::memcpy(mc_data, s.mc_data, 128);
    mc_data_idx = s.mc_idx;
    mc_checksum = s.mc_checksum;
    mc_flag = s.mc_flag;
    apply_slot(mc_slots[0], s.slots[0]);
    apply_slot(mc_slots[1], s.slots[1]);
    active_device = s.active_device;
    g_sio_timing_active = s.timing;
    sio_shift_active = s.shift_active;
    sio_shift_byte = s.shift_byte;
    sio_shift_remaining = s.shift_remaining;
    sio_tx_buffered = s.tx_buffered;
    sio_tx_buffer = s.tx_buffer;
    sio_shift_ack_irq_en = s.shift_irq_en;
    sio_tx_buffer_ack_irq_en = s.buffer_irq_en;
    sio_pending_ack = s.pending_ack;
    sio_ack_remaining = s.ack_remaining;
    sio_pending_ack_irq_en = s.pending_irq_en;
    sio_bus_owner = s.bus_owner;
    sio_bus_byte_index = s.bus_byte_index;
    sio_irq_pending = s.irq_pending;
    sio_irq_countdown = s.irq_countdown;
    sio_ack_visible_reads = s.ack_visible_reads;
    sio_irq_pending_source = s.irq_source;
    sio_irq_pending_slot = s.irq_slot;
    sio_irq_pending_delay = s.irq_delay;
    sio_irq_pending_mc_state = s.irq_mc_state;
    sio_irq_pending_byte_seq = s.irq_byte_seq;
    // The trace's own byte number is not stored, so numbering resumes from that of the last
    // scheduled interrupt: the next byte noted gets irq_byte_seq + 1.
    sio_diag_set_seq(s.irq_byte_seq);

    // Not part of the section, so it is derived from the selected port.
    pad_active_logical = selected_slot <= 1 ? static_cast<int32_t>(selected_slot) : -1;
    // The response buffer holds 8 bytes, so an exchange claiming more cannot be continued.
    if (pad_response_len > 8) pad_reset_exchange();

    if (length >= kLenNoJogcon) {
        std::memcpy(pad_rumble_map, s.rumble_map, 12);
        std::memcpy(pad_rumble_small, s.rumble_small, 2);
        std::memcpy(pad_rumble_large, s.rumble_large, 2);
    } else {
        // A 541-byte section has no rumble fields; both ports get a fixed map and zero rumble
        // values so that nothing from before the load lingers.
        for (int p = 0; p < 2; ++p) {
            static const uint8_t kDefaultMap[6] = {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF};
            std::memcpy(pad_rumble_map[p], kDefaultMap, 6);
            pad_rumble_small[p] = 0;
            pad_rumble_large[p] = 0;
        }
    }
    for (int p = 0; p < 2; ++p) {
        if (length >= kLenNoLockDevice) {
            pad_jogcon_last_steering[p] = static_cast<int8_t>(s.jog_steering[p]);
            pad_jogcon_motor_command[p] = s.jog_motor[p];
        } else {
            pad_jogcon_last_steering[p] = 0;
            pad_jogcon_motor_command[p] = 0;
        }
        if (length >= kLenCurrent) {
            // Any non-zero value counts as locked and is stored as 1.
            analog_mode_locked[p] = s.locked[p] != 0;
            // Values other than 2 become 1, so a stored 0 or 7 both load as 1, and check need not
            // test this field.
            pad_analog_device[p] = s.analog_device[p] == 2 ? 2 : 1;
        } else {
            analog_mode_locked[p] = 0;
            // Older sections lack this field, so it is worked out from the pad type. This relies
            // on pad_analog having been restored above.
            pad_analog_device[p] = pad_analog[p] == 2 ? 2 : 1;
        }
    }
}

}  // namespace

// Measured from walk and not taken from kLenCurrent. The two must agree, or sio_snapshot_read
// would refuse what sio_snapshot_write produces.
uint32_t sio_snapshot_bytes() { return layout().off; }

void sio_snapshot_write(uint8_t* buffer) {
    if (!buffer) return;
    SioImage img{};
    capture(img);
    Writer w{buffer};
    walk(w, img);
}

// Tests only for data and a known length. The content is checked in sio_snapshot_read, which can
// still refuse a section that passes here.
int sio_snapshot_validate(const uint8_t* data, uint32_t length) {
    return data && length_accepted(length) ? 1 : 0;
}

// Returns 1 after applying the section, or 0 with a message on stderr and the port state
// unchanged.
int sio_snapshot_read(const uint8_t* data, uint32_t length) {
    if (!sio_snapshot_validate(data, length)) {
        std::fprintf(stderr, "quillomar: serial port snapshot section refused: %s (%u bytes)\n",
                     data ? "unknown length" : "no data", length);
        return 0;
    }
    // Zeroed first, so fields missing from a short section hold 0 when check looks at them.
    SioImage img{};
    Reader r{data, length};
    walk(r, img);
    if (const char* why = check(img)) {
        std::fprintf(stderr, "quillomar: serial port snapshot section refused: %s\n", why);
        return 0;
    }
    apply(img, length);
    return 1;
}

// The output needs room for five values. They are end offsets, so each part starts where the one
// before it ends: the controller part runs from 10 up to 38.
void sio_snapshot_section_ends(uint32_t* out5) {
    if (!out5) return;
    const Sizer s = layout();
    std::memcpy(out5, s.ends, sizeof s.ends);
}
