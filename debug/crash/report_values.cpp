// What the crash report and the freeze heartbeat read of the rest of the
// diagnostics: the call-entry profile's text and the debug server's send-stall
// time and dropped clients. A unit of its own, so that the crash handling links
// without the server (the core's tests link it alone).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "debug/commands/trace_hooks.h"
#include "debug/server/neighbours.h"

// The server adds its send stalls here.
std::atomic<uint64_t> s_tcp_send_stall_ms{0};
uint64_t debug_server_get_tcp_stall_ms() { return s_tcp_send_stall_ms.load(std::memory_order_relaxed); }
uint32_t debug_server_get_tcp_drops() { return 0; }

int ce_profile_json(char* buffer, size_t size) {
    // The call-entry profile is not collected in this system: the text is fixed.
    static const char kText[] =
        "{\"cur_frame\":4294967295,\"cur_entries\":0,\"cur_max_kb\":0,\"trip\":{\"frame\":0,\"kb\":0,"
        "\"base\":\"0x0\",\"dealloc\":\"0x0\",\"sp\":\"0x0\"},\"frames\":[]}";
    if (!buffer || size < sizeof kText) return 0;
    std::memcpy(buffer, kText, sizeof kText);
    return static_cast<int>(sizeof kText - 1);
}
