// Read-only views of the loader for the debug server, the crash report and
// the frame report: getters and compact JSON dumps of the candidate table,
// the lazy index and the native call ring. Guest CPU thread, no locks.
#include <cstdio>
#include <cstring>

#include "overlay/overlay_internal.h"
#include "runtime/dispatch/dirty_ram.h"

namespace ovl {

void JsonOut::add(const char* format, ...) {
    // Full, or no buffer at all: keeps `u_` at most n_ - 1, so the terminator always has a place.
    // Later calls then do nothing.
    if (u_ + 1 >= n_) return;
    va_list ap;
    va_start(ap, format);
    const int r = std::vsnprintf(b_ + u_, n_ - u_, format, ap);
    va_end(ap);
    if (r <= 0) {
        // A failed or empty format may have disturbed the buffer, so the text is ended again at
        // the old length.
        b_[u_] = '\0';
        return;
    }
    const size_t room = n_ - u_ - 1;
    // vsnprintf returns the length it wanted, not what fitted. With n_ = 10, u_ = 4 and r = 9 the
    // room is 5, so `u_` becomes 9 and points at the terminator.
    u_ += (size_t)r < room ? (size_t)r : room;
}

// Null counts as empty text. Every byte goes through add, which brings the bounds check with it.
// Bytes of 0x80 and above are passed on unchanged.
void JsonOut::escaped(const char* text) {
    for (const unsigned char* p = (const unsigned char*)(text ? text : ""); *p; ++p) {
        if (*p == '"' || *p == '\\') add("\\%c", *p);
        else if (*p < 0x20) add("\\u%04X", *p);
        else add("%c", *p);
    }
}

namespace {

void copy_text(char* out, int capacity, const char* text) {
    if (!out || capacity <= 0) return;
    // Cuts text that is too long and still terminates it. A null buffer or a capacity of 0 is
    // skipped, so callers may leave out fields they do not want.
    std::snprintf(out, (size_t)capacity, "%s", text);
}

template <typename T, typename V>
void put(T* p, V v) {
    // Null means that the caller does not want this value. The getters below rely on this for each
    // optional output.
    if (p) *p = (T)v;
}

// The live CRC of a candidate's ranges; false when it cannot be computed.
bool cand_live(const Candidate& c, u32* crc) {
    *crc = 0;
    // A failure is reported apart from the value, because the 0 stored then could equal a recorded
    // CRC.
    if (!live_crc(c.range_start, c.range_len, c.range_count, crc)) {
        *crc = 0;
        return false;
    }
    return true;
}

}  // namespace
}  // namespace ovl

using namespace ovl;

void overlay_loader_get_status(int* active, int* valid, int* checked, char* cache_dir, int cache_dir_cap,
                               char* game_id, int game_id_cap, uint32_t* checked_list, int checked_cap,
                               int* checked_count, uint32_t* last_crc, int* file_found) {
    put(active, s_active);
    put(valid, s_valid_count);
    // `n` can be larger than the list. `checked` receives the full count and `checked_count` the
    // number of list entries to read: 10 regions with room for 4 give 10 and 4. Without a list,
    // `checked_count` is 0.
    const int n = lazy_checked_regions(checked_list, checked_list ? checked_cap : 0);
    put(checked, n);
    put(checked_count, checked_list ? (n < checked_cap ? n : checked_cap) : 0);
    copy_text(cache_dir, cache_dir_cap, s_cache_dir);
    copy_text(game_id, game_id_cap, s_game_id);
    put(last_crc, s_last_crc);
    put(file_found, lazy_file_found());
}

void overlay_loader_get_counters(uint32_t* loads, uint32_t* invalidations, uint32_t* no_manifest,
                                 uint64_t* native_dispatches, uint64_t* interp_dispatches, uint64_t* stale_blocked,
                                 uint32_t* last_write_pc, uint32_t* last_write_addr, uint32_t* last_write_size,
                                 uint32_t* loads_again, uint32_t* revalidations) {
    // Counters come from one filled structure, while the last-write fields are read directly from
    // the loader's state. `loads` and `loads_again` receive the same number.
    OverlayDispatchCounters c{};
    overlay_loader_read_counters(&c);
    put(loads, c.loaded_modules);
    put(invalidations, c.invalidations);
    put(no_manifest, c.no_manifest);
    put(native_dispatches, c.native);
    put(interp_dispatches, c.interpreted);
    put(stale_blocked, c.stale_blocked);
    put(last_write_pc, s_last_write_pc);
    put(last_write_addr, s_last_write_addr);
    put(last_write_size, s_last_write_size);
    put(loads_again, c.loaded_modules);
    put(revalidations, c.revalidations);
}

void overlay_loader_get_load_timing(uint64_t* total_us, uint64_t* max_us, uint64_t* last_us) {
    OverlayDispatchCounters c{};
    overlay_loader_read_counters(&c);
    put(total_us, c.load_total_us);
    put(max_us, c.load_max_us);
    put(last_us, c.load_last_us);
}

void overlay_loader_get_reload_debug(int* valid, uint64_t* selfmod_blacklists, int* candidates, uint32_t* loads,
                                     uint32_t* last_crc, uint64_t* rehashes, uint64_t* rehash_misses,
                                     uint32_t* last_crc_again) {
    OverlayDispatchCounters c{};
    overlay_loader_read_counters(&c);
    // The valid and candidate counts describe the table as it is now. The values taken from `c`
    // are running counters.
    put(valid, s_valid_count);
    put(selfmod_blacklists, c.selfmod);
    put(candidates, s_cand_count);
    put(loads, c.loaded_modules);
    put(last_crc, s_last_crc);
    put(rehashes, c.rehash);
    put(rehash_misses, c.rehash_miss);
    put(last_crc_again, s_last_crc);
}

uint64_t overlay_loader_gen_fastpath() { return s_reg.gen_fast; }
int overlay_loader_range_link_count() { return range_link_count(); }
int overlay_loader_range_index_overflow() { return range_link_overflowed() ? 1 : 0; }
int overlay_loader_lazy_manifest_count() { return lazy_entry_count(); }
int overlay_loader_lazy_manifest_overflow() { return lazy_index_overflowed() ? 1 : 0; }
uint64_t overlay_loader_candidate_overflow() { return s_cand_overflow; }
uint64_t overlay_loader_pair_aliases() {
    OverlayDispatchCounters c{};
    overlay_loader_read_counters(&c);
    return c.pair_aliases;
}
uint64_t overlay_loader_segment_alias_interp() {
    OverlayDispatchCounters c{};
    overlay_loader_read_counters(&c);
    return c.alias_interp;
}
uint64_t overlay_loader_segment_native() {
    OverlayDispatchCounters c{};
    overlay_loader_read_counters(&c);
    return c.alias_native;
}

// Returns the length of the text. The live CRC is computed anew for each candidate listed, so the
// cost grows with the table and its ranges.
int overlay_loader_dump_candidates(char* buf, size_t size) {
    JsonOut o(buf, size);
    o.add("[");
    for (int i = 0; i < s_cand_count; ++i) {
        // Stops once 160 bytes or fewer remain: with size 1024, no object is started after 864
        // used bytes. A short list therefore does not mean a short table.
        if (o.used() + 160 >= size) break;
        const Candidate& c = s_cands[i];
        u32 live = 0;
        const bool ok = cand_live(c, &live);
        // "match" needs a successful CRC as well as equal values. "val_gen" is the generation
        // stored in the candidate and "gen" the present sum over its ranges, so a difference shows
        // that the ranges changed since. "dll" is the module index.
        o.add("%s{\"addr\":\"0x%08X\",\"state\":%d,\"nranges\":%d,\"crc\":\"0x%08X\",\"live\":\"0x%08X\",\"match\":%d,"
              "\"val_gen\":%u,\"gen\":%u,\"dll\":%d,\"diff_passes\":%u}",
              i ? "," : "", c.entry, c.state, c.range_count, c.crc, live, ok && live == c.crc ? 1 : 0, c.generation,
              ranges_gen_sum(c.range_start, c.range_len, c.range_count), c.module_index, c.diff_passes);
    }
    o.close("]");
    return (int)o.used();
}

int overlay_loader_dump_candidates_at(u32 address, char* buf, size_t size) {
    // Drops the segment bits, so 0x80010000 and 0xA0010000 list the same candidates. "seg" in the
    // output tells them apart.
    const u32 phys = address & 0x1FFFFFFFu;
    JsonOut o(buf, size);
    o.add("[");
    // Separators depend on this flag and not on the index, because the first match can stand
    // anywhere in the table.
    bool first = true;
    for (int i = 0; i < s_cand_count; ++i) {
        const Candidate& c = s_cands[i];
        if (c.entry != phys) continue;
        if (o.used() + 180 >= size) break;
        u32 live = 0;
        const bool ok = cand_live(c, &live);
        // "index" is the position in the candidate table, the same number that the native call
        // stack and the probe use.
        o.add("%s{\"index\":%d,\"addr\":\"0x%08X\",\"seg\":\"0x%08X\",\"state\":%d,\"nranges\":%d,\"crc\":\"0x%08X\","
              "\"live\":\"0x%08X\",\"match\":%d,\"val_gen\":%u,\"gen\":%u,\"dll\":%d,\"diff_passes\":%u,"
              "\"device_touch\":%d}",
              first ? "" : ",", i, c.entry, c.segment, c.state, c.range_count, c.crc, live, ok && live == c.crc ? 1 : 0,
              c.generation, ranges_gen_sum(c.range_start, c.range_len, c.range_count), c.module_index, c.diff_passes,
              c.device_touch);
        first = false;
    }
    o.close("]");
    return (int)o.used();
}

int overlay_loader_dump_lazy_at(u32 address, char* buf, size_t size) { return dump_lazy_at(address, buf, size); }
int overlay_loader_dump_native_ring(char* buf, size_t size) { return dump_native_ring(buf, size); }
