// Test doubles for the guest-core and diagnostics services the serial port
// calls: interrupt raises are recorded, the cycle counter is set by the test.
#pragma once

#include <cstdint>
#include <vector>

struct IrqRaise {
    std::uint32_t line;
    std::uint32_t tag;
    std::uint64_t cycle;
};

struct CardReadSummary {
    std::uint32_t slot, command, sector, checksum, index;
};

namespace doubles {
extern std::vector<IrqRaise> irq_raises;
extern std::vector<CardReadSummary> read_summaries;
extern std::uint64_t cycle;
extern std::uint32_t debug_polls;
void reset();
}  // namespace doubles
