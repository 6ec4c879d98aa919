// The module loader: one module file (from the cache or freshly published)
// becomes registered candidates once its manifest, its exports and its pair
// identity pass; plus the loaded-path and pair tables, the per-module cycle
// flush table, the shortfall suppression, the load timing and the warm-up of
// small early modules on a background thread.
#include <strings.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "overlay/overlay_internal.h"
#include "platform/clock.h"

namespace ovl {

// Indexed by the module number that load_one_dll also gives to cand_register. A slot is null when
// its module registered nothing, and its number is not handed out again.
void (*s_module_flush[kModuleCap])(void);
int s_module_count = 0;

namespace {

// Paths are only appended. cache_entry_loaded relies on this when it uses the count as a stamp.
char s_loaded_paths[kLoadedCap][kPathCap];
int s_loaded_count = 0;

// Identity of a fully registered module: its pair id, tier, provenance and complete entry list. A
// later module with an equal identity is closed and not registered twice.
struct LoadedPair {
    u64 pair_id;
    std::vector<ManifestEntry> entries;
    int tier, provenance;
};
std::vector<LoadedPair> s_pairs;

u64 s_no_manifest = 0, s_pair_aliases = 0, s_loaded_modules = 0;
u64 s_load_total_us = 0, s_load_max_us = 0, s_load_last_us = 0;
// Set once the full candidate table has made the loader release the warmed modules; warm_start
// does nothing from then on.
bool s_warm_dropped = false;

// Shared with the warm-up thread. Whoever moves a slot out of state 1 by compare-and-exchange
// decides its fate: the worker moves it to 2 or -1, a cancelling caller to 3. The handle is stored
// before state 2 appears.
struct WarmSlot {
    std::atomic<int> state{0};  // 0 idle, 1 pending, 2 warmed, 3 cancelled, -1 load failed
    std::atomic<PlatformLibrary*> lib{nullptr};
};
WarmSlot s_warm[kCacheCap];
std::atomic<u64> s_warm_loaded{0}, s_warm_pending{0};

// Ignores ASCII case and the direction of slashes: "Cache\GCC\a.so" equals "cache/gcc/A.so".
bool same_path(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char x = *a == '\\' ? '/' : *a, y = *b == '\\' ? '/' : *b;
        if (x >= 'A' && x <= 'Z') x = (char)(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = (char)(y - 'A' + 'a');
        if (x != y) return false;
        if (!x) return true;
    }
}

// Looks at whole path components. A gcc component wins wherever it stands, so "tcc/x/gcc/m.so"
// gives 2; tcc alone gives 1, and neither gives 0.
int tier_of_path(const char* path) {
    int tier = 0;
    const char* p = path;
    while (*p) {
        const char* end = p;
        while (*end && *end != '/' && *end != '\\') ++end;
        const size_t n = (size_t)(end - p);
        if (n == 3 && strncasecmp(p, "gcc", 3) == 0) return 2;
        if (n == 3 && strncasecmp(p, "tcc", 3) == 0) tier = 1;
        p = *end ? end + 1 : end;
    }
    return tier;
}

// The entries must match in the same order. Range starts are compared without their top three
// bits, while entry addresses must be equal in full.
bool pair_equal(const LoadedPair& p, int tier, int prov, u64 id, const std::vector<ManifestEntry>& e) {
    if (p.tier != tier || p.provenance != prov || p.pair_id != id || p.entries.size() != e.size()) return false;
    for (size_t i = 0; i < e.size(); ++i) {
        const ManifestEntry& a = p.entries[i];
        const ManifestEntry& b = e[i];
        if (a.entry != b.entry || a.crc != b.crc || a.defined != b.defined || a.range_count != b.range_count)
            return false;
        for (int r = 0; r < a.range_count; ++r)
            if (((a.range_start[r] ^ b.range_start[r]) & 0x1FFFFFFFu) || a.range_len[r] != b.range_len[r]) return false;
    }
    return true;
}

int loaded_pair_find(int tier, int prov, u64 id, const std::vector<ManifestEntry>& e) {
    if (prov == -1) return -1;
    for (size_t i = 0; i < s_pairs.size(); ++i)
        if (pair_equal(s_pairs[i], tier, prov, id, e)) return (int)i;
    return -1;
}

void loaded_pair_commit(int tier, int prov, u64 id, const std::vector<ManifestEntry>& e) {
    // With the table full the pair is simply not remembered, so a later duplicate will register
    // its own candidates.
    if (prov == -1 || e.empty() || s_pairs.size() >= (size_t)kPairCap || loaded_pair_find(tier, prov, id, e) >= 0)
        return;
    s_pairs.push_back({id, e, tier, prov});
}

// A pending slot is marked cancelled and left to the worker, which closes whatever it has opened.
// A warmed one is closed here.
void release_warm_slot(int i) {
    int expected = 1;
    s_warm[i].state.compare_exchange_strong(expected, 3);
    if (s_warm[i].state.load() == 2) {
        PlatformLibrary* lib = s_warm[i].lib.exchange(nullptr);
        s_warm[i].state.store(0);
        if (lib) platform_library_close(lib);
    }
}

// Answers 1 if the cache entry is, or has just become, suppressed because its candidates do not
// fit, and 0 if loading may go on.
int cache_entry_suppress_for_shortfall(int ci, int need) {
    if (need <= 0 || ci < 0 || ci >= s_cache_count) return 0;
    // Returning early keeps the same shortfall from being added to s_cand_overflow twice.
    if (s_cache[ci].suppressed) return 1;
    const int free_slots = kCandCap - s_cand_count;
    if (free_slots >= need) return 0;
    // While some slots remain, smaller modules may still fit and keep their warmed images. With
    // none left, no warmed module can register, so all are released, once.
    if (free_slots > 0 || s_warm_dropped) {
        release_warm_slot(ci);
    } else {
        for (int i = 0; i < kCacheCap; ++i) release_warm_slot(i);
        s_warm_dropped = true;
    }
    s_cache[ci].suppressed = 1;
    s_cand_overflow += (u64)need;
    loader_log("*** CANDIDATE TABLE SHORTFALL (%d): suppressing %s (%d manifest candidates, %d slots remain); native "
               "coverage is falling back to the interpreter",
               kCandCap, s_cache[ci].path, need, free_slots);
    return 1;
}

// --- Warm-up --------------------------------------------------------------------

struct WarmItem {
    int cache_index;
    std::string path;
};

struct WarmThread {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable cv;
    bool stop = false;
    // Runs at program exit. The thread has to be joined, because destroying a joinable std::thread
    // terminates the process.
    ~WarmThread() {
        {
            // Taking the mutex keeps the change from falling between the waiter's test of stop and
            // its sleep, where the notification would be lost.
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        cv.notify_all();
        if (thread.joinable()) thread.join();
    }
};
WarmThread s_warm_thread;

// Waits for the start time, then opens each listed module and keeps it mapped in its slot.
// load_one_dll still opens its own handle later.
void warm_main(std::vector<WarmItem> list, uint64_t start_ms) {
    {
        std::unique_lock<std::mutex> lock(s_warm_thread.mutex);
        // Waiting on the condition variable lets the destructor end the delay early. A start time
        // already past means no wait.
        s_warm_thread.cv.wait_for(lock, std::chrono::milliseconds(start_ms > platform_mono_ms()
                                                                       ? start_ms - platform_mono_ms()
                                                                       : 0),
                                  [] { return s_warm_thread.stop; });
    }
    for (const WarmItem& item : list) {
        if (s_warm_thread.stop) break;
        WarmSlot& slot = s_warm[item.cache_index];
        if (slot.state.load() != 1) continue;
        // Opened the checked way; only a file whose bytes the ledger records is mapped.
        TrustedModule files;
        PlatformLibrary* lib = nullptr;
        if (open_trusted_module(item.path, true, &files)) lib = dlopen_fd(files.module.fd, item.path);
        // Stored before the state changes, so whoever sees state 2 also finds the handle.
        slot.lib.store(lib);
        int expected = 1;
        // Failure means the slot was cancelled while the module was being opened. The worker still
        // owns the handle, so it closes it and returns the slot to idle.
        if (!slot.state.compare_exchange_strong(expected, lib ? 2 : -1)) {
            slot.lib.store(nullptr);
            if (lib) platform_library_close(lib);
            slot.state.store(0);
        } else if (lib) {
            ++s_warm_loaded;
        }
    }
    // The pending count falls by the whole list at the end, cancelled and failed items included.
    s_warm_pending -= list.size();
}

}  // namespace

bool path_loaded(const char* path) {
    for (int i = 0; i < s_loaded_count; ++i)
        if (same_path(s_loaded_paths[i], path)) return true;
    return false;
}

int loaded_path_count() { return s_loaded_count; }

bool cache_entry_loaded(int ci) {
    CacheEntry& e = s_cache[ci];
    // The answer is reused until another path is loaded. The raw path is tried first, then the
    // resolved one, since load_one_dll stores the resolved form.
    if (e.loaded_stamp != s_loaded_count) {
        e.loaded = path_loaded(e.path) ? 1 : 0;
        if (!e.loaded) {
            const std::string canonical = canonical_inside_root(e.path);
            if (!canonical.empty() && path_loaded(canonical.c_str())) e.loaded = 1;
        }
        e.loaded_stamp = s_loaded_count;
    }
    return e.loaded != 0;
}

void load_timing_from_ticks(u64 ticks, u64 frequency) {
    // For example, 24000 ticks at 24000000 per second give 1000 microseconds. A frequency of 0
    // gives 0 instead of a division by zero.
    s_load_last_us = frequency > 0 ? ticks * 1000000ull / frequency : 0;
    s_load_total_us += s_load_last_us;
    if (s_load_last_us > s_load_max_us) s_load_max_us = s_load_last_us;
}

// Does not wait for the worker and leaves an already warmed module alone; warm_release handles
// that case.
void warm_cancel_pending(int ci) {
    if (ci < 0 || ci >= kCacheCap) return;
    int expected = 1;
    s_warm[ci].state.compare_exchange_strong(expected, 3);
}

void warm_release(int ci) {
    if (ci < 0 || ci >= kCacheCap) return;
    int expected = 2;
    // Only the caller that wins the change from 2 to 0 closes the library.
    if (s_warm[ci].state.compare_exchange_strong(expected, 0)) {
        PlatformLibrary* lib = s_warm[ci].lib.exchange(nullptr);
        if (lib) platform_library_close(lib);
    }
}

void warm_start(uint64_t start_ms) {
    // A finished thread stays joinable until it is joined at exit, so one run per process is the
    // limit and later calls return here.
    if (!s_image_warm || s_warm_dropped || s_cand_count >= kCandCap || s_warm_thread.thread.joinable()) return;
    std::vector<WarmItem> list;
    for (int i = 0; i < s_cache_count; ++i) {
        const CacheEntry& e = s_cache[i];
        // A function_count of 0 marks an entry whose manifest failed the scan.
        if (e.region != 0x00010000u || e.suppressed || e.function_count < 1 || e.function_count > 8) continue;
        const std::string canonical = canonical_inside_root(e.path);
        if (canonical.empty()) continue;
        int expected = 0;
        // Only an idle slot is claimed; one that is already pending, warmed, cancelled or failed
        // is left out.
        if (!s_warm[i].state.compare_exchange_strong(expected, 1)) continue;
        ++s_warm_pending;
        list.push_back({i, canonical});
    }
    if (list.empty()) return;
    // std::thread throws when the system cannot start a thread. The claimed slots then go back to
    // idle, and the modules load later without warming.
    try {
        s_warm_thread.thread = std::thread(warm_main, list, start_ms);
    } catch (...) {
        for (const WarmItem& item : list) s_warm[item.cache_index].state.store(0);
        s_warm_pending -= list.size();
    }
}

// Takes a module through its checks in order of cost: table space, files and manifest, then the
// mapped library's own exports, then registration. Returns the number of candidates registered, 0
// for a refusal, or -1 for a duplicate pair. Until init_fn runs, a refusal leaves no candidate
// behind.
int load_one_dll(const char* path, Prepared* prepared) {
    PlatformLibrary* lib = prepared ? prepared->lib : nullptr;
    // Ownership moves here, so the caller's later discard does not close the library a second
    // time.
    if (prepared) prepared->lib = nullptr;
    auto drop = [&](int result) {
        if (lib) platform_library_close(lib);
        return result;
    };
    if (s_loaded_count >= kLoadedCap) {
        loader_log("*** LOADED-DLL TABLE FULL (%d): refusing %s -- its region stays interpreted. Raise "
                   "MAX_LOADED_DLLS.",
                   kLoadedCap, path);
        return drop(0);
    }
    int tier = tier_of_path(path);
    const int ci = cache_index_of(path);
    // For an indexed cache file the tier recorded by the scan replaces the one guessed from the
    // path.
    if (ci >= 0) tier = s_cache[ci].tier;
    const u64 t0 = platform_perf_counter();
    auto timed = [&](int result) {
        load_timing_from_ticks(platform_perf_counter() - t0, platform_perf_frequency());
        return result;
    };

    // The files, opened the checked way: a cache file must be recorded in the
    // ledger; a prepared publication was hashed when it was prepared.
    TrustedModule local;
    TrustedModule* files = prepared ? &prepared->files : &local;
    std::string canonical = prepared ? std::string(prepared->path) : canonical_inside_root(path);
    const std::string man_path = manifest_path_of(canonical.empty() ? std::string(path) : canonical);
    if (!prepared) {
        if (canonical.empty()) {
            loader_log("untrusted overlay module %s: lies outside the cache root -- left to the interpreter", path);
            return drop(0);
        }
        if (!root_trusted() || !open_trusted_module(canonical, true, &local)) return drop(0);
    }
    Manifest m;
    if (files->manifest_bytes.empty() ||
        !parse_manifest_bytes(files->manifest_bytes.data(), files->manifest_bytes.size(), &m) || m.entries.empty()) {
        loader_log("no/empty manifest %s \xE2\x80\x94 DLL left to interpreter", man_path.c_str());
        return drop(0);
    }
    const u32 dir_seg = segment_of_dir_path(path);
    if (m.segment != dir_seg) {
        loader_log("manifest %s names segment 0x%08X, not its directory's 0x%08X -- DLL left to interpreter",
                   man_path.c_str(), m.segment, dir_seg);
        return drop(0);
    }
    const int count = (int)m.entries.size();
    // Looked up before the space check because a duplicate needs no new slots. The result is
    // provisional: the module's own pair id is compared further down and the search repeated.
    int pair = m.has_pair ? loaded_pair_find(tier, m.provenance, m.pair_id, m.entries) : -1;
    if (ci >= 0 && pair < 0) {
        int need = count;
        if (s_cand_count >= kCandCap) {
            // With the table full, the need comes from the scan's counts and is at least 1, since
            // a need of 0 would pass as no shortfall.
            need = s_cache[ci].indexed_count > 0 ? s_cache[ci].indexed_count
                                                  : (s_cache[ci].function_count > 0 ? s_cache[ci].function_count : 1);
        }
        if (cache_entry_suppress_for_shortfall(ci, need)) return drop(0);
    }
    const int module_index = s_module_count;
    std::vector<std::string> names;
    const bool has_exports = elf_export_names(files->module.bytes.data(), files->module.bytes.size(), &names);
    if (!lib) {
        if (!has_exports) {
            // Never mapped: a file without a dynamic symbol table is no module.
            loader_log("no export dir in %s", path);
            return timed(drop(0));
        }
        lib = dlopen_fd(files->module.fd, path);
        if (!lib) return timed(0);
    }
    // The mapping outlives the descriptor, so the file can be closed once dlopen has succeeded.
    files->module.close();
    auto sym = [&](const char* name) { return platform_library_symbol(lib, name); };
    auto abi_fn = reinterpret_cast<u32 (*)(void)>(sym("overlay_abi"));
    // Asked before the other exports are called, because their signatures hold only for a matching
    // tag. An absent overlay_abi counts as 0.
    const u32 abi = abi_fn ? abi_fn() : 0;
    if (abi != kTag) {
        loader_log("ABI/flavor mismatch in %s: dll=0x%X runtime=0x%X \xE2\x80\x94 rejecting without pathname deletion",
                   path, abi, kTag);
        return timed(drop(0));
    }
    auto pair_fn = reinterpret_cast<u64 (*)(void)>(sym("overlay_pair_id"));
    // Module and manifest must both carry a pair id or both lack one, and the ids must be equal;
    // this catches a module beside the manifest of another build.
    if ((pair_fn != nullptr) != (m.has_pair != 0) || (pair_fn && pair_fn() != m.pair_id)) {
        loader_log("DLL/manifest pair mismatch in %s -- rejecting without deleting (publication may be in progress)",
                   path);
        return timed(drop(0));
    }
    // Only looked up here. It is called after the last check that can refuse the module.
    auto init_fn = reinterpret_cast<void (*)(const void* const*)>(sym("overlay_init"));
    if (!init_fn) {
        loader_log("no overlay_init in %s", path);
        return timed(drop(0));
    }
    // The name has eight uppercase digits: entry 0x8001A2B0 needs func_8001A2B0. One absent export
    // rejects the whole module.
    for (const ManifestEntry& e : m.entries) {
        char name[32];
        std::snprintf(name, sizeof name, "func_%08X", e.entry);
        if (!sym(name)) {
            loader_log("manifest/export mismatch in %s: missing %s -- rejecting whole DLL", path, name);
            return timed(drop(0));
        }
    }
    auto flush_fn = reinterpret_cast<void (*)(void)>(sym("overlay_flush_cycles"));
    if (!flush_fn) {
        loader_log("no ABI-v11 cycle flush export in %s", path);
        return timed(drop(0));
    }
    if (m.has_pair) {
        pair = loaded_pair_find(tier, m.provenance, m.pair_id, m.entries);
        if (pair >= 0) {
            ++s_pair_aliases;
            loader_log("validated duplicate overlay pair in %s -- reusing canonical candidate bundle", path);
            drop(0);
            lib = nullptr;
            lazy_gen_advance();
            // The duplicate's path is stored as loaded even though its library was closed, so that
            // later lookups do not open it again.
            if (s_loaded_count < kLoadedCap)
                std::snprintf(s_loaded_paths[s_loaded_count++], kPathCap, "%s",
                              canonical.empty() ? path : canonical.c_str());
            return timed(-1);
        }
    }
    if (module_index >= kModuleCap) {
        loader_log("overlay DLL owner table full for %s", path);
        return timed(drop(0));
    }
    // A module is taken whole or not at all. Publications without a cache entry meet the space
    // check here for the first time.
    if (kCandCap - s_cand_count < count) {
        s_cand_overflow += (u64)count;
        loader_log("*** CANDIDATE TABLE SHORTFALL (%d): rejecting complete %s pair (%d manifest candidates); native "
                   "coverage is falling back to the interpreter",
                   kCandCap, path, count);
        return timed(drop(0));
    }
    if (!has_exports) {
        loader_log("no export dir in %s", path);
        return timed(drop(0));
    }
    // The module receives its service table before its functions become reachable as candidates,
    // since they call the runtime through it.
    init_fn(overlay_loader_callbacks());
    s_module_flush[module_index] = flush_fn;
    ++s_module_count;
    int registered = 0, registered_entries = 0;
    const u64 overflow_before = s_cand_overflow;
    for (const std::string& n : names) {
        // Thirteen characters are "func_" and eight hexadecimal digits; other exports, such as
        // overlay_init, are passed over.
        if (n.size() != 13 || n.compare(0, 5, "func_") != 0) continue;
        u32 addr = 0;
        bool hex_ok = true;
        for (size_t i = 5; i < 13; ++i) {
            const char c = n[i];
            const int d = c >= '0' && c <= '9' ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0) hex_ok = false;
            addr = addr << 4 | (u32)(d < 0 ? 0 : d);
        }
        if (!hex_ok || addr == 0) continue;
        const ManifestEntry* me = nullptr;
        for (const ManifestEntry& e : m.entries)
            if (e.entry == addr) me = &e;
        // Without manifest ranges there is nothing to compare with guest RAM, so such a function
        // is counted and not registered.
        if (!me || me->range_count == 0) {
            ++s_no_manifest;
            continue;
        }
        // Candidates are keyed by physical address, so the segment bits are removed: 0x80010000 is
        // registered as 0x00010000.
        const int r = cand_register(me->entry & 0x1FFFFFFFu,
                                    reinterpret_cast<void (*)(CPUState*)>(platform_library_symbol(lib, n.c_str())),
                                    me, module_index, (u8)tier);
        registered += r;
        registered_entries += r;
    }
    // Remembered only if each manifest entry was registered; otherwise a later duplicate would be
    // discarded in favour of an incomplete set.
    if (m.has_pair && registered_entries == count) loaded_pair_commit(tier, m.provenance, m.pair_id, m.entries);
    const u64 dropped = s_cand_overflow - overflow_before;
    if (dropped == 0)
        loader_log("loaded %s -> %d candidates (%u no-manifest)", path, registered, (unsigned)s_no_manifest);
    else
        loader_log("*** CANDIDATE TABLE FULL (%d): loaded %s -> %d registered, %llu dropped; native coverage is "
                   "falling back to the interpreter. Raise CAND_CAP.",
                   kCandCap, path, registered, (unsigned long long)dropped);
    int result = registered;
    // No candidate points into the library, so it can be closed. In the other case it stays
    // mapped, because the candidates keep addresses inside it.
    if (registered == 0) {
        s_module_flush[module_index] = nullptr;
        platform_library_close(lib);
        lib = nullptr;
    }
    timed(0);
    if (result != 0) {
        lazy_gen_advance();
        if (s_loaded_count < kLoadedCap)
            std::snprintf(s_loaded_paths[s_loaded_count++], kPathCap, "%s",
                          canonical.empty() ? path : canonical.c_str());
        if (result > 0) ++s_loaded_modules;
        // The ledger record is written only after registration, and it is what lets a later scan
        // accept the file. If writing fails, the module stays loaded for this run.
        if (prepared) {
            LedgerRecord rec{};
            std::memcpy(rec.module_sha, files->module_sha, 32);
            std::memcpy(rec.manifest_sha, files->manifest_sha, 32);
            rec.tag = abi;
            rec.path = canonical;
            if (!ledger_record(rec)) loader_log("publication ledger for %s could not be written", path);
        }
    }
    return result;
}

void read_loader_counters(OverlayDispatchCounters* out) {
    out->pair_aliases = s_pair_aliases;
    out->no_manifest = s_no_manifest;
    out->loaded_modules = s_loaded_modules;
    out->load_total_us = s_load_total_us;
    out->load_max_us = s_load_max_us;
    out->load_last_us = s_load_last_us;
    out->warm_loaded = s_warm_loaded.load();
    out->warm_pending = s_warm_pending.load();
}

// An index outside the table reads as 0, the same as an idle slot.
int warm_slot_state(int ci) { return ci >= 0 && ci < kCacheCap ? s_warm[ci].state.load() : 0; }

}  // namespace ovl
