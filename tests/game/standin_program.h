// The program as the stand-in disc's process tests start it: a copy in the
// test's folder with the built-in BIOS image beside it, so that its
// diagnostics folder is the test's own.
#pragma once

#include <filesystem>

namespace game_test {

inline std::filesystem::path program_in(const std::filesystem::path& folder, const std::filesystem::path& built) {
    const std::filesystem::path program = folder / "zendrel";
    std::filesystem::copy_file(built, program, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(folder / "bios");
    std::filesystem::copy_file(ZENDREL_OPENBIOS_IMAGE, folder / "bios" / "openbios.bin",
                               std::filesystem::copy_options::overwrite_existing);
    return program;
}

}  // namespace game_test
