// Test guest machine for the interrupt layer: RAM (the runtime's buffer), a ROM
// array, I_STAT/I_MASK, the DMA and root-counter registers behind the CPUState
// accessors; recording doubles of the GPU and SPU DMA ports; a fixture that
// resets the core between cases.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/cpu/cpu_state.h"

namespace irq_test {

extern u8 g_rom[0x80000];

u32 read32(u32 a);
void write32(u32 a, u32 v);
void poke32(u32 a, u32 v);  // RAM or ROM, no side effects
u32 peek32(u32 a);

// What the hand-written guest code and the device doubles saw.
struct Probe {
    int handler_runs = 0;
    std::vector<u32> epc, cause, sr, istat;  // per handler run, at its entry
    bool handler_acks = true;                 // the handler writes 0 to I_STAT
    bool handler_nests = false;               // first run re-enables interrupts and polls
    bool handler_clears_sw = false;           // the handler clears Cause bits 8-9
    u32 nested_line = 3;                      // line raised before the nested poll
    u32 s1_after_nested = 0;                  // s1 of the outer handler after the nested run
    int label_runs = 0;                       // the polling function reached its label
    std::function<void()> on_block;           // runs inside the polling function's first block
    std::function<void()> in_handler;         // runs inside the kernel handler
    std::vector<std::string> order;           // thread tests: what ran, in order
    u32 a_v0 = 0;                             // thread A's result
    std::vector<int> suppress_at_landing;     // lockstep record suppression where escapes land
};
extern Probe g_probe;

struct GpuRecord {
    std::vector<u32> words, sources;
    std::vector<std::pair<u32, u32>> nodes;  // linked-list nodes begun (address, words)
    u32 gpuread_next = 0x1000;
};
extern GpuRecord g_gpu;
struct SpuRecord {
    std::vector<u32> written;
    u32 read_next = 0x5000;
    u16 ctrl = 0;  // SPU control register
};
// Serial port as the VBlank schedule sees it.
struct SioRecord {
    u32 seq = 0;
    int card_active = 0;
    u32 card_seq = 0;
};
extern SioRecord g_sio;
extern SpuRecord g_spu;

void install_test_backend();

class IrqTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void reset_machine();
    // The RAM exception vector stub: lui k0, 0x8000 ; addiu k0, k0, 0x0C80.
    void install_ram_vector();
    CPUState ctx{};
    std::string dir_, old_dir_;
};

}  // namespace irq_test
