// The interrupts a run has taken since the last call, one line each, for
// tests that compare two runs of the same guest: the guest clock at the
// delivery, the return address and result registers the guest held, I_STAT
// and the game's word the delivery records. A run whose ring lapped between
// two calls gets an "irq_records_lost" line.
#pragma once

#include <cstdio>
#include <ostream>

#include "runtime/irq/interrupts.h"

namespace test_interrupts {

inline void note_taken(std::ostream& log) {
    static u64 noted = 0;
    const PsxIrqContextRecord* ring = nullptr;
    u64 seq = 0;
    const u32 size = psx_irq_context_ring(&ring, &seq);
    if (seq - noted > size) log << "irq_records_lost " << seq - noted - size << "\n", noted = seq - size;
    char line[96];
    for (; noted < seq; ++noted) {
        const PsxIrqContextRecord& r = ring[noted % size];
        std::snprintf(line, sizeof line, "irq %llu %08X %08X %08X %03X %08X\n", (unsigned long long)r.cycle,
                      r.r31_before, r.r2_before, r.r3_before, r.istat, r.game_word);
        log << line;
    }
}

}  // namespace test_interrupts
