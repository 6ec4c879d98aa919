/*
 * Checks how parse_runtime_block reads the [controller], [localization], [corvane_timing] and
 * [timing] tables, along with the pad mode conversion functions it shares messages with. Accepting
 * tests feed a small TOML document through parse and look at the resulting RuntimeConfig; refusing
 * tests go through fails, which runs the same parse and hands back the error text. Messages worded
 * by the config code are compared whole, while errors raised by the TOML library are matched by a
 * fragment.
 */
#include <gtest/gtest.h>

#include "config/common/test_support.h"
#include "config/game/runtime_config.h"

using namespace QuillomarV4;
using cfgtest::error_of;
using cfgtest::parse_toml;

namespace {

RuntimeConfig parse(const std::string& text) { return parse_runtime_block(parse_toml(text), "/proj"); }
std::string fails(const std::string& text) { return error_of([&] { parse(text); }); }

// Expected both from pad_mode_from_string and from the p1_mode and default_mode keys, so a change
// of wording has to reach the direct call and the table parser alike.
const char* kHybrid =
    "[controller] pad mode \"hybrid\" is not selectable. Hybrid is a game-owned mod policy, not a game.toml value. "
    "Use \"analog\" or \"digital\" here.";

}  // namespace

// The second argument is the fallback for unknown or empty text. It is returned unchecked: "" with
// fallback 9 gives 9, though 9 is no pad mode. Where a name should match, the fallback differs
// from the expected value, so a pass cannot come from the fallback.
TEST(PadModes, Conversions) {
    EXPECT_EQ(pad_mode_from_string("DIGITAL", 1), 2);
    EXPECT_EQ(pad_mode_from_string("Analog", 7), 1);
    EXPECT_EQ(pad_mode_from_string("dual", 1), 1);
    EXPECT_EQ(pad_mode_from_string("", 9), 9);
    EXPECT_EQ(error_of([] { pad_mode_from_string("Hybrid", 1); }), kHybrid);
    // Settings text is more lenient than game.toml: "Hybrid" becomes 1 here instead of raising an
    // error. The fallback is 2, so the 1 is a real mapping.
    EXPECT_EQ(pad_mode_from_settings_string("Hybrid", 2), 1);
    EXPECT_EQ(pad_mode_from_settings_string("digital", 1), 2);
    EXPECT_EQ(pad_mode_from_settings_string("junk", 2), 2);
    // 0 is neither of the two modes, yet it still prints as "analog" rather than yielding null.
    EXPECT_STREQ(pad_mode_to_string(0), "analog");
    EXPECT_STREQ(pad_mode_to_string(2), "digital");
}

TEST(ControllerTable, ModePriorityAndDevices) {
    // default_analog = false sets both ports to 2, then p1_mode puts port 1 back to 1. Port 2
    // keeps the default.
    const RuntimeConfig a = parse("[controller]\ndefault_analog = false\np1_mode = \"analog\"\n");
    EXPECT_TRUE(a.has_pad_modes);
    EXPECT_EQ(a.p1_pad_mode, 1);
    EXPECT_EQ(a.p2_pad_mode, 2);
    // An empty device string counts as not set, and a device key alone does not raise
    // has_pad_modes.
    const RuntimeConfig b = parse("[controller]\np1_device = \"\"\n");
    EXPECT_FALSE(b.has_p1_device || b.has_pad_modes);
    // Zero and false are used on purpose: anti_deadzone = 0 and multitap = false must still raise
    // their has_ flags, because presence is tracked apart from the value. 32767 and 2 are the
    // upper ends of their ranges.
    const RuntimeConfig c = parse(
        "[controller]\np2_analog = false\ndefault_mode = \"analog\"\np2_device = \"pad\"\ndeadzone = 32767\n"
        "multitap_port = 2\nmultitap = false\nanti_deadzone = 0\ndirect_shortcut_button = \"a\"\n");
    EXPECT_EQ(c.p2_pad_mode, 1);  // default_mode outranks p2_analog
    EXPECT_TRUE(c.has_p2_device && c.has_deadzone && c.has_multitap_port && c.has_multitap && c.has_anti_deadzone);
    EXPECT_EQ(c.deadzone, 32767u);
    EXPECT_EQ(c.multitap_port, 2u);
    EXPECT_TRUE(c.direct_shortcut_button.empty());  // read only after a valid direct_shortcut
    const RuntimeConfig d =
        parse("[controller]\ndirect_shortcut = \"fast_forward\"\ndirect_shortcut_button = \"leftshoulder\"\n");
    EXPECT_EQ(d.direct_shortcut, "fast_forward");
    EXPECT_EQ(d.direct_shortcut_button, "leftshoulder");
}

TEST(ControllerTable, Refusals) {
    struct Case { const char* body; const char* message; };
    // Range rows sit just outside the limits: 32768 is one above the accepted 32767, and ports 0
    // and 3 surround 1..2. "Rewind" is refused for its capital letter, so shortcut names are
    // case-sensitive while pad mode names are not.
    const Case cases[] = {
        {"p1_mode = \"Hybrid\"", kHybrid},
        {"default_mode = \"hybrid\"", kHybrid},
        {"deadzone = 32768", "[controller] deadzone out of range (0..32767): 32768"},
        {"multitap_port = 0", "[controller] multitap_port must be 1 or 2, got 0"},
        {"multitap_port = 3", "[controller] multitap_port must be 1 or 2, got 3"},
        {"direct_shortcut = \"Rewind\"",
         "[controller] direct_shortcut must be rewind, save_state_menu, fast_forward or fast_forward_toggle, got 'Rewind'"},
        {"direct_shortcut = \"rewind\"", "[controller] direct_shortcut needs direct_shortcut_button"},
        {"anti_deadzone = -1", "[controller] anti_deadzone out of range (0..32767): -1"},
    };
    for (const Case& c : cases) EXPECT_EQ(fails(std::string("[controller]\n") + c.body + "\n"), c.message) << c.body;
}

TEST(Localization, LanguageOrderAndOptions) {
    // Three different values expose the order of precedence: [runtime] language wins with "it",
    // then [localization] default with "de", ahead of [localization] language.
    const RuntimeConfig a = parse("[localization]\nlanguage = \"fr\"\ndefault = \"de\"\n[runtime]\nlanguage = \"it\"\n");
    EXPECT_EQ(a.language, "it");
    EXPECT_EQ(parse("[localization]\nlanguage = \"fr\"\ndefault = \"de\"\n").language, "de");
    // Four entries go in and two come out: an empty or absent code drops the entry without an
    // error. A missing label falls back to the code, so "en" is labelled "en".
    const RuntimeConfig b = parse(
        "[localization]\nlanguages = [{code = \"en\"}, {code = \"ja\", label = \"Japanese\"}, {code = \"\"}, "
        "{label = \"none\"}]\n");
    ASSERT_EQ(b.languages.size(), 2u);
    EXPECT_EQ(b.languages[0].code, "en");
    EXPECT_EQ(b.languages[0].label, "en");
    EXPECT_EQ(b.languages[1].label, "Japanese");
    // A languages value that is not an array is ignored, whereas an array holding a non-table
    // element raises the library's own error.
    EXPECT_TRUE(parse("[localization]\nlanguages = \"en\"\n").languages.empty());
    EXPECT_TRUE(cfgtest::has_text(fails("[localization]\nlanguages = [1]\n"), "toml::value::contains(key): "));
}

TEST(CorvaneTiming, OffsetsAndMode) {
    const RuntimeConfig a = parse("[corvane_timing]\nmode = \"Fast\"\nextra_early = 60\nextra_late = 0\n");
    EXPECT_TRUE(a.has_corvane_timing);
    EXPECT_EQ(a.corvane_mode, "fast");
    EXPECT_EQ(a.corvane_extra_early, 60u);
    // The bare header is enough to raise the flag, even with no keys under it.
    EXPECT_TRUE(parse("[corvane_timing]\n").has_corvane_timing);
    EXPECT_EQ(fails("[corvane_timing]\nextra_early = 61\n"), "[corvane_timing] extra_early out of range (0..60): 61");
    EXPECT_EQ(fails("[corvane_timing]\nextra_late = -1\n"), "[corvane_timing] extra_late out of range (0..60): -1");
}

TEST(TimingTable, ScaleAndGates) {
    // A gate may be one inline table or an array of them. With size = 2 the address 0x80001002 is
    // aligned, and the omitted mask becomes all 32 bits.
    const RuntimeConfig a = parse(
        "[timing]\nguest_cycle_scale = 64\nguest_cycle_scale_gated = true\n"
        "guest_cycle_scale_gate = {addr = 0x80001002, size = 2, value = 7}\n");
    EXPECT_EQ(a.guest_cycle_scale, 64u);
    EXPECT_TRUE(a.guest_cycle_scale_gated);
    ASSERT_EQ(a.guest_cycle_scale_gate.size(), 1u);
    EXPECT_EQ(a.guest_cycle_scale_gate[0].addr, 0x80001002u);
    EXPECT_EQ(a.guest_cycle_scale_gate[0].size, 2u);
    EXPECT_EQ(a.guest_cycle_scale_gate[0].mask, 0xFFFFFFFFu);
    EXPECT_EQ(a.guest_cycle_scale_gate[0].value, 7u);
    // Addresses may carry a segment prefix or none, as 0xA01FFFFC and 0 show.
    const RuntimeConfig b = parse(
        "[timing]\nguest_cycle_scale_gate = [{addr = 0xA01FFFFC, value = 1, mask = 0xFF}, {addr = 0, value = 2}]\n");
    ASSERT_EQ(b.guest_cycle_scale_gate.size(), 2u);
    EXPECT_EQ(b.guest_cycle_scale_gate[0].mask, 0xFFu);
    EXPECT_TRUE(parse("[timing]\nguest_cycle_scale_gate = []\n").guest_cycle_scale_gate.empty());
}

TEST(TimingTable, Refusals) {
    const char* align = "[timing] guest_cycle_scale_gate: addr must be an aligned main-RAM address and size 1, 2 or 4";
    std::string nine = "[timing]\nguest_cycle_scale_gate = [";
    // Each entry has an invalid address, yet the expected message is about the count, so the limit
    // of 8 must be tested before the entries are read. TOML allows the trailing comma this leaves.
    for (int i = 0; i < 9; ++i) nine += "{addr = -1, value = 0},";
    nine += "]\n";
    struct Case { std::string doc; std::string message; };
    // The first align row omits size: 0x80001002 is even but not a multiple of 4, so its refusal
    // shows that the default size is 4. The row with -4 expects the 32-bit range message, so that
    // check comes before alignment.
    const Case cases[] = {
        {"[timing]\nguest_cycle_scale = 0\n", "[timing] guest_cycle_scale must be 1..64"},
        {"[timing]\nguest_cycle_scale = 65\n", "[timing] guest_cycle_scale must be 1..64"},
        {nine, "[timing] guest_cycle_scale_gate: at most 8 predicates"},
        {"[timing]\nguest_cycle_scale_gate = {addr = 0x80001002, value = 1}\n", align},
        {"[timing]\nguest_cycle_scale_gate = {addr = 0x80800000, value = 1}\n", align},
        {"[timing]\nguest_cycle_scale_gate = {addr = 0x80001000, size = 3, value = 1}\n", align},
        {"[timing]\nguest_cycle_scale_gate = {addr = -4, value = 1}\n",
         "[timing] guest_cycle_scale_gate: addr must be 0..0xFFFFFFFF"},
        {"[timing]\nguest_cycle_scale_gate = {addr = 0, value = 0x100000000}\n",
         "[timing] guest_cycle_scale_gate: value must be 0..0xFFFFFFFF"},
        {"[timing]\nguest_cycle_scale_gate = {addr = 0, value = 1, mask = -1}\n",
         "[timing] guest_cycle_scale_gate: mask must be 0..0xFFFFFFFF"},
    };
    for (const Case& c : cases) EXPECT_EQ(fails(c.doc), c.message) << c.doc;
    // mask and size have defaults but value does not; leaving it out ends in a library error.
    EXPECT_NE(fails("[timing]\nguest_cycle_scale_gate = {addr = 0}\n").find("\"value\" not found"), std::string::npos);
}
