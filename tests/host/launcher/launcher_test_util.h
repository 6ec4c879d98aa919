// Helpers of the launcher tests: private work folders, files, disc images,
// executables, BIOS images with a chosen CRC-32, and start-up runs of the
// probe program from a work folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace launcher_test {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// A fresh folder below the test binary's folder, named after the running test.
fs::path work_folder();

std::string read_text(const fs::path& p);
void write_text(const fs::path& p, const std::string& text);
void write_bytes(const fs::path& p, const Bytes& bytes);

// The game text the tests' translation set was made from, and a PS-X EXE
// carrying `text` at 0x80010000.
Bytes game_text();
Bytes psx_exe(const Bytes& text);

// `size` bytes of a pattern whose last four bytes make the CRC-32 `crc`.
Bytes image_with_crc(size_t size, uint32_t crc, unsigned char seed);

// An ISO9660 image holding the files (name -> bytes) in its root.
fs::path make_iso(const fs::path& folder, const std::string& name, const std::map<std::string, Bytes>& files);
// A raw BIN/CUE image (OUT.cue and OUT.bin) of an ISO's sectors.
fs::path make_bin_cue(const fs::path& iso, const fs::path& cue);

struct RunResult {
    int exit_code = -1;
    std::string output;  // standard output and standard error, interleaved
    std::string boxes;   // every message box shown
};
// Runs the probe program as "<folder>/zendrel" (a hard link) with `folder`
// as its working folder.
RunResult run_probe(const fs::path& folder, const std::vector<std::string>& args,
                    std::vector<std::pair<std::string, std::string>> env = {});

size_t count(const std::string& text, const std::string& what);

// The program folder the build `build` makes, copied to `to` as a user copies
// it: `binary` as the program "zendrel", the built-in BIOS, the assets and the
// game's description with its root marker.
void copy_program_folder(const fs::path& build, const fs::path& binary, const fs::path& to);

// A stand-in BIOS toolchain in <root>/overlay_toolchain whose interpreter is a
// shell script: it appends its arguments to <root>/builds.txt, prints the
// progress prefixes and then, by `behaviour`: "good" copies the test-built
// module to --out; "hang" sleeps; "fail" exits 3; "silent" writes nothing; "long" prints one line of 2000
// characters and exits 3.
// `with_tcc` adds the bundled tcc.
void make_toolchain(const fs::path& root, const std::string& behaviour, bool with_tcc = true);

}  // namespace launcher_test
