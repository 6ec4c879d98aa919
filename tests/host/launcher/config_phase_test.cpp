// Phases 3 and 4 of the start-up run directly: game.toml pushed into the
// components, settings.toml and the environment over it, the mod-owned resets,
// --memcard-dir and the game options.
#include <gtest/gtest.h>

#include <cstdlib>

#include "config/game/game_options.h"
#include "host/services/host_services.h"
#include "host/launcher/launcher.h"
#include "host/startup/startup.h"
#include "host/startup/startup_settings.h"
#include "host/startup/video_settings.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/irq/idle_skip.h"
#include "runtime/memory/memory.h"
#include "launcher_test_util.h"

using namespace launcher_test;

namespace {

// The text stops while the [game] table is still open, so keys appended right after it, such as
// players or discs, still belong to [game]. Load address 0x80010000 plus 0x10000 bytes of text
// ends at 0x80020000, the end the overlay floor checks below rely on.
const char* kGame =
    "[game]\nname = \"Test Game\"\nid = \"scus-99999\"\nexe = \"game.exe\"\nload_address = \"0x80010000\"\n"
    "entry_pc = \"0x80010000\"\ntext_size = \"0x10000\"\nstack_base = \"0x801FFFF0\"\n";

// Opens a new table and so closes [game]. Game keys have to be placed before this text, other
// tables after it.
const char* kRecompiler = "[recompiler]\nseeds = \"seeds.txt\"\n";

// The outcome of one phase call: its return value and what it wrote to each stream while it ran.
struct Captured {
    bool ok = false;
    std::string out, err;
};

// Kept at namespace scope because the message box callback is a lambda without captures and has
// nowhere else to write.
std::string s_boxes;

// Runs the phases inside the test process on one StartupValues. The phases also write process-wide
// globals, and TearDown puts back only the environment, the two window flags and the services, so
// a test that depends on another global sets it first or restores it itself.
class ConfigPhase : public ::testing::Test {
protected:
    void SetUp() override {
        folder = work_folder();
        // Cleared before the test as well as after it, so variables exported in the shell that
        // starts the tests cannot override the file values under test.
        for (const char* e : kEnv) unsetenv(e);
        // Both folders are the same work folder, so the files a test writes there are the ones the
        // phases find.
        v.exe_dir = folder;
        v.writable_dir = folder;
        // Mirrors the argv of main: one program name and the closing null pointer.
        argv_storage = {(char*)"zendrel", nullptr};
        // Boxes of these windowed phases are recorded, never shown.
        s_boxes.clear();
        // Each box becomes "[title] text" followed by a line of two dashes. The title comes first
        // so that a test can compare the start of the string and count boxes by their titles.
        launcher_set_services({[](uint32_t, const char* title, const char* text) {
                                   s_boxes += std::string("[") + title + "] " + text + "\n--\n";
                                   return true;
                               },
                               platform_choose_file});
    }
    // The environment, the window flags and the services belong to the process, not to the fixture
    // object, and would otherwise reach the next test.
    void TearDown() override {
        for (const char* e : kEnv) unsetenv(e);
        g_hidden_window = false;
        g_headless = false;
        launcher_reset_services();
    }
    // Writes game.toml as the base [game] keys, then game_keys, then [recompiler], then tables.
    // The order matters: game_keys are bare keys that fall into [game], while tables must begin
    // with its own header or its keys would land in [recompiler]. Returns the path to pass to
    // phase3.
    fs::path game(const std::string& game_keys, const std::string& tables = "") {
        write_text(folder / "game.toml", std::string(kGame) + game_keys + kRecompiler + tables);
        return folder / "game.toml";
    }
    // Runs phase 3 as if --game named this file. The argument is a bare char pointer, so the text
    // is held in the member owned, which outlives the call; a temporary string would leave
    // v.game_config_arg dangling. Each call replaces the text and sets the pointer again.
    Captured phase3(const fs::path& game_toml) {
        owned = game_toml.string();
        v.game_config_arg = owned.c_str();
        return run([&] { return startup_game_config(v, argv_storage.data()); });
    }
    // Uses whatever v holds by now. Tests that need the disc roster or the game id have to run
    // phase3 first, on the same v.
    Captured phase4() { return run([&] { return startup_user_settings(v, argv_storage.data()); }); }
    template <class F>
    Captured run(F f) {
        // Calls f with both streams captured. GoogleTest allows one capture per stream at a time,
        // so calls to run must not be nested.
        Captured c;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        c.ok = f();
        // Pushes text still held in the C library's buffer into the capture before it is read.
        std::fflush(stdout);
        c.out = testing::internal::GetCapturedStdout();
        c.err = testing::internal::GetCapturedStderr();
        return c;
    }
    // The variables cleared around each test. A test that sets another one has to add it here, or
    // the value stays set for the tests that follow.
    static constexpr const char* kEnv[] = {"PSX_GUEST_CYCLE_SCALE", "PSX_IDLE_SKIP", "PSX_OVERLAY_REGION_FLOOR",
                                           "PSX_GTE_FOV_SCALE", "PSX_FRAME_INTERPOLATION_FPS", "PSX_VSYNC",
                                           "PSX_FRAME_INTERPOLATION", "PSX_LOW_LATENCY_INPUT"};
    fs::path folder;
    // New for each test, but shared by the phase calls within one. That carries the roster from
    // phase 3 to phase 4, and it also means exit_code keeps the value of an earlier call.
    StartupValues v;
    std::string owned;
    std::vector<char*> argv_storage;
};

// No --game argument is set and the fresh work folder has no game.toml. That is not an error:
// phase 3 returns true, leaves no active configuration path and prints no "loaded" line.
TEST_F(ConfigPhase, WithoutAnyGameTomlTheRunKeepsItsDefaults) {
    const Captured c = run([&] { return startup_game_config(v, argv_storage.data()); });
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(g_active_config_path, nullptr);
    EXPECT_EQ(c.out.find("loaded game config"), std::string::npos);
}

// Covers a missing file, two values of the wrong type and a syntax error. They share one outcome:
// false, exit code 1, a message starting with the path exactly as it was given, and a single box.
TEST_F(ConfigPhase, ALoaderFailureEndsTheRunWithThePathAsGiven) {
    struct Case {
        std::string arg;
        std::string toml;  // written to folder/bad.toml when not empty
    };
    // The players line is added while [game] is still open, so the third case fails on the type of
    // a [game] key and not on an unknown table.
    const Case cases[] = {
        {"no/such/dir/game.toml", ""},
        {(folder / "bad.toml").string(), "[game]\nname = 5\n"},                                // a type error
        {(folder / "bad.toml").string(), std::string(kGame) + "players = \"two\"\n" + kRecompiler},          // another
        {(folder / "bad.toml").string(), "[game\n"},                                           // syntax
    };
    for (const Case& k : cases) {
        if (!k.toml.empty()) write_text(folder / "bad.toml", k.toml);
        // v is reused by the loop. Without this reset the 1 left by the first case would satisfy
        // the exit code check of the later ones.
        v.exit_code = 0;
        owned = k.arg;
        v.game_config_arg = owned.c_str();
        const Captured c = run([&] { return startup_game_config(v, argv_storage.data()); });
        EXPECT_FALSE(c.ok) << k.toml;
        EXPECT_EQ(v.exit_code, 1);
        // rfind with position 0 can match only at the very start, so a result of 0 means "begins
        // with". The message must be the first thing on stderr; the loader's own reason follows
        // the colon and is left open.
        EXPECT_EQ(c.err.rfind("quillomar: failed to load --game " + k.arg + ": ", 0), 0u) << c.err;
        // A windowed run is told in one box naming the file.
        EXPECT_EQ(s_boxes.rfind("[Game Description Not Loaded] The game's description could not be loaded, so the "
                                "program ends:\n" + k.arg + "\n",
                                0),
                  0u)
            << s_boxes;
        // The search starts at 1 to step over the title at position 0, so a hit would mean a
        // second box for the same failure.
        EXPECT_EQ(s_boxes.find("[Game Description Not Loaded]", 1), std::string::npos) << s_boxes;
        s_boxes.clear();
    }
}

// One file sets many keys, and the checks follow each to the global, the field of v or the output
// line it ends in.
TEST_F(ConfigPhase, TheGameConfigurationIsPushedWithItsLines) {
    // Not a number, so it must not displace the file's guest_cycle_scale of 2; the [timing] line
    // expected below still reports 2.
    setenv("PSX_GUEST_CYCLE_SCALE", "abc", 1);
    const fs::path toml = game(
        "players = 3\ndiscs = [\"Discs/Disc One.Cue\", \"Discs/disc2.bin\"]\n"
        "disc_serials = [\"slus-00001\", \"\"]\n",
        "[runtime]\nturbo_loads = true\noffer_turbo_loads = false\nturbo_audio_sink = true\nidle_skip = true\n"
        "openbios = false\n"
        "[timing]\nguest_cycle_scale = 2\n"
        "[controller]\ndirect_shortcut = \"fast_forward\"\ndirect_shortcut_button = \"rightshoulder\"\n");
    const Captured c = phase3(toml);
    ASSERT_TRUE(c.ok) << c.err;
    EXPECT_STREQ(g_active_config_path, toml.c_str());
    // The old keys are still accepted in the file but have no effect beyond this notice, which
    // covers both of them.
    EXPECT_NE(c.out.find("quillomar: game.toml [runtime] turbo_loads / offer_turbo_loads is DEPRECATED and ignored; "
                         "load acceleration is off unless the player enables the \"Fast Loading (host pacing)\" mod. "
                         "Remove the key from game.toml.\n"),
              std::string::npos)
        << c.out;
    EXPECT_NE(c.out.find("quillomar: turbo_audio_sink enabled (opt-in)\n"), std::string::npos);
    EXPECT_EQ(g_turbo_audio_sink_config_enabled, 1);
    EXPECT_NE(c.out.find("quillomar: idle_skip enabled\n"), std::string::npos);
    EXPECT_NE(c.err.find("[timing] guest_cycle_scale 2 (instructions charge 1/2 of their guest cycles; "
                         "VBlank/timers/CD/SPU/DMA unchanged)\n"),
              std::string::npos)
        << c.err;
    // Load 0x80010000 with 0x10000 bytes: the floor is 0x20000; the start
    // 0x10000 is not above 0x10000, so the text-image start stays.
    EXPECT_EQ(g_overlay_region_floor, 0x20000u);
    EXPECT_NE(c.out.find("quillomar: overlay_region_floor = 0x20000 (game text end), text_image_lo = 0x"),
              std::string::npos);
    EXPECT_NE(c.out.find("quillomar: loaded game config " + toml.string() + " (Test Game, scus-99999)\n"),
              std::string::npos);
    // The file asks for 3 players and the pad count comes out as 2.
    EXPECT_EQ(g_offline_pad_count, 2);
    // Two serials are given but the second is empty, and an empty one makes no entry. The size is
    // asserted first because operator[] on a map would insert a missing key.
    ASSERT_EQ(g_disc_serials.size(), 1u);
    // The key is the disc's file name without folder and extension, in upper case: "Discs/Disc
    // One.Cue" gives "DISC ONE".
    EXPECT_EQ(g_disc_serials["DISC ONE"], "slus-00001");
    // An ASSERT, since the next line reads element 0. The first disc of the roster becomes the
    // chosen path.
    ASSERT_EQ(v.disc_roster.size(), 2u);
    EXPECT_EQ(v.disc_path, v.disc_roster[0]);
    // Pad hotkeys are 1000 plus a button mask. The right shoulder is bit 10, so the value is 1000
    // + 1024 = 2024.
    EXPECT_EQ(g_hotkey_pad_fast_forward, 1000 + (1 << 10));
    EXPECT_FALSE(s_openbios_allowed);
    EXPECT_EQ(s_picker_game_name, "Test Game");
    EXPECT_EQ(v.entry_pc, 0x80010000u);
    EXPECT_EQ(v.text_size, 0x10000u);
    // The file turned this process-wide switch off and TearDown does not touch it, so it is turned
    // on again for later tests.
    s_openbios_allowed = true;
}

// Sets valid and unusable overrides side by side: "0" for idle_skip is a real choice and beats the
// file's true, while a cycle scale of 0 is refused and the scale stays 1. The controller line
// gives one message quoting both the shortcut and the button.
TEST_F(ConfigPhase, EnvironmentOverridesAndIgnoredValues) {
    setenv("PSX_IDLE_SKIP", "0", 1);
    setenv("PSX_GUEST_CYCLE_SCALE", "0", 1);
    setenv("PSX_OVERLAY_REGION_FLOOR", "0x8000", 1);
    const fs::path toml = game("", "[runtime]\nidle_skip = true\n[controller]\ndirect_shortcut = \"rewind\"\n"
                               "direct_shortcut_button = \"jump\"\n");
    const Captured c = phase3(toml);
    ASSERT_TRUE(c.ok) << c.err;
    EXPECT_NE(c.out.find("quillomar: idle_skip disabled (environment override)\n"), std::string::npos) << c.out;
    EXPECT_EQ(c.err.find("[timing]"), std::string::npos) << "scale 1: no timing line";
    EXPECT_EQ(psx_guest_cycle_scale_config(), 1u);
    EXPECT_EQ(g_overlay_region_floor, 0x20000u) << "a floor below 0x10000 is ignored";
    EXPECT_NE(c.err.find("quillomar: [controller] direct_shortcut 'rewind' / button 'jump' not recognised; ignored\n"),
              std::string::npos)
        << c.err;
    // Phase 3 reads the environment anew on each call. The address loses its 0x80000000 segment
    // part, so 0x80030000 becomes the RAM offset 0x30000 and replaces the 0x20000 derived from the
    // game.
    setenv("PSX_OVERLAY_REGION_FLOOR", "0x80030000", 1);
    EXPECT_TRUE(phase3(toml).ok);
    EXPECT_EQ(g_overlay_region_floor, 0x30000u);
}

// The first argument is an offset into RAM, the second a byte count. Bytes 0x11 and 0x22 read low
// byte first as 0x2211, and a count of 0 reads nothing and gives 0.
TEST_F(ConfigPhase, GuestCycleGateReadsMirroredLittleEndianRam) {
    g_psx_ram[0] = 0x11;
    g_psx_ram[1] = 0x22;
    // The last byte of RAM. A two-byte read from here takes 0x99 as the low byte and 0x11 from
    // offset 0 as the high one: 0x1199.
    g_psx_ram[g_psx_ram_size - 1] = 0x99;
    EXPECT_EQ(gcs_gate_read_ram(0, 2), 0x2211u);
    EXPECT_EQ(gcs_gate_read_ram(g_psx_ram_size - 1, 2), 0x1199u) << "wraps to the start of RAM";
    EXPECT_EQ(gcs_gate_read_ram(5, 0), 0u);
}

// Walks through the rescue names settings.toml.bad, .bad.2 and so on up to .bad.99. A broken file
// takes the first free one, existing copies are not touched, and phase 4 goes on with the settings
// it had.
TEST_F(ConfigPhase, ABrokenSettingsFileIsMovedAsideAndIgnored) {
    // Static so that the lambda can use it without a capture; cleared next because it outlives a
    // single run of the test.
    static std::string boxes;
    boxes.clear();
    launcher_set_services({[](uint32_t f, const char* t, const char*) {
                               boxes += std::to_string(f) + " " + t + "\n";
                               return true;
                           },
                           nullptr});
    write_text(folder / "settings.toml.bad", "older broken file");
    write_text(folder / "settings.toml", "[video\nrenderer = \"software\"\n");
    // Remembered instead of assumed, because earlier tests may have changed this global.
    const int renderer = g_video_renderer;
    Captured c = phase4();
    EXPECT_TRUE(c.ok);
    EXPECT_FALSE(fs::exists(folder / "settings.toml"));
    // The older rescue copy stays; the file takes the next free name.
    EXPECT_EQ(read_text(folder / "settings.toml.bad"), "older broken file");
    EXPECT_EQ(read_text(folder / "settings.toml.bad.2"), "[video\nrenderer = \"software\"\n");
    EXPECT_NE(c.err.find("Settings file ignored: settings.toml has a TOML syntax error, so ALL settings in it were "
                         "ignored this run (renderer, BIOS/disc paths, everything).\n\n" +
                         (folder / "settings.toml").string() + ", line 1: "),
              std::string::npos)
        << "the file and the line: " << c.err;
    EXPECT_NE(c.err.find("\n\nThe broken file was preserved as:\n" + (folder / "settings.toml.bad.2").string() +
                         "\n\nFix the syntax error"),
              std::string::npos)
        << c.err;
    // Comparing the whole string also shows that there was exactly one box.
    EXPECT_EQ(boxes, "32 Settings file ignored\n");
    EXPECT_EQ(g_video_renderer, renderer);

    // A folder holding a rescue name is passed over and left as it is.
    write_text(folder / "settings.toml.bad.3" / "keep", "x");
    write_text(folder / "settings.toml", "[video\n");
    c = phase4();
    EXPECT_EQ(read_text(folder / "settings.toml.bad.4"), "[video\n");
    EXPECT_EQ(read_text(folder / "settings.toml.bad.3" / "keep"), "x");

    // Every rescue name is taken: the file stays, the message says so, and a
    // hidden window shows no box.
    for (int n = 5; n <= 99; ++n) write_text(folder / ("settings.toml.bad." + std::to_string(n)), "kept");
    write_text(folder / "settings.toml", "[video\n");
    // Only the box is suppressed; the message still has to reach stderr. TearDown resets the flag.
    g_hidden_window = true;
    boxes.clear();
    c = phase4();
    EXPECT_TRUE(fs::exists(folder / "settings.toml"));
    EXPECT_FALSE(fs::exists(folder / "settings.toml.bad.100"));
    EXPECT_NE(c.err.find("The broken file was left at:\n" + (folder / "settings.toml").string()), std::string::npos)
        << c.err;
    EXPECT_EQ(boxes, "");
}

// Two starts in a row with a broken settings file: the second never replaces
// the first one's rescue copy (a player's settings with one typo were lost
// so), and each start says which file holds its settings.
TEST(SettingsRescue, TwoBrokenStartsInARowKeepBothFiles) {
    // Uses no fixture, because each start is a separate run of the probe program and the files in
    // this folder are all that passes from one start to the next.
    const fs::path folder = work_folder();
    const fs::path rom = folder / "roms" / "test.rom";
    write_bytes(rom, image_with_crc(0x80000, 0x0BADF00Du, 9));
    // The error comes only at the [audio header, after valid [video] keys. The rescue copy must
    // hold the whole text, including the part that parsed.
    const std::string first = "[video]\nrenderer = \"software\"\nscale = 3\n[audio\nrate = 48000\n";
    const std::string second = "[video\nrenderer = \"opengl\"\n";
    const struct {
        // A reference to one of the two strings above, which outlive the array.
        const std::string& text;
        const char* rescue;
    } starts[] = {{first, "settings.toml.bad"}, {second, "settings.toml.bad.2"}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.rescue);
        write_text(folder / "settings.toml", start.text);
        const RunResult r = run_probe(folder, {"--headless", "--bios", rom.string()}, {{"ZTEST_ROM", rom.string()}});
        // A broken settings file does not make the start fail.
        EXPECT_EQ(r.exit_code, 0) << r.output;
        EXPECT_NE(r.output.find("The broken file was preserved as:\n" + (folder / start.rescue).string() + "\n"),
                  std::string::npos)
            << r.output;
        EXPECT_FALSE(fs::exists(folder / "settings.toml"));
    }
    // Read only after both starts, so a second start that replaced the first copy would show here.
    EXPECT_EQ(read_text(folder / "settings.toml.bad"), first);
    EXPECT_EQ(read_text(folder / "settings.toml.bad.2"), second);
}

// Goes through the settings that are taken as written, those that are replaced and those that the
// mod-owned resets undo, in one run of phase 4.
TEST_F(ConfigPhase, SettingsOverridesTheirChecksAndTheModOwnedResets) {
    setenv("PSX_FRAME_INTERPOLATION_FPS", "60", 1);
    write_text(folder / "settings.toml",
               "[video]\nrenderer = \"vulkan\"\nfov_scale = 8.0\naspect_ratio = \"16:9\"\nauto_skip_fmv = true\n"
               "frame_interpolation = true\n"
               "[hotkeys]\nrewind_pad = 1000\nsave_state_menu_pad = 1001\nfast_forward_pad = 0\n"
               "fast_forward_toggle_pad = 50\n");
    // A known starting value, as phase 4 is expected to leave 0 here whatever ran before.
    g_frame_interpolation_fps = 0;
    const Captured c = phase4();
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(g_video_renderer, 1);
    EXPECT_NE(c.err.find("quillomar: settings.toml line 2: [video] renderer = \"vulkan\": this program has no Vulkan "
                         "renderer; OpenGL is used instead\n"),
              std::string::npos)
        << c.err;
    // 8 is the upper limit and is itself allowed.
    EXPECT_DOUBLE_EQ(g_fov_scale, 8.0);
    // 1000 is the base with no button bit set, and 50 lies below the base; both come out as 2040.
    // 1001 is the base plus bit 0 and is kept, and 0 stays 0.
    EXPECT_EQ(g_hotkey_pad_rewind, 2040);
    EXPECT_EQ(g_hotkey_pad_save_state_menu, 1001);
    EXPECT_EQ(g_hotkey_pad_fast_forward, 0);
    EXPECT_EQ(g_hotkey_pad_fast_forward_toggle, 2040);
    EXPECT_NE(c.out.find("quillomar: Skip FMVs is mod-owned on PSX; ignoring the legacy Settings value\n"),
              std::string::npos);
    // Frame interpolation is the player's choice, applied after the plug-ins
    // ran when no mod takes it: nothing is said here, the working value waits.
    EXPECT_EQ(c.out.find("Frame interpolation is mod-owned"), std::string::npos) << c.out;
    EXPECT_EQ(g_frame_interpolation, 0);
    EXPECT_NE(c.out.find("quillomar: widescreen is mod-owned on PSX; clamping display aspect 16:9 -> 4:3\n"),
              std::string::npos);
    EXPECT_EQ(g_video_aspect_num, 4);
    EXPECT_EQ(g_video_aspect_den, 3);
    EXPECT_EQ(g_auto_skip_fmv, 0);
    EXPECT_EQ(g_frame_interpolation_fps, 0) << "60 from the environment is ignored";
    EXPECT_EQ(v.writable_dir, folder);
}

// The file is applied first and the environment over it. A refused value leaves what was there
// before: "2.5x" keeps the file's 2.0, while a refused file value keeps the preset 1.5.
TEST_F(ConfigPhase, FieldOfViewValuesFromFileAndEnvironment) {
    struct Case {
        const char* file_value;  // null: no setting
        const char* env;         // null: unset
        double expected;
        const char* message;  // expected on stderr, null: none
    };
    // The cases sit at the edges: just above 8, zero, negative, infinite, trailing letters, a
    // trailing space (accepted) and 1e400, which is too large for a double.
    const Case cases[] = {
        {"8.0001", nullptr, 1.5, "quillomar: settings.toml [video] fov_scale 8.0001 ignored (must be > 0 and <= 8)\n"},
        {"0.0", nullptr, 1.5, "fov_scale 0 ignored"},
        {"-2.0", nullptr, 1.5, "fov_scale -2 ignored"},
        {nullptr, "inf", 1.5, "PSX_GTE_FOV_SCALE=\"inf\" ignored"},
        {"2.0", "2.5x", 2.0, "quillomar: PSX_GTE_FOV_SCALE=\"2.5x\" ignored (must be a number > 0 and <= 8)\n"},
        {nullptr, "3 ", 3.0, nullptr},
        {nullptr, "1e400", 1.5, "PSX_GTE_FOV_SCALE=\"1e400\" ignored"},
    };
    for (const Case& k : cases) {
        // Set for each case and equal to none of the accepted values, so an untouched scale can be
        // told from an applied one.
        g_fov_scale = 1.5;
        // A case without a file value still writes an empty file, which removes the setting of the
        // case before it.
        write_text(folder / "settings.toml",
                   k.file_value ? std::string("[video]\nfov_scale = ") + k.file_value + "\n" : std::string());
        if (k.env) setenv("PSX_GTE_FOV_SCALE", k.env, 1);
        else unsetenv("PSX_GTE_FOV_SCALE");
        const Captured c = phase4();
        EXPECT_DOUBLE_EQ(g_fov_scale, k.expected) << (k.file_value ? k.file_value : "") << (k.env ? k.env : "");
        if (k.message) EXPECT_NE(c.err.find(k.message), std::string::npos) << k.message << c.err;
        else EXPECT_EQ(c.err.find("fov"), std::string::npos) << c.err;
    }
    EXPECT_TRUE(fov_scale_acceptable(8.0));
    // 1e-310 is above 0 but below the smallest normal double, about 2.2e-308, so being positive is
    // not enough.
    EXPECT_FALSE(fov_scale_acceptable(1e-310)) << "not a normal number";
}

// The mod-owned reset zeroes the rate; the environment may set it again,
// except to a rate below 90 other than 0.
TEST_F(ConfigPhase, EnvironmentInterpolationRates) {
    struct Case {
        const char* value;
        int expected;
    };
    write_text(folder / "settings.toml", "");
    // 89 and 90 stand on either side of the limit. 0 is accepted, although it cannot be told from
    // a refused rate by the result alone.
    for (const Case& k : {Case{"60", 0}, Case{"0", 0}, Case{"120", 120}, Case{"89", 0}, Case{"90", 90}}) {
        setenv("PSX_FRAME_INTERPOLATION_FPS", k.value, 1);
        g_frame_interpolation_fps = 0;
        EXPECT_TRUE(phase4().ok);
        EXPECT_EQ(g_frame_interpolation_fps, k.expected) << k.value;
    }
}

// Phase 3 has to run first, since it fills the roster that phase 4 clamps against. The cue files
// do not exist; only their names matter here.
TEST_F(ConfigPhase, SettingsDiscIndexIsClampedToTheRoster) {
    const fs::path toml = game("discs = [\"d1.cue\", \"d2.cue\", \"d3.cue\"]\n");
    ASSERT_TRUE(phase3(toml).ok);
    write_text(folder / "settings.toml", "[disc]\nselected = 5\n");
    ASSERT_TRUE(phase4().ok);
    // Disc numbers count from 1, so 5 out of three discs becomes 3, the last one.
    EXPECT_EQ(v.disc_number, 3);
    EXPECT_EQ(fs::path(v.disc_path).filename(), "d3.cue");
    // Without an index the number follows the configured disc.
    write_text(folder / "settings.toml", "");
    // Differs from the roster's d2.cue only in case and must still be found as disc 2.
    v.disc_path = folder / "D2.CUE";
    ASSERT_TRUE(phase4().ok);
    EXPECT_EQ(v.disc_number, 2);
}

// Missing parent folders are created and "a/.." is folded away, so "cards/a/../b" under the work
// folder becomes cards/b. The second call is also resolved against the work folder, not against
// the folder the first one chose.
TEST_F(ConfigPhase, MemcardFolderIsCreatedOrEndsTheRun) {
    write_text(folder / "settings.toml", "");
    v.memcard_dir_arg = "cards/a/../b";
    Captured c = phase4();
    EXPECT_TRUE(c.ok);
    EXPECT_TRUE(fs::is_directory(folder / "cards" / "b"));
    EXPECT_NE(c.out.find("quillomar: CLI writable-state directory = " + (folder / "cards" / "b").string() + "\n"),
              std::string::npos)
        << c.out;
    // A regular file cannot have a folder inside it, so creating blocker/cards has to fail.
    write_text(folder / "blocker", "a file in the way");
    v.memcard_dir_arg = "blocker/cards";
    c = phase4();
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(v.exit_code, 1);
    EXPECT_EQ(c.err.rfind("quillomar: cannot create --memcard-dir " + (folder / "blocker" / "cards").string() + ": ",
                          0),
              0u)
        << c.err;
}

// Phase 3 supplies the game id, which names the values file, and phase 4 arms the saving. The
// address 0x80012000 corresponds to offset 0x12000 in g_psx_ram.
TEST_F(ConfigPhase, GameOptionsAreArmedAndSaved) {
    const fs::path toml = game("");
    write_text(folder / "game_options.toml",
               "[[option]]\nname = \"difficulty\"\naddr = \"0x80012000\"\nsize = 1\nmin = 0\nmax = 3\n");
    ASSERT_TRUE(phase3(toml).ok);
    write_text(folder / "settings.toml", "");
    const Captured c = phase4();
    ASSERT_TRUE(c.ok);
    const fs::path values = folder / "scus-99999.options";
    EXPECT_NE(c.out.find("quillomar: game options persistence armed (1 field(s)) -> " + values.string() + "\n"),
              std::string::npos)
        << c.out;
    // The value the game keeps in RAM is what the exit handler saves.
    g_psx_ram[0x12000] = 2;
    game_options_save_now();
    // The newline in front demands a whole line, so a longer name that ends in "difficulty" would
    // not match.
    EXPECT_NE(read_text(values).find("\ndifficulty=2\n"), std::string::npos) << read_text(values);
    // RAM is shared by the tests of this process, so the byte is put back.
    g_psx_ram[0x12000] = 0;

    // A broken options file is reported and skipped.
    write_text(folder / "game_options.toml", "[[option]]\nname = \"x\"\naddr = \"0x1\"\nsize = 4\n");
    // Phase 4 again, now with an unusable entry: the reason goes to stderr and the start goes on.
    const Captured broken = phase4();
    EXPECT_TRUE(broken.ok);
    EXPECT_NE(broken.err.find("quillomar: game_options.toml ignored: "), std::string::npos) << broken.err;
}

}  // namespace
