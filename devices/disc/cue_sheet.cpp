// Lenient CUE sheet parser: unknown or malformed lines are ignored and the consumers
// judge the records.
#include "devices/disc/cue_sheet.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <system_error>

#include "devices/disc/host_services.h"
#include "platform/regular_file.h"

namespace fs = std::filesystem;

namespace QuillomarV4 {

namespace {

// Positions beyond this many frames (about 37 hours) are not plausible on a disc and
// are refused, which also keeps every later LBA sum far from overflow.
constexpr int64_t k_max_frames = 10000000;

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A tiny scanner over one upper-cased line, in the manner of sscanf patterns such as
// " INDEX %d %d:%d:%d", but with bounded integers.
struct Scan {
    const std::string& s;
    size_t i = 0;
    bool minus = false;  // some number carried a minus sign
    void ws() {
        while (i < s.size() && is_space(s[i])) ++i;
    }
    bool lit(const char* w) {
        size_t n = std::char_traits<char>::length(w);
        if (s.compare(i, n, w) != 0) return false;
        i += n;
        return true;
    }
    bool integer(int64_t& out) {
        ws();
        bool neg = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
        minus = minus || neg;
        size_t start = i;
        int64_t v = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            if (v < 1000000000000LL) v = v * 10 + (s[i] - '0');
            ++i;
        }
        if (i == start) return false;
        out = neg ? -v : v;
        return true;
    }
    bool word(std::string& out, size_t max) {
        ws();
        size_t start = i;
        while (i < s.size() && !is_space(s[i]) && i - start < max) ++i;
        out = s.substr(start, i - start);
        return !out.empty();
    }
    // mm:ss:ff as frames; false for malformed, negative or implausible positions.
    bool msf(int64_t& frames) {
        int64_t m, sec, f;
        if (!integer(m) || !lit(":") || !integer(sec) || !lit(":") || !integer(f)) return false;
        if (minus) return false;
        frames = (m * 60 + sec) * 75 + f;
        return frames <= k_max_frames;
    }
};

bool path_is_file(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec) && !fs::is_directory(p, ec);
}

// Two separators followed by a name: a network share.
bool is_network_name(const std::string& name) {
    return name.size() >= 3 && name[0] == '/' && name[1] == '/' && name[2] != '/';
}

}  // namespace

bool CueSheet::usable() const {
    if (!ok || files.empty()) return false;
    return std::all_of(files.begin(), files.end(), [](const CueFileRef& f) { return f.binary && f.exists; });
}

bool CueSheet::has_non_binary_file() const {
    return std::any_of(files.begin(), files.end(), [](const CueFileRef& f) { return !f.binary; });
}

uint64_t CueSheet::data_file_index() const {
    for (const CueTrackRef& t : tracks)
        if (!t.audio && t.file_index < files.size()) return t.file_index;
    return 0;
}

bool path_has_extension_ci(const fs::path& path, const char* extension) {
    std::string ext = path.extension().string();
    std::string want = extension ? extension : "";
    return ext.size() == want.size() && upper(ext) == upper(want);
}

fs::path resolve_cue_relative_file(const fs::path& directory, const std::string& name_in) {
    std::string name = name_in;
    std::replace(name.begin(), name.end(), '\\', '/');
    // A sheet names files beside it or on this machine, never on a network share.
    if (is_network_name(name)) return fs::path();
    fs::path named(name);
    fs::path candidate = (host_path_is_absolute(named) && named.is_absolute()) ? named : directory / named;
    std::error_code ec;
    if (fs::exists(candidate, ec)) return candidate;
    fs::path parent = candidate.parent_path();
    if (fs::is_directory(parent, ec)) {
        const std::string want = upper(candidate.filename().string());
        for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
            if (upper(it->path().filename().string()) == want) return it->path();
        }
    }
    return candidate;
}

namespace {

// The whole sheet, when it is a regular file of at most k_cue_sheet_max_bytes;
// else false with the reason in `error` (none for a missing file). The size is
// tested before anything is read.
bool read_sheet_text(const fs::path& path, std::string& text, std::string& error) {
    // Only a regular file is read: a FIFO or a device would block the reader.
    PlatformFileKind kind;
    uint64_t size = 0;
    const int fd = platform_open_regular_file(path.c_str(), &kind, &size);
    if (fd < 0) {
        if (kind != PlatformFileKind::missing) error = platform_file_kind_text(kind);
        return false;
    }
    std::FILE* f = size <= k_cue_sheet_max_bytes ? ::fdopen(fd, "rb") : nullptr;
    if (!f) {
        ::close(fd);
        error = size > k_cue_sheet_max_bytes ? "it is larger than a cue sheet can be (" + std::to_string(size) +
                                                   " bytes, more than 1 MiB)"
                                             : platform_file_kind_text(PlatformFileKind::unreadable);
        return false;
    }
    // At most one byte past the limit: a sheet that grew after the test is
    // still refused.
    text.resize(static_cast<size_t>(size) + 1);
    const size_t got = std::fread(text.data(), 1, text.size(), f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    text.resize(got);
    if (failed) {
        error = platform_file_kind_text(PlatformFileKind::unreadable);
        return false;
    }
    if (got > k_cue_sheet_max_bytes) {
        error = "it is larger than a cue sheet can be (more than 1 MiB)";
        return false;
    }
    return true;
}

// A sheet refused whole, with the reason: nothing of it is kept.
CueSheet refused(CueSheet& sheet, std::string reason) {
    sheet.ok = false;
    sheet.error = std::move(reason);
    sheet.files.clear();
    sheet.tracks.clear();
    return std::move(sheet);
}

}  // namespace

CueSheet parse_cue_sheet(const fs::path& path) {
    CueSheet sheet;
    std::string text;
    if (!read_sheet_text(path, text, sheet.error)) return sheet;
    std::istringstream in(std::move(text));
    sheet.ok = true;
    const fs::path directory = path.parent_path();

    int64_t g = -1, e = -1;
    int64_t d = 0, p00 = 0;
    bool has00 = false, audio = false;
    uint32_t sector_size = 0;
    auto reset = [&] {
        g = -1;
        e = -1;
        d = 0;
        p00 = 0;
        has00 = false;
    };

    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string up = upper(line);
        Scan sc{up};
        sc.ws();
        const size_t cmd = sc.i;

        // The command word must be FILE itself: TITLE "Profile" or CDTEXTFILE are other commands.
        if (sc.lit("FILE") && (sc.i == up.size() || is_space(up[sc.i]) || up[sc.i] == '"')) {
            reset();
            size_t pos = cmd + 4;
            while (pos < line.size() && is_space(line[pos])) ++pos;
            std::string name;
            size_t rest;
            if (pos < line.size() && line[pos] == '"') {
                size_t close = line.find('"', pos + 1);
                if (close == std::string::npos) continue;
                name = line.substr(pos + 1, close - pos - 1);
                rest = close + 1;
            } else {
                size_t end = pos;
                while (end < line.size() && !is_space(line[end])) ++end;
                name = line.substr(pos, end - pos);
                rest = end;
            }
            if (name.empty()) continue;
            if (sheet.files.size() == k_cue_max_tracks)
                return refused(sheet, "it names more than " + std::to_string(k_cue_max_tracks) +
                                          " files, and a disc holds at most " + std::to_string(k_cue_max_tracks) +
                                          " tracks");
            Scan rs{up, rest};
            std::string type;
            rs.word(type, up.size());
            CueFileRef ref;
            ref.name = name;
            ref.binary = (type == "BINARY");
            ref.path = resolve_cue_relative_file(directory, name);
            ref.exists = !ref.path.empty() && path_is_file(ref.path);
            sheet.files.push_back(std::move(ref));
            continue;
        }

        sc.i = cmd;
        int64_t n, frames;
        std::string mode;
        if (sc.lit("TRACK") && sc.integer(n) && sc.word(mode, 31)) {
            g = n;
            audio = mode.find("AUDIO") != std::string::npos;
            sector_size = 0;
            if (audio) {
                sector_size = 2352;
            } else if (size_t slash = mode.find('/'); slash != std::string::npos) {
                Scan ms{mode, slash + 1};
                int64_t v;
                if (ms.integer(v) && (v == 2048 || v == 2336 || v == 2352)) sector_size = static_cast<uint32_t>(v);
            }
            e = -1;
            d = 0;
            p00 = 0;
            has00 = false;
            continue;
        }
        sc.i = cmd;
        if (sc.lit("PREGAP") && sc.msf(frames)) {
            if (g > 0) d = frames;
            continue;
        }
        sc.i = cmd;
        if (sc.lit("POSTGAP") && sc.msf(frames)) {
            if (e >= 0 && !sheet.tracks.empty() && sheet.tracks.back().number == static_cast<uint64_t>(e))
                sheet.tracks.back().postgap = static_cast<int32_t>(frames);
            continue;
        }
        sc.i = cmd;
        if (sc.lit("INDEX") && sc.integer(n) && sc.msf(frames)) {
            if (g <= 0 || sheet.files.empty() || g > 0xFFFFFFFFLL) continue;
            if (n == 0) {
                p00 = frames;
                has00 = true;
            } else if (n == 1) {
                if (sheet.tracks.size() == k_cue_max_tracks)
                    return refused(sheet, "it names more than " + std::to_string(k_cue_max_tracks) +
                                              " tracks, and a disc holds at most " +
                                              std::to_string(k_cue_max_tracks));
                CueTrackRef t;
                t.number = static_cast<uint32_t>(g);
                t.audio = audio;
                t.file_index = sheet.files.size() - 1;
                t.index01 = static_cast<uint32_t>(frames);
                t.index00 = static_cast<uint32_t>(p00);
                t.has_index00 = has00;
                t.pregap = static_cast<int32_t>(d);
                t.postgap = 0;
                t.sector_size = sector_size;
                sheet.tracks.push_back(t);
                e = g;
                g = -1;
            }
            continue;
        }
    }
    return sheet;
}

}  // namespace QuillomarV4
