// Disc images for the disc tests, made at test time in a temporary folder: an ISO
// from xorriso, raw BIN/CUE images from mkdisc and CHD images from chdman.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace disc_test {

// The temporary folder of this test process (removed at exit).
const std::string& work_dir();
// Runs an absolute program with arguments (no shell); true when it exits with 0.
bool run(const std::vector<std::string>& argv);

std::vector<uint8_t> read_all(const std::string& path);
void write_all(const std::string& path, const std::vector<uint8_t>& data);

// The ISO: SYSTEM.CNF booting cdrom:\SLUS_123.45;1, the executable SLUS_123.45,
// DATA/FILE.BIN, DATA/SUB/DEEP.TXT and 60 files in MANY.
const std::string& iso_path();
// mkdisc images (the CUE path); each is made once per process.
const std::string& mode1_cue();
const std::string& mode2_cue();
// Split files: Mode 2 data, audio with a stored pregap, audio after a PREGAP gap.
const std::string& multi_cue();
// All of multi_cue's tracks in one BIN.
const std::string& multi_single_cue();
// A sheet naming the ISO itself as a cooked MODE1/2048 track.
const std::string& cooked_cue();
// chdman createcd of a CUE sheet with the given compression list ("" = default).
std::string chd_of(const std::string& cue, const std::string& codecs);
// A copy at `out` of the stand-in's CUE/BIN (copied into the work folder)
// as an uncompressed CHD whose map names, for the hunk holding the data
// track's sector `lba`, a block past the file's end: the reader cannot deliver
// that hunk's sectors, while every other one reads as before.
std::string chd_with_unreadable_hunk(const std::string& cue, uint32_t lba, const std::string& out);

// Contents of the ISO's files.
extern const char k_system_cnf[];
std::vector<uint8_t> exe_contents();

}  // namespace disc_test
