// Overlay capture (the store of executed RAM code and what triggers its
// writes), the background compiler that turns it into modules, and the
// start-up task that configures both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/cpu/cpu_state.h"

// ---- Capture store ----------------------------------------------------------------
// Executed-page bitmap of [start, end) from one-bit-per-word executed bits.
void capture_executed_pages(u32* pages, u32 page_words, const u32* exec_pc_bits, u32 start, u32 end, int widen);
// Writes one store file from the given evidence and commits it (history copy,
// latest store, durable history); the content signature, 0 on failure.
// `dispatch_seg_bits` holds three planes of 65536 words.
u64 write_and_commit_snapshot(u32 page_words, const u32* pages, const u32* dispatch_pc_bits,
                              const u32* dispatch_seg_bits, const u32* exec_pc_bits, const u8* ram,
                              const char* reason, u64 seq);
int overlay_capture_set_path(const char* path);
int overlay_capture_set_out_dir(const char* dir);
int overlay_capture_init(const char* dir);
void overlay_capture_set_enabled(int on);
void overlay_capture_configure_history(int enabled, const char* persist_dir, const char* game_id);
u64 overlay_capture_write_current(const char* reason, u32 start, u32 end, int widen);
void overlay_capture_write_json();
const char* overlay_capture_path();
u64 overlay_capture_next_seq();
// Capture store internals the triggers share.
bool overlay_capture_enabled();
bool overlay_capture_active();
// Latches the active flag once the game's entry point has been dispatched.
bool overlay_capture_activate();

// ---- Capture triggers and writers ------------------------------------------------
extern "C" {
void overlay_capture_before_dma(u32 addr, u32 len);
void overlay_capture_on_dma(u32 addr, u32 len, const void* bytes);
}
u32 overlay_capture_get_region_crc(u32 addr, u32 size);
int overlay_capture_count();
void overlay_autocapture_set_enabled(int on);
void overlay_autocapture_tick();
void overlay_autocapture_shutdown();
void overlay_capture_wait_pending();
void overlay_autocapture_get_status(int* enabled, uint32_t* triggers, uint64_t* last_delta);
uint64_t overlay_autocapture_last_insns_delta();
void overlay_autocapture_get_futility(uint32_t* backoff, uint32_t* futile);
const char* overlay_autocapture_gate_name();
uint64_t overlay_autocapture_ms_since_sample();
void overlay_autocapture_get_gates(int* active, int* write_state, int* job_pending, uint32_t* job_attempts,
                                   int* provider_pending, uint32_t* provider_attempts);
// The preserve writer: started by the first store configuration.
bool preserve_writer_start();

// ---- Background compilation ----------------------------------------------------------
// The code provider: a backend name and the four operations that drive the
// background compiler (configured, request, busy, poll).
struct CodeProvider {
    const char* name;
    bool (*configured)();
    int (*request)();
    bool (*busy)();
    void (*poll)();
};
const CodeProvider* code_provider_active();
int code_provider_init(const char* backend_preference, int gcc_available);

void autocompile_set_cache_paths(const char* cache_dir, const char* captures);
// A configured command: split at blanks, double quotes group, nothing else special.
void autocompile_configure(const char* cmd, const char* cwd);
// A built command: the argument vector as it stands.
void autocompile_configure_args(const std::vector<std::string>& args, const char* cwd);
bool autocompile_configured();
bool autocompile_busy();
int autocompile_request();
void autocompile_poll_main();
void autocompile_shutdown();
bool autocompile_toolchain_available();
const char* autocompile_degraded_reason();
// The stored reason (what autocompile_degraded_reason returns).
const char* autocompile_degraded_text();
int autocompile_status_json(char* buf, size_t size);
// Splits a configured command into words (blanks separate, double quotes group).
std::vector<std::string> autocompile_split_command(const std::string& cmd);
// The longest a run may take before it is ended and counted as failed.
void autocompile_set_run_limit_ms(uint64_t ms);

// ---- Start-up task -----------------------------------------------------------------
struct OverlayStartupInputs {
    std::filesystem::path exe_dir;
    std::filesystem::path project_root;
    std::string game_id;
    bool capture_history = false;
    std::string persist_dir;
    uint32_t codegen_hash = 0;
    std::vector<uint32_t> native_block;
    std::string backend_preference;
    const char* game_toml_path = nullptr;
    bool has_gcc_cmd = false;
    std::string gcc_cmd;
    bool has_tcc_cmd = false;
    std::string tcc_cmd;
};
// Runs the whole start-up preparation; throws std::runtime_error when the
// capture store path cannot be stored.
void overlay_startup_task(const OverlayStartupInputs& in);

// The two capture keys an environment file may set, and the file that set them.
struct OverlayEnvValues {
    std::string captures, capture_root;
    bool has_captures = false, has_capture_root = false;
};
// Reads environment-file text (trimmed lines, '#' comments, KEY=VALUE, one pair
// of matching quotes dropped); only the two capture keys are kept.
void overlay_env_parse(const char* text, size_t size, OverlayEnvValues* out);
// The capture store path the start-up uses (environment, environment files, exe_dir).
std::filesystem::path resolve_overlay_capture_path(const std::filesystem::path& exe_dir,
                                                   const std::filesystem::path& project_root,
                                                   const std::string& game_id);
// The built compile command (argument vector) for compiler "gcc" or "tcc".
std::vector<std::string> build_overlay_compile_command(const std::filesystem::path& exe_dir,
                                                       const std::filesystem::path& store,
                                                       const char* game_toml, const char* compiler,
                                                       const std::string& toolchain_compiler);
