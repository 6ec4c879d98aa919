// The BIOS test machine with the boot shell in RAM: the shell image (0x13D44
// bytes at ROM 0xBFC0A500) copied to 0x80030000 as the launch copies it, its
// zero-initialised data (up to 0x80045088) clear. Routines are called at their
// RAM addresses, which the dispatcher maps to the translated shell.
#pragma once

#include <vector>

#include "bios/bios_machine.h"

namespace bios_test {

constexpr u32 kShellRam = 0x80030000u;
constexpr u32 kShellSize = 0x13D44u;

// Shell routines by guest address.
constexpr u32 kCosineBuild = 0x800313CCu;
constexpr u32 kCosineLookup = 0x80031E54u;
constexpr u32 kRotation = 0x80031EC0u;
constexpr u32 kMatrixProduct = 0x80031FA8u;
constexpr u32 kMatrixScale = 0x80032328u;
constexpr u32 kTransform = 0x80032470u;
constexpr u32 kThirdComponent = 0x800325B0u;
constexpr u32 kDivide = 0x80032620u;
constexpr u32 kPointOutput = 0x80031BDCu;
constexpr u32 kTweenRestart = 0x80031C10u;
constexpr u32 kColourBlend = 0x80031DC8u;
constexpr u32 kOrientation = 0x80031724u;
constexpr u32 kCompare = 0x80031788u;
constexpr u32 kSort = 0x8003186Cu;
constexpr u32 kOutline = 0x800319ACu;

constexpr u32 kCosineTable = 0x80044598u;
constexpr u32 kOutlinePivot = 0x80044DA0u;
constexpr u32 kTweenRecords = 0x80043C74u;
constexpr u32 kTweenFrameStep = 0x80044DD4u;

class ShellMachine : public BiosMachine {
protected:
    void SetUp() override {
        BiosMachine::SetUp();
        load_shell();
    }
    void load_shell();

    // Calls a routine with a0-a3 as given; returns v0.
    u32 run(u32 target, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0);
    void set_words(u32 a, const std::vector<u32>& w);
    std::vector<u32> words(u32 a, u32 n) const;
};

}  // namespace bios_test
