// Verified media from arbitrary bytes. As "file" and "n64-rom": a file whose
// size and digest are given right must load as itself ("file") or to the same
// size ("n64-rom"); a wrong digest must be refused with its message. As
// "psx-disc": the bytes after the first are a disc image (the first byte picks
// ".iso" or ".bin"), opened by the disc reader, its volume descriptor and
// track layout checked and its data track read sector by sector; given the
// size and digest of the user data the image holds, a load must give exactly
// those bytes, and a refusal must say why.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_common.h"
#include "fuzz_disc_util.h"
#include "fuzz_mod_common.h"
#include "mods/manifest_values.h"
#include "mods/mod_media.h"

using namespace zendrel_fuzz;
using namespace QuillomarV4;

namespace {

std::vector<uint8_t> with_kind(uint8_t kind, const std::vector<uint8_t>& image) {
    std::vector<uint8_t> out = {kind};
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

// The small ISO of the fuzz helpers with its logical block size (2048, both
// byte orders) in the volume descriptor, as a disc's volume carries it.
std::vector<uint8_t> donor_iso() {
    std::vector<uint8_t> iso = tiny_iso();
    const uint8_t size[4] = {0x00, 0x08, 0x08, 0x00};
    std::memcpy(&iso[16 * 2048 + 128], size, 4);
    return iso;
}

std::vector<std::vector<uint8_t>> seeds() {
    std::vector<uint8_t> rom(64, 0);
    rom[0] = 0x80, rom[1] = 0x37, rom[2] = 0x12, rom[3] = 0x40;
    std::vector<uint8_t> little = {0x40, 0x12, 0x37, 0x80};
    little.resize(64, 1);
    const std::vector<uint8_t> iso = donor_iso();
    return {rom, little, {'H', 'E', 'L', 'L', 'O'}, with_kind(0, iso), with_kind(1, raw_mode1(iso))};
}

[[noreturn]] void fault(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "fuzz_mod_media: %s %s\n", what, detail.c_str());
    std::abort();
}

// The user data an image of 2048-byte sectors (".iso") or of raw sectors
// (".bin" whose first sector starts with the sync pattern) holds: every whole
// sector, Mode 1 data at byte 16, Mode 2 at byte 24.
std::vector<uint8_t> user_data(const uint8_t* image, size_t size, bool bin) {
    static const uint8_t sync[12] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
    const bool raw = bin && size >= 12 && std::memcmp(image, sync, 12) == 0;
    const size_t sector = raw ? 2352 : 2048;
    std::vector<uint8_t> out;
    for (size_t at = 0; at + sector <= size; at += sector) {
        const uint8_t* s = image + at + (raw ? (image[at + 15] == 2 ? 24 : 16) : 0);
        out.insert(out.end(), s, s + 2048);
    }
    return out;
}

// Loads the image as "psx-disc" for the size and digest of `expected`; false
// when it is refused (with the reason in `error`).
bool load_disc(const std::string& path, const std::vector<uint8_t>& expected, std::string& error) {
    std::shared_ptr<const std::vector<uint8_t>> loaded;
    const bool ok = load_mod_media(path, "psx-disc", expected.size(), fingerprint_bytes(expected), loaded, &error);
    if (ok != !!loaded) fault("disc result inconsistent", error);
    if (!ok && error.empty()) fault("disc refusal without a message");
    if (ok && *loaded != expected) fault("disc loaded other bytes than the image's user data");
    return ok;
}

void disc_road(const uint8_t* data, size_t size) {
    if (size < 1) return;
    const bool bin = (data[0] & 1) != 0;
    const std::string path = put_file(bin ? "disc.bin" : "disc.iso", data + 1, size - 1);
    const std::vector<uint8_t> expected = user_data(data + 1, size - 1, bin);
    std::string error;
    if (expected.empty()) {
        std::shared_ptr<const std::vector<uint8_t>> loaded;
        if (load_mod_media(path, "psx-disc", 2048, std::string(64, '0'), loaded, &error) || loaded)
            fault("disc without a whole sector accepted");
        return;
    }
    if (!load_disc(path, expected, error)) return;
    // The same image with one byte of its user data claimed otherwise.
    std::vector<uint8_t> other = expected;
    other[other.size() / 2] ^= 1;
    std::shared_ptr<const std::vector<uint8_t>> loaded;
    if (load_mod_media(path, "psx-disc", other.size(), fingerprint_bytes(other), loaded, &error) || loaded ||
        error != "donor SHA-256 does not match")
        fault("disc with a wrong digest not refused", error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    // The disc road is reached: the small ISO loads, cooked and raw.
    const std::vector<uint8_t> iso = donor_iso();
    std::string error;
    if (!load_disc(put_file("seed.iso", iso.data(), iso.size()), iso, error)) fault("seed ISO refused", error);
    const std::vector<uint8_t> raw = raw_mode1(iso);
    if (!load_disc(put_file("seed.bin", raw.data(), raw.size()), iso, error)) fault("seed BIN refused", error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = put_file("media.bin", data, size);
    const std::vector<uint8_t> bytes(data, data + size);
    const std::string sha = fingerprint_bytes(bytes);
    std::shared_ptr<const std::vector<uint8_t>> loaded;
    std::string error;
    const bool file_ok = load_mod_media(path, "file", size, sha, loaded, &error);
    if (size == 0) {
        if (file_ok || error != "invalid donor size or SHA-256") fault("empty file accepted", error);
    } else if (!file_ok || !loaded || *loaded != bytes) {
        fault("file with the right size and digest refused", error);
    }
    const bool rom_ok = load_mod_media(path, "n64-rom", size, sha, loaded, &error);
    if (rom_ok != !!loaded || (rom_ok && loaded->size() != size)) fault("n64 result inconsistent", error);
    if (!rom_ok && error.empty()) fault("n64 refusal without a message");
    std::string wrong = sha;
    wrong[0] = wrong[0] == '0' ? '1' : '0';
    if (size > 0 && (load_mod_media(path, "file", size, wrong, loaded, &error) || loaded ||
                     error != "donor SHA-256 does not match"))
        fault("wrong digest not refused", error);
    disc_road(data, size);
    return 0;
}
