// The "pfx 1" post-effect preset parser from arbitrary text: a preset is a
// file a user or a mod brings. Whatever it holds, the parse ends with a chain
// or a message and an empty chain, and the chain is freed; references load
// only built-in shaders. The built-in presets are the seeds.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_common.h"
#include "renderer/effects/pfx_chain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PfxChain chain;
    std::memset(&chain, 0, sizeof chain);
    char err[256] = {0};
    const int ok = pfx_chain_parse(text.c_str(), "fuzz.pfx", pfx_builtin_only, nullptr, &chain, err, sizeof err);
    if (!ok && err[0] == 0) __builtin_trap();  // a refusal always says why
    pfx_chain_free(&chain);
    return 0;
}
