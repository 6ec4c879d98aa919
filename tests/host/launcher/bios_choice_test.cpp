// The BIOS choice as the start-up runs it: a registered backend's image under
// any name, a refused image with the accepted list, a known retail image
// built into a module by a stand-in toolchain once and loaded from the cache
// afterwards, the remembered bios.cfg and the prompt with the dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/checksum.h"
#include "host/services/host_services.h"
#include "host/launcher/launcher.h"
#include "host/startup/startup.h"
#include "runtime/dispatch/bios_module.h"
#include "runtime/dispatch/bios_registry.h"
#include "launcher_test_util.h"

using namespace launcher_test;

namespace {

// The last table ends with a newline, so SetUp can append a further table to this text. The name
// "Road Game" comes back in the box and dialog titles that the prompt test compares, so both must
// change together.
const char* kGame = "[game]\nname = \"Road Game\"\nexe = \"game.exe\"\nload_address = \"0x80010000\"\n"
                    "entry_pc = \"0x80010000\"\ntext_size = \"0x800\"\nstack_base = \"0x801FFFF0\"\n"
                    "[recompiler]\nseeds = \"s.txt\"\n";

// Each test gets its own folder with a game, one accepted image and a disc. The files stay in
// place between the run calls of one test, which the cache and remembered-choice tests depend on.
class BiosChoice : public ::testing::Test {
protected:
    void SetUp() override {
        folder = work_folder();
        write_text(folder / ".gitignore", "");
        rom = folder / "roms" / "test.rom";
        // 0x80000 is 524288 bytes, the size the messages print as 512 KB. The chosen CRC-32
        // together with that size makes this the image listed as TESTROM.
        write_bytes(rom, image_with_crc(0x80000, 0x0BADF00Du, 11));
        env = {{"ZTEST_ROM", rom.string()}};
        iso = make_iso(folder, "disc", {{"README.TXT", Bytes(10, 'x')}});
        // The built-in image is not allowed: a refused BIOS ends the choice
        // (the build tree's own built-in image lies above every work folder).
        write_text(folder / "game.toml", std::string(kGame) + "[runtime]\nopenbios = false\n");
    }
    // The arguments are taken by value, so the disc option is added to a copy and a caller can
    // pass the same list to several runs.
    RunResult run(std::vector<std::string> args) {
        args.push_back("--disc");
        args.push_back(iso.string());
        return run_probe(folder, args, env);
    }
    fs::path folder, rom, iso;
    // Passed to the probe on every run. A test that needs another variable must add it before
    // calling run.
    std::vector<std::pair<std::string, std::string>> env;
};

TEST_F(BiosChoice, TheTestImageIsAcceptedUnderAnyNameAndAnotherImageIsRefused) {
    // The copy has the same bytes under another name, so its acceptance can only rest on the
    // content.
    fs::copy_file(rom, folder / "any name at all.img");
    RunResult r = run({"--headless", "--bios", (folder / "any name at all.img").string()});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("quillomar runtime: loading BIOS from " + (folder / "any name at all.img").string()),
              std::string::npos)
        << r.output;

    // The size equals that of the accepted image and only the CRC-32 differs, so this covers the
    // checksum half of the match.
    write_bytes(folder / "other.bin", image_with_crc(0x80000, 0xCAFEBABEu, 12));
    r = run({"--hidden-window", "--bios", (folder / "other.bin").string()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find("BIOS Mismatch: That BIOS (524288 bytes, CRC32 CAFEBABE) is not an image this build was "
                            "compiled from.\n\nThis build accepts: TESTROM (512 KB)\n\nThe compiled-in code would "
                            "execute against mismatched data and crash.\n"),
              std::string::npos)
        << r.output;
    // With openbios set to false the choice ends at the mismatch. A message about the built-in
    // image would mean that it had been tried all the same.
    EXPECT_EQ(r.output.find("Bundled BIOS Missing"), std::string::npos);
    EXPECT_NE(r.output.find("quillomar: no BIOS selected; exiting.\n"), std::string::npos);
    EXPECT_EQ(r.boxes, "") << "a hidden window shows no box";
}

TEST_F(BiosChoice, TheSettingsNameABiosUnlessTheCommandLineDoes) {
    // The path is relative, while the log line below has the full path: the setting is resolved
    // against the game's folder.
    write_text(folder / "settings.toml", "[bios]\npath = \"roms/test.rom\"\n");
    RunResult r = run({"--headless"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("quillomar runtime: loading BIOS from " + rom.string() + "\n"), std::string::npos)
        << r.output;
    // The settings still name the accepted image. Exit code 1 therefore shows both that the
    // command line wins and that its refusal does not fall back to the settings.
    write_bytes(folder / "other.bin", image_with_crc(0x80000, 0x0000BEEFu, 17));
    r = run({"--headless", "--bios", (folder / "other.bin").string()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find("BIOS Mismatch: That BIOS (524288 bytes, CRC32 0000BEEF)"), std::string::npos) << r.output;
}

TEST_F(BiosChoice, AKnownRetailImageIsBuiltOnceThenLoadedFromTheCache) {
    const fs::path retail = folder / "SCPH5501.BIN";
    write_bytes(retail, image_with_crc(0x80000, 0x8D8CB7E4u, 13));
    make_toolchain(folder, "good");
    // All four runs use these same arguments, so any difference between them comes from the files
    // on disk.
    const std::vector<std::string> args = {"--headless", "--bios", retail.string()};

    RunResult r = run(args);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(count(r.output, "Preparing your BIOS: SCPH-5501 is not part of this build, so it will be compiled "
                              "from your own image now. This happens once and can take a minute; the game starts "
                              "when it finishes.\n"),
              1u)
        << r.output;
    // The folder name contains 0bea7895, the codegen hash the loader expects of a module. When
    // that hash changes, this path and the ones in the module tests have to follow.
    const std::string module = (folder / "cache/bios/linux-x64/bm2_0bea7895_f2/SCPH5501_8D8CB7E4.so").string();
    EXPECT_NE(r.output.find("psx_bios_module: loaded " + module + " (SCPH5501, CRC 8D8CB7E4)"), std::string::npos);
    EXPECT_NE(r.output.find("PSX_BIOS_MODULE_PUBLISHED"), std::string::npos) << "the toolchain's log is echoed";
    EXPECT_EQ(count(read_text(folder / "builds.txt"), "--dump"), 1u);

    // This is a new process with nothing registered from the first run, so the module has to come
    // from the cache file. The build count staying at 1 confirms it.
    r = run(args);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.output.find("Preparing your BIOS"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("psx_bios_module: loaded " + module), std::string::npos) << r.output;
    EXPECT_EQ(count(read_text(folder / "builds.txt"), "--dump"), 1u);

    // A module changed after it was built is not loaded: it is rebuilt.
    { std::ofstream(module, std::ios::app | std::ios::binary) << "tampered"; }
    // The block above has closed its stream, so the eight added bytes are on disk before the
    // program starts. They change the file's SHA-256, which then no longer equals the one recorded
    // at build time.
    r = run(args);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("psx_bios_module: cached module " + module + " rejected: SHA-256 "), std::string::npos)
        << r.output;
    // Two builds: the one from the first run and the one that replaced the rejected module.
    EXPECT_EQ(count(read_text(folder / "builds.txt"), "--dump"), 2u);

    // Without the toolchain the image is refused and no retail image is offered.
    fs::remove_all(folder / "overlay_toolchain");
    // The cache has to go as well, because a module left there could satisfy the run without any
    // build.
    fs::remove_all(folder / "cache");
    r = run(args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find("BIOS Mismatch: That BIOS (524288 bytes, CRC32 8D8CB7E4) is not an image this build was "
                            "compiled from.\n\nThis build accepts: TESTROM (512 KB)\n"),
              std::string::npos)
        << r.output;
}

TEST_F(BiosChoice, AHangingToolchainEndsTheChoiceWithTheLimitNamed) {
    const fs::path retail = folder / "scph1001.bin";
    // This CRC-32 belongs to a known image, so the choice gets past recognition and reaches the
    // build that hangs.
    write_bytes(retail, image_with_crc(0x80000, 0x37157331u, 14));
    make_toolchain(folder, "hang");
    // The message gives the limit in whole seconds: 1200 ms / 1000 = 1, hence "1 s" below.
    env.emplace_back("ZTEST_BUILD_LIMIT_MS", "1200");
    const RunResult r = run({"--headless", "--bios", retail.string()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find("BIOS Not Prepared: Could not build a backend for this BIOS: the BIOS build ran longer "
                            "than its limit of 1 s and was stopped\n\nSee the log beside the executable."),
              std::string::npos)
        << r.output;
}

TEST_F(BiosChoice, TheAcceptedListOffersRetailImagesWhenTheyCanBeBuilt) {
    make_toolchain(folder, "good");
    // An image that is neither compiled in nor known is refused even with a working toolchain. The
    // refusal is what prints the accepted list under test.
    write_bytes(folder / "other.bin", image_with_crc(0x80000, 0x01020304u, 15));
    const RunResult r = run({"--headless", "--bios", (folder / "other.bin").string()});
    EXPECT_NE(r.output.find("This build accepts: TESTROM (512 KB), SCPH-1001 (512 KB, built on first use), SCPH-5500 "
                            "(512 KB, built on first use), SCPH-5501 (512 KB, built on first use), SCPH-5552 (512 KB, "
                            "built on first use)\n"),
              std::string::npos)
        << r.output;
}

TEST_F(BiosChoice, RememberedChoiceAndThePrompt) {
    // bios.cfg naming a deleted file is ignored: the prompt follows and the
    // dialog's pick is remembered.
    write_text(folder / "bios.cfg", (folder / "deleted.bin").string() + "\n");
    write_text(folder / "picks.txt", rom.string() + "\n");
    // Neither --headless nor --bios is passed, so the start-up is free to show the box and open
    // the dialog.
    RunResult r = run({});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    // The three escapes are the UTF-8 bytes of a dash. A hex escape takes in every hex digit after
    // it, so the space behind \x94 matters: a letter from a to f there would become part of the
    // escape.
    EXPECT_NE(r.boxes.find("box 64 [Road Game \xE2\x80\x94 PlayStation BIOS needed]\nRoad Game requires a PlayStation "
                           "BIOS.\n\nStep 1 of 2 \xE2\x80\x94 PlayStation BIOS\n\nIn the next window, select your "
                           "PlayStation BIOS dump. This build requires the exact image it was compiled from: TESTROM "
                           "(512 KB). Usually named SCPH1001.BIN and exactly 512 KB."),
              std::string::npos)
        << r.boxes;
    EXPECT_EQ(read_text(folder / "chooser.txt"),
              "Road Game \xE2\x80\x94 Step 1 of 2: select PlayStation BIOS (TESTROM (512 KB))\n");
    // The pick was a full path but is stored relative to the folder, which also replaces the stale
    // entry.
    EXPECT_EQ(read_text(folder / "bios.cfg"), "roms/test.rom\n");

    // The remembered image is used without asking.
    fs::remove(folder / "chooser.txt");
    r = run({});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_FALSE(fs::exists(folder / "chooser.txt"));

    // A remembered wrong image ends the start-up after the mismatch box when
    // the built-in BIOS is not allowed.
    write_bytes(folder / "wrong.bin", image_with_crc(0x80000, 0x11111111u, 16));
    // A bare file name is enough here, since remembered paths may be relative to the folder.
    write_text(folder / "bios.cfg", "wrong.bin\n");
    r = run({});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.boxes.find("box 32 [BIOS Mismatch]"), std::string::npos) << r.boxes;
    EXPECT_EQ(r.boxes.find("Bundled BIOS Missing"), std::string::npos) << r.boxes;
    // The file was removed before the second run, so its absence shows that a mismatch does not
    // open the dialog again.
    EXPECT_FALSE(fs::exists(folder / "chooser.txt"));
}

}  // namespace

namespace {

// The built-in backend's image (its record's size and CRC-32) under any name
// is accepted through the registry without building; anything else beside the
// executable is reported as missing.
TEST(BuiltInBios, TheBuiltInImageIsFoundByItsRecord) {
    const fs::path folder = work_folder();
    const PsxBiosBackend* builtin = psx_bios_bundled();
    ASSERT_NE(builtin, nullptr);
    const fs::path image = folder / "any" / "name.rom";
    write_bytes(image, image_with_crc(builtin->image->size, builtin->image->crc32, 21));
    // This global is shared by the whole test process, so the old value is kept and put back at
    // the end.
    const std::string saved = s_bundled_bios_rel;
    s_bundled_bios_rel = image.string();
    StartupValues v;
    v.exe_dir = folder;
    // The box is recorded, not shown: a desktop dialog would wait for a click.
    static std::string boxes;
    // The string is static because the lambda below captures nothing and can still reach it. It
    // outlives the test body, so it is emptied first in case the test runs more than once in a
    // process.
    boxes.clear();
    launcher_set_services({[](uint32_t, const char* title, const char*) {
                               boxes += std::string(title) + "\n";
                               return true;
                           },
                           nullptr});
    testing::internal::CaptureStderr();
    EXPECT_TRUE(launcher_choose_bios(v));
    EXPECT_EQ(std::string(v.bios_path), image.string());
    EXPECT_EQ(psx_bios_active, builtin);
    EXPECT_TRUE(validate_bios_for_launch(v.bios_path));

    // Flipping the lowest bit gives a CRC-32 that is certain to differ, while size and path stay
    // as they were. Only the checksum can cause the refusal.
    write_bytes(image, image_with_crc(builtin->image->size, builtin->image->crc32 ^ 1u, 22));
    EXPECT_FALSE(launcher_choose_bios(v));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Bundled BIOS Missing: This build ships its own BIOS (OPENBIOS), but the bundled image is "
                       "missing or does not match.\n\nExpected next to the executable:\n" + image.string() +
                       "\n\nReinstall or rebuild.\n"),
              std::string::npos)
        << err;
    // A single entry for two calls: the accepted image showed no box and the mismatch showed one.
    EXPECT_EQ(boxes, "Bundled BIOS Missing\n");
    // Without this, later tests in the process would keep sending their boxes to the lambda above.
    launcher_reset_services();
    s_bundled_bios_rel = saved;
}

}  // namespace

namespace {

// Only files that some image could match are read for their CRC-32.
TEST(BuiltInBios, AFileLargerThanAnyImageIsNotRead) {
    const fs::path folder = work_folder();
    write_bytes(folder / "disc.bin", Bytes(9u << 20, 0x5A));
    // A marker value. Finding it unchanged after the call shows that no checksum was computed,
    // although the size, 9 MiB, was still reported.
    uint32_t crc = 0x12345678u;
    uint64_t size = 0;
    EXPECT_EQ(bios_backend_for_file(folder / "disc.bin", &crc, &size), nullptr);
    EXPECT_EQ(size, 9u << 20);
    EXPECT_EQ(crc, 0x12345678u);
    // 1000 bytes match no image either, but a file this small is read, so the checksum is filled
    // in despite the null result.
    write_bytes(folder / "small.bin", Bytes(1000, 0x5A));
    EXPECT_EQ(bios_backend_for_file(folder / "small.bin", &crc, &size), nullptr);
    EXPECT_EQ(size, 1000u);
    EXPECT_EQ(crc, crc32_compute(Bytes(1000, 0x5A).data(), 1000));
}

}  // namespace

namespace {

// The CRC-32 differs from the one the known SCPH-1001 image has, so the list can drop the
// duplicate entry only by comparing labels.
PsxBiosImage g_labelled_image = {0, 0, 0, 0, 0, 0x80000u, 0xABCDEF01u, 0, "", "SCPH-1001", 0};
// Nothing in this test runs guest code; these two functions just fill the dispatch slots of the
// record.
void no_dispatch(CPUState*, u32) {}
void no_dispatch_call(CPUState*, u32, u32) {}
// The record and its image are globals because registration keeps them in use after the test ends.
const PsxBiosBackend g_labelled = {&g_labelled_image, no_dispatch, no_dispatch_call, nullptr, 0, nullptr, 0};

// A loaded module whose name is a known image's label is listed once, without
// its "built on first use" entry.
TEST(BuiltInBios, TheAcceptedListNamesALoadedRetailImageOnce) {
    const fs::path folder = work_folder();
    make_toolchain(folder, "good");
    ASSERT_TRUE(psx_bios_register(&g_labelled));
    s_bios_exe_dir = folder.string();
    const std::string list = bios_accepted_images();
    // The bracket closing right after "KB" matters: an entry still to be built would read "(512
    // KB, built on first use)".
    EXPECT_NE(list.find("SCPH-1001 (512 KB)"), std::string::npos) << list;
    EXPECT_EQ(count(list, "SCPH-1001"), 1u) << list;
    EXPECT_NE(list.find("SCPH-5500 (512 KB, built on first use), SCPH-5501 (512 KB, built on first use), SCPH-5552 "
                        "(512 KB, built on first use)"),
              std::string::npos)
        << list;
    // With no folder to search, no toolchain is found and the offers disappear. It also leaves the
    // global empty for later tests.
    s_bios_exe_dir.clear();
    EXPECT_EQ(bios_accepted_images().find("built on first use"), std::string::npos);
}

}  // namespace
