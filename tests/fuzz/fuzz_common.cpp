/*
 * Gives the fuzz targets real files to open and builds small disc images in memory. Files go below
 * one folder that scratch_dir makes on first use and keeps in g_dir. The image builders are
 * layered: put_both fills number fields, dir_record assembles directory records from them,
 * tiny_iso lays out the sectors, and tiny_boot_disc extends that result. write_seeds_if_asked
 * either returns without effect or ends the process.
 */
#include "fuzz_common.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace zendrel_fuzz {

namespace {

// Empty until scratch_dir has made the folder; write_seeds_if_asked relies on that to know whether
// there is one to remove.
std::string g_dir;

void remove_dir() {
    // With an error_code a filesystem error does not throw, which inside an exit handler would
    // terminate the process.
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
}

void put_both(uint8_t* p, uint32_t v) {  // ISO9660 both-endian 32-bit field
    // Little-endian in bytes 0 to 3, big-endian in 4 to 7: 2048 gives 00 08 00 00, then 00 00 08
    // 00.
    for (int i = 0; i < 4; ++i) {
        p[i] = uint8_t(v >> (8 * i));
        p[7 - i] = uint8_t(v >> (8 * i));
    }
}

// One directory record at `p`; returns its length.
size_t dir_record(uint8_t* p, uint32_t lba, uint32_t size, bool dir, const char* name, size_t name_len) {
    // 33 fixed bytes plus the name, rounded up to even: a 1-byte name gives 34, DATA 38,
    // SYSTEM.CNF;1 46.
    const size_t len = (33 + name_len + 1) & ~size_t(1);
    p[0] = uint8_t(len);
    put_both(p + 2, lba);
    put_both(p + 10, size);
    p[25] = dir ? 2 : 0;
    p[28] = 1;
    p[32] = uint8_t(name_len);
    std::memcpy(p + 33, name, name_len);
    return len;
}

}  // namespace

const std::string& scratch_dir() {
    if (g_dir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/zendrel-fuzz-XXXXXX";
        // mkdtemp replaces the X's in place, so templ then holds the real path.
        if (!mkdtemp(templ.data())) std::abort();
        g_dir = templ;
        std::atexit(remove_dir);
    }
    return g_dir;
}

std::string put_file(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratch_dir() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

std::string put_file(const std::string& name, const std::string& text) {
    return put_file(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void write_seeds_if_asked(std::vector<std::vector<uint8_t>> (*make)()) {
    const char* out = std::getenv("ZENDREL_FUZZ_SEED_OUT");
    if (!out || !*out) return;
    std::filesystem::create_directories(out);
    const auto seeds = make();
    for (size_t i = 0; i < seeds.size(); ++i) {
        const std::string path = std::string(out) + "/seed-" + std::to_string(i);
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
        // Closed before the test, so a failure to flush the last buffered bytes is caught too.
        f.close();
        if (!f) {
            std::fprintf(stderr, "fuzz: seed check failed: %s could not be written\n", path.c_str());
            std::_Exit(3);
        }
    }
    // Ends at once with 0, the status the fuzz script demands of a writer:
    // libFuzzer takes a plain exit from inside a fuzz callback (where some
    // targets write their seeds) for a fault of the target.
    if (!g_dir.empty()) remove_dir();
    // _Exit runs no atexit handlers and need not flush streams, so both are done by hand first.
    std::fflush(nullptr);
    std::_Exit(0);
}

std::vector<uint8_t> tiny_iso(uint32_t sectors) {
    // The path table in sector 23 is the last structure placed.
    if (sectors < 24) sectors = 24;
    std::vector<uint8_t> img(size_t(sectors) * 2048, 0);
    uint8_t* pvd = &img[16 * 2048];
    pvd[0] = 1;
    std::memcpy(pvd + 1, "CD001", 5);
    pvd[6] = 1;
    std::memset(pvd + 40, ' ', 32);
    std::memcpy(pvd + 40, "FUZZ_SEED", 9);
    put_both(pvd + 80, sectors);
    dir_record(pvd + 156, 18, 2048, true, "\0", 1);
    uint8_t* term = &img[17 * 2048];
    term[0] = 255;
    std::memcpy(term + 1, "CD001", 5);

    uint8_t* root = &img[18 * 2048];
    size_t off = 0;
    // The names \0 and \1 stand for the folder itself and its parent; the root is its own parent,
    // so both point to 18.
    off += dir_record(root + off, 18, 2048, true, "\0", 1);
    off += dir_record(root + off, 18, 2048, true, "\1", 1);
    off += dir_record(root + off, 19, 2048, true, "DATA", 4);
    const char cnf[] = "BOOT = cdrom:\\SLUS_000.01;1\r\nTCB = 4\r\n";
    off += dir_record(root + off, 20, sizeof cnf - 1, false, "SYSTEM.CNF;1", 12);
    std::memcpy(&img[20 * 2048], cnf, sizeof cnf - 1);

    uint8_t* data = &img[19 * 2048];
    off = 0;
    off += dir_record(data + off, 19, 2048, true, "\0", 1);
    off += dir_record(data + off, 18, 2048, true, "\1", 1);
    // 3000 bytes fill sector 21 and part of 22, clear of the table at 23.
    off += dir_record(data + off, 21, 3000, false, "FILE.BIN;1", 10);
    for (size_t i = 0; i < 3000; ++i) img[21 * 2048 + i] = uint8_t(i * 7);

    // The type-L path table at 23, as the console's start-up reads it: the
    // root (18), then DATA (19) under it.
    uint8_t* table = &img[23 * 2048];
    const uint8_t entries[] = {1, 0, 18, 0, 0, 0, 1, 0, 0, 0,  // the root: identifier 0, padded
                               4, 0, 19, 0, 0, 0, 1, 0, 'D', 'A', 'T', 'A'};
    std::memcpy(table, entries, sizeof entries);
    put_both(pvd + 132, sizeof entries);
    // This field is little-endian only, so put_both does not fit.
    for (int i = 0; i < 4; ++i) pvd[140 + i] = uint8_t(23u >> (8 * i));
    return img;
}

std::vector<uint8_t> tiny_boot_disc() {
    std::vector<uint8_t> img = tiny_iso(28);
    // SLUS_000.01 at 24: a PS-X EXE header loading one sector of text.
    uint8_t* exe = &img[24 * 2048];
    std::memcpy(exe, "PS-X EXE", 8);
    const uint32_t words[][2] = {{0x10, 0x80010000u}, {0x18, 0x80010000u}, {0x1C, 0x800u}};
    for (const auto& w : words)
        for (int i = 0; i < 4; ++i) exe[w[0] + uint32_t(i)] = uint8_t(w[1] >> (8 * i));
    for (size_t i = 0; i < 2048; ++i) exe[2048 + i] = uint8_t(i * 3 + 1);
    uint8_t* root = &img[18 * 2048];
    // Record lengths lead to the first zero byte, where tiny_iso's records end: 34 + 34 + 38 + 46
    // = 152.
    size_t off = 0;
    while (root[off] != 0) off += root[off];
    // 4096 bytes are the header sector and the text sector.
    dir_record(root + off, 24, 4096, false, "SLUS_000.01;1", 13);
    return img;
}

}  // namespace zendrel_fuzz
