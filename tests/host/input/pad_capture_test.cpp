// Pad capture, the controller policy query, the plug-in controller source
// hooks and the host extras.
#include <cstring>

#include "devices/sio/mod_pad.h"
#include "devices/sio/sio.h"
#include "host/input/pad_capture.h"
#include "host/services/pad_input_neighbours.h"
#include "host/input/pad_sampling.h"
#include "pad_input_support.h"

namespace {

// Raw bytes of the last query, read back by query_field() as twelve 32-bit words. Being a copy,
// they stay readable after the policy call has returned.
std::uint8_t g_query_bytes[48];
int g_query_count = 0;
std::uint32_t g_reply = 1;

// Answers with whatever g_reply holds at the time of the call, so a test can change the answer
// between two captures without installing the policy again.
std::uint32_t recording_policy(const PSXModControllerPolicyQuery* q) {
    std::memcpy(g_query_bytes, q, sizeof g_query_bytes);
    ++g_query_count;
    return g_reply;
}

std::uint32_t query_field(int index) {
    std::uint32_t v;
    std::memcpy(&v, g_query_bytes + 4 * index, 4);
    return v;
}

// Sets the reply and clears the count before the entry goes into the table, so g_query_count
// counts from this installation. The entry stays active for every later capture on that port until
// the table is cleared, as SetUp and TearDown do.
void install_policy(int port, std::uint32_t reply, std::int32_t initial_mode = 1, std::int32_t capable = 1) {
    g_reply = reply;
    g_query_count = 0;
    g_mod_controller_policy[port] = {recording_policy, initial_mode, capable};
}

std::uint32_t pad_sticks(const PsxNetPad& p) { return sticks_word(p.analog[0], p.analog[1], p.analog[2], p.analog[3]); }

PSXModControllerState g_source_state;
// Hands the sampling a copy of g_source_state, so a test sets that state before it samples. The
// result 1 goes with a filled state.
int source(PSXModControllerState* s) {
    *s = g_source_state;
    return 1;
}

TEST_F(PadInputTest, PolicyQuerySeesTheRealSticksOfADigitalPad) {
    VirtualPad* vp = gamepad_player(0, "Pad One", 2);
    tilt(vp, AXIS_LEFTX, 20000);
    press(vp, BTN_DPUP, true);
    install_policy(0, 2);
    PsxNetPad out;
    ASSERT_TRUE(capture_pad_slot_view(0, &out, false, false));
    ASSERT_EQ(g_query_count, 1);
    // Word 1 is the player counted from one and word 2 the port counted from zero. Words 3 and 4
    // are 2 for this player in mode 2, and 1 in the idle case below in mode 1. Words 5 and 6 are
    // set here, with the stick tilted and the d-pad held, and 0 for the idle pad. The last four
    // are the sticks, not yet centred although the mode is digital.
    const std::uint32_t expected[12] = {48, 1, 0, 2, 2, 1, 1, 0xFFEF, 200, 128, 128, 128};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(query_field(i), expected[i]) << "field at offset " << 4 * i;
    // Answered digital: sticks centred again; the digital sample lets the
    // stick press the d-pad through ls_right.
    EXPECT_EQ(out.type, 0);
    // Buttons are active low: 0xFFFF less 0x0010 for the held d-pad up and 0x0020 for the right
    // that the tilted stick adds gives 0xFFCF.
    EXPECT_EQ(out.buttons, 0xFFCF);
    EXPECT_EQ(pad_sticks(out), sticks_word(128, 128, 128, 128));
    EXPECT_EQ(out.valid, 1);

    g_reply = 1;  // answered analog: live sticks, analog type
    ASSERT_TRUE(capture_pad_slot_view(0, &out, false, false));
    EXPECT_EQ(out.type, 1);
    // With an analog answer the stick no longer presses the d-pad, so only the up bit stays low.
    EXPECT_EQ(out.buttons, 0xFFEF);
    EXPECT_EQ(pad_sticks(out), sticks_word(200, 128, 128, 128));
}

TEST_F(PadInputTest, PolicyQueryOfAnIdlePadAndOfAKeyboardDpad) {
    gamepad_player(0, "Pad One", 1);
    install_policy(0, 1);
    PsxNetPad out;
    ASSERT_TRUE(capture_pad_slot_view(0, &out, false, false));
    const std::uint32_t idle[12] = {48, 1, 0, 1, 1, 0, 0, 0xFFFF, 128, 128, 128, 128};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(query_field(i), idle[i]) << "field at offset " << 4 * i;

    clear_binds();
    bind(CTL_UP, SDL_SCANCODE_I);
    key(SDL_SCANCODE_I, true);
    g_players[1].kind = 1;
    install_policy(1, 2);
    ASSERT_TRUE(capture_pad_slot_view(1, &out, false, false));
    EXPECT_EQ(query_field(1), 2u);  // player
    EXPECT_EQ(query_field(2), 1u);  // port
    EXPECT_EQ(query_field(6), 1u);  // the keyboard holds a d-pad direction
    EXPECT_EQ(query_field(7), 0xFFEFu);
    EXPECT_EQ(out.buttons, 0xFFEF);
}

TEST_F(PadInputTest, InvalidPolicyReplyKeepsTheModeAndIsReported) {
    gamepad_player(0, "Pad One", 2);
    // 3 is neither of the two modes a policy may answer, 1 and 2. The player's own mode 2 has to
    // survive, which shows as type 0.
    install_policy(0, 3);
    PsxNetPad out;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(capture_pad_slot_view(0, &out, false, false));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "quillomar: mod controller policy returned invalid mode 3 (player 1)\n");
    EXPECT_EQ(out.type, 0);
}

TEST_F(PadInputTest, NeutralCaptureRunsThePolicyAndReportsItsType) {
    VirtualPad* vp = gamepad_player(0, "Pad One", 2);
    press(vp, BTN_A, true);
    install_policy(0, 1);
    PsxNetPad out;
    // The last argument asks for a neutral sample: the held A is dropped and the sticks are
    // centred. The policy is still asked, and its answer 1 turns the type of this digital player
    // into 1.
    ASSERT_EQ(pad_ext_capture_local(nullptr, 0, &out, 1), 1);
    EXPECT_EQ(g_query_count, 1);
    EXPECT_EQ(out.type, 1);
    EXPECT_EQ(out.buttons, 0xFFFF);
    EXPECT_EQ(pad_sticks(out), sticks_word(128, 128, 128, 128));
    EXPECT_EQ(out.valid, 1);
}

TEST_F(PadInputTest, WheelGivesItsTypeWithLiveSticksInAnyMode) {
    VirtualPad* vp = gamepad_player(0, "Racing Wheel", 2);
    ASSERT_EQ(g_players[0].wheel, 1);
    tilt(vp, AXIS_LEFTX, 20000);
    PsxNetPad out;
    // Mode 2 would centre the sticks of an ordinary pad and give type 0. The wheel flag overrides
    // both, in the shared and in the exclusive capture.
    ASSERT_TRUE(capture_pad_slot_view(0, &out, false, false));
    EXPECT_EQ(out.type, 2);
    EXPECT_EQ(pad_sticks(out), sticks_word(200, 128, 128, 128));
    ASSERT_TRUE(capture_pad_slot_exclusive(0, &out, -1));
    EXPECT_EQ(out.type, 2);
    EXPECT_EQ(pad_sticks(out), sticks_word(200, 128, 128, 128));
}

TEST_F(PadInputTest, CaptureRefusals) {
    PsxNetPad out;
    EXPECT_FALSE(capture_pad_slot_view(0, nullptr, false, false));
    EXPECT_FALSE(capture_pad_slot_view(0, &out, false, false)) << "no device";
    // The struct was not initialised, so these values come from the refused call: a refusal still
    // writes a released pad, marked as not valid.
    EXPECT_EQ(out.buttons, 0xFFFF);
    EXPECT_EQ(out.valid, 0);
    EXPECT_FALSE(capture_pad_slot_view(2, &out, false, false));
    EXPECT_FALSE(capture_pad_slot_exclusive(0, nullptr, -1));
    EXPECT_FALSE(capture_pad_slot_exclusive(1, &out, -1));
    std::uint16_t buttons = 0;
    std::uint8_t sticks[4];
    EXPECT_EQ(pad_ext_host_pad(nullptr, 2, &buttons, sticks), 0);
}

TEST_F(PadInputTest, ExclusiveCaptureReadsOnlyThePlayersOwnDevice) {
    clear_binds();
    bind(CTL_CROSS, SDL_SCANCODE_J);
    key(SDL_SCANCODE_J, true);
    VirtualPad* vp = gamepad_player(0, "Pad One", 2);
    press(vp, BTN_B, true);
    tilt(vp, AXIS_LEFTY, -20000);
    PsxNetPad view, own;
    ASSERT_TRUE(capture_pad_slot_view(0, &view, false, false));
    ASSERT_TRUE(capture_pad_slot_exclusive(0, &own, -1));
    // Digital: ls_up presses d-pad up as well.
    EXPECT_EQ(view.buttons, 0xFFFF & ~0x2000 & ~0x4000 & ~0x0010);
    // The view merges the J key (Cross, 0x4000), the pad's B (0x2000) and the stick's up (0x0010)
    // into 0x9FEF. The exclusive capture leaves out the keyboard and gives 0xDFEF.
    EXPECT_EQ(own.buttons, 0xFFFF & ~0x2000 & ~0x0010);
    EXPECT_EQ(pad_sticks(own), sticks_word(128, 128, 128, 128));
    EXPECT_EQ(own.type, 0);

    // The host pad of the pad transforms forces the sticks.
    std::uint16_t buttons = 0;
    std::uint8_t sticks[4];
    EXPECT_EQ(pad_ext_host_pad(nullptr, 0, &buttons, sticks), 1);
    EXPECT_EQ(sticks_word(sticks[0], sticks[1], sticks[2], sticks[3]), sticks_word(128, 55, 128, 128));
}

TEST_F(PadInputTest, HostExtrasReportTheTriggers) {
    VirtualPad* vp = gamepad_player(0, "Pad One", 1);
    // SDL scales the raw axis -32768..32767 to a trigger value 0..32767: the
    // raw value that gives the trigger value wanted lies near 2 * value - 32768.
    const auto pull = [&](int axis, int value) {
        // Tries the nine raw values around the estimate and stops at the first that reads back
        // exactly. For 16384 the estimate is 0, so -4 to 4 are tried; at the ends, values outside
        // the 16-bit range are skipped.
        for (int raw = 2 * value - 32772; raw <= 2 * value - 32764; ++raw) {
            if (raw < -32768 || raw > 32767) continue;
            tilt(vp, axis, static_cast<Sint16>(raw));
            if (SDL_GetGamepadAxis(g_players[0].pad, static_cast<SDL_GamepadAxis>(axis)) == value) return;
        }
        // FAIL() returns from the lambda only, so the test goes on to its checks after this
        // failure.
        FAIL() << "no raw value gives trigger " << value;
    };
    // The expected bytes fit value * 255 / 32767 rounded to nearest: 16384 gives 127.5 and so 128,
    // 128 gives 0.996 and so 1, 1 gives 0. Cutting off the fraction would give 127 and 0 for the
    // first two.
    const struct {
        int left, right;
        std::uint32_t lt, rt;
    } cases[] = {{16384, 32767, 128, 255}, {0, 1, 0, 0}, {129, 128, 1, 1}, {32766, 100, 255, 1}};
    for (const auto& c : cases) {
        pull(AXIS_LT, c.left);
        pull(AXIS_RT, c.right);
        // Starting from 99 shows that the call writes all three outputs, also where the answer is
        // zero.
        std::uint32_t flags = 99, lt = 99, rt = 99;
        pad_ext_host_extras(nullptr, 0, &flags, &lt, &rt);
        EXPECT_EQ(flags, 7u) << c.left;
        EXPECT_EQ(lt, c.lt) << c.left;
        EXPECT_EQ(rt, c.rt) << c.right;
    }
    g_players[1].kind = 1;
    std::uint32_t flags = 99, lt = 99, rt = 99;
    pad_ext_host_extras(nullptr, 1, &flags, &lt, &rt);
    EXPECT_EQ(flags | lt | rt, 0u);
    pad_ext_host_extras(nullptr, -1, &flags, &lt, &rt);
    EXPECT_EQ(flags | lt | rt, 0u);
}

TEST_F(PadInputTest, PluginControllerSourceThroughThePadSampling) {
    clear_binds();
    bind(CTL_START, SDL_SCANCODE_RETURN);
    key(SDL_SCANCODE_RETURN, true);
    g_players[0].kind = 1;
    g_players[0].mode = 1;
    g_source_state = {28, 0xBFFF, 10, 20, 30, 40, 1};
    ASSERT_EQ(psx_mod_set_controller_source(0, source), 1);

    // The source's buttons AND the local ones; its sticks as given.
    mod_controller_source_begin_frame();
    sample_pad_into_sio();
    // Active-low words combine with AND: 0xBFFF from the source and 0xFFF7 from the held Start key
    // give 0xBFF7.
    EXPECT_EQ(sio_buttons(0), 0xBFF7);
    EXPECT_EQ(sio_sticks(0), sticks_word(10, 20, 30, 40));

    // A policy answering digital centres them.
    install_policy(0, 2);
    mod_controller_source_begin_frame();
    sample_pad_into_sio();
    EXPECT_EQ(query_field(3), 1u);
    EXPECT_EQ(query_field(8), 10u);
    EXPECT_EQ(sio_sticks(0), sticks_word(128, 128, 128, 128));
    // The policy has to go before the next step, or its digital answer would centre the sticks and
    // hide whether the mode override works.
    std::memset(g_mod_controller_policy, 0, sizeof g_mod_controller_policy);

    // A forced digital mode likewise.
    g_mod_controller_mode_override[0] = 2;
    mod_controller_source_begin_frame();
    sample_pad_into_sio();
    EXPECT_EQ(sio_sticks(0), sticks_word(128, 128, 128, 128));
    g_mod_controller_mode_override[0] = -1;

    // Removed: one released pad, neutral.
    ASSERT_EQ(psx_mod_set_controller_source(0, nullptr), 1);
    // Disconnected on purpose: the 1 read below can then only come from the sampling that follows
    // the removal.
    sio_set_pad_connected(0, 0);
    mod_controller_source_begin_frame();
    sample_pad_into_sio();
    // Return is still held, yet this first sample after the removal shows nothing pressed. The key
    // comes through again one sample later, as 0xFFF7.
    EXPECT_EQ(sio_buttons(0), 0xFFFF);
    EXPECT_EQ(sio_sticks(0), sticks_word(128, 128, 128, 128));
    EXPECT_EQ(sio_get_pad_connected(0), 1);

    // Afterwards the local capture drives the port again.
    mod_controller_source_begin_frame();
    sample_pad_into_sio();
    EXPECT_EQ(sio_buttons(0), 0xFFF7);
}

TEST_F(PadInputTest, ReleasedSourceOnAPortWithoutDevice) {
    PsxNetPad out;
    install_policy(1, 1, 1, 1);
    // Starts connected so that the 0 below is a real change. The port of the test above had a
    // keyboard player and ended up connected; this one has no device.
    sio_set_pad_connected(1, 1);
    pad_ext_source_release(nullptr, 1, &out);
    EXPECT_EQ(out.type, 1) << "the policy's initial mode";
    EXPECT_EQ(out.valid, 1);
    EXPECT_EQ(sio_get_pad_connected(1), 0);
}

}  // namespace
