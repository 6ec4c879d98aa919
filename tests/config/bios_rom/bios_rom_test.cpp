#include <gtest/gtest.h>

#include "config/common/test_support.h"
#include "config/bios/bios_rom.h"

using namespace QuillomarV4;
using cfgtest::TempDir;

namespace {

// Runs `fn` with the current folder set to `dir`.
template <typename F>
void in_folder(const std::filesystem::path& dir, F&& fn) {
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    fn();
    std::filesystem::current_path(cwd);
}

}  // namespace

TEST(BiosRom, ModelTokenAndCandidateTest) {
    struct Case { const char* path; const char* token; };
    const Case tokens[] = {
        {"bios/SCPH-1001.bin", "1001"}, {"scph1001.bin", "SCPH1001"}, {"psx-1001.rom", "1001"},
        {"x/Scph5501.ROM", "SCPH5501"}, {"ends-.bin", ""}, {"a-b-c.tar.bin", "C.TAR"},
    };
    for (const Case& c : tokens) EXPECT_EQ(bios_model_token(c.path), c.token) << c.path;
    EXPECT_TRUE(bios_name_matches("scph-1001.BIN", "1001"));
    EXPECT_TRUE(bios_name_matches("psx-1001.Rom", "1001"));
    EXPECT_FALSE(bios_name_matches("SCPH-1001.img", "1001"));
    EXPECT_FALSE(bios_name_matches("scph1001.bin", "1001"));
    EXPECT_FALSE(bios_name_matches("ends-.bin", ""));
}

TEST(BiosRom, ResolutionByToken) {
    TempDir dir;
    cfgtest::write_file(dir / "bios" / "scph-1001.BIN", "x");
    cfgtest::write_file(dir / "bios" / "scph1001.bin", "x");
    cfgtest::write_file(dir / "bios" / "SCPH-1001.img", "x");
    // A missing request finds the file with the same token in its own folder.
    EXPECT_EQ(resolve_bios_rom(dir / "bios" / "SCPH-1001.bin"), dir / "bios" / "scph-1001.BIN");
    // An existing request comes back whatever its extension.
    EXPECT_EQ(resolve_bios_rom(dir / "bios" / "SCPH-1001.img"), dir / "bios" / "SCPH-1001.img");
    // Nothing matches: the request comes back unchanged.
    EXPECT_EQ(resolve_bios_rom(dir / "bios" / "SCPH-7002.bin"), dir / "bios" / "SCPH-7002.bin");
    EXPECT_EQ(resolve_bios_rom(""), std::filesystem::path());
}

TEST(BiosRom, ParentFolderWinsOverBiosSubfolder) {
    TempDir dir;
    cfgtest::write_file(dir / "psx-5501.rom", "x");
    cfgtest::write_file(dir / "bios" / "scph-5501.bin", "x");
    EXPECT_EQ(resolve_bios_rom(dir / "SCPH-5501.bin"), dir / "psx-5501.rom");
    std::filesystem::remove(dir / "psx-5501.rom");
    EXPECT_EQ(resolve_bios_rom(dir / "SCPH-5501.bin"), dir / "bios" / "scph-5501.bin");
}

TEST(BiosRom, BareNameSearchesOnlyBiosBelowCurrentFolder) {
    TempDir dir;
    cfgtest::write_file(dir / "bios" / "Scph5501.ROM", "x");
    cfgtest::write_file(dir / "SCPH5501.rom", "x");  // in the current folder itself: not searched
    std::filesystem::rename(dir / "SCPH5501.rom", dir / "scph5501.ROM");
    in_folder(dir.path(), [] {
        // The current folder holds scph5501.ROM, but a bare name has an empty
        // parent, which is not scanned.
        EXPECT_EQ(resolve_bios_rom("SCPH5501.bin"), std::filesystem::path("bios") / "Scph5501.ROM");
    });
}

TEST(BiosRom, FolderRequestIsSearchedAndLinksAreFollowed) {
    TempDir dir;
    std::filesystem::create_directories(dir / "SCPH-1001.bin");
    cfgtest::write_file(dir / "real" / "image.bin", "x");
    std::filesystem::create_symlink(dir / "real" / "image.bin", dir / "psx-1001.bin");
    EXPECT_EQ(resolve_bios_rom(dir / "SCPH-1001.bin"), dir / "psx-1001.bin");
}
