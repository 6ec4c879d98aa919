// The whole BIOS from the reset vector on a disc made by xorriso: the start-up
// chain, the boot main with the real CD-ROM device and drive, SYSTEM.CNF from
// the disc and the load of TEST.EXE, up to the executable's entry (the shell
// program is passed by the boot skip). A hook at the entry records the state
// the executable is started with and ends the run.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <cstdlib>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>

#include "boot_machine.h"
#include "devices/cdrom/cdrom.h"
#include "devices/sio/memcard.h"
#include "devices/sio/sio.h"
#include "devices/disc/disc_fixtures.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/diagnostics/bios_hle.h"
#include "runtime/dispatch/dispatch.h"

// The GPU double reads ready for a command word and a DMA block: TEST.EXE
// shows its verdict through the BIOS's GPU routines, which wait for both.
uint32_t gpu_read_gpustat() { return 0x14000000u; }

namespace bios_test {
namespace {

using namespace mips;
namespace fs = std::filesystem;

struct AtEntry {
    bool reached = false, error = false;
    u32 code = 0;
    u32 sr = 0, sp = 0, a0 = 0, first_word = 0, last_word = 0, marker = 0, verdict = 0;
};
AtEntry g_entry;
bool g_catch_system_error = true;
bool g_stop_at_entry = true;
PsxBiosHleHook g_previous = nullptr;

int entry_hook(CPUState* ctx, u32 physical) {
    if (physical == 0x00100000u && g_stop_at_entry) {
        g_entry.reached = true;
        g_entry.sr = ctx->cop0[12];
        g_entry.sp = ctx->gpr[29];
        g_entry.first_word = ctx->read32(0x80100000u);
        g_entry.last_word = ctx->read32(0x801007FCu);
        g_entry.marker = ctx->read32(0x80050000u);
        psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
    }
    if (!g_stop_at_entry && ctx->read32(0x801A0060u) != 0) {  // TEST.EXE showed its verdict
        g_entry.verdict = ctx->read32(0x801A0060u);
        psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
    }
    if (physical == 0x1FC06A10u && g_catch_system_error) {  // the system error: its stage code, then the run ends
        g_entry.error = true;
        g_entry.code = ctx->gpr[4];
        psx_scheduler_escape(PSX_ESC_FINISHED, 0, 0);
    }
    return g_previous ? g_previous(ctx, physical) : 0;
}

class WholeBoot : public BootMachine {
protected:
    static std::vector<u8> entry_exe() {
        ExeFields f;
        std::vector<u32> body = {lui(T0, 0x8010), sw(ZR, 0x100, T0), jr(RA), NOP};
        body.resize(0x200, 0x11111111u);  // a whole sector of text, as the CD-ROM device reads
        return exe(f, body);
    }
    static std::string make_iso(const std::string& name, const std::string& cnf,
                                const std::vector<u8>& exe_bytes = entry_exe()) {
        const std::string root = disc_test::work_dir() + "/" + name + "-root";
        fs::create_directories(root);
        std::ofstream(root + "/SYSTEM.CNF", std::ios::binary) << cnf;
        std::string data(8192, '\0');
        for (size_t i = 0; i < data.size(); ++i) data[i] = (char)(u8)(i * 7 + 3);
        std::ofstream(root + "/DATA.BIN", std::ios::binary) << data;
        std::ofstream(root + "/TEST.EXE", std::ios::binary)
            .write(reinterpret_cast<const char*>(exe_bytes.data()), (std::streamsize)exe_bytes.size());
        const std::string iso = disc_test::work_dir() + "/" + name + ".iso";
        fs::remove(iso);  // xorriso does not write over an image
        if (!disc_test::run({ZENDREL_XORRISO, "-report_about", "SORRY", "-rockridge", "off", "-joliet", "off",
                             "-outdev", "stdio:" + iso, "-volid", "BOOT_TEST", "-map", root, "/", "-commit"}))
            throw std::runtime_error("xorriso failed");
        return iso;
    }
    void TearDown() override {
        g_psx_bios_hle_hook = nullptr;
        psx_bios_hle_configure(0, 0);
        cdrom_init("/nonexistent/none.bin");
    }
    void boot_disc(const std::string& iso) {
        cdrom_init(nullptr);
        cdrom_init(iso.c_str());
        ASSERT_EQ(cdrom_has_disc(), 1);
        psx_bios_hle_configure(0, 1);  // the boot skip passes the shell program
        g_previous = g_psx_bios_hle_hook;
        g_psx_bios_hle_hook = entry_hook;
        g_entry = AtEntry{};
        poke32(0x80050000u, 0x5A5A5A5Au);  // in user RAM: cleared by the boot
        g_block_ends = BlockEnds{};
        g_block_ends.stop_at = 20000000;
        std::memset(ctx.gpr, 0, sizeof ctx.gpr);
        call(0xBFC00000u);
        g_block_ends.stop_at = 0;
    }
};

enum class Kind { Iso, BinCue, Chd };

class WholeBootKinds : public WholeBoot, public ::testing::WithParamInterface<Kind> {};

TEST_P(WholeBootKinds, ResetBootsTheDiscToTestExeWithInterruptsOffAndTheConfiguredStack) {
    if (GetParam() == Kind::Chd && std::string(ZENDREL_CHDMAN).empty())
        GTEST_SKIP() << "chdman was not found (scripts/setup.sh installs it)";
    const std::string iso =
        make_iso("whole-boot", "BOOT = cdrom:\\TEST.EXE;1\r\nTCB = 4\r\nEVENT = 10\r\nSTACK = 801FFF00\r\n");
    std::string disc = iso;
    if (GetParam() != Kind::Iso) {
        const std::string cue = disc_test::work_dir() + "/whole-boot.cue";
        ASSERT_TRUE(disc_test::run({ZENDREL_MKDISC, cue, "mode2:" + iso}));
        disc = GetParam() == Kind::BinCue ? cue : disc_test::chd_of(cue, "");
    }
    boot_disc(disc);
    ASSERT_TRUE(g_entry.reached) << std::hex << "system error 0x" << g_entry.code << ", boot path "
                                  << guest_text(0xADD8) << ", console:\n" << console_text();
    EXPECT_EQ(g_entry.sr & 1u, 0u) << "interrupts disabled";
    EXPECT_EQ(g_entry.sp, 0x801FFF00u);
    EXPECT_EQ(g_entry.first_word, lui(T0, 0x8010)) << "the text loaded";
    EXPECT_EQ(g_entry.last_word, 0x11111111u);
    EXPECT_EQ(g_entry.marker, 0u) << "user RAM cleared";
    EXPECT_EQ(ram32(0xAE88), 4u);
    EXPECT_EQ(ram32(0xAE8C), 0x10u);
}

INSTANTIATE_TEST_SUITE_P(Discs, WholeBootKinds, ::testing::Values(Kind::Iso, Kind::BinCue, Kind::Chd));

TEST_F(WholeBoot, ABootLineNamingAMissingFileEndsIn38A) {
    boot_disc(make_iso("boot-missing", "BOOT = cdrom:\\NONE.EXE;1\n"));
    EXPECT_FALSE(g_entry.reached);
    ASSERT_TRUE(g_entry.error);
    EXPECT_EQ(g_entry.code, 0x38Au);
}

TEST_F(WholeBoot, ABootLineAloneBoots) {
    boot_disc(make_iso("boot-line-only", "BOOT=cdrom:\\TEST.EXE;1\n"));
    ASSERT_TRUE(g_entry.reached) << std::hex << "system error 0x" << g_entry.code << ", boot path "
                                  << guest_text(0xADD8) << ", console:\n" << console_text();
    EXPECT_EQ(g_entry.sp, 0x801FFDA8u) << "stack 0: the boot main's own stack";
}

// TEST.EXE, cross-compiled, checks file I/O, the heap, a thread switch, events
// and the formatted output engine through the BIOS calls, shows its verdict
// and waits for vertical blanks; the run ends once the verdict is written.
TEST_F(WholeBoot, TestExeChecksTheBiosThroughItsCalls) {
    g_stop_at_entry = false;
    struct Restore {
        ~Restore() { g_stop_at_entry = true; }
    } restore;
    // A fresh (formatted) card in the first slot for its memory-card step.
    const std::string cards = disc_test::work_dir() + "/test-exe-cards";
    fs::remove_all(cards);
    memcard_init_slots(cards.c_str(), nullptr);
    sio_init();
    boot_disc(make_iso("test-exe", "BOOT = cdrom:\\TEST.EXE;1\r\nSTACK = 801FFF00\r\n",
                       disc_test::read_all(GUEST_PROGRAM_DEMO_TEST_EXE_EXE)));
    std::string saw;
    for (u32 i = 0; i < 11; ++i) saw += " " + std::to_string((s32)ram32(0x801A0008u + 4 * i));
    std::map<u32, u32> tail;
    for (size_t i = g_block_ends.continuations.size() > 2000 ? g_block_ends.continuations.size() - 2000 : 0;
         i < g_block_ends.continuations.size(); ++i)
        ++tail[g_block_ends.continuations[i]];
    std::ostringstream hist;
    for (auto [a, n] : tail) hist << std::hex << " " << a << ":" << std::dec << n;
    ASSERT_EQ(g_entry.verdict, 1u) << "system error 0x" << std::hex << g_entry.code << hist.str() << std::hex << "block ends " << g_block_ends.count << ", last continuation 0x"
                               << (g_block_ends.continuations.empty() ? 0 : g_block_ends.continuations.back())
                               << ", checks 0x" << ram32(0x801A0004u) << ", seen:" << saw;
    EXPECT_FALSE(g_entry.error) << std::hex << "system error 0x" << g_entry.code;
    EXPECT_EQ(ram32(0x801A0000u), 0x600Du) << "ran to its end";
    EXPECT_EQ(ram32(0x801A0004u), 0x7FFu) << "checks that held; seen:" << saw << ", printed \""
                                        << guest_text(0x801A0040u) << "\"";
    // The card holds the file the step wrote and deleted: entry 0 deleted, its
    // block's first 256 bytes the step's.
    std::vector<u8> card(MEMCARD_SIZE);
    ASSERT_EQ(memcard_export_raw(0, card.data()), 0);
    EXPECT_EQ(card[128], 0xA1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&card[128 + 10])), "ZENDREL");
    for (u32 i = 0; i < 256; ++i) EXPECT_EQ(card[64 * 128 + i], (u8)(i * 13u + 7u)) << i;
}

// A program booted from the disc reads DATA.BIN in sizes around a sector:
// whole sectors arrive, a read of 0 bytes at a valid position gives 0 (the
// drive refuses a read of no sectors, which the sector reader takes as
// complete), other sizes and the position at the size fail with 22.
TEST_F(WholeBoot, ABootedProgramReadsZeroBytesAndWholeSectorsFromTheDisc) {
    g_stop_at_entry = false;
    struct Restore {
        ~Restore() { g_stop_at_entry = true; }
    } restore;
    boot_disc(make_iso("read-sizes", "BOOT = cdrom:\\TEST.EXE;1\r\n",
                       disc_test::read_all(GUEST_PROGRAM_BIOS_CD_READ_SIZES_EXE)));
    ASSERT_EQ(ram32(0x801A0060u), 1u) << std::hex << "system error 0x" << g_entry.code << ", console:\n"
                                      << console_text();
    ASSERT_LT(ram32(0x801A0064u), 16u) << "DATA.BIN opened";
    const u32 positions[4] = {0, 2048, 6144, 8192}, sizes[5] = {0, 1, 2047, 2048, 2049};
    u32 at = 0x801A0100u;
    for (u32 p : positions)
        for (u32 n : sizes) {
            const bool valid = p < 8192 && n % 2048 == 0;
            SCOPED_TRACE(testing::Message() << n << " bytes at " << p);
            EXPECT_EQ(ram32(at), valid ? n : 0xFFFFFFFFu);
            EXPECT_EQ(ram32(at + 4), valid ? 0u : 22u) << "the file error";
            EXPECT_EQ(ram32(at + 8), n == 2048 && valid ? (u32)(u8)(p * 7 + 3) : 0xEEu) << "the first byte";
            EXPECT_EQ(ram32(at + 12), n == 2048 && valid ? (u32)(u8)((p + 2047) * 7 + 3) : 0xEEu) << "byte 2,047";
            at += 16;
        }
}

// Uncaught, the system error ends the run with its report and a failing exit.
TEST_F(WholeBoot, AMissingBootFileEndsAChildRunWithTheReportAndAFailingExit) {
    const std::string iso = make_iso("boot-missing-child", "BOOT = cdrom:\\NONE.EXE;1\n");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            g_catch_system_error = false;
            boot_disc(iso);
            std::exit(0);
        },
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; }, "stage 0x38A");
}

}  // namespace
}  // namespace bios_test
