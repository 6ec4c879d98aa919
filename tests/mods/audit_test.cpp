// The plug-in audit over folders of manifests.
#include "mod_test_util.h"
#include "mods/plugin_audit.h"
#include "mods/plugin_registry.h"

using namespace QuillomarV4;
using namespace mod_test;

namespace {

// Calls the audit inside this process and checks the record it returns: errors, manifest count,
// declared ids and undeclared ids. The plug-ins registered with this empty function stand for real
// ones, since only their ids and their kind matter here. The registry is shared by the whole
// process, so the fixture clears it around each test.
void noop() {}

class Audit : public ::testing::Test {
protected:
    // Cleared before as well as after, so plug-ins registered elsewhere in this program can't show
    // up as undeclared.
    void SetUp() override { mod_clear_plugins_for_tests(); }
    void TearDown() override { mod_clear_plugins_for_tests(); }
};

}  // namespace

TEST_F(Audit, NoPathsAndMissingPaths) {
    ModPluginAudit a = mod_audit_registered_plugins({});
    EXPECT_TRUE(a.errors.empty());
    EXPECT_EQ(a.manifest_count, 0u);
    EXPECT_TRUE(a.declared_ids.empty());

    const fs::path dir = work_folder();
    write_text(dir / "file.txt", "x");
    a = mod_audit_registered_plugins({dir / "missing", dir / "file.txt"});
    // One bad path does not stop the audit: both are reported, in the order given.
    EXPECT_EQ(a.errors, (std::vector<std::string>{(dir / "missing").string() + ": not a directory",
                                                  (dir / "file.txt").string() + ": not a directory"}));
}

// The fixture folder: two packages declaring psx.bezel (one nested deep), a
// "Manifest.toml" and a "manifest.toml.bak" that are not manifests.
TEST_F(Audit, FixtureFolder) {
    ModPluginAudit a = mod_audit_registered_plugins({fixture("audit/pass")});
    // The message after << is evaluated only when the check fails, so errors[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(a.errors.empty()) << a.errors[0];
    EXPECT_EQ(a.manifest_count, 2u);
    // Both manifests declare the same id, which is listed once.
    EXPECT_EQ(a.declared_ids, (std::vector<std::string>{"psx.bezel"}));
    EXPECT_TRUE(a.undeclared_ids.empty());

    // Registered plug-ins no manifest declares; savestate-only ones never count.
    ASSERT_TRUE(mod_register_activation_plugin("psx.pgxp", noop));
    ASSERT_TRUE(mod_register_activation_plugin("psx.bezel", noop));
    ASSERT_TRUE(mod_register_activation_plugin("psx.8mb-ram", noop));
    ASSERT_TRUE(mod_register_savestate_plugin("psx.quiet", noop));
    a = mod_audit_registered_plugins({fixture("audit/pass")});
    // In id order, although psx.pgxp was registered first.
    EXPECT_EQ(a.undeclared_ids, (std::vector<std::string>{"psx.8mb-ram", "psx.pgxp"}));
}

TEST_F(Audit, BadManifestAndLinkLoop) {
    const fs::path bad = fixture("audit/fail/broken/manifest.toml");
    ModPluginAudit a = mod_audit_registered_plugins({fixture("audit/fail")});
    ASSERT_EQ(a.errors.size(), 1u);
    // rfind from position 0 is a prefix test; the wording after the second path is left open.
    EXPECT_EQ(a.errors[0].rfind(bad.string() + ": " + bad.string() + ": ", 0), 0u) << a.errors[0];
    EXPECT_EQ(a.manifest_count, 0u);

    // A folder link back to its parent is not followed.
    const fs::path dir = work_folder();
    fs::create_directories(dir / "a");
    fs::create_directory_symlink(dir, dir / "a" / "loop");
    fs::copy_file(fixture("audit/pass/alpha/1.0.0/manifest.toml"), dir / "a" / "manifest.toml");
    // Following the link would reach a/manifest.toml again as a/loop/a/manifest.toml, so a count
    // of 1 shows that it was not.
    a = mod_audit_registered_plugins({dir});
    EXPECT_TRUE(a.errors.empty());
    EXPECT_EQ(a.manifest_count, 1u);
}
