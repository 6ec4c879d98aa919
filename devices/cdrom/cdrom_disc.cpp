// CD-ROM disc roster, disc switching and the lid: a switch is shown to the guest
// as the lid opening (INT5) and closing two seconds of guest time later.
#include <cstring>

#include "devices/cdrom/cdrom_internal.h"
#include "devices/spu/spu.h"
#include "devices/spu/xa_adpcm.h"

namespace {

// Keeps copies of up to eight image paths and swaps the mounted image among them. Disc numbers are
// 1-based for callers, with 0 for none selected, while the array is 0-based. Selecting a disc
// opens the lid, which stops reading and raises INT5 or holds it back, and only then replaces the
// image. The lid closes again when lid_close_check finds the INT5 presented and the due time
// reached.
constexpr int kRosterMax = 8;
constexpr size_t kRosterPathBytes = 1024;

char s_disc_roster[kRosterMax][kRosterPathBytes];
int32_t s_disc_roster_count;
int32_t s_disc_selected;

}  // namespace

namespace cdrom_internal {

void present_lid_open_irq_if_ready() {
    // An unacknowledged interrupt still owns the response FIFO, so the INT5 waits for a later
    // call.
    if (!s_lid_irq_pending || irq_flag != 0) return;
    stat_reg = 0x11;
    response_clear();
    response_push(0x11);
    response_push(0x08);
    set_irq(5);
    s_lid_irq_pending = 0;
}

void lid_close_check() {
    // The guest must get the INT5 before the lid can close, even if the two seconds have already
    // passed.
    if (s_lid_irq_pending || !s_lid.open || now() < s_lid.close_due) return;
    s_lid.open = 0;
    s_lid.close_due = 0;
    // With an image mounted 0x11 becomes 0x12, without one 0x10; bit 0x10 stays set, and so does
    // shell_latch.
    stat_reg = (uint8_t)((stat_reg & 0x0E) | 0x10 | (iso_handle ? 0x02 : 0));
    trace_cdrom('w', 0, iso_handle ? 1 : 0, 0);
}

// Drops an INT5 still waiting and leaves stat_reg alone.
void lid_clear() {
    s_lid = LidState{};
    s_lid_irq_pending = 0;
}

namespace {

void open_lid() {
    stop_read_stream();
    drop_held_int1();
    stop_cdda();
    reset_audio_input();
    stat_reg = 0x11;
    // Opening an already open lid restarts the full wait.
    s_lid.close_due = now() + kLidOpenCycles;
    s_lid.open = 1;
    s_lid.shell_latch = 1;
    // Must be set before the call below, which does nothing while it is 0.
    s_lid_irq_pending = 1;
    present_lid_open_irq_if_ready();
    trace_cdrom('O', 0, (uint32_t)kLidOpenCycles, 0);
    psx_devices_events_moved();
}

}  // namespace

}  // namespace cdrom_internal

using namespace cdrom_internal;

void cdrom_disc_roster_set(const char* const* paths, int count, int selected) {
    s_disc_roster_count = 0;
    s_disc_selected = 0;
    if (!paths || count <= 0) return;
    const int take = count < kRosterMax ? count : kRosterMax;
    for (int i = 0; i < take; ++i) {
        const char* p = paths[i];
        // Skipped entries leave no gap: a, null, b makes b disc 2.
        if (!p) continue;
        const size_t len = std::strlen(p);
        if (len > kRosterPathBytes - 1) continue;
        std::memcpy(s_disc_roster[s_disc_roster_count], p, len + 1);
        s_disc_roster_count++;
    }
    if (selected >= 1 && selected <= s_disc_roster_count) s_disc_selected = selected;
}

int cdrom_disc_roster_count() { return s_disc_roster_count; }

// The pointer refers to the roster's own storage, which the next cdrom_disc_roster_set overwrites.
const char* cdrom_disc_roster_path(int n) {
    if (n < 1 || n > s_disc_roster_count) return nullptr;
    return s_disc_roster[n - 1];
}

int cdrom_disc_selected() { return s_disc_selected; }

int cdrom_disc_select(int n) {
    // A bad number is refused before the lid opens, so the mounted disc is untouched.
    if (n < 1 || n > s_disc_roster_count || s_disc_roster[n - 1][0] == 0) return 0;
    open_lid();
    if (iso_handle) iso_close(iso_handle);
    iso_handle = iso_open(s_disc_roster[n - 1]);
    // The old image is already closed here, so a failed open leaves the drive empty.
    if (!iso_handle) {
        s_disc_selected = 0;
        return 0;
    }
    // Unread sectors of the old disc must not reach the guest; clearing request bit 0x80 also
    // makes cdrom_dma_ready report 0.
    ring_reset();
    request_reg &= 0x7F;
    read_stream_reset();
    s_setloc_lba = -1;
    warm_route_drop_state();
    s_disc_selected = n;
    core_host_savestate_set_disc_scope(s_disc_roster_count >= 2 ? n : 0);
    trace_cdrom('M', (uint32_t)n, 1, 0);
    return 1;
}

// The same image stays mounted; the guest just sees the lid open and close.
void debug_force_cd_reinsert() { open_lid(); }

int cdrom_mounted_sector_count() { return iso_handle ? (int)iso_sector_count(iso_handle) : 0; }

const char* cdrom_mounted_cut_warning() { return iso_handle ? iso_cut_warning(iso_handle) : ""; }

const char* cdrom_mounted_track_warning() { return iso_handle ? iso_track_warning(iso_handle) : ""; }

int cdrom_mounted_track_count() { return iso_handle ? iso_track_count(iso_handle) : 0; }
