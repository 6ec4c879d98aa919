// The selections file state.toml: reading, writing, quoting and the
// publication of a new copy by one rename.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "mod_test_util.h"
#include "mods/package_manager.h"

using namespace QuillomarV4;
using namespace mod_test;

namespace {

// Renames made to fail on request, to show what a failed publication leaves.
bool g_fail_rename = false;

}  // namespace

// The executable's own definition is bound ahead of the C library's, so the renames made by the
// package manager pass through here. extern "C" keeps the name unmangled, and without it this
// would be an unrelated C++ function that replaces nothing.
extern "C" int rename(const char* from, const char* to) noexcept {
    if (g_fail_rename) {
        // A caller learns the cause from errno, so it must be set along with the -1.
        // FailedPublicationKeepsTheOldFile compares the reported text with the message for EACCES.
        errno = EACCES;
        return -1;
    }
    using Fn = int (*)(const char*, const char*);
    // RTLD_NEXT searches the objects after this one and so finds the C library's function. Calling
    // rename by name here would enter this function again without end. The static keeps the
    // pointer after the first lookup.
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}

namespace {

// GoogleTest builds a new fixture object for each test, so the manager starts without selections
// from an earlier one. g_fail_rename lies outside the fixture and keeps its value from test to
// test.
class State : public ::testing::Test {
protected:
    void SetUp() override {
        root = work_folder();
        m.set_root(root);
    }
    // Loads `text` as state.toml; "" on success, else the text after "<path>: ".
    std::string load(const std::string& text) {
        write_text(root / "state.toml", text);
        std::string error;
        if (m.load_state(&error)) return "";
        const std::string prefix = (root / "state.toml").string() + ": ";
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
        // substr throws when its start lies past the end. Holding the start to the message's
        // length turns an error shorter than the prefix into a failed expectation and an empty
        // text instead of an exception.
        return error.substr(std::min(prefix.size(), error.size()));
    }
    // Puts the package straight into the catalog in memory, with no manifest on disk, so that
    // save_state can be tested without a scan.
    void add_legacy_package(const std::string& id, const std::string& version) {
        ModPackage p;
        p.id = id;
        p.version = version;
        ModFeature f;
        f.id = "legacy";
        f.legacy = true;
        p.features.push_back(f);
        m.packages[id][version] = p;
    }
    fs::path root;
    ModPackageManager m;
};

}  // namespace

TEST_F(State, ReadingRules) {
    struct Case {
        const char* name;
        std::string text;
        std::string expect;  // "" accepted, "=..." exact, "~..." contained
    };
    // Id "F" without package_id and enabled would be refused in format 2, so its acceptance in
    // format 1 shows that the table is not examined. The package id of 97 is one over the longest
    // valid id. The last text has 1048576 filler bytes plus 21 others, the format line, the "#"
    // and the final newline, which puts it just over 1 MiB.
    const Case cases[] = {
        {"format 3", "format_version = 3\n", "=unsupported state format_version"},
        {"no format", "[[package]]\nid = \"a\"\n", "~format_version"},
        {"float value", "format_version = 2\n[[package]]\nid = \"a\"\n[package.values]\nx = 1.5\n",
         "=state option values must be scalar"},
        {"array value", "format_version = 2\n[[package]]\nid = \"a\"\n[package.values]\nx = [1]\n",
         "=state option values must be scalar"},
        {"feature without enabled", "format_version = 2\n[[feature]]\npackage_id = \"a\"\nid = \"f\"\n", "~enabled"},
        {"upper-case package id", "format_version = 2\n[[package]]\nid = \"Abc\"\n", "=invalid state package id"},
        {"package id ending in a dot", "format_version = 2\n[[package]]\nid = \"abc.\"\n", "=invalid state package id"},
        {"package id of 97", "format_version = 2\n[[package]]\nid = \"" + std::string(97, 'a') + "\"\n",
         "=invalid state package id"},
        {"bad source id", "format_version = 2\n[sources]\nBad = \"/x\"\n", "=invalid shared source binding"},
        {"source not a string", "format_version = 2\n[sources]\ngood = 5\n", "=invalid shared source binding"},
        {"bad feature identity", "format_version = 2\n[[feature]]\npackage_id = \"a\"\nid = \"F\"\nenabled = true\n",
         "=invalid state feature identity"},
        {"feature value not scalar",
         "format_version = 2\n[[feature]]\npackage_id = \"a\"\nid = \"f\"\nenabled = true\n[feature.values]\nx = 1.5\n",
         "=state feature option values must be scalar"},
        {"bad resource id",
         "format_version = 2\n[[feature]]\npackage_id = \"a\"\nid = \"f\"\nenabled = true\n[feature.resources]\nR = \"/x\"\n",
         "=invalid state feature resource id"},
        {"resource not a string",
         "format_version = 2\n[[feature]]\npackage_id = \"a\"\nid = \"f\"\nenabled = true\n[feature.resources]\nr = 1\n",
         "=state feature resource paths must be strings"},
        {"format 1 ignores features", "format_version = 1\n[[feature]]\nid = \"F\"\n", ""},
        {"too large", "format_version = 2\n#" + std::string(1 << 20, 'x') + "\n", "=file is larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        expect_result(load(c.text), c.expect, c.name);
    }
}

TEST_F(State, ValuesReadBackAsText) {
    // The integer in version stands where text is expected, while integers and booleans under
    // [package.values] are legal. "other" has a [[feature]] table but no [[package]] table.
    ASSERT_EQ(load("format_version = 2\n[[package]]\nid = \"pkg\"\nenabled = true\nversion = 7\n"
                   "[package.values]\nlevel = 3\nfast = true\nname = \"x\"\n"
                   "[[feature]]\npackage_id = \"other\"\nid = \"f\"\nenabled = false\n"),
              "");
    const ModSelection& s = m.selections.at("pkg");
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.version, "");  // another type gives the default
    EXPECT_EQ(s.values, (std::map<std::string, std::string>{{"fast", "true"}, {"level", "3"}, {"name", "x"}}));
    // The [[feature]] table alone creates the selection of its package, which stays disabled. at()
    // would throw if the entry were missing.
    const ModSelection& o = m.selections.at("other");
    EXPECT_FALSE(o.enabled);
    // explicit_enabled records that the file named a state, which tells a written false from a
    // feature that was left at its default.
    EXPECT_TRUE(o.features.at("f").explicit_enabled);
    EXPECT_FALSE(o.features.at("f").enabled);
    // A missing file is no failure and leaves nothing selected.
    fs::remove(root / "state.toml");
    std::string error;
    // The manager still holds "pkg" and "other" from the load above, so an empty map here means
    // that load_state drops old selections even when there is nothing to read.
    EXPECT_TRUE(m.load_state(&error));
    EXPECT_TRUE(m.selections.empty());
}

TEST_F(State, QuoteToml) {
    // The five bytes are a, quote, b, backslash and newline. Three of them need a two-character
    // escape, giving eight characters between the outer quotes.
    EXPECT_EQ(quote_toml(std::string("a\"b\\\n", 5)), "\"a\\\"b\\\\\\n\"");
    EXPECT_EQ(quote_toml("\t\x01\x7f\r"), "\"\\t\\u0001\\u007F\\r\"");
}

// Every control byte survives a save and a load, in keys and in values.
TEST_F(State, ControlBytesRoundTrip) {
    ModSelection s;
    s.version = "1.0.0";
    ModFeatureSelection f;
    f.explicit_enabled = true;
    f.enabled = true;
    // Byte 5 gives the key "k5" followed by that byte, and the value is the byte followed by "v".
    // The loop starts at 1, so a zero byte is not covered.
    for (int b = 1; b < 0x20; ++b) f.values["k" + std::to_string(b) + std::string(1, char(b))] = std::string(1, char(b)) + "v";
    f.values["del\x7f"] = "\x7f";
    // Written without quotes, this key would be read as nested tables opt, with and dots.
    f.values["opt.with.dots"] = "utf8 \xc3\xa9";
    f.resources["disc"] = "/path/with \"quote\" and \\ and \ttab";
    s.features["f"] = f;
    m.selections["pkg"] = s;
    m.sources["src"] = "/data/\x01source";
    std::string error;
    ASSERT_TRUE(m.save_state(&error)) << error;
    const auto saved_selections = m.selections;
    // load_state refills m.sources, so the comparison needs a copy taken before it.
    const auto saved_sources = m.sources;
    ASSERT_TRUE(m.load_state(&error)) << error << "\n" << read_text(root / "state.toml");
    EXPECT_EQ(m.selections.at("pkg").version, "1.0.0");
    EXPECT_EQ(m.selections.at("pkg").features.at("f").values, f.values);
    EXPECT_EQ(m.selections.at("pkg").features.at("f").resources, f.resources);
    EXPECT_EQ(m.sources, saved_sources);
}

TEST_F(State, WriterOutput) {
    add_legacy_package("legacy", "1.0.0");
    ModPackage featured;
    featured.id = "feat";
    featured.version = "2.0.0";
    ModFeature on;
    on.id = "on";
    on.default_enabled = true;
    featured.features.push_back(on);
    m.packages["feat"]["2.0.0"] = featured;

    ModSelection legacy;
    legacy.enabled = true;
    legacy.values["level"] = "3";
    m.selections["legacy"] = legacy;
    ModSelection feat;
    // The stored false has no explicit_enabled beside it, so the feature's default_enabled of true
    // goes into the file.
    feat.features["on"].enabled = false;  // never set explicitly: the default is written
    feat.features["on"].values["x"] = "1";
    m.selections["feat"] = feat;
    // No package "dormant" is in the catalog. Its id and version are written, but its enabled flag
    // and values are not.
    ModSelection dormant;
    dormant.version = "9.0.0";
    dormant.enabled = true;
    dormant.values["v"] = "1";
    m.selections["dormant"] = dormant;
    m.sources["src"] = "/media";
    std::string error;
    ASSERT_TRUE(m.save_state(&error)) << error;
    // Selections were added as legacy, feat, dormant and come out sorted by id. Sources come first
    // and [[feature]] tables last. An empty version writes no line, and neither does the disabled
    // state of "feat".
    EXPECT_EQ(read_text(root / "state.toml"),
              "format_version = 2\n"
              "\n[sources]\n\"src\" = \"/media\"\n"
              "\n[[package]]\nid = \"dormant\"\nversion = \"9.0.0\"\n"
              "\n[[package]]\nid = \"feat\"\n"
              "\n[[package]]\nid = \"legacy\"\nenabled = true\n[package.values]\n\"level\" = \"3\"\n"
              "\n[[feature]]\npackage_id = \"feat\"\nid = \"on\"\nenabled = true\n[feature.values]\n\"x\" = \"1\"\n");
    EXPECT_FALSE(fs::exists(root / "state.toml.tmp"));
    ASSERT_TRUE(m.load_state(&error)) << error;
    // Memory held false before the save. After the load the written default has replaced it.
    EXPECT_TRUE(m.selections.at("feat").features.at("on").enabled);
    EXPECT_TRUE(m.selections.at("legacy").enabled);
    EXPECT_EQ(m.selections.at("legacy").values.at("level"), "3");
    EXPECT_FALSE(m.selections.at("dormant").enabled);
}

// A save whose rename fails reports it and leaves the previous file exactly
// as it was; "state.toml" is never missing.
TEST_F(State, FailedPublicationKeepsTheOldFile) {
    const std::string old = "format_version = 2\n\n[[package]]\nid = \"kept\"\n";
    write_text(root / "state.toml", old);
    m.selections["new"] = ModSelection{};
    std::string error;
    g_fail_rename = true;
    const bool ok = m.save_state(&error);
    // Cleared before the first check, because a failing ASSERT leaves the test at once and would
    // let later tests run with every rename failing.
    g_fail_rename = false;
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "cannot publish state: " + std::generic_category().message(EACCES));
    ASSERT_TRUE(fs::exists(root / "state.toml"));
    EXPECT_EQ(read_text(root / "state.toml"), old);
    // The same manager saves again once renames work, so the failed attempt leaves nothing behind
    // that blocks the next one.
    ASSERT_TRUE(m.save_state(&error)) << error;
    EXPECT_NE(read_text(root / "state.toml").find("id = \"new\""), std::string::npos);
}

TEST_F(State, UnwritableRoot) {
    // A regular file stands where a parent directory is needed, so creation fails even for a user
    // whom permission bits do not stop.
    write_text(root / "file", "x");
    m.set_root(root / "file" / "mods");
    std::string error;
    EXPECT_FALSE(m.save_state(&error));
    // Only the start is compared, since the rest of the message depends on the system.
    EXPECT_EQ(error.rfind("cannot create mods directory: ", 0), 0u) << error;
}

// When the old catalog cannot be renamed (another file system), it is copied:
// links are copied as links, and a copy that fails half-way is removed so
// that the next scan does not take it for a finished move and delete the old
// copy.
TEST_F(State, MigrationByCopy) {
    const fs::path old = root / "packages" / "foo" / "1.0.0";
    write_text(old / "manifest.toml",
               "format_version = 1\nid = \"foo\"\nversion = \"1.0.0\"\nname = \"N\"\n[[target]]\ngame_id = \"G\"\n");
    // The link's target holds a file, so a copy that followed the link would produce a real
    // directory with data.bin in it.
    write_text(root / "elsewhere" / "data.bin", "outside");
    fs::create_directory_symlink(root / "elsewhere", old / "link");
    std::string error;
    // With this flag set the move cannot be done by rename, which forces the copying path.
    g_fail_rename = true;
    const bool scanned = m.scan(&error);
    g_fail_rename = false;
    ASSERT_TRUE(scanned) << error;
    EXPECT_TRUE(m.ignored_manifests.empty());
    EXPECT_FALSE(fs::exists(root / "packages"));
    // is_symlink looks at the entry itself. exists would follow the link and could not tell it
    // from a copied directory.
    EXPECT_TRUE(fs::is_symlink(m.installed_root() / "foo" / "1.0.0" / "link"));
    EXPECT_EQ(m.packages.count("foo"), 1u);

    // A FIFO cannot be copied: the copy fails after it has begun.
    const fs::path bar = root / "packages" / "bar" / "1.0.0";
    write_text(bar / "a.bin", "a");
    write_text(bar / "manifest.toml", "x");
    ASSERT_EQ(mkfifo((bar / "pipe").c_str(), 0600), 0);
    // The second round meets whatever the first left. A partial target would be taken for a
    // finished move there, and a.bin in the old place would be deleted.
    for (int round = 0; round < 2; ++round) {
        g_fail_rename = true;
        m.scan(&error);
        g_fail_rename = false;
        EXPECT_FALSE(fs::exists(m.installed_root() / "bar" / "1.0.0")) << round;
        EXPECT_TRUE(fs::exists(bar / "a.bin")) << round;
        // Still one entry in the second round, so scan starts the list afresh instead of adding to
        // it.
        ASSERT_EQ(m.ignored_manifests.size(), 1u) << round;
        EXPECT_NE(m.ignored_manifests[0].find(": could not migrate 1 package version(s) to "), std::string::npos);
    }
}
