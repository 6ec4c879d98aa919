// Debug commands over the overlay runtime: the loader's status and counters, the
// candidates, the native-call ring, interrupt suppression, the shadow diff, the
// function-pointer log, the native blocklist, the dispatch-choice probe, the capture
// store, the background compile and a rescan, plus the dump of modified RAM runs. A
// client names only bare files and one bare folder inside the diagnostics folder; what
// loads or compiles is only what the loader's and the provider's own checks accept.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "debug/server/commands.h"
#include "debug/crash/crash_report.h"
#include "debug/server/json_out.h"
#include "debug/server/neighbours.h"
#include "runtime/cpu/cycles.h"
#include "runtime/memory/memory.h"
#include "overlay/overlay_capture.h"
#include "overlay/overlay_loader.h"
#include "platform/checksum.h"
#include "runtime/cpu/cpu_step.h"
#include "runtime/dispatch/dirty_ram.h"

namespace {

// Turns the overlay loader's state into JSON replies and passes switch settings on to it. The
// loader, the capture store and the code provider own that state; what is kept here between calls
// is four text buffers. A status handler zeroes its locals, lets a getter fill them through
// pointers, appends them to one string with addf and sends the string once. Text the loader has
// already formatted as JSON is embedded unchanged, while plain text goes through escape. The two
// commands that write files to a folder chosen here check the client's name first, before any path
// is built from it.
void addf(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
void addf(std::string& s, const char* format, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    // vsnprintf returns the length the full text would have had, which can be more than the buffer
    // holds.
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    // A piece of 1500 characters is cut to the 1023 that fit, and a formatting error adds nothing.
    // A cut would break the JSON, so callers append text of greater length with += and keep each
    // format short.
    if (n > 0) s.append(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

unsigned long long ull(uint64_t v) { return static_cast<unsigned long long>(v); }

std::string escape(const char* text, size_t limit) { return debug_json::escape_control_hex(text, limit); }

// A text the loader writes into a buffer that lives for the run, embedded as it is
// (an empty text embeds as an empty array).
void send_loader_text(int id, const char* key, int (*dump)(char*, size_t), std::vector<char>& buf, size_t size) {
    // The buffer is allocated at the first call and reused after that, so size has an effect just
    // once for each buffer. If the allocation fails it stays empty and the next call tries again.
    if (buf.empty()) {
        try {
            buf.assign(size, '\0');
        } catch (...) {
            return send_error(id, "oom");
        }
    }
    // Clears the text of the previous call, so that a dump that writes nothing gives an empty
    // array and not old data.
    buf[0] = '\0';
    dump(buf.data(), buf.size());
    // Ends the text even if the dump filled the buffer to its last byte.
    buf.back() = '\0';
    std::string s;
    try {
        // The text is not escaped or checked, so the dump function has to produce one complete
        // JSON value.
        s = "{\"id\":" + std::to_string(id) + ",\"ok\":true,\"" + key + "\":" + (buf[0] ? buf.data() : "[]") + "}";
    } catch (...) {
        return send_error(id, "oom");
    }
    debug_server_send_line(s.c_str());
}

// One buffer for each command that embeds loader text. They are shared by successive calls, so two
// calls of the same command must not overlap.
std::vector<char> s_candidates, s_native_ring, s_shadow, s_shadow_detail;

// Writes bytes to path through a temporary file and a rename.
bool write_file(const std::string& path, const uint8_t* data, size_t size) {
    // The temporary file lies beside its target, which keeps the rename within one folder. Under
    // the final name a reader finds the earlier file or the complete new one, but no half-written
    // one.
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    // The order of the tests counts. fclose comes first, so the handle is closed even after a
    // short write, and it can itself report data that did not reach the disk. The rename runs only
    // when both went well; otherwise the temporary file is removed.
    if (std::fclose(f) != 0 || !ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

void cmd_overlay_dump(int id, const char* line) {
    char text[32];
    // The scan starts at this RAM offset unless the client gives another. Base 0 in strtoull
    // accepts hexadecimal with 0x, octal with a leading 0, and decimal.
    uint64_t lo = 0x98000;
    if (json_get_str(line, "lo", text, sizeof text) && text[0]) lo = std::strtoull(text, nullptr, 0);
    char dir[512];
    if (!json_get_str(line, "dir", dir, sizeof dir)) std::snprintf(dir, sizeof dir, "%s", "overlays");
    // One bare folder inside the diagnostics folder, created there and nowhere else.
    if (!debug_bare_name_ok(dir)) return send_error(id, kBareNameError);
    const char* root = diagnostics_folder();
    const std::string folder = std::string(root ? root : ".") + "/" + dir;
    // A bitmap word covers 32 pages of 4096 bytes. The limit of 64 words gives at most 2048 pages,
    // or 8 MiB.
    const uint32_t pages = 32u * (std::min<u32>(dirty_ram_get_bitmap_word_count(), 64));
    const uint8_t* ram = memory_get_ram_ptr();
    // Page 0x98, which is 152, is bit 24 of word 4.
    auto modified = [&](uint32_t page) {
        return ((dirty_ram_get_bitmap_word(page / 32) >> (page % 32)) & 1u);
    };
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true,\"regions\":[";
    bool made = false, first = true;  // the folder is made at the first run
    // Rounds down to a page start: 0x98000 and 0x98FFF both begin at page 0x98.
    uint64_t page = lo >> 12;
    // The length is tested before each run, so the reply can pass 65000 characters by one entry.
    // Runs after that point are neither written nor listed.
    while (page < pages && s.size() < 65000) {
        if (!modified(static_cast<uint32_t>(page))) {
            ++page;
            continue;
        }
        // Neighbouring modified pages are joined into one region. Pages 0x98 to 0x9A give offset
        // 0x98000 and size 0x3000, and page is left at 0x9B for the next round.
        const uint64_t start = page;
        while (page < pages && modified(static_cast<uint32_t>(page))) ++page;
        const size_t offset = static_cast<size_t>(start) * 4096, size = static_cast<size_t>(page - start) * 4096;
        // A null RAM pointer, or a run that reaches past the RAM storage, ends the scan; the
        // regions found before it are still sent.
        if (!ram || offset + size > PSX_RAM_STORAGE) break;
        const uint32_t crc = crc32_compute(ram + offset, size);
        char name[16];
        // The file is named after its content, so two runs with the same bytes share a name and a
        // repeated dump of unchanged memory writes to the same file.
        std::snprintf(name, sizeof name, "%08X.bin", crc);
        if (!made) {
            made = true;
            ::mkdir(folder.c_str(), 0755);  // a failure leaves the files unwritable: they are skipped
        }
        write_file(folder + "/" + name, ram + offset, size);
        // The address is the plain offset into RAM, without segment bits.
        addf(s, "%s{\"addr\":\"0x%08X\",\"size\":%u,\"crc32\":\"0x%08X\",\"file\":\"%s\"}", first ? "" : ",",
             static_cast<uint32_t>(offset), static_cast<uint32_t>(size), crc, name);
        first = false;
    }
    s += "]}";
    debug_server_send_line(s.c_str());
}

void cmd_overlay_loader_status(int id, const char*) {
    int active = 0, registered = 0, checked = 0, checked_count = 0, file_found = 0;
    char cache_dir[512] = "", game_id[64] = "";
    uint32_t crcs[8] = {}, last_crc = 0;
    // The getter receives the size of each text buffer and the room for 8 checksums.
    overlay_loader_get_status(&active, &registered, &checked, cache_dir, sizeof cache_dir, game_id, sizeof game_id,
                              crcs, 8, &checked_count, &last_crc, &file_found);
    // Both texts are ended by force, because escape reads them as C strings.
    cache_dir[sizeof cache_dir - 1] = game_id[sizeof game_id - 1] = '\0';
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true";
    addf(s, ",\"active\":%d,\"registered\":%d,\"regions_checked\":%d,\"last_crc\":\"0x%08X\",\"file_found\":%d", active,
         registered, checked, last_crc, file_found);
    s += ",\"cache_dir\":\"" + escape(cache_dir, 700) + "\",\"game_id\":\"" + escape(game_id, 63) +
         "\",\"last_msg\":\"" + escape(overlay_loader_last_msg(), 480) + "\"";
    // The key appears only when something was checked. The count may be higher than the 8 values
    // there is room for, so the loop stops at 8.
    if (checked_count > 0) {
        s += ",\"checked\":[";
        for (int i = 0; i < std::min(checked_count, 8); ++i) addf(s, "%s\"0x%08X\"", i ? "," : "", crcs[i]);
        s += "]";
    }
    uint32_t loads = 0, inval = 0, no_manifest = 0, wpc = 0, waddr = 0, wsize = 0, again = 0, reval = 0;
    uint64_t native = 0, interp = 0, stale = 0;
    overlay_loader_get_counters(&loads, &inval, &no_manifest, &native, &interp, &stale, &wpc, &waddr, &wsize, &again,
                                &reval);
    // The reply grows in several addf calls, since one call adds at most 1023 characters. A new
    // key has to go into a piece that still has room at the largest values.
    addf(s,
         ",\"regions\":%d,\"loads\":%u,\"invalidations\":%u,\"revalidations\":%u,\"unregistered_funcs\":%u,"
         "\"dispatch_native\":%llu,\"dispatch_interp_fallback\":%llu,\"stale_blocked\":%llu,\"last_write_pc\":\"0x%08X\","
         "\"last_write_addr\":\"0x%08X\",\"last_write_size\":%u",
         registered, loads, inval, reval, no_manifest, ull(native), ull(interp), ull(stale), wpc, waddr, wsize);
    int r0_valid = 0, candidates = 0;
    uint64_t selfmod = 0, rehashes = 0, misses = 0;
    uint32_t r0_loads = 0, r0_crc = 0, last_reval = 0;
    overlay_loader_get_reload_debug(&r0_valid, &selfmod, &candidates, &r0_loads, &r0_crc, &rehashes, &misses,
                                    &last_reval);
    // The keys follow the order of the getter's arguments and not the names of the locals: the
    // third value goes out as r0_fn_lo and the fourth as r0_fn_hi. The 64-bit values among them
    // are cut to their low 32 bits.
    addf(s,
         ",\"r0_valid\":%d,\"r0_writes_since_invalid\":%u,\"r0_fn_lo\":\"0x%08X\",\"r0_fn_hi\":\"0x%08X\","
         "\"r0_crc_live\":\"0x%08X\",\"reval_attempts\":%u,\"reval_crc_miss\":%u,\"last_reval_crc\":\"0x%08X\"",
         r0_valid, static_cast<uint32_t>(selfmod), static_cast<uint32_t>(candidates), r0_loads, r0_crc,
         static_cast<uint32_t>(rehashes), static_cast<uint32_t>(misses), last_reval);
    addf(s,
         ",\"gen_fastpath\":%llu,\"range_links\":%d,\"range_index_overflow\":%d,\"lazy_manifests\":%d,"
         "\"lazy_manifest_overflow\":%d,\"candidate_overflow\":%llu,\"pair_aliases\":%llu,\"segment_alias_interp\":%llu,"
         "\"segment_native\":%llu",
         ull(overlay_loader_gen_fastpath()),
         overlay_loader_range_link_count(),
         overlay_loader_range_index_overflow(),
         overlay_loader_lazy_manifest_count(),
         overlay_loader_lazy_manifest_overflow(),
         ull(overlay_loader_candidate_overflow()),
         ull(overlay_loader_pair_aliases()),
         ull(overlay_loader_segment_alias_interp()),
         ull(overlay_loader_segment_native()));
    // The six values are printed in the order in which the call fills them, so the keys below must
    // keep that order.
    uint64_t irq[6] = {};
    psx_interrupt_delivery_diag(&irq[0], &irq[1], &irq[2], &irq[3], &irq[4], &irq[5]);
    // The start-up warm thread of this system keeps no image counters: 0.
    addf(s,
         ",\"irq_need_defer\":%llu,\"irq_need_delivery\":%llu,\"irq_skip_none\":%llu,\"irq_skip_sr\":%llu,"
         "\"irq_skip_cooldown\":%llu,\"irq_skip_nested\":%llu,\"image_warm_loaded\":0,\"image_warm_pending\":0}",
         ull(irq[0]), ull(irq[1]), ull(irq[2]), ull(irq[3]), ull(irq[4]), ull(irq[5]));
    debug_server_send_line(s.c_str());
}

void cmd_overlay_candidates(int id, const char* line) {
    uint32_t pc = 0;
    // Whether the key was found is kept apart from the value, so a request for address 0 still
    // counts as one with an address.
    const bool at = json_get_hex(line, "pc", &pc);
    const bool lazy = json_get_int_or(line, "lazy", 0) != 0;
    if (s_candidates.empty()) {
        try {
            s_candidates.assign(65536, '\0');
        } catch (...) {
            return send_error(id, "oom");
        }
    }
    // The buffer still holds the last reply's text; without this a dump that writes nothing would
    // send it again.
    s_candidates[0] = '\0';
    // Without a pc all candidates are dumped and lazy has no effect. With a pc, lazy chooses
    // between the two lookups for that one address.
    if (!at) overlay_loader_dump_candidates(s_candidates.data(), s_candidates.size());
    else if (at && !lazy)
        overlay_loader_dump_candidates_at(pc, s_candidates.data(), s_candidates.size());
    else if (at && lazy)
        overlay_loader_dump_lazy_at(pc, s_candidates.data(), s_candidates.size());
    s_candidates.back() = '\0';
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"candidates\":%s}", id, s_candidates[0] ? s_candidates.data() : "[]");
}

void cmd_overlay_static_entries(int id, const char*) {
    send_error(id, "no static overlay dispatcher linked (GAME_OVERLAY_STATIC_C unset)");
}

void cmd_overlay_native_ring(int id, const char*) {
    // The ring's text gets 2 MiB, the largest of the loader text buffers.
    send_loader_text(id, "ring", overlay_loader_dump_native_ring, s_native_ring, 2097152);
}

void cmd_overlay_irq_suppress_on(int id, const char*) {
    // Plain suppression passes a rate of 0, which keeps it distinct from
    // cmd_overlay_irq_ratelimit, where the rate is at least 1.
    overlay_loader_set_irq_suppress(1, 0);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"irq_suppress\":1}", id);
}

void cmd_overlay_irq_suppress_off(int id, const char*) {
    int flag = 0;
    u32 rate = 0;
    uint64_t suppressed = 0;
    // The count is read before the switch is turned off, so the reply covers the period that ends
    // here whatever the setter does to the counter.
    overlay_loader_get_irq_suppress(&flag, &rate, &suppressed);
    overlay_loader_set_irq_suppress(0, 0);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"irq_suppress\":0,\"was_suppressed\":%llu}", id, ull(suppressed));
}

void cmd_overlay_irq_ratelimit(int id, const char* line) {
    long long n = json_get_int_or(line, "n", 1);
    // Anything below 2, negative numbers included, becomes 1. The upper bound is the largest int,
    // so the casts to u32 and to int below both keep the value.
    if (n < 2) n = 1;
    n = std::min(n, 0x7FFFFFFFll);
    overlay_loader_set_irq_suppress(1, static_cast<u32>(n));
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"irq_suppress\":1,\"ratelimit\":%d}", id, static_cast<int>(n));
}

void cmd_overlay_native_event_granularity(int id, const char* line) {
    char mode[32];
    if (!json_get_str(line, "mode", mode, sizeof mode)) return send_error(id, "missing mode (conservative|normal)");
    // The comparison is exact and case-sensitive. Any other word, even a misspelt one, selects
    // normal, and the reply names the mode that was set and not the word that was sent.
    const int conservative = std::strcmp(mode, "conservative") == 0 ? 1 : 0;
    g_event_step_conservative = conservative;
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"event_granularity\":\"%s\"}", id,
                          conservative ? "conservative" : "normal");
}

void cmd_overlay_diff_on(int id, const char*) {
    overlay_loader_set_diff_mode(1);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"diff_mode\":1}", id);
}

void cmd_overlay_diff_off(int id, const char*) {
    overlay_loader_set_diff_mode(0);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"diff_mode\":0}", id);
}

void cmd_overlay_shadow_dump(int id, const char*) {
    send_loader_text(id, "shadow", overlay_loader_dump_shadow, s_shadow, 262144);
}

void cmd_overlay_shadow_detail(int id, const char*) {
    send_loader_text(id, "detail", overlay_loader_dump_shadow_detail, s_shadow_detail, 8192);
}

void cmd_overlay_fp_dump(int id, const char* line) {
    char path[512];
    // The default name passes through the same check as one from the client.
    if (!json_get_str(line, "path", path, sizeof path)) std::snprintf(path, sizeof path, "%s", "overlay_fp.json");
    if (!debug_bare_name_ok(path)) return send_error(id, kBareNameError);
    const char* root = diagnostics_folder();
    const std::string full = std::string(root ? root : ".") + "/" + path;
    const int n = overlay_loader_write_fp_file(full.c_str());
    // The reply gives the bare name, not the full path, together with the number the writer
    // returned.
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"file\":\"%s\",\"entries\":%d}", id, path, n);
}

void cmd_overlay_native_on(int id, const char*) {
    overlay_loader_set_native_exec(1);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"native_exec\":1}", id);
}

void cmd_overlay_native_off(int id, const char*) {
    overlay_loader_set_native_exec(0);
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"native_exec\":0}", id);
}

void cmd_overlay_native_block(int id, const char* line) {
    // Clearing comes before adding, so a request with both clear and addr leaves a list that
    // starts afresh with that address. A request with neither just reports the list.
    if (json_get_int_or(line, "clear", 0) != 0) overlay_loader_native_block_clear();
    uint32_t addr;
    if (json_get_hex(line, "addr", &addr)) overlay_loader_native_block_add(addr);
    u32 list[64] = {};
    // Keeps the returned number within the array, whatever the loader reports.
    const int n = std::clamp(overlay_loader_native_block_list(list, 64), 0, 64);
    std::string s;
    addf(s, "{\"id\":%d,\"ok\":true,\"count\":%d,\"hits\":%llu,\"blocked\":[", id, n,
         ull(overlay_loader_native_block_hits()));
    // An entry takes 13 characters with its comma, so 64 entries need 832 and the head less than
    // 100. The full list therefore fits below the limit of 1180.
    for (int i = 0; i < n && s.size() < 1180; ++i) addf(s, "%s\"0x%08X\"", i ? "," : "", list[i]);
    s += "]}";
    debug_server_send_line(s.c_str());
}

void cmd_overlay_cps_probe(int id, const char* line) {
    uint32_t addr;
    // The probe is set only when an address is given, so the same command without one reads the
    // results gathered so far.
    if (json_get_hex(line, "addr", &addr)) overlay_loader_cps_probe_set(addr);
    u32 pc = 0, found = 0;
    uint64_t hits = 0;
    int ci = 0, ranges = 0, matched = 0, outcome = 0, in_range = 0;
    // The order here differs from the reply: the last value filled, in_range, is printed as
    // cands_in_range, before the checksum count and the outcome.
    overlay_loader_cps_probe_get(&pc, &hits, &found, &ci, &ranges, &matched, &outcome, &in_range);
    debug_server_send_fmt(
        "{\"id\":%d,\"ok\":true,\"probe_pc\":\"0x%08X\",\"count\":%llu,\"chosen_addr\":\"0x%08X\",\"ci\":%d,"
        "\"chosen_nranges\":%d,\"cands_in_range\":%d,\"crc_matched\":%d,\"outcome\":%d}",
        id, pc, ull(hits), found, ci, ranges, in_range, matched, outcome);
}

void cmd_overlay_capture_dump(int id, const char*) {
    overlay_capture_write_json();
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"capture_entries\":%d}", id,
                          overlay_capture_count());
}

void cmd_autocompile_status(int id, const char*) {
    int enabled = 0, active = 0, write_state = 0, job_pending = 0, provider_pending = 0;
    uint32_t triggers = 0, backoff = 0, futile = 0, job_attempts = 0, provider_attempts = 0;
    uint64_t last_delta = 0;
    // The figures come from several separate calls and are not one snapshot, so values from
    // different calls may differ by a moment.
    overlay_autocapture_get_status(&enabled, &triggers, &last_delta);
    overlay_autocapture_get_futility(&backoff, &futile);
    overlay_autocapture_get_gates(&active, &write_state, &job_pending, &job_attempts, &provider_pending,
                                  &provider_attempts);
    const uint64_t since = overlay_autocapture_ms_since_sample();
    char compile[4096] = "";
    // This text is embedded as it is, so it has to be a complete JSON value; an empty one is
    // replaced by an empty object further down.
    autocompile_status_json(compile, sizeof compile);
    compile[sizeof compile - 1] = '\0';
    std::string s = "{\"id\":" + std::to_string(id) + ",\"ok\":true";
    // This piece ends inside the open string of the gate, the escaped name follows, and the next
    // piece starts with the closing quote, so the three must stay together. The wedged flag needs
    // autocapture enabled and more than 30000 ms since the last sample: 30000 still gives 0, 30001
    // gives 1.
    addf(s,
         ",\"autocapture_enabled\":%d,\"triggers\":%u,\"futile_skips\":%u,\"backoff_mult\":%u,\"last_pressure\":%llu,"
         "\"last_insns_pressure\":%llu,\"autocapture\":{\"wedged\":%d,\"gate\":\"",
         enabled, triggers, futile, backoff, ull(last_delta),
         ull(overlay_autocapture_last_insns_delta()),
         enabled && since > 30000 ? 1 : 0);
    s += escape(overlay_autocapture_gate_name(), 64);
    addf(s,
         "\",\"ms_since_sample\":%llu,\"capture_active\":%d,\"write_state\":%d,\"write_job_pending\":%d,"
         "\"write_job_attempts\":%u,\"provider_pending\":%d,\"provider_attempts\":%u},\"compile\":",
         ull(since), active, write_state, job_pending, job_attempts, provider_pending, provider_attempts);
    s += compile[0] ? compile : "{}";
    s += "}";
    debug_server_send_line(s.c_str());
}

void cmd_autocompile_run(int id, const char*) {
    // The active provider's request starts a background compile when one is
    // configured, none is running and no back-off is pending.
    const CodeProvider* p = code_provider_active();
    // With no active provider, or one without a request function, nothing is called and started is
    // 0. It is also 0 when the provider turns the request down.
    const int started = p && p->request ? (p->request() ? 1 : 0) : 0;
    // The temporary string from escape lives until the end of this statement, so its c_str stays
    // valid during the send. Without a provider the name is empty.
    debug_server_send_fmt("{\"id\":%d,\"ok\":true,\"started\":%d,\"backend\":\"%s\"}", id, started,
                          escape(p && p->name ? p->name : "", 31).c_str());
}

void cmd_overlay_rescan(int id, const char*) {
    overlay_loader_rescan();
    debug_server_send_fmt("{\"id\":%d,\"ok\":true}", id);
}
