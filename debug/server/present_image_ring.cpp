// The present image ring (see present_image_ring.h). Producers push from the thread
// that presents; readers bring that thread to a stop first, so nothing is locked.
#include "debug/server/present_image_ring.h"

#include "debug/server/debug_server.h"

#include <cstdlib>
#include <cstring>

namespace {

// Keeps small copies of presented images in a fixed ring of slots and hands them back as RGB
// buffers. The two push functions check their arguments and the frozen flag, let ready() allocate
// the pool, take a slot with claim() and pack the picture to RGB565. Lookups scan the slots by
// frame or sequence number and unpack the match through read_slot(). The head, the sequence and
// the slots are plain shared state, so reading is only sound while the presenting thread is
// stopped.
constexpr uint32_t kSlotBytes = kPresentThumbMaxWidth * kPresentThumbHeight * 2;

// The pixels belong to the shared pool and are not freed per slot. Rows are packed at `width`, not
// at the maximum width, so row r starts at pixel r * width.
struct PresentImageSlot {
    int32_t frame;
    uint32_t sequence;
    uint16_t width;
    uint8_t valid;
    uint16_t* pixels;
};

// -1 means not decided yet, 0 off, 1 on.
int s_enabled = -1;
int s_frozen = 0;
uint8_t* s_pixels = nullptr;
// The slot the next push overwrites; once the ring has wrapped, that is the oldest one.
uint32_t s_head = 0;
uint32_t s_sequence = 0;
PresentImageSlot s_ring[kPresentRingSlots];

void decide() {
    if (s_enabled != -1) return;
    const char* v = std::getenv("PSX_PRESENT_IMAGE_RING");
    // Only the first character counts: a leading '0' turns the ring off, and an unset variable
    // leaves it on.
    s_enabled = (v && v[0] == '0') ? 0 : 1;
}

// Decides enablement and allocates the pool; false when the ring is off.
bool ready() {
    decide();
    if (s_enabled == 0) return false;
    if (!s_pixels) {
        s_pixels = static_cast<uint8_t*>(std::calloc(kPresentRingSlots, kSlotBytes));
        if (!s_pixels) {
            // A failed allocation turns the ring off for good, so later pushes do not retry it.
            s_enabled = 0;
            return false;
        }
        // Each slot gets a fixed stretch of the pool, sized for the widest thumbnail, so a push
        // needs no allocation.
        for (uint32_t i = 0; i < kPresentRingSlots; ++i)
            s_ring[i].pixels = reinterpret_cast<uint16_t*>(s_pixels + static_cast<size_t>(i) * kSlotBytes);
    }
    return true;
}

// Call only after ready() has returned true, since the slot's pixel pointer is null before that,
// and with a width of 1 to kPresentThumbMaxWidth. The slot is already marked valid when it is
// returned, before the caller has written its pixels.
PresentImageSlot& claim(int32_t frame, int width) {
    PresentImageSlot& s = s_ring[s_head];
    s_head = (s_head + 1) % kPresentRingSlots;
    s.frame = frame;
    // Incremented before use, so the first image gets 1 and 0 can mean that nothing is stored.
    s.sequence = ++s_sequence;
    s.width = static_cast<uint16_t>(width);
    s.valid = 1;
    return s;
}

int read_slot(const PresentImageSlot& s, uint8_t** rgb, int* width, int* height) {
    const size_t n = static_cast<size_t>(s.width) * kPresentThumbHeight;
    auto* out = static_cast<uint8_t*>(std::malloc(n * 3));
    if (!out) return 0;
    for (size_t i = 0; i < n; ++i) {
        const uint16_t v = s.pixels[i];
        // The low bits lost in packing come back as zeros, so a white pixel 0xFFFF reads as 248,
        // 252, 248.
        out[i * 3] = static_cast<uint8_t>((v >> 8) & 0xF8);
        out[i * 3 + 1] = static_cast<uint8_t>((v >> 3) & 0xFC);
        out[i * 3 + 2] = static_cast<uint8_t>((v << 3) & 0xFF);
    }
    *rgb = out;
    if (width) *width = s.width;
    if (height) *height = kPresentThumbHeight;
    return 1;
}

}  // namespace

extern "C" {

int present_image_ring_thumb_w(int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    // Half the height is added to round to nearest: 1920 x 1080 gives (230400 + 540) / 1080 = 213.
    // The 64-bit products cannot overflow.
    const uint64_t w = (static_cast<uint64_t>(width) * 120u + static_cast<uint64_t>(height) / 2) / static_cast<uint64_t>(height);
    if (w < 1) return 1;
    return w > static_cast<uint64_t>(kPresentThumbMaxWidth) ? kPresentThumbMaxWidth : static_cast<int>(w);
}

int present_image_ring_accepting(void) {
    // Tested before ready(), so asking a frozen ring does not allocate the pool.
    if (s_frozen) return 0;
    return ready() ? 1 : 0;
}

void present_image_ring_push(int32_t frame, const uint8_t* pixels, int width, int stride, int bottom_up) {
    if (!pixels || width < 1 || width > kPresentThumbMaxWidth || s_frozen || !ready()) return;
    PresentImageSlot& s = claim(frame, width);
    for (int row = 0; row < kPresentThumbHeight; ++row) {
        // With bottom_up, stored row 0 comes from source row 119.
        const int src_row = bottom_up ? kPresentThumbHeight - 1 - row : row;
        const uint8_t* src = pixels + static_cast<ptrdiff_t>(src_row) * stride;
        uint16_t* dst = s.pixels + static_cast<size_t>(row) * width;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = src + x * 4;
            // Red keeps 5 bits, green 6 and blue 5: 0xFF, 0x80, 0x08 packs to 0xF800 | 0x0400 |
            // 0x0001 = 0xFC01.
            dst[x] = static_cast<uint16_t>(((p[0] & 0xF8) << 8) | ((p[1] & 0xFC) << 3) | (p[2] >> 3));
        }
    }
}

void present_image_ring_push_argb(int32_t frame, const uint32_t* pixels, int width, int height, int stride) {
    if (!pixels || width <= 0 || height <= 0 || s_frozen || !ready()) return;
    const int tw = present_image_ring_thumb_w(width, height);
    PresentImageSlot& s = claim(frame, tw);
    const uint64_t W = static_cast<uint64_t>(width), H = static_cast<uint64_t>(height);
    for (int i = 0; i < kPresentThumbHeight; ++i) {
        // The source rows that output row i covers: with 480 rows, row 1 averages rows 4 to 7.
        uint64_t r0 = H * i / 120, r1 = H * (i + 1) / 120;
        // An image with fewer than 120 rows can give an empty box; widening it to one row repeats
        // source rows instead. The columns below work the same way.
        if (r1 < r0 + 1) r1 = r0 + 1;
        if (r1 > H) r1 = H;
        for (int j = 0; j < tw; ++j) {
            uint64_t c0 = W * j / tw, c1 = W * (j + 1) / tw;
            if (c1 < c0 + 1) c1 = c0 + 1;
            if (c1 > W) c1 = W;
            uint64_t red = 0, green = 0, blue = 0, n = 0;
            for (uint64_t r = r0; r < r1; ++r) {
                const uint32_t* row = pixels + static_cast<ptrdiff_t>(r) * stride;
                for (uint64_t c = c0; c < c1; ++c) {
                    const uint32_t v = row[c];
                    red += (v >> 16) & 0xFF;
                    green += (v >> 8) & 0xFF;
                    blue += v & 0xFF;
                    ++n;
                }
            }
            if (n == 0) n = 1;
            red /= n;
            green /= n;
            blue /= n;
            s.pixels[static_cast<size_t>(i) * tw + j] =
                static_cast<uint16_t>(((red << 8) & 0xF800) | ((green << 3) & 0x07E0) | (blue >> 3));
        }
    }
}

void present_image_ring_feed_argb(int32_t frame, const uint32_t* pixels, int width, int height, int stride) {
    int listening = 0;
    debug_server_get_status(&listening, nullptr, nullptr);
    // The order matters: present_image_ring_accepting() may allocate the pool, so it runs only
    // once a listener is known.
    if (listening && present_image_ring_accepting()) present_image_ring_push_argb(frame, pixels, width, height, stride);
}

// While frozen, pushes are dropped without using up a sequence number, and stored images stay
// readable.
void present_image_ring_set_frozen(int flag) { s_frozen = flag != 0 ? 1 : 0; }
int present_image_ring_frozen(void) { return s_frozen; }

uint32_t present_image_ring_span(uint32_t* oldest, uint32_t* newest, uint32_t* count) {
    uint32_t n = 0, lo = 0, hi = 0;
    for (const PresentImageSlot& s : s_ring) {
        if (!s.valid) continue;
        // Frames are compared as unsigned, so a negative frame number ranks above the positive
        // ones. The span holds the lowest and highest frame, not the first and last pushed.
        const uint32_t f = static_cast<uint32_t>(s.frame);
        if (n == 0 || f < lo) lo = f;
        if (n == 0 || f > hi) hi = f;
        ++n;
    }
    if (oldest) *oldest = n ? lo : 0;
    if (newest) *newest = hi;
    if (count) *count = n;
    return n;
}

uint32_t present_image_ring_sequence_span(uint32_t* oldest, uint32_t* newest) {
    uint32_t lo = 0, hi = 0;
    bool any = false;
    for (const PresentImageSlot& s : s_ring) {
        if (!s.valid) continue;
        if (!any || s.sequence < lo) lo = s.sequence;
        if (!any || s.sequence > hi) hi = s.sequence;
        any = true;
    }
    if (newest) *newest = hi;
    // Zero for both ends means an empty ring. After 601 pushes the span is 2 to 601.
    if (oldest) *oldest = hi ? lo : 0;
    return hi;
}

int present_image_ring_get_rgb(int32_t frame, uint8_t** rgb, int* width, int* height) {
    if (!rgb || !s_pixels) return 0;
    // When several images share a frame number, the first in slot order is returned, which need
    // not be the newest; a sequence number picks out one image.
    for (const PresentImageSlot& s : s_ring)
        if (s.valid && s.frame == frame) return read_slot(s, rgb, width, height);
    return 0;
}

int present_image_ring_get_sequence_rgb(uint32_t sequence, uint8_t** rgb, int* width, int* height, int32_t* frame) {
    if (!rgb || !s_pixels) return 0;
    for (const PresentImageSlot& s : s_ring)
        if (s.valid && s.sequence == sequence) {
            if (!read_slot(s, rgb, width, height)) return 0;
            // Written only after the copy succeeded, so a failed call leaves `frame` untouched.
            if (frame) *frame = s.frame;
            return 1;
        }
    return 0;
}

}  // extern "C"
