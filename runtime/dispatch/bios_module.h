// BIOS modules: a known retail BIOS image that is not built in is translated
// once by an external toolchain beside the executable into a shared library
// in a cache folder; later runs load the cached library. The library exports
// a backend that the registry then holds like a built-in one.
#pragma once

#include <cstdint>

#include "runtime/dispatch/bios_registry.h"
#include "trace/overlay_port.h"

struct PsxKnownBiosImage {
    const char* id;     // names the cache file and the build's stem
    const char* label;  // shown to the user
    uint32_t crc32;
    uint32_t size;
};
extern const PsxKnownBiosImage psx_known_bios_images[4];

// The record handed to a module's init: 24 words of 8 bytes.
struct PsxBiosModuleCallbacks {
    uint32_t size;  // 192
    uint32_t reserved;
    const void* entries[23];
};
static_assert(sizeof(PsxBiosModuleCallbacks) == 192, "24 words of 8 bytes");

constexpr uint32_t PSX_BIOS_MODULE_ABI = 0x20002u;
constexpr uint32_t PSX_BIOS_MODULE_CODEGEN_HASH = 0x0BEA7895u;
constexpr const char* PSX_BIOS_MODULE_ARCH = "linux-x64";

typedef void (*PsxBiosModuleProgressFn)(void* context, float fraction, const char* text);

const char* psx_bios_module_known_id(uint32_t crc32, uint32_t size);
int psx_bios_module_cache_path(const char* root, const char* id, uint32_t crc32, char* buffer, uint32_t size);
int psx_bios_module_is_cached(const char* bios_file, const char* root);
int psx_bios_module_supported(const char* root);
const PsxBiosBackend* psx_bios_module_acquire(const char* bios_file, const char* root, int build_allowed,
                                              char* error, uint32_t error_size);
const PsxBiosBackend* psx_bios_module_load(const char* path, char* error, uint32_t error_size);
void psx_bios_module_fill_callbacks(PsxBiosModuleCallbacks* record);
void psx_bios_module_set_progress(PsxBiosModuleProgressFn callback, void* context);
const char* psx_bios_module_last_message(void);

// The longest the toolchain may run before it is ended (milliseconds; 15
// minutes by default) and the interval of the "still building" line.
void psx_bios_module_set_build_limit(uint32_t milliseconds, uint32_t quiet_note_milliseconds);

// One line of the toolchain's output turned into a progress report: the
// fraction by its prefix (-1 for none); the text handed to the callback.
float psx_bios_module_report_line(const char* line);

// The overlay runtime's service table handed to a module's init comes through
// trace/overlay_port.h.
