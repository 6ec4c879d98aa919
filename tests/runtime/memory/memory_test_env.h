// Fixture of the memory tests: the real memory map behind a fresh context, and
// doubles for the neighbours whose behaviour a case needs to set or observe.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/cpu/cpu_state.h"

namespace memory_test {

struct Doubles {
    std::vector<u32> advances;  // every advance the devices were stepped by (seen by the serial port)
    std::vector<std::pair<u64, u32>> samples;  // (cycle, periods) given to the cycle sampler
    // Stores told to the diagnostics' watches, in call order: {'P', addr, size, pc}
    // for the parity trace, {'C', addr, value, size} for the card data-write watch.
    std::vector<std::vector<u32>> store_notes;
    // Device steps in the order the devices saw them: {'S' or 'C', cycles, root
    // counter 0's value, I_STAT, DMA channel 4's CHCR} at the serial port's and
    // the CD-ROM drive's steps.
    std::vector<std::vector<u32>> steps;
    void (*on_advance)() = nullptr;  // run at each advance, after its note (a case's change of the run state)
};
extern Doubles g_doubles;

class MemoryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void reset();
    CPUState ctx{};
    std::string dir_, old_dir_;
};

void sample_hook(u64 cycle, u32 periods);

// Places the interrupt layer's next VBlank `cycles` ahead (a whole frame for
// 0xFFFFFFFF, farther than any other event of these tests).
void set_vblank_in(u32 cycles);

}  // namespace memory_test
