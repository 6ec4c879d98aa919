// Backdrop hooks: a backdrop x stored at a listed site is mapped onto the
// widened screen, and a computed backdrop extent (left or right edge) is
// widened by the margin. Every widened extent is logged in a 512-entry ring
// that the debug commands read as JSON.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "gpu/neighbour_services.h"
#include "gpu/widescreen.h"
#include "gpu/ws_prims.h"
#include "runtime/dispatch/code_sites.h"

extern "C" {
// Fits guest backdrop coordinates to the wide picture and records the extents it changes. One hook
// remaps a stored x about the screen centre; the other moves an extent outward by a rule that
// g_ws_bd_margin selects, provided the preload gate is open. Extents are noted in the ring unless
// the call is flagged as coming from the interpreter path, and the JSON reader walks the ring from
// the oldest entry.
int g_ws_bd_margin = 0;
int g_ws_bd_phase_mode = 0;
int g_ws_bd_phase_thresh = 0;
}
// Grows by one per entry; its low nine bits pick the next slot.
uint32_t s_bd_ring_seq = 0;

namespace {
struct BdRingEntry {
    uint32_t frame, pc;
    int32_t input, result;
    uint32_t base, list;
    int32_t kind, width_count, extent, camera, count;
};
BdRingEntry s_bd_ring[512];

// Appends formatted text without ever writing past size; len stays the length
// of the text in the buffer.
struct Appender {
    char* buf;
    int size;
    int len;
    void add(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        if (len >= size - 1) return;
        va_list ap;
        va_start(ap, fmt);
        const int n = std::vsnprintf(buf + len, static_cast<size_t>(size - len), fmt, ap);
        va_end(ap);
        if (n < 0) return;
        // vsnprintf returns the length it wanted, not what it wrote. With size 10, len 6 and 8
        // characters to add, three fit and len becomes 9.
        len += n < size - len ? n : size - len - 1;
    }
};
}  // namespace

extern "C" {

s32 psx_ws_backdrop_x(s32 v) {
    // The low 16 bits carry the coordinate, so 0xFFF0 is read as -16.
    const int32_t x = static_cast<int16_t>(v);
    if (psx_ws_x_margin() <= 0) return x;
    int x0 = 0;
    if (!ws_local_viewport_layout(&x0, nullptr, nullptr, nullptr)) x0 = 0;
    const int64_t w = ws_disp_w();
    if (w <= 0) return x;
    const int64_t c = x0 + w / 2, d = x - c;
    if (ws_native_wide_active()) {
        const int64_t r = ws_nw_configured_offset();
        // Stretches by (w + 2r) / w about the centre. With w 320 and r 40, x 0 has d -160, which
        // becomes -200, so x lands on -40, the left edge of the wide picture. The half divisor
        // takes the sign of d because division truncates toward zero; both sides then round alike.
        return static_cast<s32>(c + ((w + 2 * r) * d + (d >= 0 ? w / 2 : -(w / 2))) / w);
    }
    if (ws_xnum == ws_xden || gpu_ws_present_native_43()) return x;
    return static_cast<s32>(c + (d * ws_xnum + (d >= 0 ? ws_xden / 2 : -(ws_xden / 2))) / ws_xden);
}

int psx_ws_backdrop_preload(void) { return ws_auto_backdrop_on_cfg && ws_native_wide_active() ? 1 : 0; }

int psx_ws_backdrop_value(u32 value, int right, s32 width) {
    const int from_interp = g_ws_bd_from_interp;
    // The flag holds for one call and is cleared before the early return; left set, it would
    // silence the note of a later call.
    g_ws_bd_from_interp = 0;
    const int32_t v = static_cast<int32_t>(value);
    if (!psx_ws_backdrop_preload()) return v;
    int32_t result;
    // -2 widens in proportion to width, another negative value opens the extent completely, and
    // zero or more is a fixed distance.
    if (g_ws_bd_margin == -2) {
        const int64_t m = psx_ws_x_margin(), w = ws_disp_w();
        const uint64_t mag = width < 0 ? 0ull - static_cast<uint64_t>(static_cast<int64_t>(width))
                                       : static_cast<uint64_t>(width);
        uint64_t h = 0;
        if (width != 0 && m >= 1 && w >= 1) {
            // Rounds up so that the widening does not fall short: margin 40, screen 320 and width
            // 500 give 62.5, taken as 63.
            h = (static_cast<uint64_t>(m) * mag + static_cast<uint64_t>(w) - 1) / static_cast<uint64_t>(w);
            if (h > 0x3FFF) h = 0x3FFF;
        }
        int64_t r = right ? static_cast<int64_t>(v) + static_cast<int64_t>(h) : static_cast<int64_t>(v) - static_cast<int64_t>(h);
        // The clamp also applies when h is 0, and keeps the result non-negative as a signed
        // halfword.
        result = static_cast<int32_t>(r < 0 ? 0 : r > 0x7FFF ? 0x7FFF : r);
    } else if (psx_ws_x_margin() <= 0) {
        result = v;  // no margin: the guest's extent stands
    } else if (g_ws_bd_margin < 0) {
        result = right ? 0x7FFF : 0;
    } else {
        result = right ? v + g_ws_bd_margin : v - g_ws_bd_margin;
    }
    if (!from_interp)
        psx_ws_backdrop_ring_note(0, right ? 2u : 1u, width < 0 ? -width : width, value, static_cast<u32>(result), 0,
                                  0, 0, 0, 0);
    return result;
}

void psx_ws_backdrop_ring_note(u32 pc, u32 kind, s32 width, u32 input, u32 result, s32 extent, s32 camera, u32 count,
                               u32 base, u32 list) {
    BdRingEntry& e = s_bd_ring[s_bd_ring_seq & 511u];
    e = {static_cast<uint32_t>(s_frame_count),
         pc,
         static_cast<int32_t>(input),
         static_cast<int32_t>(result),
         base,
         list,
         static_cast<int32_t>(kind),
         width,
         extent,
         camera,
         static_cast<int32_t>(count)};
    ++s_bd_ring_seq;
}

// Writes the members of a JSON object without the outer braces. An entry is started only with more
// than 200 bytes left, so in a small buffer ents can hold fewer entries than n says.
int psx_ws_backdrop_ring_json(char* buf, int size) {
    if (!buf || size <= 0) return 0;
    buf[0] = '\0';
    const uint32_t seq = s_bd_ring_seq;
    const uint32_t n = seq < 512 ? seq : 512;
    Appender out{buf, size, 0};
    out.add("\"seq\":%u,\"n\":%d,\"ents\":[", seq, static_cast<int>(n));
    for (uint32_t i = 0; i < n && out.len < size - 200; ++i) {
        // At seq 600, n is 512 and the first slot is 600 - 512 = 88, the oldest entry still held.
        const BdRingEntry& e = s_bd_ring[(seq - n + i) & 511u];
        out.add("%s{\"f\":%u,\"pc\":\"%08x\",\"k\":%d,\"wc\":%d,\"o\":%d,\"fin\":%d,\"ext\":%d,\"cam\":%d,\"cnt\":%d,"
                "\"base\":\"%08x\",\"dl\":\"%08x\"}",
                i == 0 ? "" : ",", e.frame, e.pc, e.kind, e.width_count, static_cast<int16_t>(e.input),
                static_cast<int16_t>(e.result), e.extent, e.camera, e.count, e.base, e.list);
    }
    out.add("]");
    return out.len;
}

// Switching off stores 0, which also discards a fixed margin set earlier.
void gpu_ws_set_adaptive_backdrop_preload(int flag) { g_ws_bd_margin = flag ? -2 : 0; }

}  // extern "C"
