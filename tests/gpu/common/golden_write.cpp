// The update command's sink: writes each golden image (temp file, then
// rename) and a PNG of it made by gpu_vram_png beside it.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "tests/gpu/common/golden.h"

// Replaces a golden image with the picture just drawn, then runs the PNG tool on the stored file
// and waits for it. Each step needs the one before it, so a failed write, rename or spawn ends the
// call.
extern char** environ;

std::string golden_path(const std::string& name) {
    return std::string(ZENDREL_SOURCE_DIR) + "/tests/fixtures/gpu/" + name + ".vram";
}

// Until the rename, the old image stays untouched under its own name. Only the low 16 bits of w
// and h reach the header.
void golden_check(const std::string& name, int w, int h, const std::vector<uint16_t>& px) {
    const std::string path = golden_path(name), tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary);
        const uint8_t head[8] = {'Z', 'V', 'R', '1', static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
                                 static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8)};
        f.write(reinterpret_cast<const char*>(head), 8);
        for (uint16_t p : px) {
            const char b[2] = {static_cast<char>(p & 0xFF), static_cast<char>(p >> 8)};
            f.write(b, 2);
        }
        // Pushes buffered bytes out so that a failed write shows in good(); the enclosing block
        // then closes the file before the rename.
        f.flush();
        ASSERT_TRUE(f.good()) << "cannot write " << tmp;
    }
    ASSERT_EQ(std::rename(tmp.c_str(), path.c_str()), 0) << path;
    // Drops the five characters of ".vram".
    const std::string png = path.substr(0, path.size() - 5) + ".png";
    const std::string tool = ZENDREL_VRAM_PNG, scale = w > 256 ? "1" : "4";
    char* argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>(path.c_str()), const_cast<char*>(png.c_str()),
                    const_cast<char*>(scale.c_str()), nullptr};
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv, environ), 0) << tool;
    int status = 0;
    // Waits for the child, so its exit status can be tested and the PNG step is over before the
    // next image.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "gpu_vram_png failed for " << path;
    std::printf("wrote %s and %s\n", path.c_str(), png.c_str());
}
