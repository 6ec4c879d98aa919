#include <gtest/gtest.h>

#include "config/common/test_support.h"
#include "config/toml/config_values.h"

using namespace QuillomarV4;
using cfgtest::error_of;
using cfgtest::parse_toml;

TEST(ParseHex, AcceptedForms) {
    struct Case { const char* text; uint32_t value; };
    const Case cases[] = {
        {"0x80010000", 0x80010000u}, {"80010000", 0x80010000u}, {"0X80010000", 0x80010000u},
        {"  \t80010000", 0x80010000u}, {"FFFFFFFF", 0xFFFFFFFFu}, {"-1", 0xFFFFFFFFu},
        {"-10", 0xFFFFFFF0u}, {"8001zz", 0x8001u}, {"1F80 trailing words", 0x1F80u},
        {"+0x10", 0x10u}, {"000000000000abcd", 0xABCDu}, {"0", 0u},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_hex(c.text, "f"), c.value) << c.text;
}

TEST(ParseHex, RejectedFormsCarryFieldTextAndReason) {
    struct Case { const char* text; const char* reason; };
    const Case cases[] = {
        {"", "stoul: no conversion"},  {"0xZZ", "stoul: no conversion"}, {"zz", "stoul: no conversion"},
        {"-", "stoul: no conversion"}, {"100000000", "stoul: out of range"},
        {"-100000000", "stoul: out of range"}, {"0xFFFFFFFFFFFFFFFFFF", "stoul: out of range"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(error_of([&] { parse_hex(c.text, "game.entry_pc"); }),
                  std::string("config field 'game.entry_pc': expected hex string, got '") + c.text + "' (" +
                      c.reason + ")")
            << c.text;
    }
}

TEST(TomlNumber, IntegerFloatAndErrors) {
    const auto t = parse_toml("i = 3\nf = 1.25\ns = \"x\"\n");
    EXPECT_EQ(toml_number(t, "i"), 3.0);
    EXPECT_EQ(toml_number(t, "f"), 1.25);
    EXPECT_TRUE(cfgtest::has_text(error_of([&] { toml_number(t, "s"); }), "toml::value::as_floating(): "));
    EXPECT_NE(error_of([&] { toml_number(t, "missing"); }).find("\"missing\" not found"), std::string::npos);
}

TEST(WidescreenReaders, CullAddressListAppendsInOrder) {
    const auto t = parse_toml("a = [\"80010000\", \"0x10\"]\nb = [\"20\"]\nbad = [\"zz\"]\nnum = [1]\n");
    std::vector<uint32_t> list{7};
    read_cull_address_list(t, "a", list);
    read_cull_address_list(t, "b", list);
    read_cull_address_list(t, "absent", list);
    EXPECT_EQ(list, (std::vector<uint32_t>{7, 0x80010000u, 0x10, 0x20}));
    EXPECT_EQ(error_of([&] { read_cull_address_list(t, "bad", list); }),
              "config field 'widescreen.cull.bad': expected hex string, got 'zz' (stoul: no conversion)");
    EXPECT_TRUE(cfgtest::has_text(error_of([&] { read_cull_address_list(t, "num", list); }),
                                     "toml::value::as_string(): "));
}

TEST(WidescreenReaders, AspectConeTriple) {
    const auto t = parse_toml(
        "ok = [\"1\", \"2\", \"3\"]\ntwo = [\"1\", \"2\"]\nfour = [\"1\",\"2\",\"3\",\"4\"]\nnum = [1, 2, 3]\n");
    std::array<uint32_t, 3> g{};
    read_aspect_cone_triple(t, "/f/game.toml", "ok", g);
    EXPECT_EQ(g, (std::array<uint32_t, 3>{1, 2, 3}));
    for (const char* key : {"two", "four"})
        EXPECT_EQ(error_of([&] { read_aspect_cone_triple(t, "/f/game.toml", key, g); }),
                  std::string("/f/game.toml: [widescreen.cull.aspect_cone] ") + key +
                      " must contain exactly three values");
    EXPECT_TRUE(cfgtest::has_text(error_of([&] { read_aspect_cone_triple(t, "/f", "num", g); }),
                                     "toml::value::as_string(): "));
    EXPECT_NE(error_of([&] { read_aspect_cone_triple(t, "/f", "absent", g); }), "");
}

TEST(WidescreenReaders, AspectConeRegister) {
    const auto t = parse_toml("r31 = 31\nr32 = 32\nneg = -1\n");
    EXPECT_EQ(read_aspect_cone_register(t, "/f", "r31", 0), 31u);
    EXPECT_EQ(read_aspect_cone_register(t, "/f", "absent", 5), 5u);
    for (const char* key : {"r32", "neg"})
        EXPECT_EQ(error_of([&] { read_aspect_cone_register(t, "/f", key, 0); }),
                  std::string("/f: [[widescreen.cull.aspect_cone.sites]] ") + key + " must be in [0, 31]");
    EXPECT_EQ(error_of([&] { read_aspect_cone_register(t, "/f", "absent", -1); }),
              "/f: [[widescreen.cull.aspect_cone.sites]] absent must be in [0, 31]");
}

TEST(WidescreenReaders, Bg2dValues) {
    const auto t = parse_toml("addr = \"0x800A0000\"\nz = 0\nn = -1\nbig = 4294967296\none = 1\nmax = 4294967295\n");
    EXPECT_EQ(read_bg2d_address(t, "addr"), 0x800A0000u);
    EXPECT_EQ(read_bg2d_address(t, "absent"), 0u);
    EXPECT_EQ(read_bg2d_positive(t, "one", 9), 1u);
    EXPECT_EQ(read_bg2d_positive(t, "max", 9), 4294967295u);
    EXPECT_EQ(read_bg2d_positive(t, "absent", 0), 0u);
    for (const char* key : {"z", "n", "big"})
        EXPECT_EQ(error_of([&] { read_bg2d_positive(t, key, 1); }),
                  std::string("widescreen.bg2d.") + key + " must be a positive 32-bit integer");
}
