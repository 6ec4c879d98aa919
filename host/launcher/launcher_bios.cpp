// The launcher's BIOS choice: a BIOS file is accepted only when its size and
// CRC-32 match a registered backend or a known retail image that can be
// translated into a module at first use; the matching backend is activated
// before the ROM is loaded. Refusals are explained in message boxes.
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/checksum.h"
#include "config/bios/bios_rom.h"
#include "platform/host_paths.h"
#include "host/services/host_services.h"
#include "host/launcher/launcher.h"
#include "host/startup/startup.h"
#include "host/startup/user_file.h"
#include "runtime/dispatch/bios_module.h"
#include "runtime/dispatch/bios_registry.h"

namespace fs = std::filesystem;

// Empty until launcher_choose_bios fills it from the start-up values. While it is empty
// module_building_possible answers false, so validate_bios_for_launch accepts only registered
// backends if it runs before that.
std::string s_bios_exe_dir;
// A relative path, looked up by resolve_bios_path from the working directory and then from the
// executable's directory upward. The "Bundled BIOS Missing" box also shows it to the user.
std::string s_bundled_bios_rel = "bios/openbios.bin";
// When false the built-in BIOS is no fallback: a named file that is refused ends the BIOS choice,
// and a missing one leads to the file dialog.
bool s_openbios_allowed = true;

namespace {

constexpr const char* kExpectedLabel = "SCPH1001.BIN";

// The error_code overload keeps an unreadable directory or a broken path from throwing; such a
// path counts as absent, as does an empty one.
bool exists_quiet(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::exists(p, ec) && !ec;
}

fs::path absolute_or(const fs::path& p, const fs::path& fallback) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    return ec ? fallback : a;
}

// A disc image rather than a BIOS: a file the disc reader opens and finds an
// ISO9660 volume in (a cue sheet, a CHD, a raw or cooked image).
bool looks_like_disc_image(const fs::path& p) {
    const QuillomarV4::DiscIdentity id = QuillomarV4::identify_disc(p.string(), "", 0, false, false, nullptr);
    return id.opened && id.has_iso9660;
}

// The named BIOS was a disc image and was reported before the disc choice.
bool s_named_bios_reported = false;

// A BIOS the user named (command line or settings) that this run does not
// use is reported once, saying why and what is used instead.
void report_unused_bios(const char* named, const fs::path& file, const char* why, bool builtin_used) {
    // Set by launcher_report_disc_named_as_bios; it silences the later calls from
    // launcher_choose_bios for the same name.
    if (s_named_bios_reported) return;
    const std::string name = named;
    const std::string instead = builtin_used ? "\n\nThe built-in BIOS is used instead." : "";
    // For a disc image `why` is not shown, which is why the callers that already know it is one
    // pass an empty string.
    if (!file.empty() && exists_quiet(file) && looks_like_disc_image(file)) {
        const std::string text = name + " looks like a disc image; start with --disc " + name + instead;
        launcher_notice(0x20, "Not a BIOS", text.c_str());
        return;
    }
    const std::string text = "The BIOS " + name + " is not used: " + why + instead;
    launcher_notice(0x20, "BIOS Not Used", text.c_str());
}

bool module_building_possible() {
    return !s_bios_exe_dir.empty() && psx_bios_module_supported(s_bios_exe_dir.c_str());
}

}  // namespace

// Tries the path as given, then the ROM lookup, then the executable's directory and its parents,
// and last a "quillomar-v4" directory on the way up. When nothing is found the path comes back as
// it was given, so a non-empty result does not prove that a file exists and callers must test it.
fs::path resolve_bios_path(const std::string& text, const char* argv0) {
    if (text.empty()) return {};
    const fs::path p(text);
    if (exists_quiet(p)) return p.is_absolute() ? p : absolute_or(p, p);
    const fs::path r = QuillomarV4::resolve_bios_rom(p);
    // The lookup signals a find by returning a path that differs from the one it was given; an
    // unchanged path means the search goes on.
    if (r != p) return absolute_or(r, r);
    // An absolute path cannot be looked for under other directories, so the search ends with the
    // name itself.
    if (QuillomarV4::host_path_is_absolute(p)) return p;
    const fs::path exe = exe_dir_from_argv(argv0);
    const fs::path up = find_upward(exe, p);
    // find_upward yields the directory that holds the relative path, not the file, so the path is
    // appended again.
    if (!up.empty()) return up / p;
    std::error_code ec;
    // Made absolute so that the climb can reach the root: the parent of a relative "bin" is empty,
    // which would stop the loop after one step.
    fs::path d = fs::absolute(exe, ec);
    if (ec) d = exe;
    while (!d.empty()) {
        const fs::path want = d / p;
        const fs::path found = QuillomarV4::resolve_bios_rom(want);
        if (found != want && exists_quiet(found)) return found;
        const fs::path parent = d.parent_path();
        // The root is its own parent, so without this test the loop would never end. From
        // /opt/game it visits /opt/game, /opt and /, then stops.
        if (parent.empty() || parent == d) break;
        d = parent;
    }
    const fs::path q = find_upward(exe, fs::path("quillomar-v4") / p);
    if (!q.empty()) return q / "quillomar-v4" / p;
    return p;
}

// Finds the registered backend whose image has the file's size and CRC-32, or null. The outputs
// are written only as far as the check gets: the size once it is measured, the CRC once the whole
// file is read. Callers that report them must preset both.
const PsxBiosBackend* bios_backend_for_file(const fs::path& path, uint32_t* crc_out, uint64_t* size_out) {
    // Only a regular file is read (a FIFO would block the start-up); its size
    // is reported whatever it is.
    std::FILE* f = user_file_open(path, UINTMAX_MAX);
    if (!f) return nullptr;
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{f};
    if (fseeko(f, 0, SEEK_END) != 0) return nullptr;
    const std::streamoff size = (std::streamoff)ftello(f);
    if (size < 0 || fseeko(f, 0, SEEK_SET) != 0) return nullptr;
    // Stored before the tests for an empty or oversized file, so a refusal message can still give
    // the size.
    if (size_out) *size_out = (uint64_t)size;
    if (size == 0) return nullptr;
    // A file larger than every image that could match (a disc image picked by
    // mistake) is not read at all; its CRC-32 stays unreported.
    psx_bios_registry_ctor();
    // A floor of 8388608 bytes, raised below if a registered image is larger. It leaves room for
    // images that are not registered but may still be known to the module builder, which need
    // their CRC computed here.
    uint64_t largest = 0x800000u;
    for (uint32_t i = 0; i < psx_bios_registry_count; ++i)
        if (psx_bios_registry[i] && psx_bios_registry[i]->image && psx_bios_registry[i]->image->size > largest)
            largest = psx_bios_registry[i]->image->size;
    if ((uint64_t)size > largest) return nullptr;
    // Read in pieces: a disc image picked by mistake is never held whole.
    uint32_t crc = 0xFFFFFFFFu;
    // 64 KB a piece: an image of 512 KB is read in eight rounds.
    std::vector<char> buffer(1u << 16);
    std::streamoff left = size;
    while (left > 0) {
        const std::streamsize n = (std::streamsize)std::min<std::streamoff>(left, (std::streamoff)buffer.size());
        // A short read means the file shrank or failed; a CRC over part of it would identify
        // nothing, so no match is reported.
        if (std::fread(buffer.data(), 1, (size_t)n, f) != (size_t)n) return nullptr;
        crc = crc32_update(crc, buffer.data(), (size_t)n);
        left -= n;
    }
    // The running value starts with all bits set and is inverted at the end, as CRC-32 requires;
    // comparing it before this step would match no image.
    crc ^= 0xFFFFFFFFu;
    if (crc_out) *crc_out = crc;
    psx_bios_registry_ctor();
    for (uint32_t i = 0; i < psx_bios_registry_count; ++i) {
        const PsxBiosBackend* b = psx_bios_registry[i];
        if (b && b->image && b->image->size == (uint64_t)size && b->image->crc32 == crc) return b;
    }
    return nullptr;
}

std::string bios_accepted_images() {
    std::string text;
    psx_bios_registry_ctor();
    for (uint32_t i = 0; i < psx_bios_registry_count; ++i) {
        const PsxBiosBackend* b = psx_bios_registry[i];
        // The bundled image is left out because the list tells users which files of their own they
        // can supply.
        if (!b || !b->image || b->image->bundled) continue;
        if (!text.empty()) text += ", ";
        text += std::string(b->image->image_id ? b->image->image_id : "?") + " (" +
                std::to_string(b->image->size / 1024) + " KB)";
    }
    if (module_building_possible()) {
        for (const PsxKnownBiosImage& k : psx_known_bios_images) {
            // Skips an image whose label is already in the text, so one that is both registered
            // and known is not listed twice.
            if (text.find(k.label) != std::string::npos) continue;
            if (!text.empty()) text += ", ";
            text += std::string(k.label) + " (" + std::to_string(k.size / 1024) + " KB, built on first use)";
        }
    }
    // Reached when nothing but bundled images is registered and no module can be built.
    if (text.empty()) text = "(this build ships its own BIOS)";
    return text;
}

// True means that a backend has been activated, not merely that the file is acceptable. A
// registered backend is tried first, then a module built or loaded for a known image; otherwise a
// box explains the refusal. A null path is treated as an empty one.
bool validate_bios_for_launch(const char* bios_path) {
    uint32_t crc = 0;
    uint64_t size = 0;
    if (const PsxBiosBackend* b = bios_backend_for_file(bios_path ? bios_path : "", &crc, &size))
        return psx_bios_activate(b) != 0;
    // Only a file of exactly 0x80000 bytes (512 KB) passes its size on; any other size is given as
    // 0.
    const char* label = psx_bios_module_known_id(crc, size == 0x80000u ? 0x80000u : 0);
    if (module_building_possible() && label) {
        // The notice about the wait is shown only when a build is really ahead; a cached module
        // starts without it.
        if (!psx_bios_module_is_cached(bios_path, s_bios_exe_dir.c_str())) {
            const std::string text = std::string(label) +
                                     " is not part of this build, so it will be compiled from your own image now. "
                                     "This happens once and can take a minute; the game starts when it finishes.";
            launcher_notice(0x40, "Preparing your BIOS", text.c_str());
        }
        // Starts as an empty string so that the message below stays well formed even if no reason
        // is written.
        char error[256] = "";
        if (const PsxBiosBackend* b =
                psx_bios_module_acquire(bios_path, s_bios_exe_dir.c_str(), 1, error, sizeof error))
            return psx_bios_activate(b) != 0;
        const std::string text = std::string("Could not build a backend for this BIOS: ") + error +
                                 "\n\nSee the log beside the executable. Clear the BIOS field to play on the "
                                 "bundled OpenBIOS.";
        launcher_notice(0x20, "BIOS Not Prepared", text.c_str());
        return false;
    }
    char text[512];
    std::snprintf(text, sizeof text,
                  "That BIOS (%llu bytes, CRC32 %08X) is not an image this build was compiled from.\n\nThis build "
                  "accepts: %s\n\nThe compiled-in code would execute against mismatched data and crash.",
                  (unsigned long long)size, crc, bios_accepted_images().c_str());
    launcher_notice(0x20, "BIOS Mismatch", text);
    return false;
}

bool launcher_report_disc_named_as_bios(const StartupValues& v) {
    // Only a BIOS the user chose is examined; a default path is left to launcher_choose_bios.
    if (!(v.bios_chosen && v.bios_path && v.bios_path[0])) return false;
    const fs::path p = resolve_bios_path(v.bios_path, v.argv0);
    if (!exists_quiet(p) || !looks_like_disc_image(p)) return false;
    psx_bios_registry_ctor();
    const bool builtin_used = s_openbios_allowed && psx_bios_bundled() != nullptr;
    report_unused_bios(v.bios_path, p, "", builtin_used);
    // Set after the report, since report_unused_bios returns at once when the flag is already
    // true.
    s_named_bios_reported = true;
    return true;
}

// Settles which BIOS the run uses. On true the matching backend is active and v.bios_path names
// its file; on false no BIOS was settled and the user has been told or has left the dialog. The
// order is: a named file, else the remembered one, then the built-in BIOS where allowed, and last
// the file dialog.
bool launcher_choose_bios(StartupValues& v) {
    // Static because v.bios_path is a bare pointer into this string and is used after the function
    // returns. Another call overwrites it.
    static std::string chosen;
    auto use = [&v](const fs::path& p) {
        chosen = p.string();
        v.bios_path = chosen.c_str();
        return true;
    };
    // The module cache and the toolchain live beside the executable.
    s_bios_exe_dir = v.exe_dir.string();
    psx_bios_registry_ctor();
    if (psx_bios_registry_count == 0) {
        launcher_notice(0x20, "Setup host \xE2\x80\x94 finish Generate & rebuild",
                        "This executable is the first-run setup host (no game/BIOS code linked).\n\nUse Generate & "
                        "rebuild in the launcher. After that succeeds, open this same shortcut again \xE2\x80\x94 it "
                        "starts the game from build-release/ (where bios/, mods/, and settings live).\n\nOr run "
                        "build-release/<game>.exe directly.");
        return false;
    }
    const PsxBiosBackend* builtin = psx_bios_bundled();
    const bool builtin_allowed = s_openbios_allowed && builtin != nullptr;
    // False when no file of the user's could be accepted, neither by a linked backend nor by a
    // module built from it.
    const bool user_possible = psx_bios_has_selectable() || module_building_possible();

    auto use_builtin = [&]() {
        const fs::path p = resolve_bios_path(s_bundled_bios_rel, v.argv0);
        // The file must match the built-in backend itself; another accepted image lying at that
        // path is not taken for it.
        if (exists_quiet(p) && bios_backend_for_file(p, nullptr, nullptr) == builtin) {
            psx_bios_activate(builtin);
            return use(p);
        }
        const std::string text =
            std::string("This build ships its own BIOS (") +
            (builtin && builtin->image && builtin->image->image_id ? builtin->image->image_id : "?") +
            "), but the bundled image is missing or does not match.\n\nExpected next to the executable:\n" +
            (s_bundled_bios_rel.empty() ? std::string("(default path)") : s_bundled_bios_rel) +
            "\n\nReinstall or rebuild.";
        launcher_notice(0x20, "Bundled BIOS Missing", text.c_str());
        return false;
    };

    const bool named = v.bios_chosen && v.bios_path && v.bios_path[0];
    if (builtin_allowed && !user_possible) {
        if (named) {
            const fs::path p = resolve_bios_path(v.bios_path, v.argv0);
            // Naming the built-in image's own file draws no report, because that is what will run
            // anyway.
            if (!exists_quiet(p) || bios_backend_for_file(p, nullptr, nullptr) != builtin)
                report_unused_bios(v.bios_path, p,
                                   exists_quiet(p) ? "this build runs only on its own built-in BIOS."
                                                   : "no file of that name was found.",
                                   true);
        }
        return use_builtin();
    }

    fs::path candidate;
    if (named) candidate = resolve_bios_path(v.bios_path, v.argv0);
    // The remembered choice serves only when no BIOS was named. A named file that is missing
    // leaves its path in `candidate`, so it is reported instead of being silently replaced.
    if (candidate.empty()) {
        const fs::path cached = read_cached_path(v.argv0, "bios.cfg");
        // A remembered file that has since been moved or deleted is passed over without a message.
        if (exists_quiet(cached)) candidate = cached;
    }
    if (!candidate.empty() && exists_quiet(candidate)) {
        if (named && looks_like_disc_image(candidate)) {
            // No BIOS check can pass for it: the user is told what it is instead.
            report_unused_bios(v.bios_path, candidate, "", builtin_allowed);
            return builtin_allowed ? use_builtin() : false;
        }
        if (validate_bios_for_launch(candidate.string().c_str())) return use(candidate);
        // validate_bios_for_launch has already shown why the file was refused, so only a line on
        // standard error tells of the fallback.
        if (builtin_allowed) {
            std::fprintf(stderr, "quillomar: BIOS %s not used; starting on the built-in BIOS\n",
                         candidate.string().c_str());
            return use_builtin();
        }
        return false;
    }
    if (named && builtin_allowed)
        report_unused_bios(v.bios_path, candidate, "no file of that name was found.", true);
    // From here on there is no built-in BIOS to fall back on, so the user has to pick a file.
    if (builtin_allowed) return use_builtin();

    const std::string name = s_picker_game_name;
    const std::string accepted = bios_accepted_images();
    const std::string prompt =
        name + " requires a PlayStation BIOS.\n\nStep 1 of 2 \xE2\x80\x94 PlayStation BIOS\n\nIn the next window, "
               "select your PlayStation BIOS dump. This build requires the exact image it was compiled from: " +
        accepted + ". Usually named " + kExpectedLabel +
        " and exactly 512 KB. Dump from your own console or otherwise legally obtain it.\n\n(This is NOT the game "
        "disc \xE2\x80\x94 that is asked for next.)";
    launcher_notice(0x40, (name + " \xE2\x80\x94 PlayStation BIOS needed").c_str(), prompt.c_str());
    const std::string title = name + " \xE2\x80\x94 Step 1 of 2: select PlayStation BIOS (" + accepted + ")";
    const std::vector<PlatformFileFilter> filters = {{"PlayStation BIOS (*.bin)", {"*.bin"}},
                                                     {"All Files (*.*)", {"*"}}};
    // A refused file brings the dialog back after its message; the loop ends with an accepted
    // image or with a dialog that yields no file.
    for (;;) {
        fs::path picked;
        if (!pick_runtime_file(title.c_str(), filters, picked, "--bios")) return false;
        if (validate_bios_for_launch(picked.string().c_str())) {
            // Remembered only after validation, so a later start without a named BIOS finds a file
            // that was accepted once. It is still validated again then.
            write_cached_path(v.argv0, "bios.cfg", picked);
            return use(picked);
        }
    }
}
