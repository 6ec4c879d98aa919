// Where the container's VRAM section comes from and goes to (a full read-out
// from the renderer, or a mirror kept up to date row by row for the frequent
// raw snapshots), and the one-shot boot capture at the game's entry point.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gpu/gpu_display.h"
#include "gpu/gr_backend.h"
#include "gpu/vram_dirty.h"
#include "host/savestate/savestate.h"
#include "runtime/services/dispatch_trace_services.h"

namespace {

// Produces and consumes the 1 MiB VRAM image used by state saves, and holds one armed capture
// request. A full save reads the renderer into a temporary buffer, while sync_vram_mirror_for_save
// refreshes a static mirror that callers read through boot_state_vram_mirror. A restore passes
// through the same mirror, so it also settles whether the next sync may copy dirty rows alone. The
// capture half is separate: a path is armed first, and the trigger consumes it.
constexpr int kRows = 512;
constexpr size_t kRowBytes = 2048;
// 1024 pixels of 16 bits make a row of 2048 bytes, and 512 rows make 1,048,576 bytes.
constexpr size_t kVramBytes = kRowBytes * kRows;

alignas(64) u8 s_vram_mirror[kVramBytes];
// Rows without a dirty mark may be left alone only while this is set; otherwise the next tracked
// sync copies the whole image.
bool s_vram_mirror_valid = false;
u32 s_last_vram_dirty_rows = 512;
bool s_last_vram_incremental = false;

char s_capture_path[512] = "";
u32 s_capture_checksum = 0;
u32 s_capture_entry_pc = 0;

u16* mirror_pixels() { return reinterpret_cast<u16*>(s_vram_mirror); }

void read_back_into(u8* out) { gr_vram_transfer_out(0, 0, 1024, 512, reinterpret_cast<u16*>(out)); }

}  // namespace

const u8* boot_state_vram_mirror() { return s_vram_mirror; }

// Returns 0 if the buffer cannot be allocated, otherwise the result of writing the section. The
// mirror and the dirty marks are not touched, so a later sync still finds its pending rows.
int write_vram_section_full(BootStateSink* sink) {
    u8* buf = static_cast<u8*>(std::malloc(kVramBytes));
    if (!buf) return 0;
    read_back_into(buf);
    s_last_vram_dirty_rows = 512;
    s_last_vram_incremental = false;
    const int ok = boot_state_write_section(sink, 8, buf, kVramBytes);
    std::free(buf);
    return ok;
}

void sync_vram_mirror_for_save() {
    const u16* vram = gpu_get_vram();
    if (!gpu_vram_dirty_tracking()) {
        if (vram) std::memcpy(s_vram_mirror, vram, kVramBytes);
        else read_back_into(s_vram_mirror);
        s_vram_mirror_valid = true;
        s_last_vram_dirty_rows = 512;
        s_last_vram_incremental = false;
        return;
    }
    s_last_vram_dirty_rows = (u32)gpu_vram_dirty_row_count();
    if (!vram) {
        read_back_into(s_vram_mirror);
        s_vram_mirror_valid = true;
        s_last_vram_dirty_rows = 512;
        s_last_vram_incremental = false;
    } else {
        const bool incremental = s_last_vram_dirty_rows < 512 && s_vram_mirror_valid;
        if (!incremental) {
            std::memcpy(s_vram_mirror, vram, kVramBytes);
            s_vram_mirror_valid = true;
        } else {
            const uint64_t* mask = gpu_vram_dirty_mask();
            const u8* src = reinterpret_cast<const u8*>(vram);
            for (int w = 0; w < 8; ++w) {
                uint64_t bits = mask[w];
                while (bits) {
                    // Each mask word covers 64 rows, so bit 3 of word 1 is row 67, at byte offset
                    // 67 * 2048 = 137216. The next line clears the lowest set bit, which ends the
                    // loop after one pass per dirty row.
                    const int row = w * 64 + __builtin_ctzll(bits);
                    bits &= bits - 1;
                    std::memcpy(s_vram_mirror + row * kRowBytes, src + row * kRowBytes, kRowBytes);
                }
            }
        }
        s_last_vram_incremental = incremental;
        if (gpu_vram_dirty_verify_enabled()) {
            if (u8* check = static_cast<u8*>(std::malloc(kVramBytes))) {
                // The check compares the mirror with a complete read-out; on a difference the
                // read-out replaces the mirror and the save is reported as a full one.
                read_back_into(check);
                if (std::memcmp(check, s_vram_mirror, kVramBytes) != 0) {
                    std::fprintf(stderr,
                                 "quillomar: VRAM dirty VERIFY FAIL dirty_rows=%u incr=%d \u2014 forcing full mirror\n",
                                 s_last_vram_dirty_rows, s_last_vram_incremental ? 1 : 0);
                    std::fflush(stderr);
                    std::memcpy(s_vram_mirror, check, kVramBytes);
                    s_last_vram_incremental = false;
                    s_last_vram_dirty_rows = 512;
                }
                std::free(check);
            }
        }
    }
    // The marks are dropped only after the mirror has taken in the rows they name; clearing them
    // earlier would lose those rows for good.
    gpu_vram_dirty_clear();
}

void boot_state_restore_vram(const u8* payload) {
    // The payload may sit at any byte offset of the file; the mirror is the
    // aligned copy the renderer takes it from.
    std::memcpy(s_vram_mirror, payload, kVramBytes);
    gr_vram_transfer_in(0, 0, 1024, 512, mirror_pixels());
    if (gpu_vram_dirty_tracking()) {
        // With tracking on, mirror and VRAM now hold the same image, so marking starts afresh.
        // With it off, later writes leave no marks, so the mirror cannot serve as a base for a
        // partial copy.
        s_vram_mirror_valid = true;
        gpu_vram_dirty_clear();
    } else {
        s_vram_mirror_valid = false;
    }
}

u32 boot_state_last_vram_dirty_rows() { return s_last_vram_dirty_rows; }
int boot_state_last_vram_incremental() { return s_last_vram_incremental ? 1 : 0; }

void boot_state_vram_mirror_reset() {
    s_vram_mirror_valid = false;
    s_last_vram_dirty_rows = 512;
    s_last_vram_incremental = false;
}

void boot_state_set_capture(const char* path, u32 bios_checksum, u32 entry_pc) {
    // A null path therefore disarms the capture. A path longer than 511 characters is cut to fit.
    s_capture_path[0] = '\0';
    if (path) {
        std::strncpy(s_capture_path, path, sizeof s_capture_path - 1);
        s_capture_path[sizeof s_capture_path - 1] = '\0';
    }
    s_capture_checksum = bios_checksum;
    s_capture_entry_pc = entry_pc;
}

extern "C" void boot_state_trigger_capture(CPUState* cpu) {
    if (!s_capture_path[0]) return;
    // The path is copied out because clearing the stored one is what disarms the trigger. A null
    // cpu still uses up the request without writing anything.
    char path[sizeof s_capture_path];
    std::memcpy(path, s_capture_path, sizeof path);
    s_capture_path[0] = '\0';  // fires once
    // Written like every state file: a temporary file renamed over the target,
    // so a failed capture leaves nothing behind.
    if (cpu) boot_state_save(cpu, s_capture_checksum, s_capture_entry_pc, path);
}
