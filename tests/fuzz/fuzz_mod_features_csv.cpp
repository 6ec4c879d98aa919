// The features list a netplay peer sends (package features with their option
// values) applied to a manager that holds a fixture package: a refusal carries
// a text, and an accepted list leaves every option with a value its type
// accepts; a feature the list does not name is left as it was.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_common.h"
#include "fuzz_mod_common.h"
#include "mods/package_manager.h"
#include "mods/runtime/mod_runtime.h"

using namespace zendrel_fuzz;
using namespace QuillomarV4;

namespace {

std::vector<std::vector<uint8_t>> seeds() {
    const char* texts[] = {"widescreen=left~5+right~50,hud", "widescreen=enabled~false", "hud=,widescreen=",
                           "widescreen=left~3~4", "x,widescreen=right~101", ""};
    std::vector<std::vector<uint8_t>> out;
    for (const char* t : texts) out.emplace_back(t, t + std::strlen(t));
    return out;
}

[[noreturn]] void fault(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "fuzz_mod_features_csv: %s %s\n", what, detail.c_str());
    std::abort();
}

ModPackageManager& fixture_manager() {
    static ModPackageManager manager = [] {
        const std::filesystem::path root = scratch_dir() + "/mods";
        const std::vector<uint8_t> manifest = fixture_bytes("manifests/features.toml");
        std::filesystem::create_directories(root / "installed" / "feature-pack" / "2.1.0");
        put_file("mods/installed/feature-pack/2.1.0/manifest.toml", manifest.data(), manifest.size());
        ModPackageManager m(root);
        std::string error;
        if (!m.scan(&error) || m.packages.count("feature-pack") == 0) fault("fixture package does not scan", error);
        return m;
    }();
    return manager;
}

void check_integer(const ModPackageManager& m, const char* option) {
    const std::string v = m.feature_option_value("feature-pack", "widescreen", option);
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end != 0 || n < 0 || n > 100) fault("integer option out of its range", option + (": " + v));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string csv(reinterpret_cast<const char*>(data), size);
    if (csv.find('\0') != std::string::npos) return 0;  // the list crosses as C text
    const ModPackageManager& fixture = fixture_manager();
    for (const char* feature : {"widescreen", "hud"}) {
        ModPackageManager m = fixture;
        std::string error;
        const bool ok = feat_csv_apply_options(m, "feature-pack", feature, csv.c_str(), &error);
        if (!ok && error.empty()) fault("refusal without a text", csv);
        if (!feat_csv_wants(csv.c_str(), feature) && !ok) fault("a feature the list does not name was refused", csv);
        const std::string on = m.feature_option_value("feature-pack", "widescreen", "enabled");
        if (on != "true" && on != "false") fault("boolean option with another value", on);
        check_integer(m, "left");
        check_integer(m, "right");
    }
    return 0;
}
