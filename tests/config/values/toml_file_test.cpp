#include <gtest/gtest.h>

#include "config/common/test_support.h"
#include "config/toml/toml_file.h"

#include <sys/stat.h>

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

TEST(TomlUtf8, FirstInvalidByte) {
    struct Case {
        std::string text;
        std::size_t at;
    };
    const Case cases[] = {
        {"a = \"caf\xC3\xA9\"\n", std::string::npos},
        {"a = '\xF0\x9F\x98\x80'\n", std::string::npos},
        {"a = '\xE2\x82\xAC'\n", std::string::npos},
        {"'\xff'\xff", 1},                       // lone bytes that begin no sequence
        {"a = '\xC0\xAF'\n", 5},                 // overlong '/'
        {"a = '\xE0\x80\xAF'\n", 5},             // overlong, three bytes
        {"a = '\xED\xA0\x80'\n", 5},             // surrogate
        {"a = '\xF4\x90\x80\x80'\n", 5},         // past U+10FFFF
        {"a = '\xC3'\n", 5},                     // cut short by the quote
        {"a = 1\n\xE2\x82", 6},                  // cut short by the end
    };
    for (const Case& c : cases) EXPECT_EQ(toml_invalid_utf8_at(c.text), c.at) << c.text;
}

// Bytes that made the TOML library read outside its buffer (invalid UTF-8 inside a
// literal string) are refused with the path first; so are files that are not
// regular files (a FIFO would block the reader) and files past the size cap.
TEST(TomlNesting, UnsafeInputIsRefusedWithThePath) {
    TempDir dir;
    const auto f = dir / "bad.toml";
    for (const std::string& text : {std::string("'\xff'\xff"), std::string("a = '''\xfe\n'''\n"),
                                    std::string("[t]\nk = 'ok'\nl = '\xC0\xAF'\n")}) {
        cfgtest::write_file(f, text);
        const std::string e = cfgtest::error_of([&] { parse_toml_file(f); });
        EXPECT_EQ(e.rfind(f.string() + ": not valid UTF-8 (line ", 0), 0u) << e;
    }
    cfgtest::write_file(f, "[t]\nk = 'ok'\nl = '\xC0\xAF'\n");
    EXPECT_EQ(cfgtest::error_of([&] { parse_toml_file(f); }), f.string() + ": not valid UTF-8 (line 3, byte 18)");

    const auto fifo = dir / "fifo.toml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(cfgtest::error_of([&] { parse_toml_file(fifo); }), fifo.string() + ": not a regular file");

    const auto big = dir / "big.toml";
    cfgtest::write_file(big, "a = 1\n" + std::string(kTomlFileSizeLimit, '#'));
    EXPECT_EQ(cfgtest::error_of([&] { parse_toml_file(big); }), big.string() + ": TOML file larger than 4194304 bytes");
    cfgtest::write_file(big, "a = 1\n#" + std::string(kTomlFileSizeLimit - 8, '#') + "\n");
    EXPECT_NO_THROW(parse_toml_file(big));
}
