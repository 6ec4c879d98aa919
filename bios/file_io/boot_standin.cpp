// Stand-in for the boot's system-error report A(A1h) until the boot binds its
// own: the least the CD-ROM device needs, a return, so that its reports
// (class 0x44) let the retries and error returns go on.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

PSX_BIOS_ROUTINE(1FC033D0, 0x8) {
    enter_bios(ctx, 0x1FC033D0u);
    PSX_BIOS_BLOCK(BFC033D0, 2);
    const u32 t = jr(ctx, RA);   // BFC033D0
    move(ctx, V0, ZERO);         // BFC033D4
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0xA1);
