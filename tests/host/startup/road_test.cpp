// The whole start-up road in this process: the same start-up routine the
// program's main calls, with a test BIOS backend and its own 512 KiB ROM
// (rom_program.h). The guest program reads the disc's volume descriptor
// through the CD-ROM registers and writes a memory-card sector. Each run
// happens in a child process with its own working folder, so every run starts
// from a fresh machine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "runtime/memory/memory.h"
#include "rom_program.h"
#include "startup_test_util.h"

using namespace startup_test;

namespace {

constexpr u32 kMagic = 0x5EC70AD5u;

u32 le32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

fs::path write_rom(const fs::path& folder) {
    return write_rom_with_program(folder, GUEST_PROGRAM_STARTUP_ROAD_GUEST_EXE);
}

u32 result_word(const std::vector<unsigned char>& r, int i) { return le32(r.data() + 4 * i); }

bool has_line(const std::string& text, const std::string& line) {
    return text.find(line + "\n") != std::string::npos;
}

class StartupRoad : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "fast");
        folder = work_folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        rom = write_rom(folder);
    }
    fs::path folder, rom;
};

TEST_F(StartupRoad, GuestRunsFromTheResetVectorReadsTheDiscAndWritesTheCard) {
    const fs::path iso = make_iso(folder, "ZENDREL_ROAD");
    // An OpenGL renderer asked for in a headless run gives the software backend.
    EXPECT_EXIT(run_startup(folder, {"--headless", "--renderer", "opengl", "--bios", rom.string(), "--disc",
                                     iso.string(), "--memcard-dir", (folder / "cards").string()}),
                ::testing::ExitedWithCode(0), "");
    const std::string out = read_text(folder / "stdout.txt");
    const std::string err = read_text(folder / "stderr.txt");

    // The guest's result block: the volume descriptor was read and the card
    // accepted the write.
    const std::vector<unsigned char> result = read_bytes(folder / "result.bin");
    ASSERT_EQ(result.size(), 256u);
    EXPECT_EQ(result_word(result, 0), kMagic) << out << err;
    EXPECT_EQ(result_word(result, 1), 0u);
    EXPECT_EQ(result_word(result, 2), 3u);  // Setloc acknowledged
    EXPECT_EQ(result_word(result, 4), 1u);  // data ready
    EXPECT_EQ(result_word(result, 5), 0x47u);
    const unsigned char* descriptor = result.data() + 0x40;
    EXPECT_EQ(descriptor[0], 1);  // primary volume descriptor
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(descriptor + 1), 5), "CD001");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(descriptor + 40), 12), "ZENDREL_ROAD");

    // The card file holds the descriptor's bytes at sector 64.
    const std::vector<unsigned char> card = read_bytes(folder / "cards" / "card1.mcd");
    ASSERT_EQ(card.size(), 131072u);
    EXPECT_TRUE(std::equal(descriptor, descriptor + 128, card.begin() + 64 * 128));

    // The phases' log lines, in order.
    const std::vector<std::string> lines = {
        "quillomar runtime: loading BIOS from " + rom.string(),
        "quillomar: renderer backend requested: software (headless)\n",
        "ZENDREL_PRECISION geometry=0 perspective=0 cpu_tracking=0 culling=0",
        "quillomar: bios_backend=",
        "quillomar runtime: executing from PC=0xBFC00000",
        "quillomar: thread scheduler = ",
        "quillomar runtime: execution completed, PC=0x00000000",
        "quillomar runtime: [slice diag] slice_fired=",
    };
    size_t at = 0;
    for (const std::string& l : lines) {
        const size_t found = out.find(l, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << l << "\n" << out;
        if (found != std::string::npos) at = found;
    }
    EXPECT_NE(out.find("image=TESTROAD\n"), std::string::npos) << out;
    EXPECT_TRUE(has_line(err, "quillomar: main() entered")) << err;

    // The exit trace: the final registers, the tail oldest first, 40 stack words.
    const std::string trace = read_text(folder / "psx_cps_exit_trace.json");
    EXPECT_NE(trace.find("\"final_pc\": \"0x00000000\""), std::string::npos) << trace;
    // Nothing armed the function-entry ring: the tail is empty, its closing
    // line follows its opening line.
    EXPECT_NE(trace.find("\"fntrace_seq\": 0,\n  \"tail\": [\n  ],\n  \"stack\": [\n"), std::string::npos) << trace;
    const std::regex addr_re("\"addr\":");
    const auto stack_entries =
        std::distance(std::sregex_iterator(trace.begin(), trace.end(), addr_re), std::sregex_iterator());
    EXPECT_EQ(stack_entries, 40);
}

TEST_F(StartupRoad, TracesAndExitHaltFromTheEnvironment) {
    const fs::path iso = make_iso(folder, "ZENDREL_ROAD");
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> env;
        int exit_code;
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {
        {"device trace alone", {{"PSX_DEVTRACE", "1"}}, 0,
         {"quillomar: device-event trace ARMED\n"}, {"parity trace ARMED"}},
        {"parity trace with a watch list",
         {{"PSX_PARITY_TRACE", "1"}, {"PSX_PARITY_WATCH", "0x80001000,,0x80002000"}, {"PSX_PARITY_TCB", "0x10"}}, 0,
         {"quillomar: parity trace ARMED tcb=0x00000010 trigger=0x800CD3F8 (2 watch)\n",
          "quillomar: device-event trace ARMED\n"},
         {}},
        {"exit halt off", {{"PSX_EXIT_HALT", "0"}}, 0, {"quillomar runtime: execution completed"}, {}},
        {"exit halt on", {{"PSX_EXIT_HALT", "1"}}, 1, {}, {"quillomar runtime: execution completed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(folder / "psx_cps_exit_trace.json");
        EXPECT_EXIT(run_startup(folder, {"--headless", "--bios", rom.string(), "--disc", iso.string(), "--memcard-dir",
                                         (folder / "cards").string()},
                                c.env),
                    ::testing::ExitedWithCode(c.exit_code), "");
        const std::string out = read_text(folder / "stdout.txt");
        for (const std::string& p : c.present) EXPECT_NE(out.find(p), std::string::npos) << p << "\n" << out;
        for (const std::string& a : c.absent) EXPECT_EQ(out.find(a), std::string::npos) << a << "\n" << out;
        EXPECT_TRUE(fs::exists(folder / "psx_cps_exit_trace.json"));  // written before the halt
    }
    EXPECT_NE(read_text(folder / "stderr.txt").find("top-level dispatch returned PC=0 (abnormal boot exit"),
              std::string::npos);
}

TEST_F(StartupRoad, CueSheetMissingItsTrackIsRefusedWithItsCause) {
    write_text(folder / "game.cue", "FILE \"missing.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
    const fs::path cue = folder / "game.cue";
    EXPECT_EXIT(run_startup(folder, {"--headless", "--bios", rom.string(), "--disc", cue.string()}),
                ::testing::ExitedWithCode(0), "");
    const std::string err = read_text(folder / "stderr.txt");
    // Refused before the machine is built, naming what the sheet lacks; the
    // run goes on with an empty drive and nothing claims the disc was verified.
    const size_t refused = err.find("Disc Image Not Found: The file is not a disc image the drive can mount: ");
    ASSERT_NE(refused, std::string::npos) << err;
    EXPECT_NE(err.find("missing.bin", refused), std::string::npos) << err;
    EXPECT_NE(err.find("\n\nSelected path:\n" + cue.string(), refused), std::string::npos) << err;
    EXPECT_EQ(err.find("verified"), std::string::npos) << err;
    EXPECT_EQ(err.find("Disc Could Not Be Mounted"), std::string::npos) << err;
}

TEST_F(StartupRoad, NetplayEndsBeforeTheGuestRuns) {
    const fs::path iso = make_iso(folder, "ZENDREL_ROAD");
    struct Case {
        const char* name;
        bool with_disc;
        const char* line;
    };
    const Case cases[] = {
        {"with the disc", true,
         "quillomar: netplay start failed (-1) \u2014 This build has no netplay: it was built without the netplay "
         "library. (slot=0 bind=0.0.0.0:7777 peer=)"},
        {"without a disc", false,
         "quillomar: netplay refused \u2014 no verified disc TOC fingerprint (mount the supported .cue dump)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--headless", "--netplay", "--bios", rom.string()};
        if (c.with_disc) args.insert(args.end(), {"--disc", iso.string()});
        EXPECT_EXIT(run_startup(folder, args), ::testing::ExitedWithCode(1), "");
        const std::string err = read_text(folder / "stderr.txt");
        EXPECT_TRUE(has_line(err, c.line)) << err;
        EXPECT_EQ(read_text(folder / "stdout.txt").find("executing from PC"), std::string::npos);
        EXPECT_FALSE(fs::exists(folder / "psx_cps_exit_trace.json"));
    }
}

}  // namespace
