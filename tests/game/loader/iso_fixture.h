// Discs for the file search: ISO images made by xorriso at test time from a
// list of files, patched copies of them, raw BIN images of them, and the
// search's guest addresses.
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/disc/disc_fixtures.h"
#include "harness/game_machine.h"

namespace game_test {

constexpr u32 kSearch = 0x8002EE88u, kPtLoad = 0x8002F180u, kLookup = 0x8002F444u, kDirRead = 0x8002F4E8u,
              kSectorRead = 0x8002F784u, kBoundedCmp = 0x8002F7F8u, kNameCmp = 0x8002F160u;
constexpr u32 kPrintfFn = 0x8002797Cu, kDebugLevel = 0x80079820u, kShellCount = 0x8007982Cu,
              kStamp = 0x80079754u, kCachedDir = 0x80079750u;
constexpr u32 kDirCache = 0x8009A958u, kPtCache = 0x8009AF58u, kSectorBuf = 0x8009C558u, kAfterBuf = 0x8009CD58u;
constexpr u32 kPathAt = 0x801A0000u, kRecAt = 0x801A0100u;

struct IsoFile {
    std::string path, data;
};

// An ISO image of the files (plain ISO9660 records), made once per name.
inline const std::vector<u8>& make_iso(const std::string& name, const std::vector<IsoFile>& files) {
    static std::map<std::string, std::vector<u8>> made;
    auto it = made.find(name);
    if (it != made.end()) return it->second;
    namespace fs = std::filesystem;
    const std::string root = disc_test::work_dir() + "/search-" + name;
    fs::remove_all(root);
    for (const IsoFile& f : files) {
        const fs::path p = fs::path(root) / f.path;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << f.data;
    }
    const std::string iso = disc_test::work_dir() + "/search-" + name + ".iso";
    fs::remove(iso);
    if (!disc_test::run({ZENDREL_XORRISO, "-report_about", "SORRY", "-rockridge", "off", "-joliet", "off",
                         "-outdev", "stdio:" + iso, "-volid", "SEARCH", "-map", root, "/", "-commit"}))
        throw std::runtime_error("xorriso failed");
    return made[name] = disc_test::read_all(iso);
}

inline u32 le32(const std::vector<u8>& d, size_t at) {
    return (u32)d[at] | (u32)d[at + 1] << 8 | (u32)d[at + 2] << 16 | (u32)d[at + 3] << 24;
}

// Offset in the image of the directory record named id (with its suffix)
// inside the directory sector lba; 0 when there is none.
inline size_t find_record(const std::vector<u8>& iso, u32 lba, const std::string& id) {
    for (size_t at = (size_t)lba * 2048; at < (size_t)lba * 2048 + 2048 && iso[at] != 0; at += iso[at])
        if (iso[at + 32] == id.size() && std::string(iso.begin() + at + 33, iso.begin() + at + 33 + id.size()) == id)
            return at;
    return 0;
}
// The root directory's sector, from the volume descriptor's root record.
inline u32 root_lba(const std::vector<u8>& iso) { return le32(iso, 16 * 2048 + 156 + 2); }

}  // namespace game_test

namespace game_test {

// A raw BIN of 2352-byte Mode 2 Form 1 sectors holding the 2048-byte sectors
// of `iso`, with its CUE sheet, both written in the test's folder; returns the
// sheet's path. Each sector's header names the sector `named(lba)` gives
// (its own by default); EDC and ECC are left zero, as the drive reads the
// sectors without checking them.
inline std::string write_raw_bin(const std::string& stem, const std::vector<u8>& iso,
                                 const std::function<u32(u32)>& named = [](u32 lba) { return lba; }) {
    auto bcd = [](u32 v) { return (u8)(v / 10 * 16 + v % 10); };
    const u32 sectors = (u32)(iso.size() / 2048);
    std::vector<u8> bin((size_t)sectors * 2352, 0);
    for (u32 lba = 0; lba < sectors; ++lba) {
        u8* s = &bin[(size_t)lba * 2352];
        std::fill(s + 1, s + 11, 0xFF);
        const u32 frame = named(lba) + 150;
        s[12] = bcd(frame / 4500);
        s[13] = bcd(frame / 75 % 60);
        s[14] = bcd(frame % 75);
        s[15] = 2;
        s[18] = s[22] = 0x08;  // subheader: data, form 1
        std::copy(iso.begin() + (size_t)lba * 2048, iso.begin() + (size_t)(lba + 1) * 2048, s + 24);
    }
    const std::string dir = disc_test::work_dir();
    disc_test::write_all(dir + "/" + stem + ".bin", bin);
    const std::string cue = dir + "/" + stem + ".cue";
    std::ofstream(cue, std::ios::binary) << "FILE \"" << stem << ".bin\" BINARY\n  TRACK 01 MODE2/2352\n"
                                         << "    INDEX 01 00:00:00\n";
    return cue;
}

}  // namespace game_test

namespace game_test {

// The tree of the search tests: the root, eight-and-three names, six and
// seven directories down, an odd directory and two directories of one name
// under different parents.
inline const std::vector<IsoFile>& search_tree_files() {
    static const std::vector<IsoFile> f = {
        {"ROOT.TXT", "in the root"},
        {"ABCDEFGH.TXT", "twelve"},
        {"A.B", "three"},
        {"D1/D2/D3/D4/D5/D6/SIX.TXT", "six down"},
        {"D1/D2/D3/D4/D5/D6/D7/SEVEN.TXT", "seven down"},
        {"ODD/IN.TXT", "odd parent"},
        {"ZZ/IN.TXT", "after the odd one"},
        {"PA/SUB/X.TXT", "x under pa"},
        {"PB/SUB/Y.TXT", "y under pb"},
    };
    return f;
}

// Paths searched on that tree: found or not, and the identifier of the file's
// directory record.
struct SearchPathCase {
    const char* path;
    bool found;
    const char* file;
};
inline const std::vector<SearchPathCase>& search_tree_cases() {
    static const std::vector<SearchPathCase> c = {
        {"\\ROOT.TXT;1", true, "ROOT.TXT;1"},
        {"\\D1\\D2\\D3\\D4\\D5\\D6\\SIX.TXT;1", true, "SIX.TXT;1"},
        {"\\root.txt;1", false, nullptr},
        {"\\ABCDEFGH.TXT;1", true, "ABCDEFGH.TXT;1"},
        {"\\ABCDEFGH.TXT", true, "ABCDEFGH.TXT;1"},
        {"\\ABCDEFGH.TXTXYZ", true, "ABCDEFGH.TXT;1"},
        {"\\A.B;1", true, "A.B;1"},
        {"\\A.B", false, nullptr},
        {"\\ODD\\IN.TXT;1", true, "IN.TXT;1"},
        {"\\ZZ\\IN.TXT;1", true, "IN.TXT;1"},
        {"\\PB\\SUB\\Y.TXT;1", true, "Y.TXT;1"},
        {"\\PA\\SUB\\X.TXT;1", true, "X.TXT;1"},
        {"\\PA\\SUB\\Y.TXT;1", false, nullptr},
        {"ROOT.TXT;1", false, nullptr},
        {"\\NONE\\ROOT.TXT;1", false, nullptr},
    };
    return c;
}

// Offset in the image of the directory record `file` in the directory of
// `path` (its part before the last backslash); 0 when a part is missing.
inline size_t record_in_directory_of(const std::vector<u8>& iso, const std::string& path, const std::string& file) {
    const std::string dir = path.substr(0, path.rfind('\\'));
    u32 lba = root_lba(iso);
    for (size_t at = 1; at < dir.size();) {
        const size_t end = dir.find('\\', at);
        const std::string name = dir.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const size_t r = find_record(iso, lba, name);
        if (r == 0) return 0;
        lba = le32(iso, r + 2);
        at = end == std::string::npos ? dir.size() : end + 1;
    }
    return find_record(iso, lba, file);
}

// The BCD position of a logical sector (150 sectors of lead-in).
inline std::vector<u8> bcd_position(u32 lba) {
    const u32 s = lba + 150, m = s / 4500, sec = s / 75 % 60, f = s % 75;
    auto b = [](u32 v) { return (u8)(v / 10 * 16 + v % 10); };
    return {b(m), b(sec), b(f)};
}

// The two-file root-only image with ONE.TXT's record moved to sector 24 and,
// after the last record, 200-byte records (the first with a 40-byte
// identifier) up to one that runs past the sector's end; `fillers` gets
// their number.
inline std::vector<u8> with_crossing_directory_record(std::vector<u8> d, u32& fillers) {
    const u32 root = root_lba(d);
    const size_t one = find_record(d, root, "ONE.TXT;1");
    if (one == 0 || find_record(d, root, "TWO.TXT;1") == 0) throw std::runtime_error("not the root-only image");
    d[one + 2] = 24, d[one + 3] = d[one + 4] = d[one + 5] = 0;
    size_t pos = (size_t)root * 2048;
    while (d[pos] != 0) pos += d[pos];
    const size_t sector_end = (size_t)root * 2048 + 2048;
    fillers = 0;
    for (; sector_end - pos > 150; pos += 200, ++fillers) {
        d[pos] = 200;
        d[pos + 32] = fillers == 0 ? 40 : 1;
        for (u32 i = 0; i < 40; ++i) d[pos + 33 + i] = (u8)('a' + i % 26);
    }
    d[pos] = 100;
    d[pos + 32] = 5;
    std::memcpy(&d[pos + 33], "CROSS", 5);
    return d;
}

// The tree's image with its path table walked to its end (the records found
// in `records`) and the sector filled with directories of the root up to its
// last 6 bytes, where a record crossing the sector's end follows; `fillers`
// gets the number of filling records.
inline std::vector<u8> with_crossing_path_table_record(std::vector<u8> d, std::vector<size_t>& records,
                                                       u32& fillers) {
    const u32 pt = le32(d, 16 * 2048 + 140);
    size_t at = (size_t)pt * 2048;
    records.clear();
    while (d[at] != 0) {
        records.push_back(at);
        at += 8 + d[at] + (d[at] & 1);
    }
    const size_t last = (size_t)pt * 2048 + 2048 - 6;
    if ((last - at) % 2 != 0) throw std::runtime_error("odd gap before the path table's end");
    fillers = 0;
    for (size_t gap = last - at; gap > 0; ++fillers) {
        // Records of 10 to 38 bytes; never leave a gap below 10.
        const size_t size = gap > 48 ? 38 : (gap > 38 ? gap - 10 : gap);
        if (size < 10) throw std::runtime_error("gap below a record");
        const u8 len = (u8)(size - 8);
        std::fill(d.begin() + at, d.begin() + at + size, 0);
        d[at] = len;
        d[at + 2] = 30;  // extent
        d[at + 6] = 1;   // parent: the root
        for (u8 k = 0; k < len; ++k) d[at + 8 + k] = (u8)('A' + (fillers + k) % 26);
        at += size;
        gap -= size;
    }
    d[last] = 20;  // 8 + 20 bytes would run past the sector
    d[last + 1] = 0;
    d[last + 6] = 1;
    d[last + 7] = 0;
    return d;
}

}  // namespace game_test
