// The controller block and update on the real serial port, controllers, root
// counter 2 and kernel, with the whole controller library translated: the
// block set up and the library started through the controller start-up (its
// VBlank waits played), a pad held through the serial port's pad state (the
// call the host's pad sampling makes each frame), VBlanks delivered through
// the kernel's interrupt dispatch, then one controller update.
#include "devices/sio/sio.h"
#include "runtime/irq/interrupts.h"
#include "sdk_pad/pad_fixture.h"

namespace game_test {
namespace {

using namespace pad;

constexpr u32 kSetUp = 0x8001319Cu, kStartUp = 0x8001322Cu, kUpdate = 0x80013638u, kFirstTest = 0x800135FCu,
              kVsync = 0x80029018u, kMemset = 0x8002785Cu,
              kState = 0x800373B8u;
constexpr u32 kGp = 0x8007B888u, kBlock = 0x8007F748u;

class PadsOnSio : public PadMachine {
protected:
    void vblank() {
        psx_irq_raise(0, 0);
        ctx.cop0[PSX_COP0_SR] |= 0x401u;
        run(kByteClear, {0x80110000u, 8});
        ctx.cop0[PSX_COP0_SR] &= ~1u;
    }
    u32 go(u32 entry, std::vector<u32> args = {}) {
        ctx.gpr[28] = kGp;
        return run(entry, std::move(args));
    }
};

TEST_F(PadsOnSio, HeldButtonsReachRecordZero) {
    fresh(false);
    sio_init();
    sio_set_pad_connected(0, 1);
    sio_set_pad_connected(1, 0);
    sio_set_pad_state_slot(0, 0xFFBF);
    let_run(kMemset);
    play(kVsync, [this](GameMachine&) { ctx.gpr[2] = 0; });
    go(kSetUp, {kBlock, 1});
    go(kStartUp);
    const u32 ack = 0x80100400u;
    poke32(kHookVblank, ack);
    play(ack, [this](GameMachine&) { ctx.write32(kIStat, ~1u); });
    // The library identifies the pad over the first frames (its state 1
    // leaves the buttons as they were), then configures it.
    int frames = 0;
    for (; frames < 120 && run(kState, {0}) < 2; ++frames) vblank();
    ASSERT_LT(frames, 120);
    EXPECT_EQ(bytes_text(kBlock + 0x90, 4), "0 41 bf ff ") << "connector 1's buffer";
    go(kUpdate);
    EXPECT_EQ(ram32(kBlock + 0x00), 1u) << "record 0 present";
    // The pad sends the button bytes BF FF: the first in bits 8-15.
    EXPECT_EQ(ram32(kBlock + 0x08), 0xFFFFBFFFu) << "the held buttons as its test word";
    EXPECT_EQ(half(kBlock + 0x18), 4u) << "a digital pad";
    EXPECT_EQ(ram32(kBlock + 0x8C), 0xFFFFBFFFu);
    EXPECT_EQ(ram32(kBlock + 32 + 0x08), 0xFFFFFFFFu) << "nothing on connector 2";
    EXPECT_EQ(go(kFirstTest, {0x4000}), 1u) << "the held button answers";
    EXPECT_EQ(go(kFirstTest, {0x8000}), 0u);

    // Released: the next frames and update show nothing held.
    sio_set_pad_state_slot(0, 0xFFFF);
    for (frames = 0; frames < 60 && (bytes_text(kBlock + 0x92, 2) != "ff ff " || run(kState, {0}) < 2); ++frames) vblank();
    ASSERT_LT(frames, 60);
    go(kUpdate);
    EXPECT_EQ(ram32(kBlock + 0x08), 0xFFFFFFFFu);
    EXPECT_EQ(ram32(kBlock + 0x00), 1u) << "still present";
    EXPECT_EQ(go(kFirstTest, {0x4000}), 0u);
}

}  // namespace
}  // namespace game_test
