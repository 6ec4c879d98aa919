// Resolution of selections into a plan: inclusion and ordering, per-package
// plan building, consolidation and the plan fingerprint.
#include <algorithm>

#include "mod_test_util.h"
#include "mods/manifest_values.h"
#include "mods/package_manager.h"
#include "mods/plugin_registry.h"

using namespace QuillomarV4;
using namespace mod_test;

namespace {

// 64 characters, the length of a SHA-256 in hex. The tests pass it as the hash of the source disc,
// and it goes into the fingerprint text as it stands.
const std::string kDisc(64, 'd');

// The smallest package that resolves without a saved selection: its one feature "main" is on by
// default, its target "*" takes any game and each dependency accepts any version. `literal` and
// `int_option` attach to that same "main".
ModPackage pkg(const std::string& id, std::vector<std::string> deps = {}, const std::string& game = "*") {
    ModPackage p;
    p.id = id;
    p.version = "1.0.0";
    p.name = id;
    ModFeature f;
    f.id = "main";
    f.name = "Main";
    f.default_enabled = true;
    p.features = {f};
    p.targets = {{game, "", ""}};
    for (auto& d : deps) p.dependencies.push_back({d, "*"});
    return p;
}

// Puts the package straight into the manager's map, so no manifest is read or checked. Id and
// version are copied first, so the keys do not depend on `p` once it is moved from.
void add(ModPackageManager& m, ModPackage p) {
    const std::string id = p.id, version = p.version;
    m.packages[id][version] = std::move(p);
}

// `expected` is the guard, the bytes that must be there before the write. Tests pass an empty
// `replace` when the new bytes come from an option or from fields. The target keeps its default,
// which the messages below show as main_exe.
ModPatch literal(uint64_t address, std::vector<uint8_t> expected, std::vector<uint8_t> replace, int64_t order = 0) {
    ModPatch m;
    m.feature = "main";
    m.address = address;
    m.expected = std::move(expected);
    m.replace = std::move(replace);
    m.order = order;
    return m;
}

// Accepts 0 to `max`. The default is text, like the values in a selection, and is turned into a
// number during resolution.
ModOption int_option(const std::string& id, int64_t max, const std::string& def) {
    ModOption o;
    o.feature = "main";
    o.id = id;
    o.label = id;
    o.type = ModOptionType::integer;
    o.min = 0;
    o.max = max;
    o.default_value = def;
    return o;
}

std::vector<std::string> ids(const ModResolution& r) {
    std::vector<std::string> out;
    for (const ModPackage* p : r.packages) out.push_back(p->id);
    return out;
}

}  // namespace

TEST(ModResolve, EmptyPlanFingerprint) {
    ModPackageManager m;
    const ModResolution r = m.resolve("GAME", "", kDisc, false);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.errors.empty());
    // Even with no packages the fingerprint covers the disc, so the same empty plan on another
    // disc has another fingerprint.
    EXPECT_EQ(r.fingerprint, fingerprint_text("source_disc=" + kDisc + "\n"));
    EXPECT_FALSE(ModResolution().ok);
}

TEST(ModResolve, InclusionOrderAndChecks) {
    {
        // Targeting: one error per package, whatever its enabled features; "*" matches any game.
        ModPackageManager m;
        ModPackage other = pkg("other", {}, "ELSE");
        // A copy of the first feature, so it is on by default too. Were targets checked per
        // feature, "other" would be reported twice.
        ModFeature second = other.features[0];
        second.id = "second";
        other.features.push_back(second);
        add(m, other);
        add(m, pkg("any"));
        ModPackage disc_bound = pkg("bound");
        disc_bound.targets[0].disc_sha256 = kDisc;
        add(m, disc_bound);
        // The disc hash is empty here, so "bound", which asks for kDisc, is refused although its
        // game matches. The errors come in order of id, not in the order of adding.
        const ModResolution r = m.resolve("GAME", "", "", false);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errors, (std::vector<std::string>{"package does not target this game/image: bound",
                                                      "package does not target this game/image: other"}));
        // "any" would fit, but one refused package fails the whole plan and no package is handed
        // out.
        EXPECT_TRUE(r.packages.empty());
    }
    {
        // A needs B and C, B needs C: C, B, A.
        ModPackageManager m;
        // By id the order would be a, b, c. The expected reverse therefore has to come from the
        // dependencies, each of which must stand before the packages that need it.
        add(m, pkg("a", {"b", "c"}));
        add(m, pkg("b", {"c"}));
        add(m, pkg("c"));
        const ModResolution r = m.resolve("GAME", "", kDisc, false);
        ASSERT_TRUE(r.ok) << r.errors[0];
        EXPECT_EQ(ids(r), (std::vector<std::string>{"c", "b", "a"}));
    }
    {
        // A cycle is named once, as A; a conflict from A's side only; a missing dependency.
        ModPackageManager m;
        ModPackage a = pkg("a", {"b"});
        a.conflicts = {"c"};
        add(m, a);
        add(m, pkg("b", {"a"}));
        add(m, pkg("c", {"z"}));
        ModPackage z = pkg("z");
        // "z" is installed but off, so it does not satisfy what "c" requires: a dependency has to
        // be enabled, not merely present.
        z.features[0].default_enabled = false;
        add(m, z);
        add(m, pkg("y"));
        m.selections["y"].version = "2.0.0";  // only 1.0.0 is installed
        const ModResolution r = m.resolve("GAME", "", kDisc, false);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errors, (std::vector<std::string>{"selected package/version is not installed: y",
                                                      "a conflicts with c", "c requires enabled package z",
                                                      "dependency cycle includes a"}));
    }
    {
        // A dependency in the wrong version, an invalid option value of an
        // enabled feature (a disabled feature's value is not checked).
        ModPackageManager m;
        ModPackage a = pkg("a", {"b"});
        // The caret accepts versions from 2.0.0 up to but not including 3.0.0, and the installed
        // "b" is 1.0.0.
        a.dependencies[0].version = "^2.0.0";
        a.options = {int_option("n", 5, "1")};
        ModFeature off = a.features[0];
        off.id = "off";
        off.default_enabled = false;
        a.features.push_back(off);
        ModOption off_option = int_option("m", 5, "1");
        off_option.feature = "off";
        a.options.push_back(off_option);
        add(m, a);
        add(m, pkg("b"));
        m.selections["a"].features["main"].values["n"] = "7";
        // 7 is above the maximum of 5 for both options, yet just the one of the enabled feature
        // appears in the errors.
        m.selections["a"].features["off"].values["m"] = "7";
        const ModResolution r = m.resolve("GAME", "", kDisc, false);
        EXPECT_EQ(r.errors, (std::vector<std::string>{"a requires b ^2.0.0", "a/main: invalid value for n"}));
    }
}

TEST(ModResolve, PatchWrites) {
    ModPackageManager m;
    ModPackage p = pkg("p");
    p.options = {int_option("small", 300, "254"), int_option("big", 0x7FFFFFFF, "305419896"),
                 int_option("same", 255, "0")};
    // Writes are sorted by `order`, so the one with -1 comes first. The two with 5 keep the order
    // in which they are declared, 0x100 before 0x200.
    p.patches = {literal(0x100, {1}, {2}, 5), literal(0x200, {1}, {3}, 5), literal(0x300, {1}, {4}, -1)};
    // The option fills one byte at offset 1 and the addend is added first: 254 + 1 = 255 = 0xFF.
    // Byte 0 is not covered and keeps its guard value, which gives {0, 0xFF}.
    ModPatch u8 = literal(0x400, {0, 0}, {}, 10);
    u8.replace_from_option = "small";
    u8.replace_from_offset = 1;
    u8.replace_from_addend = 1;
    p.patches.push_back(u8);
    // 305419896 is 0x12345678. The upper half goes into the immediate of the lui, the lower half
    // into that of the ori, both little-endian: 34 12 and 78 56. The opcode and register bytes 04
    // 3C and 84 34 stay as in the guard.
    ModPatch lui = literal(0x500, {0x01, 0x80, 0x04, 0x3C, 0x10, 0x00, 0x84, 0x34}, {}, 11);
    lui.replace_from_option = "big";
    lui.replace_from_encoding = ModValueEncoding::mips_lui_ori_u32;
    p.patches.push_back(lui);
    // Sparse pieces equal to the guard: no write at all.
    ModPatch sparse = literal(0x600, {0, 0, 0, 0}, {}, 12);
    ModPatchField dynamic;
    dynamic.offset = 0;
    dynamic.option = "same";
    ModPatchField fixed;
    fixed.offset = 2;
    fixed.replace = {0};
    sparse.fields = {dynamic, fixed};
    p.patches.push_back(sparse);
    add(m, p);

    m.selections["p"].features["main"].values["small"] = "254";
    ModResolution r = m.resolve("GAME", "", kDisc, false);
    ASSERT_TRUE(r.ok) << r.errors[0];
    // Six patches are declared, but the sparse one changes nothing and is dropped, which leaves
    // five.
    ASSERT_EQ(r.writes.size(), 5u);
    EXPECT_EQ(r.writes[0].address, 0x300u);
    EXPECT_EQ(r.writes[1].address, 0x100u);
    EXPECT_EQ(r.writes[2].address, 0x200u);
    EXPECT_EQ(r.writes[3].replace, (std::vector<uint8_t>{0, 0xFF}));
    EXPECT_EQ(r.writes[4].replace, (std::vector<uint8_t>{0x34, 0x12, 0x04, 0x3C, 0x78, 0x56, 0x84, 0x34}));

    // 255 is within the option's maximum of 300, so the value itself is valid. With the addend it
    // becomes 256, which does not fit into one byte, so the failure comes at encoding and leaves
    // the plan without writes.
    m.selections["p"].features["main"].values["small"] = "255";
    r = m.resolve("GAME", "", kDisc, false);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errors, std::vector<std::string>{"p/main: could not encode replace_from option small"});
    EXPECT_TRUE(r.writes.empty());
}

TEST(ModResolve, PluginsOverlaysAndDerivedDiscs) {
    const fs::path dir = work_folder();
    // Registered plugins are kept outside the manager, so any left from another test are removed
    // before the unknown id is tried.
    mod_clear_plugins_for_tests();
    {
        ModPackageManager m;
        ModPackage p = pkg("p");
        ModPlugin plugin;
        plugin.feature = "main";
        plugin.id = "nobody.registered";
        p.plugins = {plugin};
        add(m, p);
        const ModResolution r = m.resolve("GAME", "", kDisc, false);
        EXPECT_EQ(r.errors, std::vector<std::string>{"p/main: trusted plugin is unavailable: nobody.registered"});
    }
    {
        write_text(dir / "payload.bin", "HELLO");
        ModPackageManager m;
        ModPackage p = pkg("p");
        ModOverlay o;
        o.feature = "main";
        o.target = ModPatchTarget::disc_user;
        o.offset = 4096;
        o.file = dir / "payload.bin";
        o.size = 5;
        // Filled in by hand, as the package did not come from a manifest. Size and hash describe
        // the payload as it was at installation.
        o.sha256 = fingerprint_text("HELLO");
        p.overlays = {o};
        add(m, p);
        ModResolution r = m.resolve("GAME", "", kDisc, false);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.overlays.size(), 1u);
        const std::string plan_before = r.fingerprint;
        // Five bytes again, so the size check cannot notice the change and the hash has to. It
        // also shows that the second resolution reads the file anew instead of reusing the earlier
        // payload.
        write_text(dir / "payload.bin", "HELLP");  // edited after install, same size
        r = m.resolve("GAME", "", kDisc, false);
        EXPECT_EQ(r.errors, std::vector<std::string>{"p/main: overlay payload changed after installation"});
        EXPECT_TRUE(r.overlays.empty());
        EXPECT_FALSE(plan_before.empty());
    }
    {
        ModPackageManager m;
        for (const char* id : {"a", "b"}) {
            ModPackage p = pkg(id);
            p.features[0].id = "legacy";
            p.features[0].legacy = true;
            ModDerivedDisc d;
            d.patch = "x.vcdiff";
            p.derived_discs = {d};
            add(m, p);
            m.selections[id].enabled = true;
        }
        const ModResolution r = m.resolve("GAME", "", kDisc, false);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errors, std::vector<std::string>{"more than one derived-disc provider is active: a, b"});
        EXPECT_TRUE(r.derived_discs.empty());
    }
}

TEST(ModResolve, WriteConsolidation) {
    // An empty `error` means that the plan is accepted and `kept` is the number of writes in it;
    // for refused rows `kept` is not checked. In `resource` the end address is exclusive, so
    // 0x80010001-0x80010002 is one byte.
    struct Row {
        const char* name;
        ModPatch first, second;
        std::size_t kept;
        std::string error;
        std::string resource;
    };
    // Both sparse patches have the same eight guard bytes, but one writes bytes 0, 1, 4 and 5 and
    // the other byte 2. Since no written byte is shared, they can stand together.
    ModPatch sparse_a = literal(0x80010000, {0, 0, 0, 0, 0, 0, 0, 0}, {});
    sparse_a.fields = {};
    ModPatchField f01, f45, f2;
    f01.offset = 0;
    f01.replace = {1, 1};
    f45.offset = 4;
    f45.replace = {2, 2};
    f2.offset = 2;
    f2.replace = {3};
    sparse_a.fields = {f01, f45};
    ModPatch sparse_b = sparse_a;
    sparse_b.fields = {f2};
    // Comparison is byte by byte where the two meet. In "guard differs" the replacements 5 and 7
    // disagree as well, but the guard is reported. In "full over sparse" the full patch writes 0
    // where the sparse one leaves the guard's 0, so they agree; in "full against sparse" byte 5 is
    // 3 against 2.
    std::vector<Row> rows = {
        {"identical", literal(0x80010000, {1, 2}, {3, 4}), literal(0x80010000, {1, 2}, {3, 4}), 1, "", ""},
        {"overlap agrees", literal(0x80010000, {1, 2, 3}, {9, 9, 9}), literal(0x80010001, {2, 3, 4}, {9, 9, 8}), 2,
         "", ""},
        {"guard differs", literal(0x80010000, {1, 2}, {5, 5}), literal(0x80010001, {7, 0}, {7, 0}), 1,
         "b/main has an incompatible guard at main_exe:0x80010001-0x80010002 with a/main",
         "main_exe:0x80010001-0x80010002"},
        {"bytes differ", literal(0x80010000, {1, 2}, {5, 5}), literal(0x80010001, {2}, {6}), 1,
         "b/main collides at main_exe:0x80010001-0x80010002 with a/main", "main_exe:0x80010001-0x80010002"},
        {"sparse apart", sparse_a, sparse_b, 2, "", ""},
        {"full over sparse", sparse_a, literal(0x80010000, {0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 2, 2, 0, 0}), 2, "",
         ""},
        {"full against sparse", sparse_a, literal(0x80010000, {0, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 2, 3, 0, 0}),
         1, "b/main collides at main_exe:0x80010005-0x80010006 with a/main", "main_exe:0x80010005-0x80010006"},
    };
    for (Row& row : rows) {
        ModPackageManager m;
        // Package "a" is handled before "b", so "b" is the one reported and "a" is named as the
        // other side.
        ModPackage a = pkg("a"), b = pkg("b");
        a.patches = {row.first};
        b.patches = {row.second};
        add(m, a);
        add(m, b);
        const ModResolution r = m.resolve("GAME", "", kDisc, false);
        if (row.error.empty()) {
            EXPECT_TRUE(r.ok) << row.name << ": " << (r.errors.empty() ? "" : r.errors[0]);
            EXPECT_EQ(r.writes.size(), row.kept) << row.name;
        } else {
            EXPECT_FALSE(r.ok) << row.name;
            EXPECT_EQ(r.errors, std::vector<std::string>{row.error}) << row.name;
            ASSERT_EQ(r.diagnostics.size(), 1u) << row.name;
            EXPECT_EQ(r.diagnostics[0].resource, row.resource) << row.name;
            EXPECT_EQ(r.diagnostics[0].package, "b") << row.name;
            EXPECT_EQ(r.diagnostics[0].other_package, "a") << row.name;
        }
    }
}

TEST(ModResolve, PlanTextFingerprint) {
    ModPackageManager m;
    ModPackage p = pkg("p");
    p.options = {int_option("n", 9, "3")};
    p.patches = {literal(0x10, {0xAB}, {0xCD})};
    add(m, p);
    const ModResolution r = m.resolve("GAME", "", kDisc, false);
    ASSERT_TRUE(r.ok);
    // Addresses are in hex without a prefix (0x10 becomes 10) and bytes in lower case, old before
    // new. Any change to this text changes the fingerprint of existing plans.
    const std::string text = "source_disc=" + kDisc +
                             "\np@1.0.0\nfeature:main=enabled\nfeature:main:n=3\nmain_exe@10:ab>cd:p:main\n";
    EXPECT_EQ(r.fingerprint, fingerprint_text(text));
    // The feature and the value 3 are in the text although nothing was selected: defaults count
    // towards the fingerprint without being stored as selections.
    EXPECT_EQ(r.selections.size(), 0u);
}
