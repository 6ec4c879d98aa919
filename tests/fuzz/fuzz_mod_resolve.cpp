// The mod resolver over arbitrary manifests and the user's option values: the
// input is up to three texts split at "\n%%\n" (two packages' manifest.toml
// and the mods root's state.toml), each package folder holding a small
// payload file "data.bin"; in the state, "@p0@" and "@p1@" stand for the two
// package folders (a resource path the user chose). One plug-in is
// registered, "fuzz_plugin", and three built-in resolvers. Whatever they say (patch forms, value encodings,
// conditions, guards, plug-ins, resources, dependencies, collisions between
// the packages), resolving gives a plan or errors, and a plan's writes carry
// the bytes of their guards.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "mods/package_manager.h"
#include "mods/plugin_registry.h"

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

// A package of version 1.0.0 with one feature, "main", on by default; `top`
// holds keys of the package table itself (before the first table).
std::string manifest(const std::string& id, const std::string& sections, int format = 4, const std::string& top = "") {
    return "format_version = " + std::to_string(format) + "\nid = \"" + id + "\"\nversion = \"1.0.0\"\nname = \"" + id +
           "\"\n" + top + "[[target]]\ngame_id = \"GAME\"\ndisc_sha256 = \"" + kDisc +
           "\"\n[[feature]]\nid = \"main\"\nname = \"Main\"\ndefault_enabled = true\n" + sections;
}

std::vector<uint8_t> bytes_of(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The payload file of every package folder and its digest.
const std::vector<uint8_t> kPayload(1024, 0x5A);
const char kPayloadSha256[] = "e8fb68ce4d4d002dba40c0a459d96807c96ded1c2fdefae3f56f8a0c06a4fecf";

// The packages of one input (up to two) and the mods root's state, read into a
// manager of a fresh mods root; with `refused`, the reasons of manifests that
// were not read go there.
std::unique_ptr<ModPackageManager> load_input(const uint8_t* data, size_t size,
                                              std::vector<std::string>* refused = nullptr);

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "fuzz_mod_resolve: %s\n", what);
    std::abort();
}

std::string patch(uint64_t address, const std::string& expected, const std::string& form) {
    return "[[patch]]\nfeature = \"main\"\ntarget = \"main_exe\"\naddress = " + std::to_string(address) +
           "\nexpected = \"" + expected + "\"\n" + form + "\n";
}

// What a seed must resolve to: a plan with writes (and what `reaches` asks of
// it: nullptr when it holds, else what is missing), or the plan refused for
// the diagnostic named.
using Reaches = std::function<const char*(const ModPackageManager&, const ModResolution&)>;
struct Seed {
    std::string text;
    const char* refused_for;  // nullptr: a plan with writes
    Reaches reaches = nullptr;
};

const char kPlugin[] = "fuzz_plugin";

std::string dependency(const std::string& id, const std::string& version) {
    return "[[dependency]]\nid = \"" + id + "\"\nversion = \"" + version + "\"\n";
}
std::string plugin(const std::string& id, const std::string& more = "") {
    return "[[plugin]]\nfeature = \"main\"\nid = \"" + id + "\"\n" + more;
}
std::string resource(const std::string& id, const std::string& more) {
    return "[[resource]]\nfeature = \"main\"\nid = \"" + id + "\"\nlabel = \"" + id + "\"\n" + more;
}
std::string overlay_when(uint64_t offset, const std::string& package, bool enabled) {
    return "[[overlay]]\nfeature = \"main\"\ntarget = \"disc_user\"\noffset = " + std::to_string(offset) +
           "\nfile = \"data.bin\"\nsha256 = \"" + std::string(kPayloadSha256) +
           "\"\nwhen_feature = { package = \"" + package + "\", feature = \"main\", enabled = " +
           (enabled ? "true" : "false") + " }\n";
}

// The built-in resolvers registered for the seeds: one writes a byte, one
// fails without a word, one throws.
const char kResolver[] = "fuzz_resolver", kFailingResolver[] = "fuzz_failing", kThrowingResolver[] = "fuzz_throwing";
constexpr uint64_t kResolverAddress = 0x80012000u;

void register_resolvers() {
    mod_register_builtin_resolver(kResolver, [](const ModPackage& p, const ModSelection&, const ModBuiltinResolverContext&,
                                                std::vector<ModResolution::Write>& writes, std::vector<std::string>&) {
        ModResolution::Write w;
        w.address = kResolverAddress;
        w.expected = {0x00};
        w.replace = {0xAB};
        w.package = p.id;
        w.feature = "main";
        writes.push_back(w);
        return true;
    });
    mod_register_builtin_resolver(kFailingResolver,
                                  [](const ModPackage&, const ModSelection&, const ModBuiltinResolverContext&,
                                     std::vector<ModResolution::Write>&, std::vector<std::string>&) { return false; });
    mod_register_builtin_resolver(kThrowingResolver,
                                  [](const ModPackage&, const ModSelection&, const ModBuiltinResolverContext&,
                                     std::vector<ModResolution::Write>&, std::vector<std::string>&) -> bool {
                                      throw std::runtime_error("the resolver threw");
                                  });
}

// A package without features whose one patch is always on, providing a disc
// derived from the payload file.
std::string derived(const std::string& id) {
    return "format_version = 4\nid = \"" + id + "\"\nversion = \"1.0.0\"\nname = \"" + id +
           "\"\n[[target]]\ngame_id = \"GAME\"\n[[patch]]\ntarget = \"main_exe\"\naddress = " +
           std::to_string(0x80013000u + (id == "a" ? 0 : 16)) + "\nexpected = \"00\"\nreplace = \"01\"\n"
           "[[derived_disc]]\npatch = \"data.bin\"\npatch_sha256 = \"" + std::string(kPayloadSha256) +
           "\"\noutput_size = 4096\noutput_sha256 = \"" + std::string(64, 'e') + "\"\n";
}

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
    // Both packages on, the first package's feature with the payload file as
    // its "media" resource.
    const std::string both =
        "format_version = 2\n[[package]]\nid = \"a\"\nenabled = true\n[[package]]\nid = \"b\"\nenabled = true\n";
    const std::string media = both + "[[feature]]\npackage_id = \"a\"\nid = \"main\"\nenabled = true\n"
                                     "[feature.resources]\nmedia = \"@p0@/data.bin\"\n";
    const std::string other = patch(base + 0x800, "00", "replace = \"01\"");
    // A package of the form without features: its option values are the
    // package's own.
    const std::string legacy =
        "format_version = 4\nid = \"a\"\nversion = \"1.0.0\"\nname = \"a\"\n[[target]]\ngame_id = \"GAME\"\n"
        "[[option]]\nid = \"level\"\nlabel = \"Level\"\ntype = \"integer\"\nmin = 0\nmax = 200\ndefault = 4\n"
        "[[patch]]\ntarget = \"main_exe\"\naddress = " + std::to_string(base) +
        "\nexpected = \"00\"\nreplace_from = { option = \"level\", encoding = \"u8\" }\n";
    const auto legacy_state = [](const char* level) {
        return std::string("format_version = 2\n[[package]]\nid = \"a\"\nenabled = true\n[package.values]\nlevel = \"") +
               level + "\"\n";
    };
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

        // A registered plug-in and patches under a condition on an option,
        // a resource of the package folder by default, a verified resource
        // the user chose and one left unchosen.
        {manifest("a",
                  flag + plugin(kPlugin, "netplay = \"input\"\nwhen = { on = \"true\" }\n") +
                      resource("art", "default = \"data.bin\"\n") +
                      resource("media", "size = 1024\nsha256 = \"" + std::string(kPayloadSha256) + "\"\n") +
                      resource("extra", "") +
                      patch(base, "00", "replace = \"01\"\nwhen_option = \"on\"\nwhen_value = \"true\"") +
                      patch(base + 4, "00", "replace = \"02\"\nwhen_option = \"on\"\nwhen_value = \"false\""),
                  8) +
             kSplit + manifest("b", other) + kSplit + media,
         nullptr,
         [](const ModPackageManager&, const ModResolution& r) -> const char* {
             if (r.plugins.size() != 1 || r.plugins[0].id != kPlugin || !r.plugins[0].netplay_input)
                 return "the plug-in is not in the plan";
             if (r.resources.size() != 2 || r.resources[0].id != "art" || r.resources[0].path.filename() != "data.bin" ||
                 r.resources[0].data || r.resources[1].id != "media" || !r.resources[1].data ||
                 r.resources[1].data->size() != kPayload.size())
                 return "the resources are not the package's and the chosen file";
             if (r.writes.size() != 2) return "the patches are not chosen by their condition";
             return nullptr;
         }},
        // A plug-in that is not registered.
        {manifest("a", plugin("missing_plugin"), 5) + kSplit + manifest("b", literal) + kSplit + both,
         "trusted plugin is unavailable: missing_plugin"},
        // The same plug-in from two packages.
        {manifest("a", plugin(kPlugin) + literal, 5) + kSplit + manifest("b", plugin(kPlugin), 5) + kSplit + both,
         "collides at plugin:fuzz_plugin"},
        // A required resource nobody chose.
        {manifest("a", resource("need", "required = true\n") + literal, 5) + kSplit + manifest("b", literal) + kSplit +
             both,
         "required resource not selected: need"},
        // A verified resource whose chosen file is another.
        {manifest("a", resource("media", "size = 1024\nsha256 = \"" + std::string(64, 'b') + "\"\n") + literal, 8) +
             kSplit + manifest("b", other) + kSplit + media,
         "a/main: media: "},
        // A package of a media preparer: its source input is never planned,
        // and its other resources only when prepared resources are not skipped.
        {manifest("a",
                  resource("source", "input_only = true\n") + resource("made", "default = \"data.bin\"\n") + literal, 9,
                  "prepare = \"fuzz_preparer\"\n") +
             kSplit + manifest("b", other) + kSplit + both,
         nullptr,
         [](const ModPackageManager& m, const ModResolution& r) -> const char* {
             if (r.resources.size() != 1 || r.resources[0].id != "made") return "the prepared resource is not planned";
             const ModResolution skipped = m.resolve("GAME", "", kDisc, true);
             if (!skipped.ok || !skipped.resources.empty()) return "the prepared resource is not skipped";
             return nullptr;
         }},

        // A dependency met: the package it needs comes first.
        {manifest("a", dependency("b", ">=1.0.0") + literal) + kSplit +
             manifest("b", other) + kSplit + both,
         nullptr,
         [](const ModPackageManager&, const ModResolution& r) -> const char* {
             return r.packages.size() == 2 && r.packages[0]->id == "b" ? nullptr : "the dependency is not planned first";
         }},
        // A dependency that is not enabled, one of another version, a
        // conflict and a cycle.
        {manifest("a", dependency("c", "*") + literal) + kSplit + manifest("b", literal) + kSplit + both,
         "a requires enabled package c"},
        {manifest("a", dependency("b", ">=2.0.0") + literal) + kSplit + manifest("b", literal) + kSplit + both,
         "a requires b >=2.0.0"},
        {manifest("a", literal, 4, "conflicts = [\"b\"]\n") + kSplit + manifest("b", literal) + kSplit + both,
         "a conflicts with b"},
        {manifest("a", dependency("b", "*") + literal) + kSplit + manifest("b", dependency("a", "*") + literal) + kSplit +
             both,
         "dependency cycle includes"},

        // A package without features and its own option value, and the
        // same with a value outside the option's range.
        {legacy + kSplit + "" + kSplit + legacy_state("150"), nullptr,
         [](const ModPackageManager&, const ModResolution& r) -> const char* {
             return r.writes.size() == 1 && r.writes[0].replace == std::vector<uint8_t>{150}
                        ? nullptr
                        : "the write does not carry the package's option value";
         }},
        {legacy + kSplit + "" + kSplit + legacy_state("300"), "a/legacy: invalid value for level"},
        // Built-in resolvers: one that writes (its write kept beside the
        // other package's), one that fails without a word and one that throws.
        {manifest("a", "", 4, "resolver = \"builtin:" + std::string(kResolver) + "\"\n") + kSplit + manifest("b", other) +
             kSplit + both,
         nullptr,
         [](const ModPackageManager&, const ModResolution& r) -> const char* {
             for (const auto& w : r.writes)
                 if (w.package == "a" && w.address == kResolverAddress && w.replace == std::vector<uint8_t>{0xAB})
                     return nullptr;
             return "the built-in resolver's write is not in the plan";
         }},
        {manifest("a", "", 4, "resolver = \"builtin:" + std::string(kFailingResolver) + "\"\n") + kSplit +
             manifest("b", other) + kSplit + both,
         "a: built-in resolver failed"},
        {manifest("a", "", 4, "resolver = \"builtin:" + std::string(kThrowingResolver) + "\"\n") + kSplit +
             manifest("b", other) + kSplit + both,
         "a: the resolver threw"},
        // A derived disc of a package without features, and two such packages
        // both providing one.
        {derived("a") + kSplit + manifest("b", other) + kSplit + both, nullptr,
         [](const ModPackageManager&, const ModResolution& r) -> const char* {
             return r.derived_discs.size() == 1 && r.derived_discs[0].package == "a" &&
                            r.derived_discs[0].patch.filename() == "data.bin"
                        ? nullptr
                        : "the derived disc is not in the plan";
         }},
        {derived("a") + kSplit + derived("b") + kSplit + both, "more than one derived-disc provider is active: a, b"},
        // An overlay whose bytes differ from a patch of the other package on
        // the same disc bytes.
        {manifest("a", overlay) + kSplit + manifest("b", "[[patch]]\nfeature = \"main\"\ntarget = \"disc_user\"\n"
                                                         "offset = 4100\nexpected = \"00\"\nreplace = \"01\"\n") +
             kSplit + both,
         "collides at"},
        // A built-in resolver the program does not have.
        {manifest("a", literal, 4, "resolver = \"builtin:none_such\"\n") + kSplit + manifest("b", literal) + kSplit +
             both,
         "a: built-in resolver is unavailable: none_such"},

        // Overlays on the state of another package's feature: on when it is
        // on, on when it is off, and a package not taking part counts as off.
        {manifest("a", overlay_when(0, "b", true) + overlay_when(8192, "b", false) + overlay_when(16384, "zz", false)) +
             kSplit + manifest("b", literal) + kSplit + both,
         nullptr,
         [](const ModPackageManager&, const ModResolution& r) -> const char* {
             if (r.overlays.size() != 2 || r.overlays[0].offset != 0 || r.overlays[1].offset != 16384)
                 return "the overlays are not chosen by the other package's feature";
             return nullptr;
         }},
    };
}

// The seeds, each checked to reach the plan (or the diagnostic) it was
// written for: a seed the reader refuses would never get past the manifests.
std::vector<std::vector<uint8_t>> seeds() {
    std::vector<std::vector<uint8_t>> out;
    size_t n = 0;
    for (const Seed& seed : seed_list()) {
        const std::vector<uint8_t> b = bytes_of(seed.text);
        std::vector<std::string> refused;
        const std::unique_ptr<ModPackageManager> m = load_input(b.data(), b.size(), &refused);
        const ModResolution r = m->resolve("GAME", "", kDisc, false);
        bool found = false;
        for (const std::string& e : r.errors) found = found || (seed.refused_for && e.find(seed.refused_for) != std::string::npos);
        const bool good = seed.refused_for ? (!r.ok && found) : (r.ok && !r.writes.empty());
        const char* missing = good && seed.reaches ? seed.reaches(*m, r) : nullptr;
        if (!good || missing) {
            std::fprintf(stderr, "fuzz_mod_resolve: seed check failed: seed %zu resolved %s with %zu writes%s%s\n", n,
                         r.ok ? "to a plan" : "to errors", r.writes.size(), missing ? ": " : "", missing ? missing : "");
            for (const std::string& e : r.errors) std::fprintf(stderr, "  %s\n", e.c_str());
            for (const std::string& e : refused) std::fprintf(stderr, "  manifest not read: %s\n", e.c_str());
            std::_Exit(3);
        }
        out.push_back(b);
        ++n;
    }
    return out;
}

std::unique_ptr<ModPackageManager> load_input(const uint8_t* data, size_t size, std::vector<std::string>* refused) {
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
        std::string error;
        if (!ModPackageManager::read_manifest(dir / "manifest.toml", p, refused ? &error : nullptr)) {
            if (refused) refused->push_back(error);
            continue;
        }
        p.directory = dir;
        const std::string id = p.id, version = p.version;
        m->packages[id][version] = std::move(p);
    }
    if (parts.size() == 3) {
        fs::create_directories(root, ec);
        std::string state = parts[2];
        for (const char* name : {"p0", "p1"}) {
            const std::string token = std::string("@") + name + "@", folder = (root / "bundled" / name).string();
            for (size_t at = state.find(token); at != std::string::npos; at = state.find(token, at + folder.size()))
                state.replace(at, token.size(), folder);
        }
        std::ofstream(root / "state.toml", std::ios::binary) << state;
        std::string error;
        if (!m->load_state(refused ? &error : nullptr)) {
            if (refused) refused->push_back("state.toml: " + error);
            m->selections.clear();
        }
    }
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mod_register_activation_plugin(kPlugin, [] {});
    register_resolvers();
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
