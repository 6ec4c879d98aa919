// The process start-up: one routine runs every phase from the command line to
// the guest entry and, when the guest loop returns, the orderly shutdown.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/netplay/netplay.h"
#include "host/startup/port/port_ini.h"

struct CPUState;

// Global flags several phases and the host frame read.
extern bool g_headless;
extern bool g_headless_opengl;
extern bool g_hidden_window;
extern const char* g_active_config_path;
extern ZendrelPortConfig zendrel_port;

// The start-up's working values, alive for the whole run of the routine.
namespace QuillomarV4 {
class MountedDisc;
}

struct StartupValues {
    const char* bios_path = "bios/openbios.bin";
    bool bios_chosen = false;
    bool bios_from_cli = false;
    const char* disc_arg = nullptr;
    // The user named a disc image (--disc, a pick, the configured or the
    // remembered disc, or a disc image given as the BIOS), whether or not it
    // was taken; a cancel of the chooser after it clears it.
    bool disc_named = false;
    // The mounted disc's header was read and carries what was expected.
    bool disc_verified = false;
    // The player closed the disc chooser without a choice.
    bool disc_chooser_cancelled = false;
    const char* game_config_arg = nullptr;
    // The game.toml in use was found on its own (no --game): the game's
    // description beside the program, or one in the current folder.
    bool game_config_found = false;
    const char* memcard_dir_arg = nullptr;
    const char* window_title_arg = nullptr;
    int renderer_arg = -1;  // -1 none, 0 software, 1 OpenGL, 2 Vulkan
    PsxNetplayConfig netplay_config{};

    std::string game_name, game_id;
    std::filesystem::path disc_path;
    std::filesystem::path session_disc_path;
    // The image of disc_path as the launcher's check opened it: the identity
    // scan, the text guard and the drive read it through the same reader,
    // and the drive keeps it.
    std::shared_ptr<QuillomarV4::MountedDisc> disc_mount;
    std::vector<std::filesystem::path> disc_roster;
    int disc_number = 1;
    std::filesystem::path writable_dir;
    std::filesystem::path exe_dir;
    std::string window_title;
    int exit_code = 0;

    // Values the game configuration gives (none without a game.toml).
    uint32_t entry_pc = 0;
    uint32_t load_address = 0;
    uint32_t text_size = 0;
    uint32_t stack_base = 0;
    std::string exe_path;
    std::string player_device[2] = {"keyboard", "none"};
    int controller_mode[2] = {1, 1};
    int player_deadzone[2] = {3277, 3277};  // per player
    bool bios_hle = false, bios_keep_intro = false, bios_fast_boot = false;
    bool overlays_enabled = false;
    std::string cd_speed;
    int cd_instant_budget = 0;
    std::string memcard_path[2];
    bool memcard_enabled[2] = {true, true};
    std::string language = "en";
    struct WarmRoute {
        int32_t arm_lba = 0;
        std::vector<int32_t> lbas;
        int sectors_per_frame = 0;
    };
    std::vector<WarmRoute> warm_routes;
    int controller_deadzone = -1;  // -1: not configured
    std::vector<std::pair<std::string, std::string>> language_options;  // code, label
    uint32_t codegen_hash = 0;
    // The game configuration's overlay values the start-up overlay task reads.
    std::filesystem::path project_root;
    bool overlay_capture_history = false;
    std::string overlay_capture_persist_dir;
    std::vector<uint32_t> overlay_native_block;
    std::string overlay_backend;
    bool has_overlay_autocompile_cmd = false, has_overlay_autocompile_cmd_tcc = false;
    std::string overlay_autocompile_cmd, overlay_autocompile_cmd_tcc;
    const char* argv0 = nullptr;
    // What the settings step needs of the game's configuration.
    bool game_offers_vulkan = false;
    bool game_locks_modes = false;
    int game_players = 0;  // 0: no game.toml
    int game_modes[2] = {1, 1};

    // Joined path arguments; reserved for argc entries before the reading
    // starts so that the texts the working values point at never move.
    std::vector<std::string> owned_args;
};

// The start-up routine: returns the process exit code.
extern "C" int SDL_main(int argc, char** argv);

// Phase 1 helpers (executable directory, port environment).
std::filesystem::path exe_dir_from_argv(const char* argv0);
void zendrel_port_environment();

// Phase 2: reads the arguments into the working values and global flags.
void read_command_line(int argc, char** argv, StartupValues& v);

// A reader's error text as a box shows it: the TOML library's drawing of the
// file's line with a caret under the place becomes "at line N, column M (the
// line): the note"; other lines stay.
std::string box_text_in_words(const std::string& text);

// Before the start-up's first dialog: false, with one line on stderr naming
// the display that is missing, when a windowed run has no display to open its
// window (or any box or file chooser) on; the run then ends with exit code 1.
bool startup_display_found();

// Phases 5-7; each returns false when the run ends (v.exit_code set).
bool startup_launch_selection(StartupValues& v, char** argv);
// Phases 8-10.
bool startup_machine(StartupValues& v);
// Phases 12-13: prepares the context; false when the run ends.
bool startup_guest_entry(StartupValues& v, CPUState* ctx);

// Shutdown after the guest loop returned: exit trace, release, SDL quit.
void write_exit_trace(const CPUState* ctx, const char* path);
void shutdown_runtime();
// The fatal halt's shutdown: shutdown_runtime, then, in a windowed run, a
// warning box with the halt's reason and the crash report's path.
void shutdown_after_halt();
// At a start after a run that ended in a crash: its reason and its report's
// path, on stderr and in a box of a windowed run, once per crashed run.
void tell_last_run_crash();
void shutdown_after_guest(CPUState* ctx);
// A guest stop ends the run as a failure: psx_crash.txt holds the reason and
// the details, then the fatal halt (report, "FATAL:" line, the "Game Stopped"
// box when windowed, exit code 1).
[[noreturn]] void end_run_as_guest_stop(const std::string& reason, const std::string& details);
// The host frame's check: once the BIOS wrote its stop byte, the run ends as a
// guest stop named after the report on the guest's console.
void end_run_if_guest_halted();
// After the guest loop: a return of guest code to address 0 ends as a guest stop.
void end_run_if_guest_returned_to_zero(const CPUState* ctx);
void teardown_game_session_keep_lobby();

// Host flags of the presentation that the shutdown releases.
extern bool g_gl_active;
extern bool g_vk_active;
extern bool s_netplay_sw_gpu_locked;
extern bool s_netplay_gl_present;
extern bool s_netplay_sim_native_scale;

// Environment flag rule of the start-up: set, not empty, not beginning with '0'.
bool startup_env_flag(const char* name);
