// The CD-ROM device on the BIOS test machine: a disc made by xorriso at test
// time, placed in guest RAM behind drive doubles (tests/guest/bios/
// cdrom_driver.c) that stand in the A0 table for the kernel's CD-ROM calls,
// the CD-ROM device registered through A(96h) and initialised, and the file
// calls made from the MIPS driver through the vectors.
#pragma once

#include <string>
#include <vector>

#include "bios/bios_machine.h"

namespace bios_test {

// The test disc's folder tree and its files (contents by path).
struct DiscFile {
    std::string path;  // below the root, with '/' between components
    std::string data;
};
const std::vector<DiscFile>& disc_files();
// The ISO made from them (made once per process), and its bytes.
const std::string& disc_iso_path();
const std::vector<u8>& disc_iso();

class CdromMachine : public BiosMachine {
protected:
    // Guest addresses of the fixture.
    static constexpr u32 kDisc = 0x80020000u;     // the disc's logical sector 0
    static constexpr u32 kCtl = 0x80170000u;      // the doubles' control block
    static constexpr u32 kTexts = 0x80160000u;    // paths, 0x100 apart
    static constexpr u32 kBuffer = 0x800C0000u;   // read buffers
    static constexpr u32 kEntry = 0x800F0000u;    // directory-entry records
    static constexpr u32 kDesc = 0x6238, kErrno = 0x4BF0;

    void SetUp() override;
    // The disc placed, the doubles asked for, descriptors numbered, the
    // device registered and initialised (both results checked).
    void start(u32 install = 3);

    struct Call {
        u32 fn, a0 = 0, a1 = 0, a2 = 0, a3 = 0;
    };
    struct Out {
        u32 v0, errno_word, reports;
    };
    static Call B(u32 n, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0) { return {0xFE00B000u | n, a0, a1, a2, 0}; }
    static Call A(u32 n, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0) { return {0xFE00A000u | n, a0, a1, a2, 0}; }
    static Call at(u32 fn, u32 a0 = 0, u32 a1 = 0, u32 a2 = 0) { return {fn, a0, a1, a2, 0}; }
    static Call store(u32 address, u32 value) { return {0xFF000001u, address, value, 0, 0}; }
    // Runs the records in one run of the driver.
    std::vector<Out> run(const std::vector<Call>& calls);
    // A text at kTexts + 0x100 k.
    u32 text(u32 k, const std::string& s) {
        poke_text(kTexts + 0x100 * k, s);
        return kTexts + 0x100 * k;
    }
    u32 ctl(u32 off) const { return ram32(kCtl + off); }
    void set_ctl(u32 off, u32 v) { poke32(kCtl + off, v); }
    std::vector<std::pair<u32, u32>> reports() const;  // (class, code)
    std::vector<u32> seeks() const;                    // minute | second << 8 | frame << 16
    std::string guest_text(u32 a) const;
    std::string guest_bytes(u32 a, u32 n) const;
};

}  // namespace bios_test
