// The package manager's scan of the bundled and installed roots, the move of
// the old catalog, and the choice of the selected version.
#include "mod_test_util.h"
#include "mods/package_manager.h"

using namespace QuillomarV4;
using namespace mod_test;

namespace {

// The version goes in as given, so the text can declare another version than the folder it is
// written to.
std::string manifest(const std::string& id, const std::string& version) {
    return "format_version = 1\nid = \"" + id + "\"\nversion = \"" + version +
           "\"\nname = \"N\"\n[[target]]\ngame_id = \"GAME\"\n";
}

// The folder is root/id/version. An empty declared_version repeats the folder's version in the
// manifest; "1.0.1" in folder 1.0.0 makes the two disagree.
void put_package(const fs::path& root, const std::string& id, const std::string& version,
                 const std::string& declared_version = "") {
    write_text(root / id / version / "manifest.toml",
               manifest(id, declared_version.empty() ? version : declared_version));
}

}  // namespace

TEST(ModScan, RootsAndWarnings) {
    const fs::path root = work_folder();
    ModPackageManager m(root);
    std::string error;
    // Nothing has been put in either root yet: the scan must still succeed and give an empty
    // table.
    ASSERT_TRUE(m.scan(&error)) << error;
    EXPECT_TRUE(m.packages.empty());

    // foo 1.0.0 lies in both roots and the installed copy wins; 0.9.0 is only bundled and stays
    // beside it, so one id ends with two versions.
    put_package(m.bundled_root(), "foo", "1.0.0");
    put_package(m.installed_root(), "foo", "1.0.0");
    put_package(m.bundled_root(), "foo", "0.9.0");
    put_package(m.installed_root(), "bar", "1.0.0", "1.0.1");
    // A version folder without a manifest and a loose file in the root are passed over silently:
    // neither adds a package or a warning.
    fs::create_directories(m.installed_root() / "empty" / "1.0.0");
    write_text(m.installed_root() / "broken" / "1.0.0" / "manifest.toml", "format_version = 0\n");
    write_text(m.installed_root() / "stray.txt", "not a folder");
    ASSERT_TRUE(m.scan(&error)) << error;

    ASSERT_EQ(m.packages.size(), 1u);
    const auto& foo = m.packages.at("foo");
    ASSERT_EQ(foo.size(), 2u);
    EXPECT_EQ(foo.at("1.0.0").origin, ModPackageOrigin::installed);
    EXPECT_EQ(foo.at("0.9.0").origin, ModPackageOrigin::bundled);
    EXPECT_EQ(foo.at("1.0.0").directory, m.installed_root() / "foo" / "1.0.0");

    const std::string bar = (m.installed_root() / "bar" / "1.0.0" / "manifest.toml").string();
    const std::string broken = (m.installed_root() / "broken" / "1.0.0" / "manifest.toml").string();
    // The indexes below rely on the warnings coming in the order bar, broken.
    ASSERT_EQ(m.ignored_manifests.size(), 2u);
    EXPECT_EQ(m.ignored_manifests[0], bar + ": package path does not match manifest id/version");
    // The path once, at the line's head.
    EXPECT_EQ(m.ignored_manifests[1].rfind(broken + ": ", 0), 0u) << m.ignored_manifests[1];
    // rfind with position 0 can match only at the start, so it is a prefix test. This one rules
    // out a message that repeats the path after the colon.
    EXPECT_NE(m.ignored_manifests[1].rfind(broken + ": " + broken, 0), 0u) << m.ignored_manifests[1];

    // A root that is a file fails the scan.
    const fs::path file_root = root / "file_root";
    write_text(file_root / "bundled", "x");
    // The same manager is pointed at a new tree, where a plain file stands in place of the bundled
    // root.
    m.set_root(file_root);
    EXPECT_FALSE(m.scan(&error));
    EXPECT_EQ(error.rfind("cannot scan packages: ", 0), 0u) << error;
}

// packages/foo/1.0.0 of the old catalog: deleted when the bundled root or
// the installed root has that version, else moved into the installed root.
TEST(ModScan, OldCatalogMigration) {
    struct Case {
        const char* name;
        bool bundled, installed;
    };
    for (const Case& c : {Case{"bundled wins", true, false}, Case{"moved before", false, true},
                          Case{"moved now", false, false}}) {
        // Each case gets a folder of its own name, so what one case leaves behind cannot decide
        // the next.
        const fs::path root = work_folder() / c.name;
        ModPackageManager m(root);
        write_text(root / "packages" / "foo" / "1.0.0" / "manifest.toml", manifest("foo", "1.0.0"));
        // put_package writes only a manifest, so this extra file marks the old copy. Finding it
        // under the installed root proves that the old folder was moved there.
        write_text(root / "packages" / "foo" / "1.0.0" / "old-marker", "old");
        if (c.bundled) put_package(m.bundled_root(), "foo", "1.0.0");
        if (c.installed) put_package(m.installed_root(), "foo", "1.0.0");
        std::string error;
        ASSERT_TRUE(m.scan(&error)) << c.name << ": " << error;
        // The old catalog is gone in all three cases, whether its version was deleted or moved.
        EXPECT_FALSE(fs::exists(root / "packages")) << c.name;
        EXPECT_TRUE(m.ignored_manifests.empty()) << c.name;
        // True only for "moved now", where neither root has 1.0.0 beforehand.
        const bool moved = !c.bundled && !c.installed;
        EXPECT_EQ(fs::exists(m.installed_root() / "foo" / "1.0.0" / "old-marker"), moved) << c.name;
        ASSERT_EQ(m.packages.count("foo"), 1u) << c.name;
        EXPECT_EQ(m.packages.at("foo").at("1.0.0").origin,
                  c.bundled ? ModPackageOrigin::bundled : ModPackageOrigin::installed)
            << c.name;
    }
}

// A version that cannot be moved leaves the old catalog in place with a warning.
TEST(ModScan, FailedMigrationKeepsTheOldCatalog) {
    const fs::path root = work_folder();
    ModPackageManager m(root);
    write_text(root / "packages" / "foo" / "1.0.0" / "manifest.toml", manifest("foo", "1.0.0"));
    // With a file at this path there is no folder to move foo 1.0.0 into.
    write_text(m.installed_root(), "a file where the installed root belongs");
    std::string error;
    EXPECT_FALSE(m.scan(&error));
    // The warning is recorded even though the scan as a whole returns false.
    ASSERT_EQ(m.ignored_manifests.size(), 1u);
    EXPECT_EQ(m.ignored_manifests[0], (root / "packages").string() + ": could not migrate 1 package version(s) to " +
                                          m.installed_root().string() + "; the old catalog was left in place");
    EXPECT_TRUE(fs::exists(root / "packages" / "foo" / "1.0.0" / "manifest.toml"));
}

TEST(ModScan, SelectedVersionAndOrder) {
    ModPackageTable table;
    for (const char* v : {"1.2.0", "1.10.0", "1.10.0-rc1"}) table["foo"][v].version = v;
    ModSelection s;
    // With no version chosen the highest one is taken: 1.10.0 beats 1.2.0, though it sorts lower
    // as text, and beats its own prerelease rc1.
    const ModPackage* p = find_selected(table, "foo", s);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->version, "1.10.0");
    s.version = "1.2.0";
    // The result points at the entry in the table itself, not at a copy.
    EXPECT_EQ(find_selected(table, "foo", s), &table["foo"]["1.2.0"]);
    // A chosen version that is absent gives null; there is no fallback to the highest one.
    s.version = "9.9.9";
    EXPECT_EQ(find_selected(table, "foo", s), nullptr);
    EXPECT_EQ(find_selected(table, "bar", s), nullptr);
    // The bare operator[] creates an id with no versions, which must give null like an unknown id.
    table["empty"];
    EXPECT_EQ(find_selected(table, "empty", ModSelection{}), nullptr);

    EXPECT_GT(compare_semver("1.0.0-beta", "1.0.0-alpha"), 0);
    EXPECT_GT(compare_semver("1.0.0", "1.0.0-rc"), 0);
    EXPECT_LT(compare_semver("abc", "abd"), 0);
    // A missing third part is not read as zero: 1.0 sorts below 1.0.0. Leading zeros do not count,
    // so 01.2.3 equals 1.2.3, and parts compare as numbers, so 2 is below 10.
    EXPECT_LT(compare_semver("1.0", "1.0.0"), 0);
    EXPECT_EQ(compare_semver("01.2.3", "1.2.3"), 0);
    EXPECT_LT(compare_semver("1.2.0", "1.10.0"), 0);
}
