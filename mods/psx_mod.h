/* The plug-in interface: plain functions with unmangled names through which
   plug-ins compiled into the program reach the mod runtime and the machine.
   Results are 1 for success and 0 for refusal unless a function returns a
   value; output buffers are cleared first; text is NUL-terminated UTF-8;
   guest addresses are 32-bit as the guest uses them. Everything runs on the
   emulation thread. */
#ifndef ZENDREL_MODS_PSX_MOD_H
#define ZENDREL_MODS_PSX_MOD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct CPUState;
typedef void (*PsxModCallback)(void);
typedef void (*PsxModHookFn)(struct CPUState* cpu, uint32_t address);
typedef int (*PsxModFilterFn)(struct CPUState* cpu, uint32_t address);

/* Registration under a plug-in id (1 to 96 bytes of a-z, 0-9, '-', '.', '_';
   not beginning or ending with '.'). */
int psx_mod_register_activation_plugin(const char* id, PsxModCallback fn);
int psx_mod_register_vblank_plugin(const char* id, PsxModCallback fn);
int psx_mod_register_savestate_plugin(const char* id, PsxModCallback fn);
int psx_mod_register_function_entry_plugin(const char* id, uint32_t address, PsxModHookFn fn);
int psx_mod_register_function_filter_plugin(const char* id, uint32_t address, PsxModFilterFn fn);
int psx_mod_register_guest_function_plugin(const char* id, uint32_t address, PsxModHookFn fn);
int psx_mod_register_instruction_plugin(const char* id, uint32_t address, uint32_t expected_word, PsxModHookFn fn);
int psx_game_register_netplay_function_entry(uint32_t address, PsxModHookFn fn);
int psx_game_register_netplay_function_filter(uint32_t address, PsxModFilterFn fn);

/* Activation, options, resources, HD textures. */
int psx_mod_game_started(void);
int psx_mod_option_value(const char* package_id, const char* feature_id, const char* option, char* out,
                         uint32_t size);
int psx_mod_current_option_value(const char* option, char* out, int32_t size);
int psx_mod_current_resource_path(const char* name, char* out, uint32_t size);
int psx_mod_current_resource_bytes(const char* name, uint64_t* data, uint64_t* size);
int psx_mod_set_hd_texture_pack(const char* resource, int replacements, int dumping);
int psx_mod_set_hd_texture_dump(int on);
int psx_mod_reload_hd_texture_pack(void);

/* Hooks. */
int psx_mod_function_entry(struct CPUState* cpu, uint32_t address);
int psx_mod_dispatch_guest_function(struct CPUState* cpu, uint32_t address);
void psx_mod_instruction(struct CPUState* cpu, uint32_t address, uint32_t word);
int psx_mod_finish_function(struct CPUState* cpu);

/* Guest memory, host output, counters, widescreen tags, display. */
uint32_t psx_mod_read_byte(uint32_t address);
uint32_t psx_mod_read_half(uint32_t address);
uint32_t psx_mod_read_word(uint32_t address);
void psx_mod_write_byte(uint32_t address, uint32_t value);
void psx_mod_write_half(uint32_t address, uint32_t value);
void psx_mod_write_word(uint32_t address, uint32_t value);
void psx_mod_write_code_word(uint32_t address, uint32_t word);
int psx_mod_host_output_scope(void);
uint32_t psx_mod_alloc_guest_memory(uint32_t length, uint32_t alignment);
uint32_t psx_mod_alloc_gpu_dma_memory(uint32_t length, uint32_t alignment);
void psx_mod_counter_add(const char* name, uint32_t amount);
int psx_mod_counters_snapshot(const char** names, uint64_t* values, uint64_t* stamps, int capacity,
                              uint64_t* overflow);
int psx_mod_widescreen_x_margin(void);
int psx_mod_widescreen_view_x_margin(void);
int psx_mod_tag_hud_primitive(uint32_t packet, int side);
int psx_mod_anchor_hud_primitive(uint32_t packet, int anchor);
int psx_mod_tag_screen_mask_quad(uint32_t packet);
int psx_mod_tag_radial_screen_mask_quad(uint32_t packet, float radius_scale);
int psx_mod_tag_world_primitive(uint32_t packet, int flag);
void psx_mod_set_adaptive_backdrop_preload(int on);
uint32_t psx_mod_display_width(void);
uint32_t psx_mod_display_height(void);

/* Guest calls, DMA, SPU voices, texture banks. */
uint32_t psx_mod_call_guest(struct CPUState* cpu, uint32_t entry, uint32_t return_address, uint32_t a0, uint32_t a1,
                            uint32_t a2, uint32_t a3);
uint32_t psx_mod_call_guest_uncharged_counted(struct CPUState* cpu, uint32_t entry, uint32_t return_address,
                                              uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t budget,
                                              int32_t* charged, uint64_t* cycles);
uint32_t psx_mod_call_guest_uncharged(struct CPUState* cpu, uint32_t entry, uint32_t return_address, uint32_t a0,
                                      uint32_t a1, uint32_t a2, uint32_t a3, uint32_t budget, int32_t* charged);
int psx_mod_dma_write_ram(uint32_t address, const void* data, uint32_t length, int tag);
int psx_mod_host_write_ram(uint32_t address, const void* data, uint32_t length);
int psx_mod_spu_sample_bank(uint32_t bank, const void* data, uint32_t length);
int psx_mod_spu_bind_voice_bank(uint32_t voice, uint32_t bank);
int psx_mod_spu_private_voice_play(uint32_t voice, uint32_t bank, const uint16_t registers[8], uint32_t mode);
int psx_mod_spu_private_voice_stop(uint32_t mask);
int psx_mod_spu_private_voice_volume(uint32_t voice, int16_t left, int16_t right);
uint32_t psx_mod_spu_private_voice_active(void);
int psx_mod_spu_upload(uint32_t spu_address, uint32_t guest_address, uint32_t count, int finish);
int psx_mod_psyq_load_image(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t address);
void psx_mod_set_texture_bank_batching(int on);
typedef void (*PsxModTextureBankResolver)(uint64_t bank, int32_t* width, int32_t* height);
void psx_mod_set_texture_bank_resolver(PsxModTextureBankResolver resolver);
int psx_mod_define_texture_bank(uint32_t bank, const uint16_t* pixels, uint32_t width, uint32_t height);
uint32_t psx_mod_alloc_texture_packet_memory(uint32_t length, uint32_t alignment);

/* Disc extents and CD audio tracks, appended from activation callbacks. One
   track takes its audio either from resource bytes (resource, offset,
   sectors; disc_track 0) or from an audio track of the disc image
   (disc_track; no resource, offset and sectors 0). */
typedef struct PSXModCddaTrackSpec {
    const char* resource;
    uint64_t offset;
    uint32_t sectors;
    uint32_t disc_track;
} PSXModCddaTrackSpec;
int psx_mod_append_disc_extent(const char* resource, uint64_t offset, uint32_t sectors, uint32_t* start_lba);
int psx_mod_append_cdda_tracks(const PSXModCddaTrackSpec* tracks, uint32_t count, uint32_t* start_lbas,
                               uint32_t* lengths);

/* Files of the effective disc, with the committed sector patches. */
int psx_mod_read_disc_file(const char* path, void* buffer, uint32_t buffer_size, uint32_t* out_size);
int psx_mod_disc_file_extent(const char* path, uint32_t* out_lba, uint32_t* out_size);

/* The game's netplay profile: one static record registered once, kept by
   pointer for the whole run. Aspect modes: bit 0 4:3, bit 1 16:9, bit 2 21:9. */
typedef struct PSXModNetplayProfile {
    const char* simulation_plugin_id;
    const char* version;
    int32_t rollback_supported;
    int32_t savestates_supported;
    int32_t third_switch; /* only hashed into the content identity */
    int32_t aspect_modes;
    const char* renderer_plugin_id;
    uint64_t (*state_digest)(void);
    int32_t requires_texture_banks;
    const char* settings_package_id;
    const char* settings_feature_id;
    const char* renderer_switch_option;
    const char* renderer_switch_value;
} PSXModNetplayProfile;
int psx_mod_register_netplay_profile(const PSXModNetplayProfile* profile);
const PSXModNetplayProfile* psx_mod_netplay_profile(void);
const char* psx_mod_netplay_version(const char* fallback);
int psx_mod_netplay_rollback_supported(void);
int psx_mod_netplay_savestates_supported(void);
void psx_mod_netplay_set_active(int on);
int psx_mod_netplay_is_active(void);
uint32_t psx_mod_netplay_session_id(uint32_t seed);
int psx_mod_netplay_set_options_identity(const char* identity);
int psx_mod_netplay_content_identity(const char* options_identity, char out[65]);
int psx_mod_netplay_set_aspect(uint32_t aspect);
uint32_t psx_mod_netplay_aspect(void);
int psx_mod_netplay_has_state_digest(void);
uint64_t psx_mod_netplay_state_digest(void);
int psx_mod_netplay_requires_texture_banks(void);
int psx_mod_netplay_renderer_allowed(int renderer);

/* Built-in settings. */
int psx_mod_set_internal_resolution(uint32_t lines);

#ifdef __cplusplus
}  /* extern "C" */

/* Declared with the host shell's services, which share them. */
int psx_mod_internal_resolution_request();
void psx_mod_internal_resolution_reset();
int psx_mod_function_entry_active();
void mod_runtime_activate_plugins();
void mod_runtime_on_vblank();
#endif

#endif
