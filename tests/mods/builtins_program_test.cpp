// The built program registers the six built-in plug-ins: the plug-in audit
// over an empty folder lists each as undeclared, in id order, and fails.
#include "host/common/child_program.h"
#include "mod_test_util.h"

using namespace mod_test;

TEST(BuiltinPlugins, TheProgramRegistersAllSix) {
    const fs::path folder = work_folder();
    const fs::path empty = folder / "empty";
    fs::create_directories(empty);
    host_test::Child child;
    std::string error;
    ASSERT_TRUE(child.start(ZENDREL_PROGRAM, {"--audit-mod-plugins", empty.string()}, folder, {}, &error))
        << error;
    EXPECT_EQ(child.wait(), 1) << child.output_now();
    const std::string expected =
        "mod plugin audit: 0 manifest(s), 0 declared id(s), 6 registered id(s)\n"
        "  UNDECLARED (can never run): psx.8mb-ram\n"
        "  UNDECLARED (can never run): psx.bezel\n"
        "  UNDECLARED (can never run): psx.cd-speed\n"
        "  UNDECLARED (can never run): psx.fast-loading\n"
        "  UNDECLARED (can never run): psx.hd-textures\n"
        "  UNDECLARED (can never run): psx.pgxp\n"
        "mod plugin audit: FAIL\n";
    ASSERT_GE(child.output_now().size(), expected.size()) << child.output_now();
    EXPECT_EQ(child.output_now().substr(child.output_now().size() - expected.size()), expected) << child.output_now();
}
