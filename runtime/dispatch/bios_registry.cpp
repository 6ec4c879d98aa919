// BIOS backend registry.
#include "runtime/dispatch/bios_registry.h"

#include <cstring>

#include "runtime/cpu/guest_hooks.h"
#include "runtime/dispatch/translation_sets.h"

extern "C" {

// Keeps up to eight backends in one ordered list, built-ins first, and publishes the chosen one
// through globals. Built-ins gather in a side array during start-up and are copied over by the
// first seeding, which the seeder object or an earlier call triggers; later ones are slotted in
// behind them. Lookups scan in list order, so the first match wins. Until a backend is activated
// the active pointer is null and psx_dispatch does nothing.
const PsxBiosBackend* psx_bios_registry[PSX_BIOS_REGISTRY_MAX];
u32 psx_bios_registry_count = 0;
const PsxBiosBackend* psx_bios_active = nullptr;
PsxBiosImage psx_bios_image;
const u32 (*psx_bios_kernel_bodies)[3] = nullptr;
u32 psx_bios_kernel_body_count = 0;
const u32 (*psx_bios_kernel_patch_ranges)[2] = nullptr;
u32 psx_bios_kernel_patch_range_count = 0;

}  // extern "C"

namespace {

// The built-in backends, as their files registered them at start-up
// (translation_sets.h), and whether the registry holds them yet.
const PsxBiosBackend* s_builtin[PSX_BIOS_REGISTRY_MAX];
u32 s_builtin_count = 0;
unsigned char s_registry_seeded = 0;

// The flag is set on the first call, so repeated calls cannot add the built-ins twice.
void seed() {
    if (s_registry_seeded) return;
    s_registry_seeded = 1;
    for (u32 i = 0; i < s_builtin_count; ++i)
        if (psx_bios_registry_count < PSX_BIOS_REGISTRY_MAX) psx_bios_registry[psx_bios_registry_count++] = s_builtin[i];
}

struct RegistrySeeder {
    RegistrySeeder() { psx_bios_registry_ctor(); }
} s_seeder;

}  // namespace

extern "C" {

void psx_bios_registry_ctor(void) { seed(); }

bool psx_bios_register_builtin(const PsxBiosBackend* backend) {
    if (!backend || s_builtin_count >= PSX_BIOS_REGISTRY_MAX) return true;
    // The count before the addition is the insertion index: with built-ins A and B and module M
    // listed, a new built-in C takes index 2 and M moves to 3.
    const u32 at = s_builtin_count;
    s_builtin[s_builtin_count++] = backend;
    if (!s_registry_seeded || psx_bios_registry_count >= PSX_BIOS_REGISTRY_MAX) return true;
    // Seeded already: the built-in goes after the built-ins, before the
    // backends registered since.
    for (u32 i = psx_bios_registry_count; i > at; --i) psx_bios_registry[i] = psx_bios_registry[i - 1];
    psx_bios_registry[at] = backend;
    ++psx_bios_registry_count;
    return true;
}

u32 psx_bios_registry_seeded_count(void) {
    seed();
    return psx_bios_registry_count;
}

// Registering the same pointer again succeeds without a second entry; a null backend, a missing
// image or a full list gives 0.
int psx_bios_register(const PsxBiosBackend* backend) {
    seed();
    if (!backend || !backend->image) return 0;
    for (u32 i = 0; i < psx_bios_registry_count; ++i)
        if (psx_bios_registry[i] == backend) return 1;
    if (psx_bios_registry_count >= PSX_BIOS_REGISTRY_MAX) return 0;
    psx_bios_registry[psx_bios_registry_count++] = backend;
    return 1;
}

const PsxBiosBackend* psx_bios_find(const char* image_id) {
    seed();
    if (!image_id) return nullptr;
    for (u32 i = 0; i < psx_bios_registry_count; ++i) {
        const PsxBiosImage* img = psx_bios_registry[i]->image;
        if (img && img->image_id && std::strcmp(img->image_id, image_id) == 0) return psx_bios_registry[i];
    }
    return nullptr;
}

const PsxBiosBackend* psx_bios_bundled(void) {
    seed();
    for (u32 i = 0; i < psx_bios_registry_count; ++i)
        if (psx_bios_registry[i]->image && psx_bios_registry[i]->image->bundled) return psx_bios_registry[i];
    return nullptr;
}

int psx_bios_has_selectable(void) {
    seed();
    for (u32 i = 0; i < psx_bios_registry_count; ++i)
        if (psx_bios_registry[i]->image && !psx_bios_registry[i]->image->bundled) return 1;
    return 0;
}

// A rejected backend leaves the previous one active. The image description is copied, but the
// kernel tables and strings are still the backend's own, so the backend must outlive its
// activation.
int psx_bios_activate(const PsxBiosBackend* backend) {
    if (!backend || !backend->image) return 0;
    psx_bios_active = backend;
    psx_bios_image = *backend->image;
    psx_bios_kernel_bodies = backend->kernel_bodies;
    psx_bios_kernel_body_count = backend->kernel_body_count;
    psx_bios_kernel_patch_ranges = backend->kernel_patch_ranges;
    psx_bios_kernel_patch_range_count = backend->kernel_patch_range_count;
    psx_bios_hle_configure(0, 0);
    return 1;
}

}  // extern "C"
