/* CD-ROM probe: reads a sector, pauses, then polls with the command the test
   placed at 0x80180000 (its code, its parameter count, up to four parameter
   bytes) until the Pause's completion comes. Results at 0x80190000:
     [0]  1 when the ReadN's first sector arrived
     [1]  polls made until the Pause completed (0 when it never came within
          the bound)
     [2]  the Pause completion's status byte
     [3]  the first byte of the poll command's last answer */
#include "cdrom_probe_io.h"

#define SETUP 0x80180000u
#define RESULTS 0x80190000u
static u32* out(u32 i) { return (u32*)(RESULTS + 4 * i); }

int main(void) {
    static const u8 at_20[3] = {0x00, 0x02, 0x20};
    const u8 poll = (u8)GUEST_WORD(SETUP);
    u32 count = GUEST_WORD(SETUP + 4);
    if (count > 4) count = 4;
    u8 params[4];
    for (u32 i = 0; i < 4; ++i) params[i] = (u8)GUEST_WORD(SETUP + 8 + 4 * i);
    u8 r[16];

    ask(0x02, at_20, 3);
    ask(0x06, 0, 0);
    *out(0) = wait_flag() == 1;
    take(r, 16);
    ask(0x09, 0, 0);

    /* Poll until the Pause's completion comes, taking each answer. */
    u32 polls = 0;
    for (u32 i = 1; i <= 4000 && !polls; ++i) {
        for (volatile u32 d = 0; d < 500; ++d) {}
        command(poll, params, count);
        for (u32 k = 0; k < 4; ++k) {
            const u32 f = k == 0 ? wait_flag() : flag();
            if (!f) break;
            take(r, 16);
            if (f == 3) *out(3) = r[0];
            if (f == 2) {
                *out(2) = r[0];
                polls = i;
            }
        }
    }
    *out(1) = polls;
    return 0x600D;
}
