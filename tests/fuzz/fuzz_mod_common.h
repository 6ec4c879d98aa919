// Seeds of the mod fuzz targets: the checked-in files under
// tests/fixtures/mods/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zendrel_fuzz {

inline std::vector<uint8_t> fixture_bytes(const std::string& relative) {
    std::ifstream in(std::filesystem::path(ZENDREL_SOURCE_DIR) / "tests" / "fixtures" / "mods" / relative,
                     std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace zendrel_fuzz
