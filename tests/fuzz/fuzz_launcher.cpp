// The launcher's readers of files beside the executable, one target each
// (ZENDREL_FUZZ_READER): 0 the remembered choices "disc.cfg" and "bios.cfg"
// (read_cached_path; the first byte picks the file), 1 the text guard's
// reference (arm_text_image_guard: the first byte picks the SYSTEM.CNF of a
// disc or a local PS-X EXE), 2 the BIOS module files (the first byte picks
// the toolchain's compiler.txt, a cached module's SHA-256 side file, a line
// of the toolchain's output, or a BIOS image the user picked), 3 the text
// guard's reading of a disc whose own sectors are the input (a cooked image:
// its volume descriptor, path table, directories, SYSTEM.CNF and executable
// as the console's start-up reads them).
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "devices/disc/iso_reader.h"
#include "host/launcher/launcher.h"
#include "host/services/host_services.h"
#include "platform/checksum.h"
#include "runtime/dispatch/bios_module.h"

using namespace zendrel_fuzz;
namespace fs = std::filesystem;

namespace {

enum Reader { kCachedPath, kTextGuard, kBiosModule, kTextGuardDisc };
constexpr Reader kReader = Reader(ZENDREL_FUZZ_READER);

std::vector<uint8_t> with_mode(uint8_t mode, const std::string& s) {
    std::vector<uint8_t> b{mode};
    b.insert(b.end(), s.begin(), s.end());
    return b;
}

// Sets a 32-bit both-byte-order field of an ISO image.
void put_both(uint8_t* p, uint32_t v);

// The guard's disc seeds, each checked to reach the branch it is made for.
std::vector<std::vector<uint8_t>> disc_seeds() {
    const std::vector<uint8_t> good = tiny_boot_disc();
    auto changed = [&good](size_t at, uint32_t v) {
        std::vector<uint8_t> d = good;
        put_both(&d[at], v);
        return d;
    };
    std::vector<uint8_t> le_table = good;  // the path table's (little-endian only) sector outside
    for (int i = 0; i < 4; ++i) le_table[16 * 2048 + 140 + size_t(i)] = uint8_t(0x00100000u >> (8 * i));
    std::vector<uint8_t> blank = good;
    std::fill_n(blank.begin() + 16 * 2048, 2048, uint8_t(0));
    const std::vector<uint8_t> cut(good.begin(), good.begin() + 20 * 2048);
    struct Seed {
        const char* name;
        std::vector<uint8_t> disc;
        bool (*reaches)(PS1::ISOReader&);
    } made[] = {
        {"good", good, [](PS1::ISOReader& r) { PS1::ISOFileEntry e; return r.FindFile("SLUS_000.01", e); }},
        {"root outside", changed(16 * 2048 + 156 + 2, 0x00100000u),
         [](PS1::ISOReader& r) { return !r.GetVolumeWarning().empty(); }},
        {"root of size 0", changed(16 * 2048 + 156 + 10, 0),
         [](PS1::ISOReader& r) { return !r.GetVolumeWarning().empty(); }},
        {"path table outside", le_table, [](PS1::ISOReader& r) { return !r.GetPathTableError().empty(); }},
        {"boot file missing", tiny_iso(),
         [](PS1::ISOReader& r) { PS1::ISOFileEntry e; return r.FindFile("SYSTEM.CNF", e) && !r.FindFile("SLUS_000.01", e); }},
        {"blank sector 16", blank, [](PS1::ISOReader& r) { return !r.GetVolumeError().empty(); }},
        {"cut short", cut, [](PS1::ISOReader& r) { return !r.GetCutWarning().empty(); }},
    };
    std::vector<std::vector<uint8_t>> out;
    for (const Seed& seed : made) {
        PS1::ISOReader r;
        if (!r.Open(put_file("seed.iso", seed.disc.data(), seed.disc.size())) || !seed.reaches(r)) {
            std::fprintf(stderr, "fuzz_text_guard_disc: seed check failed: %s\n", seed.name);
            std::_Exit(3);
        }
        out.push_back(seed.disc);
    }
    return out;
}

std::vector<std::vector<uint8_t>> seeds() {
    switch (kReader) {
        case kTextGuardDisc:
            return disc_seeds();
        case kCachedPath:
            return {with_mode(0, "discs/game.cue\n"), with_mode(1, "/abs/bios/scph1001.bin\r\n"),
                    with_mode(0, "../up/one.chd"), with_mode(1, std::string(9000, 'p') + "\n")};
        case kTextGuard: {
            std::vector<uint8_t> exe(2048 + 64, 0);
            std::memcpy(exe.data(), "PS-X EXE", 8);
            std::vector<uint8_t> local{1};
            local.insert(local.end(), exe.begin(), exe.end());
            return {with_mode(0, "BOOT = cdrom:\\FILE.BIN;1\r\nTCB = 4\r\n"),
                    with_mode(0, "BOOT=cdrom:/DATA/FILE.BIN;1\n"),
                    with_mode(2, "BOOT = CDROM:\\\\" + std::string(80, 'N') + ";1\r\n"), local};
        }
        case kBiosModule:
            return {with_mode(0, "/bin/sh  \r\n"), with_mode(1, std::string(64, 'a') + "\n"),
                    // The digest of the cached file: it matches, and the file is then refused as a library.
                    with_mode(1, "f6bb034ecdd65239971cf2fbc49cb6ecef0dc0a192e40c2884e68e3346503e69\n"),
                    with_mode(2, "compile: unit 3 of 9\r\n"), with_mode(2, "PSX_BIOS_MODULE_PUBLISHED"), with_mode(3, "\x01\x02\x03\x04")};
    }
    return {};
}

// `size` bytes whose last four make the CRC-32 `crc` (a known image's identity).
std::vector<uint8_t> image_with_crc(size_t size, uint32_t crc) {
    std::vector<uint8_t> b(size);
    for (size_t i = 0; i < size; ++i) b[i] = uint8_t(i * 13 + (i >> 9));
    uint32_t table[256];
    uint8_t by_top[256];
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
        by_top[c >> 24] = uint8_t(i);
    }
    const uint32_t state = crc32_update(0xFFFFFFFFu, b.data(), size - 4);
    uint32_t reg = crc ^ 0xFFFFFFFFu;
    for (int k = 0; k < 4; ++k) {
        const uint8_t idx = by_top[reg >> 24];
        reg = ((reg ^ table[idx]) << 8) | idx;
    }
    const uint32_t patch = reg ^ state;
    for (int k = 0; k < 4; ++k) b[size - 4 + k] = uint8_t(patch >> (8 * k));
    return b;
}

std::string g_argv0, g_bios, g_module;

// Sets a directory record's size field (both byte orders) in an ISO image.
void put_both(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = uint8_t(v >> (8 * i));
        p[7 - i] = uint8_t(v >> (8 * i));
    }
}

void text_guard(const uint8_t* data, size_t size) {
    if (data[0] & 1) {
        // A local executable, no disc.
        arm_text_image_guard(put_file("game.exe", data + 1, size - 1), 0x80010000u, "");
        return;
    }
    // A disc whose SYSTEM.CNF holds the input (up to its one sector).
    std::vector<uint8_t> iso = tiny_iso();
    const size_t n = std::min<size_t>(size - 1, 2048);
    uint8_t* root = &iso[18 * 2048];
    uint8_t* name = static_cast<uint8_t*>(::memmem(root, 2048, "SYSTEM.CNF;1", 12));
    if (!name) std::abort();
    put_both(name - 33 + 10, uint32_t(n));
    std::memset(&iso[20 * 2048], 0, 2048);
    std::memcpy(&iso[20 * 2048], data + 1, n);
    const std::string disc = put_file("disc.iso", iso.data(), iso.size());
    arm_text_image_guard(data[0] & 2 ? "" : scratch_dir() + "/missing.exe", 0x80010000u, disc);
}

void on_progress(void*, float, const char* text) { (void)std::strlen(text); }

void bios_module(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
        case 0:
            put_file("overlay_toolchain/compiler.txt", data + 1, size - 1);
            (void)psx_bios_module_supported(scratch_dir().c_str());
            break;
        case 1: {
            // A cached module with its side file; a digest that does not match
            // (or a module that does not load) sends it for a rebuild, which
            // is not allowed here.
            put_file(g_module.substr(scratch_dir().size() + 1), "not a library");
            put_file(g_module.substr(scratch_dir().size() + 1) + ".sha256", data + 1, size - 1);
            char error[256];
            (void)psx_bios_module_acquire(g_bios.c_str(), scratch_dir().c_str(), 0, error, sizeof error);
            break;
        }
        case 3: {
            // A BIOS image as the user picks it: identified by size and CRC-32.
            const std::string path = put_file("picked.bin", data + 1, size - 1);
            uint32_t crc = 0;
            uint64_t length = 0;
            (void)bios_backend_for_file(path, &crc, &length);
            (void)psx_bios_module_is_cached(path.c_str(), scratch_dir().c_str());
            break;
        }
        default:
            psx_bios_module_set_progress(data[0] & 4 ? on_progress : nullptr, nullptr);
            (void)psx_bios_module_report_line(body.c_str());
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    const std::string dir = scratch_dir();
    g_argv0 = dir + "/zendrel";
    put_file("zendrel", std::string("program"));
    if (kReader == kBiosModule) {
        fs::create_directories(fs::path(dir) / "overlay_toolchain" / "python");
        put_file("overlay_toolchain/python/python", std::string("#"));
        put_file("overlay_toolchain/bios_module_build.py", std::string("#"));
        put_file("overlay_toolchain/quillomar-bios", std::string("#"));
        const std::vector<uint8_t> bios = image_with_crc(0x80000, psx_known_bios_images[3].crc32);
        g_bios = put_file("bios.bin", bios.data(), bios.size());
        char path[1400];
        if (!psx_bios_module_cache_path(dir.c_str(), psx_known_bios_images[3].id, psx_known_bios_images[3].crc32, path,
                                        sizeof path))
            std::abort();
        g_module = path;
        fs::create_directories(fs::path(g_module).parent_path());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    switch (kReader) {
        case kCachedPath: {
            const char* name = data[0] & 1 ? "bios.cfg" : "disc.cfg";
            put_file(name, data + 1, size - 1);
            const fs::path p = read_cached_path(g_argv0.c_str(), name);
            (void)p.string().size();
            break;
        }
        case kTextGuard:
            text_guard(data, size);
            break;
        case kBiosModule:
            bios_module(data, size);
            break;
        case kTextGuardDisc:
            // The disc is the input; the configured executable is not on it.
            arm_text_image_guard(scratch_dir() + "/missing.exe", 0x80010000u, put_file("disc.iso", data, size));
            break;
    }
    return 0;
}
