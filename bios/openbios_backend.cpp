// The built-in OpenBIOS backend: its image record, its dispatch entry points
// and its registration as a built-in backend.
#include "runtime/dispatch/bios_registry.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/translation_sets.h"
#include "runtime/cpu/translated_kit.h"
#include "openbios_dispatch.h"
#include "openbios_image.h"

PSX_CPS_UNIT_BIOS

namespace {

// Kernel RAM ranges that the runtime patches.
const u32 k_openbios_kernel_patch_ranges[3][2] = {{0x27B4u, 0x27E4u}, {0x281Cu, 0x282Cu}, {0x357Cu, 0x358Cu}};

}  // namespace

extern "C" {

void OpenBIOS_psx_dispatch(CPUState* ctx, u32 target) { psx_dispatch_impl(ctx, target, 0); }
void OpenBIOS_psx_dispatch_call(CPUState* ctx, u32 target, u32 ret) { psx_dispatch_impl(ctx, target, ret); }

// Size, CRC-32, word sum and SHA-256 of the ROM image built with this set
// (bios/openbios.bin beside the program).
extern const PsxBiosImage OpenBIOS_psx_bios_image;
extern const PsxBiosBackend OpenBIOS_psx_bios_backend;
const PsxBiosImage OpenBIOS_psx_bios_image = {
    0x500u,    // kbless_ram_lo
    0x4BA0u,   // kbless_ram_hi
    0x1E4D4u,  // kbless_rom_off
    0x30000u,  // shell_entry_phys
    0u,        // deliver_event_ret
    OPENBIOS_IMAGE_SIZE,
    OPENBIOS_IMAGE_CRC32,
    OPENBIOS_IMAGE_WORDSUM,
    OPENBIOS_IMAGE_SHA256,
    "OPENBIOS",
    1u,  // bundled
};

const PsxBiosBackend OpenBIOS_psx_bios_backend = {
    &OpenBIOS_psx_bios_image,
    OpenBIOS_psx_dispatch,
    OpenBIOS_psx_dispatch_call,
    OpenBIOS_kernel_bodies,
    OpenBIOS_kernel_body_count,
    k_openbios_kernel_patch_ranges,
    3u,
};

// The backend joins the registry's built-ins as the program starts; the anchor
// keeps this unit in a program whose link line names it (bios_set_filling).
extern const bool g_psx_bios_builtin_registered;
const bool g_psx_bios_builtin_registered = psx_bios_register_builtin(&OpenBIOS_psx_bios_backend);

}  // extern "C"
