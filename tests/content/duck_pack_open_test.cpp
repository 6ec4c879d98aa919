// Opening a DuckStation-format pack: the replacement scan, the entry index,
// config.yaml settings and aliases, and the notes.
#include <gtest/gtest.h>

#include <cstring>

#include "content/duck_texture_pack_internal.h"
#include "tests/content/content_test_util.h"

using namespace content_test;

namespace {

// Three 16-bit upload keys that differ in the hash alone. With no palette, the palette hash stays
// 0.
const DuckTextureKey kC16 = make_key(0, 2, 0x1111, 0, 64, 32, 0, 0, 64, 32);
const DuckTextureKey kC16b = make_key(0, 2, 0x2222, 0, 64, 32, 0, 0, 64, 32);
const DuckTextureKey kC16c = make_key(0, 2, 0x3333, 0, 64, 32, 0, 0, 64, 32);

// Helpers that lay out a pack on disk before it is opened. The replacement files hold a single
// byte by default, which suffices because opening indexes names and does not need a decodable
// image.
class DuckPackOpen : public ScratchDir {
protected:
    fs::path repl() const { return dir / "replacements"; }
    void put(const std::string& name, const std::string& bytes = "x") { write_file(repl() / name, bytes); }
    void config(const std::string& text) { write_file(dir / "config.yaml", text); }
    DuckTexturePackInfo info(DuckTexturePack* pack) {
        DuckTexturePackInfo i{};
        duck_texture_pack_get_info(pack, &i);
        return i;
    }
};

}  // namespace

// A pack may be opened by its root or by the replacement folder itself; both have to give the same
// root.
TEST_F(DuckPackOpen, RootsAndFailures) {
    put(key_stem(kC16) + ".png");
    DuckTexturePack* a = open_pack(dir);
    for (const char* name : {"replacements", "Replacements", "REPLACEMENTS"}) {
        fs::path folder = dir / name;
        // The folder is renamed for the other spellings and renamed back at the end of the pass,
        // because the next pass again starts from the lower-case name.
        if (std::strcmp(name, "replacements") != 0) fs::rename(repl(), folder);
        // Joining an empty part leaves a trailing separator on the path, which must not change the
        // root that is found.
        DuckTexturePack* b = open_pack(folder / "");
        ASSERT_TRUE(b);
        EXPECT_EQ(b->root, a->root) << name;
        // The folder keeps the spelling found on disk, while the root is its parent.
        EXPECT_EQ(b->replacements_dir, folder) << name;
        EXPECT_EQ(b->entries.size(), 1u) << name;
        duck_texture_pack_destroy(b);
        if (std::strcmp(name, "replacements") != 0) fs::rename(folder, repl());
    }
    EXPECT_EQ(a->root, dir.string());
    EXPECT_EQ(a->dumps_dir, dir / "dumps");
    duck_texture_pack_destroy(a);

    char error[128] = "";
    // A made-up non-null value shows that a failed create sets the pointer to null. It must not be
    // dereferenced.
    DuckTexturePack* pack = reinterpret_cast<DuckTexturePack*>(1);
    EXPECT_EQ(duck_texture_pack_create("", &pack, error, sizeof error), 0);
    EXPECT_STREQ(error, "texture pack root is unset");
    EXPECT_EQ(pack, nullptr);
    EXPECT_EQ(duck_texture_pack_create(nullptr, &pack, error, sizeof error), 0);
    EXPECT_EQ(duck_texture_pack_create(dir.string().c_str(), nullptr, error, sizeof error), 0);
    write_file(dir / "file", "x");
    EXPECT_EQ(duck_texture_pack_create((dir / "file").string().c_str(), &pack, error, sizeof error), 0);
    EXPECT_STREQ(error, "texture pack root is not a directory");

    // A root that does not exist opens empty and creates nothing.
    pack = open_pack(dir / "missing");
    ASSERT_TRUE(pack);
    // With no folder there is nothing to scan, and that counts as an empty pack, not as an error.
    EXPECT_EQ(info(pack).replacements, 0u);
    duck_texture_pack_destroy(pack);
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(DuckPackOpen, ScanIndexesNamesAndNotesTheRest) {
    put(key_stem(kC16) + ".webp");
    // Written after the .webp file, so the winner follows from the sorted order and not from the
    // order of writing.
    put(key_stem(kC16) + ".png");  // same stem: sorts first, wins
    put("sub/" + key_stem(kC16b) + ".jpg");
    // The stem is a valid name, so this file fails on its format and gets a note of its own.
    put(key_stem(kC16c) + ".bmp");
    put("readme.txt");
    put("texupload-garbage.png");
    put("vram-write-0000.png");
    // An 8-bit page key, for the second index: uploads are found by hash, page parts by geometry
    // first.
    const DuckTextureKey page = make_key(1, 1, 0x44, 0x55, 128, 256, 16, 0, 32, 32, 0, 255);
    put(key_stem(page) + ".png");
    DuckTexturePack* pack = open_pack(dir);
    ASSERT_TRUE(pack);
    const DuckTexturePackInfo i = info(pack);
    // The two files of one stem share an entry, so the three entries are that one, the .jpg in the
    // subfolder and the page part.
    EXPECT_EQ(i.replacements, 3u);
    EXPECT_EQ(i.ambiguous, 1u);
    // Four files give no entry but three are counted: readme.txt is passed over without a note.
    EXPECT_EQ(i.ignored, 3u);
    EXPECT_STREQ(i.notes,
                 "unsupported replacement image format; invalid or unsupported replacement filename; invalid or "
                 "unsupported replacement filename");
    // The names map leads from a stem to the position in entries.
    const auto& first = pack->entries[pack->names.at(key_stem(kC16))];
    EXPECT_TRUE(first.ambiguous);
    EXPECT_EQ(fs::path(first.path).extension(), ".png");
    EXPECT_EQ(pack->upload_index[2].at(0x2222).size(), 1u);
    // Offset x, offset y, width and height are packed 16 bits each, from the top down. Parts of
    // equal geometry share a slot, so the hash of a page region can be looked up among all of
    // them.
    const uint64_t geometry = 16ull << 48 | 0ull << 32 | 32ull << 16 | 32;
    EXPECT_EQ(pack->page_index[1].at(geometry).by_hash.at(0x44).size(), 1u);
    EXPECT_EQ(pack->page_index[1].at(geometry).width, 32u);
    duck_texture_pack_destroy(pack);
}

TEST_F(DuckPackOpen, NestingLinksAndLimits) {
    fs::path deep = repl();
    // Sixteen nested folders put the file one level too deep, so it is left out with a note while
    // the rest of the scan goes on.
    for (int i = 0; i < 16; ++i) deep /= "d";
    write_file(deep / (key_stem(kC16) + ".png"), "x");  // depth 16
    write_file(repl() / "outside" / (key_stem(kC16b) + ".png"), "x");
    fs::create_directories(dir / "elsewhere");
    write_file(dir / "elsewhere" / (key_stem(kC16c) + ".png"), "x");
    // The link points to a valid name outside the pack. It is skipped without a note, as the notes
    // below show.
    fs::create_directory_symlink(dir / "elsewhere", repl() / "link");
    DuckTexturePack* pack = open_pack(dir);
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->entries.size(), 1u) << "the folder link is not entered";
    EXPECT_EQ(std::string(pack->notes), "replacement nesting exceeds 16 levels");
    duck_texture_pack_destroy(pack);

    // Lowered limits stand for the program's 262144 files and 1048576 entries.
    fs::remove_all(repl());
    put(key_stem(kC16) + ".png");
    put(key_stem(kC16b) + ".png");
    put(key_stem(kC16c) + ".png");
    char error[128] = "";
    struct Case {
        // A zero leaves that limit at its usual value. Reaching a limit is allowed and passing it
        // fails: three files open under a limit of 3 and fail under 2.
        uint64_t entries, files;
        const char* error;
    } cases[] = {
        {0, 3, nullptr},
        {0, 2, "texture replacement file limit (2) exceeded"},
        {3, 0, nullptr},
        {2, 0, "texture replacement directory scan limit exceeded"},
    };
    for (const Case& c : cases) {
        duck_pack::set_scan_limits_for_test(c.entries, c.files);
        DuckTexturePack* p = nullptr;
        const int ok = duck_texture_pack_create(dir.string().c_str(), &p, error, sizeof error);
        EXPECT_EQ(ok, c.error ? 0 : 1) << c.entries << " " << c.files;
        if (c.error) {
            EXPECT_STREQ(error, c.error);
        }
        duck_texture_pack_destroy(p);
    }
    // The entry limit also holds for an entry that comes from an alias.
    duck_pack::set_scan_limits_for_test(0, 3);
    // target.png is no texture name and takes no place in the count. The three named files fill
    // the limit, and the alias would be the fourth entry.
    fs::rename(repl() / (key_stem(kC16c) + ".png"), repl() / "target.png");
    put(key_stem(kC16c) + ".jpeg");
    config("Aliases:\n  " + key_stem(make_key(0, 2, 0x4444, 0, 64, 32, 0, 0, 64, 32)) + ": target.png\n");
    DuckTexturePack* p = nullptr;
    EXPECT_EQ(duck_texture_pack_create(dir.string().c_str(), &p, error, sizeof error), 0);
    EXPECT_STREQ(error, "texture replacement entry limit (3) exceeded");
    // The limits outlive the pack, so they are put back for the tests that follow.
    duck_pack::set_scan_limits_for_test(0, 0);
}

// One file mixes valid and invalid values, so that a bad line is seen to cost its own setting and
// nothing else.
TEST_F(DuckPackOpen, ConfigSettings) {
    config("# settings\n"
           "MaxVRAMWriteSplits: 3\n"
           "MaxVRAMWriteCoalesceWidth: \"65535\"\n"
           "MaxVRAMWriteCoalesceHeight: 65536\n"
           "DumpTextureWidthThreshold: -1\n"
           "DumpTexturePages: yes\n"
           "DumpFullTexturePages: ON   # trailing comment\n"
           "DumpVRAMWriteForceAlphaChannel: 0\n"
           "DumpC16Textures: 'true'\n"
           "ReducePaletteRange: Off\n"
           "ConvertCopiesToWrites: maybe\n"
           "ReplacementScaleLinearFilter: 1\n"
           "MaxHashCacheEntries: 100000\n"
           "MaxHashCacheVRAMUsageMB: 0\n"
           "MaxReplacementCacheVRAMUsage: 4294967296\n"
           "maxhashcacheentries: 5\n"
           "DumpTextureHeightThreshold: [1, 2]\n"
           "Unknown:\n"
           "  child: 1\n");
    DuckTexturePack* pack = open_pack(dir);
    ASSERT_TRUE(pack);
    DuckTexturePackConfig c{};
    duck_texture_pack_get_config(pack, &c);
    EXPECT_EQ(c.max_vram_write_splits, 3);
    EXPECT_EQ(c.max_vram_write_coalesce_width, 65535);
    // 65536 is one past the largest accepted value of 65535; the setting stays at its default of
    // 0.
    EXPECT_EQ(c.max_vram_write_coalesce_height, 0);
    // A negative number is refused, and so is the list given for the height; both thresholds keep
    // 16.
    EXPECT_EQ(c.dump_texture_width_threshold, 16);
    EXPECT_EQ(c.dump_texture_height_threshold, 16);
    EXPECT_EQ(c.dump_texture_pages, 1);
    EXPECT_EQ(c.dump_full_texture_pages, 1);
    EXPECT_EQ(c.dump_vram_write_force_alpha_channel, 0);
    // Quotes around a value do not change how it is read.
    EXPECT_EQ(c.dump_c16_textures, 1);
    EXPECT_EQ(c.reduce_palette_range, 0);
    EXPECT_EQ(c.convert_copies_to_writes, 0);
    EXPECT_EQ(duck_texture_pack_linear_filter(pack), 1);
    // The entry count of 100000 comes out as 4096 without a note, while other values out of range
    // are noted.
    EXPECT_EQ(pack->rect_hash_limit, 4096u);
    // Zero is a valid limit and is kept; it does not fall back to a default.
    EXPECT_EQ(pack->snapshot_budget, 0u);
    EXPECT_EQ(pack->worker.decode_budget, 67108864u) << "a value over 32 bits is refused";
    // The notes follow the order of the file. The lower-case maxhashcacheentries is unknown
    // because keys are matched with their case.
    EXPECT_EQ(std::string(pack->notes),
              "invalid config.yaml integer: MaxVRAMWriteCoalesceHeight; "
              "invalid config.yaml integer: DumpTextureWidthThreshold; "
              "invalid config.yaml boolean: ConvertCopiesToWrites; "
              "invalid config.yaml cache limit: MaxReplacementCacheVRAMUsage; "
              "unsupported config.yaml option: maxhashcacheentries; "
              "invalid config.yaml integer: DumpTextureHeightThreshold; "
              "unsupported config.yaml option: Unknown; "
              "unsupported nested config.yaml option: child");
    duck_texture_pack_destroy(pack);

    // The default of ReducePaletteRange is true, so a false result proves that the line was read.
    // A syntax error drops the whole file, even valid lines before it. An overlong line is noted
    // but leaves the other settings in force: "# " with 4094 characters makes 4096 and passes, "#"
    // with 4096 makes 4097 and does not.
    struct Case {
        std::string text;
        const char* notes;
        bool reduce;
    } cases[] = {
        {"ReducePaletteRange: maybe\n", "invalid config.yaml boolean: ReducePaletteRange", true},
        {"ReducePaletteRange: false\nReducePaletteRange: true\n", "", true},  // a later duplicate wins
        {"ReducePaletteRange: [false\n", "unsupported config.yaml syntax", true},
        {"- ReducePaletteRange: false\n", "unsupported config.yaml syntax", true},
        {"ReducePaletteRange: false\n" + std::string(200, '[') + "\n", "unsupported config.yaml syntax", true},
        {"ReducePaletteRange: false\n# " + std::string(4094, 'x') + "\n", "", false},
        {"ReducePaletteRange: false\n#" + std::string(4096, 'x') + "\n", "oversized config.yaml line", false},
        {"ReducePaletteRange: false\nX: " + std::string(4094, 'y'), "oversized config.yaml line", false},
        {"", "", true},
        {"# only a comment\n", "", true},
    };
    // The config file is replaced on each pass and read by a newly opened pack, so no setting
    // carries over.
    for (const Case& k : cases) {
        config(k.text);
        DuckTexturePack* p = open_pack(dir);
        ASSERT_TRUE(p);
        EXPECT_EQ(std::string(p->notes), k.notes) << k.text.substr(0, 60);
        EXPECT_EQ(p->reduce_palette_range, k.reduce) << k.text.substr(0, 60);
        duck_texture_pack_destroy(p);
    }
}

TEST_F(DuckPackOpen, ConfigSizeLimit) {
    for (size_t size : {size_t{1048576}, size_t{1048577}}) {
        std::string text = "ReducePaletteRange: false\n";
        // Newlines fill the file to the exact size without adding settings or long lines.
        text += std::string(size - text.size(), '\n');
        config(text);
        DuckTexturePack* p = open_pack(dir);
        ASSERT_TRUE(p);
        if (size == 1048576) {
            EXPECT_FALSE(p->reduce_palette_range) << "exactly 1 MiB is read";
            EXPECT_EQ(std::string(p->notes), "");
        } else {
            // One byte more and none of the file is used, so the setting on its first line does
            // not take effect.
            EXPECT_TRUE(p->reduce_palette_range);
            EXPECT_EQ(std::string(p->notes), "config.yaml exceeds 1 MiB");
        }
        duck_texture_pack_destroy(p);
    }
}

TEST_F(DuckPackOpen, Aliases) {
    put(key_stem(kC16) + ".png");
    // Its name is no texture name, so it gives no entry by itself and can be reached through
    // aliases alone.
    put("art/shared.webp");
    put("art/notes.txt");
    fs::create_directories(dir / "outside");
    write_file(dir / "outside" / "x.png", "x");
    // The link lies inside the folder but its target does not, so a check of the written path
    // alone would let it through.
    fs::create_symlink(dir / "outside" / "x.png", repl() / "escape.png");
    const auto alias = [](uint64_t hash) { return key_stem(make_key(0, 2, hash, 0, 64, 32, 0, 0, 64, 32)); };
    // The lines cover, in turn, accepted spellings of a path, paths that leave the folder,
    // unusable targets and keys, a name already taken by a file, and values that are not a
    // single-line path.
    config("Aliases:\n"
           "  " + alias(0xA1) + ".png: art/shared.webp\n"
           "  " + alias(0xA2) + ": >\n"
           "   art/shared.webp\n"
           "  " + alias(0xA3) + ": |\n"
           "    art/shared.webp\n"
           "  " + alias(0xA4) + ": ../outside/x.png\n"
           "  " + alias(0xA5) + ": " + (dir / "outside" / "x.png").string() + "\n"
           "  " + alias(0xA6) + ": art/missing.png\n"
           "  " + alias(0xA7) + ": art/notes.txt\n"
           "  not-a-name: art/shared.webp\n"
           "  " + key_stem(kC16) + ": art/shared.webp\n"
           "  " + alias(0xA8) + ": escape.png\n"
           "  " + alias(0xA9) + ": [a, b]\n"
           "  " + alias(0xAA) + ": \"art/shared.webp\\nsecond\"\n"
           "  " + alias(0xAB) + ": \"art\\x2Fshared.webp\"\n"
           "ReducePaletteRange: false\n");
    DuckTexturePack* pack = open_pack(dir);
    ASSERT_TRUE(pack);
    // The alias for the name of a real file adds no note, so eight notes stand for the eight
    // refused lines, in file order.
    EXPECT_EQ(std::string(pack->notes),
              "unsupported alias path; unsupported alias path; alias target missing; unsupported alias path; "
              "invalid alias key; unsupported alias path; unsupported alias block; unsupported alias block");
    EXPECT_FALSE(pack->reduce_palette_range) << "the alias block ends at the next top-level key";
    // Folded (>) and literal (|) block values are paths like plain ones.
    for (uint64_t hash : {0xA1ull, 0xA2ull, 0xA3ull, 0xABull}) {
        // The extension on the key of the first alias is dropped, as the lookup goes by the stem.
        // The last one shows that YAML escapes are resolved: \x2F is the slash.
        ASSERT_TRUE(pack->names.count(alias(hash))) << std::hex << hash;
        EXPECT_EQ(pack->entries[pack->names.at(alias(hash))].path, (repl() / "art/shared.webp").string());
    }
    EXPECT_EQ(pack->entries[pack->names.at(key_stem(kC16))].path, (repl() / (key_stem(kC16) + ".png")).string())
        << "a real file wins over an alias of the same name";
    // An alias for a name that has a file is set aside; it does not count as a second candidate.
    EXPECT_FALSE(pack->entries[pack->names.at(key_stem(kC16))].ambiguous);
    // One real file and four accepted aliases.
    EXPECT_EQ(pack->entries.size(), 5u);
    duck_texture_pack_destroy(pack);
}

TEST_F(DuckPackOpen, NotesKeepCountingPastTheTextLimit) {
    std::string text;
    // Each note takes about 49 characters, so the text passes the limit after some 43 of the 200
    // options, while the count has to go on to the end.
    for (int i = 0; i < 200; ++i) text += "UnknownOption" + std::to_string(i) + ": 1\n";
    config(text);
    DuckTexturePack* pack = open_pack(dir);
    ASSERT_TRUE(pack);
    DuckTexturePackInfo i{};
    duck_texture_pack_get_info(pack, &i);
    EXPECT_EQ(i.ignored, 200u);
    const size_t length = std::strlen(i.notes);
    // The note that crosses the limit is kept whole, so the length may exceed 2047 by at most one
    // note and its separator.
    EXPECT_GT(length, 2047u);
    const size_t last = std::string("; unsupported config.yaml option: UnknownOption199").size();
    EXPECT_LE(length, 2047u + last) << "the text stops once it passed 2047 characters";
    duck_texture_pack_destroy(pack);
}

TEST_F(DuckPackOpen, RepeatedYamlAliasesAreWalkedWithinABound) {
    // One mapping of 1000 keys, repeated 200 times by YAML aliases: 200,000 nodes
    // from a file of a few kilobytes.
    std::string text = "Base: &m\n";
    for (int i = 0; i < 1000; ++i) text += "  k" + std::to_string(i) + ": 1\n";
    for (int i = 0; i < 200; ++i) text += "Copy" + std::to_string(i) + ": *m\n";
    text += "Aliases: &a\n";
    for (int i = 0; i < 1000; ++i) text += "  bad" + std::to_string(i) + ": x.png\n";
    // The same key is repeated on purpose: each repeat offers its 1000 bad names for another walk.
    for (int i = 0; i < 200; ++i) text += "Aliases: *a\n";
    config(text);
    DuckTexturePack* pack = open_pack(dir);
    ASSERT_TRUE(pack);
    DuckTexturePackInfo i{};
    duck_texture_pack_get_info(pack, &i);
    EXPECT_GE(i.ignored, 65536u);
    // The 201 are the unknown top-level keys, Base and the 200 copies. The nodes below them and
    // below Aliases share one bound of 65536, where a full walk would visit about 402,000.
    EXPECT_LE(i.ignored, 201u + 65536u);
    duck_texture_pack_destroy(pack);
}
