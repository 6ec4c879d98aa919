// A disc that cannot be read, as a user meets it: the program folder (the
// users-disc probe as the program, its boxes recorded in boxes.txt) copied
// into a fresh temporary folder and started in a window of a private X server
// on images made here from the stand-in's BIN and cue sheet. Each image the
// console's own start-up cannot load its program from (a BIN cut before
// MAIN.EXE, with its cue sheet or alone; a cue sheet whose last track starts
// past its file; a damaged volume descriptor, root directory or SYSTEM.CNF; a
// root record and path table outside the image; a damaged MAIN.EXE beside a
// good local game.exe; a text size the boot refuses) is one box naming the
// image and the cause, with nothing armed and no second box for the boot's
// system error. A root record outside the image alone is one warning: the
// root is found through the path table, as the console's start-up finds it,
// and the game runs. Images cut or incomplete as downloads and dumps leave
// them (the stand-in with its big data file moved last and cut inside it; the
// stand-in split into one file per track, a file cut or missing) and images
// the console reads its own way (path table, root record, sector 16, a cut or
// damaged CHD, a boot line naming a missing file) are one box each too. The stand-in's BIN given alone (no cue sheet, so no
// table of its audio tracks) runs the translated game with no sector called
// damaged; a local game.exe longer than its header's text arms that text alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "host/common/program_copy.h"
#include "host/common/x_window.h"
#include "host/launcher/launcher_test_util.h"

using namespace launcher_test;

namespace {

const fs::path kBuild = ZENDREL_BUILD_DIR;
const fs::path kStandin = ZENDREL_STANDIN_DIR;

// Where the stand-in's data track keeps what its start-up reads.
constexpr uint32_t kRoot = 50, kPathTable = 52, kMainExe = 331, kSystemCnf = 562;
// Its directory DATA, the extent of DATA/GAME.DAT, and the end of its data
// track (the region of track 2 begins there).
constexpr uint32_t kDataDir = 51, kGameDatAt = 55, kGameDat = 276, kDataEnd = 736;

unsigned char bcd(uint32_t v) { return (unsigned char)(((v / 10) << 4) | (v % 10)); }

Bytes read_bytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(f)), {});
}

void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = (unsigned char)(v >> (8 * i));
}

// An ISO9660 both-byte-order field: little-endian, then big-endian.
void put_both(Bytes& b, size_t at, uint32_t v) {
    put32(b, at, v);
    for (int i = 0; i < 4; ++i) b.at(at + 4 + i) = (unsigned char)(v >> (24 - 8 * i));
}

std::string msf(uint32_t lba) {
    char t[16];
    std::snprintf(t, sizeof t, "%02u:%02u:%02u", (lba + 150) / 4500, (lba + 150) / 75 % 60, (lba + 150) % 75);
    return t;
}

// The text of a damaged sector's sync pattern.
std::string bad_sync(uint32_t lba) {
    return "sector " + std::to_string(lba) + " (" + msf(lba) + ") is damaged: its sync pattern is wrong";
}

class UnreadableDisc : public host_test::ProgramCopyTest {
protected:
    void SetUp() override { make_copy("zendrel_unreadable_", kBuild, USERS_DISC_PROBE); }

    // NAME.bin (the stand-in's BIN, changed by `change`) and NAME.cue (the
    // stand-in's sheet naming it, changed by `sheet`) in the discs folder.
    template <class Change, class Sheet>
    fs::path bin_cue(const std::string& name, Change change, Sheet sheet) {
        Bytes bin = read_bytes(kStandin / "zendrel-standin.bin");
        change(bin);
        write_bytes(root / "discs" / (name + ".bin"), bin);
        std::string cue = read_text(kStandin / "zendrel-standin.cue");
        const std::string file = "zendrel-standin.bin";
        cue.replace(cue.find(file), file.size(), name + ".bin");
        sheet(cue);
        write_text(root / "discs" / (name + ".cue"), cue);
        return root / "discs" / (name + ".cue");
    }
    fs::path bin_cue(const std::string& name, void (*change)(Bytes&)) {
        return bin_cue(name, change, [](std::string&) {});
    }

    // The stand-in's BIN alone (no cue sheet names it), its first `bytes` only.
    fs::path bin_alone(const std::string& name, size_t bytes) {
        Bytes bin = read_bytes(kStandin / "zendrel-standin.bin");
        bin.resize(std::min(bin.size(), bytes));
        write_bytes(root / "discs" / (name + ".bin"), bin);
        return root / "discs" / (name + ".bin");
    }

    // A CHD made by chdman of the cue sheet `cue` (uncompressed when `plain`).
    fs::path chd_of(const fs::path& cue, const std::string& name, bool plain) {
        const fs::path out = root / "discs" / (name + ".chd");
        std::vector<std::string> args = {"createcd", "-i", cue.string(), "-o", out.string(), "-f"};
        if (plain) args.insert(args.end(), {"-c", "none"});
        std::string log;
        if (host_test::run_child(ZENDREL_CHDMAN, args, root / "discs", &log) != 0)
            throw std::runtime_error("chdman failed: " + log);
        return out;
    }

    // The program in a window of the test's X server, on `disc`.
    void start_windowed(const fs::path& disc) {
        fs::remove(root / "work" / "boxes.txt");
        fs::remove(root / "work" / "native.txt");
        child = std::make_unique<host_test::Child>();
        std::string error;
        ASSERT_TRUE(child->start((program / "zendrel").string(), {"--renderer", "software", "--disc", disc.string()},
                                 root / "work",
                                 {{"DISPLAY", x.display()},
                                  {"HOME", (root / "work").string()},
                                  {"XDG_CONFIG_HOME", (root / "work" / ".config").string()},
                                  {"XDG_STATE_HOME", (root / "work" / ".state").string()},
                                  {"SDL_AUDIODRIVER", "dummy"}},
                                 &error))
            << error;
    }
    long native() {
        const std::string t = read_text(root / "work" / "native.txt");
        return t.empty() ? -1 : std::atol(t.c_str());
    }
    // The stand-in with its big data file moved last, as real discs lay
    // theirs out: GAME.DAT's 276 sectors copied from 55 to the end of the
    // data track (736 to 1,011), its record and the volume size (1,012) set
    // to match; the first `keep` sectors of it. A BIN (raw sectors, with a
    // one-track cue sheet) or an ISO (2,048-byte sectors).
    fs::path data_last(const std::string& name, uint32_t keep, bool iso) {
        const uint32_t ss = iso ? 2048 : 2352, user = iso ? 0 : 24;
        const Bytes from = read_bytes(kStandin / (iso ? "zendrel-standin.iso" : "zendrel-standin.bin"));
        Bytes b(from.begin(), from.begin() + (size_t)kDataEnd * ss);
        for (uint32_t k = 0; k < kGameDat; ++k) {
            const size_t at = b.size();
            b.insert(b.end(), from.begin() + (size_t)(kGameDatAt + k) * ss, from.begin() + (size_t)(kGameDatAt + k + 1) * ss);
            if (!iso) {  // the sector's own address in its header
                const uint32_t a = kDataEnd + k + 150;
                b[at + 12] = bcd(a / 4500), b[at + 13] = bcd(a / 75 % 60), b[at + 14] = bcd(a % 75);
            }
        }
        put_both(b, (size_t)16 * ss + user + 80, kDataEnd + kGameDat);
        const size_t dir = (size_t)kDataDir * ss + user;
        for (size_t o = 0; b.at(dir + o) != 0; o += b[dir + o])
            if (std::string(b.begin() + (long)(dir + o + 33), b.begin() + (long)(dir + o + 41)) == "GAME.DAT")
                put_both(b, dir + o + 2, kDataEnd);
        b.resize((size_t)keep * ss);
        const fs::path image = root / "discs" / (name + (iso ? ".iso" : ".bin"));
        write_bytes(image, b);
        if (iso) return image;
        write_text(root / "discs" / (name + ".cue"),
                   "FILE \"" + name + ".bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
        return root / "discs" / (name + ".cue");
    }

    // The stand-in split into one file per track, as many dumps are: NAME-1.bin
    // (data, 736 sectors), NAME-2.bin and NAME-3.bin (audio, 300 sectors each,
    // INDEX 00 at their start); `keep[i]` sectors of file i + 1 (0: the file
    // is missing).
    fs::path per_track(const std::string& name, std::array<uint32_t, 3> keep) {
        const Bytes bin = read_bytes(kStandin / "zendrel-standin.bin");
        const uint32_t first[3] = {0, kDataEnd, kDataEnd + 300}, count[3] = {kDataEnd, 300, 300};
        std::string cue;
        for (int i = 0; i < 3; ++i) {
            const std::string file = name + "-" + std::to_string(i + 1) + ".bin";
            if (keep[i] != 0) {
                const size_t from = (size_t)first[i] * 2352;
                write_bytes(root / "discs" / file,
                            Bytes(bin.begin() + (long)from, bin.begin() + (long)(from + (size_t)std::min(keep[i], count[i]) * 2352)));
            }
            cue += "FILE \"" + file + "\" BINARY\n";
            cue += i == 0 ? "  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
                          : "  TRACK 0" + std::to_string(i + 1) + " AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:02:00\n";
        }
        write_text(root / "discs" / (name + ".cue"), cue);
        return root / "discs" / (name + ".cue");
    }

    struct Case {
        const char* what;
        fs::path disc;
        std::string box;     // the one box: its title and the start of its text
        bool local = false;  // the stand-in's own MAIN.EXE as game.exe beside the program
        bool runs = false;   // the program is found another way, arms and runs
        bool past_cut = false;  // the game reads past the cut, told once
        fs::path named = {};    // the path the box names, when not the disc
    };

    // Each case started windowed: one box, naming the image and the cause.
    void expect_one_box_each(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            if (c.local) write_bytes(program / "game.exe", read_bytes(kStandin / "zendrel-standin-files" / "MAIN.EXE"));
            start_windowed(c.disc);
            const std::string title = c.box.substr(1, c.box.find(']') - 1);
            EXPECT_TRUE(wait_output(title + ": ", 90)) << child->output_now();
            if (c.past_cut) {
                EXPECT_TRUE(wait_output("past the end of the cut image", 90)) << child->output_now();
            }
            // The console's own start-up then plays on what it can read, and
            // ends in its system error where it stops.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (child->running() && std::chrono::steady_clock::now() < until && !(c.runs && native() > 1000))
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const long calls = native();
            const std::string out = stop();
            const std::string boxes = read_text(root / "work" / "boxes.txt");
            EXPECT_EQ(count(boxes, "box "), 1u) << boxes << out;
            EXPECT_NE(boxes.find(c.box), std::string::npos) << boxes;
            const fs::path named = c.named.empty() ? c.disc : c.named;
            EXPECT_NE(boxes.find("\n" + named.string() + "\n--\n"), std::string::npos) << "names the image\n" << boxes;
            EXPECT_EQ(count(out, title + ": "), 1u) << out;
            EXPECT_EQ(out.find("no local EXE, no disc boot EXE"), std::string::npos) << out;
            EXPECT_EQ(out.find("Game Stopped"), std::string::npos) << out;
            if (c.past_cut) {
                EXPECT_EQ(count(out, "the game read sector "), 1u) << out;
            }
            if (c.runs) {
                EXPECT_NE(out.find("text image guard armed (0x80010000..0x8007C000, disc MAIN.EXE)"), std::string::npos)
                    << out;
                EXPECT_GT(calls, 1000) << out;
            } else {
                EXPECT_EQ(out.find("text image guard armed"), std::string::npos) << out;
                EXPECT_LE(calls, 0) << "no native game call\n" << out;
            }
            fs::remove(program / "game.exe");
        }
    }
    host_test::PrivateXServer x;
};

// A damaged sync pattern in the raw sector `lba`.
template <uint32_t lba>
void damage(Bytes& bin) {
    bin.at((size_t)lba * 2352 + 4) = 0x00;
}

TEST_F(UnreadableDisc, EachDiscWhoseProgramCannotBeLoadedIsOneBoxNamingTheImageAndTheCause) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, root, 900, 959, &error)) << error;
    const fs::path discs = root / "discs";
    Bytes odd_size = read_bytes(kStandin / "zendrel-standin-files" / "MAIN.EXE");
    put32(odd_size, 0x1C, 0x6B001u);  // rounds to the description's size, loads no whole sector
    const std::string cnf = "BOOT = cdrom:\\MAIN.EXE;1\r\nTCB = 4\r\nEVENT = 10\r\nSTACK = 801FFF00\r\n";
    const std::vector<Case> cases = {
        // Its audio tracks, which start past the cut, are left out; the
        // data track is read up to the cut.
        {"the BIN cut before MAIN.EXE", bin_cue("cut", [](Bytes& b) { b.resize((size_t)kMainExe * 2352); }),
         "[Disc Could Not Be Read]\nThe disc cut.cue could not be read: its SYSTEM.CNF is unreadable: sector 562 is "
         "outside the image, which holds 331 sectors, fewer than the 563 its file system gives: the image is cut "
         "short."},
        {"the BIN alone cut before MAIN.EXE", bin_alone("cutalone", (size_t)kMainExe * 2352),
         "[Disc Could Not Be Read]\nThe disc cutalone.bin could not be read: its SYSTEM.CNF is unreadable: sector 562 "
         "is outside the image, which holds 331 sectors, fewer than the 563 its file system gives: the image is cut "
         "short."},
        {"the last INDEX past the file",
         bin_cue("lastindex", [](Bytes&) {},
                 [](std::string& cue) {
                     cue.replace(cue.find("INDEX 00 00:13:61"), 17, "INDEX 00 00:19:00");
                     cue.replace(cue.find("INDEX 01 00:15:61"), 17, "INDEX 01 00:20:00");
                 }),
         "[Disc Image Warning]\nThe disc lastindex.cue is damaged: its file lastindex.bin holds 1336 sectors, but "
         "its cue sheet starts track 03 at sector 1500 of that file (INDEX 01 00:20:00): the file is cut short, so "
         "track 03 is left out of the disc's table of contents and its CD audio is not available.",
         false, true},
        {"sector 16 damaged", bin_cue("descriptor", damage<16>),
         "[Disc Could Not Be Read]\nThe disc descriptor.cue could not be read: its volume descriptor (sector 16) is "
         "unreadable: " + bad_sync(16) + "."},
        // The console's start-up finds the root through the path table.
        {"the root record outside the image",
         bin_cue("rootout", [](Bytes& b) { put32(b, 16 * 2352 + 24 + 158, 0x00100000u); }),
         "[Disc Image Warning]\nThe disc rootout.cue is damaged: its root directory record names sectors 1048576 to "
         "1048576, outside the image, which holds 1336 sectors; its path table names the root directory at sector "
         "50, which is used instead, as the console's own start-up does.",
         false, true},
        {"the root record and the path table outside the image",
         bin_cue("tableout",
                 [](Bytes& b) {
                     put32(b, 16 * 2352 + 24 + 158, 0x00100000u);
                     put32(b, 16 * 2352 + 24 + 140, 0x00100000u);
                 }),
         "[Disc Could Not Be Read]\nThe disc tableout.cue could not be read: its path table (sector 1048576) is "
         "unreadable: sector 1048576 is outside the image."},
        {"the root directory damaged", bin_cue("rootdir", damage<kRoot>),
         "[Disc Could Not Be Read]\nThe disc rootdir.cue could not be read: its root directory is unreadable: " +
             bad_sync(kRoot) + "."},
        {"SYSTEM.CNF damaged", bin_cue("cnf", damage<kSystemCnf>),
         "[Disc Could Not Be Read]\nThe disc cnf.cue could not be read: its SYSTEM.CNF is unreadable: " +
             bad_sync(kSystemCnf) + "."},
        {"a local game.exe beside a damaged MAIN.EXE", bin_cue("exe", damage<kMainExe + 64>),
         "[Disc Could Not Be Read]\nThe program MAIN.EXE on the disc exe.cue could not be read whole: " +
             bad_sync(kMainExe + 64) + ".",
         true},
        {"a text size the boot refuses",
         make_iso(discs, "oddsize", {{"SYSTEM.CNF", Bytes(cnf.begin(), cnf.end())}, {"MAIN.EXE", odd_size}}),
         "[Game Could Not Be Loaded]\nThe program MAIN.EXE on the disc oddsize.iso cannot be loaded: its text size "
         "0x6B001 is not a whole number of 2048-byte sectors."},
    };
    expect_one_box_each(cases);
}

TEST_F(UnreadableDisc, ACutOrIncompleteImageIsOneBoxSayingWhatIsMissing) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, root, 900, 959, &error)) << error;
    const fs::path discs = root / "discs";
    const std::string cut = " holds 836 of the 1,012 sectors its file system gives: the image is cut short.\n\nThe "
                            "game starts; what it reads past the cut ends in the drive's read error.";
    const std::vector<Case> cases = {
        // A download stopped inside the big data file that comes last: the
        // boot files are whole and the game starts.
        {"the BIN cut inside its last file", data_last("last", 836, false),
         "[Disc Image Warning]\nThe disc last.cue is damaged: its file last.bin" + cut, false, true, true},
        {"the ISO cut inside its last file", data_last("lastiso", 836, true),
         "[Disc Image Warning]\nThe disc lastiso.iso is damaged: its file lastiso.iso" + cut, false, true, true},
        // One file per track.
        {"the data file cut before MAIN.EXE", per_track("datacut", {kMainExe, 300, 300}),
         "[Disc Could Not Be Read]\nThe disc datacut.cue could not be read: its SYSTEM.CNF is unreadable: sector 562 "
         "lies past the end of the data track's file datacut-1.bin, which holds 331 sectors, fewer than the 563 its "
         "file system gives: the image is cut short."},
        {"the data file missing", per_track("datamiss", {0, 300, 300}),
         "[Disc Image Not Found]\nThe file is not a disc image the drive can mount: The cue sheet \"datamiss.cue\" "
         "references files that are not next to it: \"datamiss-1.bin\"."},
        {"an audio file missing", per_track("audiomiss", {kDataEnd, 0, 300}),
         "[Disc Image Warning]\nThe cue sheet \"audiomiss.cue\" does not resolve to a usable BINARY payload; falling "
         "back to \"audiomiss-1.bin\". CD audio tracks described by the cue will not be available.\n\nThe game runs "
         "from its data track.",
         false, true, false, discs / "audiomiss-1.bin"},
        {"an audio file cut before its INDEX 01", per_track("audiocut", {kDataEnd, 100, 300}),
         "[Disc Image Warning]\nThe disc audiocut.cue is damaged: its file audiocut-2.bin holds 100 sectors, but its "
         "cue sheet starts track 02 at sector 150 of that file (INDEX 01 00:02:00): the file is cut short, so track "
         "02 and the tracks after it are left out of the disc's table of contents and their CD audio is not "
         "available.\n\nThe game starts from its data track.",
         false, true},
    };
    expect_one_box_each(cases);
}

// A CHD version 5's header field of n bytes at `at`, big-endian.
uint64_t chd_field(const Bytes& chd, size_t at, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | chd.at(at + (size_t)i);
    return v;
}

TEST_F(UnreadableDisc, TheDiscIsReadTheConsolesWayAndEachCauseIsOneBox) {
    if (!fs::exists(ZENDREL_XVFB)) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    if (std::string(ZENDREL_CHDMAN).empty()) GTEST_SKIP() << "chdman is not installed (scripts/setup.sh installs it)";
    std::string error;
    ASSERT_TRUE(x.start(ZENDREL_XVFB, root, 900, 959, &error)) << error;
    const fs::path discs = root / "discs";
    const std::string exe = "MAIN.EXE";
    const std::string maim = "BOOT = cdrom:\\MAIM.EXE;1\r\nTCB = 4\r\nEVENT = 10\r\nSTACK = 801FFF00\r\n";
    // The stand-in's BIN cut before MAIN.EXE, as a CHD.
    const fs::path cut_cue = discs / "cutsrc.cue";
    bin_alone("cutsrc", (size_t)kMainExe * 2352);
    write_text(cut_cue, "FILE \"cutsrc.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
    const fs::path chd_cut_bin = chd_of(cut_cue, "chdofcut", false);
    // The stand-in's CHD, its file cut inside it.
    Bytes chd = read_bytes(kStandin / "zendrel-standin.chd");
    const uint64_t placed = std::max(chd_field(chd, 40, 8), chd_field(chd, 48, 8));
    chd.resize((size_t)placed - 1000);
    write_bytes(discs / "chdcut.chd", chd);
    // An uncompressed CHD of the stand-in whose map names, for the hunk of
    // sector 16, a block past the file's end.
    fs::copy_file(kStandin / "zendrel-standin.bin", discs / "plainsrc.bin");
    std::string sheet = read_text(kStandin / "zendrel-standin.cue");
    sheet.replace(sheet.find("zendrel-standin.bin"), 19, "plainsrc.bin");
    write_text(discs / "plainsrc.cue", sheet);
    Bytes plain = read_bytes(chd_of(discs / "plainsrc.cue", "plainsrc", true));
    const uint64_t map = chd_field(plain, 40, 8), hunk = chd_field(plain, 56, 4), unit = chd_field(plain, 60, 4);
    ASSERT_EQ(chd_field(plain, 16, 4), 0u) << "uncompressed";
    const size_t entry = (size_t)(map + 4 * (16 / (hunk / unit)));
    plain.at(entry) = 0x00, plain.at(entry + 1) = plain.at(entry + 2) = plain.at(entry + 3) = 0xFF;
    write_bytes(discs / "bad16.chd", plain);
    const std::string used = "; its path table names the root directory at sector 50, which is used instead, as the "
                             "console's own start-up does.";
    const std::vector<Case> cases = {
        // The console finds the root through the path table.
        {"the path table outside the image",
         bin_cue("ptout", [](Bytes& b) { put32(b, 16 * 2352 + 24 + 140, 0x00100000u); }),
         "[Disc Could Not Be Read]\nThe disc ptout.cue could not be read: its path table (sector 1048576) is "
         "unreadable: sector 1048576 is outside the image."},
        {"the path table damaged", bin_cue("ptbad", damage<kPathTable>),
         "[Disc Could Not Be Read]\nThe disc ptbad.cue could not be read: its path table (sector 52) is unreadable: " +
             bad_sync(kPathTable) + "."},
        // What the console goes round is one warning, and the game runs.
        {"the root record too long", bin_cue("rootlong", [](Bytes& b) { put32(b, 16 * 2352 + 24 + 166, 2000 * 2048); }),
         "[Disc Image Warning]\nThe disc rootlong.cue is damaged: its root directory record names sectors 50 to 2049, "
         "running past the end of the image, which holds 1336 sectors" + used,
         false, true},
        {"the root record of size 0", bin_cue("rootzero", [](Bytes& b) { put32(b, 16 * 2352 + 24 + 166, 0); }),
         "[Disc Image Warning]\nThe disc rootzero.cue is damaged: its root directory record gives a size of 0 bytes" +
             used,
         false, true},
        // The image itself cut or blank where the console starts reading.
        {"the BIN cut before sector 16", bin_alone("cut16", 10 * 2352),
         "[Disc Could Not Be Read]\nThe disc cut16.bin could not be read: its volume descriptor (sector 16) is "
         "unreadable: sector 16 is outside the image, which holds 10 sectors: the image is cut short before its volume "
         "descriptor."},
        {"a blank sector 16",
         bin_cue("blank16", [](Bytes& b) { std::fill_n(b.begin() + 16 * 2352 + 24, 2048, (unsigned char)0); }),
         "[Disc Could Not Be Read]\nThe disc blank16.cue could not be read: its volume descriptor (sector 16) is "
         "unreadable: sector 16 is blank: it holds no ISO9660 volume descriptor."},
        {"an ISO cut in its root directory",
         [&] {
             Bytes iso = read_bytes(kStandin / "zendrel-standin.iso");
             iso.resize((size_t)kRoot * 2048);
             write_bytes(discs / "rootcut.iso", iso);
             return discs / "rootcut.iso";
         }(),
         "[Disc Could Not Be Read]\nThe disc rootcut.iso could not be read: its path table (sector 52) is unreadable: "
         "sector 52 is outside the image, which holds 50 sectors, fewer than the 563 its file system gives: the image "
         "is cut short."},
        {"a CHD of a cut BIN", chd_cut_bin,
         "[Disc Could Not Be Read]\nThe disc chdofcut.chd could not be read: its SYSTEM.CNF is unreadable: sector 562 "
         "is outside the image, which holds 331 sectors, fewer than the 563 its file system gives: the image is cut "
         "short."},
        {"a CHD cut short", discs / "chdcut.chd",
         "[Disc Could Not Be Read]\nThe disc image chdcut.chd could not be read: the CHD file chdcut.chd holds " +
             std::to_string(placed - 1000) + " bytes, but its header places its hunk map or track metadata at byte " +
             std::to_string(placed) + ": the image is cut short."},
        {"a CHD whose sector 16 cannot be read", discs / "bad16.chd",
         "[Disc Could Not Be Read]\nThe disc bad16.chd could not be read: its volume descriptor (sector 16) is "
         "unreadable: CHD sector 16 could not be read: hunk "},
        {"a SYSTEM.CNF naming a file the disc lacks",
         make_iso(discs, "maim", {{"SYSTEM.CNF", Bytes(maim.begin(), maim.end())},
                                  {exe, read_bytes(kStandin / "zendrel-standin-files" / "MAIN.EXE")}}),
         "[Game Could Not Be Loaded]\nThe disc maim.iso cannot start its program: the boot line \"BOOT = "
         "cdrom:\\MAIM.EXE;1\" of its SYSTEM.CNF names MAIM.EXE, which the disc does not hold."},
    };
    expect_one_box_each(cases);
}

TEST_F(UnreadableDisc, TheBinAloneRunsTheGameWithNoSectorCalledDamaged) {
    // The stand-in's BIN with no cue sheet beside it: its two audio tracks,
    // which the drive reads ahead into past the data, have no table.
    start(bin_alone("alone", SIZE_MAX));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (child->running() && native() < 1000 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const long calls = native();
    const std::string out = stop();
    EXPECT_GT(calls, 1000) << out;
    EXPECT_NE(out.find("text image guard armed (0x80010000..0x8007C000, disc MAIN.EXE)"), std::string::npos) << out;
    EXPECT_EQ(out.find("damaged"), std::string::npos) << out;
    EXPECT_EQ(out.find("could not be read"), std::string::npos) << out;
}

TEST_F(UnreadableDisc, ALocalExecutableLongerThanItsTextArmsThatTextAlone) {
    // The stand-in's executable with bytes past its header's text size as
    // game.exe beside the program: the text is the header's size of bytes.
    Bytes padded = read_bytes(kStandin / "zendrel-standin-files" / "MAIN.EXE");
    padded.resize(padded.size() + 0x1800, 0xA5);
    write_bytes(program / "game.exe", padded);
    start(kStandin / "zendrel-standin.cue");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (child->running() && native() < 1000 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long calls = native();
    const std::string out = stop();
    EXPECT_NE(out.find("text image guard armed (0x80010000..0x8007C000, local EXE)"), std::string::npos) << out;
    EXPECT_EQ(out.find("refused"), std::string::npos) << out;
    EXPECT_GT(calls, 1000) << out;
}

}  // namespace
