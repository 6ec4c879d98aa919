// Controller protocol through the serial port (digital, analog, JogCon and
// NeGcon answers, configuration mode, actuators) and the host's pad interface.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "devices/sio/memcard.h"
#include "devices/sio/sio_state.h"
#include "sio_harness.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// One complete exchange: the port is selected, the bytes are sent and the port is deselected. Each
// sent byte yields one answer, so all three members must have the same length.
struct Step {
    Bytes send;
    Bytes expect;
    std::string acks;  // 'T' acknowledged, 'F' not, one per byte
};

// Steps run in order on one pad with no reset between them. A step that enters or leaves
// configuration mode therefore decides what the following steps see.
struct PadCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void()> setup;
    std::vector<Step> steps;
};

// GoogleTest finds this overload by its name and prints the case name instead of a raw dump of the
// object.
void PrintTo(const PadCase& c, std::ostream* os) { *os << c.name; }

std::vector<bool> parse_acks(const std::string& s) {
    std::vector<bool> r;
    for (char c : s) r.push_back(c == 'T');
    return r;
}

// Buttons 0xFEDC (low byte DC first), sticks lx 11 ly 22 rx 33 ry 44.
void base_pad(int type) {
    sio_set_pad_connected(0, 1);
    sio_set_pad_state_slot(0, 0xFEDC);
    // Four different values expose a swapped axis: the analog poll returns them as 33 44 11 22,
    // right stick before left.
    sio_set_pad_type(0, type, 0x11, 0x22, 0x33, 0x44);
    // Set for every type, but only type 3 reports them: its poll ends 11 A1 A2 A3, where 11 is
    // still the left stick's x.
    sio_set_pad_negcon(0, 0xA1, 0xA2, 0xA3);
}

// The fourth byte decides: 01 enters configuration mode, 00 leaves it. An analog pad's answer is
// nine bytes long, so these five deselect it early, yet the mode still takes hold, as the F3
// answers in the analog configuration case show.
const Step kEnterConfig = {{0x01, 0x43, 0x00, 0x01, 0x00}, {}, ""};  // answers checked elsewhere

// Types are 0 digital, 1 analog, 2 JogCon and 3 NeGcon, answering a poll with 41, 73, E3 and 23,
// or F3 in configuration mode. The low digit counts the 16-bit units after 5A: 41 has one, giving
// 3 + 2 = 5 bytes, and 73 has three, giving 3 + 6 = 9. A refused command answers FF without
// acknowledge, and so does whatever follows it, hence "TFF".
std::vector<PadCase> pad_cases() {
    // Builds a setup that leaves the pad in configuration mode. The type is captured by value
    // because the setup runs long after this call has returned.
    auto config = [](int type) {
        return [type] {
            base_pad(type);
            exchange(0, kEnterConfig.send);
        };
    };
    return {
        {"digital_poll", [] { base_pad(0); },
         {{{0x01, 0x42, 0x00, 0x00, 0x00}, {0xFF, 0x41, 0x5A, 0xDC, 0xFE}, "TTTTF"}}},
        {"analog_poll", [] { base_pad(1); },
         {{{0x01, 0x42, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0x73, 0x5A, 0xDC, 0xFE, 0x33, 0x44, 0x11, 0x22}, "TTTTTTTTF"}}},
        {"analog_enters_config_then_polls_as_F3", [] { base_pad(1); },
         {{{0x01, 0x43, 0x00, 0x01, 0, 0, 0, 0, 0}, {0xFF, 0x73, 0x5A, 0xDC, 0xFE, 0x33, 0x44, 0x11, 0x22}, "TTTTTTTTF"},
          {{0x01, 0x42, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0xF3, 0x5A, 0xDC, 0xFE, 0x33, 0x44, 0x11, 0x22}, "TTTTTTTTF"}}},
        {"digital_config_status_0x45", config(0),
         {{{0x01, 0x45, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0xF3, 0x5A, 0x03, 0x02, 0x00, 0x02, 0x01, 0x00}, "TTTTTTTTF"},
          {{0x01, 0x43, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0xF3, 0x5A, 0, 0, 0, 0, 0, 0}, "TTTTTTTTF"},
          {{0x01, 0x42, 0, 0, 0}, {0xFF, 0x41, 0x5A, 0xDC, 0xFE}, "TTTTF"}}},
        {"analog_config_tables", config(1),
         {{{0x01, 0x45, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0xF3, 0x5A, 0x03, 0x02, 0x01, 0x02, 0x01, 0x00}, "TTTTTTTTF"},
          {{0x01, 0x46, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0xF3, 0x5A, 0, 0, 0x01, 0x02, 0x00, 0x0A}, "TTTTTTTTF"},
          {{0x01, 0x47, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0xF3, 0x5A, 0, 0, 0x02, 0x00, 0x01, 0x00}, "TTTTTTTTF"},
          {{0x01, 0x4C, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0xF3, 0x5A, 0, 0, 0x00, 0x04, 0x00, 0x00}, "TTTTTTTTF"},
          {{0x01, 0x4F, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0xF3, 0x5A, 0, 0, 0, 0, 0, 0}, "TTTTTTTTF"},
          {{0x01, 0x48, 0}, {0xFF, 0xFF, 0xFF}, "TFF"}}},
        {"jogcon_config_parameter_rewrites_reply", config(2),
         {{{0x01, 0x45, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0xF3, 0x5A, 0x01, 0x02, 0x01, 0x01, 0x01, 0x00}, "TTTTTTTTF"},
          {{0x01, 0x46, 0x00, 0x01, 0, 0, 0, 0, 0}, {0xFF, 0xF3, 0x5A, 0, 0, 0x01, 0x01, 0x01, 0x14}, "TTTTTTTTF"},
          {{0x01, 0x46, 0x00, 0x00, 0, 0, 0, 0, 0}, {0xFF, 0xF3, 0x5A, 0, 0, 0x01, 0x02, 0x00, 0x0A}, "TTTTTTTTF"},
          {{0x01, 0x4C, 0x00, 0x01, 0, 0, 0, 0, 0}, {0xFF, 0xF3, 0x5A, 0, 0, 0x03, 0x00, 0x00, 0x00}, "TTTTTTTTF"}}},
        {"negcon_poll_and_refused_config", [] { base_pad(3); },
         {{{0x01, 0x42, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0x23, 0x5A, 0xDC, 0xFE, 0x11, 0xA1, 0xA2, 0xA3}, "TTTTTTTTF"},
          {{0x01, 0x43, 0x00}, {0xFF, 0x23, 0xFF}, "TFF"}}},
        {"pad_without_config_refuses_0x43",
         [] {
             base_pad(1);
             // The same analog pad accepts 0x43 in an earlier case, so this flag alone causes the
             // refusal.
             sio_set_pad_config_capable(0, 0);
         },
         {{{0x01, 0x43, 0x00}, {0xFF, 0xFF, 0xFF}, "TFF"}}},
        {"unknown_command_outside_config", [] { base_pad(1); },
         {{{0x01, 0x45, 0x00}, {0xFF, 0xFF, 0xFF}, "TFF"}}},
        {"jogcon_steering_and_status",
         [] {
             base_pad(2);
             // Steering is the left x axis less its centre, sent low byte first: 90 - 80 = 10,
             // giving 10 00. The status byte is 01 on the first poll and 00 on the second, when
             // the wheel has not moved since.
             sio_set_pad_sticks(0, 0x90, 0x80, 0x80, 0x80);
         },
         {{{0x01, 0x42, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0xE3, 0x5A, 0xDC, 0xFE, 0x10, 0x00, 0x01, 0x00}, "TTTTTTTTF"},
          {{0x01, 0x42, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0xE3, 0x5A, 0xDC, 0xFE, 0x10, 0x00, 0x00, 0x00}, "TTTTTTTTF"}}},
        {"jogcon_negative_steering",
         [] {
             base_pad(2);
             // 70 - 80 = -10 in hex, which is FFF0 as a signed 16-bit value and is sent as F0 FF,
             // with status 02 for this direction.
             sio_set_pad_sticks(0, 0x70, 0x80, 0x80, 0x80);
         },
         {{{0x01, 0x42, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0xE3, 0x5A, 0xDC, 0xFE, 0xF0, 0xFF, 0x02, 0x00}, "TTTTTTTTF"}}},
        {"legacy_configuration_replies",
         [] {
             base_pad(0);
             // With this switch on, the pad answers 0x43, 0x45 and 0x4D in the F3 form without
             // being in configuration mode, while 0x4F is still refused.
             sio_set_legacy_cfg(1);
         },
         {{{0x01, 0x43, 0x00, 0x01, 0, 0, 0, 0, 0}, {0xFF, 0xF3, 0x5A, 0, 0, 0, 0, 0, 0}, "TTTTTTTTF"},
          {{0x01, 0x42, 0, 0, 0}, {0xFF, 0x41, 0x5A, 0xDC, 0xFE}, "TTTTF"},  // legacy never enters config
          {{0x01, 0x45, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0xF3, 0x5A, 0x03, 0x02, 0x00, 0x02, 0x01, 0x00}, "TTTTTTTTF"},
          {{0x01, 0x4D, 0, 0, 0, 0, 0, 0, 0}, {0xFF, 0xF3, 0x5A, 0, 0, 0, 0, 0, 0}, "TTTTTTTTF"},
          {{0x01, 0x4F, 0}, {0xFF, 0xFF, 0xFF}, "TFF"}}},
        {"unconnected_port", [] { sio_set_pad_connected(0, 0); },
         {{{0x01, 0x42}, {0xFF, 0xFF}, "FF"}}},
    };
}

class PadProtocol : public ::testing::TestWithParam<PadCase> {
protected:
    void SetUp() override {
        doubles::reset();
        sio_set_legacy_cfg(0);  // the start-up setting survives sio_init
        sio_init();
        memcard_init_slots(nullptr, nullptr);
    }
};

TEST_P(PadProtocol, Exchanges) {
    const PadCase& c = GetParam();
    c.setup();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        const auto a = exchange(0, s.send);
        // Non-fatal checks let later steps run after a mismatch, so one early failure can cause
        // several more; the first step reported is the one to look at.
        EXPECT_EQ(bytes_of(a), s.expect) << "step " << i;
        EXPECT_EQ(acks_of(a), parse_acks(s.acks)) << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PadProtocol, ::testing::ValuesIn(pad_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Starts each test from a connected analog pad with known buttons and sticks, for checks that mix
// guest exchanges with the host's setters and getters.
class PadState : public ::testing::Test {
protected:
    void SetUp() override {
        doubles::reset();
        sio_set_legacy_cfg(0);  // the start-up setting survives sio_init
        sio_init();
        memcard_init_slots(nullptr, nullptr);
        base_pad(1);
    }
};

TEST_F(PadState, ActuatorMapRoutesPollBytesToMotors) {
    exchange(0, kEnterConfig.send);
    const auto m = exchange(0, {0x01, 0x4D, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(bytes_of(m), (Bytes{0xFF, 0xF3, 0x5A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));  // previous map
    // Leaves configuration mode so that the next 0x42 is an ordinary poll. The map just sent has
    // 00 in its first place and 01 in its second, so the poll's first data byte AA drives the
    // small motor and BB the large one.
    exchange(0, {0x01, 0x43, 0x00, 0x00, 0, 0, 0, 0, 0});
    exchange(0, {0x01, 0x42, 0x00, 0xAA, 0xBB, 0, 0, 0, 0});
    std::uint8_t small = 0, large = 0;
    EXPECT_EQ(sio_get_pad_rumble(0, &small, &large), 0xAA);
    EXPECT_EQ(large, 0xBB);
    // The new map is reported by the next 0x4D.
    exchange(0, kEnterConfig.send);
    EXPECT_EQ(bytes_of(exchange(0, {0x01, 0x4D, 0, 0, 0, 0, 0, 0, 0})),
              (Bytes{0xFF, 0xF3, 0x5A, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}));
    // Unplugging silences the motors as the host sees them.
    sio_set_pad_connected(0, 0);
    EXPECT_EQ(sio_get_pad_rumble(0, &small, &large), 0);
    EXPECT_EQ(large, 0);
}

TEST_F(PadState, ModeLockHoldsHostRequests) {
    sio_set_pad_type(0, 0, 0x80, 0x80, 0x80, 0x80);
    exchange(0, kEnterConfig.send);
    // 0x44 with 01 switches to the analog kind, 03 locks the mode.
    exchange(0, {0x01, 0x44, 0x00, 0x01, 0x03, 0, 0, 0, 0});
    EXPECT_EQ(sio_get_pad_analog(0), 1);
    EXPECT_EQ(sio_get_pad_mode_locked(0), 1);
    sio_request_pad_type(0, 0);
    // Two bytes are enough, since a pending request is considered at the address byte.
    exchange(0, {0x01, 0x42});
    EXPECT_EQ(sio_get_pad_analog(0), 1);  // waits in configuration mode
    exchange(0, {0x01, 0x43, 0x00, 0x00, 0, 0, 0, 0, 0});
    exchange(0, {0x01, 0x42});
    EXPECT_EQ(sio_get_pad_analog(0), 1);  // waits while locked
    exchange(0, kEnterConfig.send);
    exchange(0, {0x01, 0x44, 0x00, 0x01, 0x02, 0, 0, 0, 0});  // unlock
    EXPECT_EQ(sio_get_pad_mode_locked(0), 0);
    EXPECT_EQ(pad_type_req[0], 0xFF);  // the guest's own mode switch drops the request
    exchange(0, {0x01, 0x43, 0x00, 0x00, 0, 0, 0, 0, 0});
    // The guest's 0x44 dropped the earlier request, so it has to be made again. Now neither
    // configuration mode nor the lock holds it back.
    sio_request_pad_type(0, 0);
    exchange(0, {0x01, 0x42});
    EXPECT_EQ(sio_get_pad_analog(0), 0);  // applied at the next address byte
}

TEST_F(PadState, NegconRequestCrossesTheLock) {
    exchange(0, kEnterConfig.send);
    exchange(0, {0x01, 0x44, 0x00, 0x01, 0x03, 0, 0, 0, 0});
    exchange(0, {0x01, 0x43, 0x00, 0x00, 0, 0, 0, 0, 0});
    // The pad is locked but out of configuration mode, where a request for type 0 would wait. Type
    // 3 goes through all the same.
    sio_request_pad_type(0, 3);
    exchange(0, {0x01});
    EXPECT_EQ(sio_get_pad_analog(0), 3);
    EXPECT_EQ(sio_get_pad_mode_locked(0), 0);  // crossing the NeGcon boundary clears the lock
}

TEST_F(PadState, HostSetters) {
    // 7 is no known type, and the pad becomes digital instead.
    sio_set_pad_type(0, 7, 0x80, 0x80, 0x80, 0x80);
    EXPECT_EQ(sio_get_pad_analog(0), 0);

    sio_set_pad_type(1, 1, 0x80, 0x80, 0x80, 0x80);
    // Asking for the type the pad already has leaves nothing pending, which is stored as FF; a
    // different type is stored as itself.
    sio_request_pad_type(1, 1);
    EXPECT_EQ(pad_type_req[1], 0xFF);
    sio_request_pad_type(1, 2);
    EXPECT_EQ(pad_type_req[1], 2);
    EXPECT_EQ(pad_supports_config[1], 1);

    std::uint8_t sticks[4] = {};
    // There is no slot 5, so the getters answer as for an untouched pad: centred sticks and FFFF,
    // since a pressed button reads as 0.
    sio_get_pad_sticks(5, sticks);
    EXPECT_EQ(sticks[0], 0x80);
    EXPECT_EQ(sticks[3], 0x80);
    EXPECT_EQ(sio_get_pad_buttons_slot(5), 0xFFFF);
    EXPECT_EQ(sio_get_pad_buttons_slot(0), 0xFEDC);

    // NeGcon to analog clears the actuator map; digital to analog keeps it.
    pad_rumble_map[0][0] = 0x00;
    sio_set_pad_type(0, 0, 0x80, 0x80, 0x80, 0x80);
    sio_set_pad_analog(0, 1, 0x80, 0x80, 0x80, 0x80);
    EXPECT_EQ(pad_rumble_map[0][0], 0x00);
    sio_set_pad_type(0, 3, 0x80, 0x80, 0x80, 0x80);
    // Written again after the change to NeGcon, so the FF below can only come from the step from
    // type 3 to type 1.
    pad_rumble_map[0][0] = 0x00;
    sio_set_pad_analog(0, 1, 0x80, 0x80, 0x80, 0x80);
    EXPECT_EQ(pad_rumble_map[0][0], 0xFF);
}

TEST_F(PadState, LegacySwitchLeavesConfigurationMode) {
    exchange(0, kEnterConfig.send);
    // Confirms configuration mode first; otherwise the 73 below would prove nothing about the
    // switch.
    ASSERT_EQ(bytes_of(exchange(0, {0x01, 0x42}))[1], 0xF3);
    sio_set_legacy_cfg(1);
    EXPECT_EQ(bytes_of(exchange(0, {0x01, 0x42}))[1], 0x73);
}

TEST_F(PadState, NetplayCanonicalPads) {
    // Port 1 is a NeGcon with every button down and its sticks off centre, while port 0 is the
    // fixture's analog pad. Both must therefore change to end up as released digital pads.
    sio_set_pad_type(1, 3, 1, 2, 3, 4);
    sio_set_pad_state_slot(1, 0x0000);
    sio_netplay_canonicalize_session_pads();
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(sio_get_pad_connected(p), 1);
        EXPECT_EQ(sio_get_pad_analog(p), 0);
        EXPECT_EQ(sio_get_pad_buttons_slot(p), 0xFFFF);
        std::uint8_t s[4];
        sio_get_pad_sticks(p, s);
        EXPECT_EQ(s[0], 0x80);
    }
}

}  // namespace
