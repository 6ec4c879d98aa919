// The selections file: load, save and load again; what the second load reads
// must equal what the first one read. Every selected package is given an
// installed legacy version, so that the writer writes every field.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_common.h"
#include "fuzz_mod_common.h"
#include "mods/package_manager.h"

using namespace zendrel_fuzz;
using namespace QuillomarV4;

namespace {

// Puts the fuzz input through two ModPackageManager objects on one scratch root: the first loads
// it and saves, the second loads what that save left. An input the first load refuses ends the run
// quietly, as long as the message names the file. After that point a failed save, a failed second
// load or any difference in sources or selections aborts the process, which the fuzzer records as
// a crash.
std::vector<std::vector<uint8_t>> seeds() {
    return {fixture_bytes("state/full.toml"), fixture_bytes("state/format1.toml")};
}

[[noreturn]] void fault(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "fuzz_mod_state: %s %s\n", what, detail.c_str());
    std::abort();
}

bool same(const ModFeatureSelection& a, const ModFeatureSelection& b) {
    return a.enabled == b.enabled && a.explicit_enabled == b.explicit_enabled && a.values == b.values &&
           a.resources == b.resources;
}

// Equal feature counts and every id of a found in b together prove the maps hold the same ids, so
// b needs no pass of its own: {x, y} against {x, z} passes the count and fails on y.
bool same(const ModSelection& a, const ModSelection& b) {
    if (a.enabled != b.enabled || a.version != b.version || a.values != b.values ||
        a.features.size() != b.features.size())
        return false;
    for (const auto& [id, f] : a.features) {
        const auto it = b.features.find(id);
        if (it == b.features.end() || !same(f, it->second)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path root = scratch_dir() + "/mods";
    std::filesystem::create_directories(root);
    put_file("mods/state.toml", data, size);
    ModPackageManager first(root);
    std::string error;
    if (!first.load_state(&error)) {
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (error.rfind((root / "state.toml").string() + ": ", 0) != 0) fault("refusal without the path", error);
        return 0;
    }
    for (const auto& [id, s] : first.selections) {
        ModPackage p;
        p.id = id;
        // Only the package gets the fallback version; the selection keeps its empty one, which the
        // second load must give back.
        p.version = s.version.empty() ? "1.0.0" : s.version;
        ModFeature legacy;
        legacy.id = "legacy";
        legacy.legacy = true;
        p.features.push_back(legacy);
        first.packages[id][p.version] = p;
    }
    if (!first.save_state(&error)) fault("save failed", error);
    ModPackageManager second(root);
    if (!second.load_state(&error)) fault("saved state does not read back", error);
    if (first.sources != second.sources) fault("sources differ");
    // Must come before the loop, which looks up ids in one direction and would miss extra
    // selections in second.
    if (first.selections.size() != second.selections.size()) fault("selection count differs");
    for (const auto& [id, s] : first.selections) {
        const auto it = second.selections.find(id);
        if (it == second.selections.end() || !same(s, it->second)) fault("selection differs", id);
    }
    return 0;
}
