// A scripted serial port 0 for the card driver's tests: in place of the real
// port and cards it answers each byte sent with the next byte of a script
// (answers a real card never gives included), raises the acknowledge
// interrupt 1258 cycles later for every byte but the last, and records what
// was sent and written to the control register.
#pragma once

#include <cstdint>
#include <vector>

namespace scripted_sio0 {

struct Script {
    std::vector<std::uint8_t> answers;  // answers[i]: the card's answer to the i-th byte sent
};

void load(const Script& s);
extern std::vector<std::uint8_t> g_sent;      // bytes sent, in order
extern std::vector<std::uint16_t> g_control;  // values written to the control register
extern std::uint32_t g_data_reads;             // reads of the data register
// When set, the last answer (the polled end byte) is there at once, so that a
// poll for it ends at its first read whatever the timing.
extern bool g_end_byte_at_once;

// The scripts of a well-behaved card (the tests then spoil single bytes).
std::uint8_t frame_checksum(std::uint32_t sector, const std::vector<std::uint8_t>& data);
Script read_script(std::uint32_t sector, const std::vector<std::uint8_t>& data, std::uint8_t flag);
Script write_script(std::uint8_t flag);
Script info_script(std::uint8_t flag);

// Answer positions that the transfers check.
constexpr std::uint32_t kRead5A = 2, kRead5D = 3, kRead5C = 6, kRead5D2 = 7, kReadHigh = 8, kReadLow = 9,
                        kReadChecksum = 138, kReadEnd = 139;
constexpr std::uint32_t kWrite5A = 2, kWrite5D = 3, kWrite5C = 135, kWrite5D2 = 136, kWriteEnd = 137;
constexpr std::uint32_t kWriteChecksumSent = 134;  // index of the checksum among the bytes sent

}  // namespace scripted_sio0
