// The run's end when the guest stopped where a program never stops: its code
// returned to address 0, or the BIOS wrote its stop byte before looping for
// ever after a fatal report (a kernel call without a routine, an exception no
// handler took). Both end alike: psx_crash.txt with the reason and what the
// guest's console showed last, the run report and "FATAL:" line of the fatal
// halt, the "Game Stopped" box of a windowed run, exit code 1.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "host/startup/startup.h"
#include "runtime/cpu/cpu_state.h"
#include "runtime/cpu/traps.h"
#include "runtime/diagnostics/tty.h"
#include "runtime/dispatch/dispatch.h"
#include "trace/control.h"

namespace {

constexpr size_t kConsoleLines = 16;  // of the guest's console, into the crash file

// The guest's console lines written before the console's running total was
// `upto` (the last ones, at most kConsoleLines).
std::vector<std::string> console_lines_before(u64 upto) {
    std::vector<char> buf(8192);
    u64 now = 0;
    size_t n = psx_guest_tty_snapshot(buf.data(), buf.size(), &now);
    const u64 later = now > upto ? now - upto : 0;
    n = later < n ? n - (size_t)later : 0;
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < n; ++i) {
        if (buf[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (buf[i] != '\r') {
            line += buf[i];
        }
    }
    if (!line.empty()) lines.push_back(line);
    // The first line may be cut by the snapshot's start.
    if (n == buf.size() && !lines.empty()) lines.erase(lines.begin());
    if (lines.size() > kConsoleLines) lines.erase(lines.begin(), lines.end() - (long)kConsoleLines);
    return lines;
}

// A register line of a report: pairs of a short lower-case name and a hex value.
bool register_line(const std::string& line, std::vector<std::pair<std::string, u32>>* pairs) {
    std::istringstream in(line);
    std::string name, value;
    int count = 0;
    while (in >> name) {
        if (!(in >> value) || name.size() > 8) return false;
        for (char c : name)
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
        char* end = nullptr;
        const unsigned long v = std::strtoul(value.c_str(), &end, 16);
        if (value.empty() || *end != '\0') return false;
        if (pairs) pairs->emplace_back(name, (u32)v);
        ++count;
    }
    return count > 0;
}

// What the saved cause says of an exception that no handler took (nothing
// for an interrupt or a system call, which a kernel call may leave there).
std::string exception_text(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::vector<std::pair<std::string, u32>> pairs;
        if (!register_line(line, &pairs)) continue;
        u32 epc = 0, cause = 0, bad = 0;
        bool has_cause = false;
        for (const auto& [name, v] : pairs) {
            if (name == "epc") epc = v;
            else if (name == "cause") cause = v, has_cause = true;
            else if (name == "badvaddr") bad = v;
        }
        if (!has_cause) continue;
        char text[160];
        switch ((cause >> 2) & 31u) {
        case 4:
            std::snprintf(text, sizeof text, "misaligned load or fetch at 0x%08X (address 0x%08X)", epc, bad);
            return text;
        case 5:
            std::snprintf(text, sizeof text, "misaligned store at 0x%08X (address 0x%08X)", epc, bad);
            return text;
        case 6:
        case 7: std::snprintf(text, sizeof text, "bus error at 0x%08X", epc); return text;
        case 9: std::snprintf(text, sizeof text, "break at 0x%08X", epc); return text;
        case 10: std::snprintf(text, sizeof text, "reserved instruction at 0x%08X", epc); return text;
        case 11: std::snprintf(text, sizeof text, "coprocessor unusable at 0x%08X", epc); return text;
        case 12: std::snprintf(text, sizeof text, "arithmetic overflow at 0x%08X", epc); return text;
        default: return {};
        }
    }
    return {};
}

}  // namespace

void end_run_as_guest_stop(const std::string& reason, const std::string& details) {
    const std::string text = details.empty() ? reason : reason + "\n\n" + details;
    psx_write_crash_file(text.c_str());
    static std::string kept;  // the halt keeps the reason's text
    kept = reason;
    trace_fatal_halt(kept.c_str());
}

void end_run_if_guest_halted() {
    u32 value = 0;
    u64 total = 0;
    if (!psx_guest_halt_seen(&value, &total)) return;
    const std::vector<std::string> lines = console_lines_before(total);
    // The report's opening line: the last one before the stop that is not a
    // register line and not the closing "system halted".
    std::string opening;
    for (size_t i = lines.size(); i-- > 0;) {
        if (lines[i].empty() || lines[i] == "system halted" || register_line(lines[i], nullptr)) continue;
        opening = lines[i];
        break;
    }
    char head[96];
    std::snprintf(head, sizeof head, "guest halted (BIOS stop byte 0x%02X)", value);
    std::string reason = head;
    reason += opening.empty() ? std::string(" with no report on its console") : ": " + opening;
    const std::string exception = exception_text(lines);
    if (!exception.empty()) reason += "; an exception no handler took: " + exception;
    std::string details = "The guest's console before the stop:";
    for (const std::string& l : lines) details += "\n  " + l;
    end_run_as_guest_stop(reason, details);
}

void end_run_if_guest_returned_to_zero(const CPUState* ctx) {
    if (!psx_scheduler_guest_returned_to_zero()) return;
    char reason[160];
    std::snprintf(reason, sizeof reason, "guest went to address 0 (ra=0x%08X, sp=0x%08X), where a program never ends",
                  ctx->gpr[31], ctx->gpr[29]);
    end_run_as_guest_stop(reason, "The exit trace is psx_cps_exit_trace.json in the working folder.");
}
