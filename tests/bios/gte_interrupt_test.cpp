// Interrupts taken where the next instruction is a GTE command. The kernel's
// exception entry steps the return address past such a command, because on
// the console the command has already executed when the interrupt is taken;
// the core must let it execute first. A guest program runs loops with chosen
// words at their heads, with and without a repeating timer interrupt: every
// result is the same, the kernel steps over GTE commands only, and always
// after the command ran.
#include <gtest/gtest.h>

#include <vector>

#include "bios/bios_machine.h"
#include "runtime/dispatch/dirty_ram.h"

extern const u32 kGteIrqRoutineWords[19];

namespace bios_test {
namespace {

constexpr u32 kParams = 0x80180000u, kLog = 0x80181000u, kOut = 0x80182000u;

struct LoopRun {
    std::vector<u32> out;
    u32 interrupts, in_loop, stepped, stepped_not_gte, stepped_before_gte_ran, at_head;
};

class GteInterrupts : public BiosMachine {
protected:
    LoopRun run(u32 mode, u32 kind, u32 count) {
        reset();
        // The routine's words in RAM, registered as the game text the
        // translation set stands for (so its translation runs).
        for (u32 i = 0; i < 19; ++i) poke32(0x80090000u + 4 * i, kGteIrqRoutineWords[i]);
        dirty_ram_register_text_image(0x90000u, reinterpret_cast<const u8*>(kGteIrqRoutineWords),
                                      sizeof kGteIrqRoutineWords);
        EXPECT_TRUE(dirty_ram_text_image_registered());
        poke32(kParams, mode);
        poke32(kParams + 4, kind);
        poke32(kParams + 8, count);
        EXPECT_EQ(run_program(GUEST_PROGRAM_BIOS_GTE_IRQ_EXE), 0x600Du) << "kind " << kind << " mode " << mode;
        LoopRun r;
        for (u32 i = 0; i < count; ++i) r.out.push_back(ram32(kOut + 4 * i));
        r.interrupts = ram32(kLog);
        r.in_loop = ram32(kLog + 4);
        r.stepped = ram32(kLog + 8);
        r.stepped_not_gte = ram32(kLog + 12);
        r.stepped_before_gte_ran = ram32(kLog + 16);
        r.at_head = ram32(kLog + 20);
        return r;
    }
};

TEST_F(GteInterrupts, EveryInterruptPointGivesTheResultsOfARunWithoutInterrupts) {
    struct Case {
        const char* name;
        u32 kind;
        bool interpreted;  // interrupts are taken at the loop head
        bool gte_at_head;  // the kernel steps over the head's word
        u32 count;
        u32 (*expected)(u32 k);
    };
    auto squares = [](u32 k) { return (1 + (k & 127)) * (1 + (k & 127)); };
    const Case cases[] = {
        {"GTE command at an interpreted loop head", 0, true, true, 6000, squares},
        {"GTE command at the start of a translated block", 1, false, false, 6000, squares},
        {"COP2 move at the loop head", 2, true, false, 6000, squares},
        {"plain instruction at the loop head", 3, true, false, 20000, [](u32 k) { return 3 * (k + 1); }},
        {"SYSCALL at the loop head", 4, true, false, 60, [](u32 k) { return 5000 * (k + 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoopRun quiet = run(0, c.kind, c.count);
        EXPECT_EQ(quiet.interrupts, 0u);
        for (u32 k = 0; k < c.count; ++k) ASSERT_EQ(quiet.out[k], c.expected(k)) << "iteration " << k;

        const LoopRun busy = run(1, c.kind, c.count);
        EXPECT_GE(busy.in_loop, 5u) << "interrupts taken inside the loop";
        if (c.interpreted) {
            EXPECT_GE(busy.at_head, 3u) << "interrupts taken at the loop head";
        }
        u32 differing = 0;
        for (u32 k = 0; k < c.count; ++k) differing += busy.out[k] != quiet.out[k];
        EXPECT_EQ(differing, 0u) << "results that differ from the run without interrupts";
        EXPECT_EQ(busy.stepped_not_gte, 0u) << "return addresses stepped past a word that is no GTE command";
        EXPECT_EQ(busy.stepped_before_gte_ran, 0u) << "GTE commands stepped over before they ran";
        if (c.gte_at_head)
            EXPECT_GE(busy.stepped, 1u) << "interrupts taken at the GTE command";
        else
            EXPECT_EQ(busy.stepped, 0u);
    }
}

}  // namespace
}  // namespace bios_test
