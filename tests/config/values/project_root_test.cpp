#include <gtest/gtest.h>

#include "config/common/test_support.h"
#include "config/game/project_root.h"

using namespace QuillomarV4;
using cfgtest::TempDir;

namespace {

std::filesystem::path deep(const std::filesystem::path& base, int levels) {
    std::filesystem::path p = base;
    for (int i = 0; i < levels; ++i) p /= "d" + std::to_string(i);
    std::filesystem::create_directories(p);
    return p;
}

}  // namespace

TEST(ProjectRoot, LicenseMarkerWinsOverGitAbove) {
    TempDir dir;
    std::filesystem::create_directories(dir / ".git");
    const auto proj = deep(dir.path(), 2);
    cfgtest::write_file(proj / "licenses" / "quillomar-LICENSE", "x");
    EXPECT_EQ(find_project_root(proj / "game.toml"), proj);
}

TEST(ProjectRoot, WalkStopsAfterEightFolders) {
    TempDir dir;
    cfgtest::write_file(dir / ".gitignore", "");
    const auto three = deep(dir.path(), 3);
    EXPECT_EQ(find_project_root(three / "game.toml"), dir.path());
    const auto seven = deep(dir.path(), 7);  // eighth folder of the walk is the marked one
    EXPECT_EQ(find_project_root(seven / "game.toml"), dir.path());
    const auto nine = deep(dir.path(), 9);
    EXPECT_EQ(find_project_root(nine / "game.toml"), nine);
}

TEST(ProjectRoot, MarkersInOwnFolderAndRelativePaths) {
    TempDir dir;
    const auto proj = deep(dir.path(), 1);
    cfgtest::write_file(proj / "CMakeLists.txt", "");
    cfgtest::write_file(proj / ".gitignore", "");
    EXPECT_EQ(find_project_root(proj / "game.toml"), proj);
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(proj);
    EXPECT_EQ(find_project_root("game.toml"), proj);
    std::filesystem::current_path(cwd);
}

TEST(ProjectRoot, FileInFilesystemRoot) {
    // "/" holds none of the markers on a normal system; the root itself comes back.
    if (std::filesystem::exists("/.git") || std::filesystem::exists("/.gitignore") ||
        std::filesystem::exists("/CMakeLists.txt"))
        GTEST_SKIP();
    EXPECT_EQ(find_project_root("/game.toml"), std::filesystem::path("/"));
}

TEST(OutStem, RemovesOneBinOrExe) {
    struct Case { const char* name; const char* stem; };
    const Case cases[] = {
        {"IMAGE.BIN", "IMAGE"}, {"game.exe", "game"}, {"main.elf", "main.elf"}, {".bin", ""},
        {"bin", "bin"}, {"X.EXE.bin", "X.EXE"}, {"a.Bin", "a"}, {"SLUS_000.01", "SLUS_000.01"},
    };
    for (const Case& c : cases) EXPECT_EQ(derive_out_stem(c.name), c.stem) << c.name;
}
