// input.ini, the source list grammar and the port INI's player and map keys.
#include <gtest/gtest.h>

#include "devices/sio/sio.h"
#include "host/input/input_config.h"
#include "host/services/input_neighbours.h"
#include "host/input/keybinds.h"
#include "input_test_support.h"

namespace {

using Sources = std::vector<std::pair<int, int>>;

// Checks how controller bindings are read from two places: input.ini, with its shared and
// per-device maps, and the port INI's player and map keys. Text passes through the source list
// parser into global maps of 24 slots, and the tests compare those as plain type and index pairs.
// Because maps, players and port settings are global, the fixtures reset them before each test.
// The port tests set keys in memory, apply them with zendrel_apply_players and then look at the
// players, the maps and the serial port's view of the pads.
Sources as_pairs(const std::vector<ControllerSource>& v) {
    Sources out;
    for (const ControllerSource& s : v) out.emplace_back(s.type, s.index);
    return out;
}

const PsxButtonMap& slot_named(const PsxControllerMap& map, const std::string& name) {
    for (const PsxButtonMap& slot : map)
        if (name == slot.name) return slot;
    // An unknown name marks the test as failed but still returns a slot, because a reference has
    // to refer to something.
    ADD_FAILURE() << "no slot " << name;
    return map[0];
}

class InputIniTest : public ::testing::Test {
protected:
    void SetUp() override { reset_input_state(); }
    void load(const std::string& text) {
        // The file has to exist before the load, since a missing one is replaced by the default
        // text.
        write_text(dir.path() / "input.ini", text);
        load_input_config_in(dir.path());
    }
    // Reads the shared map; the per-device maps are checked directly.
    Sources sources(const std::string& control) { return as_pairs(slot_named(controller_map, control).sources); }
    TempFolder dir;
};

}  // namespace

TEST(SourceList, TokensGiveTheirSources) {
    struct Case {
        const char* text;
        Sources expected;
    };
    // In each pair the first number is the type: 1 is a button, 2 an axis pushed in the positive
    // direction, 3 the negative one. The second is SDL's button or axis number, so "lefttrigger+"
    // is {2, 4} and "r2-" is {3, 5}. Unknown words are dropped without spoiling the rest of the
    // list: "bogus, b" still gives button 1.
    const Case cases[] = {
        {"a, lefttrigger+", {{1, 0}, {2, 4}}},
        {"none", {}},
        {"", {}},
        {" , disabled ,NONE", {}},
        {"lefty", {}},                 // a stick axis needs a sign
        {"lt", {{2, 4}}},              // a trigger does not
        {"r2-", {{3, 5}}},
        {"lsup+", {{3, 1}}},           // the named direction wins over the sign
        {"rsleft-", {{3, 2}}},
        {"lefttrigger/+", {}},         // a slash before the sign is not a sign form
        {"RIGHTX-, LeftY+", {{3, 2}, {2, 1}}},
        {"LB, rb, view, menu, guide", {{1, 9}, {1, 10}, {1, 4}, {1, 6}, {1, 5}}},
        {"dpadup,dpdown,dpadleft,dpright", {{1, 11}, {1, 12}, {1, 13}, {1, 14}}},
        {"misc1, touchpad", {{1, 15}, {1, 20}}},  // SDL's own button names
        {"misc2", {}},                            // SDL3-only buttons are unknown here
        {"righttrigger-", {{3, 5}}},
        {"bogus, b", {{1, 1}}},
    };
    for (const Case& c : cases) EXPECT_EQ(as_pairs(parse_source_list(c.text)), c.expected) << c.text;
}

TEST(SourceList, ApplyFindsTheControlByExactName) {
    // Works on a copy, so the global map keeps its contents.
    PsxControllerMap map = controller_map;
    apply_sources_to_map(map, "cross", "b");
    apply_sources_to_map(map, "Cross", "x");  // names are exact
    apply_sources_to_map(map, "nothing", "y");
    // Slot 4 is cross. The new list replaces the default source instead of adding to it, and the
    // two calls with unmatched names leave it alone.
    EXPECT_EQ(as_pairs(map[4].sources), (Sources{{1, 1}}));
    EXPECT_EQ(trim_copy(" \t x y \r\n"), "x y");
}

TEST_F(InputIniTest, MissingFileIsWrittenWithTheDefaultTextAndTheDefaultsHold) {
    // The folder is empty, so this call both writes the file and sets up the maps.
    load_input_config_in(dir.path());
    const std::string text = read_text(dir.path() / "input.ini");
    EXPECT_EQ(text.size(), 872u);
    EXPECT_EQ(text, read_text(std::filesystem::path(ZENDREL_SOURCE_DIR) / "tests/host/input/default_input.ini"));
    // Line 5 carries U+2212 after the plus sign and the slash.
    size_t line_start = 0;
    for (int i = 0; i < 4; ++i) line_start = text.find('\n', line_start) + 1;
    const std::string line5 = text.substr(line_start, text.find('\n', line_start) - line_start);
    // The three escaped bytes are the UTF-8 form of that sign. A hex escape runs on as long as hex
    // digits follow; here the semicolon ends it.
    EXPECT_EQ(line5, "; Axis capture may append +/\xE2\x88\x92; both forms are accepted. PSX slots are digital.");
    EXPECT_EQ(text.substr(0, 11), "; Quillomar");
    EXPECT_EQ(text.substr(text.size() - 19), "rs_right = rightx+\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "input.ini.tmp"));
    // The keyboard bindings were loaded from the same folder.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "keybinds.ini"));

    // Names and slot numbers are paired by position, and the loop's 7 must follow the length of
    // both arrays.
    const char* const names[] = {"dpup", "a", "leftshoulder", "lefttrigger", "back", "lefty-", "rightx+"};
    const int slots[] = {0, 4, 8, 10, 15, 16, 23};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(as_pairs(controller_map[slots[i]].sources), as_pairs(parse_source_list(names[i]))) << names[i];

    // Reading the written file back gives the same maps.
    PsxControllerMap first = controller_map;
    load_input_config_in(dir.path());
    for (int i = 0; i < 24; ++i) EXPECT_EQ(as_pairs(controller_map[i].sources), as_pairs(first[i].sources)) << i;
    EXPECT_EQ(controller_deadzone, 3277);
}

TEST_F(InputIniTest, KeysAndSections) {
    struct Case {
        const char* text;
        const char* control;
        Sources expected;
    };
    // A row without a valid binding for cross expects the default {1, 0}. Comments are cut off
    // before the list is split: in "b ; comment, x" the x would otherwise count as a source.
    // Turning the controller off empties the maps wherever the line stands, even after [mapping];
    // the last valid value wins, and "maybe" is ignored.
    const Case cases[] = {
        {"[mapping]\ncross = a, lefttrigger+\n", "cross", {{1, 0}, {2, 4}}},
        {"[Mapping]\ncross = b\n", "cross", {{1, 1}}},  // section names are lower-cased
        {"[mapping]\ncross = none\n", "cross", {}},
        {"[mapping]\ncross =\n", "cross", {}},
        {"[mapping]\nls_up = lefty\nl2 = lt\n", "ls_up", {}},
        {"[mapping]\nls_up = lefty\nl2 = lt\n", "l2", {{2, 4}}},
        {"[mapping]\nstart = lsup+\n", "start", {{3, 1}}},
        {"[mapping]\nCROSS = y\n", "cross", {{1, 3}}},  // keys are lower-cased
        {"cross = b\n[mapping]\n", "cross", {{1, 0}}},  // before the first section: ignored
        {"[other]\ncross = b\n", "cross", {{1, 0}}},
        {"[mapping]\ncross = b ; comment, x\n", "cross", {{1, 1}}},
        {"[mapping]\r\ncross = b # x\r\n", "cross", {{1, 1}}},
        {"[mapping]\ncross b\n", "cross", {{1, 0}}},    // no equals sign
        {"[mapping]\ncross = b\ncross = x\n", "cross", {{1, 2}}},
        {"[controller]\nenabled = maybe\n[mapping]\ncross = b\n", "cross", {{1, 1}}},
        {"[controller]\nenabled = off\n[mapping]\ncross = b\n", "cross", {}},
        {"[mapping]\ncross = b\n[controller]\nenabled = NO\n", "cross", {}},
        {"[controller]\nenabled = off\nenabled = Yes\n", "cross", {{1, 0}}},
        {"[mapping]\nfoo = b\n", "cross", {{1, 0}}},
    };
    for (const Case& c : cases) {
        // Without this reset, a binding from the previous row could pass for a default.
        reset_input_state();
        load(c.text);
        EXPECT_EQ(sources(c.control), c.expected) << c.text;
    }
}

TEST_F(InputIniTest, DeadzoneIsClamped) {
    // Leading digits are enough, text without a number reads as 0, and a value too large for an
    // integer ends at 32767 instead of wrapping.
    const std::pair<const char*, int> cases[] = {
        {"-5", 0}, {"99999", 32767}, {"1234", 1234}, {"  77abc", 77}, {"abc", 0}, {"99999999999999999999", 32767}};
    for (const auto& [value, expected] : cases) {
        // No row expects 3277, so a value that was not stored is noticed.
        controller_deadzone = 3277;
        load(std::string("[controller]\ndeadzone = ") + value + "\n");
        EXPECT_EQ(controller_deadzone, expected) << value;
    }
}

TEST_F(InputIniTest, PerDeviceSections) {
    load("[mapping.ABC]\ncross = b\n");
    // The section name is lower-cased, GUID included, so lookups must use "abc".
    ASSERT_EQ(controller_maps_by_guid.count("abc"), 1u);
    EXPECT_EQ(as_pairs(controller_maps_by_guid["abc"][4].sources), (Sources{{1, 1}}));
    EXPECT_EQ(as_pairs(controller_maps_by_guid["abc"][5].sources), (Sources{{1, 1}}));  // copied default
    EXPECT_EQ(sources("cross"), (Sources{{1, 0}}));

    // A device section before [mapping] copies the built-in defaults.
    reset_input_state();
    load("[mapping.dev]\nsquare = y\n[mapping]\ncross = y\n");
    // The device map is a copy taken when its section starts, so the later change to the shared
    // cross does not reach it.
    EXPECT_EQ(as_pairs(controller_maps_by_guid["dev"][4].sources), (Sources{{1, 0}}));
    EXPECT_EQ(as_pairs(controller_maps_by_guid["dev"][6].sources), (Sources{{1, 3}}));
    EXPECT_EQ(sources("cross"), (Sources{{1, 3}}));

    // An empty GUID makes the section ignored; enabled = off empties the device maps too.
    reset_input_state();
    // The section for x1 has no keys, yet it still creates a map, which is then emptied along with
    // the others.
    load("[mapping.]\ncross = y\n[mapping.x1]\n[controller]\nenabled = false\n");
    EXPECT_EQ(controller_maps_by_guid.count(""), 0u);
    ASSERT_EQ(controller_maps_by_guid.count("x1"), 1u);
    for (const PsxButtonMap& slot : controller_maps_by_guid["x1"]) EXPECT_TRUE(slot.sources.empty()) << slot.name;

    // A GUID longer than the player's 39 characters is kept to 39, so it can match.
    reset_input_state();
    load("[mapping." + std::string(60, 'f') + "]\ncross = y\n");
    EXPECT_EQ(controller_maps_by_guid.count(std::string(39, 'f')), 1u);

    PlayerInput p;
    std::snprintf(p.guid, sizeof p.guid, "%s", std::string(39, 'f').c_str());
    // Comparing addresses shows that the lookup returns the stored map itself and not a copy. An
    // unknown or empty GUID gets the shared map.
    EXPECT_EQ(&controller_map_for(p), &controller_maps_by_guid[std::string(39, 'f')]);
    std::snprintf(p.guid, sizeof p.guid, "absent");
    EXPECT_EQ(&controller_map_for(p), &controller_map);
    p.guid[0] = '\0';
    EXPECT_EQ(&controller_map_for(p), &controller_map);
}

TEST_F(InputIniTest, LongLinesArriveInChunks) {
    std::string text = "[mapping]\ncross = ";
    // The value is about 8000 characters long. Every name is a single letter, so a cut at any
    // point cannot leave half a name behind.
    for (int i = 0; i < 4000; ++i) text += "x,";
    text += "\ncircle = y\n";
    load(text);
    const Sources cross = sources("cross");
    // The exact number depends on where the line is cut, so only a lower bound is checked.
    EXPECT_GT(cross.size(), 1000u);
    for (const auto& s : cross) EXPECT_EQ(s, (std::pair<int, int>{1, 2}));
    EXPECT_EQ(sources("circle"), (Sources{{1, 3}}));
}

TEST_F(InputIniTest, UnreadableFileKeepsTheDefaults) {
    std::filesystem::create_directories(dir.path() / "input.ini");  // exists, cannot be read as a file
    load_input_config_in(dir.path());
    // The read fails, so the bindings from the reset stay. Since the path exists, the default text
    // is not written over it either.
    EXPECT_EQ(sources("cross"), (Sources{{1, 0}}));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "input.ini"));
}

// The port INI's player and map keys, with no gamepad involved.
class PortIniPlayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_input_state();
        // The port settings outlive a test, so they are cleared here and again in TearDown for the
        // sake of other suites.
        zendrel_port = ZendrelPortConfig{};
    }
    void TearDown() override { zendrel_port = ZendrelPortConfig{}; }
};

TEST_F(PortIniPlayersTest, PlayerKeys) {
    zendrel_port.set("player0.kind", "1");
    zendrel_port.set("player0.guid", std::string(50, 'a'));
    zendrel_port.set("player0.deadzone", "500");
    zendrel_port.set("player0.mode", "2");
    // A GUID is taken over only together with a kind, and player 1 has none here.
    zendrel_port.set("player1.guid", "ignored-without-kind");
    // This differs from input.ini, where the same number is clamped to 32767.
    zendrel_port.set("player1.deadzone", "99999");  // not a usable number: keeps the value
    // Mode 3 is not accepted, so the player stays in mode 1.
    zendrel_port.set("player1.mode", "3");
    // Choosing a kind must release a device claimed earlier, which sets the id back to -1.
    g_players[0].claimed_instance_id = 7;
    g_players[1].deadzone = 1000;
    EXPECT_EQ(zendrel_apply_players(), 1);
    EXPECT_EQ(g_players[0].kind, 1);
    EXPECT_EQ(std::string(g_players[0].guid), std::string(39, 'a'));
    EXPECT_EQ(g_players[0].claimed_instance_id, -1);
    EXPECT_EQ(g_players[0].deadzone, 500);
    EXPECT_EQ(g_players[0].mode, 2);
    EXPECT_EQ(g_players[1].kind, 0);
    EXPECT_EQ(std::string(g_players[1].guid), "");
    EXPECT_EQ(g_players[1].deadzone, 1000);
    EXPECT_EQ(g_players[1].mode, 1);

    // Serial port: a keyboard player in digital mode is a connected digital pad,
    // a player without a device reports no pad.
    EXPECT_EQ(sio_get_pad_connected(0), 1);
    EXPECT_EQ(sio_get_pad_analog(0), 0);
    EXPECT_EQ(sio_get_pad_connected(1), 0);
}

TEST_F(PortIniPlayersTest, KindIsClampedAndAnUnusableKindKeepsTheValue) {
    const std::pair<const char*, int> cases[] = {{"7", 2}, {"-1", 0}, {"abc", 1}, {"2", 2}, {"0", 0}};
    for (const auto& [text, expected] : cases) {
        // Starting from 1 makes "abc" recognisable as the row that keeps the old value, while 7
        // and -1 are clamped to 2 and 0.
        g_players[1].kind = 1;
        zendrel_port.set("player1.kind", text);
        zendrel_apply_players();
        EXPECT_EQ(g_players[1].kind, expected) << text;
    }
    zendrel_port.set("player1.kind", "1");
    // A negative dead zone is clamped to 0, whereas a too large one leaves the old value.
    zendrel_port.set("player1.deadzone", "-1");
    zendrel_port.set("player1.mode", "1");
    zendrel_apply_players();
    EXPECT_EQ(g_players[1].deadzone, 0);
    EXPECT_EQ(sio_get_pad_connected(1), 1);
    EXPECT_EQ(sio_get_pad_analog(1), 1);  // analog keyboard player
}

TEST_F(PortIniPlayersTest, MapKeys) {
    // The temporary folder lives until the end of this statement, which is long enough because the
    // files are read during the call.
    load_input_config_in(TempFolder().path());
    // The key is split into GUID and control. Unlike the section names in input.ini, the GUID
    // keeps its case, so the map is stored under "ABC".
    zendrel_port.set("map.ABC.cross", "b, lsup+");
    zendrel_port.set("map.ABC.Circle", "x");    // control names are case-sensitive
    zendrel_port.set("map.DEF.nothing", "x");   // unknown control: nothing created
    zendrel_port.set("map.NODOT", "x");
    zendrel_port.set("map..cross", "x");        // empty GUID
    zendrel_apply_players();
    ASSERT_EQ(controller_maps_by_guid.count("ABC"), 1u);
    EXPECT_EQ(controller_maps_by_guid.count("abc"), 0u);
    EXPECT_EQ(as_pairs(controller_maps_by_guid["ABC"][4].sources), (Sources{{1, 1}, {3, 1}}));
    // Circle still has its default, button 1; had "Circle" matched, this would be button 2.
    EXPECT_EQ(as_pairs(controller_maps_by_guid["ABC"][5].sources), (Sources{{1, 1}}));
    EXPECT_EQ(controller_maps_by_guid.count("DEF"), 0u);
    EXPECT_EQ(controller_maps_by_guid.count(""), 0u);
    // One map in total confirms that none of the rejected keys left an empty entry behind.
    EXPECT_EQ(controller_maps_by_guid.size(), 1u);
}
