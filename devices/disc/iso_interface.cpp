// Forwarding from the C interface to the reader, with the mod plan's disc changes.
#include "devices/disc/iso_interface.h"

#include "devices/disc/iso_reader.h"
#include "trace/mods_port.h"

// Lets C callers read a disc through a handle that shares ownership of a reader, and lays the mod
// plan's changes over what the reader returns. Data reads ask the mod port for an appended extent
// first, then the reader, and patch the result. The CD-audio calls use the mod port's track layout
// when it has one and otherwise fall back to the data view. Failures are reported as 0 or null,
// and most calls accept a null handle.
struct IsoHandle {
    std::shared_ptr<PS1::ISOReader> reader;
};

namespace {

PS1::ISOReader* reader(IsoHandle* h) { return h->reader.get(); }

// Shared by the cooked and raw reads. The buffer must hold a whole sector, 2,048 or 2,352 bytes,
// or nothing is read. Patches are applied last, so they reach sectors from the image and from an
// extent alike.
int read_data_view(IsoHandle* h, uint32_t lba, uint8_t* buffer, uint32_t length, bool raw) {
    const uint32_t size = raw ? 2352 : 2048;
    if (!h || !buffer || length < size) return 0;
    if (!mods_port_read_disc_extent(lba, raw ? 1 : 0, buffer, length)) {
        const bool ok = raw ? reader(h)->ReadRawSector(lba, buffer) : reader(h)->ReadSector(lba, buffer);
        if (!ok) return 0;
    }
    mods_port_patch_disc_sector(lba, raw ? 1 : 0, buffer, size);
    return 1;
}

}  // namespace

extern "C" {

IsoHandle* iso_open(const char* path) {
    if (!path) return nullptr;
    auto r = std::make_shared<PS1::ISOReader>();
    // The reader is dropped on failure and its error text with it, so the caller learns only that
    // the open failed.
    if (!r->Open(path)) return nullptr;
    return new IsoHandle{std::move(r)};
}

void iso_close(IsoHandle* handle) { delete handle; }

int iso_read_sector(IsoHandle* h, uint32_t lba, uint8_t* buffer, uint32_t length) {
    return read_data_view(h, lba, buffer, length, false);
}

int iso_read_raw_sector(IsoHandle* h, uint32_t lba, uint8_t* buffer, uint32_t length) {
    return read_data_view(h, lba, buffer, length, true);
}

int iso_raw_sector_user_data(IsoHandle* h, uint32_t lba, const uint8_t* raw, uint8_t* data) {
    if (!h || !raw || !data) return 0;
    return reader(h)->UserData(lba, raw, data) ? 1 : 0;
}

const char* iso_last_error(IsoHandle* h) { return h ? reader(h)->GetLastError().c_str() : ""; }

int iso_past_cut(IsoHandle* h, uint32_t lba) { return h && reader(h)->PastCut(lba) ? 1 : 0; }

const char* iso_cut_warning(IsoHandle* h) { return h ? reader(h)->GetCutWarning().c_str() : ""; }

const char* iso_track_warning(IsoHandle* h) { return h ? reader(h)->GetTrackWarning().c_str() : ""; }

uint32_t iso_sector_count(IsoHandle* h) {
    if (!h) return 0;
    return mods_port_disc_sector_count(reader(h)->GetSectorCount());
}

int iso_track_count(IsoHandle* h) {
    if (!h) return 1;
    const int t = reader(h)->TrackCount();
    // The appended extent counts as one more track: with 3 on the disc it is track 4. A start of 0
    // means there is no extent.
    return mods_port_disc_extent_start() != 0 ? t + 1 : t;
}

uint32_t iso_track_start_lba(IsoHandle* h, int track) {
    if (!h) return 0;
    const uint32_t e = mods_port_disc_extent_start();
    // The extent's track has no pregap, so this call and the pregap one give the same sector for
    // it. In iso_track_is_audio the reader does not know the number and answers false, which makes
    // it a data track.
    if (e != 0 && track == reader(h)->TrackCount() + 1) return e;
    return reader(h)->TrackStartLBA(track);
}

uint32_t iso_track_pregap_lba(IsoHandle* h, int track) {
    if (!h) return 0;
    const uint32_t e = mods_port_disc_extent_start();
    if (e != 0 && track == reader(h)->TrackCount() + 1) return e;
    return reader(h)->TrackPregapLBA(track);
}

int iso_track_is_audio(IsoHandle* h, int track) {
    if (!h) return 0;
    return reader(h)->TrackIsAudio(track) ? 1 : 0;
}

int iso_cdda_track_count(IsoHandle* h) {
    const int c = mods_port_cdda_track_count();
    return c != 0 ? c : iso_track_count(h);
}

uint32_t iso_cdda_track_start_lba(IsoHandle* h, int track) {
    return mods_port_cdda_track_count() != 0 ? mods_port_cdda_track_start(track) : iso_track_start_lba(h, track);
}

uint32_t iso_cdda_track_pregap_lba(IsoHandle* h, int track) {
    return mods_port_cdda_track_count() != 0 ? mods_port_cdda_track_start(track) : iso_track_pregap_lba(h, track);
}

int iso_cdda_track_is_audio(IsoHandle* h, int track) {
    const int c = mods_port_cdda_track_count();
    // In the mod layout track 1 is data and tracks 2 to c are audio.
    if (c != 0) return (track >= 2 && track <= c) ? 1 : 0;
    return iso_track_is_audio(h, track);
}

uint32_t iso_cdda_sector_count(IsoHandle* h) {
    // Track 0 asks the mod port for the end of its layout, which stands in for the sector count.
    return mods_port_cdda_track_count() != 0 ? mods_port_cdda_track_start(0) : iso_sector_count(h);
}

int iso_read_cdda_sector(IsoHandle* h, uint32_t lba, uint8_t* buffer, uint32_t length) {
    if (!h || !buffer || length < 2352) return 0;
    if (mods_port_cdda_track_count() != 0) {
        uint32_t redirect = 0;
        const int r = mods_port_read_cdda_sector(lba, buffer, length, &redirect);
        if (r == 1) return 1;
        // A redirected sector comes straight from the reader, past the extents and patches of the
        // data view; redirect is a sector number of the image itself.
        if (r == 2) return reader(h)->ReadRawSector(redirect, buffer) ? 1 : 0;
        return 0;
    }
    return iso_read_raw_sector(h, lba, buffer, length);
}

}  // extern "C"

IsoHandle* iso_adopt(std::shared_ptr<PS1::ISOReader> reader) {
    // A reader that is not open is refused, so a handle made here or by iso_open starts with an
    // open image.
    if (!reader || !reader->IsOpen()) return nullptr;
    return new IsoHandle{std::move(reader)};
}
