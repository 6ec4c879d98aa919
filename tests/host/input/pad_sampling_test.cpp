// Pad sampling into the serial port, the stick readers, the developer mode,
// the pad-hold override, pad hotkeys, the post-load guard and the live gate.
#include <cstdlib>
#include <cstring>

#include "devices/sio/sio.h"
#include "host/input/pad_capture.h"
#include "host/services/pad_input_neighbours.h"
#include "host/input/pad_sampling.h"
#include "pad_input_doubles.h"
#include "pad_input_support.h"

namespace {

// The environment switches are read once per process: a case that sets one
// runs its body in a fresh copy of the test program.
class FreshProcess : public PadInputTest {
protected:
    void SetUp() override {
        // In this style the child process starts the test program again and runs the test from its
        // beginning, SetUp included. The variable set inside the EXPECT_EXIT body is then there
        // before the child's first read of it, and the parent's environment is unchanged.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        PadInputTest::SetUp();
    }
};

TEST_F(PadInputTest, KeyboardPlayerDrivesPortOneInEitherMode) {
    clear_binds();
    bind(CTL_CROSS, SDL_SCANCODE_J);
    bind(CTL_LS_RIGHT, SDL_SCANCODE_D);
    g_players[0].kind = 1;
    key(SDL_SCANCODE_J, true);
    key(SDL_SCANCODE_D, true);

    g_players[0].mode = 1;
    sample_pad_into_sio();
    // Buttons are active low: 0xFFFF less 0x4000 for Cross. The key bound to ls_right shows in the
    // sticks only, as a full 255.
    EXPECT_EQ(sio_buttons(0), 0xBFFF);
    EXPECT_EQ(sio_sticks(0), sticks_word(255, 128, 128, 128));
    // Port 2 has no device: left as it was.
    EXPECT_EQ(sio_buttons(1), 0xFFFF);
    // One entry although two pads are in use: a port without a device is not reported to the
    // self-check.
    ASSERT_EQ(g_test_noted_pads.size(), 1u);
    EXPECT_EQ(g_test_noted_pads[0].port, 0);
    EXPECT_EQ(g_test_noted_pads[0].buttons, 0xBFFF);
    EXPECT_EQ(g_test_noted_pads[0].type, 1);

    // Digital: the stick keys leave the sticks centred.
    g_players[0].mode = 2;
    sample_pad_into_sio();
    EXPECT_EQ(sio_buttons(0), 0xBFFF);
    EXPECT_EQ(sio_sticks(0), sticks_word(128, 128, 128, 128));
}

// A key source installed in the input layer stands in for SDL's keyboard:
// the sampling reads the binds from its keys alone (SDL's held key is not
// seen), the post-load guard looks at them too, and with the source taken
// out SDL's keyboard is read again.
TEST_F(PadInputTest, AnInstalledKeySourceStandsInForTheKeyboard) {
    clear_binds();
    bind(CTL_CROSS, SDL_SCANCODE_J);
    bind(CTL_START, SDL_SCANCODE_K);
    g_players[0].kind = 1;
    g_players[0].mode = 2;
    key(SDL_SCANCODE_J, true);
    // Static, because the lambda below captures nothing and can only return storage that outlives
    // the call. It has one byte for each of SDL's 512 scancodes.
    static std::uint8_t scripted[512];
    std::memset(scripted, 0, sizeof scripted);
    scripted[SDL_SCANCODE_K] = 1;
    EXPECT_FALSE(host_input_key_source_present());
    host_input_set_key_source([] { return (const std::uint8_t*)scripted; });
    EXPECT_TRUE(host_input_key_source_present());
    EXPECT_EQ(host_input_keyboard_state(), scripted);
    sample_pad_into_sio();
    EXPECT_EQ(sio_buttons(0), 0xFFF7) << "Start from the source, not Cross from SDL's keyboard";
    // Time 0x10 lies past the minimum 0 and before the maximum 0x1000, so only a held key can keep
    // the guard active.
    g_savestate_input_guard_min_until = 0;
    g_savestate_input_guard_max_until = 0x1000u;
    EXPECT_EQ(savestate_input_guard_active_at(0x10u), 1) << "a bound key of the source is held";
    scripted[SDL_SCANCODE_K] = 0;
    EXPECT_EQ(savestate_input_guard_active_at(0x10u), 0);
    host_input_set_key_source(nullptr);
    EXPECT_FALSE(host_input_key_source_present());
    sample_pad_into_sio();
    // J has been down in SDL's array all along, so Cross appears as soon as the source is gone.
    EXPECT_EQ(sio_buttons(0), 0xBFFF);
}

TEST_F(PadInputTest, SecondPortSampledOnlyWhenTwoPadsAreInUse) {
    clear_binds();
    bind(CTL_CROSS, SDL_SCANCODE_J);
    g_players[0].kind = 1;
    g_players[1].kind = 1;
    key(SDL_SCANCODE_J, true);
    g_offline_pad_count = 1;
    sample_pad_into_sio();
    EXPECT_EQ(sio_buttons(0), 0xBFFF);
    // The second player has a keyboard and the key is held, so only the pad count keeps this port
    // released.
    EXPECT_EQ(sio_buttons(1), 0xFFFF);
    g_offline_pad_count = 7;  // clamped to 2
    sample_pad_into_sio();
    EXPECT_EQ(sio_buttons(1), 0xBFFF);
}

TEST_F(PadInputTest, GamepadDefaultMapReadsAnAnalogStickWithRadialDeadZone) {
    VirtualPad* vp = gamepad_player(0, "Pad One", 1);
    ASSERT_NE(g_players[0].pad, nullptr);
    tilt(vp, AXIS_LEFTX, 20000);
    press(vp, BTN_A, true);
    sample_pad_into_sio();
    EXPECT_EQ(sio_buttons(0), 0xBFFF);
    EXPECT_EQ(sio_sticks(0), sticks_word(200, 128, 128, 128));

    // Each axis alone inside the dead zone, together outside it.
    tilt(vp, AXIS_LEFTX, 3000);
    std::uint8_t out[4];
    pad_sticks_for(g_players[0], 1, out);
    EXPECT_EQ(sticks_word(out[0], out[1], out[2], out[3]), sticks_word(128, 128, 128, 128));
    // 3000 on both axes is a length of about 4243. That is just past the dead zone while 3000
    // alone is inside it, so each axis moves only from 128 to 130.
    tilt(vp, AXIS_LEFTY, 3000);
    pad_sticks_for(g_players[0], 1, out);
    EXPECT_EQ(sticks_word(out[0], out[1], out[2], out[3]), sticks_word(130, 130, 128, 128));
}

TEST_F(PadInputTest, RemappedStickControlMakesTheStickDigital) {
    VirtualPad* vp = gamepad_player(0, "Pad One", 1);
    // One remapped direction is enough to turn the whole left stick digital: the x axis, still on
    // its default map, now gives 255 at 20000 where the analog reading gave 200.
    apply_sources_to_map(controller_map, "ls_up", "dpup");
    std::uint8_t out[4];
    tilt(vp, AXIS_LEFTX, 20000);
    pad_sticks_for(g_players[0], 1, out);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 128);
    press(vp, BTN_DPUP, true);
    pad_sticks_for(g_players[0], 1, out);
    EXPECT_EQ(out[1], 0);
    // The axis goes back to centre first, so that the d-pad buttons alone decide x in the checks
    // that follow.
    tilt(vp, AXIS_LEFTX, 0);
    apply_sources_to_map(controller_map, "ls_left", "dpleft");
    apply_sources_to_map(controller_map, "ls_right", "dpright");
    press(vp, BTN_DPLEFT, true);
    pad_sticks_for(g_players[0], 1, out);
    EXPECT_EQ(out[0], 0);
    press(vp, BTN_DPRIGHT, true);  // both held: right wins
    pad_sticks_for(g_players[0], 1, out);
    EXPECT_EQ(out[0], 255);
    // The right stick keeps its plain axes: analog.
    tilt(vp, AXIS_RIGHTY, -20000);
    pad_sticks_for(g_players[0], 1, out);
    EXPECT_EQ(out[2], 128);
    EXPECT_EQ(out[3], 55);
}

TEST_F(PadInputTest, HostClaimedButtonIsHiddenOnPortOneOnly) {
    VirtualPad* one = gamepad_player(0, "Pad One", 1);
    VirtualPad* two = gamepad_player(1, "Pad Two", 1);
    ASSERT_NE(g_players[1].pad, nullptr);
    // The mask has one bit for each gamepad button number, so BTN_A, number 0, is the value 1.
    // Both pads press the same button, which shows that the mask acts on the first port alone.
    g_p1_claimed_buttons = 1u << BTN_A;
    press(one, BTN_A, true);
    press(two, BTN_A, true);
    sample_pad_into_sio();
    EXPECT_EQ(sio_buttons(0), 0xFFFF);
    EXPECT_EQ(sio_buttons(1), 0xBFFF);
    // Digital mode samples the buttons a second way; still hidden.
    g_players[0].mode = 2;
    sample_pad_into_sio();
    EXPECT_EQ(sio_buttons(0), 0xFFFF);
}

TEST_F(PadInputTest, SelfCheckMashWordReplacesTheSample) {
    clear_binds();
    bind(CTL_CROSS, SDL_SCANCODE_J);
    g_players[0].kind = 1;
    key(SDL_SCANCODE_J, true);
    g_test_mash_active = true;
    g_test_mash_word = 0xFFF7;
    sample_pad_into_sio();
    // The mash word replaces the sample and is not combined with it: with the held Cross merged
    // in, the result would be 0xBFF7. The self-check is then told the replaced word, not the
    // sampled one.
    EXPECT_EQ(sio_buttons(0), 0xFFF7);
    ASSERT_EQ(g_test_noted_pads.size(), 1u);
    EXPECT_EQ(g_test_noted_pads[0].buttons, 0xFFF7);
}

TEST_F(PadInputTest, StartPressDiagnosticsSeeTheSampledPads) {
    clear_binds();
    bind(CTL_START, SDL_SCANCODE_RETURN);
    g_players[0].kind = 1;
    g_players[1].kind = 1;
    key(SDL_SCANCODE_RETURN, true);
    g_test_diagnostics_on = true;
    sample_pad_into_sio();
    ASSERT_EQ(g_test_consumer_notes.size(), 2u);
    EXPECT_EQ(g_test_consumer_notes[0].slot, 0);
    EXPECT_EQ(g_test_consumer_notes[1].slot, 1);
    EXPECT_EQ(g_test_consumer_notes[1].frame, 77u);
    EXPECT_EQ(g_test_consumer_notes[1].buttons, 0xFFF7);
    ASSERT_EQ(g_test_bisect_lines.size(), 1u) << "port 1 only";
    EXPECT_EQ(g_test_bisect_lines[0].path, "offline");
    EXPECT_EQ(g_test_bisect_lines[0].frame, 77u);
    // The order is sdl, capture, debounce, sio, latch, tip_hold, resim. The held Start shows in
    // each of the first five stages; the last two are 0.
    const int expected[7] = {1, 1, 1, 1, 1, 0, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(g_test_bisect_lines[0].values[i], expected[i]) << i;

    // The netplay capture's logger: the player's own Start and the captured one.
    PsxNetPad pad = {0xFFFF, {0x80, 0x80, 0x80, 0x80}, 0, 1};
    capture_pad_log(0, pad);
    ASSERT_EQ(g_test_bisect_lines.size(), 2u);
    EXPECT_EQ(g_test_bisect_lines[1].path, "cap");
    // Debounce and sio are logged as -1 here, unlike the 1 that the offline sampling gave for
    // both.
    const int cap[7] = {1, 0, -1, -1, 0, 0, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(g_test_bisect_lines[1].values[i], cap[i]) << i;
    key(SDL_SCANCODE_RETURN, false);
    g_test_diagnostics_on = false;
    capture_pad_log(0, pad);
    EXPECT_EQ(g_test_bisect_lines.size(), 2u);
}

TEST_F(FreshProcess, AnyDeviceModeFeedsPortOneFromEveryGamepad) {
    // No player slot is set up. A comes from one gamepad and the tilt from the other, and both
    // have to meet on port 1 while port 2 stays disconnected. The child reports through its exit
    // code, 0 for success. The spaces and the capital in the value also test how the switch is
    // read.
    EXPECT_EXIT(
        {
            setenv("PSX_DEV_INPUT", " Yes ", 1);
            VirtualPad* a = attach("Pad One");
            VirtualPad* b = attach("Pad Two");
            press(b, BTN_A, true);
            tilt(a, AXIS_LEFTX, 20000);
            sample_pad_into_sio();
            const bool ok = dev_any_input_enabled() && sio_buttons(0) == 0xBFFF &&
                            sio_sticks(0) == sticks_word(200, 128, 128, 128) && sio_get_pad_connected(1) == 0;
            std::uint8_t sticks[4];
            const int live = psx_mod_read_local_pad_sticks(0, sticks);
            std::exit(ok && live == 1 && sticks[0] == 200 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DevInputSwitch, AcceptedValues) {
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"1", true},   {"on", true},   {" TRUE ", true}, {"yes", true}, {"0", false},
                 {"2", false},  {"", false},    {"enable", false}, {nullptr, false}};
    // Spaces around the word and its case do not matter, but the word has to match as a whole: "2"
    // and "enable" leave the switch off, as do an empty and a null value.
    for (const auto& c : cases) EXPECT_EQ(dev_input_value_enabled(c.value), c.on) << (c.value ? c.value : "null");
}

TEST(PadHold, ParsedWords) {
    const struct {
        const char* text;
        int count;
        std::uint16_t w0, w1;
    } cases[] = {
        {"bfff", 1, 0xBFFF, 0xFFFF}, {"ffff,fff7", 2, 0xFFFF, 0xFFF7}, {"", 0, 0xFFFF, 0xFFFF},
        {"zz", 0, 0xFFFF, 0xFFFF},   {"12,", 1, 0x0012, 0xFFFF},      {" 0x4000 ,1", 1, 0x4000, 0xFFFF},
        {nullptr, 0, 0xFFFF, 0xFFFF}, {"123456789abc", 1, 0xFFFF, 0xFFFF},
    };
    for (const auto& c : cases) {
        // Left uninitialised on purpose: the parser has to fill both words, with 0xFFFF (nothing
        // pressed) for one that is absent or unreadable. The overlong "123456789abc" still counts
        // as one word, but reads as 0xFFFF and not as its low 16 bits, 0x9ABC.
        std::uint16_t w[2];
        EXPECT_EQ(pad_hold_parse(c.text, w), c.count) << (c.text ? c.text : "null");
        EXPECT_EQ(w[0], c.w0) << (c.text ? c.text : "null");
        EXPECT_EQ(w[1], c.w1) << (c.text ? c.text : "null");
    }
}

TEST_F(FreshProcess, PadHoldOfTwoPortsConnectsTheSecond) {
    // The first word, 0xFFFF, holds port 1 with nothing pressed; the second presses Start on port
    // 2. Port 2 is disconnected beforehand, so the hold itself has to connect it. The state is
    // then overwritten with a released pad to show that the second call puts the word back.
    EXPECT_EXIT(
        {
            setenv("PSX_HOLD_PADS", "ffff,fff7", 1);
            sio_set_pad_connected(1, 0);
            env_pad_hold_apply();
            sio_set_pad_state_slot(1, 0xFFFF);
            env_pad_hold_apply();  // every call holds again
            std::exit(sio_buttons(0) == 0xFFFF && sio_buttons(1) == 0xFFF7 && sio_get_pad_connected(1) == 1 ? 0
                                                                                                           : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FreshProcess, PadHoldOfOnePortLeavesTheSecondAlone) {
    // With a single word the hold covers port 1 only, and port 2 has to stay as disconnected as it
    // was.
    EXPECT_EXIT(
        {
            setenv("PSX_HOLD_PADS", "bfff", 1);
            sio_set_pad_connected(1, 0);
            env_pad_hold_apply();
            std::exit(sio_buttons(0) == 0xBFFF && sio_get_pad_connected(1) == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PadInputTest, PadHotkeys) {
    VirtualPad* vp = gamepad_player(0, "Pad One", 1);
    // direct_bits has one bit for each action number: 1u << 1 lets action 1 work without Back.
    // Action 0 also needs rewind enabled.
    struct Case {
        const char* what;
        std::int32_t code;
        int action;
        std::uint32_t direct_bits;
        bool rewind_enabled;
        std::vector<int> buttons;
        int axis2;
        bool down;
    };
    // Codes above 1000 are 1000 plus a button mask: 1009 is 1000 + 1 + 8, so A (bit 0) and Y (bit
    // 3). Axis codes are 100 + 2 * axis, plus 1 for the positive side, so 104 and 105 are the two
    // sides of axis 2. Small codes are a button number plus one, so 2 is B; these need Back even
    // with every direct bit set.
    const Case cases[] = {
        {"chord of A and Y without Back", 1009, 1, 0, false, {BTN_A, BTN_Y}, 0, true},
        {"chord missing Y", 1009, 1, 0, false, {BTN_A}, 0, false},
        {"single button needs Back", 1001, 1, 0, false, {BTN_A}, 0, false},
        {"single button with Back", 1001, 1, 0, false, {BTN_A, BTN_BACK}, 0, true},
        {"single button, direct", 1001, 1, 1u << 1, false, {BTN_A}, 0, true},
        {"rewind direct needs rewind enabled", 1001, 0, 1u << 0, false, {BTN_A}, 0, false},
        {"rewind direct with rewind enabled", 1001, 0, 1u << 0, true, {BTN_A}, 0, true},
        {"1000 never", 1000, 1, 0xF, false, {BTN_A, BTN_BACK}, 0, false},
        {"bit above 25", 1000 + (1 << 26) + 1, 1, 0, false, {BTN_A, BTN_BACK}, 0, false},
        {"axis 2 positive with Back", 105, 2, 0, false, {BTN_BACK}, 20000, true},
        {"axis 2 positive without Back", 105, 2, 0, false, {}, 20000, false},
        {"axis 2 not far enough", 105, 2, 0, false, {BTN_BACK}, 16000, false},
        {"axis 2 negative", 104, 2, 0, false, {BTN_BACK}, -20000, true},
        {"button code with Back", 2, 3, 0, false, {BTN_B, BTN_BACK}, 0, true},
        {"button code without Back", 2, 3, 0xF, false, {BTN_B}, 0, false},
        {"code out of range", 50, 3, 0, false, {BTN_BACK}, 0, false},
        {"zero", 0, 1, 0, false, {BTN_A, BTN_BACK}, 0, false},
        {"negative", -5, 1, 0, false, {BTN_A, BTN_BACK}, 0, false},
    };
    for (const Case& c : cases) {
        // Releases every button that a case may press, so that nothing held by the case before can
        // complete a chord.
        for (int b : {BTN_A, BTN_B, BTN_Y, BTN_BACK}) press(vp, b, false);
        for (int b : c.buttons) press(vp, b, true);
        tilt(vp, AXIS_RIGHTX, static_cast<Sint16>(c.axis2));
        g_direct_shortcut_allowed = c.direct_bits;
        g_rewind_enabled = c.rewind_enabled;
        EXPECT_EQ(hotkey_shortcut_down(c.action, c.code), c.down) << c.what;
    }
    close_controller();
    // Code 1009 is a chord and needs no Back, so here the closed pad is the reason for the
    // refusal.
    EXPECT_FALSE(hotkey_shortcut_down(1, 1009)) << "no pad";
}

TEST_F(PadInputTest, PostLoadGuardHoldsAtLeastTheMinimumAndAtMostTheMaximum) {
    clear_binds();
    bind(CTL_CROSS, SDL_SCANCODE_J);
    constexpr std::uint32_t t = 0xFFFFFF00u;  // the deadlines wrap past zero
    // The minimum becomes 0xFFFFFF5A and the maximum, after the wrap, 0x1BC. A plain unsigned
    // comparison would take the maximum for long past, so the guard has to compare by difference.
    const auto arm = [] {
        g_savestate_input_guard_min_until = t + 90;
        g_savestate_input_guard_max_until = t + 700;
    };
    arm();
    EXPECT_EQ(savestate_input_guard_active_at(t + 50), 1);
    EXPECT_EQ(savestate_input_guard_active_at(t + 89), 1);
    // No key is held, so the guard ends right at the minimum. It also zeroes its deadlines, which
    // is why the next call at t + 50, earlier than the minimum, no longer counts as guarded.
    EXPECT_EQ(savestate_input_guard_active_at(t + 90), 0);
    EXPECT_EQ(g_savestate_input_guard_max_until, 0u);
    EXPECT_EQ(savestate_input_guard_active_at(t + 50), 0) << "cleared";

    // Only J is bound after clear_binds(); the four plain scancodes keep the guard up without any
    // binding. At t + 700 it ends even though the key is still down.
    for (int held : {40, 88, 44, 15, static_cast<int>(SDL_SCANCODE_J)}) {
        arm();
        key(held, true);
        EXPECT_EQ(savestate_input_guard_active_at(t + 100), 1) << held;
        EXPECT_EQ(savestate_input_guard_active_at(t + 699), 1) << held;
        EXPECT_EQ(savestate_input_guard_active_at(t + 700), 0) << held;
        key(held, false);
    }

    // The pad is attached without a player slot, and its Start still keeps the guard up. Letting
    // go ends the guard at the next call, well before the maximum.
    VirtualPad* vp = attach("Pad One");
    press(vp, BTN_START, true);
    arm();
    EXPECT_EQ(savestate_input_guard_active_at(t + 300), 1);
    press(vp, BTN_START, false);
    EXPECT_EQ(savestate_input_guard_active_at(t + 301), 0);
}

TEST_F(PadInputTest, LiveGateClosesForEachHold) {
    // Each hold is set and taken back alone, so a closed gate points to that one condition. The
    // open gate at the end shows that none of them leaves anything behind.
    EXPECT_TRUE(local_mouse_live());
    g_headless = true;
    EXPECT_FALSE(local_mouse_live());
    g_headless = false;
    savestate_menu_open = true;
    EXPECT_FALSE(local_mouse_live());
    savestate_menu_open = false;
    g_psx_render_pass_active = 1;
    EXPECT_FALSE(local_mouse_live());
    g_psx_render_pass_active = 0;
    // The gate reads the real clock, so the deadlines lie 100 and 200 seconds ahead and cannot run
    // out during the test.
    g_savestate_input_guard_min_until = SDL_GetTicks() + 100000;
    g_savestate_input_guard_max_until = SDL_GetTicks() + 200000;
    EXPECT_FALSE(local_mouse_live());
    g_savestate_input_guard_min_until = g_savestate_input_guard_max_until = 0;
    EXPECT_TRUE(local_mouse_live());
}

TEST_F(PadInputTest, PluginStickReader) {
    // Values other than 128, so that the centred sticks below show that a refused port still gets
    // its output written.
    std::uint8_t out[4] = {1, 2, 3, 4};
    EXPECT_EQ(psx_mod_read_local_pad_sticks(0, nullptr), 0);
    EXPECT_EQ(psx_mod_read_local_pad_sticks(2, out), 0);
    EXPECT_EQ(sticks_word(out[0], out[1], out[2], out[3]), sticks_word(128, 128, 128, 128));
    EXPECT_EQ(psx_mod_read_local_pad_sticks(0, out), 0) << "no device";
    g_players[0].kind = 2;  // a gamepad player whose pad is missing
    EXPECT_EQ(psx_mod_read_local_pad_sticks(0, out), 0);

    clear_binds();
    bind(CTL_LS_UP, SDL_SCANCODE_W);
    key(SDL_SCANCODE_W, true);
    g_players[1].kind = 1;
    g_players[1].mode = 2;  // the reader does not look at the mode
    EXPECT_EQ(psx_mod_read_local_pad_sticks(1, out), 1);
    // Up is the low end of the y axis. The sampling centres the stick of a keyboard player in mode
    // 2, but this reader gives the key's full travel.
    EXPECT_EQ(sticks_word(out[0], out[1], out[2], out[3]), sticks_word(128, 0, 128, 128));
}

}  // namespace
