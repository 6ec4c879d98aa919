// The "pfx 1" preset parser and the shader loaders.
#include "renderer/effects/pfx_chain.h"

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Turns preset text into a PfxChain of passes whose shader texts the chain owns. pfx_chain_parse
// walks the lines, checks the header and gives each further line to parse_directive, which adds a
// pass or fills in the latest one. Shader references go through a loader callback: built-in names
// only, or files confined to the preset's folder. Checks on the whole chain run after the last
// line, and a failed parse frees what was loaded. A parsed chain must be released with
// pfx_chain_free before it is filled again, as parsing clears it without freeing.
void copy_cut(char* out, std::size_t out_size, const char* in) {
    std::snprintf(out, out_size, "%s", in ? in : "");
}

bool word_end(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0' || c == '#';
}

// Reads words of one line; after a '#' (or the line's end) every word is empty.
struct LineReader {
    const char* p;    // current position inside the line
    const char* end;  // end of the line (at its LF or the text's end)

    // Copies the next word, cut to `cap` characters, into out (cap + 1 bytes).
    void word(char* out, std::size_t cap) {
        while (p < end && (*p == ' ' || *p == '\t')) ++p;
        std::size_t n = 0;
        // A word longer than the cap is still read to its end and the excess dropped, so the tail
        // can't turn up as the next word. A CR ends a word and is not skipped afterwards, so files
        // with CRLF line ends parse the same.
        while (p < end && !word_end(*p)) {
            if (n < cap) out[n++] = *p;
            ++p;
        }
        out[n] = '\0';
        // A '#' may touch the word before it: "blur#note" gives "blur", and the rest of the line
        // reads as empty.
        if (p < end && *p == '#') p = end;
    }
};

// A float that fills the whole word.
bool whole_float(const char* word, float* value) {
    if (!word[0]) return false;
    char* stop = nullptr;
    float v = std::strtof(word, &stop);
    // Trailing characters are refused, so "1.0x" is an error and not 1.0.
    if (stop == word || *stop != '\0') return false;
    *value = v;
    return true;
}

// Searches only the first `below` passes. The pass directive gives the full count to detect
// duplicates; the input directive gives the current index, so a pass can't read itself or a later
// one.
PfxPass* find_pass(PfxChain* chain, const char* name, int below) {
    for (int i = 0; i < below; ++i)
        if (std::strcmp(chain->passes[i].name, name) == 0) return &chain->passes[i];
    return nullptr;
}

// The first ten values index the name table in directive_of, and D_FORMAT to D_GENERATED also
// index the choices table in parse_directive. Keep all three in the same order.
enum Dir { D_PFX, D_PASS, D_SHADER, D_INPUT, D_SCALE, D_FORMAT, D_FILTER, D_BLEND, D_GENERATED, D_UNIFORM, D_OTHER };

Dir directive_of(const char* word) {
    static const char* const names[] = {"pfx",    "pass",   "shader", "input",     "scale",
                                        "format", "filter", "blend",  "generated", "uniform"};
    for (int i = 0; i < 10; ++i)
        if (std::strcmp(word, names[i]) == 0) return static_cast<Dir>(i);
    return D_OTHER;
}

// Parses one directive line into the chain; false with the message in err.
bool parse_directive(PfxChain* chain, LineReader& in, const char* dir_word, int line, PfxLoader loader,
                     void* loader_context, char* err, std::size_t err_size) {
    Dir dir = directive_of(dir_word);
    // The cases below use `pass` without a null test; this check guarantees that it is set for
    // everything but the pass directive.
    if (dir != D_PASS && chain->pass_count == 0) {
        pfx_fail(err, err_size, line, "'%s' outside a pass", dir_word);
        return false;
    }
    PfxPass* pass = chain->pass_count > 0 ? &chain->passes[chain->pass_count - 1] : nullptr;
    int index = chain->pass_count - 1;
    char w[32], w2[32], small[16];
    switch (dir) {
    case D_PASS: {
        if (chain->pass_count >= PFX_MAX_PASSES) {
            pfx_fail(err, err_size, line, "more than %d passes", PFX_MAX_PASSES);
            return false;
        }
        in.word(w, 31);
        if (!w[0]) {
            pfx_fail(err, err_size, line, "pass needs a name");
            return false;
        }
        if (find_pass(chain, w, chain->pass_count)) {
            pfx_fail(err, err_size, line, "duplicate pass '%s'", w);
            return false;
        }
        PfxPass* p = &chain->passes[chain->pass_count++];
        // Zeroing gives the defaults for directives left out: rgba8, linear, replace and run. It
        // also leaves the shader null, which the final check in pfx_chain_parse looks for.
        std::memset(p, 0, sizeof(*p));
        copy_cut(p->name, sizeof(p->name), w);
        p->scale = 1.0f;
        return true;
    }
    case D_SHADER: {
        char ref[512];
        in.word(ref, 511);
        if (!ref[0]) {
            pfx_fail(err, err_size, line, "shader needs an argument");
            return false;
        }
        char message[160] = {0};
        // The loader must return text from malloc, because the chain takes ownership and releases
        // it with free.
        char* text = loader(ref, loader_context, message, sizeof(message));
        if (!text) {
            pfx_fail(err, err_size, line, "%s", message);
            return false;
        }
        // A second shader line in the same pass replaces the first, so the earlier text is
        // released here.
        std::free(pass->shader);
        pass->shader = text;
        return true;
    }
    case D_INPUT: {
        in.word(w, 31);
        in.word(w2, 31);
        if (!w[0] || !w2[0]) {
            pfx_fail(err, err_size, line, "input <sampler> <source>");
            return false;
        }
        if (pass->input_count >= PFX_MAX_INPUTS) {
            pfx_fail(err, err_size, line, "more than %d inputs", PFX_MAX_INPUTS);
            return false;
        }
        int32_t source;
        // The fixed words are compared before pass names, so they win over an earlier pass that
        // has the same name.
        if (std::strcmp(w2, "source") == 0) {
            source = PFX_SRC_SOURCE;
        } else if (std::strcmp(w2, "source_down") == 0) {
            source = PFX_SRC_SOURCE_DOWN;
        } else if (std::strcmp(w2, "mask") == 0) {
            source = PFX_SRC_MASK;
            chain->uses_mask = 1;
        } else if (std::strcmp(w2, "previous") == 0) {
            if (index == 0) {
                pfx_fail(err, err_size, line, "the first pass has no previous");
                return false;
            }
            source = index - 1;
        } else if (PfxPass* earlier = find_pass(chain, w2, index)) {
            // A pass input is stored as that pass's index in the chain, the same form "previous"
            // takes: in the fourth pass, "previous" becomes 2.
            source = static_cast<int32_t>(earlier - chain->passes);
        } else {
            pfx_fail(err, err_size, line, "unknown input '%s' (source, mask, previous or an earlier pass)", w2);
            return false;
        }
        PfxInput* input = &pass->inputs[pass->input_count++];
        copy_cut(input->sampler, sizeof(input->sampler), w);
        input->source = source;
        return true;
    }
    case D_SCALE: {
        in.word(w, 31);
        char* stop = nullptr;
        float v = w[0] ? std::strtof(w, &stop) : 0.0f;
        // Written as a negated range so that NaN, which fails both comparisons, is refused as
        // well.
        if (!w[0] || stop == w || !(v > 0.0f && v <= 4.0f)) {
            pfx_fail(err, err_size, line, "scale must be in (0, 4]");
            return false;
        }
        pass->scale = v;
        return true;
    }
    case D_FORMAT:
    case D_FILTER:
    case D_BLEND:
    case D_GENERATED: {
        struct Choice {
            const char* first;
            const char* second;
            // The value stored for the second word; the first word gets one minus it. "screen"
            // therefore stores 1 and "replace" 0, while "reuse" stores 1 and "run" 0.
            int second_value;
            const char* message;
        };
        static const Choice choices[] = {
            {"rgba8", "rgba16f", 1, "format must be rgba8 or rgba16f"},
            {"linear", "nearest", 1, "filter must be linear or nearest"},
            {"replace", "screen", 1, "blend must be replace or screen"},
            {"reuse", "run", 0, "generated must be reuse or run"},
        };
        const Choice& c = choices[dir - D_FORMAT];
        in.word(small, 15);
        int value;
        if (std::strcmp(small, c.first) == 0) {
            value = 1 - c.second_value;
        } else if (std::strcmp(small, c.second) == 0) {
            value = c.second_value;
        } else {
            pfx_fail(err, err_size, line, "%s", c.message);
            return false;
        }
        if (dir == D_FORMAT) pass->format = value;
        else if (dir == D_FILTER) pass->filter = static_cast<uint32_t>(value);
        else if (dir == D_BLEND) pass->blend = static_cast<uint32_t>(value);
        else pass->generated = static_cast<uint32_t>(value);
        return true;
    }
    case D_UNIFORM: {
        if (pass->uniform_count >= PFX_MAX_UNIFORMS) {
            pfx_fail(err, err_size, line, "more than %d uniforms", PFX_MAX_UNIFORMS);
            return false;
        }
        in.word(w, 31);
        if (!w[0]) {
            pfx_fail(err, err_size, line, "uniform needs a name");
            return false;
        }
        // Built in a local and added to the pass only when complete, so a bad number leaves no
        // half-filled uniform behind.
        PfxUniform u;
        std::memset(&u, 0, sizeof(u));
        copy_cut(u.name, sizeof(u.name), w);
        // The number of values on the line sets the count: "u_dir 1 0" gives count 2 and values 1,
        // 0, 0, 0.
        for (int k = 0; k < 4; ++k) {
            in.word(w2, 31);
            if (!w2[0]) break;
            if (!whole_float(w2, &u.value[k])) {
                pfx_fail(err, err_size, line, "bad number '%s'", w2);
                return false;
            }
            u.count = k + 1;
        }
        if (u.count == 0) {
            pfx_fail(err, err_size, line, "uniform '%s' needs 1..4 values", u.name);
            return false;
        }
        pass->uniforms[pass->uniform_count++] = u;
        return true;
    }
    // A second "pfx" line inside a pass ends up here, as the header is handled by pfx_chain_parse
    // before any directive.
    case D_PFX:
    case D_OTHER:
        break;
    }
    pfx_fail(err, err_size, line, "unknown directive '%s'", dir_word);
    return false;
}

bool has_prefix(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

// True when the relative reference stays below its folder: not absolute, no
// drive, and no ".." that climbs above the start.
bool stays_below(const char* ref) {
    if (!ref[0] || is_separator(ref[0])) return false;
    if (std::strchr(ref, ':')) return false;
    // Depth counts folders below the start: "a/../b" goes 1, 0, 1 and passes, while "a/../../b"
    // reaches -1 and is refused. Empty parts and "." change nothing.
    int depth = 0;
    const char* p = ref;
    while (*p) {
        const char* start = p;
        while (*p && !is_separator(*p)) ++p;
        std::size_t len = static_cast<std::size_t>(p - start);
        if (len == 2 && start[0] == '.' && start[1] == '.') {
            if (--depth < 0) return false;
        } else if (!(len == 0 || (len == 1 && start[0] == '.'))) {
            ++depth;
        }
        while (*p && is_separator(*p)) ++p;
    }
    return true;
}

// True when the real location of `path` lies inside the real folder `dir`
// (links included).
bool really_below(const char* dir, const char* path) {
    // realpath resolves links and needs an existing file; when either path can't be resolved, the
    // result is false. An empty folder means the working directory.
    char* real_dir = realpath(dir[0] ? dir : ".", nullptr);
    char* real_path = realpath(path, nullptr);
    bool ok = false;
    if (real_dir && real_path) {
        std::size_t n = std::strlen(real_dir);
        // The character after the prefix must be a separator, otherwise "/presets/ab/x" would
        // count as inside "/presets/a". The root folder is the exception, since its own name
        // already ends with the separator.
        ok = std::strncmp(real_path, real_dir, n) == 0 &&
             (real_path[n] == '/' || (n == 1 && real_dir[0] == '/'));
    }
    std::free(real_dir);
    std::free(real_path);
    return ok;
}

}  // namespace

void pfx_fail(char* err, std::size_t err_size, int line, const char* format, ...) {
    char message[200];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    // The text is formatted first, cut to fit `message`, and then put behind the line number. A
    // null or zero-sized err just drops it.
    if (err && err_size) std::snprintf(err, err_size, "line %d: %s", line, message);
}

// Clears the pointers and the count, so a second call finds nothing to free. The PfxChain itself
// belongs to the caller.
void pfx_chain_free(PfxChain* chain) {
    if (!chain) return;
    for (int i = 0; i < chain->pass_count && i < PFX_MAX_PASSES; ++i) {
        std::free(chain->passes[i].shader);
        chain->passes[i].shader = nullptr;
    }
    chain->pass_count = 0;
}

int pfx_chain_parse(const char* text, const char* name, PfxLoader loader, void* loader_context, PfxChain* chain,
                    char* err, std::size_t err_size) {
    std::memset(chain, 0, sizeof(*chain));
    copy_cut(chain->name, sizeof(chain->name), name);
    // Without a loader, a preset can only name built-in shaders and no file is opened for it.
    if (!loader) loader = pfx_builtin_only;
    if (!text) text = "";
    const char* p = text;
    const char* end = text + std::strlen(text);
    int line = 0;
    bool seen_header = false;
    auto fail = [&]() {
        pfx_chain_free(chain);
        return 0;
    };
    while (p < end) {
        const char* line_end = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!line_end) line_end = end;
        ++line;
        LineReader in{p, line_end};
        p = line_end < end ? line_end + 1 : end;
        char dir[32];
        in.word(dir, 31);
        // Blank and comment-only lines give an empty word and are skipped, but they were counted
        // above, so error messages match the line in the file. They may also come before the
        // header.
        if (!dir[0]) continue;
        if (!seen_header) {
            char version[16];
            in.word(version, 15);
            if (std::strcmp(dir, "pfx") != 0 || std::strcmp(version, "1") != 0) {
                pfx_fail(err, err_size, line, "expected 'pfx 1' first");
                return fail();
            }
            seen_header = true;
            continue;
        }
        if (!parse_directive(chain, in, dir, line, loader, loader_context, err, err_size)) return fail();
    }
    if (!seen_header) {
        pfx_fail(err, err_size, line, "empty preset");
        return fail();
    }
    if (chain->pass_count == 0) {
        pfx_fail(err, err_size, line, "no passes");
        return fail();
    }
    // Can only be checked after the last line, since the shader line may stand anywhere within its
    // pass.
    for (int i = 0; i < chain->pass_count; ++i) {
        if (!chain->passes[i].shader) {
            if (err && err_size) std::snprintf(err, err_size, "pass '%s' has no shader", chain->passes[i].name);
            return fail();
        }
    }
    PfxPass* last = &chain->passes[chain->pass_count - 1];
    // Overrides whatever the preset says: the last pass runs at full scale and is never reused for
    // generated frames. The bloom preset's composite relies on this and states neither.
    last->scale = 1.0f;
    last->generated = 0;
    for (int i = 0; i + 1 < chain->pass_count; ++i) {
        if (chain->passes[i].blend == 1) {
            if (err && err_size)
                std::snprintf(err, err_size, "pass '%s': only the last pass may blend", chain->passes[i].name);
            return fail();
        }
    }
    return 1;
}

const char* pfx_builtin_shader(const char* name) {
    for (const PfxShaderRow& row : k_shaders)
        if (std::strcmp(row.name, name) == 0) return row.source;
    return nullptr;
}

// Returns a copy because the chain frees its shaders, and the table's texts are static.
char* pfx_builtin_only(const char* reference, void*, char* err, std::size_t err_size) {
    if (!has_prefix(reference, "builtin:")) {
        std::snprintf(err, err_size, "built-in presets take built-in shaders only: '%s'", reference);
        return nullptr;
    }
    const char* source = pfx_builtin_shader(reference + 8);
    if (!source) {
        std::snprintf(err, err_size, "unknown built-in shader '%s'", reference + 8);
        return nullptr;
    }
    char* copy = strdup(source);
    if (!copy) std::snprintf(err, err_size, "out of memory");
    return copy;
}

// An unknown name returns before the chain is touched, whereas a known one clears and refills it.
int pfx_chain_builtin(const char* name, PfxChain* chain, char* err, std::size_t err_size) {
    const char* text = nullptr;
    if (std::strcmp(name, "bloom") == 0) text = BLOOM_PFX;
    else if (std::strcmp(name, "fxaa") == 0) text = FXAA_PFX;
    else if (std::strcmp(name, "fxaa_hq") == 0) text = FXAA_HQ_PFX;
    if (!text) {
        std::snprintf(err, err_size, "unknown preset '%s'", name);
        return 0;
    }
    return pfx_chain_parse(text, name, pfx_builtin_only, nullptr, chain, err, err_size);
}

char* pfx_read_file(const char* path, char* err, std::size_t err_size) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        std::snprintf(err, err_size, "cannot open '%s'", path);
        return nullptr;
    }
    // Stays at -1 when seeking fails, so a failed seek and a failed ftell take the same error path
    // below.
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        std::snprintf(err, err_size, "cannot open '%s'", path);
        return nullptr;
    }
    if (size > PFX_MAX_FILE_BYTES) {
        std::fclose(f);
        std::snprintf(err, err_size, "'%s' too large", path);
        return nullptr;
    }
    char* text = static_cast<char*>(std::malloc(static_cast<std::size_t>(size) + 1));
    if (!text) {
        std::fclose(f);
        std::snprintf(err, err_size, "out of memory");
        return nullptr;
    }
    std::size_t got = std::fread(text, 1, static_cast<std::size_t>(size), f);
    std::fclose(f);
    // Terminates at the count actually read, which may be below the measured size; the extra byte
    // allocated above leaves room for this.
    text[got] = '\0';
    return text;
}

char* pfx_file_loader(const char* reference, void* directory, char* err, std::size_t err_size) {
    if (has_prefix(reference, "builtin:")) return pfx_builtin_only(reference, nullptr, err, err_size);
    const char* dir = directory ? static_cast<const char*>(directory) : "";
    // Checks the wording of the reference before the disk is touched; really_below then checks
    // where the path leads once links are followed.
    if (!stays_below(reference)) {
        std::snprintf(err, err_size, "shader '%s' is outside the preset folder", reference);
        return nullptr;
    }
    char path[1024];
    if (dir[0]) std::snprintf(path, sizeof(path), "%s/%s", dir, reference);
    else std::snprintf(path, sizeof(path), "%s", reference);
    // Opened first only to tell a missing file from one outside the folder: really_below is false
    // for both, and a missing file would get the wrong message.
    FILE* probe = std::fopen(path, "rb");
    if (!probe) {
        std::snprintf(err, err_size, "cannot open '%s'", path);
        return nullptr;
    }
    std::fclose(probe);
    if (!really_below(dir, path)) {
        std::snprintf(err, err_size, "shader '%s' is outside the preset folder", reference);
        return nullptr;
    }
    return pfx_read_file(path, err, err_size);
}

int pfx_chain_load_file(const char* path, PfxChain* chain, char* err, std::size_t err_size) {
    std::memset(chain, 0, sizeof(*chain));
    char* text = pfx_read_file(path, err, err_size);
    if (!text) return 0;
    std::string dir(path);
    std::size_t cut = dir.find_last_of("/\\");
    // "presets/glow.pfx" gives "presets", so shader references are relative to the preset and not
    // to the working directory. A bare file name gives an empty folder.
    dir = cut == std::string::npos ? std::string() : dir.substr(0, cut);
    int ok = pfx_chain_parse(text, path, pfx_file_loader, const_cast<char*>(dir.c_str()), chain, err, err_size);
    // The chain keeps no pointers into the text or the folder string, as names are copied and
    // shaders are separate allocations.
    std::free(text);
    return ok;
}

// Sets the uniform in every pass that has it and returns the number of matches; 0 means the name
// is unknown. On the bloom preset "u_dir" matches six blur passes, which would then all share one
// direction. At most four values are read, and the stored count changes with them.
int pfx_chain_set_uniform(PfxChain* chain, const char* name, int n, const float* values) {
    if (!chain || !name) return 0;
    int matched = 0;
    int count = n < 4 ? n : 4;
    for (int i = 0; i < chain->pass_count && i < PFX_MAX_PASSES; ++i) {
        PfxPass& pass = chain->passes[i];
        for (int k = 0; k < pass.uniform_count && k < PFX_MAX_UNIFORMS; ++k) {
            PfxUniform& u = pass.uniforms[k];
            if (std::strcmp(u.name, name) != 0) continue;
            u.count = count;
            for (int c = 0; c < count; ++c) u.value[c] = values[c];
            ++matched;
        }
    }
    return matched;
}
