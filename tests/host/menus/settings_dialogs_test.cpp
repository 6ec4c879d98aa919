// The display settings chain driven by scripted answers, ending in the port
// INI on disk, and the savestate menu's submit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/menus/frontend_settings.h"
#include "host/frame/host_frame.h"
#include "host/services/host_services.h"
#include "host/savestate/savestate.h"
#include "host/services/savestate_neighbours.h"
#include "host/startup/startup.h"
#include "host/startup/video_settings.h"
#include "host/present/window_cadence.h"
#include "menu_test_support.h"

// The pad sampling's input guard (its header brings in SDL's own).
extern std::uint32_t g_savestate_input_guard_min_until;
extern std::uint32_t g_savestate_input_guard_max_until;

namespace {

// The notices are compared as whole strings, so a change of wording in the menu has to be made
// here as well.
const char kSaved[] =
    "Saved. Resolution, refresh rate and filtering apply next time you launch this game.\n"
    "Your current game will keep running.";
const char kSaveFailed[] = "Could not save settings. Check that this game folder is writable.";

// The menu exports the image fit to the environment, which outlives a test. The three variables
// are therefore cleared before each one, so that a value left by another test or by the shell does
// not alter the texts shown.
class DisplayMenu : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("zendrel_display_menu_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        unsetenv("PS1_ZENDREL_FILL_SCREEN");
        unsetenv("PS1_ZENDREL_OUTPUT_ASPECT");
        unsetenv("PS1_ZENDREL_REFRESH_HZ");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

}  // namespace

TEST_F(DisplayMenu, MainBoxTextAndLeaving) {
    // Each answer is the index of the button pressed in the next box, and -1 stands for closing
    // the box. The folder is where the port INI is looked for.
    DialogScript script(folder, {4});  // Back
    zendrel_display_menu();
    ASSERT_EQ(script.shown().size(), 1u);
    const ShownBox& box = script.shown()[0];
    EXPECT_EQ(box.title, "Display settings");
    EXPECT_EQ(box.text,
              "Fill Screen: Off\nFill Screen stretches the active image to the entire window.\n"
              "Aspect fit can leave bars. Resolution does not change the game camera.");
    const std::vector<std::string> buttons = {"Resolution preset", "Screen mode", "Image fit", "More...", "Back"};
    EXPECT_EQ(box.buttons, buttons);
    // Looking at the menu and leaving it writes no file.
    EXPECT_FALSE(script.file_exists());
}

TEST_F(DisplayMenu, RefreshRateOtherThanDesktopStoresExclusiveFullscreenOnly) {
    // Known starting values, so that the checks after the menu show it left both alone.
    s_window_fullscreen.mode = 0;
    g_fullscreen = 0;
    {
        DialogScript script(folder, {3, 0, 2, 0, 4});  // More..., Refresh rate, 120 Hz, OK, Back
        zendrel_display_menu();
        const ZendrelPortConfig ini = script.on_disk();
        EXPECT_EQ(ini.get("refresh", ""), "120");
        EXPECT_EQ(ini.get("fullscreen", ""), "2");
        // The boxes in order are the main box, More..., Refresh rate, the notice about saving and
        // the main box again, one for each answer.
        ASSERT_EQ(script.shown().size(), 5u);
        EXPECT_EQ(script.shown()[1].buttons, (std::vector<std::string>{"Refresh rate", "Picture quality", "Back"}));
        EXPECT_EQ(script.shown()[2].title, "Refresh rate");
        // Eight buttons, indices 0 to 7. Across these tests index 0 stores "0", 1 stores "60", 2
        // stores "120", and 7 cancels.
        EXPECT_EQ(script.shown()[2].buttons.size(), 8u);
        EXPECT_EQ(script.shown()[3].title, "Veltrane");
        EXPECT_EQ(script.shown()[3].text, kSaved);
        EXPECT_EQ(script.shown()[4].title, "Display settings");  // back to the main box
        EXPECT_EQ(script.shown()[4].buttons.size(), 5u);
    }
    // The current window is not touched.
    EXPECT_EQ(s_window_fullscreen.mode, 0);
    EXPECT_EQ(g_fullscreen, 0);
    // The second run starts without a file, so a fullscreen value found afterwards would be its
    // own.
    std::filesystem::remove(folder / "zendrel-port.ini");
    // The third answer, 0, picks the desktop's rate. No fullscreen key is stored then; the
    // fallback "unset" tells a missing key from an empty value.
    DialogScript desktop(folder, {3, 0, 0, 0, 4});
    zendrel_display_menu();
    EXPECT_EQ(desktop.on_disk().get("refresh", ""), "0");
    EXPECT_EQ(desktop.on_disk().get("fullscreen", "unset"), "unset");
}

TEST_F(DisplayMenu, ImageFitExportsFillScreenAtOnce) {
    // Image fit: Fill Screen; Image fit: More..., Fit 21:9; Back
    DialogScript script(folder, {2, 0, 2, 2, 1, 4});
    zendrel_display_menu();
    // No notice appears among the titles: a choice of image fit leads straight back to the main
    // box.
    ASSERT_EQ(script.titles(), (std::vector<std::string>{"Display settings", "Image fit", "Display settings",
                                                          "Image fit", "Image fit", "Display settings"}));
    EXPECT_EQ(script.shown()[1].buttons,
              (std::vector<std::string>{"Fill Screen", "Original proportions", "More...", "Cancel"}));
    EXPECT_EQ(script.shown()[4].buttons, (std::vector<std::string>{"Fit 16:9", "Fit 21:9", "Cancel"}));
    // After Fill Screen the main box reads On (the environment was exported at once).
    EXPECT_EQ(script.shown()[2].text.rfind("Fill Screen: On\n", 0), 0u);
    // The fixed ratio has turned filling off again. rfind with position 0 matches only at the
    // start of the text, so this is a prefix test.
    EXPECT_EQ(script.shown()[5].text.rfind("Fill Screen: Off\n", 0), 0u);
    const char* fill = std::getenv("PS1_ZENDREL_FILL_SCREEN");
    ASSERT_NE(fill, nullptr);
    EXPECT_STREQ(fill, "0");
    EXPECT_STREQ(std::getenv("PS1_ZENDREL_OUTPUT_ASPECT"), "21:9");
    const ZendrelPortConfig ini = script.on_disk();
    EXPECT_EQ(ini.get("fill", ""), "0");
    EXPECT_EQ(ini.get("aspect", ""), "21:9");
}

TEST_F(DisplayMenu, PresetsAndPictureQualityStoreTheirKeys) {
    // The answers fall into groups that each start at the main box. 0, 2, 0 picks the preset and
    // confirms the notice. 3, 1, 2, 2, 0 goes through More... and Picture quality to VSync. 3, 1,
    // 3, 0, 1, 0 and 3, 1, 3, 1, 2, 0 go one box deeper, to the colour style and the bloom. The
    // final 4 is Back.
    DialogScript script(folder, {0, 2, 0, 3, 1, 2, 2, 0, 3, 1, 3, 0, 1, 0, 3, 1, 3, 1, 2, 0, 4});
    // 1440p 21:9; VSync Adaptive; Color style Crisp and vibrant; Bloom Medium.
    zendrel_display_menu();
    const ZendrelPortConfig ini = script.on_disk();
    // One preset stores four keys together: the name, both sides and the aspect.
    EXPECT_EQ(ini.get("resolution", ""), "1440p");
    EXPECT_EQ(ini.get("width", ""), "3440");
    EXPECT_EQ(ini.get("height", ""), "1440");
    EXPECT_EQ(ini.get("aspect", ""), "21:9");
    EXPECT_EQ(ini.get("vsync", ""), "-1");
    EXPECT_EQ(ini.get("style", ""), "vibrant");
    EXPECT_EQ(ini.get("bloom", ""), "0.25");
    // The loop checks nothing if no box has this title, so the flag makes a missing box a failure.
    bool saw_vsync_box = false;
    for (const ShownBox& b : script.shown())
        if (b.title == "VSync") {
            saw_vsync_box = true;
            EXPECT_EQ(b.text, "Choose");
            EXPECT_EQ(b.buttons, (std::vector<std::string>{"Off", "On", "Adaptive", "Cancel"}));
        }
    EXPECT_TRUE(saw_vsync_box);
}

TEST_F(DisplayMenu, ClosingOrCancellingASubBoxStoresNothing) {
    // Resolution preset closed, Screen mode cancelled, Picture quality's
    // Antialiasing closed, Refresh rate cancelled, then the main box closed.
    DialogScript script(folder, {0, -1, 1, 3, 3, 1, 0, -1, 3, 0, 7, -1});
    zendrel_display_menu();
    // The More... box has the same title as the main box, which is why "Display settings" appears
    // twice in a row. After a closed or cancelled box the main box comes next.
    EXPECT_EQ(script.titles(),
              (std::vector<std::string>{"Display settings", "Resolution preset", "Display settings", "Screen mode",
                                        "Display settings", "Display settings", "Picture quality", "Antialiasing",
                                        "Display settings", "Display settings", "Refresh rate", "Display settings"}));
    EXPECT_FALSE(script.file_exists());
    // Nothing is left in memory either, so a later save would not write a cancelled choice.
    EXPECT_TRUE(zendrel_port.entries().empty());
}

TEST_F(DisplayMenu, AFailedSaveIsReported) {
    // The port INI's folder does not exist: the save fails, the change stays in memory.
    DialogScript script(folder / "missing", {3, 0, 1, 0, 4});
    zendrel_display_menu();
    // Guards the index 3 below: the notice is the fourth box.
    ASSERT_GE(script.shown().size(), 4u);
    EXPECT_EQ(script.shown()[3].text, kSaveFailed);
    EXPECT_EQ(zendrel_port.get("refresh", ""), "60");
    EXPECT_FALSE(script.file_exists());
}

TEST_F(DisplayMenu, ScreenModeWithoutAWindowShowsTheErrorAndStoresNothing) {
    SDL_Window* window = sdl_window;
    // The menu is run with no window, whatever an earlier test has left in the global.
    sdl_window = nullptr;
    DialogScript script(folder, {1, 1, 0, 4});
    zendrel_display_menu();
    // Put back before the first ASSERT, which could leave the test early.
    sdl_window = window;
    ASSERT_EQ(script.titles(),
              (std::vector<std::string>{"Display settings", "Screen mode", "Veltrane", "Display settings"}));
    EXPECT_FALSE(script.file_exists());
    EXPECT_EQ(zendrel_port.get("fullscreen", "unset"), "unset");
}

TEST_F(DisplayMenu, DialogServiceAndNotice) {
    // The product's service with no button data is refused without showing a box.
    EXPECT_EQ(zendrel_dialog_sdl("t", "x", nullptr, 2), -1);
    DialogScript script(folder, {});
    zendrel_notice("hello");
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "Veltrane");
    EXPECT_EQ(script.shown()[0].text, "hello");
    EXPECT_EQ(script.shown()[0].buttons, std::vector<std::string>{"OK"});
    zendrel_saved(false);  // success, no notice
    EXPECT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.file_exists());
}

TEST_F(DisplayMenu, SavestateMenuSubmitOnEmptyAndBlockedSlots) {
    savestate_configure(folder.string(), 0, 0, nullptr, 0);
    DialogScript script(folder, {});
    // The clock hook is kept and replaced by a constant 1000, so the submit does not depend on
    // real time. It is put back at the end.
    uint32_t (*ticks)() = g_host_events_ticks;
    g_host_events_ticks = [] { return (uint32_t)1000; };
    // Starting from 0 makes the later check meaningful: a submit that got as far as the guard
    // would have set it.
    g_savestate_input_guard_min_until = g_savestate_input_guard_max_until = 0;
    savestate_menu_open = true;
    // The slot that the submit uses and the slot drawn in the image are separate values, so both
    // are set.
    savestate_menu_slot = 0;
    psx_savestate_menu_set_state(1, 0);
    savestate_menu_submit(0);
    // Slots are 0-based here and 1-based in the message, so 11 gives "Slot 12 is empty".
    savestate_menu_slot = 11;
    savestate_menu_submit(0);
    // An empty slot stops before the input guard; the menu stays open.
    EXPECT_EQ(g_savestate_input_guard_max_until, 0u);
    EXPECT_TRUE(savestate_menu_open);
    savestate_set_title_blocked(1);
    // Slot 11 is still selected and still empty, yet both calls report the blocked mode, so that
    // check comes before the one for an empty slot. The result is the same for either argument.
    savestate_menu_submit(1);
    savestate_menu_submit(0);
    savestate_set_title_blocked(0);
    const std::vector<std::pair<std::string, int>> want = {{"Slot 1 is empty", 1200},
                                                           {"Slot 12 is empty", 1200},
                                                           {"Save states are unavailable in this game mode", 1800},
                                                           {"Save states are unavailable in this game mode", 1800}};
    EXPECT_EQ(script.messages(), want);
    // None of the four refused submits has closed the menu, so it still asks to be presented.
    EXPECT_EQ(psx_savestate_menu_needs_present(), 1);
    g_host_events_ticks = ticks;
    savestate_menu_open = false;
    psx_savestate_menu_set_state(0, 0);
}
