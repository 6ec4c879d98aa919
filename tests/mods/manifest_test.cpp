// The manifest reader: one table of manifest texts and the result each must
// give (the message after "<path>: "), then the records of accepted packages.
#include <functional>

#include "mod_test_util.h"
#include "mods/manifest_values.h"
#include "mods/package_manager.h"

using namespace QuillomarV4;
using namespace mod_test;

namespace {

// Must stay in step with the payload written in SetUp. Overlay texts quote this digest and the
// reader compares it with the file's bytes, so changing one without the other turns the accepted
// overlay rows into checksum refusals.
const std::string kHello = "3733cd977ff8eb18b987357e22ced99f46097f31ecb239e878ae63760e83e4d5";  // SHA-256 of HELLO
// A well-formed lower-case digest. The table also uses 64 capital D's, which are refused once the
// package has an overlay but accepted in a package without one.
const std::string kDisc = std::string(64, 'd');
const std::string kTarget = "[[target]]\ngame_id = \"GAME\"\n";
// Overlay texts need this target instead of kTarget, because a feature overlay is refused unless
// every target names an exact disc digest.
const std::string kDiscTarget = "[[target]]\ngame_id = \"GAME\"\ndisc_sha256 = \"" + kDisc + "\"\n";
const std::string kFeature = "[[feature]]\nid = \"main\"\nname = \"Main\"\n";

// A manifest: root keys, then the target table, then the sections.
std::string doc(int format, const std::string& root_extra, const std::string& sections,
                const std::string& target = kTarget) {
    // The order matters: in TOML a key after a table header belongs to that table, so root_extra
    // has to come before target and must end in a newline. Passing an empty target gives the text
    // for the "no target" row.
    return "format_version = " + std::to_string(format) + "\nid = \"pkg\"\nversion = \"1.0.0\"\nname = \"Pkg\"\n" +
           root_extra + target + sections;
}
// A feature-style manifest with one feature "main".
std::string featured(int format, const std::string& sections, const std::string& target = kTarget) {
    // The feature table comes ahead of the sections, which name it with feature = "main".
    // root_extra is left empty, so a case that needs extra root keys has to use doc.
    return doc(format, "", kFeature + sections, target);
}
// An integer option (of feature "main" when `feature` is set).
std::string int_option(const std::string& id, int64_t min, int64_t max, int64_t def, bool feature,
                       const std::string& extra = "") {
    // extra goes last and so lands inside the same [[option]] table. That is how a row adds step
    // or disabled_by to this option without writing the whole table out.
    return "[[option]]\n" + std::string(feature ? "feature = \"main\"\n" : "") + "id = \"" + id + "\"\nlabel = \"" +
           id + "\"\ntype = \"integer\"\nmin = " + std::to_string(min) + "\nmax = " + std::to_string(max) +
           "\ndefault = " + std::to_string(def) + "\n" + extra;
}
// Two hex digits stand for one byte, so n = 4 gives "00000000". Guard and replacement are built
// from the same n and therefore have equal length.
std::string hex_bytes(std::size_t n) { return std::string(2 * n, '0'); }
std::string disc_patch(const std::string& target, uint64_t offset, std::size_t n) {
    // The rows built here sit right at a sector's end. A disc_user sector counts 2048 bytes, so
    // 2040 + 8 = 2048 just fits and 9 bytes cross over. A disc_raw sector counts 2352 bytes, so
    // 2040 + 312 = 2352 fits and 313 bytes do not.
    return "[[patch]]\ntarget = \"" + target + "\"\noffset = " + std::to_string(offset) + "\nexpected = \"" +
           hex_bytes(n) + "\"\nreplace = \"" + std::string(2 * n, 'f') + "\"\n";
}
std::string exe_patch(uint64_t address, std::size_t n) {
    // The address is printed in decimal, so 0x80010000 becomes 2147549184. At 0xFFFFFFFC four
    // bytes end exactly at 2^32 and are accepted; a fifth byte would lie outside the 32-bit space.
    return "[[patch]]\ntarget = \"main_exe\"\naddress = " + std::to_string(address) + "\nexpected = \"" +
           hex_bytes(n) + "\"\nreplace = \"" + std::string(2 * n, 'f') + "\"\n";
}
std::string replace_from(const std::string& expected, const std::string& table, uint64_t address = 0x80010000) {
    // table is an inline TOML table, braces included, so a row can misspell or add a key freely.
    // The default address is a multiple of four, as the LUI/ORI encoding demands; the unaligned
    // row passes 0x80010002 to break just that rule.
    return "[[patch]]\ntarget = \"main_exe\"\naddress = " + std::to_string(address) + "\nexpected = \"" + expected +
           "\"\nreplace_from = " + table + "\n";
}
std::string sparse(const std::string& expected, const std::string& fields) {
    // The address is 0x80010000 in decimal. fields follows the patch's own keys directly, so it
    // may hold further plain keys such as fields = [] as well as [[patch.fields]] tables, which
    // TOML attaches to the latest [[patch]].
    return "[[patch]]\ntarget = \"main_exe\"\naddress = 2147549184\nexpected = \"" + expected + "\"\n" + fields;
}
std::string overlay(const std::string& file, const std::string& sha = kHello) {
    // The file name and the digest vary separately, so one row can fail on the path, another on a
    // missing file and a third on the checksum while the rest of the table stays valid.
    return "[[overlay]]\nfeature = \"main\"\ntarget = \"disc_user\"\noffset = 4096\nfile = \"" + file +
           "\"\nsha256 = \"" + sha + "\"\n";
}
std::string plugin(const std::string& id, const std::string& extra = "") {
    // Giving the same id twice under one feature is accepted, unlike option ids, where a repeat is
    // refused.
    return "[[plugin]]\nfeature = \"main\"\nid = \"" + id + "\"\n" + extra;
}
std::string derived(const std::string& extra) {
    // patch_sha256 is the digest of HELLO although SetUp writes VCD into patch.vcdiff, and the
    // text is still accepted. Reading a manifest requires the patch file to exist but does not
    // compare its contents with this digest.
    return "[[derived_disc]]\npatch = \"patch.vcdiff\"\npatch_sha256 = \"" + kHello + "\"\noutput_size = 100\n" +
           "output_sha256 = \"" + kHello + "\"\n" + extra;
}
std::string resource(const std::string& extra) {
    // Without a format key this is an ordinary resource. The psx-disc rows add one through extra,
    // and then the size and the higher format version become necessary.
    return "[[resource]]\nfeature = \"main\"\nid = \"media\"\nlabel = \"Media\"\n" + extra;
}

// LUI r4, 0x8001 and ORI r4, r4, 0x0010 little-endian; big-endian; ORI into r5.
const std::string kLuiOri = "0180043C 10008434";
// The same two instruction words as above with their bytes in the other order: 0x3C048001 is
// stored as 01 80 04 3C in a little-endian image. The blank between the words is part of the guard
// text and the reader has to accept it.
const std::string kLuiOriBig = "3C048001 34840010";
// The second word is 0x34850010: it still reads r4 but writes r5. The two halves no longer build
// one constant in one register, so the pair does not count as linked.
const std::string kLuiOriR5 = "0180043C 10008534";

// Rows are filled by position, so the member order is part of the table's layout. expect may
// contain {pkg}, which stands for the package folder and is replaced only when the test runs,
// since that path is not known here.
struct Case {
    const char* name;
    std::string text;
    // Empty: accepted. "=text": refused with exactly this message. "~text": the message contains it.
    std::string expect;
};

// Exact messages also pin the order of the checks. A text with format 10 and a bad channel must
// report the channel, so moving the format check ahead of it breaks that row. When adding a row,
// give the text a single defect unless the order is what it tests, or an earlier check may answer
// in place of the intended one.
std::vector<Case> cases() {
    // Fills bytes 0 and 1 of a four-byte guard. A second field at offset 2 fills bytes 2 and 3, so
    // the two touch without overlapping. The overlap row writes three bytes at offset 0 instead,
    // and byte 2 is then claimed twice.
    const std::string lit2 = "[[patch.fields]]\noffset = 0\nreplace = \"aabb\"\n";
    // The range 0..255 is exactly what u8 can hold, so this option fits with no addend. With
    // addend -1 the lowest value becomes 0 - 1 = -1 and the encoding is refused, although the
    // default and the highest value cause no trouble. The whole range has to fit, not just the
    // default.
    const std::string lvl = int_option("level", 0, 255, 0, false);
    // Some rows need arithmetic. With min 0, max 10 and step 3 the selectable values are 0, 3, 6
    // and 9, so default 9 passes and 10 does not. With step 5 the test n < 3 still separates 0
    // from 5 and 10, while n == 3 can never hold and is refused. In the little-endian LUI/ORI pair
    // the immediates take bytes 0-1 and 4-5, so a u8 field at byte 2 lies between them and is no
    // overlap.
    return {
        // Package identity.
        {"minimal legacy", doc(1, "", ""), ""},
        {"format 0", doc(0, "", ""), "=unsupported format_version"},
        {"format 10", doc(10, "", ""), "=unsupported format_version"},
        {"channel examined before format", doc(10, "channel = \"beta\"\n", ""),
         "=channel must be stable, experimental or developer"},
        {"bare builtin resolver", doc(1, "resolver = \"builtin:\"\n", ""), ""},
        {"other resolver", doc(1, "resolver = \"builtin\"\n", ""), "=resolver must be declarative or builtin:<id>"},
        {"prepare as integer", doc(1, "prepare = 5\n", ""), ""},
        {"prepare below format 9", doc(8, "prepare = \"prep\"\n", ""),
         "=media preparation requires format_version 9 and a valid provider id"},
        {"author as integer", doc(1, "author = 5\n", ""), "~as_string(): bad_cast to string"},
        {"empty game_id", doc(1, "", "", "[[target]]\ngame_id = \"\"\n"), "=target game_id is empty"},
        {"no target", doc(1, "", "", ""), "=package has no [[target]] entries"},
        {"conflict upper case", doc(1, "conflicts = [\"Other\"]\n", ""), "=invalid conflict id"},
        {"bad source url", doc(1, "source_url = \"ftp://x\"\n", ""), "=source URL must use http or https"},
        {"duplicate author link",
         doc(1, "", "[[author_link]]\nname = \"a\"\nurl = \"https://a\"\n[[author_link]]\nname = \"a\"\nurl = \"https://b\"\n"),
         "=empty or duplicate author link name"},
        {"bad version", "format_version = 1\nid = \"pkg\"\nversion = \"1.2\"\nname = \"Pkg\"\n" + kTarget,
         "=invalid semantic version"},
        {"syntax error", "format_version = = 1\n", "~[error]"},
        {"feature array empty", doc(1, "feature = []\n", ""), "=package has no [[feature]] entries"},
        // Options.
        {"integer on step grid", doc(1, "", int_option("n", 0, 10, 9, false, "step = 3\n")), ""},
        {"integer default off grid", doc(1, "", int_option("n", 0, 10, 10, false, "step = 3\n")),
         "=invalid integer bounds/default"},
        {"integer step 0", doc(1, "", int_option("n", 0, 10, 0, false, "step = 0\n")), "=invalid integer bounds/default"},
        {"integer default as string",
         doc(1, "", "[[option]]\nid = \"n\"\nlabel = \"N\"\ntype = \"integer\"\nmin = 0\nmax = 1\ndefault = \"0\"\n"),
         "~bad_cast to integer"},
        {"boolean default as TOML boolean",
         doc(1, "", "[[option]]\nid = \"b\"\nlabel = \"B\"\ntype = \"boolean\"\ndefault = true\n"), ""},
        {"duplicate option id", doc(1, "", lvl + lvl), "=invalid or duplicate option id"},
        {"option disabled_by itself", doc(1, "", int_option("n", 0, 1, 0, false, "disabled_by = \"n\"\n")),
         "=option disabled_by references itself"},
        {"choice default undeclared",
         doc(1, "", "[[option]]\nid = \"c\"\nlabel = \"C\"\ntype = \"choice\"\ndefault = \"x\"\n"
                    "[[option.choice]]\nvalue = \"y\"\nlabel = \"Y\"\n"),
         "=choice default is not declared"},
        {"feature-style option without feature", featured(1, int_option("n", 0, 1, 0, false)), "~feature"},
        // Constraints and conditions.
        {"constraint defaults out of order",
         doc(3, "", int_option("a", 0, 9, 5, false) + int_option("b", 0, 9, 3, false) +
                        "[[constraint]]\nfeature = \"legacy\"\nkind = \"ordered_integer\"\n"
                        "direction = \"nondecreasing\"\noptions = [\"a\", \"b\"]\n"),
         "=constraint defaults are invalid: a must be less than or equal to b"},
        {"conflicting conditions",
         doc(1, "", "[[option]]\nid = \"mode\"\nlabel = \"Mode\"\ntype = \"choice\"\ndefault = \"fast\"\n"
                    "[[option.choice]]\nvalue = \"fast\"\nlabel = \"F\"\n[[option.choice]]\nvalue = \"slow\"\nlabel = \"S\"\n" +
                        exe_patch(0x80010000, 1) +
                        "when_option = \"mode\"\nwhen_value = \"fast\"\nwhen = { mode = \"slow\" }\n"),
         "=patch has conflicting conditions for mode"},
        {"requirement unknown key",
         featured(7, "[[requirement]]\nfeature = \"main\"\npackage = \"other\"\nrequires_feature = \"x\"\nenabled = true\n"),
         "=requirement has unknown field: enabled"},
        {"requirement on own package",
         featured(7, "[[requirement]]\nfeature = \"main\"\npackage = \"pkg\"\nrequires_feature = \"main\"\n"),
         "=requirement names its own package; use a requires_feature [[constraint]] instead"},
        // Patch places.
        {"disc_user 8 bytes at 2040", doc(1, "", disc_patch("disc_user", 2040, 8)), ""},
        {"disc_user 9 bytes at 2040", doc(1, "", disc_patch("disc_user", 2040, 9)),
         "=disc patch may not cross a sector boundary"},
        {"disc_raw 312 bytes at 2040", doc(1, "", disc_patch("disc_raw", 2040, 312)), ""},
        {"disc_raw 313 bytes at 2040", doc(1, "", disc_patch("disc_raw", 2040, 313)),
         "=disc patch may not cross a sector boundary"},
        {"main_exe 4 bytes at top", doc(1, "", exe_patch(0xFFFFFFFC, 4)), ""},
        {"main_exe 5 bytes at top", doc(1, "", exe_patch(0xFFFFFFFC, 5)),
         "=main_exe patch exceeds 32-bit guest address space"},
        {"patch without form", doc(1, "", "[[patch]]\ntarget = \"main_exe\"\naddress = 0\nexpected = \"00\"\n"),
         "=patch requires exactly one of replace, replace_from, or fields"},
        // Value encodings.
        {"u8 over 0..300", doc(2, "", int_option("level", 0, 300, 0, false) +
                                          replace_from("00", "{ option = \"level\", encoding = \"u8\" }")),
         "=replace_from option range/addend does not fit encoding"},
        {"u8 over 0..255", doc(2, "", lvl + replace_from("00", "{ option = \"level\", encoding = \"u8\" }")), ""},
        {"u8 with addend -1",
         doc(2, "", lvl + replace_from("00", "{ option = \"level\", encoding = \"u8\", addend = -1 }")),
         "=replace_from option range/addend does not fit encoding"},
        {"replace_from unknown key",
         doc(2, "", lvl + replace_from("00", "{ option = \"level\", encoding = \"u8\", bogus = 1 }")),
         "=replace_from has unknown field: bogus"},
        {"replace_from below format 2", doc(1, "", lvl + replace_from("00", "{ option = \"level\", encoding = \"u8\" }")),
         "=replace_from requires format_version 2"},
        {"LUI/ORI little-endian",
         doc(3, "", lvl + replace_from(kLuiOri, "{ option = \"level\", encoding = \"mips_lui_ori_u32\" }")), ""},
        {"LUI/ORI big-endian",
         doc(3, "", lvl + replace_from(kLuiOriBig, "{ option = \"level\", encoding = \"mips_lui_ori_u32\" }")),
         "=typed MIPS encoding guard is not a linked LUI/ORI register pair"},
        {"LUI/ORI into r5",
         doc(3, "", lvl + replace_from(kLuiOriR5, "{ option = \"level\", encoding = \"mips_lui_ori_u32\" }")),
         "=typed MIPS encoding guard is not a linked LUI/ORI register pair"},
        {"LUI/ORI unaligned",
         doc(3, "", lvl + replace_from(kLuiOri, "{ option = \"level\", encoding = \"mips_lui_ori_u32\" }", 0x80010002)),
         "=typed MIPS LUI/ORI encoding requires one aligned complete main_exe instruction pair at offset zero without "
         "an addend"},
        // Sparse fields.
        {"sparse fields side by side",
         doc(4, "", sparse("00000000", lit2 + "[[patch.fields]]\noffset = 2\nreplace = \"ccdd\"\n")), ""},
        {"sparse fields overlapping",
         doc(4, "", sparse("00000000", "[[patch.fields]]\noffset = 0\nreplace = \"aabbcc\"\n"
                                       "[[patch.fields]]\noffset = 2\nreplace = \"ccdd\"\n")),
         "=sparse patch fields overlap"},
        {"sparse mips field and u8 between its halves",
         doc(4, "", lvl + sparse(kLuiOri, "[[patch.fields]]\noffset = 0\noption = \"level\"\nencoding = \"mips_lui_ori_u32\"\n"
                                          "[[patch.fields]]\noffset = 2\noption = \"level\"\nencoding = \"u8\"\n")),
         ""},
        {"sparse field past the guard", doc(4, "", sparse("0000", "[[patch.fields]]\noffset = 1\nreplace = \"aabb\"\n")),
         "=sparse patch field exceeds expected guard"},
        {"sparse field with both forms",
         doc(4, "", lvl + sparse("0000", "[[patch.fields]]\nreplace = \"aa\"\noption = \"level\"\n")),
         "=sparse patch field requires exactly one of literal replace or option encoding"},
        {"sparse fields empty", doc(4, "", sparse("0000", "fields = []\n")), "=sparse patch fields must not be empty"},
        // Integer predicates.
        {"when_integer lt off grid",
         doc(4, "", int_option("n", 0, 10, 0, false, "step = 5\n") + exe_patch(0x80010000, 1) +
                        "when_integer = { option = \"n\", op = \"lt\", value = 3 }\n"),
         ""},
        {"when_integer eq off grid",
         doc(4, "", int_option("n", 0, 10, 0, false, "step = 5\n") + exe_patch(0x80010000, 1) +
                        "when_integer = { option = \"n\", op = \"eq\", value = 3 }\n"),
         "=when_integer equality value is not selectable"},
        // Overlays.
        {"overlay accepted", featured(4, overlay("data/payload.bin"), kDiscTarget), ""},
        {"overlay payload missing", featured(4, overlay("missing.bin"), kDiscTarget), "=cannot open {pkg}/missing.bin"},
        {"overlay checksum", featured(4, overlay("data/payload.bin", std::string(64, '0')), kDiscTarget),
         "=overlay payload checksum failed"},
        {"overlay climbing out", featured(4, overlay("../payload.bin"), kDiscTarget), "=overlay file path is unsafe"},
        {"overlay with upper-case disc digest",
         featured(4, overlay("data/payload.bin"), "[[target]]\ngame_id = \"GAME\"\ndisc_sha256 = \"" +
                                                      std::string(64, 'D') + "\"\n"),
         "=feature disc overlays require an exact disc_sha256 on every [[target]]"},
        {"upper-case disc digest without overlays",
         featured(4, "", "[[target]]\ngame_id = \"GAME\"\ndisc_sha256 = \"" + std::string(64, 'D') + "\"\n"), ""},
        {"overlay in legacy package", doc(4, "", overlay("data/payload.bin"), kDiscTarget),
         "=disc overlays require explicit [[feature]] ownership"},
        // Plug-ins.
        {"plugin netplay Input", featured(5, plugin("psx.bezel", "netplay = \"Input\"\n")),
         "=plugin netplay must be \"local_view\", \"input\" or \"host_output\""},
        {"same plugin twice", featured(5, plugin("psx.bezel") + plugin("psx.bezel")), ""},
        {"plugin below format 5", featured(4, plugin("psx.bezel")), "=plugins require format_version 5"},
        // Derived discs.
        {"derived disc without kind", doc(1, "", derived("")), ""},
        {"derived disc other kind", doc(1, "", derived("kind = \"bsdiff\"\n")), "=derived_disc kind must be vcdiff"},
        {"derived disc patch missing",
         doc(1, "", "[[derived_disc]]\npatch = \"none.vcdiff\"\npatch_sha256 = \"" + kHello +
                        "\"\noutput_size = 1\noutput_sha256 = \"" + kHello + "\"\n"),
         "=derived_disc patch asset is missing: none.vcdiff"},
        {"derived disc in feature-style package", featured(1, derived("")),
         "=derived_disc is a legacy conversion artifact and may not be used by feature-style packages"},
        // Resources.
        {"psx-disc without size", featured(8, resource("format = \"psx-disc\"\n")), "~size"},
        {"psx-disc below format 8", featured(7, resource("format = \"psx-disc\"\n")),
         "=verified media requires format_version 8"},
        {"hidden resource below format 9", featured(8, resource("hidden = true\n")),
         "=source bindings require format_version 9"},
        {"default file in a subfolder", featured(5, resource("default = \"data/payload.bin\"\n")), ""},
        {"default of verified media",
         featured(8, resource("format = \"psx-disc\"\nsize = 5\nsha256 = \"" + kHello +
                              "\"\ndefault = \"data/payload.bin\"\n")),
         "=resource default must be a safe package-relative file or folder"},
    };
}

// Holds one package folder with the files that accepted texts refer to. Tests go through read or
// accept, which replace only the manifest, so a whole table of texts can run against the same
// payloads.
class Manifests : public ::testing::Test {
protected:
    void SetUp() override {
        dir = work_folder();
        // The package sits one level below the work folder, which leaves room beside it for files
        // that are outside the package yet under the test's control.
        pkg = dir / "pkg";
        // Five bytes, and both facts are used: the digest has to equal kHello, and AcceptedRecords
        // expects the overlay size to be 5.
        write_text(pkg / "data" / "payload.bin", "HELLO");
        write_text(pkg / "patch.vcdiff", "VCD");
    }
    // Reads `text` as pkg/manifest.toml; returns "" when accepted, else the
    // message after the path.
    std::string read(const std::string& text, ModPackage* out = nullptr) {
        // Each call writes to the same path, so a text leaves nothing behind for the next one
        // except the manifest that the next call replaces.
        write_text(pkg / "manifest.toml", text);
        ModPackage p;
        std::string error;
        const bool ok = ModPackageManager::read_manifest(pkg / "manifest.toml", p, &error);
        // The record is handed out before the result is looked at, so after a refusal the caller
        // gets whatever the reader had filled in by then.
        if (out) *out = p;
        if (ok) return "";
        const std::string prefix = (pkg / "manifest.toml").string() + ": ";
        // This has to be EXPECT, because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns a string. rfind with position 0 tests only whether
        // the error starts with the prefix.
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
        // substr throws when its start lies past the end, so the start is capped at the length. An
        // error shorter than the prefix then gives "", which looks like acceptance, but the check
        // above has already recorded a failure.
        return error.substr(std::min(prefix.size(), error.size()));
    }
    // A refusal marks the test as failed without stopping it, and the record is returned all the
    // same.
    ModPackage accept(const std::string& text) {
        ModPackage p;
        EXPECT_EQ(read(text, &p), "");
        return p;
    }
    fs::path dir, pkg;
};

}  // namespace

TEST_F(Manifests, TableOfTextsAndResults) {
    for (const Case& c : cases()) {
        std::string expect = c.expect;
        // The 5 is the length of "{pkg}". Only the first occurrence is replaced, which is enough
        // for a message that names one path. The leading "=" or "~" stays in place for
        // expect_result.
        if (const auto at = expect.find("{pkg}"); at != std::string::npos) expect.replace(at, 5, pkg.string());
        expect_result(read(c.text), expect, c.name);
    }
}

TEST_F(Manifests, AcceptedRecords) {
    // One text covers several defaults at once: a source URL without a name, a dependency without
    // a version, patches without any feature, and prepare given as a number.
    ModPackage p = accept(doc(1, "source_url = \"https://example.org\"\nprepare = 5\n",
                              "[[dependency]]\nid = \"base\"\n" + exe_patch(0x80010000, 1) +
                                  "[[patch]]\ntarget = \"disc\"\noffset = 0\nexpected = \"00\"\nreplace = \"01\"\n"));
    EXPECT_EQ(p.source_name, "Project page");
    // A number in prepare is ignored and leaves the field empty. A string there would be refused
    // in format 1, as the table shows for format 8.
    EXPECT_EQ(p.prepare, "");
    // The folder that holds the manifest, not the path of the manifest itself.
    EXPECT_EQ(p.directory, pkg);
    ASSERT_EQ(p.dependencies.size(), 1u);
    EXPECT_EQ(p.dependencies[0].version, "*");
    ASSERT_EQ(p.features.size(), 1u);
    // A package without [[feature]] tables gets one implicit feature with the id "legacy".
    // Constraints in such a package refer to it by that name.
    EXPECT_TRUE(p.features[0].legacy);
    EXPECT_EQ(p.features[0].id, "legacy");
    ASSERT_EQ(p.patches.size(), 2u);
    // The target name "disc" stands for raw sectors, not for user data.
    EXPECT_EQ(p.patches[1].target, ModPatchTarget::disc_raw);
    // order counts from zero in file order, so the second patch gets 1.
    EXPECT_EQ(p.patches[1].order, 1);

    p = accept(doc(1, "", "[[option]]\nid = \"b\"\nlabel = \"B\"\ntype = \"boolean\"\ndefault = true\n" +
                              int_option("zeta", 0, 3, 0, false) + int_option("alpha", 0, 3, 0, false) +
                              exe_patch(0x80010000, 1) + "when = { zeta = \"1\", alpha = \"2\" }\n"));
    // The bare TOML true is accepted but not taken over as the default: the record holds the text
    // "false".
    EXPECT_EQ(p.options[0].default_value, "false");
    // zeta comes first both in the option list and in the when table, so alpha can only come from
    // sorting the keys. The value has to travel with its key, hence "2" and not "1".
    EXPECT_EQ(p.patches[0].when_option, "alpha");
    EXPECT_EQ(p.patches[0].when_value, "2");

    p = accept(doc(1, "", derived("")));
    ASSERT_EQ(p.derived_discs.size(), 1u);
    // The text names no kind, so this is the default, and the patch path is resolved against the
    // package folder.
    EXPECT_EQ(p.derived_discs[0].kind, "vcdiff");
    EXPECT_EQ(p.derived_discs[0].patch, pkg / "patch.vcdiff");

    // A path with ".." is allowed as long as it ends up inside the package. The stored path is the
    // normalized one, without the detour.
    p = accept(featured(5, overlay("data/../data/payload.bin") + plugin("psx.bezel", "netplay = \"input\"\n"),
                        kDiscTarget));
    ASSERT_EQ(p.overlays.size(), 1u);
    EXPECT_EQ(p.overlays[0].file, pkg / "data" / "payload.bin");
    // The manifest gives no size for an overlay; it is taken from the payload file.
    EXPECT_EQ(p.overlays[0].size, 5u);
    EXPECT_TRUE(p.plugins[0].netplay_input);
}

// A symbolic link inside the package that leads out of it does not pass as a
// package-relative payload or patch, although the name itself is harmless.
TEST_F(Manifests, LinksLeavingThePackageAreRefused) {
    // The outside files hold the same contents as the ones in the package. Checksum and existence
    // checks would pass, so only the test of the resolved path can refuse them.
    write_text(dir / "outside" / "payload.bin", "HELLO");
    write_text(dir / "outside" / "patch.vcdiff", "VCD");
    fs::create_directory_symlink(dir / "outside", pkg / "linked");
    EXPECT_EQ(read(featured(4, overlay("linked/payload.bin"), kDiscTarget)), "overlay file path is unsafe");
    const std::string d = "[[derived_disc]]\npatch = \"linked/patch.vcdiff\"\npatch_sha256 = \"" + kHello +
                          "\"\noutput_size = 1\noutput_sha256 = \"" + kHello + "\"\n";
    EXPECT_EQ(read(doc(1, "", d)), "derived_disc patch path is unsafe");
    // A link that stays inside the package is fine.
    fs::create_directory_symlink(pkg / "data", pkg / "inside");
    // The link resolves to pkg/data/payload.bin, so links as such are not forbidden, only targets
    // outside the package.
    EXPECT_EQ(read(featured(4, overlay("inside/payload.bin"), kDiscTarget)), "");
}

// Oversized and deeply nested files are refused before the parser sees them.
TEST_F(Manifests, OversizedAndDeeplyNestedFiles) {
    // The description alone is 1 << 20 = 1048576 bytes, so the other keys push the file over the
    // limit. Apart from its size the text is a normal manifest.
    EXPECT_EQ(read(doc(1, "description = \"" + std::string(1 << 20, 'x') + "\"\n", "")), "file is larger than 1 MiB");
    // The 200 brackets are balanced, so depth is the only thing wrong with the value. The tests
    // from here on search for a word, leaving the rest of the message open.
    EXPECT_NE(read(doc(1, "deep = " + std::string(200, '[') + std::string(200, ']') + "\n", "")).find("nesting"),
              std::string::npos);
    // The byte 0xff never occurs in UTF-8. The escape must be followed by something other than a
    // hex digit, because C++ would read that digit as part of it.
    EXPECT_NE(read("id = \"\xff\"\n").find("UTF-8"), std::string::npos);
    // A folder in place of the file.
    fs::remove(pkg / "manifest.toml");
    // read cannot be used for this case, since it would first try to write a manifest at this
    // path. The reader is therefore called directly.
    fs::create_directory(pkg / "manifest.toml");
    ModPackage p;
    std::string error;
    EXPECT_FALSE(ModPackageManager::read_manifest(pkg / "manifest.toml", p, &error));
    EXPECT_NE(error.find("file open error"), std::string::npos) << error;
}

TEST(ModOptionValues, IntegerValuesAndConstraints) {
    ModOption o;
    o.type = ModOptionType::integer;
    o.min = -10;
    o.max = 10;
    o.step = 5;
    // The grid is -10, -5, 0, 5, 10. "6" is in range but off the grid, and "15" is on the grid but
    // above max. "05" and "+5" mean a valid number but are not its plain spelling, and values are
    // compared as text.
    for (const auto& [text, valid] : std::vector<std::pair<std::string, bool>>{
             {"-10", true}, {"5", true}, {"05", false}, {"+5", false}, {"6", false}, {"15", false}})
        EXPECT_EQ(valid_option_value(o, text), valid) << text;
    // A step of 0 defines no grid, so even "0", which lies inside the range, is refused.
    o.step = 0;
    EXPECT_FALSE(valid_option_value(o, "0"));

    ModPackage p;
    ModConstraint c;
    c.feature = "f";
    c.options = {"a", "b", "c"};
    std::map<std::string, std::string> values = {{"a", "1"}, {"b", "1"}, {"c", "x"}};
    // values is captured by reference, so the changes made below are seen by later calls. An
    // unknown id would be added with an empty text.
    const auto lookup = [&](const std::string& id) { return values[id]; };
    std::string text;
    EXPECT_FALSE(constraint_satisfied(p, c, lookup, &text));
    EXPECT_EQ(text, "constraint references a non-integer value");
    values["c"] = "0";
    // The values are now 1, 1, 0. Equal neighbours satisfy either direction, so nonincreasing
    // holds; the caller may pass no text pointer.
    c.direction = ModOrderDirection::nonincreasing;
    EXPECT_TRUE(constraint_satisfied(p, c, lookup, nullptr));
    c.direction = ModOrderDirection::nondecreasing;
    EXPECT_FALSE(constraint_satisfied(p, c, lookup, &text));
    // The message names the neighbouring pair that fails: a and b are equal and pass, then b = 1
    // is greater than c = 0.
    EXPECT_EQ(text, "b must be less than or equal to c");
}

// The checked-in example manifests (also the fuzz seeds) are accepted whole.
TEST(ModManifestFixtures, ExamplesAreAccepted) {
    for (const char* name : {"legacy.toml", "features.toml"}) {
        const fs::path dir = work_folder() / name;
        fs::create_directories(dir);
        // Each example gets its own folder under the name manifest.toml. copy_file without an
        // overwrite option throws when the destination already exists, so the folder must not hold
        // a manifest from before.
        fs::copy_file(fixture(std::string("manifests/") + name), dir / "manifest.toml");
        ModPackage p;
        std::string error;
        EXPECT_TRUE(ModPackageManager::read_manifest(dir / "manifest.toml", p, &error)) << error;
        // This also holds for an example without [[feature]] tables, because the reader adds the
        // implicit legacy feature.
        EXPECT_FALSE(p.features.empty());
    }
}
