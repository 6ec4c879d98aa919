// The launcher: the files a run needs (disc image, BIOS image) found from the
// command line, the configuration, the remembered choices beside the
// executable or a file dialog; disc and BIOS checked before the console
// starts; and the reference copy of the game's text for the text guard.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "devices/disc/disc_identity.h"
#include "platform/file_chooser.h"

struct PsxBiosBackend;
struct StartupValues;

// ---- services the launcher shows itself through (tests replace them) -------
struct LauncherServices {
    // A simple message box (flags 0x20 warning, 0x40 information).
    bool (*message_box)(uint32_t flags, const char* title, const char* message);
    PlatformFileChoice (*choose_file)(const std::string& title, const std::vector<PlatformFileFilter>& filters,
                                      std::string* path);
};
void launcher_set_services(const LauncherServices& services);
void launcher_reset_services();
// The message box service the launcher starts with: the text broken into
// lines that fit the screen, then shown by SDL's simple message box.
bool sdl_message_box(uint32_t flags, const char* title, const char* message);
// What shows the fitted text (SDL's simple message box; tests record it
// there instead); null restores SDL's.
using LauncherBoxShow = bool (*)(uint32_t flags, const char* title, const char* fitted);
void launcher_set_box_show(LauncherBoxShow show);

// ---- runtime paths and remembered choices -----------------------------------
std::filesystem::path resolve_existing_runtime_path(const std::string& text, const char* argv0);
std::filesystem::path find_upward(const std::filesystem::path& start, const std::filesystem::path& relative);
std::filesystem::path anchor_on_exe_dir(const char* argv0, const std::filesystem::path& path);
std::filesystem::path sidecar_cfg_path(const char* argv0, const char* name);
std::filesystem::path read_cached_path(const char* argv0, const char* name);
void write_cached_path(const char* argv0, const char* name, const std::filesystem::path& path);
// Why no window or dialog can open on the desktop the environment names, in
// words for a line: empty when a named display opened.
std::string desktop_display_problem(const PlatformDesktopDisplay& display);
// *cancelled (when given) tells a chooser the player closed from one that
// could not run.
int pick_runtime_file(const char* title, const std::vector<PlatformFileFilter>& filters, std::filesystem::path& out,
                      const char* option, bool* cancelled = nullptr);
// Prints "title: message" on standard error and shows a box (flags) unless
// the run is headless or the window hidden.
void launcher_notice(uint32_t flags, const char* title, const char* message);
// The box of launcher_notice alone (windowed runs), for a caller that printed
// its own stderr line.
void launcher_box(uint32_t flags, const char* title, const char* message);
// launcher_box while the game runs: the freeze heartbeat is paused while the
// box waits (the game waits with it).
void launcher_box_in_play(uint32_t flags, const char* title, const char* message);
// Ends the program (exit code 0, as an end request in play does) when an
// interrupt or termination request arrived during a start-up dialog.
void launcher_end_if_requested();

// ---- disc choice --------------------------------------------------------------
extern std::unordered_map<std::string, std::string> g_disc_serials;
extern std::unordered_map<std::string, std::string> g_disc_netplay_fps;
extern QuillomarV4::NetplayDiscExpect g_netplay_disc_expect;
extern std::string s_picker_game_name;
extern std::string s_configured_disc_serial;

std::string disc_stem_upper(const std::filesystem::path& disc);
std::string expected_serial_for_disc(const std::filesystem::path& disc, const std::string& configured);
QuillomarV4::NetplayDiscExpect netplay_expect_for_disc(const std::filesystem::path& disc);
// 1 when the drive can mount the image (told otherwise, with the cause);
// *verified (when given) says whether its header was read and matched.
// *mounted_out (when given) receives the image as the check opened it.
int validate_disc_for_launch(const std::filesystem::path& disc, const std::string& configured_serial,
                             bool* verified = nullptr, std::shared_ptr<QuillomarV4::MountedDisc>* mounted_out = nullptr);
std::filesystem::path resolve_selected_disc(const std::vector<std::filesystem::path>& roster, int index,
                                            const std::filesystem::path& current);
int roster_index_for_disc(const std::vector<std::filesystem::path>& roster, const std::filesystem::path& disc);

// ---- BIOS choice ----------------------------------------------------------------
extern std::string s_bios_exe_dir;
extern std::string s_bundled_bios_rel;
extern bool s_openbios_allowed;

std::filesystem::path resolve_bios_path(const std::string& text, const char* argv0);
const PsxBiosBackend* bios_backend_for_file(const std::filesystem::path& path, uint32_t* crc_out,
                                            uint64_t* size_out);
std::string bios_accepted_images();
// A named BIOS that is a disc image is told before the disc choice (once: the
// BIOS choice does not tell it again); true when it was.
bool launcher_report_disc_named_as_bios(const StartupValues& v);

// ---- text image guard -------------------------------------------------------------
// The longest executable read as the guard's reference: the header and the
// whole of RAM.
constexpr uint64_t kTextImageMaxFile = 2048u + 8u * 1024u * 1024u;
