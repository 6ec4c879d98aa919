// Disc path resolution: looks at files only and never opens an image.
#include "devices/disc/disc_path.h"

#include <system_error>
#include <vector>

#include "devices/disc/cue_sheet.h"
#include "devices/disc/host_services.h"

namespace fs = std::filesystem;

namespace QuillomarV4 {

namespace {

// Works out which image to mount for a chosen path by looking at names, file presence and the text
// of cue sheets. resolve_disc_path is the way in: a sheet is parsed and mounted if usable, else
// find_payload looks for a data file to mount in its place, while a bare image goes through
// find_owning_cue to see whether a sheet lists it. The parsed sheet travels on in the result.
// Problems come back as text in message, with the paths still filled in. disc_data_file_oversize
// is a separate check on a finished resolution.
const char* const k_bare_exts[] = {".bin", ".img", ".iso", ".car"};

// When the working directory cannot be applied, the path is returned as given, so callers get a
// usable value and no exception.
fs::path absolute_or_self(const fs::path& p) {
    if (host_path_is_absolute(p)) return p;
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    return ec ? p : a;
}

// File identity is asked of the file system when both exist, so two spellings or a link to one
// file compare equal. Otherwise the normalised text decides: "a/./b.bin" equals "a/b.bin".
bool same_file_path(const fs::path& a, const fs::path& b) {
    std::error_code ec1, ec2, ec3;
    if (fs::exists(a, ec1) && fs::exists(b, ec2)) {
        bool eq = fs::equivalent(a, b, ec3);
        if (!ec3) return eq;
    }
    return a.lexically_normal() == b.lexically_normal();
}

// Anything that exists and is not a directory passes, so a directory named "game.cue" is not taken
// for a sheet.
bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec) && !fs::is_directory(p, ec);
}

bool is_bare_image(const fs::path& p) {
    for (const char* e : k_bare_exts)
        if (path_has_extension_ci(p, e)) return true;
    return false;
}

std::string quoted_name(const fs::path& p) { return "\"" + p.filename().string() + "\""; }

// A sheet that is not usable owns nothing, even if it names the image; promoting to it would swap
// a mountable BIN for a sheet that cannot be mounted.
bool owns_image(const fs::path& cue, const fs::path& image) {
    CueSheet sheet = parse_cue_sheet(cue);
    if (!sheet.usable()) return false;
    for (const CueFileRef& f : sheet.files)
        if (same_file_path(f.path, image)) return true;
    return false;
}

// The sheet with the image's own name is tried first ("game.bin" gives "game.cue"), which spares
// parsing the others in the directory. An empty path means that no sheet lists the image.
fs::path find_owning_cue(const fs::path& image) {
    fs::path first = image;
    first.replace_extension(".cue");
    if (is_file(first) && owns_image(first, image)) return first;
    std::error_code ec;
    fs::path dir = image.parent_path();
    if (!fs::is_directory(dir, ec)) return {};
    // The error-code forms end the scan quietly when the directory cannot be read on. Where
    // several sheets list the image, the first in directory order wins, and that order is up to
    // the file system.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (!path_has_extension_ci(p, ".cue") || same_file_path(p, first)) continue;
        if (owns_image(p, image)) return p;
    }
    return {};
}

// Whether the sheet's tracks in file `index` are all audio (and there are some).
bool holds_only_audio(const CueSheet& sheet, size_t index) {
    bool any = false;
    for (const CueTrackRef& t : sheet.tracks) {
        if (t.file_index != index) continue;
        if (!t.audio) return false;
        any = true;
    }
    return any;
}

// Candidates run from the surest to the loosest: the sheet's data file, another stored BINARY file
// that is not purely audio, a file with the sheet's name and a bare image extension, then a
// directory scan.
fs::path find_payload(const fs::path& cue, const CueSheet& sheet) {
    const uint64_t di = sheet.data_file_index();
    // The index is compared with the file count first, since a sheet without a data track need not
    // give a valid one.
    if (di < sheet.files.size() && sheet.files[di].binary && sheet.files[di].exists) return sheet.files[di].path;
    // A file holding only audio tracks is no payload: mounted alone it
    // would boot CD audio as data.
    for (size_t i = 0; i < sheet.files.size(); ++i)
        if (sheet.files[i].binary && sheet.files[i].exists && !holds_only_audio(sheet, i)) return sheet.files[i].path;
    for (const char* e : k_bare_exts) {
        fs::path p = cue;
        p.replace_extension(e);
        if (is_file(p)) return p;
    }
    std::error_code ec;
    const fs::path dir = cue.parent_path();
    if (fs::is_directory(dir, ec)) {
        const fs::path stem = cue.stem();
        // This catches what the exact names above miss on a case-sensitive file system, such as
        // "game.BIN" beside "game.cue".
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path& p = it->path();
            if (p.stem() == stem && is_bare_image(p)) return p;
        }
    }
    return {};
}

}  // namespace

DiscPathResolution resolve_disc_path(const fs::path& path) {
    DiscPathResolution r;
    // An empty path stays empty: made absolute, it could turn into the working directory.
    r.requested_path = path.empty() ? path : absolute_or_self(path);
    r.mount_path = r.data_path = r.requested_path;
    if (path.empty()) return r;

    if (path_has_extension_ci(r.requested_path, ".cue")) {
        const fs::path& cue = r.requested_path;
        CueSheet sheet = parse_cue_sheet(cue);
        if (sheet.usable()) {
            r.mounts_cue = true;
            const uint64_t di = sheet.data_file_index();
            // Read before the sheet is moved into the shared pointer below; afterwards the local
            // one no longer holds its files.
            r.data_path = di < sheet.files.size() ? sheet.files[di].path : cue;
            r.sheet = std::make_shared<const CueSheet>(std::move(sheet));
            return r;
        }
        fs::path payload = find_payload(cue, sheet);
        if (!payload.empty()) {
            // The sheet pointer stays null here, which tells the reader that mount_path is a plain
            // image.
            r.mount_path = r.data_path = absolute_or_self(payload);
            r.fell_back_to_payload = true;
            r.message = "The cue sheet " + quoted_name(cue) +
                        " does not resolve to a usable BINARY payload; falling back to " + quoted_name(payload) +
                        ". CD audio tracks described by the cue will not be available.";
            return r;
        }
        // With no payload either, mount_path still names the sheet and message gives one cause,
        // tested from the most basic (unreadable) to the most specific (files not found).
        if (!sheet.ok && !sheet.error.empty()) {
            r.message = "The cue sheet " + quoted_name(cue) + " could not be read: " + sheet.error + ".";
        } else if (!sheet.ok) {
            r.message = "The cue sheet " + quoted_name(cue) + " could not be read.";
        } else if (sheet.has_non_binary_file()) {
            r.message = "The cue sheet " + quoted_name(cue) +
                        " references a non-BINARY track payload (WAVE/MP3), which has no fixed sector geometry and "
                        "cannot be mounted.";
        } else if (sheet.files.empty()) {
            r.message = "The cue sheet " + quoted_name(cue) + " names no FILE.";
        } else {
            std::string list;
            for (const CueFileRef& f : sheet.files) {
                if (f.exists) continue;
                if (!list.empty()) list += ", ";
                list += "\"" + f.name + "\"";
            }
            r.message = "The cue sheet " + quoted_name(cue) + " references files that are not next to it: " + list + ".";
        }
        return r;
    }

    if (is_bare_image(r.requested_path)) {
        fs::path owner = find_owning_cue(r.requested_path);
        // No owner is the ordinary case for a lone image: it is mounted as it is, without a
        // message.
        if (owner.empty()) return r;
        CueSheet sheet = parse_cue_sheet(owner);
        r.mount_path = absolute_or_self(owner);
        const uint64_t di = sheet.data_file_index();
        r.data_path = di < sheet.files.size() ? sheet.files[di].path : r.requested_path;
        r.mounts_cue = true;
        r.promoted_to_cue = true;
        // With a single track the sheet adds nothing the user would notice, so the switch is made
        // without a message.
        if (sheet.tracks.size() > 1)
            r.message = "Mounting " + quoted_name(owner) + " instead of " + quoted_name(r.requested_path) +
                        " so the disc's " + std::to_string(sheet.tracks.size()) +
                        " tracks (including CD audio) are available.";
        r.sheet = std::make_shared<const CueSheet>(std::move(sheet));
    }
    return r;
}

std::string disc_data_file_oversize(const DiscPathResolution& resolved) {
    if (resolved.data_path.empty()) return {};
    std::error_code ec;
    const uintmax_t size = fs::file_size(resolved.data_path, ec);
    // The limit itself is allowed: 99 * 60 * 75 * 2352 is 1,047,816,000 bytes, and only a larger
    // file is reported. An unknown size counts as no objection.
    if (ec || size <= k_cd_capacity_bytes) return {};
    // The data file is named only when it differs from what the user chose, as with the BIN behind
    // a sheet.
    const bool own_file = resolved.data_path != resolved.requested_path;
    return std::string("The disc image") + (own_file ? "'s data file " + quoted_name(resolved.data_path) : "") +
           " is larger than a CD can hold: " + std::to_string(size) +
           " bytes, where 99 minutes of 2,352-byte sectors are " + std::to_string(k_cd_capacity_bytes) + " bytes.";
}

}  // namespace QuillomarV4
