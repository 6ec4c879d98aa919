// CHD images: the container reader (header, map, metadata, every hunk up to a
// bound) and the disc reader over it.
//
// The seeds are checked-in images (corpus/chd/, made by
// tools/fuzz_seeds/make_chd_seeds.py): one per codec, an uncompressed one,
// one whose map holds every kind of hunk entry and one of a Mode 2 data track
// and an audio track. When the seeds are asked for,
// each image is checked to still reach what it was made for; a failing check
// says "seed check failed" and fails scripts/fuzz.sh.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devices/disc/chd/chd.h"
#include "fuzz_common.h"
#include "fuzz_disc_util.h"

using namespace zendrel_fuzz;

namespace {

const uint8_t kSync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

[[noreturn]] void check_failed(const std::string& seed, const std::string& what) {
    std::fprintf(stderr, "fuzz_chd: seed check failed: %s: %s\n", seed.c_str(), what.c_str());
    std::_Exit(3);
}

std::vector<uint8_t> read_seed(const std::string& name) {
    std::ifstream in(std::string(ZENDREL_SOURCE_DIR) + "/tests/fuzz/corpus/chd/" + name, std::ios::binary);
    if (!in) check_failed(name, "the file is missing");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t tag_of(const char* name) { return CHD_MAKE_TAG(name[0], name[1], name[2], name[3]); }

// An opened image with the result of reading each of its hunks.
struct Image {
    chd_header header;
    std::vector<chd_error> results;
    std::vector<std::vector<uint8_t>> hunks;
};

Image open_image(const std::string& seed, const std::vector<uint8_t>& bytes) {
    const std::string path = put_file("check.chd", bytes.data(), bytes.size());
    chd_file* f = nullptr;
    const chd_error err = chd_open(path.c_str(), CHD_OPEN_READ, nullptr, &f);
    if (err != CHDERR_NONE) check_failed(seed, std::string("does not open: ") + chd_error_string(err));
    Image image{*chd_get_header(f), {}, {}};
    for (uint32_t i = 0; i < image.header.totalhunks; ++i) {
        std::vector<uint8_t> hunk(image.header.hunkbytes, 0xA5);  // what a read leaves alone shows
        image.results.push_back(chd_read(f, i, hunk.data()));
        image.hunks.push_back(std::move(hunk));
    }
    chd_close(f);
    return image;
}

// The image with its first codec slot naming another codec: a hunk that
// still decodes does not go through that slot's codec.
Image with_other_codec(const std::string& seed, std::vector<uint8_t> bytes) {
    const uint32_t other = bytes[16] == 'z' ? tag_of("lzma") : tag_of("zlib");
    for (int i = 0; i < 4; ++i) bytes[16 + i] = uint8_t(other >> (24 - 8 * i));
    return open_image(seed, bytes);
}

void expect_codecs(const std::string& seed, const Image& image, uint32_t first) {
    const uint32_t want[4] = {first, 0, 0, 0};
    if (std::memcmp(image.header.compression, want, sizeof want) != 0)
        check_failed(seed, "the header names other codecs than the image was made with");
}

void expect_result(const std::string& seed, const Image& image, uint32_t hunk, chd_error want) {
    if (hunk >= image.results.size()) check_failed(seed, "hunk " + std::to_string(hunk) + " is missing");
    if (image.results[hunk] != want)
        check_failed(seed, "hunk " + std::to_string(hunk) + " reads as \"" + chd_error_string(image.results[hunk]) +
                               "\", not \"" + chd_error_string(want) + "\"");
}

// The disc over the image holds the seed disc's files with their bytes.
void expect_disc(const std::string& seed, const std::vector<uint8_t>& bytes) {
    const std::string path = put_file("check.chd", bytes.data(), bytes.size());
    PS1::ISOReader r;
    if (!r.Open(path)) check_failed(seed, "the disc reader does not open it: " + r.GetLastError());
    std::vector<uint8_t> file(3000);
    if (r.ReadFile("DATA/FILE.BIN", file.data(), file.size()) != file.size())
        check_failed(seed, "the disc's DATA/FILE.BIN is not read whole");
    for (size_t i = 0; i < file.size(); ++i)
        if (file[i] != uint8_t(i * 7)) check_failed(seed, "the disc's DATA/FILE.BIN holds other bytes");
    PS1::ISOFileEntry e;
    if (!r.FindFile("SYSTEM.CNF", e)) check_failed(seed, "the disc has no SYSTEM.CNF");
}

// Each codec's image: its hunks go through the codec and the disc reads back.
void check_codec_seed(const char* codec) {
    const std::string seed = std::string(codec) + ".chd";
    const std::vector<uint8_t> bytes = read_seed(seed);
    const Image image = open_image(seed, bytes);
    expect_codecs(seed, image, tag_of(codec));
    for (uint32_t i = 0; i < image.results.size(); ++i) expect_result(seed, image, i, CHDERR_NONE);
    expect_disc(seed, bytes);
    const Image other = with_other_codec(seed, bytes);
    bool failed = false;
    for (chd_error e : other.results) failed = failed || e != CHDERR_NONE;
    if (!failed) check_failed(seed, "no hunk goes through the codec");
}

// The uncompressed image: a hunk not stored reads as zeros, stored hunks are
// raw sectors, and a block past the file is a read error.
void check_uncompressed_seed() {
    const std::string seed = "none.chd";
    const Image image = open_image(seed, read_seed(seed));
    expect_codecs(seed, image, 0);
    if (image.results.size() != 4) check_failed(seed, "the image does not have 4 hunks");
    expect_result(seed, image, 0, CHDERR_NONE);
    for (uint8_t b : image.hunks[0])
        if (b) check_failed(seed, "hunk 0 (no block) does not read as zeros");
    for (uint32_t i : {1u, 2u}) {
        expect_result(seed, image, i, CHDERR_NONE);
        if (std::memcmp(image.hunks[i].data(), kSync, sizeof kSync) != 0)
            check_failed(seed, "hunk " + std::to_string(i) + " is not a stored raw sector");
    }
    expect_result(seed, image, 3, CHDERR_READ_ERROR);
}

// The image of every map entry kind (the hunk numbers of make_chd_seeds.py).
void check_paths_seed() {
    const std::string seed = "paths.chd";
    const std::vector<uint8_t> bytes = read_seed(seed);
    const Image image = open_image(seed, bytes);
    expect_codecs(seed, image, tag_of("zlib"));
    if (image.results.size() != 40) check_failed(seed, "the image does not have 40 hunks");
    for (uint32_t i = 0; i <= 27; ++i) expect_result(seed, image, i, CHDERR_NONE);
    for (uint32_t i = 36; i < 40; ++i) expect_result(seed, image, i, CHDERR_NONE);
    for (uint32_t i = 28; i <= 31; ++i) expect_result(seed, image, i, CHDERR_REQUIRES_PARENT);
    // A reference forward, a slot without a codec, a wrong CRC, cut bytes.
    for (uint32_t i = 32; i <= 35; ++i) expect_result(seed, image, i, CHDERR_DECOMPRESSION_ERROR);
    for (uint32_t i = 25; i <= 27; ++i)
        if (image.hunks[i] != image.hunks[24])
            check_failed(seed, "hunk " + std::to_string(i) + " is not the same as hunk 24");
    // With the codec changed, the compressed hunks fail and the stored hunk
    // and the references to it still read: they take no codec. Four frames
    // decoded without a codec from a file shorter than four frames: the three
    // references hold no bytes of their own.
    const Image other = with_other_codec(seed, bytes);
    for (uint32_t i = 0; i < 24; ++i) expect_result(seed + " (other codec)", other, i, CHDERR_DECOMPRESSION_ERROR);
    for (uint32_t i = 24; i <= 27; ++i) expect_result(seed + " (other codec)", other, i, CHDERR_NONE);
    if (bytes.size() >= 4ull * image.header.hunkbytes)
        check_failed(seed, "the file holds the referring hunks' bytes");
    expect_disc(seed, bytes);
}

// The image of a Mode 2 data track (2,336-byte sectors) and an audio track
// after a pregap the file does not hold (make_chd_seeds.py's tracks_seed):
// the disc reads through the Mode 2 track, the pregap reads as zeros and the
// audio samples come back in the file's byte order.
void check_tracks_seed() {
    const std::string seed = "tracks.chd";
    const std::vector<uint8_t> bytes = read_seed(seed);
    expect_disc(seed, bytes);
    PS1::ISOReader r;
    if (!r.Open(put_file("check.chd", bytes.data(), bytes.size()))) check_failed(seed, "does not open");
    if (r.TrackCount() != 2 || r.TrackIsAudio(1) || !r.TrackIsAudio(2))
        check_failed(seed, "the image is not a data track and an audio track");
    const uint32_t audio = r.TrackStartLBA(2), pregap = r.TrackPregapLBA(2);
    if (audio != pregap + 150 || pregap != 32) check_failed(seed, "the audio track does not follow a 150-sector pregap");
    uint8_t sector[2352];
    if (!r.ReadRawSector(pregap, sector)) check_failed(seed, "the pregap does not read");
    for (uint8_t b : sector)
        if (b) check_failed(seed, "the pregap does not read as zeros");
    for (uint32_t n = 0; n < 8; ++n) {
        if (!r.ReadRawSector(audio + n, sector)) check_failed(seed, "an audio sector does not read");
        for (uint32_t i = 0; i < 2352; ++i) {
            const uint32_t at = n * 2352 + i;
            if (sector[i] != uint8_t(at * 5 + (at >> 11))) check_failed(seed, "the audio samples come back changed");
        }
    }
}

std::vector<std::vector<uint8_t>> seeds() {
    check_tracks_seed();
    for (const char* codec : {"cdlz", "cdzl", "cdzs", "cdfl", "lzma", "zlib", "zstd", "flac"})
        check_codec_seed(codec);
    check_uncompressed_seed();
    check_paths_seed();
    return {};  // the checked-in images are the seeds
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = put_file("image.chd", data, size);
    chd_file* f = nullptr;
    if (chd_open(path.c_str(), CHD_OPEN_READ, nullptr, &f) == CHDERR_NONE) {
        const chd_header* h = chd_get_header(f);
        if (h) {
            std::vector<uint8_t> hunk(h->hunkbytes);
            for (uint32_t i = 0; i < h->totalhunks && i < 64; ++i) chd_read(f, i, hunk.data());
            chd_read(f, h->totalhunks, hunk.data());  // one past the last
        }
        char meta[256];
        uint32_t len = 0;
        for (uint32_t i = 0; i < 4; ++i)
            chd_get_metadata(f, CDROM_TRACK_METADATA2_TAG, i, meta, sizeof meta, &len, nullptr, nullptr);
        chd_close(f);
    }
    PS1::ISOReader r;
    if (r.Open(path)) walk_disc(r, 64);
    return 0;
}
