// The last-run report built from arbitrary text and machine state: an arbitrary
// reason, degraded-compile text, guest registers and RAM always give a report that
// stays inside its buffer and, when the buffer is large enough, parses as JSON.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "debug/crash/crash_report.h"
#include "debug/commands/trace_hooks.h"
#include "debug/json_value.h"  // tests/debug
#include "fuzz_common.h"
#include "runtime/memory/memory.h"
#include "trace/overlay_port.h"

namespace {

std::string g_degraded;
bool g_has_degraded = false;

struct Reader {
    const uint8_t* p;
    size_t n;
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= (uint32_t)byte() << (8 * i);
        return v;
    }
    uint8_t byte() {
        if (!n) return 0;
        --n;
        return *p++;
    }
    std::string text() {
        size_t len = byte();
        len |= (size_t)byte() << 8;
        if (len > n) len = n;
        std::string s(reinterpret_cast<const char*>(p), len);
        p += len;
        n -= len;
        return s;
    }
};

std::vector<std::vector<uint8_t>> seeds() {
    std::vector<std::vector<uint8_t>> out;
    auto add = [&](const std::string& reason, const std::string& degraded, uint32_t ra) {
        std::vector<uint8_t> s;
        s.push_back((uint8_t)reason.size());
        s.push_back((uint8_t)(reason.size() >> 8));
        s.insert(s.end(), reason.begin(), reason.end());
        s.push_back((uint8_t)degraded.size());
        s.push_back((uint8_t)(degraded.size() >> 8));
        s.insert(s.end(), degraded.begin(), degraded.end());
        s.push_back(1);  // with a CPU
        for (int i = 0; i < 32; ++i)
            for (int k = 0; k < 4; ++k) s.push_back((uint8_t)(((i == 31 ? ra : 0x80010000u + 4 * i)) >> (8 * k)));
        for (int i = 0; i < 64; ++i) s.push_back((uint8_t)(i * 7));
        out.push_back(s);
    };
    add("GPU GP0 unknown command 0xE7 (word 0xE7000000)", "", 0x80010008);
    add("quote \" backslash \\ break\n \xE2\x80\x94 \xFF", "tcc\nmissing", 4);
    add(std::string(500, 'x'), std::string(700, '\\'), 0x1F8003F8);
    return out;
}

}  // namespace

// The degraded-compile text in the overlay port's entry (the overlay runtime fills
// it in the whole machine).
namespace {
const char* degraded() { return g_has_degraded ? g_degraded.c_str() : nullptr; }
[[maybe_unused]] const bool s_degraded_filled = (g_overlay_port.autocompile_degraded_reason = degraded, true);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zendrel_fuzz::write_seeds_if_asked(seeds);
    static std::vector<char> full(kCrashReportBytes + 64);
    static CPUState cpu;
    Reader r{data, size};
    const std::string reason = r.text();
    g_degraded = r.text();
    g_has_degraded = !g_degraded.empty();
    const bool with_cpu = r.byte() & 1;
    for (int i = 0; i < 32; ++i) cpu.gpr[i] = r.u32();
    cpu.pc = cpu.gpr[1];
    cpu.cop0[12] = cpu.gpr[2];
    debug_server_set_cpu(with_cpu ? &cpu : nullptr);
    g_psx_ram_size = 2u << 20;
    g_psx_ram_mask = g_psx_ram_size - 1;
    // The rest lands in RAM where the peeks look: at ra, s0 and the jump word.
    const uint32_t spots[] = {cpu.gpr[31] - 8, cpu.gpr[31], cpu.gpr[16]};
    for (uint32_t at : spots) {
        for (size_t i = 0; i < 64 && i < r.n; ++i) g_psx_ram[(at + i) & g_psx_ram_mask] = r.p[i];
    }

    // A small buffer: the text stays inside it and ends in a zero.
    const size_t small_cap = 64 + (size % 4096);
    std::vector<char> small(small_cap + 16, '\x5A');
    const size_t n = crash_report_build(small.data(), small_cap, reason.c_str(), nullptr, false);
    if (n >= small_cap || small[n] != '\0') std::abort();
    for (size_t i = small_cap; i < small.size(); ++i)
        if (small[i] != '\x5A') std::abort();

    // The full buffer: valid JSON with the reason escaped.
    std::memset(full.data() + kCrashReportBytes, 0x5A, 64);
    const size_t m = crash_report_build(full.data(), kCrashReportBytes, reason.c_str(), nullptr, false);
    for (size_t i = kCrashReportBytes; i < full.size(); ++i)
        if (full[i] != '\x5A') std::abort();
    debug_test::Json j;
    std::string error;
    if (!debug_test::parse_json(std::string(full.data(), m), &j, &error)) std::abort();
    if (j["reason"].text.empty() || j["reason"].text.size() > 382) std::abort();
    return 0;
}
