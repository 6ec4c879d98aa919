// Debug server request lines: arbitrary text goes through the field readers, the
// command name lookup and every registered handler on a machine of every product
// library, with the diagnostics folder in the process's scratch folder. Every reply
// is one line ending in exactly one line feed (none for an empty request), and no
// file appears outside the diagnostics folder.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "debug/crash/crash_report.h"
#include "debug/server/debug_server.h"
#include "debug/server/frame_services.h"
#include "debug/commands/trace_hooks.h"
#include "fuzz_common.h"
#include "gpu/gpu_state.h"
#include "runtime/memory/memory.h"

namespace {

std::vector<const DebugCommand*> handled() {
    std::vector<const DebugCommand*> out;
    for (const DebugCommand* c = debug_server_commands(); c->name; ++c)
        if (c->handler) out.push_back(c);
    return out;
}

// One request per registered command, with fields that reach its main path.
std::vector<std::vector<uint8_t>> seeds() {
    std::vector<std::vector<uint8_t>> out;
    const std::vector<const DebugCommand*> cmds = handled();
    for (size_t i = 0; i < cmds.size(); ++i) {
        const std::string line = std::string(1, (char)i) + "\"id\":7,\"addr\":\"80010000\",\"len\":8,\"frame\":1,"
                                 "\"start\":0,\"end\":3,\"slot\":1,\"op\":\"save\",\"lo\":\"80010000\",\"hi\":\"80020000\","
                                 "\"val\":\"0x1F\",\"path\":\"seed.png\",\"y\":16,\"enabled\":1}";
        out.emplace_back(line.begin(), line.end());
    }
    return out;
}

// The request's command name (the "cmd" member, or the bare first word).
std::string command_name(const char* request) {
    char name[64] = "";
    if (!json_get_str(request, "cmd", name, sizeof name)) {
        size_t n = 0;
        while (request[n] && request[n] != ' ' && request[n] != '\r' && n + 1 < sizeof name) ++n;
        std::memcpy(name, request, n);
        name[n] = '\0';
    }
    return name;
}

// Commands whose reply is sent as several lines that together form one object.
bool several_lines(const char* request) {
    static const char* const names[] = {
        "rtrace_ranges",  "cyc_watch_dump",      "pc_probe_dump",   "card_handoff",        "card_txn_dump",
        "xprobe",         "cdrom_timing_dump",   "sio_arm_audit",   "sio_trace",           "sio_trace_window",
        "sio_pc_trace",   "sio_pc_window",       "sio_ctrl_reg_trace", "sio_ctrl_reg_window", "sio_irq_dump",
        "sio_irq_window", "probe_trace",         "evcb_snapshot",   "evcb_walk_dump",      "imask_trace",
        "openxr_views"};
    const std::string name = command_name(request);
    for (const char* c : names)
        if (name == c) return true;
    return false;
}

void check_reply(const char* request, const char* reply, size_t length) {
    if (std::strlen(reply) != length) std::abort();
    if (!request[0]) {
        if (length != 0) std::abort();
        return;
    }
    // The one command that answers nothing: the connection closes without data.
    if (command_name(request) == "synth_recurse") {
        if (length != 0) std::abort();
        return;
    }
    if (length == 0 || reply[length - 1] != '\n') std::abort();
    if (several_lines(request)) {
        // Every line ends with exactly one line feed: no empty line.
        if (reply[0] == '\n' || std::strstr(reply, "\n\n")) std::abort();
        return;
    }
    if (std::memchr(reply, '\n', length - 1)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zendrel_fuzz::write_seeds_if_asked(seeds);
    static const std::vector<const DebugCommand*> cmds = handled();
    static CPUState cpu;
    static const bool ready = [] {
        g_psx_ram_size = 2u << 20;
        g_psx_ram_mask = g_psx_ram_size - 1;
        diagnostics_set_folder(zendrel_fuzz::scratch_dir().c_str());
        debug_server_set_cpu(&cpu);
        frame_history_allocate();
        gpu_init();
        gpu_write_gp1(0x08000001);
        gpu_write_gp1(0x03000000);
        return true;
    }();
    (void)ready;
    if (size > kDebugRequestBytes - 64) size = kDebugRequestBytes - 64;
    // The text as a request line (cut at its first NUL or line feed, as the reader does).
    std::string line(reinterpret_cast<const char*>(data), size);
    line = line.substr(0, line.find_first_of(std::string("\0\n", 2)));
    size_t n = 0;
    const char* reply = debug_server_run_line(line.c_str(), &n);
    check_reply(line.c_str(), reply, n);
    // The first byte picks a registered command; the rest are its fields.
    if (size > 0 && !cmds.empty()) {
        std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
        rest = rest.substr(0, rest.find_first_of(std::string("\0\n", 2)));
        const std::string req = std::string("{\"cmd\":\"") + cmds[data[0] % cmds.size()]->name + "\"," + rest;
        reply = debug_server_run_line(req.c_str(), &n);
        check_reply(req.c_str(), reply, n);
    }
    for (int i = 0; i < 4; ++i) debug_server_record_frame();
    return 0;
}
