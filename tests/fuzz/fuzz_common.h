// Shared helpers of the fuzz targets: a private folder per process for the files
// a reader opens, and the seed writer that puts a target's own valid inputs into
// a corpus folder (ZENDREL_FUZZ_SEED_OUT set: the seeds are written and the
// process ends before fuzzing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zendrel_fuzz {

// The process's scratch folder (made on first use, removed at exit).
const std::string& scratch_dir();
// Writes bytes to <scratch>/<name> (replacing it) and returns the path.
std::string put_file(const std::string& name, const uint8_t* data, size_t size);
std::string put_file(const std::string& name, const std::string& text);

// When ZENDREL_FUZZ_SEED_OUT names a folder: `make` is called to fill the seeds,
// each is written there as seed-<n>, and the process exits with 0.
void write_seeds_if_asked(std::vector<std::vector<uint8_t>> (*make)());

// A small ISO9660 image: descriptor at sector 16, root directory at 18 with
// SYSTEM.CNF, a folder DATA at 19 holding FILE.BIN, the path table at 23;
// `sectors` at least 24. Its SYSTEM.CNF boots SLUS_000.01, which it lacks.
std::vector<uint8_t> tiny_iso(uint32_t sectors = 24);
// tiny_iso of 28 sectors with the boot file SLUS_000.01 at 24 (a PS-X EXE
// header and one sector of text).
std::vector<uint8_t> tiny_boot_disc();

}  // namespace zendrel_fuzz
