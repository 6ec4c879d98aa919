// Texture image probe and decode over libpng (PNG), libjpeg-turbo (JPEG) and
// libwebp; images are decoded with their stored sample values. The packaged
// stb_image reads and writes outside its buffers on malformed files (JPEG
// Huffman tables among others), so outside images go to these libraries
// instead.
#include "content/texture_image.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <png.h>
#include <jpeglib.h>
#include <jerror.h>
#include <webp/decode.h>
#include <zlib.h>

namespace {

std::atomic<void (*)(uint32_t)> s_row_observer{nullptr};

constexpr uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// libjpeg reports errors through a callback that must not return: it jumps
// back to the caller's set-up point instead.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpeg_error_exit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}
void jpeg_silent(j_common_ptr) {}
// Warnings about damaged data are dropped, except a file that ends before its
// image does: that is refused like any other broken payload.
void jpeg_warning(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) jpeg_error_exit(cinfo);
}

// A progressive file may hold any number of scans, and every scan walks all
// the blocks of its components however few bytes it holds. Past 500 scans, or
// past a budget of scans times blocks, the file is refused before the next
// scan is decoded. The budget is 32 scans over every block of a 4096 x 4096
// channel; the usual ten-scan progression of the largest picture taken (16 M
// pixels, no chroma subsampling) needs 14.
constexpr long kMaxJpegScans = 500;
constexpr uint64_t kMaxJpegScanBlocks = 32ull * (4096 / 8) * (4096 / 8);
struct JpegProgress {
    jpeg_progress_mgr manager;  // first: libjpeg hands this back as the monitor's argument
    int counted_scan = 0;
    uint64_t scan_blocks = 0;
    const std::atomic<bool>* cancel = nullptr;  // set: the decode is abandoned at the next piece of input
};
void jpeg_scan_limit(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxJpegScans) jpeg_error_exit(cinfo);
    auto* progress = reinterpret_cast<JpegProgress*>(cinfo->progress);
    if (progress->cancel && progress->cancel->load(std::memory_order_relaxed)) jpeg_error_exit(cinfo);
    if (d->input_scan_number == progress->counted_scan || d->comps_in_scan < 1) return;
    // The monitor runs before each piece of input is taken: a new scan number
    // means a scan whose header is read and whose data is not yet decoded.
    progress->counted_scan = d->input_scan_number;
    for (int i = 0; i < d->comps_in_scan && i < MAX_COMPS_IN_SCAN; ++i)
        if (const jpeg_component_info* c = d->cur_comp_info[i])
            progress->scan_blocks += static_cast<uint64_t>(c->width_in_blocks) * c->height_in_blocks;
    if (progress->scan_blocks > kMaxJpegScanBlocks) jpeg_error_exit(cinfo);
}

void jpeg_setup(jpeg_decompress_struct& cinfo, JpegErrors& errors, JpegProgress& progress) {
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpeg_error_exit;
    errors.manager.output_message = jpeg_silent;
    errors.manager.emit_message = jpeg_warning;
    progress.manager.progress_monitor = jpeg_scan_limit;
}

bool jpeg_header(const uint8_t* data, uint64_t size, int& width, int& height) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    JpegProgress progress{};
    jpeg_setup(cinfo, errors, progress);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress.manager;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    const bool ok = jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK;
    width = static_cast<int>(cinfo.image_width);
    height = static_cast<int>(cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

// Decodes into `out`, which holds width x height x 4 bytes.
bool jpeg_decode(const uint8_t* data, uint64_t size, uint32_t width, uint32_t height, uint8_t* out,
                 const std::atomic<bool>* cancel) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    JpegProgress progress{};
    progress.cancel = cancel;
    jpeg_setup(cinfo, errors, progress);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress.manager;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || cinfo.image_width != width ||
        cinfo.image_height != height) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    void (*const observer)(uint32_t) = s_row_observer.load(std::memory_order_acquire);
    while (cinfo.output_scanline < cinfo.output_height) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
        const uint32_t y = cinfo.output_scanline;
        JSAMPROW row = out + static_cast<size_t>(y) * width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (observer) observer(y);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// PNG decoding with libpng's own reader, which hands out the stored samples:
// 16-bit samples scaled to 8 bits, palettes and grey expanded to RGB, alpha
// added where the file has none, and no gamma or colour-space conversion (the
// simplified reader converts 16-bit and gamma-tagged files to sRGB, which makes
// them lighter than their 8-bit twins).
//
// Only the rows are inflated. Text, colour-profile and other ancillary chunks
// are skipped unread (tRNS, which gives the alpha, is kept), and no chunk past
// the image data is read. From the first row on, the compressed image data
// (the IDAT chunks' payload; their framing is not counted, so a file written
// in chunks of one byte reads like one in a single chunk) is read no further
// than the rows so far need: their own bytes and an eighth more (a fixed-code
// block spends up to nine bits on a byte), 32 bytes a row (a flush or a
// block header at every row), and 16 KiB for the stream's ends and libpng's
// read-ahead of 8 KiB; an IDAT chunk of no bytes counts as one. The last row
// may take only its own share past what the rows before it took, since libpng
// inflates the rest of the stream once the rows are done. So data that no row
// needs (tens of megabytes of empty deflate blocks ahead of the rows or
// between them, or compressed data after the last row that inflates a
// thousand times over) is refused before it is inflated. A cancel is seen at
// every read as well as before every row.
struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t at;
    const std::atomic<bool>* cancel;  // set: the decode is abandoned at the next read
    size_t chunk_at = 8;              // the chunk that holds (or follows) the next byte handed out
    uint64_t image_read = 0;          // compressed image data handed out
    uint64_t image_limit = UINT64_MAX;
};

constexpr uint64_t kPngStreamMargin = 16384;

uint32_t be32_at(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The compressed image data among the bytes [from, to) of the file, walking
// the chunks' framing as it goes (every byte is handed out once, in order).
uint64_t png_image_bytes(PngSource& s, size_t from, size_t to) {
    uint64_t n = 0;
    while (s.chunk_at < to && s.size - s.chunk_at >= 8) {
        const uint8_t* header = s.data + s.chunk_at;
        const uint64_t length = be32_at(header);
        const bool image = std::memcmp(header + 4, "IDAT", 4) == 0;
        const uint64_t begin = s.chunk_at + 8, end = begin + length;
        if (image) {
            if (length == 0 && from <= s.chunk_at + 7 && s.chunk_at + 7 < to) ++n;
            const uint64_t lo = std::max<uint64_t>(from, begin), hi = std::min<uint64_t>(to, end);
            if (hi > lo) n += hi - lo;
        }
        if (end + 4 > to) break;
        s.chunk_at = static_cast<size_t>(end + 4);
    }
    return n;
}

// A row's own bytes in the image stream: its filter byte and its stored
// samples (none for a row that the interlace pass leaves out).
size_t png_stored_row(uint32_t width, uint32_t y, int pass, bool interlaced, unsigned pixel_bits) {
    if (interlaced && !PNG_ROW_IN_INTERLACE_PASS(y, pass)) return 0;
    const size_t columns = interlaced ? PNG_PASS_COLS(width, pass) : width;
    return columns ? 1 + (columns * pixel_bits + 7) / 8 : 0;
}

// Empty deflate blocks spread between the rows (a few kilobytes after every
// row of a large picture add up to tens of megabytes) stay within the rows'
// bound, yet each costs libpng's inflate the building of its codes. A pass of
// zlib's own over the image data, ahead of libpng's, stops at every block's
// end and counts the blocks that bring no byte: an encoder's flush after
// every row gives one (two with the oldest partial flush), so more than two
// a row and 512 (a few kilobytes) refuse the picture, early. The pass ends as soon as the rows'
// bytes are all out (what follows is bounded by the last row's share), and
// looks at `cancel` between pieces of input.
enum class EmptyBlocks { within, too_many, abandoned };
EmptyBlocks png_count_empty_blocks(const PngSource& s, uint64_t row_bytes, uint64_t rows,
                                   const std::atomic<bool>* cancel) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return EmptyBlocks::abandoned;  // no memory for the pass: refused as broken
    const uint64_t allowed = 2 * rows + 512;
    uint64_t out_total = 0, since_block_end = 0, empty = 0;
    bool header_seen = false, done = false;
    EmptyBlocks result = EmptyBlocks::within;
    uint8_t out[16384];
    for (size_t at = s.chunk_at; !done && s.size - at >= 12;) {
        const uint64_t length = be32_at(s.data + at);
        if (std::memcmp(s.data + at + 4, "IDAT", 4) != 0) break;
        const uint64_t present = std::min<uint64_t>(length, s.size - at - 12);
        z.next_in = const_cast<Bytef*>(s.data + at + 8);
        z.avail_in = static_cast<uInt>(present);
        while (z.avail_in > 0 && !done) {
            if (cancel && cancel->load(std::memory_order_relaxed)) {
                result = EmptyBlocks::abandoned;
                done = true;
                break;
            }
            z.next_out = out;
            z.avail_out = sizeof out;
            const int r = inflate(&z, Z_BLOCK);
            const uint64_t got = sizeof out - z.avail_out;
            out_total += got;
            since_block_end += got;
            // libpng's own pass judges a broken stream, and what follows the rows.
            if (r != Z_OK || out_total >= row_bytes) done = true;
            if (!done && (z.data_type & 128)) {  // at a block's end (the first stop: past the zlib header)
                if (header_seen && since_block_end == 0 && ++empty > allowed) {
                    result = EmptyBlocks::too_many;
                    done = true;
                }
                header_seen = true;
                since_block_end = 0;
            }
        }
        if (present < length) break;
        at += static_cast<size_t>(12 + length);
    }
    inflateEnd(&z);
    return result;
}

// The compressed data a row may bring: its bytes, an eighth more and 32.
uint64_t png_row_share(size_t row) { return row ? row + row / 8 + 32 : 0; }

void png_read_memory(png_structp png, png_bytep out, size_t count) {
    PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (source->cancel && source->cancel->load(std::memory_order_relaxed)) png_error(png, "abandoned");
    if (count > source->size - source->at) png_error(png, "truncated");
    const uint64_t image = png_image_bytes(*source, source->at, source->at + count);
    if (image > source->image_limit - source->image_read) png_error(png, "image data past the rows' bound");
    source->image_read += image;
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}
[[noreturn]] void png_error_exit(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void png_warning_silent(png_structp, png_const_charp) {}

void png_read_setup(png_structp png, PngSource& source) {
    png_set_read_fn(png, &source, png_read_memory);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
}

bool png_header(const uint8_t* data, uint64_t size, int& width, int& height) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_error_exit, png_warning_silent);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source{data, static_cast<size_t>(size), 0, nullptr};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_read_setup(png, source);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

enum class PngResult { ok, malformed, resized };

// Decodes into `out`, which holds width x height x 4 bytes.
PngResult png_decode(const uint8_t* data, uint64_t size, uint32_t width, uint32_t height, uint8_t* out,
                     const std::atomic<bool>* cancel) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_error_exit, png_warning_silent);
    if (!png) throw std::bad_alloc();
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw std::bad_alloc();
    }
    PngSource source{data, static_cast<size_t>(size), 0, cancel};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngResult::malformed;
    }
    png_read_setup(png, source);
    png_set_user_limits(png, kTextureImageMaxSide, kTextureImageMaxSide);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != width || png_get_image_height(png, info) != height) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PngResult::resized;
    }
    const int depth = png_get_bit_depth(png, info);
    const int colour = png_get_color_type(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    const unsigned pixel_bits = static_cast<unsigned>(depth) * png_get_channels(png, info);  // as stored
    if (depth == 16) png_set_scale_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparency) png_set_tRNS_to_alpha(png);
    if (!(colour & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !transparency) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unexpected row size");
    // The image data begins here (png_read_info stops at the first IDAT's
    // header): the rows' bound counts from what was read of it so far.
    source.image_limit = source.image_read + kPngStreamMargin;
    uint64_t row_bytes = 0, rows = 0;
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < height; ++y)
            if (const size_t row = png_stored_row(width, y, pass, interlaced, pixel_bits)) {
                row_bytes += row;
                ++rows;
            }
    if (png_count_empty_blocks(source, row_bytes, rows, cancel) != EmptyBlocks::within)
        png_error(png, "empty deflate blocks between the rows");
    void (*const observer)(uint32_t) = s_row_observer.load(std::memory_order_acquire);
    // Every pass of an interlaced file combines into the rows already read.
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < height; ++y) {
            const uint64_t share = png_row_share(png_stored_row(width, y, pass, interlaced, pixel_bits));
            source.image_limit += share;
            if (pass == passes - 1 && y == height - 1)
                source.image_limit = std::min(source.image_limit, source.image_read + share + kPngStreamMargin);
            if (cancel && cancel->load(std::memory_order_relaxed)) png_error(png, "abandoned");
            png_read_row(png, out + static_cast<size_t>(y) * width * 4, nullptr);
            if (observer) observer(y);
        }
    png_destroy_read_struct(&png, &info, nullptr);
    return PngResult::ok;
}

bool fail(std::string& error, const char* message) {
    try {
        error = message;
    } catch (...) {
    }
    return false;
}

bool probe_header(const uint8_t* data, uint64_t size, uint64_t max_rgba_bytes, TextureImageProbe& probe,
                  std::string& error) {
    if (!data || size == 0) return fail(error, "texture image is empty");
    if (size > kTextureImageMaxEncodedBytes) return fail(error, "texture image exceeds 64 MiB encoded limit");
    int width = 0, height = 0;
    uint32_t kind;
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) {
        kind = 0;
        if (!png_header(data, size, width, height)) return fail(error, "malformed PNG texture image header");
    } else if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) {
        kind = 1;
        if (!jpeg_header(data, size, width, height)) return fail(error, "malformed JPEG texture image header");
    } else if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) {
        kind = 2;
        WebPBitstreamFeatures features;
        if (WebPGetFeaturesInternal(data, static_cast<size_t>(size), &features, WEBP_DECODER_ABI_VERSION) !=
            VP8_STATUS_OK)
            return fail(error, "malformed WebP texture image header");
        if (features.has_animation) return fail(error, "animated WebP texture images are unsupported");
        width = features.width;
        height = features.height;
    } else {
        return fail(error, "texture image must be PNG, JPEG, or WebP");
    }
    if (width < 1 || height < 1 || width > static_cast<int>(kTextureImageMaxSide) ||
        height > static_cast<int>(kTextureImageMaxSide))
        return fail(error, "texture image dimensions exceed 8192 pixels per side");
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (pixels > kTextureImageMaxPixels || pixels * 4 > max_rgba_bytes)
        return fail(error, "texture image exceeds decoded RGBA budget (maximum 64 MiB)");
    probe.width = static_cast<uint32_t>(width);
    probe.height = static_cast<uint32_t>(height);
    probe.kind = kind;
    return true;
}

}  // namespace

void texture_image_set_row_observer(void (*observer)(uint32_t row)) {
    s_row_observer.store(observer, std::memory_order_release);
}

bool texture_image_probe(const uint8_t* data, uint64_t size, uint64_t max_rgba_bytes, TextureImageProbe& probe,
                         std::string& error) {
    probe = TextureImageProbe{};
    error.clear();
    TextureImageProbe found{};
    if (!probe_header(data, size, max_rgba_bytes, found, error)) return false;
    probe = found;
    return true;
}

bool texture_image_decode(const uint8_t* data, uint64_t size, uint64_t max_rgba_bytes, DecodedTextureImage& image,
                          std::string& error, const std::atomic<bool>* cancel) {
    image.width = image.height = 0;
    std::vector<uint8_t>().swap(image.pixels);
    error.clear();
    TextureImageProbe probe{};
    if (!probe_header(data, size, max_rgba_bytes, probe, error)) return false;
    const size_t bytes = static_cast<size_t>(probe.width) * probe.height * 4;
    try {
        std::vector<uint8_t> pixels;
        if (probe.kind == 2) {
            pixels.assign(bytes, 0);
            if (!WebPDecodeRGBAInto(data, static_cast<size_t>(size), pixels.data(), bytes,
                                    static_cast<int>(probe.width * 4)))
                return fail(error, "malformed WebP texture image payload");
        } else if (probe.kind == 1) {
            pixels.assign(bytes, 0);
            if (!jpeg_decode(data, size, probe.width, probe.height, pixels.data(), cancel))
                return fail(error, "malformed PNG/JPEG texture image payload");
        } else {
            pixels.assign(bytes, 0);
            const PngResult result = png_decode(data, size, probe.width, probe.height, pixels.data(), cancel);
            if (result == PngResult::resized) return fail(error, "texture dimensions changed during decode");
            if (result != PngResult::ok) return fail(error, "malformed PNG/JPEG texture image payload");
        }
        image.pixels = std::move(pixels);
        image.width = probe.width;
        image.height = probe.height;
        return true;
    } catch (const std::bad_alloc&) {
        return fail(error, "texture image allocation failed");
    }
}
