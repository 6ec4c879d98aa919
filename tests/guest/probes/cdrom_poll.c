/* CD-ROM probe: drives the drive's registers the way a program without the
   BIOS does, polling the interrupt flag. Results at 0x80190000:
     [0]  1 when the ReadN's first sector arrived
     [1]  Getstat polls made while the Pause was pending (0 when it never
          completed within the bound)
     [2]  the Pause completion's status byte
     [3]  the SeekL completion's status byte (0 when it never came)
     [4]  Getstat's status byte after the seek
     [5..12] GetlocL's eight bytes after the seek */
#include "cdrom_probe_io.h"

#define RESULTS 0x80190000u
static u32* out(u32 i) { return (u32*)(RESULTS + 4 * i); }

int main(void) {
    static const u8 at_20[3] = {0x00, 0x02, 0x20}, at_16[3] = {0x00, 0x02, 0x16};
    u8 r[16];

    /* Read a few sectors from 00:02:20, then pause. */
    ask(0x02, at_20, 3);
    ask(0x06, 0, 0);
    *out(0) = wait_flag() == 1;
    take(r, 16);
    ask(0x09, 0, 0);

    /* Getstat until the Pause's completion comes, taking each answer. */
    u32 polls = 0;
    for (u32 i = 1; i <= 4000 && !polls; ++i) {
        for (volatile u32 d = 0; d < 500; ++d) {}
        command(0x01, 0, 0);
        for (u32 k = 0; k < 4; ++k) {
            const u32 f = k == 0 ? wait_flag() : flag();
            if (!f) break;
            take(r, 16);
            if (f == 2) {
                *out(2) = r[0];
                polls = i;
            }
        }
    }
    *out(1) = polls;
    drain();

    /* Seek to 00:02:16: its completion, then Getstat and GetlocL. */
    ask(0x02, at_16, 3);
    ask(0x15, 0, 0);
    if (wait_flag() == 2) {
        take(r, 16);
        *out(3) = r[0];
    }
    drain();
    *out(4) = ask(0x01, 0, 0);
    for (u32 i = 0; i < 8; ++i) r[i] = 0xEE;
    command(0x10, 0, 0);
    if (wait_flag() == 3) take(r, 8);
    for (u32 i = 0; i < 8; ++i) *out(5 + i) = r[i];
    return 0x600D;
}
