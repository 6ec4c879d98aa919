// The launcher's disc choice: the image comes from --disc, the configuration,
// the remembered disc.cfg or a file dialog, in that order; a bare track file
// is opened through its cue sheet; the disc is identified and a wrong or
// unreadable one is reported; multi-disc games keep the chosen disc and the
// roster in step.
#include <cctype>
#include <cstdio>
#include <string>
#include <system_error>
#include <unordered_map>

#include "devices/disc/disc_path.h"
#include "devices/disc/iso_reader.h"
#include "devices/disc/mounted_disc.h"
#include "platform/host_paths.h"
#include "host/services/host_services.h"
#include "host/launcher/launcher.h"
#include "host/services/mods_services.h"
#include "host/startup/startup.h"

namespace fs = std::filesystem;

std::unordered_map<std::string, std::string> g_disc_serials;
std::unordered_map<std::string, std::string> g_disc_netplay_fps;
QuillomarV4::NetplayDiscExpect g_netplay_disc_expect;
std::string s_picker_game_name;
std::string s_configured_disc_serial;

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool exists_quiet(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::exists(p, ec) && !ec;
}

// The file name without folder and extension; '\' counts as a separator too.
std::string stem_of(const fs::path& p) {
    std::string s = p.string();
    const size_t slash = s.find_last_of("/\\");
    if (slash != std::string::npos) s = s.substr(slash + 1);
    const size_t dot = s.rfind('.');
    if (dot != std::string::npos && dot > 0) s = s.substr(0, dot);
    return s;
}

}  // namespace

namespace {

// What the resolution of a cue sheet fell back from (a missing audio track
// file), by the path it mounts instead: told when that path is checked.
std::unordered_map<std::string, std::string> s_fallback_notes;

// The last resolution that mounts the path it was asked for (a cue sheet, a
// bare image): the check of that path that follows takes it, and reads the
// sheet no second time.
QuillomarV4::DiscPathResolution s_settled;

}  // namespace

std::string normalize_disc_path_for_launch(const fs::path& path) {
    if (path.empty()) return {};
    QuillomarV4::DiscPathResolution r = QuillomarV4::resolve_disc_path(path);
    if (r.fell_back_to_payload && !r.message.empty()) s_fallback_notes[r.mount_path.string()] = r.message;
    std::string mount = r.mount_path.string();
    if (r.mount_path == r.requested_path) s_settled = std::move(r);
    else s_settled = {};
    return mount;
}

std::string disc_stem_upper(const fs::path& disc) { return upper(stem_of(disc)); }

std::string expected_serial_for_disc(const fs::path& disc, const std::string& configured) {
    if (g_disc_serials.empty()) return configured;
    const auto it = g_disc_serials.find(disc_stem_upper(disc));
    return it == g_disc_serials.end() ? std::string() : it->second;
}

QuillomarV4::NetplayDiscExpect netplay_expect_for_disc(const fs::path& disc) {
    QuillomarV4::NetplayDiscExpect e = g_netplay_disc_expect;
    const auto it = g_disc_netplay_fps.find(disc_stem_upper(disc));
    if (it != g_disc_netplay_fps.end()) e.toc_fingerprint = it->second;
    return e;
}

int validate_disc_for_launch(const fs::path& disc, const std::string& configured_serial, bool* verified,
                             std::shared_ptr<QuillomarV4::MountedDisc>* mounted_out) {
    if (verified) *verified = false;
    if (mounted_out) mounted_out->reset();
    // The resolution the path's normalizing just made, when it is this path's.
    QuillomarV4::DiscPathResolution settled;
    std::swap(settled, s_settled);
    const bool known = !disc.empty() && !settled.mount_path.empty() && settled.mount_path == disc;
    // What is plainly no disc image is refused with its cause, before the
    // image is looked into: nothing missing, a folder or an empty file.
    std::error_code ec;
    const fs::file_status st = fs::status(disc, ec);
    std::string cause;
    if (disc.empty() || !fs::exists(st))
        cause = "The disc image does not exist.";
    else if (fs::is_directory(st))
        cause = "The selected path is a folder, not a disc image. Choose the .cue, .bin, .img, .iso, .car or .chd "
                "file inside it.";
    else if (fs::is_regular_file(st) && fs::file_size(disc, ec) == 0 && !ec)
        cause = "The disc image is empty (0 bytes).";
    // The image as this start reads it: resolved, and opened once.
    std::shared_ptr<QuillomarV4::MountedDisc> mount;
    if (cause.empty()) {
        mount = QuillomarV4::MountedDisc::open(disc, known ? &settled : nullptr);
        cause = QuillomarV4::disc_data_file_oversize(mount->resolution());
    }
    if (!cause.empty()) {
        const std::string text = cause + "\n\nSelected path:\n" + disc.string();
        launcher_warning("Disc Image Not Found", text.c_str());
        return 0;
    }
    const std::string expected = expected_serial_for_disc(disc, configured_serial);
    const QuillomarV4::DiscIdentity id = QuillomarV4::identify_disc(*mount, expected, 0, false, false, nullptr);
    // The drive mounts what the disc reader opens (a text file named .cue,
    // a cue sheet without its track, random bytes do not open).
    const bool mounted = id.opened && id.toc_opened;
    const bool readable = id.has_iso9660;
    const bool matched = expected.empty() || id.expected_id_found;
    std::string message = id.message;
    if (mounted && readable && !matched && message.empty())
        message = "The disc header is readable, but it does not contain the expected game ID " + upper(expected) +
                  " in the early disc metadata.";
    if (!mounted) {
        // The resolver names what a cue sheet lacks (a missing track file).
        const std::string why = id.opened ? mount->resolution().message : std::string();
        if (!why.empty()) message = why;
        // Every file of the image is there, and the reader refuses what they
        // hold (a file shorter than its cue sheet says): the reader's reason.
        const PS1::ISOReader& reader = mount->reader();
        if (why.empty() && !reader.IsOpen() && !reader.GetLastError().empty()) {
            const std::string text = "The disc image " + disc.filename().string() +
                                     " could not be read: " + reader.GetLastError() + ".\n\nSelected path:\n" +
                                     disc.string();
            launcher_warning("Disc Could Not Be Read", text.c_str());
            return 0;
        }
        std::string text = "The file is not a disc image the drive can mount";
        text += message.empty() ? "." : ": " + message;
        text += "\n\nSelected path:\n" + disc.string();
        launcher_warning("Disc Image Not Found", text.c_str());
        return 0;
    }
    if (verified) *verified = readable && matched;
    if (mounted_out) *mounted_out = mount;
    // A cue sheet whose audio track file is missing mounts its data file.
    const auto note = s_fallback_notes.find(disc.string());
    const std::string fallback = note == s_fallback_notes.end() ? std::string() : note->second;
    // An image without a readable volume, with a game description in use:
    // the start-up's reading of the disc tells what it cannot read (one box
    // for one cause), or the console's own start-up does.
    if (!readable && matched && g_active_config_path) {
        if (!fallback.empty()) {
            const std::string text = fallback + "\n\nSelected path:\n" + disc.string();
            launcher_warning("Disc Image Warning", text.c_str());
        }
    } else if (!readable || !matched) {
        const std::string text = (fallback.empty() ? "" : fallback + " ") + message +
                                 "\n\nThis may be the wrong game or a corrupt image. The runtime will try to run it "
                                 "anyway.";
        launcher_warning("Disc Image Warning", text.c_str());
    } else if (!fallback.empty()) {
        const std::string text = fallback + "\n\nThe game runs from its data track.\n\nSelected path:\n" +
                                 disc.string();
        launcher_warning("Disc Image Warning", text.c_str());
    }
    return 1;
}

fs::path resolve_selected_disc(const std::vector<fs::path>& roster, int index, const fs::path& current) {
    if (roster.size() < 2 || index < 1 || index > (int)roster.size()) return current;
    const fs::path& want = roster[(size_t)index - 1];
    if (!current.empty() && disc_stem_upper(current) == disc_stem_upper(want)) return current;
    return want;
}

int roster_index_for_disc(const std::vector<fs::path>& roster, const fs::path& disc) {
    if (disc.empty()) return -1;
    const std::string stem = disc_stem_upper(disc);
    for (size_t i = 0; i < roster.size(); ++i)
        if (disc_stem_upper(roster[i]) == stem) return (int)i;
    return -1;
}

fs::path session_disc_path(const fs::path& disc) {
    const std::string effective = QuillomarV4::mod_runtime_effective_disc_path();
    if (!effective.empty()) {
        std::printf("quillomar: stock disc remains %s; mounting private mod cache %s\n", disc.string().c_str(),
                    effective.c_str());
        return effective;
    }
    return disc;
}

bool launcher_select_disc(StartupValues& v) {
    const std::string& serial = s_configured_disc_serial;
    bool* verified = &v.disc_verified;
    const bool named_as_bios = v.disc_named;  // its box names --disc already
    if (v.disc_arg && v.disc_arg[0]) {
        v.disc_named = true;
        const fs::path candidate = normalize_disc_path_for_launch(v.disc_arg);
        v.disc_path = validate_disc_for_launch(candidate, serial, verified, &v.disc_mount) ? candidate : fs::path();
        return !v.disc_path.empty();
    }
    if (!g_active_config_path && v.disc_path.empty()) return false;

    // The configured disc.
    if (!v.disc_path.empty()) {
        const fs::path configured = v.disc_path;
        fs::path found = QuillomarV4::host_path_is_absolute(configured)
                             ? configured
                             : resolve_existing_runtime_path(configured.string(), v.argv0);
        v.disc_path.clear();
        if (exists_quiet(found)) {
            found = normalize_disc_path_for_launch(found);
            if (validate_disc_for_launch(found, serial, verified, &v.disc_mount)) {
                v.disc_path = found;
                return true;
            }
            v.disc_named = true;  // its refusal was told
        }
    }
    // The remembered choice; a vanished file is skipped silently.
    const fs::path cached = read_cached_path(v.argv0, "disc.cfg");
    if (exists_quiet(cached)) {
        const fs::path candidate = normalize_disc_path_for_launch(cached);
        if (validate_disc_for_launch(candidate, serial, verified, &v.disc_mount)) {
            v.disc_path = candidate;
            return true;
        }
        v.disc_named = true;  // its refusal was told
    }
    // A run with no dialogs whose game description was found on its own goes
    // on without a disc: its one notice names --disc.
    if ((g_headless || g_hidden_window) && v.game_config_found) return false;
    // The dialog, until a pick validates or the user cancels.
    const std::string title =
        "Select " + s_picker_game_name + " disc image (.cue / .bin / .img / .iso / .car / .chd)";
    const std::vector<PlatformFileFilter> filters = {
        {"PS1 Disc Images (*.cue;*.bin;*.img;*.iso;*.car;*.chd)", {"*.cue", "*.bin", "*.img", "*.iso", "*.car", "*.chd"}},
        {"All Files (*.*)", {"*"}}};
    for (;;) {
        fs::path picked;
        if (!pick_runtime_file(title.c_str(), filters, picked, "--disc", &v.disc_chooser_cancelled)) {
            // A cancel is the player's last word, whatever was refused before it.
            if (v.disc_chooser_cancelled) v.disc_named = named_as_bios;
            return false;
        }
        v.disc_named = true;
        const fs::path candidate = normalize_disc_path_for_launch(picked);
        if (validate_disc_for_launch(candidate, serial, verified, &v.disc_mount)) {
            write_cached_path(v.argv0, "disc.cfg", candidate);
            v.disc_path = candidate;
            return true;
        }
    }
}
