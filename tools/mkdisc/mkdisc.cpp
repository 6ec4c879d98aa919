// mkdisc: writes a raw (2352-byte sector) BIN/CUE disc image for tests.
//
//   mkdisc OUT.cue [--split] TRACK...
//
// TRACK is one of
//   mode1:ISO       a data track of Mode 1 sectors holding a cooked 2048-byte image
//   mode2:ISO       a data track of Mode 2 Form 1 (XA) sectors holding the image
//   audio:FRAMES    an audio track of FRAMES sectors whose first 150 are its silent
//                   pregap (INDEX 00, stored in the file)
//   audiogap:FRAMES an audio track of FRAMES sectors after a 150-sector PREGAP that
//                   is not stored in the file
// Without --split every track goes into OUT.bin; with it track N goes into
// OUT-NN.bin. Sector headers carry the disc address (LBA + 150) of each sector.
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devices/disc/chd/cd_ecc.h"

namespace fs = std::filesystem;

namespace {

struct Track {
    std::string kind;
    std::vector<uint8_t> data;  // cooked image for data tracks
    uint32_t frames = 0;
};

uint8_t bcd(uint32_t v) { return uint8_t(((v / 10) << 4) | (v % 10)); }

void put_header(uint8_t* s, uint32_t lba, uint8_t mode) {
    static const uint8_t sync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    std::memcpy(s, sync, 12);
    const uint32_t a = lba + 150;
    s[12] = bcd(a / 4500);
    s[13] = bcd((a / 75) % 60);
    s[14] = bcd(a % 75);
    s[15] = mode;
}

void put_edc(uint8_t* at, uint32_t edc) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(edc >> (8 * i));
}

void mode1_sector(uint8_t* s, uint32_t lba, const uint8_t* user) {
    std::memset(s, 0, 2352);
    put_header(s, lba, 1);
    std::memcpy(s + 16, user, 2048);
    put_edc(s + 2064, cd_edc_compute(s, 2064));
    cd_ecc_generate(s);
}

void mode2_form1_sector(uint8_t* s, uint32_t lba, const uint8_t* user, bool last) {
    std::memset(s, 0, 2352);
    put_header(s, lba, 2);
    const uint8_t submode = last ? 0x89 : 0x08;  // data, and end of record/file on the last
    const uint8_t sub[4] = {0, 0, submode, 0};
    std::memcpy(s + 16, sub, 4);
    std::memcpy(s + 20, sub, 4);
    std::memcpy(s + 24, user, 2048);
    put_edc(s + 2072, cd_edc_compute(s + 16, 2056));
    // Form 1 parity is computed with the header taken as zero.
    uint8_t header[4];
    std::memcpy(header, s + 12, 4);
    std::memset(s + 12, 0, 4);
    cd_ecc_generate(s);
    std::memcpy(s + 12, header, 4);
}

// A tone-like pattern that differs in every byte position, so byte-order and offset
// mistakes show.
void audio_sector(uint8_t* s, uint32_t lba) {
    for (uint32_t i = 0; i < 588; ++i) {
        const uint32_t n = lba * 588 + i;
        const uint16_t l = uint16_t((n * 2654435761u) >> 16);
        const uint16_t r = uint16_t(n * 40503u + 0x1234);
        s[i * 4 + 0] = uint8_t(l);
        s[i * 4 + 1] = uint8_t(l >> 8);
        s[i * 4 + 2] = uint8_t(r);
        s[i * 4 + 3] = uint8_t(r >> 8);
    }
}

std::string msf(uint32_t frames) {
    char b[16];
    std::snprintf(b, sizeof b, "%02u:%02u:%02u", frames / 4500, (frames / 75) % 60, frames % 75);
    return b;
}

int usage() {
    std::fprintf(stderr, "usage: mkdisc OUT.cue [--split] mode1:ISO|mode2:ISO|audio:FRAMES|audiogap:FRAMES...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const fs::path cue = argv[1];
    bool split = false;
    std::vector<Track> tracks;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--split") {
            split = true;
            continue;
        }
        const size_t colon = a.find(':');
        if (colon == std::string::npos) return usage();
        Track t;
        t.kind = a.substr(0, colon);
        const std::string arg = a.substr(colon + 1);
        if (t.kind == "mode1" || t.kind == "mode2") {
            std::ifstream in(arg, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "mkdisc: cannot read %s\n", arg.c_str());
                return 1;
            }
            t.data.assign(std::istreambuf_iterator<char>(in), {});
            t.data.resize((t.data.size() + 2047) / 2048 * 2048, 0);
            t.frames = static_cast<uint32_t>(t.data.size() / 2048);
        } else if (t.kind == "audio" || t.kind == "audiogap") {
            t.frames = static_cast<uint32_t>(std::stoul(arg));
            if (t.kind == "audio" && t.frames <= 150) return usage();
        } else {
            return usage();
        }
        tracks.push_back(std::move(t));
    }
    if (tracks.empty()) return usage();

    const std::string stem = cue.stem().string();
    std::ofstream sheet(cue, std::ios::binary);
    std::ofstream bin;
    uint32_t lba = 0;          // disc address of the next sector
    uint32_t file_frame = 0;   // position inside the current file
    std::vector<uint8_t> sector(2352);
    for (size_t n = 0; n < tracks.size(); ++n) {
        const Track& t = tracks[n];
        if (n == 0 || split) {
            char name[256];
            if (split) std::snprintf(name, sizeof name, "%s-%02zu.bin", stem.c_str(), n + 1);
            else std::snprintf(name, sizeof name, "%s.bin", stem.c_str());
            bin.close();
            bin.open(cue.parent_path() / name, std::ios::binary);
            if (!bin) {
                std::fprintf(stderr, "mkdisc: cannot write %s\n", name);
                return 1;
            }
            sheet << "FILE \"" << name << "\" BINARY\n";
            file_frame = 0;
        }
        char line[64];
        const bool audio = t.kind == "audio" || t.kind == "audiogap";
        std::snprintf(line, sizeof line, "  TRACK %02zu %s\n", n + 1,
                      t.kind == "mode1" ? "MODE1/2352" : t.kind == "mode2" ? "MODE2/2352" : "AUDIO");
        sheet << line;
        if (t.kind == "audio") {
            sheet << "    INDEX 00 " << msf(file_frame) << "\n";
            sheet << "    INDEX 01 " << msf(file_frame + 150) << "\n";
        } else if (t.kind == "audiogap") {
            sheet << "    PREGAP 00:02:00\n";
            sheet << "    INDEX 01 " << msf(file_frame) << "\n";
            lba += 150;  // the gap takes disc addresses but no file space
        } else {
            sheet << "    INDEX 01 " << msf(file_frame) << "\n";
        }
        for (uint32_t f = 0; f < t.frames; ++f, ++lba, ++file_frame) {
            if (t.kind == "audio" && f < 150) std::fill(sector.begin(), sector.end(), 0);  // silent pregap
            else if (audio) audio_sector(sector.data(), lba);
            else if (t.kind == "mode1") mode1_sector(sector.data(), lba, &t.data[size_t(f) * 2048]);
            else mode2_form1_sector(sector.data(), lba, &t.data[size_t(f) * 2048], f + 1 == t.frames);
            bin.write(reinterpret_cast<const char*>(sector.data()), 2352);
        }
    }
    bin.close();
    sheet.close();
    if (!bin || !sheet) {
        std::fprintf(stderr, "mkdisc: write failed\n");
        return 1;
    }
    return 0;
}
