/*
 * Saves settings records, compares the text produced, and loads one record back to show that
 * nothing is lost on the way. A field can reach the file only if its has_ flag is set, and an
 * unusable value is replaced by a usable one or left out. Saving goes through a ".tmp" file beside
 * the target, which is why a failed save leaves the earlier settings intact. The last test covers
 * the folder-relative form of paths, the same form that a saved BIOS path takes.
 */
#include <gtest/gtest.h>

#include "config/common/test_support.h"
#include "config/user/user_settings.h"

using namespace QuillomarV4;
using cfgtest::TempDir;

TEST(SettingsWrite, EmptyRecordLayout) {
    TempDir dir;
    // The [video] and [audio] headers are written even with nothing under them; other sections
    // appear only when they have a line.
    ASSERT_TRUE(save_user_settings(dir / "settings.toml", UserSettings{}));
    EXPECT_EQ(cfgtest::read_file(dir / "settings.toml"),
              "# quillomar user settings - written by the launcher. Safe to hand-edit.\n"
              "# Overrides the bundled game.toml; the command line overrides this file.\n\n"
              "[video]\n\n[audio]\n");
}

TEST(SettingsWrite, LinesAndValueTexts) {
    TempDir dir;
    UserSettings s;
    s.has_renderer = true;
    // 7 names no renderer and is written as "software"; in the same way the vsync of -3 becomes
    // "adaptive".
    s.renderer = 7;
    s.has_internal_resolution = true;
    s.internal_resolution = 1080;
    s.has_dynamic_resolution_min = true;
    s.dynamic_resolution_min = 0;
    s.has_scanline_strength = true;
    s.scanline_strength = 0.5;
    s.has_fov_scale = true;
    s.fov_scale = 1.0;
    s.has_vsync = true;
    s.vsync = -3;
    s.has_turbo_loads = true;
    // Only the flags are set, so the lines show the record's defaults: keyboard, analog and 3277.
    s.has_pad_device[0] = s.has_pad_mode[0] = s.has_pad_deadzone[0] = true;
    s.has_deadzone = true;
    // The 9 does not reach the file: the shared deadzone line shows 3277, the same number as
    // p1_deadzone.
    s.deadzone = 9;
    ASSERT_TRUE(save_user_settings(dir / "settings.toml", s));
    const std::string text = cfgtest::read_file(dir / "settings.toml");
    // The padding before "=" is part of the expected text, and the last entry also fixes the order
    // of the controller lines.
    for (const char* line : {"renderer          = \"software\"\n", "internal_resolution = \"1080p\"\n",
                             "scanline_strength = 0.5\n", "fov_scale         = 1\n", "vsync             = \"adaptive\"\n",
                             "[controller]\np1_device = \"keyboard\"\np1_mode   = \"analog\"\np1_deadzone = 3277\n"
                             "deadzone  = 3277\n"})
        EXPECT_TRUE(cfgtest::has_text(text, line)) << line << "\n--\n" << text;
    // A set flag is not enough for these two: a minimum of 0 and a turbo_loads value left at its
    // default write no line.
    EXPECT_FALSE(cfgtest::has_text(text, "dynamic_resolution_min"));
    EXPECT_FALSE(cfgtest::has_text(text, "turbo_loads"));
    // 1080 has a quoted name, "1080p", but 900 has none and is written as a bare integer.
    s.internal_resolution = 900;
    ASSERT_TRUE(save_user_settings(dir / "settings.toml", s));
    EXPECT_TRUE(cfgtest::has_text(cfgtest::read_file(dir / "settings.toml"), "internal_resolution = 900\n"));
}

TEST(SettingsWrite, RoundTrip) {
    TempDir dir;
    UserSettings s;
    s.has_renderer = true;
    s.renderer = 2;
    s.has_internal_resolution = true;
    s.internal_resolution = -1;
    s.has_aspect_ratio = true;
    s.aspect_num = 16;
    s.aspect_den = 9;
    s.has_fullscreen = true;
    s.fullscreen = 2;
    s.has_frequency = true;
    s.frequency = 48000;
    s.has_fast_forward_pad = true;
    s.fast_forward_pad = 77;
    s.has_skip_launcher = s.skip_launcher = true;
    s.has_player_name = true;
    // The quote and the backslash must be escaped inside a TOML string; the comparison after
    // loading shows that they and the tab survive.
    s.player_name = "Ann \"the\" \\ tab\t";
    s.has_bios_path = true;
    // This path lies inside the settings folder, so it is saved as "bios/image.bin". The disc path
    // lies outside and stays absolute.
    s.bios_path = dir / "bios" / "image.bin";
    s.has_disc_path = true;
    s.disc_path = "/elsewhere/disc.cue";
    s.has_disc_selected = true;
    s.disc_selected = 2;
    s.has_memcard_enable2 = true;
    // A false with its flag set must still be written, or loading could not tell it from a key
    // that was never set.
    s.memcard_enable2 = false;
    s.has_pad_mode[1] = true;
    s.pad_mode[1] = 2;
    s.has_multitap = true;
    s.multitap = false;
    s.has_language = true;
    s.language = "ja";
    s.has_corvane_mode = true;
    s.corvane_mode = "medium";
    s.has_corvane_extra_late = true;
    s.corvane_extra_late = 60;
    ASSERT_TRUE(save_user_settings(dir / "settings.toml", s));
    const std::string text = cfgtest::read_file(dir / "settings.toml");
    EXPECT_TRUE(cfgtest::has_text(text, "[bios]\npath = \"bios/image.bin\"\n")) << text;
    EXPECT_TRUE(cfgtest::has_text(text, "[disc]\npath = \"/elsewhere/disc.cue\"\nselected = 2\n")) << text;

    const UserSettings r = load_user_settings(dir / "settings.toml");
    EXPECT_FALSE(r.parse_error);
    EXPECT_EQ(r.renderer, 2);
    EXPECT_EQ(r.internal_resolution, -1);
    EXPECT_EQ(r.aspect_num, 16);
    EXPECT_EQ(r.aspect_den, 9);
    EXPECT_EQ(r.fullscreen, 2);
    EXPECT_EQ(r.frequency, 48000);
    EXPECT_EQ(r.fast_forward_pad, 77);
    EXPECT_TRUE(r.skip_launcher);
    EXPECT_EQ(r.player_name, s.player_name);
    // Loading gives the relative path back as it stands, so it is not joined with the folder
    // again.
    EXPECT_EQ(r.bios_path, std::filesystem::path("bios/image.bin"));
    EXPECT_EQ(r.disc_path, s.disc_path);
    EXPECT_EQ(r.disc_selected, 2);
    EXPECT_TRUE(r.has_memcard_enable2);
    EXPECT_FALSE(r.memcard_enable2);
    EXPECT_EQ(r.pad_mode[1], 2);
    EXPECT_FALSE(r.multitap);
    EXPECT_EQ(r.language, "ja");
    EXPECT_EQ(r.corvane_mode, "medium");
    EXPECT_EQ(r.corvane_extra_late, 60);
}

TEST(SettingsWrite, FailureKeepsPreviousFile) {
    TempDir dir;
    cfgtest::write_file(dir / "settings.toml", "[video]\nrenderer = \"opengl\"\n");
    std::filesystem::create_directories(dir / "settings.toml.tmp");  // the temporary file cannot be made
    EXPECT_FALSE(save_user_settings(dir / "settings.toml", UserSettings{}));
    // The old text is still there, so the target is not touched before the temporary file has been
    // made.
    EXPECT_EQ(cfgtest::read_file(dir / "settings.toml"), "[video]\nrenderer = \"opengl\"\n");
    std::filesystem::remove(dir / "settings.toml.tmp");
    EXPECT_TRUE(save_user_settings(dir / "settings.toml", UserSettings{}));
    // A successful save leaves no temporary file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.toml.tmp"));
}

TEST(RelativeToFolder, Cases) {
    TempDir dir;
    std::filesystem::create_directories(dir / "a" / "b");
    std::filesystem::create_directories(dir / "sib");
    const auto folder = dir / "a";
    EXPECT_EQ(relative_to_folder(folder, folder), std::filesystem::path("."));
    EXPECT_EQ(relative_to_folder(folder / "b" / "x.bin", folder), std::filesystem::path("b/x.bin"));
    // The ".." is resolved before the comparison: a/b/../y.bin is a/y.bin, which is y.bin seen
    // from a.
    EXPECT_EQ(relative_to_folder(folder / "b" / ".." / "y.bin", folder), std::filesystem::path("y.bin"));
    // A path outside the folder is returned whole, not as "../sib/x.bin".
    EXPECT_EQ(relative_to_folder(dir / "sib" / "x.bin", folder), dir / "sib" / "x.bin");
    // A path that is already relative comes back unchanged, without being tied to the folder.
    EXPECT_EQ(relative_to_folder("rel/x.bin", folder), std::filesystem::path("rel/x.bin"));
    EXPECT_EQ(relative_to_folder("C:x", folder), std::filesystem::path("C:x"));
    EXPECT_EQ(relative_to_folder("", folder), std::filesystem::path());
    EXPECT_EQ(relative_to_folder(folder / "x", ""), folder / "x");
}
