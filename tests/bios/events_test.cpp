// Events: open, close, enable, disable, test, wait, deliver and undeliver
// through the B0 vector, on the table the fixture lays out.
#include <gtest/gtest.h>

#include <vector>

#include "bios/bios_machine.h"
#include "runtime/memory/memory.h"

namespace bios_test {
namespace {

constexpr u32 kReadyMode = 0x2000, kCallbackMode = 0x1000;

class Events : public BiosMachine {
protected:
    u32 open(u32 cls, u32 spec, u32 mode, u32 handler = 0) { return kernel_call(0xB0, 0x08, cls, spec, mode, handler); }
    u32 close(u32 h) { return kernel_call(0xB0, 0x09, h); }
    u32 wait(u32 h) { return kernel_call(0xB0, 0x0A, h); }
    u32 test(u32 h) { return kernel_call(0xB0, 0x0B, h); }
    u32 enable(u32 h) { return kernel_call(0xB0, 0x0C, h); }
    u32 disable(u32 h) { return kernel_call(0xB0, 0x0D, h); }
    void deliver(u32 cls, u32 spec) { EXPECT_EQ(kernel_call(0xB0, 0x07, cls, spec), 0u); }
    void undeliver(u32 cls, u32 spec) { kernel_call(0xB0, 0x20, cls, spec); }
    u32 status(u32 h) { return ram32(kEvents + 28 * (h & 0xFFFF) + 4); }
    // A callback in RAM that counts its calls at 0x7CF0 and keeps its last
    // (a0, a1) at 0x7CF4 and 0x7CF8.
    u32 counting_callback() {
        const u32 code[] = {0x8C087CF0u, 0x00000000u, 0x25080001u, 0xAC087CF0u,
                            0xAC047CF4u, 0x03E00008u, 0xAC057CF8u};
        for (u32 i = 0; i < 7; ++i) poke32(0x7C00 + 4 * i, code[i]);
        poke32(0x7CF0, 0);
        return 0x80007C00u;
    }
};

TEST_F(Events, OpenTakesTheLowestFreeBlockAndFailsWhenNoneIsFree) {
    std::vector<u32> h;
    for (u32 i = 0; i < kEventCount; ++i) h.push_back(open(0xF0000003u, 0x10 + i, kReadyMode));
    for (u32 i = 0; i < kEventCount; ++i) {
        EXPECT_EQ(h[i], 0xF1000000u | i);
        EXPECT_EQ(status(i), 0x1000u);  // disabled
        EXPECT_EQ(ram32(kEvents + 28 * i), 0xF0000003u);
        EXPECT_EQ(ram32(kEvents + 28 * i + 8), 0x10 + i);
    }
    EXPECT_EQ(open(1, 2, kReadyMode), 0xFFFFFFFFu);
    EXPECT_EQ(close(h[5]), 1u);
    EXPECT_EQ(close(h[3]), 1u);
    EXPECT_EQ(open(7, 8, kReadyMode), 0xF1000003u);
    poke32(0x124, 0);  // an empty table
    EXPECT_EQ(open(7, 8, kReadyMode), 0xFFFFFFFFu);
}

// The state table: enable, disable, deliver, test, wait and undeliver.
TEST_F(Events, StateTransitions) {
    const u32 h = open(0xF2000000u, 2, kReadyMode);
    deliver(0xF2000000u, 2);
    EXPECT_EQ(status(h), 0x1000u);  // disabled: unchanged
    EXPECT_EQ(enable(h), 1u);
    EXPECT_EQ(status(h), 0x2000u);
    deliver(0xF2000000u, 3);        // other spec
    deliver(0xF2000001u, 2);        // other class
    EXPECT_EQ(status(h), 0x2000u);
    deliver(0xF2000000u, 2);
    EXPECT_EQ(status(h), 0x4000u);
    deliver(0xF2000000u, 2);        // no counting
    EXPECT_EQ(test(h), 1u);
    EXPECT_EQ(status(h), 0x2000u);
    EXPECT_EQ(test(h), 0u);
    deliver(0xF2000000u, 2);
    EXPECT_EQ(enable(h | 0x00FF0000u), 1u);  // upper bits ignored; readiness dropped
    EXPECT_EQ(test(h), 0u);
    deliver(0xF2000000u, 2);
    undeliver(0xF2000000u, 2);
    EXPECT_EQ(status(h), 0x2000u);
    deliver(0xF2000000u, 2);
    EXPECT_EQ(wait(h), 1u);
    EXPECT_EQ(status(h), 0x2000u);
    EXPECT_EQ(disable(h), 1u);
    EXPECT_EQ(status(h), 0x1000u);
    EXPECT_EQ(wait(h), 0u);  // neither ready nor enabled
    EXPECT_EQ(close(h), 1u);
    EXPECT_EQ(status(h), 0u);
    EXPECT_EQ(enable(h), 1u);  // a free block stays free
    EXPECT_EQ(status(h), 0u);
    EXPECT_EQ(disable(h), 1u);
    EXPECT_EQ(status(h), 0u);
}

TEST_F(Events, CallbackModeCallsTheHandlerAndMatchingBlocksAllReact) {
    const u32 cb = counting_callback();
    const u32 a = open(0xF0000010u, 0x4000, kCallbackMode, cb);
    const u32 b = open(0xF0000010u, 0x4000, kReadyMode);
    const u32 none = open(0xF0000010u, 0x4000, kCallbackMode, 0);
    const u32 odd = open(0xF0000010u, 0x4000, 0x3000);
    for (u32 h : {a, b, none, odd}) enable(h);
    deliver(0xF0000010u, 0x4000);
    EXPECT_EQ(ram32(0x7CF0), 1u);
    EXPECT_EQ(ram32(0x7CF4), 0xF0000010u);
    EXPECT_EQ(ram32(0x7CF8), 0x4000u);
    EXPECT_EQ(status(a), 0x2000u);  // a callback block never becomes ready
    EXPECT_EQ(status(b), 0x4000u);
    EXPECT_EQ(status(none), 0x2000u);
    EXPECT_EQ(status(odd), 0x2000u);
    EXPECT_EQ(test(a), 0u);
    undeliver(0xF0000010u, 0x4000);  // ready-mode blocks only
    EXPECT_EQ(status(b), 0x2000u);
}

// A handle past the table acts as a free block: test and wait 0, the others 1,
// and nothing outside the table is written.
TEST_F(Events, AHandlePastTheTableTouchesNothing) {
    for (u32 a = kEvents; a < kEvents + 28 * (kEventCount + 4); a += 4) poke32(a, 0x2000);
    const std::vector<u8> before(g_psx_ram + kEvents, g_psx_ram + kEvents + 28 * (kEventCount + 4));
    for (u32 idx : {kEventCount, kEventCount + 1, 0xFFFFu}) {
        EXPECT_EQ(enable(0xF1000000u | idx), 1u);
        EXPECT_EQ(disable(0xF1000000u | idx), 1u);
        EXPECT_EQ(close(0xF1000000u | idx), 1u);
        EXPECT_EQ(test(0xF1000000u | idx), 0u);
        EXPECT_EQ(wait(0xF1000000u | idx), 0u);
    }
    const std::vector<u8> after(g_psx_ram + kEvents, g_psx_ram + kEvents + 28 * (kEventCount + 4));
    EXPECT_TRUE(before == after);
}

}  // namespace
}  // namespace bios_test
