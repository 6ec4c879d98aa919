// Controller protocol behind the two serial-port ports (digital pad, analog
// pad, JogCon, NeGcon) and the pad state interface the host fills each frame.
#include <cstring>

#include "devices/sio/sio.h"
#include "devices/sio/sio_state.h"

// Step of the exchange that pad_process_byte dispatches on: 0 waits for the address byte 0x01, 1
// expects the command byte, 2 sends the rest of pad_response one byte at a time. end_and_answer
// takes it back to 0.
uint32_t pad_state;
uint8_t pad_current_cmd;
uint8_t pad_response[8];
uint8_t pad_response_len;
// Index of the next reply byte to send. It starts at 1 because byte 0 already goes out in answer
// to the command byte.
uint8_t pad_response_idx;
// Port latched from selected_slot when the address byte is accepted, so the rest of the exchange
// stays with that port.
int32_t pad_active_logical;
uint8_t pad_analog[2];
// Type that command 0x44 goes back to when it switches analog on: 1 for analog, 2 for JogCon.
uint8_t pad_analog_device[2] = {1, 1};
// Bits are active low, so 0xFFFF means that nothing is pressed.
uint16_t pad_buttons[2] = {0xFFFF, 0xFFFF};
uint8_t pad_stick[2][4] = {{0x80, 0x80, 0x80, 0x80}, {0x80, 0x80, 0x80, 0x80}};
uint8_t pad_negcon_analog[2][3];
// Bit p stands for port p.
uint8_t pad_connected;
uint8_t pad_supports_config[2] = {1, 1};
uint8_t pad_in_config[2];
uint8_t analog_mode_locked[2];
// Type the host has asked for but which is not applied yet; 0xFF means that no request is waiting.
uint8_t pad_type_req[2] = {0xFF, 0xFF};
// Entry n tells what byte n + 2 of a 0x42 poll drives: 0 is the small motor, 1 the large one.
// Other values, such as the initial 0xFF, drive nothing.
uint8_t pad_rumble_map[2][6] = {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
uint8_t pad_rumble_small[2];
uint8_t pad_rumble_large[2];
uint8_t pad_jogcon_motor_command[2];
int8_t pad_jogcon_last_steering[2];
int32_t g_pad_legacy_cfg;
int32_t sio_multitap_analog_hack;

namespace {

constexpr uint8_t TYPE_DIGITAL = 0, TYPE_ANALOG = 1, TYPE_JOGCON = 2, TYPE_NEGCON = 3;

bool valid_port(int p) { return p == 0 || p == 1; }

void clear_actuators(int p) {
    pad_in_config[p] = 0;
    analog_mode_locked[p] = 0;
    std::memset(pad_rumble_map[p], 0xFF, 6);
    pad_rumble_small[p] = 0;
    pad_rumble_large[p] = 0;
}

// Type change bookkeeping shared by the host setters and the pending request.
void change_type(int p, uint8_t t) {
    const uint8_t cur = pad_analog[p];
    // Setting the type a port already has keeps its steering history and motor command.
    if (t != cur) {
        pad_jogcon_last_steering[p] = 0;
        pad_jogcon_motor_command[p] = 0;
    }
    // Runs when exactly one of the two types is NeGcon. Analog to NeGcon clears the config mode,
    // lock and rumble state, while analog to JogCon keeps them.
    if ((cur == TYPE_NEGCON) != (t == TYPE_NEGCON)) clear_actuators(p);
    if (t == TYPE_ANALOG || t == TYPE_JOGCON) pad_analog_device[p] = t;
    pad_analog[p] = t;
    // A type set directly replaces a request that is still waiting.
    pad_type_req[p] = 0xFF;
}

void apply_type_request(int p) {
    const uint8_t r = pad_type_req[p];
    // In config mode the request stays stored and is tried again at a later address byte, so the
    // type does not change under a running configuration.
    if (r == 0xFF || pad_in_config[p]) return;
    // The lock holds back changes among digital, analog and JogCon, but not those into or out of
    // NeGcon. On a locked analog pad, a request for 0 compares false == false and waits; a request
    // for 3 compares false == true and goes through.
    if (analog_mode_locked[p] && ((pad_analog[p] == TYPE_NEGCON) == (r == TYPE_NEGCON))) return;
    change_type(p, r);
}

void answer(uint8_t byte, bool ack) {
    sio_rx_data = byte;
    sio_stat |= SIO_STAT_TX_READY | SIO_STAT_RX_PENDING | SIO_STAT_TX_IDLE;
    if (ack) sio_stat |= SIO_STAT_ACK;
}

void end_and_answer(uint8_t byte) {
    // The last byte of an exchange carries no acknowledge, which tells the sender that nothing
    // follows. The reset leaves sio_rx_data and pad_response alone.
    pad_reset_exchange();
    answer(byte, false);
}

void set_reply(const uint8_t (&r)[8], uint8_t len) {
    std::memcpy(pad_response, r, 8);
    pad_response_len = len;
}

void put_buttons(int p) {
    // Low byte first: 0xBFFF is sent as 0xFF, then 0xBF.
    pad_response[2] = static_cast<uint8_t>(pad_buttons[p]);
    pad_response[3] = static_cast<uint8_t>(pad_buttons[p] >> 8);
}

void put_sticks(int p) {
    // The right stick is sent before the left one, while pad_stick stores left x, left y, right x,
    // right y.
    pad_response[4] = pad_stick[p][2];
    pad_response[5] = pad_stick[p][3];
    pad_response[6] = pad_stick[p][0];
    pad_response[7] = pad_stick[p][1];
}

void start_reply(uint8_t len) {
    pad_response_len = len;
    pad_state = 2;
    // Byte 0 leaves at once, so it must be in pad_response before this call. Later bytes may still
    // be patched by reply_byte until their turn comes.
    answer(pad_response[0], true);
}

void command_byte(uint8_t b) {
    pad_current_cmd = b;
    pad_response_idx = 1;
    const int p = pad_active_logical;
    // The host can disconnect the pad between the address byte and the command byte, so the
    // connection is tested again here.
    if (!valid_port(p) || !(pad_connected & (1u << p))) {
        end_and_answer(0xFF);
        return;
    }
    const uint8_t t = pad_analog[p];
    const bool c = pad_in_config[p] != 0;
    // The low digit counts 16-bit units after the 0x5A byte: 0x41 has one, giving a 4-byte reply,
    // and 0x73 has three, giving 8 bytes. Config mode hides the real type behind 0xF3.
    const uint8_t id = c ? 0xF3 : t == TYPE_DIGITAL ? 0x41 : t == TYPE_ANALOG ? 0x73 : 0xE3;

    // A NeGcon answers polls alone. Any other command gets the id byte without acknowledge, so the
    // exchange ends there and config mode cannot be entered.
    if (t == TYPE_NEGCON) {
        pad_response[0] = 0x23;
        pad_response[1] = 0x5A;
        put_buttons(p);
        pad_response[4] = pad_stick[p][0];
        pad_response[5] = pad_negcon_analog[p][0];
        pad_response[6] = pad_negcon_analog[p][1];
        pad_response[7] = pad_negcon_analog[p][2];
        if (b == 0x42) {
            start_reply(8);
        } else {
            end_and_answer(0x23);
        }
        return;
    }
    if (b == 0x42) {
        pad_response[0] = id;
        pad_response[1] = 0x5A;
        put_buttons(p);
        // A digital pad in config mode skips this branch and sends the 8-byte form with sticks, to
        // match the three units announced by id 0xF3.
        if (t == TYPE_DIGITAL && !c) {
            start_reply(4);
        } else if (t == TYPE_JOGCON) {
            // Besides filling the reply, this stores the steering position that the next poll is
            // compared with, so it must run once per poll.
            pad_fill_jogcon_poll(p, id);
            start_reply(8);
        } else {
            put_sticks(p);
            start_reply(8);
        }
        return;
    }
    // The reply shows the mode in force before the command. Whether config mode is entered or left
    // is settled later, when reply_byte receives byte 2.
    if (b == 0x43 && pad_supports_config[p]) {
        if (g_pad_legacy_cfg) {
            set_reply({0xF3, 0x5A, 0, 0, 0, 0, 0, 0}, 8);
            start_reply(8);
            return;
        }
        pad_response[0] = id;
        pad_response[1] = 0x5A;
        if (c) {
            std::memset(pad_response + 2, 0, 6);
            start_reply(8);
        } else if (t == TYPE_DIGITAL) {
            put_buttons(p);
            start_reply(4);
        } else if (t == TYPE_ANALOG) {
            put_buttons(p);
            put_sticks(p);
            start_reply(8);
        } else {
            pad_fill_jogcon_poll(p, id);
            start_reply(8);
        }
        return;
    }
    // Command 0x43 lands here too when the pad cannot be configured, because the test above fails
    // for it.
    if (!pad_supports_config[p]) {
        end_and_answer(0xFF);
        return;
    }
    const uint8_t a = t != TYPE_DIGITAL ? 0x01 : 0x00;
    // In legacy mode these queries are answered without entering config mode first, and 0x44 and
    // 0x4F are refused by the default case.
    if (g_pad_legacy_cfg) {
        switch (b) {
        case 0x45: set_reply({0xF3, 0x5A, 0x03, 0x02, a, 0x02, 0x01, 0x00}, 8); break;
        case 0x46: set_reply({0xF3, 0x5A, 0x00, 0x00, 0x01, 0x02, 0x00, 0x0A}, 8); break;
        case 0x47: set_reply({0xF3, 0x5A, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00}, 8); break;
        case 0x4C: set_reply({0xF3, 0x5A, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00}, 8); break;
        case 0x4D: set_reply({0xF3, 0x5A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 8); break;
        default: end_and_answer(0xFF); return;
        }
        start_reply(8);
        return;
    }
    if (!c) {
        end_and_answer(0xFF);
        return;
    }
    const bool jog = t == TYPE_JOGCON;
    switch (b) {
    case 0x44:
    case 0x4F: set_reply({0xF3, 0x5A, 0, 0, 0, 0, 0, 0}, 8); break;
    case 0x45:
        if (jog) set_reply({0xF3, 0x5A, 0x01, 0x02, 0x01, 0x01, 0x01, 0x00}, 8);
        else set_reply({0xF3, 0x5A, 0x03, 0x02, a, 0x02, 0x01, 0x00}, 8);
        break;
    case 0x46:
        // Zeros are placeholders: reply_byte fills bytes 4 to 7 once the argument in byte 2 is
        // known.
        if (jog) set_reply({0xF3, 0x5A, 0, 0, 0, 0, 0, 0}, 8);
        else set_reply({0xF3, 0x5A, 0x00, 0x00, 0x01, 0x02, 0x00, 0x0A}, 8);
        break;
    case 0x47: set_reply({0xF3, 0x5A, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00}, 8); break;
    case 0x4C:
        if (jog) set_reply({0xF3, 0x5A, 0, 0, 0, 0, 0, 0}, 8);
        else set_reply({0xF3, 0x5A, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00}, 8);
        break;
    case 0x4D:
        pad_response[0] = 0xF3;
        pad_response[1] = 0x5A;
        // The reply carries a copy of the old map. reply_byte overwrites pad_rumble_map while this
        // reply is being sent, so the copy is what keeps the old values intact.
        std::memcpy(pad_response + 2, pad_rumble_map[p], 6);
        break;
    default: end_and_answer(0xFF); return;
    }
    start_reply(8);
}

void reply_byte(uint8_t b) {
    // The incoming byte b at position i takes effect before reply byte i is picked, so the steps
    // below can still change what is sent later in the same exchange.
    const uint32_t i = pad_response_idx;
    int p = pad_active_logical >= 0 ? pad_active_logical : static_cast<int>(selected_slot);
    if (!valid_port(p)) {
        end_and_answer(0xFF);
        return;
    }
    const uint8_t t = pad_analog[p];
    const uint8_t cmd = pad_current_cmd;
    // Byte 2 selects a page of the JogCon answer. Bytes 4 to 7 have not been sent yet, so patching
    // them now still reaches the receiver. A value that is not listed leaves the prepared zeros
    // for 0x46 and 0x4C.
    if (t == TYPE_JOGCON && i == 2) {
        if (cmd == 0x46) {
            if (b == 0x01) std::memcpy(pad_response + 4, "\x01\x01\x01\x14", 4);
            else if (b == 0x00) std::memcpy(pad_response + 4, "\x01\x02\x00\x0A", 4);
        } else if (cmd == 0x47 && b != 0) {
            std::memset(pad_response + 4, 0, 4);
        } else if (cmd == 0x4C) {
            if (b == 0x01) pad_response[4] = 0x03;
            else if (b == 0x00) pad_response[5] = 0x04;
        }
    }
    if (cmd == 0x42 && t != TYPE_NEGCON && i >= 2 && i <= 7) {
        // Poll byte 2 uses map entry 0. With a map starting 0x00, 0x01, byte 2 sets the small
        // motor and byte 3 the large one.
        const uint8_t m = pad_rumble_map[p][i - 2];
        // A JogCon keeps the upper four bits as its motor command: 0x31 is stored as 3 and comes
        // back as 0x30 in the status byte of the next poll.
        if (t == TYPE_JOGCON && m == 0) pad_jogcon_motor_command[p] = static_cast<uint8_t>(b >> 4);
        else if (m == 0) pad_rumble_small[p] = b;
        else if (m == 1) pad_rumble_large[p] = b;
    }
    if (cmd == 0x4D && i >= 2 && i <= 7) pad_rumble_map[p][i - 2] = b;
    // Legacy mode leaves config mode, analog switching and the lock untouched by pad commands.
    if (!g_pad_legacy_cfg && pad_active_logical >= 0) {
        if (cmd == 0x43 && i == 2) {
            // Any value other than 0x01 leaves config mode. The change shows from the next command
            // on, whose id is then 0xF3 or the normal one.
            pad_in_config[p] = b == 0x01 ? 1 : 0;
        } else if (cmd == 0x44 && i == 2) {
            // A pad last used as JogCon becomes a JogCon again here, not a plain analog pad. A
            // waiting host request is dropped, so it cannot undo the mode just chosen.
            pad_analog[p] = b == 0x01 ? pad_analog_device[p] : TYPE_DIGITAL;
            pad_type_req[p] = 0xFF;
        } else if (cmd == 0x44 && i == 3) {
            if (b == 0x02) analog_mode_locked[p] = 0;
            else if (b == 0x03) analog_mode_locked[p] = 1;
        }
    }
    if (i < pad_response_len && i < 8) {
        const uint8_t out = pad_response[i];
        pad_response_idx = static_cast<uint8_t>(i + 1);
        // With length 4, bytes 1 and 2 are acknowledged; at i = 3 the test 4 >= 4 holds and byte 3
        // closes the exchange.
        if (i + 1 >= pad_response_len) end_and_answer(out);
        else answer(out, true);
    } else {
        end_and_answer(0xFF);
    }
}

}  // namespace

// Ends the current exchange but keeps config mode, lock and rumble map, because a configuration
// sequence spans several exchanges.
void pad_reset_exchange() {
    pad_state = 0;
    pad_response_len = 0;
    pad_response_idx = 0;
    pad_current_cmd = 0;
}

void pad_init_state() {
    pad_reset_exchange();
    std::memset(pad_response, 0, sizeof pad_response);
    pad_active_logical = 0;
    for (int p = 0; p < 2; ++p) {
        std::memset(pad_rumble_map[p], 0xFF, 6);
        pad_rumble_small[p] = 0;
        pad_rumble_large[p] = 0;
        pad_jogcon_last_steering[p] = 0;
        pad_jogcon_motor_command[p] = 0;
        std::memset(pad_negcon_analog[p], 0, 3);
        pad_analog_device[p] = 1;
        pad_buttons[p] = 0xFFFF;
        pad_analog[p] = TYPE_DIGITAL;
        std::memset(pad_stick[p], 0x80, 4);
        pad_in_config[p] = 0;
        pad_type_req[p] = 0xFF;
        analog_mode_locked[p] = 0;
        pad_supports_config[p] = 1;
    }
    // Both ports start out empty, so the host must connect a pad before any address byte is
    // acknowledged.
    pad_connected = 0;
}

void pad_fill_jogcon_poll(int port, uint8_t id) {
    if (!valid_port(port)) return;
    // Moves the centre from 0x80 to 0 as a signed value: 0x80 gives 0, 0xFF gives 127 and 0x00
    // gives -128.
    const int8_t s = static_cast<int8_t>(static_cast<uint8_t>(pad_stick[port][0] - 0x80));
    const int8_t prev = pad_jogcon_last_steering[port];
    uint8_t status = static_cast<uint8_t>(pad_jogcon_motor_command[port] << 4);
    // Bits 0 and 1 give the direction turned since the last poll; both stay clear if the position
    // is unchanged.
    if (s > prev) status |= 1;
    if (s < prev) status |= 2;
    pad_response[0] = id;
    pad_response[1] = 0x5A;
    put_buttons(port);
    pad_response[4] = static_cast<uint8_t>(s);
    // Sign extension, so that bytes 4 and 5 form a 16-bit value, low byte first: -3 is sent as
    // 0xFD, 0xFF.
    pad_response[5] = s < 0 ? 0xFF : 0x00;
    pad_response[6] = status;
    pad_response[7] = 0x00;
    pad_jogcon_last_steering[port] = s;
}

void pad_process_byte(uint8_t b) {
    switch (pad_state) {
    case 0:
        // Waiting type changes are taken between exchanges, so a reply under way keeps one id and
        // layout. This happens for both ports on any byte that arrives in state 0, even one that
        // is not for a pad.
        apply_type_request(0);
        apply_type_request(1);
        // The slot range is tested before the shift and before the slot is kept as an array index.
        // Without an acknowledge the state stays 0.
        if (b == 0x01 && selected_slot <= 1 && (pad_connected & (1u << selected_slot))) {
            pad_active_logical = static_cast<int32_t>(selected_slot);
            pad_state = 1;
            answer(0xFF, true);
        } else {
            answer(0xFF, false);
        }
        break;
    case 1: command_byte(b); break;
    case 2: reply_byte(b); break;
    default: end_and_answer(0xFF); break;
    }
}

// ---- host interface ------------------------------------------------------------

void sio_set_pad_connected(int p, int connected) {
    if (!valid_port(p)) return;
    if (connected) {
        pad_connected |= static_cast<uint8_t>(1u << p);
    } else {
        // Unplugging stops the motors and drops the JogCon history, but the type, lock, rumble map
        // and config mode remain for the next connect.
        pad_connected &= static_cast<uint8_t>(~(1u << p));
        pad_rumble_small[p] = 0;
        pad_rumble_large[p] = 0;
        pad_jogcon_last_steering[p] = 0;
        pad_jogcon_motor_command[p] = 0;
    }
}

void sio_connect_pad(int p) {
    if (valid_port(p)) pad_connected |= static_cast<uint8_t>(1u << p);
}

void sio_set_pad_config_capable(int p, int capable) {
    if (!valid_port(p)) return;
    pad_supports_config[p] = capable != 0;
    // Without support, 0x43 is refused, so a pad left in config mode would have no command to get
    // out of it.
    if (!capable) {
        pad_in_config[p] = 0;
        pad_rumble_small[p] = 0;
        pad_rumble_large[p] = 0;
    }
}

void sio_set_pad_state_slot(int p, uint16_t buttons) {
    if (valid_port(p)) pad_buttons[p] = buttons;
}

void sio_set_pad_state(uint16_t buttons) { pad_buttons[0] = buttons; }

void sio_set_pad_sticks(int p, uint8_t lx, uint8_t ly, uint8_t rx, uint8_t ry) {
    if (!valid_port(p)) return;
    pad_stick[p][0] = lx;
    pad_stick[p][1] = ly;
    pad_stick[p][2] = rx;
    pad_stick[p][3] = ry;
}

void sio_set_pad_negcon(int p, uint8_t a, uint8_t b, uint8_t c) {
    if (!valid_port(p)) return;
    pad_negcon_analog[p][0] = a;
    pad_negcon_analog[p][1] = b;
    pad_negcon_analog[p][2] = c;
}

void sio_set_pad_analog(int p, int analog, uint8_t lx, uint8_t ly, uint8_t rx, uint8_t ry) {
    if (!valid_port(p)) return;
    // This takes effect at once, regardless of lock and config mode; sio_request_pad_type is the
    // variant that respects both.
    const uint8_t neu = analog ? TYPE_ANALOG : TYPE_DIGITAL;
    const uint8_t cur = pad_analog[p];
    if (neu != cur) {
        pad_jogcon_last_steering[p] = 0;
        pad_jogcon_motor_command[p] = 0;
        // The new type here is digital or analog, so the NeGcon boundary is crossed only when
        // leaving NeGcon.
        if (cur == TYPE_NEGCON) clear_actuators(p);
    }
    if (analog) pad_analog_device[p] = 1;
    pad_analog[p] = neu;
    pad_type_req[p] = 0xFF;
    sio_set_pad_sticks(p, lx, ly, rx, ry);
}

void sio_set_pad_type(int p, int type, uint8_t lx, uint8_t ly, uint8_t rx, uint8_t ry) {
    if (!valid_port(p)) return;
    // Out-of-range types fall back to digital: both -1 and 4 become 0.
    const uint8_t t = (type >= 0 && type < 4) ? static_cast<uint8_t>(type) : TYPE_DIGITAL;
    if (t == TYPE_JOGCON) pad_supports_config[p] = 1;
    change_type(p, t);
    sio_set_pad_sticks(p, lx, ly, rx, ry);
}

void sio_request_pad_type(int p, int type) {
    if (!valid_port(p)) return;
    const uint8_t t = (type >= 0 && type < 4) ? static_cast<uint8_t>(type) : TYPE_DIGITAL;
    if (t == TYPE_JOGCON) pad_supports_config[p] = 1;
    // Asking for the current type cancels a request that is still waiting.
    pad_type_req[p] = t == pad_analog[p] ? 0xFF : t;
}

void sio_set_legacy_cfg(int on) {
    g_pad_legacy_cfg = on != 0;
    // Legacy mode has no pad command that clears this flag, so it is cleared on every call, in
    // both directions.
    pad_in_config[0] = 0;
    pad_in_config[1] = 0;
}

void sio_set_multitap(int) {}
void sio_set_multitap_port(int) {}
void sio_set_multitap_analog(int on) { sio_multitap_analog_hack = on != 0; }

void sio_netplay_canonicalize_session_pads() {
    pad_reset_exchange();
    std::memset(pad_response, 0, sizeof pad_response);
    selected_slot = 0;
    pad_active_logical = 0;
    // Releases the bus so that the next byte is routed as an address again. A memory card that
    // holds the bus is left in place.
    if (active_device == SIO_DEV_PAD) active_device = SIO_DEV_NONE;
    for (int p = 0; p < 2; ++p) {
        std::memset(pad_stick[p], 0x80, 4);
        pad_buttons[p] = 0xFFFF;
        pad_supports_config[p] = 1;
        pad_analog_device[p] = 1;
        // The old type is tested before it is overwritten below.
        if (pad_analog[p] != TYPE_DIGITAL) {
            pad_jogcon_last_steering[p] = 0;
            pad_jogcon_motor_command[p] = 0;
        }
        pad_analog[p] = TYPE_DIGITAL;
        clear_actuators(p);
        pad_type_req[p] = 0xFF;
    }
    pad_connected |= 0x03;
}

int sio_get_pad_connected(int p) { return valid_port(p) && (pad_connected & (1u << p)) ? 1 : 0; }
int sio_get_pad_analog(int p) { return valid_port(p) ? pad_analog[p] : 0; }
int sio_get_pad_mode_locked(int p) { return valid_port(p) ? analog_mode_locked[p] : 0; }
uint16_t sio_get_pad_buttons() { return pad_buttons[0]; }
uint16_t sio_get_pad_buttons_slot(int p) { return valid_port(p) ? pad_buttons[p] : 0xFFFF; }

void sio_get_pad_sticks(int p, uint8_t* out4) {
    // A null pointer is ignored, and an invalid port reads as centred sticks.
    if (!out4) return;
    if (valid_port(p)) std::memcpy(out4, pad_stick[p], 4);
    else std::memset(out4, 0x80, 4);
}

void sio_get_pad_negcon(int p, uint8_t* out3) {
    if (!out3) return;
    if (valid_port(p)) std::memcpy(out3, pad_negcon_analog[p], 3);
    else std::memset(out3, 0, 3);
}

int sio_get_pad_rumble(int p, uint8_t* small_out, uint8_t* large_out) {
    uint8_t s = 0, l = 0;
    // A disconnected port reports both motors at rest. Either output pointer may be null; the
    // return value is the small motor.
    if (valid_port(p) && (pad_connected & (1u << p))) {
        s = pad_rumble_small[p];
        l = pad_rumble_large[p];
    }
    if (small_out) *small_out = s;
    if (large_out) *large_out = l;
    return s;
}

int sio_get_legacy_cfg() { return g_pad_legacy_cfg; }
int sio_get_multitap() { return 0; }
int sio_get_multitap_port() { return 0; }
int sio_pad_on_multitap(int) { return 0; }
int sio_get_multitap_analog() { return sio_multitap_analog_hack; }
