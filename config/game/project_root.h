// The project folder of a configuration file, against which its relative
// paths resolve, and the default output stem of the translator.
#pragma once

#include <filesystem>
#include <string>

namespace QuillomarV4 {

// The folder holding licenses/quillomar-LICENSE beside the file, else the first
// of the file's folder and its seven nearest ancestors that holds .gitignore,
// .git or CMakeLists.txt, else the file's own folder. Only queries the file system.
std::filesystem::path find_project_root(const std::filesystem::path& file);

// The file name without one ".bin" or (failing that) ".exe" ending, any case.
std::string derive_out_stem(const std::string& name);

}  // namespace QuillomarV4
