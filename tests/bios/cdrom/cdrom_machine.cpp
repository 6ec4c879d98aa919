/*
 * Builds a small ISO once per process and runs lists of BIOS calls against a copy of it in guest
 * RAM. The file list feeds the image builder, and the image bytes feed start(), which must come
 * before other driver calls because it places the disc, fills the control block and has the driver
 * registered and initialised. After that, run() passes calls in and collects their results, while
 * the remaining readers decode what the guest left in memory.
 */
#include "bios/cdrom/cdrom_machine.h"

#include <filesystem>
#include <fstream>

#include "devices/disc/disc_fixtures.h"

namespace bios_test {

namespace fs = std::filesystem;

const std::vector<DiscFile>& disc_files() {
    static const std::vector<DiscFile> files = [] {
        // ISO 9660 allows eight directory levels counting the root, so D7 sits on the limit and D8
        // one beyond it.
        std::vector<DiscFile> f = {
            {"SYSTEM.CNF", "BOOT = cdrom:\\MAIN.EXE;1\r\nTCB = 4\r\nEVENT = 10\r\nSTACK = 801FFF00\r\n"},
            {"D1/D2/D3/D4/D5/D6/D7/SEVEN.TXT", "seven levels down"},
            {"D1/D2/D3/D4/D5/D6/D7/D8/EIGHT.TXT", "eight levels down"},
        };
        std::string hundred;
        // Since 7 is odd, the 100 byte values are all different, and a byte copied from the wrong
        // offset shows up.
        for (int i = 0; i < 100; ++i) hundred.push_back((char)(i * 7 + 3));
        f.push_back({"HUNDRED.BIN", hundred});
        // Two sectors and a bit, each sector's bytes telling their sector apart.
        std::string big;
        // 4,396 bytes: sector 0 uses a to c, sector 1 d to f, and the last 300 bytes g to i.
        for (int i = 0; i < 2048 * 2 + 300; ++i) big.push_back((char)('a' + (i / 2048) * 3 + i % 3));
        f.push_back({"BIG.DAT", big});
        for (int i = 0; i < 45; ++i) {
            char n[16];
            std::snprintf(n, sizeof n, "F%02d.TXT", i);
            f.push_back({std::string("MANY/") + n, std::string("file ") + n});
        }
        // 38 names of 12 characters: the 40th record of LONG holds the last.
        for (int i = 0; i < 38; ++i) {
            char n[24];
            std::snprintf(n, sizeof n, "N00000%02d.TXT", i);
            f.push_back({std::string("LONG/") + n, std::string("long ") + n});
        }
        return f;
    }();
    return files;
}

const std::string& disc_iso_path() {
    static const std::string path = [] {
        const std::string root = disc_test::work_dir() + "/cdrom-files-root";
        for (const DiscFile& f : disc_files()) {
            const fs::path p = fs::path(root) / f.path;
            fs::create_directories(p.parent_path());
            // The temporary stream closes at the end of this statement, so the data is on disk
            // before xorriso reads it.
            std::ofstream(p, std::ios::binary) << f.data;
        }
        const std::string iso = disc_test::work_dir() + "/cdrom-files.iso";
        // Plain ISO 9660 records (no Rock Ridge), the eighth level where it is.
        if (!disc_test::run({ZENDREL_XORRISO, "-report_about", "SORRY", "-rockridge", "off", "-joliet", "off",
                             "-outdev", "stdio:" + iso, "-volid", "CDROM_FILES", "-map", root, "/", "-commit"}))
            throw std::runtime_error("xorriso failed");
        return iso;
    }();
    return path;
}

const std::vector<u8>& disc_iso() {
    static const std::vector<u8> bytes = disc_test::read_all(disc_iso_path());
    return bytes;
}

void CdromMachine::SetUp() { BiosMachine::SetUp(); }

void CdromMachine::start(u32 install) {
    const std::vector<u8>& iso = disc_iso();
    ASSERT_LE(iso.size(), 0xA0000u) << "the disc fits below the buffers";
    poke_bytes(kDisc, iso);
    set_ctl(0x00, install);
    set_ctl(0x04, kDisc);
    set_ctl(0x08, (u32)(iso.size() / 2048));
    // The word at 0x28 is the last of each 44-byte entry and receives the entry's own index, 0 to
    // 15.
    for (u32 n = 0; n < 16; ++n) poke32(kDesc + 44 * n + 0x28, n);
    const std::vector<Out> out = run({A(0x96), at(0xBFC02FB8u)});
    ASSERT_EQ(out[0].v0, 1u) << "registered";
    ASSERT_EQ(out[1].v0, 1u) << "initialised: the volume was read";
}

// Calls are packed as five words after the count, so call 1 starts at 0x80180018. Results are 32
// bytes apart, with the first three words read. The exit code is checked without returning early,
// so the caller gets one Out per call even on failure.
std::vector<CdromMachine::Out> CdromMachine::run(const std::vector<Call>& calls) {
    poke32(0x80180000u, (u32)calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        const u32 w[5] = {c.fn, c.a0, c.a1, c.a2, c.a3};
        for (u32 k = 0; k < 5; ++k) poke32(0x80180004u + 20 * (u32)i + 4 * k, w[k]);
    }
    EXPECT_EQ(run_program(GUEST_PROGRAM_BIOS_CDROM_DRIVER_EXE), 0x600Du);
    std::vector<Out> out;
    for (size_t i = 0; i < calls.size(); ++i) {
        const u32 r = 0x80190000u + 32 * (u32)i;
        out.push_back({ram32(r), ram32(r + 4), ram32(r + 8)});
    }
    return out;
}

// Pairs follow the count at 0x100; 127 of them fit before the seek count at 0x500.
std::vector<std::pair<u32, u32>> CdromMachine::reports() const {
    std::vector<std::pair<u32, u32>> out;
    for (u32 i = 0; i < ctl(0x100); ++i) out.push_back({ctl(0x104 + 8 * i), ctl(0x108 + 8 * i)});
    return out;
}

std::vector<u32> CdromMachine::seeks() const {
    std::vector<u32> out;
    for (u32 i = 0; i < ctl(0x500); ++i) out.push_back(ctl(0x504 + 4 * i));
    return out;
}

// Stops at the terminator or after 256 characters, so unterminated memory cannot run on.
std::string CdromMachine::guest_text(u32 a) const {
    std::string s;
    for (u8 c; (c = ram8(a)) != 0 && s.size() < 256; ++a) s.push_back((char)c);
    return s;
}

std::string CdromMachine::guest_bytes(u32 a, u32 n) const {
    std::string s;
    for (u32 i = 0; i < n; ++i) s.push_back((char)ram8(a + i));
    return s;
}

}  // namespace bios_test
