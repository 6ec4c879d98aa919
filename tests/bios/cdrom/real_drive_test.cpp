// The CD-ROM device on the real drive: the kernel's CD-ROM driver (A(78h),
// A(7Ch), A(7Eh), A(95h), A(A2h), A(A3h)) and the CD-ROM controller with the
// test disc inserted, as an ISO made by xorriso, the same as a raw BIN/CUE
// made by mkdisc, and as a CHD made by chdman from that sheet. Only the
// report A(A1h) is logged by the driver program; the drive calls are the
// kernel's own.
#include <gtest/gtest.h>

#include "bios/cdrom/cdrom_machine.h"
#include "devices/cdrom/cdrom.h"
#include "devices/disc/disc_fixtures.h"

namespace bios_test {
namespace {

std::string file_data(const std::string& path) {
    for (const DiscFile& f : disc_files())
        if (f.path == path) return f.data;
    return {};
}

const std::string& disc_cue() {
    static const std::string cue = [] {
        const std::string out = disc_test::work_dir() + "/cdrom-files.cue";
        if (!disc_test::run({ZENDREL_MKDISC, out, "mode2:" + disc_iso_path()})) throw std::runtime_error("mkdisc");
        return out;
    }();
    return cue;
}

enum class Kind { Iso, BinCue, Chd };

std::string disc_path(Kind k) {
    switch (k) {
    case Kind::Iso: return disc_iso_path();
    case Kind::BinCue: return disc_cue();
    case Kind::Chd: return disc_test::chd_of(disc_cue(), "");
    }
    return {};
}

class RealDrive : public CdromMachine, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override {
        if (GetParam() == Kind::Chd && std::string(ZENDREL_CHDMAN).empty())
            GTEST_SKIP() << "chdman was not found (scripts/setup.sh installs it)";
        CdromMachine::SetUp();
        path_ = disc_path(GetParam());
        const char* roster[2] = {path_.c_str(), disc_iso_path().c_str()};
        cdrom_disc_roster_set(roster, 2, 0);
        cdrom_init(nullptr);
        cdrom_init(path_.c_str());
        ASSERT_EQ(cdrom_has_disc(), 1) << path_;
        set_ctl(0x00, 2);  // only the report is logged
        for (u32 n = 0; n < 16; ++n) poke32(kDesc + 44 * n + 0x28, n);
        const std::vector<Out> out = run({A(0x96), at(0xBFC02FB8u)});
        ASSERT_EQ(out[0].v0, 1u) << "registered";
        ASSERT_EQ(out[1].v0, 1u) << "initialised: the volume was read from the drive";
    }
    void TearDown() override {
        cdrom_disc_roster_set(nullptr, 0, 0);
        cdrom_init("/nonexistent/none.bin");
    }
    std::string path_;
};

TEST_P(RealDrive, OpensReadsAndListsThroughTheKernelDriver) {
    const std::string cnf = file_data("SYSTEM.CNF"), hundred = file_data("HUNDRED.BIN");
    const std::vector<Out> out = run({
        B(0x32, text(0, "cdrom:\\SYSTEM.CNF"), 1), B(0x34, 0, kBuffer, 2048),     // 0, 1
        B(0x32, text(1, "cdrom:\\system.cnf"), 1),                                 // 2
        B(0x32, text(2, "cdrom:\\HUNDRED.BIN"), 1), B(0x34, 2, kBuffer + 0x1000, 4096), B(0x34, 2, kBuffer, 2048),
        B(0x32, text(3, "cdrom:\\D1\\D2\\D3\\D4\\D5\\D6\\D7\\SEVEN.TXT"), 1),     // 6
        B(0x32, text(4, "cdrom:\\D1\\D2\\D3\\D4\\D5\\D6\\D7\\D8\\EIGHT.TXT"), 1),  // 7
        B(0x32, text(5, "cdrom:\\MANY\\F38.TXT"), 1),                              // 8
        B(0x42, text(6, "cdrom:\\MANY\\*"), kEntry), B(0x43, kEntry + 0x40),      // 9, 10
        B(0x42, text(7, "cdrom:"), kEntry + 0x80),                                 // 11
        B(0x34, 1, 0x8598, 2048),                                                  // 12: into the sector buffer
        B(0x33, 2, 100, 0), B(0x34, 2, kBuffer, 0),                                // 13, 14: at the size
    });
    EXPECT_EQ(out[0].v0, 0u);
    EXPECT_EQ(out[1].v0, cnf.size());
    EXPECT_EQ(guest_bytes(kBuffer, (u32)cnf.size()), cnf);
    EXPECT_EQ(out[2].v0, 1u);
    EXPECT_EQ(out[4].v0, 100u);
    EXPECT_EQ(guest_bytes(kBuffer + 0x1000, 100), hundred);
    EXPECT_EQ(out[5].v0, 0xFFFFFFFFu);
    EXPECT_EQ(out[5].errno_word, 22u);
    EXPECT_EQ(out[6].v0, 3u);
    EXPECT_EQ(out[7].errno_word, 2u) << "an eighth level";
    EXPECT_EQ(out[8].errno_word, 2u) << "the 41st record";
    EXPECT_EQ(guest_text(kEntry), "\x01");
    EXPECT_EQ(guest_text(kEntry + 0x40), "F00.TXT;1");
    EXPECT_EQ(guest_text(kEntry + 0x80), "\x01");
    EXPECT_EQ(out[12].v0, cnf.size());
    EXPECT_EQ(guest_bytes(0x8598, (u32)cnf.size()), cnf) << "a read into the sector buffer";
    EXPECT_EQ(out[14].v0, 0xFFFFFFFFu);
    EXPECT_EQ(out[14].errno_word, 22u) << "a position equal to the size";
    EXPECT_EQ(out[14].reports, 0u) << "no drive error on a good disc";
}

// Reads of BIG.DAT (4,396 bytes) in sizes around a sector at 0, 2,048 and its
// last sector, each after a seek there: a read of 0 bytes gives 0 with no
// drive report (the kernel's driver refuses a read of no sectors, and the
// sector reader takes that as complete), whole sectors arrive up to the file
// end, every other size fails with 22.
TEST_P(RealDrive, ReadsOfSizesAroundASectorThroughTheKernelDriver) {
    const std::string big = file_data("BIG.DAT");
    ASSERT_EQ(big.size(), 4396u);
    std::vector<Call> calls = {B(0x32, text(0, "cdrom:\\BIG.DAT"), 1)};
    const u32 positions[3] = {0, 2048, 4096}, sizes[5] = {0, 1, 2047, 2048, 2049};
    for (u32 p : positions)
        for (u32 n : sizes) {
            calls.push_back(B(0x33, 0, p, 0));
            calls.push_back(B(0x34, 0, kBuffer + 0x1000 * (p / 2048), n));
        }
    const std::vector<Out> out = run(calls);
    ASSERT_EQ(out[0].v0, 0u);
    size_t i = 1;
    for (u32 p : positions)
        for (u32 n : sizes) {
            SCOPED_TRACE(testing::Message() << n << " bytes at " << p);
            const Out& r = out[i + 1];
            i += 2;
            const u32 got = n == 0 ? 0 : std::min<u32>(n, (u32)big.size() - p);
            EXPECT_EQ(r.v0, n % 2048 == 0 ? got : 0xFFFFFFFFu);
            if (n % 2048) {
                EXPECT_EQ(r.errno_word, 22u);
            }
            EXPECT_EQ(r.reports, 0u) << "no drive error";
            if (n == 2048) {
                EXPECT_EQ(guest_bytes(kBuffer + 0x1000 * (p / 2048), got), big.substr(p, got));
            }
        }
}

TEST_P(RealDrive, ADiscSwapThroughTheRosterFailsTheNextReadWith16) {
    std::vector<Out> out = run({B(0x32, text(0, "cdrom:\\SYSTEM.CNF"), 1), B(0x34, 0, kBuffer, 2048)});
    ASSERT_EQ(out[1].v0, file_data("SYSTEM.CNF").size());
    ASSERT_EQ(cdrom_disc_select(1), 1);
    out = run({B(0x33, 0, 0, 0), B(0x34, 0, kBuffer, 2048)});
    EXPECT_EQ(out[1].v0, 0xFFFFFFFFu);
    EXPECT_EQ(out[1].errno_word, 16u);
}

INSTANTIATE_TEST_SUITE_P(Discs, RealDrive, ::testing::Values(Kind::Iso, Kind::BinCue, Kind::Chd),
                         [](const testing::TestParamInfo<Kind>& i) {
                             return i.param == Kind::Iso ? "Iso" : i.param == Kind::BinCue ? "BinCue" : "Chd";
                         });

}  // namespace
}  // namespace bios_test
