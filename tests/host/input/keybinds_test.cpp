// keybinds.ini, the binding tables and the keyboard pad word, sticks and host
// key mask.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "host/input/keybinds.h"
#include "input_test_support.h"

namespace {

// SDL scancodes, which also index the key array directly. Bindings from 513 up are mouse buttons
// and lie beyond its 512 entries.
constexpr int kUp = 82, kDown = 81, kLeft = 80, kRight = 79, kX = 27, kS = 22, kSpace = 44, kComma = 54,
              kKeypadComma = 133;

// Starts each test with the input state reset, no key held and an empty folder of its own, so a
// test that calls init without load meets a missing file.
class KeybindsTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_input_state();
        std::memset(keys, 0, sizeof keys);
    }
    void load(const std::string& text) {
        write_text(dir.path() / "keybinds.ini", text);
        // The trailing slash makes init take the path as a folder.
        psx_keybinds_init((dir.str() + "/").c_str());
    }
    TempFolder dir;
    std::uint8_t keys[512];
};

}  // namespace

TEST_F(KeybindsTest, MissingFileIsWrittenWithHeaderAndTables) {
    // Set before init on purpose: a missing file is written from the tables as they stand, not
    // from the defaults, so these two changes must show up in player 2's section.
    psx_keybinds_set_button(2, 15, 0);
    psx_keybinds_set_button_alt(2, 15, 515);
    psx_keybinds_init((dir.str() + "/").c_str());
    const std::string text = read_text(dir.path() / "keybinds.ini");
    // The offset of the first section is also the length of the header in bytes, so a reworded
    // header changes this number and the 934 below.
    EXPECT_EQ(text.find("[player1]\n"), 934u);
    EXPECT_EQ(text.substr(0, 55), "# Quillomar Keyboard Keybinds (keyboard -> DualShock).\n");
    const std::string head = text.substr(0, 934);
    EXPECT_TRUE(head.ends_with("# for simultaneous multi-keyboard play (route a port to \"Keyboard\").\n\n"));
    // 17 line ends against 16 hash marks: the extra one is the blank line that separates the
    // header from the first section.
    EXPECT_EQ(std::count(head.begin(), head.end(), '\n'), 17);
    EXPECT_EQ(std::count(head.begin(), head.end(), '#'), 16);
    EXPECT_NE(text.find("[player1]\nup        = Up\ndown      = Down\n"), std::string::npos);
    EXPECT_NE(text.find("cross     = X\n"), std::string::npos);
    EXPECT_NE(text.find("select    = Right Shift\n"), std::string::npos);
    EXPECT_NE(text.find("rs_right  = None\n\n[player2]\n"), std::string::npos);
    // Player 2's select: primary unbound, alternate Mouse3.
    EXPECT_NE(text.find("select    = None, Mouse3\n"), std::string::npos);
    const size_t last = text.rfind("[player5]\n");
    ASSERT_NE(last, std::string::npos);
    // "rs_right", two spaces, "= None" and two line ends make 18 characters, so the file closes
    // with a blank line after its last section.
    EXPECT_EQ(text.substr(text.size() - 18), "rs_right  = None\n\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "keybinds.ini.tmp"));
}

// Compares byte for byte, so a change to a default binding, to the column padding or to the header
// text must be made in the golden file as well.
TEST_F(KeybindsTest, DefaultFileMatchesTheGolden) {
    psx_keybinds_init((dir.str() + "/").c_str());
    const std::string golden =
        read_text(std::filesystem::path(ZENDREL_SOURCE_DIR) / "tests/host/input/default_keybinds.ini");
    // read_text returns an empty string for a file it cannot open, so this stops the test with a
    // clear failure when the golden is not found.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(read_text(dir.path() / "keybinds.ini"), golden);
}

// Each row loads one small file over fresh defaults and lists the bindings expected afterwards.
// Index 4 is cross, 5 is circle and 15 is select, and 0 stands for unbound.
TEST_F(KeybindsTest, FileCases) {
    struct Expect {
        int player, index, primary, alternate;
    };
    struct Case {
        const char* text;
        std::vector<Expect> expect;
    };
    // Section names are matched by case while keys and values are not: "[Player1]" selects nobody,
    // yet "Cross = x" works. "[player 03]" is player 3, and players 0 and 6 are dropped instead of
    // being moved to a neighbour. An unknown value such as Foo unbinds the button rather than
    // leaving its default. When a key appears twice the later line wins, so Space followed by "S,
    // LMB" ends as 22 and 513.
    const Case cases[] = {
        // Only player 2's cross changes.
        {"[player2]\ncross = Space\n", {{2, 4, kSpace, 0}, {1, 4, kX, 0}, {2, 5, kS, 0}, {3, 4, kX, 0}}},
        // Key lower-cased, names looked up without regard to case, second binding after the comma.
        {"[player1]\nCross = x, mouse1\n", {{1, 4, kX, 513}}},
        {"[Player1]\ncross = Space\n", {{1, 4, kX, 0}}},
        {"[player0]\ncross = Space\n[player6]\ncross = Space\n", {{1, 4, kX, 0}, {5, 4, kX, 0}}},
        {"[player 03]\ncross = Space\n", {{3, 4, kSpace, 0}}},
        {"[player1]\nselect = None\n", {{1, 15, 0, 0}, {1, 14, 40, 0}}},
        {"[player1]\nselect = Foo\n", {{1, 15, 0, 0}}},
        {"[player1]\n  # comment = x\n; x = y\ncross Space\nfoo = Space\n", {{1, 4, kX, 0}}},
        {"cross = Space\n[player1]\n", {{1, 4, kX, 0}}},
        {"[player1]\ncross = Space\ncross = S, LMB\n", {{1, 4, kS, 513}}},
        {"[player1]\r\ncircle = rmb , Mouse Middle\r\n", {{1, 5, 515, 514}}},
        {"[player1]\nl1 = Enter, esc\nl2 = mouse x1, Mouse X2\n", {{1, 8, 40, 41}, {1, 10, 516, 517}}},
        {"[player1]\nr1 = mouse6\n", {{1, 9, 0, 0}}},
        {"[player1]\nr1 = Comma, keypad comma\n", {{1, 9, kComma, kKeypadComma}}},
    };
    for (const Case& c : cases) {
        // The binding tables are global, so without this a row would start from the bindings of
        // the row before it.
        reset_input_state();
        load(c.text);
        for (const Expect& e : c.expect) {
            EXPECT_EQ(psx_keybinds_get_button(e.player, e.index), e.primary) << c.text << " player " << e.player;
            EXPECT_EQ(psx_keybinds_get_button_alt(e.player, e.index), e.alternate) << c.text << " player " << e.player;
        }
    }
}

TEST_F(KeybindsTest, PlayerWithNoPrimaryGetsTheDefaultsBackButKeepsAlternates) {
    std::string text = "[player3]\n";
    for (int i = 0; i < 24; ++i) text += std::string(psx_keybinds_button_name(i)) + " = None\n";
    // Comes after the loop's "cross = None" and replaces it, since the later line wins. Player 3
    // then has 24 empty primaries and one alternate.
    text += "cross = None, Space\n";
    load(text);
    // With no primary left the default primaries come back, up as 82 and cross as 27, while the
    // alternate Space from the file stays.
    EXPECT_EQ(psx_keybinds_get_button(3, 0), kUp);
    EXPECT_EQ(psx_keybinds_get_button(3, 4), kX);
    EXPECT_EQ(psx_keybinds_get_button_alt(3, 4), kSpace);
}

// A comma separates primary from alternate in the file, so the two comma keys have to be written
// as words. A bare "," would be read back as a separator.
TEST_F(KeybindsTest, CommaBindingsSurviveASaveAndALoad) {
    // Besides writing the defaults, this fixes the path that the later save, which takes no
    // argument, writes to.
    psx_keybinds_init((dir.str() + "/").c_str());
    psx_keybinds_set_button(1, 4, kComma);
    psx_keybinds_set_button_alt(1, 5, kKeypadComma);
    // Saving reports the path on standard output, which is captured to check the exact line.
    testing::internal::CaptureStdout();
    psx_keybinds_save();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "[Keybinds] Wrote " + dir.str() + "/keybinds.ini\n");
    const std::string text = read_text(dir.path() / "keybinds.ini");
    EXPECT_NE(text.find("cross     = Comma\n"), std::string::npos);
    EXPECT_NE(text.find("circle    = S, Keypad Comma\n"), std::string::npos);

    // Puts the defaults back in memory, so that the values checked below can only have come from
    // the file.
    reset_input_state();
    psx_keybinds_init((dir.str() + "/").c_str());
    EXPECT_EQ(psx_keybinds_get_button(1, 4), kComma);
    EXPECT_EQ(psx_keybinds_get_button(1, 5), kS);
    EXPECT_EQ(psx_keybinds_get_button_alt(1, 5), kKeypadComma);
}

TEST_F(KeybindsTest, PathRules) {
    // A folder with its separator, a file name with a dot, and a name without a dot.
    std::filesystem::create_directories(dir.path() / "prog");
    // The last part has a dot, so it is taken as a file name and the ini goes into the folder that
    // holds it.
    psx_keybinds_init((dir.str() + "/zendrel.exe").c_str());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "keybinds.ini"));
    // No dot and no trailing separator: the last part is taken as a folder.
    psx_keybinds_init((dir.path() / "prog").string().c_str());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "prog" / "keybinds.ini"));
    // No path: the working folder.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::create_directories(dir.path() / "cwd");
    std::filesystem::current_path(dir.path() / "cwd");
    psx_keybinds_init(nullptr);
    // The working folder belongs to the whole process, so it is put back before the check that
    // could fail.
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "cwd" / "keybinds.ini"));
}

TEST_F(KeybindsTest, LongLinesArriveInChunks) {
    // The value alone is 300 characters, more than one read takes in. The first piece still starts
    // with "cross =", so it unbinds cross instead of leaving the default 27. The rest has no
    // equals sign and binds nothing, and the circle line after it is read normally.
    load("[player1]\ncross = " + std::string(300, 'A') + "\ncircle = Space\n");
    EXPECT_EQ(psx_keybinds_get_button(1, 4), 0);  // the first chunk names no key
    EXPECT_EQ(psx_keybinds_get_button(1, 5), kSpace);
}

// A key may be bound once per player, primaries and alternates together. Setting it somewhere
// takes it away from its other places for that player.
TEST_F(KeybindsTest, SettersRemoveDuplicatesAndRefuseBadArguments) {
    psx_keybinds_set_button(1, 0, kX);  // up = X: cross loses X
    EXPECT_EQ(psx_keybinds_get_button(1, 0), kX);
    EXPECT_EQ(psx_keybinds_get_button(1, 4), 0);
    // By default Down serves both index 1 and index 17, so a single set has to clear two places.
    psx_keybinds_set_button_alt(1, 5, kDown);  // the down key leaves down and ls_down
    EXPECT_EQ(psx_keybinds_get_button(1, 1), 0);
    EXPECT_EQ(psx_keybinds_get_button(1, 17), 0);
    EXPECT_EQ(psx_keybinds_get_button_alt(1, 5), kDown);
    psx_keybinds_set_button(1, 6, kDown);  // ...and its alternate place again
    EXPECT_EQ(psx_keybinds_get_button_alt(1, 5), 0);
    EXPECT_EQ(psx_keybinds_get_button(2, 1), kDown);  // other players untouched

    // Players outside 1..5 read 0 and change nothing, alternates included.
    psx_keybinds_set_button_alt(1, 7, kSpace);
    for (int bad : {0, 6, -1}) {
        psx_keybinds_set_button(bad, 7, kS);
        psx_keybinds_set_button_alt(bad, 7, kS);
        EXPECT_EQ(psx_keybinds_get_button(bad, 7), 0);
        EXPECT_EQ(psx_keybinds_get_button_alt(bad, 7), 0);
    }
    EXPECT_EQ(psx_keybinds_get_button_alt(1, 7), kSpace);
    EXPECT_EQ(psx_keybinds_get_button(1, 5), kS);
    // The indices run from 0 to 23, so 24 is the first one past the end. Had it been accepted, S
    // would have left circle.
    psx_keybinds_set_button(1, 24, kS);
    psx_keybinds_set_button_alt(1, 24, kS);
    EXPECT_EQ(psx_keybinds_get_button(1, 24), 0);
    EXPECT_EQ(psx_keybinds_get_button_alt(1, -1), 0);
    EXPECT_STREQ(psx_keybinds_button_name(24), "?");
    EXPECT_STREQ(psx_keybinds_button_label(4), "Cross (X)");
    EXPECT_EQ(psx_keybinds_button_count(), 24);

    psx_keybinds_reset_player(1);
    EXPECT_EQ(psx_keybinds_get_button(1, 4), kX);
    EXPECT_EQ(psx_keybinds_get_button_alt(1, 7), 0);
    // The table counts players from 0, unlike the functions, which count from 1.
    EXPECT_EQ(psx_keybinds_get()[0][0], kUp);
}

// The pad word is active low: 0xFFFF means nothing is pressed and a held button clears its bit. Up
// clears 0x0010 and cross 0x4000, so the two together read 0xBFEF.
TEST_F(KeybindsTest, PadWordAndSuppression) {
    // A null key array or a player outside 1 to 5 reads as nothing pressed.
    EXPECT_EQ(psx_keybinds_pad_word(nullptr, 1), 0xFFFF);
    EXPECT_EQ(psx_keybinds_pad_word(keys, 6), 0xFFFF);
    keys[kUp] = 1;
    keys[kX] = 1;
    EXPECT_EQ(psx_keybinds_pad_word(keys, 1), 0xFFFF & ~0x0010 & ~0x4000);
    EXPECT_TRUE(psx_keybinds_dpad_active(keys, 1));

    psx_keybinds_suppress_control(1, kUp);
    EXPECT_TRUE(psx_keybinds_control_suppressed(1, kUp));
    EXPECT_EQ(psx_keybinds_pad_word(keys, 1), 0xFFFF & ~0x4000);  // up reads released while held
    // Asked twice because building the word also updates the suppression marks, and a mark must
    // last as long as its key stays down.
    EXPECT_EQ(psx_keybinds_pad_word(keys, 1), 0xFFFF & ~0x4000);
    keys[kUp] = 0;
    // This call is what notices that the key is up and drops the mark, so it has to come before
    // the check below. The next press of up then counts again.
    EXPECT_EQ(psx_keybinds_pad_word(keys, 1), 0xFFFF & ~0x4000);
    EXPECT_FALSE(psx_keybinds_control_suppressed(1, kUp));  // seen released: mark gone
    keys[kUp] = 1;
    EXPECT_EQ(psx_keybinds_pad_word(keys, 1), 0xFFFF & ~0x0010 & ~0x4000);

    // A suppressed primary does not hide a pressed alternate.
    psx_keybinds_set_button_alt(1, 4, kSpace);
    // X is still held from above, so the alternate Space alone must pull the cross bit low.
    psx_keybinds_suppress_control(1, kX);
    keys[kSpace] = 1;
    EXPECT_EQ(psx_keybinds_pad_word(keys, 1) & 0x4000, 0);

    // Codes 1 to 517 can be suppressed. 518 is one past the last mouse button and 0 means unbound,
    // so neither leaves a mark.
    psx_keybinds_suppress_control(1, 518);
    psx_keybinds_suppress_control(1, 0);
    EXPECT_FALSE(psx_keybinds_control_suppressed(1, 518));
    EXPECT_FALSE(psx_keybinds_control_suppressed(1, 0));
    EXPECT_FALSE(psx_keybinds_control_suppressed(7, kUp));
}

TEST_F(KeybindsTest, HostKeysMaskPlayerOneSuppressionOnly) {
    keys[0] = 1;
    keys[kUp] = 1;
    keys[kS] = 1;
    keys[kSpace] = 1;
    psx_keybinds_suppress_control(1, kUp);
    // Player 2's mark must not hide S from the host, which is why out[kS] is still 1 below.
    psx_keybinds_suppress_control(2, kS);
    std::uint8_t out[512];
    // The 0xAA fill shows that an entry was really written: a skipped one would read 170 instead
    // of 0 or 1.
    std::memset(out, 0xAA, sizeof out);
    psx_keybinds_host_keys(keys, out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[kUp], 0);
    EXPECT_EQ(out[kS], 1);
    EXPECT_EQ(out[kSpace], 1);
    EXPECT_EQ(out[100], 0);
    std::memset(out, 0xAA, sizeof out);
    psx_keybinds_host_keys(nullptr, out);
    for (int i = 0; i < 512; ++i) ASSERT_EQ(out[i], 0) << i;
    psx_keybinds_host_keys(keys, nullptr);  // nothing to write
}

TEST_F(KeybindsTest, Sticks) {
    // The bytes are left x, left y, right x, right y, with 0x80 as the centre, 0 for left or up
    // and 255 for right or down.
    std::uint8_t out[4] = {0x80, 0x80, 0x80, 0x80};
    keys[kLeft] = 1;
    keys[kRight] = 1;
    keys[kUp] = 1;
    psx_keybinds_sticks(keys, 1, out);
    EXPECT_EQ(out[0], 255);  // right wins over left
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0x80);
    EXPECT_EQ(out[3], 0x80);
    keys[kDown] = 1;
    psx_keybinds_sticks(keys, 1, out);
    EXPECT_EQ(out[1], 255);  // down wins over up

    psx_keybinds_set_button(2, 20, kSpace);  // rs_up for player 2
    keys[kSpace] = 1;
    // Four different values far from the centre, so a byte that was left alone can be told from
    // one that was written. The arrow keys are still held, so only the right stick's two bytes are
    // checked.
    std::uint8_t out2[4] = {1, 2, 3, 4};
    psx_keybinds_sticks(keys, 2, out2);
    EXPECT_EQ(out2[3], 0);
    EXPECT_EQ(out2[2], 3);  // unheld direction left as it was
    std::uint8_t untouched[4] = {9, 9, 9, 9};
    // Player 0 and a null key array both return without touching the output.
    psx_keybinds_sticks(keys, 0, untouched);
    psx_keybinds_sticks(nullptr, 1, untouched);
    EXPECT_EQ(untouched[0], 9);
    EXPECT_FALSE(psx_keybinds_dpad_active(nullptr, 1));
}

TEST(KeyNames, ReadAndWrite) {
    struct Case {
        const char* name;
        int code;
    };
    // Mouse buttons 1 to 5 map to 512 plus their number, so Mouse3 is 515, while mouse0 and
    // mouse12 are outside the range and give 0. Names match without regard to case, and short
    // forms such as LCTRL are read too. "Keypad ," is accepted here, although the writer uses
    // "Keypad Comma".
    const Case reads[] = {{"", 0},          {"Space", 44},    {"space", 44},      {"Left Shift", 225},
                          {"rshift", 229},  {"LCTRL", 224},   {"ralt", 230},      {"tab", 43},
                          {"Esc", 41},      {"backspace", 42}, {"Mouse3", 515},   {"mouse0", 0},
                          {"mouse12", 0},   {"none", 0},      {"Comma", 54},      {"Keypad Comma", 133},
                          {"Keypad ,", 133}, {"F12", 69},     {"nonsense", 0}};
    for (const Case& c : reads) EXPECT_EQ(name_to_scancode(c.name), c.code) << c.name;
    // The way back gives one spelling per code. 512 falls between the keyboard and the mouse
    // codes, and like any other code outside the range it is written as None.
    const Case writes[] = {{"None", 0}, {"Mouse1", 513}, {"Mouse5", 517}, {"Space", 44},
                           {"Comma", 54}, {"Keypad Comma", 133}, {"None", 512}, {"None", 9999}, {"None", -3}};
    for (const Case& c : writes) EXPECT_STREQ(scancode_to_name(c.code), c.name) << c.code;
}
