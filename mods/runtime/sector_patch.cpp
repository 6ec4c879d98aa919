// The committed plan's disc writes and overlays, applied to every sector the
// CD-ROM device and the plug-in disc reader read.
#include <cstdio>
#include <algorithm>
#include <cstring>

#include "mods/runtime/runtime_state.h"

namespace QuillomarV4 {

namespace {

// Patches one disc sector in the caller's buffer according to the committed plan. The exported
// entry checks the enable switch, then patch_committed_disc_sector runs patch_pass on the buffer
// as given and, for suitable raw sectors, again on the user data inside it. The indexes turn an
// LBA into positions in the plan's write and overlay lists. A guard mismatch sets
// disc_overlay_disabled in the shared state, which makes later calls return 0.
const std::vector<uint64_t>* lookup(const RuntimeMods::SectorIndex& index, uint32_t lba) {
    const auto it = index.find(lba);
    return it == index.end() ? nullptr : &it->second;
}

// One pass in one view; false when a guard failed (the latch is then set).
bool patch_pass(RuntimeMods& s, uint32_t lba, bool raw_view, uint8_t* buffer, uint32_t length) {
    const ModResolution& plan = s.committed_plan;
    const std::vector<uint64_t>* writes = lookup(raw_view ? s.raw_write_index : s.user_write_index, lba);
    const std::vector<uint64_t>* overlays = lookup(raw_view ? s.raw_overlay_index : s.user_overlay_index, lba);
    if (!writes && !overlays) return true;
    const ModPatchTarget view = raw_view ? ModPatchTarget::disc_raw : ModPatchTarget::disc_user;
    // Plan addresses are byte offsets in the view's own space: LBA 16 with 2048-byte sectors
    // covers 32768 up to, not including, 34816. The cast keeps the product in 64 bits.
    const uint64_t start = (uint64_t)lba * length, end = start + length;
    auto inside = [&](const ModResolution::Write& w) {
        return w.target == view && w.address >= start && w.address + w.expected.size() <= end;
    };
    if (writes) {
        // Guards are all compared before the first write, so a mismatch leaves the buffer as this
        // pass found it.
        for (uint64_t i : *writes) {
            const ModResolution::Write& w = plan.writes[i];
            if (!inside(w)) continue;
            if (std::memcmp(buffer + (w.address - start), w.expected.data(), w.expected.size()) != 0) {
                std::fprintf(stderr,
                             "quillomar: disc mod plan %s rejected at LBA %u+%zu (expected-byte guard failed; disc "
                             "overlay disabled)\n",
                             plan.fingerprint.c_str(), lba, (size_t)(w.address - start));
                s.disc_overlay_disabled = true;
                return false;
            }
        }
        for (uint64_t i : *writes) {
            const ModResolution::Write& w = plan.writes[i];
            if (!inside(w)) continue;
            const uint64_t at = w.address - start;
            if (w.fields.empty()) {
                std::memcpy(buffer + at, w.replace.data(), w.replace.size());
                continue;
            }
            for (const ModResolution::Write::Field& f : w.fields) {
                // The manifest keeps fields inside the guarded range; checked
                // again so that a bad plan cannot write past the buffer.
                if (f.offset > w.expected.size() || f.replace.size() > w.expected.size() - f.offset) continue;
                std::memcpy(buffer + at + f.offset, f.replace.data(), f.replace.size());
            }
        }
    }
    if (overlays) {
        for (uint64_t j : *overlays) {
            const ModResolution::Overlay& o = plan.overlays[j];
            if (o.target != view || !o.payload) continue;
            const std::vector<uint8_t>& payload = *o.payload;
            // Unlike writes, overlays are clipped to the sector. With 2048-byte sectors, LBA 10
            // spans 20480 to 22528; a 5000-byte payload at 21000 puts its first 1528 bytes at
            // buffer offset 520, and LBA 11 continues from payload byte 1528. Overlays come after
            // writes, so they win where both touch a byte.
            const uint64_t from = std::max(start, o.offset), to = std::min(end, o.offset + payload.size());
            if (from >= to) continue;
            std::memcpy(buffer + (from - start), payload.data() + (from - o.offset), (size_t)(to - from));
        }
    }
    return true;
}

}  // namespace

int patch_committed_disc_sector(uint32_t lba, int raw, uint8_t* buffer, uint32_t length) {
    RuntimeMods& s = state();
    if (!s.initialized || length == 0 || !buffer || s.disc_overlay_disabled) return 0;
    // Mode 2 Form 1 holds 2048 user bytes after a 24-byte header, hence 2072. This is read before
    // the raw pass can change the header bytes.
    const bool user_pass = raw && length >= 2072 && buffer[15] == 2 && (buffer[18] & 0x20) == 0;
    if (!patch_pass(s, lba, raw != 0, buffer, length)) return 0;
    // User-view guards see the bytes as the raw pass left them.
    if (user_pass && !s.disc_overlay_disabled) patch_pass(s, lba, false, buffer + 24, 2048);
    return 1;
}

}  // namespace QuillomarV4

extern "C" int mod_runtime_patch_disc_sector(uint32_t lba, int raw, uint8_t* buffer, uint32_t length) {
    QuillomarV4::RuntimeMods& s = QuillomarV4::state();
    if (!s.disc_patches_enabled) return 0;
    return QuillomarV4::patch_committed_disc_sector(lba, raw, buffer, length);
}
