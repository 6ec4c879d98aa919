// Effective feature state, requirements and constraints, the effective
// selections and the selection setters.
#include <functional>
#include <set>

#include "mod_test_util.h"
#include "mods/manifest_values.h"
#include "mods/package_manager.h"
#include "mods/selection_rules.h"

using namespace QuillomarV4;
using namespace mod_test;

namespace {

// on_by_default decides the state only as long as a selection holds no explicit choice for the
// feature.
ModFeature feature(const std::string& id, bool on_by_default = false) {
    ModFeature f;
    f.id = id;
    f.name = id;
    f.default_enabled = on_by_default;
    return f;
}

// No directory is set, so a test that resolves package files must fill it in itself.
ModPackage package(const std::string& id, const std::string& version, std::vector<ModFeature> features) {
    ModPackage p;
    p.id = id;
    p.version = version;
    p.name = id;
    p.features = std::move(features);
    p.targets = {{"*", "", ""}};
    return p;
}

// A legacy package has one feature flagged legacy. Its state is read from the selection's own
// enabled and values, not from the per-feature entries.
ModPackage legacy_package(const std::string& id, const std::string& version) {
    ModFeature f = feature("legacy");
    f.legacy = true;
    return package(id, version, {f});
}

// Feature a requires b to be on. With option and value given, b's option must hold that value too:
// needs("a", "b", "mode", "fast") fails while b's mode is slow.
ModConstraint needs(const std::string& a, const std::string& b, const std::string& option = "",
                       const std::string& value = "") {
    ModConstraint c;
    c.feature = a;
    c.kind = ModConstraintKind::requires_feature;
    c.requires_feature = b;
    c.requires_option = option;
    c.requires_value = value;
    return c;
}

// The label differs from the id ("Label mode" for mode), so an expected message shows which of the
// two it prints.
ModOption choice_option(const std::string& feature, const std::string& id, const std::string& def,
                        std::vector<std::string> values) {
    ModOption o;
    o.feature = feature;
    o.id = id;
    o.label = "Label " + id;
    o.type = ModOptionType::choice;
    o.default_value = def;
    for (auto& v : values) o.choices.push_back({v, v});
    return o;
}

// Files the package under its own id and version, replacing an entry already there. No selection
// is touched.
void add(ModPackageManager& m, ModPackage p) {
    const std::string id = p.id, version = p.version;
    m.packages[id][version] = std::move(p);
}

}  // namespace

TEST(ModSelectionRules, VersionRequirements) {
    // The caret keeps the major version: ^1.2.0 takes 1.4.0 but not 1.1.9 or 2.0.0, and ^0.2.0
    // takes 0.9.0. An empty text and * accept 1.0.0. A bare 1.0.0 matches 1.0.0, while =1.0.0 is
    // refused even for that version. A blank after the operator is allowed, and 1.0.0-rc counts as
    // below 1.0.0.
    struct Row {
        const char* version;
        const char* requirement;
        bool satisfied;
    } rows[] = {
        {"1.4.0", "^1.2.0", true},   {"1.2.0", ">=1.2.0", true}, {"2.0.0", "^1.2.0", false},
        {"1.1.9", "^1.2.0", false},  {"0.9.0", "^0.2.0", true},  {"1.0.0", "1.0.0", true},
        {"1.0.0", "", true},         {"1.0.0", "*", true},       {"1.0.0", "=1.0.0", false},
        {"1.0.0", ">= 1.0.0", true}, {"1.0.0", "<2.0.0", true},  {"2.0.0", "<=1.9.9", false},
        {"1.0.1", ">1.0.0", true},   {"1.0.0-rc", "<1.0.0", true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(version_satisfies(r.version, r.requirement), r.satisfied) << r.version << " " << r.requirement;
}

TEST(ModSelectionRules, EnabledRuleAndOptionValues) {
    ModPackage p = package("p", "1.0.0", {feature("on", true), feature("off")});
    p.options = {choice_option("on", "mode", "slow", {"slow", "fast"})};
    ModSelection s;
    // An entry without explicit_enabled follows the default, whatever `enabled` holds.
    s.features["on"].enabled = false;
    s.features["off"].enabled = true;
    EXPECT_TRUE(feature_on(p.features[0], p, s));
    EXPECT_FALSE(feature_on(p.features[1], p, s));
    // `enabled` already holds true from above; the flag alone makes it count and turns the feature
    // on.
    s.features["off"].explicit_enabled = true;
    EXPECT_TRUE(feature_on(p.features[1], p, s));
    // With no stored value the option's default is returned.
    EXPECT_EQ(effective_option_value(p, s, "on", "mode"), "slow");
    s.features["on"].values["mode"] = "bogus";  // returned unchecked
    EXPECT_EQ(effective_option_value(p, s, "on", "mode"), "bogus");
    // An unknown option gives an empty text, not an error.
    EXPECT_EQ(effective_option_value(p, s, "on", "none"), "");

    ModPackage l = legacy_package("l", "1.0.0");
    l.options = {choice_option("legacy", "mode", "slow", {"slow", "fast"})};
    ModSelection ls;
    // For the legacy package the value sits directly in the selection. It does not turn the
    // feature on; only `enabled` does.
    ls.values["mode"] = "fast";
    EXPECT_FALSE(feature_on(l.features[0], l, ls));
    ls.enabled = true;
    EXPECT_TRUE(feature_on(l.features[0], l, ls));
    EXPECT_EQ(effective_option_value(l, ls, "legacy", "mode"), "fast");
}

TEST(ModSelectionRules, ResourceDefaults) {
    const fs::path dir = work_folder();
    const fs::path pkg = dir / "pkg";
    write_text(pkg / "data" / "file.bin", "x");
    write_text(dir / "outside.bin", "x");
    fs::create_directories(pkg / "folder");
    // The link itself lies in the package but leads to a file outside it, so comparing the path
    // text alone would let it through.
    fs::create_symlink(dir / "outside.bin", pkg / "link.bin");
    ModPackage p = package("p", "1.0.0", {feature("main")});
    // Default paths are taken relative to this directory.
    p.directory = pkg;
    struct Row {
        const char* name;
        const char* default_path;
        const char* format;
        bool found;
    } rows[] = {
        {"file inside", "data/file.bin", "file", true},
        {"folder inside", "folder", "folder", true},
        {"climbs out", "../../outside.bin", "file", false},
        {"link out", "link.bin", "file", false},
        {"folder for a file", "folder", "file", false},
        {"missing", "data/none.bin", "file", false},
    };
    // Each pass replaces the whole resource list, so "r" names the current row's resource. A
    // refused default comes back as an empty path, an accepted one as the package directory joined
    // with the default.
    for (const Row& r : rows) {
        ModResource res;
        res.feature = "main";
        res.id = "r";
        res.format = r.format;
        res.default_path = r.default_path;
        p.resources = {res};
        const fs::path got = effective_resource_path(p, ModSelection{}, "main", "r");
        EXPECT_EQ(got.empty(), !r.found) << r.name << ": " << got;
        if (r.found) {
            EXPECT_EQ(got, pkg / r.default_path) << r.name;
        }
    }
    // A chosen path stored as an empty text falls back to the default.
    p.resources[0].default_path = "data/file.bin";
    // The last row left a missing default path behind, so path and format are set again to ones
    // that resolve.
    p.resources[0].format = "file";
    ModSelection s;
    s.features["main"].resources["r"] = "";
    EXPECT_EQ(effective_resource_path(p, s, "main", "r"), pkg / "data/file.bin");
    // A chosen path is returned as it stands, even though it lies outside the package; the
    // containment rule is for defaults.
    s.features["main"].resources["r"] = "/chosen";
    EXPECT_EQ(effective_resource_path(p, s, "main", "r"), fs::path("/chosen"));
}

TEST(ModSelectionRules, SharedSourceLookupAndDormant) {
    // No scan is run: the tests fill the package table by hand.
    ModPackageManager m;
    for (const char* id : {"a", "b"}) {
        ModPackage p = package(id, "1.0.0", {feature("main", true)});
        ModResource r;
        r.feature = "main";
        r.id = "disc";
        // Both packages name the same shared source, which lets a path chosen in one serve the
        // other.
        r.shared_source = "donor";
        p.resources = {r};
        add(m, p);
    }
    // a is selected without a path of its own, so its lookup has to go on to b. "gone" has a
    // selection but no package.
    m.selections["a"] = {};
    m.selections["b"].features["main"].resources["disc"] = "/from/b";
    m.selections["gone"] = {};
    // Without a binding: the first non-empty path of any selected package.
    EXPECT_EQ(m.feature_resource_path("a", "main", "disc"), fs::path("/from/b"));
    // A binding wins, even an empty one.
    m.sources["donor"] = fs::path();
    // The binding exists and is empty, so the result is empty and b's path is no longer used.
    EXPECT_EQ(m.feature_resource_path("a", "main", "disc"), fs::path());
    // a now names a version that is not installed, yet it is not dormant, because its id still is.
    // Only a selection whose id has no package counts.
    m.selections["a"].version = "9.9.9";
    EXPECT_EQ(m.dormant_selections(), std::vector<std::string>{"gone"});
}

TEST(ModSelectionRules, EnablingAndDisablingCascades) {
    ModPackageManager m;
    ModPackage p = package("p", "1.0.0", {feature("a"), feature("b"), feature("c")});
    p.options = {choice_option("b", "mode", "slow", {"slow", "fast"})};
    // a needs b in mode fast, while b's default is slow, and b needs c. Enabling a must therefore
    // turn on two more features and change one option.
    p.constraints = {needs("a", "b", "mode", "fast"), needs("b", "c")};
    add(m, p);
    std::string error;
    // The requirements are followed along the chain: a turns on b and stores mode fast, then b
    // turns on c.
    ASSERT_TRUE(m.set_feature_enabled("p", "a", true, &error)) << error;
    // A reference to the stored selection, so the checks read what the setter left in the manager.
    const ModSelection& s = m.selections["p"];
    for (const char* f : {"a", "b", "c"}) {
        EXPECT_TRUE(s.features.at(f).enabled) << f;
        EXPECT_TRUE(s.features.at(f).explicit_enabled) << f;
    }
    EXPECT_EQ(s.features.at("b").values.at("mode"), "fast");
    // Changing b's mode breaks a's condition: a is switched off, not refused.
    ASSERT_TRUE(m.set_feature_option("p", "b", "mode", "slow", &error)) << error;
    // Only the feature whose requirement broke goes off; b, whose option was changed, stays on.
    EXPECT_FALSE(m.feature_enabled("p", "a"));
    EXPECT_TRUE(m.feature_enabled("p", "b"));

    // A cycle a <-> b ends with both on.
    ModPackageManager cyc;
    ModPackage q = package("q", "1.0.0", {feature("a"), feature("b")});
    q.constraints = {needs("a", "b"), needs("b", "a")};
    add(cyc, q);
    // a leads to b and b back to a, so the walk has to stop at a feature it has already met, or it
    // would never end.
    ASSERT_TRUE(cyc.set_feature_enabled("q", "a", true, &error)) << error;
    EXPECT_TRUE(cyc.feature_enabled("q", "a"));
    EXPECT_TRUE(cyc.feature_enabled("q", "b"));

    // Disabling: c requires a, a requires b; switching b off takes three passes.
    ModPackage r = package("r", "1.0.0", {feature("a"), feature("b"), feature("c")});
    // The order matters. In the first pass c still sees a on and stays, then a goes off because b
    // is off. The second pass switches c off, and the third finds nothing more to change. A single
    // pass would leave c on.
    r.constraints = {needs("c", "a"), needs("a", "b")};
    ModSelection all;
    // The first two values are enabled and explicit_enabled. The explicit flag is needed because
    // these features are off by default.
    for (const char* f : {"a", "b", "c"}) all.features[f] = {true, true, {}, {}};
    all.features["b"].enabled = false;
    cascade_unsatisfied_feature_requirements(r, all);
    EXPECT_FALSE(all.features["a"].enabled);
    EXPECT_FALSE(all.features["c"].enabled);

    // A requirement naming the legacy feature is invalid.
    ModPackage bad = package("bad", "1.0.0", {feature("a")});
    ModFeature legacy = feature("legacy");
    legacy.legacy = true;
    // The feature is added to the package so that the name in the requirement does exist and only
    // its legacy flag can make it invalid.
    bad.features.push_back(legacy);
    bad.constraints = {needs("a", "legacy")};
    std::set<std::string> visiting;
    ModSelection sel;
    EXPECT_FALSE(apply_feature_requirements(bad, sel, "a", visiting, &error));
    // The message starts with the feature that has the requirement, not the one it names.
    EXPECT_EQ(error, "a: has an invalid feature requirement");
}

TEST(ModSelectionRules, ConstraintMessages) {
    // Both features are on by default, so an empty selection is enough to bring the constraint
    // into force; it fails on the value alone, as b's mode is slow.
    ModPackage p = package("p", "1.0.0", {feature("a", true), feature("b", true)});
    p.options = {choice_option("b", "mode", "slow", {"slow", "fast"})};
    p.constraints = {needs("a", "b", "mode", "fast")};
    std::string failing, error;
    EXPECT_FALSE(package_constraints_satisfied(p, ModSelection{}, failing, error));
    EXPECT_EQ(failing, "a");
    // The message gives the option's label, "Label mode", and not its id.
    EXPECT_EQ(error, "requires b Label mode = fast");
    ModSelection off;
    // Explicitly off, which overrides the default. A constraint binds only while its own feature
    // is on, so nothing is left to fail.
    off.features["a"] = {false, true, {}, {}};
    EXPECT_TRUE(package_constraints_satisfied(p, off, failing, error));
}

TEST(ModSelectionRules, EffectiveSelectionsAcrossPackages) {
    ModPackageManager m;
    ModPackage b = package("b", "1.0.0", {feature("x", true)});
    // A requirement reaches into another package, unlike a constraint made by needs(), which stays
    // within one.
    ModFeatureRequirement n;
    n.feature = "x";
    n.package = "c";
    n.requires_feature = "y";
    b.requirements = {n};
    add(m, b);
    {
        // C missing: one report, again once on a second call.
        std::vector<std::string> errors;
        std::vector<ModResolution::Diagnostic> diagnostics;
        // x is on by default, so its requirement applies although no selection was made. Outputs
        // that are not wanted may be null.
        m.effective_selections(nullptr, &diagnostics, &errors);
        m.effective_selections(nullptr, nullptr, &errors);
        // Errors are appended to the caller's vector, not replaced: two calls leave two equal
        // entries, while the diagnostics, passed to one call only, hold one.
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[0], "b/x requires c/y, but package c is not in this build's mod catalog");
        EXPECT_EQ(errors[1], errors[0]);
        ASSERT_EQ(diagnostics.size(), 1u);
        EXPECT_EQ(diagnostics[0].resource, "requirement:c/y");
        EXPECT_EQ(diagnostics[0].other_package, "c");
    }
    // y is off by default and nobody selects it, so only the requirement of b/x can turn it on.
    add(m, package("c", "1.0.0", {feature("y")}));
    std::vector<ModResolution::ImplicitFeature> implicit;
    const auto s = m.effective_selections(&implicit, nullptr, nullptr);
    ASSERT_EQ(implicit.size(), 1u);
    EXPECT_EQ(implicit[0].package, "c");
    EXPECT_EQ(implicit[0].feature, "y");
    EXPECT_EQ(implicit[0].required_by_package, "b");
    EXPECT_EQ(implicit[0].required_by_feature, "x");
    // y is marked explicit as well; without that flag its default would apply and it would count
    // as off.
    EXPECT_TRUE(s.at("c").features.at("y").enabled && s.at("c").features.at("y").explicit_enabled);
    EXPECT_TRUE(m.feature_implicitly_enabled("c", "y"));
    // x is on through its own default and no other feature requires it, so it is not implicit.
    EXPECT_FALSE(m.feature_implicitly_enabled("b", "x"));

    // The change is made in the manager's table, because add() stored its own copy and the local b
    // no longer matters.
    m.packages["b"]["1.0.0"].requirements[0].version = ">=2.0.0";
    // Emptying the versions first leaves 1.5.0 as the only c, which is below the required 2.0.0.
    m.packages["c"].clear();
    add(m, package("c", "1.5.0", {feature("y")}));
    std::vector<std::string> errors;
    m.effective_selections(nullptr, nullptr, &errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "b/x requires c/y, but c 1.5.0 does not satisfy >=2.0.0");
}

TEST(ModSelectionSetters, Messages) {
    const fs::path dir = work_folder();
    write_text(dir / "disc.bin", "x");
    ModPackageManager m;
    ModPackage l = legacy_package("l", "1.0.0");
    // The type is left at its default; the rows below show that it accepts "true" and refuses
    // "yes".
    ModOption flag;
    flag.feature = "legacy";
    flag.id = "flag";
    flag.label = "Flag";
    flag.default_value = "false";
    l.options = {flag};
    add(m, l);
    ModPackage f = package("f", "1.0.0", {feature("main")});
    ModResource disc;
    disc.feature = "main";
    disc.id = "disc";
    disc.format = "psx-disc";
    // Copied from disc, so the two differ only in id and shared source, and with that in where a
    // chosen path is stored.
    ModResource shared = disc;
    shared.id = "shared";
    shared.shared_source = "donor";
    f.resources = {disc, shared};
    f.options = {choice_option("main", "mode", "slow", {"slow", "fast"})};
    add(m, f);

    // An empty expect stands for a call that succeeds. The rows share one manager and run in
    // order, so the values stored by the successful ones are still there for the checks after the
    // loop. Versions are matched as text: 1.0 does not find the installed 1.0.0.
    struct Row {
        const char* name;
        std::function<bool(std::string*)> call;
        const char* expect;
    } rows[] = {
        {"enable unknown", [&](std::string* e) { return m.set_enabled("zz", true, e); }, "=package is not installed"},
        {"enable feature-style", [&](std::string* e) { return m.set_enabled("f", true, e); },
         "=feature-style packages must be enabled per feature"},
        {"version differs", [&](std::string* e) { return m.select_version("f", "1.0", e); },
         "=package version is not installed"},
        {"option yes", [&](std::string* e) { return m.set_option("l", "flag", "yes", e); }, "=invalid option value"},
        {"option true", [&](std::string* e) { return m.set_option("l", "flag", "true", e); }, ""},
        {"option of feature-style", [&](std::string* e) { return m.set_option("f", "mode", "fast", e); },
         "=feature-style package options must name a feature"},
        {"feature of legacy", [&](std::string* e) { return m.set_feature_enabled("l", "legacy", true, e); },
         "=unknown package feature"},
        {"bad feature value", [&](std::string* e) { return m.set_feature_option("f", "main", "mode", "x", e); },
         "=invalid feature option value"},
        {"folder for a disc",
         [&](std::string* e) { return m.set_feature_resource_path("f", "main", "disc", dir, e); },
         "=selected resource path is not a file"},
        {"empty path", [&](std::string* e) { return m.set_feature_resource_path("f", "main", "disc", {}, e); },
         "=resource path is empty"},
        {"disc file", [&](std::string* e) {
             return m.set_feature_resource_path("f", "main", "disc", dir / "disc.bin", e);
         }, ""},
        {"shared disc", [&](std::string* e) {
             return m.set_feature_resource_path("f", "main", "shared", dir / "disc.bin", e);
         }, ""},
    };
    for (const Row& r : rows) {
        // A fresh text for each row, so a message from an earlier row cannot leak into the next
        // check.
        std::string error;
        const bool ok = r.call(&error);
        EXPECT_EQ(ok, std::string(r.expect).empty()) << r.name;
        expect_result(error, r.expect, r.name);
    }
    EXPECT_EQ(m.selections["l"].values["flag"], "true");
    EXPECT_EQ(m.selections["f"].features["main"].resources["disc"], (dir / "disc.bin").string());
    // The path of a shared resource goes into the manager's sources under the shared name and
    // leaves no entry in the package's selection. count() looks without creating one, as
    // operator[] would.
    EXPECT_EQ(m.selections["f"].features["main"].resources.count("shared"), 0u);
    EXPECT_EQ(m.sources["donor"], dir / "disc.bin");

    // A selection naming an uninstalled version.
    m.selections["l"].version = "2.0.0";
    std::string error;
    // The id is installed but the selected version is not, which gives another message than an
    // unknown id does.
    EXPECT_FALSE(m.set_enabled("l", true, &error));
    EXPECT_EQ(error, "package/version is not installed");
}

TEST(ModSelectionSetters, FailedConstraintLeavesSelection) {
    ModPackageManager m;
    ModPackage p = package("p", "1.0.0", {feature("a")});
    for (const char* id : {"lo", "hi"}) {
        ModOption o;
        o.feature = "a";
        o.id = id;
        o.label = id;
        o.type = ModOptionType::integer;
        o.min = 0;
        o.max = 10;
        // Both options start at 5. Equal values satisfy the ordering, as enabling the feature
        // below succeeds.
        o.default_value = "5";
        p.options.push_back(o);
    }
    ModConstraint c;
    c.feature = "a";
    c.kind = ModConstraintKind::ordered_integer;
    // The order of the list is the rule: lo may not exceed hi.
    c.options = {"lo", "hi"};
    p.constraints = {c};
    add(m, p);
    std::string error;
    ASSERT_TRUE(m.set_feature_enabled("p", "a", true, &error)) << error;
    // A copy on purpose: a reference would follow the manager's state and the last check would
    // compare it with itself.
    const ModSelection before = m.selections["p"];
    // 9 is within the option's own range of 0 to 10 but above hi's 5, so the ordering constraint
    // refuses it and not the range check.
    EXPECT_FALSE(m.set_feature_option("p", "a", "lo", "9", &error));
    EXPECT_EQ(error.rfind("p/a: ", 0), 0u) << error;
    // The refused value is not kept: the stored values equal those from before the call.
    EXPECT_EQ(m.selections["p"].features["a"].values, before.features.at("a").values);
}
