// Helpers of the start-up tests: private work folders, running programs,
// reading files back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace startup_test {

namespace fs = std::filesystem;

// A fresh folder below the test binary's folder, named after the test and
// this process; removed at the process's exit when its tests passed.
fs::path work_folder(const std::string& name);

std::string read_text(const fs::path& p);
std::vector<unsigned char> read_bytes(const fs::path& p);
void write_text(const fs::path& p, const std::string& text);

// How often `what` stands in `text` (overlapping places counted).
size_t count(const std::string& text, const std::string& what);

// A box service for the launcher: each box is appended to boxes.txt in the
// working folder as "box FLAGS [TITLE]\nMESSAGE\n--\n".
bool record_box(uint32_t flags, const char* title, const char* message);

struct RunResult {
    int exit_code = -1;
    std::string output;  // standard output and standard error, interleaved
};
// Runs a program with an argument vector (no shell) in `folder`.
RunResult run_program(const std::string& program, const std::vector<std::string>& args, const fs::path& folder,
                      const std::vector<std::pair<std::string, std::string>>& env = {});

// An ISO9660 image with volume label `label` holding one small file.
fs::path make_iso(const fs::path& folder, const std::string& label);

}  // namespace startup_test
