// Savestate slots: twelve numbered positions per game, BIOS and disc, each a
// state file with a thumbnail and a texture-residency side file; requests from
// the menu, the debug server and the start-up, carried out at a safe point of
// the guest's interrupt check. Every file is written to a temporary file in
// its folder and renamed over the old one, so a failed save keeps the slot's
// previous state.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "devices/cdrom/cdrom.h"
#include "devices/cdrom/cdrom_runtime_services.h"
#include "gpu/gpu_display.h"
#include "gpu/neighbour_services.h"
#include "gpu/sw_worker.h"
#include "host/netplay/netplay.h"
#include "host/savestate/savestate.h"
#include "host/services/savestate_neighbours.h"
#include "host/startup/user_file.h"
#include "platform/atomic_file.h"
#include "runtime/cpu/cycles.h"
#include "runtime/dispatch/dispatch.h"
#include "runtime/irq/interrupts.h"
#include "runtime/irq/threads.h"
#include "runtime/memory/memory.h"
#include "runtime/services/neighbour_services.h"
#include "host/services/host_services.h"

namespace fs = std::filesystem;

namespace {

// Valid slot numbers run from 0 to 11; slot_file turns down anything else, so the functions that
// build a path through it inherit that range check.
constexpr int kSlots = 12;
constexpr char kMarkerName[] = ".pst_bios_isolated";

char s_root[512] = "";
// Folder the slot files live in: s_root plus the BIOS token, the plain root when no token was
// given, or empty, in which case slot_file builds names relative to the working directory.
char s_dir[512] = "";
char s_bios_token[32] = "";
char s_disc_token[16] = "";
u32 s_bios_checksum = 0;
u32 s_entry_pc = 0;
// Word sum of the built-in BIOS as handed to savestate_configure. Zero means unknown, and
// migration then files no state under "openbios".
u32 s_openbios_wordsum = 0;
bool s_configured = false;
bool s_title_blocked = false;
// Requests wait here until savestate_poll serves them; -1 means none. A save and a load may wait
// together, and a newer request of the same kind simply replaces the slot number.
int s_save_pending = -1, s_load_pending = -1;
// The slot whose save is waiting for a resumable address, with the time the wait began. The time
// has meaning only while the slot is not -1.
int s_save_defer_slot = -1;
double s_save_defer_t0 = 0;
// A malloc'd copy owned by this file. While it is set, serve_load takes the state from it and
// ignores the slot's file, so it must be dropped whenever a slot load is meant instead.
u8* s_load_blob = nullptr;
u64 s_load_blob_len = 0;
// Outcome flags that stay set until the matching savestate_take_ function reads and clears them,
// or a new request of that kind is accepted.
bool s_save_failed = false, s_load_failed = false, s_load_completed = false;
u32 s_last_save_pc = 0;
bool s_status_pending = false;
int s_status_last_ok = 0;
// Goes up once for each finished request, so a reader of the status can tell a new result from an
// old one even when slot and outcome are the same.
u32 s_status_generation = 0;
int s_status_last_slot = -1;
bool s_status_last_load = false;

double (*s_clock)() = boot_state_mono_ms;
char s_load_refusal[96] = "";  // the check that refused the last load, told in its notice

void copy_text(char* out, size_t size, const char* in) {
    std::snprintf(out, size, "%s", in ? in : "");
}

// Stops at one character, so a path that is only "/" survives instead of becoming empty.
void strip_separators(char* p) {
    size_t n = std::strlen(p);
    while (n > 1 && (p[n - 1] == '/' || p[n - 1] == '\\')) p[--n] = '\0';
}

// Creates every folder of the path (separators become slashes, a drive prefix
// is skipped); failures, such as an existing folder, are ignored.
void ensure_dir(const char* path) {
    if (!path || !path[0]) return;
    char p[512];
    copy_text(p, sizeof p, path);
    strip_separators(p);
    size_t start = 0;
    if (std::isalpha((unsigned char)p[0]) && p[1] == ':') start = 2;
    // Starting one past the root character keeps a leading slash from being cut into an empty
    // path. For "/a/b" the loop makes "/a" when it meets the second slash, and the call after the
    // loop makes "/a/b".
    for (size_t i = start + 1; p[i]; ++i) {
        if (p[i] == '/' || p[i] == '\\') {
            // The path is cut at the separator for one mkdir and then joined again, so each parent
            // exists before its child is tried.
            p[i] = '\0';
            ::mkdir(p, 0777);
            p[i] = '/';
        }
    }
    ::mkdir(p, 0777);
}

// Builds the name shared by a slot's files, which differ only in extension. With entry 0x80010000,
// disc 2 and slot 3, ".pst" gives "state_80010000_disc2_slot03.pst" inside s_dir. It fails before
// configuration, for a bad slot, and when the name does not fit, so a truncated path is never
// used.
bool slot_file(int slot, const char* ext, char* out, size_t size) {
    if (slot < 0 || slot >= kSlots || !out || size == 0 || !s_configured) return false;
    const int n = std::snprintf(out, size, "%s%sstate_%08X%s_slot%02d%s", s_dir, s_dir[0] ? "/" : "", s_entry_pc,
                                s_disc_token, slot, ext);
    // snprintf returns the length it wanted to write, so a value equal to or above size means the
    // name was cut.
    return n > 0 && (size_t)n < size;
}

// Writes a whole file through a temporary file renamed over the target.
bool write_file_replacing(const std::string& path, const void* data, size_t size) {
    return platform_write_file_atomically(path, data, size);
}

// Accepts "state_80010000_slot03.pst" but not "state_80010000_disc2_slot03.pst", because "_slot"
// must follow the hex digits directly. Thumbnails and residency files fail the extension test and
// stay where they are.
bool name_is_legacy_state(const std::string& name) {
    // "state_" + 1..8 hex digits + "_slot" + 2 digits + ".pst"
    if (name.size() < 6 || name.compare(0, 6, "state_") != 0) return false;
    size_t i = 6, hex = 0;
    while (i < name.size() && std::isxdigit((unsigned char)name[i])) ++i, ++hex;
    if (hex < 1 || hex > 8) return false;
    if (name.compare(i, 5, "_slot") != 0) return false;
    i += 5;
    // The length test comes first so that neither digit is read past the end of the name.
    if (i + 2 > name.size() || !std::isdigit((unsigned char)name[i]) || !std::isdigit((unsigned char)name[i + 1]))
        return false;
    i += 2;
    return name.substr(i) == ".pst";
}

// Sorts states lying directly in the root into one folder per BIOS. It reads s_root and
// s_openbios_wordsum, so savestate_configure must set both beforehand.
void migrate_legacy_states() {
    const fs::path root(s_root);
    std::error_code ec;
    // The marker makes this a one-time job: once it exists, states found in the root are left
    // alone.
    if (fs::exists(root / kMarkerName, ec)) return;
    ensure_dir(s_root);
    int moved = 0, skipped = 0;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_directory(ec) || !name_is_legacy_state(name)) continue;
        // The default folder for a state whose header does not prove it belongs to the built-in
        // BIOS, including one that cannot be opened or is shorter than 12 bytes.
        const char* token = "scph1001";
        if (FILE* f = user_file_open(it->path(), kBootStateMaxBytes)) {
            u8 head[12];
            if (std::fread(head, 1, 12, f) == 12) {
                // Assembles a little-endian word from the header bytes, independent of the host's
                // byte order and of alignment.
                auto w = [&](int o) { return (u32)head[o] | (u32)head[o + 1] << 8 | (u32)head[o + 2] << 16 | (u32)head[o + 3] << 24; };
                // The three header words tested are magic, version and BIOS checksum. Versions 7
                // to 9 count here because the file is only being sorted, not loaded.
                if (w(0) == kBootStateMagic && w(4) >= 7 && w(4) <= 9 && s_openbios_wordsum != 0 &&
                    w(8) == s_openbios_wordsum)
                    token = "openbios";
            }
            std::fclose(f);
        }
        const fs::path dir = root / token;
        ensure_dir(dir.c_str());
        const fs::path target = dir / name;
        std::error_code e2;
        // A state already in the target folder wins. The one in the root is kept and counted as
        // skipped, since rename would otherwise replace the newer file without notice.
        if (fs::exists(target, e2)) {
            ++skipped;
            continue;
        }
        fs::rename(it->path(), target, e2);
        if (e2) ++skipped;
        else ++moved;
    }
    char marker[128];
    std::snprintf(marker, sizeof marker, "quillomar-pst-bios-isolated-v1\nmoved=%d\nskipped=%d\n", moved, skipped);
    // Written even when nothing was moved, so that later starts do not scan the root again.
    write_file_replacing((root / kMarkerName).string(), marker, std::strlen(marker));
    if (moved > 0 || skipped > 0)
        std::printf("quillomar: savestate BIOS isolate \u2014 migrated %d legacy .pst (skipped %d) under %s\n", moved,
                    skipped, s_root);
}

// A slot's number as the player sees it (in the menu, the notices and the
// boxes): counted from 1. The files keep their names counted from 0.
int shown(int slot) { return slot + 1; }

void status_finish(bool ok) {
    s_status_pending = false;
    s_status_last_ok = ok ? 1 : 0;
    ++s_status_generation;
}

void status_begin(bool load, int slot) {
    s_status_pending = true;
    s_status_last_load = load;
    s_status_last_slot = slot;
}

// Steps 1-4 of both requests: title block, netplay profile, configuration.
bool request_refused(int operation, int slot) {
    const char* text = nullptr;
    if (s_title_blocked) text = "Save states are unavailable in this game mode";
    else if (!psx_mod_netplay_savestates_supported()) text = "Save states are unavailable in this netplay mode";
    if (text) {
        std::fprintf(stderr, "savestate: %s\n", text);
        psx_frontend_on_savestate_refused(operation, slot, text);
        return true;
    }
    if (!s_configured) {
        std::fprintf(stderr, "savestate: not configured\n");
        psx_frontend_on_savestate_refused(operation, slot, "Save states are not available yet");
        return true;
    }
    return false;
}

// Only records the request; the file is written later by serve_save. A slot out of range returns 0
// without telling the frontend, unlike the refusals above.
int request_save_inner(int slot) {
    if (request_refused(0, slot)) return 0;
    if (slot < 0 || slot >= kSlots) return 0;
    s_save_failed = false;
    s_last_save_pc = 0;
    // Forgets an earlier wait, so a repeated request gets its full two seconds again.
    s_save_defer_slot = -1;
    s_save_pending = slot;
    status_begin(false, slot);
    return 1;
}

int request_load_inner(int slot) {
    if (request_refused(1, slot)) return 0;
    if (slot < 0 || slot >= kSlots) return 0;
    // A load ends by handing the restored address to psx_scheduler_resume_at, so a run without
    // that scheduler is refused here, before anything is queued.
    if (!psx_hle_scheduler_enabled()) {
        std::fprintf(stderr,
                     "savestate: load requires the HLE scheduler (default); PSX_HLE_SCHEDULER=0 run cannot load states.\n");
        psx_frontend_on_savestate_refused(1, slot, "Cannot load: this run uses the legacy thread scheduler");
        return 0;
    }
    s_load_failed = false;
    s_load_completed = false;
    s_load_pending = slot;
    status_begin(true, slot);
    return 1;
}

void drop_blob() {
    std::free(s_load_blob);
    s_load_blob = nullptr;
    s_load_blob_len = 0;
}

// The address must be nonzero, word aligned and known to the dispatcher, and must not be one of
// three MIPS exception vectors. serve_save applies the same conditions to its candidates; change
// both together, or states could be saved that serve_load then refuses.
bool resume_pc_usable(u32 pc) {
    return pc != 0 && (pc & 3u) == 0 && psx_is_dispatchable(pc) && pc != 0x80000000u && pc != 0x80000080u &&
           pc != 0xBFC00180u;
}

void write_residency(int slot) {
    char path[600];
    if (!slot_file(slot, ".hdres", path, sizeof path)) return;
    uint8_t* block = nullptr;
    size_t size = 0;
    gpu_raster_sync();  // the residency block holds VRAM's checksum
    if (gpu_hd_textures_residency_save(&block, &size) && block) {
        if (size) write_file_replacing(path, block, size);
        std::free(block);
    } else {
        // With no residency to store, the old side file is removed. Otherwise the new state would
        // be paired with textures recorded for the state it replaced.
        std::remove(path);
    }
}

// Tries to write the pending save at this poll. It picks an address the state can resume at; if
// that address is not acceptable now, the request stays pending for later polls until the wait
// runs out.
void serve_save(CPUState* cpu, u32 hint) {
    const int slot = s_save_pending;
    const u32 site = psx_irq_resume_context_snapshot_site();
    // The order is the preference: the first candidate that passes the filter is taken and the
    // rest are not looked at. The snapshot's address counts only when the snapshot has a site;
    // otherwise a 0 stands in, which the filter skips.
    const u32 candidates[] = {site ? psx_irq_resume_context_snapshot_pc() : 0u,
                              hint,
                              cpu->pc,
                              psx_compiled_irq_resume_pc(),
                              psx_last_irq_check_pc(),
                              psx_netplay_rb_sticky_bb_pc(),
                              cpu->gpr[31]};
    u32 pick = 0;
    for (u32 c : candidates) {
        if (c != 0 && (c & 3u) == 0 && c != 0xBFC00180u && c != 0x80000000u && c != 0x80000080u &&
            psx_is_dispatchable(c)) {
            pick = c;
            break;
        }
    }
    // Only the chosen address is tested for safety. If it is unsafe, the later candidates are not
    // tried in this poll; the save is deferred instead.
    const int safe = pick ? psx_irq_resume_context_snapshot_safe_at(pick) : 0;
    // Masking off the top three bits makes the mirrored address segments compare equal: 0x80012340
    // and 0xA0012340 both become 0x00012340.
    const bool at_cpu = cpu->pc != 0 && (pick & 0x1FFFFFFFu) == (cpu->pc & 0x1FFFFFFFu);
    // Without a hint from the caller, the picked address is trusted only when it names the place
    // the CPU is at; a leftover address from elsewhere would not match the registers being saved.
    if (pick && safe && (hint != 0 || at_cpu)) {
        // Cleared before the write, so the request is served once whether or not the file can be
        // written. savestate_poll also reads this to see that the save is over.
        s_save_pending = -1;
        s_save_defer_slot = -1;
        if (hint == 0)
            std::fprintf(stderr, "savestate: slot %d resume_pc was 0 \u2014 using fallback pc=0x%08X\n", shown(slot),
                         pick);
        bool ok = false;
        char path[600];
        if (slot_file(slot, ".pst", path, sizeof path)) {
            ensure_dir(s_dir);
            // The chosen address goes into a copy, so the running CPU keeps its own program
            // counter while the saved one resumes at the pick.
            CPUState copy = *cpu;
            copy.pc = pick;
            ok = boot_state_save(&copy, s_bios_checksum, s_entry_pc, path) != 0;
            // The side files follow only a state that was written. After a failed save the slot
            // still has its old state, and its old thumbnail and residency must stay with it.
            if (ok) {
                s_last_save_pc = pick;
                s_save_failed = false;
                savestate_capture_thumb(slot);
                write_residency(slot);
            } else {
                s_last_save_pc = 0;
                s_save_failed = true;
            }
            std::fprintf(stderr, "savestate: %s slot %d @ pc=0x%08X -> %s\n", ok ? "SAVED" : "SAVE FAILED",
                         shown(slot), pick, path);
        } else {
            s_last_save_pc = 0;
            s_save_failed = true;
        }
        status_finish(ok);
        psx_frontend_on_savestate_notify(0, slot, ok ? 1 : 0);
        return;
    }
    const double now = s_clock();
    // True on the first poll that has to wait for this slot. It starts the clock and logs once, so
    // the following polls stay quiet.
    if (s_save_defer_slot != slot) {
        s_save_defer_slot = slot;
        s_save_defer_t0 = now;
        std::fprintf(stderr,
                     "savestate: deferring slot %d \u2014 no safe resume PC (hint=0x%08X cpu=0x%08X compiled=0x%08X "
                     "last=0x%08X sticky=0x%08X ra=0x%08X safe=%d site=%d)\n",
                     shown(slot), hint, cpu->pc, psx_compiled_irq_resume_pc(), psx_last_irq_check_pc(),
                     psx_netplay_rb_sticky_bb_pc(), cpu->gpr[31], safe, site ? 1 : 0);
    }
    // The request survives for two seconds of s_clock. If the wait began at 1000 ms, a poll at
    // 2999 ms still returns here, while one at 3000 ms goes on to fail the save.
    if (now - s_save_defer_t0 < 2000.0) return;
    s_save_pending = -1;
    s_save_defer_slot = -1;
    s_last_save_pc = 0;
    s_save_failed = true;
    status_finish(false);
    std::fprintf(stderr,
                 "savestate: SAVE FAILED slot %d \u2014 no safe resume PC (hint=0x%08X cpu=0x%08X compiled=0x%08X "
                 "last=0x%08X sticky=0x%08X ra=0x%08X safe=%d site=%d)\n",
                 shown(slot), hint, cpu->pc, psx_compiled_irq_resume_pc(), psx_last_irq_check_pc(),
                 psx_netplay_rb_sticky_bb_pc(), cpu->gpr[31], safe, site ? 1 : 0);
    psx_frontend_on_savestate_notify(0, slot, 0);
}

// What the player is told of the check that refused a state.
void note_refusal(BootStateRefusal refused, u32 pc) {
    const char* text = "";
    switch (refused) {
    case BootStateRefusal::resume_pc:
        std::snprintf(s_load_refusal, sizeof s_load_refusal, "the saved program counter 0x%08X cannot be resumed", pc);
        return;
    case BootStateRefusal::other_ram_size: {
        // Only two sizes are told apart, so the state's size is taken to be the one this run does
        // not have: a run with 8 MB reports a state taken with 2 MB.
        const bool big = psx_ram_8mb_active() != 0;
        std::snprintf(s_load_refusal, sizeof s_load_refusal, "taken with %u MB of main RAM where this run has %u MB",
                      big ? 2u : 8u, big ? 8u : 2u);
        return;
    }
    case BootStateRefusal::other_build: text = "made by another build"; break;
    case BootStateRefusal::other_code: text = "made by a build with other translated code"; break;
    case BootStateRefusal::clock: text = "its guest clock is beyond any run"; break;
    case BootStateRefusal::other_bios: text = "taken with another BIOS"; break;
    case BootStateRefusal::other_game: text = "taken in another game"; break;
    case BootStateRefusal::other_layout: text = "taken with another memory layout or execution profile"; break;
    case BootStateRefusal::damaged: text = "the file is cut short or damaged"; break;
    case BootStateRefusal::no_file: text = "the slot has no file"; break;
    case BootStateRefusal::not_regular: text = "the slot's file is not a regular file"; break;
    case BootStateRefusal::too_large: text = "the file is larger than any state (more than 64 MiB)"; break;
    case BootStateRefusal::none: break;
    }
    copy_text(s_load_refusal, sizeof s_load_refusal, text);
}

// " \u2014 <the check>" after a failure line when a named check refused the state.
std::string refusal_suffix() { return s_load_refusal[0] ? std::string(" \u2014 ") + s_load_refusal : std::string(); }

// Loads from the blob if there is one, else from the slot's file. On success it brings the timing
// and the frontend up to date and leaves through the scheduler; the lines at the end are reached
// only when the load failed.
void serve_load(CPUState* cpu) {
    const int slot = s_load_pending;
    // Cleared first, since a successful load does not come back here to do it and the request
    // would be served again.
    s_load_pending = -1;
    s_load_refusal[0] = '\0';
    const double t0 = s_clock();
    const bool blob = s_load_blob != nullptr;
    // Filled by the load with the machine as it was. This function owns it and must free it on
    // both paths.
    u8* rescue = nullptr;
    size_t rescue_size = 0;
    bool ok = false;
    // A state that cannot be resumed is refused before anything is applied.
    BootStateResume resume{resume_pc_usable, BootStateRefusal::none, 0};
    if (blob) {
        ok = boot_state_load_buffer_rescued(s_load_blob, (size_t)s_load_blob_len, s_bios_checksum, s_entry_pc, cpu,
                                            &rescue, &rescue_size, &resume) != 0;
        note_refusal(resume.refused, resume.pc);
        // A refused program counter has its own message further down, so the general one is left
        // out to avoid reporting the same failure twice.
        if (!ok && resume.refused != BootStateRefusal::resume_pc)
            std::fprintf(stderr, "savestate: LOAD FAILED blob (%zu bytes, entry=%08X)%s\n", (size_t)s_load_blob_len,
                         s_entry_pc, refusal_suffix().c_str());
        // Dropped only after the message above, which still prints the blob's length, and on
        // success as well as failure, so the next slot load does not find it.
        drop_blob();
    } else {
        char path[600];
        if (slot_file(slot, ".pst", path, sizeof path)) {
            ok = boot_state_load_rescued(path, s_bios_checksum, s_entry_pc, cpu, &rescue, &rescue_size, &resume) != 0;
            note_refusal(resume.refused, resume.pc);
            if (!ok && resume.refused != BootStateRefusal::resume_pc)
                std::fprintf(stderr, "savestate: LOAD FAILED slot %d %s%s\n", shown(slot), path,
                             refusal_suffix().c_str());
        } else {
            std::fprintf(stderr, "savestate: LOAD FAILED slot %d (no path)\n", shown(slot));
        }
    }
    if (resume.refused == BootStateRefusal::resume_pc) {
        std::fprintf(stderr, "savestate: LOAD FAILED slot %d \u2014 resume pc=0x%08X (null/undispatchable)%s%s\n",
                     shown(slot), resume.pc, blob ? " [blob]" : "", refusal_suffix().c_str());
    }
    if (ok) {
        const u32 pc = cpu->pc;
        // Looks at the counter that was really restored, after the commit. The earlier test
        // through `resume` refuses before anything is applied; this one still has the rescue
        // snapshot to fall back on.
        if (resume_pc_usable(pc)) {
            // Must happen before psx_scheduler_resume_at, because the free at the end of the
            // function is not reached on this path.
            std::free(rescue);
            const double t1 = s_clock();
            // These three follow the restore and precede the resume, so that the guest does not
            // run on cycle and interrupt bookkeeping left from the machine before the load.
            psx_cycles_resync_after_restore(cpu);
            interrupts_resync_after_restore();
            cdrom_accelerate_after_savestate();
            s_load_completed = true;
            status_finish(true);
            psx_frontend_on_savestate_loaded();
            // Skipped for a blob: its slot number is only a placeholder, and that slot's side file
            // belongs to another state.
            if (!blob) savestate_read_hd_residency(slot);
            const double t2 = s_clock();
            std::fprintf(stderr,
                         "savestate: LOADED slot %d -> resuming pc=0x%08X (boot=%.1f frontend=%.1f poll_total=%.1f ms)%s\n",
                         shown(slot), pc, t1 - t0, t2 - t1, t2 - t0, blob ? " [blob]" : "");
            psx_frontend_on_savestate_notify(1, slot, 1);
            // Has to stay the last step. The code after this block reports a failure, so the
            // function relies on control not returning from this call.
            psx_scheduler_resume_at(pc);
        }
        note_refusal(BootStateRefusal::resume_pc, pc);
        std::fprintf(stderr, "savestate: LOAD FAILED slot %d \u2014 resume pc=0x%08X (null/undispatchable)%s%s\n",
                     shown(slot), pc, blob ? " [blob]" : "", refusal_suffix().c_str());
        s_load_failed = true;
        // The state was already applied when its counter turned out unusable, so the earlier
        // machine is put back. In the other branch the load itself leaves or puts the machine back
        // as it was.
        if (rescue) boot_state_restore_rescue(rescue, rescue_size, s_bios_checksum, s_entry_pc, cpu);
    } else {
        s_load_failed = true;
    }
    psx_frontend_on_savestate_notify(1, slot, 0);
    std::free(rescue);
    status_finish(false);
}

}  // namespace

// Adds the disc to the names of all slot files, for example "_disc2"; zero or less removes it. The
// longest value, "_disc" with ten digits, exactly fills the 16 bytes with its terminator. Call it
// before savestate_configure, which checks the token when it looks for older names.
extern "C" void savestate_set_disc_scope(int n) {
    if (n > 0) std::snprintf(s_disc_token, sizeof s_disc_token, "_disc%d", n);
    else s_disc_token[0] = '\0';
}

void savestate_configure(const std::string& root, uint32_t bios_checksum, uint32_t entry_pc, const char* bios_token,
                         uint32_t builtin_checksum) {
    s_bios_checksum = bios_checksum;
    s_entry_pc = entry_pc;
    s_configured = true;
    // An empty root still counts as configured; slot files are then named relative to the working
    // directory.
    if (root.empty()) {
        s_dir[0] = '\0';
        return;
    }
    // Without a BIOS token the states lie directly in the root, nothing is migrated, and s_root
    // and s_bios_token keep their former values.
    if (!bios_token || !bios_token[0]) {
        copy_text(s_dir, sizeof s_dir, root.c_str());
        ensure_dir(s_dir);
        return;
    }
    copy_text(s_root, sizeof s_root, root.c_str());
    strip_separators(s_root);
    copy_text(s_bios_token, sizeof s_bios_token, bios_token);
    s_openbios_wordsum = builtin_checksum;
    migrate_legacy_states();
    const std::string dir = std::string(s_root) + "/" + s_bios_token;
    // A combined path longer than 511 characters would be cut to a different folder name, so the
    // root is used in its place.
    copy_text(s_dir, sizeof s_dir, dir.size() > 511 ? s_root : dir.c_str());
    ensure_dir(s_dir);
    if (s_disc_token[0]) {
        int older = 0;
        std::error_code ec;
        // With a disc token set, slot_file no longer produces the names without one. Such files
        // are only counted for the message; none is renamed or removed.
        for (fs::directory_iterator it(s_dir, ec), end; !ec && it != end; it.increment(ec))
            if (name_is_legacy_state(it->path().filename().string())) ++older;
        if (older > 0)
            std::printf("quillomar: %d savestate(s) in %s predate per-disc naming and are not listed; nothing in them "
                        "says which disc they were taken on, so rename with the disc token to use one.\n",
                        older, s_dir);
    }
}

// Blocking also cancels whatever is waiting. Unblocking only lifts the ban; cancelled requests do
// not return.
void savestate_set_title_blocked(int blocked) {
    s_title_blocked = blocked != 0;
    if (!s_title_blocked) return;
    // The failure flags are derived from the pending slots, so this must come before those are
    // reset. Whoever waits for the outcome then sees a failure rather than nothing.
    if (s_save_pending >= 0 || s_save_defer_slot >= 0) s_save_failed = true;
    if (s_load_pending >= 0) s_load_failed = true;
    s_save_pending = s_load_pending = s_save_defer_slot = -1;
    s_last_save_pc = 0;
    s_status_pending = false;
    drop_blob();
}

int savestate_title_blocked() { return s_title_blocked ? 1 : 0; }
const char* savestate_dir() { return s_dir; }
const char* savestate_root_dir() { return s_root; }
const char* savestate_bios_token() { return s_bios_token; }
u32 savestate_openbios_wordsum() { return s_openbios_wordsum; }
void savestate_get_integrity(u32* bios_checksum, u32* entry_pc) {
    if (bios_checksum) *bios_checksum = s_bios_checksum;
    if (entry_pc) *entry_pc = s_entry_pc;
}

int savestate_slot_path(int slot, char* buffer, size_t size) { return slot_file(slot, ".pst", buffer, size) ? 1 : 0; }

// Says only that a regular, non-empty file is there. Whether this build can load it is answered by
// savestate_slot_compatible.
int savestate_slot_exists(int slot) {
    char path[600];
    if (!slot_file(slot, ".pst", path, sizeof path)) return 0;
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 ? 1 : 0;
}

int savestate_slot_mtime(int slot, int64_t* out_time) {
    if (out_time) *out_time = 0;
    char path[600];
    if (!slot_file(slot, ".pst", path, sizeof path)) return 0;
    struct stat st;
    if (::stat(path, &st) != 0 || st.st_size <= 0) return 0;
    if (out_time) *out_time = (int64_t)st.st_mtime;
    return 1;
}

// Writes a 12-byte header (magic, width, height) and 128 x 96 pixels of 4 bytes, 49164 bytes in
// all, as little-endian words. savestate_read_thumb expects exactly this layout.
int savestate_capture_thumb(int slot) {
    char path[600];
    if (!slot_file(slot, ".thumb", path, sizeof path)) return 0;
    GpuDisplayInfo d{};
    gpu_get_display_info(&d);
    // A display that reports no size is sampled as 320 x 240.
    const u32 W = d.width ? d.width : 320, H = d.height ? d.height : 240;
    std::vector<u8> file(12 + 128 * 96 * 4);
    auto put = [&](size_t o, u32 v) {
        file[o] = (u8)v, file[o + 1] = (u8)(v >> 8), file[o + 2] = (u8)(v >> 16), file[o + 3] = (u8)(v >> 24);
    };
    put(0, 0x48545350u);
    put(4, 128);
    put(8, 96);
    for (u32 r = 0; r < 96; ++r) {
        const int y = (int)((H * r) / 96);
        for (u32 c = 0; c < 128; ++c) {
            const int x = (int)(((u64)c * W) >> 7);
            // Alpha is forced to opaque, and a disabled display gives a black thumbnail instead of
            // whatever VRAM holds.
            const u32 px = d.disabled ? 0xFF000000u : (gpu_display_pixel_argb(&d, x, y) | 0xFF000000u);
            put(12 + 4 * ((size_t)r * 128 + c), px);
        }
    }
    return write_file_replacing(path, file.data(), file.size()) ? 1 : 0;
}

// The size is fixed, so pixels must have room for 128 * 96 words. They are written only after the
// header matched and the whole picture was read; on failure the caller's array is unchanged.
int savestate_read_thumb(int slot, u32* pixels, int width, int height) {
    if (!pixels || width != 128 || height != 96) return 0;
    char path[600];
    if (!slot_file(slot, ".thumb", path, sizeof path)) return 0;
    FILE* f = user_file_open(path, 12 + 128 * 96 * 4);
    if (!f) return 0;
    u8 head[12];
    bool ok = std::fread(head, 1, 12, f) == 12;
    auto w = [&](int o) { return (u32)head[o] | (u32)head[o + 1] << 8 | (u32)head[o + 2] << 16 | (u32)head[o + 3] << 24; };
    ok = ok && w(0) == 0x48545350u && w(4) == 128 && w(8) == 96;
    if (ok) {
        std::vector<u8> px(128 * 96 * 4);
        ok = std::fread(px.data(), 1, px.size(), f) == px.size();
        if (ok)
            for (size_t i = 0; i < 128 * 96; ++i)
                pixels[i] = (u32)px[4 * i] | (u32)px[4 * i + 1] << 8 | (u32)px[4 * i + 2] << 16 | (u32)px[4 * i + 3] << 24;
    }
    std::fclose(f);
    return ok ? 1 : 0;
}

// On success the caller owns the buffer and releases it with free. Both outputs are cleared first,
// so after a failure they hold null and 0.
int savestate_read_slot(int slot, u8** out_data, size_t* out_size) {
    if (out_data) *out_data = nullptr;
    if (out_size) *out_size = 0;
    if (!out_data || !out_size) return 0;
    char path[600];
    if (!slot_file(slot, ".pst", path, sizeof path)) return 0;
    FILE* f = user_file_open(path, 0x1000000u);
    if (!f) return 0;
    long n = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) n = std::ftell(f);
    // Accepts 1 byte to 16 MiB. The -1 left by a failed seek or tell falls under the first half of
    // the test.
    if (n < 1 || n > 0x1000000L) {
        std::fclose(f);
        return 0;
    }
    std::rewind(f);
    u8* data = static_cast<u8*>(std::malloc((size_t)n));
    if (!data || std::fread(data, 1, (size_t)n, f) != (size_t)n) {
        std::free(data);
        std::fclose(f);
        return 0;
    }
    std::fclose(f);
    *out_data = data;
    *out_size = (size_t)n;
    return 1;
}

// Stores the bytes as given without checking that they form a state; savestate_slot_compatible can
// tell afterwards.
int savestate_write_slot(int slot, const u8* data, size_t size) {
    if (!data || size == 0) return 0;
    char path[600];
    if (slot < 0 || slot >= kSlots || !slot_file(slot, ".pst", path, sizeof path)) {
        std::fprintf(stderr, "savestate: write_slot=%d failed (not configured / bad slot) dir='%s' configured=%d\n",
                     shown(slot), s_dir, s_configured ? 1 : 0);
        return 0;
    }
    ensure_dir(s_dir);
    // Into a temporary file beside the slot, flushed and synced, then renamed
    // over it: a failed write keeps the slot's previous state.
    const std::string tmp = platform_atomic_target(path) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "savestate: write_slot fopen('%s') failed: %s\n", tmp.c_str(), std::strerror(errno));
        return 0;
    }
    const size_t written = std::fwrite(data, 1, size, f);
    bool ok = written == size;
    if (!ok) std::fprintf(stderr, "savestate: write_slot fwrite('%s') %zu/%zu failed: %s\n", path, written, size,
                          std::strerror(errno));
    // The data must reach the disk before the rename; otherwise a crash could leave the slot's
    // name on a file whose contents were never written.
    const bool flushed = std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    // Closed whatever happened before, so the handle is not leaked after a failed write or flush.
    const bool closed = std::fclose(f) == 0;
    if (ok && !(flushed && closed)) {
        std::fprintf(stderr, "savestate: write_slot flush/close('%s') failed: %s\n", path, std::strerror(errno));
        ok = false;
    }
    // The commit is tried only after a complete write. On either failure the temporary file is
    // removed so that none is left beside the slot.
    if (!ok || !platform_atomic_commit(tmp, path)) {
        std::remove(tmp.c_str());
        return 0;
    }
    return 1;
}

// Returns 1 when the slot's state passes the container's check against this BIOS and entry point.
// Nothing is loaded, so the running machine is not touched.
int savestate_slot_compatible(int slot, char* reason, size_t size) {
    if (reason && size) reason[0] = '\0';
    if (!s_configured) {
        if (reason && size) copy_text(reason, size, "not_configured");
        return 0;
    }
    u8* data = nullptr;
    size_t n = 0;
    // "missing" stands for every read failure: no file, a bad slot number, an empty file or one
    // over the read limit.
    if (!savestate_read_slot(slot, &data, &n)) {
        if (reason && size) copy_text(reason, size, "missing");
        return 0;
    }
    const int ok = boot_state_check_buffer(data, n, s_bios_checksum, s_entry_pc, reason, size);
    std::free(data);
    return ok;
}

// The entry for local requests, which are turned away while netplay is active. The _protocol
// variants below go straight to the same inner function without that test.
int savestate_request_save(int slot) {
    if (psx_netplay_active()) {
        std::fprintf(stderr, "savestate: during netplay use host Shift+F / F (synced path)\n");
        return 0;
    }
    return request_save_inner(slot);
}

int savestate_request_load(int slot) {
    if (psx_netplay_active()) {
        std::fprintf(stderr, "savestate: during netplay use host Shift+F / F (synced path)\n");
        return 0;
    }
    return request_load_inner(slot);
}

int savestate_request_save_protocol(int slot) { return request_save_inner(slot); }

int savestate_request_load_protocol(int slot) {
    // A blob still waiting would be loaded in place of the slot, so it goes first, even if the
    // slot request is then refused.
    drop_blob();
    return request_load_inner(slot);
}

int savestate_request_load_blob_protocol(const u8* data, size_t size) {
    const char* text = nullptr;
    if (s_title_blocked) text = "Save states are unavailable in this game mode";
    else if (!psx_mod_netplay_savestates_supported()) text = "Save states are unavailable in this netplay mode";
    if (text) {
        std::fprintf(stderr, "savestate: %s\n", text);
        psx_frontend_on_savestate_refused(1, -1, text);
        return 0;
    }
    if (!s_configured) {
        std::fprintf(stderr, "savestate: load_blob \u2014 not configured\n");
        return 0;
    }
    if (!data || size < 1 || size > kBootStateMaxBytes) return 0;
    if (!psx_hle_scheduler_enabled()) {
        std::fprintf(stderr, "savestate: load_blob requires the HLE scheduler\n");
        return 0;
    }
    // The load happens at a later poll, when the caller's buffer may be gone, so the bytes are
    // copied. The allocation comes before drop_blob, so running out of memory leaves an earlier
    // blob and its request intact.
    u8* copy = static_cast<u8*>(std::malloc(size));
    if (!copy) {
        std::fprintf(stderr, "savestate: load_blob malloc(%zu) failed\n", size);
        return 0;
    }
    std::memcpy(copy, data, size);
    drop_blob();
    s_load_blob = copy;
    s_load_blob_len = size;
    s_load_failed = false;
    s_load_completed = false;
    // Slot 0 is only there to make savestate_poll call serve_load; the blob decides what is
    // loaded. Messages about a blob therefore show slot 1.
    s_load_pending = 0;
    return 1;
}

int savestate_pending() { return (s_save_pending >= 0 || s_load_pending >= 0) ? 1 : 0; }

int savestate_take_load_completed() {
    const int v = s_load_completed ? 1 : 0;
    s_load_completed = false;
    return v;
}
int savestate_take_load_failed() {
    const int v = s_load_failed ? 1 : 0;
    s_load_failed = false;
    return v;
}
int savestate_take_save_failed() {
    const int v = s_save_failed ? 1 : 0;
    s_save_failed = false;
    return v;
}
// Zero after a new request, a failed save or a title block, so a nonzero value is the resume
// address of the last save that succeeded.
u32 savestate_last_save_pc() { return s_last_save_pc; }

// Writes the members without surrounding braces, for the caller to place inside an object. The
// result is snprintf's length, which reaches size or more when the text was cut.
int savestate_status_json(char* buffer, size_t size) {
    if (!buffer || size == 0) return 0;
    return std::snprintf(buffer, size, "\"generation\":%u,\"pending\":%d,\"last_ok\":%d,\"last_op\":\"%s\",\"last_slot\":%d",
                         s_status_generation, s_status_pending ? 1 : 0, s_status_last_ok,
                         s_status_last_load ? "load" : "save", s_status_last_slot);
}

const char* savestate_last_load_refusal() { return s_load_refusal; }

// Restoring the texture side file is optional: serve_load ignores the result, and a slot without
// the file just returns 0 with no message.
int savestate_read_hd_residency(int slot) {
    char path[600];
    if (!slot_file(slot, ".hdres", path, sizeof path)) return 0;
    FILE* f = user_file_open(path, kBootStateMaxBytes);
    if (!f) return 0;
    long n = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) n = std::ftell(f);
    int ok = 0;
    if (n >= 1 && (u64)n <= kBootStateMaxBytes) {
        std::rewind(f);
        std::vector<u8> block((size_t)n);
        gpu_raster_sync();  // the block is checked against VRAM's checksum
        if (std::fread(block.data(), 1, block.size(), f) == block.size())
            ok = gpu_hd_textures_residency_load(block.data(), block.size());
        if (!ok)
            std::fprintf(stderr,
                         "savestate: slot %d HD texture residency not restored (different pack or VRAM); replacements "
                         "resume on new uploads\n",
                         shown(slot));
    }
    std::fclose(f);
    return ok;
}

extern "C" void savestate_poll(CPUState* cpu, u32 hint) {
    // While a mod's function entry is active the requests are left pending and are tried again at
    // a later poll.
    if ((s_save_pending < 0 && s_load_pending < 0) || !cpu || psx_mod_function_entry_active()) return;
    // The save goes first, so when both are waiting it captures the machine as it was before the
    // load replaces it.
    if (s_save_pending >= 0) {
        serve_save(cpu, hint);
        if (s_save_pending >= 0) return;  // deferred: a pending load waits too
    }
    if (s_load_pending >= 0) serve_load(cpu);
}

void savestate_test_set_clock(double (*clock)()) { s_clock = clock ? clock : boot_state_mono_ms; }

// s_save_defer_t0 needs no reset: with the deferred slot at -1, the next save that has to wait
// sets the time anew.
void savestate_test_reset() {
    s_root[0] = s_dir[0] = s_bios_token[0] = s_disc_token[0] = '\0';
    s_bios_checksum = s_entry_pc = s_openbios_wordsum = 0;
    s_configured = s_title_blocked = false;
    s_save_pending = s_load_pending = s_save_defer_slot = -1;
    drop_blob();
    s_save_failed = s_load_failed = s_load_completed = false;
    s_last_save_pc = 0;
    s_status_pending = false;
    s_status_last_ok = 0;
    s_status_generation = 0;
    s_status_last_slot = -1;
    s_status_last_load = false;
    s_clock = boot_state_mono_ms;
    s_load_refusal[0] = '\0';
}
