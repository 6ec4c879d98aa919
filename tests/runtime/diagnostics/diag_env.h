// Test guest machine for the diagnostics group: the memory map (RAM and
// scratchpad) behind a fresh context, and doubles of the neighbouring services
// that record what they were asked.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/dispatch/bios_registry.h"
#include "runtime/cpu/cpu_state.h"

// Test BIOS backends: both anchors (event return 0x80001000, shell 0x30000),
// and the built-in kind without an event anchor.
extern "C" {
extern const PsxBiosBackend k_diag_backend;
extern const PsxBiosBackend k_diag_backend_lle;
}

namespace diag_test {

extern u8* g_scratch;  // the memory map's scratchpad

struct Doubles {
    u32 frame = 0;                       // host frame number
    int load_in_progress = 0;            // cdrom_load_in_progress
    u32 cd_irq = 0xFFFFFFFFu;            // cdrom_cycles_to_irq
    std::vector<u32> polls;              // interrupt checks (resume addresses)
    std::vector<u32> fetches;            // instruction fetches
    std::vector<std::pair<u32, u32>> calls;  // psx_dispatch_call (target, ret)
};
extern Doubles g_d;

// Calls of the game-start actions over the whole process (never reset).
struct StartActions {
    int cdrom_started = 0, boot_state = 0;
};
extern StartActions g_start_actions;

u32 read32(u32 a);
void write32(u32 a, u32 v);
u32 peek(u32 a);
u32 read8(u32 a);
void write8(u32 a, u32 v);
void poke(u32 a, u32 v);

// The machine and a context wired to it; resets RAM, cycles and doubles.
void reset_machine(CPUState& ctx);

// Makes the VBlank the machine's next event, `cycles` ahead; with a value that
// does not fit in a frame no event is scheduled at all.
void set_next_event(u32 cycles);

// Runs body in a process of its own (the test program started again for the
// running case alone), so that state lasting for a process (such as a first
// kept divergence) that the body makes stays out of other cases, and state the
// cases run before it made stays out of the body; the child's exit code 0 means
// the body's checks held.
template <class F>
void in_child(F body) {
    if (std::getenv("DIAG_TEST_NO_FORK")) {  // debugging: run in this process
        body();
        return;
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace diag_test
