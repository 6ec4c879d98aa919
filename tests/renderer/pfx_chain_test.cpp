// The "pfx 1" preset parser, the loaders and the built-in presets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "renderer/effects/pfx_chain.h"

namespace {

namespace fs = std::filesystem;

// A loader that answers any reference with a short body.
char* any_shader(const char* reference, void*, char*, std::size_t) {
    // The reference is copied into a shader comment so that a test can tell which one was loaded;
    // SecondShaderReplacesTheFirst searches for it. The result must be a heap copy, because the
    // chain takes ownership of the text and body ends with this call.
    std::string body = std::string("// ") + reference + "\nvoid main() { o = vec4(1.0); }\n";
    return strdup(body.c_str());
}

// Used to fill a pass exactly to a limit, so that the next line in the preset is the first one
// over it.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::string passes(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "pass p" + std::to_string(i) + "\nshader x\n";
    return out;
}

// The text is a std::string so that one case can hold a NUL in its middle; a plain literal pointer
// would lose the length.
struct ParseCase {
    const char* what;
    std::string text;
    const char* error;  // null: parses
};

// Runs each text through the same parser call and compares the whole error message, so a changed
// wording or line number fails here as well as a changed rule.
TEST(PfxParse, TableOfCases) {
    const ParseCase cases[] = {
        {"empty file", "", "line 0: empty preset"},
        {"comments only", "# one\n\n   # three\n", "line 3: empty preset"},
        {"version 2", "pfx 2\npass a\nshader x\n", "line 1: expected 'pfx 1' first"},
        {"pfx alone", "pfx\npass a\nshader x\n", "line 1: expected 'pfx 1' first"},
        {"other first line", "# c\npass a\n", "line 2: expected 'pfx 1' first"},
        {"no passes", "pfx 1\n# nothing\n", "line 2: no passes"},
        {"scale outside a pass", "pfx 1\nscale 2\n", "line 2: 'scale' outside a pass"},
        {"sixteen passes", "pfx 1\n" + passes(16), nullptr},
        {"seventeenth pass", "pfx 1\n" + passes(16) + "pass extra\n", "line 34: more than 16 passes"},
        {"pass without name", "pfx 1\npass   # c\n", "line 2: pass needs a name"},
        {"duplicate pass", "pfx 1\npass a\nshader x\npass a\n", "line 4: duplicate pass 'a'"},
        {"shader without argument", "pfx 1\npass a\nshader\n", "line 3: shader needs an argument"},
        {"fifth input", "pfx 1\npass a\nshader x\n" + repeat("input s source\n", 4) + "input s mask\n",
         "line 8: more than 4 inputs"},
        {"input one word", "pfx 1\npass a\ninput s\n", "line 3: input <sampler> <source>"},
        {"previous in first pass", "pfx 1\npass a\ninput s previous\n", "line 3: the first pass has no previous"},
        {"input from itself", "pfx 1\npass a\nshader x\npass b\ninput s b\n",
         "line 5: unknown input 'b' (source, mask, previous or an earlier pass)"},
        {"input from a later pass", "pfx 1\npass a\nshader x\ninput s b\npass b\nshader x\n",
         "line 4: unknown input 'b' (source, mask, previous or an earlier pass)"},
        {"ninth uniform", "pfx 1\npass a\nshader x\n" + repeat("uniform u 1\n", 8) + "uniform\n",
         "line 12: more than 8 uniforms"},
        {"uniform without name", "pfx 1\npass a\nuniform\n", "line 3: uniform needs a name"},
        {"uniform without values", "pfx 1\npass a\nuniform u_x # none\n", "line 3: uniform 'u_x' needs 1..4 values"},
        {"bad number", "pfx 1\npass a\nuniform u_x 1 2.5px\n", "line 3: bad number '2.5px'"},
        {"scale takes a float prefix", "pfx 1\npass a\nshader x\nscale 2.5px\npass b\nshader x\n", nullptr},
        {"scale 0", "pfx 1\npass a\nscale 0\n", "line 3: scale must be in (0, 4]"},
        {"scale 4.5", "pfx 1\npass a\nscale 4.5\n", "line 3: scale must be in (0, 4]"},
        {"scale missing", "pfx 1\npass a\nscale\n", "line 3: scale must be in (0, 4]"},
        {"scale not a number", "pfx 1\npass a\nscale x\n", "line 3: scale must be in (0, 4]"},
        {"bad format", "pfx 1\npass a\nformat rgb\n", "line 3: format must be rgba8 or rgba16f"},
        {"bad filter", "pfx 1\npass a\nfilter cubic\n", "line 3: filter must be linear or nearest"},
        {"bad blend", "pfx 1\npass a\nblend add\n", "line 3: blend must be replace or screen"},
        {"bad generated", "pfx 1\npass a\ngenerated never\n", "line 3: generated must be reuse or run"},
        {"unknown directive", "pfx 1\npass a\nwobble 3\n", "line 3: unknown directive 'wobble'"},
        {"pass without shader", "pfx 1\npass a\nshader x\npass b\npass c\n", "pass 'b' has no shader"},
        {"screen before the last", "pfx 1\npass a\nshader x\nblend screen\npass b\nshader x\n",
         "pass 'a': only the last pass may blend"},
        {"text ends at NUL", std::string("pfx 1\npass a\nshader x\n\0wobble\n", 29), nullptr},
        {"CRLF lines and tabs", "pfx\t1\r\n\tpass a\r\nshader x\r\n", nullptr},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        PfxChain chain;
        char err[256] = {0};
        // c_str() hands over no length, so the parser sees the text up to the first NUL.
        int ok = pfx_chain_parse(c.text.c_str(), "t", any_shader, nullptr, &chain, err, sizeof(err));
        if (c.error) {
            EXPECT_EQ(ok, 0);
            EXPECT_STREQ(err, c.error);
            EXPECT_EQ(chain.pass_count, 0);
            // Walks the whole array and not just pass_count entries, which is 0 here: shaders
            // loaded before the faulty line must be released and their pointers cleared.
            for (const PfxPass& p : chain.passes) EXPECT_EQ(p.shader, nullptr);
        } else {
            EXPECT_EQ(ok, 1) << err;
            EXPECT_GE(chain.pass_count, 1);
        }
        // Runs after failed parses too, so freeing a chain that a failed parse has emptied must
        // work.
        pfx_chain_free(&chain);
    }
}

// Two passes are the smallest chain that shows the difference between a pass in the middle, which
// keeps its settings, and the last one, some of whose settings are overridden.
TEST(PfxParse, UniformCountsInputsAndLastPassRules) {
    const char* text =
        "pfx 1\n"
        "pass a\nshader x\nuniform u_two 1 2 # trailing comment\nuniform u_five 1 2 3 4 5\n"
        "format rgba16f\nfilter nearest\n"
        "pass b\nshader x\ninput t0 previous\ninput t1 a\ninput t2 mask\ninput t3 source_down\n"
        "scale 0.25\ngenerated reuse\nblend screen\n";
    PfxChain chain;
    char err[256] = {0};
    ASSERT_EQ(pfx_chain_parse(text, "a-very-long-name-that-is-cut-after-31-chars", any_shader, nullptr, &chain, err,
                              sizeof(err)),
              1)
        << err;
    // The name given has 43 characters; the chain keeps 31 and ends them with a NUL instead of
    // refusing the preset.
    EXPECT_EQ(std::strlen(chain.name), 31u);
    ASSERT_EQ(chain.pass_count, 2);
    const PfxPass& a = chain.passes[0];
    // The trailing comment is cut before the values are counted, so u_two has two values.
    EXPECT_EQ(a.uniforms[0].count, 2);
    EXPECT_FLOAT_EQ(a.uniforms[0].value[1], 2.0f);
    // Five values are written but four are kept. Surplus values are dropped without an error,
    // unlike a uniform with no values, which fails the parse.
    EXPECT_EQ(a.uniforms[1].count, 4);
    EXPECT_FLOAT_EQ(a.uniforms[1].value[3], 4.0f);
    // Format 1 is rgba16f and filter 1 is nearest, the two settings the text gives for this pass.
    EXPECT_EQ(a.format, 1);
    EXPECT_EQ(a.filter, 1u);
    const PfxPass& b = chain.passes[1];
    EXPECT_EQ(b.input_count, 4);
    // "previous" is stored as the index of the pass before, so in pass 1 it becomes 0, the same
    // value as naming pass a directly. The parser leaves no separate marker for it.
    EXPECT_EQ(b.inputs[0].source, 0);
    EXPECT_EQ(b.inputs[1].source, 0);
    EXPECT_EQ(b.inputs[2].source, PFX_SRC_MASK);
    EXPECT_EQ(b.inputs[3].source, PFX_SRC_SOURCE_DOWN);
    // Set for the whole chain as soon as one pass reads the mask; here it comes from input t2 of
    // pass b.
    EXPECT_EQ(chain.uses_mask, 1u);
    // The last pass runs at scale 1 on every frame whatever the text said.
    EXPECT_FLOAT_EQ(b.scale, 1.0f);
    // The text says "generated reuse", which would be stored as 1, as the quarter-scale bloom
    // passes show.
    EXPECT_EQ(b.generated, 0u);
    // Screen blending is stored as 1 and survives here because b is the last pass; on an earlier
    // pass it would be a parse error.
    EXPECT_EQ(b.blend, 1u);
    pfx_chain_free(&chain);
}

TEST(PfxParse, SecondShaderReplacesTheFirst) {
    PfxChain chain;
    char err[256] = {0};
    ASSERT_EQ(pfx_chain_parse("pfx 1\npass a\nshader one\nshader two\n", "", any_shader, nullptr, &chain, err,
                              sizeof(err)),
              1);
    // any_shader puts the reference into the text, so finding "two" proves that the later line
    // won.
    EXPECT_NE(std::strstr(chain.passes[0].shader, "two"), nullptr);
    pfx_chain_free(&chain);
}

// Pins the built-in tables value by value, then uses the same chain to test uniform overrides,
// which need several passes sharing one uniform name.
TEST(PfxBuiltin, PresetsParseWithTheirTables) {
    PfxChain chain;
    char err[256] = {0};
    ASSERT_EQ(pfx_chain_builtin("bloom", &chain, err, sizeof(err)), 1) << err;
    ASSERT_EQ(chain.pass_count, 8);
    EXPECT_EQ(chain.uses_mask, 1u);
    const char* names[] = {"bright", "h1", "v1", "h2", "v2", "h3", "v3", "composite"};
    // Entry 0 belongs to the bright pass and is not compared. The blur passes come in pairs,
    // horizontal then vertical, with the step growing from 1 to 3.
    const float dirs[][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {0, 2}, {3, 0}, {0, 3}};
    for (int i = 0; i < 8; ++i) {
        const PfxPass& p = chain.passes[i];
        SCOPED_TRACE(names[i]);
        EXPECT_STREQ(p.name, names[i]);
        // The first seven passes run at quarter scale in rgba16f and may be reused on generated
        // frames. The composite runs at full scale, on every frame, and is the one that blends.
        EXPECT_FLOAT_EQ(p.scale, i < 7 ? 0.25f : 1.0f);
        EXPECT_EQ(p.format, i < 7 ? 1 : 0);
        EXPECT_EQ(p.generated, i < 7 ? 1u : 0u);
        EXPECT_EQ(p.blend, i < 7 ? 0u : 1u);
        if (i >= 1 && i <= 6) {
            EXPECT_STREQ(p.shader, BLUR_FS);
            // Each blur reads the pass just before it: v2 is pass 4 and reads h2, pass 3.
            // Inserting or reordering passes in the preset breaks this link.
            EXPECT_EQ(p.inputs[0].source, i - 1);
            EXPECT_FLOAT_EQ(p.uniforms[0].value[0], dirs[i][0]);
            EXPECT_FLOAT_EQ(p.uniforms[0].value[1], dirs[i][1]);
        }
    }
    EXPECT_EQ(chain.passes[0].inputs[0].source, PFX_SRC_SOURCE_DOWN);
    EXPECT_EQ(chain.passes[0].inputs[1].source, PFX_SRC_MASK);
    EXPECT_FLOAT_EQ(chain.passes[0].uniforms[0].value[0], 0.55f);
    EXPECT_STREQ(chain.passes[7].shader, BLOOM_COMPOSITE_FS);

    // Overrides reach every uniform of the name.
    const float strength = 0.4f;
    EXPECT_EQ(pfx_chain_set_uniform(&chain, "u_strength", 1, &strength), 1);
    EXPECT_FLOAT_EQ(chain.passes[7].uniforms[0].value[0], 0.4f);
    const float dir[2] = {5, 6};
    // The return value is the number of uniforms that matched, one in each of the six blur passes.
    EXPECT_EQ(pfx_chain_set_uniform(&chain, "u_dir", 2, dir), 6);
    // A count of 0 takes no values, so the pointer may be null. It still reports six matches and
    // leaves those uniforms with count 0.
    EXPECT_EQ(pfx_chain_set_uniform(&chain, "u_dir", 0, nullptr), 6);
    EXPECT_EQ(chain.passes[1].uniforms[0].count, 0);
    EXPECT_EQ(pfx_chain_set_uniform(&chain, "nothing", 1, &strength), 0);
    pfx_chain_free(&chain);

    for (const char* name : {"fxaa", "fxaa_hq"}) {
        ASSERT_EQ(pfx_chain_builtin(name, &chain, err, sizeof(err)), 1) << err;
        ASSERT_EQ(chain.pass_count, 1);
        EXPECT_STREQ(chain.passes[0].shader, FXAA_FS);
        // Both presets share one shader text, and the first uniform tells them apart: 0 for fxaa,
        // 1 for fxaa_hq.
        EXPECT_FLOAT_EQ(chain.passes[0].uniforms[0].value[0], std::strcmp(name, "fxaa") == 0 ? 0.0f : 1.0f);
        pfx_chain_free(&chain);
    }

    // A marker value, set after the chain was freed. An unknown name must be refused before the
    // chain is written to, whereas a failed parse resets pass_count to 0.
    chain.pass_count = 5;
    EXPECT_EQ(pfx_chain_builtin("sepia", &chain, err, sizeof(err)), 0);
    EXPECT_STREQ(err, "unknown preset 'sepia'");
    EXPECT_EQ(chain.pass_count, 5);  // untouched
}

TEST(PfxBuiltin, BuiltinOnlyLoader) {
    struct Case {
        const char* ref;
        const char* error;
    } cases[] = {
        {"builtin:blur", nullptr},
        {"blur.glsl", "built-in presets take built-in shaders only: 'blur.glsl'"},
        {"builtin:sharpen", "unknown built-in shader 'sharpen'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        char err[160] = {0};
        char* text = pfx_builtin_only(c.ref, nullptr, err, sizeof(err));
        if (c.error) {
            EXPECT_EQ(text, nullptr);
            EXPECT_STREQ(err, c.error);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, BLUR_FS);
            EXPECT_NE(text, BLUR_FS);  // a copy the chain owns
            // The loader's result is heap memory and belongs to the caller when no chain takes it
            // over.
            free(text);
        }
    }
    // A parse without a loader takes built-in shaders only.
    PfxChain chain;
    char err[256] = {0};
    EXPECT_EQ(pfx_chain_parse("pfx 1\npass a\nshader mine.glsl\n", "", nullptr, nullptr, &chain, err, sizeof(err)), 0);
    EXPECT_STREQ(err, "line 3: built-in presets take built-in shaders only: 'mine.glsl'");
    EXPECT_EQ(pfx_builtin_shader("nothing"), nullptr);
    // Comparing two char pointers compares addresses, so this expects the built-in text itself and
    // not a copy. A caller must not free it, unlike the result of pfx_builtin_only.
    EXPECT_EQ(pfx_builtin_shader("fxaa"), FXAA_FS);
}

class PfxFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders; the removal below clears what an earlier process with the same id may have
        // left.
        root_ = fs::path(ZENDREL_TEST_BINARY_DIR) / ("pfx_files_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "preset" / "shaders");
        write(root_ / "preset" / "shaders" / "tint.glsl", "void main() { o = vec4(0.5); }\n");
        write(root_ / "secret.glsl", "void main() { o = vec4(0.0); }\n");
    }
    void TearDown() override { fs::remove_all(root_); }
    static void write(const fs::path& path, const std::string& bytes) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        // A fatal assertion returns from this helper alone, so the calling test carries on after a
        // failed open.
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string preset(const std::string& body) {
        fs::path p = root_ / "preset" / "chain.pfx";
        write(p, "pfx 1\n" + body);
        return p.string();
    }
    fs::path root_;
};

TEST_F(PfxFiles, ShaderReferencesResolveOnlyBelowThePresetFolder) {
    // This file exists and can be read, so a refusal comes from where it lies and not from a
    // failed open.
    const std::string secret = (root_ / "secret.glsl").string();
    struct Case {
        std::string ref;
        std::string error;  // empty: loads
    } cases[] = {
        {"shaders/tint.glsl", ""},
        {"./shaders/../shaders/tint.glsl", ""},
        {"builtin:fxaa", ""},
        {"../secret.glsl", "line 3: shader '../secret.glsl' is outside the preset folder"},
        {"shaders/../../secret.glsl", "line 3: shader 'shaders/../../secret.glsl' is outside the preset folder"},
        {secret, "line 3: shader '" + secret + "' is outside the preset folder"},
        {"shaders\\..\\..\\secret.glsl", "line 3: shader 'shaders\\..\\..\\secret.glsl' is outside the preset folder"},
        {"shaders/none.glsl", "line 3: cannot open '" + (root_ / "preset").string() + "/shaders/none.glsl'"},
    };
    // What counts is where the path ends up, not whether it contains "..":
    // "./shaders/../shaders/tint.glsl" stays inside and loads. Backslash paths that climb out are
    // refused too, although a backslash is an ordinary file name character on POSIX. A missing
    // file inside the folder passes the folder check and fails at opening, with the full path in
    // the message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        std::string path = preset("pass a\nshader " + c.ref + "\n");
        PfxChain chain;
        char err[512] = {0};
        int ok = pfx_chain_load_file(path.c_str(), &chain, err, sizeof(err));
        if (c.error.empty()) {
            ASSERT_EQ(ok, 1) << err;
            EXPECT_NE(chain.passes[0].shader, nullptr);
        } else {
            EXPECT_EQ(ok, 0);
            EXPECT_EQ(std::string(err), c.error);
        }
        pfx_chain_free(&chain);
    }
}

TEST_F(PfxFiles, LinkOutOfTheFolderIsRefused) {
    // The link's own path lies inside the preset folder and has no "..", so a check on the text
    // alone would accept it. The links must be resolved before the folder is compared.
    fs::create_symlink(root_ / "secret.glsl", root_ / "preset" / "shaders" / "link.glsl");
    std::string path = preset("pass a\nshader shaders/link.glsl\n");
    PfxChain chain;
    char err[512] = {0};
    EXPECT_EQ(pfx_chain_load_file(path.c_str(), &chain, err, sizeof(err)), 0);
    EXPECT_STREQ(err, "line 3: shader 'shaders/link.glsl' is outside the preset folder");
}

TEST_F(PfxFiles, SizeLimitAndMissingFile) {
    // Ends in '#', so the filler is one long comment and the preset stays valid at any size. The
    // head has 34 bytes, which leaves 1048542 bytes of filler for the file at the limit.
    const std::string head = "pfx 1\npass a\nshader builtin:blur\n#";
    for (std::size_t size : {std::size_t(1048576), std::size_t(1048577)}) {
        SCOPED_TRACE(size);
        fs::path p = root_ / "big.pfx";
        write(p, head + std::string(size - head.size(), 'x'));
        PfxChain chain;
        char err[512] = {0};
        int ok = pfx_chain_load_file(p.c_str(), &chain, err, sizeof(err));
        // The limit of 1048576 bytes is inclusive; one byte more is refused. That error has no
        // line number because the file is rejected before it is parsed.
        if (size == 1048576) {
            EXPECT_EQ(ok, 1) << err;
        } else {
            EXPECT_EQ(ok, 0);
            EXPECT_EQ(std::string(err), "'" + p.string() + "' too large");
        }
        pfx_chain_free(&chain);
    }
    char err[512] = {0};
    std::string missing = (root_ / "none.pfx").string();
    EXPECT_EQ(pfx_read_file(missing.c_str(), err, sizeof(err)), nullptr);
    EXPECT_EQ(std::string(err), "cannot open '" + missing + "'");
}

}  // namespace
