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
#include <memory>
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

// Every package targets the game and the disc the harness resolves for (an
// overlay needs the disc's exact digest on every target).
const std::string kDisc(64, 'd');

std::string manifest(const std::string& id, const std::string& sections) {
    return "format_version = 4\nid = \"" + id + "\"\nversion = \"1.0.0\"\nname = \"" + id +
           "\"\n[[target]]\ngame_id = \"GAME\"\ndisc_sha256 = \"" + kDisc +
           "\"\n[[feature]]\nid = \"main\"\nname = \"Main\"\ndefault_enabled = true\n" + sections;
}

std::vector<uint8_t> bytes_of(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The payload file of every package folder and its digest.
const std::vector<uint8_t> kPayload(1024, 0x5A);
const char kPayloadSha256[] = "e8fb68ce4d4d002dba40c0a459d96807c96ded1c2fdefae3f56f8a0c06a4fecf";

// The packages of one input (up to two) and the mods root's state, read into a
// manager of a fresh mods root.
std::unique_ptr<ModPackageManager> load_input(const uint8_t* data, size_t size);

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "fuzz_mod_resolve: %s\n", what);
    std::abort();
}

std::string patch(uint64_t address, const std::string& expected, const std::string& form) {
    return "[[patch]]\nfeature = \"main\"\ntarget = \"main_exe\"\naddress = " + std::to_string(address) +
           "\nexpected = \"" + expected + "\"\n" + form + "\n";
}

// What a seed must resolve to: a plan with writes, or the plan refused for
// the diagnostic named.
struct Seed {
    std::string text;
    const char* refused_for;  // nullptr: a plan with writes
};

std::vector<Seed> seed_list() {
    const std::string level =
        "[[option]]\nfeature = \"main\"\nid = \"level\"\nlabel = \"Level\"\ntype = \"integer\"\nmin = 0\n"
        "max = 200\ndefault = 4\n";
    const std::string flag =
        "[[option]]\nfeature = \"main\"\nid = \"on\"\nlabel = \"On\"\ntype = \"boolean\"\ndefault = \"true\"\n";
    const uint64_t base = 0x80010000u;
    const std::string literal = patch(base, "00000000", "replace = \"01020304\"");
    const std::string values =
        patch(base + 0x100, "00", "replace_from = { option = \"level\", encoding = \"u8\", addend = 10 }") +
        patch(base + 0x110, "0000", "replace_from = { option = \"level\", encoding = \"u16le\" }") +
        patch(base + 0x120, "0000000000", "replace_from = { option = \"level\", encoding = \"u32le\", offset = 1 }") +
        patch(base + 0x200, "0180043C10008434", "replace_from = { option = \"level\", encoding = \"mips_lui_ori_u32\" }") +
        patch(base + 0x300, "00000000",
              "fields = [ { offset = 0, option = \"level\", encoding = \"u8\" }, { offset = 2, replace = \"07\" } ]") +
        patch(base + 0x400, "0180043C10008434AA",
              "fields = [ { offset = 0, option = \"level\", encoding = \"mips_lui_ori_u32\" }, "
              "{ offset = 8, replace = \"BB\" } ]") +
        patch(base + 0x500, "00", "replace = \"11\"\nwhen_integer = { option = \"level\", op = \"ge\", value = 100 }") +
        patch(base + 0x504, "00", "replace = \"22\"\nwhen_integer = { option = \"level\", op = \"lt\", value = 100 }") +
        patch(base + 0x508, "00", "replace = \"33\"\nwhen_integer = { option = \"level\", op = \"eq\", value = 150 }");
    const std::string overlay =
        "[[overlay]]\nfeature = \"main\"\ntarget = \"disc_user\"\noffset = 4096\nfile = \"data.bin\"\n"
        "sha256 = \"" + std::string(kPayloadSha256) + "\"\n";
    const std::string state =
        "format_version = 2\n[[package]]\nid = \"a\"\nenabled = true\n[[feature]]\npackage_id = \"a\"\nid = \"main\"\n"
        "enabled = true\n[feature.values]\nlevel = \"150\"\n[[package]]\nid = \"b\"\nenabled = true\n";
    return {
        // Every value encoding, the LUI/ORI pair, sparse fields and the integer
        // predicate, beside a second package's literal write.
        {manifest("a", level + flag + literal + values) + kSplit + manifest("b", patch(base + 0x800, "00", "replace = \"01\"")) +
             kSplit + state,
         nullptr},
        // An overlay of the payload with its digest, and the same write twice.
        {manifest("a", level + overlay + literal) + kSplit + manifest("b", literal) + kSplit + state, nullptr},
        // Two packages writing different bytes under the same guard.
        {manifest("a", level + literal) + kSplit + manifest("b", patch(base, "00000000", "replace = \"05060708\"")) +
             kSplit + state,
         "collides at"},
        // Two packages whose guards disagree where they overlap.
        {manifest("a", level + literal) + kSplit + manifest("b", patch(base + 2, "1111", "replace = \"2222\"")) + kSplit +
             state,
         "incompatible guard"},
        // One package enabled with its option at the default.
        {manifest("a", level + values) + kSplit + "" + kSplit +
             "format_version = 2\n[[package]]\nid = \"a\"\nenabled = true\n",
         nullptr},
    };
}

// The seeds, each checked to reach the plan (or the diagnostic) it was
// written for: a seed the reader refuses would never get past the manifests.
std::vector<std::vector<uint8_t>> seeds() {
    std::vector<std::vector<uint8_t>> out;
    size_t n = 0;
    for (const Seed& seed : seed_list()) {
        const std::vector<uint8_t> b = bytes_of(seed.text);
        const ModResolution r = load_input(b.data(), b.size())->resolve("GAME", "", kDisc, false);
        bool found = false;
        for (const std::string& e : r.errors) found = found || (seed.refused_for && e.find(seed.refused_for) != std::string::npos);
        const bool good = seed.refused_for ? (!r.ok && found) : (r.ok && !r.writes.empty());
        if (!good) {
            std::fprintf(stderr, "fuzz_mod_resolve: seed check failed: seed %zu resolved %s with %zu writes\n", n,
                         r.ok ? "to a plan" : "to errors", r.writes.size());
            for (const std::string& e : r.errors) std::fprintf(stderr, "  %s\n", e.c_str());
            std::_Exit(3);
        }
        out.push_back(b);
        ++n;
    }
    return out;
}

std::unique_ptr<ModPackageManager> load_input(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = parts_of(std::string(reinterpret_cast<const char*>(data), size));
    const fs::path root = scratch_dir() + "/resolve";
    std::error_code ec;
    fs::remove_all(root, ec);
    auto m = std::make_unique<ModPackageManager>(root);
    const size_t manifests = parts.size() == 3 ? 2 : parts.size();
    for (size_t i = 0; i < manifests; ++i) {
        const fs::path dir = root / "bundled" / ("p" + std::to_string(i));
        fs::create_directories(dir, ec);
        std::ofstream(dir / "manifest.toml", std::ios::binary) << parts[i];
        std::ofstream(dir / "data.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(kPayload.data()), (std::streamsize)kPayload.size());
        ModPackage p;
        if (!ModPackageManager::read_manifest(dir / "manifest.toml", p, nullptr)) continue;
        p.directory = dir;
        const std::string id = p.id, version = p.version;
        m->packages[id][version] = std::move(p);
    }
    if (parts.size() == 3) {
        fs::create_directories(root, ec);
        std::ofstream(root / "state.toml", std::ios::binary) << parts[2];
        if (!m->load_state(nullptr)) m->selections.clear();
    }
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    write_seeds_if_asked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<ModPackageManager> m = load_input(data, size);
    for (bool skip_prepared : {false, true}) {
        const ModResolution r = m->resolve("GAME", "", kDisc, skip_prepared);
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
