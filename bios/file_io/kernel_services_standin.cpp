// Stand-in for the kernel routine that returns 0 (guest 0xBFC05B9C), until the
// kernel installation's own translation of it arrives; weak, so that one wins.
// The call-table slots below name it: A(96h) and A(97h) until the CD-ROM and
// memory-card devices bind them, and A(3Ah), A(B2h), C(15h), C(16h), C(17h)
// and C(19h), whose callers need only a return.
#include "runtime/cpu/translated_kit.h"

using namespace psx_kit;

PSX_CPS_UNIT_BIOS

extern "C" __attribute__((weak)) void OpenBIOS_func_1FC05B9C(CPUState* ctx);

PSX_BIOS_ROUTINE(1FC05B9C, 0x8) {
    enter_bios(ctx, 0x1FC05B9Cu);
    PSX_BIOS_BLOCK(BFC05B9C, 2);
    const u32 t = jr(ctx, RA);                  // BFC05B9C
    move(ctx, V0, ZERO);                        // BFC05BA0
    PSX_JUMP_TO(t);
}
PSX_BIOS_SLOT(A, 0x96);
PSX_BIOS_SLOT(A, 0x97);
PSX_BIOS_SLOT(A, 0x3A);
PSX_BIOS_SLOT(A, 0xB2);
PSX_BIOS_SLOT(C, 0x15);
PSX_BIOS_SLOT(C, 0x16);
PSX_BIOS_SLOT(C, 0x17);
PSX_BIOS_SLOT(C, 0x19);
