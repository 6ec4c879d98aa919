// Debug commands: the frame history and the per-frame memory snapshots.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "debug/server/commands.h"
#include "debug/server/frame_services.h"

namespace {

// The record of a retained frame, or null (with the error text) when it is not.
const FrameHistoryRecord* retained(long long frame, const char** error) {
    // The history is a ring indexed by frame number, and count is one past the newest frame. With
    // a size of 100 and a count of 250, frames 150 to 249 are accepted and frame 249 sits in slot
    // 49.
    const FrameHistoryRecord* h = frame_history();
    const uint64_t count = frame_history_count();
    const uint64_t oldest = count >= kFrameHistorySize ? count - kFrameHistorySize : 0;
    // The sign is tested before the casts to unsigned. With nothing recorded count is 0, so the
    // last test refuses any frame number.
    if (!h || frame < 0 || static_cast<uint64_t>(frame) < oldest || static_cast<uint64_t>(frame) >= count) {
        *error = "frame not in buffer";
        return nullptr;
    }
    // The range test says which slot belongs to the frame, not what the slot holds. A caller that
    // needs that very frame must compare the record's own number, as exact() does.
    return &h[static_cast<uint64_t>(frame) % kFrameHistorySize];
}

// A record holding exactly that frame, or null.
const FrameHistoryRecord* exact(long long frame) {
    // retained() sets the text only on failure, and it is dropped here: callers of exact() skip
    // the frame or list it as absent.
    const char* error;
    const FrameHistoryRecord* r = retained(frame, &error);
    // The record's frame number is compared as 32 bits, so the request is narrowed to match.
    return (r && r->frame == static_cast<uint32_t>(frame)) ? r : nullptr;
}

// Reads start and end; false after sending the error.
bool read_span(int id, const char* line, long long* start, long long* end) {
    // Both numbers must be known to be non-negative before the subtraction below, which then
    // cannot overflow.
    if (!json_get_int(line, "start", start) || !json_get_int(line, "end", end) || *start < 0 || *end < 0) {
        send_error(id, "missing start/end");
        return false;
    }
    // The span includes both ends: 0 to 199 is 200 frames and passes, 0 to 200 is refused. An end
    // before the start also passes and gives the callers an empty list.
    if (*end - *start >= 200) {
        send_error(id, "max 200 frames per request");
        return false;
    }
    return true;
}

}  // namespace

void cmd_history(int id, const char*) {
    const unsigned long long count = frame_history_count();
    // The oldest frame follows the same rule as in retained(). Before the first frame both oldest
    // and newest read 0, just as after one frame, so a client has to look at count to tell the two
    // apart.
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"count\":%llu,\"oldest\":%llu,\"newest\":%llu}", id, count,
                          count >= kFrameHistorySize ? count - kFrameHistorySize : 0ull, count ? count - 1 : 0ull);
}

void cmd_get_frame(int id, const char* line) {
    long long frame;
    if (!json_get_int(line, "frame", &frame) || frame < 0) return send_error(id, "missing frame");
    const char* error = nullptr;
    const FrameHistoryRecord* r = retained(frame, &error);
    if (!r) return send_error(id, error);
    // Unlike exact(), this handler reports a slot holding another frame with its own text, apart
    // from a frame outside the retained range.
    if (r->frame != static_cast<uint32_t>(frame)) return send_error(id, "frame record mismatch");
    char buf[8192];
    int n = std::snprintf(
        buf, sizeof buf,
        "{\"id\":%d,\"ok\":true,\"frame\":%u,\"verify_pass\":%d,\"diff_count\":%d,\"cop0_sr\":\"0x%08X\","
        "\"cop0_cause\":\"0x%08X\",\"cop0_epc\":\"0x%08X\",\"i_stat\":\"0x%08X\",\"i_mask\":\"0x%08X\","
        "\"display\":{\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d,\"disabled\":%d},\"pad_buttons\":\"0x%04X\","
        "\"sio_stat\":\"0x%04X\",\"sio_ctrl\":\"0x%04X\",\"dispatch_count\":%u,\"total_dispatches\":%llu,"
        "\"last_func\":\"%s\",\"gpr\":[",
        id, r->frame, r->verify_pass, r->diff_count, r->sr, r->cause, r->epc, r->i_stat, r->i_mask, r->disp_x,
        r->disp_y, r->disp_w, r->disp_h, r->disp_disabled, r->pad_buttons, r->sio_stat, r->sio_ctrl, r->dispatch_count,
        static_cast<unsigned long long>(r->total_dispatches), r->last_func);
    // snprintf returns the length it wanted, so n can pass the end of the buffer. The test before
    // each register stops the size argument from wrapping to a huge value.
    for (int i = 0; i < 32 && n > 0 && static_cast<size_t>(n) < sizeof buf; ++i)
        n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "%s\"0x%08X\"", i ? "," : "", r->gpr[i]);
    if (n > 0 && static_cast<size_t>(n) < sizeof buf) std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), "]}");
    debug_server_send_line(buf);
}

void cmd_frame_range(int id, const char* line) {
    long long start, end;
    if (!read_span(id, line, &start, &end)) return;
    // Being static, the buffer takes no stack, but overlapping calls would write into the same
    // bytes, so this handler must not run twice at once.
    static char buf[51456];
    size_t n = static_cast<size_t>(std::snprintf(buf, sizeof buf, "{\"id\":%d,\"ok\":true,\"frames\":[", id));
    for (long long f = start; f <= end; ++f) {
        const FrameHistoryRecord* r = exact(f);
        // The separator can depend on the frame alone because a missing frame still adds an entry.
        const char* sep = f > start ? "," : "";
        int k;
        if (r)
            k = std::snprintf(buf + n, sizeof buf - n,
                              "%s{\"frame\":%u,\"verify\":%d,\"sr\":\"0x%08X\",\"i_stat\":\"0x%08X\",\"pad\":\"0x%04X\"}",
                              sep, r->frame, r->verify_pass, r->sr, r->i_stat, r->pad_buttons);
        else
            k = std::snprintf(buf + n, sizeof buf - n, "%s{\"frame\":%d,\"available\":false}", sep, static_cast<int>(f));
        // A cut-off write still returns its full length. Capping n at the last byte keeps the
        // remaining size at 1 or more for the next write.
        if (k > 0) n = std::min(n + static_cast<size_t>(k), sizeof buf - 1);
    }
    std::snprintf(buf + n, sizeof buf - n, "]}");
    debug_server_send_line(buf);
}

void cmd_frame_timeseries(int id, const char* line) {
    long long start, end;
    if (!read_span(id, line, &start, &end)) return;
    static char buf[64256];
    size_t n = static_cast<size_t>(std::snprintf(buf, sizeof buf, "{\"id\":%d,\"ok\":true,\"ts\":[", id));
    for (long long f = start; f <= end; ++f) {
        // A frame that is not held becomes null instead of being left out, so element i of the
        // list belongs to frame start + i.
        const FrameHistoryRecord* r = exact(f);
        const char* sep = f > start ? "," : "";
        int k;
        if (r)
            k = std::snprintf(buf + n, sizeof buf - n,
                              "%s{\"f\":%u,\"v\":%d,\"sr\":\"0x%08X\",\"ist\":\"0x%08X\",\"imk\":\"0x%08X\","
                              "\"pad\":\"0x%04X\",\"dc\":%u}",
                              sep, r->frame, r->verify_pass, r->sr, r->i_stat, r->i_mask, r->pad_buttons,
                              r->dispatch_count);
        else
            k = std::snprintf(buf + n, sizeof buf - n, "%snull", sep);
        if (k > 0) n = std::min(n + static_cast<size_t>(k), sizeof buf - 1);
    }
    std::snprintf(buf + n, sizeof buf - n, "]}");
    debug_server_send_line(buf);
}

void cmd_first_failure(int id, const char*) {
    const uint64_t count = frame_history_count();
    // The scan runs from the oldest retained frame to the newest, so the first hit is the earliest
    // failure still held. Slots that hold another frame are passed over.
    for (uint64_t f = count >= kFrameHistorySize ? count - kFrameHistorySize : 0; f < count; ++f) {
        const FrameHistoryRecord* r = exact(static_cast<long long>(f));
        // A verify_pass of exactly 0 counts as a failure; other values do not.
        if (r && r->verify_pass == 0)
            return debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"frame\":%u,\"diff_count\":%d}", id, r->frame,
                                         r->diff_count);
    }
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"frame\":-1,\"message\":\"no failures found\"}", id);
}

void cmd_read_frame_ram(int id, const char* line) {
    long long frame;
    if (!json_get_int(line, "frame", &frame) || frame < 0) return send_error(id, "missing frame");
    // Tested ahead of retained(), which would report a missing ring as a frame that is not in the
    // buffer.
    if (!frame_history()) return send_error(id, "ring buffer not allocated");
    uint32_t addr;
    if (!json_get_hex(line, "addr", &addr)) return send_error(id, "missing addr");
    long long len = json_get_int_or(line, "len", 1);
    // Zero and negative lengths become 1 and a length of 500 becomes 128, the size of one snapshot
    // region.
    len = len < 2 ? 1 : len > 128 ? 128 : len;
    const char* error = nullptr;
    const FrameHistoryRecord* r = retained(frame, &error);
    if (!r) return send_error(id, error);
    for (int i = 0; i < 4; ++i) {
        const uint32_t a = r->snap_addr[i];
        // A zero address marks an unused slot. The whole range must lie in one 128-byte region:
        // with a region at 0x1000, address 0x1070 and length 16 end exactly at 0x1080 and pass,
        // while length 17 does not. The sums are 64-bit so that addresses near the top of the
        // 32-bit range do not wrap.
        if (a == 0 || addr < a || static_cast<uint64_t>(addr) + static_cast<uint64_t>(len) > static_cast<uint64_t>(a) + 128)
            continue;
        // Room for 128 bytes at two digits each, plus the terminator. Each write below adds its
        // own terminator, which the next one overwrites.
        char hex[257];
        for (long long b = 0; b < len; ++b) std::snprintf(hex + 2 * b, 3, "%02x", r->snap[i][addr - a + b]);
        hex[2 * len] = '\0';
        return debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"frame\":%d,\"addr\":\"0x%08X\",\"len\":%d,\"hex\":\"%s\"}",
                                     id, static_cast<int>(frame), addr, static_cast<int>(len), hex);
    }
    send_error(id, "address not in any snapshot region for this frame");
}

void cmd_set_snapshot(int id, const char* line) {
    long long slot;
    if (!json_get_int(line, "slot", &slot) || slot < 0 || slot > 3) return send_error(id, "invalid slot (0-3)");
    uint32_t addr;
    if (!json_get_hex(line, "addr", &addr)) return send_error(id, "missing addr");
    // The slot was checked against 0 to 3 above, since it indexes the array directly. Writing
    // address 0 turns the slot off, as cmd_get_snapshots shows. Frame records carry their own
    // snap_addr, and cmd_read_frame_ram searches those and not this list.
    snapshot_addresses()[slot] = addr;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"slot\":%d,\"addr\":\"0x%08X\"}", id, static_cast<int>(slot), addr);
}

void cmd_get_snapshots(int id, const char*) {
    const uint32_t* a = snapshot_addresses();
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"snapshots\":[{\"slot\":0,\"addr\":\"0x%08X\",\"active\":%d},"
                          "{\"slot\":1,\"addr\":\"0x%08X\",\"active\":%d},{\"slot\":2,\"addr\":\"0x%08X\",\"active\":%d},"
                          "{\"slot\":3,\"addr\":\"0x%08X\",\"active\":%d}]}",
                          id, a[0], a[0] != 0, a[1], a[1] != 0, a[2], a[2] != 0, a[3], a[3] != 0);
}
