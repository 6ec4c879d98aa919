#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "devices/disc/chd/cd_ecc.h"
#include "devices/disc/cue_sheet.h"
#include "devices/disc/disc_fixtures.h"
#include "devices/disc/iso_interface.h"
#include "devices/disc/iso_reader.h"

using namespace disc_test;
namespace fs = std::filesystem;

namespace {

uint32_t iso_sectors() { return static_cast<uint32_t>(fs::file_size(iso_path()) / 2048); }

// Every user-data sector of the data track equals the ISO's.
void expect_data_matches_iso(PS1::ISOReader& r) {
    const auto iso = read_all(iso_path());
    uint8_t sec[2048];
    for (uint32_t lba = 0; lba < iso_sectors(); ++lba) {
        ASSERT_TRUE(r.ReadSector(lba, sec)) << lba << " " << r.GetLastError();
        ASSERT_EQ(0, std::memcmp(sec, &iso[size_t(lba) * 2048], 2048)) << "sector " << lba;
    }
}

TEST(DiscReader, PlainIso) {
    PS1::ISOReader r;
    ASSERT_TRUE(r.Open(iso_path())) << r.GetLastError();
    EXPECT_EQ(r.GetVolumeID(), "ZENDREL_TEST");
    EXPECT_EQ(r.GetSectorCount(), iso_sectors());
    ASSERT_EQ(r.TrackCount(), 1);
    EXPECT_EQ(r.TrackStartLBA(1), 0u);
    EXPECT_FALSE(r.TrackIsAudio(1));
    EXPECT_NE(r.GetRootDirectory() & 0xFFFFFFFFu, 0u);
    uint8_t raw[2352];
    EXPECT_FALSE(r.ReadRawSector(16, raw));
    expect_data_matches_iso(r);
    EXPECT_FALSE(r.ReadSector(iso_sectors(), raw));
    EXPECT_NE(r.GetLastError().find("outside the image"), std::string::npos);
    bool is_raw = true;
    EXPECT_TRUE(PS1::ISOReader::FirstFileIsRaw(iso_path(), &is_raw));
    EXPECT_FALSE(is_raw);
}

// Raw Mode 1 and Mode 2 images, through their CUE sheets and as bare BIN files.
TEST(DiscReader, RawSingleTrackImagesReadTheSameUserData) {
    for (const std::string& cue : {mode1_cue(), mode2_cue()}) {
        SCOPED_TRACE(cue);
        for (const std::string& path : {cue, fs::path(cue).replace_extension(".bin").string()}) {
            PS1::ISOReader r;
            ASSERT_TRUE(r.Open(path)) << r.GetLastError();
            EXPECT_EQ(r.GetVolumeID(), "ZENDREL_TEST");
            EXPECT_EQ(r.GetSectorCount(), iso_sectors());
            expect_data_matches_iso(r);
            uint8_t raw[2352];
            ASSERT_TRUE(r.ReadRawSector(20, raw));
            EXPECT_EQ(raw[15], cue == mode1_cue() ? 1 : 2);
            bool is_raw = false;
            EXPECT_TRUE(PS1::ISOReader::FirstFileIsRaw(path, &is_raw));
            EXPECT_TRUE(is_raw);
        }
    }
}

// The parity mkdisc writes (and which CHD compression drops and rebuilds) is a valid
// code: every P and Q code word has zero syndromes over GF(2^8).
TEST(DiscReader, FixtureSectorsCarryValidParity) {
    auto gf_mul = [](uint8_t a, uint8_t b) {
        uint8_t p = 0;
        while (b) {
            if (b & 1) p ^= a;
            a = uint8_t((a << 1) ^ ((a & 0x80) ? 0x1D : 0));
            b >>= 1;
        }
        return p;
    };
    const auto bin = read_all(fs::path(mode1_cue()).replace_extension(".bin").string());
    ASSERT_GE(bin.size(), 2352u * 20);
    const uint8_t* s = &bin[2352 * 19];
    // P: 86 code words of 24 data bytes with stride 86 from the header, then their two
    // parity bytes. Q: 52 code words of 43 bytes on diagonals (stride 88, wrapping
    // over 2236 bytes), then their two parity bytes at 2248.
    auto check = [&](const std::vector<size_t>& word, const char* what, int n) {
        uint8_t s0 = 0, s1 = 0;
        for (size_t idx : word) {
            s0 ^= s[idx];
            s1 = gf_mul(s1, 2) ^ s[idx];
        }
        EXPECT_EQ(s0, 0) << what << " " << n;
        EXPECT_EQ(s1, 0) << what << " " << n;
    };
    for (int m = 0; m < 86; ++m) {
        std::vector<size_t> word;
        for (int k = 0; k < 26; ++k) word.push_back(12 + m + 86 * size_t(k));
        check(word, "P", m);
    }
    for (int m = 0; m < 52; ++m) {
        std::vector<size_t> word;
        size_t index = size_t(m >> 1) * 86 + (m & 1);
        for (int k = 0; k < 43; ++k, index = (index + 88) % 2236) word.push_back(12 + index);
        word.push_back(2248 + m);
        word.push_back(2248 + 52 + m);
        check(word, "Q", m);
    }
    // The EDC is the CD-ROM CRC-32 (check value of "123456789": 0x6EC2EDC4) of bytes
    // 0..2063, stored little-endian.
    EXPECT_EQ(cd_edc_compute(reinterpret_cast<const uint8_t*>("123456789"), 9), 0x6EC2EDC4u);
    const uint32_t edc = cd_edc_compute(s, 2064);
    EXPECT_EQ(uint32_t(s[2064]) | uint32_t(s[2065]) << 8 | uint32_t(s[2066]) << 16 | uint32_t(s[2067]) << 24, edc);
}

TEST(DiscReader, MultiTrackLayoutAndAudio) {
    const uint32_t data = iso_sectors();
    for (const std::string& cue : {multi_cue(), multi_single_cue()}) {
        SCOPED_TRACE(cue);
        PS1::ISOReader r;
        ASSERT_TRUE(r.Open(cue)) << r.GetLastError();
        ASSERT_EQ(r.TrackCount(), 3);
        EXPECT_EQ(r.TrackStartLBA(1), 0u);
        EXPECT_EQ(r.TrackPregapLBA(2), data);
        EXPECT_EQ(r.TrackStartLBA(2), data + 150);
        EXPECT_TRUE(r.TrackIsAudio(2));
        EXPECT_EQ(r.TrackPregapLBA(3), data + 300);
        EXPECT_EQ(r.TrackStartLBA(3), data + 450);
        EXPECT_EQ(r.GetSectorCount(), data + 300 + 150 + 200);
        EXPECT_EQ(r.TrackStartLBA(7), 0u);
        expect_data_matches_iso(r);

        uint8_t raw[2352], zero[2352] = {};
        // The inserted PREGAP reads as silence; the audio sectors come from the file.
        ASSERT_TRUE(r.ReadRawSector(data + 300, raw));
        EXPECT_EQ(0, std::memcmp(raw, zero, 2352));
        ASSERT_TRUE(r.ReadRawSector(data + 451, raw));
        EXPECT_NE(0, std::memcmp(raw, zero, 2352));
        ASSERT_TRUE(r.ReadRawSector(data + 299, raw));
        EXPECT_FALSE(r.ReadRawSector(r.GetSectorCount(), raw));
    }
    // Both layouts give identical raw sectors everywhere.
    PS1::ISOReader a, b;
    ASSERT_TRUE(a.Open(multi_cue()));
    ASSERT_TRUE(b.Open(multi_single_cue()));
    uint8_t ra[2352], rb[2352];
    for (uint32_t lba = 0; lba < a.GetSectorCount(); ++lba) {
        ASSERT_TRUE(a.ReadRawSector(lba, ra));
        ASSERT_TRUE(b.ReadRawSector(lba, rb));
        ASSERT_EQ(0, std::memcmp(ra, rb, 2352)) << lba;
    }
}

TEST(DiscReader, CInterfaceForwardsWithoutMods) {
    EXPECT_EQ(iso_open((work_dir() + "/nothing.iso").c_str()), nullptr);
    iso_close(nullptr);
    EXPECT_EQ(iso_track_count(nullptr), 1);
    EXPECT_EQ(iso_sector_count(nullptr), 0u);
    IsoHandle* h = iso_open(multi_cue().c_str());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(iso_track_count(h), 3);
    EXPECT_EQ(iso_cdda_track_count(h), 3);
    EXPECT_EQ(iso_track_start_lba(h, 2), iso_sectors() + 150);
    EXPECT_EQ(iso_cdda_track_is_audio(h, 2), 1);
    EXPECT_EQ(iso_sector_count(h), iso_cdda_sector_count(h));
    std::vector<uint8_t> buf(2352);
    EXPECT_EQ(iso_read_sector(h, 16, buf.data(), 2047), 0);
    ASSERT_EQ(iso_read_sector(h, 16, buf.data(), 2048), 1);
    EXPECT_EQ(0, std::memcmp(buf.data() + 1, "CD001", 5));
    EXPECT_EQ(iso_read_raw_sector(h, 16, buf.data(), 2351), 0);
    EXPECT_EQ(iso_read_cdda_sector(h, iso_sectors() + 200, buf.data(), 2352), 1);
    iso_close(h);
}

// A stored sector of a data track whose sync pattern or mode byte is damaged
// is a read error, named by its LBA and MSF: to ReadSector, to ReadFile (the
// file ends before it) and to the C interface the drive reads through; a CHD
// made of the same sheet keeps the damage. The audio tracks' sectors, which
// have no header, read as before, and so do the sectors beside the damage.
TEST(DiscReader, DamagedDataSectorsAreReadErrors) {
    const fs::path dir = fs::path(work_dir()) / "damaged";
    fs::create_directories(dir);
    const uint32_t data = iso_sectors();
    PS1::ISOFileEntry exe;
    {
        PS1::ISOReader r;
        ASSERT_TRUE(r.Open(multi_single_cue())) << r.GetLastError();
        ASSERT_TRUE(r.FindFile("SLUS_123.45", exe));
    }
    const uint32_t exe_damaged = exe.lba + 10;  // the executable's eleventh sector
    const struct Case {
        const char* name;
        size_t at;  // byte of the raw sector changed
        uint8_t value;
        const char* why;
    } cases[] = {
        {"mode0", 15, 0x00, "sector 20 (00:02:20) is damaged: its mode byte is 0, not 1 or 2"},
        {"mode1x", 15, 0x81, "sector 20 (00:02:20) is damaged: its mode byte is 129, not 1 or 2"},
        {"sync", 3, 0x7F, "sector 20 (00:02:20) is damaged: its sync pattern is wrong"},
        {"syncend", 11, 0xFF, "sector 20 (00:02:20) is damaged: its sync pattern is wrong"},
    };
    std::stringstream sheet;
    sheet << std::ifstream(multi_single_cue(), std::ios::binary).rdbuf();
    const std::string bin_name = fs::path(multi_single_cue()).replace_extension(".bin").filename().string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bin = read_all(fs::path(multi_single_cue()).replace_extension(".bin").string());
        for (uint32_t lba : {20u, exe_damaged}) bin.at(size_t(lba) * 2352 + c.at) = c.value;
        const std::string name = std::string("damaged-") + c.name;
        write_all((dir / (name + ".bin")).string(), bin);
        std::string text = sheet.str();
        text.replace(text.find(bin_name), bin_name.size(), name + ".bin");
        const std::string cue = (dir / (name + ".cue")).string();
        std::ofstream(cue, std::ios::binary) << text;
        std::vector<std::string> images = {cue};
        if (!std::string(ZENDREL_CHDMAN).empty()) images.push_back(chd_of(cue, ""));
        for (const std::string& image : images) {
            SCOPED_TRACE(image);
            PS1::ISOReader r;
            ASSERT_TRUE(r.Open(image)) << r.GetLastError();
            uint8_t sec[2048];
            EXPECT_FALSE(r.ReadSector(20, sec));
            EXPECT_EQ(r.GetLastError(), c.why);
            for (uint32_t lba : {19u, 21u, data + 10, data + 160, data + 451}) {
                EXPECT_TRUE(r.ReadSector(lba, sec)) << lba << ": " << r.GetLastError();
            }
            std::vector<uint8_t> file(exe.size);
            EXPECT_EQ(r.ReadFile("SLUS_123.45", file.data(), file.size()), 10u * 2048);
            EXPECT_NE(r.GetLastError().find("sector " + std::to_string(exe_damaged) + " ("), std::string::npos)
                << r.GetLastError();
            const std::vector<uint8_t> want = exe_contents();
            EXPECT_EQ(0, std::memcmp(file.data(), want.data(), 10u * 2048)) << "the bytes before the damage";

            IsoHandle* h = iso_open(image.c_str());
            ASSERT_NE(h, nullptr);
            uint8_t raw[2352], out[2048];
            ASSERT_EQ(iso_read_raw_sector(h, 20, raw, sizeof raw), 1) << "the raw sector is read as it is";
            EXPECT_EQ(iso_raw_sector_user_data(h, 20, raw, out), 0);
            EXPECT_EQ(std::string(iso_last_error(h)), c.why);
            for (uint32_t lba : {21u, data + 160}) {
                ASSERT_EQ(iso_read_raw_sector(h, lba, raw, sizeof raw), 1);
                EXPECT_EQ(iso_raw_sector_user_data(h, lba, raw, out), 1) << lba;
            }
            iso_close(h);
        }
    }
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 | uint32_t(b.at(at + 3)) << 24;
}

// The split dump (data, audio, audio after a gap) copied into `folder`, its
// file `cut` (0-based) holding its first `keep` sectors only.
std::string split_copy(const std::string& folder, size_t cut, uint32_t keep) {
    fs::create_directories(folder);
    const QuillomarV4::CueSheet sheet = QuillomarV4::parse_cue_sheet(multi_cue());
    for (size_t i = 0; i < sheet.files.size(); ++i) {
        std::vector<uint8_t> b = read_all(sheet.files[i].path.string());
        if (i == cut) b.resize(size_t(keep) * 2352);
        write_all(folder + "/" + sheet.files[i].path.filename().string(), b);
    }
    const std::string cue = folder + "/" + fs::path(multi_cue()).filename().string();
    fs::copy_file(multi_cue(), cue, fs::copy_options::overwrite_existing);
    return cue;
}

TEST(DiscReader, AnImageHoldingFewerSectorsThanItsVolumeIsToldAndReadsPastTheCutFail) {
    const auto iso = read_all(iso_path());
    const uint32_t volume = le32(iso, 16 * 2048 + 80);
    ASSERT_GT(volume, 40u);
    const std::string dir = work_dir() + "/cut";
    fs::create_directories(dir);
    const std::string counts = std::to_string(volume - 3) + " of the " +
                               (volume >= 1000 ? std::to_string(volume / 1000) + "," : "") +
                               std::to_string(volume % 1000) + " sectors its file system gives: the image is cut short";
    uint8_t sec[2048], raw[2352];
    {
        // An ISO cut inside its volume.
        write_all(dir + "/cut.iso", std::vector<uint8_t>(iso.begin(), iso.begin() + size_t(volume - 3) * 2048));
        PS1::ISOReader r;
        ASSERT_TRUE(r.Open(dir + "/cut.iso")) << r.GetLastError();
        EXPECT_EQ(r.GetCutWarning(), "its file cut.iso holds " + counts);
        EXPECT_TRUE(r.ReadSector(volume - 4, sec)) << r.GetLastError();
        EXPECT_FALSE(r.ReadSector(volume - 2, sec));
        EXPECT_NE(r.GetLastError().find("the image is cut short"), std::string::npos) << r.GetLastError();
        // The whole image says nothing.
        PS1::ISOReader whole;
        ASSERT_TRUE(whole.Open(iso_path()));
        EXPECT_EQ(whole.GetCutWarning(), "");
        EXPECT_FALSE(whole.PastCut(volume - 1));
    }
    {
        // One file per track, the data file cut: the sectors past its end
        // are the audio file's, and no read of the volume takes them.
        const std::string cue = split_copy(dir + "/data", 0, volume - 3);
        PS1::ISOReader r;
        ASSERT_TRUE(r.Open(cue)) << r.GetLastError();
        EXPECT_NE(r.GetCutWarning().find(" holds " + counts), std::string::npos) << r.GetCutWarning();
        EXPECT_FALSE(r.ReadSector(volume - 2, sec));
        EXPECT_NE(r.GetLastError().find("past the end of the data track's file"), std::string::npos)
            << r.GetLastError();
        IsoHandle* h = iso_open(cue.c_str());
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(iso_read_raw_sector(h, volume - 2, raw, sizeof raw), 1);  // the audio track's samples
        EXPECT_EQ(iso_raw_sector_user_data(h, volume - 2, raw, sec), 0);
        EXPECT_EQ(iso_past_cut(h, volume - 2), 1);
        EXPECT_EQ(iso_past_cut(h, volume - 4), 0);
        EXPECT_NE(std::string(iso_cut_warning(h)).find(counts), std::string::npos);
        iso_close(h);
    }
    {
        // The audio file cut before its track starts: the track and those
        // after it are left out, the data track reads whole.
        const std::string cue = split_copy(dir + "/audio", 1, 1);
        PS1::ISOReader r;
        ASSERT_TRUE(r.Open(cue)) << r.GetLastError();
        EXPECT_EQ(r.TrackCount(), 1);
        EXPECT_NE(r.GetTrackWarning().find("so track 02 and the tracks after it are left out"), std::string::npos)
            << r.GetTrackWarning();
        EXPECT_EQ(r.GetCutWarning(), "");
        expect_data_matches_iso(r);
    }
}

struct BadImage {
    const char* name;
    std::string cue_text;  // empty: the file itself is the image
    std::vector<uint8_t> bin;
    const char* message;
};

TEST(DiscReader, MalformedImagesAreRefusedWithMessages) {
    const fs::path dir = fs::path(work_dir()) / "bad";
    fs::create_directories(dir);
    const auto mode2 = read_all(fs::path(mode2_cue()).replace_extension(".bin").string());
    const std::vector<BadImage> cases = {
        {"missing.cue", "FILE \"gone.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n", {}, "not found"},
        {"wave.cue", "FILE \"a.wav\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n", {}, "not BINARY"},
        {"nofile.cue", "TITLE \"Profile\"\n  TRACK 01 MODE2/2352\n", {}, "names no FILE"},
        {"mixed.cue",
         "FILE \"mixed.bin\" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n  TRACK 02 MODE2/2352\n"
         "    INDEX 01 00:01:00\n",
         std::vector<uint8_t>(2352 * 100), "mixed-size"},
        {"xa.cue", "FILE \"xa.bin\" BINARY\n  TRACK 01 MODE2/2336\n    INDEX 01 00:00:00\n",
         std::vector<uint8_t>(2336 * 10), "2336-byte"},
        {"net.cue", "FILE \"\\\\host\\share\\g.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n", {},
         "network path"},
        {"empty.cue", "FILE \"empty.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n", {0}, "empty"},
        // A data track that starts past the end of its file: the file was cut short.
        {"short.cue",
         "FILE \"short.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n  TRACK 02 MODE2/2352\n"
         "    INDEX 01 00:01:00\n",
         std::vector<uint8_t>(2352 * 20),
         "its file short.bin holds 20 sectors, but its cue sheet starts track 02 at sector 75 of that file (INDEX 01 "
         "00:01:00): the file is shorter than its cue sheet says"},
    };
    for (const BadImage& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path cue = dir / c.name;
        std::ofstream(cue, std::ios::binary) << c.cue_text;
        if (!c.bin.empty()) {
            // The file the sheet names, beside it ({0} stands for an empty file).
            const std::string text = c.cue_text;
            const size_t q = text.find('"');
            const std::string name = text.substr(q + 1, text.find('"', q + 1) - q - 1);
            write_all((dir / name).string(), c.bin.size() == 1 ? std::vector<uint8_t>{} : c.bin);
        }
        PS1::ISOReader r;
        EXPECT_FALSE(r.Open(cue.string()));
        EXPECT_FALSE(r.IsOpen());
        EXPECT_NE(r.GetLastError().find(c.message), std::string::npos) << r.GetLastError();
    }

    // A truncated raw image: the partial last sector is not addressable.
    std::vector<uint8_t> cut(mode2.begin(), mode2.begin() + 2352 * 20 + 1000);
    write_all((dir / "cut.bin").string(), cut);
    PS1::ISOReader r;
    ASSERT_TRUE(r.Open((dir / "cut.bin").string()));
    EXPECT_EQ(r.GetSectorCount(), 20u);
    uint8_t sec[2352];
    EXPECT_TRUE(r.ReadSector(19, sec));
    EXPECT_FALSE(r.ReadSector(20, sec));
    EXPECT_FALSE(r.Open((dir / "no-such.iso").string()));
    EXPECT_NE(r.GetLastError().find("not found"), std::string::npos);
}

}  // namespace
