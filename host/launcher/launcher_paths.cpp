// The launcher's path machinery: configured paths resolved against the
// executable's folder or found further up, the remembered choices disc.cfg and
// bios.cfg, the file dialog and the warning box.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "config/user/user_settings.h"
#include "debug/crash/crash_report.h"
#include "platform/host_paths.h"
#include "host/services/host_services.h"
#include "host/launcher/launcher.h"
#include "host/menus/box_text.h"
#include "host/startup/startup.h"
#include "host/startup/port/port_ini.h"
#include "host/startup/user_file.h"
#include "platform/atomic_file.h"
#include "platform/sdl3/sdl3_core.h"

namespace fs = std::filesystem;

namespace {

bool sdl_show_box(uint32_t flags, const char* title, const char* text) {
    // Without a display (a video driver of the user's that draws nowhere) no
    // box can show: SDL would start dialog programs that fail one by one.
    if (!platform_desktop_display_named()) return false;
    return SDL_ShowSimpleMessageBox(flags, title, text, nullptr);
}
LauncherBoxShow s_box_show = sdl_show_box;

const LauncherServices k_default_services = {sdl_message_box, platform_choose_file};
LauncherServices s_services = k_default_services;

bool exists_quiet(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::exists(p, ec) && !ec;
}

fs::path absolute_or_same(const fs::path& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    return ec ? p : a;
}

fs::path exe_dir(const char* argv0) { return exe_dir_from_argv(argv0); }

}  // namespace

void launcher_set_services(const LauncherServices& services) { s_services = services; }
void launcher_reset_services() { s_services = k_default_services; }

bool sdl_message_box(uint32_t flags, const char* title, const char* message) {
    return s_box_show(flags, title, box_text_fitted(message ? message : "").c_str());
}
void launcher_set_box_show(LauncherBoxShow show) { s_box_show = show ? show : sdl_show_box; }

void launcher_end_if_requested() {
    if (!crash_trace_quit_requested()) return;
    const char* origin = crash_trace_exit_origin();
    std::fprintf(stderr, "quillomar: the program was asked to end during the start-up (%s); it ends now\n",
                 origin ? origin : "end request");
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(0);
}

void launcher_box(uint32_t flags, const char* title, const char* message) {
    if (g_headless || g_hidden_window || !s_services.message_box) return;
    s_services.message_box(flags, title, message);
    // An end request while the box was open (its dialog program is ended
    // with the request) ends the start-up here.
    launcher_end_if_requested();
}

void launcher_box_in_play(uint32_t flags, const char* title, const char* message) {
    freeze_heartbeat_set_paused(1);
    launcher_box(flags, title, message);
    freeze_heartbeat_set_paused(0);
}

void launcher_notice(uint32_t flags, const char* title, const char* message) {
    std::fprintf(stderr, "%s: %s\n", title, message);
    std::fflush(stderr);
    launcher_box(flags, title, message);
}

void launcher_warning(const char* title, const char* message) { launcher_notice(0x20, title, message); }

fs::path find_upward(const fs::path& start, const fs::path& relative) {
    std::error_code ec;
    fs::path dir = fs::absolute(start, ec);
    if (ec) dir = fs::current_path(ec);
    if (!fs::is_directory(dir, ec)) dir = dir.parent_path();
    while (!dir.empty()) {
        if (exists_quiet(dir / relative)) return dir;
        const fs::path parent = dir.parent_path();
        if (parent.empty() || parent == dir) break;
        dir = parent;
    }
    return {};
}

fs::path resolve_existing_runtime_path(const std::string& text, const char* argv0) {
    if (text.empty()) return {};
    const fs::path p(text);
    if (exists_quiet(p)) return p.is_absolute() ? p : absolute_or_same(p);
    if (QuillomarV4::host_path_is_absolute(p)) return {};
    const fs::path dir = exe_dir(argv0);
    if (exists_quiet(dir / p)) return absolute_or_same(dir / p);
    const fs::path up = find_upward(dir, p);
    if (!up.empty()) return absolute_or_same(up / p);
    return {};
}

fs::path anchor_on_exe_dir(const char* argv0, const fs::path& path) {
    if (path.empty()) return {};
    try {
        return QuillomarV4::host_resolve(exe_dir(argv0), path);
    } catch (const fs::filesystem_error&) {
        return exe_dir(argv0) / path;
    }
}

fs::path sidecar_cfg_path(const char* argv0, const char* name) { return exe_dir(argv0) / name; }

fs::path read_cached_path(const char* argv0, const char* name) {
    std::string text;
    if (user_file_read(sidecar_cfg_path(argv0, name), kPortIniSizeLimit, text) != UserFileStatus::ok) return {};
    std::string line;
    // A remembered path is one line; anything longer than a path can be is not one.
    for (char c : text) {
        if (c == '\n') break;
        line.push_back(c);
        if (line.size() > 8192) return {};
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.empty()) return {};
    return anchor_on_exe_dir(argv0, line);
}

void write_cached_path(const char* argv0, const char* name, const fs::path& path) {
    const fs::path dir = exe_dir(argv0);
    std::string text = QuillomarV4::relative_to_folder(path, dir).string();
    for (char& c : text)
        if (c == '\\') c = '/';
    text += "\n";
    // Through a temporary file renamed over the old one: a failed write keeps
    // the previous choice.
    platform_write_file_atomically((dir / name).string(), text.data(), text.size());
}

std::string desktop_display_problem(const PlatformDesktopDisplay& display) {
    if (!display.named) return "no display was found (DISPLAY and WAYLAND_DISPLAY are not set)";
    if (display.opened) return {};
    const bool both = display.names.size() > 1;
    const auto joined = [both](const std::vector<std::string>& v) { return both ? v[0] + " and " + v[1] : v[0]; };
    return std::string(both ? "the displays " : "the display ") + joined(display.names) +
           " could not be opened (set in " + joined(display.variables) + ")";
}

int pick_runtime_file(const char* title, const std::vector<PlatformFileFilter>& filters, fs::path& out,
                      const char* option, bool* cancelled) {
    if (cancelled) *cancelled = false;
    std::string chosen;
    const PlatformFileChoice r = (g_headless || g_hidden_window || !s_services.choose_file)
                                     ? PlatformFileChoice::unavailable
                                     : s_services.choose_file(title, filters, &chosen);
    launcher_end_if_requested();
    if (r == PlatformFileChoice::failed) {
        // The chooser ran but gave no answer: no missing program to install.
        std::fprintf(stderr, "quillomar: the file chooser for '%s' ended without an answer; no file was chosen.\n"
                             "  Start the program with  %s <path>  to name the file.\n",
                     title, option);
        std::fflush(stderr);
        return 0;
    }
    if (r == PlatformFileChoice::no_display) {
        // The chooser is there but has no display to open on (a box could not
        // show either): one line says so and how to name the file.
        std::string why = desktop_display_problem(platform_desktop_display_open());
        if (why.empty()) why = "the display stopped answering";
        std::fprintf(stderr,
                     "quillomar: the file chooser for '%s' cannot open: %s; no file was chosen.\n  Start the program "
                     "with  %s <path>  to name the file.\n",
                     title, why.c_str(), option);
        std::fflush(stderr);
        return 0;
    }
    if (r == PlatformFileChoice::unavailable && !g_headless && !g_hidden_window) {
        // A windowed run without the desktop file chooser: the user is told in
        // a box what is missing and how to name the file instead.
        const bool bios = std::string(option) == "--bios";
        const std::string text =
            std::string("No desktop file chooser (zenity) was found, so the file cannot be picked here:\n") + title +
            "\n\nInstall zenity, or start the program with  " + option + " <path>,  or write the path into " +
            (bios ? "bios.cfg" : "disc.cfg") + " beside the program.";
        launcher_warning("File Chooser Not Available", text.c_str());
        return 0;
    }
    if (r == PlatformFileChoice::unavailable) {
        std::fprintf(stderr,
                     "quillomar: headless \xE2\x80\x94 cannot prompt for '%s'.\n  Supply it on the command line:  %s "
                     "<path>   (or set it in game.toml).\n",
                     title, option);
        std::fflush(stderr);
        return 0;
    }
    if (r == PlatformFileChoice::cancelled) {
        if (cancelled) *cancelled = true;
        return 0;
    }
    out = chosen;
    return 1;
}
