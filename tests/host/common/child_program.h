// Runs a program as a child process for the host tests: an argument vector (no
// shell), a working folder and extra environment; standard output and standard
// error are collected together.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace host_test {

// Returns the exit code (-1 when it could not be read); throws when the program
// cannot be started.
int run_child(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& folder,
              std::string* output, const std::vector<std::pair<std::string, std::string>>& env = {});

}  // namespace host_test
