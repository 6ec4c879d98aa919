#pragma once
// Where the running program lives.

#include <string>

// Absolute path of the running program's own file, or "" when the system cannot tell.
std::string platform_executable_path();

// Folder of the running program: from its own file, else from argv0 (made absolute), else ".".
std::string platform_executable_dir(const char* argv0);
