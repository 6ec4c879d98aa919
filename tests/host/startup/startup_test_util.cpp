#include "startup_test_util.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#if defined(ZENDREL_SOURCE_DIR) && __has_include(<gtest/gtest.h>)
#include <gtest/gtest.h>
#endif

#include "host/common/child_program.h"

namespace startup_test {

namespace {

// The folders this process made, and the process that made them (a forked
// child that leaves through exit() must not remove its parent's folders).
std::vector<fs::path>& made_folders() {
    static std::vector<fs::path> v;
    return v;
}
pid_t g_maker = 0;

bool run_passed() {
#if defined(ZENDREL_SOURCE_DIR) && __has_include(<gtest/gtest.h>)
    // Test programs (GoogleTest, which defines ZENDREL_SOURCE_DIR for them):
    // a failed run keeps its files for a look.
    return ::testing::UnitTest::GetInstance()->Passed();
#else
    return true;
#endif
}

void remove_made_folders() {
    if (getpid() != g_maker || !run_passed()) return;
    std::error_code ec;
    for (const fs::path& p : made_folders()) fs::remove_all(p, ec);
}

}  // namespace

fs::path work_folder(const std::string& name) {
#if defined(ZENDREL_SOURCE_DIR) && __has_include(<gtest/gtest.h>)
    // A death test run in a fresh process (the thread-safe style) runs its test
    // again up to the death test: there the folder is the one the test's own
    // process made, taken as it is.
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) {
        const fs::path p = fs::path(ZENDREL_TEST_BINARY_DIR) / "work" / (name + "-" + std::to_string(getppid()));
        fs::create_directories(p);
        return p;
    }
#endif
    // One folder per process: runs of the same test at once never share one.
    const fs::path p = fs::path(ZENDREL_TEST_BINARY_DIR) / "work" / (name + "-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(p, ec);
    fs::create_directories(p);
    if (g_maker != getpid()) {
        g_maker = getpid();
        made_folders().clear();
        std::atexit(remove_made_folders);
    }
    made_folders().push_back(p);
    return p;
}

std::string read_text(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::vector<unsigned char> read_bytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void write_text(const fs::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

bool record_box(uint32_t flags, const char* title, const char* message) {
    std::ofstream out("boxes.txt", std::ios::app | std::ios::binary);
    out << "box " << flags << " [" << title << "]\n" << message << "\n--\n";
    return true;
}

RunResult run_program(const std::string& program, const std::vector<std::string>& args, const fs::path& folder,
                      const std::vector<std::pair<std::string, std::string>>& env) {
    RunResult r;
    r.exit_code = host_test::run_child(program, args, folder, &r.output, env);
    return r;
}

fs::path make_iso(const fs::path& folder, const std::string& label) {
    const fs::path content = folder / "iso_content";
    fs::create_directories(content);
    write_text(content / "README.TXT", "zendrel start-up road\n");
    const fs::path iso = folder / "disc.iso";
    const RunResult r = run_program("/usr/bin/xorriso",
                                    {"-as", "mkisofs", "-quiet", "-V", label, "-o", iso.string(), content.string()},
                                    folder);
    if (r.exit_code != 0) throw std::runtime_error("xorriso failed: " + r.output);
    return iso;
}

}  // namespace startup_test
