// The game's program known by the words its descriptions fix, as a user meets
// it: the program folder (the users-disc probe as the program, bios/, assets/,
// the game's game.toml) copied into a fresh temporary folder and started
// headless on discs made here. An executable with the stand-in's header and
// the jump-table words the guard used to check, but a program of its own, is
// refused with one notice and its own code runs interpreted; the stand-in
// with one call instruction changed is refused; the stand-in arms and
// reaches its title, also with its header's stack word set to 0. A game.exe
// beside the program that is not the game's is refused by name and the
// stand-in disc given with it arms instead, also when its text size is one
// the boot would not load. The stand-in's BIN with one sector of its
// executable damaged (the mode byte, the sync pattern) is refused naming the
// sector, and so is an executable whose header's text size the boot would not
// load; nothing is armed and the boot ends in its error. Bytes past the
// header's text size are no part of the text; the undamaged BIN arms and
// reaches the title. A text that differs only at calls no description ties
// to their callee arms; one call more, and it is refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#include "devices/disc/iso_reader.h"
#include "host/common/child_program.h"
#include "host/common/program_copy.h"
#include "host/launcher/launcher_test_util.h"

using namespace launcher_test;

namespace {

const fs::path kBuild = ZENDREL_BUILD_DIR;
const fs::path kStandin = ZENDREL_STANDIN_DIR;

constexpr uint32_t kLoad = 0x80010000u, kEntry = 0x80028C70u;

void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = (unsigned char)(v >> (8 * i));
}
uint32_t get32(const Bytes& b, size_t at) {
    return (uint32_t)b.at(at) | (uint32_t)b.at(at + 1) << 8 | (uint32_t)b.at(at + 2) << 16 |
           (uint32_t)b.at(at + 3) << 24;
}
// The executable's word at guest address a (after its 2048-byte header).
size_t at(uint32_t a) { return 0x800u + (a - kLoad); }

Bytes read_bytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(f)), {});
}

Bytes standin_exe() { return read_bytes(kStandin / "zendrel-standin-files" / "MAIN.EXE"); }

Bytes system_cnf() {
    const std::string t = "BOOT = cdrom:\\MAIN.EXE;1\r\nTCB = 4\r\nEVENT = 10\r\nSTACK = 801FFF00\r\n";
    return Bytes(t.begin(), t.end());
}

// MIPS words of a program that writes `text` to the debug console port and
// then spins: 13 instructions at the entry, the text after them.
Bytes own_program(const std::string& text) {
    const uint32_t str = kEntry + 13 * 4;
    const uint32_t words[] = {
        0x3C08BF80u,                                  // lui   t0, 0xBF80
        0x35082080u,                                  // ori   t0, t0, 0x2080
        0x3C040000u | (str >> 16),                    // lui   a0, hi(text)
        0x34840000u | (str & 0xFFFFu),                // ori   a0, a0, lo(text)
        0x90890000u,                                  // loop: lbu t1, 0(a0)
        0x00000000u,                                  // nop
        0x11200004u,                                  // beq   t1, zero, done
        0x24840001u,                                  // addiu a0, a0, 1
        0xA1090000u,                                  // sb    t1, 0(t0)
        0x08000000u | (((kEntry + 16) >> 2) & 0x3FFFFFFu),  // j loop
        0x00000000u,                                  // nop
        0x08000000u | (((kEntry + 44) >> 2) & 0x3FFFFFFu),  // done: j done
        0x00000000u,                                  // nop
    };
    Bytes out;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) out.push_back((unsigned char)(w >> (8 * i)));
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return out;
}

// Another program dressed as the game: the stand-in's header (load address,
// entry, text size, gp, stack word), the eleven jump-table words the guard
// once took for the game's (the CD interrupt switch's five, the six attack
// handlers), zeros elsewhere, and a program of its own at the entry.
Bytes foreign_exe() {
    const Bytes standin = standin_exe();
    Bytes exe(standin.size(), 0);
    std::copy(standin.begin(), standin.begin() + 0x800, exe.begin());
    for (uint32_t a = 0x8007B698u; a < 0x8007B6ACu; a += 4) put32(exe, at(a), get32(standin, at(a)));
    for (uint32_t a = 0x8007A8F0u; a < 0x8007A908u; a += 4) put32(exe, at(a), get32(standin, at(a)));
    const Bytes program = own_program("identity: its own code runs\n");
    std::copy(program.begin(), program.end(), exe.begin() + (long)at(kEntry));
    return exe;
}

class GameIdentity : public host_test::ProgramCopyTest {
protected:
    void SetUp() override { make_copy("zendrel_identity_", kBuild, USERS_DISC_PROBE); }
    // A disc of SYSTEM.CNF and MAIN.EXE.
    fs::path disc_of(const std::string& name, const Bytes& exe) {
        return make_iso(root / "discs", name, {{"SYSTEM.CNF", system_cnf()}, {"MAIN.EXE", exe}});
    }
    void start(const fs::path& disc) {
        fs::remove(root / "work" / "native.txt");
        ProgramCopyTest::start(disc);
    }
    // The probe's counts: native game calls, vertical blanks, and 1 once the
    // title's frame loop runs past its fade (all -1 before the first count).
    struct Counts {
        long native = -1, vblanks = -1, title = -1;
    };
    Counts counts() {
        Counts c;
        std::istringstream in(read_text(root / "work" / "native.txt"));
        in >> c.native >> c.vblanks >> c.title;
        return c;
    }
    bool wait_title(int seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (child->running() && std::chrono::steady_clock::now() < until && counts().title != 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return counts().title == 1;
    }
};

TEST_F(GameIdentity, OnlyTheGamesTextArmsTheTranslatedCode) {
    // Another program with the eleven words: refused, told once, its own code
    // runs interpreted.
    start(disc_of("foreign", foreign_exe()));
    EXPECT_TRUE(wait_output("tty: identity: its own code runs", 60)) << child->output_now();
    std::string out = stop();
    EXPECT_NE(out.find("text image of MAIN.EXE on the disc " + (root / "discs" / "foreign.iso").string() +
                       " refused: the image's words differ"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("text image guard armed"), std::string::npos) << out;
    EXPECT_EQ(count(out, "Not This Game's Disc: "), 1u) << out;
    EXPECT_EQ(out.find("FATAL"), std::string::npos) << out;

    // The stand-in with the call at 0x8002EA64 (the table-of-contents read's
    // call of its body) made to call one word further: refused.
    Bytes changed = standin_exe();
    ASSERT_EQ(get32(changed, at(0x8002EA64u)), 0x0C000000u | (0x8002EA7Cu >> 2 & 0x3FFFFFFu));
    put32(changed, at(0x8002EA64u), 0x0C000000u | (0x8002EA80u >> 2 & 0x3FFFFFFu));
    start(disc_of("changed", changed));
    EXPECT_TRUE(wait_output("Not This Game's Disc: ", 60)) << child->output_now();
    out = stop();
    EXPECT_NE(out.find("refused: the image's words differ from the ones the game translation set takes from its text "
                       "(0x8002EA64 holds 0x0C00BAA0, not 0x0C00BA9F)"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("text image guard armed"), std::string::npos) << out;
    EXPECT_EQ(count(out, "Not This Game's Disc: "), 1u) << out;

    // The stand-in itself, and with its header's stack word 0 (no value is
    // known of the game's): armed, the translated game reaches its title.
    Bytes stackless = standin_exe();
    put32(stackless, 0x30, 0);
    struct Case {
        const char* what;
        fs::path disc;
    } cases[] = {
        {"the stand-in", kStandin / "zendrel-standin.iso"},
        {"the stand-in with stack word 0", fs::path()},
    };
    // The stack-word case needs the stand-in's data files to reach its
    // title: its disc is the stand-in's folder with the changed executable.
    const fs::path files = root / "stackless-files";
    fs::copy(kStandin / "zendrel-standin-files", files, fs::copy_options::recursive);
    {
        std::ofstream f(files / "MAIN.EXE", std::ios::binary | std::ios::trunc);
        f.write((const char*)stackless.data(), (std::streamsize)stackless.size());
    }
    cases[1].disc = root / "discs" / "stackless.iso";
    std::string log;
    ASSERT_EQ(host_test::run_child("/usr/bin/xorriso",
                                   {"-report_about", "SORRY", "-rockridge", "off", "-joliet", "off", "-outdev",
                                    "stdio:" + cases[1].disc.string(), "-volid", "ZENDREL_STANDIN", "-map",
                                    files.string(), "/", "-commit"},
                                   root, &log),
              0)
        << log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.disc);
        EXPECT_TRUE(wait_title(120)) << child->output_now();
        const long calls = counts().native;
        out = stop();
        EXPECT_NE(out.find("text image guard armed (0x80010000..0x8007C000, disc MAIN.EXE)"), std::string::npos)
            << out;
        EXPECT_EQ(out.find("refused"), std::string::npos) << out;
        EXPECT_EQ(out.find("Not This Game"), std::string::npos) << out;
        EXPECT_EQ(out.find("FATAL"), std::string::npos) << out;
        EXPECT_GT(calls, 1000) << out;
    }
}

TEST_F(GameIdentity, ARefusedLocalExecutableFallsThroughToTheDisc) {
    // A game.exe beside the program (the description's executable): refused
    // by its header (the entry) or by its words; the stand-in disc given with
    // it arms, and the notice names the file, not the disc.
    Bytes wrong_entry = standin_exe();
    put32(wrong_entry, 0x10, kLoad);
    Bytes past_end = standin_exe();
    put32(past_end, 0x1C, 0x6C800u);
    struct Case {
        const char* what;
        Bytes exe;
        const char* why;
    } cases[] = {
        {"another entry", wrong_entry, "refused: its entry 0x80010000 is not 0x80028C70"},
        {"another program", foreign_exe(), "refused: the image's words differ"},
        {"a text size past the file's end", past_end,
         "refused: its text size 0x6C800 runs past the end of the file (0x6C000 bytes after the header), which the "
         "console's boot does not load (system error 0x38A, the executable could not be loaded)"},
    };
    const fs::path local = program / "game.exe";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream f(local, std::ios::binary | std::ios::trunc);
            f.write((const char*)c.exe.data(), (std::streamsize)c.exe.size());
        }
        start(kStandin / "zendrel-standin.iso");
        EXPECT_TRUE(wait_title(120)) << child->output_now();
        const long calls = counts().native;
        const std::string out = stop();
        const size_t refusal = out.find("text image of " + local.string() + " " + c.why);
        const size_t armed = out.find("text image guard armed (0x80010000..0x8007C000, disc MAIN.EXE)");
        EXPECT_NE(refusal, std::string::npos) << out;
        EXPECT_NE(out.find("the disc's boot executable is tried"), std::string::npos) << out;
        EXPECT_NE(armed, std::string::npos) << out;
        EXPECT_LT(refusal, armed) << out;
        EXPECT_EQ(count(out, "Program File Not Used: "), 1u) << out;
        EXPECT_NE(out.find("The program file game.exe is not the game code translated into this program"),
                  std::string::npos)
            << out;
        EXPECT_EQ(out.find("Not This Game's Disc"), std::string::npos) << out;
        EXPECT_EQ(out.find("FATAL"), std::string::npos) << out;
        EXPECT_GT(calls, 1000) << out;
    }
}

// A copy of the stand-in's BIN with `at` of the raw sector `lba` set to
// `value`, and its cue sheet naming it.
fs::path damaged_bin(const fs::path& folder, const std::string& name, uint32_t lba, size_t at, uint8_t value) {
    Bytes bin = read_bytes(kStandin / "zendrel-standin.bin");
    bin.at((size_t)lba * 2352 + at) = value;
    {
        std::ofstream f(folder / (name + ".bin"), std::ios::binary);
        f.write((const char*)bin.data(), (std::streamsize)bin.size());
    }
    std::string cue = read_text(kStandin / "zendrel-standin.cue");
    const std::string file = "zendrel-standin.bin";
    cue.replace(cue.find(file), file.size(), name + ".bin");
    std::ofstream(folder / (name + ".cue"), std::ios::binary) << cue;
    return folder / (name + ".cue");
}

TEST_F(GameIdentity, ADamagedSectorOrAnUnloadableTextSizeIsRefusedAndTheBinArms) {
    PS1::ISOReader standin;
    PS1::ISOFileEntry exe;
    ASSERT_TRUE(standin.Open((kStandin / "zendrel-standin.cue").string())) << standin.GetLastError();
    ASSERT_TRUE(standin.FindFile("MAIN.EXE", exe));
    const uint32_t damaged = exe.lba + 64;  // inside the text, past the header's sector
    char msf[16];
    std::snprintf(msf, sizeof msf, "%02u:%02u:%02u", (damaged + 150) / 4500, (damaged + 150) / 75 % 60,
                  (damaged + 150) % 75);
    const std::string sector = "sector " + std::to_string(damaged) + " (" + msf + ") is damaged: ";
    Bytes odd_size = standin_exe();
    ASSERT_EQ(get32(odd_size, 0x1C), 0x6C000u);
    put32(odd_size, 0x1C, 0x6B001u);  // rounds to the description's size, loads no whole sector
    struct Case {
        const char* what;
        fs::path disc;
        std::string damage;   // what the damaged sector's notices say of it, "" for none
        std::string refusal;  // the guard's refusal, for an undamaged disc
    } cases[] = {
        {"the mode byte", damaged_bin(root / "discs", "mode0", damaged, 15, 0x00),
         sector + "its mode byte is 0, not 1 or 2", ""},
        {"the sync pattern", damaged_bin(root / "discs", "sync", damaged, 4, 0x00),
         sector + "its sync pattern is wrong", ""},
        {"the text size", disc_of("oddsize", odd_size), "",
         "text image of MAIN.EXE on the disc " + (root / "discs" / "oddsize.iso").string() +
             " refused: its text size 0x6B001 is not a whole number of 2048-byte sectors, which the console's boot "
             "does not load (system error 0x38A, the executable could not be loaded)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.disc);
        EXPECT_TRUE(wait_output("BIOS system error: stage 0x38A (the executable could not be loaded)", 90))
            << child->output_now();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const long calls = counts().native;
        const std::string out = stop();
        EXPECT_EQ(out.find("text image guard armed"), std::string::npos) << out;
        EXPECT_LE(calls, 0) << "no native game call\n" << out;
        EXPECT_EQ(out.find("Not This Game"), std::string::npos) << out;
        if (c.damage.empty()) {
            EXPECT_NE(out.find(c.refusal), std::string::npos) << out;
            EXPECT_EQ(out.find("Disc Could Not Be Read"), std::string::npos) << out;
            continue;
        }
        EXPECT_NE(out.find("text image guard NOT armed: MAIN.EXE on the disc " + c.disc.string() +
                           " could not be read whole (0x"),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find(" bytes: " + c.damage + "); "), std::string::npos) << out;
        EXPECT_EQ(count(out, "Disc Could Not Be Read: "), 1u) << out;
        EXPECT_NE(out.find("on the disc " + c.disc.filename().string() + " could not be read whole: " + c.damage + "."),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("cdrom: sector " + std::to_string(damaged) + " of the disc image could not be read (" +
                           c.damage + "); the drive reports a read error"),
                  std::string::npos)
            << out;
    }
    // The stand-in's executable with bytes past its header's text size: the
    // text is the header's size of bytes, the rest of the file no part of it.
    Bytes padded = standin_exe();
    padded.resize(padded.size() + 0x1800, 0xA5);
    start(disc_of("padded", padded));
    EXPECT_TRUE(wait_output("text image guard armed", 60)) << child->output_now();
    std::string armed = stop();
    EXPECT_NE(armed.find("text image guard armed (0x80010000..0x8007C000, disc MAIN.EXE)"), std::string::npos)
        << armed;
    // The undamaged BIN: armed, the translated game reaches its title (the
    // ISO's run is the first test's).
    start(kStandin / "zendrel-standin.cue");
    EXPECT_TRUE(wait_title(120)) << child->output_now();
    const long calls = counts().native;
    const std::string out = stop();
    EXPECT_NE(out.find("text image guard armed (0x80010000..0x8007C000, disc MAIN.EXE)"), std::string::npos) << out;
    EXPECT_EQ(out.find("refused"), std::string::npos) << out;
    EXPECT_EQ(out.find("could not be read"), std::string::npos) << out;
    EXPECT_EQ(out.find("FATAL"), std::string::npos) << out;
    EXPECT_GT(calls, 1000) << out;
}

// The calls whose return no description ties to the call (the error screen's
// thirteen, the pad recovery unit's nine, the two query steps' builder calls,
// the print engine's text stage, the SPU manual write's six) decide nothing:
// the stand-in with each of those call instructions replaced, as a disc whose
// code differs there would hold them, arms. The same with the print engine's
// search call, which the guard still compares, replaced as well: refused,
// naming that word.
TEST_F(GameIdentity, OnlyTheCallsTheDescriptionsTieDecide) {
    const uint32_t open_returns[] = {
        0x80015790u, 0x80015798u, 0x800157A0u, 0x800157A8u, 0x800157B0u, 0x800157B8u, 0x800157C8u, 0x800157D4u,
        0x800157F8u, 0x80015800u, 0x80015810u, 0x80015818u, 0x80015820u,  // the error screen
        0x80038E08u, 0x80038E24u, 0x80038E2Cu, 0x80038E3Cu, 0x80038E54u, 0x80038E64u, 0x80038EA0u, 0x80038EA8u,
        0x80038EB8u,                                                        // the recovery unit
        0x80039638u, 0x8003964Cu, 0x80039660u, 0x80039A3Cu, 0x80039A50u, 0x80039A74u,  // the query steps
        0x80027EACu, 0x80027EC0u, 0x80027ECCu, 0x80027EF8u, 0x80027F28u, 0x80027F58u, 0x80027FACu,
        0x80027FF4u,                                                        // the text stage
        0x80033DC8u, 0x80033E2Cu, 0x80033E70u, 0x80033EA0u, 0x80033EA8u, 0x80033F04u,  // the manual write
    };
    Bytes loose = standin_exe();
    for (uint32_t ret : open_returns) put32(loose, at(ret - 8), 0x00000000u);
    Bytes tight = loose;
    ASSERT_EQ(get32(tight, at(0x80027CC0u)), 0x0C000000u | (0x8002805Cu >> 2 & 0x3FFFFFFu));
    put32(tight, at(0x80027CC0u), 0x00000000u);

    start(disc_of("loose", loose));
    EXPECT_TRUE(wait_output("text image guard armed (0x80010000..0x8007C000, disc MAIN.EXE)", 60))
        << child->output_now();
    std::string out = stop();
    EXPECT_EQ(out.find("refused"), std::string::npos) << out;
    EXPECT_EQ(out.find("Not This Game"), std::string::npos) << out;

    start(disc_of("tight", tight));
    EXPECT_TRUE(wait_output("Not This Game's Disc: ", 60)) << child->output_now();
    out = stop();
    EXPECT_NE(out.find("refused: the image's words differ from the ones the game translation set takes from its text "
                       "(0x80027CC0 holds 0x00000000, not 0x0C00A017)"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("text image guard armed"), std::string::npos) << out;
}

}  // namespace
