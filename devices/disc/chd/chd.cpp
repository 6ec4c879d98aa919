// CHD version 5 container: header, hunk map (raw or Huffman-coded), metadata chain and
// hunk reads with CRC checks.
#include "devices/disc/chd/chd.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "devices/disc/chd/chd_codecs.h"

using chd_internal::Codec;

// Opens a CHD file into a chd_file handle and serves hunks and metadata from it. chd_open runs
// open_file, which checks the header, creates the codecs and loads the map: decode_compressed_map
// expands it to 12-byte entries for a compressed image, while an uncompressed image keeps its
// 4-byte entries as stored. chd_read looks a hunk up in that map, fetches it with read_at and, for
// a compressed image, decodes it and checks its CRC. chd_get_metadata follows a separate chain in
// the file. Reads share the file position and a scratch buffer, so calls on one handle must not
// overlap.
struct chd_file {
    std::FILE* fp = nullptr;
    uint64_t file_size = 0;
    chd_header header;
    // Set from the first codec tag alone. It decides which of the two layouts the map bytes have,
    // so it must be settled before the map is indexed.
    bool compressed = false;
    std::vector<uint8_t> map;  // 12 bytes per hunk (compressed) or 4 (uncompressed)
    // Slot i decodes the hunks of map type i, 0 to 3. A slot stays null when its header tag is 0,
    // and chd_read tests for that.
    std::unique_ptr<Codec> codecs[4];
    // Kept between reads so that its storage is reused; a read resizes it to the stored length of
    // the hunk.
    std::vector<uint8_t> compressed_buf;

    // Runs on a failed open too, where fp is still null if fopen itself failed.
    ~chd_file() {
        if (fp) std::fclose(fp);
    }
};

namespace {

constexpr uint32_t k_header_v5 = 124;
constexpr uint32_t k_max_hunk_bytes = 1u << 20;
// A CD of 100 minutes holds 450,000 frames of 2,448 bytes (1.1 GB); these caps leave
// room above that while keeping the map (12 bytes a hunk) at most 24 MiB.
constexpr uint64_t k_max_logical_bytes = 1ull << 31;
// Needed besides the size cap: 2^31 logical bytes in hunks of 512 bytes would be 4,194,304 hunks,
// twice this limit.
constexpr uint64_t k_max_hunks = 1u << 21;
// Ends the walk in chd_get_metadata when the next offsets form a loop.
constexpr uint32_t k_max_metadata_entries = 65536;

// Values 0 to 3 double as indexes into chd_file::codecs. Values from 7 up are shorthand of the
// coded map: decode_compressed_map turns them into 0 to 6, so chd_read handles no others.
enum : uint8_t {
    COMPRESSION_TYPE_0 = 0,
    COMPRESSION_TYPE_1 = 1,
    COMPRESSION_TYPE_2 = 2,
    COMPRESSION_TYPE_3 = 3,
    COMPRESSION_NONE = 4,
    COMPRESSION_SELF = 5,
    COMPRESSION_PARENT = 6,
    COMPRESSION_RLE_SMALL = 7,
    COMPRESSION_RLE_LARGE = 8,
    COMPRESSION_SELF_0 = 9,
    COMPRESSION_SELF_1 = 10,
    COMPRESSION_PARENT_SELF = 11,
    COMPRESSION_PARENT_0 = 12,
    COMPRESSION_PARENT_1 = 13,
};

// Big-endian load of at most 8 bytes: 0x01 0x02 gives 0x0102. More bytes would push the first ones
// out of the 64-bit result.
uint64_t be(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// Inverse of be(). It fills from the last byte backwards and keeps only the low `bytes` bytes of
// v.
void put_be(uint8_t* p, uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        p[i] = uint8_t(v);
        v >>= 8;
    }
}

// Reads exactly n bytes or fails; a short read counts as a failure. It moves the shared file
// position, so each call seeks first.
bool read_at(chd_file* chd, uint64_t offset, void* out, size_t n) {
    // Compares by subtraction because offset + n could wrap for an offset taken from the file.
    // With a file of 100 bytes, offset 90 and n 20, 20 > 10 refuses the read.
    if (offset > chd->file_size || n > chd->file_size - offset) return false;
    if (fseeko(chd->fp, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, n, chd->fp) == n;
}

// MSB-first bit reader; reading past the end yields zeros and marks an overflow.
struct BitReader {
    const uint8_t* data;
    size_t bytes;
    // Counted in bits: position 13 is byte 1, mask 0x04.
    uint64_t pos = 0;
    bool overflow = false;

    // Looks ahead without moving or marking an overflow. The Huffman decoder peeks 8 bits even
    // when the last code is shorter, so running over the end here is normal; skip() judges the
    // bits really used.
    uint32_t peek(int n) const {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            const uint64_t p = pos + i;
            const uint32_t bit = (p / 8 < bytes) ? (data[p / 8] >> (7 - p % 8)) & 1 : 0;
            v = (v << 1) | bit;
        }
        return v;
    }
    uint64_t read(int n) {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) {
            uint32_t bit = 0;
            if (pos / 8 < bytes) bit = (data[pos / 8] >> (7 - pos % 8)) & 1;
            else overflow = true;
            v = (v << 1) | bit;
            ++pos;
        }
        return v;
    }
    void skip(int n) {
        pos += n;
        // True once pos exceeds bytes * 8. With 2 bytes, pos 16 is still fine and 17 gives (17 +
        // 7) / 8 = 3 > 2.
        if ((pos + 7) / 8 > bytes) overflow = true;
    }
};

// Canonical Huffman decoder for the map's 16 symbols, codes of at most 8 bits. The
// code lengths arrive run-length coded; codes are assigned longest first.
class MapHuffman {
public:
    static constexpr int k_codes = 16;
    static constexpr int k_max_bits = 8;

    bool import_tree_rle(BitReader& br) {
        const int numbits = 4;  // enough for lengths up to 8
        int cur = 0;
        while (cur < k_codes) {
            int nodebits = static_cast<int>(br.read(numbits));
            // Length 1 serves as the escape value. The nibbles 1, 1 mean one symbol of length 1,
            // while 1, 0, 5 mean 5 + 3 = 8 symbols of length 0.
            if (nodebits != 1) {
                len_[cur++] = nodebits;
            } else {
                nodebits = static_cast<int>(br.read(numbits));
                if (nodebits == 1) {
                    len_[cur++] = nodebits;
                } else {
                    int rep = static_cast<int>(br.read(numbits)) + 3;
                    // A run can reach 15 + 3 = 18 entries, more than the whole table, so it is
                    // checked before len_ is written.
                    if (cur + rep > k_codes) return false;
                    while (rep--) len_[cur++] = nodebits;
                }
            }
        }
        if (br.overflow) return false;
        return assign_codes();
    }

    // -1 for a bit pattern that is no code.
    int decode(BitReader& br) const {
        // Each 8-bit window maps straight to a symbol, whatever the length of its code. An entry
        // holds the symbol above the low 4 bits and the code length in them; as real lengths are
        // at least 1, 0 is free to mean no code.
        const uint16_t e = lookup_[br.peek(k_max_bits)];
        if (e == 0) return -1;
        br.skip(e & 0x0F);
        return e >> 4;
    }

private:
    // Turns the lengths into code values and fills the lookup table. Lengths 1, 2, 2 give the two
    // long codes 00 and 01 and the short one 1, which then own the windows 128 to 255, 0 to 63 and
    // 64 to 127.
    bool assign_codes() {
        uint32_t histo[33] = {};
        for (int i = 0; i < k_codes; ++i) {
            // A nibble can hold up to 15. Longer codes would not fit the 8-bit lookup and would
            // make the shift below negative.
            if (len_[i] > k_max_bits) return false;
            histo[len_[i]]++;
        }
        uint32_t start = 0;
        // Walks from the longest length to the shortest. histo[l] changes from the number of codes
        // of length l to the first code value of that length, and each pair of codes takes up one
        // prefix at the next shorter length.
        for (int l = 32; l > 0; --l) {
            const uint32_t next = (start + histo[l]) >> 1;
            // An odd count would leave a prefix half used, so the set is refused. Length 1 is
            // exempt, which admits a tree with a single code.
            if (l != 1 && next * 2 != start + histo[l]) return false;
            histo[l] = start;
            start = next;
        }
        std::memset(lookup_, 0, sizeof lookup_);
        for (int i = 0; i < k_codes; ++i) {
            if (len_[i] == 0) continue;
            const uint32_t code = histo[len_[i]]++;
            const int shift = k_max_bits - len_[i];
            const uint32_t first = code << shift, last = first + (1u << shift) - 1;
            // Too many short codes run past the table: three of length 1 would start at 0, 1 and
            // 2, and 2 << 7 is already 256.
            if (last >= 256) return false;
            for (uint32_t k = first; k <= last; ++k) lookup_[k] = uint16_t((i << 4) | len_[i]);
        }
        return true;
    }

    int len_[k_codes] = {};
    uint16_t lookup_[256] = {};
};

// Expands the packed map into entries of type (1 byte), length (3), offset (6) and CRC (2), all
// big-endian. One bit stream holds the code lengths, then the types of all hunks, then the fields
// of each hunk in turn, so the two loops below must run in this order on the same reader.
chd_error decode_compressed_map(chd_file* chd, uint32_t hunkcount) {
    const chd_header& h = chd->header;
    uint8_t mh[16];
    if (!read_at(chd, h.mapoffset, mh, 16)) return CHDERR_READ_ERROR;
    const uint64_t mapbytes = be(mh, 4);
    const uint64_t firstoffs = be(mh + 4, 6);
    const uint16_t mapcrc = static_cast<uint16_t>(be(mh + 10, 2));
    const int lengthbits = mh[12], selfbits = mh[13], parentbits = mh[14];
    // Bounds the widths handed to br.read(). Parent and self offsets go into a 6-byte field, which
    // 48 bits just fill.
    if (lengthbits > 32 || selfbits > 32 || parentbits > 48) return CHDERR_INVALID_FILE;
    // The read above proved that mapoffset + 16 lies within the file, so this sum cannot wrap;
    // testing mapbytes first keeps the subtraction from wrapping.
    if (mapbytes > chd->file_size || h.mapoffset + 16 > chd->file_size - mapbytes) return CHDERR_INVALID_FILE;
    // Even run-length coded, a hunk costs some bits: at most 273 hunks per 3 bits.
    if (uint64_t(hunkcount) > (mapbytes * 8 / 3 + 1) * 273) return CHDERR_INVALID_FILE;
    std::vector<uint8_t> comp(static_cast<size_t>(mapbytes));
    if (!read_at(chd, h.mapoffset + 16, comp.data(), comp.size())) return CHDERR_READ_ERROR;

    BitReader br{comp.data(), comp.size()};
    MapHuffman huff;
    if (!huff.import_tree_rle(br)) return CHDERR_DECOMPRESSION_ERROR;

    // First the hunk types, grown as they decode, so that memory follows what the
    // map really describes; the full map only once they all decoded.
    std::vector<uint8_t> types;
    types.reserve(std::min<size_t>(hunkcount, 65536));
    uint8_t lastcomp = 0;
    uint32_t repcount = 0;
    for (uint32_t hunk = 0; hunk < hunkcount; ++hunk) {
        types.push_back(0);
        uint8_t* e = &types.back();
        // Inside a run no bits are consumed; the hunk repeats the last type that was spelled out.
        if (repcount > 0) {
            e[0] = lastcomp;
            --repcount;
            continue;
        }
        const int val = huff.decode(br);
        if (val < 0) return CHDERR_DECOMPRESSION_ERROR;
        // The hunk that carries the run symbol takes the old type itself, and repcount counts the
        // hunks after it. A small run with n = 0 therefore covers 3 hunks.
        if (val == COMPRESSION_RLE_SMALL) {
            e[0] = lastcomp;
            const int n = huff.decode(br);
            if (n < 0) return CHDERR_DECOMPRESSION_ERROR;
            repcount = 2 + uint32_t(n);
        } else if (val == COMPRESSION_RLE_LARGE) {
            e[0] = lastcomp;
            const int hi = huff.decode(br);
            const int lo = hi < 0 ? -1 : huff.decode(br);
            if (lo < 0) return CHDERR_DECOMPRESSION_ERROR;
            // Large runs start where small ones end: hi = 1, lo = 2 gives 2 + 16 + 16 + 2 = 36
            // further hunks, 37 with this one.
            repcount = 2 + 16 + (uint32_t(hi) << 4) + uint32_t(lo);
        } else {
            e[0] = lastcomp = static_cast<uint8_t>(val);
        }
        if (br.overflow) return CHDERR_DECOMPRESSION_ERROR;
    }
    chd->map.assign(size_t(hunkcount) * 12, 0);
    for (uint32_t hunk = 0; hunk < hunkcount; ++hunk) chd->map[size_t(hunk) * 12] = types[hunk];
    // Swapping with an empty vector frees the storage now; clear() would keep it.
    std::vector<uint8_t>().swap(types);

    // Stored hunks lie back to back, so the map gives only lengths. With firstoffs 1000 and a
    // first length of 500, hunk 0 is at 1000 and the next stored hunk at 1500. Self and parent
    // references do not advance it.
    uint64_t curoffset = firstoffs;
    uint64_t last_self = 0, last_parent = 0;
    // Parent offsets count units, not bytes or hunks: 19584-byte hunks of 2448-byte units have 8,
    // so PARENT_SELF in hunk 5 refers to unit 40.
    const uint64_t units_per_hunk = h.hunkbytes / h.unitbytes;
    for (uint32_t hunk = 0; hunk < hunkcount; ++hunk) {
        uint8_t* e = &chd->map[size_t(hunk) * 12];
        uint64_t offset = curoffset, length = 0, crc = 0;
        switch (e[0]) {
            case COMPRESSION_TYPE_0:
            case COMPRESSION_TYPE_1:
            case COMPRESSION_TYPE_2:
            case COMPRESSION_TYPE_3:
                length = br.read(lengthbits);
                curoffset += length;
                crc = br.read(16);
                break;
            case COMPRESSION_NONE:
                length = h.hunkbytes;
                curoffset += length;
                crc = br.read(16);
                break;
            case COMPRESSION_SELF:
                // For a self reference the offset field holds a hunk number. Its range is left to
                // chd_read, which accepts only earlier hunks.
                last_self = offset = br.read(selfbits);
                break;
            case COMPRESSION_PARENT:
                offset = br.read(parentbits);
                last_parent = offset;
                break;
            // Steps to the hunk after the last one referred to, so a run of this type copies a
            // sequence: after SELF 100, three of them give 101, 102 and 103.
            case COMPRESSION_SELF_1:
                ++last_self;
                [[fallthrough]];
            case COMPRESSION_SELF_0:
                e[0] = COMPRESSION_SELF;
                offset = last_self;
                break;
            case COMPRESSION_PARENT_SELF:
                e[0] = COMPRESSION_PARENT;
                last_parent = offset = uint64_t(hunk) * units_per_hunk;
                break;
            case COMPRESSION_PARENT_1:
                last_parent += units_per_hunk;
                [[fallthrough]];
            case COMPRESSION_PARENT_0:
                e[0] = COMPRESSION_PARENT;
                offset = last_parent;
                break;
            // The 4-bit symbols also allow 14 and 15, which name no type and end up here.
            default:
                return CHDERR_DECOMPRESSION_ERROR;
        }
        if (br.overflow) return CHDERR_DECOMPRESSION_ERROR;
        if (curoffset > chd->file_size) return CHDERR_INVALID_FILE;  // stored past the end
        put_be(e + 1, length, 3);
        put_be(e + 4, offset, 6);
        put_be(e + 10, crc, 2);
    }
    // The CRC covers the expanded entries, not the packed bytes. The rewritten types, the field
    // layout and the zero length and CRC of references are all part of it, so changing any of them
    // makes this test fail.
    if (chd_internal::crc16_ccitt(chd->map.data(), chd->map.size()) != mapcrc) return CHDERR_DECOMPRESSION_ERROR;
    return CHDERR_NONE;
}

// Fills chd step by step and returns at the first problem, leaving a half-built handle for
// chd_open to destroy.
chd_error open_file(const char* filename, chd_file* chd) {
    chd->fp = std::fopen(filename, "rb");
    if (!chd->fp) return CHDERR_FILE_NOT_FOUND;
    if (fseeko(chd->fp, 0, SEEK_END) != 0) return CHDERR_READ_ERROR;
    const off_t end = ftello(chd->fp);
    if (end < 0) return CHDERR_READ_ERROR;
    chd->file_size = static_cast<uint64_t>(end);

    uint8_t raw[k_header_v5];
    // Only the first 16 bytes are read at first, enough for the signature, length and version, so
    // that another version is reported as such before the version 5 header length is demanded.
    if (!read_at(chd, 0, raw, 16)) return CHDERR_INVALID_FILE;
    if (std::memcmp(raw, "MComprHD", 8) != 0) return CHDERR_INVALID_FILE;
    chd_header& h = chd->header;
    h.length = static_cast<uint32_t>(be(raw + 8, 4));
    h.version = static_cast<uint32_t>(be(raw + 12, 4));
    if (h.version != 5) return CHDERR_UNSUPPORTED_VERSION;
    if (h.length != k_header_v5) return CHDERR_INVALID_FILE;
    if (!read_at(chd, 0, raw, k_header_v5)) return CHDERR_INVALID_FILE;
    for (int i = 0; i < 4; ++i) h.compression[i] = static_cast<uint32_t>(be(raw + 16 + 4 * i, 4));
    h.logicalbytes = be(raw + 32, 8);
    h.mapoffset = be(raw + 40, 8);
    h.metaoffset = be(raw + 48, 8);
    h.hunkbytes = static_cast<uint32_t>(be(raw + 56, 4));
    h.unitbytes = static_cast<uint32_t>(be(raw + 60, 4));
    std::memcpy(h.rawsha1, raw + 64, 20);
    std::memcpy(h.sha1, raw + 84, 20);
    std::memcpy(h.parentsha1, raw + 104, 20);

    if (h.hunkbytes == 0 || h.hunkbytes > k_max_hunk_bytes) return CHDERR_INVALID_FILE;
    // Whole units per hunk are required; decode_compressed_map divides the two sizes. This also
    // rules out a unit larger than a hunk.
    if (h.unitbytes == 0 || h.hunkbytes % h.unitbytes != 0) return CHDERR_INVALID_FILE;
    for (uint8_t b : h.parentsha1)
        if (b) return CHDERR_REQUIRES_PARENT;
    // The logical size and the hunk count are bounded by what a CD image can be
    // before anything is sized from them.
    if (h.logicalbytes > k_max_logical_bytes) return CHDERR_INVALID_FILE;
    // Rounds up, so a last hunk that is only partly used still counts: 5000 bytes in hunks of 2448
    // make 3. The size caps above keep the sum from wrapping.
    const uint64_t hunks = (h.logicalbytes + h.hunkbytes - 1) / h.hunkbytes;
    if (hunks > k_max_hunks) return CHDERR_INVALID_FILE;
    h.totalhunks = static_cast<uint32_t>(hunks);
    h.unitcount = (h.logicalbytes + h.unitbytes - 1) / h.unitbytes;

    chd->compressed = h.compression[0] != 0;
    if (chd->compressed) {
        for (int i = 0; i < 4; ++i) {
            if (h.compression[i] == 0) continue;
            chd->codecs[i] = chd_internal::make_codec(h.compression[i], h.hunkbytes);
            // An unknown tag fails the open at once, whether or not a hunk uses it.
            if (!chd->codecs[i]) return CHDERR_NOT_SUPPORTED;
        }
        return decode_compressed_map(chd, h.totalhunks);
    }
    // Here a map entry is a 4-byte block number, without type, length or CRC.
    const uint64_t mapsize = uint64_t(h.totalhunks) * 4;
    if (mapsize > chd->file_size) return CHDERR_INVALID_FILE;
    chd->map.resize(static_cast<size_t>(mapsize));
    if (!read_at(chd, h.mapoffset, chd->map.data(), chd->map.size())) return CHDERR_INVALID_FILE;
    return CHDERR_NONE;
}

}  // namespace

// On success the caller owns *out and must pass it to chd_close. On failure after the argument
// checks the unique_ptr destroys the handle, which also closes the file, and *out stays null.
chd_error chd_open(const char* filename, uint32_t mode, chd_file* parent, chd_file** out) {
    if (!out) return CHDERR_INVALID_PARAMETER;
    *out = nullptr;
    if (!filename || mode != CHD_OPEN_READ || parent) return CHDERR_INVALID_PARAMETER;
    std::unique_ptr<chd_file> chd(new (std::nothrow) chd_file);
    if (!chd) return CHDERR_OUT_OF_MEMORY;
    chd_error err;
    try {
        // open_file sizes vectors and creates codecs from file data, so an allocation can throw;
        // the exception becomes an error code here.
        err = open_file(filename, chd.get());
    } catch (const std::bad_alloc&) {
        err = CHDERR_OUT_OF_MEMORY;
    }
    if (err != CHDERR_NONE) return err;
    *out = chd.release();
    return CHDERR_NONE;
}

void chd_close(chd_file* chd) { delete chd; }

const chd_header* chd_get_header(const chd_file* chd) { return chd ? &chd->header : nullptr; }

// On a failure after the range check the buffer may already hold part of the hunk or undecoded
// data, so it is usable only with CHDERR_NONE.
chd_error chd_read(chd_file* chd, uint32_t hunknum, void* buffer) {
    if (!chd || !buffer) return CHDERR_INVALID_PARAMETER;
    const chd_header& h = chd->header;
    uint8_t* dest = static_cast<uint8_t*>(buffer);
    if (hunknum >= h.totalhunks) return CHDERR_HUNK_OUT_OF_RANGE;

    if (!chd->compressed) {
        // The position is counted in hunks: block 3 with 19584-byte hunks starts at byte 58752.
        // Block 0 marks a hunk that is not stored and reads as zeros. No CRC exists on this path.
        const uint64_t block = be(&chd->map[size_t(hunknum) * 4], 4);
        if (block == 0) {
            std::memset(dest, 0, h.hunkbytes);
            return CHDERR_NONE;
        }
        return read_at(chd, block * h.hunkbytes, dest, h.hunkbytes) ? CHDERR_NONE : CHDERR_READ_ERROR;
    }

    // A copy of another hunk always refers to an earlier one, so following the
    // references ends.
    for (;;) {
        const uint8_t* e = &chd->map[size_t(hunknum) * 12];
        const uint32_t length = static_cast<uint32_t>(be(e + 1, 3));
        const uint64_t offset = be(e + 4, 6);
        const uint16_t crc = static_cast<uint16_t>(be(e + 10, 2));
        switch (e[0]) {
            case COMPRESSION_TYPE_0:
            case COMPRESSION_TYPE_1:
            case COMPRESSION_TYPE_2:
            case COMPRESSION_TYPE_3: {
                Codec* codec = chd->codecs[e[0]].get();
                if (!codec) return CHDERR_DECOMPRESSION_ERROR;
                chd->compressed_buf.resize(length);
                if (!read_at(chd, offset, chd->compressed_buf.data(), length)) return CHDERR_READ_ERROR;
                if (!codec->decompress(chd->compressed_buf.data(), length, dest, h.hunkbytes))
                    return CHDERR_DECOMPRESSION_ERROR;
                break;
            }
            case COMPRESSION_NONE:
                if (!read_at(chd, offset, dest, h.hunkbytes)) return CHDERR_READ_ERROR;
                break;
            case COMPRESSION_SELF:
                // Demanding a smaller number than the current one refuses self-references and
                // cycles, and makes the cast below lossless.
                if (offset >= hunknum) return CHDERR_DECOMPRESSION_ERROR;
                hunknum = static_cast<uint32_t>(offset);
                // Continues the outer loop, which loads the entry of the hunk referred to; the CRC
                // checked in the end is the one from that entry.
                continue;
            case COMPRESSION_PARENT:
                return CHDERR_REQUIRES_PARENT;
            default:
                return CHDERR_DECOMPRESSION_ERROR;
        }
        if (chd_internal::crc16_ccitt(dest, h.hunkbytes) != crc) return CHDERR_DECOMPRESSION_ERROR;
        return CHDERR_NONE;
    }
}

// Walks a linked list of entries, each with a 16-byte head: tag (4 bytes), flags (1), length (3)
// and the offset of the next entry (8), followed by the data. The result pointers may be null and
// are written only on success.
chd_error chd_get_metadata(chd_file* chd, uint32_t searchtag, uint32_t searchindex, void* output, uint32_t outputlen,
                           uint32_t* resultlen, uint32_t* resulttag, uint8_t* resultflags) {
    if (!chd) return CHDERR_INVALID_PARAMETER;
    uint64_t offset = chd->header.metaoffset;
    // Offset 0 ends the chain, so an image whose metaoffset is 0 simply has no metadata.
    for (uint32_t visited = 0; offset != 0; ++visited) {
        if (visited >= k_max_metadata_entries) return CHDERR_INVALID_FILE;
        uint8_t raw[16];
        if (!read_at(chd, offset, raw, 16)) return CHDERR_INVALID_FILE;
        const uint32_t tag = static_cast<uint32_t>(be(raw, 4));
        const uint8_t flags = raw[4];
        const uint32_t length = static_cast<uint32_t>(be(raw + 5, 3));
        const uint64_t next = be(raw + 8, 8);
        if (searchtag == 0 || tag == searchtag) {
            // searchindex counts only entries that match the tag, starting at 0.
            if (searchindex == 0) {
                if (length > chd->file_size || offset + 16 > chd->file_size - length) return CHDERR_INVALID_FILE;
                const uint32_t n = length < outputlen ? length : outputlen;
                if (n && output && !read_at(chd, offset + 16, output, n)) return CHDERR_READ_ERROR;
                // Reports the full length even when less was copied: with 100 bytes of data and
                // outputlen 64, 64 bytes arrive and *resultlen is 100, which lets the caller see
                // the cut.
                if (resultlen) *resultlen = length;
                if (resulttag) *resulttag = tag;
                if (resultflags) *resultflags = flags;
                return CHDERR_NONE;
            }
            --searchindex;
        }
        offset = next;
    }
    return CHDERR_METADATA_NOT_FOUND;
}

// Returns string literals, which the caller must not free. Codes without a text of their own share
// the default one.
const char* chd_error_string(chd_error err) {
    switch (err) {
        case CHDERR_NONE: return "no error";
        case CHDERR_OUT_OF_MEMORY: return "out of memory";
        case CHDERR_INVALID_FILE: return "invalid or corrupt CHD file";
        case CHDERR_INVALID_PARAMETER: return "invalid parameter";
        case CHDERR_INVALID_DATA: return "invalid data";
        case CHDERR_FILE_NOT_FOUND: return "file not found";
        case CHDERR_REQUIRES_PARENT: return "the image needs a parent CHD, which is not supported";
        case CHDERR_READ_ERROR: return "read error (truncated file?)";
        case CHDERR_CODEC_ERROR: return "codec error";
        case CHDERR_HUNK_OUT_OF_RANGE: return "hunk out of range";
        case CHDERR_DECOMPRESSION_ERROR: return "decompression error (corrupt hunk, map or CRC mismatch)";
        case CHDERR_NOT_SUPPORTED: return "unsupported compression codec";
        case CHDERR_METADATA_NOT_FOUND: return "metadata not found";
        case CHDERR_UNSUPPORTED_VERSION: return "unsupported CHD version (only version 5 is read)";
        default: return "unknown CHD error";
    }
}
