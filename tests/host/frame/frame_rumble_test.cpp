// The per-frame rumble of the host gamepads on SDL virtual pads: the motors'
// levels, one stop when they end, a mod's override for 8
// updates, one refusal line per player, and the trace without a gamepad.
#include <gtest/gtest.h>

#include <string>

#include "../input/input_test_support.h"
#include "devices/sio/sio_state.h"
#include "host/frame/frame_devices.h"
#include "host/input/input_config.h"

namespace {

class FrameRumble : public SdlInputTest {
protected:
    void SetUp() override {
        SdlInputTest::SetUp();
        pad_connected = 3;
        for (int slot = 0; slot < 2; ++slot) {
            pad_rumble_small[slot] = 0;
            pad_rumble_large[slot] = 0;
            g_mod_rumble[slot] = {};
        }
    }
    void TearDown() override {
        for (PlayerInput& p : g_players) {
            if (p.pad) SDL_GameControllerClose(p.pad);
            p = PlayerInput{};
        }
        SdlInputTest::TearDown();
    }
    VirtualPad* plug(int slot) {
        VirtualPad* v = attach(slot == 0 ? "Rumble Pad A" : "Rumble Pad B");
        g_players[slot].pad = SDL_GameControllerOpen(v->device_index);
        EXPECT_NE(g_players[slot].pad, nullptr) << SDL_GetError();
        return v;
    }
};

}  // namespace

TEST_F(FrameRumble, RunningMotorsAreRenewedAndStoppedOnce) {
    VirtualPad* a = plug(0);
    update_controller_rumble();  // both off, levels not valid yet: nothing to send
    EXPECT_TRUE(a->rumble.empty());
    // (SDL passes a request on to the device only when the levels change.)
    pad_rumble_small[0] = 1;
    for (uint8_t large : {0x40, 0x41, 0x41, 0x42}) {
        pad_rumble_large[0] = large;
        update_controller_rumble();
    }
    ASSERT_EQ(a->rumble.size(), 3u);
    EXPECT_EQ(a->rumble[0].low, 0x4040);
    EXPECT_EQ(a->rumble[2].low, 0x4242);
    for (const RumbleCall& c : a->rumble) EXPECT_EQ(c.high, 0xFFFF);
    pad_rumble_small[0] = 0;
    pad_rumble_large[0] = 0;
    update_controller_rumble();
    update_controller_rumble();
    ASSERT_EQ(a->rumble.size(), 4u);  // the stop
    EXPECT_EQ(a->rumble[3].low, 0);
    EXPECT_EQ(a->rumble[3].high, 0);
}

TEST_F(FrameRumble, ModOverrideCountsForEightUpdates) {
    VirtualPad* a = plug(0);
    update_controller_rumble();
    g_mod_rumble[0] = {1, 0x80, 1, g_rumble_vblank};
    pad_rumble_large[0] = 0x20;
    for (int i = 0; i < 7; ++i) update_controller_rumble();
    ASSERT_EQ(a->rumble.size(), 1u);
    EXPECT_EQ(a->rumble.back().low, 0x8080);  // the override's minimum wins over 0x20
    EXPECT_EQ(a->rumble.back().high, 0xFFFF);
    update_controller_rumble();  // eighth update: the request is too old
    ASSERT_EQ(a->rumble.size(), 2u);
    EXPECT_EQ(a->rumble.back().low, 0x2020);
    EXPECT_EQ(a->rumble.back().high, 0);
}

TEST_F(FrameRumble, ARefusalIsReportedOncePerPlayer) {
    VirtualPad* a = plug(0);
    VirtualPad* b = plug(1);
    a->refuse_rumble = b->refuse_rumble = true;
    pad_rumble_large[0] = pad_rumble_large[1] = 0x10;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 4; ++i) update_controller_rumble();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string one = "quillomar runtime: controller for slot 1 rejected rumble: ";
    const std::string two = "quillomar runtime: controller for slot 2 rejected rumble: ";
    EXPECT_EQ(err.find(one), 0u) << err;
    EXPECT_EQ(err.find(one, 1), std::string::npos) << err;
    EXPECT_NE(err.find(two), std::string::npos) << err;
    EXPECT_EQ(err.find(two, err.find(two) + 1), std::string::npos) << err;
}
