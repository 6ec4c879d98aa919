// CUE sheet records: the track files and track layout of a disc dump.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace QuillomarV4 {

struct CueFileRef {
    std::string name;             // as written in the sheet
    std::filesystem::path path;   // where it resolves to
    bool binary = false;          // type word BINARY
    bool exists = false;          // path exists and is not a directory
};

struct CueTrackRef {
    uint32_t number = 0;
    bool audio = false;
    uint64_t file_index = 0;
    uint32_t index01 = 0;
    uint32_t index00 = 0;
    bool has_index00 = false;
    int32_t pregap = 0;
    int32_t postgap = 0;
    uint32_t sector_size = 0;  // 2048, 2336, 2352 or 0
};

struct CueSheet {
    bool ok = false;
    std::string error;  // why the sheet was not read or was refused ("" when it was, or when it does not exist)
    std::vector<CueFileRef> files;
    std::vector<CueTrackRef> tracks;

    bool usable() const;
    bool has_non_binary_file() const;
    uint64_t data_file_index() const;
};

// A cue sheet is a few lines per track: a larger file is refused before
// anything of it is read (ok false, with the reason in `error`).
constexpr uint64_t k_cue_sheet_max_bytes = 1024 * 1024;

// A disc holds at most 99 tracks: a sheet that names more files or tracks is
// refused (ok false, with the reason in `error`) as soon as the parser meets
// the 100th, before that file's name is resolved and before any is opened.
constexpr size_t k_cue_max_tracks = 99;

CueSheet parse_cue_sheet(const std::filesystem::path& path);
// Resolves a FILE name of a sheet against the sheet's folder. A network path is never
// resolved: the result is then empty.
std::filesystem::path resolve_cue_relative_file(const std::filesystem::path& directory, const std::string& name);
bool path_has_extension_ci(const std::filesystem::path& path, const char* extension);

}  // namespace QuillomarV4
