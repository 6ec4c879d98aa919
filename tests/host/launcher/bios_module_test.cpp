// BIOS modules: recognising known images, the cache path, the toolchain
// probe, the build as a child program with progress and a time limit, and the
// loader's checks. The toolchain is a shell script standing in for the real one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstring>

#include "runtime/dispatch/bios_module.h"
#include "runtime/dispatch/bios_registry.h"
#include "launcher_test_util.h"

using namespace launcher_test;

namespace {

// Gathers the progress reports in the order they arrive, so tests can check their number as well
// as their values.
struct Progress {
    std::vector<std::pair<float, std::string>> reports;
};
// The context pointer must be the Progress given to psx_bios_module_set_progress. The text is
// copied into a string, so the caller's buffer may be reused afterwards.
void record(void* ctx, float fraction, const char* text) {
    static_cast<Progress*>(ctx)->reports.emplace_back(fraction, text);
}

// Expects the acquire to fail and returns its message. The buffer starts as "untouched", so a
// failure that writes no message shows up in the comparison. A build value of 0 forbids building
// and 1 allows it.
std::string acquire_error(const fs::path& file, const fs::path& root, int build) {
    char error[256] = "untouched";
    const PsxBiosBackend* b =
        psx_bios_module_acquire(file.string().c_str(), root.string().c_str(), build, error, sizeof error);
    EXPECT_EQ(b, nullptr);
    return error;
}

std::string load_error(const fs::path& module) {
    char error[256] = "";
    EXPECT_EQ(psx_bios_module_load(module.string().c_str(), error, sizeof error), nullptr);
    return error;
}

class BiosModule : public ::testing::Test {
protected:
    void SetUp() override { folder = work_folder(); }
    // The callback and the limits are global to the module code. A test's Progress is a local
    // variable, so a callback left set would write to a dead object in the next test.
    void TearDown() override {
        psx_bios_module_set_progress(nullptr, nullptr);
        // Puts back a limit of 900000 ms, which is 15 minutes, and 15000 ms between the "still
        // building" notices.
        psx_bios_module_set_build_limit(15u * 60u * 1000u, 15000u);
    }
    fs::path folder;
};

TEST_F(BiosModule, ProgressLinesByPrefix) {
    Progress p;
    psx_bios_module_set_progress(record, &p);
    struct Case {
        const char* line;
        float fraction;
        const char* text;  // null: no report
    };
    // The fraction depends on the line's prefix and not on its numbers: "3 of 9" gives 0.30, not
    // 0.33. Leading spaces and line ends are ignored. A result of -1 means no known step; such a
    // line may still be reported as text, but blank lines and the opcode line are not.
    const Case cases[] = {
        {"  compile: 3 of 9\r", 0.30f, "Compiling the BIOS backend (this is the long step)\xE2\x80\xA6"},
        {"dump: 512 KiB", 0.05f, "dump: 512 KiB"},
        {"emit: kernel", 0.15f, "Recompiling your BIOS image\xE2\x80\xA6"},
        {"self-check: 4 vectors", 0.90f, "Checking the built backend\xE2\x80\xA6"},
        {"PSX_BIOS_MODULE_PUBLISHED x", 1.0f, "BIOS backend ready."},
        {"something else\r\n", -1.0f, "something else"},
        {"emit: opcode 0x2F at 1234", -1.0f, nullptr},
        {"   ", -1.0f, nullptr},
    };
    for (const Case& c : cases) {
        // Reports from the previous line are dropped so that the count below covers this line
        // alone.
        p.reports.clear();
        EXPECT_FLOAT_EQ(psx_bios_module_report_line(c.line), c.fraction) << c.line;
        if (!c.text) {
            EXPECT_TRUE(p.reports.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(p.reports.size(), 1u) << c.line;
        EXPECT_FLOAT_EQ(p.reports[0].first, c.fraction);
        EXPECT_EQ(p.reports[0].second, c.text);
    }
}

TEST_F(BiosModule, KnownImagesAndCachePaths) {
    EXPECT_STREQ(psx_bios_module_known_id(0x8D8CB7E4u, 0x80000u), "SCPH-5501");
    // One byte more and the image is no longer known, although the CRC-32 matches: both values
    // have to agree.
    EXPECT_EQ(psx_bios_module_known_id(0x8D8CB7E4u, 0x80001u), nullptr);
    EXPECT_EQ(psx_bios_module_known_id(0x12345678u, 0x80000u), nullptr);
    char path[200];
    ASSERT_EQ(psx_bios_module_cache_path("/root", "SCPH1001", 0x37157331u, path, sizeof path), 1);
    EXPECT_STREQ(path, "/root/cache/bios/linux-x64/bm2_0bea7895_f2/SCPH1001_37157331.so");
    // The full path takes 63 characters and a terminator, so 20 bytes cannot hold it. The call
    // returns 0 instead of passing off a shortened path as valid.
    EXPECT_EQ(psx_bios_module_cache_path("/root", "SCPH1001", 0x37157331u, path, 20), 0);
    EXPECT_EQ(psx_bios_module_cache_path("/root", "", 0x37157331u, path, sizeof path), 0);
    EXPECT_EQ(psx_bios_module_cache_path("/root", "SCPH1001", 0, path, sizeof path), 0);
}

TEST_F(BiosModule, ImagesThatAreNotKnownOrNotReadableAreRefused) {
    write_bytes(folder / "unknown.bin", image_with_crc(0x80000, 0x12345678u, 1));
    // The reverse of the file above: a known CRC-32 at the wrong size.
    write_bytes(folder / "short.bin", image_with_crc(1000, 0x8D8CB7E4u, 2));
    write_bytes(folder / "empty.bin", {});
    // One byte over 8 MiB. Oversized and empty files get the same message as a missing one, before
    // any profile is compared.
    write_bytes(folder / "huge.bin", Bytes(0x800001, 0));
    EXPECT_EQ(acquire_error(folder / "unknown.bin", folder, 1), "no shipped profile matches this image (size/CRC)");
    EXPECT_EQ(acquire_error(folder / "short.bin", folder, 1), "no shipped profile matches this image (size/CRC)");
    EXPECT_EQ(acquire_error(folder / "empty.bin", folder, 1), "cannot read the BIOS file");
    EXPECT_EQ(acquire_error(folder / "huge.bin", folder, 1), "cannot read the BIOS file");
    EXPECT_EQ(acquire_error(folder / "missing.bin", folder, 1), "cannot read the BIOS file");
}

TEST_F(BiosModule, WithoutBuildingOrToolchainNothingIsBuilt) {
    write_bytes(folder / "scph5552.bin", image_with_crc(0x80000, 0xD786F0B9u, 3));
    // The toolchain is missing here too, but with building forbidden the answer is "not built
    // yet": the build flag is looked at first.
    EXPECT_EQ(acquire_error(folder / "scph5552.bin", folder, 0), "not built yet");
    EXPECT_EQ(acquire_error(folder / "scph5552.bin", folder, 1),
              "no overlay toolchain beside the executable (or no compiler)");
    EXPECT_EQ(psx_bios_module_supported(folder.string().c_str()), 0);
    // compiler.txt naming a missing file and no tcc: still no compiler (a bare
    // compiler name on the search path is never used).
    make_toolchain(folder, "good", false);
    write_text(folder / "overlay_toolchain" / "compiler.txt", (folder / "gcc-missing").string() + "\n");
    EXPECT_EQ(psx_bios_module_supported(folder.string().c_str()), 0);
    write_text(folder / "cc", "compiler");
    // The trailing spaces and the line end must be stripped before the path is looked up, or the
    // file would not be found. Its content is just a word, so the check does not ask whether the
    // compiler works.
    write_text(folder / "overlay_toolchain" / "compiler.txt", (folder / "cc").string() + "  \r\n");
    EXPECT_EQ(psx_bios_module_supported(folder.string().c_str()), 1);
}

TEST_F(BiosModule, TheLoaderNamesWhatIsWrongWithAModule) {
    EXPECT_EQ(load_error(folder / "none.so"), "module file missing");
    write_text(folder / "text.so", "not a library");
    // rfind with position 0 tests for a prefix. What follows the bracket is left open because it
    // comes from the system's library loader.
    EXPECT_EQ(load_error(folder / "text.so").rfind("LoadLibrary failed (", 0), 0u);
    // The ABI tag and the codegen hash are separate checks with messages of their own, and each of
    // these two modules fails one of them.
    EXPECT_EQ(load_error(FAKE_MODULE_BAD_ABI), "ABI tag 00010001 != host 00020002");
    EXPECT_EQ(load_error(FAKE_MODULE_BAD_HASH), "codegen hash 12345678 != host 0bea7895");
}

TEST_F(BiosModule, AFailingOrSilentToolchainIsReported) {
    write_bytes(folder / "scph5552.bin", image_with_crc(0x80000, 0xD786F0B9u, 4));
    make_toolchain(folder, "fail");
    // The toolchain's output is echoed to standard output, so it is captured here and checked
    // after both builds.
    testing::internal::CaptureStdout();
    EXPECT_EQ(acquire_error(folder / "scph5552.bin", folder, 1), "bios_module_build.py exited 3 (see log above)");
    make_toolchain(folder, "silent");
    // An exit code of success is not taken as proof: the module file must exist as well.
    EXPECT_EQ(acquire_error(folder / "scph5552.bin", folder, 1), "builder reported success but wrote no module");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("emit: broken\n"), std::string::npos) << "the toolchain's output is echoed";
}

// A line longer than the line buffer is reported in two parts: the first
// 1023 characters, then the rest without the character at hand when the
// buffer filled.
TEST_F(BiosModule, AnOverlongOutputLineArrivesAsTwoReports) {
    write_bytes(folder / "scph5552.bin", image_with_crc(0x80000, 0xD786F0B9u, 7));
    make_toolchain(folder, "long");
    Progress p;
    psx_bios_module_set_progress(record, &p);
    testing::internal::CaptureStdout();
    acquire_error(folder / "scph5552.bin", folder, 1);
    testing::internal::GetCapturedStdout();
    // The elements are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(p.reports.size(), 3u);  // the start, then the two parts
    EXPECT_FLOAT_EQ(p.reports[1].first, 0.30f);
    // The second part is matched by its own prefix, as if it were a new line. The fraction can
    // therefore go backwards, here from 0.30 to 0.15.
    EXPECT_FLOAT_EQ(p.reports[2].first, 0.15f);
    EXPECT_EQ(p.reports[2].second, "Recompiling your BIOS image\xE2\x80\xA6");
}

TEST_F(BiosModule, AHangingToolchainIsEndedAtTheLimit) {
    write_bytes(folder / "scph1001.bin", image_with_crc(0x80000, 0x37157331u, 5));
    make_toolchain(folder, "hang");
    // A notice every 500 ms leaves room for at least one before the 1500 ms limit. The message
    // cuts the limit to whole seconds, 1500 / 1000 = 1.
    psx_bios_module_set_build_limit(1500, 500);
    testing::internal::CaptureStdout();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(acquire_error(folder / "scph1001.bin", folder, 1),
              "the BIOS build ran longer than its limit of 1 s and was stopped");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string out = testing::internal::GetCapturedStdout();
    // Far above the 1.5 s limit, so a slow machine passes while a build that is never stopped does
    // not.
    EXPECT_LT(seconds, 30.0);
    EXPECT_NE(out.find("psx_bios_module: still building ("), std::string::npos) << out;
}

// The one build of this process (a registered module stays registered).
TEST_F(BiosModule, ABuildRunsTheToolchainOnceRecordsTheModuleAndRegistersIt) {
    // A shell would split this name at the spaces and replace $HOME. Finding it unchanged in
    // builds.txt shows that neither happened.
    write_bytes(folder / "my bios $HOME.bin", image_with_crc(0x80000, 0x8D8CB7E4u, 6));
    make_toolchain(folder, "good");
    Progress p;
    psx_bios_module_set_progress(record, &p);
    char error[256] = "";
    testing::internal::CaptureStdout();
    const PsxBiosBackend* b = psx_bios_module_acquire((folder / "my bios $HOME.bin").string().c_str(),
                                                      folder.string().c_str(), 1, error, sizeof error);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(b, nullptr) << error << out;
    EXPECT_STREQ(b->image->image_id, "SCPH5501");
    EXPECT_NE(psx_bios_find("SCPH5501"), nullptr);
    const fs::path module = folder / "cache/bios/linux-x64/bm2_0bea7895_f2/SCPH5501_8D8CB7E4.so";
    EXPECT_TRUE(fs::is_regular_file(module));
    // A SHA-256 is 64 hex digits, and the line end makes 65.
    EXPECT_EQ(read_text(module.string() + ".sha256").size(), 65u);
    struct stat st {};
    ASSERT_EQ(stat(module.parent_path().c_str(), &st), 0);
    // The mask removes the file type bits. 0700 lets only the owner list or change the folder from
    // which modules are loaded.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The arguments arrive verbatim, the bundled tcc named by its path.
    const std::string args = read_text(folder / "builds.txt");
    EXPECT_NE(args.find("--dump|" + (folder / "my bios $HOME.bin").string() + "|"), std::string::npos) << args;
    // The log puts a bar after each argument, so this also fixes their order and shows that none
    // was split.
    EXPECT_NE(args.find("--stem|SCPH5501|--out|" + module.string() + "|--flavor|2|--arch-abi|linux-x64|--compiler|"
                        "tcc|--tcc|" + (folder / "overlay_toolchain/tcc/tcc").string() + "|"),
              std::string::npos)
        << args;
    EXPECT_NE(out.find("psx_bios_module: building SCPH5501 backend from "), std::string::npos) << out;
    EXPECT_NE(out.find("psx_bios_module: loaded " + module.string() + " (SCPH5501, CRC 8D8CB7E4)"), std::string::npos)
        << out;
    std::vector<float> fractions;
    for (const auto& r : p.reports) fractions.push_back(r.first);
    // The 0.02 is reported before the toolchain prints anything; the others follow from its lines.
    // The vectors are compared exactly, so the values must be the same float constants.
    EXPECT_EQ(fractions, (std::vector<float>{0.02f, 0.05f, 0.15f, 0.30f, 0.90f, 1.0f}));
    // A second acquire takes the registered backend without touching the cache.
    fs::remove(module);
    // The module file is gone and building is forbidden with 0, so only the registry can supply a
    // backend, and it must be the same pointer as before.
    EXPECT_EQ(psx_bios_module_acquire((folder / "my bios $HOME.bin").string().c_str(), folder.string().c_str(), 0,
                                      error, sizeof error),
              b);
    EXPECT_EQ(count(read_text(folder / "builds.txt"), "--dump"), 1u);
}

}  // namespace
