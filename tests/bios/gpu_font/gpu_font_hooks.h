// The GPU and font tests' hooks into the core: every 32-bit write to GP0,
// GP1 and the DMA registers of channel 2 (with DPCR and DICR) recorded in
// order, the GPUSTAT reads counted, the expansion-2 bytes recorded, and the
// block-end poll that can leave the running routine at a chosen block end
// (as tests/bios/machine_hooks.cpp).
#pragma once

#include <string>
#include <vector>

#include "bios/bios_machine.h"

namespace bios_test {

struct IoWrite {
    u32 address, value;
    bool operator==(const IoWrite&) const = default;
};
extern std::vector<IoWrite> g_io_writes;
extern u64 g_gpustat_reads;
// What went out on the DUART (the TTY device of standard output, started by
// C(12h)); LF goes out as CR.
std::string duart_text();

constexpr u32 kGp0 = 0x1F801810u, kGp1 = 0x1F801814u, kMadr = 0x1F8010A0u, kBcr = 0x1F8010A4u,
              kChcr = 0x1F8010A8u, kDpcr = 0x1F8010F0u, kDicr = 0x1F8010F4u;

}  // namespace bios_test
