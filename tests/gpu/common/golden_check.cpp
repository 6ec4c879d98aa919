// Compares a picture with its checked-in golden image; a missing, malformed
// or different image fails the test. Images are never written here.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/gpu/common/golden.h"

// Loads the stored picture for a name and compares it pixel by pixel with the one just drawn. A
// file that cannot be read in full at the expected size ends the check before any pixel is
// compared.
std::string golden_path(const std::string& name) {
    return std::string(ZENDREL_SOURCE_DIR) + "/tests/fixtures/gpu/" + name + ".vram";
}

namespace {
bool read_golden(const std::string& path, int w, int h, std::vector<uint16_t>& px) {
    std::ifstream f(path, std::ios::binary);
    uint8_t head[8];
    if (!f.read(reinterpret_cast<char*>(head), 8)) return false;
    if (std::string(reinterpret_cast<char*>(head), 4) != "ZVR1") return false;
    // The low byte comes first: a width of 320 is stored as 0x40, 0x01 and read back as 0x40 |
    // 0x100.
    if ((head[4] | head[5] << 8) != w || (head[6] | head[7] << 8) != h) return false;
    px.resize(static_cast<size_t>(w) * h);
    for (auto& p : px) {
        uint8_t b[2];
        if (!f.read(reinterpret_cast<char*>(b), 2)) return false;
        p = static_cast<uint16_t>(b[0] | b[1] << 8);
    }
    // Bytes left after the last pixel also make the file malformed.
    return f.peek() == std::char_traits<char>::eof();
}
}  // namespace

void golden_check(const std::string& name, int w, int h, const std::vector<uint16_t>& now) {
    const std::string path = golden_path(name);
    std::vector<uint16_t> want;
    ASSERT_TRUE(read_golden(path, w, h, want)) << "missing or malformed " << path
                                               << " (remake with ./build/tests/gpu/raster/gpu_golden_update, or"
                                               << " ./build/tests/game/game_gpu_golden_update for the game frames)";
    // Stops here on a size mismatch, since the loop indexes both vectors by the same i.
    ASSERT_EQ(want.size(), now.size());
    int differing = 0, first = -1;
    for (size_t i = 0; i < want.size(); ++i)
        if (want[i] != now[i]) {
            if (first < 0) first = static_cast<int>(i);
            ++differing;
        }
    // The message is built only on failure, when first is no longer -1; with w 320, index 650
    // prints as (10, 2).
    EXPECT_EQ(differing, 0) << name << ": first difference at (" << first % w << ", " << first / w << ")";
}
