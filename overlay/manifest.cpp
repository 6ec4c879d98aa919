// Range manifests: the reader of the ".ranges" text beside each module, the
// structural rules of one entry, the delay-slot coverage test and the live CRC
// of an entry's ranges in guest RAM.
#include <cstring>

#include "overlay/overlay_internal.h"
#include "platform/checksum.h"
#include "runtime/dispatch/dirty_ram.h"
#include "runtime/memory/memory.h"

namespace ovl {

u32 s_last_crc = 0;

namespace {

constexpr const char* kProvenance = "# quillomar overlay provenance ";  // 31 characters

// The newline is left out because the parser has already split the text at it.
bool is_space(u8 c) { return c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == ' '; }

int hexval(u8 c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads white space then one bare hexadecimal field of at most `max_digits`
// digits that ends at white space or the end of the line.
bool field(const u8*& p, const u8* end, int max_digits, u64* out) {
    while (p < end && is_space(*p)) ++p;
    // Fails on an empty field, on too many digits and on a digit run that stops at another
    // character. "0x10" is refused, because the run ends at the x. On failure the output keeps its
    // old value.
    int n = 0;
    u64 v = 0;
    while (p < end && hexval(*p) >= 0) {
        // Leading zeros count too. Limits of 8 and 16 digits keep the values within 32 and 64
        // bits, so the shift below loses nothing.
        if (++n > max_digits) return false;
        v = (v << 4) | (u64)hexval(*p);
        ++p;
    }
    if (n == 0) return false;
    if (p < end && !is_space(*p)) return false;
    *out = v;
    return true;
}

bool rest_blank(const u8* p, const u8* end) {
    for (; p < end; ++p)
        if (!is_space(*p)) return false;
    return true;
}

// The MIPS segments kuseg, kseg0 and kseg1, through which the same low physical memory is reached.
bool seg_ok(u32 s) { return s == 0x00000000u || s == 0x80000000u || s == 0xA0000000u; }

}  // namespace

// Accepts an entry whose address is a word inside the first 8 MB and whose ranges are
// word-aligned, disjoint kseg0 spans, one of them holding the entry. Null or undefined entries
// give 0.
int man_structurally_valid(const ManifestEntry* e) {
    if (!e || !e->defined || e->range_count < 1 || e->range_count > kMaxRanges) return 0;
    // The top three bits are the segment and the rest the physical address: 0xA0010000 splits into
    // 0xA0000000 and 0x00010000.
    const u32 seg = e->entry & 0xE0000000u, phys = e->entry & 0x1FFFFFFFu;
    if (!seg_ok(seg) || (phys & 0x1F800000u) != 0 || (e->entry & 3u) != 0) return 0;
    bool inside = false;
    for (int i = 0; i < e->range_count; ++i) {
        const s32 start = (s32)e->range_start[i];
        const u32 len = e->range_len[i];
        // The comparison is signed. 0x00010000 is positive and so lies above (s32)0x807FFFFF,
        // which is negative; 0xA0010000 is above it as well. Both are refused, leaving 0x80000000
        // to 0x807FFFFF.
        if (start < (s32)0x80000000u || start > (s32)0x807FFFFFu || (e->range_start[i] & 3u) != 0) return 0;
        const u32 ps = e->range_start[i] & 0x1FFFFFFFu;
        // Subtracting from the 8 MB limit avoids the wrap that start plus length could have. A
        // range at 0x7FFFF0 may be 0x10 bytes long at most.
        if (len < 4 || (len & 3u) != 0 || len > 0x800000u - ps) return 0;
        for (int j = 0; j < i; ++j) {
            const u32 qs = e->range_start[j] & 0x1FFFFFFFu, ql = e->range_len[j];
            // Ranges that merely touch pass: 0x1000 with length 0x10 does not overlap one starting
            // at 0x1010.
            if (ps < qs + ql && qs < ps + len) return 0;
        }
        // The whole four-byte instruction at the entry has to fit, hence the last permitted start
        // at ps + len - 4.
        if (ps <= phys && phys <= ps + len - 4) inside = true;
    }
    return inside ? 1 : 0;
}

// Reads the text line by line. A bad line sets a sticky error and reading goes on, so *out may be
// partly filled when the result is false; callers must not use it then.
bool parse_manifest_bytes(const u8* data, size_t size, Manifest* out) {
    *out = Manifest{};
    out->entries.reserve(1024);
    bool error = false, seen_s = false, seen_p = false, seen_prov = false;
    size_t pos = 0;
    while (pos < size) {
        size_t nl = pos;
        while (nl < size && data[nl] != '\n') ++nl;
        const u8* line = data + pos;
        const size_t full = nl - pos;
        pos = nl < size ? nl + 1 : nl;
        // Line rules.
        if (full > 159) {
            error = true;
            continue;
        }
        size_t to_cr = 0;
        while (to_cr < full && line[to_cr] != '\r') ++to_cr;
        // This limit covers the text before the first carriage return, whereas the limit of 159
        // above covers the whole line.
        if (to_cr > 128) error = true;
        for (size_t i = 0; i < full; ++i)
            if (line[i] == 0 || line[i] >= 0x80) error = true;
        // Provenance.
        size_t plen = full;
        if (plen > 0 && line[plen - 1] == '\r') --plen;
        if (plen > 30 && full >= 31 && std::memcmp(line, kProvenance, 31) == 0) {
            int prov = -1;
            // The tag must fill the rest of the line exactly: 31 characters of prefix and 9 of tag
            // make 40. An unknown tag, or a second provenance line, gives -1, which keeps the
            // module out of pair matching without rejecting the manifest.
            if (plen == 40 && std::memcmp(line + 31, "hosted-v1", 9) == 0) prov = 1;
            if (plen == 40 && std::memcmp(line + 31, "orphan-v1", 9) == 0) prov = 2;
            out->provenance = seen_prov ? -1 : prov;
            seen_prov = true;
            continue;
        }
        const u8* p = line;
        const u8* end = line + full;
        while (p < end && is_space(*p)) ++p;
        if (p == end) continue;
        const u8 letter = *p;
        if (letter != 'S' && letter != 'P' && letter != 'F' && letter != 'R') continue;
        if (p + 1 < end && !is_space(p[1])) continue;  // a word, not a record
        ++p;
        u64 a = 0, b = 0;
        switch (letter) {
        case 'S':
            if (!field(p, end, 8, &a) || !rest_blank(p, end)) {
                error = true;
                break;
            }
            // The segment may be given once and has to precede the first F record, since each F is
            // compared with it.
            if (seen_s || !out->entries.empty() || !seg_ok((u32)a)) error = true;
            else out->segment = (u32)a;
            seen_s = true;
            break;
        case 'P':
            if (!field(p, end, 16, &a) || !rest_blank(p, end)) {
                error = true;
                break;
            }
            if (seen_p) error = true;
            out->pair_id = a;
            out->has_pair = 1;
            seen_p = true;
            break;
        case 'F': {
            if (!field(p, end, 8, &a) || !field(p, end, 8, &b) || !rest_blank(p, end)) {
                error = true;
                break;
            }
            ManifestEntry e{};
            e.entry = (u32)a;
            e.crc = (u32)b;
            e.defined = 1;
            out->entries.push_back(e);
            if ((e.entry & 0xE0000000u) != out->segment) error = true;
            break;
        }
        case 'R': {
            // An R record before the first F has no entry to belong to and is ignored.
            if (out->entries.empty()) break;
            if (!field(p, end, 8, &a) || !field(p, end, 8, &b) || !rest_blank(p, end)) {
                error = true;
                break;
            }
            // Ranges attach to the latest F record, in file order; live_crc hashes them in the
            // order it is given.
            ManifestEntry& e = out->entries.back();
            if (b == 0 || e.range_count >= kMaxRanges) {
                error = true;
                break;
            }
            e.range_start[e.range_count] = (u32)a;
            e.range_len[e.range_count] = (u32)b;
            ++e.range_count;
            break;
        }
        }
    }
    if (error || out->entries.empty() || !man_structurally_valid(&out->entries.back())) return false;
    // Each entry needs a range, its address inside one of them, and a physical address that no
    // earlier entry has.
    for (size_t i = 0; i < out->entries.size(); ++i) {
        const ManifestEntry& e = out->entries[i];
        if (e.range_count == 0) return false;
        const u32 phys = e.entry & 0x1FFFFFFFu;
        bool inside = false;
        for (int r = 0; r < e.range_count; ++r) {
            const u32 ps = e.range_start[r] & 0x1FFFFFFFu;
            if (ps > 0x7FFFFFu || e.range_len[r] > 0x800000u - ps) return false;
            if (phys >= ps && phys - ps < e.range_len[r]) inside = true;
        }
        if (!inside) return false;
        for (size_t j = 0; j < i; ++j)
            if ((out->entries[j].entry & 0x1FFFFFFFu) == phys) return false;
    }
    return true;
}

// The mask folds mirrored addresses onto real RAM. With 2 MB and a mask of 0x1FFFFF, 0x80210000
// becomes 0x10000. A range may not run past the end and continue at the start: from 0x1FFFF0 at
// most 0x10 bytes fit.
bool range_in_ram(u32 start, u32 len) {
    const u32 ps = start & 0x1FFFFFFFu;
    return ps <= 0x7FFFFFu && len != 0 && (ps & g_psx_ram_mask) < g_psx_ram_size &&
           len <= g_psx_ram_size - (ps & g_psx_ram_mask);
}

// One CRC runs through the ranges in order, so the same bytes split in the same order give the
// same value. A range outside RAM gives false and leaves *out untouched.
bool live_crc(const u32* starts, const u32* lengths, int count, u32* out) {
    u32 c = 0xFFFFFFFFu;
    for (int i = 0; i < count; ++i) {
        if (!range_in_ram(starts[i], lengths[i])) return false;
        c = crc32_update(c, g_psx_ram + ((starts[i] & 0x1FFFFFFFu) & g_psx_ram_mask), lengths[i]);
    }
    *out = ~c;
    return true;
}

// Ranges outside RAM are left out of the sum instead of failing it, and the sum wraps at 32 bits.
u32 ranges_gen_sum(const u32* starts, const u32* lengths, int count) {
    u32 sum = 0;
    for (int i = 0; i < count; ++i)
        if (range_in_ram(starts[i], lengths[i]))
            sum += overlay_watch_pagegen_sum((starts[i] & 0x1FFFFFFFu) & g_psx_ram_mask, lengths[i]);
    return sum;
}

namespace {

// kTransfer has a delay slot, kOrdinary may stand in one, and kForbidden rejects the ranges that
// contain it.
enum Kind { kOrdinary, kTransfer, kForbidden };

Kind classify(u32 w) {
    const u32 op = w >> 26, rs = (w >> 21) & 31u, rt = (w >> 16) & 31u, fn = w & 63u;
    // Functions 8 and 9 are jr and jalr. The word 0x03E00008, jr ra, has opcode 0 and function 8,
    // so it is a transfer.
    if (op == 0) return (fn == 8 || fn == 9) ? kTransfer : kOrdinary;
    // bltz, bgez, bltzal and bgezal; other rt values in this group are refused.
    if (op == 1) return (rt == 0 || rt == 1 || rt == 16 || rt == 17) ? kTransfer : kForbidden;
    if (op >= 2 && op <= 7) return kTransfer;
    // Opcodes 20 to 23 are the branch-likely forms of later MIPS levels, and rs 8 on opcodes 16 to
    // 19 is a branch on a coprocessor condition.
    if (op >= 20 && op <= 23) return kForbidden;
    if (op >= 16 && op <= 19 && rs == 8) return kForbidden;
    return kOrdinary;
}

// Assembles the word from little-endian bytes, so the host's byte order does not matter. The
// caller has checked the range.
u32 ram_word(u32 phys) {
    const u8* p = g_psx_ram + (phys & g_psx_ram_mask);
    return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24;
}

}  // namespace

// Gives 1 when each jump or branch in the ranges has its delay slot inside one of them too, and no
// slot holds another transfer. A CRC over these ranges then covers the slots as well.
int ranges_delay_slots_hashed(const u32* starts, const u32* lengths, int count) {
    if (count < 1 || count > kMaxRanges || g_psx_ram_size == 0) return 0;
    // The ranges are checked before the first word is read; the later lengths[j] - 4 relies on the
    // minimum length of 4.
    for (int i = 0; i < count; ++i) {
        const u32 ps = starts[i] & 0x1FFFFFFFu, len = lengths[i];
        if ((ps & 3u) || len < 4 || (len & 3u) || ps > 0x7FFFFFu || !range_in_ram(ps, len)) return 0;
    }
    for (int i = 0; i < count; ++i) {
        const u32 ps = starts[i] & 0x1FFFFFFFu;
        for (u32 off = 0; off < lengths[i]; off += 4) {
            const u32 a = ps + off;
            const Kind k = classify(ram_word(a));
            if (k == kForbidden) return 0;
            if (k != kTransfer) continue;
            const u32 slot = a + 4;
            if (slot > 0x7FFFFCu) return 0;
            bool covered = false;
            // The slot may lie in another range: a jump in the last word of one is covered by a
            // range starting right behind it.
            for (int j = 0; j < count && !covered; ++j) {
                const u32 qs = starts[j] & 0x1FFFFFFFu;
                if (qs <= slot && slot <= qs + lengths[j] - 4) covered = true;
            }
            if (!covered || classify(ram_word(slot)) != kOrdinary) return 0;
        }
    }
    return 1;
}

}  // namespace ovl
