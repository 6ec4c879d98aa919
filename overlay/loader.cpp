// The loader's start-up, cache scans, environment switches and the
// publication of modules the background compiler announces; and the service
// table every module receives.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "overlay/include/psx_overlay_module.h"
#include "gpu/widescreen.h"
#include "gpu/ws_prims.h"
#include "overlay/overlay_internal.h"
#include "platform/clock.h"
#include "runtime/cpu/cycles.h"
#include "runtime/cpu/cpu_step.h"
#include "runtime/cpu/icache.h"
#include "runtime/cpu/guest_hooks.h"
#include "runtime/cpu/traps.h"
#include "runtime/diagnostics/data_shards.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/precise_slice.h"
#include "runtime/gte/gte.h"
#include "runtime/gte/gte_enhance.h"
#include "runtime/irq/interrupts.h"
#include "runtime/services/interp_services.h"
#include "runtime/services/neighbour_services.h"
#include "trace/mods_port.h"
#include "trace/core_host_view.h"

// Modules see the guest context through the plain-C mirror: same layout.
#define PSX_SAME_FIELD(f) static_assert(offsetof(PsxOverlayCpu, f) == offsetof(CPUState, f), #f)
// The build stops here if a field sits at different offsets in the two structures; otherwise a
// module would read one register under the name of another.
PSX_SAME_FIELD(gpr);
PSX_SAME_FIELD(pc);
PSX_SAME_FIELD(hi);
PSX_SAME_FIELD(lo);
PSX_SAME_FIELD(cop0);
PSX_SAME_FIELD(gte_data);
PSX_SAME_FIELD(gte_ctrl);
PSX_SAME_FIELD(read32);
PSX_SAME_FIELD(write32);
PSX_SAME_FIELD(read16);
PSX_SAME_FIELD(write16);
PSX_SAME_FIELD(read8);
PSX_SAME_FIELD(write8);
PSX_SAME_FIELD(muldiv_ready);
PSX_SAME_FIELD(gte_ready);
PSX_SAME_FIELD(stall);
PSX_SAME_FIELD(stall_cur);
PSX_SAME_FIELD(load_prev);
PSX_SAME_FIELD(load_pending);
PSX_SAME_FIELD(load_latency);
#undef PSX_SAME_FIELD
// Equal offsets do not reveal a field added at the end of one structure; equal sizes do.
static_assert(sizeof(PsxOverlayCpu) == sizeof(CPUState), "context size");
// load_one_dll compares what a module returns from overlay_abi with kTag, so the module header has
// to carry the same number.
static_assert(PSX_OVERLAY_MODULE_TAG == ovl::kTag, "module tag");

// Handle passed from overlay_loader_prepare_published to a commit or a discard. It owns the opened
// files and the mapped library until load_one_dll takes the library by setting p.lib to null.
struct OverlayPreparedModule {
    ovl::Prepared p;
};

namespace ovl {

// Set to 1 as the last step of overlay_loader_init; rescans, preparations and commits are turned
// away before that.
u8 s_active = 0;
// While this is 1, rescans and commits are dropped, not queued; preparing a publication still
// works.
int s_load_freeze = 0;
char s_cache_dir[512];
char s_game_id[64];
u32 s_cfg_hash = 0;
int s_perf_diag = 0;
int s_image_warm = 1;

namespace {

// Holds one message: each loader_log call overwrites the one before.
char s_last_msg[256];
const void* s_table[52];
const void* s_pgxp_table[5];

// Modules get these pointers by position, so the order is part of the module contract: a moved or
// inserted line shifts the later slots for modules already built. Slot 7 is null, slot 43 points
// to the nested table, and some slots hold addresses of variables. Refilling writes the same
// values again.
void fill_table() {
    const void* t[52] = {
        reinterpret_cast<const void*>(&overlay_dispatch_call_probed),
        reinterpret_cast<const void*>(&overlay_ci_wrapper),
        reinterpret_cast<const void*>(&overlay_ci_at_wrapper),
        reinterpret_cast<const void*>(&overlay_cpu_charge),
        reinterpret_cast<const void*>(&gte_execute),
        reinterpret_cast<const void*>(&psx_syscall),
        reinterpret_cast<const void*>(&psx_unknown_dispatch),
        nullptr,
        reinterpret_cast<const void*>(&psx_restore_state_escape),
        &g_psx_call_bail,
        &g_psx_bail_first,
        &g_psx_bail_resolved,
        reinterpret_cast<const void*>(&psx_ws_backdrop_x),
        reinterpret_cast<const void*>(&psx_ws_x_margin),
        reinterpret_cast<const void*>(&psx_ws_sprite_tag),
        reinterpret_cast<const void*>(&psx_ws_backdrop_value),
        reinterpret_cast<const void*>(&psx_native_bad_entry),
        reinterpret_cast<const void*>(&psx_cyc_load_word_slow),
        reinterpret_cast<const void*>(&psx_cyc_load_half_slow),
        reinterpret_cast<const void*>(&psx_cyc_load_byte),
        reinterpret_cast<const void*>(&psx_cyc_lwc2_read),
        reinterpret_cast<const void*>(&psx_icache_fetch_fn),
        reinterpret_cast<const void*>(&psx_muldiv_set),
        reinterpret_cast<const void*>(&psx_muldiv_stall),
        reinterpret_cast<const void*>(&psx_mult_latency_s),
        reinterpret_cast<const void*>(&psx_mult_latency_u),
        reinterpret_cast<const void*>(&psx_gte_stall),
        reinterpret_cast<const void*>(&psx_gte_read),
        reinterpret_cast<const void*>(&psx_slice_block_impl),
        reinterpret_cast<const void*>(&gte_read_data),
        reinterpret_cast<const void*>(&gte_read_ctrl),
        reinterpret_cast<const void*>(&gte_write_data),
        reinterpret_cast<const void*>(&gte_write_ctrl),
        reinterpret_cast<const void*>(&psx_rfe_mark_escape),
        reinterpret_cast<const void*>(&psx_ws_player_x_bound),
        reinterpret_cast<const void*>(&gte_precision_store_word),
        reinterpret_cast<const void*>(&psx_ws_depth_bound),
        reinterpret_cast<const void*>(&psx_ws_plane_nx),
        reinterpret_cast<const void*>(&psx_ws_xclip_bound),
        reinterpret_cast<const void*>(&psx_ws_cull_keep_result),
        reinterpret_cast<const void*>(&psx_ws_aspect_cone_result),
        reinterpret_cast<const void*>(&psx_ws_angle_widen),
        reinterpret_cast<const void*>(&psx_game_text_native_ok),
        s_pgxp_table,
        reinterpret_cast<const void*>(&psx_ws_screen_x_bound),
        reinterpret_cast<const void*>(&mods_port_function_entry),  // the mod runtime's hooks, through its port
        &g_debug_last_store_pc,
        reinterpret_cast<const void*>(&psx_ws_masked_reject),
        reinterpret_cast<const void*>(&psx_ws_nclip_branch),
        reinterpret_cast<const void*>(&psx_ws_cull_scale),
        reinterpret_cast<const void*>(&gte_nclip_exact_sign),
        reinterpret_cast<const void*>(&mods_port_instruction),
    };
    const void* pgxp[5] = {
        reinterpret_cast<const void*>(&psx_pgxp_load),  reinterpret_cast<const void*>(&psx_pgxp_store),
        reinterpret_cast<const void*>(&psx_pgxp_alu),   reinterpret_cast<const void*>(&psx_pgxp_muldiv),
        reinterpret_cast<const void*>(&psx_pgxp_cop2),
    };
    std::memcpy(s_pgxp_table, pgxp, sizeof pgxp);
    std::memcpy(s_table, t, sizeof t);
}

// "Set": present, not empty and not beginning with "0".
const char* env_value(const char* name) {
    const char* v = std::getenv(name);
    return v;
}

// Base 0 lets the text choose the radix: "0x10" gives 16, "010" gives 8, "10" gives 10. Text
// without a number gives 0.
u32 env_number(const char* v) { return (u32)std::strtoul(v, nullptr, 0); }

// Tokens are separated by spaces, tabs or commas, and what follows the number inside a token is
// skipped. From "0x80010000,foo 0x80020000" two addresses are added: "foo" converts to 0, and zero
// values are passed over.
void seed_blocklist(const char* text) {
    const char* p = text;
    while (*p) {
        while (*p == ' ' || *p == '\t' || *p == ',') ++p;
        if (!*p) break;
        char* end = nullptr;
        const unsigned long v = std::strtoul(p, &end, 0);
        if (end == p) end = const_cast<char*>(p);
        while (*end && *end != ' ' && *end != '\t' && *end != ',') ++end;  // the rest of the token
        p = end;
        if (v != 0) overlay_loader_native_block_add((u32)v);
    }
    // The logged count is read back from the block list instead of being counted from the tokens.
    u32 list[64];
    const int n = overlay_loader_native_block_list(list, 64);
    loader_log("PSX_NATIVE_BLOCK seeded %d native-block entr%s from '%s'", n, n == 1 ? "y" : "ies", text);
}

// Runs near the end of overlay_loader_init, so a message logged here replaces those of the scan
// and the preload.
void read_switches() {
    const char* v = nullptr;
    if ((v = env_value("PSX_NATIVE_BLOCK")) && v[0]) seed_blocklist(v);
    if (env_set("PSX_OVERLAY_NATIVE_OFF")) {
        overlay_loader_set_native_exec(0);
        loader_log("PSX_OVERLAY_NATIVE_OFF set: native overlay exec OFF from boot");
    }
    irq_env_init();
    if (env_set("PSX_OVERLAY_DIFF")) {
        s_diff_mode = 1;
        loader_log("PSX_OVERLAY_DIFF set: native/interp shadow diff ON from boot");
    }
    if ((v = env_value("PSX_OVERLAY_DIFF_ADDR")) && v[0]) {
        s_diff_addr = env_number(v);
        loader_log("PSX_OVERLAY_DIFF_ADDR set: shadow diff restricted to 0x%08X", s_diff_addr);
    }
}

// Resolves the path and accepts it if it lies inside the cache root and its last component is a
// valid cache name. *canonical is written even when the answer is false.
bool prepared_inside_root(const char* path, std::string* canonical) {
    *canonical = canonical_inside_root(path);
    // A path of kPathCap characters or more would be cut in the loaded-path table, whose rows
    // include the terminator, and would then no longer match itself.
    if (canonical->empty() || canonical->size() >= (size_t)kPathCap) return false;
    const char* name = std::strrchr(canonical->c_str(), '/');
    return name && cache_name_valid(name + 1, std::strlen(name + 1));
}

}  // namespace

// Text beyond 255 characters is cut. Nothing is printed; overlay_loader_last_msg hands out the
// buffer.
void loader_log(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(s_last_msg, sizeof s_last_msg, format, ap);
    va_end(ap);
}

// Only the first character decides: "0", "01" and "0x1" count as unset, while "off" and "no" count
// as set.
bool env_set(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] && v[0] != '0';
}

bool netplay_resimulating() { return core_host_netplay_is_resimulating() != 0; }

// Rebuilds the cache index from disk: the ledger, then the module files of both tiers, then each
// manifest, which must match its ledger hash before its functions enter the lazy index. No module
// is mapped here.
void scan_cache_dir() {
    reset_canonical_root();
    if (!root_trusted()) {
        // Nothing is indexed or loaded from a cache that others may write;
        // the refusal stays the last message.
        exact_bitmap_clear();
        lazy_clear();
        exact_bitmap_set_candidates();
        return;
    }
    const bool trusted = true;
    // The manifest loop below looks its records up in the ledger, so the ledger has to be read
    // first.
    ledger_reload();
    // The numbers are the tiers, the same ones tier_of_path derives: 2 for gcc and 1 for tcc.
    scan_tier_cache_dirs("gcc", 2);
    scan_tier_cache_dirs("tcc", 1);
    for (int i = 0; i < s_cache_count; ++i) s_cache[i].bios_resident = cache_path_is_bios_resident(s_cache[i].path);
    // Both indexes are emptied before refilling, so that functions of files gone since the last
    // scan do not linger.
    exact_bitmap_clear();
    lazy_clear();
    bool overflow = false;
    for (int i = 0; i < s_cache_count && trusted; ++i) {
        CacheEntry& e = s_cache[i];
        // Reset before the checks: an entry that fails one keeps a function_count of 0, which the
        // resident preload and the warm-up both skip.
        e.function_count = e.indexed_count = 0;
        e.manifest_ok = 0;
        // Once the lazy index has refused an entry, the remaining ones still get their counters
        // reset but are not indexed.
        if (overflow) continue;
        // The manifest is read the checked way and must be the published one.
        const std::string canonical = canonical_inside_root(e.path);
        if (canonical.empty()) continue;
        CheckedFile f;
        std::string why;
        const std::string man_path = manifest_path_of(canonical);
        if (!checked_read(man_path, kMaxManifestBytes, &f, &why)) {
            // A manifest that cannot be opened is passed over quietly; other read failures are
            // reported.
            if (why != "cannot be opened") report_refused_module(canonical, "its manifest " + why);
            continue;
        }
        const LedgerRecord* r = ledger_find(canonical);
        u8 digest[32];
        sha256(f.bytes.data(), f.bytes.size(), digest);
        // A module without a ledger record is skipped without a message.
        if (!r) continue;
        if (std::memcmp(r->manifest_sha, digest, 32) != 0) {
            report_refused_module(canonical, "its manifest differs from what was published");
            continue;
        }
        Manifest m;
        if (!parse_manifest_bytes(f.bytes.data(), f.bytes.size(), &m)) continue;
        // The directory and the manifest must name the same segment; load_one_dll repeats this
        // test before registering anything.
        if (m.segment != e.segment) {
            loader_log("manifest %s names segment 0x%08X, its directory 0x%08X -- left to the interpreter",
                       man_path.c_str(), m.segment, e.segment);
            continue;
        }
        e.manifest_ok = 1;
        e.function_count = (int)m.entries.size();
        if (!lazy_index_cache_entry(i, m)) overflow = true;
    }
    exact_bitmap_set_candidates();
    if (s_cache_count == 0) {
        warn_on_cgtag_mismatch("gcc");
        warn_on_cgtag_mismatch("tcc");
    }
    // The inventory goes to stderr because loader_log would keep just its last line.
    if (env_set("PSX_OVERLAY_CACHE_INVENTORY")) {
        std::fprintf(stderr, "overlay cache scan: %d shared library file(s) indexed [arch=%s]\n", s_cache_count, kArch);
        for (int i = 0; i < s_cache_count; ++i) {
            const char* slash = std::strrchr(s_cache[i].path, '/');
            std::fprintf(stderr, "  [%d] %s (region=0x%08X, functions=%d%s)\n", i, slash ? slash + 1 : s_cache[i].path,
                         s_cache[i].region, s_cache[i].indexed_count,
                         s_cache[i].bios_resident ? ", BIOS-resident" : "");
        }
        std::fflush(stderr);
    }
}

// Loads the BIOS-resident modules at once instead of on first use. Each goes through load_one_dll
// as a cache file, so its ledger record is still required.
void load_bios_resident_shards() {
    int modules = 0, candidates = 0;
    for (int i = 0; i < s_cache_count; ++i) {
        CacheEntry& e = s_cache[i];
        // Unequal counts mean the lazy index took only part of the module's functions; such a
        // module is not preloaded.
        if (!e.bios_resident || e.function_count <= 0 || e.indexed_count != e.function_count || e.suppressed ||
            cache_entry_loaded(i))
            continue;
        const int r = load_one_dll(e.path, nullptr);
        // Refusals return 0 and duplicate pairs -1; neither adds to the totals.
        if (r > 0) {
            ++modules;
            candidates += r;
        }
    }
    if (modules > 0) loader_log("preloaded %d exact-guarded BIOS resident shard(s), %d candidates", modules, candidates);
}

}  // namespace ovl

using namespace ovl;

// Fills the table on each call, so the result is complete even before overlay_loader_init. It
// points to static storage and stays valid for the life of the process.
const void* const* overlay_loader_callbacks(void) {
    fill_table();
    return s_table;
}

// The pointer leads to the live buffer, so its text changes with the next loader_log call.
const char* overlay_loader_last_msg(void) { return s_last_msg; }
int overlay_loader_is_active(void) { return s_active; }

// The order matters: directory and game id are stored before the scan uses them, the scan fills
// s_cache before the preload and the warm-up walk it, and s_active comes last. Null strings are
// taken as empty.
void overlay_loader_init(const char* cache_dir, const char* game_id, u32 config_hash) {
    s_perf_diag = env_set("PSX_RUNTIME_PERF_DIAG") ? 1 : 0;
    registry_reset_range_index();
    std::snprintf(s_cache_dir, sizeof s_cache_dir, "%s", cache_dir ? cache_dir : "");
    std::snprintf(s_game_id, sizeof s_game_id, "%s", game_id ? game_id : "");
    s_cfg_hash = config_hash;
    reset_canonical_root();
    ds_init(s_cache_dir, s_game_id);
    fill_table();
    scan_cache_dir();
    load_bios_resident_shards();
    const char* warm = std::getenv("PSX_OVERLAY_IMAGE_WARM");
    // Warm-up stays on unless the value begins with 0, n or N; an empty value or "off" leaves it
    // on.
    s_image_warm = !(warm && (warm[0] == '0' || warm[0] == 'n' || warm[0] == 'N'));
    // The background thread waits five seconds before its first file. warm_start reads
    // s_image_warm, so the flag has to be settled by now.
    warm_start(platform_mono_ms() + 5000);
    read_switches();
    s_active = 1;
}

// A call made while loads are frozen or netplay is resimulating is lost; the caller has to ask
// again later.
void overlay_loader_rescan(void) {
    if (s_active != 1 || s_load_freeze || netplay_resimulating()) return;
    scan_cache_dir();
    load_bios_resident_shards();
    // Cleared only after the new index is in place, so that regions checked against the old one
    // are looked at again.
    checked_regions_clear();
    lazy_gen_advance();
}

void overlay_loader_set_load_freeze(int frozen) { s_load_freeze = frozen ? 1 : 0; }
int overlay_loader_load_frozen() { return s_load_freeze; }
void overlay_loader_check_cache(void) {}

// First half of a publication: checks and maps the module but registers nothing. The caller owns
// the result and must pass it to commit or discard; null means refused.
OverlayPreparedModule* overlay_loader_prepare_published(const char* path) {
    if (s_active != 1 || !path || !path[0]) return nullptr;
    if (canonical_root().empty()) {
        loader_log("publication rejected: cache root %s does not canonicalize", s_cache_dir);
        return nullptr;
    }
    std::string canonical;
    if (!prepared_inside_root(path, &canonical)) {
        loader_log("publication rejected: %s is not a module inside the cache root", path);
        return nullptr;
    }
    if (!root_trusted()) return nullptr;
    auto* rec = new OverlayPreparedModule();
    // The bytes hashed here are the bytes loaded: the library is opened from
    // the same descriptor, so a file swapped after the announcement is not it.
    if (!open_trusted_module(canonical, false, &rec->p.files)) {
        delete rec;
        return nullptr;
    }
    std::vector<std::string> names;
    // The export names are read from the file's bytes, so a file without them is refused before
    // dlopen can run its initialisers.
    if (!elf_export_names(rec->p.files.module.bytes.data(), rec->p.files.module.bytes.size(), &names)) {
        loader_log("no export dir in %s", canonical.c_str());
        delete rec;
        return nullptr;
    }
    std::snprintf(rec->p.path, sizeof rec->p.path, "%s", canonical.c_str());
    rec->p.lib = dlopen_fd(rec->p.files.module.fd, canonical);
    if (!rec->p.lib) {
        delete rec;
        return nullptr;
    }
    return rec;
}

void overlay_loader_discard_prepared(OverlayPreparedModule* prepared) {
    if (!prepared) return;
    if (prepared->p.lib) platform_library_close(prepared->p.lib);
    delete prepared;
}

// Second half of a publication. The handle is consumed on each path, whatever the result: the
// number of candidates registered, -1 for a duplicate pair, 0 for nothing loaded.
int overlay_loader_commit_published(OverlayPreparedModule* prepared) {
    if (!prepared) return 0;
    if (s_load_freeze || netplay_resimulating()) {
        overlay_loader_discard_prepared(prepared);
        return 0;
    }
    std::string canonical;
    // The path is resolved again because directories or links may have changed since the
    // preparation; it must still lead to the same name and not be loaded already.
    if (s_active != 1 || !prepared_inside_root(prepared->p.path, &canonical) || canonical != prepared->p.path ||
        path_loaded(canonical.c_str())) {
        overlay_loader_discard_prepared(prepared);
        return 0;
    }
    const int r = load_one_dll(prepared->p.path, &prepared->p);
    // load_one_dll has already taken the library out of the handle, so this frees the record and
    // its files without closing a library in use.
    overlay_loader_discard_prepared(prepared);
    return r;
}
