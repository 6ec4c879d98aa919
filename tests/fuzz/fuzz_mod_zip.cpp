// Mod archive install from arbitrary bytes into a fresh mods root: whatever
// the archive holds, nothing may appear outside installed/ and .staging, and
// a refused archive leaves no staging folder behind.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_common.h"
#include "fuzz_mod_common.h"
#include "mods/package_manager.h"

using namespace zendrel_fuzz;
using namespace QuillomarV4;
namespace fs = std::filesystem;

namespace {

std::vector<std::vector<uint8_t>> seeds() {
    std::vector<std::vector<uint8_t>> out;
    for (const char* name : {"good", "comment", "descriptor", "dotdot", "link", "duplicate", "normalised_duplicate",
                             "encrypted", "badcrc", "top", "slashversion"})
        out.push_back(fixture_bytes(std::string("zips/") + name + ".zip"));
    return out;
}

[[noreturn]] void fault(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "fuzz_mod_zip: %s %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path root = scratch_dir() + "/mods";
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string archive = put_file("archive.zip", data, size);
    ModPackageManager manager(root);
    std::string id, version, error;
    const bool ok = manager.install_archive(archive, &id, &version, &error);
    if (!ok && error.empty()) fault("refusal without a message");
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path rel = it->path().lexically_relative(root);
        const std::string top = rel.begin()->string();
        if (top != "installed" && top != ".staging") fault("entry outside installed/ and .staging:", rel.string());
    }
    if (!ok && fs::exists(root / ".staging") && !fs::is_empty(root / ".staging"))
        fault("staging folder left after", error);
    if (ok && !fs::is_regular_file(root / "installed" / id / version / "manifest.toml"))
        fault("installed without its manifest", id + "/" + version);
    return 0;
}
