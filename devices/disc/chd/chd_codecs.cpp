// zlib (raw deflate), LZMA, FLAC and zstd hunk codecs, and their CD variants which
// compress sector data and subcode separately and drop regenerable Mode 1 ECC.
#include "devices/disc/chd/chd_codecs.h"

#include <FLAC/stream_decoder.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "devices/disc/chd/cd_ecc.h"
#include "devices/disc/chd/chd.h"

namespace chd_internal {

namespace {

// Turns one stored hunk back into its exact uncompressed bytes and supplies the CRC used to check
// them. make_codec picks a codec by tag, and its decompress succeeds only if the whole destination
// was filled. CdCodec builds on the others: it decodes the sector data and the subcode of a hunk
// into its own buffer, interleaves them into frames and rebuilds parity where the hunk asks for
// it. Both FLAC paths go through FlacReader, which feeds libFLAC a made-up stream header before
// the stored frames. ZstdCodec and CdCodec keep working state between calls, so one object must
// not decode two hunks at once.
constexpr uint32_t k_frame = 2448;
constexpr uint32_t k_sector = 2352;
constexpr uint32_t k_subcode = 96;
constexpr uint8_t k_sync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

bool inflate_raw(const uint8_t* src, size_t srclen, uint8_t* dst, size_t dstlen) {
    z_stream s{};
    // Negative window bits tell zlib to expect bare deflate data, with no zlib header or checksum.
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK) return false;
    s.next_in = const_cast<Bytef*>(src);
    s.avail_in = static_cast<uInt>(srclen);
    s.next_out = dst;
    s.avail_out = static_cast<uInt>(dstlen);
    const int r = inflate(&s, Z_FINISH);
    // What counts is that exactly dstlen bytes came out. Z_BUF_ERROR is accepted because the
    // output can be full before zlib has seen the end of the stream.
    const bool ok = (r == Z_STREAM_END || r == Z_OK || r == Z_BUF_ERROR) && s.total_out == dstlen;
    inflateEnd(&s);
    return ok;
}

class ZlibCodec final : public Codec {
public:
    bool decompress(const uint8_t* src, size_t srclen, uint8_t* dst, size_t dstlen) override {
        return inflate_raw(src, srclen, dst, dstlen);
    }
};

// LZMA without a header: the properties are those the compressor always uses
// (lc 3, lp 0, pb 2); any dictionary at least as large as the output decodes it.
class LzmaCodec final : public Codec {
public:
    bool decompress(const uint8_t* src, size_t srclen, uint8_t* dst, size_t dstlen) override {
        lzma_options_lzma opt{};
        // The preset fills the remaining option fields; the values that matter for decoding are
        // then set explicitly. This liblzma call returns true on failure.
        if (lzma_lzma_preset(&opt, 0)) return false;
        opt.dict_size = std::max<uint32_t>(LZMA_DICT_SIZE_MIN, static_cast<uint32_t>(dstlen));
        opt.lc = 3;
        opt.lp = 0;
        opt.pb = 2;
        // The raw decoder takes everything from this list, as the data has no header to describe
        // itself; LZMA_VLI_UNKNOWN ends the list.
        lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
        lzma_stream s = LZMA_STREAM_INIT;
        if (lzma_raw_decoder(&s, filters) != LZMA_OK) return false;
        s.next_in = src;
        s.avail_in = srclen;
        s.next_out = dst;
        s.avail_out = dstlen;
        lzma_ret r = LZMA_OK;
        // Stops as soon as the output is full, since a raw stream need not carry an end marker.
        while (s.avail_out > 0 && r == LZMA_OK) {
            const size_t before_in = s.avail_in, before_out = s.avail_out;
            r = lzma_code(&s, LZMA_RUN);
            // A call that neither reads nor writes means the input ran out. Without this exit the
            // loop could spin; the unfilled output then makes ok false.
            if (r == LZMA_OK && s.avail_in == before_in && s.avail_out == before_out) break;
        }
        const bool ok = s.avail_out == 0 && (r == LZMA_OK || r == LZMA_STREAM_END);
        lzma_end(&s);
        return ok;
    }
};

class ZstdCodec final : public Codec {
public:
    ZstdCodec() : ctx_(ZSTD_createDStream()) {}
    ~ZstdCodec() override { ZSTD_freeDStream(ctx_); }
    bool decompress(const uint8_t* src, size_t srclen, uint8_t* dst, size_t dstlen) override {
        // The context is reused, so it is reset for every hunk and nothing carries over from an
        // earlier one, not even a failed one. A context that could not be created shows up here as
        // a failed decode.
        if (!ctx_ || ZSTD_isError(ZSTD_initDStream(ctx_))) return false;
        ZSTD_inBuffer in{src, srclen, 0};
        ZSTD_outBuffer out{dst, dstlen, 0};
        while (out.pos < out.size) {
            const size_t before = in.pos + out.pos;
            const size_t r = ZSTD_decompressStream(ctx_, &out, &in);
            if (ZSTD_isError(r)) return false;
            // No progress in input or output means the data ended before the hunk was full.
            if (in.pos + out.pos == before) return false;
        }
        return out.pos == dstlen;
    }

private:
    ZSTD_DStream* ctx_;
};

// FLAC frames without a stream header: a STREAMINFO block for 44.1 kHz 16-bit stereo
// is put in front, and the position after the last decoded frame is reported so that
// data following the frames can be found.
class FlacReader {
public:
    // Decodes `samples` stereo samples into out (4 bytes each), big- or little-endian.
    bool decode(const uint8_t* src, size_t srclen, uint8_t* out, size_t samples, bool big_endian, size_t* consumed) {
        // All state is set afresh, so one reader could decode several times. Success means exactly
        // `samples` samples were written. consumed may be null; it is set only on success and
        // counts bytes of src without the made-up header.
        build_header();
        src_ = src;
        srclen_ = srclen;
        delivered_ = 0;
        out_ = out;
        want_ = samples;
        got_ = 0;
        big_ = big_endian;
        failed_ = false;
        FLAC__StreamDecoder* dec = FLAC__stream_decoder_new();
        if (!dec) return false;
        bool ok = FLAC__stream_decoder_init_stream(dec, &FlacReader::read_cb, nullptr, &FlacReader::tell_cb, nullptr,
                                                   nullptr, &FlacReader::write_cb, nullptr, &FlacReader::error_cb,
                                                   this) == FLAC__STREAM_DECODER_INIT_STATUS_OK;
        // Every frame holds at least 16 samples, which bounds the loop.
        for (size_t guard = 0; ok && got_ < want_ && guard <= want_ / 16 + 4; ++guard) {
            if (!FLAC__stream_decoder_process_single(dec) || failed_) ok = false;
            const auto state = FLAC__stream_decoder_get_state(dec);
            if (state == FLAC__STREAM_DECODER_END_OF_STREAM || state == FLAC__STREAM_DECODER_ABORTED) break;
        }
        ok = ok && !failed_ && got_ == want_;
        FLAC__uint64 pos = 0;
        if (ok && consumed) {
            // libFLAC takes the position from tell_cb and subtracts the input it has buffered but
            // not used. That position includes the 42 header bytes, so they are taken off:
            // position 1042 means 1000 bytes of src.
            ok = FLAC__stream_decoder_get_decode_position(dec, &pos) && pos >= sizeof header_ &&
                 pos - sizeof header_ <= srclen;
            if (ok) *consumed = static_cast<size_t>(pos - sizeof header_);
        }
        FLAC__stream_decoder_delete(dec);
        return ok;
    }

private:
    void build_header() {
        // The marker, then a block head that flags STREAMINFO as the last metadata block and gives
        // its length, 0x22 = 34 bytes.
        static const uint8_t k_head[8] = {'f', 'L', 'a', 'C', 0x80, 0x00, 0x00, 0x22};
        std::memcpy(header_, k_head, 8);
        uint8_t* si = header_ + 8;
        std::memset(si, 0, 34);
        si[0] = 0x00; si[1] = 16;      // minimum block size
        si[2] = 0xFF; si[3] = 0xFF;    // maximum block size
        // Sample rate in 20 bits, channels minus 1 in 3, bits per sample minus 1 in 5. The low 36
        // bits, the total number of samples, stay 0, which FLAC reads as unknown.
        const uint64_t packed = (uint64_t(44100) << 44) | (uint64_t(2 - 1) << 41) | (uint64_t(16 - 1) << 36);
        for (int i = 0; i < 8; ++i) si[10 + i] = uint8_t(packed >> (56 - 8 * i));
    }

    // Presents header_ and src_ to libFLAC as one continuous stream. delivered_ runs over both, so
    // values below 42 lie in the header and delivered_ - 42 is the offset in src_.
    static FLAC__StreamDecoderReadStatus read_cb(const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes,
                                                 void* client) {
        auto* self = static_cast<FlacReader*>(client);
        const size_t total = sizeof self->header_ + self->srclen_;
        size_t n = 0;
        while (n < *bytes && self->delivered_ < total) {
            if (self->delivered_ < sizeof self->header_) {
                buffer[n++] = self->header_[self->delivered_++];
            } else {
                const size_t off = self->delivered_ - sizeof self->header_;
                const size_t take = std::min(*bytes - n, self->srclen_ - off);
                std::memcpy(buffer + n, self->src_ + off, take);
                n += take;
                self->delivered_ += take;
            }
        }
        *bytes = n;
        return n ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
    }

    static FLAC__StreamDecoderTellStatus tell_cb(const FLAC__StreamDecoder*, FLAC__uint64* offset, void* client) {
        *offset = static_cast<FlacReader*>(client)->delivered_;
        return FLAC__STREAM_DECODER_TELL_STATUS_OK;
    }

    static FLAC__StreamDecoderWriteStatus write_cb(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                   const FLAC__int32* const buffer[], void* client) {
        auto* self = static_cast<FlacReader*>(client);
        const uint32_t n = frame->header.blocksize;
        // Checked before anything is written: a block larger than the room left would run past
        // out_. Other channel counts or sample sizes would not fit the 4 bytes per sample used
        // below.
        if (frame->header.channels != 2 || frame->header.bits_per_sample != 16 || self->got_ + n > self->want_) {
            self->failed_ = true;
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
        }
        uint8_t* p = self->out_ + self->got_ * 4;
        for (uint32_t i = 0; i < n; ++i)
            for (int ch = 0; ch < 2; ++ch) {
                // The cast keeps the two's complement bits: -2 becomes 0xFFFE, stored as FF FE in
                // big-endian order and FE FF otherwise.
                const uint16_t v = static_cast<uint16_t>(buffer[ch][i]);
                if (self->big_) {
                    *p++ = uint8_t(v >> 8);
                    *p++ = uint8_t(v);
                } else {
                    *p++ = uint8_t(v);
                    *p++ = uint8_t(v >> 8);
                }
            }
        self->got_ += n;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    // libFLAC can report an error and still carry on after resynchronising; the flag makes
    // decode() fail instead of accepting a damaged hunk.
    static void error_cb(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* client) {
        static_cast<FlacReader*>(client)->failed_ = true;
    }

    uint8_t header_[42];
    const uint8_t* src_ = nullptr;
    size_t srclen_ = 0;
    size_t delivered_ = 0;
    uint8_t* out_ = nullptr;
    size_t want_ = 0;
    size_t got_ = 0;
    bool big_ = false;
    bool failed_ = false;
};

// Plain FLAC: a byte 'L' or 'B' tells the sample byte order of the hunk.
class FlacCodec final : public Codec {
public:
    bool decompress(const uint8_t* src, size_t srclen, uint8_t* dst, size_t dstlen) override {
        // One stereo 16-bit sample takes 4 bytes, so the hunk size must be a multiple of that:
        // 19584 bytes are 4896 samples.
        if (srclen < 1 || dstlen % 4 != 0) return false;
        if (src[0] != 'L' && src[0] != 'B') return false;
        FlacReader r;
        return r.decode(src + 1, srclen - 1, dst, dstlen / 4, src[0] == 'B', nullptr);
    }
};

// The CD codecs store the sector data of all frames, then the subcode of all frames.
class CdCodec final : public Codec {
public:
    enum class Kind { Zlib, Lzma, Zstd, Flac };
    // For Flac base_ stays null, so decompress must finish that case before it reaches the code
    // that uses base_. Subcode is raw deflate for every kind but Zstd.
    explicit CdCodec(Kind kind) : kind_(kind) {
        if (kind == Kind::Lzma) base_ = std::make_unique<LzmaCodec>();
        else if (kind == Kind::Zlib) base_ = std::make_unique<ZlibCodec>();
        else if (kind == Kind::Zstd) base_ = std::make_unique<ZstdCodec>();
        if (kind == Kind::Zstd) sub_ = std::make_unique<ZstdCodec>();
        else sub_ = std::make_unique<ZlibCodec>();
    }

    bool decompress(const uint8_t* src, size_t srclen, uint8_t* dst, size_t dstlen) override {
        if (dstlen % k_frame != 0 || dstlen == 0) return false;
        const size_t frames = dstlen / k_frame;
        // Both halves are decoded here first, because they arrive as two separate blocks while dst
        // wants 2352 sector bytes and 96 subcode bytes in turn.
        buf_.resize(frames * k_frame);
        uint8_t* sectors = buf_.data();
        uint8_t* subcode = buf_.data() + frames * k_sector;

        if (kind_ == Kind::Flac) {
            FlacReader r;
            size_t used = 0;
            // A FLAC hunk has no bitmap or length field in front. Each sector counts as 2352 / 4 =
            // 588 big-endian samples, and `used` shows where the subcode begins.
            if (!r.decode(src, srclen, sectors, frames * k_sector / 4, true, &used)) return false;
            if (!inflate_raw(src + used, srclen - used, subcode, frames * k_subcode)) return false;
            for (size_t f = 0; f < frames; ++f) {
                std::memcpy(dst + f * k_frame, sectors + f * k_sector, k_sector);
                std::memcpy(dst + f * k_frame + k_sector, subcode + f * k_subcode, k_subcode);
            }
            return true;
        }

        // The other kinds start with a bitmap of one bit per frame, then the big-endian length of
        // the sector data. A hunk of 26 frames (63648 bytes) has a 2-byte length; 27 frames
        // (66096) need 3, which makes a header of 4 + 3 = 7 bytes.
        const size_t complen_bytes = dstlen < 65536 ? 2 : 3;
        const size_t ecc_bytes = (frames + 7) / 8;
        const size_t header_bytes = ecc_bytes + complen_bytes;
        if (srclen < header_bytes) return false;
        size_t base_len = (size_t(src[ecc_bytes]) << 8) | src[ecc_bytes + 1];
        if (complen_bytes > 2) base_len = (base_len << 8) | src[ecc_bytes + 2];
        // Keeps the sector data inside src and the subcode length below from wrapping; the subcode
        // is whatever remains after it.
        if (base_len > srclen - header_bytes) return false;
        if (!base_->decompress(src + header_bytes, base_len, sectors, frames * k_sector)) return false;
        if (!sub_->decompress(src + header_bytes + base_len, srclen - header_bytes - base_len, subcode,
                              frames * k_subcode))
            return false;
        // Bits count from the lowest one of each byte, so frame 10 is bit 2 of byte 1.
        for (size_t f = 0; f < frames; ++f) {
            uint8_t* out = dst + f * k_frame;
            std::memcpy(out, sectors + f * k_sector, k_sector);
            std::memcpy(out + k_sector, subcode + f * k_subcode, k_subcode);
            // A set bit: the sector's sync and ECC were dropped as regenerable.
            if (src[f / 8] & (1u << (f % 8))) {
                std::memcpy(out, k_sync, sizeof k_sync);
                // Mode 2 Form 1 parity is computed with the header taken as zero.
                if (out[15] == 2) {
                    // The parity covers bytes 12 to 15, so they must be zero while it is computed,
                    // and the real header has to be put back afterwards.
                    uint8_t header[4];
                    std::memcpy(header, out + 12, 4);
                    std::memset(out + 12, 0, 4);
                    cd_ecc_generate(out);
                    std::memcpy(out + 12, header, 4);
                } else {
                    cd_ecc_generate(out);
                }
            }
        }
        return true;
    }

private:
    Kind kind_;
    std::unique_ptr<Codec> base_, sub_;
    std::vector<uint8_t> buf_;
};

}  // namespace

// Returns null for an unknown tag, which open_file reports as unsupported. The tags 'cdzl'
// (deflate) and 'cdlz' (LZMA) differ only in the order of two letters.
std::unique_ptr<Codec> make_codec(uint32_t tag, uint32_t hunkbytes) {
    (void)hunkbytes;
    switch (tag) {
        case CHD_MAKE_TAG('z', 'l', 'i', 'b'): return std::make_unique<ZlibCodec>();
        case CHD_MAKE_TAG('l', 'z', 'm', 'a'): return std::make_unique<LzmaCodec>();
        case CHD_MAKE_TAG('z', 's', 't', 'd'): return std::make_unique<ZstdCodec>();
        case CHD_MAKE_TAG('f', 'l', 'a', 'c'): return std::make_unique<FlacCodec>();
        case CHD_MAKE_TAG('c', 'd', 'z', 'l'): return std::make_unique<CdCodec>(CdCodec::Kind::Zlib);
        case CHD_MAKE_TAG('c', 'd', 'l', 'z'): return std::make_unique<CdCodec>(CdCodec::Kind::Lzma);
        case CHD_MAKE_TAG('c', 'd', 'z', 's'): return std::make_unique<CdCodec>(CdCodec::Kind::Zstd);
        case CHD_MAKE_TAG('c', 'd', 'f', 'l'): return std::make_unique<CdCodec>(CdCodec::Kind::Flac);
        default: return nullptr;
    }
}

// Used for both the expanded map and the decoded hunks. Bits go in highest first, starting from
// 0xFFFF and with no final inversion, so empty input gives 0xFFFF.
uint16_t crc16_ccitt(const uint8_t* data, size_t size) {
    struct Table {
        uint16_t t[256]{};
        constexpr Table() {
            for (uint32_t i = 0; i < 256; ++i) {
                uint16_t c = uint16_t(i << 8);
                // For i = 1, seven shifts move 0x0100 up to 0x8000 and the eighth drops that bit
                // and applies the polynomial, so t[1] is 0x1021.
                for (int k = 0; k < 8; ++k) c = (c & 0x8000) ? uint16_t((c << 1) ^ 0x1021) : uint16_t(c << 1);
                t[i] = c;
            }
        }
    };
    static constexpr Table table{};
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < size; ++i) crc = uint16_t((crc << 8) ^ table.t[(crc >> 8) ^ data[i]]);
    return crc;
}

}  // namespace chd_internal
