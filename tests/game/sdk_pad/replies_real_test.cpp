// The whole controller library on the real serial port, controllers, root
// counter 2 and kernel: started through its own routines and run by VBlanks
// delivered through the kernel's interrupt dispatch, nothing played but the
// test's acknowledgement of VBlank. The buttons are held through the serial
// port's pad state (the call the host's pad sampling makes each frame).
#include "devices/sio/sio.h"
#include "runtime/irq/interrupts.h"
#include "sdk_pad/pad_fixture.h"

namespace game_test {
namespace {

using namespace pad;

constexpr u32 kActuatorData = 0x80037058u, kActuatorMapRequest = 0x80037098u, kModeRequest = 0x80037208u,
              kPhaseQuery = 0x800373B8u, kItemQuery = 0x80037488u, kActuatorQuery = 0x80037588u;

class PadLibraryOnSio : public PadMachine {
protected:
    void boot(bool analog) {
        fresh();
        sio_init();
        sio_set_pad_connected(0, 1);
        sio_set_pad_connected(1, 0);
        sio_set_pad_config_capable(0, 1);
        sio_set_pad_state_slot(0, 0xFFBF);
        if (analog) sio_set_pad_analog(0, 1, 0x80, 0x80, 0x80, 0x80);
        run(kStart);
        const u32 ack = 0x80100400u;
        poke32(kHookVblank, ack);
        play(ack, [this](GameMachine&) { ctx.write32(kIStat, ~1u); });
    }
    void vblank() {
        psx_irq_raise(0, 0);
        ctx.cop0[PSX_COP0_SR] |= 0x401u;
        run(kByteClear, {0x80110000u, 8});
        ctx.cop0[PSX_COP0_SR] &= ~1u;
    }
};

TEST_F(PadLibraryOnSio, EachVBlankPublishesTheHeldButtonsAndAnEmptyPort) {
    boot(false);
    for (int frame = 0; frame < 40; ++frame) {
        vblank();
        if (frame < 2) continue;
        EXPECT_EQ(bytes_text(0x80100000u, 4), "0 41 bf ff ") << "frame " << frame;
        EXPECT_EQ(bytes_text(0x80100100u, 2), "ff 0 ") << "frame " << frame;
    }
    EXPECT_EQ(byte(rec(0) + kType), 4u);
    EXPECT_EQ(byte(rec(0) + kReceiveLen), 4u);
}

TEST_F(PadLibraryOnSio, AnalogPadIsSurveyedRequestsItsModeAndDrivesItsActuators) {
    boot(true);
    for (int frame = 0; frame < 120 && byte(rec(0) + kPhase) != 6; ++frame) vblank();
    ASSERT_EQ(byte(rec(0) + kPhase), 6u) << "surveyed and its tables read";
    EXPECT_EQ(byte(rec(0) + kModeCount), 2u);
    EXPECT_EQ(byte(rec(0) + kCurrentMode), 1u);
    EXPECT_EQ(byte(rec(0) + kActuatorCount), 2u);
    EXPECT_EQ(byte(rec(0) + kComboCount), 1u);
    EXPECT_NE(half(rec(0) + kCurrentModeId), 0u);
    const u32 modes = ram32(rec(0) + kModeTable), acts = ram32(rec(0) + kActuatorInfo),
              combos = ram32(rec(0) + kComboTable);
    EXPECT_EQ(modes, rec(0) + 0x64);
    EXPECT_EQ(half(modes), half(rec(0) + kCurrentModeId)) << "mode entries filled";
    EXPECT_EQ(bytes_text(acts, 5), "1 2 0 a 0 ");
    EXPECT_EQ(bytes_text(acts + 5, 5), "1 2 0 a 0 ");
    EXPECT_EQ(byte(combos), 2u) << "one combination of two bytes";
    EXPECT_EQ(ram32(combos + 4), combos + 8);
    EXPECT_EQ(bytes_text(combos + 8, 2), "0 1 ");
    for (int frame = 0; frame < 10; ++frame) vblank();
    EXPECT_EQ(byte(rec(0) + kState), 0xFFu);
    EXPECT_EQ(run(kItemQuery, {0, 4, (u32)-1}), 2u);
    EXPECT_EQ(run(kActuatorQuery, {0, 1, 4}), 0x0Au);
    EXPECT_EQ(bytes_text(0x80100000u, 2), "0 73 ");

    // A mode request for the current mode: 4 until the record is quiet again.
    EXPECT_EQ(run(kModeRequest, {0, 1, 3}), 1u);
    std::vector<u32> phases;
    for (int frame = 0; frame < 30; ++frame) {
        vblank();
        phases.push_back(run(kPhaseQuery, {0}));
    }
    EXPECT_EQ(phases.front(), 4u);
    EXPECT_EQ(phases.back(), 6u);
    const auto first6 = std::find(phases.begin(), phases.end(), 6u);
    EXPECT_TRUE(std::all_of(phases.begin(), first6, [](u32 p) { return p == 4; }));
    EXPECT_TRUE(std::all_of(first6, phases.end(), [](u32 p) { return p == 6; }));
    EXPECT_EQ(sio_get_pad_mode_locked(0), 1);

    // Actuator levels and the map: both motors driven within the budget (the
    // pad's table asks only bit 0 of a level byte for switching on).
    put_bytes(0x80110100u, {0x01, 0xC1});
    run(kActuatorData, {0, 0x80110100u, 2});
    put_bytes(0x80110200u, {0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(run(kActuatorMapRequest, {0, 0x80110200u}), 1u);
    for (int frame = 0; frame < 20; ++frame) vblank();
    EXPECT_EQ(bytes_at(rec(0) + kActuatorSlots, 6), (std::vector<u8>{0, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
    u8 small = 0, large = 0;
    sio_get_pad_rumble(0, &small, &large);
    EXPECT_NE(small, 0u);
    EXPECT_EQ(large, 0xC1u);
    EXPECT_EQ(ram32(kPower), 20u) << "two actuators of 10 units";
}

// The analog pad's stick bytes come through the library into the pad buffer
// the game reads, after the buttons in the order the pad sends them (right
// stick x and y, then left), and follow the sticks from frame to frame.
TEST_F(PadLibraryOnSio, AnalogStickBytesReachThePadBuffer) {
    boot(true);
    sio_set_pad_analog(0, 1, 0x11, 0x22, 0x33, 0x44);
    for (int frame = 0; frame < 120 && byte(rec(0) + kPhase) != 6; ++frame) vblank();
    ASSERT_EQ(byte(rec(0) + kPhase), 6u);
    for (int frame = 0; frame < 4; ++frame) vblank();
    EXPECT_EQ(bytes_text(0x80100000u, 8), "0 73 bf ff 33 44 11 22 ");
    sio_set_pad_sticks(0, 0x00, 0xFF, 0x9A, 0x65);
    sio_set_pad_state_slot(0, 0xFFFE);
    // One frame exchanges with the pad, the next publishes what it answered.
    for (int frame = 0; frame < 3; ++frame) vblank();
    EXPECT_EQ(bytes_text(0x80100000u, 8), "0 73 fe ff 9a 65 0 ff ");
}

}  // namespace
}  // namespace game_test
