// Debug commands: savestate requests, the snapshot check, turbo, the removed run
// control, the dirty break and quit.
#include <cstring>

#include "debug/server/commands.h"
#include "debug/server/frame_services.h"
#include "debug/server/neighbours.h"
#include "runtime/irq/interrupts.h"
#include "trace/debug_host_view.h"
#include "mods/psx_mod.h"


namespace {
// The highest slot number, itself allowed: slots run from 0 to 11, twelve in all.
constexpr int kMaxSlot = 11;
}

// Checks slot, op and session state in that order and then files a request with the host. An ok
// reply means that the host accepted the request, not that the state has been written or loaded.
void cmd_savestate(int id, const char* line) {
    long long slot;
    // A negative slot is reported as missing; one above the limit gets the range message with its
    // number.
    if (!json_get_int(line, "slot", &slot) || slot < 0) return send_error(id, "missing slot");
    if (slot > kMaxSlot) {
        char text[64];
        std::snprintf(text, sizeof text, "slot %lld out of range (0..%d)", slot, kMaxSlot);
        return send_error(id, text);
    }
    char op[16];
    if (!json_get_str(line, "op", op, sizeof op)) return send_error(id, "missing op");
    // The comparison is exact and case-sensitive, so "Save" is refused. Past this check op is one
    // of two fixed words, which is why the reply can print it without escaping.
    const bool save = std::strcmp(op, "save") == 0, load = std::strcmp(op, "load") == 0;
    if (!save && !load) return send_error(id, "op must be save|load");
    // Netplay never runs in this program; a peer in a session could not be the host.
    if (debug_host_netplay_active()) return send_error(id, "savestate refused (netplay guest; host-only)");
    // Exactly one of the two requests runs, as save and load cannot both be true here.
    int ok = 0;
    if (save) ok = debug_host_savestate_request_save(static_cast<int>(slot));
    if (load) ok = debug_host_savestate_request_load(static_cast<int>(slot));
    if (!ok)
        return send_error(id, "savestate request refused (LLE run cannot load states; check slot / configuration / "
                              "netplay host)");
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"op\":\"%s\",\"slot\":%d}", id, op, static_cast<int>(slot));
}

// The host fills buf with bare JSON members, without surrounding braces, and the format places
// them after the comma.
void cmd_savestate_status(int id, const char*) {
    char buf[256] = "";
    debug_host_savestate_status_json(buf, sizeof buf);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,%s}", id, buf);
}

void cmd_snapshot_status(int id, const char*) {
    // Read once, so that the safe verdict and the printed pc refer to the same address.
    const u32 pc = psx_irq_resume_context_snapshot_pc();
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"callback_active\":%s,\"host_call_depth\":%u,\"site\":%d,\"pc\":\"0x%08X\","
        "\"safe\":%s}",
        id, (psx_mod_function_entry_active()) ? "true" : "false",
        psx_snapshot_host_call_depth(), static_cast<int>(psx_irq_resume_context_snapshot_site()), pc,
        psx_irq_resume_context_snapshot_safe_at(pc) ? "true" : "false");
}

void cmd_turbo(int id, const char* line) {
    long long v;
    // enabled is tried first; on is the fallback when enabled is absent or negative. For
    // {"enabled":-1,"on":1} v ends as 1. Zero is a valid value and turns turbo off.
    if (!(json_get_int(line, "enabled", &v) && v >= 0) && !(json_get_int(line, "on", &v) && v >= 0))
        return send_error(id, "missing enabled");
    debug_server_set_turbo(v != 0);
    // Reads the state back instead of echoing the request, so the reply shows what is in effect.
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"enabled\":%d}", id, debug_server_turbo_enabled());
}

void cmd_turbo_state(int id, const char*) {
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"enabled\":%d}", id, debug_server_turbo_enabled());
}

// Pause, continue, step and run_to_frame stay as commands that change nothing and answer with an
// error, so an older client learns what to use instead.
void cmd_pause(int id, const char*) {
    send_error(id, "pause is removed; query a ring buffer (fn_entry_tail, wtrace_dump, gpu_frame_dump, etc.) instead "
                   "of synthesizing a snapshot");
}
void cmd_continue(int id, const char*) { send_error(id, "continue is removed (pause is removed; nothing to resume)"); }
void cmd_step(int id, const char*) {
    send_error(id, "step is removed; query a ring buffer over the window of interest instead of advancing N frames "
                   "synchronously");
}
void cmd_run_to_frame(int id, const char*) {
    send_error(id, "run_to_frame is removed; use frame_range / read_frame_ram against the live frame ring buffer "
                   "instead");
}

// Arms the break on a range with lo below hi. Both fields are required hexadecimal values.
void cmd_dirty_break_range(int id, const char* line) {
    uint32_t lo, hi;
    if (!json_get_hex(line, "lo", &lo)) return send_error(id, "missing lo");
    if (!json_get_hex(line, "hi", &hi)) return send_error(id, "missing hi");
    // Equal bounds are refused as well as reversed ones: lo and hi both 0x80010000 give "invalid
    // range".
    if (hi <= lo) return send_error(id, "invalid range");
    DirtyBreak& d = dirty_break();
    d.lo = lo;
    d.hi = hi;
    // Drops the registers and frame kept from an earlier hit, so the state command does not show
    // them as belonging to the new range. active is set after this, once the record is ready.
    d.target = d.ra = d.a0 = d.a1 = d.a2 = d.a3 = d.sp = d.frame = 0;
    d.active = 1;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"active\":true,\"lo\":\"0x%08X\",\"hi\":\"0x%08X\"}", id, lo, hi);
}

void cmd_dirty_break_clear(int id, const char*) {
    // Clears just the flag; the range and the captured registers stay readable through the state
    // command.
    dirty_break().active = 0;
    send_ok(id);
}

// Reports the shared record without changing it. paused is a constant false, since the break
// records values and pausing is removed.
void cmd_dirty_break_state(int id, const char*) {
    const DirtyBreak& d = dirty_break();
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"active\":%s,\"lo\":\"0x%08X\",\"hi\":\"0x%08X\",\"hits\":%llu,"
                          "\"target\":\"0x%08X\",\"ra\":\"0x%08X\",\"a0\":\"0x%08X\",\"a1\":\"0x%08X\",\"a2\":\"0x%08X\","
                          "\"a3\":\"0x%08X\",\"sp\":\"0x%08X\",\"frame\":%u,\"paused\":false}",
                          id, d.active ? "true" : "false", d.lo, d.hi, static_cast<unsigned long long>(d.hits), d.target,
                          d.ra, d.a0, d.a1, d.a2, d.a3, d.sp, d.frame);
}

void cmd_quit(int id, const char*) {
    // The acknowledgement goes out before the quit request, so that shutdown does not overtake the
    // reply.
    send_ok(id);
    debug_server_request_quit();
}
