#include "startup_test_util.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "host/common/child_program.h"

namespace startup_test {

fs::path work_folder(const std::string& name) {
    const fs::path p = fs::path(ZENDREL_TEST_BINARY_DIR) / "work" / name;
    std::error_code ec;
    fs::remove_all(p, ec);
    fs::create_directories(p);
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
