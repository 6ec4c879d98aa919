// A guest program that makes a misaligned load, booted from a disc made in the
// test: the kernel reports the exception no handler took and halts in its
// endless loop, as the console does; the program sees the halt and ends the
// run as a guest stop, headless, within a few seconds of guest time.
#include <gtest/gtest.h>

#include <regex>

#include "disc_check_util.h"

using namespace disc_check;

namespace {

TEST(GuestHalt, AMisalignedLoadEndsTheRunWithAReport) {
    const fs::path folder = work_folder();
    const fs::path iso = make_program_disc(GUEST_PROGRAM_HALT_MISALIGNED_GUEST_EXE, folder / "disc", "misaligned");
    const fs::path program = folder / "program";
    copy_program(program, false);
    const ProgramRun r = run_program(program, program, {"--headless", "--game", (folder / "disc" / "game.toml").string()}, "");
    ASSERT_TRUE(r.ended) << "the run ends by itself\n" << r.output;
    EXPECT_EQ(r.exit_code, 1) << r.output;
    // The guest's own report, then the program's.
    EXPECT_NE(r.output.find("tty: misaligned load next"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("tty: system halted"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("tty: the load went on"), std::string::npos) << r.output;
    const std::regex fatal(
        R"(FATAL: guest halted \(BIOS stop byte 0x00\): kernel call a0\(40\) has no routine, ra [0-9a-f]+; an exception )"
        R"(no handler took: misaligned load or fetch at 0x801[0-9A-F]{5} \(address 0x801[0-9A-F]{4}[159D]\))");
    EXPECT_TRUE(std::regex_search(r.output, fatal)) << r.output;
    const size_t line = r.output.find("quillomar: crash report ");
    ASSERT_NE(line, std::string::npos) << r.output;
    const fs::path report = r.output.substr(line + 24, r.output.find('\n', line) - line - 24);
    const std::string json = read_text(report);
    std::smatch frame;
    ASSERT_TRUE(std::regex_search(json, frame, std::regex(R"("frame": ([0-9]+))"))) << json;
    EXPECT_LT(std::stoul(frame[1]), 300u) << "within five seconds of guest time";
    // The crash file keeps the guest's console lines of its report.
    const std::string crash = read_text(report.parent_path() / "psx_crash.txt");
    EXPECT_NE(crash.find("guest halted"), std::string::npos) << crash;
    EXPECT_NE(crash.find("\n  epc "), std::string::npos) << crash;
    EXPECT_NE(crash.find("\n  system halted"), std::string::npos) << crash;
}

}  // namespace
