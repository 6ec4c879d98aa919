// The last-run report, the fatal halt and the process-level handlers. Everything a
// signal handler reaches here is async-signal-safe: the report is formatted by the
// allocation-free builder into a static buffer and written with open/write/rename.
#include "debug/crash/crash_report.h"
#include "debug/server/debug_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "debug/crash/freeze_heartbeat.h"
#include "debug/server/json_out.h"
#include "debug/server/neighbours.h"
#include "debug/commands/trace_hooks.h"
#include "platform/crash.h"
#include "platform/executable.h"
#include "platform/modules.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/dispatch/mixed_dispatch.h"
#include "runtime/memory/memory.h"
#include "runtime/services/neighbour_services.h"
#include "trace/control.h"
#include "trace/debug_host_view.h"
#include "runtime/diagnostics/dispatch_trace.h"

extern "C" {
// Null until a crash or a fatal halt gives its reason. Once set it makes on_exit leave the report
// alone, so the text it points at must stay valid to the end of the process.
const char* volatile g_psx_fatal_reason = nullptr;
}

using debug_json::Out;


namespace {

// Static, so that building a report needs neither the heap nor much stack. dump_report takes
// s_report_in_progress before it touches this buffer.
char s_report[kCrashReportBytes];
char s_scratch_sites[8192];
char s_scratch_stack_profile[24576];
char s_scratch_xprobe[1048576];
char s_scratch_ce_profile[49152];

// Holds the pointer, not a copy: strings given as the origin must live as long as the process.
std::atomic<const char*> s_exit_origin{"unknown"};
// Set by the first fatal halt; a later or nested one skips the report and goes straight to
// end_after_halt.
std::atomic<bool> s_halted{false};
std::atomic<int> s_report_in_progress{0};
std::atomic<bool> s_quit_requested{false};
// The reason of a halt raised on another thread, waiting for the emulation thread to pick it up in
// crash_trace_poll.
std::atomic<const char*> s_posted_halt{nullptr};
// Shared by end_after_halt and crash_trace_orderly_exit, so the shutdown routine is entered once
// whichever of them comes first.
std::atomic<bool> s_in_shutdown{false};
void (*s_shutdown)() = nullptr;
// Zero until the handlers are installed; while it is zero a fatal halt runs on whichever thread
// calls it.
uint64_t s_emulation_thread = 0;

// An empty string means that no folder has been chosen, and then no diagnostics file is written.
char s_folder[4096];
// Holds the "signal_N" text. It is static because g_psx_fatal_reason may go on pointing at it
// after on_crash has returned.
char s_abort_reason[64];

const char kBuild[] = "unknown (" __DATE__ " " __TIME__ ")";

// ---- members ----------------------------------------------------------------------

// One member line: indent, key, the value `write` puts, and the separator; the
// line stands only when it fitted whole (mark and commit).
template <typename Write>
void member(Out& o, const char* key, int indent, bool comma, Write write) {
    const size_t m = o.mark();
    for (int i = 0; i < indent; ++i) o.put(' ');
    o.key(key);
    write();
    o.str(comma ? ",\n" : "\n");
    o.commit(m);
}
void member_x8(Out& o, const char* key, uint32_t v, int indent, bool comma = true) {
    member(o, key, indent, comma, [&] { o.x8(v); });
}
void member_dec(Out& o, const char* key, uint64_t v, int indent, bool comma = true) {
    member(o, key, indent, comma, [&] { o.dec(v); });
}
void member_sdec(Out& o, const char* key, int64_t v, int indent, bool comma = true) {
    member(o, key, indent, comma, [&] { o.sdec(v); });
}
void member_xll(Out& o, const char* key, uint64_t v, int indent, bool comma = true) {
    member(o, key, indent, comma, [&] { o.xll(v); });
}
// The value goes between quotes as it is, so callers escape any text that can hold quotes,
// backslashes or control characters first.
void member_str(Out& o, const char* key, const char* escaped, int indent, bool comma = true) {
    member(o, key, indent, comma, [&] { o.qstr(escaped); });
}
// Opens a member of the report's top level, hence the fixed indent of two; the members inside are
// written with four.
void open_object(Out& o, const char* key) {
    const size_t m = o.mark();
    o.str("  ");
    o.key(key);
    o.str("{\n");
    o.commit(m);
}
void close_object(Out& o, bool comma = true) {
    const size_t m = o.mark();
    o.str(comma ? "  },\n" : "  }\n");
    o.commit(m);
}

// ---- guest memory peeks -----------------------------------------------------------

// Where `length` bytes at guest address `address` can be read: the source pointer
// and the number of bytes (0 when none).
uint32_t peek_source(uint32_t address, uint32_t length, const uint8_t** src) {
    *src = nullptr;
    // Dropping the top three bits folds the mirrored segments onto one physical address:
    // 0x80165000 and 0xA0165000 both become 0x00165000.
    const uint32_t phys = address & 0x1FFFFFFFu;
    if (phys >= 0x1F800000u && phys < 0x1F800400u) {
        const uint8_t* pad = memory_get_scratchpad_ptr();
        if (!pad) return 0;
        const uint32_t left = 0x1F800400u - phys;
        *src = pad + (phys - 0x1F800000u);
        // The length is cut at the end of the scratchpad. From 0x1F8003F0, a request for 64 bytes
        // gives 16.
        return length < left ? length : left;
    }
    uint32_t size = g_psx_ram_size;
    // The configured size is not trusted beyond the array that backs it, so a bad value cannot
    // lead the copy outside.
    if (size > PSX_RAM_STORAGE) size = PSX_RAM_STORAGE;
    if (phys < 0x800000u && size > 0) {
        // Addresses in the 8 MiB window wrap through the mask; with a mask of 0x1FFFFF, 0x365000
        // reads the same bytes as 0x165000. The size test below still applies, as the mask alone
        // need not match the limited size.
        const uint32_t offset = phys & g_psx_ram_mask;
        if (offset >= size) return 0;
        const uint32_t left = size - offset;
        *src = g_psx_ram + offset;
        return length < left ? length : left;
    }
    return 0;
}

// "len" is the number of bytes that could be read, not the number asked for. An unreadable address
// gives 0 and an empty "hex", so the object is valid in either case.
void peek_object(Out& o, uint32_t address, uint32_t length) {
    const uint8_t* src = nullptr;
    const uint32_t n = peek_source(address, length, &src);
    o.str("{\"addr\":");
    o.x8(address);
    o.str(",\"len\":");
    o.dec(n);
    o.str(",\"hex\":\"");
    for (uint32_t i = 0; i < n; ++i) o.hex(src[i], 2, true);
    o.put('"');
    o.put('}');
}

// The target of the jump two words before the return address; 0 when none.
uint32_t jump_target(const CPUState* cpu) {
    if (!cpu) return 0;
    const uint32_t ra = cpu->gpr[31];
    if (ra < 8) return 0;
    // On MIPS a call returns past its delay slot, so the call itself lies eight bytes before ra.
    // The test above keeps a small ra from wrapping round.
    const uint32_t at = (ra & ~3u) - 8;
    const uint8_t* src = nullptr;
    if (peek_source(at, 4, &src) != 4) return 0;
    // Guest words are little-endian; they are put together byte by byte, which needs no alignment
    // of the source.
    const uint32_t word = src[0] | (uint32_t)src[1] << 8 | (uint32_t)src[2] << 16 | (uint32_t)src[3] << 24;
    const uint32_t op = word >> 26;
    // Opcodes 2 and 3 are J and JAL. A call through a register carries no target in its word and
    // therefore gives 0.
    if (op != 2 && op != 3) return 0;
    // The low 26 bits are a word index within the current 256 MiB region. The word 0x0C004010 at
    // 0x80010000 has index 0x4010, which gives 0x80010040.
    return (at & 0xF0000000u) | ((word & 0x03FFFFFFu) << 2);
}

void ram_peeks(Out& o, const CPUState* cpu, bool scratchpad) {
    const uint32_t ra = cpu ? cpu->gpr[31] : 0, s0 = cpu ? cpu->gpr[16] : 0;
    o.str("\"ra\":");
    // Shows eight instructions before the return address and eight from it on; for ra 0x80010040
    // the peek starts at 0x80010020. Below 32 nothing is subtracted, so the start does not wrap.
    // With no CPU, ra counts as 0.
    peek_object(o, (ra & ~3u) - (ra >= 32 ? 32 : 0), 64);
    o.str(",\"s0\":");
    peek_object(o, (s0 & ~3u) - (s0 >= 16 ? 16 : 0), 48);
    o.str(",\"jal_target\":");
    const uint32_t target = jump_target(cpu);
    if (target) peek_object(o, target, 64);
    else o.str("{\"addr\":\"0x00000000\",\"len\":0,\"hex\":\"\"}");
    o.str(",\"overlay_80165000\":");
    peek_object(o, 0x80165000u, 64);
    if (scratchpad) {
        o.str(",\"scratchpad\":");
        peek_object(o, 0x1F800000u, 1024);
    }
}

// ---- the report's parts -----------------------------------------------------------

// One 8-byte slot of this thread's stack. The walks read slots of frames that have
// ended on purpose: no address-sanitizer check here.
__attribute__((no_sanitize_address)) uint64_t read_stack_slot(uintptr_t at) {
    return *reinterpret_cast<const volatile uint64_t*>(at);
}

void seh_part(Out& o, const PlatformCrashInfo& info) {
    PlatformCrashRegisters r;
    platform_crash_registers(info, &r);
    uintptr_t lo = 0, hi = 0;
    // The stack bounds are known for the thread that installed the handlers. For a crash on
    // another thread both bounds are reported as 0 and the stack scan stays empty.
    const bool own = platform_thread_id() == platform_crash_installer_thread() && platform_crash_installer_stack(&lo, &hi);
    open_object(o, "seh");
    {
        const size_t m = o.mark();
        o.str("    \"code\": \"0x");
        o.hex(static_cast<uint32_t>(info.signal), 8);
        o.str("\",\n");
        o.commit(m);
    }
    {
        const size_t m = o.mark();
        o.str("    \"address\": \"");
        o.hex(r.ip, 16);
        o.str("\",\n");
        o.commit(m);
    }
    if (info.sent) {
        // A signal sent by a process faulted nowhere: the sender stands in place of
        // the access kind and the fault address.
        member_dec(o, "sender_pid", static_cast<uint64_t>(info.sender_pid), 4);
        // The crashed run's own id beside it: a signal it raised itself names it
        // as the sender too.
        member_dec(o, "process_id", static_cast<uint64_t>(getpid()), 4);
    } else {
        member_str(o, "access", r.access == 0 ? "read" : r.access == 1 ? "write" : r.access == 2 ? "execute" : "?", 4);
        const size_t m = o.mark();
        o.str("    \"fault_addr\": \"0x");
        // When the kind of access is unknown (negative), the address is given as 0 rather than a
        // value that may mean nothing.
        o.hex(r.access >= 0 ? reinterpret_cast<uintptr_t>(info.fault_address) : 0, 16);
        o.str("\",\n");
        o.commit(m);
    }
    member_xll(o, "rip", r.ip, 4);
    member_xll(o, "rsp", r.sp, 4);
    member_xll(o, "stack_base", own ? hi : 0, 4);
    member_xll(o, "stack_limit", own ? lo : 0, 4);
    member_dec(o, "thread_id", platform_thread_id(), 4);
    {
        const size_t m = o.mark();
        o.str("    \"registers\": {\"rax\":");
        o.xll(r.rax);
        o.str(",\"rcx\":");
        o.xll(r.rcx);
        o.str(",\"rdx\":");
        o.xll(r.rdx);
        o.str(",\"r8\":");
        o.xll(r.r8);
        o.str(",\"r9\":");
        o.xll(r.r9);
        o.str("},\n");
        o.commit(m);
    }
    const PlatformModule* module = platform_module_at(r.ip);
    char path[520];
    debug_json::escape_text(module && module->path[0] ? module->path : "?", path, sizeof path, 518, false, false);
    member_str(o, "module", path, 4);
    {
        const size_t m = o.mark();
        o.str("    \"module_base\": \"");
        o.hex(module ? module->base : 0, 16);
        o.str("\",\n");
        o.commit(m);
    }
    // Instruction pointer minus load base, which stays the same between runs even when the system
    // loads the module elsewhere. It is 0 when no module holds the address.
    member_xll(o, "module_offset", module ? r.ip - module->base : 0, 4);
    {
        const size_t m = o.mark();
        o.str("    \"stack_scan\": [");
        o.commit(m);
    }
    // Up to 512 slots from the stack pointer, inside the thread's own stack only.
    int entries = 0;
    // Rounded down to a slot boundary, since read_stack_slot reads aligned eight-byte values.
    const uintptr_t start = r.sp & ~static_cast<uintptr_t>(7);
    // Covers at most 4096 bytes and stops after 24 entries. The values are candidates, not a
    // proven call chain: any word that looks like a code address is listed.
    for (int slot = 0; own && slot < 512 && entries < 24; ++slot) {
        const uintptr_t at = start + 8u * static_cast<uintptr_t>(slot);
        if (at < lo || at + 8 > hi) break;
        const uint64_t value = read_stack_slot(at);
        if (value < 0x10000 || !platform_address_in_code(value)) continue;
        const PlatformModule* owner = platform_module_at(value);
        if (!owner) continue;
        const char* name = owner->path;
        for (const char* p = owner->path; *p; ++p)
            if (*p == '/') name = p + 1;
        char escaped[520];
        debug_json::escape_text(name, escaped, sizeof escaped, 518, false, false);
        const size_t m = o.mark();
        if (entries) o.put(',');
        o.str("\n      {\"module\": \"");
        o.str(escaped);
        o.str("\", \"offset\": ");
        o.xll(value - owner->base);
        o.put('}');
        // An entry counts once it has fitted whole, so a rolled-back one leaves no comma for the
        // next.
        if (o.commit(m)) ++entries;
    }
    {
        const size_t m = o.mark();
        o.str("\n    ]\n");
        o.commit(m);
    }
    close_object(o);
}

void cpu_part(Out& o, const CPUState* cpu) {
    // A crash can come before the server has been given a CPU; the member is then null, and the
    // report keeps its shape.
    if (!cpu) {
        const size_t m = o.mark();
        o.str("  \"cpu\": null,\n");
        o.commit(m);
        return;
    }
    open_object(o, "cpu");
    member_x8(o, "pc", cpu->pc, 4);
    member_x8(o, "hi", cpu->hi, 4);
    member_x8(o, "lo", cpu->lo, 4);
    member_x8(o, "sr", cpu->cop0[PSX_COP0_SR], 4);
    member_x8(o, "cause", cpu->cop0[PSX_COP0_CAUSE], 4);
    member_x8(o, "epc", cpu->cop0[PSX_COP0_EPC], 4);
    member_dec(o, "iec", cpu->cop0[PSX_COP0_SR] & 1u, 4);
    // Bit 10 is the third interrupt mask bit of the status register. A status of 0x00000401 gives
    // "iec" 1 and "im2" 1.
    member_dec(o, "im2", (cpu->cop0[PSX_COP0_SR] >> 10) & 1u, 4);
    const size_t m = o.mark();
    o.str("    \"gpr\": [");
    for (int i = 0; i < 32; ++i) {
        if (i) o.put(',');
        o.x8(cpu->gpr[i]);
    }
    o.str("]\n");
    o.commit(m);
    close_object(o);
}

// Gathers the loader's state through its status and counter calls; null is passed for the results
// the report does not use.
void overlay_part(Out& o) {
    const uint32_t inprogress = overlay_port_loader_inprogress();
    const int frozen = overlay_port_loader_load_frozen();
    const int resim = debug_host_netplay_is_resimulating();
    int active = 0, registered = 0, regions = 0, found = 0;
    uint32_t last_crc = 0;
    overlay_port_loader_status(&active, &registered, &regions, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, &last_crc,
                              &found);
    const int valid = overlay_port_loader_registered_count();
    uint32_t loads = 0, invalidations = 0, revalidations = 0;
    uint64_t native = 0, interp = 0, stale = 0;
    overlay_port_loader_counters(&loads, &invalidations, nullptr, &native, &interp, &stale, nullptr, nullptr, nullptr,
                                nullptr, &revalidations);
    open_object(o, "overlay_loader");
    member_x8(o, "inprogress", inprogress, 4);
    member_sdec(o, "load_freeze", frozen, 4);
    member_sdec(o, "resimulating", resim, 4);
    // Derived here from the two values above: a load freeze or a netplay resimulation each turn it
    // to 0.
    member_sdec(o, "loads_allowed", (!frozen && !resim) ? 1 : 0, 4);
    member_sdec(o, "active", active, 4);
    member_sdec(o, "valid_count", valid, 4);
    member_sdec(o, "registered", registered, 4);
    member_sdec(o, "regions_checked", regions, 4);
    member_x8(o, "last_crc", last_crc, 4);
    member_sdec(o, "last_file_found", found, 4);
    member_dec(o, "loads", loads, 4);
    member_dec(o, "invalidations", invalidations, 4);
    member_dec(o, "revalidations", revalidations, 4);
    member_dec(o, "stale_blocked", stale, 4);
    member_dec(o, "disp_native", native, 4);
    member_dec(o, "disp_interp", interp, 4, false);
    close_object(o);
}

// The recently entered functions: the newest targets of the dispatcher's
// recent-dispatch ring, which it writes at every dispatch.
void recent_fn_part(Out& o) {
    // The counter is read once, so count and the slot numbers below agree even if it moves on.
    const uint64_t seq = g_disp_tail_seq;
    const uint32_t total = static_cast<uint32_t>(seq);
    const uint32_t count = seq < 64 ? total : 64;
    open_object(o, "recent_fn");
    member_dec(o, "total", total, 4);
    member_dec(o, "count", count, 4);
    const size_t m = o.mark();
    o.str("    \"addrs\": [");
    for (uint32_t i = 0; i < count; ++i) {
        if (i) o.put(',');
        // Oldest first: after 100 dispatches this walks the numbers 36 to 99, each taken modulo
        // the ring size.
        o.x8(g_disp_tail[(seq - count + i) % PSX_DISP_TAIL_SIZE].target);
    }
    o.str("]\n");
    o.commit(m);
    close_object(o);
}

// Another component's JSON value, inserted unchanged when its result is positive.
void inserted_member(Out& o, const char* key, const char* text, long long result) {
    // Zero or less means there is nothing usable. Callers also pass 0 for a text that filled its
    // buffer, because a cut-off value would make the whole report invalid JSON.
    if (result <= 0) return;
    const size_t m = o.mark();
    o.str("  ");
    o.key(key);
    o.str(text);
    o.str(",\n");
    o.commit(m);
}

// Whether the bytes before `value` look like a call instruction's end.
bool after_call(uintptr_t value) {
    // Looks back up to six bytes, so the caller must make sure that those bytes lie in readable
    // code.
    const auto* p = reinterpret_cast<const uint8_t*>(value);
    // E8 starts a five-byte relative call, so it stands five bytes before the return address.
    if (p[-5] == 0xE8) return true;
    // FF 15 starts a six-byte call through a memory operand relative to the instruction pointer.
    if (p[-6] == 0xFF && p[-5] == 0x15) return true;
    if (p[-3] == 0xFF && ((p[-2] & ~7u) == 0x10 || (p[-2] & ~7u) == 0xD0)) return true;
    if (p[-4] == 0xFF && (p[-3] & ~7u) == 0x50) return true;
    return false;
}

// Finds likely return addresses by scanning the stack instead of unwinding it, so it works without
// frame pointers or unwind tables. With crash info it starts at the faulting stack pointer,
// otherwise at its own frame. Words left from ended calls can appear as well.
void native_stack_part(Out& o, const PlatformCrashInfo* info) {
    const PlatformModule* main = platform_main_module();
    if (!main && !info) {  // no handlers installed (a library user): capture the table now
        platform_modules_capture();
        main = platform_main_module();
    }
    uintptr_t start, lo = 0, hi = 0;
    bool bounds;
    if (info) {
        PlatformCrashRegisters r;
        platform_crash_registers(*info, &r);
        start = r.sp;
        bounds = platform_thread_id() == platform_crash_installer_thread() && platform_crash_installer_stack(&lo, &hi);
    } else {
        volatile char marker = 0;
        start = reinterpret_cast<uintptr_t>(&marker);
        // On the thread that installed the handlers its bounds were taken then:
        // this may run in a signal handler, where asking again (the main
        // thread's bounds come from a file read with allocation) is not safe.
        bounds = platform_thread_id() == platform_crash_installer_thread()
                     ? platform_crash_installer_stack(&lo, &hi)
                     : platform_thread_stack_bounds(&lo, &hi);
    }
    start &= ~static_cast<uintptr_t>(7);
    const uintptr_t base = main ? main->base : 0;
    open_object(o, "native_stack");
    member_xll(o, "module_base", base, 4);
    member_xll(o, "text_lo_rva", main ? main->text_lo - base : 0, 4);
    member_xll(o, "text_hi_rva", main ? main->text_hi - base : 0, 4);
    // Holds the first 24 distinct addresses in the order they are met. Later new ones are missing
    // here but still count in the total and in the runs.
    struct Entry {
        uint32_t rva, n;
    } histogram[24];
    int distinct = 0, runs = 0, total = 0;
    uint32_t run_rva = 0;
    int run_n = 0;
    {
        const size_t m = o.mark();
        o.str("    \"frames\": [");
        o.commit(m);
    }
    // Writes the finished run of equal return addresses. Deep recursion thus shrinks to one item:
    // the addresses A, A, A, B give A with "n" 3 and B with "n" 1. After 256 runs nothing more is
    // written, though the scan goes on counting.
    auto emit_run = [&] {
        if (run_n == 0 || runs >= 256) return;
        const size_t m = o.mark();
        if (runs) o.put(',');
        o.str("{\"rva\":\"0x");
        o.hex(run_rva, 1);
        o.str("\",\"n\":");
        o.dec(static_cast<uint64_t>(run_n));
        o.put('}');
        if (o.commit(m)) ++runs;
    };
    // Only slots inside this thread's own stack are read.
    if (main && main->text_hi > main->text_lo && bounds && start >= lo && start < hi) {
        // The limit on matches bounds the work on a stack that runaway recursion has filled.
        for (uintptr_t at = start; at + 8 <= hi && total < 300000; at += 8) {
            const uint64_t value = read_stack_slot(at);
            // The margin of seven bytes at the low end keeps the bytes after_call looks back at
            // inside the program's text.
            if (value < main->text_lo + 7 || value >= main->text_hi || !after_call(value)) continue;
            const uint32_t rva = static_cast<uint32_t>(value - base);
            ++total;
            int k = 0;
            while (k < distinct && histogram[k].rva != rva) ++k;
            if (k < distinct) ++histogram[k].n;
            else if (distinct < 24) histogram[distinct++] = Entry{rva, 1};
            // Slots that hold no return address are skipped without ending a run, so equal
            // addresses join across the locals between them.
            if (run_n && rva == run_rva) {
                ++run_n;
            } else {
                emit_run();
                run_rva = rva;
                run_n = 1;
            }
        }
        // The last run has no successor to trigger its output, so it is written here; with no
        // match at all this does nothing.
        emit_run();
    }
    {
        const size_t m = o.mark();
        o.str("],\n");
        o.commit(m);
    }
    member_dec(o, "total_frames", static_cast<uint64_t>(total), 4);
    member_dec(o, "runs_emitted", static_cast<uint64_t>(runs), 4);
    const size_t m = o.mark();
    o.str("    \"histogram\": [");
    for (int i = 0; i < distinct; ++i) {
        if (i) o.put(',');
        o.str("{\"rva\":\"0x");
        o.hex(histogram[i].rva, 1);
        o.str("\",\"n\":");
        o.dec(histogram[i].n);
        o.put('}');
    }
    o.str("]\n");
    o.commit(m);
    close_object(o);
}

// Writes the closing sections. It leaves its last object, "dirty_block_tail", open on purpose:
// build_tail closes that and the report with one text, so a section added here must keep this in
// step.
void tails_part(Out& o) {
    open_object(o, "dispatch_tail");
    const uint64_t dispatch_total = crash_trace_dispatch_seq_get();
    member_dec(o, "total", dispatch_total, 4);
    member_dec(o, "count", 0, 4);
    {
        const size_t m = o.mark();
        o.str("    \"addrs\": []\n");
        o.commit(m);
    }
    close_object(o);

    const uint64_t unknown_total = crash_trace_unknown_seq_get();
    const uint64_t unknown_count = unknown_total < 50 ? unknown_total : 50;
    open_object(o, "unknown_dispatch_tail");
    member_dec(o, "total", unknown_total, 4);
    member_dec(o, "count", unknown_count, 4);
    {
        const size_t m = o.mark();
        o.str("    \"entries\": [");
        o.commit(m);
        bool first = true;
        for (uint64_t i = 0; i < unknown_count; ++i) {
            UnknownDispatchRecord r;
            // Records are asked for by their running number, oldest first: with 120 in total, the
            // numbers 70 to 119.
            crash_trace_unknown_get(&r, unknown_total - unknown_count + i);
            const size_t e = o.mark();
            if (!first) o.put(',');
            o.str("{\"seq\":");
            o.dec(r.seq);
            o.str(",\"addr\":");
            o.x8(r.addr);
            o.str(",\"phys\":");
            o.x8(r.phys);
            o.str(",\"ra\":");
            o.x8(r.ra);
            o.str(",\"a0\":");
            o.x8(r.a0);
            o.str(",\"a1\":");
            o.x8(r.a1);
            o.str(",\"frame\":");
            o.dec(r.frame);
            o.put('}');
            // The flag falls once an entry has been kept, so a rolled-back first entry does not
            // leave the list starting with a comma.
            if (o.commit(e)) first = false;
        }
        const size_t c = o.mark();
        o.str("]\n");
        o.commit(c);
    }
    close_object(o);

    open_object(o, "segment_misses");
    member_dec(o, "total", psx_segment_miss_total(), 4);
    member_dec(o, "unique", psx_segment_miss_unique(), 4);
    {
        u32 addrs[50], homes[50], kinds[50];
        u64 counts[50];
        const u32 n = psx_segment_miss_summary(addrs, homes, counts, kinds, 50);
        const size_t m = o.mark();
        o.str("    \"top\": [");
        o.commit(m);
        bool first = true;
        // The second test keeps the loop inside the arrays even if the summary reports more misses
        // than the 50 it was given room for.
        for (u32 i = 0; i < n && i < 50; ++i) {
            const size_t e = o.mark();
            if (!first) o.put(',');
            o.str("{\"pc\":");
            o.x8(addrs[i]);
            o.str(",\"home\":");
            o.x8(homes[i]);
            o.str(",\"count\":");
            o.dec(counts[i]);
            o.str(",\"kind\":");
            o.qstr(psx_segment_miss_kind_name(kinds[i]));
            o.put('}');
            if (o.commit(e)) first = false;
        }
        const size_t c = o.mark();
        o.str("]\n");
        o.commit(c);
    }
    close_object(o);

    const uint64_t block_total = g_dirty_ram_block_log_seq;
    open_object(o, "dirty_block_tail");
    member_dec(o, "total", block_total, 4);
    member_dec(o, "count", block_total ? 1 : 0, 4);
    {
        const size_t m = o.mark();
        o.str("    \"entries\": [");
        // This log holds a single record, the newest, so the list has one entry or none whatever
        // the total says.
        if (block_total) {
            const PsxDirtyBlockLogRecord& r = g_dirty_ram_block_log;
            o.str("{\"seq\":");
            o.dec(r.seq);
            o.str(",\"target\":");
            o.x8(r.target);
            o.str(",\"ra\":");
            o.x8(r.ra);
            o.str(",\"a0\":");
            o.x8(r.a0);
            o.str(",\"a1\":");
            o.x8(r.a1);
            o.str(",\"frame\":");
            o.dec(r.frame);
            o.put('}');
        }
        o.str("]\n");
        o.commit(m);
    }
}

// Escaped copies of the texts that build_head prints. Both callers keep one in static storage,
// which spares the stack on a crash.
struct ReportText {
    char reason[384];
    char autocompile[640];
    char origin[128];
    char unsupported[128];
    char timestamp[64];
};

// Writes everything up to the native stack and leaves the top-level object open. That lets
// dump_report end the same head in two ways, with a null stack or with the full tail. Every part
// ends in a comma for the same reason.
void build_head(Out& o, const char* reason, const PlatformCrashInfo* info, bool inserted, ReportText& t) {
    std::memset(t.timestamp, 0, sizeof t.timestamp);
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0 || !debug_json::utc_timestamp(now.tv_sec, t.timestamp, sizeof t.timestamp))
        t.timestamp[0] = '\0';
    const char* degraded = overlay_port_autocompile_degraded_reason();
    debug_json::escape_text(degraded, t.autocompile, sizeof t.autocompile, 638, true, true);
    // An empty reason becomes "(unknown)"; the ten bytes are its nine characters and the
    // terminator.
    if (debug_json::escape_text(reason, t.reason, sizeof t.reason, 382, false, false) == 0)
        std::memcpy(t.reason, "(unknown)", 10);
    debug_json::escape_text(s_exit_origin.load(), t.origin, sizeof t.origin, 126, false, false);
    const DirtyUnsupportedLatch& u = g_dirty_unsupported_latch;
    debug_json::escape_text(u.reason ? u.reason : "(none)", t.unsupported, sizeof t.unsupported, 126, false, false);

    o.str("{\n");
    o.commit(0);
    member_str(o, "reason", t.reason, 2);
    member_str(o, "exit_origin", t.origin, 2);
    member_sdec(o, "autocompile_degraded", degraded ? 1 : 0, 2);
    member_str(o, "autocompile_degraded_reason", t.autocompile, 2);
    member_str(o, "build", kBuild, 2);
    member_str(o, "timestamp", t.timestamp, 2);
    member_dec(o, "frame", debug_frame_count(), 2);
    member_sdec(o, "dispatch_depth", g_psx_dispatch_depth, 2);
    member_x8(o, "last_func_addr", g_debug_current_func_addr, 2);
    member_x8(o, "last_store_pc", g_debug_last_store_pc, 2);
    open_object(o, "interp_unsupported");
    member_dec(o, "midblock_count", g_dirty_ram_unsupported_midblock, 4);
    member_x8(o, "pc", u.pc, 4);
    member_x8(o, "insn", u.word, 4);
    member_str(o, "reason", t.unsupported, 4);
    member_x8(o, "block_entry", u.entry, 4);
    member_x8(o, "entry_ra", u.ra, 4);
    member_x8(o, "entry_sp", u.sp, 4);
    member_dec(o, "insns_into_block", static_cast<uint32_t>(u.insns), 4, false);
    close_object(o);
    // Present for fault signals alone, as dump_report gets no crash info for aborts, halts or a
    // normal exit.
    if (info) seh_part(o, *info);
    const CPUState* cpu = debug_cpu_ptr;
    cpu_part(o, cpu);
    {
        const size_t m = o.mark();
        o.str("  \"ram_peeks\": {");
        ram_peeks(o, cpu, true);
        o.str("},\n");
        o.commit(m);
    }
    overlay_part(o);
    member_x8(o, "recursion_func", g_psx_recursion_func, 2);
    recent_fn_part(o);
    if (inserted) {
        // Other components' texts (formatted with stdio): not from a signal handler.
        const size_t sites = dirty_ram_re954_json(s_scratch_sites, sizeof s_scratch_sites);
        if (sites > 0 && sites < sizeof s_scratch_sites) {
            const size_t m = o.mark();
            // Copied in without a key or a separator, so this text has to bring its own member
            // names and trailing comma.
            o.bytes(s_scratch_sites, sites);
            o.commit(m);
        }
        if (debug_host_has_stack_profile()) {
            const size_t n = debug_host_stack_profile_json(s_scratch_stack_profile, sizeof s_scratch_stack_profile);
            // A length that reaches the buffer size means the text was cut, and the member is then
            // left out.
            inserted_member(o, "stack_profile", s_scratch_stack_profile,
                            n < sizeof s_scratch_stack_profile ? static_cast<long long>(n) : 0);
        }
        const size_t x = dirty_ram_xprobe_json(s_scratch_xprobe, sizeof s_scratch_xprobe);
        inserted_member(o, "xprobe", s_scratch_xprobe, x < sizeof s_scratch_xprobe ? static_cast<long long>(x) : 0);
    }
    inserted_member(o, "ce_profile", s_scratch_ce_profile, ce_profile_json(s_scratch_ce_profile, sizeof s_scratch_ce_profile));
}

void build_tail(Out& o, const PlatformCrashInfo* info) {
    native_stack_part(o, info);
    tails_part(o);
    const size_t m = o.mark();
    // Closes "dirty_block_tail", which tails_part left open, and then the report itself.
    o.str("  }\n}\n");
    o.commit(m);
}

// Writes the report through the static buffer: first with "native_stack" null (so a
// complete file exists before the stack walk), then whole.
void dump_report(const char* reason, const PlatformCrashInfo* info, bool inserted) {
    int expected = 0;
    // Also covers a crash inside a dump: the nested call returns here instead of overwriting the
    // shared buffer under the first one.
    if (!s_report_in_progress.compare_exchange_strong(expected, 1)) return;  // the first dump's file stands
    static ReportText text;
    Out o(s_report, sizeof s_report);
    build_head(o, reason, info, inserted, text);
    // The end of the head, kept so that the short ending can be wiped and the real tail written in
    // its place.
    const size_t head = o.pos;
    {
        const size_t m = o.mark();
        o.str("  \"native_stack\": null\n}\n");
        // This first file matters because the stack walk reads raw memory and may crash itself;
        // the report would then still hold all but the last sections.
        if (o.commit(m)) diagnostics_write_file("psx_last_run_report.json", s_report, o.pos);
        o.pos = head;
        s_report[head] = '\0';
    }
    build_tail(o, info);
    diagnostics_write_file("psx_last_run_report.json", s_report, o.pos);
    // Released at the end, so a later dump may replace this file, for example when a trace dump is
    // followed by a fatal halt.
    s_report_in_progress.store(0);
}

void put_stderr(const char* text) {
    size_t n = std::strlen(text);
    while (n > 0) {
        // write may take part of the text, so the loop goes on from where it stopped; an error
        // ends it without a retry.
        const ssize_t w = write(2, text, n);
        if (w <= 0) return;
        text += w;
        n -= static_cast<size_t>(w);
    }
}

// ---- handlers -------------------------------------------------------------------

void on_crash(const PlatformCrashInfo& info) {
    // Faults carry registers worth reporting. Other signals, such as an abort, get a reason made
    // from their number: 6 gives "signal_6", with no "seh" section and a stack walk from the
    // current frame.
    const bool fault = info.signal == SIGSEGV || info.signal == SIGBUS || info.signal == SIGILL || info.signal == SIGFPE;
    const char* reason;
    if (fault) {
        reason = "seh";
    } else {
        Out o(s_abort_reason, sizeof s_abort_reason);
        o.str("signal_");
        o.dec(static_cast<uint64_t>(info.signal));
        reason = s_abort_reason;
    }
    // Passing false leaves out the texts that other components format with stdio, since this runs
    // in a signal handler.
    dump_report(reason, fault ? &info : nullptr, false);
    // An atomic store: the heartbeat thread reads the reason as it ticks.
    if (g_psx_fatal_reason == nullptr) __atomic_store_n(&g_psx_fatal_reason, reason, __ATOMIC_RELEASE);
    freeze_heartbeat_fatal_dump(reason);
}

void on_end_request(PlatformEndRequest request) {
    // The first request just raises a flag, which the emulation loop learns of through
    // crash_trace_poll. If the loop hangs, a second request ends the process from here.
    if (s_quit_requested.exchange(true)) platform_exit_now(1);  // a second request: at once
    s_exit_origin.store(request == PlatformEndRequest::interrupt   ? "signal_sigint"
                        : request == PlatformEndRequest::terminate ? "signal_sigterm"
                                                                   : "console_close");
}

void on_exit() {
    // An ordinary exit leaves a report too, with the reason "atexit". After a crash or halt the
    // earlier report is the useful one and is kept.
    if (g_psx_fatal_reason == nullptr) dump_report("atexit", nullptr, true);
}

// Does not return. With a listening debug server the process stays up and keeps answering queries;
// otherwise it shuts down with code 1.
[[noreturn]] void end_after_halt() {
    int listening = 0, port = 0;
    trace_server_status(&listening, &port, nullptr);
    if (listening) {
        std::fprintf(stderr,
                     "FATAL: %s \xE2\x80\x94 emulation halted; TCP debug server stays live on port %d for post-mortem "
                     "ring queries.\n",
                     g_psx_fatal_reason, port);
        std::fflush(stderr);
        for (;;) {
            // The emulation loop no longer runs, so the server has to be polled from here; the
            // pause of a millisecond keeps the wait from using a whole core.
            trace_poll();
            usleep(1000);
        }
    }
    // exchange tells the first entry from a nested one. If the shutdown routine itself halts, the
    // second entry finds the flag set and does not call the routine again.
    if (!s_in_shutdown.exchange(true)) {
        if (s_shutdown) s_shutdown();
        freeze_heartbeat_stop();
        std::fflush(stdout);
        std::fflush(stderr);
        std::exit(1);
    }
    // A fatal halt from inside the shutdown: end at once.
    std::fflush(stdout);
    std::fflush(stderr);
    platform_exit_now(1);
}

bool make_folder(const std::string& path) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        // Creates each leading part in turn: "/a/b" makes "/a" and then "/a/b". The test on i
        // skips the leading slash, and a part that already exists is accepted.
        if (i == path.size() || (path[i] == '/' && i > 0)) {
            partial = path.substr(0, i);
            if (mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    // A folder that existed before may still refuse new files, so write and search rights are
    // checked separately.
    return access(path.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

// ---- the diagnostics folder ---------------------------------------------------------

bool diagnostics_set_folder(const char* path) {
    // The stored folder changes after all checks have passed; a refused path leaves the previous
    // one in force.
    if (!path || !path[0] || std::strlen(path) >= sizeof s_folder) return false;
    if (!make_folder(path)) return false;
    char resolved[PATH_MAX];
    // The absolute form keeps later reports in the same place if the working directory changes. If
    // it cannot be resolved, the path is kept as given.
    const char* absolute = realpath(path, resolved) ? resolved : path;
    // Checked again because the resolved path can be longer than the one passed in.
    if (std::strlen(absolute) >= sizeof s_folder) return false;
    std::strcpy(s_folder, absolute);
    return true;
}

const char* diagnostics_folder() { return s_folder; }

// Joins folder and name into the caller's buffer. It returns false when no folder is set or the
// result does not fit, and the buffer must not be used then.
bool diagnostics_path(const char* name, char* out, size_t size) {
    if (!s_folder[0] || !name) return false;
    Out o(out, size);
    o.str(s_folder);
    o.put('/');
    o.str(name);
    return o.commit(0);
}

bool diagnostics_write_file(const char* name, const char* text, size_t length) {
    // The temporary name has 48 bytes more than the path, so the ".tmp" ending has room whenever
    // the path itself fitted.
    char path[4352], temp[4400];
    if (!diagnostics_path(name, path, sizeof path)) return false;
    Out t(temp, sizeof temp);
    t.str(path);
    t.str(".tmp");
    if (!t.commit(0)) return false;
    // Writes beside the target and renames afterwards. Being in the same folder lets rename
    // replace the old file in one step, so a reader finds the old text or the new one, not half of
    // either.
    const int fd = open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    while (length > 0) {
        const ssize_t w = write(fd, text, length);
        if (w <= 0) {
            ok = false;
            break;
        }
        text += w;
        length -= static_cast<size_t>(w);
    }
    // Some file systems report a failed write as late as close, so its result counts as well.
    if (close(fd) != 0) ok = false;
    if (!ok || rename(temp, path) != 0) {
        // The half-written temporary file is removed, and the previous file under the real name
        // stays untouched.
        unlink(temp);
        return false;
    }
    return true;
}

// ---- public entry points -----------------------------------------------------------

// The core's control table is filled as soon as the crash handling is part of the
// program, before any start-up: a trap that precedes it still writes its crash text.
[[maybe_unused]] const bool s_control_installed = (debug_control_install_crash(), true);

// Builds the same report in the caller's buffer and returns its length without writing a file. It
// does not take the guard dump_report uses, and its calls share one static text, so they must not
// overlap.
size_t crash_report_build(char* buf, size_t cap, const char* reason, const PlatformCrashInfo* info, bool inserted) {
    if (!buf || cap == 0) return 0;
    static ReportText text;
    Out o(buf, cap);
    build_head(o, reason, info, inserted, text);
    build_tail(o, info);
    return o.pos;
}

extern "C" void psx_crash_trace_dump(const char* tag, const char*) { dump_report(tag, nullptr, true); }

// Does not return. On the emulation thread it writes the report and ends in end_after_halt;
// another thread posts its reason and sleeps, which keeps the machine's state from being read
// while it still changes.
extern "C" void psx_fatal_halt(const char* reason) {
    if (s_emulation_thread != 0 && platform_thread_id() != s_emulation_thread) {
        // Another thread: the emulation thread takes the halt at its next polling point.
        const char* expected = nullptr;
        // The exchange succeeds while nothing is posted, so the first reason stays when several
        // threads halt.
        s_posted_halt.compare_exchange_strong(expected, reason ? reason : "(fatal)");
        // pause comes back after each handled signal, hence the loop.
        for (;;) pause();
    }
    if (!s_halted.exchange(true)) {
        // Set before the dump, so that the exit handler and the heartbeat already see a fatal end
        // whatever happens next.
        __atomic_store_n(&g_psx_fatal_reason, reason ? reason : "(fatal)", __ATOMIC_RELEASE);
        // The heartbeat's last record: the machine as the halt found it.
        freeze_heartbeat_publish();
        dump_report(g_psx_fatal_reason, nullptr, true);
        freeze_heartbeat_fatal_dump(g_psx_fatal_reason);
        std::fflush(stdout);
        std::fprintf(stderr, "FATAL: %s\n", g_psx_fatal_reason);
        char path[4352];
        if (diagnostics_path("psx_last_run_report.json", path, sizeof path))
            std::fprintf(stderr, "quillomar: crash report %s\n", path);
        std::fflush(stderr);
    }
    end_after_halt();
}

// Tries a folder beside the executable first and then the user's state folder, so an installation
// in a read-only place still gets its reports. Returns false when neither can be written.
bool diagnostics_choose_default_folder() {
    const std::string beside = platform_executable_dir(nullptr) + "/diagnostics";
    if (diagnostics_set_folder(beside.c_str())) return true;
    std::string state;
    // A relative XDG_STATE_HOME is ignored, as the XDG rules ask, and HOME is used instead.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/') state = xdg;
    else if (const char* home = std::getenv("HOME"); home && home[0]) state = std::string(home) + "/.local/state";
    return !state.empty() && diagnostics_set_folder((state + "/zendrel/diagnostics").c_str());
}

// Must run on the emulation thread, because its id is taken here and decides which halts are
// handled directly. The folder and the module table come before the crash handler, which relies on
// both.
void psx_crash_trace_install_handlers() {
    if (!diagnostics_choose_default_folder())
        put_stderr("quillomar: no writable diagnostics folder; crash reports are not written\n");
    s_emulation_thread = platform_thread_id();
    platform_modules_capture();
    platform_crash_install(on_crash);
    platform_end_requests_install(on_end_request);
    std::atexit(on_exit);
}

void psx_crash_trace_set_exit_origin(const char* origin) {
    if (origin) s_exit_origin.store(origin);
}
void crash_trace_set_exit_origin(const char* origin) { psx_crash_trace_set_exit_origin(origin); }
const char* crash_trace_exit_origin() { return s_exit_origin.load(); }

// Keeps one routine, the latest given; null means that the exits below have nothing extra to run.
void crash_trace_set_shutdown(void (*routine)()) { s_shutdown = routine; }

// The planned way out. Unlike end_after_halt it also shuts the debug server down and passes the
// caller's code on. A call made from inside a running shutdown skips all that and ends the process
// at once.
void crash_trace_orderly_exit(int code) {
    if (!s_in_shutdown.exchange(true)) {
        if (s_shutdown) s_shutdown();
        trace_server_shutdown();
        freeze_heartbeat_stop();
        std::fflush(stdout);
        std::fflush(stderr);
        std::exit(code);
    }
    std::fflush(stdout);
    std::fflush(stderr);
    platform_exit_now(code);
}

bool crash_trace_poll() {
    // The emulation thread has to call this regularly: it is where a halt posted by another thread
    // takes effect, and in that case the call does not return.
    if (const char* posted = s_posted_halt.load()) psx_fatal_halt(posted);
    return s_quit_requested.load();
}

bool crash_trace_quit_requested() { return s_quit_requested.load(); }
