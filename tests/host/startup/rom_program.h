// The start-up run in a child process with a test BIOS backend whose 512 KiB
// ROM carries a cross-compiled guest program: the backend's reset loads the
// program and runs it with a return address of its own, so that its return
// ends the guest loop as a finish (or, when asked, with a return address of 0,
// as a program that returns to address 0).
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace startup_test {

// Where the guest program leaves its result block (physical RAM address);
// run_startup saves its first 256 bytes as result.bin.
constexpr unsigned kResultBlock = 0x000F0000;

// Writes folder/rom.bin: zeros with the PS-X EXE at offset 0x10000; the
// backend's image record takes the ROM's CRC.
// The program is entered with ra = 0 at the top level (in this process, from
// now on): its return is a guest return to address 0.
void rom_program_return_to_zero(bool on);

std::filesystem::path write_rom_with_program(const std::filesystem::path& folder, const std::string& exe_path);

// In a child process: the program's start-up routine on the ROM's backend in
// `folder`, standard streams into stdout.txt and stderr.txt, the result block
// saved after the run, then `after` (when given); exits with the routine's code.
[[noreturn]] void run_startup(const std::filesystem::path& folder, std::vector<std::string> args,
                              const std::vector<std::pair<const char*, const char*>>& env = {},
                              void (*after)() = nullptr);

}  // namespace startup_test
