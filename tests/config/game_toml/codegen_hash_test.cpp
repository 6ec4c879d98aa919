/*
 * Pins the hash that overlay_codegen_config_hash gives a GameConfig. Fixed values hold the result
 * still, while reference_hash rebuilds the same byte stream by hand so that both sides can be
 * compared for the screen-size lists. The other tests change one field of an otherwise empty
 * record and ask whether the hash moves, which shows what is sorted, deduplicated, normalised or
 * left out. A change to the stream's labels, their order or their widths breaks the fixed values.
 */
#include <gtest/gtest.h>

#include "config/game_toml/game_fixture.h"

using namespace QuillomarV4;
using gametest::Project;

namespace {

// A configuration whose hashed lists and tables are empty and whose hashed
// scalars are 0 (the default immediates removed).
GameConfig all_empty() {
    GameConfig c;
    c.cull_w_imms.clear();
    c.cull_h_imms.clear();
    return c;
}

// Independent byte-stream form of the hash for a configuration that is empty
// except for the two screen-size immediate lists.
uint32_t reference_hash(const std::vector<uint32_t>& w_imms, const std::vector<uint32_t>& h_imms) {
    // Starting state of the hash; the stream is order-sensitive from here on, so the labels below
    // must keep their sequence.
    uint32_t s = 0x8FA669A6u;
    // FNV-1a step: xor the byte in first, then multiply, wrapping at 32 bits.
    auto byte = [&](uint8_t b) { s = (s ^ b) * 0x01000193u; };
    // Words enter low byte first whatever the host's byte order: 320 (0x140) goes in as 40 01 00
    // 00.
    auto word = [&](uint32_t v) { for (int i = 0; i < 4; ++i) byte(static_cast<uint8_t>(v >> (8 * i))); };
    // The closing zero byte keeps a name from running into the data behind it.
    auto label = [&](const std::string& t) { for (char ch : t) byte(static_cast<uint8_t>(ch)); byte(0); };
    // Expects values already sorted and without repeats, since it does neither itself. An empty
    // list still adds its name and a zero count.
    auto list = [&](const std::string& name, const std::vector<uint32_t>& sorted_unique) {
        label(name);
        word(static_cast<uint32_t>(sorted_unique.size()));
        for (uint32_t v : sorted_unique) word(v);
    };
    list("sprite_tag_funcs", {});
    list("mod_function_entry_funcs", {});
    for (const char* n : {"cull_bias", "cull_range", "cull_a1", "cull_screen_x", "cull_slti", "cull_slti_lower",
                          "cull_bltz", "cull_negsub", "cull_vxrange", "cull_depth", "cull_plane_nx",
                          "cull_xclip_load", "cull_nclip_keep", "cull_nclip_exact", "cull_branch_keep"})
        list(n, {});
    list("cull_w_imms", w_imms);
    list("cull_h_imms", h_imms);
    list("backdrop_x", {});
    list("backdrop_unsquash", {});
    label("flags");
    for (int i = 0; i < 5; ++i) word(0);
    for (const char* n : {"signed_x_bounds", "cull_keep", "cull_angle", "aspect_cone"}) {
        label(n);
        word(0);
    }
    for (int i = 0; i < 17; ++i) word(0);
    label("instruction_patches");
    word(0);
    label("load_charge_batch");
    word(0);
    word(0);
    return s;
}

}  // namespace

TEST(CodegenHash, PublishedValues) {
    GameConfig c = all_empty();
    EXPECT_EQ(overlay_codegen_config_hash(c), 0x08F84D34u);
    EXPECT_EQ(reference_hash({}, {}), 0x08F84D34u);

    // A repeated address collapses before hashing, so one entry and two equal entries share a
    // value.
    c.sprite_tag_funcs = {0x80012340};
    EXPECT_EQ(overlay_codegen_config_hash(c), 0xA788DD4Du);
    c.sprite_tag_funcs = {0x80012340, 0x80012340};
    EXPECT_EQ(overlay_codegen_config_hash(c), 0xA788DD4Du);

    // This list keeps its repeats, unlike sprite_tag_funcs: the second copy changes the hash.
    c = all_empty();
    c.load_charge_batch = true;
    c.load_charge_batch_funcs = {0x80010000};
    EXPECT_EQ(overlay_codegen_config_hash(c), 0x549B416Du);
    c.load_charge_batch_funcs = {0x80010000, 0x80010000};
    EXPECT_EQ(overlay_codegen_config_hash(c), 0x4A203CC7u);
}

TEST(CodegenHash, FileWithoutWidescreenHashesTheDefaultImmediates) {
    Project p;
    p.write_with("");
    const GameConfig c = p.load();
    const uint32_t expected = reference_hash({320, 321}, {224, 241});
    EXPECT_EQ(overlay_codegen_config_hash(c), expected);
    // Shows that the defaults differ from empty lists; otherwise the next check could not tell
    // them apart.
    EXPECT_NE(expected, 0x08F84D34u);
    // An explicit [widescreen.cull] with both lists emptied hashes like the all-empty record.
    p.write_with("[widescreen.cull]\nscreen_w_imms = []\nscreen_h_imms = []\n");
    EXPECT_EQ(overlay_codegen_config_hash(p.load()), 0x08F84D34u);
}

TEST(CodegenHash, OrderRepeatsAndAliases) {
    GameConfig a = all_empty(), b = all_empty();
    a.cull_bias = {3, 1, 2};
    b.cull_bias = {1, 2, 3, 3};
    EXPECT_EQ(overlay_codegen_config_hash(a), overlay_codegen_config_hash(b));

    a = all_empty();
    b = all_empty();
    // Sorted by address, 0x00012340 and 0x80012340 count as one place, and neither the name nor
    // the last text field reaches the hash.
    a.patches = {{"p", 0x00012340, 1, 2, ""}, {"q", 0x80010000, 3, 4, "x"}};
    b.patches = {{"other", 0x80010000, 3, 4, ""}, {"p", 0x80012340, 1, 2, "note"}};
    EXPECT_EQ(overlay_codegen_config_hash(a), overlay_codegen_config_hash(b));

    a = all_empty();
    b = all_empty();
    a.cull_keep = {{8, 1, 0}, {4, 2, 1}};
    b.cull_keep = {{4, 2, 1}, {8, 1, 0}};
    EXPECT_EQ(overlay_codegen_config_hash(a), overlay_codegen_config_hash(b));
    b.cull_keep[0].result = 0;
    EXPECT_NE(overlay_codegen_config_hash(a), overlay_codegen_config_hash(b));

    // An if-non-empty row leaves no trace when empty; an always row does.
    a = all_empty();
    EXPECT_EQ(overlay_codegen_config_hash(a), 0x08F84D34u);
    // This list has no label in reference_hash, because it joins the stream only when filled.
    a.cull_bias_lower = {1};
    EXPECT_NE(overlay_codegen_config_hash(a), 0x08F84D34u);

    // Row 36 keeps repeats but not order.
    a = all_empty();
    b = all_empty();
    a.load_charge_batch_funcs = {2, 1};
    b.load_charge_batch_funcs = {1, 2};
    EXPECT_EQ(overlay_codegen_config_hash(a), overlay_codegen_config_hash(b));
}

TEST(CodegenHash, ClipEdgeWidthFallback) {
    GameConfig a = all_empty();
    a.cull_clip_edge_x_load = {0x80010000};
    GameConfig b = a;
    b.cull_clip_edge_width = 320;
    // With no width set and no immediates, the fallback is 320, so spelling out 320 changes
    // nothing.
    EXPECT_EQ(overlay_codegen_config_hash(a), overlay_codegen_config_hash(b));  // empty imms: 320
    // 368 comes first but is not the smallest, so the match shows the fallback reads the list
    // before sorting.
    a.cull_w_imms = {368, 320};
    b.cull_w_imms = {368, 320};
    b.cull_clip_edge_width = 368;
    EXPECT_EQ(overlay_codegen_config_hash(a), overlay_codegen_config_hash(b));  // first imm as written
    b.cull_clip_edge_width = 320;
    EXPECT_NE(overlay_codegen_config_hash(a), overlay_codegen_config_hash(b));
}
