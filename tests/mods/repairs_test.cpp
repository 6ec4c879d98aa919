// Faults of the mod packages and runtime found by review: a package installed
// from an archive and resolved in the same run, one payload file named by many
// overlays, disc_raw patches on images without raw sectors, and the refusal
// of a launch shown in a windowed run.
#include <zip.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "launcher_test_util.h"
#include "mod_test_util.h"
#include "mods/manifest_values.h"
#include "mods/package_manager.h"
#include "mods/psx_mod.h"
#include "mods/runtime/runtime_state.h"
#include "platform/checksum.h"

using namespace QuillomarV4;
using namespace mod_test;

namespace {

using Files = std::map<std::string, std::string>;

// A ZIP archive of the files (name -> bytes), deflated.
void write_zip(const fs::path& path, const Files& files) {
    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr) << code;
    for (const auto& [name, bytes] : files) {
        zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        ASSERT_NE(src, nullptr);
        ASSERT_GE(zip_file_add(za, name.c_str(), src, ZIP_FL_OVERWRITE), 0) << zip_strerror(za);
    }
    ASSERT_EQ(zip_close(za), 0) << zip_strerror(za);
}

std::string sha256_hex(const std::string& bytes) {
    return fingerprint_bytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

const std::string kDisc(64, 'd');

// A feature-style package whose one feature, on by default, lays the payload
// file over the disc `copies` times.
std::string overlay_manifest(const std::string& id, const std::string& payload, int copies) {
    std::string t = "format_version = 9\nid = \"" + id + "\"\nversion = \"1.0.0\"\nname = \"Overlays\"\n\n"
                    "[[target]]\ngame_id = \"*\"\ndisc_sha256 = \"" + kDisc + "\"\n\n"
                    "[[feature]]\nid = \"f\"\nname = \"F\"\ndefault_enabled = true\n";
    const std::string sha256 = sha256_hex(payload);
    for (int i = 0; i < copies; ++i)
        t += "\n[[overlay]]\nfeature = \"f\"\ntarget = \"disc_user\"\noffset = " + std::to_string(4096 * i) +
             "\nfile = \"data/payload.bin\"\nsha256 = \"" + sha256 + "\"\n";
    return t;
}

}  // namespace

// The record of a freshly installed package names the published files, so the
// same manager resolves it without a scan in between.
TEST(ModRepairs, PackageInstalledFromAnArchiveResolvesInTheSameRun) {
    const fs::path dir = work_folder();
    const fs::path root = dir / "mods";
    const std::string payload = "PAYLOAD";
    write_zip(dir / "overlay.zip",
              {{"manifest.toml", overlay_manifest("ovl", payload, 1)}, {"data/payload.bin", payload}});
    const std::string patch = "not really a VCDIFF";
    write_zip(dir / "derived.zip",
              {{"manifest.toml", "format_version = 2\nid = \"dd\"\nversion = \"2.0.0\"\nname = \"Derived\"\n\n"
                                 "[[target]]\ngame_id = \"*\"\n\n[[derived_disc]]\npatch = \"patches/d.vcdiff\"\n"
                                 "patch_sha256 = \"" + sha256_hex(patch) + "\"\noutput_size = 4096\n"
                                 "output_sha256 = \"" + std::string(64, 'e') + "\"\n"},
               {"patches/d.vcdiff", patch}});

    ModPackageManager m(root);
    std::string error;
    ASSERT_TRUE(m.install_archive(dir / "overlay.zip", nullptr, nullptr, &error)) << error;
    ASSERT_TRUE(m.install_archive(dir / "derived.zip", nullptr, nullptr, &error)) << error;
    ASSERT_TRUE(m.set_enabled("dd", true, &error)) << error;
    const fs::path installed = root / "installed";
    EXPECT_EQ(m.packages["ovl"]["1.0.0"].overlays.at(0).file, installed / "ovl" / "1.0.0" / "data" / "payload.bin");

    const ModResolution r = m.resolve("GAME", "", kDisc, false);
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    ASSERT_EQ(r.overlays.size(), 1u);
    ASSERT_TRUE(r.overlays[0].payload);
    EXPECT_EQ(std::string(r.overlays[0].payload->begin(), r.overlays[0].payload->end()), payload);
    ASSERT_EQ(r.derived_discs.size(), 1u);
    EXPECT_EQ(r.derived_discs[0].patch, installed / "dd" / "2.0.0" / "patches" / "d.vcdiff");
    EXPECT_TRUE(fs::is_regular_file(r.derived_discs[0].patch));
    EXPECT_TRUE(fs::is_empty(root / ".staging"));
}

// A package whose overlays add up to more than 256 MiB is refused by name
// (here 1,000 overlays over one 1 MiB file, a ZIP of a few kilobytes); two
// overlays of one file share one buffer in the plan.
TEST(ModRepairs, OverlaysOfOnePayloadFileAreHeldToALimitAndShareABuffer) {
    const fs::path dir = work_folder();
    const fs::path root = dir / "mods";
    const std::string mib(1 << 20, 'Z');
    write_zip(dir / "many.zip", {{"manifest.toml", overlay_manifest("many", mib, 1000)}, {"data/payload.bin", mib}});
    ASSERT_LT(fs::file_size(dir / "many.zip"), 64u * 1024);
    ModPackageManager m(root);
    std::string error;
    EXPECT_FALSE(m.install_archive(dir / "many.zip", nullptr, nullptr, &error));
    EXPECT_NE(error.find("overlay payloads of package many exceed the size limit"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(root / "installed" / "many"));
    EXPECT_TRUE(m.packages.empty());

    // 256 overlays of 1 MiB are exactly at the limit and accepted.
    write_text(root / "installed" / "many" / "1.0.0" / "data" / "payload.bin", mib);
    write_text(root / "installed" / "many" / "1.0.0" / "manifest.toml", overlay_manifest("many", mib, 256));
    write_text(root / "installed" / "two" / "1.0.0" / "manifest.toml", overlay_manifest("two", "TWICE", 2));
    write_text(root / "installed" / "two" / "1.0.0" / "data" / "payload.bin", "TWICE");
    ModPackageManager both(root);
    ASSERT_TRUE(both.scan(&error)) << error;
    EXPECT_TRUE(both.ignored_manifests.empty()) << both.ignored_manifests[0];
    ASSERT_TRUE(both.set_feature_enabled("many", "f", false, &error)) << error;
    const ModResolution r = both.resolve("GAME", "", kDisc, false);
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    ASSERT_EQ(r.overlays.size(), 2u);
    ASSERT_TRUE(r.overlays[0].payload);
    EXPECT_EQ(r.overlays[0].payload.get(), r.overlays[1].payload.get());
    EXPECT_EQ(r.overlays[0].payload.use_count(), 2);
    EXPECT_EQ(r.overlays[1].offset, 4096u);
    EXPECT_EQ(std::string(r.overlays[1].payload->begin(), r.overlays[1].payload->end()), "TWICE");
}

// One disc_raw write over the demo's volume descriptor ("CD001" at byte 1 of
// the user data of sector 16): its guard holds on the raw BIN/CUE image; an
// ISO image has no raw sectors, which the refusal says.
TEST(ModRepairs, DiscRawPatchesNeedARawImage) {
    const fs::path dir = work_folder();
    const fs::path root = dir / "mods";
    const uint64_t address = 16 * 2352 + 24 + 1;
    write_text(root / "installed" / "raw" / "1.0.0" / "manifest.toml",
               "format_version = 9\nid = \"raw\"\nversion = \"1.0.0\"\nname = \"Raw\"\n\n[[target]]\ngame_id = \"*\"\n\n"
               "[[feature]]\nid = \"f\"\nname = \"F\"\ndefault_enabled = true\n\n"
               "[[patch]]\nfeature = \"f\"\ntarget = \"disc_raw\"\noffset = " + std::to_string(address) +
                   "\nexpected = \"43 44 30 30 31\"\nreplace = \"43 44 30 30 32\"\n");
    std::string error;
    ASSERT_TRUE(mod_runtime_initialize(root, "GAME", 0x80010000, "", &error)) << error;
    const fs::path demo = ZENDREL_DEMO_DIR;
    ASSERT_TRUE(mod_runtime_commit(demo / "zendrel-demo.cue", &error, true)) << error;
    ASSERT_EQ(state().committed_plan.writes.size(), 1u);
    EXPECT_EQ(state().raw_write_index.count(16), 1u);

    const fs::path iso = demo / "zendrel-demo.iso";
    EXPECT_FALSE(mod_runtime_commit(iso, &error, true));
    EXPECT_EQ(error, "disc_raw patches need a raw 2352-byte image: " + iso.string());
    EXPECT_EQ(state().raw_write_index.count(16), 1u) << "the plan of the .cue stays";
}

// A launch refused because of the selected mods (a value the package no
// longer accepts) ends with the refusal's one line on stderr and, in a
// windowed run, its warning box; a hidden window shows no box.
TEST(ModRepairs, RefusedLaunchIsShownInABoxInAWindowedRun) {
    namespace lt = launcher_test;
    const fs::path folder = lt::work_folder();
    lt::write_text(folder / ".gitignore", "");
    lt::write_text(folder / "game.toml", "[game]\nname = \"Road Game\"\nexe = \"game.exe\"\nload_address = "
                                         "\"0x80010000\"\nentry_pc = \"0x80010000\"\ntext_size = \"0x800\"\n"
                                         "stack_base = \"0x801FFFF0\"\n[recompiler]\nseeds = \"s.txt\"\n");
    const fs::path iso = lt::make_iso(folder, "disc", {{"README.TXT", lt::Bytes(10, 'x')}});
    lt::write_text(folder / "mods" / "installed" / "lvl" / "1.0.0" / "manifest.toml",
                   "format_version = 9\nid = \"lvl\"\nversion = \"1.0.0\"\nname = \"Level\"\n\n[[target]]\n"
                   "game_id = \"*\"\n\n[[feature]]\nid = \"f\"\nname = \"F\"\ndefault_enabled = true\n\n"
                   "[[option]]\nfeature = \"f\"\nid = \"level\"\nlabel = \"Level\"\ntype = \"integer\"\nmin = 0\n"
                   "max = 9\ndefault = 1\n");
    lt::write_text(folder / "mods" / "state.toml",
                   "format_version = 2\n\n[[package]]\nid = \"lvl\"\n\n[[feature]]\npackage_id = \"lvl\"\n"
                   "id = \"f\"\nenabled = true\n[feature.values]\nlevel = \"12\"\n");
    const std::string line = "quillomar: cannot launch with selected mods: lvl/f: invalid value for level\n";

    lt::RunResult r = lt::run_probe(folder, {"--disc", iso.string()});
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_EQ(lt::count(r.output, line), 1u) << r.output;
    EXPECT_EQ(r.boxes, "box 32 [Selected Mods Refused]\nThe program ends: it cannot launch with selected mods: lvl/f: "
                       "invalid value for level.\n--\n")
        << r.output;

    r = lt::run_probe(folder, {"--hidden-window", "--disc", iso.string()});
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_EQ(lt::count(r.output, line), 1u) << r.output;
    EXPECT_EQ(r.boxes, "");
}
