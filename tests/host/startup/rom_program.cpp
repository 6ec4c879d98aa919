#include "rom_program.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "host/startup/startup.h"
#include "platform/checksum.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/diagnostics/bios_hle.h"
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/gte/gte.h"
#include "runtime/memory/memory.h"
#include "startup_test_util.h"

namespace startup_test {

namespace {

constexpr u32 kExeOffset = 0x10000;  // where the ROM keeps the guest program
// The program's return address: its return there ends the run as a finish
// (the guest loop escapes, as a run ended by the host does). The dispatcher
// offers every target to the high-level hook first; the one installed here
// takes this address and hands every other on as the dispatcher would.
constexpr u32 kFinish = 0xBFC0FFF0u;
bool g_return_to_zero = false;
PsxBiosHleHook g_next_hook = nullptr;

int finish_hook(CPUState* ctx, u32 phys) {
    if (phys == (kFinish & 0x1FFFFFFFu)) {
        ctx->pc = 0;
        psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
    }
    if (!g_next_hook || (g_next_hook == &bios_hle_dispatch && psx_bios_hle_passes_over(phys))) return 0;
    return g_next_hook(ctx, phys);
}

PsxBiosImage g_road_image = {0, 0, 0, 0, 0, 0x80000, 0, 0, "", "TESTROAD", 0};

u32 le32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

void start_rom_program(CPUState* ctx) {
    const u8* rom = memory_get_bios_rom_ptr();
    const u8* exe = rom + kExeOffset;
    const u32 entry = le32(exe + 0x10), text = le32(exe + 0x18), size = le32(exe + 0x1C);
    if (std::memcmp(exe, "PS-X EXE", 8) != 0 || size > 0x80000 - kExeOffset - 0x800) {
        ctx->pc = 0;
        return;
    }
    std::memcpy(g_psx_ram + (text & 0x1FFFFFu), exe + 0x800, size);
    ctx->gpr[29] = 0x801FFF00u;
    ctx->gpr[31] = g_return_to_zero ? 0 : kFinish;
    ctx->pc = entry;
    // The GTE registers in the form a state load leaves them (LZCR of LZCS 0
    // is 32), as a BIOS that sets up the GTE would.
    gte_canonicalize_cpu_state(ctx);
    ctx->gte_data[31] = 32;
}

void road_dispatch(CPUState* ctx, u32 target) {
    // The start-up sets its hook before the guest's first dispatch.
    if (g_psx_bios_hle_hook != finish_hook) {
        g_next_hook = g_psx_bios_hle_hook;
        g_psx_bios_hle_hook = finish_hook;
    }
    if ((target & 0x1FFFFFFFu) == 0x1FC00000u) {
        start_rom_program(ctx);
        if (ctx->pc == 0) return;
        target = ctx->pc;
    }
    psx_dispatch_impl(ctx, target, 0);
}
void road_dispatch_call(CPUState* ctx, u32 target, u32 ret) { psx_dispatch_impl(ctx, target, ret); }
const PsxBiosBackend g_road_backend = {&g_road_image, road_dispatch, road_dispatch_call, nullptr, 0, nullptr, 0};

}  // namespace

void rom_program_return_to_zero(bool on) { g_return_to_zero = on; }

fs::path write_rom_with_program(const fs::path& folder, const std::string& exe_path) {
    std::vector<unsigned char> rom(0x80000, 0);
    const std::vector<unsigned char> exe = read_bytes(exe_path);
    EXPECT_GT(exe.size(), 0x800u);
    EXPECT_LE(exe.size(), rom.size() - kExeOffset);
    std::copy(exe.begin(), exe.end(), rom.begin() + kExeOffset);
    const fs::path p = folder / "rom.bin";
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(rom.data()), (std::streamsize)rom.size());
    g_road_image.crc32 = crc32_compute(rom.data(), rom.size());
    return p;
}

void run_startup(const fs::path& folder, std::vector<std::string> args,
                 const std::vector<std::pair<const char*, const char*>>& env, void (*after)()) {
    if (chdir(folder.c_str()) != 0) std::_Exit(90);
    for (const auto& [name, value] : env) setenv(name, value, 1);
    std::freopen("stdout.txt", "w", stdout);
    std::freopen("stderr.txt", "w", stderr);
    psx_bios_register(&g_road_backend);
    args.insert(args.begin(), "zendrel");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = SDL_main((int)args.size(), argv.data());
    std::ofstream("result.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(g_psx_ram + kResultBlock), 256);
    if (after) after();
    std::fflush(stdout);
    std::exit(rc);
}

}  // namespace startup_test
