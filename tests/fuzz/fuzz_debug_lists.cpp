// The diagnostics' list parsers on arbitrary text: the parity watch list of
// PSX_PARITY_WATCH, the trace range list, the pc-probe list, the cross-mode probe's
// target list, and the range and PC fields of the arm commands. Every parser keeps
// to its bounds: at most six watches, ranges within the maximum with masked bounds,
// at most 16 distinct nonzero physical probes, at most 32 watched targets.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "debug/crash/crash_report.h"
#include "debug/server/debug_server.h"
#include "debug/server/server_switches.h"
#include "fuzz_common.h"
#include "host/startup/guest_entry.h"
#include "runtime/diagnostics/dispatch_trace.h"

namespace {

std::vector<std::vector<uint8_t>> seeds() {
    const char* texts[] = {
        "0x801FEB78,0x8006D9AC,0x800CD3F8,0x800CD3FC,0x800CD404,0x800200F4",
        ",,0x10,,020,5,6,7,8",
        "0x100, 0x200; 0x300 ,0x400",
        "0x80012340,0x12340 0xA0012340\t0\n0x80012344",
        "1F801800-1F801804, 0x1F801070-0x1F801078",
        "-1,2;3,-4",
    };
    std::vector<std::vector<uint8_t>> out;
    for (const char* t : texts) out.emplace_back(t, t + std::strlen(t));
    return out;
}

void check(bool ok) {
    if (!ok) std::abort();
}

// A JSON string field holding the text, with quotes and backslashes left out.
std::string field_text(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) out += c;
    return out.substr(0, 600);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zendrel_fuzz::write_seeds_if_asked(seeds);
    static const bool ready = [] {
        diagnostics_set_folder(zendrel_fuzz::scratch_dir().c_str());
        return true;
    }();
    (void)ready;
    if (size > 4096) size = 4096;
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));

    uint32_t watch[6] = {};
    const int watches = parse_parity_watch(text.c_str(), watch);
    check(watches >= 0 && watches <= 6);

    uint32_t pairs[8][2];
    const int ranges = psx_debug_parse_trace_ranges(text.c_str(), pairs, 8);
    check(ranges >= -2 && ranges <= 8);
    for (int i = 0; i < ranges; ++i) check(pairs[i][0] <= 0x1FFFFFFFu && pairs[i][1] <= 0x1FFFFFFFu && pairs[i][1] > pairs[i][0]);

    ServerSwitchState& sw = server_switches();
    sw.pc_probe_n = 0;
    pc_probe_parse_list(text.c_str());
    check(sw.pc_probe_n >= 0 && sw.pc_probe_n <= kPcProbeMax);
    std::set<uint32_t> seen;
    for (int i = 0; i < sw.pc_probe_n; ++i) {
        check(sw.pc_probe[i].pc != 0 && sw.pc_probe[i].pc <= 0x1FFFFFFFu);
        check(seen.insert(sw.pc_probe[i].pc).second);
    }

    dirty_ram_xprobe_watch_set(text.c_str());
    check(dirty_ram_xprobe_watch_count() <= 32);

    // The same text in the arm commands' range and PC fields.
    const std::string f = field_text(text);
    const std::string requests[] = {
        "{\"cmd\":\"pc_probe_arm\",\"id\":1,\"pcs\":\"" + f + "\"}",
        "{\"cmd\":\"xprobe_watch\",\"id\":1,\"targets\":\"" + f + "\"}",
        "{\"cmd\":\"wtrace_arm\",\"id\":1,\"lo\":\"" + f + "\",\"hi\":\"" + f + "\"}",
        "{\"cmd\":\"rtrace_arm\",\"id\":1,\"lo\":\"" + f + "\",\"hi\":\"" + f + "\"}",
        "{\"cmd\":\"cyc_watch\",\"id\":1,\"pc\":\"" + f + "\",\"end\":\"" + f + "\"}",
        "{\"cmd\":\"devtrace_dump\",\"id\":1,\"count\":3,\"cyc_lo\":\"" + f + "\",\"cyc_hi\":\"" + f + "\"}",
    };
    for (const std::string& r : requests) {
        size_t n = 0;
        const char* reply = debug_server_run_line(r.c_str(), &n);
        check(n > 0 && reply[n - 1] == '\n');
    }
    check(sw.pc_probe_n <= kPcProbeMax);
    // Keep the range tables from filling for good: later inputs reach the append path.
    debug_server_run_line("{\"cmd\":\"wtrace_disarm_all\",\"id\":1}", nullptr);
    return 0;
}
