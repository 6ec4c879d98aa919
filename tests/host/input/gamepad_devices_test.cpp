// Gamepads under SDL's dummy video driver with SDL2 virtual joysticks: the pad
// word through a map, slot binding across hot-plugs, the port INI's player
// keys, the serial-port pad types and rumble on close.
#include <gtest/gtest.h>

#include "devices/sio/sio.h"
#include "host/input/gamepad_mapping.h"
#include "host/input/input_config.h"
#include "host/services/input_neighbours.h"
#include "input_test_support.h"

namespace {

constexpr int BTN_A = 0, BTN_B = 1, BTN_DPUP = 11, AXIS_LEFTX = 0;

class GamepadTest : public SdlInputTest {
protected:
    void SetUp() override {
        SdlInputTest::SetUp();
        load_input_config_in(dir.path());
        zendrel_port = ZendrelPortConfig{};
    }
    void TearDown() override {
        zendrel_port = ZendrelPortConfig{};
        SdlInputTest::TearDown();
    }
    void use_gamepads(const std::string& guid0, const std::string& guid1) {
        g_players[0].kind = 2;
        g_players[1].kind = 2;
        std::snprintf(g_players[0].guid, sizeof g_players[0].guid, "%s", guid0.c_str());
        std::snprintf(g_players[1].guid, sizeof g_players[1].guid, "%s", guid1.c_str());
    }
    TempFolder dir;
};

}  // namespace

TEST_F(GamepadTest, PadWordThroughAMap) {
    VirtualPad* vp = attach("Virtual Pad");
    SDL_Gamepad* pad = SDL_OpenGamepad(vp->id);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(controller_pad_buttons(controller_map, nullptr, true, 0, 0), 0xFFFF);

    PsxControllerMap map = controller_map;
    apply_sources_to_map(map, "cross", "leftx+, a");
    tilt(vp, AXIS_LEFTX, 20000);
    // Analog: the stick axis presses nothing, A alone decides.
    EXPECT_EQ(controller_pad_buttons(map, pad, true, 0, 0), 0xFFFF);
    // Digital: the axis presses cross and, through ls_right, the d-pad right bit.
    EXPECT_EQ(controller_pad_buttons(map, pad, false, 0, 0), 0xFFFF & ~0x4000 & ~0x0020);
    tilt(vp, AXIS_LEFTX, 0);
    press(vp, BTN_A, true);
    EXPECT_EQ(controller_pad_buttons(map, pad, true, 0, 0), 0xFFFF & ~0x4000);
    // A button in the ignore mask never asserts.
    EXPECT_EQ(controller_pad_buttons(map, pad, true, 0, 1u << BTN_A), 0xFFFF);
    press(vp, BTN_A, false);

    press(vp, BTN_DPUP, true);
    press(vp, BTN_B, true);
    EXPECT_EQ(controller_pad_buttons(controller_map, pad, true, 0, 0), 0xFFFF & ~0x0010 & ~0x2000);
    SDL_CloseGamepad(pad);
}

TEST_F(GamepadTest, AxisThresholds) {
    VirtualPad* vp = attach("Virtual Pad");
    SDL_Gamepad* pad = SDL_OpenGamepad(vp->id);
    ASSERT_NE(pad, nullptr);
    struct Case {
        Sint16 value;
        std::int32_t deadzone;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {3277, 0, 0xFFFF},                  // dead zone 0: controller_deadzone (3277) applies
        {3278, 0, 0xFFFF & ~0x0020},
        {-3277, 0, 0xFFFF},
        {-3278, 0, 0xFFFF & ~0x0080},
        {1001, 1000, 0xFFFF & ~0x0020},     // the player's own dead zone
        {1000, 1000, 0xFFFF},
    };
    for (const Case& c : cases) {
        tilt(vp, AXIS_LEFTX, c.value);
        EXPECT_EQ(controller_pad_buttons(controller_map, pad, false, c.deadzone, 0), c.expected) << c.value;
    }
    SDL_CloseGamepad(pad);
}

TEST_F(GamepadTest, TwoIdenticalPadsOnOneGuidAndAReplug) {
    VirtualPad* a = attach("Virtual Pad");
    VirtualPad* b = attach("Virtual Pad");
    ASSERT_EQ(guid_of(a), guid_of(b));
    use_gamepads(guid_of(a), guid_of(a));
    testing::internal::CaptureStdout();
    EXPECT_EQ(refresh_player_devices(), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("quillomar runtime: opened controller for slot 1 (instance " + std::to_string(a->id) +
                       "): Virtual Pad\n"),
              std::string::npos);
    EXPECT_EQ(g_players[0].instance_id, a->id);
    EXPECT_EQ(g_players[1].instance_id, b->id);
    EXPECT_EQ(g_players[0].claimed_instance_id, a->id);

    // The first pad goes away: slot 1 is left without one, slot 2 keeps its own.
    detach(a);
    refresh_player_devices();
    EXPECT_EQ(g_players[0].pad, nullptr);
    EXPECT_EQ(g_players[0].instance_id, -1);
    EXPECT_EQ(g_players[1].instance_id, b->id);
    EXPECT_EQ(sio_get_pad_connected(0), 1);  // still a gamepad player

    // Plugged back in under a new instance id, it returns to slot 1.
    VirtualPad* again = attach("Virtual Pad");
    refresh_player_devices();
    EXPECT_EQ(g_players[0].instance_id, again->id);
    EXPECT_EQ(g_players[1].instance_id, b->id);
}

TEST_F(GamepadTest, ClosedPadsReturnToTheSlotsThatHeldThem) {
    VirtualPad* a = attach("Virtual Pad");
    VirtualPad* b = attach("Virtual Pad");
    use_gamepads("", "");
    refresh_player_devices();
    ASSERT_EQ(g_players[0].instance_id, a->id);
    ASSERT_EQ(g_players[1].instance_id, b->id);
    // All pads closed (as the event drain does), then slot 1's device goes away:
    // slot 1 must not take the pad slot 2 held, which goes back to slot 2.
    close_controller();
    detach(a);
    refresh_player_devices();
    EXPECT_EQ(g_players[0].pad, nullptr);
    EXPECT_EQ(g_players[1].instance_id, b->id);
}

TEST_F(GamepadTest, AbsentGuidAdoptsTheFirstFreePad) {
    VirtualPad* a = attach("Virtual Pad");
    VirtualPad* w = attach("Logitech G29 Driving Force Racing Wheel");
    use_gamepads("03000000deadbeef0000000000000000", guid_of(w));
    refresh_player_devices();
    // Slot 2 takes the wheel by its GUID; slot 1 finds no device of its GUID and adopts the free pad.
    EXPECT_EQ(g_players[1].instance_id, w->id);
    EXPECT_EQ(g_players[0].instance_id, a->id);
    EXPECT_EQ(std::string(g_players[0].guid), guid_of(a));
}

TEST_F(GamepadTest, SerialPortPadTypes) {
    attach("Virtual Pad");
    VirtualPad* w = attach("Logitech G29 Driving Force Racing Wheel");
    use_gamepads("", guid_of(w));
    g_players[0].mode = 1;
    testing::internal::CaptureStdout();
    refresh_player_devices();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("quillomar runtime: steering wheel detected for slot 2; using JogCon SIO input\n"),
              std::string::npos);
    EXPECT_EQ(g_players[1].wheel, 1);
    EXPECT_EQ(sio_get_pad_connected(0), 1);
    EXPECT_EQ(sio_get_pad_analog(0), 1);  // analog pad
    EXPECT_EQ(sio_get_pad_connected(1), 1);
    EXPECT_EQ(sio_get_pad_analog(1), 2);  // JogCon

    g_players[0].mode = 2;
    refresh_player_devices();
    EXPECT_EQ(sio_get_pad_analog(0), 0);  // digital pad

    g_players[0].kind = 0;
    refresh_player_devices();
    EXPECT_EQ(g_players[0].pad, nullptr);  // no device wanted: closed
    EXPECT_EQ(sio_get_pad_connected(0), 0);
}

TEST_F(GamepadTest, PolicyReplacesTheMode) {
    attach("Virtual Pad");
    use_gamepads("", "");
    g_players[1].kind = 0;
    g_players[0].mode = 1;
    g_mod_controller_policy[0] = {[](const PSXModControllerPolicyQuery*) -> std::uint32_t { return 2; }, 2, 0};
    refresh_player_devices();
    EXPECT_EQ(sio_get_pad_analog(0), 0);
    g_mod_controller_policy[0] = {nullptr, 0, 0};
}

TEST_F(GamepadTest, PortIniPlayerKeysBindDevices) {
    VirtualPad* a = attach("Virtual Pad");
    VirtualPad* w = attach("Logitech G29 Driving Force Racing Wheel");
    zendrel_port.set("player0.kind", "2");
    zendrel_port.set("player0.guid", guid_of(w));
    zendrel_port.set("player1.kind", "2");
    zendrel_port.set("player1.mode", "2");
    zendrel_port.set("map." + guid_of(w) + ".cross", "b");
    EXPECT_EQ(zendrel_apply_players(), 1);
    EXPECT_EQ(g_players[0].instance_id, w->id);
    EXPECT_EQ(g_players[1].instance_id, a->id);
    EXPECT_EQ(sio_get_pad_analog(0), 2);
    EXPECT_EQ(sio_get_pad_analog(1), 0);
    // The wheel's own map: cross is its B button.
    press(w, BTN_B, true);
    EXPECT_EQ(controller_pad_buttons(controller_map_for(g_players[0]), g_players[0].pad, true, 0, 0),
              0xFFFF & ~0x4000 & ~0x2000);

    // Applying again with a kind closes and re-binds the slot.
    SDL_Gamepad* before = g_players[0].pad;
    zendrel_apply_players();
    EXPECT_NE(g_players[0].pad, nullptr);
    EXPECT_EQ(g_players[0].instance_id, w->id);
    (void)before;
}

TEST_F(GamepadTest, RumbleIsStoppedOnClose) {
    VirtualPad* a = attach("Virtual Pad");
    VirtualPad* b = attach("Virtual Pad");
    use_gamepads("", "");
    refresh_player_devices();
    ASSERT_NE(g_players[0].pad, nullptr);
    ASSERT_NE(g_players[1].pad, nullptr);
    // Motors driven on slot 1 only, as the per-frame rumble update does it.
    ASSERT_TRUE(SDL_RumbleGamepad(g_players[0].pad, 0, 200 * 257, 1000));
    g_players[0].rumble_large = 200;
    g_players[0].rumble_sent = 1;
    g_players[1].wheel = 1;
    close_controller();
    ASSERT_EQ(a->rumble.size(), 2u);
    EXPECT_EQ(a->rumble[1].low, 0);
    EXPECT_EQ(a->rumble[1].high, 0);
    EXPECT_TRUE(b->rumble.empty());
    for (const PlayerInput& p : g_players) {
        EXPECT_EQ(p.pad, nullptr);
        EXPECT_EQ(p.instance_id, -1);
        EXPECT_EQ(p.wheel, 0);
        EXPECT_EQ(p.rumble_large, 0);
        EXPECT_EQ(p.rumble_sent, 0);
    }
}
