// Post-effect chains: the "pfx 1" preset text, the chain it is parsed into,
// the shader loaders (built-in shaders, shader files below the preset's own
// folder) and uniform overrides. Running a chain on the GPU lives elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int PFX_MAX_PASSES = 16;
constexpr int PFX_MAX_INPUTS = 4;
constexpr int PFX_MAX_UNIFORMS = 8;
constexpr long PFX_MAX_FILE_BYTES = 1048576;

// Input sources besides an earlier pass's index.
constexpr int32_t PFX_SRC_SOURCE = -1;       // a copy of the output rectangle
constexpr int32_t PFX_SRC_MASK = -2;         // the glow mask
constexpr int32_t PFX_SRC_SOURCE_DOWN = -3;  // the output rectangle scaled to the pass's size

struct PfxInput {
    char sampler[32];
    int32_t source;
};

struct PfxUniform {
    char name[32];
    int32_t count;  // components in use, 1..4
    float value[4];
};

struct PfxPass {
    char name[32];
    char* shader;     // owned fragment-shader body
    float scale;      // (0, 4], relative to the output rectangle
    int32_t format;   // 0 rgba8, 1 rgba16f (-1: one 8-bit channel, the runner's mask only)
    uint32_t filter;  // 0 linear, 1 nearest
    uint32_t generated;  // 0 run, 1 reuse on generated in-between frames
    uint32_t blend;   // 0 replace, 1 screen
    int32_t input_count;
    int32_t uniform_count;
    PfxInput inputs[PFX_MAX_INPUTS];
    PfxUniform uniforms[PFX_MAX_UNIFORMS];
};

struct PfxChain {
    char name[32];
    int32_t pass_count;
    uint32_t uses_mask;
    PfxPass passes[PFX_MAX_PASSES];
};

// A shader loader: returns a heap text the chain then owns, or null with a
// message in `err`.
using PfxLoader = char* (*)(const char* reference, void* context, char* err, std::size_t err_size);

// Built-in data: the four built-in shaders in order fxaa, bloom_bright, blur,
// bloom_composite, and the three built-in presets.
struct PfxShaderRow {
    const char* name;
    const char* source;
};
extern const PfxShaderRow k_shaders[4];
extern const char* const FXAA_FS;
extern const char* const BLOOM_BRIGHT_FS;
extern const char* const BLUR_FS;
extern const char* const BLOOM_COMPOSITE_FS;
extern const char* const BLOOM_PFX;
extern const char* const FXAA_PFX;
extern const char* const FXAA_HQ_PFX;

// Parses `text` into `chain` (zeroed first). A null loader takes built-in
// shaders only. 1 on success; 0 with the message in `err` and an empty chain.
int pfx_chain_parse(const char* text, const char* name, PfxLoader loader, void* loader_context, PfxChain* chain,
                    char* err, std::size_t err_size);
// Writes "line <line>: <formatted message>" into err.
void pfx_fail(char* err, std::size_t err_size, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Frees every in-use pass's shader text and empties the chain; null ignored.
void pfx_chain_free(PfxChain* chain);
// The source of the built-in shader of that name, or null (not a copy).
const char* pfx_builtin_shader(const char* name);
// Loader of built-in presets: "builtin:<name>" references only.
char* pfx_builtin_only(const char* reference, void* context, char* err, std::size_t err_size);
// Parses the built-in preset "bloom", "fxaa" or "fxaa_hq"; another name leaves the chain untouched.
int pfx_chain_builtin(const char* name, PfxChain* chain, char* err, std::size_t err_size);
// Reads a whole file of at most 1 MiB as bytes with a NUL appended; null with a message otherwise.
char* pfx_read_file(const char* path, char* err, std::size_t err_size);
// Loader of file presets: "builtin:" references, or files below `directory`
// (the context, a C string). Absolute references and references that leave
// the folder are refused.
char* pfx_file_loader(const char* reference, void* directory, char* err, std::size_t err_size);
// Reads and parses a preset file; its shader files resolve below its own folder.
int pfx_chain_load_file(const char* path, PfxChain* chain, char* err, std::size_t err_size);
// Sets every uniform called `name` to the first min(n, 4) values; the number matched.
int pfx_chain_set_uniform(PfxChain* chain, const char* name, int n, const float* values);
