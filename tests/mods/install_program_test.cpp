// An archive installed by install_archive, then read by the program in a new
// process: the plug-in audit over the installed root reads its manifest with
// no manifest error.
#include "host/common/child_program.h"
#include "mod_test_util.h"
#include "mods/package_manager.h"

using namespace QuillomarV4;
using namespace mod_test;

TEST(ModInstallProgram, InstalledPackageIsReadByTheProgram) {
    const fs::path root = work_folder() / "mods";
    ModPackageManager m(root);
    std::string id, version, error;
    ASSERT_TRUE(m.install_archive(fixture("zips/good.zip"), &id, &version, &error)) << error;
    // A hostile archive next to it changes nothing the program reads.
    EXPECT_FALSE(m.install_archive(fixture("zips/dotdot.zip"), nullptr, nullptr, &error));
    EXPECT_EQ(error, "unsafe ZIP path: ../x");

    host_test::Child child;
    ASSERT_TRUE(child.start(ZENDREL_PROGRAM, {"--audit-mod-plugins", (root / "installed").string()},
                            root.parent_path(), {}, &error))
        << error;
    // The package declares none of the program's six built-in plug-ins, so
    // the audit fails on those alone.
    const int code = child.wait();
    EXPECT_EQ(code, 1) << child.output_now();
    EXPECT_NE(child.output_now().find("mod plugin audit: 1 manifest(s), 0 declared id(s), 6 registered id(s)"),
              std::string::npos)
        << child.output_now();
    EXPECT_EQ(child.output_now().find("manifest error"), std::string::npos) << child.output_now();

    // A fresh manager's scan (what the program does at start) finds it, with nothing ignored.
    ModPackageManager again(root);
    ASSERT_TRUE(again.scan(&error)) << error;
    EXPECT_TRUE(again.ignored_manifests.empty());
    EXPECT_EQ(again.packages.count("demo"), 1u);
}
