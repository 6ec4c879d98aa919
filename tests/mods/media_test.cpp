// Verified media: plain files, N64 images in three byte orders and
// PlayStation discs read through the disc-image reader.
#include <algorithm>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include "mod_test_util.h"
#include "mods/manifest_values.h"
#include "mods/mod_media.h"

using namespace QuillomarV4;
using namespace mod_test;

namespace {

using Bytes = std::vector<uint8_t>;

void write_bytes(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Returns the loader's error, "" on success, and checks for each call that result, error and data
// agree.
std::string load(const fs::path& p, const std::string& format, uint64_t size, const std::string& sha,
                 Bytes* got = nullptr) {
    // data and error start out with junk. A loader that leaves them alone is caught: success must
    // clear the error, and failure must reset data to null.
    std::shared_ptr<const Bytes> data = std::make_shared<const Bytes>(Bytes{1});
    std::string error = "stale";
    const bool ok = load_mod_media(p, format, size, sha, data, &error);
    EXPECT_EQ(ok, error.empty()) << error;
    EXPECT_EQ(ok, data != nullptr);
    if (ok && got) *got = *data;
    return error;
}

// A cooked ISO9660 image of `sectors` sectors with a primary volume descriptor.
Bytes iso_image(uint32_t sectors) {
    Bytes b(sectors * 2048u, 0);
    // Gives each sector a mark of its own, so sectors read twice or in the wrong order change the
    // digest. In sector 16 the descriptor overwrites this byte.
    for (uint32_t s = 0; s < sectors; ++s) b[s * 2048u + 7] = uint8_t(s);
    uint8_t* pvd = b.data() + 16 * 2048;
    pvd[0] = 1;
    std::memcpy(pvd + 1, "CD001", 5);
    pvd[6] = 1;
    pvd[7] = 0;
    // ISO9660 stores the volume size twice, little-endian at 80..83 and big-endian at 84..87. For
    // 20 sectors bytes 80 and 87 are both 0x14.
    for (int i = 0; i < 4; ++i) {
        pvd[80 + i] = uint8_t(sectors >> (8 * i));
        pvd[87 - i] = uint8_t(sectors >> (8 * i));
    }
    // The block size 2048 = 0x0800, again in both byte orders: 00 08, then 08 00.
    pvd[128] = 0x00;
    pvd[129] = 0x08;
    pvd[130] = 0x08;
    pvd[131] = 0x00;
    return b;
}

bool run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // execv does not search PATH, so args[0] must be a usable path. It returns only on
        // failure; _exit then ends the child without running the test program's exit handlers, and
        // 127 counts as failure in the parent.
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(ModMedia, SizeAndDigestChecksBeforeReading) {
    const std::string sha(64, 'a');
    // The path does not exist, so these messages show that size, digest spelling and format are
    // examined before the file is opened. 0x20000001 is one byte more than 512 MiB.
    const fs::path missing = "/nonexistent/file";
    EXPECT_EQ(load(missing, "file", 0, sha), "invalid donor size or SHA-256");
    EXPECT_EQ(load(missing, "file", 0x20000001, sha), "invalid donor size or SHA-256");
    EXPECT_EQ(load(missing, "file", 1, std::string(64, 'A')), "invalid donor size or SHA-256");
    EXPECT_EQ(load(missing, "folder", 1, sha), "unsupported donor media format");
    const fs::path dir = work_folder();
    write_text(dir / "f.bin", "HELLO");
    // Size and digest are both wrong here, and the size must be reported first.
    EXPECT_EQ(load(dir / "f.bin", "file", 6, sha), "donor file size does not match");
    EXPECT_EQ(load(dir / "f.bin", "file", 5, sha), "donor SHA-256 does not match");
    Bytes got;
    EXPECT_EQ(load(dir / "f.bin", "file", 5, fingerprint_text("HELLO"), &got), "");
    EXPECT_EQ(got, (Bytes{'H', 'E', 'L', 'L', 'O'}));
}

TEST(ModMedia, N64ByteOrders) {
    const fs::path dir = work_folder();
    Bytes big(64);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
    big[0] = 0x80, big[1] = 0x37, big[2] = 0x12, big[3] = 0x40;
    Bytes little = big, swapped = big;
    // Works on four bytes at a time: 80 37 12 40 becomes 40 12 37 80 in little and 37 80 40 12 in
    // swapped.
    for (std::size_t i = 0; i < big.size(); i += 4) {
        std::reverse(little.begin() + i, little.begin() + i + 4);
        std::swap(swapped[i], swapped[i + 1]);
        std::swap(swapped[i + 2], swapped[i + 3]);
    }
    // The digest of the big-endian image serves all three files, so the loader has to bring the
    // bytes into that order before it hashes them.
    const std::string sha = fingerprint_bytes(big);
    for (const auto& [name, bytes] : {std::pair{"big", big}, std::pair{"little", little}, std::pair{"swapped", swapped}}) {
        write_bytes(dir / name, bytes);
        Bytes got;
        EXPECT_EQ(load(dir / name, "n64-rom", 64, sha, &got), "") << name;
        EXPECT_EQ(got, big) << name;
    }
    Bytes odd = big;
    odd[0] = 0;
    write_bytes(dir / "odd", odd);
    EXPECT_EQ(load(dir / "odd", "n64-rom", 64, sha), "unrecognized N64 ROM byte order");
    // 0x4000004 bytes: refused by the N64 size rule although the file matches.
    {
        std::ofstream out(dir / "huge", std::ios::binary);
        // Seeking to the last byte and writing it gives the file its full length without writing
        // 64 MiB of data.
        out.seekp(0x4000004 - 1);
        out.put(0);
    }
    EXPECT_EQ(load(dir / "huge", "n64-rom", 0x4000004, sha), "invalid N64 ROM size");
}

TEST(ModMedia, PsxDiscs) {
    const fs::path dir = work_folder();
    // A data track of 20 sectors followed by an audio track: only track 1 is read.
    const Bytes iso = iso_image(20);
    write_bytes(dir / "data.iso", iso);
    // The tool is given the cue path and leaves game.bin beside it. The loader must strip the raw
    // sector framing and return 2048 bytes per sector, 20 * 2048 = 40960 in all.
    ASSERT_TRUE(run({ZENDREL_MKDISC, (dir / "game.cue").string(), "mode2:" + (dir / "data.iso").string(), "audio:300"}));
    Bytes got;
    EXPECT_EQ(load(dir / "game.cue", "psx-disc", 20 * 2048, fingerprint_bytes(iso), &got), "");
    EXPECT_EQ(got, iso);
    // The BIN the user picks is read through its cue sheet.
    EXPECT_EQ(load(dir / "game.bin", "psx-disc", 20 * 2048, fingerprint_bytes(iso)), "");
    EXPECT_EQ(load(dir / "game.cue", "psx-disc", 21 * 2048, fingerprint_bytes(iso)),
              "donor data-track size does not match");

    // A plain ISO of 16 sectors has no sector 16 to hold its volume descriptor;
    // 17 sectors whose volume says 16 fail the data-track check.
    Bytes small = iso_image(17);
    small.resize(16 * 2048);
    write_bytes(dir / "small.iso", small);
    EXPECT_EQ(load(dir / "small.iso", "psx-disc", 16 * 2048, fingerprint_bytes(small)), "cannot read donor volume sector");
    Bytes seventeen = iso_image(17);
    // Both copies of the count change from 17 to 16, so they agree with each other and only
    // contradict the real length.
    seventeen[16 * 2048 + 80] = 16;  // volume space of 16 sectors
    seventeen[16 * 2048 + 87] = 16;
    write_bytes(dir / "seventeen.iso", seventeen);
    EXPECT_EQ(load(dir / "seventeen.iso", "psx-disc", 17 * 2048, fingerprint_bytes(seventeen)),
              "donor data-track size does not match");
    Bytes not_iso = iso_image(20);
    // The little-endian half now says 0x0900 = 2304 while the big-endian half still says 2048.
    not_iso[16 * 2048 + 129] = 0x09;
    write_bytes(dir / "notiso.iso", not_iso);
    EXPECT_EQ(load(dir / "notiso.iso", "psx-disc", 20 * 2048, fingerprint_bytes(not_iso)),
              "donor disc is not a 2048-byte ISO9660 volume");

    // A raw data track with a sector whose mode byte is 0.
    ASSERT_TRUE(run({ZENDREL_MKDISC, (dir / "raw.cue").string(), "mode1:" + (dir / "data.iso").string()}));
    {
        std::fstream f(dir / "raw.bin", std::ios::binary | std::ios::in | std::ios::out);
        // A raw sector has 2352 bytes, starting with 12 sync and 3 address bytes, so byte 15 is
        // the mode. The user data stays intact and its digest would still match, which leaves the
        // mode as the only reason to refuse.
        f.seekp(18 * 2352 + 15);
        f.put(0);
    }
    EXPECT_EQ(load(dir / "raw.cue", "psx-disc", 20 * 2048, fingerprint_bytes(iso)),
              "donor volume contains a non-data sector");
}
