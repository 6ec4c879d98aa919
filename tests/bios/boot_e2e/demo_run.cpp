#include "demo_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "gpu/gpu_display.h"
#include "gpu/gr_backend.h"
#include "host/startup/startup.h"
#include "mods/plugins/plugin_context.h"
#include "runtime/cpu/poll_loop.h"
#include "runtime/diagnostics/bios_hle.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/memory/memory.h"

namespace demo_test {
namespace {

unsigned g_frame_limit = 0, g_frames = 0;
bool g_saved = false;
int g_shell_skipped = 0;
uint8_t g_result[256];
std::vector<uint16_t> g_vram(1024 * 512);

void save_machine() {
    std::memcpy(g_result, g_psx_ram + kResult, sizeof g_result);
    // Through the renderer backend's read, so that a GPU renderer brings its
    // drawing into the CPU copy first.
    gr_vram_transfer_out(0, 0, 1024, 512, g_vram.data());
    // The boot skip's record of the shell call it passed, in the ring of kernel calls.
    const uint64_t seq = psx_hle_ring_seq();
    for (uint64_t n = seq > 16384 ? seq - 16384 : 0; n < seq; ++n)
        if (const PsxHleCall* c = psx_hle_ring_entry(n); c && c->handled == 2 && c->vector == 0x30000) ++g_shell_skipped;
    g_saved = true;
}

}  // namespace

uint32_t word_at(const std::vector<uint8_t>& b, uint32_t o) {
    if (o + 4 > b.size()) return 0xDEADBEEFu;
    return (uint32_t)b[o] | (uint32_t)b[o + 1] << 8 | (uint32_t)b[o + 2] << 16 | (uint32_t)b[o + 3] << 24;
}

uint32_t rom_glyph_address(const std::vector<uint8_t>& rom, uint32_t code) {
    auto half = [&](uint32_t kseg1) -> uint32_t {
        const uint32_t o = kseg1 - 0xBFC00000u;
        return o + 2 <= rom.size() ? (uint32_t)rom[o] | (uint32_t)rom[o + 1] << 8 : 0xFFFFu;
    };
    code &= 0xFFFFu;
    uint32_t base;
    if (code >= 0x8140u && code <= 0x84BEu)
        base = 0xBFC66000u;
    else if (code >= 0x889Fu && code <= 0x9872u)
        base = 0xBFC69D68u;
    else
        return 0xFFFFFFFFu;
    // The last entry whose first code is not above the code.
    const uint32_t table = 0xBFC0A1B8u;
    uint32_t entry = 1;
    while (entry < 200 && half(table + 4 * entry) <= code) ++entry;
    const uint32_t first = half(table + 4 * (entry - 1)), number = half(table + 4 * (entry - 1) + 2);
    return base + 30u * ((code - first + number) & 0xFFFFu);
}

std::vector<uint8_t> rom_glyph(const std::vector<uint8_t>& rom, uint32_t address) {
    const uint32_t o = address - 0xBFC00000u;
    if (o + 30 > rom.size()) return {};
    return std::vector<uint8_t>(rom.begin() + o, rom.begin() + o + 30);
}

uint32_t full_width_code(char c) {
    if (c >= 'A' && c <= 'Z') return 0x8260u + (uint32_t)(c - 'A');
    if (c >= '0' && c <= '9') return 0x824Fu + (uint32_t)(c - '0');
    return 0x8140u;
}

void run_demo(const fs::path& folder, std::vector<std::string> args, unsigned frame_limit) {
    if (chdir(folder.c_str()) != 0) std::_Exit(90);
    std::freopen("stdout.txt", "w", stdout);
    std::freopen("stderr.txt", "w", stderr);
    g_frame_limit = frame_limit;
    args.insert(args.begin(), "zendrel");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = SDL_main((int)args.size(), argv.data());
    if (!g_saved) save_machine();
    std::ofstream("result.bin", std::ios::binary).write(reinterpret_cast<const char*>(g_result), sizeof g_result);
    std::ofstream("vram.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(g_vram.data()), (std::streamsize)(g_vram.size() * sizeof(uint16_t)));
    std::ofstream("frames.txt") << g_frames << " " << g_shell_skipped << " " << g_psx_poll_loop_bulk_turns << "\n";
    std::fflush(stdout);
    std::exit(rc);
}

}  // namespace demo_test

// The mod runtime's vertical-blank entry, taken by these tests to end the run:
// at the first vertical blank after the verdict, or at the frame limit. The
// mod runtime's own work of the vertical blank runs first.
void mod_runtime_on_vblank() {
    using namespace demo_test;
    QuillomarV4::run_vblank_plugins();
    if (g_frame_limit == 0) return;
    ++g_frames;
    const bool verdict = std::memcmp(g_psx_ram + kResult + kVerdict, "\0\0\0\0", 4) != 0;
    if (!verdict && g_frames < g_frame_limit) return;
    g_frame_limit = 0;
    save_machine();
    psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
}
