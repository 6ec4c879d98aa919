// Opening disc images and reading their sectors.
#include "devices/disc/iso_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "devices/disc/chd/cd_ecc.h"
#include "devices/disc/chd/chd.h"
#include "devices/disc/cue_sheet.h"
#include "devices/disc/raw_sector.h"
#include "platform/regular_file.h"

namespace fs = std::filesystem;

namespace PS1 {

namespace {

// Opens a disc image, either a CHD or plain BIN/ISO files with or without a cue sheet, and serves
// its sectors by disc address. Opening builds a track list and a list of spans that map runs of
// disc sectors to stored frames, file sectors or unstored gaps; reads look up the span, fetch the
// bytes and, for user data, take the payload out of the raw sector. Both openers finish by reading
// the volume descriptor, which supplies the root directory and the size used to notice a cut
// image. Failed opens go through Fail, which leaves the reader closed with the reason in
// last_error. Reads move file positions and replace the cached hunk and last_error, so they change
// shared state.
constexpr uint8_t k_sync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr uint32_t k_frame_bytes = 2448;  // one CHD frame: 2352 sector bytes and 96 subcode bytes
// Pregaps and frame counts of CHD track metadata beyond this are refused.
constexpr int k_max_track_frames = 10000000;

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 511 characters is cut off, so a very long path shortens the message and does not
// overrun the buffer.
std::string format(const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

// Decides whether one stored file holds raw 2352-byte sectors. `declared` is the size
// its CUE tracks state (0 unknown, -1 mixed); `head` its first 12 bytes, null when
// the file is shorter.
bool stored_file_is_raw(const uint8_t* head, uint64_t size, int64_t declared, bool* raw) {
    // 2,336-byte and mixed layouts are refused, because a segment has one sector size that turns a
    // sector number into a byte offset.
    if (declared == 2336 || declared == -1) return false;
    // With nothing declared, the first sector decides: one that opens with the sync pattern is
    // raw, anything else is read as 2,048-byte sectors.
    if (declared == 0) {
        *raw = head ? std::memcmp(head, k_sync, 12) == 0 : (size % 2352 == 0);
        return true;
    }
    *raw = (declared == 2352);
    return true;
}

// n bytes at offset of an open file; false when fewer arrive.
bool read_at(std::FILE* f, uint64_t offset, size_t n, uint8_t* out) {
    // fseeko takes a signed offset, so a value above INT64_MAX would turn negative in the cast and
    // is refused first.
    if (!f || offset > static_cast<uint64_t>(INT64_MAX) || ::fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) {
        if (f) std::clearerr(f);
        return false;
    }
    const size_t got = std::fread(out, 1, n, f);
    // The stream stays open for later reads, so the end-of-file or error mark of a short read is
    // not left on it.
    std::clearerr(f);
    return got == n;
}

// A stored file opened for reading once: a regular file only (a FIFO or a
// device would block the reader); its kind tells why not.
std::FILE* open_stored(const std::string& path, PlatformFileKind* kind, uint64_t* size) {
    const int fd = platform_open_regular_file(path.c_str(), kind, size);
    if (fd < 0) return nullptr;
    // fdopen takes over the descriptor only when it succeeds; after a failure it must still be
    // closed by hand.
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        *kind = PlatformFileKind::unreadable;
    }
    return f;
}

// Returns the sector size that the file's tracks agree on, 0 when none states one, or -1 when they
// differ: 2352 and 2352 give 2352, 2048 and 2352 give -1.
int64_t declared_sector_size(const QuillomarV4::CueSheet& sheet, uint64_t file_index) {
    int64_t common = 0;
    for (const auto& t : sheet.tracks) {
        if (t.file_index != file_index || t.sector_size == 0) continue;
        if (common == 0) common = t.sector_size;
        else if (common != t.sector_size) return -1;
    }
    return common;
}

// The position in the table is cast straight to CHDTrackMode, so the names must stay in the order
// of the enumerators, and the loop bound must follow the table's length.
bool chd_mode_from_text(const char* s, CHDTrackMode* mode) {
    static const char* const k_names[] = {"MODE1",       "MODE1_RAW",   "MODE2",    "MODE2_FORM1",
                                          "MODE2_FORM2", "MODE2_FORM_MIX", "MODE2_RAW", "AUDIO"};
    for (int i = 0; i < 8; ++i)
        if (std::strcmp(s, k_names[i]) == 0) {
            *mode = static_cast<CHDTrackMode>(i);
            return true;
        }
    return false;
}

// The stored size of a file as an unsigned count, or false when it cannot be told.
bool stream_size(std::ifstream& s, uint64_t* size) {
    // The stream is left at its end, so a caller that wants to read must seek back first.
    s.seekg(0, std::ios::end);
    std::streamoff end = s.tellg();
    s.clear();
    if (end < 0) return false;
    *size = static_cast<uint64_t>(end);
    return true;
}

// Packs a number below 100 as two decimal digits, as sector headers store times: 59 becomes 0x59.
uint8_t bcd(uint32_t v) { return static_cast<uint8_t>(((v / 10) << 4) | (v % 10)); }

void put_le32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Cooked CHD tracks store only part of each sector at the start of its frame: Mode 1
// and Mode 2 Form 1 the 2,048 user bytes, Form 2 its 2,324, Mode 2 and mixed forms
// the 2,336 bytes after the header. The raw sector is rebuilt around them (sync,
// header, subheader, EDC and parity), so that the rule "user data from byte 16 or 24
// of the raw sector" holds for every track type.
void rebuild_raw_sector(uint8_t* out, const uint8_t* stored, uint32_t lba, CHDTrackMode mode) {
    // Clearing first leaves zeros in the fields that a mode does not fill in below.
    std::memset(out, 0, 2352);
    std::memcpy(out, k_sync, 12);
    // Header times count from two seconds (150 frames) before sector 0. For lba 16 this is 166,
    // stored as 00:02:16.
    const uint32_t a = lba + 150;
    out[12] = bcd(a / 4500);
    out[13] = bcd((a / 75) % 60);
    out[14] = bcd(a % 75);
    if (mode == CHDTrackMode::Mode1) {
        out[15] = 1;
        std::memcpy(out + 16, stored, 2048);
        // The EDC covers sync, header and user data, bytes 0 to 2063. It has to be in place before
        // the parity is generated, because the parity covers it too.
        put_le32(out + 2064, cd_edc_compute(out, 2064));
        cd_ecc_generate(out);
        return;
    }
    out[15] = 2;
    if (mode == CHDTrackMode::Mode2 || mode == CHDTrackMode::Mode2FormMix) {
        // These 2,336 bytes already include the subheader and whatever checks the sector has, so
        // nothing is computed.
        std::memcpy(out + 16, stored, 2336);
        return;
    }
    const bool form2 = mode == CHDTrackMode::Mode2Form2;
    // The third subheader byte tells Form 1 from Form 2. The four bytes are written twice, as the
    // format stores them.
    const uint8_t sub[4] = {0, 0, static_cast<uint8_t>(form2 ? 0x20 : 0x08), 0};
    std::memcpy(out + 16, sub, 4);
    std::memcpy(out + 20, sub, 4);
    if (form2) {
        std::memcpy(out + 24, stored, 2324);
        // The span is the 8 subheader bytes plus 2,324 of data, 2,332 in all, which puts the
        // checksum at 16 + 2332 = 2348. Form 2 has no parity.
        put_le32(out + 2348, cd_edc_compute(out + 16, 2332));
        return;
    }
    std::memcpy(out + 24, stored, 2048);
    // Here it is 8 + 2048 = 2056 bytes from byte 16, so the checksum lands at 2072, ahead of the
    // parity that covers it.
    put_le32(out + 2072, cd_edc_compute(out + 16, 2056));
    // Form 1 parity is computed with the header taken as zero.
    uint8_t header[4];
    std::memcpy(header, out + 12, 4);
    std::memset(out + 12, 0, 4);
    cd_ecc_generate(out);
    std::memcpy(out + 12, header, 4);
}

// On failure `why` tells the reason.
bool read_chd_raw(CHDState& st, uint32_t lba, uint8_t* out, CHDTrackMode* mode, std::string* why) {
    const CHDSpan* span = nullptr;
    // The end is summed in 64 bits so that a span reaching the top of the 32-bit range does not
    // wrap.
    for (const CHDSpan& s : st.spans)
        if (lba >= s.lba && uint64_t(lba) < uint64_t(s.lba) + s.count) {
            span = &s;
            break;
        }
    if (!span) {
        *why = "it is outside the image";
        return false;
    }
    *mode = span->mode;
    // A pregap that the metadata describes but the file does not store reads as silence or empty
    // data.
    if (!span->backed) {
        std::memset(out, 0, 2352);
        return true;
    }
    // Frames are packed whole into hunks. With 8 frames to a hunk, frame 20 lies in hunk 2 at
    // offset 4 * 2448 = 9792.
    uint64_t frame = span->chd_frame + (lba - span->lba);
    uint64_t hunk = frame / st.frames_per_hunk;
    uint64_t offset = (frame % st.frames_per_hunk) * k_frame_bytes;
    // The cached hunk number is a signed 32-bit value with -1 for none, which sets the upper
    // limit; the size test keeps the copy inside the buffer.
    if (hunk > 0x7FFFFFFFu || st.hunk.size() < offset + 2352) {
        *why = "its frame lies outside the hunks";
        return false;
    }
    // Neighbouring sectors usually share a hunk, so keeping the last one decoded avoids
    // decompressing it again for each sector.
    if (static_cast<int32_t>(hunk) != st.cached_hunk) {
        const chd_error err = chd_read(st.file, static_cast<uint32_t>(hunk), st.hunk.data());
        if (err != CHDERR_NONE) {
            // The failed read may have overwritten part of the buffer, so the hunk that was cached
            // there must not be used again.
            st.cached_hunk = -1;
            *why = format("hunk %u: %s", static_cast<uint32_t>(hunk), chd_error_string(err));
            return false;
        }
        st.cached_hunk = static_cast<int32_t>(hunk);
    }
    const uint8_t* stored = st.hunk.data() + offset;
    switch (span->mode) {
    case CHDTrackMode::Mode1Raw:
    case CHDTrackMode::Mode2Raw:
        std::memcpy(out, stored, 2352);
        break;
    case CHDTrackMode::Audio:
        // CHD keeps CD audio samples with the high byte first, while BIN files and this reader's
        // callers use the low byte first, so each pair is swapped.
        for (size_t i = 0; i < 2352; i += 2) {
            out[i] = stored[i + 1];
            out[i + 1] = stored[i];
        }
        break;
    default:
        // The remaining modes store only part of a sector, and the missing parts are rebuilt
        // around it.
        rebuild_raw_sector(out, stored, lba, span->mode);
        break;
    }
    return true;
}

// When the CHD file (version 5) ends before the map or the metadata its
// header places: the image is cut short, and the text says so; else "".
std::string chd_cut_text(const std::string& path) {
    // Called only after chd_open has failed, to replace a general library error with the actual
    // cause where the header shows it.
    std::ifstream f(path, std::ios::binary);
    uint8_t h[64] = {};
    uint64_t size = 0;
    if (!f || !stream_size(f, &size)) return {};
    f.seekg(0);
    f.read(reinterpret_cast<char*>(h), sizeof h);
    // A file too short for these 64 bytes, or without the CHD tag, gives no basis for the claim
    // and returns an empty text.
    if (f.gcount() != static_cast<std::streamsize>(sizeof h) || std::memcmp(h, "MComprHD", 8) != 0) return {};
    // CHD header fields are big-endian: the first byte read ends up highest.
    const auto be = [&h](int at, int n) {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | h[at + i];
        return v;
    };
    if (be(12, 4) != 5) return {};
    const uint64_t placed = std::max(be(40, 8), be(48, 8));  // the map's and the metadata's offsets
    if (size >= placed) return {};
    return format("the CHD file %s holds %llu bytes, but its header places its hunk map or track metadata at "
                  "byte %llu: the image is cut short",
                  fs::path(path).filename().string().c_str(), static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(placed));
}

}  // namespace

// Also runs when OpenCHD gives up halfway, since its local state is then destroyed with the file
// still open.
CHDState::~CHDState() {
    if (file) chd_close(file);
}

ISOReader::ISOReader() = default;
ISOReader::~ISOReader() { Close(); }

// The message is taken by value because it may be built from members that Close clears, and it is
// stored after Close. Returning false lets callers write "return Fail(...)".
bool ISOReader::Fail(std::string message) {
    Close();
    last_error = std::move(message);
    return false;
}

// Puts back the state of a reader with no image, and every open starts with it. last_error is left
// alone, so the reason for a failure outlives the close.
void ISOReader::Close() {
    chd.reset();
    segments.clear();
    spans.clear();
    tracks.clear();
    sector_count = 0;
    root_lba = 0;
    root_size = 0;
    bin_path.clear();
    volume_id.clear();
    volume_error.clear();
    volume_warning.clear();
    path_table_part.clear();
    path_table_error.clear();
    volume_unreadable = false;
    volume_sectors = 0;
    data_sectors = 0;
    cut_warning.clear();
    track_warning.clear();
    data_file.clear();
    has_track_table = false;
    is_open = false;
}

bool ISOReader::Open(const std::string& path) {
    Close();
    last_error.clear();
    std::error_code ec;
    if (!fs::exists(fs::path(path), ec)) return Fail(format("disc image not found: %s", path.c_str()));
    if (QuillomarV4::path_has_extension_ci(path, ".chd")) {
        // Only a regular file is read: a FIFO or a device would block the reader.
        if (platform_regular_file_kind(path.c_str()) != PlatformFileKind::regular)
            return Fail(format("disc image is not a regular file: %s", path.c_str()));
        return OpenCHD(path);
    }
    // A cue sheet is read, and a track file opened, only as a regular file.
    return OpenFiles(path, nullptr);
}

// For a sheet already parsed while the path was resolved. The path then serves only for messages,
// and the sheet is not kept after the call.
bool ISOReader::Open(const std::string& path, const QuillomarV4::CueSheet& sheet) {
    Close();
    last_error.clear();
    return OpenFiles(path, &sheet);
}

// Lays the tracks out from the CHD's metadata entries, then hands the finished state to the
// reader. Until then the state is local, so a failed return releases it.
bool ISOReader::OpenCHD(const std::string& path) {
    auto st = std::make_unique<CHDState>();
    chd_error err = chd_open(path.c_str(), CHD_OPEN_READ, nullptr, &st->file);
    if (err != CHDERR_NONE) {
        const std::string cut = chd_cut_text(path);
        if (!cut.empty()) return Fail(cut);
        return Fail(format("cannot open CHD image %s: %s", path.c_str(), chd_error_string(err)));
    }
    const chd_header* h = chd_get_header(st->file);
    if (!h) return Fail("CHD image has no header");
    // Frames must not straddle hunks, since read_chd_raw takes each sector from a single one.
    if (h->hunkbytes == 0 || h->hunkbytes % k_frame_bytes != 0)
        return Fail(format("CHD hunk size %u is not a whole number of 2448-byte CD frames", h->hunkbytes));
    st->hunk_bytes = h->hunkbytes;
    st->frames_per_hunk = h->hunkbytes / k_frame_bytes;
    st->hunk.assign(st->hunk_bytes, 0);

    // t is the next free sector on the disc and v the next frame stored in the file. They drift
    // apart, because unstored pregaps advance only t and padding only v.
    uint64_t t = 0, v = 0;
    for (uint32_t i = 0;; ++i) {
        char meta[256] = {};
        int track = 0, frames = 0, pregap = 0, postgap = 0;
        char type[64] = {}, subtype[64] = {}, pgtype[64] = {}, pgsub[64] = {};
        uint32_t len = 0;
        // The newer entry with gap fields is asked for first and the older one next. The limit of
        // 255 leaves the last byte of the cleared buffer as terminator.
        err = chd_get_metadata(st->file, CDROM_TRACK_METADATA2_TAG, i, meta, 255, &len, nullptr, nullptr);
        if (err == CHDERR_NONE) {
            if (std::sscanf(meta, "TRACK:%d TYPE:%63s SUBTYPE:%63s FRAMES:%d PREGAP:%d PGTYPE:%63s PGSUB:%63s POSTGAP:%d",
                            &track, type, subtype, &frames, &pregap, pgtype, pgsub, &postgap) != 8)
                return Fail(format("CHD track metadata %u is malformed", i + 1));
        } else if (err != CHDERR_METADATA_NOT_FOUND) {
            return Fail(format("CHD track metadata %u cannot be read: %s", i + 1, chd_error_string(err)));
        } else {
            err = chd_get_metadata(st->file, CDROM_TRACK_METADATA_TAG, i, meta, 255, &len, nullptr, nullptr);
            if (err == CHDERR_NONE) {
                if (std::sscanf(meta, "TRACK:%d TYPE:%63s SUBTYPE:%63s FRAMES:%d", &track, type, subtype, &frames) != 4)
                    return Fail(format("CHD track metadata %u is malformed", i + 1));
            } else if (err == CHDERR_METADATA_NOT_FOUND) {
                // Neither kind of entry exists at this index, which is the normal end of the track
                // list.
                break;
            } else {
                return Fail(format("CHD track metadata %u cannot be read: %s", i + 1, chd_error_string(err)));
            }
        }
        CHDTrackMode mode;
        // Entries must run 1, 2, 3 without a gap, because spans are laid down in the order read.
        if (track != static_cast<int>(i) + 1)
            return Fail(format("CHD track metadata out of order: track %d where %u was expected", track, i + 1));
        if (frames <= 0 || frames > k_max_track_frames)
            return Fail(format("CHD track %d has an invalid frame count %d", track, frames));
        if (pregap > k_max_track_frames)
            return Fail(format("CHD track %d has an invalid pregap %d", track, pregap));
        if (!chd_mode_from_text(type, &mode)) return Fail(format("CHD track %d has unknown type %s", track, type));

        uint64_t data_start = t, start_lba = t;
        if (pregap >= 1) {
            if (std::toupper(static_cast<unsigned char>(pgtype[0])) == 'V') {
                // A type starting with V means that the pregap is among the stored frames. With t
                // 1000, 500 frames and a pregap of 150, the track starts at 1150 and ends before
                // 1500. The minimum keeps the start from passing the track's end.
                start_lba = t + std::min(frames, pregap);
            } else {
                // Otherwise the pregap is not stored and gets a span of its own. The same numbers
                // give a gap from 1000 to 1149 and stored data from 1150 to 1649.
                st->spans.push_back({static_cast<uint32_t>(t), static_cast<uint32_t>(pregap), 0, mode, false});
                data_start = start_lba = t + pregap;
            }
        }
        // Checked before the values are narrowed to 32 bits.
        if (data_start + frames > 0xFFFFFFFFull) return Fail("CHD image is too large");
        st->spans.push_back({static_cast<uint32_t>(data_start), static_cast<uint32_t>(frames), v, mode, true});
        tracks.push_back({static_cast<uint32_t>(track), mode == CHDTrackMode::Audio,
                          static_cast<uint32_t>(start_lba), static_cast<uint32_t>(t)});
        t = data_start + frames;
        // Each track is padded in the file to a multiple of 4 frames: after a first track of 501
        // frames the next begins at frame 504.
        v = (v + frames + 3) & ~uint64_t(3);
        // A CD has at most 99 tracks, so nothing is looked up beyond that.
        if (track == 99) break;
    }
    if (tracks.empty()) return Fail("CHD image has no CD track metadata");
    st->total_frames = static_cast<uint32_t>(t);
    bin_path = path;
    chd = std::move(st);
    has_track_table = true;
    // Must come before ParseVolumeDescriptor, whose sector reads are refused while the reader is
    // not open.
    is_open = true;
    ParseVolumeDescriptor();
    return true;
}

// Works in two passes: each file is opened and its sector size settled, then the sheet's tracks
// are laid end to end on the disc. A plain image takes the same way with one file and no tracks.
bool ISOReader::OpenFiles(const std::string& path, const QuillomarV4::CueSheet* known) {
    QuillomarV4::CueSheet parsed;
    std::vector<std::string> files;
    const bool is_cue = known || QuillomarV4::path_has_extension_ci(path, ".cue");
    if (is_cue && !known) {
        const PlatformFileKind kind = platform_regular_file_kind(path.c_str());
        // A missing sheet is let through, so that the parser's result reports it below.
        if (kind != PlatformFileKind::regular && kind != PlatformFileKind::missing)
            return Fail(format("disc image is not a regular file: %s", path.c_str()));
        parsed = QuillomarV4::parse_cue_sheet(path);
    }
    const QuillomarV4::CueSheet& sheet = known ? *known : parsed;
    if (is_cue) {
        if (!sheet.ok) {
            if (!sheet.error.empty())
                return Fail(format("cue sheet could not be read (%s): %s", sheet.error.c_str(), path.c_str()));
            return Fail(format("cue sheet could not be read: %s", path.c_str()));
        }
        if (sheet.files.empty()) return Fail(format("cue sheet names no FILE: %s", path.c_str()));
        for (const auto& f : sheet.files) {
            if (!f.binary)
                return Fail(format("cue sheet names a file that is not BINARY: \"%s\"", f.name.c_str()));
            if (f.path.empty())
                return Fail(format("cue sheet names a network path, which is not opened: \"%s\"", f.name.c_str()));
            // Files are listed in sheet order, one entry per FILE, so a track's file_index also
            // indexes files and segments.
            files.push_back(f.path.string());
        }
    } else {
        files.push_back(path);
    }

    for (size_t f = 0; f < files.size(); ++f) {
        BinSegment seg;
        seg.path = files[f];
        PlatformFileKind kind = PlatformFileKind::missing;
        uint64_t size = 0;
        seg.file.reset(open_stored(seg.path, &kind, &size));
        if (!seg.file) {
            if (!is_cue && kind != PlatformFileKind::missing)
                return Fail(format("disc image is not a regular file: %s", path.c_str()));
            if (kind == PlatformFileKind::missing) return Fail(format("track file not found: %s", seg.path.c_str()));
            if (kind == PlatformFileKind::regular)
                return Fail(format("track file cannot be opened: %s", seg.path.c_str()));
            return Fail(format("track file %s: %s", platform_file_kind_text(kind), seg.path.c_str()));
        }
        if (size < 1) return Fail(format("track file is empty: %s", seg.path.c_str()));
        seg.size = size;
        int64_t declared = is_cue ? declared_sector_size(sheet, f) : 0;
        bool raw = false;
        uint8_t head[12];
        const bool got = read_at(seg.file.get(), 0, sizeof head, head);
        if (!stored_file_is_raw(got ? head : nullptr, size, declared, &raw))
            return Fail(format("track file %s has %s sectors, which are not supported", seg.path.c_str(),
                               declared == -1 ? "mixed-size" : "2336-byte"));
        // A partial sector at the end is dropped: 23,620 bytes of raw sectors count as 10, and the
        // last 100 bytes are never addressed.
        uint64_t count = size / (raw ? 2352 : 2048);
        if (count > 0xFFFFFFFFull) return Fail(format("track file is too large: %s", seg.path.c_str()));
        seg.sector_count = static_cast<uint32_t>(count);
        seg.raw = raw;
        segments.push_back(std::move(seg));
    }

    uint64_t r = 0;
    // Appends the next run of disc sectors and moves r past it, so spans are contiguous and do not
    // overlap. Segment -1 marks a gap that no file stores; empty runs are skipped.
    auto add_span = [&](uint64_t count, int32_t segment, uint64_t file_sector) {
        if (count == 0) return;
        spans.push_back({static_cast<uint32_t>(r), static_cast<uint32_t>(count), segment,
                         static_cast<uint32_t>(file_sector)});
        r += count;
    };
    bool kept_out = false;  // a cut audio track ended the table of contents
    for (size_t f = 0; f < segments.size() && !kept_out; ++f) {
        segments[f].start_lba = static_cast<uint32_t>(r);
        const uint64_t N = segments[f].sector_count;
        // t is the first sector of this file not yet placed on the disc. Everything from t on
        // still has to be given a span, here or after the loop.
        uint64_t t = 0;
        std::vector<size_t> recs;
        for (size_t k = 0; k < sheet.tracks.size(); ++k)
            if (sheet.tracks[k].file_index == f) recs.push_back(k);
        for (size_t ri = 0; ri < recs.size(); ++ri) {
            const auto& rec = sheet.tracks[recs[ri]];
            // A track's region begins at INDEX 00 where the sheet has one, so its stored pregap is
            // counted with it.
            const uint64_t first = rec.has_index00 ? rec.index00 : rec.index01;
            // A track whose INDEX 00 or 01 lies at or past the end of its
            // file: the file is shorter than the sheet says (a copy or
            // download cut short), and the drive's table of contents would
            // give the track a start outside its file.
            if (rec.index01 >= N || first >= N) {
                // Names the index that is really out of range, shown as the sheet writes it:
                // sector 4650 is 01:02:00.
                const bool at00 = rec.index01 < N;
                const uint32_t i = at00 ? rec.index00 : rec.index01;
                const std::string cause =
                    format("its file %s holds %llu sectors, but its cue sheet starts track %02u at sector %u of that "
                           "file (INDEX %s %02u:%02u:%02u)",
                           fs::path(segments[f].path).filename().string().c_str(), static_cast<unsigned long long>(N),
                           rec.number, i, at00 ? "00" : "01", i / 4500, i / 75 % 60, i % 75);
                // A data track cannot be read: refused, naming the file and
                // the track.
                if (!rec.audio)
                    return Fail(cause + ": the file is shorter than its cue sheet says (cut short, as by an "
                                        "interrupted copy or download)");
                // An audio track is kept out of the table of contents, and so
                // is every track after it (the table numbers its tracks
                // without a gap); the disc ends where its region would begin.
                const bool last = &rec == &sheet.tracks.back();
                track_warning = cause + format(": the file is cut short, so track %02u%s %s left out of the disc's "
                                               "table of contents and %s CD audio is not available",
                                               rec.number, last ? "" : " and the tracks after it",
                                               last ? "is" : "are", last ? "its" : "their");
                const uint64_t m = std::min(N, std::max(first, t));
                // What lies before the missing track still belongs to the one before it and stays
                // readable.
                if (t < m) add_span(m - t, static_cast<int32_t>(f), t);
                kept_out = true;
                break;
            }
            const uint64_t J = std::max(first, t);
            const uint64_t m = std::min(N, J);
            // Sectors between t and this track's region are the tail of the track before it, and
            // must be placed before r is taken as the pregap's address.
            if (t < m) add_span(m - t, static_cast<int32_t>(f), t);
            const uint64_t pregap_lba = r;
            // A PREGAP in the sheet is not in the file, so it moves the rest of the disc back
            // without using up file sectors.
            if (rec.pregap > 0) add_span(static_cast<uint64_t>(rec.pregap), -1, 0);
            // With INDEX 00 at 300, INDEX 01 at 450 and nothing placed yet, the pregap begins at
            // 300 and the track at 450. With only INDEX 01 at 300 and a PREGAP of 150 the result
            // is the same, but file sector 300 is then read at 450.
            const uint64_t start = rec.index01 >= m ? r + (rec.index01 - m) : r;
            if (start > 0xFFFFFFFFull) return Fail("disc image is too large");
            tracks.push_back({rec.number, rec.audio, static_cast<uint32_t>(start), static_cast<uint32_t>(pregap_lba)});
            // A postgap follows the track's last sector, so the track's data must be placed now.
            // Its end is where the next track of this file begins, or the end of the file.
            if (rec.postgap != 0) {
                uint64_t b = N;
                if (ri + 1 < recs.size()) {
                    const auto& next = sheet.tracks[recs[ri + 1]];
                    uint64_t nfirst = next.has_index00 ? next.index00 : next.index01;
                    // Clamped between this track's start and the end of the file, so an
                    // out-of-order or excessive index cannot give a negative length.
                    b = std::min(N, std::max(m, nfirst));
                }
                if (J < b) add_span(b - m, static_cast<int32_t>(f), m);
                if (rec.postgap > 0) add_span(static_cast<uint64_t>(rec.postgap), -1, 0);
                t = b;
            } else {
                // The track's own sectors are left for the next round, or for the span after the
                // loop.
                t = m;
            }
            if (r > 0xFFFFFFFFull) return Fail("disc image is too large");
        }
        // Places the last track's data, and the whole file when no track refers to it, as with a
        // plain image.
        if (!kept_out && t < N) add_span(N - t, static_cast<int32_t>(f), t);
        if (r > 0xFFFFFFFFull) return Fail("disc image is too large");
    }
    sector_count = static_cast<uint32_t>(r);
    has_track_table = !tracks.empty();
    if (tracks.empty()) tracks.push_back({1, false, 0, 0});
    bin_path = segments.front().path;
    is_open = true;
    ParseVolumeDescriptor();
    return true;
}

uint32_t ISOReader::GetSectorCount() const {
    if (!is_open) return 0;
    return chd ? chd->total_frames : sector_count;
}

// An unknown number gives 0, the same as a track that starts at sector 0; callers that need to
// tell them apart must check the track count.
uint32_t ISOReader::TrackStartLBA(int track) const {
    for (const CDTrack& t : tracks)
        if (static_cast<int64_t>(t.number) == track) return t.start_lba;
    return 0;
}

uint32_t ISOReader::TrackPregapLBA(int track) const {
    for (const CDTrack& t : tracks)
        if (static_cast<int64_t>(t.number) == track) return t.pregap_lba;
    return 0;
}

bool ISOReader::TrackIsAudio(int track) const {
    for (const CDTrack& t : tracks)
        if (static_cast<int64_t>(t.number) == track) return t.audio;
    // Unknown tracks count as data, which iso_track_is_audio relies on for an appended extent.
    return false;
}

// Spans do not overlap, so the first match is the only one. Null means that the sector is past the
// end of the image.
const BinSpan* ISOReader::SpanForLBA(uint32_t lba) const {
    for (const BinSpan& s : spans)
        if (lba >= s.lba && uint64_t(lba) < uint64_t(s.lba) + s.count) return &s;
    return nullptr;
}

bool ISOReader::ReadChdRaw(uint32_t lba, uint8_t* raw, CHDTrackMode* mode) {
    std::string why;
    if (!read_chd_raw(*chd, lba, raw, mode, &why)) {
        // Past the end of a cut image the cut is the cause, as for a BIN.
        if (lba >= GetSectorCount() && lba < volume_sectors) last_error = OutsideText(lba);
        else last_error = format("CHD sector %u could not be read: %s", lba, why.c_str());
        return false;
    }
    return true;
}

// Picks the most telling reason. volume_sectors is still 0 while sector 16 is first read, so an
// image that ends before its descriptor has a case of its own.
std::string ISOReader::OutsideText(uint32_t lba) const {
    const uint32_t count = GetSectorCount();
    if (lba < volume_sectors && count < volume_sectors)
        return format("sector %u is outside the image, which holds %u sectors, fewer than the %u its file system "
                      "gives: the image is cut short",
                      lba, count, volume_sectors);
    if (lba == 16 && volume_sectors == 0 && count <= 16)
        return format("sector 16 is outside the image, which holds %u sectors: the image is cut short before its "
                      "volume descriptor", count);
    return format("sector %u is outside the image", lba);
}

std::string ISOReader::PastCutText(uint32_t lba) const {
    return format("sector %u lies past the end of the data track's file %s, which holds %u sectors, fewer than the %u "
                  "its file system gives: the image is cut short",
                  lba, data_file.c_str(), data_sectors, volume_sectors);
}

// Returns -1 outside the image with last_error set, 0 for a gap after zeroing gap_bytes of out,
// and 1 when seg and sector are filled in and the caller must read. In a span at 450 that begins
// at file sector 300, sector 460 is file sector 310.
int ISOReader::LocateStored(uint32_t lba, uint8_t* out, size_t gap_bytes, BinSegment** seg, uint64_t* sector) {
    const BinSpan* span = SpanForLBA(lba);
    if (!span) {
        last_error = OutsideText(lba);
        return -1;
    }
    if (span->segment < 0) {  // a gap the sheet declares but no file stores
        std::memset(out, 0, gap_bytes);
        return 0;
    }
    *seg = &segments[static_cast<size_t>(span->segment)];
    *sector = uint64_t(lba - span->lba) + span->file_sector;
    return 1;
}

bool ISOReader::ReadStored(BinSegment& seg, uint64_t offset, size_t n, uint8_t* out, uint32_t lba) {
    const bool whole = read_at(seg.file.get(), offset, n, out);
    if (!whole) last_error = format("short read of sector %u (truncated image?)", lba);
    return whole;
}

// Paths are compared as text, so the caller must pass the name exactly as the segment holds it.
BinSegment* ISOReader::SegmentOf(const std::string& file) {
    for (BinSegment& s : segments)
        if (s.path == file) return &s;
    return nullptr;
}

bool ISOReader::StoredFileSize(const std::string& file, uint64_t* size) const {
    for (const BinSegment& s : segments)
        if (s.path == file) {
            *size = s.size;
            return true;
        }
    return false;
}

// Reads bytes through the stream that is already open, without regard to sectors. A file that is
// not part of this image gives false, and last_error is not touched.
bool ISOReader::ReadStoredFile(const std::string& file, uint64_t offset, size_t n, uint8_t* out) {
    BinSegment* seg = SegmentOf(file);
    return seg && read_at(seg->file.get(), offset, n, out);
}

bool ISOReader::ReadSector(uint32_t lba, uint8_t* out) {
    if (!out || !is_open) return false;
    // A sector of the volume past the end of its cut data track: the image
    // does not hold it (what lies there is another track's).
    if (PastCut(lba) && lba < GetSectorCount()) {
        // Sectors beyond the end of the image itself do not stop here; the lookup below fails for
        // them with a text about the image's end.
        last_error = PastCutText(lba);
        return false;
    }
    if (chd) {
        uint8_t raw[2352];
        CHDTrackMode mode;
        // CHD sectors come raw or rebuilt as raw, so one extraction rule serves every track type.
        return ReadChdRaw(lba, raw, &mode) && UserData(lba, raw, out);
    }
    BinSegment* seg = nullptr;
    uint64_t s = 0;
    const int found = LocateStored(lba, out, 2048, &seg, &s);
    // A gap has already been zeroed and counts as a successful read; only -1 is a failure.
    if (found <= 0) return found == 0;
    if (seg->raw) {
        uint8_t raw[2352];
        return ReadStored(*seg, s * 2352, 2352, raw, lba) && UserData(lba, raw, out);
    }
    // A file of 2,048-byte sectors holds nothing but user data, so it is read straight into the
    // caller's buffer.
    return ReadStored(*seg, s * 2048, 2048, out, lba);
}

// Tells UserData whether a sector without a valid data layout is damaged or simply not data, such
// as audio or an unstored gap.
bool ISOReader::StoresDataAt(uint32_t lba) const {
    if (chd) {
        for (const CHDSpan& s : chd->spans)
            if (lba >= s.lba && uint64_t(lba) < uint64_t(s.lba) + s.count)
                return s.backed && s.mode != CHDTrackMode::Audio;
        return false;
    }
    const BinSpan* span = SpanForLBA(lba);
    // Files of 2,048-byte sectors have no sync or header that could be damaged, so the question
    // arises only for raw ones.
    if (!span || span->segment < 0 || !segments[static_cast<size_t>(span->segment)].raw) return false;
    // The track whose region (from its pregap on) holds the sector; data
    // before the first track's region is the first track's.
    if (!has_track_table) return volume_sectors == 0 || lba < volume_sectors;
    // Tracks are in ascending order, so the last one whose region has begun by this sector holds
    // it.
    const CDTrack* track = tracks.empty() ? nullptr : &tracks.front();
    for (const CDTrack& t : tracks)
        if (t.pregap_lba <= lba) track = &t;
    return track == nullptr || !track->audio;
}

bool ISOReader::UserData(uint32_t lba, const uint8_t* raw, uint8_t* out) {
    if (PastCut(lba)) {
        last_error = PastCutText(lba);
        return false;
    }
    const RawSectorForm form = raw_sector_user_data(raw, out);
    // An unrecognised layout is an error only where the disc should hold data. For audio and gaps
    // the call succeeds with whatever raw_sector_user_data produced.
    if (raw_sector_holds_data(form) || !StoresDataAt(lba)) return true;
    last_error = damaged_sector_text(lba, form, raw);
    return false;
}

// Makes no check for a cut data track, unlike ReadSector; a caller that goes on to extract the
// data gets that check from UserData.
bool ISOReader::ReadRawSector(uint32_t lba, uint8_t* out) {
    if (!out || !is_open) return false;
    if (chd) {
        CHDTrackMode mode;
        return ReadChdRaw(lba, out, &mode);
    }
    BinSegment* seg = nullptr;
    uint64_t s = 0;
    const int found = LocateStored(lba, out, 2352, &seg, &s);
    if (found <= 0) return found == 0;
    // Plain 2,048-byte sectors are not rebuilt into raw ones here, as the cooked tracks of a CHD
    // are.
    if (!seg->raw) return false;
    return ReadStored(*seg, s * 2352, 2352, out, lba);
}

// Answers for an image that this reader need not have open, by the same rule OpenFiles applies.
// For a sheet only the first file and the tracks in it count.
bool ISOReader::FirstFileIsRaw(const std::string& path, bool* raw) {
    if (!raw) return false;
    std::string file = path;
    int64_t declared = 0;
    if (QuillomarV4::path_has_extension_ci(path, ".cue")) {
        QuillomarV4::CueSheet sheet = QuillomarV4::parse_cue_sheet(path);
        if (!sheet.ok || sheet.files.empty() || sheet.files[0].path.empty()) return false;
        file = sheet.files[0].path.string();
        declared = declared_sector_size(sheet, 0);
    }
    PlatformFileKind kind;
    uint64_t size = 0;
    const std::unique_ptr<std::FILE, StdioCloser> f(open_stored(file, &kind, &size));
    if (!f || size == 0) return false;
    uint8_t head[12];
    const bool got = read_at(f.get(), 0, sizeof head, head);
    return stored_file_is_raw(got ? head : nullptr, size, declared, raw);
}

namespace {

// 1012 as "1,012".
std::string grouped(uint32_t v) {
    std::string s = std::to_string(v);
    // Working from the right keeps the remaining positions valid: 1234567 becomes 1234,567 and
    // then 1,234,567.
    for (int at = static_cast<int>(s.size()) - 3; at > 0; at -= 3) s.insert(static_cast<size_t>(at), ",");
    return s;
}

}  // namespace

void ISOReader::MeasureDataTrack() {
    // The data track runs from sector 0 to the region of the first audio
    // track after the volume descriptor, or to the end of the image.
    data_sectors = GetSectorCount();
    // Only audio regions after sector 16 can end the track that holds the descriptor. Taking the
    // smallest leaves the first of them as the limit.
    for (const CDTrack& t : tracks)
        if (t.audio && t.pregap_lba > 16 && t.pregap_lba < data_sectors) data_sectors = t.pregap_lba;
    if (chd) {
        data_file = fs::path(bin_path).filename().string();
    } else {
        const BinSpan* span = SpanForLBA(16);
        // If sector 16 is in a gap or outside the spans, the first file is named instead.
        const size_t f = span && span->segment >= 0 ? static_cast<size_t>(span->segment) : 0;
        data_file = fs::path(segments[f].path).filename().string();
    }
    // With audio from sector 836 and a volume of 1,012 sectors, the file lacks 176 of them and the
    // warning is set. A data track longer than its volume is no cause for one.
    if (data_sectors < volume_sectors)
        cut_warning = "its file " + data_file + " holds " + grouped(data_sectors) + " of the " +
                      grouped(volume_sectors) + " sectors its file system gives: the image is cut short";
}

// Both openers ignore the result, so an image without a volume stays open and its raw sectors and
// tracks can be used.
bool ISOReader::ParseVolumeDescriptor() {
    uint8_t sec[2048];
    // The reads here are probes. Their errors move to the volume and path table fields, and
    // last_error is put back before returning.
    const std::string saved = last_error;
    if (!ReadSector(16, sec)) {
        // The image still opens (an audio-only image has no volume); why it
        // has none is kept for the reader's users.
        volume_error = last_error;
        volume_unreadable = true;
        last_error = saved;
        return false;
    }
    // Type 1 with the identifier CD001 marks the primary volume descriptor of ISO9660.
    if (sec[0] != 1 || std::memcmp(sec + 1, "CD001", 5) != 0) {
        const bool blank = std::all_of(sec, sec + 2048, [](uint8_t b) { return b == 0; });
        volume_error = blank ? "sector 16 is blank: it holds no ISO9660 volume descriptor"
                             : "sector 16 holds no ISO9660 volume descriptor";
        return false;
    }
    // Spaces and zero bytes are dropped wherever they occur, not only at the end: "MY DISC"
    // becomes "MYDISC".
    volume_id.clear();
    for (int i = 40; i < 72; ++i)
        if (sec[i] != 0 && sec[i] != ' ') volume_id.push_back(static_cast<char>(sec[i]));
    volume_sectors = Read733(sec + 80);
    // Needs volume_sectors from the line above and the finished track list.
    MeasureDataTrack();
    // The root's directory record starts at byte 156, so its sector and size are at 156 + 2 and
    // 156 + 10, the offsets ParseDirectoryRecord uses.
    root_lba = Read733(sec + 158);
    root_size = Read733(sec + 166);
    // The console's start-up never reads the root record: it reads the
    // first sector of the path table (offset 140) and takes the root from
    // the table's first record. What it cannot read on that way is kept for
    // the reader's users (GetPathTableError); a root record that is wrong
    // (outside the image, running past its end, of size 0) is gone round
    // through the path table's root, as the console goes round it.
    const uint32_t count = GetSectorCount();
    // Rounded up to whole sectors, in 64 bits so that a size near the 32-bit limit does not wrap:
    // 2,049 bytes take 2 sectors.
    const uint64_t root_sectors = (uint64_t(root_size) + 2047) / 2048;
    std::string bad_root;
    if (root_sectors == 0)
        bad_root = "its root directory record gives a size of 0 bytes";
    else if (root_lba >= count)
        bad_root = format("its root directory record names sectors %u to %llu, outside the image, which holds %u sectors",
                          root_lba, static_cast<unsigned long long>(root_lba + root_sectors - 1), count);
    else if (uint64_t(root_lba) + root_sectors > count)
        bad_root = format("its root directory record names sectors %u to %llu, running past the end of the image, "
                          "which holds %u sectors",
                          root_lba, static_cast<unsigned long long>(root_lba + root_sectors - 1), count);
    uint8_t table[2048], dir[2048];
    const uint32_t table_lba = Read733(sec + 140);
    uint32_t table_root = 0;
    if (!ReadSector(table_lba, table)) {
        path_table_part = format("its path table (sector %u)", table_lba);
        path_table_error = last_error;
    } else if (table[0] == 0) {
        path_table_part = format("its path table (sector %u)", table_lba);
        // A record's first byte is the length of its directory name, so 0 means that the table has
        // no first entry.
        path_table_error = "its first record names no directory, so the root directory cannot be found";
    } else {
        // The sector of a path table entry's directory is stored from its third byte on.
        table_root = Read733(table + 2);
        // The root the console reads: only when it is not the record's own
        // (that one's failures are the root directory's).
        if ((!bad_root.empty() || table_root != root_lba) && !ReadSector(table_root, dir)) {
            path_table_part = format("its root directory (sector %u, where its path table names it)", table_root);
            path_table_error = last_error;
        }
    }
    // Only a bad root record is replaced, and only when the path table's way was read without
    // error. Otherwise root_lba and root_size stay as the descriptor gives them.
    if (!bad_root.empty() && path_table_error.empty()) {
        // The directory's own "." record gives its size; the console reads
        // its first sector only.
        uint32_t size = 2048;
        // dir is filled at this point, because a bad root record forces the read above and a
        // failed read would have set path_table_error. The record must be the "." entry and point
        // to its own sector before its size is believed.
        if (dir[0] > 33 && dir[32] == 1 && dir[33] == 0 && Read733(dir + 2) == table_root) {
            const uint32_t dot = Read733(dir + 10);
            // A size of zero, or one that runs past the image, is ignored and the single sector
            // already read is used.
            if (dot != 0 && uint64_t(table_root) + (uint64_t(dot) + 2047) / 2048 <= count) size = dot;
        }
        volume_warning = bad_root + format("; its path table names the root directory at sector %u, which is used "
                                           "instead", table_root);
        root_lba = table_root;
        root_size = size;
    }
    last_error = saved;
    return true;
}

}  // namespace PS1
