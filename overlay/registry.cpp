// The candidate registry: every compiled function of a loaded module, found by
// exact entry or by any address inside its ranges, trusted while the guest
// bytes it was compiled from are unchanged, and blacklisted for good when the
// guest rewrites it while it runs.
#include <cstring>

#include "overlay/overlay_internal.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/memory/memory.h"

namespace ovl {

namespace {

Candidate s_cand_storage[kCandCap];

struct ExactSlot {
    u32 entry;
    int first;
};
ExactSlot s_exact[65536];
u32 s_exact_bitmap[2097152 / 32];

constexpr int kRangeLinkCap = 0x40000;
struct Link {
    int cand, next;
};
Link s_links[kRangeLinkCap];
int s_link_count = 0;
int s_page_head[2048], s_page_tail[2048];
bool s_link_overflow = false;

struct LookupSlot {
    u32 key, gen;
    int result;
};
LookupSlot s_lookup[16384];

void link_candidate(int c, u32 start, u32 len) {
    if (start > 0x7FFFFFu || len == 0) return;
    u32 last = start + len - 1;
    if (last > 0x7FFFFFu) last = 0x7FFFFFu;
    for (u32 pg = start >> 12; pg <= (last >> 12) && pg < 2048; ++pg) {
        // A candidate's ranges are linked in one go, so a page it already
        // holds ends with it.
        if (s_page_tail[pg] >= 0 && s_links[s_page_tail[pg]].cand == c) continue;
        if (s_link_count >= kRangeLinkCap) {
            s_link_overflow = true;
            return;
        }
        const int l = s_link_count++;
        s_links[l] = {c, -1};
        if (s_page_tail[pg] >= 0) s_links[s_page_tail[pg]].next = l;
        else s_page_head[pg] = l;
        s_page_tail[pg] = l;
    }
}

bool holds(const Candidate& c, u32 phys) {
    for (int r = 0; r < c.range_count; ++r)
        if (phys >= c.range_start[r] && phys - c.range_start[r] < c.range_len[r]) return true;
    return false;
}

bool live_matches(const Candidate& c) {
    u32 crc = 0;
    const bool ok = live_crc(c.range_start, c.range_len, c.range_count, &crc);
    s_last_crc = ok ? crc : 0;
    return ok && crc == c.crc && ranges_delay_slots_hashed(c.range_start, c.range_len, c.range_count);
}

}  // namespace

Candidate* s_cands = s_cand_storage;
int s_cand_count = 0;
u64 s_cand_overflow = 0;
int s_valid_count = 0;
u32 s_registry_gen = 1;
RegistryCounters s_reg{};
u32 s_last_write_pc = 0, s_last_write_addr = 0, s_last_write_size = 0;

void registry_reset_range_index() {
    for (int i = 0; i < 2048; ++i) s_page_head[i] = s_page_tail[i] = -1;
    s_link_count = 0;
    s_link_overflow = false;
    for (LookupSlot& s : s_lookup) s = {0, 0, -1};
}

void exact_bitmap_clear() { std::memset(s_exact_bitmap, 0, sizeof s_exact_bitmap); }
void exact_bitmap_set(u32 phys) {
    if (phys < 0x800000u && (phys & 3u) == 0) s_exact_bitmap[phys >> 7] |= 1u << ((phys >> 2) & 31u);
}
void exact_bitmap_set_candidates() {
    for (int i = 0; i < s_cand_count; ++i) exact_bitmap_set(s_cands[i].entry);
}

int exact_first(u32 phys) {
    if (phys == 0) return -1;
    u32 slot = (phys * 31153u) & 0xFFFFu;
    for (u32 n = 0; n < 65536; ++n, slot = (slot + 1) & 0xFFFFu) {
        if (s_exact[slot].entry == phys) return s_exact[slot].first;
        if (s_exact[slot].entry == 0) return -1;
    }
    return -1;
}

int cand_register(u32 phys_entry, void (*fn)(CPUState*), const ManifestEntry* e, int module_index, u8 tier) {
    if (s_cand_count >= kCandCap) {
        ++s_cand_overflow;
        return 0;
    }
    if (!man_structurally_valid(e)) return 0;
    const int idx = s_cand_count++;
    Candidate& c = s_cands[idx];
    c = Candidate{};
    c.entry = phys_entry & 0x1FFFFFFFu;
    c.segment = e->entry & 0xE0000000u;
    c.fn = fn;
    c.module_index = module_index;
    c.tier = tier;
    c.range_count = e->range_count < kMaxRanges ? e->range_count : kMaxRanges;
    for (int r = 0; r < c.range_count; ++r) {
        c.range_start[r] = e->range_start[r] & 0x1FFFFFFFu;
        c.range_len[r] = e->range_len[r];
    }
    c.crc = e->crc;
    c.next = -1;
    for (int r = 0; r < c.range_count; ++r)
        if (range_in_ram(c.range_start[r], c.range_len[r]))
            overlay_watch_set_range(c.range_start[r] & g_psx_ram_mask, c.range_len[r]);
    c.generation = ranges_gen_sum(c.range_start, c.range_len, c.range_count);
    c.state = live_matches(c) ? 0 : 1;
    // Exact index: chain ordered by tier, the newest first among equals.
    if (c.entry != 0) {
        u32 slot = (c.entry * 31153u) & 0xFFFFu;
        for (u32 n = 0; n < 65536; ++n, slot = (slot + 1) & 0xFFFFu) {
            ExactSlot& s = s_exact[slot];
            if (s.entry == 0) {
                s = {c.entry, idx};
                break;
            }
            if (s.entry != c.entry) continue;
            int* link = &s.first;
            while (*link >= 0 && s_cands[*link].tier > c.tier) link = &s_cands[*link].next;
            c.next = *link;
            *link = idx;
            break;
        }
    }
    exact_bitmap_set(c.entry);
    for (int r = 0; r < c.range_count && !s_link_overflow; ++r) link_candidate(idx, c.range_start[r], c.range_len[r]);
    if (++s_registry_gen == 0) s_registry_gen = 1;
    if (c.state == 0) ++s_valid_count;
    return 1;
}

// 1 when the candidate may run now.
int cand_validate(int idx, bool exact_path) {
    Candidate& c = s_cands[idx];
    const u32 sum = ranges_gen_sum(c.range_start, c.range_len, c.range_count);
    if (c.state == 0 && sum == c.generation) {
        ++s_reg.gen_fast;
        return 1;
    }
    if (c.state == 1 && sum == c.generation) return 0;
    ++s_reg.rehash;
    c.generation = sum;
    if (c.state != 2 && live_matches(c)) {
        if (c.state != 0) {
            c.state = 0;
            ++s_valid_count;
            if (exact_path) ++s_reg.revalidations;
        }
        return 1;
    }
    ++s_reg.rehash_miss;
    if (c.state == 0) {
        ++s_reg.invalidations;
        if (s_valid_count > 0) --s_valid_count;
    }
    if (c.state != 2) c.state = 1;
    ++s_reg.stale_blocked;
    return 0;
}

int range_candidate_matches(int idx, u32 segment, u32 phys) {
    const Candidate& c = s_cands[idx];
    if (c.state == 2 || c.segment != segment || c.range_count < 1 || !holds(c, phys)) return 0;
    u32 lowest = c.range_start[0];
    for (int r = 1; r < c.range_count; ++r)
        if (c.range_start[r] < lowest) lowest = c.range_start[r];
    if (c.entry != lowest) return 0;
    return cand_validate(idx, false);
}

}  // namespace ovl

using namespace ovl;

int overlay_find_by_range(u32 segment, u32 phys) {
    if (s_active != 1 || phys > 0x7FFFFFu) return -1;
    const u32 key = segment | phys;
    LookupSlot& slot = s_lookup[(key * 14769u) & 0x3FFFu];
    if (slot.gen == s_registry_gen && slot.result >= 0 && slot.key == key &&
        range_candidate_matches(slot.result, segment, phys))
        return slot.result;
    int best = -1;
    auto consider = [&](int c) {
        if (!range_candidate_matches(c, segment, phys)) return;
        if (best < 0 || s_cands[c].tier > s_cands[best].tier || (s_cands[c].tier == s_cands[best].tier && c > best))
            best = c;
    };
    if (s_link_overflow) {
        for (int c = 0; c < s_cand_count; ++c) consider(c);
    } else {
        for (int l = s_page_head[phys >> 12]; l >= 0; l = s_links[l].next) consider(s_links[l].cand);
    }
    slot = {key, s_registry_gen, best};
    return best;
}

extern "C" int overlay_loader_is_candidate(u32 address) {
    const u32 p = address & 0x1FFFFFFFu;
    if (s_active != 1 || p >= 0x800000u || (p & 3u)) return 0;
    return (s_exact_bitmap[p >> 7] >> ((p >> 2) & 31u)) & 1u;
}

extern "C" void overlay_loader_active_write_check(u32 address, u32 size) {
    if (s_active_depth <= 0) return;
    const u32 lo = address & 0x1FFFFFFFu, hi = lo + size;
    const int depth = s_active_depth < 64 ? s_active_depth : 64;
    for (int i = depth - 1; i >= 0; --i) {
        Candidate& c = s_cands[s_active_stack[i]];
        for (int r = 0; r < c.range_count; ++r) {
            if (!(lo < c.range_start[r] + c.range_len[r] && c.range_start[r] < hi)) continue;
            if (c.state == 2) break;
            if (c.state == 0 && s_valid_count > 0) --s_valid_count;
            c.state = 2;
            ++s_reg.selfmod;
            s_last_write_pc = g_debug_last_store_pc;
            s_last_write_addr = address;
            s_last_write_size = size;
            loader_log("blacklist self-mod entry 0x%08X (write 0x%08X)", c.entry, address);
            break;
        }
    }
}

void overlay_loader_resync_validation_after_restore(void) {
    for (int i = 0; i < s_cand_count; ++i) s_cands[i].generation -= 0x80000000u;
}

extern "C" void overlay_loader_revalidate(void) { overlay_loader_resync_validation_after_restore(); }

extern "C" u32 psx_overlay_resident_crc_at(u32, u8* flag) {
    if (flag) *flag = 0;
    return s_last_crc;
}

int overlay_loader_registered_count() { return s_valid_count; }

namespace ovl {
int range_link_count() { return s_link_count; }
bool range_link_overflowed() { return s_link_overflow; }
}  // namespace ovl
