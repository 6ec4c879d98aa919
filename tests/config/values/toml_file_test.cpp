#include <gtest/gtest.h>

#include "config/common/test_support.h"
#include "config/toml_file.h"

using namespace QuillomarV4;
using cfgtest::TempDir;

namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

TEST(TomlNesting, DepthOfTexts) {
    struct Case { std::string text; std::size_t depth; };
    const Case cases[] = {
        {"a = 1\n", 0},
        {"[widescreen.cull.aspect_cone]\nx = [\"1\", \"2\"]\n", 2},
        {"[[recompiler.patch]]\nid = \"a\"\n", 1},
        {"a = [[1, 2], [3]]\n", 2},
        {"a = {b = {c = 1}, d.e.f = 2}\n", 2},
        {"a.b.c = 1.5\nd = 1979-05-27T07:32:00.999\n", 2},
        {"s = \"[[[{{{...\"\nt = '[[[...'\nu = \"\"\"\n[[[\n...\"\"\"\n# [[[[ . . .\n", 0},
        {"a = [\n  [1],\n  [2],\n]\nb = 1\n", 2},
        {"\"x.y\".\"z\" = 1\n", 1},
        {"a = " + repeat("[", 70) + repeat("]", 70) + "\n", 70},
        {repeat("k.", 80) + "k = 1\n", 80},
        {"[" + repeat("k.", 80) + "k]\n", 80},
        {"a = " + repeat("{b = ", 70) + "1" + repeat("}", 70) + "\n", 70},
    };
    for (const Case& c : cases) EXPECT_EQ(toml_nesting_depth(c.text), c.depth) << c.text.substr(0, 60);
}

TEST(TomlNesting, PathologicalFilesAreRefusedBeforeParsing) {
    TempDir dir;
    const auto f = dir / "deep.toml";
    for (const std::string& text : {"a = " + repeat("[", 200000) + repeat("]", 200000) + "\n",
                                    repeat("a.", 100000) + "a = 1\n",
                                    "a = " + repeat("{b=", 100000) + "1" + repeat("}", 100000) + "\n"}) {
        cfgtest::write_file(f, text);
        EXPECT_EQ(cfgtest::error_of([&] { parse_toml_file(f); }), f.string() + ": TOML nesting deeper than 64 levels");
    }
    cfgtest::write_file(f, "a = " + repeat("[", 64) + repeat("]", 64) + "\n");
    EXPECT_NO_THROW(parse_toml_file(f));
    EXPECT_EQ(cfgtest::error_of([&] { parse_toml_file(dir / "absent.toml"); }),
              "toml::parse: file open error -> " + (dir / "absent.toml").string());
    EXPECT_NE(cfgtest::error_of([&] { parse_toml_file(dir.path()); }), "");
}
