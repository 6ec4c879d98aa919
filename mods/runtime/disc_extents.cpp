// Data extents and CD audio tracks that plug-ins append while they are
// activated, and the queries the disc layer makes for them.
#include <cstring>
#include <exception>

#include "devices/disc/iso_reader.h"
#include "mods/runtime/disc_extents.h"
#include "mods/psx_mod.h"
#include "mods/runtime/runtime_state.h"
#include "trace/mods_port.h"
#include "trace/port_fill.h"

namespace QuillomarV4 {
namespace {

// A raw sector of 2352 bytes without its 16 bytes of sync and header. Bodies begin with 8
// subheader bytes, followed by the user data.
constexpr uint32_t kBodyBytes = 2336;
constexpr uint32_t kAudioBytes = 2352;
// Exclusive end for data extents. The last possible sector, 449849, has the address 449849 + 150 =
// 449999 frames, or 99:59:74, the highest that the two-digit minute in
// mod_runtime_read_disc_extent can show.
constexpr uint32_t kExtentEndLimit = 449850;
// Highest value for the end of the last track, which mod_runtime_cdda_track_start(0) hands out as
// an address itself.
constexpr uint32_t kTrackEndLimit = 449849;
// Appended tracks are numbered from 2, so 98 of them reach track 99.
constexpr uint32_t kMaxTracks = 98;

// The resource bytes of the plug-in being activated; false when it has none
// of that name or [offset, offset + bytes) does not lie inside them.
bool resource_range(const char* name, uint64_t offset, uint64_t bytes, const uint8_t** out) {
    uint64_t data = 0, size = 0;
    if (!psx_mod_current_resource_bytes(name, &data, &size) || !data) return false;
    // Written as a subtraction so that huge values cannot wrap a sum. With size 100 and offset 90,
    // 20 bytes fail because 20 > 10. The offset test must come first or size - offset could wrap.
    if (offset > size || bytes > size - offset) return false;
    *out = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(data)) + offset;
    return true;
}

// Opens the plan's effective disc image (else the source image).
bool open_effective(PS1::ISOReader& reader) {
    const RuntimeMods& s = state();
    const std::filesystem::path& path = s.effective_disc_path.empty() ? s.source_disc_path : s.effective_disc_path;
    return !path.empty() && reader.Open(path.string());
}

// Two decimal digits into packed form, for x from 0 to 99: 59 + 5 * 6 = 89, which is 0x59.
uint8_t bcd(uint32_t x) { return static_cast<uint8_t>(x + (x / 10) * 6); }

// Places a track directly behind the previous one, the first at 150: a first track of 300 sectors
// puts the second at 450. Samples point to the track's own audio; null means that its sectors are
// found on the disc from source_lba on.
bool add_track(RuntimeMods& s, uint32_t length, uint32_t source_lba, const uint8_t* samples) {
    if (s.audio_tracks.size() >= kMaxTracks || length == 0) return false;
    const uint32_t start = s.audio_tracks.empty() ? 150 : s.audio_tracks.back().start_lba + s.audio_tracks.back().length;
    if ((uint64_t)start + length > kTrackEndLimit) return false;
    s.audio_tracks.push_back({start, length, source_lba, samples});
    return true;
}

// Checks everything before it changes the state, so a refused extent leaves no trace. The list
// keeps a pointer into the resource and no copy, so the resource bytes must stay in place as long
// as the extent is in use.
bool append_extent(const char* resource, uint64_t offset, uint32_t sectors, uint32_t* start_lba) {
    RuntimeMods& s = state();
    if (!start_lba || sectors == 0 || !s.activating) return false;
    const uint8_t* bodies = nullptr;
    if (!resource || !resource_range(resource, offset, (uint64_t)sectors * kBodyBytes, &bodies)) return false;
    uint32_t start = 0, base = s.extent_base_lba;
    // The first extent starts where the effective disc ends, and that position is kept as the
    // base. Later ones follow without a gap, which lets the queries work out the new disc end from
    // the last entry alone.
    if (s.disc_extents.empty()) {
        PS1::ISOReader reader;
        if (!open_effective(reader) || reader.TrackCount() >= 99 || reader.GetSectorCount() == 0) return false;
        start = base = reader.GetSectorCount();
    } else {
        start = s.disc_extents.back().start_lba + s.disc_extents.back().sector_count;
    }
    if ((uint64_t)start + sectors > kExtentEndLimit) return false;
    for (uint32_t i = 0; i < sectors; ++i) {
        const uint8_t* body = bodies + (uint64_t)i * kBodyBytes;
        // The 4-byte subheader is stored twice in a Mode 2 body. Unequal copies show that the
        // resource does not consist of 2336-byte bodies, or that the offset is not at the start of
        // one.
        if (std::memcmp(body, body + 4, 4) != 0) return false;
    }
    s.disc_extents.push_back({start, sectors, bodies});
    s.extent_base_lba = base;
    *start_lba = start;
    return true;
}

// Handles the specs in order and stops at the first bad one, with the earlier tracks already
// added. The caller has to undo them.
bool append_tracks(RuntimeMods& s, const PSXModCddaTrackSpec* specs, uint32_t count, uint32_t* starts,
                   uint32_t* lengths) {
    for (uint32_t i = 0; i < count; ++i) {
        const PSXModCddaTrackSpec& t = specs[i];
        if (t.resource) {
            // The two kinds of spec exclude each other: a resource track must leave disc_track
            // zero, and a disc track must leave offset and sectors zero.
            if (t.disc_track != 0 || t.sectors == 0) return false;
            const uint8_t* samples = nullptr;
            if (!resource_range(t.resource, t.offset, (uint64_t)t.sectors * kAudioBytes, &samples)) return false;
            if (!add_track(s, t.sectors, 0, samples)) return false;
        } else {
            if (t.offset != 0 || t.sectors != 0 || t.disc_track == 0) return false;
            PS1::ISOReader reader;
            if (!open_effective(reader) || t.disc_track > (uint32_t)reader.TrackCount()) return false;
            const int n = static_cast<int>(t.disc_track);
            if (!reader.TrackIsAudio(n)) return false;
            const uint32_t first = reader.TrackStartLBA(n);
            // A track ends where the next one's pregap begins, so that pregap is not played as
            // part of it. The last track runs to the end of the disc.
            const uint32_t end = n < reader.TrackCount() ? reader.TrackPregapLBA(n + 1) : reader.GetSectorCount();
            if (end <= first) return false;
            if (!add_track(s, end - first, first, nullptr)) return false;
        }
        starts[i] = s.audio_tracks.back().start_lba;
        lengths[i] = s.audio_tracks.back().length;
    }
    return true;
}

}  // namespace
}  // namespace QuillomarV4

using namespace QuillomarV4;

extern "C" {

// Gives 1 on success, or 0 with *start_lba set to 0. Exceptions are caught here because they must
// not pass through the C interface into a plug-in.
int psx_mod_append_disc_extent(const char* resource, uint64_t offset, uint32_t sectors, uint32_t* start_lba) {
    if (start_lba) *start_lba = 0;
    try {
        return append_extent(resource, offset, sectors, start_lba) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// All or nothing: either all the tracks are added, or the list returns to its earlier length and
// both output arrays are zero.
int psx_mod_append_cdda_tracks(const PSXModCddaTrackSpec* tracks, uint32_t count, uint32_t* start_lbas,
                               uint32_t* lengths) {
    // The count is checked before the arrays are cleared, since it sets how many bytes the memset
    // calls write.
    if (count == 0 || count > kMaxTracks || !start_lbas || !lengths) return 0;
    std::memset(start_lbas, 0, sizeof(uint32_t) * count);
    std::memset(lengths, 0, sizeof(uint32_t) * count);
    RuntimeMods& s = state();
    if (!tracks || !s.activating || s.audio_tracks.size() + count > kMaxTracks) return 0;
    const size_t rollback = s.audio_tracks.size();
    bool ok = false;
    try {
        ok = append_tracks(s, tracks, count, start_lbas, lengths);
    } catch (const std::exception&) {
        ok = false;
    }
    if (ok) return 1;
    s.audio_tracks.resize(rollback);
    std::memset(start_lbas, 0, sizeof(uint32_t) * count);
    std::memset(lengths, 0, sizeof(uint32_t) * count);
    return 0;
}

// Zero means that no extents are active. The same holds while disc patches are disabled, even if
// extents have been appended.
uint32_t mod_runtime_disc_extent_start(void) {
    const RuntimeMods& s = state();
    return s.disc_patches_enabled && !s.disc_extents.empty() ? s.extent_base_lba : 0;
}

uint32_t mod_runtime_disc_sector_count(uint32_t count) {
    const RuntimeMods& s = state();
    if (!s.disc_patches_enabled || s.disc_extents.empty() || s.extent_base_lba == 0) return count;
    const uint32_t end = s.disc_extents.back().start_lba + s.disc_extents.back().sector_count;
    // The larger value wins, so the appended extents can lengthen the disc but not shorten it.
    return end > count ? end : count;
}

// Copies one appended sector and returns 1, or returns 0 when the address is in no extent. Raw
// gives all 2352 bytes, otherwise the 2048 bytes of user data behind the 8 subheader bytes.
int mod_runtime_read_disc_extent(uint32_t lba, int raw, uint8_t* buffer, uint32_t length) {
    const RuntimeMods& s = state();
    const uint32_t need = raw ? 2352 : 2048;
    if (!buffer || length < need || !s.disc_patches_enabled || s.disc_extents.empty() || s.extent_base_lba == 0)
        return 0;
    for (const RuntimeMods::DiscExtent& e : s.disc_extents) {
        if (lba < e.start_lba || lba - e.start_lba >= e.sector_count) continue;
        const uint8_t* body = e.bodies + (uint64_t)(lba - e.start_lba) * kBodyBytes;
        if (!raw) {
            std::memcpy(buffer, body + 8, 2048);
            return 1;
        }
        // Resources hold no sync or header, so both are built here. Addresses count from 150
        // frames before sector 0, with 75 frames a second: sector 20000 becomes 20150, or
        // 04:28:50, stored as 0x04 0x28 0x50.
        const uint32_t at = lba + 150;
        buffer[0] = 0x00;
        std::memset(buffer + 1, 0xFF, 10);
        buffer[11] = 0x00;
        buffer[12] = bcd(at / 4500);
        buffer[13] = bcd((at / 75) % 60);
        buffer[14] = bcd(at % 75);
        buffer[15] = 2;
        std::memcpy(buffer + 16, body, kBodyBytes);
        return 1;
    }
    return 0;
}

int mod_runtime_cdda_track_count(void) {
    const RuntimeMods& s = state();
    // One more than the list holds, since track 1 is not in it: three appended tracks give 4.
    return s.disc_patches_enabled && !s.audio_tracks.empty() ? static_cast<int>(s.audio_tracks.size()) + 1 : 0;
}

// Track 0 asks for the end of the last track. Track 2 is the first list entry; track 1 and numbers
// outside the list give 0.
uint32_t mod_runtime_cdda_track_start(int track) {
    const RuntimeMods& s = state();
    if (!s.disc_patches_enabled || s.audio_tracks.empty()) return 0;
    if (track == 0) return s.audio_tracks.back().start_lba + s.audio_tracks.back().length;
    if (track < 2 || track - 2 >= static_cast<int>(s.audio_tracks.size())) return 0;
    return s.audio_tracks[track - 2].start_lba;
}

// Returns 0 for no track, 1 when the buffer has been filled, and 2 when the caller must read
// *redirect_lba from the disc instead; the buffer is then untouched. A track at 150 with
// source_lba 5000 sends sector 160 to 5010.
int mod_runtime_read_cdda_sector(uint32_t lba, uint8_t* buffer, uint32_t length, uint32_t* redirect_lba) {
    const RuntimeMods& s = state();
    if (!redirect_lba || !buffer || length < kAudioBytes || !s.disc_patches_enabled || s.audio_tracks.empty())
        return 0;
    for (const RuntimeMods::AudioTrack& t : s.audio_tracks) {
        if (lba < t.start_lba || lba - t.start_lba >= t.length) continue;
        if (t.samples) {
            std::memcpy(buffer, t.samples + (uint64_t)(lba - t.start_lba) * kAudioBytes, kAudioBytes);
            return 1;
        }
        *redirect_lba = t.source_lba + (lba - t.start_lba);
        return 2;
    }
    return 0;
}

}  // extern "C"

void mods_port_fill_disc_entries() {
    ModsPort& p = g_mods_port;
    port_fill(p.read_disc_extent, mod_runtime_read_disc_extent);
    port_fill(p.patch_disc_sector, mod_runtime_patch_disc_sector);
    port_fill(p.disc_sector_count, mod_runtime_disc_sector_count);
    port_fill(p.disc_extent_start, mod_runtime_disc_extent_start);
    port_fill(p.cdda_track_count, mod_runtime_cdda_track_count);
    port_fill(p.cdda_track_start, mod_runtime_cdda_track_start);
    port_fill(p.read_cdda_sector, mod_runtime_read_cdda_sector);
}
