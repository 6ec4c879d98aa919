// Disc image reader: CUE/BIN, plain ISO/BIN/IMG images and CHD, presented as a linear
// run of CD sectors addressed by LBA, with a minimal ISO9660 directory reader.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

struct chd_file;

namespace QuillomarV4 {
struct CueSheet;
}

namespace PS1 {

struct StdioCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

struct CDTrack {
    uint32_t number = 0;
    bool audio = false;
    uint32_t start_lba = 0;   // INDEX 01
    uint32_t pregap_lba = 0;  // where the track's region begins
};

struct BinSegment {
    std::string path;
    std::unique_ptr<std::FILE, StdioCloser> file;  // opened once, when the image is opened
    uint64_t size = 0;                             // its bytes
    uint32_t start_lba = 0;
    uint32_t sector_count = 0;
    bool raw = false;  // 2352-byte sectors, else 2048

    BinSegment() = default;
    BinSegment(BinSegment&&) = default;
    BinSegment& operator=(BinSegment&&) = default;
    BinSegment(const BinSegment&) = delete;
    BinSegment& operator=(const BinSegment&) = delete;
};

struct BinSpan {
    uint32_t lba = 0;
    uint32_t count = 0;
    int32_t segment = -1;  // -1: a silent gap
    uint32_t file_sector = 0;
};

enum class CHDTrackMode : int {
    Mode1 = 0,
    Mode1Raw = 1,
    Mode2 = 2,
    Mode2Form1 = 3,
    Mode2Form2 = 4,
    Mode2FormMix = 5,
    Mode2Raw = 6,
    Audio = 7,
};

struct CHDSpan {
    uint32_t lba = 0;
    uint32_t count = 0;
    uint64_t chd_frame = 0;
    CHDTrackMode mode = CHDTrackMode::Mode1;
    bool backed = true;  // false: an inserted pregap that reads as zeros
};

struct CHDState {
    chd_file* file = nullptr;
    uint32_t hunk_bytes = 0;
    uint32_t frames_per_hunk = 0;
    int32_t cached_hunk = -1;
    uint32_t total_frames = 0;
    std::vector<uint8_t> hunk;
    std::vector<CHDSpan> spans;
    ~CHDState();
};

struct ISOFileEntry {
    std::string name;
    uint32_t lba = 0;
    uint32_t size = 0;
    bool is_directory = false;
};

class ISOReader {
public:
    ISOReader();
    ~ISOReader();
    ISOReader(const ISOReader&) = delete;
    ISOReader& operator=(const ISOReader&) = delete;

    bool Open(const std::string& path);
    // Opens a cue sheet already read (`sheet`, the parse of `path`): the
    // sheet is not read again.
    bool Open(const std::string& path, const QuillomarV4::CueSheet& sheet);
    void Close();
    bool IsOpen() const { return is_open; }
    std::string GetVolumeID() const { return volume_id; }
    std::string GetBinPath() const { return bin_path; }
    // Why the last Open or read failed, for the user; empty after a success.
    const std::string& GetLastError() const { return last_error; }
    // Why the open image has no ISO9660 volume: its sector 16 could not be
    // read (the reader's reason) or holds no volume descriptor; empty when it
    // has one. `VolumeUnreadable` tells the first from the second.
    const std::string& GetVolumeError() const { return volume_error; }
    bool VolumeUnreadable() const { return volume_unreadable; }
    // What the volume descriptor says wrongly that the reader went round (a
    // root record outside the image, the path table's root taken instead);
    // empty when nothing.
    const std::string& GetVolumeWarning() const { return volume_warning; }
    // What of the console's own way to the root directory (the path table's
    // first sector, the root its first record names) cannot be read, "its
    // path table (sector 52)", and why; empty when it can.
    const std::string& GetPathTablePart() const { return path_table_part; }
    const std::string& GetPathTableError() const { return path_table_error; }
    // Sectors of the ISO9660 volume (its descriptor's volume space size), 0
    // when unknown; and the sectors the image stores of it from sector 0 on
    // (its data track, up to the end of its file or the next track).
    uint32_t VolumeSectors() const { return volume_sectors; }
    uint32_t DataSectors() const { return data_sectors; }
    // "its file x.bin holds 836 of the 1,012 sectors its file system gives:
    // the image is cut short" when the data track holds fewer sectors than
    // the volume descriptor gives; empty otherwise.
    const std::string& GetCutWarning() const { return cut_warning; }
    // Why audio tracks of a cue sheet were left out of the table of
    // contents (their file is shorter than the sheet says); empty when none.
    const std::string& GetTrackWarning() const { return track_warning; }
    // Whether lba lies in the volume but past the end of the cut data track.
    bool PastCut(uint32_t lba) const { return lba >= data_sectors && lba < volume_sectors; }

    uint32_t GetSectorCount() const;
    int TrackCount() const { return static_cast<int>(tracks.size()); }
    uint32_t TrackStartLBA(int track) const;
    uint32_t TrackPregapLBA(int track) const;
    bool TrackIsAudio(int track) const;
    const BinSpan* SpanForLBA(uint32_t lba) const;

    // The 2,048 user-data bytes of a sector. A stored sector of a data track
    // whose raw header is damaged (raw_sector.h) is a read error, as a short
    // read or a CHD hunk that does not decode is; last_error names it.
    bool ReadSector(uint32_t lba, uint8_t* out);
    bool ReadRawSector(uint32_t lba, uint8_t* out);
    // The user data of `raw`, the raw sector read at lba, by the same rule:
    // false, with last_error, for a damaged sector of a data track.
    bool UserData(uint32_t lba, const uint8_t* raw, uint8_t* out);

    static bool FirstFileIsRaw(const std::string& path, bool* raw);

    // The bytes of one of the image's own stored files (a track file, by the
    // path it was opened as), read from the file this reader holds open:
    // false when the image holds no such file or the read falls short.
    bool StoredFileSize(const std::string& file, uint64_t* size) const;
    bool ReadStoredFile(const std::string& file, uint64_t offset, size_t n, uint8_t* out);

    // ISO9660 lookup. A directory or file that could not be read (a damaged
    // sector, a record pointing outside the image) leaves last_error naming
    // it; a name that is not there leaves it empty.
    uint64_t GetRootDirectory() const { return uint64_t(root_lba) | (uint64_t(root_size) << 32); }
    static uint32_t Read733(const uint8_t* p);
    static bool ParseDirectoryRecord(const uint8_t* record, ISOFileEntry& entry);
    std::vector<ISOFileEntry> ListFilesByLBA(uint32_t lba, uint32_t size);
    std::vector<ISOFileEntry> ListFiles(const std::string& path);
    bool FindFile(const std::string& path, ISOFileEntry& entry);
    uint64_t ReadFile(const std::string& path, uint8_t* buffer, uint64_t max);
    uint32_t GetFileSize(const std::string& path);

private:
    // Whether lba holds a sector the image stores in a data track (not a gap
    // that reads as zeros, not an audio track's sector). A plain image has no
    // track table: past its file system's volume lie tracks it does not
    // describe (a bare BIN's CD audio), whose sectors are taken as they lie.
    bool StoresDataAt(uint32_t lba) const;
    // Reads the raw 2352 bytes of a CHD sector; false with last_error on failure.
    bool ReadChdRaw(uint32_t lba, uint8_t* raw, CHDTrackMode* mode);
    // Finds the stored sector of lba: -1 outside the image (last_error set), 0 for a gap
    // (out zeroed over gap_bytes), 1 with the segment and its sector index.
    int LocateStored(uint32_t lba, uint8_t* out, size_t gap_bytes, BinSegment** seg, uint64_t* sector);
    // Why lba lies outside the image, with the file system's own size when
    // the image is shorter than it says.
    std::string OutsideText(uint32_t lba) const;
    // Why lba, in the volume, cannot be read from the cut data track.
    std::string PastCutText(uint32_t lba) const;
    // Reads n bytes at offset of a segment; a short read sets last_error.
    bool ReadStored(BinSegment& seg, uint64_t offset, size_t n, uint8_t* out, uint32_t lba);
    bool ParseVolumeDescriptor();
    // Sets data_sectors, data_file and cut_warning from the volume's size.
    void MeasureDataTrack();
    bool OpenCHD(const std::string& path);
    bool OpenFiles(const std::string& path, const QuillomarV4::CueSheet* known);
    BinSegment* SegmentOf(const std::string& file);
    bool Fail(std::string message);

    bool is_open = false;
    std::string volume_id;
    std::string bin_path;
    uint32_t root_lba = 0;
    uint32_t root_size = 0;
    std::vector<CDTrack> tracks;
    std::vector<BinSegment> segments;
    std::vector<BinSpan> spans;
    uint32_t sector_count = 0;
    std::unique_ptr<CHDState> chd;
    std::string last_error;
    std::string volume_error;
    std::string volume_warning;
    std::string path_table_part;
    std::string path_table_error;
    bool volume_unreadable = false;
    // Sectors of the ISO9660 volume (its descriptor's volume space size), 0 when unknown.
    uint32_t volume_sectors = 0;
    uint32_t data_sectors = 0;
    std::string cut_warning;
    std::string track_warning;
    std::string data_file;  // the name of the file holding sector 16
    // A CUE sheet's or CHD's tracks (false for a plain image's default track).
    bool has_track_table = false;
};

}  // namespace PS1
