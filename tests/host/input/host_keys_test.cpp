// The host key map from config.ini, labels, volume, and the fixed answers of
// the on-screen display and rewind entry points.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "host/input/host_keys.h"
#include "input_test_support.h"

namespace {

// Checks the host key map through its public calls: config text goes into a temporary config.ini,
// is loaded, and is then probed with key events, held-key arrays and label requests. The map is
// shared by the whole process, so the fixture puts the defaults back before each test. Events
// carry a key code, a scan code and a modifier mask in SDL's numbering. Two plain tests at the end
// cover volume clamping and the entry points whose answers are fixed.
constexpr std::uint32_t LSHIFT = 0x1, LCTRL = 0x40, RCTRL = 0x80, LALT = 0x100, RALT = 0x200,
                        NUMLOCK = 0x1000, CAPS = 0x2000;
// Keys without a character use the scan code with bit 30 set, so F11 is 0x40000000 plus 68, or
// 0x40000044.
constexpr std::int32_t KEY_RETURN = 0x0D, KEY_TAB = 0x09, KEY_F = 0x66, KEY_F11 = 0x40000044;
constexpr std::int32_t SC_RETURN = 40, SC_TAB = 43, SC_F = 9, SC_F11 = 68;

class HostKeysTest : public ::testing::Test {
protected:
    // A null path loads no file and leaves the built-in bindings in force.
    void SetUp() override { host_keymap_load(nullptr); }
    void load(const std::string& text) {
        write_text(dir.path() / "config.ini", text);
        host_keymap_load((dir.path() / "config.ini").string().c_str());
    }
    std::string label(unsigned action, size_t size = 64) {
        char buffer[64];
        // The filler makes a missing terminator or an unwritten buffer visible in the returned
        // text. The size passed on must not exceed these 64 bytes.
        std::memset(buffer, 'Z', sizeof buffer);
        return host_keymap_label(action, buffer, size);
    }
    TempFolder dir;
};

}  // namespace

TEST_F(HostKeysTest, Defaults) {
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_FULLSCREEN, KEY_RETURN, SC_RETURN, LALT), 1);
    // Either Alt key satisfies the binding, and the lock keys are ignored; otherwise Num Lock
    // would disable the shortcuts.
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_FULLSCREEN, KEY_RETURN, SC_RETURN, RALT | NUMLOCK | CAPS), 1);
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_FULLSCREEN, KEY_F, SC_F, RCTRL), 1);
    // Modifiers must match exactly, which lets plain F and Ctrl+F belong to different actions.
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_FULLSCREEN, KEY_F, SC_F, 0), 0);
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_DISPLAY_PERF, KEY_F, SC_F, 0), 1);
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_DISPLAY_PERF, KEY_F, SC_F, LCTRL), 0);
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_TURBO, KEY_TAB, SC_TAB, 0), 1);
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_VOLUME_UP, 0x40000057, 87, 0), 1);
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_VOLUME_DOWN, 0x40000056, 86, 0), 1);
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_SAVE_STATE_MENU, 0x40000040, 64, 0), 1);
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_SCANLINES, 0x4000003F, 63, 0), 1);
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_TURBO_TOGGLE, 0x40000045, 69, 0), 1);  // F12
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_TURBO_TOGGLE, 0x40000042, 66, 0), 0);  // not F9
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_CAPTURE_MARK, 0x6D, 16, LCTRL), 1);
    // Zero codes must not match an action that has no binding.
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_REWIND, 0, 0, 0), 0);  // no default
    // An action number outside the table answers 0.
    EXPECT_EQ(host_keymap_match_event(10, KEY_TAB, SC_TAB, 0), 0);
    // A scan code alone matches (another layout's key code), as does a key code alone.
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_TURBO, 0x1234, SC_TAB, 0), 1);
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_TURBO, KEY_TAB, 0, 0), 1);
    // This form takes no scan code, so the foreign key code that matched above through its scan
    // code fails here.
    EXPECT_EQ(host_keymap_match(HOST_KEY_TURBO, KEY_TAB, 0), 1);
    EXPECT_EQ(host_keymap_match(HOST_KEY_TURBO, 0x1234, 0), 0);
    EXPECT_EQ(label(HOST_KEY_SAVE_STATE_MENU), "F7");
    // An action with several bindings is labelled by its first one.
    EXPECT_EQ(label(HOST_KEY_FULLSCREEN), "Alt+RETURN");
    EXPECT_EQ(label(HOST_KEY_REWIND), "");
}

TEST_F(HostKeysTest, ConfigCases) {
    struct Probe {
        // The rows give actions as numbers: 0 is Fullscreen, 1 is Turbo and 5 is Rewind.
        unsigned action;
        std::int32_t key, scancode;
        std::uint32_t mods;
        int expected;
    };
    struct Case {
        const char* text;
        std::vector<Probe> probes;
    };
    // A line replaces the action's whole list, so binding A removes Tab, and a later line for the
    // same action replaces an earlier one. An empty value, none or (unbound) leaves it without a
    // key. Four keys are kept: of A to F, D still works and E does not. Lines outside a closed
    // [KeyMap] header, unknown actions and lines without an equals sign change nothing.
    const Case cases[] = {
        {"[KeyMap]\nFullscreen = ctrl+alt+return, F11\n",
         {{0, KEY_RETURN, SC_RETURN, LCTRL | RALT, 1},
          {0, KEY_RETURN, SC_RETURN, LCTRL | RALT | LSHIFT, 0},
          {0, KEY_RETURN, SC_RETURN, LALT, 0},
          {0, KEY_F11, SC_F11, 0, 1},
          {0, KEY_F, SC_F, LCTRL, 0}}},
        {"[KeyMap]\nTurbo =\n", {{1, KEY_TAB, SC_TAB, 0, 0}}},
        {"[KeyMap]\nTurbo = none\n", {{1, KEY_TAB, SC_TAB, 0, 0}}},
        {"[KeyMap]\nturbo = (UNBOUND)\n", {{1, KEY_TAB, SC_TAB, 0, 0}}},
        {"[KeyMap]\nTurbo = A, B, C, D, E, F\n",
         {{1, 'd', 7, 0, 1}, {1, 'e', 8, 0, 0}, {1, 'a', 4, 0, 1}, {1, KEY_TAB, SC_TAB, 0, 0}}},
        {"[KeyMap]\nTurbo = A\nTurbo = B\n", {{1, 'a', 4, 0, 0}, {1, 'b', 5, 0, 1}}},
        {"[keymap]\nTurbo = A\n", {{1, 'a', 4, 0, 1}, {1, KEY_TAB, SC_TAB, 0, 0}}},
        {"[KeyMap\nTurbo = A\n", {{1, 'a', 4, 0, 0}, {1, KEY_TAB, SC_TAB, 0, 1}}},
        {"Turbo = A\n[Other]\nTurbo = A\n", {{1, KEY_TAB, SC_TAB, 0, 1}}},
        {"  [KeyMap] trailing\n\t; Turbo = B\n  Turbo  =  Shift+Ctrl+Shift+a \r\n",
         {{1, 'a', 4, LSHIFT | LCTRL, 1}, {1, 'a', 4, LCTRL, 0}}},
        {"[KeyMap]\nNoSuchAction = A\nTurbo A\n", {{1, KEY_TAB, SC_TAB, 0, 1}}},
        {"[KeyMap]\nRewind = Backspace\n", {{5, 8, 42, 0, 1}}},
    };
    for (const Case& c : cases) {
        // Each load starts again from the defaults: the row with the unclosed header expects Tab
        // to work although the row before it had bound Turbo to A.
        load(c.text);
        for (const Probe& p : c.probes)
            EXPECT_EQ(host_keymap_match_event(p.action, p.key, p.scancode, p.mods), p.expected)
                << c.text << " action " << p.action << " key " << p.key;
    }
}

TEST_F(HostKeysTest, UnknownKeyIsReportedAndLeavesTheActionUnbound) {
    // Messages are printed while the file is parsed, so the capture has to begin before the load.
    testing::internal::CaptureStderr();
    load("[KeyMap]\nTurbo = Blorp\nScanlines = Blorp2, F8\n");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("host_keymap: unknown key 'Blorp'\n"), std::string::npos);
    EXPECT_NE(err.find("host_keymap: unknown key 'Blorp2'\n"), std::string::npos);
    // An unknown key does not bring the default back: Tab stays unbound. In a list the bad entry
    // is skipped, so F8 works and the default F6 is gone.
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_TURBO, KEY_TAB, SC_TAB, 0), 0);
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_SCANLINES, 0x40000041, 65, 0), 1);
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_SCANLINES, 0x4000003F, 63, 0), 0);
}

TEST_F(HostKeysTest, HeldKeys) {
    // The array is indexed by scan code, as in SDL's keyboard state, with one byte per key.
    std::uint8_t keys[512] = {};
    keys[SC_TAB] = 1;
    EXPECT_EQ(host_keymap_down(HOST_KEY_TURBO, keys, 0), 1);
    // Extra modifiers rule out a held key just as they do for events.
    EXPECT_EQ(host_keymap_down(HOST_KEY_TURBO, keys, LCTRL), 0);
    EXPECT_EQ(host_keymap_down(HOST_KEY_TURBO, nullptr, 0), 0);
    EXPECT_EQ(host_keymap_down(10, keys, 0), 0);
    keys[SC_TAB] = 0;
    EXPECT_EQ(host_keymap_down(HOST_KEY_TURBO, keys, 0), 0);
    // A key that has a key code but no scan code name is never "held".
    load("[KeyMap]\nTurbo = +\n");
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_TURBO, '+', 0, 0), 1);
    // Entry 0 is set as well, so using the missing scan code 0 as an index would wrongly report
    // the key as held.
    std::uint8_t all[512];
    std::memset(all, 1, sizeof all);
    all[0] = 1;
    EXPECT_EQ(host_keymap_down(HOST_KEY_TURBO, all, 0), 0);
}

TEST_F(HostKeysTest, Labels) {
    // Modifiers come first in a fixed spelling, then the key in capitals, with punctuation spelled
    // out as a word. The plus in "Keypad +" is part of the key name and not a separator.
    const std::pair<const char*, const char*> cases[] = {
        {"ctrl+shift+/", "Ctrl+Shift+SLASH"},
        {"Keypad +", "KEYPAD +"},
        {"alt+'", "Alt+APOS"},
        {"<", "COMMA"},
        {"=", "EQUAL"},
        {"[", "LBRK"},
        {"`", "GRAVE"},
        {"a", "A"},
        {"Left GUI", "LEFT GUI"},
        {"F7, F8", "F7"},
    };
    for (const auto& [value, expected] : cases) {
        load(std::string("[KeyMap]\nSaveStateMenu = ") + value + "\n");
        EXPECT_EQ(label(HOST_KEY_SAVE_STATE_MENU), expected) << value;
    }
    load("[KeyMap]\nSaveStateMenu = none\n");
    EXPECT_EQ(label(HOST_KEY_SAVE_STATE_MENU), "");
    load("[KeyMap]\nSaveStateMenu = ctrl+F7\n");
    // The size includes the terminator: "Ctrl+F7" in 4 bytes leaves three characters, and 1 byte
    // leaves an empty string.
    EXPECT_EQ(label(HOST_KEY_SAVE_STATE_MENU, 4), "Ctr");
    EXPECT_EQ(label(HOST_KEY_SAVE_STATE_MENU, 1), "");
    // With no buffer, or with size 0, the result is still a valid empty string, so callers can
    // print it unchecked. At size 0 the buffer must stay untouched.
    EXPECT_STREQ(host_keymap_label(HOST_KEY_SAVE_STATE_MENU, nullptr, 10), "");
    char one[1] = {'x'};
    EXPECT_STREQ(host_keymap_label(HOST_KEY_SAVE_STATE_MENU, one, 0), "");
    EXPECT_EQ(one[0], 'x');
    EXPECT_EQ(label(11), "");
}

TEST_F(HostKeysTest, LongLinesArriveInChunks) {
    // The Turbo line is 709 characters long. Its leftover pieces must not disturb the line after
    // it, which is what gets checked.
    load("[KeyMap]\nTurbo = " + std::string(700, ' ') + "A\nScanlines = F8\n");
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_SCANLINES, 0x40000041, 65, 0), 1);
    load("[KeyMap]\nTurbo = " + std::string(400, 'Q') + "\n");  // value cut to 255 characters
    EXPECT_EQ(host_keymap_match_event(HOST_KEY_TURBO, KEY_TAB, SC_TAB, 0), 0);
}

TEST(HostVolume, ClampsToPercent) {
    host_volume_set(98);
    host_volume_adjust(5);
    EXPECT_EQ(host_volume_get(), 100);
    host_volume_set(-7);
    EXPECT_EQ(host_volume_get(), 0);
    host_volume_set(3);
    host_volume_adjust(-5);
    EXPECT_EQ(host_volume_get(), 0);
    host_volume_set(50);
    // 50 + INT_MAX does not fit in an int, so the sum must not be formed in plain int before
    // clamping.
    host_volume_adjust(INT_MAX);
    EXPECT_EQ(host_volume_get(), 100);
    host_volume_adjust(INT_MIN);
    EXPECT_EQ(host_volume_get(), 0);
    // The volume is global too, so it is left at full for whatever runs next.
    host_volume_set(100);
}

TEST(HostEntryPoints, FixedAnswers) {
    // Any nonzero argument is stored and returned as 1.
    EXPECT_EQ(psx_rewind_set_title_blocked(5), 1);
    EXPECT_EQ(psx_rewind_title_blocked(), 1);
    EXPECT_EQ(psx_rewind_set_title_blocked(0), 0);
    EXPECT_EQ(psx_rewind_title_blocked(), 0);
    // The pointer's own address serves as a non-null start value, so the check for null proves
    // that the call cleared it. It is not dereferenced.
    const std::uint32_t* pixels = reinterpret_cast<const std::uint32_t*>(&pixels);
    int w = 5, h = 6;
    EXPECT_EQ(host_osd_image(&pixels, &w, &h), 0);
    EXPECT_EQ(pixels, nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    w = 3;
    // Each output is optional: null ones are skipped and the width is still set to 0.
    EXPECT_EQ(psx_rewind_overlay_image(nullptr, &w, nullptr), 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(host_osd_volume_image(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(host_osd_needs_present(), 0);
    EXPECT_EQ(psx_rewind_toggle(), 0);
    EXPECT_EQ(psx_rewind_is_open(), 0);
    EXPECT_EQ(psx_rewind_slide(), 0.0f);
    EXPECT_EQ(psx_texture_filter_from_ui(3), 3u);
    // A choice past the last known filter falls back to 0.
    EXPECT_EQ(psx_texture_filter_from_ui(4), 0u);
}
