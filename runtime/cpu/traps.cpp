// SYSCALL, fatal traps and unresolved targets.
#include "runtime/cpu/traps.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/dispatch/bios_registry.h"
#include "runtime/diagnostics/tty.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/services/neighbour_services.h"
#include "runtime/irq/interrupts.h"
#include "runtime/memory/memory.h"
#include "runtime/irq/threads.h"
#include "trace/control.h"

extern "C" {
// Set together with a zero ctx->pc to say why control was handed back: syscalls 1 and 2 store 3,
// and a zero or unresolved dispatch target stores 4.
int g_pc0_reason = 0;
// Counts the times the exception return sentinel is dispatched while no exception is in progress.
u64 g_sentinel_reach_traps = 0;
}

namespace {

u32 s_abnormal_target = 0;
// Null means that no abnormal stop is recorded. The target can't serve as that mark, because zero
// is itself a reported target.
const char* s_abnormal_kind = nullptr;
bool s_halt_seen = false;
u32 s_halt_value = 0;
u64 s_halt_console_total = 0;

// Only the first stop since the last clear is kept, so later follow-on stops don't hide the cause.
// The kind pointer is stored and not copied, so it must outlive the record; callers pass string
// literals.
void note_abnormal(u32 target, const char* kind) {
    if (s_abnormal_kind) return;
    s_abnormal_target = target;
    s_abnormal_kind = kind;
}

void appendf(std::string& out, size_t cap, const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n <= 0) return;
    // vsnprintf returns the length the full text would need, so a longer result is cut to the 511
    // characters that buf really holds.
    size_t len = (size_t)n < sizeof buf ? (size_t)n : sizeof buf - 1;
    // Trims the piece so that out never grows past cap: with cap 1023, 1000 characters stored and
    // 50 new ones, 23 are appended. Once out is full, further calls add nothing.
    if (out.size() + len > cap) len = cap > out.size() ? cap - out.size() : 0;
    out.append(buf, len);
}

// Sign-extends a MIPS immediate: 0xFFF0 becomes 0xFFFFFFF0, while 0x00A0 stays 0xA0.
inline u32 sext16(u32 v) { return (u32)(s32)(s16)(v & 0xFFFFu); }
inline u32 op_of(u32 w) { return w >> 26; }
inline u32 rs_of(u32 w) { return (w >> 21) & 31u; }
inline u32 rt_of(u32 w) { return (w >> 16) & 31u; }
inline bool is_jr(u32 w, u32 r) { return op_of(w) == 0 && (w & 0x3Fu) == 8 && rs_of(w) == r; }

// Decodes a short jump stub at target; on a match sets pc (and a load in the
// delay slot) and returns true.
bool resolve_jump_stub(CPUState* ctx, u32 target) {
    u32 w0 = ctx->read32(target), w1 = ctx->read32(target + 4), w2 = ctx->read32(target + 8);
    switch (op_of(w0)) {
    case 0:  // JR rs
        if ((w0 & 0x3Fu) != 8) return false;
        ctx->pc = ctx->gpr[rs_of(w0)];
        return true;
    case 2:  // J
        // The 26-bit field is a word index within the current 256 MB region: at target 0x80001000,
        // the word 0x08004000 gives 0x4000 << 2, so pc becomes 0x80010000.
        ctx->pc = (target & 0xF0000000u) | ((w0 & 0x3FFFFFFu) << 2);
        return true;
    case 9: {  // ADDIU r, zero, imm ; JR r [; ADDIU r2, zero, imm]
        u32 r = rt_of(w0);
        if (rs_of(w0) != 0 || !is_jr(w1, r)) return false;
        ctx->pc = sext16(w0);
        // The word after the JR is its delay slot, which runs before the jump lands, so its
        // constant load has to be applied here. A write to register zero is left out, as that
        // register must stay zero.
        if (op_of(w2) == 9 && rs_of(w2) == 0 && rt_of(w2) != 0) ctx->gpr[rt_of(w2)] = sext16(w2);
        return true;
    }
    case 15: {  // LUI r ; ORI/ADDIU r, r ; JR r  (or a switch table)
        u32 r = rt_of(w0);
        u32 op1 = op_of(w1);
        if ((op1 != 13 && op1 != 9) || rs_of(w1) != r || rt_of(w1) != r) return false;
        // ORI fills the low half, but ADDIU adds a signed value and can borrow from the high half.
        // With LUI 0x8002 and immediate 0xFFF0, ORI gives 0x8002FFF0 and ADDIU gives 0x8001FFF0.
        u32 base = op1 == 13 ? ((w0 << 16) | (w1 & 0xFFFFu)) : ((w0 << 16) + sext16(w1));
        if (is_jr(w2, r)) {
            ctx->pc = base;
            return true;
        }
        // Without a JR in third place, the words must match a switch sequence: scale the index by
        // 4, add the table base, load the entry and jump to it.
        u32 w3 = ctx->read32(target + 12), w4 = ctx->read32(target + 16);
        u32 w5 = ctx->read32(target + 20), w6 = ctx->read32(target + 24);
        if ((w2 & 0xFC0007FFu) != 0x80u) return false;  // SLL d, i, 2
        u32 d = (w2 >> 11) & 31u, i = rt_of(w2);
        // The mask drops the lowest function bit, so ADD (0x20) and ADDU (0x21) both match.
        if ((w3 & 0xFC0007FEu) != 0x20u || rs_of(w3) != r || ((w3 >> 11) & 31u) != r || rt_of(w3) != d)
            return false;  // ADD/ADDU r, r, d
        if ((w4 & 0xFFFF0000u) != (0x8C000000u | (r << 21) | (r << 16))) return false;  // LW r, x(r)
        // A NOP may sit between the load and the JR to fill the load delay slot.
        if (!(is_jr(w5, r) || (w5 == 0 && is_jr(w6, r)))) return false;
        // Each table entry is a 4-byte code address, so an index register holding 3 reads the word
        // at base + 12.
        ctx->pc = ctx->read32(base + 4u * ctx->gpr[i]);
        return true;
    }
    default:
        return false;
    }
}

[[noreturn]] void misaligned_target_report(CPUState* ctx, u32 target, u32 key) {
    const size_t cap = 16 * 1024 - 1;
    std::string r;
    appendf(r, cap,
            "DISPATCH FATAL: misaligned target 0x%08X\n  aligned form: 0x%08X\n  physical:     0x%08X\n"
            "  cpu->pc:      0x%08X\n  $ra:          0x%08X\n  $t9:          0x%08X\n  $v0:          0x%08X\n"
            "  $a0:          0x%08X\n  $a1:          0x%08X\n  $a2:          0x%08X\n  $a3:          0x%08X\n"
            "  COP0_EPC:     0x%08X\n  COP0_SR:      0x%08X\n  COP0_Cause:   0x%08X\n",
            target, target & ~3u, key, ctx->pc, ctx->gpr[31], ctx->gpr[25], ctx->gpr[2], ctx->gpr[4], ctx->gpr[5],
            ctx->gpr[6], ctx->gpr[7], ctx->cop0[PSX_COP0_EPC], ctx->cop0[PSX_COP0_SR], ctx->cop0[PSX_COP0_CAUSE]);
    u64 seq = crash_trace_dispatch_seq_get();
    u32 tail[32];
    int n = crash_trace_dispatch_ring_get(tail, 32);
    // The count is clamped to the size of tail, so the loop below can't read outside the array.
    if (n < 0) n = 0;
    if (n > 32) n = 32;
    appendf(r, cap, "\n  dispatch_tail (last %d of %llu):\n", n, (unsigned long long)seq);
    for (int i = 0; i < n; ++i) appendf(r, cap, "    [%3d] 0x%08X\n", i, tail[i]);
    // Both the raw and the aligned value are searched for, since a word in RAM may hold either
    // form of the bad pointer.
    const u32 forms[2] = {target, target & ~3u};
    for (u32 value : forms) {
        appendf(r, cap, "\n  RAM scan for 0x%08X:\n", value);
        int found = 0;
        // Looks at aligned words only and stops after 16 matches, which keeps a common value from
        // filling the report.
        for (u32 off = 0; off + 4 <= g_psx_ram_size && found < 16; off += 4) {
            // Guest memory is little-endian; building the word from bytes makes the result
            // independent of the host's byte order.
            u32 w = (u32)g_psx_ram[off] | ((u32)g_psx_ram[off + 1] << 8) | ((u32)g_psx_ram[off + 2] << 16) |
                    ((u32)g_psx_ram[off + 3] << 24);
            if (w == value) {
                appendf(r, cap, "    RAM[0x%08X] = 0x%08X\n", 0x80000000u | off, w);
                ++found;
            }
        }
        if (!found) appendf(r, cap, "    (not found in live PSX RAM)\n");
    }
    std::fputs(r.c_str(), stderr);
    std::fflush(stderr);
    trap_crash(r.c_str());
}

}  // namespace

// "psx_crash.txt" in the diagnostics folder (the control table's entry chooses the
// folder when the start-up has not), written through a temporary file and a rename.
void psx_write_crash_file(const char* text) {
    std::string body = text ? text : "";
    body += '\n';
    trace_diagnostics_file("psx_crash.txt", body.data(), body.size());
}

extern "C" {

int psx_fail_fast_unknown_dispatch(void) {
    // The environment is read once, on the first call. Fail-fast stays on unless the variable's
    // value starts with '0', so leaving it unset keeps it on.
    static const int on = [] {
        const char* v = std::getenv("PSX_FAIL_FAST_UNKNOWN_DISPATCH");
        return (v && v[0] == '0') ? 0 : 1;
    }();
    return on;
}

u32 psx_abnormal_stop_target(void) { return s_abnormal_target; }
const char* psx_abnormal_stop_kind(void) { return s_abnormal_kind; }
void psx_abnormal_stop_clear(void) {
    s_abnormal_target = 0;
    s_abnormal_kind = nullptr;
    s_halt_seen = false;
}

void psx_guest_halt_note(u32 value) {
    if (s_halt_seen) return;
    s_halt_seen = true;
    // Only the low byte is kept, so 0x1FF is reported as 0xFF. The first halt wins until
    // psx_abnormal_stop_clear.
    s_halt_value = value & 0xFFu;
    psx_guest_tty_snapshot(nullptr, 0, &s_halt_console_total);
}

int psx_guest_halt_seen(u32* value, u64* console_total) {
    if (!s_halt_seen) return 0;
    if (value) *value = s_halt_value;
    if (console_total) *console_total = s_halt_console_total;
    return 1;
}

// The crash file is written before the halt, so the text is on disk by then. Control must not come
// back from here: misaligned_target_report is declared noreturn and ends with this call.
void trap_crash(const char* text) {
    psx_write_crash_file(text);
    trace_fatal_halt(text);
}

// Register a0 selects the service. The two critical-section calls finish here and return 0 with pc
// zeroed; an unlisted number is raised as a guest exception and returns 1.
int psx_syscall(CPUState* ctx, u32 /*a*/) {
    u32& sr = ctx->cop0[PSX_COP0_SR];
    u32 a0 = ctx->gpr[4];
    switch (a0) {
    case 1:  // enter critical section
        // The old interrupt-enable bit must be copied to v0 before the next line clears it,
        // because it tells the guest whether interrupts were on.
        ctx->gpr[2] = sr & 1u;
        sr &= ~1u;
        ctx->pc = 0;
        g_pc0_reason = 3;
        return 0;
    case 2:  // leave critical section
        // Sets bit 0, the global interrupt enable, and bit 10, the mask bit for the hardware
        // interrupt line; interrupts need both.
        sr |= 0x401u;
        ctx->pc = 0;
        g_pc0_reason = 3;
        return 0;
    case 3:
        return psx_change_thread(ctx);
    default: {
        // 0x80000080 is the general exception vector. A zero word there means the guest has
        // installed no handler, so raising the exception would lead nowhere.
        if (ctx->read32(0x80000080u) == 0) {
            char msg[96];
            std::snprintf(msg, sizeof msg, "SYSCALL %u with no handler @ PC=0x%08X", a0, ctx->pc);
            trap_crash(msg);
        }
        // Taken as an interrupt is: the handler runs under the delivery's
        // escape point and the guest goes on where its return leaves pc.
        psx_exception_raise(ctx, 8, ctx->pc);
        return 1;
    }
    }
}

void psx_break(CPUState* /*ctx*/, u32 code, u32 pc) {
    char msg[64];
    std::snprintf(msg, sizeof msg, "BREAK @ PC=0x%08X, code=0x%05X", pc, code);
    trap_crash(msg);
}

void psx_arith_overflow(CPUState* ctx) {
    char msg[48];
    std::snprintf(msg, sizeof msg, "OVERFLOW @ PC=0x%08X", ctx->pc);
    trap_crash(msg);
}

void psx_unaligned_access(CPUState* ctx, u32 address, u32 pc) {
    const size_t cap = 1023;
    std::string r;
    appendf(r, cap,
            "ADEL: addr=0x%08X PC=0x%08X ra=0x%08X v0=0x%08X a0=0x%08X t9=0x%08X (hit #%d)\n"
            "  Callback table at 0x800DFEE0:",
            address, pc, ctx->gpr[31], ctx->gpr[2], ctx->gpr[4], ctx->gpr[25], 1);
    // Prints eleven words, 0x800DFEE0 to 0x800DFF08; the mask printed next is the word right after
    // them, at 0x800DFF0C.
    for (u32 i = 0; i <= 10; ++i) appendf(r, cap, " [%d]=0x%08X", (int)i, ctx->read32(0x800DFEE0u + 4 * i));
    appendf(r, cap, "\n  Mask=0x%08X s0=0x%08X s1=0x%08X s2=0x%08X", ctx->read32(0x800DFF0Cu), ctx->gpr[16],
            ctx->gpr[17], ctx->gpr[18]);
    trap_crash(r.c_str());
}

}  // extern "C"

namespace {

void unknown_dispatch(CPUState* ctx, u32 target, u32 key) {
    if (target == PSX_EXCEPTION_RETURN_SENTINEL) {
        if (psx_get_in_exception()) {
            // pc is cleared first because the jump leaves this function without reaching the code
            // below.
            ctx->pc = 0;
            psx_exception_longjmp();
        }
        ++g_sentinel_reach_traps;
    } else if (target == 0) {
        ctx->pc = 0;
        g_pc0_reason = 4;
        note_abnormal(0, "zero target");
        return;
    }
    // Ends with pc zero but leaves g_pc0_reason alone and records no abnormal stop, unlike the
    // other ways of giving up here.
    if (key == 0xE10u) {
        ctx->pc = 0;
        return;
    }
    // This has to come before the stub decoder, which reads whole instruction words at target. The
    // report does not return.
    if (target & 3u) misaligned_target_report(ctx, target, key);
    if (resolve_jump_stub(ctx, target)) return;
    // Recorded in both modes, before the choice between crashing and carrying on.
    psx_unknown_dispatch_record(target, key, ctx->gpr[31], ctx->gpr[4], ctx->gpr[5]);
    if (psx_fail_fast_unknown_dispatch()) {
        trace_crash_dump("fail_fast_unknown_dispatch", nullptr);
        char msg[512];
        std::snprintf(msg, sizeof msg,
                      "FAIL-FAST unknown dispatch: addr=0x%08X phys=0x%08X ra=0x%08X a0=0x%08X a1=0x%08X \xE2\x80\x94 "
                      "see psx_last_run_report.json\n(recompiler discovery gap: if addr is BIOS ROM, seed it \xE2\x80\x94 "
                      "recompiler/seeds/ \xE2\x80\x94 and regen; PSX_FAIL_FAST_UNKNOWN_DISPATCH=0 to survive-and-log "
                      "instead)\n",
                      target, key, ctx->gpr[31], ctx->gpr[4], ctx->gpr[5]);
        trap_crash(msg);
    }
    // With fail-fast off, the run survives: the caller sees pc zero with reason 4, and the first
    // such target stays readable through psx_abnormal_stop_target.
    ctx->pc = 0;
    g_pc0_reason = 4;
    note_abnormal(target, "unresolved target");
}

}  // namespace

extern "C" {

// Whatever runs here is no translated function of the row the dispatcher
// called: no kit state is carried into it or out of it.
void psx_unknown_dispatch(CPUState* ctx, u32 target, u32 key) {
    g_psx_kit_carry = 0;
    unknown_dispatch(ctx, target, key);
    g_psx_kit_left = 0;
}

}  // extern "C"
