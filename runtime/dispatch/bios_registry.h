// The BIOS backend registry: every BIOS the program can run, the active one,
// and the forwarding of guest dispatch to it.
#pragma once

#include "runtime/cpu/cpu_state.h"

extern "C" {

struct PsxBiosImage {
    u32 kbless_ram_lo;      // kernel window in RAM (physical), first byte
    u32 kbless_ram_hi;      // end of that window (exclusive)
    u32 kbless_rom_off;     // ROM offset of the bytes landing at kbless_ram_lo
    u32 shell_entry_phys;   // boot shell entry; 0 = no boot skip
    u32 deliver_event_ret;  // return address for native event handlers; 0 = none
    u32 size;               // ROM image size in bytes
    u32 crc32;              // CRC-32 (IEEE) of the image
    u32 image_wordsum;      // wrapping sum of the image's little-endian words
    const char* sha256;     // 64 lower-case hex characters
    const char* image_id;   // "OPENBIOS" for the built-in image
    u32 bundled;            // 1: code linked into the program; 0: loaded module
};

typedef void (*PsxDispatchFn)(CPUState* ctx, u32 address);
typedef void (*PsxDispatchCallFn)(CPUState* ctx, u32 target, u32 ret);

struct PsxBiosBackend {
    const PsxBiosImage* image;
    PsxDispatchFn dispatch;
    PsxDispatchCallFn dispatch_call;
    const u32 (*kernel_bodies)[3];
    u32 kernel_body_count;
    const u32 (*kernel_patch_ranges)[2];
    u32 kernel_patch_range_count;
};

constexpr u32 PSX_BIOS_REGISTRY_MAX = 8;
extern const PsxBiosBackend* psx_bios_registry[PSX_BIOS_REGISTRY_MAX];
extern u32 psx_bios_registry_count;
extern const PsxBiosBackend* psx_bios_active;
extern PsxBiosImage psx_bios_image;
extern const u32 (*psx_bios_kernel_bodies)[3];
extern u32 psx_bios_kernel_body_count;
extern const u32 (*psx_bios_kernel_patch_ranges)[2];
extern u32 psx_bios_kernel_patch_range_count;

void psx_bios_registry_ctor(void);
u32 psx_bios_registry_seeded_count(void);
int psx_bios_register(const PsxBiosBackend* backend);
const PsxBiosBackend* psx_bios_find(const char* image_id);
const PsxBiosBackend* psx_bios_bundled(void);
int psx_bios_has_selectable(void);
int psx_bios_activate(const PsxBiosBackend* backend);

}  // extern "C"

// The hottest forwarding in the program: a load, a test and a tail call.
inline void psx_dispatch(CPUState* ctx, u32 address) {
    const PsxBiosBackend* b = psx_bios_active;
    if (b && b->dispatch) b->dispatch(ctx, address);
}

inline void psx_dispatch_call(CPUState* ctx, u32 target, u32 ret) {
    const PsxBiosBackend* b = psx_bios_active;
    if (b && b->dispatch_call) b->dispatch_call(ctx, target, ret);
}
