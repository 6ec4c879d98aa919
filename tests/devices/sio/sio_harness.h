// Drives the serial port the way a guest driver does: select a port, write
// each byte, let the shift and acknowledge delays pass, read the answer.
#pragma once

#include <cstdint>
#include <vector>

#include "devices/sio/sio.h"
#include "runtime_doubles.h"

constexpr std::uint32_t SIO_DATA = 0x1F801040, SIO_STAT = 0x1F801044, SIO_MODE = 0x1F801048,
                        SIO_CTRL = 0x1F80104A, SIO_BAUD = 0x1F80104E;

struct Answer {
    std::uint8_t byte;
    bool ack;
    bool operator==(const Answer&) const = default;
};

// Advances device time as the scheduler would.
inline void run_cycles(std::uint32_t n) {
    doubles::cycle += n;
    sio_advance(n);
}

inline void select_port(int port) { sio_write(SIO_CTRL, 0x1003u | (port ? 0x2000u : 0u)); }
inline void deselect() { sio_write(SIO_CTRL, 0x0000); }

// One byte: written, shifted for 1088 cycles, then 170 more for the pulse.
// The acknowledge is taken from status bit 7 and then cleared as a driver does.
inline Answer transfer(std::uint8_t b) {
    sio_write(SIO_DATA, b);
    run_cycles(1088);
    const std::uint8_t rx = static_cast<std::uint8_t>(sio_read(SIO_DATA));
    run_cycles(170);
    const bool ack = (sio_peek_stat() & 0x80) != 0;
    if (ack) sio_write(SIO_CTRL, sio_peek_ctrl() | 0x10);
    return {rx, ack};
}

inline std::vector<Answer> exchange(int port, const std::vector<std::uint8_t>& bytes, bool keep_selected = false) {
    select_port(port);
    std::vector<Answer> out;
    for (std::uint8_t b : bytes) out.push_back(transfer(b));
    if (!keep_selected) deselect();
    return out;
}

inline std::vector<std::uint8_t> bytes_of(const std::vector<Answer>& a) {
    std::vector<std::uint8_t> r;
    for (const Answer& x : a) r.push_back(x.byte);
    return r;
}

inline std::vector<bool> acks_of(const std::vector<Answer>& a) {
    std::vector<bool> r;
    for (const Answer& x : a) r.push_back(x.ack);
    return r;
}

// Every answer acknowledged but the last.
inline std::vector<bool> acked_but_last(std::size_t n) {
    std::vector<bool> r(n, true);
    if (n) r.back() = false;
    return r;
}
