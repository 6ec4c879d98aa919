// State and helpers shared by the overlay runtime's files. Everything here runs
// on the guest CPU thread unless a comment says otherwise.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "overlay/overlay_loader.h"
#include "platform/library.h"
#include "runtime/cpu/cpu_state.h"

namespace ovl {

constexpr u32 kTag = 0x0002001Eu;
constexpr int kCgVersion = 18;
constexpr u32 kCgTag = 0x0BEA7895u;
constexpr u32 kFlavour = 2;
constexpr const char* kArch = "linux-x64";

constexpr int kCacheCap = 4096;
constexpr int kCandCap = 0x8000;
constexpr int kLoadedCap = 4096;
constexpr int kModuleCap = 4096;
constexpr int kPairCap = 4096;
constexpr int kPathCap = 768;
constexpr int kMaxRanges = 16;
constexpr size_t kMaxModuleBytes = 256u << 20;
constexpr size_t kMaxManifestBytes = 32u << 20;
constexpr size_t kMaxLedgerBytes = 16u << 20;

// --- Last message -------------------------------------------------------------
void loader_log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// --- Manifests ----------------------------------------------------------------
struct ManifestEntry {
    u32 entry;
    u32 crc;
    u32 defined;
    u32 range_start[kMaxRanges];
    u32 range_len[kMaxRanges];
    int range_count;
};

struct Manifest {
    std::vector<ManifestEntry> entries;
    u32 segment = 0x80000000u;
    u64 pair_id = 0;
    int has_pair = 0;
    int provenance = 0;
};

// Reads a manifest held in memory; false when any rule is broken.
bool parse_manifest_bytes(const u8* data, size_t size, Manifest* out);
int man_structurally_valid(const ManifestEntry* e);
int ranges_delay_slots_hashed(const u32* starts, const u32* lengths, int count);
// Live CRC of ranges in guest RAM; false when it cannot be computed.
bool live_crc(const u32* starts, const u32* lengths, int count, u32* out);
u32 ranges_gen_sum(const u32* starts, const u32* lengths, int count);
bool range_in_ram(u32 start, u32 len);
extern u32 s_last_crc;

// --- Cache index --------------------------------------------------------------
struct CacheEntry {
    u32 region, checksum, segment;
    u64 write_time;
    int function_count, indexed_count;
    u8 tier, manifest_ok, load_failed;
    int bios_resident, suppressed, loaded_stamp, loaded;
    char path[kPathCap];
};
extern CacheEntry* s_cache;  // kCacheCap entries
extern int s_cache_count;

u32 segment_of_dir_path(const char* path);
bool cache_name_valid(const char* name, size_t len);
void scan_tier_cache_dirs(const char* tier_name, int tier_value);
void warn_on_cgtag_mismatch(const char* tier_name);
int cache_path_is_bios_resident(const char* path);
int cache_index_of(const char* path);
std::string tier_dir(const char* tier_name);
std::string manifest_path_of(const std::string& module_path);

// --- Trust: the publication ledger and checked opens ---------------------------
struct LedgerRecord {
    u8 module_sha[32];
    u8 manifest_sha[32];
    u32 tag;
    std::string path;
};
bool ledger_parse(const u8* data, size_t size, std::vector<LedgerRecord>* out);
std::string ledger_serialise(const std::vector<LedgerRecord>& records);
// The canonical cache root (realpath of the cache directory), "" when it cannot be resolved.
const std::string& canonical_root();
void reset_canonical_root();
// Whether native modules are allowed at all (the root is not writable by others); logs when not.
bool root_trusted();
// Reloads the ledger from disk (a missing ledger is empty).
void ledger_reload();
const LedgerRecord* ledger_find(const std::string& canonical_path);
bool ledger_record(const LedgerRecord& record);

struct CheckedFile {
    int fd = -1;
    std::vector<u8> bytes;
    CheckedFile() = default;
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;
    ~CheckedFile();
    void close();
};
// Opens `path` (absolute, canonical, inside the root) through the root and every
// folder below it without following links, checks owner and permissions at each
// step, and reads the file whole. On failure `why` says what was refused.
bool checked_read(const std::string& path, size_t max_bytes, CheckedFile* out, std::string* why);
// realpath of `path` inside the canonical root, or "".
std::string canonical_inside_root(const char* path);
void sha256(const u8* data, size_t size, u8 out[32]);
std::string hex(const u8* data, size_t size);

// A module file whose contents were checked and are loaded from its open descriptor.
struct TrustedModule {
    CheckedFile module;
    std::vector<u8> manifest_bytes;
    u8 module_sha[32];
    u8 manifest_sha[32];
};
// Opens module and manifest the checked way and compares both with the ledger
// (when `need_ledger`); logs the refusal and returns false otherwise.
bool open_trusted_module(const std::string& canonical, bool need_ledger, TrustedModule* out);
// Prints "overlay module <module> refused: <reason>" on standard error, once
// per module in a run.
void report_refused_module(const std::string& module, const std::string& reason);
PlatformLibrary* dlopen_fd(int fd, const std::string& shown_path);

// --- ELF exports --------------------------------------------------------------
// Names of the defined dynamic symbols of an ELF64 little-endian shared
// object; false when it has no dynamic symbol table (or is no such file).
bool elf_export_names(const u8* data, size_t size, std::vector<std::string>* out);

// --- Candidates ---------------------------------------------------------------
struct Candidate {
    u32 entry, segment;
    void (*fn)(CPUState*);
    u32 range_start[kMaxRanges];
    u32 range_len[kMaxRanges];
    int range_count;
    u32 crc, generation;
    int state;  // 0 valid, 1 stale, 2 blacklisted
    int module_index;
    u8 tier;
    int next;
    u32 diff_passes;
    int device_touch;
};
extern Candidate* s_cands;
extern int s_cand_count;
extern u64 s_cand_overflow;
extern int s_valid_count;
extern u32 s_registry_gen;
struct RegistryCounters {
    u64 gen_fast, rehash, rehash_miss, revalidations, invalidations, stale_blocked, selfmod;
};
extern RegistryCounters s_reg;
extern u32 s_last_write_pc, s_last_write_addr, s_last_write_size;

void registry_reset_range_index();
int cand_register(u32 phys_entry, void (*fn)(CPUState*), const ManifestEntry* e, int module_index, u8 tier);
int cand_validate(int c, bool exact_path);
int exact_first(u32 phys);
void exact_bitmap_clear();
void exact_bitmap_set(u32 phys);
void exact_bitmap_set_candidates();
int range_candidate_matches(int c, u32 segment, u32 phys);

// --- Lazy index and region loading --------------------------------------------
void lazy_clear();
bool lazy_index_cache_entry(int cache_index, const Manifest& m);  // false on overflow
int try_load_region(u32 segment, u32 phys);
bool lazy_miss_hit(u32 address);
void lazy_miss_fill(u32 address);
void lazy_gen_advance();
void checked_regions_clear();
int lazy_exact_known(u32 address);

// --- Module loader ------------------------------------------------------------
struct Prepared {
    PlatformLibrary* lib = nullptr;
    char path[kPathCap] = {};
    TrustedModule files;
};
int load_one_dll(const char* path, Prepared* prepared);
bool path_loaded(const char* path);
int loaded_path_count();
bool cache_entry_loaded(int index);
extern void (*s_module_flush[kModuleCap])(void);
extern int s_module_count;
void warm_start(uint64_t start_ms);
void warm_cancel_pending(int cache_index);
void warm_release(int cache_index);
void load_timing_from_ticks(u64 ticks, u64 frequency);

// --- Loader state -------------------------------------------------------------
extern u8 s_active;
extern int s_load_freeze;
extern char s_cache_dir[512];
extern char s_game_id[64];
extern u32 s_cfg_hash;
extern int s_perf_diag;
extern int s_image_warm;
bool netplay_resimulating();
void scan_cache_dir();
void load_bios_resident_shards();

// --- Dispatch -----------------------------------------------------------------
extern int s_native_exec;
extern int s_active_stack[64];
extern int s_active_depth;
extern u32 s_inprogress;
extern int s_bad_entry_flag;
extern int s_shadow_running;  // a shadow comparison runs (owned by the shadow comparison)
int native_blocked(u32 address);

// --- Interrupt gate -----------------------------------------------------------
extern int s_post_pump;
void post_dispatch_pump(CPUState* ctx);
void irq_env_init();

// --- Environment --------------------------------------------------------------
bool env_set(const char* name);

}  // namespace ovl

namespace ovl {
void read_loader_counters(OverlayDispatchCounters* out);
int warm_slot_state(int cache_index);
}  // namespace ovl

namespace ovl {
extern int s_diff_mode;  // shadow comparison switched on
extern u32 s_diff_addr;  // 0, or the one entry the comparison is restricted to
}  // namespace ovl

namespace ovl {
extern int s_shadow_native_cand;  // candidate whose native half a shadow comparison runs, -1 when none
void read_dispatch_counters(OverlayDispatchCounters* out);
void read_irq_counters(OverlayDispatchCounters* out);
}  // namespace ovl

namespace ovl {
// Compact JSON into a caller's buffer: text is appended while it fits (always
// terminated); `used` is the length written so far.
class JsonOut {
public:
    JsonOut(char* buffer, size_t size) : b_(buffer), n_(buffer ? size : 0) {
        if (n_) b_[0] = '\0';
    }
    void add(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A JSON string body: quote and backslash escaped, control bytes as \u00XX.
    void escaped(const char* text);
    void close(const char* tail) { add("%s", tail); }
    size_t used() const { return u_; }

private:
    char* b_;
    size_t n_;
    size_t u_ = 0;
};

// Diagnostics read from the files that own the state.
int lazy_entry_count();
bool lazy_index_overflowed();
int lazy_file_found();
int lazy_checked_regions(u32* out, int capacity);
int dump_lazy_at(u32 address, char* buf, size_t size);
int range_link_count();
bool range_link_overflowed();
int dump_native_ring(char* buf, size_t size);
}  // namespace ovl

namespace ovl {
// The interrupt gate's call counter and suppressed counter (saved around a shadow comparison).
void gate_counters_get(u32* calls, u64* suppressed);
void gate_counters_set(u32 calls, u64 suppressed);
void shadow_escape_cleanup();
}  // namespace ovl
