// The start-up as a test program: the same start-up routine the product's
// main calls, with a test BIOS backend and the launcher's message boxes and
// file chooser scripted through files in the working folder.
//   ZTEST_ROM          the test backend's ROM (its size and CRC-32 name the backend)
//   ZTEST_ROM_BUNDLED  "1": the test backend is the built-in one
//   ZTEST_BUILD_LIMIT_MS  the BIOS module build's time limit
// boxes.txt receives every message box; picks.txt holds the chooser's answers,
// one path per line ("CANCEL" or the end of the file cancels).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/launcher/launcher.h"
#include "host/startup/startup.h"
#include "platform/checksum.h"
#include "runtime/dispatch/bios_module.h"
#include "runtime/dispatch/bios_registry.h"

namespace {

PsxBiosImage g_image = {0, 0, 0, 0, 0, 0, 0, 0, "", "TESTROM", 0};

void test_dispatch(CPUState* ctx, u32) { ctx->pc = 0; }  // the guest loop ends at once
void test_dispatch_call(CPUState* ctx, u32, u32) { ctx->pc = 0; }
const PsxBiosBackend g_backend = {&g_image, test_dispatch, test_dispatch_call, nullptr, 0, nullptr, 0};

bool record_box(uint32_t flags, const char* title, const char* message) {
    std::ofstream out("boxes.txt", std::ios::app | std::ios::binary);
    out << "box " << flags << " [" << title << "]\n" << message << "\n--\n";
    return true;
}

PlatformFileChoice scripted_choice(const std::string& title, const std::vector<PlatformFileFilter>&,
                                   std::string* path) {
    static size_t next = 0;
    std::ifstream in("picks.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    {
        std::ofstream log("chooser.txt", std::ios::app);
        log << title << "\n";
    }
    if (next >= lines.size() || lines[next] == "CANCEL") {
        ++next;
        return PlatformFileChoice::cancelled;
    }
    *path = lines[next++];
    return PlatformFileChoice::chosen;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* rom = std::getenv("ZTEST_ROM")) {
        std::ifstream in(rom, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        g_image.size = (u32)bytes.size();
        g_image.crc32 = crc32_compute(bytes.data(), bytes.size());
        const char* bundled = std::getenv("ZTEST_ROM_BUNDLED");
        g_image.bundled = bundled && bundled[0] == '1';
        psx_bios_register(&g_backend);
    }
    if (const char* limit = std::getenv("ZTEST_BUILD_LIMIT_MS"))
        psx_bios_module_set_build_limit((uint32_t)std::atoi(limit), 1000);
    launcher_set_services({record_box, scripted_choice});
    return SDL_main(argc, argv);
}
