// Stick conversion, the wheel test by name, and the forced pad word.
#include <gtest/gtest.h>

#include <cmath>

#include "devices/sio/sio.h"
#include "host/input/gamepad_mapping.h"
#include "host/input/input_config.h"
#include "host/services/input_neighbours.h"
#include "input_test_support.h"

// Checks three pieces of gamepad input: turning signed 16-bit stick positions into DualShock
// bytes, recognising steering wheels by name, and pushing a forced button word to the serial port.
// The first two are plain calls checked against tables. The forced word goes in through
// apply_input_override_to_sio and is read back with the sio getters, so those tests depend on the
// global player settings and start with reset_input_state. The last test also hooks in a policy
// callback that records its query and returns a chosen mode.
TEST(StickToDualShock, Table) {
    struct Case {
        std::int32_t x, y, deadzone, anti;
        int bx, by;
    };
    // A byte is the position plus 32768, divided by 256 and rounded down. On the diagonal each
    // axis is 32767 / 1.414 = 23169, and (23169 + 32768) / 256 gives 218.
    const Case cases[] = {
        {32767, 0, 3277, 0, 255, 128},
        {0, -32768, 3277, 0, 128, 0},
        {3277, 0, 3277, 0, 128, 128},          // exactly the dead zone: centred
        {0, 0, 0, 0, 128, 128},
        {20000, 20000, 32767, 0, 128, 128},    // a dead zone of 32767 or more centres
        {32767, 32767, 0, 0, 218, 218},        // beyond full length: rescaled to 32767 along the diagonal
        {3300, 0, 3277, 8000, 159, 128},       // just outside: length about 8000
        {-3300, 0, 3277, 8000, 96, 128},
        {3300, 0, 3277, 40000, 255, 128},      // anti-dead-zone clamped to 32767
        {0x17FFF, 0, 0, 0, 255, 128},          // only the low 16 bits count
        {100, 0, -50, 0, 128, 128},            // negative dead zone reads as 0: small push stays small
    };
    for (const Case& c : cases) {
        // No row expects 1, so an output that is not written shows up as a failure.
        std::uint8_t x = 1, y = 1;
        psx_stick_to_dualshock(c.x, c.y, c.deadzone, c.anti, &x, &y);
        EXPECT_EQ(x, c.bx) << c.x << "," << c.y << " dz " << c.deadzone << " anti " << c.anti;
        EXPECT_EQ(y, c.by) << c.x << "," << c.y << " dz " << c.deadzone << " anti " << c.anti;
    }
    psx_stick_to_dualshock(1, 1, 0, 0, nullptr, nullptr);  // no output wanted
}

TEST(StickToDualShock, AntiDeadzoneLiftsTheFirstStep) {
    // Just outside the dead zone the rescaled length is about the anti-dead-zone.
    std::uint8_t x = 0, y = 0;
    // Neither axis passes 3277 alone, but the combined length does, so the dead zone has to be a
    // circle and not a limit per axis.
    psx_stick_to_dualshock(2400, 2400, 3277, 8000, &x, &y);  // length 3394
    const double len = std::hypot((x - 128) * 256.0, (y - 128) * 256.0);
    // One byte step is 256 units, so rounding can shift the length by up to about 362; 400 leaves
    // room for that.
    EXPECT_NEAR(len, 8000.0, 400.0);
    EXPECT_EQ(x, y);
}

TEST(WheelNames, Table) {
    // Matching ignores case and accepts a brand or model anywhere in the name; a null name is
    // simply not a wheel.
    const std::pair<const char*, bool> cases[] = {
        {"Logitech G29 Driving Force Racing Wheel", true},
        {"DRIVING FORCE GT", true},
        {"g920", true},
        {"Thrustmaster T300RS", true},
        {"FANATEC CSL", true},
        {"MOZA R5 Base", true},
        {"TX Racing", true},
        {"Xbox Wireless Controller", false},
        {"PS4 Controller", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& [name, wheel] : cases) EXPECT_EQ(psx_controller_name_is_wheel(name), wheel) << (name ? name : "null");
}

namespace {
std::uint32_t g_policy_reply;
PSXModControllerPolicyQuery g_last_query;
std::uint32_t policy(const PSXModControllerPolicyQuery* q) {
    g_last_query = *q;
    return g_policy_reply;
}
}  // namespace

TEST(ForcedPadWord, ReachesTheFirstPort) {
    reset_input_state();
    g_players[0].kind = 2;
    g_players[0].mode = 1;
    // Pad words are active low: a cleared bit is a pressed button. Up and right together give
    // 0xFFCF.
    const std::uint16_t up_right = 0xFFFF & ~0x0010 & ~0x0020;
    apply_input_override_to_sio(up_right);
    EXPECT_EQ(sio_get_pad_buttons_slot(0), up_right);
    std::uint8_t sticks[4];
    sio_get_pad_sticks(0, sticks);
    // In mode 1 the d-pad also drives the left stick to its ends: right is 255 and up is 0, while
    // the other stick rests at 128.
    EXPECT_EQ(sticks[0], 255);
    EXPECT_EQ(sticks[1], 0);
    EXPECT_EQ(sticks[2], 128);
    EXPECT_EQ(sticks[3], 128);

    const std::uint16_t down_left = 0xFFFF & ~0x0040 & ~0x0080;
    apply_input_override_to_sio(down_left);
    sio_get_pad_sticks(0, sticks);
    EXPECT_EQ(sticks[0], 0);
    EXPECT_EQ(sticks[1], 255);

    // Digital mode centres the sticks.
    g_players[0].mode = 2;
    apply_input_override_to_sio(up_right);
    sio_get_pad_sticks(0, sticks);
    EXPECT_EQ(sticks[0], 128);
    EXPECT_EQ(sticks[1], 128);
}

TEST(ForcedPadWord, AsksTheControllerPolicy) {
    reset_input_state();
    g_players[0].kind = 2;
    g_players[0].mode = 1;
    g_mod_controller_policy[0] = {policy, 1, 1};
    g_policy_reply = 2;
    apply_input_override_to_sio(0xFFFF & ~0x0020);
    EXPECT_EQ(g_last_query.struct_size, 48u);
    // Players count from 1 in the query, but ports count from 0.
    EXPECT_EQ(g_last_query.player, 1u);
    EXPECT_EQ(g_last_query.port, 0u);
    EXPECT_EQ(g_last_query.current_mode, 1u);
    EXPECT_EQ(g_last_query.configured_mode, 1u);
    EXPECT_EQ(g_last_query.dpad_active, 1u);
    EXPECT_EQ(g_last_query.buttons, 0xFFDFu);
    EXPECT_EQ(g_last_query.lx, 0x80u);
    std::uint8_t sticks[4];
    sio_get_pad_sticks(0, sticks);
    EXPECT_EQ(sticks[0], 128);  // the policy made the pad digital

    // Mode 9 is not accepted, so the call must report it on stderr, naming the player by the
    // number counted from 1.
    g_policy_reply = 9;
    testing::internal::CaptureStderr();
    apply_input_override_to_sio(0xFFFF);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "quillomar: mod controller policy returned invalid mode 9 (player 1)\n");
    EXPECT_EQ(g_last_query.dpad_active, 0u);
    // The hook is global, so it is removed here to keep later tests from calling it.
    g_mod_controller_policy[0] = {nullptr, 0, 0};
}
