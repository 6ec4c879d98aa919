// Mods on the demo disc as a user runs them: the program's start-up routine
// (the one main calls) boots the broken demo, whose formatted-output check
// fails, with a mods folder beside the program. Each of three packages turns
// FAIL into PASS by its own road: a guest write into TEST.EXE at its entry, a
// user-data overlay on the disc image, and a derived disc built by the xdelta3
// decoder. This program sits in a folder of its own, so its "mods" folder is
// private to it; the runs follow one another in one test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "demo_run.h"
#include "platform/checksum.h"
#include "platform/environment.h"
#include "platform/executable.h"

using namespace demo_test;
using startup_test::write_text;

namespace {

const unsigned kFrameLimit = 1800;
const std::string kBroken = "42-BEEF-ok|    7", kGood = "42-beef-ok|    7";

struct Boot {
    std::string out, err;
    std::vector<uint8_t> result;
    uint32_t verdict() const { return word_at(result, kVerdict); }
    std::string log() const { return "stdout:\n" + out + "\nstderr:\n" + err; }
};

const fs::path kBrokenDir = fs::path(ZENDREL_DEMO_DIR) / "broken";
const fs::path kGoodDir = ZENDREL_DEMO_DIR;

Boot boot(const std::string& name, const fs::path& dir, const std::string& stem) {
    const fs::path folder = work_folder("DemoMods." + name);
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(run_demo(folder,
                         {"--headless", "--bios", ZENDREL_OPENBIOS_IMAGE, "--game", (dir / "game.toml").string(),
                          "--disc", (dir / (stem + ".cue")).string(), "--memcard-dir", (folder / "cards").string()},
                         kFrameLimit),
                ::testing::ExitedWithCode(0), "");
    Boot r;
    r.out = read_text(folder / "stdout.txt");
    r.err = read_text(folder / "stderr.txt");
    r.result = read_bytes(folder / "result.bin");
    return r;
}

std::string hex_bytes(const std::string& bytes) {
    std::string out;
    char two[4];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02X ", c);
        out += two;
    }
    return out;
}

std::string sha256_of(const std::vector<uint8_t>& bytes) {
    uint8_t d[32];
    psx_sha256_compute(bytes.data(), bytes.size(), d);
    std::string s;
    for (uint8_t b : d) {
        s += "0123456789abcdef"[b >> 4];
        s += "0123456789abcdef"[b & 15];
    }
    return s;
}

std::vector<uint8_t> file_bytes(const fs::path& p) {
    const auto b = read_bytes(p);
    return std::vector<uint8_t>(b.begin(), b.end());
}

void put_bytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

// The one offset of `text` in `bytes`, or npos when it is absent or not unique.
size_t unique_offset(const std::vector<uint8_t>& bytes, const std::string& text) {
    const auto at = [&](size_t from) {
        return (size_t)(std::search(bytes.begin() + (std::ptrdiff_t)from, bytes.end(), text.begin(), text.end()) -
                        bytes.begin());
    };
    const size_t first = at(0);
    if (first == bytes.size() || at(first + 1) != bytes.size()) return std::string::npos;
    return first;
}

// The folder "mods" beside this program, emptied.
fs::path fresh_mods_root() {
    const fs::path root = fs::path(platform_executable_path()).parent_path() / "mods";
    fs::remove_all(root);
    fs::create_directories(root);
    return root;
}

// The feature-style package whose TEST.EXE write turns the broken text into
// the good one; the address comes from the PS-X EXE header (text address at
// 0x18, text from file offset 0x800).
void write_exe_fix(const fs::path& root, uint32_t address) {
    char text[1024];
    std::snprintf(text, sizeof text,
                  "format_version = 9\nid = \"demo-exe-fix\"\nversion = \"1.0.0\"\nname = \"Demo EXE fix\"\n\n"
                  "[[target]]\ngame_id = \"*\"\n\n"
                  "[[feature]]\nid = \"printf-text\"\nname = \"Printf text\"\ndefault_enabled = true\n\n"
                  "[[patch]]\nfeature = \"printf-text\"\ntarget = \"main_exe\"\naddress = 0x%08X\n"
                  "expected = \"%s\"\nreplace = \"%s\"\n",
                  address, hex_bytes(kBroken).c_str(), hex_bytes(kGood).c_str());
    const fs::path folder = root / "installed" / "demo-exe-fix" / "1.0.0";
    fs::create_directories(folder);
    write_text(folder / "manifest.toml", text);
}

}  // namespace

TEST(DemoMods, ThreePackagesTurnTheBrokenDemoIntoPass) {
    const std::vector<uint8_t> exe = file_bytes(kBrokenDir / "TEST.EXE");
    const size_t in_exe = unique_offset(exe, kBroken);
    ASSERT_NE(in_exe, std::string::npos) << "the broken text once in TEST.EXE";
    ASSERT_GE(in_exe, 0x800u);
    const uint32_t t_addr = word_at(exe, 0x18);
    const uint32_t address = t_addr + (uint32_t)(in_exe - 0x800);
    const std::vector<uint8_t> broken_bin = file_bytes(kBrokenDir / "zendrel-demo-broken.bin");
    const std::vector<uint8_t> good_bin = file_bytes(kGoodDir / "zendrel-demo.bin");
    const size_t in_bin = unique_offset(broken_bin, kBroken);
    ASSERT_NE(in_bin, std::string::npos) << "the broken text once on the disc";
    ASSERT_GE(in_bin % 2352, 24u);
    const uint64_t user_offset = (uint64_t)(in_bin / 2352) * 2048 + in_bin % 2352 - 24;

    // Without mods the broken demo fails.
    fresh_mods_root();
    Boot r = boot("Baseline", kBrokenDir, "zendrel-demo-broken");
    ASSERT_EQ(r.verdict(), 2u) << r.log();

    // 1. The guest write at the executable's entry.
    fs::path root = fresh_mods_root();
    write_exe_fix(root, address);
    r = boot("ExeWrite", kBrokenDir, "zendrel-demo-broken");
    EXPECT_EQ(r.verdict(), 1u) << r.log();
    EXPECT_NE(r.out.find("quillomar: applied mod plan "), std::string::npos) << r.log();

    // 2. The same bytes as a user-data overlay on the disc image, for the
    // BIN's own hash.
    root = fresh_mods_root();
    const std::vector<uint8_t> payload(kGood.begin(), kGood.end());
    const fs::path overlay_dir = root / "installed" / "demo-disc-fix" / "1.0.0";
    put_bytes(overlay_dir / "printf.bin", payload);
    char text[1536];
    std::snprintf(text, sizeof text,
                  "format_version = 9\nid = \"demo-disc-fix\"\nversion = \"1.0.0\"\nname = \"Demo disc fix\"\n\n"
                  "[[target]]\ngame_id = \"*\"\ndisc_sha256 = \"%s\"\n\n"
                  "[[feature]]\nid = \"printf-text\"\nname = \"Printf text\"\ndefault_enabled = true\n\n"
                  "[[overlay]]\nfeature = \"printf-text\"\ntarget = \"disc_user\"\noffset = %llu\n"
                  "file = \"printf.bin\"\nsha256 = \"%s\"\n",
                  sha256_of(broken_bin).c_str(), (unsigned long long)user_offset, sha256_of(payload).c_str());
    write_text(overlay_dir / "manifest.toml", text);
    r = boot("DiscOverlay", kBrokenDir, "zendrel-demo-broken");
    EXPECT_EQ(r.verdict(), 1u) << r.log();

    // 3. A legacy package with a derived disc (broken.bin to good.bin),
    // enabled in state.toml: built once, then found in the cache, also with
    // the decoder gone.
    root = fresh_mods_root();
    const fs::path legacy_dir = root / "installed" / "demo-derived" / "1.0.0";
    fs::create_directories(legacy_dir);
    const std::string encode = "xdelta3 -e -f -s '" + (kBrokenDir / "zendrel-demo-broken.bin").string() + "' '" +
                               (kGoodDir / "zendrel-demo.bin").string() + "' '" +
                               (legacy_dir / "good.vcdiff").string() + "'";
    ASSERT_EQ(std::system(encode.c_str()), 0) << encode;
    std::snprintf(text, sizeof text,
                  "format_version = 2\nid = \"demo-derived\"\nversion = \"1.0.0\"\nname = \"Demo derived disc\"\n\n"
                  "[[target]]\ngame_id = \"*\"\n\n"
                  "[[derived_disc]]\npatch = \"good.vcdiff\"\npatch_sha256 = \"%s\"\noutput_size = %zu\n"
                  "output_sha256 = \"%s\"\n",
                  sha256_of(file_bytes(legacy_dir / "good.vcdiff")).c_str(), good_bin.size(),
                  sha256_of(good_bin).c_str());
    write_text(legacy_dir / "manifest.toml", text);
    write_text(root / "state.toml", "format_version = 2\n\n[[package]]\nid = \"demo-derived\"\nenabled = true\n");
    r = boot("DerivedBuild", kBrokenDir, "zendrel-demo-broken");
    EXPECT_EQ(r.verdict(), 1u) << r.log();
    EXPECT_NE(r.out.find("quillomar: building derived disc for demo-derived"), std::string::npos) << r.log();
    EXPECT_NE(r.out.find("quillomar: cached derived disc "), std::string::npos) << r.log();
    platform_env_set("QUILLOMAR_XDELTA3", "/nonexistent");
    r = boot("DerivedCached", kBrokenDir, "zendrel-demo-broken");
    platform_env_unset("QUILLOMAR_XDELTA3");
    EXPECT_EQ(r.verdict(), 1u) << r.log();
    EXPECT_EQ(r.out.find("building derived disc"), std::string::npos) << r.log();

    // The EXE write on the good demo: its guard fails at the first differing
    // byte ('B' against 'b'), nothing is written, the demo passes as it is.
    root = fresh_mods_root();
    write_exe_fix(root, address);
    r = boot("GuardMismatch", kGoodDir, "zendrel-demo");
    EXPECT_EQ(r.verdict(), 1u) << r.log();
    char rejected[160];
    std::snprintf(rejected, sizeof rejected, "rejected at 0x%08X (expected-byte guard failed; booting unmodified)",
                  address + 3);
    EXPECT_NE(r.err.find(rejected), std::string::npos) << r.log();
    EXPECT_EQ(r.out.find("applied mod plan"), std::string::npos) << r.log();
    fresh_mods_root();
}
