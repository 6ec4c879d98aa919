// The manifest reader: the bytes become a package's manifest.toml. The reader
// must refuse with "<path>: <message>" and never throw; an accepted package
// must hold what its records promise.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_common.h"
#include "fuzz_mod_common.h"
#include "mods/manifest_values.h"
#include "mods/package_manager.h"

using namespace zendrel_fuzz;
using namespace QuillomarV4;

namespace {

std::vector<std::vector<uint8_t>> seeds() {
    return {fixture_bytes("manifests/legacy.toml"), fixture_bytes("manifests/features.toml"),
            fixture_bytes("audit/pass/alpha/1.0.0/manifest.toml"),
            fixture_bytes("audit/pass/deep/nested/beta/2.0.0/manifest.toml"),
            fixture_bytes("audit/fail/broken/manifest.toml")};
}

// Aborting, rather than returning an error, is what makes the fuzzer count the run as a crash and
// keep its input.
[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "fuzz_mod_manifest: %s\n", what);
    std::abort();
}

void check(const ModPackage& p) {
    if (p.format_version < 1 || p.format_version > 9 || !valid_mod_id(p.id) || p.targets.empty() ||
        p.features.empty())
        fault("accepted package breaks its identity rules");
    for (const ModOption& o : p.options)
        if (!valid_option_value(o, o.default_value)) fault("accepted option default is invalid");
    for (const ModPatch& patch : p.patches) {
        // Counts which of the three ways to give new bytes are filled in: a patch with both
        // replace and fields counts 2 and one with none counts 0, and both are faults.
        const int forms = int(!patch.replace.empty()) + int(!patch.replace_from_option.empty()) +
                          int(!patch.fields.empty());
        if (patch.expected.empty() || forms != 1) fault("accepted patch has no guard or not one form");
        if (!patch.replace.empty() && patch.replace.size() != patch.expected.size()) fault("replace length differs");
        for (const ModPatchField& f : patch.fields) {
            // A field without literal bytes takes its value from an option, so its width comes
            // from the encoding.
            const uint64_t size = f.replace.empty() ? mod_encoding_guard_bytes(f.encoding) : f.replace.size();
            // The sign is tested before the cast: an offset of -1 with size 2 would wrap to 1 and
            // pass. With a 4-byte guard, offset 2 and size 2 just fit, while offset 3 gives 5 and
            // faults.
            if (f.offset < 0 || uint64_t(f.offset) + size > patch.expected.size()) fault("field outside the guard");
        }
    }
    for (const ModOverlay& o : p.overlays)
        if (o.size == 0 || !valid_sha256_text(o.sha256)) fault("accepted overlay without payload");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    put_file("pkg-data.bin", std::string("HELLO"));
    std::filesystem::create_directories(scratch_dir() + "/pkg/data");
    // The folder must exist before the copy, and without overwrite_existing a payload left by an
    // earlier run would make this call throw.
    std::filesystem::copy_file(scratch_dir() + "/pkg-data.bin", scratch_dir() + "/pkg/data/payload.bin",
                               std::filesystem::copy_options::overwrite_existing);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = put_file("pkg/manifest.toml", data, size);
    ModPackage package;
    std::string error;
    // Nothing here catches exceptions, so a throwing reader also ends the run as a crash.
    // Searching backwards from position 0 matches only a prefix, so an empty error text faults
    // too.
    if (ModPackageManager::read_manifest(path, package, &error)) {
        check(package);
    } else if (error.rfind(path + ": ", 0) != 0) {
        fault("refusal does not begin with the path");
    }
    return 0;
}
