// The port INI exported into the environment, and the executable directory.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/startup/startup.h"
#include "platform/executable.h"
#include "startup_test_util.h"

using namespace startup_test;

namespace {

// Order matters here: EveryRowReachesItsVariable pairs the first 17 entries with its INI keys by
// index, so "fill" is 0 and "bloom" is 16. The last two entries are outside that pairing and are
// listed so that they get cleared too.
const char* const k_variables[] = {
    "PS1_ZENDREL_FILL_SCREEN", "PS1_ZENDREL_OUTPUT_ASPECT", "PS1_ZENDREL_WINDOW_WIDTH", "PS1_ZENDREL_WINDOW_HEIGHT",
    "PS1_ZENDREL_REFRESH_HZ",  "PSX_INTERNAL_RESOLUTION",   "PSX_AA_MODE",             "PSX_TEXTURE_FILTER",
    "PSX_GEOMETRY_CORRECTION", "PSX_PERSPECTIVE_TEXTURING", "PSX_PGXP_CPU_MODE",       "PSX_PGXP_COLOR",
    "PSX_TEXTURE_LOD",         "PSX_ANISO",                 "PSX_FMV_CHROMA",          "PSX_VSYNC",
    "PSX_BLOOM",               "PSX_POST_SHADER",           "PS1_ZENDREL_TEST_ORIGINAL"};

class PortEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        // The environment belongs to the whole process, so a value inherited from the shell or
        // left by an earlier test would otherwise decide the result.
        for (const char* v : k_variables) unsetenv(v);
        folder = work_folder(std::string("portenv_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        for (const char* v : k_variables) unsetenv(v);
    }
    // Loads into the global zendrel_port, then exports it. Variables are not cleared in between,
    // so a second call in one test still sees what the first one exported.
    void export_ini(const std::string& text) {
        write_text(folder / "zendrel-port.ini", text);
        zendrel_port.load(folder / "zendrel-port.ini");
        zendrel_port_environment();
    }
    // The "<unset>" marker keeps a missing variable apart from one set to an empty string.
    static std::string env(const char* name) {
        const char* v = std::getenv(name);
        return v ? v : "<unset>";
    }
    fs::path folder;
};

TEST_F(PortEnvironment, EveryRowReachesItsVariable) {
    const char* keys[] = {"fill", "aspect", "width", "height", "refresh", "resolution", "aa", "filter", "geometry",
                          "perspective", "cpu", "color", "lod", "aniso", "fmv", "vsync", "bloom"};
    std::string ini;
    // Each key gets its own value, v0 to v16, so two swapped rows fail instead of passing
    // unnoticed.
    for (int i = 0; i < 17; ++i) ini += std::string(keys[i]) + "=v" + std::to_string(i) + "\n";
    export_ini(ini);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(env(k_variables[i]), "v" + std::to_string(i)) << keys[i];
}

TEST_F(PortEnvironment, IniWinsOverTheInheritedValueAndEmptyKeysLeaveIt) {
    setenv("PSX_VSYNC", "1", 1);
    setenv("PSX_AA_MODE", "fxaa", 1);
    export_ini("vsync=0\naa=\n");
    EXPECT_EQ(env("PSX_VSYNC"), "0");
    EXPECT_EQ(env("PSX_AA_MODE"), "fxaa");
}

TEST_F(PortEnvironment, TestingTheOriginalKeepsOnlyTheWindowRows) {
    setenv("PS1_ZENDREL_TEST_ORIGINAL", "1", 1);
    export_ini("resolution=1080p\nbloom=0.5\nstyle=vibrant\nfill=0\nwidth=800\nrefresh=60\n");
    EXPECT_EQ(env("PSX_INTERNAL_RESOLUTION"), "<unset>");
    EXPECT_EQ(env("PSX_BLOOM"), "<unset>");
    EXPECT_EQ(env("PSX_POST_SHADER"), "<unset>");
    EXPECT_EQ(env("PS1_ZENDREL_FILL_SCREEN"), "0");
    EXPECT_EQ(env("PS1_ZENDREL_WINDOW_WIDTH"), "800");
    EXPECT_EQ(env("PS1_ZENDREL_REFRESH_HZ"), "60");
}

TEST_F(PortEnvironment, StyleNamesAPresetBesideTheIni) {
    struct Case {
        const char* style;
        bool sets;
    };
    for (const Case& c : {Case{"vibrant", true}, Case{"neutral", true}, Case{"Vibrant", false}, Case{"warm", false}}) {
        // Without this the path exported for "neutral" would still be there when "Vibrant",
        // refused because of its capital letter, expects no value.
        unsetenv("PSX_POST_SHADER");
        export_ini(std::string("style=") + c.style + "\n");
        if (c.sets)
            EXPECT_EQ(env("PSX_POST_SHADER"), (folder / "zendrel-postfx" / (std::string(c.style) + ".pfx")).string());
        else
            EXPECT_EQ(env("PSX_POST_SHADER"), "<unset>") << c.style;
    }
}

TEST_F(PortEnvironment, FillDefaultsToOneOnlyWhenUnset) {
    // Loading an absent file empties the map, so no fill entry from an earlier test can hide the
    // default.
    zendrel_port.load(folder / "absent.ini");
    zendrel_port_environment();
    EXPECT_EQ(env("PS1_ZENDREL_FILL_SCREEN"), "1");
    // An empty value still counts as set, so the second export must not replace it with 1.
    setenv("PS1_ZENDREL_FILL_SCREEN", "", 1);
    zendrel_port_environment();
    EXPECT_EQ(env("PS1_ZENDREL_FILL_SCREEN"), "");
}

TEST(ExeDir, FromTheRunningProgram) {
    // With no argv the folder comes from the platform's own executable path.
    EXPECT_EQ(exe_dir_from_argv(nullptr), fs::path(platform_executable_path()).parent_path());
    EXPECT_FALSE(exe_dir_from_argv("ignored/zendrel").empty());
}

}  // namespace
