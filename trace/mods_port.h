// The mods port: what the machine core (interpreter, dispatch, exceptions, the
// disc image interface, the GPU), the overlay loader and the renderer call in
// the mod runtime and its plug-ins, which sit above them all. The mod runtime
// fills the table in as the program starts (mods/runtime/port_install.cpp);
// until then, and in a program without it, every entry is empty and each call
// gives the answer of a session with no mod: nothing hooked, nothing patched,
// the disc as it is.
#pragma once

#include <cstdint>

struct CPUState;
struct PsxModFunctionEntryContext;

struct ModsPort {
    // Plug-in function-entry hooks at `address`; non-zero when a hook ran the
    // function in place of the guest. May be null (0).
    int (*function_entry)(CPUState* ctx, uint32_t address);
    // Plug-in instruction hooks at `pc`. May be null (nothing runs).
    void (*instruction)(CPUState* ctx, uint32_t pc, uint32_t word);
    // A plug-in's host function registered at guest `address`; non-zero when it
    // ran. May be null (0).
    int (*dispatch_guest_function)(CPUState* ctx, uint32_t address);
    // Saves and restores the function-entry hook context around an exception.
    // May be null (nothing is saved or restored).
    void (*function_entry_context_save)(PsxModFunctionEntryContext* record);
    void (*function_entry_context_restore)(const PsxModFunctionEntryContext* record);
    // Non-zero while a plug-in's host output runs (the idle skip stays out). May be null (0).
    int (*host_output_scope)();
    // Non-zero while guest and device state may not be changed: inside the
    // host-output scope, or for a plug-in of the host-output role under an
    // own-view plan. May be null (0: nothing is blocked).
    int (*host_output_blocked)();
    // The mod runtime's entry-point writes, asked at a dispatch of `pc`. May be null.
    void (*on_dispatch)(uint32_t pc);
    // The plug-ins' VBlank callbacks. May be null.
    void (*on_vblank)();
    // Texture bank id (low 16 bits) of a textured packet in a registered arena,
    // and the precise data stored after it. May be null (0, false).
    uint32_t (*texture_packet_bank)(uint32_t address, const uint32_t* words, int count);
    bool (*texture_packet_precision)(uint32_t address, float weights[3], float positions[6]);
    // The renderer's texture banks: the pixels and size of bank `bank` (null
    // when it has none), and whether a draw in this state may join a batch.
    // May be null (null; 0).
    const uint16_t* (*texture_bank_pixels)(int bank, int* width, int* height);
    int (*texture_bank_batchable)(int bank_selected, int mask_check, int semi);
    // The netplay profile: active, and asking for texture banks. May be null
    // (0, 0: no profile).
    int (*netplay_is_active)();
    int (*netplay_requires_texture_banks)();
    // A plug-in option's value as text into `out` (`size` bytes); non-zero when
    // the option is set. May be null (0: no option is set).
    int (*option_value)(const char* package_id, const char* feature_id, const char* option, char* out,
                        uint32_t size);
    // The disc as the committed mods change it: appended data extents, sector
    // patches, appended CD-audio tracks. Each may be null: no extent is served
    // (0), no sector is patched, the sector count stays `count`, no extent
    // starts (0), no track is appended (0).
    int (*read_disc_extent)(uint32_t lba, int raw, uint8_t* buffer, uint32_t length);
    int (*patch_disc_sector)(uint32_t lba, int raw, uint8_t* buffer, uint32_t length);
    uint32_t (*disc_sector_count)(uint32_t count);
    uint32_t (*disc_extent_start)();
    int (*cdda_track_count)();
    // Asked only while cdda_track_count is non-zero. May be null (0).
    uint32_t (*cdda_track_start)(int track);
    int (*read_cdda_sector)(uint32_t lba, uint8_t* buffer, uint32_t length, uint32_t* redirect_lba);
};

extern ModsPort g_mods_port;

// Counts the mod runtime keeps of its registered hooks; the core tests them
// (0 = skip the call) on its hot paths, so they are words of this floor that
// the mod runtime writes.
extern "C" {
extern int g_psx_mod_function_entry_hooks;
extern int g_psx_mod_instruction_hooks;
extern int g_psx_mod_guest_functions;
}

inline int mods_port_function_entry(CPUState* ctx, uint32_t address) {
    return g_mods_port.function_entry ? g_mods_port.function_entry(ctx, address) : 0;
}
inline void mods_port_instruction(CPUState* ctx, uint32_t pc, uint32_t word) {
    if (g_mods_port.instruction) g_mods_port.instruction(ctx, pc, word);
}
inline int mods_port_dispatch_guest_function(CPUState* ctx, uint32_t address) {
    return g_mods_port.dispatch_guest_function ? g_mods_port.dispatch_guest_function(ctx, address) : 0;
}
inline void mods_port_function_entry_context_save(PsxModFunctionEntryContext* record) {
    if (g_mods_port.function_entry_context_save) g_mods_port.function_entry_context_save(record);
}
inline void mods_port_function_entry_context_restore(const PsxModFunctionEntryContext* record) {
    if (g_mods_port.function_entry_context_restore) g_mods_port.function_entry_context_restore(record);
}
inline int mods_port_host_output_scope() {
    return g_mods_port.host_output_scope ? g_mods_port.host_output_scope() : 0;
}
inline int mods_port_host_output_blocked() {
    return g_mods_port.host_output_blocked ? g_mods_port.host_output_blocked() : 0;
}
inline const uint16_t* mods_port_texture_bank_pixels(int bank, int* width, int* height) {
    return g_mods_port.texture_bank_pixels ? g_mods_port.texture_bank_pixels(bank, width, height) : nullptr;
}
inline int mods_port_texture_bank_batchable(int bank_selected, int mask_check, int semi) {
    return g_mods_port.texture_bank_batchable ? g_mods_port.texture_bank_batchable(bank_selected, mask_check, semi)
                                              : 0;
}
inline int mods_port_netplay_is_active() { return g_mods_port.netplay_is_active ? g_mods_port.netplay_is_active() : 0; }
inline int mods_port_netplay_requires_texture_banks() {
    return g_mods_port.netplay_requires_texture_banks ? g_mods_port.netplay_requires_texture_banks() : 0;
}
inline int mods_port_option_value(const char* package_id, const char* feature_id, const char* option, char* out,
                                  uint32_t size) {
    return g_mods_port.option_value ? g_mods_port.option_value(package_id, feature_id, option, out, size) : 0;
}
inline void mods_port_on_dispatch(uint32_t pc) {
    if (g_mods_port.on_dispatch) g_mods_port.on_dispatch(pc);
}
inline void mods_port_on_vblank() {
    if (g_mods_port.on_vblank) g_mods_port.on_vblank();
}
inline uint32_t mods_port_texture_packet_bank(uint32_t address, const uint32_t* words, int count) {
    return g_mods_port.texture_packet_bank ? g_mods_port.texture_packet_bank(address, words, count) : 0;
}
inline bool mods_port_texture_packet_precision(uint32_t address, float weights[3], float positions[6]) {
    return g_mods_port.texture_packet_precision && g_mods_port.texture_packet_precision(address, weights, positions);
}
inline int mods_port_read_disc_extent(uint32_t lba, int raw, uint8_t* buffer, uint32_t length) {
    return g_mods_port.read_disc_extent ? g_mods_port.read_disc_extent(lba, raw, buffer, length) : 0;
}
inline int mods_port_patch_disc_sector(uint32_t lba, int raw, uint8_t* buffer, uint32_t length) {
    return g_mods_port.patch_disc_sector ? g_mods_port.patch_disc_sector(lba, raw, buffer, length) : 0;
}
inline uint32_t mods_port_disc_sector_count(uint32_t count) {
    return g_mods_port.disc_sector_count ? g_mods_port.disc_sector_count(count) : count;
}
inline uint32_t mods_port_disc_extent_start() {
    return g_mods_port.disc_extent_start ? g_mods_port.disc_extent_start() : 0;
}
inline int mods_port_cdda_track_count() { return g_mods_port.cdda_track_count ? g_mods_port.cdda_track_count() : 0; }
inline uint32_t mods_port_cdda_track_start(int track) {
    return g_mods_port.cdda_track_start ? g_mods_port.cdda_track_start(track) : 0;
}
inline int mods_port_read_cdda_sector(uint32_t lba, uint8_t* buffer, uint32_t length, uint32_t* redirect_lba) {
    return g_mods_port.read_cdda_sector ? g_mods_port.read_cdda_sector(lba, buffer, length, redirect_lba) : 0;
}
