// A BIOS module as the toolchain would write it: the four exports, a backend
// for the SCPH-5501 image whose reset ends the guest loop at once. Variants
// report a wrong ABI tag or code-generation hash.
#include <cstdint>

#include "runtime/dispatch/bios_registry.h"

namespace {

PsxBiosImage g_image = {0, 0, 0, 0, 0, 0x80000u, 0x8D8CB7E4u, 0, "", "SCPH5501", 0};

void module_dispatch(CPUState* ctx, u32) { ctx->pc = 0; }
void module_dispatch_call(CPUState* ctx, u32, u32) { ctx->pc = 0; }

const PsxBiosBackend g_backend = {&g_image, module_dispatch, module_dispatch_call, nullptr, 0, nullptr, 0};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) uint32_t psx_bios_module_abi() {
#ifdef FAKE_MODULE_bad_abi
    return 0x10001u;
#else
    return 0x20002u;
#endif
}

__attribute__((visibility("default"))) uint32_t psx_bios_module_codegen_hash() {
#ifdef FAKE_MODULE_bad_hash
    return 0x12345678u;
#else
    return 0x0BEA7895u;
#endif
}

// Accepts a record of the right size whose entries are all present.
__attribute__((visibility("default"))) int psx_bios_module_init(const void* const* services, const void* callbacks) {
    if (!services || !callbacks) return 0;
    const uint32_t* size = static_cast<const uint32_t*>(callbacks);
    if (*size != 192) return 0;
    const void* const* entries = reinterpret_cast<const void* const*>(static_cast<const char*>(callbacks) + 8);
    for (int i = 0; i < 23; ++i)
        if (!entries[i]) return 0;
    return 1;
}

__attribute__((visibility("default"))) const PsxBiosBackend* psx_bios_module_backend() { return &g_backend; }

}  // extern "C"
