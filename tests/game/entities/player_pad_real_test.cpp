// The player routine steered by a real pad: the serial port with a digital
// pad, the game's controller block, library and update translated and
// running, vertical blanks through the kernel's interrupt dispatch. The
// button word the routine tests comes from the pad's answers; holding Left
// moves the aim point left (and the player with it), releasing it stops the
// aim speed. The projection, sine, random numbers and sound requests run
// translated too.
#include "devices/sio/sio.h"
#include "runtime/gte/gte.h"
#include "runtime/irq/interrupts.h"
#include "sdk_pad/pad_fixture.h"

namespace game_test {
namespace {

using namespace pad;

constexpr u32 kSetUp = 0x8001319Cu, kStartUp = 0x8001322Cu, kUpdate = 0x80013638u, kVsync = 0x80029018u,
              kMemset = 0x8002785Cu, kState = 0x800373B8u, kPlayerRoutine = 0x8001D158u;
constexpr u32 kGp = 0x8007B888u, kBlock = 0x8007F748u + 0x100u, kPlayer = 0x8008B8A0u, kCamera = 0x8007BB7Cu,
              CAMERA = 0x80110000u, kFrameStep = 0x8007B9FCu, kGameRecord = 0x8007B9A8u, kAimSpeed = 0x8007BA8Cu;

class PlayerOnPad : public PadMachine {
protected:
    void vblank() {
        psx_irq_raise(0, 0);
        ctx.cop0[PSX_COP0_SR] |= 0x401u;
        run(kByteClear, {0x80110400u, 8});
        ctx.cop0[PSX_COP0_SR] &= ~1u;
    }
    u32 go(u32 entry, std::vector<u32> args = {}) {
        ctx.gpr[28] = kGp;
        return run(entry, std::move(args));
    }
    s32 half16(u32 a) const { return (s16)(u16)(ram8(a) | ram8(a + 1) << 8); }
    // Frames until the library reports the pad configured and its buffer holds `bytes`.
    void settle(const std::string& bytes) {
        int frames = 0;
        for (; frames < 120 && (run(kState, {0}) < 2 || bytes_text(kBlock + 0x92, 2) != bytes); ++frames) vblank();
        ASSERT_LT(frames, 120) << bytes;
    }
    void play_frame() {
        vblank();
        go(kUpdate);
        go(kPlayerRoutine);
    }
};

TEST_F(PlayerOnPad, HoldingLeftMovesTheAimPointLeft) {
    fresh(false);
    sio_init();
    sio_set_pad_connected(0, 1);
    sio_set_pad_connected(1, 0);
    sio_set_pad_state_slot(0, 0xFFFF);
    let_run(kMemset);
    play(kVsync, [this](GameMachine&) { ctx.gpr[2] = 0; });
    go(kSetUp, {kBlock, 1});
    go(kStartUp);
    const u32 ack = 0x80100400u;
    poke32(kHookVblank, ack);
    play(ack, [this](GameMachine&) { ctx.write32(kIStat, ~1u); });
    // The player's scene: a camera 1000 behind the player, display 368 x 240, frame step 1.
    ctx.cop0[12] |= 0x40000000u;
    put_bytes(CAMERA, std::vector<u8>(0x60, 0));
    poke32(CAMERA + 0x1C, (u32)-1500), poke32(CAMERA + 0x20, (u32)-6000);
    poke32(CAMERA + 0x3C, 0x1000), poke32(CAMERA + 0x44, 0x1000), poke32(CAMERA + 0x4C, 0x1000);
    poke32(kCamera, CAMERA);
    gte_write_ctrl(&ctx, 24, 184u << 16), gte_write_ctrl(&ctx, 25, 120u << 16), gte_write_ctrl(&ctx, 26, 256);
    poke_bytes(0x8007B980u, {368 & 0xFF, 368 >> 8}), poke_bytes(0x8007B970u, {240, 0});
    poke_bytes(kPlayer + 2, {(u8)(-1500 & 0xFF), (u8)((-1500 >> 8) & 0xFF)});
    poke_bytes(kPlayer + 4, {(u8)(-5000 & 0xFF), (u8)((-5000 >> 8) & 0xFF)});
    poke32(kFrameStep, 1);
    poke32(kGameRecord, 0x8007F748u);

    // Nothing held: the aim point stays.
    settle("ff ff ");
    for (int k = 0; k < 5; ++k) play_frame();
    EXPECT_EQ(half16(kPlayer + 8), 0);
    EXPECT_EQ((s32)ram32(kAimSpeed), 0);
    EXPECT_EQ(ram32(kBlock + 0x8C), 0xFFFFFFFFu);

    // Left held on the pad (the second byte's bit 7 low): the speed ramps by 5 a frame, the aim
    // point moves left by it and the player steers left 60 a frame.
    sio_set_pad_state_slot(0, 0xFF7F);
    settle("7f ff ");
    go(kUpdate);
    EXPECT_EQ(ram32(kBlock + 0x8C), 0x00007FFFu) << "the button word from the pad's answers";
    s32 aim = half16(kPlayer + 8), x = half16(kPlayer);
    for (s32 k = 1; k <= 6; ++k) {
        play_frame();
        const s32 s = (s32)ram32(kAimSpeed);
        EXPECT_EQ(s, 5 * k);
        EXPECT_EQ(half16(kPlayer + 8), aim - s) << "frame " << k;
        EXPECT_EQ(half16(kPlayer), x - 60) << "frame " << k;
        aim = half16(kPlayer + 8), x = half16(kPlayer);
    }
    EXPECT_LT(half16(kPlayer + 0x1C), 184) << "its screen position left of the centre";

    // Released: the speed drops to 0 and the aim point stops.
    sio_set_pad_state_slot(0, 0xFFFF);
    settle("ff ff ");
    play_frame();
    EXPECT_EQ((s32)ram32(kAimSpeed), 0);
    aim = half16(kPlayer + 8);
    play_frame();
    EXPECT_EQ(half16(kPlayer + 8), aim);
}

}  // namespace
}  // namespace game_test
