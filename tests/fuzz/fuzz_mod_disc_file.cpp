// The plug-in disc file walk over a small ISO whose root and DATA directory
// sectors are fuzzed, read through a committed plan with a user-data overlay:
// every read either fails with zeroed outputs or gives sizes the file walk can
// back, and never reads past the buffers it was given.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "fuzz_common.h"
#include "mods/psx_mod.h"
#include "mods/runtime/runtime_state.h"

using namespace zendrel_fuzz;
using namespace QuillomarV4;

namespace {

std::vector<std::vector<uint8_t>> seeds() {
    const std::vector<uint8_t> iso = tiny_iso();
    std::vector<uint8_t> seed(iso.begin() + 18 * 2048, iso.begin() + 20 * 2048);
    std::vector<std::vector<uint8_t>> out = {seed};
    seed[2048 + 68 + 32] = 40;  // a name running past its record
    out.push_back(seed);
    return out;
}

[[noreturn]] void fault(const char* what, const char* path) {
    std::fprintf(stderr, "fuzz_mod_disc_file: %s (%s)\n", what, path);
    std::abort();
}

bool ready = false;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    std::string error;
    if (!mod_runtime_initialize(std::filesystem::path(scratch_dir()) / "mods", "GAME", 0, "", &error)) return 0;
    const std::vector<uint8_t> iso = tiny_iso();
    state().source_disc_path = put_file("disc.iso", iso.data(), iso.size());
    ModResolution plan;
    plan.ok = true;
    plan.fingerprint = "fuzz";
    ModResolution::Overlay overlay;
    overlay.target = ModPatchTarget::disc_user;
    overlay.offset = 21ull * 2048 + 100;
    overlay.payload = std::make_shared<const std::vector<uint8_t>>(64, 0x5A);
    plan.overlays.push_back(overlay);
    ready = install_plan(plan, false, false, &error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!ready) return 0;
    std::vector<uint8_t> iso = tiny_iso();
    std::memcpy(&iso[18 * 2048], data, size < 4096 ? size : 4096);
    state().source_disc_path = put_file("disc.iso", iso.data(), iso.size());
    state().disc_overlay_disabled = false;
    static const char* const paths[] = {"SYSTEM.CNF", "DATA/FILE.BIN", "\\data\\file.bin", "DATA", "", "/"};
    static std::vector<uint8_t> buffer(1 << 16);
    for (const char* path : paths) {
        uint32_t lba = 1, file_size = 1, out_size = 1;
        const int found = psx_mod_disc_file_extent(path, &lba, &file_size);
        if (!found && (lba || file_size)) fault("failed extent left outputs", path);
        if (found && (file_size == 0 || file_size > 737280000)) fault("unreadable size accepted", path);
        const int read = psx_mod_read_disc_file(path, buffer.data(), (uint32_t)buffer.size(), &out_size);
        if (!read && out_size) fault("failed read left a size", path);
        if (read && (out_size != file_size || out_size > buffer.size())) fault("read size", path);
        std::vector<uint8_t> sectors;
        std::string error;
        uint32_t s_lba = 0, s_size = 0;
        if (mod_runtime_read_disc_file_sectors(path, 1 << 20, sectors, s_lba, s_size, &error)) {
            if (sectors.size() != (size_t(s_size) + 2047) / 2048 * 2048 || s_lba != lba) fault("sector vector", path);
        } else if (!sectors.empty() || error.rfind(std::string(path) + ": ", 0) != 0) {
            fault("failed sector read", path);
        }
    }
    return 0;
}
