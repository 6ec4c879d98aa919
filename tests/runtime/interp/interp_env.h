// Test machine of the interpreter tests: RAM accessors with the store hooks of
// the memory map (kernel writes, text guard, overlay watch), a ROM array, a
// BIOS backend with a kernel function table, one translated game function and
// a fixture that resets the core between cases.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "runtime/cpu/cpu_state.h"

namespace interp_test {

extern u8* g_rom;  // the memory map's BIOS ROM image (512 KB)
extern int g_native_callee_runs;  // runs of the translated function at 0x80010000

// The text the test game set was translated from (at 0x80010000).
extern const u32 k_text_words[4];

u32 read32(u32 a);
void write32(u32 a, u32 v);
u32 read16(u32 a);
void write16(u32 a, u32 v);
u32 read8(u32 a);
void write8(u32 a, u32 v);
u32 peek32(u32 a);
void poke32(u32 a, u32 v);  // RAM, bypassing the store hooks

// Three dispatches of `fn` (a0 = 10, 11, 12 and a1 = 3, returning to pc 0)
// inside an enclosing run's flags, from the dispatcher or from the mixed
// dispatch: the results' sum, the pc, the function's runs as `runs` counts
// them, the pc-0 latches, the flags given back and the mixed depth's change.
std::tuple<u32, u32, int, u64, int, int, u32, int> three_dispatches(CPUState& ctx, u32 fn, bool from_dispatcher,
                                                                    const int& runs);

// Places the MIPS words at a guest address through the store hooks.
void store_code(u32 address, const std::vector<u32>& words);
// Loads a PS-X EXE file into RAM; returns its entry point (0 on failure).
u32 load_psx_exe(const std::string& path, std::string* error);

class InterpTest : public ::testing::Test {
protected:
    void SetUp() override;
    void reset_machine();
    void register_reference_text();  // the matching text image at 0x10000
    CPUState ctx{};
};

}  // namespace interp_test
