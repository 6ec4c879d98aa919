// Resource preparation through registered media preparers, and the user's
// imports folder.
#include <cstdlib>
#include <sys/stat.h>

#include "mod_test_util.h"
#include "mods/package_manager.h"
#include "mods/plugin_registry.h"
#include "mods/resource_prepare.h"

using namespace QuillomarV4;
using namespace mod_test;

namespace {

ModPackage preparing(const std::string& preparer, const std::string& game = "*") {
    ModPackage p;
    p.id = "p";
    p.version = "1.0.0";
    p.name = "Prep";
    p.prepare = preparer;
    p.targets = {{game, "", ""}};
    for (const char* id : {"one", "two"}) {
        ModFeature f;
        f.id = id;
        f.name = id;
        f.default_enabled = true;
        p.features.push_back(f);
    }
    ModResource input;
    input.feature = "one";
    input.id = "donor";
    input.label = "Donor disc";
    input.input_only = true;
    input.required = true;
    ModResource output;
    output.feature = "one";
    output.id = "media";
    output.label = "Media";
    output.required = true;
    output.sha256 = std::string(64, 'a');
    ModResource plain = output;
    plain.id = "plain";
    plain.required = false;
    plain.sha256.clear();
    p.resources = {input, output, plain};
    return p;
}

}  // namespace

TEST(ModPrepare, Preparers) {
    const fs::path dir = work_folder();
    std::vector<std::string> calls;
    std::map<std::string, fs::path> answer;
    mod_register_media_preparer(
        "test.prep",
        [&](const ModPrepareContext& c, std::map<std::string, fs::path>& out, std::string&) {
            calls.push_back(c.feature + ":" + (c.inputs.count("donor") ? c.inputs.at("donor").string() : "-"));
            if (c.feature == "one") out = answer;
            return true;
        },
        nullptr);
    struct Row {
        const char* name;
        std::string preparer, game;
        bool donor;
        std::map<std::string, fs::path> outputs;
        std::string expect;
    } rows[] = {
        {"other game", "test.prep", "ELSE", false, {}, ""},
        {"not installed", "absent.prep", "*", true, {}, "=Prep: media preparer is not installed"},
        {"input missing", "test.prep", "*", false, {}, "=Prep: select Donor disc"},
        {"input as output", "test.prep", "*", true, {{"donor", "/x"}}, "=preparer returned an undeclared or unverified output"},
        {"unverified output", "test.prep", "*", true, {{"plain", "/x"}}, "=preparer returned an undeclared or unverified output"},
        {"omitted", "test.prep", "*", true, {}, "=Prep: preparer omitted Media"},
        {"done", "test.prep", "*", true, {{"media", "/made/media.bin"}}, ""},
    };
    for (Row& r : rows) {
        ModPackageManager m(dir / "mods");
        const ModPackage p = preparing(r.preparer, r.game);
        m.packages["p"]["1.0.0"] = p;
        if (r.donor) m.selections["p"].features["one"].resources["donor"] = "/in/donor.bin";
        const auto before = m.selections;
        answer = r.outputs;
        calls.clear();
        std::string error;
        const bool ok = m.prepare_resources("GAME", "/disc.cue", dir / "imports", &error, false);
        EXPECT_EQ(ok, r.expect.empty()) << r.name;
        expect_result(error, r.expect, r.name);
        const auto resources = [](const std::map<std::string, ModSelection>& s) {
            const auto it = s.find("p");
            return it == s.end() || !it->second.features.count("one") ? std::map<std::string, std::string>{}
                                                                       : it->second.features.at("one").resources;
        };
        if (!ok) {
            EXPECT_EQ(resources(m.selections), resources(before)) << r.name;
        }
        if (std::string(r.name) == "done") {
            // Called once per enabled feature, in list order.
            EXPECT_EQ(calls, (std::vector<std::string>{"one:/in/donor.bin", "two:-"}));
            EXPECT_EQ(m.feature_resource_path("p", "one", "media"), fs::path("/made/media.bin"));
        }
        if (std::string(r.name) == "other game") {
            EXPECT_TRUE(calls.empty());
        }
    }
}

TEST(ModPrepare, ImportsFolderIsPrivate) {
    const fs::path dir = work_folder();
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    std::string error;
    const fs::path got = mod_imports_directory(&error);
    EXPECT_EQ(got, dir / "quillomar" / "imports") << error;
    struct stat st {};
    ASSERT_EQ(stat(got.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A link planted in its place is refused.
    fs::remove_all(dir / "quillomar");
    fs::create_directories(dir / "planted");
    fs::create_directory_symlink(dir / "planted", dir / "quillomar");
    EXPECT_TRUE(mod_imports_directory(&error).empty());
    unsetenv("XDG_DATA_HOME");
}
