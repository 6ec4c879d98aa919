// Test guest machine: RAM (the runtime's own buffer), a ROM array, accessors,
// recorders that stand in for the interrupt check, the function trace and the
// instruction cache, and a fixture that resets the core between cases.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/cpu/cpu_state.h"

namespace guest_test {

extern u8 g_rom[0x80000];

// Guest memory for tests: RAM through g_psx_ram, ROM at 0x1FC00000, the rest
// reads 0 and ignores writes.
u32 read32(u32 a);
void write32(u32 a, u32 v);
u32 read16(u32 a);
void write16(u32 a, u32 v);
u32 read8(u32 a);
void write8(u32 a, u32 v);
void poke32(u32 a, u32 v);  // RAM or ROM, no side effects
u32 peek32(u32 a);

// What the doubles saw.
struct Recorder {
    std::vector<u32> dispatched;   // every target the dispatcher handled (function trace)
    std::vector<u32> polls;        // resume address of every interrupt check at a block end
    std::vector<u32> fetches;      // instruction fetches
    std::vector<u32> mixed;        // targets offered to the mixed dispatch
    std::vector<u32> unknown;      // unresolved targets recorded
    bool kernel_blessed = true;    // answer of the kernel bless
    bool game_started = false;     // answer of the function trace
    void (*on_poll)(CPUState*, u32 resume) = nullptr;  // called at every check, after the batch's commit
};
extern Recorder g_rec;

// Test-visible probes written by the hand-written functions.
struct Probe {
    u64 cycles_at_a0_target = 0;   // cycle count when the A0 target began
    u32 exc_epc = 0, exc_cause = 0, exc_sr = 0;
    int exception_runs = 0;
    int shell_runs = 0;
    int kernel_runs = 0;
    int nested_defer = -1;         // nesting depth seen at the start of a fall-through callee
    u32 nested_batch = 0;          // cycle batch pending at that moment
};
extern Probe g_probe;

// The load-delay scoreboard of a context, for comparing two runs' timing
// state.
struct Scoreboard {
    u8 stall[33], stall_cur, load_prev, load_pending;
    u32 load_latency;
    bool operator==(const Scoreboard&) const = default;
};
inline Scoreboard scoreboard(const CPUState& c) {
    Scoreboard s{};
    std::memcpy(s.stall, c.stall, sizeof s.stall);
    s.stall_cur = c.stall_cur;
    s.load_prev = c.load_prev;
    s.load_pending = c.load_pending;
    s.load_latency = c.load_latency;
    return s;
}

void install_test_backend();
std::string read_crash_file();

class GuestTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void reset_machine();  // fresh context, RAM, cycles and recorders
    CPUState ctx{};
    std::string dir_, old_dir_;
};

}  // namespace guest_test
