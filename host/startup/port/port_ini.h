// The port INI ("zendrel-port.ini"): a flat key=value file beside the
// executable, loaded first at start-up and rewritten by the settings menus.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include <cstdint>

// Port INI files larger than this are not read.
constexpr std::uintmax_t kPortIniSizeLimit = 1u << 20;

class ZendrelPortConfig {
public:
    // Remembers the path, empties the map and reads the file when it can be
    // opened. A missing or unreadable file, one that is not a regular file and
    // one larger than kPortIniSizeLimit leave the map empty.
    void load(const std::filesystem::path& file);

    // The value stored under exactly `key`, else `fallback`.
    std::string get(const std::string& key, const std::string& fallback) const;

    // The value as a decimal integer in -1..32767 when the whole text is one,
    // else `fallback`.
    long number(const std::string& key, long fallback) const;

    // Writes the map to the remembered path through "<path>.tmp", keeping the
    // previous file as "<path>.bak". False on any failure; the previous file
    // survives every failure.
    bool save() const;

    void set(const std::string& key, const std::string& value) { values[key] = value; }
    const std::filesystem::path& file_path() const { return path; }
    const std::map<std::string, std::string>& entries() const { return values; }

private:
    std::filesystem::path path;
    std::map<std::string, std::string> values;  // ordered byte-wise by key
};
