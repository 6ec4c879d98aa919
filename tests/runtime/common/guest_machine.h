// A console for guest test programs: the real memory map with the real devices
// behind it (DMA, MDEC, SPU, serial port, CD-ROM controller), the built-in BIOS
// backend's dispatcher and the interpreter. A cross-compiled PS-X EXE is loaded
// into RAM and its main runs until it returns; results are read back from RAM.
// Interrupts stay disabled, so programs poll the device registers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/cpu/cpu_state.h"

namespace guest_machine {

class GuestMachine : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    // RAM cleared, clock, interrupts and devices reset; `disc` (empty: none)
    // in the CD-ROM drive.
    void reset(const std::string& disc = "");
    // Loads the program and runs its main(0, 0) to its return; returns v0
    // (0 when the file is no PS-X EXE that fits).
    u32 run(const std::string& exe_path);

    u32 ram32(u32 a) const;
    u16 ram16(u32 a) const;
    u8 ram8(u32 a) const;
    void poke32(u32 a, u32 v);
    void poke_words(u32 a, const std::vector<u32>& words);
    std::vector<u8> ram_bytes(u32 a, u32 n) const;

    CPUState ctx{};
};

}  // namespace guest_machine
