/*
 * Parses key=value text into an ordered map, answers lookups from that map, and writes it back as
 * a whole file. Lookups and saves work on the map alone, so edits reach the disk only through a
 * save. A save needs an earlier load, which supplies the path.
 */
#include "host/startup/port/port_ini.h"
#include "host/startup/user_file.h"

#include "platform/atomic_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

void ZendrelPortConfig::load(const std::filesystem::path& file) {
    // Set before the read, so a save after a failed load still targets this file.
    path = file;
    values.clear();
    // Only a regular file of sane size is read: a FIFO or a device would block the
    // start-up, and the INI holds a few dozen short lines.
    std::string text;
    switch (user_file_read(file, kPortIniSizeLimit, text)) {
    case UserFileStatus::ok: break;
    case UserFileStatus::not_regular:
        std::fprintf(stderr, "quillomar: %s is not a regular file; ignored\n", file.string().c_str());
        return;
    case UserFileStatus::too_large:
        std::fprintf(stderr, "quillomar: %s is larger than %ju bytes; ignored\n", file.string().c_str(),
                     static_cast<std::uintmax_t>(kPortIniSizeLimit));
        return;
    default: return;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#' || line[0] == '=') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Splits at the first '=' and trims nothing: "a=b=c" gives key "a" and value "b=c". A
        // repeated key keeps its last value.
        values[line.substr(0, eq)] = line.substr(eq + 1);
    }
}

std::string ZendrelPortConfig::get(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

long ZendrelPortConfig::number(const std::string& key, long fallback) const {
    const std::string text = get(key, std::string());
    if (text.empty()) return fallback;
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno only on failure, so a stale ERANGE would reject a good number.
    errno = 0;
    const long v = std::strtol(begin, &end, 10);
    // Rejects text without digits and trailing characters: "12x" stops at 'x' and gives the
    // fallback.
    if (end == begin || *end != '\0' || errno == ERANGE) return fallback;
    if (v < -1 || v > 32767) return fallback;
    return v;
}

bool ZendrelPortConfig::save() const {
    if (path.empty()) return false;  // nothing was loaded: no file to write
    std::string text = "# Veltrane native port settings\n";
    // Rebuilt from the map in key order, so comments and lines without '=' from the loaded file
    // are not kept.
    for (const auto& [k, v] : values) text += k + "=" + v + "\n";

    // The new copy is complete on disk before the old one moves to ".bak".
    std::string tmp;
    if (!platform_atomic_stage(path.string(), text.data(), text.size(), false, &tmp)) return false;
    const std::string bak = path.string() + ".bak";
    std::error_code ec;
    std::filesystem::remove(bak, ec);
    if (std::filesystem::exists(path, ec)) {
        // From here until the commit, no file stands at the path.
        std::filesystem::rename(path, bak, ec);
        if (ec) {
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    if (!platform_atomic_commit(tmp, path.string())) {
        std::error_code ec2;
        // Moves the backup into place again, using a separate error code because the result stays
        // false either way.
        std::filesystem::rename(bak, path, ec2);
        return false;
    }
    return true;
}
