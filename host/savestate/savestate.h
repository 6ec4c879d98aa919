// Savestates: the container that captures and restores the whole machine, the
// VRAM mirror and boot capture behind its sections, the twelve slots per game,
// BIOS and disc, the state digests and the determinism self-check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/cpu/cpu_state.h"

// ---- container -------------------------------------------------------------
constexpr u32 kBootStateMagic = 0x50535842u;  // "BXSP"
constexpr u32 kBootStateVersion = 9;
// The build's codegen hash, made at build time from the translated code (the
// built-in BIOS image and the translated BIOS and game sources): a state
// written by a build with other translated code is refused.
u32 boot_state_codegen_hash();
constexpr u32 kBootStateAbiTag = 0x0002001Eu;
constexpr u32 kBootStateCodegenVer = 18;
constexpr u32 kBootStateLayoutBase = 0xA4579985u;
constexpr u32 kBootStateRam8Mark = 0x384D4252u;  // "RBM8"
constexpr u64 kBootStateMaxBytes = 0x4000000u;

// Where the writer's bytes go: a stream, or a growable buffer (raw: never
// compress and take VRAM from the mirror).
struct BootStateSink {
    FILE* file;
    u8* data;
    u64 used;
    u64 capacity;
    int32_t raw;
};

int boot_state_save(CPUState* cpu, u32 bios_checksum, u32 entry_pc, const char* path);
int boot_state_save_to(BootStateSink* sink, CPUState* cpu, u32 bios_checksum, u32 entry_pc);
int boot_state_save_buffer(CPUState* cpu, u32 bios_checksum, u32 entry_pc, u8** out_data, size_t* out_size);
int boot_state_save_buffer_raw(CPUState* cpu, u32 bios_checksum, u32 entry_pc, u8** out_data, size_t* out_size);
int boot_state_check_buffer(const u8* data, size_t size, u32 want_bios, u32 want_entry, char* reason,
                            size_t reason_size);
int boot_state_load_buffer(const u8* data, size_t size, u32 want_bios, u32 want_entry, CPUState* cpu);
int boot_state_load(const char* path, u32 want_bios, u32 want_entry, CPUState* cpu);
double boot_state_mono_ms();

// The checks of a load that a player is told by name when they refuse a
// state: translated code other than this build's (the codegen hash, made
// from the translated code), the build that made it (ABI tag or generator
// version), its guest clock, the program counter it resumes at, the BIOS and
// the game (entry address) it was taken with, the size of main RAM or the
// memory layout it was taken with, and the file itself (cut short or damaged,
// missing, not a regular file, larger than any state). Of several header
// problems the first in the header test's order is named.
enum class BootStateRefusal {
    none,
    other_build,
    other_code,
    clock,
    resume_pc,
    other_bios,
    other_game,
    other_ram_size,
    other_layout,
    damaged,
    no_file,
    not_regular,
    too_large,
};

// The caller's test of the address a loaded state resumes at. A state whose
// program counter fails it is refused with the other checks, before anything
// is committed. `refused` names the check that refused the state (none when
// it loaded); for resume_pc, `pc` holds that counter.
struct BootStateResume {
    bool (*usable)(u32 pc);
    BootStateRefusal refused;
    u32 pc;
};

// The load with the rescue snapshot handed back: every section is checked
// (and the program counter, given `resume`) before anything is applied; then
// the machine as it was is kept as a raw snapshot (owned by the caller through
// *rescue, released with free) and put back should a commit fail.
int boot_state_load_buffer_rescued(const u8* data, size_t size, u32 want_bios, u32 want_entry, CPUState* cpu,
                                   u8** rescue, size_t* rescue_size, BootStateResume* resume = nullptr);
int boot_state_load_rescued(const char* path, u32 want_bios, u32 want_entry, CPUState* cpu, u8** rescue,
                            size_t* rescue_size, BootStateResume* resume = nullptr);
// Puts a rescue snapshot back as it was taken: no rescue of its own, so the
// machine is not saved (and its devices are not brought up to the clock of the
// state that failed) first.
int boot_state_restore_rescue(const u8* data, size_t size, u32 want_bios, u32 want_entry, CPUState* cpu);

// The file writer's failure injection for tests: the stream write that would
// pass `bytes` bytes in total fails (0: off).
void boot_state_test_fail_write_after(u64 bytes);

// One section through the sink: compressed when the sink and length allow.
int boot_state_write_section(BootStateSink* sink, u32 tag, const void* payload, u64 len);

// ---- section sources ---------------------------------------------------------
int write_vram_section_full(BootStateSink* sink);
void sync_vram_mirror_for_save();
u32 boot_state_last_vram_dirty_rows();
int boot_state_last_vram_incremental();
void boot_state_vram_mirror_reset();
// VRAM of section 8 into the renderer and the mirror.
void boot_state_restore_vram(const u8* payload);
const u8* boot_state_vram_mirror();
void boot_state_set_capture(const char* path, u32 bios_checksum, u32 entry_pc);

// ---- slots -------------------------------------------------------------------
extern "C" void savestate_set_disc_scope(int n);
void savestate_configure(const std::string& root, uint32_t bios_checksum, uint32_t entry_pc,
                         const char* bios_token, uint32_t builtin_checksum);
void savestate_set_title_blocked(int blocked);
int savestate_title_blocked();
const char* savestate_dir();
const char* savestate_root_dir();
const char* savestate_bios_token();
u32 savestate_openbios_wordsum();
void savestate_get_integrity(u32* bios_checksum, u32* entry_pc);
int savestate_slot_path(int slot, char* buffer, size_t size);
int savestate_slot_exists(int slot);
int savestate_slot_mtime(int slot, int64_t* out_time);
int savestate_capture_thumb(int slot);
int savestate_read_thumb(int slot, u32* pixels, int width, int height);
int savestate_read_slot(int slot, u8** out_data, size_t* out_size);
int savestate_write_slot(int slot, const u8* data, size_t size);
int savestate_slot_compatible(int slot, char* reason, size_t size);
int savestate_request_save(int slot);
int savestate_request_load(int slot);
int savestate_request_save_protocol(int slot);
int savestate_request_load_protocol(int slot);
int savestate_request_load_blob_protocol(const u8* data, size_t size);
int savestate_pending();
int savestate_take_load_completed();
int savestate_take_load_failed();
int savestate_take_save_failed();
u32 savestate_last_save_pc();
int savestate_status_json(char* buffer, size_t size);
int savestate_read_hd_residency(int slot);
// Why the last load failed, when a named check refused the state ("its guest
// clock is beyond any run", ...); "" when it loaded or failed for another cause.
const char* savestate_last_load_refusal();
extern "C" void savestate_poll(CPUState* cpu, u32 hint);
// Captures the boot state once the game has started (the core's host view calls it).
extern "C" void boot_state_trigger_capture(CPUState* cpu);
// Set when a boot state restored the CPU's timing; the core clears it.
extern int g_boot_state_cpu_timing_restored;

// The clock the save deferral measures (milliseconds); tests inject their own.
void savestate_test_set_clock(double (*clock)());
// Forgets the configuration and every request (tests start from nothing).
void savestate_test_reset();

// ---- state digests -------------------------------------------------------------
struct NetplayCoreDigest {
    u32 cpu, clk, tim, ram, dirty, mod, combined;
};
struct NetplaySioDigest {
    u32 header, pads, card, state, tail;
};
void netplay_core_digest_parts(const CPUState* cpu, NetplayCoreDigest* out);
u32 netplay_core_digest(const CPUState* cpu);
u32 netplay_master_digest(const CPUState* cpu);
u32 netplay_av_digest();
u32 netplay_cdrom_digest();
u32 netplay_spu_regs_digest();
u32 netplay_spu_digest();
u32 netplay_mdec_digest();
u32 netplay_aux_digest();
u32 netplay_spad_digest();
u32 netplay_dma_digest();
u32 netplay_sio_digest();
void netplay_sio_digest_parts(NetplaySioDigest* out);
u32 netplay_baseline_ext_digest();
// Rereads PSX_RB_SPU_DIG_REGS_ONLY at the next SPU digest (tests).
void netplay_digest_test_reset_env();

// ---- determinism self-check ------------------------------------------------------
void psx_selfcheck_init(CPUState* cpu, u32 bios_checksum, u32 entry_pc);
extern "C" int psx_selfcheck_enabled(void);
extern "C" int psx_selfcheck_poll(CPUState* cpu, u32 hint);
bool psx_selfcheck_input_locked();
bool psx_selfcheck_resim_active();
bool psx_selfcheck_replay_input();
bool psx_selfcheck_defer_present();
void psx_selfcheck_note_pad(int port, std::uint16_t buttons, std::uint8_t lx, std::uint8_t ly, std::uint8_t rx,
                            std::uint8_t ry, int type);
int psx_selfcheck_mash_override(std::uint16_t* word);
void psx_selfcheck_finish_frame(int start_blocked);
void psx_selfcheck_flush_load();

// What the self-check reports, for tests and diagnostics.
struct SelfCheckStats {
    int phase;
    u32 interval, span, prime;
    int fault, mash;
    u32 window_no, windows_pass, windows_fail;
    u32 drift, cold_mismatches, mismatches;
    u32 boundary, next_window;
};
void psx_selfcheck_get_stats(SelfCheckStats* out);
void psx_selfcheck_test_reset();
