// Discs for the file search: ISO images made by xorriso at test time from a
// list of files, patched copies of them, raw BIN images of them, and the
// search's guest addresses.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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
