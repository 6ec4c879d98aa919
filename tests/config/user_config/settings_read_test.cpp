/*
 * Feeds TOML texts to the user settings loader and checks which keys it takes, replaces or skips.
 * A has_ flag tells whether a key was taken, while the value beside it holds a default until then.
 * The damage from bad input stays small: a bad value costs its own key and a section that is not a
 * table costs that section. A syntax error instead sets parse_error and keeps no setting from the
 * file.
 */
#include <gtest/gtest.h>

#include "config/common/test_support.h"
#include "config/user/user_settings.h"

using namespace QuillomarV4;
using cfgtest::TempDir;

namespace {

// The record is returned by value, so it outlives the folder, which goes away with dir.
UserSettings read(const std::string& text) {
    TempDir dir;
    cfgtest::write_file(dir / "settings.toml", text);
    return load_user_settings(dir / "settings.toml");
}

}  // namespace

TEST(SettingsRead, MissingEmptyAndBrokenFiles) {
    TempDir dir;
    EXPECT_FALSE(load_user_settings(dir / "absent.toml").parse_error);
    EXPECT_FALSE(load_user_settings("").parse_error);
    const UserSettings empty = read("");
    EXPECT_FALSE(empty.parse_error || empty.has_renderer || empty.has_deadzone || empty.has_pad_device[0]);
    // Defaults are present even though the has_ flags are false; index 0 is player 1.
    EXPECT_EQ(empty.pad_device[0], "keyboard");
    EXPECT_EQ(empty.pad_device[4], "none");
    EXPECT_EQ(empty.window_width, 1280);
    // The renderer line is valid and comes before the broken header, yet it is not kept, as the
    // text must parse as a whole first.
    const UserSettings broken = read("[video]\nrenderer = \"opengl\"\n[video\n");
    EXPECT_TRUE(broken.parse_error);
    EXPECT_FALSE(broken.has_renderer);
    // A folder where the file should be cannot be read as TOML.
    std::filesystem::create_directories(dir / "folder.toml");
    EXPECT_TRUE(load_user_settings(dir / "folder.toml").parse_error);
    // Extremely deep nesting has to end as an ordinary parse error, not exhaust the stack.
    EXPECT_TRUE(read("[video]\nx = " + std::string(100000, '{') + "\n").parse_error);
}

TEST(SettingsRead, VideoValuesAcceptedSkippedAndReplaced) {
    const UserSettings s = read(
        "[video]\nrenderer = \"OpenGL\"\nsupersampling = 33\ninternal_resolution = \"native\"\n"
        "dynamic_resolution_min = 8641\nwindow_width = 640\nfullscreen = 7\nvsync = \"adaptive\"\n"
        "frame_interpolation_fps = 60\nscanline_strength = 3\nfov_scale = 2\nrewind_depth = 75\n"
        "rewind_interval = 10\naspect_ratio = \"21:9\"\ntexture_filtering = \"xbr\"\nantialiasing = \"yes\"\n");
    // The renderer name is refused in this letter case, whereas the [corvane_timing] mode "Easy"
    // is taken and lowered.
    EXPECT_FALSE(s.has_renderer);
    EXPECT_FALSE(s.has_supersampling);
    EXPECT_TRUE(s.has_internal_resolution);
    EXPECT_EQ(s.internal_resolution, 1);
    EXPECT_FALSE(s.has_dynamic_resolution_min);
    EXPECT_EQ(s.window_width, 640);
    EXPECT_TRUE(s.has_fullscreen);
    // An integer outside the known modes is replaced by 0 and still counts as set; a string in the
    // same place is skipped.
    EXPECT_EQ(s.fullscreen, 0);
    EXPECT_EQ(s.vsync, -1);
    EXPECT_FALSE(s.has_frame_interpolation_fps);
    EXPECT_EQ(s.scanline_strength, 1.0);
    EXPECT_EQ(s.fov_scale, 2.0);
    // 75 lies midway between the steps 50 and 100, and the tie goes to the lower one. 10 is nearer
    // to 8 than to 15.
    EXPECT_EQ(s.rewind_depth, 50);
    EXPECT_EQ(s.rewind_interval, 8);
    EXPECT_EQ(s.aspect_num, 21);
    EXPECT_EQ(s.texture_filtering, 3);
    EXPECT_FALSE(s.has_antialiasing);  // wrong type skips only this key
}

// nan and inf where a number is asked for are skipped like a wrong type.
TEST(SettingsRead, NonFiniteNumbersAreSkipped) {
    // TOML allows nan and inf, so the text parses and the check must be made on the value.
    // Clamping would not do: nan compares false with every bound.
    const UserSettings s = read("[video]\nscanline_strength = nan\nfov_scale = inf\n");
    EXPECT_FALSE(s.parse_error);
    EXPECT_FALSE(s.has_scanline_strength);
    EXPECT_FALSE(s.has_fov_scale);
    const UserSettings t = read("[video]\nscanline_strength = 0.5\nfov_scale = -inf\n");
    EXPECT_TRUE(t.has_scanline_strength);
    EXPECT_EQ(t.scanline_strength, 0.5);
    EXPECT_FALSE(t.has_fov_scale);
}

TEST(SettingsRead, SnapsAndSmallCases) {
    struct Case { const char* body; int32_t depth; int32_t interval; };
    // Values beyond the ends take the end step: 1000 gives 200 and -5 gives 50. An interval of 6
    // ties between 4 and 8 and takes 4, while 14 is nearest to 15.
    const Case cases[] = {{"rewind_depth = 1000\nrewind_interval = 2", 200, 1},
                          {"rewind_depth = -5\nrewind_interval = 6", 50, 4},
                          {"rewind_depth = 125\nrewind_interval = 14", 100, 15}};
    for (const Case& c : cases) {
        const UserSettings s = read(std::string("[video]\n") + c.body + "\n");
        EXPECT_EQ(s.rewind_depth, c.depth) << c.body;
        EXPECT_EQ(s.rewind_interval, c.interval) << c.body;
    }
    EXPECT_EQ(read("[video]\nscanline_strength = -2\n").scanline_strength, 0.0);
    EXPECT_FALSE(read("[video]\nfullscreen = \"1\"\n").has_fullscreen);
    EXPECT_EQ(read("[video]\nframe_interpolation_fps = 120\n").frame_interpolation_fps, 120);
    EXPECT_FALSE(read("[audio]\nfrequency = 22050\n").has_frequency);
    EXPECT_EQ(read("[audio]\nfrequency = 48000\n").frequency, 48000);
    EXPECT_FALSE(read("[netplay]\nplayer_name = \"\"\n").has_player_name);
    EXPECT_EQ(read("[disc]\nselected = -3\n").disc_selected, 1);
    EXPECT_EQ(read("[corvane_timing]\nmode = \"Easy\"\n").corvane_mode, "easy");
    EXPECT_FALSE(read("[corvane_timing]\nmode = \"turbo\"\nextra_early = 61\n").has_corvane_mode);
    // The two neighbouring numbers pin the limit: 2098151 is the last one accepted.
    EXPECT_FALSE(read("[hotkeys]\nrewind_pad = 2098152\n").has_rewind_pad);
    EXPECT_EQ(read("[hotkeys]\nrewind_pad = 2098151\n").rewind_pad, 2098151);
}

TEST(SettingsRead, ControllerPlayersAndSharedDeadzone) {
    const UserSettings s = read(
        "[controller]\np2_analog = false\np2_mode = \"analog\"\np3_mode = \"wheel\"\np4_analog = false\n"
        "p1_deadzone = 100\ndeadzone = 5000\np1_device = \"pad0\"\np5_device = \"\"\n");
    // For player 2 the mode key wins over analog = false. Player 3's unknown "wheel" becomes 1 and
    // counts as set, and player 4, with only analog = false, gets 2.
    EXPECT_EQ(s.pad_mode[1], 1);
    EXPECT_TRUE(s.has_pad_mode[2]);
    EXPECT_EQ(s.pad_mode[2], 1);
    EXPECT_EQ(s.pad_mode[3], 2);
    // A player's own deadzone wins over the shared one, though the shared line comes later in the
    // file. The others receive 5000 and are marked as set.
    EXPECT_EQ(s.pad_deadzone[0], 100);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(s.pad_deadzone[i], 5000);
        EXPECT_TRUE(s.has_pad_deadzone[i]);
    }
    EXPECT_EQ(s.pad_device[0], "pad0");
    EXPECT_FALSE(s.has_pad_device[4]);
    EXPECT_EQ(read("[controller]\np1_mode = \"Hybrid\"\n").pad_mode[0], 1);
}

TEST(SettingsRead, NonTableSectionIsSkippedWithAMessage) {
    TempDir dir;
    cfgtest::write_file(dir / "settings.toml", "video = 1\n[audio]\nspu_hq = true\n");
    testing::internal::CaptureStderr();
    const UserSettings s = load_user_settings(dir / "settings.toml");
    // Taking the text also ends the capture, so it is done before the checks. The bad [video] does
    // not stop [audio] from being read.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(s.parse_error);
    EXPECT_TRUE(s.has_spu_hq);
    EXPECT_EQ(err, "quillomar: " + (dir / "settings.toml").string() + ": [video] is not a table; its settings were ignored\n");
}
