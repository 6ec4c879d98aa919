// A work folder of the running test process: "<build folder>/work/<name>-<pid>",
// made if missing, so that two runs of one test (in one build or at once)
// never write into the same folder.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace test_folders {

inline std::filesystem::path process_folder(const std::string& build_folder, const std::string& name) {
    const std::filesystem::path folder =
        std::filesystem::path(build_folder) / "work" / (name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace test_folders
