// Disc extents, an added CD audio track and a resident pack on the demo disc,
// through the program's start-up routine (the one main calls) with a package
// in the mods folder beside this program (a folder of its own).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "demo_run.h"
#include "mods/manifest_values.h"
#include "mods/psx_mod.h"
#include "mods/resident/psx_resident.h"
#include "platform/executable.h"

using namespace demo_test;
using startup_test::write_text;

namespace {

// Boots the demo three times with one installed package and reads what its plug-in printed at
// activation. The test writes the media, manifest and selection first, then each run boots in a
// child process and hands its results back through files. The runs share one resident cache and
// depend on their order: the first builds the pack, the second finds it, and the third meets a
// damaged copy.
constexpr uint32_t kBody = 2336, kAudio = 2352;

// Looks through at most 256 counters; a name that is not among them reads as 0.
uint64_t counter(const char* name) {
    const char* names[256];
    uint64_t values[256];
    const int n = psx_mod_counters_snapshot(names, values, nullptr, 256, nullptr);
    for (int i = 0; i < n; ++i)
        if (std::string(names[i]) == name) return values[i];
    return 0;
}

// The plug-in: at activation, a 4-sector extent and one audio track from its
// resource, and a resident pack of DATA.BIN; one line for each result.
void disc_activate() {
    uint32_t lba = 0, start = 0, length = 0;
    const int extent = psx_mod_append_disc_extent("media", 0, 4, &lba);
    std::printf("disc: extent %d at %u\n", extent, lba);
    // The audio lies right behind the four data sectors of the same resource, at byte 4 * 2336 =
    // 9344, and is one sector long.
    const PSXModCddaTrackSpec track = {"media", 4ull * kBody, 1, 0};
    const int cdda = psx_mod_append_cdda_tracks(&track, 1, &start, &length);
    std::printf("disc: cdda %d at %u length %u\n", cdda, start, length);
    const PSXResidentFileSpec file = {"DATA.BIN", 8192, nullptr};
    PSXResidentSpec spec{};
    spec.struct_size = sizeof spec;
    spec.title = "ZendrelDemo";
    spec.format = "demo";
    spec.files = &file;
    spec.file_count = 1;
    const PSXResidentPack* pack = psx_resident_prepare(&spec);
    char status[4096];
    psx_resident_status_json(status, sizeof status);
    std::printf("disc: pack %s files %u rejected %llu status %s\n", pack ? "yes" : "no",
                psx_resident_file_count(pack), (unsigned long long)counter("resident.cache_rejected"), status);
    // Flushed at once, so the lines reach the output whichever way the process ends.
    std::fflush(stdout);
}
// Initialising this constant registers the plug-in before main, so its id is known by the time a
// manifest names it.
const bool g_registered = [] {
    psx_mod_register_activation_plugin("test.demo-disc", disc_activate);
    return true;
}();

std::string run(const std::string& name) {
    const fs::path folder = work_folder("DemoDisc." + name);
    const fs::path dir = ZENDREL_DEMO_DIR;
    // The fast style forks without starting the program anew, so the child inherits the registered
    // plug-in and the environment set by the test. What the boot changes in memory ends with the
    // child, and the next run starts from the same state.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(run_demo(folder,
                         {"--headless", "--bios", ZENDREL_OPENBIOS_IMAGE, "--game", (dir / "game.toml").string(),
                          "--disc", (dir / "zendrel-demo.cue").string(), "--memcard-dir",
                          (folder / "cards").string()},
                         1800),
                ::testing::ExitedWithCode(0), "");
    // The child's memory is gone by now; only the files it left in the folder tell how the run
    // went.
    const auto result = read_bytes(folder / "result.bin");
    const std::vector<uint8_t> bytes(result.begin(), result.end());
    EXPECT_EQ(word_at(bytes, kVerdict), 1u) << name << ": the demo passes";
    return read_text(folder / "stdout.txt") + read_text(folder / "stderr.txt");
}

// The text from the first match up to its line end, or up to the end of the text when no newline
// follows; empty when there is no match.
std::string line_of(const std::string& text, const std::string& start) {
    const size_t at = text.find(start);
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

}  // namespace

TEST(DemoDisc, ExtentTrackAndResidentPackThroughTheStartUp) {
    const fs::path root = fs::path(platform_executable_path()).parent_path() / "mods";
    fs::remove_all(root);
    const fs::path package = root / "installed" / "disc" / "1.0.0";
    std::vector<uint8_t> media(4 * kBody + kAudio);
    for (uint32_t s = 0; s < 4; ++s) {
        uint8_t* body = media.data() + s * kBody;
        // A 2336-byte mode 2 sector body opens with an 8-byte subheader holding the same four
        // bytes twice, so the submode byte is set in both copies; 0x08 marks data.
        body[2] = body[6] = 0x08;
        // Filling starts behind the subheader, and adding s makes the sectors differ: byte 8 is 8
        // in sector 0 and 9 in sector 1.
        for (uint32_t i = 8; i < kBody; ++i) body[i] = (uint8_t)(s + i);
    }
    for (uint32_t i = 0; i < kAudio; ++i) media[4 * kBody + i] = (uint8_t)(i * 3);
    fs::create_directories(package);
    std::ofstream(package / "media.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(media.data()), (std::streamsize)media.size());
    // Size and hash are computed from the same bytes that were written to media.bin, so the
    // manifest keeps matching if the pattern changes.
    write_text(package / "manifest.toml",
               "format_version = 9\nid = \"disc\"\nversion = \"1.0.0\"\nname = \"Disc\"\n\n[[target]]\n"
               "game_id = \"*\"\n\n[[feature]]\nid = \"more\"\nname = \"More\"\ndefault_enabled = true\n\n"
               "[[plugin]]\nfeature = \"more\"\nid = \"test.demo-disc\"\n\n[[resource]]\nfeature = \"more\"\n"
               "id = \"media\"\nlabel = \"Media\"\nformat = \"file\"\nsize = " +
                   std::to_string(media.size()) + "\nsha256 = \"" + QuillomarV4::fingerprint_bytes(media) + "\"\n");
    // Verified media have no default: the user's selection names the file.
    write_text(root / "state.toml", "format_version = 2\n\n[[package]]\nid = \"disc\"\n\n[[feature]]\n"
                                    "package_id = \"disc\"\nid = \"more\"\nenabled = true\n[feature.resources]\n"
                                    "media = \"" + (package / "media.bin").string() + "\"\n");
    // Made once, outside run, because all three runs must see the same cache; the variable has to
    // be set before the first fork.
    const fs::path cache = work_folder("DemoDisc.Cache");
    setenv("PSX_RESIDENT_CACHE", cache.string().c_str(), 1);

    std::string out = run("First");
    EXPECT_NE(line_of(out, "disc: extent "), "disc: extent 0 at 0") << out;
    // A missing line fails here too: rfind on the empty string gives npos, not 0.
    EXPECT_EQ(line_of(out, "disc: extent ").rfind("disc: extent 1 at ", 0), 0u) << out;
    EXPECT_EQ(line_of(out, "disc: cdda "), "disc: cdda 1 at 150 length 1") << out;
    EXPECT_NE(line_of(out, "disc: pack ").find("disc: pack yes files 1 rejected 0 status [{\"title\":\"ZendrelDemo\","
                                               "\"format\":\"demo\",\"state\":\"prepared\""),
              std::string::npos)
        << out;

    out = run("Second");
    EXPECT_NE(line_of(out, "disc: pack ").find("\"state\":\"verified\""), std::string::npos) << out;

    // One flipped byte of the cache file: rejected and built again.
    fs::path file;
    for (const auto& e : fs::recursive_directory_iterator(cache))
        if (e.path().extension() == ".pack") file = e.path();
    ASSERT_FALSE(file.empty());
    std::fstream pack(file, std::ios::in | std::ios::out | std::ios::binary);
    // Reading moves the position on, so the seek back to 100 makes put overwrite the byte just
    // read. XOR with 1 changes it whatever its value.
    pack.seekg(100);
    const char byte = (char)(pack.get() ^ 1);
    pack.seekp(100);
    pack.put(byte);
    // Closed before the next run, so the changed byte is in the file when the child opens it.
    pack.close();
    out = run("Flipped");
    EXPECT_NE(line_of(out, "disc: pack ").find("disc: pack yes files 1 rejected 1 status "), std::string::npos) << out;
    EXPECT_NE(line_of(out, "disc: pack ").find("\"state\":\"prepared\""), std::string::npos) << out;
    // The variable and the mods folder would otherwise outlast this test and affect later boots
    // from this program.
    unsetenv("PSX_RESIDENT_CACHE");
    fs::remove_all(root);
}
