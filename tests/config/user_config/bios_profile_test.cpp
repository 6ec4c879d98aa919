/*
 * Tests load_bios_config against real files, since it takes a path and has to locate the project
 * root and the ROM image itself. Each test owns a Profile, a temporary project in which a profile
 * is written, loaded and, if needed, overwritten and loaded again. The full case pins stored
 * values and defaults, and the others cover the [game] spelling and the refusals.
 */
#include <gtest/gtest.h>

#include "config/bios/bios_profile.h"
#include "config/common/test_support.h"

using namespace QuillomarV4;
using cfgtest::TempDir;

namespace {

// Ends inside [program], so a test can append more keys such as id to that table before opening
// another. Addresses are hex strings without 0x.
const char* kProgram =
    "[program]\nname = \"OpenBIOS\"\nrom = \"bios/IMAGE.BIN\"\nload_address = \"BFC00000\"\ntext_size = \"80000\"\n";
const char* kRecompiler = "[recompiler]\nseeds = \"seeds.txt\"\n";

class Profile {
public:
    // Marks the directory as a project root. The profile lives one level down in profiles/, and
    // FullProfile expects project_root to be this directory, so the search has to climb.
    Profile() { cfgtest::write_file(dir_ / ".git" / "HEAD", ""); }
    void write(const std::string& text) const { cfgtest::write_file(file(), text); }
    std::filesystem::path file() const { return dir_ / "profiles" / "bios.toml"; }
    BiosConfig load() const { return load_bios_config(file()); }
    std::string error() const { return cfgtest::error_of([&] { load(); }); }
    // For errors that start with the profile's path. Hex field, missing file and syntax errors
    // have other forms and are spelled out where they are tested.
    std::string msg(const std::string& rest) const { return file().string() + ": " + rest; }
    const std::filesystem::path& root() const { return dir_.path(); }

private:
    TempDir dir_;
};

}  // namespace

TEST(BiosProfile, FullProfile) {
    Profile p;
    // The profile names bios/IMAGE.BIN, which is never created. Only this file exists, so rom_path
    // can match it only through the fallback search.
    cfgtest::write_file(p.root() / "bios" / "scph-image.bin", "x");
    p.write(std::string(kProgram) +
            "id = \"ob\"\n[program.image]\nsha256 = \"AbC\"\nredistributable = true\n" + kRecompiler +
            "[[recompiler.bios_vectors]]\nram_addr = \"A0\"\nindex_reg = 9\ntable_rom_addr = \"BFC10000\"\ntable_count = 4294967297\n"
            "[[recompiler.bios_aliases]]\nram_addr = \"1\"\ntarget_key = \"2\"\n"
            "[recompiler.address_model]\nnormalize_mask = \"0x1fffffff\"\n"
            "[[recompiler.address_model.copy]]\nname = \"kernel\"\nrom_lo = \"1\"\nrom_hi = \"2\"\nram_lo = \"3\"\n"
            "runtime_base = \"4\"\ndispatch_key = \"ram\"\nkernel_bless = true\n"
            "[[recompiler.install_slots]]\nram_addr = \"80\"\n"
            "[[recompiler.install_slots]]\nram_addr = \"90\"\nlen = \"20\"\nresume = \"none\"\n"
            "[recompiler.runtime_exports]\nshell_entry_phys = \"1FC06000\"\n");
    const BiosConfig c = p.load();
    EXPECT_EQ(c.project_root, p.root());
    EXPECT_EQ(c.rom_path, p.root() / "bios" / "scph-image.bin");  // found by its model token
    // No entry point is given, so the load address serves as one.
    EXPECT_EQ(c.entry_pc, 0xBFC00000u);
    EXPECT_EQ(c.image_sha256, "AbC");
    EXPECT_TRUE(c.image_redistributable);
    EXPECT_EQ(c.out_dir, p.root() / "generated");
    EXPECT_TRUE(c.strict);
    // The stem comes from the rom field as written, not from the file that was found, so output
    // names do not depend on a user's image name.
    EXPECT_EQ(c.out_stem, "IMAGE");
    ASSERT_EQ(c.bios_vectors.size(), 1u);
    // 4294967297 is 2^32 + 1, which leaves 1.
    EXPECT_EQ(c.bios_vectors[0].table_count, 1u);  // low 32 bits
    EXPECT_EQ(c.bios_vectors[0].table_ram_addr, 0u);
    ASSERT_EQ(c.address_copies.size(), 1u);
    EXPECT_TRUE(c.address_copies[0].dispatch_ram && c.address_copies[0].kernel_bless);
    ASSERT_EQ(c.install_slots.size(), 2u);
    // The first slot gives just ram_addr and so shows both defaults, a length of 0x10 and jalr.
    // The second overrides them.
    EXPECT_EQ(c.install_slots[0].len, 0x10u);
    EXPECT_EQ(c.install_slots[0].resume, BiosSlotResume::jalr);
    EXPECT_EQ(c.install_slots[1].resume, BiosSlotResume::none);
    EXPECT_EQ(c.shell_entry_phys, 0x1FC06000u);
    // An export left out reads as 0.
    EXPECT_EQ(c.deliver_event_ret, 0u);
}

TEST(BiosProfile, GameSpellingAndDefaults) {
    Profile p;
    // [game] stands in for [program], but the error still names program.load_address, so the
    // message does not follow the spelling used.
    p.write("[game]\nname = \"x\"\nrom = \"r.bin\"\nexe = \"e.exe\"\nload_address = \"zz\"\ntext_size = \"1\"\n" +
            std::string(kRecompiler));
    EXPECT_EQ(p.error(), "config field 'program.load_address': expected hex string, got 'zz' (stoul: no conversion)");
    p.write("[game]\nname = \"x\"\nrom = \"r.bin\"\nexe = \"e.exe\"\nload_address = \"10\"\ntext_size = \"1\"\n" +
            std::string(kRecompiler) + "[recompiler.address_model]\n");
    // With both rom and exe present, rom wins: the stem is "r", not "e". An empty
    // [recompiler.address_model] is accepted, and "10" is read as hex.
    const BiosConfig c = p.load();
    EXPECT_EQ(c.out_stem, "r");
    EXPECT_EQ(c.entry_pc, 0x10u);
}

TEST(BiosProfile, Refusals) {
    Profile p;
    // Has to run before the first write, while the profile file does not exist yet.
    EXPECT_EQ(p.error(), "config file not found: " + p.file().string());
    const std::string prog = kProgram, rec = kRecompiler;
    struct Case { std::string doc; std::string message; };
    // Most rows add or remove one thing from a valid profile. The [runtime] row is otherwise
    // complete, so the block itself is what gets refused. The \x bytes are the UTF-8 form of an em
    // dash. In the last rows "RAM" fails because dispatch_key is case-sensitive, and the slot is
    // identified by its address as eight hex digits.
    const Case cases[] = {
        {"[runtime]\n" + prog + rec,
         p.msg("a BIOS profile has no [runtime] block \xE2\x80\x94 it describes an image, not a preference. Runtime "
               "options belong in game.toml / settings.toml. (The BIOS-dependent HLE gating is expressed by "
               "[recompiler.runtime_exports]: shell_entry_phys enables the boot-skip, deliver_event_ret enables the "
               "kernel-call HLE tier.)")},
        {rec, p.msg("missing [program] (or [game]) block")},
        {"[game]\nname = \"x\"\n" + rec, p.msg("[program] missing 'rom' or 'exe' field")},
        {prog, p.msg("missing [recompiler] block")},
        {prog + "[recompiler]\nout_dir = \"o\"\n", p.msg("[recompiler] missing 'seeds' field")},
        {prog + rec + "[recompiler.address_model]\nnormalize_mask = \"1FFFFFFE\"\n",
         p.msg("address_model.normalize_mask must be 0x1FFFFFFF")},
        {prog + rec + "[[recompiler.address_model.copy]]\nname = \"k\"\nrom_lo = \"1\"\nrom_hi = \"2\"\nram_lo = \"3\"\n"
                      "runtime_base = \"4\"\ndispatch_key = \"RAM\"\n",
         p.msg("address_model.copy 'k': dispatch_key must be \"ram\" or \"rom\", got 'RAM'")},
        {prog + rec + "[[recompiler.install_slots]]\nram_addr = \"80\"\nresume = \"jump\"\n",
         p.msg("install_slots 0x00000080: resume must be \"jalr\", \"fallthrough\" or \"none\", got 'jump'")},
    };
    for (const Case& c : cases) {
        p.write(c.doc);
        EXPECT_EQ(p.error(), c.message) << c.doc;
    }
    // table_count is required, whereas table_ram_addr may be left out and reads as 0.
    p.write(prog + rec + "[[recompiler.bios_vectors]]\nram_addr = \"A0\"\nindex_reg = 9\ntable_rom_addr = \"1\"\n");
    EXPECT_TRUE(cfgtest::has_text(p.error(), "\"table_count\" not found"));
    // The header is never closed, so parsing fails before any block is examined. Just the prefix
    // is compared, as the rest comes from the TOML parser.
    p.write(prog + "[recompiler\n");
    EXPECT_TRUE(cfgtest::starts_with(p.error(), "TOML syntax error in " + p.file().string() + ": "));
}
