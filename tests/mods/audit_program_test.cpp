// The plug-in audit as a user runs it: the program started with
// --audit-mod-plugins and folders of manifests.
#include "host/common/child_program.h"
#include "mod_test_util.h"

using namespace mod_test;

namespace {

// Runs the built program as a child process and judges it by what a user would see: the exit code
// and the printed report. Both tests go through run_audit, which waits for the child and returns
// code and output together, so a failed check can print the whole report. A pass is exit code 0
// with a closing PASS line, a failure is 1 with a closing FAIL line.
struct AuditRun {
    int exit_code;
    std::string output;
};

AuditRun run_audit(const std::vector<std::string>& folders) {
    std::vector<std::string> args = {"--audit-mod-plugins"};
    args.insert(args.end(), folders.begin(), folders.end());
    host_test::Child child;
    std::string error;
    // A child that can't be started gives -1, a code neither test expects, and the start error
    // takes the place of the report.
    if (!child.start(ZENDREL_PROGRAM, args, work_folder(), {}, &error)) return {-1, error};
    const int code = child.wait();
    return {code, child.output_now()};
}

bool ends_with(const std::string& s, const std::string& tail) {
    // The size test comes first because the unsigned subtraction would wrap for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// The fixture folder declares psx.bezel; a second folder declares the other
// built-in plug-ins of the program, so none is left undeclared.
TEST(AuditProgram, FixtureFolderPasses) {
    // A sibling of the work folder, emptied first so that no manifest left by an earlier run is
    // counted.
    const fs::path others = work_folder().string() + "-builtins";
    fs::remove_all(others);
    std::string manifest = "format_version = 5\nid = \"others\"\nversion = \"1.0.0\"\nname = \"Others\"\n\n"
                           "[[target]]\ngame_id = \"GAME\"\n\n[[feature]]\nid = \"all\"\nname = \"All\"\n";
    for (const char* id : {"psx.fast-loading", "psx.cd-speed", "psx.pgxp", "psx.8mb-ram", "psx.hd-textures"})
        manifest += std::string("\n[[plugin]]\nfeature = \"all\"\nid = \"") + id + "\"\n";
    write_text(others / "manifest.toml", manifest);
    const AuditRun r = run_audit({fixture("audit/pass").string(), others.string()});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    // Two fixture manifests and the one written here make 3; psx.bezel and the five ids of the
    // loop make 6.
    EXPECT_NE(r.output.find("mod plugin audit: 3 manifest(s), 6 declared id(s), 6 registered id(s)\n"),
              std::string::npos)
        << r.output;
    EXPECT_TRUE(ends_with(r.output, "mod plugin audit: PASS\n")) << r.output;
}

TEST(AuditProgram, BadManifestFails) {
    const std::string bad = fixture("audit/fail/broken/manifest.toml").string();
    const AuditRun r = run_audit({fixture("audit/fail").string()});
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_NE(r.output.find("  manifest error: " + bad + ": " + bad + ": invalid semantic version\n"),
              std::string::npos)
        << r.output;
    EXPECT_TRUE(ends_with(r.output, "mod plugin audit: FAIL\n")) << r.output;
}
