// The mod resolver over arbitrary manifests and the user's option values: the
// input is up to three texts split at "\n%%\n" (two packages' manifest.toml
// and the mods root's state.toml), each package folder holding a small
// payload file. Whatever they say (patch forms, value encodings, conditions,
// guards, collisions between the packages), resolving gives a plan or errors,
// and a plan's writes carry the bytes of their guards.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "mods/package_manager.h"

using namespace zendrel_fuzz;
using namespace QuillomarV4;
namespace fs = std::filesystem;

namespace {

const std::string kSplit = "\n%%\n";

std::vector<std::string> parts_of(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (out.size() < 2) {
        const size_t next = text.find(kSplit, at);
        if (next == std::string::npos) break;
        out.push_back(text.substr(at, next - at));
        at = next + kSplit.size();
    }
    out.push_back(text.substr(at));
    return out;
}

std::string manifest(const std::string& id, const std::string& sections) {
    return "format_version = 2\nid = \"" + id + "\"\nversion = \"1.0.0\"\nname = \"" + id +
           "\"\n[[target]]\ngame_id = \"GAME\"\n[[feature]]\nid = \"main\"\nname = \"Main\"\ndefault_enabled = true\n" +
           sections;
}

std::vector<uint8_t> bytes_of(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<std::vector<uint8_t>> seeds() {
    const std::string level =
        "[[option]]\nfeature = \"main\"\nid = \"level\"\nlabel = \"Level\"\ntype = \"integer\"\nmin = 0\nmax = 300\n"
        "default = 4\n";
    const std::string flag =
        "[[option]]\nfeature = \"main\"\nid = \"on\"\nlabel = \"On\"\ntype = \"boolean\"\ndefault = \"true\"\n";
    const std::string literal =
        "[[patch]]\nfeature = \"main\"\ntarget = \"main_exe\"\naddress = 2147549184\nexpected = \"00000000\"\n"
        "replace = \"01020304\"\n";
    const std::string from_u8 =
        "[[patch]]\nfeature = \"main\"\ntarget = \"main_exe\"\naddress = 2147549440\nexpected = \"00\"\n"
        "replace_from = { option = \"level\", encoding = \"u8\" }\n";
    const std::string lui =
        "[[patch]]\nfeature = \"main\"\ntarget = \"main_exe\"\naddress = 2147549696\n"
        "expected = \"0180043C10008434\"\nreplace_from = { option = \"level\", encoding = \"mips_lui_ori_u32\" }\n";
    const std::string sparse =
        "[[patch]]\nfeature = \"main\"\ntarget = \"main_exe\"\naddress = 2147549952\nexpected = \"00000000\"\n"
        "fields = [ { offset = 0, option = \"level\", encoding = \"u8\" }, { offset = 2, replace = \"07\" } ]\n";
    const std::string overlay =
        "[[overlay]]\nfeature = \"main\"\ntarget = \"disc_user\"\noffset = 4096\nfile = \"data.bin\"\n"
        "sha256 = \"5f70bf18a086007016e948b04aed3b82103a36bea41755b6cddfaf10ace3c6ef\"\n";
    const std::string state =
        "format_version = 2\n[[package]]\nid = \"a\"\nenabled = true\n[[feature]]\npackage_id = \"a\"\nid = \"main\"\n"
        "enabled = true\n[feature.values]\nlevel = \"255\"\n[[package]]\nid = \"b\"\nenabled = true\n";
    return {
        bytes_of(manifest("a", level + literal + from_u8) + kSplit + manifest("b", literal) + kSplit + state),
        bytes_of(manifest("a", level + flag + lui + sparse) + kSplit + manifest("b", overlay) + kSplit + state),
        bytes_of(manifest("a", level + overlay + overlay) + kSplit + manifest("a", literal) + kSplit + ""),
    };
}

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "fuzz_mod_resolve: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = parts_of(std::string(reinterpret_cast<const char*>(data), size));
    const fs::path root = scratch_dir() + "/resolve";
    std::error_code ec;
    fs::remove_all(root, ec);
    ModPackageManager m(root);
    const std::vector<uint8_t> payload(1024, 0x5A);
    const size_t manifests = parts.size() == 3 ? 2 : parts.size();
    for (size_t i = 0; i < manifests; ++i) {
        const fs::path dir = root / "bundled" / ("p" + std::to_string(i));
        fs::create_directories(dir, ec);
        std::ofstream(dir / "manifest.toml", std::ios::binary) << parts[i];
        std::ofstream(dir / "data.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(payload.data()), (std::streamsize)payload.size());
        ModPackage p;
        if (!ModPackageManager::read_manifest(dir / "manifest.toml", p, nullptr)) continue;
        p.directory = dir;
        const std::string id = p.id, version = p.version;
        m.packages[id][version] = std::move(p);
    }
    if (parts.size() == 3) {
        fs::create_directories(root, ec);
        std::ofstream(root / "state.toml", std::ios::binary) << parts[2];
        if (!m.load_state(nullptr)) m.selections.clear();
    }
    for (bool skip_prepared : {false, true}) {
        const ModResolution r = m.resolve("GAME", "", std::string(64, 'd'), skip_prepared);
        if (r.ok && !r.errors.empty()) fault("a plan with errors");
        if (!r.ok) continue;
        // Every write of a plan lies within its guard.
        for (const auto& w : r.writes) {
            if (w.expected.empty()) fault("a write without a guard");
            if (w.fields.empty() && w.replace.size() != w.expected.size()) fault("a write longer or shorter than its guard");
            for (const auto& f : w.fields)
                if (f.replace.empty() || f.offset > w.expected.size() || f.replace.size() > w.expected.size() - f.offset)
                    fault("a field outside its guard");
        }
    }
    return 0;
}
