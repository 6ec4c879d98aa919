/*
 * Checks how the widescreen cull records of a game's TOML file are loaded and refused. The helpers
 * build TOML text with encoded MIPS instruction words, Project writes it out, and a test then
 * compares either the loaded GameConfig or the exact error text. Accepted values sit on the limits
 * and refused ones just past them. Some documents break several rules at once, so the expected
 * message also fixes the order of the checks. Messages wrapped in file_message carry the file's
 * context; those compared bare do not.
 */
#include <gtest/gtest.h>

#include "config/game_toml/game_fixture.h"

using namespace QuillomarV4;
using gametest::hx;
using gametest::itype;
using gametest::Project;
using gametest::rtype;

namespace {

// Primary opcodes, the top six bits of a MIPS instruction word, passed to itype as (opcode, rs,
// rt, immediate).
constexpr uint32_t kAddiu = 9, kOri = 13, kLui = 15, kBne = 5, kSlti = 10, kSltiu = 11, kAddi = 8;

// Makes one array-of-tables entry. Results can be joined to give several entries, and `more` lands
// in the same entry, so it must be whole key lines ending in a newline.
std::string site(const char* array, uint32_t address, uint32_t expected, const std::string& more = "") {
    return std::string("[[") + array + "]]\naddress = " + hx(address) + "\nexpected = " + hx(expected) + "\n" + more;
}

}  // namespace

TEST(CullTable, ListsScalarsAndImmediates) {
    Project p;
    // Site lists are hex strings and load as written: the repeat stays, and 80010002 passes
    // although it is not a multiple of 4. The numbers 1024, 256 and 0 are the outermost ones
    // allowed.
    p.write_with("[widescreen.cull]\nbias_sites = [\"80010000\", \"80010000\", \"80010002\"]\nbgez_sites = [\"5\"]\n"
                 "clip_edge_x_load_sites = [\"6\"]\nclip_edge_width = 1024\nguard_pixels = 256\n"
                 "activation_guard_pixels = 0\nscreen_w_imms = [\"170\"]\nscreen_h_imms = []\nauto_screen_x = true\n");
    const GameConfig c = p.load();
    EXPECT_EQ(c.cull_bias, (std::vector<uint32_t>{0x80010000u, 0x80010000u, 0x80010002u}));
    EXPECT_EQ(c.cull_bgez, (std::vector<uint32_t>{5}));
    EXPECT_EQ(c.cull_clip_edge_width, 1024u);
    EXPECT_EQ(c.cull_guard_pixels, 256);
    // Strings are read as hex even without a prefix, so "170" is 0x170, or 368 in decimal.
    EXPECT_EQ(c.cull_w_imms, (std::vector<uint32_t>{0x170}));
    // An empty list in the file replaces the default immediates instead of leaving them in place.
    EXPECT_TRUE(c.cull_h_imms.empty());
    EXPECT_TRUE(c.auto_screen_x);
    struct Case { const char* body; const char* rest; };
    const Case cases[] = {
        {"clip_edge_width = 0", "[widescreen.cull] clip_edge_width must be 1..1024"},
        {"clip_edge_width = 1025", "[widescreen.cull] clip_edge_width must be 1..1024"},
        {"guard_pixels = -1", "[widescreen.cull] guard_pixels must be in [0, 256]"},
        {"activation_guard_pixels = 257", "[widescreen.cull] activation_guard_pixels must be in [0, 256]"},
    };
    for (const Case& cs : cases) {
        p.write_with(std::string("[widescreen.cull]\n") + cs.body + "\n");
        EXPECT_EQ(p.error(), p.file_message(cs.rest)) << cs.body;
    }
    p.write_with("[widescreen.cull]\nrange_sites = [\"nope\"]\n");
    // A bad hex string names the full field path and comes without the file context that the range
    // errors above have.
    EXPECT_EQ(p.error(), "config field 'widescreen.cull.range_sites': expected hex string, got 'nope' (stoul: no conversion)");
}

TEST(SignedXBound, FormsAndDuplicates) {
    Project p;
    // The LUI passes with every operand field zero, as the register and edge rules apply to
    // ADDIU/ORI alone. 0xFFC0 is -64 as a signed edge and 0x140 is 320. The second address shows
    // that alignment is not required here.
    p.write_with(site("widescreen.signed_x_bound", 0x80010000, itype(kLui, 0, 0, 0)) +
                 site("widescreen.signed_x_bound", 0x80010005, itype(kAddiu, 0, 2, 0xFFC0)) +
                 site("widescreen.signed_x_bound", 0x80010008, itype(kOri, 0, 3, 0x140)));
    EXPECT_EQ(p.load().signed_x_bounds.size(), 3u);
    struct Case { uint32_t word; const char* rest; };
    // One broken rule per row: ADDI is not taken in place of ADDIU, then a source other than
    // $zero, a destination of $zero, and an edge of 0.
    const Case cases[] = {
        {itype(kAddi, 0, 2, 1), "[[widescreen.signed_x_bound]] expected must be LUI or ADDIU/ORI"},
        {itype(kAddiu, 1, 2, 1), "[[widescreen.signed_x_bound]] ADDIU/ORI expected must use rs=$zero"},
        {itype(kOri, 0, 0, 1), "[[widescreen.signed_x_bound]] ADDIU/ORI expected must not write $zero"},
        {itype(kAddiu, 0, 2, 0), "[[widescreen.signed_x_bound]] ADDIU/ORI expected must have a non-zero signed screen edge"},
    };
    for (const Case& c : cases) {
        p.write_with(site("widescreen.signed_x_bound", 0x80010000, c.word));
        EXPECT_EQ(p.error(), p.file_message(c.rest));
    }
    // 0x80010000 and 0xA0010000 are the cached and uncached views of one physical address, so they
    // collide. The message quotes the later entry as it was written.
    p.write_with(site("widescreen.signed_x_bound", 0x80010000, itype(kLui, 0, 1, 1)) +
                 site("widescreen.signed_x_bound", 0xA0010000, itype(kLui, 0, 1, 1)));
    EXPECT_EQ(p.error(), p.file_message("duplicate [[widescreen.signed_x_bound]] address 0xA0010000"));
}

TEST(MaskedReject, FormDuplicateAndCap) {
    Project p;
    // Encodes rs=4, rt=0: a branch taken when register 4 is not zero.
    const uint32_t bne = itype(kBne, 4, 0, 3);
    const std::string mask = "reject_mask = \"F\"\n";
    std::string doc;
    // Fills the table to its limit with distinct addresses, 0x80010000 to 0x800103FC.
    for (uint32_t i = 0; i < 256; ++i) doc += site("widescreen.cull.masked_reject", 0x80010000 + 4 * i, bne, mask);
    p.write_with(doc);
    EXPECT_EQ(p.load().cull_masked_reject.size(), 256u);
    // This 257th entry is both a repeat and one too many; the duplicate is reported, so that check
    // comes before the cap.
    p.write_with(doc + site("widescreen.cull.masked_reject", 0x80010000, bne, mask));
    EXPECT_EQ(p.error(), "duplicate masked_reject address");
    // 0x80020000 lies beyond the filled range, which leaves the cap as the only rule broken.
    p.write_with(doc + site("widescreen.cull.masked_reject", 0x80020000, bne, mask));
    EXPECT_EQ(p.error(), "masked_reject supports at most 256 sites");
    const char* form = "masked_reject needs aligned BNE reg,zero and nonzero reject_mask";
    // All four faults share one message: an address off the 4-byte grid, a compare with register
    // 1, $zero compared with itself, and a mask of 0.
    for (const std::string& bad : {site("widescreen.cull.masked_reject", 0x80010002, bne, mask),
                                    site("widescreen.cull.masked_reject", 0x80010000, itype(kBne, 4, 1, 3), mask),
                                    site("widescreen.cull.masked_reject", 0x80010000, itype(kBne, 0, 0, 3), mask),
                                    site("widescreen.cull.masked_reject", 0x80010000, bne, "reject_mask = \"0\"\n")}) {
        p.write_with(bad);
        EXPECT_EQ(p.error(), form) << bad;
    }
}

TEST(KeepScaleAngle, RecordsAndChecks) {
    Project p;
    // SLT is function code 42 and SLTU 43, with rtype taking (rs, rt, rd, shift, function).
    const uint32_t slt = rtype(1, 2, 3, 0, 42);
    // Keep sites may have odd addresses, while angle sites below may not. The half extent 1024 and
    // the angle 1023 are the highest values taken.
    p.write_with(site("widescreen.cull.keep", 0x80010001, itype(kSltiu, 1, 2, 5), "result = 1\n") +
                 site("widescreen.cull.keep", 0x80010005, slt, "result = 0\n") +
                 site("widescreen.cull.scale", 0x80010000, rtype(1, 2, 3, 0, 43), "operand = \"rt\"\nhalf_extent = 1024\n") +
                 site("widescreen.cull.angle", 0x80010000, itype(kAddi, 0, 7, 1023)));
    const GameConfig c = p.load();
    ASSERT_EQ(c.cull_keep.size(), 2u);
    EXPECT_EQ(c.cull_keep[0].address, 0x80010001u);
    // The operand name is stored as a number; "rt" becomes 1.
    EXPECT_EQ(c.cull_scale[0].operand, 1u);
    EXPECT_EQ(c.cull_scale[0].half_extent, 1024);
    EXPECT_EQ(c.cull_angle.size(), 1u);

    struct Case { std::string doc; std::string rest; };
    // The scale rows show the order of checks. The first has a bad operand (names are
    // case-sensitive), a half extent of 0 and an SLTI, and the operand is reported; with that
    // corrected the half extent is, and only then the instruction. Duplicates go by address alone,
    // as the two keep entries differ in result. For the angle, 0xFFFF falls outside [1, 1023].
    const Case cases[] = {
        {site("widescreen.cull.keep", 0x80010000, itype(kAddiu, 1, 2, 5), "result = 1\n"),
         "[[widescreen.cull.keep]] expected must be SLT/SLTU/SLTI/SLTIU"},
        {site("widescreen.cull.keep", 0x80010000, itype(kSlti, 1, 2, 5), "result = -1\n"),
         "[[widescreen.cull.keep]] result must be 0 or 1"},
        {site("widescreen.cull.keep", 0x80010000, slt, "result = 0\n") +
             site("widescreen.cull.keep", 0x00010000, slt, "result = 1\n"),
         "duplicate [[widescreen.cull.keep]] address 0x00010000"},
        {site("widescreen.cull.scale", 0x80010000, itype(kSlti, 1, 2, 5), "operand = \"RS\"\nhalf_extent = 0\n"),
         "[[widescreen.cull.scale]] operand must be rs or rt"},
        {site("widescreen.cull.scale", 0x80010000, itype(kSlti, 1, 2, 5), "operand = \"rs\"\nhalf_extent = 0\n"),
         "[[widescreen.cull.scale]] half_extent must be 1..1024"},
        {site("widescreen.cull.scale", 0x80010000, itype(kSlti, 1, 2, 5), "operand = \"rs\"\nhalf_extent = 10\n"),
         "[[widescreen.cull.scale]] expected must be SLT/SLTU"},
        {site("widescreen.cull.scale", 0x80010000, slt, "operand = \"rs\"\nhalf_extent = 10\n") +
             site("widescreen.cull.scale", 0xA0010000, slt, "operand = \"rs\"\nhalf_extent = 10\n"),
         "duplicate [[widescreen.cull.scale]] address 0xA0010000"},
        {site("widescreen.cull.angle", 0x80010000, itype(kAddiu, 0, 7, 0xFFFF)),
         "[[widescreen.cull.angle]] expected must be ADDI/ADDIU rt,zero,imm with imm in [1, 1023]"},
        {site("widescreen.cull.angle", 0x80010000, itype(kAddiu, 1, 7, 5)),
         "[[widescreen.cull.angle]] expected must be ADDI/ADDIU rt,zero,imm with imm in [1, 1023]"},
        {site("widescreen.cull.angle", 0x80010002, itype(kAddiu, 0, 7, 5)),
         "cull-angle address 0x80010002 is not instruction-aligned"},
        {site("widescreen.cull.angle", 0x80010000, itype(kAddiu, 0, 7, 5)) +
             site("widescreen.cull.angle", 0x00010000, itype(kAddiu, 0, 7, 5)),
         "duplicate cull-angle address 0x00010000"},
    };
    for (const Case& cs : cases) {
        p.write_with(cs.doc);
        EXPECT_EQ(p.error(), p.file_message(cs.rest)) << cs.doc;
    }
}

namespace {

// The extra keys must come before the sites: after a [[...sites]] header, TOML puts further keys
// into that site instead of the table.
std::string cone(const std::string& cone_keys, const std::string& sites) {
    return "[widescreen.cull.aspect_cone]\nforward_addr = \"800F0000\"\nobject_type_offset = 12\nobject_reg = 4\n"
           "x_reg = 5\nz_reg = 6\ny_reg = 7\nqueue_count_addrs = [\"800F1000\", \"800F1002\", \"800F1004\"]\n" +
           cone_keys + sites;
}
// Smallest capacities that load, with masks 0011, 0100 and 1000 in binary, which share no bit.
const std::string kQueues = "queue_capacities = [1, 1, 1]\nqueue_type_masks = [\"3\", \"4\", \"8\"]\n";
// Leaves out the threshold and registers unless `more` gives them, so the defaults can be tested.
std::string cone_site(uint32_t address, uint32_t word, const std::string& more = "") {
    return "[[widescreen.cull.aspect_cone.sites]]\naddress = " + hx(address) + "\nexpected = " + hx(word) + "\n" + more;
}

}  // namespace

TEST(AspectCone, SitesTakeDefaultsAndQueuesLoad) {
    Project p;
    // The SLTI can supply its threshold from its immediate, but SLT compares two registers and has
    // none, so the second site must state one.
    p.write_with(cone(kQueues, cone_site(0x80010000, itype(kSlti, 1, 2, 0x300), "y_reg = 9\n") +
                                   cone_site(0x80010004, rtype(1, 2, 3, 0, 42), "cosine_threshold = 1023\nqueue_guard = false\n")));
    const GameConfig c = p.load();
    ASSERT_EQ(c.aspect_cone_sites.size(), 2u);
    const auto& s = c.aspect_cone_sites[0];
    // Taken from the immediate 0x300, which is 768.
    EXPECT_EQ(s.cosine_threshold, 768);
    EXPECT_EQ(s.object_reg, 4);
    EXPECT_EQ(s.x_reg, 5);
    EXPECT_EQ(s.z_reg, 6);
    // The site's own y_reg replaces the table's 7; the other three registers come from the table.
    EXPECT_EQ(s.y_reg, 9);
    EXPECT_TRUE(s.queue_guard);
    EXPECT_FALSE(c.aspect_cone_sites[1].queue_guard);
    EXPECT_EQ(c.aspect_cone_queue_capacities, (std::array<uint32_t, 3>{1, 1, 1}));
    EXPECT_EQ(c.aspect_cone_object_type_offset, 12u);
}

TEST(AspectCone, Refusals) {
    Project p;
    const std::string good_site = cone_site(0x80010000, itype(kSlti, 1, 2, 0x300));
    const std::string base_keys = kQueues;
    auto with = [&](const std::string& replace_keys, const std::string& sites) {
        return cone(replace_keys, sites);
    };
    // Valid masks alone, for rows that supply their own capacities.
    const std::string c3 = "queue_type_masks = [\"3\", \"4\", \"8\"]\n";
    struct Case { std::string doc; std::string rest; };
    // The first row has both an odd forward_addr and an offset of 65536, and the offset is
    // reported first. The first four rows have no queues or sites, so those scalar checks run
    // before either is demanded. A capacity of -1 and one of 0 get different messages. A reserve
    // of 1 fails against capacities of 1 because it must be strictly smaller. Masks 3 and 2 share
    // bit 1, and in the next row the third mask overlaps the other two.
    const Case cases[] = {
        {"[widescreen.cull.aspect_cone]\nforward_addr = \"800F0001\"\nobject_type_offset = 65536\nobject_reg = 4\n"
         "x_reg = 5\nz_reg = 6\ny_reg = 7\n",
         "[widescreen.cull.aspect_cone] object_type_offset must be in [0, 65535]"},
        {"[widescreen.cull.aspect_cone]\nforward_addr = \"800F0000\"\nobject_type_offset = 1\nobject_reg = 4\n"
         "x_reg = -1\nz_reg = 6\ny_reg = 7\n",
         "[widescreen.cull.aspect_cone] register indices must be in [0, 31]"},
        {"[widescreen.cull.aspect_cone]\nforward_addr = \"800F0000\"\nobject_type_offset = 1\nobject_reg = 4\n"
         "x_reg = 1\nz_reg = 6\ny_reg = 7\nqueue_reserve = 257\n",
         "[widescreen.cull.aspect_cone] hysteresis_pixels and queue_reserve must be in [0, 256]"},
        {"[widescreen.cull.aspect_cone]\nforward_addr = \"800F0001\"\nobject_type_offset = 1\nobject_reg = 4\n"
         "x_reg = 1\nz_reg = 6\ny_reg = 7\n",
         "[widescreen.cull.aspect_cone] forward_addr must be halfword-aligned"},
        {with("queue_capacities = [1, 1, 1, 1]\n" + c3, good_site),
         "[widescreen.cull.aspect_cone] queue_capacities must contain exactly three values"},
        {with("queue_capacities = [1, -1, 1]\n" + c3, good_site),
         "[widescreen.cull.aspect_cone] queue_capacities values must be non-negative"},
        {with("queue_capacities = [1, 0, 1]\n" + c3, good_site),
         "[widescreen.cull.aspect_cone] queue_capacities values must be in [1, 32767]"},
        {with("queue_reserve = 1\n" + base_keys, good_site),
         "[widescreen.cull.aspect_cone] queue_reserve must be smaller than every queue capacity"},
        {with("queue_capacities = [5, 5, 5]\nqueue_type_masks = [\"3\", \"2\", \"8\"]\n", good_site),
         "[widescreen.cull.aspect_cone] queue_type_masks must not overlap"},
        {with("queue_capacities = [5, 5, 5]\nqueue_type_masks = [\"1\", \"2\", \"3\"]\n", good_site),
         "[widescreen.cull.aspect_cone] queue_type_masks must not overlap"},
        {with("queue_capacities = [5, 5, 5]\nqueue_type_masks = [\"1\", \"2\"]\n", good_site),
         "[widescreen.cull.aspect_cone] queue_type_masks must contain exactly three values"},
        {with(base_keys, ""), "[widescreen.cull.aspect_cone] requires at least one [[...sites]] entry"},
        {with(base_keys + "sites = []\n", ""), "[widescreen.cull.aspect_cone] requires at least one [[...sites]] entry"},
        {with(base_keys, cone_site(0x80010000, itype(kSltiu, 1, 2, 5))),
         "[[widescreen.cull.aspect_cone.sites]] expected must be signed SLTI or SLT"},
        {with(base_keys, cone_site(0x80010000, rtype(1, 2, 3, 1, 42), "cosine_threshold = 5\n")),
         "[[widescreen.cull.aspect_cone.sites]] expected must be signed SLTI or SLT"},
        {with(base_keys, cone_site(0x80010000, rtype(1, 2, 3, 0, 42))),
         "[[widescreen.cull.aspect_cone.sites]] cosine_threshold must be in [1, 1023] (and is required for SLT)"},
        {with(base_keys, cone_site(0x80010000, itype(kSlti, 1, 2, 0xFF00))),
         "[[widescreen.cull.aspect_cone.sites]] cosine_threshold must be in [1, 1023] (and is required for SLT)"},
        {with(base_keys, cone_site(0x80010000, itype(kSlti, 1, 2, 5), "z_reg = 32\n")),
         "[[widescreen.cull.aspect_cone.sites]] z_reg must be in [0, 31]"},
        {with(base_keys, cone_site(0x80010002, itype(kSlti, 1, 2, 5))),
         "aspect-cone address 0x80010002 is not instruction-aligned"},
        {with(base_keys, good_site + cone_site(0xA0010000, itype(kSlti, 1, 2, 5))),
         "duplicate aspect-cone address 0xA0010000"},
    };
    for (const Case& cs : cases) {
        p.write_with(cs.doc);
        EXPECT_EQ(p.error(), p.file_message(cs.rest)) << cs.doc;
    }
    // The immediate 0xFF00 is -256 when signed and was refused above; an explicit threshold of 9
    // takes its place, so the entry loads.
    p.write_with(with(base_keys, cone_site(0x80010000, itype(kSlti, 1, 2, 0xFF00), "cosine_threshold = 9\n")));
    EXPECT_EQ(p.load().aspect_cone_sites[0].cosine_threshold, 9);
    // Quoted capacities fail inside the TOML library, whose message has more text around it, so
    // only the stable part is looked for.
    p.write_with(with("queue_capacities = [\"1\", \"1\", \"1\"]\n" + c3, good_site));
    EXPECT_TRUE(cfgtest::has_text(p.error(), "toml::value::as_integer(): "));
}
