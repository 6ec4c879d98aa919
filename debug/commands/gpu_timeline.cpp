// The read half of the GPU timeline (VBlanks, display and drawing-area changes,
// linked-list DMA walks, fills, presents and captures, time-stamped in one always-fed
// ring on the trace floor, trace/gpu_timeline.cpp), and the command that lists a
// range of frames.
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "debug/server/stamps_install.h"
#include "debug/server/commands.h"
#include "debug/server/neighbours.h"
#include "debug/commands/rings.h"
#include "runtime/cpu/cycles.h"

namespace {

// The records read here carry stamps: they are filled as the program starts.
[[maybe_unused]] const bool s_stamps_installed = (debug_stamps_install(), true);

constexpr size_t kReplyBuffer = 327936;

}  // namespace

void gpu_timeline_set_frozen(int frozen) { s_gpu_timeline_frozen.store(frozen != 0 ? 1 : 0); }

// The acquire load keeps slot reads that follow from moving ahead of the count.
uint64_t gpu_timeline_total() { return s_gpu_timeline_total.load(std::memory_order_acquire); }

// Refuses indexes not yet written and those more than a full ring behind: with
// kGpuTimelineCapacity + 5 records, 5 is the oldest accepted. A null out only tests.
int gpu_timeline_get(uint64_t n, GpuTimelineRecord* out) {
    const uint64_t total = gpu_timeline_total();
    if (n >= total || total - n > kGpuTimelineCapacity) return 0;
    const GpuTimelineSlot& s = s_gpu_timeline_ring[n & (kGpuTimelineCapacity - 1)];
    if (out) {
        out->cycle = s.cycle.load(std::memory_order_relaxed);
        out->frame = s.frame.load(std::memory_order_relaxed);
        out->a = s.a.load(std::memory_order_relaxed);
        out->b = s.b.load(std::memory_order_relaxed);
        out->kind = s.kind.load(std::memory_order_relaxed);
    }
    return 1;
}

const char* gpu_timeline_kind_name(int kind) {
    static const char* const names[] = {"vblank", "disp_start", "draw_area", "ll_start", "ll_end",
                                        "present", "present_skip", "disp_capture", "fill"};
    // Kinds start at 1, so 1 is vblank and 9 is fill. A new kind needs its name in matching
    // position and a higher bound here.
    return kind >= 1 && kind <= 9 ? names[kind - 1] : "?";
}

void cmd_gpu_timeline(int id, const char* line) {
    const uint64_t total = gpu_timeline_total();
    const uint64_t first = total > kGpuTimelineCapacity ? total - kGpuTimelineCapacity : 0;
    GpuTimelineRecord oldest{}, newest{};
    const bool any = total > 0 && gpu_timeline_get(first, &oldest) && gpu_timeline_get(total - 1, &newest);
    // Without arguments the newest eight frames are listed: newest 100 gives 93 to 100. An empty
    // ring gives 0 to 0.
    const long long to = json_get_int_or(line, "to", any ? newest.frame : 0);
    long long from = json_get_int_or(line, "from", to - 7);
    if (from < 0) from = 0;
    // As from has been raised to at least 0, a negative to is refused here too.
    if (to < from) return send_error(id, "to < from");
    char* buf = static_cast<char*>(std::malloc(kReplyBuffer));
    if (!buf) return send_error(id, "alloc failed");
    size_t n = static_cast<size_t>(std::snprintf(buf, kReplyBuffer, "{\"id\":%d,\"ok\":true,\"total\":%llu,\"frames\":[%u,%u],\"events\":[",
                                                 id, static_cast<unsigned long long>(total), any ? oldest.frame : 0u,
                                                 any ? newest.frame : 0u));
    uint32_t written = 0;
    for (uint64_t i = first; i < total; ++i) {
        // Past this check at least 129 bytes are free. The longest event takes 92 and the tail 21
        // with its terminator, so both fit; a longer event format needs a lower limit.
        if (written == 4096 || n > 327807) break;
        GpuTimelineRecord r;
        // The ring may move on during the walk, so a record held when total was read can be
        // refused now and is skipped.
        if (!gpu_timeline_get(i, &r)) continue;
        if (static_cast<long long>(r.frame) < from || static_cast<long long>(r.frame) > to) continue;
        // The first value is the record's ring number, which shows gaps left by the frame filter.
        n += static_cast<size_t>(std::snprintf(buf + n, kReplyBuffer - n, "%s[%llu,%llu,%u,\"%s\",%u,%u]",
                                               written ? "," : "", static_cast<unsigned long long>(i),
                                               static_cast<unsigned long long>(r.cycle), r.frame,
                                               gpu_timeline_kind_name(r.kind), r.a, r.b));
        ++written;
    }
    std::snprintf(buf + n, kReplyBuffer - n, "],\"truncated\":%s}", written == 4096 ? "true" : "false");
    debug_server_send_line(buf);
    std::free(buf);
}
