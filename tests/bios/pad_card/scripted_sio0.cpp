/*
 * Stands in for the port's register functions and plays back one script at a time. A write to the
 * data register picks the answer by the number of bytes sent so far and starts a countdown;
 * sio_advance runs it down, makes the answer readable and raises interrupt 7, upon which the
 * driver sends its next byte. All state is global, so load must come before each transfer. It does
 * not touch g_end_byte_at_once, which keeps its value from one script to the next.
 */
#include "scripted_sio0.h"

#include "runtime/irq/interrupts.h"

namespace scripted_sio0 {

std::vector<std::uint8_t> g_sent;
std::vector<std::uint16_t> g_control;
std::uint32_t g_data_reads = 0;
bool g_end_byte_at_once = false;

namespace {

constexpr std::int64_t kByteCycles = 1258;  // shift time and acknowledge delay of one byte

Script s_script;
std::uint8_t s_rx = 0xFF;
bool s_rx_pending = false;
// Any negative value means that no byte is in flight.
std::int64_t s_countdown = -1;  // cycles until the answer of the byte in flight
bool s_ack = false;
std::uint16_t s_control = 0;

}  // namespace

void load(const Script& s) {
    s_script = s;
    g_sent.clear();
    g_control.clear();
    g_data_reads = 0;
    s_rx = 0xFF;
    s_rx_pending = false;
    s_countdown = -1;
    s_ack = false;
    s_control = 0;
}

std::uint8_t frame_checksum(std::uint32_t sector, const std::vector<std::uint8_t>& data) {
    std::uint8_t x = (std::uint8_t)((sector >> 8) ^ sector);
    for (std::uint8_t b : data) x ^= b;
    return x;
}

Script read_script(std::uint32_t sector, const std::vector<std::uint8_t>& data, std::uint8_t flag) {
    Script s;
    s.answers = {0xFF, flag, 0x5A, 0x5D, 0x00, 0x00, 0x5C, 0x5D, (std::uint8_t)(sector >> 8), (std::uint8_t)sector};
    for (std::uint8_t b : data) s.answers.push_back(b);
    s.answers.push_back(frame_checksum(sector, data));
    s.answers.push_back(0x47);
    return s;
}

Script write_script(std::uint8_t flag) {
    Script s;
    s.answers = {0xFF, flag, 0x5A, 0x5D, 0x00};
    for (int i = 0; i < 130; ++i) s.answers.push_back(0x00);  // answers to the low byte, the data, the checksum
    s.answers.push_back(0x5C);
    s.answers.push_back(0x5D);
    s.answers.push_back(0x47);
    return s;
}

Script info_script(std::uint8_t flag) {
    Script s;
    s.answers = {0xFF, flag, 0x5A, 0x04};
    return s;
}

}  // namespace scripted_sio0

using namespace scripted_sio0;

std::uint32_t sio_read(std::uint32_t address) {
    switch (address & 0xFu) {
    case 0x0:
        ++g_data_reads;
        s_rx_pending = false;
        return s_rx;
    // Bits 0 and 2, ready to send, are always set; bit 1 shows an answer not yet read.
    case 0x4: return 0x0005u | (s_rx_pending ? 0x0002u : 0u);
    case 0xA: return s_control;
    default: return 0;
    }
}

void sio_write(std::uint32_t address, std::uint32_t value) {
    if ((address & 0xFu) == 0xA) {
        s_control = (std::uint16_t)value;
        g_control.push_back(s_control);
        return;
    }
    if ((address & 0xFu) != 0x0) return;
    // Taken before the push, so that byte i meets answer i.
    const std::size_t i = g_sent.size();
    g_sent.push_back((std::uint8_t)value);
    // A byte past the script gets no answer and no acknowledge, as a silent card.
    if (i >= s_script.answers.size()) return;
    s_rx = s_script.answers[i];
    s_rx_pending = false;
    // The last answer raises no interrupt: of a read's 140 answers, number 139 has to be polled
    // for.
    s_ack = i + 1 < s_script.answers.size();
    s_countdown = kByteCycles;
    if (!s_ack && g_end_byte_at_once) {
        s_rx_pending = true;
        s_countdown = -1;
    }
}

void sio_advance(std::uint32_t cycles) {
    if (s_countdown < 0) return;
    s_countdown -= cycles;
    if (s_countdown > 0) return;
    s_countdown = -1;
    s_rx_pending = true;
    if (s_ack) psx_irq_raise(7, 0);
}

std::uint32_t sio_cycles_to_irq(std::uint32_t imask) {
    // All ones means that no interrupt is to be expected.
    if (s_countdown < 0 || !(imask & 0x80u)) return 0xFFFFFFFFu;
    return s_countdown > 0 ? (std::uint32_t)s_countdown : 1u;
}

int sio_step_is_idle() { return s_countdown < 0; }
