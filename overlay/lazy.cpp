// The lazy manifest index: the manifests of cached modules, read at every scan,
// and the region loader that picks and loads the best module whose code
// matches the live RAM when the guest jumps where no loaded candidate serves.
// Addresses with no answer are remembered in the lazy-miss cache until code is
// written, a module is loaded or the cache is rescanned.
#include <cstring>

#include "overlay/overlay_internal.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/memory/memory.h"

namespace ovl {

namespace {

constexpr int kLazyCap = 65536;
constexpr int kLazyLinkCap = 0x80000;

// One manifest function. It hangs on a hash chain by entry address, on its module's chain, and
// through Link records on the list of each RAM page it covers.
struct LazyEntry {
    int cache_index;
    ManifestEntry m;
    // The ranges_gen_sum value at the last CRC check; state can be reused while the sum stays the
    // same.
    u32 generation;
    u8 state;  // 255 unchecked, 0 matches, 1 differs
    int next_hash, next_bundle;
};
LazyEntry s_lazy[kLazyCap];
int s_lazy_count = 0;
int s_hash_head[65536];
int s_bundle_head[kCacheCap];
struct Link {
    int entry, next;
};
Link s_links[kLazyLinkCap];
int s_link_count = 0;
int s_page_head[2048], s_page_tail[2048];
bool s_overflow = false;

u32 s_checked_regions[256];
int s_checked_count = 0;
int s_file_found = 0;

// A remembered miss, valid while all three generations equal the current ones, so advancing one
// counter drops every slot without touching the table.
struct MissSlot {
    u32 address, core_gen, watch_gen, lazy_gen;
};
MissSlot s_miss[16384];
// Both counters start at 1 and skip 0 on wrapping, so a zeroed slot can never pass for a hit, not
// even for address 0.
u32 s_watch_gen = 1;
u32 s_lazy_gen = 1;

void clear_miss_cache() { std::memset(s_miss, 0, sizeof s_miss); }

// Compares an entry's ranges with live RAM and caches the answer. The CRC is recomputed when the
// state is unchecked or the generation sum has moved.
int lazy_man_matches(int i) {
    LazyEntry& l = s_lazy[i];
    if (!man_structurally_valid(&l.m)) {
        l.state = 1;
        return 0;
    }
    const u32 sum = ranges_gen_sum(l.m.range_start, l.m.range_len, l.m.range_count);
    if (l.state == 1 && sum == l.generation) return 0;
    if (l.state == 0 && sum == l.generation) return 1;
    u32 crc = 0;
    // Stored before the CRC is tried, so a failed or differing result is cached too and not
    // recomputed until the sum changes.
    l.generation = sum;
    if (!live_crc(l.m.range_start, l.m.range_len, l.m.range_count, &crc)) {
        s_last_crc = 0;
        l.state = 1;
        return 0;
    }
    s_last_crc = crc;
    if (crc != l.m.crc) {
        l.state = 1;
        return 0;
    }
    // An equal CRC is not enough: an entry that fails the delay-slot test is cached as differing.
    l.state = ranges_delay_slots_hashed(l.m.range_start, l.m.range_len, l.m.range_count) ? 0 : 1;
    return l.state == 0;
}

bool bundle_complete(int ci) {
    const CacheEntry& e = s_cache[ci];
    return e.function_count > 0 && e.indexed_count == e.function_count;
}

// An empty chain gives true, so callers test bundle_complete first, which demands at least one
// indexed function.
bool bundle_all_match(int ci) {
    for (int i = s_bundle_head[ci]; i >= 0; i = s_lazy[i].next_bundle)
        if (!lazy_man_matches(i)) return false;
    return true;
}

// load_failed is what takes a module out of the running between rounds of try_load_region.
bool entry_offerable(int ci) {
    if (ci < 0 || ci >= s_cache_count) return false;
    const CacheEntry& e = s_cache[ci];
    return !e.load_failed && !e.suppressed && !cache_entry_loaded(ci);
}

// Higher tier, then newer write time, then the path that compares greater.
bool better(int a, int b) {
    // A negative b means nothing has been chosen yet, so a wins.
    if (b < 0) return true;
    const CacheEntry& x = s_cache[a];
    const CacheEntry& y = s_cache[b];
    if (x.tier != y.tier) return x.tier > y.tier;
    if (x.write_time != y.write_time) return x.write_time > y.write_time;
    return std::strcmp(x.path, y.path) > 0;
}

// Finds the start of the run of dirty pages that leads up to phys. With pages 0x103 and 0x104
// dirty, 0x102 not, and a lower floor, phys 0x00105678 gives 0x00103000. The page of phys itself
// is not tested.
u32 recover_region(u32 phys) {
    u32 floor_page = 0;
    // The walk back stops at g_overlay_region_floor for addresses at or above it, at 0x10000 for
    // those between, and at 0 for those below 0x10000.
    if (phys >= 0x10000u) floor_page = phys >= g_overlay_region_floor ? (g_overlay_region_floor >> 12) : 16u;
    u32 pg = phys >> 12;
    while (pg > floor_page && pg - 1 < 2048 && dirty_ram_is_dirty((pg - 1) << 12)) --pg;
    return pg << 12;
}

}  // namespace

// Resets counts and chain heads alone; old entries and links become unreachable and are
// overwritten as indexing goes on.
void lazy_clear() {
    s_lazy_count = 0;
    for (int& h : s_hash_head) h = -1;
    for (int& b : s_bundle_head) b = -1;
    s_link_count = 0;
    for (int i = 0; i < 2048; ++i) s_page_head[i] = s_page_tail[i] = -1;
    s_overflow = false;
}

namespace {
// Every chain starts empty (-1) from the program's start, so the lookups and
// the diagnostics dump end also before the loader's first clear (zeroed heads
// named entry 0, whose zeroed link named itself).
const bool s_lazy_tables_empty = [] {
    lazy_clear();
    return true;
}();
}  // namespace

// Returns false once a table is full. Entries added before that stay in the index, and later calls
// are refused until lazy_clear.
bool lazy_index_cache_entry(int ci, const Manifest& m) {
    if (s_overflow) return false;
    for (const ManifestEntry& me : m.entries) {
        if (!me.defined || me.range_count == 0) continue;
        exact_bitmap_set(me.entry & 0x1FFFFFFFu);
        if (s_lazy_count >= kLazyCap) {
            s_overflow = true;
            return false;
        }
        const int i = s_lazy_count++;
        LazyEntry& l = s_lazy[i];
        l.cache_index = ci;
        l.m = me;
        l.generation = 0;
        // Forces a CRC on the first check even if the generation sum happens to be 0.
        l.state = 255;
        l.next_bundle = s_bundle_head[ci];
        s_bundle_head[ci] = i;
        ++s_cache[ci].indexed_count;
        // The product modulo 65536 depends on the low 16 bits of the address alone, so 0x80101000
        // and 0x00101000 both land in bucket 0x1000 and a physical address finds entries of any
        // segment. Addresses 0x10000 apart collide too, so lookups compare the address again.
        const u32 h = (me.entry * 31153u) & 0xFFFFu;
        l.next_hash = s_hash_head[h];
        s_hash_head[h] = i;
        for (int r = 0; r < me.range_count; ++r)
            if (range_in_ram(me.range_start[r], me.range_len[r]))
                overlay_watch_set_range((me.range_start[r] & 0x1FFFFFFFu) & g_psx_ram_mask, me.range_len[r]);
        for (int r = 0; r < me.range_count; ++r) {
            const u32 start = me.range_start[r] & 0x1FFFFFFFu;
            if (start > 0x7FFFFFu || me.range_len[r] == 0) continue;
            u32 last = start + me.range_len[r] - 1;
            // The page tables cover 8 MB, 2048 pages of 4 KB, so a range is clipped at their end.
            // A range of 0x20 bytes at 0x00100FF0 is listed under pages 0x100 and 0x101.
            if (last > 0x7FFFFFu) last = 0x7FFFFFu;
            for (u32 pg = start >> 12; pg <= (last >> 12); ++pg) {
                // Links of one entry are appended together, so looking at the tail is enough to
                // avoid listing it twice when two of its ranges share a page.
                if (s_page_tail[pg] >= 0 && s_links[s_page_tail[pg]].entry == i) continue;
                if (s_link_count >= kLazyLinkCap) {
                    s_overflow = true;
                    return false;
                }
                const int k = s_link_count++;
                s_links[k] = {i, -1};
                if (s_page_tail[pg] >= 0) s_links[s_page_tail[pg]].next = k;
                else s_page_head[pg] = k;
                s_page_tail[pg] = k;
            }
        }
    }
    return true;
}

// Returns 1 once a module has been loaded, 0 when nothing fits. Two choices compete: the best
// module of the recovered region with a matching function, and the best module whose whole set of
// functions matches RAM.
int try_load_region(u32 segment, u32 phys) {
    if (s_load_freeze || netplay_resimulating()) return 0;
    const u32 region = recover_region(phys);
    bool listed = false;
    for (int i = 0; i < s_checked_count; ++i)
        if (s_checked_regions[i] == region) listed = true;
    if (!listed && s_checked_count < 256) s_checked_regions[s_checked_count++] = region;
    // A round returns or marks one module load_failed, which removes it from the next round, so
    // one round per cached module is enough.
    for (int round = 0; round < s_cache_count; ++round) {
        int region_choice = -1, bundle_choice = -1;
        auto compete = [&](int ci, bool with_bundle) {
            if (better(ci, region_choice)) region_choice = ci;
            if (with_bundle && bundle_complete(ci) && bundle_all_match(ci) && better(ci, bundle_choice))
                bundle_choice = ci;
        };
        for (int i = s_hash_head[(phys * 31153u) & 0xFFFFu]; i >= 0; i = s_lazy[i].next_hash) {
            const LazyEntry& l = s_lazy[i];
            if ((l.m.entry & 0x1FFFFFFFu) != phys || !entry_offerable(l.cache_index)) continue;
            // lazy_man_matches comes last because it may have to compute a CRC over RAM.
            if ((l.m.entry & 0xE0000000u) != segment || !lazy_man_matches(i)) continue;
            if (s_cache[l.cache_index].region == region) {
                if (better(l.cache_index, region_choice)) region_choice = l.cache_index;
            }
            if (bundle_complete(l.cache_index) && bundle_all_match(l.cache_index) &&
                better(l.cache_index, bundle_choice))
                bundle_choice = l.cache_index;
        }
        // With no function of this region starting at phys, look for one that contains it, which
        // serves jumps into the middle of a function.
        if (region_choice < 0 && phys < 0x800000u) {
            for (int k = s_page_head[phys >> 12]; k >= 0; k = s_links[k].next) {
                const int i = s_links[k].entry;
                const LazyEntry& l = s_lazy[i];
                // Functions that start exactly at phys were already judged in the hash pass.
                if ((l.m.entry & 0x1FFFFFFFu) == phys || !entry_offerable(l.cache_index)) continue;
                if (s_cache[l.cache_index].region != region || (l.m.entry & 0xE0000000u) != segment) continue;
                bool inside = false;
                for (int r = 0; r < l.m.range_count; ++r) {
                    const u32 s = l.m.range_start[r] & 0x1FFFFFFFu;
                    if (phys >= s && phys - s < l.m.range_len[r]) inside = true;
                }
                if (!inside || !lazy_man_matches(i)) continue;
                compete(l.cache_index, true);
            }
        }
        int chosen = bundle_choice;
        // The fully matching module wins ties: a region choice of tier 3 beats a bundle of tier 2,
        // but not one of tier 3.
        if (chosen < 0 || (region_choice >= 0 && s_cache[region_choice].tier > s_cache[chosen].tier))
            chosen = region_choice;
        if (chosen < 0) return 0;
        CacheEntry& e = s_cache[chosen];
        if (!entry_offerable(chosen) || e.function_count <= 0) return 0;
        warm_cancel_pending(chosen);
        s_file_found = 1;
        const int result = load_one_dll(e.path, nullptr);
        if (result < 1) s_cache[chosen].load_failed = 1;
        // Released after a failed load as well as a good one.
        warm_release(chosen);
        if (result > 0) return 1;
    }
    return 0;
}

bool lazy_miss_hit(u32 address) {
    // The low 16 bits pick the slot: 0x80101238 gives 0x1238 / 4 = 0x48E. Addresses that share
    // them overwrite each other, and the full address comparison turns the loser into a plain
    // miss.
    const MissSlot& s = s_miss[(address & 0xFFFCu) / 4];
    return s.address == address && s.core_gen == g_dirty_ram_code_gen && s.watch_gen == s_watch_gen &&
           s.lazy_gen == s_lazy_gen;
}

void lazy_miss_fill(u32 address) {
    s_miss[(address & 0xFFFCu) / 4] = {address, g_dirty_ram_code_gen, s_watch_gen, s_lazy_gen};
}

void lazy_gen_advance() {
    if (++s_lazy_gen == 0) {
        // After a wrap, an old stamp could equal a new generation, so the slots are wiped before
        // counting restarts.
        clear_miss_cache();
        s_lazy_gen = 1;
    }
}

void checked_regions_clear() { s_checked_count = 0; }

int lazy_entry_count() { return s_lazy_count; }
bool lazy_index_overflowed() { return s_overflow; }
int lazy_file_found() { return s_file_found; }
// Returns the full count even when out is null or too small for it.
int lazy_checked_regions(u32* out, int capacity) {
    for (int i = 0; out && i < capacity && i < s_checked_count; ++i) out[i] = s_checked_regions[i];
    return s_checked_count;
}

int dump_lazy_at(u32 address, char* buf, size_t size) {
    const u32 phys = address & 0x1FFFFFFFu;
    JsonOut o(buf, size);
    o.add("{\"recovered_region\":\"0x%08X\",\"entries\":[", recover_region(phys));
    bool first = true;
    for (int i = s_hash_head[(phys * 31153u) & 0xFFFFu]; i >= 0; i = s_lazy[i].next_hash) {
        const LazyEntry& l = s_lazy[i];
        if ((l.m.entry & 0x1FFFFFFFu) != phys) continue;
        // Stops while there is still room for another record and the closing brackets.
        if (o.used() + 320 >= size) break;
        const CacheEntry& e = s_cache[l.cache_index];
        const char* slash = std::strrchr(e.path, '/');
        const char* file = slash ? slash + 1 : e.path;
        u32 live = 0;
        // Computed afresh, leaving the cached state alone. The match field reports the CRC alone,
        // so an entry shown as matching can still be turned down for its delay slots.
        const bool ok = live_crc(l.m.range_start, l.m.range_len, l.m.range_count, &live);
        if (!ok) live = 0;
        bool contains = (l.m.entry & 0x1FFFFFFFu) == phys;
        for (int r = 0; r < l.m.range_count; ++r) {
            const u32 s = l.m.range_start[r] & 0x1FFFFFFFu;
            if (phys >= s && phys - s < l.m.range_len[r]) contains = true;
        }
        o.add("%s{\"li\":%d,\"ci\":%d,\"region\":\"0x%08X\",\"entry\":\"0x%08X\",\"file\":\"", first ? "" : ",", i,
              l.cache_index, e.region, l.m.entry);
        o.escaped(file);
        o.add("\",\"funcs\":%d,\"indexed\":%d,\"loaded\":%d,\"crc\":\"0x%08X\",\"live\":\"0x%08X\",\"match\":%d,"
              "\"contains\":%d}",
              e.function_count, e.indexed_count, path_loaded(e.path) ? 1 : 0, l.m.crc, live,
              ok && live == l.m.crc ? 1 : 0, contains ? 1 : 0);
        first = false;
    }
    o.close("]}");
    return (int)o.used();
}

int lazy_exact_known(u32 address) {
    // Compares the address with its segment bits and does not look at RAM, so a hit says that a
    // manifest names this entry, not that its code is present.
    for (int i = s_hash_head[(address * 31153u) & 0xFFFFu]; i >= 0; i = s_lazy[i].next_hash)
        if (s_lazy[i].m.entry == address) return 1;
    return 0;
}

}  // namespace ovl

using namespace ovl;

// One step of the generation drops all remembered misses, since the new code may now match a
// cached module.
extern "C" void overlay_loader_note_code_write(void) {
    if (++s_watch_gen == 0) {
        clear_miss_cache();
        s_watch_gen = 1;
    }
}

void overlay_loader_clear_lazy_miss() {
    lazy_gen_advance();
    checked_regions_clear();
}

// Tells whether a cached module with this region and checksum matches RAM now. It skips
// entry_offerable, so a loaded or suppressed module can still answer 1.
int overlay_loader_has_cached_crc(u32 region, u32 checksum) {
    for (int ci = 0; ci < s_cache_count; ++ci) {
        const CacheEntry& e = s_cache[ci];
        if (e.region != region || e.checksum != checksum || !e.manifest_ok || e.load_failed || !bundle_complete(ci))
            continue;
        bool all = true;
        // CRCs are taken directly here, without reading or changing the cached states, and the
        // walk ends at the first mismatch.
        for (int i = s_bundle_head[ci]; i >= 0 && all; i = s_lazy[i].next_bundle) {
            const ManifestEntry& m = s_lazy[i].m;
            u32 crc = 0;
            all = man_structurally_valid(&m) && live_crc(m.range_start, m.range_len, m.range_count, &crc) &&
                  crc == m.crc && ranges_delay_slots_hashed(m.range_start, m.range_len, m.range_count);
        }
        if (all) return 1;
    }
    return 0;
}
