// Savestates taken during a memory-card exchange: the load must not hold the
// VBlank back, and card states the protocol never reaches are refused.
#include <gtest/gtest.h>

#include "devices/sio/sio_state.h"
#include "runtime/cpu/cpu_step.h"
#include "savestate_test_util.h"

using namespace savestate_test;

namespace {

int load(const Bytes& b, CPUState& cpu) { return boot_state_load_buffer(b.data(), b.size(), kBios, kEntry, &cpu); }

// A load as the slot loader makes it: the state, then the clock and the
// interrupt controller's watches resynced.
int load_and_resume(const Bytes& b, CPUState& cpu) {
    if (!load(b, cpu)) return 0;
    psx_cycles_resync_after_restore(&cpu);
    interrupts_resync_after_restore();
    return 1;
}

// Guest time as the CPU spends it, until a VBlank or the bound.
bool vblank_within(CPUState& cpu, u32 bound_cycles) {
    const u64 before = g_vblank_count;
    for (u32 done = 0; done < bound_cycles && g_vblank_count == before; done += 40) {
        psx_cyc_step(&cpu, done * 2654435761u);
        psx_advance_cycles(40);
    }
    return g_vblank_count != before;
}

class CardExchangeState : public MachineFixture {};

// The second slot's exchange parked in its first state and never resumed: the
// load is no progress, so the next VBlank comes within two frames.
TEST_F(CardExchangeState, AParkedExchangeInTheStateGivesAVblankWithinTwoFramesOfTheLoad) {
    scribble_machine(cpu, 3);
    mc_slots[1].state = 1;
    const Bytes saved = save_raw(cpu);
    mc_slots[1].state = 0;
    for (int load_no = 0; load_no < 3; ++load_no) {
        SCOPED_TRACE(load_no);
        ASSERT_EQ(load_and_resume(saved, cpu), 1);
        ASSERT_EQ(sio_card_protocol_active(), 1);
        EXPECT_TRUE(vblank_within(cpu, 2 * g_psx_vblank_cycles));
    }
}

TEST_F(CardExchangeState, CardStatesOutsideTheProtocolAreRefused) {
    struct Case {
        const char* name;
        int32_t current, parked0, parked1;
        bool taken;
    };
    const Case cases[] = {
        {"idle", 0, 0, 0, true},
        {"last end byte", 22, 22, 0, true},
        {"current past the last state", 23, 0, 0, false},
        {"current negative", -1, 0, 0, false},
        {"parked past the last state", 0, 0, 23, false},
        {"parked negative", 0, -5, 0, false},
        {"parked huge", 0, 0x40000000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mc_state = c.current;
        mc_slots[0].state = c.parked0;
        mc_slots[1].state = c.parked1;
        mc_data_idx = 0;
        mc_slots[0].data_idx = mc_slots[1].data_idx = 0;
        const Bytes saved = save_raw(cpu);
        mc_state = mc_slots[0].state = mc_slots[1].state = 0;
        testing::internal::CaptureStderr();
        EXPECT_EQ(load(saved, cpu), c.taken ? 1 : 0);
        testing::internal::GetCapturedStderr();
        if (c.taken) {
            EXPECT_EQ(mc_state, c.current);
        }
    }
    mc_state = mc_slots[0].state = mc_slots[1].state = 0;
}

}  // namespace
